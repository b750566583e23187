// The HUEMAP luminance-zone overlay of the picture.

#include "win_main.h"

// Placeholder until the overlay is built (docs/pending.md).
void MainWindow::picture_huemap_display(short) {}
