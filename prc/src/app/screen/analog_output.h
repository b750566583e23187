#pragma once
// The form of one analog output unit (form 28). Until its boxes are built
// the settings are those it was given.

#include "setup_form.h"
#include "last_memory.h"

class ANALOG_OUTPUT : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_BOARD_ID boards, short *linkFormats, T_ALO_CONFIG config, short slot);
    // The record with `opeMode`, `opeModeSelFix` and `outFmt` taken from the form.
    T_ALO_CONFIG FlagExec(T_ALO_CONFIG config);
    // The unit's slot, 4 or 5.
    short GetTagData() const { return slot; }

private:
    T_ALO_CONFIG record{};
    short slot = 4;
};
