// The SDI unit setup form opened for a unit, off screen: the knob editing of
// its value fields, the pages and rows kept for each unit, the general and
// manual format choices with their interlocks, the error pages' texts and
// switches, and the record it hands back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "unit_setup.h"

namespace {

// A record whose every choice and value lies in its range.
T_SDI_CONFIG Stored()
{
    T_SDI_CONFIG c{};
    c.errCableHdErr = c.errCableHdWar = 100;
    c.errCableSdErr = c.errCableSdWar = 200;
    c.errPowerHdErr = c.errPowerHdWar = c.errPowerSdErr = c.errPowerSdWar = 100;
    c.errGamutUp = 1000;
    c.errGamutLo = 0;
    c.errGamutDuration = c.errCompGamutDuration = 10;
    c.errCompGamutUp = 1000;
    c.errFreezeDuration = c.errBlackDuration = 10;
    c.errBlackArea = 100;
    c.errLvlLumaUpper = 700;
    c.errLvlLumaLower = 0;
    c.errLvlChromaUpper = 300;
    c.errLvlChromaLower = -300;
    c.testSgPatChgIvl = 10;
    c.netQ_DurationError = c.netQ_VideoPayloadDuration = c.netQ_AudioModeDuration = 10;
    c.netQ_Q_Bit = 1;
    c.netQ_StatusSig[0] = c.netQ_StatusSig[1] = c.netQ_StatusSig[2] = 1;
    c.avPhase_right = 99;
    c.avPhase_video = 50;
    return c;
}

struct Unit {
    short slot = 0, edition = 0;
    unsigned short version = 0;
    short autoFormat = 1, kind = 1, audio = 1;
};

const unsigned short OPTICAL = 0x4;

class UnitForm : public ::testing::Test {
protected:
    UNIT_SETUP &Open(const T_SDI_CONFIG &c = Stored(), Unit u = {})
    {
        Close();
        form = std::make_unique<UNIT_SETUP>();
        form->FlagInit_Sdi(c, u.slot, u.edition, u.version, 0, u.autoFormat, 0, u.kind, u.audio);
        return *form;
    }
    // Shown and active, so that focus events reach its fields.
    UNIT_SETUP &OpenOnScreen(const T_SDI_CONFIG &c = Stored(), Unit u = {})
    {
        Open(c, u);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }
    void TearDown() override { Close(); }
    // Hidden before it goes, as its container takes it off the screen: a
    // value field then loses the focus while the form is whole.
    void Close()
    {
        if (form)
            form->hide();
        form.reset();
    }
    std::vector<std::string> Pages() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->tabMaster->count(); i++)
            out.push_back(form->tabMaster->widget(i)->objectName().toStdString());
        return out;
    }
    // Selects value field `row` as a Tab onto it does, its page shown.
    void Select(int row, QLineEdit *field)
    {
        for (QWidget *p = field; p; p = p->parentWidget())
            if (form->tabMaster->indexOf(p) >= 0)
                form->tabMaster->setCurrentWidget(p);
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(form->getSelect(), row);
    }
    static QColor Text(const QWidget *w) { return w->palette().color(QPalette::Text); }
    static QColor Base(const QWidget *w) { return w->palette().color(QPalette::Base); }

    std::unique_ptr<UNIT_SETUP> form;
};

// ---- Knob editing ----

