// Front-panel keys and LEDs. c_core keeps one key record (`manage.led_msg`)
// and tells the front-panel key program which key to inject and how each of
// the 41 LEDs and the backlight must be lit. Every call recomputes the record
// from the store and sends it only when something in it changed.

#include "c_core_act0_ctl_led.h"

#include <cstdio>
#include <cstring>

#include "c_core.h"
#include "ipc_msg.h"
#include "usbkey.h"

namespace {

// Key codes by action; every action of this table causes a send.
const struct {
    // The action is held as an unsigned 16-bit value, the form `ctl_usbkey` reduces its argument
    // to, so a negative action can match a row as well.
    uint16_t action;
    uint16_t code;
    // When true, the record's count comes from the caller's `flag`; the other rows send a count of
    // 1.
    bool callers_count;
} key_codes[] = {
    {15, PANEL_KEY_TAB, true},
    {16, PANEL_KEY_SHIFT_TAB, true},
    {17, PANEL_KEY_SPACE, false},
    {18, PANEL_KEY_UP, false},
    {19, PANEL_KEY_DOWN, false},
    {20, PANEL_KEY_RIGHT, false},
    {21, PANEL_KEY_LEFT, false},
    {(uint16_t)USBKEY_ACT_REMOTE_CHANGE, PANEL_KEY_REMOTE_CHANGE, false},
};

// This action has no row in `key_codes`, so it injects no key. It replaces the backlight level for
// one call; the next call with another action takes the level from the store again.
const uint16_t ACT_LCD_OFF = 100;

// What the LED conditions look at: the current window W, its input slot S
// (-1 none), the slot's board type T and the window's display mode M.
struct Panel {
    const LAST_MEMORY_ST &m;
    int W, S, T, M;
    const PRESET_DATA_ST &win;
    const CONFIG_INPUT_ST *slot;  // nullptr without input

