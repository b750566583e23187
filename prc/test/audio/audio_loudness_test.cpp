// Loudness measurement of the type 7 unit: block loudness and gating against
// libebur128 on the same samples (K-weighted by the simulator's filter), the judgement, the triggers, the chart
// spans and the loudness log and report on the USB memory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "c_core.h"
#include "c_core_act.h"
#include "ebur128_reference.h"
#include "full_medium.h"
#include "loudness_fixture.h"
#include "usbio_sim_bs1770.h"

namespace {

using Loudness = LoudnessUnit;

const double PI = 3.14159265358979323846;
const int RATE = 48000;

// A tone of `amplitude` (full scale 1) and `hz` for `seconds`, appended to x.
void tone(std::vector<double> &x, double amplitude, double hz, double seconds)
{
    const size_t n = (size_t)(seconds * RATE), start = x.size();
    for (size_t i = 0; i < n; i++)
        x.push_back(amplitude * std::sin(2 * PI * hz * (double)(start + i) / RATE));
}

// One programme: its channels in the order L, R (stereo) or L, R, C, LFE, Ls, Rs (5.1).
struct Programme {
    const char *what;
    int main_mode;  // 1 stereo, 2 5.1
    std::function<std::vector<std::vector<double>>()> make;
};

TEST_F(Loudness, IntegratedLoudnessEqualsLibebur128)
{
    const Programme programmes[] = {
        {"stereo tones", 1,
         [] {
             std::vector<double> l, r;
             tone(l, 0.1, 1000, 12), tone(r, 0.05, 440, 12);
             return std::vector<std::vector<double>>{l, r};
         }},
        {"quiet stretches that both gates remove", 1,
         [] {
             std::vector<double> l, r;
             for (auto *c : {&l, &r}) {
                 tone(*c, 0.3, 997, 4);
                 tone(*c, 0.0, 997, 3);    // below the absolute gate
                 tone(*c, 0.003, 997, 4);  // -50 dB: below the relative gate
                 tone(*c, 0.2, 500, 4);
             }
             return std::vector<std::vector<double>>{l, r};
         }},
        {"5.1, surrounds weighted, LFE off", 2,
         [] {
             std::vector<std::vector<double>> ch(6);
             const double amp[6] = {0.1, 0.08, 0.12, 0.5, 0.06, 0.04}, hz[6] = {1000, 700, 1500, 60, 3000, 250};
             for (int c = 0; c < 6; c++)
                 tone(ch[c], amp[c], hz[c], 10);
             return ch;
         }},
    };
    const int fifo_of[6] = {AUD_LOUD_L, AUD_LOUD_R, AUD_LOUD_C, AUD_LOUD_LFE, AUD_LOUD_LS, AUD_LOUD_RS};
    for (const Programme &p : programmes) {
        config(SLOT).audLoudChModeMain = (int16_t)p.main_mode;
        config(SLOT).chartActive = 1;
        start();
        ASSERT_EQ(segment().chart.flag.bit.measure, 1) << p.what;
        const std::vector<std::vector<double>> ch = p.make();
        std::vector<std::vector<double>> k = ch;
        for (auto &c : k)
            bs1770::k_weight(c);
        for (size_t start = 0, b = 0; start + 19200 <= k[0].size(); start += 4800, b++) {
            std::map<int, double> block;
            for (size_t c = 0; c < k.size(); c++)
                block[fifo_of[c]] = bs1770::mean_square(k[c], start, 19200);
            push_block(block);
            if (b % 40 == 39)
                drain_all();
        }
        drain_all();
        stop();
        const double reference = libebur128_global(ch);
        EXPECT_NEAR(segment().chart.gating.main.rel, reference, 0.05) << p.what;
        EXPECT_EQ(audio_fround(segment().chart.gating.main.rel, 1), audio_fround(reference, 1)) << p.what;
        EXPECT_EQ(segment().chart.flag.bit.disp, 1) << p.what;
    }
}

TEST_F(Loudness, AllBelowTheAbsoluteGate)
{
    for (int tolerance : {1, 0}) {
        config(SLOT).audLoudErrThold = (int16_t)tolerance;
        config(SLOT).chartActive = 1;
        start();
        for (int b = 0; b < 30; b++)
            push_loudness(-75);
        drain_all();
        stop();
        EXPECT_EQ(segment().chart.gating.main.abs, -999.0f);
        EXPECT_EQ(segment().chart.gating.main.rel, -999.0f);
        EXPECT_EQ(segment().chart.flag.bit.judge_main, tolerance == 0 ? 1 : 0) << "tolerance " << tolerance;
        EXPECT_EQ(segment().chart.gating.sub.rel, -999.0f) << "sub group off";
        EXPECT_EQ(segment().chart.flag.bit.judge_sub, 0);
    }
}

TEST_F(Loudness, JudgementRoundsToATenth)
{
    struct Case {
        float gated;
        int tolerance;
        int ok;
    };
    const Case cases[] = {{-25.04f, 1, 1}, {-25.06f, 1, 0}, {-22.96f, 1, 1}, {-22.94f, 1, 0}, {-40.0f, 0, 1}};
    for (const Case &c : cases) {
        config(SLOT).audLoudTargetLevel = -240;
        config(SLOT).audLoudErrThold = (int16_t)c.tolerance;
        segment().chart.gating.main.rel = c.gated;
        c_core_act_aud_chart_longterm_judgement(SLOT);
        EXPECT_EQ(segment().chart.flag.bit.judge_main, c.ok) << c.gated << " tolerance " << c.tolerance;
    }
}

// The lines of a loudness log, each of which must hold `value`.
int log_lines_holding(const std::string &log, const char *value)
{
    std::istringstream lines(log);
    int n = 0;
    for (std::string l; std::getline(lines, l); n++)
        EXPECT_NE(l.find(value), std::string::npos) << "line " << n << ": " << l;
    return n;
}

// The ring of this test holds 10 blocks; a measurement of 30 keeps only the
// last 10 there, while the final values cover all of it.
TEST_F(Loudness, AMeasurementLongerThanTheRingCoversAllOfIt)
{
    const ST_LOUDNESS_BUFFER kept = loudBuf;
    std::vector<ST_LOUDNESS_ELEM> small(10);
    loudBuf.elem = small.data();
    loudBuf.elem_count = small.size();
    start();
    for (int b = 0; b < 30; b++)
        push_loudness(b < 20 ? -20 : -30);
    drain_all();
    stop();
    const float rel = segment().chart.gating.main.rel, abs = segment().chart.gating.main.abs;
    strcpy(manage.comm->loudCsvName, "A.CSV");
    const std::string log = c_core_act_aud_loudness_make_log_text(SLOT);
    loudBuf = kept;
    const double whole = 10 * std::log10((20 * 1e-2 + 10 * 1e-3) / 30);
    EXPECT_NEAR(abs, whole, 0.01);
    EXPECT_NEAR(rel, whole, 0.02);
    EXPECT_EQ(log_lines_holding(log, "-30.0"), 10) << "the log lists the ring";
}

// A reset forgets the blocks of the measurement before, however many
// there were: the next measurement's gated values and log hold its own only.
TEST_F(Loudness, AResetForgetsTheLongerMeasurementBefore)
{
    auto measure = [&](int blocks, double lkfs) {
        config(SLOT).chartActive = 1;
        start();
        for (int b = 0; b < blocks; b++)
            push_loudness(lkfs);
        drain_all();
        stop();
    };
    measure(40, -20);
    EXPECT_NEAR(segment().chart.gating.main.abs, -20, 0.01);
    measure(5, -30);
    EXPECT_NEAR(segment().chart.gating.main.abs, -30, 0.01);
    EXPECT_NEAR(segment().chart.gating.main.rel, -30, 0.01);
    EXPECT_EQ(log_lines_holding(c_core_act_aud_loudness_make_log_text(SLOT), "-30.0"), 5);
}

// What the FIFO drain leaves: the ring's blocks (but their time), the
// running gating state, both histograms, every span's long-term
// accumulators and, after the stop, the final values.
struct Drained {
    std::vector<std::array<float, 2>> loudness;
    std::vector<uint8_t> flags;
    std::vector<double> running;
    std::vector<uint32_t> histograms;
    std::vector<float> accumulators, gating;

