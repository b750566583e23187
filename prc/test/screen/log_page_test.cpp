// The error-kind vocabulary, the error log page and the error log file,
// on the offscreen main window with the event log ring as fixture records.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "file_view.h"
#include "full_medium_save.h"
#include "file_text.h"
#include "log_kinds.h"
#include "overlay_fixture.h"
#include "text_ink.h"
#include "setup_form.h"

namespace {

const short MPEG = 6, AUDIO = 7, SDI = 1;
const uint16_t FMT_1080I_5994 = 0xA800, FMT_1080SF_2997 = 0xA801, FMT_UNKNOWN_CODE = 31 << 10;

time_t fixed_clock() { return local_time_at(2024, 3, 5, 14, 2, 9); }

class LogTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        show(0, SDI, MODE_STATUS, 2);
        LogFileClock = fixed_clock;
        for (int r = 0; r < ERROR_LOG_COUNT; r++) {
            T_ERROR_DETECT &e = rec(r);
            snprintf(e.time, sizeof(e.time), "T%d", r);
            e.videoFormat = FMT_1080I_5994;
        }
    }
    void TearDown() override
    {
        LogFileClock = [] { return time(nullptr); };
        OverlayTest::TearDown();
    }
    T_ERROR_DETECT &rec(int i) { return errTbl->tErrorDetectLog[i]; }
    void counts(uint16_t logCount, uint16_t logPt)
    {
        errTbl->tErrorCount[0].logCount = logCount;
        errTbl->tErrorCount[0].logPt = logPt;
    }
    T_SDI_CONFIG &config(short slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
    std::vector<std::string> page(short w = 0)
    {
        return texts([&] { window->PrintLog(w); });
    }
    // The texts drawn at the start of each page line.
    std::vector<std::string> line_starts(short w = 0)
    {
        std::vector<std::string> out;
        for (const std::string &t : page(w))
            if (t.rfind("32,", 0) == 0 && t.rfind("32,36,", 0) != 0)
                out.push_back(t);
        return out;
    }
    std::string kind(const T_ERROR_DETECT &r, int k)
    {
        char text[64] = "";
        LogVideoKindChar(text, r, k);
        return text;
    }
};

// ---- vocabulary ---------------------------------------------------------------

TEST_F(LogTest, KindsReadTheirFieldsAndTheSlotsLinkFormat)
{
    T_ERROR_DETECT r = {};
    r.error.bit.crcY = r.error.bit.crcC = 1;
    EXPECT_EQ(kind(r, 0), "CRC_Y");
    EXPECT_EQ(kind(r, 1), "CRC_C");
    config(0).linkFormat = 3;  // a 3G link format, read at the time of drawing
    EXPECT_EQ(kind(r, 0), "CRC");
    EXPECT_EQ(kind(r, 1), "");
    struct Case {
        const char *what;
        void (*set)(T_ERROR_DETECT &);
        int kind;
        const char *text;
    };
    const Case cases[] = {
        {"missing and duplicate", [](T_ERROR_DETECT &e) { e.timecode.bit.missing = e.timecode.bit.duplicate = 1; }, 19,
         "TC:NO"},
        {"duplicate", [](T_ERROR_DETECT &e) { e.timecode.bit.duplicate = 1; }, 19, "TC:RPT"},
        {"drop alone", [](T_ERROR_DETECT &e) { e.timecode.bit.drop = 1; }, 19, ""},
        {"cable error and warning", [](T_ERROR_DETECT &e) { e.error.bit.cableError = e.error.bit.cableWarning = 1; },
         20, "CABLE_ERR"},
        {"cable warning", [](T_ERROR_DETECT &e) { e.error.bit.cableWarning = 1; }, 20, "CABLE_WAR"},
        {"edh found has no text", [](T_ERROR_DETECT &e) { e.error.bit.edhFound = 1; }, 2, ""},
        {"SD eye T_JIT", [](T_ERROR_DETECT &e) { e.eye.bit.sdT_Jit = 1; }, 34, "EYE_SD_T_JIT"},
        {"3G undershoot, the last kind", [](T_ERROR_DETECT &e) { e.eye.bit._3gUnderShoot = 1; }, 45, "EYE_3G_OF"},
    };
    for (const Case &c : cases) {
        T_ERROR_DETECT e = {};
        c.set(e);
        EXPECT_EQ(kind(e, c.kind), c.text) << c.what;
    }
}

