// The graticule layers on the offscreen platform: which layer each window
// draws on, the layout factors and dimmed colours, the primitives and the
// table lines as pixels on the layers, and the scale-layer driver's
// messages, origins and requests.

#include <QFontMetrics>
#include <QImage>

#include <functional>

#include "QD_ScaleData.h"
#include "cie1931.h"
#include "fake_core.h"
#include "screen_fixture.h"
#include "screen_pixels.h"
#include "menu_layer.h"

namespace {

// Qt's warnings while a test draws: a painter used on nothing or a pixmap
// filled while it is painted on would show here.
std::vector<std::string> qtWarnings;
// Collects every warning, critical or fatal message raised while it is installed. SetUp installs
// it, and TearDown fails the test if anything was collected. It does not pass text on to the
// handler it replaces, so Qt's debug and info output is dropped while a test runs.
void keep_warning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        qtWarnings.push_back(text.toStdString());
}

// NEAR_BLACK is the colour of the gaps in dashed and chain lines. It differs from BLACK, so lit()
// and lit_box() count a gap as lit; a test that must tell a gap from a coloured pixel has to
// compare with pixel_is or with YELLOW.
const QColor BLACK(0, 0, 0), NEAR_BLACK(4, 4, 4), YELLOW(255, 255, 0);

