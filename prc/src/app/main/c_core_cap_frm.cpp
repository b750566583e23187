// The frame files of the frame-capture memory: the stored frame of the
// active window's slot and link into "/tmp/cap_frm.frm" (raw samples behind
// a 64-byte header), "/tmp/cap_frm.dpx" (10-bit RGB, SMPTE 268M version 2.0)
// and "/tmp/cap_frm.tif" (the DPX file's samples, 10-bit RGB TIFF); the FRM
// file back into the memory; the maintenance copies of FCR and FCW.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "c_core.h"
#include "c_core_act1_sdi_anc.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_cap.h"
#include "file_replace.h"
#include "frame_file.h"
#include "last_memory_values.h"

namespace {

const char FRM_FILE[] = "/tmp/cap_frm.frm";
const char DPX_FILE[] = "/tmp/cap_frm.dpx";
const char TIF_FILE[] = "/tmp/cap_frm.tif";
const char USB_FOLDER[] = "/mnt/ext/bmp/";
const size_t HEADER = sizeof(FRM_CAP_INFO_ST);

// ---- the frame's geometry ---------------------------------------------------

enum Layout { YC422, SD422, YC422_LINES, RGB444 };
enum Adjust { AS_IS, HALVED, DOUBLED, START_LESS_4 };

// What a group of format rows makes of the row's raster.
struct RowGroup {
    short first, last;
    int al;  // active lines
    bool interlaced;
    Layout layout;
    Adjust adjust;
};
const RowGroup ROW_GROUPS[] = {
    {0, 7, 1080, true, YC422, AS_IS},         {8, 12, 1080, false, YC422, AS_IS},
    {13, 20, 720, false, YC422, AS_IS},       {21, 21, 488, true, SD422, HALVED},
    {22, 22, 576, true, SD422, HALVED},       {23, 23, 488, true, YC422, HALVED},
    {24, 24, 576, true, YC422, HALVED},       {25, 32, 1080, true, RGB444, AS_IS},
    {33, 37, 1080, false, RGB444, AS_IS},     {38, 45, 1080, true, RGB444, AS_IS},
    {69, 70, 1080, true, RGB444, AS_IS},      {46, 50, 1080, false, RGB444, AS_IS},
    {67, 68, 1080, false, RGB444, AS_IS},     {51, 53, 1080, false, YC422_LINES, DOUBLED},
    {54, 58, 1080, false, YC422, AS_IS},      {59, 66, 1080, true, YC422, AS_IS},
    {71, 72, 1080, false, RGB444, START_LESS_4},
};
// Any row above the table's last.
const RowGroup ROWS_ABOVE = {73, FORMAT_ROWS - 1, 1080, true, RGB444, START_LESS_4};

struct Geometry {
    int hw, ha, tl, vw, start, top, al;
    bool interlaced;
    Layout layout;
};

Geometry geometry_of(short row)
{
    if (row < 0 || row >= FORMAT_ROWS)
        row = 2;
    const FORMAT_CODE_ST &f = FT_TBL_ASP__4X3[row];
    const PICTURE_ADJ_ST &p = PIC_TBL_ASP__4X3[row];
    const RowGroup *g = &ROWS_ABOVE;
    for (const RowGroup &r : ROW_GROUPS)
        if (row >= r.first && row <= r.last)
            g = &r;
    Geometry m = {f.hw, f.ha, f.tl, f.vw, p.phet_s_l_s, p.pvet_s_u_s, g->al, g->interlaced, g->layout};
    if (g->adjust == HALVED)
        m.hw /= 2, m.ha /= 2, m.start /= 2;
    else if (g->adjust == DOUBLED)
        m.hw *= 2, m.ha *= 2, m.start *= 2;
    else if (g->adjust == START_LESS_4)
        m.start -= 4;
    return m;
}

// ---- the DPX file --------------------------------------------------------------

const size_t DPX_HEADER = 2080;

void be32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24), p[1] = (uint8_t)(v >> 16), p[2] = (uint8_t)(v >> 8), p[3] = (uint8_t)v;
}
void be16(uint8_t *p, uint16_t v) { p[0] = (uint8_t)(v >> 8), p[1] = (uint8_t)v; }

