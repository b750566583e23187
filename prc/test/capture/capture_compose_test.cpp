// The BMP of the picture memory, the pixel rules and window areas of the
// composition, and the three capture files it leaves in /tmp.

#include <unistd.h>

#include <cstring>

#include "QD_Recall.h"
#include "capture_fixture.h"

namespace {

// Feeds the capture code known pictures and drawings and compares the bytes that come out. A case
// puts picture words into the fixture's `ext` and writes a screen grab to /tmp/cap_xga.bmp;
// c_core_gen_xga_img then merges the two and leaves its files in /tmp, where the case reads them
// back. The conversions, the pixel rules and the composition by areas are also called directly, on
// buffers of the case's own. Layout and window settings in shared memory decide where the overlay
// rule applies, so they have to be set before anything is composed.
class Compose : public CaptureBoard {
protected:
    // A grab of `bytes` bytes (a BMP header, then pixels of one colour).
    static std::vector<uint8_t> grab(size_t bytes, uint8_t b, uint8_t g, uint8_t r)
    {
        // One or two bytes left over after the last whole pixel stay 0, so a length that cuts a
        // pixel short is allowed.
        std::vector<uint8_t> out(bytes, 0);
        for (size_t at = BMP_HEADER_BYTES; at + 3 <= bytes; at += 3)
            out[at] = b, out[at + 1] = g, out[at + 2] = r;
        // Only the signature is set. Width, height and size stay 0 in this header, so the cases go
        // by the length of the grab alone.
        out[0] = 'B', out[1] = 'M';
        return out;
    }
    // Window w shows the CIE display of an SDI input.
    void cie(int w)
    {
        // The 3 below makes a CIE display only while cieMode is 0; a later case sets cieMode to 1
        // to take the window out again.
        plug_sdi(w);
        show(w, (int16_t)w);
        win(w).pstVector.modeVec5bar = 3;
    }
    static const uint8_t *pixel(const std::vector<uint8_t> &bmp, int row, int col)
    {
        // Rows count as they lie in the file, from the bottom: picture row y is found at row 767 -
        // y.
        return &bmp[BMP_HEADER_BYTES + 3 * ((size_t)row * 1024 + col)];
    }
};

// The first three bytes of a picture word appear in reverse order in the BMP, so 11 22 33 at the
// top left reads 33 22 11 in the last row of the file. The second half turns the BMP back into
// words and must arrive at the same picture.
TEST_F(Compose, PictureWordsBecomeABottomUpBmp)
{
    uint8_t *top_left = word(0, 0), *bottom_left = word(0, 767);
    top_left[0] = 0x11, top_left[1] = 0x22, top_left[2] = 0x33;
    bottom_left[0] = 0x44, bottom_left[1] = 0x55, bottom_left[2] = 0x66;
    std::vector<uint8_t> out(XGA_BYTES);
    // Size goes in as 0 and is filled in by mkbmp. The source starts behind the header of the
    // picture memory's segment.
    BMPSTAT bmp = {1024, 768, 24, 0, ext.data() + SHM_EXT_IMAGE_HEADER, out.data()};
    mkbmp(&bmp);
    // 54 header bytes and 3 * 1024 * 768 = 2359296 pixel bytes. A row has 3072 bytes, a multiple
    // of four, so it needs no padding.
    EXPECT_EQ(bmp.Size, 2359350u);
    out.resize(bmp.Size);
    EXPECT_EQ(out[0], 'B');
    EXPECT_EQ(out[1], 'M');
    const struct {
        size_t at;
        uint32_t value;
    } fields[] = {{2, 2359350}, {10, 54}, {14, 40}, {18, 1024}, {22, 768}, {34, 2359296}, {38, 2952}, {42, 0}};
    for (const auto &f : fields)
        EXPECT_EQ(le32(out, f.at), f.value) << "header offset " << f.at;
    // These two fields are 16 bits wide; le32 at offset 26 would read both at once.
    EXPECT_EQ(out[26] | out[27] << 8, 1);
    EXPECT_EQ(out[28] | out[29] << 8, 24);
    EXPECT_EQ(std::vector<uint8_t>(pixel(out, 0, 0), pixel(out, 0, 0) + 3), (std::vector<uint8_t>{0x66, 0x55, 0x44}))
        << "the bottom row first";
    EXPECT_EQ(std::vector<uint8_t>(pixel(out, 767, 0), pixel(out, 767, 0) + 3),
              (std::vector<uint8_t>{0x33, 0x22, 0x11}));

    // Filled with 0xEE, so the 0 expected in the fourth byte of a word must have been written by
    // mkraw.
    std::vector<uint8_t> words(XGA_BYTES, 0xEE);
    BMPSTAT back = {1024, 768, 24, 0, out.data() + BMP_HEADER_BYTES, words.data()};
    // The second argument is the length of the settings behind the pixels: 0 for this plain BMP,
    // 20040 for the BSG in a later case.
    EXPECT_EQ(mkraw(&back, 0), 0);
    EXPECT_EQ(std::vector<uint8_t>(words.begin(), words.begin() + 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0}));
    EXPECT_EQ(0, memcmp(words.data(), ext.data() + SHM_EXT_IMAGE_HEADER, XGA_BYTES));
}

