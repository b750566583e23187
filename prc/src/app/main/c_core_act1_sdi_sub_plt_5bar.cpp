// The 5-bar gamut block of each window: its mode words and GBR and
// composite limits from the settings of the slot the window shows, and the
// block read of its 20-byte result into the register image, from where the
// display program draws the bar graph. Every access goes to the window's own
// block whatever the layout; a window without an input has no block to set.

#include <cstdio>

#include "c_core.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

namespace {

const unsigned long BAR5_MODE1 = 0x0, BAR5_MODE2 = 0x2, BAR5_GBR_UP = 0x6, BAR5_GBR_LO = 0x8, BAR5_CMP_UP = 0xA,
                    BAR5_CMP_LO = 0xC, BAR5_RESULT = 0x100, BAR5_RESULT_BYTES = 20;
const unsigned long MEM_CFG2 = 0x204;

int fail(const char *function)
{
    printf("ERROR!!:c_core_act_plt_mem:%s()\n", function);
    return -1;
}

// The settings of the slot the window shows, or null without one.
const T_SDI_CONFIG *slot_config(short window)
{
    const short slot = c_core_act_aud_return_module(window);
    return slot < 0 ? nullptr : &last_mem->lstConfigInput[slot].pstSdiConfig;
}

int block_write(short window, unsigned long offset, uint16_t value, const char *function)
{
    unsigned long base;
    uint32_t v = value;
    if (disp_addr_base_5bar(window, &base) < 0 || io_write(IO_AREA_IMAGE_WR, (uint32_t)(base + offset), 2, &v, 0) < 0)
        return fail(function);
    return 0;
}

// A limit in 1/1000 of full scale as the block's 876 steps, halves toward zero, in 12 bits.
uint16_t limit_word(int16_t v)
{
    const int m = 876 * v;
    int q = m / 1000;
    if ((m < 0 ? -m : m) % 1000 > 500)
        q += m < 0 ? -1 : 1;
    return (uint16_t)(q & 0xFFF);
}

int limit(short window, int16_t T_SDI_CONFIG::*field, unsigned long offset, const char *function)
{
    const T_SDI_CONFIG *c = slot_config(window);
    return c ? block_write(window, offset, limit_word(c->*field), function) : 0;
}

}  // namespace

int c_core_act_sdi_com_mode1(short window)
{
    const T_SDI_CONFIG *c = slot_config(window);
    if (!c)
        return 0;
    const int16_t fmt = last_mem->lstPresetData[window].pstVector.clrCmpFmt;
    unsigned short pal = fmt == 2;
    if (fmt == 0)
        make_ntsc_pal(window, &pal);
    unsigned long bank;
    uint32_t cfg2;
    if (disp_addr_base(window, &bank) < 0 || io_read(IO_AREA_IMAGE_RD, (uint32_t)(bank + MEM_CFG2), 2, &cfg2, 0) < 0)
        return fail("c_core_act_sdi_com_mode1");
    uint16_t v = (uint16_t)(cfg2 & 0x1001);
    if (!pal && c->errCompGamutSetup != 0)
        v |= 0x0002;
    return block_write(window, BAR5_MODE1, v, "c_core_act_sdi_com_mode1");
}

int c_core_act_sdi_com_mode2(short window)
{
    const T_SDI_CONFIG *c = slot_config(window);
    if (!c)
        return 0;
    const uint16_t v = (uint16_t)((c->errGamutLpf == 0 ? 0x1 : 0) | (c->errGamutLpf == 2 ? 0x2 : 0));
    return block_write(window, BAR5_MODE2, v, "c_core_act_sdi_com_mode2");
}

int c_core_act_sdi_com_gbr_gamut_max(short window)
{
    return limit(window, &T_SDI_CONFIG::errGamutUp, BAR5_GBR_UP, "c_core_act_sdi_com_gbr_gamut_max");
}
int c_core_act_sdi_com_gbr_gamut_min(short window)
{
    return limit(window, &T_SDI_CONFIG::errGamutLo, BAR5_GBR_LO, "c_core_act_sdi_com_gbr_gamut_min");
}
int c_core_act_sdi_com_cmp_gamut_max(short window)
{
    return limit(window, &T_SDI_CONFIG::errCompGamutUp, BAR5_CMP_UP, "c_core_act_sdi_com_cmp_gamut_max");
}
int c_core_act_sdi_com_cmp_gamut_min(short window)
{
    return limit(window, &T_SDI_CONFIG::errCompGamutLo, BAR5_CMP_LO, "c_core_act_sdi_com_cmp_gamut_min");
}

int c_core_act_sdi_com_read_5bar(short window)
{
    unsigned long base;
    if (disp_addr_base_5bar(window, &base) < 0 ||
        usbio_blk_read(IO_AREA_IMAGE_RD, (uint32_t)(base + BAR5_RESULT), BAR5_RESULT_BYTES) < 0)
        return fail("c_core_act_sdi_com_read_5bar");
    if (usbio_check_fin() != USBIO_FIN_OK) {
        printf("ERROR!!5BAR RD INCOMPLETED.\n");
        return -1;
    }
    return 0;
}
