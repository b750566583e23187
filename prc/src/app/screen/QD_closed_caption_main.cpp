// Caption pictures: the entry that picks the caption standard of a picture
// window, and the CEA-608 overlay of the window's caption planes (segment
// `w00`): 15 rows of 32 columns, each character on its background, with a
// dark padding cell on either side of every run of characters.

#include <array>
#include <cstdint>

#include "caption_data.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum { CC_STD_SMPTE = 1, CC_STD_ARIB = 2 };
enum { CC_FMT_708 = 3 };

const uint8_t EMPTY = 0xFF;       // attribute of a cell without a character
const unsigned short DARK = 21;   // near black: padding cells and the default background
const uint8_t UNDERLINE = 0x80;   // foreground attribute bit

// Caption cells: cell c of row r spans x 240 + 16 c .. 256 + 16 c and
// y 120 + 28 r .. 148 + 28 r; cells 1..32 hold columns 0..31, cells 0 and 33
// are the padding on either side.
const short CELL_LEFT = 240, CELL_TOP = 120, CELL_WIDTH = 16, CELL_HEIGHT = 28;
const short BASELINE = 22, UNDERLINE_Y = 26, TEXT_SIZE = 18;
const int COLUMNS = 32, ROWS = 15;

// Colour codes of the attribute values 0..7: foreground and background.
// Attribute 0 and values above 7 draw near white on near black.
const unsigned short FOREGROUND[8] = {15, 15, 17, 22, 18, 16, 19, 20};
const unsigned short BACKGROUND[8] = {21, 15, 17, 22, 18, 16, 19, 20};

// Caption codes that are neither digits nor letters (which take their
// full-width forms), as code points. The printable codes take full-width
// forms where Unicode has them, else the CEA-608 character itself; 0x90..0x9F
// are the special characters as the decoder stores them (0x90 + low nibble
// of 0x1130..0x113F; 0x99, the transparent space, stays blank). Codes not
// listed are blank (U+3000).
struct CodePoint {
    uint8_t code;
    uint16_t unicode;
};
const CodePoint CC_CODE_POINTS[] = {
    {0x21, 0xFF01}, {0x22, 0xFF02}, {0x23, 0xFF03}, {0x24, 0xFF04}, {0x25, 0xFF05}, {0x26, 0xFF06},
    {0x27, 0xFF07}, {0x28, 0xFF08}, {0x29, 0xFF09}, {0x2A, 0x00E1}, {0x2B, 0xFF0B}, {0x2C, 0xFF0C},
    {0x2D, 0xFF0D}, {0x2E, 0xFF0E}, {0x2F, 0xFF0F}, {0x3A, 0xFF1A}, {0x3B, 0xFF1B}, {0x3C, 0xFF1C},
    {0x3D, 0xFF1D}, {0x3E, 0xFF1E}, {0x3F, 0xFF1F}, {0x40, 0xFF20}, {0x5B, 0xFF3B}, {0x5C, 0x00E9},
    {0x5D, 0xFF3D}, {0x5E, 0x00ED}, {0x5F, 0x00F3}, {0x60, 0x00FA}, {0x7B, 0x00E7}, {0x7C, 0x00F7},
    {0x7D, 0x00D1}, {0x7E, 0x00F1}, {0x7F, 0x25A0},
    // Special characters.
    {0x90, 0x00AE}, {0x91, 0x00B0}, {0x92, 0x00BD}, {0x93, 0x00BF}, {0x94, 0x2122}, {0x95, 0x00A2},
    {0x96, 0x00A3}, {0x97, 0x266A}, {0x98, 0x00E0}, {0x9A, 0x00E8}, {0x9B, 0x00E2}, {0x9C, 0x00EA},
    {0x9D, 0x00EE}, {0x9E, 0x00F4}, {0x9F, 0x00FB},
    // Codes of the upper half the decoder never stores.
    {0xA6, 0x2018}, {0xA8, 0xFF0A}, {0xA9, 0xFF40}, {0xAE, 0x201C}, {0xAF, 0x201D}, {0xBE, 0x226A},
    {0xBF, 0x226B}, {0xC9, 0xFF5B}, {0xCA, 0xFF5D}, {0xCB, 0x005C}, {0xCC, 0xFF3E}, {0xCD, 0xFF3F},
    {0xCE, 0xFF5C}, {0xD5, 0xFFE5}, {0xD8, 0x212B}, {0xDC, 0x250C}, {0xDD, 0x2510}, {0xDE, 0x2514},
    {0xDF, 0x2518},
};

