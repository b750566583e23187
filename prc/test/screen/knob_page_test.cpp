// The rotary knobs, the waveform and vector pages, the option pages and the
// recall page, on the offscreen main window against a fake c_core that
// records what is sent.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "calib_data.h"
#include "fake_core.h"
#include "page_fixture.h"
#include "setup_form.h"

namespace {

using Set = std::tuple<int, int, int>;  // id, index, value
enum { MODE_WFM, MODE_VECTOR, MODE_PICTURE, MODE_AUDIO, MODE_STATUS, MODE_EYE, MODE_DEBUG };

class KnobPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        start_core();
        memset(&tPanel, 0, sizeof(tPanel));
        board(1);
        last_mem_area.lstPanel.displayFullSize = 1;
        last_mem_area.lstSystem.sourceMode = 1;
        make_window();
        tDispQt.menuCopyEnable = 1;  // the tasks store the working copies
        tPanel.displayFullSize = 1;
        window->topPageSetFlag = 0;
        window->optionRowFlag = 0;
        clear_records();
        sent();
    }
    void TearDown() override
    {
        PageTest::TearDown();
        comm->webKeyCounter = 0;
    }
    // The unit in slot 0 (window 0 shows it): type and real id.
    void board(int16_t type, int16_t real = -1) { unit(0, type, real); }
    void clear_records()
    {
        memset(&tWaveD, 0, sizeof(tWaveD));
        memset(&tVectorD, 0, sizeof(tVectorD));
        memset(&tSdiConfigD, 0, sizeof(tSdiConfigD));
        memset(&tPictureD, 0, sizeof(tPictureD));
        memset(&tEyeD, 0, sizeof(tEyeD));
        memset(&tStatusD, 0, sizeof(tStatusD));
        memset(&tMpegWfmD, 0, sizeof(tMpegWfmD));
        memset(&tCsVecD, 0, sizeof(tCsVecD));
    }
    // The window's mode in the mirror and the working copy (a task stores the latter).
    void mode(short m) { last_mem_area.lstPresetData[0].pstDisplay.mode = tDisplay.mode = m; }
    static std::string label(const TOP &key)
    {
        std::string s = key.line1 ? key.line1 : "";
        if (key.line2 && key.line2[0])
            s += std::string(" ") + key.line2;
        return s;
    }
    std::vector<std::string> option_labels(TOP *page)
    {
        std::vector<std::string> out;
        for (int k = 0; k < 6; k++)
            out.push_back(label(page[k]));
        return out;
    }
};

// --- knob decoder and position knobs ------------------------------------------

// The vertical knob on an SDI waveform: the step, times eight at gain X5,
// goes out as the relative position 732; the horizontal knob at sweep H, 2H,
// magnification BLANK without overlay takes the factor 3 and 10 again.
TEST_F(KnobPage, PositionKnobsScaleTheStepByTheWaveformSettings)
{
    struct Case {
        const char *what;
        char key;
        short gainMag, sweepModeH, sweepMagH;
        Set expected;
    };
    const Case cases[] = {
        {"Ctrl+A at X1", 'A', 0, 0, 0, {732, 0, -25}},
        {"Ctrl+A at X5", 'A', 1, 0, 0, {732, 0, -200}},
        {"Ctrl+G at X5, a slow step", 'G', 1, 0, 0, {732, 0, 1}},
        {"Ctrl+L at 2H BLANK", 'L', 0, 1, 4, {737, 0, 750}},
        {"Ctrl+L at 1H X1", 'L', 0, 0, 0, {737, 0, 75}},
        {"Ctrl+L at X10", 'L', 0, 0, 1, {737, 0, 250}},
    };
    mode(MODE_WFM);
    for (const Case &c : cases) {
        tWaveD.gainMag = c.gainMag;
        tWaveD.sweepModeH = c.sweepModeH;
        tWaveD.sweepMagH = c.sweepMagH;
        window->encorder_sel(c.key);
        EXPECT_EQ(only(sent(), {732, 737}), std::vector<Set>{c.expected}) << c.what;
    }
}

