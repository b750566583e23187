#pragma once
// The store-file name entry (form 11): 20 character cells. Until its
// keyboard is built CHAR SET writes nothing.

#include "setup_form.h"
#include <QString>

#include "text_cells.h"

class NAME_INPUT : public SetupForm {
public:
    using SetupForm::SetupForm;
    void init(short fileKind, QString name, short csAndLoudness);
    // "LOG" when the first cell is blank, else the cells joined with all
    // white space removed.
    QString FlagExec();
    TEXT_CELL_KEYS

private:
    TextCells text;
};
