// The remote-change list: c_core posts {id, index} into COMM_ST.param and
// sends the remote-change key, which reaches the display program as F8; on
// the offscreen main window against a fake c_core that answers the store
// re-read from an image.

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "fake_core.h"
#include "file_text.h"
#include "remote_files.h"
#include "screen_fixture.h"
#include "test_wait.h"

namespace {

using Set = std::tuple<int, int, int>;  // id, index, value
const int UNIT_SETUP_FORM = 15;
const std::string LOG_PATH = REMOTE_FILE_DIR "/" REMOTE_LOG_FILE;
const std::string DUMP_PATH = REMOTE_FILE_DIR "/" REMOTE_DUMP_FILE;

class RemoteChange : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        core.reset(new FakeCore(answer_from(image)));
        memset(&tPanel, 0, sizeof(tPanel));
        // SDI units in slots 0 and 1; windows 0 and 2 show slot 0, window 1
        // slot 1, window 3 no input.
        for (int s = 0; s < 6; s++)
            last_mem_area.lstBoadId.idSlot[s] = last_mem_area.lstRealBoadId.idSlot[s] = s < 2 ? 1 : 63;
        const int16_t inputs[4] = {0, 1, 0, -1};
        for (int w = 0; w < 4; w++)
            last_mem_area.lstPresetData[w].pstDisplay.inputNo = inputs[w];
        last_mem_area.lstPanel.displayFullSize = 1;
        last_mem_area.lstSystem.sourceMode = 1;
        make_window();
        window->backupFunctionMode = window->optionRowFlag = 0;
        tPanel.displayFullSize = 1;
        for (PARM_CHG_ST &p : comm->param)
            p.action = PARM_CHG_FREE;  // as c_core leaves the list at start
        image = last_mem_area;
        sent();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
    }
    // The sets that reached the fake since the last call.
    std::vector<Set> sent() { return sets_since(*core, seen); }
    void post(int i, uint16_t action, short index)
    {
        comm->param[i].action = action;
        comm->param[i].slot_disp = index;
    }
    // The remote-change key as the key program delivers it; returns what
    // the display program printed meanwhile.
    std::string press_f8()
    {
        ::testing::internal::CaptureStdout();
        QTest::keyClick(window.get(), Qt::Key_F8);
        return ::testing::internal::GetCapturedStdout();
    }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
    size_t seen = 0;
};

