// The frame-capture memory driver, the frame files and the capture on
// error, on a fake register space: presence, the register set of each link,
// arming and the format code it records, play-out, the store-enable flags,
// the chunked read-out and write-in, the DPX conversion by format row (every
// pixel of each layout against its definition, with ImageMagick reading the
// DPX and the TIF), the recall's checks, the maintenance copies and the error-frame handlers.

#include <sys/stat.h>

#include <algorithm>

#include "c_core_act.h"
#include "frame_fixture.h"
#include "frame_reference.h"

namespace {

class FrameMemory : public FrameBoard {};

// ---- presence --------------------------------------------------------------------

struct PresenceCase {
    const char *name;
    bool sdi;
    int16_t link_format;
    bool a, b;           // the links answer
    int stat_a, stat_b;  // presence found
};

TEST_F(FrameMemory, ThePresenceCheckFindsTheLinksAndResetsTheSlot)
{
    const PresenceCase cases[] = {
        {"no SDI board", false, 0, true, true, 0, 0},
        {"single link, both answer", true, 0, true, true, 1, 1},
        {"single link, only B answers", true, 0, false, true, 0, 1},
        {"dual link, only A answers", true, 1, true, false, 0, 0},
        {"3G, both answer", true, 4, true, true, 1, 1},
    };
    for (const PresenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.sdi ? plug_sdi(0) : plug(0, BOARD_ID_EMPTY, BOARD_ID_EMPTY);
        cfg(0).linkFormat = c.link_format;
        cap_frm_cap_done[0][0] = cap_frm_cap_done[0][1] = 1;
        manage.comm->frmCapStoreEnable[0][0] = manage.comm->frmCapStoreEnable[0][1] = 0;
        take_writes();
        const int before = reads();
        present(0, c.a, c.b);
        EXPECT_EQ(cap_frm_init_stat[0][0], c.stat_a);
        EXPECT_EQ(cap_frm_init_stat[0][1], c.stat_b);
        EXPECT_EQ(cap_frm_cap_done[0][0] + cap_frm_cap_done[0][1], 0);
        EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 1);
        EXPECT_EQ(manage.comm->frmCapStoreEnable[0][1], 1);
        const std::vector<Write> w = take_writes();
        if (!c.sdi) {
            EXPECT_TRUE(w.empty()) << "no register touched";
            EXPECT_EQ(reads(), before);
        }
        // A link that never answers was asked ten times.
        EXPECT_EQ(count(w, reg(0, A + CTRL0), 1), c.sdi && !c.a ? 10u : 0u);
    }
}

// ---- arming, the format code and the store-enable flags --------------------------

TEST_F(FrameMemory, ArmingRecordsTheFormatCodeWithTheScanBitWhereInterlaceAndPsfShareTheWord)
{
    cfg(0).iPsfSelect = 1;
    present(0, true, true);
    load(0, 0, frame_422(8, 2, 64, 512, 512));
    take_writes();
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    EXPECT_EQ(cap_frm_ft[0][0], 0x1001);
    EXPECT_EQ(cap_frm_cap_done[0][0], 1);
    EXPECT_EQ(cap_frm_cap_done[0][1], 0) << "the other link of a single-link slot";
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 0);
    const std::vector<uint16_t> commands = values(take_writes(), reg(0, A + CTRL0));
    EXPECT_EQ(commands, (std::vector<uint16_t>{0x0020, 0x0400, 0x2A00, 0x4000, 0x0100, 0x0800}));
    EXPECT_EQ(stored(reg(0, A + CTRL1)) & 0x11, 0) << "normal mode, capture on error off";

    // On a row outside the shared ones the bare format word is kept.
    manage.ft_slot_ch[0][0] = 0x106;  // 720p
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    EXPECT_EQ(cap_frm_ft[0][0], 0x106);

    // The input moves on: the stored frame no longer matches it.
    manage.ft_slot_ch[0][0] = 0x001;
    c_core_cap_frm_make_valid(0, 0);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 1);
}

TEST_F(FrameMemory, ALinkWithoutLockIsNotArmed)
{
    present(0, true, true);
    manage.lk_slot_ch[0][0] = 1;
    take_writes();
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_cap_frm_norm(0), -1); }), "");
    EXPECT_TRUE(take_writes().empty());
}

TEST_F(FrameMemory, ASingleLinkOnLinkBUsesItsOwnRegisters)
{
    present(0, true, true);
    show(0, 0, 1);
    load(0, 1, frame_422(8, 2, 64, 512, 512));
    take_writes();
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    const std::vector<Write> w = take_writes();
    EXPECT_TRUE(to_block(w, 0, A).empty()) << "link A untouched";
    EXPECT_EQ(count(w, reg(0, B + CTRL0), 0x0100), 1u);
    EXPECT_EQ(cap_frm_cap_done[0][1], 1);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][1], 0);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 1);
}

TEST_F(FrameMemory, A3gFrameKeepsItsLevelInBothLinks)
{
    plug_3g(0);
    cfg(0).linkFormat = 4;
    manage.comm->det3gLevel[0] = 4;
    manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0x00A;
    present(0, true, true);
    load(0, 0, frame_422(8, 2, 64, 512, 512));
    take_writes();
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    EXPECT_EQ(cap_frm_ft[0][0], 0x800A);
    EXPECT_EQ(cap_frm_ft[0][1], 0x800A);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 0);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][1], 0);
    EXPECT_TRUE(to_block(take_writes(), 0, B).empty()) << "a linked format works through link A";

    manage.comm->det3gLevel[0] = 3;
    c_core_cap_frm_make_valid(0, 0);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 1);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][1], 1);
}

