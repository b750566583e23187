// The error log and the data dump as text files for the remote MAKE LOG and
// MAKE DUMP requests (remote-change entries 1786 and 1787), written into the
// programs' own directory where the remote side fetches them. For now each
// file holds what the display program has at hand (docs/pending.md): the log
// the number, time and input of every record, the dump the luma and chroma
// words of the dumped line; the format and error columns and the link,
// reference and format lines come with the log and dump pages.

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "QD_LineTiming.h"
#include "error_table.h"
#include "last_mem.h"
#include "message.h"
#include "remote_files.h"
#include "win_main.h"

namespace {

// Words between a window's luma and chroma dump line in the register image.
const int DUMP_LINE_WORDS = (0x45000 - 0x42000) / 2;

// The first line of both files: year/month/day, two blanks, hh:mm:ss.
std::string date_line()
{
    const time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    char text[64];
    snprintf(text, sizeof(text), "%2d/%2d/%2d  %02d:%02d:%02d\r\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
             t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

void write_remote_file(const char *name, const std::string &text)
{
    if (!replace_private_file(REMOTE_FILE_DIR, name, text))
        printf("GUI: %s/%s not written\n", REMOTE_FILE_DIR, name);
}

} // namespace

// The stored records oldest first, numbered from 1; `logPt` is read afresh
// each turn, since c_core may append meanwhile.
short MainWindow::SaveLog_sub(short)
{
    std::string text = date_line();
    const T_ERROR_COUNT &count = errTbl->tErrorCount[0];
    // The oldest record; the counters are c_core's, kept within the ring.
    int s = ((count.logCount - count.logPt) % ERROR_LOG_COUNT + ERROR_LOG_COUNT) % ERROR_LOG_COUNT;
    for (int n = 0; n < count.logPt && n < ERROR_LOG_COUNT; n++, s++) {
        if (s >= ERROR_LOG_COUNT)
            s = 0;
        const T_ERROR_DETECT &r = errTbl->tErrorDetectLog[s];
        char line[96];
        snprintf(line, sizeof(line), "%4d:%.*s,%d,%c\r\n", n + 1, (int)strnlen(r.time, sizeof(r.time)), r.time,
                 r.input.bit.ref + 1, r.input.bit.sdi ? 'B' : 'A');
        text += line;
    }
    write_remote_file(REMOTE_LOG_FILE, text);
    return 0;
}

// The window's slot, line and samples; row i holds sample (i + active) mod
// total, so that the rows start at the EAV.
short MainWindow::SaveDump_sub(short, short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return 0;
    std::string text = date_line();
    const short slot = GetSlot(w);
    char line[64];
    if (slot >= 0 && slot < 4)
        snprintf(line, sizeof(line), "SLOT %d\r\n", slot + 1);
    else
        snprintf(line, sizeof(line), "SLOT NONE\r\n");
    text += line;
    snprintf(line, sizeof(line), "LINE NUMBER %4d\r\n", LineNoGet(w));
    text += line;
    text += "SAMPLE:DATA\r\nADDR:Y  ,C\r\n";
    const short fmt = GetFormat(w);
    const T_V_SAMP &raster = sys_v_samp_tbl[fmt > 0 && fmt < FORMAT_INDEX_COUNT ? fmt : 0];
    const int total = raster.totalSamples, active = raster.activeSamples;
    if (dumpY_Top[w] && dumpC_Top[w] && total > 0 && total <= DUMP_LINE_WORDS)
        for (int i = 0; i < total; i++) {
            snprintf(line, sizeof(line), "%04d:%03X,%03X\r\n", (i + active) % total, dumpY_Top[w][i] & 0x3FF,
                     dumpC_Top[w][i] & 0x3FF);
            text += line;
        }
    write_remote_file(REMOTE_DUMP_FILE, text);
    return 0;
}
