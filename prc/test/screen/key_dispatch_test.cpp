// The front-panel key dispatcher, the service-menu gate, the waits that hold
// a key frame open and the mode tasks, on the offscreen main window against
// a fake c_core that records what is sent.

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <fstream>
#include <tuple>

#include "QD_Stoplux.h"
#include "panel_keys.h"
#include "dialog.h"
#include "fake_core.h"
#include "screen_fixture.h"
#include "test_wait.h"

namespace {

using Set = std::tuple<int, int, int>;  // id, index, value
const int KEY_END = 4113;

class KeyDispatch : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore(answer_from(image)));
        // An SDI unit in slot 0 shown by window 0, the other slots empty.
        for (int s = 0; s < 6; s++)
            last_mem_area.lstBoadId.idSlot[s] = last_mem_area.lstRealBoadId.idSlot[s] = 63;
        last_mem_area.lstBoadId.idSlot[0] = last_mem_area.lstRealBoadId.idSlot[0] = 1;
        last_mem_area.lstPanel.displayFullSize = 1;
        last_mem_area.lstPanel.displayMultiSel = 0;
        last_mem_area.lstSystem.sourceMode = 1;
        remove("/mnt/cfg/service_menu.key");
        key_wait_time_percent = 5;  // the 10 s bounds last 500 ms
        make_window();
        window->backupFunctionMode = window->optionRowFlag = 0;
        sent();
        core_sets.clear();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
        key_wait_time_percent = 100;
    }
    // The sets that reached the fake since the last call: a get sent after
    // them has been answered (the queue keeps its order).
    std::vector<Set> sent()
    {
        short v;
        EXPECT_EQ(read_parameter(0, -1, &v), 0);
        std::vector<Set> all;
        for (const GUI_MSG_ST &r : core->requests())
            if (r.getf == 0)
                all.emplace_back(r.action, r.slot_disp, r.param.sht_par);
        std::vector<Set> fresh(all.begin() + seen, all.end());
        seen = all.size();
        core_sets.insert(core_sets.end(), fresh.begin(), fresh.end());
        return fresh;
    }
    static std::vector<int> ids(const std::vector<Set> &sets)
    {
        std::vector<int> out;
        for (const Set &s : sets)
            out.push_back(std::get<0>(s));
        return out;
    }
    void press(std::initializer_list<int> keys)
    {
        for (int k : keys)
            window->key_command(k);
    }
    PRESET_DATA_ST &win(int w) { return last_mem_area.lstPresetData[w]; }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
    size_t seen = 0;
    std::vector<Set> core_sets;
};

// Every key is framed by 25 and 26; a key while the picture fills the
// screen only restores it.
TEST_F(KeyDispatch, EveryKeyIsFramedAndAFullScreenPictureOnlyRestores)
{
    window->key_command('Q');  // no action
    EXPECT_EQ(sent(), (std::vector<Set>{{25, 0, 0}, {26, 0, 0}}));
    EXPECT_EQ(tDispQt.idle, 1);

    last_mem_area.lstPanel.displayFullSize = 0;
    window->key_command('V');  // the end carries the VECTOR key's code: the key was taken
    EXPECT_EQ(sent(), (std::vector<Set>{{25, 0, 0}, {13, 0, 1}, {26, 0, 79}}));
    EXPECT_EQ(last_mem_area.lstPanel.displayFullSize, 1);
    EXPECT_EQ(win(0).pstDisplay.mode, 0);
}

