// Audio meters and readouts.

#include "win_main.h"

// Placeholder until the audio display is built.
void MainWindow::clear_audio_meas_data() {}
void MainWindow::disp_multi_scale_audio() {}

// Placeholders until the readouts of the area are built.
READOUT_PRINTERS_AUDIO(READOUT_STANDIN)
