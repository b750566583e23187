// Captures stored on and recalled from the USB memory, with this test
// process as c_core itself on the bridge simulator under an X display of its
// own, the USB file helper stand-in copying for real and the memory put in
// by the usbmem stand-in: the display program's store, the frame files, a
// recall that brings the settings and the picture memory back, and the
// failures. On the same set-up: the log file list, and the debug page
// through a cable calibration of the service menu.

#include <dirent.h>
#include <signal.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "c_core_act.h"
#include "c_core_act1_sdi_cal.h"
#include "calib_data.h"
#include "c_core_cap.h"
#include "ipc_keys.h"
#include "live_screen.h"
#include "usb_file_kinds.h"

namespace {

using namespace std::chrono_literals;

class UsbLive : public LiveScreen {
protected:
    std::string scenario() const override { return "slot 0 sdi\nxga bars\nlink 0 A 0xA900\n"; }
    void SetUp() override
    {
        LiveScreen::SetUp();
        if (HasFatalFailure())
            return;
        last_mem->lstSystem.usbMemory = 1;
        ASSERT_EQ(system("usbmem insert 1001952 1000000"), 0);
        ASSERT_TRUE(run_loop([] { return last_mem->lstSystem.usbMemory == 0; }, 60s)) << "no USB memory event";
        struct stat st;
        ASSERT_EQ(stat("/mnt/ext/bmp", &st), 0);
        ASSERT_TRUE(S_ISDIR(st.st_mode));
        T_CAPTURE &cap = last_mem->lstCapture;
        cap.target = 0;
        cap.fileBmp = cap.fileBsg = 0;
        T_SYSTEM &sys = last_mem->lstSystem;
        sys.capFileDpx = sys.capFileTif = sys.capFileFrm = 0;
        last_mem->lstPanel.displayMultiSel = 1;
        last_mem->lstPanel.displayNo = 0;
        last_mem->lstPresetData[0].pstDisplay.inputNo = 0;
        last_mem->lstPresetData[0].pstWfm.inputCh = 0;
    }
    // A parameter set as the display program sends it, handled at once.
    static void set(uint16_t id)
    {
        GUI_MSG_UNI u{};
        interpret_act(id, 0, &u);
    }
    // Runs c_core until the store or recall in progress has set capDone;
    // the types of the helper's replies, with capDone as each came.
    struct Replies {
        std::vector<int> types, done_before;
    };
    Replies until_done()
    {
        Replies r;
        EXPECT_TRUE(run_loop([] { return manage.comm->capDone != 0; }, 120s, [&](const MSG_BUF &m) {
            USBFILE_MSG_ST f;
            msg_decode(m, f);
            if (f.id == MSGID_USBFILE) {
                r.types.push_back(f.type);
                r.done_before.push_back(manage.comm->capDone);
            }
        })) << "capDone never set";
        return r;
    }
    // The capture files on the USB memory, by stem.
    static std::map<std::string, std::set<std::string>> stored()
    {
        std::map<std::string, std::set<std::string>> files;
        DIR *d = opendir("/mnt/ext/bmp");
        if (!d)
            return files;
        while (dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != ".." && n.size() > 4)
                files[n.substr(0, n.size() - 4)].insert(n.substr(n.size() - 4));
        }
        closedir(d);
        return files;
    }
    static bool date_stem(const std::string &s) { return std::regex_match(s, std::regex("[0-9]{14}")); }
    static std::string run(const std::string &cmd)
    {
        FILE *p = popen((cmd + " 2>&1").c_str(), "r");
        if (!p)
            return "not run";
        std::string out;
        char b[256];
        while (fgets(b, sizeof b, p))
            out += b;
        pclose(p);
        return out;
    }
    static size_t count(const std::string &text, const std::string &part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            n++;
        return n;
    }

