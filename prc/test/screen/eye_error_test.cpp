// The eye-pattern error threshold form off screen: the pages kept for the
// installed units, the unit title, the hidden overshoot rows, the record
// back with its switches as 0 or 1, the readouts in physical units, the
// knob's steps within the ranges, and the focus chain; the knob push on
// the main window's form manager.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "eye_error.h"
#include "screen_fixture.h"

namespace {

// A record with every check ON and every limit inside its range.
T_EYE_CONFIG Config()
{
    T_EYE_CONFIG c{};
    c.relSlot = -1;
    c.errHdEyeAmpUp = c.errSdEyeAmpUp = c.err3gEyeAmpUp = c.errDvbEyeAmpUp = 100;
    c.errHdEyeAmpLo = c.errSdEyeAmpLo = c.err3gEyeAmpLo = c.errDvbEyeAmpLo = 50;
    c.errHdEyeTrUp = c.errHdEyeTfUp = c.errHdEyeTrTfUp = 100;
    c.errHdEyeT_JitUp = c.errHdEyeA_JitUp = 100;
    return c;
}

class EyeError : public ::testing::Test {
protected:
    // Hidden while whole: a value field that lost the focus in the form's
    // own destruction would call the form back half destroyed.
    void TearDown() override
    {
        if (form)
            form->hide();
    }
    EYE_ERROR &Open(const T_EYE_CONFIG &c, short slot = 0, short eye3g = 1)
    {
        form = std::make_unique<EYE_ERROR>();
        form->FlagInit_Eye(c, slot, eye3g, eye3g);
        return *form;
    }
    void Show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::vector<std::string> Tabs()
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->tabMaster->count(); i++)
            out.push_back(form->tabMaster->tabText(i).toStdString());
        return out;
    }
    std::unique_ptr<EYE_ERROR> form;
};

// Without a 3G-SDI eye unit the HD-SDI and SD-SDI pages remain; with one the
// 3G-SDI page comes first. The DVB-ASI page never shows. Each page is titled
// with the unit number, the slot plus one.
TEST_F(EyeError, PagesFollowTheInstalledUnits)
{
    Open(Config(), 3, 0);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"HD-SDI ERR SETUP", "SD-SDI ERR SETUP"}));
    EXPECT_EQ(form->textTitle1->text(), "UNIT4 : HD-SDI EYE Pattern Error Setup  SMPTE 292M");
    EXPECT_EQ(form->textTitle4->text(), "UNIT4 : 3G-SDI EYE Pattern Error Setup  SMPTE 424M");
    EXPECT_EQ(form->GetTagData(), 3);
    form->SlotTabSelect(1);
    form->SlotTabSelect(1);
    EXPECT_EQ(form->tabMaster->currentWidget(), form->tabMaster->widget(0));
    Open(Config(), 0, 1);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"3G-SDI ERR SETUP", "HD-SDI ERR SETUP", "SD-SDI ERR SETUP"}));
    EXPECT_EQ(form->textTitle2->text(), "UNIT1 : SD-SDI EYE Pattern Error Setup  SMPTE 259M");
}

// Without the newer unit the 42 widgets of the six overshoot and undershoot
// rows are hidden, and their switches and limits come back as they were
// given (a non-zero switch as 1).
TEST_F(EyeError, OvershootRowsHiddenWithoutTheNewerUnit)
{
    T_EYE_CONFIG c = Config();
    c.errHdEyeOverShootSel = 5;
    c.errHdEyeOverShootUp = 250;
    c.errSdEyeUnderShootUp = 123;
    c.err3gEyeUnderShootSel = 0;
    c.err3gEyeUnderShootUp = 7;
    Open(c, 0, 0);
    int hidden = 0;
    for (const char *page : {"Hd", "Sd", "3g"})
        for (const char *row : {"OverShoot", "UnderShoot"})
            for (const char *name : {"textLabel%1%2Err", "check%1%2On", "check%1%2Off", "textLabel%1%2Max",
                                     "line%1%2Max", "textLabel%1%2Range", "text%1%2Max"}) {
                QWidget *w = form->findChild<QWidget *>(QString(name).arg(page, row));
                ASSERT_TRUE(w) << name;
                hidden += w->isHidden();
            }
    EXPECT_EQ(hidden, 42);
    EXPECT_FALSE(form->lineHdAlignMax->isHidden());
    const T_EYE_CONFIG back = form->FlagExec_Eye(c);
    EXPECT_EQ(back.errHdEyeOverShootSel, 1);
    EXPECT_EQ(back.errHdEyeOverShootUp, 250);
    EXPECT_EQ(back.errSdEyeUnderShootUp, 123);
    EXPECT_EQ(back.err3gEyeUnderShootSel, 0);
    EXPECT_EQ(back.err3gEyeUnderShootUp, 7);
}

