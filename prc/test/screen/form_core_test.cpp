// The setup forms of the main window against the real c_core in the
// sandbox, on simulated units: an applied unit setup reaches c_core's store, and a knob step
// moves the form's focus through c_core and the front-panel key program,
// whose Tab presses come back as key events on an X display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <sys/msg.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "display_look.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "ipc_keys.h"
#include "live_window.h"
#include "message.h"
#include "process_support.h"
#include "remote_files.h"
#include "audio_error.h"
#include "comment.h"
#include "dialog.h"
#include "cs_timecode.h"
#include "eye_error.h"
#include "analog_output.h"
#include "lissa_ch.h"
#include "general.h"
#include "file_view.h"
#include "loudness_setting.h"
#include "net_q.h"
#include "meter.h"
#include "mpeg_pid.h"
#include "menu_layer.h"
#include "name_input.h"
#include "setup_form.h"
#include "sound_ch.h"
#include "unit_setup.h"
#include "usbkey.h"
#include "win_main.h"
#include "record_log.h"
#include "test_wait.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

using FormCore = process_support::SandboxTest;

std::string read_file(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The main window on an X display against c_core on simulated units, with
// the key program beside it pressing the keys c_core asks for; `window` is
// null when something did not come up.
struct WindowOnX {
    explicit WindowOnX(const std::string &scenario, const std::string &units = "slot 0 sdi\n")
    {
        xvfb = std::make_unique<Child>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                                                                "1024x768x24", "-nolisten", "tcp", "-nolisten", "unix"});
        auto number = xvfb->wait_for_line(
            [](const std::string &l) { return !l.empty() && l.find_first_not_of("0123456789") == std::string::npos; },
            60s, "display number");
        if (!number)
            return;
        setenv("DISPLAY", (":" + *number).c_str(), 1);
        mkdir("/tmp/runtime", 0700);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("XDG_RUNTIME_DIR", "/tmp/runtime");
        PinDisplayMetrics();
        app = std::make_unique<QApplication>(argc, argv);
        chain = std::make_unique<Chain>(scenario, units);
        keys = std::make_unique<Child>(std::vector<std::string>{USBKEY_SIM_PATH});
        window = start_window();
        if (window && !QTest::qWaitForWindowExposed(window.get()))
            window.reset();
        if (window) {  // the forms' selection follows focus events, which only an active window gets
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window.get()))
                window.reset();
        }
    }
    std::string output() const { return chain ? chain->core->output() : "no X display"; }

    int argc = 1;
    char name[16] = "form_core_test";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<Child> xvfb;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<Chain> chain;
    std::unique_ptr<Child> keys;
    std::unique_ptr<MainWindow> window;
};