// The header's fixed fields: {offset, bytes, value}; the sizes are written apart.
const struct {
    uint16_t offset, bytes;
    uint32_t value;
} DPX_FIELDS[] = {
    {4, 4, DPX_HEADER},  // offset of the image data
    {24, 4, 1664},       // generic header size
    {28, 4, 416},        // industry header size
    {660, 4, 0xFFFFFFFF},  // no encryption
    {770, 2, 1},         // one image element
    {792, 4, 1023},      // reference high data code
    {796, 4, 0x4002F1AA},  // reference high quantity 2.046
    {800, 1, 50},        // descriptor: RGB
    {803, 1, 10},        // bits per sample
    {804, 2, 1},         // packing: method A
    {808, 4, DPX_HEADER},  // data offset
};
const struct {
    uint16_t offset;
    const char *text;
} DPX_TEXTS[] = {
    {0, "SDPX"},
    {8, "v2.0"},
    {36, "cap_frm.dpx"},
    {136, "2008:01:01:00:00:00Z"},
    {160, "KT3470 DPX writer"},
};

void dpx_header(uint8_t *h, uint32_t ha, uint32_t al)
{
    for (const auto &f : DPX_FIELDS) {
        if (f.bytes == 4)
            be32(h + f.offset, f.value);
        else if (f.bytes == 2)
            be16(h + f.offset, (uint16_t)f.value);
        else
            h[f.offset] = (uint8_t)f.value;
    }
    for (const auto &t : DPX_TEXTS)
        memcpy(h + t.offset, t.text, strlen(t.text));
    be32(h + 16, (uint32_t)(DPX_HEADER + (size_t)ha * al * 4));
    be32(h + 772, ha);
    be32(h + 776, al);
}

// The colour matrix of a 4:2:2 layout.
struct Matrix {
    double kb, kr, wr, wb, wg;
};
const Matrix BT601 = {0.564, 0.713, 0.299, 0.114, 0.587};
const Matrix BT709 = {0.5389, 0.635, 0.2126, 0.0722, 0.7152};

const int CODES = 1024;  // 10-bit samples

// A 10-bit code of the picture range scaled to the full range, clipped,
// its fraction dropped (clipped without a branch: which way a sample goes
// is no pattern).
uint32_t full_range(float v)
{
    const float s = (v - 64.0) * 1023.0 / 876.0;
    return (uint32_t)std::min(std::max(s, 0.0f), 1023.0f);
}

// What each code of Y, Cb and Cr gives in a matrix, worked out once a frame:
// Yn, Cbn / kb (b_y) and Crn / kr (r_y). Yn, Cbn, Crn, b_y, r_y and R, G, B
// are kept in single precision, the arithmetic between them is double: so
// white, whose weights add up to 1, comes out 1023 in every matrix.
struct Conversion {
    explicit Conversion(const Matrix &matrix) : m(matrix)
    {
        for (int c = 0; c < CODES; c++) {
            yn[c] = (c - 64) / 876.0;
            const float cn = (c - 512) / 896.0;
            b_y[c] = cn / m.kb;
            r_y[c] = cn / m.kr;
            full[c] = full_range((float)c);
        }
    }
    // The DPX word of one Y, Cb, Cr sample.
    uint32_t of_ycbcr(int y, int cb, int cr) const
    {
        const float yn_ = yn[y], b_y_ = b_y[cb], r_y_ = r_y[cr];
        const float r = (yn_ + r_y_) * 876.0 + 64.0, b = (yn_ + b_y_) * 876.0 + 64.0;
        const float g = (yn_ - m.wr * (yn_ + r_y_) - m.wb * (yn_ + b_y_)) / m.wg * 876.0 + 64.0;
        return full_range(r) << 22 | full_range(g) << 12 | full_range(b) << 2;
    }
    // The DPX word of one R, G, B sample: each only scaled.
    uint32_t of_rgb(int r, int g, int b) const { return full[r] << 22 | full[g] << 12 | full[b] << 2; }

    const Matrix m;
    float yn[CODES], b_y[CODES], r_y[CODES];
    uint32_t full[CODES];
};

