// The menu engine: soft-key presses and knob steps walk the page tables,
// open and step the pop-up lists, edit value keys and hand the chosen item
// to the page handler of the display mode; drawing of a page on the soft
// keys; entering a display mode; and the page code each window keeps of its
// page (tEtcRecall).

#include <QTimer>

#include <cstdio>
#include <cstring>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

// Runs the soft-key menu from linked page tables. MenuDisp takes a key press or knob step and, by
// what the key's record holds, changes page, steps a pop-up list, edits a value or runs an action;
// TagExec then hands the tag to the handlers chosen by display mode and board. The state shared
// throughout is realDisp, the page on the keys, realPopDisp, the open list, and tEtc, the tag the
// knob works for. Drawing is not passive: MainMenuDisply reloads tEtc, pulls values back into
// range and records the page code of the current window, so realDisp must be set before it is
// called.
int16_t STATE_ON = 0;
// A key whose flag state is 1 is drawn blank and its press runs no handler. For a pop-up line, a
// state other than 0 takes the line out of the list.
int16_t STATE_OFF = 1;
// Stands in as the variable of records that have no value. Code recognises it by its address, so
// such records can be dereferenced without a null test.
int16_t menuDataDammy;
// Used as a marker by address: a list or option record that carries this very flag counts as
// empty, whatever its state reads.
FLAG nullOffFlag = {0, &STATE_ON, 0, 0};
VALUE nullNotValue = {&menuDataDammy, 0, 0, 0, 0, 1.0f, nullptr};
SUB_POP nullPopMenu = {0, "", &nullOffFlag, 0, nullptr, &nullNotValue};
TOP nullTopMenu = {0, nullptr, nullptr, &nullOffFlag, nullptr, nullptr, nullptr, &nullNotValue, nullptr};