    static Drained of_now(const AUDIO_DATA_ST &seg)
    {
        Drained d;
        for (int64_t i = 1; i <= loudBuf.taken; i++) {
            const ST_LOUDNESS_ELEM &e = loudBuf.elem[i];
            d.loudness.push_back({e.loudMain, e.loudSub});
            d.flags.push_back(e.flag.all);
        }
        for (const ST_LONGTERM_BUF *b : {&loudBuf.abs, &loudBuf.rel}) {
            d.running.insert(d.running.end(), {b->main.loudness, b->sub.loudness, (double)b->main.sample, (double)b->sub.sample});
            for (const ST_LONGTERM_CH &c : b->main.ch)
                d.running.insert(d.running.end(), {c.tmp, c.ref});
            for (const ST_LONGTERM_CH &c : b->sub.ch)
                d.running.insert(d.running.end(), {c.tmp, c.ref});
        }
        d.histograms.assign(loud_dia_main, loud_dia_main + LOUD_DIA_BINS);
        d.histograms.insert(d.histograms.end(), loud_dia_sub, loud_dia_sub + LOUD_DIA_BINS);
        for (int span = 0; span < 8; span++)
            for (const AUDIO_CHART_ST *g : {&seg.chart.mainData[span], &seg.chart.subData[span]})
                d.accumulators.insert(d.accumulators.end(), {g->chartBufData[1].peakLevelBuf, g->chartBufData[1].minLevelBuf});
        return d;
    }
};

// A backlog of 1,000 blocks waiting in the FIFOs is taken over passes of at
// most LOUD_FIFO_ELEMS_PER_PASS blocks, each pass one count read and, for
// each block, a block read per run of neighbouring FIFOs in use (FIFO order
// L, R, Ls, Rs, C, LFE, Rl, Rr); nothing is lost, the blocks keep their
// order, and everything the drain leaves, the final values too, is what the
// same blocks give taken as they come, one a pass.
TEST_F(Loudness, ABacklogIsTakenInBoundedPassesAsTheSameBlocksOneAPass)
{
    struct Case {
        const char *what;
        int16_t main_mode, sub_mode;
        uint16_t lock;
        int runs;  // block reads a block
    };
    const Case cases[] = {
        {"5.1 and the sub pair: all eight FIFOs", 2, 2, 0xFF, 2},
        {"stereo, no sub group", 1, 0, 0xFF, 1},
        {"5.1 with input 4 (Ls) unlocked, the sub pair", 2, 2, 0xEF, 3},
    };
    const int BLOCKS = 1000;
    // Block i: a level spread over 40 dB, shared among the FIFOs unevenly,
    // so that any block or FIFO out of place shows.
    const auto block = [](int i) {
        const double ms = std::pow(10.0, (-10 - 40 * std::fmod(i * 0.6180339887, 1.0)) / 10);
        std::map<int, double> b;
        for (int fifo = 0; fifo < 8; fifo++)
            b[fifo] = ms * (1 + (fifo + i) % 8) / 8;
        return b;
    };
    T_AUDIO_CONFIG &c = config(SLOT);
    c.audLoudLfeGain = 1, c.audLoudLfeGainValue = 2;
    for (const Case &k : cases) {
        c.audLoudChModeMain = k.main_mode, c.audLoudChModeSub = k.sub_mode;
        data(SLOT).lock = lock_prev = k.lock;
        const auto measured = [&](bool backlog, int &most_requests, int &passes) {
            c.chartActive = 1;
            start();
            most_requests = passes = 0;
            for (int i = 0; i < BLOCKS; i++) {
                push_block(block(i));
                if (backlog && i < BLOCKS - 1)
                    continue;
                while (waiting(AUD_LOUD_L) > 0 && passes <= BLOCKS) {
                    take_blocks();
                    const int before = reads();
                    c_core_act_aud_chart_buffering_longterm(SLOT);
                    most_requests = std::max(most_requests, reads() - before + (int)take_blocks().size());
                    passes++;
                }
            }
            Drained d = Drained::of_now(segment());
            stop();
            const auto &g = segment().chart.gating;
            d.gating = {g.main.abs, g.main.rel, g.sub.abs, g.sub.rel};
            return d;
        };
        int most = 0, passes = 0;
        const Drained one_a_pass = measured(false, most, passes);
        ASSERT_EQ(passes, BLOCKS) << k.what;
        EXPECT_EQ(most, 1 + k.runs) << k.what;
        const Drained backlog = measured(true, most, passes);
        EXPECT_EQ(most, 1 + k.runs * LOUD_FIFO_ELEMS_PER_PASS) << k.what;
        EXPECT_EQ(passes, (BLOCKS + LOUD_FIFO_ELEMS_PER_PASS - 1) / LOUD_FIFO_ELEMS_PER_PASS) << k.what;
        ASSERT_EQ(backlog.loudness.size(), (size_t)BLOCKS) << k.what;
        EXPECT_TRUE(backlog.loudness == one_a_pass.loudness) << k.what;
        EXPECT_TRUE(backlog.flags == one_a_pass.flags) << k.what;
        EXPECT_TRUE(backlog.running == one_a_pass.running) << k.what;
        EXPECT_TRUE(backlog.histograms == one_a_pass.histograms) << k.what;
        EXPECT_TRUE(backlog.accumulators == one_a_pass.accumulators) << k.what;
        EXPECT_EQ(backlog.gating, one_a_pass.gating) << k.what;
        EXPECT_GT(backlog.gating[1], -999.0f) << k.what;
    }
}

// A block read of a block that does not complete leaves unknown which FIFOs
// gave up their element (here the main pair's did, the sub pair's read got
// no answer): the pass ends, the block is not taken, and every FIFO starts
// again, so that the next blocks pair main and sub values as they came.
TEST_F(Loudness, ALostBlockReadStartsTheFifosAgainInStep)
{
    T_AUDIO_CONFIG &c = config(SLOT);
    c.audLoudChModeMain = 1, c.audLoudChModeSub = 2;
    c.chartActive = 1;
    start();
    // Block i: main -20 - i, sub -40 - i LKFS (each pair's channels alike).
    const auto push = [&](int i) {
        const double m = std::pow(10.0, (-20 - i + 0.691) / 10) / 2, s = std::pow(10.0, (-40 - i + 0.691) / 10) / 2;
        push_block({{AUD_LOUD_L, m}, {AUD_LOUD_R, m}, {AUD_LOUD_RL, s}, {AUD_LOUD_RR, s}});
    };
    for (int i = 0; i < 3; i++)
        push(i);
    complete_blocks(reg(SLOT, ELEM[AUD_LOUD_RL]));
    c_core_act_aud_chart_buffering_longterm(SLOT);
    EXPECT_EQ(loudBuf.taken, 0);
    EXPECT_EQ(waiting(AUD_LOUD_L) + waiting(AUD_LOUD_RL), 0u) << "the FIFOs started again";
    complete_blocks();
    for (int i = 3; i < 5; i++)
        push(i);
    drain_all();
    ASSERT_EQ(loudBuf.taken, 2);
    for (int k = 0; k < 2; k++) {
        EXPECT_NEAR(loudBuf.elem[1 + k].loudMain, -23 - k, 1e-4) << "block " << 3 + k;
        EXPECT_NEAR(loudBuf.elem[1 + k].loudSub, -43 - k, 1e-4) << "block " << 3 + k;
    }
}

// The gated values by their definition, computed afresh over the blocks in
// order: the power mean above the absolute gate (at least -70), then above
// the relative gate below it, unless the absolute gate lies higher.
struct Gated {
    double abs, rel;
};
double power_mean_above(const std::vector<float> &levels, double gate)
{
    double sum = 0;
    long n = 0;
    for (float v : levels)
        if (v > gate)
            sum += std::pow(10.0, v / 10.0), n++;
    return n == 0 ? -999 : 10 * std::log10(sum / n);
}
Gated gated(const std::vector<float> &levels, int abs_gate, int rel_gate)
{
    const double a = power_mean_above(levels, std::max(abs_gate, -70));
    const double t = a + rel_gate;
    return {a, abs_gate > t ? a : power_mean_above(levels, std::max(t, -70.0))};
}

// Levels spread evenly (in the golden ratio's steps) over `width` dB below `top`.
std::function<float(size_t)> spread(double top, double width)
{
    return [=](size_t i) { return (float)(top - width * std::fmod((double)i * 0.6180339887, 1.0)); };
}
// The levels of `table`, over and over.
std::function<float(size_t)> cycle(std::vector<float> table)
{
    return [=](size_t i) { return table[i % table.size()]; };
}

// A small ring in place of the process's while a case lives.
struct RingOf {
    explicit RingOf(size_t n) : kept(loudBuf), elems(n)
    {
        if (n) {
            loudBuf.elem = elems.data();
            loudBuf.elem_count = n;
        }
    }
    ~RingOf() { loudBuf = kept; }
    const ST_LOUDNESS_BUFFER kept;
    std::vector<ST_LOUDNESS_ELEM> elems;
};

// A stop's gated values equal their definition computed over the same blocks,
// for short and long measurements up to a full ring, whatever the gates fall
// on: between two levels of a bin's worth of blocks, exactly on the level of
// blocks, on the absolute gate; in both groups.
TEST_F(Loudness, StopEqualsTheGatedMeansComputedAfresh)
{
    const float on = -40, above = std::nextafter(on, 0.0f), below = std::nextafter(on, -100.0f);
    struct Case {
        const char *what;
        size_t blocks, ring;  // ring: 0 the process's ring, else one of that many elements
        int abs_gate, rel_gate;
        std::function<float(size_t)> level;
        double abs_is = NAN, rel_is = NAN;  // exact values where the case knows them
    };
    const Case cases[] = {
        {"nine blocks, the gates between them", 9, 0, -70, -10,
         cycle({-20.3f, -23.7f, -31.2f, -33.05f, -45, -75, -22.2f, -999, -69.9f})},
        {"22 minutes, levels over 20 dB", 13200, 0, -70, -10, spread(-20, 20)},
        {"an hour, the relative gate among blocks 1/1000 dB apart", 36000, 0, -70, -10,
         [](size_t i) { return i % 2 ? -20.0f : (float)(-28 - 0.001 * (double)(i / 2)); }},
        {"blocks exactly on the relative gate", 1100, 0, -70, -10,
         [](size_t i) { return i % 11 ? 0.0f : 20.0f; }, 10, 20},
        {"blocks on the absolute gate and one step either side", 600, 0, -40, -5,
         cycle({on, above, below, -30, -25.5f, -39.99f, -36, -34})},
        {"the absolute gate below -70: the gates held at -70, blocks on it", 600, 0, -100, -100,
         cycle({-70, std::nextafter(-70.0f, 0.0f), std::nextafter(-70.0f, -100.0f), -69, 3, 8})},
        {"levels above +10 dB", 2000, 0, -70, -10, spread(30, 20)},
        {"a full ring, its newest block in element 0", 997, 997, -70, -10, spread(-15, 35)},
    };
    T_AUDIO_CONFIG &c = config(SLOT);
    c.audLoudChModeSub = 1;
    for (const Case &k : cases) {
        RingOf ring(k.ring);
        c.audLoudAbsGatingLevel = (int16_t)k.abs_gate;
        c.audLoudRelGatingLevel = (int16_t)k.rel_gate;
        c.chartActive = 1;
        start();
        std::vector<float> main, sub;
        for (size_t i = 0; i < k.blocks; i++) {
            main.push_back(k.level(i));
            sub.push_back(0.9f * k.level(k.blocks - 1 - i) - 1.5f);  // other levels in another order
            write_block(main.back(), sub.back());
        }
        stop();
        const Gated m = gated(main, k.abs_gate, k.rel_gate), s = gated(sub, k.abs_gate, k.rel_gate);
        const auto &g = segment().chart.gating;
        EXPECT_FLOAT_EQ(g.main.abs, (float)m.abs) << k.what;
        EXPECT_FLOAT_EQ(g.main.rel, (float)m.rel) << k.what;
        EXPECT_FLOAT_EQ(g.sub.abs, (float)s.abs) << k.what;
        EXPECT_FLOAT_EQ(g.sub.rel, (float)s.rel) << k.what;
        if (!std::isnan(k.abs_is)) {
            EXPECT_EQ(m.abs, k.abs_is) << k.what;
            EXPECT_EQ(g.main.rel, (float)k.rel_is) << k.what;
        }
    }
}

// The power mean above any gate, held at -70 below it: a block exactly on
// the gate is left out, wherever the gate lies among, on or above the blocks.
TEST_F(Loudness, PowerMeanAboveAGateLeavesOutTheBlocksOnIt)
{
    const std::vector<float> levels = {-70, -69.99f, -50, -40, std::nextafter(-40.0f, 0.0f), -33.3f, -33.3f,
                                       -33.29f, -33.31f, -20, 5, 12.5f, 12.5f, 25};
    start();
    for (float v : levels)
        write_block(v);
    const float gates[] = {-80, -70, -50, -40, -33.31f, -33.305f,
                           std::nextafter(-33.3f, -100.0f), -33.3f, 12.5f, 20, 30};
    for (float gate : gates)
        EXPECT_NEAR(calc_longterm_gating_loudness_meas_value(gate, 0), power_mean_above(levels, std::max(gate, -70.0f)),
                    1e-9)
            << "gate " << gate;
    EXPECT_EQ(calc_longterm_gating_loudness_meas_value(-70, 1), -999) << "no sub group blocks";
}

// A fast initialisation (a remote change's hardware reset) keeps the
// measurement while every loudness setting 502-532 and the related window's
// peak hold are what the last push applied; a change of any one of them
// resets it, a change just outside them does not.
TEST_F(Loudness, AFastInitialisationKeepsTheMeasurementUnlessALoudnessSettingChanged)
{
    chg_cfg_aud_manage();  // the unit's program fits the settings: no reload
    act_aes_init(0);
    auto &flag = segment().chart.flag.bit;
    auto kept_after_fast_init = [&] {
        flag.is_default = 0;  // a measurement under way
        act_aes_init(1);
        return flag.is_default == 0;
    };
    ASSERT_TRUE(kept_after_fast_init()) << "nothing changed";
    int16_t *first = &config(SLOT).audLoudMeasureMode;
    for (int id = 502; id <= 532; id++) {
        int16_t &v = first[id - 502];
        const int16_t was = v;
        v = (int16_t)(v + 1);
        EXPECT_FALSE(kept_after_fast_init()) << "parameter " << id << " changed";
        v = was;
        act_aes_init(1);  // pushed again as it was
        EXPECT_TRUE(kept_after_fast_init()) << "parameter " << id << " back";
    }
    audio(0).meterPeak = (int16_t)(audio(0).meterPeak + 1);
    EXPECT_FALSE(kept_after_fast_init()) << "the related window's peak hold";
    config(SLOT).errLevelOver = (int16_t)(config(SLOT).errLevelOver + 1);
    EXPECT_TRUE(kept_after_fast_init()) << "parameter 533 is not a loudness setting";
    audio(0).audLevRefLevel = (int16_t)(audio(0).audLevRefLevel - 10);
    EXPECT_TRUE(kept_after_fast_init()) << "a meter setting";
}

TEST_F(Loudness, ResetTwiceOnlyClearsTheFlagTheSecondTime)
{
    start();
    for (int b = 0; b < 5; b++)
        push_loudness(-20);
    drain_all();
    EXPECT_EQ(loudBuf.idx, 5) << "the first block after a reset lands at index 1";
    EXPECT_TRUE(loudBuf.elem[1].flag.bit.is_filled);
    EXPECT_FALSE(loudBuf.elem[0].flag.bit.is_filled);
    segment().chart.flag.bit.is_default = 0;
    c_core_act_aud_init_chart_allData(SLOT);
    EXPECT_EQ(loudBuf.idx, 0);
    EXPECT_EQ(segment().chart.peakHold[3], -999.9f);
    segment().chart.flag.bit.clear = 1;
    segment().chart.gating.main.rel = -20;
    c_core_act_aud_init_chart_allData(SLOT);
    EXPECT_EQ(segment().chart.flag.bit.clear, 0);
    EXPECT_EQ(segment().chart.gating.main.rel, -20.0f) << "is_default set: nothing else";
}

TEST_F(Loudness, ChannelValidityByModeLockAndGroup)
{
    T_AUDIO_CONFIG &c = config(SLOT);
    const auto valid = [&] {
        std::string v;
        for (int ch = 0; ch < 8; ch++)
            v += c_core_act_loud_valid(SLOT, ch) ? '1' : '0';
        return v;
    };
    c.audLoudChModeMain = 0, c.audLoudChModeSub = 0;
    EXPECT_EQ(valid(), "11000000") << "mono: R counts with L";
    c.audLoudChModeMain = 1, c.audLoudChModeSub = 1;
    EXPECT_EQ(valid(), "11000011") << "stereo, sub mono: Rr with Rl";
    c.audLoudChModeMain = 2, c.audLoudChModeSub = 2, c.audLoudLFEch = 8;
    EXPECT_EQ(valid(), "11101111") << "5.1 without LFE, sub stereo";
    data(SLOT).lock = 0xFFFE;
    EXPECT_EQ(valid(), "01101111") << "input 0 not locked";
    // Dolby off and the upper group on the related window: the lock bits from 8.
    audio(0).dispCh = 1;
    EXPECT_EQ(c_core_act_loud_get_ch_offset(SLOT), 8);
    data(SLOT).lock = 0x00FF;
    EXPECT_EQ(valid(), "00000000");
    // The peak-hold query names the input channel of a loudness channel; others answer as L.
    EXPECT_EQ(GetAudLoudnessPeakHold(SLOT, 2), 2);
    EXPECT_EQ(GetAudLoudnessPeakHold(SLOT, 3), 8);
    EXPECT_EQ(GetAudLoudnessPeakHold(SLOT, 9), 0);
}

TEST_F(Loudness, ChartScaleRowsAndMagnification)
{
    const std::pair<double, int> rows[] = {{3, 0}, {-95, 480}, {-89.9, 479}, {-24, 279}, {-15, 180}, {-42, 416}};
    for (const auto &r : rows)
        EXPECT_EQ(c_core_act_aud_get60dBtoPixel(r.first), r.second) << r.first << " dB";
    config(SLOT).audLoudTargetLevel = -240;
    segment().chart.mag.yz = 0;
    act(503, SLOT);
    EXPECT_EQ(segment().chart.mag.yz, 240.0f / 236);
}

// Ticks of the chart jobs: every counter advances, then the scheduling runs.
void ticks(short slot, int n)
{
    for (int i = 0; i < n; i++) {
        for (uint32_t *c : {&count_audioChart_2min, &count_audioChart_10min, &count_audioChart_30min,
                            &count_audioChart_1hour, &count_audioChart_2hour, &count_audioChart_6hour,
                            &count_audioChart_12hour, &count_audioChart_24hour})
            ++*c;
        c_core_act_aud_chart_main(slot);
    }
}

TEST_F(Loudness, SpansCommitThreeATickAndKeepTheirGrid)
{
    start();
    auto &chart = segment().chart;
    manage.comm->mountRamSize = 1;
    count_audioChart_2min = 9, count_audioChart_10min = 49, count_audioChart_30min = 149, count_audioChart_1hour = 299;
    ticks(SLOT, 1);
    for (int type = 0; type < 3; type++)
        EXPECT_EQ(chart.mainData[type].dispStart, 749) << "span " << type;
    EXPECT_EQ(chart.mainData[3].dispStart, 0) << "span 3 waits";
    EXPECT_EQ(count_audioChart_2min, 0u);
    ticks(SLOT, 1);
    EXPECT_EQ(chart.mainData[3].dispStart, 749);
    EXPECT_EQ(chart.subData[3].dispStart, 749);
    EXPECT_EQ(count_audioChart_1hour, 1u) << "restarted at the tick it waited";

    // Span 0 commits every 10 ticks.
    count_audioChart_2min = 0;
    for (int n = 1; n <= 3; n++) {
        ticks(SLOT, 9);
        EXPECT_EQ(chart.mainData[0].dispStart, 749 - n + 1);
        ticks(SLOT, 1);
        EXPECT_EQ(chart.mainData[0].dispStart, 749 - n);
    }

    // A column without short-term values repeats the last one; after a reset
    // the first empty column holds -999.
    EXPECT_EQ(chart.mainData[0].chartData[0][chart.mainData[0].dispStart].peakLevel, -999.0f);
    data(SLOT).level[8] = 0x100000;  // -18.1 dBFS at 24 bits
    c_core_act_aud_chart_buffering_shortterm(SLOT);
    ticks(SLOT, 10);
    const float v = chart.mainData[0].chartData[0][chart.mainData[0].dispStart].peakLevel;
    EXPECT_NEAR(v, 20 * std::log10(0x100000 / 8388607.0), 1e-4);
    EXPECT_EQ(chart.s_term.main, v);
    ticks(SLOT, 10);
    EXPECT_EQ(chart.mainData[0].chartData[0][chart.mainData[0].dispStart].peakLevel, v) << "repeated";
    EXPECT_EQ(chart.gating.main.rel, -999.0f) << "no block passed the gate";

    // With the small ring the 6, 12 and 24 hour spans stay still.
    manage.comm->mountRamSize = 0;
    count_audioChart_6hour = 1800, count_audioChart_12hour = 3600, count_audioChart_24hour = 7200;
    ticks(SLOT, 1);
    for (int type = 5; type < 8; type++)
        EXPECT_EQ(chart.mainData[type].dispStart, 0) << "span " << type;
    EXPECT_EQ(count_audioChart_6hour + count_audioChart_12hour + count_audioChart_24hour, 0u);
}

TEST_F(Loudness, MuteSequenceResetsStartsAndStops)
{
    T_AUDIO_CONFIG &c = config(SLOT);
    c.audLoudTrigger = 3;
    c_core_act_aud_init_loudness_setting(SLOT);
    c.chartActive = 1;
    auto &chart = segment().chart;
    chart.mute.trigger.bit.active = 1;
    data(SLOT).resolution[0] = 24;
    const auto check = [&](bool muted, uint32_t level = 0x200000) {
        chart.mute.err = muted ? 0x0001 : 0;  // the L channel's input 0
        data(SLOT).level[0] = level;
        c_core_act_aud_set_loudness_flag_check(SLOT);
    };
    check(true);
    EXPECT_EQ(chart.mute.trigger.bit.mute1, 1);
    // The tone: the first check takes its level, the 61st that repeats it resets the chart.
    check(false);
    for (int n = 1; n <= 30; n++)
        check(false);
    check(false, 0x1F0000);  // 0.3 dB lower: counting starts again
    for (int n = 1; n < 61; n++) {
        check(false, 0x1F0000);
        ASSERT_EQ(chart.flag.bit.clear, 0) << "check " << n;
    }
    check(false, 0x1F0000);
    EXPECT_EQ(chart.flag.bit.clear, 1);
    EXPECT_EQ(chart.mute.trigger.bit.wave1kHz, 1);
    // Mute: the 21st muted check starts; an unmuted check between does not restart the count.
    for (int n = 1; n <= 10; n++)
        check(true);
    check(false);
    for (int n = 11; n <= 20; n++) {
        check(true);
        ASSERT_EQ(chart.flag.bit.measure, 0) << "muted check " << n;
    }
    check(true);
    EXPECT_EQ(chart.flag.bit.measure, 1);
    // The programme, then the closing mute: the 61st muted check stops.
    check(false);
    EXPECT_EQ(chart.mute.trigger.bit.original, 1);
    for (int n = 1; n <= 60; n++) {
        check(true);
        ASSERT_EQ(chart.flag.bit.measure, 1) << "muted check " << n;
    }
    check(true);
    EXPECT_EQ(chart.flag.bit.measure, 0);
    EXPECT_EQ(chart.mute.trigger.all & 0x1E, 0) << "sequence bits cleared";
    EXPECT_EQ(chart.flag.bit.disp, 1) << "final values made";
    // The next programme's tone needs its own 61 checks.
    chart.flag.bit.clear = 0;
    check(true);
    check(false, 0x1F0000);
    check(false, 0x1F0000);
    EXPECT_EQ(chart.flag.bit.clear, 0);
}

TEST_F(Loudness, TimecodeTriggerNeedsAValidSignal)
{
    T_AUDIO_CONFIG &c = config(SLOT);
    c.audLoudTrigger = 2;
    c.relSlot = SLOT;
    c.audLoudTriggerStartHour = 10, c.audLoudTriggerStartMin = 0, c.audLoudTriggerStartSec = 0;
    c.audLoudTriggerEndHour = 10, c.audLoudTriggerEndMin = 0, c.audLoudTriggerEndSec = 5;
    c_core_act_aud_init_loudness_setting(SLOT);
    auto &chart = segment().chart;
    EXPECT_EQ(chart.trigger.start, 0x10000000);
    EXPECT_EQ(chart.trigger.end, 0x10000500);
    int16_t &signal = last_mem->lstPresetData[0].pstSdiCommon.fmtSignal;
    const auto at = [&](int32_t tc) {
        chart.trigger.timecode = tc;
        c_core_act_aud_set_loudness_flag_check(SLOT);
        return chart.flag.bit.measure;
    };
    signal = 1;
    EXPECT_EQ(at(0x10000000), 0) << "no valid signal";
    signal = 0;
    EXPECT_EQ(at(0x09595900), 0);
    EXPECT_EQ(at((int32_t)0xC0008012), 0) << "spare bits alone differ: not 10:00:00";
    EXPECT_EQ(at((int32_t)0xD0008012), 1) << "frames and spare bits ignored";
    EXPECT_EQ(at(0x10000300), 1);
    EXPECT_EQ(at(0x10000507), 0);
}

// ---- files ----

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
// The text with every LF ended line given a CR before it.
std::string crlf(const std::string &text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

class LoudnessFiles : public LoudnessUnit {
protected:
    void SetUp() override
    {
        LoudnessUnit::SetUp();
        for (const char *folder : {"/mnt/ext/LOUDNESS", "/mnt/ext/LOG"}) {  // empty, whatever a case before left
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
    }
    void names(const char *csv, const char *txt)
    {
        strcpy(manage.comm->loudCsvName, csv);
        strcpy(manage.comm->loudTxtName, txt);
    }
    T_AUDIO_CONFIG &settings(int mode, int sub, int target, int tolerance)
    {
        T_AUDIO_CONFIG &c = config(SLOT);
        c.audLoudMeasureMode = (int16_t)mode, c.audLoudChModeSub = (int16_t)sub;
        c.audLoudTargetLevel = (int16_t)target, c.audLoudErrThold = (int16_t)tolerance;
        c.audLoudBlockSize = 400, c.audLoudOverlapSize = 75;
        c.audLoudResponse = 0, c.audLoudShorttermAve = 30, c.audLoudMomentaryAve = 4;
        c.audLoudAbsGatingLevel = -70, c.audLoudRelGatingLevel = -10, c.audLoudLfeGain = 0, c.audLoudLFEch = 3;
        return c;
    }
};

const char GOLDEN_EBU_STEREO[] = R"( PROG1.CSV   << SETTING DATA and RESULT >>

 ------------------
  LOUDNESS SETTING
 ------------------

   MEASURE MODE   :  EBU
   SUB-CH  MODE   :  OFF

   TARGET LEVEL   :  -23.0 LUFS
   THRESHOLD      :  -24.0 ~ -22.0 LUFS

   BLOCK   SIZE   :   400 msec
   OVERLAP SIZE   :    75 %

   ABS GATING LV  :  -70.0 LUFS
   REL GATING LV  :  -10.0 LUFS

   LFE  GAIN      :  OFF


 -------------------
  LOUDNESS RESPONSE
 -------------------

   RESPONSE       :  SHORTTERM
   AVERAGE TIME   :   3000 (msec)


 -----------------
  CHANNEL SETTING
 -----------------

   CHANNEL MODE   :  STEREO

         L        :  CH  1
         R        :  CH  2


 --------------------
  PEAK HOLD ( dBFS )
 --------------------

         L        :   -3.2
         R        :   -6.5


 ---------
  RESULT
 ---------

     MAIN   LOUDNESS :  -23.0 LUFS  /   0.0 LU  [ OK ]
)";

const char GOLDEN_ATSC_51[] = R"( ATSC.CSV   << SETTING DATA and RESULT >>

 ------------------
  LOUDNESS SETTING
 ------------------

   MEASURE MODE   :  ATSC
   SUB-CH  MODE   :  ON

   TARGET LEVEL   :  -24.0 LKFS
   THRESHOLD      :  -----

   BLOCK   SIZE   :   400 msec
   OVERLAP SIZE   :    75 %

   ABS GATING LV  :  ----
   REL GATING LV  :  ----

   LFE  GAIN      :  2


 -------------------
  LOUDNESS RESPONSE
 -------------------

   RESPONSE       :  MOMENTARY
   AVERAGE TIME   :    400 (msec)


 -----------------
  CHANNEL SETTING
 -----------------

   CHANNEL MODE   :  5.1

         L        :  CH  1
         R        :  CH  2
         C        :  CH  3
         LFE      :  NONE
         Ls       :  CH  5
         Rs       :  CH  6
        Sub L     :  CH  7
        Sub R     :  CH  8


 --------------------
  PEAK HOLD ( dBFS )
 --------------------

         L        :   -1.0
         R        :   -2.0
         C        :   -3.0
        LFE       :  -----
         Ls       :   -4.0
         Rs       :   -5.0
        S-L       :   -6.0
        S-R       :   -7.0


 ---------
  RESULT
 ---------

     MAIN   LOUDNESS :  NODATA
     SUB    LOUDNESS :  NODATA
)";

const char GOLDEN_BS1770_MONO[] = R"( MONO.CSV   << SETTING DATA and RESULT >>

