#pragma once
// The graticule pictures kept as goldens: one window's scale layer per
// mode, unit setting and layout, rendered offscreen from a zero mirror.

#include <QImage>
#include <QString>

class MainWindow;
struct PRESET_DATA_ST;

struct ScaleShot {
    const char *name;  // file name without ".png"
    short board, mode, format;
    void (*set)(PRESET_DATA_ST &p);  // the window's settings beyond the mode
};

extern const ScaleShot SCALE_SHOTS[];
extern const int SCALE_SHOT_COUNT;

// Sets window w's unit (on slot w), mode, format and further settings as a
// shot gives them; false when the format cannot be set.
bool SetShotWindow(MainWindow &m, short w, short board, short mode, short format, void (*set)(PRESET_DATA_ST &p));

// Window 0's scale layer for `shot` in the single (quad false) or quad
// layout; window 0's mirrored settings are set for it (a null image when its
// format cannot be set).
QImage RenderScaleShot(MainWindow &m, const ScaleShot &shot, bool quad);

// Writes a scale-layer picture as a small PNG that reads back to the same
// pixels; true when the file was written.
bool SaveScaleShot(const QImage &img, const QString &path);
