// The status-Q log (each change of the board's two-channel Net-Q check of
// an input: the A channel, the B channel or their comparison) as a view of
// the Net-Q page, nine lines newest first with a panel naming the items of
// the top record, and as a text file that names the failing items.

#include <cstdio>
#include <cstring>
#include <string>

#include "anc_text.h"
#include "error_table.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// Colour number handed to lineParam for the bar behind the first log line.
const unsigned short BAR = 22;
// STATE_X is the screen column of the state word: the line start plus 672, used with the same
// LOG_LINE_X that StatusQ_PrintLog passes as x.
const int STATUS_LOG_LINES = 9, STATE_X = LOG_LINE_X + 672;
// The nine panel rows run from y 368 to 368 + 20 * 8 = 528, under the separator at 345 to 347.
const short PANEL_X[3] = {80, 432, 784}, PANEL_Y = 368, PANEL_STEP = 20, SIZE = 20;

// The members of a record's own channel.
struct Channel {
    int16_t signal, packet;
    uint16_t word1, word2;
};
// A ch other than 0 and 1 counts as a comparison record, so an unexpected value lands there and
// not in a channel.
bool compare_record(const T_QVB_ERROR_DETECT &r) { return r.ch != 0 && r.ch != 1; }
// Callers test compare_record first; a comparison record passed here would come back with the B
// members.
Channel channel(const T_QVB_ERROR_DETECT &r)
{
    if (r.ch == 0)
        return {r.logSignalA, r.logPacketA, r.qvbErrorA_1, r.qvbErrorA_2};
    return {r.logSignalB, r.logPacketB, r.qvbErrorB_1, r.qvbErrorB_2};
}

// A cell of the item panel: an item of DataNetQ_Status (DASHES "-------",
// NONE nothing) and what makes it fail.
const short DASHES = -1, NONE = -2;
// SIGNAL and PACKET look at a whole member and ignore the cell's bit; WORD1, WORD2, ECC and
// COMPARE use it as a bit number.
enum Source { NO_SOURCE, SIGNAL, PACKET, WORD1, WORD2, ECC, COMPARE };
struct PanelCell {
    short item;
    Source source;
    short bit;
};
const PanelCell D = {DASHES, NO_SOURCE, 0}, N = {NONE, NO_SOURCE, 0};
// Nine rows of three columns.
const PanelCell CHANNEL_PANEL[9][3] = {
    {{0, SIGNAL, 0}, {8, WORD2, 13}, {17, WORD2, 4}},
    {{1, PACKET, 0}, {9, WORD2, 12}, D},
    {{3, WORD1, 0}, {10, WORD2, 11}, {19, WORD2, 3}},
    {{2, WORD1, 1}, {11, WORD2, 10}, {20, WORD2, 2}},
    {{4, WORD2, 15}, {12, WORD2, 9}, D},
    {{5, WORD2, 14}, {13, WORD2, 8}, D},
    {D, {14, WORD2, 7}, D},
    {D, {15, WORD2, 6}, {24, ECC, 1}},
    {N, {16, WORD2, 5}, {25, WORD2, 0}},
};
// The bits agree with COMPARE_ITEMS, so page and file name the same item for a bit. A change to
// one table must be made in the other.
const PanelCell COMPARE_PANEL[9][3] = {
    {D, D, D},
    {D, D, {18, COMPARE, 4}},
    {D, D, {19, COMPARE, 3}},
    {D, D, D},
    {D, D, {21, COMPARE, 2}},
    {D, {13, COMPARE, 8}, {22, COMPARE, 1}},
    {{6, COMPARE, 10}, {14, COMPARE, 7}, {23, COMPARE, 0}},
    {{7, COMPARE, 9}, {15, COMPARE, 6}, D},
    {N, {16, COMPARE, 5}, D},
};

// The items the file names for the failing bits (DataNetQ_Status, or the
// file's own aspect names), indexed by bit: the second word of a channel,
// the comparison word.
const short ASPECT_CURRENT = -1, ASPECT_NEXT = -2;
// Two entries are negative because the file uses its own names for bits 12 and 10, where the panel
// shows items 9 and 11.
const short WORD2_ITEMS[16] = {25, 24, 20, 19, 17, 16, 15, 14, 13, 12, ASPECT_NEXT, 10, ASPECT_CURRENT, 8, 5, 4};
const short COMPARE_ITEMS[11] = {23, 22, 21, 19, 18, 16, 15, 14, 13, 7, 6};
// Zero and above indexes the page's names; ASPECT_CURRENT gives entry 0 and another negative value
// entry 1 of the file's names.
const char *item_name(short item)
{
    return item >= 0 ? DataNetQ_Status[item] : DataNetQ_Status_log[item == ASPECT_CURRENT ? 0 : 1];
}
// Bits 0 to 10, the ones COMPARE_ITEMS has an entry for. A higher bit therefore neither makes a
// record an ERROR nor indexes past that table.
const uint16_t COMPARE_BITS = 0x07FF;

} // namespace

