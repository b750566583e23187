// The menu engine on the offscreen main window: key presses walk the pages,
// open and step the pop-up lists, edit values and run the page handlers
// (stand-ins that record their calls); entering a mode draws its top page;
// each window's page is kept as its page code.

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <cstdio>

#include "screen_fixture.h"

namespace {

const QColor SELECTED(0, 85, 255);

// The key's label lines joined by blanks, as a reader sees the panel.
std::string shown(QPushButton *b) { return b->text().simplified().toStdString(); }

class MenuEngine : public ScreenTest {
protected:
    // Window 0 is active and shows an SDI unit in slot 0, in display mode `mode`.
    MainWindow &sdi_window(short mode)
    {
        last_mem_area.lstBoadId.idSlot[0] = 1;
        last_mem_area.lstPresetData[0].pstDisplay.inputNo = 0;
        last_mem_area.lstPresetData[0].pstDisplay.mode = mode;
        memset(tWaveDisp, 0, sizeof(tWaveDisp));
        memset(tVectorDisp, 0, sizeof(tVectorDisp));
        MainWindow &w = make_window();
        w.pageHandlerLog.clear();
        w.menuTaskLog.clear();
        w.topPageSetFlag = 0;
        return w;
    }
    // The tags the executing handlers were run with.
    std::vector<short> executed(const char *handler)
    {
        std::vector<short> out;
        for (const MainWindow::PageHandlerCall &c : window->pageHandlerLog)
            if (std::string(c.handler) == handler)
                out.push_back(c.tag);
        return out;
    }
    void expire() { QMetaObject::invokeMethod(window->listBoxTimer, "timeout"); }
};

TEST_F(MenuEngine, NavigatingKeyShowsItsNextPage)
{
    MainWindow &w = sdi_window(0);
    realDisp = waveTopMenu2;
    w.MenuDisp(1, 0);
    EXPECT_EQ(realDisp, waveGainMenu);
    EXPECT_EQ(shown(w.function_1), "GAIN VARIABLE OFF");  // the key shows its value
    EXPECT_EQ(shown(w.function_7), "up menu");
    // A knob step never navigates.
    realDisp = waveTopMenu2;
    w.MenuDisp(1, 0);
    realDisp = waveTopMenu2;
    w.MenuDisp(0, 5);
    EXPECT_EQ(realDisp, waveTopMenu2);
    // A handler that asks to stay keeps the page, once.
    w.menuMoveCtrl = 1;
    w.MenuDisp(1, 0);
    EXPECT_EQ(realDisp, waveTopMenu2);
    EXPECT_EQ(w.menuMoveCtrl, 0);
    w.menuMoveCtrl = 2;
    w.MenuDisp(1, 0);
    EXPECT_EQ(realDisp, waveGainMenu);
}

// First press shows the list and changes nothing; a second within the list
// time steps to the next line and runs its tag; after the list closed by
// itself a press shows it again unchanged.
TEST_F(MenuEngine, ListKeyShowsThenSteps)
{
    MainWindow &w = sdi_window(1);
    realDisp = vectorTopMenu2;
    tVectorD.modeVec5bar = 0;
    w.MenuDisp(4, 0);
    EXPECT_TRUE(w.listBox5->isVisible());
    EXPECT_EQ(w.listBox5->count(), 4);
    EXPECT_EQ(w.listBox5->currentRow(), 0);
    EXPECT_EQ(tVectorD.modeVec5bar, 0);
    EXPECT_TRUE(executed("TagVectorExec").empty());

    w.MenuDisp(4, 0);
    EXPECT_EQ(tVectorD.modeVec5bar, 1);
    EXPECT_EQ(w.listBox5->currentRow(), 1);
    EXPECT_EQ(executed("TagVectorExec"), std::vector<short>{11});
    EXPECT_EQ(executed("TagVectorDispExec"), std::vector<short>{11});
    EXPECT_EQ(shown(w.function_5), "DISPLAY 5BAR");

    expire();
    EXPECT_FALSE(w.listBox5->isVisible());
    w.MenuDisp(4, 0);
    EXPECT_TRUE(w.listBox5->isVisible());
    EXPECT_EQ(tVectorD.modeVec5bar, 1);
    EXPECT_EQ(executed("TagVectorExec").size(), 1u);

    // The last line wraps to the first.
    tVectorD.modeVec5bar = 3;
    w.MenuDisp(4, 0);
    EXPECT_EQ(tVectorD.modeVec5bar, 0);
}

// A hand-made page: key 0 a list of nine lines with 4 and 5 withheld, key 1
// a value, key 2 an action, key 3 a list of one selectable line.
class FixturePage : public MenuEngine {
protected:
    void SetUp() override
    {
        MenuEngine::SetUp();
        variable = 0;
        number = 126;
        for (int i = 0; i < 9; i++) {
            texts[i] = "LINE " + std::to_string(i);
            lines[i] = {int16_t(i == 4 || i == 5), texts[i].c_str(), &lineFlag, 0, i < 8 ? &lines[i + 1] : nullptr,
                        &listValue};
        }
        single[0] = {0, "ONLY", &lineFlag, 0, &single[1], &singleValue};
        single[1] = {1, "HELD", &lineFlag, 0, nullptr, &singleValue};
        for (int k = 0; k < 7; k++)
            page[k] = {k, "", nullptr, &plain, nullptr, nullptr, nullptr, &none, &knob};
        page[0].line1 = "LIST";
        page[0].pop = lines;
        page[1].line1 = "VALUE";
        page[1].value = &numberValue;
        page[2].line1 = "ACTION";
        page[2].flag = &actionFlag;
        page[3].line1 = "SINGLE";
        page[3].pop = single;
    }
    int16_t variable, number, one = 0;
    std::string texts[9];
    FLAG plain = {0, &STATE_ON, 0, 0}, lineFlag = {21, &STATE_ON, 0, 0}, actionFlag = {5, &STATE_ON, 0, 0};
    VALUE none = {&menuDataDammy, 0, 0, 0, 0, 1.0f, nullptr};
    VALUE listValue = {&variable, 0, 8, 0, 0, 1.0f, nullptr};
    VALUE singleValue = {&one, 0, 1, 0, 0, 1.0f, nullptr};
    VALUE numberValue = {&number, 10, 127, -128, 0, 1.0f, nullptr};
    uint8_t knob = 99;
    SUB_POP lines[9], single[2];
    TOP page[7];
};

TEST_F(FixturePage, WithheldLinesKeepTheirPositions)
{
    MainWindow &w = sdi_window(0);
    realDisp = page;
    variable = 6;
    EXPECT_EQ(w.MainPopDisply(0, &variable, 7, 9, lines), &lines[6]);
    ASSERT_EQ(w.listBox1->count(), 7);
    EXPECT_EQ(w.listBox1->item(4)->text().toStdString(), "LINE 6");
    EXPECT_EQ(w.listBox1->item(6)->text().toStdString(), "LINE 8");
    EXPECT_EQ(w.listBox1->currentRow(), 4);
    variable = 4;
    EXPECT_EQ(w.MainPopDisply(0, &variable, 7, 9, lines), nullptr);
    // The key's value line still names the withheld line.
    EXPECT_STREQ(w.MenuPopStatusGet(0), "LINE 4");
    // Stepping skips the withheld positions.
    variable = 3;
    w.MenuDisp(0, 0);
    w.MenuDisp(0, 0);
    EXPECT_EQ(variable, 6);
    // A line whose state is not 0 takes no number.
    int16_t hidden = 1;
    FLAG gone = {21, &hidden, 0, 0};
    lines[0].flag = &gone;
    EXPECT_STREQ(w.MenuPopStatusGet(0), "LINE 7");
}

TEST_F(FixturePage, ListWithOneSelectableLineNeverChanges)
{
    MainWindow &w = sdi_window(0);
    realDisp = page;
    w.MenuDisp(3, 0);
    w.MenuDisp(3, 0);
    w.MenuDisp(3, 0);
    EXPECT_EQ(one, 0);
}

TEST_F(FixturePage, ValueKeyStepsWithinItsRangeAndResets)
{
    MainWindow &w = sdi_window(0);
    realDisp = page;
    w.MenuDisp(1, 0);
    EXPECT_EQ(number, 126);
    EXPECT_EQ(tEtc, 99);
    EXPECT_EQ(executed("TagWaveExec"), std::vector<short>{99});  // the knob code is the tag
    w.MenuDisp(1, 3);
    EXPECT_EQ(number, 127);
    EXPECT_EQ(shown(w.function_2), "VALUE 127");
    w.MenuDisp(1, 4095);
    EXPECT_EQ(number, 10);
    w.MenuDisp(1, -200);
    EXPECT_EQ(number, -128);
    // Found out of range when drawn: back to the initial value.
    number = 500;
    w.MainMenuDisply(255, page, -1);
    EXPECT_EQ(number, 10);
}

TEST_F(FixturePage, ActionKeyRunsItsTagAndStaysHighlightedForOneAndAHalfSeconds)
{
    MainWindow &w = sdi_window(0);
    realDisp = page;
    w.MenuDisp(2, 0);
    EXPECT_EQ(executed("TagWaveExec"), std::vector<short>{5});
    EXPECT_EQ(background(w.function_3), SELECTED);
    EXPECT_TRUE(w.listBoxTimer->isActive());
    EXPECT_EQ(w.listBoxTimer->interval(), 1500);
    expire();
    EXPECT_NE(background(w.function_3), SELECTED);
    // Blank keys do nothing.
    w.pageHandlerLog.clear();
    w.MenuDisp(5, 0);
    EXPECT_TRUE(w.pageHandlerLog.empty());
}

// A page's preselected key is highlighted on entry and puts its knob code
// in force; the value line shows the value as the key's kind shows it.
TEST_F(MenuEngine, PreselectedKeyAndValueLines)
{
    MainWindow &w = sdi_window(0);
    realDisp = waveTopMenu2;
    tWaveD.inten = 12;
    w.MenuDisp(0, 0);
    EXPECT_EQ(realDisp, waveIntenMenu);
    EXPECT_EQ(background(w.function_1), SELECTED);
    EXPECT_EQ(tEtc, 47);
    EXPECT_EQ(shown(w.function_1), "WFM INTEN 12");
    w.MenuDisp(0, -3);  // the knob acts on the preselected key
    EXPECT_EQ(tWaveD.inten, 9);

    last_mem_area.lstPresetData[0].pstDisplay.mode = 2;
    tPictureD.gainR = 80;
    tPictureD.huemapSclUpper = 2000;  // out of range: drawn as its initial value
    realDisp = pictureGainMenu;
    w.MainMenuDisply(255, pictureGainMenu, -1);
    EXPECT_EQ(shown(w.function_1), "R GAIN 0.80");
    realDisp = pictureHmMenu;
    w.MainMenuDisply(255, pictureHmMenu, -1);
    EXPECT_EQ(shown(w.function_2), "UPPER% 100.0");
    EXPECT_EQ(tPictureD.huemapSclUpper, 1000);
}

// Panel 0 is the second row (the option-key editor's): drawn there with its
// selected key highlighted, blank or not, and without value lines or a
// change of the knob code.
TEST_F(MenuEngine, SecondPanelDrawsThePageOnTheSecondRow)
{
    MainWindow &w = sdi_window(0);
    realDisp = waveTopMenu2;
    w.MainMenuDisply(255, waveTopMenu2, -1);
    tEtc = 3;
    w.MainMenuDisply(2, waveIntenMenu, 0);
    EXPECT_EQ(shown(w.function_1_2), "WFM INTEN");
    EXPECT_EQ(shown(w.function_1), "INTEN / SCALE");
    EXPECT_EQ(background(w.function_3_2), SELECTED);
    EXPECT_NE(background(w.function_2_2), SELECTED);
    EXPECT_EQ(tEtc, 3);
}

// In recall mode a key's value line is the name of the preset it recalls:
// the first line of its file, numbered from 0.
TEST_F(MenuEngine, RecallKeysShowTheStoredPresetNames)
{
    MainWindow &w = sdi_window(0);
    last_mem_area.lstPanel.presetMode = 2;
    tDispQt.recallNumber = 6;
    mkdir("/mnt/pst/PST", 0755);
    FILE *f = fopen("/mnt/pst/PST/6.ktg", "w");
    ASSERT_NE(f, nullptr);
    fputs("EVENING NEWS\nsettings\n", f);
    fclose(f);
    remove("/mnt/pst/PST/7.ktg");
    snprintf(tRecallFunc[0], 20, " NO. %2d", 7);
    snprintf(tRecallFunc[1], 20, " NO. %2d", 8);
    realDisp = recallTopMenu;
    w.MainMenuDisply(255, recallTopMenu, -1);
    EXPECT_EQ(shown(w.function_1), "NO. 7 EVENING NE WS");
    EXPECT_EQ(shown(w.function_2), "NO. 8");
    tRecallDisp[0] = 1;  // a hidden key shows no name
    EXPECT_STREQ(w.MenuPresetStatusGet(0), "");
    tRecallDisp[0] = 0;
    tDispQt.recallNumber = 0;
    memset(tRecallFunc, 0, sizeof(tRecallFunc));
}

TEST_F(MenuEngine, EnteringWaveformModeShowsTheWaveformTopPage)
{
    MainWindow &w = sdi_window(0);
    w.menuExec(0, 0, -1);
    EXPECT_EQ(realDisp, waveTopMenu2);
    EXPECT_EQ(shown(w.function_1), "INTEN / SCALE");
    EXPECT_EQ(shown(w.function_2), "GAIN / SWEEP");
    EXPECT_EQ(shown(w.function_4), "CURSOR");
    EXPECT_EQ(shown(w.function_5), "ARRANGE");
    EXPECT_EQ(shown(w.function_6), "COLOR SYSTEM");
    EXPECT_EQ(tEtc, 50);
    ASSERT_EQ(w.menuTaskLog.size(), 1u);
    EXPECT_EQ(w.menuTaskLog[0].task, 0);
    EXPECT_EQ(w.menuTaskLog[0].tag, 255);
    EXPECT_EQ(w.menuTaskLog[0].kind, 2);
    EXPECT_EQ(w.menuTaskLog[0].window, 0);
    EXPECT_EQ(executed("TagWaveDispExec"), std::vector<short>{255});
}

// The vector top page with the option pages off is the top page of the
// window's vector display type, under the name vectorTopMenu0.
TEST_F(MenuEngine, VectorTopPageFollowsTheDisplayType)
{
    MainWindow &w = sdi_window(1);
    last_mem_area.lstPresetData[0].pstVector.modeVec5bar = tVectorD.modeVec5bar = 3;
    w.menuExec(0, 1, -1);
    EXPECT_EQ(realDisp, vectorTopMenu0);
    EXPECT_STREQ(vectorTopMenu0[0].line1, "SCALE");
    EXPECT_EQ(vectorTopMenu0[0].next, vectorCieScaleMenu);
    last_mem_area.lstPresetData[0].pstVector.modeVec5bar = tVectorD.modeVec5bar = 0;
    w.menuExec(0, 1, -1);
    EXPECT_EQ(vectorTopMenu0[4].pop, vectorTopMenu2[4].pop);
    // A composite unit has its own family's page.
    last_mem_area.lstBoadId.idSlot[0] = 5;
    w.menuExec(0, 1, -1);
    EXPECT_EQ(realDisp, csVecTopMenu);
}

TEST_F(MenuEngine, PageCodeRestoresTheFirstPageOfItsCode)
{
    MainWindow &w = sdi_window(1);
    w.RecallMenuDataMake(0, vector5BarTabMenu, 0);
    const T_DISPLAY &d = last_mem_area.lstPresetData[0].pstDisplay;
    EXPECT_EQ(d.menuUp, 1);
    EXPECT_EQ(d.menuDown, 5);
    EXPECT_EQ(tDisplay.menuUp, 1);
    realDisp = nullptr;
    w.RecallMenuDataGet(0);
    EXPECT_EQ(realDisp, vecSetupMenu);
    // A page outside the list records 255 and 255, which restores no page.
    TOP unlisted[7] = {};
    w.RecallMenuDataMake(0, unlisted, 0);
    EXPECT_EQ(d.menuUp, 255);
    EXPECT_EQ(d.menuDown, 255);
    realDisp = waveTopMenu;
    w.RecallMenuDataGet(0);
    EXPECT_EQ(realDisp, nullptr);
    EXPECT_EQ(w.MenuCheck(unlisted), 0xFFFF);
    EXPECT_EQ(w.MenuCheck(mpegTopMenu), 0x1300);
}

} // namespace
