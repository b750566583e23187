// What the display program's periodic jobs cost: one second of them in the
// four-window layout with every window composed (twenty 50 ms jobs, about
// seven 150 ms refreshes with their repaints, two 500 ms jobs and one
// 1000 ms job), reported as CPU time per second of running; and
// the 150 ms refresh beside a repaint of the whole window, which the
// refresh no longer asks for.
//
//   c_screen_benchmark [--benchmark_filter=...]   (off screen, no c_core)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>

#include <cstring>
#include <memory>

#include "disp_qt.h"
#include "display_look.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

struct Segments {
    COMM_ST comm;
    T_ERROR_TABLE err;
    T_MAIN_PARAM w00;
    T_CC_JP ccJp;
};

// The window in the four-window layout, every window in waveform mode on
// an SDI unit, each scale layer drawn, the timers stopped.
class Screen {
public:
    Screen()
    {
        seg.reset(new Segments());
        comm = &seg->comm;
        error_table_pointers(&seg->err);
        pEtcParam = seg->w00.tEtcParam;
        pCcJp = &seg->ccJp;
        memset(&last_mem_area, 0, sizeof(last_mem_area));
        last_mem_area.lstPanel.displayMultiMode = 1;
        last_mem_area.lstSystem.sourceMode = 1;
        last_mem_area.lstSystem.infoDate = 1;
        for (int s = 0; s < 4; s++) {
            last_mem_area.lstBoadId.idSlot[s] = last_mem_area.lstRealBoadId.idSlot[s] = 1;
            last_mem_area.lstPresetData[s].pstDisplay.inputNo = (int16_t)s;
        }
        window.reset(new MainWindow(nullptr, "topWidget", false));
        for (int id : {window->statusTimerId, window->timecodeTimerId, window->countdownTimerId,
                       window->fiveBarTimerId})
            window->killTimer(id);
        window->makeBackGroundImg(1);
        window->show();
        window->ini_pcb();
        for (int w = 0; w < 4; w++) {
            QPainter p(window->layerPixmap[w]);
            p.drawPixmap(0, 0, *window->cieBackground[0]);
            p.setPen(Qt::yellow);
            for (int y = 20; y < 320; y += 40)
                p.drawLine(0, y, 505, y);
        }
        QApplication::processEvents();
    }
    void tick(int id)
    {
        QTimerEvent e(id);
        QApplication::sendEvent(window.get(), &e);
    }

    std::unique_ptr<Segments> seg;
    std::unique_ptr<MainWindow> window;
};

Screen &screen()
{
    static Screen s;
    return s;
}

// Counts the widgets painted, to show what a refresh repaints.
class PaintCounter : public QObject {
public:
    PaintCounter() { QApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            paints++;
        return false;
    }
    long paints = 0;
};

void BM_JobsOfOneSecond(benchmark::State &state)
{
    Screen &s = screen();
    MainWindow &w = *s.window;
    for (auto _ : state) {
        for (int k = 0; k < 20; k++) {
            s.tick(w.fiveBarTimerId);
            if (k % 3 == 0) {  // 150 ms: 20 / 3 refreshes a second
                s.tick(w.timecodeTimerId);
                QApplication::processEvents();
            }
            if (k % 10 == 0)
                s.tick(w.statusTimerId);
        }
        s.tick(w.countdownTimerId);
        QApplication::processEvents();
    }
    // CPU seconds per second of running ("20m": 20 ms, 2 % of one core).
    state.counters["cpu_per_second"] =
        benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JobsOfOneSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Refresh150ms(benchmark::State &state)
{
    Screen &s = screen();
    PaintCounter counter;
    for (auto _ : state) {
        s.tick(s.window->timecodeTimerId);
        QApplication::processEvents();
    }
    state.counters["widgets_painted"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Refresh150ms)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_WholeWindowRepaint(benchmark::State &state)
{
    Screen &s = screen();
    PaintCounter counter;
    for (auto _ : state) {
        s.window->update();
        QApplication::processEvents();
    }
    state.counters["widgets_painted"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeWindowRepaint)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PinDisplayMetrics();
    QApplication app(argc, argv);
    UseDisplayStyle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
