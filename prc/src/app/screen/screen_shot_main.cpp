// c_screen_shot OUT.png [MODEL]: renders the main window as the program
// shows it half a second after its start, to a PNG, without c_core: the
// control area is a private one with the given model (0 KT3470, 1 KT6210,
// 2 KT3470A), every parameter request fails at once and the mirror stays
// zero. For tests and the docs.
// c_screen_shot --scales DIR: writes the scale layer of every graticule
// golden (scale_shots.cpp) as DIR/NAME_single.png and DIR/NAME_quad.png.
// c_screen_shot --screens DIR: writes the window frames of every composed
// screen golden (composed_shots.cpp) as DIR/NAME.png.
// c_screen_shot --forms DIR: writes every page of every setup form golden
// (form_shots.cpp) as DIR/NAME.png.
// c_screen_shot --pid-select FILE: writes the PID-select canvas golden
// (mpeg_shots.cpp) as FILE.
// c_screen_shot --bench N [CASE]: N refreshes after 10 that settle the
// screen, for each page family's case (PAGE_BENCHES: waveform, ...,
// quad_status_loudness) and the quad golden screen static and with one
// readout changing (static, moving), or for CASE alone; prints the CPU time and frame paints per refresh, the program's
// threads before and after the refreshes and how often Qt's pool threads
// woke during them. For instruction counts run it under
//   valgrind --tool=callgrind --toggle-collect='*measured*' c_screen_shot --bench N CASE
// and divide the total by N.

#include <QApplication>
#include <QTimerEvent>

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "command_line.h"
#include "composed_shots.h"
#include "display_look.h"
#include "form_shots.h"
#include "message.h"
#include "mpeg_shots.h"
#include "scale_shots.h"
#include "screen_shot.h"
#include "win_main.h"

