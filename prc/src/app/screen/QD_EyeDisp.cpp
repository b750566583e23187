// Eye and jitter readouts.

#include "win_main.h"

// Placeholders until the readouts are built.
READOUT_PRINTERS_EYE(READOUT_STANDIN)
