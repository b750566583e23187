// SDI board control: unit set-up, selects, embedded audio and the error
// detectors, all through the SDI register access.

#include "c_core_act1_sdi_ctl.h"

#include "c_core.h"
#include "c_core_act1_sdi_3g.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"

namespace {

// Turns the stored SDI settings and the window selections into register writes on the input units.
// Functions that take a window use SdiDataRead and SdiDataWrite, those that take an input number
// use the Input forms. Sdi2Init sets the order: unit versions, buffers, audio output and detectors
// for each slot, then the selects of each window. Detector areas are stored in 0.1 % steps and
// become pixel counts, lines or sample positions through the format row of the link, so they fit
// the format found at the time of the call. Several functions share the select register and
// therefore read it before they write.
enum : int {
    REG_CONTROL = 0x002, REG_SELECT = 0x004, REG_TIMECODE = 0x012, REG_AUDIO_GROUP = 0x014,
    REG_AUDIO_OUT = 0x018, REG_AUDIO_LEVEL = 0x038, REG_VERSION = 0x082, REG_CM_SELECT = 0x088,
    REG_GAMUT_DURA = 0x04A, REG_C_GAMUT_DURA = 0x04C, REG_FREEZE_DURA = 0x066, REG_BLACK_LEVEL = 0x068,
    REG_BLACK_DURA = 0x072, REG_FILTER = 0x074, REG_Y_UPPER = 0x07A, REG_Y_LOWER = 0x07C,
    REG_C_UPPER = 0x07E, REG_C_LOWER = 0x080, REG_MASK_1 = 0x1002, REG_MASK_2 = 0x1004,
};

// Output buffers on: ORed into every write of the select register.
const uint16_t SELECT_BUFFERS = 0x1C;

// The area registers of one link.
struct LinkRegs {
    // The gamut, comp_gamut and black numbers are the low half of a 32-bit pair, with the high
    // half at +2. The freeze_upper and freeze_lower numbers hold field 1, with field 2 at +2. The
    // left and right edges are single registers.
    int gamut, comp_gamut, freeze_upper, freeze_lower, freeze_left, freeze_right, black;
};
// Index 0 is link A and index 1 link B.
const LinkRegs link_regs[2] = {
    {0x03A, 0x03E, 0x04E, 0x052, 0x056, 0x058, 0x06A},
    {0x042, 0x046, 0x05A, 0x05E, 0x062, 0x064, 0x06E},
};

// The configuration lookup does not check its index, so functions that read it test the slot here
// first.
bool is_slot(int slot) { return slot >= 0 && slot <= 3; }
bool is_window(int w) { return w >= 0 && w <= 3; }
const T_SDI_CONFIG &config(int slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
const PRESET_DATA_ST &window_data(int w) { return last_mem->lstPresetData[w]; }
// A link value of 2 means both links together; the selects then override the channel their caller
// gave.
bool dual_link(short window) { return GetAb(window, 1) == 2; }

// The shift binds before the OR, so the mask is 1 << bit; for bit 5 that is 0x20.
uint16_t set_bit(uint16_t v, int bit, bool on) { return on ? (uint16_t)(v | 1u << bit) : (uint16_t)(v & ~(1u << bit)); }

// A bit of the window's select register: set for data 1, cleared for 0,
// unchanged for any other value.
void select_bit(short window, int bit, short data)
{
    // The buffer bits go in even when data changes nothing, so the register is written back in
    // each case.
    uint16_t v = SdiDataRead(REG_SELECT, window) | SELECT_BUFFERS;
    if (data == 0 || data == 1)
        v = set_bit(v, bit, data == 1);
    SdiDataWrite(REG_SELECT, v, window);
}

// One hex digit per audio channel: 0x4321 for channels 1 to 4, 0x8765 for 5 to 8. Link value 2
// uses the same group as 0, and any other value gives 0.
uint16_t audio_group(short channel) { return channel == 0 || channel == 2 ? 0x4321 : channel == 1 ? 0x8765 : 0; }

// A 32-bit count, low half to the first register of its pair.
void write_pair(int reg, uint32_t value, short slot)
{
    // A count of 103680, 0x19500, goes out as 0x9500 to reg and 1 to reg + 2.
    SdiDataWriteInput(reg, (uint16_t)(value & 0xFFFF), slot);
    SdiDataWriteInput(reg + 2, (uint16_t)(value >> 16), slot);
}

// A setting in 0.1 % steps as a percentage.
float percent(short setting) { return setting / 10.0f; }

// Rows of the format table by raster.
enum Raster { HD_1080, HD_720, SD_525, SD_625 };
// Rows outside the ranges tested, negative ones and those above 74 included, count as 625-line.
Raster raster(int row)
{
    if ((row >= 0 && row <= 12) || (row >= 25 && row <= 74))
        return HD_1080;
    if (row >= 13 && row <= 20)
        return HD_720;
    return row == 21 ? SD_525 : SD_625;
}

// Field classes of the freeze edges.
enum FieldClass { I_1080, P_1080, P_720, F_525, F_625 };
// The ranges must not overlap and must agree with raster: the rows it calls HD_1080 are split here
// into interlaced and progressive.
const struct {
    int first, last;
    FieldClass cls;
} field_classes[] = {
    {0, 7, I_1080},   {8, 12, P_1080},  {13, 20, P_720},  {21, 21, F_525},  {22, 24, F_625},
    {25, 32, I_1080}, {33, 37, P_1080}, {38, 45, I_1080}, {46, 58, P_1080}, {59, 66, I_1080},
    {67, 68, P_1080}, {69, 70, I_1080}, {71, 72, P_1080}, {73, 74, I_1080},
};
FieldClass field_class(int row)
{
    for (const auto &c : field_classes)
        if (row >= c.first && row <= c.last)
            return c.cls;
    // Same fallback as raster, so an unknown row gets 625-line values from both.
    return F_625;
}

// First line and active lines of field 1 and field 2, by field class.
const struct {
    int first1, active1, first2, active2;
} field_lines[] = {
    {21, 540, 584, 540},    // I_1080
    {42, 1080, 42, 1080},   // P_1080
    {26, 720, 26, 720},     // P_720
    {20, 244, 283, 243},    // F_525
    {23, 287, 336, 287},    // F_625
};

// 5 % of 1920 by 1080 is 103680 pixels; the cast drops any fraction.
uint32_t pixels(int samples, int lines, float p) { return (uint32_t)((float)(samples * lines) * p / 100.0f); }

// Writes the number of pixels that area stands for. A setting of 0 is written as 1, whereas
// black_area writes 0.
void gamut_area(short slot, int link, int reg, short area)
{
    if (!is_slot(slot))
        return;
    const Raster r = raster(GetFt2FmtInput(slot, (short)link));
    const T_SDI_CONFIG &c = config(slot);
    // Both tables are indexed by Raster and must keep its order.
    static const int lines[] = {1080, 720, 487, 576}, samples[] = {1920, 1280, 720, 720};
    int w = samples[r];
    // Dual-link system 2 has 2048 samples per line instead of 1920, but this applies to the 1080
    // rasters with a link format set.
    if (r == HD_1080 && c.linkFormat != 0 && c.dualLinkSystem == 2)
        w = 2048;
    write_pair(reg, area == 0 ? 1 : pixels(w, lines[r], percent(area)), slot);
}

// Like gamut_area, but with its own line count for 625 and a different rule for the width.
void black_area(short slot, int link, short area)
{
    if (!is_slot(slot))
        return;
    const int row = GetFt2FmtInput(slot, (short)link);
    const Raster r = raster(row);
    static const int lines[] = {1080, 720, 487, 574}, samples[] = {1920, 1280, 720, 720};
    // Rows 21 and 22 count 1440 samples per line, twice the table's 720.
    const int w = samples[r] * (row == 21 || row == 22 ? 2 : 1);
    write_pair(link_regs[link].black, area == 0 ? 0 : pixels(w, lines[r], percent(area)), slot);
}

// Upper edge: the line at p % of the active lines; lower edge: at 100 - p %.
void freeze_edge(short slot, int link, int reg, short area, bool lower)
{
    if (!is_slot(slot))
        return;
    // Interlaced classes have separate first lines for the two fields; progressive ones hold the
    // same numbers twice, so both registers get the same line.
    const auto &f = field_lines[field_class(GetFt2FmtInput(slot, (short)link))];
    // A setting of 100 is 10 %. For interlaced 1080 the upper edge is 21 + 54 = 75 in field 1 and
    // 584 + 54 = 638 in field 2; the lower edge uses 90 % and gives 507 and 1070.
    const float q = lower ? 100.0f - percent(area) : percent(area);
    SdiDataWriteInput(reg, (uint16_t)(f.first1 + (int)(f.active1 * q / 100.0f)), slot);
    SdiDataWriteInput(reg + 2, (uint16_t)(f.first2 + (int)(f.active2 * q / 100.0f)), slot);
}

void freeze_side(short slot, int link, int reg, short area, bool right)
{
    if (!is_slot(slot))
        return;
    static const int widths[] = {1920, 1280, 720, 720};
    const int w = widths[raster(GetFt2FmtInput(slot, (short)link))];
    // With a width of 1920 and a setting of 100, the left edge is sample 192 and the right edge
    // 1728.
    const float q = right ? 100.0f - percent(area) : percent(area);
    SdiDataWriteInput(reg, (uint16_t)(int)(w * q / 100.0f), slot);
}

// Writes the area registers of one link. They depend on that link's format, which is why this is
// done per link while durations and levels are written once per unit.
void config_link(short slot, int link)
{
    if (!is_slot(slot))
        return;
    const T_SDI_CONFIG &c = config(slot);
    const LinkRegs &r = link_regs[link];
    gamut_area(slot, link, r.gamut, c.errGamutArea);
    gamut_area(slot, link, r.comp_gamut, c.errCompGamutArea);
    freeze_edge(slot, link, r.freeze_upper, c.errFreezeAreaUp, false);
    freeze_edge(slot, link, r.freeze_lower, c.errFreezeAreaLo, true);
    freeze_side(slot, link, r.freeze_left, c.errFreezeAreaLeft, false);
    freeze_side(slot, link, r.freeze_right, c.errFreezeAreaRight, true);
    black_area(slot, link, c.errBlackArea);
}

// One bit per audio level 1..7, else bit 0.
uint16_t level_bit(short value) { return value >= 1 && value <= 7 ? (uint16_t)(1u << value) : 1; }

// A level in millivolts as the 10-bit code of the detector.
uint16_t level_code(short mv, float factor, int zero) { return (uint16_t)(int)((double)(mv * factor) + zero + 0.5); }

}  // namespace

// ---- unit set-up -----------------------------------------------------------

void Sdi2Init(void)
{
    // Finds the first slot with an audio board and sets up the SDI unit related to it, if there is
    // one. The break ends the search at that board even when its relSlot is -1.
    for (short s = 0; s < 4; s++) {
        const short type = c_core_act_aud_get_id(s);
        if (type != BOARD_AUDIO && type != BOARD_AUDIO_LOUD)
            continue;
        const T_AUDIO_CONFIG &a = last_mem->lstConfigInput[s].pstAudConfig;
        if (a.relSlot != -1) {
            Sdi2AudioOutput(a.relSlot);
            Sdi2AudioInput(a.relSlot, a.relSlot_Ab);
        }
        break;
    }
    for (short s = 0; s < 4; s++) {
        // Must come before Sdi2ConfigSet, whose Sdi2AbSelect decides by the version stored here.
        Sdi2BoardVersion(s);
        Sdi2BuffEna(s);
        Sdi2AudioOutput(s);
        Sdi2ConfigSet(s);
    }
    for (short w = 0; w < 4; w++) {
        Sdi2AbErrorClear(w, 2);
        // Cleared first, so that Sdi2EyeSel acts by the window's mode and is not forced by a flag
        // left set.
        manage.comm->debugEyeFlag = 0;
        const short ch = window_data(w).pstWfm.inputCh;
        Sdi2EyeSel(w, ch);
        Sdi2SdiSel(w, ch);
        Sdi2Audio(w, ch);
    }
}

void Sdi2BoardVersion(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    // A 3G unit is recorded as version 0 without reading the register.
    manage.comm->sdiBoardVersion[inputNo] = Sdi3gBoard(inputNo) ? 0 : SdiDataReadInput(REG_VERSION, inputNo);
}

void Sdi2BuffEna(short inputNo)
{
    // 0x11C is SELECT_BUFFERS plus the buffer enable, bit 8; the other bits keep their values.
    SdiDataWriteInput(REG_SELECT, SdiDataReadInput(REG_SELECT, inputNo) | 0x11C, inputNo);
}

// Turns the buffers on but leaves the buffer enable (bit 8) as it is.
void Sdi2BuffDis(short inputNo)
{
    SdiDataWriteInput(REG_SELECT, SdiDataReadInput(REG_SELECT, inputNo) | SELECT_BUFFERS, inputNo);
}

// Writes the clear bits of link A (type 0), link B (1) or both (2) over a fixed base value. A type
// of -1 writes nothing, and any other type writes the base alone.
void Sdi2AbErrorClear(short window, short type)
{
    uint16_t v = manage.so_select == 4 ? 0x31 : 0x11;
    // Dual link clears both links whatever type was asked for, even -1. The register is written
    // whole and not read first, so bit 8, which Sdi2Dual_3g also drives on 3G units, has to be
    // added here.
    if (dual_link(window)) {
        type = 2;
        if (Sdi3gBoard(c_core_act_aud_return_module(window)))
            v |= 0x100;
    }
    static const uint16_t link_bits[] = {0x4, 0x8, 0xC};
    if (type == -1)
        return;
    if (type >= 0 && type <= 2)
        v |= link_bits[type];
    // Single link, type 1, with so_select other than 4 writes 0x11 | 0x8 = 0x19; dual link on a 3G
    // unit writes 0x11D.
    SdiDataWrite(REG_CONTROL, v, window);
}

// Bit 8 is set for link formats 1 and 2 and cleared for the rest, on 3G units. Other units get
// their register value back unchanged, and the input switch is called for both.
void Sdi2Dual_3g(short inputNo, short linkFormat)
{
    uint16_t v = SdiDataReadInput(REG_CONTROL, inputNo);
    if (Sdi3gBoard(inputNo))
        v = set_bit(v, 8, linkFormat == 1 || linkFormat == 2);
    SdiDataWriteInput(REG_CONTROL, v, inputNo);
    sdi_3g_internal_input_switch(inputNo);
}

// Only units whose version has the link A/B select (bit 0) and an
// electrical input (bit 2 clear).
void Sdi2AbSelect(short inputNo, short data)
{
    if (!is_slot(inputNo) || Sdi3gBoard(inputNo))
        return;
    const uint16_t version = manage.comm->sdiBoardVersion[inputNo];
    if (!(version & 0x1) || (version & 0x4))
        return;
    uint16_t v = SdiDataReadInput(REG_SELECT, inputNo);
    // The bit is inverted: data 0 sets bit 9 and data 1 clears it. Other values write the register
    // back as read.
    if (data == 0 || data == 1)
        v = set_bit(v, 9, data == 0);
    SdiDataWriteInput(REG_SELECT, v, inputNo);
}

// ---- selects of a window's unit ---------------------------------------------

void Sdi2EyeSel(short window, short channel)
{
    if (!is_window(window))
        return;
    // A flag of 1 forces the select once in any mode and is then used up. Without it, only the eye
    // modes 5 and 6 go on.
    if (manage.comm->debugEyeFlag == 1) {
        Sdi2EyeSelSub(window, channel);
        manage.comm->debugEyeFlag = 0;
    }
    const short mode = window_data(window).pstDisplay.mode;
    if (mode != 5 && mode != 6)
        return;
    Sdi2EyeSelSub(window, channel);
    if (c_core_get_eye_ver(window) >= 2)
        for (int i = 0; i < 3; i++)
            c_core_eye_ad_set(window, 0);
}

// Selects the link that feeds the eye board, without looking at the display mode; Sdi2EyeSel makes
// that test.
void Sdi2EyeSelSub(short window, short channel)
{
    if (!is_window(window))
        return;
    uint16_t v = SdiDataRead(REG_SELECT, window) | SELECT_BUFFERS;
    const bool dual = dual_link(window);
    // In dual link the eye record says which of the two links is looked at, and the caller's
    // channel is dropped.
    if (dual)
        channel = window_data(window).pstEye.eyeDualLink;
    // This branch returns before the select register is written.
    if (Sdi3gBoard(c_core_act_aud_return_module(window))) {
        // The 3G unit routes the eye board through its own input crosspoint.
        if (dual && (channel == 0 || channel == 1))
            c_core_act_eye2_mode_ser07_input_ch(channel);
        return;
    }
    // Neither value names a single link, so the present selection stays.
    if (channel == 2 || channel == -1)
        return;
    // Bit 5 is set for link A and cleared for link B.
    if (channel == 0 || channel == 1)
        v = set_bit(v, 5, channel == 0);
    SdiDataWrite(REG_SELECT, v, window);
}

// Selects the link a window's unit puts out. A window without a slot, -1, is left alone.
void Sdi2SdiSel(short window, short channel)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot == -1)
        return;
    if (c_core_act_aud_get_id(slot) == BOARD_SDI) {
        uint16_t v = SdiDataRead(REG_SELECT, window) | SELECT_BUFFERS;
        if (dual_link(window))
            channel = 2;
        // On a BOARD_SDI slot this leaves the whole function, so the 3G output switch below is not
        // reached either.
        if (channel == -1)
            return;
        // Bit 10 is cleared for link B and set for link A and for dual link.
        if (channel == 0 || channel == 1 || channel == 2)
            v = set_bit(v, 10, channel != 1);
        SdiDataWrite(REG_SELECT, v, window);
    }
    if (Sdi3gBoard(slot))
        sdi_3g_internal_output_switch(slot);
}

