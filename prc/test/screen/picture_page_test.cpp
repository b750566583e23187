// The SDI picture page and picture task on the offscreen main window
// against a fake c_core that records what is sent: what the drawing
// handler forces back, the caption page left by other windows, the knob
// items, the STOPLUX table read from the USB memory through the page keys
// and the bounded waits of the CS log store.

#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "QD_Stoplux.h"
#include "QD_TaskScale.h"
#include "QD_menu_pages.h"
#include "fake_core.h"
#include "file_view.h"
#include "page_fixture.h"
#include "test_wait.h"

namespace {

using Set = std::tuple<int, int, int>;  // id, index, value

class PicturePage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        start_core();
        memset(&tPanel, 0, sizeof(tPanel));
        unit(0, BOARD_SDI);
        last_mem_area.lstSystem.sourceMode = 1;
        for (short w = 0; w < 4; w++) {
            last_mem_area.lstPresetData[w].pstDisplay.inputNo = w;
            last_mem_area.lstPresetData[w].pstDisplay.mode = MODE_PICTURE;
        }
        make_window();
        tDispQt.menuCopyEnable = 1;  // the tasks store the working copies
        memset(&tPictureD, 0, sizeof(tPictureD));
        memset(&tSdiConfigD, 0, sizeof(tSdiConfigD));
        memset(&tStatusD, 0, sizeof(tStatusD));
        tDisplay.mode = MODE_PICTURE;
        key_wait_time_percent = 5;  // the 10 s bounds last 500 ms
        sent();
    }
    void TearDown() override
    {
        PageTest::TearDown();
        audio_data = nullptr;
    }
    T_PICTURE &mirror(short w) { return last_mem_area.lstPresetData[w].pstPicture; }
};

// --- drawing handler ---------------------------------------------------------------

struct LinkCase {
    const char *name;
    short linkFormat, scan, pix, system, frequency;
    bool sizeForced;  // REAL is not offered
};
void PrintTo(const LinkCase &c, std::ostream *os) { *os << c.name; }

class PictureLinks : public PicturePage, public ::testing::WithParamInterface<LinkCase> {};

// Other links than single take the AFD markers off and set AFD aspect info
// once; REAL becomes FIT only where the format (60-62) does not offer it.
TEST_P(PictureLinks, DrawingForcesTheSettingsOnce)
{
    const LinkCase &c = GetParam();
    T_SDI_CONFIG &cfg = last_mem_area.lstConfigInput[0].pstSdiConfig;
    cfg.linkFormat = tSdiConfigD.linkFormat = c.linkFormat;
    cfg.dualLinkScan = c.scan;
    cfg.dualLinkPix = c.pix;
    cfg.dualLinkSystem = c.system;
    last_mem_area.lstPresetData[0].pstSdiCommon.fmtFrequency = c.frequency;
    tPictureD.size = 1;
    tPictureD.afdMarkerHd = 5;
    tPictureD.afdMarkerSd = 4;
    window->TagPictureDispExec(0, nullptr);
    const std::vector<Set> forced = only(sent(), {813, 814, 824, 845});
    if (c.linkFormat == 0) {
        EXPECT_TRUE(forced.empty());
        EXPECT_EQ(tPictureDisp[24], 0);  // SUPER IMPOSE
        EXPECT_EQ(tPictureDisp[82], 0);  // AFD ASPECT INFO
        return;
    }
    std::vector<Set> want;
    if (c.sizeForced)
        want.push_back({824, 0, 0});
    want.insert(want.end(), {{813, 0, 0}, {814, 0, 0}, {845, 0, 1}});
    EXPECT_EQ(forced, want);
    EXPECT_EQ(tPictureD.size, c.sizeForced ? 0 : 1);
    EXPECT_EQ(mirror(0).afdAspectInfo, 1);
    EXPECT_EQ(tPictureDisp[58], c.sizeForced ? 0 : 1);  // SIZE list without REAL
    EXPECT_EQ(tPictureDisp[56], c.sizeForced ? 1 : 0);
    EXPECT_EQ(tPictureDisp[24], 1);
    EXPECT_EQ(tPictureDisp[82], 1);
    window->TagPictureDispExec(0, nullptr);
    EXPECT_TRUE(only(sent(), {813, 814, 824, 845}).empty());
}

