#pragma once
// The digital-audio error detection form (form 20) of one input slot.
// Until its fields are built the settings are those it was given.

#include "setup_form.h"
#include "last_memory.h"

class AUDIO_ERROR : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_BOARD_ID boards, T_AUDIO_CONFIG config, short slot, short aes40a);
    // The record with `extBnc`, `audClipData`, `audMuteData` and the error
    // switches taken from the form.
    T_AUDIO_CONFIG FlagExec(T_AUDIO_CONFIG config);
    short GetTagData() const { return slot; }

private:
    T_AUDIO_CONFIG record{};
    short slot = 0;
};