void Sdi2AuckSelA(short window, short data) { select_bit(window, 6, data); }
void Sdi2AuckSelB(short window, short data) { select_bit(window, 7, data); }

// ---- embedded audio --------------------------------------------------------

void Sdi2Audio(short window, short channel)
{
    if (!is_window(window))
        return;
    // The group is written when the window is in mode 3, or in any mode while sourceMode is 0.
    if (window_data(window).pstDisplay.mode != 3 && last_mem->lstSystem.sourceMode != 0)
        return;
    if (dual_link(window))
        channel = 2;
    SdiDataWrite(REG_AUDIO_GROUP, audio_group(channel), window);
}

// Addresses the unit by slot and makes no test of mode or dual link; Sdi2Init uses it for the unit
// related to an audio board.
void Sdi2AudioInput(short inputNo, short channel) { SdiDataWriteInput(REG_AUDIO_GROUP, audio_group(channel), inputNo); }

void Sdi2AudioOutput(short inputNo)
{
    uint16_t on = 0;
    // One audio board anywhere among the six ids turns the output on for the unit given; with
    // none, 0 is written.
    for (int s = 0; s < 6; s++) {
        const short type = c_core_act_aud_get_id_all(s);
        if (type == BOARD_AUDIO || type == BOARD_AUDIO_LOUD)
            on = 1;
    }
    SdiDataWriteInput(REG_AUDIO_OUT, on, inputNo);
}