TEST_F(LogTest, AudioMasksFollowTheChannelGroup)
{
    struct Case {
        uint16_t chmask;
        const char *text;
    };
    for (const Case &c : {Case{0xFF00, "CRC:03"}, Case{0xFFFF, "CRC:0300"}, Case{0x00FF, "CRC:00"}}) {
        T_ERROR_DETECT r = {};
        r.event_audio.error.elem.crc = 0x0300;
        r.event_audio.chmask = (int16_t)c.chmask;
        char text[32] = "";
        EXPECT_EQ(event_audio[1].formatter(text, r), strlen(c.text));
        EXPECT_STREQ(text, c.text);
    }
    char text[32] = "";
    EXPECT_EQ(makeAudErrorStr(text, "MUTE", 0, 0, 0), 0);
    T_ERROR_DETECT r = {};
    r.event_mpeg.error.bit.iip_crc_net = 1;
    EXPECT_EQ(event_mpeg[19].formatter(text, r), 15);
    EXPECT_STREQ(text, "IIP_CRC(Branch)");
    EXPECT_EQ(event_mpeg[0].formatter(text, r), 0);
}

// An unnamed code is blank on a window of an MPEG unit, "UnKnown" on any
// other: the window drawn decides, not the active one.
TEST_F(LogTest, FormatNamesAndTheUnknownCode)
{
    struct Case {
        uint16_t word;
        const char *name;
    };
    for (const Case &c : {Case{FMT_1080SF_2997, "1080sF/29.97"}, Case{0x2800, "1080i/60    "},
                          Case{0x2801, "1080sF/30   "}, Case{0xA800, "1080i/59.94 "}, Case{0xB000, "1080i/50    "},
                          Case{0xB001, "1080sF/25   "}, Case{0x4401, "1080sF/24   "}, Case{0xC401, "1080sF/23.98"}, Case{26 << 10, "625i/50     "}}) {
        char text[16] = "";
        bool known = false;
        EXPECT_EQ(window->SaveFormatCharGet(text, c.word, 0, &known), 12);
        EXPECT_STREQ(text, c.name);
        EXPECT_TRUE(known);
    }
    show(1, MPEG, MODE_STATUS, 0);
    last_mem->lstPanel.displayNo = 1;  // the active window shows the MPEG unit
    char text[16] = "";
    bool known = true;
    window->SaveFormatCharGet(text, FMT_UNKNOWN_CODE, 0, &known);
    EXPECT_STREQ(text, "UnKnown     ");
    EXPECT_FALSE(known);
    window->SaveFormatCharGet(text, FMT_UNKNOWN_CODE, 1, &known);
    EXPECT_STREQ(text, "            ");
}

// ---- the page ---------------------------------------------------------------------

TEST_F(LogTest, PageWalksTheRingNewestFirst)
{
    struct Case {
        const char *what;
        uint16_t logCount, logPt;
        int16_t logVar;
        std::vector<std::pair<int, int>> lines;  // (line, record) checked, numbered from `first`
        int shown, first;
    };
    const Case cases[] = {
        {"three records", 3, 3, 0, {{0, 2}, {1, 1}, {2, 0}}, 3, 3},
        {"wrapped ring", 10, 5000, 0, {{0, 9}, {9, 0}, {10, 4999}, {15, 4994}}, 16, 5000},
        {"full, overwriting off", 5000, 5000, 0, {{0, 4999}}, 16, 5000},
        {"scrolled by two", 3, 3, 2, {{0, 0}}, 1, 1},
        {"scroll at the count", 3, 3, 3, {}, 0, 0},
        {"scroll far past the ring", 3, 3, 30000, {}, 0, 0},
        {"empty log", 0, 0, 0, {}, 0, 0},
    };
    for (const Case &c : cases) {
        counts(c.logCount, c.logPt);
        win(0).pstStatSdi.logVar = c.logVar;
        const std::vector<std::string> starts = line_starts();
        ASSERT_EQ(starts.size(), (size_t)c.shown) << c.what;
        for (auto [line, record] : c.lines) {
            char want[64];
            snprintf(want, sizeof(want), "32,%d,15:%4d: T%d 1,A ", 92 + 28 * line, c.first - line, record);
            EXPECT_EQ(starts[line], want) << c.what;
        }
    }
    counts(0, 3);
    last_mem->lstPresetData[0].pstStatSdi.logLog = 1;
    EXPECT_EQ(page()[0], "32,36,18:ERROR LOG LIST  SAMPLE No.=    3   << LOGGING STOPPED >> ");
    last_mem->lstPresetData[0].pstStatSdi.logLog = 0;
    EXPECT_EQ(page()[0], "32,36,18:ERROR LOG LIST  SAMPLE No.=    3   << NOW LOGGING >>     ");
}