// A window, unit, channel or link key that an open setup form holds does
// nothing, and its frame ends with the key's code negated, so that a remote
// command that pressed it is not answered OK; with the form closed the same
// key ends with its code.
TEST_F(KeyDispatch, AKeyThatAFormHoldsEndsItsFrameWithItsCodeNegated)
{
    last_mem_area.lstPresetData[0].pstDisplay.inputNo = 0;
    const struct {
        int key;
        short code;
    } cases[] = {{SCREEN_KEY_F1 + 9, 10}, {'2', 18}, {'7', 23}, {'X', 77}};
    for (const auto &c : cases) {
        // Window 1 with the SDI unit of slot 0, on which each key acts.
        last_mem_area.lstPanel.displayNo = tPanel.displayNo = 0;
        win(0).pstDisplay.inputNo = 0;
        const short shown = last_mem_area.lstPanel.displayNo;
        tDispQt.formNo = 3;
        window->key_command(c.key);
        EXPECT_EQ(sent().back(), Set(26, 0, -c.code)) << c.key;
        EXPECT_EQ(last_mem_area.lstPanel.displayNo, shown) << c.key;
        tDispQt.formNo = 0;
        window->key_command(c.key);
        EXPECT_EQ(sent().back(), Set(26, 0, c.code)) << c.key;
        if (c.code == 10)
            EXPECT_EQ(last_mem_area.lstPanel.displayNo, 1) << "the window key selects its window";
    }
}

// The keys the remote commands press (DISPLAY, INPUT:UNIT, INPUT:CH, EXT,
// MULTI, WFM:OVLAY, WFM:CH1-3, the position keys of the web panel, MODE and
// its one-word forms, CAP:DISPLAY) against every holder of the display
// program: each setup form (the on-screen keyboard and the file list among
// them), a message box and the locked single-window waveform. A key is
// carried out (its frame ends with its code, its setting changes) or held
// (its frame ends with its code negated, nothing else is sent, the setting
// stays), so that the command's answer and a later query agree.
class KeyHolders : public KeyDispatch {
protected:
    struct Row {
        int key;
        short code;
        std::function<void()> state;  // a state in which the key acts
        std::function<int()> setting;  // what the command's query reads
        bool formHolds;                // an open form holds it
        bool lockHolds;                // the locked single-window waveform holds it
        bool alone = true;             // tried with nothing holding it (CAPTURE then waits for c_core)
    };
    std::vector<Row> rows()
    {
        // Window 1 on the SDI unit in WFM.
        auto wfm = [this] {
            window->NextErase();
            last_mem_area.lstPanel.displayNo = tPanel.displayNo = 0;
            win(0).pstDisplay.inputNo = 0;
            win(0).pstDisplay.mode = tDisplay.mode = 0;
            window->SetDispMode(0, -1, 1);
        };
        return {
            {'M', 82, [wfm] { wfm(), tPanel.displayMultiSel = last_mem_area.lstPanel.displayMultiSel = 0; },
             [] { return (int)tPanel.displayMultiSel; }, true, false},
            {'F', 63, [wfm] { wfm(), tWaveD.extRef = 1; }, [] { return (int)tWaveD.extRef; }, true, false},
            {'0', 26, wfm, [] { return (int)tWaveD.overlaySel; }, true, false},
            {'7', 23, [wfm] { wfm(), tWaveD.displayCh = 1; }, [] { return (int)tWaveD.displayCh; }, true, false},
            {'9', 25, [wfm] { wfm(), tWaveD.displayCh = 0; }, [] { return (int)tWaveD.displayCh; }, true, false},
            {'X', 77, [wfm] { wfm(), tWaveD.inputCh = 0; }, [] { return (int)tWaveD.inputCh; }, true, true},
            {'2', 18, wfm,
             [this] { return (int)win(last_mem_area.lstPanel.displayNo & 3).pstDisplay.inputNo; }, true, false},
            {SCREEN_KEY_F1 + 9, 10, wfm,
             [] { return (int)last_mem_area.lstPanel.displayNo; }, true, true},
            {'K', 93, [wfm] { wfm(), tWaveD.vposEncValue = 0; }, [] { return (int)tWaveD.vposEncValue; }, true, false},
            {'B', 80, [wfm] { wfm(), tCaptureD.target = 0; }, [] { return (int)last_mem_area.lstPanel.captureMode; }, true,
             false, false},
            {'V', 79, wfm, [this] { return (int)win(0).pstDisplay.mode; }, false, false},
            {'S', 61, wfm, [this] { return (int)win(0).pstDisplay.mode; }, false, false},
        };
    }
    // Presses the row's key (its state and holder set up); whether it was
    // carried out, checked against what was sent and the setting.
    bool press_row(const Row &r, const std::function<void()> &press)
    {
        sent();
        const int before = r.setting();
        press();
        const std::vector<Set> s = sent();
        const std::string what = std::string("key ") + std::to_string(r.key);
        if (s.empty()) {
            ADD_FAILURE() << what << ": no frame";
            return false;
        }
        const short end = (short)std::get<2>(s.back());
        EXPECT_EQ(std::get<0>(s.back()), 26) << what;
        EXPECT_TRUE(end == r.code || end == -r.code) << what << " ended " << end;
        if (end < 0) {
            EXPECT_EQ(s, (std::vector<Set>{{25, 0, 0}, {26, 0, -r.code}})) << what << ": a held key sends nothing else";
            EXPECT_EQ(r.setting(), before) << what << " held changes its setting";
        } else {
            EXPECT_NE(r.setting(), before) << what << " carried out leaves its setting";
        }
        return end > 0;
    }
};