// Replaces the whole register with a single level bit, while Sdi2AudioMute reads it and clears
// just that bit.
void Sdi2AudioLevel(short window, short value) { SdiDataWrite(REG_AUDIO_LEVEL, level_bit(value), window); }

void Sdi2AudioMute(short window, short value)
{
    SdiDataWrite(REG_AUDIO_LEVEL, SdiDataRead(REG_AUDIO_LEVEL, window) & ~level_bit(value), window);
}

// ---- error detectors -------------------------------------------------------

void Sdi2ConfigSet(short inputNo)
{
    // Reads the slot's stored settings and writes all detector registers of the unit. The areas
    // come from both links, and the rest is shared by the two.
    if (!is_slot(inputNo))
        return;
    const T_SDI_CONFIG &c = config(inputNo);
    Sdi2ConfigSet_A(inputNo);
    Sdi2ConfigSet_B(inputNo);
    Sdi2GamutDura(inputNo, c.errGamutDuration);
    Sdi2CompGamutDura(inputNo, c.errCompGamutDuration);
    Sdi2FreezeDura(inputNo, c.errFreezeDuration);
    Sdi2Black(inputNo, c.errBlackLevel);
    Sdi2BlackDura(inputNo, c.errBlackDuration);
    Sdi2Filter(inputNo, c.errGamutLpf);
    Sdi2_Y_LevelUpper(inputNo, c.errLvlLumaUpper);
    Sdi2_Y_LevelLower(inputNo, c.errLvlLumaLower);
    Sdi2_C_LevelUpper(inputNo, c.errLvlChromaUpper);
    Sdi2_C_LevelLower(inputNo, c.errLvlChromaLower);
    Sdi2TimecodeAB(inputNo, c.infoTimeCode);
    Sdi2AbSelect(inputNo, c.abSelect);
    Sdi2Error(inputNo);
    Sdi2CmSelect(inputNo);
}

