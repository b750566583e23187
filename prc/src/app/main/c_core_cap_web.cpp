// The web page's pictures: the 512 x 384 refresh picture of the screen
// (under the capture freeze, cut short whenever a newer web key waits), the
// full-screen picture on request, and the refresh after each answered web
// key with the status-picture links of the installed model.

#include "c_core_cap_web.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "c_core.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "file_replace.h"
#include "ipc_keys.h"
#include "last_memory_values.h"

uint8_t dst_org_base[WEB_BASE_BYTES];
uint8_t dst_cap_base[WEB_BASE_BYTES];
uint8_t dst_org_sub[WEB_BASE_BYTES];
uint8_t dst_org_web[WEB_HALF_BYTES];
uint8_t dst_xga_web[WEB_HALF_BYTES];
uint8_t dst_cap_web[WEB_HALF_BYTES];

namespace {

const char WEB_GRAB[] = "/tmp/cap_xga_web.bmp";
const char WEB_PICTURE[] = "/tmp/cap_mpx_web.bmp";
const char WEB_JPEG[] = "/tmp/cap_web.jpg";
const char WEB_JPEG_NEW[] = "/tmp/cap_web_new.jpg";
const char WEB_FLAG[] = "/tmp/web_flag";
const char ORG_FILE[] = "/tmp/cap_org.bmp";
// The full picture's own grab: the capture's "/tmp/cap_xga.bmp" is the
// capture's alone, which its USB store composes again.
const char FULL_GRAB[] = "/tmp/cap_get_xga_screen.bmp";
const char FULL_BMP[] = "/tmp/cap_get_xga.bmp";
const char FULL_JPEG[] = "/tmp/cap_get_xga.jpg";
const char FULL_JPEG_NEW[] = "/tmp/cap_get_xga_new.jpg";
const char FULL_LINK[] = "/var/www/H0_00000000000000.jpg";
const char FULL_FLAG[] = "/tmp/web_flag_cap";
const char CONVERT[] = "/var/convert";
const char CAPTURE_ERROR[] = "ERROR!:c_core_capture()\n";

const int HALF_W = XGA_WIDTH / 2, HALF_H = XGA_HEIGHT / 2;
const long HALF_PIXELS = (long)HALF_W * HALF_H;
const int MODE_PICTURE = 2, MODE_STATUS = 4;

// A newer web key waits: the work under way is abandoned.
bool newer_key(void) { return __atomic_load_n(&manage.comm->webKeyCounter, __ATOMIC_SEQ_CST) > 1; }

PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }
int mode_of(int w) { return w < 0 ? -1 : win(w).pstDisplay.mode; }

// The window each quadrant of the picture shows (0 top left, 1 top right,
// 2 bottom left, 3 bottom right), -1 for none.
void quadrant_windows(int q_win[4])
{
    const T_PANEL &p = last_mem->lstPanel;
    const int no = p.displayNo;
    const bool valid = no >= 0 && no < 4;
    for (int q = 0; q < 4; q++) {
        if (p.displayMultiSel == 1)
            q_win[q] = valid ? no : -1;
        else if (p.displayMultiMode != 0)
            q_win[q] = q;
        else
            q_win[q] = valid ? (no >= 2 ? 2 : 0) + (q & 1) : -1;
    }
}

// Rows of the half picture as stored (row 0 at the bottom): the quadrant
// row they belong to (0 top, 2 bottom, -1 none) and whether they are the
// quadrant's title strip.
struct Band {
    int first, last, quadrant_row;
    bool title;
};
const Band BANDS[] = {
    {0, 43, -1, false},   {44, 197, 2, false}, {198, 205, 2, true},
    {206, 361, 0, false}, {362, 369, 0, true}, {370, 383, -1, false},
};

enum Rule { BLACK, AVERAGE, BRIGHTEST, AVERAGE_NO_RED };
struct Pick {
    Rule rule;
    int div;
};