INSTANTIATE_TEST_SUITE_P(Links, PictureLinks,
                         ::testing::Values(LinkCase{"Single", 0, 0, 0, 0, 0, false},
                                           LinkCase{"DualFormat60", 1, 2, 0, 1, 0, true},
                                           LinkCase{"DualFormat62", 1, 2, 0, 1, 2, true},
                                           LinkCase{"DualFormat38", 1, 2, 0, 0, 3, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The sub-page keys follow the flag setter: MENU OFF only in the single
// layout, SAFE ACTION / TITLE or SHADOW by the AFD marker, CAL by the gamma,
// UPPER% and LOWER% with HUEMAP on; a dual link at format 60 withholds REAL.
TEST_F(PicturePage, SubPageKeysFollowTheFlagSetter)
{
    struct Case {
        short multiSel, afd, gamma, huemap;
    };
    for (const Case &c : {Case{1, 0, 0, 0}, Case{0, 5, 2, 1}}) {
        tPanel.displayMultiSel = c.multiSel;
        tPictureD.afdMarkerHd = c.afd;
        tPictureD.slSelGamma = c.gamma;
        tPictureD.huemap = c.huemap;
        window->TagPictureDispExec(0, nullptr);
        EXPECT_EQ(hidden(pictureTopMenu[5]), c.multiSel != 1);
        EXPECT_EQ(hidden(pictureMarkerMenu[1]), c.afd == 5);
        EXPECT_EQ(hidden(pictureMarkerMenu[2]), c.afd == 5);
        EXPECT_EQ(hidden(pictureMarkerMenu[5]), c.afd != 5);
        EXPECT_EQ(hidden(pictureSL_FStopMenu[5]), c.gamma == 0);
        EXPECT_EQ(hidden(pictureHmMenu[1]), c.huemap == 0);
        EXPECT_EQ(hidden(pictureHmMenu[2]), c.huemap == 0);
    }
    EXPECT_EQ(offered(pictureDisplayMenu[0].pop), (std::vector<std::string>{"FIT", "REAL", "FULL"}));
    T_SDI_CONFIG &cfg = last_mem_area.lstConfigInput[0].pstSdiConfig;
    cfg.linkFormat = tSdiConfigD.linkFormat = 1;
    cfg.dualLinkScan = 2;
    cfg.dualLinkPix = 0;
    cfg.dualLinkSystem = 1;
    last_mem_area.lstPresetData[0].pstSdiCommon.fmtFrequency = 0;
    window->TagPictureDispExec(0, nullptr);
    ASSERT_EQ(tPictureDisp[58], 0) << window->GetFormat(0);
    EXPECT_EQ(offered(pictureDisplayMenu[0].pop), (std::vector<std::string>{"FIT", "FULL"}));

    // MENU OFF: the picture fills the screen (13 = 0).
    tPanel.displayMultiSel = 1;
    window->TagPictureDispExec(0, nullptr);
    sent();
    realDisp = pictureTopMenu;
    window->MenuDisp(5, 0);
    EXPECT_EQ(only(sent(), {13}), (std::vector<Set>{{13, 0, 0}}));
}

// Without a loudness unit the loudness mode goes off in all four windows,
// and the CS log clear key reads CLEAR; with one it stays, with its
// LOG/CHART label.
TEST_F(PicturePage, LoudnessModeNeedsALoudnessUnit)
{
    unit(1, BOARD_AUDIO);
    window->TagPictureDispExec(0, nullptr);
    EXPECT_EQ(only(sent(), {928}), (std::vector<Set>{{928, 0, 1}, {928, 1, 1}, {928, 2, 1}, {928, 3, 1}}));
    for (short w = 0; w < 4; w++)
        EXPECT_EQ(mirror(w).csLoudMode, 1) << w;
    EXPECT_EQ(tPictureD.csLoudMode, 1);
    EXPECT_STREQ(pictureCsLogClrName1, "CLEAR");
    EXPECT_STREQ(pictureCsLogClrName2, "");
    EXPECT_EQ(tPictureDisp[88], 1);
    window->TagPictureDispExec(0, nullptr);
    EXPECT_TRUE(only(sent(), {928}).empty());

    unit(1, BOARD_AUDIO_LOUD);
    tPictureD.csLoudMode = 0;
    window->TagPictureDispExec(0, nullptr);
    EXPECT_TRUE(only(sent(), {928}).empty());
    EXPECT_STREQ(pictureCsLogClrName1, "LOG/CHART");
    EXPECT_STREQ(pictureCsLogClrName2, "CLEAR");
    EXPECT_EQ(tPictureDisp[88], 0);
}

// The line page's AV PHASE key (F6) leads to the SDI unit's lip-sync
// measurement: shown for the SDI unit beside an audio unit on a single
// link; the 3G-SDI unit has no AV phase setup.
TEST_F(PicturePage, AvPhaseKeyOnlyForTheSdiUnitBesideAnAudioUnit)
{
    struct Case {
        const char *what;
        int16_t real, audio, linkFormat;
        bool shown;
    };
    const Case cases[] = {
        {"SDI unit, audio unit", BOARD_SDI, BOARD_AUDIO, 0, true},
        {"SDI unit, loudness unit, 3G link", BOARD_SDI, BOARD_AUDIO_LOUD, 3, true},
        {"3G-SDI unit, audio unit", BOARD_3G_SDI, BOARD_AUDIO, 0, false},
        {"3G-SDI unit, audio unit, 3G link", BOARD_3G_SDI, BOARD_AUDIO, 3, false},
        {"SDI unit, no audio unit", BOARD_SDI, 63, 0, false},
        {"SDI unit, audio unit, dual link", BOARD_SDI, BOARD_AUDIO, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        unit(0, BOARD_SDI, c.real);
        unit(1, c.audio);
        tSdiConfigD.linkFormat = last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat = c.linkFormat;
        window->TagPictureDispExec(0, nullptr);
        EXPECT_EQ(tPictureDisp[92], c.shown ? 0 : 1);
    }
}

// --- soft-key handler and task ---------------------------------------------------------

// SUPER IMPOSE in window 0 sends windows 1 and 2 from the caption page back
// to the top page in mode 0 with its page code; window 3 on another page
// keeps its mode; then window 0 takes mode 1 and the caption clear goes out.
TEST_F(PicturePage, SuperImposeReturnsTheOtherWindowsFromTheCaptionPage)
{
    chRealDisp[1] = chRealDisp[2] = pictureCcMenu;
    chRealDisp[3] = pictureMarkerMenu;
    for (short w = 1; w < 4; w++)
        mirror(w).mode = 1;
    window->TagPictureExec(23, nullptr);
    EXPECT_EQ(chRealDisp[1], pictureTopMenu);
    EXPECT_EQ(chRealDisp[2], pictureTopMenu);
    EXPECT_EQ(chRealDisp[3], pictureMarkerMenu);
    EXPECT_EQ((std::vector<short>{mirror(0).mode, mirror(1).mode, mirror(2).mode, mirror(3).mode}),
              (std::vector<short>{1, 0, 0, 1}));
    EXPECT_EQ(only(sent(), {849, 935}),
              (std::vector<Set>{{849, 1, 0}, {849, 2, 0}, {849, 0, 1}, {935, 0, 0}}));
    const auto top = std::find_if(std::begin(tEtcRecall), std::end(tEtcRecall),
                                  [](const T_ETC_RECALL &r) { return r.page == pictureTopMenu; });
    ASSERT_NE(top, std::end(tEtcRecall));
    const T_DISPLAY &d = last_mem_area.lstPresetData[1].pstDisplay;
    EXPECT_EQ(d.menuUp * 256 + d.menuDown, top->code);
}

struct KnobCase {
    uint8_t item;
    int id;
    int16_t T_PICTURE::*picture;        // the stored value, or
    int16_t T_STATUS_SDI::*status;
};

// Knob items send the window's stored value, not the request's.
TEST_F(PicturePage, KnobItemsSendTheStoredValue)
{
    const KnobCase cases[] = {
        {96, 805, &T_PICTURE::brightness, nullptr},   {103, 812, &T_PICTURE::biasB, nullptr},
        {107, 837, &T_PICTURE::vposValue, nullptr},   {108, 848, &T_PICTURE::shadow, nullptr},
        {113, 923, &T_PICTURE::csLogVar, nullptr},    {117, 957, nullptr, &T_STATUS_SDI::avPhase_line},
        {119, 959, nullptr, &T_STATUS_SDI::avPhase_right},
    };
    short v = 37;
    for (const KnobCase &c : cases) {
        if (c.picture)
            tPictureD.*c.picture = ++v;
        else
            tStatusD.*c.status = last_mem_area.lstPresetData[0].pstStatSdi.*c.status = ++v;
        window->TagPictureExec(c.item, nullptr);
        EXPECT_EQ(only(sent(), {c.id}), (std::vector<Set>{{c.id, 0, v}})) << int(c.item);
    }
}

// --- STOPLUX table through the page keys ----------------------------------------------

// A table file whose every entry is its own index; a file not written whole
// fails the case that needs it, named.
void write_table(const std::string &path, const std::string &name)
{
    std::ofstream out(path, std::ios::binary);
    out << "NAME:" << name << "\r\nTYPE:1\r\n";
    for (int i = 0; i < 4096; i++)
        out << i << "\t" << i << "\r\n";
    out.close();
    ASSERT_FALSE(out.fail()) << "the table file " << path << " is not written";
}

// USB MEMORY opens the table list; READ FILE copies the chosen ".slx" into
// table 2 and loads it: its name in the gamma pop-up, the variant with one
// file table shown. Loaded, READ FILE asks first (OVER WR page) and loads
// only on YES; a copy that fails keeps its message in the list.
TEST_F(PicturePage, ReadFileLoadsTheTableChosenOnTheUsbMemory)
{
    key_wait_time_percent = 100;  // "cp" and "sync" may take long on a busy machine
    for (int n = 0; n < SLOG_TABLES; n++)
        remove(("/mnt/pst/" + std::to_string(n) + ".slx").c_str());
    for (short n = 0; n < SLOG_TABLES; n++)
        window->LoadS_logGet(&tSlog, n);
    write_table("/mnt/ext/camera a.slx", "CAMERA A");
    tSystemD.slParmNumber = 2;
    realDisp = pictureTopNextMenu;
    window->MenuDisp(5, 0);  // USB MEMORY
    ASSERT_NE(window->tabFileView, nullptr);
    EXPECT_EQ(tSlog.filePageOpen, 1);
    ASSERT_EQ(realDisp, pictureCfMenu);

    window->MenuDisp(1, 0);  // READ FILE
    ASSERT_TRUE(QTest::qWaitFor([] { return tSlog.loaded[2] == 1; }, test_wait::scaled_ms(60000)));
    QTest::qWait(50);
    struct stat st;
    EXPECT_EQ(stat("/mnt/pst/2.slx", &st), 0);
    EXPECT_STREQ(pictureGammaPopName[0], " CAMERA A ");
    EXPECT_EQ(shown_pop_lines(&picturePopGammaMenu),
              (std::vector<std::string>{"0.45", "USER1", "USER2", "USER3", " CAMERA A "}));
    EXPECT_EQ(tPictureDisp[PICTURE_DISP_SLOG_COUNT], 1);
    for (int c = 0; c <= SLOG_TABLES; c++)
        EXPECT_EQ(tPictureDisp[PICTURE_DISP_GAMMA_VARIANT + c], c == 1 ? 0 : 1) << c;
    EXPECT_EQ(window->tabFileView->Message(), "");
    EXPECT_EQ(realDisp, pictureCfMenu);

    write_table("/mnt/ext/camera a.slx", "CAMERA B");
    window->MenuDisp(1, 0);  // READ FILE of a loaded table: asks first
    EXPECT_EQ(realDisp, pictureWrMenu);
    QTest::qWait(300);
    EXPECT_EQ(tSlog.name[2], "CAMERA A\r\n");
    window->MenuDisp(0, 0);  // OVER WR YES
    ASSERT_TRUE(QTest::qWaitFor([] { return tSlog.name[2] == "CAMERA B\r\n"; }, test_wait::scaled_ms(60000)));
    EXPECT_EQ(realDisp, pictureCfMenu);

    remove("/mnt/ext/camera a.slx");  // gone after the list was made
    tSystemD.slParmNumber = 3;
    window->MenuDisp(1, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->tabFileView->Message() == "Table copy failed."; }, test_wait::scaled_ms(60000)));
    QTest::qWait(300);
    EXPECT_EQ(window->tabFileView->Message(), "Table copy failed.");
    EXPECT_EQ(tSlog.loaded[3], 0);
}

// The gamma list shows the variant of the count of loaded tables: the
// built-in choices, then the tables' names in table order; a choice of a
// file table reads as its name.
TEST_F(PicturePage, GammaListShowsTheLoadedTables)
{
    const std::vector<std::string> builtIn = {"0.45", "USER1", "USER2", "USER3"};
    for (int count : {0, 1, 5}) {
        std::vector<std::string> want = builtIn;
        for (int n = 0; n < SLOG_TABLES; n++) {
            const std::string path = "/mnt/pst/" + std::to_string(n) + ".slx";
            remove(path.c_str());
            if (n < count) {
                write_table(path, "TABLE " + std::to_string(n));
                want.push_back(" TABLE " + std::to_string(n) + "  ");
            }
        }
        for (short n = 0; n < SLOG_TABLES; n++)
            window->LoadS_logGet(&tSlog, n);
        EXPECT_EQ(shown_pop_lines(&picturePopGammaMenu), want) << count << " tables";
        realDisp = pictureSL_FStopMenu;
        tPictureD.slSelGamma = short(3 + count);
        EXPECT_STREQ(window->MenuPopStatusGet(4), want.back().c_str()) << count << " tables";
    }
    for (int n = 0; n < SLOG_TABLES; n++)
        remove(("/mnt/pst/" + std::to_string(n) + ".slx").c_str());
}

// 18% REF SET takes the level at the sample point as the reference of the
// gamma in use: with a loaded STOPLUX table chosen (gamma 4 on: the loaded
// tables in table order), the reference of that table (906 + 4 + its
// number), so that the readout reads 0.0 there and a level of twice the
// light one stop more. A choice past the loaded tables has no reference.
TEST_F(PicturePage, ReferenceSetOfALoadedStopluxTable)
{
    for (int n = 0; n < SLOG_TABLES; n++) {
        const std::string path = "/mnt/pst/" + std::to_string(n) + ".slx";
        remove(path.c_str());
        if (n == 1 || n == 3)
            write_table(path, "TABLE " + std::to_string(n));  // light = 4 x level: twice the level, one stop
    }
    set_format(0, 2);
    T_PICTURE &pic = mirror(0);
    // F.D FUNCTION (f-stop), the sample point mid-picture; the working copy
    // alike, which the page's task stores.
    for (T_PICTURE *p : {&pic, &tPictureD})
        p->mode = 2, p->lineValue = 100, p->slSampleVal = 1240;
    comm->F_Stop_Main_Ena[0] = 1;
    // The f-stop text of one readout refresh at `level`.
    auto readout = [&](short level) {
        comm->F_Stop_Main[0] = level;
        window->textLog.clear();
        window->WriteParam(0);
        for (const MainWindow::TextCall &t : window->textLog)
            if (t.text == "****" || (t.text.size() == 5 && t.text[3] == '.'))
                return t.text;
        return std::string();
    };
    struct Case {
        int16_t gamma;
        int reference;  // the reference set, -1 none
    } cases[] = {{4, 5}, {5, 7}, {6, -1}, {0, 0}};
    for (const Case &c : cases) {
        for (short n = 0; n < SLOG_TABLES; n++)
            window->LoadS_logGet(&tSlog, n);
        pic.slSelGamma = tPictureD.slSelGamma = c.gamma;
        window->TagPictureDispExec(0, nullptr);  // the window's table follows the choice
        memset(pic.slFDispRef, 0, sizeof(pic.slFDispRef));
        memset(tPictureD.slFDispRef, 0, sizeof(tPictureD.slFDispRef));
        const std::string unset = readout(200);  // the level at the sample point, before the key
        if (c.reference >= 4)
            EXPECT_EQ(unset, "  9.6") << "gamma " << c.gamma;  // log2(4 x 200) against a reference of 0
        sent();
        const size_t before = core->requests().size();
        realDisp = pictureSL_FStopMenu;
        window->MenuDisp(3, 0);  // 18% REF_SET
        EXPECT_EQ(only(sent(), {931}).size(), 1u) << "gamma " << c.gamma;
        const std::vector<GUI_MSG_ST> requests = core->requests();
        std::vector<float> references(9, -1);
        for (size_t i = before; i < requests.size(); i++)
            if (!requests[i].getf && requests[i].action >= 906 && requests[i].action <= 914)
                references[requests[i].action - 906] = requests[i].param.flt_par;
        for (int f = 0; f < 9; f++) {
            if (f == c.reference)
                EXPECT_NE(references[f], 0) << "gamma " << c.gamma << ", reference " << f;
            else
                EXPECT_EQ(references[f], 0) << "gamma " << c.gamma << ", reference " << f;
            EXPECT_EQ(pic.slFDispRef[f], references[f]) << "gamma " << c.gamma << ", reference " << f;
        }
        if (c.reference < 0) {
            EXPECT_EQ(readout(200), "****") << "gamma " << c.gamma;
            continue;
        }
        EXPECT_EQ(readout(200), "  0.0") << "gamma " << c.gamma;
        if (c.reference >= 4)
            EXPECT_EQ(readout(400), "  1.0") << "gamma " << c.gamma;
    }
    for (int n = 0; n < SLOG_TABLES; n++)
        remove(("/mnt/pst/" + std::to_string(n) + ".slx").c_str());
    for (short n = 0; n < SLOG_TABLES; n++)
        window->LoadS_logGet(&tSlog, n);
}

// The aspect marker list by the input's class and link; the class's own
// marker is named 4:3 in HD, 16:9 in SD. A choice sets the marker of the
// class of the list shown.
TEST_F(PicturePage, AspectMarkerListByClassAndLink)
{
    struct Case {
        const char *what;
        short format, linkFormat;
        std::vector<std::string> lines;
        unsigned short id;  // the marker a choice sets
    };
    const Case cases[] = {
        {"HD single link", 0, 0, {"OFF", "14:9", "13:9", "   4:3", "2.39:1", "AFD"}, 813},
        {"SD single link", 22, 0, {"OFF", "  16:9", "14:9", "13:9", "AFD"}, 814},
        {"HD dual link", 0, 1, {"OFF", "14:9", "13:9", "   4:3", "2.39:1"}, 813},
        {"SD dual link", 22, 1, {"OFF", "  16:9", "14:9", "13:9"}, 814},
    };
    for (const Case &c : cases) {
        set_format(0, c.format);
        tSdiConfigD.linkFormat = c.linkFormat;
        tPictureD.afdMarkerHd = tPictureD.afdMarkerSd = 0;
        realDisp = pictureMarkerMenu;
        window->TagPictureDispExec(0, nullptr);
        EXPECT_EQ(shown_pop_lines(&picturePopAspectMenu), c.lines) << c.what;
        sent();
        window->listBoxTimedOut = 1;
        window->MenuDisp(0, 0);  // shows the list
        window->MenuDisp(0, 0);  // the next entry
        EXPECT_EQ(only(sent(), {813, 814}), (std::vector<Set>{{c.id, 0, 1}})) << c.what;
    }
}

// The name page of the CS log file: its six text keys reach the name-entry
// form, CHAR SET last; the up key applies the name and opens the list again.
TEST_F(PicturePage, CsLogNameKeysDriveTheNameEntry)
{
    realDisp = pictureCsLogCfMenu;
    window->MenuDisp(0, 0);  // NAME INPUT
    ASSERT_EQ(realDisp, pictureCsLogInputMenu);
    ASSERT_NE(window->tabNameInput, nullptr);
    window->pageHandlerLog.clear();
    for (unsigned short k = 0; k < 7; k++)
        window->MenuDisp(k, 0);
    std::vector<short> tags;
    for (const auto &c : window->pageHandlerLog)
        if (std::string(c.handler) == "TagPictureExec")
            tags.push_back(c.tag);
    EXPECT_EQ(tags, (std::vector<short>{70, 71, 72, 73, 74, 75, 76}));
    EXPECT_EQ(realDisp, pictureCsLogCfMenu);
    EXPECT_EQ(tDispQt.formNo, FILE_LIST_FORM);
}

// --- CS log store ----------------------------------------------------------------------

// The store names the file and asks c_core to write it; the file counter
// of window 0 runs on, 99 wrapping to 0, in all windows. Without c_core's
// answer the wait ends after its bound with a message in the list.
TEST_F(PicturePage, CsLogStoreWaitsBoundedForTheLog)
{
    tDispQt.fileKind = 17;
    tDispQt.logFileName = "CSLOG";
    tDispQt.currentFileName = &tDispQt.logFileName;
    tDispQt.csLogFileName = "CSLOG";  // the name the file is written under
    comm->usbMemoryFreeU = 1;         // room on the USB memory
    window->TabMake(10, 0);
    ASSERT_NE(window->tabFileView, nullptr);
    mirror(0).csLogAutoInc = tPictureD.csLogAutoInc = 0;
    mirror(0).csLogAutoIncCounter = tPictureD.csLogAutoIncCounter = 99;
    comm->logDone = 1;
    window->TagPictureExec(77, nullptr);
    EXPECT_EQ(comm->logDone, 0);
    EXPECT_EQ(only(sent(), {113}), (std::vector<Set>{{113, 0, 0}}));
    for (short w = 0; w < 4; w++)
        EXPECT_EQ(mirror(w).csLogAutoIncCounter, 0) << w;
    EXPECT_EQ(window->tabFileView->Message(), "Saving file - Please wait.");
    comm->logDone = 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->tabFileView->Message().isEmpty(); }, test_wait::scaled_ms(60000)));

    std::filesystem::remove_all("/mnt/ext/log");  // no overwrite question
    window->TagPictureExec(77, nullptr);
    EXPECT_EQ(mirror(0).csLogAutoIncCounter, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->tabFileView->Message() == "Log file not stored."; }, test_wait::scaled_ms(60000)));
    EXPECT_FALSE(window->KeyFrameOpen());
}

