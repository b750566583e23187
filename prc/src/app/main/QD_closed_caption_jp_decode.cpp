// ARIB 8-unit code decoder: C0/C1 controls, designations and invocations,
// CSI sequences, TIME, macros, and the character side: graphic bytes to page
// codes, character records, active position and steps.

#include <cstdlib>
#include <cstring>

#include "QD_closed_caption_jp.h"
#include "QD_closed_caption_jp_cs_detect.h"
#include "c_core.h"
#include "caption_jp_sizes.h"

namespace {

T_CC_JP_WORK &k = tCcJpWork;
auto &page() { return pCcJp->window; }
int16_t fmt_arib(short w) { return last_mem->lstPresetData[w].pstPicture.ccFmt_Arib; }
// Time code stamped on the caption word now being decoded. The index runs on freely and is reduced
// to the buffer size here.
uint32_t word_timecode() { return ccTimecodeBufferData[k.timecodeCpuReadPoint % CCJP_CPU_WORDS]; }

// ---- colour tables ----

using Rgba = uint8_t[4];
const uint8_t BASE16[16][3] = {
    {4, 4, 4}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    {0, 0, 0}, {170, 0, 0}, {0, 170, 0}, {170, 170, 0}, {0, 0, 170}, {170, 0, 170}, {0, 170, 170}, {170, 170, 170},
};
const uint8_t ANALOG16[16][3] = {
    {4, 4, 4}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    {0, 0, 0}, {119, 0, 0}, {0, 119, 0}, {119, 119, 0}, {0, 0, 119}, {119, 0, 119}, {0, 119, 119}, {119, 119, 119},
};

// Both colour tables, built once. The digital one holds 16 palettes of 16, the analog one a colour
// palette and a grey one.
struct Palets {
    Rgba digital[256];
    Rgba analog[32];
    Palets()
    {
        auto put = [](Rgba &e, uint8_t r, uint8_t g, uint8_t b, uint8_t a) { e[0] = r, e[1] = g, e[2] = b, e[3] = a; };
        for (int c = 0; c < 16; c++)
            put(digital[c], BASE16[c][0], BASE16[c][1], BASE16[c][2], 255);
        // 16..63: the four-level colours not among 1..15, ascending, without (255,255,170).
        const uint8_t LV[4] = {0, 85, 170, 255};
        // Of the 64 combinations of four levels, 15 are already in the base colours and one is
        // kept for entry 64, so 48 remain and fill 16..63 exactly.
        int e = 16;
        for (uint8_t r : LV)
            for (uint8_t g : LV)
                for (uint8_t b : LV) {
                    bool base = false;
                    for (int c = 1; c < 16; c++)
                        base |= BASE16[c][0] == r && BASE16[c][1] == g && BASE16[c][2] == b;
                    if (!base && !(r == 255 && g == 255 && b == 170))
                        put(digital[e++], r, g, b, 255);
                }
        // 64..127: half-transparent (255,255,170), then 0..7, 9..15, 16..63.
        put(digital[64], 255, 255, 170, 128);
        // Leaving out entry 8 gives 63 colours, which fill 65..127 exactly.
        e = 65;
        for (int c = 0; c < 64; c++)
            if (c != 8)
                put(digital[e++], digital[c][0], digital[c][1], digital[c][2], 128);
        // Palettes 8..15 repeat palettes 0..7.
        std::memcpy(digital[128], digital[0], sizeof(Rgba) * 128);
        for (int c = 0; c < 16; c++) {
            put(analog[c], ANALOG16[c][0], ANALOG16[c][1], ANALOG16[c][2], 128);
            // Greys rise in steps of 17, so entry 2 is 34 and entry 15 is 255; the two darkest are
            // set apart as 0 and 4.
            const uint8_t grey = c == 0 ? 0 : c == 1 ? 4 : (uint8_t)(17 * c);
            put(analog[16 + c], grey, grey, grey, 128);
        }
    }
};
const Palets palets;
const Rgba *pColorPalet = palets.digital;
// Wraps an entry number into the table in use, so it must change together with pColorPalet. With
// the analog mask of 31, palette 3 reads palette 1.
int paletMask = 255;

// Copies the colour values, so a later change of palette leaves the current foreground as it is
// until the next colour command.
void set_front(int c)
{
    const uint8_t *p = CcJpColor(k.palet, c);
    k.frontColorR = p[0], k.frontColorG = p[1], k.frontColorB = p[2], k.frontColorA = p[3];
}
void set_back(int palet, int c)
{
    const uint8_t *p = CcJpColor(palet, c);
    k.backColorR = p[0], k.backColorG = p[1], k.backColorB = p[2], k.backColorA = p[3];
}

// ---- default macros ----

struct Macro {
    uint8_t code;
    const char *text;  // hex bytes
};
// Each macro designates G0..G3 and then invokes two of them. For 0x60, 1B 24 42 puts kanji in G0,
// 1B 29 4A alphanumerics in G1, 1B 2A 30 hiragana in G2 and 1B 2B 20 70 the macro set in G3; 0F
// then invokes G0 into GL and 1B 7D invokes G2 into GR.
const Macro DEFAULT_MACROS[] = {
    {0x60, "1B 24 42 1B 29 4A 1B 2A 30 1B 2B 20 70 0F 1B 7D"},
    {0x61, "1B 24 42 1B 29 31 1B 2A 30 1B 2B 20 70 0F 1B 7D"},
    {0x62, "1B 24 42 1B 29 20 41 1B 2A 30 1B 2B 20 70 0F 1B 7D"},
    {0x63, "1B 28 32 1B 29 34 1B 2A 35 1B 2B 20 70 0F 1B 7D"},
    {0x64, "1B 28 32 1B 29 33 1B 2A 35 1B 2B 20 70 0F 1B 7D"},
    {0x65, "1B 28 32 1B 29 20 41 1B 2A 35 1B 2B 20 70 0F 1B 7D"},
    {0x66, "1B 28 20 41 1B 29 20 42 1B 2A 20 43 1B 2B 20 70 0F 1B 7D"},
    {0x67, "1B 28 20 44 1B 29 20 45 1B 2A 20 46 1B 2B 20 70 0F 1B 7D"},
    {0x68, "1B 28 20 47 1B 29 20 48 1B 2A 20 49 1B 2B 20 70 0F 1B 7D"},
    {0x69, "1B 28 20 4A 1B 29 20 4B 1B 2A 20 4C 1B 2B 20 70 0F 1B 7D"},
    {0x6A, "1B 28 20 4D 1B 29 20 4E 1B 2A 20 4F 1B 2B 20 70 0F 1B 7D"},
    {0x6B, "1B 24 42 1B 29 20 42 1B 2A 30 1B 2B 20 70 0F 1B 7D"},
    {0x6C, "1B 24 42 1B 29 20 43 1B 2A 30 1B 2B 20 70 0F 1B 7D"},
    {0x6D, "1B 24 42 1B 29 20 44 1B 2A 30 1B 2B 20 70 0F 1B 7D"},
    {0x6E, "1B 28 31 1B 29 30 1B 2A 4A 1B 2B 20 70 0F 1B 7D"},
    {0x6F, "1B 28 4A 1B 29 32 1B 2A 20 41 1B 2B 20 70 0F 1B 7D"},
};

// ---- code sets ----

struct Final {
    uint8_t final, set;
};
// Finals of the 1- and 2-byte sets (ESC I F, ESC 0x24 [I] F).
const Final CODE_FINALS[] = {
    {0x42, CCJP_SET_KANJI}, {0x4A, CCJP_SET_ALNUM}, {0x30, CCJP_SET_HIRAGANA}, {0x31, CCJP_SET_KATAKANA},
    {0x32, 4}, {0x33, 5}, {0x34, 6}, {0x35, 7},
    {0x36, CCJP_SET_P_ALNUM}, {0x37, CCJP_SET_P_HIRAGANA}, {0x38, CCJP_SET_P_KATAKANA},
    {0x49, CCJP_SET_JISX0201}, {0x39, CCJP_SET_JIS1}, {0x3A, CCJP_SET_JIS2}, {0x3B, CCJP_SET_SYMBOL},
};
bool two_byte(uint8_t set)
{
    return set == CCJP_SET_KANJI || set == CCJP_SET_JIS1 || set == CCJP_SET_JIS2 || set == CCJP_SET_SYMBOL;
}
bool drcs_set(uint8_t set) { return set >= CCJP_SET_DRCS0 && set <= CCJP_SET_DRCS15; }

// The final byte alone picks the set. An unknown final is rejected and leaves the G buffer with
// its former set.
int16_t code_gx_set(uint8_t final, int g)
{
    for (const Final &f : CODE_FINALS)
        if (f.final == final) {
            k.codeGx[g] = f.set;
            return 0;
        }
    return 1;
}
// Finals after the 0x20 intermediate: 0x70 is the macro set, and 0x40..0x4F are DRCS0..DRCS15, so
// 0x41 stores 17.
int16_t drcs_gx_set(uint8_t final, int g)
{
    if (final == 0x70)
        k.codeGx[g] = CCJP_SET_MACRO;
    else if (final >= 0x40 && final <= 0x4F)
        k.codeGx[g] = (uint8_t)(CCJP_SET_DRCS0 + final - 0x40);
    else
        return 1;
    return 0;
}

// Alphanumeric symbols: byte → JIS X 0208.
const uint16_t ALNUM_SYMBOLS[][2] = {
    {0x20, 0x2121}, {0x21, 0x212A}, {0x22, 0x212B}, {0x23, 0x2174}, {0x24, 0x2170}, {0x25, 0x2173},
    {0x26, 0x2175}, {0x27, 0x2147}, {0x28, 0x214A}, {0x29, 0x214B}, {0x2A, 0x2176}, {0x2B, 0x215C},
    {0x2C, 0x2124}, {0x2D, 0x215D}, {0x2E, 0x2125}, {0x2F, 0x213F}, {0x3A, 0x2127}, {0x3B, 0x2128},
    {0x3C, 0x2163}, {0x3D, 0x2161}, {0x3E, 0x2164}, {0x3F, 0x2129}, {0x40, 0x2177}, {0x5B, 0x214E},
    {0x5C, 0x216F}, {0x5D, 0x214F}, {0x5E, 0x2130}, {0x5F, 0x2132}, {0x60, 0x2146}, {0x7B, 0x2150},
    {0x7C, 0x2143}, {0x7D, 0x2151}, {0x7E, 0x2131},
};
// Kana symbols after the kana rows; the katakana set has its own 0x77, 0x78.
const uint16_t KANA_SYMBOLS[][2] = {
    {0x20, 0x2121}, {0x77, 0x2135}, {0x78, 0x2136}, {0x79, 0x213C}, {0x7A, 0x2123},
    {0x7B, 0x2156}, {0x7C, 0x2157}, {0x7D, 0x2122}, {0x7E, 0x2126},
};
// JIS X 0201 katakana 0x21..0x5F → the full-width JIS X 0208 character.
const uint16_t JISX0201_KANA[0x3F] = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523,
    0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543, 0x213C,
    0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F,
    0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F,
    0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C, 0x254D,
    0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F,
    0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569, 0x256A,
    0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,
};
// A byte with no row gives 0, which is written to the page as an empty cell.
template <size_t N>
uint16_t lookup(const uint16_t (&t)[N][2], uint8_t b)
{
    for (const auto &row : t)
        if (row[0] == b)
            return row[1];
    return 0;
}