namespace {

double cpu_seconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

// The program's threads, and how often those of Qt's pools have woken.
struct Threads {
    int count = 0;
    long poolWakeUps = 0;
};

Threads threads()
{
    Threads t;
    DIR *d = opendir("/proc/self/task");
    if (!d)
        return t;
    while (const dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        t.count++;
        const std::string dir = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(dir + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name != "Thread (pooled)")
            continue;
        std::ifstream status(dir + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                t.poolWakeUps += atol(line.c_str() + line.find(':') + 1);
    }
    closedir(d);
    return t;
}

// The refreshes a run of the benchmark measures; the number of frame paints.
[[gnu::noinline]] long measured_refreshes(MainWindow &w, int count, bool changing)
{
    return RunRefreshes(w, count, changing);
}

// The refreshes of a page family's case the benchmark measures.
[[gnu::noinline]] long measured_page_refreshes(MainWindow &w, const PageBench &bench, int count)
{
    return RunPageBench(w, bench, count);
}

// Whether `name` is a case of --bench: a page benchmark or the quad's.
bool bench_case(const char *name)
{
    for (int i = 0; i < PAGE_BENCH_COUNT; i++)
        if (strcmp(name, PAGE_BENCHES[i].name) == 0)
            return true;
    return strcmp(name, "moving") == 0 || strcmp(name, "static") == 0;
}

int run_bench(MainWindow &w, int count, const char *only)
{
    for (int id : {w.statusTimerId, w.timecodeTimerId, w.countdownTimerId, w.fiveBarTimerId})
        w.killTimer(id);
    for (int i = 0; i < PAGE_BENCH_COUNT; i++) {
        const PageBench &bench = PAGE_BENCHES[i];
        if (only && strcmp(only, bench.name) != 0)
            continue;
        StartPageBench(w, bench, 10);
        const double start = cpu_seconds();
        const long paints = measured_page_refreshes(w, bench, count);
        const double cpu = cpu_seconds() - start;
        printf("%-20s %d refreshes: %8.1f us CPU and %.2f frame paints per refresh\n", bench.name, count,
               cpu * 1e6 / count, (double)paints / count);
        if (only)
            return 0;
    }
    for (int i = 0; i < COMPOSED_SHOT_COUNT; i++)
        if (strncmp(COMPOSED_SHOTS[i].name, "quad_", 5) == 0) {
            RenderComposedShot(w, COMPOSED_SHOTS[i]);
            break;
        }
    const Threads before = threads();
    RunRefreshes(w, 10, false);
    for (const bool changing : {false, true}) {
        if (only && strcmp(only, changing ? "moving" : "static") != 0)
            continue;
        const double start = cpu_seconds();
        const long paints = measured_refreshes(w, count, changing);
        const double cpu = cpu_seconds() - start;
        printf("%-17s %d refreshes: %8.1f us CPU and %.2f frame paints per refresh\n",
               changing ? "one readout moves" : "static quad", count, cpu * 1e6 / count, (double)paints / count);
    }
    const Threads after = threads();
    printf("threads: %d before the refreshes, %d after them; pool wake-ups during them: %ld\n", before.count,
           after.count, after.poolWakeUps - before.poolWakeUps);
    return 0;
}

} // namespace

const char USAGE[] =
    "usage: c_screen_shot OUT.png [MODEL] | --scales DIR | --screens DIR | --forms DIR | --pid-select FILE | --bench N [CASE]\n"
    "Draws the display program's screen off screen, as it shows half a second after its start\n"
    "with nothing answering (MODEL 0 KT3470, 1 KT6210, 2 KT3470A), or the graticule, screen and\n"
    "form goldens into DIR, the PID-select canvas, or times N refreshes of the page benchmarks.\n";

int main(int argc, char *argv[])
{
    answer_help(argc, argv, USAGE);
    const bool scales = argc > 1 && strcmp(argv[1], "--scales") == 0,
               screens = argc > 1 && strcmp(argv[1], "--screens") == 0,
               forms = argc > 1 && strcmp(argv[1], "--forms") == 0,
               bench = argc > 1 && strcmp(argv[1], "--bench") == 0,
               pidSelect = argc > 1 && strcmp(argv[1], "--pid-select") == 0;
    const bool option = scales || screens || forms || bench || pidSelect;
    // What is wrong with the command line, naming the word: a model is one
    // of the list, written as it stands ("7" or "x" is none).
    const auto refuse = [](const char *what, const char *word) { refuse_argument("c_screen_shot", what, word, USAGE); };
    if (argc < 2)
        refuse("no OUT.png", nullptr);
    if (!option && argv[1][0] == '-')
        refuse("unknown option", argv[1]);
    if (!option && argc > 2 && (strlen(argv[2]) != 1 || !strchr("012", argv[2][0])))
        refuse("MODEL is 0, 1 or 2, not", argv[2]);
    if (option && argc < 3)
        refuse(bench ? "no N after" : pidSelect ? "no FILE after" : "no DIR after", argv[1]);
    if (bench && atoi(argv[2]) <= 0)
        refuse("--bench takes a number of refreshes above 0, not", argv[2]);
    if (bench && argc == 4 && !bench_case(argv[3]))
        refuse("no bench case", argv[3]);
    if (const int most = bench ? 4 : 3; argc > most)
        refuse("too many arguments:", argv[most]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PinDisplayMetrics();
    QApplication a(argc, argv);
    UseDisplayStyle();

    static COMM_ST area;
    memset(&area, 0, sizeof(area));
    area.model = (int16_t)(argc > 2 && !option ? argv[2][0] - '0' : 0);
    comm = &area;
    // The other segments the jobs read, private and zero as well.
    static T_ERROR_TABLE errors;
    static T_MAIN_PARAM captions;
    static T_CC_JP captionsJp;
    error_table_pointers(&errors);
    pEtcParam = captions.tEtcParam;
    pCcJp = &captionsJp;

    // As the program starts: backgrounds, the window, the menu layer's
    // start; then the first runs of the 500 ms and 150 ms jobs, which write
    // the status bars and clock and compose the windows.
    // Outside the sandbox the instrument's /work holds no CIE chart (and the
    // CIE backgrounds would stay black): the build's own is the same picture.
    if (access(cieImageFile, R_OK) != 0)
        cieImageFile = CIE_CHART_FILE;
    MainWindow w(nullptr, "topWidget", false);
    w.makeBackGroundImg(1);
    w.show();
    if (scales) {
        for (int i = 0; i < SCALE_SHOT_COUNT; i++)
            for (const bool quad : {false, true}) {
                const QString path = QString("%1/%2_%3.png").arg(argv[2], SCALE_SHOTS[i].name, quad ? "quad" : "single");
                if (!SaveScaleShot(RenderScaleShot(w, SCALE_SHOTS[i], quad), path)) {
                    fprintf(stderr, "c_screen_shot: cannot write %s\n", qPrintable(path));
                    return 1;
                }
            }
        return 0;
    }
    if (pidSelect) {
        if (!SaveScaleShot(RenderPidSelectShot(w), argv[2])) {
            fprintf(stderr, "c_screen_shot: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    w.ini_pcb();
    // Stills: the live jobs (clock, from-reset times) must not tick
    // between the set-up of a screen and its picture.
    if (screens || forms)
        for (int id : {w.statusTimerId, w.timecodeTimerId, w.countdownTimerId})
            w.killTimer(id);
    if (screens) {
        for (int i = 0; i < COMPOSED_SHOT_COUNT; i++) {
            const QString path = QString("%1/%2.png").arg(argv[2], COMPOSED_SHOTS[i].name);
            if (!SaveScaleShot(RenderComposedShot(w, COMPOSED_SHOTS[i]), path)) {
                fprintf(stderr, "c_screen_shot: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        return 0;
    }
    if (forms) {
        for (int i = 0; i < FORM_SHOT_COUNT; i++)
            for (int page = 0, n = OpenFormShot(w, FORM_SHOTS[i]); page < n; page++) {
                const QString path = QString("%1/%2").arg(argv[2], ShowFormPage(w, FORM_SHOTS[i], page));
                if (!SaveScaleShot(ShownFrames(w), path)) {
                    fprintf(stderr, "c_screen_shot: cannot write %s\n", qPrintable(path));
                    return 1;
                }
            }
        return 0;
    }
    if (bench)
        return run_bench(w, atoi(argv[2]), argc > 3 ? argv[3] : nullptr);
    for (int id : {w.statusTimerId, w.timecodeTimerId}) {
        QTimerEvent e(id);
        QApplication::sendEvent(&w, &e);
    }
    QApplication::processEvents();
    if (!SaveScreenShot(&w, argv[1])) {
        fprintf(stderr, "c_screen_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
