#pragma once
// The remote panel's requests (message id 12): it presses keys and polls the
// front-panel LEDs and the network settings the instrument holds for it.

#include "msg_records.h"

int interpret_rmtpnl(REM_MSG_ST *msg);
// One reply text on the remote-panel reply queue (queue key 12).
int send_msg_to_rmtpnl(const char *text);
int c_core_rmtpnl_key(int argc, char *argv[]);
