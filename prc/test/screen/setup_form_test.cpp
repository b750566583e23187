// The setup forms on the main window against a fake c_core that records
// every request: opening each form by number in its container, applying and
// discarding (the parameters in c_core's order, bracketed by 108 and 109),
// the knob's focus steps and value edits, the message box and the file-name
// hand-offs.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "audio_error.h"
#include "comment.h"
#include "dialog.h"
#include "fake_core.h"
#include "file_view.h"
#include "meter.h"
#include "name_input.h"
#include "param_dictionary.h"
#include "screen_fixture.h"
#include "setup_form.h"
#include "test_wait.h"
#include "unit_setup.h"

namespace {

using Sets = std::vector<std::pair<int, int>>;  // {index, value}

class Forms : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        core.reset(new FakeCore([](const GUI_MSG_ST &r, int) {
            return r.getf == 1 ? std::vector<GUI_MSG_ST>{reply_of(r, r.slot_disp, "\0\0", 2)}
                               : std::vector<GUI_MSG_ST>{};
        }));
        gui_reply_timeout_ms = TEST_REPLY_TIMEOUT_MS;
        LAST_MEMORY_ST &m = last_mem_area;
        m.lstBoadId.idSlot[0] = m.lstRealBoadId.idSlot[0] = 1;  // SDI in slot 0
        m.lstBoadId.idSlot[1] = m.lstRealBoadId.idSlot[1] = 7;  // digital audio with loudness
        for (short s = 2; s < 6; s++)
            m.lstBoadId.idSlot[s] = m.lstRealBoadId.idSlot[s] = 831;
        for (int w = 0; w < 4; w++)
            m.lstPresetData[w].pstDisplay.inputNo = w < 2 ? 0 : 1;
        tDispQt.currentFileName = nullptr;
        tDispQt.logFileName = "LOG";
        make_window();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
    }

    // Every request sent so far, once the fake has them all: the reply to a
    // get sent after them has come back.
    std::vector<GUI_MSG_ST> settled()
    {
        short v;
        EXPECT_EQ(read_parameter(BARRIER_ID, -1, &v), 0);
        std::vector<GUI_MSG_ST> out;
        for (const GUI_MSG_ST &r : core->requests())
            if (r.action != BARRIER_ID && r.getf == 0)
                out.push_back(r);
        return out;
    }
    std::vector<int> ids()
    {
        std::vector<int> out;
        for (const GUI_MSG_ST &r : settled())
            out.push_back(r.action);
        return out;
    }
    Sets sets(int id)
    {
        Sets out;
        for (const GUI_MSG_ST &r : settled())
            if (r.action == id)
                out.push_back({r.slot_disp, r.param.sht_par});
        return out;
    }
    size_t mark() { return settled().size(); }
    // The unit setup of slot 0 with its link format changed from `stored`
    // to `edited`.
    void OpenUnitSetupEdited(int16_t stored, int16_t edited)
    {
        T_SDI_CONFIG &unit = last_mem_area.lstConfigInput[0].pstSdiConfig;
        unit.linkFormat = edited;
        window->TabMake(15, 0);
        unit.linkFormat = stored;
    }
    std::vector<int> ids_since(size_t from)
    {
        std::vector<int> all = ids();
        return std::vector<int>(all.begin() + long(from), all.end());
    }
    static QColor base(const QWidget *w) { return w->palette().color(QPalette::Base); }

    static const int BARRIER_ID = 0;
    std::unique_ptr<FakeCore> core;
};

