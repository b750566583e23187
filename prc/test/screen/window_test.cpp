// The window frames, the composition of the window layers and the CIE
// backgrounds, read from the pixels the window paints.

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>

#include <cstring>
#include <functional>
#include <set>
#include <vector>
#include <unistd.h>

#include "composed_shots.h"
#include "fake_core.h"
#include "screen_fixture.h"
#include "screen_pixels.h"

namespace {

// The colours of the frame's outer two lines: its top edge, 10 pixels in.
std::set<QRgb> top_edge(const QImage &img, const QRect &frame)
{
    return {img.pixel(frame.x() + 10, frame.y()), img.pixel(frame.x() + 10, frame.y() + 1)};
}

class Frames : public ScreenTest {
protected:
    MainWindow &layout(int16_t multiSel, int16_t multiMode, int16_t active, int16_t marker)
    {
        MainWindow &w = make_window();
        tPanel.displayMultiSel = last_mem_area.lstPanel.displayMultiSel = multiSel;
        tPanel.displayMultiMode = last_mem_area.lstPanel.displayMultiMode = multiMode;
        tPanel.displayNo = last_mem_area.lstPanel.displayNo = active;
        last_mem_area.lstSystem.windowMarker = marker;
        w.SetGeometryFrameSize();
        return w;
    }
};

// Quad layout with window 2 active: the four quadrants, and the blue
// marker bevel on frame 2 only.
TEST_F(Frames, QuadLayoutMarksTheActiveWindow)
{
    MainWindow &w = layout(0, 1, 2, 1);
    const QRect places[] = {{0, 28, 512, 326}, {512, 28, 512, 326}, {0, 354, 512, 326}, {512, 354, 512, 326}};
    for (short k = 0; k < 4; k++)
        EXPECT_EQ(w.GetFrame(k)->geometry(), places[k]) << "frame " << k;
    const QImage img = w.grab().toImage();
    const QRgb markerLight = QColor(127, 170, 255).rgb(), otherLight = QColor(60, 60, 60).rgb();
    EXPECT_TRUE(top_edge(img, places[2]).count(markerLight));
    for (short k : {0, 1, 3}) {
        EXPECT_TRUE(top_edge(img, places[k]).count(otherLight)) << "frame " << k;
        EXPECT_FALSE(top_edge(img, places[k]).count(markerLight)) << "frame " << k;
    }
    // Inside the two-pixel border the window's picture starts: black.
    EXPECT_TRUE(pixel_is(img, places[2].x() + 2, places[2].y() + 200, Qt::black));
    EXPECT_FALSE(pixel_is(img, places[2].x() + 1, places[2].y() + 200, Qt::black));
}

// Two-window layout: the active window's pair side by side, full height,
// the marker bevel on the active one only.
TEST_F(Frames, DualLayoutShowsTheActiveWindowsPair)
{
    struct Case {
        int16_t active;
        short left, right;
    } cases[] = {{1, 0, 1}, {0, 0, 1}, {3, 2, 3}, {2, 2, 3}};
    const QRgb markerLight = QColor(127, 170, 255).rgb(), otherLight = QColor(60, 60, 60).rgb();
    for (const Case &c : cases) {
        MainWindow &w = layout(0, 0, c.active, 1);
        const QRect left(0, 28, 512, 652), right(512, 28, 512, 652);
        EXPECT_EQ(w.GetFrame(c.left)->geometry(), left) << "active " << c.active;
        EXPECT_EQ(w.GetFrame(c.right)->geometry(), right) << "active " << c.active;
        const QImage img = w.grab().toImage();
        const bool leftActive = c.active == c.left;
        EXPECT_TRUE(top_edge(img, leftActive ? left : right).count(markerLight)) << "active " << c.active;
        EXPECT_TRUE(top_edge(img, leftActive ? right : left).count(otherLight)) << "active " << c.active;
    }
}

struct MarkerCase {
    int16_t multiSel, marker;
    QColor activeLight, otherLight;
};

TEST_F(Frames, MarkerSettingAndSingleLayout)
{
    const MarkerCase cases[] = {
        {0, 0, QColor(20, 10, 30), QColor(20, 10, 30)},   // every frame the near-black bevel
        {0, 2, QColor(255, 255, 255), QColor(60, 60, 60)}, // light grey on the active one
        {1, 1, QColor(0, 0, 0), QColor(0, 0, 0)},          // single window: black
    };
    for (const MarkerCase &c : cases) {
        MainWindow &w = layout(c.multiSel, 1, 1, c.marker);
        const QPalette active = w.frame1->palette(), other = w.frame3->palette();
        EXPECT_EQ(active.color(QPalette::Disabled, QPalette::Light), c.activeLight) << c.marker;
        if (c.multiSel == 0) {
            EXPECT_EQ(other.color(QPalette::Disabled, QPalette::Light), c.otherLight) << c.marker;
        } else {
            EXPECT_EQ(w.frame1->geometry(), QRect(0, 28, 1024, 652));
        }
    }
}

// Service-menu red: button red, the highlights capped at value 100.
TEST_F(Frames, ServiceMenuColourCapsTheHighlights)
{
    MainWindow &w = layout(0, 1, 0, 1);
    tDebugMenu[23] = 255;
    tDebugMenu[24] = tDebugMenu[25] = 0;
    w.FrameColorChange();
    const QPalette p = w.frame0->palette();
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Button), QColor(255, 0, 0));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Light), QColor::fromHsv(0, 127, 100));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Dark), QColor::fromHsv(0, 255, 127));
}

