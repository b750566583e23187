// The frame the setup forms share: the selection over the edit list, its
// three colour states and page turning.

#include "setup_form.h"

#include <QCheckBox>
#include <QTabWidget>

#include <cstring>

#include "param_dictionary.h"

void FormEdit::focusOutEvent(QFocusEvent *e)
{
    // The base class handles the focus loss first, so a slot on lostFocus finds the line edit done
    // with its own work.
    QLineEdit::focusOutEvent(e);
    emit lostFocus();
}

SetupForm::SetupForm(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

SetupForm::~SetupForm()
{
    // findChildren searches recursively, so widgets nested in pages and group boxes are cut off
    // too.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

short SetupForm::getSelect() { return select; }

void SetupForm::funcSelect() { SlotSelect(); }

void SetupForm::SlotSelect()
{
    // Starting from NO_FIELD leaves that value standing when no entry of the list matches the
    // focus.
    select = NO_FIELD;
    // The focus within the main window, also while another window is active.
    const QWidget *focus = window()->focusWidget();
    for (int i = 0; i < editCount && i < int(editList.size()); i++) {
        if (editList[i] == focus) {
            select = short(i);
            setColor(short(i));
        } else {
            eraseColor(short(i));
        }
    }
}

void SetupForm::setData(short) {}

void SetupForm::Paint(short i, const QColor &text, const QColor &base)
{
    QPalette p = editList[i]->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, base);
    editList[i]->setPalette(p);
}

void SetupForm::setColor(short i)
{
    if (i < 0 || i >= editCount || size_t(i) >= editList.size())
        return;
    editList[i]->setFocus();
    Paint(i, QColor(255, 255, 255), QColor(0, 0, 127));
}

void SetupForm::setEditColor(short i)
{
    if (i < 0 || i >= editCount || size_t(i) >= editList.size())
        return;
    // setData is virtual: a form's own version limits and prints the value without changing it,
    // while the base version does nothing.
    setData(0);
    Paint(i, QColor(255, 255, 255), QColor(0, 255, 0));
}

void SetupForm::eraseColor(short i)
{
    if (i < 0 || i >= editCount || size_t(i) >= editList.size())
        return;
    Paint(i, QColor(1, 1, 1), QColor(255, 255, 255));
}

void SetupForm::SlotTabSelect(short direction)
{
    QTabWidget *pages = findChild<QTabWidget *>("tabMaster", Qt::FindDirectChildrenOnly);
    if (!pages || direction == 0)
        return;
    // With three pages, forward from page 2 gives 0 and back from page 0 gives 2.
    const int n = pages->count(), c = pages->currentIndex();
    if (direction > 0)
        pages->setCurrentIndex(c + 1 < n ? c + 1 : 0);
    else
        pages->setCurrentIndex(c - 1 >= 0 ? c - 1 : n - 1);
}

void Exclusive(const std::vector<QCheckBox *> &group, int k)
{
    for (size_t i = 0; i < group.size(); i++)
        group[i]->setChecked(int(i) == k);
}

int LastChecked(const std::vector<QCheckBox *> &group, int none)
{
    // The loop does not stop at a hit, so a later checked box overrides an earlier one.
    for (size_t i = 0; i < group.size(); i++)
        if (group[i]->isChecked())
            none = int(i);
    return none;
}

void CopyIdFields(void *to, const void *from, short recordId, short first, short last)
{
    const int base = PARAM_DICT_TBL[recordId].offset;
    // Dictionary offsets are made relative to the record's start. With the record at 100, `first`
    // at 104 and `last` a float at 110, begin is 4 and end 14, so 10 bytes are copied, including
    // whatever lies between the two fields. The ids must therefore be in offset order.
    const int begin = PARAM_DICT_TBL[first].offset - base;
    const int end = PARAM_DICT_TBL[last].offset - base + (PARAM_DICT_TBL[last].type == PARAM_FLOAT ? 4 : 2);
    memcpy(static_cast<char *>(to) + begin, static_cast<const char *>(from) + begin, end - begin);
}
