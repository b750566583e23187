// The main status line and the mini status bars of the windows: format,
// colour matrix, input, link and reference, time code and signal state of a
// window's input, built from the mirror, the control area, the error records
// and the register image. The text tables are the screen's own texts.

#include "win_main.h"

#include <QLabel>

#include <cstdio>
#include <cstring>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"

// Rows 7 and 8 are not in FORMAT_ROWS; FormatTexts picks them for composite inputs.
const char *const scanTable[9] = {"1080i", "1080sF", "1080p", " 720p", " 525i", " 625i", "     ", " NTSC", " PAL "};
const char *const freqTable[9] = {"60  ", "59.94", "50  ", "30  ", "29.97", "25  ", "24  ", "23.98", "     "};
const char *const signalTable[5] = {"     ", "WARNING", "NO SIGNAL", "ERROR", "UNKNOWN"};
// Three groups share the table: rows 0 to 2 are the links, 3 to 6 the inputs and 7 and 8 the
// reference. GetBarInput adds 3 to the slot and 7 to the reference setting, so the order must
// stay.
const char *const inputTable[10] = {"A ", "B ", "AB", " 1", " 2", " 3", " 4", "INT", "EXT", "   "};
// Rows 0 to 6 are indexed by matrix_column and row 7 is composite. Rows 8 to 13 are dual link, 14
// to 19 3GA and 20 to 25 3GB. The last two groups keep the same order, 6 rows apart, which
// Get3gMatrixPoint relies on.
const char *const videoTable[26] = {
    "     ",
    "YCbCr(422)", "YCbCr(422)", "YCbCr(422)", "YCbCr(422)", "YCbCr(422)", "YCbCr(422)",
    "COMP",
    "D.GBR(444)10B", "D.GBR(444)12B", "D.YCbCr(422)10B", "D.YCbCr(422)12B", "D.XYZ(444)12B", "D.GBR_2K",
    "3GA.GBR(444)10B", "3GA.GBR(444)12B", "3GA.YCbCr(422)10B", "3GA.YCbCr(422)12B", "3GA.XYZ(444)12B",
    "3GA.GBR_2K",
    "3GB.GBR(444)10B", "3GB.GBR(444)12B", "3GB.YCbCr(422)10B", "3GB.YCbCr(422)12B", "3GB.XYZ(444)12B",
    "3GB.GBR_2K",
};
// Four blocks of seven rows, one block per chroma format: the row is chroma * 7 + column. Chroma 2
// with column 3 gives row 17, "YCbCr(422)"; column 0 is the blank row of its block.
const char *const videoTableMpeg[28] = {
    "     ", "RESERVED", "RESERVED", "RESERVED", "RESERVED", "RESERVED", "RESERVED",
    "     ", "YCbCr(420)", "YCbCr(420)", "YCbCr(420)", "YCbCr(420)", "YCbCr(420)", "YCbCr(420)",
    "     ", "YCbCr(422)", "YCbCr(422)", "YCbCr(422)", "YCbCr(422)", "YCbCr(422)", "YCbCr(422)",
    "     ", "YCbCr(444)", "YCbCr(444)", "YCbCr(444)", "YCbCr(444)", "YCbCr(444)", "YCbCr(444)",
};

// SetTimecode points these, per window, at three words of the input's registers. When it returns
// early they keep their former addresses.
uint16_t *pTimeCodeInfo1[4], *pTimeCodeInfo2[4], *pTimeCodeInfo3[4];
// Off, and the names of the links as the status bar shows them.
T_UNIT_DISP tUnitDisp = {0, {" 1/A ", " 1/B ", " 2/A ", " 2/B ", " 3/A ", " 3/B ", " 4/A ", " 4/B "}};