// Each detent letter turns its knob by its step: +25, +8, +2, +1, -1, -2,
// -8, -25 in the order of each row; a page's factor (the SDI waveform's
// gain X5: 8, its sweep 1H X1: 3) takes only the steps beyond 2, and the
// MPEG waveform's variable gain at X5 moves by thousandths of each step.
TEST_F(KnobPage, EachDetentLetterTurnsItsKnobByItsStep)
{
    const short steps[] = {25, 8, 2, 1, -1, -2, -8, -25};
    const char vertical[] = "KJHGFDSA", horizontal[] = "LMNBVCXZ", function[] = "IUYTREWQ";
    auto scaled = [](short step, int factor) { return step > 2 || step < -2 ? step * factor : step; };
    mode(MODE_WFM);
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(std::string("step ") + std::to_string(steps[i]));
        for (const short gainMag : {0, 1}) {
            tWaveD.gainMag = gainMag;
            window->encorder_sel(vertical[i]);
            EXPECT_EQ(only(sent(), {732}), (std::vector<Set>{{732, 0, scaled(steps[i], gainMag ? 8 : 1)}}))
                << "Ctrl+" << vertical[i] << " at gain " << (gainMag ? "X5" : "X1");
        }
        tWaveD.gainMag = 0;
        tWaveD.sweepModeH = 0;
        tWaveD.sweepMagH = 0;
        window->encorder_sel(horizontal[i]);
        EXPECT_EQ(only(sent(), {737}), (std::vector<Set>{{737, 0, scaled(steps[i], 3)}})) << "Ctrl+" << horizontal[i];
    }
    board(6);
    mode(MODE_WFM);
    tEtc = 51;
    tMpegWfmD.gainVar = 1;
    tMpegWfmD.gainMag = 1;
    for (int i = 0; i < 8; i++) {
        tMpegWfmD.gainVarVal = 1.0f;
        window->encorder_sel(function[i]);
        EXPECT_NEAR(tMpegWfmD.gainVarVal, 1.0f + steps[i] / 1000.0f, 1e-5) << "Ctrl+" << function[i];
    }
}

// Ctrl+O and Ctrl+P carry no knob, and without web keys no 25/26 bracket
// is sent; with web keys pending a fast step becomes +50, unscaled, between
// 25 and 26.
TEST_F(KnobPage, WebKeysBracketTheStepAndFixItsSpeed)
{
    mode(MODE_WFM);
    tWaveD.gainMag = 1;
    window->encorder_sel('O');
    window->encorder_sel('P');
    EXPECT_TRUE(sent().empty());
    window->encorder_sel('K');
    EXPECT_TRUE(only(sent(), {25, 26}).empty());
    comm->webKeyCounter = 1;
    window->encorder_sel('K');
    EXPECT_EQ(only(sent(), {25, 26, 732}), (std::vector<Set>{{25, 0, 0}, {732, 0, 50}, {26, 0, 0}}));
}

// A real-size picture moves by the step times five; a fitted one does not
// move. The eye positions stay within -256..+256.
TEST_F(KnobPage, PictureAndEyePositions)
{
    mode(MODE_PICTURE);
    last_mem_area.lstPresetData[0].pstPicture.size = 1;
    window->encorder_sel('L');
    EXPECT_EQ(only(sent(), {825}), (std::vector<Set>{{825, 0, 125}}));
    last_mem_area.lstPresetData[0].pstPicture.size = 0;
    window->encorder_sel('L');
    EXPECT_TRUE(only(sent(), {825}).empty());

    mode(MODE_EYE);
    for (int i = 0; i < 5; i++)
        window->encorder_sel('L');
    EXPECT_EQ(tEyeD.hposValue, 256);
    for (int i = 0; i < 10; i++)
        window->encorder_sel('A');
    EXPECT_EQ(tEyeD.vposValue, -256);
    window->encorder_sel('G');
    EXPECT_EQ(tEyeD.vposValue, -255);
}

// --- function knob -------------------------------------------------------------------

// The variable gain: hundredths of the step times three, up to 2.0; an MPEG
// waveform at X5 takes thousandths of the raw step.
TEST_F(KnobPage, FunctionKnobVariableGain)
{
    mode(MODE_WFM);
    tEtc = 51;
    tWaveD.gainVar = 1;
    tWaveD.gainVarVal = 1.0f;
    window->func_nob_set(MODE_WFM, 25);
    EXPECT_NEAR(tWaveD.gainVarVal, 1.75f, 1e-5);
    EXPECT_EQ(only(sent(), {713}).size(), 1u);
    window->func_nob_set(MODE_WFM, 25);
    EXPECT_FLOAT_EQ(tWaveD.gainVarVal, 2.0f);
    tWaveD.gainVar = 0;  // gain not VARIABLE: nothing
    window->func_nob_set(MODE_WFM, -25);
    EXPECT_FLOAT_EQ(tWaveD.gainVarVal, 2.0f);

    board(6);
    tMpegWfmD.gainVar = 1;
    tMpegWfmD.gainMag = 1;
    tMpegWfmD.gainVarVal = 1.0f;
    window->func_nob_set(MODE_WFM, 8);
    EXPECT_NEAR(tMpegWfmD.gainVarVal, 1.008f, 1e-5);
}

