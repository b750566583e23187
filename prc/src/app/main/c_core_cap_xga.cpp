// The screen picture of a capture: BMP files of the XGA picture memory and
// the composition of the X screen grab with it.

#include "c_core_cap_xga.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "QD_Recall.h"
#include "c_core.h"
#include "c_core_cap.h"
#include "file_replace.h"
#include "ipc_keys.h"
#include "last_memory_values.h"

namespace {

// Stores the low 16 bits little-endian and moves the caller's pointer past them, so consecutive
// calls lay the header fields back to back; 0x1234 becomes the bytes 34 12.
void put16(uint8_t *&p, uint32_t v)
{
    *p++ = v & 0xFF;
    *p++ = v >> 8 & 0xFF;
}
void put32(uint8_t *&p, uint32_t v)
{
    // The low half goes first to keep the whole word little-endian: 2952 (0x0B88) becomes 88 0B 00
    // 00.
    put16(p, v & 0xFFFF);
    put16(p, v >> 16);
}

const char ORG_FILE[] = "/tmp/cap_org.bmp";
const char MPX_FILE[] = "/tmp/cap_mpx.bmp";
const char XGA_FILE[] = "/tmp/cap_xga.bmp";
const char BSG_FILE[] = "/tmp/cap_org.bsg";

// Colours the overlay never paints over, as the file bytes blue, green, red.
const uint8_t MARKERS[][3] = {
    {255, 255, 0},  // cyan
    {0, 255, 255},  // yellow
    {255, 85, 0},   // blue with some green
    {32, 32, 32},   // dark grey
};

// A marker must match in all three bytes; a grey of 32, 32, 33 is an ordinary pixel.
bool marker(const uint8_t *px)
{
    for (const auto &m : MARKERS)
        if (memcmp(px, m, 3) == 0)
            return true;
    return false;
}
bool black(const uint8_t *px) { return px[0] == 0 && px[1] == 0 && px[2] == 0; }
void sum(uint8_t *out, const uint8_t *a, const uint8_t *b)
{
    for (int k = 0; k < 3; k++)
        out[k] = (uint8_t)(a[k] + b[k]);
}

// A window area of the composition, bounds exclusive: rows from the bottom,
// columns from the left.
struct Area {
    int y_start, y_end, x_start, x_end;
};

// Both ends are excluded, so rows 92 to 740 admit 93 to 739, and an x_start of -1 is needed to let
// column 0 in.
bool inside(const Area &a, int r, int c) { return r > a.y_start && r < a.y_end && c > a.x_start && c < a.x_end; }

// An overlay area and the window whose CIE display it shows.
struct Overlay {
    Area area;
    int window;
};

// Reads the whole file at `path` into `buf` of `cap` bytes; the length read,
// or -1 when it cannot be read or is longer than `cap`.
long read_whole(const char *path, uint8_t *buf, size_t cap)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t done = 0;
    for (;;) {
        const ssize_t n = read(fd, buf + done, cap - done);
        // A signal that interrupts the read is no failure; the same stretch is asked for again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            return n == 0 ? (long)done : -1;
        }
        done += (size_t)n;
        // With the buffer full, a further read of zero bytes would look like the end of the file.
        // One byte read aside tells an exact fit from a longer file; an error here also gives -1.
        if (done == cap) {
            uint8_t more;
            const bool longer = read(fd, &more, 1) != 0;
            close(fd);
            return longer ? -1 : (long)done;
        }
    }
}

}  // namespace

// The values follow the member order of ComposeBounds. The pixels between the windows belong to no
// area: the left one ends at column 507 and the right one begins at 515.
const ComposeBounds FULL_BOUNDS = {XGA_WIDTH, 92, 740, 2, 508, 514, 1020, 92, 412, 418, 738};
const ComposeBounds HALF_BOUNDS = {XGA_WIDTH / 2, 46, 370, 1, 254, 257, 510, 46, 206, 209, 369};

uint8_t *bmp_header(BMPSTAT *bmp)
{
    // Rows are packed without padding, while BMP rows take a multiple of four bytes, so Width has
    // to be a multiple of 4. 1024 pixels give 3072 bytes, and 768 such rows 2359296.
    const uint32_t w = bmp->Width, h = bmp->Height, image = w * h * 3;
    uint8_t *p = bmp->Dst;
    *p++ = 'B';
    *p++ = 'M';
    put32(p, image + BMP_HEADER_BYTES);  // bfSize
    put16(p, 0);
    put16(p, 0);
    put32(p, BMP_HEADER_BYTES);  // bfOffBits
    put32(p, 40);                // biSize
    put32(p, w);
    // A positive height declares the rows bottom-up, which is the order mkbmp writes them in.
    put32(p, h);
    put16(p, 1);  // biPlanes
    put16(p, bmp->Color);
    put32(p, 0);  // biCompression
    put32(p, image);
    put32(p, 2952);  // biXPelsPerMeter
    put32(p, 0);     // biYPelsPerMeter
    put32(p, 0);
    put32(p, 0);
    bmp->Size = image + BMP_HEADER_BYTES;
    // The fields above add up to 54 bytes, so p now stands at Dst + BMP_HEADER_BYTES.
    return p;
}

