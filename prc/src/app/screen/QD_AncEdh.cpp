// The EDH page (received CRCs and the fifteen EDH flags, or the packet's
// word list) and the embedded-audio control packet page (one audio group
// decoded, or the packet's word list). Titles and row labels are the status
// titles of the scale layer.

#include <cstdio>
#include <cstring>
#include <iterator>

#include "anc_register.h"
#include "anc_text.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// All three texts are nine characters wide, so a state spans the one drawn earlier at the same
// place.
const char *const STATE_BLANK = "         ", *const STATE_ERROR = "ERROR    ", *const STATE_NORMAL = "NORMAL   ";
const uint16_t EDH_PACKET = 0x0100;  // in the second detection word

// The flag cells: columns UES, IDA, IDH, EDA, EDH; rows FF, AP and ANC by
// the lowest bit of their group in the EDH flag word.
const short FLAG_X[5] = {304, 384, 464, 544, 624};
// Each row owns five neighbouring bits of the flag word, with lowBit the EDH flag and lowBit + 4
// the UES flag.
struct FlagRow {
    short y, lowBit;
};
// The three groups fill bits 0 to 14 without a gap, which is why PrintEdh can test all fifteen
// flags with 0x7FFF.
const FlagRow FLAG_ROWS[3] = {{296, 5}, {324, 0}, {352, 10}};

// A label row of a table; null outside it.
template <int N> const char *label_of(const char *const (&table)[N], int row)
{
    // N is deduced from the table, so the bound follows the table's size. Callers rely on the null
    // to leave a row without a label.
    return row >= 0 && row < N ? table[row] : nullptr;
}

// The decoded cells of the control packet page.
enum CellKind { GROUP, FRAME, RATE, SYNC, ACTIVE, DELAY };
// For DELAY, word is the first of three consecutive dump words. GROUP uses neither word nor shift,
// since its number comes from the settings.
struct AudioCell {
    short y;
    CellKind kind;
    uint8_t word, shift;  // dump word; for RATE and SYNC the field's lowest bit
};
const AudioCell HD_CELLS[] = {
    {122, GROUP, 0, 0}, {150, FRAME, 7, 0},  {178, RATE, 8, 1},   {206, SYNC, 8, 0},
    {234, ACTIVE, 9, 0}, {262, DELAY, 10, 0}, {290, DELAY, 13, 0},
};
// Word 9 packs two rate and sync pairs: sync in bit 0 with rate in bits 1-3, and sync in bit 4
// with rate in bits 5-7. The delay rows take words 11, 17, 14 and 20 in that order, so sorting
// them by word would put values against other labels.
const AudioCell SD_CELLS[] = {
    {122, GROUP, 0, 0},  {150, FRAME, 7, 0},  {178, FRAME, 8, 0},  {206, RATE, 9, 1},
    {234, SYNC, 9, 0},   {262, RATE, 9, 5},   {290, SYNC, 9, 4},   {318, ACTIVE, 10, 0},
    {346, DELAY, 11, 0}, {374, DELAY, 17, 0}, {402, DELAY, 14, 0}, {430, DELAY, 20, 0},
};
const short CELL_X = 336;

} // namespace

void MainWindow::CharReturnEdh(unsigned short row, unsigned char *buffer, short)
{
    if (const char *l = label_of(DataEdhDisp, row))
        strcpy(reinterpret_cast<char *>(buffer), l);
}

void MainWindow::CharReturnAudio(unsigned short row, unsigned char *buffer, unsigned char sd, short)
{
    if (const char *l = sd ? label_of(DataControlSdDisp, row) : label_of(DataControlHdDisp, row))
        strcpy(reinterpret_cast<char *>(buffer), l);
}

