// The remote MAKE, capture-display and list-value commands end to end: a line client on
// the remote transport's port, the display program on an X display and the
// front-panel key program between them, against c_core on simulated units
// (this test process is c_core itself, with the bridge simulator and the
// USB I/O helpers beside it).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "full_medium.h"
#include "live_core.h"
#include "panel_keys.h"
#include "recall_data.h"
#include "remote_files.h"
#include "x_display.h"

using namespace std::chrono_literals;

namespace {

const std::string LOG_PATH = REMOTE_FILE_DIR "/" REMOTE_LOG_FILE, DUMP_PATH = REMOTE_FILE_DIR "/" REMOTE_DUMP_FILE;

// An SDI unit in slot 0, a composite unit in slot 1.
class MakeOnCore : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 1 composite\n"; }

    static bool tools_present()
    {
        return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xdotool", X_OK) == 0 &&
               access("/usr/bin/nc", X_OK) == 0;
    }
    // Window 0 on the waveform page of slot 0, unless a test sets another.
    void SetUp() override
    {
        LiveCore::SetUp();
        if (!tools_present())
            GTEST_SKIP() << "Xvfb, xdotool or nc is not installed";
        last_mem->lstPanel.displayNo = 0;
        last_mem->lstPresetData[0].pstDisplay.mode = 0;
    }
    void start_screen()
    {
        xvfb = start_xvfb();
        ASSERT_TRUE(xvfb);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        keys = std::make_unique<process_support::Child>(std::vector<std::string>{USBKEY_SIM_PATH});
        display = std::make_unique<process_support::Child>(std::vector<std::string>{C_SCREEN_PATH});
        ASSERT_TRUE(run_loop([&] { return display->has_line("GUI: Get Parameter [END]"); }, 180s))
            << display->output();
        // Until the window is on the display: the key program's keys go to it.
        process_support::Child shown({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "KT3470"});
        ASSERT_TRUE(run_loop([&] { return shown.wait_exit(0s).has_value(); }, 60s)) << "no window on the display";
        remote = std::make_unique<process_support::Child>(std::vector<std::string>{REMOTE_SIM_PATH});
        ASSERT_TRUE(remote->wait_for_line("remote_sim: remote panel on", 10s)) << remote->output();
    }
    void TearDown() override
    {
        remote.reset();
        display.reset();
        keys.reset();
        xvfb.reset();
        LiveCore::TearDown();
    }
    // Sends the lines with nc and runs c_core until nc has printed as many
    // answers; `each` looks at c_core's state after every message.
    std::vector<std::string> over_nc(const std::vector<std::string> &lines,
                                     const std::function<void()> &each = nullptr,
                                     const std::function<void(const MSG_BUF &)> &seen = nullptr)
    {
        std::string text;
        for (const std::string &l : lines) {
            for (char c : l)
                text += c == '%' ? std::string("%%") : std::string(1, c);  // printf's format
            text += "\\n";
        }
        process_support::Child nc({"/bin/bash", "-c", "printf '" + text + "' | nc -q 60 127.0.0.1 10005"});
        std::vector<std::string> answers;
        run_loop(
            [&] {
                if (each)
                    each();
                answers.clear();
                for (const std::string &l : nc.lines())
                    answers.push_back(l.substr(0, l.find('\r')));
                return answers.size() >= lines.size();
            },
            120s, seen);
        return answers;
    }
    std::string panel_keys()
    {
        std::ifstream log(process_support::state_dir() + "/panel_keys.log");
        std::stringstream s;
        s << log.rdbuf();
        return s.str();
    }
    std::unique_ptr<process_support::Child> xvfb, keys, display, remote;
};

