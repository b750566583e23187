// The SDI status page: signal and format, the error counters of the
// window's error record as counts or per-field percentages, cable length or
// optical power per link, the embedded-audio channels and the time since the
// last reset. The row labels are the status titles of the scale layer.

#include <cstdio>
#include <cstring>

#include <QColor>

#include "QD_TaskScale.h"
#include "comm.h"
#include "disp_qt.h"
#include "error_table.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// GetId_Real is compared with this value further down; a window that matches gets no cable length
// row.
const short REAL_3G = 10;
// Left edges of the two value columns. In the cable and power row, the first link shown goes to
// COL_A and the second to COL_B.
const short COL_A = 352, COL_B = 832;

// Field rates of the format rows; the rows not listed (0, above 73) have none.
struct FieldRate {
    float rate;
    // Sized for the longest lists, which fill all 13 places. Shorter lists are padded with zeros
    // by the aggregate initialisation.
    uint8_t rows[13];
};
const FieldRate FIELD_RATES[] = {
    {60.0f, {1, 14, 24, 27, 30, 60}},
    {59.94f, {2, 15, 22, 25, 28, 31, 61}},
    {50.0f, {3, 16, 23, 26, 29, 32, 62}},
    {30.0f, {4, 9, 17, 33, 38, 43, 48, 53, 63}},
    {29.97f, {5, 10, 18, 34, 39, 44, 49, 54, 64}},
    {25.0f, {6, 11, 19, 35, 40, 45, 50, 55, 65}},
    {24.0f, {7, 12, 20, 36, 41, 46, 51, 56, 58, 66, 68, 70, 72}},
    {23.98f, {8, 13, 21, 37, 42, 47, 52, 57, 59, 67, 69, 71, 73}},
};

float field_rate(short row)
{
    // Without this guard, row 0 would match the zero padding of the first list and come back as 60
    // Hz.
    if (row <= 0)
        return 0;
    for (const FieldRate &f : FIELD_RATES)
        for (uint8_t r : f.rows)
            if (r == row)
                return f.rate;
    return 0;
}

// When a count cell is shown.
enum : unsigned {
    // The first five flags hide a cell and combine, so each one set must be satisfied. C_AUDIO and
    // C_EDH never hide a cell; they only replace its number with dashes.
    C_HD = 1, C_SD = 2, C_SINGLE = 4, C_DUAL = 8, C_NOT_3G = 16,
    C_AUDIO = 32,  // "   ---" in yellow while no embedded channel is present
    C_EDH = 64,    // "   ---" in yellow while no EDH packet is received
};
struct CountCell {
    short x, y;
    unsigned when;
    // Selects the setting in the slot's T_SDI_CONFIG that switches this check on or off; several
    // cells may share one setting.
    int16_t T_SDI_CONFIG::*detection;  // 0 = on; null: always on
    int counter;
};
const CountCell COUNT_CELLS[] = {
    {COL_A, 122, C_HD, &T_SDI_CONFIG::errCrc, error_count::crcY},
    {COL_B, 122, C_HD | C_NOT_3G, &T_SDI_CONFIG::errCrc, error_count::crcC},
    {COL_A, 150, C_SD | C_SINGLE | C_EDH, &T_SDI_CONFIG::errEdh, error_count::edh},
    {COL_B, 150, C_DUAL, nullptr, error_count::dualDelay},
    {COL_A, 178, 0, &T_SDI_CONFIG::errTrs, error_count::trsPos},
    {COL_B, 178, 0, &T_SDI_CONFIG::errTrs, error_count::trsCode},
    {COL_A, 206, 0, &T_SDI_CONFIG::errReserved, error_count::reserved},
    {COL_B, 206, C_HD, &T_SDI_CONFIG::errLine, error_count::lineNumber},
    {COL_A, 290, 0, &T_SDI_CONFIG::errAncCheckSum, error_count::ancCheckSum},
    {COL_B, 290, 0, &T_SDI_CONFIG::errAncParity, error_count::ancParity},
    {COL_A, 346, 0, &T_SDI_CONFIG::errGamut, error_count::gamut},
    {COL_B, 346, 0, &T_SDI_CONFIG::errCompGamut, error_count::compGamut},
    {COL_A, 374, C_SINGLE, &T_SDI_CONFIG::errFreeze, error_count::freeze},
    {COL_B, 374, C_SINGLE, &T_SDI_CONFIG::errBlack, error_count::black},
    {COL_A, 402, C_SINGLE, &T_SDI_CONFIG::errLvl, error_count::levelY},
    {COL_B, 402, C_SINGLE, &T_SDI_CONFIG::errLvl, error_count::levelC},
    {COL_A, 458, C_HD | C_AUDIO, &T_SDI_CONFIG::errAudioBch, error_count::audioBch},
    {COL_B, 458, C_HD | C_AUDIO, &T_SDI_CONFIG::errAudioParity, error_count::audioParity},
    {COL_A, 486, C_AUDIO, &T_SDI_CONFIG::errAudioDbn, error_count::audioContinuity},
    {COL_B, 486, C_AUDIO, &T_SDI_CONFIG::errAudioInhibit, error_count::audioPosition},
};

