#pragma once
// The eye-pattern error threshold form (form 14) of one input slot. Until
// its fields are built the thresholds are those it was given.

#include "setup_form.h"
#include "last_memory.h"

class EYE_ERROR : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit_Eye(T_EYE_CONFIG config, short slot, short eye3g, short eye3gAgain);
    // The record with every threshold and switch taken from the form
    // (`relSlot` as given).
    T_EYE_CONFIG FlagExec_Eye(T_EYE_CONFIG config);
    short GetTagData() const { return slot; }

private:
    T_EYE_CONFIG record{};
    short slot = 0;
};