// ---- sizes and formats ----

const int SIZE_CODES = CC_JP_SIZE_CODES;

struct FormatRow {
    float dotX, dotY, spaceX, spaceY;
};
// Indexed by format number 0..12. A character cell is the dot size plus the spacing, so format 7
// has cells of 36 + 4 by 36 + 24, or 40 by 60.
const FormatRow FORMATS[13] = {
    {45, 45, 0, 0}, {67, 37, 0, 0}, {22, 22, 0, 0}, {33, 18, 0, 0}, {16, 18, 0, 0},
    {36, 36, 4, 24}, {36, 36, 12, 24}, {36, 36, 4, 24}, {36, 36, 12, 24},
    {36, 36, 4, 24}, {36, 36, 8, 24}, {36, 36, 4, 24}, {36, 36, 8, 24},
};
// Formats whose characters run downwards, with a new column at the bottom. Only CcJpMojiWrite
// looks at this; the position controls work the same way in every format.
bool vertical(uint8_t format)
{
    return format == 1 || format == 3 || format == 6 || format == 8 || format == 10 || format == 12;
}

// SZX parameter → size code.
const uint8_t SZX_CODES[][2] = {{0x60, 8}, {0x41, 4}, {0x44, 3}, {0x45, 5}, {0x6B, 6}, {0x64, 7}};