 ------------------
  LOUDNESS SETTING
 ------------------

   MEASURE MODE   :  BS1770-2
   SUB-CH  MODE   :  ON

   TARGET LEVEL   :  -24.0 LKFS
   THRESHOLD      :  -25.0 ~ -23.0 LKFS

   BLOCK   SIZE   :   400 msec
   OVERLAP SIZE   :    75 %

   ABS GATING LV  :  -70.0 LKFS
   REL GATING LV  :  -10.0 LKFS

   LFE  GAIN      :  OFF


 -------------------
  LOUDNESS RESPONSE
 -------------------

   RESPONSE       :  SHORTTERM
   AVERAGE TIME   :   3000 (msec)


 -----------------
  CHANNEL SETTING
 -----------------

   CHANNEL MODE   :  MONORAL

       L - R      :  CH  1
       Sub L-R    :  CH  7


 --------------------
  PEAK HOLD ( dBFS )
 --------------------

       L - R      :   -1.0
        S-LR      :   -6.0


 ---------
  RESULT
 ---------

     MAIN   LOUDNESS :  -25.1 LKFS  /  -1.1 LK  [ NG ]
     SUB    LOUDNESS :  -30.0 (LKFS)  /  -6.0 LK  [ NG ]
)";

TEST_F(LoudnessFiles, ReportsEqualTheirGoldens)
{
    struct Case {
        const char *what, *csv, *golden;
        std::function<void(T_AUDIO_CONFIG &)> setup;
        float main, sub;
    };
    const float peaks[8] = {-1.0f, -2.0f, -3.0f, -999.9f, -4.0f, -5.0f, -6.0f, -7.0f};
    const Case cases[] = {
        {"EBU stereo", "PROG1.CSV", GOLDEN_EBU_STEREO, [](T_AUDIO_CONFIG &) {}, -22.96f, -999.0f},
        {"ATSC 5.1 without LFE", "ATSC.CSV", GOLDEN_ATSC_51,
         [](T_AUDIO_CONFIG &c) {
             c.audLoudChModeMain = 2, c.audLoudLFEch = 8, c.audLoudAbsGatingLevel = -80;
             c.audLoudLfeGain = 1, c.audLoudLfeGainValue = 2, c.audLoudResponse = 1;
         },
         -999.0f, -999.0f},
        {"BS1770-2 mono", "MONO.CSV", GOLDEN_BS1770_MONO, [](T_AUDIO_CONFIG &c) { c.audLoudChModeMain = 0; }, -25.06f,
         -30.0f},
    };
    const int modes[3][4] = {{2, 0, -230, 1}, {3, 2, -240, 0}, {0, 1, -240, 1}};
    for (int i = 0; i < 3; i++) {
        const Case &k = cases[i];
        k.setup(settings(modes[i][0], modes[i][1], modes[i][2], modes[i][3]));
        memcpy(segment().chart.peakHold, peaks, sizeof peaks);
        if (i == 0)
            segment().chart.peakHold[0] = -3.2f, segment().chart.peakHold[1] = -6.5f;
        segment().chart.gating.main.rel = k.main;
        segment().chart.gating.sub.rel = k.sub;
        c_core_act_aud_chart_longterm_judgement(SLOT);
        names(k.csv, "REPORT.TXT");
        manage.comm->loudDone = 0;
        act(479, 0);
        EXPECT_EQ(manage.comm->loudDone, 1) << k.what;
        EXPECT_EQ(read_file("/mnt/ext/LOUDNESS/REPORT.TXT"), crlf(k.golden)) << k.what;
    }
}