// The hidden DVB-ASI page still returns its fields, a switch of 7 as 1;
// `relSlot` is that of the record given to FlagExec_Eye.
TEST_F(EyeError, SwitchesComeBackAsZeroOrOneAndRelSlotUntouched)
{
    T_EYE_CONFIG c = Config();
    c.errDvbEyeAmpSel = 7;
    c.errDvbEyeTrUp = 99;
    Open(c);
    T_EYE_CONFIG given = c;
    given.relSlot = 2;
    const T_EYE_CONFIG back = form->FlagExec_Eye(given);
    EXPECT_EQ(back.errDvbEyeAmpSel, 1);
    EXPECT_EQ(back.errDvbEyeAmpUp, 100);
    EXPECT_EQ(back.errDvbEyeTrUp, 99);
    EXPECT_EQ(back.relSlot, 2);
    T_EYE_CONFIG expected = c;
    expected.errDvbEyeAmpSel = 1;
    expected.relSlot = 2;
    EXPECT_EQ(memcmp(&back, &expected, sizeof back), 0);
}

// A click on the ticked ON box keeps the check ON; OFF disables its value
// fields, and the switch comes back as 1 with the limits still returned.
TEST_F(EyeError, OffDisablesTheItemsFields)
{
    Open(Config());
    Show();
    QTest::mouseClick(form->checkHdAmpOn, Qt::LeftButton);
    EXPECT_TRUE(form->checkHdAmpOn->isChecked());
    EXPECT_FALSE(form->checkHdAmpOff->isChecked());
    EXPECT_TRUE(form->lineHdUpper->isEnabled());
    QTest::mouseClick(form->checkHdAmpOff, Qt::LeftButton);
    EXPECT_FALSE(form->checkHdAmpOn->isChecked());
    EXPECT_FALSE(form->lineHdUpper->isEnabled());
    EXPECT_FALSE(form->lineHdLower->isEnabled());
    const T_EYE_CONFIG back = form->FlagExec_Eye(Config());
    EXPECT_EQ(back.errHdEyeAmpSel, 1);
    EXPECT_EQ(back.errHdEyeAmpUp, 100);
    EXPECT_EQ(back.errHdEyeAmpLo, 50);
}

// Each of the 54 boxes, on the pages shown or not, works its own pair: the
// clicked box ends checked and its partner not, the checked box included.
TEST_F(EyeError, EveryBoxWorksItsOwnPair)
{
    Open(Config());
    int boxes = 0;
    for (QCheckBox *box : form->findChildren<QCheckBox *>()) {
        const QString name = box->objectName();
        const bool on = name.endsWith("On");
        const QString partnerName = on ? name.chopped(2) + "Off" : name.chopped(3) + "On";
        QCheckBox *partner = form->findChild<QCheckBox *>(partnerName);
        ASSERT_TRUE(partner) << partnerName.toStdString();
        for (int i = 0; i < 2; i++) {
            box->click();
            EXPECT_TRUE(box->isChecked()) << name.toStdString();
            EXPECT_FALSE(partner->isChecked()) << name.toStdString();
        }
        boxes++;
    }
    EXPECT_EQ(boxes, 54);
}

struct ReadoutCase {
    void (EYE_ERROR::*set)(short);
    short value;
    QLabel *EYE_ERROR::*label;
    const char *text;
};

