// The loudness measurement run by this test process as c_core itself, on
// the bridge simulator's loudness processor: window 0 shows the type 7 unit
// in slot 1 in loudness mode, 544 starts and ends the measurement over a WAV
// file the processor plays, and the integrated loudness is compared with
// libebur128's on the same samples.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio_data.h"
#include "c_core_act.h"
#include "c_core_act2_aud.h"
#include "ebur128_reference.h"
#include "live_core.h"

namespace {

using namespace std::chrono_literals;
const int RATE = 48000, SLOT = 1;
const double PI = 3.14159265358979323846;

using Channels = std::vector<std::vector<float>>;

void tone(std::vector<float> &x, double amplitude, double hz, double seconds)
{
    const size_t n = (size_t)(seconds * RATE), start = x.size();
    for (size_t i = 0; i < n; i++)
        x.push_back((float)(amplitude * std::sin(2 * PI * hz * (double)(start + i) / RATE)));
}

// A 32-bit float WAV file of the channels.
void write_wav(const std::string &path, const Channels &ch)
{
    const auto u32 = [](std::ofstream &f, uint32_t v) { f.write(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [](std::ofstream &f, uint16_t v) { f.write(reinterpret_cast<const char *>(&v), 2); };
    const uint32_t n = (uint32_t)ch.size(), frames = (uint32_t)ch[0].size(), data = frames * n * 4;
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4), u32(f, 36 + data), f.write("WAVEfmt ", 8), u32(f, 16);
    u16(f, 3), u16(f, (uint16_t)n), u32(f, RATE), u32(f, RATE * n * 4), u16(f, (uint16_t)(n * 4)), u16(f, 32);
    f.write("data", 4), u32(f, data);
    for (uint32_t i = 0; i < frames; i++)
        for (const auto &c : ch)
            f.write(reinterpret_cast<const char *>(&c[i]), 4);
}

class LoudnessLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 1 audio-7\n"; }

    void SetUp() override
    {
        LiveCore::SetUp();
        PRESET_DATA_ST &w = last_mem->lstPresetData[0];
        w.pstDisplay.inputNo = SLOT;
        w.pstDisplay.mode = 3;
        w.pstAudio.noCh = 0;
        w.pstAudio.dispCh = 0;
        w.pstAudio.dispMode8 = 4;  // loudness
        w.pstAudio.audDolby = 1;
        last_mem->lstPanel.displayNo = 0;
        T_AUDIO_CONFIG &c = config();
        c.relSlot_Window = 0;
        c.audLoudTrigger = 0;
        c.chartActive = 0;
        c.audLoudMeasureMode = 2;
        c.audLoudBlockSize = 400;
        c.audLoudOverlapSize = 75;
        c.audLoudAbsGatingLevel = -70;
        c.audLoudRelGatingLevel = -10;
        c.audLoudLfeGain = 0;
        c.audLoudChModeSub = 0;
        c.audLoudLch = 0, c.audLoudRch = 1, c.audLoudCch = 2, c.audLoudLFEch = 3, c.audLoudLsch = 4, c.audLoudRsch = 5;
        c.audLoudTargetLevel = -230;
        c.audLoudErrThold = 1;
    }

    T_AUDIO_CONFIG &config() { return last_mem->lstConfigInput[SLOT].pstAudConfig; }
    AUDIO_DATA_ST &segment() { return *reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud); }
    void act(uint16_t id, short index)
    {
        GUI_MSG_UNI u{};
        interpret_act(id, index, &u);
    }

    // c_core's main loop for n interval ticks (the measure control runs every third).
    bool ticks(int n)
    {
        int seen = 0;
        return run_loop([&] { return seen >= n; }, 10s, [&](const MSG_BUF &m) {
            uint16_t id;
            memcpy(&id, m.body, sizeof id);
            seen += id == 7;
        });
    }

    // One measurement of the programme in main mode `mode`: the settings and
    // the loudness mapping pushed, the lock word read, 544 = 1, the file
    // played to its last block, 544 = 0.
    void measure(const Channels &ch, int mode)
    {
        config().audLoudChModeMain = (int16_t)mode;
        act(523, SLOT);   // settings push and reset
        act(1179, 0);     // the window's display mode: processor 2 routes the loudness channels
        act(1176, 0);     // the readout: the lock word
        ASSERT_TRUE(ticks(6)) << "the measure control sees the stop of the settings push";
        config().chartActive = 1;
        segment().chart.flag.bit.disp = 1;  // until the measure control has seen the start
        act(544, SLOT);
        ASSERT_TRUE(run_loop([this] { return segment().chart.flag.bit.disp == 0; }, 10s));
        ASSERT_EQ(loudBuf.taken, 0);
        const std::string wav = process_support::state_dir() + "/programme.wav";
        write_wav(wav, ch);
        ASSERT_EQ(process_support::sim_control("loudness 1 wav " + wav + " speed 40"), "ok");
        const int64_t blocks = ((int64_t)ch[0].size() - 19200) / 4800 + 1;
        ASSERT_TRUE(run_loop([&] { return loudBuf.taken >= blocks; }, 120s)) << loudBuf.taken << " of " << blocks;
        ASSERT_TRUE(ticks(12)) << "a 2-minute column committed after the last block: the peak holds read";
        config().chartActive = 0;
        act(544, SLOT);
        ASSERT_TRUE(run_loop([this] { return segment().chart.flag.bit.disp == 1; }, 10s));
    }
};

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

}  // namespace
