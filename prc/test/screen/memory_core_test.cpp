// The preset store and recall of the memory and recall pages against the
// real c_core in the sandbox, on simulated units: the soft keys of the main
// window (in this test process) reach c_core, which writes and reads the
// preset files and sets the hand-over flag the window waits for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "display_look.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "live_window.h"
#include "process_support.h"
#include "setup_form.h"
#include "test_wait.h"
#include "win_main.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

using MemoryCore = process_support::SandboxTest;

void settle(MainWindow &w)
{
    QElapsedTimer t;
    t.start();
    while (w.keyWaits > 0 && t.elapsed() < test_wait::scaled_ms(60000))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// STORE on the empty row 3 writes "/mnt/pst/PST/3.ktg" with the comment
// "NONE"; STORE again opens OVER WR; the recall key "NO.  4" recalls it,
// reads the whole mirror again and ends in recall mode. Without USB memory
// both ALL COPY keys are hidden.
TEST_F(MemoryCore, StoreAndRecallAPreset)
{
    mkdir("/tmp/runtime", 0700);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", "/tmp/runtime");
    int argc = 1;
    char name[] = "memory_core_test";
    char *argv[] = {name, nullptr};
    PinDisplayMetrics();
    QApplication app(argc, argv);
    Chain chain("memory.scn");
    Child &core = *chain.core;
    auto window = start_window();
    ASSERT_TRUE(window) << core.output();
    message_box_time_percent = 1;
    mkdir("/mnt/pst/PST", 0755);
    remove("/mnt/pst/PST/3.ktg");

    window->SetDispMode(9, -1, 1);
    // No USB memory in the slot (the USB memory monitor stands in: the mirror
    // says so).
    last_mem->lstSystem.usbMemory = 1;
    window->TagMemoryDispExec(0, nullptr);
    EXPECT_EQ(*memoryTopMenu[4].flag->state, 1);
    EXPECT_EQ(*memoryTopMenu[5].flag->state, 1);

    tDispQt.fileKind = 5;
    tDispQt.commentText.clear();
    window->TabMake(FILE_LIST_FORM, -1);
    ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM);
    tDispQt.listPosition = window->tabFileView->posSet(3);
    realDisp = memoryTopMenu;
    window->MenuDisp(1, 0);
    settle(*window);
    std::ifstream stored("/mnt/pst/PST/3.ktg");
    ASSERT_TRUE(stored) << core.output();
    std::string first;
    std::getline(stored, first);
    EXPECT_EQ(first.substr(0, 4), "NONE");
    EXPECT_EQ(realDisp, memoryTopMenu);

    window->MenuDisp(1, 0);
    EXPECT_EQ(realDisp, memoryWrMenu);
    window->TabErase(1);

    // The preset holds memory mode; the recall ends in recall mode.
    window->SetDispMode(10, -1, 1);
    tDispQt.recallNumber = 0;
    realDisp = recallTopMenu;
    window->RecallNumberSet();
    ::testing::internal::CaptureStdout();
    window->MenuDisp(3, 0);
    settle(*window);
    const std::string log = ::testing::internal::GetCapturedStdout();
    const size_t start = log.find("GUI: Get Parameter [START]");
    ASSERT_NE(start, std::string::npos) << log;
    EXPECT_NE(log.find("GUI: Get Parameter [END]", start), std::string::npos) << log;
    EXPECT_EQ(comm->pstDone, 1);
    EXPECT_EQ(window->GetDispMode(0, -1), 10);
    EXPECT_FALSE(core.has_line("ERR[")) << core.output();
}

} // namespace
