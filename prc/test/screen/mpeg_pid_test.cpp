// The MPEG PID form off screen: its error-setup pages as built, the fields
// shown and edited with the knob, the switches and what FlagExec returns.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "mpeg_pid.h"

namespace {

// The form with its selection reachable: page X's fields cannot take the
// focus, so the knob tests select by index.
struct Probe : MPEG_PID {
    using MPEG_PID::select;
};

// Each test gets a new form built from an all-zero record. The 1 given to FlagInit reaches the
// title only once a test calls Show: until then it reads UNIT1, afterwards UNIT2.
class MpegPidForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<Probe>();
        form->FlagInit(T_MPEG_CONFIG{}, 1);
    }
    // The window has to be active before the error pages open, because Qt reports a focus widget
    // only inside an active window and the focus test reads it straight afterwards.
    void Show(const T_MPEG_CONFIG &c)
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->showErrorSetupTab(c);
    }
    std::unique_ptr<Probe> form;
};

TEST_F(MpegPidForm, BuildsThreePagesAndKeepsPageX)
{
    EXPECT_EQ(form->objectName(), "MPEG_PID");
    ASSERT_EQ(form->tabErrorSetup->count(), 3);
    EXPECT_EQ(form->tabErrorSetup->tabText(0), "ERROR SETUP1");
    EXPECT_EQ(form->tabErrorSetup->tabText(2), "ERROR SETUP3");
    // The page exists as a widget but is not among the tabs, so its fields can still be filled and
    // read.
    EXPECT_EQ(form->tabErrorSetup->indexOf(form->tab3), -1);
    EXPECT_TRUE(form->tabErrorSetup->isHidden());
    EXPECT_EQ(form->picFrame->geometry(), QRect(511, 326, 512, 326));
    EXPECT_EQ(form->textErrorCategory2_2->text(), "Broadcasting Network Control Information");
    EXPECT_EQ(form->textPcrCycleUnit->text(), "msec(10~200)");
    EXPECT_EQ(form->textTitle1->text(), "UNIT1 : KT34SER04 MPEG Decoder Unit");
    EXPECT_EQ(form->syncByteErrorOff->text(), "OFF");

    T_MPEG_CONFIG c{};
    // A switch value of 1 means off, so this ticks the Off box and disables the freeze fields. The
    // area is kept in tenths: 1000 shows as 100.
    c.errFreeze = 1, c.errFreezeAreaUp = 1000, c.errFreezeDuration = 30;
    Show(c);
    EXPECT_EQ(form->textTitle1->text(), "UNIT2 : KT34SER04 MPEG Decoder Unit");
    EXPECT_EQ(form->textTitle3->text(), "UNIT2 : KT34SER04 MPEG Decoder Unit");
    // Page X is never shown, yet holds what it was given.
    EXPECT_TRUE(form->checkFreezeOff->isChecked());
    EXPECT_EQ(form->lineFrAreaUpper->text(), "100");
    EXPECT_EQ(form->lineFrDuration->text(), "30");
    EXPECT_FALSE(form->lineFrAreaUpper->isEnabled());
}

// The canvas frame paints its painter's picture itself; the tabs, hidden,
// leave it whole.
TEST_F(MpegPidForm, CanvasShowsThePaintersPicture)
{
    form->canvas.line(10, 10, 110, 60, 0, 2, QColor(200, 30, 40));
    form->canvas.exec();
    const QImage shown = form->baseFrame->grab().toImage();
    // The line falls 50 over a run of 100, so at x 50 it passes through y 10 + 40 / 2 = 30. The
    // second point lies far from it and shows the background.
    EXPECT_EQ(shown.pixelColor(50, 30), QColor(200, 30, 40));
    EXPECT_EQ(shown.pixelColor(300, 300), QColor(5, 5, 5));
}

// The text of a field from the record, then the knob on it.
TEST_F(MpegPidForm, FieldsShowAndStepWithinTheirRanges)
{
    struct Case {
        // Serves both as the index into edits and as the form's selection number, so the order of
        // edits has to match the form's own numbering.
        short field;
        int16_t T_MPEG_CONFIG::*member;
        int16_t value;
        const char *shown;
        short delta;
        int16_t after;
        const char *shownAfter;
    };
    // Showing a record does not clamp it, but the knob does, even on a step of 0: a PAT cycle of 0
    // shows "0", then becomes 10, shown as "100". At the top, 80 + 3 stays 80. The CAT cycle is
    // kept in hundredths and moves 10 per step, so 10 becomes 20, shown as "0.2".
    const Case cases[] = {
        {0, &T_MPEG_CONFIG::patErrorCycle, 0, "0", 0, 10, "100"},
        {0, &T_MPEG_CONFIG::patErrorCycle, 80, "800", 3, 80, "800"},
        {2, &T_MPEG_CONFIG::pidErrorCycle, 1, "1", -1, 1, "1"},
        {3, &T_MPEG_CONFIG::pcrErrorCycle, 5, "50", 1, 6, "60"},
        {5, &T_MPEG_CONFIG::catCycle, 10, "0.1", 1, 20, "0.2"},
        {5, &T_MPEG_CONFIG::catCycle, 2000, "20.0", 1, 2000, "20.0"},
        // "%3.0f": a freeze area is shown three wide.
        {6, &T_MPEG_CONFIG::errFreezeAreaUp, 1000, "100", -1, 990, " 99"},
        {10, &T_MPEG_CONFIG::errFreezeDuration, 299, "299", 5, 300, "300"},
        {10, &T_MPEG_CONFIG::errFreezeDuration, 2, "2", -1, 2, "2"},
    };
    QLineEdit *const edits[] = {form->patCycle, form->pmtCycle, form->pidCycle, form->PcrCycle,
                                form->PtsCycle, form->CatCycle, form->lineFrAreaUpper, form->lineFrAreaLower,
                                form->lineFrAreaLeft, form->lineFrAreaRight, form->lineFrDuration};
    for (const Case &c : cases) {
        T_MPEG_CONFIG r{};
        r.*c.member = c.value;
        form->showErrorSetupTab(r);
        EXPECT_EQ(edits[c.field]->text(), c.shown) << c.field << " " << c.value;
        // Before the knob moves, the value comes back as it was, even one below the range such as
        // 0.
        EXPECT_EQ(form->FlagExec(r).*c.member, c.value) << "untouched " << c.field;
        form->select = c.field;
        form->setData(c.delta);
        EXPECT_EQ(edits[c.field]->text(), c.shownAfter) << c.field << " " << c.value;
        // The record passed in still holds the old value, so the new one can only come from the
        // form.
        EXPECT_EQ(form->FlagExec(r).*c.member, c.after) << c.field << " " << c.value;
    }
    form->select = SetupForm::NO_FIELD;
    form->setData(1);  // no field selected: nothing
}