class Composition : public Frames {
protected:
    // One 150 ms refresh, then the repaint it asked for.
    void refresh(MainWindow &w)
    {
        w.RefreshWindows();
        QApplication::processEvents();
    }
};

// Dual layout with window 3 active: windows 2 and 3 go through the layer
// entries of windows 0 and 1 into frames 2 and 3.
TEST_F(Composition, DualLayoutOfTheSecondPair)
{
    MainWindow &w = layout(0, 0, 3, 1);
    w.layerPixmap[8]->fill(Qt::red);
    w.layerPixmap[9]->fill(Qt::green);
    refresh(w);
    EXPECT_EQ(w.composedWindows, 0b1100);
    const QImage img = w.grab().toImage();
    EXPECT_TRUE(pixel_is(img, 100, 300, Qt::red));
    EXPECT_TRUE(pixel_is(img, 600, 300, Qt::green));
    // The layer is 506 wide at x 2: the last two columns inside the border stay black.
    EXPECT_TRUE(pixel_is(img, 508, 300, Qt::black));
}

// While a key or the bars hold the idle flag, the refresh composes nothing
// and a repaint shows the last picture, not the form.
TEST_F(Composition, RepaintWhileBusyShowsTheLastPicture)
{
    MainWindow &w = layout(1, 0, 0, 1);
    w.layerPixmap[12]->fill(Qt::red);
    refresh(w);
    w.layerPixmap[12]->fill(Qt::blue);
    tDispQt.idle = 0;
    refresh(w);
    EXPECT_EQ(w.composedWindows, 0b0001);  // still the earlier refresh's
    w.repaint();
    EXPECT_TRUE(pixel_is(w.grab().toImage(), 500, 300, Qt::red));
    tDispQt.idle = 1;
    refresh(w);
    EXPECT_TRUE(pixel_is(w.grab().toImage(), 500, 300, Qt::blue));
}

// An audio window is composed on refreshes 1, 4, 7; a status log page on
// every second; a layout value other than 0 or 1 composes nothing.
TEST_F(Composition, PacingOfAudioAndStatusWindows)
{
    MainWindow &w = layout(0, 1, 0, 1);
    last_mem_area.lstPresetData[0].pstDisplay.mode = 3;
    last_mem_area.lstPresetData[1].pstDisplay.mode = 4;
    last_mem_area.lstPresetData[1].pstStatSdi.statusMode = 14;
    std::string audio, status;
    for (int k = 0; k < 7; k++) {
        w.redraw_play();
        audio += w.composedWindows & 1 ? 'x' : '.';
        status += w.composedWindows & 2 ? 'x' : '.';
        EXPECT_TRUE(w.composedWindows & 4);
    }
    EXPECT_EQ(audio, "x..x..x");
    EXPECT_EQ(status, ".x.x.x.");

    tPanel.displayMultiMode = 2;
    w.redraw_play();
    EXPECT_EQ(w.composedWindows, 0);
}

