// The caption-check (CS) log page of an SDI window in picture display: the
// records of the caption-check ring of segment `err`, newest first, through
// the log-page walk of the error log (QD_log.cpp). Also the text builders
// that the page and the file (QD_saveData.cpp) share.

#include <cstdio>
#include <cstring>

#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

const int16_t DETECT_DISPLAY = 2, TIMECODE_OK = 2;

// A record value and its text; the last row of a table is the text of any
// other value.
struct ValueText {
    int16_t value;
    const char *text;
};
const int16_t OTHER = INT16_MIN;

const ValueText TIMECODE_SOURCE[] = {{1, "LTC"}, {2, "VITC"}, {3, "DVITC"}, {OTHER, "TIME"}};
const ValueText DETECT_CODE[] = {{1, "CS"}, {2, "T_DSP"}, {OTHER, ""}};
const ValueText CAPTION_FORMAT[] = {{1, "SD"}, {2, "AN"}, {3, "CE"}, {OTHER, "HD"}};
// `timecodeFlag` of a time-code-triggered display record.
const ValueText TIMECODE_RESULT[] = {{2, "<OK>"}, {3, "<Front NG>"}, {4, "<Rear NG>"}, {5, "<ANY>"}, {OTHER, "<IL>"}};

template <size_t N> uint8_t put_value(char *buffer, const ValueText (&table)[N], int16_t value)
{
    const ValueText *row = &table[N - 1];
    for (const ValueText &t : table)
        if (t.value == value) {
            row = &t;
            break;
        }
    return (uint8_t)sprintf(buffer, "%s", row->text);
}

} // namespace

uint8_t MainWindow::CsLogTimecodeFlagChar(char *buffer, const T_CS_LOG_DETECT &r)
{
    return put_value(buffer, TIMECODE_SOURCE, r.infoTimeCode);
}

uint8_t MainWindow::CsLogTimeChar(char *buffer, const T_CS_LOG_DETECT &r)
{
    return LogCopyTime(buffer, r.time, sizeof(r.time));
}

uint8_t MainWindow::CsLogInputInfoChar(char *buffer, const T_CS_LOG_DETECT &r)
{
    return (uint8_t)sprintf(buffer, "%d,%c", r.unit + 1, r.ch == 0 ? 'A' : 'B');
}

uint8_t MainWindow::CsLogSelectMenuChar(char *buffer, const T_CS_LOG_DETECT &r)
{
    return put_value(buffer, CAPTION_FORMAT, r.selectMenuArib);
}

uint8_t MainWindow::CsLogVideoFormatChar(char *buffer, const T_CS_LOG_DETECT &r, short window)
{
    return SaveFormatCharGet(buffer, r.videoFormat, window);
}

uint8_t MainWindow::CsLogDetectCodeChar(char *buffer, const T_CS_LOG_DETECT &r)
{
    return put_value(buffer, DETECT_CODE, r.detectCode);
}

uint8_t MainWindow::CsLogTcResultChar(char *buffer, const T_CS_LOG_DETECT &r)
{
    if (r.detectCode != DETECT_DISPLAY)
        return (uint8_t)sprintf(buffer, "<OK>");
    return put_value(buffer, TIMECODE_RESULT, r.timecodeFlag);
}

uint8_t MainWindow::CsLogTitleChar(char *buffer, const T_ERROR_COUNT *count)
{
    const bool logging = last_mem->lstPresetData[GetWindow(-1) & 3].pstPicture.csLog == 0;
    return (uint8_t)sprintf(buffer, logging ? "   CS LOG LIST  SAMPLE No.= %4d   << NOW LOGGING >>     "
                                            : "   CS LOG LIST  SAMPLE No.= %4d   << LOGGING STOPPED >> ",
                            count->csLog_Pt);
}

void MainWindow::CsLogDispTitle(short window)
{
    char title[96];
    CsLogTitleChar(title, pErrorCount);
    charaParam(LOG_TITLE_X, LOG_TITLE_Y, 1, CYAN, title, window, 1);
}

void MainWindow::PrintCsLog(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || !pErrorCount || !pCsLog)
        return;
    CsLogDispTitle(w);
    const T_ERROR_COUNT &count = *pErrorCount;
    LogNewestFirst(count.csLog_Count, count.csLog_Pt, last_mem->lstPresetData[w].pstPicture.csLogVar, LOG_PAGE_LINES,
                   [&](int line, short n, uint16_t i) {
                       CsLogMake1Line(n, i, LOG_LINE_X, (short)(LOG_LINE_Y + LOG_LINE_STEP * line), w);
                   });
}

// Number, source, time, input, caption format, format name and detection,
// blank-separated, in one colour: light green for a record of a
// time-code-triggered check, red when it is a display outside the OK verdict.
void MainWindow::CsLogMake1Line(short n, uint16_t index, short x, short y, short window)
{
    const T_CS_LOG_DETECT &r = pCsLog[index];
    char text[128];
    int c = LogNoChar(text, (uint16_t)n);
    uint8_t (*const parts[])(char *, const T_CS_LOG_DETECT &) = {CsLogTimecodeFlagChar, CsLogTimeChar,
                                                                 CsLogInputInfoChar, CsLogSelectMenuChar};
    for (auto part : parts) {
        c += LogSpaceChar(text + c, 1);
        c += part(text + c, r);
    }
    c += LogSpaceChar(text + c, 1);
    c += CsLogVideoFormatChar(text + c, r, window);
    c += LogSpaceChar(text + c, 1);
    CsLogDetectCodeChar(text + c, r);
    unsigned short colour = WHITE;
    if (r.tcDispFlag == 1)
        colour = r.detectCode == DETECT_DISPLAY && r.timecodeFlag != TIMECODE_OK ? RED : LIGHT_GREEN;
    charaParam(x, y, 1, colour, text, window, 1);
}
