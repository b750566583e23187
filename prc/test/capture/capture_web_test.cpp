// The web page's pictures on the fake register space: the half-size
// reductions and their per-quadrant rules, the composition of the refresh
// picture, the stop of a refresh when a newer web key waits, a grab that
// never comes, and the status-picture links.

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "c_core_cap.h"
#include "c_core_cap_web.h"
#include "c_core_cpuif.h"
#include "c_core_rem.h"
#include "capture_fixture.h"

namespace {

const size_t HALF_BMP = 54 + 512 * 384 * 3;

class WebPicture : public CaptureBoard {
protected:
    void SetUp() override
    {
        CaptureBoard::SetUp();
        out.assign(WEB_HALF_BYTES, 0xEE);
        four();
        panel().displayFullSize = 1;
        for (int w = 0; w < 4; w++)
            win(w).pstDisplay.mode = 0;
        manage.comm->webKeyCounter = 1;
    }

    // A 1024 x 768 BMP of one colour (blue, green, red).
    static std::vector<uint8_t> screen_bmp(uint8_t b, uint8_t g, uint8_t r)
    {
        std::vector<uint8_t> bmp(XGA_BMP_BYTES);
        BMPSTAT s = {1024, 768, 24, 0, nullptr, bmp.data()};
        bmp_header(&s);
        for (size_t at = BMP_HEADER_BYTES; at < bmp.size(); at += 3)
            bmp[at] = b, bmp[at + 1] = g, bmp[at + 2] = r;
        return bmp;
    }
    static void put(std::vector<uint8_t> &bmp, int stored_row, int col, uint8_t v)
    {
        memset(&bmp[BMP_HEADER_BYTES + 3 * ((size_t)stored_row * 1024 + col)], v, 3);
    }
    // Every picture word one grey.
    void fill_words(uint8_t v)
    {
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1024; x++)
                memset(word(x, y), v, 3);
    }
    BMPSTAT job(const uint8_t *src) { return {512, 384, 24, 0, const_cast<uint8_t *>(src), out.data()}; }
    uint8_t *live_words() { return ext.data() + SHM_EXT_IMAGE_HEADER; }
    // Output pixel (stored row, column) of a half picture, as "B,G,R".
    static std::string at(const uint8_t *bmp, int row, int col)
    {
        const uint8_t *p = bmp + BMP_HEADER_BYTES + 3 * (row * 512 + col);
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    std::string at(int row, int col) const { return at(out.data(), row, col); }
    // Window w shows slot w's link A, whose stored frame matches its input.
    void frame_stored(int w)
    {
        show(w, (int16_t)w);
        manage.comm->frmCapStoreEnable[w][0] = 0;
    }

    std::vector<uint8_t> out;
    std::atomic<bool> cut_short{false};
};

// Stored rows 300 (top quadrants), 100 (bottom quadrants) and 10 (no
// quadrant): their source screen rows, top row first, are 767 - 2i and 766 - 2i.
const int TOP = 300, BOTTOM = 100, STRIP = 10;
int screen_row(int stored) { return 767 - 2 * stored; }

TEST_F(WebPicture, AWaveformLineSurvivesAndAPictureWindowIsAveraged)
{
    win(1).pstDisplay.mode = 2;  // top right: a video picture
    // One white pixel in the 2 x 2 block of output columns 50, 350 and of a
    // row outside the quadrants.
    for (int x : {100, 700})
        memset(word(x, screen_row(TOP)), 255, 3);
    memset(word(101, screen_row(STRIP) - 1), 255, 3);
    BMPSTAT b = job(live_words());
    mkbmp_web(&b);
    EXPECT_EQ(b.Size, HALF_BMP);
    EXPECT_EQ(out[0], 'B');
    EXPECT_EQ(le32(out, 18), 512u);
    EXPECT_EQ(le32(out, 22), 384u);
    EXPECT_EQ(at(TOP, 50), "255,255,255") << "the brightest of four in a waveform window";
    EXPECT_EQ(at(TOP, 350), "63,63,63") << "averaged in a picture window";
    EXPECT_EQ(at(STRIP, 50), "63,63,63") << "averaged outside the quadrants";
    EXPECT_EQ(at(TOP, 51), "0,0,0");
}

TEST_F(WebPicture, TheBrightestPixelIsTheFirstOfTheLargestSum)
{
    // Block of output (TOP, 10): (row 2i, col 20) (2i, 21) (2i+1, 20) (2i+1, 21).
    uint8_t *a = word(21, screen_row(TOP)), *b = word(20, screen_row(TOP) - 1);
    a[0] = 90, a[1] = 0, a[2] = 0;   // red 90
    b[0] = 0, b[1] = 0, b[2] = 90;   // blue 90: the same sum, later
    BMPSTAT job_ = job(live_words());
    mkbmp_web(&job_);
    EXPECT_EQ(at(TOP, 10), "0,0,90");
}

TEST_F(WebPicture, EachQuadrantHasItsOwnDivisorAndHeldFramesAreBlack)
{
    capture().target = 1;
    fill_words(200);
    for (int w = 0; w < 3; w++)
        frame_stored(w);
    win(0).pstDisplay.captureDisplay = 2;  // BOTH, its frame held
    manage.cap_frm_enable_window[0] = 1;
    win(1).pstDisplay.captureDisplay = 0;
    win(2).pstDisplay.captureDisplay = 1;  // HOLD
    win(2).pstDisplay.mode = 2;
    BMPSTAT b = job(live_words());
    mkbmp_web(&b);
    EXPECT_EQ(at(TOP, 10), "100,100,100") << "quadrant 0 halved";
    EXPECT_EQ(at(TOP, 300), "200,200,200") << "quadrant 1 whole";
    EXPECT_EQ(at(BOTTOM, 10), "0,0,0") << "quadrant 2 shows the held frame only";
    EXPECT_EQ(at(BOTTOM, 300), "200,200,200");
    EXPECT_EQ(at(STRIP, 10), "200,200,200") << "no divisor outside the quadrants";
}

TEST_F(WebPicture, ScreenTargetHoldBlacksTheLiveHalfAndBothHalvesLiveAndCapture)
{
    panel().captureMode = 1;
    fill_words(200);
    win(1).pstDisplay.mode = 2;
    const std::vector<uint8_t> stored = screen_bmp(100, 100, 100);
    struct Case {
        int display;
        const char *live, *capture_wfm, *capture_pic;
    } cases[] = {
        {0, "200,200,200", "0,0,0", "0,0,0"},
        {1, "0,0,0", "100,100,0", "100,100,100"},
        {2, "100,100,100", "50,50,0", "50,50,50"},
    };
    for (const Case &c : cases) {
        capture().display = (int16_t)c.display;
        BMPSTAT live = job(live_words());
        mkbmp_web(&live);
        EXPECT_EQ(at(TOP, 10), c.live) << "display " << c.display;
        BMPSTAT cap = job(stored.data() + BMP_HEADER_BYTES);
        mkbmp_web_cap(&cap);
        EXPECT_EQ(at(TOP, 10), c.capture_wfm) << "a captured waveform window has no red; display " << c.display;
        EXPECT_EQ(at(TOP, 300), c.capture_pic) << "display " << c.display;
        EXPECT_EQ(at(STRIP, 10), "0,0,0") << "no capture outside the quadrants";
    }
}

TEST_F(WebPicture, TheScreenHalfAveragesPictureAndStatusWindowsAndTitleStripsByLayout)
{
    std::vector<uint8_t> grab = screen_bmp(0, 0, 0);
    // One white pixel in the block of output (row, col) for each probe.
    const int rows[] = {TOP, 365, BOTTOM, 200};  // top body, top title, bottom body, bottom title
    for (int r : rows)
        for (int c : {10, 300})
            put(grab, 2 * r, 2 * c, 255);
    win(0).pstDisplay.mode = 4;  // status: averaged
    win(3).pstDisplay.mode = 2;
    BMPSTAT b = job(grab.data() + BMP_HEADER_BYTES);
    mkbmp_web_base(&b);
    EXPECT_EQ(at(TOP, 10), "63,63,63");
    EXPECT_EQ(at(TOP, 300), "255,255,255");
    EXPECT_EQ(at(365, 300), "63,63,63") << "quad layout: every title strip averaged";
    EXPECT_EQ(at(BOTTOM, 300), "63,63,63");

    // Two windows: the lower title strips keep their lines.
    two(0);
    mkbmp_web_base(&b);
    EXPECT_EQ(at(365, 300), "63,63,63");
    EXPECT_EQ(at(200, 10), "255,255,255");
    EXPECT_EQ(at(BOTTOM, 10), "63,63,63") << "the left window's status mode";
    EXPECT_EQ(at(BOTTOM, 300), "255,255,255");

    // The waveform display off: every block averaged.
    set(PLAT_DISP_CTRL, 0x80);
    mkbmp_web_base(&b);
    for (int r : rows)
        EXPECT_EQ(at(r, 300), "63,63,63") << "row " << r;
}

TEST_F(WebPicture, WithTheWaveformDisplayOffTheRefreshPictureIsTheGrabAlone)
{
    std::vector<uint8_t> grab = screen_bmp(0, 0, 0);
    put(grab, 2 * TOP, 20, 255);
    write_file("/tmp/cap_xga_web.bmp", grab);
    fill_words(120);
    set(PLAT_DISP_CTRL, 0x80);
    ASSERT_EQ(c_core_gen_xga_img_web(0), 0);
    const std::vector<uint8_t> pic = file("/tmp/cap_mpx_web.bmp");
    ASSERT_EQ(pic.size(), HALF_BMP);
    EXPECT_EQ(at(pic.data(), TOP, 10), "63,63,63");
    EXPECT_EQ(at(pic.data(), TOP, 300), "0,0,0") << "no picture memory";
}

TEST_F(WebPicture, TheRefreshPictureComposesLiveAndCaptureOverTheScreen)
{
    single(0);
    win(0).pstDisplay.mode = 2;
    panel().captureMode = 1;
    capture().display = 2;
    std::vector<uint8_t> grab = screen_bmp(0, 0, 0);
    put(grab, 2 * TOP, 2 * 40, 255), put(grab, 2 * TOP, 2 * 40 + 1, 255);
    put(grab, 2 * TOP + 1, 2 * 40, 255), put(grab, 2 * TOP + 1, 2 * 40 + 1, 255);
    write_file("/tmp/cap_xga_web.bmp", grab);
    write_file("/tmp/cap_org.bmp", screen_bmp(100, 100, 100));
    fill_words(60);
    ASSERT_EQ(c_core_gen_xga_img_web(1), 0);
    std::vector<uint8_t> pic = file("/tmp/cap_mpx_web.bmp");
    ASSERT_EQ(pic.size(), HALF_BMP);
    EXPECT_EQ(at(pic.data(), TOP, 10), "80,80,80") << "half the live picture and half the capture";
    EXPECT_EQ(at(pic.data(), TOP, 40), "255,255,255") << "the screen layer stays";

    // With the measurement filling the screen there is no screen layer.
    panel().displayFullSize = 0;
    fill_words(60);
    ASSERT_EQ(c_core_gen_xga_img_web(1), 0);
    pic = file("/tmp/cap_mpx_web.bmp");
    EXPECT_EQ(at(pic.data(), TOP, 40), "80,80,80");
}

// The refresh's snapshot overwrites the picture memory: what it held (a
// capture, shown or not, that a USB store composes again) goes back, also
// when a newer key cuts the refresh short after the snapshot.
TEST_F(WebPicture, TheRefreshGivesThePictureMemoryBackAfterItsSnapshot)
{
    write_file("/tmp/cap_xga_web.bmp", screen_bmp(0, 0, 0));
    setenv("DISPLAY", ":77", 1);  // no X display: the older grab stands
    behave([this](std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t v) {
        if (addr != CAP_CTRL)
            return;
        if (v & CAP_ACK) {
            regs[CAP_STATUS] &= ~0x2000;
        } else if (v == CAP_REQUEST) {
            fill_words(60);  // the snapshot: the live picture
            if (cut_short)
                manage.comm->webKeyCounter = 2;
            regs[CAP_STATUS] |= 0x2000;
        }
    });
    struct Case {
        const char *what;
        int capture_mode, display;
        bool cut;
    };
    for (const Case &c : {Case{"not in capture mode", 0, 0, false}, Case{"capture REAL", 1, 0, false},
                          Case{"capture HOLD", 1, 1, false}, Case{"a newer key after the snapshot", 1, 0, true}}) {
        SCOPED_TRACE(c.what);
        panel().captureMode = (int16_t)c.capture_mode;
        capture().display = (int16_t)c.display;
        cut_short = c.cut;
        manage.comm->webKeyCounter = 1;
        fill_words(7);  // the held capture
        c_core_capture_sub_web(1);
        EXPECT_EQ(word(500, 300)[0], 7) << "the held capture is not back in the picture memory";
        EXPECT_EQ(word(0, 0)[2], 7);
    }
    cut_short = false;
}

TEST_F(WebPicture, WithANewerKeyWaitingTheRefreshOnlyFreezesAndReleases)
{
    manage.comm->webKeyCounter = 2;
    unlink("/tmp/cap_mpx_web.bmp");
    take_writes();
    EXPECT_EQ(c_core_capture_sub_web(1), 0);
    const std::vector<Write> w = take_writes();
    EXPECT_TRUE(values(w, CAP_CTRL).size() > 0) << "the freeze and release";
    for (uint16_t v : values(w, CAP_CTRL))
        EXPECT_NE(v, CAP_REQUEST) << "no picture-memory snapshot";
    EXPECT_FALSE(exists("/tmp/cap_xga_web.bmp"));
    EXPECT_FALSE(exists("/tmp/cap_mpx_web.bmp"));
}

TEST_F(WebPicture, NoGrabFailsTheRefreshKeepsTheOldPictureAndReleasesTheFreeze)
{
    setenv("DISPLAY", ":77", 1);  // no X display there: every grab fails
    write_file("/tmp/cap_xga_web.bmp", screen_bmp(1, 2, 3));  // an older grab does not pass
    write_file("/tmp/cap_web.jpg", {'o', 'l', 'd'});
    unlink("/tmp/web_flag");
    std::string said;
    int r = 0;
    said = printed([&] { r = c_core_cap_web(); });
    EXPECT_EQ(r, -1);
    size_t n = 0;
    for (size_t at = said.find("Cannot make /tmp/cap_xga_web.bmp !!"); at != std::string::npos;
         at = said.find("Cannot make /tmp/cap_xga_web.bmp !!", at + 1))
        n++;
    EXPECT_EQ(n, 10u) << said;
    EXPECT_NE(said.find("ERROR!:c_core_cap_check()\n"), std::string::npos) << said;
    EXPECT_EQ(file("/tmp/cap_web.jpg"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(exists("/tmp/web_flag"));
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(stored(CAP_WIN_LEVEL + 4 * k), CAP_LEVEL_LIVE) << "position " << k << " released";
    unsetenv("DISPLAY");
}

// Each grab that fails says so on a line of its own, so that the next
// message of the log is not glued to it: the capture's grab and the web
// refresh's, ten tries each.
TEST_F(WebPicture, EachFailedGrabIsALineOfItsOwn)
{
    setenv("DISPLAY", ":77", 1);  // no X display there: every grab fails
    const struct {
        const char *file;
        std::function<int()> grab;
    } grabs[] = {
        {"/tmp/cap_xga.bmp", [] { return c_core_capture_base(); }},
        {"/tmp/cap_xga_web.bmp", [] { return c_core_gen_xga_img_web(0); }},
    };
    for (const auto &g : grabs) {
        int r = 0;
        const std::string said = printed([&] { r = g.grab(); });
        EXPECT_EQ(r, -1) << g.file;
        std::string ten;
        for (int n = 0; n < 10; n++)
            ten += std::string("Cannot make ") + g.file + " !!\n";
        EXPECT_EQ(said, ten);
    }
    unsetenv("DISPLAY");
}

// ---- the status-picture links ------------------------------------------------------

class WebLinks : public WebPicture {
protected:
    void SetUp() override
    {
        WebPicture::SetUp();
        single(0);
        show(0, 0);
        plug_sdi(0);
    }
    static std::string link(const char *name)
    {
        char to[256];
        const std::string path = std::string("/var/www/") + name + "_00000000000000.jpg";
        const ssize_t n = readlink(path.c_str(), to, sizeof to - 1);
        return n < 0 ? "(none)" : std::string(to, (size_t)n);
    }
    static std::string code(const char *name)
    {
        const std::string to = link(name);
        return to.size() > 6 ? to.substr(to.size() - 6, 2) : to;
    }
};

TEST_F(WebLinks, CodesFollowTheActiveWindowAndItsInput)
{
    struct Case {
        const char *what, *row, *code;
        std::function<void()> set;
    } cases[] = {
        {"input 2", "10", "13", [this] { show(0, 2); }},
        {"window 3", "60", "64", [this] { single(3), show(3, 0); }},
        {"display mode 6", "A0", "a0", [this] { win(0).pstDisplay.mode = 6; }},
        {"display mode 3", "A0", "a4", [this] { win(0).pstDisplay.mode = 3; }},
        {"composite overlay", "80", "80", [this] { plug(0, BOARD_CS, BOARD_CS), win(0).pstWfm.overlaySel = 0; }},
        {"SDI overlay", "80", "81", [this] { win(0).pstWfm.overlaySel = 0; }},
        {"dual link", "20", "23", [this] { cfg(0).linkFormat = 1; }},
        {"dual link 2048", "20", "23", [this] { cfg(0).linkFormat = 2; }},
        {"3G link B", "20", "22", [this] { cfg(0).linkFormat = 3, win(0).pstWfm.inputCh = 1; }},
        {"reference", "30", "31", [this] { win(0).pstWfm.extRef = 1; }},
        {"3G reference outside status", "30", "30", [this] { cfg(0).linkFormat = 4, win(0).pstWfm.extRef = 1; }},
        {"3G reference in status 2", "30", "31", [this] {
             cfg(0).linkFormat = 3, win(0).pstWfm.extRef = 1, win(0).pstDisplay.mode = 4,
             win(0).pstStatSdi.statusMode = 2;
         }},
        {"3G reference in status 1", "30", "30", [this] {
             cfg(0).linkFormat = 3, win(0).pstWfm.extRef = 1, win(0).pstDisplay.mode = 4,
             win(0).pstStatSdi.statusMode = 1;
         }},
        {"MPEG channel", "20", "21", [this] { plug(0, BOARD_MPEG, BOARD_MPEG), win(0).pstMpegWfm.inputCh = 0; }},
        {"display channel", "90", "97", [this] { win(0).pstWfm.displayCh = 6; }},
        {"recall page", "B0", "b2", [this] { panel().presetMode = 2; }},
        {"several windows", "70", "71", [this] { two(0); }},
        {"input out of range", "10", "10", [this] { show(0, 7); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto saved = *last_mem;
        c.set();
        ASSERT_TRUE(web_status_links());
        EXPECT_EQ(code(c.row), c.code);
        *last_mem = saved;
    }
}

TEST_F(WebLinks, TheModelChoosesTheSetAndTheRows)
{
    for (const char *r : {"C0", "D0"})
        unlink((std::string("/var/www/") + r + "_00000000000000.jpg").c_str());
    manage.comm->model = 0;
    show(0, 2);
    ASSERT_TRUE(web_status_links());
    EXPECT_EQ(link("10"), "/var/www/kt3470_13.jpg");
    EXPECT_EQ(link("B0"), "/var/www/kt3470_b0.jpg");
    EXPECT_EQ(link("C0"), "(none)") << "eleven rows only";

    manage.comm->model = 1;
    last_mem->lstSystem.keylock = 0;
    ASSERT_TRUE(web_status_links());
    const char *rows[] = {"10", "20", "30", "40", "50", "60", "70", "80", "90", "A0", "B0", "C0", "D0"};
    for (const char *r : rows)
        EXPECT_EQ(link(r).rfind("/var/www/kt6210_", 0), 0u) << r;
    EXPECT_EQ(code("C0"), "c1");
    EXPECT_EQ(code("D0"), "d0");
    last_mem->lstSystem.keylock = 1;
    ASSERT_TRUE(web_status_links());
    EXPECT_EQ(code("C0"), "c0");
}

TEST_F(WebLinks, ASecondKeyDuringTheLinksStopsAfterTheCurrentOne)
{
    show(0, 1);
    unlink("/var/www/20_00000000000000.jpg");
    ASSERT_EQ(symlink("/var/www/old.jpg", "/var/www/20_00000000000000.jpg"), 0);
    write_file("/tmp/web_flag", {});
    manage.comm->webKeyCounter = 2;
    take_writes();
    c_core_rem_web_key_done();
    EXPECT_EQ(code("10"), "12") << "the first link is renewed";
    EXPECT_EQ(link("20"), "/var/www/old.jpg") << "the later ones are left";
    EXPECT_FALSE(exists("/tmp/web_flag"));
    EXPECT_EQ(manage.comm->webKeyCounter, 1);
    for (uint16_t v : values(take_writes(), CAP_CTRL))
        EXPECT_NE(v, CAP_REQUEST);

    // With no key waiting nothing happens and the counter stays at 0.
    manage.comm->webKeyCounter = 0;
    write_file("/tmp/web_flag", {});
    EXPECT_EQ(c_core_rem_web_key_done(), 0);
    EXPECT_TRUE(exists("/tmp/web_flag"));
    EXPECT_EQ(manage.comm->webKeyCounter, 0);
}

TEST_F(WebLinks, TheCounterLosesNoRaiseOfTheFrontEnd)
{
    // The front end raises the counter while c_core answers keys: every
    // raise and every answer counts.
    const int16_t start = 2500;  // above the keys: never down to 1
    const int keys = 2000;
    manage.comm->webKeyCounter = start;
    std::thread front([] {
        for (int k = 0; k < keys; k++)
            __atomic_fetch_add(&manage.comm->webKeyCounter, 1, __ATOMIC_SEQ_CST);
    });
    for (int k = 0; k < keys; k++)
        c_core_rem_web_key_done();
    front.join();
    EXPECT_EQ(manage.comm->webKeyCounter, start);
}

}  // namespace
