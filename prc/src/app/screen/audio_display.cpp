// Audio meters and readouts.

#include "win_main.h"

// Placeholder until the audio display is built.
void MainWindow::clear_audio_meas_data() {}
// Placeholder until the loudness chart is built: every level on row 0.
short MainWindow::get60dBtoPixel(double) { return 0; }
void MainWindow::disp_multi_scale_audio() {}

// Placeholders until the readouts of the area are built.
READOUT_PRINTERS_AUDIO(READOUT_STANDIN)
