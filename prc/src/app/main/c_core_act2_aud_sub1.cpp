/*
 * Drives the digital audio unit: it turns stored window and slot settings into register writes,
 * reads status and errors back, and runs the loudness measurement with its charts and files. A
 * window is first mapped to a unit slot; then one display-mode code picks the display type, the
 * channel mapping and the readout. Settings come from `last_mem`, results go to the shared segment
 * `aud_seg`, and loudness blocks go into the ring `loudBuf`. `act_aes_init` has to run first,
 * since it sets the segment pointer and makes the ring, and many functions return early without
 * them.
 */
#include "c_core_act2_aud_sub1.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

#include "c_core.h"
#include "c_core_act0_ctl_phone.h"
#include "c_core_act0_ctl_rmt.h"
#include "c_core_act2_aud.h"
#include "c_core_act2_aud_sub1_gate.h"
#include "c_core_act2_aud_sub_drv.h"
#include "c_core_init_conf.h"
#include "error_table.h"
#include "file_replace.h"

// ---- board identity and slot mapping ----------------------------------------

short board_id_type(const T_BOARD_ID &ids, int slot, int last_slot)
{
    // Slot -1 stands for no slot and gives BOARD_NONE, while any other slot outside 0..last_slot
    // gives 0. With last_slot 3, slot 4 gives 0 even if a board is listed there.
    if (slot == -1)
        return BOARD_NONE;
    if (slot < 0 || slot > last_slot)
        return 0;
    return (short)BOARD_TYPE(ids.idSlot[slot]);
}

// Sees the input slots only: the output slots 4 and 5 read as 0 here, and
// `c_core_act_aud_get_id_all` has to be used for them.
short c_core_act_aud_get_id(int inputNo) { return board_id_type(last_mem->lstBoadId, inputNo, 3); }
short c_core_act_aud_get_id_all(int slot) { return board_id_type(last_mem->lstBoadId, slot, 5); }

// Takes the slot from the window's stored inputNo. Both a window outside 0-3 and an input that is
// not a slot 0-3 give -1, so any other result can index the slot arrays.
short c_core_act_aud_return_module(short window)
{
    if (window < 0 || window > 3)
        return -1;
    short slot = last_mem->lstPresetData[window].pstDisplay.inputNo;
    return slot >= 0 && slot <= 3 ? slot : -1;
}

// Searches upwards, so the lower window wins when two show the same slot. Not found is 4 and not
// -1, which is why a caller has to test the upper end of the range as `timecode_flag` does.
short c_core_act_aud_conv_slot_to_window(short slot)
{
    for (short w = 0; w < 4; w++)
        if (last_mem->lstPresetData[w].pstDisplay.inputNo == slot)
            return w;
    return 4;
}

namespace {

bool audio_type(int type) { return type == BOARD_AUDIO || type == BOARD_AUDIO_LOUD; }

}  // namespace

// The result is the unit that measures the window, not the window's own input. With SDI in slot 0,
// shown by window 0, and an audio unit in slot 2, window 0 gives 2. Input types other than SDI,
// MPEG and audio give -1. The search starts at slot 0, so with two units among the inputs the
// lower one serves every window.
short c_core_act_aud_conv_window_to_slot(short window)
{
    const short input = c_core_act_aud_return_module(window);
    if (input == -1)
        return -1;
    const int type = c_core_act_aud_get_id(input);
    if (type != BOARD_SDI && type != BOARD_MPEG && !audio_type(type))
        return -1;
    for (short s = 0; s < 4; s++)
        if (audio_type(c_core_act_aud_get_id(s)))
            return s;
    return -1;
}

int is_valid_slot(short slot) { return slot >= 0 && slot <= 3; }

// ---- display modes and channel mapping --------------------------------------

namespace {

const T_AUDIO &audio_of(short window) { return last_mem->lstPresetData[window].pstAudio; }
T_AUDIO_CONFIG &config_of(short slot) { return last_mem->lstConfigInput[slot].pstAudConfig; }
// The setting reads the other way round from what one might expect: audDolby 1 is the decoder
// switched off, and any other value counts as on. The mix needs the decoder on and mixMode exactly
// 1.
bool dolby_mix(const T_AUDIO &a) { return a.audDolby != 1 && a.mixMode == 1; }

// The audio unit of a window when it is an input slot 0-3, else -1.
short unit_of(short window)
{
    // A result of 0 or more means that both the window and the slot are valid indices, so callers
    // test it before they read `audio_of(window)` or `config_of(slot)`.
    const short s = window >= 0 && window <= 3 ? c_core_act_aud_conv_window_to_slot(window) : -1;
    return is_valid_slot(s) ? s : -1;
}

}  // namespace

// Filled by position, so the order of the four expressions has to follow the struct. noCh 0 is the
// 8-channel display, where dispCh 0 is the lower and 1 the upper group; any other noCh means 16
// channels. A dispCh outside 0-1 in 8 channels leaves all three group flags false. The window is
// not checked here and indexes the presets directly.
CH_GROUP_CONF_ST c_core_act_aud_sub_get_ch_group_config(short window)
{
    const T_AUDIO &a = audio_of(window);
    return CH_GROUP_CONF_ST{a.audDolby != 1, a.noCh == 0 && a.dispCh == 1, a.noCh == 0 && a.dispCh == 0, a.noCh != 0};
}

namespace {

// The code of a status page by `displayMode` 0..7, in 8 and 16 channels;
// the 8-channel status page with the Dolby mix is code 16.
const int status_page_code[2][8] = {
    {0, 7, 9, 11, 12, 13, 14, 0},
    {6, 8, 10, 11, 12, 13, 14, 6},
};

// `sixteen` is the row index and has to be 0 or 1. A displayMode outside 0-7 is treated as page 0
// but returns before the mix test, so in 8 channels it gives 0 and not 16 even with the mix on.
int status_page(const T_AUDIO &a, int sixteen)
{
    if (a.displayMode < 0 || a.displayMode > 7)
        return status_page_code[sixteen][0];
    if (!sixteen && a.displayMode == 0 && dolby_mix(a))
        return 16;
    return status_page_code[sixteen][a.displayMode];
}

}  // namespace

// Reduces the layout settings to one code from 0 to 18. The code indexes `code_rows` and selects
// the readout in `c_core_act_aud_sub_get_meas_value`, so a new code needs a place in both. noCh
// chooses the branch first. With noCh 0, dispMode8 0 and lissaDisp 1 the result is 15 with the
// Dolby mix and 1 without it; with lissaDisp 0 it is 3.
int c_core_act_aud_sub_current_disp_mode(short window)
{
    const T_AUDIO &a = audio_of(window);
    if (a.noCh != 0) {
        switch (a.dispMode16) {
        case 0:
            return 4;
        case 1:
            return a.lissaDisp != 0 ? 5 : 3;
        case 2:
            return status_page(a, 1);
        default:
            return 6;
        }
    }
    switch (a.dispMode8) {
    case 0:
        return a.lissaDisp == 0 ? 3 : dolby_mix(a) ? 15 : 1;
    case 1:
        return 2;
    case 2:
        return status_page(a, 0);
    // Without the mix, dispMode8 3 gives the same codes 1 and 3 as dispMode8 0. The code alone
    // cannot tell the two apart, so `c_core_act_aud_sub_set_disp_mode` looks at dispMode8 once
    // more.
    case 3:
        return dolby_mix(a) ? 17 : a.lissaDisp != 0 ? 1 : 3;
    case 4:
        return 18;
    default:
        return 0;
    }
}

// The result is the column of the `disp_pos_*` tables: 0 single, 1 quad, 2 dual. displayMultiSel 1
// decides first, and displayMultiMode counts only for its other values.
int c_core_act_aud_sub_current_window_mapping(void)
{
    if (last_mem->lstPanel.displayMultiSel == 1)
        return 0;
    return last_mem->lstPanel.displayMultiMode == 1 ? 1 : 2;
}

// Moves a processor input 0-7 into the shown group: +16 for decoded channels, +8 for the upper
// group. The decoder is tested first, so input 3 becomes 19 with the decoder on, whichever group
// is shown, and 11 in the upper group without it. In 16 channels without the decoder the number
// stays. An input outside 0-7 gives 31.
int get_mapping_channel_status(short window, int input)
{
    if (input < 0 || input > 7)
        return 31;
    const CH_GROUP_CONF_ST g = c_core_act_aud_sub_get_ch_group_config(window);
    return g.is_dolby_on ? 16 + input : g.is_8ch_upper ? 8 + input : input;
}

int get_mapping_channel_loudness(short window, int input) { return get_mapping_channel_status(window, input); }

namespace {

// A Lissajous channel 0..15 folded into the shown group, without the
// decoder case; -1 outside 0..15.
int fold_pcm(int p, const CH_GROUP_CONF_ST &g)
{
    // The -1 lets the mix variants tell a number outside 0-15 from channel 0 and choose their own
    // fallback. In the lower group 11 folds to 3, in the upper group 3 becomes 11, and in 16
    // channels both stay.
    if (p < 0 || p > 15)
        return -1;
    return g.is_8ch_lower ? p % 8 : g.is_8ch_upper ? 8 + p % 8 : p;
}

}  // namespace

// With the decoder on only the position within eight channels survives, so 11 becomes 19. A number
// outside 0-15 becomes 0 before the group is looked at; `lissa_single` therefore handles a setting
// of 16 itself.
int rename_tag_lis_s_ch(int p, const CH_GROUP_CONF_ST &g)
{
    if (p < 0 || p > 15)
        return 0;
    return g.is_dolby_on ? 16 + p % 8 : fold_pcm(p, g);
}
int rename_tag_lis_m_ch(int p, const CH_GROUP_CONF_ST &g) { return rename_tag_lis_s_ch(p, g); }
// Mix settings have two ranges. Numbers 0-15 are PCM channels and are folded into the group; 17-24
// are the decoded channels 16-23 counted one higher, with 16 itself dealt with in `lissa_single`.
// So 17 gives 16 and 24 gives 23. Anything else falls to the first channel of the group, 8 or 0.
int rename_tag_lis_s_mix_ch(int p, const CH_GROUP_CONF_ST &g)
{
    if (fold_pcm(p, g) >= 0)
        return fold_pcm(p, g);
    if (p >= 17 && p <= 24)
        return p - 1;
    return g.is_8ch_upper ? 8 : 0;
}
int rename_tag_lis_m_mix_ch_lower(int p, const CH_GROUP_CONF_ST &g) { return fold_pcm(p, g) >= 0 ? fold_pcm(p, g) : 0; }
// Processor 2 carries the decoded channels in the mix: 1-7 become 17-23, while 0 and every number
// outside that range become 16.
int rename_tag_lis_m_mix_ch_upper(int p, const CH_GROUP_CONF_ST &) { return p >= 1 && p <= 7 ? 16 + p : 16; }
// Limits the result to the processor inputs 0-7, with 7 for everything outside 0-6. A -1 would
// come out as 7, so `set_speakers` drops negative entries before it calls this.
int rename_tag_img_ch(int input) { return input >= 0 && input <= 6 ? input : 7; }

namespace {

// Centre positions of the figures by layout (single, quad, dual); the
// fourth element no layout uses.
const int16_t disp_pos_img_x[4] = {259, 266, 262, 1023};
const int16_t disp_pos_img_y[4] = {309, 310, 309, 1023};
const int16_t disp_pos_lis_s_x[4] = {259, 263, 259, 1023};
const int16_t disp_pos_lis_s_y[4] = {309, 311, 309, 1023};
// Quadrants 1..8 of the multiple Lissajous, x and y.
const int16_t disp_pos_lis_m_x[8][4] = {
    {132, 136, 132, 1023}, {386, 390, 386, 1023}, {132, 136, 132, 1023}, {386, 390, 386, 1023},
    {644, 648, 644, 1023}, {898, 902, 898, 1023}, {644, 648, 644, 1023}, {898, 902, 898, 1023},
};
// Indexed like the x table, by quadrant and then by the layout from
// `c_core_act_aud_sub_current_window_mapping`. The 8-channel figure uses the first four rows, the
// 16-channel figure all eight.
const int16_t disp_pos_lis_m_y[8][4] = {
    {486, 486, 486, 1023}, {486, 486, 486, 1023}, {182, 182, 182, 1023}, {182, 182, 182, 1023},
    {486, 486, 486, 1023}, {486, 486, 486, 1023}, {182, 182, 182, 1023}, {182, 182, 182, 1023},
};

enum Centres { CENTRE_NONE, CENTRE_IMAGE, CENTRE_LISSA_SINGLE, CENTRE_MULTI_8, CENTRE_MULTI_16 };

// The display type of each layout: display type, Lissajous calculation
// type, raster enable of all channels, the centres and the channel link.
struct DispModeRow {
    uint16_t disp_type, calc_type, raster;
    Centres centres;
    // False does not switch the link off, it only writes nothing. The Lissajous mapping functions
    // write the 0 or the 1 that their figure needs.
    bool link_on;
};
const DispModeRow dm_status = {3, 0, 0, CENTRE_NONE, false};
const DispModeRow dm_chart = {2, 1, 0, CENTRE_NONE, false};
const DispModeRow dm_meter = {3, 0, 0, CENTRE_NONE, false};
const DispModeRow dm_image = {0, 0, 15, CENTRE_IMAGE, false};
const DispModeRow dm_lissa_single = {1, 0, 1, CENTRE_LISSA_SINGLE, false};
const DispModeRow dm_lissa_multi_8ch = {2, 0, 15, CENTRE_MULTI_8, false};
// Has the display type of the multiple figure, but the raster at 0 and no centres written.
// `c_core_act_aud_sub_set_disp_mode` chooses it for dispMode8 3 in the dual layout.
const DispModeRow dm_lissa_multi_8ch_levelonly = {2, 0, 0, CENTRE_NONE, false};
const DispModeRow dm_lissa_multi_16ch = {2, 0, 255, CENTRE_MULTI_16, true};

// The x and y items of one quadrant lie side by side and those of the next quadrant two further
// on, so q = 2 writes AESEBU_ITEM_Q_1_X + 4. The item constants have to stay in that order.
void centre(short slot, int q, int16_t x, int16_t y)
{
    aud_drv_set_quadrant_center_pos(slot, AESEBU_ITEM_Q_1_X + 2 * q, (uint16_t)x);
    aud_drv_set_quadrant_center_pos(slot, AESEBU_ITEM_Q_1_Y + 2 * q, (uint16_t)y);
}

// Writes the type, calculation and raster, then the centres for the window layout of this moment.
// The unit does not follow a later layout change by itself, so the display mode has to be pushed
// again then, as `act_aes_pos_set` does.
void program_disp_mode(short slot, const DispModeRow &r)
{
    if (!is_valid_slot(slot))
        return;
    aud_drv_set_exec_mode(slot, AESEBU_ITEM_MODE_DISP_TYPE, r.disp_type);
    aud_drv_set_exec_mode(slot, AESEBU_ITEM_MODE_LIS_CALC_TYPE, r.calc_type);
    aud_drv_set_raster_enable(slot, AESEBU_ITEM_RASTER_CHANNEL_ALL, r.raster);
    const int l = c_core_act_aud_sub_current_window_mapping();
    switch (r.centres) {
    case CENTRE_IMAGE:
        centre(slot, 0, disp_pos_img_x[l], disp_pos_img_y[l]);
        break;
    case CENTRE_LISSA_SINGLE:
        centre(slot, 0, disp_pos_lis_s_x[l], disp_pos_lis_s_y[l]);
        break;
    case CENTRE_MULTI_8:
    case CENTRE_MULTI_16:
        // Both figures share one table; the 16-channel figure goes on to quadrants 5-8, which hold
        // the figures of processor 2.
        for (int q = 0; q < (r.centres == CENTRE_MULTI_8 ? 4 : 8); q++)
            centre(slot, q, disp_pos_lis_m_x[q][l], disp_pos_lis_m_y[q][l]);
        break;
    case CENTRE_NONE:
        break;
    }
    if (r.link_on)
        aud_drv_lissa_meter_ch_link(slot, 1);
}

}  // namespace

void c_core_act_aud_sub_set_disp_mode_status(short slot) { program_disp_mode(slot, dm_status); }
void c_core_act_aud_sub_set_disp_mode_chart(short slot) { program_disp_mode(slot, dm_chart); }
void c_core_act_aud_sub_set_disp_mode_meter(short slot) { program_disp_mode(slot, dm_meter); }
void c_core_act_aud_sub_set_disp_mode_image(short slot) { program_disp_mode(slot, dm_image); }
void c_core_act_aud_sub_set_disp_mode_lissa_single(short slot) { program_disp_mode(slot, dm_lissa_single); }
void c_core_act_aud_sub_set_disp_mode_lissa_multi_8ch(short slot) { program_disp_mode(slot, dm_lissa_multi_8ch); }
void c_core_act_aud_sub_set_disp_mode_lissa_multi_8ch_levelonly(short slot)
{
    program_disp_mode(slot, dm_lissa_multi_8ch_levelonly);
}
void c_core_act_aud_sub_set_disp_mode_lissa_multi_16ch(short slot) { program_disp_mode(slot, dm_lissa_multi_16ch); }

namespace {

// 26 is 0x1A, the code that the SILENT output words hold in both bytes. The loudness mapping gives
// it to processor inputs that no loudness channel uses.
enum { NO_SOURCE = 26 };

// The eight inputs of a processor, written in pairs: (right << 8) | left.
void set_inputs(short slot, int dsp, const int (&code)[8])
{
    // Input 2k goes into the low byte and 2k + 1 into the high byte of word k, so codes 0 and 1
    // make 0x0100 in word 0. Each code is cut to five bits, 0-31, so that a wrong one cannot spill
    // into its neighbour.
    for (int k = 0; k < 4; k++)
        aud_drv_set_input(slot, dsp, AESEBU_ITEM_AUDIO_0_CH_LR + k, (uint16_t)((code[2 * k + 1] & 0x1F) << 8 | (code[2 * k] & 0x1F)));
}
void set_inputs_from(short slot, int dsp, int first)
{
    int code[8];
    for (int k = 0; k < 8; k++)
        code[k] = first + k;
    set_inputs(slot, dsp, code);
}
void set_group_inputs(short window, short slot, int dsp)
{
    int code[8];
    for (int k = 0; k < 8; k++)
        code[k] = get_mapping_channel_status(window, k);
    set_inputs(slot, dsp, code);
}
// The four quadrants of a multiple figure: quadrant q shows input 2q-2 on
// y against 2q-1 on x.
void set_multi_quadrants(short slot, int dsp)
{
    // Each figure takes one byte, y in the high and x in the low four bits. In 0x2301 the low byte
    // 0x01 is the first figure, input 0 on y against 1 on x, and the high byte 0x23 is the second,
    // input 2 against 3.
    aud_drv_set_lissa_disp_channel(slot, dsp, AESEBU_ITEM_LIS_Q_12_XY, 0x2301);
    aud_drv_set_lissa_disp_channel(slot, dsp, AESEBU_ITEM_LIS_Q_34_XY, 0x6745);
}
void set_single_quadrant(short slot, int y, int x)
{
    aud_drv_set_lissa_disp_channel(slot, AESEBU_ITEM_DSP_1, AESEBU_ITEM_LIS_Q_1_XY, (uint16_t)((y & 0xF) << 4 | (x & 0xF)));
}

// The image pair inputs shifted into the group: +16 with the decoder on
// (unless `mix`), +8 for the upper group.
void set_image_inputs(short window, short slot, bool mix)
{
    const CH_GROUP_CONF_ST g = c_core_act_aud_sub_get_ch_group_config(window);
    // In the mix the decoded channels are left to processor 2, so processor 1 keeps the PCM group:
    // the upper group gives 8 there, where the plain case with the decoder on gives 16.
    const int shift = g.is_dolby_on && !mix ? 16 : g.is_8ch_upper ? 8 : 0;
    set_inputs_from(slot, AESEBU_ITEM_DSP_1, shift);
    // Speakers name processor inputs 0-7 and not channels, so the group shift goes into the inputs
    // alone and the stored speaker settings are used as they are.
    aud_set_image_channel(window);
}

// The multiple-Lissajous settings of inputs 0-7 of the lower (L1..R4) or
// upper (L5..R8) processor.
void lissa_multi_settings(const T_AUDIO &a, bool upper, int (&p)[8])
{
    // The values come in left and right pairs, which is the order `set_multi_quadrants` counts on:
    // elements 0 and 1 make the first figure, 6 and 7 the fourth.
    const int16_t lower[8] = {a.audLisMulL1, a.audLisMulR1, a.audLisMulL2, a.audLisMulR2,
                              a.audLisMulL3, a.audLisMulR3, a.audLisMulL4, a.audLisMulR4};
    const int16_t high[8] = {a.audLisMulL5, a.audLisMulR5, a.audLisMulL6, a.audLisMulR6,
                             a.audLisMulL7, a.audLisMulR7, a.audLisMulL8, a.audLisMulR8};
    for (int k = 0; k < 8; k++)
        p[k] = upper ? high[k] : lower[k];
}

// Maps the single figure in one of three ways: the analogue pair, the image inputs when a side is
// set to 16, or the plain channel group. The quadrant names processor inputs and not channels, so
// its numbers only mean something together with the inputs written just before it.
void lissa_single(short window, bool mix)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const T_AUDIO &a = audio_of(window);
    const CH_GROUP_CONF_ST g = c_core_act_aud_sub_get_ch_group_config(window);
    // The window's own input has to be the loudness unit; an SDI window that such a unit measures
    // does not come this way. 25 << 8 | 24 is 0x1918, the same word as ANALOG_PAIR further down,
    // and its two halves become inputs 0 and 1.
    if (c_core_act_aud_get_id(c_core_act_aud_return_module(window)) == BOARD_AUDIO_LOUD && a.inputSelect_A == 1) {
        aud_drv_set_input(slot, AESEBU_ITEM_DSP_1, AESEBU_ITEM_AUDIO_0_CH_LR, 25 << 8 | 24);
        set_single_quadrant(slot, 0, 1);
        return;
    }
    const int16_t l = mix ? a.audLisSgl_Mix_L : a.audLisSglL, r = mix ? a.audLisSgl_Mix_R : a.audLisSglR;
    if (l == 16 || r == 16) {
        set_image_inputs(window, slot, mix);
        aud_drv_lissa_meter_ch_link(slot, 0);
        const auto fold = mix ? rename_tag_lis_s_mix_ch : rename_tag_lis_s_ch;
        // The side set to 16 takes processor input 8 on the left or 9 on the right, and the other
        // side goes through the rename function. With l = 16 and r = 3 in the lower group, y is 8
        // and x is 3. `set_single_quadrant` keeps four bits, so a decoded channel 19 becomes input
        // 3, where the shifted inputs carry it.
        set_single_quadrant(slot, l == 16 ? 8 : fold(l, g), r == 16 ? 9 : fold(r, g));
        return;
    }
    set_group_inputs(window, slot, AESEBU_ITEM_DSP_1);
    aud_drv_lissa_meter_ch_link(slot, 0);
    set_single_quadrant(slot, a.audLisSglL % 8, a.audLisSglR % 8);
}

