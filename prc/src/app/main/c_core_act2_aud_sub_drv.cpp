/*
 * Turns named operations on an audio unit into accesses to fields of its registers. Most functions
 * pass an operation and item to set or get, which look up address, mask and shift in one constant
 * map, add the step for the channel, pair or processor, and go through aud_drv_write_register or
 * aud_drv_read_register. Status functions instead read a register once and split it themselves, so
 * that its bits belong together. Values wider than 16 bits span several registers, and the order
 * in which the halves are accessed is fixed by the helper used. No state is kept here, so an order
 * of calls, such as setting up before starting a measurement, is up to the caller.
 */
#include "c_core_act2_aud_sub_drv.h"

#include <cstring>
#include <initializer_list>

#include "c_core_act5_mpeg.h"

namespace {

// These are only keys for the lookup in aud_reg_map, so their order carries no meaning and need
// not match the map's.
enum AudOp {
    OP_FPGA_VERSION, OP_DSP_VERSION, OP_INPUT_ENABLE, OP_EXEC_MODE, OP_LISSA_LINK, OP_INPUT, OP_LISSA_DISP,
    OP_IMAGE_DISP, OP_INOUT, OP_DOLBY_INPUT, OP_DOLBY_PARAM, OP_DOLBY_STATUS, OP_DIPSW, OP_DSP, OP_UNLOCK,
    OP_QUAD_CENTRE, OP_BNC_OUTPUT, OP_BUS_OUTPUT, OP_BUS_INOUT, OP_BOARD_STATUS, OP_HPI_STATUS, OP_HPI_HCTL,
    OP_HPI_DATA, OP_ERR_COUNT, OP_C_STATUS, OP_C_DATA, OP_U_STATUS, OP_U_DATA, OP_RASTER_REF, OP_MUTE_SAMPLE,
    OP_CLIP_SAMPLE, OP_OVER_LEVEL, OP_CLIP_LEVEL, OP_LEVEL, OP_CORRELATION, OP_PEAK, OP_MD_STATUS, OP_MD_DATA,
    OP_SERIAL_OUT, OP_SERIAL_IN, OP_ERR_RESET, OP_RASTER, OP_ERR_FLAGS, OP_LOUD_BUFFER, OP_LOUD_BLOCK,
    OP_LOUD_OVERLAP, OP_LOUD_ABS, OP_LOUD_REL, OP_LOUD_LFE, OP_LOUD_ST_OFFSET, OP_LOUD_LT_OFFSET,
    OP_LOUD_ST_PROC, OP_LOUD_LT_START, OP_LOUD_LT_STATUS, OP_LOUD_LT_ELEM, OP_LOUD_PEAKHOLD, OP_LOUD_PEAKHOLD_CTRL,
};

// One register field: the item of its operation (0 for operations without
// items), the offset in the unit's window, the step between the registers
// of consecutive channels, pairs or signal processors, the mask in place
// and the shift of the field's lowest bit.
struct AudRegField {
    // Operation and item together form the key and must be unique, since the lookup stops at the
    // first match.
    AudOp op;
    int item;
    uint32_t offset;
    uint32_t stride;
    uint16_t mask;
    uint8_t shift;
};

// Rows may overlap on purpose: single channels and an item for all of them share a register, with
// the wide mask taking every bit in one write. A stride of 0 makes the index irrelevant. For BNC
// output pair 3, item 1, the register is 0x080 + 3 * 2 = 0x086 and the field is bits 8 to 12.
const AudRegField aud_reg_map[] = {
    {OP_FPGA_VERSION, 0, 0x000, 0, 0xFFFF, 0},  // board logic version
    {OP_DSP_VERSION, 0, 0x002, 0, 0xFFFF, 0},   // signal-processor program version
    {OP_INPUT_ENABLE, 0, 0x020, 0, 0x0001, 0},  // AES input channel 0
    {OP_INPUT_ENABLE, 1, 0x020, 0, 0x0002, 1},
    {OP_INPUT_ENABLE, 2, 0x020, 0, 0x0004, 2},
    {OP_INPUT_ENABLE, 3, 0x020, 0, 0x0008, 3},
    {OP_INPUT_ENABLE, 4, 0x020, 0, 0x0010, 4},
    {OP_INPUT_ENABLE, 5, 0x020, 0, 0x0020, 5},
    {OP_INPUT_ENABLE, 6, 0x020, 0, 0x0040, 6},
    {OP_INPUT_ENABLE, 7, 0x020, 0, 0x0080, 7},
    {OP_INPUT_ENABLE, 8, 0x020, 0, 0x0100, 8},
    {OP_INPUT_ENABLE, 9, 0x020, 0, 0x0200, 9},
    {OP_INPUT_ENABLE, 10, 0x020, 0, 0x0400, 10},
    {OP_INPUT_ENABLE, 11, 0x020, 0, 0x0800, 11},
    {OP_INPUT_ENABLE, 12, 0x020, 0, 0x1000, 12},
    {OP_INPUT_ENABLE, 13, 0x020, 0, 0x2000, 13},
    {OP_INPUT_ENABLE, 14, 0x020, 0, 0x4000, 14},
    {OP_INPUT_ENABLE, 15, 0x020, 0, 0x8000, 15},  // AES input channel 15
    {OP_INPUT_ENABLE, 16, 0x020, 0, 0xFFFF, 0},  // all
    {OP_EXEC_MODE, 0, 0x022, 0, 0xF000, 12},  // peak hold time
    {OP_EXEC_MODE, 1, 0x022, 0, 0x0700, 8},  // meter type
    {OP_EXEC_MODE, 2, 0x022, 0, 0x0003, 0},  // display type
    {OP_EXEC_MODE, 3, 0x022, 0, 0x0004, 2},  // Lissajous calculation type
    {OP_EXEC_MODE, 4, 0x022, 0, 0x0018, 3},  // dynamic range
    {OP_EXEC_MODE, 5, 0x022, 0, 0x0060, 5},  // return time
    {OP_EXEC_MODE, 6, 0x024, 0, 0x0100, 8},  // image AGC
    {OP_EXEC_MODE, 7, 0x024, 0, 0x0003, 0},  // image display
    {OP_EXEC_MODE, 8, 0x024, 0, 0xC000, 14},  // image wave
    {OP_EXEC_MODE, 9, 0x026, 0, 0x0100, 8},  // Lissajous AGC
    {OP_EXEC_MODE, 10, 0x026, 0, 0x0003, 0},  // Lissajous display
    {OP_LISSA_LINK, 0, 0x026, 0, 0x0010, 4},  // meter channel link
    {OP_INPUT, 0, 0x028, 8, 0x001F, 0},  // pair 0 left (DSP 2 at +8)
    {OP_INPUT, 1, 0x028, 8, 0x1F00, 8},  // right
    {OP_INPUT, 2, 0x02A, 8, 0x001F, 0},  // pair 1 left (DSP 2 at +8)
    {OP_INPUT, 3, 0x02A, 8, 0x1F00, 8},  // right
    {OP_INPUT, 4, 0x02C, 8, 0x001F, 0},  // pair 2 left (DSP 2 at +8)
    {OP_INPUT, 5, 0x02C, 8, 0x1F00, 8},  // right
    {OP_INPUT, 6, 0x02E, 8, 0x001F, 0},  // pair 3 left (DSP 2 at +8)
    {OP_INPUT, 7, 0x02E, 8, 0x1F00, 8},  // right
    {OP_INPUT, 8, 0x028, 8, 0xFFFF, 0},  // pair 0 both
    {OP_INPUT, 9, 0x02A, 8, 0xFFFF, 0},  // pair 1 both
    {OP_INPUT, 10, 0x02C, 8, 0xFFFF, 0},  // pair 2 both
    {OP_INPUT, 11, 0x02E, 8, 0xFFFF, 0},  // pair 3 both
    {OP_LISSA_DISP, 0, 0x040, 4, 0x000F, 0},  // Q1 X (DSP 2 at +4)
    {OP_LISSA_DISP, 1, 0x040, 4, 0x00F0, 4},  // Y
    {OP_LISSA_DISP, 2, 0x040, 4, 0x0F00, 8},  // Q2 X (DSP 2 at +4)
    {OP_LISSA_DISP, 3, 0x040, 4, 0xF000, 12},  // Y
    {OP_LISSA_DISP, 4, 0x042, 4, 0x000F, 0},  // Q3 X (DSP 2 at +4)
    {OP_LISSA_DISP, 5, 0x042, 4, 0x00F0, 4},  // Y
    {OP_LISSA_DISP, 6, 0x042, 4, 0x0F00, 8},  // Q4 X (DSP 2 at +4)
    {OP_LISSA_DISP, 7, 0x042, 4, 0xF000, 12},  // Y
    {OP_LISSA_DISP, 8, 0x040, 4, 0x00FF, 0},  // Q1 XY
    {OP_LISSA_DISP, 9, 0x040, 4, 0xFF00, 8},  // Q2 XY
    {OP_LISSA_DISP, 10, 0x042, 4, 0x00FF, 0},  // Q3 XY
    {OP_LISSA_DISP, 11, 0x042, 4, 0xFF00, 8},  // Q4 XY
    {OP_LISSA_DISP, 12, 0x040, 4, 0xFFFF, 0},  // Q12 XY
    {OP_LISSA_DISP, 13, 0x042, 4, 0xFFFF, 0},  // Q34 XY
    {OP_IMAGE_DISP, 0, 0x048, 4, 0x000F, 0},  // L (DSP 2 at +4)
    {OP_IMAGE_DISP, 1, 0x048, 4, 0x00F0, 4},  // R
    {OP_IMAGE_DISP, 2, 0x048, 4, 0x0F00, 8},  // SL
    {OP_IMAGE_DISP, 3, 0x048, 4, 0xF000, 12},  // SR
    {OP_IMAGE_DISP, 4, 0x04A, 4, 0x000F, 0},  // centre
    {OP_IMAGE_DISP, 5, 0x04A, 4, 0x00F0, 4},  // LFE
    {OP_IMAGE_DISP, 6, 0x04A, 4, 0x0F00, 8},  // RL
    {OP_IMAGE_DISP, 7, 0x04A, 4, 0xF000, 12},  // RR
    {OP_INOUT, 0, 0x050, 0, 0x0100, 8},  // RCVAN 0
    {OP_INOUT, 1, 0x050, 0, 0x0200, 9},
    {OP_INOUT, 2, 0x050, 0, 0x0400, 10},
    {OP_INOUT, 3, 0x050, 0, 0x0800, 11},
    {OP_INOUT, 4, 0x050, 0, 0x1000, 12},
    {OP_INOUT, 5, 0x050, 0, 0x2000, 13},
    {OP_INOUT, 6, 0x050, 0, 0x4000, 14},
    {OP_INOUT, 7, 0x050, 0, 0x8000, 15},
    {OP_INOUT, 8, 0x050, 0, 0xFF00, 8},  // RCVAN
    {OP_INOUT, 9, 0x050, 0, 0x0001, 0},  // BNCAN 0
    {OP_INOUT, 10, 0x050, 0, 0x0002, 1},
    {OP_INOUT, 11, 0x050, 0, 0x0004, 2},
    {OP_INOUT, 12, 0x050, 0, 0x0008, 3},
    {OP_INOUT, 13, 0x050, 0, 0x0010, 4},
    {OP_INOUT, 14, 0x050, 0, 0x0020, 5},
    {OP_INOUT, 15, 0x050, 0, 0x0040, 6},
    {OP_INOUT, 16, 0x050, 0, 0x0080, 7},
    {OP_INOUT, 17, 0x050, 0, 0x00FF, 0},  // BNCAN
    {OP_INOUT, 18, 0x050, 0, 0xFFFF, 0},  // both
    {OP_DOLBY_INPUT, 0, 0x052, 0, 0x000F, 0},  // Dolby E decoder input
    {OP_DOLBY_PARAM, 0, 0x054, 0, 0x8000, 15},  // ACS
    {OP_DOLBY_PARAM, 1, 0x054, 0, 0x4000, 14},  // PDN
    {OP_DOLBY_PARAM, 2, 0x054, 0, 0x2000, 13},  // ACM
    {OP_DOLBY_PARAM, 3, 0x054, 0, 0x1800, 11},  // DCM
    {OP_DOLBY_PARAM, 4, 0x054, 0, 0x0700, 8},  // PRG
    {OP_DOLBY_PARAM, 5, 0x054, 0, 0x0080, 7},  // PME
    {OP_DOLBY_PARAM, 6, 0x054, 0, 0x0040, 6},  // PCL
    {OP_DOLBY_PARAM, 7, 0x054, 0, 0x0030, 4},  // MAP
    {OP_DOLBY_PARAM, 8, 0x054, 0, 0x000C, 2},  // MOD
    {OP_DOLBY_PARAM, 9, 0x054, 0, 0x0002, 1},  // ENBL
    {OP_DOLBY_PARAM, 10, 0x054, 0, 0x0001, 0},  // RST
    {OP_DOLBY_PARAM, 11, 0x056, 0, 0x2000, 13},  // PGP
    {OP_DOLBY_PARAM, 12, 0x056, 0, 0x1000, 12},  // PLS
    {OP_DOLBY_PARAM, 13, 0x056, 0, 0x0800, 11},  // PLE
    {OP_DOLBY_PARAM, 14, 0x056, 0, 0x0700, 8},  // DLM
    {OP_DOLBY_PARAM, 15, 0x056, 0, 0x0020, 5},  // FSA
    {OP_DOLBY_PARAM, 16, 0x056, 0, 0x0018, 3},  // AOC
    {OP_DOLBY_PARAM, 17, 0x056, 0, 0x0004, 2},  // DLC
    {OP_DOLBY_PARAM, 18, 0x056, 0, 0x0002, 1},  // CPC
    {OP_DOLBY_PARAM, 19, 0x056, 0, 0x0001, 0},  // CPE
    {OP_DIPSW, 0, 0x05A, 0, 0x0001, 0},  // DIP switch B0
    {OP_DIPSW, 1, 0x05A, 0, 0x0002, 1},
    {OP_DIPSW, 2, 0x05A, 0, 0x0004, 2},
    {OP_DIPSW, 3, 0x05A, 0, 0x0008, 3},
    {OP_DIPSW, 4, 0x05A, 0, 0x0010, 4},
    {OP_DIPSW, 5, 0x05A, 0, 0x0020, 5},
    {OP_DIPSW, 6, 0x05A, 0, 0x0040, 6},
    {OP_DIPSW, 7, 0x05A, 0, 0x0080, 7},  // DIP switch B7
    {OP_DIPSW, 8, 0x05A, 0, 0x00FF, 0},  // all
    {OP_DSP, 0, 0x05A, 0, 0x0300, 8},  // processor mode
    {OP_UNLOCK, 0, 0x05C, 0, 0x0001, 0},  // channel 0 not locked
    {OP_UNLOCK, 1, 0x05C, 0, 0x0002, 1},
    {OP_UNLOCK, 2, 0x05C, 0, 0x0004, 2},
    {OP_UNLOCK, 3, 0x05C, 0, 0x0008, 3},
    {OP_UNLOCK, 4, 0x05C, 0, 0x0010, 4},
    {OP_UNLOCK, 5, 0x05C, 0, 0x0020, 5},
    {OP_UNLOCK, 6, 0x05C, 0, 0x0040, 6},
    {OP_UNLOCK, 7, 0x05C, 0, 0x0080, 7},
    {OP_UNLOCK, 8, 0x05C, 0, 0x0100, 8},
    {OP_UNLOCK, 9, 0x05C, 0, 0x0200, 9},
    {OP_UNLOCK, 10, 0x05C, 0, 0x0400, 10},
    {OP_UNLOCK, 11, 0x05C, 0, 0x0800, 11},
    {OP_UNLOCK, 12, 0x05C, 0, 0x1000, 12},
    {OP_UNLOCK, 13, 0x05C, 0, 0x2000, 13},
    {OP_UNLOCK, 14, 0x05C, 0, 0x4000, 14},
    {OP_UNLOCK, 15, 0x05C, 0, 0x8000, 15},  // channel 15 not locked
    {OP_UNLOCK, 16, 0x05C, 0, 0xFFFF, 0},  // all
    {OP_QUAD_CENTRE, 0, 0x060, 0, 0x03FF, 0},  // Q1 X
    {OP_QUAD_CENTRE, 1, 0x062, 0, 0x03FF, 0},  // Q1 Y
    {OP_QUAD_CENTRE, 2, 0x064, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 3, 0x066, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 4, 0x068, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 5, 0x06A, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 6, 0x06C, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 7, 0x06E, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 8, 0x070, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 9, 0x072, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 10, 0x074, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 11, 0x076, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 12, 0x078, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 13, 0x07A, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 14, 0x07C, 0, 0x03FF, 0},
    {OP_QUAD_CENTRE, 15, 0x07E, 0, 0x03FF, 0},  // Q8 Y
    {OP_BNC_OUTPUT, 0, 0x080, 2, 0x001F, 0},  // BNC output pair 0 (pair n at +2n)
    {OP_BNC_OUTPUT, 1, 0x080, 2, 0x1F00, 8},
    {OP_BNC_OUTPUT, 2, 0x080, 2, 0xFFFF, 0},
    {OP_BUS_OUTPUT, 0, 0x090, 2, 0x001F, 0},  // bus output pair 0
    {OP_BUS_OUTPUT, 1, 0x090, 2, 0x1F00, 8},
    {OP_BUS_OUTPUT, 2, 0x090, 2, 0xFFFF, 0},
    {OP_BUS_INOUT, 0, 0x0A0, 0, 0x0001, 0},  // bus pair 0
    {OP_BUS_INOUT, 1, 0x0A0, 0, 0x0002, 1},
    {OP_BUS_INOUT, 2, 0x0A0, 0, 0x0004, 2},
    {OP_BUS_INOUT, 3, 0x0A0, 0, 0x0008, 3},
    {OP_BUS_INOUT, 4, 0x0A0, 0, 0x0010, 4},
    {OP_BUS_INOUT, 5, 0x0A0, 0, 0x0020, 5},
    {OP_BUS_INOUT, 6, 0x0A0, 0, 0x0040, 6},
    {OP_BUS_INOUT, 7, 0x0A0, 0, 0x0080, 7},
    {OP_BUS_INOUT, 8, 0x0A0, 0, 0xFFFF, 0},  // all
    {OP_RASTER, 0, 0x4C2, 0, 0x0001, 0},  // rasterizer channel 0
    {OP_RASTER, 1, 0x4C2, 0, 0x0002, 1},
    {OP_RASTER, 2, 0x4C2, 0, 0x0004, 2},
    {OP_RASTER, 3, 0x4C2, 0, 0x0008, 3},
    {OP_RASTER, 4, 0x4C2, 0, 0x0010, 4},
    {OP_RASTER, 5, 0x4C2, 0, 0x0020, 5},
    {OP_RASTER, 6, 0x4C2, 0, 0x0040, 6},
    {OP_RASTER, 7, 0x4C2, 0, 0x0080, 7},
    {OP_RASTER, 8, 0x4C2, 0, 0x00FF, 0},  // all
    {OP_DOLBY_STATUS, 0, 0x058, 0, 0x0007, 0},  // cfg
    {OP_DOLBY_STATUS, 1, 0x058, 0, 0x0070, 4},  // bsf
    {OP_DOLBY_STATUS, 2, 0x058, 0, 0x0100, 8},  // err
    {OP_DOLBY_STATUS, 3, 0x058, 0, 0x0200, 9},  // vfs
    {OP_BOARD_STATUS, 0, 0x200, 0, 0xFFFF, 0},
    {OP_HPI_STATUS, 0, 0x240, 0, 0x0100, 8},    // HRDY
    {OP_HPI_STATUS, 1, 0x240, 0, 0x0200, 9},    // HINT
    {OP_HPI_HCTL, 0, 0x240, 0, 0x0003, 0},
    {OP_HPI_DATA, 0, 0x242, 0, 0xFFFF, 0},
    // Error counters of channels 0-15, one register each, by kind.
    {OP_ERR_COUNT, 0, 0x260, 2, 0xFFFF, 0},     // validity
    {OP_ERR_COUNT, 1, 0x280, 2, 0xFFFF, 0},     // CRC
    {OP_ERR_COUNT, 2, 0x2A0, 2, 0xFFFF, 0},     // clip
    {OP_ERR_COUNT, 3, 0x2C0, 2, 0xFFFF, 0},     // mute
    {OP_ERR_COUNT, 4, 0x2E0, 2, 0xFFFF, 0},     // level over
    {OP_ERR_COUNT, 5, 0x300, 2, 0xFFFF, 0},     // parity
    {OP_ERR_COUNT, 6, 0x320, 2, 0xFFFF, 0},     // code violation
    // FIFO status registers: set, full, empty, reset; data: position, byte.
    {OP_C_STATUS, 0, 0x340, 4, 0x0001, 0},      // set (channel k at +4k)
    {OP_C_STATUS, 1, 0x340, 4, 0x0002, 1},      // full
    {OP_C_STATUS, 2, 0x340, 4, 0x0004, 2},      // empty
    {OP_C_STATUS, 3, 0x340, 4, 0x8000, 15},     // reset
    {OP_C_DATA, 0, 0x342, 4, 0x00FF, 0},        // byte
    {OP_C_DATA, 1, 0x342, 4, 0x1F00, 8},        // position
    {OP_U_STATUS, 0, 0x380, 4, 0x0001, 0},
    {OP_U_STATUS, 1, 0x380, 4, 0x0002, 1},
    {OP_U_STATUS, 2, 0x380, 4, 0x0004, 2},
    {OP_U_STATUS, 3, 0x380, 4, 0x8000, 15},
    {OP_U_DATA, 0, 0x382, 4, 0x00FF, 0},
    {OP_U_DATA, 1, 0x382, 4, 0x1F00, 8},
    // Multi-register values: item 0 the low register, item 1 the next one.
    {OP_RASTER_REF, 0, 0x3C0, 0, 0xFFFF, 0},    // rasterize reference, 24 bits
    {OP_RASTER_REF, 1, 0x3C2, 0, 0x00FF, 0},
    {OP_MUTE_SAMPLE, 0, 0x3C4, 0, 0xFFFF, 0},
    {OP_CLIP_SAMPLE, 0, 0x3C6, 0, 0xFFFF, 0},
    {OP_OVER_LEVEL, 0, 0x3C8, 0, 0xFFFF, 0},    // 32 bits
    {OP_OVER_LEVEL, 1, 0x3CA, 0, 0xFFFF, 0},
    {OP_CLIP_LEVEL, 0, 0x3CC, 0, 0xFFFF, 0},    // 24 bits
    {OP_CLIP_LEVEL, 1, 0x3CE, 0, 0x00FF, 0},
    {OP_LEVEL, 0, 0x400, 4, 0xFFFF, 0},         // channel n at +4n, DSP 2 at +0x20
    {OP_LEVEL, 1, 0x402, 4, 0x00FF, 0},
    {OP_CORRELATION, 0, 0x440, 4, 0xFFFF, 0},   // pair n at +4n, DSP 2 at +0x10
    {OP_CORRELATION, 1, 0x442, 4, 0x00FF, 0},
    {OP_PEAK, 0, 0x460, 4, 0xFFFF, 0},          // channel n at +4n, DSP 2 at +0x20
    {OP_PEAK, 1, 0x462, 4, 0x00FF, 0},
    {OP_MD_STATUS, 0, 0x4A0, 0, 0x0001, 0},     // Dolby E metadata FIFO: set
    {OP_MD_STATUS, 1, 0x4A0, 0, 0x0002, 1},
    {OP_MD_STATUS, 2, 0x4A0, 0, 0x0004, 2},
    {OP_MD_STATUS, 3, 0x4A0, 0, 0x8000, 15},
    {OP_MD_DATA, 0, 0x4A2, 0, 0x00FF, 0},       // byte
    {OP_MD_DATA, 1, 0x4A2, 0, 0x0100, 8},       // upper or lower byte
    {OP_MD_DATA, 2, 0x4A2, 0, 0xFE00, 9},       // word position
    {OP_SERIAL_OUT, 0, 0x4A4, 0, 0x00FF, 0},    // written directly
    {OP_SERIAL_IN, 0, 0x4A6, 0, 0x00FF, 0},
    {OP_ERR_RESET, 0, 0x4C0, 0, 0xFFFF, 0},     // written directly
    {OP_ERR_FLAGS, 0, 0x4E0, 2, 0xFFFF, 0},     // validity, CRC, clip, mute, over, parity, code violation
    {OP_LOUD_BUFFER, 0, 0x540, 0, 0xFFFF, 0},
    {OP_LOUD_BUFFER, 1, 0x542, 0, 0xFFFF, 0},
    {OP_LOUD_BLOCK, 0, 0x544, 0, 0xFFFF, 0},
    {OP_LOUD_BLOCK, 1, 0x546, 0, 0xFFFF, 0},
    {OP_LOUD_OVERLAP, 0, 0x548, 0, 0xFFFF, 0},
    {OP_LOUD_ABS, 0, 0x54A, 0, 0xFFFF, 0},
    {OP_LOUD_REL, 0, 0x54C, 0, 0xFFFF, 0},
    {OP_LOUD_LFE, 0, 0x54E, 0, 0xFFFF, 0},
    {OP_LOUD_ST_OFFSET, 0, 0x550, 0, 0xFFFF, 0},
    {OP_LOUD_ST_OFFSET, 1, 0x552, 0, 0xFFFF, 0},
    {OP_LOUD_LT_OFFSET, 0, 0x554, 0, 0xFFFF, 0},
    {OP_LOUD_LT_OFFSET, 1, 0x556, 0, 0xFFFF, 0},
    {OP_LOUD_ST_PROC, 0, 0x558, 0, 0x0002, 1},  // K-weighting
    {OP_LOUD_ST_PROC, 1, 0x558, 0, 0x0004, 2},  // relative gate
    {OP_LOUD_ST_PROC, 2, 0x558, 0, 0x0008, 3},  // absolute gate
    {OP_LOUD_ST_PROC, 3, 0x558, 0, 0x00F0, 4},  // peak hold
    {OP_LOUD_ST_PROC, 4, 0x558, 0, 0xFF00, 8},  // sub-channel mask
    {OP_LOUD_LT_START, 0, 0x55A, 0, 0x0001, 0},
    // Long-term FIFO status of L, R, LS, RS, C, LFE, RL, RR: empty, full,
    // set, count; bit 15 of L's resets all eight.
    {OP_LOUD_LT_STATUS, 0, 0x55C, 0, 0x4000, 14},
    {OP_LOUD_LT_STATUS, 1, 0x55C, 0, 0x2000, 13},
    {OP_LOUD_LT_STATUS, 2, 0x55C, 0, 0x1000, 12},
    {OP_LOUD_LT_STATUS, 3, 0x55C, 0, 0x07FF, 0},
    {OP_LOUD_LT_STATUS, 4, 0x55C, 0, 0x8000, 15},
    {OP_LOUD_PEAKHOLD, 0, 0x5B0, 4, 0xFFFF, 0},  // channel n at +4n, 24 bits
    {OP_LOUD_PEAKHOLD, 1, 0x5B2, 4, 0x00FF, 0},
    {OP_LOUD_PEAKHOLD_CTRL, 0, 0x5D0, 0, 0x00FF, 0},  // enable per channel
    {OP_LOUD_PEAKHOLD_CTRL, 1, 0x5D0, 0, 0xFF00, 8},  // clear per channel
};

// The status and element registers of the eight long-term FIFOs.
const uint32_t loud_lt_status[8] = {0x55C, 0x55E, 0x560, 0x562, 0x564, 0x566, 0x59C, 0x59E};
// An element takes four 16-bit registers, 8 bytes. The first six follow each other without a gap,
// but 0x590 is followed by 0x5A0, because the status registers of the last two FIFOs lie in
// between. That leaves two runs for block reads.
const uint32_t loud_lt_elem[8] = {0x568, 0x570, 0x578, 0x580, 0x588, 0x590, 0x5A0, 0x5A8};

const AudRegField &field(AudOp op, int item = 0)
{
    // A linear search, made again for each access. A new item needs its row in the map before
    // anyone passes it, because the return below hands back the first row, the version register,
    // for an unknown key.
    for (const AudRegField &f : aud_reg_map)
        if (f.op == op && f.item == item)
            return f;
    return aud_reg_map[0];  // callers pass items of the map
}

// The register of a field for channel, pair or processor `index`.
uint32_t reg_of(const AudRegField &f, int index) { return f.offset + f.stride * (uint32_t)index; }

void set(short slot, AudOp op, int item, uint16_t value, int index = 0, uint32_t extra = 0)
{
    const AudRegField &f = field(op, item);
    // The value goes down unshifted together with its mask and shift, so callers pass plain field
    // values, such as 1 for a flag in bit 15.
    aud_drv_write_register(slot, reg_of(f, index) + extra, value, aud_field(f.mask, f.shift));
}

uint16_t get(short slot, AudOp op, int item = 0, int index = 0, int cache = 0, uint32_t extra = 0)
{
    const AudRegField &f = field(op, item);
    // The result is moved down to bit 0: DIP switch item 5 of a register reading 0x0024 gives 1.
    // The extra offset is for banks that the map's single stride cannot reach, such as the second
    // processor's levels.
    return (uint16_t)((aud_drv_read_register(slot, reg_of(f, index) + extra, cache) & f.mask) >> f.shift);
}

// A value of two registers: the low word at item 0, the rest at item 1.
void set_wide(short slot, AudOp op, uint32_t value)
{
    set(slot, op, 0, (uint16_t)value);
    set(slot, op, 1, (uint16_t)(value >> 16));
}
uint32_t get_wide(short slot, AudOp op, int index, int cache, uint32_t extra = 0)
{
    // A separate statement fixes the order, low register first, which a single expression would
    // leave to the compiler. 0x3456 and then 0x0012 give 0x123456. There is no sign extension, so
    // a 24-bit value comes back with its top byte zero.
    const uint32_t low = get(slot, op, 0, index, cache, extra);
    return (uint32_t)get(slot, op, 1, index, cache, extra) << 16 | low;
}

// A FIFO's status register into its record; returns `set`.
int16_t fifo_status(short slot, AudOp op, int ch, T_AESEBU_C_ST *st)
{
    // One read supplies the three flags, so they describe the same moment; three calls of get
    // could straddle a change. Only the address is taken from the map, as the bit positions are
    // the same for the C, U and metadata FIFOs.
    const uint16_t v = aud_drv_read_register(slot, reg_of(field(op), ch), 0);
    // Filled in the order empty, full, set from bits 2, 1 and 0: a reading of 0x0003 means set and
    // full, not empty.
    T_AESEBU_C_ST s{(int16_t)(v >> 2 & 1), (int16_t)(v >> 1 & 1), (int16_t)(v & 1)};
    if (st)
        *st = s;
    return s.set;
}
uint16_t fifo_data(short slot, AudOp op, int ch, T_AESEBU_C_ST_DT *dt)
{
    // Position and byte come from the same read and therefore match: 0x0A41 is byte 0x41 at
    // position 10. dt may be null when the byte alone is wanted.
    const uint16_t v = aud_drv_read_register(slot, reg_of(field(op), ch), 0);
    T_AESEBU_C_ST_DT d{(uint16_t)(v >> 8 & 0x1F), (uint16_t)(v & 0xFF)};
    if (dt)
        *dt = d;
    return d.data;
}
// Bit 15 of the status register pulsed: 1, then 0.
void fifo_reset(short slot, AudOp op, int ch)
{
    set(slot, op, 3, 1, ch);
    set(slot, op, 3, 0, ch);
}

// 48 samples to the millisecond, that is 48 kHz, limited to 200 ms at the bottom and 10 s at the
// top: 400 ms gives 19200, while 50 ms gives 9600 like 200 ms does.
uint32_t ms_to_samples(int ms) { return ms < 200 ? 9600u : ms > 10000 ? 480000u : (uint32_t)ms * 48u; }

// A float's bit pattern, high word written first.
void set_float(short slot, AudOp op, float value)
{
    // Copying the bytes takes the pattern without converting the number: 1.0f is 0x3F800000 and
    // goes out as 0x3F80, then 0x0000. The order is the reverse of set_wide's, so the two helpers
    // cannot replace each other.
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    set(slot, op, 1, (uint16_t)(bits >> 16));
    set(slot, op, 0, (uint16_t)bits);
}

}  // namespace

