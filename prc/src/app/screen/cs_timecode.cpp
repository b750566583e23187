// The time-code trigger form (form 30) of the caption (CS) log of one input
// slot. Until its fields are built the trigger is the one it was given.

#include "cs_timecode.h"

void CS_TIMECODE::FlagInit(T_PIC_CONFIG config, short, short s)
{
    record = config;
    slot = s;
}

T_PIC_CONFIG CS_TIMECODE::FlagExec(T_PIC_CONFIG config)
{
    CopyIdFields(&config, &record, P_PIC_CONFIG_FIRST, 545, 555);
    return config;
}
