// The caption-check (CS) log file: the header of the log files and every
// stored record oldest first, a result line closing each time-code-triggered
// check. The file goes to the folder of the open file list, named after its
// name field: "<name>.TXT", or "CS_<name>.TXT" when it is stored together
// with a loudness log.

#include <cstdio>

#include <QDebug>

#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

const uint8_t SAVE_FAILED = 255;

// The check a file is inside: `bakFlag` the state of the last record of a
// triggered check (0 none open), `errorData` its NG bits (8 front, 0x10 rear).
uint8_t bakFlag;
uint16_t errorData;

enum : int16_t { CHECK_START = 0, CHECK_END = 1, FRONT_NG = 3, REAR_NG = 4, CHECK_ANY = 5 };
const uint16_t FRONT_BIT = 0x08, REAR_BIT = 0x10;

} // namespace

std::string MainWindow::SaveCsLogMake1LineResult(uint16_t errorBits)
{
    const bool front = errorBits & FRONT_BIT, rear = errorBits & REAR_BIT;
    const char *result = front && rear ? "     <<< RESULT : NG(Front,Rear) >>>"
                         : front       ? "     <<< RESULT : NG(Front) >>>"
                         : rear        ? "     <<< RESULT : NG(Rear) >>>"
                                       : "     <<< RESULT : OK >>>";
    return std::string(result) + "\r\n";
}

std::string MainWindow::SaveCsLogMake1Line(uint16_t n, uint16_t index)
{
    const T_CS_LOG_DETECT &r = pCsLog[index];
    std::string out;
    switch (r.timecodeFlag) {
    case CHECK_START: bakFlag = 2, errorData = 0; break;
    case CHECK_END:
        if (bakFlag)
            out = SaveCsLogMake1LineResult(errorData);
        bakFlag = 0;
        break;
    case FRONT_NG: bakFlag = 3, errorData |= FRONT_BIT; break;
    case REAR_NG: bakFlag = 4, errorData |= REAR_BIT; break;
    case CHECK_ANY: bakFlag = 0, errorData = 0; break;
    default: bakFlag = 1; break;
    }
    char text[160];
    int c = LogNoChar(text, n);
    c += CsLogTimecodeFlagChar(text + c, r);
    uint8_t (*const parts[])(char *, const T_CS_LOG_DETECT &) = {CsLogTimeChar, CsLogInputInfoChar,
                                                                 CsLogSelectMenuChar};
    for (auto part : parts) {
        text[c++] = ',';
        c += part(text + c, r);
    }
    text[c++] = ',';
    c += CsLogVideoFormatChar(text + c, r, -1);
    text[c++] = ',';
    c += CsLogDetectCodeChar(text + c, r);
    if (r.tcDispFlag == 1) {
        text[c++] = ',';
        c += CsLogTcResultChar(text + c, r);
    }
    return out + std::string(text, c) + "\r\n";
}

// 255 without room on USB memory, without the file list or a plain name in
// it, or when the file cannot be opened: nothing is handed over then.
short MainWindow::SaveCs_Log()
{
    if (UsbSizeCheck(1024) == -1)
        return SAVE_FAILED;
    FILE_VIEW *list = tDispQt.formNo == FILE_LIST_FORM ? tabFileView : nullptr;
    const QString base = list ? list->GetName().section('.', 0, 0) : QString();
    if (!list || !LogPlainName(base) || !pErrorCount || !pCsLog) {
        qDebug("OPEN CS LOG");
        return SAVE_FAILED;
    }
    const QString name = (CsAndLoudness(GetSlot(GetWindow(-1))) ? "CS_" : "") + base + ".TXT";
    // Each file starts outside any check.
    bakFlag = 0, errorData = 0;
    const std::string text =
        LogFileDateTime(last_mem->lstSystem.infoDate, "  ") + "\r\n" +
        LogOldestFirst(&T_ERROR_COUNT::csLog_Count, &T_ERROR_COUNT::csLog_Pt,
                       [this](uint16_t n, uint16_t i) { return SaveCsLogMake1Line(n, i); });
    if (!SaveTextFile(list->GetPath(), name, text, "OPEN TRUE CS LOG")) {
        qDebug("OPEN CS LOG");
        return SAVE_FAILED;
    }
    qDebug("CLOSE CS LOG");
    return 0;
}
