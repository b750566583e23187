// The error log page and the error log file: the walk of the event log ring
// of segment `err`, newest first on the page and oldest first in the file,
// each record laid out by the unit now in its slot (video, audio, MPEG) with
// the error-kind vocabulary (log_kinds.h). Also the writers of the data
// dump files (their body: QD_DataDump.cpp).
//
// The files of the remote MAKE LOG and MAKE DUMP requests (remote-change
// entries 1786 and 1787) go into the programs' own directory, where the
// remote side fetches them.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <QDebug>

#include "QD_LineTiming.h"
#include "disp_qt.h"
#include "file_replace.h"
#include "error_table.h"
#include "file_view.h"
#include "last_mem.h"
#include "log_kinds.h"
#include "message.h"
#include "remote_files.h"
#include "setup_form.h"
#include "win_main.h"

time_t (*LogFileClock)(void) = [] { return time(nullptr); };

namespace {

const short ID_MPEG = 6, ID_AUDIO = 7;
const int SCREEN_LIMIT = 61, FILE_LIMIT = 256;
const int LOG_LINES = 16, TITLE_X = 32, TITLE_Y = 36, LINE_X = 32, LINE_Y = 92, LINE_STEP = 28, CELL = TEXT_CELL;
const unsigned short WHITE = 15, RED = 16, CYAN = 18;
const int EDITION_TIMECODE = 1;
// A video file line with every kind present, with room to spare.
const size_t LINE_BYTES = 640;

std::string header_line(short infoDate) { return LogFileDateTime(infoDate, "  ") + "\r\n"; }

// 0, or -1 (said in the log) when the file could not be written whole: the
// previous one stays.
short write_remote_file(const char *name, const std::string &text)
{
    if (replace_private_file(REMOTE_FILE_DIR, name, text))
        return 0;
    printf("GUI: %s/%s not written: %s\n", REMOTE_FILE_DIR, name, strerror(errno));
    return -1;
}

// The unit now in the record's slot.
short record_board(const T_ERROR_DETECT &r) { return last_mem->lstBoadId.idSlot[r.input.bit.ref] & 0x3F; }

template <typename Line> std::string log_text(short infoDate, Line line)
{
    return header_line(infoDate) + LogOldestFirst(&T_ERROR_COUNT::logCount, &T_ERROR_COUNT::logPt, line);
}

} // namespace

bool LogPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

bool WriteLogFile(const QString &dir, const QString &name, const std::string &text, const char *opened)
{
    const QByteArray folder = dir.toLocal8Bit(), file = name.toLocal8Bit();
    mkdir(folder.constData(), 0755);
    const int dfd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0)
        return false;
    // A link planted at the name is refused, neither followed nor replaced.
    struct stat st;
    const bool link = fstatat(dfd, file.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    const bool ok = !link && replace_file_at(dfd, file.constData(), text.data(), text.size(), 0644);
    close(dfd);
    if (ok)
        qDebug("%s", opened);
    return ok;
}

bool MainWindow::SaveTextFile(const QString &dir, const QString &name, const std::string &text, const char *opened)
{
    if (WriteLogFile(dir, name, text, opened))
        return true;
    SubMessage(MESSAGE_NOT_WRITTEN, 1500);
    return false;
}