    // The displayed channel is stored separately per board type, so the record to read depends on
    // T. Boards other than BOARD_CS and BOARD_MPEG, and a window without input, fall through to
    // `pstWfm`.
    int D() const
    {
        if (T == BOARD_CS)
            return win.pstAnalogWfm.displayCh;
        if (T == BOARD_MPEG)
            return win.pstMpegWfm.displayCh;
        return win.pstWfm.displayCh;
    }
};

// Out-of-range store values are made harmless here so that the LED conditions can index with them:
// a bad window number becomes 0, a bad slot becomes -1 with board type BOARD_NONE and a null
// `slot`. Conditions that dereference `slot` must test it first.
Panel panel_now(void)
{
    const LAST_MEMORY_ST &m = *last_mem;
    int W = m.lstPanel.displayNo;
    if (W < 0 || W > 3)
        W = 0;
    const PRESET_DATA_ST &win = m.lstPresetData[W];
    int S = win.pstDisplay.inputNo;
    if (S < 0 || S > 3)
        S = -1;
    int T = S < 0 ? BOARD_NONE : BOARD_TYPE(m.lstBoadId.idSlot[S]);
    // W, S, T and M are copies, while `m`, `win` and `slot` point into the live store, so a Panel
    // is meant for the duration of one call.
    return Panel{m, W, S, T, win.pstDisplay.mode, win, S < 0 ? nullptr : &m.lstConfigInput[S]};
}

bool ext_ref(const Panel &p)
{
    if (!p.slot || p.T == BOARD_MPEG)
        return false;
    if (p.T == BOARD_CS)
        return p.win.pstAnalogWfm.extRef == 1;
    const T_SDI_CONFIG &sdi = p.slot->pstSdiConfig;
    // Link formats 3 and 4 need a further condition before the window's `extRef` counts: either
    // link type 0 with a detected format outside 0xA06-0xA08, or the status display with
    // `statusMode` 2.
    if (sdi.linkFormat == 3 || sdi.linkFormat == 4) {
        int ch = p.slot->pstAnalogConfig.inputCh;
        // The range test on `ch` comes first because it guards the index into `ft_slot_ch`; a
        // channel other than 0 or 1 leaves the result false. For example, 0xA05 gives true and
        // 0xA07 gives false.
        bool no_3g_format = ch >= 0 && ch <= 1 &&
                            (manage.ft_slot_ch[p.S][ch] < 0xA06 || manage.ft_slot_ch[p.S][ch] > 0xA08);
        bool ext_page = p.M == DISPLAY_MODE_STATUS && p.win.pstStatSdi.statusMode == 2;
        if (!((sdi.linkType == 0 && no_3g_format) || ext_page))
            return false;
    }
    return p.win.pstWfm.extRef == 1;
}

bool link_shown(const Panel &p, int c)
{
    if (!p.slot || p.T == BOARD_MPEG)
        return false;
    if (p.T == BOARD_CS)
        return p.slot->pstAnalogConfig.inputCh == c;
    if (p.win.pstWfm.inputCh == c)
        return true;
    // The other link is shown: lit too when the input carries both links.
    const T_SDI_CONFIG &sdi = p.slot->pstSdiConfig;
    // This looks at `lstRealBoadId`, not at T, which comes from `lstBoadId`. With a manual format
    // set on such a board, `manLink` alone decides and the stored link format is ignored.
    if (BOARD_TYPE(p.m.lstRealBoadId.idSlot[p.S]) == BOARD_3G_SDI && sdi.manualFormat != 0)
        return sdi.manLink == 2;
    // With link format 1 and `inputCh` 0, LED 6 is lit by the test above and LED 9 by this line;
    // with 0, 3 or 4 only the selected link's LED is lit.
    return sdi.linkFormat != 0 && sdi.linkFormat != 3 && sdi.linkFormat != 4;
}

bool overlay_off(const Panel &p)
{
    if (!p.slot || p.T == BOARD_CS)
        return false;
    return (p.T == BOARD_MPEG ? p.win.pstMpegWfm.overlaySel : p.win.pstWfm.overlaySel) == 0;
}

// Each display mode keeps its own gain selection, so the mode picks which one is tested. Modes
// without a gain selection here leave the LED dark, whatever the others hold.
bool gain_x1(const Panel &p)
{
    if (!p.slot || p.T == BOARD_CS)
        return false;
    if (p.T == BOARD_MPEG)
        return (p.M == 0 && p.win.pstMpegWfm.gainSel == 0) || (p.M == 1 && p.win.pstMpegVector.gainSel == 0);
    return (p.M == 0 && p.win.pstWfm.gainSel == 0) || (p.M == 1 && p.win.pstVector.gainSel == 0) ||
           (p.M == 5 && p.win.pstEye.eyeGainSel == 0);
}

bool sweep_h(const Panel &p)
{
    if (!p.slot || p.T == BOARD_CS)
        return false;
    if (p.T == BOARD_MPEG)
        return p.M == 0 && p.win.pstMpegWfm.sweepSel == 0;
    return (p.M == 0 && p.win.pstWfm.sweepSel == 0) || (p.M == 5 && p.win.pstEye.eyeSweepSel == 0);
}

// A display channel LED: lit when D is one of the four values.
bool channel(const Panel &p, int a, int b, int c, int d)
{
    if (!p.slot)
        return false;
    // D values 0 to 2 light one of LEDs 29, 31 and 33, values 3 to 5 light two, and 6 lights all
    // three. For example, D = 4 lights 29 and 33 but not 31.
    int D = p.D();
    return D == a || D == b || D == c || D == d;
}

// Fills the rows of LEDs that stay dark. `ctl_usbkey` calls every row without a null test, so such
// a row must still hold a function, and it keeps the later rows at their LED numbers.
bool never(const Panel &) { return false; }

// LED i is row i: the condition under which it is lit.
bool (*const led_lit[USBKEY_LED_COUNT])(const Panel &) = {
    [](const Panel &) { return manage.shortcut_led_count == 1 || manage.shortcut_led_count == 3; },  // 0
    [](const Panel &p) { return p.m.lstSystem.keylock == 0; },                                       // 1
    ext_ref,                                                                                         // 2
    [](const Panel &p) { return p.S == 3; },                                                         // 3
    [](const Panel &p) { return p.S == 0; },                                                         // 4
    [](const Panel &p) { return p.m.lstPanel.systemMode == 1; },                                     // 5
    [](const Panel &p) { return link_shown(p, 0); },                                                 // 6
    [](const Panel &p) { return p.S == 1; },                                                         // 7
    [](const Panel &p) { return p.m.lstPanel.captureMode == 1; },                                    // 8
    [](const Panel &p) { return link_shown(p, 1); },                                                 // 9
    [](const Panel &p) { return p.S == 2; },                                                         // 10
    never,                                                                                           // 11
    never,                                                                                           // 12
    [](const Panel &) { return true; },                                                              // 13
    never, never, never, never, never,                                                               // 14-18
    [](const Panel &p) { return p.m.lstPanel.presetMode == 1; },                                     // 19
    [](const Panel &p) { return p.M == 3; },                                                         // 20
    [](const Panel &p) { return p.M == 0; },                                                         // 21
    [](const Panel &p) { return p.m.lstPanel.presetMode == 2; },                                     // 22
    [](const Panel &p) { return p.M == 4; },                                                         // 23
    [](const Panel &p) { return p.M == 1; },                                                         // 24
    never,                                                                                           // 25
    [](const Panel &p) { return p.M == 5; },                                                         // 26
    [](const Panel &p) { return p.M == 2; },                                                         // 27
    overlay_off,                                                                                     // 28
    [](const Panel &p) { return channel(p, 0, 3, 4, 6); },                                           // 29
    gain_x1,                                                                                         // 30
    [](const Panel &p) { return channel(p, 1, 3, 5, 6); },                                           // 31
    sweep_h,                                                                                         // 32
    [](const Panel &p) { return channel(p, 2, 4, 5, 6); },                                           // 33
    never,                                                                                           // 34
    [](const Panel &p) { return p.W == 3; },                                                         // 35
    [](const Panel &p) { return p.W == 0; },                                                         // 36
    [](const Panel &p) { return p.m.lstPanel.displayMultiSel == 0; },                                // 37
    [](const Panel &p) { return p.W == 1; },                                                         // 38
    never,                                                                                           // 39
    [](const Panel &p) { return p.W == 2; },                                                         // 40
};

// The record lives in `manage` and keeps its contents between calls; comparing against those old
// contents is how `ctl_usbkey` finds a change.
USBKEY_MSG_ST &key_record(void) { return reinterpret_cast<USBKEY_MSG_ST &>(manage.led_msg); }

// Sets or clears `mask` in `byte`; true when that changed it.
bool set_bits(uint8_t &byte, uint8_t mask, bool on)
{
    uint8_t was = byte;
    // The complement is computed as an int, hence the cast back to 8 bits.
    byte = on ? (uint8_t)(byte | mask) : (uint8_t)(byte & ~mask);
    return byte != was;
}

uint8_t backlight_level(void) { return last_mem->lstSystem.displayBackLight == 0 ? BKLT_OFF : BKLT_ON; }

// Bit 7 follows `power_off`, bit 6 `pwsw_no_act`, each reported on a change.
bool power_bits(USBKEY_MSG_ST &k)
{
    bool changed = false;
    if (set_bits(k.bklt, BKLT_POWER_OFF, manage.power_off == 1)) {
        printf(manage.power_off == 1 ? "Power Off : [ ENABLE ] %04x\n" : "Power Off : [ DISABLE ] %04x\n", k.bklt);
        changed = true;
    }
    if (set_bits(k.bklt, BKLT_PWSW_NO_ACT, manage.pwsw_no_act == 1)) {
        printf(manage.pwsw_no_act == 1 ? "Power Switch No Action : [ ENABLE ] %04x\n"
                                       : "Power Switch No Action : [ DISABLE ] %04x\n",
               k.bklt);
        changed = true;
    }
    // Both bits are handled before returning, so a change of the first does not hide one of the
    // second.
    return changed;
}

} // namespace