void set_speakers(short slot, int dsp, const int (&input)[8])
{
    // Callers pass their inputs in the order of this table: L, R, C, LFE, SL, SR, RL, RR. Another
    // order would swap speakers without any error. A negative entry writes nothing, so the unit
    // keeps that speaker's earlier input.
    static const int speaker[8] = {AESEBU_ITEM_IMG_CH_L,  AESEBU_ITEM_IMG_CH_R,  AESEBU_ITEM_IMG_CH_C,
                                   AESEBU_ITEM_IMG_CH_LFE, AESEBU_ITEM_IMG_CH_SL, AESEBU_ITEM_IMG_CH_SR,
                                   AESEBU_ITEM_IMG_CH_RL, AESEBU_ITEM_IMG_CH_RR};
    for (int k = 0; k < 8; k++)
        if (input[k] >= 0)
            aud_drv_set_image_disp_channel(slot, dsp, speaker[k], (uint16_t)rename_tag_img_ch(input[k]));
}

}  // namespace

void aud_set_image_channel(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const T_AUDIO &a = audio_of(window);
    set_speakers(slot, AESEBU_ITEM_DSP_1,
                 {a.audImgL, a.audImgR, a.audImgC, a.audImgLFE, a.audImgSL, a.audImgSR, a.audImgRL, a.audImgRR});
}

void c_core_act_aud_sub_set_channel_mapping_status_8ch(short window)
{
    if (const short slot = unit_of(window); slot >= 0)
        set_group_inputs(window, slot, AESEBU_ITEM_DSP_1);
}

void c_core_act_aud_sub_set_channel_mapping_status_8ch_mix(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    // The mix needs both processors: the PCM group goes to the first and the decoded channels
    // 16-23 to the second.
    set_inputs_from(slot, AESEBU_ITEM_DSP_1, c_core_act_aud_sub_get_ch_group_config(window).is_8ch_upper ? 8 : 0);
    set_inputs_from(slot, AESEBU_ITEM_DSP_2, 16);
}

void c_core_act_aud_sub_set_channel_mapping_status_16ch(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    // Processor 1 follows the group mapping, so with the decoder on it gets channels 16-23 instead
    // of 0-7. Processor 2 has channels 8-15 in both cases.
    set_group_inputs(window, slot, AESEBU_ITEM_DSP_1);
    set_inputs_from(slot, AESEBU_ITEM_DSP_2, 8);
}

void c_core_act_aud_sub_set_channel_mapping_image(short window)
{
    if (const short slot = unit_of(window); slot >= 0)
        set_image_inputs(window, slot, false);
}

void c_core_act_aud_sub_set_channel_mapping_image_mix(short window)
{
    if (const short slot = unit_of(window); slot >= 0)
        set_image_inputs(window, slot, true);
}

void c_core_act_aud_sub_set_channel_mapping_lissa_single(short window) { lissa_single(window, false); }
void c_core_act_aud_sub_set_channel_mapping_lissa_single_mix(short window) { lissa_single(window, true); }

void c_core_act_aud_sub_set_channel_mapping_lissa_multi_8ch(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const CH_GROUP_CONF_ST g = c_core_act_aud_sub_get_ch_group_config(window);
    int p[8], code[8];
    // The settings L5..R8 serve whenever the lower group is not the one shown. Each setting is
    // then folded into the group, so a 3 becomes channel 11 in the upper group and channel 19 with
    // the decoder on.
    lissa_multi_settings(audio_of(window), !g.is_8ch_lower, p);
    for (int k = 0; k < 8; k++)
        code[k] = rename_tag_lis_m_ch(p[k], g);
    set_inputs(slot, AESEBU_ITEM_DSP_1, code);
    aud_drv_lissa_meter_ch_link(slot, 1);
    set_multi_quadrants(slot, AESEBU_ITEM_DSP_1);
}

void c_core_act_aud_sub_set_channel_mapping_lissa_multi_8ch_mix(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const T_AUDIO &a = audio_of(window);
    const CH_GROUP_CONF_ST g = c_core_act_aud_sub_get_ch_group_config(window);
    int p[8], lower[8], upper[8];
    lissa_multi_settings(a, !g.is_8ch_lower, p);
    const int16_t mix[8] = {a.audLisMul_Mix_L5, a.audLisMul_Mix_R5, a.audLisMul_Mix_L6, a.audLisMul_Mix_R6,
                            a.audLisMul_Mix_L7, a.audLisMul_Mix_R7, a.audLisMul_Mix_L8, a.audLisMul_Mix_R8};
    // Processor 1 takes PCM channels from the ordinary settings and processor 2 decoded channels
    // from the mix settings. The fallbacks differ: a PCM number outside 0-15 becomes channel 0, a
    // mix number outside 1-7 becomes channel 16.
    for (int k = 0; k < 8; k++) {
        lower[k] = rename_tag_lis_m_mix_ch_lower(p[k], g);
        upper[k] = rename_tag_lis_m_mix_ch_upper(mix[k], g);
    }
    set_inputs(slot, AESEBU_ITEM_DSP_1, lower);
    set_inputs(slot, AESEBU_ITEM_DSP_2, upper);
    aud_drv_lissa_meter_ch_link(slot, 1);
    set_multi_quadrants(slot, AESEBU_ITEM_DSP_1);
    set_multi_quadrants(slot, AESEBU_ITEM_DSP_2);
}

void c_core_act_aud_sub_set_channel_mapping_lissa_multi_16ch(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const T_AUDIO &a = audio_of(window);
    const CH_GROUP_CONF_ST g = c_core_act_aud_sub_get_ch_group_config(window);
    // Processor 1 takes the settings L1..R4 and processor 2 takes L5..R8. The loop counts through
    // the item constants, so AESEBU_ITEM_DSP_1 and AESEBU_ITEM_DSP_2 have to be consecutive.
    for (int dsp = AESEBU_ITEM_DSP_1; dsp <= AESEBU_ITEM_DSP_2; dsp++) {
        int p[8], code[8];
        lissa_multi_settings(a, dsp == AESEBU_ITEM_DSP_2, p);
        for (int k = 0; k < 8; k++)
            code[k] = rename_tag_lis_m_ch(p[k], g);
        set_inputs(slot, dsp, code);
        set_multi_quadrants(slot, dsp);
    }
    aud_drv_lissa_meter_ch_link(slot, 1);
}

// Gives processor 1 the shown group and processor 2 the channels that count for loudness. On
// processor 2 an input keeps its place: input k carries channel k of the group if some loudness
// channel uses it and NO_SOURCE if not. The speakers then choose among these inputs.
void c_core_act_aud_sub_set_channel_mapping_loudness(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    // Processor 1: the group channels, each speaker its own input.
    set_group_inputs(window, slot, AESEBU_ITEM_DSP_1);
    set_speakers(slot, AESEBU_ITEM_DSP_1, {0, 1, 2, 3, 4, 5, 6, 7});
    set_multi_quadrants(slot, AESEBU_ITEM_DSP_1);

    // Processor 2: the loudness channels of the unit's settings (8 = none).
    const T_AUDIO_CONFIG &c = config_of(slot);
    enum { L, R, C, LFE, LS, RS, RL, RR };
    int ch[8] = {c.audLoudLch, c.audLoudRch, c.audLoudCch, c.audLoudLFEch,
                 c.audLoudLsch, c.audLoudRsch, c.audLoudRlch, c.audLoudRrch};
    // Anything outside 0-7 becomes 8, the mark for no channel, so that the shifts below stay
    // within the eight input bits.
    for (int &v : ch)
        if (v < 0 || v > 7)
            v = 8;
    // A mono main mode uses the left channel for both sides, and sub mode 1 does the same for the
    // sub pair. This has to come before the mask is built from `ch`.
    if (c.audLoudChModeMain == 0)
        ch[R] = ch[L];
    if (c.audLoudChModeSub == 1)
        ch[RR] = ch[RL];
    const bool surround = c.audLoudChModeMain == 2 || c.audLoudChModeMain == 3, sub = is_loud_subch_on(slot);
    unsigned m = 0;
    // Sets one bit for each input in use; two loudness channels on the same input share a bit. In
    // stereo with L on 0 and R on 1 and no sub channels, m becomes 3.
    auto add = [&](int which) {
        if (ch[which] != 8)
            m |= 1u << ch[which];
    };
    add(L);
    if (c.audLoudChModeMain != 0)
        add(R);
    if (surround)
        for (int k : {C, LFE, LS, RS})
            add(k);
    if (sub) {
        add(RL);
        add(RR);
    }
    int code[8], f = 0;
    for (int k = 0; k < 8; k++)
        code[k] = m >> k & 1 ? get_mapping_channel_loudness(window, k) : NO_SOURCE;
    // Looks for the lowest input without a source. With m = 3 that is input 2, and speakers that
    // the channel mode does not use are pointed at it, so they do not pick up a programme channel.
    // With all eight inputs in use there is no such input, and f falls back to 0.
    while (f < 8 && (m >> f & 1))
        f++;
    if (f == 8)
        f = 0;
    set_inputs(slot, AESEBU_ITEM_DSP_2, code);
    // Speakers L, R, C, LFE, SL, SR, RL, RR; -1 leaves one unwritten.
    auto own = [&](int which) { return ch[which] == 8 ? -1 : ch[which]; };
    // A speaker the mode uses but that has no channel assigned gets -1 and keeps what the unit
    // had; one the mode does not use gets the empty input f.
    set_speakers(slot, AESEBU_ITEM_DSP_2,
                 {own(L), own(R), surround ? own(C) : f, surround ? own(LFE) : f, surround ? own(LS) : f,
                  surround ? own(RS) : f, sub ? own(RL) : f, sub ? own(RR) : f});
    aud_drv_set_loud_short_term_proc_sub_ch(slot, 0xC0);
    aud_drv_set_dsp(slot, 0x12);
}

namespace {

// One translation of a window setting into the unit's numbering: the
// values listed, everything else `other`.
struct Rename {
    int16_t from;
    uint16_t to;
};
// Searches the table from the front and falls back to `other`, so an out-of-range setting still
// yields a defined code. In `holdtime` 3 stays 3, 11 becomes 15, and 1 or 12 are not listed and
// become 1.
template <size_t N>
uint16_t rename(const Rename (&table)[N], uint16_t other, int16_t v)
{
    for (const Rename &r : table)
        if (r.from == v)
            return r.to;
    return other;
}

const Rename meter_res[] = {{1, 1}, {2, 2}, {3, 3}};
const Rename meter_res_a[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 3}};
const Rename meter_rettime[] = {{2, 2}, {5, 2}};
const Rename meter_dyna[] = {{1, 2}, {2, 1}};
const Rename holdtime[] = {{0, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 15}};
const Rename lis_form[] = {{0, 0}};
const Rename agc_on_zero[] = {{0, 1}};
const Rename img_surr[] = {{0, 0}, {2, 2}};

// Checks the slot in one place, so a setter called with the -1 of a failed lookup writes nothing.
void exec(short slot, int item, uint16_t v)
{
    if (is_valid_slot(slot))
        aud_drv_set_exec_mode(slot, item, v);
}

}  // namespace

// A loudness unit numbers its responses differently, so the call is handed to the `_a` version:
// value 4 gives type 3 there but would give 0 in the plain table.
void c_core_act_aud_sub_set_meter_response(short slot, short value)
{
    if (is_valid_slot(slot) && BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]) == BOARD_AUDIO_LOUD)
        c_core_act_aud_sub_set_meter_response_a(slot, value);
    else
        exec(slot, AESEBU_ITEM_MODE_METER_TYPE, rename(meter_res, 0, value));
}
void c_core_act_aud_sub_set_meter_response_a(short slot, short value)
{
    exec(slot, AESEBU_ITEM_MODE_METER_TYPE, rename(meter_res_a, 0, value));
    // Responses 1 and 2 share meter type 1, and 4 and 5 share type 3; the return time tells them
    // apart, being 2 for responses 2 and 5 and 0 for the others.
    exec(slot, AESEBU_ITEM_MODE_RETTIME, rename(meter_rettime, 0, value));
}
void c_core_act_aud_sub_set_meter_dynamic(short slot, short value)
{
    exec(slot, AESEBU_ITEM_MODE_DYNAMIC, rename(meter_dyna, 0, value));
}
void c_core_act_aud_sub_set_peak_hold_time(short slot, short value)
{
    exec(slot, AESEBU_ITEM_MODE_PEAK_HOLDTIME, rename(holdtime, 1, value));
}
void c_core_act_aud_sub_set_lissa_form(short slot, short value) { exec(slot, AESEBU_ITEM_MODE_LIS_DISP, rename(lis_form, 1, value)); }
// The stored gain runs against the register: 0 is written as 1, which turns the automatic gain on,
// and every other value is written as 0.
void c_core_act_aud_sub_set_lissa_gain(short slot, short value) { exec(slot, AESEBU_ITEM_MODE_LIS_AGC, rename(agc_on_zero, 0, value)); }
void c_core_act_aud_sub_set_image_surround(short slot, short value)
{
    exec(slot, AESEBU_ITEM_MODE_IMG_DISP, rename(img_surr, 1, value));
}
void c_core_act_aud_sub_set_image_gain(short slot, short value) { exec(slot, AESEBU_ITEM_MODE_IMG_AGC, rename(agc_on_zero, 0, value)); }
void c_core_act_aud_sub_set_wave_aspect(short slot)
{
    const int16_t model = manage.comm->model;
    // Models 0 and 2 get 0 whatever aspect is stored; the other models get the stored aspect.
    exec(slot, AESEBU_ITEM_MODE_IMG_WAVE, model == 0 || model == 2 ? 0 : (uint16_t)last_mem->lstSystem.aspect);
}
void c_core_act_aud_sub_set_error_clip_sample(short slot, short value)
{
    if (is_valid_slot(slot))
        aud_drv_set_clip_sample(slot, (uint16_t)value);
}
void c_core_act_aud_sub_set_error_mute_sample(short slot, short value)
{
    if (is_valid_slot(slot))
        aud_drv_set_mute_sample(slot, (uint16_t)value);
}

// Any sub mode other than 0 counts as on; code that needs to tell 1 from 2 reads the setting
// itself. A slot outside 0-3 counts as off.
int is_loud_subch_on(short slot) { return is_valid_slot(slot) && config_of(slot).audLoudChModeSub != 0; }

int is_aud_input_analog(short window)
{
    if (window < 0 || window > 3)
        return 0;
    const short s = c_core_act_aud_return_module(window);
    // Reads the board from `lstRealBoadId`, where the other lookups here use `lstBoadId`. A window
    // without a slot passes -1, which `board_id_type` answers with BOARD_NONE, so the result is 0.
    return board_id_type(last_mem->lstRealBoadId, s, 3) == BOARD_AUDIO_LOUD && audio_of(window).inputSelect_A == 1;
}

// ---- the audio segment and the readout ----------------------------------------

uint8_t tstbyte[4][16][24];
uint16_t lock_prev;
AUD_CH_STATE_ST chstate[4];

// Null until `act_aes_init` points it at the shared memory of `manage`. It is an overlay on memory
// that is not allocated or freed here.
AUDIO_DATA_ST *aud_seg;

namespace {

enum { NOT_READ = 2 };   // byte 0 of a channel-status block not read

// Byte 2 of the channel-status block: the word length by bits 3-5 when
// bits 0-2 give the 20-bit (0, 2) or 24-bit (4) maximum.
const uint8_t word_length_20[8] = {20, 16, 18, 20, 19, 20, 17, 20};
const uint8_t word_length_24[8] = {24, 20, 22, 24, 23, 24, 21, 24};

// Bits 0-2 choose the table and bits 3-5 the entry: 0x08 has low bits 0 and entry 1 and gives 16,
// 0x0C has low bits 4 and entry 1 and gives 20. Other low bits give 24. A cleared block has 0 in
// this byte and so reads as 20 bits.
int word_length(uint8_t b)
{
    const int i = (b >> 3) & 7;
    switch (b & 7) {
    case 0:
    case 2:
        return word_length_20[i];
    case 4:
        return word_length_24[i];
    default:
        return 24;
    }
}

// The error counters of one kind: its register reader, and whether it
// counts mutes (which an MPEG source does not have). Each kind keeps the
// half (0 or 8) it read last.
struct ErrorKind {
    uint16_t (*read)(short slot, int ch);
    bool mute;
};
const ErrorKind error_kinds[] = {
    {aud_drv_get_error_count_level_over, false}, {aud_drv_get_error_count_clip, false},
    {aud_drv_get_error_count_mute, true},        {aud_drv_get_error_count_parity, false},
    {aud_drv_get_error_count_validity, false},   {aud_drv_get_error_count_crc, false},
    {aud_drv_get_error_count_code_vio, false},
};
// The order has to match `error_kinds`, because these names index both that table and
// `error_half`.
enum { KIND_OVER, KIND_CLIP, KIND_MUTE, KIND_PARITY, KIND_VALIDITY, KIND_CRC, KIND_CODE_VIO, KINDS };
int error_half[KINDS];

void read_error_half(short slot, int kind, uint16_t *counts)
{
    if (!is_valid_slot(slot) || !counts)
        return;
    // The half flips on each call: the first call of a kind reads counters 8-15, the next one 0-7.
    // A call touches eight of the sixteen counts, so the caller has to keep its array between
    // calls to see them all.
    const int h = error_half[kind] = error_half[kind] ? 0 : 8;
    const short source = config_of(slot).relSlot;
    // The related slot decides whether the source is MPEG, not the slot of the unit itself. The
    // register is then not read at all.
    const bool mpeg_source = error_kinds[kind].mute && c_core_act_aud_get_id(source) == BOARD_MPEG;
    for (int ch = h; ch < h + 8; ch++)
        counts[ch] = mpeg_source ? 0 : error_kinds[kind].read(slot, ch);
}

// The block of one channel from its FIFO: wait for a ready block, start at
// position 0 (the FIFO is reset and tried again otherwise), then store each
// byte at its position up to position 23.
template <typename Status, typename Data, typename Reset>
void read_fifo_block(short slot, short ch, uint8_t *buf, Status status, Data data, Reset reset)
{
    if (!is_valid_slot(slot) || ch < 0 || ch > 15 || !buf)
        return;
    // Makes up to three attempts. Each one needs a ready status within two polls; if none comes,
    // the function returns with `buf` untouched and the previous block stays in place.
    for (int restart = 0; restart <= 2; restart++) {
        bool ready = false;
        for (int poll = 0; poll < 2 && !ready; poll++)
            ready = status(slot, ch, nullptr) == 1;
        if (!ready)
            return;
        T_AESEBU_C_ST_DT e{};
        data(slot, ch, &e);
        // A first byte at another position means that reading began inside a block. Resetting the
        // FIFO lines it up for the next attempt, and after a third miss `buf` is still unchanged.
        if (e.pos != 0) {
            reset(slot, ch);
            continue;
        }
        buf[0] = (uint8_t)e.data;
        // The count of 24 bounds the loop even if position 23 does not turn up. Each byte is
        // stored by its own position and not by the loop count, so a lost byte leaves one older
        // value and does not shift the rest.
        for (int n = 0; n < 24; n++) {
            data(slot, ch, &e);
            if (e.pos <= 23)
                buf[e.pos] = (uint8_t)e.data;
            if (e.pos == 23)
                break;
        }
        return;
    }
}

}  // namespace

void c_core_act_aud_sub_get_error_level_over_16ch(short slot, uint16_t *c) { read_error_half(slot, KIND_OVER, c); }
void c_core_act_aud_sub_get_error_clip_16ch(short slot, uint16_t *c) { read_error_half(slot, KIND_CLIP, c); }
void c_core_act_aud_sub_get_error_mute_16ch(short slot, uint16_t *c) { read_error_half(slot, KIND_MUTE, c); }
void c_core_act_aud_sub_get_error_parity_16ch(short slot, uint16_t *c) { read_error_half(slot, KIND_PARITY, c); }
void c_core_act_aud_sub_get_error_validity_16ch(short slot, uint16_t *c) { read_error_half(slot, KIND_VALIDITY, c); }
void c_core_act_aud_sub_get_error_crc_16ch(short slot, uint16_t *c) { read_error_half(slot, KIND_CRC, c); }
void c_core_act_aud_sub_get_error_code_vio_16ch(short slot, uint16_t *c) { read_error_half(slot, KIND_CODE_VIO, c); }