// With the loudness log, the chart stops first (544), then the CS log (113)
// and the loudness file (479) are written, each awaited, and the chart
// starts again (478); a chart that does not stop ends the store with a
// message and nothing written.
TEST_F(PicturePage, CsLogStoreWithTheLoudnessLog)
{
    auto audio = std::make_unique<AUDIO_DATA_ST>();
    memset(audio.get(), 0, sizeof(*audio));
    audio_data = audio.get();
    unit(1, BOARD_AUDIO_LOUD);
    mirror(0).csLoudMode = tPictureD.csLoudMode = 0;
    mirror(0).csLogAutoInc = tPictureD.csLogAutoInc = 1;
    last_mem_area.lstConfigInput[0].pstPicConfig.picCsTrigger = tPicConfigD.picCsTrigger = 1;
    last_mem_area.lstConfigInput[0].pstSdiConfig.infoTimeCode = tSdiConfigD.infoTimeCode = 1;
    tDispQt.fileKind = 17;
    tDispQt.logFileName = "CSLOG";
    tDispQt.currentFileName = &tDispQt.logFileName;
    tDispQt.csLogFileName = "CSLOG";  // the name the file is written under
    comm->usbMemoryFreeU = 1;         // room on the USB memory
    window->TabMake(10, 0);
    ASSERT_NE(window->tabFileView, nullptr);

    window->TagPictureExec(77, nullptr);
    QTest::qWait(100);
    EXPECT_EQ(only(sent(), {544, 113, 479, 478}), (std::vector<Set>{{544, 1, 0}}));
    audio->chart.flag.bit.disp = 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !only(sent(), {113}).empty(); }, test_wait::scaled_ms(60000)));
    EXPECT_EQ(std::string(comm->loudCsvName).substr(0, 3), "LO_");
    comm->logDone = 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !only(sent(), {479}).empty(); }, test_wait::scaled_ms(60000)));
    EXPECT_EQ(comm->loudDone, 0);
    comm->loudDone = 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->tabFileView->Message().isEmpty(); }, test_wait::scaled_ms(60000)));
    EXPECT_EQ(only(sent(), {478}), (std::vector<Set>{{478, 1, 0}}));

    audio->chart.flag.bit.disp = 0;
    std::remove("/mnt/ext/log/CS_CSLOG.TXT");  // no overwrite question
    window->TagPictureExec(77, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->tabFileView->Message() == "Loudness chart did not stop."; }, test_wait::scaled_ms(60000)));
    EXPECT_TRUE(only(sent(), {113, 479}).empty());
}