// Each limit read out in its unit, at the ends of its range.
TEST_F(EyeError, ReadoutsInPhysicalUnits)
{
    Open(Config());
    const ReadoutCase cases[] = {
        {&EYE_ERROR::SlotSetHdRiseMax, 40, &EYE_ERROR::textHdRiseMax, "108.0ps"},
        {&EYE_ERROR::SlotSetHdRiseMax, 140, &EYE_ERROR::textHdRiseMax, "378.0ps"},
        {&EYE_ERROR::SlotSetSdRiseMax, 40, &EYE_ERROR::textSdRiseMax, "0.60ns"},
        {&EYE_ERROR::SlotSetSdRiseMax, 140, &EYE_ERROR::textSdRiseMax, "2.10ns"},
        {&EYE_ERROR::SlotSet3gRiseMax, 40, &EYE_ERROR::text3gRiseMax, " 54.0ps"},
        {&EYE_ERROR::SlotSet3gRiseMax, 140, &EYE_ERROR::text3gRiseMax, "189.0ps"},
        {&EYE_ERROR::SlotSet3gDeltaMax, 41, &EYE_ERROR::text3gDeltaMax, "20ps"},
        {&EYE_ERROR::SlotSet3gDeltaMax, 140, &EYE_ERROR::text3gDeltaMax, "70ps"},
        {&EYE_ERROR::SlotSetHdTimeMax, 10, &EYE_ERROR::textHdTimingMax, "0.10UI"},
        {&EYE_ERROR::SlotSetHdTimeMax, 10, &EYE_ERROR::textHdTimingPs, "67.4ps"},
        {&EYE_ERROR::SlotSetHdTimeMax, 200, &EYE_ERROR::textHdTimingMax, "2.00UI"},
        {&EYE_ERROR::SlotSetHdTimeMax, 200, &EYE_ERROR::textHdTimingPs, "1348.0ps"},
        {&EYE_ERROR::SlotSetSdTimeMax, 200, &EYE_ERROR::textSdTimingMax, "0.40UI"},
        {&EYE_ERROR::SlotSetSdTimeMax, 200, &EYE_ERROR::textSdTimingPs, "1.48ns"},
        {&EYE_ERROR::SlotSet3gTimeMax, 10, &EYE_ERROR::text3gTimingMax, "0.20UI"},
        {&EYE_ERROR::SlotSet3gAlignMax, 10, &EYE_ERROR::text3gAlignMax, "0.03UI"},
        {&EYE_ERROR::SlotSet3gAlignMax, 10, &EYE_ERROR::text3gAlignPs, "10.1ps"},
        {&EYE_ERROR::SlotSet3gAlignMax, 200, &EYE_ERROR::text3gAlignMax, "0.60UI"},
        {&EYE_ERROR::SlotSet3gAlignMax, 200, &EYE_ERROR::text3gAlignPs, "202.5ps"},
        {&EYE_ERROR::SlotSetHdAlignMax, 10, &EYE_ERROR::textHdAlignMax, "0.02UI"},
        {&EYE_ERROR::SlotSetHdAlignMax, 10, &EYE_ERROR::textHdAlignPs, "13.5ps"},
        {&EYE_ERROR::SlotSetHdOverShootMax, 0, &EYE_ERROR::textHdOverShootMax, " 0.0%"},
        {&EYE_ERROR::SlotSetHdAmpUpper, 140, &EYE_ERROR::textHdUpper, "1120mV"},
    };
    for (const ReadoutCase &c : cases) {
        (form.get()->*c.set)(c.value);
        EXPECT_EQ((form.get()->*c.label)->text().toStdString(), c.text) << c.value;
    }
    form->SlotSetSdTimeMax(200);
    EXPECT_EQ(form->lineSdTimeMax->text(), "200");
}

struct StepCase {
    const char *name;
    int16_t upper, lower;
    FormEdit *EYE_ERROR::*field;
    short delta;
    int16_t T_EYE_CONFIG::*result;
    int16_t expected;
    QLabel *EYE_ERROR::*readout;
    const char *text;
};

