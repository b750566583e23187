#pragma once
// What the name and comment entries share: the colours of their text
// cells and the text keys of their menu pages.

#include <QLabel>

// The cursor cell blue on white, any other cell white on blue.
inline void PaintCell(QLabel *cell, bool cursor)
{
    const QColor blue(0, 0, 255), white(255, 255, 255);
    QPalette p = cell->palette();
    p.setColor(QPalette::WindowText, cursor ? blue : white);
    p.setColor(QPalette::Window, cursor ? white : blue);
    cell->setPalette(p);
}

// Runs text key n of an entry page on `form` (COMMENT or NAME_INPUT), in the
// order of the page's soft keys: CLEAR ALL, DELETE, INSERT, "<=", "=>",
// CHAR SET; another n does nothing.
template <class Form> void text_cell_key(Form &form, int n)
{
    using Key = void (Form::*)();
    static const Key keys[] = {&Form::TextClr, &Form::TextDel, &Form::TextIns, &Form::TextLeft, &Form::TextRight,
                               &Form::PushPos};
    if (n >= 0 && n < 6)
        (form.*keys[n])();
}
