// A composite unit and an analog output unit on the bridge simulator, run
// by this test process as c_core itself after a real start-up: the
// calibration words read at start, the standard the unit detects, the SC-H
// measurement, and an output register that never reads back.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "c_core_act4_cs.h"
#include "c_core_act6_output.h"
#include "ipc_msg.h"
#include "live_core.h"

namespace {

using namespace std::chrono_literals;

const uint32_t UNIT1 = 0x800000 + 0x80000 + 0x40000;

class CompositeLive : public LiveCore {
protected:
    std::string scenario() const override
    {
        return "slot 1 composite\n"
               "composite 1 pal\n"
               "composite 1 eeprom 16 1800\n"
               "composite 1 eeprom 22 33\n"
               "slot 4 analog-out\n"
               "slot 0 sdi\n";
    }
    // A register of slot 1's unit as the simulator holds it.
    static uint32_t sim_reg(uint32_t offset)
    {
        const std::string r = process_support::sim_control("get " + std::to_string(UNIT1 + offset) + " 2");
        return r.compare(0, 3, "ok ") == 0 ? (uint32_t)strtoul(r.c_str() + 3, nullptr, 0) : 0xDEAD0000;
    }
};

TEST_F(CompositeLive, StartUpReadsTheCalibrationAndProgramsTheDetectedStandard)
{
    ASSERT_NE(pMeansSch, nullptr);
    EXPECT_EQ(pMeansSch->analogInit[1].analogNtscPhase, 1800);
    EXPECT_EQ(pMeansSch->analogInit[1].analogPalSch, 33);
    EXPECT_EQ(pMeansSch->analogInit[1].analogPalPhase, -1) << "an erased word";
    EXPECT_EQ(sim_reg(130), 2064u) << "PAL detected with automatic standard";
    EXPECT_EQ(sim_reg(122), 33u) << "the PAL SC-H shift from the EEPROM";
}

TEST_F(CompositeLive, ScHMeasurementOfTheSimulatedComponents)
{
    ASSERT_EQ(process_support::sim_control("composite 1 sch 100 -100"), "ok");
    last_mem->lstPresetData[2].pstDisplay.inputNo = 1;
    last_mem->lstPresetData[2].pstAnalogVector.sch = 0;
    init_calc_sch_deg(2);
    EXPECT_EQ(pMeansSch->Data[2].SchValue, -1180.0);
    double v = 0;
    for (int i = 0; i < 3; i++)
        v = calc_sch_deg(2);
    EXPECT_NEAR(v, -45.0, 1e-6);
}

// The composite unit locked on NTSC: window 0 in vector mode on it has its
// signal, so the display program asks for its refresh, and the SC-H value
// published there follows the unit's components as the measurement's
// arithmetic gives it (the mean of three equal samples); the signal can be
// lost.
TEST_F(CompositeLive, TheDisplayProgramsRefreshMeasuresTheScHOfTheSignal)
{
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 1;
    win.pstDisplay.mode = 1;
    win.pstAnalogVector.sch = 0;
    last_mem->lstConfigInput[1].pstAnalogConfig.inputCh = 0;
    last_mem->lstPanel.displayMultiSel = 1;
    last_mem->lstPanel.displayNo = 0;
    ASSERT_EQ(process_support::sim_control("composite 1 signal ntsc"), "ok");
    ASSERT_TRUE(run_loop([&] { return win.pstSdiCommon.fmtSignal == 0; }, 60s))
        << "no signal: format word " << manage.ft_slot_ch[1][0] << ", lock " << manage.lk_slot_ch[1][0];
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    process_support::Child screen({C_SCREEN_PATH});
    ASSERT_TRUE(run_loop([&] { return screen.has_line("GUI: Get Parameter [END]"); }, 180s)) << screen.output();
    struct Case {
        int cb, cr;
        double degrees;
    };
    for (const Case &c : {Case{100, 0, 0.0}, Case{100, -100, -45.0}, Case{-100, -100, -135.0}}) {
        SCOPED_TRACE(std::to_string(c.cb) + " " + std::to_string(c.cr));
        ASSERT_EQ(process_support::sim_control("composite 1 sch " + std::to_string(c.cb) + " " + std::to_string(c.cr)),
                  "ok");
        int refreshes = 0;
        const bool measured = run_loop(
            [&] { return refreshes >= 3 && std::abs(pMeansSch->Data[0].SchValue - c.degrees) < 1e-6; }, 60s,
            [&](const MSG_BUF &m) {
                GUI_MSG_ST g;
                msg_decode(m, g);
                refreshes += g.id == MSGID_GUI && !g.getf && g.action == 1176 && g.slot_disp == 0;
            });
        EXPECT_TRUE(measured) << refreshes << " refreshes, SC-H " << pMeansSch->Data[0].SchValue;
    }
    ASSERT_EQ(process_support::sim_control("composite 1 signal none"), "ok");
    EXPECT_TRUE(run_loop([&] { return win.pstSdiCommon.fmtSignal != 0; }, 60s)) << "the signal is lost";
    EXPECT_FALSE(screen.wait_exit(0s).has_value()) << screen.output();
}

TEST_F(CompositeLive, OutputRegisterThatReadsWrongFailsTheRouting)
{
    ASSERT_EQ(process_support::sim_control("analogout 4 wrong 0x106"), "ok");
    manage.lk_slot_ch[0][0] = 0;
    c_core_output_forget_inputs();
    EXPECT_EQ(c_core_input_format(0, 0, 4), -1);
    ASSERT_EQ(process_support::sim_control("analogout 4 right"), "ok");
    EXPECT_EQ(c_core_input_format(0, 0, 4), 0) << "programmed in full once it reads back";
    const std::string on = process_support::sim_control("get " + std::to_string(0x980100) + " 2");
    EXPECT_EQ(on, "ok 0x0001");
}

}  // namespace
