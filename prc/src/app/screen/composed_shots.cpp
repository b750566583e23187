#include "composed_shots.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFrame>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>

#include "QD_TaskScale.h"
#include "audio_data.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "scale_shots.h"
#include "win_main.h"

namespace {
enum { STATUS_AFD = 20 };
enum { VEC_5BAR = 1, VEC_HISTOGRAM = 2 };

void plain(PRESET_DATA_ST &) {}

const ComposedWindow WFM{ID_SDI, MODE_WFM, 2, plain}, VECTOR{ID_SDI, MODE_VECTOR, 2, plain},
    PICTURE{ID_SDI, MODE_PICTURE, 2, plain}, SDI_STATUS{ID_SDI, MODE_STATUS, 2, plain}, EYE{ID_SDI, MODE_EYE, 2, plain},
    NONE{0, 0, 0, plain};
} // namespace

const ComposedShot COMPOSED_SHOTS[] = {
    {"single_wfm", 1, 0, 0, {WFM, NONE, NONE, NONE}},
    {"single_picture", 1, 0, 1, {NONE, PICTURE, NONE, NONE}},
    {"dual_vector_status", 0, 0, 0, {VECTOR, SDI_STATUS, NONE, NONE}},
    {"dual_eye_picture", 0, 0, 3, {NONE, NONE, EYE, PICTURE}},
    {"quad_wfm_vector_status_eye", 0, 1, 2, {WFM, VECTOR, SDI_STATUS, EYE}},
    {"quad_picture_5bar_histogram_afd", 0, 1, 0,
     {PICTURE,
      {ID_SDI, MODE_VECTOR, 22, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = VEC_5BAR; }},
      {ID_SDI, MODE_VECTOR, 2, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = VEC_HISTOGRAM; }},
      {ID_SDI, MODE_STATUS, 2, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_AFD; }}}},
};
const int COMPOSED_SHOT_COUNT = sizeof(COMPOSED_SHOTS) / sizeof(COMPOSED_SHOTS[0]);

namespace {
enum : short { AUDIO_LOUDNESS = 7, AUDIO_LOUDNESS_PAGE = 4 };

AUDIO_DATA_ST benchAudio;

void settings_alone(int) {}
// The gain readout of window 0's waveform.
void gain_moves(int k)
{
    T_WFM &wfm = last_mem->lstPresetData[0].pstWfm;
    wfm.gainVar = 1;
    wfm.gainVarVal = 1.0f + (float)(k % 50) / 64;
}
// The status page's time from reset, going on a second each 1000 ms.
void seconds_tick(int k)
{
    const int seconds = k * 150 / 1000;
    for (int c = 0; c < 8; c++) {
        tDispQt.sdiResetSecond[c] = (uint8_t)(seconds % 60);
        tDispQt.sdiResetMinute[c] = (uint8_t)(seconds / 60 % 60);
    }
}
// The loudness chart a column on, with a level in it; the columns go on
// from those of the refreshes that settled the screen.
void chart_moves(int)
{
    static int k;
    k++;
    for (AUDIO_CHART_ST &chart : benchAudio.chart.mainData) {
        chart.dispStart = (uint16_t)(k % 750);
        for (AUDIO_CHART_DATA_ST &d : chart.chartData[0])
            d.peakLevel = d.minLevel = -60.0f;
        chart.chartData[0][k % 750].peakLevel = -23.0f - (float)(k % 7);
    }
}
void seconds_and_chart(int k)
{
    seconds_tick(k);
    chart_moves(k);
}
// The loudness chart measuring a programme, a step on each refresh as on
// the shortest span: the column the step adds at the newest place (c_core
// counts `dispStart` down), short-term and integrated levels that wander as
// a programme's do, and with them the page's readouts (the values and the
// phase every step, the peak holds as a louder passage raises them). Its first change fills the whole chart, as
// after a long measurement.
void chart_measures(int)
{
    static int step;
    auto &c = benchAudio.chart;
    auto column = [&c](int i) {
        const float s = -23.0f + 7.0f * std::sin(i * 0.05f) + 3.0f * std::sin(i * 0.83f);
        const float l = -23.0f + 1.5f * std::sin(i * 0.01f);
        for (AUDIO_CHART_ST &chart : c.mainData) {
            chart.dispStart = (uint16_t)(749 - i % 750);
            chart.chartData[0][chart.dispStart] = {s, s - 1.5f - (float)(i % 4), 0};
            chart.chartData[1][chart.dispStart] = {l, l, 0};
        }
        c.s_term.main = s;
        c.gating.main.rel = l;
        // The peak holds: the highest true peak since the reset, rising
        // as a louder passage comes.
        for (int ch = 0; ch < 8; ch++)
            c.peakHold[ch] = std::max(c.peakHold[ch], s + 10.0f + (float)ch / 10);
        for (AUDIO_MEAS_DATA_ST &d : benchAudio.data)
            for (int ch = 0; ch < 8; ch++)
                d.correlation[ch] = (uint32_t)((0x200000 + 0x10000 * ((i + ch) % 16)) & 0xffffff);
    };
    if (c.flag.bit.measure == 0) {
        c.flag.bit.measure = 1;
        c.ch.all = 0xc0;  // L and R
        for (float &p : c.peakHold)
            p = -99.9f;
        for (int i = 0; i < 750; i++)
            column(step++);
    }
    column(step++);
}
void seconds_and_measures(int k)
{
    seconds_tick(k);
    chart_measures(k);
}
// The same chart full and scrolling, of a level that varies as noise does:
// each column's short-term level anywhere over 30 dB, so that the runs
// joining neighbours are long.
void chart_varies(int)
{
    static int step;
    static uint32_t noise = 1;
    auto &c = benchAudio.chart;
    auto column = [&c](int i) {
        noise = noise * 1103515245u + 12345u;
        const float s = -38.0f + 30.0f * (float)(noise >> 16 & 0x7fff) / 0x7fff;
        const float l = -23.0f + 1.5f * std::sin(i * 0.01f);
        for (AUDIO_CHART_ST &chart : c.mainData) {
            chart.dispStart = (uint16_t)(749 - i % 750);
            chart.chartData[0][chart.dispStart] = {s, s - 2.0f, 0};
            chart.chartData[1][chart.dispStart] = {l, l, 0};
        }
        c.s_term.main = s;
        c.gating.main.rel = l;
    };
    if (c.flag.bit.measure == 0) {
        c.flag.bit.measure = 1;
        c.ch.all = 0xc0;  // L and R
        for (int i = 0; i < 750; i++)
            column(step++);
    }
    column(step++);
}
void seconds_and_varying(int k)
{
    seconds_tick(k);
    chart_varies(k);
}

void loudness_page(PRESET_DATA_ST &p) { p.pstAudio.dispMode8 = AUDIO_LOUDNESS_PAGE; }

const ComposedWindow MPEG_STATUS{ID_MPEG, MODE_STATUS, 0, plain}, AUDIO{AUDIO_LOUDNESS, MODE_AUDIO, 0, plain},
    LOUDNESS_WINDOW{AUDIO_LOUDNESS, MODE_AUDIO, 0, loudness_page};
} // namespace