// Caption windows ask c_core for data (parameter 1176) before they are
// composed: SMPTE 608 on every second refresh; ARIB page 6 in two windows,
// where only the lower one of the pair asks, and in four, where only the
// highest asks.
TEST_F(Composition, CaptionWindowsAskForDataFirst)
{
    LAST_MEMORY_ST image{};
    FakeCore core(answer_from(image));
    MainWindow &w = layout(0, 0, 0, 1);
    auto sends = [&]() {
        short v;
        EXPECT_EQ(read_parameter(0, -1, &v), 0);  // every earlier request has arrived
        std::string out;
        for (const GUI_MSG_ST &r : core.requests())
            if (r.getf == 0 && r.action == 1176)
                out += char('0' + r.slot_disp);
        return out;
    };
    for (short k = 0; k < 4; k++) {
        T_PICTURE &pic = last_mem_area.lstPresetData[k].pstPicture;
        last_mem_area.lstPresetData[k].pstDisplay.mode = 2;
        pic.mode = 6;
        pic.ccStd = 2;
        tDispQt.ccCountArib[k] = 0;
    }
    std::string composed;
    for (int k = 0; k < 4; k++) {
        w.redraw_play();
        composed += char('0' + w.composedWindows);
    }
    EXPECT_EQ(composed, "0303");
    EXPECT_EQ(sends(), "0000");

    tPanel.displayMultiMode = 1;
    for (short k = 0; k < 4; k++)
        tDispQt.ccCountArib[k] = 0;
    w.redraw_play();
    w.redraw_play();
    EXPECT_EQ(sends(), "000033");

    // SMPTE 608 on page 1: the start's count composes the first refresh.
    last_mem_area.lstPresetData[0].pstPicture = T_PICTURE{};
    last_mem_area.lstPresetData[0].pstPicture.mode = 1;
    last_mem_area.lstPresetData[0].pstPicture.ccStd = 1;
    tDispQt.ccCount608[0] = 1;
    composed.clear();
    for (int k = 0; k < 4; k++) {
        w.redraw_play();
        composed += w.composedWindows & 1 ? 'x' : '.';
    }
    EXPECT_EQ(composed, "x.x.");
}

// The fonts are the program's: the screen is the same pixels whatever font
// the desktop gives the application.
TEST_F(Composition, ScreenIgnoresTheDesktopFont)
{
    const QImage before = make_window().grab().toImage();
    const QFont desktop = QApplication::font();
    QApplication::setFont(QFont("DejaVu Serif", 17, QFont::Light, true));
    const QImage after = make_window().grab().toImage();
    QApplication::setFont(desktop);
    QRect differ;
    for_each_differing_pixel(before, after, [&](int x, int y) { differ |= QRect(x, y, 1, 1); });
    EXPECT_TRUE(differ.isNull()) << "pixels differ in " << differ.x() << ", " << differ.y() << ", "
                                 << differ.width() << " x " << differ.height();
}

// A picture whose every pixel tells its own coordinates: red and green the
// low bytes of x and y, blue their high bits.
void write_coordinate_picture(const char *path)
{
    QImage img(1024, 766, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) | ((y >> 8) << 4)));
    ASSERT_TRUE(img.save(path, "PNG"));
}

QRgb source(int x, int y) { return qRgb(x & 0xFF, y & 0xFF, (x >> 8) | ((y >> 8) << 4)); }

struct Cut {
    int background;
    QSize size;
    QRect dest;         // where the copy lands
    int srcX, srcY, step;
};

