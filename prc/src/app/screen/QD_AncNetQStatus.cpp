// The two-channel Net-Q check view of the Net-Q page: the board's check of
// the Net-Q data on links A and B and of their agreement, as 26 item rows
// with an A, a B and a comparison cell. In hold mode an error seen once
// keeps its cell (and the item name) yellow until hold clear.

#include <cstdio>
#include <cstring>

#include "anc_register.h"
#include "anc_text.h"
#include "error_table.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

// Draws the two-channel check as a table walk: NetQ_TwoChannelCheck builds a TwoChannelCheck for
// the slot, run works out which columns are blanked, and print turns each entry of ROWS into
// values and error bits that draw puts on the screen. The words come through the pQvb pointers,
// which are shared by all windows, so RegPoint must have pointed them at this window's slot before
// the drawing. The hold flags, indexed by slot, item and cell, outlive a refresh and are shared by
// windows showing the same slot; NetQ_HoldClear resets them.
int16_t tNetQ_Hold_Flag[4][NETQ_ITEMS][3];

namespace {

const short SIZE = 20, NAME_X = 80, CELL_X[3] = {432, 592, 768}, ROW_Y = 58, ROW_STEP = 20;
// These indices serve CELL_X, the check switches, netQ_ChkChannel and the last dimension of the
// hold flags alike, so they must follow the order of those arrays.
const int A = 0, B = 1, C = 2;

// What one refresh knows of the channels while it walks the rows.
struct T_NETQ_STATUS {
    int16_t lostA, lostB;
    int16_t offA, offB, offC;
    // A row without a word leaves the previous values standing; run relies on this to hand the
    // packet bit to the PACKET row.
    uint16_t valueA, valueB;
    int16_t errorC;
    uint8_t subA, subB;
    // A skip, once set, lasts for the rest of the refresh, whereas the off fields are worked out
    // anew for each row.
    int16_t skipA, skipB, skipC;
    int16_t errorA, errorB;
    uint8_t stationA[6], stationB[6];
    int16_t dispWindow;
};

enum Kind { SIGNAL, PACKET, ERROR_BIT, VIDEO, ASPECT, AUDIO, DOWN_MIX, COUNTER, STATION, NO_VALUE, STATUS, ECC };
// The register word of a channel that holds an item's value.
enum Word { NO_WORD, ERROR1, ERROR2, VIDEO_WORD, AUDIO_WORD, Q_COUNT, STATUS_CODE };
typedef int16_t (T_SDI_CONFIG::*CheckSwitch)[3];

// One row: the item (name and hold flags), its cell kind, its check switch
// and whether its A/B and comparison entries count, the value's word and
// field, the channel error bit of the second error word and the comparison
// error bit.
struct Row {
    // The item number, not the row position, indexes the hold flags and the name table; the third
    // and fourth rows are items 3 and 2.
    short item;
    Kind kind;
    CheckSwitch check;
    bool checkAB, checkC;
    Word word;
    uint16_t mask;
    short shift;
    uint16_t errorBit, compareBit;
};

// In screen order.
const Row ROWS[NETQ_ITEMS] = {
    {0, SIGNAL, nullptr, false, false, NO_WORD, 0, 0, 0, 0},
    {1, PACKET, nullptr, false, false, NO_WORD, 0, 0, 0, 0},
    {3, ERROR_BIT, &T_SDI_CONFIG::netQ_ErrorChkLine, true, false, ERROR1, 0x0001, 0, 0, 0},
    {2, ERROR_BIT, &T_SDI_CONFIG::netQ_ErrorChkDc, true, false, ERROR1, 0x0002, 1, 0, 0},
    {4, ERROR_BIT, &T_SDI_CONFIG::netQ_ErrorChkError, true, false, ERROR2, 0x8000, 15, 0, 0},
    {5, ERROR_BIT, &T_SDI_CONFIG::netQ_ErrorChkContinuity, true, false, ERROR2, 0x4000, 14, 0, 0},
    {6, STATION, &T_SDI_CONFIG::netQ_ErrorChkStation, false, true, NO_WORD, 0, 0, 0, 0x0400},
    {7, NO_VALUE, &T_SDI_CONFIG::netQ_ErrorChkDateTime, false, true, NO_WORD, 0, 0, 0, 0x0200},
    {8, VIDEO, &T_SDI_CONFIG::netQ_ErrorChkVideo, true, false, VIDEO_WORD, 0x003F, 0, 0x2000, 0},
    {9, ASPECT, &T_SDI_CONFIG::netQ_ErrorChkVideo, true, false, VIDEO_WORD, 0x0080, 7, 0x1000, 0},
    {10, VIDEO, &T_SDI_CONFIG::netQ_ErrorChkVideo, true, false, VIDEO_WORD, 0x3F00, 8, 0x0800, 0},
    {11, ASPECT, &T_SDI_CONFIG::netQ_ErrorChkVideo, true, false, VIDEO_WORD, 0x8000, 15, 0x0400, 0},
    {12, ERROR_BIT, &T_SDI_CONFIG::netQ_ErrorChkVideo, true, false, ERROR2, 0x0200, 9, 0, 0},
    {13, AUDIO, &T_SDI_CONFIG::netQ_ErrorChkAudio, true, true, AUDIO_WORD, 0x001F, 0, 0x0100, 0x0100},
    {14, AUDIO, &T_SDI_CONFIG::netQ_ErrorChkAudio, true, true, AUDIO_WORD, 0x1F00, 8, 0x0080, 0x0080},
    {15, DOWN_MIX, &T_SDI_CONFIG::netQ_ErrorChkAudio, true, true, AUDIO_WORD, 0x00E0, 5, 0x0040, 0x0040},
    {16, DOWN_MIX, &T_SDI_CONFIG::netQ_ErrorChkAudio, true, true, AUDIO_WORD, 0xE000, 13, 0x0020, 0x0020},
    {17, ERROR_BIT, &T_SDI_CONFIG::netQ_ErrorChkAudio, true, false, ERROR2, 0x0010, 4, 0, 0},
    {18, NO_VALUE, &T_SDI_CONFIG::netQ_ErrorChkQ, false, true, NO_WORD, 0, 0, 0, 0x0010},
    {19, COUNTER, &T_SDI_CONFIG::netQ_ErrorChkQ, true, true, Q_COUNT, 0xFF00, 8, 0x0008, 0x0008},
    {20, ERROR_BIT, &T_SDI_CONFIG::netQ_ErrorChkQ, true, false, ERROR2, 0x0004, 2, 0, 0},
    {21, STATUS, &T_SDI_CONFIG::netQ_ErrorChkStatus, false, true, STATUS_CODE, 0, 0, 0, 0x0004},
    {22, STATUS, &T_SDI_CONFIG::netQ_ErrorChkStatus, false, true, STATUS_CODE, 0, 0, 0, 0x0002},
    {23, STATUS, &T_SDI_CONFIG::netQ_ErrorChkStatus, false, true, STATUS_CODE, 0, 0, 0, 0x0001},
    {24, ECC, &T_SDI_CONFIG::netQ_ErrorChkEcc, true, false, NO_WORD, 0, 0, 0, 0},
    {25, ERROR_BIT, &T_SDI_CONFIG::netQ_ErrorChkCs, true, false, ERROR2, 0x0001, 0, 0, 0},
};

// A null pointer reads as 0, which counts as no error bit and, for the packet words, as a missing
// packet.
uint16_t read(const uint16_t *p) { return p ? *p : 0; }

uint16_t channel_word(Word word, int ch)
{
    switch (word) {
    case ERROR1: return read(ch == A ? pQvbA_Error1 : pQvbB_Error1);
    case ERROR2: return read(ch == A ? pQvbA_Error2 : pQvbB_Error2);
    case VIDEO_WORD: return read(ch == A ? pQvbA_Video : pQvbB_Video);
    case AUDIO_WORD: return read(ch == A ? pQvbA_Audio : pQvbB_Audio);
    case Q_COUNT: return read(ch == A ? pQvbA_Q_Count : pQvbB_Q_Count);
    case STATUS_CODE: return read(ch == A ? pQvbA_StatusCode : pQvbB_StatusCode);
    case NO_WORD: break;
    }
    return 0;
}

// The three station words of a channel, low byte first.
void station_words(uint8_t *out, int ch)
{
    const uint16_t *words[3] = {ch == A ? pQvbA_StationMoji1 : pQvbB_StationMoji1,
                                ch == A ? pQvbA_StationMoji2 : pQvbB_StationMoji2,
                                ch == A ? pQvbA_StationMoji3 : pQvbB_StationMoji3};
    for (int i = 0; i < 3; i++) {
        // A first word of 0x4142 is stored as 0x42, 0x41; channel_cell swaps the pair back, so the
        // characters come out as 0x41, 0x42.
        out[2 * i] = read(words[i]) & 0xFF;
        out[2 * i + 1] = read(words[i]) >> 8;
    }
}

// Draws the rows of one refresh for the window's slot.
class TwoChannelCheck {
public:
    TwoChannelCheck(MainWindow &m, short w, short slot)
        : m(m), w(w), hold(tNetQ_Hold_Flag[slot]), config(last_mem->lstConfigInput[slot].pstSdiConfig),
          holdMode(config.netQ_ErrorDispMode == 0)
    {
        memset(&st, 0, sizeof(st));
        st.dispWindow = w;
    }

