// The Dolby decoder module of the loudness unit in slot 1, run by this test
// process as c_core itself against the bridge simulator's module: its
// start-up, the decoder settings in their serial frames, the metadata
// subset from its FIFO, and the stream status of the SDI unit in slot 0.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio_data.h"
#include "c_core_act.h"
#include "c_core_act2_aud.h"
#include "c_core_act2_aud_sub_drv.h"
#include "live_core.h"

namespace {

using process_support::sim_control;

class AudioDolbyLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 1 audio-7\ndolby 1 fitted 3\n"; }

    void SetUp() override
    {
        fflush(stdout);
        testing::internal::CaptureStdout();
        LiveCore::SetUp();
        fflush(stdout);
        printed = testing::internal::GetCapturedStdout();
        PRESET_DATA_ST &w = last_mem->lstPresetData[0];
        w.pstDisplay.inputNo = 1;
        w.pstDisplay.mode = 3;
        w.pstAudio.noCh = 0;
        w.pstAudio.dispMode8 = 2;
        w.pstAudio.displayMode = 0;
        last_mem->lstConfigInput[1].pstAudConfig.relSlot_Window = 0;
    }

    AUDIO_DATA_ST &segment() { return *reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud); }
    T_AUDIO &audio() { return last_mem->lstPresetData[0].pstAudio; }
    // The handler of `id` for window 0, its writes all in the simulator
    // (a read answered behind them).
    void act(uint16_t id)
    {
        GUI_MSG_UNI u{};
        interpret_act(id, 0, &u);
        aud_drv_read_register(1, 0x000, 0);
    }

    std::string printed;
};

TEST_F(AudioDolbyLive, ModuleStartsAndTakesTheDecoderSettings)
{
    EXPECT_EQ(segment().info[1].is_dolby_e_exists, 1);
    EXPECT_NE(printed.find("DOLBY MODULE VERSION 0x0102"), std::string::npos) << printed;

    audio().audDolbyGroup = 3;
    audio().audDolby = 0;  // Dolby E
    act(1246);
    EXPECT_EQ(sim_control("get 0x8C0052 2"), "ok 0x0004") << "input pair 4";
    EXPECT_EQ(sim_control("dolby 1 setting 97 0"), "ok 1") << "detect Dolby E";
    audio().audDolby = 1;
    act(1246);
    EXPECT_EQ(sim_control("get 0x8C0052 2"), "ok 0x0000") << "decoder off";
    EXPECT_EQ(sim_control("dolby 1 setting 97 0"), "ok 3");

    // The frame: start, address, write, length prefix, n, the command bytes
    // {97, 6, value high, value low} and the check byte.
    const struct {
        int16_t drc;
        const char *frame;
    } cases[] = {
        {0, "ok 0xFB 0x82 0x80 0x02 0x04 0x61 0x06 0x00 0x03 0x92"},
        {1, "ok 0xFB 0x82 0x80 0x02 0x04 0x61 0x06 0x00 0x00 0x95"},
        {2, "ok 0xFB 0x82 0x80 0x02 0x04 0x61 0x06 0x00 0x01 0x94"},
    };
    for (const auto &c : cases) {
        audio().audDolby_D_Drc = c.drc;
        act(1254);
        EXPECT_EQ(sim_control("dolby 1 frame"), c.frame) << "audDolby_D_Drc " << c.drc;
    }
}

