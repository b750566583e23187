// The loudness form off screen: its two pages as built (widgets, the channel
// grid, the wiring of every box, the focus chain), the measurement modes
// with their presets, the knob edits, the trigger and the channel mapping,
// each read back from the widgets and from FlagExec.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "loudness_setting.h"

namespace {

const char *const MAIN_ROWS[] = {"L", "R", "C", "LFE", "Ls", "Rs"};
const char *const SUB_ROWS[] = {"Rl", "Rr"};

// A stored record: BS1770-2 presets, STEREO main mapping L..Rs on CH1..CH6,
// sub OFF, trigger OFF.
T_AUDIO_CONFIG Record()
{
    T_AUDIO_CONFIG c{};
    c.audLoudMeasureMode = 0;
    c.audLoudTargetLevel = -240;
    c.audLoudLfeGain = 1;
    c.audLoudLfeGainValue = 3;
    c.audLoudBlockSize = 400;
    c.audLoudOverlapSize = 75;
    c.audLoudAbsGating = 1;
    c.audLoudAbsGatingLevel = -70;
    c.audLoudRelGating = 1;
    c.audLoudRelGatingLevel = -10;
    c.audLoudShorttermAve = 30;
    c.audLoudMomentaryAve = 4;
    c.audLoudTriggerStartHour = 1;
    c.audLoudTriggerStartMin = 2;
    c.audLoudTriggerStartSec = 3;
    c.audLoudTriggerEndHour = 4;
    c.audLoudTriggerEndMin = 5;
    c.audLoudTriggerEndSec = 6;
    c.audLoudChModeMain = 1;
    c.audLoudLch = 0, c.audLoudRch = 1, c.audLoudCch = 2, c.audLoudLFEch = 3, c.audLoudLsch = 4, c.audLoudRsch = 5;
    c.audLoudRlch = 0, c.audLoudRrch = 1;
    return c;
}

class LoudnessForm : public ::testing::Test {
protected:
    // A fresh form; the last one hidden before it goes, so that a value
    // field loses the focus while the form is whole.
    void SetUp() override
    {
        TearDown();
        form = std::make_unique<LOUDNESS>();
    }
    void TearDown() override
    {
        if (form)
            form->hide();
        form.reset();
    }
    void Open(const T_AUDIO_CONFIG &c, short ch = 0, short dolby = 1) { form->FlagInit(c, 1, ch, 0, dolby); }
    // Shown and active, so that the focus selects the value fields.
    void Show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // A real click on a box of either page.
    void Click(QCheckBox *box)
    {
        QWidget *page = box->parentWidget();
        form->tabMaster->setCurrentWidget(page);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
    }
    // A knob turn on a value field: focused, selected, stepped.
    void Turn(QLineEdit *field, short delta)
    {
        field->setFocus();
        form->SlotSelect();
        ASSERT_NE(form->getSelect(), SetupForm::NO_FIELD) << field->objectName().toStdString();
        form->setData(delta);
    }
    QCheckBox *Box(const std::string &row, const std::string &box) const
    {
        return form->findChild<QCheckBox *>(QString::fromStdString("checkChannel_" + row + "_" + box));
    }
    T_AUDIO_CONFIG Exec() { return form->FlagExec(Record()); }