void Sdi2ConfigSet_A(short inputNo) { config_link(inputNo, 0); }
void Sdi2ConfigSet_B(short inputNo) { config_link(inputNo, 1); }

// The functions from here to the black areas change one area of one link and use the same helpers
// as config_link, so a single change and a full set-up give the same register values.
void Sdi2GamutA(short inputNo, short area) { gamut_area(inputNo, 0, link_regs[0].gamut, area); }
void Sdi2CompGamutA(short inputNo, short area) { gamut_area(inputNo, 0, link_regs[0].comp_gamut, area); }
void Sdi2GamutB(short inputNo, short area) { gamut_area(inputNo, 1, link_regs[1].gamut, area); }
void Sdi2CompGamutB(short inputNo, short area) { gamut_area(inputNo, 1, link_regs[1].comp_gamut, area); }
void Sdi2FreezeUpperA(short inputNo, short area) { freeze_edge(inputNo, 0, link_regs[0].freeze_upper, area, false); }
void Sdi2FreezeLowerA(short inputNo, short area) { freeze_edge(inputNo, 0, link_regs[0].freeze_lower, area, true); }
void Sdi2FreezeLeftA(short inputNo, short area) { freeze_side(inputNo, 0, link_regs[0].freeze_left, area, false); }
void Sdi2FreezeRightA(short inputNo, short area) { freeze_side(inputNo, 0, link_regs[0].freeze_right, area, true); }
void Sdi2FreezeUpperB(short inputNo, short area) { freeze_edge(inputNo, 1, link_regs[1].freeze_upper, area, false); }
void Sdi2FreezeLowerB(short inputNo, short area) { freeze_edge(inputNo, 1, link_regs[1].freeze_lower, area, true); }
void Sdi2FreezeLeftB(short inputNo, short area) { freeze_side(inputNo, 1, link_regs[1].freeze_left, area, false); }
void Sdi2FreezeRightB(short inputNo, short area) { freeze_side(inputNo, 1, link_regs[1].freeze_right, area, true); }
void Sdi2BlackAreaA(short inputNo, short area) { black_area(inputNo, 0, area); }
void Sdi2BlackAreaB(short inputNo, short area) { black_area(inputNo, 1, area); }