// The source of a reduction, 1024 x 768: the picture memory's words (red,
// green, blue, 0; top row first) or a 24-bit BMP's pixels (bottom row first).
struct Source {
    const uint8_t *base;
    bool words;
    // Pixel (stored row, column) as blue, green, red.
    void fetch(int row, int col, uint8_t bgr[3]) const
    {
        if (words) {
            const uint8_t *p = base + 4 * ((size_t)(XGA_HEIGHT - 1 - row) * XGA_WIDTH + col);
            bgr[0] = p[2], bgr[1] = p[1], bgr[2] = p[0];
        } else {
            const uint8_t *p = base + 3 * ((size_t)row * XGA_WIDTH + col);
            bgr[0] = p[0], bgr[1] = p[1], bgr[2] = p[2];
        }
    }
};

// Each output pixel from its 2 x 2 source block by the pick that `choose`
// gives for its quadrant (-1 outside the quadrants) and band.
template <typename Choose>
void reduce(BMPSTAT *bmp, const Source &src, Choose choose)
{
    uint8_t *out = bmp_header(bmp);
    for (const Band &band : BANDS)
        for (int i = band.first; i <= band.last; i++)
            for (int j = 0; j < HALF_W; j++, out += 3) {
                const int q = band.quadrant_row < 0 ? -1 : band.quadrant_row + (j >= HALF_W / 2);
                const Pick pick = choose(q, band.title);
                uint8_t px[4][3];
                for (int k = 0; k < 4; k++)
                    src.fetch(2 * i + k / 2, 2 * j + k % 2, px[k]);
                int best = 0;
                for (int k = 1; k < 4; k++)
                    if (px[k][0] + px[k][1] + px[k][2] > px[best][0] + px[best][1] + px[best][2])
                        best = k;
                for (int c = 0; c < 3; c++) {
                    const int avg = (px[0][c] + px[1][c] + px[2][c] + px[3][c]) >> 2;
                    int v = pick.rule == BRIGHTEST ? px[best][c] : avg;
                    if (pick.rule == BLACK || (pick.rule == AVERAGE_NO_RED && c == 2))
                        v = 0;
                    out[c] = (uint8_t)(v / pick.div);
                }
            }
}

// Window w shows a held frame of its input (frame target).
bool frame_held(int w) { return manage.cap_frm_enable_window[w] == 1; }

// The flags both picture reductions share: a video picture per quadrant.
void picture_quadrants(const int q_win[4], int pic[4])
{
    for (int q = 0; q < 4; q++)
        pic[q] = mode_of(q_win[q]) == MODE_PICTURE;
}

// Sets `value` into `flag` for every quadrant that shows window w.
void set_window(const int q_win[4], int w, int flag[4], int value)
{
    for (int q = 0; q < 4; q++)
        if (q_win[q] == w)
            flag[q] = value;
}

// A window shown in the layout.
bool shown(const int q_win[4], int w) { return std::count(q_win, q_win + 4, w) > 0; }

// A capture is blended into the picture.
bool capture_shown(void)
{
    if (last_mem->lstCapture.target == 0)
        return last_mem->lstPanel.captureMode == 1 && last_mem->lstCapture.display != 0;
    for (int w = 0; w < 4; w++)
        if (win(w).pstDisplay.captureDisplay != 0 && frame_held(w))
            return true;
    return false;
}

// Up to `cap` bytes of a file into `buf`; the bytes read, -1 when it does
// not open (the buffer keeps its content).
long read_upto(const char *path, uint8_t *buf, size_t cap)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return -1;
    const size_t n = fread(buf, 1, cap, f);
    fclose(f);
    return (long)n;
}

bool readable(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (f)
        fclose(f);
    return f != nullptr;
}

// An empty file at `path` (an existing one is kept); 0 when it is there.
int touch(const char *path)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd < 0 ? -1 : close(fd);
}

// The picture-memory snapshot of the refresh: 0, also when a newer key cut
// it short; -1 with its line printed when the engine fails.
int web_snapshot(void)
{
    if (newer_key())
        return 0;
    if (c_core_cap_check() < 0 || c_core_cap_take_windows() < 0) {
        printf("%s", CAPTURE_ERROR);
        return -1;
    }
    const char *failure;
    if (c_core_cap_request(&failure) < 0) {
        if (failure)
            printf("%s", failure);
        return -1;
    }
    return 0;
}

}  // namespace