void c_core_act_aud_sub_get_meas_value_status_16ch(short slot, AUDIO_MEAS_DATA_ST *d)
{
    if (!d)
        return;
    c_core_act_aud_sub_get_error_level_over_16ch(slot, d->err_level_over);
    c_core_act_aud_sub_get_error_clip_16ch(slot, d->err_clip);
    c_core_act_aud_sub_get_error_mute_16ch(slot, d->err_mute);
    c_core_act_aud_sub_get_error_parity_16ch(slot, d->err_parity);
    c_core_act_aud_sub_get_error_validity_16ch(slot, d->err_validity);
    c_core_act_aud_sub_get_error_crc_16ch(slot, d->err_crc);
    c_core_act_aud_sub_get_error_code_vio_16ch(slot, d->err_code_vio);
}
void c_core_act_aud_sub_get_meas_value_status_8ch(short slot, AUDIO_MEAS_DATA_ST *d)
{
    c_core_act_aud_sub_get_meas_value_status_16ch(slot, d);
}

// Returns 0 whether or not a block was read. The caller cannot tell the two apart and finds the
// earlier contents in `buf` when nothing was ready.
int c_core_act_aud_sub_get_channel_status(short slot, short ch, uint8_t *buf)
{
    read_fifo_block(slot, ch, buf, aud_drv_get_c_status, aud_drv_get_c_data, aud_drv_reset_c_status_fifo);
    return 0;
}
int c_core_act_aud_sub_get_user_status(short slot, short ch, uint8_t *buf)
{
    read_fifo_block(slot, ch, buf, aud_drv_get_u_status, aud_drv_get_u_data, aud_drv_reset_u_status_fifo);
    return 0;
}

// Copies the block that `c_core_act_aud_check_status` collected and does not touch the FIFO, so
// the data is as old as that channel's last turn there. User bits, by contrast, are read from
// their FIFO at the moment of the call.
void c_core_act_aud_sub_get_meas_value_channel_status(short slot, short ch, AUDIO_MEAS_DATA_ST *d)
{
    if (is_valid_slot(slot) && ch >= 0 && ch <= 15 && d)
        memcpy(d->ch_status, tstbyte[slot][ch], sizeof d->ch_status);
}
void c_core_act_aud_sub_get_meas_value_user_bit(short slot, short ch, AUDIO_MEAS_DATA_ST *d)
{
    if (d)
        c_core_act_aud_sub_get_user_status(slot, ch, d->user_bit);
}

// Gives one bit for each channel, 1 for locked. The driver reports the unlocked channels, so its
// word is inverted: 0x0003 becomes 0xFFFC. SDI takes its word from the shared error table and
// gives 0 without one. MPEG and the analogue input count as locked on all channels.
uint16_t c_core_act_aud_sub_get_src_channel_lock(short window)
{
    if (window < 0 || window > 3)
        return 0;
    switch (c_core_act_aud_get_id(c_core_act_aud_return_module(window))) {
    case BOARD_SDI:
        return manage.shmaddr_err ? reinterpret_cast<const T_ERROR_TABLE *>(manage.shmaddr_err)->tErrorDetectPrint[window].audio.all : 0;
    case BOARD_AUDIO_LOUD:
        if (audio_of(window).inputSelect_A == 1)
            return 0xFFFF;
        [[fallthrough]];
    case BOARD_AUDIO: {
        const short slot = unit_of(window);
        return slot < 0 ? 0 : (uint16_t)~aud_drv_get_channel_unlock(slot, AESEBU_ITEM_INPUT_AESEBU_ALL);
    }
    case BOARD_MPEG:
        return 0xFFFF;
    default:
        return 0;
    }
}

// With the decoder on, the shown channels are the eight decoded ones, so the answer is 0x00FF
// whatever the source reports, in 16 channels and also without the mix. In the remaining cases it
// is the word of the source.
uint16_t c_core_act_aud_sub_get_channel_lock(short window)
{
    const uint16_t src = c_core_act_aud_sub_get_src_channel_lock(window);
    if (window < 0 || window > 3)
        return src;
    const T_AUDIO &a = audio_of(window);
    if (a.audDolby != 1 && (a.noCh != 0 || a.mixMode == 0))
        return 0x00FF;
    return src;
}

// Refreshes of the Dolby stream status (0-14) and of the program description
// text (0-3): each reads its slower parts only at 0.  They start again with
// the audio side.
namespace {
int dolby_cadence, pdtext_cadence;
}  // namespace

void c_core_act_aud_sub_get_status_dolby_stream(short window)
{
    const short slot = unit_of(window);
    if (slot < 0 || !aud_seg)
        return;
    const T_AUDIO_CONFIG &c = config_of(slot);
    const T_AUDIO &a = audio_of(window);
    auto &y = aud_seg->yametadata[slot];
    y.dstrmstat = (int16_t)c_core_act_aud_sub_dolby_get_stream_status(c.relSlot, c.relSlot_Ab, a.audDolbyGroup);
    y.frameloc_h = (int16_t)c_core_act_aud_sub_dolby_get_frame_loc_h(c.relSlot, c.relSlot_Ab, a.audDolbyGroup);
    y.frameloc_v = (int16_t)c_core_act_aud_sub_dolby_get_frame_loc_v(c.relSlot, c.relSlot_Ab, a.audDolbyGroup);
    // The stream state and frame position above are read on every call; the CRC count comes on
    // call 0 and the metadata on call 8 of a cycle of 15, so the two slower reads do not fall into
    // one pass.
    if (dolby_cadence == 0) {
        // A count the module did not give keeps the last one.
        (a.audDolby != 0 ? c_core_act_aud_sub_dolby_d_crc_error : c_core_act_aud_sub_dolby_e_crc_error)(slot, &y.dolby_crc_raw);
        // A reset does not clear the raw count but stores it as the reference, and the shown count
        // is the difference: raw 105 with reference 100 gives 5. The cast to 16 bits keeps this
        // right after the raw count has wrapped, so raw 2 with reference 65534 gives 4.
        y.dolby_crc = (uint16_t)(y.dolby_crc_raw - y.dolby_crc_ref);
    } else if (dolby_cadence == 8) {
        c_core_act_aud_sub_get_dolby_metadata(slot, &aud_seg->metadata[slot]);
        y.bsfmt = (uint16_t)aud_seg->metadata[slot].bsfmt;
    }
    dolby_cadence = (dolby_cadence + 1) % 15;
}

void c_core_act_aud_sub_get_correlation_16ch(short slot, uint32_t *corr)
{
    if (!is_valid_slot(slot) || !corr)
        return;
    // Values 0-3 come from processor 1 and 4-7 from processor 2, so `corr` needs room for eight.
    for (int i = 0; i < 4; i++) {
        corr[i] = aud_drv_get_correlation(slot, AESEBU_ITEM_DSP_1, i);
        corr[i + 4] = aud_drv_get_correlation(slot, AESEBU_ITEM_DSP_2, i);
    }
}

// Makes one readout pass for a window. The display-mode code selects which status is read; the
// lock, the word length and the channel-status check follow for every code. The lock has to be
// written before the search for the word length uses it. `c_core_act_aud_check_status` comes last,
// so the word length is taken from blocks that earlier passes collected.
void c_core_act_aud_sub_get_meas_value(short window)
{
    const short slot = unit_of(window);
    if (slot < 0 || !aud_seg)
        return;
    AUDIO_MEAS_DATA_ST &d = aud_seg->data[slot];
    const T_AUDIO &a = audio_of(window);
    // Moves an 8-channel choice into the shown group: statusCh8 2 reads channel 10 when the lower
    // group is not the one shown.
    const int g = c_core_act_aud_sub_get_ch_group_config(window).is_8ch_lower ? 0 : 8;
    switch (c_core_act_aud_sub_current_disp_mode(window)) {
    case 0:
    case 16:
    case 17:
        c_core_act_aud_sub_get_meas_value_status_8ch(slot, &d);
        c_core_act_aud_sub_get_meas_value_channel_status(slot, (short)(a.statusCh8 + g), &d);
        if (a.audDolby != 1)
            c_core_act_aud_sub_get_status_dolby_stream(window);
        break;
    case 6:
    case 8:
    case 10:
        c_core_act_aud_sub_get_meas_value_status_16ch(slot, &d);
        c_core_act_aud_sub_get_meas_value_channel_status(slot, a.statusCh16, &d);
        c_core_act_aud_sub_get_meas_value_user_bit(slot, a.userCh16, &d);
        break;
    case 7:
        c_core_act_aud_sub_get_meas_value_channel_status(slot, (short)(a.statusCh8 + g), &d);
        break;
    case 9:
        c_core_act_aud_sub_get_meas_value_user_bit(slot, (short)(a.userCh8 + g), &d);
        break;
    case 11:
        // The program text is read on one pass in four, and only for a program number 0-7, as the
        // number indexes `pdtext_ascii`. The case then falls through to the metadata that the
        // other Dolby pages read as well.
        if (pdtext_cadence == 0 && a.statusDolby_E_MetaPrm >= 0 && a.statusDolby_E_MetaPrm < 8)
            c_core_act_aud_sub_dolby_e_get_metadata_program_description_text(
                slot, a.statusDolby_E_MetaPrm, aud_seg->metadata[slot].pdtext_ascii[a.statusDolby_E_MetaPrm]);
        pdtext_cadence = (pdtext_cadence + 1) % 4;
        [[fallthrough]];
    case 12:
    case 13:
    case 14:
        c_core_act_aud_sub_get_dolby_metadata(slot, &aud_seg->metadata[slot]);
        break;
    case 18:
        c_core_act_aud_sub_get_correlation_16ch(slot, d.correlation);
        break;
    default:
        break;
    }
    d.lock = c_core_act_aud_sub_get_channel_lock(window);
    d.srclock = c_core_act_aud_sub_get_src_channel_lock(window);
    // The first locked channel sets the word length for the whole unit, and the reference and clip
    // levels are written again from it. With no channel locked, the last resolution and both
    // levels stay as they are.
    for (int n = 0; n < 16; n++) {
        if (!(d.lock >> n & 1))
            continue;
        const int r = word_length(tstbyte[slot][n][2]);
        d.resolution[0] = (uint16_t)r;
        c_core_act_aud_sub_set_level_reference(slot, a.audLevRefLevel, r);
        c_core_act_aud_sub_set_clip_error_level(slot, r);
        break;
    }
    lock_prev = d.lock;
    c_core_act_aud_check_status(slot);
}

void c_core_act_aud_sub_reset_error(short window)
{
    const short slot = unit_of(window);
    if (slot < 0 || !aud_seg)
        return;
    aud_drv_reset_error_count(slot, 127);
    // Only the reference moves here. The shown count drops to 0 when
    // `c_core_act_aud_sub_get_status_dolby_stream` next reaches its CRC turn; until then
    // `dolby_crc` keeps its old value.
    if (aud_seg->info[slot].is_dolby_e_exists)
        aud_seg->yametadata[slot].dolby_crc_ref = aud_seg->yametadata[slot].dolby_crc_raw;
    aud_seg->data[slot].count_reset = 1;
}

// Scales to the full value of the word length, rounds, and aligns the result to the top of 24
// bits. At 16 bits full scale is 32767, so 0 dBFS gives 0x7FFF00 and -20 dBFS gives 3277, that is
// 0x0CCD00. A resolution outside 1-24 is taken as 24.
uint32_t conv_dbfs_to_24bits(float dbfs, int resolution)
{
    if (resolution < 1 || resolution > 24)
        resolution = 24;
    const double full = (double)((1u << (resolution - 1)) - 1);
    const uint32_t v = (uint32_t)std::trunc(std::pow(10.0, dbfs / 20.0) * full + 0.5);
    return (v << (24 - resolution)) & 0xFFFFFF;
}

void c_core_act_aud_sub_set_level_reference(short slot, short level, int resolution)
{
    // Levels are stored in tenths of a decibel, so -200 means -20.0 dBFS. The division is done in
    // float to keep the tenth.
    if (is_valid_slot(slot))
        aud_drv_set_rasterize_referense(slot, conv_dbfs_to_24bits((float)level / 10, resolution));
}
// The clip level is full scale of the actual word length, aligned to 24 bits: 0x7FFF00 for 16
// bits, 0x7FFFFF for 24. With the 24-bit level, 16-bit material could not reach the limit and its
// clipping would go uncounted, which is why the readout writes this again with each word length it
// finds.
void c_core_act_aud_sub_set_clip_error_level(short slot, int resolution)
{
    if (!is_valid_slot(slot))
        return;
    if (resolution < 1 || resolution > 24)
        resolution = 24;
    aud_drv_set_clip_error_level(slot, ((1u << (resolution - 1)) - 1) << (24 - resolution));
}
void c_core_act_aud_sub_set_level_overflow(short slot, short level)
{
    if (is_valid_slot(slot))
        aud_drv_set_over_level(slot, conv_dbfs_to_24bits((float)level / 10, 24));
}

void clear_meas_data(short slot, AUDIO_DATA_ST *a)
{
    if (!is_valid_slot(slot) || !a)
        return;
    AUDIO_MEAS_DATA_ST &d = a->data[slot];
    d.lock = d.srclock = 0;
    lock_prev = 0;
    memset(d.level, 0, sizeof d.level);
    memset(d.peak_level, 0, sizeof d.peak_level);
    memset(d.correlation, 0, sizeof d.correlation);
    // The size is spelled out because the loop variable is a pointer, so `sizeof e` would be the
    // size of a pointer and not that of the sixteen counters.
    for (uint16_t *e : {d.err_level_over, d.err_clip, d.err_mute, d.err_parity, d.err_validity, d.err_crc, d.err_code_vio})
        memset(e, 0, 16 * sizeof(uint16_t));
    memset(d.ch_status, 0, sizeof d.ch_status);
    memset(d.user_bit, 0, sizeof d.user_bit);
    for (uint16_t &r : d.resolution)
        r = 24;
    memset(d.format, 0, sizeof d.format);
    memset(d.is_pcm, 0, sizeof d.is_pcm);
    memset(tstbyte[slot], 0, sizeof tstbyte[slot]);
    // A zeroed block would look like one that was read, so byte 0 gets the NOT_READ mark. Its bit
    // 0 is clear, and the format taken from that bit is therefore 0 for such a channel.
    for (auto &block : tstbyte[slot])
        block[0] = NOT_READ;
    chstate[slot] = {1, 0, 0};
    d.count_reset = 0;
}

void clear_dolby_meas_data(short slot, AUDIO_DATA_ST *a)
{
    if (!is_valid_slot(slot) || !a)
        return;
    DOLBY_METADATA_ST &md = a->metadata[slot];
    // The program texts are carried over the memset. They are read on one pass in four and only
    // for the chosen program, so wiping them would leave the others empty until they are chosen
    // again.
    char text[sizeof md.pdtext_ascii];
    memcpy(text, md.pdtext_ascii, sizeof text);
    memset(&md, 0, sizeof md);
    memcpy(md.pdtext_ascii, text, sizeof text);
    auto &y = a->yametadata[slot];
    // The raw CRC count survives as well: a module that gives no new count leaves the last one
    // standing, and that must not turn into 0 here.
    const uint16_t raw = y.dolby_crc_raw;
    memset(&y, 0, sizeof y);
    y.dolby_crc_raw = raw;
}

void clear_meas_data_all(AUDIO_DATA_ST *a)
{
    for (short s = 0; s < 4; s++) {
        clear_meas_data(s, a);
        clear_dolby_meas_data(s, a);
    }
}

// ---- start-up and settings push -------------------------------------------------

PREV_SETTING_AUDIO_ST prev_audio_setting;
// Allocated by the first `act_aes_init` and kept from then on, since a later initialisation finds
// `elem` set and leaves it alone. If the allocation fails, `elem` stays null with elem_count 0,
// and the next initialisation tries again.
ST_LOUDNESS_BUFFER loudBuf;
const char *aud_meminfo_path = "/proc/meminfo";

namespace {

// The settings last pushed: a window's T_AUDIO and a slot's settings of
// `config_fields`.
using AudioField = int16_t T_AUDIO::*;
using ConfigField = int16_t T_AUDIO_CONFIG::*;
// The window settings the unit uses; the display-mode fields push
// unconditionally.
const AudioField compared_fields[] = {
    &T_AUDIO::audImgL, &T_AUDIO::audImgR, &T_AUDIO::audImgSL, &T_AUDIO::audImgSR, &T_AUDIO::audImgC,
    &T_AUDIO::audImgLFE, &T_AUDIO::audImgRL, &T_AUDIO::audImgRR, &T_AUDIO::audLisSglL, &T_AUDIO::audLisSglR,
    &T_AUDIO::audLisMulL1, &T_AUDIO::audLisMulR1, &T_AUDIO::audLisMulL2, &T_AUDIO::audLisMulR2,
    &T_AUDIO::audLisMulL3, &T_AUDIO::audLisMulR3, &T_AUDIO::audLisMulL4, &T_AUDIO::audLisMulR4,
    &T_AUDIO::audLisMulL5, &T_AUDIO::audLisMulR5, &T_AUDIO::audLisMulL6, &T_AUDIO::audLisMulR6,
    &T_AUDIO::audLisMulL7, &T_AUDIO::audLisMulR7, &T_AUDIO::audLisMulL8, &T_AUDIO::audLisMulR8,
    &T_AUDIO::audLevRefLevel, &T_AUDIO::audLevWarningLevel, &T_AUDIO::audLevOverflowLevel, &T_AUDIO::meterDyna,
    &T_AUDIO::meterRes, &T_AUDIO::meterPeak, &T_AUDIO::lissaForm, &T_AUDIO::lissaGain, &T_AUDIO::imageSur,
    &T_AUDIO::imageGain, &T_AUDIO::audDolby, &T_AUDIO::audDolbyGroup, &T_AUDIO::inputSelect_A,
    &T_AUDIO::meterRes_A, &T_AUDIO::mixMode, &T_AUDIO::audLisSgl_Mix_L, &T_AUDIO::audLisSgl_Mix_R,
    &T_AUDIO::audLisMul_Mix_L5, &T_AUDIO::audLisMul_Mix_R5, &T_AUDIO::audLisMul_Mix_L6, &T_AUDIO::audLisMul_Mix_R6,
    &T_AUDIO::audLisMul_Mix_L7, &T_AUDIO::audLisMul_Mix_R7, &T_AUDIO::audLisMul_Mix_L8, &T_AUDIO::audLisMul_Mix_R8,
};
// The slot settings kept (not `audLoudResponse`).
const ConfigField config_fields[] = {
    &T_AUDIO_CONFIG::extBnc, &T_AUDIO_CONFIG::audClipData, &T_AUDIO_CONFIG::audMuteData,
    &T_AUDIO_CONFIG::audLoudMeasureMode, &T_AUDIO_CONFIG::audLoudTargetLevel, &T_AUDIO_CONFIG::audLoudErrThold,
    &T_AUDIO_CONFIG::audLoudLfeGain, &T_AUDIO_CONFIG::audLoudLfeGainValue, &T_AUDIO_CONFIG::audLoudBlockSize,
    &T_AUDIO_CONFIG::audLoudOverlapSize, &T_AUDIO_CONFIG::audLoudAbsGating, &T_AUDIO_CONFIG::audLoudAbsGatingLevel,
    &T_AUDIO_CONFIG::audLoudRelGating, &T_AUDIO_CONFIG::audLoudRelGatingLevel, &T_AUDIO_CONFIG::audLoudShorttermAve,
    &T_AUDIO_CONFIG::audLoudMomentaryAve, &T_AUDIO_CONFIG::audLoudTrigger, &T_AUDIO_CONFIG::audLoudTriggerStartHour,
    &T_AUDIO_CONFIG::audLoudTriggerStartMin, &T_AUDIO_CONFIG::audLoudTriggerStartSec,
    &T_AUDIO_CONFIG::audLoudTriggerEndHour, &T_AUDIO_CONFIG::audLoudTriggerEndMin,
    &T_AUDIO_CONFIG::audLoudTriggerEndSec, &T_AUDIO_CONFIG::audLoudChModeMain, &T_AUDIO_CONFIG::audLoudChModeSub,
    &T_AUDIO_CONFIG::audLoudLch, &T_AUDIO_CONFIG::audLoudRch, &T_AUDIO_CONFIG::audLoudCch,
    &T_AUDIO_CONFIG::audLoudLFEch, &T_AUDIO_CONFIG::audLoudLsch, &T_AUDIO_CONFIG::audLoudRsch,
    &T_AUDIO_CONFIG::audLoudRlch, &T_AUDIO_CONFIG::audLoudRrch,
};
const int CONFIG_FIELDS = sizeof config_fields / sizeof config_fields[0];
// Adding or removing a field in the list stops the build here until the number is adjusted too.
static_assert(CONFIG_FIELDS == 33, "config copy");
// One index serves two unrelated things: entry i keeps the parameters of window i and the settings
// of slot i.
struct LOCAL_MEM_ST {
    T_AUDIO param;
    int16_t config[CONFIG_FIELDS];
};
LOCAL_MEM_ST local_mem[4];
LOCAL_MEM_ST local_mem2;  // the layout (noCh, dispCh, mixMode) last seen by the channel-status check
int rdch_0;               // the group of four channels the check reads next

// The loudness settings of the last settings push. A fast initialisation
// keeps the running or finished measurement while they still hold and the
// unit's program was not reloaded: a remote change recalls the store
// through the hardware reset, and only a loudness setting's change may
// discard the measurement.
const int LOUDNESS_SETTINGS =
    (offsetof(T_AUDIO_CONFIG, audLoudRrch) - offsetof(T_AUDIO_CONFIG, audLoudMeasureMode)) / sizeof(int16_t) + 1;
// `loudness_push_of` copies this many int16_t in one block from audLoudMeasureMode on, so the
// fields up to audLoudRrch have to stay adjacent and of that type. A field added between them
// changes the number and stops the build.
static_assert(LOUDNESS_SETTINGS == 31, "loudness settings 502-532");
struct LoudnessPush {
    short slot;
    int16_t peak;  // the related window's meterPeak
    int16_t settings[LOUDNESS_SETTINGS];
    // Compares bytes, so padding would count as well. `loudness_push_of` zeroes the whole struct
    // before filling it, which keeps equal settings equal.
    bool operator==(const LoudnessPush &o) const { return memcmp(this, &o, sizeof o) == 0; }
};
// With slot -1 the comparison cannot match a push for a real slot, so the first initialisation
// after the ring is made takes the full reset.
LoudnessPush loudness_pushed;  // slot -1: none since the ring was made
bool loud_unit_reloaded;       // the unit's program reloaded since the last push
int16_t chart_active_applied;  // chartActive as the push or its handler last applied it

void loudness_peak_hold(short slot, bool on)
{
    (on ? aud_drv_enable_loudness_peakhold : aud_drv_disable_loudness_peakhold)(slot);
}

// Takes a snapshot of all that would make a running measurement invalid if it changed. Without a
// related window 0-3 the peak hold stays 0 from the memset.
LoudnessPush loudness_push_of(short slot)
{
    LoudnessPush p;
    memset(&p, 0, sizeof p);
    p.slot = slot;
    const T_AUDIO_CONFIG &c = config_of(slot);
    if (c.relSlot_Window >= 0 && c.relSlot_Window <= 3)
        p.peak = audio_of(c.relSlot_Window).meterPeak;
    memcpy(p.settings, &c.audLoudMeasureMode, sizeof p.settings);
    return p;
}

// These are numbers of ring elements and not bytes: `act_aes_init` hands them to calloc as the
// element count.
enum { RING_SMALL = 74880, RING_LARGE = 881280 };
// Lies under 512 × 1024 = 524288 kB, because MemTotal leaves out memory that the kernel keeps for
// itself.
const long LARGE_RAM_KB = 490000;

// The lowest input slot holding a digital audio unit, -1 for none.
short first_audio_slot(void)
{
    for (short s = 0; s < 4; s++)
        if (audio_type(c_core_act_aud_get_id(s)))
            return s;
    return -1;
}

}  // namespace

