// The composite unit's pages and tasks, and the MPEG unit's PID-select and
// error-setup modes, on the offscreen main window against a fake c_core
// that records what is sent (and, for the PID-select cases, stores it as
// c_core does).

#include <QTest>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

#include "QD_TaskMpegSub.h"
#include "QD_TaskScale.h"
#include "fake_core.h"
#include "file_view.h"
#include "mpeg_pid.h"
#include "page_fixture.h"
#include "param_dictionary.h"
#include "screen_fixture.h"
#include "setup_form.h"
#include "test_wait.h"

namespace {

using Set = std::tuple<int, int, int>;  // id, index, value
using Sets = std::vector<Set>;
const short SHOWN = 0, HIDDEN = 1;

// Answers gets from the store image and, like c_core, keeps every set of a
// 16-bit setting in it.
FakeCore::Answer answer_and_store(LAST_MEMORY_ST &image)
{
    FakeCore::Answer from_store = answer_from(image);
    return [&image, from_store](const GUI_MSG_ST &request, int count) {
        const PARAM_DICT_ST &row = PARAM_DICT_TBL[request.action];
        if (request.getf == 0 && row.type != PARAM_COMMAND && row.type != PARAM_FLOAT) {
            const bool global = PARAM_AREA_TBL[row.area].index == PARAM_INDEX_GLOBAL;
            const short index = global ? 0 : request.slot_disp == -1 ? 2 : request.slot_disp;
            memcpy(reinterpret_cast<uint8_t *>(&image) + field_offset(request.action, index), &request.param.sht_par, 2);
        }
        return from_store(request, count);
    };
}

class UnitPages : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        for (int s = 0; s < 6; s++)
            image.lstBoadId.idSlot[s] = image.lstRealBoadId.idSlot[s] = 63;
        unit(0, ID_COMPOSITE, 34);
        image.lstPanel.displayFullSize = 1;
        image.lstPanel.displayMultiSel = 1;
        image.lstSystem.sourceMode = 1;
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
    }
    void unit(int slot, int16_t type, int16_t real)
    {
        image.lstBoadId.idSlot[slot] = type;
        image.lstRealBoadId.idSlot[slot] = real;
    }
    // The mirror starts as the store; then the window.
    void start(bool storing = false)
    {
        core.reset(new FakeCore(storing ? answer_and_store(image) : answer_from(image)));
        last_mem_area = image;
        make_window();
        tDispQt.menuCopyEnable = 1;
        tPanel = last_mem_area.lstPanel;
        sent();
    }
    Sets sent()
    {
        Sets all = sets_sent(*core);
        Sets fresh(all.begin() + seen, all.end());
        seen = all.size();
        return fresh;
    }
    static Sets only(const Sets &sets, std::initializer_list<int> ids)
    {
        Sets out;
        for (const Set &s : sets)
            if (std::find(ids.begin(), ids.end(), std::get<0>(s)) != ids.end())
                out.push_back(s);
        return out;
    }
    static T_MENU2TASK request(uint8_t tag, short window, short value = 0)
    {
        T_MENU2TASK r = {};
        r.tag = tag;
        r.kind = 1;
        r.window = window;
        r.value = value;
        return r;
    }
    PRESET_DATA_ST &win(int w) { return last_mem_area.lstPresetData[w]; }

    using Handler = void (MainWindow::*)(short, SUB_POP *);
    struct HandlerCase {
        Handler handler;
        short tag;
        uint8_t task, taskTag, kind;
    };
    // Each handler, called for its tag without a list line, posts one
    // request: the task, item and kind of the case, the value 255.
    void expect_requests(std::initializer_list<HandlerCase> cases)
    {
        for (const HandlerCase &c : cases) {
            window->menuTaskLog.clear();
            (window.get()->*c.handler)(c.tag, nullptr);
            ASSERT_EQ(window->menuTaskLog.size(), 1u);
            const T_MENU2TASK &r = window->menuTaskLog[0];
            EXPECT_EQ(std::make_tuple(r.task, r.tag, r.kind, r.value),
                      std::make_tuple(c.task, c.taskTag, c.kind, 255))
                << "tag " << c.tag << " of task " << int(c.task);
        }
    }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
    size_t seen = 0;
};

// --- composite pages ---------------------------------------------------------

// SCALE UNIT needs the composite unit of real id 34, and not on the 525- or
// 625-line formats.
TEST_F(UnitPages, CompositeScaleUnitOnlyOnRealId34Outside525And625)
{
    struct Case {
        int16_t real;
        short format;
        short state;
    } cases[] = {{34, 1, SHOWN}, {34, 22, HIDDEN}, {34, 23, HIDDEN}, {35, 1, HIDDEN}, {5, 1, HIDDEN}};
    for (const Case &c : cases) {
        unit(0, ID_COMPOSITE, c.real);
        start();
        set_format(0, c.format);
        tCsWfmDisp[15] = -1;
        window->TagCsWfmDispExec(0, nullptr);
        EXPECT_EQ(tCsWfmDisp[15], c.state) << "real id " << c.real << ", format " << c.format;
    }
    EXPECT_EQ(csWfmIntenMenu[3].flag->state, &tCsWfmDisp[15]);  // the SCALE UNIT key
}