// Each kind of entry: whether the store is re-read, whether the menus are
// rebuilt and from what (window 0's stored page or its mode's top page),
// whether 114 goes back; an open form always closes unapplied and entry 0
// is free afterwards.
TEST_F(RemoteChange, EachEntryReReadsRebuildsAndRecallsByItsKind)
{
    struct Case {
        uint16_t action;
        short index;
        bool reread;
        TOP *page;  // window 0's page after the rebuild; nullptr: no rebuild
        bool recall;
    };
    const Case cases[] = {
        {700, 1, true, waveGainMenu, true},   // an ordinary parameter
        {0, 2, true, waveGainMenu, true},     // 0 is ordinary too
        {1356, 0, true, waveGainMenu, true},  // eye display
        {102, 0, true, waveTopMenu2, false},  // system initialisation: the modes' top pages
        {114, 0, true, waveGainMenu, false},
        {256, 0, true, waveGainMenu, false},
        {1121, 0, true, nullptr, false},      // dump jump: no rebuild
        {1375, 0, false, waveGainMenu, false},
        {1171, 0, false, nullptr, false},
        {1283, 0, false, nullptr, false},
        {1786, 0, false, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // Window 0's stored page is the gain page; its mode's top page is another.
        last_mem_area.lstPresetData[0].pstDisplay.menuUp = 0x00;
        last_mem_area.lstPresetData[0].pstDisplay.menuDown = 0x03;
        image = last_mem_area;
        window->TabMake(UNIT_SETUP_FORM, 0);
        ASSERT_EQ(window->GetTabStatus(), 1);
        image.lstSystem.infoDate = int16_t(last_mem_area.lstSystem.infoDate + 1);  // shows a re-read
        const int16_t before = last_mem_area.lstSystem.infoDate;
        for (TOP *&page : chRealDisp)
            page = nullptr;
        window->timingPeak = {12, 0.5f};
        post(0, c.action, c.index);

        const std::string out = press_f8();
        const std::vector<Set> s = sent();

        EXPECT_EQ(window->GetTabStatus(), 0);
        for (const Set &set : s)  // the unit setup's fields stay unapplied
            EXPECT_FALSE(std::get<0>(set) >= 257 && std::get<0>(set) <= 467) << std::get<0>(set);
        const size_t start = out.find("GUI: Get Parameter [START]");
        EXPECT_EQ(start != std::string::npos, c.reread) << out;
        if (c.reread) {
            EXPECT_NE(out.find("GUI: Get Parameter [END]", start), std::string::npos) << out;
        }
        EXPECT_EQ(last_mem_area.lstSystem.infoDate, c.reread ? image.lstSystem.infoDate : before);
        EXPECT_EQ(chRealDisp[0], c.page);
        const std::vector<Set> recall = {{114, c.index, 0}};
        EXPECT_EQ(only_ids(s, {114}), c.recall ? recall : std::vector<Set>());
        EXPECT_EQ(comm->param[0].action, PARM_CHG_FREE);
        EXPECT_EQ(window->timingPeak.sec, c.action == 1375 ? 0 : 12);
    }
    // An empty list only closes the form.
    window->TabMake(UNIT_SETUP_FORM, 0);
    const std::string out = press_f8();
    EXPECT_EQ(window->GetTabStatus(), 0);
    EXPECT_EQ(out.find("Get Parameter"), std::string::npos);
    EXPECT_EQ(only_ids(sent(), {114}), std::vector<Set>{});
    EXPECT_EQ(comm->param[0].action, PARM_CHG_FREE);
}

// A status page set from outside (STATUS:MODE and its shortcuts) shows the
// soft keys that the page's own key on the panel leads to. Each page is
// first reached by its key, which must select that page; then, from the
// SDI status page, the same page is set in the store and announced.
TEST_F(RemoteChange, AStatusPageSetFromOutsideShowsTheKeysItsOwnKeyLeadsTo)
{
    // The mirror stands for the store here: without a c_core the re-read of
    // each announcement fails at once and leaves the mirror as it is.
    core.reset();
    m_msgid = g_msgid = -1;
    tDebugMenu[DEBUG_MENU_EDITION] = 2;  // the edition with the CM catch page
    PRESET_DATA_ST &w0 = last_mem_area.lstPresetData[0];
    w0.pstDisplay.mode = 4;  // status
    set_format(0, 22);       // 525i: an SD input, whose ANC page has the EDH key
    struct Case {
        const char *word;
        short page;    // the status page's number
        TOP *parent;   // the page whose key leads to it, and the key
        int key;
    } cases[] = {
        {"STATUS", 0, statusLogMenu, 6},       {"DUMP", 1, statusAnalysisMenu, 0},
        {"EXTREF", 2, statusAnalysisMenu, 1},  {"ANC_PACKET", 3, statusTopMenu, 4},
        {"EDH", 4, statusAncMenu, 0},          {"FORMAT_ID", 5, statusAncMenu, 1},
        {"CONTROL_PACKET", 6, statusAncMenu, 2}, {"CLOSED_CAPTION", 7, statusAribMenu, 0},
        {"NET_Q", 8, statusAribMenu, 1},       {"USER_DATA", 9, statusAribMenu, 3},
        {"EIA_708", 10, statusSmpteMenu, 0},   {"EIA_608", 11, statusSmpteMenu, 1},
        {"PROGRAM", 12, statusSmpteMenu, 2},   {"VBI", 13, statusSmpteMenu, 3},
        {"LOG", 14, statusTopMenu, 0},         {"DATA_TRIGGER", 15, statusAribMenu, 2},
        {"CUSTOM", 16, statusAncMenu, 5},      {"USER_2_DATA", 17, statusAribMenu, 4},
        {"CM_CATCH", 18, statusAribMenu, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // By its key.
        window->StatusModeSet(-1, 0);
        realDisp = c.parent;
        window->MenuDisp((unsigned short)c.key, 0);
        ASSERT_EQ(window->GetStatusModeSet(0), c.page) << "the key selects another page";
        TOP *const keys = realDisp;
        ASSERT_NE(keys, c.parent) << "the key leads nowhere";
        // From outside, starting on the SDI status page (page code 5 x 256 + 0).
        window->StatusModeSet(0, 0);
        realDisp = chRealDisp[0] = statusTopMenu;
        w0.pstDisplay.menuUp = 5;
        w0.pstDisplay.menuDown = 0;
        w0.pstStatSdi.statusMode = c.page;
        post(0, 1119, 0);
        press_f8();
        // The data dump page waits for c_core's dump read; here it is read at once.
        comm->tDumpFileStatus.dumpFileFlag = 0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->KeyFrameOpen(); }, test_wait::scaled_ms(60000)));
        EXPECT_EQ(chRealDisp[0], keys) << "the soft keys of another page";
    }
}