// Formats 5 and above share row 5 of the rate table.
float rate(const float (&t)[CC_JP_FORMAT_ROWS][CC_JP_SIZE_CODES], uint8_t size)
{
    // A size code beyond the table (GSM may set any) steps as normal size.
    return size < SIZE_CODES ? t[page().format < 5 ? page().format : 5][size] : 1.0f;
}
// Line step for a given size code instead of the current one. A GSM height factor still takes
// precedence.
float step_y(uint8_t size)
{
    return (k.fontSizeSub ? (float)k.fontSizeSub : rate(CC_JP_RATE_Y, size)) * (page().charaDotY + k.spaceY);
}

// ---- command reading ----

struct Cmd {
    // View of the bytes collected so far. A command is decoded again from its first byte whenever
    // one is added, so a handler must find all its parameters with has() before it changes the
    // position, colours or sets; otherwise the change would be made twice.
    const uint8_t *b;
    int n;  // bytes present
    bool has(int i) const { return i < n; }
};
// After MORE the bytes stay in the buffer for another try; after DONE or REJECT the caller clears
// it, as CcJpMacroExec does.
const int16_t DONE = 0, REJECT = 1, MORE = 2;

// Forward step; APF and PAPF feed the line through RealNextPos_MoveY.
void forward(short w)
{
    RealNextPos(0, w);
    // The limit is tested after the step, so a position exactly on it is kept. Past it, the
    // position goes to the left edge of the next line, and past the last line back to the first.
    if (k.textRealPosX > k.textRealPosX_Max) {
        RealNextPos(4, w);
        RealNextPos_MoveY(2, w);
        if (k.textRealPosY > k.textRealPosY_Max)
            RealNextPos(6, w);
    }
}

// Locking shifts change which G buffer GL (index 0) or GR (index 1) reads. Designations change the
// set held in a G buffer, and so act at once on a side that already has that buffer invoked.
int16_t esc(const Cmd &c)
{
    if (!c.has(1))
        return MORE;
    const uint8_t b1 = c.b[1];
    switch (b1) {
    case 0x6E: k.nowCodeGx[0] = 2; return DONE;
    case 0x6F: k.nowCodeGx[0] = 3; return DONE;
    case 0x7E: k.nowCodeGx[1] = 1; return DONE;
    case 0x7D: k.nowCodeGx[1] = 2; return DONE;
    case 0x7C: k.nowCodeGx[1] = 3; return DONE;
    default: break;
    }
    // The second byte gives the G buffer, 0x28 for G0 up to 0x2B for G3. A 0x20 in third place
    // announces a DRCS or macro final: 1B 29 20 41 puts DRCS1 in G1.
    if (b1 >= 0x28 && b1 <= 0x2B) {
        if (!c.has(2))
            return MORE;
        if (c.b[2] != 0x20)
            return code_gx_set(c.b[2], b1 - 0x28);
        if (!c.has(3))
            return MORE;
        return drcs_gx_set(c.b[3], b1 - 0x28);
    }
    if (b1 != 0x24)
        return REJECT;
    if (!c.has(2))
        return MORE;
    const uint8_t b2 = c.b[2];
    // With 0x28 only the DRCS form exists here. A two-byte set for G0 has its final straight after
    // 0x24, as in 1B 24 42, and falls through to the last line.
    if (b2 == 0x28) {
        if (!c.has(3))
            return MORE;
        if (c.b[3] != 0x20)
            return REJECT;
        if (!c.has(4))
            return MORE;
        return drcs_gx_set(c.b[4], 0);
    }
    if (b2 >= 0x29 && b2 <= 0x2B) {
        if (!c.has(3))
            return MORE;
        if (c.b[3] != 0x20)
            return code_gx_set(c.b[3], b2 - 0x28);
        if (!c.has(4))
            return MORE;
        return drcs_gx_set(c.b[4], b2 - 0x28);
    }
    return code_gx_set(b2, 0);
}

