// The frames of the four display windows: their places in the one-, two-
// and four-window layouts, and the window marker, the colour of the active
// frame's bevel. The frames stay disabled, so Qt draws their bevel from the
// disabled colour group of their palette; only that group is ever replaced.

#include "win_main.h"

#include <QFrame>

#include <algorithm>

#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"

namespace {

// These must stay above `FRAME_GROUPS`: objects at namespace scope are initialised in the order
// they are written within a file, and the table copies these two colours.
const QColor RGB_BLACK(0, 0, 0), RGB_WHITE(255, 255, 255);
// Words of the service-menu record with the frame colour, 0-255 each.
enum { DEBUG_MENU_FRAME_RED = 23, DEBUG_MENU_FRAME_GREEN = 24, DEBUG_MENU_FRAME_BLUE = 25 };

// The roles of a colour group, in the order of the table below.
const QPalette::ColorRole GROUP_ROLES[16] = {
    QPalette::WindowText, QPalette::Button,     QPalette::Light,      QPalette::Midlight,
    QPalette::Dark,       QPalette::Mid,        QPalette::Text,       QPalette::BrightText,
    QPalette::ButtonText, QPalette::Base,       QPalette::Window,     QPalette::Shadow,
    QPalette::Highlight,  QPalette::HighlightedText, QPalette::Link,  QPalette::LinkVisited,
};

// One row per role: marker, single, grey, dark and other group.
const QColor FRAME_GROUPS[16][5] = {
    {RGB_WHITE, RGB_WHITE, RGB_WHITE, RGB_WHITE, QColor(128, 128, 128)},
    {QColor(0, 85, 255), RGB_BLACK, QColor(192, 192, 192), QColor(20, 20, 20), QColor(40, 40, 40)},
    {QColor(127, 170, 255), RGB_BLACK, RGB_WHITE, QColor(20, 10, 30), QColor(60, 60, 60)},
    {QColor(63, 127, 255), RGB_BLACK, QColor(223, 223, 223), QColor(20, 14, 24), QColor(46, 46, 46)},
    {QColor(0, 42, 127), RGB_BLACK, QColor(96, 96, 96), QColor(20, 20, 10), QColor(20, 20, 20)},
    {QColor(0, 57, 170), QColor(0, 57, 170), QColor(0, 57, 170), QColor(0, 57, 170), QColor(26, 26, 26)},
    {RGB_WHITE, RGB_WHITE, RGB_WHITE, RGB_WHITE, QColor(128, 128, 128)},
    {RGB_WHITE, RGB_WHITE, RGB_WHITE, RGB_WHITE, RGB_WHITE},
    {RGB_WHITE, RGB_WHITE, RGB_WHITE, RGB_WHITE, QColor(128, 128, 128)},
    {RGB_BLACK, RGB_BLACK, RGB_BLACK, RGB_BLACK, RGB_BLACK},
    {RGB_BLACK, RGB_BLACK, RGB_BLACK, RGB_BLACK, QColor(32, 32, 32)},
    {RGB_BLACK, RGB_BLACK, RGB_BLACK, RGB_BLACK, RGB_BLACK},
    {QColor(0, 0, 128), QColor(0, 0, 128), QColor(0, 0, 128), QColor(0, 0, 128), QColor(0, 0, 128)},
    {RGB_WHITE, RGB_WHITE, RGB_WHITE, RGB_WHITE, RGB_WHITE},
    {RGB_BLACK, RGB_BLACK, RGB_BLACK, RGB_BLACK, QColor(0, 0, 255)},
    {RGB_BLACK, RGB_BLACK, RGB_BLACK, RGB_BLACK, QColor(255, 0, 255)},
};

// A palette of Qt 3's default construction: every role of every group black.
QPalette black_palette()
{
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole r : GROUP_ROLES)
            p.setColor(g, r, RGB_BLACK);
    return p;
}