namespace {

enum : unsigned short { P_MENU_UP = 664, P_MENU_DOWN = 665 };
const int ACTION_HIGHLIGHT_MS = 1500;

bool blank(const char *label) { return !label || !label[0]; }

// A removed line takes no position number, while a withheld one keeps its number and is just not
// shown or chosen. The difference decides which value of the variable selects the lines after it.
bool removed(const SUB_POP *line) { return *line->flag->state != 0; }

// The empty option list: the list of an empty option key.
bool empty_option_list(const SUB_POP *list) { return list && list->flag == &nullOffFlag; }

// The numbered lines of a list: position p is lines[p]; the variable is the
// first numbered line's.
struct Numbering {
    // Only the first `count` entries are filled; the rest are uninitialised and must not be read.
    SUB_POP *lines[MENU_POP_MAX];
    short count = 0;       // numbered lines
    short selectable = 0;  // numbered lines not withheld
    short length = 0;      // every line of the chain
    short *variable = nullptr;
    VALUE *value = nullptr;
};

// Walks the whole chain even once `lines` is full, so `length` still counts every line while
// further ones get no number. With no line left in the list, `variable` and `value` stay null, so
// callers test `count` before using them.
Numbering number_lines(SUB_POP *list)
{
    Numbering n;
    for (SUB_POP *l = list; l; l = l->next) {
        n.length++;
        if (removed(l) || n.count == MENU_POP_MAX)
            continue;
        if (n.count == 0) {
            n.value = l->value;
            n.variable = l->value->variable;
        }
        n.lines[n.count++] = l;
        if (!l->withheld)
            n.selectable++;
    }
    return n;
}

bool out_of_range(const VALUE *v) { return *v->variable > v->maximum || *v->variable < v->minimum; }

// The top page of each display mode by board: SDI and other boards,
// composite, MPEG.
struct ModeTop {
    TOP *other, *composite, *mpeg;
};
// Indexed directly by display mode, 0 to 10, as is MODE_FAMILIES. A new mode needs a row at the
// same place in both, and the limit tests on the mode raised.
const ModeTop MODE_TOPS[] = {
    {waveTopMenu, csWfmTopMenu, mpegWfmTopMenu},
    {vectorTopMenu, csVecTopMenu, mpegVecTopMenu},
    {pictureTopMenu, csPicTopMenu, mpegPicTopMenu},
    {audioTopMenu, audioTopMenu, audioTopMenu},
    {statusTopMenu, csStatTopMenu, mpegStatTopMenu},
    {eyeTopMenu, eyeTopMenu, eyeTopMenu},
    {debugTopMenu, debugTopMenu, debugTopMenu},
    {captureTopMenu, captureTopMenu, captureTopMenu},
    {systemTopMenu, systemTopMenu, systemTopMenu},
    {memoryTopMenu, memoryTopMenu, memoryTopMenu},
    {recallTopMenu, recallTopMenu, recallTopMenu},
};

// The task each display mode starts when it is entered, and its kind.
struct ModeTask {
    short mode;
    uint8_t task, kind;
};
// Searched by mode, not indexed, since task numbers differ from mode numbers: mode 2 starts task 3
// and mode 3 starts task 2. Mode 6 has no row, so entering it starts no task.
const ModeTask MODE_TASKS[] = {
    {0, 0, 2}, {1, 1, 2}, {2, 3, 2}, {3, 2, 2}, {4, 4, 2}, {5, 10, 2},
    {7, 5, 1}, {8, 6, 1}, {9, 7, 1}, {10, 8, 1},
};

// Page handler families by display mode and board: SDI and other boards,
// composite, MPEG. System mode takes the MPEG family while the PID-select
// mode is on.
using Handler = void (MainWindow::*)(short, SUB_POP *);
struct Family {
    Handler exec, disp;
};
// Pastes the family name into two member names: MENU_FAMILY(Wave) gives TagWaveExec and
// TagWaveDispExec.
#define MENU_FAMILY(f) {&MainWindow::Tag##f##Exec, &MainWindow::Tag##f##DispExec}
struct ModeFamilies {
    Family other, composite, mpeg;
};
const ModeFamilies MODE_FAMILIES[] = {
    {MENU_FAMILY(Wave), MENU_FAMILY(CsWfm), MENU_FAMILY(MpegWfm)},
    {MENU_FAMILY(Vector), MENU_FAMILY(CsVec), MENU_FAMILY(MpegVec)},
    {MENU_FAMILY(Picture), MENU_FAMILY(CsPic), MENU_FAMILY(MpegPic)},
    {MENU_FAMILY(Audio), MENU_FAMILY(Audio), MENU_FAMILY(Audio)},
    {MENU_FAMILY(Status), MENU_FAMILY(CsStatus), MENU_FAMILY(MpegStatus)},
    {MENU_FAMILY(Eye), MENU_FAMILY(Eye), MENU_FAMILY(Eye)},
    {MENU_FAMILY(Debug), MENU_FAMILY(Debug), MENU_FAMILY(Debug)},
    {MENU_FAMILY(Capture), MENU_FAMILY(Capture), MENU_FAMILY(Capture)},
    {MENU_FAMILY(System), MENU_FAMILY(System), MENU_FAMILY(System)},
    {MENU_FAMILY(Memory), MENU_FAMILY(Memory), MENU_FAMILY(Memory)},
    {MENU_FAMILY(Recall), MENU_FAMILY(Recall), MENU_FAMILY(Recall)},
};
#undef MENU_FAMILY
const Family MPEG_PID_SELECT = {&MainWindow::TagMpegExec, &MainWindow::TagMpegDispExec};

// The table must end with a null pointer. Records match by address, so a copy of a VALUE is not
// found.
bool listed(VALUE *const *table, const VALUE *v)
{
    for (; *table; table++)
        if (*table == v)
            return true;
    return false;
}

} // namespace

// Gives null for a mode above 10, which includes the 255 used elsewhere for the current mode.
TOP *mode_top_page(unsigned char mode, short board)
{
    if (mode > 10)
        return nullptr;
    const ModeTop &t = MODE_TOPS[mode];
    return board == ID_COMPOSITE ? t.composite : board == ID_MPEG ? t.mpeg : t.other;
}

// --- key press and knob step ------------------------------------------------