    // Presses a key on the display that starts a store (111); the helper's
    // replies until the display program has seen it end and ended the key,
    // each handed to `on_reply` as it comes.
    Replies store_by_key(const std::string &key, const std::function<void(const USBFILE_MSG_ST &)> &on_reply = {})
    {
        Replies r;
        bool asked = false, ended = false;
        std::string sets;
        process_support::Child xdo({"/usr/bin/xdotool", "mousemove", "512", "384", "key", key});
        EXPECT_TRUE(run_loop([&] { return ended; }, 120s, [&](const MSG_BUF &m) {
            GUI_MSG_ST g;
            msg_decode(m, g);
            if (g.id == MSGID_USBFILE) {
                USBFILE_MSG_ST f;
                msg_decode(m, f);
                r.types.push_back(f.type);
                r.done_before.push_back(manage.comm->capDone);
                if (on_reply)
                    on_reply(f);
            }
            if (g.id != MSGID_GUI || g.getf)
                return;
            sets += " " + std::to_string(g.action);
            asked = asked || g.action == 111;
            ended = asked && g.action == 26;
        })) << "key " << key << ": the store did not end; sets" << sets << "\n" << screen->output();
        xdo.wait_exit(60s);
        return r;
    }
    // The RGB pixels of a region of the X display.
    static std::vector<uint8_t> pixels(int x, int y, int w, int h)
    {
        char cmd[160];
        snprintf(cmd, sizeof cmd, "/usr/bin/import -window root -crop %dx%d+%d+%d -depth 8 rgb:- 2>/dev/null", w, h, x,
                 y);
        FILE *p = popen(cmd, "r");
        std::vector<uint8_t> rgb;
        uint8_t b[4096];
        for (size_t n; p && (n = fread(b, 1, sizeof b, p)) > 0;)
            rgb.insert(rgb.end(), b, b + n);
        if (p)
            pclose(p);
        return rgb;
    }
    // How many pixels of a region have colour (r, g, b).
    static size_t count_colour(const std::vector<uint8_t> &rgb, uint8_t r, uint8_t g, uint8_t b)
    {
        size_t n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            n += rgb[i] == r && rgb[i + 1] == g && rgb[i + 2] == b;
        return n;
    }

    // How many pixel rows of a region hold bright text: a few for "---",
    // the height of the digits for a number, 0 for an empty cell.
    static int ink_rows(const std::vector<uint8_t> &rgb, int w)
    {
        int rows = 0;
        for (size_t y = 0; (y + 1) * w * 3 <= rgb.size(); y++) {
            bool ink = false;
            for (int x = 0; x < w && !ink; x++) {
                const uint8_t *p = &rgb[(y * w + x) * 3];
                ink = p[0] > 150 && p[1] > 150 && p[2] > 100;
            }
            rows += ink;
        }
        return rows;
    }
    // The text pixels of a region as a mask, by the green the white and the
    // pale-green values share: two cells showing the same text have the same
    // mask.
    static std::vector<bool> ink_mask(const std::vector<uint8_t> &rgb)
    {
        std::vector<bool> mask;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            mask.push_back(rgb[i + 1] > 150);
        return mask;
    }

};

// The display program's USB MEM STORE of a screen capture: BMP, then BSG,
// one stem; the second reply ends the store. The key stays on its page: a
// second store makes a pair of its own, and with BSG OFF the first reply
// ends the third.
TEST_F(UsbLive, TheDisplayProgramStoresAScreenCapture)
{
    if (access("/usr/bin/xdotool", X_OK) != 0)
        GTEST_SKIP() << "xdotool is not installed";
    start_screen();
    if (HasFatalFailure())
        return;
    press("b");        // capture mode
    press("F3", 35);   // REFRESH: the capture
    // Two stores in a row, each a pair of its own.
    for (size_t n = 1; n <= 2; n++) {
        testing::internal::CaptureStdout();
        const Replies r = store_by_key("F6");  // USB MEM STORE
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.types, (std::vector<int>{0, 1})) << "store " << n;
        EXPECT_EQ(r.done_before, (std::vector<int>{0, 0})) << "store " << n << ": capDone set before the second reply";
        EXPECT_EQ(manage.comm->capDone, 1) << "store " << n;
        EXPECT_EQ(count(out, "*** USB FILE WRITE COMPLETE ***\n"), 1u) << out;
        const auto files = stored();
        ASSERT_EQ(files.size(), n) << screen->output();
        for (const auto &f : files) {
            EXPECT_TRUE(date_stem(f.first)) << f.first;
            EXPECT_EQ(f.second, (std::set<std::string>{".bmp", ".bsg"})) << f.first;
        }
    }
    const auto pairs = stored();
    const std::string stem = pairs.begin()->first;
    EXPECT_EQ(run("identify -format '%w %h' /mnt/ext/bmp/" + stem + ".bmp"), "1024 768");

    // BSG OFF: the first reply ends the store and the display program's wait.
    last_mem->lstCapture.fileBsg = 1;
    testing::internal::CaptureStdout();
    const Replies r = store_by_key("F6");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.types, (std::vector<int>{0}));
    EXPECT_EQ(manage.comm->capDone, 1);
    EXPECT_EQ(count(out, "*** USB FILE WRITE COMPLETE ***\n"), 1u) << out;
    auto files = stored();
    ASSERT_EQ(files.size(), 3u);
    for (const auto &p : pairs)
        files.erase(p.first);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->second, std::set<std::string>{".bmp"});

    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// A store that does not fit the memory's free space, and one during which