TEST_F(FrameMemory, PlayOutOncePerCaptureAndNotForAWindowArmedForErrors)
{
    present(0, true, true);
    take_writes();
    ASSERT_EQ(c_core_cap_frm_out(0, 1), 0);
    EXPECT_EQ(count(take_writes(), reg(0, A + CTRL0), 0x1000), 1u);
    ASSERT_EQ(c_core_cap_frm_out(1, 1), 0) << "window 1 shows the same slot and link";
    EXPECT_TRUE(take_writes().empty()) << "a second play-out writes nothing";

    cap_frm_output[0][0] = 0;
    manage.comm->frmErrorCaptureForGui[0] = 1;
    ASSERT_EQ(c_core_cap_frm_out(0, 1), 0);
    EXPECT_EQ(count(take_writes(), reg(0, A + CTRL0), 0x1000), 0u) << "the memory stays live";

    // Switching back acts only while the memory plays out (bit 12).
    cap_frm_output[0][0] = 0;
    ASSERT_EQ(c_core_cap_frm_out(0, 0), 0);
    EXPECT_EQ(count(take_writes(), reg(0, A + CTRL0), 0x2000), 0u);
}

TEST_F(FrameMemory, WithoutPresenceEveryOperationRefuses)
{
    present(0, false, false);
    take_writes();
    EXPECT_EQ(c_core_cap_frm_norm(0), -1);
    EXPECT_EQ(c_core_cap_frm_out(0, 1), -1);
    EXPECT_EQ(c_core_cap_frm_check(0), -1);
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_cap_frm_set_error_capture(0, 0), -1); }), "test0\n");
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_cap_frm_read(), -1); }),
              "c_core_cap_frm_read() : [START]\nwindow=0,slot=0,ch=0\n");
    EXPECT_TRUE(take_writes().empty());
}

// ---- the frame read ------------------------------------------------------------------

TEST_F(FrameMemory, AnEndAddressOf4096TakesTwoChunks)
{
    present(0, true, true);
    std::vector<uint8_t> f(4098, 0);
    f[4096] = 0x5A;
    load(0, 0, f);
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    take_blocks();
    take_writes();
    ASSERT_EQ(c_core_cap_frm_read(), 0);
    EXPECT_EQ(chunks(take_blocks()), 2u);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, reg(0, A + 0x0A)), (std::vector<uint16_t>{0, 4096}));
    EXPECT_EQ(values(w, reg(0, A + 0x0E)), (std::vector<uint16_t>{4094, 8190}));
    // Host read while moving, normal mode after.
    const std::vector<uint16_t> modes = values(w, reg(0, A + CTRL1));
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes[modes.size() - 2] & 3, 1);
    EXPECT_EQ(modes.back() & 3, 0);
    const std::vector<uint8_t> frm = file("/tmp/cap_frm.frm");
    ASSERT_EQ(frm.size(), 64u + 4098u);
    EXPECT_EQ(frm[64 + 4096], 0x5A);
    EXPECT_EQ(frm[2] | frm[3] << 8, 4098);
}

TEST_F(FrameMemory, ABoardLengthPastTheBufferIsRefusedBeforeTheMemoryIsTouched)
{
    present(0, true, true);
    set(reg(0, A + ENDMON_L), 0x0000);
    set(reg(0, A + ENDMON_H), 0x0200);  // 32 MiB + 2
    write_file("/tmp/cap_frm.dpx", {1, 2, 3});
    take_writes();
    take_blocks();
    const std::string out = printed([] { EXPECT_EQ(c_core_cap_frm_read(), -1); });
    EXPECT_NE(out.find("CAP_LENGTH=02000002\nERROR!!:c_core_cap_frm_read()\n"), std::string::npos) << out;
    EXPECT_TRUE(take_blocks().empty());
    const std::vector<Write> w = take_writes();
    EXPECT_TRUE(values(w, reg(0, A + CTRL1)).size() == 1u) << "only the prepare sequence's write";
    EXPECT_EQ(file("/tmp/cap_frm.dpx"), (std::vector<uint8_t>{1, 2, 3})) << "the previous file is kept";
}

TEST_F(FrameMemory, AnSdFrameGivesA720By488DpxThroughTheBt601Matrix)
{
    cfg(0).iPsfSelect = 0;
    manage.ft_slot_ch[0][0] = 0x201;  // 525i/59.94, row 21
    present(0, true, true);
    // 858 positions of 8 bytes a line: Cb or Cr, 0, Y, 0.
    std::vector<uint8_t> f(858 * 8 * 525, 0);
    for (size_t p = 0; p < f.size() / 8; p++) {
        put(f, 8 * p, p % 2 ? 800 : 512);
        put(f, 8 * p + 4, 502);
    }
    load(0, 0, f);
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    ASSERT_EQ(c_core_cap_frm_read(), 0);
    const std::vector<uint8_t> dpx = file("/tmp/cap_frm.dpx");
    ASSERT_EQ(dpx.size(), 2080u + 720u * 488u * 4u);
    EXPECT_EQ(be32(dpx, 772), 720u);
    EXPECT_EQ(be32(dpx, 776), 488u);
    // BT.601: R of Y 502, Cr 800 is 972 (BT.709 would clip it at 1023).
    EXPECT_EQ(rgb(dpx, 0)[0], 972u);
    EXPECT_EQ(rgb(dpx, 1)[0], 972u);
    EXPECT_EQ(rgb(dpx, 720 * 488 - 1)[0], 972u) << "the last pixel is made too";
}