void MainWindow::MenuDisp(unsigned short key, short step)
{
    static unsigned short backupKeyData;
    if (key == 255)
        return;
    // A knob step has no key of its own: it goes to the key remembered from the last press or page
    // change, whatever `key` the caller passes.
    if (step != 0)
        key = backupKeyData;
    else
        backupKeyData = key;
    if (key > 6 || !realDisp)
        return;

    FunctionDispOnAndTimerOn();
    MenuPointer(key, -1);
    TOP &e = realDisp[key];
    const short state = *e.flag->state;

    // Navigation: plain, or through the key's option next-record.
    const auto next_page = [&] {
        // A `next` that points at this key's own optionNext entry is an indirection: the page is
        // then that entry's `next`, or none while the entry carries the empty marker. It is a
        // lambda because it must be evaluated again after the handler has run.
        TOP *t = e.next;
        if (t && optionNext && t == &optionNext[key])
            t = t->flag == &nullOffFlag ? nullptr : t->next;
        return t;
    };
    TOP *target = next_page();
    if (state == 0 && target && step == 0) {
        if (e.flag->tag != 0)
            TagExec(1, e.flag->tag, nullptr, 255);
        // The handler may have pointed the key at another page.
        if (TOP *t = next_page())
            target = t;
        // A handler sets menuMoveCtrl to 1 to keep the menu on the present page. The request is
        // cleared as it is read, so it holds for one press.
        const short ctrl = menuMoveCtrl;
        menuMoveCtrl = 0;
        if (ctrl == 1) {
            realPopDisp = nullptr;
            return;
        }
        MenuTop2Top(&target);
        // Set before the drawing below, because MainMenuDisply takes the values and list labels
        // from realDisp, not from the page passed to it.
        realDisp = target;
        FunctionPopClear(0);
        unsigned short pre = 255;
        for (unsigned short k = 0; k < 7 && pre == 255; k++)
            if (realDisp[k].flag->preselect == 1)
                pre = k;
        // `pre` is the first key marked for preselection, or 255 for none, in which case tEtc
        // comes from key 6 of the new page.
        MainMenuDisply(pre, realDisp, -1);
        // Moves the knob to the preselected key, so that the next step edits it without a press.
        if (pre != 255)
            backupKeyData = pre;
        realPopDisp = nullptr;
        return;
    }

    // A pop-up list: the first press shows it, each press within the
    // list-box timer applies the next choice.
    if (state == 0 && e.pop && !empty_option_list(e.pop) && step == 0) {
        Numbering n = number_lines(e.pop);
        if (n.count == 0 || n.variable == &menuDataDammy)
            return;
        // After a timeout the list counts as closed, so this press shows it again instead of
        // moving the choice.
        if (listBoxTimedOut) {
            listBoxTimedOut = 0;
            realPopDisp = nullptr;
        }
        if (realPopDisp != e.pop) {
            FunctionPopClear(0);
            realPopDisp = e.pop;
            MainMenuDisply(key, realDisp, -1);
            MainPopDisply(key, n.variable, n.selectable, n.length, e.pop);
            return;
        }
        if (n.selectable > 1) {
            short p = *n.variable;
            do {
                p = p + 1 >= n.count || p < 0 ? 0 : p + 1;
            } while (n.lines[p]->withheld);
            *n.variable = p;
        }
        // Null when the variable names no line that is drawn, and then no handler runs.
        SUB_POP *l = MainPopDisply(key, n.variable, n.selectable, n.length, e.pop);
        if (l && l->flag->tag != 0) {
            TagExec(1, l->flag->tag, l, 255);
            MainMenuDisply(key, realDisp, -1);
        }
        return;
    }

    // A value key: step or reset it; its knob code becomes the tag.
    if (e.value->variable != &menuDataDammy && state != 1) {
        // A plain press arrives with step 0, which leaves an in-range value as it is and just
        // selects the key for the knob.
        MenuInputMode(key, step);
        // Must come before TagExec: for a key with a first label line, this call loads tEtc from
        // the key's knob code, and TagExec passes that as the tag.
        MainMenuDisply(key, realDisp, -1);
        FunctionPopClear(0);
        TagExec(1, tEtc, nullptr, 255);
        FunctionPopClear(0);
        SetFunctionColorSelect(key, -1);
        realPopDisp = nullptr;
        return;
    }

    // An action key, highlighted until the list-box timer restores the colours.
    if (blank(e.line1) || state == 1)
        return;
    FunctionPopClear(0);
    MainMenuDisply(255, realDisp, -1);
    if (e.flag->tag != 0)
        TagExec(1, e.flag->tag, nullptr, 255);
    SetFunctionColorSelect(key, -1);
    listBoxTimer->start(ACTION_HIGHLIGHT_MS);
    // Drawn a second time because the handler may have changed flags, values or realDisp itself
    // since the first drawing.
    MainMenuDisply(255, realDisp, -1);
    realPopDisp = nullptr;
}