// the memory is removed, fail on the display with its message and leave no
// file of their set; a store that fits takes its size off the free space.
TEST_F(UsbLive, AStoreThatDoesNotFitOrLosesTheMemoryFailsOnTheDisplay)
{
    if (access("/usr/bin/xdotool", X_OK) != 0)
        GTEST_SKIP() << "xdotool is not installed";
    const auto free_kib = [] {
        return (uint32_t)(uint16_t)manage.comm->usbMemoryFreeU << 16 | (uint16_t)manage.comm->usbMemoryFreeL;
    };
    const auto blocks = [](const char *path) {
        struct stat st;
        return stat(path, &st) == 0 ? (uint32_t)((st.st_size + 1023) / 1024) : 0u;
    };
    const auto insert = [this](const std::string &sizes) {
        manage.comm->usbMemory = 1;
        ASSERT_EQ(system(("usbmem insert " + sizes).c_str()), 0);
        ASSERT_TRUE(run_loop([] { return manage.comm->usbMemory == 0; }, 60s)) << "no USB memory event";
    };
    start_screen();
    if (HasFatalFailure())
        return;
    press("b");
    press("F3", 35);
    const Replies fits = store_by_key("F6");
    ASSERT_EQ(manage.comm->capDone, 1);
    ASSERT_EQ(stored().size(), 1u);
    const uint32_t set = blocks("/tmp/cap_mpx.bmp") + blocks("/tmp/cap_org.bsg");
    EXPECT_EQ(free_kib(), 1000000u - set) << "the free space after a store of " << set << " KiB";

    struct Case {
        const char *what, *sizes, *control;
        bool remove;
    };
    const Case cases[] = {
        {"the BMP fits, the BSG not", "", "", false},
        {"the memory removed while the BSG is copied", "1001952 1000000", "\nhold\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t sets = stored().size();
        const std::string free_then = std::to_string(blocks("/tmp/cap_mpx.bmp") + 10);
        insert(c.sizes[0] ? c.sizes : "1001952 " + free_then);
        if (HasFatalFailure())
            return;
        std::ofstream(process_support::state_dir() + "/usbfile.control") << c.control;
        const size_t shown = count(screen->output(), "GUI: message 5 ");
        testing::internal::CaptureStdout();
        const Replies r = store_by_key("F6", [&](const USBFILE_MSG_ST &f) {
            if (c.remove && f.type == USBFILE_BMP) {
                EXPECT_EQ(system("usbmem remove"), 0);
            }
        });
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(manage.comm->capDone, 2);
        EXPECT_EQ(count(out, "*** USB FILE WRITE FAILED ***\n"), 1u) << out;
        EXPECT_TRUE(run_loop([&] { return count(screen->output(), "GUI: message 5 ") > shown; }, 60s))
            << screen->output();
        // The BMP copied before the failure is removed, and its room is free again.
        if (!c.remove) {
            EXPECT_EQ(run("df -k /mnt/ext | awk 'NR == 2 {print $4}'"), free_then + "\n");
        }
        insert("1001952 1000000");
        EXPECT_EQ(stored().size(), sets) << "a part of the failed store's set is left";
        if (c.remove)
            continue;
        // With room again the next store is whole.
        store_by_key("F6");
        EXPECT_EQ(manage.comm->capDone, 1);
        EXPECT_EQ(stored().size(), sets + 1);
        for (const auto &set : stored())
            EXPECT_EQ(set.second, (std::set<std::string>{".bmp", ".bsg"})) << set.first;
    }
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// The frame files: DPX, TIF and FRM end with the third reply; FRM OFF with
// the second.
TEST_F(UsbLive, AFrameStoreEndsWithTheReplyOfItsLastKind)
{
    last_mem->lstCapture.target = 1;
    last_mem->lstConfigInput[0].pstSdiConfig.iPsfSelect = 1;
    ASSERT_TRUE(run_loop([] { return manage.ft_slot_ch[0][0] == 0x001 && manage.lk_slot_ch[0][0] == 0; }, 60s))
        << "link A never locked on 1080i/59.94";
    set(35);
    struct Case {
        int16_t frm;
        std::vector<int> types;
    };
    for (const Case &c : {Case{0, {3, 4, 2}}, Case{1, {3, 4}}}) {
        last_mem->lstSystem.capFileFrm = c.frm;
        manage.comm->capDone = 0;
        testing::internal::CaptureStdout();
        set(111);
        const Replies r = until_done();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.types, c.types) << "FRM " << c.frm;
        EXPECT_EQ(manage.comm->capDone, 1);
        EXPECT_EQ(count(out, "FILENAME="), c.types.size()) << out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(out, m, std::regex("FILENAME=([0-9]{14})\n"))) << out;
        const std::set<std::string> want =
            c.frm == 0 ? std::set<std::string>{".dpx", ".tif", ".frm"} : std::set<std::string>{".dpx", ".tif"};
        EXPECT_EQ(stored()[m[1]], want) << m[1];
    }
}