namespace {

// The bars' state from one refresh to the next: the fan alarm once seen
// (it latches), the blink phases, and per mini label whether it was cleared.
struct BarState {
    // The count is a phase from 0 to 6 that steps once per refresh: the fan alarm shows in phases
    // 0 to 2 and the error capture text in 3 to 6.
    uint8_t fanStatus = 0, fanAlarmCount = 0;
    uint8_t miniFanAlarmCount[4] = {};
    // 1 means that the label may hold text. Starting at 1 makes the first refresh of a window that
    // does not qualify clear its label.
    uint8_t formatClear[4] = {1, 1, 1, 1}, signalClear[4] = {1, 1, 1, 1}, timecodeClear[4] = {1, 1, 1, 1};
} bars;

enum { REAL_COMPOSITE_2 = 34 };
enum { EDITION_FREQ_2 = 9, EDITION_FREQ_15 = 15 };

const QColor RGB_BLACK(0, 0, 0), RGB_WHITE(255, 255, 255), RGB_RED(255, 0, 0), RGB_YELLOW(255, 255, 0);
const QColor ERR_CAP_GREEN(16, 235, 36), ALARM_RED(255, 5, 0);
const char *const BLANK5 = "     ";
const char *const BLANK3 = "   ";

// One row of the format-index table: the indexes and their scan and rate
// rows; a rate of -1 takes the rates in order, one per index.
struct FormatRow {
    short first, last;  // a range of indexes, or first alone when last is -1
    short scan, rate;
};

// The rows cover the indexes 0 to 73 without overlap. For a rate of -1 the distance from `first`
// is the rate row: index 16 in the row 14 to 21 gives freqTable[2], "50".
const FormatRow FORMAT_ROWS[] = {
    {0, 1, 0, 0}, {24, -1, 0, 0}, {27, -1, 0, 0}, {30, -1, 0, 0},
    {2, -1, 0, 1}, {25, -1, 0, 1}, {28, -1, 0, 1}, {31, -1, 0, 1},
    {3, -1, 0, 2}, {26, -1, 0, 2}, {29, -1, 0, 2}, {32, -1, 0, 2},
    {4, -1, 1, 3}, {33, -1, 1, 3}, {43, -1, 1, 3}, {53, -1, 1, 3},
    {5, -1, 1, 4}, {34, -1, 1, 4}, {44, -1, 1, 4}, {54, -1, 1, 4},
    {6, -1, 1, 5}, {35, -1, 1, 5}, {45, -1, 1, 5}, {55, -1, 1, 5},
    {7, -1, 1, 6}, {36, -1, 1, 6}, {46, -1, 1, 6}, {56, -1, 1, 6}, {58, -1, 1, 6}, {70, -1, 1, 6},
    {8, -1, 1, 7}, {37, -1, 1, 7}, {47, -1, 1, 7}, {57, -1, 1, 7}, {59, -1, 1, 7}, {71, -1, 1, 7},
    {9, -1, 2, 3}, {38, -1, 2, 3}, {48, -1, 2, 3}, {63, -1, 2, 3},
    {10, -1, 2, 4}, {39, -1, 2, 4}, {49, -1, 2, 4}, {64, -1, 2, 4},
    {11, -1, 2, 5}, {40, -1, 2, 5}, {50, -1, 2, 5}, {65, -1, 2, 5},
    {12, -1, 2, 6}, {41, -1, 2, 6}, {51, -1, 2, 6}, {66, -1, 2, 6}, {68, -1, 2, 6}, {72, -1, 2, 6},
    {13, -1, 2, 7}, {42, -1, 2, 7}, {52, -1, 2, 7}, {67, -1, 2, 7}, {69, -1, 2, 7}, {73, -1, 2, 7},
    {14, 21, 3, -1},
    {22, -1, 4, 1}, {23, -1, 5, 2},
    {60, 62, 2, -1},
};

// Dual-link and 3G rows of videoTable by format index.
struct MatrixRow {
    short first, last;
    short dual, g3;
};

// Indexes 24 to 73 are covered. A lower one has no row, and the lookups then return 0, the blank
// row of videoTable.
const MatrixRow MATRIX_ROWS[] = {
    {24, 26, 8, 14}, {33, 42, 8, 14},
    {27, 29, 9, 15}, {43, 52, 9, 15},
    {30, 32, 11, 17}, {53, 57, 11, 17}, {63, 67, 11, 17},
    {58, 59, 12, 18}, {68, 69, 12, 18},
    {60, 62, 10, 16},
    {70, 73, 13, 19},
};

const T_SDI_CONFIG &sdi_config(short s)
{
    // An invalid slot gets an all-zero record, so callers can read the settings without a check:
    // linkFormat 0 counts as a single link and infoTimeCode 0 as no time code.
    static const T_SDI_CONFIG none{};
    return InputSlot(s) ? last_mem->lstConfigInput[s].pstSdiConfig : none;
}

bool is_audio(short id) { return id == ID_AUDIO || id == ID_AUDIO_LOUDNESS; }

// Column of videoTable (and of a videoTableMpeg row) for the matrix setting.
short matrix_column(int16_t matrix, int16_t ygbr, int16_t yrgb)
{
    // Columns 1 to 6 are told apart here although both tables hold the same text in all six of a
    // block. An unknown matrix gives column 0, the blank one.
    switch (matrix) {
    case 0: return 1;
    case 1: return ygbr ? 2 : 5;
    case 2: return yrgb ? 3 : 6;
    case 3: return 4;
    default: return 0;
    }
}

} // namespace

// This also drops the latched fan alarm, which nothing else here resets.
void reset_status_bars() { bars = BarState(); }

void SetLabelText(QLabel *l, const QString &text)
{
    // An unchanged text is not set again, so a refresh that finds nothing new leaves the label
    // alone.
    if (l->text() != text)
        l->setText(text);
}

void SetLabelText(QLabel *l, const QString &text, const QColor &c)
{
    // The colour is compared and set apart from the text, so a change of either one touches only
    // that one.
    if (l->palette().color(l->foregroundRole()) != c)
        SetPaletteForeground(l, c);
    SetLabelText(l, text);
}

void FormatTexts(short index, bool composite, const char **scan, const char **rate)
{
    *scan = *rate = BLANK5;
    for (const FormatRow &r : FORMAT_ROWS) {
        const short last = r.last < 0 ? r.first : r.last;
        if (index < r.first || index > last)
            continue;
        *scan = scanTable[r.scan];
        *rate = freqTable[r.rate < 0 ? index - r.first : r.rate];
        break;
    }
    // Composite inputs name the colour standard in place of scan and rate. The blank rate is also
    // a signal: BarMainStatusFormat and MiniFormatText compare it with BLANK5 to leave the rate
    // out.
    if (composite && (index == 22 || index == 23)) {
        *scan = scanTable[index == 22 ? 7 : 8];
        *rate = BLANK5;
    }
}

// --- text builders ---------------------------------------------------------

void MainWindow::GetBarFormat(char *scan, char *rate, short window)
{
    const short w = GetWindow(window);
    const short fmt = GetFormat(w);
    const char *s = BLANK5, *r = BLANK5;
    // When the readout is off, the window has no status or the format is out of range, both texts
    // stay five blanks, not empty. The range check comes before the lookup.
    if (last_mem->lstSystem.infoFormat == 0 && GetIdStatus(w) && fmt >= 0 && fmt <= 73)
        FormatTexts(fmt, GetId(w) == ID_COMPOSITE, &s, &r);
    // The copies are not bounded, so the buffers must hold the longest table text; the callers
    // here pass 32 bytes.
    strcpy(scan, s);
    strcpy(rate, r);
}

