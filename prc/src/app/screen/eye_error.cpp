// The eye-pattern error threshold form (form 14) of one input slot. Until
// its fields are built the thresholds are those it was given.

#include "eye_error.h"

void EYE_ERROR::FlagInit_Eye(T_EYE_CONFIG config, short s, short, short)
{
    record = config;
    slot = s;
}

T_EYE_CONFIG EYE_ERROR::FlagExec_Eye(T_EYE_CONFIG config)
{
    const int16_t relSlot = config.relSlot;
    config = record;
    config.relSlot = relSlot;
    return config;
}
