// Stand-ins for the page handlers of every family and for the task
// dispatcher, until their areas are built (docs/pending.md): each records
// what it was asked to do, the latest MENU_LOG_KEEP calls, and does nothing
// else. A family leaves MENU_STANDIN_FAMILIES when its handlers are written.

#include "last_mem.h"
#include "win_main.h"

namespace {

template <class T> void keep(std::vector<T> &log, const T &entry)
{
    if (log.size() >= MENU_LOG_KEEP)
        log.erase(log.begin());
    log.push_back(entry);
}

} // namespace

void MainWindow::RecordPageHandler(const char *handler, short tag, SUB_POP *line)
{
    keep(pageHandlerLog, PageHandlerCall{handler, tag, line});
}

#define MENU_STANDIN_FAMILIES MENU_PAGE_FAMILIES
#define MENU_HANDLER_STANDIN(family)                                                                                   \
    void MainWindow::Tag##family##Exec(short tag, SUB_POP *line) { RecordPageHandler("Tag" #family "Exec", tag, line); } \
    void MainWindow::Tag##family##DispExec(short tag, SUB_POP *line)                                                   \
    {                                                                                                                  \
        RecordPageHandler("Tag" #family "DispExec", tag, line);                                                        \
    }
MENU_STANDIN_FAMILIES(MENU_HANDLER_STANDIN)
#undef MENU_HANDLER_STANDIN

// The request as a mode task would get it: with the active window.
void MainWindow::exe_MenuTsk(T_MENU2TASK request)
{
    if (request.kind != 1 && request.kind != 2)
        return;
    request.window = last_mem->lstPanel.displayNo;
    keep(menuTaskLog, request);
}