// Opening the unit setup of slot 0 and applying a change from single to
// dual link: c_core's store holds the new link format (and the form's other
// fields as they were), and the reconfiguration notice is shown for 3.9 s.
TEST_F(FormCore, AppliedUnitSetupReachesTheStore)
{
    mkdir("/tmp/runtime", 0700);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", "/tmp/runtime");
    int argc = 1;
    char name[] = "form_core_test";
    char *argv[] = {name, nullptr};
    PinDisplayMetrics();
    QApplication app(argc, argv);
    Chain chain("forms.scn");
    auto &core = chain.core;
    auto window = start_window();
    ASSERT_TRUE(window) << core->output();
    message_box_time_percent = 1;

    short before = -1;
    ASSERT_EQ(read_parameter(258, 0, &before), 0);
    ASSERT_EQ(before, 0);
    const int16_t manual = last_mem->lstConfigInput[0].pstSdiConfig.manualFormat;

    // The form's record differs from the store as an edit of its link would
    // leave it: the form opens on dual link over a single-link store.
    T_SDI_CONFIG &unit = last_mem->lstConfigInput[0].pstSdiConfig;
    unit.linkFormat = 1;
    window->TabMake(15, 0);
    unit.linkFormat = before;
    ASSERT_EQ(tDispQt.formNo, 15);
    EXPECT_EQ(window->tabBase->geometry(), QRect(0, 28, 1024, 652));
    ::testing::internal::CaptureStdout();
    window->TabErase(0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GUI: message 0 (3900 ms): System reconfiguration."), std::string::npos) << out;

    short link = -1, stored_manual = -1;
    ASSERT_EQ(read_parameter(258, 0, &link), 0) << core->output();
    ASSERT_EQ(read_parameter(259, 0, &stored_manual), 0);
    EXPECT_EQ(link, 1);
    EXPECT_EQ(stored_manual, manual);
    EXPECT_EQ(tDispQt.formNo, 0);
    EXPECT_FALSE(core->has_line("ERR[")) << core->output();
}

// Waits until the focus of the window is on `w`.
bool FocusReaches(MainWindow &window, QWidget *w)
{
    QElapsedTimer t;
    t.start();
    while (window.focusWidget() != w && t.elapsed() < test_wait::scaled_ms(60000))
        QTest::qWait(20);
    return window.focusWidget() == w;
}

// Knob steps on the unit setup, each answered by Tab presses of the key
// program on the X display, walk the general page's focus chain from
// "Single" through the manual-select and i/PsF choices, passing the hidden
// ones; a step of 5 asks c_core for three presses only.
TEST_F(FormCore, KnobStepMovesTheFocusThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("forms.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;

    window->TabMake(15, 0);
    ASSERT_EQ(tDispQt.formNo, 15);
    UNIT_SETUP *form = window->tabUnitSetup;
    ASSERT_EQ(form->parentWidget(), window->tabBase);
    EXPECT_TRUE(form->isVisible());
    form->checkLinkSingle->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusReaches(*window, form->checkLinkSingle));
    for (QWidget *next : std::vector<QWidget *>{form->checkManualOff, form->checkManualOn, form->checkIP_Inter,
                                                 form->checkIP_Seg}) {
        window->TabFocusTab(1);
        ASSERT_TRUE(FocusReaches(*window, next))
            << next->objectName().toStdString() << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    }
    window->TabFocusTab(5);
    EXPECT_TRUE(FocusReaches(*window, form->checkCodeVitc));
    EXPECT_NE(read_file(state_dir() + "/panel_keys.log").find("key 38 x3 tab"), std::string::npos)
        << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
}

short Stored(unsigned short id, short index)
{
    short v = -9999;
    EXPECT_EQ(read_parameter(id, index, &v), 0) << id;
    return v;
}

// The unit setup of slot 0 worked as a user does: the page key to ERROR
// SETUP3, knob steps (Tab presses of the key program) to the gamut upper
// limit, a push, one step down, a push and apply: c_core's store holds the
// limit the field showed.
TEST_F(FormCore, UnitSetupGamutLimitThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("unit_form.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short before = Stored(331, 0);
    window->TagSlotDisp(0);
    ASSERT_EQ(tDispQt.formNo, 15);
    UNIT_SETUP *form = window->tabUnitSetup;
    ASSERT_TRUE(FocusReaches(*window, form->checkLinkSingle));
    for (int i = 0; i < 14 && form->tabMaster->currentWidget() != form->TabPage3; i++)
        window->TabChangeTab(1);
    ASSERT_EQ(form->tabMaster->currentWidget(), form->TabPage3);
    ASSERT_TRUE(FocusReaches(*window, form->checkLpfOn));
    for (QWidget *next : std::vector<QWidget *>{form->checkLpfOff, form->checkLpfOffOff, form->lineGamutUpper}) {
        window->TabFocusTab(1);
        ASSERT_TRUE(FocusReaches(*window, next))
            << next->objectName().toStdString() << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    }
    EXPECT_EQ(form->getSelect(), 4);
    window->TabSpaceTab();
    ASSERT_EQ(window->tabEditMode, 1);
    window->TabFocusTab(-1);
    window->TabSpaceTab();
    EXPECT_EQ(window->tabEditMode, 0);
    const QString shown = form->lineGamutUpper->text();
    EXPECT_EQ(shown, QString::asprintf("%3.1f", (before - 1) / 10.0));
    window->TabErase(0);
    EXPECT_EQ(Stored(331, 0), before - 1);
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The unit key of the audio unit in slot 1 opens its error form; six Tab
// presses of the key program bring the focus to the clip duration, which
// is then edited +2 and applied: c_core's store holds it, and the loudness
// switch is never sent. Discarding an edited form sends none of its fields.
TEST_F(FormCore, AudioErrorFormThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("audio_forms.scn", "slot 0 sdi\nslot 1 audio\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short clip = Stored(500, 1), loud = Stored(540, 1), mute = Stored(535, 1);
    T_AUDIO_CONFIG &mirror = last_mem->lstConfigInput[1].pstAudConfig;
    ASSERT_EQ(mirror.audClipData, clip);
    mirror.errLoud = short(loud == 0 ? 3 : 0);  // comes back as 1 or 0, unlike c_core's

    window->TagSlotDisp(1);
    ASSERT_EQ(tDispQt.formNo, 20);
    AUDIO_ERROR *form = window->tabAudioError;
    ASSERT_TRUE(FocusReaches(*window, form->checkExtbncInput));
    window->TabFocusTab(3);
    ASSERT_TRUE(FocusReaches(*window, form->checkLevelOff));
    window->TabFocusTab(3);
    ASSERT_TRUE(FocusReaches(*window, form->lineClipData))
        << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    EXPECT_EQ(form->getSelect(), 0);
    EXPECT_EQ(form->lineClipData->palette().color(QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(form->lineClipData->palette().color(QPalette::Base), QColor(0, 0, 127));
    window->TabSpaceTab();
    ASSERT_EQ(window->tabEditMode, 1);
    window->TabFocusTab(2);
    window->TabSpaceTab();
    window->TabErase(0);
    EXPECT_EQ(Stored(500, 1), clip + 2);
    EXPECT_EQ(Stored(540, 1), loud);

    mirror.errMute = short(mute == 0 ? 1 : 0);
    window->TagSlotDisp(1);
    ASSERT_EQ(tDispQt.formNo, 20);
    window->tabAudioError->lineClipData->setFocus(Qt::TabFocusReason);
    window->TabSpaceTab();
    window->TabFocusTab(5);
    window->TabErase(1);
    EXPECT_EQ(Stored(500, 1), clip + 2);
    EXPECT_EQ(Stored(535, 1), mute);
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The meter form from the audio menu: each level edited with the knob
// (Tab presses of the key program between them), applied by the menu's
// item 11: c_core's store holds the three levels of the window.
TEST_F(FormCore, MeterFormEditedEndToEnd)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("meter_form.scn", "slot 0 sdi\nslot 1 audio\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short w = window->GetWindow(-1);
    const short over = Stored(1200, w), warning = Stored(1199, w), ref = Stored(1198, w);
    auto edited = [](short v, int delta) { return short(std::clamp(v + delta, -400, 0)); };

    window->ParamAudio(0, w, 0);  // the audio menu's copy of the window's settings, as the audio mode takes it
    window->TagAudioExec(10, nullptr);
    ASSERT_EQ(tDispQt.formNo, 19);
    METER *form = window->tabMeter;
    ASSERT_EQ(form->getSelect(), 0);
    struct {
        QWidget *next;
        int delta;
    } edits[] = {{form->lineWarningLevel, -5}, {form->lineRefLevel, -3}, {nullptr, -1}};
    for (auto &e : edits) {
        window->TabSpaceTab();
        ASSERT_EQ(window->tabEditMode, 1);
        window->TabFocusTab(short(e.delta));
        window->TabSpaceTab();
        if (!e.next)
            break;
        window->TabFocusTab(1);
        ASSERT_TRUE(FocusReaches(*window, e.next)) << x.keys->output();
    }
    window->TagAudioExec(11, nullptr);
    EXPECT_EQ(tDispQt.formNo, 0);
    EXPECT_EQ(Stored(1200, w), edited(over, -5));
    EXPECT_EQ(Stored(1199, w), edited(warning, -3));
    EXPECT_EQ(Stored(1198, w), edited(ref, -1));
}

// Waits until `box` is checked: the key program's Space has reached it.
bool Checked(QCheckBox *box)
{
    QElapsedTimer t;
    t.start();
    while (!box->isChecked() && t.elapsed() < test_wait::scaled_ms(60000))
        QTest::qWait(20);
    return box->isChecked();
}

// The Net-Q form of the active window: a knob step (a Tab of the key
// program) from Q1's ON box to its OFF box, a push (Space) that checks it,
// and apply: c_core's store holds Q1 OFF for the window.
TEST_F(FormCore, NetQMaskThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("netq_form.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short w = window->GetWindow(-1);
    ASSERT_EQ(Stored(990, w), 0);
    tStatusD = last_mem->lstPresetData[w].pstStatSdi;

    window->TabMake(5, -1);
    ASSERT_EQ(tDispQt.formNo, 5);
    NET_Q *form = window->tabNetQ;
    ASSERT_TRUE(FocusReaches(*window, form->checkQ1On));
    window->TabFocusTab(1);
    ASSERT_TRUE(FocusReaches(*window, form->checkQ1Off)) << x.keys->output();
    window->TabSpaceTab();
    ASSERT_TRUE(Checked(form->checkQ1Off)) << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    EXPECT_FALSE(form->checkQ1On->isChecked());
    window->TabErase(0);
    EXPECT_EQ(Stored(990, w), 1);
    EXPECT_EQ(Stored(991, w), 0);
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The error setup of the MPEG PID form on the MPEG unit in slot 1: a knob
// step (Tab of the key program) from the sync byte's ON box to its OFF box,
// a push that ticks it, and COMPLETE: c_core's store holds the check off for
// the slot, and so does the mirror after the form is closed.
TEST_F(FormCore, MpegErrorSetupThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("mpeg_error_form.scn", "slot 1 mpeg\nslot 0 sdi\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    enum { SLOT = 1, ITEM_ERROR_SETUP = 5, ITEM_UP = 7, ITEM_COMPLETE = 8, SYNC_BYTE_ERROR = 623 };
    ASSERT_EQ(Stored(SYNC_BYTE_ERROR, SLOT), 0);

    window->EnterMpegPidSelectMode(SLOT);
    window->TabMake(27, SLOT);
    MPEG_PID *form = window->MpegPidForm();
    ASSERT_NE(form, nullptr);
    window->TagMpegExec(ITEM_ERROR_SETUP, nullptr);
    ASSERT_TRUE(FocusReaches(*window, form->syncByteErrorOn));
    EXPECT_EQ(form->getSelect(), SetupForm::NO_FIELD);
    window->TabFocusTab(1);
    ASSERT_TRUE(FocusReaches(*window, form->syncByteErrorOff)) << x.keys->output();
    window->TabSpaceTab();
    ASSERT_TRUE(Checked(form->syncByteErrorOff)) << x.keys->output();
    EXPECT_FALSE(form->syncByteErrorOn->isChecked());
    window->TagMpegExec(ITEM_COMPLETE, nullptr);
    window->TagMpegExec(ITEM_UP, nullptr);
    EXPECT_FALSE(window->IsMpegPidSelectMode());
    EXPECT_EQ(last_mem->lstConfigInput[SLOT].pstMpegConfig.syncByteError, 1);
    EXPECT_EQ(Stored(SYNC_BYTE_ERROR, SLOT), 1);
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The eye-error form of the eye unit in slot 1: a push on the amplitude's
// ON box switches the check on, two knob steps reach its upper limit, which
// is edited +3 and applied: c_core's store holds both as parameters 557 and
// 558 of the slot.
TEST_F(FormCore, EyeErrorLimitThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("eye_form.scn", "slot 0 sdi\nslot 1 eye\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    ASSERT_EQ(Stored(557, 1), 1);
    const short upper = Stored(558, 1);
    ASSERT_EQ(last_mem->lstConfigInput[1].pstEyeConfig.errHdEyeAmpUp, upper);

    window->TabMake(14, 1);
    ASSERT_EQ(tDispQt.formNo, 14);
    EYE_ERROR *form = window->tabEyeError;
    ASSERT_TRUE(FocusReaches(*window, form->checkHdAmpOn));
    EXPECT_FALSE(form->lineHdUpper->isEnabled());
    window->TabSpaceTab();
    ASSERT_TRUE(Checked(form->checkHdAmpOn)) << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    window->TabFocusTab(2);
    ASSERT_TRUE(FocusReaches(*window, form->lineHdUpper)) << x.keys->output();
    EXPECT_EQ(form->getSelect(), 0);
    window->TabSpaceTab();
    ASSERT_EQ(window->tabEditMode, 1);
    window->TabFocusTab(3);
    window->TabSpaceTab();
    EXPECT_EQ(form->lineHdUpper->text().toInt(), upper + 3);
    window->TabErase(0);
    EXPECT_EQ(Stored(557, 1), 0);
    EXPECT_EQ(Stored(558, 1), upper + 3);
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The remote-change key: c_core's key code 8 reaches the window as F8
// through the key program, and the window handles the list c_core left (a
// MAKE LOG request): the log lands in the programs' own directory and
// entry 0 is free again.
TEST_F(FormCore, RemoteChangeKeyReachesTheWindowThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("remote.scn");
    ASSERT_TRUE(x.window) << x.output();

    const std::string log = REMOTE_FILE_DIR "/" REMOTE_LOG_FILE;
    comm->param[0].slot_disp = 0;
    comm->param[0].action = 1786;
    USBKEY_MSG_ST key = {};
    key.my_msg_type = 1;
    key.id = MSGKEY_USBKEY;
    key.command = PANEL_KEY_REMOTE_CHANGE;
    key.count = 1;
    key.bklt = BKLT_ON;
    const int queue = msgget(ipc_key(MSGKEY_USBKEY), 0);
    ASSERT_GE(queue, 0);
    ASSERT_EQ(msgsnd(queue, &key, sizeof(key) - sizeof(long), 0), 0);

    QElapsedTimer t;
    t.start();
    while (comm->param[0].action != PARM_CHG_FREE && t.elapsed() < test_wait::scaled_ms(60000))
        QTest::qWait(20);
    EXPECT_EQ(comm->param[0].action, PARM_CHG_FREE)
        << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    struct stat st;
    ASSERT_EQ(lstat(log.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(read_file(log).substr(4, 1), "/");
}

// The loudness form from the audio menu's item 14, for the audio unit in
// slot 1: two Tab presses of the key program bring the focus from
// BS1770-2 to EBU, the knob push checks it, item 15 applies: c_core's store
// holds the EBU mode with its target and tolerance for the slot.
TEST_F(FormCore, LoudnessFormThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("loudness_form.scn", "slot 0 sdi\nslot 1 audio\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    T_AUDIO_CONFIG &mirror = last_mem->lstConfigInput[1].pstAudConfig;
    mirror.audLoudMeasureMode = 0;
    mirror.audLoudTargetLevel = -240;
    mirror.audLoudErrThold = 0;

    window->ParamAudio(0, window->GetWindow(-1), 0);
    window->TagAudioExec(14, nullptr);
    ASSERT_EQ(tDispQt.formNo, 29);
    LOUDNESS *form = window->tabLoudness;
    EXPECT_EQ(form->getInputSlot(), 1);
    ASSERT_TRUE(FocusReaches(*window, form->checkMeasureMode_Bs));
    for (QWidget *next : {form->checkMeasureMode_Arib, form->checkMeasureMode_Ebu}) {
        window->TabFocusTab(1);
        ASSERT_TRUE(FocusReaches(*window, next))
            << next->objectName().toStdString() << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    }
    window->TabSpaceTab();
    QElapsedTimer t;
    t.start();
    while (!form->checkMeasureMode_Ebu->isChecked() && t.elapsed() < test_wait::scaled_ms(60000))
        QTest::qWait(20);
    ASSERT_TRUE(form->checkMeasureMode_Ebu->isChecked()) << x.keys->output();
    EXPECT_EQ(form->textTagetLevelUnit->text(), "LUFS");
    window->TagAudioExec(15, nullptr);
    EXPECT_EQ(tDispQt.formNo, 0);
    EXPECT_EQ(Stored(502, 1), 2);
    EXPECT_EQ(Stored(503, 1), -230);
    EXPECT_EQ(Stored(504, 1), 1);
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The caption-log timecode form from the picture menu's item 88 on the SDI
// slot 0, whose time code comes from LTC and whose trigger is Timecode:
// four Tab presses reach the start seconds (the hidden Remote box passed
// over), which the knob turns +3; item 89 applies: c_core's store holds the
// form's eleven fields for the slot.
TEST_F(FormCore, TimecodeFormThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("timecode_form.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short s = window->GetSlot(-1);
    ASSERT_EQ(s, 0);
    last_mem->lstConfigInput[s].pstSdiConfig.infoTimeCode = 1;
    last_mem->lstConfigInput[s].pstPicConfig = T_PIC_CONFIG{2, 10, 0, 0, 0, 10, 0, 10, 0, 10, 15};

    window->TagPictureExec(88, nullptr);
    ASSERT_EQ(tDispQt.formNo, 30);
    CS_TIMECODE *form = window->tabCsTimecode;
    ASSERT_TRUE(FocusReaches(*window, form->checkTrigger_Off));
    struct {
        short steps;
        QWidget *next;
    } moves[] = {{1, form->checkTrigger_Time}, {3, form->lineTriggerStart_Sec}};
    for (auto &m : moves) {
        window->TabFocusTab(m.steps);
        ASSERT_TRUE(FocusReaches(*window, m.next))
            << m.next->objectName().toStdString() << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    }
    EXPECT_EQ(form->getSelect(), 2);
    window->TabSpaceTab();
    ASSERT_EQ(window->tabEditMode, 1);
    window->TabFocusTab(3);
    window->TabSpaceTab();
    EXPECT_EQ(form->lineTriggerStart_Sec->text(), "3");
    window->TagPictureExec(89, nullptr);
    EXPECT_EQ(tDispQt.formNo, 0);
    const short expected[11] = {2, 10, 0, 3, 0, 10, 0, 10, 0, 10, 15};
    for (int k = 0; k < 11; k++)
        EXPECT_EQ(Stored(545 + k, s), expected[k]) << 545 + k;
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}


// The Lissajous form from the audio menu's item 25, in the 16-channel
// single display: two knob steps (Tabs of the key program) move the focus
// from CH1 of the single L trace box by box to CH3, a push (Space) moves
// the selector there, and item 26 applies: c_core's store holds channel 2
// for the window's single L trace, the R trace as it was shown.
TEST_F(FormCore, LissajousChannelThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("lissa_form.scn", "slot 0 sdi\nslot 1 audio\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short w = window->GetWindow(-1);

    window->ParamAudio(0, w, 0);
    tAudioD.noCh = 1, tAudioD.audDolby = 1, tAudioD.lissaDisp = 0, tAudioD.audLisSglR = 5;
    window->TagAudioExec(25, nullptr);
    ASSERT_EQ(tDispQt.formNo, 17);
    LISSA_CH *form = window->tabLissaCh;
    ASSERT_TRUE(FocusReaches(*window, form->checkSingle_L_1ch));
    for (QWidget *next : {form->checkSingle_L_2ch, form->checkSingle_L_3ch}) {
        window->TabFocusTab(1);
        ASSERT_TRUE(FocusReaches(*window, next))
            << next->objectName().toStdString() << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    }
    window->TabSpaceTab();
    ASSERT_TRUE(Checked(form->checkSingle_L_3ch)) << x.keys->output();
    EXPECT_FALSE(form->checkSingle_L_1ch->isChecked());
    window->TagAudioExec(26, nullptr);
    EXPECT_EQ(tDispQt.formNo, 0);
    EXPECT_EQ(Stored(1188, w), 2);
    EXPECT_EQ(Stored(1189, w), 5);
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The surround form from the audio menu's item 36: 20 knob steps (Tabs of
// the key program, three at most a turn) from L's CH1 reach C's fifth box,
// a push (Space) checks it, and item 37 applies: c_core's store holds
// column 4 for C and the form's column of every other row, each changed
// from what the store held, so all eight parameters were sent.
TEST_F(FormCore, SurroundMappingThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("surround_form.scn", "slot 0 sdi\nslot 1 audio\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short w = window->GetWindow(-1);

    window->ParamAudio(0, w, 0);
    int16_t *fields[] = {&tAudioD.audImgL, &tAudioD.audImgR, &tAudioD.audImgSL, &tAudioD.audImgSR,
                         &tAudioD.audImgC, &tAudioD.audImgLFE, &tAudioD.audImgRL, &tAudioD.audImgRR};
    int16_t want[8];
    for (int k = 0; k < 8; k++)
        *fields[k] = want[k] = int16_t((Stored(short(1180 + k), w) + 3) % 8);
    want[4] = 4;
    if (*fields[4] == 4)
        *fields[4] = 0;
    window->TagAudioExec(36, nullptr);
    ASSERT_EQ(tDispQt.formNo, 18);
    SOUND_CH *form = window->tabSoundCh;
    std::vector<QWidget *> chain;
    for (int r = 0; r < SOUND_CH::ROWS; r++)
        for (QCheckBox *b : form->Row(r))
            chain.push_back(b);
    ASSERT_TRUE(FocusReaches(*window, chain[0]));
    for (int at = 0; at < 20;) {
        const int step = std::min(3, 20 - at);
        window->TabFocusTab(short(step));
        at += step;
        ASSERT_TRUE(FocusReaches(*window, chain[at]))
            << at << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    }
    ASSERT_EQ(chain[20], form->checkImage_C_5ch);
    window->TabSpaceTab();
    ASSERT_TRUE(Checked(form->checkImage_C_5ch)) << x.keys->output();
    window->TagAudioExec(37, nullptr);
    EXPECT_EQ(tDispQt.formNo, 0);
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(Stored(short(1180 + k), w), want[k]) << 1180 + k;
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The analog output unit in slot 5 beside an SDI unit in slot 0: its
// system key opens form 28 on Fix; one knob step reaches Active Window, a
// push checks it, and apply stores operation mode 1 for output 1.
TEST_F(FormCore, AnalogOutputModeThroughTheKeyProgram)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("analog_form.scn", "slot 0 sdi\nslot 5 analog-out\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    // Output 1 on Fix in c_core's store and in the mirror the form opens on.
    ASSERT_EQ(send_parameter(657, 1, 0), 0);
    QElapsedTimer t;
    t.start();
    while (Stored(657, 1) != 0 && t.elapsed() < test_wait::scaled_ms(30000))
        QTest::qWait(20);
    ASSERT_EQ(Stored(657, 1), 0);
    last_mem->lstConfigOutput[1].pstAloConfig.opeMode = 0;

    window->TagSystemExec(6, nullptr);
    ASSERT_EQ(tDispQt.formNo, 28);
    ANALOG_OUTPUT *form = window->tabAnalogOutput;
    EXPECT_EQ(form->GetTagData(), 5);
    ASSERT_TRUE(form->checkModeFix->isChecked());
    ASSERT_TRUE(FocusReaches(*window, form->checkModeFix));
    window->TabFocusTab(1);
    ASSERT_TRUE(FocusReaches(*window, form->checkModeActiveWindow)) << x.keys->output();
    window->TabSpaceTab();
    ASSERT_TRUE(Checked(form->checkModeActiveWindow)) << x.keys->output();
    window->TagSystemExec(7, nullptr);
    EXPECT_EQ(tDispQt.formNo, 0);
    EXPECT_EQ(Stored(657, 1), 1);
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// Waits until `done` holds, handling events meanwhile.
bool Until(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < test_wait::scaled_ms(60000))
        QTest::qWait(20);
    return done();
}

// The STATUS page's log name entry worked as a user does: NAME INPUT opens
// it with the focus on "0", CLEAR ALL blanks it, a knob turn of 11 steps
// (not capped on the name entry: the key program presses Tab 11 times)
// reaches "B", and the knob push writes it on cell 0; "up"/"menu" hands the
// name over: the control area's log name is "B", the counter and ".TXT",
// and c_core gets 107.
TEST_F(FormCore, LogNameTypedWithTheKnob)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("forms.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    window->SetDispMode(4, -1, 1);  // STATUS
    const short w = window->GetWindow(-1);
    ASSERT_EQ(send_parameter(107, w, 5), 0);
    T_STATUS_SDI &numbering = last_mem->lstPresetData[0].pstStatSdi;
    numbering.logAutoInc = 0;  // numbered: the counter follows the name
    const short counter = numbering.logAutoIncCounter;
    tDispQt.logFileName = "LOG";

    realDisp = statusCf1Menu;
    window->MenuDisp(0, 0);  // NAME INPUT
    ASSERT_EQ(tDispQt.formNo, 11);
    ASSERT_EQ(realDisp, statusInput1Menu);
    NAME_INPUT *form = window->tabNameInput;
    ASSERT_TRUE(FocusReaches(*window, form->pushButton_1));
    window->MenuDisp(0, 0);  // CLEAR ALL
    window->TabFocusTab(11);
    ASSERT_TRUE(FocusReaches(*window, form->pushButton_12))
        << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    EXPECT_NE(read_file(state_dir() + "/panel_keys.log").find("x11 tab"), std::string::npos)
        << read_file(state_dir() + "/panel_keys.log");
    window->key_command('I');  // the knob push
    EXPECT_EQ(form->textName->text(), "B");
    EXPECT_EQ(form->FlagExec(), "B");
    window->MenuDisp(6, 0);  // up menu
    EXPECT_EQ(realDisp, statusCf1Menu);
    EXPECT_EQ(tDispQt.logFileName, "B");
    EXPECT_EQ(std::string(comm->logName), QString::asprintf("B%02d.TXT", counter).toStdString());
    short handedOver = -1;
    ASSERT_TRUE(Until([&] { return read_parameter(107, w, &handedOver) == 0 && handedOver == 0; }))
        << handedOver << x.output();
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The memory comment typed on the keyboard the same way: COMMENT INPUT on
// the internal-memory page opens it on the empty comment with the focus on
// "SPC"; 34 knob steps reach "B", the push writes it; "up"/"menu" keeps the
// comment and opens the file list again, where STORE on row 3 stores the
// preset with the comment "B".
TEST_F(FormCore, MemoryCommentTypedWithTheKnob)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("memory.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    message_box_time_percent = 1;
    mkdir("/mnt/pst/PST", 0755);
    remove("/mnt/pst/PST/3.ktg");
    window->SetDispMode(9, -1, 1);  // MEMORY
    tDispQt.fileKind = 5;
    tDispQt.commentText.clear();
    window->TabMake(FILE_LIST_FORM, -1);
    ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM);

    realDisp = memoryTopMenu;
    window->MenuDisp(0, 0);  // COMMENT INPUT
    ASSERT_EQ(tDispQt.formNo, 21);
    COMMENT *form = window->tabComment;
    ASSERT_TRUE(FocusReaches(*window, form->pushButton_1));
    window->TabFocusTab('B' - ' ');
    ASSERT_TRUE(FocusReaches(*window, form->pushButton_35))
        << read_file(state_dir() + "/panel_keys.log") << x.keys->output();
    window->key_command('I');  // the knob push
    EXPECT_EQ(form->FlagExec(), "B");
    window->MenuDisp(6, 0);  // up menu
    EXPECT_EQ(tDispQt.commentText, "B");
    ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM);
    EXPECT_EQ(realDisp, memoryTopMenu);

    tDispQt.listPosition = window->tabFileView->posSet(3);
    window->MenuDisp(1, 0);  // STORE
    std::string first;
    ASSERT_TRUE(Until([&] {
        std::ifstream stored("/mnt/pst/PST/3.ktg");
        return stored && std::getline(stored, first) && !first.empty();
    })) << x.output();
    EXPECT_STREQ(first.c_str(), "B");  // the comment field, zero-filled
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// A unit name edited as a user does: on PLATFORM SETUP the knob (Tab
// presses of the key program, three a turn at most) reaches 4Multi and its
// push checks it; on NAME SETUP it reaches UNIT 3 / B, whose push opens the
// five-cell keyboard on " 3/B "; 56 steps reach "X", the push writes it on
// cell 0; "up"/"menu" brings the form back on NAME SETUP with "X3/B " and
// 4Multi still pending. COMPLETE applies both: c_core's store holds the
// four windows (12), tUnitDisp the name. A second edit discarded with
// CANCEL keeps the names.
TEST_F(FormCore, UnitNameTypedOnTheKeyboard)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("forms.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    window->SetDispMode(8, -1, 1);  // SYSTEM
    const short w = window->GetWindow(-1);
    tDispQt.generalFlag = 1;
    tUnitDisp.disp = 1;
    tPanel.displayMultiMode = last_mem->lstPanel.displayMultiMode = 0;
    ASSERT_EQ(send_parameter(12, w, 0), 0);
    const auto keys = [&] { return read_file(state_dir() + "/panel_keys.log") + x.keys->output(); };

    realDisp = systemTopMenu;
    window->MenuDisp(1, 0);  // PLATFORM SETUP
    ASSERT_EQ(tDispQt.formNo, 26);
    GENERAL *form = window->tabGeneral;
    ASSERT_TRUE(FocusReaches(*window, form->checkSourceSingle));
    window->TabFocusTab(4);  // three presses
    ASSERT_TRUE(FocusReaches(*window, form->checkMulti2)) << keys();
    window->TabFocusTab(1);
    ASSERT_TRUE(FocusReaches(*window, form->checkMulti4)) << keys();
    window->TabSpaceTab();
    ASSERT_TRUE(Until([&] { return form->checkMulti4->isChecked(); })) << keys();

    window->MenuDisp(1, 0);  // PREV: NAME SETUP
    ASSERT_EQ(form->tabMaster->currentWidget(), form->TabNameSet);
    form->checkUnitDispOn->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusReaches(*window, form->checkUnitDispOn));
    for (QWidget *next : std::vector<QWidget *>{form->lineUnit1_B, form->lineUnit3_A, form->lineUnit3_B}) {
        window->TabFocusTab(next == form->lineUnit3_B ? 1 : 3);
        ASSERT_TRUE(FocusReaches(*window, next)) << next->objectName().toStdString() << keys();
    }
    ASSERT_EQ(form->getSelect(), 17);
    window->TabSpaceTab();  // the push: the keyboard instead of edit mode
    ASSERT_EQ(tDispQt.formNo, 21);
    ASSERT_EQ(realDisp, systemCommnetMenu);
    COMMENT *keyboard = window->tabComment;
    EXPECT_EQ(keyboard->labelTitle->text(), "SETUP  NAME COMMENT");
    EXPECT_TRUE(keyboard->textName_6->isHidden());
    EXPECT_EQ(keyboard->FlagExec(), " 3/B ");
    ASSERT_TRUE(FocusReaches(*window, keyboard->pushButton_1));
    window->TabFocusTab('X' - ' ');
    ASSERT_TRUE(FocusReaches(*window, keyboard->pushButton_57)) << keys();
    window->key_command('I');  // the knob push
    EXPECT_EQ(keyboard->FlagExec(), "X3/B ");
    window->MenuDisp(6, 0);  // up menu

    ASSERT_EQ(tDispQt.formNo, 26);
    EXPECT_EQ(realDisp, systemTabPlatformMenu);
    form = window->tabGeneral;
    EXPECT_EQ(form->tabMaster->currentWidget(), form->TabNameSet);
    EXPECT_EQ(form->lineUnit3_B->text(), "X3/B ");
    EXPECT_TRUE(form->checkMulti4->isChecked());
    EXPECT_STREQ(tUnitDisp.name[5], " 3/B ");
    EXPECT_EQ(Stored(12, w), 0);
    window->MenuDisp(0, 0);  // COMPLETE
    EXPECT_EQ(tDispQt.formNo, 0);
    EXPECT_STREQ(tUnitDisp.name[5], "X3/B ");
    EXPECT_EQ(Stored(12, w), 1);

    realDisp = systemTopMenu;
    window->MenuDisp(1, 0);
    form = window->tabGeneral;
    window->TabChangeTab(-1);
    form->lineUnit1_A->setFocus();
    form->SlotSelect();
    window->TabEditMode();
    ASSERT_EQ(tDispQt.formNo, 21);
    window->tabComment->TextClr();
    window->MenuDisp(6, 0);
    ASSERT_EQ(tDispQt.formNo, 26);
    EXPECT_EQ(window->tabGeneral->lineUnit1_A->text(), "     ");
    window->MenuDisp(6, 0);  // CANCEL
    EXPECT_EQ(tDispQt.formNo, 0);
    EXPECT_STREQ(tUnitDisp.name[0], " 1/A ");
    EXPECT_STREQ(tUnitDisp.name[5], "X3/B ");
    tDispQt.generalFlag = 0;
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// Runs `command`; its output, and its exit status in `status`.
std::string RunCommand(const std::string &command, int *status)
{
    std::string out;
    FILE *p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return out;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), p))
        out += buffer;
    *status = pclose(p);
    return out;
}

// The network and the zone applied by the form: the fixed address stored
// as 192.168.1.10 is turned +10 on its last octet in edit mode, the mask
// 255.255.255.0 and time server ON with zone 21 ("+9:00") pass through;
// COMPLETE sends them. The display program's TZ is "Etc/GMT-9", which
// strftime reads as "+0900"; c_core, started again on the store, writes
// /etc/network/interfaces, which ifquery reads back with 192.168.1.20.
TEST_F(FormCore, NetworkAndZoneAppliedByTheForm)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("forms.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    window->SetDispMode(8, -1, 1);  // SYSTEM
    T_SYSTEM &s = tSystemD;
    const int16_t ip[4] = {192, 168, 1, 10}, mask[4] = {255, 255, 255, 0}, gateway[4] = {192, 168, 1, 1};
    s.etherSelect = 1;
    std::copy(ip, ip + 4, s.etherIp);
    std::copy(mask, mask + 4, s.etherMask);
    std::copy(gateway, gateway + 4, s.etherGateway);
    s.etherTimeServerSelect = 1;
    s.etherTimeZone = 21;
    last_mem->lstSystem = s;

    realDisp = systemTopMenu;
    window->MenuDisp(1, 0);  // PLATFORM SETUP
    ASSERT_EQ(tDispQt.formNo, 26);
    GENERAL *form = window->tabGeneral;
    window->MenuDisp(2, 0);  // NEXT: ETHERNET
    ASSERT_EQ(form->tabMaster->currentWidget(), form->TabPage);
    EXPECT_EQ(form->lineEdit_TimeZone->text(), "+9:00");
    form->lineEdit_tcpip_3->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusReaches(*window, form->lineEdit_tcpip_3));
    form->SlotSelect();
    ASSERT_EQ(form->getSelect(), 3);
    window->TabSpaceTab();  // edit mode
    ASSERT_EQ(window->tabEditMode, 1);
    window->TabFocusTab(10);
    window->TabSpaceTab();
    EXPECT_EQ(form->lineEdit_tcpip_3->text(), "20");
    window->MenuDisp(0, 0);  // COMPLETE
    ASSERT_EQ(tDispQt.formNo, 0);
    EXPECT_EQ(Stored(72, 0), 20);
    EXPECT_EQ(Stored(203, 0), 21);

    EXPECT_STREQ(getenv("TZ"), "Etc/GMT-9");
    char zone[16];
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(zone, sizeof(zone), "%z", &local);
    EXPECT_STREQ(zone, "+0900");

    window.reset();
    x.keys.reset();
    x.chain.reset();
    remove("/tmp/kt3470_boot_e");  // c_core touches it right after writing the network files
    x.chain = std::make_unique<Chain>("forms.scn");
    ASSERT_TRUE(Until([] { return access("/tmp/kt3470_boot_e", F_OK) == 0; })) << x.output();
    int status = -1;
    const std::string parsed = RunCommand("ifquery -i /etc/network/interfaces eth0", &status);
    EXPECT_EQ(status, 0) << parsed;
    for (const char *line : {"address: 192.168.1.20\n", "netmask: 255.255.255.0\n", "gateway: 192.168.1.1\n"})
        EXPECT_NE(parsed.find(line), std::string::npos) << line << parsed;
}

// The writes the unit in slot 0 got since record access `from` to its
// registers `first` to `last`, once the write to `last` has come: the
// simulator logs the records as the output helper passes them on.
std::vector<RecordAccess> UnitWritesSince(size_t from, unsigned first, unsigned last)
{
    const uint32_t base = 0x800000 + 0x80000;
    std::vector<RecordAccess> out;
    QElapsedTimer t;
    t.start();
    do {
        out.clear();
        const std::vector<RecordAccess> all = record_accesses();
        for (size_t i = from; i < all.size(); i++)
            if (all[i].write && all[i].bus >= base + first && all[i].bus <= base + last)
                out.push_back(all[i]);
        if (!out.empty() && out.back().bus == base + last)
            break;
        QTest::qWait(20);
    } while (t.elapsed() < test_wait::scaled_ms(30000));
    return out;
}

// Knob steps (`way` 1 on, -1 back) through `steps` to the field, a push,
// `delta` and a push: the field edited as a user does.
void EditWithTheKnob(MainWindow &window, const WindowOnX &x, std::initializer_list<QWidget *> steps, short delta,
                     short way = 1)
{
    for (QWidget *next : steps) {
        window.TabFocusTab(way);
        ASSERT_TRUE(FocusReaches(window, next)) << next->objectName().toStdString() << x.keys->output();
    }
    window.TabSpaceTab();
    ASSERT_EQ(window.tabEditMode, 1);
    window.TabFocusTab(delta);
    window.TabSpaceTab();
    ASSERT_EQ(window.tabEditMode, 0);
}

// The unit setup of slot 0 turned to its page `page`.
UNIT_SETUP *UnitSetupAt(MainWindow &window, QWidget *UNIT_SETUP::*page)
{
    window.TagSlotDisp(0);
    UNIT_SETUP *form = window.tabUnitSetup;
    if (!form || !FocusReaches(window, form->checkLinkSingle))
        return nullptr;
    for (int i = 0; i < 14 && form->tabMaster->currentWidget() != form->*page; i++)
        window.TabChangeTab(1);
    return form->tabMaster->currentWidget() == form->*page ? form : nullptr;
}

// NET-Q SETUP3 worked with the knob: the Q bit and the Q counter margin
// changed and applied. c_core stores both, and the unit's Net-Q detector
// registers are written once, in their order, only when the last Net-Q
// field (450) has come: the Q trigger register carries both new values.
TEST_F(FormCore, NetQSetupReachesTheUnitAfterItsLastField)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("unit_netq.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short bit = Stored(437, 0), margin = Stored(450, 0);
    const short bitStep = bit < 4 ? 1 : -1, marginStep = margin <= 17 ? 3 : -3;
    UNIT_SETUP *form = UnitSetupAt(*window, &UNIT_SETUP::TabPageNetQ3);
    ASSERT_TRUE(form);
    ASSERT_TRUE(FocusReaches(*window, form->lineQ_Bit));
    ASSERT_NO_FATAL_FAILURE(EditWithTheKnob(*window, x, {form->lineQ_CounterMargin}, marginStep));
    ASSERT_NO_FATAL_FAILURE(EditWithTheKnob(*window, x, {form->lineQ_Bit}, bitStep, -1));
    ASSERT_EQ(form->lineQ_CounterMargin->text(), QString::number(margin + marginStep));
    ASSERT_EQ(form->lineQ_Bit->text(), QString::number(bit + bitStep));

    const size_t from = record_accesses().size();
    window->TabErase(0);
    EXPECT_EQ(Stored(437, 0), bit + bitStep);
    EXPECT_EQ(Stored(450, 0), margin + marginStep);
    const std::vector<RecordAccess> writes = UnitWritesSince(from, 0xC000, 0xC01A);
    std::vector<uint32_t> order;
    for (const RecordAccess &w : writes)
        order.push_back(w.bus - 0x880000);
    EXPECT_EQ(order, (std::vector<uint32_t>{0xC000, 0xC002, 0xC004, 0xC006, 0xC008, 0xC00A, 0xC00C, 0xC00E, 0xC012,
                                            0xC014, 0xC016, 0xC01A}));
    const auto trigger = std::find_if(writes.begin(), writes.end(),
                                      [](const RecordAccess &w) { return w.bus == 0x88C012; });
    ASSERT_NE(trigger, writes.end());
    EXPECT_EQ(trigger->value, uint32_t((bit + bitStep) << 12 | (margin + marginStep)));
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// AV PHASE SETUP worked with the knob: the video level changed and applied.
// c_core stores it, and the lip-sync measurement of link A is programmed
// once, when the last AV phase field (457) has come, with the new level.
TEST_F(FormCore, AvPhaseSetupReachesTheUnitAfterItsLastField)
{
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    WindowOnX x("unit_avphase.scn", "slot 0 sdi\nslot 1 audio\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const short level = Stored(455, 0);
    const short step = level <= 95 ? 5 : -5;
    UNIT_SETUP *form = UnitSetupAt(*window, &UNIT_SETUP::TabPageAvPhase);
    ASSERT_TRUE(form);
    ASSERT_TRUE(FocusReaches(*window, form->lineAvPhase_Line));
    ASSERT_NO_FATAL_FAILURE(
        EditWithTheKnob(*window, x, {form->lineAvPhase_Left, form->lineAvPhase_Right, form->lineAvPhase_Video}, step));
    ASSERT_EQ(form->lineAvPhase_Video->text(), QString::number(level + step));

    const size_t from = record_accesses().size();
    window->TabErase(0);
    EXPECT_EQ(Stored(455, 0), level + step);
    EXPECT_EQ(Stored(451, 0), 0);
    // Link A's block: its video level, then its first and last sample.
    const std::vector<RecordAccess> writes = UnitWritesSince(from, 0x4C0A, 0x4C1C);
    std::vector<RecordAccess> video;
    for (const RecordAccess &w : writes)
        if (w.bus == 0x884C0A)
            video.push_back(w);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].value, uint32_t(int(float((level + step) / 100.0) * 3504.0 + 256 + 0.5)));
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// --- keys as a person presses them: xdotool on the X display ---------------

bool XdotoolPresent() { return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xdotool", X_OK) == 0; }

// Runs xdotool with `args` on the test's X display; true when it ended well.
bool Xdo(const std::vector<std::string> &args)
{
    std::vector<std::string> command{"/usr/bin/xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    Child xdo(command);
    return xdo.wait_exit(std::chrono::seconds(60)) == 0;  // wait_exit scales its bound
}

// One detent of the function knob as a person turns it: Ctrl+`letter`, with
// Ctrl held down until the step has landed on `next` (or the wait is over).
bool Turn(MainWindow &window, const char *letter, QWidget *next)
{
    if (!Xdo({"keydown", "ctrl", "key", letter}))
        return false;
    const bool landed = FocusReaches(window, next);
    return Xdo({"keyup", "ctrl"}) && landed;
}

// The message box that waits for a key, shown with the pointer far from it:
// the first key closes it and does nothing else, on a page (a mode key
// that would turn the window to STATUS) and over an open form (a knob
// detent that would move its focus; the next detent moves it).
TEST_F(FormCore, PushAnyKeyBoxTakesTheFirstKeyWhereverThePointerIs)
{
    if (!XdotoolPresent())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    WindowOnX x("box.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    window->SetDispMode(0, -1, 1);  // WFM
    ASSERT_TRUE(Xdo({"mousemove", "1020", "760"}));
    struct Case {
        const char *key;
        bool overForm;
    };
    for (const Case &c : {Case{"s", false}, Case{"ctrl+t", true}}) {
        SCOPED_TRACE(c.key);
        UNIT_SETUP *form = nullptr;
        if (c.overForm) {
            ASSERT_TRUE(Xdo({"key", "n", "F1", "F1"}));  // SYSTEM, UNIT SETUP, UNIT1 SETUP
            ASSERT_TRUE(Until([&] { return tDispQt.formNo == 15; })) << x.output();
            form = window->tabUnitSetup;
            ASSERT_TRUE(FocusReaches(*window, form->checkLinkSingle));
            ASSERT_TRUE(Turn(*window, "t", form->checkManualOff));  // the window holds the keyboard
        }
        window->SubMessage(2, -1);  // "Error Frame capture ends. Push Any Key"
        QPointer<DIALOG> box = window->subMessageDialog->findChild<DIALOG *>();
        ASSERT_TRUE(box);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.data()));
        const short mode = window->GetDispMode(1, -1);
        QWidget *const focus = window->focusWidget();
        ASSERT_TRUE(Xdo({"key", c.key}));
        ASSERT_TRUE(Until([&] {
            return !box || !box->isVisible() || window->GetDispMode(1, -1) != mode || window->focusWidget() != focus;
        }));
        EXPECT_TRUE(!box || !box->isVisible()) << "the box is still shown";
        QTest::qWait(0);
        EXPECT_EQ(window->GetDispMode(1, -1), mode) << "the key reached the page";
        EXPECT_EQ(window->focusWidget(), focus) << "the key reached the form";
        if (form) {
            EXPECT_TRUE(Turn(*window, "t", form->checkManualOn)) << read_file(state_dir() + "/panel_keys.log");
        }
    }
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// The general setup form opened from the keyboard (SYSTEM, PLATFORM SETUP)
// and worked with the function knob as a person turns it: ten detents of
// +1 (Ctrl+T, Ctrl held until the step lands) walk the first page's focus
// order one box at a time; Space on the focused box ticks it, and so does
// the knob push (I) on the next one.
TEST_F(FormCore, KnobDetentsFromTheKeyboardWalkTheGeneralForm)
{
    if (!XdotoolPresent())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    WindowOnX x("knob.scn");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    ASSERT_TRUE(Xdo({"key", "n", "F2"}));  // SYSTEM, PLATFORM SETUP
    ASSERT_TRUE(Until([&] { return tDispQt.formNo == 26; })) << x.output();
    GENERAL *form = window->tabGeneral;
    ASSERT_TRUE(FocusReaches(*window, form->checkSourceSingle));
    // The auto-format pair, disabled on this edition, is passed.
    for (QWidget *next : std::vector<QWidget *>{form->checkSourceMulti, form->checkSourceMulti2, form->checkMulti2,
                                                 form->checkMulti4, form->checkWindowOff, form->checkWindowBlue,
                                                 form->checkWindowWhite, form->checkTargetScreen,
                                                 form->checkTargetFrame, form->checkFormatOn})
        ASSERT_TRUE(Turn(*window, "t", next))
            << next->objectName().toStdString() << " focus on "
            << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "none")
            << read_file(state_dir() + "/panel_keys.log");
    form->checkFormatOff->click();
    ASSERT_TRUE(Xdo({"key", "space"}));
    EXPECT_TRUE(Checked(form->checkFormatOn)) << "Space";
    EXPECT_FALSE(form->checkFormatOff->isChecked());
    ASSERT_TRUE(Turn(*window, "t", form->checkFormatOff));
    ASSERT_TRUE(Xdo({"key", "i"}));  // the knob push
    EXPECT_TRUE(Checked(form->checkFormatOff)) << "the push";
    EXPECT_FALSE(form->checkFormatOn->isChecked());
    ASSERT_TRUE(Xdo({"key", "F7"}));  // CANCEL
    EXPECT_TRUE(Until([&] { return tDispQt.formNo == 0; }));
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// UNIT SETUP, UNIT2 SETUP from the keyboard on the MPEG unit of slot 1
// opens its PID form with the PID-select page on the soft keys at the first
// press.
TEST_F(FormCore, MpegUnitSetupOpensThePidSelectPageAtTheFirstPress)
{
    if (!XdotoolPresent())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    WindowOnX x("mpeg_unit.scn", "slot 1 mpeg\nslot 0 sdi\n");
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    ASSERT_TRUE(Xdo({"key", "n", "F1"}));  // SYSTEM, UNIT SETUP
    ASSERT_TRUE(Until([&] { return realDisp == systemUnitSetupMenu; }));
    ASSERT_TRUE(Xdo({"key", "F2"}));  // UNIT2 SETUP
    ASSERT_TRUE(Until([&] { return tDispQt.formNo == 27; })) << x.output();
    EXPECT_EQ(realDisp, mpegTopMenu);
    EXPECT_TRUE(window->IsMpegPidSelectMode());
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}

// A unit name typed as a person does, from the service menu's name switch
// on: its third key (no label) ON; SYSTEM, PLATFORM SETUP, PREV to NAME
// SETUP; the push ticks Name Display ON; two detents reach UNIT 1 / A,
// whose push opens the keyboard on " 1/A "; ten detents of +1 walk its keys
// from the blank to "*", the push writes it; "up"/"menu" brings the form
// back with the name and Name Display pending, COMPLETE applies them: the
// status line shows the name in place of the unit and link.
TEST_F(FormCore, UnitNameTypedFromTheKeyboardShowsInTheStatusLine)
{
    if (!XdotoolPresent())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    WindowOnX x("name.scn", "slot 0 sdi\nlink 0 A 0xA900\n");  // a locked input on link A
    ASSERT_TRUE(x.window) << x.output();
    auto &window = x.window;
    const auto keys = [&] { return read_file(state_dir() + "/panel_keys.log"); };
    ASSERT_EQ(tDispQt.generalFlag, 0);
    realDisp = debugTop3Menu;  // the service menu's last page
    window->MainMenuDisply(255, realDisp, -1);
    ASSERT_TRUE(Xdo({"key", "F3", "F3"}));  // the list, then its next choice: ON
    ASSERT_TRUE(Until([&] { return tDispQt.generalFlag == 1; }));

    ASSERT_TRUE(Xdo({"key", "n", "F2"}));  // SYSTEM, PLATFORM SETUP
    ASSERT_TRUE(Until([&] { return tDispQt.formNo == 26; })) << x.output();
    GENERAL *form = window->tabGeneral;
    ASSERT_TRUE(FocusReaches(*window, form->checkSourceSingle));
    ASSERT_TRUE(Xdo({"key", "F2"}));  // PREV: from the first page to the last
    ASSERT_TRUE(Until([&] { return form->tabMaster->currentWidget() == form->TabNameSet; }));
    ASSERT_TRUE(FocusReaches(*window, form->checkUnitDispOn));
    ASSERT_TRUE(Xdo({"key", "i"}));
    ASSERT_TRUE(Checked(form->checkUnitDispOn)) << keys();
    ASSERT_TRUE(Turn(*window, "t", form->checkUnitDispOff)) << keys();
    ASSERT_TRUE(Turn(*window, "t", form->lineUnit1_A)) << keys();
    ASSERT_TRUE(Xdo({"key", "i"}));  // the keyboard instead of edit mode
    ASSERT_TRUE(Until([&] { return tDispQt.formNo == 21; }));
    COMMENT *keyboard = window->tabComment;
    EXPECT_EQ(keyboard->FlagExec(), " 1/A ");
    ASSERT_TRUE(FocusReaches(*window, keyboard->pushButton_1));
    for (int n = 2; n <= 11; n++) {
        QPushButton *next = keyboard->findChild<QPushButton *>(QString("pushButton_%1").arg(n));
        ASSERT_TRUE(next) << n;
        ASSERT_TRUE(Turn(*window, "t", next)) << n << keys();
    }
    ASSERT_TRUE(Xdo({"key", "i"}));
    ASSERT_TRUE(Until([&] { return keyboard->FlagExec() == "*1/A "; })) << keyboard->FlagExec().toStdString();
    ASSERT_TRUE(Xdo({"key", "F7"}));  // up menu
    ASSERT_TRUE(Until([&] { return tDispQt.formNo == 26; }));
    form = window->tabGeneral;
    EXPECT_EQ(form->tabMaster->currentWidget(), form->TabNameSet);
    EXPECT_EQ(form->lineUnit1_A->text(), "*1/A ");
    EXPECT_TRUE(form->checkUnitDispOn->isChecked());
    ASSERT_TRUE(Xdo({"key", "F1"}));  // COMPLETE
    ASSERT_TRUE(Until([&] { return tDispQt.formNo == 0; }));
    EXPECT_STREQ(tUnitDisp.name[0], "*1/A ");
    EXPECT_EQ(tUnitDisp.disp, 1);
    // The status line, as its 500 ms job (which the fixture had stopped)
    // draws it once the unit's input is locked.
    const short w = window->GetWindow(-1);
    T_SDI_COMMON &common = last_mem->lstPresetData[w].pstSdiCommon;
    ASSERT_TRUE(Until([&] { return read_parameter(672, w, &common.fmtSignal) == 0 && common.fmtSignal == 0; }));
    ASSERT_EQ(read_parameter(670, w, &common.fmtScanning), 0);
    ASSERT_EQ(read_parameter(671, w, &common.fmtFrequency), 0);
    window->statusTimerId = window->startTimer(500);
    ASSERT_TRUE(Until([&] { return window->statusLabelInput->text().contains("*1/A"); }))
        << window->statusLabelInput->text().toStdString();
    EXPECT_FALSE(x.chain->core->has_line("ERR[")) << x.output();
}
} // namespace