// The first four present kinds with their commas, then only the next kind
// in list order, and only if present.
TEST_F(LogTest, VideoLineListsFourKindsAndTheNextOne)
{
    counts(1, 1);
    T_ERROR_DETECT &r = rec(0);
    r.videoFormat = FMT_1080SF_2997;
    r.error.bit.crcY = r.error.bit.edh = r.error.bit.trsPos = r.error.bit.lineNumber = r.error.bit.freeze = 1;
    const std::string prefix = "32,92,15:   1: T0 1,A ";  // 13 cells
    EXPECT_EQ(page(), (std::vector<std::string>{page()[0], prefix, "240,92,15:1080sF/29.97",
                                                "432,92,16:CRC_Y,EDH,TRS_P,LINE,"}));
    r.error.bit.ancCheckSum = 1;
    EXPECT_EQ(page().back(), "432,92,16:CRC_Y,EDH,TRS_P,LINE,CHK");
    r.error.bit.sdiSignal = 1;
    EXPECT_EQ(page(), (std::vector<std::string>{page()[0], prefix, "240,92,16:NO_SIGNAL   "}));
    // Four long kinds and a fifth past column 61: the line buffer holds
    // it, and past the window's right edge the list goes on in the row
    // below, under the time, kind by kind.
    r.error.all = 0;
    r.eye.all = 1u << 3 | 1u << 4 | 1u << 5 | 1u << 11 | 1u << 12;
    const std::vector<std::string> t = page();
    EXPECT_EQ(std::vector<std::string>(t.end() - 5, t.end()),
              (std::vector<std::string>{"432,92,16:EYE_HD_TR_TF,", "640,92,16:EYE_HD_T_JIT,",
                                        "128,120,16:EYE_HD_A_JIT,", "336,120,16:EYE_SD_TR_TF,",
                                        "544,120,16:EYE_SD_T_JIT"}));
}

// Each record is laid out by the unit now in its slot: the audio unit's
// kinds one text each in their colour, the MPEG unit's after an unknown
// format too.
TEST_F(LogTest, AudioAndMpegLinesByTheUnitInTheSlot)
{
    show(1, AUDIO, MODE_AUDIO, 0);
    show(2, MPEG, MODE_STATUS, 0);
    counts(2, 2);
    T_ERROR_DETECT &a = rec(0), &m = rec(1);
    a.input.bit.ref = 1;
    a.event_audio.relslot = -1;
    a.event_audio.error.elem.mute = 0x0003;
    a.event_audio.error.elem.over = 0x0100;
    a.error.bit.sdiSignal = 1;  // no signal test on the unit's own input
    m.input.bit.ref = 2;
    m.error.bit.sdiFormat = 1;
    m.event_mpeg.error.bit.sync_loss = m.event_mpeg.error.bit.cat = 1;
    EXPECT_EQ(page(), (std::vector<std::string>{
                          "32,36,18:ERROR LOG LIST  SAMPLE No.=    2   << NOW LOGGING >>     ",
                          "32,92,15:   2: T1 3,- ", "240,92,16:FORMAT_UNKNOWN", "464,92,16:SYNC_LOSS,",
                          "624,92,16:CAT,", "32,120,15:   1: T0 2,- ", "240,120,15:BNC         ",
                          "432,120,16:MUTE:03,", "560,120,16:OVER:00,"}));
    // The audio page's event log is the same page.
    EXPECT_EQ(texts([&] { window->disp_audio_status_event_log(1); }).size(), 9u);
}

// The longest entries of each unit kind (a video record with every error
// kind, an audio record with every kind on every channel, an MPEG record
// with every kind, with full date texts) stand whole inside the window in
// the single, dual and quad layouts: what does not fit goes on in the rows
// below, under the time; the page holds as many records as fit.
TEST_F(LogTest, LongEntriesWrapInsideTheWindowInEveryLayout)
{
    show(1, AUDIO, MODE_AUDIO, 0);
    show(2, MPEG, MODE_STATUS, 0);
    win(0).pstStatSdi.statusMode = 14;
    counts(3, 3);
    T_ERROR_DETECT &v = rec(0), &a = rec(1), &m = rec(2);
    for (T_ERROR_DETECT *r : {&v, &a, &m})
        snprintf(r->time, sizeof(r->time), "2026/12/16 10:00:00");
    v.error.all = 0xFCFFFFFF;  // every kind but the signal and format states
    a.input.bit.ref = 1;
    a.event_audio.relslot = 0;
    for (uint16_t *mask : {&a.event_audio.error.elem.valid, &a.event_audio.error.elem.crc, &a.event_audio.error.elem.clip,
                           &a.event_audio.error.elem.mute, &a.event_audio.error.elem.over,
                           &a.event_audio.error.elem.parity, &a.event_audio.error.elem.codevio})
        *mask = 0xFFFF;
    m.input.bit.ref = 2;
    m.videoFormat = FMT_1080I_5994 | 0x100;
    m.event_mpeg.error.all = 0x07FFEFFC;
    const std::pair<short, short> layouts[] = {{1, 0}, {0, 0}, {0, 1}};
    const char *names[] = {"single", "dual", "quad"};
    for (int l = 0; l < 3; l++) {
        layout(layouts[l].first, layouts[l].second);
        const std::vector<TextInk> t = page_texts(*window, 0);
        ASSERT_GT(t.size(), 10u) << names[l];
        for (const std::string &fault : ink_faults(t, window->GetLayer(0, 1)->size()))
            ADD_FAILURE() << names[l] << ": " << fault;
    }
}

