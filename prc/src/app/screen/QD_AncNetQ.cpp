// The Net-Q page: the inter-stationary control data of the window's input
// (station code, date and time, video and audio modes with their
// countdowns, the Q trigger and S status signals, the Q counters), or the
// packet's word list. The title and labels are the ANC titles of the scale
// layer. The Broadcast* formatters serve the CM catch page too.

#include <cstdio>
#include <cstring>

#include "anc_register.h"
#include "anc_text.h"
#include "comm.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

const short REAL_SDI = 1;
const uint16_t NETQ_PACKET = 0x0040;  // in the first detection word

// User data word n (1..255) of the packet: its low 8 bits.
uint8_t user_word(int n) { return AncDumpWord(n + 6) & 0xFF; }

// Station-code characters: the full-width form of the ASCII graphics, the
// full-width katakana of the JIS X 0201 half-width ones, a few symbols.
struct CharMap {
    // One byte from the packet paired with the 16-bit character that replaces it.
    uint8_t code;
    uint16_t unicode;
};
const CharMap ASCII_EXCEPTIONS[] = {{0x22, 0x309B}, {0x27, 0x2019}, {0x2D, 0x2212}, {0x5C, 0xFFE5}, {0x7E, 0xFFE3}};
// Indexed by code - 0xA1, so the order of entries is the mapping itself; code 0xB1 takes entry 16.
const uint16_t KATAKANA[0xDF - 0xA1 + 1] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};
const uint16_t SYMBOLS[0xFE - 0xF7 + 1] = {0x30FD, 0x30FE, 0x30FC, 0x3002, 0x300C, 0x300D, 0x3001, 0x30FB};
const uint16_t IDEOGRAPHIC_SPACE = 0x3000;

// The labels of the word list: rows first..last from one label entry,
// either one entry per row or the entry with the row's word number (row
// - 3) in front and, where kAt is not 0, the digit row - kBase there.
struct LabelRange {
    short first, last, entry;
    bool perRow;
    short kAt, kBase;
};
// The ranges run from 0 to 259 with no gap or overlap, and their entries use labels 0 to 31 in
// order, so changing a range means moving its neighbours too. Row 40 takes label 24 and puts 40 -
// 37 = 3 in column 5.
const LabelRange LABEL_RANGES[] = {
    {0, 4, 0, true, 0, 0},        {5, 12, 5, false, 16, 4},    {13, 19, 6, true, 0, 0},
    {20, 21, 13, false, 0, 0},    {22, 25, 14, false, 0, 0},   {26, 29, 15, false, 0, 0},
    {30, 37, 16, true, 0, 0},     {38, 41, 24, false, 5, 37},  {42, 45, 25, false, 5, 41},
    {46, 47, 26, true, 0, 0},     {48, 111, 28, false, 0, 0},  {112, 252, 29, false, 0, 0},
    {253, 258, 30, false, 0, 0},  {259, 259, 31, true, 0, 0},
};
const int LAST_ROW = 259;

} // namespace

uint16_t NetQStationChar(uint8_t c)
{
    // These codes also lie inside the ASCII range below, so they must be looked up first or the
    // general offset would take them.
    for (const CharMap &m : ASCII_EXCEPTIONS)
        if (m.code == c)
            return m.unicode;
    // The full-width forms keep ASCII order at a fixed distance: 0x41 becomes 0xFF21.
    if (c >= 0x21 && c <= 0x7E)
        return c + 0xFEE0;
    if (c >= 0xA1 && c <= 0xDF)
        return KATAKANA[c - 0xA1];
    if (c >= 0xF7 && c <= 0xFE)
        return SYMBOLS[c - 0xF7];
    // A blank, a zero and any other code without a mapping become a full-width space, so each code
    // still fills one character cell.
    return IDEOGRAPHIC_SPACE;
}

bool MainWindow::EnableStatusQ_Log(short window)
{
    // comm is tested before it is read, so without it the answer is simply false.
    return GetId_Real(window) == REAL_SDI && comm && comm->soQvbStatusQlog != 0;
}

unsigned char MainWindow::BroadcastDetect(unsigned char valid, short window)
{
    const short w = GetWindow(window);
    // The range test stands before the table access, so a window outside 0 to 3 gives 0 without
    // reading a detection word.
    return valid == 1 && w >= 0 && w <= 3 && (*pAncPacket1[w] & NETQ_PACKET) ? 1 : 0;
}