TEST_F(FrameMemory, ADualLink444FrameHoldsBothLinksAndTakesOddPositionsFromLinkB)
{
    cfg(0).linkFormat = 1;
    cfg(0).dualLinkScan = 0;
    manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0x800;  // row 25
    present(0, true, true);
    const int hw = 2200, tl = 1125;
    std::vector<uint8_t> a((size_t)hw * tl * 4), b(a.size());
    for (size_t p = 0; p < a.size() / 4; p++) {
        put(a, 4 * p, 600);                       // G
        put(a, 4 * p + 2, p % 2 ? 200 : 100);     // R and B of the even position
        put(b, 4 * p + 2, p % 2 ? 400 : 300);     // R and B of the odd position
    }
    load(0, 0, a);
    load(0, 1, b);
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    // A linked capture takes both memories.
    set(reg(0, B + ENDMON_L), (uint16_t)((b.size() - 2) & 0xFFFF));
    set(reg(0, B + ENDMON_H), (uint16_t)((b.size() - 2) >> 16));
    take_blocks();
    ASSERT_EQ(c_core_cap_frm_read(), 0);
    EXPECT_EQ(chunks(take_blocks()), 2 * ((a.size() + 4095) / 4096));
    const std::vector<uint8_t> frm = file("/tmp/cap_frm.frm");
    ASSERT_EQ(frm.size(), 64 + 2 * a.size());
    EXPECT_EQ((uint32_t)(frm[2] | frm[3] << 8 | frm[4] << 16 | frm[5] << 24), a.size()) << "one link's length";
    const std::vector<uint8_t> dpx = file("/tmp/cap_frm.dpx");
    ASSERT_EQ(dpx.size(), 2080u + 1920u * 1080u * 4u);
    const size_t even = PIC_TBL_ASP__4X3[25].phet_s_l_s % 2;  // the first pixel at an even position
    EXPECT_EQ(rgb(dpx, even), (std::vector<uint32_t>{158, 625, 42})) << "even: R and B from link A";
    EXPECT_EQ(rgb(dpx, even + 1), (std::vector<uint32_t>{392, 625, 275})) << "odd: R and B from link B";
}

// ---- the frame files' pixels --------------------------------------------------------

namespace ref = frame_reference;

// An input whose format word decodes to a format row, and the row group's
// raster of that row.
struct LayoutCase {
    const char *name;
    uint16_t ft;
    int16_t link_format, scan;  // linkFormat, dualLinkScan
    short row;
    int al;
    bool interlaced;
    ref::Layout layout;
    ref::Adjust adjust;
};

const LayoutCase LAYOUTS[] = {
    {"1080i/59.94 4:2:2", 0x001, 0, 0, 2, 1080, true, ref::YC422, ref::AS_IS},
    {"1080p/30 4:2:2", 0x00A, 0, 0, 8, 1080, false, ref::YC422, ref::AS_IS},
    {"720p/60 4:2:2", 0x106, 0, 0, 13, 720, false, ref::YC422, ref::AS_IS},
    {"525i SD 4:2:2", 0x201, 0, 0, 21, 488, true, ref::SD422, ref::HALVED},
    {"625i SD 4:2:2", 0x202, 0, 0, 22, 576, true, ref::SD422, ref::HALVED},
    {"dual link 1080i 4:4:4", 0x800, 1, 0, 25, 1080, true, ref::RGB444, ref::AS_IS},
    {"dual link 1080p 4:4:4", 0x80A, 1, 2, 33, 1080, false, ref::RGB444, ref::AS_IS},
    {"dual link 1080p 4:2:2 line by line", 0xA06, 1, 2, 51, 1080, false, ref::YC422_LINES, ref::DOUBLED},
    {"dual link 1080i 4:2:2", 0xB00, 1, 0, 59, 1080, true, ref::YC422, ref::AS_IS},
    {"2048 4:4:4 progressive", 0x98E, 2, 2, 71, 1080, false, ref::RGB444, ref::START_LESS_4},
    {"2048 4:4:4 above the table", 0x984, 2, 1, 73, 1080, true, ref::RGB444, ref::START_LESS_4},
};

