// The system pages and the unit-name hand-over on the offscreen main window
// against a fake c_core.

#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "analog_output.h"
#include "comment.h"
#include "general.h"
#include "store_page_fixture.h"

namespace {

class SystemPage : public ModePageTest {
protected:
    // The window in system mode on instrument model `model`.
    void make(int16_t model) { Start(nullptr, model, 8); }
    // Unit names shown, `given` by their index, the others empty.
    static void names(std::initializer_list<std::pair<int, const char *>> given)
    {
        memset(&tUnitDisp, 0, sizeof(tUnitDisp));
        tUnitDisp.disp = 1;
        for (auto &n : given)
            strcpy(tUnitDisp.name[n.first], n.second);
    }
};

// On the second model with nothing to set up in slot 2 and an analog output
// unit in slot 4, UNIT3 SETUP shows and opens the analog output form for
// slot 4; UNIT5, UNIT6 and KEY LOCK are hidden; the sixth top key is ASPECT.
TEST_F(SystemPage, SecondModelUnit3StandsForTheAnalogOutput)
{
    make(1);
    unit(1, 1);
    unit(4, 8);
    window->iniSystemTopF6();
    window->TagSystemDispExec(0, nullptr);
    EXPECT_EQ(tSystemDisp[2], 0);
    EXPECT_EQ(tSystemDisp[4], 1);
    EXPECT_EQ(tSystemDisp[5], 1);
    EXPECT_EQ(tSystemDisp[11], 1);
    EXPECT_EQ(*systemUnitSetupMenu[2].flag->state, 0);
    EXPECT_EQ(*systemUnitSetupMenu[4].flag->state, 1);
    EXPECT_STREQ(systemTopMenu[5].line1, "ASPECT ");
    EXPECT_EQ(systemTopMenu[5].flag->tag, 15);

    window->TagSystemExec(3, nullptr);
    ASSERT_EQ(tDispQt.formNo, 28);
    EXPECT_EQ(window->tabAnalogOutput->GetTagData(), 4);
    EXPECT_EQ(tSystemDisp[7], 1);
}

// Which units have a setup form behind a UNIT key, by board type and slot.
TEST_F(SystemPage, UnitKeysByBoardType)
{
    make(0);
    struct Case {
        int slot;
        int16_t id;
        short flag;
    };
    for (const Case &c : {Case{1, 1, 0}, Case{1, 6, 0}, Case{4, 8, 0}, Case{1, 3, 0}, Case{4, 3, 1}, Case{5, 7, 1},
                          Case{1, 5, 1}, Case{1, 63, 1}}) {
        unit(c.slot, c.id);
        EXPECT_EQ(window->TagSlotFlag(short(c.slot)), c.flag) << c.slot << " " << c.id;
        unit(c.slot, 63);
    }
    tSystemD.etherSelect = 0;
    tSystemD.etherTimeServerSelect = 1;
    window->TagSystemDispExec(0, nullptr);
    EXPECT_EQ(tSystemDisp[6], 1);  // DHCP: no address keys
    EXPECT_EQ(tSystemDisp[8], 1);  // time server: no DATE&TIME keys
    window->iniSystemTopF6();
    EXPECT_STREQ(systemTopMenu[5].line1, "LCD");
    EXPECT_EQ(systemTopMenu[5].flag->tag, 14);
}

// The date page: the knob steps each date word within its limits (the year
// 1970 to 2038) and sends it; CLOCK SET then asks c_core to set the clock
// from the words it holds (101).
TEST_F(SystemPage, DateKeysStepWithinTheirLimitsThenClockSet)
{
    make(0);
    struct Case {
        unsigned short key;
        int16_t T_SYSTEM::*field;
        short from, step, to;
    };
    const Case cases[] = {
        {0, &T_SYSTEM::dateYear, 2036, 1, 2037},  {0, &T_SYSTEM::dateYear, 2037, 5, 2038},
        {0, &T_SYSTEM::dateYear, 1971, -5, 1970}, {1, &T_SYSTEM::dateMonth, 12, 1, 12},
        {1, &T_SYSTEM::dateMonth, 2, -3, 1},      {2, &T_SYSTEM::dateDay, 30, 4, 31},
        {3, &T_SYSTEM::dateHour, 23, 1, 23},      {3, &T_SYSTEM::dateHour, 1, -2, 0},
        {4, &T_SYSTEM::dateMinute, 58, 3, 59},    {5, &T_SYSTEM::dateSecond, 30, 4, 34},
    };
    realDisp = systemDateMenu;
    for (const Case &c : cases) {
        const int id = 44 + c.key;
        tSystemD.*c.field = c.from;
        window->MenuDisp(c.key, 0);  // the key takes the knob
        EXPECT_EQ(only(sent(), {id}), (std::vector<Set>{{id, 0, c.from}})) << id;
        window->func_nob_set(8, c.step);
        EXPECT_EQ(tSystemD.*c.field, c.to) << id << " from " << c.from;
        EXPECT_EQ(only(sent(), {id}), (std::vector<Set>{{id, 0, c.to}})) << id << " from " << c.from;
    }
    window->MenuDisp(6, 0);  // CLOCK SET
    const std::vector<Set> set = only(sent(), {44, 45, 46, 47, 48, 49, 101});
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(std::get<0>(set[0]), 101);
    const T_SYSTEM &stored = last_mem_area.lstSystem;
    EXPECT_EQ((std::vector<int>{stored.dateYear, stored.dateMonth, stored.dateDay, stored.dateHour, stored.dateMinute,
                                stored.dateSecond}),
              (std::vector<int>{1970, 1, 31, 0, 59, 34}));
}

// Editing unit 2 B's name (item 15) on the general form: the keyboard opens
// with the name, its up key brings back the general form on its unit-name
// page with the new name and the multi-display choice made before, none
// applied.
TEST_F(SystemPage, UnitNameEditReturnsToTheGeneralForm)
{
    make(0);
    names({{0, "SDI"}, {3, "OLD"}});
    tPanel.displayMultiMode = 0;
    tDispQt.generalFlag = 1;
    realDisp = systemTopMenu;
    window->MenuDisp(1, 0);  // PLATFORM SETUP
    ASSERT_EQ(tDispQt.formNo, 26);
    ASSERT_EQ(realDisp, systemTabPlatformMenu);
    GENERAL *form = window->tabGeneral;
    form->checkMulti4->click();  // pending
    window->TabChangeTab(-1);    // NAME SETUP
    form->lineUnit2_B->setFocus();
    form->SlotSelect();
    ASSERT_EQ(form->getSelect(), 15);
    window->TabEditMode();
    ASSERT_EQ(tDispQt.formNo, 21);
    EXPECT_EQ(realDisp, systemCommnetMenu);
    EXPECT_NE(pBackupSystemD, nullptr);
    EXPECT_EQ(window->tabComment->FlagExec().toStdString(), "OLD");
    window->tabComment->TextClr();
    window->tabComment->init("NEW", 0);  // as typed on the keyboard

    window->MenuDisp(6, 0);
    ASSERT_EQ(tDispQt.formNo, 26);
    EXPECT_EQ(realDisp, systemTabPlatformMenu);
    EXPECT_EQ(pBackupSystemD, nullptr);
    form = window->tabGeneral;
    EXPECT_EQ(form->tabMaster->currentWidget(), form->TabNameSet);
    EXPECT_EQ(form->lineUnit2_B->text(), "NEW");
    EXPECT_TRUE(form->checkMulti4->isChecked());
    T_UNIT_DISP shown = form->FlagExec_UnitDisp(tUnitDisp);
    EXPECT_STREQ(shown.name[3], "NEW");
    EXPECT_STREQ(shown.name[0], "SDI");
    EXPECT_STREQ(tUnitDisp.name[3], "OLD");
    EXPECT_EQ(tPanel.displayMultiMode, 0);
    window->TabErase(1);
    tDispQt.generalFlag = 0;
}

// The keyboard's soft keys on a unit name: "=>" twice and DELETE on the
// seven-character name "ABCDEFG" of unit 2 B (five cells "ABCDE") leave
// "ABDE " (the fifth cell blank, the sixth and seventh characters not
// coming in); the up key gives it back to that name only.
TEST_F(SystemPage, DeleteKeyOnAUnitName)
{
    make(0);
    names({{2, "2/A"}, {3, "ABCDEFG"}, {4, "3/A"}});
    tDispQt.generalFlag = 1;
    window->TabMake(26, -1);
    GENERAL *form = window->tabGeneral;
    window->TabChangeTab(-1);
    form->lineUnit2_B->setFocus();
    form->SlotSelect();
    window->TabEditMode();
    ASSERT_EQ(tDispQt.formNo, 21);
    ASSERT_EQ(realDisp, systemCommnetMenu);
    EXPECT_EQ(window->tabComment->FlagExec().toStdString(), "ABCDE");
    window->MenuDisp(4, 0);  // =>
    window->MenuDisp(4, 0);
    window->MenuDisp(1, 0);  // DELETE
    EXPECT_EQ(window->tabComment->FlagExec().toStdString(), "ABDE ");
    window->MenuDisp(6, 0);  // up menu
    ASSERT_EQ(tDispQt.formNo, 26);
    form = window->tabGeneral;
    EXPECT_EQ(form->lineUnit2_B->text(), "ABDE ");
    const T_UNIT_DISP shown = form->FlagExec_UnitDisp(tUnitDisp);
    EXPECT_STREQ(shown.name[2], "2/A");
    EXPECT_STREQ(shown.name[3], "ABDE ");
    EXPECT_STREQ(shown.name[4], "3/A");
    window->TabErase(1);
    tDispQt.generalFlag = 0;
}

// Closing the keyboard otherwise than by its up key ends the hand-over: the
// general form opens next from the live records.
TEST_F(SystemPage, ClosingTheKeyboardEndsTheHandOver)
{
    make(0);
    names({{2, "LIVE"}});
    tPanel.displayMultiMode = 0;
    tDispQt.generalFlag = 1;
    window->TabMake(26, -1);
    GENERAL *form = window->tabGeneral;
    form->checkMulti4->click();
    window->TabChangeTab(-1);
    form->lineUnit2_A->setFocus();
    form->SlotSelect();
    ASSERT_EQ(form->getSelect(), 14);
    window->TagChangeCommentDisp();
    ASSERT_EQ(tDispQt.formNo, 21);
    window->TabErase(1);
    EXPECT_EQ(pBackupSystemD, nullptr);
    window->TabMake(26, -1);
    form = window->tabGeneral;
    EXPECT_EQ(form->lineUnit2_A->text(), "LIVE");
    EXPECT_TRUE(form->checkMulti2->isChecked());
    window->TabErase(1);
    tDispQt.generalFlag = 0;
}

} // namespace