const char *MainWindow::BroadcastStationCode(unsigned char detected, short)
{
    if (detected != 1)
        return ancStationCodeSpace;
    // User words 2 to 9 become eight characters of two bytes, high byte first. A full-width space
    // is stored as 0x30, 0x00, so the text can contain zero bytes and has to be drawn by its
    // length of 16, not as a C string.
    for (int i = 0; i < 8; i++) {
        const uint16_t u = NetQStationChar(user_word(2 + i));
        ancBuff[2 * i] = static_cast<char>(u >> 8);
        ancBuff[2 * i + 1] = static_cast<char>(u & 0xFF);
    }
    ancBuff[16] = 0;
    return ancBuff;
}

const char *MainWindow::BroadcastDateTime(unsigned char detected, short)
{
    if (detected != 1)
        return ancDateTime;
    // Year, month, day, hour, minute, second (the week, word 13, not shown).
    static const struct {
        uint8_t word;
        char after;
    } FIELDS[6] = {{10, '/'}, {11, '/'}, {12, ' '}, {14, ':'}, {15, ':'}, {16, 0}};
    char *p = ancBuff;
    *p++ = '2', *p++ = '0';
    // Each field is two decimal digits packed in one byte, so 0x24 prints as 24, behind a fixed 20
    // for the century. The last field has no separator, which makes nineteen characters before the
    // final zero.
    for (const auto &f : FIELDS) {
        const uint8_t b = user_word(f.word);
        *p++ = static_cast<char>('0' + (b >> 4));
        *p++ = static_cast<char>('0' + (b & 0xF));
        if (f.after)
            *p++ = f.after;
    }
    *p = 0;
    return ancBuff;
}

const char *MainWindow::BroadcastVideoCurrent_ipSelect(unsigned char progressive, short window)
{
    // Only the value 1 selects the 525-line texts; any other result selects 625.
    const bool ntsc = GetNtscPal_noAuto(window) == 1;
    if (progressive)
        return ntsc ? ancVideoCurrent_525p : ancVideoCurrent_625p;
    return ntsc ? ancVideoCurrent_525i : ancVideoCurrent_625i;
}

const char *MainWindow::BroadcastVideoCurrent_Freq(const char *text, unsigned short flags, short)
{
    // The rate code has sixteen values and some may have no text; a null entry blanks the whole
    // mode, not just the rate.
    const char *rate = ancVideoRate[flags & 0xF];
    if (!rate)
        return ancVideoCurrentSpace;
    // At most eight characters of the scan text are kept before the rate. The text must not itself
    // be ancBuff, because snprintf may not read from the buffer it writes.
    snprintf(ancBuff, sizeof(ancBuff), "%.8s%s", text, rate);
    return ancBuff;
}

// Builds a mode text from the format code and the flags, whose low four bits are the rate and
// whose bit 6 marks progressive scan. Formats 1 to 3 share the line-standard texts, 0 reads as not
// used, and codes above 5 come out blank.
const char *MainWindow::BroadcastVideoCurrentSub(unsigned short format, unsigned short flags, short window)
{
    const bool progressive = flags & 0x40;
    const char *text;
    switch (format) {
    case 0:
        return ancVideoCurrent_NOT_USE;
    case 1:
    case 2:
    case 3:
        text = BroadcastVideoCurrent_ipSelect(progressive, window);
        break;
    case 4:
        text = progressive ? ancVideoCurrent_720p : ancVideoCurrent_720i;
        break;
    case 5: {
        static const char *const SCANS[4] = {ancVideoCurrent_1080i, ancVideoCurrent_1080PsF, nullptr,
                                             ancVideoCurrent_1080p};
        // This format needs bits 6 and 7 together, as progressive alone cannot tell PsF from p.
        // Flags of 0xC3 give index 3, 1080p, with rate entry 3; index 2 has no text and ends
        // blank.
        text = SCANS[flags >> 6 & 3];
        if (!text)
            return ancVideoCurrentSpace;
        break;
    }
    default:
        return ancVideoCurrentSpace;
    }
    return BroadcastVideoCurrent_Freq(text, flags, window);
}

const char *MainWindow::BroadcastVideoCurrent(unsigned char detected, short window)
{
    // The format is the low seven bits of user word 19 and the flags are word 20; the next mode
    // uses words 23 and 24 in the same way.
    return detected != 1 ? ancVideoCurrentSpace : BroadcastVideoCurrentSub(user_word(19) & 0x7F, user_word(20), window);
}

const char *MainWindow::BroadcastVideoNext(unsigned char detected, short window)
{
    return detected != 1 ? ancVideoCurrentSpace : BroadcastVideoCurrentSub(user_word(23) & 0x7F, user_word(24), window);
}