    void run(short slot)
    {
        for (int ch = A; ch <= B; ch++) {
            const T_ERROR_DETECT &r = pErrorDetect1s[slot][ch];
            int16_t &lost = ch == A ? st.lostA : st.lostB, &skip = ch == A ? st.skipA : st.skipB;
            lost = r.error.bit.sdiSignal;
            skip = lost;
            char format[16];
            m.SaveFormatCharGet(format, r.videoFormat, w);
            // A format text starting with U blanks the channel's later rows like a lost signal,
            // but lost is left alone, so the SIGNAL cell can still report a detected signal.
            if (format[0] == 'U')
                skip = 1;
        }
        // The channel switches before SIGNAL, so that an unchecked
        // comparison leaves SIGNAL's comparison cell empty too; SIGNAL's A
        // and B cells are drawn whatever the skips.
        for (int ch = A; ch <= C; ch++)
            if (config.netQ_ChkChannel[ch] == 1)
                (ch == A ? st.skipA : ch == B ? st.skipB : st.skipC) = 1;
        print(0);
        // Bit 6 of the packet word tells whether the packet was found: 0x0040 gives 1. The skip
        // for a missing packet is set only after the PACKET row is drawn, because setting it
        // earlier would hide the cell that reports the packet as missing.
        st.valueA = read(pAncPacketA1) >> 6 & 1;
        st.valueB = read(pAncPacketB1) >> 6 & 1;
        print(1);
        if (!st.valueA)
            st.skipA = 1;
        if (!st.valueB)
            st.skipB = 1;
        // The remaining rows are walked even when both channels are skipped, because draw still
        // writes the item names.
        for (int k = 2; k < NETQ_ITEMS; k++)
            print(k);
    }

private:
    // Fills the record's fields for row k, then draws the row.
    void print(int k)
    {
        const Row &row = ROWS[k];
        st.offA = st.offB = st.offC = 0;
        if (row.check) {
            // A nonzero switch entry turns a check off. Rows with checkAB false ignore the A and B
            // entries, so the station cells stay visible while their comparison follows the
            // switch.
            const int16_t *sw = config.*row.check;
            if (row.checkAB)
                st.offA = sw[A], st.offB = sw[B];
            if (row.checkC)
                st.offC = sw[C];
        }
        // A video word of 0x0201, for example, gives 1 for item 8 (mask 0x003F, shift 0) and 2 for
        // item 10 (mask 0x3F00, shift 8).
        if (row.word != NO_WORD && row.kind != STATUS) {
            st.valueA = (channel_word(row.word, A) & row.mask) >> row.shift;
            st.valueB = (channel_word(row.word, B) & row.mask) >> row.shift;
        }
        if (row.kind == STATUS) {
            // The STATUS rows sit at positions 21 to 23 of ROWS, so k - 21 gives 0 to 2; moving
            // them breaks this index. Signal numbers count from 1, so 3 selects bit 2, and a
            // number outside 1 to 16 shows 0 instead of shifting by an invalid count.
            const int16_t sig = config.netQ_StatusSig[k - 21];
            const int bit = sig >= 1 && sig <= 16 ? sig - 1 : -1;
            st.valueA = bit < 0 ? 0 : channel_word(STATUS_CODE, A) >> bit & 1;
            st.valueB = bit < 0 ? 0 : channel_word(STATUS_CODE, B) >> bit & 1;
        }
        if (row.kind == ECC) {
            const uint16_t a = read(pQvbA_Error2), b = read(pQvbB_Error2);
            // Bit 15 takes priority over bit 1: 0x8002 gives 2 (no verdict), 0x0002 gives 1
            // (error) and 0 gives 0 (normal).
            st.valueA = a & 0x8000 ? 2 : a >> 1 & 1;
            st.valueB = b & 0x8000 ? 2 : b >> 1 & 1;
        }
        if (row.kind == COUNTER) {
            st.subA = channel_word(Q_COUNT, A) & 0xFF;
            st.subB = channel_word(Q_COUNT, B) & 0xFF;
        }
        if (row.kind == STATION) {
            station_words(st.stationA, A);
            station_words(st.stationB, B);
        }
        // A row whose errorBit or compareBit is 0 comes out without that error, since the mask
        // removes every bit.
        st.errorA = (read(pQvbA_Error2) & row.errorBit) != 0;
        st.errorB = (read(pQvbB_Error2) & row.errorBit) != 0;
        st.errorC = (read(pQvbC_Error) & row.compareBit) != 0;
        draw(k, row);
    }