void PrintTo(const StepCase &c, std::ostream *os) { *os << c.name; }

class EyeErrorSteps : public EyeError, public ::testing::WithParamInterface<StepCase> {};

// A knob step on the focused limit: held in its range, an amplitude limit
// then kept on its side of the other one.
TEST_P(EyeErrorSteps, StayInTheirRange)
{
    const StepCase &s = GetParam();
    T_EYE_CONFIG c = Config();
    c.errHdEyeAmpUp = s.upper;
    c.errHdEyeAmpLo = s.lower;
    Open(c);
    Show();
    (form.get()->*s.field)->setFocus(Qt::TabFocusReason);
    ASSERT_NE(form->getSelect(), SetupForm::NO_FIELD);
    form->setData(s.delta);
    EXPECT_EQ(form->FlagExec_Eye(c).*s.result, s.expected);
    EXPECT_EQ((form.get()->*s.readout)->text().toStdString(), s.text);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, EyeErrorSteps,
    ::testing::Values(StepCase{"UpperNotBelowLower", 100, 100, &EYE_ERROR::lineHdUpper, -5,
                               &T_EYE_CONFIG::errHdEyeAmpUp, 100, &EYE_ERROR::textHdUpper, "800mV"},
                      StepCase{"LowerNotAboveUpper", 90, 85, &EYE_ERROR::lineHdLower, 10,
                               &T_EYE_CONFIG::errHdEyeAmpLo, 90, &EYE_ERROR::textHdLower, "720mV"},
                      StepCase{"UpperAtItsMaximum", 140, 50, &EYE_ERROR::lineHdUpper, 3,
                               &T_EYE_CONFIG::errHdEyeAmpUp, 140, &EYE_ERROR::textHdUpper, "1120mV"},
                      StepCase{"LowerAtItsMinimum", 100, 40, &EYE_ERROR::lineHdLower, -3,
                               &T_EYE_CONFIG::errHdEyeAmpLo, 40, &EYE_ERROR::textHdLower, "320mV"},
                      StepCase{"SeveralStepsAtOnce", 100, 50, &EYE_ERROR::lineHdTimeMax, 8,
                               &T_EYE_CONFIG::errHdEyeT_JitUp, 108, &EYE_ERROR::textHdTimingMax, "1.08UI"}),
    [](const ::testing::TestParamInfo<StepCase> &i) { return std::string(i.param.name); });

// A rise time of 10 from the record is shown as it is; starting edit mode
// on it brings it to its minimum, while an unselected one goes back as 10.
TEST_F(EyeError, EditModeBringsAStoredValueIntoRange)
{
    T_EYE_CONFIG c = Config();
    c.errHdEyeTrUp = c.errHdEyeTfUp = 10;
    Open(c);
    Show();
    EXPECT_EQ(form->lineHdRiseMax->text(), "10");
    EXPECT_EQ(form->textHdRiseMax->text(), "27.0ps");
    form->lineHdRiseMax->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form->getSelect(), 2);
    form->setEditColor(form->getSelect());
    EXPECT_EQ(form->lineHdRiseMax->text(), "40");
    EXPECT_EQ(form->textHdRiseMax->text(), "108.0ps");
    EXPECT_EQ(form->lineHdRiseMax->palette().color(QPalette::Base), QColor(0, 255, 0));
    const T_EYE_CONFIG back = form->FlagExec_Eye(c);
    EXPECT_EQ(back.errHdEyeTrUp, 40);
    EXPECT_EQ(back.errHdEyeTfUp, 10);
}