TEST_F(KeyHolders, EveryKeyOfARemoteCommandIsCarriedOutOrHeldAsItsFrameSays)
{
    // Units for the forms that open on one: SDI, digital audio with the
    // loudness processor, eye, MPEG; the analog output in slot 4.
    const int16_t units[6] = {1, 7, 4, 6, 8, 63};
    for (int s = 0; s < 6; s++)
        last_mem_area.lstBoadId.idSlot[s] = last_mem_area.lstRealBoadId.idSlot[s] = units[s];
    message_box_time_percent = 1;
    const std::vector<Row> table = rows();
    for (const Row &r : table)
        if (r.alone) {
            r.state();
            EXPECT_TRUE(press_row(r, [&] { window->key_command(r.key); })) << r.key << " with nothing holding it";
        }

    // Every form the manager opens.
    int forms = 0;
    for (int form = 1; form < 40; form++) {
        bool opened = false;
        for (const Row &r : table) {
            SCOPED_TRACE("form " + std::to_string(form) + ", key " + std::to_string(r.key));
            r.state();
            for (short slot : {-1, 0, 1, 2, 3, 4})
                if (!window->GetTabStatus())
                    window->TabMake((unsigned char)form, slot);
            if (!window->GetTabStatus())
                break;
            opened = true;
            const bool carried = press_row(r, [&] { window->key_command(r.key); });
            EXPECT_EQ(carried, !r.formHolds);
            EXPECT_EQ(window->GetTabStatus() != 0, r.formHolds) << "a held key leaves the form, a mode key closes it";
            window->NextErase();
        }
        forms += opened;
    }
    EXPECT_GE(forms, 15) << "the setup forms, the keyboard (21), the file list (10) and the name entry (11)";

    // A message box that waits for a key: the key closes it and does nothing.
    for (const Row &r : table) {
        SCOPED_TRACE("message box, key " + std::to_string(r.key));
        r.state();
        window->SubMessage(6, -1);
        const QList<DIALOG *> boxes = window->findChildren<DIALOG *>();
        ASSERT_EQ(boxes.size(), 1);
        DIALOG *box = boxes.front();
        const int qt = r.key >= SCREEN_KEY_F1 ? Qt::Key_F1 + (r.key - SCREEN_KEY_F1) : r.key;
        EXPECT_FALSE(press_row(r, [&] { QTest::keyClick(box, Qt::Key(qt)); }));
    }

    // The single-window waveform in its special form locks its window and links.
    for (const Row &r : table) {
        SCOPED_TRACE("locked layout, key " + std::to_string(r.key));
        auto locked = [&] {
            r.state();
            tPanel.displayMultiSel = last_mem_area.lstPanel.displayMultiSel = 1;
            win(0).pstWfm.spSingle = 3;
        };
        if (r.key == 'M' || r.key == 'V' || r.key == 'S' || r.key == 'B')
            continue;  // these leave the locked layout or its mode
        locked();
        EXPECT_EQ(press_row(r, [&] { window->key_command(r.key); }), !r.lockHolds);
        win(0).pstWfm.spSingle = 0;
    }

    // A key that a timed box takes inside another key's frame (CAPTURE with
    // a form open shows "Capture is invalid."): a frame of its own, its code
    // negated, follows that frame's end.
    const Row &multi = table.front();
    multi.state();
    window->TabMake(15, 0);
    ASSERT_TRUE(window->GetTabStatus());
    sent();
    const int before = multi.setting();
    message_box_time_percent = 100;
    bool pressed = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (DIALOG *d : window->findChildren<DIALOG *>())
            if (!pressed && d->isVisible()) {
                pressed = true;
                QTest::keyClick(d, Qt::Key_M);
            }
    });
    probe.start(5);
    window->key_command('B');
    probe.stop();
    message_box_time_percent = 1;
    EXPECT_TRUE(pressed);
    const std::vector<Set> s = sent();
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(std::vector<Set>(s.end() - 3, s.end()), (std::vector<Set>{{26, 0, -80}, {25, 0, 0}, {26, 0, -82}}));
    EXPECT_EQ(multi.setting(), before);
    window->NextErase();
}

