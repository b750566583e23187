// Unit start of an SDI input unit.

#include "c_core_act1_sdi_sub1.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

namespace {

const uint32_t REG_CONTROL = 0x002;

void print_control(short slot)
{
    // The read only serves the log: a failure is printed and the start goes on.
    uint32_t v = 0;
    if (io_read(IO_AREA_IMAGE_RD, (uint32_t)GetSlotInputNo(slot) + REG_CONTROL, 2, &v, 0) < 0)
        printf("c_core_act_sdi_init_sdi():get failed\n");
    else
        printf("c_core_act_sdi_init_sdi():get:dt=%04x\n", v);
}

}  // namespace

int c_core_act_sdi_init_sdi(short slot)
{
    // A slot without the unit counts as success and must stop here, since GetSlotInputNo would
    // turn -1 into slot 3's address.
    if (c_core_act_aud_get_id(slot) != BOARD_SDI)
        return 0;
    print_control(slot);
    // The two values differ in bit 5 alone.
    uint32_t v = manage.so_select == 4 ? 0x32 : 0x12;
    if (io_write(IO_AREA_IMAGE_WR, (uint32_t)GetSlotInputNo(slot) + REG_CONTROL, 2, &v, 0) < 0) {
        printf("ERROR!!:c_core_act_sdi_sub1:c_core_act_sdi_init_sdi( %d ) [0-3] \n", slot);
        return -1;
    }
    printf("c_core_act_sdi_init_sdi():put:dt=%04x\n", v);
    print_control(slot);
    return 0;
}