// Base fixture of the graticule tests. It starts from the single layout with empty slots and
// windows without an input. A test then picks a layout and a board, draws either through open()
// and the primitives or through disp_scale, and reads the result back with layer().
class Scale : public ScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below write into last_mem. The warning
        // list is emptied and the handler installed after it, but before make_window, so warnings
        // raised while the window is built count against the test.
        ScreenTest::SetUp();
        qtWarnings.clear();
        previous = qInstallMessageHandler(keep_warning);
        // Slots holding 63 together with an inputNo of -1 make an empty window: disp_scale answers
        // it with the "not installed" message. A test that needs a unit calls show().
        for (int s = 0; s < 6; s++)
            last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = 63;
        for (int w = 0; w < 4; w++) {
            last_mem->lstPresetData[w].pstDisplay.inputNo = -1;
            // At intensity 7 colour code 1 stays full yellow, while 4 would give (208, 208, 0).
            // Tests that set no intensity themselves can therefore compare waveform lines with
            // YELLOW.
            last_mem->lstPresetData[w].pstWfm.intenScale = 7;
        }
        // Layout and presets are in memory before the window is made, so whatever it reads during
        // construction is already this state.
        single();
        make_window();
    }
    void TearDown() override
    {
        // The base fixture is torn down while the handler is still installed, so warnings raised
        // there count too. The streamed message is evaluated only when the expectation fails, so
        // front() is not called on an empty list.
        ScreenTest::TearDown();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(qtWarnings.empty()) << qtWarnings.front();
    }

    // The three layouts as (displayMultiSel, displayMultiMode): single is (1, 0), dual (0, 0) and
    // quad (0, 1). The active window matters in the dual layout, where 3 selects the pair of
    // windows 2 and 3.
    void single(short active = 0) { set_layout(1, 0, active); }
    void dual(short active = 0) { set_layout(0, 0, active); }
    void quad(short active = 0) { set_layout(0, 1, active); }
    // Writes the layout to memory and redraws nothing. The window picks it up at its next call:
    // GetLayer returns another pixmap right after the switch, so a test must open or redraw before
    // it reads pixels in the new layout.
    void set_layout(short sel, short multi, short active)
    {
        last_mem->lstPanel.displayMultiSel = sel;
        last_mem->lstPanel.displayMultiMode = multi;
        last_mem->lstPanel.displayNo = active;
    }
    // Window w shows slot w holding a unit of `board`, in display `mode`.
    PRESET_DATA_ST &show(short w, short board, short mode)
    {
        // Both tables get the same board. A test in which the fitted unit differs from the
        // reported one overwrites lstRealBoadId afterwards, as the 3G unit cases do with 10.
        last_mem->lstBoadId.idSlot[w] = last_mem->lstRealBoadId.idSlot[w] = board;
        PRESET_DATA_ST &p = last_mem->lstPresetData[w];
        // Window and slot share the number w, so settings for window w's input go into
        // lstConfigInput[w]. Only the fields set here change; other preset fields keep their
        // values, and the returned reference lets the caller set them.
        p.pstDisplay.inputNo = w;
        p.pstDisplay.mode = mode;
        return p;
    }

    // Opens window w's scale layer as the driver does, origin (0, 36).
    void open(short w)
    {
        // The origin is added to the coordinates given to the line and label calls: a line at
        // logical y 108 lands on row 144. A test that wants another origin must set it after this
        // call. The painter stays open for the primitives until layer() or DispEnd closes it.
        window->currentWindow = w;
        window->originX = 0, window->originY = 36;
        window->DispBegin(w, 0);
        window->DispClearPlain(w);
    }
    QImage layer(short w, unsigned char param = 0)
    {
        // The painter is ended before the pixmap is read, so drawing after this call needs a new
        // open(). RGB32 sets each pixel's alpha to 255, which lets pixel() be compared with qRgb()
        // and whole images with ==.
        window->DispEnd();
        return window->GetLayer(w, param)->toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The lit x positions of row y between x0 and x1.
    std::vector<int> lit(const QImage &img, int y, int x0, int x1)
    {
        // Both ends are inclusive and must lie inside the image: for a coordinate outside it
        // QImage::pixel raises a Qt warning, which would fail the test in TearDown.
        std::vector<int> out;
        for (int x = x0; x <= x1; x++)
            if (img.pixel(x, y) != qRgb(0, 0, 0))
                out.push_back(x);
        return out;
    }
    // The bounding box of every pixel that is not black.
    QRect lit_box(const QImage &img)
    {
        // Starts as a null rectangle; uniting it with the first lit pixel gives that pixel alone,
        // and an all-black image leaves it empty. QRect's right() is left + width - 1, so it is
        // the last lit column itself and not one past it.
        QRect box;
        for (int y = 0; y < img.height(); y++)
            for (int x = 0; x < img.width(); x++)
                if (img.pixel(x, y) != qRgb(0, 0, 0))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // `text` as Qt draws it alone on black with the window's text font; at
    // its default sizes (27 pixels, 14 in the quad layout) in 16-unit cells.
    QImage reference_text(QSize size, int pixels, QColor colour, int x, int y, const char *text)
    {
        // The cell follows the two default sizes: 27 pixels go with 16 and 14 pixels with 8. Other
        // sizes, such as the 42-pixel messages, pass 0.
        const qreal cell = pixels == 27 ? 16 : pixels == 14 ? 8 : 0;
        return texts_on_black(window->textFont, size, pixels, colour, {{QPoint(x, y), text}}, cell);
    }

    // The handler that was active before SetUp; TearDown puts it back so that it applies again
    // between tests.
    QtMessageHandler previous = nullptr;
};

// --- layers, factors, colours ------------------------------------------------

TEST_F(Scale, LayersFollowTheLayoutAndNoLayerDrawsNothing)
{
    // In the dual layout windows 0 and 2 share the left layer and 1 and 3 the right one, so four
    // windows use two layers. The second argument selects the scale layer (0) or the parameter
    // layer (1) of the same window, which are separate pixmaps.
    dual();
    EXPECT_EQ(window->GetLayer(2, 0), window->GetLayer(0, 0));
    EXPECT_EQ(window->GetLayer(3, 1), window->GetLayer(1, 1));
    EXPECT_NE(window->GetLayer(0, 0), window->GetLayer(1, 0));
    EXPECT_NE(window->GetLayer(0, 0), window->GetLayer(0, 1));
    EXPECT_EQ(window->GetLayer(0, 0)->size(), QSize(506, 646));
    quad();
    // Window -1 stands for the current window, so it must give the same layer as 1 here.
    window->currentWindow = 1;
    EXPECT_EQ(window->GetLayer(-1, 1), window->GetLayer(1, 1));
    EXPECT_EQ(window->GetLayer(1, 1)->size(), QSize(506, 320));
    single();
    // In the single layout window 3 maps to the one full-size layer, but 4 is no window and gives
    // null even there. A multi mode of 2 has no layer at all, not even for window 0.
    EXPECT_EQ(window->GetLayer(3, 0), window->GetLayer(0, 0));
    EXPECT_EQ(window->GetLayer(0, 0)->size(), QSize(1018, 646));
    EXPECT_EQ(window->GetLayer(4, 0), nullptr);
    set_layout(0, 2, 0);
    EXPECT_EQ(window->GetLayer(0, 0), nullptr);

    // After a begin on no layer every primitive draws nothing, and the
    // painter is not begun on nothing.
    single();
    // Layer 0 is opened first on purpose. If a begin on window 4 left that layer active, the line,
    // point and text below would show up on it, and the final check for an empty layer would fail.
    open(0);
    window->DispBegin(4, 0);
    EXPECT_EQ(window->activeLayer, nullptr);
    window->line2(0, 0, 100, 100, 0, 0, 1, 0, 1);
    window->pset(10, 10, 1, 0, 1);
    window->chara2(0, 100, 0, 1, "TEXT", 0, 1);
    window->DispClearPlain(4);
    EXPECT_TRUE(lit_box(layer(0)).isEmpty());
    // Drawing after the end has no effect either.
    open(0);
    window->DispEnd();
    window->pset(10, 10, 1, 0, 1);
    EXPECT_TRUE(lit_box(layer(0)).isEmpty());
}

// GetColorData takes a colour code and a dim flag. With dim 0 or -1 the scale intensity acts on
// the colour, with 1 it does not: code 1 at intensity 4 gives (208, 208, 0) or full yellow. The
// intensity comes from the current window's preset, in the field that belongs to its mode.
TEST_F(Scale, ColourCodesDimByTheScaleIntensityOfTheCurrentWindow)
{
    struct Case {
        // Order of the fields: board, mode, waveform intensity, code, dim flag. The last rows
        // cover the range of codes: 45 still has a colour of its own, while 46 and -1 lie outside
        // and come back as white.
        short board, mode, intensity, code, dim;
        QColor want;
    } cases[] = {
        {1, 0, 4, 1, 0, QColor(208, 208, 0)},   {1, 0, -8, 1, 0, BLACK},
        {1, 0, 7, 1, 0, QColor(255, 255, 0)},   {1, 0, 4, 1, 1, QColor(255, 255, 0)},
        {1, 0, 4, 0, 0, QColor(156, 156, 156)}, {1, 0, 4, 0, -1, QColor(156, 156, 156)},
        {4, 0, 4, 1, 0, QColor(255, 255, 0)},   // eye board: no dimming
        {1, 2, -8, 1, 0, QColor(255, 255, 0)},  // picture mode counts as 7
        {1, 0, 7, 10, 1, NEAR_BLACK},           {1, 0, 7, 15, 1, QColor(240, 240, 240)},
        {1, 0, 7, 45, 1, QColor(128, 255, 0)},  {1, 0, 7, 46, 1, QColor(255, 255, 255)},
        {1, 0, 7, -1, 1, QColor(255, 255, 255)},
    };
    for (const Case &c : cases) {
        // The intensity is written to pstWfm even for the picture-mode case. Its -8 would give
        // black in waveform mode, so the full yellow expected there shows that the waveform value
        // is not used.
        show(0, c.board, c.mode).pstWfm.intenScale = c.intensity;
        window->currentWindow = 0;
        // Comparing rgb() compares the 8-bit channels alone; QColor's own == also takes the colour
        // model and the finer internal values into account.
        EXPECT_EQ(window->GetColorData(c.code, c.dim).rgb(), c.want.rgb())
            << "code " << c.code << " board " << c.board << " intensity " << c.intensity;
    }
    // The vector and eye intensities of their modes.
    PRESET_DATA_ST &p = show(0, 1, 1);
    // The waveform intensity is still 7 from the last case, so black can come only from pstVector.
    // In mode 5 the vector value stays at -8, so the 208 below can come only from pstEye.
    p.pstVector.intenScale = -8;
    EXPECT_EQ(window->GetColorData(1, 0).rgb(), BLACK.rgb());
    p.pstDisplay.mode = 5;
    p.pstEye.intenScale = 4;
    EXPECT_EQ(window->GetColorData(1, 0).rgb(), QColor(208, 208, 0).rgb());
}

// Checks the window's own rounding, the scale factors of layout, board and mode, and the
// horizontal compression for the picture aspect.
TEST_F(Scale, RoundingFactorsAndAspect)
{
    // Halves round away from zero on both sides. Adding 0.5 and truncating would turn -2.5 into
    // -2, one pixel off for marks left of or above an origin.
    EXPECT_EQ(window->round(2.5), 3);
    EXPECT_EQ(window->round(-2.5), -3);
    EXPECT_EQ(window->round(-0.4), 0);

    // In the dual layout the factor depends on what is shown. Most modes halve x and keep y, the
    // round vector display scales both by 0.8 to stay round, the picture halves both, and
    // modeVec5bar 3 and the audio board in mode 3 are drawn at full size.
    dual();
    struct Case {
        short board, mode, vec5bar;
        double sx, sy;
    } cases[] = {
        {1, 1, 0, 0.8, 0.8}, {1, 1, 3, 1.0, 1.0}, {1, 1, 1, 0.5, 1.0}, {1, 1, 2, 0.5, 1.0},
        {1, 2, 0, 0.5, 0.5}, {1, 0, 0, 0.5, 1.0}, {63, 1, 0, 0.5, 1.0}, {4, 1, 0, 0.5, 1.0},
        {5, 1, 0, 0.8, 0.8}, {3, 0, 0, 0.5, 1.0}, {3, 3, 0, 1.0, 1.0},
    };
    for (const Case &c : cases) {
        show(0, c.board, c.mode).pstVector.modeVec5bar = c.vec5bar;
        window->currentWindow = 0;
        // Set back to 1.0 for each case so that no result of the previous case can be mistaken for
        // this one's.
        double sx = 1.0, sy = 1.0;
        window->GetSize(&sx, &sy, 0);
        EXPECT_EQ(sx, c.sx) << "board " << c.board << " mode " << c.mode << " " << c.vec5bar;
        EXPECT_EQ(sy, c.sy) << "board " << c.board << " mode " << c.mode << " " << c.vec5bar;
    }
    show(0, 1, 1).pstVector.modeVec5bar = 0;
    double sx = 1.0, sy = 1.0;
    // Cursors do not follow the 0.8 of the vector display: for the same window they get the usual
    // halved x and full y. In the quad layout GetSize halves both axes for that same vector.
    window->GetSizeCursor(&sx, &sy, 0);
    EXPECT_EQ(sx, 0.5);
    EXPECT_EQ(sy, 1.0);
    quad();
    window->GetSize(&sx, &sy, 0);
    EXPECT_EQ(sx, 0.5);
    EXPECT_EQ(sy, 0.5);

    float a = 0;
    // The aspect setting acts only when comm->model is 1. Values 2 and 3 then give 0.75 and
    // 0.8333333; with the main model the factor stays 1 whatever the setting.
    last_mem->lstSystem.aspect = 2;
    window->GetAspectData(&a);
    EXPECT_EQ(a, 1.0f);  // the main model never compresses
    comm->model = 1;
    window->GetAspectData(&a);
    EXPECT_EQ(a, 0.75f);
    last_mem->lstSystem.aspect = 3;
    window->GetAspectData(&a);
    EXPECT_EQ(a, 0.8333333f);
}

// --- primitives -------------------------------------------------------------

TEST_F(Scale, DashedLineAlternatesTwoColouredAndFiveNearBlackPixels)
{
    // The line runs from x 48 to 975 with both ends drawn, hence the 928 pixels of width checked
    // at the end. The logical row 108 plus the origin's 36 gives layer row 144.
    open(0);
    window->scale_line_int(48, 108, 975, 108, 1);
    const QImage img = layer(0);
    for (int x = 48; x <= 975; x++) {
        // The pattern starts at the line's own first pixel: 48 and 49 are yellow, 50 to 54
        // near-black, 55 is yellow again. At the end (975 - 48) % 7 is 3, so the last pixel
        // belongs to a gap.
        const QColor want = (x - 48) % 7 < 2 ? YELLOW : NEAR_BLACK;
        ASSERT_TRUE(pixel_is(img, x, 144, want));
    }
    EXPECT_TRUE(pixel_is(img, 47, 144, BLACK));
    EXPECT_TRUE(pixel_is(img, 976, 144, BLACK));
    EXPECT_EQ(lit_box(img), QRect(48, 144, 928, 1));
}

// The chain pattern has a period of 29 pixels: 9 coloured, 9 near-black, 2 coloured, 9 near-black.
// A dashed line whose ends coincide still draws its one point in the line colour.
TEST_F(Scale, ChainLineAndZeroLengthDash)
{
    open(0);
    window->scale_line_chain(0, 0, 60, 0, 1);
    window->scale_line_int(100, 10, 100, 10, 1);
    const QImage img = layer(0);
    std::vector<int> colour;
    for (int x = 0; x <= 61; x++) {
        if (img.pixel(x, 36) == YELLOW.rgb())
            colour.push_back(x);
        else
            ASSERT_TRUE(pixel_is(img, x, 36, x == 61 ? BLACK : NEAR_BLACK)) << x;
    }
    std::vector<int> want;
    // The pairs are inclusive runs: 0 to 8 and 18 to 19, the same shifted by 29, and 58 to 60, the
    // third period cut off by the end of the line.
    for (auto [a, b] : {std::pair{0, 8}, {18, 19}, {29, 37}, {47, 48}, {58, 60}})
        for (int x = a; x <= b; x++)
            want.push_back(x);
    EXPECT_EQ(colour, want);
    EXPECT_TRUE(pixel_is(img, 100, 46, YELLOW));
}

// line2 chooses its pixels by layer position and not by distance from its start. The dotted line
// from 3 to 9 therefore lights 4, 6 and 8 and leaves its own first pixel dark, so neighbouring
// dotted lines stay in step. This differs from scale_line_int, whose pattern starts with the line.
TEST_F(Scale, PlottedLinesFollowThePatternOnAbsoluteCoordinates)
{
    open(0);
    window->line2(3, 0, 9, 0, 1, 1, 1, 0, 1);
    // Pattern 5 of line2 lights each third column. The table lines further down have their own
    // type numbers: there type 5 lights each fourth one.
    window->line2(0, 10, 10, 10, 5, 1, 1, 0, 1);
    window->line2(0, 20, 10, 30, 0, 1, 1, 0, 1);    // diagonal, 11 points
    window->line2(20, 20, 30, 30, 0, 0, 1, 0, 1);   // filled 10 x 10
    const QImage img = layer(0);
    EXPECT_EQ(lit(img, 36, 0, 20), (std::vector<int>{4, 6, 8}));
    EXPECT_EQ(lit(img, 46, 0, 20), (std::vector<int>{0, 3, 6, 9}));
    // With a 0 as sixth argument line2 fills a box, whose right and bottom edges are left out:
    // (20, 20) to (30, 30) covers columns 20 to 29 and rows 56 to 65. The diagonal includes both
    // ends, so at k = 10 row 66 holds a diagonal point and nothing of the box.
    for (int k = 0; k <= 10; k++) {
        EXPECT_EQ(lit(img, 56 + k, 0, 19), std::vector<int>{k});
        if (k < 10) {
            EXPECT_EQ(lit(img, 56 + k, 19, 40), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
        }
    }
    EXPECT_EQ(lit(img, 66, 19, 40), std::vector<int>{});
}

// A label table's y is not the baseline. The text stands 24 lower, so the record's 36 plus 24 plus
// the origin's 36 gives 96. chara2 takes the baseline directly.
TEST_F(Scale, LabelsStandOnTheirBaseline)
{
    // " .7" of a table record (0, 36) at origin (0, 36): baseline (0, 96).
    const DISP_SCALE_CHAR_TBL label[] = {{0, 36, &scale_p7}};
    open(0);
    window->disp_scale_char_tbl(label, 1, 15);
    EXPECT_EQ(layer(0), reference_text(QSize(1018, 646), 27, QColor(240, 240, 240), 0, 96, " .7"));
    EXPECT_EQ(window->textFont.pixelSize(), 27);

    // Quad: (100, 50) becomes (50, 25) + origin, in 14-pixel text.
    quad();
    // The layout halves the logical position but not the origin: y 50 becomes 25, and adding 36
    // gives 61. The text size 27 halves to 13.5 and is rounded to 14.
    open(0);
    window->chara2(100, 50, 0, 15, "Ab", 0, 1);
    EXPECT_EQ(layer(0), reference_text(QSize(506, 320), 14, QColor(240, 240, 240), 50, 61, "Ab"));
}

// The expected pictures are painted straight with Qt, using the window's own fonts, and compared
// as whole images. They use (10, 100) as layer position, so the 708 and 16-bit calls here do not
// add the origin (0, 36) that open() set.
TEST_F(Scale, TextEncodingsAndSizes)
{
    auto drawn = [this](const QFont &font, int pixels, const QString &text) {
        // The size must be that of the single-layout layer, because == on images also compares
        // their dimensions.
        QImage img(QSize(1018, 646), QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        // Works on a copy, so setting the pixel size here leaves the window's own font as the call
        // under test left it.
        QFont f = font;
        f.setPixelSize(pixels);
        p.setFont(f);
        p.setPen(YELLOW);
        p.drawText(10, 100, text);
        return img;
    };
    // CEA-708: two bytes whose second is not 0 are one 16-bit character.
    open(0);
    // The bytes 00 41 form the one character U+0041. In the plain "A" further down the literal's
    // terminating zero is the second byte, so the same letter comes out as a single-byte
    // character.
    window->chara708(10, 100, 20, YELLOW, "\x00\x41", false, false, 0);
    EXPECT_EQ(layer(0), drawn(window->caption708Font, 20, "A"));
    // Two black images would also be equal, so the glyph is checked to have been drawn at all.
    EXPECT_FALSE(lit_box(layer(0)).isEmpty());
    open(0);
    window->chara708(10, 100, 20, YELLOW, "A", true, false, 0);
    EXPECT_EQ(layer(0), drawn(window->caption708Font, 20, "A"));
    EXPECT_TRUE(window->caption708Font.underline());  // stays set for the next call
    // 16-bit text, big-endian, by length or up to the first zero byte.
    open(0);
    // The bytes are read high byte first, and the 4 counts bytes, not characters: 30 42 and 30 44
    // are U+3042 and U+3044.
    window->charaUnicode(10, 100, 20, 1, "\x30\x42\x30\x44", 0, 1, 4);
    EXPECT_EQ(layer(0), drawn(window->wideTextFont, 20, QString::fromUtf16(u"\u3042\u3044")));
    open(0);
    // With length 255 the text ends at the first zero byte. The high byte of "A" is already zero,
    // so nothing is drawn; characters below U+0100 need an explicit length.
    window->charaUnicode(10, 100, 20, 1, "\x00\x41\x00\x42", 0, 1, 255);
    EXPECT_TRUE(lit_box(layer(0)).isEmpty());
    // Sizes scale with the window's factor: a dual-layout waveform halves x.
    dual();
    show(0, 1, 0);
    // An explicit size is scaled by the x factor: 20 times 0.5 gives 10. Size 1 is not one pixel
    // but selects the default 27, which halves to 13.5 and is rounded to 14.
    window->chara(0, 50, 20, 1, "A", 0, 1);
    EXPECT_EQ(window->textFont.pixelSize(), 10);
    window->chara(0, 50, 1, 1, "A", 0, 1);
    EXPECT_EQ(window->textFont.pixelSize(), 14);
}

// A table record holds x start, x end, y start, y end and line type. Types 3 and 9 draw nothing
// but must not stop the loop, so the records after them are still checked. Each record has its own
// even row, so they can be read apart.
TEST_F(Scale, TablesSkipUndrawnTypesAndKeepGoing)
{
    const DISP_SCALE_TBL rows[] = {
        {10, 20, 0, 0, 3}, {10, 20, 2, 2, 9}, {10, 20, 4, 4, 1}, {0, 0, 6, 6, 0}, {1, 1, 8, 8, 0},
        {10, 20, 10, 10, 4}, {0, 12, 12, 12, 5},
    };
    open(0);
    window->disp_scale_line_tbl(rows, 7, 1);
    window->disp_scale_line_tbl(rows, 0, 5);
    const QImage img = layer(0);
    EXPECT_EQ(lit(img, 36, 0, 30), std::vector<int>{});
    EXPECT_EQ(lit(img, 38, 0, 30), std::vector<int>{});
    // lit() counts near-black gap pixels too, so 11 shows that columns 10 to 20 are covered from
    // end to end and says nothing about whether the line is solid.
    EXPECT_EQ(lit(img, 40, 0, 30).size(), 11u);
    EXPECT_EQ(lit(img, 42, 0, 30), std::vector<int>{0});  // type 0 at an even x
    EXPECT_EQ(lit(img, 44, 0, 30), std::vector<int>{});   // ... and not at an odd one
    EXPECT_EQ(lit(img, 46, 0, 30).size(), 11u);
    EXPECT_EQ(lit(img, 48, 0, 30), (std::vector<int>{0, 4, 8, 12}));
}

// Draws the two tables directly, without the driver, and probes single pixels whose state tells
// one line type from another.
TEST_F(Scale, ComponentWaveformTableDrawsItsLevelLinesAndTimeAxis)
{
    open(0);
    window->disp_scale_line_tbl(scale_wave_07v_tbl, SCALE_WAVE_07V_TBL_COUNT, 1);
    window->disp_scale_line_tbl(scale_wave_07v_035_tbl, SCALE_WAVE_07V_035_TBL_COUNT, 1);
    const QImage img = layer(0);
    for (int k = 0; k < 8; k++) {
        // The eight level lines are 60 apart from logical row 48 to 468. The first and last are
        // dotted, so even columns are lit and odd ones black. The six between are dashed from x
        // 48, so 48 is coloured and 50 lies in the first gap.
        const int y = 36 + 48 + 60 * k;
        if (k == 0 || k == 7) {  // dotted
            EXPECT_TRUE(pixel_is(img, 300, y, YELLOW)) << k;
            EXPECT_TRUE(pixel_is(img, 301, y, BLACK)) << k;
        } else {  // dashed
            EXPECT_TRUE(pixel_is(img, 48, y, YELLOW)) << k;
            EXPECT_TRUE(pixel_is(img, 50, y, NEAR_BLACK)) << k;
        }
    }
    // Three tick lengths show in where they start: the centre tick at 510 from row 454, the one at
    // 160 from 456 and the one at 180 from 462. The black pixel just above the last two proves
    // that they begin no higher.
    EXPECT_TRUE(pixel_is(img, 510, 36 + 454, YELLOW));  // the centre tick reaches furthest
    EXPECT_TRUE(pixel_is(img, 160, 36 + 456, YELLOW));
    EXPECT_TRUE(pixel_is(img, 160, 36 + 455, BLACK));
    EXPECT_TRUE(pixel_is(img, 180, 36 + 462, YELLOW));
    EXPECT_TRUE(pixel_is(img, 180, 36 + 461, BLACK));
    EXPECT_TRUE(pixel_is(img, 48, 36 + 258, YELLOW));   // 0.35 V chain line
    EXPECT_TRUE(pixel_is(img, 57, 36 + 258, NEAR_BLACK));
}

TEST_F(Scale, BoxesCirclesAndCaptionGlyphs)
{
    // A caption window box in Qt 3's extents: 25 x 15 pixels from (5, 177).
    dual();
    // Dual picture mode halves both axes and the box is placed from the readout origin: x is 10 /
    // 2, y is 20 / 2 + 167 = 177, and the size 50 x 30 becomes 25 x 15. The border lies inside
    // these extents, so its last corner is (29, 191).
    show(0, 1, 2);
    window->readoutX[0] = 0, window->readoutY[0] = 167;
    open(0);
    window->MakeWindow(10, 20, 50, 30, Qt::SolidLine, 1, YELLOW, QColor(0, 0, 255), 0);
    // A box of width 0 draws nothing. It is given a yellow fill, so a stray pixel would spoil the
    // blue or the extents checked below.
    window->MakeWindow(10, 20, 0, 30, Qt::SolidLine, 1, YELLOW, YELLOW, 0);
    QImage img = layer(0);
    EXPECT_EQ(lit_box(img), QRect(5, 177, 25, 15));
    EXPECT_TRUE(pixel_is(img, 29, 191, YELLOW));
    EXPECT_TRUE(pixel_is(img, 10, 180, QColor(0, 0, 255)));

    // A circle of radius 0 is its centre.
    single();
    open(0);
    // The point lands on (40, 50) itself, although the current origin is (0, 36) and the readout
    // origin still (0, 167): drawcircle works in layer coordinates.
    window->drawcircle(40, 50, 0, 0, 360, 0, 1, 0, 1);
    img = layer(0);
    EXPECT_EQ(lit_box(img), QRect(40, 50, 1, 1));

    // DRCS glyphs: points 6 lower in the full-size layout; a glyph without
    // rows or columns, a glyph number above 7 or a window outside 0-3
    // draws nothing.
    seg->ccJp.window.drcs[2].data[0][0] = 1;
    // The glyph data is indexed column first, then row: data[3][1] shows up 3 to the right and 1
    // down. With the 6 rows of the full-size layout the two points become (100, 106) and (103,
    // 107).
    seg->ccJp.window.drcs[2].data[3][1] = 1;
    open(0);
    // The same glyph data is present for all four calls, so each stays blank because of its one
    // bad argument: no rows, no columns, glyph 8 or window 4.
    for (auto [columns, rows, glyph, w] : {std::tuple{4, 0, 2, 0}, {0, 4, 2, 0}, {4, 4, 8, 0}, {4, 4, 2, 4}})
        window->psetDrcsJp(100, 100, 16, 1.0f, YELLOW, BLACK, 0, columns, rows, glyph, w, 0);
    EXPECT_TRUE(lit_box(layer(0)).isEmpty());
    window->readoutX[0] = window->readoutY[0] = 0;
    open(0);
    window->psetDrcsJp(100, 100, 16, 1.0f, YELLOW, BLACK, 0, 4, 4, 2, 0, 0);
    img = layer(0);
    EXPECT_TRUE(pixel_is(img, 100, 106, YELLOW));
    EXPECT_TRUE(pixel_is(img, 103, 107, YELLOW));
    EXPECT_EQ(lit_box(img), QRect(100, 106, 4, 2));
}

// A horizontal scale of 0 or below must act like 1.0, not shrink the text to nothing or mirror it.
// The 1.0 run comes first because its picture is what the other two are compared with.
TEST_F(Scale, CaptionTextWithoutScaleDrawsAsUnscaled)
{
    const QString text = "AB";
    QImage plain;
    for (float hscale : {1.0f, 0.0f, -2.0f}) {
        open(0);
        window->charaUnicodeJp(10, 100, 20, hscale, YELLOW, BLACK, &text, 0, 0, 0);
        const QImage img = layer(0);
        EXPECT_FALSE(lit_box(img).isEmpty());
        if (hscale == 1.0f)
            plain = img;
        else {
            EXPECT_EQ(img, plain) << hscale;
        }
    }
    // A squeezed text leaves the painter open on the parameter layer. That
    // layer is never cleared: as a refresh does, the scale layer is copied
    // onto it first, else it holds whatever its memory held before.
    open(0);
    // The scale layer's painter is closed before its pixmap is read. The copying painter is a
    // temporary that ends with the statement, so DispBegin can then open its own on the parameter
    // layer; a pixmap takes one painter at a time, and a second would raise a Qt warning.
    window->DispEnd();
    QPainter(window->GetLayer(0, 1)).drawPixmap(0, 0, *window->GetLayer(0, 0));
    window->DispBegin(0, 1);
    window->charaUnicodeJp(10, 100, 20, 0.5f, YELLOW, BLACK, &text, 0, 0, 0);
    // The two painter checks must come before layer(0, 1), which ends the painter.
    EXPECT_TRUE(window->layerPainter.isActive());
    EXPECT_EQ(window->activeLayer, window->GetLayer(0, 1));
    const QRect box = lit_box(layer(0, 1));
    EXPECT_FALSE(box.isEmpty());
    EXPECT_LT(box.right(), lit_box(plain).right());
}

// --- the scale-layer driver --------------------------------------------------

TEST_F(Scale, EmptySlotShowsTheNotInstalledMessage)
{
    window->disp_scale(0, -1);
    const QString file = "/tmp/i23-scale-M1.png";
    // PNG keeps each pixel's value, so the reloaded file can be compared exactly with the text
    // drawn by Qt.
    ASSERT_TRUE(window->GetLayer(0, 0)->save(file, "PNG"));
    const QImage saved = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved, reference_text(QSize(1018, 646), 42, QColor(240, 240, 240), 80, 336,
                                    "The input board is not installed."));
    // Even a page that shows just a message leaves a readout origin, ends its painter and marks
    // the display idle.
    EXPECT_EQ(window->readoutX[0], 0);
    EXPECT_EQ(window->readoutY[0], 36);
    EXPECT_EQ(tDispQt.idle, 1);
    EXPECT_FALSE(window->layerPainter.isActive());
}

// Both cases ask for the waveform mode on a unit that has none. The wording depends on the board,
// while the text's position and size are the same.
TEST_F(Scale, BoardsWithoutTheModeShowTheirMessage)
{
    struct Case {
        short board, mode;
        const char *text;
        short x;
    } cases[] = {
        {4, 0, "This is an option board.", 170},
        {3, 0, "Only one audio display allowed.", 170},
    };
    for (const Case &c : cases) {
        show(0, c.board, c.mode);
        window->disp_scale(0, -1);
        EXPECT_EQ(layer(0), reference_text(QSize(1018, 646), 42, QColor(240, 240, 240), c.x, 336, c.text))
            << c.text;
    }
    // The preset-memory page: black, no message.
    show(0, 4, 0);
    // The board is still the one that drew a message in the loop, so the black page shows that the
    // preset-memory setting takes precedence over it.
    last_mem->lstPanel.presetMode = 1;
    window->disp_scale(0, -1);
    EXPECT_TRUE(lit_box(layer(0)).isEmpty());
    EXPECT_EQ(window->readoutY[0], 36);
}

// Adds a fake core that receives the driver's requests on a message queue and answers them. Needed
// by tests whose page reads or sends parameters, or which check what was sent.
class ScaleDriver : public Scale {
protected:
    void SetUp() override
    {
        Scale::SetUp();
        core.reset(new FakeCore(answer_from(image)));
        // The global queue ids are pointed at the fake core's queues, so requests go to it and
        // replies come back from it. This must happen before a test calls the driver.
        m_msgid = core->inbox();
        g_msgid = core->reply_queue();
    }
    void TearDown() override
    {
        // The window's fixture is torn down while the core still runs, so a request sent during
        // teardown would still find its receiver.
        Scale::TearDown();
        core.reset();
    }
    // The sets of `id` c_core has received, as {index, value}.
    std::vector<std::pair<int, int>> sets(int id)
    {
        short v;
        // Reading a parameter waits for the answer. Requests are taken in the order they were
        // sent, so once it returns the core has recorded every earlier set. Without it the list
        // could still lack the last ones.
        EXPECT_EQ(read_parameter(0, -1, &v), 0);  // every earlier request has arrived
        std::vector<std::pair<int, int>> out;
        for (const GUI_MSG_ST &r : core->requests())
            if (r.action == id && r.getf == 0)
                out.push_back({r.slot_disp, r.param.sht_par});
        return out;
    }
    std::pair<int, int> readout(short w) { return {window->readoutX[w], window->readoutY[w]}; }

    LAST_MEMORY_ST image{};
    std::unique_ptr<FakeCore> core;
};

// Each window shows another mode, because the origin left for the readings depends on the mode.
// The origins are relative to the window's own layer: the status page in window 3 starts at x 0
// and not at the right half of the screen.
TEST_F(ScaleDriver, QuadWindowsLeaveTheirReadoutOrigins)
{
    quad();
    show(0, 1, 0);
    show(1, 1, 1);
    show(2, 1, 5);
    show(3, 1, 4).pstStatSdi.statusMode = 0;
    window->disp_scale_all();
    EXPECT_EQ(readout(0), std::pair(0, 36));
    EXPECT_EQ(readout(1), std::pair(256, 164));
    EXPECT_EQ(readout(2), std::pair(0, 26));
    EXPECT_EQ(readout(3), std::pair(0, 32));
    // Only the SDI status page sends a set of 1175, once, with its window's index 3 and the status
    // mode 0. The current window is left at the last one drawn.
    EXPECT_EQ(sets(1175), (std::vector<std::pair<int, int>>{{3, 0}}));
    EXPECT_EQ(window->currentWindow, 3);
}

// In the dual layout just the pair holding the active window is redrawn: 3 redraws windows 2 and
// 3, and 5, which is no window, redraws none.
TEST_F(ScaleDriver, DualRedrawsTheActivePair)
{
    for (short active : {3, 5}) {
        dual(active);
        // 999 marks a window as untouched. A redraw overwrites it with the page's origin, so what
        // is left at 999 was not drawn.
        for (int w = 0; w < 4; w++)
            window->readoutX[w] = 999;
        window->disp_scale_all();
        const bool valid = active == 3;
        EXPECT_EQ(window->readoutX[0], 999);
        EXPECT_EQ(window->readoutX[1], 999);
        EXPECT_EQ(window->readoutX[2], valid ? 0 : 999);
        EXPECT_EQ(window->readoutX[3], valid ? 0 : 999);
    }
}

TEST_F(ScaleDriver, MpegStatusStaysBlackAndSendsNothing)
{
    show(0, 6, 4);
    // Painted white first, so that the black layer afterwards proves the page was cleared and not
    // merely left alone.
    window->GetLayer(0, 0)->fill(Qt::white);
    window->disp_scale(0, -1);
    EXPECT_TRUE(lit_box(layer(0)).isEmpty());
    EXPECT_EQ(sets(1175), (std::vector<std::pair<int, int>>{}));
    EXPECT_EQ(readout(0), std::pair(0, 36));
}

// The page takes the origin (0, 0) instead of the vector centre, so the message's baseline is at
// 300. The blanks around the text are part of it and shift the letters, so the reference needs the
// same ones.
TEST_F(ScaleDriver, CompositeVectorOnAnHdInputShowsUnsupportedFormat)
{
    show(0, 5, 1).pstSdiCommon.fmtSignal = 0;  // locked, format index not 525 or 625
    window->disp_scale(0, -1);
    EXPECT_EQ(layer(0), reference_text(QSize(1018, 646), 42, QColor(240, 240, 240), 128, 300,
                                       "      Unsupported format.      "));
    EXPECT_EQ(readout(0), std::pair(0, 0));
}

// With the debug selector at 2, mode 6 is drawn as a vector page and leaves the vector's origin
// (512, 336). Afterwards both the preset and tDisplay must be back at 6, or the next redraw would
// treat the window as a real vector.
TEST_F(ScaleDriver, DebugModeLendsTheWindowTheVectorModeOnce)
{
    PRESET_DATA_ST &p = show(0, 1, 6);
    tDisplay.mode = 6;
    tDebugMenu[30] = 2;
    window->disp_scale(0, -1);
    EXPECT_EQ(p.pstDisplay.mode, 6);
    EXPECT_EQ(tDisplay.mode, 6);
    EXPECT_EQ(readout(0), std::pair(512, 336));
    EXPECT_FALSE(window->layerPainter.isActive());
    EXPECT_EQ(tDispQt.idle, 1);
    // A stored selector outside 1-3 draws nothing and does not nest.
    for (short s : {0, 4, -1, 5}) {
        // These values must take the plain path: the mode stays 6 and the origin is the ordinary
        // (0, 36), unlike the vector centre that selector 2 left.
        tDebugMenu[30] = s;
        window->disp_scale(0, -1);
        EXPECT_EQ(p.pstDisplay.mode, 6) << s;
        EXPECT_EQ(readout(0), std::pair(0, 36)) << s;
    }
    // tDebugMenu is a global, so the selector is cleared for the tests that follow.
    tDebugMenu[30] = 0;
}

// Probes the frame and the inner grid of the spectrum page. Two neighbouring lit pixels mean a
// solid line, while a lit even column beside a black odd one means a dotted line.
TEST_F(ScaleDriver, EyeSpectrumDrawsItsGridAndScaleLabels)
{
    PRESET_DATA_ST &p = show(0, 1, 5);
    p.pstEye.eyeMode = 2;
    p.pstEye.intenScale = 7;
    window->disp_scale(0, -1);
    const QImage img = layer(0);
    const QColor grid(224, 224, 0);
    EXPECT_TRUE(pixel_is(img, 68, 36 + 28, grid));
    EXPECT_TRUE(pixel_is(img, 69, 36 + 28, grid));      // solid frame
    EXPECT_TRUE(pixel_is(img, 958, 36 + 488, grid));
    EXPECT_TRUE(pixel_is(img, 100, 36 + 74, grid));     // dotted inside
    EXPECT_TRUE(pixel_is(img, 101, 36 + 74, BLACK));
    EXPECT_TRUE(pixel_is(img, 157, 36 + 100, grid));
    EXPECT_TRUE(has_text(img, 0, 36 + 16, 60, 26));     // " 1.0" at the top left
    EXPECT_EQ(readout(0), std::pair(0, 36));
}

// The readings are placed from the origin each page leaves, so each mode is driven through the
// three layouts. The vector centre moves from (512, 336) to (256, 336) in dual, where only x is
// halved, and to (256, 164) in quad.
TEST_F(ScaleDriver, EachModeLeavesItsReadoutOrigin)
{
    struct Case {
        const char *name;
        short board, mode;
        std::function<void(PRESET_DATA_ST &)> set;
        std::pair<int, int> single, dual, quad;
    } cases[] = {
        {"picture, CS log page", 1, 2, [](PRESET_DATA_ST &p) { p.pstPicture.mode = 6; }, {0, 36}, {0, 167}, {0, 36}},
        {"picture", 1, 2, [](PRESET_DATA_ST &p) { p.pstPicture.mode = 0; }, {0, 0}, {0, 167}, {0, 0}},
        {"vector", 1, 1, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 0; }, {512, 336}, {256, 336}, {256, 164}},
        {"5-bar", 1, 1, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 1; }, {0, 36}, {0, 36}, {0, 36}},
        {"histogram", 1, 1, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 2; }, {0, 0}, {0, 0}, {0, 0}},
        {"MPEG vector", 6, 1, [](PRESET_DATA_ST &p) { p.pstMpegVector.modeVec5bar = 0; }, {512, 336}, {256, 336},
         {256, 164}},
        {"unlocked composite vector", 5, 1, [](PRESET_DATA_ST &p) { p.pstSdiCommon.fmtSignal = 1; }, {512, 336},
         {256, 336}, {256, 164}},
        {"loudness", 3, 3, [](PRESET_DATA_ST &p) { p.pstAudio.dispMode8 = 4; }, {0, 0}, {0, 0}, {0, 0}},
        {"eye", 1, 5, [](PRESET_DATA_ST &) {}, {0, 36}, {0, 36}, {0, 26}},
        {"composite status, lip-sync page", 5, 4, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = 23; }, {0, 36},
         {0, 36}, {0, 32}},
        {"waveform", 1, 0, [](PRESET_DATA_ST &) {}, {0, 36}, {0, 36}, {0, 36}},
    };
    for (const Case &c : cases) {
        for (int l = 0; l < 3; l++) {
            // Layout 0 is single, 1 dual and 2 quad, in the order of the three expected origins.
            set_layout(l == 0 ? 1 : 0, l == 2 ? 1 : 0, 0);
            // Clears the whole preset so that no setting of an earlier case reaches this one.
            // show() must come after it, since it writes the input and the mode, and the case's
            // own setting comes last.
            memset(&last_mem->lstPresetData[0], 0, sizeof(PRESET_DATA_ST));
            c.set(show(0, c.board, c.mode));
            window->disp_scale(0, -1);
            EXPECT_EQ(readout(0), l == 0 ? c.single : l == 1 ? c.dual : c.quad) << c.name << ", layout " << l;
        }
    }
    EXPECT_EQ(sets(1175), (std::vector<std::pair<int, int>>{}));  // no SDI status page among them
}

