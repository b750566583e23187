#pragma once
// A setup form's widget table as data (gen_forms.py emits it from
// FORM_form.txt): the widgets in creation order, their looks and palettes,
// captions, connections and focus chain. The loops here make and set the
// widgets from it, in the order the table gives.

#include <QAbstractButton>
#include <QWidget>

#include <cstddef>
#include <vector>

#include "setup_form.h"

namespace form_table {

// What a row makes; it chooses the setters of its looks and caption.
enum Kind : unsigned char { FRAME, TABS, PAGE, GROUP, LABEL, CHECK, EDIT, PUSH, LINE };

// Flags of a look.
enum : unsigned short {
    FONT = 1,            // the widget takes a font: its own with family, BOLD and pt as given
    BOLD = 2,
    READ_ONLY = 4,
    TAB_BAR_NO_FOCUS = 8,  // the tab bar of a tab widget takes no focus either
    FLAT = 16,
    DISABLED = 32,
    HIDDEN = 64,
};

// One colour of a named palette, in every colour group when group < 0.
struct PaletteColour {
    signed char palette;
    signed char group;  // QPalette::ColorGroup
    unsigned char role;  // QPalette::ColorRole
    unsigned rgb;        // 0xRRGGBB
};

// The settings a row takes after it is made, applied in this order.
struct Look {
    signed char palette;  // index of a named palette, -1: none
    unsigned short flags;
    const char *family;   // with FONT; nullptr: the inherited family
    short pt;             // with FONT; 0: the inherited size
    signed char fgRole;   // -1: no foreground colour
    unsigned fg;
    signed char bgRole;   // -1: no background (filled) colour
    unsigned bg;
    int align;            // Qt::Alignment; 0: none
    signed char focus;    // Qt::FocusPolicy; -1: none
    signed char shape;    // QFrame::Shape; -1: none
    short shadow;         // QFrame::Shadow, with shape
};

struct Row {
    const char *name;     // the object name
    Kind kind;
    unsigned char make;   // index into the table's makers
    short parent;         // row of the parent; -1: the form
    short x, y, w, h;     // a page is placed by its tab widget
    short look;           // -1: none
};

// Makes the widget of a row under its parent.
using Maker = QWidget *(*)(QWidget *parent);

struct Table {
    const Row *rows;
    std::size_t rowCount;
    const Maker *makers;
    const Look *looks;
    const PaletteColour *colours;
    std::size_t colourCount;
};

// The caption languageChange() gives a row: nullptr for a null text.
struct Caption {
    short row;
    const char *text;
};

// Makes the rows' widgets in order under `form`, each page added to its tab
// widget when its widgets are made; the widgets in row order.
std::vector<QWidget *> Build(QWidget *form, const Table &table);

// Sets the captions, translated in the context `context`.
void SetCaptions(const char *context, const std::vector<QWidget *> &made, const Row *rows, const Caption *captions,
                 std::size_t count);

// Links the focus chain `chain` (rows). The rows in `unfocused` take no focus:
// Qt links such a widget into the chain only while it takes focus.
void ChainFocus(const std::vector<QWidget *> &made, const short *chain, std::size_t chainCount,
                const short *unfocused, std::size_t unfocusedCount);

// A member of form F that holds the widget of a row.
template <class F, class W> struct Member {
    short row;
    W *F::*member;
};

template <class F, class W, std::size_t N>
void Bind(F *form, const Member<F, W> (&members)[N], const std::vector<QWidget *> &made)
{
    for (const Member<F, W> &m : members)
        form->*m.member = static_cast<W *>(made[m.row]);
}

enum Signal : unsigned char { CLICKED, SELECT };

// A connection: CLICKED of a button, or SELECT (selectionChanged() and
// lostFocus()) of a value field.
template <class F> struct Link {
    short row;
    Signal signal;
    void (F::*slot)();
};

template <class F, std::size_t N>
void Connect(F *form, const Link<F> (&links)[N], const std::vector<QWidget *> &made)
{
    for (const Link<F> &l : links) {
        if (l.signal == CLICKED) {
            QObject::connect(static_cast<QAbstractButton *>(made[l.row]), &QAbstractButton::clicked, form, l.slot);
        } else {
            auto *edit = static_cast<FormEdit *>(made[l.row]);
            QObject::connect(edit, &QLineEdit::selectionChanged, form, l.slot);
            QObject::connect(edit, &FormEdit::lostFocus, form, l.slot);
        }
    }
}

} // namespace form_table