// The samples of a frame buffer: the low 10 bits of the little-endian word
// at byte n; 0 outside the buffer.
struct Samples {
    const uint8_t *buf;
    size_t size;
    int operator()(long n) const
    {
        return n < 0 || (size_t)n + 2 > size ? 0 : (buf[n] | buf[n + 1] << 8) & 0x3FF;
    }
};
// The same where every byte read is known to lie in the buffer.
struct Inside {
    const uint8_t *buf;
    int operator()(long n) const { return (buf[n] | buf[n + 1] << 8) & 0x3FF; }
};

// The pixels of sample positions start .. start + count - 1 of one grid
// line, whose position 0 is at byte `base`, into `out` as big-endian words.
// 4:2:2 takes Cb at the even position of a pair and Cr at the odd one; in
// 4:4:4 link A holds G, B, G, R and link B (link_b bytes on) R and B of the
// odd position.
template <class Read>
void convert_line(const Read &w, const Geometry &g, const Conversion &c, long base, int start, int count, uint8_t *out)
{
    const long link_b = (long)g.tl * g.hw * 4;
    for (int k = 0, x = start; k < count; k++, x++, out += 4) {
        const bool even = x % 2 == 0;
        uint32_t word;
        if (g.layout == SD422) {
            const long p = base + (long)x * 8;
            word = c.of_ycbcr(w(p + 4), even ? w(p) : w(p - 8), even ? w(p + 8) : w(p));
        } else if (g.layout == RGB444) {
            const long p = base + (long)x * 4, q = p + link_b;
            word = c.of_rgb(even ? w(p + 6) : w(q + 2), w(p), even ? w(p + 2) : w(q - 2));
        } else {
            const long p = base + (long)x * 4;
            word = c.of_ycbcr(w(p), even ? w(p + 2) : w(p - 2), even ? w(p + 6) : w(p + 2));
        }
        be32(out, word);
    }
}

// The DPX file image of the frame: header and ha x al pixels; those the
// walk over the frame does not reach stay 0.
std::vector<uint8_t> dpx_image(const Samples &w, const Geometry &g)
{
    const size_t pixels = (size_t)g.ha * g.al;
    std::vector<uint8_t> dpx(DPX_HEADER + pixels * 4, 0);
    dpx_header(dpx.data(), (uint32_t)g.ha, (uint32_t)g.al);
    const Conversion c(g.layout == SD422 ? BT601 : BT709);
    const long stride = g.layout == SD422 ? 8 : 4, link_b = (long)g.tl * g.hw * 4;
    // How far a pixel's reads reach below and above its position's byte.
    const long below = 8, above = (g.layout == RGB444 ? link_b + 2 : 8) + 2;
    size_t n = 0;
    for (int y = 0; y < g.tl && n < pixels; y++) {
        int line = y;
        if (g.interlaced) {
            if (y < 2 * g.top + 2)
                continue;
            line = y % 2 == 0 ? y / 2 : y / 2 + g.vw;
        } else if (y < g.top + 1) {
            continue;
        }
        if (g.start >= g.hw)
            continue;
        const int count = (int)std::min<size_t>((size_t)(g.hw - g.start), pixels - n);
        // Line by line: even lines in link A, odd ones in link B.
        const long base = g.layout == YC422_LINES ? (long)(line / 2) * g.hw * 4 + (line % 2 ? link_b : 0)
                                                  : (long)line * g.hw * stride;
        uint8_t *out = &dpx[DPX_HEADER + 4 * n];
        const long first = base + g.start * stride, last = base + (long)(g.start + count - 1) * stride;
        if (first - below >= 0 && (size_t)(last + above) <= w.size)
            convert_line(Inside{w.buf}, g, c, base, g.start, count, out);
        else
            convert_line(w, g, c, base, g.start, count, out);
        n += count;
    }
    return dpx;
}

// ---- the TIF file --------------------------------------------------------------

