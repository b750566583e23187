// Eye, jitter and FFT graticules, the 5-bar graph scale and the
// external-reference page.

#include "QD_ScaleData.h"
#include "QD_TaskScale.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "win_main.h"

namespace {
const unsigned short EYE_SCALE_COLOUR = 13;
}

// The jitter spectrum: its grid and the amplitude labels of the 0.1 UI or
// 0.4 UI scale.
void MainWindow::disp_multi_scale_fft()
{
    disp_scale_line_tbl(scale_fft_tbl, SCALE_FFT_TBL_COUNT, EYE_SCALE_COLOUR);
    const bool ui4 = currentWindow < 4 && last_mem->lstPresetData[currentWindow].pstEye.jitFftAmplScale != 0;
    disp_scale_char_tbl(ui4 ? scale_char_fft_4ui_tbl : scale_char_fft_1ui_tbl, SCALE_CHAR_FFT_TBL_COUNT,
                        EYE_SCALE_COLOUR);
}

// The eye pattern: level lines every 0.2 and the time ticks.
void MainWindow::disp_multi_scale_eye()
{
    disp_scale_line_tbl(scale_eye_tbl, SCALE_EYE_TBL_COUNT, EYE_SCALE_COLOUR);
    disp_scale_char_tbl(scale_char_eye_tbl, SCALE_CHAR_EYE_TBL_COUNT, EYE_SCALE_COLOUR);
}

// The jitter display: its grid and the amplitude labels of the sweep gain;
// a gain the menu does not offer has no labels.
void MainWindow::disp_multi_scale_eye_jitter()
{
    static const DISP_SCALE_CHAR_TBL *const LABELS[] = {scale_char_eye_jitter_x1_tbl, scale_char_eye_jitter_x2_tbl,
                                                        scale_char_eye_jitter_x8_tbl};
    disp_scale_line_tbl(scale_eye_jitter_tbl, SCALE_EYE_TBL_COUNT, EYE_SCALE_COLOUR);
    const short gain = currentWindow < 4 ? last_mem->lstPresetData[currentWindow].pstEye.jitSwpGainGain : -1;
    if (gain >= 0 && gain < 3)
        disp_scale_char_tbl(LABELS[gain], SCALE_CHAR_EYE_TBL_COUNT, EYE_SCALE_COLOUR);
}

namespace {
// Colour codes of the 5-bar graph's heads: the R, G and B columns.
const unsigned short BAR_COLOUR = 13, BAR_RED = 16, BAR_GREEN = 17, BAR_BLUE = 22;
const short BAR_HEAD_SIZE = 36;
// Heads 1-3 of the RGB order (the columns at x 660, 260, 460 read B, R, G).
const struct {
    const char *text;
    unsigned short colour;
} BAR_RGB_HEADS[3] = {{"B", BAR_BLUE}, {"R", BAR_RED}, {"G", BAR_GREEN}};
const unsigned short BAR_GBR_COLOURS[3] = {BAR_RED, BAR_GREEN, BAR_BLUE};
} // namespace

// The 5-bar gamut graph: the bar frames and the scale of the unit, with
// the column heads in GBR or RGB order.
void MainWindow::DispBarG()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const T_VECTOR &v = last_mem->lstPresetData[w].pstVector;
    const short dy = 2 * originY;
    for (const BAR_LINE_TBL &r : tBarG)
        line2(r.x1, r.y1 - dy - 28, r.x2, r.y2 - dy - 28, 0, 0, BAR_COLOUR, w, 0);
    const BAR_STR_TBL *labels = v.v5barUnit == 1 ? tBarG_Str : GetNtscPal(w) == 1 ? tBarG_Str_mv_NTSC : tBarG_Str_mv_PAL;
    for (int i = 0; i < BAR_STR_COUNT; i++) {
        const bool head = i >= 1 && i <= 3;
        const char *text = head && v.v5barMatrix != 0 ? BAR_RGB_HEADS[i - 1].text : labels[i].text;
        const unsigned short colour = !head                ? BAR_COLOUR
                                      : v.v5barMatrix != 0 ? BAR_RGB_HEADS[i - 1].colour
                                                           : BAR_GBR_COLOURS[i - 1];
        chara2(labels[i].x, labels[i].y - dy - 16, i <= 4 ? BAR_HEAD_SIZE : 1, colour, text, w, 0);
    }
}

