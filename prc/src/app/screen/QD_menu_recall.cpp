// The recall page of the recall mode: six keys show the preset numbers of a
// group of six (presets 1 to 60), the seventh pages on to the next group;
// the value lines show the stored preset names (MenuPresetStatusGet).

#include <cstdio>

#include "disp_qt.h"
#include "win_main.h"

namespace {

enum { TASK_RECALL = 8, RECALL_KEYS = 6, RECALL_MORE = 7, RECALL_SELECT = 10, LAST_GROUP = 54 };

} // namespace

void MainWindow::RecallNumberSet()
{
    for (int k = 0; k < RECALL_KEYS; k++) {
        snprintf(tRecallFunc[k], sizeof(tRecallFunc[k]), " NO. %2d", tDispQt.recallNumber + k + 1);
        tRecallDisp[k] = 0;
    }
}

void MainWindow::RecallNumberCalc(short direction)
{
    short n = tDispQt.recallNumber + (direction >= 0 ? RECALL_KEYS : -RECALL_KEYS);
    if (n > LAST_GROUP + RECALL_KEYS - 1)
        n = 0;
    else if (n < 0)
        n = LAST_GROUP;
    tDispQt.recallNumber = n;
}

void MainWindow::TagRecallExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagRecallExec", tag, line);
    T_MENU2TASK r = {};
    r.task = TASK_RECALL;
    r.tag = (tag >= 1 && tag <= RECALL_MORE) || tag == RECALL_SELECT ? (uint8_t)tag : 0;
    r.kind = 1;
    r.value = line ? *line->value->variable : 255;
    Menu2Task(r);
}

void MainWindow::TagRecallDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagRecallDispExec", tag, line);
    if (tag == RECALL_MORE)
        RecallNumberCalc(1);
    RecallNumberSet();
}