// The DPX image's pixels as an uncompressed baseline RGB TIFF file of 10
// bits a sample (little-endian, one strip, each row packed from its first
// bit and padded to a byte): the DPX file's samples as they stand.
std::vector<uint8_t> tif_image(const std::vector<uint8_t> &dpx, uint32_t width, uint32_t height)
{
    const uint32_t BITS = 10, ENTRIES = 13;
    const uint32_t ifd = 8, extra = ifd + 2 + ENTRIES * 12 + 4, bits_at = extra, xres_at = extra + 6,
                   yres_at = extra + 14, data_at = extra + 22;
    const size_t row_bytes = ((size_t)width * 3 * BITS + 7) / 8, data_bytes = row_bytes * height;
    std::vector<uint8_t> t(data_at + data_bytes, 0);
    auto le16 = [&t](size_t at, uint32_t v) { t[at] = (uint8_t)v, t[at + 1] = (uint8_t)(v >> 8); };
    auto le32 = [&](size_t at, uint32_t v) { le16(at, v & 0xFFFF), le16(at + 2, v >> 16); };
    t[0] = t[1] = 'I';
    le16(2, 42);
    le32(4, ifd);
    le16(ifd, ENTRIES);
    // tag, type (3 short, 4 long, 5 rational), count, value or offset
    const uint32_t entries[ENTRIES][4] = {
        {256, 4, 1, width},      {257, 4, 1, height},       {258, 3, 3, bits_at},  {259, 3, 1, 1},
        {262, 3, 1, 2},          {273, 4, 1, data_at},      {277, 3, 1, 3},        {278, 4, 1, height},
        {279, 4, 1, (uint32_t)data_bytes}, {282, 5, 1, xres_at}, {283, 5, 1, yres_at}, {284, 3, 1, 1},
        {296, 3, 1, 2},
    };
    for (uint32_t e = 0; e < ENTRIES; e++) {
        const size_t at = ifd + 2 + 12 * e;
        le16(at, entries[e][0]);
        le16(at + 2, entries[e][1]);
        le32(at + 4, entries[e][2]);
        if (entries[e][1] == 3 && entries[e][2] == 1)
            le16(at + 8, entries[e][3]);
        else
            le32(at + 8, entries[e][3]);
    }
    for (int k = 0; k < 3; k++)
        le16(bits_at + 2 * k, BITS);
    for (uint32_t at : {xres_at, yres_at})
        le32(at, 72), le32(at + 4, 1);
    // A DPX word holds R, G and B in its top 30 bits: a pixel's 30 bits go
    // into the row as they stand, bytes taken off the top of an accumulator.
    const size_t words = (dpx.size() - DPX_HEADER) / 4;
    for (uint32_t y = 0; y < height; y++) {
        uint8_t *row = &t[data_at + y * row_bytes];
        uint64_t acc = 0;
        int bits = 0;
        for (uint32_t x = 0; x < width; x++) {
            const size_t k = (size_t)y * width + x;
            uint32_t w = 0;
            if (k < words) {
                const uint8_t *p = &dpx[DPX_HEADER + 4 * k];
                w = (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
            }
            acc = acc << 3 * BITS | w >> 2;
            for (bits += 3 * BITS; bits >= 8; bits -= 8)
                *row++ = (uint8_t)(acc >> (bits - 8));
        }
        if (bits > 0)
            *row = (uint8_t)(acc << (8 - bits));
    }
    return t;
}

// ---- files --------------------------------------------------------------------

}  // namespace

bool plain_cap_name(std::string &name)
{
    const char *c = manage.comm->capName;
    const size_t n = strnlen(c, sizeof manage.comm->capName);
    name.assign(c, n);
    bool control = false;
    for (unsigned char ch : name)
        control = control || ch < 0x20 || ch == 0x7F;
    if (n == 0 || n == sizeof manage.comm->capName || name == "." || name == ".." ||
        name.find('/') != std::string::npos || control) {
        printf("ERROR!!:capture file name refused\n");
        return false;
    }
    return true;
}

