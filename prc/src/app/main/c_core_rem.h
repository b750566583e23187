#pragma once
// Remote command, SNMP and remote-panel interpreter.

#include "msg_records.h"

int interpret_rem(REM_MSG_ST *msg);
int interpret_rmtpnl(REM_MSG_ST *msg);
int c_core_rem_return_msg(int num, int msg_id);
int snmp_init(void);
int c_core_rem_web_key_done(void);
// Puts one key code on the key queue with the current LED state.
int remote_panel_key(short key_code);
