// The audio unit's start-up and the readout of refresh requests, run by
// this test process as c_core itself after a real start-up against the
// bridge simulator and the two USB I/O helpers: a loudness unit (type 7) in
// slot 1 and a second audio unit in slot 3.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "audio_data.h"
#include "c_core_act.h"
#include "c_core_act2_aud.h"
#include "c_core_act2_aud_sub_drv.h"
#include "live_core.h"
#include "record_log.h"

namespace {

const uint32_t SLOT1 = 0x8C0000, SLOT3 = 0x940000;  // bus windows of slots 1 and 3

class AudioLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 1 audio-7\nslot 3 audio\n"; }
    virtual long mem_total_kb() const { return 490000; }

    void SetUp() override
    {
        meminfo = process_support::state_dir() + "/meminfo";
        std::ofstream(meminfo) << "MemFree:          123456 kB\nMemTotal:       " << mem_total_kb()
                               << " kB\nSwapTotal:             0 kB\n";
        aud_meminfo_path = meminfo.c_str();
        fflush(stdout);
        testing::internal::CaptureStdout();
        LiveCore::SetUp();
        fflush(stdout);
        printed = testing::internal::GetCapturedStdout();
    }

    // The accesses of the record log once every command sent so far has
    // reached the simulator (a read answered behind them).
    std::vector<RecordAccess> accesses()
    {
        aud_drv_read_register(1, 0x000, 0);
        return record_accesses();
    }
    static bool written(const std::vector<RecordAccess> &log, uint32_t bus, uint32_t value)
    {
        return std::find(log.begin(), log.end(), RecordAccess{true, bus, value}) != log.end();
    }

    void refresh(short window)
    {
        GUI_MSG_UNI u{};
        interpret_act(1176, window, &u);
    }
    // Refreshes the window until `done` holds, at most `most` times; how
    // many it took, or -1.
    template <typename F>
    int refresh_until(short window, F done, int most = 12)
    {
        for (int n = 1; n <= most; n++) {
            refresh(window);
            if (done())
                return n;
        }
        return -1;
    }
    AUDIO_MEAS_DATA_ST &data(int s) { return reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud)->data[s]; }
    T_AUDIO &audio(int w) { return last_mem->lstPresetData[w].pstAudio; }
    // Window 0 shows slot 1 in audio mode, 8 channels, decoder off.
    void show_audio(int16_t dispMode8, int16_t displayMode, int16_t dispCh)
    {
        PRESET_DATA_ST &w = last_mem->lstPresetData[0];
        w.pstDisplay.inputNo = 1;
        w.pstDisplay.mode = 3;
        w.pstAudio.noCh = 0;
        w.pstAudio.dispCh = dispCh;
        w.pstAudio.dispMode8 = dispMode8;
        w.pstAudio.displayMode = displayMode;
        w.pstAudio.audDolby = 1;
        last_mem->lstConfigInput[1].pstAudConfig.relSlot_Window = 0;
    }

    std::string meminfo, printed;
};

TEST_F(AudioLive, StartUpInitialisesOnlyTheLowestAudioUnit)
{
    EXPECT_NE(printed.find(" MOUNTED RAM is 512M"), std::string::npos) << printed;
    EXPECT_EQ(manage.comm->mountRamSize, 1);
    EXPECT_EQ(loudBuf.elem_count, 881280u);
    ASSERT_NE(loudBuf.elem, nullptr);

    const std::vector<RecordAccess> log = accesses();
    EXPECT_TRUE(written(log, SLOT1 + 0x020, 0xFFFF)) << "all 16 inputs enabled";
    // Each FIFO reset: bit 15 of the status register written 1, then 0.
    for (uint32_t ch = 0; ch < 16; ch++)
        for (uint32_t fifo : {0x340u, 0x380u}) {
            const uint32_t bus = SLOT1 + fifo + 4 * ch;
            const auto to = [bus](bool bit) {
                return [bus, bit](const RecordAccess &a) { return a.write && a.bus == bus && bool(a.value & 0x8000) == bit; };
            };
            const auto set = std::find_if(log.begin(), log.end(), to(true));
            ASSERT_NE(set, log.end()) << std::hex << bus;
            EXPECT_NE(std::find_if(set, log.end(), to(false)), log.end()) << std::hex << bus;
        }
    EXPECT_TRUE(written(log, SLOT1 + 0x4C0, 127)) << "error counters cleared";
    for (const RecordAccess &a : log)
        if (a.write && a.bus >= SLOT3 && a.bus < SLOT3 + 0x40000) {
            const uint32_t offset = a.bus - SLOT3;
            EXPECT_TRUE(offset != 0x020 && offset != 0x4C0 && (offset < 0x340 || offset > 0x3BE) && offset != 0x3C4 &&
                        offset != 0x3C6)
                << "slot 3 written at 0x" << std::hex << offset;
        }

    // A second initialisation keeps the ring and sets a 3/1 image to 3/2.
    ST_LOUDNESS_ELEM *const ring = loudBuf.elem;
    audio(2).imageSur = 0;
    audio(3).imageSur = 2;
    act_aes_init(1);
    EXPECT_EQ(loudBuf.elem, ring);
    EXPECT_EQ(loudBuf.elem_count, 881280u);
    EXPECT_EQ(audio(2).imageSur, 1);
    EXPECT_EQ(audio(3).imageSur, 2);
}

