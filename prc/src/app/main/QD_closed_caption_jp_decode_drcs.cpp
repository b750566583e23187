// DRCS patterns: the digital DRCS data unit and the analog format's pattern
// records, from the bytes collected in ccDrcsTemp into the page's 8 slots.
// Reading never goes past the bytes collected.

#include <cstring>

#include "QD_closed_caption_jp.h"

namespace {

const int SLOTS = 8, DOTS = 36;
const uint16_t FREE = 0xFFFF;

// Bytes and bits of the collected unit, in order.
struct Reader {
    const uint8_t *b;
    int n, pos = 0, bit = 8;
    bool ok = true;
    int byte()
    {
        bit = 8;
        if (pos >= n) {
            ok = false;
            return 0;
        }
        return b[pos++];
    }
    void skip(int count)
    {
        for (int i = 0; i < count && ok; i++)
            byte();
    }
    // Most significant bit first; a pattern starts on a fresh byte.
    int next_bit()
    {
        if (bit == 8) {
            if (pos >= n) {
                ok = false;
                return 0;
            }
            bit = 0;
        }
        const int v = b[pos] >> (7 - bit) & 1;
        if (++bit == 8)
            pos++;
        return v;
    }
    void fresh_byte()
    {
        if (bit != 8) {
            pos++;
            bit = 8;
        }
    }
};

struct AnalogSize {
    uint8_t code, width, height;
};
const AnalogSize ANALOG_SIZES[] = {
    {0x62, 12, 12}, {0x64, 20, 20}, {0x6B, 16, 20}, {0x71, 8, 12}, {0x73, 16, 24},
    {0x78, 8, 24}, {0x7A, 24, 20}, {0x7B, 24, 12}, {0x7C, 6, 10},
};
const uint8_t ANALOG_SIZE_GIVEN = 0x7E;

// Reads a width × height pattern of `depth` bits per dot into slot `s`
// (none when s < 0); a dot takes the last bit read for it.
bool read_pattern(Reader &r, int s, int width, int height, int depth, uint8_t lit)
{
    auto &pg = pCcJp->window;
    r.fresh_byte();
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int v = 0;
            for (int d = 0; d < depth; d++)
                v = r.next_bit();
            if (!r.ok)
                return false;
            if (s >= 0 && x < DOTS && y < DOTS)
                pg.drcs[s].data[x][y] = v ? lit : 0;
        }
    r.fresh_byte();
    return true;
}

void store(int s, uint16_t code, int width, int height)
{
    auto &d = pCcJp->window.drcs[s];
    d.drcsCode = code;
    d.width = (uint8_t)width;
    d.hight = (uint8_t)height;
}

} // namespace

void CcJpDataDecodeDrcs(short)
{
    Reader r{ccDrcsTemp, tCcJpWork.setDrcsCount};
    int s = 0;
    int codes = r.byte();
    if (codes > SLOTS)
        codes = SLOTS;
    for (int c = 0; c < codes && r.ok; c++) {
        const int high = r.byte();
        if (!r.ok || high > 0x60)
            return;
        int low = r.byte();
        if (!r.ok || low < 0x21 || low > 0x7E)
            return;
        const int fonts = r.byte();
        for (int f = 0; f < fonts && r.ok; f++, low++) {
            const int mode = r.byte() & 0x0F;
            if (!r.ok)
                return;
            if (mode == 0 || mode == 1) {
                int depth = r.byte();
                const int width = r.byte(), height = r.byte();
                if (depth == 0)
                    depth = 1;
                if (!r.ok || !read_pattern(r, s, width, height, depth, 1))
                    return;
                store(s, (uint16_t)(high << 8 | (low & 0xFF)), width, height);
                if (++s == SLOTS)
                    return;
            } else {  // geometric: region X, Y and the data skipped by its length
                r.skip(2);
                const int hi = r.byte(), lo = r.byte();
                r.skip(hi << 8 | lo);
            }
        }
    }
}

void CcJpDataDecodeDrcsAnalog(short)
{
    auto &pg = pCcJp->window;
    Reader r{ccDrcsTemp, tCcJpWork.setDrcsCount};
    const int b0 = r.byte();
    const int clear = b0 & 0x0F;
    if (!r.ok || (b0 >> 4) > 1)
        return;
    const int size = r.byte();
    int width = 0, height = 0;
    if (size == ANALOG_SIZE_GIVEN) {
        height = r.byte();
        width = r.byte();
    } else {
        bool known = false;
        for (const AnalogSize &a : ANALOG_SIZES)
            if (a.code == size)
                width = a.width, height = a.height, known = true;
        if (!known)
            return;
    }
    const int high = r.byte();
    int low = r.byte();
    if (!r.ok || low < 0x21 || low > 0x7E)
        return;
    if (clear == 1)
        for (auto &d : pg.drcs)
            d.drcsCode = FREE;
    // A record of no dots would consume nothing: it ends the loop.
    while (r.pos < r.n && r.pos < CCJP_DRCS_BYTES && width > 0 && height > 0) {
        const uint16_t code = (uint16_t)(high << 8 | (low & 0xFF));
        if (clear == 2)
            for (auto &d : pg.drcs)
                if (d.drcsCode == code)
                    d.drcsCode = FREE;
        int s = -1;
        for (int i = 0; i < SLOTS && s < 0; i++)
            if (pg.drcs[i].drcsCode == FREE)
                s = i;
        if (!read_pattern(r, s, width, height, 1, 0x80))
            return;
        if (s >= 0) {
            store(s, code, width, height);
            low++;
        }
    }
}
