#include "c_core_act5_mpeg.h"

#include "c_core_usbio.h"

// Placeholder until this area is built (docs/pending.md).
void c_core_act_mpeg_control_main(int) {}
short c_core_act_mpeg_get_fmt(short) { return (short)0xFFFE; }
void act_mpeg_init(LAST_MEMORY_ST *) {}
void c_core_act_mpeg_recovoery_param(void) {}

int setCache(int slot, unsigned addr, unsigned size)
{
    if (slot < 0 || slot > 3 || usbio_blk_read(USBIO_BLK_READ_IMAGE, slot_window(slot) + addr, size) < 0)
        return -1;
    return usbio_check_fin() == USBIO_FIN_OK ? 0 : -1;
}