// Wrapped and clamped positions: the composite vector phase wraps in
// 0..3599; a log position stays below the number of records written.
TEST_F(KnobPage, FunctionKnobPhaseAndLogPositions)
{
    board(5);
    mode(MODE_VECTOR);
    tEtc = 24;
    tCsVecD.fdValue = 3590;
    window->func_nob_set(MODE_VECTOR, 25);
    EXPECT_EQ(tCsVecD.fdValue, 65);
    window->func_nob_set(MODE_VECTOR, -25);
    EXPECT_EQ(tCsVecD.fdValue, 3590);

    board(1);
    mode(MODE_STATUS);
    tEtc = 175;
    struct Case {
        uint16_t logPt;
        short from, step, expected;
    };
    for (const Case &c : {Case{0, 0, 25, 0}, Case{0, 0, -25, 0}, Case{10, 0, 25, 9}, Case{5000, 4990, 25, 4999},
                          Case{5000, 3, -2, 1}}) {
        errTbl->tErrorCount[0].logPt = c.logPt;
        tStatusD.logVar = c.from;
        window->func_nob_set(MODE_STATUS, c.step);
        EXPECT_EQ(tStatusD.logVar, c.expected) << "logPt " << c.logPt << " from " << c.from;
    }
}

// On every file page the knob moves through the file list, on the event-log
// pages through the log.
TEST_F(KnobPage, FilePagesTurnTheFileListAndLogPagesTheLog)
{
    const short MODE_CAPTURE = 7;
    board(1);
    tDispQt.fileKind = 0;
    window->TabMake(FILE_LIST_FORM, -1);
    ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM);
    const struct {
        short mode;
        TOP *page;
    } files[] = {
        {MODE_STATUS, statusCf1Menu},       {MODE_STATUS, statusCfNetMenu}, {MODE_AUDIO, audioLoudCf1Menu},
        {MODE_CAPTURE, captureCfMenu},      {MODE_PICTURE, pictureCsLogCfMenu}, {MODE_PICTURE, pictureCfMenu},
    };
    for (const auto &c : files) {
        mode(c.mode);
        window->MainMenuDisply(255, c.page, -1);
        tDispQt.listPosition = 0;
        window->func_nob_set(c.mode, 2);
        EXPECT_EQ(tDispQt.listPosition, 1) << "knob target " << int(tEtc);
    }
    window->TabErase(1);
    errTbl->tErrorCount[0].logPt = 10;
    for (const auto &c : {std::make_pair(MODE_STATUS, statusLogMenu), std::make_pair(MODE_AUDIO, audioStatLogMenu)}) {
        mode(c.first);
        window->MainMenuDisply(255, c.second, -1);
        tStatusD.logVar = 0;
        window->func_nob_set(c.first, 2);
        EXPECT_EQ(tStatusD.logVar, 2) << "knob target " << int(tEtc);
    }
}

// The HUEMAP upper bound pushes the lower one down to keep 10 apart: the
// upper bound's value (and tag) first, then the lower bound's tag.
TEST_F(KnobPage, FunctionKnobHuemapBoundsKeepApart)
{
    mode(MODE_PICTURE);
    tPictureD.huemap = 1;  // UPPER% and LOWER% are shown with HUEMAP on
    tPictureD.huemapSclUpper = 100;
    tPictureD.huemapSclLower = 95;
    realDisp = pictureHmMenu;
    window->MenuDisp(1, 0);
    ASSERT_EQ(tEtc, 111);
    window->pageHandlerLog.clear();
    window->func_nob_set(MODE_PICTURE, -2);
    EXPECT_EQ(tPictureD.huemapSclUpper, 98);
    EXPECT_EQ(tPictureD.huemapSclLower, 88);
    std::vector<short> tags;
    for (const auto &c : window->pageHandlerLog)
        if (std::string(c.handler) == "TagPictureExec")
            tags.push_back(c.tag);
    EXPECT_EQ(tags, (std::vector<short>{111, 112}));
}

// A link-B gain target of the service menu on a window showing link A does
// nothing: no value change, no parameter, no format message.
TEST_F(KnobPage, ServiceGainOfTheOtherLinkDoesNothing)
{
    T_DEBUG cal = {};
    pDebugD = &cal;
    mode(MODE_DEBUG);
    tEtc = 58;
    window->func_nob_set(MODE_DEBUG, 8);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(cal.cal3geyeTmpHdBGain, 0);
    EXPECT_TRUE(window->knobStandinLog.empty());
    pDebugD = nullptr;
}

