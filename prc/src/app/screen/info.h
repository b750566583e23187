#pragma once
// The read-only system and unit information form (form 16). Until its page
// is built it shows nothing.

#include "setup_form.h"
#include "audio_data.h"
#include "comm.h"
#include "last_memory.h"

class INFO : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_BOARD_ID realIds, AUDIO_DATA_ST *audio, unsigned short *sdiBoardVersion, short edition,
                  T_UNIT_DEVINFO *unitDevInfo);
};