void mkbmp_web(BMPSTAT *bmp)
{
    int q_win[4], pic[4], live[4] = {1, 1, 1, 1}, div[4] = {1, 1, 1, 1};
    quadrant_windows(q_win);
    picture_quadrants(q_win, pic);
    const T_CAPTURE &cap = last_mem->lstCapture;
    if (cap.target == 1) {
        for (int w = 0; w < 4; w++) {
            const int m = mode_of(w), held = win(w).pstDisplay.captureDisplay;
            if (!shown(q_win, w) || c_core_cap_store_enable(w) != 0 || m < 0 || m > MODE_PICTURE)
                continue;
            if (held == 1)
                set_window(q_win, w, live, 0);
            else if (held == 2 && frame_held(w))
                set_window(q_win, w, div, 2);
        }
    } else if (last_mem->lstPanel.captureMode == 1 && cap.display == 1) {
        std::fill(live, live + 4, 0);
    } else if (last_mem->lstPanel.captureMode == 1 && cap.display == 2) {
        std::fill(div, div + 4, 2);
    }
    reduce(bmp, {bmp->Src, true}, [&](int q, bool) -> Pick {
        if (q < 0)
            return {AVERAGE, 1};
        if (!live[q])
            return {BLACK, 1};
        return {pic[q] ? AVERAGE : BRIGHTEST, div[q]};
    });
}

void mkbmp_web_cap(BMPSTAT *bmp)
{
    int q_win[4], pic[4], held[4] = {0, 0, 0, 0}, div[4] = {1, 1, 1, 1};
    quadrant_windows(q_win);
    picture_quadrants(q_win, pic);
    const T_CAPTURE &cap = last_mem->lstCapture;
    const bool screen_capture = last_mem->lstPanel.captureMode == 1;
    if (cap.target == 1) {
        for (int w = 0; w < 4; w++) {
            const int shows = win(w).pstDisplay.captureDisplay;
            if (!shown(q_win, w) || shows == 0 || !frame_held(w))
                continue;
            set_window(q_win, w, held, 1);
            if (shows != 1)
                set_window(q_win, w, div, 2);
        }
    } else if (screen_capture && cap.display == 2) {
        std::fill(div, div + 4, 2);
    }
    const bool whole = cap.target == 0 && screen_capture && cap.display != 0;
    reduce(bmp, {bmp->Src, false}, [&](int q, bool) -> Pick {
        if (q < 0 || !(whole || (cap.target != 0 && held[q])))
            return {BLACK, 1};
        return {pic[q] ? AVERAGE : AVERAGE_NO_RED, div[q]};
    });
}

void mkbmp_web_base(BMPSTAT *bmp)
{
    int q_win[4], ave[4], sub[4];
    quadrant_windows(q_win);
    const T_PANEL &p = last_mem->lstPanel;
    const int wave = c_core_disp_wave_check();
    for (int q = 0; q < 4; q++) {
        const int m = mode_of(q_win[q]);
        if (wave == 0) {
            ave[q] = sub[q] = 1;
        } else if (q_win[q] < 0) {
            ave[q] = sub[q] = 0;
        } else {
            ave[q] = m == MODE_PICTURE || m == MODE_STATUS;
            sub[q] = p.displayMultiSel == 1 ? ave[q] : p.displayMultiMode != 0 ? 1 : q < 2;
        }
    }
    reduce(bmp, {bmp->Src, false}, [&](int q, bool title) -> Pick {
        return {q < 0 || (title ? sub[q] : ave[q]) ? AVERAGE : BRIGHTEST, 1};
    });
}

int c_core_capture_base_web(void)
{
    unlink(WEB_GRAB);
    return c_core_cap_grab("/var/import", WEB_GRAB) ? 0 : -1;
}