    std::unique_ptr<LOUDNESS> form;
};

// --- as built ---------------------------------------------------------------

// Two pages of 56 and 96 widgets at a fixed 1024 x 652; the channel grid by
// its rule: box n at x 40 + 80n in the main rows, 120 + 80n in the sub
// rows, Non_Connection at 770 in the main rows only.
TEST_F(LoudnessForm, PagesAndChannelGridAsBuilt)
{
    EXPECT_EQ(form->size(), QSize(1024, 652));
    EXPECT_EQ(form->objectName(), "LOUDNESS");
    ASSERT_EQ(form->tabMaster->count(), 2);
    EXPECT_EQ(form->tabMaster->tabText(0), "LOUDNESS SETTING");
    EXPECT_EQ(form->tabMaster->tabText(1), "CHANNEL MAPPING");
    EXPECT_EQ(form->tab->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 56);
    EXPECT_EQ(form->TabPage->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 96);
    EXPECT_EQ(form->findChildren<QCheckBox *>().size(), 89);

    for (int k = 0; k < 6; k++) {
        for (int n = 1; n <= 8; n++) {
            QCheckBox *b = Box(MAIN_ROWS[k], "ch" + std::to_string(n));
            ASSERT_TRUE(b) << MAIN_ROWS[k] << n;
            EXPECT_EQ(b->geometry(), QRect(40 + 80 * n, 120 + 60 * k, 80, 30)) << MAIN_ROWS[k] << n;
            EXPECT_EQ(b->text(), QString("CH%1").arg(n));
        }
        QCheckBox *non = Box(MAIN_ROWS[k], "Non");
        ASSERT_TRUE(non);
        EXPECT_EQ(non->geometry(), QRect(770, 120 + 60 * k, 210, 30));
        EXPECT_EQ(non->text(), "Non_Connection");
    }
    for (int k = 0; k < 2; k++) {
        EXPECT_FALSE(Box(SUB_ROWS[k], "Non"));
        for (int n = 1; n <= 8; n++)
            EXPECT_EQ(Box(SUB_ROWS[k], "ch" + std::to_string(n))->geometry(),
                      QRect(120 + 80 * n, k == 0 ? 500 : 570, 80, 30));
    }
    EXPECT_EQ(form->textLabel_Rlch->text(), "Sub Lch");
    EXPECT_EQ(form->textLabel_Rrch->text(), "Sub Rch");
    EXPECT_EQ(form->textLabel_EndTime->text(), "End   Time");
    const QString stars(34, '*');
    EXPECT_EQ(form->textLabel_trigger_message->text(), stars + "\n" + stars + "\n" + stars);
    EXPECT_EQ(form->textLabel_trigger_message->font().pointSize(), 12);
    EXPECT_EQ(form->line4->geometry(), QRect(28, 329, 970, 20));
    EXPECT_EQ(form->line4->frameShape(), QFrame::HLine);
}

// Every one of the 89 boxes reaches a slot of its own, which checks it; a
// second click on a checked box leaves it checked.
TEST_F(LoudnessForm, EveryBoxReachesItsSlot)
{
    int wired = 0;
    for (QCheckBox *b : form->findChildren<QCheckBox *>()) {
        emit b->clicked(false);
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
        wired += b->isChecked();
    }
    EXPECT_EQ(wired, 89);
    Show();
    Click(form->checkChannel_R_ch3);
    Click(form->checkChannel_R_ch3);
    EXPECT_TRUE(form->checkChannel_R_ch3->isChecked());
    EXPECT_FALSE(form->checkChannel_R_Non->isChecked());
}

// The chain over the 98 boxes and fields: the first page's rows, then the
// mode rows and the grid row by row.
TEST_F(LoudnessForm, FocusChainRunsOverBothPages)
{
    std::vector<std::string> expected = {"checkMeasureMode_Bs", "checkMeasureMode_Arib", "checkMeasureMode_Ebu",
                                         "checkMeasureMode_Atsc", "checkLfeOn", "checkLfeOff", "lineLfeGain",
                                         "lineShorttermAve", "lineMomentaryAve", "checkResponse_Shortterm",
                                         "checkResponse_Momentary", "checkTrigger_Off", "checkTrigger_Remote",
                                         "checkTrigger_Time", "checkTrigger_Mute", "lineTriggerStart_Hour",
                                         "lineTriggerStart_Min", "lineTriggerStart_Sec", "lineTriggerEnd_Hour",
                                         "lineTriggerEnd_Min", "lineTriggerEnd_Sec", "checkLoudChannelMode_Mono",
                                         "checkLoudChannelMode_Stereo", "checkLoudChannelMode_51",
                                         "checkLoudChannelMode_Custom", "checkLoud_Sub_mono", "checkLoud_Sub_stereo",
                                         "checkLoud_Sub_off"};
    for (const char *r : MAIN_ROWS) {
        for (int n = 1; n <= 8; n++)
            expected.push_back(std::string("checkChannel_") + r + "_ch" + std::to_string(n));
        expected.push_back(std::string("checkChannel_") + r + "_Non");
    }
    for (const char *r : SUB_ROWS)
        for (int n = 1; n <= 8; n++)
            expected.push_back(std::string("checkChannel_") + r + "_ch" + std::to_string(n));
    ASSERT_EQ(expected.size(), 98u);

    std::vector<std::string> chain = {form->checkMeasureMode_Bs->objectName().toStdString()};
    for (QWidget *w = form->checkMeasureMode_Bs->nextInFocusChain(); w != form->checkMeasureMode_Bs;
         w = w->nextInFocusChain())
        if ((qobject_cast<QCheckBox *>(w) || qobject_cast<QLineEdit *>(w)) && form->isAncestorOf(w))
            chain.push_back(w->objectName().toStdString());
    EXPECT_EQ(chain, expected);
}

// --- measurement ------------------------------------------------------------

// Each mode box shows its presets and unit words and returns its code.
TEST_F(LoudnessForm, ModesShowTheirPresets)
{
    struct Case {
        QCheckBox *LOUDNESS::*box;
        short mode, target, thold;
        const char *targetText, *range, *unit, *gateUnit, *abs, *rel, *overlap;
    };
    const Case cases[] = {
        {&LOUDNESS::checkMeasureMode_Bs, 0, -240, 0, "-24.0", nullptr, "LKFS", "LKFS", "-70.0", "-10.0", "75"},
        {&LOUDNESS::checkMeasureMode_Arib, 1, -240, 1, "-24.0", "( -25.0 ~ -23.0 )", "LKFS", "LKFS", "-70.0",
         "-10.0", "75"},
        {&LOUDNESS::checkMeasureMode_Ebu, 2, -230, 1, "-23.0", "( -24.0 ~ -22.0 )", "LUFS", "LUFS", "-70.0",
         "-10.0", "75"},
        {&LOUDNESS::checkMeasureMode_Atsc, 3, -240, 2, "-24.0", "( -26.0 ~ -22.0 )", "LKFS", "", "-----", "-----",
         "0"},
    };
    Open(Record());
    Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Click(form.get()->*c.box);
        for (QCheckBox *b : {form->checkMeasureMode_Bs, form->checkMeasureMode_Arib, form->checkMeasureMode_Ebu,
                             form->checkMeasureMode_Atsc})
            EXPECT_EQ(b->isChecked(), b == form.get()->*c.box);
        EXPECT_EQ(form->textTagetLevel->text(), c.targetText);
        EXPECT_EQ(form->textThold->isHidden(), c.range == nullptr);
        if (c.range) {
            EXPECT_EQ(form->textThold->text(), c.range);
        }
        EXPECT_EQ(form->textTagetLevelUnit->text(), c.unit);
        EXPECT_EQ(form->textAbsGatingUnit->text(), c.gateUnit);
        EXPECT_EQ(form->textRelGatingUnit->text(), c.gateUnit);
        EXPECT_EQ(form->textAbsGating->text().trimmed(), c.abs);
        EXPECT_EQ(form->textRelGating->text().trimmed(), c.rel);
        EXPECT_EQ(form->textOverlapSize->text().trimmed(), c.overlap);
        EXPECT_EQ(form->textBlockSize->text(), "  400");
        const T_AUDIO_CONFIG r = Exec();
        EXPECT_EQ(r.audLoudMeasureMode, c.mode);
        EXPECT_EQ(r.audLoudTargetLevel, c.target);
        EXPECT_EQ(r.audLoudErrThold, c.thold);
    }
}