// The first and last rows of every row group the cases above leave out.
// Rows 23 and 24 are not among them: they are the slot's own lookup of a
// family-3 word, which a window's format word never decodes to.
const LayoutCase GROUP_ENDS[] = {
    {"1080i/60", 0x000, 0, 0, 0, 1080, true, ref::YC422, ref::AS_IS},
    {"1080PsF/23.98 read as interlaced", 0x005, 0, 0, 7, 1080, true, ref::YC422, ref::AS_IS},
    {"1080p/23.98", 0x00F, 0, 0, 12, 1080, false, ref::YC422, ref::AS_IS},
    {"720p/23.98", 0x10F, 0, 0, 20, 720, false, ref::YC422, ref::AS_IS},
    {"dual link 1080PsF/23.98 4:4:4", 0x805, 1, 1, 32, 1080, true, ref::RGB444, ref::AS_IS},
    {"dual link 1080p/23.98 4:4:4", 0x80F, 1, 2, 37, 1080, false, ref::RGB444, ref::AS_IS},
    {"dual link 1080i/60 4:4:4 (family 9)", 0x900, 1, 0, 38, 1080, true, ref::RGB444, ref::AS_IS},
    {"dual link 1080PsF/23.98 4:4:4 (family 9)", 0x905, 1, 1, 45, 1080, true, ref::RGB444, ref::AS_IS},
    {"dual link 1080p/30 4:4:4 (family 9)", 0x90A, 1, 2, 46, 1080, false, ref::RGB444, ref::AS_IS},
    {"dual link 1080p/23.98 4:4:4 (family 9)", 0x90F, 1, 2, 50, 1080, false, ref::RGB444, ref::AS_IS},
    {"dual link 1080p/50 4:2:2 line by line", 0xA08, 1, 2, 53, 1080, false, ref::YC422_LINES, ref::DOUBLED},
    {"dual link 1080p/30 4:2:2", 0xB0A, 1, 2, 54, 1080, false, ref::YC422, ref::AS_IS},
    {"dual link 1080p/23.98 4:2:2", 0xB0F, 1, 2, 58, 1080, false, ref::YC422, ref::AS_IS},
    {"dual link 1080PsF/23.98 4:2:2", 0xB05, 1, 1, 66, 1080, true, ref::YC422, ref::AS_IS},
    {"2048 progressive 4:4:4 (family 12)", 0xC8E, 2, 2, 67, 1080, false, ref::RGB444, ref::AS_IS},
    {"2048 progressive 4:4:4 (family 12), 23.98", 0xC8F, 2, 2, 68, 1080, false, ref::RGB444, ref::AS_IS},
    {"2048 interlaced 4:4:4 (family 12)", 0xC84, 2, 1, 69, 1080, true, ref::RGB444, ref::AS_IS},
    {"2048 interlaced 4:4:4 (family 12), 23.98", 0xC85, 2, 1, 70, 1080, true, ref::RGB444, ref::AS_IS},
    {"2048 4:4:4 progressive, 23.98", 0x98F, 2, 2, 72, 1080, false, ref::RGB444, ref::START_LESS_4},
    {"2048 4:4:4 above the table, 23.98", 0x985, 2, 1, 74, 1080, true, ref::RGB444, ref::START_LESS_4},
};

ref::Raster raster_of(const LayoutCase &c) { return ref::raster(c.row, c.al, c.interlaced, c.layout, c.adjust); }

const LayoutCase &layout_of_row(short row)
{
    return *std::find_if(std::begin(LAYOUTS), std::end(LAYOUTS), [row](const LayoutCase &c) { return c.row == row; });
}

// The first byte at which two files differ, "" when they are equal.
std::string first_difference(const std::vector<uint8_t> &got, const std::vector<uint8_t> &want)
{
    if (got == want)
        return "";
    const auto d = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    return "byte " + std::to_string(d.first - got.begin()) + " of " + std::to_string(got.size()) + " (" +
           std::to_string(want.size()) + " wanted)";
}