uint16_t aud_drv_get_fpga_version(short slot) { return get(slot, OP_FPGA_VERSION); }
uint16_t aud_drv_get_dsp_version(short slot) { return get(slot, OP_DSP_VERSION); }
// Items 0 to 15 switch one channel with 0 or 1; item 16 takes a mask of all 16 channels at once.
void aud_drv_set_input_enable(short slot, int item, uint16_t value) { set(slot, OP_INPUT_ENABLE, item, value); }
void aud_drv_set_exec_mode(short slot, int item, uint16_t value) { set(slot, OP_EXEC_MODE, item, value); }
// The register bit is inverted against the argument: link 1 writes 0, and any other value writes
// 1.
void aud_drv_lissa_meter_ch_link(short slot, int link) { set(slot, OP_LISSA_LINK, 0, link != 1 ? 1 : 0); }
// dsp is the index, 0 or 1, and moves the access by 8 bytes. Items 8 to 11 write both sides of a
// pair in one go, left in the low byte and right in the high one, so left 2 and right 3 are
// 0x0302.
void aud_drv_set_input(short slot, int dsp, int item, uint16_t value) { set(slot, OP_INPUT, item, value, dsp); }
// Items 0 to 7 set one axis of a quadrant, 8 to 11 both axes, and 12 and 13 two quadrants at once;
// the value must be packed to suit, four bits to an axis with X lowest.
void aud_drv_set_lissa_disp_channel(short slot, int dsp, int item, uint16_t value)
{
    set(slot, OP_LISSA_DISP, item, value, dsp);
}
void aud_drv_set_image_disp_channel(short slot, int dsp, int item, uint16_t value)
{
    set(slot, OP_IMAGE_DISP, item, value, dsp);
}
// Items 8 and 17 take the eight bits of one group as a mask, and item 18 the whole register with
// both groups.
void aud_drv_set_inout(short slot, int item, uint16_t value) { set(slot, OP_INOUT, item, value); }
void aud_drv_dolby_e_set_input(short slot, uint16_t value) { set(slot, OP_DOLBY_INPUT, 0, value); }
// Items 0 to 10 lie in register 0x054 and 11 to 19 in 0x056. The fields are one to three bits
// wide, so the largest value depends on the item.
void aud_drv_dolby_e_set_param(short slot, int item, uint16_t value) { set(slot, OP_DOLBY_PARAM, item, value); }
int16_t aud_drv_dolby_e_get_status(short slot, T_AESEBU_DOLBY_E_STATUS *st)
{
    // Read once so that the four fields agree: 0x0213 splits into vfs 1, err 0, bsf 1 and cfg 3.
    // The caller gets cfg even when it passes no record.
    const uint16_t v = aud_drv_read_register(slot, field(OP_DOLBY_STATUS).offset, 0);
    T_AESEBU_DOLBY_E_STATUS s{(int16_t)(v >> 9 & 1), (int16_t)(v >> 8 & 1), (int16_t)(v >> 4 & 7), (int16_t)(v & 7)};
    if (st)
        *st = s;
    return s.cfg;
}
// Bits 0 to 7 return a single switch; 8 returns the eight of them as one byte.
uint16_t aud_drv_get_dipsw_status(short slot, int bit) { return get(slot, OP_DIPSW, bit); }
// Display mode 18 selects processor mode 2, and every other mode selects 1. The field shares its
// register with the DIP switches, which the mask leaves out.
void aud_drv_set_dsp(short slot, int mode) { set(slot, OP_DSP, 0, mode == 18 ? 2 : 1); }
// 1 means the channel is not locked, so 0 is the good case. Channel 16 returns the flags of all 16
// as a mask.
uint16_t aud_drv_get_channel_unlock(short slot, int channel) { return get(slot, OP_UNLOCK, channel); }
// Even items are X and odd ones Y, so the centre of quadrant 3 is items 4 and 5, at 0x068 and
// 0x06A. Ten bits are kept, for positions up to 1023.
void aud_drv_set_quadrant_center_pos(short slot, int item, uint16_t value) { set(slot, OP_QUAD_CENTRE, item, value); }
// lr chooses the low side (0), the high side (1) or the whole register (2), where the value must
// already hold both sides, eight bits apart.
void aud_drv_set_bnc_output_select(short slot, int pair, int lr, uint16_t value)
{
    set(slot, OP_BNC_OUTPUT, lr, value, pair);
}
// Laid out like the BNC outputs, 0x10 higher. That gap holds eight pairs, so a BNC pair of 8 would
// already reach bus pair 0.
void aud_drv_set_bus_output_select(short slot, int pair, int lr, uint16_t value)
{
    set(slot, OP_BUS_OUTPUT, lr, value, pair);
}
void aud_drv_set_bus_inout_select(short slot, int item, uint16_t value) { set(slot, OP_BUS_INOUT, item, value); }
uint16_t aud_drv_get_board_status(short slot) { return get(slot, OP_BOARD_STATUS); }
int16_t aud_drv_get_dsp_hpi_status(short slot, T_AESEBU_DSP_HPI_STATUS *st)
{
    // Both handshake bits come from one read, and the ready bit, HRDY, is the return value, so a
    // caller can poll without a record.
    const uint16_t v = aud_drv_read_register(slot, field(OP_HPI_STATUS).offset, 0);
    T_AESEBU_DSP_HPI_STATUS s{(int16_t)(v >> 9 & 1), (int16_t)(v >> 8 & 1)};
    if (st)
        *st = s;
    return s.hpi_hrdy;
}
// The two control bits share register 0x240 with HRDY and HINT, so the field mask is what keeps
// this write to bits 0 and 1.
void aud_drv_set_dsp_hpi_hctl(short slot, uint16_t value) { set(slot, OP_HPI_HCTL, 0, value); }
// Reading and writing use the same 16-bit register, so a longer transfer has to be made word by
// word.
uint16_t aud_drv_get_dsp_hpi_data(short slot) { return get(slot, OP_HPI_DATA); }
void aud_drv_set_dsp_hpi_data(short slot, uint16_t value) { set(slot, OP_HPI_DATA, 0, value); }