const PageBench PAGE_BENCHES[] = {
    {"waveform", {"", 1, 0, 0, {WFM, NONE, NONE, NONE}}, gain_moves},
    {"vector", {"", 1, 0, 0, {VECTOR, NONE, NONE, NONE}}, settings_alone},
    {"picture", {"", 1, 0, 0, {PICTURE, NONE, NONE, NONE}}, settings_alone},
    {"sdi_status", {"", 1, 0, 0, {SDI_STATUS, NONE, NONE, NONE}}, seconds_tick},
    {"mpeg_status", {"", 1, 0, 0, {MPEG_STATUS, NONE, NONE, NONE}}, settings_alone},
    {"audio", {"", 1, 0, 0, {AUDIO, NONE, NONE, NONE}}, settings_alone},
    {"loudness", {"", 1, 0, 0, {LOUDNESS_WINDOW, NONE, NONE, NONE}}, chart_moves},
    {"quad_status_loudness", {"", 0, 1, 0, {SDI_STATUS, LOUDNESS_WINDOW, WFM, VECTOR}}, seconds_and_chart},
    {"loudness_measuring", {"", 1, 0, 0, {LOUDNESS_WINDOW, NONE, NONE, NONE}}, chart_measures},
    {"quad_status_loudness_measuring", {"", 0, 1, 0, {SDI_STATUS, LOUDNESS_WINDOW, WFM, VECTOR}}, seconds_and_measures},
    {"loudness_varying", {"", 1, 0, 0, {LOUDNESS_WINDOW, NONE, NONE, NONE}}, chart_varies},
    {"quad_status_loudness_varying", {"", 0, 1, 0, {SDI_STATUS, LOUDNESS_WINDOW, WFM, VECTOR}}, seconds_and_varying},
};
const int PAGE_BENCH_COUNT = sizeof(PAGE_BENCHES) / sizeof(PAGE_BENCHES[0]);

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

namespace {

long refreshes(MainWindow &m, int count, void (*change)(int))
{
    FramePaints counter(m);
    for (int k = 0; k < count; k++) {
        change(k);
        QTimerEvent e(m.timecodeTimerId);
        QApplication::sendEvent(&m, &e);
        QApplication::processEvents();
    }
    long paints = 0;
    for (const std::vector<QRect> &r : counter.rects)
        paints += (long)r.size();
    return paints;
}

} // namespace

long RunRefreshes(MainWindow &m, int count, bool changing)
{
    return refreshes(m, count, changing ? gain_moves : settings_alone);
}

void StartPageBench(MainWindow &m, const PageBench &bench, int settle)
{
    memset(&benchAudio, 0, sizeof benchAudio);
    audio_data = &benchAudio;
    for (short s = 0; s < 6; s++)
        last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = ID_NONE;
    T_PANEL &panel = last_mem->lstPanel;
    panel.displayMultiSel = bench.shot.multiSel;
    panel.displayMultiMode = bench.shot.multiMode;
    panel.displayNo = bench.shot.active;
    tPanel = panel;
    // An audio or MPEG unit has no SDI format to match: its page shows all the same.
    for (short w = 0; w < 4; w++) {
        const ComposedWindow &c = bench.shot.windows[w];
        if (c.board != 0)
            SetShotWindow(m, w, c.board, c.mode, c.format, c.set);
    }
    m.SetGeometryFrameSize();
    for (short w = 0; w < 4; w++)
        if (bench.shot.windows[w].board != 0)
            m.disp_scale(w, -1);
    refreshes(m, settle, bench.change);
}

long RunPageBench(MainWindow &m, const PageBench &bench, int count) { return refreshes(m, count, bench.change); }