TEST_F(Compose, PixelRules)
{
    // Colours are in B, G, R order, so {0, 0, 255} is pure red. The two red cases show the
    // fallback to the normal rule: a drawing of 9, 9, 9 stays, while black lets the picture
    // through.
    struct Case {
        const char *what;
        uint8_t xga[3], org[3];
        bool overlay;
        uint8_t out[3];
    } cases[] = {
        {"normal: black takes the picture", {0, 0, 0}, {1, 2, 3}, false, {1, 2, 3}},
        {"normal: drawing stays", {9, 0, 0}, {1, 2, 3}, false, {9, 0, 0}},
        {"overlay: a full colour wins", {9, 9, 9}, {1, 2, 3}, true, {1, 2, 3}},
        {"overlay: a marker colour stays", {255, 255, 0}, {1, 2, 3}, true, {255, 255, 0}},
        {"overlay: dark grey marker", {32, 32, 32}, {1, 2, 3}, true, {32, 32, 32}},
        {"overlay: pure red falls back to normal", {9, 9, 9}, {0, 0, 255}, true, {9, 9, 9}},
        {"overlay: pure red on black", {0, 0, 0}, {0, 0, 255}, true, {0, 0, 255}},
    };
    for (const Case &c : cases) {
        uint8_t xga[3], org[3];
        // The rules write their result into the first argument, so each case works on copies.
        memcpy(xga, c.xga, 3);
        memcpy(org, c.org, 3);
        if (c.overlay)
            c_core_gen_xga_img_overlay(xga, org, 0);
        else
            c_core_gen_xga_img_normal(xga, org, 0);
        EXPECT_EQ(0, memcmp(xga, c.out, 3)) << c.what;
    }

    // The two-picture rules: each byte summed modulo 256; 255 + 1 counts as
    // non-zero.
    uint8_t xga[3] = {9, 9, 9}, org[3] = {255, 1, 0}, cap[3] = {1, 0, 7};
    c_core_gen_xga_img_overlay2(xga, org, cap, 0);
    EXPECT_EQ(std::vector<uint8_t>(xga, xga + 3), (std::vector<uint8_t>{0, 1, 7}));
    uint8_t xga2[3] = {9, 9, 9}, zero[3] = {0, 0, 0};
    c_core_gen_xga_img_overlay2(xga2, org, zero, 0);
    EXPECT_EQ(std::vector<uint8_t>(xga2, xga2 + 3), (std::vector<uint8_t>{9, 9, 9})) << "0 + 0 is zero: normal2";
    // Black gives way to the sums: 255 + 1, 1 + 0 and 0 + 7 make 0, 1, 7.
    uint8_t black[3] = {0, 0, 0};
    c_core_gen_xga_img_normal2(black, org, cap, 0);
    EXPECT_EQ(std::vector<uint8_t>(black, black + 3), (std::vector<uint8_t>{0, 1, 7}));
    // The wave rules replace a drawing that the normal rule would keep: 5, 5, 5 becomes the sum,
    // and the sum then becomes the single picture.
    uint8_t any[3] = {5, 5, 5};
    c_core_gen_xga_img_wave2(any, org, cap, 0);
    EXPECT_EQ(std::vector<uint8_t>(any, any + 3), (std::vector<uint8_t>{0, 1, 7}));
    c_core_gen_xga_img_wave(any, org, 0);
    EXPECT_EQ(std::vector<uint8_t>(any, any + 3), (std::vector<uint8_t>{255, 1, 0}));
}