// MAKE LOG on an SDI window: c_core posts {1786, window} and key 8; the
// display program writes the log file, and "OK" comes after it. The other
// MAKE values and windows are refused at once; CAP:DISPLAY under screen
// capture stores the capture view and presses the capture key.
TEST_F(MakeOnCore, MakeLogAnswersAfterTheFileAndCaptureDisplayPressesCapture)
{
    start_screen();
    if (HasFatalFailure())
        return;
    unlink(LOG_PATH.c_str());
    bool posted = false, released = false, file_at_release = false;
    const auto answers = over_nc(
        {"REMOTE:REPLY ON", "MAKE LOG"},
        [&] {
            const PARM_CHG_ST &p = manage.comm->param[0];
            posted |= p.action == 1786 && p.slot_disp == 0;
        },
        [&](const MSG_BUF &m) {
            // The display program's end of the remote change's key operation
            // (26 with its key code 8), which releases the held "OK".
            GUI_MSG_ST g;
            msg_decode(m, g);
            if (g.id == MSGID_GUI && !g.getf && g.action == 26 && g.param.sht_par == 8 && posted && !released) {
                released = true;
                struct stat st;
                file_at_release = stat(LOG_PATH.c_str(), &st) == 0;
            }
        });
    EXPECT_EQ(answers, (std::vector<std::string>{"OK", "OK"})) << display->output();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(released) << "the reply did not wait for the display program";
    EXPECT_TRUE(file_at_release) << "no " << LOG_PATH << " when the display program ended its key operation";
    struct stat st;
    EXPECT_EQ(stat(LOG_PATH.c_str(), &st), 0) << "no " << LOG_PATH << "\n" << display->output();
    EXPECT_NE(panel_keys().find("key 8 "), std::string::npos) << panel_keys();

    EXPECT_EQ(over_nc({"MAKE DUMP", "MAKE 5", "MAKE ?"}), (std::vector<std::string>{"ERR 3", "ERR 2", "ERR 2"}));

    last_mem->lstCapture.target = 0;
    EXPECT_EQ(over_nc({"CAP:DISPLAY HOLD"}), std::vector<std::string>{"OK"}) << display->output();
    EXPECT_EQ(last_mem->lstCapture.display, 1);
    EXPECT_TRUE(run_loop([&] { return panel_keys().find("key 80 ") != std::string::npos; }, 30s)) << panel_keys();

    last_mem->lstPresetData[0].pstDisplay.inputNo = 1;  // the composite unit
    EXPECT_EQ(over_nc({"MAKE LOG"}), std::vector<std::string>{"ERR 3"});
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// The page code of a soft-key page, as the display program stores it in
// menuUp and menuDown ("recall GROUP INDEX PAGE" of the menu pages).
int page_code(const std::string &page)
{
    std::ifstream pages(MENU_PAGES_TXT);
    for (std::string line; std::getline(pages, line);) {
        std::istringstream words(line);
        std::string kind, name;
        int group, index;
        if (words >> kind >> group >> index >> name && kind == "recall" && name == page)
            return group * 256 + index;
    }
    ADD_FAILURE() << "no page " << page;
    return -1;
}

// The display program's ends of its key operations: the panel key codes
// that its parameter 26 carries, as c_core receives them.
struct KeyEnds {
    std::vector<int> codes;
    std::function<void(const MSG_BUF &)> seen = [this](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        if (g.id == MSGID_GUI && !g.getf && g.action == 26)
            codes.push_back(g.param.sht_par);
    };
    // A key the display program reads but that does nothing in the window's
    // state (a waveform channel key outside the waveform) ends its frame
    // with its code negated: it was still read as that key.
    bool has(int code) const
    {
        return std::find_if(codes.begin(), codes.end(), [code](int c) { return c == code || c == -code; }) !=
               codes.end();
    }
};

// Every panel key of the key program's table, pressed through c_core's key
// queue by the remote panel's KEY n, is read by the display program as the
// same panel key as the workstation key typed on its window: each ends a key
// operation of its own code (negated where the key does nothing there).
TEST_F(MakeOnCore, EveryPanelKeyThroughTheKeyQueueActsAsTheKeyTyped)
{
    start_screen();
    if (HasFatalFailure())
        return;
    KeyEnds ends;
    for (const PANEL_KEY_ST &k : PANEL_KEY_TBL) {
        const std::string what = std::to_string(k.code) + " (" + k.name + ")";
        ends.codes.clear();
        REM_MSG_ST m = {};
        m.my_msg_type = 1;
        m.id = MSGID_RMTPNL;
        snprintf(m.string.multi[0], sizeof m.string.multi[0], "KEY");
        snprintf(m.string.multi[1], sizeof m.string.multi[1], "%u", k.code);
        strcpy(m.string.multi[2], REM_MSG_END);
        ASSERT_EQ(msg_send(manage.msgid_main, m), 0);
        EXPECT_TRUE(run_loop([&] { return ends.has(k.code); }, 30s, ends.seen))
            << what << " through the remote panel; ends: " << ::testing::PrintToString(ends.codes);
        ends.codes.clear();
        process_support::Child typed({"/usr/bin/xdotool", "key", std::string(k.shift ? "shift+" : "") + k.keysym});
        EXPECT_TRUE(run_loop([&] { return ends.has(k.code); }, 30s, ends.seen))
            << what << " typed; ends: " << ::testing::PrintToString(ends.codes);
        typed.wait_exit(30s);
    }
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// The status commands show their pages with the pages' own soft keys, each
// answered once the display program has carried out its last key; the
// capture display is released by the capture key that CAP:DISPLAY presses,
// so that the next CAPTURE key takes its picture.
TEST_F(MakeOnCore, StatusPagesShowTheirKeysAndTheNextCaptureKeyTakesItsPicture)
{
    start_screen();
    if (HasFatalFailure())
        return;
    const PRESET_DATA_ST &w = last_mem->lstPresetData[0];
    const auto shown = [&] { return w.pstDisplay.menuUp * 256 + w.pstDisplay.menuDown; };
    const struct {
        const char *command;
        short page;
        const char *keys;
    } pages[] = {
        {"STATUS:DUMP", 1, "statusDumpMenu"},
        {"STATUS:LOG", 14, "statusLogMenu"},
        {"STATUS:DUMP", 1, "statusDumpMenu"},
        {"STATUS:ANC:SMPTE:EIA_708", 10, "statusEia708Menu"},
    };
    EXPECT_EQ(over_nc({"REMOTE:REPLY ON"}), std::vector<std::string>{"OK"});
    for (const auto &p : pages) {
        EXPECT_EQ(over_nc({p.command}), std::vector<std::string>{"OK"}) << p.command << "\n" << display->output();
        EXPECT_EQ(w.pstDisplay.mode, 4) << p.command;
        EXPECT_EQ(w.pstStatSdi.statusMode, p.page) << p.command;
        EXPECT_TRUE(run_loop([&] { return shown() == page_code(p.keys); }, 30s))
            << p.command << ": the soft keys of page " << shown() << ", not " << p.keys;
    }

    last_mem->lstCapture.target = 0;
    EXPECT_EQ(over_nc({"CAP:DISPLAY REAL"}), std::vector<std::string>{"OK"}) << display->output();
    EXPECT_EQ(manage.remote_capture_enable, 0u) << "the capture key did not reach the display program";
    const char *grab = "/tmp/cap_xga.bmp";
    unlink(grab);
    KeyEnds ends;
    process_support::Child typed({"/usr/bin/xdotool", "key", "b"});
    EXPECT_TRUE(run_loop([&] { return ends.has(80); }, 60s, ends.seen)) << display->output();
    EXPECT_EQ(access(grab, F_OK), 0) << "the CAPTURE key took no picture";
    typed.wait_exit(30s);
}

// CAP:DISPLAY under screen capture answers once the capture its key 80
// starts has ended: "OK" when it did, "ERR 2" when it failed (here the
// capture's read of the capture control register gets no answer from the
// bridge, armed when the display program asks c_core to capture).
TEST_F(MakeOnCore, CaptureDisplayAnswersItsCapturesFailure)
{
    start_screen();
    if (HasFatalFailure())
        return;
    last_mem->lstCapture.target = 0;
    EXPECT_EQ(over_nc({"REMOTE:REPLY ON"}), std::vector<std::string>{"OK"});
    const struct {
        bool fails;
        const char *answer;
        int end_flag;
    } cases[] = {{false, "OK", 1}, {true, "ERR 2", 2}, {false, "OK", 1}};
    for (const auto &c : cases) {
        bool armed = false;
        manage.comm->captureEndFlag = 0;
        const auto answers = over_nc({"CAP:DISPLAY REAL"}, nullptr, [&](const MSG_BUF &m) {
            GUI_MSG_ST g;
            msg_decode(m, g);
            if (c.fails && !armed && g.id == MSGID_GUI && !g.getf && g.action == 41)
                armed = process_support::sim_control("hold 0x800012 2 never") == "ok";
        });
        EXPECT_EQ(answers, std::vector<std::string>{c.answer}) << c.fails << "\n" << display->output();
        EXPECT_EQ(armed, c.fails);
        EXPECT_EQ(manage.comm->captureEndFlag, c.end_flag) << c.fails;
        EXPECT_EQ(process_support::sim_control("hold off"), "ok");
    }
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// Key commands answered while an SNMP manager asks every 100 ms: each SNMP
// get is answered in its turn without ending the key command's hold, every
// key command answers "OK" once its key is carried out, and every key acts
// once.
TEST_F(MakeOnCore, KeyCommandsBesideSnmpGetsAnswerOkAndActOnce)
{
    start_screen();
    if (HasFatalFailure())
        return;
    const int snmp_replies = manage.msgid_snmp;
    ASSERT_GE(snmp_replies, 0);
    std::vector<std::string> lines = {"REMOTE:REPLY ON"};
    for (int i = 0; i < 10; i++)
        for (const char *c : {"DISPLAY 2", "DISPLAY 1"})
            lines.push_back(c);
    KeyEnds ends;
    const size_t keys_before = panel_keys().size();  // the log outlives a test
    int asked = 0, answered = 0;
    auto next_get = Clock::now();
    const auto answers = over_nc(lines, [&] {
        if (Clock::now() >= next_get) {
            REM_MSG_ST get = {};
            get.id = MSGID_SNMP;
            snprintf(get.string.multi[0], sizeof get.string.multi[0], "DISPLAY");
            snprintf(get.string.multi[1], sizeof get.string.multi[1], "?");
            strcpy(get.string.multi[2], REM_MSG_END);
            if (msg_send(manage.msgid_main, get, 0, 4711) == 0)  // the manager's own type
                asked++;
            next_get = Clock::now() + 100ms;
        }
        MSG_ST r;
        while (msg_receive(snmp_replies, r, IPC_NOWAIT, 4711) >= 0) {
            answered++;
            EXPECT_TRUE(strcmp(r.temp, "1") == 0 || strcmp(r.temp, "2") == 0) << r.temp;
        }
    }, ends.seen);
    EXPECT_EQ(answers, std::vector<std::string>(lines.size(), "OK")) << display->output();
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(run_loop([&] {
        MSG_ST r;
        while (msg_receive(snmp_replies, r, IPC_NOWAIT, 4711) >= 0)
            answered++;
        return answered == asked;
    }, 30s)) << answered << " of " << asked << " SNMP gets answered";
    // Each key was pressed and carried out once per command.
    std::istringstream log(panel_keys().substr(keys_before));
    int pressed = 0;
    for (std::string line; std::getline(log, line);)
        pressed += line.rfind("key 9 ", 0) == 0 || line.rfind("key 10 ", 0) == 0;
    EXPECT_EQ(pressed, 20) << panel_keys();
    EXPECT_EQ(std::count(ends.codes.begin(), ends.codes.end(), 9) + std::count(ends.codes.begin(), ends.codes.end(), 10),
              20);
    EXPECT_EQ(last_mem->lstPanel.displayNo, 0);
}

// PICTURE:S_IMPOSE:STD shows the caption overlay: the picture key and its
// SUPER IMPOSE soft key open the overlay's page.
TEST_F(MakeOnCore, TheCaptionStandardShowsTheOverlay)
{
    last_mem->lstPanel.displayNo = 0;
    last_mem->lstPanel.displayMultiSel = 1;
    last_mem->lstPresetData[0].pstDisplay.mode = 2;
    last_mem->lstPresetData[0].pstPicture.mode = 0;
    start_screen();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(over_nc({"REMOTE:REPLY ON", "PICTURE:S_IMPOSE:STD ARIB"}), (std::vector<std::string>{"OK", "OK"}))
        << display->output();
    const PRESET_DATA_ST &w = last_mem->lstPresetData[0];
    EXPECT_EQ(w.pstPicture.ccStd, 2);
    EXPECT_TRUE(run_loop([&] { return w.pstPicture.mode == 1; }, 30s))
        << "the picture page " << w.pstPicture.mode << " is not the overlay's";
}

// A locked 1080i/59.94 input on slot 0, link A.
class DumpOnCore : public MakeOnCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nlink 0 A 0xA900\n"; }
};

// The simulator's composed line goes through c_core's whole-line dump read
// into the display program's dump buffers, and MAKE DUMP on the dump page
// writes it: the rows hold the composed words from the EAV on.
TEST_F(DumpOnCore, MakeDumpWritesTheComposedLine)
{
    ASSERT_TRUE(run_loop([] { return last_mem->lstPresetData[0].pstSdiCommon.fmtSignal == 0; }, 120s));
    last_mem->lstPanel.displayMultiSel = 1;
    last_mem->lstPanel.displayNo = 0;
    PRESET_DATA_ST &p = last_mem->lstPresetData[0];
    p.pstDisplay.inputNo = 0, p.pstDisplay.mode = 4;
    p.pstStatSdi.statusMode = 1, p.pstStatSdi.dumpMode = 0, p.pstStatSdi.dumpDisplay = 0;
    ASSERT_EQ(process_support::sim_control("dumpline 0 hd 2200 1920 0x41 0x05 0x10 0x20"), "ok");
    start_screen();
    if (HasFatalFailure())
        return;
    unlink(DUMP_PATH.c_str());
    EXPECT_EQ(over_nc({"REMOTE:REPLY ON", "MAKE DUMP"}), (std::vector<std::string>{"OK", "OK"})) << display->output();
    std::ifstream in(DUMP_PATH, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    ASSERT_EQ(lines.size(), 8u + 2200u) << display->output();
    EXPECT_EQ(lines[7], "ADDR:Y  ,C");
    const struct {
        int row;
        const char *text;
    } rows[] = {{0, "1920:3FF,3FF"}, {8, "1928:000,200"}, {11, "1931:241,200"}, {12, "1932:205,200"},
                {13, "1933:102,200"}, {16, "1936:178,200"}, {276, "2196:3FF,3FF"}, {280, "0000:058,200"}};
    for (const auto &r : rows)
        EXPECT_EQ(lines[8 + r.row], r.text) << "row " << r.row;
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// The whole content of a file; empty when it cannot be read.
std::string file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dump file's rows, without its time line.
std::string dump_rows(const std::string &text) { return text.substr(std::min(text.size(), text.find('\n') + 1)); }

// /tmp and the remote files' folder as the small file systems of this
// program's ctest entry (the sandbox's --tmpfs), checked before anything
// starts: a case that fills them refuses to run on a real disk.
const uint64_t SMALL_TMP = 32 << 20, SMALL_REMOTE_DIR = 1 << 20;
class DumpOnSmallFolders : public DumpOnCore {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(full_medium::small_file_system("/tmp", SMALL_TMP));
        ASSERT_TRUE(full_medium::small_file_system(REMOTE_FILE_DIR, SMALL_REMOTE_DIR));
        DumpOnCore::SetUp();
    }
};

// With /tmp and the remote files' folder full, MAKE CAPTURE, MAKE DUMP and MAKE LOG answer ERR 3 and
// leave their previous files byte for byte, the capture's three files held
// open as a reader would (their removal frees no room); with room again each
// file is written whole. Two MAKE DUMPs in a row of a changed line dump each
// line as it was when its command came.
TEST_F(DumpOnSmallFolders, AFullFolderFailsTheMakeAndKeepsTheFilesAndEachDumpReadsTheLineAnew)
{
    ASSERT_TRUE(run_loop([] { return last_mem->lstPresetData[0].pstSdiCommon.fmtSignal == 0; }, 120s));
    last_mem->lstPanel.displayMultiSel = 1;
    last_mem->lstPanel.displayNo = 0;
    last_mem->lstCapture.target = 0;
    PRESET_DATA_ST &p = last_mem->lstPresetData[0];
    p.pstDisplay.inputNo = 0, p.pstDisplay.mode = 4;
    p.pstStatSdi.statusMode = 1, p.pstStatSdi.dumpMode = 0, p.pstStatSdi.dumpDisplay = 0;
    const auto line = [](int word) {
        return process_support::sim_control("dumpline 0 hd 2200 1920 " + std::to_string(word) + " 0x05 0x10 0x20");
    };
    ASSERT_EQ(line(0x41), "ok");
    start_screen();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> capture = {"/tmp/cap_org.bmp", "/tmp/cap_mpx.bmp", "/tmp/cap_org.bsg"};
    const std::vector<std::string> remote = {DUMP_PATH, LOG_PATH};
    const auto contents = [](const std::vector<std::string> &paths) {
        std::vector<std::string> c;
        for (const std::string &path : paths)
            c.push_back(file_text(path));
        return c;
    };
    // One command at a time: a command that comes before the display program
    // has written the previous one's file answers that one at once.
    const auto make_all = [&] {
        for (const char *make : {"MAKE CAPTURE", "MAKE DUMP", "MAKE LOG"})
            ASSERT_EQ(over_nc({make}), std::vector<std::string>{"OK"}) << make << "\n" << display->output();
    };
    ASSERT_EQ(over_nc({"REMOTE:REPLY ON"}), std::vector<std::string>{"OK"});
    make_all();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> good_capture = contents(capture), good_remote = contents(remote);
    for (size_t i = 0; i < good_capture.size(); i++)
        ASSERT_FALSE(good_capture[i].empty()) << capture[i];
    {
        std::vector<int> held;
        for (const std::string &path : capture)
            held.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        full_medium::Filler full("/tmp", SMALL_TMP);
        EXPECT_EQ(over_nc({"MAKE CAPTURE"}), std::vector<std::string>{"ERR 3"});
        EXPECT_TRUE(contents(capture) == good_capture) << "the previous capture's files changed";
        for (int fd : held)
            close(fd);
    }
    {
        full_medium::Filler full(REMOTE_FILE_DIR, SMALL_REMOTE_DIR);
        for (const char *make : {"MAKE DUMP", "MAKE LOG"})
            EXPECT_EQ(over_nc({make}), std::vector<std::string>{"ERR 3"}) << make << "\n" << display->output();
        EXPECT_TRUE(contents(remote) == good_remote) << "the previous dump or log file changed";
    }
    make_all();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> now = contents(capture);
    EXPECT_EQ(now[0].size(), good_capture[0].size());
    EXPECT_EQ(now[1].size(), good_capture[1].size());
    EXPECT_EQ(now[2], now[0] + now[2].substr(std::min(now[2].size(), now[0].size())));
    EXPECT_EQ(now[2].size(), now[0].size() + sizeof(T_RECALL_BUF));
    EXPECT_EQ(dump_rows(file_text(DUMP_PATH)), dump_rows(good_remote[0]));
    EXPECT_FALSE(file_text(LOG_PATH).empty());

    // Each dump of a line changed between two commands shows its own line.
    for (int n = 0; n < 10; n++) {
        SCOPED_TRACE(n);
        ASSERT_EQ(line(0x42 + n % 2), "ok");
        ASSERT_EQ(over_nc({"MAKE DUMP"}), std::vector<std::string>{"OK"});
        const std::string first = dump_rows(file_text(DUMP_PATH));
        ASSERT_EQ(line(0x41), "ok");
        ASSERT_EQ(over_nc({"MAKE DUMP"}), std::vector<std::string>{"OK"});
        EXPECT_NE(dump_rows(file_text(DUMP_PATH)), first);
    }
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// A remote set answered OK is the value in force once the display program
// has carried the change out (its key operation ended, which releases the
// OK) and shown it: the numeric scale units the colour matrix's list
// offers, and none that it withholds; the dump's DECIMAL view only in
// editions 11 and 12. A refused set keeps the value.
TEST_F(DumpOnCore, RemoteSetsOfListValuesAreInForceAfterTheDisplayShowsThem)
{
    start_screen();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> ok = {"OK", "OK"};
    EXPECT_EQ(over_nc({"REMOTE:REPLY ON", "WFM:MATRIX GBR"}), ok) << display->output();
    EXPECT_EQ(over_nc({"WFM:SCALE:UNIT 150%", "WFM:SCALE:UNIT 255", "WFM:SCALE:UNIT FF", "WFM:SCALE:UNIT 4",
                       "WFM:SCALE:UNIT ?"}),
              (std::vector<std::string>{"OK", "ERR 2", "ERR 2", "ERR 2", "150%"}));
    for (const char *unit : {"1023", "3FF", "1023,255"}) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(over_nc({"WFM:MATRIX YCBCR", std::string("WFM:SCALE:UNIT ") + unit}), ok) << display->output();
        // Another change the display program carries out: its page handlers
        // have drawn the list with the value by then.
        EXPECT_EQ(over_nc({"WFM:PERSISTENCE ON", "WFM:PERSISTENCE OFF", "WFM:SCALE:UNIT ?", "WFM:MATRIX ?"}),
                  (std::vector<std::string>{"OK", "OK", unit, "YCBCR"}));
    }
    EXPECT_EQ(over_nc({"WFM:SCALE:UNIT 150%", "WFM:SCALE:UNIT ?"}), (std::vector<std::string>{"ERR 2", "1023,255"}));

    EXPECT_EQ(over_nc({"STATUS:DUMP", "STATUS:DUMP:DISPLAY BINARY"}), ok) << display->output();
    EXPECT_EQ(over_nc({"STATUS:DUMP:DISPLAY DECIMAL", "STATUS:DUMP:DISPLAY 3", "STATUS:DUMP:DISPLAY COMPO",
                       "STATUS:DUMP:DISPLAY ?"}),
              (std::vector<std::string>{"ERR 2", "ERR 2", "OK", "COMPO"}));
    EXPECT_EQ(last_mem->lstPresetData[0].pstStatSdi.dumpDisplay, 1);
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

// A 3G-SDI unit in slot 0 with a locked 1080i/59.94 single link.
class ThreeGOnCore : public MakeOnCore {
protected:
    std::string scenario() const override { return "slot 0 3g-sdi\nslot 1 audio\nlink 0 A 0xA900\n"; }
};

// The unit's automatic detection decides its link format: a set of another
// one is refused, and the window keeps its scale unit (the display program
// would reset it for the 3G link's list the moment the format changed).
TEST_F(ThreeGOnCore, ALinkFormatTheDetectionWouldUndoIsRefusedAndTheScaleUnitKept)
{
    ASSERT_TRUE(run_loop([] { return last_mem->lstPresetData[0].pstSdiCommon.fmtSignal == 0; }, 120s));
    start_screen();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(over_nc({"REMOTE:REPLY ON", "WFM:SCALE:UNIT HDV,SDV"}), (std::vector<std::string>{"OK", "OK"}))
        << display->output();
    EXPECT_EQ(over_nc({"SYS:UNIT:LINK_FORMAT 1 3G", "SYS:UNIT:LINK_FORMAT 1 DUAL", "SYS:UNIT:LINK_FORMAT 1 SINGLE"}),
              (std::vector<std::string>{"ERR 2", "ERR 2", "OK"}));
    EXPECT_EQ(over_nc({"WFM:PERSISTENCE ON", "WFM:PERSISTENCE OFF", "SYS:UNIT:LINK_FORMAT 1 ?", "WFM:SCALE:UNIT ?"}),
              (std::vector<std::string>{"OK", "OK", "SINGLE", "HDV,SDV"}));
    EXPECT_EQ(last_mem->lstPresetData[0].pstWfm.scaleUnit, 1);
    EXPECT_FALSE(display->wait_exit(0s).has_value()) << display->output();
}

} // namespace