// The four durations are written as stored, with no conversion or range check.
void Sdi2GamutDura(short inputNo, short frames) { SdiDataWriteInput(REG_GAMUT_DURA, (uint16_t)frames, inputNo); }
void Sdi2CompGamutDura(short inputNo, short frames) { SdiDataWriteInput(REG_C_GAMUT_DURA, (uint16_t)frames, inputNo); }
void Sdi2FreezeDura(short inputNo, short frames) { SdiDataWriteInput(REG_FREEZE_DURA, (uint16_t)frames, inputNo); }
void Sdi2BlackDura(short inputNo, short frames) { SdiDataWriteInput(REG_BLACK_DURA, (uint16_t)frames, inputNo); }

void Sdi2Black(short inputNo, short level)
{
    // The level is in 0.1 % steps over a range of 876 codes above black at 64. A setting of 100 is
    // 10 %, 87.6 + 64 = 151.6, and is cut to 151, not rounded as in level_code.
    SdiDataWriteInput(REG_BLACK_LEVEL, (uint16_t)(int)(percent(level) * 876 / 100 + 64), inputNo);
}

void Sdi2Filter(short inputNo, short setting) { SdiDataWriteInput(REG_FILTER, setting != 0 ? 1 : 0, inputNo); }

// Luma codes start from 64, chroma codes from the middle value 512, so chroma limits may be
// negative.
void Sdi2_Y_LevelUpper(short inputNo, short mv) { SdiDataWriteInput(REG_Y_UPPER, level_code(mv, 1.2514286f, 64), inputNo); }
void Sdi2_Y_LevelLower(short inputNo, short mv) { SdiDataWriteInput(REG_Y_LOWER, level_code(mv, 1.2514286f, 64), inputNo); }
void Sdi2_C_LevelUpper(short inputNo, short mv) { SdiDataWriteInput(REG_C_UPPER, level_code(mv, 1.28f, 512), inputNo); }
void Sdi2_C_LevelLower(short inputNo, short mv) { SdiDataWriteInput(REG_C_LOWER, level_code(mv, 1.28f, 512), inputNo); }

