// The display board's display-memory banks: bank bases, the register read
// and the layout-distributed register write, the bank reset; and the one
// reader of a slot's format word, lock word and settings for the display
// setup.

#include "c_core_act1_sdi_sub_plt_mem.h"

#include <cstdio>
#include <initializer_list>

#include "c_core.h"
#include "c_core_usbio.h"

namespace {

const unsigned long MEM_BANK[4] = {0x74000, 0x7C000, 0x64000, 0x6C000};
const unsigned long BAR5_BLOCK[4] = {0x40200, 0x40400, 0x40600, 0x40800};

const unsigned long MEM_RESET = 0x010;
const unsigned long MEM_STEP_TABLE = 0x240;  // written only for a window in waveform mode

bool waveform(short window) { return last_mem->lstPresetData[window].pstDisplay.mode == 0; }

int base_of(const unsigned long (&table)[4], short window, unsigned long *addr)
{
    if (window < 0 || window > 3)
        return -1;
    *addr = table[window];
    return 0;
}

int mem_error(const char *function)
{
    printf("ERROR!!:c_core_act_plt_mem:%s()\n", function);
    return -1;
}

}  // namespace

DispLayout disp_layout(void)
{
    const T_PANEL &p = last_mem->lstPanel;
    if (p.displayMultiSel == 1)
        return DISP_SINGLE;
    return p.displayMultiMode == 0 ? DISP_TWO : DISP_FOUR;
}

int disp_addr_base(short window, unsigned long *addr) { return base_of(MEM_BANK, window, addr); }

int disp_addr_base_5bar(short window, unsigned long *addr) { return base_of(BAR5_BLOCK, window, addr); }

int c_core_act_sdi_mem_in(short window, unsigned long offset, unsigned long *data)
{
    if (disp_layout() == DISP_SINGLE)
        window = last_mem->lstPanel.displayNo;
    unsigned long base;
    uint32_t v;
    if (disp_addr_base(window, &base) < 0 || io_read(IO_AREA_IMAGE_RD, (uint32_t)(base + offset), 2, &v, 0) < 0)
        return mem_error("c_core_act_sdi_mem_in");
    *data = v;
    return 0;
}

int c_core_act_sdi_mem_out(short window, unsigned long offset, unsigned long *data)
{
    const short shown = last_mem->lstPanel.displayNo;
    short banks[4];
    int n = 0;
    switch (disp_layout()) {
    case DISP_SINGLE:
        if (window != shown)
            return 0;
        if (offset != MEM_STEP_TABLE || (shown >= 0 && shown <= 3 && waveform(shown)))
            for (short b : {0, 1, 2, 3})
                banks[n++] = b;
        break;
    case DISP_TWO:
        if ((window < 2) != (shown < 2) || window < 0 || window > 3)
            return 0;
        for (short b : {(short)(window & 1), (short)((window & 1) + 2)})
            if (offset != MEM_STEP_TABLE || waveform(b))
                banks[n++] = b;
        break;
    case DISP_FOUR:
        if (window >= 0 && window <= 3 && offset == MEM_STEP_TABLE && !waveform(window))
            return 0;
        banks[n++] = window;
        break;
    }
    for (int i = 0; i < n; i++) {
        unsigned long base;
        uint32_t v = (uint32_t)*data & 0xFFFF;
        if (disp_addr_base(banks[i], &base) < 0 || io_write(IO_AREA_IMAGE_WR, (uint32_t)(base + offset), 2, &v, 0) < 0)
            return mem_error("c_core_act_sdi_mem_out");
    }
    return 0;
}

int c_core_act_sdi_mem_rst(short window)
{
    unsigned long base;
    uint32_t one = 1;
    if (disp_addr_base(window, &base) < 0 || io_write(IO_AREA_IMAGE_WR, (uint32_t)(base + MEM_RESET), 2, &one, 0) < 0)
        return mem_error("c_core_act_sdi_mem_rst");
    return 0;
}

DispSlotInput disp_slot_input(short slot, short link)
{
    static const CONFIG_INPUT_ST defaults{};
    if (slot < 0 || slot > 3)
        return {0xFFFF, 1, defaults};
    const CONFIG_INPUT_ST &cfg = last_mem->lstConfigInput[slot];
    if (link < 0 || link > 1)
        return {0xFFFF, 1, cfg};
    return {manage.ft_slot_ch[slot][link], manage.lk_slot_ch[slot][link], cfg};
}