class AudioLiveSmallMemory : public AudioLive {
protected:
    long mem_total_kb() const override { return 489999; }
};

TEST_F(AudioLiveSmallMemory, OneKilobyteLessGivesTheSmallRing)
{
    EXPECT_NE(printed.find(" MOUNTED RAM is 256M"), std::string::npos) << printed;
    EXPECT_EQ(manage.comm->mountRamSize, 0);
    EXPECT_EQ(loudBuf.elem_count, 74880u);
}

TEST_F(AudioLive, LocksAndCountersThroughRefreshRequests)
{
    using process_support::sim_control;
    show_audio(2, 1, 0);  // the 8-channel channel-status page
    ASSERT_EQ(sim_control("audio 1 unlock 0xF0F3"), "ok");
    ASSERT_EQ(sim_control("reg 0x8C02E0 2 17"), "ok");  // level over, channel 0
    ASSERT_EQ(sim_control("reg 0x8C02FE 2 34"), "ok");  // channel 15
    refresh(0);
    EXPECT_EQ(data(1).srclock, 0x0F0C);
    EXPECT_EQ(data(1).lock, 0x0F0C);

    show_audio(2, 0, 0);  // the status page reads the counters
    const AUDIO_MEAS_DATA_ST &d = data(1);
    EXPECT_LE(refresh_until(0, [&] { return d.err_level_over[0] == 17 && d.err_level_over[15] == 34; }), 2)
        << "both halves in two refreshes";

    // The error reset clears the unit's counters.
    GUI_MSG_UNI u{};
    interpret_act(1283, 0, &u);
    EXPECT_EQ(d.count_reset, 1);
    aud_drv_read_register(1, 0x000, 0);  // answered behind the reset's write
    EXPECT_EQ(sim_control("get 0x8C02E0 2"), "ok 0x0000");
    EXPECT_EQ(sim_control("get 0x8C02FE 2"), "ok 0x0000");
}

TEST_F(AudioLive, ChannelStatusOfTheShownChannelAfterOnePassOfTheChecks)
{
    using process_support::sim_control;
    show_audio(2, 1, 1);  // upper group
    audio(0).statusCh8 = 3;
    // Channel 11's block, delivered from its middle.
    ASSERT_EQ(sim_control("audio 1 cstatus 11 at 7 0x01 0x02 0x2C 0x04 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 "
                          "22 23 0xA5"),
              "ok");
    const uint8_t block[24] = {0x01, 0x02, 0x2C, 0x04, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0xA5};
    const AUDIO_MEAS_DATA_ST &d = data(1);
    const int n = refresh_until(0, [&] { return std::equal(block, block + 24, d.ch_status); });
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 5) << "four checks read every channel";
    EXPECT_EQ(d.format[11], 1) << "professional";
    EXPECT_EQ(d.format[3], 0) << "outside the group";
}

TEST_F(AudioLive, WordLengthFromTheFirstLockedChannelProgramsReferenceAndClipLevel)
{
    using process_support::sim_control;
    show_audio(2, 1, 0);
    audio(0).audLevRefLevel = -200;
    ASSERT_EQ(sim_control("audio 1 unlock 0xFFFE"), "ok");  // channel 0 locked
    const AUDIO_MEAS_DATA_ST &d = data(1);
    const struct {
        const char *byte2;
        uint16_t bits;
        const char *reference_low, *reference_high, *clip_low, *clip_high;
    } cases[] = {
        {"0x08", 16, "ok 0xCD00", "ok 0x000C", "ok 0xFF00", "ok 0x007F"},
        {"0x2C", 24, "ok 0xCCCD", "ok 0x000C", "ok 0xFFFF", "ok 0x007F"},
        {"0x08", 16, "ok 0xCD00", "ok 0x000C", "ok 0xFF00", "ok 0x007F"},
        {"0x03", 24, "ok 0xCCCD", "ok 0x000C", "ok 0xFFFF", "ok 0x007F"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(sim_control(std::string("audio 1 cstatus 0 0x01 0x00 ") + c.byte2), "ok");
        EXPECT_GE(refresh_until(0, [&] { return tstbyte[1][0][2] == std::stoul(c.byte2, nullptr, 16); }), 1) << c.byte2;
        refresh(0);
        EXPECT_EQ(d.resolution[0], c.bits) << c.byte2;
        EXPECT_EQ(sim_control("get 0x8C03C0 2"), c.reference_low) << c.byte2;
        EXPECT_EQ(sim_control("get 0x8C03C2 2"), c.reference_high) << c.byte2;
        EXPECT_EQ(sim_control("get 0x8C03CC 2"), c.clip_low) << c.byte2;
        EXPECT_EQ(sim_control("get 0x8C03CE 2"), c.clip_high) << c.byte2;
    }
}

}  // namespace