// The mode keys leave the window's own mode, report it with the three
// instrument-wide modes, all inside the key's frame; a key the window's
// board does not allow changes nothing.
TEST_F(KeyDispatch, ModeKeysSetTheWindowModeInsideTheFrame)
{
    struct Case {
        int key;
        short mode, code;  // the panel key's code, which the frame's end carries
    };
    for (const Case &c : {Case{'V', 1, 79}, Case{'P', 2, 48}, Case{'S', 4, 61}, Case{'W', 0, 40}}) {
        window->key_command(c.key);
        const std::vector<Set> s = sent();
        EXPECT_EQ(win(0).pstDisplay.mode, c.mode) << char(c.key);
        ASSERT_GE(s.size(), 6u);
        EXPECT_EQ(s.front(), Set(25, 0, 0));
        EXPECT_EQ(s.back(), Set(26, 0, c.code));
        const std::vector<int> i = ids(s);
        auto at = std::find(i.begin(), i.end(), 666);
        ASSERT_NE(at, i.end()) << char(c.key);
        EXPECT_EQ(std::vector<int>(at, at + 4), (std::vector<int>{666, 8, 9, 14}));
        EXPECT_EQ(std::get<2>(s[at - i.begin()]), c.mode);
    }
    // AUDIO needs an audio unit in an input slot.
    window->key_command('A');
    EXPECT_EQ(ids(sent()), (std::vector<int>{25, 26}));
    EXPECT_EQ(win(0).pstDisplay.mode, 0);
    last_mem_area.lstBoadId.idSlot[1] = 3;
    window->key_command('A');
    sent();
    EXPECT_EQ(win(0).pstDisplay.mode, 3);
}

// 'P' from SYSTEM back to a window already in PICTURE keeps the recalled
// page, unless the window's gamma uses a loaded STOPLUX table: then the
// picture restarts on its top page, mode 0 (849).
TEST_F(KeyDispatch, PictureKeyOnAStopluxTableRestartsOnTheTopPage)
{
    win(0).pstDisplay.mode = 2;
    for (const int16_t loaded : {0, 1}) {
        last_mem_area.lstPanel.systemMode = 1;
        win(0).pstPicture.mode = 3;
        tSlog.loaded[2] = loaded;
        tSlog.tableOfWindow[0] = 2;
        window->key_command('P');
        const std::vector<Set> s = sent();
        EXPECT_EQ(std::count(s.begin(), s.end(), Set(849, 0, 0)), loaded) << loaded;
        EXPECT_EQ(win(0).pstPicture.mode, loaded ? 0 : 3);
    }
    tSlog.loaded[2] = 0;
    tSlog.tableOfWindow[0] = -1;
}