// The tests go from coarse to fine: a missing signal hides a missing packet, and a missing packet
// makes the record an ERROR whatever its words hold. The callers compare the returned text with
// "NORMAL", so its spelling matters.
const char *MainWindow::StatusQ_LogFlagChar(const T_QVB_ERROR_DETECT &r)
{
    if (compare_record(r))
        return r.logSignalC ? "NO SIGNAL" : r.qvbErrorC & COMPARE_BITS ? "ERROR" : "NORMAL";
    const Channel c = channel(r);
    if (c.signal)
        return "NO SIGNAL";
    // Of the first word just bits 0 and 1 count, the two that SaveQ_StatusMake1Line can name; that
    // way an ERROR record has at least one item to list.
    return c.packet == 0 || (c.word1 & 3) || c.word2 ? "ERROR" : "NORMAL";
}

uint8_t MainWindow::StatusQ_LogTimeChar(char *buffer, const T_QVB_ERROR_DETECT &r)
{
    return LogCopyTime(buffer, r.time, sizeof(r.time));
}

// Returns the number of characters written so that the caller can append after them: slot 2 with
// ch 1 gives "3,BCH" and 5. The longest text, "1,COMPARE", needs ten bytes with its terminator.
uint8_t MainWindow::StatusQ_LogInputInfoChar(char *buffer, const T_QVB_ERROR_DETECT &r)
{
    const char *ch = r.ch == 0 ? "ACH" : r.ch == 1 ? "BCH" : "COMPARE";
    return (uint8_t)sprintf(buffer, "%d,%s", (r.slot & 3) + 1, ch);
}

void MainWindow::StatusQ_LogDispTitle(short window)
{
    // A qlogLog of 0 means logging is running. The mask keeps the index within 0 to 3 whatever
    // GetWindow returns.
    const bool logging = last_mem->lstPresetData[GetWindow(-1) & 3].pstStatSdi.qlogLog == 0;
    char title[80];
    snprintf(title, sizeof(title),
             logging ? "STATUS LOG LIST  SAMPLE No.= %4d  << NOW LOGGING >>"
                     : "STATUS LOG LIST  SAMPLE No.= %4d  << LOGGING STOPPED >>",
             pErrorCount->netStatusQ_Pt);
    charaParam(32, 36, 1, CYAN, title, window, 1);
}

void MainWindow::StatusQ_LogMake1Line(short n, uint16_t index, bool first, short x, short y, short window)
{
    const T_QVB_ERROR_DETECT &r = pQvbErrorLog[index];
    // The bar is issued ahead of the texts so that the characters go on top of it.
    if (first)
        lineParam(x, (short)(y - 24), 864, (short)(y + 4), 0, 0, BAR, window, 1);
    char input[16], text[80];
    StatusQ_LogInputInfoChar(input, r);
    // The returned length is not needed here, since the state word has a fixed column and does not
    // follow the prefix.
    LogQPagePrefix(text, n, r.time, sizeof(r.time), input);
    charaParam(x, y, 1, WHITE, text, window, 1);
    const char *state = StatusQ_LogFlagChar(r);
    charaParam((short)(x + STATE_X - LOG_LINE_X), y, 1, strcmp(state, "NORMAL") == 0 ? CYAN : RED, state, window, 1);
}

// Draws the panel for one record. The record kind picks the table, and each cell's source decides
// whether its label is red or white.
void MainWindow::StatusQ_SelectLog(uint16_t index, short window)
{
    const T_QVB_ERROR_DETECT &r = pQvbErrorLog[index];
    lineParam(20, 345, 1004, 347, 0, 0, WHITE, window, 1);
    const bool compare = compare_record(r);
    // A comparison record gets a neutral channel, signal present and packet found, so that no
    // channel test can fire for it.
    const Channel c = compare ? Channel{0, 1, 0, 0} : channel(r);
    // The word bits count just when there was a signal and a packet; otherwise the signal or
    // packet item alone turns red.
    const bool words = c.signal == 0 && c.packet != 0;
    for (int row = 0; row < 9; row++)
        for (int col = 0; col < 3; col++) {
            const PanelCell &cell = (compare ? COMPARE_PANEL : CHANNEL_PANEL)[row][col];
            // NONE leaves the position undrawn, unlike DASHES, which draws a label.
            if (cell.item == NONE)
                continue;
            const char *label = cell.item == DASHES ? ptSpace : DataNetQ_Status[cell.item];
            bool failing = false;
            switch (cell.source) {
            case SIGNAL: failing = c.signal != 0; break;
            case PACKET: failing = c.signal == 0 && c.packet == 0; break;
            case WORD1: failing = words && (c.word1 >> cell.bit & 1); break;
            case WORD2: failing = words && (c.word2 >> cell.bit & 1); break;
            case ECC:
                // Under an error-correction error the ECC check means nothing.
                if (c.word2 & 0x8000)
                    label = ptSpace;
                else
                    failing = words && (c.word2 >> cell.bit & 1);
                break;
            case COMPARE: failing = r.qvbErrorC >> cell.bit & 1; break;
            case NO_SOURCE: break;
            }
            charaParam(PANEL_X[col], (short)(PANEL_Y + PANEL_STEP * row), SIZE, failing ? RED : WHITE, label, window,
                       1);
        }
}