int16_t time_control(const Cmd &c)
{
    if (!c.has(1))
        return MORE;
    if (c.b[1] == 0x20 || c.b[1] == 0x28) {
        if (!c.has(2))
            return MORE;
        const uint8_t p2 = c.b[2];
        // This form is checked for its length and range but starts no wait.
        if (c.b[1] == 0x28)
            return p2 >= 0x40 && p2 <= 0x43 ? DONE : REJECT;
        if (p2 < 0x40 || p2 > 0x7F)
            return REJECT;
        // The parameter counts tenths of a second: 9D 20 4A sets the timer to 1000 ms and adds 10
        // to the total. The largest, 0x7F, gives 6300 ms.
        k.timer = (int16_t)((p2 - 0x40) * 100);
        // Only the first wait since the last log entry records its time code. Later waits just add
        // to the total, and setCsLog adds that whole total to this starting time.
        if (k.waitTotal == 0)
            k.backupWaitTimecode = word_timecode();
        k.wait = p2 - 0x40u;
        k.waitTotal += k.wait;
        return DONE;
    }
    if (c.b[1] != 0x29)
        return REJECT;
    // digit ; digit ; digit [; digit] 0x20 final
    auto digit = [](uint8_t b) { return b >= 0x30 && b <= 0x39; };
    // The rest is a syntax check without effect, needed so that the whole sequence is consumed. 9D
    // 29 31 3B 32 3B 33 20 40 is accepted, and a fourth digit may follow after another 0x3B.
    const char *shape = "d;d;d";
    int i = 2;
    for (const char *s = shape; *s; s++, i++) {
        if (!c.has(i))
            return MORE;
        if (*s == 'd' ? !digit(c.b[i]) : c.b[i] != 0x3B)
            return REJECT;
    }
    if (!c.has(i))
        return MORE;
    if (c.b[i] == 0x3B) {
        if (!c.has(++i))
            return MORE;
        if (!digit(c.b[i]))
            return REJECT;
        if (!c.has(++i))
            return MORE;
    }
    if (c.b[i] != 0x20)
        return REJECT;
    if (!c.has(++i))
        return MORE;
    return c.b[i] >= 0x40 && c.b[i] <= 0x43 ? DONE : REJECT;
}

// CSI finals; `needs_i1`: the byte before the final must be 0x20.
struct CsiFinal {
    uint8_t final;
    bool needs_i1;
    int16_t management;  // result in management data, 0 = carried out
};
const CsiFinal CSI_FINALS[] = {
    {0x53, true, 10}, {0x56, true, 11}, {0x5F, true, 12}, {0x57, true, 13}, {0x58, true, 14}, {0x59, true, 15},
    {0x42, true, 0}, {0x61, true, 0}, {0x6E, true, 0}, {0x63, true, 0},
    {0x54, true, 0}, {0x5D, true, 0}, {0x5E, true, 0}, {0x62, true, 0}, {0x64, true, 0},
    {0x65, true, 0}, {0x66, true, 0}, {0x67, true, 0}, {0x68, true, 0}, {0x69, true, 0},
    {0x6F, false, 0}, {0x5B, false, 0}, {0x5C, false, 0},
};
const int CSI_SCAN = 29;

// CSI parameter from p: digits until 0x20 or 0x3B (or the end at `end`);
// returns the characters read.
uint8_t get_data(const uint8_t *p, const uint8_t *end, uint32_t &value)
{
    uint8_t n = 0;
    value = 0;
    while (p + n < end && p[n] != 0x20 && p[n] != 0x3B) {
        value = value * 10 + (uint32_t)(p[n] - 0x30);
        n++;
    }
    return n;
}

int16_t csi(const Cmd &c, short w, short exeFlag)
{
    int f = 0;
    // The first byte that matches a known final ends the sequence. Digits, 0x3B and 0x20 are not
    // in the table, so parameters cannot be taken for one.
    for (int i = 1; i < c.n && i <= CSI_SCAN && !f; i++)
        for (const CsiFinal &x : CSI_FINALS)
            if (x.final == c.b[i]) {
                f = i;
                break;
            }
    // Without a final the command waits for more bytes until the buffer of 30 is full, and is then
    // given up.
    if (!f)
        return c.n >= CCJP_COMMAND_BYTES ? REJECT : MORE;
    const CsiFinal *fin = nullptr;
    for (const CsiFinal &x : CSI_FINALS)
        if (x.final == c.b[f])
            fin = &x;
    if (fin->needs_i1 && c.b[f - 1] != 0x20)
        return REJECT;
    if (exeFlag && fin->management)
        return fin->management;
    const uint8_t *end = c.b + f;
    uint32_t p1 = 0, p2 = 0;
    const uint8_t n1 = get_data(c.b + 1, end, p1);
    // The second parameter starts after the separator and stays 0 when there is none. In 9B 33 36
    // 3B 33 36 20 57 the final is at index 7, n1 is 2 and the second number starts at index 4,
    // giving a cell of 36 by 36.
    if (c.b + 1 + n1 + 1 < end)
        get_data(c.b + 1 + n1 + 1, end, p2);
    auto &pg = page();
    switch (fin->final) {
    case 0x53: {  // SWF
        CcJpParamInitDigital_exe(w);
        // Without a separator at index 2 the number is a format, as in 9B 37 20 53 for format 7;
        // above 12 it becomes format 0. Otherwise the first two parameters are one digit each, and
        // the third, the last column, starts at index 5. The fourth is the last line; when it is
        // missing, 255 is used.
        if (f < 3 || c.b[2] != 0x3B) {
            pg.format = p1 <= 12 ? (uint8_t)p1 : 0;
            CcJpInitFormat(pg.format, w);
        } else {
            uint32_t p3 = 0, p4 = 0;
            const uint8_t n3 = 5 < f ? get_data(c.b + 5, end, p3) : 0;
            RealNextPosMaxX((int)p3, w);
            if (5 + n3 >= f || c.b[5 + n3] == 0x20)
                RealNextPosMaxY(255, w);
            else {
                get_data(c.b + 5 + n3 + 1, end, p4);
                RealNextPosMaxY((int)p4, w);
            }
        }
        return DONE;
    }
    case 0x56:  // SDF
        // The parameters are a width and a height, made into limits from the current origin. The
        // lower limit gets two more line steps at the current size, so the result depends on the
        // size and spacing set before.
        k.textRealPosX_Max = (float)p1 + k.textRealPosX_Min;
        k.textRealPosY_Max = (float)p2 + k.textRealPosY_Min + 2 * CcCalcPosY(w);
        return DONE;
    case 0x5F:  // SDP
        // Moves the origin and the limits with it, and puts the active position in the new corner.
        // With a right limit of 960, an origin of 170 makes it 1129.
        k.textRealPosX_Min = (float)p1;
        k.textRealPosX_Max += k.textRealPosX_Min - 1;
        k.textRealPosX = k.textRealPosX_Min;
        k.textRealPosY_Min = (float)p2;
        k.textRealPosY_Max += k.textRealPosY_Min;
        k.textRealPosY = k.textRealPosY_Min;
        return DONE;
    case 0x57: pg.charaDotX = (float)p1, pg.charaDotY = (float)p2; return DONE;  // SSM
    case 0x58: k.spaceX = (float)p1; return DONE;                                // SHS
    case 0x59: k.spaceY = (float)p1; return DONE;                                // SVS
    // The first parameter is the height factor and the second the width factor. While fontSizeSub
    // is not 0, fontSize is a plain multiplier and not a size code.
    case 0x42: k.fontSizeSub = (uint8_t)p1, k.fontSize = (uint8_t)p2; return DONE;  // GSM
    case 0x61: k.textRealPosX = (float)p1, k.textRealPosY = (float)p2; return DONE;  // ACPS
    case 0x6E:  // RCS
        // The number indexes the 16 base colours directly, whatever palette or table is selected.
        if (p1 > 15)
            return REJECT;
        pg.rasterColorR = BASE16[p1][0], pg.rasterColorG = BASE16[p1][1], pg.rasterColorB = BASE16[p1][2];
        return DONE;
    case 0x63:  // ORN
        // Takes effect only when a one-digit first parameter is followed by a second one of 0; the
        // background then becomes entry 8 of palette 0.
        if (n1 == 1 && c.b[2] == 0x3B && p2 == 0)
            set_back(0, 8);
        return DONE;
    // The other finals are known only so that their sequences are consumed whole.
    default: return DONE;
    }
}

