#pragma once
// The Dolby decoding form (form 23) of the active window. Until its boxes are
// built the settings are those it was given.

#include "setup_form.h"
#include "last_memory.h"

class DOLBY : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_AUDIO audio);
    // The record with `audDolby` and `audDolbyGroup` taken from the form.
    T_AUDIO FlagExec(T_AUDIO audio);

private:
    T_AUDIO record{};
};