TEST_F(MpegPidForm, SwitchesComeBackAsZeroOrOneOthersPassThrough)
{
    T_MPEG_CONFIG c{};
    // Any non-zero switch counts as off and comes back as 1, so the 2 here returns as 1. The 7 and
    // 3 are not switches on the form and are copied from the record.
    c.patError = 2, c.isdbtError = 1, c.pidDisp = 7, c.treeAllPmtDetails = 3;
    c.errBlack = 1, c.errBlackLevel = 40, c.errBlackArea = 50, c.errBlackDuration = 60;
    form->showErrorSetupTab(c);
    EXPECT_TRUE(form->patErrorOff->isChecked());
    EXPECT_FALSE(form->patErrorOn->isChecked());
    EXPECT_FALSE(form->patCycle->isEnabled());
    T_MPEG_CONFIG out = form->FlagExec(c);
    EXPECT_EQ(out.patError, 1);
    EXPECT_EQ(out.isdbtError, 1);
    EXPECT_EQ(out.syncByteError, 0);
    EXPECT_EQ(out.pidDisp, 7);
    EXPECT_EQ(out.treeAllPmtDetails, 3);
    EXPECT_EQ(out.errBlack, 1);
    EXPECT_EQ(out.errBlackLevel, 40);
    EXPECT_EQ(out.errBlackArea, 50);
    EXPECT_EQ(out.errBlackDuration, 60);
    // A click ends with exactly one box of the pair ticked.
    form->patErrorOn->click();
    EXPECT_TRUE(form->patErrorOn->isChecked());
    EXPECT_FALSE(form->patErrorOff->isChecked());
    EXPECT_TRUE(form->patCycle->isEnabled());
    // The record still says 2, so the 0 comes from the ticked On box.
    EXPECT_EQ(form->FlagExec(c).patError, 0);
    // With neither box ticked the record's value stays.
    form->crcErrorOn->setChecked(false);
    c.crcError = 5;
    EXPECT_EQ(form->FlagExec(c).crcError, 5);
}

TEST_F(MpegPidForm, PagesTurnRound)
{
    form->showErrorSetupTab(T_MPEG_CONFIG{});
    struct Case {
        int from;
        // Stepping past either end wraps: from page 2 forward to 0, from page 0 back to 2. A
        // direction of 0 stays put.
        short direction;
        int to;
    } const cases[] = {{2, 1, 0}, {0, -1, 2}, {1, 0, 1}, {0, 1, 1}};
    for (const Case &c : cases) {
        form->tabErrorSetup->setCurrentIndex(c.from);
        form->SlotTabSelect(c.direction);
        EXPECT_EQ(form->tabErrorSetup->currentIndex(), c.to) << c.from << " " << c.direction;
    }
}

TEST_F(MpegPidForm, FocusStartsOnSyncByteAndSkipsDisabledFields)
{
    T_MPEG_CONFIG c{};
    // With the PAT check off its cycle field is disabled, so Tab from patErrorOff goes directly to
    // pmtErrorOn.
    c.patError = 1;
    Show(c);
    EXPECT_FALSE(form->tabErrorSetup->isHidden());
    EXPECT_EQ(form->tabErrorSetup->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->syncByteErrorOn);
    // The focus is on a check box, so the knob has no field to change.
    EXPECT_EQ(form->getSelect(), SetupForm::NO_FIELD);
    EXPECT_EQ(form->patCycle->palette().color(QPalette::Base), QColor(255, 255, 255));

    form->patErrorOff->setFocus();
    QTest::keyClick(form->patErrorOff, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->pmtErrorOn);
    QTest::keyClick(form->pmtErrorOn, Qt::Key_Tab);
    // The PMT check is on, so its cycle field is enabled and takes the focus, which also selects
    // it as field 1.
    QTest::keyClick(form->pmtErrorOff, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->pmtCycle);
    EXPECT_EQ(form->getSelect(), 1);
    form->hideErrorSetupTab();
    EXPECT_TRUE(form->tabErrorSetup->isHidden());
}

} // namespace
