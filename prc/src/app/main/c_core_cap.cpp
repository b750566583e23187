// Screen capture: the platform board's capture engine, the hold state of the
// four window positions, the capture sequence with the X screen grab, the
// XGA picture-memory transfer and the bracket around setting changes; the
// frame-capture memory of the SDI input units (presence, prepare, arming,
// play-out, chunked read-out and write-in, store-enable flags) and the
// capture on error.

#include "c_core_cap.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_anc.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_cap_xga.h"
#include "c_core_cpuif.h"
#include "c_core_init.h"
#include "c_core_init_conf.h"
#include "c_core_usbio.h"
#include "file_replace.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "last_memory_values.h"
#include "number_text.h"
#include "recall_data.h"
#include "usb_file_kinds.h"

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

}  // namespace

bool c_core_cap_grab(const char *tool, const char *file)
{
    // The tool writes into a folder of its own beside the file, under the
    // writer's temporary name (removed at the next start when a kill left it).
    std::string name, beside;
    const int dfd = open_folder_of(file, name);
    if (dfd < 0)
        return false;
    bool ready = false;
    for (int n = 0; n < 100 && !ready; n++) {
        beside = beside_name(name.c_str(), n);
        ready = mkdirat(dfd, beside.c_str(), 0700) == 0;
        if (!ready && errno != EEXIST)
            break;
    }
    close(dfd);
    if (!ready)
        return false;
    const std::string dir = std::string(file, strlen(file) - name.size()) + beside;
    const std::string made = dir + "/grab.bmp";
    const std::string out = "BMP3:" + made;
    const char *const argv[] = {tool, "-window", "root", "-display", grab_display(), "-silent",
                                "-type", "TrueColor", out.c_str(), nullptr};
    const int status = c_core_run(argv);
    bool ok = status == 0 && rename(made.c_str(), file) == 0;
    unlink(made.c_str());
    rmdir(dir.c_str());
    if (ok) {
        FILE *f = fopen(file, "rb");
        ok = f != nullptr;
        if (f)
            fclose(f);
    }
    return ok;
}

namespace {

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

int c_core_cap_store_enable(int window) { return store_enable(window); }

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
    if (c_core_cap_take_windows() < 0)
        return capture_failed(out, CAPTURE_ERROR);
    const bool frame = mode != 2 && !screen_target();
    if (frame)
        frame_steps_before(out, mode);
    const char *failure;
    if (c_core_cap_request(&failure) < 0)
        return capture_failed(out, failure);
    frame_steps_after(out);
    // A picture memory that could not be read fails the capture (its
    // files stay as they were), after the hold state is given back.
    bool made = true;
    if (mode != 0 && mode != 1)
        made = c_core_gen_xga_img() == 0;
    if (made && manage.comm->webKeyCounter != 0)
        made = c_core_gen_xga_img_sub() == 0;
    if (c_core_cap_disp(0) < 0) {
        printf("%s", CAPTURE_ERROR);
        return -1;
    }
    return made ? 0 : -1;
}

int c_core_cap_take_windows(void)
{
    for (int k = 0; k < 4; k++) {
        uint32_t v;
        if (plat_read(CAP_WIN_MODE + 4 * k, &v) < 0 || plat_write(CAP_WIN_MODE + 4 * k, v & ~0x203u) < 0)
            return -1;
    }
    for (int k = 0; k < 4; k++) {
        uint32_t v;
        if (plat_read(CAP_WIN_LEVEL + 4 * k, &v) < 0 || plat_write(CAP_WIN_LEVEL + 4 * k, CAP_LEVEL_TAKE) < 0)
            return -1;
    }
    return plat_write(CAP_SELECT, 0) < 0 ? -1 : 0;
}

int c_core_cap_request(const char **failure)
{
    *failure = CAPTURE_ERROR;
    if (plat_write(CAP_CTRL, CAP_REQUEST) < 0)
        return -1;
    const Wait done = wait_status(CAP_REQUEST, true);
    if (done != WAIT_OK) {
        *failure = done == WAIT_IO ? CAPTURE_ERROR : nullptr;
        return -1;
    }
    uint32_t ctrl;
    if (plat_read(CAP_CTRL, &ctrl) < 0) {
        *failure = "ERROR!:c_core_cap_capture()\n";
        return -1;
    }
    if (plat_write(CAP_CTRL, ctrl | CAP_ACK) < 0) {
        *failure = "ERROR!:c_core_cap_v()\n";
        return -1;
    }
    return 0;
}

