#include "c_core_act2_aud.h"

#include "c_core_act.h"
#include "c_core_act1_sdi_standin.h"

// Error reset of the window's audio unit (the audio menu's reset).
int act_aud_error_reset(short display, GUI_MSG_UNI *)
{
    c_core_act_aud_sub_reset_error(display);
    return 0;
}

// Placeholders until their areas are built (docs/pending.md); those the
// audio start-up and settings push call note their calls.
void c_core_act_aud_sub_phone_set_channel_group(short w) { standin_record(__func__, {w}); }
void c_core_act_aud_sub_phone_set_volume(short w) { standin_record(__func__, {w}); }
void c_core_act_aud_sub_phone_set_disable(short w) { standin_record(__func__, {w}); }
void c_core_act_aud_sub_set_ext_bnc_io(short slot, short extBnc) { standin_record(__func__, {slot, extBnc}); }
void c_core_act_aud_sub_set_ext_bnc_out(short w) { standin_record(__func__, {w}); }
void c_core_act_aud_sub_set_board_output(short w) { standin_record(__func__, {w}); }
void c_core_act_aud_sub_set_audio_source(short w) { standin_record(__func__, {w}); }
int chg_cfg_aud_manage(void) { return standin_record(__func__), 0; }
void c_core_act_aud_sub_init_hwmeter(short w) { standin_record(__func__, {w}); }
void c_core_act_aud_sub_set_hwmeter_mode(short w) { standin_record(__func__, {w}); }
void c_core_act_aud_init_loudness_setting(short slot) { standin_record(__func__, {slot}); }
void c_core_act_aud_init_chart_allBuf_data(short slot) { standin_record(__func__, {slot}); }
int c_core_act_aud_sub_dolby_e_check_existence(short slot) { return standin_record(__func__, {slot}), 0; }
void c_core_act_aud_sub_dolby_e_set_input_group(short slot, short group, int on) { standin_record(__func__, {slot, group, on}); }
void c_core_act_aud_sub_dolby_set_bitstream_detect_mode(short, short) {}
void c_core_act_aud_sub_dolby_set_aux_ch(short, short) {}
void c_core_act_aud_sub_dolby_set_aux_ch_drc(short, short) {}
void c_core_act_aud_sub_dolby_e_set_dialnorm(short, short) {}
void c_core_act_aud_sub_dolby_e_set_pulldown(short, short) {}
void c_core_act_aud_sub_dolby_d_set_listening_mode(short, short) {}
void c_core_act_aud_sub_dolby_d_set_prologic(short, short) {}
void c_core_act_aud_sub_dolby_d_set_drc(short, short) {}
uint16_t c_core_act_aud_sub_dolby_get_stream_status(short, short, short) { return 0; }
uint16_t c_core_act_aud_sub_dolby_get_frame_loc_h(short, short, short) { return 0; }
uint16_t c_core_act_aud_sub_dolby_get_frame_loc_v(short, short, short) { return 0; }
uint16_t c_core_act_aud_sub_dolby_e_crc_error(short) { return 0; }
uint16_t c_core_act_aud_sub_dolby_d_crc_error(short) { return 0; }
int c_core_act_aud_sub_get_dolby_metadata(short, DOLBY_METADATA_ST *) { return 1; }
void c_core_act_aud_sub_dolby_e_get_metadata_program_description_text(short, short, char *) {}