// The V sweep offers FIELD and the sweep entry only on interlaced formats;
// the cursor unit list and REF SET follow the cursor axis and unit.
TEST_F(UnitPages, CompositeSweepAndCursorKeys)
{
    start();
    tCsWfmD.sweepMode = 1;
    set_format(0, 1);  // 1080i
    window->TagCsWfmDispExec(0, nullptr);
    EXPECT_STREQ(csWfmSweepName, "V_SWEEP");
    EXPECT_EQ(tCsWfmDisp[9], SHOWN);
    EXPECT_EQ(tCsWfmDisp[1], SHOWN);
    EXPECT_EQ(tCsWfmDisp[8], HIDDEN);
    set_format(0, 11);  // 1080P/25
    ASSERT_EQ(window->GetInterProg(0), 1);
    window->TagCsWfmDispExec(0, nullptr);
    EXPECT_EQ(tCsWfmDisp[9], HIDDEN);
    EXPECT_EQ(tCsWfmDisp[1], HIDDEN);

    tCsWfmD.curXYsel = 1;
    tCsWfmD.curUnitY = 2;
    window->TagCsWfmDispExec(0, nullptr);
    EXPECT_STREQ(csWfmCurUnitName, "Y UNIT");
    EXPECT_EQ(tCsWfmDisp[12], SHOWN);
    EXPECT_EQ(tCsWfmDisp[10], HIDDEN);
    tCsWfmD.curXYsel = 0;
    window->TagCsWfmDispExec(0, nullptr);
    EXPECT_STREQ(csWfmCurUnitName, "X UNIT");
    EXPECT_EQ(tCsWfmDisp[12], HIDDEN);
    EXPECT_EQ(tCsWfmDisp[10], SHOWN);
}

// PAL shows NTSC DISP and hides SETUP; NTSC the other way round.
TEST_F(UnitPages, CompositeVectorSetupOrNtscDisplay)
{
    image.lstPresetData[0].pstDisplay.mode = MODE_VECTOR;
    for (short system : {1, 2}) {  // NTSC, PAL
        image.lstConfigInput[0].pstAnalogConfig.format = system;
        start();
        window->TagCsVecDispExec(0, nullptr);
        EXPECT_EQ(tCsVecDisp[0], system == 1 ? SHOWN : HIDDEN) << "SETUP, system " << system;
        EXPECT_EQ(tCsVecDisp[2], system == 1 ? HIDDEN : SHOWN) << "NTSC DISP, system " << system;
    }
}

// Only the FIT picture offers MARKER and LINE SELECT.
TEST_F(UnitPages, CompositePictureSizeRealHidesMarkerAndLineSelect)
{
    start();
    tCsPicD.size = 1;
    window->TagCsPicDispExec(0, nullptr);
    EXPECT_EQ(tCsPicDisp[0], HIDDEN);
    EXPECT_EQ(tCsPicDisp[1], HIDDEN);
    EXPECT_EQ(tCsPicDisp[2], SHOWN);  // single window: MENU OFF
    tCsPicD.size = 0;
    window->TagCsPicDispExec(0, nullptr);
    EXPECT_EQ(tCsPicDisp[0], SHOWN);
    EXPECT_EQ(tCsPicDisp[1], SHOWN);
}

// Each composite page hands its item to the composite task of its mode:
// items outside its list as item 0, the redrawing ones as kind 2; REF SET
// keeps the span of the two cursors for the cursor readout.
TEST_F(UnitPages, CompositeItemsReachTheirTask)
{
    start();
    expect_requests({
        {&MainWindow::TagCsWfmExec, 23, 0, 23, 2},     {&MainWindow::TagCsWfmExec, 24, 0, 24, 1},
        {&MainWindow::TagCsWfmExec, 44, 0, 0, 1},      {&MainWindow::TagCsVecExec, 14, 1, 14, 2},
        {&MainWindow::TagCsVecExec, 29, 1, 0, 1},      {&MainWindow::TagCsPicExec, 29, 3, 29, 2},
        {&MainWindow::TagCsPicExec, 31, 3, 0, 1},      {&MainWindow::TagCsStatusExec, 5, 4, 5, 1},
        {&MainWindow::TagCsStatusExec, 7, 4, 0, 1},
    });
    tCsWfmD.curValYRef = 100;
    tCsWfmD.curValYDelta = 30;
    window->TagCsWfmExec(21, nullptr);
    EXPECT_EQ(tDispQt.csCursorYSpan[0], -70);
}

// --- composite tasks -------------------------------------------------------------

// Windows 0, 1 and 3 show the composite slot 0, window 2 the SDI slot 1.
class CompositeTasks : public UnitPages {
protected:
    void SetUp() override
    {
        UnitPages::SetUp();
        unit(1, ID_SDI, ID_SDI);
        for (int w = 0; w < 4; w++)
            image.lstPresetData[w].pstDisplay.inputNo = w == 2 ? 1 : 0;
        start();
    }
};

