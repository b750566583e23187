// The display board's display-memory banks: bank bases, the register read
// and the layout-distributed register write, the bank reset; the one
// reader of a slot's format word, lock word and settings for the display
// setup; and the chains that program the banks, the common registers and
// the 5-bar blocks whenever a setting that shapes the traces changes, and
// once at start-up.

#include "c_core_act1_sdi_sub_plt_mem.h"

#include <cstdio>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_act1_sdi_sub_plt_gain.h"
#include "c_core_act1_sdi_sub_plt_tbl.h"
#include "c_core_act2_aud.h"
#include "c_core_act4_cs_sub_plt_mem.h"
#include "c_core_act5_mpeg_sub_plt_mem.h"
#include "c_core_usbio.h"

namespace {

// Indexed by window number and not in ascending order: windows 0 and 1 use the higher bases, and
// windows 2 and 3 the same bases less 0x10000. Sorting the table would send settings to another
// window's bank.
const unsigned long MEM_BANK[4] = {0x74000, 0x7C000, 0x64000, 0x6C000};
const unsigned long BAR5_BLOCK[4] = {0x40200, 0x40400, 0x40600, 0x40800};

const unsigned long MEM_RESET = 0x010;
const unsigned long MEM_STEP_TABLE = 0x240;  // written only for a window in waveform mode

// Indexes the presets without a range check, so each caller must first make sure that the window
// is 0..3.
bool waveform(short window) { return last_mem->lstPresetData[window].pstDisplay.mode == 0; }

int base_of(const unsigned long (&table)[4], short window, unsigned long *addr)
{
    // A window outside 0..3 leaves `*addr` as it was, so callers must test the result before they
    // use the base.
    if (window < 0 || window > 3)
        return -1;
    *addr = table[window];
    return 0;
}

// Gives back -1 so that a caller can print and fail in a single return statement; the overload
// below does the same and puts the input kind into the line.
int mem_error(const char *function)
{
    printf("ERROR!!:c_core_act_plt_mem:%s()\n", function);
    return -1;
}

int mem_error(DispTwin twin, const char *item)
{
    printf("ERROR!!:c_core_act_plt_mem:c_core_act_%s_%s()\n", disp_twin_name(twin), item);
    return -1;
}

}  // namespace

DispLayout disp_layout(void)
{
    const T_PANEL &p = last_mem->lstPanel;
    // displayMultiSel is tested first, so displayMultiMode has no effect while it is 1. Otherwise
    // mode 0 gives two windows and any other mode gives four.
    if (p.displayMultiSel == 1)
        return DISP_SINGLE;
    return p.displayMultiMode == 0 ? DISP_TWO : DISP_FOUR;
}

int disp_addr_base(short window, unsigned long *addr) { return base_of(MEM_BANK, window, addr); }

int disp_addr_base_5bar(short window, unsigned long *addr) { return base_of(BAR5_BLOCK, window, addr); }

const char *disp_twin_name(DispTwin twin)
{
    // Indexed by the DispTwin value, so the names must stay in the order of that enum.
    static const char *const NAME[] = {"sdi", "cs", "mpeg"};
    return NAME[twin];
}

int disp_mem_in(DispTwin twin, short window, unsigned long offset, unsigned long *data)
{
    // disp_mem_out gives the four banks the shown window's data in this layout, so the read is
    // turned to that window whatever number was passed.
    if (disp_layout() == DISP_SINGLE)
        window = last_mem->lstPanel.displayNo;
    unsigned long base;
    uint32_t v;
    // The base is looked up before the bus is read, and `*data` is stored after both succeed; on
    // failure the caller's value stays as it was.
    if (disp_addr_base(window, &base) < 0 || io_read(IO_AREA_IMAGE_RD, (uint32_t)(base + offset), 2, &v, 0) < 0)
        return mem_error(twin, "mem_in");
    *data = v;
    return 0;
}

int c_core_act_sdi_mem_in(short window, unsigned long offset, unsigned long *data)
{
    return disp_mem_in(TWIN_SDI, window, offset, data);
}