short MainWindow::GetDualMatrixPoint(short window)
{
    const short fmt = GetFormat(window);
    // Format 45 lies in the row 43 to 52 and gives 9, "D.GBR(444)12B".
    for (const MatrixRow &r : MATRIX_ROWS)
        if (fmt >= r.first && fmt <= r.last)
            return r.dual;
    return 0;
}

short MainWindow::Get3gMatrixPoint(short window)
{
    const short w = GetWindow(window);
    const short fmt = GetFormat(w), s = GetSlot(w);
    const short level = InputSlot(s) ? comm->det3gLevel[s] : 0;
    // Only levels 3 and 4 have rows of their own; any other level, or an invalid slot, gives the
    // blank row.
    if (level != 3 && level != 4)
        return 0;
    // Level 4 moves six rows on, from the 3GA to the 3GB texts: format 61 gives 16 at level 3 and
    // 22, "3GB.YCbCr(422)10B", at level 4.
    for (const MatrixRow &r : MATRIX_ROWS)
        if (fmt >= r.first && fmt <= r.last)
            return r.g3 + (level == 4 ? 6 : 0);
    return 0;
}

void MainWindow::GetBarMatrix(char *out, short window)
{
    const short w = GetWindow(window);
    const short id = GetId(w);
    const T_SDI_CONFIG &cfg = sdi_config(GetSlot(w));
    const char *text = BLANK5;
    // This test comes first, as a switched-off readout or a window without status stays blank
    // whatever its kind.
    if (last_mem->lstSystem.infoColor != 0 || !GetIdStatus(w)) {
        text = BLANK5;
    } else if (id == ID_COMPOSITE) {
        text = videoTable[7];
    } else if (id == ID_MPEG) {
        const T_MPEG_WFM &m = window_data(w).pstMpegWfm;
        // The chroma format picks the table block and is used for a single link only. A value
        // outside 0 to 3 would leave the table, so the text then stays blank.
        const short chroma = MpegGetChromaFormat(w);
        if (cfg.linkFormat != 0)
            text = videoTable[GetDualMatrixPoint(w)];
        else if (chroma >= 0 && chroma <= 3)
            text = videoTableMpeg[chroma * 7 + matrix_column(m.clrMatrix, m.clrYgbr, m.clrYrgb)];
    } else {
        const T_WFM &m = window_data(w).pstWfm;
        const short column = matrix_column(m.clrMatrix, m.clrYgbr, m.clrYrgb);
        // Link format 0 takes the matrix setting's column. Formats 3 and 4 with link type 0 take
        // the 3G rows, and every other combination takes the dual-link rows.
        if (cfg.linkFormat == 0)
            text = videoTable[column];
        else if (cfg.linkType == 0 && (cfg.linkFormat == 3 || cfg.linkFormat == 4))
            text = videoTable[Get3gMatrixPoint(w)];
        else
            text = videoTable[GetDualMatrixPoint(w)];
    }
    strcpy(out, text);
}

void MainWindow::GetBarInput(char *input, char *link, char *ref, short window)
{
    const short w = GetWindow(window);
    const short id = GetId(w), mode = GetDispMode(1, w);
    // Blanks are set first, so each part that finds no valid value below stays three characters
    // wide.
    strcpy(input, BLANK3);
    strcpy(link, BLANK3);
    strcpy(ref, BLANK3);
    // An audio window may go on without a status, unless it is in MODE_WFM; the other kinds need
    // one.
    if (last_mem->lstSystem.infoInput != 0 || (!GetIdStatus(w) && !(is_audio(id) && mode != MODE_WFM)))
        return;
    const PRESET_DATA_ST &d = window_data(w);
    const short slot = d.pstDisplay.inputNo;
    if (InputSlot(slot))
        strcpy(input, inputTable[3 + slot]);
    // 0, 1 and 2 give A, B and AB; any other value leaves the link blank.
    const short ab = GetAb(w, 1);
    if (ab >= 0 && ab <= 2)
        strcpy(link, inputTable[ab]);
    // The reference setting is read from the record of the window's kind: composite, MPEG or the
    // common waveform one.
    const int16_t extRef = id == ID_COMPOSITE ? d.pstAnalogWfm.extRef : id == ID_MPEG ? d.pstMpegWfm.extRef : d.pstWfm.extRef;
    if (extRef == 0 || extRef == 1)
        strcpy(ref, inputTable[7 + extRef]);
    const T_SDI_CONFIG &cfg = sdi_config(slot);
    // For the link settings that GetBarMatrix shows with its 3G rows, the reference is blanked
    // again, except on the status display in mode 2.
    if ((id == ID_SDI || id == ID_3G) && cfg.linkType == 0 && (cfg.linkFormat == 3 || cfg.linkFormat == 4) &&
        !(mode == MODE_STATUS && d.pstStatSdi.statusMode == 2))
        strcpy(ref, BLANK3);
}