const char *MainWindow::BroadcastCount(unsigned char detected, int word, const char *blank)
{
    if (detected != 1)
        return blank;
    // A user word is at most 255, so the number is exactly three characters wide. It goes into
    // ancBuff and must be drawn before another formatter runs.
    snprintf(ancBuff, sizeof(ancBuff), "%3d", user_word(word));
    return ancBuff;
}

const char *MainWindow::BroadcastVideoCountDown(unsigned char detected, short)
{
    return BroadcastCount(detected, 27, ancVideoCountDownSpace);
}

const char *MainWindow::BroadcastAudioCountDown(unsigned char detected, short)
{
    return BroadcastCount(detected, 30, ancVideoCountDownSpace);
}

const char *MainWindow::BroadcastAudioCurrentSub(unsigned short mode, short)
{
    // Codes from AUDIO_MODE_TEXTS - 1 upward share the last text, so a five-bit mode cannot index
    // past the table.
    return ancAudioCurrent[mode < AUDIO_MODE_TEXTS - 1 ? mode : AUDIO_MODE_TEXTS - 1];
}

const char *MainWindow::BroadcastAudioCurrentSub_NetQ(unsigned short mode, short)
{
    return ancAudioCurrent_NetQ[mode < AUDIO_MODE_TEXTS - 1 ? mode : AUDIO_MODE_TEXTS - 1];
}

const char *MainWindow::BroadcastAudioCurrent(unsigned char detected, short window)
{
    // User word 28 holds the audio mode in its low five bits and the down-mix coefficient in the
    // top three: 0x43 is mode 3 with coefficient 2. Word 29 is laid out alike for the next mode.
    return detected != 1 ? ancAudioCurrentSpace : BroadcastAudioCurrentSub(user_word(28) & 0x1F, window);
}

const char *MainWindow::BroadcastAudioNext(unsigned char detected, short window)
{
    return detected != 1 ? ancAudioCurrentSpace : BroadcastAudioCurrentSub(user_word(29) & 0x1F, window);
}

const char *MainWindow::BroadcastDownMixCurrentSub(unsigned short coefficient, short)
{
    return ancDownMixCurrent[coefficient & 7];
}

const char *MainWindow::BroadcastDownMixCurrentSub_NetQ(unsigned short coefficient, short window)
{
    return BroadcastDownMixCurrentSub(coefficient, window);
}

const char *MainWindow::BroadcastDownMixCurrent(unsigned char detected, short window)
{
    return detected != 1 ? ancDownMixCurrentSpace : BroadcastDownMixCurrentSub(user_word(28) >> 5, window);
}

const char *MainWindow::BroadcastDownMixNext(unsigned char detected, short window)
{
    return detected != 1 ? ancDownMixCurrentSpace : BroadcastDownMixCurrentSub(user_word(29) >> 5, window);
}

const char *MainWindow::BroadcastTriggerSignal(unsigned char detected, unsigned char index, short window)
{
    const short w = GetWindow(window);
    // A nonzero ancNetQ setting blanks that one signal even when the packet is present. The index
    // is checked before it is used on the settings array.
    if (detected != 1 || w < 0 || w > 3 || index > 31 || last_mem->lstPresetData[w].pstStatSdi.ancNetQ[index] != 0)
        return anc01Space;
    // The parentheses choose a pointer array, [w] takes the window's pointer and the star reads
    // it. Signals 0 to 15 are in the first word and 16 to 31 in the second, so index 20 is bit 4
    // of pQ_Status2.
    const uint16_t word = *(index < 16 ? pQ_Status1 : pQ_Status2)[w];
    return word >> (index % 16) & 1 ? anc01_1 : anc01_0;
}

const char *MainWindow::BroadcastStatusSignal(unsigned char detected, unsigned char index, short window)
{
    const short w = GetWindow(window);
    if (detected != 1 || w < 0 || w > 3 || index > 15 || last_mem->lstPresetData[w].pstStatSdi.ancNetS[index] != 0)
        return anc01Space;
    // Sixteen signals fit one word, so the index is the bit number directly.
    return *pS_Status[w] >> index & 1 ? anc01_1 : anc01_0;
}

const char *MainWindow::BroadcastCounterQ(unsigned char detected, unsigned char k, short)
{
    // Counters are user words 35 to 38 and their countdowns 39 to 42; a k above 3 is held at the
    // last one, so neither runs into other fields.
    return BroadcastCount(detected, 35 + (k < 4 ? k : 3), ancCounterQ_Space);
}

