// The SDI status pages and the status task: the keys and entries the input,
// the capture target and the USB memory allow, the log files with their
// counters and bounded waits, the ANC list paging, the error clear and the
// data dump request.

#include <cstring>
#include <string>
#include <vector>

#include "disp_qt.h"
#include "mode_page_fixture.h"
#include "setup_form.h"

using namespace mode_page;

namespace {

class StatusPage : public ModePage {
protected:
    void SetUp() override
    {
        ModePage::SetUp();
        mode(0, MODE_STATUS);
        comm->usbMemoryFreeU = 1;  // 64 MiB free
    }
    T_SDI_CONFIG &config(short slot) { return last_mem_area.lstConfigInput[slot].pstSdiConfig; }
    T_STATUS_SDI &status(short w) { return last_mem_area.lstPresetData[w].pstStatSdi; }
};

// FRM CAP is offered only with the capture target FRAME and no frame
// waiting to be stored; a window left in FRM CAP then returns to RUN.
TEST_F(StatusPage, FrmCapFollowsTheCaptureTarget)
{
    struct Case {
        const char *what;
        short target;
        char storeEnable;
        std::vector<std::string> modes;
        short dumpModeAfter;
    };
    const Case cases[] = {
        {"target not FRAME", 0, 0, {"RUN", "HOLD"}, 2},
        {"FRAME, nothing to store", 1, 0, {"RUN", "HOLD", "FRM CAP"}, 2},
        {"FRAME, a frame to store", 1, 1, {"RUN", "HOLD"}, 0},
    };
    for (const Case &c : cases) {
        last_mem_area.lstCapture.target = c.target;
        comm->frmCapStoreEnable[0][0] = c.storeEnable;
        tStatusD.dumpMode = status(0).dumpMode = 2;
        sent();
        window->TagStatusDispExec(0, nullptr);
        EXPECT_EQ(shown_pop_lines(&statusPopDumpModeMenu), c.modes) << c.what;
        EXPECT_EQ(tStatusD.dumpMode, c.dumpModeAfter) << c.what;
        EXPECT_EQ(status(0).dumpMode, c.dumpModeAfter) << c.what;
        const std::vector<Set> reset = c.dumpModeAfter == 0 ? std::vector<Set>{{952, 0, 0}} : std::vector<Set>{};
        EXPECT_EQ(only(sent(), {952}), reset) << c.what;
    }
}

// The dump DISPLAY list by link format: a 3G input of detected level 3
// without manual format (and a window without input) offers SERIAL, COMPO,
// BINARY only; level B the streams; dual link the links.
TEST_F(StatusPage, DumpDisplayEntriesFollowTheLink)
{
    struct Case {
        const char *what;
        short input, linkFormat, det3gLevel, manualFormat, manLink;
        std::vector<std::string> entries;
        const char *selectName;
    };
    const std::vector<std::string> plain = {"SERIAL", "COMPO", "BINARY"};
    const Case cases[] = {
        {"single link", 0, 0, 0, 0, 0, plain, "LINK"},
        {"3G, detected level 3", 0, 3, 3, 0, 0, plain, "STREAM"},
        {"3G, level B detected", 0, 3, 2, 0, 0, {"STREAM 1", "STREAM 2", "STREAM 1/2"}, "STREAM"},
        {"3G, manual format on link 0", 0, 4, 2, 1, 0, {"SERIAL", "COMPO", "BINARY", "DECIMAL"}, "STREAM"},
        {"dual link", 0, 1, 0, 0, 0, {"LINK A", "LINK B", "LINK A/B"}, "LINK"},
        {"no input", -1, 3, 3, 0, 0, plain, "LINK"},
    };
    unit(0, 1, 10);
    for (const Case &c : cases) {
        last_mem_area.lstPresetData[0].pstDisplay.inputNo = c.input;
        config(0).linkFormat = c.linkFormat;
        config(0).manualFormat = c.manualFormat;
        config(0).manLink = c.manLink;
        comm->det3gLevel[0] = c.det3gLevel;
        window->TagStatusDispExec(0, nullptr);
        EXPECT_EQ(shown_pop_lines(&statusPopDisplayMenu2), c.entries) << c.what;
        EXPECT_STREQ(statusFmtIdLink3GMenuName, c.selectName) << c.what;
    }
    EXPECT_EQ(statusDumpDisplayNormalValue.maximum, 2) << "the cut list ends at BINARY";
}

// EDH only for SD inputs; without USB memory every USB MEMORY key of the
// status pages is hidden.
TEST_F(StatusPage, EdhKeyAndUsbMemoryKeys)
{
    set_format(0, 1);  // 1080I/60
    window->TagStatusDispExec(0, nullptr);
    EXPECT_EQ(*statusAncMenu[0].flag->state, 1) << "EDH on HD";
    set_format(0, 22);  // 525I/59.94
    window->TagStatusDispExec(0, nullptr);
    EXPECT_EQ(*statusAncMenu[0].flag->state, 0) << "EDH on SD";

    TOP *const pages[] = {statusLogMenu, statusNetMenu, statusDumpMenu, statusNetQMenu_ED4730918,
                          statusNetQMenu_QVB_STATUS_LOG, audioStatLogMenu, audioChartMenu};
    for (short usb : {1, 0}) {
        tSystemD.usbMemory = usb;
        window->TagStatusDispExec(0, nullptr);
        int keys = 0;
        for (TOP *page : pages)
            for (int k = 0; k < MENU_KEYS; k++)
                if (page[k].line1 && !strcmp(page[k].line1, "USB") && page[k].line2 &&
                    !strcmp(page[k].line2, "MEMORY")) {
                    keys++;
                    EXPECT_EQ(*page[k].flag->state, usb) << "usbMemory " << usb << ", key " << k;
                }
        EXPECT_EQ(keys, 7);
    }
}

// EVENT LOG, USB MEMORY, STORE twice with auto-increment ON: LOG00.TXT then
// LOG01.TXT, each named (107) and stored (113), each ended by logDone.
TEST_F(StatusPage, EventLogStoresCountTheFileNames)
{
    tDispQt.logFileName = "LOG";  // as the menu start-up names it
    status(0).logAutoInc = 0;
    window->TagStatusExec(1, nullptr);
    window->TagStatusExec(6, nullptr);
    ASSERT_EQ(tDispQt.formNo, 10);
    sent();
    for (const char *name : {"LOG00.TXT", "LOG01.TXT"}) {
        window->TagStatusExec(15, nullptr);
        settle();
        EXPECT_STREQ(comm->logName, name);
        EXPECT_EQ(only(sent(), {107, 113}), (std::vector<Set>{{107, 0, 0}, {113, 0, 0}})) << name;
        EXPECT_EQ(comm->logDone, 1);
    }
    for (short w = 0; w < 4; w++)
        EXPECT_EQ(status(w).logAutoIncCounter, 2) << "window " << w;

    // After 99 the counter wraps to 0; the file just stored keeps 99.
    tStatusD.logAutoIncCounter = status(0).logAutoIncCounter = 99;
    window->TagStatusExec(15, nullptr);
    settle();
    EXPECT_STREQ(comm->logName, "LOG99.TXT");
    EXPECT_EQ(status(0).logAutoIncCounter, 0);

    // Editing the name resets the counter and tells c_core nothing.
    status(0).logAutoIncCounter = 5;
    sent();
    window->exe_StatusTsk(request(4, 8, 255));
    for (short w = 0; w < 4; w++)
        EXPECT_EQ(status(w).logAutoIncCounter, 0);
    EXPECT_TRUE(sent().empty());
}

// Without an answer the store ends after its bound with a message; without
// room on the USB memory nothing reaches c_core and the counter stays.
TEST_F(StatusPage, StoreWaitIsBoundedAndAFullMemoryStoresNothing)
{
    status(0).logAutoInc = 0;
    window->TagStatusExec(6, nullptr);
    answerDone = false;
    sent();
    testing::internal::CaptureStdout();
    window->exe_StatusTsk(request(4, 15, 255));
    EXPECT_EQ(window->keyWaits, 1) << "the key frame is held";
    settle();
    fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("GUI: log not stored within 10 s"), std::string::npos);
    EXPECT_EQ(only(sent(), {113}).size(), 1u);