// Entering edit mode re-clamps the field: a stored HD cable error of 3 shows
// 5 on a coaxial unit, -6.0 on an optical one; the optical steps run from
// 60 to 260 in tens.
TEST_F(UnitForm, HdCableErrorClampsOnEditAndStepsByUnitKind)
{
    T_SDI_CONFIG c = Stored();
    c.errCableHdErr = c.errPowerHdErr = 3;
    struct Case {
        unsigned short version;
        const char *opened, *edited, *low, *high;
    } cases[] = {{0, "3", "5", "5", "200"}, {OPTICAL, "-0.3", "-6.0", "-6.0", "-26.0"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.version);
        Unit u;
        u.version = k.version;
        OpenOnScreen(c, u);
        EXPECT_EQ(form->lineHdCableError->text(), k.opened);
        Select(0, form->lineHdCableError);
        form->setEditColor(0);
        EXPECT_EQ(form->lineHdCableError->text(), k.edited);
        form->setData(-1);
        EXPECT_EQ(form->lineHdCableError->text(), k.low);
        form->setData(1);
        EXPECT_EQ(form->lineHdCableError->text(), k.version ? "-7.0" : "10");
        form->setData(300);
        EXPECT_EQ(form->lineHdCableError->text(), k.high);
        const T_SDI_CONFIG out = form->FlagExec_Sdi(c);
        EXPECT_EQ(k.version ? out.errPowerHdErr : out.errCableHdErr, k.version ? 260 : 200);
    }
}

// An upper level set below its lower one is raised to it, a lower one set
// above its upper one lowered to it; AV phase right counts down.
TEST_F(UnitForm, LevelPairsKeepTheirOrder)
{
    T_SDI_CONFIG c = Stored();
    c.errLvlLumaUpper = 200;
    c.errLvlLumaLower = 100;
    c.avPhase_left = 10;
    c.avPhase_right = 80;
    OpenOnScreen(c);
    Select(20, form->lineLevLumUpper);
    form->setData(-150);
    EXPECT_EQ(form->lineLevLumUpper->text(), "100");
    form->setData(50);
    Select(21, form->lineLevLumLower);
    form->setData(500);
    EXPECT_EQ(form->lineLevLumLower->text(), "150");
    Select(22, form->lineLevChromaUpper);
    form->setData(-700);
    EXPECT_EQ(form->lineLevChromaUpper->text(), "-300");

    // Shown as 99 - v: turning up lowers the value until it meets the left edge.
    EXPECT_EQ(form->lineAvPhase_Right->text(), "19");
    Select(38, form->lineAvPhase_Right);
    form->setData(5);
    EXPECT_EQ(form->lineAvPhase_Right->text(), "24");
    form->setData(90);
    EXPECT_EQ(form->lineAvPhase_Right->text(), "89");

    const T_SDI_CONFIG out = form->FlagExec_Sdi(c);
    EXPECT_EQ(out.errLvlLumaUpper, 150);
    EXPECT_EQ(out.errLvlLumaLower, 150);
    EXPECT_EQ(out.errLvlChromaUpper, -300);
    EXPECT_EQ(out.avPhase_right, 10);
}

// A step of +3 on a freeze area adds 30 tenths; with nothing selected the
// knob changes nothing.
TEST_F(UnitForm, FreezeAreaStepsByTen)
{
    T_SDI_CONFIG c = Stored();
    c.errFreezeAreaUp = 100;
    OpenOnScreen(c);
    EXPECT_EQ(form->getSelect(), 255);
    form->setData(5);
    EXPECT_EQ(form->lineFrAreaUpper->text(), " 10");
    Select(12, form->lineFrAreaUpper);
    form->setData(3);
    EXPECT_EQ(form->lineFrAreaUpper->text(), " 13");
    EXPECT_EQ(form->FlagExec_Sdi(c).errFreezeAreaUp, 130);
}

// Page turning wraps at both ends over the pages the unit keeps.
TEST_F(UnitForm, PageTurningWraps)
{
    Open();
    const int last = form->tabMaster->count() - 1;
    ASSERT_GT(last, 0);
    form->tabMaster->setCurrentIndex(0);
    form->SlotTabSelect(-1);
    EXPECT_EQ(form->tabMaster->currentIndex(), last);
    form->SlotTabSelect(0);
    EXPECT_EQ(form->tabMaster->currentIndex(), last);
    form->SlotTabSelect(1);
    EXPECT_EQ(form->tabMaster->currentIndex(), 0);
}