// A failed copy among the replies fails the store.
TEST_F(UsbLive, AHelperFailingTheFirstCopyFailsTheStore)
{
    set(35);
    std::ofstream(process_support::state_dir() + "/usbfile.control") << "fail\n";
    manage.comm->capDone = 0;
    testing::internal::CaptureStdout();
    set(111);
    const Replies r = until_done();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.types, (std::vector<int>{0, 1}));
    EXPECT_EQ(manage.comm->capDone, 2);
    EXPECT_EQ(count(out, "*** USB FILE WRITE FAILED ***\n"), 1u) << out;
}

// A screen-capture store whose picture memory read loses or damages a
// packet fails whole, after a good store has left its files in /tmp: no
// file is asked of the helper and none is stored; the next store, without
// the fault, stores its set.
TEST_F(UsbLive, AScreenCaptureStoreWhosePictureMemoryReadFailsStoresNothing)
{
    set(35);
    const auto store = [&](size_t types, int done, size_t sets) {
        manage.comm->capDone = 0;
        testing::internal::CaptureStdout();
        set(111);
        const Replies r = until_done();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.types.size(), types) << "the files asked of the helper";
        EXPECT_EQ(manage.comm->capDone, done) << out;
        EXPECT_EQ(stored().size(), sets) << "the sets stored";
        return out;
    };
    store(2, 1, 1);
    for (const char *fault : {"fault drop answer 20000", "fault damage answer 20000"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(process_support::sim_control(fault), "ok");
        const std::string out = store(0, 2, 1);
        ASSERT_EQ(process_support::sim_control("fault off"), "ok");
        EXPECT_EQ(count(out, "ERROR!:c_core_cap_usbmem_write()\n"), 1u) << out;
    }
    store(2, 1, 2);
}

