// The read-only system and unit information form (form 16). Until its page
// is built it shows nothing.

#include "info.h"

void INFO::FlagInit(T_BOARD_ID, AUDIO_DATA_ST *, unsigned short *, short, T_UNIT_DEVINFO *) {}
