#pragma once
// Audio measurement control of the digital audio units.

#include <cstdint>

#include "c_core_act2_aud_sub1.h"

// Headphones, external BNC connectors and bus outputs of the audio unit.
void c_core_act_aud_sub_phone_set_channel_group(short window);
void c_core_act_aud_sub_phone_set_volume(short window);
void c_core_act_aud_sub_phone_set_disable(short window);
void c_core_act_aud_sub_set_ext_bnc_io(short slot, short extBnc);
void c_core_act_aud_sub_set_ext_bnc_out(short window);
void c_core_act_aud_sub_set_board_output(short window);
void c_core_act_aud_sub_set_audio_source(short window);
// Reloads the type 7 unit's configuration when its program no longer fits
// the settings; 1 when it did.
int chg_cfg_aud_manage(void);
// The hardware level-meter overlay of a window.
void c_core_act_aud_sub_init_hwmeter(short window);
void c_core_act_aud_sub_set_hwmeter_mode(short window);
// Loudness settings and the chart buffers of the loudness unit.
void c_core_act_aud_init_loudness_setting(short slot);
void c_core_act_aud_init_chart_allBuf_data(short slot);
// The Dolby decoder module of a unit.
int c_core_act_aud_sub_dolby_e_check_existence(short slot);
void c_core_act_aud_sub_dolby_e_set_input_group(short slot, short param_gui, int is_dolby_on);
void c_core_act_aud_sub_dolby_set_bitstream_detect_mode(short slot, short value);
void c_core_act_aud_sub_dolby_set_aux_ch(short slot, short value);
void c_core_act_aud_sub_dolby_set_aux_ch_drc(short slot, short value);
void c_core_act_aud_sub_dolby_e_set_dialnorm(short slot, short value);
void c_core_act_aud_sub_dolby_e_set_pulldown(short slot, short value);
void c_core_act_aud_sub_dolby_d_set_listening_mode(short slot, short value);
void c_core_act_aud_sub_dolby_d_set_prologic(short slot, short value);
void c_core_act_aud_sub_dolby_d_set_drc(short slot, short value);
uint16_t c_core_act_aud_sub_dolby_get_stream_status(short sdi_slot, short ab, short dolby_ch);
uint16_t c_core_act_aud_sub_dolby_get_frame_loc_h(short sdi_slot, short ab, short dolby_ch);
uint16_t c_core_act_aud_sub_dolby_get_frame_loc_v(short sdi_slot, short ab, short dolby_ch);
uint16_t c_core_act_aud_sub_dolby_e_crc_error(short slot);
uint16_t c_core_act_aud_sub_dolby_d_crc_error(short slot);
int c_core_act_aud_sub_get_dolby_metadata(short slot, DOLBY_METADATA_ST *md);
void c_core_act_aud_sub_dolby_e_get_metadata_program_description_text(short slot, short prg, char *txt);
