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
#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "file_replace.h"
#include "error_table.h"
#include "file_view.h"
#include "last_mem.h"
#include "log_kinds.h"
#include "message.h"
#include "remote_files.h"
#include "setup_form.h"
#include "text_colours.h"
#include "win_main.h"

time_t (*LogFileClock)(void) = [] { return time(nullptr); };

namespace {

const int SCREEN_LIMIT = 61, FILE_LIMIT = 256;
const int LINE_DESCENT = 8;  // below a row's baseline, for its descenders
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

// An MPEG unit's format word carries the lock bit while it decodes video;
// without it (0 after the slot's reset) it names no format, and the line
// shows the text of an unnamed code instead of the name of code 0.
const uint16_t MPEG_FORMAT_LOCK = 0x100, NO_FORMAT = 0x7C00;
uint16_t mpeg_format(const T_ERROR_DETECT &r) { return r.videoFormat & MPEG_FORMAT_LOCK ? r.videoFormat : NO_FORMAT; }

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

void LogNewestFirstWhile(uint16_t next, uint16_t stored, int skip, const std::function<bool(short, uint16_t)> &record)
{
    skip = std::max(skip, 0);
    // A scroll at or past the count leaves no record.
    int n = std::min<int>(stored, ERROR_LOG_COUNT) - 1 - skip;
    int i = LogRingIndex(next - 1 - skip);
    for (; n >= 0 && record((short)n, (uint16_t)i); n--, i = i == 0 ? ERROR_LOG_COUNT - 1 : i - 1) {
    }
}

void LogNewestFirst(uint16_t next, uint16_t stored, int skip, int lines,
                    const std::function<void(int, short, uint16_t)> &line)
{
    int k = 0;
    LogNewestFirstWhile(next, stored, skip, [&](short n, uint16_t i) {
        if (k >= lines)
            return false;
        line(k++, n, i);
        return true;
    });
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
    charaParam(LOG_TITLE_X, LOG_TITLE_Y, 1, CYAN, title, window, 1);
}

void MainWindow::LogRows::put(const char *text, unsigned short colour)
{
    for (std::string rest = text; !rest.empty();) {
        if (column + (int)rest.size() > cells && column > wrapColumn)
            column = wrapColumn, row++;
        const size_t fits = (size_t)std::max(cells - column, 1);
        const std::string head = rest.substr(0, fits);
        spans.push_back({column, row, colour, head});
        column += (int)head.size();
        rest.erase(0, head.size());
    }
}

void MainWindow::PrintLog(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || !pErrorCount)
        return;
    LogDispTitle(w);
    // The window's logical size: the rows and cells that stand inside it.
    double sx = 1, sy = 1;
    GetSize(&sx, &sy, w);
    const QPixmap *layer = GetLayer(w, 1);
    const double width = layer ? (layer->width() - readoutX[w]) / sx : 1024, height = layer ? (layer->height() - readoutY[w]) / sy : 646;
    const int cells = std::max((int)((width - LOG_LINE_X) / TEXT_CELL), 1);
    const int windowRows = std::max((int)((height - LOG_LINE_Y - LINE_DESCENT) / LOG_LINE_STEP) + 1, 1);
    const T_ERROR_COUNT &count = *pErrorCount;
    int row = 0;
    LogNewestFirstWhile(count.logCount, count.logPt, last_mem->lstPresetData[w].pstStatSdi.logVar, [&](short n, uint16_t i) {
        if (row >= LOG_PAGE_LINES)
            return false;
        LogRows line{cells, 0, 0, 0, {}};
        switch (record_board(pErrorDetectLog[i])) {
        case ID_MPEG: LogMake1LineMpeg(n, i, line, w); break;
        case ID_AUDIO_LOUDNESS: LogMake1LineAud(n, i, line, w); break;
        default: LogMake1Line(n, i, line, w); break;
        }
        // A record drawn whole or not at all, the first one always.
        if (row > 0 && row + line.row >= windowRows)
            return false;
        for (const LogRows::Span &p : line.spans)
            charaParam((short)(LOG_LINE_X + TEXT_CELL * p.column),
                       (short)(LOG_LINE_Y + LOG_LINE_STEP * (row + p.row)), 1, p.colour, p.text.c_str(), w, 1);
        row += line.row + 1;
        return true;
    });
}