// The rows of a page, of which the first 16 may begin an entry: 19 in the
// single and dual layouts, 18 in the quad one, whose last row's descenders
// reach the window's lower edge. An MPEG entry of five rows (every kind)
// behind entries of one row each is drawn whole when it ends on the last
// row, and left out when it would end a row below it.
TEST_F(LogTest, AnEntryEndingOnTheWindowsLastRowIsDrawnAndOneRowMoreIsNot)
{
    show(2, MPEG, MODE_STATUS, 0);
    win(0).pstStatSdi.statusMode = 14;
    T_ERROR_DETECT &m = rec(0);  // the oldest: drawn last
    m.input.bit.ref = 2;
    m.videoFormat = FMT_1080I_5994 | 0x100;
    m.event_mpeg.error.all = 0x07FFEFFC;
    const int MPEG_ROWS = 5;
    const struct {
        const char *name;
        short sel, multi;
        int rows;
    } layouts[] = {{"single", 1, 0, 19}, {"dual", 0, 0, 19}, {"quad", 0, 1, 18}};
    for (const auto &l : layouts)
        for (const bool fits : {true, false}) {
            const int before = l.rows - MPEG_ROWS + (fits ? 0 : 1);  // entries of one row drawn before it
            SCOPED_TRACE(std::string(l.name) + ", " + std::to_string(before) + " entries before");
            layout(l.sel, l.multi);
            counts((uint16_t)(before + 1), (uint16_t)(before + 1));
            const std::vector<TextInk> t = page_texts(*window, 0);
            const auto has = [&](const std::string &text) {
                return std::any_of(t.begin(), t.end(), [&](const TextInk &x) { return x.text.rfind(text, 0) == 0; });
            };
            EXPECT_TRUE(has("  " + std::to_string(before + 1) + ": ")) << "the newest entry";
            EXPECT_TRUE(has("   2: ")) << "the last entry of one row";
            EXPECT_EQ(has("   1: "), fits) << "the MPEG entry's first row";
            EXPECT_EQ(has("IIP_SCR"), fits) << "the MPEG entry's last kind";
            for (const std::string &fault : ink_faults(t, window->GetLayer(0, 1)->size()))
                ADD_FAILURE() << fault;
        }
}

// ---- the file ---------------------------------------------------------------------

TEST_F(LogTest, FileHeaderFollowsTheDateOrder)
{
    counts(0, 0);
    struct Case {
        short infoDate;
        const char *header;
    };
    tDispQt.fileKind = 0;
    tDispQt.logFileName = "LOG";
    win(0).pstStatSdi.logAutoInc = 1;  // no number
    comm->usbMemoryFreeU = 1;
    window->TabMake(FILE_LIST_FORM, -1);
    ASSERT_EQ(window->tabFileView->GetPathAllName().toStdString(), "/mnt/ext/log/LOG.TXT");
    for (const Case &c : {Case{1, "2024/ 3/ 5  14:02:09\r\n"}, Case{2, " 3/ 5/2024  14:02:09\r\n"},
                          Case{3, " 5/ 3/2024  14:02:09\r\n"}, Case{0, "  14:02:09\r\n"}}) {
        last_mem->lstSystem.infoDate = c.infoDate;
        ASSERT_EQ(window->SaveLog(), 0);
        EXPECT_EQ(read_file("/mnt/ext/log/LOG.TXT"), c.header) << c.infoDate;
    }
}

class LogFile : public LogTest {
protected:
    // The lines of the file SaveLog writes through the open file list.
    std::vector<std::string> saved()
    {
        tDispQt.fileKind = 0;
        tDispQt.logFileName = "LOG";
        win(0).pstStatSdi.logAutoInc = 0, win(0).pstStatSdi.logAutoIncCounter = 7;
        comm->usbMemoryFreeU = 1;
        if (tDispQt.formNo != FILE_LIST_FORM)
            window->TabMake(FILE_LIST_FORM, -1);
        EXPECT_EQ(window->SaveLog(), 0);
        std::vector<std::string> lines = file_lines(read_file("/mnt/ext/log/LOG07.TXT"));
        if (!lines.empty())
            lines.erase(lines.begin());  // the header
        return lines;
    }
};

