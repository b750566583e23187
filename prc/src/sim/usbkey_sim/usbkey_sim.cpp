// Stand-in for the outside front-panel key program. It drains the key queue
// (key id 3), records the LED, backlight and power state of each record in
// the state directory, and turns the key code a record asks for into key
// events of the display program on the X display (XTest). The same table
// tells which workstation key is which panel key.
//
//   usbkey_sim [--state DIR] [--press CODE]...
//
// --press injects the given panel key codes and ends; without it the program
// serves the key queue until the queue is removed.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "usbkey.h"

namespace {

// Panel key code -> the workstation key that the display program reads as that
// panel key.
struct PANEL_KEY {
    uint16_t code;
    KeySym key;
    bool shift;
    const char *name;
};

const PANEL_KEY panel_keys[] = {
    {PANEL_KEY_REMOTE_CHANGE, XK_F8, false, "remote change (F8)"},
    {9, XK_F9, false, "window 1"},
    {10, XK_F10, false, "window 2"},
    {11, XK_F11, false, "window 3"},
    {12, XK_F12, false, "window 4"},
    {17, XK_1, false, "unit 1"},
    {18, XK_2, false, "unit 2"},
    {19, XK_3, false, "unit 3"},
    {20, XK_4, false, "unit 4"},
    {23, XK_7, false, "waveform channel 1"},
    {24, XK_8, false, "waveform channel 2"},
    {25, XK_9, false, "waveform channel 3"},
    {26, XK_0, false, "waveform overlay"},
    {PANEL_KEY_TAB, XK_Tab, false, "tab"},
    {40, XK_w, false, "WFM"},
    {41, XK_e, false, "EYE"},
    {48, XK_p, false, "PICTURE"},
    {60, XK_a, false, "AUDIO"},
    {61, XK_s, false, "STATUS"},
    {63, XK_f, false, "external reference"},
    {76, XK_z, false, "link A"},
    {77, XK_x, false, "link B"},
    {79, XK_v, false, "VECTOR"},
    {82, XK_m, false, "multi window"},
    {PANEL_KEY_UP, XK_Up, false, "cursor up"},
    {PANEL_KEY_SPACE, XK_space, false, "space"},
    {PANEL_KEY_LEFT, XK_Left, false, "cursor left"},
    {PANEL_KEY_DOWN, XK_Down, false, "cursor down"},
    {PANEL_KEY_RIGHT, XK_Right, false, "cursor right"},
    {PANEL_KEY_SHIFT_TAB, XK_Tab, true, "shift-tab"},
};

const PANEL_KEY *find_key(unsigned code)
{
    for (const PANEL_KEY &k : panel_keys)
        if (k.code == code)
            return &k;
    return nullptr;
}

std::string state_dir;
Display *display;

// Writes `text` to `name` in the state directory, whole or not at all.
void write_state(const char *name, const std::string &text)
{
    std::string path = state_dir + "/" + name, tmp = path + ".new";
    FILE *f = fopen(tmp.c_str(), "w");
    if (!f || fputs(text.c_str(), f) < 0 || fclose(f) != 0) {
        perror(tmp.c_str());
        return;
    }
    if (rename(tmp.c_str(), path.c_str()) != 0)
        perror(path.c_str());
}

void append_state(const char *name, const std::string &line)
{
    FILE *f = fopen((state_dir + "/" + name).c_str(), "a");
    if (!f)
        return;
    fputs(line.c_str(), f);
    fclose(f);
}

std::string led_list(const uint8_t *bits, const uint8_t *except)
{
    std::string s;
    for (int i = 0; i < USBKEY_LED_COUNT; i++)
        if (usbkey_led_lit(bits, i) && !(except && usbkey_led_lit(except, i)))
            s += " " + std::to_string(i);
    return s;
}

// The panel as the record lights it: bright LEDs, LEDs at the middle level,
// backlight command and power bits.
void record_panel(const USBKEY_MSG_ST &k)
{
    std::string s;
    s += "bright:" + led_list(k.brt, nullptr) + "\n";
    s += "middle:" + led_list(k.mid, k.brt) + "\n";
    s += "levels: " + std::to_string(k.brightness) + " " + std::to_string(k.middle) + " " +
         std::to_string(k.darkness) + "\n";
    s += "backlight: " + std::to_string(k.bklt & BKLT_LEVEL_MASK) + "\n";
    s += "power_off: " + std::to_string((k.bklt & BKLT_POWER_OFF) ? 1 : 0) + "\n";
    s += "power_switch_no_action: " + std::to_string((k.bklt & BKLT_PWSW_NO_ACT) ? 1 : 0) + "\n";
    write_state("panel.txt", s);
}

void fake_key(KeySym sym, bool down)
{
    KeyCode code = XKeysymToKeycode(display, sym);
    if (code != 0)
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
}

// The modifier keys held down now (a knob's Ctrl chord, say).
std::vector<KeyCode> held_modifiers(void)
{
    std::vector<KeyCode> held;
    char keys[32];
    XQueryKeymap(display, keys);
    XModifierKeymap *map = XGetModifierMapping(display);
    if (!map)
        return held;
    for (int i = 0; i < 8 * map->max_keypermod; i++) {
        const KeyCode c = map->modifiermap[i];
        if (c != 0 && (keys[c / 8] & (1 << (c % 8))) &&
            std::find(held.begin(), held.end(), c) == held.end())
            held.push_back(c);
    }
    XFreeModifiermap(map);
    return held;
}

// Presses the panel key `count` times; unknown codes are logged only. The
// key goes out plain: a modifier held down meanwhile (the Ctrl of the knob
// chord that asked for it) is let go around the presses and held again
// after them, with the server kept to this client so that no other key
// comes between.
void press(unsigned code, unsigned count)
{
    const PANEL_KEY *k = find_key(code);
    append_state("panel_keys.log", "key " + std::to_string(code) + " x" + std::to_string(count) + " " +
                                       (k ? k->name : "unknown") + "\n");
    if (!k || !display)
        return;
    XGrabServer(display);
    const std::vector<KeyCode> held = held_modifiers();
    for (KeyCode c : held)
        XTestFakeKeyEvent(display, c, False, CurrentTime);
    for (unsigned i = 0; i < count; i++) {
        if (k->shift)
            fake_key(XK_Shift_L, true);
        fake_key(k->key, true);
        fake_key(k->key, false);
        if (k->shift)
            fake_key(XK_Shift_L, false);
    }
    for (KeyCode c : held)
        XTestFakeKeyEvent(display, c, True, CurrentTime);
    XUngrabServer(display);
    XSync(display, False);  // the server has taken the keys before the program goes on or ends
}

void open_display(void)
{
    int event, error, major, minor;
    display = getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
    }
    if (!display)
        printf("usbkey_sim: no X display with XTest: keys are logged only\n");
}

