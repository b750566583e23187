#pragma once
// What the frame files of a stored frame must hold, worked out here from
// the conversion's definition: the DPX header, every DPX pixel from the
// frame's samples by raster and layout, and the TIF samples ImageMagick
// makes of them; with readers of the DPX as ImageMagick sees it and of the
// TIF file's samples as written, both at 10 bits.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "format_table.h"

namespace frame_reference {

enum Layout { YC422, SD422, YC422_LINES, RGB444 };

// A format row's raster after its row group's adjustment: total, active and
// first active sample positions, total lines, lines of the first field, the
// last line before the picture, active lines.
struct Raster {
    int hw, ha, tl, vw, start, top, al;
    bool interlaced;
    Layout layout;
};

// The adjustment of a row group.
enum Adjust { AS_IS, HALVED, DOUBLED, START_LESS_4 };

// The raster of format row `row` in the row group of al, scan, layout and
// adjustment.
inline Raster raster(short row, int al, bool interlaced, Layout layout, Adjust adjust)
{
    const FORMAT_CODE_ST &f = FT_TBL_ASP__4X3[row];
    const PICTURE_ADJ_ST &p = PIC_TBL_ASP__4X3[row];
    Raster r = {f.hw, f.ha, f.tl, f.vw, p.phet_s_l_s, p.pvet_s_u_s, al, interlaced, layout};
    if (adjust == HALVED)
        r.hw /= 2, r.ha /= 2, r.start /= 2;
    else if (adjust == DOUBLED)
        r.hw *= 2, r.ha *= 2, r.start *= 2;
    else if (adjust == START_LESS_4)
        r.start -= 4;
    return r;
}

using Rgb = std::array<uint32_t, 3>;

// The low 10 bits of the little-endian word at byte n of the frame data
// (link A, then link B); 0 outside it.
inline int word(const std::vector<uint8_t> &d, long n)
{
    return n < 0 || (size_t)n + 2 > d.size() ? 0 : (d[n] | d[n + 1] << 8) & 0x3FF;
}

// A picture-range value on the full 10-bit scale, clipped, fraction dropped.
inline uint32_t full(float v)
{
    const float s = (v - 64.0) * 1023.0 / 876.0;
    return s > 1023.0f ? 1023u : s < 0.0f ? 0u : (uint32_t)s;
}

struct Matrix {
    double kb, kr, wr, wb, wg;
};
constexpr Matrix BT601 = {0.564, 0.713, 0.299, 0.114, 0.587};
constexpr Matrix BT709 = {0.5389, 0.635, 0.2126, 0.0722, 0.7152};

// R, G and B of one Y, Cb, Cr sample: the named intermediates are single
// precision, the arithmetic between them double.
inline Rgb from_ycbcr(int y, int cb, int cr, const Matrix &m)
{
    const float yn = (y - 64) / 876.0, cbn = (cb - 512) / 896.0, crn = (cr - 512) / 896.0;
    const float b_y = cbn / m.kb, r_y = crn / m.kr;
    const float r = (yn + r_y) * 876.0 + 64.0;
    const float b = (yn + b_y) * 876.0 + 64.0;
    const float g = (yn - m.wr * (yn + r_y) - m.wb * (yn + b_y)) / m.wg * 876.0 + 64.0;
    return {full(r), full(g), full(b)};
}

// Where DPX pixel n comes from: the walk over the frame makes hw - start
// pixels a walked line, from the first picture line on. `line` is the grid
// line of frame line y; y reaches tl for pixels the walk does not make.
struct Position {
    long y, line, x;
};
inline Position position(const Raster &r, size_t n)
{
    const long per_line = r.hw - r.start;
    const long y = (r.interlaced ? 2 * r.top + 2 : r.top + 1) + (long)n / per_line;
    return {y, r.interlaced ? (y % 2 ? y / 2 + r.vw : y / 2) : y, r.start + (long)n % per_line};
}

// Byte of sample position x of grid line `line`: 4 bytes a position, 8 in SD.
inline long byte_of(const Raster &r, long line, long x) { return (line * r.hw + x) * (r.layout == SD422 ? 8 : 4); }

// The DPX pixel at a position of the walk; 0 for one the walk does not make.
inline Rgb pixel_at(const std::vector<uint8_t> &d, const Raster &r, const Position &at)
{
    if (at.y >= r.tl)
        return {0, 0, 0};
    const long link_b = (long)r.tl * r.hw * 4;
    const bool even = at.x % 2 == 0;
    auto w = [&d](long b) { return word(d, b); };
    switch (r.layout) {
    case SD422: {
        const long p = byte_of(r, at.line, at.x);
        return from_ycbcr(w(p + 4), w(even ? p : p - 8), w(even ? p + 8 : p), BT601);
    }
    case RGB444: {
        const long p = byte_of(r, at.line, at.x), q = p + link_b;
        return {full((float)w(even ? p + 6 : q + 2)), full((float)w(p)), full((float)w(even ? p + 2 : q - 2))};
    }
    case YC422_LINES:
    case YC422:
        break;
    }
    // Line by line: even frame lines in link A, odd ones in link B.
    const long p = r.layout == YC422_LINES ? byte_of(r, at.y / 2, at.x) + (at.y % 2 ? link_b : 0)
                                           : byte_of(r, at.line, at.x);
    return from_ycbcr(w(p), w(even ? p + 2 : p - 2), w(even ? p + 6 : p + 2), BT709);
}

// The DPX pixels of a frame, R, G, B in turn: the position of the first
// pixel of each walked line, and the pixels along it.
inline std::vector<uint32_t> pixels(const std::vector<uint8_t> &d, const Raster &r)
{
    const size_t count = (size_t)r.ha * r.al, per_line = (size_t)(r.hw - r.start);
    std::vector<uint32_t> out(count * 3);
    uint32_t *o = out.data();
    for (size_t n = 0; n < count; n += per_line) {
        Position at = position(r, n);
        for (size_t k = 0; k < per_line && n + k < count; k++, at.x++)
            for (uint32_t v : pixel_at(d, r, at))
                *o++ = v;
    }
    return out;
}

inline void put_be(std::vector<uint8_t> &b, size_t at, uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; k++)
        b[at + k] = (uint8_t)(v >> 8 * (bytes - 1 - k));
}

