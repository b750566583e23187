// The data dump page of dual-link, 2K and 3G inputs: which words the
// columns take, the 4:4:4 and 12-bit components put together from both
// links, the third and fourth columns, the 3G level A double sample
// addressing and the number formats of editions 11 and 12.

#include <cstdio>

#include "QD_LineTiming.h"
#include "data_dump.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// The last row is drawn at 92 + 15 * 28 = 512, so a change of the row count or the step moves the
// lower end of the table.
const short ROWS = 16, ROW_Y = 92, ROW_STEP = 28;
const short DISPLAY_COMPO = 1, DISPLAY_BINARY = 2, DISPLAY_DECIMAL = 3;

enum Family { F10, F12, F22, F60 };

// The format number alone decides the family. The ranges do not overlap, so the order of the tests
// is free, and a number outside them, such as 59 or 63, falls through to F22.
Family family_of(short fmt)
{
    if ((fmt >= 24 && fmt <= 26) || (fmt >= 33 && fmt <= 42))
        return F10;
    if ((fmt >= 27 && fmt <= 29) || (fmt >= 43 && fmt <= 52) || (fmt >= 70 && fmt <= 73))
        return F12;
    if (fmt >= 60 && fmt <= 62)
        return F60;
    return F22;
}

enum Numbers { HEX, DECIMAL, BINARY };

// One drawn value: 10 or 12 bits, its colour, its x and, for binary in
// editions 11 and 12, how far left or right of the column it starts.
struct Cell {
    // A zero-filled Cell has this false, which lets a row fill just the columns its layout needs;
    // draw_cell skips the others.
    bool on;
    uint16_t value;
    bool twelve;
    unsigned short colour;
    short x, binaryOffset;
};

uint16_t v10(uint16_t word) { return word & 0x3FF; }
// Both bit positions are inclusive and count from 0, after the word is cut to ten bits.
// bits(0x0C0, 6, 7) shifts right by 6 and masks with 3, giving 3.
uint16_t bits(uint16_t word, int low, int high) { return (v10(word) >> low) & ((1 << (high - low + 1)) - 1); }

void draw_cell(MainWindow &m, const Cell &c, Numbers numbers, bool shiftBinary, short y, short window)
{
    if (!c.on)
        return;
    char text[16];
    short x = c.x;
    if (numbers == BINARY) {
        const int n = c.twelve ? 12 : 10;
        // Digits run from the highest bit down. Twelve of them and the terminator take 13 of the
        // buffer's 16 bytes.
        for (int b = 0; b < n; b++)
            text[b] = (c.value >> (n - 1 - b)) & 1 ? '1' : '0';
        text[n] = 0;
        if (shiftBinary)
            x = (short)(x + c.binaryOffset);
    } else if (numbers == DECIMAL) {
        snprintf(text, sizeof(text), "%4d", c.value);
    } else {
        snprintf(text, sizeof(text), "%03X", c.value & (c.twelve ? 0xFFF : 0x3FF));
    }
    m.charaParam(x, y, 1, c.colour, text, window, 0);
}

// The drawn value is cut to ten bits, but the colour is looked up from the uncut word, so pass the
// word as it was dumped.
Cell word_cell(uint16_t word, short x, short offset, bool ownColour, MainWindow &m)
{
    return Cell{true, v10(word), false, ownColour ? m.DumpColorGet(word) : WHITE, x, offset};
}

// Nothing is masked here, so the caller must pass a value already cut to its width. Hex and binary
// output drop excess bits, but decimal would print them.
Cell value_cell(uint16_t value, bool twelve, short x, short offset)
{
    return Cell{true, value, twelve, WHITE, x, offset};
}

} // namespace

// The column header of a dual-link or 3G input, by class, family and view.
void MainWindow::dump_line_dual_header(short window)
{
    const T_STATUS_SDI &s = window_data(window).pstStatSdi;
    const short slot = GetSlot(window);
    const CONFIG_INPUT_ST *in = slot_data(slot);
    if (!in)
        return;
    const T_SDI_CONFIG &c = in->pstSdiConfig;
    const Family f = family_of(GetFormat(window));
    const bool levelA = is_dump_sample_double(window) >= 2;
    const short d = s.dumpDisplay;
    const char *h = "";
    if (levelA) {
        static const char *const LEVEL_A[3][3] = {
            {"        SAMPLE    G/R       A/B", "        SAMPLE     G         B         R         A",
             "        SAMPLE     G/R           A/B"},
            {"        SAMPLE    R/G/B     R/G/B", "        SAMPLE     G         B         R",
             "        SAMPLE     R/G/B         R/G/B"},
            {"        SAMPLE     Y       Cb/Cr", "        SAMPLE     Y         Cb        Cr",
             "        SAMPLE     Y             Cb/Cr"},
        };
        const int row = f == F10 ? 0 : f == F12 ? 1 : 2;
        const int view = d == DISPLAY_COMPO || d == DISPLAY_DECIMAL ? 1 : d == DISPLAY_BINARY ? 2 : 0;
        h = LEVEL_A[row][view];
    } else {
        // Editions 11 and 12 pack two choices into one setting: the quotient by 3 is the view, the
        // remainder the number format. A setting of 7 means view 2 in decimal. dump_dual_disp
        // splits it the same way, and the two must agree or the header no longer fits the columns.
        const short dd = GetEdition() == 11 || GetEdition() == 12 ? s.dumpDisplayDual / 3 : s.dumpDisplayDual;
        if (dd != 2 || f == F60) {
            if (c.dualLinkSystem != 0)
                h = "        SAMPLE     Y       Cb/Cr";
            else
                h = dd == 0 ? "        SAMPLE     G        B/R" : "        SAMPLE     A        B/R";
        } else if (c.dualLinkSystem == 0)
            h = c.dualLinkPix == 0 ? "        SAMPLE     G         B         R         A"
                                   : "        SAMPLE     G         B         R";
        else if (c.dualLinkSystem == 2)
            h = "        SAMPLE     Y         Z         X";
        else
            h = "        SAMPLE     Y       Cb/Cr       A";
    }
    charaParam(112, 64, 1, CYAN, h, window, 0);
}