// Each kind of counter has a block of 16 registers, 2 bytes apart. Channel 15 of this one is at
// 0x27E, right below the CRC block at 0x280, so a channel of 16 would quietly return another
// kind's count.
uint16_t aud_drv_get_error_count_validity(short slot, int ch) { return get(slot, OP_ERR_COUNT, 0, ch); }
uint16_t aud_drv_get_error_count_crc(short slot, int ch) { return get(slot, OP_ERR_COUNT, 1, ch); }
uint16_t aud_drv_get_error_count_clip(short slot, int ch) { return get(slot, OP_ERR_COUNT, 2, ch); }
uint16_t aud_drv_get_error_count_mute(short slot, int ch) { return get(slot, OP_ERR_COUNT, 3, ch); }
uint16_t aud_drv_get_error_count_level_over(short slot, int ch) { return get(slot, OP_ERR_COUNT, 4, ch); }
uint16_t aud_drv_get_error_count_parity(short slot, int ch) { return get(slot, OP_ERR_COUNT, 5, ch); }
uint16_t aud_drv_get_error_count_code_vio(short slot, int ch) { return get(slot, OP_ERR_COUNT, 6, ch); }
// Goes straight to c_core_act_aud_send with the whole 16-bit value, without the field handling
// that set applies.
void aud_drv_reset_error_count(short slot, uint16_t value) { c_core_act_aud_send(slot, field(OP_ERR_RESET).offset, value); }
// For these flag registers the index is the kind of error, not a channel: validity is at 0x4E0,
// CRC at 0x4E2 and so on up to code violation at 0x4EC. The register is returned whole.
uint16_t aud_drv_get_error_validity(short slot) { return get(slot, OP_ERR_FLAGS, 0, 0); }
uint16_t aud_drv_get_error_crc(short slot) { return get(slot, OP_ERR_FLAGS, 0, 1); }
uint16_t aud_drv_get_error_clip(short slot) { return get(slot, OP_ERR_FLAGS, 0, 2); }
uint16_t aud_drv_get_error_mute(short slot) { return get(slot, OP_ERR_FLAGS, 0, 3); }
uint16_t aud_drv_get_error_level_over(short slot) { return get(slot, OP_ERR_FLAGS, 0, 4); }
uint16_t aud_drv_get_error_parity(short slot) { return get(slot, OP_ERR_FLAGS, 0, 5); }
uint16_t aud_drv_get_error_codeviolation(short slot) { return get(slot, OP_ERR_FLAGS, 0, 6); }