int serve(void)
{
    if (display)
        printf("usbkey_sim: keys go to the X display %s\n", DisplayString(display));
    int qid = msgget(ftok(IPC_KEY_FILE, MSGKEY_USBKEY), IPC_MODE);
    if (qid == -1) {
        perror("usbkey_sim: msgget");
        return 1;
    }
    for (;;) {
        USBKEY_MSG_ST k;
        if (msg_receive(qid, k) == -1) {
            if (errno == EINTR)
                continue;
            if (errno == EIDRM || errno == EINVAL)
                return 0;  // c_core has released its objects
            perror("usbkey_sim: msgrcv");
            return 1;
        }
        if (k.id != MSGID_USBKEY)
            continue;
        record_panel(k);
        if (k.command != PANEL_KEY_NONE)
            press(k.command, k.count == 0 ? 1 : k.count);
    }
}

} // namespace

const char USAGE[] = "usage: usbkey_sim [--state DIR] [--press CODE]...\n"
                     "The front-panel key program: carries the keys c_core asks for to the display\n"
                     "program's X display; --press presses the keys and ends (README.md beside its source).\n";

int main(int argc, char **argv)
{
    answer_help(argc, argv, USAGE);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const char *env = getenv("SANDBOX_STATE");
    state_dir = env ? env : ".";
    std::vector<unsigned> presses;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--state" && i + 1 < argc) {
            state_dir = argv[++i];
        } else if (a == "--press" && i + 1 < argc) {
            char *end;
            unsigned long code = strtoul(argv[++i], &end, 10);
            if (*end || code > 0xFFFF) {
                fprintf(stderr, "usbkey_sim: not a key code: %s\n", argv[i]);
                return 2;
            }
            presses.push_back((unsigned)code);
        } else {
            fputs(USAGE, stderr);
            return 2;
        }
    }
    open_display();
    if (!presses.empty()) {
        for (unsigned code : presses)
            press(code, 1);
        return 0;
    }
    return serve();
}