class FramePixels : public FrameBoard {
protected:
    // The input of a layout on slot 0, its links loaded with `a` and `b`
    // (linked formats), armed and read out into the three files.
    void read_frame(const LayoutCase &c, const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
    {
        hold_frame(c.ft, c.link_format, c.scan, a, b);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(GetFt2Fmt(0, (short)c.ft), c.row) << "the input decodes to its row";
        ASSERT_EQ(c_core_cap_frm_read(), 0);
    }
    // One link's bytes: tl lines of hw positions.
    static size_t link_bytes(const ref::Raster &r) { return (size_t)ref::byte_of(r, r.tl, 0); }

    // A frame of noise in the layout's links, read; the FRM file and every
    // DPX pixel checked. Gives the DPX pixels wanted.
    std::vector<uint32_t> read_noise(const LayoutCase &c, const ref::Raster &r)
    {
        const std::vector<uint8_t> a = noise(link_bytes(r), 1u + c.row);
        const std::vector<uint8_t> b = c.link_format ? noise(link_bytes(r), 101u + c.row) : std::vector<uint8_t>();
        read_frame(c, a, b);
        if (HasFatalFailure())
            return {};
        std::vector<uint8_t> frame = a;
        frame.insert(frame.end(), b.begin(), b.end());

        std::vector<uint8_t> frm(64, 0);
        const uint16_t header[] = {10, (uint16_t)(a.size() & 0xFFFF), (uint16_t)(a.size() >> 16), cap_frm_ft[0][0],
                                   (uint16_t)last_mem->lstBoadId.idSlot[0]};
        for (size_t k = 0; k < 5; k++)
            put(frm, 2 * k, header[k]);
        frm.insert(frm.end(), frame.begin(), frame.end());
        EXPECT_EQ(first_difference(file("/tmp/cap_frm.frm"), frm), "") << "the FRM file: header, then the links";

        const std::vector<uint8_t> dpx = file("/tmp/cap_frm.dpx");
        EXPECT_EQ(dpx.size(), 2080u + (size_t)r.ha * r.al * 4);
        EXPECT_EQ(first_difference({dpx.begin(), dpx.begin() + std::min<size_t>(2080, dpx.size())},
                                   ref::dpx_header(r.ha, r.al)),
                  "")
            << "header";
        const std::vector<uint32_t> want = ref::pixels(frame, r);
        EXPECT_EQ(ref::differences(ref::dpx_samples(dpx), want), "");
        return want;
    }
};

// Every pixel of the DPX file against the conversion worked out from the
// frame's samples, the DPX header byte for byte, the DPX as ImageMagick
// reads it at 10 bits, and the TIF file's 10-bit samples: the DPX's, as
// written and as ImageMagick reads them.
TEST_F(FramePixels, EveryPixelOfEachLayoutFollowsTheConversion)
{
    for (const LayoutCase &c : LAYOUTS) {
        SCOPED_TRACE(c.name);
        const ref::Raster r = raster_of(c);
        const std::vector<uint32_t> want = read_noise(c, r);
        if (HasFailure())
            return;  // one layout's account is enough
        EXPECT_EQ(ref::differences(ref::magick_samples("/tmp/cap_frm.dpx"), want), "") << "ImageMagick's reading";

        const ref::Tiff tif = ref::read_tiff(file("/tmp/cap_frm.tif"));
        ASSERT_EQ(tif.error, "");
        EXPECT_EQ(tif.width, (uint32_t)r.ha);
        EXPECT_EQ(tif.height, (uint32_t)r.al);
        EXPECT_EQ(tif.bits, 10u) << "written at the DPX's depth";
        EXPECT_EQ(ref::differences(tif.samples, want), "") << "the DPX's samples";
        EXPECT_EQ(ref::differences(ref::magick_samples("/tmp/cap_frm.tif"), want), "") << "ImageMagick's reading";
    }
}

// The DPX pixels at both ends of every row group.
TEST_F(FramePixels, EveryRowGroupHoldsFromItsFirstToItsLastRow)
{
    for (const LayoutCase &c : GROUP_ENDS) {
        SCOPED_TRACE(c.name);
        read_noise(c, raster_of(c));
        if (HasFailure())
            return;
    }
}

// Samples worked out by hand, each pair of positions from the first picture
// position of the first two image lines on holding one of them. Interlaced,
// those are grid line top + 1 of the first field and the same of the second
// (at vw): 20 and 20 + 563 for 1080i/59.94, 16 and 16 + 263 for 525i.
struct HandPixel {
    int y, cb, cr;  // for 4:4:4: R, G, B
    ref::Rgb rgb;
};

struct HandCase {
    short row;
    long lines[2];  // grid lines of the first two image lines
    std::vector<HandPixel> pixels;
};

// Every grey level of the picture range, in runs of 256, as the BT.709 and
// BT.601 layouts of the case above: a grey is the same in R, G and B,
// (Y - 64) x 1023 / 876 with the fraction dropped.
std::vector<HandCase> grey_ramps()
{
    std::vector<HandCase> ramps;
    for (const HandCase &layout : {HandCase{2, {20, 583}, {}}, HandCase{21, {16, 279}, {}}})
        for (int first = 64; first <= 940; first += 256) {
            HandCase run = layout;
            for (int y = first; y < first + 256 && y <= 940; y++) {
                const uint32_t v = (uint32_t)(y - 64) * 1023 / 876;
                run.pixels.push_back({y, 512, 512, {v, v, v}});
            }
            ramps.push_back(run);
        }
    return ramps;
}

TEST_F(FramePixels, HandWorkedSamplesGiveTheirPixels)
{
    std::vector<HandCase> cases = {
        {2, {20, 583},  // BT.709
         {{502, 512, 512, {511, 511, 511}},  // 438 x 1023 / 876 = 511.5
          {940, 512, 512, {1023, 1023, 1023}},
          {64, 512, 512, {0, 0, 0}},
          {250, 409, 960, {1022, 0, 0}},
          {630, 160, 282, {247, 859, 0}},
          {500, 700, 300, {127, 582, 907}},
          {800, 600, 450, {748, 873, 1023}},
          {1023, 0, 1023, {1023, 956, 35}},
          {0, 1023, 0, {0, 89, 1007}}}},
        {21, {16, 279},  // BT.601
         {{502, 512, 512, {511, 511, 511}},
          // wr + wb + wg is 1: white is white in every component, however
          // the weights round in single precision.
          {940, 512, 512, {1023, 1023, 1023}},
          {250, 409, 960, {934, 0, 8}},
          {500, 700, 300, {169, 608, 889}},
          {300, 200, 800, {736, 163, 0}},
          {1023, 0, 1023, {1023, 904, 83}},
          {0, 1023, 0, {0, 141, 959}}}},
        {25, {20, 583},  // R, G, B only scaled
         {{940, 64, 502, {1023, 0, 511}},
          {941, 63, 0, {1023, 0, 0}},
          {1023, 500, 100, {1023, 509, 42}},
          {600, 1000, 65, {625, 1023, 1}}}},
    };
    for (const HandCase &ramp : grey_ramps())
        cases.push_back(ramp);
    for (const auto &c : cases) {
        const LayoutCase &l = layout_of_row(c.row);
        SCOPED_TRACE(l.name);
        const ref::Raster r = raster_of(l);
        std::vector<uint8_t> a(link_bytes(r), 0), b(l.link_format ? a.size() : 0, 0);
        const size_t second_line = (size_t)(r.hw - r.start);
        ASSERT_EQ(ref::position(r, 0).line, c.lines[0]);
        ASSERT_EQ(ref::position(r, second_line).line, c.lines[1]);
        ASSERT_EQ(r.start % 2, 0);
        for (size_t k = 0; k < 2 * c.pixels.size(); k++) {
            const HandPixel &h = c.pixels[k % c.pixels.size()];
            const long p = ref::byte_of(r, c.lines[k / c.pixels.size()], r.start + 2 * (long)(k % c.pixels.size()));
            if (r.layout == ref::SD422) {  // Cb, 0, Y, 0 | Cr, 0, Y, 0
                put(a, p, h.cb), put(a, p + 4, h.y), put(a, p + 8, h.cr), put(a, p + 12, h.y);
            } else if (r.layout == ref::YC422) {  // Y, Cb | Y, Cr
                put(a, p, h.y), put(a, p + 2, h.cb), put(a, p + 4, h.y), put(a, p + 6, h.cr);
            } else {  // G, B, G, R in link A; -, B, -, R of the odd position in link B
                put(a, p, h.cb), put(a, p + 2, h.cr), put(a, p + 4, h.cb), put(a, p + 6, h.y);
                put(b, p + 2, h.cr), put(b, p + 6, h.y);
            }
        }
        read_frame(l, a, b);
        if (HasFatalFailure())
            return;
        const std::vector<uint8_t> dpx = file("/tmp/cap_frm.dpx");
        for (size_t line : {(size_t)0, second_line})
            for (size_t k = 0; k < 2 * c.pixels.size(); k++) {
                SCOPED_TRACE("pixel " + std::to_string(line + k));
                const ref::Rgb &want = c.pixels[k / 2].rgb;
                EXPECT_EQ(rgb(dpx, line + k), std::vector<uint32_t>(want.begin(), want.end()));
            }
    }
}

// ---- the recall ----------------------------------------------------------------------

class Recall : public FrameBoard {
protected:
    void SetUp() override
    {
        FrameBoard::SetUp();
        cfg(0).iPsfSelect = 1;
        present(0, true, true);
        take_writes();
        take_blocks();
    }
};

TEST_F(Recall, AFrameFileWrittenBackIsAValidStoredFrame)
{
    const std::vector<uint8_t> data = frame_422(1100, 2, 940, 512, 512);  // 8800 bytes: three chunks
    frm_file((uint32_t)data.size(), 0x1001, data);
    ASSERT_EQ(manage.comm->frmCapStoreEnable[0][0], 1);
    ASSERT_EQ(c_core_cap_frm_write(), 0);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 0);
    EXPECT_EQ(cap_frm_cap_done[0][0], 1);
    EXPECT_EQ(cap_frm_ft[0][0], 0x1001);
    EXPECT_EQ(chunks(take_blocks()), 3u);
    std::vector<uint8_t> m = mem(0, 0);
    m.resize(data.size());
    EXPECT_EQ(m, data);
    EXPECT_EQ(stored(reg(0, A + ENDMON_L)) | stored(reg(0, A + ENDMON_H)) << 16, data.size() - 2);
    EXPECT_EQ(stored(reg(0, A + CTRL1)) & 3, 2) << "left after a write-in";
}

