// Capture on error paced by the display program's 500 ms job: c_screen
// runs against this test process, which is c_core itself on the bridge
// simulator. Window 0 is switched on for slot 0's link A; once the link sees
// an error, the next poll (39) stops the memory and sets the end flag, and
// the store (40) that c_screen then asks for makes the frame a stored one.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "c_core_cap.h"
#include "live_core.h"
#include "record_log.h"

namespace {

using namespace std::chrono_literals;

class ErrorFrameLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nlink 0 A 0xA900\n"; }
    void SetUp() override
    {
        LiveCore::SetUp();
        last_mem->lstCapture.target = 1;
        last_mem->lstPanel.displayMultiSel = 1;
        last_mem->lstPanel.displayNo = 0;
        last_mem->lstPresetData[0].pstDisplay.inputNo = 0;
        last_mem->lstPresetData[0].pstWfm.inputCh = 0;
        ASSERT_TRUE(run_loop([] { return manage.lk_slot_ch[0][0] == 0; }, 60s)) << "link A never locked";
    }
    static int writes(uint16_t value)
    {
        const std::vector<std::string> log = record_log();
        return (int)std::count(log.begin(), log.end(), write_record(0x800000 + 0x80000 + 0xA002, value));
    }
};

TEST_F(ErrorFrameLive, AnErrorFrameIsTakenByThePollAndStoredOnTheDisplayProgramsRequest)
{
    mkdir("/tmp/runtime", 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", "/tmp/runtime", 1);
    process_support::Child screen({C_SCREEN_PATH});
    ASSERT_TRUE(run_loop([&] { return screen.has_line("GUI: Get Parameter [END]"); }, 180s)) << screen.output();

    // Once the 500 ms job has run (its USB memory get, parameter 50), the
    // capture task's switch for window 0: the job sends 38 and 37.
    int ticks = 0;
    ASSERT_TRUE(run_loop([&] { return ticks >= 2; }, 60s, [&](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        ticks += g.id == MSGID_GUI && g.getf && g.action == 50 && g.slot_disp == 0;
    }));
    COMM_ST &c = *manage.comm;
    c.frmErrorCaptureForGuiSlot[0] = 0;
    c.frmErrorCaptureForGuiCh[0] = 0;
    c.frmErrorCaptureForGui[0] = 1;
    std::string sets;
    ASSERT_TRUE(run_loop([&] { return c.frmErrorCapture[0][0] == 1; }, 60s, [&](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        if (g.id == MSGID_GUI && !g.getf)
            sets += " " + std::to_string(g.action) + "/" + std::to_string(g.slot_disp);
    })) << "never armed; set requests:" << sets << " switch " << (int)c.frmErrorCaptureForGui[0] << "\n" << screen.output();

    // Polls go on while nothing is taken.
    int polls = 0, end_flag_at_store = -1;
    auto seen = [&](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        if (g.id != MSGID_GUI || g.getf)
            return;
        if (g.action == 39)
            polls++;
        if (g.action == 40 && end_flag_at_store < 0)
            end_flag_at_store = c.frmErrorCaptureEndFlag[0][0];
    };
    ASSERT_TRUE(run_loop([&] { return polls >= 2; }, 60s, seen));
    EXPECT_EQ(writes(0x0A00), 0);
    EXPECT_EQ(c.frmCapStoreEnable[0][0], 1);

    ASSERT_EQ(process_support::sim_control("frame 0 A error"), "ok");
    ASSERT_TRUE(run_loop([&] { return c.frmErrorCaptureForGui[0] == 0; }, 120s, seen)) << screen.output();
    EXPECT_EQ(end_flag_at_store, 1) << "the poll set the end flag before c_screen asked for the store";
    EXPECT_EQ(writes(0x0A00), 1) << "the poll stopped the memory";
    EXPECT_EQ(c.frmErrorCapture[0][0], 0);
    EXPECT_EQ(c.frmCapStoreEnable[0][0], 0) << "the kept frame matches the input";
    EXPECT_EQ(c.frmErrorCaptureEndFlag[0][0], 0) << "cleared by c_screen";
    EXPECT_FALSE(screen.wait_exit(0s).has_value()) << screen.output();
}

}  // namespace
