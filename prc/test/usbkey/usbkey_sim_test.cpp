// The front-panel key program: it records what each key record lights and
// injects the record's key into the X display as real key events.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/msg.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ipc_keys.h"
#include "ipc_msg.h"
#include "panel_keys.h"
#include "process_support.h"
#include "usbkey.h"
#include "test_wait.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

using UsbkeySim = process_support::SandboxTest;
std::string read_file(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Waits until the file exists with content.
std::string wait_file(const std::string &path)
{
    std::string s;
    test_wait::until([&] { return !(s = read_file(path)).empty(); }, 60s, 50ms);
    return s;
}

void light(USBKEY_MSG_ST &k, int led, bool bright)
{
    (bright ? k.brt : k.mid)[LED_TBL[led].pos_byte] |= LED_TBL[led].pos_bit;
}

TEST_F(UsbkeySim, RecordsTheLitPanelAndTheKeysAskedFor)
{
    unsetenv("DISPLAY");
    int qid = msgget(ipc_key(MSGKEY_USBKEY), IPC_CREAT | IPC_MODE);
    ASSERT_GE(qid, 0);
    Child sim({USBKEY_SIM_PATH});
    ASSERT_TRUE(sim.wait_for_line("no X display", 60s));

    USBKEY_MSG_ST k;
    memset(&k, 0, sizeof(k));
    k.id = MSGID_USBKEY;
    k.command = PANEL_KEY_TAB;
    k.count = 2;
    k.brightness = 31;
    k.middle = 2;
    for (int led : {6, 13, 40})
        light(k, led, true);
    for (int led = 0; led < USBKEY_LED_COUNT; led++)
        light(k, led, false);
    k.bklt = BKLT_POWER_OFF | BKLT_ON;
    ASSERT_EQ(msg_send(qid, k), 0);

    std::string keys = wait_file(state_dir() + "/panel_keys.log");
    EXPECT_EQ(keys, "key 38 x2 tab\n");
    std::string panel = read_file(state_dir() + "/panel.txt");
    EXPECT_NE(panel.find("bright: 6 13 40\n"), std::string::npos) << panel;
    EXPECT_NE(panel.find("middle: 0 1 2 3 4 5 7 8 9 10"), std::string::npos) << panel;
    EXPECT_NE(panel.find("backlight: 3\npower_off: 1\npower_switch_no_action: 0\n"), std::string::npos) << panel;

    msgctl(qid, IPC_RMID, nullptr);
    EXPECT_EQ(sim.wait_exit(60s), 0);
}

// c_core's key record reaches the key program: a key parameter from the
// display program is logged as the key, and the panel as it is lit.
TEST_F(UsbkeySim, RecordsWhatCoreSendsForAKeyParameter)
{
    unsetenv("DISPLAY");
    std::ofstream("/work/usbio_Control") << "";
    std::ofstream("/work/usb2io_Control") << "";
    setenv("C_CORE_SECOND_MS", "10", 1);
    Child core({C_CORE_PATH});
    ASSERT_TRUE(core.wait_for_line("c_core:RUN MAIN LOOP.", 120s)) << core.output();
    Child sim({USBKEY_SIM_PATH});
    ASSERT_TRUE(sim.wait_for_line("no X display", 60s));

    GUI_MSG_ST set;
    memset(&set, 0, sizeof(set));
    set.id = MSGID_GUI;
    set.action = 17;  // space
    set.slot_disp = -1;
    ASSERT_EQ(msg_send(msgget(ipc_key(MSGKEY_MAIN), 0), set), 0);

    EXPECT_EQ(wait_file(state_dir() + "/panel_keys.log"), "key 97 x1 space\n");
    std::string panel = read_file(state_dir() + "/panel.txt");
    EXPECT_EQ(panel.rfind("bright:", 0), 0u) << panel;
    EXPECT_NE(panel.find(" 13 "), std::string::npos) << panel;  // the LED that is always lit
}

// An X server of the test's own, on the abstract socket only (the sandbox
// binds the X socket folder read-only), with a screen size of its own so that
// the test knows it reached its own server, and without the reset at the
// last client's exit; no display when none starts.
const int SCREEN_W = 641, SCREEN_H = 479;

struct Xvfb {
    pid_t pid = -1;
    std::string display;
    Xvfb()
    {
        for (int attempt = 0; attempt < 5 && display.empty(); attempt++) {
            std::string name = ":" + std::to_string(600 + (getpid() * 7 + attempt * 53) % 3000);
            std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24";
            pid = fork();
            if (pid == 0) {
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-nolisten",
                       "unix", "-noreset", (char *)nullptr);
                _exit(127);
            }
            test_wait::until(
                [&] {
                    if (waitpid(pid, nullptr, WNOHANG) == pid) {
                        pid = -1;
                        return true;
                    }
                    if (Display *d = XOpenDisplay(name.c_str())) {
                        if (DisplayWidth(d, 0) == SCREEN_W && DisplayHeight(d, 0) == SCREEN_H)
                            display = name;
                        XCloseDisplay(d);
                    }
                    return !display.empty();
                },
                60s, 50ms);
            if (display.empty())
                stop();
        }
    }
    void stop()
    {
        if (pid > 0 && signal_own(pid, SIGTERM, "Xvfb"))
            waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Xvfb() { stop(); }
};

// The next event of the type, waiting within a generous bound.
bool next_event(Display *d, XEvent &e, int type)
{
    return test_wait::until(
        [&] {
            while (XPending(d)) {
                XNextEvent(d, &e);
                if (e.type == type)
                    return true;
            }
            return false;
        },
        60s);
}

// A window of its own on $DISPLAY, shown and focused, that takes key
// presses; nullptr when none shows.
Display *focused_window()
{
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return nullptr;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 640, 480, 0, 0, 0);
    XSelectInput(d, w, KeyPressMask | ExposureMask);
    XMapWindow(d, w);
    XEvent e;
    if (!next_event(d, e, Expose)) {
        XCloseDisplay(d);
        return nullptr;
    }
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    return d;
}