// Each flag can veto the cell, so a cell with no flags is shown for every signal. Link 0 is
// single, 1 and 2 are dual, 3 and 4 are 3G: C_HD | C_NOT_3G passes HD on link 0 but not on link 3.
bool shown(unsigned when, bool sd, short link)
{
    return !((when & C_HD && sd) || (when & C_SD && !sd) || (when & C_SINGLE && link != 0) ||
             (when & C_DUAL && link != 1 && link != 2) || (when & C_NOT_3G && (link == 3 || link == 4)));
}

// A counter as "%6ld" writes it, right-aligned in six places, without the
// cost of a formatted print for each cell of each refresh.
void count_text(char *out, uint32_t n)
{
    // Ten digits hold the largest 32-bit value, 4294967295. Counts above six digits widen the
    // text, so out needs room for 11 bytes.
    char digits[10];
    int k = 0;
    // The test comes last so that 0 still yields one digit. Digits are collected lowest first:
    // 1234 gives 4, 3, 2, 1 and k = 4, then two blanks and the digits in reverse.
    do
        digits[k++] = (char)('0' + n % 10);
    while (n /= 10);
    int i = 0;
    for (; i < 6 - k; i++)
        out[i] = ' ';
    while (k > 0)
        out[i++] = digits[--k];
    out[i] = 0;
}

} // namespace

// Expresses the count as a share of the fields that passed since the last reset: 30 errors in one
// minute at 50 fields per second are 30 / 3000, printed as 1.00%.
void MainWindow::CharReturnPerField(unsigned char *buffer, float fieldRate, unsigned long count, short window,
                                    short link)
{
    // The reset clocks hold two entries per window, one for each link; PrintStatus indexes them
    // the same way for the elapsed time.
    const int c = 2 * (GetWindow(window) & 3) + (link & 1);
    const float elapsed = tDispQt.sdiResetHour[c] * 3600.0f + tDispQt.sdiResetMinute[c] * 60.0f +
                          tDispQt.sdiResetSecond[c];
    char *out = reinterpret_cast<char *>(buffer);
    // Without a field rate there is no percentage: the count itself.
    if (fieldRate <= 0) {
        sprintf(out, "%6ld", (long)count);
        return;
    }
    // Right after a reset no time has passed, and the zero test avoids the division.
    const float p = elapsed != 0 ? count / (elapsed * fieldRate) * 100 : 0;
    // Picks the number of decimals with rounding in mind: 9.94 prints as 9.94%, but 9.97 gives q =
    // 10.02 and prints as 10.0% with one decimal. The printed value is still p.
    const float q = p + 0.05f;
    if (p >= 100)
        sprintf(out, "%03d%%", 100);
    else if (q < 10)
        sprintf(out, "%03.2f%%", p);
    else if (q < 100)
        sprintf(out, "%03.1f%%", p);
    else
        sprintf(out, "%03d%%", (int)p);
}

