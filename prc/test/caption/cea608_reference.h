// CEA-608 captions as line-21 byte pairs, libzvbi's decoding of them, and
// the comparison of a window's display plane with libzvbi's CC page.
#pragma once

#include <gtest/gtest.h>

#include <libzvbi.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "caption_data.h"
#include "scc_file.h"

// One caption: control pairs and text, as the byte pairs of line 21.
struct Caption {
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    Caption &code(uint16_t c, int times = 2)  // senders double control codes
    {
        for (int k = 0; k < times; k++)
            pairs.push_back({(uint8_t)(c >> 8), (uint8_t)c});
        return *this;
    }
    Caption &text(const std::string &s)
    {
        for (size_t k = 0; k < s.size(); k += 2)
            pairs.push_back({(uint8_t)s[k], (uint8_t)(k + 1 < s.size() ? s[k + 1] : 0)});
        return *this;
    }
    // Padding pairs: nothing for the decoders, time for libzvbi's display.
    Caption &pad(int times)
    {
        for (int k = 0; k < times; k++)
            pairs.push_back({0, 0});
        return *this;
    }
    // The SCC file, with parity.
    std::string scc() const { return scc_file(pairs); }
    static bool control(const std::pair<uint8_t, uint8_t> &p) { return p.first >= 0x10 && p.first <= 0x1F; }
    // The words the caption decoder delivers to the ring: a control pair as
    // one word, each character of a text pair as a word of its own.
    std::vector<uint16_t> words() const
    {
        std::vector<uint16_t> out;
        for (const auto &p : pairs)
            if (control(p))
                out.push_back((uint16_t)(p.first << 8 | p.second));
            else
                for (uint8_t b : {p.first, p.second})
                    if (b)
                        out.push_back(b);
        return out;
    }
    int ring_bytes() const { return 2 * (int)words().size(); }
};

// libzvbi's decoder of field 1.
class Zvbi608 {
public:
    Zvbi608() : d(vbi_decoder_new()) {}
    ~Zvbi608() { vbi_decoder_delete(d); }
    Zvbi608(const Zvbi608 &) = delete;
    Zvbi608 &operator=(const Zvbi608 &) = delete;
    bool ok() const { return d != nullptr; }
    void decode(const Caption &c)
    {
        for (const auto &p : c.pairs) {
            vbi_sliced s{};
            s.id = VBI_SLICED_CAPTION_525_F1;
            s.line = 21;
            s.data[0] = odd_parity(p.first);
            s.data[1] = odd_parity(p.second);
            vbi_decode(d, &s, 1, stamp);
            stamp += 1 / 29.97;
        }
    }
    bool page(int channel, vbi_page &pg) { return vbi_fetch_cc_page(d, &pg, channel, 1); }

private:
    vbi_decoder *d;
    double stamp = 0;
};

// The character a stored caption code stands for: the standard's
// replacements of ASCII codes, and the special characters, which the
// decoder keeps as 0x90 plus the low nibble of 0x1130-0x113F.
inline unsigned cea608_unicode(uint8_t code)
{
    static const std::pair<uint8_t, unsigned> REPLACED[] = {
        {0x2A, 0xE1}, {0x5C, 0xE9}, {0x5E, 0xED}, {0x5F, 0xF3}, {0x60, 0xFA}, {0x7B, 0xE7},  // á é í ó ú ç
        {0x7C, 0xF7}, {0x7D, 0xD1}, {0x7E, 0xF1}, {0x7F, 0x25A0},                             // ÷ Ñ ñ ■
    };
    static const unsigned SPECIAL[16] = {0xAE, 0xB0, 0xBD, 0xBF, 0x2122, 0xA2, 0xA3, 0x266A,
                                         0xE0, 0x20, 0xE8, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB};
    if (code >= 0x90 && code <= 0x9F)
        return SPECIAL[code - 0x90];
    for (const auto &r : REPLACED)
        if (r.first == code)
            return r.second;
    return code;
}

// Our attribute colours 1-8 as libzvbi's.
inline int vbi_colour(uint8_t attribute)
{
    static const int VBI_COLOUR[9] = {-1,       VBI_WHITE, VBI_GREEN,   VBI_BLUE, VBI_CYAN,
                                      VBI_RED, VBI_YELLOW, VBI_MAGENTA, VBI_WHITE};
    return (attribute & 0x7F) <= 8 ? VBI_COLOUR[attribute & 0x7F] : -1;
}

// A window's display plane against libzvbi's page of `channel`, whose rows
// have a padding column on either side: the cells shown, and where the two
// differ (empty when they are the same).
struct PageComparison {
    int shown = 0;
    std::string differences;
};
inline PageComparison compare_page(const T_MAP_PARAM &chars, const T_MAP_PARAM &attribs, Zvbi608 &zvbi, int channel)
{
    PageComparison r;
    vbi_page pg;
    if (!zvbi.page(channel, pg)) {
        r.differences = "libzvbi has no page";
        return r;
    }
    if (pg.rows != 15 || pg.columns != 34)
        r.differences = "libzvbi's page is not 15 x 34;";
    for (int y = 0; y < 15 && pg.rows == 15 && pg.columns == 34; y++)
        for (int x = 0; x < 32; x++) {
            const uint8_t ch = chars.map[x][y], at = attribs.map[x][y];
            const vbi_char &z = pg.text[y * pg.columns + x + 1];
            const bool visible = z.opacity != VBI_TRANSPARENT_SPACE;
            const bool empty = ch == 255 || at == 255;
            r.shown += !empty;
            const bool same = empty ? !visible || z.unicode == ' '
                                    : visible && z.unicode == cea608_unicode(ch) &&
                                          (int)z.foreground == vbi_colour(at) && (int)z.underline == at >> 7;
            if (!same) {
                char b[160];
                snprintf(b, sizeof b, " row %d column %d: ours %s U+%04X colour %d underline %d, libzvbi %s U+%04X colour %d underline %d;",
                         y, x, empty ? "empty" : "shown", empty ? 0 : cea608_unicode(ch), empty ? -1 : vbi_colour(at),
                         empty ? 0 : at >> 7, visible ? "shown" : "empty", z.unicode, (int)z.foreground, (int)z.underline);
                r.differences += b;
            }
        }
    vbi_unref_page(&pg);
    return r;
}
