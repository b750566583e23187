// The service menu's pages on the offscreen main window against a fake
// c_core: the edition file, the cable-length calibration, the calibration
// steps and the jitter coefficients.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "QD_SoSelect.h"
#include "sch_meas.h"
#include "store_page_fixture.h"

namespace {

std::string contents(const char *path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
bool exists(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}
// Files of /mnt/pst whose name begins with "so_select." (left-over temporaries).
int temporaries()
{
    int n = 0;
    if (DIR *d = opendir("/mnt/pst")) {
        while (dirent *e = readdir(d))
            n += strncmp(e->d_name, "so_select.", 10) == 0;
        closedir(d);
    }
    return n;
}

class ServicePage : public ModePageTest {
protected:
    void SetUp() override
    {
        ModePageTest::SetUp();
        memset(&cal, 0, sizeof(cal));
        memset(&sch, 0, sizeof(sch));
        pDebugD = &cal;
        pMeansSch = &sch;
        memset(tDebugMenu, 0, sizeof(tDebugMenu));
        memset(tDebugDisp, 0, sizeof(tDebugDisp));
        mkdir("/mnt/pst", 0755);
        Start(nullptr, 0, 6);
    }
    void TearDown() override
    {
        ModePageTest::TearDown();
        pDebugD = nullptr;
        pMeansSch = nullptr;
        rmdir("/mnt/pst/so_select/x");
        rmdir("/mnt/pst/so_select");
        remove(SO_SELECT_FILE);
        remove(SO_SELECT_ONLY_FILE);
        remove("/mnt/pst/planted");
    }
    // Soft key `key` on `page` (a press on the page already shown when null).
    void press(TOP *page, unsigned short key)
    {
        if (page)
            realDisp = page;
        window->MenuDisp(key, 0);
    }
    // DATA WRITE of `edition`.
    void data_write(short edition)
    {
        tDebugMenu[DEBUG_MENU_EDITION] = edition;
        press(debugSoMenu, 2);
    }

    T_DEBUG cal;
    T_SCH_MEAS sch;
};

// DATA WRITE writes the edition as bare decimal text and sends 118; edition
// 4 makes the marker, another edition keeps it, edition 0 removes it. A link
// planted at the edition file is replaced, never written through, and no
// temporary file stays behind.
TEST_F(ServicePage, DataWriteReplacesTheEditionFileAndItsMarker)
{
    std::ofstream("/mnt/pst/planted") << "KEEP";
    ASSERT_EQ(symlink("/mnt/pst/planted", SO_SELECT_FILE), 0);
    struct Case {
        short edition;
        const char *text;
        bool marker;
    };
    for (const Case &c : {Case{4, "4", true}, Case{7, "7", true}, Case{0, "0", false}, Case{15, "15", false}}) {
        data_write(c.edition);
        EXPECT_EQ(contents(SO_SELECT_FILE), c.text) << c.edition;
        EXPECT_EQ(exists(SO_SELECT_ONLY_FILE), c.marker) << c.edition;
        EXPECT_EQ(only(sent(), {118}), (std::vector<Set>{{118, 0, 0}})) << c.edition;
    }
    EXPECT_EQ(contents("/mnt/pst/planted"), "KEEP");
    struct stat st;
    ASSERT_EQ(lstat(SO_SELECT_FILE, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(temporaries(), 0);
}

// An edition file that cannot be replaced leaves the file and the marker as
// they were, sends no 118 and shows a message.
TEST_F(ServicePage, AnUnwritableEditionFileChangesNothing)
{
    data_write(4);
    ASSERT_TRUE(exists(SO_SELECT_ONLY_FILE));
    sent();
    remove(SO_SELECT_FILE);
    ASSERT_EQ(mkdir(SO_SELECT_FILE, 0755), 0);  // a folder where the file belongs
    ASSERT_EQ(mkdir("/mnt/pst/so_select/x", 0755), 0);
    data_write(0);
    EXPECT_TRUE(exists(SO_SELECT_ONLY_FILE));
    EXPECT_TRUE(exists("/mnt/pst/so_select/x"));
    EXPECT_TRUE(only(sent(), {118}).empty());
    EXPECT_NE(window->subMessageDialog, nullptr);
    EXPECT_EQ(temporaries(), 0);
}

// A cable calibration from the top page: SDI CALIBRATION starts it (468,
// 469, 474, debug form) and hides CABLE SETTING and DONE CAL; REF TEMP takes
// the unit's temperature and shows CABLE SETTING, which offers the lengths
// of the input's class. PRESET samples the indicator at each length in turn
// and wraps after the last; DONE CAL shows, and acts, only once every length
// has a sample. Both classes: HD (8 lengths) and SD (6 lengths).
TEST_F(ServicePage, CableCalibrationSamplesEveryLengthThenOffersDoneCal)
{
    struct Case {
        short format, lengths, word;
    };
    for (const Case &c : {Case{0, 8, 1}, Case{22, 6, 2}}) {
        SCOPED_TRACE(c.format);
        set_format(0, c.format);
        std::fill(&cal.calibDataHd_temp[0][0][0], &cal.calibDataHd_temp[0][0][0] + 4 * 2 * 8, 0x7FFF);
        std::fill(&cal.calibDataSd_temp[0][0][0], &cal.calibDataSd_temp[0][0][0] + 4 * 2 * 6, 0x7FFF);
        cal.tAdData[0] = {{300, 301}, {150, 151}, 41};
        tDebugMenu[c.word] = 3;

        press(debugTopMenu, 5);  // SDI CALIBRATION
        EXPECT_EQ(only(sent(), {468, 469, 474}), (std::vector<Set>{{468, 0, 0}, {469, 0, 0}, {474, 0, 0}}));
        EXPECT_EQ(tDispQt.formNo, 13);
        EXPECT_EQ(window->calStartHdSd, c.format == 22 ? 1 : 0);
        EXPECT_EQ(tDebugMenu[c.word], 0);
        ASSERT_EQ(realDisp, debugCalibrationMenu);
        EXPECT_EQ(tDebugDisp[2], 1);
        EXPECT_EQ(tDebugDisp[3], 1);

        press(nullptr, 0);  // REF TEMP
        const T_SDI_CALIB &working = c.format == 22 ? cal.tSdiCalibSd_temp[0][0] : cal.tSdiCalibHd_temp[0][0];
        EXPECT_EQ(working.refTemp, 41);
        EXPECT_EQ(only(sent(), {458}), (std::vector<Set>{{458, 0, 255}}));
        press(nullptr, 1);  // CABLE SETTING
        ASSERT_EQ(realDisp, debugCableSettingMenu);
        EXPECT_EQ(tDebugDisp[0], c.format == 22 ? 1 : 0);
        EXPECT_EQ(tDebugDisp[1], c.format == 22 ? 0 : 1);

        for (short i = 0; i < c.lengths; i++) {
            press(nullptr, 4);  // DONE CAL: hidden, inert
            EXPECT_TRUE(only(sent(), {475}).empty()) << i;
            EXPECT_EQ(tDebugDisp[3], 1) << i;
            press(nullptr, 1);  // PRESET
            EXPECT_EQ(only(sent(), {458}), (std::vector<Set>{{458, 0, i}})) << i;
            EXPECT_EQ(tDebugMenu[c.word], i + 1 < c.lengths ? i + 1 : 0) << i;
        }
        const int16_t *samples = c.format == 22 ? cal.calibDataSd_temp[0][0] : cal.calibDataHd_temp[0][0];
        for (short i = 0; i < c.lengths; i++)
            EXPECT_EQ(samples[i], c.format == 22 ? 150 : 300) << i;
        EXPECT_EQ(tDebugDisp[3], 0);
        press(nullptr, 4);  // DONE CAL
        EXPECT_EQ(only(sent(), {475}), (std::vector<Set>{{475, 0, 0}}));
        EXPECT_EQ(tDebugDisp[2], 1);
        EXPECT_EQ(tDebugDisp[3], 1);
        window->TabErase(1);
    }
}

// SDI-EYE CALIBRATION offers the stored gain of the input's class and link
// only within the entry's bounds, holds the menu a second, then the GAIN
// key's step (eye display 0, filter 3) goes out once until the next start;
// MPEG GAIN's step goes out every time.
TEST_F(ServicePage, CalibrationStepsRunOnceUntilTheNextStart)
{
    for (auto [stored, shown] : {std::pair<short, short>{700, 700}, {2000, 512}}) {
        cal.sdiEyeGain[0][0][0] = stored;
        press(debugTopMenu, 4);  // SDI-EYE CALIBRATION
        EXPECT_EQ(only(sent(), {468, 469, 474}), (std::vector<Set>{{468, 0, 0}, {469, 0, 0}, {474, 0, 0}}));
        EXPECT_EQ(tDebugMenu[4], shown);
        EXPECT_EQ(tDebugMenu[30], 1);  // the eye screen borrowed
        settle();
        EXPECT_EQ(tDebugMenu[22], 255);
        ASSERT_EQ(realDisp, debugGainCalibMenu);
        EXPECT_STREQ(debuHdName, std::to_string(stored).c_str());
    }
    press(nullptr, 0);  // GAIN
    EXPECT_EQ(only(sent(), {1356, 1293}), (std::vector<Set>{{1356, 0, 0}, {1293, 0, 3}}));
    EXPECT_EQ(tDebugMenu[22], 12);
    press(nullptr, 0);
    EXPECT_TRUE(only(sent(), {1356, 1293}).empty());
    press(nullptr, 4);  // DONE CAL stores the gain for the class and link
    EXPECT_EQ(cal.sdiEyeGain[0][0][0], tDebugMenu[4]);
    EXPECT_EQ(only(sent(), {458, 475}), (std::vector<Set>{{458, 0, 15}, {475, 0, 0}}));
    press(nullptr, 6);  // up menu gives the screen back
    EXPECT_EQ(tDebugMenu[30], 0);

    press(debugMpegGainCalibMenu, 0);  // MPEG GAIN
    press(nullptr, 0);
    EXPECT_EQ(only(sent(), {1356, 1293}),
              (std::vector<Set>{{1356, 0, 0}, {1293, 0, 3}, {1356, 0, 0}, {1293, 0, 3}}));
}

// The aX+b page: GAIN MAG and SDI-RATE step down and wrap (0 gives X8 and
// SD), aX+b reads the pair of the rate class and gain range, and the a knob
// writes it and sends 1372.
TEST_F(ServicePage, JitterCoefficientsFollowRateAndGain)
{
    cal.calJitAxB_3Gx12_A = 101, cal.calJitAxB_SDx8__A = 111, cal.calJitAxB_SDx8__B = -7;
    tEyeD.jitSwpGainGain = 0;
    tEyeD.jitDbgSdiRate = 0;
    EXPECT_EQ(window->axb_a(), &cal.calJitAxB_3Gx12_A);
    press(debugJitterAxBMenu, 1);  // GAIN MAG
    press(nullptr, 4);             // SDI-RATE
    EXPECT_EQ(tEyeD.jitSwpGainGain, 2);
    EXPECT_EQ(tEyeD.jitDbgSdiRate, 4);
    struct Case {
        short rate, gain;
        int16_t *a, *b;
    };
    for (const Case &c : {Case{0, 1, &cal.calJitAxB_3Gx12_A, &cal.calJitAxB_3Gx12_B},
                          Case{1, 2, &cal.calJitAxB_3Gx8__A, &cal.calJitAxB_3Gx8__B},
                          Case{2, 0, &cal.calJitAxB_HDx12_A, &cal.calJitAxB_HDx12_B},
                          Case{3, 2, &cal.calJitAxB_HDx8__A, &cal.calJitAxB_HDx8__B},
                          Case{4, 1, &cal.calJitAxB_SDx12_A, &cal.calJitAxB_SDx12_B}}) {
        tEyeD.jitDbgSdiRate = c.rate, tEyeD.jitSwpGainGain = c.gain;
        EXPECT_EQ(window->axb_a(), c.a) << c.rate << " " << c.gain;
        EXPECT_EQ(window->axb_b(), c.b) << c.rate << " " << c.gain;
    }
    tEyeD.jitDbgSdiRate = 4, tEyeD.jitSwpGainGain = 2;
    press(debugJitterMenu07, 5);  // aX+b
    EXPECT_EQ(only(sent(), {472}), (std::vector<Set>{{472, 0, 0}}));
    EXPECT_EQ(tDebugMenu[19], 111);
    EXPECT_EQ(tDebugMenu[20], -7);
    ASSERT_EQ(realDisp, debugJitterAxBMenu);
    press(nullptr, 2);  // a: the knob now turns it
    window->ServiceKnob(2);
    EXPECT_EQ(cal.calJitAxB_SDx8__A, 113);
    EXPECT_EQ(only(sent(), {1372}), (std::vector<Set>{{1372, 0, 0}}));
    EXPECT_EQ(tDebugMenu[22], 32);
}

// Each command entry of the service pages: what it sends (to the active
// window, which is the panel window here) and what it moves between the
// menu record and the calibration segments.
TEST_F(ServicePage, EntriesSendTheirCommands)
{
    struct Case {
        short tag;
        SUB_POP *line;  // the chosen pop-up line, its list's variable set to `value`
        short value;
        std::vector<Set> sends;
    };
    auto commands = [this] {
        return only(sent(), {470, 471, 473, 656, 1309, 1311, 1293, 1312, 1341, 1342, 1325, 1375, 1359, 1441, 1442,
                             1443, 1444, 1445, 1446});
    };
    tDebugMenu[21] = 600;
    tDebugMenu[26] = -12, tDebugMenu[29] = 33;
    for (int i = 0; i < 14; i++)
        tDebugMenu[5 + i] = short(10 + i);
    window->timingPeak = {7, 1.5f};
    const Case cases[] = {
        {14, nullptr, 0, {{470, 0, 0}}},
        {15, nullptr, 0, {{471, 0, 0}}},
        {16, nullptr, 0, {{473, 0, 0}}},
        {43, nullptr, 0, {{656, 0, 0}}},
        {76, &debugPopGainMagMenu1, 1, {{1309, 0, 1}}},
        {78, &debugPopSweepMenu2, 2, {{1311, 0, 2}}},
        {79, &debugPopFilterMenu2, 2, {{1293, 0, 2}, {1312, 0, 2}}},
        {80, &debugPopSdiRateMenu3, 3, {{1341, 0, 3}}},
        {82, &debugPopInSelectMenu1, 1, {{1342, 0, 1}}},
        {83, &debugPopPeakHoldMenu, 0, {{1325, 0, 0}}},
        {84, nullptr, 0, {{1375, 0, 255}}},
        {74, nullptr, 0, {{1359, 0, 0}}},
        {75, nullptr, 0, {{1359, 0, 1}}},
        {35, nullptr, 0, {{1441, 0, 0}}},
        {37, nullptr, 0, {{1442, 0, 0}}},
        {71, nullptr, 0, {{1445, 0, 0}}},
        {41, nullptr, 0, {{1446, 0, 0}}},
    };
    for (const Case &c : cases) {
        if (c.line)
            *c.line->value->variable = c.value;
        window->TagDebugExec(c.tag, c.line);
        EXPECT_EQ(commands(), c.sends) << c.tag;
    }
    EXPECT_EQ(cal.eyeAmpData[0][0][0], 10);
    EXPECT_EQ(cal.eyeAmpData[0][0][4], 14);
    EXPECT_EQ(cal.eye3g3gAGain, 15);
    EXPECT_EQ(cal.eye3gSdVposi, 23);
    EXPECT_EQ(cal.mpegEyeGain[0], 600);
    EXPECT_EQ(tDebugMenu[22], 255);
    EXPECT_EQ(last_mem_area.lstPresetData[0].pstEye.jitSwpFilter, 2);
    EXPECT_EQ(window->timingPeak.sec, 0);
    EXPECT_EQ(sch.debug.analogNtscPhase, -12);
    EXPECT_EQ(sch.debug.analogPalSch, 33);
    EXPECT_EQ(sch.analogInit[0].analogPalSch, 33);
}

// EYE on the top page shows, of the 3G eye keys, only the gain key of the
// window's link and class and the class's position key.
TEST_F(ServicePage, EyeShowsTheKeysOfTheLinkAndClass)
{
    struct Case {
        short format, gain, position;
    };
    for (const Case &c : {Case{0, 9, 15}, Case{22, 10, 16}}) {
        set_format(0, c.format);
        tDebugDisp[5] = 0;  // an eye unit is fitted
        press(debugTopMenu, 2);  // EYE
        for (int e = 8; e <= 16; e++)
            EXPECT_EQ(tDebugDisp[e], e == c.gain || e == c.position ? 0 : 1) << c.format << " element " << e;
        EXPECT_EQ(tDebugMenu[30], 1);
    }
}

} // namespace