// Shows either the word list or the decoded cells, as edhDisplay selects. In the decoded view an
// absent packet still draws every state and flag cell, as blanks, while the line from AribLine is
// drawn only for a received packet.
void MainWindow::PrintEdh(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    AncInterrupt(w, -1);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    const bool received = Module1_FormatCheck(w) == 1 && (*pAncPacket2[w] & EDH_PACKET);
    unsigned char colour = CYAN;
    if (st.edhDisplay == 1) {
        if (received) {
            const char *line = AribLine(1, &colour, w);
            charaParam(336, 38, 1, colour, line, w, 1);
        }
        AncWordList(w, [](int row) { return label_of(DataEdhDisp, row); }, st.EdhVar, 20, received,
                    st.edhDump == 1);
        return;
    }
    // The CRC results sit in the high byte of the error word, and only its two lowest bits are
    // used: 0x0200 gives crc 2, an error in the FF row alone.
    const uint16_t flags = *pEdhFlag[w], crc = *pErrStatus[w] >> 8;
    if (!received)
        charaParam(304, 212, 1, CYAN, STATE_BLANK, w, 1);
    else if ((crc & 3) || (flags & 0x7FFF))
        charaParam(304, 212, 1, RED, STATE_ERROR, w, 1);
    else
        charaParam(304, 212, 1, CYAN, STATE_NORMAL, w, 1);
    if (received) {
        const char *line = AribLine(1, &colour, w);
        charaParam(368, 156, 1, colour, line, w, 1);
    }
    for (const FlagRow &r : FLAG_ROWS)
        for (int c = 0; c < 5; c++) {
            // Columns run from the group's highest bit down to its lowest. Flags of 0x0020 put a 1
            // in the last column, EDH, of the FF row, since 5 + 4 - 4 is bit 5.
            const char *cell = !received ? " " : (flags >> (r.lowBit + 4 - c) & 1) ? "1" : "0";
            charaParam(FLAG_X[c], r.y, 1, CYAN, cell, w, 1);
        }
    // Received CRC: FF from bit 1, AP from bit 0.
    const short crcY[2] = {436, 408};
    // crcY is indexed by bit number, so bit 1 (FF) lands at 408, above bit 0 (AP) at 436.
    for (int bit = 0; bit < 2; bit++) {
        if (!received)
            charaParam(448, crcY[bit], 1, CYAN, STATE_BLANK, w, 1);
        else if (crc >> bit & 1)
            charaParam(448, crcY[bit], 1, RED, STATE_ERROR, w, 1);
        else
            charaParam(448, crcY[bit], 1, CYAN, STATE_NORMAL, w, 1);
    }
}

void MainWindow::DispPrintAudioGroup(short x, short y, unsigned char received, unsigned short group, short window)
{
    if (received != 1)
        return;
    char text[16];
    snprintf(text, sizeof(text), "      %d,", group + 1);
    charaParam(x, y, 1, CYAN, text, window, 1);
}

void MainWindow::DispPrintAudioFrame(short x, short y, unsigned char received, unsigned short word, short window)
{
    if (received != 1)
        return;
    char text[16];
    snprintf(text, sizeof(text), "      %d,", word & 0xFF);
    charaParam(x, y, 1, CYAN, text, window, 1);
}

void MainWindow::DispPrintAudioSample(short x, short y, unsigned char received, unsigned short rate, short window)
{
    // The field has three bits, and the mask below keeps the index inside these eight texts
    // whatever the caller passes.
    static const char *const RATES[8] = {"   48kHz,", " 44.1kHz,", " 32.0kHz,", "RESERVED,",
                                         "RESERVED,", "RESERVED,", "RESERVED,", "FREE RUN,"};
    if (received == 1)
        charaParam(x, y, 1, CYAN, RATES[rate & 7], window, 1);
}

void MainWindow::DispPrintAudioSync(short x, short y, unsigned char received, unsigned short async, short window)
{
    if (received == 1)
        charaParam(x, y, 1, CYAN, async & 1 ? " ASYNCHRONUS" : " SYNCHRONOUS", window, 1);
}

