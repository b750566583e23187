// The gamut detector's format word across a link change and a register read
// the bridge leaves unanswered, run by this test process as c_core itself
// after a real start-up against the bridge simulator and the two USB I/O
// helpers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "c_core_act.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_qvb.h"
#include "c_core_act1_sdi_stoplux.h"
#include "c_core_init.h"
#include "c_core_usbio.h"
#include "calib_data.h"
#include "error_table.h"
#include "QD_Error.h"
#include "QD_SoSelect.h"
#include "live_core.h"
#include "record_log.h"
#include "test_wait.h"

namespace {

// How often the record log holds a 16-bit write of `value` to bus address `bus`.
int writes_seen(uint32_t bus, uint16_t value)
{
    const std::vector<std::string> log = record_log();
    return (int)std::count(log.begin(), log.end(), write_record(bus, value));
}

// Until the record log holds `n` such writes (at most a minute).
bool wait_writes(uint32_t bus, uint16_t value, int n)
{
    for (auto end = std::chrono::steady_clock::now() + test_wait::scaled(std::chrono::seconds(60)); std::chrono::steady_clock::now() < end;) {
        if (writes_seen(bus, value) >= n)
            return true;
        usleep(10000);
    }
    return false;
}

class SdiLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\n"; }
    void act(uint16_t id, short index)
    {
        GUI_MSG_UNI u{};
        interpret_act(id, index, &u);
    }
};

TEST_F(SdiLive, RepeatedFormatWordReachesTheDetectorAgainAfterALinkChange)
{
    const uint32_t ft_a = 0x800000 + 0x80000 + 0x10020, reset_a = 0x800000 + 0x80000 + 0x10010;
    SlotGamutFtWrite(0x0001, 0, 0);
    SlotGamutFtWrite(0x0001, 0, 0);
    // A later write marks the point up to which the log is complete.
    SlotGamutFpgaReset(0, 0);
    ASSERT_TRUE(wait_writes(reset_a, 1, 1));
    EXPECT_EQ(writes_seen(ft_a, 0x0001), 1) << "the same word written once";

    // Dual link: the unit's configuration is reloaded and set up again.
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 1;
    c_core_sdi_link_change_pre(0);
    ASSERT_EQ(c_core_sdi_link_change(0), 0);
    SlotGamutFtWrite(0x0001, 0, 0);
    EXPECT_TRUE(wait_writes(ft_a, 0x0001, 2)) << "the reloaded detector gets its word";
    EXPECT_TRUE(wait_writes(ft_a + 0x8000, 0x0001, 1)) << "a dual link writes link B too";
}

// The receiver of slot 0 link A reports 1080i/59.94: within a second the
// window showing it has the format, and the unit its format register.
TEST_F(SdiLive, ADetectedFormatReachesTheWindowAndTheUnit)
{
    using namespace std::chrono_literals;
    using process_support::sim_control;
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 0;
    win.pstWfm.inputCh = 0;
    const T_SDI_COMMON &f = win.pstSdiCommon;
    ASSERT_EQ(sim_control("link 0 A 0xA900"), "ok");
    ASSERT_TRUE(run_loop([&] { return f.fmtFt == 0x0001 && f.fmtSignal == 0; }, 120s));
    EXPECT_EQ(f.fmtScanning, 0);
    EXPECT_EQ(f.fmtFrequency, 1);
    EXPECT_TRUE(wait_writes(0x880006, 0x0001, 1));
    EXPECT_EQ(sim_control("get 0x880006 2"), "ok 0x0001");

    // The lock bit goes: the window keeps the format, unlocked.
    ASSERT_EQ(sim_control("link 0 A 0xA800"), "ok");
    ASSERT_TRUE(run_loop([&] { return f.fmtSignal == 1; }, 120s));
    EXPECT_EQ(f.fmtFt, 0x0001);
}