namespace {

// The active window, its slot and link.
bool active_target(short &window, int &slot, int &ch)
{
    window = last_mem->lstPanel.displayNo;
    if (window < 0 || window > 3)
        return false;
    slot = last_mem->lstPresetData[window].pstDisplay.inputNo;
    ch = GetAb(window, 0);
    printf("window=%d,slot=%d,ch=%d\n", window, slot, ch);
    return slot >= 0 && slot <= 3 && ch >= 0 && ch <= 1;
}

// Whether the stored format code fits the slot and link's present input.
bool format_fits(short window, int slot, int ch, uint16_t ft)
{
    const T_SDI_CONFIG &c = last_mem->lstConfigInput[slot].pstSdiConfig;
    const int level = ft >> 14, det = manage.comm->det3gLevel[slot];
    const bool level_matches = (level == 1 && det == 3) || (level == 2 && det == 4);
    const bool word = (ft & 0x0FFF) == manage.ft_slot_ch[slot][ch];
    if (c.linkFormat == 3 || c.linkFormat == 4)
        return word && level_matches;
    int psf;
    c_core_cap_i_psf_chk_win(window, &psf);
    const int scan = c.linkFormat != 0 ? (ft & 0x3000) >> 12 : (ft & 0x1000) >> 12;
    const int want = c.linkFormat != 0 ? c.dualLinkScan : c.iPsfSelect;
    return word && !level_matches && (psf != 0 || scan == want);
}

}  // namespace

int c_core_cap_frm_read(void)
{
    printf("c_core_cap_frm_read() : [START]\n");
    // The FRM file image: its header, then the frame buffer, zeroed (fresh
    // pages: what the frame does not fill is never written).
    const std::unique_ptr<uint8_t, decltype(&free)> frm((uint8_t *)calloc(HEADER + FRM_BUFFER_BYTES, 1), free);
    if (!frm) {
        printf("ERROR!!:c_core_cap_frm_read() malloc failed.\n");
        return -1;
    }
    uint8_t *buf = frm.get() + HEADER;
    short window;
    int slot, ch;
    if (!active_target(window, slot, ch) || cap_frm_init_stat[slot][ch] == 0 || get_sdi_slot(window) == 0)
        return -1;
    const uint32_t base = (uint32_t)get_sdi_slot(window);
    if (c_core_cap_frm_check(window) < 0) {
        printf("ERROR!!:c_core_cap_frm_read()\n");
        return -1;
    }
    uint32_t cap_length = 0;
    const FrmMove moved = frm_read_out(slot, ch, base, buf, &cap_length);
    if (moved != FRM_MOVED) {
        if (moved == FRM_REG_FAILED || moved == FRM_TOO_LONG)
            printf("ERROR!!:c_core_cap_frm_read()\n");
        else if (moved == FRM_BLOCK_FAILED)
            printf("ERROR!:c_core_cap_frm_read()\n");
        return -1;
    }
    const uint16_t ft = cap_frm_ft[slot][ch];
    FRM_CAP_INFO_ST info = {};
    info.version = FRM_CAP_VERSION;
    info.sizeLower = (uint16_t)(cap_length & 0xFFFF);
    info.sizeUpper = (uint16_t)(cap_length >> 16);
    info.ft = ft;
    info.boardIdRev = (uint16_t)last_mem->lstBoadId.idSlot[slot];
    memcpy(frm.get(), &info, HEADER);
    const size_t data_len = (size_t)cap_length * (frm_linked(slot) ? 2 : 1);
    printf("info_len = %08x\n", (unsigned)HEADER);
    const Geometry g = geometry_of(GetFt2Fmt(window, (short)(ft & 0x0FFF)));
    const std::vector<uint8_t> dpx = dpx_image(Samples{buf, FRM_BUFFER_BYTES}, g);
    const std::vector<uint8_t> tif = tif_image(dpx, (uint32_t)g.ha, (uint32_t)g.al);
    // The three files of one frame together or none: a full /tmp keeps the
    // previous frame's files whole, and the capture fails.
    const bool written = replace_files({{FRM_FILE, frm.get(), HEADER + data_len},
                                        {DPX_FILE, dpx.data(), dpx.size()},
                                        {TIF_FILE, tif.data(), tif.size()}});
    printf("data_len = %08x\n", written ? (unsigned)(HEADER + data_len) : 0u);
    printf("len = %08x\n", written ? (unsigned)dpx.size() : 0u);
    if (!written) {
        printf("ERROR!!:c_core_cap_frm_read() files not written: %s\n", strerror(errno));
        return -1;
    }
    c_core_cap_frm_make_valid(slot, ch);
    printf("c_core_cap_frm_read() : [END]\n");
    return 0;
}

