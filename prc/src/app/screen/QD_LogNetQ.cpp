// The Net-Q log (one record per change of the 32 Q trigger flags of an
// input or link) as a view of the Net-Q page, newest first, and as a
// comma-separated file, oldest first.

#include <cstdio>
#include <cstring>
#include <string>

#include "error_table.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// Q32 first: "1" or "-" on the page, with a blank after every eighth flag
// but the last; "1" or "0" with a comma between in the file.
std::string flags(uint32_t q, bool file)
{
    std::string out;
    for (int bit = 31; bit >= 0; bit--) {
        const bool set = q >> bit & 1;
        out += file ? (set ? '1' : '0') : (set ? '1' : '-');
        if (bit == 0)
            break;
        if (file)
            out += ',';
        else if (bit % 8 == 0)
            out += ' ';
    }
    return out;
}

} // namespace

uint8_t MainWindow::NetQ_LogTimeChar(char *buffer, const T_Q_COUNT &r)
{
    return LogCopyTime(buffer, r.time, sizeof(r.time));
}

uint8_t MainWindow::NetQ_LogInputInfoChar(char *buffer, const T_Q_COUNT &r)
{
    return (uint8_t)sprintf(buffer, "%d,%c", (r.input & 3) + 1, r.input & 4 ? 'B' : 'A');
}

void MainWindow::NetQ_LogDispTitle(short window)
{
    char title[80];
    snprintf(title, sizeof(title), "NETQ LOG LIST  SAMPLE No.= %4d   << NOW LOGGING >>", pErrorCount->netQ_Pt);
    charaParam(32, 36, 1, CYAN, title, window, 1);
    charaParam(416, 64, 1, CYAN, "Q32------------------------------Q1", window, 1);
}

void MainWindow::NetQ_LogMake1Line(short n, uint16_t index, short x, short y, short window)
{
    const T_Q_COUNT &r = pQ_CountErrorLog[index];
    char input[16], text[80];
    NetQ_LogInputInfoChar(input, r);
    const int c = LogQPagePrefix(text, n, r.time, sizeof(r.time), input);
    charaParam(x, y, 1, WHITE, text, window, 1);
    charaParam((short)(x + TEXT_CELL * c), y, 1, WHITE, flags(r.countQ.all, false).c_str(), window, 1);
}

void MainWindow::NetQ_PrintLog(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || !pErrorCount || !pQ_CountErrorLog)
        return;
    NetQ_LogDispTitle(w);
    const T_ERROR_COUNT &count = *pErrorCount;
    LogNewestFirst(count.netQ_Count, count.netQ_Pt, last_mem->lstPresetData[w].pstStatSdi.netQlogVar, LOG_PAGE_LINES,
                   [&](int line, short n, uint16_t i) {
                       NetQ_LogMake1Line(n, i, LOG_LINE_X, (short)(LOG_LINE_Y + LOG_LINE_STEP * line), w);
                   });
}

std::string MainWindow::SaveNet_Make1Line(uint16_t n, uint16_t index)
{
    const T_Q_COUNT &r = pQ_CountErrorLog[index];
    char text[80];
    int c = sprintf(text, "%4d,", n + 1);
    c += NetQ_LogTimeChar(text + c, r);
    text[c++] = ',';
    c += NetQ_LogInputInfoChar(text + c, r);
    text[c++] = ',';
    text[c] = 0;
    return text + flags(r.countQ.all, true) + "\r\n";
}

short MainWindow::SaveNet_Log()
{
    return SaveLogFile([this] {
        return LogFileDateTime(last_mem->lstSystem.infoDate, ",") +
               ",UNIT,CH,Q32,,,,,,,,Q24,,,,,,,,Q16,,,,,,,,Q8,,,,,,,Q1\r\n\r\n" +
               LogOldestFirst(&T_ERROR_COUNT::netQ_Count, &T_ERROR_COUNT::netQ_Pt,
                              [this](uint16_t n, uint16_t i) { return SaveNet_Make1Line(n, i); });
    });
}