// --- drawing ---------------------------------------------------------------

void MainWindow::MainMenuDisply(unsigned short selected, TOP *page, short panel)
{
    if (!page)
        return;
    // On the main keys, 255 selects no key and takes the tag of key 6. A blank or switched-off
    // selected key ends the call here, before anything is drawn or tEtc is changed.
    if (panel == -1) {
        if (selected == 255) {
            tEtc = *page[6].knob;
        } else if (selected < 7 && !blank(page[selected].line1) && *page[selected].flag->state != 1) {
            tEtc = *page[selected].knob;
        } else {
            return;
        }
    } else {
        SetFunctionCharColorDefault(panel == 0 ? 0 : -1);
    }
    for (unsigned short k = 0; k < 7; k++) {
        const TOP &e = page[k];
        // The flag state counts only on the main keys; on other panels a key is empty just when it
        // has no first line.
        const bool empty = blank(e.line1) || (panel == -1 && *e.flag->state == 1);
        const bool highlight = k == selected && (!empty || panel == 0);
        if (empty)
            FunctionList(k, "", "", highlight, panel);
        else
            FunctionList(k, e.line1, e.line2, highlight, panel);
        if (panel == 0 || empty || !realDisp)
            continue;
        const TOP &shown = realDisp[k];
        if (GetDispMode(0, -1) == MODE_RECALL) {
            const char *name = MenuPresetStatusGet(k);
            if (!blank(name))
                FunctionStatusCharRecall(k, name);
        } else if (!shown.pop || empty_option_list(shown.pop)) {
            // Step 0 changes no valid value but puts an out-of-range one back to its initial
            // value, then draws it. Keys without a value are left alone.
            MenuInputMode(k, 0);
        } else if (const char *label = MenuPopStatusGet(k)) {
            FunctionStatusChar(k, label);
        }
    }
    if (panel == -1)
        RecallMenuDataMake(GetWindow(-1), nullptr, -1);
}

// Draws the open list and returns the chosen line, or null if the variable names a withheld line
// or none. `position` counts as number_lines does, while `row` counts drawn lines: in a list of A,
// a removed B, a withheld C and D, D is position 2 on row 1.
SUB_POP *MainWindow::MainPopDisply(unsigned short key, short *variable, short, short length, SUB_POP *list)
{
    SUB_POP *result = nullptr;
    short position = 0, row = 0;
    SUB_POP *l = list;
    for (short i = 0; i < length && l; i++, l = l->next) {
        if (removed(l))
            continue;
        const short p = position++;
        if (l->withheld)
            continue;
        const bool chosen = p == *variable;
        FunctionPopChar(key, row, 0, l->label, chosen ? 1 : -1);
        row++;
        if (chosen)
            result = l;
    }
    FunctionPopDisplay(key);
    return result;
}

const char *MainWindow::MenuPopStatusGet(unsigned short key, short)
{
    if (!realDisp || key > 6)
        return nullptr;
    Numbering n = number_lines(realDisp[key].pop);
    if (n.count == 0 || n.variable == &menuDataDammy)
        return nullptr;
    // Repairs the variable as a side effect. The limits of the VALUE need not agree with the
    // number of lines present, so the position is checked against `count` as well.
    if (out_of_range(n.value))
        *n.variable = n.value->initial;
    const short p = *n.variable;
    return p >= 0 && p < n.count ? n.lines[p]->label : nullptr;
}

// Applies a knob step to the key's variable and shows the result; -1 means there is no page, key
// or value to work on. A step of 4095 is not an amount but the request for the initial value.
int MainWindow::MenuInputMode(unsigned short key, short step)
{
    if (!realDisp || key > 6)
        return -1;
    VALUE *v = realDisp[key].value;
    if (v->variable == &menuDataDammy)
        return -1;
    short &x = *v->variable;
    // Repair comes before stepping: with limits 0 to 100, initial value 50 and a stored 120, a
    // step of 2 gives 52, not 100.
    if (out_of_range(v) || step == 4095)
        x = v->initial;
    if (step != 4095) {
        // Summed as int, so that a large step cannot wrap in a short before it is clamped: 98 plus
        // 5 with maximum 100 stores 100.
        const int sum = x + step;
        if (step >= 0)
            x = sum > v->maximum ? v->maximum : sum;
        else
            x = sum < v->minimum ? v->minimum : sum;
    }
    MenuItemValue(key, v->variable, v);
    return 0;
}