void MainWindow::SetTimecode(char *out, short window)
{
    const short w = GetWindow(window);
    const short s = GetSlot(w);
    const short kind = sdi_config(s).infoTimeCode;
    // The result has three forms: blanks when no time code kind is chosen, dashes when one is
    // chosen but cannot be read, and digits otherwise.
    if (kind < 1 || kind > 3) {
        strcpy(out, BLANK3);
        return;
    }
    // From here on the early returns leave the dashes standing.
    strcpy(out, "TC--:--:--:--");
    if (!InputSlot(s) || inputSlotTop[s] == nullptr)
        return;
    // Each link has its own register block; the status, the frames with seconds, and the minutes
    // with hours follow as 16-bit words at +2, +4 and +6.
    const unsigned base = GetAb(w, 0) != 0 ? 0x1200 : 0x1100;
    pTimeCodeInfo1[w] = reinterpret_cast<uint16_t *>(inputSlotTop[s] + base + 2);
    pTimeCodeInfo2[w] = reinterpret_cast<uint16_t *>(inputSlotTop[s] + base + 4);
    pTimeCodeInfo3[w] = reinterpret_cast<uint16_t *>(inputSlotTop[s] + base + 6);
    uint16_t status, fs, mh;
    // Each word is copied once, so both digits of a field come from the same reading; the three
    // words are still read one after another.
    memcpy(&status, pTimeCodeInfo1[w], 2);
    memcpy(&fs, pTimeCodeInfo2[w], 2);
    memcpy(&mh, pTimeCodeInfo3[w], 2);
    // infoTimeCode 1 LTC (bit 2), 2 VITC (bit 1), 3 D-VITC (bit 0).
    if (!(status & (1u << (3 - kind))) || window_data(w).pstSdiCommon.fmtSignal != 0)
        return;
    // The fields are binary-coded decimal, one digit per four bits. The words 0x2513 and 0x1002
    // give seconds 25, frames 13, hours 10 and minutes 02, printed as "TC10:02:25:13".
    const unsigned frames = fs & 0xFF, seconds = fs >> 8, minutes = mh & 0xFF, hours = mh >> 8;
    // The masks keep only the bits a tens digit can use, 0 to 3 for hours and frames and 0 to 7
    // for minutes and seconds. The buffer must have 32 bytes.
    snprintf(out, 32, "TC%c%c:%c%c:%c%c:%c%c", '0' + ((hours >> 4) & 3), '0' + (hours & 15),
             '0' + ((minutes >> 4) & 7), '0' + (minutes & 15), '0' + ((seconds >> 4) & 7), '0' + (seconds & 15),
             '0' + ((frames >> 4) & 3), '0' + (frames & 15));
}

void MainWindow::GetBarTimecode(char *out, short window)
{
    const short w = GetWindow(window);
    const short id = GetId(w);
    if (GetIdStatus(w) && id != ID_COMPOSITE)
        SetTimecode(out, w);
    else
        strcpy(out, BLANK3);
}

QColor MainWindow::GetBarSignal(char *out, short window)
{
    const short w = GetWindow(window);
    const short id = GetId(w), s = GetSlot(w);
    const uint16_t errorStatus = tDispQt.errorStatusFlag[w];
    // The text goes into the caller's buffer and the colour becomes the return value, so each case
    // below is a single return.
    auto result = [out](int row, const QColor &c) {
        strcpy(out, signalTable[row]);
        return c;
    };
    if (!GetIdStatus(w))
        return result(0, RGB_BLACK);
    // With fmtSignal 0 the window's error flag decides the text; otherwise the code below looks
    // for the reason in the detection records.
    if (window_data(w).pstSdiCommon.fmtSignal == 0) {
        // For SDI, 1 is an error and every other nonzero value a warning; MPEG shows the error
        // only.
        if (id == ID_SDI)
            return errorStatus == 0   ? result(0, RGB_BLACK)
                   : errorStatus == 1 ? result(3, RGB_RED)
                                      : result(1, RGB_YELLOW);
        if (id == ID_MPEG)
            return errorStatus == 1 ? result(3, RGB_RED) : result(0, RGB_BLACK);
        return result(0, RGB_BLACK);
    }
    if (id == ID_SDI) {
        const T_SDI_CONFIG &cfg = sdi_config(s);
        // Link format 0 is single with any link type, formats 3 and 4 only with link type 0. These
        // cases need just the window's own error record, the others compare both links of the
        // input.
        const bool single = (cfg.linkType == 0 && (cfg.linkFormat == 0 || cfg.linkFormat == 3 || cfg.linkFormat == 4)) ||
                            (cfg.linkType != 0 && cfg.linkFormat == 0);
        if (single)
            return result(pErrorDetectPrint[w].error.bit.sdiSignal ? 2 : 4, RGB_RED);
        if (!InputSlot(s))
            return result(4, RGB_RED);
        // A missing signal on either link is enough for "NO SIGNAL", and it is tested before the
        // formats are compared.
        const T_ERROR_DETECT &a = pErrorDetect1s[s][0], &b = pErrorDetect1s[s][1];
        if (a.error.bit.sdiSignal || b.error.bit.sdiSignal)
            return result(2, RGB_RED);
        // Links that disagree, or a first link with bits 10 to 14 all set, count as unknown.
        if (a.videoFormat != b.videoFormat || (a.videoFormat & 0x7C00) == 0x7C00)
            return result(4, RGB_RED);
        return result(0, RGB_BLACK);
    }
    // An MPEG window whose stream is present still reports by its error flag; without a stream it
    // falls through to "NO SIGNAL".
    if (id == ID_MPEG && MpegIsDvbAsiExists(w))
        return errorStatus == 1 ? result(3, RGB_RED) : result(0, RGB_BLACK);
    return result(2, RGB_RED);
}

