#pragma once
// Register access: the only way any part of c_core reaches a board. Register
// writes, reads and block transfers go as commands to the USB I/O output
// helper; reads and completions come back from the input helper. Every
// 16 ms the interval block is distributed from here.

#include <cstdint>

#include "msg_records.h"

// Register areas of io_write and io_read.
enum {
    IO_AREA_DIRECT_WR = 1,   // write, direct bus address
    IO_AREA_SRAM_WR = 2,     // write, battery-backed memory
    IO_AREA_IMAGE_WR = 4,    // write, register image
    IO_AREA_DIRECT_RD = 13,  // read, direct
    IO_AREA_SRAM_RD = 14,    // read, battery-backed memory
    IO_AREA_IMAGE_RD = 16,   // read, register image
};

#define IO_BUS_SRAM 0x200000u   // bus window of the battery-backed memory
#define IO_BUS_IMAGE 0x800000u  // bus window of the register image
#define IO_ADDR_MAX 0xFFFFFFu

// Completion codes of a block transfer.
#define USBIO_FIN_OK 101
#define USBIO_FIN_NG 100

// How long c_core waits for a reply: a register value at most
// usbio_reply_timeout_ms, a block transfer that plus a millisecond for every
// USBIO_BLOCK_BYTES_PER_MS bytes it moves (docs/usbio.md has the measured
// times), so that a lost answer holds c_core only as long as its request
// could take.
#define USBIO_REPLY_TIMEOUT_MS 1000
#define USBIO_BLOCK_BYTES_PER_MS 1024
extern int usbio_reply_timeout_ms;  // USBIO_REPLY_TIMEOUT_MS unless changed
// A factor on every bound: 1 on the instrument, whose bridge answers at its
// own speed. A stand-in bridge shares a host's cores with other work and
// answers only as fast as they let it: C_CORE_REPLY_SCALE (1..100) sets
// the factor at c_core's start.
extern double usbio_reply_scale;
// The bound of a request that moves `bytes` (0 for a register).
long usbio_reply_bound_ms(uint32_t bytes);

// A device access can fail (a lost or damaged answer, a queue error); every
// caller says what a failure does, and the build refuses one that ignores it.
[[nodiscard]] int io_write(int area, uint32_t addr, int size, uint32_t *data, int cache);
[[nodiscard]] int io_read(int area, uint32_t addr, int size, uint32_t *data, int cache);
// Read-modify-write of a 16-bit register of a read area (13, 14, 16): the
// bits outside `mask` keep the value read, `bits` is ORed in, and the word
// goes back through the area's write side. A read that fails writes nothing
// and gives -1, so a lost answer never clears the register's other fields.
[[nodiscard]] int io_modify16(int area, uint32_t addr, uint16_t mask, uint16_t bits, int cache);
[[nodiscard]] int usbio_blk_read(int area, uint32_t addr, uint32_t size);
[[nodiscard]] int usbio_blk_write(int area, uint32_t addr, uint32_t size);
[[nodiscard]] int usbio_check_fin(void);
int send_msg_to_usbio(int msgid, IO_SND_MSG_ST *msg);

int usbio_wr_ivl_start(void);
int usbio_wr_ivl_stop(void);
int usbio_wr_cs(void);
int usbio_wr_cc_old(void);
int usbio_wr_cc_new(void);
int usbio_wr_mdl_3470(void);
int usbio_wr_mdl_6210(void);
int usbio_wr_sp_dis(void);
int usbio_wr_sp_enb(void);
int usbio_wr_rmt_rcl(void);
int usbio_wr_rmt_unt(void);

int interpret_usbio(IO_SND_MSG_ST *msg);
int send_msg_to_usbio_ivl(void);

// Bus offset of input slot s's window in the register image.
inline uint32_t slot_window(int s) { return 0x80000u + 0x40000u * s; }