// The top-page browse of the option editor walks the source pages: over a
// page end to the next page, not past the first or the last.
TEST_F(KnobPage, FunctionKnobBrowsesTheSourcePages)
{
    mode(MODE_WFM);
    window->optionRowFlag = 1;
    struct Case {
        short page, column, step, page2, column2;
    };
    for (const Case &c : {Case{3, 6, 2, 3, 6}, Case{0, 6, 1, 1, 0}, Case{1, 0, -1, 0, 6}, Case{0, 0, -1, 0, 0},
                          Case{0, 2, 25, 0, 4}}) {
        window->optionPageIndex = c.page;
        window->optionColumn = c.column;
        window->func_nob_set(MODE_WFM, c.step);
        EXPECT_EQ(window->optionPageIndex, c.page2) << c.page << "/" << c.column << " " << c.step;
        EXPECT_EQ(window->optionColumn, c.column2) << c.page << "/" << c.column << " " << c.step;
        EXPECT_EQ(window->topSubDisp, initWaveTopTableData[c.page2]);
    }
}

// --- waveform and vector pages -----------------------------------------------------

// Settings the shown lists cannot represent are forced back and sent.
TEST_F(KnobPage, WaveformDrawingForcesSettingsBack)
{
    mode(MODE_WFM);
    tWaveD.sweepMagH = 3;  // ACTIVE in 1H stays
    window->TagWaveDispExec(0, nullptr);
    EXPECT_TRUE(only(sent(), {725}).empty());
    EXPECT_EQ(tWaveDisp[7], 0);
    tWaveD.sweepModeH = 1;  // 2H without overlay offers no ACTIVE
    window->TagWaveDispExec(0, nullptr);
    EXPECT_EQ(only(sent(), {725}), (std::vector<Set>{{725, 0, 0}}));
    EXPECT_EQ(tWaveDisp[8], 0);
    EXPECT_EQ(tWaveDisp[7], 1);

    tSdiConfigD.linkFormat = 1;  // dual link: no YCbCr
    window->TagWaveDispExec(0, nullptr);
    EXPECT_EQ(only(sent(), {695}), (std::vector<Set>{{695, 0, 1}}));
    EXPECT_EQ(tWaveDisp[24], 0);
    EXPECT_EQ(tWaveDisp[23], 1);

    tSdiConfigD.linkFormat = 0;
    tWaveD.clrMatrix = 3;
    tWaveD.scaleUnit = 3;  // 150% is not offered for COMPOSITE
    window->TagWaveDispExec(0, nullptr);
    EXPECT_EQ(only(sent(), {699}), (std::vector<Set>{{699, 0, 0}}));
}

// A 3G-SDI unit in link format 1-4 has no scale unit 1; another unit keeps it.
TEST_F(KnobPage, ScaleUnitOfA3gUnit)
{
    mode(MODE_WFM);
    tWaveD.clrMatrix = 1;
    tWaveD.scaleUnit = 1;
    window->TagWaveDispExec(0, nullptr);
    EXPECT_TRUE(only(sent(), {699}).empty());
    EXPECT_EQ(tWaveDisp[26], 0);
    board(1, 10);
    last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat = 2;
    window->TagWaveDispExec(0, nullptr);
    EXPECT_EQ(only(sent(), {699}), (std::vector<Set>{{699, 0, 0}}));
    EXPECT_EQ(tWaveDisp[29], 0);
    EXPECT_EQ(tWaveDisp[26], 1);
    EXPECT_EQ(tWaveDisp[30], 0);
}

// HISTOGRAM replaces the whole vector top page; VECTOR brings back its
// entries and the "COLOR" / "SYSTEM" setup label.
TEST_F(KnobPage, VectorDisplayKindSwapsTheTopPage)
{
    mode(MODE_VECTOR);
    tVectorD.modeVec5bar = 2;
    window->TagVectorDispExec(0, nullptr);
    EXPECT_EQ(label(vectorTopMenu0[0]), "MODE");
    EXPECT_EQ(tVectorDisp[5], 1);
    tVectorD.modeVec5bar = 0;
    window->TagVectorDispExec(0, nullptr);
    EXPECT_EQ(vectorTopMenu0[4].pop, vectorTopMenu2[4].pop);
    EXPECT_STREQ(vecSetup1Name, "COLOR");
    EXPECT_STREQ(vecSetup2Name, "SYSTEM");
    EXPECT_EQ(vecSetupMenu[0].line1, vectorColorMatrixMenu[0].line1);
}