// Compares the stored settings with the copy from the last push. Fields outside the list, such as
// noCh or phonesLCh8, are not looked at, so a change to one of them alone returns 0. A window
// outside 0-3 counts as unchanged.
int parameter_has_changed(short window)
{
    if (window < 0 || window > 3)
        return 0;
    const T_AUDIO &a = audio_of(window), &kept = local_mem[window].param;
    for (AudioField f : compared_fields)
        if (a.*f != kept.*f)
            return 1;
    return 0;
}

int config_has_changed(short slot)
{
    if (!is_valid_slot(slot))
        return 0;
    for (int i = 0; i < CONFIG_FIELDS; i++)
        if (config_of(slot).*config_fields[i] != local_mem[slot].config[i])
            return 1;
    return 0;
}

// Copies the whole T_AUDIO and not just the compared fields, because
// `c_core_act_aud_sub_set_parameters` looks for changes of noCh, dispCh, mixMode and the phone
// choices in this copy.
void update_local_parameters(short window)
{
    if (window >= 0 && window <= 3)
        local_mem[window].param = audio_of(window);
}

void update_local_config(short slot)
{
    if (!is_valid_slot(slot))
        return;
    for (int i = 0; i < CONFIG_FIELDS; i++)
        local_mem[slot].config[i] = config_of(slot).*config_fields[i];
}

// Chooses the ring size from the MemTotal line and notes the result in mountRamSize, which
// `c_core_act_aud_chart_main` uses to allow the long spans. If the file or the line is missing,
// the small size is returned and mountRamSize is left as it was.
size_t c_core_act_aud_get_loudness_buffer_size(void)
{
    FILE *f = fopen(aud_meminfo_path, "r");
    if (!f)
        return RING_SMALL;
    char line[256];
    long kb = -1;
    while (kb < 0 && fgets(line, sizeof line, f)) {
        if (strncmp(line, "MemTotal", 8) != 0)
            continue;
        line[100] = '\0';
        const char *p = line;
        while (*p && (*p < '0' || *p > '9'))
            p++;
        kb = 0;
        // Stops as soon as the limit is reached: further digits cannot change the answer, and a
        // very long number cannot overflow `kb`.
        for (; *p >= '0' && *p <= '9' && kb < LARGE_RAM_KB; p++)
            kb = kb * 10 + (*p - '0');
    }
    fclose(f);
    if (kb < 0)
        return RING_SMALL;
    const bool large = kb >= LARGE_RAM_KB;
    manage.comm->mountRamSize = large ? 1 : 0;
    printf("\n\r*********************\n\r");
    printf(large ? " MOUNTED RAM is 512M\n\r" : " MOUNTED RAM is 256M\n\r");
    printf("*********************\n\r");
    return large ? RING_LARGE : RING_SMALL;
}

// Brings the unit in line with the stored settings. Mode 0 also starts the board itself through
// `c_core_act_aud_sub_init_board`; mode 1 first checks the unit's program and may keep a running
// loudness measurement. The kept copies, the segment pointer and the ring are prepared before the
// unit is touched, because the functions called further down read them.
int act_aes_init(int init_mode)
{
    printf(init_mode == 0 ? "ALL INIT\n" : "FAST INIT\n");
    if (init_mode == 1)
        chg_cfg_aud_manage();
    // Replaces a stored imageSur of 0 by 1 in the settings themselves. It runs before the copies
    // are taken, so the correction is not later mistaken for a change by the user.
    for (PRESET_DATA_ST &w : last_mem->lstPresetData)
        if (w.pstAudio.imageSur == 0)
            w.pstAudio.imageSur = 1;
    for (short i = 0; i < 4; i++) {
        update_local_parameters(i);
        update_local_config(i);
    }
    aud_seg = reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud);
    clear_meas_data_all(aud_seg);
    dolby_cadence = pdtext_cadence = 0;
    if (!loudBuf.elem) {
        make_loudness_data_table();
        const size_t n = c_core_act_aud_get_loudness_buffer_size();
        loudBuf.elem = static_cast<ST_LOUDNESS_ELEM *>(calloc(n, sizeof(ST_LOUDNESS_ELEM)));
        loudBuf.elem_count = loudBuf.elem ? n : 0;
        loudness_pushed.slot = -1;
    }
    // Marks the last source as unknown. No slot number equals this value, so the next comparison
    // in `c_core_act_aud_sub_change_relslot` sees a change unless the code below stores the source
    // it selected.
    for (int16_t &v : prev_audio_setting.audio_source)
        v = (int16_t)0xAAAA;
    for (int16_t &v : prev_audio_setting.audio_output_source)
        v = (int16_t)0xAAAA;
    for (int16_t &v : prev_audio_setting.display_mode)
        v = -1;
    for (short w = 0; w < 4; w++)
        c_core_act_aud_sub_init_hwmeter(w);

    // Units in the output slots serve as audio outputs.
    short output_slot = -1;
    for (short s = 4; s <= 5; s++) {
        const int type = c_core_act_aud_get_id_all(s);
        if (!audio_type(type))
            continue;
        c_core_act_aud_sub_set_ext_bnc_io(s, 1);
        // 256 + 514 * n yields the pair words in order, 0x0100, 0x0302 and so on up to 0x0F0E for
        // n = 7, so output pair n carries channels 2n and 2n + 1.
        if (type == BOARD_AUDIO_LOUD)
            for (int n = 0; n < 8; n++)
                aud_drv_set_bnc_output_select(s, n, AESEBU_ITEM_AESEBU_CHANNEL_LR, (uint16_t)(256 + 514 * n));
        output_slot = s;
    }

    // Only the lowest audio unit among the inputs is initialised.
    const short slot = first_audio_slot();
    if (slot < 0)
        return 0;
    if (init_mode == 0)
        c_core_act_aud_sub_init_board(slot);
    c_core_act_aud_sub_set_config(slot);
    const T_AUDIO_CONFIG &c = config_of(slot);
    // With a related slot and a window 0-3 the unit is set up for that window alone: first the
    // settings and display, then the source, then the connectors and the phones.
    if (c.relSlot != -1 && c.relSlot_Window >= 0 && c.relSlot_Window <= 3) {
        const short w = c.relSlot_Window;
        act_aes_activate(w);
        c_core_sel_aes_ebu_body(w, c.relSlot);
        c_core_act_aud_sub_set_ext_bnc_out(w);
        c_core_act_aud_sub_phone_set_channel_group(w);
        c_core_act_aud_sub_phone_set_volume(w);
        if (output_slot >= 0 && c_core_act_aud_get_id(slot) == BOARD_AUDIO_LOUD)
            c_core_act_aud_sub_set_board_output(w);
        // Notes the source just selected, so a later relation command naming the same slot does
        // not switch again.
        prev_audio_setting.audio_source[slot] = c.relSlot;
    } else if (c.relSlot == -1) {
        // Without a related slot no source is selected. Each window in display mode 3 is activated
        // in turn, and the highest one is written last.
        for (short w = 0; w < 4; w++)
            if (last_mem->lstPresetData[w].pstDisplay.mode == 3) {
                act_aes_activate(w);
                c_core_act_aud_sub_phone_set_channel_group(w);
            }
    }
    // The measurement starts afresh after a full initialisation, after a reload of the unit's
    // program, or when the loudness settings differ from the last push. Otherwise the ring and
    // charts are kept, and only a chartActive that was not yet applied is passed on.
    // `c_core_act_aud_init_loudness_setting` comes last of the three, since it records the push
    // and clears `loud_unit_reloaded`.
    if (init_mode == 0 || loud_unit_reloaded || !(loudness_push_of(slot) == loudness_pushed)) {
        c_core_act_aud_init_chart_allData(slot);
        c_core_act_aud_init_chart_allBuf_data(slot);
        c_core_act_aud_init_loudness_setting(slot);
    } else if (config_of(slot).chartActive != chart_active_applied) {
        c_core_act_aud_chart_active(slot);  // a remote start or stop
    }
    aud_drv_reset_error_count(slot, 127);
    return 0;
}

// Pushes the window and then clears the ring and the charts' accumulators without comparing the
// loudness settings, so a running measurement does not survive this call as it can survive a fast
// `act_aes_init`.
void act_aes_init_sub(short window)
{
    c_core_act_aud_sub_set_parameters(window);
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    c_core_act_aud_init_chart_allData(slot);
    c_core_act_aud_init_chart_allBuf_data(slot);
}

void act_aes_activate(short window)
{
    // The Dolby step stands before the display mode because it may rewrite audDolby and mixMode,
    // from which the display-mode code is worked out.
    c_core_act_aud_sub_set_parameters(window);
    c_core_act_aud_sub_set_dolby_parameters(window);
    c_core_act_aud_sub_set_disp_mode(window);
}

// Writes the display type and centres for the first window in display mode 3 and stops there.
// Windows lead to the same lowest audio unit, so a second push would overwrite the first. The
// argument is not used.
void act_aes_pos_set(short)
{
    for (short w = 0; w < 4; w++)
        if (last_mem->lstPresetData[w].pstDisplay.mode == 3) {
            c_core_act_aud_sub_set_disp_mode(w);
            return;
        }
}

int c_core_act_aud_sub_init_board(short slot)
{
    if (!is_valid_slot(slot) || !aud_seg)
        return 0;
    AUDIO_CFG_INFO_ST &info = aud_seg->info[slot];
    info = {0, 0};
    // The module has to be found before it is started. The answer is kept, because
    // `c_core_act_aud_sub_set_dolby_parameters` and the error reset decide by it later.
    info.is_dolby_e_exists = c_core_act_aud_sub_dolby_e_check_existence(slot);
    if (info.is_dolby_e_exists)
        c_core_act_aud_sub_dolby_start(slot);
    // Both kinds of FIFO start empty, so that the first block read begins at position 0 as
    // `read_fifo_block` requires and needs no restart.
    for (int ch = 0; ch < 16; ch++)
        aud_drv_reset_c_status_fifo(slot, ch);
    for (int ch = 0; ch < 16; ch++)
        aud_drv_reset_u_status_fifo(slot, ch);
    info.is_exp_board_exists = aud_drv_get_dipsw_status(slot, AESEBU_ITEM_DIPSW_B7);
    aud_drv_set_input_enable(slot, AESEBU_ITEM_INPUT_AESEBU_ALL, 0xFFFF);
    return 0;
}

// Writes three of the kept settings: the connector direction and the two error sample counts. The
// comparison in `c_core_act_aud_sub_change_config` covers the whole list, so a change of any other
// kept setting repeats these three writes. Renewing the copy at the end stops the same change from
// being pushed twice.
void c_core_act_aud_sub_set_config(short slot)
{
    if (!is_valid_slot(slot))
        return;
    const T_AUDIO_CONFIG &c = config_of(slot);
    c_core_act_aud_sub_set_ext_bnc_io(slot, c.extBnc);
    aud_drv_set_clip_sample(slot, (uint16_t)c.audClipData);
    aud_drv_set_mute_sample(slot, (uint16_t)c.audMuteData);
    update_local_config(slot);
}

void c_core_act_aud_sub_change_config(short slot)
{
    if (config_has_changed(slot))
        c_core_act_aud_sub_set_config(slot);
}

// Pushes all settings of a window to its unit, changed or not. Other functions call it after a
// comparison or when a display-mode field moved, and it renews the kept copy itself.
void c_core_act_aud_sub_set_parameters(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const T_AUDIO &a = audio_of(window), &last = local_mem[window].param;
    // A new channel layout switches the phones off, and `c_core_act_aud_check_status` routes them
    // again later. A change of the phone choice alone is applied at once. Both tests compare with
    // the last push, so they have to run before `update_local_parameters` at the end of the
    // function.
    if (a.noCh != last.noCh || a.dispCh != last.dispCh || a.mixMode != last.mixMode)
        c_core_act_aud_sub_phone_set_disable(window);
    else if (a.phonesLCh8_A != last.phonesLCh8_A || a.phonesLCh16_A != last.phonesLCh16_A ||
             a.phonesLCh8 != last.phonesLCh8 || a.phonesLCh16 != last.phonesLCh16)
        c_core_act_aud_sub_phone_set_channel_group(window);
    const bool loud_unit = c_core_act_aud_get_id(slot) == BOARD_AUDIO_LOUD;
    c_core_act_aud_sub_set_peak_hold_time(slot, a.meterPeak);
    if (loud_unit)
        c_core_act_aud_sub_set_meter_response_a(slot, a.meterRes_A);
    else
        c_core_act_aud_sub_set_meter_response(slot, a.meterRes);
    c_core_act_aud_sub_set_lissa_form(slot, a.lissaForm);
    c_core_act_aud_sub_set_lissa_gain(slot, a.lissaGain);
    c_core_act_aud_sub_set_image_surround(slot, a.imageSur);
    c_core_act_aud_sub_set_image_gain(slot, a.imageGain);
    // Uses the word length that the readout found last, or 24 bits while there is no segment. The
    // readout corrects both levels as soon as it sees a locked channel.
    const int r = aud_seg ? aud_seg->data[slot].resolution[0] : 24;
    c_core_act_aud_sub_set_level_reference(slot, a.audLevRefLevel, r);
    c_core_act_aud_sub_set_clip_error_level(slot, r);
    c_core_act_aud_sub_set_level_overflow(slot, a.audLevOverflowLevel);
    c_core_act_aud_sub_set_audio_source(window);
    c_core_act_aud_sub_set_ext_bnc_io(slot, config_of(slot).extBnc);
    c_core_act_aud_sub_set_channel_mapping(window);
    c_core_act_aud_sub_set_meter_dynamic(slot, a.meterDyna);
    // The bus and connector outputs depend on the shown group, the decoder and the mix, so they
    // are written again with each push, but only for the loudness unit.
    if (loud_unit) {
        c_core_act_aud_sub_set_board_output(window);
        c_core_act_aud_sub_set_ext_bnc_out(window);
    }
    c_core_act_aud_sub_set_wave_aspect(slot);
    update_local_parameters(window);
}

void c_core_act_aud_sub_change_parameter(short window)
{
    if (parameter_has_changed(window))
        c_core_act_aud_sub_set_parameters(window);
}

void c_core_act_aud_sub_set_dolby_parameters(short window)
{
    const short slot = unit_of(window);
    if (slot < 0 || !aud_seg)
        return;
    T_AUDIO &a = last_mem->lstPresetData[window].pstAudio;
    if (aud_seg->info[slot].is_dolby_e_exists) {
        c_core_act_aud_sub_dolby_set_bitstream_detect_mode(slot, a.audDolby);
        c_core_act_aud_sub_dolby_set_aux_ch(slot, a.audDolbyAuxCh);
        c_core_act_aud_sub_dolby_set_aux_ch_drc(slot, a.audDolbyAuxChDrc);
        c_core_act_aud_sub_dolby_e_set_dialnorm(slot, a.audDolby_E_Dialnorm);
        c_core_act_aud_sub_dolby_e_set_pulldown(slot, a.audDolby_E_PullDown);
        c_core_act_aud_sub_dolby_d_set_listening_mode(slot, a.audDolby_D_ListeningMode);
        c_core_act_aud_sub_dolby_d_set_prologic(slot, a.audDolby_D_ProLogic);
        c_core_act_aud_sub_dolby_d_set_drc(slot, a.audDolby_D_Drc);
    } else {
        // Without a decoder module the stored settings themselves are changed to decoder off and
        // no mix. The other functions decide by these two fields, so they then treat the window as
        // plain PCM, and the input group below is set with the decoder off.
        a.audDolby = 1;
        a.mixMode = 0;
    }
    c_core_act_aud_sub_dolby_e_set_input_group(slot, a.audDolbyGroup, a.audDolby != 1);
    // Renews the copy, so the two fields this function may have changed itself do not show up as a
    // new setting in the next comparison.
    update_local_parameters(window);
}

namespace {

// One Dolby setting of the window pushed to its unit.
void dolby_setting(short window, void (*setter)(short, short), int16_t T_AUDIO::*field)
{
    // The field comes as a pointer to member, so the seven functions below share one lookup of the
    // unit and differ only in setter and field. A window without a unit writes nothing.
    const short slot = unit_of(window);
    if (slot >= 0)
        setter(slot, audio_of(window).*field);
}

}  // namespace

void c_core_act_aud_sub_set_parameters_dolby_aux_ch(short w)
{
    dolby_setting(w, c_core_act_aud_sub_dolby_set_aux_ch, &T_AUDIO::audDolbyAuxCh);
}
void c_core_act_aud_sub_set_parameters_dolby_aux_ch_drc(short w)
{
    dolby_setting(w, c_core_act_aud_sub_dolby_set_aux_ch_drc, &T_AUDIO::audDolbyAuxChDrc);
}
void c_core_act_aud_sub_set_parameters_dolby_e_dialnorm(short w)
{
    dolby_setting(w, c_core_act_aud_sub_dolby_e_set_dialnorm, &T_AUDIO::audDolby_E_Dialnorm);
}
void c_core_act_aud_sub_set_parameters_dolby_e_pulldown(short w)
{
    dolby_setting(w, c_core_act_aud_sub_dolby_e_set_pulldown, &T_AUDIO::audDolby_E_PullDown);
}
void c_core_act_aud_sub_set_parameters_dolby_d_listening(short w)
{
    dolby_setting(w, c_core_act_aud_sub_dolby_d_set_listening_mode, &T_AUDIO::audDolby_D_ListeningMode);
}
void c_core_act_aud_sub_set_parameters_dolby_d_prologic(short w)
{
    dolby_setting(w, c_core_act_aud_sub_dolby_d_set_prologic, &T_AUDIO::audDolby_D_ProLogic);
}
void c_core_act_aud_sub_set_parameters_dolby_d_drc(short w)
{
    dolby_setting(w, c_core_act_aud_sub_dolby_d_set_drc, &T_AUDIO::audDolby_D_Drc);
}

