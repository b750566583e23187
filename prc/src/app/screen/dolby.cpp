// The Dolby decoding form (form 23) of the active window. Until its boxes are
// built the settings are those it was given.

#include "dolby.h"

void DOLBY::FlagInit(T_AUDIO audio) { record = audio; }

T_AUDIO DOLBY::FlagExec(T_AUDIO audio)
{
    CopyIdFields(&audio, &record, P_AUDIO_FIRST, 1245, 1246);
    return audio;
}