// A status page set from outside shows its own soft keys: the CM catch
// page (status mode 18) its DISP HOLD and up keys on every edition, also
// on those whose ARIB page has no key to it.
TEST_F(RemoteChange, TheCmCatchPageSetFromOutsideShowsItsKeys)
{
    for (short edition : {0, 2, 5, 7}) {
        SCOPED_TRACE(edition);
        tDebugMenu[DEBUG_MENU_EDITION] = edition;
        last_mem_area.lstPresetData[0].pstDisplay.mode = 4;
        last_mem_area.lstPresetData[0].pstStatSdi.statusMode = 18;
        image = last_mem_area;
        post(0, 1119, 0);
        press_f8();
        const TOP *keys = chRealDisp[0];
        ASSERT_NE(keys, nullptr);
        for (int k = 0; k < MENU_KEYS; k++) {
            EXPECT_STREQ(keys[k].line1 ? keys[k].line1 : "", statusCmCatchMenu[k].line1 ? statusCmCatchMenu[k].line1 : "") << k;
            EXPECT_EQ(keys[k].pop, statusCmCatchMenu[k].pop) << k;
        }
        EXPECT_EQ(last_mem_area.lstPresetData[0].pstStatSdi.statusMode, 18);
    }
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
}

// Error resets restart the time-since-reset clocks of every window showing
// the entry's slot: group 1 per window and link (both links of a dual-link
// input), group 2 per window; a window without input resets none.
TEST_F(RemoteChange, ErrorResetsRestartTheClocksOfEveryWindowOnTheSlot)
{
    struct Case {
        uint16_t action;
        short index;
        int16_t linkFormat;                // of slot 0
        std::vector<int> sdiReset, audioReset;  // clocks that start again
    };
    const Case cases[] = {
        {1171, 0, 0, {0, 4}, {}},
        {1171, 2, 1, {0, 1, 4, 5}, {}},
        {1171, 1, 0, {2}, {}},
        {1171, 3, 0, {}, {}},
        {1283, 2, 0, {}, {0, 2}},
        {1283, 3, 0, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " window " << c.index);
        last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat = c.linkFormat;
        T_DISP_QT &d = tDispQt;
        memset(d.sdiResetHour, 1, 8), memset(d.sdiResetMinute, 2, 8), memset(d.sdiResetSecond, 3, 8);
        memset(d.audioResetHour, 1, 4), memset(d.audioResetMinute, 2, 4), memset(d.audioResetSecond, 3, 4);
        d.sdiResetTick = d.audioResetTick = 9;
        d.sdiResetLastTick = d.audioResetLastTick = 4;
        post(0, c.action, c.index);
        press_f8();
        for (int k = 0; k < 8; k++) {
            const bool reset = std::find(c.sdiReset.begin(), c.sdiReset.end(), k) != c.sdiReset.end();
            EXPECT_EQ(d.sdiResetHour[k] + d.sdiResetMinute[k] + d.sdiResetSecond[k], reset ? 0 : 6) << "clock " << k;
        }
        for (int k = 0; k < 4; k++) {
            const bool reset = std::find(c.audioReset.begin(), c.audioReset.end(), k) != c.audioReset.end();
            EXPECT_EQ(d.audioResetHour[k] + d.audioResetMinute[k] + d.audioResetSecond[k], reset ? 0 : 6)
                << "clock " << k;
        }
        EXPECT_EQ(d.sdiResetLastTick, c.action == 1171 ? 9 : 4);
        EXPECT_EQ(d.audioResetLastTick, c.action == 1283 ? 9 : 4);
        EXPECT_EQ(comm->param[0].action, PARM_CHG_FREE);
    }
}