namespace {

// The display type and the channel mapping of each display-mode code.
struct CodeRow {
    void (*disp_mode)(short slot);
    void (*mapping)(short window);  // none for the Dolby metadata pages
};
// Indexed by the code from `c_core_act_aud_sub_current_disp_mode`, so the order of the rows is
// fixed. Code 3 has no mapping here because it depends on the mix and is chosen in
// `c_core_act_aud_sub_set_channel_mapping`. For codes 11-14 the processor inputs stay as the mode
// before left them.
const CodeRow code_rows[19] = {
    {c_core_act_aud_sub_set_disp_mode_status, c_core_act_aud_sub_set_channel_mapping_status_8ch},          // 0
    {c_core_act_aud_sub_set_disp_mode_lissa_multi_8ch, c_core_act_aud_sub_set_channel_mapping_lissa_multi_8ch},  // 1
    {c_core_act_aud_sub_set_disp_mode_image, c_core_act_aud_sub_set_channel_mapping_image},                // 2
    {c_core_act_aud_sub_set_disp_mode_lissa_single, nullptr},                                              // 3 (below)
    {c_core_act_aud_sub_set_disp_mode_meter, c_core_act_aud_sub_set_channel_mapping_status_16ch},          // 4
    {c_core_act_aud_sub_set_disp_mode_lissa_multi_16ch, c_core_act_aud_sub_set_channel_mapping_lissa_multi_16ch},  // 5
    {c_core_act_aud_sub_set_disp_mode_status, c_core_act_aud_sub_set_channel_mapping_status_16ch},         // 6
    {c_core_act_aud_sub_set_disp_mode_status, c_core_act_aud_sub_set_channel_mapping_status_8ch},          // 7
    {c_core_act_aud_sub_set_disp_mode_status, c_core_act_aud_sub_set_channel_mapping_status_16ch},         // 8
    {c_core_act_aud_sub_set_disp_mode_status, c_core_act_aud_sub_set_channel_mapping_status_8ch},          // 9
    {c_core_act_aud_sub_set_disp_mode_status, c_core_act_aud_sub_set_channel_mapping_status_16ch},         // 10
    {c_core_act_aud_sub_set_disp_mode_status, nullptr},                                                    // 11
    {c_core_act_aud_sub_set_disp_mode_status, nullptr},                                                    // 12
    {c_core_act_aud_sub_set_disp_mode_status, nullptr},                                                    // 13
    {c_core_act_aud_sub_set_disp_mode_status, nullptr},                                                    // 14
    {c_core_act_aud_sub_set_disp_mode_lissa_multi_16ch, c_core_act_aud_sub_set_channel_mapping_lissa_multi_8ch_mix},  // 15
    {c_core_act_aud_sub_set_disp_mode_status, c_core_act_aud_sub_set_channel_mapping_status_8ch_mix},      // 16
    {c_core_act_aud_sub_set_disp_mode_meter, c_core_act_aud_sub_set_channel_mapping_status_8ch_mix},       // 17
    {c_core_act_aud_sub_set_disp_mode_chart, c_core_act_aud_sub_set_channel_mapping_loudness},             // 18
};

const CodeRow *code_row(int code) { return code >= 0 && code <= 18 ? &code_rows[code] : nullptr; }

}  // namespace

void c_core_act_aud_sub_set_disp_mode(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const int code = c_core_act_aud_sub_current_disp_mode(window);
    const T_AUDIO &a = audio_of(window);
    // Codes 1 and 3 come from two different settings of dispMode8. With dispMode8 3 in the dual
    // layout only the levels are wanted, so the raster is turned off and the normal row is passed
    // over.
    if ((code == 1 || code == 3) && c_core_act_aud_sub_current_window_mapping() == 2 && a.dispMode8 == 3) {
        c_core_act_aud_sub_set_disp_mode_lissa_multi_8ch_levelonly(slot);
        return;
    }
    const CodeRow *r = code_row(code);
    (r ? r->disp_mode : c_core_act_aud_sub_set_disp_mode_status)(slot);
}

void c_core_act_aud_sub_set_channel_mapping(short window)
{
    if (unit_of(window) < 0)
        return;
    const int code = c_core_act_aud_sub_current_disp_mode(window);
    const T_AUDIO &a = audio_of(window);
    if (code == 3)
        (a.audDolby != 1 && a.mixMode != 0 ? c_core_act_aud_sub_set_channel_mapping_lissa_single_mix
                                           : c_core_act_aud_sub_set_channel_mapping_lissa_single)(window);
    else if (const CodeRow *r = code_row(code); r && r->mapping)
        r->mapping(window);
    // Runs for every code, also for those without a mapping, so the image speakers and the
    // hardware meter mode follow their settings whatever is on the screen.
    aud_set_image_channel(window);
    c_core_act_aud_sub_set_hwmeter_mode(window);
}

// Does two jobs on each call: it reads the channel status of the next four channels, and it counts
// the calls since the last change of the channel layout. The second decides the `is_pcm` flags and
// with them when the phones are routed again.
void c_core_act_aud_check_status(short slot)
{
    if (!is_valid_slot(slot) || !aud_seg)
        return;
    const short w = config_of(slot).relSlot_Window;
    if (w < 0 || w > 3)
        return;
    const CH_GROUP_CONF_ST g = c_core_act_aud_sub_get_ch_group_config(w);
    // The group is advanced before it is used, so after the start the groups come as 1, 2, 3, 0
    // and channels 4-7 are read first. Each channel has its turn on every fourth call, which
    // spreads the FIFO reads over several passes.
    rdch_0 = (rdch_0 + 1) % 4;
    for (int ch = 4 * rdch_0; ch < 4 * rdch_0 + 4; ch++) {
        c_core_act_aud_sub_get_channel_status(slot, (short)ch, tstbyte[slot][ch]);
        // A channel outside the shown group is marked as not read although its block has just
        // arrived, so its format is reported as 0. Bytes 1-23 stay, and the word length can still
        // be taken from byte 2.
        if (!g.is_16ch && ((g.is_8ch_lower && ch >= 8) || (g.is_8ch_upper && ch < 8)))
            tstbyte[slot][ch][0] = NOT_READ;
    }

    const T_AUDIO &a = audio_of(w);
    T_AUDIO &seen = local_mem2.param;
    const bool changed = a.noCh != seen.noCh || a.dispCh != seen.dispCh || a.mixMode != seen.mixMode;
    seen.noCh = a.noCh;
    seen.dispCh = a.dispCh;
    seen.mixMode = a.mixMode;
    AUD_CH_STATE_ST &st = chstate[slot];
    // State 0 is the settled one. A layout change there switches the phones off and sets `inh`;
    // another change while waiting starts the count again. Eight calls without a change raise
    // `wait` from 0 to 8, and the ninth clears `inh` and returns to state 0.
    if (st.state == 0) {
        if (changed) {
            c_core_act_aud_sub_phone_set_disable(w);
            st = {1, 0, 1};
        } else {
            st.wait = st.inh = 0;
        }
    } else if (changed) {
        st.wait = 0;
    } else if (st.wait < 8) {
        st.wait++;
    } else {
        st.inh = 0;
        st.state = 0;
    }

    AUDIO_MEAS_DATA_ST &d = aud_seg->data[slot];
    bool moved = false;
    for (int i = 0; i < 16; i++) {
        d.format[i] = tstbyte[slot][i][0] & 1;
        // Row 0 of `is_pcm` holds the state of this call and row 1 that of the call before. The
        // phone route is written only when the two differ and not on every pass.
        d.is_pcm[0][i] = st.inh == 0 ? 1 : 0;
        moved |= d.is_pcm[0][i] != d.is_pcm[1][i];
    }
    if (moved)
        c_core_act_aud_sub_phone_set_channel_group(w);
    memcpy(d.is_pcm[1], d.is_pcm[0], sizeof d.is_pcm[1]);
}

// ---- headphone, external BNC and bus outputs ----------------------------------------

namespace {

enum : uint16_t { SILENT = 0x1A1A, ANALOG_PAIR = 0x1918, STEREO_28 = 0x1D1C, STEREO_30 = 0x1F1E };
enum { PHONES_OFF = 99, MUTED = 0x80 };
using Pairs = uint16_t[4];
// Output words (right << 8 | left) of the PCM pairs 1-8 and 9-16 and of the
// decoded pairs.
const Pairs pcm_lower = {0x0100, 0x0302, 0x0504, 0x0706};
const Pairs pcm_upper = {0x0908, 0x0B0A, 0x0D0C, 0x0F0E};
const Pairs decoded = {0x1110, 0x1312, 0x1514, 0x1716};
const Pairs silent = {SILENT, SILENT, SILENT, SILENT};
const Pairs analog = {ANALOG_PAIR, SILENT, SILENT, SILENT};
const Pairs stereo_28 = {STEREO_28, SILENT, SILENT, SILENT};
const Pairs stereo_30 = {STEREO_30, SILENT, SILENT, SILENT};

// Pairs 1-4 and 5-8 of an output.
struct Output {
    const uint16_t *first, *second;
};
// The first four words go to pairs 0-3 and the second four to pairs 4-7. `select` is the driver
// function of either the connectors or the bus, which share a signature.
void write_pairs(short slot, void (*select)(short, int, int, uint16_t), Output o)
{
    for (int n = 0; n < 4; n++) {
        select(slot, n, AESEBU_ITEM_AESEBU_CHANNEL_LR, o.first[n]);
        select(slot, n + 4, AESEBU_ITEM_AESEBU_CHANNEL_LR, o.second[n]);
    }
}

// In 16 channels, and for a type 7 unit in 8-channel mix, the pair that
// carries the Dolby bitstream stays off the headphones.
bool phone_pair_of_16(int g, const T_AUDIO &a, const CH_GROUP_CONF_ST &c)
{
    // g counts pairs 0-7. With the decoder on and audDolbyGroup 2, pair 2 is refused and the
    // others pass; with the decoder off all eight pass.
    return g >= 0 && g <= 7 && (!c.is_dolby_on || a.audDolbyGroup != g);
}

short input_type(short window) { return c_core_act_aud_get_id(c_core_act_aud_return_module(window)); }

// A body function for the window's audio unit, when it has one.
void on_unit(short window, void (*body)(short window, short slot))
{
    const short slot = unit_of(window);
    if (slot >= 0)
        body(window, slot);
}

}  // namespace

void c_core_act_aud_sub_phone_set_channel_group(short window) { on_unit(window, c_core_act_aud_sub_phone_set_channel_group_body); }

void c_core_act_aud_sub_phone_set_channel_group_body(short window, short slot)
{
    if (window < 0 || window > 3)
        return;
    // The volume goes down before the route changes and comes back at the end of the function, so
    // the switch itself is not heard. A return added between the two would leave the phones
    // silent.
    c_core_act_aud_sub_phone_set_volume_mute();
    const T_AUDIO &a = audio_of(window);
    const CH_GROUP_CONF_ST c = c_core_act_aud_sub_get_ch_group_config(window);
    int g;
    bool on;
    // Asks for the type through the function that also knows the output slots, so a unit in slot 4
    // or 5 is recognised when a caller passes one.
    if (c_core_act_aud_get_id_all(slot) == BOARD_AUDIO_LOUD) {
        if (c.is_16ch) {
            g = a.phonesLCh16_A;
            on = phone_pair_of_16(g, a, c);
        } else {
            g = a.phonesLCh8_A;
            on = g >= 0 && g <= 9;
            // In the mix, choices 0-3 are PCM pairs, and the one that carries the Dolby bitstream
            // is refused. Choices 4-9 do not name such a pair and are not compared with
            // audDolbyGroup.
            if (c.is_dolby_on && a.mixMode == 1 && g <= 3)
                on = on && a.audDolbyGroup != g;
        }
        // A refused choice sends PHONES_OFF in place of the slot, so the route is switched off and
        // not left on the earlier pair.
        c_core_phone_set_output_select_a_body(window, on ? slot : (short)PHONES_OFF, (short)g);
        c_core_act_aud_sub_set_board_output_body(window, slot);
    } else {
        if (c.is_16ch) {
            g = a.phonesLCh16;
            on = phone_pair_of_16(g, a, c);
        } else {
            // The upper group starts four pairs further on: phonesLCh8 1 with dispCh 1 is pair 5.
            g = a.phonesLCh8 + (a.dispCh == 1 ? 4 : 0);
            on = g >= 0 && g <= 7;
        }
        c_core_phone_set_output_select_body(window, on ? slot : (short)PHONES_OFF, (short)g);
    }
    c_core_act_aud_sub_phone_set_volume(window);
}

void c_core_act_aud_sub_phone_set_disable(short window) { c_core_phone_set_output_select_a_body(window, PHONES_OFF, 0); }

// The converter takes a signed byte, 0x80 the lowest level; the stored
// level is signed (-128..127), so its low byte rises with it.
void c_core_act_aud_sub_phone_set_volume(short window)
{
    if (window >= 0 && window <= 3)
        c_core_phone_set_volume(audio_of(window).phones & 0xFF);
}

// A stored level of -128 masked to a byte is also 0x80, so muting means sending the lowest level.
// The stored level is not touched, and `c_core_act_aud_sub_phone_set_volume` can bring it back.
void c_core_act_aud_sub_phone_set_volume_mute(void) { c_core_phone_set_volume(MUTED); }

void c_core_act_aud_sub_set_ext_bnc_out(short window) { on_unit(window, c_core_act_aud_sub_set_ext_bnc_out_body); }

void c_core_act_aud_sub_set_ext_bnc_out_body(short window, short slot)
{
    if (window < 0 || window > 3 || !is_valid_slot(slot))
        return;
    const T_AUDIO &a = audio_of(window);
    const CH_GROUP_CONF_ST c = c_core_act_aud_sub_get_ch_group_config(window);
    const uint16_t *group = c.is_8ch_upper ? pcm_upper : pcm_lower;
    const bool expansion = aud_seg && aud_seg->info[slot].is_exp_board_exists;
    Output o;
    // In 16 channels all eight pairs carry PCM, unless the decoder is on: then the decoded pairs
    // go out first and the rest is silent. In 8 channels an expansion board lets the mix send the
    // PCM group and the decoded pairs together. Without the board the decoded pairs take the place
    // of the group.
    if (c.is_16ch)
        o = c.is_dolby_on ? Output{decoded, silent} : Output{pcm_lower, pcm_upper};
    else if (expansion && c.is_dolby_on && a.mixMode != 0)
        o = {group, decoded};
    else
        o = {c.is_dolby_on ? decoded : group, silent};
    write_pairs(slot, aud_drv_set_bnc_output_select, o);
}

void c_core_act_aud_sub_set_output(short window)
{
    c_core_act_aud_sub_set_inout(window);
    c_core_act_aud_sub_set_board_output(window);
}

void c_core_act_aud_sub_set_inout(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const CH_GROUP_CONF_ST c = c_core_act_aud_sub_get_ch_group_config(window);
    const uint16_t g = c.is_8ch_lower ? 0x00F0 : 0x000F;
    const short t = input_type(window);
    uint16_t word;
    if (c.is_dolby_on)
        word = g;
    else if (t == BOARD_SDI || t == BOARD_MPEG)
        word = c.is_16ch ? 0 : g;
    else
        word = 0xFFFF;
    aud_drv_set_bus_inout_select(slot, AESEBU_ITEM_AESEBU_CHANNEL_ALL, word);
}

void c_core_act_aud_sub_set_board_output(short window) { on_unit(window, c_core_act_aud_sub_set_board_output_body); }

void c_core_act_aud_sub_set_board_output_body(short window, short slot)
{
    if (window < 0 || window > 3 || !is_valid_slot(slot))
        return;
    const T_AUDIO &a = audio_of(window);
    const CH_GROUP_CONF_ST c = c_core_act_aud_sub_get_ch_group_config(window);
    const int p = a.phonesLCh8_A;
    const uint16_t *first;
    // The order of the tests decides. The analogue input comes before everything else, then choice
    // 4 with the decoder off, then 16 channels, the one case that fills the two halves differently
    // and returns at once. All remaining cases end at the last line, which sends the same four
    // pairs on both halves.
    if (a.inputSelect_A == 1 && audio_type(c_core_act_aud_get_id_all(slot)))
        first = analog;
    else if (!c.is_dolby_on && p == 4)
        first = stereo_30;
    else if (!c.is_dolby_on && c.is_16ch)
        return write_pairs(slot, aud_drv_set_bus_output_select, {pcm_lower, pcm_upper});
    else if (!c.is_dolby_on)
        first = c.is_8ch_upper ? pcm_upper : pcm_lower;
    else if (a.mixMode != 1)
        first = p == 4 ? stereo_28 : decoded;
    else if (p == 4)
        first = stereo_30;
    else if (p >= 0 && p <= 3)
        first = c.is_8ch_lower ? pcm_lower : pcm_upper;
    else
        first = p == 9 ? stereo_28 : decoded;
    write_pairs(slot, aud_drv_set_bus_output_select, {first, first});
}

void c_core_act_aud_sub_set_audio_source(short window)
{
    const short slot = unit_of(window);
    if (slot < 0)
        return;
    const short t = input_type(window);
    // An input that is neither SDI, MPEG nor audio matches no branch, and the direction register
    // keeps its last value.
    if (t == BOARD_SDI || t == BOARD_MPEG)
        aud_drv_set_inout(slot, AESEBU_ITEM_IO_RCVAN, 0x00);
    else if (audio_type(t))
        aud_drv_set_inout(slot, AESEBU_ITEM_IO_RCVAN, 0xFF);
}

void c_core_act_aud_sub_set_ext_bnc_io(short slot, short extBnc)
{
    // The slot is not checked here, as `act_aes_init` also calls this for units in the output
    // slots 4 and 5.
    aud_drv_set_inout(slot, AESEBU_ITEM_IO_BNCAN, extBnc == 0 ? 0xFF : 0x00);
}

void c_core_act_aud_sub_change_relslot(short slot)
{
    if (!is_valid_slot(slot))
        return;
    const T_AUDIO_CONFIG &c = config_of(slot);
    const short r = c.relSlot, w = c.relSlot_Window;
    // Compares with the source selected last, so a repeated command with the same slot touches
    // neither the routing nor the phones.
    if (r != prev_audio_setting.audio_source[slot]) {
        c_core_sel_aes_ebu_body(0, r);
        if (last_mem->lstSystem.sourceMode == 0 && audio_type(c_core_act_aud_get_id(slot)) && w >= 0 && w <= 3) {
            c_core_act_aud_sub_phone_set_channel_group(w);
            c_core_act_aud_sub_phone_set_volume(w);
        }
    }
    prev_audio_setting.audio_source[slot] = r;
}

// ---- configuration switch and error events ----------------------------------------

namespace {

// The logic image of a type 7 unit by its slot.
const int loud_unit_conf[4] = {0x1000C00, 0x1000B00, 0x1000A00, 0x1000900};
// The switch (0 = on) of each error word of the event, in the words' order.
const int16_t T_AUDIO_CONFIG::*const error_switch[7] = {
    &T_AUDIO_CONFIG::errVaridityError, &T_AUDIO_CONFIG::errCrcError, &T_AUDIO_CONFIG::errClip,
    &T_AUDIO_CONFIG::errMute, &T_AUDIO_CONFIG::errLevelOver, &T_AUDIO_CONFIG::errParityError,
    &T_AUDIO_CONFIG::errCodeViolation};

// The window of the unit's related input, -1 when it is not a window.
short related_window(short slot)
{
    const short w = config_of(slot).relSlot_Window;
    return w >= 0 && w <= 3 ? w : -1;
}

}  // namespace

// Decides whether the loudness unit needs its other program for the current channel count, decoder
// and mix, and loads it if so. It works on the lowest slot with a loudness unit and on that unit's
// related window. The result is 1 only when a program was loaded in this call.
int chg_cfg_aud_manage(void)
{
    short slot = -1;
    for (short s = 0; s < 4 && slot < 0; s++)
        if (c_core_act_aud_get_id(s) == BOARD_AUDIO_LOUD)
            slot = s;
    const short w = slot >= 0 ? related_window(slot) : -1;
    if (w < 0)
        return 0;
    const T_AUDIO &a = audio_of(w);
    COMM_ST &comm = *manage.comm;
    int loaded = 0;
    // The first test skips everything while none of the three settings has moved. The second is
    // needed because several settings share a mode: 8 channels want mode 1 with the decoder off or
    // without the mix, while 16 channels, or 8 channels with decoder and mix, want mode 0.
    // audio_cfg_mode is only read here.
    if (a.noCh != comm.audio_no_ch || a.audDolby != comm.audio_dolby || a.mixMode != comm.audio_mix_mode) {
        const int wanted = a.noCh == 0 && (a.audDolby == 1 || a.mixMode == 0) ? 1 : 0;
        if (comm.audio_cfg_mode != wanted) {
            c_core_altera_conf(loud_unit_conf[slot], BOARD_AUDIO_LOUD);
            loaded = 1;
            // Stays set until `c_core_act_aud_init_loudness_setting` has pushed the settings
            // again, and so makes the next initialisation restart the measurement.
            loud_unit_reloaded = true;
        }
    }
    // Stored even when nothing was loaded, so the next call compares with the settings of this
    // one.
    comm.audio_no_ch = a.noCh;
    comm.audio_dolby = a.audDolby;
    comm.audio_mix_mode = a.mixMode;
    return loaded;
}

void get_event_ivl(short slot, AUDIO_EVENT_UN *ev)
{
    if (is_valid_slot(slot) && aud_seg && ev)
        *ev = aud_seg->data[slot].event;
}

