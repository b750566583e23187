#include "c_core_rem.h"

// Placeholder until this area is built (docs/pending.md).
int interpret_rem(REM_MSG_ST *) { return 0; }
int interpret_rmtpnl(REM_MSG_ST *) { return 0; }
int c_core_rem_return_msg(int, int) { return 0; }
int snmp_init(void) { return 0; }