void MainWindow::DispPrintAudioActive(short x, short y, unsigned char received, unsigned short mask, short window)
{
    if (received != 1)
        return;
    char text[20];
    // Bit i becomes the digit i + 1, and a clear bit becomes a blank that keeps the other channels
    // in their columns: a mask of 5 prints 1 and 3 in the first and third places.
    auto ch = [mask](int i) { return mask >> i & 1 ? (char)('1' + i) : ' '; };
    snprintf(text, sizeof(text), " %c , %c , %c , %c", ch(0), ch(1), ch(2), ch(3));
    charaParam(x, y, 1, CYAN, text, window, 1);
}

void MainWindow::DispPrintAudioDelay(short x, short y, unsigned char received, unsigned short firstWord,
                                     short window)
{
    if (received != 1)
        return;
    const uint16_t w1 = AncDumpWord(firstWord), w2 = AncDumpWord(firstWord + 1), w3 = AncDumpWord(firstWord + 2);
    // Joins a 25-bit value from three words: bits 1-8 of the first, nine bits of the second, then
    // eight of the third. Words 0x003, 0x001 and 0x000 give 1 | 0x100, printed as VALID +0000101.
    const unsigned delay = ((w1 & 0x1FE) >> 1) | ((w2 & 0x1FF) << 8) | ((w3 & 0xFF) << 17);
    char text[24];
    // Bit 8 of the third word only picks the sign character; the 25 bits are printed unchanged and
    // need at most seven hex digits.
    snprintf(text, sizeof(text), "%s  %c%07X", w1 & 1 ? "  VALID" : "INVALID", w3 & 0x100 ? '-' : '+', delay);
    charaParam(x, y, 1, CYAN, text, window, 1);
}

void MainWindow::DispPrintAudioStatus(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    AncInterrupt(w, -1);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    unsigned char received = Module1_FormatCheck(w) == 1;
    // Bits 0 to 3 of the detection word stand for the four groups, so another group's packet does
    // not count as received. The range test comes first to keep the shift count valid.
    if (st.audioGroup >= 0 && st.audioGroup <= 3 && !(*pAncPacket2[w] >> st.audioGroup & 1))
        received = 0;
    unsigned char colour = CYAN;
    const char *line = AribLine(received, &colour, w);
    charaParam(336, 38, 1, colour, line, w, 1);
    const bool sd = GetHdSd(w) == 1;
    if (st.audioDisplay != 0) {
        AncWordList(
            w, [sd](int row) { return sd ? label_of(DataControlSdDisp, row) : label_of(DataControlHdDisp, row); },
            st.AudioVar, 15, received, st.audioDump == 1);
        return;
    }
    const AudioCell *cells = sd ? SD_CELLS : HD_CELLS;
    // The tables have 7 and 12 rows, so the count must be chosen by the same sd value as the
    // pointer.
    const size_t count = sd ? std::size(SD_CELLS) : std::size(HD_CELLS);
    for (size_t i = 0; i < count; i++) {
        const AudioCell &c = cells[i];
        const uint16_t word = AncDumpWord(c.word);
        switch (c.kind) {
        case GROUP: DispPrintAudioGroup(CELL_X, c.y, received, st.audioGroup, w); break;
        case FRAME: DispPrintAudioFrame(CELL_X, c.y, received, word, w); break;
        // The table's shift brings the field down to bit 0 before masking: a word of 0x0E with
        // shift 1 gives 7, FREE RUN.
        case RATE: DispPrintAudioSample(CELL_X, c.y, received, word >> c.shift & 7, w); break;
        case SYNC: DispPrintAudioSync(CELL_X, c.y, received, word >> c.shift & 1, w); break;
        case ACTIVE: DispPrintAudioActive(CELL_X, c.y, received, word & 0xF, w); break;
        // A delay gets the word's index, not its value, because the method reads that word and the
        // two after it itself.
        case DELAY: DispPrintAudioDelay(CELL_X, c.y, received, c.word, w); break;
        }
    }
}
