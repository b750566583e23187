#pragma once
// USB I/O output helper: takes c_core's register, block, interval and mode
// commands from queue 6 and writes them to the bridge device as records.
// Every command that expects an answer is handed to the input helper before
// its record is written, so the input helper finds the request waiting when
// the device answers.

#include "ipc_msg.h"
#include "usb_mng.h"

extern USB_MNG_ST manage;
extern int shmid_altera_conf;
extern uint8_t *shmaddr_altera_conf;

// Opens queues 1, 6 and the private request queue and attaches the block
// segments; 0 or -1.
int c_usbio_ipc_init();

// Empties the private request queue at start: a request that a helper of
// an earlier run handed over has lost its answer with the device's last
// close, and left waiting it would take the answer of the next read. The
// number of requests dropped, or -1 on a queue error.
int c_usbio_o_drop_stale_requests();

// Sends {id 7, command `usbio_message`} to c_core; msgsnd's result.
int send_msg_to_main(uint16_t usbio_message);

// Passes a received command unchanged to the input helper; msgsnd's result.
int send_msg_to_usbio_i(const MSG_BUF &msg);

// Carries out one command received on queue 6; -1 when the helper must end.
int c_usbio_o_command(const MSG_BUF &msg);
