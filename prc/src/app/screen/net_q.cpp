// The Net-Q bit-mask form (form 5): the ON/OFF mask of each of the 48 Net-Q
// status bits of the active window. Until its boxes are built the masks are
// those it was given.

#include "net_q.h"

void NET_Q::FlagInit(T_STATUS_SDI status) { record = status; }

T_STATUS_SDI NET_Q::FlagExec(T_STATUS_SDI status)
{
    CopyIdFields(&status, &record, P_STATUS_SDI_FIRST, 990, 1037);
    return status;
}
