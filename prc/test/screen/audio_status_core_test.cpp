// The audio status pages of the main window (in this test process) against
// the real c_core on a simulated audio unit: what the unit's channel-status
// FIFO and the Dolby decoder's metadata FIFO deliver comes through c_core's
// audio segment to the page's decoded rows.

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "disp_qt.h"
#include "last_mem.h"
#include "live_window.h"
#include "process_support.h"
#include "test_wait.h"
#include "win_main.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

class AudioStatusCore : public LiveWindowTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        start("audio_status.scn", "slot 0 audio-7\ndolby 0 fitted 3\n", 7);
    }
    // Window 0 alone, on the audio unit's status page `page` with channel
    // `channel` of the first eight: set in c_core as the menus set it, and
    // in the window's own mirror.
    void show_status(short page, short channel = 0)
    {
        const struct {
            unsigned short id;
            short index, value;
            short *mirror;
        } sets[] = {
            {11, 0, 1, &last_mem->lstPanel.displayMultiSel},
            {10, 0, 0, &last_mem->lstPanel.displayNo},
            {497, 0, 0, &last_mem->lstConfigInput[0].pstAudConfig.relSlot_Window},
            {663, 0, 0, &last_mem->lstPresetData[0].pstDisplay.inputNo},
            {666, 0, 3, &last_mem->lstPresetData[0].pstDisplay.mode},
            {1211, 0, 0, &last_mem->lstPresetData[0].pstAudio.noCh},
            {1212, 0, 0, &last_mem->lstPresetData[0].pstAudio.dispCh},
            {1213, 0, 2, &last_mem->lstPresetData[0].pstAudio.dispMode8},
            {1179, 0, page, &last_mem->lstPresetData[0].pstAudio.displayMode},
            {1228, 0, channel, &last_mem->lstPresetData[0].pstAudio.statusCh8},
        };
        for (const auto &s : sets) {
            ASSERT_EQ(send_parameter(s.id, s.index, s.value), 0) << s.id;
            short taken = -1;
            ASSERT_EQ(read_parameter(s.id, s.index, &taken), 0) << s.id;
            ASSERT_EQ(taken, s.value) << s.id;
            *s.mirror = s.value;
        }
    }
    // The text the page drew at (x, y) in the latest refresh, "?" when none.
    std::string text_at(short x, short y) const { return drawn_text(*window, x, y); }
    // Refreshes window 0 as its readout timer does (each refresh asks c_core
    // for the next readout) until `shown` holds.
    bool refresh_until(const std::function<bool()> &shown)
    {
        return test_wait::until(
            [&] {
                window->textLog.clear();
                window->disp_scale(0, -1);
                window->WriteParam(0);
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                return shown();
            },
            60s);
    }
};

// Channel 3's block, delivered from the middle of its FIFO: professional at
// 48 kHz, two-channel mode, the bits of byte 0 in the grid.
TEST_F(AudioStatusCore, ChannelStatusFromTheUnitsFifoReachesThePage)
{
    show_status(1, 3);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(sim_control("audio 0 cstatus 3 at 5 0x81 0x08"), "ok");
    EXPECT_TRUE(refresh_until([&] { return text_at(250, 100) == "Professional"; }))
        << "format row \"" << text_at(250, 100) << "\"\n" << chain->core->output();
    EXPECT_EQ(text_at(250, 228), "48kHz");
    EXPECT_EQ(text_at(250, 292), "Two-channel");
    EXPECT_EQ(text_at(624, 132), "10000001");
    EXPECT_FALSE(chain->core->has_line("ERR[")) << chain->core->output();
}

// The Dolby decoder's metadata subset, timecode bytes 126-129 in BCD, read
// through c_core on the Dolby E page's refresh into the SMPTE timecode row.
TEST_F(AudioStatusCore, DolbySubsetTimecodeReachesTheDolbyEPage)
{
    ASSERT_EQ(sim_control("dolby 0 subset 0 0x00 0x00 0x45 0x07"), "ok");  // Dolby E, 24 bit
    ASSERT_EQ(sim_control("dolby 0 subset 126 0x23 0x59 0x59 0x29"), "ok");
    show_status(3);
    if (HasFatalFailure())
        return;
    const short x = 980 - 16 * 11, y = 40 + 64;
    EXPECT_TRUE(refresh_until([&] { return text_at(x, y) == "23:59:59:29"; }))
        << "timecode row \"" << text_at(x, y) << "\"\n" << chain->core->output();
    EXPECT_FALSE(chain->core->has_line("ERR[")) << chain->core->output();
}

}  // namespace
