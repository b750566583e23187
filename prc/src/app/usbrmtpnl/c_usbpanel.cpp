/*
 * Packs the system's network words into the caller's buffer, setting all 21 bytes.
 */
#include "c_usbpanel.h"

#include <cstring>

void usbrmtpnl_net_record(const T_SYSTEM &sys, uint8_t rec[USBRMTPNL_NET_SIZE])
{
    memcpy(rec, "NET ", 4);
    for (int i = 0; i < 4; i++) {
        rec[4 + i] = (uint8_t)sys.etherIp[i];
        rec[8 + i] = (uint8_t)sys.etherMask[i];
        rec[12 + i] = (uint8_t)sys.etherGateway[i];
        rec[16 + i] = (uint8_t)sys.etherIp[i];
    }
    // Overwrites the octet copied by the loop: 254 gives 255, 255 gives 0 without a carry into
    // rec[6].
    rec[7] = sys.etherIp[3] > 254 ? 0 : (uint8_t)(sys.etherIp[3] + 1);
    rec[20] = 0;
}
