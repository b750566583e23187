#pragma once
// The character cells of the name and comment entries, with their cursor:
// the text keys of both forms work on them.

#include <QString>

#include <algorithm>

struct TextCells {
    QString cells;  // always `count` characters, blanks for empty cells
    int count = 0, cursor = 0;
    int charSets = 0;  // CHAR SET presses: it writes nothing until the keyboard is built

    void Set(const QString &text, int n)
    {
        count = n;
        cells = text.left(n).leftJustified(n, ' ');
        cursor = 0;
    }
    // The text without its trailing blanks.
    QString Text() const
    {
        QString t = cells;
        while (t.endsWith(' '))
            t.chop(1);
        return t;
    }
    void Clear() { cells.fill(' '); }
    void Delete()
    {
        if (cursor < count)
            cells = cells.left(cursor) + cells.mid(cursor + 1) + ' ';
    }
    void Insert()
    {
        if (cursor < count)
            cells = (cells.left(cursor) + ' ' + cells.mid(cursor)).left(count);
    }
    void Left() { cursor = std::max(0, cursor - 1); }
    void Right() { cursor = std::min(count - 1, cursor + 1); }
};

// The text keys of a form holding `TextCells text`; CHAR SET writes the
// character of the focused keyboard key, and the forms have no keyboard yet:
// it is only counted.
#define TEXT_CELL_KEYS                                                                                                 \
    void TextClr() { text.Clear(); }                                                                                   \
    void TextDel() { text.Delete(); }                                                                                  \
    void TextIns() { text.Insert(); }                                                                                  \
    void TextLeft() { text.Left(); }                                                                                   \
    void TextRight() { text.Right(); }                                                                                 \
    void PushPos() { text.charSets++; }                                                                                \
    int CharSets() const { return text.charSets; }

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