int16_t c1(const Cmd &c, short w, short exeFlag)
{
    const uint8_t b0 = c.b[0];
    // 0x80..0x87 choose foreground colours 0..7 of the current palette; 8..15 are reached through
    // COL.
    if (b0 <= 0x87) {
        set_front(b0 - 0x80);
        return DONE;
    }
    auto p1_in = [&](uint8_t lo, uint8_t hi) -> int16_t {
        if (!c.has(1))
            return MORE;
        return c.b[1] >= lo && c.b[1] <= hi ? DONE : REJECT;
    };
    switch (b0) {
    // Clearing fontSizeSub ends any GSM scaling, so that fontSize is read as a size code again.
    // SZX does the same.
    case 0x88: k.fontSize = 2, k.fontSizeSub = 0; return DONE;
    case 0x89: k.fontSize = 1, k.fontSizeSub = 0; return DONE;
    case 0x8A: k.fontSize = 0, k.fontSizeSub = 0; return DONE;
    case 0x8B:  // SZX
        if (!c.has(1))
            return MORE;
        for (const auto &s : SZX_CODES)
            if (s[0] == c.b[1]) {
                k.fontSize = s[1], k.fontSizeSub = 0;
                return DONE;
            }
        return REJECT;
    case 0x90: {  // COL
        if (!c.has(1))
            return MORE;
        const uint8_t p1 = c.b[1];
        // The two-byte form only selects the palette for later colour commands. The colours in use
        // stay.
        if (p1 == 0x20) {
            if (!c.has(2))
                return MORE;
            if (c.b[2] < 0x40 || c.b[2] > 0x4F)
                return REJECT;
            k.palet = (uint8_t)(c.b[2] - 0x40);
        } else if (p1 >= 0x48 && p1 <= 0x4F)
            set_front(p1 - 0x40);
        else if (p1 >= 0x50 && p1 <= 0x5F)
            set_back(k.palet, p1 - 0x50);
        else if (p1 == 0x68 || p1 == 0x78)
            set_back(k.palet, 8);
        else if (p1 < 0x60 || p1 > 0x7F)
            return REJECT;
        return DONE;
    }
    case 0x91:  // FLC
        if (!c.has(1))
            return MORE;
        // FLC, CDC, POL and HLC have no effect here, but their parameters must be checked and
        // consumed with them, or those bytes would be decoded as characters.
        return c.b[1] == 0x40 || c.b[1] == 0x47 || c.b[1] == 0x4F ? DONE : REJECT;
    case 0x92:  // CDC
        if (!c.has(1))
            return MORE;
        if (c.b[1] == 0x20) {
            if (!c.has(2))
                return MORE;
            return c.b[2] >= 0x40 && c.b[2] <= 0x4F ? DONE : REJECT;
        }
        return (c.b[1] >= 0x40 && c.b[1] <= 0x49) || c.b[1] == 0x4F ? DONE : REJECT;
    case 0x93: return p1_in(0x40, 0x42);  // POL
    case 0x94:                            // WMM
        if (!c.has(1))
            return MORE;
        switch (c.b[1]) {
        case 0x40: k.colorWriteMode = 0; return DONE;
        case 0x44: k.colorWriteMode = 1; return DONE;
        case 0x45: k.colorWriteMode = 2; return DONE;
        default: return REJECT;
        }
    case 0x95:  // MACRO: definitions are not kept
        if (!c.has(1))
            return MORE;
        if (c.b[1] != 0x40 && c.b[1] != 0x41 && c.b[1] != 0x4F)
            return REJECT;
        if (!c.has(2))
            return MORE;
        return c.b[2] >= 0x21 && c.b[2] <= 0x7E ? DONE : REJECT;
    case 0x97: return p1_in(0x40, 0x4F);  // HLC
    case 0x98: {                          // RPC
        const int16_t r = p1_in(0x40, 0x7F);
        // Holds until the next character, which CcJpMojiWrite repeats this many times; 0 means up
        // to the end of the display area.
        if (r == DONE)
            k.repeatChar = (uint8_t)(c.b[1] - 0x40);
        return r;
    }
    case 0x99: k.underLineMode = 0; return DONE;
    case 0x9A: k.underLineMode = 1; return DONE;
    case 0x9B: return csi(c, w, exeFlag);
    case 0x9D: return time_control(c);
    default: return DONE;
    }
}

