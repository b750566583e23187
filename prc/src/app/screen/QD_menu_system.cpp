// The system pages: the unit setup forms by slot, the platform (general)
// setup form, date and time, system information, initialisation, the LCD or
// aspect key and the key lock; and the hand-over of a unit name from the
// general form to the on-screen keyboard and back, which keeps the general
// form's unapplied edits in the backup records meanwhile.

#include <QDateTime>

#include <algorithm>
#include <cstring>

#include "comment.h"
#include "disp_qt.h"
#include "general.h"
#include "last_mem.h"
#include "message.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

enum { TASK_SYSTEM = 6, ITEM_LAST = 57 };
enum : unsigned short { P_WAVE_OFF = 108, P_WAVE_ON = 109 };
enum : short { TYPE_SDI = 1, TYPE_AUDIO = 3, TYPE_EYE = 4, TYPE_MPEG = 6, TYPE_AUDIO_LOUDNESS = 7, TYPE_OUTPUT = 8 };
// Index of the first unit name among the general form's items: getSelect() minus this gives the
// name's place in tBackupUnitDisp, so item 12 is name 0.
const short UNIT_NAME_FIRST = 12;
const short COMMENT_FORM = 21, GENERAL_FORM = 26;

// The form and the PREV/NEXT keys (element 7 of tSystemDisp) of a slot's
// unit by its board type.
struct UnitForm {
    short type;
    unsigned char form;
    short paging;  // element 7: 0 shown, 1 hidden
};
// TYPE_MPEG has no row because its key also switches menus, which TagSlotDisp does itself; a type
// found neither here nor there opens no form.
const UnitForm UNIT_FORMS[] = {
    {TYPE_SDI, 15, 0}, {TYPE_EYE, 14, 0}, {TYPE_AUDIO, 20, 1}, {TYPE_AUDIO_LOUDNESS, 20, 1}, {TYPE_OUTPUT, 28, 1},
};

} // namespace

// Visibility of a slot's unit key, 0 shown and 1 hidden, from the board type in the slot. Unknown
// types count as hidden. TagSystemExec also uses the result to choose between a slot and the one
// two places on.
short MainWindow::TagSlotFlag(short slot)
{
    switch (GetIdSub(slot)) {
    case TYPE_SDI:
    case TYPE_MPEG:
    case TYPE_OUTPUT:
        return 0;
    case TYPE_EYE:
        return GetEyeVerSub(slot) < 2 ? 1 : 0;
    case TYPE_AUDIO:
    case TYPE_AUDIO_LOUDNESS:
        return slot >= 0 && slot < 4 ? 0 : 1;
    default:
        return 1;
    }
}

// Opens the setup form of the unit in the slot. Table types need only their form and paging state;
// an MPEG unit also gets its menu hooked in below the key.
void MainWindow::TagSlotDisp(short slot)
{
    const short type = GetIdSub(slot);
    for (const UnitForm &u : UNIT_FORMS)
        if (u.type == type) {
            tSystemDisp[7] = u.paging;
            TabMake(u.form, slot);
            return;
        }
    // realDisp is indexed by slot below, so the null and range checks must come first.
    if (type != TYPE_MPEG || !realDisp || slot < 0 || slot > 6)
        return;
    // The unit key of an MPEG unit leads into the PID-select pages.
    tSystemDisp[7] = 0;
    realDisp[slot].next = mpegTopMenu;
    // The mode change and the form creation run between these two parameters; a return added in
    // between would leave out the closing P_WAVE_ON.
    send_parameter(P_WAVE_OFF, 0, 0);
    EnterMpegPidSelectMode(slot);
    TabMake(27, slot);
    send_parameter(P_WAVE_ON, 0, 0);
}

void MainWindow::TagSystemExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagSystemExec", tag, line);
    T_MENU2TASK r = {};
    r.task = TASK_SYSTEM;
    // Only the posted item falls back to 0; the switch below still works on the tag as it came.
    r.tag = tag >= 0 && tag <= ITEM_LAST ? uint8_t(tag) : 0;
    r.kind = 1;
    r.value = line ? *line->value->variable : 255;
    switch (tag) {
    case 1: case 2: case 5: case 6:
        TagSlotDisp(short(tag - 1));
        break;
    case 3: case 4: {
        const short slot = short(tag - 1);
        // Tags 3 and 4 stand for slots 2 and 3, or for 4 and 5 when those are hidden: tag 4 gives
        // slot 3, and with flag 1 there slot 5 opens. TagSystemDispExec shows the keys by the same
        // rule, so change both together.
        TagSlotDisp(TagSlotFlag(slot) == 0 ? slot : short(slot + 2));
        break;
    }
    case 7: case 25: case 36:
        TabErase(0);
        break;
    case 8: case 37:
        TabChangeTab(-1);
        break;
    case 9: case 38:
        TabChangeTab(1);
        break;
    case 10: case 32: case 39:
        TabErase(1);
        break;
    case 26: {
        // The date page opens on the present moment.
        const QDateTime now = QDateTime::currentDateTime();
        // All six fields come from the one reading above, so they cannot straddle a change of
        // second or day.
        tSystemD.dateYear = int16_t(now.date().year());
        tSystemD.dateMonth = int16_t(now.date().month());
        tSystemD.dateDay = int16_t(now.date().day());
        tSystemD.dateHour = int16_t(now.time().hour());
        tSystemD.dateMinute = int16_t(now.time().minute());
        tSystemD.dateSecond = int16_t(now.time().second());
        break;
    }
    case 31:
        TabMake(16, -1);
        break;
    case 33:
        menuMoveCtrl = 1;
        break;
    case 35:
        TabMake(GENERAL_FORM, -1);
        break;
    case 41: case 42: case 43: case 44: case 45: case 46:
        // The text keys act only while the comment form is open; tags 41 to 46 become key numbers
        // 0 to 5.
        if (GetTabStatus() && tDispQt.formNo == COMMENT_FORM)
            text_cell_key(*tabComment, tag - 41);
        break;
    case 47:
        TagChangeGeneralDisp();
        break;
    }
    Menu2Task(r);
}

