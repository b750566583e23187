// The display board's common registers: which slot and link feed each
// window's two processing lines, the eye board's in-slot direction, the HD
// flags, the format word of every slot and link, the resets, the external
// reference and audio slot selections, and the periodic refresh of the
// display-memory banks.

#include <cstdio>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"
#include "format_table.h"

namespace {

// Turns the window presets, layout and installed boards into the display board's shared register
// words. Routing gives each link the code 2 * slot + link and packs one code per window into a
// nibble of the line A and line B words. The set-up entry at the end runs routing, in-slot
// direction, HD flags and external reference in that order and stops at the first failure; format
// words, resets and the audio slot have their own entries. External reference and audio slot share
// one register, so each replaces only its own nibble. Failures are printed and passed up as -1.
const uint32_t COM_LINE_A = 0x40002, COM_LINE_B = 0x40004, COM_INSLOT_A = 0x40006, COM_INSLOT_B = 0x40008,
               COM_RESET = 0x40010, COM_HD = 0x40012, COM_FT = 0x40040, COM_EXT_REF = 0x40050;

bool valid_window(short w) { return w >= 0 && w <= 3; }
PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }
short mode_of(short w) { return preset(w).pstDisplay.mode; }
short shown_window(void) { return last_mem->lstPanel.displayNo; }
// The installed board type of a slot (the routing and HD flags follow it), 63 without one.
short installed_type(short s)
{
    return s >= 0 && s <= 3 ? (short)BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]) : (short)BOARD_NONE;
}
const T_SDI_CONFIG &sdi_config(short s) { return disp_slot_input(s, 0).cfg.pstSdiConfig; }

int fail(const char *function)
{
    printf("ERROR!!:c_core_act_plt_mem:%s()\n", function);
    return -1;
}

int com_write(uint32_t reg, uint16_t value)
{
    uint32_t v = value;
    return io_write(IO_AREA_IMAGE_WR, reg, 2, &v, 0);
}

// The output is assigned only after a successful read, so callers must test the result before
// using it.
int com_read(uint32_t reg, uint16_t &value)
{
    uint32_t v = 0;
    if (io_read(IO_AREA_IMAGE_RD, reg, 2, &v, 0) < 0)
        return -1;
    value = (uint16_t)v;
    return 0;
}

// ---- input routing ---------------------------------------------------------------

struct Codes {
    uint16_t a, b;
};

// The link codes of a single-link input: the shown link, and on line B the
// other link for the A/B overlay.
Codes link_codes(uint16_t a, uint16_t b, int16_t link, bool ab_overlay)
{
    // For slot 1 the codes are a = 2 and b = 3. Link 1 gives {3, 3}, and with the overlay {3, 2},
    // so line A always carries the selected link.
    Codes c{link == 1 ? b : a, link == 1 ? b : a};
    if (ab_overlay)
        c.b = link == 1 ? a : b;
    return c;
}

// Whether the single layout routes each window on its own: the shown window
// in audio, eye or debug mode, or in its parade form.
bool per_window_single(void)
{
    const short w = shown_window();
    if (!valid_window(w))
        return false;
    const short mode = mode_of(w);
    // These modes may take their signal from a related audio or eye board, a substitution made in
    // window_codes but not in single_codes.
    if (mode == 3 || mode == 5 || mode == 6)
        return true;
    if (mode != 0)
        return false;
    switch (installed_type(c_core_act_aud_return_module(w))) {
    case BOARD_CS:
    case BOARD_CS2:
        return preset(w).pstAnalogWfm.spSingle == 1;
    case BOARD_MPEG:
        return preset(w).pstMpegWfm.spSingle == 3;
    }
    return preset(w).pstWfm.spSingle == 3;
}

bool eye_display_of_shown(void)
{
    const short w = shown_window();
    return valid_window(w) && preset(w).pstEye.eyeDisplay == 0;
}

