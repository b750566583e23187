#pragma once
// USB I/O input helper: reads the bridge device's packets, gathers the 16 ms
// interval data into blocks for c_core, and answers the requests that the
// output helper handed over with what the device sent for them.

#include <cstdint>

#include "ipc_msg.h"
#include "usb_mng.h"

extern USB_MNG_ST manage;

// Opens queues 1, 7, 8 and the private request queue and attaches the
// segments; 0 or -1.
int c_usbio_ipc_init();

// Sends {id 7, command `usbio_message`} on queue `msgid`; 0 or -1.
int send_msg(int msgid, uint16_t usbio_message);

// The loop's start state: empty ring, no request pending, block enable set.
void c_usbio_i_reset();

// Handles one packet read from the device (`len` bytes, head included);
// -1 when the helper must end.
int c_usbio_i_packet(const uint8_t *pkt, int len);

// The device sends an interval block's packets in one burst, a block every
// 16 ms. A block left unfinished for 10 ms lost a packet: the next
// interval packet starts the next block.
#define USBIO_IVL_PAUSE_MS 10

// How long the loop may wait for the next packet before it tells the pause
// (-1: for ever, no block is unfinished).
int c_usbio_i_wait_ms();

// No packet came for c_usbio_i_wait_ms(): the unfinished block is dropped.
void c_usbio_i_pause();
