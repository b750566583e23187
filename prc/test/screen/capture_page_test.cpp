// The capture pages and the capture task on the offscreen main window
// against a fake c_core that records what is sent and sets the capture
// hand-over flag as c_core does.

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>

#include "QD_menu_pages.h"
#include "store_page_fixture.h"

namespace {

class CapturePage : public ModePageTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Start([](const GUI_MSG_ST &r) {
            if (!r.getf && (r.action == 36 || r.action == 111))
                comm->capDone = 1;
        });
        memset(&tCaptureD, 0, sizeof(tCaptureD));
        memset(&tDisplay, 0, sizeof(tDisplay));
        tSystemD.capFileDpx = tSystemD.capFileTif = tSystemD.capFileFrm = 0;
        last_mem_area.lstSystem.usbMemory = 0;
        mkdir("/mnt/ext", 0755);
        mkdir("/mnt/ext/bmp", 0755);
    }
    void TearDown() override
    {
        ModePageTest::TearDown();
        memset(comm->frmErrorCaptureForGui, 0, sizeof(comm->frmErrorCaptureForGui));
        memset(comm->frmCapStoreEnable, 0, sizeof(comm->frmCapStoreEnable));
    }
    T_MENU2TASK request(uint8_t item, short value = 255)
    {
        T_MENU2TASK r = {};
        r.task = 5, r.tag = item, r.kind = 1, r.value = value, r.window = 0;
        return r;
    }
};

// The file list's kind of a recall by the DPX, TIF and FRM choices (frame)
// and by BMP and BSG (screen); with all three frame kinds OFF the USB MEM
// STORE key is hidden and the recall lists kind 6.
TEST_F(CapturePage, FileKindsAndTheStoreKey)
{
    struct Case {
        int16_t target, a, b, c;  // frame: DPX, TIF, FRM; screen: BMP, BSG
        unsigned short kind;
        short storeHidden;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 9, 0},  {1, 0, 1, 0, 12, 0}, {1, 0, 0, 1, 14, 0}, {1, 0, 1, 1, 10, 0},
        {1, 1, 0, 0, 13, 0}, {1, 1, 1, 0, 6, 0},  {1, 1, 0, 1, 11, 0}, {1, 1, 1, 1, 6, 1},
        {0, 0, 0, 0, 2, 0},  {0, 0, 1, 0, 3, 0},  {0, 1, 0, 0, 4, 0},  {0, 1, 1, 0, 4, 1},
    };
    for (const Case &c : cases) {
        tCaptureD.target = c.target;
        if (c.target == 1)
            tSystemD.capFileDpx = c.a, tSystemD.capFileTif = c.b, tSystemD.capFileFrm = c.c;
        else
            tCaptureD.fileBmp = c.a, tCaptureD.fileBsg = c.b;
        window->TagCaptureExec(13, nullptr);
        EXPECT_EQ(tDispQt.fileKind, c.kind) << c.target << c.a << c.b << c.c;
        window->TagCaptureDispExec(0, nullptr);
        EXPECT_EQ(tCaptureDisp[6], c.storeHidden) << c.target << c.a << c.b << c.c;
        EXPECT_EQ(*captureTopMenu[5].flag->state, c.storeHidden);
    }
    // Without USB memory every USB key is hidden.
    last_mem_area.lstSystem.usbMemory = 1;
    window->TagCaptureDispExec(0, nullptr);
    EXPECT_EQ(tCaptureDisp[4], 1);
    EXPECT_EQ(tCaptureDisp[5], 1);
    EXPECT_EQ(tCaptureDisp[6], 1);
}

// USB MEM STORE stores where it stands: the soft keys stay on the top
// page, so the next press stores again.
TEST_F(CapturePage, StoreKeyStaysOnTheTopPage)
{
    set_mode(7);
    window->TagCaptureDispExec(0, nullptr);
    ASSERT_EQ(*captureTopMenu[5].flag->state, 0);
    for (int n = 1; n <= 2; n++) {
        realDisp = captureTopMenu;
        sent();
        window->MenuDisp(5, 0);
        settle();
        EXPECT_EQ(realDisp, captureTopMenu) << "store " << n;
        EXPECT_EQ(only(sent(), {111}), (std::vector<Set>{{111, 0, 0}})) << "store " << n;
    }
}

// REFRESH of a frame capture with the ERROR trigger sends nothing and arms
// every window with source mode 0, only the active one otherwise; with the
// MANUAL trigger it disarms and captures (35).
TEST_F(CapturePage, RefreshArmsOrCaptures)
{
    tCaptureD.target = 1;
    tDisplay.captureDisplayTrigger = 1;
    for (int16_t source : {0, 1}) {
        memset(comm->frmErrorCaptureForGui, 0, 4);
        last_mem_area.lstSystem.sourceMode = source;
        window->exe_CaptureTsk(request(1));
        EXPECT_TRUE(sent().empty()) << source;
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(comm->frmErrorCaptureForGui[i], source == 0 || i == 0 ? 1 : 0) << source << " " << i;
        EXPECT_EQ(comm->frmErrorCaptureForGuiSlot[0], 0);
        EXPECT_EQ(capRefresh_flg, 1);
    }
    tDisplay.captureDisplayTrigger = 0;
    window->exe_CaptureTsk(request(1, 0));
    EXPECT_EQ(comm->frmErrorCaptureForGui[0], 0);
    EXPECT_EQ(sent(), (std::vector<Set>{{35, 0, 0}}));
}

