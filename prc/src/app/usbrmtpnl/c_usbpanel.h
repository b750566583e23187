#pragma once
// c_usbpanel: gives the USB remote control panel the network settings it
// needs to reach the instrument, whenever c_core asks.

#include <cstdint>

#include "last_memory.h"

#define USBRMTPNL_NODE "/work/usbrmtpnl_Control"
#define USBRMTPNL_NET_SIZE 21

// The network record: "NET ", the address next above the instrument's own
// (0 in its last octet above 254), mask, gateway, the instrument's own
// address, 0. Each octet is the low byte of its stored word.
void usbrmtpnl_net_record(const T_SYSTEM &sys, uint8_t rec[USBRMTPNL_NET_SIZE]);
