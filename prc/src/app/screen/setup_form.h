#pragma once
// What every setup form shares: the form manager of the main window works
// each open form through these operations. A form edits copies of settings
// records; its value fields (`editList`) are worked with the FUNCTION knob:
// the focused field is the selected one, and a knob step in edit mode
// changes its value within its range. A form's widgets, connections and
// focus chain come from its widget table (FORM_form.txt, gen_forms.py).

#include <QGroupBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// A value field of a form: read-only, worked by the knob. It tells when it
// loses the input focus, as the form's selection follows the focus.
class FormEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent *e) override;
};

// A group box that only holds its widgets: no frame, no title drawn.
class FramelessGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *) override {}
};

class SetupForm : public QWidget {
    Q_OBJECT

public:
    explicit SetupForm(QWidget *parent, Qt::WindowFlags flags = {});
    // Before its widgets go, the form takes no more of their signals: a
    // focused value field loses the focus while it is deleted.
    ~SetupForm() override;

    // Index into `editList` of the selected value field, NO_FIELD when the
    // focus is on none.
    static constexpr short NO_FIELD = 255;
    virtual short getSelect();
    virtual void funcSelect();
    // Adds `delta` to the selected field, limits it to the field's range and
    // prints it; a field without a case, NO_FIELD among them, is left (a
    // form without value fields leaves every one).
    virtual void setData(short delta);
    // Colours of value field i (nothing for NO_FIELD): selected (setColor
    // also gives it the input focus), being edited (setEditColor first runs
    // setData(0)), and idle.
    virtual void setColor(short i);
    virtual void setEditColor(short i);
    virtual void eraseColor(short i);

public slots:
    // Turns `tabMaster` one page: forward for a positive, back for a
    // negative direction, both wrapping round; 0 leaves it.
    virtual void SlotTabSelect(short direction);
    // The selection follows the focus: the focused value field is selected,
    // every other one idle; NO_FIELD when the focus is on none.
    virtual void SlotSelect();

protected:
    short select = NO_FIELD;
    std::vector<QLineEdit *> editList;
    int editCount = 0;

private:
    void Paint(short i, const QColor &text, const QColor &base);
};

class QCheckBox;

// An exclusive group of check boxes: box k checked, every other one
// unchecked (all of them for a k outside the group).
void Exclusive(const std::vector<QCheckBox *> &group, int k);
// The index of the group's last checked box, `none` when no box is.
int LastChecked(const std::vector<QCheckBox *> &group, int none);

// First parameter ids of the records the forms edit: a field's id less its
// record's first id places it in the record (parameter dictionary).
enum : short {
    P_SDI_CONFIG_FIRST = 257,
    P_AUDIO_CONFIG_FIRST = 480,
    P_PIC_CONFIG_FIRST = 545,
    P_EYE_CONFIG_FIRST = 556,
    P_MPEG_CONFIG_FIRST = 617,
    P_ALO_CONFIG_FIRST = 657,
    P_STATUS_SDI_FIRST = 940,
    P_AUDIO_FIRST = 1179,
};

// Copies the fields of ids first..last from the record `from` into `to`, both
// records of the type whose first field has id `recordId`.
void CopyIdFields(void *to, const void *from, short recordId, short first, short last);

// The file list's form number.
const unsigned char FILE_LIST_FORM = 10;

// Commands the form manager sends to c_core.
enum : unsigned short {
    P_FORM_TAB = 15,        // c_core has the key program press Tab n times
    P_FORM_SHIFT_TAB = 16,  // ... Shift+Tab n times
    P_FORM_SPACE = 17,      // ... Space once
    P_WAVE_DISABLE = 108,   // the waveform display stops while a form is up
    P_WAVE_ENABLE = 109,
};

// A run of consecutive parameter ids.
struct IdRun {
    short first, last;
};

// Writes `text` into a name buffer of the control area, cut to fit.
template <size_t N> void SetName(char (&buffer)[N], const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const size_t n = std::min(size_t(bytes.size()), N - 1);
    memcpy(buffer, bytes.constData(), n);
    buffer[n] = 0;
}
