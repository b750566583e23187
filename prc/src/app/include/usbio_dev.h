#pragma once
// The USB I/O bridge device behind "/work/usbio_Control": the records the
// output helper writes to it and the packets the input helper reads from it.
// The helpers and the bridge simulator share this one definition.
//
// Records (helper -> device) form a byte stream. Each starts with a 10-byte
// head from which the device knows how many bytes follow:
//
//   byte 0      USBIO_REC_WRITE (0x55, "U") or USBIO_REC_READ (0xAA)
//   byte 1      kind, USBIO_REC_BUS ... USBIO_REC_CONF below
//   bytes 2-5   bus address (mode settings: setting, value, 0, 0)
//   bytes 6-9   length (register access: 0, 0, 0, size)
//   then        a write's value (`size` bytes) or data (`length` bytes)
//
// Every number in a record is big-endian. Register values travel
// big-endian; block data travel as they lie in the segments, in the
// instrument's own (little-endian) order, so that a block read lands in the
// register image exactly as the shadows of single reads are kept there.
//
// Packets (device -> helper) are USBIO_PKT_SIZE bytes: a 2-byte head and 62
// data bytes; each read of the node returns one packet.

#include <cstddef>
#include <cstdint>

#include "ipc_keys.h"
#include "msg_records.h"

#define USBIO_NODE "/work/usbio_Control"

// ---- records -------------------------------------------------------------

#define USBIO_REC_WRITE 0x55
#define USBIO_REC_READ  0xAA
#define USBIO_REC_HEAD  10

// Byte 1 of a record.
enum {
    // Bus access. A length of 0 to USBIO_REG_MAX is a register access (write:
    // the value follows in `size` bytes; read: one answer packet with the
    // value); a longer one is a block (write: the data follow, then one
    // acknowledgement packet; read: the data come back in answer packets).
    USBIO_REC_BUS = 0x00,
    // Interval transfers start / stop; bytes 2-9 are 0 and are not looked at
    // (the device keeps its own 16 ms rhythm and block size).
    USBIO_REC_IVL_START = 0x02,
    USBIO_REC_IVL_STOP  = 0x03,
    // Mode setting: byte 2 the setting, byte 3 its value, bytes 4-9 0.
    USBIO_REC_MODE = 0x04,
    // A block of 0 to USBIO_REG_MAX bytes, which as USBIO_REC_BUS would read
    // as a register access (and would get no acknowledgement); otherwise laid
    // out and answered like a block of USBIO_REC_BUS.
    USBIO_REC_SHORT_BLOCK = 0x10,
    // Configuration data (write only): `length` bytes streamed to the
    // configuration port named by the bus address (FPGA configuration
    // number, DSP program address, serial flash); the port keeps no memory,
    // the same address may be sent again; one acknowledgement packet.
    USBIO_REC_CONF = 0x20,
};

#define USBIO_REG_MAX 4  // the largest register access, in bytes

// Mode settings of the bridge: the command code, the setting and its value.
enum {
    USBIO_SET_SYS_PHASE = 1,  // system phase
    USBIO_SET_CC_PHASE  = 2,  // 0 old, 1 new
    USBIO_SET_MODEL     = 3,  // 0 KT3470 family, 1 KT6210
    USBIO_SET_SPECIAL   = 4,  // special mode: 0 disabled, 1 enabled
    USBIO_SET_REMOTE    = 5,  // remote connector: 0 preset recall, 1 unit selection
    USBIO_SET_COUNT
};
struct USBIO_MODE_REC {
    uint16_t code;
    uint8_t setting;
    uint8_t value;
};
inline constexpr USBIO_MODE_REC usbio_mode_recs[] = {
    {USBIO_SYS_PHASE, USBIO_SET_SYS_PHASE, 0},
    {USBIO_CC_PHASE_OLD, USBIO_SET_CC_PHASE, 0},
    {USBIO_CC_PHASE_NEW, USBIO_SET_CC_PHASE, 1},
    {USBIO_MODEL_KT3470, USBIO_SET_MODEL, 0},
    {USBIO_MODEL_KT6210, USBIO_SET_MODEL, 1},
    {USBIO_SPECIAL_DISABLE, USBIO_SET_SPECIAL, 0},
    {USBIO_SPECIAL_ENABLE, USBIO_SET_SPECIAL, 1},
    {USBIO_REMOTE_PRESET, USBIO_SET_REMOTE, 0},
    {USBIO_REMOTE_UNIT, USBIO_SET_REMOTE, 1},
};

inline const USBIO_MODE_REC *usbio_mode_rec(uint16_t code)
{
    for (const USBIO_MODE_REC &m : usbio_mode_recs)
        if (m.code == code)
            return &m;
    return nullptr;
}

// Bus windows reached by records.
#define USBIO_BUS_SRAM  0x200000u  // battery-backed memory
#define USBIO_SRAM_SIZE 0x180000u
#define USBIO_BUS_IMAGE 0x800000u  // registers of the platform and the units
static_assert(SHMSIZE_LAST_PRESET == SHM_BLOCK_HEADER + USBIO_SRAM_SIZE, "last_preset holds the battery memory");

