#pragma once
// The Dolby decoder module of a digital audio unit: its detection and
// start-up, the decoder settings sent over its serial port, the metadata
// subset read from its FIFO into DOLBY_METADATA_ST, and the Dolby stream
// status the SDI unit measures. `slot` is the audio unit's slot 0-3.

#include <cstddef>
#include <cstdint>

#include "audio_data.h"

// 1 when the unit carries a module (bit 8 of its board status).
int c_core_act_aud_sub_dolby_e_check_existence(short slot);
void c_core_act_aud_sub_dolby_e_initialize_module(short slot);
// The module's status bit; 1 once it runs.
short c_core_act_aud_sub_dolby_e_check_module_status(short slot);
unsigned short c_core_act_aud_sub_dolby_get_version(short slot);
// The module's start-up at board initialisation: reset, wait for it, version.
void c_core_act_aud_sub_dolby_start(short slot);

// Decoder settings, from the window's settings (values as stored).
void c_core_act_aud_sub_dolby_e_set_input_group(short slot, short param_gui, int is_dolby_on);
void c_core_act_aud_sub_dolby_set_bitstream_detect_mode(short slot, short value);
void c_core_act_aud_sub_dolby_set_aux_ch(short slot, short value);
void c_core_act_aud_sub_dolby_set_aux_ch_drc(short slot, short value);
void c_core_act_aud_sub_dolby_e_set_dialnorm(short slot, short value);
void c_core_act_aud_sub_dolby_e_set_pulldown(short slot, short value);
void c_core_act_aud_sub_dolby_d_set_listening_mode(short slot, short value);
void c_core_act_aud_sub_dolby_d_set_prologic(short slot, short value);
void c_core_act_aud_sub_dolby_d_set_drc(short slot, short value);

// Reads the metadata subset and parses it into md; a readout that lost
// the subset leaves md as it was but `is_valid` 0. 1 when read, else 0.
int c_core_act_aud_sub_get_dolby_metadata(short slot, DOLBY_METADATA_ST *md);
// The 138-byte subset from the FIFO; 0, or -1 when it was not found whole.
int c_core_act_aud_sub_get_dolby_metadata_subset(short slot, unsigned char *buffer);
void c_core_act_aud_sub_dolby_parse_metadata(const unsigned char *buffer, DOLBY_METADATA_ST *md);
// The 32 characters of programme prg's description into txt; txt is kept
// when the module does not answer.
void c_core_act_aud_sub_dolby_e_get_metadata_program_description_text(short slot, short prg, char *txt);
// The module's Dolby E and Dolby Digital CRC error counts; 0 and count
// untouched when the module does not answer.
int c_core_act_aud_sub_dolby_e_crc_error(short slot, uint16_t *count);
int c_core_act_aud_sub_dolby_d_crc_error(short slot, uint16_t *count);

// Measured by the SDI unit in `sdi_slot`, link `ab`, for Dolby pair 0-7.
uint16_t c_core_act_aud_sub_dolby_get_stream_status(short sdi_slot, short ab, short dolby_ch);
uint16_t c_core_act_aud_sub_dolby_get_frame_loc_h(short sdi_slot, short ab, short dolby_ch);
uint16_t c_core_act_aud_sub_dolby_get_frame_loc_v(short sdi_slot, short ab, short dolby_ch);
int is_hd(short slot, short ch);
short aud_drv_dolby_read_from_sdi(int addres, short slot);

// The serial exchanges. A set: 0 accepted, -1 not. A get copies reply bytes
// 2..L-1, at most `size`, to data and returns their count, or -1.
int aud_drv_dolby_set(short slot, short funckey, short command, unsigned short data);
int aud_drv_dolby_get(short slot, short funckey, short command, char *data, size_t size);
int aud_drv_dolby_e_set_function(short slot, const unsigned short *command);
int aud_drv_dolby_e_get_function(short slot, const unsigned short *command, unsigned char *buffer);