// REF SET stores the span of the two cursors for the active window; items
// outside the list go to the task as item 0.
TEST_F(KnobPage, WaveformItemsReachTheTask)
{
    mode(MODE_WFM);
    tWaveD.curValYRef = 100;
    tWaveD.curValYDelta = 40;
    window->TagWaveExec(24, nullptr);
    EXPECT_EQ(tDispQt.wfmCursorYSpan[0], -60);
    window->menuTaskLog.clear();
    window->TagWaveExec(46, nullptr);
    window->TagWaveExec(7, nullptr);
    ASSERT_EQ(window->menuTaskLog.size(), 2u);
    EXPECT_EQ(window->menuTaskLog[0].tag, 0);
    EXPECT_EQ(window->menuTaskLog[1].tag, 7);
    EXPECT_EQ(window->menuTaskLog[1].kind, 2);
    EXPECT_EQ(window->menuTaskLog[1].value, 255);
}

// Every vector item reaches the vector task as itself (1-47; any other
// as item 0) and redraws the graticule after it (kind 2) for the items
// that change the scale: intensity, IQ axis, colour, display kind,
// histogram mode and channels, the CIE colour, temperature scale, mode and
// triangle, the colour matrix, composite format, colour bar, sequence,
// 5-bar scale and the scale intensity knob.
TEST_F(KnobPage, VectorItemsReachTheTaskWithTheirRequestKind)
{
    const std::vector<int> redraw = {3, 4, 5, 11, 12, 13, 14, 15, 16, 19, 20, 21, 23, 25, 26, 28, 36, 37, 42};
    mode(MODE_VECTOR);
    for (int tag = 0; tag < 256; tag++) {
        clear_records();
        window->menuTaskLog.clear();
        window->scaleTextLog.clear();
        window->TagVectorExec(short(tag), nullptr);
        ASSERT_EQ(window->menuTaskLog.size(), 1u) << "item " << tag;
        const T_MENU2TASK &r = window->menuTaskLog.back();
        const bool known = tag >= 1 && tag <= 47;
        const bool redrawn = known && std::find(redraw.begin(), redraw.end(), tag) != redraw.end();
        EXPECT_EQ(r.task, 1) << "item " << tag;
        EXPECT_EQ(r.tag, known ? tag : 0) << "item " << tag;
        EXPECT_EQ(r.kind, redrawn ? 2 : 1) << "item " << tag;
        EXPECT_EQ(r.value, 255) << "item " << tag;
        // The component graticule's target labels are drawn again, or not.
        EXPECT_EQ(!window->scaleTextLog.empty(), redrawn) << "item " << tag;
    }
    sent();
}

// GAIN MAG opens its list; each further press takes the next entry, which
// reaches the window's magnification in the mirror and c_core.
TEST_F(KnobPage, GainMagKeysOpenTheirListsAndSetTheMagnification)
{
    struct Case {
        short mode;
        TOP *page;
        std::vector<std::string> lines;
        int id;
        int16_t *mirror;
    };
    const Case cases[] = {
        {MODE_VECTOR, vectorGainMenu, {"X1", "X5", "IQ-MAG"}, 764, &last_mem_area.lstPresetData[0].pstVector.gainMag},
        {MODE_WFM, waveGainMenu, {"X1", "X5"}, 714, &last_mem_area.lstPresetData[0].pstWfm.gainMag},
    };
    for (const Case &c : cases) {
        mode(c.mode);
        realDisp = c.page;
        realPopDisp = nullptr;
        window->MenuDisp(1, 0);
        ASSERT_EQ(realPopDisp, c.page[1].pop) << c.id;
        EXPECT_EQ(offered(realPopDisp), c.lines);
        EXPECT_TRUE(only(sent(), {c.id}).empty());
        window->MenuDisp(1, 0);
        EXPECT_EQ(only(sent(), {c.id}), (std::vector<Set>{{c.id, 0, 1}}));
        EXPECT_EQ(*c.mirror, 1) << c.id;
    }
    EXPECT_EQ(window->GetVectorGainMag(0), 1);
    EXPECT_EQ(window->GetWaveGainMag(0), 1);
}

