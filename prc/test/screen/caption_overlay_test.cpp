// The caption pictures of an SDI picture window: which overlay the caption
// settings pick, the CEA-608 planes and the CEA-708 caption windows as
// pixels of the parameter layer, and the CEA-608 character map against
// libzvbi's.

#include <QChar>
#include <QImage>

#include <libzvbi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "caption_data.h"
#include "disp_qt.h"
#include "overlay_fixture.h"
#include "pure_colours.h"

namespace {

const QRgb DARK = qRgb(4, 4, 4), NEAR_WHITE = qRgb(240, 240, 240);

class CaptionOverlay : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        show(0, 1, 2, 1);  // SDI picture on 1080i
        T_PICTURE &p = win(0).pstPicture;
        p.mode = 1;
        p.ccStd = 1;
        p.ccFmt_Smpte = 0;
        pCcDisplayMemory = seg->w00.CcDisplayMemory;
        pCcDisplayMemory_Attrib = seg->w00.CcDisplayMemory_Attrib;
        pCcDisplayMemory_BgAttrib = seg->w00.CcDisplayMemory_BgAttrib;
        for (T_MAP_PARAM *plane : {pCcDisplayMemory, pCcDisplayMemory_Attrib, pCcDisplayMemory_BgAttrib})
            memset(plane, 0xFF, sizeof(T_MAP_PARAM) * 4);
        cc708.reset(new T_CC708());
        pCc708 = cc708.get();
        tDispQt.ccCount608[0] = tDispQt.ccCount708[0] = 0;
    }
    void TearDown() override
    {
        pCc708 = nullptr;
        pCcDisplayMemory = pCcDisplayMemory_Attrib = pCcDisplayMemory_BgAttrib = nullptr;
        OverlayTest::TearDown();
    }
    // A character of window 0's 608 planes.
    void put(int column, int row, uint8_t code, uint8_t attribute, uint8_t background)
    {
        pCcDisplayMemory[0].map[column][row] = code;
        pCcDisplayMemory_Attrib[0].map[column][row] = attribute;
        pCcDisplayMemory_BgAttrib[0].map[column][row] = background;
    }
    // One readout refresh of window 0 over a black parameter layer.
    QImage refresh()
    {
        window->GetLayer(0, 1)->fill(Qt::black);
        window->WriteParam(0);
        window->DispEnd();
        return window->GetLayer(0, 1)->toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Layer pixels of logical coordinates (a single layout draws 1:1).
    QPoint at(int x, int y) const { return QPoint(x + window->readoutX[0], y + window->readoutY[0]); }
    // The layer rectangle of 608 cell c of row r.
    QRect cell(int c, int r) const { return QRect(at(240 + 16 * c, 120 + 28 * r), QSize(16, 28)); }
    static int count(const QImage &img, const QRect &r, QRgb colour)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); y++)
            for (int x = r.left(); x <= r.right(); x++)
                n += img.pixel(x, y) == colour;
        return n;
    }
    // Whether every pixel of r is a blend of the two colours (text drawn
    // smoothly in `ink` on `paper`).
    static bool between(const QImage &img, const QRect &r, QRgb paper, QRgb ink)
    {
        for (int y = r.top(); y <= r.bottom(); y++)
            for (int x = r.left(); x <= r.right(); x++) {
                const QRgb p = img.pixel(x, y);
                int (*const parts[])(QRgb) = {qRed, qGreen, qBlue};
                for (int (*part)(QRgb) : parts) {
                    const int lo = std::min(part(paper), part(ink)), hi = std::max(part(paper), part(ink));
                    if (part(p) < lo || part(p) > hi)
                        return false;
                }
                // The same mix in every component.
                const double k = qRed(ink) != qRed(paper) ? double(qRed(p) - qRed(paper)) / (qRed(ink) - qRed(paper)) : -1;
                if (k >= 0 && std::abs(qGreen(p) - (qGreen(paper) + k * (qGreen(ink) - qGreen(paper)))) > 2)
                    return false;
            }
        return true;
    }
    static bool all(const QImage &img, const QRect &r, QRgb colour) { return count(img, r, colour) == r.width() * r.height(); }
    // Whether any pixel of the 608 caption area (cells 0..33, rows 0..14) is lit.
    bool caption_area_lit(const QImage &img) const
    {
        return !all(img, QRect(at(240, 120), QSize(16 * 34, 28 * 15)), BLACK);
    }

    // A shown 708 caption window of display window 0 without characters.
    void open708(int n, short priority, short x, short y, short rows, short columns, QRgb fill, QRgb border)
    {
        auto &cw = cc708->Window[0][n];
        cw.en = 1;
        cw.priority = priority;
        cw.cwcolumn = x, cw.cwrow = y, cw.ctrow = rows, cw.ctcolumn = columns;
        cw.cwfr = qRed(fill), cw.cwfg = qGreen(fill), cw.cwfb = qBlue(fill);
        cw.cwbr = qRed(border), cw.cwbg = qGreen(border), cw.cwbb = qBlue(border);
    }

    std::unique_ptr<T_CC708> cc708;
};