// An external reference change reaches every window of the slot.
TEST_F(CompositeTasks, ExternalReferenceReachesEveryWindowOfTheSlot)
{
    tCsWfmD.extRef = 1;
    window->TagCsWfmExec(31, nullptr);
    EXPECT_EQ(only(sent(), {1401}), (Sets{{1401, 0, 1}, {1401, 1, 1}, {1401, 3, 1}}));
    for (int w : {0, 1, 3})
        EXPECT_EQ(win(w).pstAnalogWfm.extRef, 1) << w;
    EXPECT_EQ(win(2).pstAnalogWfm.extRef, 0);
}

// The input channel is the slot's: the menu record follows only when the
// active window shows that slot; every scale is redrawn.
TEST_F(CompositeTasks, InputChannelIsTheSlots)
{
    unit(1, ID_COMPOSITE, 34);
    last_mem_area.lstBoadId = image.lstBoadId;
    window->exe_AnalogWaveFormTsk(request(28, 2, 1));  // window 2: slot 1
    EXPECT_EQ(sent(), (Sets{{616, 1, 1}}));
    EXPECT_EQ(last_mem_area.lstConfigInput[1].pstAnalogConfig.inputCh, 1);
    EXPECT_EQ(tAnalogConfigD.inputCh, 0);
    window->exe_AnalogWaveFormTsk(request(28, 1, 2));  // window 1: the active window's slot 0
    EXPECT_EQ(sent(), (Sets{{616, 0, 2}}));
    EXPECT_EQ(tAnalogConfigD.inputCh, 2);
}

// With the front dial in PHASE mode its value reaches every window of the
// slot before the push; in LINE SEL mode only the push goes out.
TEST_F(CompositeTasks, FrontDialPush)
{
    win(0).pstAnalogVector.fdMode = 1;
    window->exe_AnalogVectorTsk(request(17, 0, 0));
    EXPECT_EQ(sent(), (Sets{{1482, 0, 0}}));

    win(0).pstAnalogVector.fdMode = 0;
    win(0).pstAnalogVector.fdValue = 40;
    window->exe_AnalogVectorTsk(request(17, 0, 0));
    EXPECT_EQ(sent(), (Sets{{1478, 0, 40}, {1478, 1, 40}, {1478, 3, 40}, {1482, 0, 0}}));
    EXPECT_EQ(win(3).pstAnalogVector.fdValue, 40);
    EXPECT_EQ(win(2).pstAnalogVector.fdValue, 0);
}

// A window moved to another slot takes that slot's reference and front-dial
// value from the first window showing it.
TEST_F(CompositeTasks, InputNumberTakesTheSlotsReference)
{
    win(2).pstAnalogWfm.extRef = 1;
    win(2).pstAnalogVector.fdValue = 25;
    win(3).pstDisplay.inputNo = 1;  // as the dispatcher stores it
    window->exe_AnalogWaveFormTsk(request(32, 3, 1));
    EXPECT_EQ(sent(), (Sets{{663, 3, 1}, {1401, 3, 1}, {1478, 3, 25}}));
    EXPECT_EQ(win(3).pstAnalogWfm.extRef, 1);
    EXPECT_EQ(win(3).pstAnalogVector.fdValue, 25);
}

// The composite sub-page keys: each opens its list, and the next line
// stores that line's value for the active window and sends it to c_core.
TEST_F(CompositeTasks, SubPageKeysOpenTheirListsAndSendTheNextLine)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char *key;
        short mode;
        TOP *page;
        short k;
        Lines lines;
        int id;
    } cases[] = {
        {"wfm GAIN MAG", MODE_WFM, csWfmGainMenu, 1, {"X1", "X5"}, 1408},
        {"wfm PERSISTENCE", MODE_WFM, csWfmPersistMenu, 0, {"ON", "OFF", "INFINIT"}, 1400},
        {"wfm SCALE UNIT", MODE_WFM, csWfmIntenMenu, 3, {"V", "%"}, 1436},
        {"vector GAIN MAG", MODE_VECTOR, csVecGainMenu, 1, {"X1", "X5", "IQ-MAG"}, 1463},
        {"vector COLOR BAR", MODE_VECTOR, csVecColorMatrixMenu, 3, {"100%", "75%"}, 1458},
        {"picture SIZE", MODE_PICTURE, csPicDisplayMenu, 0, {"FIT", "REAL", "FULL_FRM"}, 1498},
        {"status NUMBER", MODE_STATUS, csStatTopMenu, 0, {"1", "2", "3", "4", "5", "6", "7", "8"}, 1514},
    };
    for (const auto &c : cases) {
        win(0).pstDisplay.mode = tDisplay.mode = c.mode;
        realDisp = c.page;
        realPopDisp = nullptr;
        window->MenuDisp(c.k, 0);
        ASSERT_EQ(realPopDisp, c.page[c.k].pop) << c.key;
        EXPECT_EQ(offered(realPopDisp), c.lines) << c.key;
        sent();
        window->MenuDisp(c.k, 0);
        EXPECT_EQ(only(sent(), {c.id}), (Sets{{c.id, 0, 1}})) << c.key;  // from 0, the fixture's value
    }
}