std::string LogFileDateTime(short infoDate, const char *separator)
{
    const time_t now = LogFileClock();
    struct tm t;
    localtime_r(&now, &t);
    const int y = t.tm_year + 1900, m = t.tm_mon + 1, d = t.tm_mday;
    char date[32] = "";
    if (infoDate == 1)
        snprintf(date, sizeof(date), "%2d/%2d/%2d", y, m, d);
    else if (infoDate == 2)
        snprintf(date, sizeof(date), "%2d/%2d/%2d", m, d, y);
    else if (infoDate == 3)
        snprintf(date, sizeof(date), "%2d/%2d/%2d", d, m, y);
    char text[64];
    snprintf(text, sizeof(text), "%s%s%02d:%02d:%02d", date, separator, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string LogOldestFirst(uint16_t T_ERROR_COUNT::*next, uint16_t T_ERROR_COUNT::*stored,
                           const std::function<std::string(uint16_t, uint16_t)> &line)
{
    std::string text;
    const T_ERROR_COUNT &count = *pErrorCount;
    int s = LogRingIndex(count.*next - count.*stored);
    for (int n = 0; n < count.*stored && n < ERROR_LOG_COUNT; n++, s++) {
        if (s >= ERROR_LOG_COUNT)
            s = 0;
        text += line((uint16_t)n, (uint16_t)s);
    }
    return text;
}

void LogNewestFirst(uint16_t next, uint16_t stored, int skip, int lines,
                    const std::function<void(int, short, uint16_t)> &line)
{
    skip = std::max(skip, 0);
    // A scroll at or past the count leaves no line.
    int n = std::min<int>(stored, ERROR_LOG_COUNT) - 1 - skip;
    int i = LogRingIndex(next - 1 - skip);
    for (int k = 0; k < lines && n >= 0; k++, n--, i = i == 0 ? ERROR_LOG_COUNT - 1 : i - 1)
        line(k, (short)n, (uint16_t)i);
}

// ---- text builders ---------------------------------------------------------------

uint8_t MainWindow::LogNoChar(char *buffer, uint16_t n) { return (uint8_t)sprintf(buffer, "%4d:", n + 1); }

uint8_t MainWindow::LogSpaceChar(char *buffer, uint8_t count)
{
    memset(buffer, ' ', count);
    buffer[count] = 0;
    return count;
}

uint8_t MainWindow::LogKanmaChar(char *buffer, uint8_t before, uint8_t after)
{
    LogSpaceChar(buffer, before);
    buffer[before] = ',';
    LogSpaceChar(buffer + before + 1, after);
    return (uint8_t)(before + 1 + after);
}

uint8_t LogCopyTime(char *buffer, const char *time, size_t size)
{
    const size_t n = strnlen(time, size - 1);
    memcpy(buffer, time, n);
    buffer[n] = 0;
    return (uint8_t)n;
}

int LogQPagePrefix(char *text, short n, const char *time, size_t size, const char *input)
{
    int c = MainWindow::LogNoChar(text, (uint16_t)n);
    c += MainWindow::LogSpaceChar(text + c, 1);
    const int length = LogCopyTime(text + c, time, size);
    c += length;
    c += MainWindow::LogSpaceChar(text + c, length == 13 ? 1 : 6);
    c += sprintf(text + c, "%s", input);
    c += MainWindow::LogSpaceChar(text + c, 1);
    return c;
}

uint8_t MainWindow::LogTimeChar(char *buffer, const T_ERROR_DETECT &r)
{
    return LogCopyTime(buffer, r.time, sizeof(r.time));
}

uint8_t MainWindow::LogInputInfoChar(char *buffer, const T_ERROR_DETECT &r)
{
    return (uint8_t)sprintf(buffer, "%d,%c", r.input.bit.ref + 1, r.input.bit.sdi ? 'B' : 'A');
}

uint8_t MainWindow::LogSingleInputInfoChar(char *buffer, const T_ERROR_DETECT &r)
{
    return (uint8_t)sprintf(buffer, "%d,-", r.input.bit.ref + 1);
}

uint8_t MainWindow::LogTitleChar(char *buffer, const T_ERROR_COUNT *count)
{
    const bool logging = last_mem->lstPresetData[GetWindow(-1) & 3].pstStatSdi.logLog == 0;
    return (uint8_t)sprintf(buffer, logging ? "ERROR LOG LIST  SAMPLE No.= %4d   << NOW LOGGING >>     "
                                            : "ERROR LOG LIST  SAMPLE No.= %4d   << LOGGING STOPPED >> ",
                            count->logPt);
}

int MainWindow::appendLog(char *buffer, uint16_t &position, const T_ERROR_DETECT &r,
                          uint8_t (*formatter)(char *, const T_ERROR_DETECT &), uint8_t &listed, uint16_t limit,
                          bool everyColumn)
{
    const uint8_t n = formatter(buffer + position, r);
    if (position + n > limit) {
        buffer[position] = 0;
        return -1;
    }
    position += n;
    if (n)
        listed++;
    if (n || everyColumn) {
        if (position + 1 > limit)
            return -1;
        buffer[position++] = ',';
        buffer[position] = 0;
    }
    return 0;
}

// ---- the page ----------------------------------------------------------------------

void MainWindow::LogDispTitle(short window)
{
    char title[96];
    LogTitleChar(title, pErrorCount);
    charaParam(TITLE_X, TITLE_Y, 1, CYAN, title, window, 1);
}

void MainWindow::PrintLog(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || !pErrorCount)
        return;
    LogDispTitle(w);
    const T_ERROR_COUNT &count = *pErrorCount;
    LogNewestFirst(count.logCount, count.logPt, last_mem->lstPresetData[w].pstStatSdi.logVar, LOG_LINES,
                   [&](int line, short n, uint16_t i) {
                       const short y = (short)(LINE_Y + LINE_STEP * line);
                       switch (record_board(pErrorDetectLog[i])) {
                       case ID_MPEG: LogMake1LineMpeg(n, i, LINE_X, y, w); break;
                       case ID_AUDIO: LogMake1LineAud(n, i, LINE_X, y, w); break;
                       default: LogMake1Line(n, i, LINE_X, y, w); break;
                       }
                   });
}

namespace {

// The number, time and input of a page line, each followed by a blank.
int page_prefix(char *text, short n, const T_ERROR_DETECT &r, uint8_t (*input)(char *, const T_ERROR_DETECT &))
{
    int c = MainWindow::LogNoChar(text, (uint16_t)n);
    c += MainWindow::LogSpaceChar(text + c, 1);
    c += MainWindow::LogTimeChar(text + c, r);
    c += MainWindow::LogSpaceChar(text + c, 1);
    c += input(text + c, r);
    c += MainWindow::LogSpaceChar(text + c, 1);
    return c;
}

} // namespace

void MainWindow::LogMake1Line(short n, uint16_t index, short x, short y, short window)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    char text[LINE_BYTES];
    int c = page_prefix(text, n, r, LogInputInfoChar);
    charaParam(x, y, 1, WHITE, text, window, 1);
    if (LogSignalChar(text, r) || LogFormatChar(text, r)) {
        charaParam((short)(x + CELL * c), y, 1, RED, text, window, 1);
        return;
    }
    LogVideoFormatChar(text, r, window);
    charaParam((short)(x + CELL * c), y, 1, WHITE, text, window, 1);
    c += 12;
    // The first four present kinds with their commas, then the next kind
    // only if present; the buffer holds the longest kind past the limit.
    char list[SCREEN_LIMIT + 24] = "";
    int at = 0, listed = 0;
    const bool timecodeListed = GetEdition() == EDITION_TIMECODE;
    for (int k = 0; k < VIDEO_KIND_COUNT; k++) {
        if (k == VIDEO_KIND_TIMECODE && !timecodeListed)
            continue;
        const int len = LogVideoKindChar(list + at, r, k);
        at += len;
        if (at > SCREEN_LIMIT || listed == 4)
            break;
        if (len) {
            listed++;
            list[at++] = ',';
            list[at] = 0;
            if (at > SCREEN_LIMIT)
                break;
        }
    }
    if (list[0])
        charaParam((short)(x + CELL * c), y, 1, RED, list, window, 1);
}

