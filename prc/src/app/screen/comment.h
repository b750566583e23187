#pragma once
// The on-screen keyboard (form 21): a row of text cells with a cursor and
// 95 keys, one for each printable ASCII character. It edits a memory
// comment (20 cells) or a unit name (5 cells) with the knob alone: a turn
// moves the keyboard focus from key to key, a push writes the focused key's
// character at the cursor. Widgets from comment_form.txt.

#include "setup_form.h"
#include "text_cells.h"
#include "comment_ui.h"

#include <QString>

class COMMENT : public SetupForm {
    Q_OBJECT

public:
    COMMENT(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});

    // The focused key's character into the cursor cell (none without a
    // focused key), then the cursor right.
    virtual void PushPos();
    // The cursor cell blue on white, the other active cells white on blue.
    virtual void Position();
    virtual void TextDel();
    virtual void TextIns();
    virtual void TextClr();
    virtual void TextRight();
    virtual void TextLeft();
    // The texts of the active cells joined: blanks kept, empty cells add
    // nothing.
    virtual QString FlagExec();

    COMMENT_WIDGETS

public slots:
    void init(QString text);             // memory-comment mode
    void init(QString text, char mode);  // mode -1: 20 cells, else 5

protected slots:
    void languageChange();

private:
    static constexpr int CELLS = 20, KEYS = 95;
    QLabel *cellList[CELLS] = {};
    short textPos = 0;
    QPushButton *keyList[KEYS] = {};
    short textCount = CELLS;
};