    // The colour of a judged cell; an error sets the cell's hold flag in
    // hold mode.
    unsigned short judge(bool error, int16_t &flag)
    {
        if (error) {
            rowError = true;
            if (holdMode)
                flag = 1;
            return RED;
        }
        // Reached only without a current error, so red wins over yellow, and yellow marks an error
        // that has since gone.
        return holdMode && flag ? YELLOW : CYAN;
    }

    void text(int cell, short y, unsigned short code, const char *t)
    {
        m.charaParam(CELL_X[cell], y, SIZE, code, t, w, 1);
    }

    void channel_cell(const Row &row, int ch, short y)
    {
        const bool isA = ch == A;
        const uint16_t value = isA ? st.valueA : st.valueB;
        const bool error = isA ? st.errorA : st.errorB;
        int16_t &flag = hold[row.item][ch];
        char buffer[24];
        switch (row.kind) {
        case SIGNAL: {
            const bool lost = isA ? st.lostA : st.lostB;
            text(ch, y, judge(lost, flag), lost ? ancMissing : ancDetect);
            return;
        }
        // Here 0 is the error, the reverse of ERROR_BIT below.
        case PACKET: text(ch, y, judge(value == 0, flag), value == 0 ? ancMissing : ancDetect); return;
        case ERROR_BIT: text(ch, y, judge(value != 0, flag), value ? ancError : ancNormal); return;
        case VIDEO: {
            // The text follows the value but the colour follows the channel's error bit, so an
            // unknown value alone does not turn the cell red.
            const char *t = value == 1 ? anc1080 : value == 2 ? anc525 : value == 62 ? ancUnused : ancUnknown;
            text(ch, y, judge(error, flag), t);
            return;
        }
        case ASPECT: text(ch, y, judge(error, flag), value == 1 ? anc16_9 : anc4_3); return;
        case AUDIO:
            // The five-bit field reaches 31; values past the end of the table take its last text.
            text(ch, y, judge(error, flag), ancAudioCurrent_NetQ[value < AUDIO_MODE_TEXTS ? value : AUDIO_MODE_TEXTS - 1]);
            return;
        case DOWN_MIX:
            m.charaUnicodeParam(CELL_X[ch], y, SIZE, judge(error, flag), ancDownMixCurrent[value & 7], w, 1, 16);
            return;
        case COUNTER:
            // A count word of 0x0C05 gives 12 from the high byte and 5 from the low byte, shown in
            // brackets.
            snprintf(buffer, sizeof(buffer), "%3d(%3d)", value, isA ? st.subA : st.subB);
            text(ch, y, judge(error, flag), buffer);
            return;
        case STATION: {
            // Characters 1-5: high and low byte of the first and second
            // words, the high byte of the third.
            const uint8_t *s = isA ? st.stationA : st.stationB;
            const uint8_t characters[5] = {s[1], s[0], s[3], s[2], s[5]};
            char out[11];
            MainWindow::NetQ_Station_Sub(characters, reinterpret_cast<uint8_t *>(out));
            m.charaUnicodeParam(CELL_X[ch], y, SIZE, WHITE, out, w, 1, 10);
            return;
        }
        case NO_VALUE: text(ch, y, WHITE, ptSpace); return;
        case STATUS:
            snprintf(buffer, sizeof(buffer), "%3d", value);
            text(ch, y, WHITE, buffer);
            return;
        case ECC:
            // Value 2 leaves the cell blank and rowError clear, but in hold mode it still sets the
            // flag, so draw shows the item name in yellow.
            if (value == 2) {
                if (holdMode)
                    flag = 1;
                text(ch, y, CYAN, ptSpace);
            } else {
                text(ch, y, judge(value == 1, flag), value == 1 ? ancError : ancNormal);
            }
            return;
        }
    }