namespace {

// The picture memory as a BMP into `dst` (XGA_BMP_BYTES); its size, or -1
// (`dst` unchanged) when it was not read whole.
int read_saved_image(uint8_t *dst)
{
    if (c_core_cap_read_xga_img() < 0)
        return -1;
    BMPSTAT bmp = {XGA_WIDTH, XGA_HEIGHT, 24, 0, manage.shmaddr_ext_image[0] + SHM_EXT_IMAGE_HEADER, dst};
    mkbmp(&bmp);
    return (int)bmp.Size;
}

// The snapshot overwrote the picture memory: what it held before (kept in
// dst_org_sub), a capture shown or still to be stored, goes back; -1 when
// it could not be written.
int restore_held_picture(void)
{
    BMPSTAT back = {XGA_WIDTH, XGA_HEIGHT, 24, 0, dst_org_sub + BMP_HEADER_BYTES,
                    manage.shmaddr_ext_image[0] + SHM_EXT_IMAGE_HEADER};
    mkraw(&back, 0);
    if (c_core_cap_disp(1) == 0 && c_core_cap_write_xga_img() == 0)
        return 0;
    printf("ERROR!:c_core_cap_web() capture not put back\n");
    return -1;
}

}  // namespace

int c_core_gen_xga_img_web(int type)
{
    uint8_t *image = manage.shmaddr_ext_image[0] + SHM_EXT_IMAGE_HEADER;
    if (type != 0) {
        // A snapshot not read whole makes no picture; the previous one stays.
        if (c_core_cap_read_xga_img() < 0)
            return -1;
        if (newer_key())
            return 0;
        BMPSTAT live = {HALF_W, HALF_H, 24, 0, image, dst_org_web};
        mkbmp_web(&live);
        if (newer_key())
            return 0;
    }
    for (int n = 0; !readable(WEB_GRAB); n++) {
        printf("Cannot make %s !!\n", WEB_GRAB);
        if (n == 9)
            return -1;
        c_core_capture_base_web();
    }
    if (newer_key())
        return 0;
    read_upto(WEB_GRAB, dst_org_base, sizeof dst_org_base);
    if (newer_key())
        return 0;
    BMPSTAT screen = {HALF_W, HALF_H, 24, 0, dst_org_base + BMP_HEADER_BYTES, dst_xga_web};
    mkbmp_web_base(&screen);
    if (newer_key())
        return 0;
    // A picture not written whole fails the refresh: the previous one stays
    // and is not announced again.
    if (type == 0)
        return replace_file(WEB_PICTURE, dst_xga_web, screen.Size) ? 0 : -1;
    const bool blend = capture_shown();
    if (blend) {
        read_upto(ORG_FILE, dst_cap_base, sizeof dst_cap_base);
        if (newer_key())
            return 0;
        BMPSTAT held = {HALF_W, HALF_H, 24, 0, dst_cap_base + BMP_HEADER_BYTES, dst_cap_web};
        mkbmp_web_cap(&held);
        if (newer_key())
            return 0;
    }
    uint8_t *result = dst_xga_web + BMP_HEADER_BYTES;
    const uint8_t *org = dst_org_web + BMP_HEADER_BYTES, *held = blend ? dst_cap_web + BMP_HEADER_BYTES : nullptr;
    if (last_mem->lstPanel.displayFullSize != 1) {
        // The measurement fills the screen: no menu or graticule layer.
        for (long i = 0; i < HALF_PIXELS; i++)
            held ? c_core_gen_xga_img_wave2(result, org, held, i) : c_core_gen_xga_img_wave(result, org, i);
    } else {
        c_core_gen_xga_img_compose_in(HALF_BOUNDS, result, org, held, HALF_PIXELS);
    }
    if (newer_key())
        return 0;
    return replace_file(WEB_PICTURE, dst_xga_web, screen.Size) ? 0 : -1;
}

int c_core_capture_sub_web(int type)
{
    if (c_core_cap_disp(1) < 0) {
        printf("%s", CAPTURE_ERROR);
        return -1;
    }
    int result = 0;
    if (!newer_key()) {
        c_core_capture_base_web();
        // The snapshot borrows the picture memory: what it holds (the held
        // capture, which a USB store composes again) is kept first and
        // given back on every way out.
        const bool borrowed = type != 0 && read_saved_image(dst_org_sub) >= 0;
        if (type != 0)
            result = borrowed ? web_snapshot() : -1;
        if (result == 0 && !newer_key() && c_core_gen_xga_img_web(type) < 0) {
            printf("ERROR!:c_core_cap_check()\n");
            result = -1;
        }
        if (borrowed && restore_held_picture() < 0)
            result = -1;
    }
    // Every way out releases the freeze.
    if (c_core_cap_disp(0) < 0) {
        printf("%s", CAPTURE_ERROR);
        return -1;
    }
    return result;
}

