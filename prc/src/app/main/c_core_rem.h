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

// One command of the remote command table.
struct REMOTE_FUNC_ST {
    const char *command;                  // upper-case name, compared exactly
    int series;                           // 40000 maintenance, 60000 end record
    int e_num;                            // parameter id, -1 for an own handler
    REMOTE_FUNC func;
    const char *parm_str[REMOTE_WORDS];   // value words; a null or empty entry ends them
    int parm_num[REMOTE_WORDS];           // the value of each word
};
// The table, generated from remote_func_tbl.tsv; the end record is its last row.
extern const REMOTE_FUNC_ST REMOTE_FUNC_TBL[];
extern const int REMOTE_FUNC_TBL_COUNT;

int interpret_rem(REM_MSG_ST *msg);
// Whether a row of a matching name serves a request while the active
// window shows a unit of type `board`.
bool c_core_rem_row_applies(const REMOTE_FUNC_ST &row, int board, int msg_id);
int interpret_rmtpnl(REM_MSG_ST *msg);

// Reply functions.
int send_msg_to_rem(const char *return_string, int msg_id);
void c_core_rem_set_reply_ok(int num, int msg_id);
void c_core_rem_set_reply_err(const char *err_str, int msg_id);
void c_core_rem_set_response(const char *str, int msg_id);
void c_core_rem_return_msg(int num, int msg_id);
// Once a second: a stored reply the display program has not released
// within REMOTE_REPLY_HOLD_S seconds is sent.
void c_core_rem_reply_watch(void);
#define REMOTE_REPLY_HOLD_S 5

// Converts a value word: type 0 into `sht_par`, type 1 into `flt_par`;
// 0, or -1 when the word is no number or out of the member's range.
int cnv_num(const char *text, int type, GUI_MSG_UNI *value);

int c_core_rem_help(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_reply(int argc, char *argv[], int tbl_no, int msg_id);
int c_core_rem_end(int argc, char *argv[], int tbl_no, int msg_id);
// The generic handler: reads or sets the row's parameter.
int c_core_rem_enum_func(int argc, char *argv[], int tbl_no, int msg_id);
// KT3470:KEY: presses a front-panel key, or ends a web key sequence.
int c_core_rem_web_key(int argc, char *argv[], int tbl_no, int msg_id);
// The answer of a command whose handler is not built yet: "ERR 3".
int c_core_rem_standin(int msg_id);

// Remote-change notice: puts {remote_gui_enum, remote_gui_slot_disp} into
// COMM_ST.param[0] and presses key 8 once that entry is free (a notice that
// finds it taken is kept until then). -1 when the key queue refused the key.
int c_core_rem_enum_func_gui(void);
#define REMOTE_GUI_NONE 0xFFFF    // remote_gui_enum: no notice pending

int snmp_init(void);
int c_core_rem_web_key_done(void);
// Puts one key code on the key queue with the current LED state.
int remote_panel_key(short key_code);