T_EVENT_AUDIO c_core_act_aud_get_event(short slot)
{
    T_EVENT_AUDIO e{};
    if (!is_valid_slot(slot) || !aud_seg)
        return e;
    const T_AUDIO_CONFIG &c = config_of(slot);
    const short w = related_window(slot);
    // Starts at 0, so without a related window, or with the analogue input chosen, no error bit
    // gets through. Otherwise the mask covers the channels the display can stand for: the shown
    // eight, or all sixteen in 16 channels, with the expansion board or in the mix.
    uint16_t mask = 0;
    if (w >= 0 && audio_of(w).inputSelect_A != 1) {
        const T_AUDIO &a = audio_of(w);
        const CH_GROUP_CONF_ST g = c_core_act_aud_sub_get_ch_group_config(w);
        if (c_core_act_aud_sub_current_disp_mode(w) == 3)
            mask = 0x00FF;
        else if (g.is_16ch || aud_seg->info[slot].is_exp_board_exists || dolby_mix(a))
            mask = 0xFFFF;
        else
            mask = g.is_8ch_lower ? 0x00FF : 0xFF00;
    }
    AUDIO_EVENT_UN raw;
    get_event_ivl(slot, &raw);
    for (int k = 0; k < 7; k++)
        e.error.word[k] = c.*error_switch[k] == 0 ? (uint16_t)(raw.reg[k] & mask) : 0;
    // Kept without mask or switch, because the mute trigger in `mute_flag` works from this word
    // even when mute errors are not reported.
    aud_seg->chart.mute.err = raw.elem.mute;
    e.unlock = 0;
    e.relslot = c.relSlot;
    e.chmask = (int16_t)mask;
    // Clears the mute word for an MPEG source, in line with `read_error_half`, which reports no
    // mute counts for it either.
    if (c.relSlot >= 0 && c.relSlot <= 3 && c_core_act_aud_get_id(c.relSlot) == BOARD_MPEG)
        e.error.elem.mute = 0;
    return e;
}

void c_core_act_aud_reset_event(void) {}

// ---- loudness measurement ---------------------------------------------------------

uint32_t loud_dia_main[LOUD_DIA_BINS], loud_dia_sub[LOUD_DIA_BINS];
double loudness_data_table[LOUD_DIA_BINS];

namespace {

// Stands for no value and is tested with ==. Being a whole number it is the same in float and
// double, so the test still holds after a conversion between the two.
const float NO_VALUE = -999.0f;
const float PEAK_NO_VALUE = -999.9f;
const ST_LOUDNESS_ELEM CLEARED_ELEM = {{0}, NO_VALUE, NO_VALUE, 0, 0};

// The gating index of each group over the ring's blocks since its reset,
// kept until the ring wraps.
LoudGateIndex gate_main, gate_sub;

// The ring's elements written since its reset, oldest first. A reset
// clears nothing: until the ring wraps only elements 1 .. idx are written
// (each cleared at its first write), the others read as cleared.
template <class Visit> void for_each_written_elem(Visit visit)
{
    if (!loudBuf.elem)
        return;
    // A take moves the index before it writes, so after a reset the first block lands in element 1
    // and the newest is at `idx`. After exactly elem_count takes the index is back at 0 and every
    // element is written, so that case already belongs to the walk below.
    if (loudBuf.taken < (int64_t)loudBuf.elem_count) {
        for (int32_t i = 1; i <= loudBuf.idx; i++)
            visit(loudBuf.elem[i]);
        return;
    }
    // In a full ring the element after `idx` is the oldest. With four elements and idx 2 the
    // visits go 3, 0, 1, 2 and so end at the newest.
    for (size_t n = 0, i = (size_t)loudBuf.idx; n < loudBuf.elem_count; n++) {
        i = i + 1 >= loudBuf.elem_count ? 0 : i + 1;
        visit(loudBuf.elem[i]);
    }
}

// The processor's 64-bit energy at full scale.
const double ENERGY_SCALE = 70368727400448.0;  // 2^46 - 2^24
const double SURROUND_WEIGHT = 1.41;
// Keeps the hours, minutes and seconds and drops the byte with the frames as well as the bits
// above the tens digits. A trigger time therefore matches during the whole second and not at a
// single frame.
const uint32_t TIMECODE_MASK = 0x3F7F7F00;
const uint32_t LOUDNESS_OFFSET = 0x430A7AEE;
enum { NOT_CONNECTED = 8, SPANS = 8, COLUMNS = 750 };
enum { CH_L, CH_R, CH_C, CH_LFE, CH_LS, CH_RS, CH_RL, CH_RR };

// The loudness channels: the input channel assigned in the slot settings,
// the processor's long-term FIFO and the weight in the group's sum.
struct LoudChannel {
    int16_t T_AUDIO_CONFIG::*assign;
    int fifo;
    double weight;  // CH_LFE: the gain setting
};
// Ordered like the CH_ enum, which indexes it. The 0.0 of the LFE is not used, since `weight`
// takes that channel's factor from the settings.
const LoudChannel loud_channels[8] = {
    {&T_AUDIO_CONFIG::audLoudLch, AUD_LOUD_L, 1.0},
    {&T_AUDIO_CONFIG::audLoudRch, AUD_LOUD_R, 1.0},
    {&T_AUDIO_CONFIG::audLoudCch, AUD_LOUD_C, 1.0},
    {&T_AUDIO_CONFIG::audLoudLFEch, AUD_LOUD_LFE, 0.0},
    {&T_AUDIO_CONFIG::audLoudLsch, AUD_LOUD_LS, SURROUND_WEIGHT},
    {&T_AUDIO_CONFIG::audLoudRsch, AUD_LOUD_RS, SURROUND_WEIGHT},
    {&T_AUDIO_CONFIG::audLoudRlch, AUD_LOUD_RL, 1.0},
    {&T_AUDIO_CONFIG::audLoudRrch, AUD_LOUD_RR, 1.0},
};
// The bit of loudness channel ch in `chart.ch`: l is bit 7 ... rr bit 0.
uint8_t ch_bit(int ch) { return (uint8_t)(0x80 >> ch); }
int assigned(short slot, int ch) { return config_of(slot).*loud_channels[ch].assign; }
// Only 8 counts as not connected. Another value outside 0-7 passes this test, which is why
// `c_core_act_loud_lock` checks the range itself.
bool connected(short slot, int ch) { return assigned(slot, ch) != NOT_CONNECTED; }

// The two groups: their channels, running state, histogram and charts.
struct LoudGroup {
    int first, count;     // loudness channels first .. first + count - 1
    uint32_t *dia;
    bool sub;
};
const LoudGroup main_group = {CH_L, 6, loud_dia_main, false};
const LoudGroup sub_group = {CH_RL, 2, loud_dia_sub, true};

// These accessors hide that the main and sub groups keep their results in different members, so
// the code for one block and for the final values is written once. They give access to the state
// itself and not to a copy.
double &group_loudness(ST_LONGTERM_BUF &b, const LoudGroup &g) { return g.sub ? b.sub.loudness : b.main.loudness; }
int64_t &group_sample(const LoudGroup &g) { return g.sub ? loudBuf.abs.sub.sample : loudBuf.abs.main.sample; }
ST_LONGTERM_CH &group_ch(const LoudGroup &g, int k) { return g.sub ? loudBuf.abs.sub.ch[k] : loudBuf.abs.main.ch[k]; }
AUDIO_CHART_ST *group_charts(const LoudGroup &g) { return g.sub ? aud_seg->chart.subData : aud_seg->chart.mainData; }

// The chart spans: ticks per column and the main loop's tick counter.
struct ChartSpan {
    uint32_t ticks;
    uint32_t *counter;
};
// Ticks per column times the 750 columns is the length of a span: 10 × 750 = 7500 ticks for the
// first and 7200 × 750 = 5400000 for the last. That is 1 to 720, the ratio of 2 minutes to 24
// hours.
const ChartSpan spans[SPANS] = {
    {10, &count_audioChart_2min},    {50, &count_audioChart_10min},  {150, &count_audioChart_30min},
    {300, &count_audioChart_1hour},  {600, &count_audioChart_2hour}, {1800, &count_audioChart_6hour},
    {3600, &count_audioChart_12hour}, {7200, &count_audioChart_24hour},
};
const int LONG_SPANS_FROM = 5;   // spans 5-7 need the large ring
const int COMMITS_PER_TICK = 3;
// Counts the ticks for which a due column had to wait. The span's counter then starts from this
// number and not from 0, so a delay does not make the time axis drift.
uint32_t reserve[SPANS];

// The values of each span's last non-empty committed column, [curve][group]
// with curve 0 short-term, 1 long-term and group 0 main, 1 sub.
struct ColumnHolder {
    float max, min;
};
ColumnHolder last_column[2][2][SPANS];

// The -1 before the first check matches neither edge in `c_core_act_aud_set_loudness_flag_check`,
// so a flag that is already set at the start is not taken for a new start.
int16_t flagBk = -1;
int start_count, stop_count, clear_count;
double tone_prev;

void reset_span_counters(void)
{
    for (const ChartSpan &s : spans)
        *s.counter = 0;
}

// Folds v into an accumulator: the highest and the lowest value seen.
void accumulate(AUDIO_CHART_DATA_BUF_ST &b, float v)
{
    // NO_VALUE means empty and has to be tested on its own: being lower than any real level, it
    // would otherwise stay as the minimum for good.
    if (b.peakLevelBuf == NO_VALUE || b.peakLevelBuf <= v)
        b.peakLevelBuf = v;
    if (b.minLevelBuf == NO_VALUE || b.minLevelBuf > v)
        b.minLevelBuf = v;
}

// BCD hours, minutes and seconds with frames 0.
int32_t timecode_word(int h, int m, int s)
{
    // Puts each number into two decimal digits of four bits: 12:34:56 becomes 0x12345600. This is
    // the layout of the received timecode, so the masked words can be compared directly.
    const auto bcd = [](int v) { return (uint32_t)((v / 10 % 10) << 4 | v % 10); };
    return (int32_t)(bcd(h) << 24 | bcd(m) << 16 | bcd(s) << 8);
}

const T_AUDIO *window_audio(short window) { return window >= 0 && window <= 3 ? &audio_of(window) : nullptr; }

}  // namespace

void make_loudness_data_table(void)
{
    char text[32];
    for (int i = 0; i < LOUD_DIA_BINS; i++) {
        // Entry i is the energy of histogram bin i, whose loudness is 10 - i / 100: entry 0 is 10,
        // entry 1000 is 1. The value passes through text with nine significant digits, which
        // rounds it to that precision.
        snprintf(text, sizeof text, "%.8e", std::pow(10.0, (10.0 - i / 100.0) / 10.0));
        loudness_data_table[i] = strtod(text, nullptr);
    }
}

// Rounds to i decimals, halves away from zero: 0.25 to one decimal gives 0.3 and -0.25 gives -0.3.
// The cast cuts towards zero, so the half is added or subtracted according to the sign.
double audio_fround(double data, int i)
{
    const double scale = std::pow(10.0, i);
    const double v = data > 0 ? data * scale + 0.5 : data * scale - 0.5;
    return (double)(long long)v / scale;
}

// Levels are aligned to the top of 24 bits, so they are shifted down to the word length before
// they are compared with full scale. A level of 0 is read as 1, so silence at 24 bits gives about
// -138.5 dB and not minus infinity. A word length below 2 would make full scale 0 and is replaced
// by 24.
double getDBfromLevel(unsigned long level, short reso)
{
    if (reso < 2 || reso > 24)
        reso = 24;
    unsigned long v = level >> (24 - reso);
    if (v < 1)
        v = 1;
    return 20.0 * std::log10((double)v / (double)((1ul << (reso - 1)) - 1));
}

// A sum of 1.0 gives -0.691. The logarithm of 0 is avoided by returning NO_VALUE for an empty sum.
double getLoudnessValue_calcFunc(double sum) { return sum <= 0 ? NO_VALUE : 10.0 * std::log10(sum) - 0.691; }

namespace {

// The weight of loudness channel ch in its group's sum.
double weight(short slot, int ch)
{
    // Only the LFE factor is a setting. While its switch is 0 the factor is 0 and the channel
    // drops out of the sum.
    if (ch != CH_LFE)
        return loud_channels[ch].weight;
    const T_AUDIO_CONFIG &c = config_of(slot);
    return c.audLoudLfeGain != 0 ? c.audLoudLfeGainValue : 0;
}

// Block loudness of a group from its channels' energies; invalid channels count 0.
double group_loudness_of(short slot, const LoudGroup &g, const double *energy)
{
    if (g.sub && !is_loud_subch_on(slot))
        return NO_VALUE;
    // Each valid channel adds its weight times its share of full scale. Two front channels at half
    // of ENERGY_SCALE each make a sum of 1 and so a loudness of -0.691. With no valid channel the
    // sum stays 0 and the result is NO_VALUE.
    double sum = 0;
    for (int k = 0; k < g.count; k++)
        if (c_core_act_loud_valid(slot, g.first + k))
            sum += weight(slot, g.first + k) * energy[g.first + k] / ENERGY_SCALE;
    return getLoudnessValue_calcFunc(sum);
}

}  // namespace

double getLoudnessValueMain(short slot, const ST_LOUDNESS_CH_ELEM *e) { return group_loudness_of(slot, main_group, e->ch); }
double getLoudnessValueSub(short slot, const ST_LOUDNESS_CH_ELEM *e) { return group_loudness_of(slot, sub_group, e->ch); }

// Asks two different windows: the one selected on the panel must have the decoder off, and the
// unit's related window must show the upper group. If either number is outside 0-3, the offset is
// 0.
short c_core_act_loud_get_ch_offset(short slot)
{
    const T_AUDIO *shown = window_audio(last_mem->lstPanel.displayNo);
    const T_AUDIO *related = window_audio(config_of(slot).relSlot_Window);
    return shown && related && shown->audDolby == 1 && related->dispCh == 1 ? 8 : 0;
}

// Goes from the loudness channel to its assigned input and from there to a bit of the unit's lock
// word: input 2 with offset 8 tests bit 10. An unassigned channel counts as not locked.
int c_core_act_loud_lock(short slot, int ch)
{
    if (!aud_seg || ch < 0 || ch > 7)
        return 0;
    const int input = assigned(slot, ch);
    if (input < 0 || input > 7)
        return 0;
    return aud_seg->data[slot].lock >> (c_core_act_loud_get_ch_offset(slot) + input) & 1;
}

// In mono a right channel borrows the state of the left one: R in main mode 0 and RR in sub mode
// 1. The same test decides which FIFOs are read and which channels enter a group's sum, so the two
// cannot drift apart.
int c_core_act_loud_valid(short slot, int ch)
{
    if (!is_valid_slot(slot) || ch < 0 || ch > 7)
        return 0;
    const T_AUDIO_CONFIG &c = config_of(slot);
    const auto own = [&](int k) { return c_core_act_loud_lock(slot, k) && connected(slot, k); };
    switch (ch) {
    case CH_L:
        return own(CH_L);
    case CH_R:
        return c.audLoudChModeMain == 0 ? own(CH_L) : own(CH_R);
    case CH_RL:
        return is_loud_subch_on(slot) && own(CH_RL);
    case CH_RR:
        return is_loud_subch_on(slot) && (c.audLoudChModeSub == 1 ? own(CH_RL) : own(CH_RR));
    default:  // CH_C, CH_LFE, Ls, Rs
        return (c.audLoudChModeMain == 2 || c.audLoudChModeMain == 3) && own(ch);
    }
}

// The count of the first valid channel stands for all of them. That fits the way the FIFOs are
// handled here: they are reset together, and the drain takes one element from each at a time.
// Without a valid channel nothing is read.
short c_core_act_loud_fifo_data_count_main(short slot)
{
    for (int ch = CH_L; ch <= CH_RR; ch++)
        if (c_core_act_loud_valid(slot, ch))
            return (short)aud_drv_get_loud_long_term_status_count(slot, loud_channels[ch].fifo, 0);
    return 0;
}

// Steps one element at a time and wraps to 0 after the last. A delta of 0 or less leaves the index
// alone.
void c_core_act_loudBuf_idx_move(short delta)
{
    if (!loudBuf.elem || loudBuf.elem_count == 0)
        return;
    for (short n = 0; n < delta; n++)
        if ((size_t)++loudBuf.idx >= loudBuf.elem_count)
            loudBuf.idx = 0;
}

// Advances to the next element and hands it out for writing; the caller has to make sure that the
// ring exists. Until the ring has wrapped, the element may still hold a block from before the last
// reset, so it is cleared first. Later writes go over the oldest block without clearing.
ST_LOUDNESS_ELEM &c_core_act_loudBuf_take(void)
{
    c_core_act_loudBuf_idx_move(1);
    ST_LOUDNESS_ELEM &e = loudBuf.elem[loudBuf.idx];
    if (loudBuf.taken < (int64_t)loudBuf.elem_count)
        e = CLEARED_ELEM;  // its first write since the ring's reset
    loudBuf.taken++;
    return e;
}

// Has to run after both groups have stored their loudness, because it reads the value from the
// element. `taken` already includes this block, so the last free element is still indexed. From
// the next block on an older one is overwritten, the index no longer describes the ring, and
// `final_group` turns to the histogram.
void c_core_act_loudBuf_index_newest(void)
{
    if (loudBuf.taken > (int64_t)loudBuf.elem_count)
        return;
    const ST_LOUDNESS_ELEM &e = loudBuf.elem[loudBuf.idx];
    if (e.flag.bit.main_valid)
        gate_main.add(loudBuf.idx, e.loudMain);
    if (e.flag.bit.sub_valid)
        gate_sub.add(loudBuf.idx, e.loudSub);
}

uint16_t c_core_act_aud_loudness_to_diagramPos(float loudness)
{
    // The range is tested in negated form so that a NaN is refused too. Louder means a lower bin:
    // 10 gives 0, -23 gives 3300 and -70 gives 8000, while 0xFFFF says that the value has no bin.
    if (!(loudness >= -70.0f && loudness <= 10.0f))
        return 0xFFFF;
    // |CH_L - 10| rounded half away from zero to 0.01, in hundredths.
    return (uint16_t)(long)(std::fabs((double)loudness - 10.0) * 100.0 + 0.5);
}

// Averages the energy of all blocks at or above the threshold, which are the bins from b down to
// 0, and converts the average back to loudness. A threshold below -70 is raised to -70, the end of
// the histogram; one above 10 has no bin and gives NO_VALUE. It covers blocks that the ring has
// already lost, at a resolution of 0.01.
double calc_longterm_gating_loudness_diagram(double threshold, short main_sub)
{
    if (threshold < -70)
        threshold = -70;
    const uint16_t b = c_core_act_aud_loudness_to_diagramPos((float)threshold);
    if (b == 0xFFFF)
        return NO_VALUE;
    const uint32_t *dia = main_sub == 1 ? loud_dia_sub : loud_dia_main;
    double sum = 0, n = 0;
    for (int i = b; i >= 0; i--) {
        sum += dia[i] * loudness_data_table[i];
        n += dia[i];
    }
    return n == 0 || sum <= 0 ? NO_VALUE : 10.0 * std::log10(sum / n);
}

// Works on the blocks still in the ring and not on 0.01 bins, so it fits only as long as the ring
// has not wrapped. `final_group` makes that choice. When no block lies above the threshold the
// result is NO_VALUE, which also avoids a division by 0.
double calc_longterm_gating_loudness_meas_value(double threshold, short main_sub)
{
    if (!loudBuf.elem)
        return NO_VALUE;
    if (threshold < -70)
        threshold = -70;
    const LoudGateIndex::Sum s = main_sub == 1 ? gate_sub.above(threshold, loudBuf.elem, &ST_LOUDNESS_ELEM::loudSub)
                                               : gate_main.above(threshold, loudBuf.elem, &ST_LOUDNESS_ELEM::loudMain);
    return s.count == 0 ? NO_VALUE : 10.0 * std::log10(s.energy / (double)s.count);
}

// Returns the input assigned to the loudness channel and not a level. A channel outside 0-7 is
// answered with that of L, a bad slot with NOT_CONNECTED.
short GetAudLoudnessPeakHold(short slot, short ch)
{
    if (!is_valid_slot(slot))
        return NOT_CONNECTED;
    return (short)assigned(slot, ch >= 0 && ch <= 7 ? (int)ch : (int)CH_L);
}

// ---- measure control ----

