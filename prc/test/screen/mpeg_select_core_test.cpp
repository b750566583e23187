// The PID-select canvas of the main window (in this test process) against
// the real c_core on a simulated MPEG unit carrying the two-programme
// stream: the decode tree c_core builds reaches the canvas, and a
// programme picked there with the knob and the PMT PID item is decoded.

#include <gtest/gtest.h>

#include <QApplication>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "QD_TaskMpegSub.h"
#include "disp_qt.h"
#include "display_look.h"
#include "last_mem.h"
#include "live_window.h"
#include "menu_layer.h"
#include "mpeg_pid.h"
#include "process_support.h"
#include "test_wait.h"
#include "two_programme_ts.h"
#include "win_main.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

const short S = 1;
enum { MODE_SYSTEM = 8, KNOB_PID_TREE = 13, ITEM_PMT_PID = 2 };

class MpegSelectCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        mkdir("/tmp/runtime", 0700);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_RUNTIME_DIR", "/tmp/runtime");
        PinDisplayMetrics();
        app = std::make_unique<QApplication>(argc, argv);
        mpeg_sections::Bytes stream;
        std::string ts;
        ASSERT_TRUE(mpeg_sections::make_two_programme_ts(state_dir(), stream, ts));
        chain = std::make_unique<Chain>("mpeg_select.scn", "slot 1 mpeg\nslot 0 sdi\n");
        window = start_window();
        ASSERT_TRUE(window) << chain->core->output();
        ASSERT_EQ(last_mem->lstBoadId.idSlot[S] & 0x3F, 6) << "no MPEG unit";
        ASSERT_NE(pMpegData, nullptr);
        ASSERT_EQ(sim_control("mpeg 1 ts " + ts), "ok");
    }
    void TearDown() override
    {
        window.reset();
        chain.reset();
        app.reset();
    }
    const ST_MPEG_CONTROL &ctl() const { return pMpegData->control[S]; }
    // The canvas redrawn from the segment, as the refresh does in the mode,
    // until `shown` holds.
    bool canvas_until(const std::function<bool()> &shown)
    {
        MPEG_PID *form = window->MpegPidForm();
        return test_wait::until(
            [&] {
                window->MpegDispPidSelectTree(S, &form->canvas);
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                return shown();
            },
            90s);
    }

    int argc = 1;
    char name[24] = "mpeg_select_core_test";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<Chain> chain;
    std::unique_ptr<MainWindow> window;
};

// Semi-automatic search decodes programme 1 first (H.264: video missing);
// programme 2, picked on the canvas, decodes whole.
TEST_F(MpegSelectCore, ProgrammeTwoPickedOnTheCanvasIsDecoded)
{
    window->EnterMpegPidSelectMode(S);
    window->TabMake(27, S);
    ASSERT_TRUE(window->IsMpegPidSelectMode());
    ASSERT_TRUE(canvas_until([&] {
        return ctl().decodeStatus == T_MPEG_DECODE_SEQ::EXIT_VIDEO_MISSING && ctl().nodeDecPMT.pid == 0x1000 &&
               decTree[S].tree.line_count >= 4;
    })) << (int)ctl().decodeStatus << "\n" << chain->core->output();

    // The knob walks the cursor down the tree to programme 2's row.
    tEtc = KNOB_PID_TREE;
    ASSERT_TRUE(canvas_until([&] {
        if (decTree[S].cursorNode().name == NODE_PMT && decTree[S].cursorNode().pid == 0x1001)
            return true;
        window->func_nob_set(MODE_SYSTEM, 1);
        return false;
    }));
    window->TagMpegExec(ITEM_PMT_PID, nullptr);
    EXPECT_EQ(ctl().nodeDecPMT.pid, 0x1001);
    EXPECT_TRUE(canvas_until([&] {
        return ctl().decodeStatus == T_MPEG_DECODE_SEQ::NORMAL_EXIT && ctl().nodeDecVideo.pid == 0x102 &&
               ctl().nodeDecAudio.pid == 0x103;
    })) << (int)ctl().decodeStatus << " PMT " << std::hex << ctl().nodeDecPMT.pid << "\n"
        << chain->core->output();
    EXPECT_EQ(ctl().nodeDecPMT.pid, 0x1001);
    EXPECT_FALSE(chain->core->has_line("ERR[")) << chain->core->output();
}

}  // namespace