TEST_F(Recall, AnotherFormatWordIsRefused)
{
    frm_file(4096, 0x0002, std::vector<uint8_t>(4096));
    EXPECT_NE(printed([] { EXPECT_EQ(c_core_cap_frm_write(), -1); }).find("ERROR!!:c_core_cap_frm_write() [ FORMAT ]\n"),
              std::string::npos);
    EXPECT_EQ(chunks(take_blocks()), 0u);
    EXPECT_TRUE(to_block(take_writes(), 0, A).empty());
    EXPECT_EQ(cap_frm_ft[0][0], 0) << "the recorded code stays";
}

struct LengthCase {
    const char *name;
    size_t header;
    uint32_t cap_length;
    size_t data;
    int16_t link_format;
    uint16_t ft;  // a format code the slot accepts
};

TEST_F(Recall, FilesWhoseLengthsDoNotFitAreRefusedWithoutTouchingTheMemory)
{
    const LengthCase cases[] = {
        {"header under 64 bytes", 40, 4096, 0, 0, 0x1001},
        {"CAP_LENGTH 0", 64, 0, 0, 0, 0x1001},
        {"beyond the 32 MiB buffer", 64, 0x2000002, 0, 0, 0x1001},
        {"beyond 16 MiB a link when linked", 64, 0x1000002, 0, 1, 0x0001},
        {"shorter than its header says", 64, 8192, 8190, 0, 0x1001},
        {"linked, one link's data only", 64, 4096, 4096, 1, 0x0001},
    };
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        cfg(0).linkFormat = c.link_format;
        frm_file(c.cap_length, c.ft, std::vector<uint8_t>(c.data), c.header);
        const std::string out = printed([] { EXPECT_EQ(c_core_cap_frm_write(), -1); });
        EXPECT_NE(out.find("ERROR!!:c_core_cap_frm_write() [ LENGTH ]\n"), std::string::npos) << out;
        EXPECT_EQ(chunks(take_blocks()), 0u);
        EXPECT_TRUE(to_block(take_writes(), 0, A).empty());
    }
    unlink("/tmp/cap_frm.frm");
    EXPECT_EQ(c_core_cap_frm_write(), -1) << "no file";
}