// A screen capture that never ends: the key's frame stays open for the
// bound while the timers run, then the capture mode follows, and a key
// pressed meanwhile runs after the capture key's 26 in a frame of its own.
TEST_F(KeyDispatch, CaptureWaitHoldsTheFrameAndQueuesKeys)
{
    bool ranWhileHeld = false;  // another timer ran while the frame was held
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ranWhileHeld = ranWhileHeld || window->KeyFrameOpen(); });
    other.start(1);
    comm->captureEndFlag = 1;
    QElapsedTimer t;
    t.start();
    window->key_command('B');
    window->key_command('Q');  // queued while the capture key waits
    const std::vector<Set> first = sent();
    const bool open = window->KeyFrameOpen();
    const int idle = tDispQt.idle, flag = comm->captureEndFlag;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->KeyFrameOpen() && tDispQt.idle == 1; },
                                test_wait::scaled_ms(60000)));
    // Then the queued key runs in a frame of its own.
    std::vector<int> i;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (int id : ids(sent()))
                i.push_back(id);
            return std::count(i.begin(), i.end(), 26) >= 2;
        },
        test_wait::scaled_ms(60000)));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, (std::vector<Set>{{25, 0, 0}, {41, 0, 0}}));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(idle, 0);
    EXPECT_TRUE(open);
    EXPECT_GE(t.elapsed(), 500);
    EXPECT_TRUE(ranWhileHeld);
    EXPECT_NE(out.find("GUI: capture not finished within 10 s"), std::string::npos) << out;
    EXPECT_EQ(last_mem_area.lstPanel.captureMode, 1);
    ASSERT_GE(i.size(), 3u);
    EXPECT_EQ(std::vector<int>(i.end() - 3, i.end()), (std::vector<int>{26, 25, 26}));
    EXPECT_EQ(std::count(i.begin(), i.end(), 25), 1);

    // A capture that ends releases the frame at once, not at the bound (its
    // full 10 s here).
    key_wait_time_percent = 100;
    window->key_command('W');
    sent();
    window->key_command('B');
    ::testing::internal::CaptureStdout();
    QTimer::singleShot(50, [] { comm->captureEndFlag = 1; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->KeyFrameOpen(); }, test_wait::scaled_ms(60000)));
    const std::string ended = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ended.find("capture not finished"), std::string::npos) << ended;
    // Its frame ends with the capture key's code: a remote CAP:DISPLAY that
    // pressed it answers OK.
    EXPECT_EQ(sent().back(), Set(26, 0, 80));

    // A capture that failed shows no capture: the mode stays, and a message says so.
    window->key_command('W');
    sent();
    ASSERT_EQ(last_mem_area.lstPanel.captureMode, 0);
    message_box_time_percent = 100;  // the box stays while it is looked at
    window->key_command('B');
    ::testing::internal::CaptureStdout();
    QTimer::singleShot(50, [] { comm->captureEndFlag = 2; });
    // The box runs a loop of its own while it is up: a timer looks at it there.
    QString text;
    long red = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (DIALOG *d : window->findChildren<DIALOG *>())
            if (text.isEmpty() && !d->text().isEmpty()) {
                text = d->text();
                const QImage shot = d->grab().toImage();
                for (int y = 0; y < shot.height(); y++)
                    for (int x = 0; x < shot.width(); x++)
                        red += shot.pixelColor(x, y) == QColor(255, 43, 43);
            }
    });
    probe.start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->KeyFrameOpen(); }, test_wait::scaled_ms(60000)));
    probe.stop();
    message_box_time_percent = 1;
    const std::string failed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(failed.find("GUI: message 25 "), std::string::npos) << failed;
    EXPECT_EQ(text, "File not written.");
    EXPECT_GT(red, 20) << "the message is not drawn in red";
    EXPECT_EQ(last_mem_area.lstPanel.captureMode, 0);
    // Its frame ends with the key's code negated, as for a key that did
    // nothing: a remote CAP:DISPLAY that pressed it answers the failure.
    EXPECT_EQ(sent().back(), Set(26, 0, -80));
}

