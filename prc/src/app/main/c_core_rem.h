#pragma once
// Remote command, SNMP and remote-panel interpreter.

#include "msg_records.h"

// A command handler: the words (command name first), the row of the command
// in REMOTE_FUNC_TBL and the message id (5 remote, 11 SNMP) its reply goes
// to. Every handler answers exactly once through the reply functions below.
typedef int (*REMOTE_FUNC)(int argc, char *argv[], int tbl_no, int msg_id);

#define REMOTE_WORDS 32       // value words of a row
#define REMOTE_SERIES_MAINT 40000
#define REMOTE_SERIES_END 60000
#define REMOTE_TBL_END "KT3470_REM_END"
#define REMOTE_ARG_MAX 63     // characters of one word

// The units on which a value word is the one a query answers and a set
// takes: every unit, or only those whose setup form or menu shows the value
// by that word: a 3G-SDI unit (the slot's), the decoder's channels of the
// surround or the Lissajous channel map (the window's audio; the word's
// value counts from the group of channels the window shows, 9-16 when it
// shows those), the states of the window's link and the dump's frame
// capture, the window's colour matrix (GBR or RGB; YCbCr) for the numeric
// scale units, an edition other than 11 and 12. An old word (REMOTE_WHEN_OLD) is taken wherever its value is,
// never answered. A word hidden in REMOTE_WHEN_ALWAYS names a value no list
// offers: answered, never taken.
enum RemoteWhen {
    REMOTE_WHEN_ALWAYS, REMOTE_WHEN_3G_UNIT, REMOTE_WHEN_DOLBY_SURROUND, REMOTE_WHEN_DOLBY_LISSAJOU, REMOTE_WHEN_3G_SCALE,
    REMOTE_WHEN_3G_LINK, REMOTE_WHEN_DUAL_3G_LINK, REMOTE_WHEN_3G_STREAMS, REMOTE_WHEN_DUAL_LINK, REMOTE_WHEN_DUAL_LINK_11, REMOTE_WHEN_FRM_CAP,
    REMOTE_WHEN_SCALE_GBR, REMOTE_WHEN_SCALE_YCBCR, REMOTE_WHEN_OTHER_EDITION, REMOTE_WHEN_OLD
};
#define REMOTE_STATE(when) (1u << (when))

// One command of the remote command table.
struct REMOTE_FUNC_ST {
    const char *command;                  // upper-case name, compared exactly
    int series;                           // 40000 maintenance, 60000 end record
    int e_num;                            // parameter id, -1 for an own handler
    REMOTE_FUNC func;
    const char *parm_str[REMOTE_WORDS];   // value words; a null or empty entry ends them
    int parm_num[REMOTE_WORDS];           // the value of each word
    int parm_when[REMOTE_WORDS];          // RemoteWhen of each word; those for some units come last
    unsigned parm_hide[REMOTE_WORDS];     // REMOTE_STATE()s whose list does not show the value of a word of every unit
};
// The table, generated from remote_func_tbl.tsv; the end record is its last row.
extern const REMOTE_FUNC_ST REMOTE_FUNC_TBL[];
extern const int REMOTE_FUNC_TBL_COUNT;

int interpret_rem(REM_MSG_ST *msg);
// The words of a command message: each slot up to the end word, upper-cased
// and cut at REMOTE_ARG_MAX characters, copied into `words`; the count.
int c_core_rem_words(const REM_MSG_ST *msg, char words[4][REMOTE_ARG_MAX + 1], char *argv[4]);
// Whether a row of a matching name serves a request while the active
// window shows a unit of type `board`.
bool c_core_rem_row_applies(const REMOTE_FUNC_ST &row, int board, int msg_id);

// Reply functions.
int send_msg_to_rem(const char *return_string, int msg_id);
void c_core_rem_set_reply_ok(int num, int msg_id);
void c_core_rem_set_reply_err(const char *err_str, int msg_id);
void c_core_rem_set_response(const char *str, int msg_id);
void c_core_rem_return_msg(int num, int msg_id);
// Once a second: a stored reply the display program has not released
// within REMOTE_REPLY_HOLD_S seconds is sent; that of a command whose keys
// the display program has not carried out is its error. While the display
// program is inside a key operation the bound is REMOTE_KEY_OPERATION_HOLD_S,
// beyond the longest wait of a key operation (the capture's 10 s).
void c_core_rem_reply_watch(void);
#define REMOTE_REPLY_HOLD_S 5
#define REMOTE_KEY_OPERATION_HOLD_S 30
// The display program's start (parameter 25) or end (26, with the code of
// the panel key it carried out, 0 for none) of a key operation: the end of
// a command's last key releases its reply.
void c_core_rem_key_operation(int id, short key_code);
// Whether a remote reply waits for the display program's answer: a stored
// change it has not confirmed, or keys it has not carried out yet.
bool c_core_rem_reply_waits(void);
// Forgets every reply that waits (c_core's start): no stored reply, no key
// holds, no key operation open.
void c_core_rem_reply_reset(void);