int c_core_cap_frm_write(void)
{
    printf("c_core_cap_frm_write() : [START]\n");
    std::vector<uint8_t> frame;
    try {
        frame.assign(FRM_BUFFER_BYTES, 0);
    } catch (const std::bad_alloc &) {
        printf("ERROR!!:c_core_cap_frm_write() malloc failed.\n");
        return -1;
    }
    short window;
    int slot, ch;
    if (!active_target(window, slot, ch))
        return -1;
    const int fd = open(FRM_FILE, O_RDONLY | O_CLOEXEC);
    printf("fd= %d\n", fd < 0 ? 0 : fd);
    if (fd < 0)
        return -1;
    FRM_CAP_INFO_ST info = {};
    const size_t got = read_up_to(fd, reinterpret_cast<uint8_t *>(&info), HEADER);
    printf("info_len = %08x\n", (unsigned)got);
    const uint32_t cap_length = (uint32_t)info.sizeUpper << 16 | info.sizeLower;
    printf("CAP_LENGTH=%08x\n", cap_length);
    const bool linked = frm_linked(slot);
    if (got < HEADER || !frm_length_fits(cap_length, linked)) {
        printf("ERROR!!:c_core_cap_frm_write() [ LENGTH ]\n");
        close(fd);
        return -1;
    }
    if (!format_fits(window, slot, ch, info.ft)) {
        printf("ERROR!!:c_core_cap_frm_write() [ FORMAT ]\n");
        close(fd);
        return -1;
    }
    const size_t data_len = (size_t)cap_length * (linked ? 2 : 1);
    const size_t len = read_up_to(fd, frame.data(), data_len);
    printf("len = %08x\n", (unsigned)len);
    close(fd);
    if (len < data_len) {
        printf("ERROR!!:c_core_cap_frm_write() [ LENGTH ]\n");
        return -1;
    }
    if (linked)
        cap_frm_ft[slot][0] = cap_frm_ft[slot][1] = info.ft;
    else
        cap_frm_ft[slot][ch] = info.ft;
    const uint32_t base = (uint32_t)get_sdi_slot(window);
    if (cap_frm_init_stat[slot][ch] == 0) {
        printf("test0\n");
        return -1;
    }
    if (base == 0) {
        printf("test1\n");
        return -1;
    }
    if (c_core_cap_frm_check(window) < 0) {
        printf("ERROR!!:c_core_cap_frm_write()\n");
        return -1;
    }
    const FrmMove moved = frm_write_in(slot, ch, base, frame.data(), cap_length);
    int *done = cap_frm_cap_done[slot];
    if (moved != FRM_MOVED) {
        if (moved == FRM_BLOCK_FAILED)
            printf("ERROR!:c_core_cap_frm_write()\n");
        else if (moved != FRM_NOT_READY)
            printf("ERROR!!:c_core_cap_frm_write()\n");
        // A frame written in part is no stored frame.
        if (linked)
            done[0] = done[1] = 0;
        else
            done[ch] = 0;
        c_core_cap_frm_make_valid(slot, ch);
        return -1;
    }
    if (linked)
        done[0] = done[1] = 1;
    else
        done[ch] = 1;
    c_core_cap_frm_make_valid(slot, ch);
    printf("c_core_cap_frm_write() : [END]\n");
    return 0;
}

int c_core_cap_frm_usbmem_read_dbg(void)
{
    std::string name;
    if (!plain_cap_name(name))
        return -1;
    // A file that cannot be copied or taken back is no recall.
    if (!copy_file_keeping((USB_FOLDER + name).c_str(), FRM_FILE, HEADER + FRM_BUFFER_BYTES) || c_core_cap_frm_write() != 0)
        return -1;
    c_core_capture();
    return 0;
}

int c_core_cap_frm_usbmem_write_dbg(void)
{
    std::string name;
    if (!plain_cap_name(name))
        return -1;
    if (c_core_cap_frm_read() == -1 || access(FRM_FILE, R_OK) != 0) {
        printf("NO BIN FILE !!\n");
        return -1;
    }
    if (!copy_file_keeping(FRM_FILE, (USB_FOLDER + name).c_str(), HEADER + FRM_BUFFER_BYTES))
        return -1;
    for (int n = 0; n < 3; n++)
        sync();
    return 0;
}