TEST_F(LoudnessFiles, LogHasALinePerFilledBlock)
{
    names("LOG1.CSV", "LOG1.TXT");
    start();
    act(479, 0);
    EXPECT_EQ(read_file("/mnt/ext/LOUDNESS/LOG1.CSV"), "NODATA\r\n");

    auto &chart = segment().chart;
    chart.trigger.timecode = 0x12345617;
    push_loudness(-23.04);
    drain_all();
    chart.trigger.timecode = -1;
    push_loudness(-120);
    drain_all();
    config(SLOT).audLoudChModeSub = 2;
    act(479, 0);
    const std::string log = read_file("/mnt/ext/LOUDNESS/LOG1.CSV");
    const std::regex lines("\\d\\d:\\d\\d:\\d\\d,12:34:56,-23.0,-100.0\r\n"
                           "\\d\\d:\\d\\d:\\d\\d,--------,-100.0,-100.0\r\n");
    EXPECT_TRUE(std::regex_match(log, lines)) << log;
    config(SLOT).audLoudChModeSub = 0;
    act(479, 0);
    EXPECT_TRUE(std::regex_match(read_file("/mnt/ext/LOUDNESS/LOG1.CSV"),
                                 std::regex("\\d\\d:\\d\\d:\\d\\d,12:34:56,-23.0\r\n"
                                            "\\d\\d:\\d\\d:\\d\\d,--------,-100.0\r\n")));
}