// Converts a value word: type 0 into `sht_par`, type 1 into `flt_par`;
// 0, or -1 when the word is no number or out of the member's range.
int cnv_num(const char *text, int type, GUI_MSG_UNI *value);

int c_core_rem_help(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_reply(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_end(int argc, char *argv[], int tbl_no, int msg_id);
// The generic handler: reads or sets the row's parameter.
int c_core_rem_enum_func(int argc, char *argv[], int tbl_no, int msg_id);
// The slots whose SDI unit settings remote commands changed since the
// last call, when no other remote change awaits the display program's
// recall hand-back (0 otherwise); forgets them.
uint8_t c_core_rem_take_sdi_unit_changes(void);
// KT3470:KEY: presses a front-panel key, or ends a web key sequence.
int c_core_rem_web_key(int argc, char *argv[], int tbl_no, int msg_id);
// Input, display and mode commands: most press the front-panel key of the
// operation and answer once the display program has carried it out ("ERR 2"
// when it has not within the hold, or has not started yet).
int c_core_rem_unit(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_ch(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_ext(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_display(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_multi(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_ovlay(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_ch1(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_ch2(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_ch3(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_mode(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_wfm(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_vector(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_picture(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_audio(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_status(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_eye(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_wfm_color(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_wfm_special_form(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_manual_format(int argc, char *argv[], int tbl_no, int msg_id);
// Date, unit-information and status-page commands (the status-page
// shortcuts share c_core_rem_status_mode_page; each row holds its page word).
int c_core_rem_date(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_unit_setup(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_unit1_info(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_unit2_info(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_unit3_info(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_unit4_info(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_unit5_info(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_unit6_info(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_status_mode_dump(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_status_mode_log(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_status_dump_eav(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_status_dump_sav(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_status_mode_page(int argc, char *argv[], int tbl_no, int msg_id);
// Maintenance commands: they answer free texts, whatever the reply setting.
int c_core_rem_h_init(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_mr(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_mw(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_ivl(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_trd(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_twr(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_tac(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_h8u(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_crd(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_cwr(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_urd(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_uwr(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_scp(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_fcr(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_fcw(int argc, char *argv[], int tbl_no, int msg_id);
// Audio, capture-display and MAKE commands: the audio and capture-display
// commands run the generic row that holds the setting for the active window;
// MAKE has the display program write the remote log or dump file, or captures.
int c_core_rem_capture_display(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_audio_mode(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_audio_meter_resp(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_audio_status_ch(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_audio_status_bit(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_audio_phones_ch(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_make(int argc, char *argv[], int tbl_no, int msg_id);
// SNMP commands: trap receivers, acknowledged items, the agent state save,
// eye and loudness values (text replies) and the SNMP forms of MAKE.
int c_core_rem_snmp_trap_adr_1(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_adr_2(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_adr_3(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_adr_4(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_act_1(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_act_2(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_act_3(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_act_4(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_id(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_trap_cable(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_sys_name(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_sys_location(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_sys_contact(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_enb_auth_traps(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_amp(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_tr(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_tf(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_tj_ps(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_tj_ui(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_cj_ps(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_cj_ui(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_overShoot(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_eye_mon_underShoot(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_make_log(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_make_dump(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_make_capture(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_shortterm_data_main(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_shortterm_data_sub(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_integrated_data_main(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_integrated_data_sub(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_momentary_data_main(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_momentary_data_sub(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_peakhold_data_l(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_peakhold_data_r(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_peakhold_data_c(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_peakhold_data_lfe(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_peakhold_data_ls(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_peakhold_data_rs(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_peakhold_data_sl(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_snmp_loud_peakhold_data_sr(int argc, char *argv[], int tbl_no, int msg_id);
// The peak hold of loudness channel k (0..7: L, R, C, LFE, LS, RS, SL, SR).
int c_core_rem_snmp_loud_peakhold_data(int k, int argc, char *argv[], int msg_id);
// The answer of a command whose handler is not built yet: "ERR 3".
int c_core_rem_standin(int msg_id);

// Remote-change notice: puts {remote_gui_enum, remote_gui_slot_disp} into
// COMM_ST.param[0] and presses key 8 once that entry is free (a notice that
// finds it taken is kept until then). -1 when the key queue refused the key.
int c_core_rem_enum_func_gui(void);
#define REMOTE_GUI_NONE 0xFFFF    // remote_gui_enum: no notice pending

int c_core_rem_web_key_done(void);
// Puts one key code on the key queue with the current LED state.
int remote_panel_key(short key_code);