// The focus makes the selection: a check box selects nothing, a value field
// is painted selected and the field it left idle; edit mode paints green.
TEST_F(UnitForm, FocusSelectsAndPaints)
{
    OpenOnScreen();
    EXPECT_EQ(form->focusWidget(), form->checkLinkSingle);
    EXPECT_EQ(form->getSelect(), 255);
    form->tabMaster->setCurrentWidget(form->TabPage3);
    Select(4, form->lineGamutUpper);
    EXPECT_EQ(Text(form->lineGamutUpper), QColor(255, 255, 255));
    EXPECT_EQ(Base(form->lineGamutUpper), QColor(0, 0, 127));
    form->setEditColor(4);
    EXPECT_EQ(Text(form->lineGamutUpper), QColor(255, 255, 255));
    EXPECT_EQ(Base(form->lineGamutUpper), QColor(0, 255, 0));
    Select(5, form->lineGamutLower);
    EXPECT_EQ(Text(form->lineGamutUpper), QColor(1, 1, 1));
    EXPECT_EQ(Base(form->lineGamutUpper), QColor(255, 255, 255));
    EXPECT_EQ(Base(form->lineGamutLower), QColor(0, 0, 127));
    form->checkLpfOn->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form->getSelect(), 255);
    EXPECT_EQ(Base(form->lineGamutLower), QColor(255, 255, 255));
}

// ---- Preparation for a unit ----

TEST_F(UnitForm, ThreeGUnitKeepsSevenPagesAndNoCableBlock)
{
    Unit u;
    u.slot = 2;
    u.kind = 10;
    Open(Stored(), u);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"Tab_06_General", "Tab_06_SdiOut", "TabPage1", "TabPage2", "TabPage3",
                                                 "TabPage4", "TabPage5"}));
    for (int i = 0; i < form->tabMaster->count(); i++) {
        for (QLabel *l : form->tabMaster->widget(i)->findChildren<QLabel *>()) {
            if (l->objectName().startsWith("textTitle")) {
                EXPECT_EQ(l->text(), "UNIT3 : KT34SER06 3G-SDI Input Unit") << i;
            }
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{form->textCable, form->checkCableOn, form->checkHd5cfb,
                                                       form->lineHdCableError, form->textSdCableWarUnit})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(form->checkLpfOn->text(), "ALL:1MHz");
    EXPECT_EQ(form->checkTrsOn->geometry(), QRect(520, 110, 49, 29));
    EXPECT_EQ(form->focusWidget(), form->check3G_TRIPLE);
}

struct Board {
    const char *name;
    unsigned short version;
    short edition, audio;
    const char *title;
    bool freqDetect, abSelect, avPhase;
};

void PrintTo(const Board &b, std::ostream *os) { *os << b.name; }

class Boards : public UnitForm, public ::testing::WithParamInterface<Board> {};