int c_core_gen_xga_img_sub(void)
{
    const int size = read_saved_image(dst_org_sub);
    if (size < 0)
        return -1;
    return replace_file(ORG_FILE, dst_org_sub, (size_t)size) ? 0 : -1;
}

// The full picture writes only its own files and buffers: the screen
// capture's files ("/tmp/cap_org.bmp", the grab "/tmp/cap_xga.bmp") and the
// saved picture belong to the capture they were made from.
int c_core_gen_xga_img_web_get_xga(int)
{
    // Until a new picture is linked its flag is absent; a picture memory
    // not read whole makes none, and the previous picture stays linked.
    unlink(FULL_FLAG);
    std::vector<uint8_t> picture(XGA_BMP_BYTES);
    const int size = read_saved_image(picture.data());
    if (size < 0)
        return -1;
    std::vector<uint8_t> screen(WEB_BASE_BYTES);
    const long grab = c_core_cap_grab("import", FULL_GRAB) ? read_upto(FULL_GRAB, screen.data(), screen.size()) : -1;
    unlink(FULL_GRAB);
    bool written;
    if (grab >= BMP_HEADER_BYTES) {
        const long pixels = std::min<long>((grab - BMP_HEADER_BYTES) / 3, (long)XGA_WIDTH * XGA_HEIGHT);
        c_core_gen_xga_img_compose(screen.data() + BMP_HEADER_BYTES, picture.data() + BMP_HEADER_BYTES, pixels);
        written = replace_file(FULL_BMP, screen.data(), (size_t)grab);
    } else {
        // No grab to lay over it: the picture memory alone.
        written = replace_file(FULL_BMP, picture.data(), (size_t)size);
    }
    // Converted beside the last picture, which stays when the conversion
    // fails; a picture that was not made is not announced.
    const char *const argv[] = {CONVERT, FULL_BMP, FULL_JPEG_NEW, nullptr};
    const bool converted = written && c_core_run(argv) == 0 && rename(FULL_JPEG_NEW, FULL_JPEG) == 0;
    unlink(FULL_JPEG_NEW);
    unlink(FULL_BMP);
    if (!converted || !replace_link(FULL_JPEG, FULL_LINK))
        return -1;
    return touch(FULL_FLAG);
}

// ---- the refresh after a web key ----------------------------------------------------