// Each return key sets the picture mode of the page it returns to (849),
// and the CS log keys that open their pages set theirs.
TEST_F(PicturePage, ReturnKeysSetThePictureModeOfTheirPage)
{
    const struct {
        const char *what;
        TOP *page;
        short k;
        short mode;
    } cases[] = {
        {"up from the captions", pictureCcMenu, 6, 0},
        {"up from f_Stop DISPLAY", pictureSL_FStopMenu, 6, 0},
        {"up from %DISPLAY", pictureSL_PDisplayMenu, 6, 0},
        {"up from CAL", pictureSL_FStopCalMenu, 6, 2},
        {"up from AV PHASE", pictureAvPhaseMenu, 6, 0},
        {"CS LOG", pictureCcMenu, 4, 6},
        {"CS log USB MEMORY", pictureCsLogMenu, 5, 7},
        {"up from the CS log", pictureCsLogMenu, 6, 1},
        {"up from the CS log files", pictureCsLogCfMenu, 6, 6},
    };
    tPictureD.ccStd = mirror(0).ccStd = 2;  // ARIB: CS LOG shown
    window->TagPictureDispExec(0, nullptr);
    for (const auto &c : cases) {
        realDisp = c.page;
        sent();
        window->MenuDisp(c.k, 0);
        EXPECT_EQ(only(sent(), {849}), (std::vector<Set>{{849, 0, c.mode}})) << c.what;
    }
}