int init_usbkey(void)
{
    USBKEY_MSG_ST &k = key_record();
    k.my_msg_type = 1;
    k.id = MSGID_USBKEY;
    // The first record asks for no key: a zero would ask the key program
    // for key 0, which no panel key has.
    k.command = PANEL_KEY_NONE;
    k.count = 1;
    k.brightness = USBKEY_LEVEL_BRIGHT;
    k.middle = USBKEY_LEVEL_MIDDLE;
    k.darkness = USBKEY_LEVEL_DARK;
    // Clearing both LED arrays gives a known starting point: the next `ctl_usbkey` sees each bit
    // it sets as a change and sends the real state.
    memset(k.brt, 0, sizeof(k.brt));
    memset(k.mid, 0, sizeof(k.mid));
    int r = msg_send(manage.msgid_usbkey, k);
    manage.key_action_enable = 0;
    manage.display_change = 0;
    manage.power_off = 0;
    manage.pwsw_no_act = 0;
    // Arms a one-time copy to the remote-panel queue, made by the next `ctl_usbkey` call that
    // sends a record.
    manage.usbrmtpnl_enb = 1;
    return r;
}

int ctl_usbkey(int num, int flag)
{
    // Negative actions wrap: -1 becomes 65535 and -14 becomes 65522. Comparisons below therefore
    // cast the constants the same way.
    const uint16_t action = (uint16_t)num;
    USBKEY_MSG_ST &k = key_record();
    k.my_msg_type = 1;
    k.id = MSGID_USBKEY;
    k.count = 1;
    // The record still holds the key of the previous call; without this reset a mere LED change
    // would inject that key again.
    k.command = PANEL_KEY_NONE;
    bool changed = false;
    for (const auto &row : key_codes)
        if (row.action == action) {
            k.command = row.code;
            if (row.callers_count)
                k.count = (uint16_t)(int16_t)flag;
            // A key is sent even if the record is otherwise unchanged, so repeated presses of one
            // key all get through.
            changed = true;
        }

    const Panel p = panel_now();
    // Counts 1 to 4 force a send on each call. LED 0 is lit at 1 and 3 and dark at 2 and 4, which
    // makes it blink as the count moves.
    if (manage.shortcut_led_count >= 1 && manage.shortcut_led_count <= 4)
        changed = true;
    for (int i = 0; i < USBKEY_LED_COUNT; i++) {
        const LED_ST &led = LED_TBL[i];
        // `|=` evaluates `set_bits` for each LED; a short-circuiting `||` would stop updating the
        // record after the first change.
        changed |= set_bits(k.brt[led.pos_byte], led.pos_bit, led_lit[i](p));
        changed |= set_bits(k.mid[led.pos_byte], led.pos_bit, true);
        // LEDs can share a byte, so the mirror is refreshed after each one and ends up with the
        // byte's final value.
        manage.rmtpnl_led[led.pos_byte] = k.brt[led.pos_byte];
    }

    uint8_t level = action == ACT_LCD_OFF ? BKLT_DISPLAY_OFF : backlight_level();
    // Only the level bits are replaced; the remaining bits stay as they were, so that `power_bits`
    // can compare them with the current flags.
    uint8_t bklt = (uint8_t)((k.bklt & ~BKLT_LEVEL_MASK) | level);
    changed |= bklt != k.bklt;
    k.bklt = bklt;
    if (action == (uint16_t)USBKEY_ACT_DISPLAY_OFF) {
        // This overwrites the whole byte, not just the level, and so does the branch below.
        // `power_bits` has to run after both to put the two power bits back in line with `manage`.
        k.bklt = BKLT_DISPLAY_OFF;
        changed = true;
    } else if (action == (uint16_t)USBKEY_ACT_BACKLIGHT) {
        k.bklt = backlight_level();
        changed = true;
    }
    changed |= power_bits(k);

    // Leaving here also keeps a pending remote-panel copy armed for a later call.
    if (!changed)
        return 0;
    // The result returned is that of the key queue; the outcome of the remote-panel copy is not
    // reported.
    int r = msg_send(manage.msgid_usbkey, k);
    if (manage.usbrmtpnl_enb == 1) {
        printf("USB KEY for USB REMOTE PANEL INIT.<<SEND DATA>>\n");
        msg_send(manage.msgid_usbrmtpnl, k);
        manage.usbrmtpnl_enb = 0;
    }
    return r;
}
