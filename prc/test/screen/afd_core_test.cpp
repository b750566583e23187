// The AFD code over the picture of the main window (in this test process)
// against the real c_core on a simulated SDI unit: the AFD packet the unit
// catches for window 0 comes through c_core's read into the register image,
// and the picture refresh draws its code.

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <string>

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "live_window.h"
#include "process_support.h"
#include "test_wait.h"
#include "win_main.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

// A locked 1080i/59.94 input on link A whose unit reports window 0's
// watched packet (bit 10 of 0x1116).
class AfdCore : public LiveWindowTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        start("afd_core.scn", "slot 0 sdi\nlink 0 A 0xA900 data 11 0x0400\n", 1);
    }
};

// Window 0 alone on slot 0's picture with the AFD code shown; the unit
// catches an AFD packet of code 9 on a 16:9 frame (word 0x04C).
TEST_F(AfdCore, CaughtPacketReachesThePictureText)
{
    PRESET_DATA_ST &p = last_mem->lstPresetData[0];
    const struct {
        unsigned short id;
        short value;
        short *mirror;
    } sets[] = {
        {11, 1, &last_mem->lstPanel.displayMultiSel}, {10, 0, &last_mem->lstPanel.displayNo},
        {663, 0, &p.pstDisplay.inputNo},              {666, MODE_PICTURE, &p.pstDisplay.mode},
        {849, 0, &p.pstPicture.mode},                 {845, 0, &p.pstPicture.afdAspectInfo},
    };
    for (const auto &s : sets) {
        ASSERT_EQ(send_parameter(s.id, 0, s.value), 0) << s.id;
        *s.mirror = s.value;
    }
    ASSERT_EQ(sim_control("anc 0 A 0 0 0x000 0x3FF 0x3FF 0x241 0x205 0x108 0x04C 0 0 0 0 0 0 0 0x1C9"), "ok");

    // Each picture refresh draws the last read and asks for the next.
    const bool shown = test_wait::until(
        [&] {
            read_format(0);
            window->textLog.clear();
            window->WriteParam(0);
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return drawn_text(*window, 16, 61) == "1001w 4:3Pillbox";
        },
        60s);
    EXPECT_TRUE(shown) << "\"" << drawn_text(*window, 16, 61) << "\"\n" << chain->core->output();
    EXPECT_FALSE(chain->core->has_line("ERR[")) << chain->core->output();
}

} // namespace
