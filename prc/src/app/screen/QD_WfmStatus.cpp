// Waveform status line and source-ID readout.

#include "win_main.h"

// Placeholders until the readouts are built.
READOUT_PRINTERS_WFM_STATUS(READOUT_STANDIN)