namespace {

// Timecode trigger: the window showing the related slot must have a valid signal.
void timecode_flag(short slot)
{
    auto &chart = aud_seg->chart;
    const short w = c_core_act_aud_conv_slot_to_window(config_of(slot).relSlot);
    // Without a window for the related slot, or when that window's fmtSignal is not 0, the
    // measurement is stopped at once and does not wait for the end time.
    if (w < 0 || w > 3 || last_mem->lstPresetData[w].pstSdiCommon.fmtSignal != 0) {
        chart.flag.bit.measure = 0;
        return;
    }
    const uint32_t tc = (uint32_t)chart.trigger.timecode & TIMECODE_MASK;
    // The start is tested first, so equal start and end times can start a measurement but not end
    // it. Between the two times the flag is left alone, and the measurement runs on until the end
    // time comes by.
    if (tc == ((uint32_t)chart.trigger.start & TIMECODE_MASK))
        chart.flag.bit.measure = 1;
    else if (tc == ((uint32_t)chart.trigger.end & TIMECODE_MASK))
        chart.flag.bit.measure = 0;
}

// Mute trigger: mute, a held 1 kHz tone (reset), mute (start), programme,
// mute (stop).
void mute_flag(short slot)
{
    auto &chart = aud_seg->chart;
    auto &t = chart.mute.trigger.bit;
    const T_AUDIO_CONFIG &c = config_of(slot);
    // The sequence is held in four bits that are set in the order mute1, wave1kHz, mute2,
    // original. Each step needs the earlier bits set and the later ones clear, and the steps
    // alternate between muted and not muted, so one call advances by one step at most.
    if (c.audLoudTrigger != 3 || c.chartActive == 0 || !t.active)
        return;
    // Listens to one channel only, the first loudness channel in use. The mute word covers sixteen
    // channels, so the upper byte is taken when the related window shows the upper group.
    int ch = -1;
    for (int k = CH_L; k <= CH_RR && ch < 0; k++)
        if (chart.ch.all & ch_bit(k))
            ch = assigned(slot, k);
    if (ch < 0 || ch > 7)
        return;
    const short w = c.relSlot_Window;
    const bool upper = w >= 0 && w <= 3 && c_core_act_aud_sub_get_ch_group_config(w).is_8ch_upper;
    const uint16_t word = upper ? chart.mute.err >> 8 : chart.mute.err;
    const bool muted = word >> ch & 1;
    auto &flag = chart.flag.bit;

    if (!t.mute1 && !t.wave1kHz && !t.mute2 && !t.original && muted)
        t.mute1 = 1;
    if (t.mute1 && !t.wave1kHz && !t.mute2 && !t.original && !flag.measure && !muted) {
        const AUDIO_MEAS_DATA_ST &d = aud_seg->data[slot];
        const double level = audio_fround(getDBfromLevel(d.level[ch], (short)d.resolution[0]), 1);
        // The tone is recognised by a level that stays the same to 0.1 dB from call to call. Sixty
        // repeats are counted, and the next one asks for a clear of the old results and sets the
        // bit. Any other level starts the count again.
        if (level == tone_prev) {
            if (clear_count >= 60) {
                flag.clear = 1;
                flag.measure = 0;
                t.wave1kHz = 1;
                clear_count = 0;
            } else {
                clear_count++;
            }
        } else {
            clear_count = 0;
        }
        tone_prev = level;
    }
    if (t.mute1 && t.wave1kHz && !t.mute2 && !t.original && muted) {
        // Twenty muted calls are counted and the next one starts the measurement, so the programme
        // that follows the mute is covered from its beginning.
        if (start_count >= 20) {
            t.mute2 = 1;
            flag.measure = 1;
        } else {
            start_count++;
        }
    }
    if (t.mute1 && t.wave1kHz && t.mute2 && !t.original && !muted) {
        start_count = 0;
        t.original = 1;
    }
    if (t.mute1 && t.wave1kHz && t.mute2 && t.original && flag.measure && muted) {
        // A pause in the programme must not end the measurement, so sixty muted calls are counted
        // before the next one stops it. All four bits are then cleared, and a new sequence can
        // begin.
        if (stop_count >= 60) {
            flag.measure = 0;
            t.mute1 = t.mute2 = t.wave1kHz = t.original = 0;
            stop_count = 0;
        } else {
            stop_count++;
        }
    }
}

}  // namespace

void c_core_act_aud_set_loudness_flag_check(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    auto &flag = aud_seg->chart.flag.bit;
    // Lets the chosen trigger update the measure flag first. For trigger 0 the flag was set by the
    // chart command or an initialisation, and only the edge is handled below.
    switch (config_of(slot).audLoudTrigger) {
    case 1:
        c_core_get_para_remote_loudness_trigger(slot);
        break;
    case 2:
        timecode_flag(slot);
        break;
    case 3:
        mute_flag(slot);
        break;
    default:
        break;
    }
    const int16_t now = flag.measure;
    // On a stop the peak holds are frozen and the final values are made from what was collected.
    // On a start the span counters go to 0, so the first columns have their full length, and the
    // FIFOs are emptied, so blocks from before the start do not count.
    if (flagBk == 1 && now == 0) {
        aud_drv_disable_loudness_peakhold(slot);
        c_core_act_aud_make_longterm_loudness_data(slot);
    } else if (flagBk == 0 && now == 1) {
        reset_span_counters();
        flag.disp = 0;
        aud_drv_set_loud_long_term_status_all_reset(slot);
        aud_drv_enable_loudness_peakhold(slot);
    }
    flagBk = now;
}

// ---- FIFO drain ----

namespace {

// One element of a group: its block loudness into the ring, and, above the
// absolute gate, into the histogram, the running means and the long-term
// accumulators of every span.
void buffer_group(short slot, const LoudGroup &g, const double (&energy)[8], ST_LOUDNESS_ELEM &elem)
{
    const T_AUDIO_CONFIG &c = config_of(slot);
    const double loud = group_loudness_of(slot, g, energy);
    (g.sub ? elem.loudSub : elem.loudMain) = (float)loud;
    // Valid means above -100, which leaves out NO_VALUE. The flag decides whether the block enters
    // the gate index.
    if (g.sub)
        elem.flag.bit.sub_valid = loud > -100;
    else
        elem.flag.bit.main_valid = loud > -100;
    // A block at or below the absolute gate stays in the ring for the log but does not enter the
    // histogram, the means or the charts.
    if (!(loud > c.audLoudAbsGatingLevel))
        return;

    const uint16_t bin = c_core_act_aud_loudness_to_diagramPos((float)loud);
    if (bin != 0xFFFF)
        g.dia[bin]++;
    int64_t &sample = group_sample(g);
    sample++;
    double mean[8] = {};
    for (int k = 0; k < g.count; k++) {
        ST_LONGTERM_CH &m = group_ch(g, k);
        // `tmp` gathers the distance of each energy from `ref`, so the mean is ref + tmp / sample:
        // energies 4 and 8 with ref 0 give tmp 12, sample 2 and a mean of 6. Every 300 blocks the
        // mean is folded into `ref` and `tmp` starts at 0, which keeps the sum small over long
        // measurements. Older blocks then have no distance left, so dividing by the full count
        // stays right.
        m.tmp += energy[g.first + k] - m.ref;
        if (sample % 300 == 0) {
            m.ref += m.tmp / (double)sample;
            m.tmp = 0;
        }
        mean[g.first + k] = m.ref + m.tmp / (double)sample;
    }
    const double absolute = group_loudness_of(slot, g, mean);
    group_loudness(loudBuf.abs, g) = absolute;
    // The relative gate lies a set distance from the absolute loudness, and the absolute gate is
    // its floor. With -10 and a loudness of -20 the threshold is -30; with a loudness of -65 it
    // would be -75 and is raised to an absolute gate of -70.
    double threshold = c.audLoudRelGatingLevel + absolute;
    if (c.audLoudAbsGatingLevel > threshold)
        threshold = c.audLoudAbsGatingLevel;
    const double relative = calc_longterm_gating_loudness_diagram(threshold, g.sub ? 1 : 0);
    group_loudness(loudBuf.rel, g) = relative;
    AUDIO_CHART_ST *charts = group_charts(g);
    // Each span gathers its own highest and lowest value until its column is committed, so one
    // result goes into all eight spans.
    for (int s = 0; s < SPANS; s++) {
        AUDIO_CHART_DATA_BUF_ST &b = charts[s].chartBufData[1];
        const float v = (float)relative;
        if (b.peakLevelBuf == NO_VALUE || !(b.peakLevelBuf > v))
            b.peakLevelBuf = v;
        if (b.minLevelBuf == NO_VALUE || !(b.minLevelBuf < v))
            b.minLevelBuf = v;
    }
}

}  // namespace

void c_core_act_aud_chart_buffering_longterm(short slot)
{
    if (!loudBuf.elem || !aud_seg || !is_valid_slot(slot))
        return;
    // When the lock differs from the kept one, the FIFOs and peak holds start again and the pass
    // ends, so blocks waiting from before that point do not reach the ring.
    if (aud_seg->data[slot].lock != lock_prev) {
        aud_drv_set_loud_long_term_status_all_reset(slot);
        aud_drv_clear_loudness_peakhold(slot);
        return;
    }
    // Only FIFOs of valid channels are asked for. In mono, L and R are both in the set although
    // they share an input.
    unsigned fifos = 0;
    for (int ch = CH_L; ch <= CH_RR; ch++)
        if (c_core_act_loud_valid(slot, ch))
            fifos |= 1u << loud_channels[ch].fifo;
    // A backlog is taken over the next passes, so that no pass holds the loop.
    const short n = std::min<short>(c_core_act_loud_fifo_data_count_main(slot), LOUD_FIFO_ELEMS_PER_PASS);
    for (short i = 0; i < n; i++) {
        double read[8];
        if (aud_drv_get_loud_long_term_elems(slot, fifos, read) < 0) {
            // Which FIFOs gave up this element is not known: all start again together.
            aud_drv_set_loud_long_term_status_all_reset(slot);
            return;
        }
        double energy[8];
        // `read` is ordered by FIFO number and `energy` by loudness channel; the table translates
        // between the two.
        for (int ch = CH_L; ch <= CH_RR; ch++)
            energy[ch] = read[loud_channels[ch].fifo];
        // Date and timecode are stored with the block, as the log prints them long after it was
        // measured. The gate index comes last because it needs the finished loudness of both
        // groups.
        ST_LOUDNESS_ELEM &e = c_core_act_loudBuf_take();
        e.date = (int32_t)time(nullptr);
        e.timecode = aud_seg->chart.trigger.timecode;
        e.flag.bit.is_filled = 1;
        buffer_group(slot, main_group, energy, e);
        if (is_loud_subch_on(slot))
            buffer_group(slot, sub_group, energy, e);
        c_core_act_loudBuf_index_newest();
    }
}

void c_core_act_aud_chart_buffering_shortterm(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    const AUDIO_MEAS_DATA_ST &d = aud_seg->data[slot];
    // Entries 8 and 9 of the level array carry the short-term values of the main and sub groups.
    // They go through the same conversion as channel levels and into curve 0 of every span.
    const float main_v = (float)getDBfromLevel(d.level[8], (short)d.resolution[0]);
    const float sub_v = (float)getDBfromLevel(d.level[9], (short)d.resolution[0]);
    const bool sub = is_loud_subch_on(slot);
    for (int s = 0; s < SPANS; s++) {
        accumulate(aud_seg->chart.mainData[s].chartBufData[0], main_v);
        if (sub)
            accumulate(aud_seg->chart.subData[s].chartBufData[0], sub_v);
    }
}

void c_core_act_aud_chart_buffering(short slot)
{
    c_core_act_aud_chart_buffering_shortterm(slot);
    c_core_act_aud_chart_buffering_longterm(slot);
}

// ---- final values and judgement ----

void c_core_act_aud_chart_longterm_judgement(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    auto &chart = aud_seg->chart;
    const T_AUDIO_CONFIG &c = config_of(slot);
    // The target is stored in tenths, so -230 means -23.0. With a tolerance of 1, values from
    // -24.0 to -22.0 pass. The value is rounded to one decimal first, so the judgement agrees with
    // the number in the report. Tolerance 0 switches the test off and passes everything.
    const double target = c.audLoudTargetLevel / 10.0;
    const int tol = c.audLoudErrThold;
    const auto judge = [&](float gated) {
        if (tol == 0)
            return 1;
        const double v = audio_fround(gated, 1);
        return v > target + tol || v < target - tol ? 0 : 1;
    };
    chart.flag.bit.judge_main = judge(chart.gating.main.rel);
    chart.flag.bit.judge_sub = is_loud_subch_on(slot) ? judge(chart.gating.sub.rel) : 0;
}

namespace {

// The final values of one group. Once the ring has wrapped it holds only
// the newest blocks, so the running means and the histogram, which cover
// the whole measurement, give them instead.
void final_group(short slot, const LoudGroup &g, float &abs_out, float &rel_out)
{
    const T_AUDIO_CONFIG &c = config_of(slot);
    const short ms = g.sub ? 1 : 0;
    double absolute, relative;
    if (loudBuf.taken > (int64_t)loudBuf.elem_count) {
        absolute = group_sample(g) != 0 ? group_loudness(loudBuf.abs, g) : NO_VALUE;
        const double t = c.audLoudRelGatingLevel + absolute;
        // If the relative threshold falls below the absolute gate, it would exclude nothing
        // further, and the absolute result is the relative one as well. This also carries NO_VALUE
        // through, since -999 plus the relative setting lies below the gate.
        relative = c.audLoudAbsGatingLevel > t ? absolute : calc_longterm_gating_loudness_diagram(t, ms);
    } else {
        // While every block is still in the ring, both values are taken from the blocks
        // themselves: first those above the absolute gate, then those above the threshold that
        // follows from the first result.
        absolute = calc_longterm_gating_loudness_meas_value(c.audLoudAbsGatingLevel, ms);
        const double t = c.audLoudRelGatingLevel + absolute;
        relative = c.audLoudAbsGatingLevel > t ? absolute : calc_longterm_gating_loudness_meas_value(t, ms);
    }
    abs_out = (float)absolute;
    rel_out = (float)relative;
}

}  // namespace

void c_core_act_aud_make_longterm_loudness_data(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    auto &gating = aud_seg->chart.gating;
    final_group(slot, main_group, gating.main.abs, gating.main.rel);
    if (is_loud_subch_on(slot))
        final_group(slot, sub_group, gating.sub.abs, gating.sub.rel);
    else
        gating.sub.abs = gating.sub.rel = NO_VALUE;
    c_core_act_aud_chart_longterm_judgement(slot);
    // Set last, once the values and the judgement are in the shared segment, so a reader that
    // waits for this flag finds them complete.
    aud_seg->chart.flag.bit.disp = 1;
}

// ---- settings push and reset ----

void c_core_act_aud_init_loudness_setting(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    T_AUDIO_CONFIG &c = config_of(slot);
    auto &chart = aud_seg->chart;
    aud_drv_set_loud_buffer_length(slot, 100 * (c.audLoudResponse == 1 ? c.audLoudMomentaryAve : c.audLoudShorttermAve));
    aud_drv_set_loud_block_size(slot, c.audLoudBlockSize);
    aud_drv_set_loud_over_lap(slot, c.audLoudOverlapSize);
    aud_drv_set_loud_abs_gating(slot, c.audLoudAbsGatingLevel);
    aud_drv_set_loud_rel_gating(slot, c.audLoudRelGatingLevel);
    aud_drv_set_loud_lfe_gain(slot, c.audLoudLfeGain == 1 ? c.audLoudLfeGainValue : 0);
    // Both gates are on, except in measure mode 3, the last entry of `measure_modes`.
    const uint16_t gates = c.audLoudMeasureMode == 3 ? 0 : 1;
    aud_drv_set_loud_short_term_proc_abs(slot, gates);
    aud_drv_set_loud_short_term_proc_rel(slot, gates);
    aud_drv_set_loud_short_term_proc_k_w(slot, 0);
    const T_AUDIO *a = window_audio(c.relSlot_Window);
    const int peak = a ? a->meterPeak : 0;
    // Follows the `holdtime` table in that 11 becomes 15, but differs for the rest: a value
    // outside 1-11, or no related window, gives 0.
    aud_drv_set_loud_short_term_proc_peakhold(slot, (uint16_t)(peak >= 1 && peak <= 10 ? peak : peak == 11 ? 15 : 0));
    float offset;
    // The constant holds the bits of a float and not a number to convert, so it is copied byte by
    // byte; an assignment would turn it into a different value.
    memcpy(&offset, &LOUDNESS_OFFSET, sizeof offset);
    aud_drv_set_loud_long_term_offset(slot, offset);
    aud_drv_set_loud_short_term_offset(slot, offset);
    chart.trigger.start = timecode_word(c.audLoudTriggerStartHour, c.audLoudTriggerStartMin, c.audLoudTriggerStartSec);
    chart.trigger.end = timecode_word(c.audLoudTriggerEndHour, c.audLoudTriggerEndMin, c.audLoudTriggerEndSec);

    uint8_t ch = 0;
    // Both limits name the last loudness channel that the mode uses. With sub mode 0 the limit
    // lies below CH_RL, so no sub channel can match. In stereo with sub mode 1 and everything
    // connected, L, R and RL give 0x80 + 0x40 + 0x02 = 0xC2.
    const int main_last = c.audLoudChModeMain == 0 ? CH_L : c.audLoudChModeMain == 1 ? CH_R : CH_RS;
    const int sub_last = c.audLoudChModeSub == 1 ? CH_RL : c.audLoudChModeSub == 2 ? CH_RR : CH_RL - 1;
    for (int k = CH_L; k <= CH_RR; k++)
        if ((k <= main_last || (k >= CH_RL && k <= sub_last)) && connected(slot, k))
            ch |= ch_bit(k);
    chart.ch.all = ch;

    aud_drv_set_loud_long_term_status_all_reset(slot);
    aud_drv_set_loud_long_term_meas_start(slot, 1);
    aud_drv_clear_loudness_peakhold(slot);
    loudness_peak_hold(slot, c.chartActive == 1);
    // With a trigger selected, the trigger starts the measurement, so chartActive is cleared in
    // the stored settings and the flag starts at 0. Without one the flag follows chartActive
    // directly.
    if (c.audLoudTrigger != 0) {
        c.chartActive = 0;
        chart.flag.bit.measure = 0;
    } else {
        chart.flag.bit.measure = c.chartActive == 1;
    }
    auto &t = chart.mute.trigger.bit;
    t.mute1 = t.wave1kHz = t.mute2 = t.original = 0;
    // The snapshot is taken at the end, and chartActive is noted after the branch above may have
    // cleared it. The fast initialisation compares with both and would otherwise see a difference
    // that this function made itself.
    loudness_pushed = loudness_push_of(slot);
    loud_unit_reloaded = false;
    chart_active_applied = c.chartActive;
}

void c_core_act_aud_chart_active(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    const T_AUDIO_CONFIG &c = config_of(slot);
    auto &flag = aud_seg->chart.flag.bit;
    // For trigger 1 the remote input decides the flag and the peak hold follows it. For trigger 3
    // the command only arms the mute sequence through `active`, and the flag stays 0 until the
    // sequence sets it. For the others the flag and the peak hold follow chartActive at once.
    switch (c.audLoudTrigger) {
    case 1:
        c_core_get_para_remote_loudness_trigger(slot);
        loudness_peak_hold(slot, flag.measure);
        break;
    case 3:
        flag.measure = 0;
        aud_seg->chart.mute.trigger.bit.active = c.chartActive == 1;
        break;
    default:
        flag.measure = c.chartActive == 1;
        loudness_peak_hold(slot, c.chartActive == 1);
        break;
    }
    chart_active_applied = c.chartActive;
}

void c_core_act_aud_init_loudBuf_data(void)
{
    if (!loudBuf.elem)
        return;
    // Resetting the index and the count is enough; the elements are not cleared.
    // `c_core_act_loudBuf_take` clears each one at its first write, which spares a pass over as
    // many as 881280 elements. The gate indexes and histograms describe the same blocks and have
    // to be reset together with them.
    loudBuf.idx = 0;
    loudBuf.abs = ST_LONGTERM_BUF{};
    loudBuf.rel = ST_LONGTERM_BUF{};
    loudBuf.taken = 0;
    gate_main.clear(loudBuf.elem_count);
    gate_sub.clear(loudBuf.elem_count);
    memset(loud_dia_main, 0, sizeof loud_dia_main);
    memset(loud_dia_sub, 0, sizeof loud_dia_sub);
}

void c_core_act_aud_init_chart_buf_data(short, int type)
{
    if (!aud_seg || type < 0 || type >= SPANS)
        return;
    for (AUDIO_CHART_ST *chart : {&aud_seg->chart.mainData[type], &aud_seg->chart.subData[type]})
        for (AUDIO_CHART_DATA_BUF_ST &b : chart->chartBufData)
            b = AUDIO_CHART_DATA_BUF_ST{NO_VALUE, NO_VALUE, 0};
}

void c_core_act_aud_init_chart_allBuf_data(short slot)
{
    for (int type = 0; type < SPANS; type++)
        c_core_act_aud_init_chart_buf_data(slot, type);
    c_core_act_aud_init_loudBuf_data();
}

namespace {

// A span's committed columns and its tick counter.
void clear_span_columns(int type)
{
    for (AUDIO_CHART_ST *chart : {&aud_seg->chart.mainData[type], &aud_seg->chart.subData[type]}) {
        for (auto &curve : chart->chartData)
            for (AUDIO_CHART_DATA_ST &col : curve)
                col = AUDIO_CHART_DATA_ST{NO_VALUE, NO_VALUE, 0};
        chart->dispStart = 0;
    }
    *spans[type].counter = 0;
}

}  // namespace

// Clears the columns of one span only, but then the accumulators of every span and the ring, so
// the measurement behind the other spans starts again as well.
void c_core_act_aud_init_chart_data(short slot, int type)
{
    if (!aud_seg || type < 0 || type >= SPANS)
        return;
    clear_span_columns(type);
    c_core_act_aud_init_chart_allBuf_data(slot);
}

void c_core_act_aud_init_chart_allData(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    auto &chart = aud_seg->chart;
    // The request is dropped before the early return, so it is answered even when there is nothing
    // to clear. `is_default` says that the data is still in the state this function leaves, and
    // repeated resets then cost nothing.
    chart.flag.bit.clear = 0;
    if (chart.flag.bit.is_default)
        return;
    chart.gating.main.abs = chart.gating.main.rel = chart.gating.sub.abs = chart.gating.sub.rel = NO_VALUE;
    chart.s_term.main = chart.s_term.sub = chart.l_term.main = chart.l_term.sub = NO_VALUE;
    c_core_act_aud_set_chart_mag(slot);
    // The held columns are emptied with the charts, otherwise `commit_curve` would fill the first
    // empty columns with values from before the reset.
    for (int type = 0; type < SPANS; type++) {
        clear_span_columns(type);
        for (auto &curve : last_column)
            for (auto &group : curve)
                group[type] = ColumnHolder{NO_VALUE, NO_VALUE};
    }
    c_core_act_aud_init_chart_allBuf_data(slot);  // every span's accumulators and the ring, once
    for (float &p : chart.peakHold)
        p = PEAK_NO_VALUE;
    aud_drv_set_loud_long_term_status_all_reset(slot);
    aud_drv_clear_loudness_peakhold(slot);
    reset_span_counters();
    const T_AUDIO_CONFIG &c = config_of(slot);
    // With the mute trigger the flag waits for the sequence, and the old mute word is dropped so
    // it cannot count as the first mute. In the other cases the measurement goes on as chartActive
    // says.
    if (c.audLoudTrigger == 3) {
        chart.flag.bit.measure = 0;
        chart.mute.err = 0;
    } else {
        chart.flag.bit.measure = c.chartActive == 1;
    }
    chart.flag.bit.disp = 0;
    chart.flag.bit.is_default = 1;
    chart.flag.bit.judge_main = chart.flag.bit.judge_sub = 0;
}