TEST_F(Composition, CieBackgroundsLandAtTheirPixels)
{
    write_coordinate_picture(cieImageFile);
    MainWindow &w = make_window();
    w.makeBackGroundImg(1);
    const Cut cuts[] = {
        {0, {506, 320}, {128, 0, 280, 318}, 256, 130, 2},
        {1, {506, 646}, {0, 8, 506, 638}, 256, 128, 1},
        {2, {1018, 646}, {255, 8, 560, 638}, 256, 128, 1},
    };
    for (const Cut &c : cuts) {
        const QImage img = w.cieBackground[c.background]->toImage();
        ASSERT_EQ(img.size(), c.size);
        const QRect &d = c.dest;
        for (QPoint p : {d.topLeft(), d.bottomRight(), d.center(), QPoint(d.left() + 1, d.bottom())}) {
            const int i = p.x() - d.left(), j = p.y() - d.top();
            EXPECT_EQ(img.pixel(p), source(c.srcX + c.step * i, c.srcY + c.step * j))
                << "background " << c.background << " at " << p.x() << ", " << p.y();
        }
        // Outside the copy: black.
        for (QPoint p : {QPoint(d.left() - 1, d.top()), QPoint(d.left(), d.top() - 1), QPoint(d.right() + 1, d.bottom())})
            if (img.rect().contains(p)) {
                EXPECT_EQ(img.pixel(p), qRgb(0, 0, 0)) << "background " << c.background << " at " << p.x() << ", " << p.y();
            }
    }

    // Any other kind, or no picture: black.
    w.makeBackGroundImg(0);
    EXPECT_EQ(w.cieBackground[2]->toImage().pixel(500, 300), qRgb(0, 0, 0));
    unlink(cieImageFile);
    testing::internal::CaptureStdout();
    w.makeBackGroundImg(1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("imgFile[cie1931half.jpg] couldn't load"), std::string::npos);
    EXPECT_EQ(w.cieBackground[2]->toImage().pixel(500, 300), qRgb(0, 0, 0));
}

// --- what a refresh repaints ---------------------------------------------------

// The bounding box of the pixels in which two pictures of the same size differ.
QRect changed_box(const QImage &a, const QImage &b)
{
    QRect box;
    for_each_differing_pixel(a, b, [&](int x, int y) { box |= QRect(x, y, 1, 1); });
    return box;
}

// The quad golden screen (waveform, vector, status and eye windows, window
// 2 active) as the program starts it, composed once.
class Repaint : public Composition {
protected:
    MainWindow &quad_screen()
    {
        MainWindow &w = make_window();
        w.makeBackGroundImg(1);
        w.ini_pcb();
        for (int i = 0; i < COMPOSED_SHOT_COUNT; i++)
            if (strcmp(COMPOSED_SHOTS[i].name, "quad_wfm_vector_status_eye") == 0) {
                EXPECT_FALSE(RenderComposedShot(w, COMPOSED_SHOTS[i]).isNull());
            }
        return w;
    }
    // The frame area as the screen shows it after one 150 ms refresh.
    QImage refreshed(MainWindow &w)
    {
        refresh(w);
        return ShownFrames(w);
    }
};

// Window 0's gain readout changes on each of ten refreshes: only window 0 is
// recomposed, and only the part of its inside that the readout covers is
// repainted, once a refresh; the screen then shows what a full repaint
// shows, bevels included, and what the window composed whole shows, and
// differs from the first picture only there.
TEST_F(Repaint, ReadoutChangeRepaintsOnlyItsWindow)
{
    MainWindow &w = quad_screen();
    T_WFM &wfm = last_mem_area.lstPresetData[0].pstWfm;
    wfm.gainVar = 1;
    wfm.gainVarVal = 0.5f;
    const QImage before = refreshed(w);
    FramePaints log(w);
    for (int k = 0; k < 10; k++) {
        wfm.gainVarVal = 1.0f + (float)k / 8;
        refresh(w);
        EXPECT_EQ(w.composedWindows, 0b1111) << k;
        EXPECT_EQ(w.recomposedWindows, 0b0001) << k;
    }
    const QRect inside = w.frame0->rect().adjusted(2, 2, -2, -2);
    ASSERT_EQ(log.rects[0].size(), 10u);
    QRect painted;
    for (const QRect &r : log.rects[0]) {
        EXPECT_TRUE(inside.contains(r)) << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height();
        EXPECT_LT(r.width() * r.height() * 20, inside.width() * inside.height()) << "more than the readout";
        painted |= r;
    }
    for (short k = 1; k < 4; k++)
        EXPECT_TRUE(log.rects[k].empty()) << "frame " << k << " painted " << log.rects[k].size() << " times";

    const QImage after = ShownFrames(w), full = w.grab().toImage().copy(0, 28, 1024, 652).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(changed_box(after, full), QRect());
    const QRect box = changed_box(before, after);
    EXPECT_FALSE(box.isEmpty()) << "the readout does not show";
    EXPECT_TRUE(painted.translated(w.frame0->pos() - QPoint(0, 28)).contains(box))
        << "changed " << box.x() << ", " << box.y() << ", " << box.width() << " x " << box.height();
    w.disp_scale(0, -1);  // the window composed whole again
    EXPECT_EQ(changed_box(after, refreshed(w)), QRect());
}

