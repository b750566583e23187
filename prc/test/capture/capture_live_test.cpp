// Screen capture on the bridge simulator under an X display of its own (a
// black root and one test window), run by this test process as c_core
// itself after a real start-up: the capture sequence as the device sees
// it, the grab, the three capture files as ImageMagick reads them, a
// capture engine that never completes, and the picture memory both ways.

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "c_core_cap.h"
#include "c_core_cap_xga.h"
#include "file_bytes.h"
#include "ipc_keys.h"
#include "live_core.h"
#include "magick.h"
#include "record_log.h"
#include "x_display.h"

// Last: Xlib's macros would change gtest's own names.
#include <X11/Xlib.h>

namespace {

// The test window: where it lies and its colour.
const int WIN_X = 300, WIN_Y = 200, WIN_W = 200, WIN_H = 100;
const unsigned long WIN_RGB = 0x3366CC;

class CaptureLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nxga bars\n"; }
    void SetUp() override
    {
        xvfb = start_xvfb();
        ASSERT_TRUE(xvfb) << "no X display";
        LiveCore::SetUp();
        x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr);
        const Window root = DefaultRootWindow(x);
        XSetWindowBackground(x, root, BlackPixel(x, DefaultScreen(x)));
        XClearWindow(x, root);
        XSetWindowAttributes a = {};
        a.background_pixel = WIN_RGB;
        a.override_redirect = True;
        const Window w = XCreateWindow(x, root, WIN_X, WIN_Y, WIN_W, WIN_H, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
        XMapWindow(x, w);
        XSync(x, False);
        ASSERT_TRUE(test_wait::until([&] {
            XWindowAttributes wa;
            return XGetWindowAttributes(x, w, &wa) && wa.map_state == IsViewable;
        }, std::chrono::seconds(30))) << "the test window is not shown";
        XSync(x, False);
    }
    void TearDown() override
    {
        if (x)
            XCloseDisplay(x);
        LiveCore::TearDown();
        xvfb.reset();
    }

    static size_t size_of(const char *path)
    {
        struct stat st;
        return stat(path, &st) == 0 ? (size_t)st.st_size : 0;
    }
    static uint32_t reg(uint32_t offset)
    {
        const std::string r = process_support::sim_control("get " + std::to_string(0x800000 + offset) + " 2");
        return r.compare(0, 3, "ok ") == 0 ? (uint32_t)strtoul(r.c_str() + 3, nullptr, 0) : 0xDEAD0000;
    }
    // The index of the first access from `from` that writes `value & mask` to platform register `offset`.
    static size_t find(const std::vector<RecordAccess> &a, size_t from, uint32_t offset, uint32_t mask, uint32_t value)
    {
        for (size_t i = from; i < a.size(); i++)
            if (a[i].write && a[i].bus == 0x800000 + offset && (a[i].value & mask) == value)
                return i;
        return a.size();
    }

    std::unique_ptr<process_support::Child> xvfb;
    Display *x = nullptr;
};