inline void usbio_put_be(uint8_t *p, uint32_t v, unsigned n)
{
    for (unsigned i = 0; i < n; i++)
        p[i] = (uint8_t)(v >> (8 * (n - 1 - i)));
}

inline uint32_t usbio_get_be(const uint8_t *p, unsigned n)
{
    uint32_t v = 0;
    for (unsigned i = 0; i < n; i++)
        v = (v << 8) | p[i];
    return v;
}

// Writes a 10-byte record head.
inline void usbio_rec_head(uint8_t *rec, uint8_t dir, uint8_t kind, uint32_t addr, uint32_t len)
{
    rec[0] = dir;
    rec[1] = kind;
    usbio_put_be(rec + 2, addr, 4);
    usbio_put_be(rec + 6, len, 4);
}

// A register write (size 0..USBIO_REG_MAX; the value's low `size` bytes);
// returns the record's length.
inline size_t usbio_rec_reg_write(uint8_t *rec, uint32_t addr, uint32_t size, uint32_t value)
{
    usbio_rec_head(rec, USBIO_REC_WRITE, USBIO_REC_BUS, addr, size);
    usbio_put_be(rec + USBIO_REC_HEAD, value, size);
    return USBIO_REC_HEAD + size;
}

// Byte 1 of a block record of `len` bytes.
inline uint8_t usbio_block_kind(bool conf, uint32_t len)
{
    return conf ? USBIO_REC_CONF : len <= USBIO_REG_MAX ? USBIO_REC_SHORT_BLOCK : USBIO_REC_BUS;
}

// A mode setting record.
inline void usbio_rec_mode(uint8_t *rec, const USBIO_MODE_REC &m)
{
    usbio_rec_head(rec, USBIO_REC_WRITE, USBIO_REC_MODE, (uint32_t)m.setting << 24 | (uint32_t)m.value << 16, 0);
}

// What a record head asks of the device.
enum {
    USBIO_R_UNKNOWN,
    USBIO_R_REG_WRITE,
    USBIO_R_REG_READ,
    USBIO_R_BLK_WRITE,
    USBIO_R_BLK_READ,
    USBIO_R_CONF,
    USBIO_R_IVL_START,
    USBIO_R_IVL_STOP,
    USBIO_R_MODE,
};
struct USBIO_REC {
    int what;          // USBIO_R_*
    uint32_t addr;
    uint32_t len;      // register size or block length
    uint32_t payload;  // bytes that follow the head
};

inline USBIO_REC usbio_rec_decode(const uint8_t *h)
{
    USBIO_REC r{USBIO_R_UNKNOWN, usbio_get_be(h + 2, 4), usbio_get_be(h + 6, 4), 0};
    const bool wr = h[0] == USBIO_REC_WRITE;
    if (!wr && h[0] != USBIO_REC_READ)
        return r;
    switch (h[1]) {
    case USBIO_REC_BUS:
        r.what = r.len <= USBIO_REG_MAX ? (wr ? USBIO_R_REG_WRITE : USBIO_R_REG_READ)
                                        : (wr ? USBIO_R_BLK_WRITE : USBIO_R_BLK_READ);
        break;
    case USBIO_REC_SHORT_BLOCK:
        r.what = wr ? USBIO_R_BLK_WRITE : USBIO_R_BLK_READ;
        break;
    case USBIO_REC_CONF:
        r.what = wr ? USBIO_R_CONF : USBIO_R_UNKNOWN;
        break;
    case USBIO_REC_IVL_START:
        r.what = wr ? USBIO_R_IVL_START : USBIO_R_UNKNOWN;
        break;
    case USBIO_REC_IVL_STOP:
        r.what = wr ? USBIO_R_IVL_STOP : USBIO_R_UNKNOWN;
        break;
    case USBIO_REC_MODE:
        r.what = wr ? USBIO_R_MODE : USBIO_R_UNKNOWN;
        break;
    }
    if (r.what == USBIO_R_REG_WRITE || r.what == USBIO_R_BLK_WRITE || r.what == USBIO_R_CONF)
        r.payload = r.len;
    return r;
}

// ---- packets -------------------------------------------------------------

#define USBIO_PKT_SIZE 64
#define USBIO_PKT_HEAD 2
#define USBIO_PKT_DATA (USBIO_PKT_SIZE - USBIO_PKT_HEAD)

// Packet heads: 5A 01 interval data, 5A FF nothing. Every other head is an
// answer (register value from byte 2, block data, block write
// acknowledgement); the device sends answers with the head 00 00.
#define USBIO_PKT_MARK   0x5A
#define USBIO_PKT_IVL    0x01
#define USBIO_PKT_EMPTY  0xFF
#define USBIO_PKT_ANSWER 0x00

// One interval block: four input slot areas, sent as 16 interval packets.
#define USBIO_IVL_BLOCK     SHMSIZE_INTERVAL_READ
#define USBIO_IVL_PACKETS   16
#define USBIO_IVL_SLOTS     4
#define USBIO_IVL_SLOT_AREA 248
static_assert(USBIO_IVL_PACKETS * USBIO_PKT_DATA == USBIO_IVL_BLOCK, "interval block");
static_assert(USBIO_IVL_SLOTS * USBIO_IVL_SLOT_AREA == USBIO_IVL_BLOCK, "interval slot areas");