// A partial redraw of window 0 after its readouts changed shows what the
// window composed whole from the same readouts shows: a text that got
// shorter, moved or changed leaves nothing of its old self, a text beside
// or a line across a changed one stays whole, and the edges of the glyphs
// go too. Each case draws its readouts before and after on the quad
// screen's waveform graticule.
TEST_F(Repaint, PartialRedrawShowsWhatAWholeOneShows)
{
    MainWindow &w = quad_screen();
    using Op = MainWindow::ReadoutOp;
    const short win = 0;
    QPixmap *scaleLayer = w.GetLayer(win, 0), *parameterLayer = w.GetLayer(win, 1);
    const QRect frame = w.GetFrame(win)->geometry();
    auto record = [&](const std::function<void()> &draw) {
        w.recordedLayer = parameterLayer;
        w.recordedReadouts.clear();
        w.currentWindow = win;
        w.originX = w.originY = 0;
        w.DispBegin(win, 1);
        draw();
        w.DispEnd();
        w.recordedLayer = nullptr;
        std::vector<Op> ops;
        ops.swap(w.recordedReadouts);
        return ops;
    };
    auto shown = [&] { return w.screenFrame.toImage().convertToFormat(QImage::Format_RGB32); };
    auto whole = [&](std::vector<Op> ops) {
        MainWindow::ComposedPicture &c = w.composedPicture[win];
        c = {};
        c.scale = scaleLayer, c.scaleKey = scaleLayer->cacheKey(), c.frame = frame, c.readouts = std::move(ops);
        w.ComposeOnScreen(win, scaleLayer, parameterLayer, frame);
        return shown();
    };
    auto text = [&](short x, short y, const char *t, unsigned short code = 7) {
        return [&w, x, y, t, code] { w.chara2(x, y, 1, code, t, win, 1); };
    };
    auto line = [&](short x1, short y1, short x2, short y2) {
        return [&w, x1, y1, x2, y2] { w.line2(x1, y1, x2, y2, 0, 1, 3, win, 1); };
    };
    auto fill = [&](short x1, short y1, short x2, short y2) {
        return [&w, x1, y1, x2, y2] { w.line2(x1, y1, x2, y2, 0, 0, 5, win, 1); };
    };
    auto straight = [&](short x1, short y1, short x2, short y2) {
        return [&w, x1, y1, x2, y2] { w.line(x1, y1, x2, y2, 0, 1, (unsigned short)3, win, 1); };
    };
    auto caption = [&](const char *t, bool underline, bool italic) {
        return [&w, t, underline, italic] { w.chara708(100, 250, 1, QColor(255, 255, 255), t, underline, italic, win); };
    };
    auto squeezed = [&](const char *t, float hscale) {
        return [&w, t, hscale] {
            const QString s = QString::fromLatin1(t);
            w.charaUnicodeJp(100, 250, 1, hscale, QColor(255, 255, 255), QColor(0, 0, 0), &s, 1, 0, win);
        };
    };
    using Draw = std::function<void()>;
    auto all = [](std::vector<Draw> draws) {
        return [draws] {
            for (const Draw &d : draws)
                d();
        };
    };
    struct Case {
        const char *name;
        Draw before, after;
    } cases[] = {
        {"shorter", text(100, 200, "-123.45 mV"), text(100, 200, "-1 mV")},
        {"emptied", text(100, 200, "WWWWWWWW"), text(100, 200, "")},
        {"moved right", text(100, 200, "0.25 %"), text(180, 200, "0.25 %")},
        {"moved up", text(100, 200, "0.25 %"), text(100, 186, "0.25 %")},
        {"moved by one pixel", text(100, 200, "|||||"), text(101, 201, "|||||")},
        {"recoloured", text(100, 200, "LINE 1125"), text(100, 200, "LINE 1125", 5)},
        // Changes far apart are drawn again each on its own.
        {"two apart", all({text(100, 200, "AB"), text(400, 200, "X"), text(700, 400, "CD")}),
         all({text(100, 200, "ABC"), text(400, 200, "X"), text(700, 400, "C")})},
        {"two apart, a third joining them", all({text(100, 200, "AB"), line(90, 195, 250, 195), text(240, 200, "CD")}),
         all({text(100, 200, "A"), line(90, 196, 250, 196), text(240, 200, "C")})},
        {"beside a changed one", all({text(100, 200, "AB"), text(116, 200, "WW")}),
         all({text(100, 200, "AB"), text(116, 200, "ii")})},
        {"under a line", all({text(100, 200, "gjpqy@"), line(90, 195, 250, 195)}),
         all({text(100, 200, "-"), line(90, 195, 250, 195)})},
        {"line moved", line(40, 100, 400, 100), line(40, 104, 400, 104)},
        {"box shrunk", fill(100, 300, 300, 340), fill(100, 300, 150, 320)},
        {"box moved", fill(100, 300, 300, 340), fill(104, 303, 304, 343)},
        // Cut at the layer's foot: the changed part ends on its last row.
        {"box at the foot", fill(100, 300, 300, 2000), fill(120, 300, 300, 2000)},
        {"straight line moved", straight(40, 130, 400, 130), straight(40, 134, 400, 134)},
        {"straight line turned", straight(200, 130, 400, 130), straight(200, 130, 200, 330)},
        {"underlined caption letter", caption("W", true, false), caption(".", true, false)},
        {"italic caption letter", caption("W", false, true), caption(".", false, true)},
        {"squeezed caption text shorter", squeezed("ABCDEFGH", 0.5f), squeezed("AB", 0.5f)},
        // The underline runs under the blanks too, beyond the letters' ink.
        {"underlined caption with blanks shorter", squeezed("AB      ", 1.0f), squeezed("AB", 1.0f)},
        {"underlined blanks", squeezed("      ", 1.0f), squeezed(" ", 1.0f)},
    };
    for (const Case &c : cases) {
        std::vector<Op> before = record(c.before), after = record(c.after);
        ASSERT_EQ(before.size(), after.size()) << c.name;
        const QImage first = whole(before);
        w.ComposeChanged(win, scaleLayer, parameterLayer, frame, after);
        const QImage partial = shown();
        const QImage full = whole(w.composedPicture[win].readouts);
        const QRect stale = changed_box(partial, full);
        EXPECT_EQ(stale, QRect()) << c.name << ": " << stale.x() << ", " << stale.y() << ", " << stale.width()
                                  << " x " << stale.height();
        EXPECT_FALSE(changed_box(first, full).isEmpty()) << c.name << ": the change does not show";
    }
}