// First collects the target banks for the layout, then writes them in one loop. An empty list
// counts as success, so setters can run for windows that are not on screen.
int disp_mem_out(DispTwin twin, short window, unsigned long offset, unsigned long *data)
{
    const short shown = last_mem->lstPanel.displayNo;
    short banks[4];
    int n = 0;
    switch (disp_layout()) {
    case DISP_SINGLE:
        if (window != shown)
            return 0;
        // The step table goes out only if the shown window is in waveform mode; the range test
        // comes first because waveform() indexes the presets. All other offsets go to all four
        // banks.
        if (offset != MEM_STEP_TABLE || (shown >= 0 && shown <= 3 && waveform(shown)))
            for (short b : {0, 1, 2, 3})
                banks[n++] = b;
        break;
    case DISP_TWO:
        // The windows show as pairs 0/1 or 2/3. With displayNo 1, window 2 fails the comparison
        // and nothing is written; with displayNo 3 it passes and the loop below takes banks 0 and
        // 2.
        if ((window < 2) != (shown < 2) || window < 0 || window > 3)
            return 0;
        for (short b : {(short)(window & 1), (short)((window & 1) + 2)})
            if (offset != MEM_STEP_TABLE || waveform(b))
                banks[n++] = b;
        break;
    case DISP_FOUR:
        if (window >= 0 && window <= 3 && offset == MEM_STEP_TABLE && !waveform(window))
            return 0;
        // A window outside 0..3 gets this far and then fails at the base lookup with -1, whereas
        // the two-window layout returns 0 for it.
        banks[n++] = window;
        break;
    }
    for (int i = 0; i < n; i++) {
        unsigned long base;
        // Just the low 16 bits are sent, from a fresh copy for each bank, so the caller's word is
        // never changed.
        uint32_t v = (uint32_t)*data & 0xFFFF;
        if (disp_addr_base(banks[i], &base) < 0 || io_write(IO_AREA_IMAGE_WR, (uint32_t)(base + offset), 2, &v, 0) < 0)
            return mem_error(twin, "mem_out");
    }
    return 0;
}

int c_core_act_sdi_mem_out(short window, unsigned long offset, unsigned long *data)
{
    return disp_mem_out(TWIN_SDI, window, offset, data);
}

// Addresses the window's own bank directly, without the layout's distribution, so a window that is
// not on screen can be reset too.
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
    // Static because DispSlotInput holds a reference to the settings; a local object would be gone
    // once the function returned.
    static const CONFIG_INPUT_ST defaults{};
    if (slot < 0 || slot > 3)
        return {0xFFFF, 1, defaults};
    const CONFIG_INPUT_ST &cfg = last_mem->lstConfigInput[slot];
    // A bad link still gets the slot's own settings, along with the no-format and unlocked words;
    // the defaults are for a bad slot.
    if (link < 0 || link > 1)
        return {0xFFFF, 1, cfg};
    // The settings are a reference into last_mem, not a copy, so later changes to them show
    // through the returned struct.
    return {manage.ft_slot_ch[slot][link], manage.lk_slot_ch[slot][link], cfg};
}

// ---- change chains ---------------------------------------------------------------------

int disp_run_chain(const DispChainStep *steps, size_t count, short window)
{
    // Any negative result ends the chain. Steps already run are not undone, so the registers can
    // be left partly updated.
    for (size_t i = 0; i < count; i++)
        if (steps[i].run(window) < 0) {
            if (steps[i].failure)
                printf("%s", steps[i].failure);
            return -1;
        }
    return 0;
}