// The loudness chart's target tick, 6 pixels left of its right edge (x 822
// to 828 for the anchor (15, 50)), at y + trunc(m(T) / 2) with the full
// 90 dB mapping in the 90 dB range, the 60 dB one otherwise. T = -23.0:
// 90 dB: 480 - (320 - 8 * 3) = 184, the tick at 50 + 92; 60 dB: 480 -
// trunc(240 - 9.6 * 3) = 269, at 50 + 134 (the LU " 0" tick, by the half
// mappings, lies at 142 and at 185).
TEST_F(Scale, LoudnessChartTargetTickFollowsTheMeterRange)
{
    // For each meter range, tick is the row where the target mark must lie and other the row where
    // the other mapping would put it.
    const struct {
        short meterDyna;
        int tick, other;
    } cases[] = {{1, 142, 184}, {0, 184, 142}, {2, 184, 142}};
    for (const auto &c : cases) {
        PRESET_DATA_ST &p = show(0, 7, 3);
        p.pstAudio.dispMode8 = 4;
        p.pstAudio.meterDyna = c.meterDyna;
        T_AUDIO_CONFIG &a = last_mem->lstConfigInput[0].pstAudConfig;
        // The target is held in tenths, so -230 is the -23.0 of the calculation above.
        a.audLoudTargetLevel = -230;
        a.chartMag = 0;
        open(0);
        window->DispScaleLoudnessChart(15, 50, 0);
        const QImage img = layer(0);
        EXPECT_EQ(lit(img, c.tick, 822, 828).size(), 7u) << "range " << c.meterDyna;
        // Fewer than seven, not none: other parts of the chart may touch that row, but the
        // full-width tick must not be there.
        EXPECT_LT(lit(img, c.other, 822, 828).size(), 7u) << "range " << c.meterDyna;
    }
}