// A recall of the BMP's name brings back the BSG: a setting changed since
// the store and the picture memory, then the hardware reset; a helper
// failure, a short BSG or a name outside the folder change nothing.
TEST_F(UsbLive, ARecallRestoresTheSettingsAndThePictureMemory)
{
    set(35);
    manage.comm->capDone = 0;
    set(111);
    until_done();
    ASSERT_EQ(manage.comm->capDone, 1);
    const auto files = stored();
    ASSERT_EQ(files.size(), 1u);
    const std::string stem = files.begin()->first;
    uint8_t *words = manage.shmaddr_ext_image[0] + SHM_EXT_IMAGE_HEADER;
    const std::vector<uint8_t> picture(words, words + XGA_BYTES);
    ASSERT_NE(std::count(picture.begin(), picture.end(), 0), (long)picture.size()) << "the bars were captured";

    struct Failure {
        const char *what, *name, *control;
        bool shorten;
    };
    const Failure failures[] = {
        {"the helper fails", ".bmp", "fail\n", false},
        {"a BSG a byte short", ".bmp", "", true},
        {"a name outside the folder", "../x.bmp", "", false},
    };
    const std::string bsg = "/mnt/ext/bmp/" + stem + ".bsg";
    std::ifstream in(bsg, std::ios::binary);
    const std::vector<char> whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(whole.size(), 2379390u);
    last_mem->lstCapture.fileBmp = 1;
    memset(words, 0, XGA_BYTES);
    ASSERT_EQ(c_core_cap_write_xga_img(), 0);
    for (const Failure &f : failures) {
        std::ofstream(process_support::state_dir() + "/usbfile.control") << f.control;
        std::ofstream(bsg, std::ios::binary).write(whole.data(), (long)whole.size() - (f.shorten ? 1 : 0));
        const std::string name = f.name[0] == '.' && f.name[1] == 'b' ? stem + f.name : f.name;
        snprintf(manage.comm->capName, sizeof manage.comm->capName, "%s", name.c_str());
        manage.comm->capDone = 0;
        set(36);
        until_done();
        EXPECT_EQ(manage.comm->capDone, 2) << f.what;
        EXPECT_EQ(last_mem->lstCapture.fileBmp, 1) << f.what;
    }
    std::ofstream(bsg, std::ios::binary).write(whole.data(), (long)whole.size());

    snprintf(manage.comm->capName, sizeof manage.comm->capName, "%s.bmp", stem.c_str());
    manage.comm->capDone = 0;
    testing::internal::CaptureStdout();
    set(36);
    until_done();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(manage.comm->capDone, 1);
    EXPECT_EQ(last_mem->lstCapture.fileBmp, 0) << "the stored setting is back";
    EXPECT_NE(out.find("c_core_init:HARDWARE RESET START"), std::string::npos) << out;
    memset(words, 0, XGA_BYTES);
    ASSERT_EQ(c_core_cap_read_xga_img(), 0);
    size_t differ = 0;
    for (size_t i = 0; i < XGA_BYTES; i++)
        differ += i % 4 != 3 && words[i] != picture[i];
    EXPECT_EQ(differ, 0u) << "the picture memory holds the stored picture";
}

