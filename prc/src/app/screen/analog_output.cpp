// The form of one analog output unit (form 28). Until its boxes are built
// the settings are those it was given.

#include "analog_output.h"

void ANALOG_OUTPUT::FlagInit(T_BOARD_ID, short *, T_ALO_CONFIG config, short s)
{
    record = config;
    slot = s;
}

T_ALO_CONFIG ANALOG_OUTPUT::FlagExec(T_ALO_CONFIG config)
{
    CopyIdFields(&config, &record, P_ALO_CONFIG_FIRST, 657, 659);
    return config;
}