// Lip-sync readouts of slot 0 against the simulator's lip-sync blocks.
TEST_F(SdiLive, LipSyncReadoutsInFramesAndMilliseconds)
{
    using namespace std::chrono_literals;
    using process_support::sim_control;
    const LIPSYNC_DATA_ST &a = manage.comm->lipSync[0][0][0], &b = manage.comm->lipSync[0][1][0];
    manage.ft_slot_ch[0][0] = 0x001;   // 1080i/59.94
    manage.ft_slot_ch[0][1] = 0xFFFF;  // no format
    ASSERT_EQ(sim_control("reg 0x884C40 2 4"), "ok");  // link A: a cycle of 4 frames
    ASSERT_EQ(sim_control("lipsync 0 A 0 0 562"), "ok");
    ASSERT_EQ(sim_control("lipsync 0 B 0 1 100"), "ok");
    c_core_act_sdi_check_lipsync(0);
    EXPECT_EQ(a.exist, 1);
    EXPECT_EQ(a.detect, 1);
    EXPECT_DOUBLE_EQ(a.Rlip, 562.0 / 1125);
    EXPECT_DOUBLE_EQ(a.Tlip, 562.0 / 1125 / 29.97 * 1000);
    EXPECT_EQ(a.dispGreen, 0);
    EXPECT_EQ(sim_control("get 0x884C00 2"), "ok 0x0000") << "the request bit is cleared";
    // Without a frame rate the link gets its words but no phase.
    EXPECT_EQ(b.frame, 1);
    EXPECT_EQ(b.line, 100);
    EXPECT_EQ(b.Rlip, 0);
    EXPECT_EQ(b.Tlip, 0);

    // Out of the cycle's range the last good phase stays on view.
    const struct {
        const char *words;
        double rlip;
        int16_t green;
    } steps[] = {{"lipsync 0 A 0 1 0", 1, 0}, {"lipsync 0 A 0 3 0", 1, 1}, {"lipsync 0 A 0 -1 0", -1, 0}};
    for (const auto &s : steps) {
        ASSERT_EQ(sim_control(s.words), "ok");
        c_core_act_sdi_check_lipsync(0);
        EXPECT_EQ(a.Rlip, s.rlip) << s.words;
        EXPECT_DOUBLE_EQ(a.Tlip, s.rlip / 29.97 * 1000) << s.words;
        EXPECT_EQ(a.dispGreen, s.green) << s.words;
    }

    // Results not ready: the readout ends within its bound and keeps its
    // request; the next one takes the results.
    ASSERT_EQ(sim_control("lipsync 0 A hold"), "ok");
    ASSERT_EQ(sim_control("lipsync 0 A 0 0 0"), "ok");
    const auto start = std::chrono::steady_clock::now();
    c_core_act_sdi_check_lipsync(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, test_wait::scaled(1s));
    EXPECT_EQ(a.Rlip, -1);
    EXPECT_EQ(sim_control("get 0x884C00 2"), "ok 0x0001");
    ASSERT_EQ(sim_control("lipsync 0 A ready"), "ok");
    c_core_act_sdi_check_lipsync(0);
    EXPECT_EQ(a.Rlip, 0);
}