// Status and data registers of the channels alternate, so channel k has its status at 0x340 + 4k
// and its data 2 bytes further on. Channel 15 ends right below the U block at 0x380.
int16_t aud_drv_get_c_status(short slot, int ch, T_AESEBU_C_ST *st) { return fifo_status(slot, OP_C_STATUS, ch, st); }
uint16_t aud_drv_get_c_data(short slot, int ch, T_AESEBU_C_ST_DT *dt) { return fifo_data(slot, OP_C_DATA, ch, dt); }
void aud_drv_reset_c_status_fifo(short slot, int ch) { fifo_reset(slot, OP_C_STATUS, ch); }
// The U records are passed on as C records without a cast, so the types must stay interchangeable;
// a member added to one of them alone would no longer compile here.
int16_t aud_drv_get_u_status(short slot, int ch, T_AESEBU_U_ST *st) { return fifo_status(slot, OP_U_STATUS, ch, st); }
uint16_t aud_drv_get_u_data(short slot, int ch, T_AESEBU_U_ST_DT *dt) { return fifo_data(slot, OP_U_DATA, ch, dt); }
void aud_drv_reset_u_status_fifo(short slot, int ch) { fifo_reset(slot, OP_U_STATUS, ch); }

// Limited to 24 bits because the upper register's field has only its low eight: 0x123456 goes out
// as 0x3456 and then 0x0012.
void aud_drv_set_rasterize_referense(short slot, uint32_t value) { set_wide(slot, OP_RASTER_REF, value & 0xFFFFFF); }
void aud_drv_set_mute_sample(short slot, uint16_t value) { set(slot, OP_MUTE_SAMPLE, 0, value); }
void aud_drv_set_clip_sample(short slot, uint16_t value) { set(slot, OP_CLIP_SAMPLE, 0, value); }
// This level uses the full 32 bits, hence no mask as for the clip error level.
void aud_drv_set_over_level(short slot, uint32_t value) { set_wide(slot, OP_OVER_LEVEL, value); }
void aud_drv_set_clip_error_level(short slot, uint32_t value) { set_wide(slot, OP_CLIP_LEVEL, value & 0xFFFFFF); }
void aud_drv_set_raster_enable(short slot, int item, uint16_t value) { set(slot, OP_RASTER, item, value); }
uint32_t aud_drv_get_level(short slot, int dsp, int ch, int cache)
{
    // The second processor's bank starts 0x20 higher, after eight channels of 4 bytes, so ch runs
    // from 0 to 7. Its channel 3 is read at 0x400 + 12 + 0x20 = 0x42C, then 0x42E.
    return get_wide(slot, OP_LEVEL, ch, cache, dsp ? 0x20 : 0);
}
uint32_t aud_drv_get_correlation(short slot, int dsp, int pair)
{
    // Four pairs of 4 bytes make a bank, hence 0x10 here: pair 2 of the second processor is at
    // 0x458.
    return get_wide(slot, OP_CORRELATION, pair, 0, dsp ? 0x10 : 0);
}
// Banked like the levels and read without the cache. The value is the raw 24-bit reading in the
// low bits.
uint32_t aud_drv_get_peak_level(short slot, int dsp, int ch) { return get_wide(slot, OP_PEAK, ch, 0, dsp ? 0x20 : 0); }

