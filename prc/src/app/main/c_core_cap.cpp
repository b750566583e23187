// Screen capture: the platform board's capture engine, the hold state of the
// four window positions, the capture sequence with the X screen grab, the
// XGA picture-memory transfer and the bracket around setting changes.

#include "c_core_cap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_standin.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_cap_xga.h"
#include "c_core_cpuif.h"
#include "c_core_init_conf.h"
#include "c_core_usbio.h"
#include "last_memory_values.h"

// Placeholder until this area is built (docs/pending.md).
int interpret_usbmem(USBMEM_MSG_ST *) { return 0; }
int interpret_usbfile(USBFILE_MSG_ST *) { return 0; }
void c_core_cap_frm_error_capture_init(void) {}
void c_core_cap_frm_init_check(short) {}
int cap_frm_cap_done[4][2];
int cap_frm_output[4][2];
int c_core_cap_web(void) { return standin_record(__func__), 0; }
int c_core_gen_xga_img_web_get_xga(int wave_check) { return standin_record(__func__, {wave_check}), 0; }
int c_core_cap_usbmem_read(void) { return 0; }
int c_core_cap_usbmem_write(void) { return 0; }
int c_core_cap_frm_norm(short) { return 0; }
int c_core_cap_frm_out(short window, int mode) { return standin_record(__func__, {window, mode}), 0; }
void c_core_cap_frm_make_valid(short, short) {}
int c_core_cap_frm_set_error_capture(short, short) { return 0; }
int c_core_cap_frm_clear_error_capture(short, short) { return 0; }
int c_core_cap_frm_norm_error_capture(short, short) { return 0; }
int c_core_cap_frm_end_interval_error_capture(short, short) { return 0; }
int c_core_gen_xga_img_sub(void) { return standin_record(__func__), 0; }
int c_core_cap_usbmem_write_dbg(void) { return standin_record(__func__), 0; }
int c_core_cap_frm_usbmem_write_dbg(void) { return standin_record(__func__), 0; }
int c_core_cap_frm_usbmem_read_dbg(void) { return standin_record(__func__), 0; }
int info_usbmem(void) { return 0; }

namespace {

const int POLL_READS = 500;
const unsigned long POLL_NS = 10000000;  // 10 ms

enum Wait { WAIT_OK, WAIT_TIMEOUT, WAIT_IO };

// Polls the capture status register until `bit` reads `set`.
Wait wait_status(uint32_t bit, bool set)
{
    for (int n = 0; n < POLL_READS; n++) {
        uint32_t v;
        if (plat_read(CAP_STATUS, &v) < 0)
            return WAIT_IO;
        if (((v & bit) != 0) == set)
            return WAIT_OK;
        c_core_nsleep(POLL_NS);
    }
    return WAIT_TIMEOUT;
}

// Reads a platform register, sets `bit` and writes it back.
int set_bit(uint32_t addr, uint32_t bit)
{
    uint32_t v;
    return plat_read(addr, &v) < 0 || plat_write(addr, v | bit) < 0 ? -1 : 0;
}

bool screen_target(void) { return last_mem->lstCapture.target == 0; }
PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }

// The store-enable flag of window w's slot and link: 0 while the slot and
// link hold a stored frame that matches their input. A window without a
// valid slot or link has none.
int store_enable(int w)
{
    const int s = win(w).pstDisplay.inputNo, ch = win(w).pstWfm.inputCh;
    if (s < 0 || s > 3 || ch < 0 || ch > 1)
        return 1;
    return manage.comm->frmCapStoreEnable[s][ch];
}

// Hold types: 0 normal running, 1 live, 2 held picture, 3 held and live.
enum { HOLD_NORMAL, HOLD_LIVE, HOLD_HELD, HOLD_BOTH };

// What a window position shows: its mode bits (within 0x133) and level.
struct HoldLook {
    uint16_t mode_bits, level;
};
const uint16_t HOLD_MODE_MASK = 0x133;
const HoldLook LOOK_LIVE = {0x000, CAP_LEVEL_LIVE};
// By hold type 2 and 3 and the source window's display mode: PICTURE,
// AUDIO, any other.
const HoldLook HOLD_LOOKS[2][3] = {
    {{0x010, 0x440}, {0x110, 0x442}, {0x110, 0x440}},  // HOLD
    {{0x023, 0x440}, {0x123, 0x442}, {0x123, 0x440}},  // BOTH
};
const int MODE_PICTURE = 2, MODE_AUDIO = 3;

HoldLook look_of(int type, int mode)
{
    if (type != HOLD_HELD && type != HOLD_BOTH)
        return LOOK_LIVE;
    return HOLD_LOOKS[type - HOLD_HELD][mode == MODE_PICTURE ? 0 : mode == MODE_AUDIO ? 1 : 2];
}

