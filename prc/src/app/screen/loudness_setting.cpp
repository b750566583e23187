// The loudness measurement form (form 29) of the active window's audio
// unit. Until its pages are built the settings are those it was given.

#include "loudness_setting.h"

void LOUDNESS::FlagInit(T_AUDIO_CONFIG config, short s, short, short, short)
{
    record = config;
    slot = s;
}

T_AUDIO_CONFIG LOUDNESS::FlagExec(T_AUDIO_CONFIG config)
{
    CopyIdFields(&config, &record, P_AUDIO_CONFIG_FIRST, 502, 532);
    return config;
}