TEST_F(LogFile, RecordsOldestFirstNumberedFromOne)
{
    counts(10, 5000);
    const std::vector<std::string> lines = saved();
    ASSERT_EQ(lines.size(), 5000u);
    EXPECT_EQ(lines[0].substr(0, 13), "   1:T10,1,A,");
    EXPECT_EQ(lines[4989].substr(0, 15), "4990:T4999,1,A,");
    EXPECT_EQ(lines[4990].substr(0, 12), "4991:T0,1,A,");
    EXPECT_EQ(lines[4999].substr(0, 12), "5000:T9,1,A,");
    counts(3, 3);
    const std::vector<std::string> three = saved();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].substr(0, 12), "   3:T2,1,A,");
}

// A video line: the format name, then one column per kind; a 3G slot has
// eight columns fewer, edition 1 one more (the time code).
TEST_F(LogFile, VideoColumnsByLinkFormatAndEdition)
{
    counts(1, 1);
    const std::string name = "1080i/59.94 ";
    struct Case {
        const char *what;
        short linkFormat, edition;
        size_t commasAfterName;
    };
    for (const Case &c : {Case{"single link", 0, 0, 45}, Case{"3G", 3, 0, 37}, Case{"edition 1", 0, 1, 46}}) {
        config(0).linkFormat = c.linkFormat;
        tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
        const std::string line = saved().at(0);
        EXPECT_EQ(line.substr(0, 12 + name.size()), "   1:T0,1,A," + name) << c.what;
        EXPECT_EQ(line.substr(12 + name.size()), std::string(c.commasAfterName, ',')) << c.what;
    }
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
    config(0).linkFormat = 0;
    T_ERROR_DETECT &r = rec(0);
    r.error.bit.crcY = r.error.bit.cableWarning = r.error.bit.dualDelay = 1;
    EXPECT_EQ(saved().at(0), "   1:T0,1,A," + name + ",CRC_Y" + std::string(19, ',') + "CABLE_WAR,SDI_DELAY" +
                                 std::string(24, ','));
    config(0).linkFormat = 4;
    EXPECT_EQ(saved().at(0), "   1:T0,1,A," + name + ",CRC" + std::string(36, ','));
    r.error.bit.sdiSignal = 1;
    EXPECT_EQ(saved().at(0), "   1:T0,1,A,NO_SIGNAL   ");
}

TEST_F(LogFile, AudioAndMpegColumnsWithinTheLineLimit)
{
    show(1, AUDIO, MODE_AUDIO, 0);
    show(2, MPEG, MODE_STATUS, 0);
    counts(3, 3);
    T_ERROR_DETECT &a = rec(0), &m = rec(1), &full = rec(2);
    a.input.bit.ref = 1;
    a.event_audio.relslot = -1;
    a.error.bit.sdiSignal = 1;
    a.event_audio.error.elem.clip = 0x0010;
    m.input.bit.ref = 2;
    m.error.bit.sdiFormat = 1;
    m.event_mpeg.error.bit.pat = 1;
    // Every MPEG kind and the longest time text: more than 256 characters.
    full.input.bit.ref = 2;
    memset(full.time, 'x', sizeof(full.time) - 1);
    full.event_mpeg.error.all = 0x07FFEFFC;
    full.videoFormat = FMT_1080I_5994 | 0x100;  // an MPEG unit's word has the lock bit while it decodes video
    const std::vector<std::string> lines = saved();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "   1:T0,2,-,BNC         ,,,CLIP:10,,,,,");
    EXPECT_EQ(lines[1], "   2:T1,3,-,FORMAT_UNKNOWN,,,,PAT," + std::string(20, ','));
    const std::string start = "   3:" + std::string(31, 'x') + ",3,-,1080i/59.94 ,SYNC_LOSS,SYNC_BYTE,";
    EXPECT_EQ(lines[2].substr(0, start.size()), start);
    EXPECT_EQ(lines[2].size(), 254u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 23), "ISDB-T_TSP_CNT,IIP_CYC,");
    // Without decoded video (format word 0 after the slot's reset) no
    // format is named: blank on the MPEG unit's window, not "720p/60".
    full.videoFormat = 0;
    last_mem->lstPanel.displayNo = 2;
    const std::string none = "   3:" + std::string(31, 'x') + ",3,-,            ,SYNC_LOSS,";
    EXPECT_EQ(saved().at(2).substr(0, none.size()), none);
    // A column that does not fit is left out, a later shorter one is not;
    // a comma past the limit is not added.
    char text[300];
    T_ERROR_DETECT r = {};
    r.event_mpeg.error.bit.sync_loss = r.event_mpeg.error.bit.cat = 1;
    uint16_t at = 250;
    uint8_t listed = 0;
    EXPECT_EQ(MainWindow::appendLog(text, at, r, event_mpeg[0].formatter, listed, 256, true), -1);
    EXPECT_EQ(at, 250);
    EXPECT_EQ(MainWindow::appendLog(text, at, r, event_mpeg[11].formatter, listed, 256, true), 0);
    EXPECT_EQ(at, 254);
    EXPECT_EQ(listed, 1);
    at = 253;
    EXPECT_EQ(MainWindow::appendLog(text, at, r, event_mpeg[11].formatter, listed, 256, true), -1);
    EXPECT_EQ(at, 256);
}