namespace {

using ChainStep = DispChainStep;

// Takes the length from the array type, so a step can be added to a table without keeping a
// separate count.
template <size_t N>
int run_chain(const ChainStep (&steps)[N], short window)
{
    return disp_run_chain(steps, N, window);
}

const ChainStep CS_CHAIN[] = {
    {c_core_act_cs_set_mem_201, "ERROR!!:c_core_act_cs_set_mem_201()\n"},
    {c_core_act_cs_chg_dep_os, "ERROR!!:c_core_act_plt_mem:c_core_act_cs_display_change()\n"},
};
const ChainStep MPEG_CHAIN[] = {
    {c_core_act_mpeg_set_mem_201, "ERROR!!:c_core_act_mpeg_set_mem_201()\n"},
    {c_core_act_mpeg_chg_dep_os, "ERROR!!:c_core_act_plt_mem:c_core_act_mpeg_display_change()\n"},
};
// The configuration and the 5-bar block come before the display-type steps. Chains nest, so one
// fault prints several lines: if c_core_act_sdi_mem_ft fails, its own line comes first, then the
// c_core_act_sdi_set_mem_201 line from here. The CS and MPEG chains have no 5-bar step.
const ChainStep SDI_CHAIN[] = {
    {c_core_act_sdi_set_mem_201, "ERROR!!:c_core_act_sdi_set_mem_201()\n"},
    {c_core_act_sdi_set_mem_101, "ERROR!!:c_core_act_sdi_set_mem_101()\n"},
    {c_core_act_sdi_chg_dep_os, "ERROR!!:c_core_act_plt_mem:c_core_act_sdi_display_change()\n"},
};

const ChainStep CONFIGURATION[] = {
    {c_core_act_sdi_mem_ft, "ERROR!!:c_core_act_sdi_mem_ft()\n"},
    {c_core_act_sdi_mem_cfg1_disp_field, "ERROR!!:c_core_act_sdi_mem_cfg1_disp_field()\n"},
    {c_core_act_sdi_mem_cfg1_disp_blk_avt, "ERROR!!:c_core_act_sdi_mem_cfg1_disp_blk_avt()\n"},
    {c_core_act_sdi_mem_cfg1_disp_mode, "ERROR!!:c_core_act_sdi_mem_cfg1_disp_mode()\n"},
    {c_core_act_sdi_mem_cfg1_multi, "ERROR!!:c_core_act_sdi_mem_cfg1_multi()\n"},
    {c_core_act_sdi_mem_cfg1_disp_ab_ovlay, "ERROR!!:c_core_act_sdi_mem_cfg1_disp_ab_ovlay()\n"},
    {c_core_act_sdi_mem_cfg1_os, "ERROR!!:c_core_act_sdi_mem_cfg1_os()\n"},
    {c_core_act_sdi_mem_cfg2_alloc_x, "ERROR!!:c_core_act_sdi_mem_cfg2_alloc_x()\n"},
    {c_core_act_sdi_mem_cfg2_alloc_y, "ERROR!!:c_core_act_sdi_mem_cfg2_alloc_y()\n"},
    {c_core_act_sdi_mem_cfg2_line_sel, "ERROR!!:c_core_act_sdi_mem_cfg2_line_sel()\n"},
    {c_core_act_sdi_mem_cfg2_vbk_hvk, "ERROR!!:c_core_act_sdi_mem_cfg2_vbk_hvk()\n"},
    {c_core_act_sdi_mem_cfg2_pre_interpo, "ERROR!!:c_core_act_sdi_mem_cfg2_pre_interpo()\n"},
    {c_core_act_sdi_mem_cfg2_interpo, "ERROR!!:c_core_act_sdi_mem_cfg2_interpo()\n"},
    {c_core_act_sdi_mem_cfg2_filter, "ERROR!!:c_core_act_sdi_mem_cfg2_filter()\n"},
    {c_core_act_sdi_mem_cfg2_cmpst_setup, "ERROR!!:c_core_act_sdi_mem_cfg2_cmpst_setup()\n"},
    {c_core_act_sdi_mem_cfg2_cmpst_fmt, "ERROR!!:c_core_act_sdi_mem_cfg2_cmpst_fmt()\n"},
    {c_core_act_sdi_mem_line_sel, "ERROR!!:c_core_act_sdi_mem_line_sel()\n"},
};

const ChainStep FIVE_BAR[] = {
    {c_core_act_sdi_com_mode1, "ERROR!!:c_core_act_sdi_com_mode1()\n"},
    {c_core_act_sdi_com_mode2, "ERROR!!:c_core_act_sdi_com_mode2()\n"},
    {c_core_act_sdi_com_gbr_gamut_max, "ERROR!!:c_core_act_sdi_com_gbr_gamut_max()\n"},
    {c_core_act_sdi_com_gbr_gamut_min, "ERROR!!:c_core_act_sdi_com_gbr_gamut_min()\n"},
    {c_core_act_sdi_com_cmp_gamut_max, "ERROR!!:c_core_act_sdi_com_cmp_gamut_max()\n"},
    {c_core_act_sdi_com_cmp_gamut_min, "ERROR!!:c_core_act_sdi_com_cmp_gamut_min()\n"},
};

// Every display type, then the tables a waveform alone draws with.
const ChainStep DISPLAY_TYPE[] = {
    {c_core_act_sdi_mem_offset, "ERROR!!:[1]\n"},
    {c_core_act_sdi_mem_cfg3_mtx, "ERROR!!:[2]\n"},
    {c_core_act_sdi_mem_gain, "ERROR!!:[3]\n"},
};
// The failure numbers carry on from those of DISPLAY_TYPE, so the printed digit alone tells which
// of the five steps failed.
const ChainStep WAVEFORM_TABLES[] = {
    {c_core_act_sdi_mem_step_tbl, "ERROR!!:[4]\n"},
    {c_core_act_sdi_mem_sweep_tbl, "ERROR!!:[5]\n"},
};

// Goes from window to input slot and then to the id of the board in that slot, so the result
// follows the window's input assignment.
short board_of(short window) { return c_core_act_aud_get_id(c_core_act_aud_return_module(window)); }

int display_change_of(short window)
{
    switch (board_of(window)) {
    case BOARD_CS:
        return run_chain(CS_CHAIN, window);
    case BOARD_MPEG:
        return run_chain(MPEG_CHAIN, window);
    // Any id other than CS or MPEG is programmed through the SDI setters.
    default:
        return run_chain(SDI_CHAIN, window);
    }
}

int fail_line(const char *line)
{
    printf("%s", line);
    return -1;
}

}  // namespace