// The two codes of window w (no slot: 0, 0).
Codes window_codes(short w)
{
    const short s = c_core_act_aud_return_module(w);
    // A window without a slot gets code 0, which is also the code of slot 0's first link, so the
    // result alone cannot tell the two apart.
    if (s < 0)
        return {0, 0};
    const uint16_t a = (uint16_t)(2 * s), b = (uint16_t)(2 * s + 1);
    const short type = installed_type(s);
    Codes c;
    switch (type) {
    case BOARD_SDI:
    case BOARD_3G_SDI:
    case BOARD_MPEG: {
        const bool mpeg = type == BOARD_MPEG;
        const int16_t link = mpeg ? preset(w).pstMpegWfm.inputCh : preset(w).pstWfm.inputCh;
        const int16_t sp = mpeg ? preset(w).pstMpegWfm.spMulti : preset(w).pstWfm.spMulti;
        // Link choice and overlay apply only when linkFormat is 0. Otherwise both links belong to
        // the input and lines A and B carry one each, whatever the preset's link.
        c = sdi_config(s).linkFormat == 0 ? link_codes(a, b, link, mode_of(w) == 0 && sp == 2) : Codes{a, b};
        // Audio, eye and debug modes override the link codes just computed, with both lines taking
        // the related board's code, or 0 when no related board is found.
        if (mode_of(w) == 3)
            c.a = c.b = (uint16_t)c_core_act_sdi_com_input_sel_out_line_audio(s, w);
        else if (mode_of(w) == 5 || mode_of(w) == 6)
            c.a = c.b = (uint16_t)c_core_act_sdi_com_input_sel_out_line_eye(s, w);
        return c;
    }
    case BOARD_AUDIO:
    case BOARD_AUDIO_LOUD:
        return {b, b};
    case BOARD_EYE: {
        const uint16_t v = eye_display_of_shown() ? b : 0;
        return {v, v};
    }
    }
    // The remaining board types use the odd code for vector mode and the even code for the other
    // modes, the same on both lines.
    const uint16_t v = mode_of(w) == 1 ? b : a;
    return {v, v};
}

// The routing of the single-window layout: every nibble the shown window's source.
Codes single_codes(void)
{
    const short w = shown_window();
    const short slot = valid_window(w) ? c_core_act_aud_return_module(w) : -1;
    // A missing slot and an invalid shown window both end up as slot 3, which keeps the later
    // lookups in range.
    const short s = slot >= 0 && slot <= 2 ? slot : 3;
    // Multiplying by 0x1111 repeats the code in all four nibbles: slot 1 gives 0x2222 and 0x3333.
    const uint16_t a = (uint16_t)(0x1111 * 2 * s), b = (uint16_t)(0x1111 * (2 * s + 1));
    const short type = installed_type(s);
    // Has to precede the switch, whose cases index the presets by this window.
    if (!valid_window(w))
        return {a, a};
    switch (type) {
    case BOARD_SDI:
    case BOARD_3G_SDI:
    case BOARD_MPEG: {
        const bool mpeg = type == BOARD_MPEG;
        const int16_t link = mpeg ? preset(w).pstMpegWfm.inputCh : preset(w).pstWfm.inputCh;
        const int16_t sp = mpeg ? preset(w).pstMpegWfm.spSingle : preset(w).pstWfm.spSingle;
        return sdi_config(s).linkFormat == 0 ? link_codes(a, b, link, sp == 2) : Codes{a, b};
    }
    case BOARD_AUDIO:
    case BOARD_AUDIO_LOUD:
        return {b, b};
    case BOARD_EYE:
        return eye_display_of_shown() ? Codes{b, b} : Codes{a, a};
    }
    return mode_of(w) == 1 ? Codes{b, b} : Codes{a, a};
}

// The first slot holding a board of type t1 or t2, or -1.
short first_slot_of(short t1, short t2)
{
    for (short i = 0; i < 4; i++) {
        const short t = installed_type(i);
        if (t == t1 || t == t2)
            return i;
    }
    return -1;
}

// The windows the layout shows, in order.
int shown_windows(short (&w)[4])
{
    switch (disp_layout()) {
    case DISP_SINGLE:
        w[0] = shown_window();
        return 1;
    case DISP_TWO:
        // The two-window layout shows either windows 0 and 1 or windows 2 and 3, whichever pair
        // holds the shown window; a value outside 0 and 1 selects the second pair.
        w[0] = shown_window() == 0 || shown_window() == 1 ? 0 : 2;
        w[1] = (short)(w[0] + 1);
        return 2;
    case DISP_FOUR:
        break;
    }
    for (short i = 0; i < 4; i++)
        w[i] = i;
    return 4;
}