const char *MainWindow::BroadcastCountDownQ(unsigned char detected, unsigned char k, short)
{
    return BroadcastCount(detected, 39 + (k < 4 ? k : 3), ancCounterQ_Space);
}

void MainWindow::CharReturnBroadcast(unsigned short row, unsigned char *out, short window)
{
    for (const LabelRange &r : LABEL_RANGES) {
        if (row < r.first || row > r.last)
            continue;
        if (r.perRow) {
            // The offset inside the range is added to its first label: row 33 takes 16 + 33 - 30 =
            // 19.
            strcpy(reinterpret_cast<char *>(out), DataStationaryDisp[r.entry + row - r.first]);
            return;
        }
        // The label is copied first because the word number and the digit are then set in that
        // copy; the other order would lose them.
        strcpy(reinterpret_cast<char *>(out), DataStationaryDisp[r.entry]);
        MakeNoSet(row - 3, out, window);
        if (r.kAt)
            out[r.kAt] = static_cast<unsigned char>('0' + row - r.kBase);
        return;
    }
}

// Draws the view chosen by ancNetQDisp: decoded fields, word list, or one of three log and check
// views. Any other value draws nothing.
void MainWindow::MakeAnc3Disp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    AncInterrupt(w, -1);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    const unsigned char detected = BroadcastDetect(Module1_FormatCheck(w), w);
    unsigned char colour = CYAN;
    // Wraps charaParam for the fixed colour and window. Each call hands its text over before the
    // next formatter can reuse ancBuff.
    auto text = [&](short x, short y, const char *t) { charaParam(x, y, 1, CYAN, t, w, 1); };
    switch (st.ancNetQDisp) {
    case 0: {
        const char *line = AribLine(detected, &colour, w);
        charaParam(416, 38, 1, colour, line, w, 1);
        text(528, 66, AribErrorCorrection(detected, w));
        text(528, 94, AribContinuityIndex(detected, w));
        const char *station = BroadcastStationCode(detected, w);
        // This compares pointers, not contents: the formatter returns exactly ancStationCodeSpace
        // when there is no packet, and the two-byte drawing call is then skipped.
        if (station != ancStationCodeSpace)
            charaUnicodeParam(416, 122, 1, YELLOW, station, w, 1, 16);
        text(272, 150, BroadcastDateTime(detected, w));
        text(256, 178, BroadcastVideoCurrent(detected, w));
        text(560, 178, BroadcastVideoNext(detected, w));
        text(944, 178, BroadcastVideoCountDown(detected, w));
        text(256, 206, BroadcastAudioCurrent(detected, w));
        text(560, 206, BroadcastAudioNext(detected, w));
        text(944, 206, BroadcastAudioCountDown(detected, w));
        // The down-mix texts, the blank one included, are drawn as 16 bytes of two-byte
        // characters, so every entry must be that long.
        charaUnicodeParam(288, 234, 1, CYAN, BroadcastDownMixCurrent(detected, w), w, 1, 16);
        charaUnicodeParam(560, 234, 1, CYAN, BroadcastDownMixNext(detected, w), w, 1, 16);
        // Eight signals to a row, 96 apart across and 28 down: index 20 falls at column 4 of row
        // 2, x 496 and y 374.
        for (unsigned char i = 0; i < 32; i++)
            text(112 + 96 * (i % 8), 318 + 28 * (i / 8), BroadcastTriggerSignal(detected, i, w));
        for (unsigned char k = 0; k < 4; k++) {
            text(256 + 144 * k, 430, BroadcastCounterQ(detected, k, w));
            text(256 + 144 * k, 458, BroadcastCountDownQ(detected, k, w));
        }
        for (unsigned char i = 0; i < 16; i++)
            text(112 + 96 * (i % 8), 514 + 28 * (i / 8), BroadcastStatusSignal(detected, i, w));
        break;
    }
    case 1: {
        const char *line = AribLine(detected, &colour, w);
        charaParam(336, 38, 1, colour, line, w, 1);
        AncWordList(w, &MainWindow::CharReturnBroadcast, LAST_ROW, st.dumpNetQVar, detected == 1,
                    st.ancNetQDump != 0);
        break;
    }
    // The remaining views receive only the window index; the detection result worked out above is
    // not passed to them.
    case 2:
        NetQ_PrintLog(w);
        break;
    case 3:
        NetQ_TwoChannelCheck(w);
        break;
    case 4:
        StatusQ_PrintLog(w);
        break;
    }
}
