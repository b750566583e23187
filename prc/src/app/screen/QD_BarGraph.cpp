// SC-H and composite gamut bar readouts.

#include "win_main.h"

// Placeholders until the readouts are built.
READOUT_PRINTERS_BAR(READOUT_STANDIN)