int16_t aud_drv_dolby_e_get_metadata_status(short slot, T_AESEBU_DOLBY_E_MD_ST *st)
{
    // There is one metadata FIFO, so the channel is 0 and its map row has no stride. The record
    // must stay the same type as the C status one for this call to compile.
    return fifo_status(slot, OP_MD_STATUS, 0, st);
}
void aud_drv_dolby_e_reset_metadata_fifo(short slot) { fifo_reset(slot, OP_MD_STATUS, 0); }
uint16_t aud_drv_dolby_e_get_e_metadata_data(short slot, T_AESEBU_DOLBY_E_MD_DT *dt)
{
    // One word holds the place and the content: 0x0541 is word position 2, half flag 1 and byte
    // 0x41. The position has seven bits here, against five in the C and U FIFOs, which is why
    // fifo_data is not used.
    const uint16_t v = aud_drv_read_register(slot, field(OP_MD_DATA).offset, 0);
    T_AESEBU_DOLBY_E_MD_DT d{(uint16_t)(v >> 9), (uint16_t)(v >> 8 & 1), (uint16_t)(v & 0xFF)};
    if (dt)
        *dt = d;
    return d.data;
}
void aud_drv_dolby_e_set_serrial_control(short slot, uint16_t value)
{
    // The register's data field is eight bits wide, so the upper byte is cleared before this
    // direct write.
    c_core_act_aud_send(slot, field(OP_SERIAL_OUT).offset, value & 0xFF);
}
// Each read is strobed by a write of 0xFF.
uint16_t aud_drv_dolby_e_get_serrial_control(short slot)
{
    aud_drv_dolby_e_set_serrial_control(slot, 0xFF);
    return get(slot, OP_SERIAL_IN);
}

