#pragma once
// The loudness measurement form (form 29) of the active window's audio
// unit. Until its pages are built the settings are those it was given.

#include "setup_form.h"
#include "last_memory.h"

class LOUDNESS : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_AUDIO_CONFIG config, short slot, short dispCh, short interfaceBitSelect, short audDolby);
    // The record with the loudness fields taken from the form.
    T_AUDIO_CONFIG FlagExec(T_AUDIO_CONFIG config);
    short getInputSlot() const { return slot; }

private:
    T_AUDIO_CONFIG record{};
    short slot = 0;
};