// The 2080-byte header of an ha x al DPX file.
inline std::vector<uint8_t> dpx_header(uint32_t ha, uint32_t al)
{
    std::vector<uint8_t> h(2080, 0);
    const struct {
        size_t at;
        int bytes;
        uint32_t v;
    } fields[] = {
        {4, 4, 2080},  {16, 4, 2080 + ha * al * 4}, {24, 4, 1664}, {28, 4, 416},       {660, 4, 0xFFFFFFFF},
        {768, 2, 0},   {770, 2, 1},                 {772, 4, ha},  {776, 4, al},       {792, 4, 1023},
        {796, 4, 0x4002F1AA},  // 2.046
        {800, 1, 50},  {801, 1, 0},                 {803, 1, 10},  {804, 2, 1},        {808, 4, 2080},
    };
    for (const auto &f : fields)
        put_be(h, f.at, f.v, f.bytes);
    const struct {
        size_t at;
        const char *text;
    } texts[] = {{0, "SDPX"}, {8, "v2.0"}, {36, "cap_frm.dpx"}, {136, "2008:01:01:00:00:00Z"}, {160, "KT3470 DPX writer"}};
    for (const auto &t : texts)
        memcpy(&h[t.at], t.text, strlen(t.text));
    return h;
}

// R, G, B of the pixels of the DPX image data.
inline std::vector<uint32_t> dpx_samples(const std::vector<uint8_t> &dpx)
{
    std::vector<uint32_t> out;
    out.reserve(dpx.size() / 4 * 3);
    for (size_t at = 2080; at + 4 <= dpx.size(); at += 4) {
        const uint32_t w = (uint32_t)dpx[at] << 24 | dpx[at + 1] << 16 | dpx[at + 2] << 8 | dpx[at + 3];
        out.insert(out.end(), {w >> 22 & 0x3FF, w >> 12 & 0x3FF, w >> 2 & 0x3FF});
    }
    return out;
}

inline std::string run(const std::string &cmd, std::vector<uint8_t> *bytes = nullptr)
{
    FILE *p = popen((cmd + (bytes ? "" : " 2>&1")).c_str(), "r");
    if (!p)
        return "not run";
    std::string out;
    char b[65536];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0) {
        if (bytes)
            bytes->insert(bytes->end(), b, b + n);
        else
            out.append(b, n);
    }
    pclose(p);
    return out;
}

// R, G, B of every pixel as ImageMagick reads the file, on the 10-bit scale:
// its 16-bit values, taken as they are (the DPX is tagged linear RGB, which
// ImageMagick would otherwise turn into sRGB on the way out).
inline std::vector<uint32_t> magick_samples(const std::string &path)
{
    std::vector<uint8_t> raw;
    run("convert " + path + " -set colorspace sRGB -depth 16 -endian MSB rgb:-", &raw);
    std::vector<uint32_t> out;
    for (size_t at = 0; at + 2 <= raw.size(); at += 2)
        out.push_back((((uint32_t)raw[at] << 8 | raw[at + 1]) * 1023 + 32767) / 65535);
    return out;
}

// `count` samples of `bits` bits (16 at most) packed from the first bit of
// byte p on, most significant bit first.
inline void unpack(const uint8_t *p, size_t count, uint32_t bits, std::vector<uint32_t> &out)
{
    uint32_t acc = 0, have = 0;
    for (size_t k = 0; k < count; k++) {
        for (; have < bits; have += 8)
            acc = acc << 8 | *p++;
        have -= bits;
        out.push_back(acc >> have & ((1u << bits) - 1));
    }
}