void MainWindow::PrintStatus(short window)
{
    const short w = GetWindow(window), s = GetSlot(w);
    // Must precede the lookups below, since w and s index the window and slot arrays. On failure
    // nothing is drawn.
    if (w < 0 || w > 3 || s < 0 || s > 3 || !pErrorDetectPrint || !pErrorDetectCheck || !pErrorDetect1s)
        return;
    const short L = GetAb(w, 1) == 1 ? 1 : 0;
    const bool sd = GetHdSd(w) == 1;
    const short row = GetFormat(w);
    const T_SDI_CONFIG &cfg = last_mem->lstConfigInput[s].pstSdiConfig;
    const short link = cfg.linkFormat;
    const bool dual = link == 1 || link == 2;
    const T_ERROR_DETECT &print = pErrorDetectPrint[w];
    // The print record belongs to the window, while these belong to the slot and hold one record
    // per link.
    const T_ERROR_DETECT *check = pErrorDetectCheck[s], *second = pErrorDetect1s[s];
    char text[64];

    // Signal and format; a lost signal, a mismatch of the links' formats or
    // an unknown format ends the page.
    if (dual ? check[0].error.bit.sdiSignal || check[1].error.bit.sdiSignal : print.error.bit.sdiSignal) {
        charaParam(COL_A, 94, 1, RED, "NO SIGNAL", w, 1);
        return;
    }
    charaParam(COL_A, 94, 1, CYAN, "DETECT   ", w, 1);
    const bool mismatch = dual && check[0].videoFormat != check[1].videoFormat;
    // Stays false when the format lookup is skipped, so text is not read before it has been
    // filled.
    bool known = false;
    if (!mismatch && !print.error.bit.sdiFormat)
        SaveFormatCharGet(text, print.videoFormat, w, &known);
    if (!known) {
        charaParam(784, 94, 1, CYAN, "-----    ", w, 1);
        return;
    }
    const short edition = GetEdition();
    // True when bit 3 is set and bit 2 clear, as in 8 but not 12. Bit 2 selects the optical power
    // row below, so the two cases exclude each other.
    const bool freqUnit = (comm->sdiBoardVersion[s] & 0xC) == 0x8;
    if (GetId(w) == ID_SDI && freqUnit && cfg.soMirelFreqDetect == 0 &&
        ((edition == 9 && row == 2) || (edition == 15 && row >= 1 && row <= 23))) {
        QColor colour;
        const QString freq = MakeSoMirelFreq(s, L, &colour);
        charaParam(592, 94, 1, colour == QColor(Qt::white) ? CYAN : RED, freq.toLatin1().constData(), w, 1);
    } else {
        charaParam(784, 94, 1, CYAN, text, w, 1);
    }

    const bool perField = last_mem->lstPresetData[w].pstStatSdi.counter == 2;
    const float rate = field_rate(row);
    for (const CountCell &cell : COUNT_CELLS) {
        // A nonzero setting means the check is off, and its cell is left out altogether.
        if (!shown(cell.when, sd, link) || (cell.detection && cfg.*cell.detection != 0))
            continue;
        if ((cell.when & C_AUDIO && print.audio.all == 0) || (cell.when & C_EDH && print.error.bit.edhFound)) {
            charaParam(cell.x, cell.y, 1, YELLOW, "   ---", w, 1);
            continue;
        }
        const uint32_t n = print.count[cell.counter];
        if (perField)
            CharReturnPerField(reinterpret_cast<unsigned char *>(text), rate, n, w, L);
        else
            count_text(text, n);
        // Colour follows the raw count, not the printed text: one error in ten hours at 50 Hz
        // reads 0.00% but is still red.
        charaParam(cell.x, cell.y, 1, n != 0 ? RED : CYAN, text, w, 1);
    }

    // Cable length or optical power, per link for dual, 2K and 3G inputs.
    const short first = link != 0 ? 0 : L;
    if (comm->sdiBoardVersion[s] & 0x4) {
        const short war = sd ? cfg.errPowerSdWar : cfg.errPowerHdWar, err = sd ? cfg.errPowerSdErr : cfg.errPowerHdErr;
        // A single link shows only L and leaves through the break; otherwise links 0 and 1 are
        // both shown.
        for (short l : {first, (short)1}) {
            unsigned short colour = CYAN;
            short level = 0;
            OptiPowerCharaDisp(w, l, &level);
            if (cfg.errPower == 0) {
                // Thresholds are stored as positive tenths and the division drops the fraction:
                // 185 turns yellow at -18 and below. The error test comes second so that red wins.
                if (level <= -(war / 10))
                    colour = YELLOW;
                if (level <= -(err / 10))
                    colour = RED;
            }
            if (const char *t = OptiPowerCharaDisp(w, l, nullptr))
                charaParam(l == first ? COL_A : COL_B, 234, 1, colour, t, w, 1);
            if (link == 0)
                break;
        }
    } else if (GetId_Real(w) != REAL_3G) {
        for (short l : {first, (short)1}) {
            // With several links each takes its own record from the slot; a single link uses the
            // window's record.
            const T_ERROR_DETECT &bits = link != 0 ? second[l] : print;
            unsigned short colour = CYAN;
            if (cfg.errCable == 0) {
                if (bits.error.bit.cableWarning)
                    colour = YELLOW;
                if (bits.error.bit.cableError)
                    colour = RED;
            }
            if (const char *t = LineCharaDisp(w, l))
                charaParam(l == first ? COL_A : COL_B, 234, 1, colour, t, w, 1);
            if (link == 0)
                break;
        }
    }

    // The embedded channels present, then the time since the last reset.
    char channels[3 * 16 + 1];
    for (int c = 1; c <= 16; c++) {
        char *f = channels + 3 * (c - 1);
        // Bit c - 1 stands for channel c. Each channel takes three characters, so channel 1 gives
        // " 1,", channel 10 gives "10," and an absent one " -,".
        const bool present = print.audio.all >> (c - 1) & 1;
        f[0] = present ? (c >= 10 ? '1' : ' ') : ' ';
        f[1] = present ? char('0' + c % 10) : '-';
        f[2] = c == 16 ? ' ' : ',';
    }
    channels[48] = 0;
    charaParam(160, 514, 1, CYAN, channels, w, 1);
    const int c = 2 * w + L;
    snprintf(text, sizeof(text), "%02d:%02d:%02d", tDispQt.sdiResetHour[c], tDispQt.sdiResetMinute[c],
             tDispQt.sdiResetSecond[c]);
    charaParam(320, 542, 1, CYAN, text, w, 1);
}