namespace {

// The kinds of an event table at column c of a page line, each with its
// comma, in the kind's colour.
template <size_t N>
void page_events(MainWindow &m, const LogEventKind (&kinds)[N], const T_ERROR_DETECT &r, int c, short x, short y,
                 short window)
{
    for (const LogEventKind &k : kinds) {
        char text[SCREEN_LIMIT + 24];
        uint16_t at = 0;
        uint8_t listed = 0;
        MainWindow::appendLog(text, at, r, k.formatter, listed, SCREEN_LIMIT, false);
        if (listed) {
            m.charaParam((short)(x + CELL * c), y, 1, (unsigned short)k.colour, text, window, 1);
            c += at;
        }
    }
}

} // namespace

void MainWindow::LogMake1LineAud(short n, uint16_t index, short x, short y, short window)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    char text[LINE_BYTES];
    int c = page_prefix(text, n, r, LogSingleInputInfoChar);
    charaParam(x, y, 1, WHITE, text, window, 1);
    if (r.event_audio.relslot == -1) {
        charaParam((short)(x + CELL * c), y, 1, WHITE, "BNC         ", window, 1);
    } else if (LogSignalChar(text, r) || LogFormatChar(text, r)) {
        charaParam((short)(x + CELL * c), y, 1, RED, text, window, 1);
        return;
    } else {
        LogVideoFormatChar(text, r, window);
        charaParam((short)(x + CELL * c), y, 1, WHITE, text, window, 1);
    }
    page_events(*this, event_audio, r, c + 12, x, y, window);
}

