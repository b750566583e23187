// The web page end to end: this test process is c_core on the bridge
// simulator, c_screen draws on an X display of its own, the web front end's
// stand-in sends the web keys through the remote queue, and lighttpd (started
// by the network set-up's "boa" script) serves /var/www to curl.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "c_core_act.h"
#include "c_core_cap.h"
#include "c_core_cap_xga.h"
#include "file_bytes.h"
#include "live_core.h"
#include "magick.h"
#include "x_display.h"

// Last: Xlib's macros would change gtest's own names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

class WebLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 2 sdi\nxga bars\n"; }
    void SetUp() override
    {
        // ImageMagick's convert, as the sandbox links it (a case may replace
        // it), and no pictures of an earlier case.
        unlink("/var/convert");
        ASSERT_EQ(symlink("/usr/bin/convert", "/var/convert"), 0);
        for (const std::filesystem::directory_entry &e : std::filesystem::directory_iterator("/var/www"))
            if (e.path().filename().string().find("_00000000000000.jpg") != std::string::npos)
                std::filesystem::remove(e.path());
        xvfb = start_xvfb();
        ASSERT_TRUE(xvfb) << "no X display";
        LiveCore::SetUp();
        T_PANEL &p = last_mem->lstPanel;
        p.displayMultiSel = 1;
        p.displayNo = 0;
        p.displayFullSize = 1;
        last_mem->lstPresetData[0].pstDisplay.inputNo = 2;
        last_mem->lstPresetData[0].pstDisplay.mode = 0;
        manage.comm->model = 0;
        screen = std::make_unique<process_support::Child>(std::vector<std::string>{C_SCREEN_PATH});
        ASSERT_TRUE(run_loop([&] { return screen->has_line("GUI: Get Parameter [END]"); }, 180s)) << screen->output();
        ASSERT_TRUE(run_loop([] { return exists("/run/lighttpd.pid"); }, 60s)) << "the web server never started";
    }
    void TearDown() override
    {
        if (x)
            XCloseDisplay(x);
        screen.reset();
        LiveCore::TearDown();
        xvfb.reset();
    }

    // One web key from the front end, c_core's loop running until its flag
    // is seen or given up; the front end's output.
    std::string web_key(const char *key) { return web_key_waiting(key, test_wait::scaled_ms(60000)); }
    // The same with the front end waiting `wait_ms` for the flag.
    std::string web_key_waiting(const char *key, int wait_ms)
    {
        process_support::Child front({WEB_FRONT_PATH, key, std::to_string(wait_ms)});
        EXPECT_TRUE(run_loop([&] { return front.has_line("flag:"); }, 180s)) << front.output();
        return front.output();
    }
    static bool exists(const char *path)
    {
        struct stat st;
        return lstat(path, &st) == 0;
    }
    static std::string bytes(const std::string &path)
    {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // What the web server gives for `path`, saved as `to`.
    static bool fetch(const std::string &path, const std::string &to)
    {
        return system(("curl -s -f -o " + to + " http://127.0.0.1" + path).c_str()) == 0;
    }
    static std::string target(const std::string &row)
    {
        char to[256];
        const ssize_t n = readlink(("/var/www/" + row + "_00000000000000.jpg").c_str(), to, sizeof to - 1);
        return n < 0 ? "(none)" : std::string(to, (size_t)n);
    }
    // The display program's full-screen window, once mapped: a key raises it.
    Window screen_window()
    {
        Window found = 0;
        test_wait::until([&] {
            Window root_r, parent_r, *kids = nullptr;
            unsigned n = 0;
            XQueryTree(x, DefaultRootWindow(x), &root_r, &parent_r, &kids, &n);
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes wa;
                if (XGetWindowAttributes(x, kids[i], &wa) && wa.map_state == IsViewable && wa.width == 1024 &&
                    wa.height == 768)
                    found = kids[i];
            }
            if (kids)
                XFree(kids);
            return found != 0;
        }, 60s);
        return found;
    }
    // A window of one colour on the screen: a child of the display program's
    // window, so that it stays on top when that window is raised.
    void paint(int x0, int y0, int w, int h, unsigned long rgb)
    {
        if (!x)
            x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr);
        const Window parent = screen_window();
        ASSERT_NE(parent, 0u) << "the display program's window is not mapped";
        XSetWindowAttributes a = {};
        a.background_pixel = rgb;
        const Window win =
            XCreateWindow(x, parent, x0, y0, w, h, 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &a);
        XMapRaised(x, win);
        XSync(x, False);
        ASSERT_TRUE(test_wait::until([&] {
            XImage *img = XGetImage(x, DefaultRootWindow(x), x0 + w / 2, y0 + h / 2, 1, 1, AllPlanes, ZPixmap);
            if (!img)
                return false;
            const unsigned long pixel = XGetPixel(img, 0, 0);
            XDestroyImage(img);
            return (pixel & 0xFFFFFF) == rgb;
        }, 30s)) << "the painted window never showed";
    }
    // Whether "W H R,G,B" has the size and, within `tol`, the colour.
    static bool looks(const std::string &m, int w, int h, int r, int g, int b, int tol)
    {
        int mw, mh, mr, mg, mb;
        if (sscanf(m.c_str(), "%d %d %d,%d,%d", &mw, &mh, &mr, &mg, &mb) != 5)
            return false;
        return mw == w && mh == h && abs(mr - r) <= tol && abs(mg - g) <= tol && abs(mb - b) <= tol;
    }

    std::unique_ptr<process_support::Child> xvfb, screen;
    Display *x = nullptr;
};

