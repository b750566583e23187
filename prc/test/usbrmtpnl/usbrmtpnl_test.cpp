// The network record the remote panel receives.

#include <gtest/gtest.h>

#include <vector>

#include "c_usbpanel.h"

namespace {

TEST(NetRecord, NextAddressMaskGatewayAndOwnAddress)
{
    // One row per case: the store's 16-bit words go in, and the 21 expected bytes come out: 4 of
    // tag, four addresses of 4 bytes and a closing zero.
    struct Case {
        int16_t ip[4], mask[4], gw[4];
        std::vector<uint8_t> record;
    } cases[] = {
        {{192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1},
         {'N', 'E', 'T', ' ', 0xC0, 0xA8, 0x00, 0x0B, 0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x00, 0x01, 0xC0, 0xA8, 0x00,
          0x0A, 0x00}},
        // Above 254 the next address wraps to 0; words keep their low byte.
        {{10, 1, 2, 255}, {255, 0, 0, 0}, {10, 0, 0, 254},
         {'N', 'E', 'T', ' ', 10, 1, 2, 0, 255, 0, 0, 0, 10, 0, 0, 254, 10, 1, 2, 255, 0}},
        {{0x1C0, 168, 0, 254}, {255, 255, 255, 0}, {0, 0, 0, 0},
         {'N', 'E', 'T', ' ', 0xC0, 168, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0xC0, 168, 0, 254, 0}},
    };
    for (const Case &c : cases) {
        T_SYSTEM sys = {};
        for (int i = 0; i < 4; i++) {
            sys.etherIp[i] = c.ip[i];
            sys.etherMask[i] = c.mask[i];
            sys.etherGateway[i] = c.gw[i];
        }
        uint8_t rec[USBRMTPNL_NET_SIZE];
        // Filled with a value no expected record contains, so a byte the function leaves
        // unwritten, even the closing zero, fails the comparison.
        memset(rec, 0xEE, sizeof rec);
        usbrmtpnl_net_record(sys, rec);
        // Vector equality covers length too, so USBRMTPNL_NET_SIZE must stay equal to the length
        // of the rows above.
        EXPECT_EQ(std::vector<uint8_t>(rec, rec + sizeof rec), c.record);
    }
}

} // namespace
