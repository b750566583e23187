// Stand-in for the outside front-panel key program. It drains the key queue
// (key id 3), records the LED, backlight and power state of each record in
// the state directory, and turns the key code a record asks for into key
// events of the display program on the X display (XTest). The same table
// (panel_keys.h) tells which workstation key is which panel key.
//
//   usbkey_sim [--state DIR] [--press CODE]... | --list
//
// --press injects the given panel key codes and ends; --list prints the
// table as the README shows it; otherwise the program serves the key queue
// until the queue is removed.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "panel_keys.h"
#include "usbkey.h"

namespace {

// The workstation key of a panel key, as the README's table shows it.
std::string key_label(const PANEL_KEY_ST &k)
{
    static const struct {
        const char *keysym, *label;
    } labels[] = {{"period", "."}, {"slash", "/"}, {"space", "Space"}};
    std::string label = k.keysym;
    for (const auto &l : labels)
        if (label == l.keysym)
            label = l.label;
    if (label.size() == 1)
        label[0] = (char)toupper((unsigned char)label[0]);
    return (k.shift ? "Shift+" : "") + label;
}

// The keyboard table of the README: one row a panel key.
void list_keys(void)
{
    for (const PANEL_KEY_ST &k : PANEL_KEY_TBL)
        printf("| %u | %s | %s |\n", k.code, k.name, key_label(k).c_str());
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
    KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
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
    const PANEL_KEY_ST *k = panel_key_of_code(code);
    append_state("panel_keys.log", "key " + std::to_string(code) + " x" + std::to_string(count) + " " +
                                       (k ? k->name : "unknown") + "\n");
    if (!k || !display)
        return;
    XGrabServer(display);
    const std::vector<KeyCode> held = held_modifiers();
    for (KeyCode c : held)
        XTestFakeKeyEvent(display, c, False, CurrentTime);
    const KeySym sym = XStringToKeysym(k->keysym);
    for (unsigned i = 0; i < count; i++) {
        if (k->shift)
            fake_key(XK_Shift_L, true);
        fake_key(sym, true);
        fake_key(sym, false);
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

const char USAGE[] = "usage: usbkey_sim [--state DIR] [--press CODE]... | --list\n"
                     "The front-panel key program: carries the keys c_core asks for to the display\n"
                     "program's X display; --press presses the keys and ends, --list prints the panel\n"
                     "key table (README.md beside its source).\n";

int main(int argc, char **argv)
{
    answer_help(argc, argv, USAGE);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const char *env = getenv("SANDBOX_STATE");
    state_dir = env ? env : ".";
    std::vector<unsigned> presses;
    // --list stands alone; a code pressed is one of the panel key table.
    if (argc >= 2 && !strcmp(argv[1], "--list")) {
        if (argc > 2) {
            fprintf(stderr, "usbkey_sim: --list takes nothing after it, not \"%s\"\n%s", argv[2], USAGE);
            return 2;
        }
        list_keys();
        return 0;
    }
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        long code;
        if (a == "--state" && i + 1 < argc) {
            state_dir = argv[++i];
        } else if (a == "--press" && i + 1 < argc) {
            if (!number_in(argv[++i], 0, 0xFFFF, code) || !panel_key_of_code((unsigned)code)) {
                fprintf(stderr, "usbkey_sim: not a panel key code (usbkey_sim --list): \"%s\"\n%s", argv[i], USAGE);
                return 2;
            }
            presses.push_back((unsigned)code);
        } else {
            const bool valued = a == "--state" || a == "--press";
            fprintf(stderr, "usbkey_sim: %s \"%s\"\n%s", valued ? "no value after" : "unknown argument", argv[i], USAGE);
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