TEST_F(CaptureLive, ACaptureGrabsTheScreenAndComposesItWithThePictureMemory)
{
    const size_t before = record_accesses().size();
    ASSERT_EQ(c_core_capture_sub(2), 0);

    // The sequence as the device saw it: capture select, request,
    // acknowledge, then the hold state of normal running.
    std::vector<RecordAccess> a;
    ASSERT_TRUE(test_wait::until([&] {
        a = record_accesses();
        return find(a, find(a, before, CAP_CTRL, 0xFFFF, CAP_REQUEST), CAP_WIN_LEVEL + 12, 0xFFFF, 0x444) < a.size();
    }, std::chrono::seconds(30)));
    const size_t request = find(a, before, CAP_CTRL, 0xFFFF, CAP_REQUEST);
    size_t select = a.size();
    for (size_t i = before; i < request; i++)
        if (a[i].write && a[i].bus == 0x800000 + CAP_SELECT && a[i].value == 0)
            select = i;
    const size_t ack = find(a, request, CAP_CTRL, CAP_ACK, CAP_ACK);
    const size_t live = find(a, ack, CAP_WIN_LEVEL, 0xFFFF, 0x444);
    EXPECT_LT(select, request) << "0x80 <- 0 before the request";
    EXPECT_LT(request, a.size());
    EXPECT_LT(ack, a.size()) << "the acknowledge (bit 14)";
    EXPECT_LT(live, a.size()) << "then the hold state";
    EXPECT_LT(find(a, before, CAP_WIN_LEVEL, 0xFFFF, CAP_LEVEL_TAKE), request) << "the windows capturing";
    EXPECT_EQ(reg(CAP_STATUS) & 0x2000, 0u) << "bit 13 cleared by the acknowledge";

    // The picture memory alone: the simulator's bars, top-left 75 % white.
    EXPECT_EQ(magick("/tmp/cap_org.bmp", 0, 0), "1024 768 191,191,191");
    EXPECT_EQ(magick("/tmp/cap_org.bmp", 700, 700), "1024 768 175,175,175") << "the ramp below the bars";
    std::ifstream f("/tmp/cap_org.bmp", std::ios::binary);
    const std::vector<uint8_t> org{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    ASSERT_EQ(org.size(), 2359350u);
    // The screen as seen: the test window over the picture, which shows
    // where the screen is black.
    EXPECT_EQ(size_of("/tmp/cap_mpx.bmp"), size_of("/tmp/cap_xga.bmp"));
    EXPECT_EQ(magick("/tmp/cap_mpx.bmp", WIN_X + 10, WIN_Y + 10), "1024 768 51,102,204");
    EXPECT_EQ(magick("/tmp/cap_mpx.bmp", 10, 10), "1024 768 191,191,191");
    EXPECT_EQ(magick("/tmp/cap_mpx.bmp", 600, 100), "1024 768 191,0,191") << "the magenta bar";
    EXPECT_EQ(magick("/tmp/cap_xga.bmp", 10, 10), "1024 768 0,0,0") << "the grab itself is black there";
    EXPECT_EQ(size_of("/tmp/cap_org.bsg"), 2379390u);
}

TEST_F(CaptureLive, AnEngineThatNeverCompletesFailsTheCaptureAndShowsTheWindowsLive)
{
    ASSERT_EQ(process_support::sim_control("capture never"), "ok");
    const auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStdout();
    const int r = c_core_capture();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(reg(CAP_WIN_LEVEL + 4 * k), 0x444u) << "position " << k << " not left capturing";
}

TEST_F(CaptureLive, APictureSentToThePictureMemoryReadsBackUnchanged)
{
    uint8_t *words = manage.shmaddr_ext_image[0] + SHM_EXT_IMAGE_HEADER;
    std::vector<uint8_t> picture(XGA_BYTES);
    for (size_t i = 0; i < picture.size(); i++)
        picture[i] = (i % 4 == 3) ? 0 : (uint8_t)(i * 7 / 5);
    // The picture as a BMP, and mkraw's words of it.
    std::vector<uint8_t> bmp(XGA_BYTES);
    BMPSTAT out = {1024, 768, 24, 0, picture.data(), bmp.data()};
    mkbmp(&out);
    BMPSTAT in = {1024, 768, 24, 0, bmp.data() + BMP_HEADER_BYTES, words};
    ASSERT_EQ(mkraw(&in, 0), 0);
    ASSERT_EQ(c_core_cap_write_xga_img(), 0);
    memset(words, 0, XGA_BYTES);
    ASSERT_EQ(c_core_cap_read_xga_img(), 0);
    EXPECT_EQ(0, memcmp(words, picture.data(), XGA_BYTES));
}

// The picture memory's block read (3 MiB, about 50,000 answer packets)
// loses a packet, gets one damaged, or gets no answer at all: the capture
// fails, as MAKE CAPTURE then answers, and the three capture files are
// those of the capture before, byte for byte; the next capture is whole.
TEST_F(CaptureLive, APictureMemoryReadThatFailsKeepsThePreviousCaptureFiles)
{
    const char *const files[] = {"/tmp/cap_org.bmp", "/tmp/cap_mpx.bmp", "/tmp/cap_org.bsg"};
    auto contents = [&] {
        std::vector<std::vector<uint8_t>> all;
        for (const char *f : files)
            all.push_back(file_bytes(f));
        return all;
    };
    ASSERT_EQ(c_core_capture_sub(2), 0);
    const auto good = contents();
    ASSERT_EQ(good[0].size(), 2359350u);
    // A packet well inside the block read, whatever register reads come first.
    const char *const faults[] = {"fault drop answer 20000", "fault damage answer 20000", "fail 0x6000000 0x300000"};
    for (const char *fault : faults) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(process_support::sim_control(fault), "ok");
        testing::internal::CaptureStdout();
        const int r = c_core_capture_sub(2);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, -1) << out;
        EXPECT_NE(out.find("ERROR!:c_core_cap_read_xga_img()"), std::string::npos) << out;
        EXPECT_TRUE(contents() == good) << "a capture file changed";
        ASSERT_EQ(process_support::sim_control("fault off"), "ok");
        ASSERT_EQ(process_support::sim_control("fail off"), "ok");
        ASSERT_EQ(c_core_capture_sub(2), 0);
        EXPECT_TRUE(contents() == good) << "the next capture differs from one without a fault";
    }
}

// MAKE CAPTURE end to end on a screen capture: a packet of the picture
// memory read lost or damaged answers ERR 3 and leaves the files of the
// good capture before it; the next MAKE CAPTURE answers OK and makes the
// same files as one without a fault.
TEST_F(CaptureLive, MakeCaptureWhosePictureMemoryReadFailsAnswersErr3AndKeepsTheFiles)
{
    last_mem->lstSystem.remote_reply = 1;
    last_mem->lstCapture.target = 0;
    const auto files = [] {
        std::vector<std::vector<uint8_t>> all;
        for (const char *f : {"/tmp/cap_org.bmp", "/tmp/cap_mpx.bmp", "/tmp/cap_org.bsg"})
            all.push_back(file_bytes(f));
        return all;
    };
    const auto make_capture = [] { return remote_command(MSGID_REMOTE, {"MAKE", "CAPTURE"}); };
    ASSERT_EQ(make_capture(), "OK");
    const auto good = files();
    ASSERT_EQ(good[1].size(), 2359350u);
    for (const char *fault : {"fault drop answer 20000", "fault damage answer 20000"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(process_support::sim_control(fault), "ok");
        EXPECT_EQ(make_capture(), "ERR 3");
        EXPECT_TRUE(files() == good) << "a capture file changed";
        ASSERT_EQ(process_support::sim_control("fault off"), "ok");
        EXPECT_EQ(make_capture(), "OK");
        EXPECT_TRUE(files() == good) << "the next capture differs from one without a fault";
    }
}

}  // namespace