// The waveform record's external-reference setting by the window's input kind.
int16_t ext_ref_setting(short w)
{
    switch (c_core_act_aud_get_id(c_core_act_aud_return_module(w))) {
    case BOARD_CS:
        return preset(w).pstAnalogWfm.extRef;
    case BOARD_MPEG:
        return preset(w).pstMpegWfm.extRef;
    }
    return preset(w).pstWfm.extRef;
}

// Reads a common register, replaces the bits of `mask` and writes it back.
int com_replace(uint32_t reg, uint16_t mask, uint16_t bits, const char *read_failure, const char *write_failure)
{
    // Nothing is written when the read fails, since the bits outside the mask would be unknown.
    // Bits outside the mask are also stripped from the new value, so a caller cannot disturb the
    // neighbouring field.
    uint16_t v;
    if (com_read(reg, v) < 0)
        return fail(read_failure);
    if (com_write(reg, (uint16_t)((v & ~mask) | (bits & mask))) < 0)
        return fail(write_failure);
    return 0;
}

}  // namespace

int c_core_act_sdi_com_input_sel_out_line_audio(short slot, short window)
{
    if (slot < 0 || slot >= 4 || !valid_window(window))
        return 0;
    // Only the first audio board found is considered, and its configuration must name this slot as
    // its related one. A board in slot 2 then gives code 5; otherwise the result is 0.
    const short i = first_slot_of(BOARD_AUDIO, BOARD_AUDIO_LOUD);
    if (i < 0 || last_mem->lstConfigInput[i].pstAudConfig.relSlot != slot)
        return 0;
    return 2 * i + 1;
}

int c_core_act_sdi_com_input_sel_out_line_eye(short slot, short window)
{
    if (slot < 0 || slot >= 4 || !valid_window(window))
        return 0;
    // Works like the audio lookup, but the window's own eyeDisplay picks the code: an eye board in
    // slot 2 gives 5 for setting 0 and 4 for the others.
    const short i = first_slot_of(BOARD_EYE, BOARD_EYE);
    if (i < 0 || last_mem->lstConfigInput[i].pstEyeConfig.relSlot != slot)
        return 0;
    return preset(window).pstEye.eyeDisplay == 0 ? 2 * i + 1 : 2 * i;
}

int c_core_act_sdi_com_input_sel_out_line(void)
{
    Codes line;
    if (disp_layout() == DISP_SINGLE && !per_window_single()) {
        line = single_codes();
    } else {
        line = {0, 0};
        for (short w = 0; w < 4; w++) {
            const Codes c = window_codes(w);
            // Window 0 occupies the top nibble and window 3 the lowest. Windows 0 to 3 with codes
            // 0, 2, 4 and 6 give 0x0246.
            const int shift = 4 * (3 - w);
            line.a = (uint16_t)(line.a | (c.a & 0xF) << shift);
            line.b = (uint16_t)(line.b | (c.b & 0xF) << shift);
        }
        // The windows not shown take the codes of the shown pair in their column.
        const short shown = shown_window();
        // The shown pair's byte is copied over the other one. From 0x0246 the upper pair gives
        // 0x0202 and the lower pair 0x4646.
        if (disp_layout() == DISP_TWO && (shown == 0 || shown == 1))
            line = {(uint16_t)((line.a & 0xFF00) | line.a >> 8), (uint16_t)((line.b & 0xFF00) | line.b >> 8)};
        else if (disp_layout() == DISP_TWO && (shown == 2 || shown == 3))
            line = {(uint16_t)((line.a & 0xFF) << 8 | (line.a & 0xFF)), (uint16_t)((line.b & 0xFF) << 8 | (line.b & 0xFF))};
    }
    if (com_write(COM_LINE_A, line.a) < 0)
        return fail("c_core_act_sdi_com_input_sel_out_line_a");
    if (com_write(COM_LINE_B, line.b) < 0)
        return fail("c_core_act_sdi_com_input_sel_out_line_b");
    return 0;
}

