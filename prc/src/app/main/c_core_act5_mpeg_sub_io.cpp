/*
 * Turns a slot and a register offset into a bus address and moves 16-bit words there. Whole-word
 * writes and plain reads go straight through. A field write merges into the register image, so the
 * image must already hold the register's current word, or stale neighbouring bits go out with the
 * new field.
 */
#include "c_core_act5_mpeg_sub_io.h"

#include <cstdio>

#include "c_core_usbio.h"

namespace {

uint32_t bus_address(short slot, uint32_t offset)
{
    static const uint32_t base[] = {0x80000, 0xC0000, 0x100000};
    // Slot 1 with offset 0x0A28 gives 0xC0A28.
    return offset + (slot >= 0 && slot < 3 ? base[slot] : 0x140000u);
}

}  // namespace

int c_core_act_mpeg_send(short slot, uint32_t offset, uint16_t data)
{
    uint32_t v = data;
    return io_write(IO_AREA_IMAGE_WR, bus_address(slot, offset), 2, &v, 0);
}

uint16_t c_core_act_mpeg_received(short slot, uint32_t offset, int cache)
{
    uint32_t v = 0;
    if (io_read(IO_AREA_IMAGE_RD, bus_address(slot, offset), 2, &v, cache) < 0)
        return 0;
    return (uint16_t)v;
}

void mpeg_drv_write_register(short slot, uint32_t offset, uint16_t data, uint32_t field)
{
    const uint16_t mask = (uint16_t)(field >> 16);
    // With mpeg_field(0x0030, 4) and data 2, mask is 0x0030 and value 0x0020.
    const uint16_t value = (uint16_t)(data << (field & 0xFFFF));
    // A field keeps the word's other bits as the image holds them.
    if (mask == 0xFFFF)
        (void)c_core_act_mpeg_send(slot, offset, value);  // a failed send is printed there
    else if (io_modify16(IO_AREA_IMAGE_RD, bus_address(slot, offset), mask, value, 1) < 0)
        printf("ERROR!:mpeg register %x not written\n", offset);
}

uint16_t mpeg_drv_read_register(short slot, uint32_t offset) { return c_core_act_mpeg_received(slot, offset, 0); }
uint16_t mpeg_drv_read_cache(short slot, uint32_t offset) { return c_core_act_mpeg_received(slot, offset, 1); }
