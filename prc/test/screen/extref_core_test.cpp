// The external-reference phase page of the main window (in this test
// process) against the real c_core on a simulated SDI unit: the unit's
// phase registers come through c_core's read (1176) into the register image
// the page reads on its next refresh.

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <string>

#include "disp_qt.h"
#include "last_mem.h"
#include "live_window.h"
#include "process_support.h"
#include "QD_TaskScale.h"
#include "test_wait.h"
#include "win_main.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

class ExtRefCore : public LiveWindowTest {
protected:
    // A locked 1080i/59.94 input on link A.
    void SetUp() override
    {
        SandboxTest::SetUp();
        start("extref_core.scn", "slot 0 sdi\nlink 0 A 0xA900\n", 1);
    }
};

// Slot 0's reference state and its H and V phase words of link A, on the bus.
const char *const REF_WORDS[] = {"reg 0x88001C 2 0x0001", "reg 0x88001E 2 100", "reg 0x880020 2 10"};

// The unit's phase of 10 lines and 100 samples against a zero user
// reference, as the page's texts.
TEST_F(ExtRefCore, PhaseWordsOfTheUnitReachThePage)
{
    PRESET_DATA_ST &p = last_mem->lstPresetData[0];
    // The window's format, once c_core has locked the input.
    wait_for_locked_input();
    set(11, 1, last_mem->lstPanel.displayMultiSel);
    set(10, 0, last_mem->lstPanel.displayNo);
    set(663, 0, p.pstDisplay.inputNo);
    set(666, MODE_STATUS, p.pstDisplay.mode);
    set(1119, 2, p.pstStatSdi.statusMode);
    set(707, 1, p.pstWfm.extRef);
    set(1115, 0, p.pstStatSdi.userRefV_Hd);
    set(1116, 0, p.pstStatSdi.userRefH_Hd);
    if (HasFatalFailure())
        return;
    for (const char *words : REF_WORDS)
        ASSERT_EQ(sim_control(words), "ok") << words;

    // Each refresh draws the last reading and asks c_core for the next.
    const bool shown = test_wait::until(
        [&] {
            window->textLog.clear();
            window->SetExtRefDisp_Data(0);
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return drawn_text(*window, 16, 87) == "  -10";
        },
        60s);
    EXPECT_TRUE(shown) << "lines \"" << drawn_text(*window, 16, 87) << "\"\n" << chain->core->output();
    EXPECT_EQ(drawn_text(*window, 208, 116), " -100");
    EXPECT_EQ(drawn_text(*window, 224, 87), " -1.348");
    EXPECT_EQ(drawn_text(*window, 80, 174), " -297.930");
    EXPECT_EQ(drawn_text(*window, 96, 551), " EXT HD : ");
    EXPECT_FALSE(chain->core->has_line("ERROR!!:c_core_act_sdi_sub1:regExtRef()")) << chain->core->output();
}

}  // namespace