QString MainWindow::MakeSoMirelFreq(short slot, short link, QColor *colour)
{
    // The colour is set on this path too, so a caller can use it along with the empty text.
    if (!InputSlot(slot) || link < 0 || link > 1) {
        *colour = RGB_WHITE;
        return QString();
    }
    const double f = comm->mirelDetectFreq[slot][link], p = comm->mirelDetectFreqPpm[slot][link];
    const bool edition9 = GetEdition() == EDITION_FREQ_2;
    char buf[64];
    // The branches run from high to low deviation, and each relies on the ones before it. Beyond
    // 50 ppm either way a limit is shown in place of the measured value; beyond 10 ppm the text is
    // red. A deviation of 12.3 gives a red "+12.3ppm".
    if (p >= 0.05 && p > 50.0f) {
        *colour = RGB_RED;
        // The fixed limit is 60000/1001 Hz, or 59.94005994, raised by 50 ppm, which is about
        // 0.002997. The other edition takes its limit from the control area.
        if (edition9)
            return ">59.94305694Hz : >+50ppm";
        snprintf(buf, sizeof(buf), "%2.8fHz : >+50ppm", comm->mirelDetectFreqUpper[slot][link]);
    } else if (p >= 0.05) {
        *colour = p > 10.0f ? RGB_RED : RGB_WHITE;
        snprintf(buf, sizeof(buf), "%2.8fHz : +%2.1fppm", f, p);
    } else if (p > -0.05) {
        *colour = RGB_WHITE;
        // The literal zero keeps a small negative deviation such as -0.04 from being printed as
        // "-0.0".
        snprintf(buf, sizeof(buf), "%2.8fHz : %2.1fppm", f, 0.0);
    } else if (p >= -50.0f) {
        *colour = p < -10.0f ? RGB_RED : RGB_WHITE;
        snprintf(buf, sizeof(buf), "%2.8fHz : %2.1fppm", f, p);
    } else {
        *colour = RGB_RED;
        if (edition9)
            return "<59.93706294Hz : <-50ppm";
        snprintf(buf, sizeof(buf), "%2.8fHz : <-50ppm", comm->mirelDetectFreqLower[slot][link]);
    }
    return buf;
}

void MainWindow::MakeSoMirelFreqChangeHtml(QString *text)
{
    // In rich text a readout such as "<-50ppm" would be taken for a tag. Neither replacement
    // inserts a character that the other one looks for.
    text->replace('>', "&gt;");
    text->replace('<', "&lt;");
}

// --- the main bar ----------------------------------------------------------

bool MainWindow::MainBarActive()
{
    // For a displayMultiSel of 0 or 1 this is the exact opposite of MiniBarActive(), so one kind
    // of bar is in use at a time; the two conditions must change together.
    return last_mem->lstPanel.displayMultiSel == 1 || last_mem->lstSystem.sourceMode == 0;
}

bool MainWindow::BarQualifies(short w)
{
    // Audio windows qualify without a status, except in MODE_WFM.
    const short id = GetId(w);
    return GetIdStatus(w) || (is_audio(id) && GetDispMode(1, w) != MODE_WFM);
}

// The field-frequency readout replaces the format of an SDI input in the
// two special-order editions that measure it.
bool MainWindow::FreqReadoutOn(short w)
{
    const short edition = GetEdition(), fmt = GetFormat(w), s = GetSlot(w);
    if (GetId(w) != ID_SDI || !InputSlot(s))
        return false;
    // The first edition accepts format 2 only, the second formats 1 to 23.
    const bool format = (edition == EDITION_FREQ_2 && fmt == 2) || (edition == EDITION_FREQ_15 && fmt >= 1 && fmt <= 23);
    // Bit 3 of the board version must be set and bit 2 clear: a low digit of 8 to 11 passes, 12 to
    // 15 does not.
    const uint16_t version = comm->sdiBoardVersion[s];
    return format && (version & 0x8) && !(version & 0x4) && sdi_config(s).soMirelFreqDetect == 0;
}

void MainWindow::BarMainStatusFormat()
{
    const short w = GetWindow(-1);
    const short id = GetId(w);
    const PRESET_DATA_ST &d = window_data(w);
    char scan[32], rate[32];
    QString text;
    // The flag tells whether the frequency readout may take the place of the format text.
    bool flag = false;
    const bool shown = MainBarActive() && BarQualifies(w);
    // With the format readout switched off the text stays empty, but the frequency may still show
    // as long as fmtSignal is 0.
    if (shown && (d.pstSdiCommon.fmtSignal != 0 || last_mem->lstSystem.infoFormat != 0)) {
        flag = d.pstSdiCommon.fmtSignal == 0;
    } else if (shown) {
        GetBarFormat(scan, rate, w);
        const short real = GetId_Real(w);
        // In audio mode a window of an audio kind shows no format, and the flag stays false for
        // it.
        if (GetDispMode(1, w) == MODE_AUDIO) {
            if (!is_audio(id)) {
                text = QString::asprintf("%s/%s", scan, rate);
                flag = true;
            }
        } else if (id == ID_COMPOSITE && real == ID_COMPOSITE) {
            text = scan;
        } else if (id == ID_COMPOSITE && real == REAL_COMPOSITE_2) {
            // The rate is blank for the two formats named by their colour standard; the slash is
            // then left out with it.
            text = strcmp(rate, BLANK5) == 0 ? QString(scan) : QString::asprintf("%s/%s", scan, rate);
        } else {
            text = QString::asprintf("%s/%s", scan, rate);
            flag = true;
        }
    }
    QColor colour = RGB_WHITE;
    // The frequency text needs a wider label. The width is compared first, so the label is resized
    // only when it switches between the two texts.
    if (flag && FreqReadoutOn(w)) {
        text = MakeSoMirelFreq(GetSlot(w), GetAb(w, 0), &colour);
        if (statusLabelFormat->width() != 300)
            statusLabelFormat->resize(300, 27);
    } else if (statusLabelFormat->width() != 140) {
        statusLabelFormat->resize(140, 27);
    }
    SetLabelText(statusLabelFormat, text, colour);
}