// R, G, B of every pixel of an RGB TIFF file as libtiff decodes its strips
// (`tiffinfo -d` prints them in hex), at the file's own depth.
inline std::vector<uint32_t> libtiff_samples(const std::string &path)
{
    std::istringstream lines(run("tiffinfo -d " + path));
    std::string line;
    uint32_t width = 0, bits = 0;
    std::vector<uint8_t> data;
    bool strip = false;
    while (std::getline(lines, line)) {
        if (sscanf(line.c_str(), " Image Width: %u", &width) == 1 || sscanf(line.c_str(), " Bits/Sample: %u", &bits) == 1)
            continue;
        if (line.rfind("Strip ", 0) == 0) {
            strip = true;
            continue;
        }
        // The hex bytes of a strip's line, up to the first that is none.
        char *end;
        for (const char *p = line.c_str(); strip; p = end) {
            const unsigned long byte = strtoul(p, &end, 16);
            if (end == p)
                break;
            data.push_back((uint8_t)byte);
        }
    }
    std::vector<uint32_t> out;
    const size_t row_bits = ((size_t)width * 3 * bits + 7) / 8 * 8;
    for (size_t row = 0; bits > 0 && bits <= 16 && (row + 1) * row_bits <= data.size() * 8; row++)
        unpack(&data[row * row_bits / 8], (size_t)width * 3, bits, out);
    return out;
}

// An uncompressed RGB TIFF file's samples as written, with its size and
// sample depth; `error` says what this reader does not take.
struct Tiff {
    uint32_t width = 0, height = 0, bits = 0;
    std::vector<uint32_t> samples;  // R, G, B of each pixel
    std::string error;
};

inline Tiff read_tiff(const std::vector<uint8_t> &f)
{
    Tiff t;
    if (f.size() < 8 || !(f[0] == 'I' || f[0] == 'M') || f[0] != f[1])
        return t.error = "no TIFF file", t;
    const bool le = f[0] == 'I';
    auto u = [&](size_t at, int bytes) -> uint32_t {
        uint32_t v = 0;
        for (int k = 0; k < bytes && at + k < f.size(); k++)
            v |= (uint32_t)f[at + k] << 8 * (le ? k : bytes - 1 - k);
        return v;
    };
    const size_t ifd = u(4, 4);
    uint32_t spp = 1, compression = 1, planar = 1, fill = 1, rows = 0xFFFFFFFF;
    std::vector<uint32_t> strips;
    for (uint32_t e = 0, n = u(ifd, 2); e < n; e++) {
        const size_t at = ifd + 2 + 12 * e;
        const uint32_t tag = u(at, 2), type = u(at + 2, 2), count = u(at + 4, 4);
        const int size = type == 3 ? 2 : 4;
        const size_t values = (size_t)count * size <= 4 ? at + 8 : u(at + 8, 4);
        auto value = [&](uint32_t k) { return u(values + (size_t)k * size, size); };
        if (tag == 256)
            t.width = value(0);
        else if (tag == 257)
            t.height = value(0);
        else if (tag == 258)
            t.bits = value(0);
        else if (tag == 259)
            compression = value(0);
        else if (tag == 266)
            fill = value(0);
        else if (tag == 273)
            for (uint32_t k = 0; k < count; k++)
                strips.push_back(value(k));
        else if (tag == 277)
            spp = value(0);
        else if (tag == 278)
            rows = value(0);
        else if (tag == 284)
            planar = value(0);
    }
    if (spp != 3 || compression != 1 || planar != 1 || fill != 1 || t.bits == 0 || t.bits > 16 || strips.empty())
        return t.error = "not an uncompressed chunky RGB file of MSB-first samples", t;
    const size_t row_bytes = ((size_t)t.width * 3 * t.bits + 7) / 8;
    for (uint32_t line = 0; line < t.height; line++) {
        const uint32_t strip = line / rows;
        if (strip >= strips.size())
            return t.error = "short of strips", t;
        const size_t start = strips[strip] + (size_t)(line % rows) * row_bytes;
        if (start + row_bytes > f.size())
            return t.error = "short of data", t;
        unpack(&f[start], (size_t)t.width * 3, t.bits, t.samples);
    }
    return t;
}

// How many samples of two equal-sized lists differ, and the first of them.
inline std::string differences(const std::vector<uint32_t> &got, const std::vector<uint32_t> &want)
{
    if (got.size() != want.size())
        return std::to_string(got.size()) + " samples for " + std::to_string(want.size());
    size_t n = 0, first = 0;
    for (size_t k = 0; k < got.size(); k++)
        if (got[k] != want[k] && n++ == 0)
            first = k;
    if (n == 0)
        return "";
    return std::to_string(n) + " samples differ, the first of pixel " + std::to_string(first / 3) + " channel " +
           std::to_string(first % 3) + ": " + std::to_string(got[first]) + " for " + std::to_string(want[first]);
}

}  // namespace frame_reference