// The title, FREQ DETECT, the "SDI Select Output" row and AV PHASE SETUP by
// board version, edition and audio unit.
TEST_P(Boards, KeepTheirPagesAndRows)
{
    const Board b = GetParam();
    Unit u;
    u.version = b.version;
    u.edition = b.edition;
    u.audio = b.audio;
    Open(Stored(), u);
    EXPECT_EQ(form->textTitle2->text(), b.title);
    const std::vector<std::string> pages = Pages();
    auto has = [&](const char *p) { return std::find(pages.begin(), pages.end(), p) != pages.end(); };
    EXPECT_EQ(has("TabSoMirel"), b.freqDetect);
    EXPECT_EQ(has("TabPageAvPhase"), b.avPhase);
    EXPECT_FALSE(has("Tab_06_General"));
    EXPECT_TRUE(has("TabPageNetQ3"));
    EXPECT_EQ(!form->textAbSelect->isHidden(), b.abSelect);
    EXPECT_EQ(!form->checkAbSelectOn->isHidden(), b.abSelect);
    const bool optical = b.version & OPTICAL;
    EXPECT_EQ(form->textHdCableErrUnit->text(), optical ? "dBm" : "m");
    EXPECT_EQ(form->textCable->text(), optical ? "Power Error" : "Cable Error");
    EXPECT_EQ(form->checkHd5cfb->isHidden(), optical);
    if (optical) {  // the level rows close up onto the lines of the cable rows
        EXPECT_EQ(form->lineHdCableError->y(), form->textHdCable->y());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Units, Boards,
    ::testing::Values(
        Board{"OpticalInEdition9", 0x0d, 9, 1, "UNIT1 : KT34SER05 Optical SDI Input Unit", false, false, true},
        Board{"LinkSelectInEdition15", 0x09, 15, 1, "UNIT1 : KT34SER01A SDI Input Unit", true, true, true},
        Board{"CounterInOtherEdition", 0x08, 2, 1, "UNIT1 : KT34SER01 SDI Input Unit", false, false, true},
        Board{"NoAudioUnit", 0x00, 0, 0, "UNIT1 : KT34SER01 SDI Input Unit", false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Edition 3 without auto format greys the link choices out; with it they
// are normal.
TEST_F(UnitForm, Edition3WithoutAutoFormatDisablesTheLink)
{
    for (short autoFormat : {0, 1}) {
        Unit u;
        u.edition = 3;
        u.autoFormat = autoFormat;
        Open(Stored(), u);
        for (QCheckBox *b : {form->checkLinkSingle, form->checkLinkDual, form->checkLinkDual_2k})
            EXPECT_EQ(b->isEnabled(), autoFormat != 0) << autoFormat;
        EXPECT_FALSE(form->checkLinkSingle->isHidden());
    }
}

// ---- General and manual format pages ----

// A dual-link record opens without the single-link pages; Single puts them
// back after ERROR SETUP3 (AV phase after the Net-Q pages), Manual adds
// MANUAL FORMAT after GENERAL SETUP, and Dual takes them out again.
TEST_F(UnitForm, LinkFormatMovesThePages)
{
    T_SDI_CONFIG c = Stored();
    c.linkFormat = 1;
    Open(c);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"tab", "TabPage1", "TabPage2", "TabPage3", "TabPageNetQ1",
                                                 "TabPageNetQ2", "TabPageNetQ3"}));
    EXPECT_EQ(form->tabMaster->currentWidget(), form->tab);
    EXPECT_TRUE(form->checkManualOn->isHidden());

    form->checkLinkSingle->click();
    EXPECT_EQ(Pages(), (std::vector<std::string>{"tab", "TabPage1", "TabPage2", "TabPage3", "TabPage4", "TabPage5",
                                                 "TabPageNetQ1", "TabPageNetQ2", "TabPageNetQ3", "TabPageAvPhase"}));
    EXPECT_FALSE(form->checkManualOn->isHidden());
    form->checkManualOn->click();
    EXPECT_EQ(Pages()[1], "TabPage_ManualFormat");
    EXPECT_EQ(form->tabMaster->tabText(1), "MANUAL FORMAT");
    EXPECT_TRUE(form->groupBox1->isHidden());
    EXPECT_TRUE(form->groupBox2->isHidden());
    form->checkManualOff->click();
    EXPECT_EQ(Pages()[1], "TabPage1");
    EXPECT_FALSE(form->groupBox2->isHidden());
    EXPECT_TRUE(form->checkManualOff->isChecked());
    EXPECT_FALSE(form->checkManualOn->isChecked());

    form->SlotLinkDual();
    EXPECT_EQ(Pages().size(), 7u);
    EXPECT_EQ(form->FlagExec_Sdi(Stored()).linkFormat, 1);
}

// Edition 4 hides the dual-link choices and the i/PsF group before the
// record is shown; a single-link record then brings the group back, a
// dual-link one leaves it hidden.
TEST_F(UnitForm, Edition4GroupFollowsTheRecordLink)
{
    for (short link : {0, 1}) {
        T_SDI_CONFIG c = Stored();
        c.linkFormat = link;
        Unit u;
        u.edition = 4;
        Open(c, u);
        EXPECT_EQ(form->groupBox2->isHidden(), link != 0) << link;
        EXPECT_EQ(form->groupBox2->isEnabled(), link == 0) << link;
        EXPECT_TRUE(form->checkLinkDual->isHidden());
    }
}

// "Real Time" and "D-VITC" disable the continuity boxes, whose state is
// still written back; LTC and VITC enable them. The row shows in edition 1.
TEST_F(UnitForm, TimeCodeSourceGovernsContinuity)
{
    T_SDI_CONFIG c = Stored();
    c.infoTimeCode = 1;
    c.tcContinuity = 1;
    Unit u;
    u.edition = 1;
    Open(c, u);
    EXPECT_FALSE(form->checkTcOn->isHidden());
    EXPECT_TRUE(form->checkTcOff->isEnabled());
    form->checkCodeDvitc->click();
    EXPECT_FALSE(form->checkTcOff->isEnabled());
    EXPECT_TRUE(form->checkTcOff->isChecked());
    T_SDI_CONFIG out = form->FlagExec_Sdi(Stored());
    EXPECT_EQ(out.infoTimeCode, 3);
    EXPECT_EQ(out.tcContinuity, 1);
    form->checkCodeVitc->click();
    EXPECT_TRUE(form->checkTcOn->isEnabled());
    Open(c);
    EXPECT_TRUE(form->checkTcOn->isHidden());
}

// Choosing Manual on the shown form puts MANUAL FORMAT in and leaves the
// focus on the box, so that the knob walks on from there.
TEST_F(UnitForm, ManualKeepsTheFocus)
{
    OpenOnScreen();
    form->checkManualOn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->checkManualOn, Qt::Key_Space);
    EXPECT_TRUE(form->checkManualOn->isChecked());
    EXPECT_EQ(Pages()[1], "TabPage_ManualFormat");
    EXPECT_EQ(form->focusWidget(), form->checkManualOn);
    EXPECT_EQ(form->tabMaster->currentWidget(), form->tab);
    QTest::keyClick(form->checkManualOn, Qt::Key_Tab);
    EXPECT_EQ(form->focusWidget(), form->checkCodeReal);
}