// ---- chart spans ----

namespace {

// Commits one curve of one group: the accumulator, or the span's last
// column again when nothing arrived.
float commit_curve(AUDIO_CHART_ST &chart, int curve, int group, int type)
{
    const AUDIO_CHART_DATA_BUF_ST &b = chart.chartBufData[curve];
    AUDIO_CHART_DATA_ST &col = chart.chartData[curve][chart.dispStart];
    ColumnHolder &held = last_column[curve][group][type];
    // A column without any value repeats the last one of its span, so the curve has no gap. The
    // return value is the accumulator itself, so the caller still sees NO_VALUE when nothing
    // arrived.
    if (b.peakLevelBuf == NO_VALUE && b.minLevelBuf == NO_VALUE) {
        col.peakLevel = held.max;
        col.minLevel = held.min;
    } else {
        col.peakLevel = held.max = b.peakLevelBuf;
        col.minLevel = held.min = b.minLevelBuf;
    }
    return b.peakLevelBuf;
}

}  // namespace

void c_core_act_aud_get_chart_data(short slot, int type)
{
    if (!aud_seg || !is_valid_slot(slot) || type < 0 || type >= SPANS)
        return;
    auto &chart = aud_seg->chart;
    AUDIO_CHART_ST &m = chart.mainData[type], &s = chart.subData[type];
    // Columns are written backwards round a ring of 750: the start moves down by one and from 0 to
    // 749. The newest column is at dispStart, and reading upwards from there goes back in time.
    // The sub chart is kept at the same position even while its group is off.
    m.dispStart = m.dispStart == 0 || m.dispStart >= COLUMNS ? COLUMNS - 1 : m.dispStart - 1;
    s.dispStart = m.dispStart;
    const bool sub = is_loud_subch_on(slot);

    const float st_main = commit_curve(m, 0, 0, type);
    const float st_sub = sub ? commit_curve(s, 0, 1, type) : NO_VALUE;
    commit_curve(m, 1, 0, type);
    if (sub)
        commit_curve(s, 1, 1, type);
    // Only the shortest span renews the displayed numbers, so they change every 10 ticks. A sample
    // count of 0 means that no block has passed the gate; the stored loudness is then just its
    // reset value and NO_VALUE is shown.
    if (type == 0) {
        chart.s_term.main = st_main;
        chart.s_term.sub = st_sub;
        chart.gating.main.rel = loudBuf.abs.main.sample != 0 ? (float)loudBuf.rel.main.loudness : NO_VALUE;
        if (sub)
            chart.gating.sub.rel = loudBuf.abs.sub.sample != 0 ? (float)loudBuf.rel.sub.loudness : NO_VALUE;
    }
    if (!sub)
        chart.s_term.sub = chart.gating.sub.rel = NO_VALUE;
}

void c_core_act_aud_make_chart_peakhold_data(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    const short reso = (short)aud_seg->data[slot].resolution[0];
    for (int ch = 0; ch < 8; ch++)
        aud_seg->chart.peakHold[ch] = (float)audio_fround(getDBfromLevel(aud_drv_get_loudness_peakhold(slot, ch, 0), reso), 1);
}

void c_core_act_aud_chart_main(short slot)
{
    int budget = COMMITS_PER_TICK;
    const auto run = [&](int type) {
        const ChartSpan &s = spans[type];
        if (*s.counter < s.ticks)
            return;
        // At most three columns are committed in one call. A span that is due but finds the budget
        // used up counts the tick in `reserve`. If the 10-tick span waits two calls, its counter
        // starts at 2 and the next column is due after 8 more ticks, so later columns keep their
        // place in time.
        if (budget == 0) {
            reserve[type]++;
            return;
        }
        c_core_act_aud_get_chart_data(slot, type);
        // The accumulators are emptied only after the column has been taken from them; the other
        // order would commit empty columns.
        c_core_act_aud_init_chart_buf_data(slot, type);
        *s.counter = reserve[type];
        reserve[type] = 0;
        budget--;
    };
    for (int type = 0; type < LONG_SPANS_FROM; type++)
        run(type);
    // Without the large ring the counters of spans 5-7 are held at 0, so these spans do not become
    // due. The shorter spans run first in both cases and have the first claim on the budget.
    if (manage.comm->mountRamSize != 1) {
        for (int type = LONG_SPANS_FROM; type < SPANS; type++)
            *spans[type].counter = 0;
    } else {
        for (int type = LONG_SPANS_FROM; type < SPANS; type++)
            run(type);
    }
    // The columns of one tick share one reading of the peak holds.
    if (budget < COMMITS_PER_TICK)
        c_core_act_aud_make_chart_peakhold_data(slot);
}

namespace {

// Chart-scale rows: dB and the pixel from the bottom of the 480-pixel, 90 dB scale.
struct ScaleRow {
    double dB;
    int pixel;
};
// The slope differs from row to row, with more pixels per decibel near 0. The search below needs
// the levels in falling order.
const ScaleRow scale_rows[] = {
    {0, 480},   {-5, 420},  {-10, 360}, {-15, 300}, {-20, 240}, {-25, 192}, {-30, 144},
    {-35, 108}, {-40, 72},  {-50, 36},  {-60, 12},  {-70, 6},   {-80, 3},   {-90, 1},
};

}  // namespace

short c_core_act_aud_get60dBtoPixel(double dB)
{
    // Rounds a negative level to 0.1 by taking off 0.05 and cutting towards zero: -23.0 becomes
    // -230.5, then -230, then -23.0. A level above 0 is drawn as 0.
    double d = (double)(long)((dB - 0.05) * 10) / 10;
    if (d > 0)
        d = 0;
    if (d <= -90)
        return 480;
    const int rows = sizeof scale_rows / sizeof scale_rows[0];
    for (int k = 1; k < rows; k++) {
        const ScaleRow &a = scale_rows[k - 1], &b = scale_rows[k];
        if (d > b.dB) {
            // Interpolates between the two rows around the level. For -23 these are 240 at -20 and
            // 192 at -25, a slope of 9.6, so p is 240 - 28.8, cut to 211. The result counts from
            // the top of the scale, 480 - 211 = 269.
            const double slope = std::fabs((double)(a.pixel - b.pixel)) / std::fabs(a.dB - b.dB);
            const int p = (int)(a.pixel + slope * (std::fabs(a.dB) - std::fabs(d)));
            return (short)(480 - p);
        }
    }
    return 480;
}

void c_core_act_aud_set_chart_mag(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return;
    const double t = config_of(slot).audLoudTargetLevel / 10.0;
    // Measures how many rows lie between 9 dB above and 18 dB below the target, and scales that
    // range to 240 pixels. A target of -23.0 takes -14 and -41, which are rows 168 and 412; the
    // span is 244 and the factor about 0.98. A span of 0 leaves the old factor in place.
    const int span = std::abs(c_core_act_aud_get60dBtoPixel(t + 9) - c_core_act_aud_get60dBtoPixel(t - 18));
    if (span != 0)
        aud_seg->chart.mag.yz = 240.0f / (float)span;
}

// ---- loudness log and report files ------------------------------------------------

namespace {

struct MeasureModeText {
    const char *name, *level, *diff;
};
const MeasureModeText measure_modes[] = {
    {"BS1770-2", "LKFS", "LK"}, {"ARIB", "LKFS", "LU"}, {"EBU", "LUFS", "LU"}, {"ATSC", "LKFS", "LK"}};
const MeasureModeText &measure_mode(short slot)
{
    const int m = config_of(slot).audLoudMeasureMode;
    return measure_modes[m >= 0 && m <= 3 ? m : 0];
}

const char USB_ROOT[] = "/mnt/ext";

template <typename... A>
void line(std::string &out, const char *fmt, A... args)
{
    // Text beyond 255 characters is cut off by snprintf and not written past the buffer.
    char text[256];
    snprintf(text, sizeof text, fmt, args...);
    out += text;
    out += "\r\n";
}
// Passes ready text through "%s", so a percent sign in it is printed and not taken for a format.
void line(std::string &out, const char *text) { line(out, "%s", text); }

// NO_VALUE and everything at or below -100 is logged as -100.0, so the column keeps its number
// format.
float log_level(float v) { return v > -100 ? v : -100.0f; }

// The timecode word as hh:mm:ss, or dashes when there is none.
std::string timecode_text(int32_t tc)
{
    if (tc == -1)
        return "--------";
    const uint32_t w = (uint32_t)tc;
    // Picks out six decimal digits of four bits each, from the tens of hours down to the seconds:
    // 0x12345600 gives 12:34:56. The narrower masks for the tens drop bits that do not belong to
    // the digit.
    const int shifts[6] = {28, 24, 20, 16, 12, 8};
    const uint32_t masks[6] = {3, 15, 7, 15, 7, 15};
    std::string s;
    for (int i = 0; i < 6; i++) {
        if (i == 2 || i == 4)
            s += ':';
        s += (char)('0' + (w >> shifts[i] & masks[i]));
    }
    return s;
}

// A name from the control area that may only name a file in the folder.
bool bare_file_name(const char (&name)[256], std::string &out)
{
    // Looks for the terminator within the array, because the control area may hold a name without
    // one and a plain string copy would then read past the end.
    const void *end = memchr(name, '\0', sizeof name);
    if (!end)
        return false;
    out.assign(name, static_cast<const char *>(end));
    // A leading dot covers "." and "..", and a slash would lead into another folder. Control
    // characters are refused below.
    if (out.empty() || out[0] == '.' || out.find('/') != std::string::npos)
        return false;
    for (unsigned char ch : out)
        if (ch < 0x20 || ch == 0x7F)
            return false;
    return true;
}

// Writes the files (name, text) into the folder of the loudness files on
// the USB memory, as one set (all or none): the log folder while the
// current window shows a picture.
bool write_usb_files(const std::vector<std::pair<std::string, std::string>> &files)
{
    const short w = last_mem->lstPanel.displayNo;
    const bool picture = w >= 0 && w <= 3 && last_mem->lstPresetData[w].pstDisplay.mode == 2;
    const int root = open(USB_ROOT, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return false;
    // The folder is opened relative to the root just opened, and O_NOFOLLOW refuses a symbolic
    // link in its place. A missing folder makes the whole write fail, as it is not created here.
    const int dir = openat(root, picture ? "LOG" : "LOUDNESS", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(root);
    if (dir < 0)
        return false;
    // The entries point into the strings of `files`, so these have to stay alive and unchanged
    // until `replace_files_at` has returned.
    std::vector<FileBytes> set;
    for (const auto &f : files)
        set.push_back({f.first.c_str(), f.second.data(), f.second.size()});
    const bool ok = replace_files_at(dir, set, 0644);
    close(dir);
    return ok;
}

// One channel row of the report: the label before the colon and the
// loudness channel whose input it shows.
struct ReportRow {
    const char *label;
    int ch;
};
struct ReportRows {
    const ReportRow *rows;
    int count;
};
const ReportRow setting_mono[] = {{"       L - R      :", CH_L}};
const ReportRow setting_stereo[] = {{"         L        :", CH_L}, {"         R        :", CH_R}};
const ReportRow setting_six[] = {{"         L        :", CH_L},  {"         R        :", CH_R},
                                 {"         C        :", CH_C},  {"         LFE      :", CH_LFE},
                                 {"         Ls       :", CH_LS}, {"         Rs       :", CH_RS}};
const ReportRow setting_sub_mono[] = {{"       Sub L-R    :", CH_RL}};
const ReportRow setting_sub_stereo[] = {{"        Sub L     :", CH_RL}, {"        Sub R     :", CH_RR}};
const ReportRow peak_six[] = {{"         L        :", CH_L},  {"         R        :", CH_R},
                              {"         C        :", CH_C},  {"        LFE       :", CH_LFE},
                              {"         Ls       :", CH_LS}, {"         Rs       :", CH_RS}};
const ReportRow peak_sub_mono[] = {{"        S-LR      :", CH_RL}};
const ReportRow peak_sub_stereo[] = {{"        S-L       :", CH_RL}, {"        S-R       :", CH_RR}};
template <int N>
constexpr ReportRows rows(const ReportRow (&r)[N]) { return ReportRows{r, N}; }

// By main mode 0..3 (other modes as 5.1), and by sub mode 0..2.
ReportRows main_rows(int mode, bool peak)
{
    if (mode == 0)
        return rows(setting_mono);
    if (mode == 1)
        return rows(setting_stereo);
    // The two six-channel tables differ only in the position of the LFE label. Mono and stereo use
    // the same rows for the settings and the peaks.
    return peak ? rows(peak_six) : rows(setting_six);
}
ReportRows sub_rows(int mode, bool peak)
{
    if (mode == 1)
        return peak ? rows(peak_sub_mono) : rows(setting_sub_mono);
    if (mode == 2)
        return peak ? rows(peak_sub_stereo) : rows(setting_sub_stereo);
    return ReportRows{nullptr, 0};
}

void channel_lines(std::string &out, short slot, ReportRows r, bool peak)
{
    for (int i = 0; i < r.count; i++) {
        // The row names a loudness channel, and the peak hold is indexed by the input assigned to
        // it and not by the channel itself. Inputs are stored from 0 and printed from 1, so input
        // 0 appears as CH 1.
        const int input = assigned(slot, r.rows[i].ch);
        if (input < 0 || input > 7)
            line(out, peak ? "%s  -----" : "%s  NONE", r.rows[i].label);
        else if (peak)
            line(out, "%s  %5.1f", r.rows[i].label, aud_seg->chart.peakHold[input]);
        else
            line(out, "%s  CH %2d", r.rows[i].label, input + 1);
    }
}

void heading(std::string &out, const char *rule, const char *title)
{
    line(out, rule);
    line(out, title);
    line(out, rule);
    line(out, "");
}

}  // namespace

std::string c_core_act_aud_loudness_make_log_text(short slot)
{
    std::string out;
    const bool sub = is_loud_subch_on(slot);
    for_each_written_elem([&](const ST_LOUDNESS_ELEM &e) {
        // Elements that were cleared but not filled make no line. The others follow from the
        // oldest to the newest, and if none is left the file says NODATA and is not empty.
        if (!e.flag.bit.is_filled)
            return;
        const time_t date = e.date;
        struct tm local;
        // The text starts empty, so a date that localtime_r cannot convert leaves an empty first
        // field and the line keeps its columns.
        char clock[16] = "";
        if (localtime_r(&date, &local))
            strftime(clock, sizeof clock, "%H:%M:%S", &local);
        const std::string tc = timecode_text(e.timecode);
        if (sub)
            line(out, "%s,%s,%5.1f,%5.1f", clock, tc.c_str(), log_level(e.loudMain), log_level(e.loudSub));
        else
            line(out, "%s,%s,%5.1f", clock, tc.c_str(), log_level(e.loudMain));
    });
    if (out.empty())
        line(out, "NODATA");
    return out;
}

std::string c_core_act_aud_loudness_make_summary_text(short slot)
{
    const T_AUDIO_CONFIG &c = config_of(slot);
    const MeasureModeText &m = measure_mode(slot);
    const bool sub = is_loud_subch_on(slot);
    const double target = c.audLoudTargetLevel / 10.0;
    std::string out;
    std::string csv;
    // The heading carries the name of the log file that goes with this report and not the report's
    // own name.
    bare_file_name(manage.comm->loudCsvName, csv);
    line(out, " %s   << SETTING DATA and RESULT >>", csv.c_str());
    line(out, "");
    heading(out, " ------------------", "  LOUDNESS SETTING");
    line(out, "   MEASURE MODE   :  %s", m.name);
    line(out, sub ? "   SUB-CH  MODE   :  ON" : "   SUB-CH  MODE   :  OFF");
    line(out, "");
    line(out, "   TARGET LEVEL   :  %5.1f %s", target, m.level);
    // Tolerance 0 means no judgement, so dashes are printed. With a target of -23.0 and a
    // tolerance of 1 the line reads -24.0 ~ -22.0.
    if (c.audLoudErrThold == 0)
        line(out, "   THRESHOLD      :  -----");
    else
        line(out, "   THRESHOLD      :  %5.1f ~ %5.1f %s", target - c.audLoudErrThold, target + c.audLoudErrThold, m.level);
    line(out, "");
    line(out, "   BLOCK   SIZE   :  %4d msec", c.audLoudBlockSize);
    line(out, "   OVERLAP SIZE   :  %4d %%", c.audLoudOverlapSize);
    line(out, "");
    // An absolute gate below -70 is reported as no gating at all, so the relative gate is shown as
    // dashes too.
    if (c.audLoudAbsGatingLevel < -70) {
        line(out, "   ABS GATING LV  :  ----");
        line(out, "   REL GATING LV  :  ----");
    } else {
        line(out, "   ABS GATING LV  :  %5.1f %s", (double)c.audLoudAbsGatingLevel, m.level);
        line(out, "   REL GATING LV  :  %5.1f %s", (double)c.audLoudRelGatingLevel, m.level);
    }
    line(out, "");
    if (c.audLoudLfeGain == 1)
        line(out, "   LFE  GAIN      :  %d", c.audLoudLfeGainValue);
    else
        line(out, "   LFE  GAIN      :  OFF");
    line(out, "");
    line(out, "");
    heading(out, " -------------------", "  LOUDNESS RESPONSE");
    const bool momentary = c.audLoudResponse == 1;
    line(out, momentary ? "   RESPONSE       :  MOMENTARY" : "   RESPONSE       :  SHORTTERM");
    // Prints the average of the response in use, converted from tenths of a second: a stored 30 is
    // shown as 3000.
    line(out, "   AVERAGE TIME   :  %5d (msec)", 100 * (momentary ? c.audLoudMomentaryAve : c.audLoudShorttermAve));
    line(out, "");
    line(out, "");
    heading(out, " -----------------", "  CHANNEL SETTING");
    static const char *const channel_modes[] = {"MONORAL", "STEREO", "5.1", "CUSTOM"};
    const int mode = c.audLoudChModeMain;
    line(out, "   CHANNEL MODE   :  %s", mode >= 0 && mode <= 3 ? channel_modes[mode] : "-----");
    line(out, "");
    channel_lines(out, slot, main_rows(mode, false), false);
    channel_lines(out, slot, sub_rows(c.audLoudChModeSub, false), false);
    line(out, "");
    line(out, "");
    heading(out, " --------------------", "  PEAK HOLD ( dBFS )");
    channel_lines(out, slot, main_rows(mode, true), true);
    channel_lines(out, slot, sub_rows(c.audLoudChModeSub, true), true);
    line(out, "");
    line(out, "");
    heading(out, " ---------", "  RESULT");
    const auto &chart = aud_seg->chart;
    // The formats have to take their arguments in this order: the value, its unit, the distance
    // from the target, its unit and the verdict. With a target of -23.0 a value of -21.4 gives a
    // distance of 1.6. NO_VALUE prints the text without numbers.
    const auto result = [&](const char *fmt, const char *none, float gated, bool ok) {
        if (gated == NO_VALUE) {
            line(out, none);
            return;
        }
        const double v = audio_fround(gated, 1);
        line(out, fmt, v, m.level, audio_fround(v - target, 1), m.diff, ok ? "OK" : "NG");
    };
    result("     MAIN   LOUDNESS :  %5.1f %s  /  %4.1f %s  [ %s ]", "     MAIN   LOUDNESS :  NODATA",
           chart.gating.main.rel, chart.flag.bit.judge_main);
    if (sub)
        result("     SUB    LOUDNESS :  %5.1f (%s)  /  %4.1f %s  [ %s ]", "     SUB    LOUDNESS :  NODATA",
               chart.gating.sub.rel, chart.flag.bit.judge_sub);
    return out;
}

int c_core_act_aud_loudness_log_usbmem_write(short slot)
{
    std::string name;
    if (!bare_file_name(manage.comm->loudCsvName, name))
        return -1;
    return write_usb_files({{name, c_core_act_aud_loudness_make_log_text(slot)}}) ? 0 : -1;
}

int c_core_act_aud_loudness_summary_usbmem_write(short slot)
{
    std::string name;
    if (!bare_file_name(manage.comm->loudTxtName, name))
        return -1;
    return write_usb_files({{name, c_core_act_aud_loudness_make_summary_text(slot)}}) ? 0 : -1;
}

int c_core_act_aud_loudness_usbmem_write(short slot)
{
    if (!aud_seg || !is_valid_slot(slot))
        return -1;
    std::string csv, txt;
    // Both names are checked before any text is made, so one bad name stops the whole set before
    // the USB memory is touched.
    if (!bare_file_name(manage.comm->loudCsvName, csv) || !bare_file_name(manage.comm->loudTxtName, txt))
        return -1;
    // Both or neither: a memory with room for one keeps the files it had.
    return write_usb_files({{csv, c_core_act_aud_loudness_make_log_text(slot)},
                            {txt, c_core_act_aud_loudness_make_summary_text(slot)}})
               ? 0
               : -1;
}
