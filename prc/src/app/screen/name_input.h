#pragma once
// The store-file name entry (form 11): 20 name cells with a cursor, the
// file kind's extension after them and 37 keys ("0"-"9", "A"-"Z", "_").
// A knob turn moves the keyboard focus from key to key, a push writes the
// focused key's character at the cursor. Widgets from name_input_form.txt.

#include "setup_form.h"
#include "text_cells.h"
#include "name_input_ui.h"

#include <QString>

class NAME_INPUT : public SetupForm {
    Q_OBJECT

public:
    NAME_INPUT(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});

    // The cells, extension and title of file kind `kind` with `name` (up to
    // a "."; the kind's default name when empty); `csLoudFlag` adds the
    // "CS/LO_" prefix and the .CSV of the loudness log to the CS log.
    virtual void init(short kind, QString name, short csLoudFlag);
    virtual void PushPos();
    virtual void Position();
    virtual void TextDel();
    virtual void TextIns();  // opens the cursor cell with "_"
    virtual void TextClr();
    virtual void TextRight();
    virtual void TextLeft();
    // "LOG" when cell 0 holds a blank, else the name cells joined with all
    // white space removed.
    virtual QString FlagExec();

    NAME_INPUT_WIDGETS

protected slots:
    void languageChange();

private:
    static constexpr int KEYS = 37, CELLS = 32, NAME_CELLS = 20, PREFIX = 6;
    QPushButton *charKey[KEYS] = {};
    QLabel *nameCell[CELLS] = {};
    QLabel *csLabel[PREFIX] = {};
    short cursorPos = 0;
    short csLoudFlag = 0;
};
