#pragma once
// The composed screens kept as goldens: the four window frames as the screen
// shows them after a refresh, for each layout with windows in the modes
// listed, rendered offscreen from a zero mirror.

#include <QImage>
#include <QObject>
#include <QRect>

#include <vector>

class MainWindow;
struct PRESET_DATA_ST;

struct ComposedWindow {
    short board, mode, format;          // board 0: the window is not set
    void (*set)(PRESET_DATA_ST &p);     // the window's settings beyond the mode
};

struct ComposedShot {
    const char *name;                   // file name without ".png"
    short multiSel, multiMode, active;  // the layout and its active window
    ComposedWindow windows[4];
};

extern const ComposedShot COMPOSED_SHOTS[];
extern const int COMPOSED_SHOT_COUNT;

// The area of the window frames (y 28 to 679): for a shown window.
QImage ShownFrames(MainWindow &m);

// Sets the layout and windows of `shot`, draws the shown windows' scale
// layers and runs one refresh with the repaints it asks for; the frames as
// the screen then shows them (a null image when a format cannot be set).
QImage RenderComposedShot(MainWindow &m, const ComposedShot &shot);

// The paints of the four frames while it lives: the rectangle each paint
// was asked for, by frame.
class FramePaints : public QObject {
public:
    explicit FramePaints(MainWindow &m);
    ~FramePaints() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    std::vector<QRect> rects[4];

private:
    MainWindow &m;
};

// The cost of the 150 ms refresh on the quad golden screen, for the
// benchmark: `count` runs of the refresh job, each followed by the repaints
// it asks for; with `changing`, window 0's gain readout changes on each.
// The number of frame paints.
long RunRefreshes(MainWindow &m, int count, bool changing);

// The cases of the benchmark per page family: a screen and what changes on
// it from one 150 ms refresh to the next.
struct PageBench {
    const char *name;
    ComposedShot shot;
    void (*change)(int k);  // before refresh k
};
extern const PageBench PAGE_BENCHES[];
extern const int PAGE_BENCH_COUNT;

// Sets up the screen of `bench` (its audio data zero but for a chart that
// moves on) and runs `settle` refreshes.
void StartPageBench(MainWindow &m, const PageBench &bench, int settle);
// `count` refreshes of the screen of `bench`, each after its change, with
// the repaints they ask for; the number of frame paints.
long RunPageBench(MainWindow &m, const PageBench &bench, int count);
