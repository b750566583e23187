#pragma once
// The audio meter level form (form 19) of the active window: reference,
// warning and overflow levels as knob-editable value fields.

#include "setup_form.h"
#include "last_memory.h"

class METER : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_AUDIO audio);
    // The record with the three levels taken from the form.
    T_AUDIO FlagExec(T_AUDIO audio);

private:
    T_AUDIO record{};
};