// The palette whose disabled group is `group` (a group kept in the active
// group of its palette).
QPalette with_disabled_group(const QPalette &group)
{
    // Starting from black leaves the active and inactive groups black, so a frame painted from
    // either of those would show no marker colour. Example: the marker group's Button (0, 85,
    // 255), kept as an active colour, comes out as the disabled Button.
    QPalette p = black_palette();
    for (QPalette::ColorRole r : GROUP_ROLES)
        p.setColor(QPalette::Disabled, r, group.color(QPalette::Active, r));
    return p;
}

} // namespace

// Any number outside 1-3 gives `frame0`, negative ones included, so callers get a frame for every
// input.
QFrame *MainWindow::GetFrame(short window)
{
    switch (window) {
    case 1: return frame1;
    case 2: return frame2;
    case 3: return frame3;
    default: return frame0;
    }
}

void MainWindow::InitFrame()
{
    // `eventFilter` picks the colour group from `isEnabled()`. An enabled frame would be drawn
    // from the active group, which `with_disabled_group` leaves black.
    for (QFrame *f : {frame0, frame1, frame2, frame3})
        f->setEnabled(false);
    // The order here must match the columns of `FRAME_GROUPS`, since `g` indexes both. Running
    // this again puts the table's colours back over those set by `FrameColorChange`.
    QPalette *groups[5] = {&frameMarkerGroup, &frameSingleGroup, &frameGreyGroup, &frameDarkGroup, &frameOtherGroup};
    for (int g = 0; g < 5; g++) {
        *groups[g] = black_palette();
        for (int r = 0; r < 16; r++)
            groups[g]->setColor(QPalette::Active, GROUP_ROLES[r], FRAME_GROUPS[r][g]);
    }
}

void MainWindow::SetGeometryFrameSize()
{
    // The single-window choice goes before `displayMultiMode`. In the two-window layout the pair
    // holding `displayNo` is placed: 3 gives windows 2 and 3. A number or mode outside the handled
    // ones moves no frame.
    if (tPanel.displayMultiSel == 1) {
        SetGeoMetryFrameOne(tPanel.displayNo);
    } else if (tPanel.displayMultiMode == 0) {
        if (tPanel.displayNo == 0 || tPanel.displayNo == 1)
            SetGeoMetryFrameTwo(0, 1);
        else if (tPanel.displayNo == 2 || tPanel.displayNo == 3)
            SetGeoMetryFrameTwo(2, 3);
    } else if (tPanel.displayMultiMode == 1) {
        SetGeometryFrameMulti();
    }
    // Runs for every layout, because the choice of colours depends on `displayMultiSel` and
    // `displayNo` as well as on the marker setting.
    SelectFrameMulti((unsigned char)(tPanel.displayNo & 0xFF));
}

void MainWindow::SetGeoMetryFrameOne(short window)
{
    QFrame *f = GetFrame(window);
    // The other frames are neither hidden nor moved, so this one has to be on top to cover them.
    f->raise();
    f->setGeometry(0, 28, 1024, 652);
    EraseStatusLabelMiniAll();
    SetFunctionDisp(tDispQt.functionHidden, -1);
}

void MainWindow::SetGeoMetryFrameTwo(short left, short right)
{
    QFrame *l = GetFrame(left), *r = GetFrame(right);
    // Both halves are raised because the other pair may still lie in the same area. Together they
    // fill the 1024 by 652 pixels that one window takes.
    l->raise();
    l->setGeometry(0, 28, 512, 652);
    r->show();
    r->raise();
    r->setGeometry(512, 28, 512, 652);
    SetDualBarMini();
    SetFunctionDisp(tDispQt.functionHidden, -1);
}