// The system initialisation that c_core never confirms ends after the bound
// with a line, and rebuilds nothing.
TEST_F(KeyDispatch, SystemInitialisationWithoutConfirmationEndsWithAMessage)
{
    comm->prmAllRead = 1;
    T_MENU2TASK request = {};
    request.task = 6;
    request.tag = 33;
    request.kind = 1;
    request.value = 1;
    ::testing::internal::CaptureStdout();
    window->exe_MenuTsk(request);
    EXPECT_EQ(comm->prmAllRead, 0);
    EXPECT_EQ(sent(), (std::vector<Set>{{102, 0, 1}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->keyWaits == 0; }, test_wait::scaled_ms(60000)));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GUI: system initialisation not confirmed within 10 s"), std::string::npos) << out;
    EXPECT_TRUE(sent().empty());  // no rebuild, no gets of a re-read
}

// The data dump of a restored status dump page is waited for only when
// the window's input takes the SDI dump path.
TEST_F(KeyDispatch, RestoreWaitsForTheDumpOnlyOnTheSdiPath)
{
    win(0).pstDisplay.mode = 4;
    win(0).pstStatSdi.statusMode = 1;
    realDisp = statusTopMenu;
    comm->tDumpFileStatus.dumpFileFlag = 0;
    window->menuMainSubExec(0, 0, 0);
    EXPECT_EQ(comm->tDumpFileStatus.dumpFileFlag, 1);
    EXPECT_EQ(comm->tDumpFileStatus.window, 0);
    std::vector<int> i = ids(sent());
    EXPECT_NE(std::find(i.begin(), i.end(), 1176), i.end());
    // A key meanwhile waits until c_core has read the dump.
    window->key_command('Q');
    QTimer::singleShot(100, [] { comm->tDumpFileStatus.dumpFileFlag = 0; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return tDispQt.idle == 1 && !window->KeyFrameOpen(); }, test_wait::scaled_ms(60000)));
    EXPECT_EQ(ids(sent()), (std::vector<int>{25, 26}));

    last_mem_area.lstBoadId.idSlot[0] = last_mem_area.lstRealBoadId.idSlot[0] = 5;  // composite: no dump path
    realDisp = statusTopMenu;
    window->menuMainSubExec(0, 0, 0);
    i = ids(sent());
    EXPECT_EQ(std::find(i.begin(), i.end(), 1176), i.end());
    EXPECT_EQ(comm->tDumpFileStatus.dumpFileFlag, 0);
}

// The service-menu gate: the configured key sequence on the panel opens the
// service menu in the single-window layout without reporting mode 6; from
// the web page it does not count; another sequence set in the setting file
// works at once; the sequence itself is never printed.
TEST_F(KeyDispatch, ServiceMenuGateOpensOnItsSequenceFromThePanelOnly)
{
    const std::initializer_list<int> sequence = {'K', 'L', 'K', 'L', KEY_END, KEY_END};
    comm->webKeyCounter = 1;
    press(sequence);
    EXPECT_NE(win(0).pstDisplay.mode, 6);
    comm->webKeyCounter = 0;

    ::testing::internal::CaptureStdout();
    press(sequence);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(win(0).pstDisplay.mode, 6);
    EXPECT_EQ(realDisp, debugTopMenu);
    EXPECT_EQ(tPanel.displayMultiSel, 1);
    EXPECT_NE(out.find("GUI: service menu opened"), std::string::npos) << out;
    EXPECT_EQ(out.find("75"), std::string::npos) << out;
    const std::vector<Set> s = sent();
    EXPECT_NE(std::find(s.begin(), s.end(), Set(11, 0, 1)), s.end());
    for (const Set &x : s)
        EXPECT_NE(std::get<0>(x), 666);

    // Another sequence, Q Q R: the digest of "abc:81,81,82".
    win(0).pstDisplay.mode = 0;
    std::ofstream("/mnt/cfg/service_menu.key") << "sha256 abc 0f2eadae8c3ab1cc248626b449523b86c2659b2f5b7823486a7a6552cfe69fda\n";
    press(sequence);
    EXPECT_EQ(win(0).pstDisplay.mode, 0) << "the built-in sequence no longer opens";
    press({'Q', 'Q', 'R'});
    EXPECT_EQ(win(0).pstDisplay.mode, 6);
    // A setting that cannot be read opens nothing.
    win(0).pstDisplay.mode = 0;
    std::ofstream("/mnt/cfg/service_menu.key") << "sha256 abc\n";
    press({'Q', 'Q', 'R'});
    press(sequence);
    EXPECT_EQ(win(0).pstDisplay.mode, 0);
    remove("/mnt/cfg/service_menu.key");
}

