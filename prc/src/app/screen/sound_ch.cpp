// The surround channel-mapping form (form 18) of the active window. Until
// its boxes are built the channels are those it was given.

#include "sound_ch.h"

void SOUND_CH::FlagInit(T_AUDIO audio) { record = audio; }

T_AUDIO SOUND_CH::FlagExec(T_AUDIO audio)
{
    CopyIdFields(&audio, &record, P_AUDIO_FIRST, 1180, 1187);
    return audio;
}
