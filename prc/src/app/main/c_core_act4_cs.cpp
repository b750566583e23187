#include "c_core_act4_cs.h"

#include "c_core.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

int16_t csInitMode;

namespace {

const unsigned long UNIT_WINDOW = 0x80000, UNIT_STEP = 0x40000;

short cs_slot(short window) { return csInitMode == 1 ? window : c_core_act_aud_return_module(window); }

// Only the HD-capable composite unit has the HD sync registers.
void hd_sync_write(short window, unsigned long reg, short value)
{
    const short slot = cs_slot(window);
    if (slot < 0 || slot > 3 || BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == BOARD_CS)
        return;
    c_core_act_cs_send(window, reg, value);
}

}  // namespace

void c_core_act_cs_send(short window, unsigned long reg, short value)
{
    const short slot = cs_slot(window);
    if (slot < 0 || slot > 3 || c_core_act_aud_get_id(slot) != BOARD_CS)
        return;
    uint32_t v = (uint16_t)value;
    io_write(IO_AREA_IMAGE_WR, (uint32_t)(reg + UNIT_WINDOW + (unsigned long)slot * UNIT_STEP), 2, &v, 0);
}

void c_core_act_cs_hd_clk_div(short window, short value) { hd_sync_write(window, 0xD4, value); }
void c_core_act_cs_hd_hsync_div(short window, short value) { hd_sync_write(window, 0xD6, value); }
void c_core_act_cs_lpf_sel(short window, short value) { hd_sync_write(window, 0xD8, value); }
void c_core_act_cs_hd_pll_cont(short window, short value) { hd_sync_write(window, 0xDA, value); }

// Placeholder until this area is built (docs/pending.md).
void c_core_act_cs_adv7180_cnt_nrst(int, int) {}
void c_core_act_cs_srst(int, int) {}
void c_core_act_cs_ext_lock_op(void) {}
void c_core_act_cs_ext_unlock_op(void) {}
void act_cs_init(void) {}
void act_cs_init_sub1(short) {}
void act_cs_init_sub2(short) {}