// STATUS -> EVENT LOG -> USB MEMORY lists the USB memory's log folder (the
// first row chosen, in blue; the second row holds the other file); FILE
// DELETE, DELETE YES shows the red message line while c_core syncs, removes
// the chosen file, and the list loses its row.
TEST_F(UsbLive, TheLogFileListListsAndDeletesAFile)
{
    if (access("/usr/bin/xdotool", X_OK) != 0 || access("/usr/bin/import", X_OK) != 0)
        GTEST_SKIP() << "xdotool or ImageMagick is not installed";
    mkdir("/mnt/ext/log", 0777);
    for (const char *name : {"/mnt/ext/log/LOG00.TXT", "/mnt/ext/log/LOG01.TXT"})
        std::ofstream(name) << "log\n";
    start_screen();
    if (HasFatalFailure())
        return;
    // The list form lies at y 28; its rows are 22 high from y 90, the name
    // column at x 180, 280 wide.
    auto name_cell = [this](int row) { return pixels(180, 28 + 90 + 22 * row, 280, 22); };
    press("s");         // STATUS
    press("F1");        // EVENT LOG
    press("F6", 108);   // USB MEMORY: the file list opens
    bool listed = false;
    ASSERT_TRUE(run_loop([&] {
        const auto first = name_cell(0), second = name_cell(1);
        listed = count_colour(first, 0, 0, 255) > 1000 && count_colour(second, 255, 255, 255) < second.size() / 3;
        return listed;
    }, 60s)) << "the list does not show two files, the first chosen\n" << screen->output();

    press("F4");        // FILE DELETE
    bool red = false;
    process_support::Child xdo({"/usr/bin/xdotool", "mousemove", "512", "384", "key", "F1"});  // DELETE YES
    bool asked = false, ended = false;
    EXPECT_TRUE(run_loop([&] { return ended; }, 60s, [&](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        if (g.id != MSGID_GUI || g.getf)
            return;
        if (g.action == 118 && !asked) {
            asked = true;
            // The display program waits for the sync: its message line is shown.
            for (auto until = std::chrono::steady_clock::now() + 30s; !red && std::chrono::steady_clock::now() < until;)
                red = count_colour(pixels(30, 28 + 470, 970, 38), 255, 0, 0) > 20;
        }
        ended = asked && g.action == 26;
    })) << screen->output();
    xdo.wait_exit(60s);
    EXPECT_TRUE(red) << "no message line while deleting";
    EXPECT_NE(access("/mnt/ext/log/LOG00.TXT", F_OK), 0) << "the chosen file is deleted";
    EXPECT_EQ(access("/mnt/ext/log/LOG01.TXT", F_OK), 0) << "the other file stays";
    EXPECT_TRUE(run_loop([&] { return count_colour(name_cell(1), 255, 255, 255) == name_cell(1).size() / 3; }, 60s))
        << "the second row is still filled";
    EXPECT_GT(count_colour(name_cell(0), 0, 0, 255), 1000u) << "the remaining file is chosen";
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// The service menu's SDI CALIBRATION opens the debug page on link A of the
// HD input: after its reset the working rows 3-12 read "---" while rows 1-2
// show the simulated CLI and temperature; REF TEMP brings in REF_TEMP_HD,
// PRESET the HD_5M point, and after DONE CAL the stored HD_5M shows the
// same point.
TEST_F(UsbLive, TheDebugPageFollowsACableCalibration)
{
    if (access("/usr/bin/xdotool", X_OK) != 0 || access("/usr/bin/import", X_OK) != 0)
        GTEST_SKIP() << "xdotool or ImageMagick is not installed";
    // The service menu opens on the key 'Y' (89).
    const std::string digest = run("printf 't:89' | sha256sum | cut -c1-64");
    std::ofstream("/mnt/cfg/service_menu.key") << "sha256 t " << digest;
    // Slot 0's unit reads 400 for its temperature and 612 for link A's HD CLI.
    ASSERT_EQ(process_support::sim_control("reg 0x887004 2 400"), "ok");
    ASSERT_EQ(process_support::sim_control("reg 0x887006 2 612"), "ok");
    start_screen();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(run_loop([] { return pDebugD && pDebugD->tAdData[0].adHdCli[0] == 612; }, 60s)) << "no CLI reading";
    press("y");
    ASSERT_TRUE(run_loop([&] { return screen->has_line("GUI: service menu opened"); }, 60s)) << screen->output();
    press("F6", 108);  // SDI CALIBRATION: the debug page
    // Row r of the page at y 80 + 30 r (under the form's 28), 22 high;
    // stored link A at x 190, working link A at x 390, 78 wide.
    auto working = [this](int row) { return pixels(390, 28 + 80 + 30 * row, 78, 22); };
    auto stored = [this](int row) { return pixels(190, 28 + 80 + 30 * row, 78, 22); };
    auto flat = [&](int row) { const int n = ink_rows(working(row), 78); return n > 0 && n <= 3; };
    auto number = [&](const std::vector<uint8_t> &cell) { return ink_rows(cell, 78) >= 5; };
    std::string seen;
    ASSERT_TRUE(run_loop([&] {
        seen.clear();
        bool ok = true;
        for (int row = 1; row <= 12; row++) {
            const bool want = row <= 2 ? number(working(row)) : flat(row);
            seen += std::to_string(ink_rows(working(row), 78)) + " ";
            ok = ok && want;
        }
        return ok;
    }, 60s)) << "working rows 1-12, ink rows: " << seen << "\n" << screen->output();

    press("F1", 458);  // REF TEMP
    EXPECT_TRUE(run_loop([&] { return number(working(3)) && flat(5); }, 60s)) << "no REF_TEMP_HD";
    press("F2");       // CABLE SETTING
    press("F2", 458);  // PRESET: HD_5M
    EXPECT_TRUE(run_loop([&] { return number(working(5)) && flat(6); }, 60s)) << "no HD_5M";
    for (int length = 1; length < 8; length++)
        press("F2", 458);  // the other seven lengths
    EXPECT_EQ(pDebugD->calibDataHd_temp[0][0][0], 612);
    EXPECT_NE(ink_mask(stored(5)), ink_mask(working(5))) << "the stored point is already the new one";
    press("F5", 475);      // DONE CAL
    EXPECT_TRUE(run_loop([&] { return pDebugD->calibDataHd[0][0][0] == 612; }, 60s)) << "the point is not stored";
    EXPECT_TRUE(run_loop([&] { return number(stored(5)) && ink_mask(stored(5)) == ink_mask(working(5)); }, 60s))
        << "the stored HD_5M does not show the point";
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

}  // namespace

namespace {

// The helper's request queue.
struct msqid_ds usbfile_queue()
{
    struct msqid_ds q = {};
    msgctl(manage.msgid_usbfile, IPC_STAT, &q);
    return q;
}

// Messages of no kind into c_core's inbox every 50 ms, as the interval
// ticks of a running instrument come (this set-up has none): c_core looks
// at its helper after every message.
class Pulse {
public:
    Pulse()
        : beat([this] {
              MSG_BUF m = {};
              m.my_msg_type = 1;
              while (on) {
                  msgsnd(manage.msgid_main, &m, sizeof m.body, IPC_NOWAIT);
                  std::this_thread::sleep_for(50ms);
              }
          })
    {
    }
    ~Pulse()
    {
        on = false;
        beat.join();
    }

private:
    std::atomic<bool> on{true};
    std::thread beat;
};

}  // namespace

// The USB file helper killed while it copies, or holding a copy past its
// bound: the store ends failed (capDone 2, the failure message) with a line
// naming the helper, which is started again, and the next store succeeds.
TEST_F(UsbLive, AHelperKilledOrHungFailsItsStoreAndIsStartedAgain)
{
    set(35);
    const Pulse pulse;
    const std::string control = process_support::state_dir() + "/usbfile.control";
    const struct {
        bool kill;
        const char *line;
    } cases[] = {{true, "ERROR!:/work/usbfile ended (signal 9); started again\n"},
                 {false, "ERROR!:/work/usbfile did not answer within 20 s; started again\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(control) << "delay 600000\n";
        manage.comm->capDone = 0;
        testing::internal::CaptureStdout();
        set(111);
        // Until the helper holds the first of the two copies, its delay
        // taken off the control file.
        ASSERT_TRUE(run_loop(
            [&] { return usbfile_queue().msg_qnum == 1 && std::filesystem::file_size(control) == 0; }, 60s));
        if (c.kill)
            ASSERT_TRUE(process_support::signal_own(usbfile_queue().msg_lrpid, SIGKILL, "the USB file helper"));
        const Replies failed = until_done();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(manage.comm->capDone, 2);
        EXPECT_TRUE(failed.types.empty());
        EXPECT_EQ(count(out, "*** USB FILE WRITE FAILED ***\n"), 1u) << out;
        EXPECT_EQ(count(out, c.line), 1u) << out;

        const size_t stems = stored().size();
        manage.comm->capDone = 0;
        testing::internal::CaptureStdout();
        set(111);
        const Replies r = until_done();
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.types, (std::vector<int>{0, 1}));
        EXPECT_EQ(manage.comm->capDone, 1);
        EXPECT_EQ(count(out, "*** USB FILE WRITE COMPLETE ***\n"), 1u) << out;
        EXPECT_EQ(stored().size(), stems + 1);
    }
}
