#pragma once
// Error detection of every input and link: the records of segment `err`
// and the SNMP ring of the shared control area, the per-interval check of
// the SDI links with its format recognition and eye limits, the one-second
// summary and the clears.

#include <cstdint>
#include <ctime>

#include "error_table.h"

// Per slot and link, non-zero (0x40) while the interval check saw the ARIB
// STD-B39 packet.
extern uint16_t flagAncPkt1_B39[4][2];

// The table and its members (error_table.h) are set by StatusErrorInit;
// null before.
// The SNMP ring in COMM_ST.
extern T_ERROR_DETECT *pErrorDetectLogSnmp;
extern T_ERROR_COUNT *pErrorCountSnmp;
extern int16_t *snmpTrapCableWarn;

// The wall clock of the check: read once a pass. Tests put a clock of their
// own here.
extern time_t (*StatusErrorClock)(void);

void StatusErrorInit(void);
void interval300ms(void);
void StatusErrorCheck(void);
void StatusError1s(void);
void StatusErrorClearAll(void);
void StatusErrorClearLogOnly(short window);
void StatusErrorClear(short window);
void PictureCsLogInit(void);
void CmDataFlagClear(void);
void StatusNetQ_ErrorClear(void);
void StatusNetQstatus_ErrorClear(void);
void PictureCsLogClear(void);
// 1 for the interlaced pictures the timecode check takes (1080i/59.94,
// 1080i/50, 525i, 625i), else 0.
uint8_t GetKamFormat(uint16_t videoFormat);

// Pieces of the check, open to tests.
// The time text of a record by the date order `infoDate` (2 m/d/Y, 3 d/m/Y,
// else Y/m/d) into `out` (32 bytes).
void StatusErrorTimeText(char *out, const struct tm &t, int16_t infoDate);
// Appends a check record by the event-log rule (logLog and logMode of
// window 0) and keeps it as the link's last logged state.
void StatusErrorLogAppend(T_ERROR_DETECT &check, int slot, int link);
// Appends a check record to the SNMP ring unless the ring is full, with the
// cable figure when `sdi`, and keeps it as the link's last SNMP state.
void StatusErrorSnmpAppend(const T_ERROR_DETECT &check, int slot, int link, bool sdi, int16_t cable);

// The format of one SDI link as the check recognises it.
struct SdiFormatVerdict {
    uint16_t videoFormat;  // code bits 10-14, rate bit 15, PsF bit 0; 0x7C00 unknown
    bool unknown;          // a signal whose format the input's settings do not take
    bool noSignal;         // treated as without signal: no signal, or unknown
};
// `format` and `other` the format registers of the link and of the input's
// other link, `signal` the unit's signal word (bit 4 A, bit 12 B).
SdiFormatVerdict SdiFormatRecognise(int slot, int link, uint16_t format, uint16_t other, uint16_t signal);