// The hold type of the screen as a whole.
int screen_type(int force_mode)
{
    if (force_mode)
        return HOLD_LIVE;
    if (last_mem->lstPanel.captureMode != 1)
        return HOLD_NORMAL;
    const int d = last_mem->lstCapture.display;
    return d == 0 ? HOLD_LIVE : d == 1 ? HOLD_HELD : HOLD_BOTH;
}

// The hold type of each window for the frame target; records which windows
// show a held frame.
void frame_types(int force_mode, int type[4])
{
    for (int w = 0; w < 4; w++) {
        int &flag = manage.cap_frm_enable_window[w];
        const int mode = win(w).pstDisplay.mode, shown = win(w).pstDisplay.captureDisplay;
        if (force_mode) {
            type[w] = HOLD_LIVE;
            flag = 0;
        } else if (store_enable(w) != 0) {
            type[w] = HOLD_NORMAL;
            flag = 0;
        } else if (mode >= 0 && mode <= MODE_PICTURE) {
            type[w] = shown == 0 ? HOLD_LIVE : shown == 1 ? HOLD_HELD : HOLD_BOTH;
            flag = shown == 0 ? 0 : 1;
        } else {
            type[w] = HOLD_NORMAL;
        }
    }
    const T_PANEL &p = last_mem->lstPanel;
    if (p.displayMultiSel == 1 && p.displayNo >= 0 && p.displayNo < 4) {
        const PRESET_DATA_ST &shown = win(p.displayNo);
        if (shown.pstDisplay.mode == 0 && shown.pstWfm.spSingle == 3)
            type[p.displayNo] = HOLD_LIVE;
    }
}

int disp_fail(int step)
{
    printf("ERROR!:c_core_cap_disp() [%02d]\n", step);
    return -1;
}

// The capture control register outside a capture: 0x400 while a picture is
// held, else 0x800 and then bit 7. `step` numbers the first message.
int write_hold_ctrl(bool held, int step)
{
    if (held)
        return plat_write(CAP_CTRL, 0x400) < 0 ? disp_fail(step) : 0;
    uint32_t v;
    if (plat_write(CAP_CTRL, 0x800) < 0)
        return disp_fail(step + 1);
    if (plat_read(CAP_CTRL, &v) < 0)
        return disp_fail(step + 2);
    return plat_write(CAP_CTRL, v | 0x80) < 0 ? disp_fail(step + 3) : 0;
}

// The windows a capture plays out, and whether it did.
struct PlayOut {
    bool done = false;
    int windows = 0;  // bit w
};

// Frame steps before the capture request: persistence held, the frames of
// the windows with a stored frame played out, the dump lines set and read.
void frame_steps_before(PlayOut &out, int mode)
{
    for (auto &slot : cap_frm_output)
        slot[0] = slot[1] = 0;
    c_core_pause_persistence(0);
    c_core_nsleep(50000000);
    out.windows = 0;
    for (short w = 0; w < 4; w++)
        if (store_enable(w) == 0) {
            c_core_cap_frm_out(w, 1);
            out.windows |= 1 << w;
        }
    for (short w = 0; w < 4; w++)
        c_core_act_sdi_set_data_dump_line_number(w);
    c_core_nsleep(160000000);
    for (short w = 0; w < 4; w++)
        c_core_act_sdi_get_data_dump_frmcap(w, mode);
    out.done = true;
}

// Frame steps after it: play-out off again, persistence resumed.
void frame_steps_after(PlayOut &out)
{
    if (!out.done)
        return;
    for (auto &slot : cap_frm_output)
        slot[0] = slot[1] = 0;
    for (short w = 0; w < 4; w++)
        if (out.windows & (1 << w))
            c_core_cap_frm_out(w, 0);
    c_core_nsleep(50000000);
    c_core_pause_persistence(1);
    out.done = false;
}

// A capture that fails after the freeze leaves nothing held or paused: the
// frames played out are switched back, persistence runs again and the hold
// state follows the settings.
int capture_failed(PlayOut &out, const char *message)
{
    if (message)
        printf("%s", message);
    frame_steps_after(out);
    c_core_cap_disp(0);
    return -1;
}

const char CAPTURE_ERROR[] = "ERROR!:c_core_capture()\n";
const char GRAB_FILE[] = "/tmp/cap_xga.bmp";

// The X display the grab reads: the one this process was given, else the
// instrument's own.
const char *grab_display(void)
{
    const char *d = getenv("DISPLAY");
    return d && *d ? d : ":0.0";
}