struct Combination {
    short link, color, pixel, scan;  // record values
    bool illegal;
};

// "ILLEGAL FORMAT" by link, colour system, pixel depth and scanning.
TEST_F(UnitForm, IllegalFormatFlagsTheCombination)
{
    const Combination cases[] = {
        {1, 1, 0, 1, true},   // dual YCbCr(4:2:2) 10 bit 1080PsF
        {1, 1, 1, 1, false},  // ... 12 bit
        {1, 1, 0, 2, false},  // ... 10 bit 1080p
        {1, 2, 1, 2, false},  // dual XYZ 12 bit 1080p
        {1, 2, 1, 0, true},   // ... 1080i
        {1, 2, 0, 2, true},   // XYZ 10 bit
        {2, 0, 1, 2, false},  // 2k GBR 12 bit 1080p
        {2, 1, 1, 2, true},   // 2k YCbCr
        {2, 0, 1, 0, true},   // 2k 1080i
    };
    for (const Combination &k : cases) {
        SCOPED_TRACE(testing::Message() << k.link << k.color << k.pixel << k.scan);
        T_SDI_CONFIG c = Stored();
        c.linkFormat = k.link;
        c.dualLinkSystem = k.color;
        c.dualLinkPix = k.pixel;
        c.dualLinkScan = k.scan;
        Open(c);
        EXPECT_EQ(!form->textLevelError->isHidden(), k.illegal);
        const T_SDI_CONFIG out = form->FlagExec_Sdi(Stored());
        EXPECT_EQ(out.dualLinkSystem, k.color);
        EXPECT_EQ(out.dualLinkPix, k.pixel);
        EXPECT_EQ(out.dualLinkScan, k.scan);
    }
    // Dual YCbCr 10 bit 1080PsF: 12 bit clears it; 2k disables the three HD-only boxes.
    T_SDI_CONFIG c = Stored();
    c.linkFormat = 1;
    c.dualLinkSystem = 1;
    c.dualLinkScan = 1;
    Open(c);
    form->checkPixel12bit->click();
    EXPECT_TRUE(form->textLevelError->isHidden());
    EXPECT_FALSE(form->checkPixel10bit->isChecked());
    form->SlotLinkDual_2k();
    EXPECT_FALSE(form->checkColorYcbcr->isEnabled());
    EXPECT_FALSE(form->textLevelError->isHidden());
}