int c_core_capture_base(void)
{
    unlink(GRAB_FILE);
    for (int n = 0; n < 10; n++) {
        if (c_core_cap_grab("import", GRAB_FILE))
            return 0;
        printf("Cannot make %s !!\n", GRAB_FILE);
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

// ---- the frame-capture memory of the SDI input units ----------------------

int cap_frm_init_stat[4][2];
int cap_frm_cap_done[4][2];
int cap_frm_output[4][2];
uint16_t cap_frm_ft[4][2];

namespace {

// The register block of one link's memory.
enum : uint32_t {
    FRM_STATUS = 0x00,
    FRM_CTRL0 = 0x02,  // one command a write
    FRM_CTRL1 = 0x04,  // access mode (bits 0-1), capture on error (bit 4)
    FRM_ENDMON_L = 0x06,
    FRM_ENDMON_H = 0x08,
    FRM_STRACC_L = 0x0A,
    FRM_STRACC_H = 0x0C,
    FRM_ENDACC_L = 0x0E,
    FRM_ENDACC_H = 0x10,
};
// capstatus bits.
const uint32_t ST_PRESENT = 0x0001, ST_BUSY = 0x0010, ST_CHUNK = 0x0020, ST_RESET = 0x0100,
               ST_TAKEN = 0x0200, ST_ERROR_TAKEN = 0x0600, ST_PLAYING = 0x1000, ST_BACK = 0x2000;
// capctrl0 commands.
const uint32_t CMD_PRESENCE = 0x0001, CMD_CHUNK = 0x0010, CMD_CHUNK_END = 0x0020, CMD_CAPTURE = 0x0100,
               CMD_RESET = 0x0400, CMD_TAKEN = 0x0800, CMD_ERROR_TAKEN = 0x0A00, CMD_PLAY = 0x1000,
               CMD_BACK = 0x2000, CMD_PREPARE = 0x2A00, CMD_FINAL = 0x4000;
// capctrl1 fields.
const uint32_t MODE_BITS = 0x3, MODE_HOST_READ = 1, MODE_WRITTEN = 2, MODE_HOST_WRITE = 3, ERROR_ENABLE = 0x10;
const int FRM_WAIT_READS = 10;
const uint32_t FRM_DATA_PORT = 0x700B000, FRM_DATA_IMAGE = 0xB000, FRM_PORT_BYTES = 4106;
const uint32_t FRM_MAX_CHUNKS = 8192;
const uint32_t ERROR_MODE_REG = 0x86;

bool slot_link_ok(int slot, int ch) { return slot >= 0 && slot <= 3 && ch >= 0 && ch <= 1; }
T_SDI_CONFIG &sdi_config(int slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
int link_format(int slot) { return sdi_config(slot).linkFormat; }
bool format_3g(int slot) { return link_format(slot) == 3 || link_format(slot) == 4; }

int frm_read(uint32_t block, uint32_t reg, uint32_t *v)
{
    *v = 0;
    return io_read(IO_AREA_IMAGE_RD, block + reg, 2, v, 0);
}
int frm_write(uint32_t block, uint32_t reg, uint32_t v) { return io_write(IO_AREA_IMAGE_WR, block + reg, 2, &v, 0); }
// Reads capctrl1, keeps what `keep` selects, ORs `set` and writes it back.
int frm_modify(uint32_t block, uint32_t keep, uint32_t set)
{
    uint32_t v;
    return frm_read(block, FRM_CTRL1, &v) < 0 || frm_write(block, FRM_CTRL1, (v & keep) | set) < 0 ? -1 : 0;
}
int frm_mode(uint32_t block, uint32_t mode) { return frm_modify(block, ~MODE_BITS, mode); }

// Up to ten reads of capstatus, 10 ms apart, until `bit` reads `set`.
Wait frm_wait(uint32_t block, uint32_t bit, bool set)
{
    for (int n = 0; n < FRM_WAIT_READS; n++) {
        uint32_t v;
        if (frm_read(block, FRM_STATUS, &v) < 0)
            return WAIT_IO;
        if (((v & bit) != 0) == set)
            return WAIT_OK;
        if (n + 1 < FRM_WAIT_READS)
            c_core_nsleep(POLL_NS);
    }
    return WAIT_TIMEOUT;
}

// The 3G level bits of the slot's detected level: 1 for level code 3, 2 for 4.
uint16_t level_of(int slot)
{
    const int16_t d = manage.comm->det3gLevel[slot];
    return d == 3 ? 1 : d == 4 ? 2 : 0;
}

// The slot and link a window shows and its slot's bus base (0 without an
// SDI board); false for a window, slot or link out of range.
struct FrmTarget {
    int slot, ch;
    uint32_t base;
};
bool frm_target(short window, FrmTarget &t)
{
    if (window < 0 || window > 3)
        return false;
    t.slot = last_mem->lstPresetData[window].pstDisplay.inputNo;
    t.ch = GetAb(window, 0);
    t.base = (uint32_t)get_sdi_slot(window);
    return slot_link_ok(t.slot, t.ch);
}

// The prepare sequence; `loud` prints the step that failed.
int frm_prepare(int slot, int ch, uint32_t base, bool loud)
{
    auto fail = [loud](int step) {
        if (loud)
            printf("ERROR!!:c_core_cap_frm_check()_%d\n", step);
        return -1;
    };
    for (int link = 0; link < 2; link++) {
        const Wait w = frm_wait(frm_link_block(base, link), ST_BUSY, false);
        if (w != WAIT_OK)
            return w == WAIT_IO ? fail(1 + link) : -1;
    }
    const uint32_t b = frm_reg_set(slot, ch, base);
    if (frm_write(b, FRM_CTRL0, CMD_CHUNK_END) < 0)
        return fail(3);
    uint32_t v;
    if (frm_read(b, FRM_CTRL1, &v) < 0)
        return fail(4);
    if (frm_write(b, FRM_CTRL1, v & ~1u) < 0)
        return fail(5);
    // The reset, then the two final commands, each after its busy bit.
    const struct {
        uint32_t command, awaited;
        int step;
    } steps[] = {{CMD_RESET, ST_RESET, 6}, {CMD_PREPARE, ST_PLAYING, 8}};
    for (const auto &s : steps) {
        if (frm_write(b, FRM_CTRL0, s.command) < 0)
            return fail(s.step);
        const Wait w = frm_wait(b, s.awaited, false);
        if (w != WAIT_OK)
            return w == WAIT_IO ? fail(s.step + 1) : -1;
    }
    return frm_write(b, FRM_CTRL0, CMD_FINAL) < 0 ? fail(10) : 0;
}

// The store-enable flags of a slot and link (both links for a linked format).
void set_store_enable(int slot, int ch, char v)
{
    if (frm_linked(slot))
        manage.comm->frmCapStoreEnable[slot][0] = manage.comm->frmCapStoreEnable[slot][1] = v;
    else
        manage.comm->frmCapStoreEnable[slot][ch] = v;
}

// Rows where interlace and PsF share one format word.
const struct {
    short first, last;
} PSF_SHARED_ROWS[] = {{0, 5}, {25, 30}, {38, 43}, {59, 65}};

// One chunk's addresses: its first and last word.
int frm_chunk_addresses(uint32_t block, uint32_t at)
{
    const uint32_t end = at + FRM_CHUNK_BYTES - 2;
    return frm_write(block, FRM_STRACC_L, at & 0xFFFF) < 0 || frm_write(block, FRM_STRACC_H, at >> 16) < 0 ||
                   frm_write(block, FRM_ENDACC_L, end & 0xFFFF) < 0 || frm_write(block, FRM_ENDACC_H, end >> 16) < 0
               ? -1
               : 0;
}

uint8_t *frm_data_image(uint32_t base)
{
    return manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER + base + FRM_DATA_IMAGE;
}

// A failed register access or wait as a move outcome.
FrmMove wait_outcome(Wait w) { return w == WAIT_IO ? FRM_REG_FAILED : FRM_NOT_READY; }

// The passes of a transfer: a linked format moves link A then link B.
struct FrmPass {
    uint32_t block, offset;
};
int frm_passes(int slot, int ch, uint32_t base, uint32_t cap_length, FrmPass pass[2])
{
    if (!frm_linked(slot)) {
        pass[0] = {frm_reg_set(slot, ch, base), 0};
        return 1;
    }
    pass[0] = {frm_link_block(base, 0), 0};
    pass[1] = {frm_link_block(base, 1), cap_length};
    return 2;
}

uint32_t chunks_of(uint32_t cap_length) { return (cap_length + FRM_CHUNK_BYTES - 1) / FRM_CHUNK_BYTES; }

}  // namespace

uint32_t frm_link_block(uint32_t slot_base, int link) { return slot_base + (link == 1 ? 0xA800 : 0xA000); }

uint32_t frm_reg_set(int slot, int ch, uint32_t slot_base)
{
    return frm_link_block(slot_base, frm_linked(slot) ? 0 : ch);
}

bool frm_linked(int slot) { return link_format(slot) != 0; }

void c_core_cap_frm_init_check(int slot)
{
    if (slot < 0 || slot > 3)
        return;
    int *stat = cap_frm_init_stat[slot];
    stat[0] = stat[1] = 0;
    if (BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]) == BOARD_SDI) {
        for (int link = 0; link < 2; link++) {
            const uint32_t b = frm_link_block((uint32_t)GetSlotInputNo((short)slot), link);
            for (int n = 0; n < FRM_WAIT_READS; n++) {
                uint32_t v;
                if (frm_read(b, FRM_STATUS, &v) < 0) {
                    printf("ERROR!!:c_core_cap_frm_init_check()\n");
                    break;
                }
                if (v & ST_PRESENT) {
                    stat[link] = 1;
                    break;
                }
                if (frm_write(b, FRM_CTRL0, CMD_PRESENCE) < 0) {
                    printf("ERROR!!:c_core_cap_frm_init_check()\n");
                    break;
                }
                c_core_nsleep(POLL_NS);
            }
        }
        if (frm_linked(slot) && !(stat[0] == 1 && stat[1] == 1))
            stat[0] = stat[1] = 0;
    }
    cap_frm_cap_done[slot][0] = cap_frm_cap_done[slot][1] = 0;
    manage.comm->frmCapStoreEnable[slot][0] = manage.comm->frmCapStoreEnable[slot][1] = 1;
}

int c_core_cap_frm_check(short window)
{
    FrmTarget t;
    if (!frm_target(window, t) || cap_frm_init_stat[t.slot][t.ch] == 0 || t.base == 0)
        return -1;
    return frm_prepare(t.slot, t.ch, t.base, true);
}

int c_core_cap_frm_check_error_capture(int slot, int ch)
{
    if (!slot_link_ok(slot, ch) || cap_frm_init_stat[slot][ch] == 0)
        return -1;
    return frm_prepare(slot, ch, (uint32_t)GetSlotInputNo((short)slot), false);
}

void frm_record(int slot, int ch, int psf)
{
    const T_SDI_CONFIG &c = sdi_config(slot);
    const uint16_t *ft = manage.ft_slot_ch[slot];
    if (format_3g(slot)) {
        const uint16_t level = (uint16_t)(level_of(slot) << 14);
        for (int x = 0; x < 2; x++) {
            cap_frm_cap_done[slot][x] = 1;
            cap_frm_ft[slot][x] = (uint16_t)(level | ft[x]);
        }
    } else if (frm_linked(slot)) {
        const uint16_t scan = psf == 0 ? (uint16_t)((c.dualLinkScan << 12) & 0x3000) : 0;
        for (int x = 0; x < 2; x++) {
            cap_frm_cap_done[slot][x] = 1;
            cap_frm_ft[slot][x] = (uint16_t)(scan | ft[x]);
        }
    } else {
        cap_frm_cap_done[slot][ch] = 1;
        const uint16_t scan = psf == 0 ? (uint16_t)((c.iPsfSelect << 12) & 0x1000) : 0;
        cap_frm_ft[slot][ch] = (uint16_t)(scan | ft[ch]);
    }
}

int c_core_cap_frm_norm(short window)
{
    FrmTarget t;
    if (!frm_target(window, t) || cap_frm_init_stat[t.slot][t.ch] == 0 || t.base == 0 ||
        manage.lk_slot_ch[t.slot][t.ch] != 0)
        return -1;
    auto fail = [] {
        printf("ERROR!!:c_core_cap_frm_norm()\n");
        return -1;
    };
    if (frm_prepare(t.slot, t.ch, t.base, true) < 0)
        return fail();
    const uint32_t b = frm_reg_set(t.slot, t.ch, t.base);
    if (frm_modify(b, ~(1u | ERROR_ENABLE), 0) < 0 || frm_write(b, FRM_CTRL0, CMD_CAPTURE) < 0)
        return fail();
    const Wait w = frm_wait(b, ST_TAKEN, true);
    if (w != WAIT_OK)
        return w == WAIT_IO ? fail() : -1;
    if (frm_write(b, FRM_CTRL0, CMD_TAKEN) < 0)
        return fail();
    int psf;
    c_core_cap_i_psf_chk_win(window, &psf);
    frm_record(t.slot, t.ch, psf);
    c_core_cap_frm_make_valid(t.slot, t.ch);
    return 0;
}

int c_core_cap_frm_out(short window, int mode)
{
    FrmTarget t;
    if (!frm_target(window, t) || cap_frm_init_stat[t.slot][t.ch] == 0 || t.base == 0)
        return -1;
    if (cap_frm_output[t.slot][t.ch] == 1)
        return 0;
    cap_frm_output[t.slot][t.ch] = 1;
    auto fail = [](int step) {
        printf("ERROR!!:c_core_cap_frm_out()_%d\n", step);
        return -1;
    };
    if (frm_prepare(t.slot, t.ch, t.base, true) < 0)
        return fail(1);
    const uint32_t b = frm_reg_set(t.slot, t.ch, t.base);
    uint32_t v;
    if (mode == 1) {
        if (manage.comm->frmErrorCaptureForGui[window] == 1)
            return 0;  // armed for capture on error: the memory stays live
        if (frm_read(b, FRM_CTRL1, &v) < 0)
            return fail(2);
        if (frm_write(b, FRM_CTRL1, v & ~1u) < 0)
            return fail(3);
        return frm_write(b, FRM_CTRL0, CMD_PLAY) < 0 ? fail(4) : 0;
    }
    if (frm_read(b, FRM_STATUS, &v) < 0)
        return fail(5);
    if (!(v & ST_PLAYING))
        return 0;
    if (frm_write(b, FRM_CTRL0, CMD_BACK) < 0)
        return fail(6);
    const Wait w = frm_wait(b, ST_BACK, true);
    if (w != WAIT_OK)
        return w == WAIT_IO ? fail(7) : -1;
    return frm_write(b, FRM_CTRL0, CMD_FINAL) < 0 ? fail(8) : 0;
}

void c_core_cap_frm_make_valid(int slot, int ch)
{
    if (!slot_link_ok(slot, ch))
        return;
    if (cap_frm_init_stat[slot][ch] != 1 || cap_frm_cap_done[slot][ch] != 1 || manage.lk_slot_ch[slot][ch] != 0) {
        set_store_enable(slot, ch, 1);
        return;
    }
    const uint16_t ft = cap_frm_ft[slot][ch];
    const T_SDI_CONFIG &c = sdi_config(slot);
    const bool word = (ft & 0x0FFF) == manage.ft_slot_ch[slot][ch];
    const int scan = (ft >> 12) & 3, level = ft >> 14;
    bool match;
    if (format_3g(slot)) {
        match = word && level == level_of(slot);
    } else {
        int psf;
        c_core_cap_i_psf_chk_slot(slot, ch, &psf);
        const int want = frm_linked(slot) ? c.dualLinkScan : c.iPsfSelect;
        const int got = frm_linked(slot) ? scan : scan & 1;
        match = word && level == 0 && (psf != 0 || got == want);
    }
    set_store_enable(slot, ch, match ? 0 : 1);
}

int c_core_cap_i_psf_chk_slot(int slot, int ch, int *result)
{
    const short row = GetFt2FmtInput((short)slot, (short)ch);
    *result = 1;
    for (const auto &r : PSF_SHARED_ROWS)
        if (row >= r.first && row <= r.last)
            *result = 0;
    return 0;
}

int c_core_cap_i_psf_chk_win(short window, int *result)
{
    FrmTarget t;
    if (!frm_target(window, t)) {
        *result = 1;
        return 0;
    }
    return c_core_cap_i_psf_chk_slot(t.slot, t.ch, result);
}

bool frm_length_fits(uint32_t cap_length, bool linked)
{
    const uint64_t per_link = (uint64_t)chunks_of(cap_length) * FRM_CHUNK_BYTES;
    return cap_length > 0 && per_link <= (linked ? FRM_BUFFER_BYTES / 2 : FRM_BUFFER_BYTES);
}

FrmMove frm_read_out(int slot, int ch, uint32_t base, uint8_t *buf, uint32_t *cap_length)
{
    const uint32_t lengths = frm_reg_set(slot, ch, base), link_b = frm_link_block(base, 1);
    const bool linked = frm_linked(slot);
    uint32_t lo, hi;
    if (frm_read(lengths, FRM_ENDMON_L, &lo) < 0 || frm_read(lengths, FRM_ENDMON_H, &hi) < 0)
        return FRM_REG_FAILED;
    *cap_length = (hi << 16 | lo) + 2;
    printf("CAP_LENGTH=%08x\n", *cap_length);
    if (!frm_length_fits(*cap_length, linked))
        return FRM_TOO_LONG;
    if ((linked && frm_mode(link_b, 0) < 0) || frm_mode(lengths, MODE_HOST_READ) < 0)
        return FRM_REG_FAILED;
    FrmPass pass[2];
    const int passes = frm_passes(slot, ch, base, *cap_length, pass);
    for (int p = 0; p < passes; p++)
        for (uint32_t j = 0; j < FRM_MAX_CHUNKS && j * FRM_CHUNK_BYTES < *cap_length; j++) {
            const uint32_t b = pass[p].block;
            if (frm_chunk_addresses(b, j * FRM_CHUNK_BYTES) < 0 || frm_write(b, FRM_CTRL0, CMD_CHUNK) < 0)
                return FRM_REG_FAILED;
            const Wait w = frm_wait(b, ST_CHUNK, true);
            if (w != WAIT_OK)
                return wait_outcome(w);
            if (frm_write(b, FRM_CTRL0, CMD_CHUNK_END) < 0)
                return FRM_REG_FAILED;
            if (usbio_blk_read(USBIO_BLK_READ_IMAGE, base + FRM_DATA_PORT, FRM_PORT_BYTES) < 0 ||
                usbio_check_fin() != USBIO_FIN_OK)
                return FRM_BLOCK_FAILED;
            memcpy(buf + pass[p].offset + j * FRM_CHUNK_BYTES, frm_data_image(base), FRM_CHUNK_BYTES);
        }
    if ((linked && frm_mode(link_b, 0) < 0) || frm_mode(lengths, 0) < 0)
        return FRM_REG_FAILED;
    return FRM_MOVED;
}

FrmMove frm_write_in(int slot, int ch, uint32_t base, const uint8_t *buf, uint32_t cap_length)
{
    const uint32_t lengths = frm_reg_set(slot, ch, base), link_b = frm_link_block(base, 1);
    const bool linked = frm_linked(slot);
    if (!frm_length_fits(cap_length, linked))
        return FRM_TOO_LONG;
    if ((linked && frm_mode(link_b, MODE_WRITTEN) < 0) || frm_mode(lengths, MODE_HOST_WRITE) < 0)
        return FRM_REG_FAILED;
    FrmPass pass[2];
    const int passes = frm_passes(slot, ch, base, cap_length, pass);
    for (int p = 0; p < passes; p++)
        for (uint32_t j = 0; j < FRM_MAX_CHUNKS && j * FRM_CHUNK_BYTES < cap_length; j++) {
            const uint32_t b = pass[p].block;
            memcpy(frm_data_image(base), buf + pass[p].offset + j * FRM_CHUNK_BYTES, FRM_CHUNK_BYTES);
            if (usbio_blk_write(USBIO_BLK_WRITE_IMAGE, base + FRM_DATA_PORT, FRM_PORT_BYTES) < 0 ||
                usbio_check_fin() != USBIO_FIN_OK)
                return FRM_BLOCK_FAILED;
            if (frm_chunk_addresses(b, j * FRM_CHUNK_BYTES) < 0 || frm_write(b, FRM_CTRL0, CMD_CHUNK) < 0)
                return FRM_REG_FAILED;
            bool ready = false;
            for (int n = 0; n < FRM_WAIT_READS && !ready; n++) {
                uint32_t v;
                if (frm_read(b, FRM_STATUS, &v) < 0)
                    return FRM_REG_FAILED;
                ready = (v & ST_CHUNK) != 0;
                if (!ready) {
                    printf("cap_frm_stat=%04x\n", v);
                    c_core_nsleep(POLL_NS);
                    c_core_nsleep(1000000000);
                }
            }
            if (!ready)
                return FRM_NOT_READY;
            if (frm_write(b, FRM_CTRL0, CMD_CHUNK_END) < 0)
                return FRM_REG_FAILED;
        }
    const uint32_t end = cap_length - 2;
    if (frm_write(lengths, FRM_ENDMON_L, end & 0xFFFF) < 0 || frm_write(lengths, FRM_ENDMON_H, end >> 16) < 0)
        return FRM_REG_FAILED;
    if ((linked && frm_mode(link_b, MODE_WRITTEN) < 0) || frm_mode(lengths, MODE_WRITTEN) < 0)
        return FRM_REG_FAILED;
    return FRM_MOVED;
}

// ---- capture on error ---------------------------------------------------------

namespace {

// The error flags of a slot and link: armed, and an error frame taken.
char &error_armed(int slot, int ch) { return manage.comm->frmErrorCapture[slot][ch]; }
char &error_taken(int slot, int ch) { return manage.comm->frmErrorCaptureEndFlag[slot][ch]; }

// The start of arming, clearing and polling: the slot and link known and
// their memory found, and the registers they use.
bool error_capture_link(int slot, int ch, uint32_t &block)
{
    if (!slot_link_ok(slot, ch))
        return false;
    if (cap_frm_init_stat[slot][ch] == 0) {
        printf("test0\n");
        return false;
    }
    block = frm_reg_set(slot, ch, (uint32_t)GetSlotInputNo((short)slot));
    return true;
}

// Capture on error off for the slot and link (and link B of a linked format).
void error_capture_off(int slot, int ch)
{
    if (frm_linked(slot)) {
        error_armed(slot, 1) = 0;
        c_core_cap_frm_error_mode_enable((short)slot, 1);
    }
    error_armed(slot, ch) = 0;
    c_core_cap_frm_error_mode_enable((short)slot, (short)ch);
}

// Clears capture on error in the board and writes one command.
int error_stop(uint32_t block, uint32_t command)
{
    uint32_t v;
    if (frm_read(block, FRM_CTRL1, &v) < 0)
        return -1;
    frm_write(block, FRM_CTRL1, v & ~ERROR_ENABLE);
    return frm_read(block, FRM_CTRL0, &v) < 0 || frm_write(block, FRM_CTRL0, command) < 0 ? -1 : 0;
}

}  // namespace

void c_core_cap_frm_error_mode_enable(short slot, short ch)
{
    if (!slot_link_ok(slot, ch))
        return;
    const bool on = error_armed(slot, ch) == 1;
    const uint16_t bits = frm_linked(slot) ? 0x3 : ch == 1 ? 0x2 : 0x1;
    uint16_t v = SdiDataReadInput(ERROR_MODE_REG, slot);
    v = on ? (uint16_t)(v | bits) : (uint16_t)(v & ~bits);
    SdiDataWriteInput(ERROR_MODE_REG, v, slot);
}

void c_core_cap_frm_error_capture_init(void)
{
    for (char &f : manage.comm->frmErrorCaptureForGui)
        f = 0;
    for (short slot = 0; slot < 4; slot++)
        for (short ch = 0; ch < 2; ch++) {
            error_armed(slot, ch) = error_taken(slot, ch) = 0;
            c_core_cap_frm_error_mode_enable(slot, ch);
        }
    act_cap_error_frame_erase(0, nullptr);
}

int c_core_cap_frm_set_error_capture(int slot, int ch)
{
    uint32_t b;
    if (!error_capture_link(slot, ch, b) || c_core_cap_frm_check_error_capture(slot, ch) < 0)
        return -1;
    if (frm_linked(slot)) {
        if (frm_modify(frm_link_block((uint32_t)GetSlotInputNo((short)slot), 1), ~(1u | ERROR_ENABLE), 0) < 0)
            return -1;
        error_taken(slot, 1) = 0;
        error_armed(slot, 1) = 1;
        c_core_cap_frm_error_mode_enable((short)slot, 1);
    }
    uint32_t v;
    if (frm_modify(b, ~(1u | ERROR_ENABLE), ERROR_ENABLE) < 0 || frm_read(b, FRM_CTRL0, &v) < 0 ||
        frm_write(b, FRM_CTRL0, CMD_CAPTURE) < 0)
        return -1;
    error_taken(slot, ch) = 0;
    error_armed(slot, ch) = 1;
    c_core_cap_frm_error_mode_enable((short)slot, (short)ch);
    return 0;
}

int c_core_cap_frm_clear_error_capture(int slot, int ch)
{
    uint32_t b;
    if (!error_capture_link(slot, ch, b) || error_stop(b, CMD_RESET) < 0)
        return -1;
    error_capture_off(slot, ch);
    error_taken(slot, ch) = 0;
    return 0;
}

int c_core_cap_frm_end_interval_error_capture(int slot, int ch)
{
    uint32_t b, status;
    if (!error_capture_link(slot, ch, b) || frm_read(b, FRM_STATUS, &status) < 0)
        return -1;
    if ((status & ST_ERROR_TAKEN) != ST_ERROR_TAKEN)
        return 0;
    if (error_stop(b, CMD_ERROR_TAKEN) < 0)
        return -1;
    error_capture_off(slot, ch);
    error_taken(slot, ch) = 1;
    return 1;
}

int c_core_cap_frm_norm_error_capture(short slot, short ch)
{
    if (!slot_link_ok(slot, ch) || cap_frm_init_stat[slot][ch] == 0 || manage.lk_slot_ch[slot][ch] != 0)
        return -1;
    if (c_core_cap_frm_check_error_capture(slot, ch) < 0) {
        printf("ERROR!!:c_core_cap_frm_norm()\n");
        return -1;
    }
    int psf = 1;
    if (!format_3g(slot))
        c_core_cap_i_psf_chk_slot(slot, frm_linked(slot) ? 0 : ch, &psf);
    frm_record(slot, ch, psf);
    c_core_cap_frm_make_valid(slot, ch);
    return 0;
}

// ---- USB memory and capture file transfer -----------------------------------
//
// The outside USB file helper copies each capture file between /tmp and the
// USB memory; a store sends one request per kind and ends with the last
// reply, a recall sends one and applies the file when it has come back.

char usbmem_str[4][256];

// The helpers have a namespace of their own beside the file's other ones.
namespace {
namespace usb {

const char USBMEM_INFO[] = "/tmp/usbmem_info";
const char FILEDATE_INFO[] = "/tmp/filedate_info";
const char *const USB_FOLDERS[] = {"/mnt/ext/BMP", "/mnt/ext/PST", "/mnt/ext/DUMP", "/mnt/ext/LOG",
                                   "/mnt/ext/LOUDNESS"};
const uint16_t CAP_DONE = 1, CAP_FAILED = 2;
const int DATE_TRIES = 5;
// A store never looks further than this for a free date name.
const int FREE_NAME_TRIES = 3600;
// A BSG: the 1024 x 768 24-bit BMP followed by the settings record.
const size_t BSG_BYTES = XGA_BMP_BYTES + sizeof(T_RECALL_BUF);
const size_t BSG_READ_MAX = 0x300000;

// The kinds of each target (0 screen, 1 frame) in the order they are
// stored, with their settings (0 ON).
struct StoredKind {
    int16_t target;
    uint16_t type;
    int16_t (*setting)(void);
};
const StoredKind STORED_KINDS[] = {
    {0, USBFILE_BMP, [] { return last_mem->lstCapture.fileBmp; }},
    {0, USBFILE_BSG, [] { return last_mem->lstCapture.fileBsg; }},
    {1, USBFILE_DPX, [] { return last_mem->lstSystem.capFileDpx; }},
    {1, USBFILE_TIF, [] { return last_mem->lstSystem.capFileTif; }},
    {1, USBFILE_FRM, [] { return last_mem->lstSystem.capFileFrm; }},
};

// The paths of the store in progress, one a request in the order sent (none:
// no store), whether a reply so far failed, and the kind the recall in
// progress asked for (-1: none).
std::vector<std::string> store_paths;
bool store_reply_failed;
int recall_type = -1;
// The paths of the last failed store: none of the set may stay on the
// memory, so they are removed when it fails, when the memory is inserted
// again (a removed memory keeps what was copied before), and when a copy
// the helper still made reports back.
std::vector<std::string> failed_set;

void remove_failed_set(void)
{
    for (const std::string &path : failed_set)
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            perror(path.c_str());
}

// The file helper's process, started and watched by c_core; the USB paths
// of the requests sent to it and not yet answered, in order, and by when
// the next answer must have come.
const char *const HELPER[] = {"/work/usbfile", nullptr};
bool watched;
pid_t helper = -1;
std::deque<std::string> awaited;
double answer_due;
// A copy to or from the USB memory answers within this many seconds.
const double ANSWER_BOUND_S = 20;

double now_s(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

void sync3(void)
{
    for (int n = 0; n < 3; n++)
        sync();
}

void set_done(uint16_t done) { manage.comm->capDone = done; }

// The sizes into the parameter store and the shared control area.
void publish_usbmem(uint32_t max, uint32_t free)
{
    printf("USB-MEM MAX  = %u kB\n", max);
    printf("USB-MEM FREE = %u kB\n", free);
    T_SYSTEM &sys = last_mem->lstSystem;
    COMM_ST &c = *manage.comm;
    sys.usbMemoryMaxU = c.usbMemoryMaxU = (int16_t)(max >> 16);
    sys.usbMemoryMaxL = c.usbMemoryMaxL = (int16_t)(max & 0xFFFF);
    sys.usbMemoryFreeU = c.usbMemoryFreeU = (int16_t)(free >> 16);
    sys.usbMemoryFreeL = c.usbMemoryFreeL = (int16_t)(free & 0xFFFF);
}

void set_present(bool present)
{
    last_mem->lstSystem.usbMemory = manage.comm->usbMemory = present ? 0 : 1;
}

bool is_dir(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool blank(int c) { return c == ' ' || c == '\t'; }

// The next character of a listing that belongs to a line: -1 at a line end
// or the end of the file.
int line_char(FILE *fp)
{
    const int c = fgetc(fp);
    return c == '\n' || c == EOF ? -1 : c;
}

// Reads `n` digits of a listing into `dst`; false at anything else.
bool digits(FILE *fp, char *dst, int n)
{
    for (int i = 0; i < n; i++) {
        const int c = line_char(fp);
        if (c < '0' || c > '9')
            return false;
        dst[i] = (char)c;
    }
    return true;
}

// A regular file that opens for reading.
bool readable_file(const char *path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat st;
    const bool ok = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (fd >= 0)
        close(fd);
    return ok;
}

bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Whether a capture of any kind has the date name `name` on the USB memory.
bool name_taken(const char *name)
{
    for (const USBFILE_KIND &k : usbfile_kinds)
        if (exists(std::string(USB_CAPTURE_FOLDER) + name + k.ext))
            return true;
    return false;
}

// The date name one second after `name`.
bool next_second(char *name)
{
    struct tm t = {};
    if (sscanf(name, "%4d%2d%2d%2d%2d%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec) != 6)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const time_t next = timegm(&t) + 1;
    struct tm n;
    if (!gmtime_r(&next, &n))
        return false;
    return strftime(name, 15, "%Y%m%d%H%M%S", &n) == 14;
}

// The date name of a local capture file, moved on to the next free second
// while a capture of that name is on the USB memory.
bool store_name(const USBFILE_KIND &kind, char (&name)[256])
{
    const std::string ls = std::string("ls --full-time ") + kind.local + " > " + FILEDATE_INFO;
    c_core_shell(ls.c_str());
    bool dated = false;
    for (int n = 0; n < DATE_TRIES && !dated; n++) {
        memset(name, 0, sizeof name);
        dated = c_core_cap_get_file_date(FILEDATE_INFO, name) == 0;
    }
    if (!dated)
        return false;
    for (int n = 0; n < FREE_NAME_TRIES; n++) {
        if (!name_taken(name))
            return true;
        if (!next_second(name))
            return false;
    }
    return false;
}

int send_request(uint16_t command, uint16_t handle, uint16_t type, const std::string &path)
{
    USBFILE_MSG_ST m = {};
    m.id = MSGID_TEXT_OR_IO;
    m.command = command;
    m.handle = handle;
    m.type = type;
    snprintf(m.filename, sizeof m.filename, "%s", path.c_str());
    manage.comm->usbfile_progress = 0;
    if (msg_send(manage.msgid_usbfile, m, IPC_NOWAIT) != 0)
        return -1;
    if (awaited.empty())
        answer_due = now_s() + ANSWER_BOUND_S;
    awaited.push_back(path);
    return 0;
}

// Whether `msg` answers the oldest request still unanswered (the helper
// answers in order); an answer renews the bound for the next one.
bool answers_awaited(const USBFILE_MSG_ST &msg)
{
    if (awaited.empty() || awaited.front() != msg.filename)
        return false;
    awaited.pop_front();
    answer_due = now_s() + ANSWER_BOUND_S;
    return true;
}

// A new helper on a request queue emptied of what the old one left.
void start_helper(void)
{
    MSG_BUF stale;
    while (msg_receive_buf(manage.msgid_usbfile, stale, IPC_NOWAIT) >= 0) {
    }
    helper = c_core_spawn(HELPER);
}

// The store in progress given up: no reply to it is waited for, and what
// it copied is removed.
void drop_store(void)
{
    failed_set.swap(store_paths);
    store_paths.clear();
    remove_failed_set();
}

// A store that cannot go on: failed.
int store_failed(void)
{
    drop_store();
    set_done(CAP_FAILED);
    return -1;
}

void store_end(bool ok)
{
    if (!ok)
        drop_store();
    store_paths.clear();
    sync3();
    info_usbmem();
    if (ok) {
        printf("*** USB FILE WRITE COMPLETE ***\n");
        set_done(CAP_DONE);
    } else {
        printf("*** USB FILE WRITE FAILED ***\n");
        set_done(CAP_FAILED);
    }
}

// A reply counts for the store in progress when it answers its next request
// (and the helper's oldest unanswered one); a late copy of a failed store is
// removed.
void store_reply(const USBFILE_MSG_ST &msg)
{
    const bool in_order = answers_awaited(msg);
    const size_t next = (size_t)manage.cap_frm_bmp_end;
    if (in_order && next < store_paths.size() && store_paths[next] == msg.filename) {
        store_reply_failed = store_reply_failed || msg.command != USBFILE_OK;
        if (++manage.cap_frm_bmp_end < (int)store_paths.size())
            return;
        store_end(!store_reply_failed);
    } else if (msg.command == USBFILE_OK &&
               std::find(failed_set.begin(), failed_set.end(), msg.filename) != failed_set.end()) {
        remove_failed_set();
    }
}

// The store or recall in progress ends failed: its helper is gone or lets
// its bound pass.
void fail_pending(void)
{
    awaited.clear();
    if (!store_paths.empty())
        store_end(false);
    if (recall_type >= 0) {
        recall_type = -1;
        set_done(CAP_FAILED);
    }
}

// The BSG that came back: the picture into the picture memory and its
// settings into the store. It must hold the whole 1024 x 768 24-bit picture
// and the settings record.
bool recall_screen(void)
{
    const int fd = open(usbfile_kinds[USBFILE_BSG].local, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        printf("NO BSG FILE !!\n");
        return false;
    }
    std::vector<uint8_t> bsg(BSG_READ_MAX);
    const size_t len = read_up_to(fd, bsg.data(), bsg.size());
    close(fd);
    const uint8_t *h = bsg.data();
    auto le = [h](int at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; i--)
            v = v << 8 | h[at + i];
        return v;
    };
    if (len < BSG_BYTES || h[0] != 'B' || h[1] != 'M' || le(18, 4) != XGA_WIDTH || le(22, 4) != XGA_HEIGHT ||
        le(28, 2) != 24) {
        printf("BROKEN BSG FILE !!\n");
        return false;
    }
    BMPSTAT job = {XGA_WIDTH, XGA_HEIGHT, 24, 0, bsg.data() + BMP_HEADER_BYTES,
                   manage.shmaddr_ext_image[0] + SHM_EXT_IMAGE_HEADER};
    mkraw(&job, len - XGA_BMP_BYTES);
    return c_core_cap_write_xga_img() == 0;
}

bool recall_frame(void)
{
    if (!readable_file(usbfile_kinds[USBFILE_FRM].local)) {
        printf("NO FRM FILE !!\n");
        return false;
    }
    if (c_core_cap_frm_write() == -1) {
        printf("ERROR!:c_core_cap_usbmem_read()\n");
        return false;
    }
    c_core_capture();
    return true;
}

void recall_reply(const USBFILE_MSG_ST &msg)
{
    if (recall_type < 0 || !answers_awaited(msg))
        return;
    const bool screen = recall_type == USBFILE_BSG;
    recall_type = -1;
    if (msg.command != USBFILE_OK || !(screen ? recall_screen() : recall_frame())) {
        set_done(CAP_FAILED);
        return;
    }
    sync3();
    set_done(CAP_DONE);
    // The recalled settings decide: a frame capture needs no re-initialisation.
    if (last_mem->lstCapture.target != 1 && c_core_hard_reset() < 0)
        printf("ERROR!:capture recall: hardware reset failed\n");
}

}  // namespace usb
}  // namespace

int interpret_usbmem(USBMEM_MSG_ST *msg)
{
    usb::publish_usbmem(msg->max_1k_blk, msg->free_1k_blk);
    if (msg->command == 0) {
        usb::set_present(true);
        for (const char *folder : usb::USB_FOLDERS) {
            if (!usb::is_dir(folder) && mkdir(folder, 0777) != 0)
                perror(folder);
            remove_left_temp_names(folder, false);  // of writes a power cut or a kill cut short
        }
        usb::remove_failed_set();
        usb::sync3();
    } else if (msg->command == 1) {
        usb::set_present(false);
        // A store waiting for the helper cannot finish on a memory that is gone.
        if (!usb::store_paths.empty())
            usb::store_end(false);
    }
    return 0;
}

int parse(FILE *fp)
{
    memset(usbmem_str, 0, sizeof usbmem_str);
    int c;
    int n = 0;
    while ((c = fgetc(fp)) != '\n')
        if (c == EOF || ++n >= 256)
            return -1;
    // A device name too long for its column stands on a line of its own,
    // the numbers on the next: fields run on across line ends.
    for (char *field : usbmem_str) {
        do
            c = fgetc(fp);
        while (usb::blank(c) || c == '\n');
        for (n = 0; c != EOF && !usb::blank(c) && c != '\n'; c = fgetc(fp)) {
            if (n == 255)
                return -1;
            field[n++] = (char)c;
        }
        if (n == 0)
            return -1;
    }
    return 0;
}

int c_core_cap_get_file_date(const char *src, char *dst)
{
    FILE *fp = fopen(src, "r");
    if (!fp)
        return -1;
    // Past mode, links, owner, group and size to the time's first character.
    int c = 0;
    bool ok = true;
    for (int field = 0; field < 5 && ok; field++) {
        while ((c = usb::line_char(fp)) != -1 && !usb::blank(c)) {
        }
        while (usb::blank(c))
            c = usb::line_char(fp);
        ok = c != -1;
    }
    // year-month-day hours:minutes:seconds, each separator passed over.
    ok = ok && c >= '0' && c <= '9' && usb::digits(fp, dst + 1, 3) && usb::line_char(fp) != -1;
    if (ok)
        dst[0] = (char)c;
    for (int pair = 0; pair < 5 && ok; pair++)
        ok = usb::digits(fp, dst + 4 + 2 * pair, 2) && (pair == 4 || usb::line_char(fp) != -1);
    fclose(fp);
    if (!ok)
        return -1;
    dst[14] = 0;
    return 0;
}

int info_usbmem(void)
{
    c_core_shell("rm -fr /tmp/usbmem_info");
    c_core_shell("df -k /mnt/ext > /tmp/usbmem_info");
    bool present = false;
    uint32_t max = 0, free = 0;
    if (FILE *fp = fopen(usb::USBMEM_INFO, "r")) {
        // Sizes that are not numbers are a failed read, as a line that
        // does not parse.
        unsigned long blocks, available;
        if (parse(fp) == 0 && strcmp(usbmem_str[0], "rootfs") != 0 &&
            number_text::whole_unsigned(usbmem_str[1], 10, UINT32_MAX, blocks) &&
            number_text::whole_unsigned(usbmem_str[3], 10, UINT32_MAX, available)) {
            present = true;
            max = (uint32_t)blocks;
            free = (uint32_t)available;
        }
        fclose(fp);
    }
    usb::publish_usbmem(max, free);
    usb::set_present(present);
    return 0;
}

int c_core_cap_usbmem_write(void)
{
    manage.cap_frm_bmp_end = 0;
    usb::store_paths.clear();
    usb::store_reply_failed = false;
    usb::awaited.clear();
    const bool frame = last_mem->lstCapture.target == 1;
    if (frame) {
        if (c_core_cap_frm_read() == -1) {
            printf("ERROR!:c_core_cap_usbmem_write()\n");
            return usb::store_failed();
        }
    } else if (c_core_gen_xga_img() < 0) {
        printf("ERROR!:c_core_cap_usbmem_write()\n");
        return usb::store_failed();
    }
    std::vector<uint16_t> types;
    for (const usb::StoredKind &k : usb::STORED_KINDS)
        if (k.target == (frame ? 1 : 0) && k.setting() == 0)
            types.push_back(k.type);
    if (types.empty()) {
        usb::set_done(usb::CAP_DONE);
        return 0;
    }
    // Every file first, so that a store either sends all its requests or none.
    for (uint16_t t : types)
        if (!usb::readable_file(usbfile_kinds[t].local)) {
            printf("NO %s FILE !!\n", usbfile_kinds[t].name);
            return usb::store_failed();
        }
    // One date name for the whole capture.
    char name[256];
    if (!usb::store_name(usbfile_kinds[types[0]], name)) {
        printf("NO %s FILE !!\n", usbfile_kinds[types[0]].name);
        return usb::store_failed();
    }
    for (uint16_t t : types)
        usb::store_paths.push_back(std::string(USB_CAPTURE_FOLDER) + name + usbfile_kinds[t].ext);
    for (size_t i = 0; i < types.size(); i++) {
        if (frame)
            printf("FILENAME=%s\n", name);
        if (usb::send_request(USBFILE_TO_USB, USBFILE_HANDLE_STORE, types[i], usb::store_paths[i]) != 0)
            return usb::store_failed();
    }
    return 0;
}

int c_core_cap_usbmem_read(void)
{
    usb::recall_type = -1;
    usb::awaited.clear();
    std::string name;
    if (!plain_cap_name(name)) {
        usb::set_done(usb::CAP_FAILED);
        return -1;
    }
    const bool frame = last_mem->lstCapture.target == 1;
    const uint16_t type = frame ? USBFILE_FRM : USBFILE_BSG;
    const std::string stem = name.size() < 4 ? name : name.substr(0, name.size() - 4);
    const std::string path = USB_CAPTURE_FOLDER + stem + usbfile_kinds[type].ext;
    if (path.size() > USBFILE_NAME_MAX) {
        printf("ERROR!!:capture file name too long\n");
        usb::set_done(usb::CAP_FAILED);
        return -1;
    }
    // What comes back is the helper's copy, never an earlier file.
    unlink(usbfile_kinds[type].local);
    if (usb::send_request(USBFILE_FROM_USB, USBFILE_HANDLE_RECALL, type, path) != 0) {
        usb::set_done(usb::CAP_FAILED);
        return -1;
    }
    usb::recall_type = type;
    return 0;
}

void c_core_cap_usbfile_start(void)
{
    usb::watched = true;
    usb::helper = -1;
    usb::awaited.clear();
    usb::start_helper();
}

void c_core_cap_usbfile_watch(void)
{
    int status;
    if (!usb::watched)
        return;
    if (usb::helper > 0 && waitpid(usb::helper, &status, WNOHANG) == usb::helper) {
        usb::helper = -1;
        usb::fail_pending();
        // Killed or crashed: started again. An exit is the helper's own
        // choice (its queue was removed, it could not run); the next
        // request that goes unanswered starts it again.
        if (WIFSIGNALED(status)) {
            printf("ERROR!:%s ended (signal %d); started again\n", usb::HELPER[0], WTERMSIG(status));
            usb::start_helper();
        } else {
            printf("ERROR!:%s ended (exit %d)\n", usb::HELPER[0], WEXITSTATUS(status));
        }
    } else if (!usb::awaited.empty() && usb::now_s() > usb::answer_due) {
        printf("ERROR!:%s did not answer within %.0f s; started again\n", usb::HELPER[0], usb::ANSWER_BOUND_S);
        usb::fail_pending();
        if (usb::helper > 0 && kill(usb::helper, SIGKILL) == 0)
            waitpid(usb::helper, &status, 0);
        usb::start_helper();
    }
}

int interpret_usbfile(USBFILE_MSG_ST *msg)
{
    // The path the reply echoes is compared as text: it ends inside the record.
    USBFILE_MSG_ST reply = *msg;
    reply.filename[sizeof reply.filename - 1] = '\0';
    if (reply.handle == USBFILE_HANDLE_STORE)
        usb::store_reply(reply);
    else if (reply.handle == USBFILE_HANDLE_RECALL)
        usb::recall_reply(reply);
    return 0;
}

int c_core_cap_usbmem_write_dbg(void)
{
    if (c_core_capture_sub(2) < 0)
        return -1;
    const char *bmp = usbfile_kinds[USBFILE_BMP].local;
    if (!usb::readable_file(bmp)) {
        printf("NO BMP FILE !!\n");
        return -1;
    }
    std::string name;
    if (!plain_cap_name(name) ||
        !copy_file_keeping(bmp, (std::string(USB_CAPTURE_FOLDER) + name).c_str(), usb::BSG_READ_MAX))
        return -1;
    usb::sync3();
    return 0;
}