// SAFE ACTION and SAFE TITLE offer the one box of the composite marker
// tables and no box: ON (0) and OFF (2).
TEST_F(CompositeTasks, SafeMarkersOfferTheBoxAndNoBox)
{
    win(0).pstDisplay.mode = tDisplay.mode = MODE_PICTURE;
    for (const auto &c : {std::make_pair(1, 1492), std::make_pair(2, 1493)}) {
        realDisp = csPicMarkerMenu;
        realPopDisp = nullptr;
        window->MenuDisp(c.first, 0);
        EXPECT_EQ(offered(realPopDisp), (std::vector<std::string>{"ON", "OFF"})) << c.first;
        sent();
        window->MenuDisp(c.first, 0);
        EXPECT_EQ(only(sent(), {c.second}), (Sets{{c.second, 0, 2}})) << c.first;  // from 0, the fixture's value
    }
}

// Knob items send the stored setting, the others the request's value; the
// memory items of the status page store the phase first.
TEST_F(CompositeTasks, ItemsSendTheirParameters)
{
    win(0).pstAnalogPicture.gainG = 77;
    win(0).pstAnalogWfm.vposEncValue = -3;
    struct Case {
        void (MainWindow::*task)(T_MENU2TASK);
        uint8_t item;
        Sets expect;
    } cases[] = {
        {&MainWindow::exe_AnalogWaveFormTsk, 23, {{1436, 0, 9}}},
        {&MainWindow::exe_AnalogWaveFormTsk, 41, {{1426, 0, -3}}},
        {&MainWindow::exe_AnalogWaveFormTsk, 27, {{1437, 0, 0}, {1437, 1, 0}, {1437, 2, 0}, {1437, 3, 0}}},
        {&MainWindow::exe_AnalogWaveFormTsk, 254, {{12, 0, 9}, {24, 0, 0}}},
        {&MainWindow::exe_AnalogVectorTsk, 18, {{1479, 0, 0}, {1479, 1, 0}, {1479, 3, 0}}},
        {&MainWindow::exe_AnalogPictureTsk, 21, {{1486, 0, 77}}},
        {&MainWindow::exe_AnalogPictureTsk, 16, {{13, 0, 0}}},
        {&MainWindow::exe_AnalogStatusTsk, 3, {{1548, 0, 0}, {1547, 0, 0}, {1555, 0, 9}}},
        {&MainWindow::exe_AnalogStatusTsk, 5, {{1514, 0, 9}}},
        {&MainWindow::exe_AnalogStatusTsk, 6, {}},
    };
    for (const Case &c : cases) {
        (window.get()->*c.task)(request(c.item, 0, 9));
        EXPECT_EQ(sent(), c.expect) << "item " << int(c.item);
    }
}

// --- MPEG PID-select and error-setup modes -------------------------------------------

// MPEG slot 1, SDI slot 2; two windows, window 3 in WFM on slot 2.
class PidSelect : public UnitPages {
protected:
    void SetUp() override
    {
        UnitPages::SetUp();
        unit(0, ID_SDI, ID_SDI);
        unit(1, ID_MPEG, ID_MPEG);
        unit(2, ID_SDI, ID_SDI);
        image.lstPanel.displayMultiSel = 0;
        image.lstPanel.displayMultiMode = 0;
        image.lstPresetData[3].pstDisplay.inputNo = 2;
        image.lstPresetData[3].pstDisplay.mode = MODE_WFM;
        start(true);
        open();
    }
    // The SYSTEM page's entry for the MPEG slot.
    void open()
    {
        window->EnterMpegPidSelectMode(1);
        window->TabMake(27, 1);
    }
    MPEG_PID &form() { return *window->tabMpegPid; }
};

TEST_F(PidSelect, EntryShowsTheSlotsPictureOnFourWindows)
{
    EXPECT_TRUE(window->IsMpegPidSelectMode());
    EXPECT_EQ(window->GetSlot(3), 1);
    EXPECT_EQ(window->GetDispMode(1, 3), MODE_PICTURE);
    EXPECT_EQ(tPanel.displayMultiSel, 0);
    EXPECT_EQ(tPanel.displayMultiMode, 1);
    // c_core keeps the layout to come back to in slot 0's freeze area.
    EXPECT_EQ(only(sent(), {643, 644, 645, 646, 647}),
              (Sets{{643, 0, 0}, {644, 0, 0}, {645, 0, 0}, {646, 0, 2}, {647, 0, MODE_WFM}}));
}