// Cells are 16 x 28 from (240, 120); a run has a dark cell on each side and
// the cells of the row beyond them stay as they were.
TEST_F(CaptionOverlay, RunOfTwoCharactersOnItsBackgroundsWithPaddingCells)
{
    put(5, 3, 'A', 1, 0);
    put(6, 3, 'B', 1, 0);
    const QImage img = refresh();
    for (int c : {6, 7}) {
        EXPECT_GT(count(img, cell(c, 3), NEAR_WHITE), 5) << "glyph in cell " << c;
        EXPECT_TRUE(between(img, cell(c, 3), DARK, NEAR_WHITE)) << "near white on near black in cell " << c;
        EXPECT_EQ(img.pixel(cell(c, 3).topLeft()), DARK) << "background of cell " << c;
        EXPECT_EQ(img.pixel(cell(c, 3).bottomRight()), DARK) << "background of cell " << c;
    }
    EXPECT_TRUE(all(img, cell(5, 3), DARK));
    EXPECT_TRUE(all(img, cell(8, 3), DARK));
    for (int c : {0, 4, 9, 33})
        EXPECT_TRUE(all(img, cell(c, 3), BLACK)) << "cell " << c;
    EXPECT_TRUE(all(img, QRect(cell(0, 2).topLeft(), cell(33, 2).bottomRight()), BLACK)) << "row above";
    EXPECT_TRUE(all(img, QRect(cell(0, 4).topLeft(), cell(33, 4).bottomRight()), BLACK)) << "row below";
    // Full-width forms of the letters.
    EXPECT_EQ(window->CcReg2Disp('A'), 0xFF21);
    EXPECT_EQ(window->CcReg2Disp('B'), 0xFF22);
}

TEST_F(CaptionOverlay, PaddingAtTheRowEndsAndBetweenRuns)
{
    put(0, 0, 'X', 1, 0);    // cell 0 pads on the left
    put(31, 0, 'Y', 1, 0);   // cell 33 pads on the right
    put(10, 1, 'a', 1, 0);   // one empty column between two runs: dark
    put(12, 1, 'b', 1, 0);
    put(20, 2, 'c', 1, 0);   // three empty columns: the middle one is left alone
    put(24, 2, 'd', 1, 0);
    const QImage img = refresh();
    EXPECT_TRUE(all(img, cell(0, 0), DARK));
    EXPECT_TRUE(all(img, cell(33, 0), DARK));
    EXPECT_TRUE(all(img, cell(2, 0), DARK));
    EXPECT_TRUE(all(img, cell(31, 0), DARK));
    EXPECT_TRUE(all(img, cell(12, 1), DARK));
    EXPECT_TRUE(all(img, cell(10, 1), DARK));
    EXPECT_TRUE(all(img, cell(14, 1), DARK));
    EXPECT_TRUE(all(img, cell(22, 2), DARK));
    EXPECT_TRUE(all(img, cell(24, 2), DARK));
    EXPECT_TRUE(all(img, cell(23, 2), BLACK));
    EXPECT_TRUE(all(img, cell(9, 1), BLACK));
    EXPECT_TRUE(all(img, cell(15, 1), BLACK));
}

