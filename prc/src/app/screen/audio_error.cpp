// The digital-audio error detection form (form 20) of one input slot.
// Until its fields are built the settings are those it was given.

#include "audio_error.h"

void AUDIO_ERROR::FlagInit(T_BOARD_ID, T_AUDIO_CONFIG config, short s, short)
{
    record = config;
    slot = s;
}

T_AUDIO_CONFIG AUDIO_ERROR::FlagExec(T_AUDIO_CONFIG config)
{
    CopyIdFields(&config, &record, P_AUDIO_CONFIG_FIRST, 499, 501);
    CopyIdFields(&config, &record, P_AUDIO_CONFIG_FIRST, 533, 539);
    return config;
}