// The longest length, 480000 samples or 0x75300, does not fit 16 bits, so it is split into 0x5300
// and 0x0007. Lengths outside 200 ms to 10 s are limited without notice.
void aud_drv_set_loud_buffer_length(short slot, int ms) { set_wide(slot, OP_LOUD_BUFFER, ms_to_samples(ms)); }
void aud_drv_set_loud_block_size(short slot, int ms) { set_wide(slot, OP_LOUD_BLOCK, ms_to_samples(ms)); }
void aud_drv_set_loud_over_lap(short slot, int value)
{
    set(slot, OP_LOUD_OVERLAP, 0, (uint16_t)(value < 0 ? 0 : value >= 100 ? 99 : value));
}
void aud_drv_set_loud_abs_gating(short slot, int value)
{
    set(slot, OP_LOUD_ABS, 0, (uint16_t)(int16_t)(value < -70 ? -70 : value > 0 ? 0 : value));
}
// Passed on as its signed bit pattern and, unlike the absolute gate, not limited here; the caller
// has to keep the range.
void aud_drv_set_loud_rel_gating(short slot, int16_t value) { set(slot, OP_LOUD_REL, 0, (uint16_t)value); }
void aud_drv_set_loud_lfe_gain(short slot, int16_t value) { set(slot, OP_LOUD_LFE, 0, (uint16_t)value); }
// The offset is written as a 32-bit float, not scaled to an integer, so fractions of a unit reach
// the board intact.
void aud_drv_set_loud_short_term_offset(short slot, float value) { set_float(slot, OP_LOUD_ST_OFFSET, value); }
void aud_drv_set_loud_long_term_offset(short slot, float value) { set_float(slot, OP_LOUD_LT_OFFSET, value); }
// This and the next four functions set separate fields of the one register 0x558, so each setting
// can change without the others being passed again.
void aud_drv_set_loud_short_term_proc_k_w(short slot, uint16_t value) { set(slot, OP_LOUD_ST_PROC, 0, value); }
void aud_drv_set_loud_short_term_proc_rel(short slot, uint16_t value) { set(slot, OP_LOUD_ST_PROC, 1, value); }
void aud_drv_set_loud_short_term_proc_abs(short slot, uint16_t value) { set(slot, OP_LOUD_ST_PROC, 2, value); }
// The hold field is four bits wide, so values run from 0 to 15.
void aud_drv_set_loud_short_term_proc_peakhold(short slot, uint16_t value) { set(slot, OP_LOUD_ST_PROC, 3, value); }
// The channel mask is given as 0 to 255 and placed in the upper byte by the field's shift.
void aud_drv_set_loud_short_term_proc_sub_ch(short slot, uint16_t value) { set(slot, OP_LOUD_ST_PROC, 4, value); }
void aud_drv_set_loud_long_term_meas_start(short slot, uint16_t value) { set(slot, OP_LOUD_LT_START, 0, value); }
// Writes 1 and no closing 0, unlike fifo_reset. The bit lies in the first FIFO's register but
// resets all eight.
void aud_drv_set_loud_long_term_status_all_reset(short slot) { set(slot, OP_LOUD_LT_STATUS, 4, 1); }