void MainWindow::TagSystemDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagSystemDispExec", tag, line);
    const T_SYSTEM &s = tSystemD;
    tSystemDisp[6] = s.etherSelect == 0 ? 1 : 0;
    tSystemDisp[0] = TagSlotFlag(0);
    tSystemDisp[1] = TagSlotFlag(1);
    if (comm->model == 1) {
        // UNIT3 and UNIT4 stand for slots 2 and 3, or 4 and 5 where 2 and 3
        // hold nothing to set up.
        tSystemDisp[2] = TagSlotFlag(2) == 1 ? TagSlotFlag(4) : 0;
        tSystemDisp[3] = TagSlotFlag(3) == 1 ? TagSlotFlag(5) : 0;
        // Slots 4 and 5 are reached through the third and fourth keys here, so their own keys stay
        // hidden.
        tSystemDisp[4] = tSystemDisp[5] = tSystemDisp[11] = 1;
    } else {
        for (short k = 2; k < 6; k++)
            tSystemDisp[k] = TagSlotFlag(k);
        tSystemDisp[11] = EnableStatusQ_Log(-1) ? 0 : 1;
    }
    tSystemDisp[8] = s.etherTimeServerSelect == 1 ? 1 : 0;
}

// Fills the sixth key of the system menu by model: models 0 and 2 get the LCD key without a
// pop-up, the others the aspect key with one.
void MainWindow::iniSystemTopF6()
{
    TOP &key = systemTopMenu[5];
    if (comm->model != 0 && comm->model != 2) {
        key.line1 = "ASPECT ";
        key.line2 = "";
        key.flag = &systemAspectFlag;
        key.pop = &systemPopAspectMenu;
    } else {
        key.line1 = "LCD";
        key.line2 = "OFF";
        key.flag = &systemLcdOffFlag;
        key.pop = nullptr;
    }
}

// --- unit-name hand-over ------------------------------------------------------------

void MainWindow::TagChangeCommentDisp()
{
    // Non-null pointers mark a hand-over in progress; TagChangeGeneralDisp tests pBackupUnitDisp
    // before it stores a name.
    pBackupUnitDisp = &tBackupUnitDisp;
    pBackupSystemD = &tBackupSystemD;
    pBackupPanel = &tBackupPanel;
    pBackupCaptureD = &tBackupCaptureD;
    // The edits are read out of the general form before TabMake below switches to the comment
    // form.
    tBackupSystemD = tabGeneral->FlagExec_System(tSystemD);
    tBackupCaptureD = tabGeneral->FlagExec_Capture(tCaptureD);
    tBackupPanel = tabGeneral->FlagExec_Panel(tPanel);
    tBackupUnitDisp = tabGeneral->FlagExec_UnitDisp(tUnitDisp);
    // Item 15 gives name 3; an item outside 12 to 19 is clamped to the first or last name.
    tabChangePos = uint8_t(std::clamp(tabGeneral->getSelect() - UNIT_NAME_FIRST, 0, 7));
    realDisp = systemCommnetMenu;
    MainMenuDisply(255, systemCommnetMenu, -1);
    unitNameSwitching = true;
    TabMake(COMMENT_FORM, -1);
    unitNameSwitching = false;
}

// The way back: stores the typed name in the backup record, reopens the general form and ends the
// hand-over. Without an open comment form or a hand-over the name step is skipped, but the form
// still opens.
void MainWindow::TagChangeGeneralDisp()
{
    if (GetTabStatus() && tDispQt.formNo == COMMENT_FORM && pBackupUnitDisp) {
        char *name = tBackupUnitDisp.name[tabChangePos % 8];
        const QByteArray text = tabComment->FlagExec().toLatin1();
        // Clearing the whole field first removes the tail of a longer old name, and copying at
        // most size minus one bytes keeps the terminating zero.
        memset(name, 0, sizeof(tBackupUnitDisp.name[0]));
        memcpy(name, text.constData(), std::min(size_t(text.size()), sizeof(tBackupUnitDisp.name[0]) - 1));
    }
    unitNameSwitching = true;
    TabMake(GENERAL_FORM, -1);
    unitNameSwitching = false;
    TabChangeTab(-1);
    // Comes last, so that the backup pointers are still set while the general form is made.
    EndUnitNameHandOver();
}

// Drops only the pointers; the backup records keep their contents until the next hand-over
// overwrites them.
void MainWindow::EndUnitNameHandOver()
{
    pBackupSystemD = nullptr;
    pBackupCaptureD = nullptr;
    pBackupPanel = nullptr;
    pBackupUnitDisp = nullptr;
}