// At 59.94, 1080PsF picks 30 and Segmented Frame; 525i then picks 59.94 and
// offers nothing else; 720p offers all eight and keeps the rate.
TEST_F(UnitForm, ManualFormatOffersItsRates)
{
    T_SDI_CONFIG c = Stored();
    c.manualFormat = 1;
    c.manualFmt = 3;
    c.manualFreq = 1;
    Open(c);
    EXPECT_EQ(Pages()[1], "TabPage_ManualFormat");
    QCheckBox *const rates[] = {form->checkFreq60, form->checkFreq5994, form->checkFreq50, form->checkFreq30,
                                form->checkFreq2997, form->checkFreq25, form->checkFreq24, form->checkFreq2398};
    auto offered = [&] {
        std::string s;
        for (QCheckBox *r : rates)
            s += r->isHidden() ? '-' : r->isChecked() ? 'X' : 'o';
        return s;
    };
    EXPECT_EQ(offered(), "oXoooooo");
    form->checkFmt1080psf->click();
    EXPECT_EQ(offered(), "---Xoooo");
    EXPECT_TRUE(form->checkIP_Seg->isChecked());
    EXPECT_FALSE(form->checkIP_Inter->isChecked());
    form->checkFmt525i->click();
    EXPECT_EQ(offered(), "-X------");
    form->checkFmt720p->click();
    EXPECT_EQ(offered(), "oXoooooo");
    form->checkFmt1080i->click();
    EXPECT_EQ(offered(), "oXo-----");
    EXPECT_TRUE(form->checkIP_Inter->isChecked());
    const T_SDI_CONFIG out = form->FlagExec_Sdi(Stored());
    EXPECT_EQ(out.manualFormat, 1);
    EXPECT_EQ(out.manualFmt, 0);
    EXPECT_EQ(out.manualFreq, 1);
    EXPECT_EQ(out.iPsfSelect, 0);
}

// ---- Error pages ----

struct Shown {
    int16_t T_SDI_CONFIG::*member;
    int16_t value;
    FormEdit *UNIT_SETUP::*field;
    const char *text;
    QLabel *UNIT_SETUP::*readout1;
    const char *mv1;
    QLabel *UNIT_SETUP::*readout2;
    const char *mv2;
};