namespace {

int lt_status(short slot, int ch, int item, int cache)
{
    // Guards the address table. The 0 returned for a bad channel looks the same as a clear flag or
    // an empty count, so callers cannot tell the two apart.
    if (ch < 0 || ch > 7)
        return 0;
    // The map supplies mask and shift alone; the address comes from loud_lt_status, because the
    // last two registers lie apart from the first six and no single stride fits. A reading of
    // 0x1005 gives set 1, count 5, empty 0 and full 0.
    const AudRegField &f = field(OP_LOUD_LT_STATUS, item);
    return (aud_drv_read_register(slot, loud_lt_status[ch], cache) & f.mask) >> f.shift;
}

}  // namespace

// With cache 0 each of these four functions reads the register anew, so flags and count fetched
// one after another may differ in time.
int aud_drv_get_loud_long_term_status_empty(short slot, int ch, int cache) { return lt_status(slot, ch, 0, cache); }
int aud_drv_get_loud_long_term_status_full(short slot, int ch, int cache) { return lt_status(slot, ch, 1, cache); }
int aud_drv_get_loud_long_term_status_set(short slot, int ch, int cache) { return lt_status(slot, ch, 2, cache); }
// The count has eleven bits, so 2047 is the most it can show.
int aud_drv_get_loud_long_term_status_count(short slot, int ch, int cache) { return lt_status(slot, ch, 3, cache); }
// Four registers, the least significant word first.
double aud_drv_get_loud_long_term_elem(short slot, int ch, int cache)
{
    if (ch < 0 || ch > 7)
        return 0;
    // The words must be widened before shifting, since a shift of 32 or 48 is undefined on a
    // 32-bit integer.
    uint64_t v = 0;
    for (uint32_t k = 0; k < 4; k++)
        v |= (uint64_t)aud_drv_read_register(slot, loud_lt_elem[ch] + 2 * k, cache) << (16 * k);
    // The 64 bits are a signed number: four words of 0xFFFF give -1, not a huge positive value. A
    // double holds it exactly up to 2^53; beyond that it is rounded.
    return (double)(int64_t)v;
}
// FIFOs whose elements lie side by side share one block read: their words
// come in address order, each element's low word first, as single reads
// would take them.
int aud_drv_get_loud_long_term_elems(short slot, unsigned fifos, double (&elem)[8])
{
    // Bit ch of fifos selects a channel. 0xFF takes two block reads, 48 bytes from 0x568 and 16
    // from 0x5A0; 0x2D, channels 0, 2, 3 and 5, takes three, as the unselected channels split the
    // run.
    for (int ch = 0; ch < 8;) {
        if (!(fifos >> ch & 1)) {
            // Channels left out still get a defined value, so after a successful call the caller
            // may use all eight entries.
            elem[ch++] = 0;
            continue;
        }
        int end = ch + 1;
        // The address test ends a run at the gap after channel 5, so that a block does not take in
        // the status registers that lie there.
        while (end < 8 && fifos >> end & 1 && loud_lt_elem[end] == loud_lt_elem[end - 1] + 8)
            end++;
        // On failure the entries before ch are already filled while this one and the later ones
        // are untouched, so the array should be used only when 0 is returned.
        if (setCache(slot, loud_lt_elem[ch], 8u * (unsigned)(end - ch)) < 0)
            return -1;
        for (; ch < end; ch++)
            elem[ch] = aud_drv_get_loud_long_term_elem(slot, ch, 1);
    }
    return 0;
}
// The high register first.
uint32_t aud_drv_get_loudness_peakhold(short slot, int ch, int cache)
{
    // Kept as a statement of its own so the order holds; get_wide would read the low register
    // first and cannot stand in here.
    const uint32_t high = get(slot, OP_LOUD_PEAKHOLD, 1, ch, cache);
    return high << 16 | get(slot, OP_LOUD_PEAKHOLD, 0, ch, cache);
}
// Sets the enable bits of the eight channels and leaves the clear bits in the upper half of the
// register out of the field.
void aud_drv_enable_loudness_peakhold(short slot) { set(slot, OP_LOUD_PEAKHOLD_CTRL, 0, 0xFF); }
void aud_drv_disable_loudness_peakhold(short slot) { set(slot, OP_LOUD_PEAKHOLD_CTRL, 0, 0x00); }
// Bits 8-15 pulsed: 0x00, 0xFF, 0x00.
void aud_drv_clear_loudness_peakhold(short slot)
{
    // The leading 0 makes 0xFF a fresh change even if the bits were left set, and the last 0
    // releases the clear so that peaks can build up again. The enable bits are a separate field
    // and are not part of these writes.
    for (uint16_t v : {0x00, 0xFF, 0x00})
        set(slot, OP_LOUD_PEAKHOLD_CTRL, 1, v);
}
