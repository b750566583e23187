#include "composed_shots.h"

#include <QApplication>
#include <QFrame>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "scale_shots.h"
#include "win_main.h"

namespace {
enum { STATUS_AFD = 20 };
enum { VEC_5BAR = 1, VEC_HISTOGRAM = 2 };

void plain(PRESET_DATA_ST &) {}

const ComposedWindow WFM{ID_SDI, MODE_WFM, 2, plain}, VECTOR{ID_SDI, MODE_VECTOR, 2, plain},
    PICTURE{ID_SDI, MODE_PICTURE, 2, plain}, STATUS{ID_SDI, MODE_STATUS, 2, plain}, EYE{ID_SDI, MODE_EYE, 2, plain},
    NONE{0, 0, 0, plain};
} // namespace

const ComposedShot COMPOSED_SHOTS[] = {
    {"single_wfm", 1, 0, 0, {WFM, NONE, NONE, NONE}},
    {"single_picture", 1, 0, 1, {NONE, PICTURE, NONE, NONE}},
    {"dual_vector_status", 0, 0, 0, {VECTOR, STATUS, NONE, NONE}},
    {"dual_eye_picture", 0, 0, 3, {NONE, NONE, EYE, PICTURE}},
    {"quad_wfm_vector_status_eye", 0, 1, 2, {WFM, VECTOR, STATUS, EYE}},
    {"quad_picture_5bar_histogram_afd", 0, 1, 0,
     {PICTURE,
      {ID_SDI, MODE_VECTOR, 22, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = VEC_5BAR; }},
      {ID_SDI, MODE_VECTOR, 2, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = VEC_HISTOGRAM; }},
      {ID_SDI, MODE_STATUS, 2, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_AFD; }}}},
};
const int COMPOSED_SHOT_COUNT = sizeof(COMPOSED_SHOTS) / sizeof(COMPOSED_SHOTS[0]);

QImage ShownFrames(MainWindow &m)
{
    return m.screen()->grabWindow(m.winId(), 0, 28, 1024, 652).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage RenderComposedShot(MainWindow &m, const ComposedShot &shot)
{
    T_PANEL &panel = last_mem->lstPanel;
    panel.displayMultiSel = shot.multiSel;
    panel.displayMultiMode = shot.multiMode;
    panel.displayNo = shot.active;
    tPanel = panel;
    for (short w = 0; w < 4; w++) {
        const ComposedWindow &c = shot.windows[w];
        if (c.board != 0 && !SetShotWindow(m, w, c.board, c.mode, c.format, c.set))
            return QImage();
    }
    m.SetGeometryFrameSize();
    for (short w = 0; w < 4; w++)
        if (shot.windows[w].board != 0)
            m.disp_scale(w, -1);
    m.RefreshWindows();
    QApplication::processEvents();
    return ShownFrames(m);
}

FramePaints::FramePaints(MainWindow &m) : m(m) { QApplication::instance()->installEventFilter(this); }
FramePaints::~FramePaints() { QApplication::instance()->removeEventFilter(this); }

bool FramePaints::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Paint)
        for (short w = 0; w < 4; w++)
            if (o == m.GetFrame(w))
                rects[w].push_back(static_cast<QPaintEvent *>(e)->rect());
    return false;
}

long RunRefreshes(MainWindow &m, int count, bool changing)
{
    T_WFM &wfm = last_mem->lstPresetData[0].pstWfm;
    FramePaints counter(m);
    for (int k = 0; k < count; k++) {
        if (changing) {
            wfm.gainVar = 1;
            wfm.gainVarVal = 1.0f + (float)(k % 50) / 64;
        }
        QTimerEvent e(m.timecodeTimerId);
        QApplication::sendEvent(&m, &e);
        QApplication::processEvents();
    }
    long paints = 0;
    for (const std::vector<QRect> &r : counter.rects)
        paints += (long)r.size();
    return paints;
}
