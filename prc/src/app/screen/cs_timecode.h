#pragma once
// The time-code trigger form (form 30) of the caption (CS) log of one input
// slot. Until its fields are built the trigger is the one it was given.

#include "setup_form.h"
#include "last_memory.h"

class CS_TIMECODE : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_PIC_CONFIG config, short infoTimeCode, short slot);
    // The record with the trigger, its start and end times and the front
    // and rear margins taken from the form.
    T_PIC_CONFIG FlagExec(T_PIC_CONFIG config);
    short getInputSlot() const { return slot; }

private:
    T_PIC_CONFIG record{};
    short slot = 0;
};