// TRIGGER with source mode 0 (every window follows one input) sets the
// trigger of all four windows and sends it for each (34, not 668); with
// its own inputs only the active window's goes. MANUAL on a frame capture
// disarms the windows it reaches; ERROR, or a screen capture, disarms none.
TEST_F(CapturePage, TriggerReachesEveryWindowInSourceModeZero)
{
    struct Case {
        int16_t source, target, trigger;
    };
    for (const Case &c : {Case{0, 1, 0}, Case{0, 1, 1}, Case{0, 0, 0}, Case{0, 0, 1}, Case{1, 1, 0}, Case{1, 1, 1},
                          Case{1, 0, 0}, Case{1, 0, 1}}) {
        const std::string at = "source mode " + std::to_string(c.source) + ", target " + std::to_string(c.target) +
                               ", trigger " + std::to_string(c.trigger);
        last_mem_area.lstSystem.sourceMode = c.source;
        tCaptureD.target = c.target;
        for (short i = 0; i < 4; i++) {
            last_mem_area.lstPresetData[i].pstDisplay.captureDisplayTrigger = static_cast<int16_t>(1 - c.trigger);
            comm->frmErrorCaptureForGui[i] = 1;
            comm->frmErrorCaptureForGuiSlot[i] = 0;
            comm->frmErrorCaptureForGuiCh[i] = 0;
        }
        window->exe_CaptureTsk(request(4, c.trigger));
        std::vector<Set> want;
        for (short i = 0; i < 4; i++) {
            const bool reached = c.source == 0 || i == 0;
            if (reached)
                want.emplace_back(34, i, c.trigger);
            if (c.source == 0)
                EXPECT_EQ(last_mem_area.lstPresetData[i].pstDisplay.captureDisplayTrigger, c.trigger)
                    << at << ", window " << i;
            else if (i != 0)
                EXPECT_EQ(last_mem_area.lstPresetData[i].pstDisplay.captureDisplayTrigger, 1 - c.trigger)
                    << at << ", window " << i;
            const bool disarmed = reached && c.target == 1 && c.trigger == 0;
            EXPECT_EQ(comm->frmErrorCaptureForGui[i], disarmed ? 0 : 1) << at << ", window " << i;
        }
        EXPECT_EQ(sent(), want) << at;
    }
}

// DISPLAY sends the window's frame capture display (669) for a frame
// capture, the screen capture display (27) otherwise.
TEST_F(CapturePage, DisplaySendsByTarget)
{
    tCaptureD.target = 1;
    window->exe_CaptureTsk(request(5, 1));
    tCaptureD.target = 0;
    window->exe_CaptureTsk(request(5, 2));
    EXPECT_EQ(sent(), (std::vector<Set>{{669, 0, 1}, {27, 0, 2}}));
}

// The DISPLAY list by target: the screen capture display, the frame
// capture display, or REAL alone while a frame waits to be stored; a choice
// goes out as the display of its list's kind.
TEST_F(CapturePage, DisplayListByTargetAndStoreFlag)
{
    struct Case {
        const char *what;
        int16_t target;
        char storeEnable;
        std::vector<std::string> lines;
        Set sends;
    };
    const std::vector<std::string> all = {"REAL", "HOLD", "BOTH"};
    const Case cases[] = {
        {"screen", 0, 0, all, {27, 0, 1}},
        {"frame", 1, 0, all, {669, 0, 1}},
        {"frame waiting to be stored", 1, 1, {"REAL"}, {669, 0, 0}},
    };
    set_mode(7);
    for (const Case &c : cases) {
        tCaptureD.target = c.target;
        tCaptureD.display = tDisplay.captureDisplay = 0;
        comm->frmCapStoreEnable[0][0] = c.storeEnable;
        window->TagCaptureDispExec(0, nullptr);
        EXPECT_EQ(shown_pop_lines(&capturePopDisplayMenu), c.lines) << c.what;
        realDisp = captureTopMenu;
        sent();
        window->listBoxTimedOut = 1;
        window->MenuDisp(3, 0);  // shows the list
        window->MenuDisp(3, 0);  // the next entry
        EXPECT_EQ(only(sent(), {27, 669}), std::vector<Set>{c.sends}) << c.what;
    }
}