namespace {

// The number, time and input of a page line, each followed by a blank.
void page_prefix(MainWindow::LogRows &line, short n, const T_ERROR_DETECT &r,
                 uint8_t (*input)(char *, const T_ERROR_DETECT &))
{
    char text[96];
    int c = MainWindow::LogNoChar(text, (uint16_t)n);
    c += MainWindow::LogSpaceChar(text + c, 1);
    line.wrapColumn = c;  // the rows below go on under the time
    c += MainWindow::LogTimeChar(text + c, r);
    c += MainWindow::LogSpaceChar(text + c, 1);
    c += input(text + c, r);
    MainWindow::LogSpaceChar(text + c, 1);
    line.put(text, WHITE);
}

} // namespace

void MainWindow::LogMake1Line(short n, uint16_t index, LogRows &line, short window)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    char text[LINE_BYTES];
    page_prefix(line, n, r, LogInputInfoChar);
    if (LogSignalChar(text, r) || LogFormatChar(text, r)) {
        line.put(text, RED);
        return;
    }
    LogVideoFormatChar(text, r, window);
    line.put(text, WHITE);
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
    // Whole when it fits in the row, else kind by kind, so that a row ends
    // between two kinds.
    if (line.column + (int)strlen(list) <= line.cells) {
        if (list[0])
            line.put(list, RED);
        return;
    }
    for (char *kind = list; *kind;) {
        char *comma = strchr(kind, ',');
        char *end = comma ? comma + 1 : kind + strlen(kind);
        const char keep = *end;
        *end = 0;
        line.put(kind, RED);
        *end = keep;
        kind = end;
    }
}

namespace {

// The kinds of an event table, each with its comma, in the kind's colour.
template <size_t N>
void page_events(const LogEventKind (&kinds)[N], const T_ERROR_DETECT &r, MainWindow::LogRows &line)
{
    for (const LogEventKind &k : kinds) {
        char text[SCREEN_LIMIT + 24];
        uint16_t at = 0;
        uint8_t listed = 0;
        MainWindow::appendLog(text, at, r, k.formatter, listed, SCREEN_LIMIT, false);
        if (listed)
            line.put(text, (unsigned short)k.colour);
    }
}

} // namespace

void MainWindow::LogMake1LineAud(short n, uint16_t index, LogRows &line, short window)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    char text[LINE_BYTES];
    page_prefix(line, n, r, LogSingleInputInfoChar);
    if (r.event_audio.relslot == -1) {
        line.put("BNC         ", WHITE);
    } else if (LogSignalChar(text, r) || LogFormatChar(text, r)) {
        line.put(text, RED);
        return;
    } else {
        LogVideoFormatChar(text, r, window);
        line.put(text, WHITE);
    }
    page_events(event_audio, r, line);
}

void MainWindow::LogMake1LineMpeg(short n, uint16_t index, LogRows &line, short window)
{
    const T_ERROR_DETECT &r = pErrorDetectLog[index];
    char text[LINE_BYTES];
    page_prefix(line, n, r, LogSingleInputInfoChar);
    if (LogSignalChar(text, r)) {
        line.put(text, RED);
        return;
    }
    if (LogFormatChar(text, r)) {
        line.put(text, RED);
    } else {
        SaveFormatCharGet(text, mpeg_format(r), window);
        line.put(text, WHITE);
    }
    page_events(event_mpeg, r, line);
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
        SaveFormatCharGet(text, mpeg_format(r), -1);
    return file_events(event_mpeg, r, line + text + ",");
}

std::string MainWindow::MakeLog1Line(uint16_t n, uint16_t index)
{
    switch (record_board(pErrorDetectLog[index])) {
    case ID_MPEG: return SaveLogMake1LineMpeg(n, index);
    case ID_AUDIO_LOUDNESS: return SaveLogMake1LineAud(n, index);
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
