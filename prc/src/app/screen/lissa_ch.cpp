// The Lissajous channel-mapping form (form 17) of the active window. Until
// its pages are built the channels are those it was given.

#include "lissa_ch.h"

#include <utility>

void LISSA_CH::FlagInit(T_AUDIO audio) { record = audio; }

T_AUDIO LISSA_CH::FlagExec(T_AUDIO audio)
{
    for (auto run : {std::pair<short, short>{1188, 1197}, {1237, 1244}, {1267, 1276}})
        CopyIdFields(&audio, &record, P_AUDIO_FIRST, run.first, run.second);
    return audio;
}