int act_sdi_mem_format_change(short window)
{
    // Held off during a sweep action: its end programs the memory once.
    if (manage.act_sweep_enable == 0)
        return 0;
    // The common registers are set before any window, and a failure there leaves the windows'
    // banks alone. The early return above gives 0, so a caller can't tell a held-off change from a
    // finished one.
    if (c_core_act_sdi_set_com() < 0)
        return fail_line("ERROR!!:c_core_act_sdi_set_com()\n");
    if (c_core_act_sdi_display_change(window) < 0)
        return fail_line("ERROR!!:c_core_act_sdi_display_change()\n");
    return 0;
}

int c_core_act_sdi_display_change(short window)
{
    // Here just the window passed in is run, and disp_mem_out drops its writes unless it is the
    // shown one.
    if (disp_layout() == DISP_SINGLE)
        return display_change_of(window);
    // The window argument plays no part here: all four are run and disp_mem_out discards what the
    // layout does not show. The first failing window stops the rest.
    for (short w = 0; w < 4; w++)
        if (display_change_of(w) < 0)
            return -1;
    return 0;
}

int c_core_act_sdi_set_mem_201(short window) { return run_chain(CONFIGURATION, window); }

int c_core_act_sdi_set_mem_101(short window)
{
    if (window < 0 || window > 3)
        return -1;
    const short board = board_of(window);
    // The SDI chain does not run for these boards, but c_core_act_sdi_set_mem_5bar comes here
    // directly; their windows count as done, with nothing written.
    if (board == BOARD_CS || board == BOARD_MPEG)
        return 0;
    if (run_chain(FIVE_BAR, window) < 0)
        return -1;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    // Needs both display mode 1 and the 5-bar vector setting, and follows the block's registers.
    // Its outcome does not affect the result.
    if (p.pstDisplay.mode == 1 && p.pstVector.modeVec5bar == 1)
        c_core_act_sdi_com_dump_cnt(window, 0);
    return 0;
}

int c_core_act_sdi_set_mem_5bar(short window)
{
    // The result is dropped, so callers get 0 whatever happened in the chain.
    c_core_act_sdi_set_mem_101(window);
    return 0;
}

int disp_chg_dep_os(const DispChainStep (&every)[3], const DispChainStep (&tables)[2], short window)
{
    if (run_chain(every, window) < 0)
        return -1;
    // The range test must come before waveform(), which indexes the presets. Windows in other
    // modes succeed here without touching the step and sweep tables.
    if (window < 0 || window > 3 || !waveform(window))
        return 0;
    return run_chain(tables, window);
}

int c_core_act_sdi_chg_dep_os(short window) { return disp_chg_dep_os(DISPLAY_TYPE, WAVEFORM_TABLES, window); }

// Programs the common registers and the windows first, then the filter, and resets the common
// part, the slots and the banks last. The first failure ends start-up with -1 and skips the
// remaining steps.
int c_core_act_sdi_init_mem(void)
{
    if (c_core_act_sdi_set_com() < 0)
        return fail_line("ERROR!!:c_core_act_sdi_set_common()\n");
    if (c_core_act_sdi_display_change(last_mem->lstPanel.displayNo) < 0)
        return fail_line("ERROR!!:c_core_act_sdi_display_change()\n");
    if (c_core_act_sdi_mem_filter() < 0)
        return fail_line("ERROR!!:c_core_act_sdi_mem_filter()\n");
    if (c_core_act_sdi_com_cfg1_rst() < 0)
        return fail_line("ERROR!!:c_core_act_sdi_com_cfg1_rst()\n");
    for (int slot = 0; slot < 4; slot++)
        if (c_core_act_sdi_com_cfg1_rst_active(slot) < 0) {
            printf("ERROR!!:c_core_act_sdi_com_cfg1_rst_active( %d )\n", slot);
            return -1;
        }
    // Covers all four banks whatever the layout, since the reset addresses one bank at a time.
    for (short w = 0; w < 4; w++)
        if (c_core_act_sdi_mem_rst(w) < 0) {
            printf("ERROR!!:c_core_act_sdi_mem_rst( %d )\n", w);
            return -1;
        }
    // Reached only when each step before it has succeeded.
    c_core_act_sdi_com_set_audio_slot();
    return 0;
}