TEST_F(WebLive, TheRefreshKeyMakesThePictureTheFlagAndTheStatusLinks)
{
    manage.comm->webKeyCounter = 0;
    const std::string out = web_key("999");
    EXPECT_NE(out.find("reply: ok"), std::string::npos) << out;
    EXPECT_NE(out.find("flag: present"), std::string::npos) << out;
    EXPECT_EQ(manage.comm->webKeyCounter, 0);
    EXPECT_EQ(magick("/tmp/cap_web.jpg", 0, 0).substr(0, 8), "512 384 ");

    // Input 2 of the active window, model 0: the KT3470 set, eleven links.
    ASSERT_TRUE(fetch("/10_00000000000000.jpg", "/tmp/got.jpg"));
    EXPECT_EQ(bytes("/tmp/got.jpg"), bytes("/var/www/kt3470_13.jpg"));
    EXPECT_FALSE(bytes("/tmp/got.jpg").empty());
    const std::pair<const char *, const char *> rows[] = {
        {"10", "13"}, {"40", "40"}, {"50", "50"}, {"60", "61"}, {"70", "70"}, {"A0", "a1"}, {"B0", "b0"}};
    for (const auto &r : rows)
        EXPECT_EQ(target(r.first), std::string("/var/www/kt3470_") + r.second + ".jpg") << r.first;
    for (const char *r : {"20", "30", "80", "90"})
        EXPECT_TRUE(exists(target(r).c_str())) << r << " points at " << target(r);
    EXPECT_EQ(target("C0"), "(none)");

    // Model 1: thirteen links from the KT6210 set.
    manage.comm->model = 1;
    last_mem->lstSystem.keylock = 0;
    const std::string again = web_key("999");
    EXPECT_NE(again.find("flag: present"), std::string::npos) << again;
    for (const char *r : {"10", "20", "30", "40", "50", "60", "70", "80", "90", "A0", "B0", "C0", "D0"})
        EXPECT_EQ(target(r).rfind("/var/www/kt6210_", 0), 0u) << r;
    EXPECT_EQ(target("C0"), "/var/www/kt6210_c1.jpg");
    EXPECT_EQ(target("D0"), "/var/www/kt6210_d0.jpg");
    ASSERT_TRUE(fetch("/C0_00000000000000.jpg", "/tmp/got.jpg"));
    EXPECT_EQ(bytes("/tmp/got.jpg"), bytes("/var/www/kt6210_c1.jpg"));
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

TEST_F(WebLive, TheFullScreenKeyLinksAWholeScreenPicture)
{
    paint(300, 200, 200, 100, 0x3366CC);
    paint(600, 450, 160, 120, 0xE0C020);
    unlink("/tmp/web_flag_cap");
    const std::string out = web_key("998");
    EXPECT_NE(out.find("reply: ok"), std::string::npos) << out;
    EXPECT_NE(out.find("flag: present"), std::string::npos) << out;
    ASSERT_TRUE(fetch("/H0_00000000000000.jpg", "/tmp/full.jpg"));
    EXPECT_EQ(bytes("/tmp/full.jpg").substr(0, 3), "\xFF\xD8\xFF") << "a JPEG";
    const std::string a = magick("/tmp/full.jpg", 400, 250), b = magick("/tmp/full.jpg", 680, 510);
    EXPECT_TRUE(looks(a, 1024, 768, 0x33, 0x66, 0xCC, 8)) << a;
    EXPECT_TRUE(looks(b, 1024, 768, 0xE0, 0xC0, 0x20, 8)) << b;
    EXPECT_TRUE(exists("/tmp/web_flag_cap"));
    EXPECT_FALSE(exists("/tmp/cap_get_xga.bmp")) << "removed after its conversion";
}

TEST_F(WebLive, AFailedConversionIsNotAnnounced)
{
    unlink("/var/convert");
    std::ofstream("/var/convert") << "#!/bin/sh\nexit 1\n";
    chmod("/var/convert", 0755);
    std::ofstream("/tmp/cap_web.jpg") << "old";
    const std::string out = web_key_waiting("999", 1000);
    EXPECT_NE(out.find("reply: ok"), std::string::npos) << out;
    EXPECT_EQ(bytes("/tmp/cap_web.jpg"), "old") << "the last picture stays";
    EXPECT_FALSE(exists("/tmp/web_flag"));
    EXPECT_EQ(manage.comm->webKeyCounter, 0);

    const std::string full = web_key_waiting("998", 1000);
    EXPECT_NE(full.find("reply: Error!! Can't remote control. \n"), std::string::npos) << full;
    EXPECT_FALSE(exists("/var/www/H0_00000000000000.jpg"));
    EXPECT_FALSE(exists("/tmp/web_flag_cap"));
}

// The picture memory's read loses or damages a packet: the full-screen key
// answers its error and makes no picture (its flag absent, the previous
// picture still linked); the full picture never writes the screen
// capture's own file; the next key makes the whole picture again.
TEST_F(WebLive, AFullScreenKeyWhosePictureMemoryReadFailsMakesNoPicture)
{
    paint(300, 200, 200, 100, 0x3366CC);
    std::ofstream("/tmp/cap_org.bmp") << "the capture's own";
    const std::string first = web_key("998");
    ASSERT_NE(first.find("flag: present"), std::string::npos) << first;
    EXPECT_EQ(bytes("/tmp/cap_org.bmp"), "the capture's own") << "the full picture writes only its own files";
    for (const char *fault : {"fault drop answer 20000", "fault damage answer 20000"}) {
        SCOPED_TRACE(fault);
        const std::string linked = bytes("/tmp/cap_get_xga.jpg");
        ASSERT_EQ(process_support::sim_control(fault), "ok");
        const std::string out = web_key_waiting("998", 1000);
        EXPECT_NE(out.find("reply: Error!! Can't remote control. \n"), std::string::npos) << out;
        EXPECT_NE(out.find("flag: absent"), std::string::npos) << out;
        EXPECT_EQ(bytes("/tmp/cap_get_xga.jpg"), linked) << "the previous picture stays";
        EXPECT_EQ(target("H0"), "/tmp/cap_get_xga.jpg");
        EXPECT_EQ(bytes("/tmp/cap_org.bmp"), "the capture's own");
        ASSERT_EQ(process_support::sim_control("fault off"), "ok");
        const std::string again = web_key("998");
        EXPECT_NE(again.find("flag: present"), std::string::npos) << again;
        const std::string a = magick("/tmp/cap_get_xga.jpg", 400, 250);
        EXPECT_TRUE(looks(a, 1024, 768, 0x33, 0x66, 0xCC, 8)) << a;
    }
}

// The refresh's snapshot of the picture memory loses or damages a packet:
// no refresh picture is announced and the last one stays; the next
// refresh makes it again.
TEST_F(WebLive, ARefreshWhoseSnapshotReadFailsKeepsThePreviousPicture)
{
    const std::string first = web_key("999");
    ASSERT_NE(first.find("flag: present"), std::string::npos) << first;
    for (const char *fault : {"fault drop answer 20000", "fault damage answer 20000"}) {
        SCOPED_TRACE(fault);
        const std::string before = bytes("/tmp/cap_web.jpg");
        ASSERT_EQ(process_support::sim_control(fault), "ok");
        const std::string out = web_key_waiting("999", 1000);
        EXPECT_NE(out.find("flag: absent"), std::string::npos) << out;
        EXPECT_TRUE(bytes("/tmp/cap_web.jpg") == before) << "the last picture stays";
        ASSERT_EQ(process_support::sim_control("fault off"), "ok");
        const std::string again = web_key("999");
        EXPECT_NE(again.find("flag: present"), std::string::npos) << again;
        EXPECT_EQ(magick("/tmp/cap_web.jpg", 0, 0).substr(0, 8), "512 384 ");
    }
}

// A capture, then the full-screen key and the refresh picture (the screen
// and the live picture changed meanwhile), then the USB store of the held
// capture: the stored picture is the capture's own screen, pixel for pixel
// the one a store right after the capture holds.
TEST_F(WebLive, AHeldCapturesStoreHoldsItsOwnScreenAfterTheWebKeys)
{
    manage.comm->usbMemory = 1;
    ASSERT_EQ(system("usbmem insert"), 0);
    ASSERT_TRUE(run_loop([] { return manage.comm->usbMemory == 0; }, 60s)) << "no USB memory event";
    T_CAPTURE &cap = last_mem->lstCapture;
    cap.target = 0;
    cap.fileBmp = 0;  // ON
    cap.fileBsg = 1;  // OFF: the store is the screen's BMP alone
    const auto set = [](uint16_t id) {
        GUI_MSG_UNI u{};
        return interpret_act(id, 0, &u);
    };
    // The BMP a store of the held capture puts on the USB memory.
    const auto store = [&] {
        std::set<std::string> before;
        for (const std::filesystem::directory_entry &e : std::filesystem::directory_iterator("/mnt/ext/bmp"))
            before.insert(e.path().filename());
        manage.comm->capDone = 0;
        set(111);
        EXPECT_TRUE(run_loop([] { return manage.comm->capDone != 0; }, 120s)) << "the store never ended";
        EXPECT_EQ(manage.comm->capDone, 1);
        for (const std::filesystem::directory_entry &e : std::filesystem::directory_iterator("/mnt/ext/bmp"))
            if (!before.count(e.path().filename()))
                return file_bytes(e.path());
        return std::vector<uint8_t>();
    };
    paint(300, 200, 200, 100, 0x3366CC);
    ASSERT_EQ(set(35), 0) << "the capture";
    const std::vector<uint8_t> own = store();
    ASSERT_EQ(own.size(), (size_t)XGA_BMP_BYTES);

    paint(300, 200, 200, 100, 0xE0C020);
    ASSERT_EQ(process_support::sim_control("xga ramp"), "ok");
    for (const char *key : {"998", "999"}) {
        const std::string out = web_key(key);
        ASSERT_NE(out.find("flag: present"), std::string::npos) << out;
    }
    const std::vector<uint8_t> later = store();
    ASSERT_EQ(later.size(), own.size());
    size_t differ = 0;
    for (size_t i = BMP_HEADER_BYTES; i + 2 < own.size(); i += 3)
        differ += own[i] != later[i] || own[i + 1] != later[i + 1] || own[i + 2] != later[i + 2];
    EXPECT_EQ(differ, 0u) << "pixels of the stored capture that are not the capture's own";
    // The capture's screen, not the one of the web keys.
    const size_t at = BMP_HEADER_BYTES + 3 * ((size_t)(767 - 250) * 1024 + 400);
    EXPECT_EQ(later[at] << 16 | later[at + 1] << 8 | later[at + 2], 0xCC6633);
}

}  // namespace
