#pragma once
// The on-screen keyboard (form 21): the memory comment, or a unit name of
// five cells. Until its keys are built the text is the one it was given.

#include "setup_form.h"
#include <QString>

class COMMENT : public SetupForm {
public:
    using SetupForm::SetupForm;
    void init(QString text);              // memory-comment mode
    void init(QString name, char unitName);  // unit-name mode
    // The text of the active cells in order.
    QString FlagExec();

private:
    QString text;
};