int c_core_act_sdi_com_inslot_direc(void)
{
    short windows[4];
    const int n = shown_windows(windows);
    uint16_t a = 0, b = 0;
    for (short i = 0; i < 4; i++) {
        // Slots without an eye board, or with another link format, are skipped and keep nibble 0
        // in both words.
        if (c_core_act_aud_get_id(i) != BOARD_EYE || sdi_config(i).linkFormat != 0)
            continue;
        // The starting values apply when no shown window is in mode 5 or 6.
        uint16_t da = 8, db = 0;
        for (int k = 0; k < n; k++) {
            const short w = windows[k];
            // The range check matters in the single layout, where the list holds the panel's
            // window number unchecked.
            if (valid_window(w) && (mode_of(w) == 5 || mode_of(w) == 6)) {
                const short s = c_core_act_aud_return_module(w);
                // The code is at most 2 * 3 + 1 = 7, so adding 8 for word A still fits the nibble.
                // A window on slot 1 with its second link gives 3, hence 0xB in A and 3 in B. The
                // first matching window decides and the search ends.
                const uint16_t c = (uint16_t)((s < 0 ? 0 : s * 2) + (preset(w).pstWfm.inputCh != 0 ? 1 : 0));
                da = (uint16_t)(8 + c), db = c;
                break;
            }
        }
        // Nibbles here are ordered by slot from the low end, the reverse of the window order in
        // the line words.
        a = (uint16_t)(a | (da & 0xF) << (4 * i));
        b = (uint16_t)(b | (db & 0xF) << (4 * i));
    }
    if (com_write(COM_INSLOT_A, a) < 0)
        return fail("c_core_act_sdi_com_inslot_a_direc");
    if (com_write(COM_INSLOT_B, b) < 0)
        return fail("c_core_act_sdi_com_inslot_b_direc");
    return 0;
}

int c_core_act_sdi_com_cfg2_input(void)
{
    uint16_t v = 0;
    for (short s = 0; s < 4; s++) {
        // A 3G board with link format 3 or 4 has both flags set regardless of the stored format
        // words.
        const bool level_3g = installed_type(s) == BOARD_3G_SDI &&
                              (sdi_config(s).linkFormat == 3 || sdi_config(s).linkFormat == 4);
        for (short l = 0; l < 2; l++)
            if (level_3g || ((manage.ft_slot_ch[s][l] >> 8) & 0xF) != 2)
                v = (uint16_t)(v | 1 << (2 * s + l));
    }
    return com_write(COM_HD, v) < 0 ? fail("c_core_act_sdi_com_cfg2_rst") : 0;
}

int c_core_act_sdi_com_ft(int slot, int ch)
{
    if (slot < 0 || slot > 3 || ch < 0 || ch > 1)
        return fail("c_core_act_sdi_com_ft");
    const bool composite = c_core_act_aud_get_id(slot) == BOARD_CS;
    // A composite slot has one active input, taken from its configuration, so the requested
    // channel does not choose the format word.
    const short link = composite ? last_mem->lstConfigInput[slot].pstAnalogConfig.inputCh : (short)ch;
    const uint16_t w = disp_slot_input((short)slot, link).ft;
    const short row = GetFt2FmtInput((short)slot, (short)ch);
    // Preset to 1 so that a format row absent from the table leaves a defined value instead of the
    // previous format's. This is updated before the register write and stays changed even if that
    // write fails.
    manage.dump_sample_full[slot][ch] = 1;
    for (const T_CURSOR_TBL_CPY &r : cursor_tbl_cpy)
        if (r.dummy_no == row) {
            manage.dump_sample_full[slot][ch] = r.H;
            break;
        }
    // Each slot has 4 bytes, one word per link: slot 2 uses 0x40048 and 0x4004A. A composite slot
    // writes the same word to both.
    const uint32_t reg = COM_FT + 4 * (uint32_t)slot;
    if (composite) {
        if (com_write(reg, w) < 0 || com_write(reg + 2, w) < 0)
            return fail("c_core_act_sdi_com_ft");
        return 0;
    }
    return com_write(reg + (ch == 0 ? 0 : 2), w) < 0 ? fail("c_core_act_sdi_com_ft") : 0;
}

int c_core_act_sdi_com_cfg1_rst(void)
{
    uint16_t v;
    // Pulses bit 0 low and then high while keeping the other bits as read. The short-circuit order
    // means a failed read writes nothing, and a failed first write skips the second.
    if (com_read(COM_RESET, v) < 0 || com_write(COM_RESET, (uint16_t)(v & ~1)) < 0 ||
        com_write(COM_RESET, (uint16_t)(v | 1)) < 0)
        return fail("c_core_act_sdi_com_cfg1_rst");
    return 0;
}