TEST_F(UnitForm, ErrorValuesShowWithTheirReadouts)
{
    using U = UNIT_SETUP;
    const Shown cases[] = {
        {&T_SDI_CONFIG::errGamutUp, 1094, &U::lineGamutUpper, "109.4", &U::textGamutUpper, "766mV", nullptr, nullptr},
        {&T_SDI_CONFIG::errGamutUp, 908, &U::lineGamutUpper, "90.8", &U::textGamutUpper, "636mV", nullptr, nullptr},
        {&T_SDI_CONFIG::errGamutLo, -72, &U::lineGamutLower, "-7.2", &U::textGamutLower, "-50mV", nullptr, nullptr},
        {&T_SDI_CONFIG::errGamutLo, -5, &U::lineGamutLower, "-0.5", &U::textGamutLower, "-4mV", nullptr, nullptr},
        {&T_SDI_CONFIG::errCompGamutUp, 1350, &U::lineCompositUpper, "135.0", &U::textCmpUpper_ntsc, "964mV",
         &U::textCmpUpper_pal, "945mV"},
        {&T_SDI_CONFIG::errCompGamutUp, 900, &U::lineCompositUpper, "90.0", &U::textCmpUpper_ntsc, "643mV",
         &U::textCmpUpper_pal, "630mV"},
        {&T_SDI_CONFIG::errCompGamutLo, -400, &U::lineCompositLower, "-40.0", &U::textCmpLower_ntsc, "-286mV",
         &U::textCmpLower_pal, "-280mV"},
        {&T_SDI_CONFIG::errFreezeAreaUp, 0, &U::lineFrAreaUpper, "  0", nullptr, nullptr, nullptr, nullptr},
        {&T_SDI_CONFIG::errFreezeAreaRight, 1000, &U::lineFrAreaRight, "100", nullptr, nullptr, nullptr, nullptr},
        {&T_SDI_CONFIG::errBlackArea, 10, &U::lineBlackArea, "  1", nullptr, nullptr, nullptr, nullptr},
        {&T_SDI_CONFIG::errGamutArea, 50, &U::lineGamutArea, "5.0", nullptr, nullptr, nullptr, nullptr},
    };
    for (const Shown &k : cases) {
        SCOPED_TRACE(k.text);
        T_SDI_CONFIG c = Stored();
        c.*k.member = k.value;
        Open(c);
        EXPECT_EQ((form.get()->*k.field)->text(), k.text);
        if (k.readout1) {
            EXPECT_EQ((form.get()->*k.readout1)->text(), k.mv1);
        }
        if (k.readout2) {
            EXPECT_EQ((form.get()->*k.readout2)->text(), k.mv2);
        }
    }
    EXPECT_EQ(form->textGamutDuration->text(), "");
    EXPECT_EQ(form->textLumaUpper->text(), "");
}

// "Cable Error" OFF disables the four fields, and on a coaxial unit the six
// cable types too; ON enables them again.
TEST_F(UnitForm, CableOffDisablesItsRows)
{
    for (unsigned short version : {0, 4}) {
        SCOPED_TRACE(version);
        Unit u;
        u.version = version;
        Open(Stored(), u);
        form->checkCableOff->click();
        EXPECT_FALSE(form->checkCableOn->isChecked());
        EXPECT_FALSE(form->lineSdCableWarning->isEnabled());
        EXPECT_EQ(form->checkHd1505a->isEnabled(), version != 0);
        EXPECT_EQ(form->checkSd5c2v->isEnabled(), version != 0);
        form->checkCableOn->click();
        EXPECT_TRUE(form->lineSdCableWarning->isEnabled());
        EXPECT_TRUE(form->checkHd1505a->isEnabled());
    }
    Open();
    form->checkFreezeOff->click();
    EXPECT_FALSE(form->lineFrDuration->isEnabled());
    EXPECT_TRUE(form->lineBlackArea->isEnabled());
    EXPECT_EQ(form->FlagExec_Sdi(Stored()).errFreeze, 1);
}

// ---- The record ----

// Values out of a row show its fallback box, or none; a value without a
// box comes back as it was.
TEST_F(UnitForm, OutOfRowValuesComeBackAsTheirBox)
{
    T_SDI_CONFIG c = Stored();
    c.errGamutLpf = 5;
    c.manualFmt = 9;
    c.errCableHdType = 7;
    Open(c);
    EXPECT_TRUE(form->checkLpfOffOff->isChecked());
    EXPECT_TRUE(form->checkHd1505a->isChecked());
    for (QCheckBox *b : {form->checkFmt1080i, form->checkFmt1080psf, form->checkFmt1080p, form->checkFmt720p,
                         form->checkFmt525i, form->checkFmt625i})
        EXPECT_FALSE(b->isChecked());
    const T_SDI_CONFIG out = form->FlagExec_Sdi(c);
    EXPECT_EQ(out.errGamutLpf, 2);
    EXPECT_EQ(out.manualFmt, 9);
    EXPECT_EQ(out.errCableHdType, 2);
}