    void draw(int k, const Row &row)
    {
        const short y = (short)(ROW_Y + ROW_STEP * k);
        rowError = false;
        if (row.kind == SIGNAL || (!st.skipA && !st.offA))
            channel_cell(row, A, y);
        if (row.kind == SIGNAL || (!st.skipB && !st.offB))
            channel_cell(row, B, y);
        // A comparison needs both channels unskipped. On rows where both checkAB and checkC are
        // set, such as audio, switching off A or B removes the comparison as well.
        const bool compared = !st.offC && !st.skipC && !st.skipA && !st.skipB &&
                              !(row.checkAB && row.checkC && (st.offA || st.offB));
        if (compared) {
            if (row.compareBit) {
                const bool error = st.errorC != 0;
                text(C, y, judge(error, hold[row.item][C]), error ? ancError : ancNormal);
            } else {
                text(C, y, WHITE, ptSpace);
            }
        }
        // The name is drawn last because the cells decide rowError. All three flags count, even
        // for a cell left out this time, so a held error stays visible in the name after its
        // channel is skipped.
        const int16_t *flags = hold[row.item];
        const bool held = holdMode && (flags[A] || flags[B] || flags[C]);
        m.charaParam(NAME_X, y, SIZE, rowError ? RED : held ? YELLOW : WHITE, DataNetQ_Status[row.item], w, 1);
    }