namespace {

// What the status pictures are chosen from: the active window, its input
// slot's settings and board type (a window or slot out of range reads as
// all zero settings).
struct StatusView {
    const T_PANEL &panel;
    const PRESET_DATA_ST &p;
    const CONFIG_INPUT_ST &c;
    int board;
};

// "<prefix>1" .. for v in lo..hi, else "<prefix>0".
std::string numbered(char prefix, int v, int lo, int hi)
{
    return std::string(1, prefix) + (char)(v >= lo && v <= hi ? '1' + (v - lo) : '0');
}

bool link_3g(const StatusView &s) { return s.c.pstSdiConfig.linkFormat == 3 || s.c.pstSdiConfig.linkFormat == 4; }

std::string code_input(const StatusView &s) { return numbered('1', s.p.pstDisplay.inputNo, 0, 3); }
std::string code_channel(const StatusView &s)
{
    const int lf = s.c.pstSdiConfig.linkFormat;
    if (s.board == BOARD_CS)
        return numbered('2', s.c.pstAnalogConfig.inputCh, 0, 1);
    if (s.board == BOARD_MPEG)
        return lf != 0 ? "23" : numbered('2', s.p.pstMpegWfm.inputCh, 0, 1);
    return lf != 0 && !link_3g(s) ? "23" : numbered('2', s.p.pstWfm.inputCh, 0, 1);
}
std::string code_reference(const StatusView &s)
{
    if (s.board == BOARD_CS)
        return numbered('3', s.p.pstAnalogWfm.extRef, 1, 1);
    if (s.board == BOARD_MPEG)
        return numbered('3', s.p.pstMpegWfm.extRef, 1, 1);
    const bool follows = !link_3g(s) || (s.p.pstDisplay.mode == MODE_STATUS && s.p.pstStatSdi.statusMode == 2);
    return numbered('3', follows ? s.p.pstWfm.extRef : 0, 1, 1);
}
std::string code_capture(const StatusView &s) { return numbered('4', s.panel.captureMode, 1, 1); }
std::string code_system(const StatusView &s) { return numbered('5', s.panel.systemMode, 1, 1); }
std::string code_window(const StatusView &s) { return numbered('6', s.panel.displayNo, 0, 3); }
std::string code_layout(const StatusView &s) { return s.panel.displayMultiSel == 0 ? "71" : "70"; }
std::string code_overlay(const StatusView &s)
{
    if (s.board == BOARD_CS)
        return "80";
    const int sel = s.board == BOARD_MPEG ? s.p.pstMpegWfm.overlaySel : s.p.pstWfm.overlaySel;
    return sel == 0 ? "81" : "80";
}
std::string code_display_ch(const StatusView &s)
{
    const int d = s.board == BOARD_CS     ? s.p.pstAnalogWfm.displayCh
                  : s.board == BOARD_MPEG ? s.p.pstMpegWfm.displayCh
                                          : s.p.pstWfm.displayCh;
    return numbered('9', d, 0, 6);
}
std::string code_mode(const StatusView &s) { return numbered('a', s.p.pstDisplay.mode, 0, 5); }
std::string code_preset(const StatusView &s) { return numbered('b', s.panel.presetMode, 1, 2); }
std::string code_keylock(const StatusView &) { return last_mem->lstSystem.keylock != 0 ? "c0" : "c1"; }
std::string code_fixed(const StatusView &) { return "d0"; }

// The status pictures in the order they are renewed: the link's name and
// the rule of its picture code; the last two only with the KT6210 set.
struct StatusPicture {
    const char *name;
    std::string (*code)(const StatusView &);
};
const StatusPicture STATUS_PICTURES[] = {
    {"10", code_input},   {"20", code_channel}, {"30", code_reference},  {"40", code_capture}, {"50", code_system},
    {"60", code_window},  {"70", code_layout},  {"80", code_overlay},    {"90", code_display_ch},
    {"A0", code_mode},    {"B0", code_preset},  {"C0", code_keylock},    {"D0", code_fixed},
};
const int KT3470_PICTURES = 11;

}  // namespace

bool web_status_links(void)
{
    static const PRESET_DATA_ST no_window = {};
    static const CONFIG_INPUT_ST no_input = {};
    const bool kt6210 = manage.comm->model == 1;
    const T_PANEL &panel = last_mem->lstPanel;
    const int w = panel.displayNo;
    const PRESET_DATA_ST &p = w >= 0 && w < 4 ? win(w) : no_window;
    const int s = p.pstDisplay.inputNo;
    const bool slot = s >= 0 && s < 4;
    const StatusView view = {panel, p, slot ? last_mem->lstConfigInput[s] : no_input,
                             slot ? BOARD_TYPE(last_mem->lstBoadId.idSlot[s]) : 0};
    const std::string set = kt6210 ? "/var/www/kt6210_" : "/var/www/kt3470_";
    const int rows = kt6210 ? (int)(sizeof STATUS_PICTURES / sizeof STATUS_PICTURES[0]) : KT3470_PICTURES;
    for (int k = 0; k < rows; k++) {
        const std::string link = std::string("/var/www/") + STATUS_PICTURES[k].name + "_00000000000000.jpg";
        replace_link((set + STATUS_PICTURES[k].code(view) + ".jpg").c_str(), link.c_str());
        if (newer_key())
            return false;
    }
    return true;
}

int c_core_cap_web(void)
{
    if (!web_status_links())
        return 0;
    const int made = c_core_capture_sub_web(c_core_disp_wave_check());
    if (newer_key())
        return 0;
    if (made != 0)
        return -1;
    // Converted beside the last picture, which stays when the conversion fails.
    const char *const argv[] = {CONVERT, "-quality", "100", WEB_PICTURE, WEB_JPEG_NEW, nullptr};
    if (c_core_run(argv) != 0 || rename(WEB_JPEG_NEW, WEB_JPEG) < 0) {
        unlink(WEB_JPEG_NEW);
        printf("ERROR!:c_core_cap_web() convert\n");
        return -1;
    }
    return touch(WEB_FLAG) < 0 ? -1 : 0;
}