// Foreground attribute: bits 0-6 the colour, bit 7 the underline, drawn
// across the cell 26 below its top in the character's colour.
TEST_F(CaptionOverlay, RedUnderlinedCharacter)
{
    put(3, 5, 'E', 0x85, 0);
    const QImage img = refresh();
    const QRect c = cell(4, 5);
    EXPECT_GT(count(img, c.adjusted(0, 0, 0, -8), RED), 5) << "red glyph";
    EXPECT_TRUE(between(img, c, DARK, RED)) << "red on near black";
    EXPECT_TRUE(all(img, QRect(c.left(), c.top() + 26, 16, 1), RED)) << "underline";
    EXPECT_TRUE(all(img, QRect(c.left(), c.top() + 27, 16, 1), DARK)) << "below the underline";
    EXPECT_EQ(img.pixel(c.left(), c.top() + 25), DARK);
    // Without bit 7 the same character has no line.
    put(3, 5, 'E', 0x05, 0);
    EXPECT_FALSE(all(refresh(), QRect(c.left(), c.top() + 26, 16, 1), RED));
}

// The background attribute as a whole picks the cell's colour: 1..7 the
// seven caption colours, anything else near black; the foreground 0 or
// above 7 is near white.
TEST_F(CaptionOverlay, BackgroundAndForegroundColours)
{
    const struct {
        uint8_t attribute;
        QRgb background, foreground;
    } cases[] = {
        {0, DARK, NEAR_WHITE},
        {1, NEAR_WHITE, NEAR_WHITE},
        {2, qRgb(0, 255, 0), qRgb(0, 255, 0)},
        {3, qRgb(0, 0, 255), qRgb(0, 0, 255)},
        {4, qRgb(0, 255, 255), qRgb(0, 255, 255)},
        {5, RED, RED},
        {6, qRgb(255, 255, 0), qRgb(255, 255, 0)},
        {7, qRgb(255, 0, 255), qRgb(255, 0, 255)},
        {8, DARK, NEAR_WHITE},
        {0x81, DARK, NEAR_WHITE},
    };
    int row = 0;
    for (const auto &k : cases) {
        put(0, row, ' ', 1, k.attribute);       // a blank on the background
        put(16, row, 'W', k.attribute, 0);      // a character in the foreground
        row++;
    }
    const QImage img = refresh();
    row = 0;
    for (const auto &k : cases) {
        EXPECT_TRUE(all(img, cell(1, row), k.background)) << "background attribute " << (int)k.attribute;
        EXPECT_GT(count(img, cell(17, row), k.foreground), 5) << "foreground attribute " << (int)k.attribute;
        row++;
    }
}

// Picture mode 1 over the caption settings: the 608 overlay for the three
// 608 carriers, the 708 overlay for format 3, nothing otherwise; each only
// with a valid signal and on its refresh phase.
TEST_F(CaptionOverlay, SettingsPickTheOverlay)
{
    put(0, 0, 'A', 1, 0);
    open708(0, 0, 820, 600, 1, 5, qRgb(0, 0, 255), qRgb(255, 0, 0));
    const QRect window708(at(819, 599), QSize(16 * 5 + 2, 28 + 2));
    const struct {
        short ccStd, format, signal, phase608, phase708;
        bool cea608, cea708;
    } cases[] = {
        {1, 0, 0, 0, 0, true, false},  {1, 1, 0, 0, 0, true, false},  {1, 2, 0, 0, 0, true, false},
        {1, 3, 0, 0, 0, false, true},  {1, -1, 0, 0, 0, false, false}, {1, 4, 0, 0, 0, false, false},
        {0, 0, 0, 0, 0, false, false}, {0, 3, 0, 0, 0, false, false},  {1, 0, 1, 0, 0, false, false},
        {1, 3, 1, 0, 0, false, false}, {1, 0, 0, 1, 0, false, false},  {1, 3, 0, 0, 2, false, false},
    };
    for (const auto &k : cases) {
        T_PICTURE &p = win(0).pstPicture;
        p.ccStd = k.ccStd, p.ccFmt_Smpte = k.format;
        win(0).pstSdiCommon.fmtSignal = k.signal;
        tDispQt.ccCount608[0] = k.phase608, tDispQt.ccCount708[0] = k.phase708;
        const QImage img = refresh();
        const std::string what = "ccStd " + std::to_string(k.ccStd) + " format " + std::to_string(k.format) +
                                 " signal " + std::to_string(k.signal) + " phases " + std::to_string(k.phase608) +
                                 "," + std::to_string(k.phase708);
        EXPECT_EQ(caption_area_lit(img), k.cea608) << what;
        EXPECT_EQ(!all(img, window708, BLACK), k.cea708) << what;
    }
}

