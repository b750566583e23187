#pragma once
// The store-file name entry (form 11): 20 character cells.

#include "setup_form.h"
#include <QString>

class NAME_INPUT : public SetupForm {
public:
    using SetupForm::SetupForm;
    void init(short fileKind, QString name, short csAndLoudness);
    // "LOG" when the first cell is blank, else the cells joined with all
    // white space removed.
    QString FlagExec();
    // The text-entry keys: no cursor in this stand-in, so they change nothing.
    void TextClr() {}
    void TextDel() {}
    void TextIns() {}
    void TextLeft() {}
    void TextRight() {}
    void PushPos() {}

private:
    QString cells;
};