const std::array<uint16_t, 256> &code_points()
{
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t;
        t.fill(0x3000);
        for (int c = 0; c < 256; c++)
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                t[c] = (uint16_t)(c + 0xFEE0);
        for (const CodePoint &p : CC_CODE_POINTS)
            t[p.code] = p.unicode;
        return t;
    }();
    return table;
}

} // namespace

void MainWindow::MakeCcPicture(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || Module1_FormatCheck(w) != 1)
        return;
    const T_PICTURE &p = last_mem->lstPresetData[w].pstPicture;
    if (p.ccStd == CC_STD_SMPTE) {
        if (p.ccFmt_Smpte >= 0 && p.ccFmt_Smpte < CC_FMT_708)
            MakeCcPictureSmpte608(w);
        else if (p.ccFmt_Smpte == CC_FMT_708)
            MakeCcPictureSmpte708(w);
    } else if (p.ccStd == CC_STD_ARIB) {
        MakeCcPictureAribJp(w);
    }
}

unsigned short MainWindow::CcMapCcColorGet(unsigned char attribute)
{
    const unsigned char a = attribute & 0x7F;
    return a < 8 ? FOREGROUND[a] : FOREGROUND[0];
}

unsigned short MainWindow::CcMapCcBgColorGet(unsigned char attribute)
{
    return attribute < 8 ? BACKGROUND[attribute] : BACKGROUND[0];
}

unsigned short MainWindow::CcReg2Disp(unsigned char code) { return code_points()[code]; }

void MainWindow::MakeCcPictureSmpte608(short window)
{
    if (window < 0 || window > 3 || tDispQt.ccCount608[window] != 0 || !pCcDisplayMemory)
        return;
    const T_MAP_PARAM &text = pCcDisplayMemory[window], &fore = pCcDisplayMemory_Attrib[window],
                      &back = pCcDisplayMemory_BgAttrib[window];
    for (int r = 0; r < ROWS; r++) {
        const short top = (short)(CELL_TOP + CELL_HEIGHT * r);
        auto holds = [&](int column) { return fore.map[column][r] != EMPTY; };
        auto fill = [&](int cell, unsigned short colour) {
            const short left = (short)(CELL_LEFT + CELL_WIDTH * cell);
            lineParam(left, top, (short)(left + CELL_WIDTH), (short)(top + CELL_HEIGHT), 0, 0, colour, window, 1);
        };
        if (holds(0))
            fill(0, DARK);
        uint8_t prev = EMPTY;
        for (int c = 1; c <= COLUMNS; c++) {
            const uint8_t a = fore.map[c - 1][r];
            if (a == EMPTY) {
                if ((c != COLUMNS && holds(c)) || prev != EMPTY)
                    fill(c, DARK);
                prev = EMPTY;
                continue;
            }
            fill(c, CcMapCcBgColorGet(back.map[c - 1][r]));
            const short left = (short)(CELL_LEFT + CELL_WIDTH * c);
            const unsigned short colour = CcMapCcColorGet(a);
            const uint16_t u = CcReg2Disp(text.map[c - 1][r]);
            // One UTF-16 unit, high byte first; its length is given, as a
            // code point below U+0100 has a zero high byte.
            const char unit[3] = {(char)(u >> 8), (char)(u & 0xFF), 0};
            charaUnicodeParam(left, (short)(top + BASELINE), TEXT_SIZE, colour, unit, window, 1, 2);
            if (a & UNDERLINE)
                lineParam(left, (short)(top + UNDERLINE_Y), (short)(left + CELL_WIDTH - 1), (short)(top + UNDERLINE_Y),
                          0, 1, colour, window, 1);
            prev = a;
        }
        if (holds(COLUMNS - 1))
            fill(COLUMNS + 1, DARK);
    }
}