// Nothing changes: ten refreshes write every window's readouts but
// recompose and repaint none. A scale layer drawn again, a frame moved or
// a picture drawn over the composed screen makes its windows recomposed.
TEST_F(Repaint, UnchangedWindowsAreNotRecomposed)
{
    MainWindow &w = quad_screen();
    const QImage before = refreshed(w);
    {
        FramePaints log(w);
        for (int k = 0; k < 10; k++) {
            refresh(w);
            EXPECT_EQ(w.composedWindows, 0b1111) << k;
            EXPECT_EQ(w.recomposedWindows, 0) << k;
        }
        for (short k = 0; k < 4; k++)
            EXPECT_TRUE(log.rects[k].empty()) << "frame " << k;
    }
    EXPECT_EQ(changed_box(before, ShownFrames(w)), QRect());

    w.disp_scale(2, -1);
    refresh(w);
    EXPECT_EQ(w.recomposedWindows, 0b0100);
    refresh(w);
    EXPECT_EQ(w.recomposedWindows, 0);

    // Window 1 alone, then the four again without a scale layer drawn: the
    // single window covered the others' part of the composed screen.
    auto show = [&](int16_t multiSel, int16_t active) {
        tPanel.displayMultiSel = last_mem_area.lstPanel.displayMultiSel = multiSel;
        tPanel.displayNo = last_mem_area.lstPanel.displayNo = active;
        w.SetGeometryFrameSize();
        refresh(w);
    };
    show(1, 1);
    EXPECT_EQ(w.recomposedWindows, 0b0010);
    show(0, 2);
    EXPECT_EQ(w.recomposedWindows, 0b1111);
    EXPECT_EQ(changed_box(before, ShownFrames(w)), QRect());
}

