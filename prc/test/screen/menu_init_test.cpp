// The start-up and restore of the menus of the four windows and the check
// of the page on the soft keys, on the offscreen main window against a fake
// c_core.

#include "fake_core.h"
#include "screen_fixture.h"

namespace {

class MenuInit : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore(answer_from(image)));
        memset(&tPanel, 0, sizeof(tPanel));
        // SDI units in slots 0 and 3, an eye unit in slot 1, slot 2 empty;
        // window w shows slot w.
        const int16_t boards[6] = {1, 4, 63, 1, 63, 63};
        for (int s = 0; s < 6; s++)
            last_mem_area.lstBoadId.idSlot[s] = last_mem_area.lstRealBoadId.idSlot[s] = boards[s];
        for (int w = 0; w < 4; w++)
            win(w).pstDisplay.inputNo = w;
        make_window();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
    }
    PRESET_DATA_ST &win(int w) { return last_mem_area.lstPresetData[w]; }
    void page_code(int w, uint16_t code)
    {
        win(w).pstDisplay.menuUp = code >> 8;
        win(w).pstDisplay.menuDown = code & 0xFF;
    }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
};

// At start-up each window takes its stored page; a window without a
// displayable unit gets the dummy page, one whose stored code names no page
// the waveform top page in waveform mode; the active window's page is on
// the soft keys; the unit names are set.
TEST_F(MenuInit, StartUpRestoresEveryWindowsPage)
{
    page_code(0, 0x0003);  // waveGainMenu
    page_code(3, 0xFFFF);
    win(3).pstDisplay.mode = 1;
    window->ini_pcb();
    EXPECT_EQ(chRealDisp[0], waveGainMenu);
    EXPECT_EQ(chRealDisp[1], waveDummyMenu);
    EXPECT_EQ(chRealDisp[2], waveDummyMenu);
    EXPECT_EQ(chRealDisp[3], waveTopMenu2);
    EXPECT_EQ(win(3).pstDisplay.mode, 0);
    EXPECT_EQ(realDisp, waveGainMenu);
    EXPECT_STREQ(tUnitDisp.name[0], " 1/A ");
    EXPECT_STREQ(tUnitDisp.name[7], " 4/B ");
    EXPECT_EQ(tDispQt.idle, 1);
}

// A page that may not stay: a check answers 1 and changes nothing; without
// the check the page's parent takes its place with the family's mode.
TEST_F(MenuInit, PagesThatMayNotStayGoToTheirParent)
{
    struct Case {
        TOP *page;
        int checked;
        TOP *replacement;
        short pictureMode, statusMode;  // -1: unchanged
    };
    const Case cases[] = {
        {pictureCfMenu, 1, pictureTopMenu, 0, -1},
        {pictureCsLogWrMenu, 1, pictureCsLogMenu, 6, -1},
        {statusCf2Menu, 1, statusDumpMenu, -1, 1},
        {statusNetQTabMenu, 1, statusNetQMenu, -1, 8},
        {audioDolbyTabMenu, 1, audioTopMenu, -1, -1},
        {captureCfMenu, 1, captureCfMenu, -1, -1},  // kept, also without the check
        {waveGainMenu, 0, waveGainMenu, -1, -1},
    };
    for (const Case &c : cases) {
        win(0).pstPicture.mode = win(0).pstStatSdi.statusMode = 9;
        realDisp = c.page;
        EXPECT_EQ(window->RealDispMenuCheck(1, 0), c.checked);
        EXPECT_EQ(realDisp, c.page);
        EXPECT_EQ(window->RealDispMenuCheck(0, 0), 0);
        EXPECT_EQ(realDisp, c.replacement);
        EXPECT_EQ(win(0).pstPicture.mode, c.pictureMode == -1 ? 9 : c.pictureMode);
        EXPECT_EQ(win(0).pstStatSdi.statusMode, c.statusMode == -1 ? 9 : c.statusMode);
    }
    // The CM data page stays in edition 7 only.
    realDisp = statusCmDataMenu;
    tDebugMenu[DEBUG_MENU_EDITION] = 7;
    EXPECT_EQ(window->RealDispMenuCheck(1, 0), 0);
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
    EXPECT_EQ(window->RealDispMenuCheck(1, 0), 1);
}

// A window restored without drawing while the panel was in CAPTURE is back
// in its own display mode.
TEST_F(MenuInit, RestoreWithoutDrawingLeavesTheInstrumentWideMode)
{
    win(0).pstDisplay.mode = 1;
    last_mem_area.lstPanel.captureMode = 1;
    realDisp = captureTopMenu;
    window->menuMainSubExec(0, 0, 0);
    EXPECT_EQ(last_mem_area.lstPanel.captureMode, 0);
    EXPECT_EQ(window->GetDispMode(0, 0), 1);
}

} // namespace