TEST_F(ScaleDriver, CieChartLiesUnderTheDiagramOnlyInColour)
{
    // The chart picture is filled with one dark colour that no line uses, so a single pixel tells
    // whether it lies under the diagram. cieColor 0 shows it and 1 leaves black.
    window->cieBackground[2]->fill(QColor(0, 0, 48));
    for (short colourOff : {0, 1}) {
        PRESET_DATA_ST &p = show(0, 1, 1);
        p.pstVector.modeVec5bar = 3;
        p.pstVector.cieColor = colourOff;
        window->disp_scale(0, -1);
        EXPECT_TRUE(pixel_is(layer(0), 500, 300, colourOff ? BLACK : QColor(0, 0, 48))) << colourOff;
        EXPECT_EQ(readout(0), std::pair(0, 0));
    }
}

// A change in one window redraws the others that are visible and on the AV-phase page, but not the
// window itself. Window 2 is on another page, so in quad a change in 1 redraws 0 and 3, and in
// dual with the pair 2 and 3 just 3.
TEST_F(ScaleDriver, AvPhaseChangesRedrawTheOtherWindowsOnThatPage)
{
    auto redrawn = [this](short changed) {
        for (int w = 0; w < 4; w++)
            window->readoutX[w] = 999;
        window->disp_scale_avPhase_only(changed);
        std::vector<int> out;
        for (int w = 0; w < 4; w++)
            if (window->readoutX[w] != 999)
                out.push_back(w);
        return out;
    };
    for (int w = 0; w < 4; w++)
        chRealDisp[w] = pictureAvPhaseMenu;
    chRealDisp[2] = waveTopMenu;
    quad();
    EXPECT_EQ(redrawn(1), (std::vector<int>{0, 3}));
    dual(3);
    EXPECT_EQ(redrawn(1), (std::vector<int>{3}));
    // Window 1 is the visible one: its own change redraws nothing, while a change in the hidden
    // window 0 redraws it.
    single(1);
    EXPECT_EQ(redrawn(1), (std::vector<int>{}));
    EXPECT_EQ(redrawn(0), (std::vector<int>{1}));
}

// --- mode graticules --------------------------------------------------------

class Graticule : public Scale {
protected:
    // Opens window 0's scale layer with the current origin at the vector
    // centre of the single layout.
    void open_vector(short board = 1)
    {
        // SDI and composite units keep the vector intensity in different presets, so both are set
        // to 7. The centre is written after open(), which would otherwise set the origin back to
        // (0, 36). Other preset fields stay, so a test may set them before calling this.
        show(0, board, 1).pstVector.intenScale = 7;
        last_mem->lstPresetData[0].pstAnalogVector.intenScale = 7;
        open(0);
        window->originX = 512, window->originY = 336;
    }
    // Whether any pixel lies lit within 2 of (x, y).
    bool lit_near(const QImage &img, int x, int y)
    {
        // Looks at a 5 x 5 square, which allows for rounding of slanted lines. Points compared
        // this way must lie more than 2 pixels from other lines.
        for (int j = y - 2; j <= y + 2; j++)
            if (!lit(img, j, x - 2, x + 2).empty())
                return true;
        return false;
    }
    void TearDown() override
    {
        // Undoes the model and aspect that the tick-ring test changes, as they would compress x in
        // later tests.
        comm->model = 0;
        last_mem->lstSystem.aspect = 0;
        Scale::TearDown();
    }
};

// The end points of the ticks are cut to whole pixels. At 2 degrees the outer end is 300 * cos =
// 299.8 and 300 * sin = 10.5, which gives (299, 10); rounding would give x 300.
TEST_F(Graticule, TickRingTruncatesAndCompressesItsTicks)
{
    open_vector();
    window->disp_scale_vector360();
    QImage img = layer(0);
    std::vector<int> tick0, tick2;
    for (int x = 802; x <= 812; x++)
        tick0.push_back(x);
    for (int x = 807; x <= 811; x++)
        tick2.push_back(x);
    EXPECT_EQ(lit(img, 336, 780, 830), tick0);  // 0 degrees: (290, 0) to (300, 0)
    EXPECT_EQ(lit(img, 346, 780, 830), tick2);  // 2 degrees: (295, 10) to (299, 10)

    // Only x is compressed: the tick from 290 to 300 becomes 217.5 to 225 and is drawn from 218 to
    // 225 right of the centre, still on row 336.
    comm->model = 1;                  // the second model compresses x
    last_mem->lstSystem.aspect = 2;   // 16:9, factor 0.75
    open_vector();
    window->disp_scale_vector360();
    img = layer(0);
    std::vector<int> compressed;
    for (int x = 512 + 218; x <= 512 + 225; x++)
        compressed.push_back(x);
    EXPECT_EQ(lit(img, 336, 700, 830), compressed);
}

// circle3 plots points from angle a to b by step and leaves the anchors ssX1 to ssY3 relative to
// the centre. Steps of 0 or below, equal angles or a start above the end all reduce it to the one
// point at angle 0, here (500 + 100, 300).
TEST_F(Graticule, ArcOfPointsAndItsAnchors)
{
    struct Case {
        double a, b, step;
    } cases[] = {
        {0, 0, 0.6},    // one point
        {0, 30, 0},     // a step of 0 would never end: the start point only
        {0, 30, -0.6},
        {0, -30, 0.6},  // start above the end: the start point
    };
    for (const Case &c : cases) {
        open(0);
        window->originX = 500, window->originY = 300;
        window->circle3(0, 0, 100, c.a, c.b, 7, c.step);
        const QImage img = layer(0);
        EXPECT_EQ(lit_box(img), QRect(600, 300, 1, 1)) << c.b << " " << c.step;
        EXPECT_EQ(window->ssX1, 100);
        EXPECT_EQ(window->ssY1, 0);
        // The end anchor is checked only for a usable step; for a step of 0 or less nothing is
        // claimed about it.
        if (c.step > 0) {
            EXPECT_EQ(std::make_pair(window->ssX3, window->ssY3), (std::pair<short, short>(100, 0)));
        }
    }
    // A quarter arc: the points 2 pixels inside where cos or sin is negative.
    open(0);
    window->originX = 500, window->originY = 300;
    // Angles run clockwise on the screen because y grows downwards: 180 degrees is the left point,
    // 270 the top one. The top point is at row 300 - 100 + 2 = 202. The middle anchor, 100 * cos
    // 225 = -70.7 cut to -70, does not get the 2 pixels.
    window->circle3(0, 0, 100, 180, 270, 7, 90);
    const QImage img = layer(0);
    EXPECT_FALSE(pixel_is(img, 402, 300, BLACK));  // trunc(-100 + 500) + 2
    EXPECT_FALSE(lit(img, 202, 498, 502).empty());
    EXPECT_EQ(std::make_pair(window->ssX2, window->ssY2), (std::pair<short, short>(-70, -70)));
}

// Each call gets an angle above 360, two of them 400 and one 361, just past the limit. They must
// leave the layer black instead of wrapping the angle round.
TEST_F(Graticule, AnglesAboveAFullTurnDrawNothing)
{
    open_vector();
    window->DpIQScale(400);
    window->DpCompVecBox(250, 7, 400, 2.5);
    window->DpOutLine(361, 200, 16, 302, 20);
    EXPECT_TRUE(lit_box(layer(0)).isEmpty());
}

TEST_F(Graticule, ComponentVectorIqAxesFollowTheSwitch)
{
    // 1080i: the I axis at 310.55 degrees runs through (-98, -114), the Q
    // axis at 27.05 through (-134, 68).
    for (short iq : {0, 1}) {
        // scaleIQ 0 draws the axes and 1 hides them. open_vector keeps the value, since show()
        // does not touch it.
        last_mem->lstPresetData[0].pstVector.scaleIQ = iq;
        open_vector();
        window->disp_multi_scale_vector();
        const QImage img = layer(0);
        EXPECT_EQ(lit_near(img, 512 - 98, 336 - 114), iq == 0) << iq;
        EXPECT_EQ(lit_near(img, 512 + 98, 336 + 114), iq == 0) << iq;
        EXPECT_EQ(lit_near(img, 512 - 134, 336 + 68), iq == 0) << iq;
        // The R target box is drawn for both settings. It shows that the page was drawn at all
        // when the axes and the label are absent.
        EXPECT_FALSE(pixel_is(img, 512 - 48 - 12, 336 - 211, BLACK));  // the R target box
        EXPECT_EQ(has_text(img, 512 - 140, 336 - 140 + 2, 16, 14), iq == 0) << "I label";
    }
}

// The I/Q diameters and labels by the input format: the HD angles on
// 1080i, the SD ones with the Q label 28 higher on 525, none on 625.
TEST_F(Graticule, ComponentVectorIqAxesFollowTheFormat)
{
    // Points halfway along each diameter: I (-98, -114) and Q (-134, 68) at
    // 310.55 and 27.05 degrees; I (-102, -111) and Q (-136, 64) at 312.48
    // and 25 degrees. Each lies 5 pixels or more off the other format's axis.
    const std::pair<int, int> hdAxes[] = {{-98, -114}, {98, 114}, {-134, 68}, {134, -68}};
    // The points lie at radius 150 with x mirrored: for 310.55 degrees 150 * cos is 97.5 and 150 *
    // sin is -114, giving (-98, -114). Both ends of each diameter are listed, so a line that stops
    // at the centre would fail.
    const std::pair<int, int> sdAxes[] = {{-102, -111}, {102, 111}, {-136, 64}, {136, -64}};
    struct Case {
        const char *name;
        short format;
        bool hd, sd;  // which diameters are drawn
        short qLabelY;  // 0: no Q label
    } cases[] = {
        {"1080i/59.94", 2, true, false, -120},
        {"525i", 22, false, true, -148},
        {"625i", 23, false, false, 0},
    };
    for (const Case &c : cases) {
        open_vector();
        set_format(0, c.format);
        window->disp_multi_scale_vector();
        const QImage img = layer(0);
        for (const auto &[x, y] : hdAxes)
            EXPECT_EQ(lit_near(img, 512 + x, 336 + y), c.hd) << c.name << " HD axis at " << x << ", " << y;
        for (const auto &[x, y] : sdAxes)
            EXPECT_EQ(lit_near(img, 512 + x, 336 + y), c.sd) << c.name << " SD axis at " << x << ", " << y;
        // Both possible heights are tried in every case, so a label at the wrong one fails as
        // well. The 0 of 625i matches neither, which demands that both places are empty.
        for (short y : {-120, -148})
            EXPECT_EQ(has_text(img, 512 + 150, 336 + y + 2, 16, 14), y == c.qLabelY) << c.name << " Q at " << y;
        EXPECT_EQ(has_text(img, 512 - 140, 336 - 140 + 2, 16, 14), c.qLabelY != 0) << c.name << " I label";
    }
}

