// The frame capture on the bridge simulator, run by this test process as
// c_core itself after a real start-up: slot 0's link A locked on
// 1080i/59.94 with a flat frame or colour bars in its generator, the hold
// parameter (35) and the frame read, and the three files as ImageMagick and
// libtiff read them.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "c_core_act.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_cap.h"
#include "file_bytes.h"
#include "frame_reference.h"
#include "live_core.h"

namespace {

using namespace std::chrono_literals;

class FrameLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nlink 0 A 0xA900\n"; }
    void SetUp() override
    {
        LiveCore::SetUp();
        last_mem->lstCapture.target = 1;
        last_mem->lstPanel.displayNo = 0;
        last_mem->lstPresetData[0].pstDisplay.inputNo = 0;
        last_mem->lstPresetData[0].pstWfm.inputCh = 0;
        last_mem->lstConfigInput[0].pstSdiConfig.iPsfSelect = 1;
        ASSERT_TRUE(run_loop([] { return manage.ft_slot_ch[0][0] == 0x001 && manage.lk_slot_ch[0][0] == 0; }, 60s))
            << "link A never locked on 1080i/59.94";
        ASSERT_EQ(cap_frm_init_stat[0][0], 1) << "the simulator's memory answers the presence check";
    }
    // Parameter 35 (capture hold), then the frame read.
    void capture_and_read()
    {
        GUI_MSG_UNI u{};
        ASSERT_EQ(interpret_act(35, 0, &u), 0);
        ASSERT_EQ(c_core_cap_frm_read(), 0);
    }
    static std::string run(const std::string &cmd)
    {
        FILE *p = popen((cmd + " 2>&1").c_str(), "r");
        if (!p)
            return "not run";
        std::string out;
        char b[512];
        while (fgets(b, sizeof b, p))
            out += b;
        pclose(p);
        return out;
    }
    // ImageMagick's width, height and depth of a file, and R, G, B of a pixel
    // on a scale of 0 to 1023.
    static std::string magick(const char *path, int x, int y)
    {
        const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}", k = "1023";
        return run("convert " + std::string(path) + " -format '%w %h %z %[fx:int(" + k + "*" + at + ".r+0.5)],%[fx:int(" +
                   k + "*" + at + ".g+0.5)],%[fx:int(" + k + "*" + at + ".b+0.5)]' info:");
    }
};

struct Sample {
    int y;
    const char *rgb;
};

TEST_F(FrameLive, AHeldFrameBecomesFrmDpxAndTifFiles)
{
    const Sample samples[] = {{502, "511,511,511"}, {940, "1023,1023,1023"}, {64, "0,0,0"}};
    for (const Sample &s : samples) {
        SCOPED_TRACE("Y " + std::to_string(s.y));
        ASSERT_EQ(process_support::sim_control("frame 0 A " + std::to_string(s.y) + " 512 512"), "ok");
        capture_and_read();
        const uint32_t cap_length = 2200u * 1125u * 4u;
        const std::vector<uint8_t> frm = file_bytes("/tmp/cap_frm.frm");
        ASSERT_EQ(frm.size(), 64u + cap_length);
        EXPECT_EQ(frm[0] | frm[1] << 8, 10) << "version";
        EXPECT_EQ((uint32_t)(frm[2] | frm[3] << 8 | frm[4] << 16 | frm[5] << 24), cap_length);
        EXPECT_EQ(frm[6] | frm[7] << 8, 0x1001) << "format word 0x001 with the PsF setting";
        EXPECT_EQ(file_bytes("/tmp/cap_frm.dpx").size(), 8296480u);
        EXPECT_EQ(magick("/tmp/cap_frm.dpx", 0, 0), std::string("1920 1080 10 ") + s.rgb);
        EXPECT_EQ(magick("/tmp/cap_frm.dpx", 1919, 1079), std::string("1920 1080 10 ") + s.rgb);
        EXPECT_EQ(magick("/tmp/cap_frm.tif", 960, 540), std::string("1920 1080 10 ") + s.rgb) << "the DPX's pixels";
        const std::string info = run("tiffinfo /tmp/cap_frm.tif");
        EXPECT_NE(info.find("Image Width: 1920 Image Length: 1080"), std::string::npos) << info;
        EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 0) << "the stored frame matches the input";
    }
}