TEST_F(AudioDolbyLive, RepliesAreHeldToTheCallersBuffer)
{
    ASSERT_EQ(sim_control("dolby 1 text 2 STEREO PROGRAMME"), "ok");
    char buf[8];
    memset(buf, 0x5A, sizeof buf);
    EXPECT_EQ(aud_drv_dolby_get(1, 122, 15, buf, 4), 4);
    EXPECT_EQ(buf[2], 'S');
    EXPECT_EQ(buf[4], 0x5A) << "written past the buffer";
    EXPECT_EQ(aud_drv_dolby_get(1, 112, 1, buf, sizeof buf), 2) << "a value reply";

    char text[50] = {};
    c_core_act_aud_sub_dolby_e_get_metadata_program_description_text(1, 2, text);
    EXPECT_EQ(std::string(text, 32), "STEREO PROGRAMME                ");

    ASSERT_EQ(sim_control("dolby 1 crc 7 9"), "ok");
    uint16_t count = 0;
    EXPECT_EQ(c_core_act_aud_sub_dolby_e_crc_error(1, &count), 1);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(c_core_act_aud_sub_dolby_d_crc_error(1, &count), 1);
    EXPECT_EQ(count, 9);
}

TEST_F(AudioDolbyLive, MetadataSubsetFromTheFifo)
{
    ASSERT_EQ(sim_control("dolby 1 subset 0 0x00 0x00 0x45 0x07"), "ok");  // bsfmt 4, frmrate 5, frmcnt 7
    ASSERT_EQ(sim_control("dolby 1 subset 126 0x23 0x59 0x59 0x29 0x01 0x02"), "ok");
    ASSERT_EQ(sim_control("dolby 1 fifo 60"), "ok");  // the FIFO in mid-subset
    audio().displayMode = 3;                          // the Dolby E metadata page
    act(1176);
    const DOLBY_METADATA_ST &md = segment().metadata[1];
    EXPECT_EQ(md.is_valid, 1);
    EXPECT_EQ(sim_control("dolby 1 resets"), "ok 1");
    EXPECT_EQ(md.tchrs, 23);
    EXPECT_EQ(md.tcmin, 59);
    EXPECT_EQ(md.tcsec, 59);
    EXPECT_EQ(md.tcfrm, 29);
    EXPECT_EQ(md.dropfrm, 0);
    EXPECT_EQ(md.tcdly, 0x0102);
    EXPECT_EQ(md.bsfmt, 4);
    EXPECT_EQ(md.frmrate, 5);
    EXPECT_EQ(md.frmcnt, 7);

    // A FIFO that never comes to position 0: eleven resets, no record.
    ASSERT_EQ(sim_control("dolby 1 fifo 60 stuck"), "ok");
    act(1176);
    EXPECT_EQ(sim_control("dolby 1 resets"), "ok 11");
    EXPECT_EQ(md.is_valid, 0);
    EXPECT_EQ(md.tchrs, 23) << "parsed from fillers";
}

TEST_F(AudioDolbyLive, StreamStatusAndFrameLocationFromTheSdiUnit)
{
    ASSERT_EQ(sim_control("reg 0x897000 2 0x0030"), "ok");  // pair 2: status 3
    ASSERT_EQ(sim_control("reg 0x89700A 2 100"), "ok");     // pair 2, horizontal
    ASSERT_EQ(sim_control("reg 0x89700C 2 200"), "ok");     // vertical
    EXPECT_EQ(c_core_act_aud_sub_dolby_get_stream_status(0, 0, 2), 3);
    const struct {
        int16_t format;
        uint16_t h, v;
    } cases[] = {{22, 104, 204}, {27, 104, 204}, {10, 101, 201}, {28, 101, 201}};
    for (const auto &c : cases) {
        manage.slot[0].fmt_rd[0] = (int16_t)(c.format << 10);
        EXPECT_EQ(c_core_act_aud_sub_dolby_get_frame_loc_h(0, 0, 2), c.h) << "format " << c.format;
        EXPECT_EQ(c_core_act_aud_sub_dolby_get_frame_loc_v(0, 0, 2), c.v) << "format " << c.format;
    }
    EXPECT_EQ(c_core_act_aud_sub_dolby_get_stream_status(0, 0, 8), 0) << "no pair 9";
    EXPECT_EQ(c_core_act_aud_sub_dolby_get_stream_status(1, 0, 2), 0) << "not an SDI unit";
}

}  // namespace
