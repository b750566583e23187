// The memory page: the preset page (comment, store, delete, recall and the
// copies of all presets between internal and USB memory) and the option-key
// file page, which saves and loads the option keys of the waveform and
// vector menus as a ".ve" file on USB memory.

#include <fstream>
#include <sstream>

#include "QD_TaskScale.h"
#include "comment.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "name_input.h"
#include "setup_form.h"
#include "shell_command.h"
#include "ve_file.h"
#include "win_main.h"

namespace {

enum { TASK_MEMORY = 7, ITEM_LAST = 35, ITEM_ANY = 255 };
enum : short { FILE_KIND_VE = 7 };
const int WAVE_PAGES = 4, VECTOR_PAGES = 3, PAGE_KEYS = 7;
const char VE_DIRECTORY[] = "/mnt/ext/pst/";

// One menu's rows of the option-key table and its source pages.
struct OptionMenu {
    int flagRow;
    TOP *const *pages;
    int pageCount;
    short mode;
};
const OptionMenu OPTION_MENUS[] = {{0, initWaveTopTableData, WAVE_PAGES, 0},
                                   {3, initVectorTopTableData, VECTOR_PAGES, 1}};
const int APPLIED_SLOTS = 6;

} // namespace

FILE_VIEW *MainWindow::OpenFileView()
{
    return GetTabStatus() && tDispQt.formNo == FILE_LIST_FORM ? tabFileView : nullptr;
}

void MainWindow::TagMemoryExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMemoryExec", tag, line);
    T_MENU2TASK r = {};
    r.task = TASK_MEMORY;
    r.tag = (tag >= 0 && tag <= ITEM_LAST) || tag == ITEM_ANY ? uint8_t(tag) : 0;
    r.kind = 1;
    r.value = line ? *line->value->variable : 255;
    const bool comment = GetTabStatus() && tDispQt.formNo == 21, name = GetTabStatus() && tDispQt.formNo == 11;
    if (tag == 1) {
        TabMake(21, -1);
    } else if (tag >= 2 && tag <= 7) {
        if (comment)
            text_cell_key(*tabComment, tag - 2);  // the comment page
    } else if (tag == 8 || tag == 31) {
        TabErase(0);
        TabMake(FILE_LIST_FORM, -1);
    } else if (tag == 9) {
        FILE_VIEW *list = OpenFileView();
        const short exists =
            !list ? 0 : tDispQt.fileKind == FILE_KIND_VE ? list->SelectFileCheckVe() : list->SelectFileCheckMemory();
        menuMoveCtrl = exists == -1 ? 2 : 1;
        r.kind = exists == -1 ? 0 : 1;
    } else if (tag == 24) {
        TabMake(11, -1);
    } else if (tag >= 25 && tag <= 30) {
        if (name)
            text_cell_key(*tabNameInput, tag - 25);  // the name page
    }
    Menu2Task(r);
}

void MainWindow::TagMemoryDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagMemoryDispExec", tag, line);
    tMemoryDisp[0] = last_mem->lstSystem.usbMemory != 0 ? 1 : 0;
    tMemoryDisp[1] = tDispQt.menuVariant != 0 && GetId(-1) == ID_SDI ? 0 : 1;
}

// --- option-key files ----------------------------------------------------------

void MainWindow::SaveFileVe()
{
    const QString name = tDispQt.currentFileName ? *tDispQt.currentFileName : QString();
    if (!is_store_file_name(name)) {
        printf("GUI: option-key file name refused: \"%s\"\n", name.toLatin1().constData());
        return;
    }
    // Whole or not at all: a full medium keeps the file it had.
    std::ostringstream out;
    ve_write(out, tDispQt.optionMenuCopy);
    if (!SaveTextFile(VE_DIRECTORY, name + ".ve", out.str(), "OPEN TRUE VE"))
        return;
    SHELL_COMMAND().DiskSync();
}

void MainWindow::LoadFileVe()
{
    FILE_VIEW *list = OpenFileView();
    const QString name = list ? list->GetFileMemory() : QString();
    if (!name.isEmpty()) {
        if (!is_store_file_name(name)) {
            printf("GUI: option-key file name refused: \"%s\"\n", name.toLatin1().constData());
        } else {
            std::ifstream in((VE_DIRECTORY + name).toStdString(), std::ios::binary);
            if (in) {
                ve_parse(in, tDispQt.optionMenuCopy);
                SHELL_COMMAND().DiskSync();
            }
        }
    }
    // The first six slots of each menu take the keys the table names; a slot
    // whose page or key lies outside its menu's lists is left as it is.
    for (const OptionMenu &m : OPTION_MENUS)
        for (int i = 0; i < APPLIED_SLOTS; i++) {
            const int16_t(&t)[6][7] = tDispQt.optionMenuCopy;
            if (t[m.flagRow][i] != 1)
                continue;
            const short page = t[m.flagRow + 1][i], key = t[m.flagRow + 2][i];
            if (page < 0 || page >= m.pageCount || key < 0 || key >= PAGE_KEYS) {
                printf("GUI: option key %d of menu %d skipped: page %d key %d\n", i, m.mode, page, key);
                continue;
            }
            optionPageIndex = page;
            optionColumn = key;
            MenuOptionCopy(short(i), m.pages[page][key], m.mode);
        }
}