void Sdi2TimecodeAB(short inputNo, short source)
{
    static const uint16_t codes[] = {0, 3, 4};  // sources 1, 2, 3
    // Sources 1, 2 and 3 write 0, 3 and 4; any other source leaves the register as it is.
    if (source >= 1 && source <= 3)
        SdiDataWriteInput(REG_TIMECODE, codes[source - 1], inputNo);
}

// Builds the two mask words from the stored switches, with the position in each array as the bit
// number. The order of the entries is therefore the register layout: errTrs is bit 3 of the first
// word and errBlack bit 3 of the second. In edition 1, time code source 1 or 2 also sets bit 11,
// just above the eleven listed detectors.
void Sdi2Error(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    const T_SDI_CONFIG &c = config(inputNo);
    // A detector's bit is 1 when it is off.
    const int16_t mask1[] = {c.errReserved, c.errAncParity,   c.errAncCheckSum, c.errTrs,
                             c.errCrc,      c.errLine,        c.errEdh,         c.errAudioInhibit,
                             c.errAudioParity, c.errAudioDbn, c.errAudioBch};
    const int16_t mask2[] = {c.errGamut, c.errCompGamut, c.errFreeze, c.errBlack, c.errLvl};
    uint16_t m1 = 0, m2 = 0;
    // The count follows the array, so a detector added at the end takes the next bit; an eleventh
    // bit number would meet the time code bit set below.
    for (int b = 0; b < (int)(sizeof mask1 / sizeof mask1[0]); b++)
        m1 = set_bit(m1, b, mask1[b] == 0);
    for (int b = 0; b < (int)(sizeof mask2 / sizeof mask2[0]); b++)
        m2 = set_bit(m2, b, mask2[b] == 0);
    // Edition 1 has the time code in the detector.
    if (manage.so_select == 1 && (c.infoTimeCode == 1 || c.infoTimeCode == 2))
        m1 |= 1u << 11;
    SdiDataWriteInput(REG_MASK_1, m1, inputNo);
    SdiDataWriteInput(REG_MASK_2, m2, inputNo);
}

// Editions other than 2 and 7 leave this register untouched.
void Sdi2CmSelect(short inputNo)
{
    if (manage.so_select == 2)
        SdiDataWriteInput(REG_CM_SELECT, 0, inputNo);
    else if (manage.so_select == 7)
        SdiDataWriteInput(REG_CM_SELECT, 1, inputNo);
}
