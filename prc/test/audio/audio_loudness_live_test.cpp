// The loudness measurement run by this test process as c_core itself, on
// the bridge simulator's loudness processor: window 0 shows the type 7 unit
// in slot 1 in loudness mode, 544 starts and ends the measurement over a WAV
// file the processor plays, and the integrated loudness is compared with
// libebur128's on the same samples, as are the short-term meter's values in
// the chart; the mute and timecode triggers run from the simulator's
// interval masks and the SDI input's timecode words.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ebur128_reference.h"
#include "loudness_live.h"
#include "test_wait.h"

namespace {

using namespace loudness_live;

TEST_F(LoudnessLive, IntegratedLoudnessOfTheProcessorsBlocksEqualsLibebur128)
{
    struct Programme {
        const char *what;
        int mode;
        std::function<Channels()> make;
    };
    const Programme programmes[] = {
        {"stereo", 1,
         [] {
             Channels ch(2);
             tone(ch[0], 0.1, 1000, 10), tone(ch[1], 0.05, 440, 10);
             return ch;
         }},
        {"quiet stretches that both gates remove", 1,
         [] {
             Channels ch(2);
             for (auto &c : ch) {
                 tone(c, 0.3, 997, 3), tone(c, 0.0, 997, 2), tone(c, 0.003, 997, 3), tone(c, 0.2, 500, 3);
             }
             return ch;
         }},
        {"5.1, surrounds 1.41, LFE gain off", 2,
         [] {
             Channels ch(6);
             const double amp[6] = {0.1, 0.08, 0.12, 0.5, 0.06, 0.04}, hz[6] = {1000, 700, 1500, 60, 3000, 250};
             for (int c = 0; c < 6; c++)
                 tone(ch[c], amp[c], hz[c], 6);
             return ch;
         }},
    };
    for (const Programme &p : programmes) {
        const Channels ch = p.make();
        measure(ch, p.mode);
        const double reference = libebur128_global(ch);
        const float rel = segment().chart.gating.main.rel;
        EXPECT_NEAR(rel, reference, 0.05) << p.what;
        EXPECT_EQ(audio_fround(rel, 1), audio_fround(reference, 1)) << p.what;
        EXPECT_EQ(segment().chart.flag.bit.disp, 1) << p.what;
        if (std::string(p.what) == "stereo") {
            // Steady tones: the peak holds read the tones' amplitudes.
            EXPECT_FLOAT_EQ(segment().chart.peakHold[0], -20.0f);
            EXPECT_FLOAT_EQ(segment().chart.peakHold[1], -26.0f);
        }
    }
}

// A backlog of 1,000 blocks in the processor's FIFOs (a file of a tone
// rising 30 dB, every block louder than the one before, played at the
// simulator's fastest while c_core's loop stands) is taken over the loop's
// passes: none makes more than the drain's count read and a block read for
// each of its LOUD_FIFO_ELEMS_PER_PASS blocks (L and R side by side) beside
// the tick's own requests; every block reaches the ring, in order, and the
// integrated loudness is libebur128's.
TEST_F(LoudnessLive, ABacklogOfAThousandBlocksIsTakenWithoutHoldingTheLoop)
{
    const int BLOCKS = 1000;
    // The tick's own requests at most: the 2-minute span's commit reads the
    // eight peak holds (two registers each) and may fall on the drain's tick.
    const int TICK_REQUESTS = 16;
    const double pi = 3.14159265358979323846;
    const size_t frames = 19200 + (size_t)(BLOCKS - 1) * 4800;
    Channels ch(2);
    for (size_t i = 0; i < frames; i++) {
        const double a = 0.01 * std::pow(10.0, 1.5 * (double)i / (double)frames);  // -40 .. -10 dBFS
        const float v = (float)(a * std::sin(2 * pi * 1000 * (double)i / RATE));
        ch[0].push_back(v), ch[1].push_back(0.5f * v);
    }
    start(1);
    ASSERT_FALSE(HasFatalFailure());
    const std::string wav = process_support::state_dir() + "/rising.wav";
    write_wav(wav, ch);
    ASSERT_EQ(process_support::sim_control("loudness 1 wav " + wav + " speed 1000"), "ok");
    ASSERT_TRUE(test_wait::until([] { return process_support::sim_control("loudness 1 blocks") == "ok 1000"; }, 60s));
    ASSERT_EQ(process_support::sim_control("loudness 1 pending"), "ok 1000") << "c_core took none yet";

    uint32_t last = manage.last_usbio_req_no, most = 0;
    const auto requests = [&](const MSG_BUF &) {
        most = std::max(most, manage.last_usbio_req_no - last);
        last = manage.last_usbio_req_no;
    };
    ASSERT_TRUE(run_loop([] { return loudBuf.taken >= BLOCKS; }, 120s, requests)) << loudBuf.taken << " taken";
    requests(MSG_BUF{});  // the last message handled
    EXPECT_LE(most, (uint32_t)(1 + LOUD_FIFO_ELEMS_PER_PASS + TICK_REQUESTS)) << "requests of one message";
    EXPECT_EQ(loudBuf.taken, BLOCKS);
    EXPECT_EQ(process_support::sim_control("loudness 1 pending"), "ok 0");
    for (int i = 2; i <= BLOCKS; i++)
        ASSERT_GT(loudBuf.elem[i].loudMain, loudBuf.elem[i - 1].loudMain) << "block " << i;
    stop();
    const double reference = libebur128_global(ch);
    EXPECT_NEAR(segment().chart.gating.main.rel, reference, 0.05);
    EXPECT_EQ(audio_fround(segment().chart.gating.main.rel, 1), audio_fround(reference, 1));
}

// Remote changes recall the store through the hardware reset: one of a
// meter setting and one that sets a loudness setting to its stored value
// leave the running measurement, and so do the layout commands, which ask
// for no new one; the remote stop gives libebur128's integrated loudness of
// the programme (played before and after them), which the layout commands
// keep too; a changed loudness setting resets the finished measurement.
TEST_F(LoudnessLive, RemoteChangesKeepTheMeasurementUnlessALoudnessSettingChanges)
{
    Channels ch(2);
    tone(ch[0], 0.1, 1000, 5), tone(ch[0], 0.02, 1000, 5);
    tone(ch[1], 0.05, 440, 10);
    // What c_core is handed for the remote layout commands, as the display
    // program sends it: the quad (SYS:PLATFORM:DISPLAY:MULTI_MODE 4MULTI,
    // MULTI ON), window 2 made the active one and window 1 again (DISPLAY 2,
    // DISPLAY 1), window 1's audio mode and loudness page (MODE AUDIO,
    // AUDIO:DISPLAY_MODE_8 LOUDNESS) and the single window (MULTI OFF).
    auto layout_commands = [this] {
        T_PANEL &p = last_mem->lstPanel;
        p.displayMultiMode = 1, act(12, 0);
        p.displayMultiSel = 0, act(11, 0);
        p.displayNo = 1, act(10, 1);
        p.displayNo = 0, act(10, 0);
        act(666, 0), act(1213, 0);
        p.displayMultiSel = 1, act(11, 0);
    };
    chg_cfg_aud_manage();  // the unit's program fits the window's layout, as its handlers leave it
    start_and_play(1, ch);
    if (HasFatalFailure())
        return;
    auto &chart = segment().chart;
    const int64_t taken = loudBuf.taken;
    EXPECT_EQ(remote({"AUDIO:METER:REF_LEVEL", "-18.0"}), "OK");
    EXPECT_EQ(last_mem->lstPresetData[0].pstAudio.audLevRefLevel, -180);
    EXPECT_EQ(remote({"AUDIO:LOUD:INTEG:MODE", "2", "2"}), "OK");
    EXPECT_EQ(chart.flag.bit.measure, 1);
    EXPECT_EQ(chart.flag.bit.is_default, 0);
    EXPECT_EQ(loudBuf.taken, taken) << "the ring kept";
    const uint16_t column = chart.mainData[0].dispStart;
    layout_commands();
    EXPECT_EQ(chart.flag.bit.measure, 1) << "the layout commands";
    EXPECT_EQ(chart.flag.bit.is_default, 0) << "the layout commands";
    EXPECT_EQ(loudBuf.taken, taken) << "the ring kept across the layout commands";
    EXPECT_EQ(chart.mainData[0].dispStart, column) << "the chart kept across the layout commands";
    play(ch);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(remote({"AUDIO:LOUD:MEASURE", "2", "OFF"}), "OK");
    ASSERT_TRUE(run_loop([&] { return chart.flag.bit.disp == 1; }, 10s)) << "the final values";
    const double reference = libebur128_global(ch);
    EXPECT_NEAR(chart.gating.main.rel, reference, 0.1);
    EXPECT_EQ(audio_fround(chart.gating.main.rel, 1), audio_fround(reference, 1));
    const float result = chart.gating.main.rel;
    layout_commands();
    EXPECT_EQ(chart.flag.bit.disp, 1) << "the result kept across the layout commands";
    EXPECT_EQ(chart.gating.main.rel, result);

    EXPECT_EQ(remote({"AUDIO:LOUD:INTEG:MODE", "2", "1"}), "OK");
    EXPECT_EQ(chart.flag.bit.is_default, 1);
    EXPECT_EQ(chart.flag.bit.disp, 0);
    EXPECT_EQ(chart.gating.main.rel, -999.0f);
    EXPECT_EQ(loudBuf.taken, 0);
}

TEST_F(LoudnessLive, AProgrammeBelowTheAbsoluteGateHasNoResult)
{
    Channels ch(2);
    tone(ch[0], 0.0002, 1000, 4), tone(ch[1], 0.0002, 1000, 4);  // about -77 LKFS
    measure(ch, 1);
    EXPECT_EQ(segment().chart.gating.main.rel, -999.0f);
    EXPECT_EQ(segment().chart.flag.bit.judge_main, 0) << "tolerance 1";
    config().audLoudErrThold = 0;
    c_core_act_aud_chart_longterm_judgement(SLOT);
    EXPECT_EQ(segment().chart.flag.bit.judge_main, 1) << "tolerance 0";
}

// The mute sequence on the mute masks of the simulator's interval block: a
// mute, a held tone (reset), a mute (start), the programme, the closing mute
// (stop). Each step takes at least its count of checks, three ticks each.
TEST_F(LoudnessLive, MuteMasksOfTheUnitDriveTheMuteTrigger)
{
    arm_mute_trigger();
    if (HasFatalFailure())
        return;
    auto &chart = segment().chart;
    ASSERT_EQ(mute(true), "ok");
    ASSERT_TRUE(run_loop([&] { return chart.mute.trigger.bit.mute1 == 1; }, 10s)) << "the first mute";
    chart.flag.bit.is_default = 0;
    ASSERT_EQ(mute(false), "ok");
    const int tone = ticks_until([&] { return chart.mute.trigger.bit.wave1kHz == 1; });
    EXPECT_GE(tone, 3 * 60) << "a tone held 61 checks";
    ASSERT_TRUE(run_loop([&] { return chart.flag.bit.is_default == 1; }, 10s)) << "the chart reset";
    ASSERT_EQ(mute(true), "ok");
    const int start = ticks_until([&] { return chart.flag.bit.measure == 1; });
    EXPECT_GE(start, 3 * 20) << "21 muted checks";
    ASSERT_EQ(mute(false), "ok");
    ASSERT_TRUE(run_loop([&] { return chart.mute.trigger.bit.original == 1; }, 10s)) << "the programme";
    ASSERT_EQ(mute(true), "ok");
    const int stop = ticks_until([&] { return chart.flag.bit.measure == 0; });
    EXPECT_GE(stop, 3 * 60) << "61 muted checks after the programme";
    ASSERT_TRUE(run_loop([&] { return chart.flag.bit.disp == 1; }, 10s)) << "the final values";
    EXPECT_EQ(chart.mute.trigger.all & 0x1E, 0) << "sequence bits cleared";
}

// The timecode trigger on the LTC of the SDI input in slot 0, which window 1
// shows: the start time starts, the end time stops, and a start time while
// the input has no valid signal does not.
class LoudnessTimecodeLive : public LoudnessLive {
protected:
    std::string scenario() const override { return "slot 0 sdi\nlink 0 A 0xA900\nslot 1 audio-7\n"; }
    void SetUp() override
    {
        LoudnessLive::SetUp();
        for (int w = 1; w < 4; w++)
            last_mem->lstPresetData[w].pstDisplay.inputNo = w == 1 ? 0 : 3;
        last_mem->lstConfigInput[0].pstSdiConfig.infoTimeCode = 1;  // LTC
        T_AUDIO_CONFIG &c = config();
        c.relSlot = 0, c.relSlot_Ab = 0;
        c.audLoudTrigger = 2;
        c.audLoudTriggerStartHour = 10, c.audLoudTriggerStartMin = 0, c.audLoudTriggerStartSec = 0;
        c.audLoudTriggerEndHour = 10, c.audLoudTriggerEndMin = 0, c.audLoudTriggerEndSec = 5;
        act(523, SLOT);
    }
    // The link's LTC (present, bit 2 of word 1) at hours:minutes:seconds:frames in BCD.
    static std::string ltc(unsigned hmsf)
    {
        char line[80];
        snprintf(line, sizeof line, "link 0 A data 1 0x0004 0x%04X 0x%04X", hmsf & 0xFFFF, hmsf >> 16);
        return line;
    }
};

TEST_F(LoudnessTimecodeLive, TheInputsTimecodeStartsAndStops)
{
    auto &chart = segment().chart;
    const auto reaches = [&](unsigned hmsf) {
        EXPECT_EQ(process_support::sim_control(ltc(hmsf)), "ok");
        return run_loop([&] { return (uint32_t)chart.trigger.timecode == hmsf; }, 10s);
    };
    ASSERT_TRUE(run_loop([] { return last_mem->lstPresetData[1].pstSdiCommon.fmtSignal == 0; }, 30s)) << "no signal";
    ASSERT_TRUE(reaches(0x09595912));
    ASSERT_TRUE(ticks(6));
    EXPECT_EQ(chart.flag.bit.measure, 0);
    ASSERT_TRUE(reaches(0x10000003));
    ASSERT_TRUE(run_loop([&] { return chart.flag.bit.measure == 1; }, 10s)) << "the start time, frames ignored";
    ASSERT_TRUE(reaches(0x10000300));
    ASSERT_TRUE(ticks(6));
    EXPECT_EQ(chart.flag.bit.measure, 1) << "between the two";
    ASSERT_TRUE(reaches(0x10000500));
    ASSERT_TRUE(run_loop([&] { return chart.flag.bit.measure == 0 && chart.flag.bit.disp == 1; }, 10s)) << "the end time";

    // No valid signal: the start time passes without a start.
    ASSERT_EQ(process_support::sim_control("link 0 A 0x0000"), "ok");
    ASSERT_TRUE(run_loop([] { return last_mem->lstPresetData[1].pstSdiCommon.fmtSignal != 0; }, 30s));
    ASSERT_TRUE(reaches(0x10000000));
    ASSERT_TRUE(ticks(12));
    EXPECT_EQ(chart.flag.bit.measure, 0);
}

// The short-term meter's level words 8 and 9 through c_core's interval read
// into the chart's short-term values (what AUDIO:LOUD:SHORTTERM:DATA reads).
// The interval blocks reach c_core in order, later while its FIFO reads keep
// it behind the simulator's faster-than-real-time playing: the block number
// the simulator puts into a word c_core does not read tells when c_core has
// taken a block made after the file's end.
TEST_F(LoudnessLive, ShortTermValuesOfTheMeterReachTheChart)
{
    T_AUDIO_CONFIG &c = config();
    c.audLoudResponse = 0, c.audLoudShorttermAve = 30;  // 3 s
    c.audLoudChModeSub = 2, c.audLoudRlch = 2, c.audLoudRrch = 3;  // stereo sub group
    const int COUNT_WORD = 100;
    ASSERT_EQ(process_support::sim_control("count 1 " + std::to_string(COUNT_WORD)), "ok");
    const auto taken_block = [] {
        const uint8_t *w = manage.shmaddr_interval_read + 248 * SLOT + 2 * COUNT_WORD;
        return w[0] << 8 | w[1];
    };
    Channels ch(4);
    tone(ch[0], 0.05, 1000, 5), tone(ch[0], 0.3, 1000, 5);  // main: louder in the last 5 s
    tone(ch[1], 0.05, 800, 5), tone(ch[1], 0.2, 800, 5);
    tone(ch[2], 0.02, 500, 10), tone(ch[3], 0.04, 2000, 10);  // sub
    start_and_play(1, ch);
    if (HasFatalFailure())
        return;
    const std::string status = process_support::sim_control("status");
    const size_t at = status.find("blocks=");
    ASSERT_NE(at, std::string::npos) << status;
    const int sent = std::stoi(status.substr(at + 7)) & 0xFFFF;
    ASSERT_TRUE(run_loop([&] { return taken_block() >= sent; }, 60s)) << "block " << taken_block() << " of " << sent;
    // Two commits of span 0: the second holds only values of the file's last window.
    auto &chart = segment().chart;
    for (int k = 0; k < 2; k++) {
        const int from = chart.mainData[0].dispStart;
        ASSERT_TRUE(run_loop([&] { return chart.mainData[0].dispStart != from; }, 30s)) << "commit " << k;
    }
    const double main_ref = libebur128_window(Channels{ch[0], ch[1]}, 3000);
    const double sub_ref = libebur128_window(Channels{ch[2], ch[3]}, 3000);
    EXPECT_NEAR(chart.s_term.main, main_ref, 0.05);
    EXPECT_EQ(audio_fround(chart.s_term.main, 1), audio_fround(main_ref, 1));
    EXPECT_NEAR(chart.s_term.sub, sub_ref, 0.05);
    EXPECT_EQ(audio_fround(chart.s_term.sub, 1), audio_fround(sub_ref, 1));

    // A window whose input becomes the unit (INPUT:UNIT on it) has a new
    // input: the measurement and its chart start again.
    last_mem->lstPresetData[1].pstDisplay.inputNo = SLOT;
    act(663, 1);
    EXPECT_EQ(chart.flag.bit.is_default, 1) << "a new input";
    EXPECT_EQ(chart.s_term.main, -999.0f);
    EXPECT_EQ(chart.mainData[0].chartData[0][chart.mainData[0].dispStart].peakLevel, -999.0f) << "the chart emptied";
    EXPECT_EQ(loudBuf.taken, 0);
    stop();
}

}  // namespace