// A chosen OFF whose row is hidden still comes back as 1; the members the
// form has no widget for pass through from the record it is handed.
TEST_F(UnitForm, HiddenRowsAndForeignMembersComeBack)
{
    T_SDI_CONFIG c = Stored();
    c.errAncTimecode = 1;
    c.sdiOutput = 1;
    c.errGamut = 1;  // its switch is hidden on the SDI units
    Open(c);
    ASSERT_TRUE(form->checkTimecodeOff->isHidden());
    T_SDI_CONFIG held = Stored();
    held.errLvlArea = 11;
    held.errLvlDuration = 12;
    held.calSetPos = 13;
    held.s3gChBakup = 14;
    held.linkType = 1;
    const T_SDI_CONFIG out = form->FlagExec_Sdi(held);
    EXPECT_EQ(out.errAncTimecode, 1);
    EXPECT_EQ(out.sdiOutput, 1);
    EXPECT_EQ(out.errGamut, 1);
    EXPECT_EQ(out.errLvlArea, 11);
    EXPECT_EQ(out.errLvlDuration, 12);
    EXPECT_EQ(out.calSetPos, 13);
    EXPECT_EQ(out.s3gChBakup, 14);
    EXPECT_EQ(out.linkType, 1);
}

// An optical unit writes its levels into the power members and keeps the
// six cable members as it is handed them; a coaxial unit the other way.
TEST_F(UnitForm, CableBlockFollowsTheUnitKind)
{
    T_SDI_CONFIG c = Stored();
    c.errPower = 1;
    c.errPowerSdWar = 250;
    c.errCableSdWar = 150;
    T_SDI_CONFIG held = Stored();
    held.errCable = 1;
    held.errCableHdType = 1;
    held.errCableSdWar = 55;
    held.errPower = 0;
    held.errPowerSdWar = 66;

    Unit optical;
    optical.version = OPTICAL;
    Open(c, optical);
    EXPECT_EQ(form->lineSdCableWarning->text(), "-25.0");
    EXPECT_TRUE(form->checkCableOff->isChecked());
    T_SDI_CONFIG out = form->FlagExec_Sdi(held);
    EXPECT_EQ(out.errPower, 1);
    EXPECT_EQ(out.errPowerSdWar, 250);
    EXPECT_EQ(out.errCable, 1);
    EXPECT_EQ(out.errCableHdType, 1);
    EXPECT_EQ(out.errCableSdWar, 55);

    Open(c);
    EXPECT_EQ(form->lineSdCableWarning->text(), "150");
    out = form->FlagExec_Sdi(held);
    EXPECT_EQ(out.errCable, 0);
    EXPECT_EQ(out.errCableHdType, 0);
    EXPECT_EQ(out.errCableSdWar, 150);
    EXPECT_EQ(out.errPowerSdWar, 66);
}

// A whole record comes back unchanged when nothing is edited.
TEST_F(UnitForm, UneditedRecordComesBackWhole)
{
    T_SDI_CONFIG c = Stored();
    c.linkFormat = 0;
    c.infoTimeCode = 2;
    c.errCompGamutSetup = 1;
    c.netQ_Q_CounterMargin = 7;
    c.avPhase_offset = -1234;
    for (short kind : {1, 10}) {
        Unit u;
        u.kind = kind;
        Open(c, u);
        const T_SDI_CONFIG out = form->FlagExec_Sdi(c);
        EXPECT_EQ(memcmp(&out, &c, sizeof c), 0) << kind;
    }
}

} // namespace
