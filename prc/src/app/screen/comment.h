#pragma once
// The on-screen keyboard (form 21): the memory comment of 20 cells, or a
// unit name of five. Until its keyboard is built CHAR SET writes nothing.

#include "setup_form.h"
#include "text_cells.h"
#include <QString>

class COMMENT : public SetupForm {
public:
    using SetupForm::SetupForm;
    void init(QString text);              // memory-comment mode
    void init(QString name, char unitName);  // unit-name mode
    // The text of the active cells in order.
    QString FlagExec();
    TEXT_CELL_KEYS

private:
    TextCells text;
};