// Closing the form gives back window 3 and the layout, in the order c_core
// expects, and keeps the error setting completed meanwhile.
TEST_F(PidSelect, ClosingTheFormRestoresOnlyWhatEntryChanged)
{
    window->TagMpegExec(5, nullptr);  // ERROR SETUP
    EXPECT_TRUE(window->IsMpegErrorSetupMode());
    form().crcErrorOff->click();
    form().isdbtErrorOff->click();
    window->TagMpegExec(8, nullptr);  // COMPLETE
    EXPECT_FALSE(window->IsMpegErrorSetupMode());
    sent();

    window->TagMpegExec(7, nullptr);  // up menu: the form closes
    EXPECT_FALSE(window->IsMpegPidSelectMode());
    Sets exit = sent();
    exit.erase(std::find(exit.begin(), exit.end(), Set{643, 0, 1}) + 1, exit.end());
    EXPECT_EQ(only(exit, {663, 666, 12, 11, 643}),
              (Sets{{663, 3, 2}, {666, 3, MODE_WFM}, {12, 3, 0}, {11, 0, 0}, {643, 0, 1}}));
    EXPECT_EQ(window->GetSlot(3), 2);
    EXPECT_EQ(window->GetDispMode(1, 3), MODE_WFM);
    EXPECT_EQ(tPanel.displayMultiMode, 0);
    EXPECT_EQ(last_mem_area.lstPanel.displayMultiMode, 0);
    EXPECT_EQ(last_mem_area.lstConfigInput[1].pstMpegConfig.crcError, 1);
    EXPECT_EQ(last_mem_area.lstConfigInput[1].pstMpegConfig.isdbtError, 1);
}

// COMPLETE sends the slot's transport-stream error settings in order (the
// active window shows another slot, so its menu record stays); CANCEL sends
// nothing and hides the tab.
TEST_F(PidSelect, CompleteSendsTheErrorSettingsCancelNothing)
{
    window->TagMpegExec(5, nullptr);
    ASSERT_TRUE(!form().tabErrorSetup->isHidden());
    form().patErrorOff->click();
    window->TagMpegExec(11, nullptr);  // CANCEL
    EXPECT_TRUE(only(sent(), {623, 625, 639, 642}).empty());
    EXPECT_FALSE(!form().tabErrorSetup->isHidden());
    EXPECT_EQ(last_mem_area.lstConfigInput[1].pstMpegConfig.patError, 0);

    window->TagMpegExec(5, nullptr);
    form().patErrorOff->click();
    window->TagMpegExec(8, nullptr);
    Sets errors;
    for (const Set &s : sent())
        if (std::get<0>(s) >= 617 && std::get<0>(s) <= 656)
            errors.push_back(s);
    Sets expect;
    for (int id = 623; id <= 639; id++)
        expect.emplace_back(id, 1, id == 625 ? 1 : 0);
    expect.emplace_back(642, 1, 0);
    EXPECT_EQ(errors, expect);
    EXPECT_EQ(tMpegConfigD.patError, 0);
}

// Closing the form by any path ends the mode; SEMIAUTO ON is seen by the
// PID tree at once.
TEST_F(PidSelect, AnyCloseEndsTheMode)
{
    window->NextErase();
    EXPECT_FALSE(window->IsMpegPidSelectMode());
    EXPECT_EQ(window->GetSlot(3), 2);

    tMpegConfigD.semiAutoSearch = 0;
    EXPECT_TRUE(isMpegSemiAutoSearch());
    tMpegConfigD.semiAutoSearch = 1;
    EXPECT_FALSE(isMpegSemiAutoSearch());
}

// The PID items decode the row under the tree's cursor for the form's slot:
// PMT PID the programme row; the video and audio items only rows of their
// kind of stream.
TEST_F(PidSelect, PidItemsDecodeForTheFormsSlot)
{
    std::unique_ptr<MPEG_DATA_ST> seg(new MPEG_DATA_ST());
    pMpegData = seg.get();
    T_TREE &tree = seg->control[1].decPidTree;
    const uint16_t kinds[] = {1, 2, 5, 5}, pids[] = {1, 0x100, 0x111, 0x112}, types[] = {0x84, 0x84, 2, 3};
    for (int i = 0; i < 4; i++) {
        tree.node[i] = NODE_DISABLE;
        tree.node[i].name = kinds[i], tree.node[i].pid = pids[i], tree.node[i].stream_type = types[i];
    }
    tree.line_count = 4;
    tree.status = STATUS::NORMAL;
    window->MpegDispPidSelectTree(1, &form().canvas);
    struct Case {
        short tag;
        int row;
        Sets sends;
    };
    const Case cases[] = {{2, 1, {{618, 1, 0}}}, {3, 2, {{619, 1, 0}}}, {4, 2, {}}, {4, 3, {{620, 1, 0}}}};
    for (const Case &c : cases) {
        decTree[1].cursorPos = c.row;
        window->TagMpegExec(c.tag, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sets_sent(*core).size() >= seen + c.sends.size(); },
                                    test_wait::scaled_ms(10000)));
        EXPECT_EQ(only(sent(), {618, 619, 620}), c.sends) << c.tag << " on row " << c.row;
    }
    EXPECT_EQ(seg->control[1].nodeDecPMT.pid, 0x100);
    EXPECT_EQ(seg->control[1].nodeDecVideo.pid, 0x111);
    EXPECT_EQ(seg->control[1].nodeDecAudio.pid, 0x112);
    pMpegData = nullptr;
}