class FormsOnScreen : public Forms {
protected:
    void SetUp() override
    {
        Forms::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A knob turn in edit mode, one detent at a time.
    void turn(int steps)
    {
        for (int i = 0; i < std::abs(steps); i++)
            window->TabFocusTab(steps > 0 ? 1 : -1);
    }
    QWidget *focus() { return window->focusWidget(); }
    METER *openMeter(int16_t over, int16_t warning, int16_t ref)
    {
        tAudioD.audLevOverflowLevel = over;
        tAudioD.audLevWarningLevel = warning;
        tAudioD.audLevRefLevel = ref;
        window->TabMake(19, -1);
        return window->tabMeter;
    }
    AUDIO_ERROR *openAudioError(T_AUDIO_CONFIG c, short slot = 1)
    {
        last_mem_area.lstConfigInput[slot].pstAudConfig = c;
        window->TabMake(20, slot);
        return window->tabAudioError;
    }
    static T_AUDIO_CONFIG Config(int16_t clip = 10, int16_t mute = 100)
    {
        T_AUDIO_CONFIG c{};
        c.audClipData = clip;
        c.audMuteData = mute;
        return c;
    }
};

std::vector<int> Range(int first, int last)
{
    std::vector<int> v;
    for (int id = first; id <= last; id++)
        v.push_back(id);
    return v;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto &p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

struct Opening {
    int form;
    short slot;
    bool opens;
};

void PrintTo(const Opening &o, std::ostream *os) { *os << "form " << o.form << " slot " << o.slot; }

class FormNumbers : public Forms, public ::testing::WithParamInterface<Opening> {};

// Each number of the table opens its form in the container between the
// status bar and the soft keys; any other number, and a per-slot form
// without a slot, opens nothing. Every opening stops the waveform display
// (108), and in edition 7 the CM-data page learns the form number.
TEST_P(FormNumbers, OpenTheirFormInTheContainer)
{
    const Opening o = GetParam();
    tDebugMenu[DEBUG_MENU_EDITION] = 7;
    window->TabMake(o.form, o.slot);
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
    EXPECT_EQ(ids(), std::vector<int>{108});
    EXPECT_EQ(window->GetTabStatus(), o.opens ? 1 : 0);
    EXPECT_EQ(tDispQt.formNo, o.opens ? o.form : 0);
    EXPECT_EQ(tDispQt.cmDataReset, tDispQt.formNo);
    if (!o.opens)
        return;
    EXPECT_EQ(window->tabBase->geometry(), QRect(0, 28, 1024, 652));
    EXPECT_EQ(window->tabBase->minimumSize(), QSize(1024, 652));
    EXPECT_EQ(window->tabBase->maximumSize(), QSize(1024, 652));
    EXPECT_TRUE(window->tabBase->isVisible());
    EXPECT_EQ(window->tabBase->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(window->QWidget::keyboardGrabber(), window.get());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormNumbers,
    ::testing::Values(Opening{5, -1, true}, Opening{10, -1, true}, Opening{11, -1, true}, Opening{13, -1, true},
                      Opening{14, 0, true}, Opening{15, 0, true}, Opening{16, -1, true}, Opening{17, -1, true},
                      Opening{18, -1, true}, Opening{19, -1, true}, Opening{20, 1, true}, Opening{21, -1, true},
                      Opening{23, -1, true}, Opening{26, -1, true}, Opening{27, 0, true}, Opening{28, 4, true},
                      Opening{29, -1, true}, Opening{30, 0, true}, Opening{0, -1, false}, Opening{12, -1, false},
                      Opening{22, -1, false}, Opening{31, -1, false}, Opening{15, -1, false},
                      Opening{14, 4, false}, Opening{28, 0, false}));

// The loudness form needs an audio unit the active window reaches.
TEST_F(Forms, LoudnessFormWithoutAnAudioUnitOpensNothing)
{
    last_mem_area.lstBoadId.idSlot[1] = 831;
    window->TabMake(29, -1);
    EXPECT_EQ(window->GetTabStatus(), 0);
    EXPECT_EQ(tDispQt.formNo, 0);
}

// A form opened over another drops the first one's edits: no apply, no 109.
TEST_F(Forms, OpeningAnotherDropsTheFirstUnapplied)
{
    window->TabMake(19, -1);
    window->tabForm->setColor(0);
    window->TabSpaceTab();
    window->TabFocusTab(5);
    window->TabMake(17, -1);
    EXPECT_EQ(ids(), (std::vector<int>{108, 17, 108}));
    EXPECT_EQ(tDispQt.formNo, 17);
    EXPECT_EQ(window->tabEditMode, 0);
    EXPECT_EQ(window->tabBase->findChildren<SetupForm *>().size(), 1u);
}

// Discarding closes the form and restarts the waveform display, nothing more.
TEST_F(Forms, DiscardOnlyRestartsTheWaveform)
{
    window->TabMake(15, 0);
    const size_t from = mark();
    window->TabErase(1);
    EXPECT_EQ(ids_since(from), std::vector<int>{109});
    EXPECT_EQ(window->GetTabStatus(), 0);
    EXPECT_EQ(tDispQt.formNo, 0);
    EXPECT_EQ(window->QWidget::keyboardGrabber(), nullptr);
}

// The Net-Q form sends its 48 masks, each id its own element.
TEST_F(Forms, NetQSendsEachMaskUnderItsId)
{
    for (int k = 0; k < 32; k++)
        tStatusD.ancNetQ[k] = int16_t(k % 2);
    for (int k = 0; k < 16; k++)
        tStatusD.ancNetS[k] = int16_t(1 - k % 2);
    last_mem_area.lstPanel.displayNo = 1;
    window->TabMake(5, -1);
    const size_t from = mark();
    window->TabErase(0);
    EXPECT_EQ(ids_since(from), Concat({Range(990, 1037), {109}}));
    EXPECT_EQ(sets(1007), (Sets{{1, 1}}));
    EXPECT_EQ(sets(1022), (Sets{{1, 1}}));
    EXPECT_EQ(last_mem_area.lstPresetData[1].pstStatSdi.ancNetQ[17], 1);
}

// The unit setup of slot 0 switched from single to dual link: every field in
// c_core's order, the follow-ups of the link change (colour matrix of both
// windows showing the unit, the analog outputs re-aimed at the whole unit),
// then 109 and the reconfiguration notice for 3.9 s. The form's record
// differs from the stored one as an edit of its link would leave it: the
// form is opened on the new link, which is stored back as the old one.
TEST_F(Forms, UnitSetupSingleToDualSendsItsFieldsAndReconfigures)
{
    OpenUnitSetupEdited(0, 1);
    EXPECT_EQ(window->tabUnitSetup->GetTagData(), 0);
    const size_t from = mark();
    ::testing::internal::CaptureStdout();
    window->TabErase(0);
    const std::string out = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(ids_since(from), Concat({{258}, Range(259, 261), {257}, Range(262, 301), {302, 303, 459, 304},
                                       Range(358, 450), {460, 461}, Range(463, 467), Range(305, 355),
                                       Range(451, 457), {658, 658, 695, 695, 109}}));
    EXPECT_EQ(sets(258), (Sets{{0, 1}}));
    EXPECT_EQ(sets(658), (Sets{{0, 2}, {1, 2}}));
    EXPECT_EQ(sets(695), (Sets{{0, 1}, {1, 1}}));
    EXPECT_EQ(last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat, 1);
    EXPECT_EQ(tSdiConfigD.linkFormat, 1);  // window 0 shows slot 0
    EXPECT_NE(out.find("GUI: message 0 (3900 ms): System reconfiguration."), std::string::npos) << out;
    EXPECT_EQ(window->subMessageDialog, nullptr);
    EXPECT_EQ(tDispQt.formNo, 0);
}

// The 3G-SDI unit's test signal as the SDI OUT page left it: 460, 461 and
// 463-467 in a run, 462 (the backup choice, which the form has no widget
// for) never; the pattern chosen under "Pattern Change" ON is still sent.
TEST_F(Forms, ThreeGTestSignalIsSentWithoutItsBackup)
{
    last_mem_area.lstBoadId.idSlot[0] = last_mem_area.lstRealBoadId.idSlot[0] = 10;
    T_SDI_CONFIG &unit = last_mem_area.lstConfigInput[0].pstSdiConfig;
    unit.testSgPattern = 3;
    unit.testSgPatChgIvl = 30;
    unit.s3gChBakup = 1;
    window->TabMake(15, 0);
    UNIT_SETUP *form = window->tabUnitSetup;
    form->check3G_AB_Test->click();
    form->check3G_F2_50->click();
    form->check3G_Change_On->click();
    ASSERT_FALSE(form->check3G_50_White->isEnabled());
    const size_t from = mark();
    window->TabErase(0);
    const std::vector<int> sent = ids_since(from);
    const auto at = std::find(sent.begin(), sent.end(), 460);
    ASSERT_NE(at, sent.end());
    EXPECT_EQ(std::vector<int>(at, at + 7), Concat({{460, 461}, Range(463, 467)}));
    EXPECT_TRUE(sets(462).empty());
    EXPECT_EQ(sets(460), (Sets{{0, 1}}));
    EXPECT_EQ(sets(464), (Sets{{0, 2}}));
    EXPECT_EQ(sets(465), (Sets{{0, 3}}));
    EXPECT_EQ(sets(466), (Sets{{0, 1}}));
    EXPECT_EQ(sets(467), (Sets{{0, 30}}));
}

// Dual to 2K counts as no link change: no re-aim and no notice, but the dual
// follow-up still runs.
TEST_F(Forms, UnitSetupDualTo2KIsNoLinkChange)
{
    OpenUnitSetupEdited(1, 2);
    ::testing::internal::CaptureStdout();
    window->TabErase(0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sets(658).empty());
    EXPECT_EQ(sets(695).size(), 2u);
    EXPECT_EQ(out.find("System reconfiguration."), std::string::npos) << out;
}

struct Knob {
    const char *name;
    int form;
    short delta;
    int16_t webKeys;
    int id;  // -1: nothing sent
    int value;
};

void PrintTo(const Knob &k, std::ostream *os) { *os << k.name; }

class KnobFocus : public Forms, public ::testing::WithParamInterface<Knob> {};

// A knob turn asks c_core for Tab or Shift+Tab presses: at most three, or
// five while web keys are pending; the name entry takes the whole step.
TEST_P(KnobFocus, AsksForTabPresses)
{
    const Knob k = GetParam();
    comm->webKeyCounter = k.webKeys;
    window->TabMake(k.form, 0);
    const size_t from = mark();
    window->TabFocusTab(k.delta);
    const std::vector<int> sent = ids_since(from);
    if (k.id < 0) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    EXPECT_EQ(sent, std::vector<int>{k.id});
    EXPECT_EQ(sets(k.id), (Sets{{0, k.value}}));
    EXPECT_EQ(window->QWidget::keyboardGrabber(), window.get());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KnobFocus,
    ::testing::Values(Knob{"FiveCappedAtThree", 15, 5, 0, 15, 3}, Knob{"FiveWithWebKeys", 15, 5, 2, 15, 5},
                      Knob{"BackwardCapped", 15, -7, 0, 16, 3}, Knob{"TwoAsIs", 15, 2, 0, 15, 2},
                      Knob{"NameEntryUncapped", 11, 5, 0, 15, 5}, Knob{"KeyboardUncapped", 21, -6, 0, 16, 6},
                      Knob{"ZeroSendsNothing", 15, 0, 0, -1, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// In the file list a knob step moves rows: half the step, at least one,
// within 0..30000, and nothing is sent.
TEST_F(Forms, FileListStepsRows)
{
    window->TabMake(10, -1);
    EXPECT_EQ(tDispQt.listPosition, 0);
    const size_t from = mark();
    struct {
        short delta, position;
    } steps[] = {{1, 1}, {4, 3}, {-1, 2}, {-9, 0}, {-1, 0}};
    for (auto s : steps) {
        window->TabFocusTab(s.delta);
        EXPECT_EQ(tDispQt.listPosition, s.position) << s.delta;
    }
    tDispQt.listPosition = 29999;
    window->TabFocusTab(8);
    EXPECT_EQ(tDispQt.listPosition, 30000);
    EXPECT_TRUE(ids_since(from).empty());
}

// A push on a value field enters edit mode (green), where turns change the
// value within its range; the next push returns to the selected colours and
// releases the keyboard; a page key in edit mode shows it unselected.
TEST_F(FormsOnScreen, PushEditsTheSelectedValue)
{
    tAudioD.audLevRefLevel = -300;
    window->TabMake(19, -1);
    METER *meter = window->tabMeter;
    meter->lineRefLevel->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(meter->getSelect(), 2);
    EXPECT_EQ(base(meter->lineRefLevel), QColor(0, 0, 127));
    window->TabSpaceTab();
    EXPECT_EQ(window->tabEditMode, 1);
    EXPECT_EQ(base(meter->lineRefLevel), QColor(0, 255, 0));
    EXPECT_EQ(window->QWidget::keyboardGrabber(), window.get());
    window->TabFocusTab(3);
    EXPECT_EQ(meter->lineRefLevel->text(), "-29.7");
    window->TabFocusTab(-30000);
    EXPECT_EQ(meter->lineRefLevel->text(), "-40.0");
    window->TabSpaceTab();
    EXPECT_EQ(window->tabEditMode, 0);
    EXPECT_EQ(base(meter->lineRefLevel), QColor(0, 0, 127));
    EXPECT_EQ(window->QWidget::keyboardGrabber(), nullptr);
    window->TabSpaceTab();
    window->TabChangeTab(-1);
    EXPECT_EQ(window->tabEditMode, 0);
    EXPECT_EQ(base(meter->lineRefLevel), QColor(255, 255, 255));
    EXPECT_EQ(sets(17).size(), 3u);
}

// The unit setup of slot 0: a push on a check box presses Space and
// enters no edit mode; the gamut upper limit, clamped on entering edit mode
// and stepped with the knob, is sent among the record's fields between 108
// and 109.
TEST_F(FormsOnScreen, UnitSetupKnobEditIsSentWithinTheBracket)
{
    last_mem_area.lstConfigInput[0].pstSdiConfig.errGamutUp = 1200;
    const size_t from = mark();
    window->TabMake(15, 0);
    UNIT_SETUP *form = window->tabUnitSetup;
    form->checkLinkSingle->setFocus(Qt::TabFocusReason);
    window->TabSpaceTab();
    EXPECT_EQ(window->tabEditMode, 0);
    EXPECT_EQ(form->getSelect(), SetupForm::NO_FIELD);
    form->tabMaster->setCurrentWidget(form->TabPage3);
    form->lineGamutUpper->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form->getSelect(), 4);
    EXPECT_EQ(form->lineGamutUpper->text(), "120.0");
    window->TabSpaceTab();
    ASSERT_EQ(window->tabEditMode, 1);
    EXPECT_EQ(form->lineGamutUpper->text(), "109.4");
    turn(-3);
    EXPECT_EQ(form->lineGamutUpper->text(), "109.1");
    EXPECT_EQ(form->textGamutUpper->text(), "764mV");
    window->TabSpaceTab();
    window->TabErase(0);
    const std::vector<int> sent = ids_since(from);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 108);
    EXPECT_EQ(sent.back(), 109);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 331), 1);
    EXPECT_EQ(sets(331), (Sets{{0, 1091}}));
    EXPECT_EQ(last_mem_area.lstConfigInput[0].pstSdiConfig.errGamutUp, 1091);
}

// A push with the focus on no value field enters no edit mode.
TEST_F(Forms, PushOverNoFieldOnlyPressesSpace)
{
    window->TabMake(17, -1);
    window->TabSpaceTab();
    EXPECT_EQ(window->tabEditMode, 0);
    EXPECT_EQ(sets(17).size(), 1u);
}

struct Handoff {
    const char *name;
    unsigned short kind;
    const char *base;
    int16_t numberingOff, counter;
    bool loudness;  // the CS log goes with the loudness log
    int id;         // -1: no parameter
    const char *logName, *netName, *loudCsvName, *loudTxtName;
};

void PrintTo(const Handoff &h, std::ostream *os) { *os << h.name; }

class FileNames : public Forms, public ::testing::WithParamInterface<Handoff> {};

// The name the user entered, completed for its kind, goes into the control
// area before the parameter that announces it.
TEST_P(FileNames, AreHandedToCore)
{
    const Handoff h = GetParam();
    LAST_MEMORY_ST &m = last_mem_area;
    PRESET_DATA_ST &w0 = m.lstPresetData[0];
    w0.pstStatSdi.logAutoInc = w0.pstStatSdi.netAutoInc = w0.pstPicture.csLogAutoInc = w0.pstAudio.loudAutoInc =
        h.numberingOff;
    w0.pstStatSdi.logAutoIncCounter = w0.pstStatSdi.netAutoIncCounter = w0.pstPicture.csLogAutoIncCounter =
        w0.pstAudio.loudAutoIncCounter = h.counter;
    m.lstConfigInput[0].pstPicConfig.picCsTrigger = 1;
    m.lstConfigInput[0].pstSdiConfig.infoTimeCode = h.loudness ? 1 : 0;
    tDispQt.fileKind = h.kind;
    QString name = h.base;
    window->FilenameSend(&name);
    EXPECT_STREQ(comm->logName, h.logName);
    EXPECT_STREQ(comm->netName, h.netName);
    EXPECT_STREQ(comm->loudCsvName, h.loudCsvName);
    EXPECT_STREQ(comm->loudTxtName, h.loudTxtName);
    if (h.id < 0)
        EXPECT_TRUE(ids().empty());
    else
        EXPECT_EQ(sets(h.id), (Sets{{0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileNames,
    ::testing::Values(Handoff{"LogNumbered", 0, "LOG", 0, 7, false, 107, "LOG07.TXT", "", "", ""},
                      Handoff{"LogUnnumbered", 0, "LOG", 1, 7, false, 107, "LOG.TXT", "", "", ""},
                      Handoff{"NetQ", 16, "NETQ", 0, 12, false, 107, "", "NETQ12.CSV", "", ""},
                      Handoff{"CsLogWithLoudness", 17, "X", 0, 3, true, 107, "CS_X03.TXT", "", "LO_X03.CSV",
                              "LO_X03.TXT"},
                      Handoff{"CsLogAlone", 17, "X", 0, 3, false, 107, "X03.TXT", "", "", ""},
                      Handoff{"LoudnessSendsNothing", 18, "L", 1, 0, false, -1, "", "", "L.CSV", "L.TXT"},
                      Handoff{"VeFileNothing", 7, "VE", 0, 0, false, -1, "", "", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// An internal preset is the file list's selected row: without the list
// open nothing is handed off; with it an empty comment becomes "NONE".
TEST_F(Forms, PresetNeedsTheOpenFileList)
{
    tDispQt.fileKind = 5;
    QString comment;
    ::testing::internal::CaptureStdout();
    window->FilenameSend(&comment);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GUI: FilenameSend: no file list open"), std::string::npos) << out;
    EXPECT_TRUE(ids().empty());

    window->TabMake(10, -1);
    window->TabFocusTab(4);
    window->FilenameSend(&comment);
    EXPECT_STREQ(comm->pstComment, "NONE");
    EXPECT_STREQ(comm->pstName, "2.ktg");
    EXPECT_EQ(ids(), (std::vector<int>{108, 104, 103}));
}

// The file list and the name entry of the CS log store the loudness log
// beside it only with a unit with the loudness processor fitted, window 0
// coupling the two (its own mode, whichever window is active) and the
// slot's CS trigger and time code on.
TEST_F(Forms, CsLogFormsTakeTheLoudnessLogByItsConditions)
{
    const struct {
        const char *what;
        int16_t audioType, loudModeWindow0, loudModeWindow1, trigger, timecode;
        bool loudness;
    } cases[] = {
        {"all on", 7, 0, 0, 1, 1, true},
        {"window 0 not coupled", 7, 1, 0, 1, 1, false},
        {"only window 1 not coupled", 7, 0, 1, 1, 1, true},
        {"audio unit without the loudness processor", 3, 0, 0, 1, 1, false},
        {"CS trigger off", 7, 0, 0, 0, 1, false},
        {"time code off", 7, 0, 0, 1, 0, false},
    };
    LAST_MEMORY_ST &m = last_mem_area;
    tDispQt.fileKind = 17;
    m.lstPanel.displayNo = tPanel.displayNo = 1;
    for (const auto &c : cases) {
        m.lstBoadId.idSlot[1] = m.lstRealBoadId.idSlot[1] = c.audioType;
        m.lstPresetData[0].pstPicture.csLoudMode = c.loudModeWindow0;
        m.lstPresetData[1].pstPicture.csLoudMode = tPictureD.csLoudMode = c.loudModeWindow1;
        m.lstConfigInput[0].pstPicConfig.picCsTrigger = c.trigger;
        m.lstConfigInput[0].pstSdiConfig.infoTimeCode = c.timecode;
        const std::string with = c.loudness ? " & LOUDNESS" : "";
        window->TabMake(10, 0);
        ASSERT_EQ(tDispQt.formNo, 10) << c.what;
        EXPECT_EQ(window->tabFileView->textTitle->text().toStdString(), "External USB DEVICE CS LOG" + with + " FILE LIST")
            << c.what;
        window->TabMake(11, 0);
        ASSERT_EQ(tDispQt.formNo, 11) << c.what;
        EXPECT_EQ(window->tabNameInput->labelTitle->text().toStdString(), "CS LOG" + with + "  STORE FILE NAME")
            << c.what;
        window->TabErase(1);
    }
}

// The name entry's name becomes the kind's base name and is handed off.
TEST_F(Forms, NameEntryHandsItsNameOff)
{
    tDispQt.fileKind = 0;
    tDispQt.logFileName = " AB C";
    window->TabMake(11, -1);
    window->TabErase(0);
    EXPECT_EQ(tDispQt.logFileName, "LOG");
    EXPECT_STREQ(comm->logName, "LOG00.TXT");
    tDispQt.logFileName = "AB C";
    window->TabMake(11, -1);
    window->TabErase(0);
    EXPECT_EQ(tDispQt.logFileName, "ABC");
}

// "No Empty Capacity." in red for 1.5 s, modal, gone afterwards.
TEST_F(Forms, MessageBoxShowsItsTextForItsTime)
{
    message_box_time_percent = 100;
    QString text;
    QColor colour;
    bool visible = false;
    QTimer::singleShot(100, [&] {
        for (DIALOG *d : window->findChildren<DIALOG *>()) {
            text = d->text();
            colour = d->colour();
            visible = d->isVisible() && d->isModal();
        }
    });
    QElapsedTimer t;
    t.start();
    window->SubMessage(5, 1500);
    EXPECT_GE(t.elapsed(), 1500);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(text, "No Empty Capacity.");
    EXPECT_EQ(colour, QColor(255, 43, 43));
    EXPECT_TRUE(visible);
    EXPECT_EQ(window->subMessageDialog, nullptr);
    EXPECT_TRUE(window->findChildren<DIALOG *>().isEmpty());
}

// The keyboard's keys are the only widgets of the main window that take
// the focus: their order closes into a ring, "~" to "SPC" and back.
TEST_F(Forms, KeyboardFocusRingInTheMainWindow)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    tDispQt.commentText = "X";
    window->TabMake(21, -1);
    ASSERT_EQ(tDispQt.formNo, 21);
    COMMENT *form = window->tabComment;
    EXPECT_EQ(window->focusWidget(), form->pushButton_1);
    form->pushButton_95->setFocus();
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), form->pushButton_1);
    QTest::keyClick(window->focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(window->focusWidget(), form->pushButton_95);
    window->TabErase(1);
    EXPECT_EQ(tDispQt.commentText, "X");
}

// A key box stays until the next message replaces it; 21 shows nothing.
TEST_F(Forms, KeyBoxStaysUntilReplaced)
{
    window->SubMessage(8, -1);
    QDialog *first = window->subMessageDialog;
    ASSERT_NE(first, nullptr);
    DIALOG *box = first->findChild<DIALOG *>();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->colour(), QColor(85, 0, 255));
    window->SubMessage(21, 0);
    EXPECT_EQ(window->subMessageDialog, nullptr);
    EXPECT_TRUE(window->findChildren<DIALOG *>().isEmpty());
}

// A Push Any Key box over an open form takes the keyboard while it stands
// and gives it back to the window that held it for the form: when a key
// closes it, when another key box replaces it (which then gives it back in
// turn) and when a timed message replaces it. The key that closes it goes
// no further. With no holder before it, nothing holds the keyboard after.
TEST_F(Forms, KeyBoxGivesTheKeyboardBackToTheFormsHolder)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->TabMake(19, -1);
    ASSERT_EQ(tDispQt.formNo, 19);
    ASSERT_EQ(window->QWidget::keyboardGrabber(), window.get());
    QWidget *const focus = window->focusWidget();
    auto key_box = [&](unsigned char number) {
        window->SubMessage(number, -1);
        DIALOG *box = window->subMessageDialog ? window->subMessageDialog->findChild<DIALOG *>() : nullptr;
        EXPECT_NE(box, nullptr);
        return QPointer<DIALOG>(box);
    };
    auto press = [](QWidget *to) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        e.ignore();
        QApplication::sendEvent(to, &e);
        return e.isAccepted();
    };

    // Closed by a key.
    QPointer<DIALOG> box = key_box(2);
    ASSERT_TRUE(box);
    EXPECT_EQ(window->QWidget::keyboardGrabber(), box.data());
    EXPECT_TRUE(press(box));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(window->QWidget::keyboardGrabber(), window.get()) << "the key box kept the keyboard";
    EXPECT_TRUE(test_wait::until([&] { return QApplication::activeWindow() == window.get(); }, std::chrono::seconds(5)));
    EXPECT_EQ(window->focusWidget(), focus);
    EXPECT_EQ(tDispQt.formNo, 19);

    // Replaced by another key box, which then closes on a key.
    box = key_box(8);
    QPointer<DIALOG> second = key_box(9);
    ASSERT_TRUE(second);
    EXPECT_FALSE(box) << "the first box stays";
    EXPECT_EQ(window->QWidget::keyboardGrabber(), second.data());
    EXPECT_TRUE(press(second));
    EXPECT_EQ(window->QWidget::keyboardGrabber(), window.get()) << "a replaced key box kept the keyboard";

    // Replaced by a timed message.
    box = key_box(2);
    window->SubMessage(4, 0);
    EXPECT_FALSE(box);
    EXPECT_EQ(window->QWidget::keyboardGrabber(), window.get()) << "a key box replaced by a timed one";
    window->TabErase(0);

    // No holder before the box: none after it.
    window->releaseKeyboard();
    ASSERT_EQ(window->QWidget::keyboardGrabber(), nullptr);
    box = key_box(2);
    EXPECT_EQ(window->QWidget::keyboardGrabber(), box.data());
    EXPECT_TRUE(press(box));
    EXPECT_EQ(window->QWidget::keyboardGrabber(), nullptr);
}

// The free space is the two halves of c_core's block count.
TEST_F(Forms, UsbSizeCheckComparesWithTheFreeBlocks)
{
    comm->usbMemoryFreeU = 1;
    comm->usbMemoryFreeL = int16_t(0x8000);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(window->UsbSizeCheck(90000), 0);
    EXPECT_EQ(window->UsbSizeCheck(100000), -1);
    EXPECT_EQ(window->UsbSizeCheck(0), -1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GUI: message 5 (1500 ms): No Empty Capacity."), std::string::npos) << out;
}

// The network setting's zone, or Tokyo without a time server or a valid zone.
TEST_F(Forms, TimeZoneFollowsTheNetworkSettings)
{
    struct {
        int16_t server, zone;
        const char *tz;
    } cases[] = {{1, 0, "Etc/GMT+12"}, {1, 12, "Etc/GMT+0"}, {1, 13, "Etc/GMT-1"},
                 {1, 24, "Etc/GMT-12"}, {1, 25, "Asia/Tokyo"}, {0, 13, "Asia/Tokyo"}};
    for (auto c : cases) {
        last_mem_area.lstSystem.etherTimeServerSelect = c.server;
        last_mem_area.lstSystem.etherTimeZone = c.zone;
        window->TimezoneInit();
        EXPECT_STREQ(getenv("TZ"), c.tz) << c.zone;
    }
}

} // namespace

namespace {

// The frame on a fixture form of `pages` pages: a check box and a value
// field on the first page.
class PagedForm : public SetupForm {
public:
    explicit PagedForm(int pages) : SetupForm(nullptr), tabs(new QTabWidget(this))
    {
        tabs->setObjectName("tabMaster");
        tabs->setGeometry(0, 0, 400, 300);
        for (int i = 0; i < pages; i++)
            tabs->addTab(new QWidget(tabs), QString::number(i));
        box = new QCheckBox("ON", tabs->widget(0));
        edit = new FormEdit(tabs->widget(0));
        edit->setGeometry(0, 40, 80, 29);
        edit->setReadOnly(true);
        connect(edit, &QLineEdit::selectionChanged, this, &SetupForm::SlotSelect);
        connect(edit, &FormEdit::lostFocus, this, &SetupForm::SlotSelect);
        editList = {edit};
        editCount = 1;
    }
    QTabWidget *tabs;
    QCheckBox *box;
    FormEdit *edit;
};

// One page a step whatever the direction's size, wrapping at both ends.
TEST(FormFrame, PageTurnsStepOnePageAndWrap)
{
    PagedForm two(2);
    two.tabs->setCurrentIndex(1);
    two.SlotTabSelect(1);
    EXPECT_EQ(two.tabs->currentIndex(), 0);
    two.SlotTabSelect(-1);
    EXPECT_EQ(two.tabs->currentIndex(), 1);
    two.SlotTabSelect(0);
    EXPECT_EQ(two.tabs->currentIndex(), 1);
    PagedForm three(3);
    three.SlotTabSelect(5);
    EXPECT_EQ(three.tabs->currentIndex(), 1);
    three.SlotTabSelect(-5);
    three.SlotTabSelect(-5);
    EXPECT_EQ(three.tabs->currentIndex(), 2);
}

// The selection follows the focus: the value field is selected while it has
// it, and the focus on the check box selects none and paints it idle.
TEST(FormFrame, FocusOnACheckBoxSelectsNoField)
{
    PagedForm form(2);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.getSelect(), 0);
    EXPECT_EQ(form.edit->palette().color(QPalette::Base), QColor(0, 0, 127));
    form.box->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.getSelect(), SetupForm::NO_FIELD);
    EXPECT_EQ(form.edit->palette().color(QPalette::Text), QColor(1, 1, 1));
    EXPECT_EQ(form.edit->palette().color(QPalette::Base), QColor(255, 255, 255));
}

// A shown form deleted while its value field has the focus: the field's
// focus-out during the deletion reaches no part of the form.
TEST(FormFrame, DeletedWhileAFieldHasTheFocus)
{
    auto *form = new PagedForm(2);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->edit->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form->getSelect(), 0);
    delete form;
}

} // namespace

namespace {

TEST_F(FormsOnScreen, MeterShowsTheLevelsInDbfs)
{
    METER *m = openMeter(-400, -200, -180);
    EXPECT_EQ(m->lineOverFlowLevel->text(), "-40.0");
    EXPECT_EQ(m->lineWarningLevel->text(), "-20.0");
    EXPECT_EQ(m->lineRefLevel->text(), "-18.0");
}

// OVER starts selected, the other two idle; a push edits it at once.
TEST_F(FormsOnScreen, MeterOpensWithOverSelected)
{
    METER *m = openMeter(-100, -200, -300);
    EXPECT_EQ(m->getSelect(), 0);
    EXPECT_EQ(focus(), m->lineOverFlowLevel);
    EXPECT_EQ(base(m->lineOverFlowLevel), QColor(0, 0, 127));
    EXPECT_EQ(base(m->lineWarningLevel), QColor(255, 255, 255));
    EXPECT_EQ(m->lineRefLevel->palette().color(QPalette::Text), QColor(1, 1, 1));
    window->TabSpaceTab();
    EXPECT_EQ(window->tabEditMode, 1);
    EXPECT_EQ(base(m->lineOverFlowLevel), QColor(0, 255, 0));
}

// Turns stop at 0.0 and -40.0; each level is edited on its own.
TEST_F(FormsOnScreen, MeterTurnsStopAtTheRange)
{
    METER *m = openMeter(-1, -200, -399);
    window->TabSpaceTab();
    turn(3);
    EXPECT_EQ(m->lineOverFlowLevel->text(), "0.0");
    window->TabSpaceTab();
    m->lineRefLevel->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(m->getSelect(), 2);
    window->TabSpaceTab();
    turn(-5);
    EXPECT_EQ(m->lineRefLevel->text(), "-40.0");
    EXPECT_EQ(m->lineWarningLevel->text(), "-20.0");
    window->TabErase(0);
    EXPECT_EQ(sets(1200), (Sets{{0, 0}}));
    EXPECT_EQ(sets(1199), (Sets{{0, -200}}));
    EXPECT_EQ(sets(1198), (Sets{{0, -400}}));
}

// A stored level out of range shows as stored, is clamped when edit mode
// begins on it, and comes back unchanged when it is never edited.
TEST_F(FormsOnScreen, MeterOutOfRangeLevelIsKeptUntilEdited)
{
    METER *m = openMeter(-450, -450, 20);
    EXPECT_EQ(m->lineOverFlowLevel->text(), "-45.0");
    EXPECT_EQ(m->lineRefLevel->text(), "2.0");
    window->TabSpaceTab();
    EXPECT_EQ(m->lineOverFlowLevel->text(), "-40.0");
    window->TabErase(0);
    EXPECT_EQ(sets(1200), (Sets{{0, -400}}));
    EXPECT_EQ(sets(1199), (Sets{{0, -450}}));
    EXPECT_EQ(sets(1198), (Sets{{0, 20}}));
    EXPECT_EQ(last_mem_area.lstPresetData[0].pstAudio.audLevWarningLevel, -450);
}

// Without a focus chain of their own the edits take the focus in creation
// order: WARNING, REF, OVER, and from OVER round to WARNING.
TEST_F(FormsOnScreen, MeterTabFromOverReachesWarning)
{
    METER *m = openMeter(-100, -200, -300);
    QTest::keyClick(m->lineOverFlowLevel, Qt::Key_Tab);
    EXPECT_EQ(focus(), m->lineWarningLevel);
    EXPECT_EQ(m->getSelect(), 1);
    EXPECT_EQ(base(m->lineWarningLevel), QColor(0, 0, 127));
    EXPECT_EQ(base(m->lineOverFlowLevel), QColor(255, 255, 255));
    QTest::keyClick(m->lineWarningLevel, Qt::Key_Tab);
    EXPECT_EQ(focus(), m->lineRefLevel);
}

struct Title {
    short slot;
    int16_t type;
    const char *title;
};

TEST_F(FormsOnScreen, AudioErrorTitlesTheUnit)
{
    const Title cases[] = {{1, 3, "UNIT2 : KT34SER40 DIGITAL AUDIO UNIT"},
                           {0, 7, "UNIT1 : KT34SER40A DIGITAL AUDIO UNIT"},
                           {2, 64 + 3, "UNIT3 : KT34SER40 DIGITAL AUDIO UNIT"}};
    for (const Title &t : cases) {
        last_mem_area.lstBoadId.idSlot[t.slot] = t.type;
        AUDIO_ERROR *f = openAudioError(Config(), t.slot);
        EXPECT_EQ(f->textTitle1->text(), t.title);
        EXPECT_EQ(f->GetTagData(), t.slot);
    }
}

// The form opens on the BNC box: no field selected, and a push there only
// presses Space. A page key in edit mode leaves the edit focused but idle.
TEST_F(FormsOnScreen, AudioErrorOpensOnACheckBox)
{
    AUDIO_ERROR *f = openAudioError(Config());
    EXPECT_EQ(focus(), f->checkExtbncInput);
    EXPECT_EQ(f->getSelect(), SetupForm::NO_FIELD);
    window->TabSpaceTab();
    EXPECT_EQ(window->tabEditMode, 0);
    EXPECT_EQ(sets(17).size(), 1u);

    f->lineClipData->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(f->getSelect(), 0);
    window->TabSpaceTab();
    ASSERT_EQ(window->tabEditMode, 1);
    window->TabChangeTab(1);
    EXPECT_EQ(window->tabEditMode, 0);
    EXPECT_EQ(focus(), f->lineClipData);
    EXPECT_EQ(base(f->lineClipData), QColor(255, 255, 255));
    EXPECT_EQ(f->lineClipData->palette().color(QPalette::Text), QColor(1, 1, 1));
    EXPECT_EQ(f->tabMaster->currentIndex(), 0);
}

// Clip OFF disables its duration, which the focus then skips; ON enables
// it again, and pressing the checked box keeps it checked.
TEST_F(FormsOnScreen, AudioErrorClipOffDisablesItsDuration)
{
    T_AUDIO_CONFIG c = Config();
    c.errClip = 1;
    AUDIO_ERROR *f = openAudioError(c);
    EXPECT_TRUE(f->checkClipOff->isChecked());
    EXPECT_FALSE(f->lineClipData->isEnabled());
    f->checkClipOff->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->checkClipOff, Qt::Key_Tab);
    EXPECT_EQ(focus(), f->checkMuteOn);
    f->checkClipOn->click();
    f->checkClipOn->click();
    EXPECT_TRUE(f->checkClipOn->isChecked());
    EXPECT_FALSE(f->checkClipOff->isChecked());
    EXPECT_TRUE(f->lineClipData->isEnabled());
    f->checkClipOff->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->checkClipOff, Qt::Key_Tab);
    EXPECT_EQ(focus(), f->lineClipData);
}