// A full USB memory cuts the error log short: the save fails, the page says
// so and the file that was there stays whole.
TEST_F(LogFile, AFullMemoryFailsTheSaveAndKeepsTheFile)
{
    counts(10, 5000);
    saved();
    full_medium::expect_full_medium_fails_the_save(*window, [&] { return window->SaveLog(); },
                                                   "/mnt/ext/log/LOG07.TXT", -1);
}

// No room, no file list, a name with a folder part or a link planted at the
// name: -1 and nothing written through.
TEST_F(LogFile, UnwritableFilesReportFailure)
{
    counts(1, 1);
    comm->usbMemoryFreeU = 0, comm->usbMemoryFreeL = 10;
    EXPECT_EQ(window->SaveLog(), -1);
    comm->usbMemoryFreeU = 1;
    EXPECT_EQ(window->SaveLog(), -1) << "no file list open";
    tDispQt.fileKind = 0;
    tDispQt.logFileName = "../LOG";
    win(0).pstStatSdi.logAutoInc = 1;
    window->TabMake(FILE_LIST_FORM, -1);
    EXPECT_EQ(window->SaveLog(), -1);
    EXPECT_NE(access("/mnt/ext/LOG.TXT", F_OK), 0);
    tDispQt.logFileName = "LOG";
    window->FileList(0);
    mkdir("/mnt/ext/log", 0755);
    std::ofstream("/tmp/victim") << "keep";
    ASSERT_EQ(symlink("/tmp/victim", "/mnt/ext/log/LOG.TXT"), 0);
    EXPECT_EQ(window->SaveLog(), -1);
    EXPECT_EQ(read_file("/tmp/victim"), "keep");
}

// ---- Net-Q and status-Q logs ----------------------------------------------------------

class QLogTest : public LogFile {
protected:
    T_ERROR_COUNT &count() { return errTbl->tErrorCount[0]; }
    T_Q_COUNT &qrec(int i) { return errTbl->tQ_CountErrorLog[i]; }
    T_QVB_ERROR_DETECT &srec(int i) { return errTbl->tQvbErrorLog[i]; }
    // The lines of the file `save` writes through the open file list.
    std::vector<std::string> saved_with(short (MainWindow::*save)())
    {
        tDispQt.fileKind = 0;
        tDispQt.logFileName = "LOG";
        win(0).pstStatSdi.logAutoInc = 1;
        comm->usbMemoryFreeU = 1;
        if (tDispQt.formNo != FILE_LIST_FORM)
            window->TabMake(FILE_LIST_FORM, -1);
        EXPECT_EQ((window.get()->*save)(), 0);
        return file_lines(read_file("/mnt/ext/log/LOG.TXT"));
    }
    static std::string at(const std::vector<std::string> &drawn, short x, short y)
    {
        const std::string key = std::to_string(x) + "," + std::to_string(y) + ",";
        for (const std::string &t : drawn)
            if (t.rfind(key, 0) == 0)
                return t.substr(key.size());
        return "";
    }
};

