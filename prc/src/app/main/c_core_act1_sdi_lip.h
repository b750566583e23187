#pragma once
// Lip-sync (AV phase) measurement of an SDI unit: the detector of each link
// and the readout of its 16 audio channels into COMM_ST.lipSync.

#include <cstdint>

// One readout of both links of a slot.
void c_core_act_sdi_check_lipsync(short slot);
// Programs the detectors of both links from the slot's settings and formats.
void setLipSyncAll(short slot);
void setLipSyncClear(short slot, int link);
void setLipSyncGx4720Mode(short slot, int link);
void setLipSyncAudioDetectLevel(short slot, short link);
void setLipSyncVideoDetectLevel(short slot, short link);
void setLipSyncVideoDetectLine(short slot, short link);
void setLipSyncVideoDetectSample(short slot, short link);
void setRequestGetLipSync(int slot, int link);
void clearReqGetLipSync(short slot, int link);
// The request and ready bits; 0 on a failed read.
int checkRequestGetLipSync(short slot, short link);
int isReadyToGetLipSync(short slot, short link);

// Frames per second of a format word, 0 when it has none; total lines per frame.
long double c_core_act_sdi_get_frame_rate(uint16_t ft);
long double c_core_act_sdi_get_line_count(uint16_t ft);
// A register of the slot's unit read directly, 0 for a slot outside 0-3 or a failed read.
uint16_t sdi_drv_read_register(short slot, unsigned addr, uint16_t cache);
// The slot's window offset, 0 for a slot outside 0-3.
unsigned get_slot_offset(short slot);

// How long one readout waits, over both links, for the results to be ready.
#define LIPSYNC_READY_WAIT_MS 5