void MainWindow::SetGeometryFrameMulti()
{
    // No raising is needed among the four: the quarters do not overlap. The lower row starts at 28
    // + 326 = 354 and ends at 680, as the one-window frame does.
    SetGeometryFrame_0();
    SetGeometryFrame_1();
    SetGeometryFrame_2();
    SetGeometryFrame_3();
    SetMultiBarMini();
    SetFunctionDisp(tDispQt.functionHidden, -1);
}

void MainWindow::SetGeometryFrame_0() { frame0->setGeometry(0, 28, 512, 326); }
void MainWindow::SetGeometryFrame_1() { frame1->setGeometry(512, 28, 512, 326); }
void MainWindow::SetGeometryFrame_2() { frame2->setGeometry(0, 354, 512, 326); }
void MainWindow::SetGeometryFrame_3() { frame3->setGeometry(512, 354, 512, 326); }

void MainWindow::SelectFrameMulti(unsigned char active)
{
    // A single window takes its own group whatever the marker setting is. Otherwise 0 selects the
    // dark group, 2 the grey one and any other value the marker group.
    const int16_t marker = last_mem->lstSystem.windowMarker;
    const QPalette &group = tPanel.displayMultiSel == 1 ? frameSingleGroup
                            : marker == 0              ? frameDarkGroup
                            : marker == 2              ? frameGreyGroup
                                                       : frameMarkerGroup;
    const QPalette marked = with_disabled_group(group), other = with_disabled_group(frameOtherGroup);
    for (short w = 0; w < 4; w++) {
        // With marker 0 all four frames get the same palette, so none stands out. Frames are
        // compared rather than numbers, so an `active` of 255 (a `displayNo` of -1 after the mask)
        // marks `frame0`, as `GetFrame` does.
        const bool isActive = marker == 0 || GetFrame(active) == GetFrame(w);
        GetFrame(w)->setPalette(isActive ? marked : other);
    }
}

void MainWindow::FrameColorChange()
{
    // The mask keeps each part within the 0-255 that QColor accepts; a word of 256 counts as 0.
    const QColor base(tDebugMenu[DEBUG_MENU_FRAME_RED] & 0xFF, tDebugMenu[DEBUG_MENU_FRAME_GREEN] & 0xFF,
                      tDebugMenu[DEBUG_MENU_FRAME_BLUE] & 0xFF);
    int h, s, v;
    base.getHsv(&h, &s, &v);
    // The shades keep the hue and change saturation and value in integer steps, with the value of
    // the two lighter ones capped at 100. Example: base (60, 0, 0) has s 255 and v 60, giving
    // light s 127, v 90; midlight s 191, v 75; dark s 255, v 30. A grey base has hue -1, which
    // `fromHsv` takes as no hue.
    const QColor light = QColor::fromHsv(h, s / 2, std::min(v + v / 2, 100));
    const QColor midlight = QColor::fromHsv(h, 3 * s / 4, std::min(v + v / 2 - v / 4, 100));
    const QColor dark = QColor::fromHsv(h, s, v / 2);
    frameMarkerGroup.setColor(QPalette::Active, QPalette::Button, base);
    frameMarkerGroup.setColor(QPalette::Active, QPalette::Light, light);
    frameMarkerGroup.setColor(QPalette::Active, QPalette::Midlight, midlight);
    frameMarkerGroup.setColor(QPalette::Active, QPalette::Dark, dark);
    // The frames hold palettes built from copies of the groups, so the new colours reach them only
    // when `SelectFrameMulti` runs again, which this call ends with.
    SetGeometryFrameSize();
}

void MainWindow::ShowFrameAll()
{
    // All four are shown whatever the layout; where they overlap, the stacking order left by the
    // last raise decides which is seen.
    for (QFrame *f : {frame0, frame1, frame2, frame3})
        f->show();
}

void MainWindow::EraseFrameAll()
{
    // Hiding keeps each frame's geometry and palette, so `ShowFrameAll` brings them back as they
    // were.
    for (QFrame *f : {frame0, frame1, frame2, frame3})
        f->hide();
}