// The loudness chart's runs drawn over ones drawn before: only the pixel
// column whose run changed is drawn again and named as the part that
// changed, and the picture is the one the new runs give drawn afresh; the
// same runs again change nothing.
TEST_F(Repaint, ChartDrawsOnlyTheColumnsThatChanged)
{
    MainWindow &w = make_window();
    using Run = MainWindow::ChartRun;
    std::vector<Run> before;
    for (int x = 10; x < 20; x++)
        before.push_back({x, 40 + x, 50 + x, qRgb(255, 255, 0)}), before.push_back({x, 60, 62, qRgb(0, 255, 0)});
    std::vector<Run> after = before;
    after[2 * 5] = {15, 30, 70, qRgb(255, 255, 0)};
    auto draw = [&](MainWindow::ChartPicture &chart, const std::vector<Run> &runs) {
        w.recordedLayer = w.GetLayer(0, 1);
        w.recordedReadouts.clear();
        w.DispBegin(0, 1);
        w.DrawChartRuns(chart, runs);
        w.DispEnd();
        w.recordedLayer = nullptr;
        EXPECT_EQ(w.recordedReadouts.size(), 1u);
        return w.recordedReadouts.empty() ? MainWindow::ReadoutOp(MainWindow::ReadoutOp::IMAGE) : w.recordedReadouts[0];
    };
    MainWindow::ChartPicture chart, fresh;
    draw(chart, before);
    const MainWindow::ReadoutOp changed = draw(chart, after);
    EXPECT_EQ(changed.rect, QRect(15, 30, 1, 41));
    draw(fresh, after);
    EXPECT_EQ(chart.image, fresh.image);
    const MainWindow::ReadoutOp again = draw(chart, after);
    EXPECT_TRUE(again.rect.isEmpty());
    EXPECT_EQ(again.x1, changed.x1);
}

// The chart moved on by some columns: its picture shifts and only the new
// columns are drawn, and it is the picture the new runs give drawn afresh,
// the oldest columns gone and nothing left where the newest now stand. Runs
// that did not keep one shift (half a pixel a column, as in the quad) are
// drawn column by column, to the same picture.
TEST_F(Repaint, ChartMovedOnIsThePictureItsRunsGiveAfresh)
{
    MainWindow &w = make_window();
    using Run = MainWindow::ChartRun;
    const QRgb yellow = qRgb(255, 255, 0), green = qRgb(0, 255, 0);
    // The runs of columns first..first+count, the newest (largest column) at
    // the right and first in the list, as the chart lists them.
    auto runs = [&](int first, int count, double pixelsPerColumn) {
        std::vector<Run> r;
        for (int n = count - 1; n >= 0; n--) {
            const int c = first + n, x = 20 + (int)(n * pixelsPerColumn);
            const int top = 60 + (c * 37) % 50;
            r.push_back({x, top, top + (c % 5), yellow});
            r.push_back({x, 100 - c % 7, 101, green});
        }
        return r;
    };
    auto draw = [&](MainWindow::ChartPicture &chart, const std::vector<Run> &r, size_t moved) {
        w.recordedLayer = w.GetLayer(0, 1);
        w.recordedReadouts.clear();
        w.DispBegin(0, 1);
        w.DrawChartRuns(chart, r, moved);
        w.DispEnd();
        w.recordedLayer = nullptr;
        return w.recordedReadouts.empty() ? QRect() : w.recordedReadouts[0].rect;
    };
    const struct {
        const char *name;
        int steps;
        double pixelsPerColumn;
    } cases[] = {{"one column", 1, 1}, {"three columns", 3, 1}, {"two columns of half a pixel", 2, 0.5},
                 {"one column of half a pixel", 1, 0.5}, {"a whole chart but one", 39, 1}};
    for (const auto &c : cases) {
        MainWindow::ChartPicture chart, fresh;
        draw(chart, runs(0, 40, c.pixelsPerColumn), 0);
        const std::vector<Run> after = runs(c.steps, 40, c.pixelsPerColumn);
        const QRect changed = draw(chart, after, 2 * (size_t)c.steps);
        draw(fresh, after, 0);
        EXPECT_EQ(chart.image, fresh.image) << c.name;
        // The newest column is among what changed.
        EXPECT_TRUE(changed.contains(after[0].x, after[0].top)) << c.name;
        EXPECT_TRUE(draw(chart, after, 0).isEmpty()) << c.name;
    }
}

} // namespace