void MainWindow::MenuItemValue(unsigned short key, short *variable, VALUE *value)
{
    if (value->labels) {
        // The value counts nodes from the head of the list. A value past the end shows the last
        // label, and a negative one the first.
        MENU_LABEL *node = value->labels;
        for (short i = 0; i < *variable && node->next; i++)
            node = node->next;
        // The table tests come before the test for scale 1, so a listed percent value of 50 with
        // scale 1 is shown as 0.5 and not as the whole number 50.
        FunctionStatusChar(key, node->text);
    } else if (listed(menuPercentValues, value)) {
        FunctionStatusFloat(key, *variable * value->scale / 100);
    } else if (listed(menuHuemapValues, value)) {
        FunctionStatusFloat_Hm(key, *variable * value->scale / 10);
    } else if (value->scale == 1.0f) {
        FunctionStatusShort(key, *variable);
    } else {
        FunctionStatusFloat(key, *variable * value->scale);
    }
}

// --- page handlers and mode entry --------------------------------------------

void MainWindow::TagExec(unsigned char exec, short tag, SUB_POP *line, unsigned char mode)
{
    const short board = GetId(-1);
    if (mode == 255) {
        mode = (unsigned char)GetDispMode(0, -1);
        if (tag == 253 || tag == 254)
            mode = 0;
    }
    if (exec > 1 || mode > 10)
        return;
    const ModeFamilies &row = MODE_FAMILIES[mode];
    // Chosen once, so both handlers come from the same family even if the first one changes the
    // mode.
    Family f = board == ID_COMPOSITE ? row.composite : board == ID_MPEG ? row.mpeg : row.other;
    if (mode == 8 && IsMpegPidSelectMode())
        f = MPEG_PID_SELECT;
    if (exec == 1)
        (this->*f.exec)(tag, line);
    (this->*f.disp)(tag, line);
}

// Enters a display mode, with 255 for the current one. With `keep` set the present page stays,
// except in recall mode, which starts from its top page each time.
void MainWindow::menuExec(unsigned char keep, unsigned char mode, char close)
{
    if (mode == 255)
        mode = (unsigned char)GetDispMode(0, -1);
    realPopDisp = nullptr;
    if (keep == 0 && close == -1)
        NextErase();
    if (mode <= 10) {
        if (mode == MODE_RECALL || !keep) {
            realDisp = mode_top_page(mode, GetId(-1));
            if (mode == 9 && tDispQt.memoryPageVariant)
                realDisp = memoryNeoTopMenu;
        }
        MenuTop2Top(&realDisp);
    }
    for (const ModeTask &t : MODE_TASKS) {
        if (t.mode != mode)
            continue;
        // Runs the display handler alone, for the mode being entered and before its task is
        // requested.
        TagExec(0, 255, nullptr, mode);
        T_MENU2TASK request = {};
        request.task = t.task;
        request.tag = 255;
        request.kind = t.kind;
        Menu2Task(request);
    }
    if (realDisp) {
        MainMenuDisply(255, realDisp, -1);
        SetFunctionCharColorDefault(-1);
    }
}

void MainWindow::Menu2Task(T_MENU2TASK request) { exe_MenuTsk(request); }

// The array must end with a null pointer. Only display handlers run, so no line's action is
// carried out, and lines with tag 0 are passed over.
void MainWindow::InitDispFlag(SUB_POP **lines)
{
    for (; *lines; lines++)
        if ((*lines)->flag->tag != 0)
            TagExec(0, (*lines)->flag->tag, *lines, 255);
}

int MainWindow::InitMenuFlag(short, void *) { return 0; }

// --- soft-key drawing ---------------------------------------------------------

void MainWindow::FunctionList(unsigned char key, const char *line1, const char *line2, unsigned char selected,
                              short panel)
{
    const short row = panel == 0 ? 0 : -1;
    SetFunctionChar(key, line1, line2, row);
    if (selected == 1)
        SetFunctionColorSelect(key, row);
    if (panel == -1)
        FunctionFrame();
}