void MainWindow::LogMake1LineMpeg(short n, uint16_t index, short x, short y, short window)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    char text[LINE_BYTES];
    int c = page_prefix(text, n, r, LogSingleInputInfoChar);
    charaParam(x, y, 1, WHITE, text, window, 1);
    if (LogSignalChar(text, r)) {
        charaParam((short)(x + CELL * c), y, 1, RED, text, window, 1);
        return;
    }
    int len = LogFormatChar(text, r);
    if (len) {
        charaParam((short)(x + CELL * c), y, 1, RED, text, window, 1);
    } else {
        len = LogVideoFormatChar(text, r, window);
        charaParam((short)(x + CELL * c), y, 1, WHITE, text, window, 1);
    }
    page_events(*this, event_mpeg, r, c + len, x, y, window);
}

// ---- the file ----------------------------------------------------------------------

namespace {

// Number, time, input and the commas between them.
std::string file_prefix(uint16_t n, const T_ERROR_DETECT &r, uint8_t (*input)(char *, const T_ERROR_DETECT &))
{
    char text[96];
    int c = MainWindow::LogNoChar(text, n);
    c += MainWindow::LogTimeChar(text + c, r);
    text[c++] = ',';
    c += input(text + c, r);
    text[c++] = ',';
    text[c] = 0;
    return text;
}

// The columns of an event table, each text or empty followed by a comma,
// the line kept within 256 characters.
template <size_t N> std::string file_events(const LogEventKind (&kinds)[N], const T_ERROR_DETECT &r, std::string line)
{
    char text[FILE_LIMIT + 32];
    uint16_t at = (uint16_t)std::min<size_t>(line.size(), FILE_LIMIT);
    memcpy(text, line.data(), at);
    uint8_t listed = 0;
    for (const LogEventKind &k : kinds)
        MainWindow::appendLog(text, at, r, k.formatter, listed, FILE_LIMIT, true);
    return std::string(text, at) + "\r\n";
}

} // namespace

std::string MainWindow::SaveLogMake1Line(uint16_t n, uint16_t index)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    std::string line = file_prefix(n, r, LogInputInfoChar);
    char text[32];
    if (LogSignalChar(text, r) || LogFormatChar(text, r))
        return line + text + "\r\n";
    LogVideoFormatChar(text, r, -1);
    line += text;
    line += ',';
    const bool g3 = LogRecordIs3g(r), timecodeListed = GetEdition() == EDITION_TIMECODE;
    for (int k = 0; k < VIDEO_KIND_COUNT; k++) {
        if ((g3 && LogVideoKindOmittedOn3g(k)) || (k == VIDEO_KIND_TIMECODE && !timecodeListed))
            continue;
        if (LogVideoKindChar(text, r, k))
            line += text;
        if (k != VIDEO_KIND_COUNT - 1)
            line += ',';
    }
    return line + "\r\n";
}