TEST_F(Recall, AWriteInThatFailsPartWayLeavesNoStoredFrame)
{
    // A valid frame first.
    load(0, 0, frame_422(8, 2, 64, 512, 512));
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    ASSERT_EQ(manage.comm->frmCapStoreEnable[0][0], 0);
    const std::vector<uint8_t> data(3 * 4096, 0x11);
    frm_file((uint32_t)data.size(), 0x1001, data);
    complete_blocks(reg(0, 0x700B000));  // the first chunk never completes
    usbio_reply_timeout_ms = test_wait::scaled_ms(20);
    const std::string out = printed([] { EXPECT_EQ(c_core_cap_frm_write(), -1); });
    EXPECT_NE(out.find("ERROR!:c_core_cap_frm_write()\n"), std::string::npos) << out;
    EXPECT_EQ(cap_frm_cap_done[0][0], 0);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 1);
    c_core_cap_frm_make_valid(0, 0);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 1) << "nor later";
}

// ---- the maintenance copies -------------------------------------------------------

TEST_F(FrameMemory, TheCopiesTakeOnlyAPlainFileNameInsideTheFolder)
{
    present(0, true, true);
    load(0, 0, std::vector<uint8_t>(4096, 0x22));
    ASSERT_EQ(c_core_cap_frm_norm(0), 0);
    mkdir("/mnt/ext/bmp", 0755);
    for (const char *bad : {"", ".", "..", "../x.frm", "a/b.frm", "/tmp/x.frm"}) {
        SCOPED_TRACE(bad);
        strcpy(manage.comm->capName, bad);
        take_writes();
        EXPECT_EQ(c_core_cap_frm_usbmem_write_dbg(), -1);
        EXPECT_EQ(c_core_cap_frm_usbmem_read_dbg(), -1);
        EXPECT_TRUE(to_block(take_writes(), 0, A).empty());
    }
    // A file not on the USB memory, or a folder the copy cannot write, is
    // no success.
    strcpy(manage.comm->capName, "missing.frm");
    EXPECT_EQ(c_core_cap_frm_usbmem_read_dbg(), -1);
    EXPECT_TRUE(to_block(take_writes(), 0, A).empty());
    rmdir("/mnt/ext/bmp");
    strcpy(manage.comm->capName, "20081231235959.frm");
    EXPECT_EQ(c_core_cap_frm_usbmem_write_dbg(), -1);
    mkdir("/mnt/ext/bmp", 0755);
    ASSERT_EQ(c_core_cap_frm_usbmem_write_dbg(), 0);
    EXPECT_EQ(file("/mnt/ext/bmp/20081231235959.frm"), file("/tmp/cap_frm.frm"));
    unlink("/tmp/cap_frm.frm");
    ASSERT_EQ(c_core_cap_frm_usbmem_read_dbg(), 0);
    EXPECT_EQ(file("/tmp/cap_frm.frm").size(), 64u + 4096u) << "copied back";
    EXPECT_EQ(cap_frm_cap_done[0][0], 1);
}

// ---- capture on error -------------------------------------------------------------

class ErrorCapture : public FrameBoard {
protected:
    void SetUp() override
    {
        FrameBoard::SetUp();
        present(0, true, true);
        load(0, 0, frame_422(8, 2, 64, 512, 512));
        c_core_cap_frm_error_capture_init();
        manage.comm->frmErrorCaptureForGui[0] = 1;
        take_writes();
    }
    // The display program's job after switching the window on: 38, then 37.
    void switched() { act_cap_error_frame_erase(0, nullptr), act_cap_error_frame_set(0, nullptr); }
    void poll() { act_cap_error_frame_interval(0, nullptr); }
    uint16_t mode_reg() { return stored(reg(0, 0x86)); }
};

TEST_F(ErrorCapture, AnErrorFrameIsTakenOnTheNextPollAndKeptBy40)
{
    switched();
    EXPECT_EQ(manage.comm->frmErrorCapture[0][0], 1);
    EXPECT_EQ(mode_reg() & 3, 1);
    EXPECT_EQ(stored(reg(0, A + CTRL1)) & 0x10, 0x10);
    poll();
    EXPECT_EQ(count(take_writes(), reg(0, A + CTRL0), 0x0A00), 0u) << "nothing taken yet";
    error(0, 0);
    poll();
    EXPECT_EQ(count(take_writes(), reg(0, A + CTRL0), 0x0A00), 1u);
    EXPECT_EQ(manage.comm->frmErrorCaptureEndFlag[0][0], 1);
    EXPECT_EQ(manage.comm->frmErrorCapture[0][0], 0);
    EXPECT_EQ(mode_reg() & 3, 0);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 1);
    poll();
    EXPECT_EQ(count(take_writes(), reg(0, A + CTRL0), 0x0A00), 0u) << "no longer armed";

    act_cap_error_frame_capture_start(0, nullptr);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 0);
    EXPECT_EQ(cap_frm_ft[0][0], 0x0001);
    EXPECT_EQ(count(take_writes(), reg(0, A + CTRL0), 0x1000), 0u) << "the switched-on window stays live";

    // The display program switches the window off: 38 clears and resets.
    manage.comm->frmErrorCaptureForGui[0] = 0;
    act_cap_error_frame_erase(0, nullptr);
    EXPECT_EQ(count(take_writes(), reg(0, A + CTRL0), 0x0400), 1u);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 0) << "the kept frame stays stored";
}