struct Duration {
    int16_t clip, mute;
    bool onClip;
    int steps;
    const char *text;
};

// The durations stop at 1 and 100 samples, 1 and 5000 ms; a stored clip
// of 0 shows as 0 until edit mode begins on it.
TEST_F(FormsOnScreen, AudioErrorDurationsStopAtTheirRange)
{
    const Duration cases[] = {{2, 100, true, -5, "1"},     {99, 100, true, 5, "100"},
                              {10, 2, false, -5, "1"},     {10, 4998, false, 5, "5000"},
                              {0, 100, true, 0, "1"}};
    for (const Duration &d : cases) {
        AUDIO_ERROR *f = openAudioError(Config(d.clip, d.mute));
        QLineEdit *edit = d.onClip ? f->lineClipData : f->lineMuteData;
        EXPECT_EQ(edit->text(), QString::number(d.onClip ? d.clip : d.mute));
        edit->setFocus(Qt::TabFocusReason);
        window->TabSpaceTab();
        turn(d.steps);
        EXPECT_EQ(edit->text(), d.text) << d.clip << " " << d.mute;
        window->TabErase(1);
    }
}

// Any non-zero detection shows OFF and comes back as 1; the loudness row
// is never shown, and its switch is not sent.
TEST_F(FormsOnScreen, AudioErrorDetectionsComeBackAsZeroOrOne)
{
    T_AUDIO_CONFIG c = Config(0, 100);
    c.errParityError = 7;
    c.errLoud = 3;
    c.extBnc = 2;
    AUDIO_ERROR *f = openAudioError(c);
    EXPECT_TRUE(f->checkParityOff->isChecked());
    EXPECT_FALSE(f->checkParityOn->isChecked());
    EXPECT_TRUE(f->checkExtbncOutput->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{f->textLabelLoudError, f->textLabelLoudErrorLevel,
                                                       f->textLabelLoudLkfs, f->checkLoudnessOn,
                                                       f->checkLoudnessOff, f->lineLoudnessData})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(f->checkCodeOn->isVisible());
    const size_t from = mark();
    window->TabErase(0);
    EXPECT_EQ(ids_since(from), Concat({Range(499, 501), Range(533, 539), {109}}));
    const T_AUDIO_CONFIG &back = last_mem_area.lstConfigInput[1].pstAudConfig;
    EXPECT_EQ(back.errParityError, 1);
    EXPECT_EQ(back.errLoud, 1);
    EXPECT_EQ(back.extBnc, 1);
    EXPECT_EQ(back.errClip, 0);
    EXPECT_EQ(back.audClipData, 0);
    EXPECT_EQ(sets(536), (Sets{{1, 1}}));
}

} // namespace
