#pragma once
// The readout texts of the measurement cursors, as the readout refresh
// writes them.

class MainWindow;

struct CursorText {
    short x, y;
    bool param;  // placed by the readout origin; else by the cursor readout origin
    char text[40];
};

// The texts of window w's cursor readout (at most two), as
// `MainWindow::CursorInfoDisp` draws them; returns how many.
int cursor_info_texts(MainWindow &mw, short window, CursorText out[2]);