void MainWindow::FunctionFrame() { FunctionDispOnAndTimerOn(); }
void MainWindow::FunctionStatusShort(unsigned char key, short value) { SetFunctionParam(key, value, -1); }
void MainWindow::FunctionStatusFloat(unsigned char key, float value) { SetFunctionParam(key, value, -1); }
void MainWindow::FunctionStatusFloat_Hm(unsigned char key, float value) { SetFunctionParam_Hm(key, value, -1); }

void MainWindow::FunctionStatusChar(unsigned char key, const char *text)
{
    // The cast selects the text form of SetFunctionParam; the status functions above use the same
    // name with numbers.
    SetFunctionParam(key, reinterpret_cast<const unsigned char *>(text), -1);
}

void MainWindow::FunctionStatusCharRecall(unsigned char key, const char *text)
{
    SetFunctionParamRecall(key, reinterpret_cast<const unsigned char *>(text), -1);
}

// --- page codes -------------------------------------------------------------------

// The name of the preset on a recall key: the first line of its file.
const char *MainWindow::MenuPresetStatusGet(unsigned short key, short)
{
    // One static buffer serves each call, so the text must be used before the next call. Key 6, a
    // missing page or a key that is not active gives an empty name.
    static char name[21];
    name[0] = 0;
    if (key > 5 || !realDisp || *realDisp[key].flag->state != 0)
        return name;
    const QByteArray line = preset_comment(tDispQt.recallNumber + key).toLatin1();
    memcpy(name, line.constData(), line.size());
    name[line.size()] = 0;
    return name;
}

// Stores the code of a page for a window and sends both halves as parameters. Without `page` it
// takes the one on the keys. Modes outside 0 to 5 leave the stored code alone but still send it.
void MainWindow::RecallMenuDataMake(short window, TOP *page, char force)
{
    static short backupWindow = 255;
    static TOP *backupRealDisp[4];
    const short win = GetWindow(window);
    if (win < 0 || win > 3)
        return;
    if (!page)
        page = realDisp;
    // Redrawing the same page in the same window sends nothing again. A `force` other than -1
    // skips this test.
    if (force == -1 && page == backupRealDisp[win] && win == backupWindow)
        return;
    T_DISPLAY &d = last_mem->lstPresetData[win].pstDisplay;
    const short mode = GetDispMode(0, win);
    if (mode >= 0 && mode <= 5) {
        for (const T_ETC_RECALL &r : tEtcRecall) {
            // Written before the row is tested, so a page not in the table ends up with the code
            // of the row that stops the search. The high byte goes to menuUp and the low byte to
            // menuDown: 0x0102 is kept as 1 and 2.
            d.menuUp = r.code >> 8;
            d.menuDown = r.code & 0xFF;
            if (win == GetWindow(-1)) {
                tDisplay.menuUp = d.menuUp;
                tDisplay.menuDown = d.menuDown;
            }
            if (r.page == page || r.code == 0x7FFF || !r.page)
                break;
        }
    }
    backupWindow = win;
    backupRealDisp[win] = page;
    send_parameter(P_MENU_UP, win, d.menuUp);
    send_parameter(P_MENU_DOWN, win, d.menuDown);
}

// Rebuilds the code as menuUp * 256 + menuDown, so 1 and 2 give 258, and points realDisp at its
// page. An unknown code leaves realDisp unchanged. Nothing is drawn here; that is left to the
// caller.
void MainWindow::RecallMenuDataGet(short window)
{
    const short win = GetWindow(window);
    if (win < 0 || win > 3)
        return;
    const T_DISPLAY &d = last_mem->lstPresetData[win].pstDisplay;
    const uint16_t code = (uint16_t)(d.menuUp * 256 + d.menuDown);
    for (const T_ETC_RECALL &r : tEtcRecall) {
        if (r.code == code) {
            realDisp = r.page;
            return;
        }
        if (r.code == 0x7FFF || !r.page)
            return;
    }
}

// Looks a page up without storing or sending anything. Unlike RecallMenuDataMake it reports a page
// that is not in the table, with 0xFFFF.
unsigned short MainWindow::MenuCheck(TOP *page)
{
    for (const T_ETC_RECALL &r : tEtcRecall)
        if (r.page && r.page == page)
            return r.code;
    return 0xFFFF;
}