// The soft keys of the two pages: ERROR SETUP opens the error-setup page
// and tab, CANCEL goes back, and up menu closes the form and the mode.
TEST_F(PidSelect, SoftKeysOfTheTwoPages)
{
    const int F5 = 4148, F7 = 4150;
    auto press = [&](int key) {
        window->key_command(key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tDispQt.idle == 1 && !window->KeyFrameOpen(); }, test_wait::scaled_ms(60000)));
    };
    realDisp = mpegTopMenu;
    press(F5);
    EXPECT_TRUE(window->IsMpegErrorSetupMode());
    EXPECT_TRUE(!form().tabErrorSetup->isHidden());
    EXPECT_EQ(realDisp, mpegErrorSetupMenu);
    press(F7);
    EXPECT_FALSE(window->IsMpegErrorSetupMode());
    EXPECT_EQ(realDisp, mpegTopMenu);
    press(F7);
    EXPECT_FALSE(window->IsMpegPidSelectMode());
    EXPECT_EQ(window->GetSlot(3), 2);
}

// A window on an MPEG unit re-entering STATUS starts on the first MPEG
// status page.
TEST_F(UnitPages, MpegStatusReEntryResetsThePage)
{
    unit(0, ID_MPEG, ID_MPEG);
    image.lstPresetData[0].pstDisplay.mode = MODE_STATUS;
    image.lstPresetData[0].pstMpegStatus.statusMode = 3;
    start();
    window->SetModeDisplay(0);
    EXPECT_EQ(only(sent(), {1710}), (Sets{{1710, 0, 0}}));
    EXPECT_EQ(win(0).pstMpegStatus.statusMode, 0);
}

// --- MPEG waveform, vector and picture pages and tasks ---------------------------

// Window 0 shows the MPEG unit of slot 0.
class MpegMenus : public UnitPages {
protected:
    void SetUp() override
    {
        UnitPages::SetUp();
        unit(0, ID_MPEG, ID_MPEG);
        start();
    }
    // The float value of the latest set of `id`.
    float float_sent(int id)
    {
        sent();
        float value = -1;
        for (const GUI_MSG_ST &r : core->requests())
            if (r.getf == 0 && r.action == id)
                value = r.param.flt_par;
        return value;
    }
};

// GAIN MAG X5 reaches the MPEG waveform task with the chosen entry's value.
TEST_F(MpegMenus, GainMagX5SendsTheWindowsMagnification)
{
    EXPECT_STREQ(mpegWfmPopGainMagMenu1.label, "   X5");
    tMpegWfmD.gainMag = 1;
    window->TagMpegWfmExec(7, &mpegWfmPopGainMagMenu1);
    EXPECT_EQ(sent(), (Sets{{1596, 0, 1}}));
    EXPECT_EQ(win(0).pstMpegWfm.gainMag, 1);
}

// The H magnification list follows sweep, matrix and overlay; a
// magnification the list shown cannot offer goes back to X1 at once.
TEST_F(MpegMenus, HorizontalMagnificationTheListCannotShowGoesBackToX1)
{
    struct Case {
        short sweepH, matrix, overlay, mag;
        int word;
        bool reset;
    } cases[] = {
        {0, 3, 0, 2, 9, true},  {0, 3, 0, 3, 9, false}, {0, 0, 0, 2, 7, false}, {1, 3, 0, 3, 10, true},
        {1, 3, 2, 2, 9, false}, {1, 0, 0, 3, 8, true},  {1, 0, 0, 2, 8, false}, {1, 0, 2, 3, 7, false},
    };
    for (const Case &c : cases) {
        tMpegWfmD.sweepMode = 0;
        tMpegWfmD.sweepModeH = c.sweepH;
        tMpegWfmD.clrMatrix = c.matrix;
        tMpegWfmD.overlaySel = c.overlay;
        tMpegWfmD.sweepMagH = c.mag;
        window->TagMpegWfmDispExec(0, nullptr);
        const std::string what = "sweep " + std::to_string(c.sweepH) + " matrix " + std::to_string(c.matrix) +
                                 " overlay " + std::to_string(c.overlay) + " mag " + std::to_string(c.mag);
        for (int word = 7; word <= 10; word++)
            EXPECT_EQ(tMpegWfmDisp[word], word == c.word ? SHOWN : HIDDEN) << what << ", word " << word;
        EXPECT_EQ(tMpegWfmD.sweepMagH, c.reset ? 0 : c.mag) << what;
        EXPECT_EQ(only(sent(), {1607}), c.reset ? (Sets{{1607, 0, 0}}) : Sets{}) << what;
    }
}