// One run of the grabber into a folder of its own, the file renamed into
// place; whether the grab file is there and can be read.
bool grab_once(void)
{
    char dir[] = "/tmp/cap_xga.XXXXXX";
    if (!mkdtemp(dir))
        return false;
    const std::string made = std::string(dir) + "/grab.bmp";
    const std::string out = "BMP3:" + made;
    const char *const argv[] = {"import", "-window", "root", "-display", grab_display(), "-silent",
                                "-type", "TrueColor", out.c_str(), nullptr};
    const int status = c_core_run(argv);
    bool ok = status == 0 && rename(made.c_str(), GRAB_FILE) == 0;
    unlink(made.c_str());
    rmdir(dir);
    if (ok) {
        FILE *f = fopen(GRAB_FILE, "rb");
        ok = f != nullptr;
        if (f)
            fclose(f);
    }
    return ok;
}

// The picture-memory transfer in either direction.
int xga_transfer(bool write)
{
    const char *error = write ? "ERROR!:c_core_cap_write_xga_img()\n" : "ERROR!:c_core_cap_read_xga_img()\n";
    const bool real = last_mem->lstPanel.captureMode == 1 && last_mem->lstCapture.display == 0;
    if (!real && c_core_cap_disp(1) < 0) {
        printf("%s", write ? CAPTURE_ERROR : error);
        return -1;
    }
    uint32_t dir;
    bool ok = c_core_cap_check() == 0 && disp_ctrl_bit(0x100, true) == 0 && plat_read(CAP_DIR, &dir) == 0 &&
              plat_write(CAP_DIR, write ? (dir | 0x100) : (dir & ~0x100u)) == 0;
    ok = ok && (write ? usbio_blk_write(USBIO_BLK_WRITE_EXT, XGA_MEMORY, XGA_BYTES)
                      : usbio_blk_read(USBIO_BLK_READ_EXT, XGA_MEMORY, XGA_BYTES)) == 0;
    ok = ok && usbio_check_fin() == USBIO_FIN_OK;
    ok = ok && disp_ctrl_bit(0x100, false) == 0 && c_core_cap_disp(0) == 0;
    if (!ok) {
        printf("%s", error);
        return -1;
    }
    return 0;
}

}  // namespace

int c_core_cap_check(void)
{
    static const uint32_t busy[3] = {0x100, 0x1000, 0x4000};
    for (int step = 0; step < 3; step++) {
        const Wait w = wait_status(busy[step], false);
        if (w == WAIT_TIMEOUT) {
            printf("ERROR!:c_core_cap_check() [%02d]\n", step + 1);
            return -1;
        }
        bool ok = w == WAIT_OK;
        if (ok && step == 0)
            ok = disp_ctrl_bit(0x100, false) == 0;  // picture memory closed to the host
        else if (ok && step == 1)
            ok = set_bit(CAP_CTRL, 0x4000) == 0 && set_bit(CAP_CTRL, 0x800) == 0;
        else if (ok)
            ok = set_bit(CAP_CTRL, 0x80) == 0;
        if (!ok) {
            printf("ERROR!:c_core_cap_check()\n");
            return -1;
        }
    }
    return 0;
}

int c_core_cap_disp(int force_mode)
{
    if (c_core_cap_check() < 0)
        return disp_fail(1);
    if (plat_write(CAP_SELECT, 0) < 0)
        return disp_fail(2);
    uint32_t mode[4], level[4];
    for (int k = 0; k < 4; k++)
        if (plat_read(CAP_WIN_MODE + 4 * k, &mode[k]) < 0)
            return disp_fail(3 + k);
    for (int k = 0; k < 4; k++)
        if (plat_read(CAP_WIN_LEVEL + 4 * k, &level[k]) < 0)
            return disp_fail(7 + k);

    int type[4];
    bool held = false;
    if (screen_target()) {
        const int t = screen_type(force_mode);
        for (int &x : type)
            x = t;
        held = t != HOLD_NORMAL;
    } else {
        frame_types(force_mode, type);
        for (int x : type)
            held = held || x == HOLD_HELD || x == HOLD_BOTH;
    }
    for (int k = 0; k < 4; k++) {
        const int w = position_window(k) & 3;
        const HoldLook look = look_of(type[w], win(w).pstDisplay.mode);
        mode[k] = (mode[k] & ~(uint32_t)HOLD_MODE_MASK) | look.mode_bits;
        level[k] = look.level;
    }
    for (int k = 0; k < 4; k++)
        if (plat_write(CAP_WIN_MODE + 4 * k, mode[k]) < 0)
            return disp_fail(11 + k);
    for (int k = 0; k < 4; k++)
        if (plat_write(CAP_WIN_LEVEL + 4 * k, level[k]) < 0)
            return disp_fail(15 + k);
    return write_hold_ctrl(held, screen_target() ? 19 : 23);
}