// The loudness STORE onto a USB memory with room for neither file, or for
// the log and not the summary, fails and keeps both files as they were.
TEST_F(LoudnessFiles, AStoreOntoAUsbMemoryWithoutRoomKeepsItsFiles)
{
    settings(0, 0, -24, 10);
    names("LOG1.CSV", "LOG1.TXT");
    const std::string old_csv = "old log\r\n", old_txt = std::string(5000, 'x');
    std::ofstream("/mnt/ext/LOUDNESS/LOG1.CSV") << old_csv;
    std::ofstream("/mnt/ext/LOUDNESS/LOG1.TXT") << old_txt;
    for (uint32_t room : {0u, 1u}) {
        SCOPED_TRACE("room " + std::to_string(room) + " KiB");
        manage.comm->loudDone = 0;
        full_medium::with_usb_room(room, [&] { act(479, 0); });
        EXPECT_EQ(manage.comm->loudDone, 2);
        EXPECT_EQ(read_file("/mnt/ext/LOUDNESS/LOG1.CSV"), old_csv);
        EXPECT_EQ(read_file("/mnt/ext/LOUDNESS/LOG1.TXT"), old_txt);
    }
    full_medium::with_usb_room(100, [&] { act(479, 0); });
    EXPECT_EQ(manage.comm->loudDone, 1);
    EXPECT_NE(read_file("/mnt/ext/LOUDNESS/LOG1.TXT"), old_txt);
}