    MainWindow &m;
    short w;
    int16_t (*hold)[3];
    // Must stay declared before holdMode, which is initialised from it, as members are initialised
    // in declaration order.
    const T_SDI_CONFIG &config;
    bool holdMode;
    bool rowError = false;
    T_NETQ_STATUS st;
};

} // namespace

void MainWindow::NetQ_Station_Sub(const uint8_t *characters, uint8_t *out)
{
    for (int i = 0; i < 5; i++) {
        const uint16_t u = NetQStationChar(characters[i]);
        // High byte first; five characters and the final zero need 11 bytes in out.
        out[2 * i] = u >> 8;
        out[2 * i + 1] = u & 0xFF;
    }
    out[10] = 0;
}

void MainWindow::NetQ_TwoChannelCheck(short window)
{
    const short w = GetWindow(window), slot = GetSlot(w);
    // RegPoint sets the check-block pointers together, so testing pQvbA_Error2 stands for the
    // whole block.
    if (w < 0 || w > 3 || slot < 0 || slot > 3 || !pErrorDetect1s || !pQvbA_Error2)
        return;
    TwoChannelCheck(*this, w, slot).run(slot);
}

void MainWindow::NetQ_HoldClear(short slot)
{
    // A slot outside 0 to 3 is ignored; otherwise the flags of all items and cells of the slot go
    // at once.
    if (slot >= 0 && slot < 4)
        memset(tNetQ_Hold_Flag[slot], 0, sizeof(tNetQ_Hold_Flag[slot]));
}

void MainWindow::NetQ_HoldClear_All()
{
    for (short s = 0; s < 4; s++)
        NetQ_HoldClear(s);
}
