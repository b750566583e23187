// The FUNCTION knob and the soft keys on an open setup form. A knob turn
// moves the input focus from field to field: c_core has the front-panel key
// program press Tab or Shift+Tab, and the presses come back as key events
// on the main window, which holds the keyboard so that they walk its focus
// chain through the form's fields. In edit mode a turn changes the selected
// value instead; the knob push presses Space and enters or leaves edit mode.

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "comment.h"
#include "file_view.h"
#include "general.h"
#include "disp_qt.h"
#include "menu_layer.h"
#include "message.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

const short LIST_POSITION_MAX = 30000;
const short STEP_CAP = 3, STEP_CAP_WEB = 5;
const short UNIT_NAME_FIRST = 12, UNIT_NAME_LAST = 19;

// Forms with value fields worked by the knob, and forms with pages.
const unsigned char KNOB_FORMS[] = {14, 15, 19, 20, 26, 27, 29, 30};
const unsigned char PAGED_FORMS[] = {5, 14, 15, 17, 20, 26, 27, 29, 30};

template <size_t N> bool In(const unsigned char (&forms)[N], unsigned char form)
{
    return std::find(std::begin(forms), std::end(forms), form) != std::end(forms);
}

} // namespace

SetupForm *MainWindow::KnobForm()
{
    return GetTabStatus() && In(KNOB_FORMS, tDispQt.formNo) ? tabForm : nullptr;
}

void MainWindow::TabFocusTab(short delta)
{
    if (tabEditMode == 1)
        TabFocusEdit(delta);
    else
        TabFocusFocus(delta);
}

void MainWindow::TabFocusFocus(short delta)
{
    grabKeyboard();
    if (tDispQt.formNo == FILE_LIST_FORM) {
        short step = delta / 2;
        if (step == 0)
            step = delta > 0 ? 1 : -1;
        tDispQt.listPosition = short(std::clamp(tDispQt.listPosition + step, 0, int(LIST_POSITION_MAX)));
        if (GetTabStatus())
            tDispQt.listPosition = tabFileView->posSet(tDispQt.listPosition);
        return;
    }
    short n = short(std::abs(delta));
    if (tDispQt.formNo != 11 && tDispQt.formNo != 21 && n > STEP_CAP)
        n = comm->webKeyCounter != 0 ? STEP_CAP_WEB : STEP_CAP;
    if (delta > 0)
        send_parameter(P_FORM_TAB, 0, n);
    else if (delta < 0)
        send_parameter(P_FORM_SHIFT_TAB, 0, n);
}

void MainWindow::TabFocusEdit(short delta)
{
    SetupForm *f = KnobForm();
    if (f && f->getSelect() != SetupForm::NO_FIELD)
        f->setData(delta);
}

void MainWindow::TabSpaceTab()
{
    releaseKeyboard();
    send_parameter(P_FORM_SPACE, 0, 0);
    TabEditMode();
}

void MainWindow::TabEditMode()
{
    SetupForm *f = KnobForm();
    if (!f) {
        releaseKeyboard();
        return;
    }
    const short selected = f->getSelect();
    if (tDispQt.formNo == 26 && selected >= UNIT_NAME_FIRST && selected <= UNIT_NAME_LAST) {
        TagChangeCommentDisp();
        releaseKeyboard();
        return;
    }
    if (tabEditMode == 1) {
        tabEditMode = 0;
        f->setColor(selected);
        releaseKeyboard();
    } else if (selected == SetupForm::NO_FIELD) {
        releaseKeyboard();
    } else {
        tabEditMode = 1;
        f->setEditColor(selected);
        grabKeyboard();
    }
}

void MainWindow::TabEditModeOff()
{
    SetupForm *f = KnobForm();
    if (f && tabEditMode == 1) {
        tabEditMode = 0;
        f->eraseColor(f->getSelect());
    }
}

void MainWindow::TabChangeTab(short direction)
{
    TabEditModeOff();
    if (GetTabStatus() && In(PAGED_FORMS, tDispQt.formNo))
        tabForm->SlotTabSelect(direction);
}

void MainWindow::TabIpSet(short) {}