// All ten entries are handled in order, then entry 0 is freed and the
// others stay as they are; while the picture fills the screen F8 first
// restores it (13) and then handles the list all the same.
TEST_F(RemoteChange, TenEntriesAreHandledAlsoUnderFullSize)
{
    for (const int16_t fullSize : {1, 0}) {
        SCOPED_TRACE(fullSize == 0 ? "full size" : "normal size");
        last_mem_area.lstPanel.displayFullSize = fullSize;
        image = last_mem_area;
        image.lstPanel.displayFullSize = 1;
        const uint16_t actions[10] = {1171, 700, 1283, 1375, 701, 1786, 1171, 702, 1787, 703};
        const short indexes[10] = {0, 0, 1, 0, 1, 0, 1, 2, 0, 3};
        for (int i = 0; i < 10; i++)
            post(i, actions[i], indexes[i]);
        memset(tDispQt.sdiResetSecond, 3, 8);
        memset(tDispQt.audioResetSecond, 3, 4);
        window->timingPeak = window->alignmentPeak = {12, 0.5f};
        unlink(LOG_PATH.c_str());
        unlink(DUMP_PATH.c_str());

        press_f8();
        const std::vector<Set> s = sent();

        const std::vector<Set> restore = {{13, 0, 1}};
        EXPECT_EQ(only_ids(s, {13}), fullSize == 0 ? restore : std::vector<Set>());
        EXPECT_EQ(last_mem_area.lstPanel.displayFullSize, 1);
        EXPECT_EQ(only_ids(s, {114}), (std::vector<Set>{{114, 0, 0}, {114, 1, 0}, {114, 2, 0}, {114, 3, 0}}));
        EXPECT_EQ(tDispQt.sdiResetSecond[0] + tDispQt.sdiResetSecond[4] + tDispQt.sdiResetSecond[2], 0);
        EXPECT_EQ(tDispQt.audioResetSecond[1], 0);
        EXPECT_EQ(window->alignmentPeak.sec, 0);
        struct stat st;
        EXPECT_EQ(stat(LOG_PATH.c_str(), &st), 0);
        EXPECT_EQ(stat(DUMP_PATH.c_str(), &st), 0);
        EXPECT_EQ(comm->param[0].action, PARM_CHG_FREE);
        for (int i = 1; i < 10; i++)
            EXPECT_EQ(comm->param[i].action, actions[i]) << "entry " << i;
    }
}

