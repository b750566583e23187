// The periodic jobs of the main window against a fake c_core that answers
// every get from a store image and records every request: what the 500 ms
// job reads on each tick and how it reacts to what c_core changed, and the
// 1000 ms and 50 ms jobs.

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <map>
#include <thread>

#include "fake_core.h"
#include "screen_fixture.h"

namespace {

using Key = std::pair<int, int>;  // parameter id, index

class Timers : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        image.lstSystem.usbMemory = 1;
        core.reset(new FakeCore(answer_from(image)));
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
    }

    void status_tick() { tick(window->statusTimerId); }

    // Every request sent so far has reached the fake: the reply to a get
    // sent after them has come back (the queue keeps its order).
    std::vector<GUI_MSG_ST> settled()
    {
        short v;
        EXPECT_EQ(read_parameter(BARRIER_ID, -1, &v), 0);
        std::vector<GUI_MSG_ST> all = core->requests(), out;
        for (const GUI_MSG_ST &r : all)
            if (r.action != BARRIER_ID)
                out.push_back(r);
        return out;
    }
    std::map<Key, int> gets()
    {
        std::map<Key, int> n;
        for (const GUI_MSG_ST &r : settled())
            if (r.getf == 1)
                n[{r.action, r.slot_disp}]++;
        return n;
    }
    // The sets of `id`, as {index, value}, in the order sent.
    std::vector<std::pair<int, int>> sets(int id)
    {
        std::vector<std::pair<int, int>> out;
        for (const GUI_MSG_ST &r : settled())
            if (r.getf == 0 && r.action == id)
                out.push_back({r.slot_disp, r.param.sht_par});
        return out;
    }
    PRESET_DATA_ST &store(int w) { return image.lstPresetData[w]; }
    PRESET_DATA_ST &mirror(int w) { return last_mem_area.lstPresetData[w]; }

    static const int BARRIER_ID = 0;  // a board id no job reads
    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
};

// Each tick reads the format of every window, the link settings of every 3G
// unit (here slot 1) and the USB memory state: nothing more, nothing less.
TEST_F(Timers, StatusTickReadsItsParametersEveryTime)
{
    last_mem_area.lstRealBoadId.idSlot[1] = 10;
    image.lstRealBoadId.idSlot[1] = 10;
    comm->cfg3gLevel[1] = 3;  // as wanted: no level correction
    make_window();
    const int TICKS = 5;
    for (int i = 0; i < TICKS; i++)
        status_tick();

    std::map<Key, int> expected;
    for (int w = 0; w < 4; w++)
        for (int id = 670; id <= 673; id++)
            expected[{id, w}] = TICKS;
    for (int id : {258, 262, 263, 264})
        expected[{id, 1}] = TICKS;
    expected[{50, 0}] = TICKS;
    EXPECT_EQ(gets(), expected);
}

// What c_core reports lands in the mirror: the format of each window, the
// 3G unit's link settings, the USB memory state.
TEST_F(Timers, StatusTickCopiesWhatItReadsIntoTheMirror)
{
    last_mem_area.lstRealBoadId.idSlot[2] = 10;
    comm->cfg3gLevel[2] = 3;
    store(3).pstSdiCommon.fmtFt = 61;
    store(1).pstSdiCommon.fmtSignal = 1;
    image.lstConfigInput[2].pstSdiConfig.linkFormat = 3;
    image.lstConfigInput[2].pstSdiConfig.dualLinkPix = 2;
    image.lstSystem.usbMemory = 0;
    make_window();
    status_tick();
    EXPECT_EQ(mirror(3).pstSdiCommon.fmtFt, 61);
    EXPECT_EQ(mirror(1).pstSdiCommon.fmtSignal, 1);
    EXPECT_EQ(last_mem_area.lstConfigInput[2].pstSdiConfig.linkFormat, 3);
    EXPECT_EQ(last_mem_area.lstConfigInput[2].pstSdiConfig.dualLinkPix, 2);
    EXPECT_EQ(last_mem_area.lstSystem.usbMemory, 0);
    EXPECT_EQ(tSystemD.usbMemory, 0);
    EXPECT_EQ(tDispQt.menuCopyEnable, 1);
}