// Through the keys: SWEEP MAG ACTIVE in 1H, then 2H without overlay gives
// X1 (725 = 0), and the 2H list withholds ACTIVE. On a dual-link input the
// colour-matrix list skips YCbCr. REF SET stores the span of the cursors.
TEST_F(KnobPage, SweepMatrixAndCursorKeysFollowTheDrawingHandler)
{
    mode(MODE_WFM);
    window->TagWaveDispExec(0, nullptr);
    realDisp = waveGainMenu;
    EXPECT_EQ(offered(waveGainMenu[3].pop), (std::vector<std::string>{"X1", "X10", "X20", "ACTIVE", "BLANK"}));
    for (int press = 0; press < 4; press++)  // the list, then X10, X20, ACTIVE
        window->MenuDisp(3, 0);
    EXPECT_EQ(tWaveD.sweepMagH, 3);
    sent();
    window->MenuDisp(4, 0);
    window->MenuDisp(4, 0);  // 2H
    EXPECT_EQ(only(sent(), {719, 725}), (std::vector<Set>{{719, 0, 1}, {725, 0, 0}}));
    EXPECT_EQ(offered(waveGainMenu[3].pop), (std::vector<std::string>{"X1", "X10", "X20", "BLANK"}));

    tSdiConfigD.linkFormat = 1;
    window->TagWaveDispExec(0, nullptr);
    EXPECT_EQ(tWaveD.clrMatrix, 1);
    EXPECT_EQ(offered(waveColorMatrixMenu[0].pop), (std::vector<std::string>{"GBR", "RGB", "COMPOSITE"}));
    realDisp = waveColorMatrixMenu;
    realPopDisp = nullptr;
    sent();
    for (int press = 0; press < 4; press++)  // the list, then RGB, COMPOSITE, GBR again
        window->MenuDisp(0, 0);
    EXPECT_EQ(only(sent(), {695}), (std::vector<Set>{{695, 0, 2}, {695, 0, 3}, {695, 0, 1}}));

    tWaveD.curXYsel = 1;
    tWaveD.curUnitY = 2;
    tWaveD.curValYRef = 100;
    tWaveD.curValYDelta = 40;
    window->TagWaveDispExec(0, nullptr);
    realDisp = waveCursorMenu;
    realPopDisp = nullptr;
    window->MenuDisp(4, 0);
    EXPECT_EQ(tDispQt.wfmCursorYSpan[0], -60);
}

