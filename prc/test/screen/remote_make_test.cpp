// The remote MAKE and capture-display commands end to end: a line client on
// the remote transport's port, the display program on an X display and the
// front-panel key program between them, against c_core on simulated units
// (this test process is c_core itself, with the bridge simulator and the
// USB I/O helpers beside it).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "live_core.h"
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
        for (const std::string &l : lines)
            text += l + "\\n";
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
    if (!tools_present())
        GTEST_SKIP() << "Xvfb, xdotool or nc is not installed";
    last_mem->lstPanel.displayNo = 0;
    last_mem->lstPresetData[0].pstDisplay.mode = 0;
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
    if (!tools_present())
        GTEST_SKIP() << "Xvfb, xdotool or nc is not installed";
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

} // namespace