// 1786 and 1787 write their files into the programs' own directory (0700)
// through a new file renamed into place: a link planted at the file name is
// replaced, never written through; a link in place of the directory makes
// nothing written; a directory open to others is closed to them first.
TEST_F(RemoteChange, LogAndDumpFilesReplaceWhatIsPlantedAtTheirNames)
{
    enum Plant { LINK_AT_FILE, LINK_AT_DIRECTORY, OPEN_DIRECTORY };
    struct Case {
        uint16_t action;
        const std::string &path;
        Plant plant;
        bool written;
    };
    const Case cases[] = {
        {1786, LOG_PATH, LINK_AT_FILE, true},
        {1787, DUMP_PATH, LINK_AT_FILE, true},
        {1786, LOG_PATH, LINK_AT_DIRECTORY, false},
        {1787, DUMP_PATH, OPEN_DIRECTORY, true},
    };
    const std::string victim = "/tmp/victim", victimDir = "/tmp/victim_dir";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " plant " << c.plant);
        ASSERT_EQ(system(("rm -rf " REMOTE_FILE_DIR " " + victim + " " + victimDir).c_str()), 0);
        std::ofstream(victim) << "keep";
        mkdir(victimDir.c_str(), 0755);
        if (c.plant == LINK_AT_DIRECTORY) {
            ASSERT_EQ(symlink(victimDir.c_str(), REMOTE_FILE_DIR), 0);
        } else {
            ASSERT_EQ(mkdir(REMOTE_FILE_DIR, 0700), 0);
            if (c.plant == OPEN_DIRECTORY)
                chmod(REMOTE_FILE_DIR, 0777);
            else
                ASSERT_EQ(symlink(victim.c_str(), c.path.c_str()), 0);
        }
        post(0, c.action, 0);
        const std::string out = press_f8();

        EXPECT_EQ(read_file(victim), "keep");
        struct stat st;
        if (!c.written) {
            EXPECT_NE(out.find("not written"), std::string::npos) << out;
            EXPECT_EQ(system(("test -z \"$(ls -A " + victimDir + ")\"").c_str()), 0) << "written through the link";
            continue;
        }
        ASSERT_EQ(lstat(c.path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(stat(REMOTE_FILE_DIR, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        const std::string text = read_file(c.path);
        ASSERT_GE(text.size(), 22u);
        EXPECT_EQ(text.substr(4, 1) + text.substr(20, 2), "/\r\n") << text;
        // Nothing but the file is left in the directory.
        EXPECT_EQ(system("test $(ls -A " REMOTE_FILE_DIR " | wc -l) -eq 1"), 0);
    }
}

// The log holds its records oldest first, numbered from 1; the dump starts
// its rows at the EAV (1080i/59.94: 2200 rows, the first "1920:", "0000:"
// at row 280).
TEST_F(RemoteChange, LogRecordsOldestFirstAndDumpRowsFromTheEav)
{
    struct LogCase {
        uint16_t logCount, logPt;
        int firstRecord;  // record index of line 1
        int lines;
    };
    // The last case: counters past the ring (c_core's, in shared memory)
    // still read only records of the ring.
    for (const LogCase &c : {LogCase{3, 3, 0, 3}, LogCase{10, 5000, 10, 5000}, LogCase{5000, 5000, 0, 5000},
                             LogCase{0, 6000, 4000, 5000}}) {
        SCOPED_TRACE(testing::Message() << c.logCount << "/" << c.logPt);
        T_ERROR_COUNT &count = errTbl->tErrorCount[0];
        count.logCount = c.logCount, count.logPt = c.logPt;
        for (int r = 0; r < ERROR_LOG_COUNT; r++) {
            T_ERROR_DETECT &e = errTbl->tErrorDetectLog[r];
            snprintf(e.time, sizeof(e.time), "T%d", r);
            e.input.bit.ref = r % 4, e.input.bit.sdi = r % 2;
        }
        post(0, 1786, 0);
        press_f8();
        std::istringstream text(read_file(LOG_PATH));
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(text, line))
            lines.push_back(line);
        ASSERT_EQ(lines.size(), size_t(c.lines + 1));
        const int r = c.firstRecord;
        char want[64];
        snprintf(want, sizeof(want), "   1:T%d,%d,%c,", r, r % 4 + 1, r % 2 ? 'B' : 'A');
        EXPECT_EQ(lines[1].substr(0, strlen(want)), want);
        if (c.logCount == 10) {
            snprintf(want, sizeof(want), "4991:T0,1,A,");
            EXPECT_EQ(lines[4991].substr(0, strlen(want)), want);
        }
    }

    std::vector<uint16_t> y(0x1800), cr(0x1800);
    for (size_t i = 0; i < y.size(); i++)
        y[i] = uint16_t(0xFC00 | i), cr[i] = uint16_t(i + 1);
    dumpY_Top[0] = y.data(), dumpC_Top[0] = cr.data();
    set_format(0, 1);  // 1080i/59.94
    post(0, 1787, 0);
    press_f8();
    dumpY_Top[0] = dumpC_Top[0] = nullptr;
    std::istringstream text(read_file(DUMP_PATH));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(text, line))
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 8u + 2200u);
    EXPECT_EQ(lines[1], "SLOT 1\r");
    EXPECT_EQ(lines[7], "ADDR:Y  ,C\r");
    EXPECT_EQ(lines[8], "1920:000,001\r");
    EXPECT_EQ(lines[8 + 280], "0000:118,119\r");
}

} // namespace