// A recall hands the selected file to c_core (105, 36), reads the mirror
// again and ends with the capture display BOTH (27 = 2).
TEST_F(CapturePage, RecallEndsWithBothDisplay)
{
    std::ofstream("/mnt/ext/bmp/shot.bsg") << "picture";
    open_list(4);
    ASSERT_EQ(window->tabFileView->GetFileMemory().toStdString(), "shot.bsg");
    comm->frmErrorCaptureForGui[1] = 1;
    window->exe_CaptureTsk(request(29));
    settle();
    const std::vector<Set> s = sent();
    auto at = std::find(s.begin(), s.end(), Set(105, 0, 0));
    ASSERT_NE(at, s.end());
    at = std::find(at, s.end(), Set(36, 0, 0));
    ASSERT_NE(at, s.end());
    // The capture parameters after the recall: the display BOTH last.
    std::vector<Set> capture;
    for (auto i = at + 1; i != s.end(); ++i)
        if (std::get<0>(*i) >= 27 && std::get<0>(*i) <= 36)
            capture.push_back(*i);
    ASSERT_FALSE(capture.empty());
    EXPECT_EQ(capture.back(), Set(27, 0, 2));
    EXPECT_STREQ(comm->capName, "shot.bsg");
    EXPECT_EQ(comm->frmErrorCaptureForGui[1], 0);
    EXPECT_EQ(tCaptureD.display, 2);
    EXPECT_EQ(window->GetDispMode(0, -1), 7);
    remove("/mnt/ext/bmp/shot.bsg");
}

// A stored frame suits the input when its format word (bytes 6-7) names the
// input's format. On a 3G input a 1080 format counts as level A or B by the
// detected level; a level neither 3 nor 4 recalls nothing. A file shorter
// than its header has no format.
TEST_F(CapturePage, FrameFileFormatAgainstTheInput)
{
    unsigned word = 0;
    while (word < 0x10000 && window->GetFt2Fmt(0, uint16_t(word)) != 74)
        word++;
    ASSERT_LT(word, 0x10000u) << "no format word of index 74";
    {
        std::ofstream f("/mnt/ext/bmp/frame.frm", std::ios::binary);
        const char head[10] = {1, 0, 2, 0, 3, 0, char(word & 0xFF), char(word >> 8), 5, 0};
        f.write(head, 10);
    }
    open_list(6);
    ASSERT_EQ(window->tabFileView->GetFileMemory().toStdString(), "frame.frm");
    last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat = 3;
    struct Case {
        int16_t level;
        short result;
    };
    for (const Case &c : {Case{3, 1}, Case{4, 0}, Case{0, 0}, Case{2, 0}}) {
        comm->det3gLevel[0] = c.level;
        EXPECT_EQ(window->GetFrameFormatStatus(60), c.result) << c.level;
    }
    comm->det3gLevel[0] = 3;
    EXPECT_EQ(window->GetFrameFormatStatus(10), 0);  // not a 1080 format on a 3G input
    last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat = 0;
    EXPECT_EQ(window->GetFrameFormatStatus(74), 1);
    EXPECT_EQ(window->tabFileView->FormatFile(), 74);

    std::ofstream("/mnt/ext/bmp/frame.frm", std::ios::binary) << "short";
    EXPECT_EQ(window->GetFrameFormatStatus(74), 0);
    EXPECT_EQ(window->tabFileView->FormatFile(), 0);
    remove("/mnt/ext/bmp/frame.frm");
}

// REFRESH of a manual frame capture waits for a frame store still running
// at most 4 s, then gives the keys with the store flag as it stands.
TEST_F(CapturePage, RefreshWaitOnAFrameStoreIsBounded)
{
    key_wait_time_percent = 1;
    tCaptureD.target = 1;
    tDisplay.captureDisplayTrigger = 0;
    comm->frmCapStoreEnable[0][0] = 1;
    ::testing::internal::CaptureStdout();
    window->TagCaptureDispExec(1, nullptr);
    settle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GUI: frame store still running after 4 s"), std::string::npos) << out;
    EXPECT_EQ(tCaptureDisp[6], 1);
    EXPECT_EQ(tCaptureDisp[9], 0);
}

// REFRESH with the ERROR trigger arms the input's store flag once and
// resets the dump mode and capture display of the windows on that input.
TEST_F(CapturePage, ErrorRefreshArmsTheStoreFlagOnce)
{
    tCaptureD.target = 1;
    tDisplay.captureDisplayTrigger = 1;
    for (int i = 0; i < 4; i++)
        last_mem_area.lstPresetData[i].pstDisplay.captureDisplay = 1;
    window->TagCaptureDispExec(1, nullptr);
    EXPECT_EQ(comm->frmCapStoreEnable[0][0], 1);
    const std::vector<Set> first = sent();
    EXPECT_NE(std::find(first.begin(), first.end(), Set(669, 0, 0)), first.end());
    EXPECT_EQ(last_mem_area.lstPresetData[0].pstDisplay.captureDisplay, 0);
    window->TagCaptureDispExec(1, nullptr);
    EXPECT_TRUE(sent().empty());
}

} // namespace