TEST_F(QLogTest, NetQLogPageAndFile)
{
    count().netQ_Count = 2, count().netQ_Pt = 2;
    strcpy(qrec(0).time, "12:00:00");
    qrec(0).countQ.all = 0x80000001;  // Q32 and Q1
    strcpy(qrec(1).time, "01:02:03:04 D");
    qrec(1).input = 4 | 2;  // slot 3, link B
    std::vector<std::string> drawn = texts([&] { window->NetQ_PrintLog(0); });
    EXPECT_EQ(at(drawn, 32, 36), "18:NETQ LOG LIST  SAMPLE No.=    2   << NOW LOGGING >>");
    EXPECT_EQ(at(drawn, 416, 64), "18:Q32------------------------------Q1");
    EXPECT_EQ(at(drawn, 32, 92), "15:   2: 01:02:03:04 D 3,B ");
    EXPECT_EQ(at(drawn, 32, 120), "15:   1: 12:00:00      1,A ");
    EXPECT_EQ(at(drawn, 416, 120), "15:1------- -------- -------- -------1");
    win(0).pstStatSdi.netQlogVar = 2;
    EXPECT_EQ(texts([&] { window->NetQ_PrintLog(0); }).size(), 2u) << "titles only";
    last_mem->lstSystem.infoDate = 1;
    const std::vector<std::string> lines = saved_with(&MainWindow::SaveNet_Log);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "2024/ 3/ 5,14:02:09,UNIT,CH,Q32,,,,,,,,Q24,,,,,,,,Q16,,,,,,,,Q8,,,,,,,Q1");
    EXPECT_EQ(lines[1], "");
    std::string zeros;
    for (int i = 0; i < 30; i++)
        zeros += ",0";
    EXPECT_EQ(lines[2], "   1,12:00:00,1,A,1" + zeros + ",1");
    for (const std::string &line : {lines[0], lines[2], lines[3]})
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 35) << line;
    // The Net-Q log is offered in edition 13 only.
    tDebugMenu[DEBUG_MENU_EDITION] = 13;
    EXPECT_TRUE(window->EnableNet_Log());
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
    EXPECT_FALSE(window->EnableNet_Log());
}

TEST_F(QLogTest, StatusQRecordsNameTheirFailingItems)
{
    count().netStatusQ_Count = 3, count().netStatusQ_Pt = 3;
    for (int i = 0; i < 3; i++)
        snprintf(srec(i).time, sizeof(srec(i).time), "T%d", i);
    // A: line number, error correction and ECC; the ECC means nothing then.
    srec(0).ch = 0, srec(0).logPacketA = 1, srec(0).qvbErrorA_1 = 0x0001, srec(0).qvbErrorA_2 = 0x8002;
    srec(1).ch = 2, srec(1).qvbErrorC = 0x0800;  // a comparison bit above 10 only
    srec(2).ch = 1, srec(2).logSignalB = 1;
    std::vector<std::string> drawn = texts([&] { window->StatusQ_PrintLog(0); });
    EXPECT_EQ(at(drawn, 32, 36), "18:STATUS LOG LIST  SAMPLE No.=    3  << NOW LOGGING >>");
    EXPECT_EQ(at(drawn, 32, 92), "15:   3: T2      1,BCH ");
    EXPECT_EQ(at(drawn, 704, 92), "16:NO SIGNAL");
    EXPECT_EQ(at(drawn, 704, 120), "18:NORMAL");
    EXPECT_EQ(at(drawn, 704, 148), "16:ERROR");
    // The panel shows the top record: only SIGNAL is red.
    std::vector<std::string> red;
    for (const std::string &t : drawn)
        if (t.find(",16:") != std::string::npos && t.rfind("704,", 0) != 0)
            red.push_back(t);
    EXPECT_EQ(red, std::vector<std::string>{"80,368,16:SIGNAL"});
    // Scrolled to the channel A record.
    win(0).pstStatSdi.netQstatusVar = 2;
    drawn = texts([&] { window->StatusQ_PrintLog(0); });
    red.clear();
    for (const std::string &t : drawn)
        if (t.find(",16:") != std::string::npos && t.rfind("704,", 0) != 0)
            red.push_back(t);
    EXPECT_EQ(red, (std::vector<std::string>{"80,408,16:LINE NO", "80,448,16:ERROR CORRECTION"}));
    EXPECT_EQ(at(drawn, 784, 508), "15:-------");
    // Past the count: no lines, the panel of the top position (wrapped into
    // the ring: 3 - 1 - 7 is record 4995).
    srec(4995).ch = 2, srec(4995).qvbErrorC = 0x0400;
    win(0).pstStatSdi.netQstatusVar = 7;
    drawn = texts([&] { window->StatusQ_PrintLog(0); });
    EXPECT_EQ(at(drawn, 32, 92), "");
    EXPECT_EQ(at(drawn, 80, 488), "16:STATION CODE");
    const std::vector<std::string> lines = saved_with(&MainWindow::SaveQ_StatusLog);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "  14:02:09");
    EXPECT_EQ(lines[1], "   1:T0,1,ACH,LINE NO,ERROR CORRECTION");
    EXPECT_EQ(lines[2], "   2:T1,1,COMPARE,NORMAL");
    EXPECT_EQ(lines[3], "   3:T2,1,BCH,NO SIGNAL");
}