namespace {
const unsigned short EXT_REF_COLOUR = 13, EXT_REF_TEXT_COLOUR = 15, EXT_REF_RED = 16;
const short EDITION_EXT_REF_MODEL = 6;
const short LINK_SINGLE = 0;

struct PageText {
    short x, y;
    const char *text;
};
const PageText EXT_REF_HEADS[] = {
    {16, 29, "    CURRENT PHASE "}, {32, 58, " V PHASE "}, {192, 58, " H PHASE "}, {32, 87, "     Lines "},
    {192, 87, "          us "},     {32, 145, " TOTAL PHASE"}, {192, 174, "          us "},
};
const PageText EXT_REF_MEMORY[] = {
    {104, 261, "V PHASE"}, {112, 290, " Lines"}, {248, 261, "H PHASE"}, {256, 290, "     us"},
    {48, 319, "1"},        {48, 348, "2"},       {48, 377, "3"},        {48, 406, "4"},
    {48, 435, "5"},        {48, 464, "6"},       {48, 493, "7"},        {48, 522, "8"},
};
const PageText EXT_REF_PLOT[] = {
    {48, 551, "REF"}, {432, 275, "-Advance"}, {880, 275, "+Delay"}, {736, 84, "-Advance"}, {736, 532, "+Delay"},
};
} // namespace

// The external-reference phase page: the phase table, the phase memory
// (not on the dual-link page) and the phase plot. The link format is the
// drawn window's slot's; a window without a slot counts as single link.
void MainWindow::DispExtRefDisp()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const short s = GetSlot(w), f = GetFormat(w), board = GetId(w);
    const short link = s >= 0 && s < 4 ? last_mem->lstConfigInput[s].pstSdiConfig.linkFormat : LINK_SINGLE;
    const bool dual = (link == 1 || link == 2) && last_mem->lstPresetData[w].pstStatSdi.extRefDualLink == 1;
    const EXT_REF_LINE_TBL *table = dual ? tExtRefDispDual : tExtRefDisp;
    const int count = dual ? EXT_REF_DUAL_LINE_COUNT : EXT_REF_LINE_COUNT;
    for (int i = 0; i < count; i++) {
        const EXT_REF_LINE_TBL &r = table[i];
        line2(r.x1, r.y1 - 28, r.x2, r.y2 - 28, r.type, 0, r.type == 0 ? EXT_REF_COLOUR : EXT_REF_RED, w, 0);
    }
    line2(16, 116, 192, 87, 0, 1, EXT_REF_COLOUR, w, 0);

    auto print = [&](const PageText &t) { chara2(t.x, t.y, 1, EXT_REF_TEXT_COLOUR, t.text, w, 0); };
    for (const PageText &t : EXT_REF_HEADS)
        print(t);
    print({192, 116, dual && f >= 60 && f <= 62 ? "         dot" : "       pixel"});
    if (!dual) {
        const bool composite = board == ID_COMPOSITE;
        print({16, 232, composite ? "COMP PHASE MEMORY" : "SDI PHASE MEMORY"});
        print({(short)(composite ? 24 : 32), 261, composite ? "COMP" : "SDI"});
        for (const PageText &t : EXT_REF_MEMORY)
            print(t);
    }
    for (const PageText &t : EXT_REF_PLOT)
        print(t);
    if (board == ID_SDI && link == LINK_SINGLE && GetEdition() == EDITION_EXT_REF_MODEL)
        ExtRefPhaseModelTypeDisp();
}

// The reference generator's model type; the RW type has no 720P/30 to
// 720P/23.98.
void MainWindow::ExtRefPhaseModelTypeDisp()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const short type = last_mem->lstPresetData[w].pstStatSdi.extRefPhaseModelType, f = GetFormat(w);
    chara2(400, 28, 1, EXT_REF_TEXT_COLOUR, type == 0 || type == 1 ? "GX" : type == 2 || type == 3 ? "RW" : "", w, 0);
    if (type == 2 && f >= 17 && f <= 21)
        chara2(500, 28, 1, EXT_REF_RED, "NON SUPPORT", w, 0);
}