int16_t c0(const Cmd &c, short w)
{
    auto param = [&](int i) -> int16_t {
        if (!c.has(i))
            return MORE;
        return c.b[i] >= 0x40 && c.b[i] <= 0x7F ? DONE : REJECT;
    };
    switch (c.b[0]) {
    case 0x01:
        CcJpParamInitDigital_exe(w);
        CcJpMemoryInitDigital(w);
        page().csFlagAlart = 3;
        return DONE;
    case 0x08:  // APB
        RealNextPos(1, w);
        // Stepping back past the left edge goes to the last column of the line above, and above
        // the first line to the last one.
        if (k.textRealPosX < k.textRealPosX_Min) {
            RealNextPos(5, w);
            RealNextPos_MoveY(3, w);
            if (k.textRealPosY < k.textRealPosY_Min)
                RealNextPos(7, w);
        }
        return DONE;
    case 0x09: forward(w); return DONE;  // APF
    case 0x0A:                              // APD
        RealNextPos(2, w);
        // A step down past the last line goes to the first line and one column right, which is the
        // order of vertical writing. APU does the reverse.
        if (k.textRealPosY > k.textRealPosY_Max) {
            RealNextPos(6, w);
            RealNextPos(0, w);
            if (k.textRealPosX > k.textRealPosX_Max)
                RealNextPos(4, w);
        }
        return DONE;
    case 0x0B:  // APU
        RealNextPos(3, w);
        if (k.textRealPosY < k.textRealPosY_Min) {
            RealNextPos(7, w);
            RealNextPos(1, w);
            if (k.textRealPosX < k.textRealPosX_Min)
                RealNextPos(5, w);
        }
        return DONE;
    case 0x0C:  // CS
        CcJpParamInitDigital_exe(w);
        CcJpMemoryInitDigital(w);
        page().csFlagAlart = 3;
        // Logs the clear with the time code of this word. After it, the next character counts as
        // the first of a new caption.
        setCsLog(w, CS_DETECT_CLEAR, word_timecode());
        return DONE;
    case 0x0D:  // APR
        RealNextPos(4, w);
        RealNextPos(2, w);
        if (k.textRealPosY > k.textRealPosY_Max)
            RealNextPos(6, w);
        return DONE;
    case 0x0E: k.nowCodeGx[0] = 1; return DONE;
    case 0x0F: k.nowCodeGx[0] = 0; return DONE;
    case 0x10: CcJpMojiWrite(w, 0x217D); return DONE;
    case 0x16: {  // PAPF
        const int16_t r = param(1);
        if (r == DONE)
            for (int i = 0; i < c.b[1] - 0x40; i++)
                forward(w);
        return r;
    }
    case 0x19:
    case 0x1D:  // SS2, SS3
        // Swaps GL for one character. CcJpSingleShift puts the saved buffer back once that
        // character has been written.
        k.singleCodeFlag = 1;
        k.backupCodeGx = (int8_t)k.nowCodeGx[0];
        k.nowCodeGx[0] = c.b[0] == 0x19 ? 2 : 3;
        return DONE;
    case 0x1B: return esc(c);
    case 0x1C: {  // APS
        // Both parameters must be present before the position moves.
        int16_t r = param(1);
        if (r == DONE)
            r = param(2);
        if (r != DONE)
            return r;
        // Starts from the first line and column, then steps down and right: 1C 42 43 goes two
        // lines down and three columns right. Steps are made at the current character size and
        // wrap at the limits.
        RealNextPos(4, w);
        RealNextPos(6, w);
        for (int i = 0; i < c.b[1] - 0x40; i++) {
            RealNextPos(2, w);
            if (k.textRealPosY > k.textRealPosY_Max)
                RealNextPos(6, w);
        }
        for (int i = 0; i < c.b[2] - 0x40; i++) {
            RealNextPos(0, w);
            if (k.textRealPosX > k.textRealPosX_Max)
                RealNextPos(4, w);
        }
        return DONE;
    }
    default: return DONE;
    }
}

int16_t graphic(const Cmd &c, short w)
{
    const uint8_t b0 = c.b[0];
    // The top bit of the byte selects the side, GL below 0x80 and GR from there on.
    k.tmpGlr = b0 >= 0x80;
    const uint8_t set = k.codeGx[k.nowCodeGx[k.tmpGlr] & 3];
    if (two_byte(set) || drcs_set(set)) {
        // Space and delete keep their meaning in two-byte and DRCS sets and take one byte, so they
        // must be caught before a second byte is awaited.
        if (b0 == 0x20 || b0 == 0x7F || b0 == 0xA0 || b0 == 0xFF) {
            CcJp1Byte(w, CCJP_SET_ALNUM, b0 & 0x7F);
            return DONE;
        }
        // DRCS0 characters take two bytes and the other DRCS sets one. Either way the page code is
        // 0x8000 plus seven bits: byte 0x21 of DRCS1 gives 0x8021. The set number is not part of
        // the code.
        if (set == CCJP_SET_DRCS0 || two_byte(set)) {
            if (!c.has(1))
                return MORE;
            if (set == CCJP_SET_DRCS0)
                CcJpMojiWrite(w, (uint16_t)(0x8000 | (c.b[1] & 0x7F)));
            else
                CcJp2Byte(w, set, b0, c.b[1]);
        } else
            CcJpMojiWrite(w, (uint16_t)(0x8000 | (b0 & 0x7F)));
        return DONE;
    }
    CcJp1Byte(w, set, b0 & 0x7F);
    return DONE;
}

}  // namespace