// The map agrees with libzvbi's CEA-608 characters up to width: the
// printable codes and the special characters (0x1130..0x113F, stored by
// the decoder as 0x90..0x9F).
TEST(CaptionCharacterMap, AgreesWithLibzvbiUpToWidth)
{
    auto narrow = [](unsigned code) {
        const QChar c((char16_t)code);
        return c.decompositionTag() == QChar::Wide ? (unsigned)c.decomposition().at(0).unicode() : code;
    };
    auto ours = [](unsigned code) { return (unsigned)MainWindow::CcReg2Disp((unsigned char)code); };
    for (unsigned c = 0x20; c <= 0x7F; c++)
        EXPECT_EQ(narrow(ours(c)), narrow(vbi_caption_unicode(c, 0))) << std::hex << "code 0x" << c;
    for (unsigned n = 0; n < 16; n++)
        EXPECT_EQ(narrow(ours(0x90 + n)), narrow(vbi_caption_unicode(0x1130 + n, 0)))
            << std::hex << "special 0x" << 0x1130 + n;
    // Where Unicode has a full-width form the map takes it; every other
    // code is the full-width blank.
    EXPECT_EQ(ours('0'), 0xFF10u);
    EXPECT_EQ(ours('z'), 0xFF5Au);
    EXPECT_EQ(ours('!'), 0xFF01u);
    EXPECT_EQ(ours(0x20), 0x3000u);
    EXPECT_EQ(ours(0x01), 0x3000u);
    EXPECT_EQ(ours(0x80), 0x3000u);
    EXPECT_EQ(ours(0xCB), 0x005Cu);
    EXPECT_EQ(ours(0x95), 0x00A2u);
    EXPECT_EQ(ours(0x96), 0x00A3u);
}

// A character whose code point is below U+0100 (high byte 0) is drawn too.
TEST_F(CaptionOverlay, LatinCharactersAreDrawn)
{
    put(0, 0, 0x95, 1, 0);   // cent sign
    put(2, 0, 0x7E, 1, 0);   // n with tilde
    const QImage img = refresh();
    EXPECT_GT(count(img, cell(1, 0), NEAR_WHITE), 5);
    EXPECT_GT(count(img, cell(3, 0), NEAR_WHITE), 5);
}

// --- CEA-708 ------------------------------------------------------------------

TEST_F(CaptionOverlay, HigherPriorityLiesOnTop)
{
    win(0).pstPicture.ccFmt_Smpte = 3;
    const QRgb GREEN = qRgb(0, 255, 0), BLUE = qRgb(0, 0, 255);
    const struct {
        short priority0, priority1;
        QRgb top;
    } cases[] = {
        {3, 1, BLUE},   // window 1 (blue) has the higher priority
        {1, 3, GREEN},
        {0, 7, GREEN},
        {2, 2, BLUE},   // equal priorities: the later window
    };
    for (const auto &k : cases) {
        open708(0, k.priority0, 100, 100, 3, 10, GREEN, GREEN);
        open708(1, k.priority1, 150, 120, 3, 10, BLUE, BLUE);
        const QImage img = refresh();
        EXPECT_EQ(img.pixel(at(200, 150)), k.top) << "priorities " << k.priority0 << ", " << k.priority1;
        EXPECT_EQ(img.pixel(at(110, 110)), GREEN);
        EXPECT_EQ(img.pixel(at(300, 180)), BLUE);
    }
}