// The numeric scales: 255 stays with YCbCr (which skips only 150%) and goes
// back to the first unit under COMPOSITE; GBR offers all of them.
TEST_F(MpegMenus, ScaleUnitFollowsTheColourMatrix)
{
    struct Case {
        short matrix, unit, after;
    } cases[] = {{0, 4, 4}, {0, 3, 0}, {3, 4, 0}, {3, 2, 2}, {1, 3, 3}, {1, 6, 0}};
    for (const Case &c : cases) {
        tMpegWfmD.clrMatrix = c.matrix;
        tMpegWfmD.scaleUnit = c.unit;
        window->TagMpegWfmDispExec(0, nullptr);
        EXPECT_EQ(tMpegWfmD.scaleUnit, c.after) << "matrix " << c.matrix << " unit " << c.unit;
        EXPECT_EQ(only(sent(), {1581}), c.after == c.unit ? Sets{} : (Sets{{1581, 0, 0}}))
            << "matrix " << c.matrix << " unit " << c.unit;
    }
    tMpegWfmD.clrMatrix = 0;
    window->TagMpegWfmDispExec(0, nullptr);
    EXPECT_EQ(std::make_tuple(tMpegWfmDisp[24], tMpegWfmDisp[25]), std::make_tuple(HIDDEN, SHOWN));
    EXPECT_TRUE(mpegWfmPopScaleUnitMenu6.withheld);  // 150% of list B
}

// In V sweep on a progressive format the sweep key and both FIELD keys are
// inert; on an interlaced one they are offered.
TEST_F(MpegMenus, VerticalSweepOnProgressiveMakesSweepAndFieldKeysInert)
{
    tMpegWfmD.sweepMode = 1;
    for (short format : {1, 11}) {  // 1080i, 1080P/25
        set_format(0, format);
        window->TagMpegWfmDispExec(0, nullptr);
        const short expect = format == 11 ? HIDDEN : SHOWN;
        for (int word : {3, 12, 14})
            EXPECT_EQ(tMpegWfmDisp[word], expect) << "format " << format << ", word " << word;
        EXPECT_STREQ(mpegWfmSweepName, "V_SWEEP");
    }
    EXPECT_EQ(mpegWfmGainMenu[4].flag->state, &tMpegWfmDisp[3]);
    EXPECT_EQ(mpegWfmGainMenu[5].flag->state, &tMpegWfmDisp[12]);
    EXPECT_EQ(mpegWfmLineMenu[1].flag->state, &tMpegWfmDisp[14]);
}

// The input number: with one source for all windows it goes to windows 0-3,
// otherwise only to the request's window.
TEST_F(MpegMenus, InputNumberReachesEveryWindowOfASharedSource)
{
    last_mem_area.lstSystem.sourceMode = 1;
    window->exe_MpegWaveFormTsk(request(45, 1, 2));
    EXPECT_EQ(sent(), (Sets{{663, 1, 2}}));
    last_mem_area.lstSystem.sourceMode = 0;
    tDisplay.inputNo = 0;
    window->TagMpegWfmExec(45, nullptr);
    EXPECT_EQ(only(sent(), {663}), (Sets{{663, 0, 0}, {663, 1, 0}, {663, 2, 0}, {663, 3, 0}}));
    for (int w = 0; w < 4; w++)
        EXPECT_EQ(win(w).pstDisplay.inputNo, 0) << w;
}

// REF SET keeps the cursor span for the readout, stores it as the
// reference base and sends it before the reference-set command.
TEST_F(MpegMenus, RefSetStoresAndSendsTheCursorSpan)
{
    tMpegWfmD.curValYRef = 100;
    tMpegWfmD.curValYDelta = 30;
    window->TagMpegWfmExec(24, nullptr);
    EXPECT_EQ(tDispQt.wfmCursorYSpan[0], -70);
    EXPECT_EQ(sent(), (Sets{{1576, 0, -70}, {1629, 0, 255}}));
    EXPECT_EQ(win(0).pstMpegWfm.curValYRefBase, -70);
    EXPECT_EQ(tMpegWfmD.curValYRefBase, -70);
}

// The vector gain knob sends the working copy's gain, the waveform gain
// knob the stored one.
TEST_F(MpegMenus, GainKnobsSendTheirOwnCopyOfTheGain)
{
    tMpegVecD.gainVarVal = 1.5f;
    win(0).pstMpegVector.gainVarVal = 1.0f;
    window->exe_MpegVectorTsk(request(29, 0));
    EXPECT_FLOAT_EQ(float_sent(1645), 1.5f);
    tMpegWfmD.gainVarVal = 1.5f;
    win(0).pstMpegWfm.gainVarVal = 1.25f;
    window->exe_MpegWaveFormTsk(request(51, 0));
    EXPECT_FLOAT_EQ(float_sent(1595), 1.25f);
}

// Each MPEG page hands its item to its task: items outside its list as
// item 0, the redrawing ones as kind 2, a choice without a list line as 255.
TEST_F(MpegMenus, ItemsReachTheirTask)
{
    expect_requests({
        {&MainWindow::TagMpegWfmExec, 7, 0, 7, 2},    {&MainWindow::TagMpegWfmExec, 46, 0, 46, 1},
        {&MainWindow::TagMpegWfmExec, 57, 0, 0, 1},   {&MainWindow::TagMpegVecExec, 28, 1, 28, 2},
        {&MainWindow::TagMpegVecExec, 29, 1, 29, 1},  {&MainWindow::TagMpegVecExec, 32, 1, 0, 1},
        {&MainWindow::TagMpegPicExec, 16, 3, 16, 2},  {&MainWindow::TagMpegPicExec, 37, 3, 0, 1},
        {&MainWindow::TagMpegPicExec, 115, 3, 115, 1},
    });
}

