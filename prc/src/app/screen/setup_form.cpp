// The value fields the setup forms share: one row per field, in the order
// the knob's focus steps visit them.

#include "setup_form.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstring>

#include "param_dictionary.h"

SetupForm::SetupForm(QWidget *parent) : QWidget(parent) {}

void SetupForm::AddValueField(int16_t *value, short id)
{
    const PARAM_DICT_ST &p = PARAM_DICT_TBL[id];
    QLineEdit *edit = new QLineEdit(this);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::TabFocus);
    edit->setGeometry(20, 20 + 30 * int(fields.size()), 120, 26);
    edit->setText(QString::number(*value));
    edit->installEventFilter(this);
    fields.push_back({edit, value, short(p.min), short(p.max)});
    eraseColor(short(fields.size() - 1));
}

short SetupForm::getSelect()
{
    // The focus within the main window, also while another window is active.
    QWidget *focus = window()->focusWidget();
    for (size_t i = 0; i < fields.size(); i++)
        if (fields[i].edit == focus)
            return short(i);
    return NO_FIELD;
}

void SetupForm::setData(short delta)
{
    short i = getSelect();
    if (i == NO_FIELD)
        return;
    ValueField &f = fields[i];
    *f.value = int16_t(std::clamp(*f.value + delta, int(f.min), int(f.max)));
    f.edit->setText(QString::number(*f.value));
}

void SetupForm::Paint(short i, const QColor &text, const QColor &base)
{
    if (i < 0 || size_t(i) >= fields.size())
        return;
    QPalette p = fields[i].edit->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, base);
    fields[i].edit->setPalette(p);
}

void SetupForm::setColor(short i)
{
    if (i < 0 || size_t(i) >= fields.size())
        return;
    fields[i].edit->setFocus();
    Paint(i, QColor(255, 255, 255), QColor(0, 0, 127));
}

void SetupForm::setEditColor(short i)
{
    if (i < 0 || size_t(i) >= fields.size())
        return;
    setData(0);
    Paint(i, QColor(255, 255, 255), QColor(0, 255, 0));
}

void SetupForm::eraseColor(short i) { Paint(i, QColor(1, 1, 1), QColor(255, 255, 255)); }

void SetupForm::SlotTabSelect(short) {}

// A field the focus reaches is shown selected, one it leaves unselected.
bool SetupForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
        for (size_t i = 0; i < fields.size(); i++)
            if (fields[i].edit == o) {
                if (e->type() == QEvent::FocusIn)
                    Paint(short(i), QColor(255, 255, 255), QColor(0, 0, 127));
                else
                    eraseColor(short(i));
            }
    return QWidget::eventFilter(o, e);
}

void CopyIdFields(void *to, const void *from, short recordId, short first, short last)
{
    const int base = PARAM_DICT_TBL[recordId].offset;
    const int begin = PARAM_DICT_TBL[first].offset - base;
    const int end = PARAM_DICT_TBL[last].offset - base + (PARAM_DICT_TBL[last].type == PARAM_FLOAT ? 4 : 2);
    memcpy(static_cast<char *>(to) + begin, static_cast<const char *>(from) + begin, end - begin);
}