// The caption page: STANDARD offers the standards and hands the choice to
// every window; FORMAT and LANGUAGE offer the standard's entries and hand
// the choice to every window, LANGUAGE giving way to SERVICE DATA for SMPTE
// 708, its service on the knob; CLEAR only for ARIB captions.
TEST_F(PicturePage, CaptionKeysFollowTheStandard)
{
    for (short multiSel : {1, 0}) {
        tPanel.displayMultiSel = multiSel;
        window->TagPictureDispExec(0, nullptr);
        EXPECT_EQ(offered(pictureCcMenu[0].pop), (std::vector<std::string>{"OFF", "CC SMPTE", "CC ARIB"})) << multiSel;
    }
    realDisp = pictureCcMenu;
    realPopDisp = nullptr;
    window->MenuDisp(0, 0);
    sent();
    window->MenuDisp(0, 0);  // CC SMPTE
    EXPECT_EQ(only(sent(), {827}), (std::vector<Set>{{827, 0, 1}, {827, 1, 1}, {827, 2, 1}, {827, 3, 1}}));

    using Lines = std::vector<std::string>;
    const Lines smpteFmt{"608(708)", "608(608)", "VBI", "708"}, aribFmt{"HD", "SD", "ANALOG", "CELLULAR"};
    const Lines smpteLang{"CC1", "CC2", "CC3", "CC4", "TEXT1", "TEXT2", "TEXT3", "TEXT4"}, aribLang{"1", "2"};
    const struct {
        short std, fmt;
        bool language, service, clear;
        Lines formats, languages;
    } cases[] = {{0, 0, false, false, false, {}, {}},
                 {1, 0, true, false, false, smpteFmt, smpteLang},
                 {1, 3, false, true, false, smpteFmt, smpteLang},
                 {2, 0, true, false, true, aribFmt, aribLang}};
    for (const auto &c : cases) {
        tPictureD.ccStd = c.std;
        tPictureD.ccFmt_Smpte = c.fmt;
        window->TagPictureDispExec(0, nullptr);
        EXPECT_EQ(hidden(pictureCcMenu[2]), !c.language) << c.std << " " << c.fmt;
        EXPECT_EQ(hidden(pictureCcMenu[3]), !c.service) << c.std << " " << c.fmt;
        EXPECT_EQ(hidden(pictureCcMenu[5]), !c.clear) << c.std << " " << c.fmt;
        EXPECT_EQ(offered(pictureCcMenu[1].pop), c.formats) << c.std << " " << c.fmt;
        EXPECT_EQ(offered(pictureCcMenu[2].pop), c.languages) << c.std << " " << c.fmt;
    }

    // FORMAT and LANGUAGE: the second press chooses the next entry, sent
    // for all four windows (SMPTE 828 and 829, ARIB 830 and 831).
    const struct {
        short std, key, id;
    } choices[] = {{1, 1, 828}, {1, 2, 829}, {2, 1, 830}, {2, 2, 831}};
    for (const auto &c : choices) {
        tPictureD.ccStd = c.std;
        tPictureD.ccFmt_Smpte = tPictureD.ccDisp_Smpte = tPictureD.ccFmt_Arib = tPictureD.ccDisp_Arib = 0;
        window->TagPictureDispExec(0, nullptr);
        realPopDisp = nullptr;
        window->MenuDisp(c.key, 0);
        sent();
        window->MenuDisp(c.key, 0);
        EXPECT_EQ(only(sent(), {828, 829, 830, 831}),
                  (std::vector<Set>{{c.id, 0, 1}, {c.id, 1, 1}, {c.id, 2, 1}, {c.id, 3, 1}}))
            << c.std << " " << c.key;
    }
    tPictureD.ccStd = 1, tPictureD.ccFmt_Smpte = 3, tPictureD.ccDisp_708 = 1;
    window->TagPictureDispExec(0, nullptr);
    window->MenuDisp(3, 0);
    sent();
    window->MenuDisp(3, 2);
    EXPECT_EQ(only(sent(), {832}), (std::vector<Set>{{832, 0, 3}, {832, 1, 3}, {832, 2, 3}, {832, 3, 3}}));
    tPictureD.ccStd = 2;
    window->TagPictureDispExec(0, nullptr);
    window->MenuDisp(5, 0);
    EXPECT_EQ(only(sent(), {935}), (std::vector<Set>{{935, 0, 0}}));
}

// TABLE No. chooses which of the five STOPLUX tables READ FILE and DELETE
// TABLE work on.
TEST_F(PicturePage, TableNumberChoosesTheStopluxTable)
{
    window->TagPictureDispExec(0, nullptr);
    realDisp = pictureCfMenu;
    realPopDisp = nullptr;
    window->MenuDisp(0, 0);
    EXPECT_EQ(offered(realPopDisp), (std::vector<std::string>{"No.1", "No.2", "No.3", "No.4", "No.5"}));
    window->MenuDisp(0, 0);
    EXPECT_EQ(tSystemD.slParmNumber, 1);
}

} // namespace