    comm->usbMemoryFreeU = comm->usbMemoryFreeL = 0;
    const short counter = status(0).logAutoIncCounter;
    window->exe_StatusTsk(request(4, 15, 255));
    settle();
    EXPECT_TRUE(only(sent(), {107, 113}).empty());
    EXPECT_EQ(status(0).logAutoIncCounter, counter);
}

// LOG and LOG MODE of any window change all four windows.
TEST_F(StatusPage, LogSwitchesGovernAllWindows)
{
    window->exe_StatusTsk(request(4, 3, 1, 2));
    EXPECT_EQ(sent(), (std::vector<Set>{{940, 0, 1}, {940, 1, 1}, {940, 2, 1}, {940, 3, 1}}));
    window->exe_StatusTsk(request(4, 25, 1, 2));
    EXPECT_EQ(sent(), (std::vector<Set>{{944, 0, 1}, {944, 1, 1}, {944, 2, 1}, {944, 3, 1}}));
    for (short w = 0; w < 4; w++)
        EXPECT_EQ(status(w).qlogMode, 1);
}

// PAGE UP and PAGE DOWN over the 74 rows of the ANC list, 15 to a page.
TEST_F(StatusPage, AncListPaging)
{
    struct Case {
        uint8_t item;  // 171 up, 172 down
        short from, to;  // -1: nothing happens
    };
    const Case cases[] = {{171, 0, -1}, {171, 14, -1}, {171, 15, 0},  {171, 40, 25}, {172, 0, 15},
                          {172, 45, 60}, {172, 59, 73}, {172, 60, -1}, {172, 73, -1}};
    for (const Case &c : cases) {
        tStatusD.ancListVar = status(0).ancListVar = c.from;
        window->exe_StatusTsk(request(4, c.item, 255));
        const std::vector<Set> expected = c.to == -1 ? std::vector<Set>{} : std::vector<Set>{{1133, 0, c.to}};
        EXPECT_EQ(sent(), expected) << int(c.item) << " from " << c.from;
        EXPECT_EQ(tStatusD.ancListVar, c.to == -1 ? c.from : c.to) << int(c.item) << " from " << c.from;
    }
}