// The first byte decides the handler: below 0x20 C0, 0x80..0x9F C1, and the rest graphic. An empty
// buffer counts as done.
int16_t CcJpSubDigital(short window, short exeFlag)
{
    const Cmd c{exeFlag ? k.dataKanri : k.data, exeFlag ? k.dataKanriPos : k.dataPos};
    if (c.n == 0)
        return DONE;
    const uint8_t b0 = c.b[0];
    if (b0 < 0x20)
        return c0(c, window);
    if (b0 >= 0x80 && b0 < 0xA0)
        return c1(c, window, exeFlag);
    return graphic(c, window);
}

void CcJpMacroExec(short window, uint8_t code)
{
    // The macro table has 93 columns, for codes 0x21..0x7D.
    if (code < 0x21 || code > 0x7D) {
        CcJpDataReadClearDigital(window);
        return;
    }
    if (k.exeFlag != CCJP_IN_STATEMENT)
        return;
    // The buffer still holds the byte that called the macro. It must be emptied first, because the
    // macro's bytes go through the same buffer.
    CcJpDataReadClearDigital(window);
    const uint8_t col = (uint8_t)(code - 0x21);
    // A zero byte ends the macro. After an incomplete result the buffer is kept, so the next byte
    // extends the same command.
    for (int i = 0; i < CCJP_MACRO_BYTES && ccJpMacro[i][col]; i++) {
        CcJpPutCommandDigital(window, ccJpMacro[i][col]);
        const int16_t r = CcJpSubDigital(window, 0);
        if (r == DONE || r == REJECT)
            CcJpDataReadClearDigital(window);
    }
    CcJpSingleShift(window);
}

void CcJpDataMacroInit(short)
{
    // The zero fill supplies the end mark behind each text and leaves the undefined macros empty.
    // Columns count from 0x21, so macro 0x60 is column 63.
    std::memset(ccJpMacro, 0, sizeof ccJpMacro);
    for (const Macro &m : DEFAULT_MACROS) {
        int i = 0;
        for (const char *p = m.text; *p && i < CCJP_MACRO_BYTES;) {
            char *end;
            ccJpMacro[i++][m.code - 0x21] = (uint8_t)std::strtoul(p, &end, 16);
            p = end;
        }
    }
}

// Changes the table for later lookups only; foreground and background already chosen keep their
// values.
void CcJpSelectPalet(bool analog)
{
    pColorPalet = analog ? palets.analog : palets.digital;
    paletMask = analog ? 31 : 255;
}
const uint8_t *CcJpColor(int palet, int color) { return pColorPalet[(palet * 16 + color) & paletMask]; }
const uint8_t *CcJpColorDigital(int entry) { return palets.digital[entry & 255]; }
const uint8_t *CcJpColorAnalog(int entry) { return palets.analog[entry & 31]; }

// ---- character writing ----

void CcJp1Byte(short window, uint8_t set, uint8_t b)
{
    uint16_t code = 0;
    switch (set) {
    case CCJP_SET_ALNUM:
    case CCJP_SET_P_ALNUM:
        if ((b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A))
            code = (uint16_t)(0x2300 + b);
        else
            code = lookup(ALNUM_SYMBOLS, b);
        break;
    case CCJP_SET_HIRAGANA:
    case CCJP_SET_P_HIRAGANA:
        code = b >= 0x21 && b <= 0x73 ? (uint16_t)(0x2400 + b) : lookup(KANA_SYMBOLS, b);
        break;
    case CCJP_SET_KATAKANA:
    case CCJP_SET_P_KATAKANA:
        code = b >= 0x21 && b <= 0x76 ? (uint16_t)(0x2500 + b)
               : b == 0x77            ? 0x2133
               : b == 0x78            ? 0x2134
                                      : lookup(KANA_SYMBOLS, b);
        break;
    case CCJP_SET_JISX0201:
        code = b == 0x20 ? 0x2121 : b >= 0x21 && b <= 0x5F ? JISX0201_KANA[b - 0x21] : 0;
        break;
    case CCJP_SET_MACRO:
        // Drops a pending single shift, so that the old GL is not put back over the shifts the
        // macro makes. The default macros leave G0 in GL.
        k.singleCodeFlag = 0;
        CcJpMacroExec(window, b);
        return;
    default: break;  // mosaic sets: an empty cell
    }
    CcJpMojiWrite(window, code);
}

void CcJp2Byte(short window, uint8_t set, uint8_t b1, uint8_t b2)
{
    // Bytes from the GR side lose their top bits, so B0 A1 and 30 21 both give 0x3021.
    if (b1 >= 0x80)
        b1 &= 0x7F, b2 &= 0x7F;
    uint16_t code = (uint16_t)(b1 << 8 | b2);
    if (set == CCJP_SET_SYMBOL && code <= 0x7A20)
        code = 0x2121;
    CcJpMojiWrite(window, code);
}