void MainWindow::BarMainStatusMatrix()
{
    const short w = GetWindow(-1);
    const short id = GetId(w);
    char m[32];
    QString text;
    // If any condition fails the text stays empty, and setting it below clears the label.
    if (last_mem->lstSystem.infoColor == 0 && MainBarActive() && BarQualifies(w) &&
        window_data(w).pstSdiCommon.fmtSignal == 0) {
        GetBarMatrix(m, w);
        // Outside audio mode the second kind of composite input shows its matrix only for formats
        // 22 and 23.
        if (GetDispMode(1, w) == MODE_AUDIO)
            text = is_audio(id) ? QString() : QString(m);
        else if (GetId_Real(w) == REAL_COMPOSITE_2 && GetFormat(w) != 22 && GetFormat(w) != 23)
            text = "    ";
        else
            text = m;
    }
    SetLabelText(statusLabelMatrix, text);
}

void MainWindow::BarMainStatusInput()
{
    const short w = GetWindow(-1);
    const short id = GetId(w);
    char in[32], link[32], ref[32];
    QString text;
    if (last_mem->lstSystem.infoInput == 0 && MainBarActive() && BarQualifies(w) &&
        window_data(w).pstSdiCommon.fmtSignal == 0) {
        GetBarInput(in, link, ref, w);
        if (GetDispMode(1, w) == MODE_AUDIO) {
            // Both format strings take the input alone: the ending tells the analog from the other
            // audio input, while embedded audio gets "EMB", with the link too when it is not MPEG.
            if (is_audio(id))
                text = QString::asprintf(window_data(w).pstAudio.inputSelect_A == 1 ? "%s       ANA" : "%s       BNC", in);
            else if (id == ID_MPEG)
                text = QString::asprintf("%s  EMB", in);
            else
                text = QString::asprintf("%s/%s EMB", in, link);
        } else if (id == ID_MPEG) {
            text = in;
        } else if (tUnitDisp.disp == 0) {
            text = QString::asprintf("%s/%s  %s", in, link, ref);
        } else {
            // The temporary string of UnitName lives until the end of the statement, so its
            // pointer is valid during the call.
            text = QString::asprintf("%5s  %s", UnitName(w).c_str(), ref);
        }
    }
    SetLabelText(statusLabelInput, text);
}

void MainWindow::BarMainStatusSignal()
{
    // Each later source overrides the earlier ones: the signal state, the error capture, the fan
    // alarm, the CC JP error and last the ivlBuffer value.
    uint8_t &fanStatus = bars.fanStatus, &fanAlarmCount = bars.fanAlarmCount;
    const short w = GetWindow(-1);
    char s[32] = "     ";
    QColor colour = RGB_BLACK;
    QString text = s;
    if (MainBarActive() && GetIdStatus(w)) {
        colour = GetBarSignal(s, w);
        text = s;
        // The capture text takes phases 3 to 6 and leaves 0 to 2 to the signal state or fan alarm,
        // so the texts alternate.
        if (comm->frmErrorCaptureForGui[w] == 1 && fanAlarmCount > 2) {
            text = "ERR CAP";
            colour = ERR_CAP_GREEN;
        }
    }
    // The status bits are gathered by OR, also while the main bar is inactive, so an alarm that
    // has gone away keeps blinking.
    fanStatus |= (uint8_t)(comm->fanStatus & 0xFF);
    if (fanStatus != 0 && fanAlarmCount <= 2) {
        text = "FAN ALARM";
        colour = RGB_YELLOW;
    }
    if (pCcJp->ccErrorAlart) {
        text = "CC JP ERR";
        colour = ALARM_RED;
    }
    // Nothing in the system writes ivlBuffer: its readout shows only while
    // it holds a value (the zero of the fresh control area is none).
    if (comm->ivlBuffer != 0 && comm->ivlBuffer <= 10000) {
        text = QString::number(comm->ivlBuffer);
        colour = ALARM_RED;
    }
    // The phase runs from 0 to 6, a cycle of seven refreshes: three for the alarm and four for the
    // other text.
    if (++fanAlarmCount > 6)
        fanAlarmCount = 0;
    SetLabelText(statusLabelSignal, text, colour);
}

void MainWindow::BarMainStatusTimecode()
{
    const short w = GetWindow(-1);
    const short kind = sdi_config(GetSlot(w)).infoTimeCode;
    // This return leaves the label as it is, whatever text it holds, in contrast to the other
    // parts of the main bar, which clear theirs.
    if (last_mem->lstSystem.infoTime != 0 || !MainBarActive() || GetId(w) != ID_SDI || kind < 1 || kind > 3)
        return;
    char tc[32];
    SetTimecode(tc, w);
    SetLabelText(statusLabelTime, tc);
}

std::string MainWindow::UnitName(short w)
{
    const short s = GetSlot(w), ab = GetAb(w, 0);
    // Each input has two entries, one per link: slot 2 with link 1 gives 5, " 3/B ".
    const int index = s * 2 + ab;
    if (index < 0 || index >= 8)
        return std::string();
    // At most 8 characters are taken, so a name that fills them needs no end mark.
    return std::string(tUnitDisp.name[index], strnlen(tUnitDisp.name[index], 8));
}

// --- the mini bars ---------------------------------------------------------

MainWindow::MiniLabels MainWindow::GetMiniLabels(short w)
{
    // Window 0 and any number outside 1 to 3 get the first window's labels; the callers that index
    // by window check the range themselves.
    switch (w) {
    case 1: return {statusLabelMini2, statusLabelMini2_Timecode, statusLabelMini2_Signal};
    case 2: return {statusLabelMini3, statusLabelMini3_Timecode, statusLabelMini3_Signal};
    case 3: return {statusLabelMini4, statusLabelMini4_Timecode, statusLabelMini4_Signal};
    default: return {statusLabelMini1, statusLabelMini1_Timecode, statusLabelMini1_Signal};
    }
}

bool MainWindow::MiniBarActive()
{
    return last_mem->lstPanel.displayMultiSel == 0 && last_mem->lstSystem.sourceMode != 0;
}

