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
// without manual format, one on a manual link A (and a window without
// input) offers SERIAL, COMPO, BINARY only, DECIMAL too in editions 11 and
// 12; level B the streams; dual link the links, in editions 11 and 12 the
// nine decoded views in the order the dump reads them (link x 3 + number
// format).
TEST_F(StatusPage, DumpDisplayEntriesFollowTheLink)
{
    struct Case {
        const char *what;
        short input, linkFormat, det3gLevel, manualFormat, manLink;
        std::vector<std::string> entries;
        const char *selectName;
        short edition = 0;
    };
    const std::vector<std::string> plain = {"SERIAL", "COMPO", "BINARY"};
    const std::vector<std::string> decimal = {"SERIAL", "COMPO", "BINARY", "DECIMAL"};
    const Case cases[] = {
        {"single link", 0, 0, 0, 0, 0, plain, "LINK"},
        {"single link, edition 11", 0, 0, 0, 0, 0, decimal, "LINK", 11},
        {"3G, detected level 3", 0, 3, 3, 0, 0, plain, "STREAM"},
        {"3G, level B detected", 0, 3, 2, 0, 0, {"STREAM 1", "STREAM 2", "STREAM 1/2"}, "STREAM"},
        {"3G, manual format on link 0", 0, 4, 2, 1, 0, plain, "STREAM"},
        {"3G, manual format on link 0, edition 12", 0, 4, 2, 1, 0, decimal, "STREAM", 12},
        {"dual link", 0, 1, 0, 0, 0, {"LINK A", "LINK B", "LINK A/B"}, "LINK"},
        {"dual link, edition 11", 0, 1, 0, 0, 0,
         {"LINK A (B)", "LINK A (D)", "LINK A (H)", "LINK B (B)", "LINK B (D)", "LINK B (H)", "LINK A/B (B)",
          "LINK A/B (D)", "LINK A/B (H)"},
         "LINK", 11},
        {"no input", -1, 3, 3, 0, 0, plain, "LINK"},
    };
    unit(0, 1, 10);
    for (const Case &c : cases) {
        tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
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
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
}

// On a dual link in edition 11 each press of DISPLAY within the list's
// time steps to the next decoded view and stores it as the dump reads it,
// link x 3 + number format (parameter 1120); the link and number-format
// view of DISPLAY (953) is left.
TEST_F(StatusPage, DisplayKeysStoreTheDecodedDualLinkViewTheDumpShows)
{
    unit(0, 1);
    config(0).linkFormat = tSdiConfigD.linkFormat = 1;
    tDebugMenu[DEBUG_MENU_EDITION] = 11;
    tStatusD.dumpDisplay = status(0).dumpDisplay = 2;
    tStatusD.dumpDisplayDual = status(0).dumpDisplayDual = 0;
    window->TagStatusDispExec(0, nullptr);
    realDisp = statusDumpMenu;
    realPopDisp = nullptr;
    window->MenuDisp(1, 0);  // opens the list
    ASSERT_EQ(realPopDisp, statusDumpMenu[1].pop);
    sent();
    std::vector<Set> expected;
    for (short v = 1; v <= 8; v++) {
        window->MenuDisp(1, 0);
        expected.push_back({1120, 0, v});
    }
    EXPECT_EQ(only(sent(), {953, 1120}), expected);
    EXPECT_EQ(tStatusD.dumpDisplayDual, 8);
    EXPECT_EQ(tStatusD.dumpDisplay, 2) << "the dump's own DISPLAY setting is left";
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
    config(0).linkFormat = tSdiConfigD.linkFormat = 0;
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

// The status sub-page keys open the lists the input allows; a second press
// chooses the next line and sends the setting it belongs to.
TEST_F(StatusPage, SubPageKeysOpenTheirListsAndSendTheNextLine)
{
    using Lines = std::vector<std::string>;
    const Lines hexBinary = {"HEX", "BINARY"}, textDump = {"TEXT", "DUMP"};
    const struct {
        const char *what;
        TOP *page;
        short k;
        Lines lines;
        int id;
        short next;  // the value the second press sends
    } cases[] = {
        {"LOG", statusLogMenu, 1, {"  START", "  STOP"}, 940, 1},
        {"LOG MODE", statusLogMenu, 3, {" OVER WR", "  STOP"}, 943, 1},
        {"Net log LOG", statusNetMenu, 1, {"  START", "  STOP"}, 942, 1},
        {"COUNTER", statusTopMenu, 5, {"SEC", "FIELD", "PER FIELD"}, 1137, 1},
        {"FILENAME AUTO INC of the dump", statusCf2Menu, 4, {"   ON", "   OFF"}, 982, 1},
        {"JUMP", statusDumpMenu, 2, {"EAV", "SAV"}, 1121, 1},
        {"F.D 1CLICK", statusDumpMenu, 3, {"X1", "X10", "X50"}, 1122, 1},
        {"F.D FUNCTION", statusDumpMenu, 4, {"LINE", "SAMPLE"}, 963, 1},
        {"SDI NUMBER", statusExtMenu, 0, {"1", "2", "3", "4", "5", "6", "7", "8"}, 1043, 1},
        {"SCALE MAX", statusLipSyncMenu, 0, {"50ms", "100ms", "500ms", "1.0sec", "2.5sec"}, 955, 1},
        {"HOLD TIME", statusAncViewDumpMenu, 1, {"HOLD", "SHORT", "LONG"}, 1131, 1},
        {"ANC dump DUMP MODE", statusAncViewDumpMenu, 2, hexBinary, 1132, 1},
        {"EDH DISPLAY", statusEdhMenu, 0, textDump, 1123, 0},
        {"EDH DUMP MODE", statusEdhMenu, 1, hexBinary, 1140, 1},
        {"FORMAT ID STANDARD", statusFormatIdMenu, 0, {"SMPTE", "ARIB"}, 984, 1},
        {"CONTROL PACKET GROUP", statusAudioMenu, 2, {"GROUP1", "GROUP2", "GROUP3", "GROUP4"}, 1142, 1},
        {"caption TYPE", statusCcMenu, 1, {"HD", "SD", "ANALOG", "CELLULAR"}, 1125, 1},
        {"caption DUMP MODE", statusCcMenu, 2, hexBinary, 987, 1},
        {"Net-Q DISPLAY, no status-Q log", statusNetQMenu_NORMAL, 0, {"TEXT", "DUMP", "Q LOG"}, 988, 2},
        {"DATA TRIGGER DUMP MODE", statusTriggerMenu, 1, hexBinary, 1143, 1},
        {"USER DATA1 DUMP MODE", statusUserDataMenu, 1, hexBinary, 1039, 1},
        {"USER DATA2 DUMP MODE", statusUser2DataMenu, 1, hexBinary, 1040, 1},
        {"CM CATCH DISP HOLD", statusCmCatchMenu, 0, {"15SEC", "HOLD"}, 1138, 1},
        {"EIA-708 DUMP MODE", statusEia708Menu, 1, hexBinary, 1144, 1},
        {"EIA-608 DISPLAY", statusEia608Menu, 0, textDump, 1042, 0},
        {"AFD DUMP MODE", statusAfdMenu, 1, hexBinary, 1130, 1},
        {"custom search DUMP MODE", statusCustomMenu, 3, hexBinary, 1148, 1},
    };
    set_format(0, 22);  // 525I/59.94, single link
    for (const auto &c : cases) {
        memset(&tStatusD, 0, sizeof(tStatusD));
        // The dump views on, so that every DUMP MODE key is shown.
        tStatusD.edhDisplay = tStatusD.audioDisplay = tStatusD.ancAribCcDisp = 1;
        tStatusD.ancAribCcTrigger = tStatusD.ancSmpte708Disp = tStatusD.ancSmpte608Disp = tStatusD.afdDisp = 1;
        tStatusD.ancNetQDisp = 1;
        status(0) = tStatusD;
        window->TagStatusDispExec(0, nullptr);
        realDisp = c.page;
        realPopDisp = nullptr;
        ASSERT_FALSE(hidden(c.page[c.k])) << c.what;
        window->MenuDisp(c.k, 0);
        ASSERT_EQ(realPopDisp, c.page[c.k].pop) << c.what;
        EXPECT_EQ(offered(realPopDisp), c.lines) << c.what;
        sent();
        window->MenuDisp(c.k, 0);
        settle();
        const std::vector<Set> sets = only(sent(), {c.id});
        ASSERT_FALSE(sets.empty()) << c.what;
        EXPECT_EQ(sets.front(), (Set{c.id, 0, c.next})) << c.what;
    }
}

// FORMAT ID's SELECT: hidden on a single link, the links on a dual link, the
// streams on 3G.
TEST_F(StatusPage, FormatIdSelectFollowsTheLink)
{
    const struct {
        short linkFormat, det3gLevel;
        std::vector<std::string> entries;
        const char *name;
    } cases[] = {
        {0, 0, {}, "LINK"},
        {1, 0, {"LINK A", "LINK B"}, "LINK"},
        {3, 2, {"STREAM 1", "STREAM 2"}, "STREAM"},
    };
    unit(0, 1, 10);
    for (const auto &c : cases) {
        config(0).linkFormat = c.linkFormat;
        comm->det3gLevel[0] = c.det3gLevel;
        window->TagStatusDispExec(0, nullptr);
        EXPECT_EQ(hidden(statusFormatIdMenu[1]), c.entries.empty()) << c.linkFormat;
        if (!c.entries.empty()) {
            EXPECT_EQ(offered(statusFormatIdMenu[1].pop), c.entries) << c.linkFormat;
        }
        EXPECT_STREQ(statusFmtIdLink3GMenuName, c.name) << c.linkFormat;
    }
}

// Each key that leads to an ANC sub-page, and each up key, switches the
// status display to its sub-page (1119 for the window).
TEST_F(StatusPage, KeysSwitchTheStatusSubPage)
{
    const struct {
        const char *what;
        TOP *page;
        short k;
        short statusMode;
        TOP *next;
    } cases[] = {
        {"ANC PACKET", statusTopMenu, 4, 3, statusAncMenu},
        {"ANC DATA VIEWER", statusTopMenu, 3, 21, statusAncViewMenu},
        {"ANC DUMP", statusAncViewMenu, 0, 22, statusAncViewDumpMenu},
        {"up from the ANC dump", statusAncViewDumpMenu, 6, 21, statusAncViewMenu},
        {"FORMAT ID", statusAncMenu, 1, 5, statusFormatIdMenu},
        {"CONTROL PACKET", statusAncMenu, 2, 6, statusAudioMenu},
        {"CUSTOM SEARCH", statusAncMenu, 5, 16, statusCustomMenu},
        {"CLOSED CAPTION", statusAribMenu, 0, 7, statusCcMenu},
        {"NET-Q", statusAribMenu, 1, 8, statusNetQMenu},
        {"DATA TRIGGER", statusAribMenu, 2, 15, statusTriggerMenu},
        {"USER DATA1", statusAribMenu, 3, 9, statusUserDataMenu},
        {"USER DATA2", statusAribMenu, 4, 17, statusUser2DataMenu},
        {"up from CLOSED CAPTION", statusCcMenu, 6, 3, statusAribMenu},
        {"up from the Net-Q page", statusNetQMenu_NORMAL, 6, 3, statusAribMenu},
        {"up from the ANC packet page", statusAncMenu, 6, 0, statusTopMenu},
        {"up from CM CATCH", statusCmCatchMenu, 6, 0, statusTopMenu},
        {"event-log LIST", statusLogMenu, 0, 14, nullptr},
    };
    set_format(0, 22);
    for (const auto &c : cases) {
        window->TagStatusDispExec(0, nullptr);
        realDisp = c.page;
        sent();
        window->MenuDisp(c.k, 0);
        settle();
        EXPECT_EQ(only(sent(), {1119}), (std::vector<Set>{{1119, 0, c.statusMode}})) << c.what;
        EXPECT_EQ(status(0).statusMode, c.statusMode) << c.what;
        EXPECT_EQ(realDisp, c.next ? c.next : c.page) << c.what;
    }
}

// OVER WR YES of every file family stores its file; the file page's up key
// closes the file list.
TEST_F(StatusPage, ConfirmationKeysStoreAndTheUpKeyClosesTheList)
{
    const struct {
        short mode;
        TOP *files, *confirm;
        short usb;
        int command;
    } cases[] = {
        {MODE_STATUS, statusCf1Menu, statusWr1Menu, 6, 113},
        {MODE_STATUS, statusCfQLogMenu, statusWrQLogMenu, 26, 113},
        {MODE_STATUS, statusCfNetMenu, statusWrNetMenu, 46, 113},
        {MODE_STATUS, statusCf2Menu, statusWr2Menu, 74, 112},
        {MODE_AUDIO, audioStatCf1Menu, audioStatWr1Menu, 106, 113},
    };
    for (const auto &c : cases) {
        mode(0, c.mode);
        if (c.mode == MODE_AUDIO)
            window->TagAudioExec(c.usb, nullptr);
        else
            window->TagStatusExec(c.usb, nullptr);
        ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM) << c.usb;
        realDisp = c.confirm;
        sent();
        window->MenuDisp(0, 0);  // OVER WR YES
        settle();
        EXPECT_EQ(only(sent(), {c.command}), (std::vector<Set>{{c.command, 0, 0}})) << c.usb;
        EXPECT_EQ(realDisp, c.files) << c.usb;
        window->MenuDisp(6, 0);  // up menu
        EXPECT_NE(tDispQt.formNo, FILE_LIST_FORM) << c.usb;
    }
}

// DID and SDID take their values from the knob and hand them to c_core.
TEST_F(StatusPage, CustomSearchIdsFollowTheKnob)
{
    memset(&tStatusD, 0, sizeof(tStatusD));
    status(0) = tStatusD;
    window->TagStatusDispExec(0, nullptr);
    realDisp = statusCustomMenu;
    for (short k : {0, 1}) {
        window->MenuDisp(k, 0);
        sent();
        window->MenuDisp(k, 3);
        settle();
        const int id = k == 0 ? 1135 : 1136;
        EXPECT_EQ(only(sent(), {id}), (std::vector<Set>{{id, 0, 3}})) << k;
    }
    EXPECT_EQ(tStatusD.ancCustomDid, 3);
    EXPECT_EQ(tStatusD.ancCustomSdid, 3);
}

} // namespace