// The second-phase labels are right only for a composite matrix. The "U" label belongs to the set
// drawn in both cases and shows that the first phase is there.
TEST_F(Graticule, PalSecondPhaseOnlyForACompositeMatrix)
{
    // SDI vector set to PAL: the component matrix draws the eight labels,
    // the composite matrix adds the second phase ("cy" at (5, -254)).
    for (short matrix : {0, 1}) {
        PRESET_DATA_ST &p = show(0, 1, 1);
        p.pstVector.clrCmpFmt = 2;
        p.pstVector.clrMatrix = matrix;
        open_vector();
        window->DpTarVec_Pal();
        const QImage img = layer(0);
        EXPECT_TRUE(has_text(img, 512 + 270, 336 - 25, 20, 16));   // "U"
        EXPECT_EQ(has_text(img, 512 + 5, 336 - 254, 24, 16), matrix == 1) << matrix;
    }
}

// The marks lie left of the centre, and each bar setting has its own pair. The value 2 must draw
// neither, while the centre cross is expected for all three.
TEST_F(Graticule, CompositeVectorBurstMarksFollowTheColourBars)
{
    // NTSC composite unit: bars 0 marks at -79 and -86, bars 1 at -105 and
    // -114, any other value none.
    last_mem->lstConfigInput[0].pstAnalogConfig.format = 1;
    for (short bars : {0, 1, 2}) {
        last_mem->lstPresetData[0].pstAnalogVector.clrColorBar = bars;
        open_vector(5);
        window->DpVertScale_Ntsc();
        const QImage img = layer(0);
        EXPECT_EQ(lit_near(img, 512 - 79, 336 - 5), bars == 0) << bars;
        EXPECT_EQ(lit_near(img, 512 - 114, 336 - 7), bars == 1) << bars;
        EXPECT_TRUE(lit_near(img, 512, 336 - 12));  // centre cross
    }
    // The composite format is put back to 0 for the cases that follow.
    last_mem->lstConfigInput[0].pstAnalogConfig.format = 0;
}

// The waveform graticule picks its scale, label sets and chain lines from
// the unit, matrix, magnification and parade settings: each case's label
// columns match its label tables drawn alone.
TEST_F(Graticule, WaveformScalesAndLabelSets)
{
    // The lines run from x 48 to 975, so these strips hold labels and no graticule lines. That is
    // why they can be compared with a label table drawn on an otherwise black layer.
    const QRect left(0, 0, 48, 646), right(976, 0, 42, 646);  // beside the lines
    struct Case {
        const char *name;
        short board;
        std::function<void(PRESET_DATA_ST &)> set;
        const DISP_SCALE_CHAR_TBL *leftLabels, *rightLabels;
        unsigned short count;
        std::vector<int> chainRows;  // logical rows whose chain line is drawn
    } cases[] = {
        {"0.7 V, 75 % on", 1, [](PRESET_DATA_ST &) {}, scale_char_wave_07v_tbl, nullptr, 8, {258, 100, 415}},
        {"0.7 V x5", 1, [](PRESET_DATA_ST &p) { p.pstWfm.gainMag = 1; }, scale_char_wave_07v_x5_tbl, nullptr, 8,
         {}},
        {"0.7 V, 75 % off", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scale75p = 1; }, scale_char_wave_07v_tbl, nullptr,
         8, {258}},
        {"1023 YCbCr", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 6; }, scale_char_wave_100p_1023_tbl,
         scale_char_wave_100p_1023_ycbcr_tbl, 11, {100, 415}},
        {"1023 YCbCr, 4Y parade", 1,
         [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 6, p.pstWfm.spSingle = 3; }, scale_char_wave_100p_1023_tbl,
         nullptr, 11, {100, 415}},
        {"1023,255 GBR", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 8, p.pstWfm.clrMatrix = 1; },
         scale_char_wave_100p_1023_255_tbl, scale_char_wave_100p_1023_255_ycbcr_tbl, 13, {}},
        // Beside GBR and RGB traces only 1023,255 keeps its right-hand codes, whatever the special form.
        {"1023 GBR", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 6, p.pstWfm.clrMatrix = 1; },
         scale_char_wave_100p_1023_tbl, nullptr, 11, {}},
        {"1023 RGB", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 6, p.pstWfm.clrMatrix = 2; },
         scale_char_wave_100p_1023_tbl, nullptr, 11, {}},
        {"3FF GBR", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 7, p.pstWfm.clrMatrix = 1; },
         scale_char_wave_100p_3FF_tbl, nullptr, 11, {}},
        {"3FF RGB", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 7, p.pstWfm.clrMatrix = 2; },
         scale_char_wave_100p_3FF_tbl, nullptr, 11, {}},
        {"3FF YCbCr", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 7; }, scale_char_wave_100p_3FF_tbl,
         scale_char_wave_100p_3FF_ycbcr_tbl, 11, {100, 415}},
        {"1023,255 RGB", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 8, p.pstWfm.clrMatrix = 2; },
         scale_char_wave_100p_1023_255_tbl, scale_char_wave_100p_1023_255_ycbcr_tbl, 13, {}},
        {"1023,255 RGB, 4Y parade", 1,
         [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 8, p.pstWfm.clrMatrix = 2, p.pstWfm.spSingle = 3; },
         scale_char_wave_100p_1023_255_tbl, scale_char_wave_100p_1023_255_ycbcr_tbl, 13, {}},
        {"1023,255 GBR x5, 4Y parade", 1,
         [](PRESET_DATA_ST &p) {
             p.pstWfm.scaleUnit = 8, p.pstWfm.clrMatrix = 1, p.pstWfm.spSingle = 3, p.pstWfm.gainMag = 1;
         },
         scale_char_wave_100p_1023_255_x5_tbl, scale_char_wave_100p_1023_255_x5_ycbcr_tbl, 13, {}},
        {"1023,255 YCbCr, 4Y parade", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 8, p.pstWfm.spSingle = 3; },
         scale_char_wave_100p_1023_255_tbl, nullptr, 13, {100, 415}},
        {"SDI 255 is percent", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 4; }, scale_char_wave_100p_tbl,
         nullptr, 11, {100, 415}},
        {"MPEG 255", 6, [](PRESET_DATA_ST &p) { p.pstMpegWfm.scaleUnit = 4; }, scale_char_wave_100p_255_tbl,
         nullptr, 11, {100, 415}},
        {"SDI 150 %", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 3; }, scale_char_wave_150p_tbl, nullptr, 18,
         {137, 347}},
        {"composite, HD format, V", 5, [](PRESET_DATA_ST &) {}, scale_char_wave_1v_tbl, nullptr, 13, {242}},
        {"composite, HD format, %", 5, [](PRESET_DATA_ST &p) { p.pstAnalogWfm.scaleUnit = 1; },
         scale_char_wave_150p_tbl, nullptr, 18, {}},
        {"unit above 8", 1, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 9; }, nullptr, nullptr, 0, {}},
    };
    for (const Case &c : cases) {
        // Each case starts from a cleared preset, where 0 selects the 0.7 V scale with the 75 %
        // lines on. The intensities are raised again for all three kinds of unit before the case
        // applies its own settings.
        memset(&last_mem->lstPresetData[0], 0, sizeof(PRESET_DATA_ST));
        PRESET_DATA_ST &p = show(0, c.board, 0);
        p.pstWfm.intenScale = p.pstMpegWfm.intenScale = p.pstAnalogWfm.intenScale = 7;
        c.set(p);
        // The page is drawn by the driver and copied into img first. Then the same layer is
        // cleared and gets the label tables alone, so the order of these steps matters.
        window->disp_scale(0, -1);
        const QImage img = layer(0);
        open(0);
        // A case without a table leaves its strip black in the expected picture, so a label drawn
        // where none belongs fails the comparison.
        if (c.leftLabels)
            window->disp_scale_char_tbl(c.leftLabels, c.count, 0);
        if (c.rightLabels)
            window->disp_scale_char_tbl(c.rightLabels, c.count, 0);
        const QImage labels = layer(0);
        EXPECT_EQ(img.copy(left), labels.copy(left)) << c.name;
        EXPECT_EQ(img.copy(right), labels.copy(right)) << c.name;
        // Compares the page directly with whether the case has right-hand labels. Otherwise a
        // table that draws nothing would go unnoticed.
        EXPECT_EQ(lit_box(img.copy(right)).isEmpty(), c.rightLabels == nullptr) << c.name;
        // All the rows that carry a chain line in some case are tried in each case, so a line that
        // does not belong to the chosen scale fails too.
        for (int y : {258, 100, 415, 137, 347, 242}) {
            const bool chain = std::find(c.chainRows.begin(), c.chainRows.end(), y) != c.chainRows.end();
            // A chain line: 9 lit from x 48, a gap, then 2 lit at 66 and 67.
            EXPECT_EQ(lit(img, 36 + y, 57, 67) == (std::vector<int>{66, 67}), chain) << c.name << ", row " << y;
        }
    }
}

// The base row, the horizontal shift and the length of the histogram's verticals depend on the
// layout and the active window. A quad layout with active window 4 falls back to base 654 and no
// shift, and multi mode 2 also has length 0.
TEST_F(Graticule, HistogramLayoutsAndScale)
{
    struct Case {
        short sel, multi, active;
        short d, h, length;
    } cases[] = {
        {1, 0, 0, 579, 0, 511}, {0, 0, 1, 452, -2, 255}, {0, 1, 3, 578, -2, 511}, {0, 1, 4, 654, 0, 511},
        {0, 2, 0, 654, 0, 0},
    };
    for (const Case &c : cases) {
        set_layout(c.sel, c.multi, c.active);
        EXPECT_EQ(window->getScaleVectorHisto_vStart(), c.d);
        EXPECT_EQ(window->getScaleVectorHisto_hPos(), c.h);
        EXPECT_EQ(window->getScaleVectorHisto_lineLength(), c.length);
        EXPECT_EQ(window->getScaleVectorHistoAlign_vStart(), c.d);
    }
    // Single layout: the 0 % vertical dotted from the base line 579 up to 68.
    single();
    show(0, 1, 1).pstVector.modeVec5bar = 2;
    window->disp_scale(0, -1);
    const QImage img = layer(0);
    std::vector<int> column;
    // This page leaves the readout origin (0, 0), so the rows are those of the helper: from the
    // base 579 up to 579 - 511 = 68. The dotted pattern may light either 68 or 69 first.
    for (int y = 40; y < 585; y++)  // above the labels
        if (img.pixel(62, y) != qRgb(0, 0, 0))
            column.push_back(y);
    // front() and back() need at least one element, so an empty column ends the test here.
    ASSERT_FALSE(column.empty());
    EXPECT_EQ(column.back(), 579);
    EXPECT_LE(column.front(), 69);
    EXPECT_GE(column.front(), 68);
    EXPECT_FALSE(lit(img, 579, 4, 1017).empty());
    EXPECT_TRUE(has_text(img, 46, 579 + 10, 30, 20));  // "0%"

    // Dual layout: base line 452, verticals up to 197, 2 left (x halved).
    dual();
    window->disp_scale(0, -1);
    const QImage half = layer(0);
    column.clear();
    // The base 452 less 255 gives 197, which is odd and therefore dark in the dotted pattern. The
    // x is shifted before it is halved: (62 - 2) / 2 = 30.
    for (int y = 40; y < 460; y++)
        if (half.pixel(30, y) != qRgb(0, 0, 0))
            column.push_back(y);
    ASSERT_FALSE(column.empty());
    EXPECT_EQ(column.front(), 198);  // 197, dotted on even rows
    EXPECT_EQ(column.back(), 452);
    EXPECT_EQ(lit(half, 300, 28, 33), std::vector<int>{30});  // not at the unshifted 31
}

// The limits are padded to four characters so that they line up on the page, and each buffer must
// hold the longest text and its terminating zero. An index outside the table, such as 9 or -1,
// falls back to the 50 ms scale of index 0.
TEST_F(Graticule, LipSyncScaleLimitsAndBar)
{
    char positive[8], negative[8], unit[8];
    struct Case {
        short index;
        const char *positive, *negative, *unit;
    } cases[] = {{4, " 2.5", "-2.5", "[sec]"}, {0, "  50", " -50", "[ms]"}, {2, " 500", "-500", "[ms]"},
                 {9, "  50", " -50", "[ms]"}, {-1, "  50", " -50", "[ms]"}};
    for (const Case &c : cases) {
        window->getLipSyncScale(c.index, positive, negative, unit);
        EXPECT_STREQ(positive, c.positive) << c.index;
        EXPECT_STREQ(negative, c.negative) << c.index;
        EXPECT_STREQ(unit, c.unit) << c.index;
    }
    show(0, 1, 4).pstStatSdi.statusMode = 23;
    // Status mode 23 selects the lip-sync page, which is drawn with the origin (0, 36), hence the
    // 36 added to each row.
    window->disp_scale(0, -1);
    const QImage img = layer(0);
    // The zero bar fills 654 to 658 exclusive, between the dotted divisions.
    EXPECT_EQ(lit(img, 36 + 300, 650, 662), (std::vector<int>{654, 655, 656, 657}));
    EXPECT_FALSE(lit(img, 36 + 32, 336, 976).empty());
}

// The committed locus and ticks against the black-body locus computed from
// the CIE 1931 colour-matching functions.
TEST(CieLocus, PointsAndTicksLieOnTheBlackBodyLocus)
{
    // The table steps evenly in reciprocal temperature, by 10 per million kelvin: entry 0 is
    // 100000 K, entry 1 is 50000 K and entry 9 is 10000 K. Needs no window, so it is a plain test
    // without a fixture.
    for (int i = 0; i < CIE_TEMP_COUNT; i++) {
        double x, y;
        blackbody_xy(1e6 / (10.0 * (i + 1)), &x, &y);
        const double tolerance = i == 0 || i == CIE_TEMP_COUNT - 1 ? 3e-5 : 5e-7;  // the ends as given
        EXPECT_NEAR(cieTempX[i], x, tolerance) << i;
        EXPECT_NEAR(cieTempY[i], y, tolerance) << i;
    }
    for (int k = 0; k < CIE_TEMP_SCALE_COUNT; k++) {
        double x, y;
        // The labels are in hundreds of kelvin: "  20" means 2000 K. atoi skips the leading blanks
        // used for alignment.
        blackbody_xy(100.0 * atoi(cieTempScaleLabel[k]), &x, &y);
        const double *a = cieTempScaleA[k], *b = cieTempScaleB[k];
        const double dx = b[0] - a[0], dy = b[1] - a[1], length = std::hypot(dx, dy);
        // Projects the locus point on the tick from a to b, as a fraction of its length. The next
        // check uses the cross product for the distance from the tick's line. Together they demand
        // that the tick crosses the locus, and does so near its middle.
        const double along = ((x - a[0]) * dx + (y - a[1]) * dy) / (length * length);
        EXPECT_LT(std::abs((x - a[0]) * dy - (y - a[1]) * dx) / length, 2e-4) << cieTempScaleLabel[k];
        EXPECT_GT(along, 0.3) << cieTempScaleLabel[k];
        EXPECT_LT(along, 0.7) << cieTempScaleLabel[k];
    }
}