// The windows of the current layout: all four, or the shown pair.
std::vector<short> MainWindow::MiniBarWindows()
{
    const T_PANEL &panel = last_mem->lstPanel;
    if (panel.displayMultiSel != 0)
        return {};
    if (panel.displayMultiMode == 1)
        return {0, 1, 2, 3};
    if (panel.displayMultiMode == 0 && (panel.displayNo == 0 || panel.displayNo == 1))
        return {0, 1};
    if (panel.displayMultiMode == 0 && (panel.displayNo == 2 || panel.displayNo == 3))
        return {2, 3};
    // Any other layout has no windows, so the two Multi methods write nothing and the labels keep
    // their text.
    return {};
}

void MainWindow::BarMiniStatusMulti()
{
    for (short w : MiniBarWindows()) {
        BarMiniStatusFormat(w);
        BarMiniStatusSignal(w);
    }
}

void MainWindow::BarMiniStatusMultiTimecode()
{
    for (short w : MiniBarWindows())
        BarMiniStatusTimecode(w);
}

// A label whose window stops qualifying is cleared once.
static void mini_write(QLabel *l, uint8_t &clearFlag, bool qualifies, const QString &text)
{
    // A written label, even one with an empty text, sets the flag again, so the next loss of the
    // window's status clears it once more.
    if (qualifies) {
        SetLabelText(l, text);
        clearFlag = 1;
    } else if (clearFlag == 1) {
        l->setText(QString());
        clearFlag = 0;
    }
}

void MainWindow::BarMiniStatusFormat(short w)
{
    uint8_t (&sClearFlag)[4] = bars.formatClear;
    if (w < 0 || w > 3)
        return;
    const bool qualifies = MiniBarActive() && BarQualifies(w);
    QString text;
    // A qualifying window with fmtSignal nonzero gets an empty text.
    if (qualifies && window_data(w).pstSdiCommon.fmtSignal == 0)
        text = MiniFormatText(w);
    mini_write(GetMiniLabels(w).format, sClearFlag[w], qualifies, text);
}

QString MainWindow::MiniFormatText(short w)
{
    const short id = GetId(w);
    const T_SYSTEM &sys = last_mem->lstSystem;
    const bool fmtOff = sys.infoFormat != 0, inOff = sys.infoInput != 0;
    char S[32], R[32], M[32], I[32], L[32], F[32];
    // The three builders already return blanks for a readout that is switched off. The format
    // strings below therefore differ mainly in whether a slash stands between the parts.
    GetBarFormat(S, R, w);
    GetBarMatrix(M, w);
    GetBarInput(I, L, F, w);
    const std::string U = UnitName(w);
    const bool audioMode = GetDispMode(1, w) == MODE_AUDIO;
    // The arguments go straight to a printf-style call, so they must be plain C values that match
    // the format string.
    auto f = [](const char *fmt, auto... args) { return QString::asprintf(fmt, args...); };

    if (!audioMode && id == ID_COMPOSITE) {
        const short real = GetId_Real(w);
        // Without a rate the matrix is shown; with one, a run of blanks takes the matrix's place.
        if (real == ID_COMPOSITE || strcmp(R, BLANK5) == 0)
            return inOff ? f("%s %s %s %s %s", S, M, I, L, F) : f("%s %s %s/%s %s", S, M, I, L, F);
        return inOff ? f("%s/%s      %s %s %s", S, R, I, L, F) : f("%s/%s      %s/%s %s", S, R, I, L, F);
    }
    if (audioMode && is_audio(id))
        return f(window_data(w).pstAudio.inputSelect_A == 1 ? "                %s       ANA"
                                                            : "                %s       BNC", I);
    // MPEG has neither link nor reference in the mini bar. The text is dropped only when both
    // readouts are off.
    if (id == ID_MPEG) {
        const char *tail = audioMode ? "  EMB" : "";
        if (!fmtOff)
            return f("%s/%s %s %s%s", S, R, M, I, tail);
        if (!inOff)
            return f("%s %s %s %s%s", S, R, M, I, tail);
        return QString();
    }
    if (FreqReadoutOn(w)) {
        QColor c;
        QString T = MakeSoMirelFreq(GetSlot(w), GetAb(w, 0), &c);
        // MakeSoMirelFreq returns only white or red here, and blue is 255 in white and 0 in red,
        // so this one component tells them apart.
        const bool white = c.blue() == 255;
        // Only the red readout goes into markup; escaping the plain one would show the escapes
        // themselves.
        if (!white)
            MakeSoMirelFreqChangeHtml(&T);
        // The bytes are kept in a variable because the lambda passes on a pointer into them.
        const QByteArray t = T.toLatin1();
        // The plain form for a white readout, the rich-text form for a red one.
        auto readout = [&](const char *plain, const char *rich) {
            return white ? f(plain, t.constData(), I, L, F) : f(rich, t.constData(), I, L, F);
        };
        if (!audioMode) {
            if (!inOff)
                return readout("%s %s/%s %s", "<qt><font color=red>%s</font> <font color=white>%s/%s %s</font></qt>");
            return readout("%s %s %s %s", "<qt><font color=red>%s</font> <font color=white>%s %s %s</font></qt>");
        }
        QString text;
        // The audio formats use three of the four arguments; printf ignores the surplus one.
        if (!inOff)
            text = readout("%s %s/%s EMB", "<qt><font color=red>%s</font> <font color=white>%s/%s EMB</font></qt>");
        if (fmtOff)
            text = readout("%s %s %s EMB", "<qt><font color=red>%s</font> <font color=white>%s %s EMB</font></qt>");
        return text;
    }
    // In audio mode "EMB" takes the place of the reference.
    const char *tail = audioMode ? "EMB" : F;
    if (!fmtOff && !inOff) {
        // The link's name replaces input and link only here, with both readouts on and outside
        // audio mode.
        if (!audioMode && tUnitDisp.disp != 0)
            return f("%s/%s %s %5s %s", S, R, M, U.c_str(), F);
        return f("%s/%s %s %s/%s %s", S, R, M, I, L, tail);
    }
    if (fmtOff && !inOff)
        return f("%s %s %s %s/%s %s", S, R, M, I, L, tail);
    if (!fmtOff && inOff)
        return f("%s/%s %s %s %s %s", S, R, M, I, L, tail);
    return QString();
}

