// The CIE diagram and colour-temperature cursors and the vector marker of
// an SDI window's vector display on the offscreen main window.

#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "menu_layer.h"
#include "overlay_fixture.h"

namespace {

// Shared setup for the cursor tests: window 0 shows an SDI input in vector mode with modeVec5bar
// at 3, and marker() switches it to the edition-14 marker display where a test needs that.
class CieCursor : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        show(0, ID_SDI, MODE_VECTOR, 2).pstVector.modeVec5bar = 3;
        last_mem->lstPanel.displayNo = 0;
    }
    void TearDown() override
    {
        // The edition is a global that outlives the fixture, so a 14 left here would carry over
        // into later tests.
        tDebugMenu[DEBUG_MENU_EDITION] = 0;
        OverlayTest::TearDown();
    }
    T_VECTOR &vector() { return win(0).pstVector; }
    // The edition-14 marker of window 0 at (h, v).
    void marker(int16_t h, int16_t v)
    {
        tDebugMenu[DEBUG_MENU_EDITION] = 14;
        vector().modeVec5bar = 0, vector().marker = 1;
        vector().markerH = h, vector().markerV = v;
    }
};

TEST_F(CieCursor, KnobStepsAndLayoutClamps)
{
    // Knob steps of 2 move the cursor 2, but steps of 3 move it 9, in both directions: from 240, d
    // = 3 gives 249 and d = -3 gives 231.
    struct Case {
        int d, moved;
    } cases[] = {{3, 9}, {2, 2}, {-2, -2}, {-3, -9}, {0, 0}};
    for (const Case &c : cases) {
        // Homing before each case keeps the moves from adding up, so every result counts from 240
        // and 352.
        window->initCieDiaCursorHPos(0);
        window->initCieTempCursorVPos(0);
        window->CieCursorPosMove(0, c.d, 0);
        window->CieTempCursorPosMove(0, 0, c.d);
        EXPECT_EQ(window->m_cieDiaCursor_x[0], 240 + c.moved) << c.d;
        EXPECT_EQ(window->m_cieTempCursor_y[0], 352 + c.moved) << c.d;
    }
    // From one window to two: the scale redraw pulls the diagram cursor in.
    window->m_cieDiaCursor_x[0] = 700;
    layout(0, 0);
    window->disp_scale(0, -1);
    EXPECT_EQ(window->m_cieDiaCursor_x[0], 504);
    // Four windows with the source lines shown: y at most 608.
    layout(0, 1);
    last_mem->lstSystem.sourceMode = 1;
    window->CieTempCursorPosMove(0, 0, 200);
    EXPECT_EQ(window->m_cieTempCursor_y[0], 608);
}

TEST_F(CieCursor, HomePositionsReadTheSameCoordinates)
{
    // Starting all four coordinates at 3 means each home function has to write its own one for the
    // readings below to come out.
    window->m_cieDiaCursor_x[0] = window->m_cieDiaCursor_y[0] = 3;
    window->m_cieTempCursor_x[0] = window->m_cieTempCursor_y[0] = 3;
    for (void (MainWindow::*home)(short) :
         {&MainWindow::initCieDiaCursorVPos, &MainWindow::initCieDiaCursorHPos, &MainWindow::initCieTempCursorVPos,
          &MainWindow::initCieTempCursorHPos})
        (window.get()->*home)(0);
    for (short mode : {0, 1}) {
        vector().cieMode = mode;
        const std::vector<std::string> drawn = texts([&] { window->WriteParam(0); });
        EXPECT_EQ(cell(drawn, 768, 96), "15:X : 0.312") << mode;
        EXPECT_EQ(cell(drawn, 768, 128), "15:Y : 0.329") << mode;
    }
}

TEST_F(CieCursor, MarkerBeyondTheScaleIsClippedBlinksAndReadsUnscaled)
{
    marker(512, 0);
    vector().gainMag = 1;  // x5
    int shown = 0, hidden = 0;
    std::vector<std::string> drawn;
    // The blink may start in either phase, so eight calls only have to catch the marker both shown
    // and hidden.
    for (int call = 0; call < 8; call++) {
        // The log has to start empty on each call, since an empty log afterwards is what counts as
        // hidden.
        window->lineLog.clear();
        drawn = texts([&] { window->PrintVecMkrCursor(0); });
        if (window->lineLog.empty()) {
            hidden++;
            continue;
        }
        shown++;
        ASSERT_EQ(window->lineLog.size(), 2u);
        const MainWindow::LineCall &h = window->lineLog[0];
        EXPECT_EQ(std::vector<int>({h.x1, h.y1, h.x2, h.y2, h.code}), std::vector<int>({489, 0, 509, 0, 16}));
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
    // The texts come from the eighth call, whichever phase it was in, so the readout must not
    // blink with the marker.
    EXPECT_EQ(cell(drawn, 320, 100), "16: OVER ");
    // 243.8 is 512 / 2.1; the x5 gain does not enter the value.
    EXPECT_EQ(cell(drawn, 320, 190), "15:Cb  = 243.8%");
    EXPECT_EQ(cell(drawn, 320, 160), "15:deg =   0");

    // At the centre: green, no OVER, zeros.
    marker(0, 0);
    window->lineLog.clear();
    drawn = texts([&] { window->PrintVecMkrCursor(0); });
    ASSERT_EQ(window->lineLog.size(), 2u);
    EXPECT_EQ(window->lineLog[0].code, 17);
    EXPECT_EQ(cell(drawn, 320, 100), "");
    EXPECT_EQ(cell(drawn, 320, 130), "15: d  =   0.0%");
    EXPECT_EQ(cell(drawn, 320, 220), "15:Cr  =   0.0%");
}

TEST_F(CieCursor, MarkerMovesAreSent)
{
    marker(0, 0);
    window->VectorCursorKnob(0, 3, 0);
    window->VectorCursorKnob(0, 0, -1);
    EXPECT_EQ(vector().markerH, 9);
    EXPECT_EQ(tVectorD.markerH, 9);
    // The sets arrive in call order, with the horizontal value under id 803 and the vertical one
    // under 802.
    EXPECT_EQ(only_ids(sent(), {802, 803}), (std::vector<SentSet>{{803, 0, 9}, {802, 0, -1}}));
    // From -1 this goes far past the lower end, so the value stops at -384.
    window->VectorCursorKnob(0, 0, -600);
    EXPECT_EQ(vector().markerV, -384);
    window->initVecMkrCursorHPos(0);
    EXPECT_EQ(vector().markerH, 0);
    EXPECT_EQ(tVectorD.markerH, 0);
}

} // namespace
