#pragma once
// The Lissajous channel-mapping form (form 17) of the active window. Until
// its pages are built the channels are those it was given.

#include "setup_form.h"
#include "last_memory.h"

class LISSA_CH : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_AUDIO audio);
    // The record with the Lissajous channel fields taken from the form.
    T_AUDIO FlagExec(T_AUDIO audio);

private:
    T_AUDIO record{};
};