// Goes through the diagram with triangle, locus and temperature view in turn on one preset, so
// each step builds on the settings left by the one before.
TEST_F(Graticule, CieDiagramTriangleAndTempView)
{
    PRESET_DATA_ST &p = show(0, 1, 1);
    p.pstVector.modeVec5bar = 3;
    p.pstVector.cieColor = 1;  // no chart under the lines
    p.pstVector.cieFigure = 2;
    p.pstVector.cieTempScale = 1;
    // Single: ITU-R 709 R vertex at (746, 646 - 253 - 1), the last point of
    // the dotted B-R side; nothing right of it.
    window->disp_scale(0, -1);
    QImage img = layer(0);
    // The red primary is x 0.64, y 0.33 at 768 pixels per unit: 0.64 * 768 + 255 = 746.5 gives
    // column 746, and 0.33 * 768 = 253.4 gives row 646 - 253 - 1 = 392.
    EXPECT_TRUE(pixel_is(img, 746, 392, YELLOW));
    EXPECT_EQ(lit_box(img).right(), 746);
    // Quad: R at logical (746, 380), layer (373, 190).
    quad();
    window->disp_scale(0, -1);
    img = layer(0);
    const QRect box = lit_box(img);
    // The vertex halves to column 373. As it belongs to a dotted line, the last lit column may be
    // 372.
    EXPECT_GE(box.right(), 372);
    EXPECT_LE(box.right(), 373);
    EXPECT_TRUE(lit_near(img, 373, 190));
    // Figure OFF draws no triangle; with the locus on, the locus alone.
    p.pstVector.cieFigure = 4;
    window->disp_scale(0, -1);
    EXPECT_TRUE(lit_box(layer(0)).isEmpty());
    p.pstVector.cieTempScale = 0;
    window->disp_scale(0, -1);
    // Locus ends in quad: x trunc(0.2426 * 768 + 255) = 441 .. 698, halved,
    // on the even columns of the dotted line.
    EXPECT_EQ(lit_box(layer(0)).left(), 222);
    EXPECT_EQ(lit_box(layer(0)).right(), 348);

    // TEMP: the same picture whatever the figure, with the label of each
    // tick right-aligned in four characters beside the tick's outer end.
    single();
    // In the temperature view the figure must not matter: it is drawn with figure 4 first and with
    // 2 afterwards.
    p.pstVector.cieMode = 1;
    window->disp_scale(0, -1);
    const QImage temp = layer(0);
    p.pstVector.cieFigure = 2;
    window->disp_scale(0, -1);
    EXPECT_EQ(layer(0), temp);
    QFont font = window->textFont;
    font.setPixelSize(27);
    const int space = QFontMetrics(font).horizontalAdvance("  ");
    // This view shows the region from 0.1 upwards at 1536 pixels per unit. The 64 is the width of
    // four 16-pixel characters, so the label ends at the tick's outer end.
    auto label_x = [](int k) { return (int)((cieTempScaleB[k][0] - 0.1) * 1536) - 64; };
    auto label_y = [](int k) { return (int)(645 - (cieTempScaleB[k][1] - 0.1) * 1536); };
    EXPECT_TRUE(has_text(temp, label_x(0), label_y(0) - 24, space / 2, 26));       // "1000"
    // "  20" leaves its first two character cells empty, so the left half of its field must be
    // blank and the right half must hold digits. This proves the right alignment that "1000"
    // cannot show.
    EXPECT_FALSE(has_text(temp, label_x(8), label_y(8) - 24, space - 2, 26));      // "  20"
    EXPECT_TRUE(has_text(temp, label_x(8) + space, label_y(8) - 24, space, 26));
    EXPECT_TRUE(has_text(temp, 800 + space, 480 - 24, 3 * space, 26));              // "x 100[K]"
}

TEST_F(Graticule, EyeAndJitterScalesAndTheirLabels)
{
    // The strip starts at x 1 because a zero record in the eye table puts a point at the origin
    // (0, 36), which the label table drawn alone would not have.
    const QRect left(1, 0, 87, 646);  // the labels, beside the lines and the origin
    const QColor grid(224, 224, 0);
    struct Case {
        short eyeMode, gain;
        const DISP_SCALE_CHAR_TBL *labels;
    } cases[] = {
        {0, 0, scale_char_eye_tbl},           {1, 0, scale_char_eye_jitter_x1_tbl},
        {1, 1, scale_char_eye_jitter_x2_tbl}, {1, 2, scale_char_eye_jitter_x8_tbl},
        {1, 3, nullptr},
    };
    for (const Case &c : cases) {
        PRESET_DATA_ST &p = show(0, 1, 5);
        p.pstEye.intenScale = 7;
        p.pstEye.eyeMode = c.eyeMode;
        p.pstEye.jitSwpGainGain = c.gain;
        window->disp_scale(0, -1);
        const QImage img = layer(0);
        open(0);
        // Gain 3 has no labels, so its expected strip is black. One count serves the eye table and
        // the jitter tables.
        if (c.labels)
            window->disp_scale_char_tbl(c.labels, SCALE_CHAR_EYE_TBL_COUNT, 13);
        EXPECT_EQ(img.copy(left), layer(0).copy(left)) << c.eyeMode << " gain " << c.gain;
        if (c.eyeMode == 0) {
            // Dotted 0 line at 416 and dashed 256; a zero record's point at the origin.
            EXPECT_EQ(lit(img, 36 + 416, 88, 95), (std::vector<int>{88, 90, 92, 94}));
            EXPECT_TRUE(pixel_is(img, 0, 36, grid));
            EXPECT_TRUE(pixel_is(img, 101, 36 + 238, grid));
        } else {
            // Major ticks 244-268 at 181 + 100k, minor 250-262 every 20.
            EXPECT_TRUE(pixel_is(img, 181, 36 + 244, grid));
            EXPECT_TRUE(pixel_is(img, 201, 36 + 250, grid));
            EXPECT_TRUE(pixel_is(img, 201, 36 + 248, BLACK));
            EXPECT_TRUE(pixel_is(img, 0, 36, BLACK));
        }
    }
}

// Whether the rectangle holds a pixel mostly of one primary: 0 red, 1 green, 2 blue.
bool has_primary(const QImage &img, QRect r, int primary)
{
    // The thresholds accept just a strong primary with both others low. White, yellow, grey and
    // faint edge pixels of the text are left out, so a coloured head is not confused with the
    // graticule.
    for (int y = r.top(); y <= r.bottom(); y++)
        for (int x = r.left(); x <= r.right(); x++) {
            const QColor c = img.pixelColor(x, y);
            const int v[3] = {c.red(), c.green(), c.blue()};
            if (v[primary] > 200 && v[(primary + 1) % 3] < 60 && v[(primary + 2) % 3] < 60)
                return true;
        }
    return false;
}

// The order of the heads follows the matrix: with 0 green, blue and red stand at x 260, 460 and
// 660, with 1 red, green and blue. Unit and colour system choose the labels of the composite
// scale.
TEST_F(Graticule, FiveBarHeadsAndScaleOfTheUnit)
{
    const QRect composite(770, 0, 88, 646);  // the composite scale's labels
    struct Case {
        short unit, matrix, system;
        const BAR_STR_TBL *labels;
        int red, green, blue;  // the head columns at x 260, 460, 660 in order
    } cases[] = {
        {0, 0, 1, tBarG_Str_mv_NTSC, 660, 260, 460},
        {0, 1, 1, tBarG_Str_mv_NTSC, 260, 460, 660},
        {0, 0, 2, tBarG_Str_mv_PAL, 660, 260, 460},
        {1, 0, 2, tBarG_Str, 660, 260, 460},
    };
    for (const Case &c : cases) {
        PRESET_DATA_ST &p = show(0, 1, 1);
        p.pstVector.modeVec5bar = 1;
        p.pstVector.intenScale = 7;
        p.pstVector.v5barUnit = c.unit;
        p.pstVector.v5barMatrix = c.matrix;
        p.pstVector.clrCmpFmt = c.system;
        window->disp_scale(0, -1);
        const QImage img = layer(0);
        const std::string name = "unit " + std::to_string(c.unit) + " matrix " + std::to_string(c.matrix);
        // Heads at y 160 - 72 - 16 + 36 (baseline), 36 pixels high.
        auto head = [](int x) { return QRect(x, 75, 40, 36); };
        EXPECT_TRUE(has_primary(img, head(c.red), 0)) << name;
        EXPECT_TRUE(has_primary(img, head(c.green), 1)) << name;
        EXPECT_TRUE(has_primary(img, head(c.blue), 2)) << name;
        // The Y bar's inner left side from 195 - 100 to 592 - 100, shown 36 lower.
        EXPECT_TRUE(pixel_is(img, 100, 131, QColor(224, 224, 0))) << name;
        EXPECT_TRUE(pixel_is(img, 100, 528, QColor(224, 224, 0))) << name;
        EXPECT_TRUE(pixel_is(img, 100, 130, BLACK)) << name;
        open(0);
        window->originY = 36;
        // Entries 5 to 12 of the table are the composite labels. The page shows them 88 higher
        // than the table says, in colour code 13, and the strip compared holds no other text.
        for (int i = 5; i <= 12; i++)
            window->chara2(c.labels[i].x, c.labels[i].y - 88, 1, 13, c.labels[i].text, 0, 0);
        EXPECT_EQ(img.copy(composite), layer(0).copy(composite)) << name;
    }
}

TEST_F(Graticule, ExternalReferencePageByLinkAndEdition)
{
    // The memory table's line is at logical row 261 - 28 = 233, so column 100 of this layer row
    // tells whether the table is drawn.
    const int memoryRow = 36 + 261 - 28;
    auto draw = [&](short w) {
        open(w);
        window->DispExtRefDisp();
        return layer(w);
    };
    PRESET_DATA_ST &p = show(0, 1, 4);
    p.pstStatSdi.statusMode = 2;
    const QImage withMemory = draw(0);
    EXPECT_FALSE(lit(withMemory, memoryRow, 100, 100).empty());
    EXPECT_TRUE(has_text(withMemory, 48, 36 + 551 - 26, 50, 28));  // "REF"

    // Dual link, format 61: no memory table, "dot" in place of "pixel".
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 1;
    p.pstStatSdi.extRefDualLink = 1;
    const QImage pixel = draw(0);
    set_format(0, 61);
    const QImage dot = draw(0);
    EXPECT_TRUE(lit(dot, memoryRow, 100, 100).empty());
    EXPECT_TRUE(has_text(dot, 48, 36 + 551 - 26, 50, 28));
    const QRect unit(192, 36 + 116 - 26, 192, 28);
    // The two pictures differ where the unit's word stands, while the 192 columns left of it are
    // the same. So the format changes the word and not the caption before it.
    EXPECT_NE(dot.copy(unit), pixel.copy(unit));
    EXPECT_EQ(dot.copy(QRect(0, 0, 192, 646)), pixel.copy(QRect(0, 0, 192, 646)));

    // Quad, the active window without a slot: window 0's page follows its
    // own slot's link format.
    quad(1);
    last_mem->lstPresetData[1].pstDisplay.inputNo = -1;
    const int quadMemoryRow = 36 + 117;  // 233 halved, rounded
    EXPECT_TRUE(lit(draw(0), quadMemoryRow, 50, 50).empty());
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 0;
    EXPECT_FALSE(lit(draw(0), quadMemoryRow, 50, 50).empty());
    set_format(0, 0);

    // Edition 6, single link: the model type, and for RW on 720P/24 the
    // red "NON SUPPORT".
    single();
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 0;
    tDebugMenu[DEBUG_MENU_EDITION] = 6;
    set_format(0, 20);
    const QRect model(400, 40, 100, 22), warning(500, 40, 200, 22);  // above the plot frame
    // Type 2 shows the model and the red warning, type 3 the model alone, and type 7 neither. The
    // areas lie above the plot frame, so the graticule cannot light them.
    for (short type : {2, 3, 7}) {
        p.pstStatSdi.extRefPhaseModelType = type;
        const QImage img = draw(0);
        EXPECT_EQ(has_text(img, model.x(), model.y(), model.width(), model.height()), type != 7) << type;
        EXPECT_EQ(has_primary(img, warning, 0), type == 2) << type;
    }
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
    set_format(0, 0);
}

// A caption row of a status page as the page shows it: its place relative
// to the page's origin, its text, and whether it is a head (colour 23).
struct TitleCaption {
    // head defaults to false, so ordinary rows can be written as three values and just the heads
    // need a fourth.
    short x, y;
    const char *text;
    bool head = false;
};
using Captions = std::vector<TitleCaption>;

