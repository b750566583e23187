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

// The device sends the answers it owes in a row, in the order asked. After a
// request ended unanswered, the next answer may be that request's late
// answer: the reply to the next request waits until the device has sent no
// answer packet for this long, and a packet within it shows that the first
// was the late one.
#define USBIO_ANSWER_QUIET_MS 100
extern int usbio_answer_quiet_ms;  // USBIO_ANSWER_QUIET_MS unless changed

// How long the loop may wait for the next packet before c_usbio_i_timeout
// (-1: for ever, no block is unfinished and no reply waits).
int c_usbio_i_wait_ms();

// No packet came for `waited` ms (the wait c_usbio_i_wait_ms gave): an
// unfinished block is dropped, a reply whose quiet window passed is sent;
// -1 when the helper must end.
int c_usbio_i_timeout(int waited);

// The device paused: the unfinished block is dropped.
void c_usbio_i_pause();

// The quiet window passed: the reply that waited for it is sent; -1 when
// the helper must end.
int c_usbio_i_quiet();