// A poll takes the error frame only when the status shows bits 9 and 10
// together (bit 9 alone is an ordinary frame), read from the link's own
// registers, or from link A's for a linked format.
TEST_F(ErrorCapture, APollTakesTheFrameOnlyWhenBothStatusBitsAreSet)
{
    const struct {
        const char *name;
        uint16_t status;
        bool taken;
    } statuses[] = {
        {"nothing", 0x0000, false},        {"bit 9 alone", 0x0200, false},      {"bit 10 alone", 0x0400, false},
        {"bits 8 and 11", 0x0900, false},  {"all but 9 and 10", 0xF9FF, false}, {"bits 9 and 10", 0x0600, true},
        {"every bit", 0xFFFF, true},
    };
    const struct {
        const char *name;
        int16_t linkFormat;
        int16_t ch;            // the link shown and polled
        uint32_t read, other;  // the block whose status counts, and the other one
    } layouts[] = {
        {"single link A", 0, 0, A, B},
        {"single link B", 0, 1, B, A},
        {"dual link", 1, 0, A, B},
    };
    for (const auto &l : layouts)
        for (const auto &c : statuses) {
            const std::string what = std::string(l.name) + ", " + c.name;
            cfg(0).linkFormat = l.linkFormat;
            show(0, 0, l.ch);
            stored(reg(0, A));
            set(reg(0, A), 0), set(reg(0, B), 0);  // the last case's status
            c_core_cap_frm_error_capture_init();
            manage.comm->frmErrorCaptureForGui[0] = 1;
            switched();
            ASSERT_EQ(manage.comm->frmErrorCapture[0][l.ch], 1) << what;
            stored(reg(0, A));  // every command taken
            set(reg(0, l.read), c.status);
            set(reg(0, l.other), 0x0600);
            take_writes();
            poll();
            EXPECT_EQ(count(take_writes(), reg(0, l.read + CTRL0), 0x0A00), c.taken ? 1u : 0u) << what;
            EXPECT_EQ(manage.comm->frmErrorCaptureEndFlag[0][l.ch], c.taken ? 1 : 0) << what;
            EXPECT_EQ(manage.comm->frmErrorCapture[0][l.ch], c.taken ? 0 : 1) << what;
            EXPECT_EQ(stored(reg(0, 0x86)) & 3, c.taken ? 0 : l.linkFormat ? 3 : l.ch + 1) << what;
        }
}

// The poll takes link B only in the formats where it is a link of its own
// (single link, 3G level A and B); in the dual-link formats it is half of
// link A's picture and is not polled, though it may still be armed from the
// single-link format before. Both blocks hold an error frame each time.
TEST_F(ErrorCapture, ThePollTakesLinkBOnlyInTheFormatsWhereItIsALinkOfItsOwn)
{
    const struct {
        const char *name;
        int16_t linkFormat;
        bool polled;
    } formats[] = {{"single link", 0, true}, {"dual link", 1, false}, {"2K dual link", 2, false},
                   {"3G level A", 3, true},  {"3G level B", 4, true}};
    for (const auto &f : formats) {
        cfg(0).linkFormat = 0;
        show(0, 0, 1);
        c_core_cap_frm_error_capture_init();
        manage.comm->frmErrorCaptureForGui[0] = 1;
        switched();
        ASSERT_EQ(manage.comm->frmErrorCapture[0][0], 0) << f.name;
        ASSERT_EQ(manage.comm->frmErrorCapture[0][1], 1) << f.name;
        cfg(0).linkFormat = f.linkFormat;
        stored(reg(0, A));  // every command taken
        set(reg(0, A), 0x0600), set(reg(0, B), 0x0600);
        poll();
        EXPECT_EQ(manage.comm->frmErrorCaptureEndFlag[0][1], f.polled ? 1 : 0) << f.name;
        EXPECT_EQ(manage.comm->frmErrorCapture[0][1], f.polled ? 0 : 1) << f.name;
        EXPECT_EQ(manage.comm->frmErrorCaptureEndFlag[0][0], 0) << f.name;
    }
}

TEST_F(ErrorCapture, ADualLinkArmsBothLinksThroughLinkA)
{
    cfg(0).linkFormat = 1;
    manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0x800;
    switched();
    EXPECT_EQ(mode_reg() & 3, 3);
    EXPECT_EQ(manage.comm->frmErrorCapture[0][0], 1);
    EXPECT_EQ(manage.comm->frmErrorCapture[0][1], 1);
    error(0, 0);
    poll();
    EXPECT_EQ(mode_reg() & 3, 0);
    EXPECT_EQ(manage.comm->frmErrorCapture[0][1], 0);
    EXPECT_EQ(manage.comm->frmErrorCaptureEndFlag[0][0], 1);
    EXPECT_TRUE(to_block(take_writes(), 0, B).size() == 1u) << "only link B's mode register";
}

TEST_F(ErrorCapture, WithTheDisplayTarget37And39DoNothing)
{
    capture().target = 0;
    act_cap_error_frame_set(0, nullptr);
    poll();
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(manage.comm->frmErrorCapture[0][0], 0);
}

TEST_F(ErrorCapture, KeepingAfterTheLinkLostLockRecordsNothing)
{
    switched();
    error(0, 0);
    poll();
    manage.lk_slot_ch[0][0] = 1;
    EXPECT_EQ(c_core_cap_frm_norm_error_capture(0, 0), -1);
    EXPECT_EQ(manage.comm->frmCapStoreEnable[0][0], 1);
}

}  // namespace