void mkbmp(BMPSTAT *bmp)
{
    const uint32_t w = bmp->Width, h = bmp->Height;
    uint8_t *p = bmp_header(bmp);
    for (uint32_t k = 0; k < h; k++) {
        // File row k is picture row h - 1 - k: for 768 rows, k = 0 starts at row 767. Each
        // four-byte word gives three bytes in reverse order, and its fourth byte is dropped.
        const uint8_t *src = bmp->Src + 4 * (size_t)(h - 1 - k) * w;
        for (uint32_t j = 0; j < w; j++, src += 4) {
            *p++ = src[2];
            *p++ = src[1];
            *p++ = src[0];
        }
    }
}

int mkraw(BMPSTAT *bmp, size_t tail_len)
{
    const size_t w = bmp->Width, h = bmp->Height;
    for (size_t i = 0; i < h; i++)
        for (size_t j = 0; j < w; j++) {
            // The same row flip and byte swap as in mkbmp, so a picture written there comes back
            // unchanged, with the fourth byte of each word set to 0.
            const uint8_t *px = bmp->Src + 3 * ((h - 1 - i) * w + j);
            uint8_t *word = bmp->Dst + 4 * (i * w + j);
            word[0] = px[2];
            word[1] = px[1];
            word[2] = px[0];
            word[3] = 0;
        }
    if (tail_len > 0)
        CaptureLoad(bmp->Src + w * h * 3, tail_len);
    return 0;
}

// What the X screen has drawn wins; only a pixel with all three bytes 0 lets the picture through.
void c_core_gen_xga_img_normal(uint8_t *pt_xga, const uint8_t *pt_org, long i)
{
    if (black(pt_xga + 3 * i))
        memcpy(pt_xga + 3 * i, pt_org + 3 * i, 3);
}

// Markers are tested first, so they survive even a bright picture pixel. A picture pixel with all
// channels nonzero, such as 10, 20, 30, then replaces the grab; one like 10, 0, 30 only fills
// black.
void c_core_gen_xga_img_overlay(uint8_t *pt_xga, const uint8_t *pt_org, long i)
{
    const uint8_t *org = pt_org + 3 * i;
    if (marker(pt_xga + 3 * i))
        return;
    if (org[0] && org[1] && org[2])
        memcpy(pt_xga + 3 * i, org, 3);
    else
        c_core_gen_xga_img_normal(pt_xga, pt_org, i);
}

void c_core_gen_xga_img_wave(uint8_t *pt_xga, const uint8_t *pt_org, long i)
{
    memcpy(pt_xga + 3 * i, pt_org + 3 * i, 3);
}

void c_core_gen_xga_img_normal2(uint8_t *pt_xga, const uint8_t *pt_org, const uint8_t *pt_cap, long i)
{
    if (black(pt_xga + 3 * i))
        sum(pt_xga + 3 * i, pt_org + 3 * i, pt_cap + 3 * i);
}

// Each channel may be lit by either picture: 10, 0, 0 and 0, 20, 30 together count as fully lit
// and their sum is painted. Otherwise only a black grab pixel takes the sum.
void c_core_gen_xga_img_overlay2(uint8_t *pt_xga, const uint8_t *pt_org, const uint8_t *pt_cap, long i)
{
    const uint8_t *org = pt_org + 3 * i, *cap = pt_cap + 3 * i;
    if (marker(pt_xga + 3 * i))
        return;
    if ((org[0] || cap[0]) && (org[1] || cap[1]) && (org[2] || cap[2]))
        sum(pt_xga + 3 * i, org, cap);
    else
        c_core_gen_xga_img_normal2(pt_xga, pt_org, pt_cap, i);
}

void c_core_gen_xga_img_wave2(uint8_t *pt_xga, const uint8_t *pt_org, const uint8_t *pt_cap, long i)
{
    sum(pt_xga + 3 * i, pt_org + 3 * i, pt_cap + 3 * i);
}

int cieDisp(void)
{
    int mask = 0;
    for (int w = 0; w < 4; w++) {
        const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
        const int s = p.pstDisplay.inputNo;
        // The range test has to come first, because the input number indexes the board ids.
        if (s >= 0 && s < 4 && BOARD_TYPE(last_mem->lstBoadId.idSlot[s]) == BOARD_SDI &&
            p.pstVector.modeVec5bar == 3 && p.pstVector.cieColor == 0 && p.pstVector.cieMode == 0)
            mask |= 1 << w;
    }
    return mask;
}

void c_core_gen_xga_img_compose(uint8_t *pt_xga, const uint8_t *pt_org, long pixels)
{
    c_core_gen_xga_img_compose_in(FULL_BOUNDS, pt_xga, pt_org, nullptr, pixels);
}

