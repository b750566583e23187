#pragma once
// The surround channel-mapping form (form 18) of the active window. Until
// its boxes are built the channels are those it was given.

#include "setup_form.h"
#include "last_memory.h"

class SOUND_CH : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_AUDIO audio);
    // The record with `audImgL` to `audImgRR` taken from the form.
    T_AUDIO FlagExec(T_AUDIO audio);

private:
    T_AUDIO record{};
};
