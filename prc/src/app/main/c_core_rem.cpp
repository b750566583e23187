#include "c_core_rem.h"

#include "c_core_cpuif.h"

// Placeholder until this area is built (docs/pending.md).
int interpret_rem(REM_MSG_ST *) { return 0; }
int interpret_rmtpnl(REM_MSG_ST *) { return 0; }
int c_core_rem_return_msg(int, int) { return 0; }
int snmp_init(void) { return 0; }
int c_core_rem_web_key_done(void) { return 0; }

int remote_panel_key(short key_code) { return c_core_set_panel_key(key_code); }