// The waveform input channel with the shared source mode reaches all four
// windows; a knob item sends the stored value, not the request's.
TEST_F(KeyDispatch, WaveformTaskSharesTheChannelAndKnobItemsSendTheStoredValue)
{
    last_mem_area.lstSystem.sourceMode = 0;
    T_MENU2TASK request = {};
    request.task = 0;
    request.tag = 41;
    request.kind = 1;
    request.value = 1;
    window->exe_MenuTsk(request);
    std::vector<Set> s = sent();
    for (short w = 0; w < 4; w++) {
        EXPECT_NE(std::find(s.begin(), s.end(), Set(706, w, 1)), s.end()) << w;
        EXPECT_EQ(win(w).pstWfm.inputCh, 1);
    }
    last_mem_area.lstSystem.sourceMode = 1;
    window->exe_MenuTsk(request);
    s = sent();
    EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const Set &x) { return std::get<0>(x) == 706; }), 1);

    win(0).pstWfm.inten = 77;
    tWaveD.inten = 77;
    request.tag = 47;
    request.value = 3;
    window->exe_MenuTsk(request);
    s = sent();
    EXPECT_NE(std::find(s.begin(), s.end(), Set(675, 0, 77)), s.end());
}

// The external reference key on an SDI window toggles the reference (707)
// except that it will not switch it on for the formats the reference cannot
// lock to: dual-link XYZ (58, 59, 68, 69) and 4:2:2 10-bit 1080p (60-62).
// On a linked unit set to 3G (level A or B), 1080p (60-62) is refused both
// ways except on the external-reference status page, and every other
// format toggles.
TEST_F(KeyDispatch, ExternalReferenceKeyRefusesTheFormatsWithoutLock)
{
    const std::vector<int> refused = {58, 59, 60, 61, 62, 68, 69};
    T_SDI_CONFIG &config = last_mem_area.lstConfigInput[0].pstSdiConfig;
    // Presses 'F' with the reference at `from` and the page's unit settings
    // at link format `link` (-1: the slot's own); the 707 sets it sent.
    auto press_f = [&](int16_t from, short link = -1) {
        win(0).pstWfm.extRef = tWaveD.extRef = from;
        tSdiConfigD = config;
        if (link >= 0)
            tSdiConfigD.linkFormat = link;
        window->key_command('F');
        return only_ids(sent(), {707});
    };
    auto toggled = [](int16_t from) { return std::vector<Set>{{707, 0, from ? 0 : 1}}; };
    for (short fmt = 1; fmt < 74; fmt++) {
        set_format(0, fmt);
        ASSERT_EQ(window->GetFormat(0), fmt);
        config.linkType = 1;
        const bool off = std::find(refused.begin(), refused.end(), fmt) != refused.end();
        EXPECT_EQ(press_f(0), off ? std::vector<Set>{} : toggled(0)) << "format " << fmt << ", switching on";
        EXPECT_EQ(press_f(1), toggled(1)) << "format " << fmt << ", switching off";
        // The same unit linked, in 3G (3) or 3G with 2048 samples (4).
        config.linkType = 0;
        const bool held = fmt >= 60 && fmt <= 62;
        for (short link : {3, 4}) {
            for (int16_t from : {0, 1})
                EXPECT_EQ(press_f(from, link), held ? std::vector<Set>{} : toggled(from))
                    << "format " << fmt << ", 3G " << link << ", from " << from;
            win(0).pstDisplay.mode = tDisplay.mode = 4;
            win(0).pstStatSdi.statusMode = tStatusD.statusMode = 2;
            EXPECT_EQ(press_f(0, link), toggled(0)) << "format " << fmt << " on the external-reference page";
            win(0).pstDisplay.mode = tDisplay.mode = 0;
            win(0).pstStatSdi.statusMode = tStatusD.statusMode = 0;
        }
    }
}

} // namespace