// A list's line n stores value n, so each line must name what the drawing
// code makes of that value: line select, cursors, the centre marker, the Y
// trace, the I/Q axes, the CIE colour chart, the eye's automatic
// measurement are on at 0; the colour bar 0 is 100 %; the safe boxes take
// their table's fractions at 0 and 1 and none at 2; the gamut pattern and
// the special forms are named by their value.
TEST_F(KnobPage, ListLinesNameWhatTheirValuesDo)
{
    mode(MODE_WFM);
    tWaveD.clrMatrix = 1;  // GBR: the YGBR key is shown
    window->TagWaveDispExec(0, nullptr);
    using Lines = std::vector<std::string>;
    const struct {
        const char *key;
        const TOP &top;
        Lines lines;
    } cases[] = {
        {"wfm LINE SELECT", waveLineMenu[0], {"ON", "OFF"}},
        {"wfm CURSOR", waveCursorMenu[0], {"ON", "OFF"}},
        {"wfm YGBR", waveColorMatrixMenu[1], {"ON", "OFF"}},
        {"wfm SPECIAL FORM", waveArrangeMenu[3], {"NORMAL", "TIMING", "AB OVERLAY", "4Y PARADE"}},
        {"vector IQ AXIS", vectorIntenMenu[3], {"ON", "OFF"}},
        {"vector LINE SELECT", vectorLineMenu[0], {"ON", "OFF"}},
        {"vector COLOR BAR", vectorColorMatrixMenu[3], {"100%", "75%"}},
        {"CIE COLOR", vectorCieScaleMenu[1], {"ON", "OFF"}},
        {"picture CENTER", pictureMarkerMenu[3], {"ON", "OFF"}},
        {"picture SAFE ACTION", pictureMarkerMenu[1], {"93%", "90%", "OFF"}},
        {"picture SAFE TITLE", pictureMarkerMenu[2], {"90%", "80%", "OFF"}},
        {"picture GAMUT PATTERN", pictureDisplayMenu[3], {"WHITE", "RED", "MESH"}},
        {"eye AUTO MEASURE", eyeEyeMenu[0], {"ON", "OFF"}},
        {"eye CURSOR", eyeCursorMenu[0], {"ON", "OFF"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(offered(c.top.pop), c.lines) << c.key;
}

// 1080i, YCbCr, H sweep: the sub-page keys the drawing handler hides.
TEST_F(KnobPage, SubPageKeysFollowTheHiddenStates)
{
    mode(MODE_WFM);
    ASSERT_EQ(window->GetInterProg(0), 0);
    tWaveD.curXYsel = 1;
    for (short unit : {0, 2}) {
        tWaveD.curUnitY = unit;
        window->TagWaveDispExec(0, nullptr);
        EXPECT_TRUE(hidden(waveGainMenu[5]));                 // sweep FIELD
        EXPECT_FALSE(hidden(waveGainMenu[4]));                // H_SWEEP
        EXPECT_FALSE(hidden(waveLineMenu[1]));                // line FIELD
        EXPECT_EQ(hidden(waveCursorMenu[4]), unit != 2);      // REF SET
        EXPECT_TRUE(hidden(waveColorMatrixMenu[4]));          // SETUP
        EXPECT_TRUE(hidden(waveColorMatrixMenu[1]));          // YGBR
        EXPECT_TRUE(hidden(waveIntenMenu[4]));                // 75%COLOR SCALE
        EXPECT_EQ(offered(waveCursorMenu[2].pop), (std::vector<std::string>{"mV", "%", "R%", "DEC", "HEX"}));
    }
    tWaveD.clrMatrix = 1;  // GBR: YGBR on/off, 150% but no 255 or FF
    window->TagWaveDispExec(0, nullptr);
    EXPECT_FALSE(hidden(waveColorMatrixMenu[1]));
    EXPECT_EQ(offered(waveColorMatrixMenu[1].pop), (std::vector<std::string>{"ON", "OFF"}));
    EXPECT_EQ(offered(waveIntenMenu[3].pop), (std::vector<std::string>{"HDV,SD%", "HDV,SDV", "HD%,SD%", "150%",
                                                                        "1023", "3FF", "1023,255"}));

    mode(MODE_VECTOR);
    tVectorD.clrMatrix = 0;  // COMPONENT
    window->TagVectorDispExec(0, nullptr);
    EXPECT_TRUE(hidden(vectorColorMatrixMenu[2]));  // SETUP
    EXPECT_FALSE(hidden(vectorLineMenu[1]));
    tVectorD.modeVec5bar = 2;  // histogram, LUMA: no R, G, B
    window->TagVectorDispExec(0, nullptr);
    EXPECT_TRUE(hidden(vectorTopMenu0[1]));
    EXPECT_EQ(offered(vectorTopMenu0[0].pop), (std::vector<std::string>{"LUMA", "ALIGN", "MIX"}));
}

// The scale units the colour matrix withholds are forced back to 0; the
// others stay.
TEST_F(KnobPage, ScaleUnitsTheMatrixWithholdsAreReset)
{
    mode(MODE_WFM);
    struct Case {
        short matrix, unit;
        bool reset;
    };
    for (const Case &c : {Case{1, 3, false}, Case{1, 4, true}, Case{1, 5, true}, Case{1, 6, false},
                          Case{0, 3, true}, Case{0, 8, false}, Case{3, 2, false}, Case{3, 6, true}}) {
        tWaveD.clrMatrix = c.matrix;
        tWaveD.scaleUnit = c.unit;
        sent();
        window->TagWaveDispExec(0, nullptr);
        EXPECT_EQ(tWaveD.scaleUnit, c.reset ? 0 : c.unit) << c.matrix << " " << c.unit;
        EXPECT_EQ(only(sent(), {699}).size(), c.reset ? 1u : 0u) << c.matrix << " " << c.unit;
    }
}

// --- option pages --------------------------------------------------------------------

// With the option pages on, entering the top page loads the default option
// keys; the sweep key follows its live label.
TEST_F(KnobPage, OptionPagesLoadTheirDefaults)
{
    window->topPageSetFlag = 1;
    mode(MODE_WFM);
    window->TagWaveDispExec(0, nullptr);
    TOP *page = waveTopMenu;
    window->MenuTop2Top(&page);
    EXPECT_EQ(page, waveTopMenu);
    EXPECT_EQ(option_labels(waveTopMenu), (std::vector<std::string>{"GAIN VARIABLE", "GAIN MAG", "FILTER", "SWEEP",
                                                                     "H_SWEEP", "SWEEP MAG"}));
    tWaveD.sweepMode = 1;
    window->TagWaveDispExec(0, nullptr);
    EXPECT_EQ(label(waveTopMenu[4]), "V_SWEEP");

    mode(MODE_VECTOR);
    last_mem_area.lstPresetData[0].pstVector.modeVec5bar = 3;
    page = vectorTopMenu;
    window->MenuTop2Top(&page);
    EXPECT_EQ(option_labels(vectorTopMenu), (std::vector<std::string>{"TRIANGLE", "COLOR", "TEMP SCALE", "MODE",
                                                                       "GAMMA", "FILTER"}));
    last_mem_area.lstPresetData[0].pstVector.modeVec5bar = 1;  // 5-bar: keys 2-5 emptied
    window->MenuTop2Top(&page);
    EXPECT_EQ(option_labels(vectorTopMenu), (std::vector<std::string>{"SCALE", "SEQUENCE", "", "", "", ""}));

    window->topPageSetFlag = 0;
    last_mem_area.lstPresetData[0].pstVector.modeVec5bar = 3;
    page = vectorTopMenu;
    window->MenuTop2Top(&page);
    EXPECT_EQ(page, vectorTopMenu0);
    EXPECT_EQ(label(vectorTopMenu0[0]), "SCALE");
}

// An editor copy of an entry with a list records the assignment and opens
// that list from the option key; an empty option key does not navigate.
TEST_F(KnobPage, OptionKeyCopiedFromAListEntryOpensTheList)
{
    window->topPageSetFlag = 1;
    mode(MODE_VECTOR);
    window->optionPageIndex = 1;
    window->optionColumn = 4;
    window->MenuOptionEmpty(1);
    window->MenuOptionCopy(2, vectorTopMenu2[4], 1);
    EXPECT_EQ(tDispQt.optionMenuCopy[3][2], 1);
    EXPECT_EQ(tDispQt.optionMenuCopy[4][2], 1);
    EXPECT_EQ(tDispQt.optionMenuCopy[5][2], 4);
    EXPECT_EQ(label(vectorTopMenu[2]), "DISPLAY");
    realDisp = vectorTopMenu;
    window->MenuDisp(2, 0);
    ASSERT_NE(realPopDisp, nullptr);
    EXPECT_EQ(realPopDisp->next, vectorTopMenu2[4].pop->next);
    realPopDisp = nullptr;
    window->MenuDisp(3, 0);
    EXPECT_EQ(realDisp, vectorTopMenu);
    EXPECT_EQ(realPopDisp, nullptr);
}

// The option editor: Home shows the source row, the knob moves its cursor,
// a soft key puts the entry under it onto that option key. A label longer
// than the name slot is cut to it.
TEST_F(KnobPage, OptionEditorPutsTheSourceEntryOnASoftKey)
{
    window->topPageSetFlag = 1;
    mode(MODE_WFM);
    window->key_command(4112);  // Home
    ASSERT_EQ(window->optionRowFlag, 1);
    window->func_nob_set(MODE_WFM, 1);
    ASSERT_EQ(window->topSubDisp, waveParamMenu1);
    ASSERT_EQ(window->optionColumn, 1);
    window->key_command(4146);  // F3
    EXPECT_EQ(label(waveTopMenu[2]), "SCALE INTEN");
    EXPECT_EQ(tDispQt.optionMenuCopy[0][2], 1);
    EXPECT_EQ(tDispQt.optionMenuCopy[1][2], 0);
    EXPECT_EQ(tDispQt.optionMenuCopy[2][2], 1);

    TOP entry = waveParamMenu1[0];
    entry.line1 = "A LABEL OF TWENTY-FIVE CH";
    window->MenuOptionCopy(0, entry, MODE_WFM);
    EXPECT_EQ(std::string(waveTopMenu[0].line1), "A LABEL OF TWENTY-F");
}

// --- recall page ----------------------------------------------------------------------

// The recall keys show the preset numbers, the value lines the first line
// of each preset file ("NO.  1" reads "0.ktg"); "more" after 55-60 wraps.
TEST_F(KnobPage, RecallPageShowsPresetNumbersAndNames)
{
    mkdir("/mnt/pst/PST", 0755);
    for (int n = 0; n < 6; n++) {
        const std::string path = "/mnt/pst/PST/" + std::to_string(n) + ".ktg";
        if (n == 3) {
            remove(path.c_str());
            continue;
        }
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fprintf(f, "PRESET %d\nsettings\n", n);
        fclose(f);
    }
    last_mem_area.lstPanel.presetMode = 2;
    realDisp = recallTopMenu;
    tDispQt.recallNumber = 54;
    window->TagRecallDispExec(0, nullptr);
    EXPECT_STREQ(tRecallFunc[0] + 1, "NO. 55");
    window->TagRecallDispExec(7, nullptr);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(std::string(tRecallFunc[k] + 1), "NO.  " + std::to_string(k + 1));
        EXPECT_EQ(std::string(window->MenuPresetStatusGet(k)), k == 3 ? "" : "PRESET " + std::to_string(k));
    }
    window->RecallNumberCalc(-1);
    EXPECT_EQ(tDispQt.recallNumber, 54);
    tDispQt.recallNumber = 0;
}

} // namespace