TEST_F(Compose, OverlayAreasByLayoutWithExclusiveBounds)
{
    // The cases sit on either side of the limits. A single window covers rows 93 to 739. With two
    // windows the columns start at 3 and 515, and 508, 514 and 1020 are outside. With four, the
    // lower windows end before row 412, and the upper ones begin after 418 and end before 738.
    struct Case {
        const char *layout;
        int row, col;  // from the bottom, from the left
        bool overlaid;
    } cases[] = {
        {"single", 93, 0, true},   {"single", 92, 500, false}, {"single", 740, 500, false},
        {"single", 739, 1023, true},
        {"two", 400, 3, true},     {"two", 400, 508, false},   {"two", 400, 514, false},
        {"two", 400, 515, true},   {"two", 400, 1020, false},  {"two", 400, 2, false},
        {"four", 415, 100, false}, {"four", 412, 100, false},  {"four", 418, 100, false},
        {"four", 411, 100, true},  {"four", 419, 600, true},   {"four", 738, 600, false},
    };
    // All four windows show the CIE display, so the layout alone decides what is overlaid.
    cie(0);
    cie(1);
    cie(2);
    cie(3);
    // Picture 10 and drawing 200 can be told apart by one byte: 200 is not black, so it stays
    // outside the areas, and inside them 10 replaces it.
    std::vector<uint8_t> org(3 * 1024 * 768, 10);
    for (const Case &c : cases) {
        if (std::string(c.layout) == "single")
            single(2);
        else if (std::string(c.layout) == "two")
            two(0);
        else
            four();
        // A fresh drawing for each case, as the composition writes its result into it.
        std::vector<uint8_t> xga(3 * 1024 * 768, 200);
        c_core_gen_xga_img_compose(xga.data(), org.data(), 1024 * 768);
        EXPECT_EQ(xga[3 * (c.row * 1024 + c.col)], c.overlaid ? 10 : 200)
            << c.layout << " row " << c.row << " column " << c.col;
    }
}

TEST_F(Compose, OnlyTheCieWindowsOfTheShownLayoutAreOverlaid)
{
    cie(2);
    win(2).pstVector.cieMode = 1;  // not the CIE display
    two(2);
    EXPECT_EQ(cieDisp(), 0);
    win(2).pstVector.cieMode = 0;
    // The result is a bit mask by window: 4 is 1 << 2 for window 2.
    EXPECT_EQ(cieDisp(), 4);
    std::vector<uint8_t> org(3 * 1024 * 768, 10);
    std::vector<uint8_t> xga(3 * 1024 * 768, 200);
    two(0);
    c_core_gen_xga_img_compose(xga.data(), org.data(), 1024 * 768);
    EXPECT_EQ(xga, std::vector<uint8_t>(3 * 1024 * 768, 200)) << "window 2 is not shown";
    // Number 3 selects the pair of windows 2 and 3. Column 100 lies in window 2; column 600 lies
    // in window 3, which has no CIE display. The drawing can be used again because the composition
    // before left it all 200.
    two(3);
    c_core_gen_xga_img_compose(xga.data(), org.data(), 1024 * 768);
    EXPECT_EQ(xga[3 * (400 * 1024 + 100)], 10);
    EXPECT_EQ(xga[3 * (400 * 1024 + 600)], 200);
}

