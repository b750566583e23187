// The loudness processor's short-term meter: level words 8 and 9 of the
// unit's interval area carry the loudness of the main and the sub group
// over the buffer length, compared with libebur128 on the same samples.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ebur128_reference.h"
#include "sim_device.h"
#include "test_wav.h"

namespace {

using namespace test_wav;
const uint32_t UNIT = 0x8C0000;  // position 1

class LoudnessMeter : public SimDevice {
protected:
    void SetUp() override
    {
        SimDevice::SetUp();
        ASSERT_EQ(run("slot 1 audio-7"), "ok");
        write(UNIT + 0x55A, 1);  // long-term measurement on
        write(UNIT + 0x544, 19200), write(UNIT + 0x548, 75);
    }
    // Loudness channel n (FIFO order L, R, Ls, Rs, C, LFE, Rl, Rr) takes PCM
    // channel pcm[n] (8: none), through processor 2's inputs 0..7 = PCM 0..7.
    void route(const int (&pcm)[8])
    {
        write(UNIT + 0x030, 0x0100), write(UNIT + 0x032, 0x0302), write(UNIT + 0x034, 0x0504), write(UNIT + 0x036, 0x0706);
        write(UNIT + 0x04C, (uint32_t)(pcm[0] | pcm[1] << 4 | pcm[2] << 8 | pcm[3] << 12));
        write(UNIT + 0x04E, (uint32_t)(pcm[4] | pcm[5] << 4 | pcm[6] << 8 | pcm[7] << 12));
    }
    // Plays the whole file, then the level word `index` in dB (0x7FFFFF = 0).
    double meter(int index)
    {
        const uint8_t *area = dev.ivl + USBIO_IVL_SLOT_AREA * 1 + 2 * (1 + 2 * index);
        const uint32_t v = (uint32_t)(area[2] << 8 | area[3]) << 16 | (uint32_t)(area[0] << 8 | area[1]);
        return 20 * std::log10(std::max<uint32_t>(v, 1) / 8388607.0);
    }
    void play(const Channels &ch, uint32_t buffer)
    {
        write(UNIT + 0x540, buffer & 0xFFFF), write(UNIT + 0x542, buffer >> 16);
        // One file per test process: ctest runs the cases side by side.
        const std::string path = testing::TempDir() + "loudness_meter." + std::to_string(getpid()) + ".wav";
        write_wav(path, ch);
        ASSERT_EQ(run("loudness 1 wav " + path + " speed 40"), "ok");
        for (size_t heard = 0; heard < ch[0].size() + 768 * 40; heard += 768 * 40)
            sim_tick(dev);
        remove(path.c_str());
    }
};

TEST_F(LoudnessMeter, MainAndSubGroupsOverTheBufferLengthEqualLibebur128)
{
    struct Case {
        const char *what;
        unsigned long ms;
    };
    Channels ch(4);
    tone(ch[0], 0.05, 1000, 6), tone(ch[0], 0.3, 1000, 4);  // main L, R: louder in the last 4 s
    tone(ch[1], 0.05, 800, 6), tone(ch[1], 0.2, 800, 4);
    tone(ch[2], 0.02, 500, 10), tone(ch[3], 0.04, 2000, 10);  // sub Rl, Rr
    route({0, 1, 8, 8, 8, 8, 2, 3});
    for (const Case &k : {Case{"short-term 3 s", 3000}, Case{"momentary 400 ms", 400}}) {
        play(ch, (uint32_t)(k.ms * 48));
        EXPECT_NEAR(meter(8), libebur128_window(Channels{ch[0], ch[1]}, k.ms), 0.05) << k.what;
        EXPECT_NEAR(meter(9), libebur128_window(Channels{ch[2], ch[3]}, k.ms), 0.05) << k.what;
    }
}

// 5.1: the surrounds weighted 1.41, the LFE by the LFE gain register (0: off).
TEST_F(LoudnessMeter, SurroundsWeightedAndTheLfeByItsGain)
{
    Channels ch(6);
    const double amp[6] = {0.1, 0.08, 0.12, 0.5, 0.06, 0.04}, hz[6] = {1000, 700, 1500, 60, 3000, 250};
    for (int c = 0; c < 6; c++)
        tone(ch[c], amp[c], hz[c], 4);
    route({0, 1, 4, 5, 2, 3, 8, 8});
    write(UNIT + 0x54E, 0);
    play(ch, 3000 * 48);
    EXPECT_NEAR(meter(8), libebur128_window(ch, 3000), 0.05) << "LFE off";
    EXPECT_LT(meter(9), -130) << "no sub channel routed";
    write(UNIT + 0x54E, 1);
    play(ch, 3000 * 48);
    EXPECT_GT(meter(8), libebur128_window(ch, 3000) + 0.5) << "LFE counted";
}

// A block read over the processor's registers reads them as register reads
// do, in address order: the element registers of neighbouring FIFOs give the
// oldest element of each and pop it with its fourth word, the status
// registers the counts left.
TEST_F(LoudnessMeter, ABlockReadTakesTheElementsOfTheFifosItCovers)
{
    Channels ch(2);
    tone(ch[0], 0.1, 1000, 1), tone(ch[1], 0.05, 440, 1);  // 7 blocks
    route({0, 1, 8, 8, 8, 8, 8, 8});
    play(ch, 3000 * 48);
    const std::deque<uint64_t> l = dev.loudness[1].fifo[0], r = dev.loudness[1].fifo[1];
    ASSERT_EQ(l.size(), 7u);
    ASSERT_EQ(r.size(), 7u);
    ASSERT_NE(l.front(), r.front());
    // The bytes of a block read, as its answer packets carry them.
    const auto block_read = [&](uint32_t addr, uint32_t len) {
        uint8_t h[USBIO_REC_HEAD];
        usbio_rec_head(h, USBIO_REC_READ, USBIO_REC_BUS, addr, len);
        sim_feed(dev, h, sizeof h);
        std::vector<uint8_t> data;
        for (sim_packet p; sim_next_packet(dev, p);)
            data.insert(data.end(), p.begin() + USBIO_PKT_HEAD, p.end());
        data.resize(len);
        return data;
    };
    const auto element = [](const std::vector<uint8_t> &b, size_t at) {
        uint64_t v = 0;
        for (size_t i = 8; i-- > 0;)
            v = v << 8 | b[at + i];
        return v;
    };
    const std::vector<uint8_t> both = block_read(UNIT + 0x568, 16);
    EXPECT_EQ(element(both, 0), l[0]);
    EXPECT_EQ(element(both, 8), r[0]);
    // L's whole element and R's first two words: only L's is popped.
    const std::vector<uint8_t> cut = block_read(UNIT + 0x568, 12);
    EXPECT_EQ(element(cut, 0), l[1]);
    EXPECT_EQ((uint32_t)(cut[8] | cut[9] << 8 | cut[10] << 16 | cut[11] << 24), (uint32_t)r[1]);
    const std::vector<uint8_t> counts = block_read(UNIT + 0x55C, 8);  // L, R, Ls, Rs
    EXPECT_EQ(counts[0] | (counts[1] & 0x07) << 8, 5) << "L";
    EXPECT_EQ(counts[2] | (counts[3] & 0x07) << 8, 6) << "R";
    EXPECT_EQ(counts[4] | counts[5] | counts[6] | counts[7], 0) << "Ls, Rs: nothing routed";
    EXPECT_EQ(read(UNIT + 0x570) | read(UNIT + 0x572) << 16, (uint32_t)r[1]) << "R's element still waits";
}

}  // namespace
