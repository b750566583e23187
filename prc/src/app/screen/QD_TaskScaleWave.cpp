// Waveform, vector, lip-sync, histogram and CIE graticules.

#include "win_main.h"

// Placeholders until these graticules are built (docs/pending.md).
void MainWindow::disp_multi_scale_wave() {}
void MainWindow::disp_analog_scale_wave() {}
void MainWindow::disp_multi_scale_vector() {}
void MainWindow::disp_analog_scale_vector() {}
void MainWindow::disp_mpeg_scale_vector() {}
void MainWindow::DispScaleVectorHisto() {}
void MainWindow::DispScaleVectorHistoAlign() {}
void MainWindow::DispScaleVectorCie() {}
void MainWindow::DispLipSyncScale() {}