// Both files as SaveLog: -1 without room, without the file list or with a
// name that is not plain; an empty log gives the header alone.
TEST_F(QLogTest, QLogFilesFailAsTheErrorLogDoes)
{
    for (short (MainWindow::*save)() : {&MainWindow::SaveNet_Log, &MainWindow::SaveQ_StatusLog}) {
        comm->usbMemoryFreeU = 0, comm->usbMemoryFreeL = 10;
        EXPECT_EQ((window.get()->*save)(), -1);
        comm->usbMemoryFreeU = 1;
        EXPECT_EQ((window.get()->*save)(), -1) << "no file list open";
    }
    tDispQt.fileKind = 0;
    tDispQt.logFileName = "../LOG";
    win(0).pstStatSdi.logAutoInc = 1;
    window->TabMake(FILE_LIST_FORM, -1);
    EXPECT_EQ(window->SaveNet_Log(), -1);
    EXPECT_EQ(window->SaveQ_StatusLog(), -1);
    EXPECT_NE(access("/mnt/ext/LOG.TXT", F_OK), 0);
    tDispQt.logFileName = "LOG";
    window->FileList(0);
    EXPECT_EQ(saved_with(&MainWindow::SaveNet_Log).size(), 2u);
    EXPECT_EQ(saved_with(&MainWindow::SaveQ_StatusLog).size(), 1u);
}

} // namespace

// The log pages' lines stand on their 16-unit character grid in every
// layout: each character's ink lies in its own cell, so the blank cells
// between the columns stay empty and no column runs into the next.
TEST_F(QLogTest, LogLinesKeepTheirCharacterCellsInEveryLayout)
{
    counts(1, 1);
    strcpy(rec(0).time, "2026/12/17 09:46:18");
    rec(0).error.bit.sdiSignal = 1;  // the prefix, then the signal state
    count().netQ_Count = 1, count().netQ_Pt = 1;
    strcpy(qrec(0).time, "2026/12/17 09:46:18");
    count().netStatusQ_Count = 1, count().netStatusQ_Pt = 1;
    strcpy(srec(0).time, "2026/12/17 09:46:18");
    count().csLog_Count = 1, count().csLog_Pt = 1;
    strcpy(errTbl->tCsLog[0].time, "2026/12/17 09:46:18");
    const std::pair<const char *, void (MainWindow::*)(short)> pages[] = {
        {"caption log", &MainWindow::PrintCsLog},
        {"error log", &MainWindow::PrintLog},
        {"Net-Q log", &MainWindow::NetQ_PrintLog},
        {"status log", &MainWindow::StatusQ_PrintLog},
    };
    const std::pair<short, short> layouts[] = {{1, 0}, {0, 0}, {0, 1}};  // single, dual, quad
    for (const auto &[sel, multi] : layouts)
        for (const auto &[name, print] : pages) {
            layout(sel, multi);
            window->SetGeometryFrameSize();
            window->disp_scale(0, -1);
            window->textLog.clear();
            window->currentWindow = 0;
            window->GetLayer(0, 1)->fill(Qt::black);
            window->DispBegin(0, 1);
            (window.get()->*print)(0);
            window->DispEnd();
            const QImage img = window->GetLayer(0, 1)->toImage().convertToFormat(QImage::Format_RGB32);
            std::string line;
            for (const MainWindow::TextCall &t : window->textLog)
                if (t.x == 32 && t.y == 92)
                    line = t.text;
            const std::string where = std::string(name) + ", layout " + std::to_string(sel) + std::to_string(multi);
            ASSERT_GE(line.size(), 20u) << where;
            double sx = 1, sy = 1;
            window->GetSize(&sx, &sy, 0);
            auto X = [&](int x) { return window->readoutX[0] + MainWindow::round(x * sx); };
            const int base = window->readoutY[0] + MainWindow::round(92 * sy), height = sx == 1.0 ? 27 : 14;
            // Text pixels between the cap line and the baseline: those that
            // differ from the commonest colour there (black, or the status
            // log's bar behind its newest line).
            auto ink = [&](int left, int right) {
                std::map<QRgb, int> n;
                for (int y = base - height * 3 / 4; y <= base; y++)
                    for (int x = left; x <= right; x++)
                        n[img.pixel(x, y)]++;
                return n.size() > 1;
            };
            for (size_t k = 0; k < line.size(); k++) {
                const int left = X(32 + TEXT_CELL * int(k)), right = X(32 + TEXT_CELL * int(k + 1)) - 1;
                if (line[k] == ' ')
                    EXPECT_FALSE(ink(left + 1, right - 1)) << where << ": blank cell " << k << " of \"" << line << "\"";
                else
                    EXPECT_TRUE(ink(left, right)) << where << ": cell " << k << " '" << line[k] << "'";
            }
        }
}