TEST_F(LoudnessFiles, FolderAndNames)
{
    // The picture mode of the current window: the log folder.
    last_mem->lstPanel.displayNo = 1;
    last_mem->lstPresetData[1].pstDisplay.mode = 2;
    names("PIC.CSV", "PIC.TXT");
    act(479, 0);
    EXPECT_EQ(manage.comm->loudDone, 1);
    struct stat st;
    EXPECT_EQ(stat("/mnt/ext/LOG/PIC.CSV", &st), 0);
    EXPECT_EQ(stat("/mnt/ext/LOG/PIC.TXT", &st), 0);
    EXPECT_NE(stat("/mnt/ext/LOUDNESS/PIC.CSV", &st), 0);

    last_mem->lstPanel.displayNo = 0;
    const char *bad[] = {"../ESCAPE.CSV", "SUB/X.CSV", ".HIDDEN", "", "TAB\tNAME"};
    for (const char *name : bad) {
        names(name, "OK.TXT");
        manage.comm->loudDone = 0;
        act(479, 0);
        EXPECT_EQ(manage.comm->loudDone, 2) << name;
        EXPECT_NE(stat("/mnt/ext/LOUDNESS/OK.TXT", &st), 0) << name << ": nothing written";
    }
    // A name that fills the field without its NUL.
    memset(manage.comm->loudCsvName, 'A', sizeof manage.comm->loudCsvName);
    act(479, 0);
    EXPECT_EQ(manage.comm->loudDone, 2);
    // No folder on the USB memory: reported as failed.
    names("X.CSV", "X.TXT");
    std::filesystem::remove_all("/mnt/ext/LOUDNESS");
    act(479, 0);
    EXPECT_EQ(manage.comm->loudDone, 2);
}

}  // namespace
