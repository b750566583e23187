// Picture markers: aspect, safety, fixed and AV-phase markers.

#include "win_main.h"

// Placeholders until the markers are built (docs/pending.md).
void MainWindow::draw_pic_aspect_marker() {}
void MainWindow::draw_pic_fix_safe_marker() {}
void MainWindow::draw_pic_avPhase_marker() {}
void MainWindow::picture_analog_safety_marker_display() {}
void MainWindow::picture_mpeg_safety_marker_display() {}
