// The eye pages and the eye-window arbitration: REF SET, the display the
// fitted eye unit allows, and what the windows in EYE mode show when one
// more enters the mode through the key operations.

#include "mode_page_fixture.h"

using namespace mode_page;

namespace {

enum { ID_EYE = 4, ID_EYE_NEW = 9, ID_3G = 10, ID_EYE_3G = 11 };

class EyePage : public ModePage {
protected:
    void SetUp() override
    {
        ModePage::SetUp();
        unit(3, ID_EYE, ID_EYE_NEW);  // an eye unit that lets windows share it
        mode(0, MODE_EYE);
        // Four windows on screen.
        tPanel.displayMultiMode = last_mem_area.lstPanel.displayMultiMode = 1;
    }
    T_EYE &eye(short w) { return last_mem_area.lstPresetData[w].pstEye; }
    short window_mode(short w) { return last_mem_area.lstPresetData[w].pstDisplay.mode; }
};

// REF SET with XY SEL = Tr moves both cursors a fifth of their span toward
// each other, whichever lies above.
TEST_F(EyePage, RefSetClosesTheTrCursors)
{
    struct Case {
        short ref, delta, refAfter, deltaAfter;
    };
    for (const Case &c : {Case{100, 200, 120, 180}, Case{200, 100, 180, 120}, Case{0, 7, 1, 6}}) {
        tEyeD.eyeCurXYsel = 2;
        tEyeD.eyeCurValYRef = c.ref, tEyeD.eyeCurValYDelta = c.delta;
        window->TagEyeExec(14, nullptr);
        EXPECT_EQ(only(sent(), {1302, 1303}), (std::vector<Set>{{1302, 0, c.refAfter}, {1303, 0, c.deltaAfter}}))
            << c.ref << " to " << c.delta;
        EXPECT_EQ(eye(0).eyeCurValYRef, c.refAfter);
        EXPECT_EQ(eye(0).eyeCurValYDelta, c.deltaAfter);
        EXPECT_EQ(tEyeD.eyeCurXYsel, 0);
    }
    tEyeD.eyeCurXYsel = 0;  // X: nothing moves
    window->TagEyeExec(14, nullptr);
    EXPECT_TRUE(only(sent(), {1302, 1303}).empty());
}

// A 3G input without a 3G eye unit always shows JITTER and hides MODE; a 3G
// eye unit lets it choose; a plain SDI input keeps its display.
TEST_F(EyePage, ModeFollowsTheEyeUnitAndInput)
{
    struct Case {
        const char *what;
        short inputReal, eyeReal, display;
        short modeKey, displayAfter;
    };
    const Case cases[] = {
        {"3G input, older eye unit", ID_3G, ID_EYE_NEW, 0, 1, 1},
        {"3G input, 3G eye unit", ID_3G, ID_EYE_3G, 0, 0, 0},
        {"SDI input, older eye unit", ID_SDI, ID_EYE_NEW, 1, 0, 1},
        {"SDI input, 3G eye unit", ID_SDI, ID_EYE_3G, 1, 1, 0},
    };
    for (const Case &c : cases) {
        unit(0, ID_SDI, c.inputReal);
        unit(3, ID_EYE, c.eyeReal);
        tEyeD.eyeDisplay = eye(0).eyeDisplay = c.display;
        window->TagEyeDispExec(0, nullptr);
        EXPECT_EQ(*eyeTopMenu[1].flag->state, c.modeKey) << c.what;
        EXPECT_EQ(tEyeD.eyeDisplay, c.displayAfter) << c.what;
        const std::vector<Set> forced =
            c.display == c.displayAfter ? std::vector<Set>{} : std::vector<Set>{{1357, 0, c.displayAfter}, {1356, 0, c.displayAfter}};
        EXPECT_EQ(only(sent(), {1356, 1357}), forced) << c.what;
    }
}

// A fourth window entering EYE sends all four to the waveform.
TEST_F(EyePage, AFourthEyeWindowSendsAllToWaveform)
{
    for (short w = 1; w < 4; w++)
        mode(w, MODE_EYE), eye(w).eyeDisplay = w % 2;
    window->SerachEyeMode(0);
    for (short w = 0; w < 4; w++)
        EXPECT_EQ(window_mode(w), MODE_WFM) << "window " << w;
}

// Two windows on one slot and link end up showing EYE and JITTER; a window
// on another slot sends the others to the waveform.
TEST_F(EyePage, WindowsShareTheEyeUnitOnOneLink)
{
    mode(1, MODE_EYE);
    eye(1).eyeDisplay = 0;
    eye(0).eyeDisplay = 0;
    window->SerachEyeMode(0);
    EXPECT_EQ(window_mode(1), MODE_EYE);
    EXPECT_EQ(eye(1).eyeDisplay, 0);
    EXPECT_EQ(eye(0).eyeDisplay, 1);
    EXPECT_EQ(only(sent(), {1356}), (std::vector<Set>{{1356, 0, 1}}));

    unit(1, ID_SDI);
    last_mem_area.lstPresetData[2].pstDisplay.inputNo = 1;
    mode(2, MODE_EYE);
    window->SerachEyeMode(2);
    EXPECT_EQ(window_mode(2), MODE_EYE);
    EXPECT_EQ(window_mode(0), MODE_WFM);
    EXPECT_EQ(window_mode(1), MODE_WFM);
}

// LINK SELECT only for dual-link inputs; a window without input has a
// single link and reads no slot record.
TEST_F(EyePage, LinkSelectOnlyForDualLink)
{
    struct Case {
        short input, linkFormat, linkSelect;
    };
    for (const Case &c : {Case{0, 0, 1}, Case{0, 3, 1}, Case{0, 1, 0}, Case{0, 2, 0}, Case{-1, 1, 1}}) {
        last_mem_area.lstPresetData[0].pstDisplay.inputNo = c.input;
        last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat = c.linkFormat;
        window->TagEyeDispExec(0, nullptr);
        EXPECT_EQ(*eyeTopMenu[5].flag->state, c.linkSelect) << "input " << c.input << ", link format " << c.linkFormat;
    }
}

// The eye cursor's unit key offers sec, Hz, UIp-p for X and V, % for Y,
// with REF SET only for Y in %; the newer eye unit's FILTER adds TIMING and
// ALIGNMENT; the jitter GAIN MAG reaches all four windows.
TEST_F(EyePage, SubPageListsFollowTheDrawingHandler)
{
    tEyeD.eyeCurXYsel = 0;
    window->TagEyeDispExec(0, nullptr);
    EXPECT_EQ(offered(eyeCursorMenu[2].pop), (std::vector<std::string>{"sec", "Hz", "UIp-p"}));
    EXPECT_EQ(*eyeCursorMenu[4].flag->state, 1);
    tEyeD.eyeCurXYsel = 1;
    eye(0).eyeCurUnitY = 1;
    window->TagEyeDispExec(0, nullptr);
    EXPECT_EQ(offered(eyeCursorMenu[2].pop), (std::vector<std::string>{"V", "%"}));
    EXPECT_EQ(*eyeCursorMenu[4].flag->state, 0);
    EXPECT_EQ(offered(eyeEyeMenu[3].pop),
              (std::vector<std::string>{"100kHz", "1kHz", "100Hz", "10Hz", "TIMING", "ALIGNMENT"}));

    realDisp = eyeJitterMenu;
    realPopDisp = nullptr;
    tEyeD.jitSwpGainGain = 0;
    sent();
    window->MenuDisp(1, 0);
    EXPECT_EQ(offered(realPopDisp), (std::vector<std::string>{"X1", "X2", "X8"}));
    window->MenuDisp(1, 0);
    EXPECT_EQ(only(sent(), {1309}), (std::vector<Set>{{1309, 0, 1}, {1309, 1, 1}, {1309, 2, 1}, {1309, 3, 1}}));
}

// The searches skip the window asked about.
TEST_F(EyePage, SearchesSkipTheAskingWindow)
{
    mode(2, MODE_EYE), eye(2).eyeDisplay = 1;
    mode(3, MODE_EYE), eye(3).eyeDisplay = 0;
    EXPECT_EQ(window->GetEyeWindowSearch(0), 2);
    EXPECT_EQ(window->GetEyeWindowSearch(2), 2);
    EXPECT_EQ(window->GetEyeItemSearch(0, 1), 2);
    EXPECT_EQ(window->GetEyeItemSearch(2, 1), -1);
    EXPECT_EQ(window->GetEyeNoItemSearch(0), 2);
}

} // namespace
