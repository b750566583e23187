// The STOPLUX user tables: loading a table file, copying one from the USB
// memory, deleting one, and the names of the file list's GAMMA TABLE rows.
// Copies and deletes run as child commands awaited on the event loop (the
// key frame stays open meanwhile); a table is loaded only once its copy and
// "sync" have ended, and a failed copy or delete loads nothing new.

#include "QD_Stoplux.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "shell_command.h"
#include "win_main.h"

T_S_LOG tSlog;
char pictureGammaName[SLOG_TABLES][20] = {" ---     ", " ---     ", " ---     ", " ---     ", " ---     "};

namespace {

const char *const NOT_LOADED = " ---     ";
const int SHELL_WAIT_MS = 10000;
const int POP_CHARS = 10;

std::string table_path(short n) { return "/mnt/pst/" + std::to_string(n) + ".slx"; }

void set_name(short n, const std::string &name)
{
    tSlog.name[n] = QString::fromLatin1(name.data(), (qsizetype)name.size());
    snprintf(pictureGammaName[n] + 1, sizeof(pictureGammaName[n]) - 1, "%s", name.c_str());
}

} // namespace

short MainWindow::LoadS_logGet(T_S_LOG *table, short n)
{
    if (n < 0 || n >= SLOG_TABLES)
        return 0;
    auto file = std::make_unique<SlxTable>();
    std::ifstream in(table_path(n), std::ios::binary);
    const bool ok = in && slx_parse(in, *file);
    if (ok) {
        set_name(n, file->name);
        table->type[n] = (int16_t)file->type;
        memcpy(table->entry[n], file->entry, sizeof(file->entry));
    } else {
        tSlog.name[n] = NOT_LOADED;
        snprintf(pictureGammaName[n], sizeof(pictureGammaName[n]), "%s", NOT_LOADED);
    }
    table->loaded[n] = ok;

    // The gamma pop-up: the loaded tables in order, control and high bytes
    // shown as blanks.
    short count = 0;
    memset(pictureGammaPopName, 0, sizeof(pictureGammaPopName));
    for (short t = 0; t < SLOG_TABLES; t++) {
        if (!table->loaded[t])
            continue;
        char *pop = pictureGammaPopName[count++];
        memcpy(pop, pictureGammaName[t], sizeof(pictureGammaName[t]));
        for (int i = 0; i < POP_CHARS; i++)
            if ((unsigned char)pop[i] < 32 || (unsigned char)pop[i] >= 128)
                pop[i] = ' ';
        pop[POP_CHARS] = 0;
    }
    tPictureDisp[PICTURE_DISP_SLOG_COUNT] = count;
    for (short c = 0; c <= SLOG_TABLES; c++)
        tPictureDisp[PICTURE_DISP_GAMMA_VARIANT + c] = c == count ? 0 : 1;
    if (tPictureD.slSelGamma > count + 3)
        tPictureD.slSelGamma = count + 3;
    for (short w = 0; w < 4; w++)
        table->tableOfWindow[w] = SlogTableOfGamma(last_mem->lstPresetData[w].pstPicture.slSelGamma);
    return ok;
}

// The table of gamma choice g: -1 for the built-in ones (0-3), else the
// (g - 4)-th loaded table, SLOG_PAST_TABLES when fewer are loaded.
short MainWindow::SlogTableOfGamma(short g)
{
    if (g <= 3)
        return -1;
    for (short t = 0, k = g - 4; t < SLOG_TABLES; t++)
        if (tSlog.loaded[t] && k-- == 0)
            return t;
    return SLOG_PAST_TABLES;
}

// The loaded table window w's gamma choice uses, -1 when none (a built-in
// gamma, a choice past the loaded tables, a window outside 0-3).
short MainWindow::SlogTableOfWindow(short window)
{
    if (window < 0 || window > 3)
        return -1;
    const short t = tSlog.tableOfWindow[window];
    return t >= 0 && t < SLOG_TABLES && tSlog.loaded[t] ? t : -1;
}

void MainWindow::LoadFileSlux(std::function<void()> done)
{
    const short n = tSystemD.slParmNumber;
    const QString name = tabFileView ? tabFileView->GetFileMemory() : QString();
    if (n < 0 || n >= SLOG_TABLES || !is_bare_file_name(name)) {
        FileViewMessage("No table file chosen.");
        done();
        return;
    }
    auto cmd = std::make_shared<SHELL_COMMAND>();
    cmd->DiskCopy("/mnt/ext/" + name, QString::fromStdString(table_path(n)));
    ShellWait(cmd, "GUI: table copy did not end within 10 s", [=](int status) {
        if (status != 0) {
            FileViewMessage("Table copy failed.");
            done();
            return;
        }
        SyncThenReload(cmd, n, done);
    });
}

void MainWindow::delS_logTable(std::function<void()> done)
{
    const short n = tSystemD.slParmNumber;
    if (n < 0 || n >= SLOG_TABLES || access(table_path(n).c_str(), F_OK) != 0) {
        done();
        return;
    }
    auto cmd = std::make_shared<SHELL_COMMAND>();
    cmd->DiskDelete(QString::fromStdString(table_path(n)));
    ShellWait(cmd, "GUI: table delete did not end within 10 s", [=](int status) {
        if (status != 0) {
            FileViewMessage("Table delete failed.");
            done();
            return;
        }
        SyncThenReload(cmd, n, done);
    });
}

// After a copy or delete: "sync", then table n again from its file.
void MainWindow::SyncThenReload(std::shared_ptr<SHELL_COMMAND> cmd, short n, std::function<void()> done)
{
    cmd->DiskSync();
    ShellWait(cmd, "GUI: sync did not end within 10 s", [=](int status) {
        if (status == 0) {
            LoadS_logGet(&tSlog, n);
            setS_logName();
        } else {
            FileViewMessage("Table not synced.");
        }
        done();
    });
}

void MainWindow::setS_logName()
{
    if (!tabFileView)
        return;
    for (short n = 0; n < SLOG_TABLES; n++)
        tabFileView->writeGammaParam(tSlog.name[n], n, tSystemD.slParmNumber);
}

void MainWindow::ShellWait(std::shared_ptr<SHELL_COMMAND> cmd, const char *timeoutLine,
                           std::function<void(int)> then)
{
    KeyFrameWait([cmd] { return cmd->Finished(); }, SHELL_WAIT_MS * key_wait_time_percent / 100, timeoutLine,
                 [cmd, then](bool ended) { then(ended ? cmd->ExitStatus() : -1); });
}

void MainWindow::FileViewMessage(const QString &text)
{
    if (tDispQt.formNo == FILE_LIST_FORM && tabFileView)  // the pointer outlives a closed list
        tabFileView->setMessage(text);
    else
        printf("GUI: %s\n", text.toLatin1().constData());
}