void MainWindow::StatusQ_PrintLog(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || !pErrorCount || !pQvbErrorLog)
        return;
    const T_ERROR_COUNT &count = *pErrorCount;
    const short skip = last_mem->lstPresetData[w].pstStatSdi.netQstatusVar;
    {
        StatusQ_LogDispTitle(w);
        // An empty log shows its title and stops; going on would hand StatusQ_SelectLog a record
        // that was never logged.
        if (count.netStatusQ_Pt == 0)
            return;
        LogNewestFirst(count.netStatusQ_Count, count.netStatusQ_Pt, skip, STATUS_LOG_LINES,
                       [&](int line, short n, uint16_t i) {
                           StatusQ_LogMake1Line(n, i, line == 0, LOG_LINE_X,
                                                (short)(LOG_LINE_Y + LOG_LINE_STEP * line), w);
                       });
    }
    // The record at the top position, even when the scroll leaves no line.
    StatusQ_SelectLog((uint16_t)LogRingIndex(count.netStatusQ_Count - 1 - skip), w);
}

// Builds the line as number, time, input and channel, then either NORMAL or the failing items.
std::string MainWindow::SaveQ_StatusMake1Line(uint16_t n, uint16_t index)
{
    const T_QVB_ERROR_DETECT &r = pQvbErrorLog[index];
    char text[80];
    int c = LogNoChar(text, n);
    c += StatusQ_LogTimeChar(text + c, r);
    text[c++] = ',';
    c += StatusQ_LogInputInfoChar(text + c, r);
    text[c++] = ',';
    // The comma has overwritten the terminator left by sprintf, so it is set again before the text
    // becomes a string.
    text[c] = 0;
    std::string line = text;
    const char *state = StatusQ_LogFlagChar(r);
    if (strcmp(state, "NORMAL") == 0)
        return line + state + "\r\n";
    // The failing items, separated by commas.
    std::string items;
    auto add = [&items](const char *name) { items += (items.empty() ? "" : ",") + std::string(name); };
    if (compare_record(r)) {
        if (r.logSignalC)
            add(DataNetQ_Status_log[2]);
        else
            for (int bit = 10; bit >= 0; bit--)
                if (r.qvbErrorC >> bit & 1)
                    add(item_name(COMPARE_ITEMS[bit]));
    } else {
        const Channel ch = channel(r);
        if (ch.signal) {
            add(DataNetQ_Status_log[2]);
        } else if (ch.packet == 0) {
            add(DataNetQ_Status[1]);
        } else {
            if (ch.word1 & 1)
                add(DataNetQ_Status[3]);
            if (ch.word1 & 2)
                add(DataNetQ_Status[2]);
            // Bit 1 is left out under bit 15, as in the panel: a word of 0x8002 lists item 4
            // alone, while 0x0003 lists items 24 and 25.
            for (int bit = 15; bit >= 0; bit--)
                if ((ch.word2 >> bit & 1) && !(bit == 1 && (ch.word2 & 0x8000)))
                    add(item_name(WORD2_ITEMS[bit]));
        }
    }
    return line + items + "\r\n";
}

short MainWindow::SaveQ_StatusLog()
{
    // The text is built inside the callback, so SaveLogFile decides when the log is read; its
    // result is passed back unchanged.
    return SaveLogFile([this] {
        return LogFileDateTime(last_mem->lstSystem.infoDate, "  ") + "\r\n" +
               LogOldestFirst(&T_ERROR_COUNT::netStatusQ_Count, &T_ERROR_COUNT::netStatusQ_Pt,
                              [this](uint16_t n, uint16_t i) { return SaveQ_StatusMake1Line(n, i); });
    });
}
