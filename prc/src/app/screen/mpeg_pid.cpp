// The MPEG PID selection and error setup form (form 27) of one input slot.
// Until its pages are built it only remembers its slot.

#include "mpeg_pid.h"

void MPEG_PID::FlagInit(T_MPEG_CONFIG, short s) { slot = s; }