using Presses = std::vector<std::pair<KeySym, bool>>;

// The key presses (keysym, Shift held) that the key program makes for the
// codes on a focused window of an X server of the test's own, without the
// Shift key itself; false when no Xvfb starts.
bool presses_of(const std::vector<unsigned> &codes, Presses &presses)
{
    Xvfb x;
    if (x.display.empty())
        return false;
    setenv("DISPLAY", x.display.c_str(), 1);
    Display *d = focused_window();
    EXPECT_NE(d, nullptr);
    if (!d)
        return true;
    std::vector<std::string> args = {USBKEY_SIM_PATH};
    for (unsigned code : codes) {
        args.push_back("--press");
        args.push_back(std::to_string(code));
    }
    Child sim(args);
    EXPECT_EQ(sim.wait_exit(60s), 0) << sim.output();
    XEvent e;
    while (presses.size() < codes.size() && next_event(d, e, KeyPress))
        if (XLookupKeysym(&e.xkey, 0) != XK_Shift_L)
            presses.push_back({XLookupKeysym(&e.xkey, 0), (e.xkey.state & ShiftMask) != 0});
    XCloseDisplay(d);
    return true;
}

TEST_F(UsbkeySim, InjectsPanelKeysAsKeyEventsOfTheFocusedWindow)
{
    // The key presses, in order, without the shift key itself.
    Presses presses;
    if (!presses_of({40, 123, 8}, presses))
        GTEST_SKIP() << "no Xvfb";
    const Presses want = {{XK_w, false}, {XK_Tab, true}, {XK_F8, false}};
    EXPECT_EQ(presses, want);
}

} // namespace

namespace {

// The README's keyboard table is the program's own table, row by row.
TEST_F(UsbkeySim, TheReadmeTableShowsEveryPanelKey)
{
    Child list({USBKEY_SIM_PATH, "--list"});
    ASSERT_EQ(list.wait_exit(60s), 0);
    std::vector<std::string> listed;
    for (const std::string &line : list.lines())
        listed.push_back(line);
    std::ifstream readme(USBKEY_SIM_README);
    std::vector<std::string> rows;
    bool table = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| code | panel key | key |") {
            table = true;
            continue;
        }
        if (table && line.rfind("|---", 0) == 0)
            continue;
        if (table && line.rfind("| ", 0) != 0)
            break;
        if (table)
            rows.push_back(line);
    }
    EXPECT_EQ(rows, listed);
    EXPECT_EQ(listed.size(), sizeof PANEL_KEY_TBL / sizeof PANEL_KEY_TBL[0]);
}

// Every code of the table goes out as its workstation key, Shift held for
// the shifted ones.
TEST_F(UsbkeySim, InjectsEveryPanelKeyOfTheTable)
{
    std::vector<unsigned> codes;
    Presses want;
    for (const PANEL_KEY_ST &k : PANEL_KEY_TBL) {
        codes.push_back(k.code);
        want.push_back({XStringToKeysym(k.keysym), k.shift});
    }
    Presses presses;
    if (!presses_of(codes, presses))
        GTEST_SKIP() << "no Xvfb";
    EXPECT_EQ(presses, want);
}

} // namespace