// A window is drawn with 1..19 rows and 1..41 columns; the rectangle is one
// pixel larger than the cells on every side, outlined in the border colour.
TEST_F(CaptionOverlay, WindowSizesAndRectangle)
{
    win(0).pstPicture.ccFmt_Smpte = 3;
    const QRgb FILL = qRgb(0, 0, 170), BORDER = qRgb(255, 255, 0);
    const struct {
        short rows, columns;
        bool drawn;
    } cases[] = {
        {19, 41, true}, {1, 1, true}, {20, 10, false}, {5, 42, false}, {0, 10, false}, {5, 0, false}, {-1, 5, false},
    };
    for (const auto &k : cases) {
        open708(0, 0, 10, 20, k.rows, k.columns, FILL, BORDER);
        const QImage img = refresh();
        EXPECT_EQ(img.pixel(at(12, 22)), k.drawn ? FILL : BLACK) << k.rows << " rows, " << k.columns << " columns";
        if (!k.drawn)
            continue;
        const int right = 10 + 16 * k.columns, bottom = 20 + 28 * k.rows;
        for (QPoint p : {at(9, 19), at(right, 19), at(9, bottom), at(right, bottom), at(9, 25)})
            EXPECT_EQ(img.pixel(p), BORDER) << "border at " << p.x() << "," << p.y();
        EXPECT_EQ(img.pixel(at(right - 1, bottom - 1)), FILL);
        EXPECT_EQ(img.pixel(at(right + 1, bottom + 1)), BLACK);
    }
    // A window that is not shown is not drawn.
    open708(0, 0, 10, 20, 2, 2, FILL, BORDER);
    cc708->Window[0][0].en = 0;
    EXPECT_EQ(refresh().pixel(at(12, 22)), BLACK);
}

// A cell of a drawable code (0x20..0x7E, 0xA0..0xFF) is a box of its
// background with the character in its foreground; other codes leave the
// window's fill.
TEST_F(CaptionOverlay, CellsOfTheWindow)
{
    win(0).pstPicture.ccFmt_Smpte = 3;
    const QRgb FILL = qRgb(0, 0, 170), YELLOW = qRgb(255, 255, 0);
    open708(0, 0, 100, 100, 2, 6, FILL, FILL);
    auto set = [&](int row, int column, uint16_t code, uint8_t prmtr) {
        CC708TX &c = cc708->Window[0][0].capt[row][column];
        c.text = code;
        c.fr = 255, c.fg = 255, c.fb = 0;
        c.br = c.bg = c.bb = 0;
        c.prmtr.all = prmtr;
    };
    set(0, 0, 0x41, 0);
    set(0, 2, 0x0D, 0);
    set(0, 3, 0x100, 0);
    set(0, 5, 0xE9, 0);
    set(1, 0, 0x41, 3);
    set(1, 2, 0x7F, 0);
    const QImage img = refresh();
    auto box = [&](int row, int column) { return QRect(at(100 + 16 * column, 100 + 28 * row), QSize(16, 28)); };
    EXPECT_GT(count(img, box(0, 0), YELLOW), 20);
    EXPECT_EQ(count(img, box(0, 0), FILL), 0) << "black box";
    EXPECT_GT(count(img, box(0, 0), BLACK), 200);
    for (int c : {2, 3})
        EXPECT_TRUE(all(img, box(0, c), FILL)) << "column " << c;
    EXPECT_GT(count(img, box(0, 5), YELLOW), 20) << "Latin-1 e acute";
    EXPECT_TRUE(all(img, box(1, 2), FILL)) << "0x7F";
    // Underline and italics: another picture of the same letter, with a
    // full horizontal stroke below the baseline.
    const QImage plain = img.copy(box(0, 0)), styled = img.copy(box(1, 0));
    EXPECT_NE(plain, styled);
    auto stroke_below_baseline = [&](const QImage &c) {
        for (int y = 24; y < 28; y++) {
            int run = 0;
            for (int x = 0; x < 16; x++)
                run += c.pixel(x, y) == YELLOW;
            if (run >= 10)
                return true;
        }
        return false;
    };
    EXPECT_FALSE(stroke_below_baseline(plain));
    EXPECT_TRUE(stroke_below_baseline(styled));
}

} // namespace