TEST_F(Compose, TheThreeCaptureFiles)
{
    single(0);
    word(0, 0)[0] = 0x11, word(0, 0)[1] = 0x22, word(0, 0)[2] = 0x33;
    // Six pixels, so that column 5, drawn on below, has a picture colour under it too: the 7 has
    // to win over 0x40, not merely over black.
    for (int x = 0; x < 6; x++)
        word(x, 767)[0] = word(x, 767)[1] = word(x, 767)[2] = 0x40;
    // Neither a full screen nor a whole number of rows, so the composed file can only get this
    // length from the grab.
    const size_t grab_bytes = 54 + 3 * 1024 * 700 + 5;  // a shorter grab
    std::vector<uint8_t> g = grab(grab_bytes, 0, 0, 0);
    g[54 + 3 * 5] = 7;  // one drawn pixel in the bottom row
    write_file("/tmp/cap_xga.bmp", g);
    ASSERT_EQ(symlink("/tmp/victim", "/tmp/cap_mpx.bmp"), 0);
    // Window 2 is not shown in this layout; its setting must reach the BSG all the same.
    win(2).pstVector.gainSel = 1;
    EXPECT_EQ(c_core_gen_xga_img(), 0);

    const std::vector<uint8_t> org = file("/tmp/cap_org.bmp");
    ASSERT_EQ(org.size(), 2359350u);
    EXPECT_EQ(std::vector<uint8_t>(org.begin() + 54 + 3 * 767 * 1024, org.begin() + 57 + 3 * 767 * 1024),
              (std::vector<uint8_t>{0x33, 0x22, 0x11}));
    const std::vector<uint8_t> mpx = file("/tmp/cap_mpx.bmp");
    ASSERT_EQ(mpx.size(), grab_bytes) << "the grab's length";
    EXPECT_FALSE(exists("/tmp/victim")) << "never written through a link at the name";
    EXPECT_EQ(mpx[54 + 3 * 5], 7);
    EXPECT_EQ(std::vector<uint8_t>(&mpx[54], &mpx[57]), (std::vector<uint8_t>{0x40, 0x40, 0x40}))
        << "black shows the picture";
    const std::vector<uint8_t> bsg = file("/tmp/cap_org.bsg");
    // The BMP's 2359350 bytes and 20040 bytes of settings behind them.
    ASSERT_EQ(bsg.size(), 2379390u);
    EXPECT_EQ(0, memcmp(bsg.data(), org.data(), org.size()));
    // The comparison covers 20 characters and also needs a zero byte right after them.
    EXPECT_STREQ(reinterpret_cast<const char *>(&bsg[2359350]), "CAPTURE             ");
    EXPECT_EQ(bsg[2359350 + 34] | bsg[2359350 + 35] << 8, 3);

    // The BSG brings its picture and settings back.
    win(2).pstVector.gainSel = 0;
    // Setting and picture are both wiped first, so what is found afterwards comes from the BSG.
    memset(ext.data(), 0, ext.size());
    BMPSTAT back = {1024, 768, 24, 0, const_cast<uint8_t *>(&bsg[54]), ext.data() + SHM_EXT_IMAGE_HEADER};
    EXPECT_EQ(mkraw(&back, bsg.size() - 2359350), 0);
    EXPECT_EQ(word(0, 0)[2], 0x33);
    EXPECT_EQ(win(2).pstVector.gainSel, 1);
}

// Three captures follow each other without a cleanup between them: one succeeds, one loses only
// its composed picture and still returns 0, and one fails as a whole with -1.
TEST_F(Compose, AFailedCompositionLeavesNoStaleFiles)
{
    single(0);
    write_file("/tmp/cap_xga.bmp", grab(54 + 3 * 1024 * 768, 0, 0, 0));
    ASSERT_EQ(c_core_gen_xga_img(), 0);
    ASSERT_TRUE(exists("/tmp/cap_mpx.bmp"));

    // A grab longer than the work area is not read whole.
    write_file("/tmp/cap_xga.bmp", grab(XGA_BYTES + 1, 0, 0, 0));
    ASSERT_EQ(c_core_gen_xga_img(), 0);
    EXPECT_FALSE(exists("/tmp/cap_mpx.bmp"));
    EXPECT_TRUE(exists("/tmp/cap_org.bsg"));

    // A picture file that cannot be written fails the capture: none of its
    // files is written, and the capture before keeps its BSG.
    const std::vector<uint8_t> bsg = file("/tmp/cap_org.bsg");
    unlink("/tmp/cap_org.bmp");
    ASSERT_EQ(mkdir("/tmp/cap_org.bmp", 0700), 0);
    // The entry inside keeps the directory from being removed by rmdir or replaced by rename, so
    // no file can take the name. The next case's SetUp clears it with remove_all.
    ASSERT_EQ(mkdir("/tmp/cap_org.bmp/x", 0700), 0);
    // A grab of full length again, which leaves the picture file as the only cause of the failure.
    write_file("/tmp/cap_xga.bmp", grab(54 + 3 * 1024 * 768, 0, 0, 0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(c_core_gen_xga_img(), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR!:capture files not written"), std::string::npos);
    EXPECT_FALSE(exists("/tmp/cap_mpx.bmp"));
    EXPECT_TRUE(file("/tmp/cap_org.bsg") == bsg);
}

}  // namespace