int c_core_capture(void) { return c_core_capture_sub(0); }

int c_core_capture_sub(int mode)
{
    if (manage.remote_capture_enable == 1) {
        manage.remote_capture_enable = 0;
        if (c_core_cap_disp(0) < 0) {
            printf("%s", CAPTURE_ERROR);
            return -1;
        }
        return 0;
    }
    PlayOut out;
    if (c_core_cap_disp(1) < 0)
        return capture_failed(out, CAPTURE_ERROR);
    if ((mode == 2 || screen_target()) && c_core_capture_base() < 0)
        return capture_failed(out, CAPTURE_ERROR);
    if (c_core_cap_check() < 0)
        return capture_failed(out, CAPTURE_ERROR);
    for (int k = 0; k < 4; k++) {
        uint32_t v;
        if (plat_read(CAP_WIN_MODE + 4 * k, &v) < 0 || plat_write(CAP_WIN_MODE + 4 * k, v & ~0x203u) < 0)
            return capture_failed(out, CAPTURE_ERROR);
    }
    for (int k = 0; k < 4; k++) {
        uint32_t v;
        if (plat_read(CAP_WIN_LEVEL + 4 * k, &v) < 0 || plat_write(CAP_WIN_LEVEL + 4 * k, CAP_LEVEL_TAKE) < 0)
            return capture_failed(out, CAPTURE_ERROR);
    }
    if (plat_write(CAP_SELECT, 0) < 0)
        return capture_failed(out, CAPTURE_ERROR);
    const bool frame = mode != 2 && !screen_target();
    if (frame)
        frame_steps_before(out, mode);
    if (plat_write(CAP_CTRL, CAP_REQUEST) < 0)
        return capture_failed(out, CAPTURE_ERROR);
    const Wait done = wait_status(CAP_REQUEST, true);
    if (done != WAIT_OK)
        return capture_failed(out, done == WAIT_IO ? CAPTURE_ERROR : nullptr);
    uint32_t ctrl;
    if (plat_read(CAP_CTRL, &ctrl) < 0)
        return capture_failed(out, "ERROR!:c_core_cap_capture()\n");
    if (plat_write(CAP_CTRL, ctrl | CAP_ACK) < 0)
        return capture_failed(out, "ERROR!:c_core_cap_v()\n");
    frame_steps_after(out);
    if (mode != 0 && mode != 1)
        c_core_gen_xga_img();
    if (manage.comm->webKeyCounter != 0)
        c_core_gen_xga_img_sub();
    if (c_core_cap_disp(0) < 0) {
        printf("%s", CAPTURE_ERROR);
        return -1;
    }
    return 0;
}

int c_core_capture_base(void)
{
    unlink(GRAB_FILE);
    for (int n = 0; n < 10; n++) {
        if (grab_once())
            return 0;
        printf("Cannot make %s !!", GRAB_FILE);
    }
    return -1;
}

int c_core_cap_read_xga_img(void) { return xga_transfer(false); }
int c_core_cap_write_xga_img(void) { return xga_transfer(true); }

int c_core_cap_flm_pre(short)
{
    const T_PANEL &p = last_mem->lstPanel;
    if (!screen_target()) {
        bool held = false;
        for (int w = 0; w < 4; w++) {
            const bool shown = p.displayMultiSel == 1 ? w == p.displayNo
                               : p.displayMultiMode == 0 ? w / 2 == (p.displayNo >= 2 ? 1 : 0)
                                                         : true;
            held = held || (shown && manage.cap_frm_enable_window[w] == 1);
        }
        if (held)
            manage.cap_frm_enable = 1;
    }
    if (manage.cap_frm_enable == 1)
        c_core_disp_wave_ctrl(0);
    return 0;
}

int c_core_cap_flm_post(short)
{
    if (!screen_target()) {
        if (manage.cap_frm_enable == 1)
            c_core_capture();
        else
            c_core_cap_disp(0);
    }
    if (manage.gui_wave_disp_cont == 1)
        c_core_disp_wave_ctrl(1);
    manage.cap_frm_enable = 0;
    return 0;
}

int c_core_cap_flm_post_fd(short window, GUI_MSG_UNI *value)
{
    if (!screen_target() && manage.cap_frm_enable == 1)
        act_key_done(window, value);
    return 0;
}

void c_core_cap_init(void)
{
    if (manage.remote_gui_refresh == 1)
        return;
    last_mem->lstCapture.display = 0;
    for (int w = 0; w < 4; w++)
        win(w).pstDisplay.captureDisplay = 0;
    for (short s = 0; s < 4; s++)
        c_core_cap_frm_init_check(s);
    for (int &f : manage.cap_frm_enable_window)
        f = 0;
    manage.cap_frm_enable = 0;
}
