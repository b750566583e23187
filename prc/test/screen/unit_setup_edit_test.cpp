// The SDI unit setup form opened for a unit, off screen: the knob editing of
// its value fields, the pages and rows kept for each unit, the general and
// manual format choices with their interlocks, the error pages' texts and
// switches, and the record it hands back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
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
    // ErrorReadout and active, so that focus events reach its fields.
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

    // ErrorReadout as 99 - v: turning up lowers the value until it meets the left edge.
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

struct ErrorReadout {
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
    const ErrorReadout cases[] = {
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
    for (const ErrorReadout &k : cases) {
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

// ---- The 3G-SDI unit's GENERAL SETUP ----

Unit ThreeG()
{
    Unit u;
    u.kind = 10;
    return u;
}

// A manual single-input record on 3G-A whose entry 0 is YCbCr 10bit 1080p
// 1920 at 60, entry 3 (HD) 720p at 24 and entry 5 (simultaneous HD) 1080i
// at 25.
T_SDI_CONFIG Manual3G()
{
    T_SDI_CONFIG c = Stored();
    c.manualFormat = 1;
    c.manLink = 0;
    c.manLinkColorSys[0] = 1;
    c.manLinkFormat[0] = 2;
    c.manLinkFormat[3] = 3;
    c.manLinkFreq[3] = 6;
    c.manLinkFormat[5] = 0;
    c.manLinkFreq[5] = 2;
    return c;
}

using CheckField = QCheckBox *UNIT_SETUP::*;

class ThreeGPage : public UnitForm {
protected:
    // The captions of the checked colour, depth, scanning, width and rate boxes.
    std::string Rows() const
    {
        using U = UNIT_SETUP;
        std::string out;
        for (CheckField b : {&U::check3G_Ycbcr, &U::check3G_Gbr, &U::check3G_10bit, &U::check3G_12bit, &U::check3G_1080p,
                      &U::check3G_1080i, &U::check3G_1080psf, &U::check3G_720p, &U::check3G_525i, &U::check3G_625i,
                      &U::check3G_A_1920, &U::check3G_A_2048, &U::check3G_F_60, &U::check3G_F_5994, &U::check3G_F_50,
                      &U::check3G_F_30, &U::check3G_F_2997, &U::check3G_F_25, &U::check3G_F_24, &U::check3G_F_2398})
            if ((form.get()->*b)->isChecked())
                out += (out.empty() ? "" : " ") + (form.get()->*b)->text().toStdString();
        return out;
    }
    // The eight rates, "o" enabled, "-" not.
    std::string Offered() const
    {
        std::string out;
        for (QCheckBox *r : Rates())
            out += r->isEnabled() ? 'o' : '-';
        return out;
    }
    std::vector<QCheckBox *> Rates() const
    {
        return {form->check3G_F_60, form->check3G_F_5994, form->check3G_F_50, form->check3G_F_30,
                form->check3G_F_2997, form->check3G_F_25, form->check3G_F_24, form->check3G_F_2398};
    }
    bool Flagged() const { return !form->textLevelError3G->isHidden(); }
    void Click(std::initializer_list<CheckField> boxes)
    {
        for (CheckField b : boxes)
            (form.get()->*b)->click();
    }
};

// The rows of a link come back after another link was shown, and the entry
// of the other link holds what was shown while it was chosen.
TEST_F(ThreeGPage, LinkRoundTripBringsTheEntryBack)
{
    using U = UNIT_SETUP;
    Open(Manual3G(), ThreeG());
    EXPECT_EQ(Rows(), "YCbCr(4:2:2) 10bit 1080p 1920 60");
    Click({&U::check3G_Gbr, &U::check3G_12bit, &U::check3G_1080psf, &U::check3G_F_25});
    EXPECT_EQ(Rows(), "GBR(4:4:4) 12bit 1080PsF 1920 25");
    form->check3G_F_25->click();  // a click on a checked box leaves it checked
    EXPECT_TRUE(form->check3G_F_25->isChecked());
    form->check3G_HD->click();
    EXPECT_EQ(Rows(), "YCbCr(4:2:2) 10bit 720p 1920 24");
    form->check3G_F_50->click();
    form->check3G_3GA->click();
    EXPECT_EQ(Rows(), "GBR(4:4:4) 12bit 1080PsF 1920 25");
    const T_SDI_CONFIG out = form->FlagExec_Sdi(Manual3G());
    EXPECT_EQ(out.manLinkColorSys[0], 0);
    EXPECT_EQ(out.manLinkPixDep[0], 1);
    EXPECT_EQ(out.manLinkFormat[0], 1);
    EXPECT_EQ(out.manLinkFreq[0], 5);
    EXPECT_EQ(out.manLinkFormat[3], 3);
    EXPECT_EQ(out.manLinkFreq[3], 2);  // 50, as HD was left
}

// An input-mode or Auto/Manual change reloads the rows from the store: the
// edits since the last link change are dropped. From 3G-A the simultaneous
// mode checks HD and shows entry 5; back in the single input HD shows entry 3.
TEST_F(ThreeGPage, ModeChangeDropsUnstoredEdits)
{
    using U = UNIT_SETUP;
    const struct {
        CheckField click;
        const char *rows;
    } cases[] = {
        {&U::check3G_HD_SD, "YCbCr(4:2:2) 10bit 1080i 1920 25"},
        {&U::check3G_TRIPLE, "YCbCr(4:2:2) 10bit 1080p 1920 60"},
        {&U::check3G_Manual, "YCbCr(4:2:2) 10bit 1080p 1920 60"},
        {&U::check3G_Auto, "YCbCr(4:2:2) 10bit 1080p 1920 60"},
    };
    for (const auto &k : cases) {
        Open(Manual3G(), ThreeG());
        SCOPED_TRACE((form.get()->*k.click)->text().toStdString());
        Click({&U::check3G_Gbr, &U::check3G_1080i});
        ASSERT_EQ(Rows(), "GBR(4:4:4) 10bit 1080i 1920 60");
        (form.get()->*k.click)->click();
        EXPECT_EQ(Rows(), k.rows);
    }
    Open(Manual3G(), ThreeG());
    form->check3G_HD_SD->click();
    EXPECT_TRUE(form->check3G_HD->isChecked());
    EXPECT_FALSE(form->check3G_3GA->isChecked());
    EXPECT_TRUE(form->check3G_3GA->isHidden());
    EXPECT_EQ(manLink3Gold, 5);
    form->check3G_TRIPLE->click();
    EXPECT_EQ(manLink3Gold, 3);
    EXPECT_EQ(Rows(), "YCbCr(4:2:2) 10bit 720p 1920 24");
    EXPECT_EQ(form->FlagExec_Sdi(Manual3G()).manLinkFreq[5], 2);
}

// The rates a link offers and the format flag for the checked combination.
TEST_F(ThreeGPage, RatesAndFormatFlagFollowTheCombination)
{
    using U = UNIT_SETUP;
    const struct {
        const char *name;
        std::initializer_list<CheckField> clicks;
        const char *offered;
        bool flagged;
    } cases[] = {
        {"1920 YCbCr 10bit 1080i", {&U::check3G_A_1920, &U::check3G_Ycbcr, &U::check3G_10bit, &U::check3G_1080i},
         "--------", true},
        {"2k YCbCr 1080p at 24", {&U::check3G_A_2048, &U::check3G_Ycbcr, &U::check3G_1080p, &U::check3G_F_24},
         "------oo", true},
        {"2k GBR 12bit 1080p at 24", {&U::check3G_A_2048, &U::check3G_1080p, &U::check3G_F_24, &U::check3G_Gbr,
          &U::check3G_12bit}, "------oo", false},
        {"2k YCbCr 12bit 1080p at 24", {&U::check3G_A_2048, &U::check3G_Ycbcr, &U::check3G_12bit, &U::check3G_1080p,
          &U::check3G_F_24}, "------oo", true},
        {"2k GBR 10bit 1080PsF at 23.98", {&U::check3G_A_2048, &U::check3G_Gbr, &U::check3G_10bit,
          &U::check3G_1080psf, &U::check3G_F_2398}, "------oo", true},
        {"1920 GBR 10bit 1080p at 30", {&U::check3G_A_1920, &U::check3G_Gbr, &U::check3G_10bit, &U::check3G_1080p,
          &U::check3G_F_30}, "---ooooo", false},
        {"1920 YCbCr 10bit 1080p at 50", {&U::check3G_Ycbcr, &U::check3G_1080p, &U::check3G_F_50}, "ooo-----",
         false},
        {"HD 1080i at 29.97", {&U::check3G_HD, &U::check3G_1080i, &U::check3G_F_2997}, "---ooo--", false},
        {"HD 1080PsF at 60 left from 720p", {&U::check3G_HD, &U::check3G_720p, &U::check3G_F_60, &U::check3G_1080psf},
         "---ooooo", true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        Open(Manual3G(), ThreeG());
        Click(k.clicks);
        EXPECT_EQ(Offered(), k.offered);
        EXPECT_EQ(Flagged(), k.flagged);
    }
    // HD with 720p takes every rate.
    Open(Manual3G(), ThreeG());
    Click({&U::check3G_HD, &U::check3G_720p});
    EXPECT_EQ(Offered(), "oooooooo");
    for (QCheckBox *r : Rates()) {
        r->click();
        EXPECT_FALSE(Flagged()) << r->text().toStdString();
    }
    EXPECT_TRUE(form->check3G_Gbr->isHidden());
    EXPECT_TRUE(form->check3G_A_1920->isHidden());
    // Auto hides the format rows and the flag and shows i/PsF.
    form->check3G_Auto->click();
    EXPECT_FALSE(Flagged());
    EXPECT_TRUE(form->check3G_1080p->isHidden());
    EXPECT_FALSE(form->check3G_Inter->isHidden());
}

// The SDI output page belongs to the form exactly while the single input
// is chosen, right after this page; "SDI Select Output" shows otherwise.
TEST_F(ThreeGPage, SdiOutPageFollowsTheInputMode)
{
    Open(Manual3G(), ThreeG());
    auto at = [&](const char *page) {
        const std::vector<std::string> p = Pages();
        return int(std::find(p.begin(), p.end(), page) - p.begin());
    };
    EXPECT_EQ(at("Tab_06_SdiOut"), 1);
    EXPECT_TRUE(form->check3G_AbSelectOn->isHidden());
    form->check3G_HD_SD->click();
    EXPECT_EQ(at("Tab_06_SdiOut"), int(Pages().size()));
    EXPECT_FALSE(form->text3G_AbSelect->isHidden());
    EXPECT_EQ(at("TabPage5"), at("TabPage3") + 2);
    form->check3G_TRIPLE->click();
    EXPECT_EQ(at("Tab_06_SdiOut"), 1);
    EXPECT_EQ(form->tabMaster->tabText(1), "SDI OUT SETUP");
    EXPECT_TRUE(form->text3G_AbSelect->isHidden());

    T_SDI_CONFIG c = Manual3G();
    c.linkType = 1;
    Open(c, ThreeG());
    EXPECT_EQ(at("Tab_06_SdiOut"), int(Pages().size()));
}

// What the page returns for the link, format and store.
TEST_F(ThreeGPage, WritesTheLinkAndFormatBack)
{
    using U = UNIT_SETUP;
    Open(Manual3G(), ThreeG());
    Click({&U::check3G_3GB, &U::check3G_A_2048, &U::check3G_Ycbcr, &U::check3G_12bit});
    T_SDI_CONFIG out = form->FlagExec_Sdi(Stored());
    EXPECT_EQ(out.manualFormat, 1);
    EXPECT_EQ(out.manLink, 1);
    EXPECT_EQ(out.linkFormat, 4);
    EXPECT_EQ(out.dualLinkSystem, 1);
    EXPECT_EQ(out.dualLinkPix, 1);
    EXPECT_EQ(out.manLinkScan[1], 1);

    Open(Manual3G(), ThreeG());
    Click({&U::check3G_HD_DUAL, &U::check3G_Gbr, &U::check3G_1080i, &U::check3G_F_25});
    out = form->FlagExec_Sdi(Stored());
    EXPECT_EQ(out.linkFormat, 1);
    EXPECT_EQ(out.manualFmt, 0);
    EXPECT_EQ(out.manualFreq, 2);
    EXPECT_EQ(out.manLinkFreq[2], 2);

    // Auto keeps the link members and still writes the format.
    T_SDI_CONFIG held = Stored();
    held.manLink = 2;
    held.linkFormat = 2;
    held.dualLinkSystem = 2;
    form->check3G_Auto->click();
    out = form->FlagExec_Sdi(held);
    EXPECT_EQ(out.manualFormat, 0);
    EXPECT_EQ(out.manLink, 2);
    EXPECT_EQ(out.linkFormat, 2);
    EXPECT_EQ(out.dualLinkSystem, 2);
    EXPECT_EQ(out.manualFmt, 0);
}

// An SD entry from all-zero defaults: "525i" at 59.94 alone, stored as
// scanning 4 at rate 1.
TEST_F(ThreeGPage, SdEntryFromZeroDefaultsIs525iAt5994)
{
    T_SDI_CONFIG c = Stored();
    c.manualFormat = 1;
    c.manLink = 4;
    Open(c, ThreeG());
    EXPECT_TRUE(form->check3G_SD->isChecked());
    EXPECT_EQ(Rows(), "YCbCr(4:2:2) 10bit 525i 1920 59.94");
    EXPECT_FALSE(Flagged());
    EXPECT_TRUE(form->check3G_F_5994->isHidden());
    const T_SDI_CONFIG out = form->FlagExec_Sdi(c);
    EXPECT_EQ(out.manualFmt, 4);
    EXPECT_EQ(out.manualFreq, 1);
    EXPECT_EQ(out.manLinkFormat[4], 4);
    EXPECT_EQ(out.manLinkFreq[4], 1);
    EXPECT_EQ(out.linkFormat, 0);
    form->check3G_625i->click();
    EXPECT_EQ(Rows(), "YCbCr(4:2:2) 10bit 625i 1920 50");
    EXPECT_FALSE(Flagged());
    EXPECT_EQ(form->FlagExec_Sdi(c).manualFreq, 2);
}

// ---- SDI OUT SETUP ----

// "Pattern Change" ON greys the patterns, keeps the chosen one and opens the
// frame count to the knob, which moves by fives between 5 and 300.
TEST_F(ThreeGPage, PatternChangeGovernsPatternsAndFrames)
{
    T_SDI_CONFIG c = Manual3G();
    c.testSgPattern = 5;
    c.testSgFrameRate = 2;
    c.s3gOutBch = 1;
    c.s3gChBakup = 7;
    c.testSgPatChgIvl = 5;
    OpenOnScreen(c, ThreeG());
    EXPECT_TRUE(form->check3G_Check->isChecked());
    EXPECT_TRUE(form->check3G_F2_50->isChecked());
    EXPECT_TRUE(form->check3G_B_Test->isChecked());
    EXPECT_FALSE(form->line3G_Frames->isEnabled());
    form->check3G_Change_On->click();
    EXPECT_FALSE(form->check3G_Check->isEnabled());
    EXPECT_TRUE(form->check3G_Check->isChecked());
    EXPECT_FALSE(form->check3G_Change_Off->isChecked());

    Select(24, form->line3G_Frames);
    form->setData(-1);
    EXPECT_EQ(form->line3G_Frames->text(), "5");
    form->Slot3G_Frame(298);
    form->setData(1);
    EXPECT_EQ(form->line3G_Frames->text(), "300");
    form->Slot3G_Frame(30);
    form->setData(2);
    EXPECT_EQ(form->line3G_Frames->text(), "40");

    T_SDI_CONFIG out = form->FlagExec_Sdi(c);
    EXPECT_EQ(out.testSgPattern, 5);
    EXPECT_EQ(out.testSgPatChg, 1);
    EXPECT_EQ(out.testSgPatChgIvl, 40);
    EXPECT_EQ(out.testSgFrameRate, 2);
    EXPECT_EQ(out.s3gOutBch, 1);
    EXPECT_EQ(out.s3gChBakup, 7);
    form->check3G_Change_Off->click();
    EXPECT_FALSE(form->line3G_Frames->isEnabled());
    EXPECT_TRUE(form->check3G_EQ->isEnabled());
    form->check3G_EQ->click();
    form->check3G_EQ->click();  // a click on a checked box leaves it checked
    EXPECT_TRUE(form->check3G_EQ->isChecked());
    EXPECT_FALSE(form->check3G_Check->isChecked());
    out = form->FlagExec_Sdi(c);
    EXPECT_EQ(out.testSgPattern, 6);
    EXPECT_EQ(out.testSgPatChg, 0);
}

// ---- NET-Q SETUP ----

TEST_F(UnitForm, NetQSwitchesComeBackAsZeroOrOne)
{
    T_SDI_CONFIG c = Stored();
    c.netQ_ChkChannel[1] = 1;
    c.netQ_ChkChannel[2] = 5;
    c.netQ_ErrorDispMode = 3;
    c.netQ_AudioMode[20] = 1;
    c.netQ_AudioDownMix[4] = 9;
    Open(c);
    EXPECT_TRUE(form->checkChannelA_On->isChecked());
    EXPECT_TRUE(form->checkChannelB_Off->isChecked());
    EXPECT_TRUE(form->checkChannelC_Off->isChecked());
    EXPECT_FALSE(form->checkChannelC_On->isChecked());
    EXPECT_TRUE(form->checkErrorDispMode_Real->isChecked());
    EXPECT_FALSE(form->checkAudio5_1_S->isChecked());
    EXPECT_TRUE(form->checkAudio3_2_S->isChecked());
    T_SDI_CONFIG out = form->FlagExec_Sdi(c);
    EXPECT_EQ(std::vector<int16_t>(out.netQ_ChkChannel, out.netQ_ChkChannel + 3), (std::vector<int16_t>{0, 1, 1}));
    EXPECT_EQ(out.netQ_ErrorDispMode, 1);
    EXPECT_EQ(out.netQ_AudioMode[20], 1);
    EXPECT_EQ(out.netQ_AudioDownMix[4], 1);

    // A pair's click keeps its box; an audio-mode, down-mix or NOT USED click
    // toggles only its box.
    form->checkChannelA_On->click();
    EXPECT_TRUE(form->checkChannelA_On->isChecked());
    form->checkChannelA_Off->click();
    EXPECT_FALSE(form->checkChannelA_On->isChecked());
    form->checkAudio5_1->click();
    form->checkDownMixUNUSED->click();
    form->checkVideoUnused->click();
    out = form->FlagExec_Sdi(c);
    EXPECT_EQ(out.netQ_ChkChannel[0], 1);
    EXPECT_EQ(out.netQ_AudioMode[17], 1);
    EXPECT_EQ(out.netQ_AudioMode[16], 0);
    EXPECT_EQ(out.netQ_AudioDownMix[4], 0);
    EXPECT_EQ(out.netQ_VideoPayloadUnused, 1);
}

// Both countdowns 0 open both checked; a click on either leaves only it.
TEST_F(UnitForm, CountdownClickLeavesOnlyItsBox)
{
    for (bool first : {true, false}) {
        Open();
        EXPECT_TRUE(form->checkVideoCountdown179->isChecked());
        EXPECT_TRUE(form->checkVideoCountdown119->isChecked());
        EXPECT_EQ(form->FlagExec_Sdi(Stored()).netQ_VideoCountdown119, 0);
        (first ? form->checkQ_Countdown179 : form->checkQ_Countdown119)->click();
        const T_SDI_CONFIG out = form->FlagExec_Sdi(Stored());
        EXPECT_EQ(out.netQ_Q_Countdown179, first ? 0 : 1);
        EXPECT_EQ(out.netQ_Q_Countdown119, first ? 1 : 0);
        EXPECT_EQ(out.netQ_VideoCountdown179, 0);
    }
}

// A matrix button flips the mark on it, a second click restores it; the 13
// hidden cells return the record's values.
TEST_F(UnitForm, MatrixButtonsFlipTheirMarksAndHiddenCellsComeBack)
{
    T_SDI_CONFIG c = Stored();
    const int hidden[] = {2, 5, 8, 11, 12, 13, 15, 16, 20, 27, 28, 32, 35};  // cells by row * 3 + channel
    int16_t *cells = c.netQ_ErrorChkDc;
    for (int i = 0; i < 13; i++)
        cells[hidden[i]] = int16_t(i % 2);
    Open(c);
    const char *const rows[] = {"Dc", "Line", "Error", "Continuity", "Station", "DateTime",
                                "Video", "Audio", "Q", "Status", "Ecc", "Cs"};
    int shown = 0;
    for (int i = 0; i < 36; i++) {
        const QString cell = QString(rows[i / 3]) + "ABC"[i % 3];
        const bool gone = std::find(std::begin(hidden), std::end(hidden), i) != std::end(hidden);
        EXPECT_EQ(form->findChild<QWidget *>("pushError" + cell)->isHidden(), gone) << i;
        EXPECT_EQ(form->findChild<QWidget *>("checkError" + cell)->isHidden(), gone) << i;
        shown += !gone;
    }
    EXPECT_EQ(shown, 23);
    EXPECT_TRUE(form->checkErrorDcA->isChecked());
    form->pushErrorDcA->click();
    EXPECT_FALSE(form->checkErrorDcA->isChecked());
    EXPECT_EQ(form->FlagExec_Sdi(c).netQ_ErrorChkDc[0], 1);
    form->pushErrorDcA->click();
    EXPECT_TRUE(form->checkErrorDcA->isChecked());
    const T_SDI_CONFIG out = form->FlagExec_Sdi(Stored());
    for (int i = 0; i < 13; i++)
        EXPECT_EQ(out.netQ_ErrorChkDc[hidden[i]], i % 2) << hidden[i];
    EXPECT_EQ(memcmp(&out, &c, sizeof c), 0);
}

// The duration stays within 2 to 20; a record's 0 shows as it is and one
// step up gives 2.
TEST_F(UnitForm, NetQDurationClampsOnTheFirstStep)
{
    for (const auto &[stored, delta, shown] : std::vector<std::tuple<short, short, const char *>>{
             {20, 1, "20"}, {2, -1, "2"}, {0, 1, "2"}, {10, 3, "13"}}) {
        T_SDI_CONFIG c = Stored();
        c.netQ_DurationError = stored;
        OpenOnScreen(c);
        EXPECT_EQ(form->lineChkDuration->text(), QString::number(stored));
        Select(25, form->lineChkDuration);
        form->setData(delta);
        EXPECT_EQ(form->lineChkDuration->text(), shown) << stored;
    }
}

// ---- AV PHASE SETUP ----

// The edges never cross: the left edge stops at the right one, the right
// (shown from the right border) at the left one.
TEST_F(UnitForm, AvPhaseEdgesStopAtEachOther)
{
    T_SDI_CONFIG c = Stored();
    c.avPhase_left = 30;
    c.avPhase_right = 39;
    OpenOnScreen(c);
    EXPECT_EQ(form->lineAvPhase_Right->text(), "60");
    Select(37, form->lineAvPhase_Left);
    form->setData(20);
    EXPECT_EQ(form->lineAvPhase_Left->text(), "39");
    OpenOnScreen(c);
    Select(38, form->lineAvPhase_Right);
    form->setData(20);
    EXPECT_EQ(form->lineAvPhase_Right->text(), "69");
    EXPECT_EQ(form->FlagExec_Sdi(c).avPhase_right, 30);

    const std::pair<short, const char *> rights[] = {{0, "99"}, {99, "0"}, {120, "-21"}};
    for (const auto &[stored, shown] : rights) {
        c.avPhase_left = 0;
        c.avPhase_right = stored;
        Open(c);
        EXPECT_EQ(form->lineAvPhase_Right->text(), shown);
    }
    for (short delta : {1, -1}) {
        OpenOnScreen(c);
        Select(38, form->lineAvPhase_Right);
        form->setData(delta);
        EXPECT_EQ(form->lineAvPhase_Right->text(), "0") << delta;
        EXPECT_EQ(form->FlagExec_Sdi(c).avPhase_right, 99);
    }
}

// GX4720 closes the window fields and comes back as OTHERS; the hidden
// offset returns as given.
TEST_F(UnitForm, AvPhasePatternAndOffsetComeBack)
{
    T_SDI_CONFIG c = Stored();
    c.avPhase_select = 1;
    c.avPhase_line = 40;
    c.avPhase_offset = 7000;
    Open(c);
    for (QLineEdit *f : {form->lineAvPhase_Line, form->lineAvPhase_Left, form->lineAvPhase_Right})
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
    EXPECT_TRUE(form->lineAvPhase_Video->isEnabled());
    EXPECT_TRUE(form->checkSelect_Gx4720->isHidden());
    EXPECT_TRUE(form->lineAvPhase_Offset->isHidden());
    const T_SDI_CONFIG out = form->FlagExec_Sdi(c);
    EXPECT_EQ(out.avPhase_select, 0);
    EXPECT_EQ(out.avPhase_line, 40);
    EXPECT_EQ(out.avPhase_offset, 7000);
    Open(out);
    EXPECT_TRUE(form->lineAvPhase_Left->isEnabled());
}

} // namespace