// The generator's colour bars: every DPX pixel is the conversion of the
// FRM file's samples, as ImageMagick reads it too, and the TIF file holds
// the same samples at its 10 bits, as ImageMagick and libtiff read it.
TEST_F(FrameLive, ColourBarsGiveTheirConversionInEveryPixelOfTheDpxAndTif)
{
    namespace ref = frame_reference;
    ASSERT_EQ(process_support::sim_control("frame 0 A bars"), "ok");
    capture_and_read();
    const std::vector<uint8_t> frm = file_bytes("/tmp/cap_frm.frm");
    ASSERT_EQ(frm.size(), 64u + 2200u * 1125u * 4u);
    ASSERT_EQ(GetFt2Fmt(0, 0x001), 3) << "1080PsF/29.97 with the PsF setting";
    const ref::Raster r = ref::raster(3, 1080, true, ref::YC422, ref::AS_IS);
    const std::vector<uint32_t> want = ref::pixels({frm.begin() + 64, frm.end()}, r);
    EXPECT_EQ(ref::differences(ref::dpx_samples(file_bytes("/tmp/cap_frm.dpx")), want), "");
    EXPECT_EQ(ref::differences(ref::magick_samples("/tmp/cap_frm.dpx"), want), "") << "ImageMagick's reading";
    const ref::Tiff tif = ref::read_tiff(file_bytes("/tmp/cap_frm.tif"));
    ASSERT_EQ(tif.error, "");
    EXPECT_EQ(tif.bits, 10u);
    EXPECT_EQ(ref::differences(tif.samples, want), "");
    EXPECT_EQ(ref::differences(ref::magick_samples("/tmp/cap_frm.tif"), want), "") << "ImageMagick's reading";
    EXPECT_EQ(ref::differences(ref::libtiff_samples("/tmp/cap_frm.tif"), want), "") << "libtiff's reading";
}

// A frame read that loses or gets a damaged packet of the frame memory
// fails and keeps the previous read's three files byte for byte; the next
// read, without the fault, gives the files of a read that met none.
TEST_F(FrameLive, AFrameReadThatLosesOrGetsADamagedPacketKeepsThePreviousFiles)
{
    const char *const files[] = {"/tmp/cap_frm.frm", "/tmp/cap_frm.dpx", "/tmp/cap_frm.tif"};
    ASSERT_EQ(process_support::sim_control("frame 0 A bars"), "ok");
    capture_and_read();
    std::vector<std::vector<uint8_t>> good;
    for (const char *f : files)
        good.push_back(file_bytes(f));
    ASSERT_EQ(good[0].size(), 64u + 2200u * 1125u * 4u);
    // A chunk of the frame is its register steps and 67 answer packets of
    // data: the packets counted from the hold fall on either.
    for (const char *fault : {"fault drop answer 20000", "fault damage answer 20000", "fault drop answer 30033",
                              "fault damage answer 30033"}) {
        SCOPED_TRACE(fault);
        GUI_MSG_UNI u{};
        ASSERT_EQ(interpret_act(35, 0, &u), 0);
        ASSERT_EQ(process_support::sim_control(fault), "ok");
        EXPECT_EQ(c_core_cap_frm_read(), -1);
        ASSERT_EQ(process_support::sim_control("fault off"), "ok");
        for (size_t i = 0; i < good.size(); i++)
            EXPECT_TRUE(file_bytes(files[i]) == good[i]) << files[i] << " is not the previous read's";
        capture_and_read();
        for (size_t i = 0; i < good.size(); i++)
            EXPECT_TRUE(file_bytes(files[i]) == good[i]) << files[i] << " differs from a read without the fault";
    }
}

}  // namespace