// The sample column and the data columns of a dual-link or 3G input.
void MainWindow::dump_dual_disp(unsigned short start, unsigned short total, short window)
{
    const T_STATUS_SDI &s = window_data(window).pstStatSdi;
    const short slot = GetSlot(window);
    const CONFIG_INPUT_ST *in = slot_data(slot);
    // A zero total has to stop here, because the sample numbers below are taken modulo the line
    // length.
    if (!in || total == 0)
        return;
    const T_SDI_CONFIG &cfg = in->pstSdiConfig;
    const short fmt = GetFormat(window);
    const Family f = family_of(fmt);
    const int A = fmt >= 70 && fmt <= 73 ? 2048 : 1920, L = total;
    const short cls = is_dump_sample_double(window);
    const bool levelA = cls >= 2;
    const bool edition = GetEdition() == 11 || GetEdition() == 12;
    const short dd = edition ? s.dumpDisplayDual / 3 : s.dumpDisplayDual;
    const short phase = tDispQt.dumpPhase[window & 3];
    const short d = s.dumpDisplay;
    const uint16_t *Y = data_dump_y_ch, *C = data_dump_c_ch, *YB = Dual_data_dump_y_ch, *CB = Dual_data_dump_c_ch;

    Numbers numbers = HEX;
    // Class 3 has no binary form: with the binary display chosen it stays in hex.
    if (levelA)
        numbers = d == DISPLAY_BINARY && cls != 3 ? BINARY : d == DISPLAY_DECIMAL ? DECIMAL : HEX;
    else if (edition) {
        static const Numbers BY_N[] = {BINARY, DECIMAL, HEX};
        // The remainder of a negative number is negative in C++, so 3 is added and the remainder
        // taken again. A setting of -1 gives index 2, hex, instead of reading before the table.
        numbers = BY_N[(s.dumpDisplayDual % 3 + 3) % 3];
    }
    const bool composed = !levelA && dd == 2 && f != F60;
    const bool byPhase = (levelA && f == F60) || (!levelA && dd == 2 && f == F60);
    const bool gbr10 = cfg.dualLinkSystem == 0 && cfg.dualLinkPix == 0;
    // With four binary columns the first one starts at 400 - 80 = 320, so the sample number moves
    // 32 to the left to leave it room.
    const short numberX = edition && composed && gbr10 ? 208 : 240;

    // Class 4 shows two samples for each buffer index, so the line length and the start are
    // doubled. Position 7 reads index 3 and, being odd, takes its words from the second pair of
    // buffers.
    const int line = cls == 4 ? 2 * L : L;
    const int first = cls == 4 ? s.dumpFdValueSample3ga + 2 * start : start;
    char text[16];
    for (int i = 0; i < ROWS; i++) {
        const int a = first + i;
        // The extra 1 keeps index k + 1 inside the buffer, because the composed views read C[k +
        // 1] on even samples.
        if (a >= line || a / (cls == 4 ? 2 : 1) + 1 >= DUMP_BUFFER_WORDS)
            break;
        const short y = (short)(ROW_Y + ROW_STEP * i);
        const int k = cls == 4 ? a / 2 : a;

        // Sample column.
        int sn;
        bool eav, sav;
        if (cls == 4) {
            sn = (a + 2 * A) % (2 * L);
            eav = sn >= 2 * A && sn <= 2 * A + 3, sav = sn >= 2 * L - 4;
        } else {
            // The buffer starts at the EAV, not at sample 0. With L = 2200 and A = 1920, index 0
            // is sample 1920 and index 280 wraps to sample 0.
            sn = (k + A) % L;
            // Class 3 marks two samples at each end of the blanking, the other classes here four.
            // With L = 2200 the SAV therefore starts at 2198 instead of 2196.
            const int span = cls == 3 ? 1 : 3;
            eav = sn >= A && sn <= A + span, sav = sn >= L - 1 - span;
        }
        unsigned short numberColour = WHITE;
        if (eav || sav)
            charaParam(48, y, 1, WHITE, eav ? "[EAV]" : "[SAV]", window, 0);
        else if (byPhase || (!levelA && dd != 2)) {
            const bool b = byPhase && phase == 1;
            numberColour = DumpWordLabels(y, b ? YB[k] : Y[k], b ? CB[k] : C[k], window);
        }
        snprintf(text, sizeof(text), "<%4d>", sn);
        charaParam(numberX, y, 1, numberColour, text, window, 0);

        // Data columns: Y, C, third, fourth.
        Cell cell[4] = {};
        const bool odd = k % 2 != 0;
        if (cls == 4) {
            const bool b = a % 2 != 0;
            cell[0] = value_cell(v10(b ? YB[k] : Y[k]), false, 400, 0);
            cell[1] = value_cell(v10(b ? CB[k] : C[k]), false, d == DISPLAY_BINARY ? 624 : 560, 0);
        } else if (cls == 3) {
            if (f == F10) {
                cell[0] = value_cell(v10(Y[k]), false, 400, 0);
                cell[1] = value_cell(v10(CB[k]), false, 560, 0);
                cell[2] = value_cell(v10(YB[k]), false, 720, 0);
                cell[3] = value_cell(v10(C[k]), false, 880, 0);
            } else if (f == F12) {
                // Each 12-bit component is spread over four words, three bits in each, highest
                // group in Y, then C, YB and CB. With bits 3 to 5 of Y equal to 5 and the other
                // groups zero, pick(3) gives 5 << 9 = 0xA00.
                auto pick = [&](int lo) {
                    return (uint16_t)(bits(Y[k], lo, lo + 2) << 9 | bits(C[k], lo, lo + 2) << 6 |
                                      bits(YB[k], lo, lo + 2) << 3 | bits(CB[k], lo, lo + 2));
                };
                cell[0] = value_cell(pick(3), true, 400, 0);
                cell[1] = value_cell(pick(0), true, 560, 0);
                cell[2] = value_cell(pick(6), true, 720, 0);
            } else {
                // The upper six bits come from the first pair of buffers and the lower six from
                // the second.
                cell[0] = value_cell((uint16_t)(bits(Y[k], 0, 5) << 6 | bits(YB[k], 0, 5)), true, 400, 0);
                cell[1] = value_cell((uint16_t)(bits(C[k], 0, 5) << 6 | bits(CB[k], 0, 5)), true,
                                     odd ? 720 : 560, 0);
            }
        } else if (levelA || byPhase || dd != 2) {
            // Whole words of one link: F60 (by refresh phase with LINK A/B)
            // and the one-link views.
            const bool b = byPhase && !levelA && phase == 1;
            const uint16_t yw = b ? YB[k] : Y[k], cw = b ? CB[k] : C[k];
            const bool split = levelA && (d == DISPLAY_COMPO || d == DISPLAY_DECIMAL) && sn % 2 != 0;
            cell[0] = word_cell(yw, 400, -48, true, *this);
            cell[1] = word_cell(cw, levelA && d == DISPLAY_BINARY ? 624 : split ? 720 : 560, -32, true, *this);
        } else if (gbr10) {
            cell[0] = value_cell(v10(Y[k]), false, 400, -80);
            // Blue and red are shared by a pair of words: even samples find them in C, odd samples
            // in CB. Sample index 4 takes C[4] and C[5], index 5 takes CB[4] and CB[5].
            cell[1] = value_cell(v10(odd ? CB[k - 1] : C[k]), false, 560, -68);
            cell[2] = value_cell(v10(odd ? CB[k] : C[k + 1]), false, 720, -56);
            cell[3] = value_cell(v10(YB[k]), false, 880, -40);
        } else if (cfg.dualLinkSystem == 0 || cfg.dualLinkSystem == 2) {
            // The ten upper bits come from the component's own word and the two lowest from YB. Y
            // = 0x3AC with YB = 0x0C0 gives 0xEB0 | 3 = 0xEB3.
            cell[0] = value_cell((uint16_t)(v10(Y[k]) << 2 | bits(YB[k], 6, 7)), true, 400, -48);
            cell[1] = value_cell((uint16_t)(v10(odd ? CB[k - 1] : C[k]) << 2 | bits(YB[k], 4, 5)), true, 560, 0);
            cell[2] = value_cell((uint16_t)(v10(odd ? CB[k] : C[k + 1]) << 2 | bits(YB[k], 2, 3)), true, 720, 48);
        } else {
            cell[0] = value_cell((uint16_t)(v10(Y[k]) << 2 | bits(YB[k], 6, 7)), true, 400, -48);
            // One chroma word belongs to each sample here, but the low bits of both words of a
            // pair sit in the even sample's YB, so an odd index looks back to k - 1.
            cell[1] = value_cell((uint16_t)(v10(C[k]) << 2 | (odd ? bits(YB[k - 1], 2, 3) : bits(YB[k], 4, 5))), true,
                                 560, 0);
            cell[2] = value_cell(v10(CB[k]), true, 720, 48);
        }
        for (const Cell &c : cell)
            draw_cell(*this, c, numbers, edition && !levelA, y, window);
    }
}