// ERROR CLEAR on a dual-link input clears both links' clocks of every window
// showing the slot, and only those.
TEST_F(StatusPage, ErrorClearOnDualLink)
{
    unit(1, 1);
    config(0).linkFormat = 1;
    last_mem_area.lstPresetData[1].pstDisplay.inputNo = 1;
    last_mem_area.lstPresetData[3].pstDisplay.inputNo = 1;
    memset(tDispQt.sdiResetHour, 1, 8);
    memset(tDispQt.sdiResetMinute, 2, 8);
    memset(tDispQt.sdiResetSecond, 3, 8);
    tDispQt.sdiResetTick = 7, tDispQt.sdiResetLastTick = 2;
    window->TagStatusExec(168, nullptr);
    const uint8_t expected[8] = {0, 0, 1, 1, 0, 0, 1, 1};  // windows 0 and 2 show slot 0
    for (int c = 0; c < 8; c++) {
        EXPECT_EQ(tDispQt.sdiResetHour[c], expected[c]) << "clock " << c;
        EXPECT_EQ(tDispQt.sdiResetMinute[c], expected[c] * 2) << "clock " << c;
        EXPECT_EQ(tDispQt.sdiResetSecond[c], expected[c] * 3) << "clock " << c;
    }
    EXPECT_EQ(tDispQt.sdiResetLastTick, 7);
    EXPECT_EQ(only(sent(), {1171}), (std::vector<Set>{{1171, 0, 255}}));
}

// DATA DUMP in HOLD or FRM CAP sends only 1152; in RUN it also asks for a
// fresh dump of the window.
TEST_F(StatusPage, DataDumpAsksForAFreshDumpOnlyInRun)
{
    for (short dumpMode : {0, 1, 2}) {
        tStatusD.dumpMode = status(0).dumpMode = dumpMode;
        comm->tDumpFileStatus.window = -1;
        comm->tDumpFileStatus.dumpFileFlag = 0;
        window->TagStatusExec(64, nullptr);
        const std::vector<Set> expected =
            dumpMode == 0 ? std::vector<Set>{{1152, 0, 255}, {1176, 0, 0}} : std::vector<Set>{{1152, 0, 255}};
        EXPECT_EQ(only(sent(), {1152, 1176}), expected) << "dump mode " << dumpMode;
        EXPECT_EQ(comm->tDumpFileStatus.dumpFileFlag, dumpMode == 0 ? 1 : 0) << "dump mode " << dumpMode;
        EXPECT_EQ(comm->tDumpFileStatus.window, dumpMode == 0 ? 0 : -1) << "dump mode " << dumpMode;
        EXPECT_EQ(status(0).statusMode, 1);
    }
}

// The name pages of the event log, status-Q log, Net log and data dump, and
// of the audio log and loudness files: NAME INPUT opens the name entry, the
// six text keys reach it and the up key returns to the file list.
TEST_F(StatusPage, NamePagesDriveTheNameEntry)
{
    struct Case {
        short mode;
        TOP *files, *names;
        const char *handler;
        short nameInput, first;
    } cases[] = {
        {MODE_STATUS, statusCf1Menu, statusInput1Menu, "TagStatusExec", 7, 8},
        {MODE_STATUS, statusCfQLogMenu, statusInputQLogMenu, "TagStatusExec", 27, 28},
        {MODE_STATUS, statusCfNetMenu, statusInputNetMenu, "TagStatusExec", 47, 48},
        {MODE_STATUS, statusCf2Menu, statusInput2Menu, "TagStatusExec", 75, 76},
        {MODE_AUDIO, audioStatCf1Menu, audioStatInput1Menu, "TagAudioExec", 107, 108},
        {MODE_AUDIO, audioLoudCf1Menu, audioLoudInput1Menu, "TagAudioExec", 126, 129},
    };
    for (const Case &c : cases) {
        mode(0, c.mode);
        window->pageHandlerLog.clear();
        realDisp = c.files;
        window->MenuDisp(0, 0);  // NAME INPUT
        ASSERT_EQ(realDisp, c.names) << c.nameInput;
        ASSERT_NE(window->tabNameInput, nullptr) << c.nameInput;
        for (unsigned short k = 0; k < 7; k++)
            window->MenuDisp(k, 0);
        std::vector<short> tags;
        for (const auto &call : window->pageHandlerLog)
            if (std::string(call.handler) == c.handler)
                tags.push_back(call.tag);
        std::vector<short> want = {c.nameInput};
        for (short k = 0; k < 7; k++)
            want.push_back(c.first + k);
        EXPECT_EQ(tags, want);
        EXPECT_EQ(realDisp, c.files) << c.nameInput;
        EXPECT_EQ(tDispQt.formNo, FILE_LIST_FORM) << c.nameInput;
    }
}

} // namespace