// The form opens on the record's values, not the mode's presets: the range
// is whole units round the target's whole part, a negative tolerance as its
// size, and returned as stored.
TEST_F(LoudnessForm, OpensOnTheStoredValues)
{
    struct Case {
        short target, thold;
        const char *targetText, *range;
    };
    const Case cases[] = {{-230, 1, "-23.0", "( -24.0 ~ -22.0 )"},
                          {-235, 1, "-23.5", "( -24.0 ~ -22.0 )"},
                          {-240, -2, "-24.0", "( -26.0 ~ -22.0 )"},
                          {-1000, 0, "-100.0", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        SetUp();
        T_AUDIO_CONFIG r = Record();
        r.audLoudMeasureMode = 1;
        r.audLoudTargetLevel = c.target;
        r.audLoudErrThold = c.thold;
        Open(r);
        EXPECT_TRUE(form->checkMeasureMode_Arib->isChecked());
        EXPECT_EQ(form->textTagetLevel->text(), c.targetText);
        EXPECT_EQ(form->textThold->isHidden(), c.range == nullptr);
        if (c.range) {
            EXPECT_EQ(form->textThold->text(), c.range);
        }
        EXPECT_EQ(Exec().audLoudErrThold, c.thold);
        EXPECT_EQ(Exec().audLoudTargetLevel, c.target);
    }
}

// The checked mode box again brings back every preset, the knob-edited
// averaging times too; the averaging fields stop at 2 and 100.
TEST_F(LoudnessForm, CheckedModeRestoresItsPresetsAndTheKnobStopsAtTheRange)
{
    T_AUDIO_CONFIG r = Record();
    r.audLoudMeasureMode = 2;
    r.audLoudTargetLevel = -200;
    r.audLoudOverlapSize = 10;
    r.audLoudShorttermAve = 2;
    r.audLoudMomentaryAve = 90;
    Open(r);
    Show();
    EXPECT_EQ(form->getSelect(), SetupForm::NO_FIELD);
    Turn(form->lineMomentaryAve, 30);
    EXPECT_EQ(form->lineMomentaryAve->text(), "10000");
    EXPECT_EQ(Exec().audLoudMomentaryAve, 100);
    Turn(form->lineShorttermAve, -1);
    EXPECT_EQ(form->lineShorttermAve->text(), "200");
    Turn(form->lineShorttermAve, 5);
    EXPECT_EQ(form->lineShorttermAve->text(), "700");

    Click(form->checkMeasureMode_Ebu);
    EXPECT_TRUE(form->checkMeasureMode_Ebu->isChecked());
    const T_AUDIO_CONFIG e = Exec();
    EXPECT_EQ(e.audLoudTargetLevel, -230);
    EXPECT_EQ(e.audLoudOverlapSize, 75);
    EXPECT_EQ(e.audLoudShorttermAve, 30);
    EXPECT_EQ(e.audLoudMomentaryAve, 4);
    EXPECT_EQ(form->lineShorttermAve->text(), "3000");
    EXPECT_EQ(form->lineMomentaryAve->text(), "400");
}

// A response outside the codes opens on Short Term and comes back as 0; the
// gating switches pass through; LFE OFF disables its field and still
// returns its value.
TEST_F(LoudnessForm, ResponseIsAlwaysWrittenAndTheGatingSwitchesPassThrough)
{
    T_AUDIO_CONFIG r = Record();
    r.audLoudResponse = 5;
    r.audLoudAbsGating = 7;
    r.audLoudRelGating = 9;
    r.audLoudLfeGain = 0;
    r.audLoudLfeGainValue = 6;
    Open(r);
    EXPECT_TRUE(form->checkResponse_Shortterm->isChecked());
    EXPECT_FALSE(form->checkResponse_Momentary->isChecked());
    EXPECT_FALSE(form->lineLfeGain->isEnabled());
    EXPECT_EQ(form->lineLfeGain->text(), "6");
    T_AUDIO_CONFIG in = Record();
    in.audLoudAbsGating = 7;
    in.audLoudRelGating = 9;
    const T_AUDIO_CONFIG out = form->FlagExec(in);
    EXPECT_EQ(out.audLoudResponse, 0);
    EXPECT_EQ(out.audLoudAbsGating, 7);
    EXPECT_EQ(out.audLoudRelGating, 9);
    EXPECT_EQ(out.audLoudLfeGain, 0);
    EXPECT_EQ(out.audLoudLfeGainValue, 6);

    r.audLoudResponse = 1;
    SetUp();
    Open(r);
    EXPECT_TRUE(form->checkResponse_Momentary->isChecked());
    EXPECT_EQ(Exec().audLoudResponse, 1);
}

// --- trigger ----------------------------------------------------------------

// Timecode shows the times and the SDI note, Remote only the remote note,
// OFF and Mute neither; the times are returned whatever the trigger.
TEST_F(LoudnessForm, TriggerShowsTimesAndNote)
{
    struct Case {
        short trigger;
        bool times;
        const char *note;
    };
    const Case cases[] = {
        {0, false, nullptr},
        {3, false, nullptr},
        {2, true, "In SDI GENERAL SETUP, please\nconfirm an item of Time Code\nisn't Real Time."},
        {1, false, "In PLATFORM REMOTE SETUP, please\nconfirm an item of Remote Select\nis Recall and Loudness."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trigger);
        SetUp();
        T_AUDIO_CONFIG r = Record();
        r.audLoudTrigger = c.trigger;
        r.audLoudTriggerEndHour = 0;  // before the start: kept
        Open(r);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 form->textLabel_StartTime, form->textLabel_EndTime, form->lineTriggerStart_Hour,
                 form->lineTriggerStart_Min, form->lineTriggerStart_Sec, form->lineTriggerEnd_Hour,
                 form->lineTriggerEnd_Min, form->lineTriggerEnd_Sec, form->textLabel_colon1, form->textLabel_colon2,
                 form->textLabel_colon3, form->textLabel_colon4})
            EXPECT_EQ(w->isHidden(), !c.times) << w->objectName().toStdString();
        EXPECT_EQ(form->textLabel_trigger_message->isHidden(), c.note == nullptr);
        if (c.note) {
            EXPECT_EQ(form->textLabel_trigger_message->text(), c.note);
        }
        const T_AUDIO_CONFIG out = Exec();
        EXPECT_EQ(out.audLoudTrigger, c.trigger);
        EXPECT_EQ(out.audLoudTriggerStartSec, 3);
        EXPECT_EQ(out.audLoudTriggerEndHour, 0);
        EXPECT_EQ(out.audLoudTriggerEndSec, 6);
    }
}