int c_core_act_sdi_com_cfg1_rst_active(int slot)
{
    uint16_t v;
    if (com_read(COM_RESET, v) < 0)
        return fail("c_core_act_sdi_com_cfg1_rst_active");
    // Both start as the value read, so for a board type not listed below the two writes just put
    // the register back unchanged.
    uint16_t cleared = v, set = v;
    switch (c_core_act_aud_get_id(slot)) {
    case BOARD_SDI:
    case BOARD_AUDIO:
    case BOARD_EYE:
    case BOARD_CS:
    case BOARD_MPEG:
    case BOARD_AUDIO_LOUD: {
        // Two adjacent bits per slot, starting above bit 0, which belongs to the common reset:
        // slot 0 uses 0x006 and slot 3 uses 0x180. They are written low and then high.
        const uint16_t bits = (uint16_t)(3u << (2 * slot + 1));
        cleared = (uint16_t)(v & ~bits), set = (uint16_t)(v | bits);
        break;
    }
    }
    if (com_write(COM_RESET, cleared) < 0)
        return fail("c_core_act_sdi_com_cfg1_rst_active");
    if (com_write(COM_RESET, set) < 0)
        return fail("c_core_act_sdi_com_cfg1_rst_acrive");
    return 0;
}

int c_core_act_sdi_com_ext_ref(void)
{
    const DispLayout layout = disp_layout();
    const short shown = shown_window();
    uint16_t bits = 0;
    for (short w = 0; w < 4; w++) {
        // The single layout follows the shown window alone, in all four bits.
        if (layout == DISP_SINGLE && w != shown)
            continue;
        const int16_t ext = ext_ref_setting(w);
        // Outside the single layout all four windows are checked, so a bad setting in a window not
        // shown also fails the call, before the register is touched.
        if (ext != 0 && ext != 1)
            return fail("c_core_act_sdi_com_ext_ref");
        // The external reference counts only in waveform and vector modes; in other modes the
        // window's bit stays 0 even with the setting on.
        if (ext == 1 && (mode_of(w) == 0 || mode_of(w) == 1))
            bits = (uint16_t)(bits | (layout == DISP_SINGLE ? 0xF : 1 << w));
    }
    // The pair not shown copies the shown pair.
    if (layout == DISP_TWO)
        bits = shown == 0 || shown == 1 ? (uint16_t)((bits & 3) | (bits & 3) << 2)
                                        : (uint16_t)((bits & 0xC) | (bits & 0xC) >> 2);
    return com_replace(COM_EXT_REF, 0x000F, bits, "c_core_act_sdi_ext_ref", "c_core_act_sdi_com_ext_ref");
}

int c_core_act_sdi_com_set_audio_slot(void)
{
    uint16_t bits = 0;
    for (short s = 0; s < 4; s++)
        if (c_core_act_aud_get_id(s) == BOARD_AUDIO) {
            // The first matching slot wins and sets one bit of the upper nibble, for example 0x40
            // for slot 2. With no match the nibble is cleared, and the external reference bits
            // below it are kept.
            bits = (uint16_t)(1 << (4 + s));
            break;
        }
    return com_replace(COM_EXT_REF, 0x00F0, bits, "c_core_act_sdi_com_set_audio_slot",
                       "c_core_act_sdi_com_set_audio_slot");
}

int c_core_act_sdi_com_extref_60p(void)
{
    // Straight into each window's display-memory bank, whatever the layout.
    for (uint32_t bank : {0x74000u, 0x7C000u, 0x64000u, 0x6C000u})
        com_write(bank + 0x212, 0);
    return 0;
}

int c_core_act_sdi_set_com(void)
{
    static const struct {
        int (*step)(void);
        const char *name;
    } chain[] = {
        {c_core_act_sdi_com_input_sel_out_line, "c_core_act_sdi_com_input_sel_out_line"},
        {c_core_act_sdi_com_inslot_direc, "c_core_act_sdi_com_inslot_direc"},
        {c_core_act_sdi_com_cfg2_input, "c_core_act_sdi_com_cfg2_input"},
        {c_core_act_sdi_com_ext_ref, "c_core_act_sdi_com_ext_ref"},
    };
    // A failing step ends the chain, leaving the later registers at their previous values while
    // the earlier ones are already updated. The step has printed its own message by then, and this
    // one adds which step it was.
    for (const auto &c : chain)
        if (c.step() < 0) {
            printf("ERROR!!:%s()\n", c.name);
            return -1;
        }
    return 0;
}
