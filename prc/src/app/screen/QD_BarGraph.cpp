// Two readouts of the vector display from values the control core measured:
// the SC-H phase of a composite input, and the 5-bar gamut graph (Y, G, B,
// R and composite bars with their excess and limit marks) of an SDI or
// MPEG window, read from the 5-bar result block in the register image.
// Each asks for the next measurement with parameter 1176.

#include <cstdio>
#include <cstring>

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "message.h"
#include "sch_meas.h"
#include "win_main.h"

uint16_t Comp_GamutPosition_Y[10];

namespace {

enum { P_READOUT_REFRESH = 1176, TEXT = 15, BAR = 18, EXCESS = 16, MARK = 19, REAL_COMPOSITE_SD = 34 };

// The screen rows of the bars: row 501 is 0 %, 226 rows are 100 % (876
// counts), 274 the 100 % line of the colour bars.
const short ROW_ZERO = 501, ROW_FULL = 274;

// The 5-bar result words of a window: Y, G, B, R and composite, each
// maximum then minimum, at the window's block + 0x100.
uint32_t result_address(short w) { return w >= 0 && w < 3 ? 0x40300 + 0x200 * w : 0x40900; }

// A gamut limit (0.1 %) as a row.
short limit_row(int16_t limit) { return (short)(ROW_ZERO - limit * 226 / 1000.0); }

} // namespace

void MainWindow::AnalogDispPrint(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    SchDisp(w);
    if (last_mem->lstPresetData[w].pstSdiCommon.fmtSignal != 1)
        send_parameter(P_READOUT_REFRESH, w, 0);
}

void MainWindow::SchDisp(short window)
{
    static double buf[4];
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short mode = GetDispMode(1, w), real = GetId_Real(w), fmt = GetFormat(w);
    const bool composite = real == ID_COMPOSITE || (real == REAL_COMPOSITE_SD && (fmt == 22 || fmt == 23));
    if ((mode != MODE_VECTOR && mode != MODE_DEBUG) || !composite)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    if (p.pstAnalogVector.sch != 0)
        return;
    char text[32];
    if (p.pstSdiCommon.fmtSignal != 0) {
        strcpy(text, "  SCH    - deg");
    } else {
        // The phase is rounded once, by the print; values outside the
        // half-open circle are the control core's markers and keep the last.
        const double x = pMeansSch ? pMeansSch->Data[w].SchValue : -1183.0;
        if (x > -180.0 && x <= 180.0)
            buf[w] = x;
        snprintf(text, sizeof(text), "  SCH % 4.0f deg", buf[w]);
        if (text[8] == '-' && text[9] == '0')
            text[8] = ' ';
    }
    charaCursor(0, 602, 1, TEXT, text, w, 1);
}

void MainWindow::BarDisp(short window, const uint16_t values[10])
{
    const short w = GetWindow(window);
    const bool noSignal = w >= 0 && w <= 3 && last_mem->lstPresetData[w].pstSdiCommon.fmtSignal == 1;
    for (int i = 0; i < 10; i++) {
        const int v = values[i] & 0x800 ? (values[i] & 0xFFF) - 4096 : values[i] & 0xFFF;
        float y = (float)(v * 0.2579908675799087);
        y = y < -115 ? -115 : y > 341 ? 341 : y;
        if (noSignal)
            y = 0;
        Comp_GamutPosition_Y[i] = (uint16_t)(int)(321 - y + 180);
    }
}

void MainWindow::SetBarG_Data(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short slot = GetSlot(w);
    if (last_mem->lstPresetData[w].pstSdiCommon.fmtSignal != 1)
        send_parameter(P_READOUT_REFRESH, w, 0);
    // Words 0-9: Y, G, B, R, composite, maximum then minimum; passed in the
    // order of the rows: Y, composite, R, G, B.
    static const int ORDER[10] = {0, 1, 8, 9, 6, 7, 2, 3, 4, 5};
    uint16_t word[10] = {}, values[10];
    if (mainTopPos)
        memcpy(word, mainTopPos + result_address(w), sizeof(word));
    for (int i = 0; i < 10; i++)
        values[i] = word[ORDER[i]] & 0xFFF;
    BarDisp(w, values);
    const uint16_t *row = Comp_GamutPosition_Y;

    const T_SDI_CONFIG *c = slot >= 0 && slot < 4 ? &last_mem->lstConfigInput[slot].pstSdiConfig : nullptr;
    const short U = limit_row(c ? c->errGamutUp : 0), D = limit_row(c ? c->errGamutLo : 0);
    const short CU = limit_row(c ? c->errCompGamutUp : 0), CD = limit_row(c ? c->errCompGamutLo : 0);
    const short dy = 2 * readoutY[w] + 28;
    auto box = [&](short x1, short r1, short x2, short r2, unsigned short code) {
        lineParam(x1, r1 - dy, x2, r2 - dy, 0, 0, code, w, 1);
    };
    // Y: above the 100 % line and below 0 % in red.
    box(101, row[0], 140, row[1], BAR);
    if (row[0] <= ROW_FULL)
        box(101, row[0], 140, ROW_FULL, EXCESS);
    if (row[1] > ROW_ZERO)
        box(101, ROW_ZERO, 140, row[1], EXCESS);
    // The colour bars at x 701, 301, 501: R, G, B, or B, R, G in the RGB order;
    // then the composite bar against its own limits.
    struct Bar {
        short x, pair;  // pair: index of the maximum row
    };
    const bool rgb = last_mem->lstPresetData[w].pstVector.v5barMatrix == 1;
    const Bar bars[4] = {{701, (short)(rgb ? 8 : 4)}, {301, (short)(rgb ? 4 : 6)}, {501, (short)(rgb ? 6 : 8)}, {901, 2}};
    for (const Bar &b : bars) {
        const short M = row[b.pair], m = row[b.pair + 1];
        const short up = b.x == 901 ? CU : U, down = b.x == 901 ? CD : D;
        box(b.x, M, b.x + 39, m, BAR);
        if (M < up)
            box(b.x, M, b.x + 39, up - 1, EXCESS);
        if (down < m)
            box(b.x, M > down ? M : down, b.x + 39, m, EXCESS);
    }
    // Scale marks every 10 %: 0-100 % beside the colour bars, -30-130 %
    // beside the composite bar.
    for (int i = 0; i <= 10; i++) {
        const short r = round(ROW_ZERO - 22.6 * i);
        for (short x : {99, 699, 299, 499})
            box(x, r, x + 11, r, MARK);
    }
    for (int i = 0; i <= 16; i++) {
        const short r = round(ROW_ZERO - 22.6 * (i - 3));
        box(899, r, 910, r, MARK);
    }
}