// The time fields stop at their limits and never carry.
TEST_F(LoudnessForm, TriggerTimesStopAtTheirLimits)
{
    T_AUDIO_CONFIG r = Record();
    r.audLoudTrigger = 2;
    r.audLoudTriggerStartSec = 58;
    Open(r);
    Show();
    Turn(form->lineTriggerStart_Sec, 5);
    EXPECT_EQ(form->lineTriggerStart_Sec->text(), "59");
    Turn(form->lineTriggerEnd_Hour, 30);
    EXPECT_EQ(form->lineTriggerEnd_Hour->text(), "23");
    Turn(form->lineTriggerStart_Min, -9);
    const T_AUDIO_CONFIG out = Exec();
    EXPECT_EQ(out.audLoudTriggerStartSec, 59);
    EXPECT_EQ(out.audLoudTriggerStartMin, 0);
    EXPECT_EQ(out.audLoudTriggerStartHour, 1);
    EXPECT_EQ(out.audLoudTriggerEndHour, 23);
}

// --- channel mapping ----------------------------------------------------------

// A row on Non_Connection takes its default channel when a mode other than
// CUSTOM is chosen; CUSTOM again keeps it.
TEST_F(LoudnessForm, NonConnectionTakesTheDefaultChannel)
{
    T_AUDIO_CONFIG r = Record();
    r.audLoudChModeMain = 3;
    r.audLoudRch = 8;
    Open(r);
    Show();
    EXPECT_TRUE(form->checkChannel_R_Non->isChecked());
    EXPECT_EQ(Exec().audLoudRch, 8);
    Click(form->checkLoudChannelMode_Stereo);
    EXPECT_TRUE(form->checkChannel_R_ch2->isChecked());
    EXPECT_FALSE(form->checkChannel_R_Non->isChecked());
    EXPECT_EQ(Exec().audLoudRch, 1);
    Click(form->checkLoudChannelMode_Custom);
    EXPECT_TRUE(form->checkChannel_R_ch2->isChecked());
    EXPECT_EQ(Exec().audLoudRch, 1);
    EXPECT_EQ(Exec().audLoudChModeMain, 3);

    SetUp();
    r.audLoudLch = r.audLoudRch = r.audLoudCch = r.audLoudLFEch = r.audLoudLsch = r.audLoudRsch = 8;
    Open(r);
    Show();
    Click(form->checkLoudChannelMode_51);
    const T_AUDIO_CONFIG out = Exec();
    EXPECT_EQ((std::vector<int>{out.audLoudLch, out.audLoudRch, out.audLoudCch, out.audLoudLFEch, out.audLoudLsch,
                                out.audLoudRsch}),
              (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(out.audLoudChModeMain, 2);
}

// The modes hide rows without changing them: MONO leaves only L (as "L-R"),
// sub OFF hides both sub rows and line7, sub MONO shows the first only.
TEST_F(LoudnessForm, ModesHideRowsAndKeepTheirChannels)
{
    T_AUDIO_CONFIG r = Record();
    r.audLoudChModeMain = 3;
    r.audLoudChModeSub = 2;
    r.audLoudLch = r.audLoudRch = 0;  // the same input twice is accepted
    Open(r);
    Show();
    auto rowHidden = [&](const char *row, QLabel *label) {
        bool all = label->isHidden();
        for (int n = 1; n <= 8; n++)
            all = all && Box(row, "ch" + std::to_string(n))->isHidden();
        return all;
    };
    Click(form->checkLoudChannelMode_Mono);
    EXPECT_EQ(form->textLabel_Lch->text(), "L-R");
    EXPECT_FALSE(rowHidden("L", form->textLabel_Lch));
    EXPECT_FALSE(form->checkChannel_L_ch1->isHidden());
    for (auto [row, label] : {std::pair<const char *, QLabel *>{"R", form->textLabel_Rch}, {"C", form->textLabel_Cch},
                              {"LFE", form->textLabel_LFEch}, {"Ls", form->textLabel_Lsch},
                              {"Rs", form->textLabel_Rsch}})
        EXPECT_TRUE(rowHidden(row, label)) << row;
    for (const char *row : MAIN_ROWS)
        EXPECT_TRUE(Box(row, "Non")->isHidden()) << row;
    EXPECT_TRUE(form->line2->isHidden());
    EXPECT_FALSE(form->line1->isHidden());
    T_AUDIO_CONFIG out = Exec();
    EXPECT_EQ((std::vector<int>{out.audLoudLch, out.audLoudRch, out.audLoudCch, out.audLoudLFEch, out.audLoudLsch,
                                out.audLoudRsch}),
              (std::vector<int>{0, 0, 2, 3, 4, 5}));
    EXPECT_EQ(out.audLoudChModeMain, 0);

    Click(form->checkLoudChannelMode_Stereo);
    EXPECT_EQ(form->textLabel_Lch->text(), "Lch");
    EXPECT_FALSE(rowHidden("R", form->textLabel_Rch));
    EXPECT_TRUE(rowHidden("C", form->textLabel_Cch));

    EXPECT_FALSE(form->line7->isHidden());
    Click(form->checkLoud_Sub_mono);
    EXPECT_EQ(form->textLabel_Rlch->text(), "Sub L-R");
    EXPECT_FALSE(rowHidden("Rl", form->textLabel_Rlch));
    EXPECT_TRUE(rowHidden("Rr", form->textLabel_Rrch));
    Click(form->checkLoud_Sub_off);
    EXPECT_TRUE(rowHidden("Rl", form->textLabel_Rlch));
    EXPECT_TRUE(rowHidden("Rr", form->textLabel_Rrch));
    EXPECT_TRUE(form->line7->isHidden());
    EXPECT_EQ(form->textLabel_Rlch->text(), "Sub L-R");
    out = Exec();
    EXPECT_EQ(out.audLoudChModeSub, 0);
    EXPECT_EQ(out.audLoudRlch, 0);
    EXPECT_EQ(out.audLoudRrch, 1);
}

// A sub row code outside 0..7 checks nothing and comes back; the captions
// follow the channel group with the decoder off, "D1".."D8" with it on.
TEST_F(LoudnessForm, ChannelCodesAndCaptions)
{
    T_AUDIO_CONFIG r = Record();
    r.audLoudRlch = 8;
    r.audLoudCch = 9;
    Open(r, 1, 1);
    for (int n = 1; n <= 8; n++) {
        EXPECT_FALSE(Box("Rl", "ch" + std::to_string(n))->isChecked());
        EXPECT_FALSE(Box("C", "ch" + std::to_string(n))->isChecked());
    }
    EXPECT_FALSE(form->checkChannel_C_Non->isChecked());
    EXPECT_EQ(form->FlagExec(r).audLoudRlch, 8);
    EXPECT_EQ(form->FlagExec(r).audLoudCch, 9);
    EXPECT_EQ(form->checkChannel_Rr_ch1->text(), "CH9");
    EXPECT_EQ(form->checkChannel_L_ch8->text(), "CH16");

    struct Case {
        short ch, dolby;
        const char *first;
    };
    for (const Case &c : {Case{0, 1, "CH"}, Case{1, 0, "D"}, Case{0, 2, "D"}}) {
        SCOPED_TRACE(c.dolby);
        SetUp();
        Open(Record(), c.ch, c.dolby);
        for (const char *row : {"L", "R", "C", "LFE", "Ls", "Rs", "Rl", "Rr"})
            for (int n = 1; n <= 8; n++)
                EXPECT_EQ(Box(row, "ch" + std::to_string(n))->text(), QString("%1%2").arg(c.first).arg(n)) << row;
        EXPECT_EQ(form->checkChannel_L_Non->text(), "Non_Connection");
    }
}

} // namespace