void c_core_gen_xga_img_compose_in(const ComposeBounds &b, uint8_t *pt_xga, const uint8_t *pt_org,
                                   const uint8_t *pt_cap, long pixels)
{
    const T_PANEL &p = last_mem->lstPanel;
    const int cie = cieDisp();
    Overlay overlays[4];
    int n = 0;
    if (p.displayMultiSel == 1) {
        overlays[n++] = {{b.single_y_start, b.single_y_end, -1, b.width}, p.displayNo};
    } else if (p.displayMultiMode == 0) {
        // The dual layout shows windows 0 and 1 or 2 and 3: a current window of 3 gives 2 on the
        // left and 3 on the right.
        const int first = p.displayNo >= 2 ? 2 : 0;
        overlays[n++] = {{b.single_y_start, b.single_y_end, b.left_x_start, b.left_x_end}, first};
        overlays[n++] = {{b.single_y_start, b.single_y_end, b.right_x_start, b.right_x_end}, first + 1};
    } else if (p.displayMultiMode == 1) {
        // Windows 0 and 1 are the upper pair; since rows count from the bottom, they have the
        // larger row numbers.
        const Area areas[4] = {{b.upper_y_start, b.upper_y_end, b.left_x_start, b.left_x_end},
                               {b.upper_y_start, b.upper_y_end, b.right_x_start, b.right_x_end},
                               {b.lower_y_start, b.lower_y_end, b.left_x_start, b.left_x_end},
                               {b.lower_y_start, b.lower_y_end, b.right_x_start, b.right_x_end}};
        for (int w = 0; w < 4; w++)
            overlays[n++] = {areas[w], w};
    } else {
        // Any other layout mode leaves the grab as it is.
        return;
    }
    // The areas of the shown windows that show the CIE display.
    int shown = 0;
    // The list is compacted in place; shown never passes k, so no entry is overwritten before it
    // is read. The window range is tested before it serves as a shift count.
    for (int k = 0; k < n; k++)
        if (overlays[k].window >= 0 && overlays[k].window < 4 && (cie & (1 << overlays[k].window)))
            overlays[shown++] = overlays[k];
    for (long i = 0; i < pixels; i++) {
        // Pixels are numbered in file order: at width 1024, i = 97283 is row 95, column 3.
        const int r = (int)(i / b.width), c = (int)(i % b.width);
        bool over = false;
        for (int k = 0; k < shown && !over; k++)
            over = inside(overlays[k].area, r, c);
        if (pt_cap && over)
            c_core_gen_xga_img_overlay2(pt_xga, pt_org, pt_cap, i);
        else if (pt_cap)
            c_core_gen_xga_img_normal2(pt_xga, pt_org, pt_cap, i);
        else if (over)
            c_core_gen_xga_img_overlay(pt_xga, pt_org, i);
        else
            c_core_gen_xga_img_normal(pt_xga, pt_org, i);
    }
}

int c_core_gen_xga_img(void)
{
    // A picture memory not read whole makes no file: the previous capture's
    // three files stay as they were.
    if (c_core_cap_read_xga_img() < 0)
        return -1;
    std::vector<uint8_t> dst_org(XGA_BYTES), dst_xga(XGA_BYTES);
    BMPSTAT bmp = {XGA_WIDTH, XGA_HEIGHT, 24, 0, manage.shmaddr_ext_image[0] + SHM_EXT_IMAGE_HEADER,
                   dst_org.data()};
    // This also sets bmp.Size, which the BSG and the file list below use.
    mkbmp(&bmp);
    RecallMake();
    const std::vector<uint8_t> bsg = CaptureBsg(dst_org.data(), bmp.Size);
    // The entries point into the vectors, which must stay alive and unresized until replace_files
    // has run.
    std::vector<FileBytes> files = {{ORG_FILE, dst_org.data(), bmp.Size}, {BSG_FILE, bsg.data(), bsg.size()}};
    const long grab = read_whole(XGA_FILE, dst_xga.data(), dst_xga.size());
    if (grab >= BMP_HEADER_BYTES) {
        // The count is bounded by the bytes read and by the screen, and a trailing part of a pixel
        // is dropped. A grab of 2359350 bytes gives 786432 pixels.
        const long pixels = std::min<long>((grab - BMP_HEADER_BYTES) / 3, (long)XGA_WIDTH * XGA_HEIGHT);
        // The composition happens in place behind the grab's own header, which goes into the new
        // file unchanged.
        c_core_gen_xga_img_compose(dst_xga.data() + BMP_HEADER_BYTES, dst_org.data() + BMP_HEADER_BYTES, pixels);
        files.push_back({MPX_FILE, dst_xga.data(), (size_t)grab});
    }
    // The files of one capture together or none: a full /tmp keeps the
    // previous capture's files whole, and the capture fails.
    if (!replace_files(files)) {
        printf("ERROR!:capture files not written: %s\n", strerror(errno));
        return -1;
    }
    // Without a screen grab no composition belongs to this capture.
    if (grab < BMP_HEADER_BYTES)
        unlink(MPX_FILE);
    return 0;
}