void CcJpMojiWrite(short window, uint16_t code)
{
    // 255 means no repeat was asked for. A count of 0 becomes 255 passes, cut short when the
    // display area is full. The count is reset at once and so serves one character only.
    const int n = k.repeatChar == 255 ? 1 : k.repeatChar == 0 ? 255 : k.repeatChar;
    k.repeatChar = 255;
    auto &pg = page();
    for (int i = 0; i < n; i++) {
        // Once all 150 records are used, further characters overwrite the last one.
        const int r = pg.writeDataPos < CCJP_RECORDS ? pg.writeDataPos : CCJP_RECORDS - 1;
        pg.dataText[r] = code;
        auto &a = pg.attrib[r];
        a.underLine = k.underLineMode;
        // In the one-colour modes the other colour of the record keeps what it held before.
        if (k.colorWriteMode != 2)
            a.frontColorR = k.frontColorR, a.frontColorG = k.frontColorG, a.frontColorB = k.frontColorB,
            a.frontColorA = k.frontColorA;
        if (k.colorWriteMode != 1)
            a.backColorR = k.backColorR, a.backColorG = k.backColorG, a.backColorB = k.backColorB,
            a.backColorA = k.backColorA;
        // The record takes the position and size before the step, so the step afterwards only
        // affects the next character.
        a.realX = k.textRealPosX, a.realY = k.textRealPosY;
        a.fontSize = k.fontSize, a.fontSizeSub = k.fontSizeSub;
        a.spaceX = k.spaceX, a.spaceY = k.spaceY;
        // Set when the position has wrapped back to its starting corner. It ends a repeat there,
        // so a fill does not run over the area again.
        bool full = false;
        if (vertical(pg.format)) {
            RealNextPos(2, window);
            if (k.textRealPosY > k.textRealPosY_Max) {
                RealNextPos(6, window);
                RealNextPos(0, window);
                if (k.textRealPosX > k.textRealPosX_Max)
                    RealNextPos(4, window), full = true;
            }
        } else {
            RealNextPos(0, window);
            if (k.textRealPosX > k.textRealPosX_Max) {
                RealNextPos(4, window);
                RealNextPos(2, window);
                if (k.textRealPosY > k.textRealPosY_Max)
                    RealNextPos(6, window), full = true;
            }
        }
        if (pg.writeDataPos < CCJP_RECORDS)
            pg.writeDataPos++;
        if (full)
            break;
    }
    CcJpSingleShift(window);
    // Called for every character; setCsLog itself drops those after the first.
    setCsLog(window, CS_DETECT_CHARACTER, word_timecode());
}

void CcJpSingleShift(short)
{
    if (k.singleCodeFlag == 1) {
        // With -1 no GL was saved, and only the flag is cleared.
        if (k.backupCodeGx >= 0)
            k.nowCodeGx[0] = (uint8_t)k.backupCodeGx;
        k.singleCodeFlag = 0;
    }
}

float CcCalcRateX(short)
{
    // Under GSM scaling fontSize is the width factor itself; otherwise it is a code for the rate
    // table.
    return k.fontSizeSub ? (float)k.fontSize : rate(CC_JP_RATE_X, k.fontSize);
}
float CcCalcRateY(short)
{
    return k.fontSizeSub ? (float)k.fontSizeSub : rate(CC_JP_RATE_Y, k.fontSize);
}
// Full step at the current size, spacing scaled along with the dots: a GSM width of 2 with 36 dots
// and spacing 4 steps by 80.
float CcCalcPosX(short w) { return CcCalcRateX(w) * (page().charaDotX + k.spaceX); }
float CcCalcPosY(short w) { return CcCalcRateY(w) * (page().charaDotY + k.spaceY); }

// Modes 0..3 step right, left, down and up without a check; modes 4..7 jump to the left, right,
// top and bottom. Callers test the limits after a step and then jump, which is how each control
// gets its own wrap order.
void RealNextPos(int mode, short w)
{
    switch (mode) {
    case 0: k.textRealPosX += CcCalcPosX(w); break;
    case 1: k.textRealPosX -= CcCalcPosX(w); break;
    case 2: k.textRealPosY += CcCalcPosY(w); break;
    case 3: k.textRealPosY -= CcCalcPosY(w); break;
    case 4: k.textRealPosX = k.textRealPosX_Min; break;
    case 5: k.textRealPosX = k.textRealPosX_Max - CcCalcPosX(w); break;
    case 6: k.textRealPosY = k.textRealPosY_Min + CcCalcPosY(w); break;
    case 7: k.textRealPosY = k.textRealPosY_Max + 2 * CcCalcPosY(w); break;
    default: break;
    }
}

void RealNextPos_MoveY(int mode, short w)
{
    // Small characters of the analog format feed lines of middle size.
    if ((mode == 2 || mode == 3) && fmt_arib(w) == 2 && k.fontSize == 2) {
        // The same step is used in both directions, so a feed down and one up return to the same
        // line.
        const float dy = step_y(1);
        k.textRealPosY += mode == 2 ? dy : -dy;
        return;
    }
    RealNextPos(mode, w);
}

// n is the number of the last column, so 39 with cells of 36 + 4 gives 1600. Cell size and spacing
// are read now; a later change does not move the limit.
void RealNextPosMaxX(int n, short) { k.textRealPosX_Max = (float)(n + 1) * (page().charaDotX + k.spaceX); }
void RealNextPosMaxY(int n, short) { k.textRealPosY_Max = (float)(n + 1) * (page().charaDotY + k.spaceY); }

// Sets cell size and spacing only. The format number and the display limits are left to the
// caller, and a number outside 0..12 uses row 0.
void CcJpInitFormat(int format, short)
{
    const FormatRow &f = FORMATS[format >= 0 && format <= 12 ? format : 0];
    page().charaDotX = f.dotX, page().charaDotY = f.dotY;
    k.spaceX = f.spaceX, k.spaceY = f.spaceY;
}