// STORE on the event-log file page with a name the file list already holds
// goes to the OVER WR page and stores nothing: no task runs, the file stays.
TEST_F(MpegMenus, StoreOnAnExistingNameGoesToOverWrite)
{
    win(0).pstDisplay.mode = tDisplay.mode = MODE_STATUS;
    window->TagMpegStatusExec(6, nullptr);  // USB MEMORY: the event-log list
    ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM);
    FILE_VIEW *view = window->tabFileView;
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->GetName().isEmpty());
    ASSERT_TRUE(QDir().mkpath(view->GetPath()));
    QFile f(view->GetPathAllName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("KEPT\n");
    f.close();

    realDisp = mpegStatCf1Menu;
    window->menuTaskLog.clear();
    sent();
    window->MenuDisp(1, 0);  // STORE
    EXPECT_EQ(realDisp, mpegStatWr1Menu);
    for (const T_MENU2TASK &r : window->menuTaskLog)
        ADD_FAILURE() << "task " << int(r.task) << " item " << int(r.tag) << " kind " << int(r.kind);
    EXPECT_TRUE(only(sent(), {113}).empty()) << "no log store command";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("KEPT\n"));
    f.close();
    f.remove();
}

// MENU OFF is offered only on a single window; chosen, it leaves the full
// size picture.
TEST_F(MpegMenus, MenuOffOnlyOnASingleWindow)
{
    window->TagMpegPicDispExec(0, nullptr);
    EXPECT_EQ(tMpegPicDisp[11], SHOWN);
    window->TagMpegPicExec(19, nullptr);
    EXPECT_EQ(sent(), (Sets{{13, 0, 0}}));
    EXPECT_EQ(last_mem_area.lstPanel.displayFullSize, 0);
    tPanel.displayMultiSel = 0;
    window->TagMpegPicDispExec(0, nullptr);
    EXPECT_EQ(tMpegPicDisp[11], HIDDEN);
    EXPECT_EQ(mpegPicTopMenu[5].flag->state, &tMpegPicDisp[11]);
}

// The caption standard decides which FORMAT and LANGUAGE lists are offered.
TEST_F(MpegMenus, CaptionListsFollowTheStandard)
{
    struct Case {
        short std;
        short words[5];  // 6-10
    } cases[] = {{0, {HIDDEN, HIDDEN, HIDDEN, HIDDEN, HIDDEN}},
                 {1, {SHOWN, SHOWN, SHOWN, HIDDEN, HIDDEN}},
                 {2, {SHOWN, HIDDEN, HIDDEN, SHOWN, SHOWN}}};
    for (const Case &c : cases) {
        tMpegPicD.ccStd = c.std;
        window->TagMpegPicDispExec(0, nullptr);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(tMpegPicDisp[6 + i], c.words[i]) << "standard " << c.std << ", word " << 6 + i;
    }
}

// Every page of the MPEG menus has its recall id, each id once; the status
// top page, registered twice, is stored under its first id.
TEST_F(MpegMenus, RecallIdsOfTheMpegPages)
{
    struct Range {
        uint16_t first, last;
    };
    for (const Range &r : {Range{3840, 3849}, Range{4096, 4103}, Range{4352, 4359}, Range{4608, 4621}})
        for (uint16_t code = r.first; code <= r.last; code++) {
            int rows = 0;
            for (const T_ETC_RECALL &e : tEtcRecall)
                rows += e.code == code && e.page;
            EXPECT_EQ(rows, 1) << code;
        }
    EXPECT_EQ(window->MenuCheck(mpegStatTopMenu), 4608);
    EXPECT_EQ(window->MenuCheck(mpegStatAllBitRateDisplayMenu), 4621);
    EXPECT_EQ(window->MenuCheck(mpegWfmDummyMenu), 3849);
    EXPECT_EQ(window->MenuCheck(mpegPicDisplayMenu), 4359);
}

// With the top-page browse on, the knob walks the MPEG waveform's and
// vector's own pages, stopping at the last.
TEST_F(MpegMenus, KnobBrowsesTheMpegTopPages)
{
    struct Case {
        short mode;
        TOP *const *list;
        size_t pages;
    } cases[] = {{MODE_WFM, initMpegWfmTopTableData, 8}, {MODE_VECTOR, initMpegVecTopTableData, 6}};
    for (const Case &c : cases) {
        window->optionRowFlag = 1;
        window->optionColumn = window->optionPageIndex = 0;
        std::vector<TOP *> seen;
        for (int step = 0; step < 60; step++) {
            window->func_nob_set(c.mode, 2);
            if (seen.empty() || seen.back() != window->topSubDisp)
                seen.push_back(window->topSubDisp);
        }
        EXPECT_EQ(seen, std::vector<TOP *>(c.list, c.list + c.pages)) << "mode " << c.mode;
        EXPECT_EQ(window->optionColumn, 6);
    }
    EXPECT_EQ(initMpegWfmTopTableData[0], mpegWfmTopMenu);
    EXPECT_EQ(initMpegVecTopTableData[5], mpegVecPersistMenu);
}

} // namespace
