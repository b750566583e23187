// The audio meter level form (form 19) of the active window: reference,
// warning and overflow levels as knob-editable value fields.

#include "meter.h"

void METER::FlagInit(T_AUDIO audio)
{
    record = audio;
    AddValueField(&record.audLevRefLevel, 1198);
    AddValueField(&record.audLevWarningLevel, 1199);
    AddValueField(&record.audLevOverflowLevel, 1200);
}

T_AUDIO METER::FlagExec(T_AUDIO audio)
{
    CopyIdFields(&audio, &record, P_AUDIO_FIRST, 1198, 1200);
    return audio;
}