// Window 0 shows the picture of a locked 1080i/59.94 input with the AFD
// marker on; the unit catches an AFD packet (code 9, 16:9 frame). A refresh
// whose area read does not complete leaves the capture raised; the next one
// reads the packet, decodes it and re-arms the capture.
TEST_F(SdiLive, ARefreshDecodesTheCaughtAfdPacket)
{
    using namespace std::chrono_literals;
    using process_support::sim_control;
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 0;
    win.pstWfm.inputCh = 0;
    ASSERT_EQ(sim_control("link 0 A 0xA900"), "ok");
    ASSERT_TRUE(run_loop([&] { return win.pstSdiCommon.fmtFt == 0x0001 && win.pstSdiCommon.fmtSignal == 0; }, 120s));
    win.pstDisplay.mode = 2;
    win.pstPicture.mode = 0;
    win.pstPicture.afdMarkerHd = 5;
    ASSERT_EQ(sim_control("ivl 0 13 0x0400"), "ok");  // 0x1116 bit 10: window 0 has an AFD packet
    ASSERT_TRUE(run_loop([] { return manage.inputSlotTop[0][0x1116 / 2] & 0x0400; }, 120s));
    ASSERT_EQ(sim_control("anc 0 A 0 0x000 0x3FF 0x3FF 0x241 0x205 0x108 0x000 0x04C"), "ok");
    EXPECT_EQ(sim_control("get 0x884020 2"), "ok 0x0001");

    usbio_reply_timeout_ms = 300;
    // Answered after c_core gave up.
    ASSERT_EQ(sim_control("hold 0x882000 1024 " + std::to_string(usbio_reply_bound_ms(1024) * 8 / 3)), "ok");
    testing::internal::CaptureStdout();
    act(1176, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    usbio_reply_timeout_ms = USBIO_REPLY_TIMEOUT_MS;
    EXPECT_NE(out.find("V-ANC RD INCOMPLETED.\n"), std::string::npos) << out;
    EXPECT_EQ(sim_control("get 0x884020 2"), "ok 0x0001") << "the capture stays raised";

    manage.comm->afdLeft[0] = manage.comm->afdRight[0] = 0xFFFF;
    act(1176, 0);
    EXPECT_EQ(manage.comm->afdLeft[0], 239);
    EXPECT_EQ(manage.comm->afdRight[0], 1680);
    EXPECT_EQ(manage.comm->afdTop[0], 0);
    EXPECT_EQ(manage.comm->afdBottom[0], 1080);
    EXPECT_TRUE(wait_writes(0x884022, 0x0001, 1));
    EXPECT_EQ(writes_seen(0x884022, 0x0001), 1) << "end bit 0x1 written once, after the complete read";
    EXPECT_EQ(sim_control("get 0x884020 2"), "ok 0x0000") << "the end bit re-arms the capture";
}

class SdiLiveSlot1 : public LiveCore {
protected:
    std::string scenario() const override { return "slot 1 sdi\n"; }
    void TearDown() override
    {
        usbio_reply_timeout_ms = USBIO_REPLY_TIMEOUT_MS;
        LiveCore::TearDown();
    }
};

// The bridge leaves one register read unanswered: the input helper ends that
// request after its time-out, c_core reports the register and goes on with 0,
// and the next read of the same register gets its value.
TEST_F(SdiLiveSlot1, AReadLeftUnansweredPrintsItsRegisterAndTheNextReadGetsItsValue)
{
    using process_support::sim_control;
    const uint32_t bus = 0x800000 + 0xC0000 + 0x004;
    char cmd[64];
    snprintf(cmd, sizeof cmd, "reg 0x%X 2 0x0ABC", bus);
    ASSERT_EQ(sim_control(cmd), "ok");
    snprintf(cmd, sizeof cmd, "hold 0x%X 2 never", bus);
    ASSERT_EQ(sim_control(cmd), "ok");
    usbio_reply_timeout_ms = 300;
    testing::internal::CaptureStdout();
    const uint16_t held = SdiDataReadInput(0x004, 1);
    const uint16_t next = SdiDataReadInput(0x004, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(held, 0) << out;
    EXPECT_NE(out.find("ERROR!:SDI READ 0x4\n"), std::string::npos) << out;
    EXPECT_EQ(next, 0x0ABC) << out;
    EXPECT_EQ(out.find("ERROR!", out.find("ERROR!:SDI READ 0x4") + 1), std::string::npos) << "the next read succeeds: " << out;
    const std::vector<std::string> log = record_log();
    EXPECT_NE(std::find_if(log.begin(), log.end(), [](const std::string &l) { return l.find("left unanswered") != std::string::npos; }),
              log.end()) << "the simulator held the read";
}

// A STOPLUX refresh of window 0 (HD, single link, sample 101 of line 21):
// the dump line is set with its read bit, the two words around the sample
// are block-read from the luminance and chroma lines, and the dump is left on
// the line; the sample's levels reach the control area.
TEST_F(SdiLive, StopluxRefreshReadsTheSampleFromTheDumpLines)
{
    using process_support::sim_control;
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 0;
    win.pstWfm.inputCh = 0;
    win.pstPicture.mode = 2;
    win.pstPicture.slRefPosDisplay = 1;
    win.pstPicture.slSampleVal = 101;
    win.pstPicture.lineValue = 21;
    for (const char *reg : {"reg 0x8420C8 2 0x0111", "reg 0x8420CA 2 0xFD55", "reg 0x8450C8 2 0x0200",
                            "reg 0x8450CA 2 0x0300"})
        ASSERT_EQ(sim_control(reg), "ok") << reg;
    ASSERT_EQ(sim_control("log stoplux"), "ok");
    FstopPicture(0);
    const COMM_ST &c = *manage.comm;
    EXPECT_EQ(c.F_Stop_Main[0], 0x155);
    EXPECT_EQ(c.F_Stop_Main_Cb[0], 0x200);
    EXPECT_EQ(c.F_Stop_Main_Cr[0], 0x300);
    EXPECT_EQ(c.F_Stop_Main_Ena[0], 1);

    // The records after the marker: line register, the two reads, line register.
    ASSERT_TRUE(wait_writes(0x840020, 0x0015, 1));
    const std::vector<std::string> log = record_log();
    auto from = std::find(log.begin(), log.end(), "# stoplux");
    ASSERT_NE(from, log.end());
    std::vector<std::string> seen;
    for (auto l = from + 1; l != log.end(); ++l)
        for (const std::string &want : {write_record(0x840020, 0x8015), write_record(0x840020, 0x0015),
                                        std::string("10 00 84 20 C8 00 00 00 04"), std::string("10 00 84 50 C8 00 00 00 04")})
            if (l->find(want) != std::string::npos)
                seen.push_back(want);
    EXPECT_EQ(seen, (std::vector<std::string>{write_record(0x840020, 0x8015), "10 00 84 20 C8 00 00 00 04",
                                              "10 00 84 50 C8 00 00 00 04", write_record(0x840020, 0x0015)}));
}

// A calibration against the simulated EEPROM: each data write stores the
// unit's reading of the moment, the commit writes the tables present, and
// the reload finds them; an EEPROM held silent fails the read in bounded time.
TEST_F(SdiLive, CableCalibrationThroughTheUnitsEeprom)
{
    using process_support::sim_control;
    T_DEBUG *d = reinterpret_cast<T_DEBUG *>(manage.shmaddr_cal);
    const int16_t hd[8] = {900, 800, 700, 600, 500, 400, 300, 200}, sd[6] = {950, 800, 650, 500, 350, 200};
    auto captured = [](auto f) {
        fflush(stdout);
        testing::internal::CaptureStdout();
        f();
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    };
    CalibrationInit(0, 0);
    CalibrationInit(0, 1);
    ASSERT_EQ(sim_control("reg 0x887004 2 400"), "ok");
    for (short sc : {0, 4}) {
        CalWriteDataParam(0, 0, sc, 255);
        const int16_t *p = sc ? sd : hd;
        for (short n = 0; n < (sc ? 6 : 8); n++) {
            ASSERT_EQ(sim_control("reg " + std::to_string(sc ? 0x887008 : 0x887006) + " 2 " + std::to_string(p[n])), "ok");
            CalWriteDataParam(0, 0, sc, n);
            p_cal_temp(0);  // a read answered after the strobe: the word is stored before the next reading
        }
    }
    memcpy(d->calibDataHd_temp[0][0], hd, sizeof(hd));
    memcpy(d->calibDataSd_temp[0][0], sd, sizeof(sd));
    EXPECT_EQ(captured([] { CalWriteDataDone(0); }), "EEP_WR_OK\nEEP_RD_OK\nMESSAGE:CAL_WR_HISTORY_ENABLE\n");
    memset(d->calibDataHd[0][0], 0, sizeof(hd));
    EXPECT_EQ(captured([] { CalibrationLoad(0); }), "EEP_RD_OK\nMESSAGE:CAL_WR_HISTORY_ENABLE\n");
    EXPECT_EQ(0, memcmp(d->calibDataHd[0][0], hd, sizeof(hd)));
    EXPECT_EQ(0, memcmp(d->calibDataSd[0][0], sd, sizeof(sd)));
    EXPECT_EQ(d->tSdiCalibHd[0][0].refTemp, 400);
    EXPECT_EQ(d->tSdiCalibHd[0][0].cal, 0);
    EXPECT_EQ(d->tSdiCalibHd[0][1].cal, 1) << "link B was not calibrated";

    ASSERT_EQ(sim_control("eeprom 0 hold"), "ok");
    const std::string held = captured([] { CalibrationLoad(0); });
    EXPECT_EQ(held.substr(0, 18), "ERROR:EEP_RD_DONE\n") << held;
    ASSERT_EQ(sim_control("eeprom 0 ready"), "ok");
}

// The field-frequency pass of edition 15 reads the simulated counters.
TEST_F(SdiLive, FieldFrequencyFromTheUnitsCounters)
{
    using process_support::sim_control;
    soSelectNo = 15;
    last_mem->lstPresetData[0].pstDisplay.inputNo = 0;
    manage.ft_slot_ch[0][0] = 0xFFFF;  // row 2
    ASSERT_EQ(sim_control("freq 0 A 46091253"), "ok");
    SoMirelFreqDetectInit();
    SoMirelFreqDetectMake();
    soSelectNo = 0;
    EXPECT_NEAR(manage.comm->mirelDetectFreq[0][0], 59.94006, 5e-6);
    EXPECT_NEAR(manage.comm->mirelDetectFreqPpm[0][0], 0.005, 1e-3);
}

// A refresh of the Net-Q status page reads the simulated cue detector's
// results in order into the register image; the first pass after a log
// clear logs link A with its error word, link B and their comparison.
TEST_F(SdiLive, NetQStatusPageLogsTheDetectorsResults)
{
    using process_support::sim_control;
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 0;
    win.pstWfm.inputCh = 0;
    win.pstDisplay.mode = 4;          // status
    win.pstStatSdi.statusMode = 8;    // Net-Q
    win.pstStatSdi.ancNetQDisp = 3;
    win.pstStatSdi.qlogLog = win.pstStatSdi.qlogMode = 0;
    ASSERT_EQ(sim_control("reg 0x88C02A 2 0x2000"), "ok");  // link A: video mode error
    ASSERT_EQ(sim_control("reg 0x88C040 2 0x0400"), "ok");  // the station codes differ
    flagAncPkt1_B39[0][0] = flagAncPkt1_B39[0][1] = 0x40;
    T_ERROR_TABLE &e = *reinterpret_cast<T_ERROR_TABLE *>(manage.shmaddr_err);
    e.tErrorCount[0].netStatusQ_Count = e.tErrorCount[0].netStatusQ_Pt = 0;
    QvbLogClear();
    act(1176, 0);
    flagAncPkt1_B39[0][0] = flagAncPkt1_B39[0][1] = 0;

    ASSERT_EQ(e.tErrorCount[0].netStatusQ_Count, 3);
    EXPECT_EQ(e.tErrorCount[0].netStatusQ_Pt, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(e.tQvbErrorLog[i].ch, i);
        EXPECT_EQ(e.tQvbErrorLog[i].slot, 0);
    }
    EXPECT_EQ(e.tQvbErrorLog[0].qvbErrorA_2, 0x2000);
    EXPECT_EQ(e.tQvbErrorLog[1].qvbErrorB_2, 0);
    EXPECT_EQ(e.tQvbErrorLog[2].qvbErrorC, 0x0400);
    EXPECT_EQ(qvbAlarm[0][0], 1);
    EXPECT_EQ(qvbAlarm[0][1], 0);
    EXPECT_EQ(qvbAlarm[0][2], 1);
    uint32_t image = 0;
    ASSERT_EQ(io_read(IO_AREA_IMAGE_RD, 0x8C02A, 2, &image, 1), 0);
    EXPECT_EQ(image, 0x2000u) << "the register image has the result";

    std::vector<uint32_t> reads;
    for (const RecordAccess &a : record_accesses())
        if (!a.write && a.bus >= 0x88C020 && a.bus <= 0x88C058)
            reads.push_back(a.bus - 0x880000);
    EXPECT_EQ(reads, (std::vector<uint32_t>{0xC020, 0xC030, 0xC022, 0xC032, 0xC024, 0xC034, 0xC028, 0xC038, 0xC02A,
                                            0xC03A, 0xC040, 0xC026, 0xC036, 0xC044, 0xC046, 0xC048, 0xC054, 0xC056,
                                            0xC058}));
}

}  // namespace