// The indicator follows only changes: its first state on the first tick,
// then nothing while the state stays (a write may have coloured it red).
TEST_F(Timers, UsbIndicatorFollowsChangesOfTheMemoryState)
{
    MainWindow &w = make_window();
    auto red = [&] { return w.usbMemory->palette().color(QPalette::Disabled, QPalette::Button) == QColor(255, 0, 0); };
    image.lstSystem.usbMemory = 0;
    status_tick();
    EXPECT_TRUE(w.usbMemory->isVisible());
    EXPECT_FALSE(red());
    w.usbMemoryColor(1);
    status_tick();
    EXPECT_TRUE(red());
    image.lstSystem.usbMemory = 1;
    status_tick();
    EXPECT_FALSE(w.usbMemory->isVisible());
}

struct Leave {
    const char *name;
    TOP *page, *parent;
    bool picture_page_6;   // picture page 6 is set for the active window
    bool back_to_presets;  // the memory key goes back to the internal presets
};

void PrintTo(const Leave &l, std::ostream *os) { *os << l.name; }

class UsbRemoval : public Timers, public ::testing::WithParamInterface<Leave> {};

TEST_P(UsbRemoval, LeavesTheFilePageForItsParent)
{
    const Leave c = GetParam();
    make_window();
    last_mem_area.lstPanel.displayNo = 2;
    image.lstSystem.usbMemory = 0;
    status_tick();
    realDisp = chRealDisp[2] = c.page;
    tDispQt.memoryPageVariant = 1;
    image.lstSystem.usbMemory = 1;
    status_tick();
    EXPECT_EQ(realDisp, c.parent);
    EXPECT_EQ(chRealDisp[2], c.parent);
    EXPECT_EQ(sets(849), (c.picture_page_6 ? std::vector<std::pair<int, int>>{{2, 6}} : std::vector<std::pair<int, int>>{}));
    EXPECT_EQ(tDispQt.fileKind, c.back_to_presets ? 5 : 0);
    EXPECT_EQ(tDispQt.memoryPageVariant, c.back_to_presets ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, UsbRemoval,
    ::testing::Values(Leave{"PictureFile", pictureCfMenu, pictureTopNextMenu, false, false},
                      Leave{"CsLogWrite", pictureCsLogWrMenu, pictureCsLogMenu, true, false},
                      Leave{"StatusLogName", statusInput1Menu, statusLogMenu, false, false},
                      Leave{"LoudnessFile", audioLoudCf1Menu, audioSetupMenu, false, false},
                      Leave{"NetQLog", statusDeleteNetMenu, statusNetQMenu, false, false},
                      Leave{"DumpFile", statusWr2Menu, statusDumpMenu, false, false},
                      Leave{"CaptureFileSelect", captureFileSelectMenu, captureTopMenu, false, false},
                      Leave{"MemoryCopy", memoryCopy2Menu, memoryTopMenu, false, false},
                      Leave{"UsbPresets", memoryNeoWrMenu, memoryTopMenu, false, true},
                      Leave{"NotAFilePage", statusTopMenu, statusTopMenu, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct Sweep {
    int16_t eyeDisplay;
    int id;
};

class EyeSweep : public Timers, public ::testing::WithParamInterface<Sweep> {};

// Every window follows the sweep of a window in eye mode, once.
TEST_P(EyeSweep, AllWindowsTakeTheSweepOfTheEyeWindow)
{
    const Sweep c = GetParam();
    mirror(1).pstDisplay.mode = 5;
    mirror(1).pstEye.eyeDisplay = c.eyeDisplay;
    int16_t T_EYE::*field = c.eyeDisplay == 0 ? &T_EYE::eyeSweepMode : &T_EYE::jitSwpSweepMode;
    mirror(1).pstEye.*field = 2;
    make_window();
    status_tick();
    status_tick();
    EXPECT_EQ(sets(c.id), (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {1, 2}}));
    for (int w = 0; w < 4; w++)
        EXPECT_EQ(mirror(w).pstEye.*field, 2) << w;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EyeSweep, ::testing::Values(Sweep{0, 1292}, Sweep{1, 1311}));

struct SignalChangeCase {
    int16_t active;
    int changed;
    bool closes;
};

class SignalChange : public Timers, public ::testing::WithParamInterface<SignalChangeCase> {};

// A signal change on the active window closes the open pop-up list; on
// another window it changes nothing on the menus.
TEST_P(SignalChange, ClosesThePopUpOnlyOnTheActiveWindow)
{
    const SignalChangeCase c = GetParam();
    last_mem_area.lstPanel.displayNo = c.active;
    MainWindow &w = make_window();
    status_tick();  // the first tick sees every window change
    w.FunctionPopChar(4, 0, 1, "ENTRY", 0);
    w.FunctionPopDisplay(4);
    store(c.changed).pstSdiCommon.fmtSignal = 1;
    status_tick();
    EXPECT_EQ(w.listBox5->isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Windows, SignalChange,
                         ::testing::Values(SignalChangeCase{0, 0, true}, SignalChangeCase{0, 2, false}, SignalChangeCase{3, 3, true},
                                           SignalChangeCase{3, 1, false}));

struct Store {
    const char *name;
    int clear_after_ms;  // when c_core clears the store flag; -1: never
    const char *message;
};

void PrintTo(const Store &s, std::ostream *os) { *os << s.name; }

class ErrorFrame : public Timers, public ::testing::WithParamInterface<Store> {};

// An error capture that ended on window 0's input: the capture is armed
// with c_core, the frame stored, the flags cleared and the end shown; a
// store that c_core does not finish within four seconds shows as failed.
TEST_P(ErrorFrame, IsStoredAndItsEndShown)
{
    const Store c = GetParam();
    last_mem_area.lstCapture.target = 1;
    last_mem_area.lstBoadId.idSlot[0] = 1;
    make_window();
    status_tick();  // notes the input each window shows (and, a first change, erases)
    const size_t erased = sets(38).size();
    comm->frmErrorCaptureForGui[0] = 1;
    comm->frmErrorCaptureEndFlag[0][0] = 1;
    comm->frmCapStoreEnable[0][0] = c.clear_after_ms == 0 ? 0 : 1;
    std::thread core_side;
    if (c.clear_after_ms > 0)
        core_side = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.clear_after_ms));
            comm->frmCapStoreEnable[0][0] = 0;
        });

    ::testing::internal::CaptureStdout();
    status_tick();
    fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    if (core_side.joinable())
        core_side.join();

    EXPECT_EQ(sets(38).size(), erased + 1);
    for (int id : {37, 39})
        EXPECT_EQ(sets(id).size(), 1u) << id;
    EXPECT_EQ(sets(40), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(comm->frmErrorCaptureForGui[0], 0);
    EXPECT_EQ(comm->frmErrorCaptureEndFlag[0][0], 0);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(window->_loopFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ErrorFrame,
    ::testing::Values(Store{"StoredAtOnce", 0, "Error Frame capture ends."},
                      Store{"StoredWithinTheWait", 1500, "Error Frame capture ends."},
                      Store{"NeverStored", -1, "Error Frame capture failed."}),
    [](const auto &info) { return std::string(info.param.name); });

// Without an ended capture nothing is stored, and a window that now shows
// another input than the one armed is disarmed.
TEST_F(Timers, ErrorFrameOfAnotherInputIsDisarmed)
{
    last_mem_area.lstCapture.target = 1;
    last_mem_area.lstBoadId.idSlot[0] = 1;
    make_window();
    status_tick();
    const size_t erased = sets(38).size();
    comm->frmErrorCaptureForGui[1] = 1;
    comm->frmErrorCaptureForGuiSlot[1] = 3;  // window 1 shows slot 0
    status_tick();
    EXPECT_EQ(comm->frmErrorCaptureForGui[1], 0);
    EXPECT_EQ(sets(38).size(), erased + 1);
    EXPECT_TRUE(sets(37).empty());
    EXPECT_TRUE(sets(40).empty());
}

struct Link {
    const char *name;
    int16_t edition;
    bool signal_a, signal_b;
    int16_t link_before;
    uint8_t form;        // open setup form
    int link_after;      // -1: no change sent
};

void PrintTo(const Link &l, std::ostream *os) { *os << l.name; }

class LinkFormat : public Timers, public ::testing::WithParamInterface<Link> {};

// Edition 3 follows the links that carry a signal: dual while both do,
// single while one does (the first tick only notes the unit's link format);
// edition 4 runs every SDI unit on single link. A change is sent with the
// unit's chroma error level and the end of a form operation, and shown.
TEST_P(LinkFormat, FollowsTheEdition)
{
    const Link c = GetParam();
    last_mem_area.lstBoadId.idSlot[0] = 1;
    last_mem_area.lstRealBoadId.idSlot[0] = 1;
    T_SDI_CONFIG &cfg = last_mem_area.lstConfigInput[0].pstSdiConfig;
    cfg.linkFormat = c.link_before;
    cfg.errLvlChromaLower = 77;
    tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
    pErrorDetect1s[0][0].error.bit.sdiSignal = !c.signal_a;
    pErrorDetect1s[0][1].error.bit.sdiSignal = !c.signal_b;
    make_window();
    tDispQt.formNo = c.form;  // after the window's start, which opens no form
    ::testing::internal::CaptureStdout();
    status_tick();
    status_tick();
    fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    tDebugMenu[DEBUG_MENU_EDITION] = 0;

    using Sets = std::vector<std::pair<int, int>>;
    if (c.link_after < 0) {
        EXPECT_TRUE(sets(258).empty());
        EXPECT_TRUE(sets(109).empty());
        EXPECT_EQ(cfg.linkFormat, c.link_before);
        return;
    }
    EXPECT_EQ(sets(258), (Sets{{0, c.link_after}}));
    EXPECT_EQ(sets(355), (Sets{{0, 77}}));
    EXPECT_EQ(sets(109).size(), 1u);
    EXPECT_EQ(cfg.linkFormat, c.link_after);
    EXPECT_NE(out.find("System reconfiguration."), std::string::npos) << out;
    EXPECT_EQ(window->messageFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkFormat,
    ::testing::Values(Link{"BothLinksGoDual", 3, true, true, 0, 0, 1},
                      Link{"OneLinkGoesSingle", 3, true, false, 1, 0, 0},
                      Link{"OneLinkStaysSingle", 3, false, true, 0, 0, -1},
                      Link{"NoSignalLeavesIt", 3, false, false, 1, 0, -1},
                      Link{"NotWhileAFormIsOpen", 3, true, true, 0, 26, -1},
                      Link{"OtherEditionLeavesIt", 0, true, true, 0, 0, -1},
                      Link{"EditionFourForcesSingle", 4, true, true, 1, 0, 0},
                      Link{"EditionFourKeepsSingle", 4, true, true, 0, 0, -1}),
    [](const auto &info) { return std::string(info.param.name); });

struct FormatRule {
    const char *name;
    int16_t real;                 // real board type of slot 0 (10: 3G-SDI unit)
    int16_t link, scan, pix, sys;  // link format and dual-link settings of the slot
    int16_t fmtScanning, fmtFrequency, fmtFt;
    int16_t extRef, size;
    std::vector<std::pair<int, int>> extRefSets, sizeSets;
};

void PrintTo(const FormatRule &r, std::ostream *os) { *os << r.name; }

class FormatRules : public Timers, public ::testing::WithParamInterface<FormatRule> {};

// The format c_core reports for window 0 decides two rules of the tick: a
// 1080p input on an SDI unit ends the magnified picture, and a format that
// cannot run on the external reference switches it off (on a 3G unit on
// level A/B only the status page of the reference keeps it for 1080p).
TEST_P(FormatRules, FollowTheDecodedFormat)
{
    const FormatRule c = GetParam();
    for (LAST_MEMORY_ST *m : {&last_mem_area, &image}) {
        m->lstBoadId.idSlot[0] = 1;
        m->lstRealBoadId.idSlot[0] = c.real;
        T_SDI_CONFIG &cfg = m->lstConfigInput[0].pstSdiConfig;
        cfg.linkFormat = c.link, cfg.dualLinkScan = c.scan, cfg.dualLinkPix = c.pix, cfg.dualLinkSystem = c.sys;
    }
    for (int w = 1; w < 4; w++)
        mirror(w).pstDisplay.inputNo = -1;
    comm->cfg3gLevel[0] = 3;  // as wanted: no level correction
    last_mem_area.lstSystem.sourceMode = 1;
    store(0).pstSdiCommon.fmtScanning = c.fmtScanning;
    store(0).pstSdiCommon.fmtFrequency = c.fmtFrequency;
    store(0).pstSdiCommon.fmtFt = c.fmtFt;
    mirror(0).pstWfm.extRef = c.extRef;
    mirror(0).pstPicture.size = c.size;
    make_window();
    status_tick();
    EXPECT_EQ(sets(707), c.extRefSets);
    EXPECT_EQ(sets(824), c.sizeSets);
    EXPECT_EQ(mirror(0).pstPicture.size, c.sizeSets.empty() ? c.size : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatRules,
    ::testing::Values(
        // dual 4:2:2 10-bit 1080p/59.94
        FormatRule{"DualLink1080pEndsTheMagnifiedPicture", 1, 1, 2, 0, 1, 0, 1, 0, 0, 1, {}, {{0, 0}}},
        // 1080i/59.94
        FormatRule{"Interlace1080KeepsIt", 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, {}, {}},
        // dual XYZ 1080PsF/24
        FormatRule{"DualXyzLeavesTheExternalReference", 1, 1, 1, 1, 2, 0, 6, 0, 1, 0, {{0, 0}}, {}},
        FormatRule{"Interlace1080KeepsTheExternalReference", 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, {}, {}},
        // 3G unit on level A: format word 0xA07 is 1080p/59.94, 0x001 1080i/59.94
        FormatRule{"LevelA1080pLeavesTheExternalReference", 10, 3, 0, 0, 0, 0, 0, 0xA07, 1, 1, {{0, 0}, {0, 0}},
                   {{0, 0}}},
        FormatRule{"LevelA1080iKeepsTheExternalReference", 10, 3, 0, 0, 0, 0, 0, 0x001, 1, 1, {{0, 1}}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct FiveBar {
    int16_t board, mode, bar, signal;
    bool asks;
};

class FiveBarTick : public Timers, public ::testing::WithParamInterface<FiveBar> {};

// A vector window with the 5-bar display and a signal asks c_core for fresh
// readouts every 50 ms.
TEST_P(FiveBarTick, AsksForReadoutsOfAFiveBarVectorWindow)
{
    const FiveBar c = GetParam();
    last_mem_area.lstBoadId.idSlot[1] = c.board;
    mirror(2).pstDisplay.inputNo = 1;
    mirror(2).pstDisplay.mode = c.mode;
    mirror(2).pstVector.modeVec5bar = c.bar;
    mirror(2).pstSdiCommon.fmtSignal = c.signal;
    MainWindow &w = make_window();
    tick(w.fiveBarTimerId);
    EXPECT_EQ(sets(1176), (c.asks ? std::vector<std::pair<int, int>>{{2, 0}} : std::vector<std::pair<int, int>>{}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FiveBarTick,
                         ::testing::Values(FiveBar{1, 1, 1, 0, true}, FiveBar{1, 1, 1, 1, false},
                                           FiveBar{1, 1, 0, 0, false}, FiveBar{1, 0, 1, 0, false},
                                           FiveBar{6, 1, 1, 0, false}));

// The caption countdowns run down to 0 and stop there; an unset one (-1) stays.
TEST_F(Timers, SecondTickCountsAndRunsTheCaptionCountdownsDown)
{
    MainWindow &w = make_window();
    const int16_t text[4] = {2, 0, -1, 1}, status[4] = {0, 5, 1, -1};
    for (int k = 0; k < 4; k++) {
        pEtcParam[k].textCount = text[k];
        pEtcParam[k].statusCount = status[k];
    }
    w.secondTick = 255;
    tick(w.countdownTimerId);
    const int16_t text_after[4] = {1, 0, -1, 0}, status_after[4] = {0, 4, 0, -1};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(pEtcParam[k].textCount, text_after[k]) << k;
        EXPECT_EQ(pEtcParam[k].statusCount, status_after[k]) << k;
    }
    EXPECT_EQ(w.secondTick, 0);
    EXPECT_TRUE(sets(1176).empty());
}

// The window is the dialog the form derives from; keys go to the key
// layer, so not even Escape closes it.
TEST_F(Timers, NoKeyClosesTheWindow)
{
    MainWindow &w = make_window();
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F8})
        QTest::keyClick(&w, k);
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(w.isVisible());
}

} // namespace