void MainWindow::BarMiniStatusSignal(short w)
{
    uint8_t (&sClearFlag)[4] = bars.signalClear, (&fanAlarmCount)[4] = bars.miniFanAlarmCount;
    if (w < 0 || w > 3)
        return;
    const short id = GetId(w);
    // An ID_AUDIO window without a status qualifies too, but GetBarSignal then returns blanks in
    // black.
    const bool qualifies = MiniBarActive() && (GetIdStatus(w) || (id == ID_AUDIO && GetDispMode(1, w) != MODE_WFM));
    QLabel *l = GetMiniLabels(w).signal;
    if (qualifies) {
        char s[32];
        QColor colour = GetBarSignal(s, w);
        QString text = s;
        // Every window has its own phase, so the capture text shows in four of seven refreshes and
        // the signal state in the other three. The fan alarm appears on the main bar only.
        if (comm->frmErrorCaptureForGui[w] == 1 && fanAlarmCount[w] > 2) {
            text = "ERR CAP";
            colour = ERR_CAP_GREEN;
        }
        SetLabelText(l, text, colour);
        sClearFlag[w] = 1;
    } else if (sClearFlag[w] == 1) {
        l->setText(QString());
        sClearFlag[w] = 0;
    }
    // The phase steps on even while the window does not qualify.
    if (++fanAlarmCount[w] > 6)
        fanAlarmCount[w] = 0;
}

void MainWindow::BarMiniStatusTimecode(short w)
{
    uint8_t (&sClearFlag)[4] = bars.timecodeClear;
    if (w < 0 || w > 3)
        return;
    const short id = GetId(w);
    const bool qualifies = MiniBarActive() && GetIdStatus(w) && id != ID_COMPOSITE;
    char tc[32] = "   ";
    if (qualifies) {
        // For MPEG this label carries the decoded PID in place of a time code. If fmtSignal is
        // nonzero on another kind, the three blanks set above are written.
        if (id == ID_MPEG)
            MpegGetDecodePidStr(w, tc);
        else if (window_data(w).pstSdiCommon.fmtSignal == 0)
            GetBarTimecode(tc, w);
    }
    mini_write(GetMiniLabels(w).timecode, sClearFlag[w], qualifies, tc);
}

void MainWindow::ShowStatusLabelMini(short w)
{
    const MiniLabels m = GetMiniLabels(w);
    for (QLabel *l : {m.format, m.timecode, m.signal}) {
        // Raising puts the label above its sibling widgets, which could otherwise cover it.
        l->raise();
        l->show();
    }
}

void MainWindow::EraseStatusLabelMini(short w)
{
    const MiniLabels m = GetMiniLabels(w);
    for (QLabel *l : {m.format, m.timecode, m.signal})
        l->hide();
}

// The method names count the windows from 1, the index from 0.
void MainWindow::ShowStatusLabelMini1() { ShowStatusLabelMini(0); }
void MainWindow::ShowStatusLabelMini2() { ShowStatusLabelMini(1); }
void MainWindow::ShowStatusLabelMini3() { ShowStatusLabelMini(2); }
void MainWindow::ShowStatusLabelMini4() { ShowStatusLabelMini(3); }
void MainWindow::EraseStatusLabelMini1() { EraseStatusLabelMini(0); }
void MainWindow::EraseStatusLabelMini2() { EraseStatusLabelMini(1); }
void MainWindow::EraseStatusLabelMini3() { EraseStatusLabelMini(2); }
void MainWindow::EraseStatusLabelMini4() { EraseStatusLabelMini(3); }

void MainWindow::ShowStatusLabelMiniAll()
{
    ShowStatusLabelMini1();
    ShowStatusLabelMini2();
    ShowStatusLabelMini3();
    ShowStatusLabelMini4();
}

void MainWindow::EraseStatusLabelMiniAll()
{
    EraseStatusLabelMini1();
    EraseStatusLabelMini2();
    EraseStatusLabelMini3();
    EraseStatusLabelMini4();
}

void MainWindow::SetMultiBarMini()
{
    // This is the negation of MiniBarActive(), so the labels are visible just when the mini bars
    // are written.
    if (last_mem->lstPanel.displayMultiSel != 0 || last_mem->lstSystem.sourceMode == 0)
        EraseStatusLabelMiniAll();
    else
        ShowStatusLabelMiniAll();
}

void MainWindow::SetDualBarMini()
{
    const short no = last_mem->lstPanel.displayNo;
    if (no < 0 || no > 3)
        return;
    // Display numbers 0 and 1 belong to the pair of windows 0 and 1, numbers 2 and 3 to windows 2
    // and 3. The labels of the other pair are not touched.
    const short first = no < 2 ? 0 : 2;
    const bool erase = last_mem->lstPanel.displayMultiSel != 0 || last_mem->lstSystem.sourceMode == 0;
    for (short w : {first, (short)(first + 1)}) {
        if (erase)
            EraseStatusLabelMini(w);
        else
            ShowStatusLabelMini(w);
    }
}