// The chain runs over the HD-SDI, SD-SDI, DVB-ASI and 3G-SDI pages: 54
// boxes, 31 value fields and last the tab widget. Tab from the amplitude's
// ON box reaches its upper limit, which is then the selected field.
TEST_F(EyeError, FocusChainFromHdAmplitudeToTheTabWidget)
{
    Open(Config());
    std::vector<QWidget *> chain;
    QWidget *w = form->checkHdAmpOn;
    do {
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<FormEdit *>(w) || w == form->tabMaster)
            chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != form->checkHdAmpOn);
    ASSERT_EQ(chain.size(), 86u);
    EXPECT_EQ(chain[1], form->checkHdAmpOff);
    EXPECT_EQ(chain[2], form->lineHdUpper);
    EXPECT_EQ(chain[3], form->lineHdLower);
    EXPECT_EQ(chain[84], form->line3gUnderShootMax);
    EXPECT_EQ(chain[85], form->tabMaster);

    Show();
    ASSERT_EQ(form->focusWidget(), form->checkHdAmpOn);
    QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
    QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->focusWidget(), form->lineHdUpper);
    EXPECT_EQ(form->getSelect(), 0);
    EXPECT_EQ(form->lineHdUpper->palette().color(QPalette::Base), QColor(0, 0, 127));
}

// The exceptions of the layout: the lower 3G timing ON box, the narrower SD
// overshoot caption, the DVB-ASI readouts and title, the white "Lower"
// captions of the HD-SDI and 3G-SDI pages, and the placeholders before the
// form is filled.
TEST_F(EyeError, LayoutExceptionsAndPlaceholders)
{
    EYE_ERROR f;
    EXPECT_EQ(f.size(), QSize(1024, 652));
    EXPECT_EQ(f.tabMaster->count(), 4);
    EXPECT_EQ(f.check3gTimeOn->geometry(), QRect(420, 346, 49, 29));
    EXPECT_EQ(f.check3gTimeOff->geometry(), QRect(480, 345, 62, 29));
    EXPECT_EQ(f.checkHdTimeOn->geometry(), QRect(420, 345, 49, 29));
    EXPECT_EQ(f.textLabelSdOverShootErr->width(), 287);
    EXPECT_EQ(f.textLabelHdOverShootErr->width(), 290);
    EXPECT_EQ(f.textDvbUpper->geometry(), QRect(700, 80, 100, 25));
    EXPECT_EQ(f.textTitle3->width(), 680);
    EXPECT_EQ(f.textTitle1->width(), 670);
    EXPECT_EQ(f.textLabel121->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(f.textLabel121_7->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(f.textTitle1->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(f.textHdUpper->palette().color(QPalette::WindowText), QColor(0, 100, 255));
    EXPECT_EQ(f.textDvbUpper->text(), "****mV");
    EXPECT_EQ(f.textDvbRiseMax->text(), "****ns");
    EXPECT_EQ(f.textSdRiseMax->text(), "*****ns");
    EXPECT_EQ(f.textHdRiseMax->text(), "*****ps");
    EXPECT_EQ(f.textSdTimingPs->text(), "*****ps");
    EXPECT_TRUE(f.lineHdUpper->isReadOnly());
    EXPECT_EQ(f.lineHdUpper->focusPolicy(), Qt::TabFocus);
    EXPECT_FALSE(f.checkHdAmpOn->isChecked());
}

class EyeErrorOnWindow : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        last_mem_area.lstBoadId.idSlot[0] = last_mem_area.lstRealBoadId.idSlot[0] = 1;
        last_mem_area.lstConfigInput[0].pstEyeConfig = Config();
        make_window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

// With the focus moved from the upper limit to the amplitude's OFF box no
// field is selected and the knob push enters no edit mode.
TEST_F(EyeErrorOnWindow, PushOnABoxEntersNoEditMode)
{
    window->TabMake(14, 0);
    ASSERT_EQ(tDispQt.formNo, 14);
    EYE_ERROR *f = window->tabEyeError;
    f->lineHdUpper->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(f->getSelect(), 0);
    f->checkHdAmpOff->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->getSelect(), SetupForm::NO_FIELD);
    EXPECT_EQ(f->lineHdUpper->palette().color(QPalette::Base), QColor(255, 255, 255));
    window->TabSpaceTab();
    EXPECT_EQ(window->tabEditMode, 0);
    window->TabFocusTab(5);
    EXPECT_EQ(f->FlagExec_Eye(Config()).errHdEyeAmpUp, 100);
}

} // namespace