// Captions at x, from y down in steps of 28.
Captions column(short x, short y, std::vector<const char *> texts)
{
    // An empty text still takes its step of 28 rows, so "" in a list leaves a gap at that place.
    Captions out;
    for (const char *t : texts)
        out.push_back({x, y, t}), y += 28;
    return out;
}
// Takes the first list by value and appends to that copy, so the constants used as operands stay
// unchanged.
Captions operator+(Captions a, const Captions &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The rows without those whose text is one of `texts` (first match each).
Captions without(Captions rows, std::vector<std::string> texts)
{
    // The text must match exactly, leading blanks included, and one that is not found is passed
    // over. "Parity" occurs twice on the status page, so the second one, at y 458, has to be
    // removed by its position.
    for (const std::string &t : texts)
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (t == it->text) {
                rows.erase(it);
                // Erasing invalidates the iterator, so the inner loop has to end here.
                break;
            }
    return rows;
}
Captions plain(Captions rows)
{
    for (TitleCaption &c : rows)
        c.head = false;
    return rows;
}

// The SDI status page of a single-link SDI unit, every row.
const Captions SDI_STATUS = {
    {0, 10, " SDI Status", true},        {0, 66, "   SDI", true},
    {0, 94, "     Signal"},              {592, 94, "Format"},
    {0, 122, "     CRC Ych"},            {592, 122, "CRC Cch"},
    {0, 150, "     EDH"},                {0, 178, "     TRS Pos"},
    {592, 178, "TRS Code"},              {0, 206, "     Illegal Code"},
    {592, 206, "Line Number"},           {0, 234, "     Cable Length"},
    {0, 262, "   ANC", true},            {0, 290, "     Checksum"},
    {592, 290, "Parity"},                {0, 318, "   Video Quality", true},
    {0, 346, "     Gamut"},              {592, 346, "Comp Gamut"},
    {0, 374, "     Freeze"},             {592, 374, "Black"},
    {0, 402, "     Level Ych"},          {592, 402, "Level Cch"},
    {0, 430, "   Embedded Audio", true}, {0, 458, "     BCH"},
    {592, 458, "Parity"},                {0, 486, "     DBN"},
    {592, 486, "Inhibit"},               {0, 514, "     CH"},
    {0, 542, "   From Reset"},
};
// The rows of the ANC, video-quality and audio sections that every unit's
// page has, from "   ANC" to "   From Reset", without the freeze, black
// and level rows.
const Captions SDI_STATUS_SECTIONS = {
    {0, 262, "   ANC", true},     {0, 290, "     Checksum"},          {592, 290, "Parity"},
    {0, 318, "   Video Quality", true}, {0, 346, "     Gamut"},         {592, 346, "Comp Gamut"},
    {0, 430, "   Embedded Audio", true}, {0, 458, "     BCH"},          {592, 458, "Parity"},
    {0, 486, "     DBN"},         {592, 486, "Inhibit"},                {0, 514, "     CH"},
    {0, 542, "   From Reset"},
};
const Captions SDI_STATUS_TOP = {
    {0, 10, " SDI Status", true}, {0, 66, "   SDI", true}, {0, 94, "     Signal"}, {592, 94, "Format"},
};
const Captions SDI_STATUS_TRS = {
    {0, 178, "     TRS Pos"}, {592, 178, "TRS Code"}, {0, 206, "     Illegal Code"}, {592, 206, "Line Number"},
};
// Built from the lists above while the program starts. Constants of one source file are set up in
// the order they are written, so this one must stay below its parts. The two cable lengths are
// entries 11 and 12, which the optical case relies on.
const Captions SDI_STATUS_DUAL =
    SDI_STATUS_TOP + Captions{{0, 122, "     CRC Ych"}, {592, 122, "CRC Cch"}, {592, 150, "A/B Delay"}} +
    SDI_STATUS_TRS + Captions{{0, 234, "     Cable Length A"}, {592, 234, "Cable Length B"}} + SDI_STATUS_SECTIONS;

// These six rows end at y 150. The block in between runs from 178 to 374 and the ARIB block starts
// at 402, so the three lists join without a gap in the full summary.
const Captions ANC_SUMMARY_TOP = column(0, 10, {" ANC PACKET SUMMARY", "  AUDIO CONTROL PACKET", "  EDH", "  LTC",
                                                "  VITC", "  FORMAT ID"});
const Captions ANC_SUMMARY_ARIB = column(0, 402, {"  V-ANC ARIB  CLOSED CAPTION 1", "              CLOSED CAPTION 2",
                                                  "              CLOSED CAPTION 3", "              NET-Q",
                                                  "              TRIGGER PACKET", "              USER DATA 1",
                                                  "              USER DATA 2"});
const char *const SPACES19 = "                   ";
const std::vector<const char *> FORMAT_ID_ROWS = {
    "  FORMAT ID DISPLAY ", "    INTERFACE LINE No.", "  BYTE1", "    VERSION ID", "    FORMAT ID",
    "    DIGITAL INTERFACE", "  BYTE2", "    TRANSPORT STRUCTURE", "    PICTURE STRUCTURE", "    PICTURE RATE",
    "  BYTE3", "    ASPECT RATIO", "    H SAMPLING", SPACES19, "    SAMPLING STRUCTURE", "  BYTE4",
    "    CHANNEL ASSIGNMENT", "    DYNAMIC RANGE", "    ASPECT RATIO", "    MAPPING MODE", "    BIT DEPTH"};
std::vector<const char *> format_id_arib()
{
    // A copy with replaced entries: index 13, blank in the ordinary page, gets the display aspect
    // ratio, and 17 to 19 below byte 4 become blank. Changes to the order of FORMAT_ID_ROWS must
    // be followed here.
    std::vector<const char *> rows = FORMAT_ID_ROWS;
    rows[13] = "    DISP ASPECT RATIO";
    rows[17] = rows[18] = rows[19] = SPACES19;
    return rows;
}
const char *const NET_Q_TITLE = " INTER-STATIONARY CONTROL DATA  ARIB STD-B39";
// The rows of the caption pages after their title.
std::vector<const char *> cc_rows(const char *title)
{
    // The 708, 608 and VBI pages share these rows and differ in the title alone. The pointer is
    // stored as it is, so the title must outlive the list; the callers pass literals.
    return {title, "", "  FRAME RATE", "  TIMECODE", "", "  CC", "  SVCINFO", "", "", "", "",
            "                   CC1 CC2 CC3 CC4 TT1 TT2 TT3 TT4 XDS", "  Caption Data ch", "", "  XDS CHECKSUM",
            "  CONTENT ADVISORY", "  COPY MANAGEMENT", "", ""};
}
const Captions AFD_TOP = column(0, 10, {" AFD DISPLAY SMPTE 2016-3", "  INTERFACE LINE No."});

// Compares a page of fixed captions with the same captions drawn one by one. A whole-image
// comparison also catches a row too many, a wrong colour or a shift of one pixel.
class PageTitles : public Graticule {
protected:
    void SetUp() override
    {
        Graticule::SetUp();
        show(0, 1, 4).pstStatSdi.statusMode = 0;
    }
    void TearDown() override
    {
        // Edition, board version, status-Q log and format are shared state that these tests
        // change, so they are put back before the next test.
        tDebugMenu[DEBUG_MENU_EDITION] = 0;
        comm->sdiBoardVersion[0] = 0;
        comm->soQvbStatusQlog = 0;
        set_format(0, 0);
        Graticule::TearDown();
    }
    QImage page(void (MainWindow::*title)())
    {
        // Calls the page's method through a pointer to member. The page draws with the origin (0,
        // 36) from open() and in colours that the expected rows must repeat.
        open(0);
        (window.get()->*title)();
        return layer(0);
    }
    // The captions drawn one by one at their places, the heads in colour 23.
    QImage expected(const Captions &rows)
    {
        open(0);
        // Draws in list order on the same layer that page() uses, which is why the page's image
        // has to be taken first.
        for (const TitleCaption &c : rows)
            window->chara2(c.x, c.y, 1, c.head ? 23 : 15, c.text, 0, 0);
        return layer(0);
    }
    // Where the page and the captions differ, for a failure's message.
    std::string differ(const QImage &a, const QImage &b)
    {
        // The pixel comparison below needs equal sizes, so a difference in size is reported at
        // once.
        if (a.size() != b.size())
            return "sizes differ";
        QRect box;
        for_each_differing_pixel(a, b, [&](int x, int y) { box |= QRect(x, y, 1, 1); });
        return "differ in " + std::to_string(box.x()) + ", " + std::to_string(box.y()) + ", " +
               std::to_string(box.width()) + " x " + std::to_string(box.height());
    }
    void expect_page(void (MainWindow::*title)(), const Captions &rows, const std::string &name)
    {
        // The page is drawn first and the expectation second, as the two declarations are
        // evaluated from left to right and both clear the layer. EXPECT_TRUE with a message prints
        // where they differ instead of dumping the images.
        const QImage got = page(title), want = expected(rows);
        EXPECT_TRUE(got == want) << name << ": " << differ(got, want);
    }
    T_SDI_CONFIG &config() { return last_mem->lstConfigInput[0].pstSdiConfig; }
};

// Walks through the kinds of unit, link formats and input formats with one page method. Settings
// carry over from step to step, so the order matters and each special setting is taken back before
// the next group.
TEST_F(PageTitles, SdiStatusRowsByUnitInputAndEdition)
{
    const auto status = &MainWindow::disp_multi_scale_status;
    // HD single link: no EDH row.
    set_format(0, 2);
    expect_page(status, without(SDI_STATUS, {"     EDH"}), "HD");
    // SD: no CRC, line-number or audio BCH and parity rows; EDH and the
    // video-quality parity shown.
    set_format(0, 22);
    Captions sd = without(SDI_STATUS, {"     CRC Ych", "CRC Cch", "Line Number", "     BCH"});
    // without() would remove the first "Parity", that of the ANC section at y 290. The audio one
    // is meant here, so it is found by its row.
    sd.erase(std::find_if(sd.begin(), sd.end(), [](const TitleCaption &c) { return c.y == 458; }));
    expect_page(status, sd, "SD");
    // The QVB status-Q log in place of the gamut rows.
    comm->soQvbStatusQlog = 1;
    expect_page(status, without(sd, {"     Gamut", "Comp Gamut"}), "SD, status-Q log");
    comm->soQvbStatusQlog = 0;
    // Optical: every row in colour 15, the optical power in place of the cable length.
    comm->sdiBoardVersion[0] = 0x4;
    // Starts from the full list although the input is still SD: the optical page hides no rows.
    // Entry 11 is the cable length, whose place the optical power takes.
    Captions optical = plain(SDI_STATUS);
    optical[11].text = "     Optical Power";
    expect_page(status, optical, "optical, SD");
    config().linkFormat = 1;
    Captions opticalDual = plain(SDI_STATUS_DUAL);
    opticalDual[11].text = "     Optical Power A", opticalDual[12].text = "Optical Power B";
    expect_page(status, opticalDual, "optical, dual link");
    comm->sdiBoardVersion[0] = 0;
    // Dual link: the A/B delay in the EDH's place and both cable lengths, no
    // row hidden whatever the input.
    set_format(0, 0);
    expect_page(status, SDI_STATUS_DUAL, "dual link");
    config().linkFormat = 0;
    // 3G unit: single link without the cable length, hidden rows by the input.
    last_mem->lstRealBoadId.idSlot[0] = 10;
    const Captions unit3g = without(SDI_STATUS, {"     Cable Length"});
    set_format(0, 22);
    Captions unit3gSd = without(unit3g, {"     CRC Ych", "CRC Cch", "Line Number", "     BCH"});
    unit3gSd.erase(std::find_if(unit3gSd.begin(), unit3gSd.end(), [](const TitleCaption &c) { return c.y == 458; }));
    expect_page(status, unit3gSd, "3G unit, SD");
    set_format(0, 2);
    expect_page(status, without(unit3g, {"     EDH"}), "3G unit, HD");
    // In dual link: without the cable lengths and the freeze, black and level rows.
    config().linkFormat = 1;
    expect_page(status,
                SDI_STATUS_TOP + Captions{{0, 122, "     CRC Ych"}, {592, 122, "CRC Cch"}, {592, 150, "A/B Delay"}} +
                    SDI_STATUS_TRS + SDI_STATUS_SECTIONS,
                "3G unit, dual link");
    // In level A: 22 rows with one CRC row.
    config().linkFormat = 3;
    // Level A has a single CRC caption, so the page has 4 + 1 + 4 + 13 = 22 rows.
    expect_page(status, SDI_STATUS_TOP + Captions{{0, 122, "     CRC    "}} + SDI_STATUS_TRS + SDI_STATUS_SECTIONS,
                "3G unit, level A");
    last_mem->lstRealBoadId.idSlot[0] = 1;
    config().linkFormat = 0;

    // Editions printing the field frequency hide "Format".
    comm->sdiBoardVersion[0] = 0x8;
    set_format(0, 3);
    // "Format" is hidden only by a combination: board version 0x8 without the 0x4 bit, no
    // frequency detection, and an edition that goes with the input format. Edition 9 hides it for
    // format 2 but not for 3, and edition 15 for 3 and for 23.
    struct Case {
        short edition;
        uint16_t version;
        short detect;
        short format;
        bool formatShown;
    } cases[] = {{15, 0x8, 0, 3, false}, {9, 0x8, 0, 3, true},  {15, 0x0, 0, 3, true}, {15, 0xC, 0, 3, true},
                 {15, 0x8, 1, 3, true},  {9, 0x8, 0, 2, false}, {15, 0x8, 0, 23, false}};
    for (const Case &c : cases) {
        set_format(0, c.format);
        tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
        comm->sdiBoardVersion[0] = c.version;
        config().soMirelFreqDetect = c.detect;
        // The base list follows the board before the format: the 0x4 bit means the optical rows
        // whatever the input, then 23 takes the SD rows, and the rest the HD rows without EDH.
        Captions rows = c.version & 0x4 ? optical : c.format == 23 ? sd : without(SDI_STATUS, {"     EDH"});
        if (!c.formatShown)
            rows = without(rows, {"Format"});
        expect_page(status, rows,
                    "edition " + std::to_string(c.edition) + " version " + std::to_string(c.version) + " detect " +
                        std::to_string(c.detect) + " format " + std::to_string(c.format));
    }
}

// Each case names a page method, the settings that select a view and the rows expected. Dump views
// keep the title, and often the interface-line row, of the full page, so their lists are cut from
// the full ones.
TEST_F(PageTitles, AncPagesByLinkAndView)
{
    // A reference into the preset, shared by the cases' settings and the reset in the loop, so
    // clearing st clears what the page reads.
    T_STATUS_SDI &st = last_mem->lstPresetData[0].pstStatSdi;
    const Captions summary =
        ANC_SUMMARY_TOP + column(0, 178, {"  V-ANC SMPTE EIA-708", "                   708 CC", "                   608 CC",
                                          "              EIA-608", "              PROGRAM", "              DATA BROADCAST",
                                          "              VBI", "              AFD"}) +
        ANC_SUMMARY_ARIB;
    const Captions audioSd =
        column(0, 10, {" AUDIO CONTROL PACKET MONITOR  SMPTE 272M", "  INTERFACE LINE No."}) +
        column(0, 94, {" CONTROL PACKET", "   GROUP          :", "   FRAME1-2 No.   :", "   FRAME3-4 No.   :",
                       "   SAMPLE RATE1-2 :", "   SYNC MODE1-2   :", "   SAMPLE RATE3-4 :", "   SYNC MODE3-4   :",
                       "   ACTIVE CH      :", "   DELAY1/1-2     :", "   DELAY2         :", "   DELAY3/3-4     :",
                       "   DELAY4         :"});
    const Captions audioHd =
        column(0, 10, {" AUDIO CONTROL PACKET MONITOR  SMPTE 299M", "  INTERFACE LINE No."}) +
        column(0, 94, {" CONTROL PACKET", "   GROUP          :", "   FRAME No.      :", "   SAMPLE RATE    :",
                       "   SYNC MODE      :", "   ACTIVE CH      :", "   DELAY1-2       :", "   DELAY3-4       :"});
    const Captions trigger = {{0, 10, " DATA BROADCAST TRIGGER  ARIB STD-B35"},
                              {0, 38, "   INTERFACE LINE No."},
                              {0, 94, " HEADER WORD1:"},
                              {0, 122, "   ERROR CORRECTION"},
                              {0, 150, "   CONTINUITY INDEX"},
                              {0, 206, " HEADER WORD2:"},
                              {0, 234, "   PACKET NUMBER"},
                              {0, 290, " HEADER WORD3:"},
                              {0, 318, "   LAST PACKET NUMBER"},
                              {0, 374, " HEADER WORD4:"},
                              {0, 402, "   TRIGGER ID"}};
    const Captions netQ = column(
        0, 10,
        {NET_Q_TITLE, "  INTERFACE LINE No.", " ERROR CORRECTION", " CONTINUITY INDEX", " STATION CODE", " DATE & TIME",
         " VIDEO CURRENT :              NEXT:              COUNTDOWN:",
         " AUDIO CURRENT :              NEXT:              COUNTDOWN:", " DOWN MIX CURRENT:            NEXT:", "",
         " TRIGGER SIGNAL", "    Q1:   Q2:   Q3:   Q4:   Q5:   Q6:   Q7:   Q8:",
         "    Q9:  Q10:  Q11:  Q12:  Q13:  Q14:  Q15:  Q16:", "   Q17:  Q18:  Q19:  Q20:  Q21:  Q22:  Q23:  Q24:",
         "   Q25:  Q26:  Q27:  Q28:  Q29:  Q30:  Q31:  Q32:", " COUNTER     Q1:      Q2:      Q3:      Q4:",
         " COUNTDOWN   Q1:      Q2:      Q3:      Q4:", " STATUS SIGNAL",
         "    S1:   S2:   S3:   S4:   S5:   S6:   S7:   S8:", "    S9:  S10:  S11:  S12:  S13:  S14:  S15:  S16:"});
    const Captions cc = column(0, 10,
                               {" CLOSED CAPTION DISPLAY  ARIB STD-B37", "   INTERFACE LINE No.", "  CLOSED CAPTION TYPE",
                                "", "  HEADER WORD1:", "   ERROR CORRECTION", "   CONTINUITY INDEX", "",
                                "  HEADER WORD2:", "", "  HEADER WORD3:", "   START PACKET FLAG", "   END PACKET FLAG",
                                "   TRANSMISSION MODE", "   FORMAT ID", "", "  HEADER WORD4:", "   C.C. DATA ID",
                                "   LANGUAGE ID"});
    struct Case {
        const char *name;
        void (MainWindow::*title)();
        // Run after the loop's reset, so it states just what differs from the plain single-link
        // page. The ARIB form of the format ID, for instance, needs a single link: with link
        // format 1 the ordinary rows are expected.
        std::function<void()> set;
        Captions rows;
    } cases[] = {
        {"ANC summary", &MainWindow::disp_anc_packet_title_status, [] {}, summary},
        {"ANC summary, QVB", &MainWindow::disp_anc_packet_title_status, [this] { comm->soQvbStatusQlog = 1; },
         ANC_SUMMARY_TOP + Captions{{0, 178, "  V-ANC SMPTE"}, {0, 374, "              AFD"}} + ANC_SUMMARY_ARIB},
        {"ANC summary, dual", &MainWindow::disp_anc_packet_title_status, [this] { config().linkFormat = 2; },
         Captions{{0, 10, " ANC PACKET SUMMARY"}, {0, 38, "  AUDIO CONTROL PACKET"}, {0, 94, "  LTC"},
                  {0, 122, "  VITC"}, {0, 150, "  FORMAT ID (LINK A)"}, {0, 178, "  FORMAT ID (LINK B)"}}},
        {"ANC summary, 3G", &MainWindow::disp_anc_packet_title_status, [this] { config().linkFormat = 4; },
         Captions{{0, 10, " ANC PACKET SUMMARY"}, {0, 38, "  AUDIO CONTROL PACKET"}, {0, 94, "  LTC"},
                  {0, 122, "  VITC"}, {0, 150, "  FORMAT ID (STREAM 1)"}, {0, 178, "  FORMAT ID (STREAM 2)"}}},
        {"format ID", &MainWindow::disp_format_id_title_status, [] {}, column(0, 10, FORMAT_ID_ROWS)},
        {"format ID, ARIB", &MainWindow::disp_format_id_title_status, [&] { st.ancIdPacket = 1; },
         column(0, 10, format_id_arib())},
        {"format ID, ARIB on dual link", &MainWindow::disp_format_id_title_status,
         [&] { st.ancIdPacket = 1, config().linkFormat = 1; }, column(0, 10, FORMAT_ID_ROWS)},
        {"Net-Q", &MainWindow::disp_anc_net_q_title_status, [] {}, netQ},
        {"Net-Q words", &MainWindow::disp_anc_net_q_title_status, [&] { st.ancNetQDisp = 1; },
         column(0, 10, {NET_Q_TITLE, "  INTERFACE LINE No."})},
        {"Net-Q log", &MainWindow::disp_anc_net_q_title_status, [&] { st.ancNetQDisp = 2; },
         column(0, 10, {NET_Q_TITLE})},
        {"Net-Q status", &MainWindow::disp_anc_net_q_title_status, [&] { st.ancNetQDisp = 3; },
         column(0, 10, {NET_Q_TITLE, "   ITEM/TOTAL JUDGE         ACH       BCH       COMPARE"})},
        {"Net-Q status log", &MainWindow::disp_anc_net_q_title_status, [&] { st.ancNetQDisp = 4; },
         column(0, 10, {NET_Q_TITLE})},
        {"Net-Q beyond the views", &MainWindow::disp_anc_net_q_title_status, [&] { st.ancNetQDisp = 5; }, {}},
        {"audio, HD", &MainWindow::disp_multi_audio_scale_status, [&] { set_format(0, 2); }, audioHd},
        {"audio, HD dump", &MainWindow::disp_multi_audio_scale_status,
         [&] { set_format(0, 2), st.audioDisplay = 1; }, Captions(audioHd.begin(), audioHd.begin() + 2)},
        {"audio, SD dump", &MainWindow::disp_multi_audio_scale_status,
         [&] { set_format(0, 23), st.audioDisplay = 1; }, Captions(audioSd.begin(), audioSd.begin() + 2)},
        {"audio, SD", &MainWindow::disp_multi_audio_scale_status, [&] { set_format(0, 23); }, audioSd},
        {"EDH", &MainWindow::disp_edh_title_status, [] {},
         Captions{{32, 128, " EDH MONITOR    SMPTE RP165"},
                  {32, 156, "  INTERFACE LINE No."},
                  {32, 212, "    EDH PACKET"},
                  {32, 268, "                UES  IDA  IDH  EDA  EDH"},
                  {32, 296, "      FF    :"},
                  {32, 324, "      AP    :"},
                  {32, 352, "      ANC   :"},
                  {32, 408, "    RECEIVED CRC     FF"},
                  {32, 436, "                     AP"}}},
        {"EDH dump", &MainWindow::disp_edh_title_status, [&] { st.edhDisplay = 1; },
         column(0, 10, {" EDH MONITOR    SMPTE RP165", "  INTERFACE LINE No."})},
        {"ARIB captions", &MainWindow::disp_anc_cc_title_status, [] {}, cc},
        {"ARIB captions dump", &MainWindow::disp_anc_cc_title_status, [&] { st.ancAribCcDisp = 1; },
         Captions(cc.begin(), cc.begin() + 2)},
        {"user data", &MainWindow::disp_anc_user_data_title_status, [] {},
         column(0, 10, {"  V-ANC USER DATA  ARIB TR-B23", "    INTERFACE LINE No."})},
        {"708 CC", &MainWindow::disp_cc708_title_status, [] {}, column(0, 10, cc_rows("EIA-708 CDP PACKET"))},
        {"708 CC dump", &MainWindow::disp_cc708_title_status, [&] { st.ancSmpte708Disp = 1; },
         column(0, 10, {"EIA-708 CDP PACKET"})},
        {"608 CC", &MainWindow::disp_cc608_title_status, [] {}, column(0, 10, cc_rows("EIA/CEA-608"))},
        {"608 CC dump", &MainWindow::disp_cc608_title_status, [&] { st.ancSmpte608Disp = 1; },
         column(0, 10, {"EIA/CEA-608"})},
        {"VBI", &MainWindow::disp_vbi_title_status, [] {}, column(0, 10, cc_rows("VBI(CEA/EIA-608)"))},
        {"program description", &MainWindow::disp_pd_title_status, [] {},
         column(0, 10,
                {"PROGRAM DESCRIPTION", "", "  Stuffing Descriptor", "  AC3 Audio Descriptor",
                 "  Caption Service Descriptor", "  Content Advisory Descriptor", "  Extended Channel Name Descriptor",
                 "  Service Location Descriptor", "  Time-Shifted Service Descriptor", "  Component Name Descriptor",
                 "  DCC Departing Request Descriptor", "  DCC Arriving Request Descriptor",
                 "  Redistribution Control Descriptor"})},
        {"data trigger", &MainWindow::DispTitleTrigger, [] {}, trigger},
        {"data trigger dump", &MainWindow::DispTitleTrigger, [&] { st.ancAribCcTrigger = 1; },
         Captions(trigger.begin(), trigger.begin() + 2)},
        {"custom", &MainWindow::DispTitleCustom, [] {},
         column(0, 10, {" CUSTOM SELECTED ANC PACKET", "   INTERFACE LINE No."})},
        {"AFD", &MainWindow::DispTitleAfd, [] {},
         AFD_TOP + column(0, 122, {"   AFD CODE", "   CODED FRAME", "   BAR DATA FLAGS", "   BAR DATA VALUE1",
                                   "   BAR DATA VALUE2"})},
        {"AFD dump", &MainWindow::DispTitleAfd, [&] { st.afdDisp = 1; },
         AFD_TOP + column(0, 122, {"     DID", "     SDID", "     DC", "   1 AFD", "   2 RESERVED", "   3 RESERVED",
                                   "   4 BAR DATA FLAGS", "   5 BAR DATA VALUE1", "   6 BAR DATA VALUE1",
                                   "   7 BAR DATA VALUE2", "   8 BAR DATA VALUE2", "   9 CHECKSUM"})},
        {"ANC data viewer", &MainWindow::DispTitleAncList, [] {},
         Captions{{0, 10, " ANC DATA VIEWER"}, {0, 66, "  STANDARD          DID/SDID  STATUS   LINE No.  PACKET"}}},
        {"ANC dump", &MainWindow::DispTitleAncListDump, [] {},
         Captions{{0, 10, " ANC DUMP"}, {0, 66, "   STANDARD"}, {0, 94, "   TYPE"}, {0, 122, "   STREAM"},
                  {0, 178, "  LINE No."}}},
    };
    for (const Case &c : cases) {
        // Puts the view, link format, status-Q log and input format back before each case, so a
        // case does not depend on its place in the list. An empty row list, as for Net-Q view 5,
        // then demands a black page.
        memset(&st, 0, sizeof st);
        config().linkFormat = 0;
        comm->soQvbStatusQlog = 0;
        set_format(0, 0);
        c.set();
        expect_page(c.title, c.rows, c.name);
    }
}

// The CM catch page: its ten rows, then the eight captions of wide
// characters (UTF-16BE, each ended by a zero byte).
TEST_F(PageTitles, CmCatchDrawsItsWideCaptionsAfterTheTable)
{
    const Captions rows = {{0, 10, "  NET-Q & CM CATCH CODE MONITOR for BOSK Group"},
                           {0, 66, "  NET-Q:"},
                           {0, 94, "        ID"},
                           {0, 206, "    DOWNMIX"},
                           {0, 234, "    Q1"},
                           {0, 290, "  CM CATCH:"},
                           {0, 318, "        ID"},
                           {0, 346, "    CM    ID"},
                           {0, 374, "    NETWORK"},
                           {0, 402, "        ID"}};
    const struct {
        short x, y;
        std::vector<uint16_t> chars;
    } wide[] = {{64, 94, {0x767A, 0x5C40}},  {64, 318, {0x767A, 0x5C40}}, {64, 122, {0x6620, 0x50CF}},
                {64, 178, {0x97F3, 0x58F0}}, {96, 346, {0x7D20, 0x6750}}, {176, 374, {0x533A, 0x5206}},
                {64, 402, {0x5C40, 0x5225}}, {64, 430, {0x5171, 0x901A, 0x30B3, 0x30FC, 0x30C9}}};
    // The page's picture is taken before the expected one is drawn on the same layer. Narrow
    // captions are drawn first and the wide ones after them, as on the page.
    const QImage got = page(&MainWindow::DispTitleCmCatch);
    open(0);
    for (const TitleCaption &c : rows)
        window->chara2(c.x, c.y, 1, 15, c.text, 0, 0);
    for (const auto &wc : wide) {
        std::vector<char> bytes;
        // High byte first. With length 255 the text ends at the first zero byte, so this works
        // because none of the characters used has a zero in either half.
        for (uint16_t ch : wc.chars)
            bytes.push_back(char(ch >> 8)), bytes.push_back(char(ch & 0xFF));
        bytes.push_back(0);
        bytes.push_back(0);
        window->chara2Unicode(wc.x, wc.y, 1, 15, bytes.data(), 0, 0, 255);
    }
    const QImage want = layer(0);
    EXPECT_TRUE(got == want) << differ(got, want);
    // Guards against both pictures lacking the wide text, which the comparison alone would accept.
    EXPECT_TRUE(has_text(got, 64, 36 + 430 - 22, 100, 24));  // the common-code caption
}

} // namespace