std::string MainWindow::SaveLogMake1LineAud(uint16_t n, uint16_t index)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    std::string line = file_prefix(n, r, LogSingleInputInfoChar);
    char text[32];
    if (r.event_audio.relslot == -1)
        line += "BNC         ";
    else if (LogSignalChar(text, r) || LogFormatChar(text, r))
        return line + text + "\r\n";
    else
        line += (LogVideoFormatChar(text, r, -1), text);
    return file_events(event_audio, r, line + ",");
}

std::string MainWindow::SaveLogMake1LineMpeg(uint16_t n, uint16_t index)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    std::string line = file_prefix(n, r, LogSingleInputInfoChar);
    char text[32];
    if (LogSignalChar(text, r))
        return line + text + "\r\n";
    if (!LogFormatChar(text, r))
        LogVideoFormatChar(text, r, -1);
    return file_events(event_mpeg, r, line + text + ",");
}

std::string MainWindow::MakeLog1Line(uint16_t n, uint16_t index)
{
    switch (record_board(pErrorDetectLog[index])) {
    case ID_MPEG: return SaveLogMake1LineMpeg(n, index);
    case ID_AUDIO: return SaveLogMake1LineAud(n, index);
    default: return SaveLogMake1Line(n, index);
    }
}

short MainWindow::SaveLog()
{
    return SaveLogFile([this] {
        return log_text(last_mem->lstSystem.infoDate, [this](uint16_t n, uint16_t i) { return MakeLog1Line(n, i); });
    });
}

// To the file of the open file list: its log folder and the plain name in
// its name field. -1 without room on USB memory or when the file cannot be
// opened (nothing handed over then).
short MainWindow::SaveLogFile(const std::function<std::string()> &make)
{
    if (UsbSizeCheck(1024) == -1)
        return -1;
    FILE_VIEW *list = tDispQt.formNo == FILE_LIST_FORM ? tabFileView : nullptr;
    const std::string text = make();
    if (!list || !LogPlainName(list->GetName()) ||
        !SaveTextFile(list->GetPath(), list->GetName(), text, "OPEN TRUE LOG")) {
        qDebug("OPEN LOG");
        return -1;
    }
    qDebug("CLOSE LOG");
    return 0;
}

// The remote file: year/month/day in the header, every record as a video line.
short MainWindow::SaveLog_sub(short)
{
    return write_remote_file(REMOTE_LOG_FILE,
                             log_text(1, [this](uint16_t n, uint16_t i) { return SaveLogMake1Line(n, i); }));
}

// The dump of the dump page's USB MEMORY menu, to the file of the open file
// list: its dump folder and the plain name in its name field. -1 without
// room on USB memory or when the file cannot be opened (nothing handed
// over then).
short MainWindow::SaveDump(short window)
{
    const short w = GetWindow(window);
    if (UsbSizeCheck(1024) == -1)
        return -1;
    FILE_VIEW *list = tDispQt.formNo == FILE_LIST_FORM ? tabFileView : nullptr;
    if (w < 0 || w > 3 || !list || !LogPlainName(list->GetName())) {
        qDebug("OPEN DUMP");
        return -1;
    }
    DumpReadForFile(w);
    if (!SaveTextFile(list->GetPath(), list->GetName(), header_line(1) + DumpFileBody(w, false), "OPEN TRUE DUMP")) {
        qDebug("OPEN DUMP");
        return -1;
    }
    qDebug("CLOSE DUMP");
    return 0;
}

// The remote MAKE DUMP file, on the same body with the plain reference.
short MainWindow::SaveDump_sub(short, short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return -1;
    DumpReadForFile(w);
    return write_remote_file(REMOTE_DUMP_FILE, header_line(1) + DumpFileBody(w, true));
}
