/*
 * Turns a slot and register offset into an image-area address, so slot 2 with offset 0x10 becomes
 * 0x100010, and hands 16-bit reads, writes and field changes to the io layer.
 */
#include "c_core_act2_aud_sub_io.h"

#include "c_core_usbio.h"

namespace {

uint32_t window_address(short slot, uint32_t offset) { return 0x80000u + 0x40000u * (uint32_t)slot + offset; }

}  // namespace

short c_core_act_aud_send(short slot, uint32_t offset, uint16_t value)
{
    uint32_t v = value;
    return (short)io_write(IO_AREA_IMAGE_WR, window_address(slot, offset), 2, &v, 0);
}

uint16_t c_core_act_aud_received(short slot, uint32_t offset, int cache)
{
    uint32_t v = 0;
    // A failed read returns 0, which a caller cannot tell from a register that holds 0.
    if (io_read(IO_AREA_IMAGE_RD, window_address(slot, offset), 2, &v, cache) < 0)
        return 0;
    return (uint16_t)v;
}

uint16_t aud_drv_read_register(short slot, uint32_t offset, int cache) { return c_core_act_aud_received(slot, offset, cache); }

int aud_drv_write_register(short slot, uint32_t offset, uint16_t value, uint32_t descriptor)
{
    // With descriptor 0x0F000008 the mask is 0x0F00 and the shift 8, so value 3 goes out as
    // 0x0300.
    const uint16_t mask = (uint16_t)(descriptor >> 16);
    const unsigned shift = descriptor & 0x1F;
    return io_modify16(IO_AREA_IMAGE_RD, window_address(slot, offset), mask, (uint16_t)(value << shift), 0);
}
