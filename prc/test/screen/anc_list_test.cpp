// The ANC data viewer and ANC dump pages, on the offscreen main window with
// a fixture register image of each slot (window w shows slot w; window 0
// reads link A: line table 0x4802, sample table 0x4A02, dump area 0x2000).

#include <functional>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "anc_list.h"
#include "anc_register.h"
#include "image_page_words.h"
#include "menu_layer.h"
#include "overlay_fixture.h"

namespace {

const short FMT_1080P = 9, FMT_DUAL_1080I = 24, FMT_625I = 23;
const uint32_t LIST_LINE = 0x4802, LIST_SAMPLE = 0x4A02, DUMP = 0x2000, PACKET2 = 0x1116, RAM = 0x4006,
               USER_LINE = 0x4024;
const int P_READ = 1176, P_DUMP_VAR = 1134;
const char *const BLANK20 = "                    ";

class AncList : public RegisterImageTest {
protected:
    void SetUp() override
    {
        RegisterImageTest::SetUp();
        page(0, 21);
        holdAncList[0] = holdAncListDump[0] = -1;
    }
    // Window w shows slot w in status display on `statusMode`.
    T_STATUS_SDI &page(short w, short statusMode, short fmt = FMT_1080I)
    {
        T_STATUS_SDI &s = show(w, BOARD_SDI, MODE_STATUS, fmt).pstStatSdi;
        s.statusMode = statusMode;
        return s;
    }
    T_STATUS_SDI &status(short w = 0) { return win(w).pstStatSdi; }
    // Row k of the line table, and of the sample table.
    uint16_t &line(int k) { return reg(LIST_LINE + 2 * k); }
    uint16_t &sample(int k) { return reg(LIST_SAMPLE + 2 * k); }
    // A dump-page packet of window 0 with `dc` user data words 0x100 + i.
    void packet(int dc)
    {
        reg(PACKET2) = 1 << 10;
        reg(DUMP + 2 * 6) = (uint16_t)dc;
        for (int i = 0; i < dc; i++)
            reg(DUMP + 2 * (7 + i)) = (uint16_t)(0x100 + i);
        reg(RAM) = (uint16_t)(7 + dc);  // the checksum's word
    }
    std::vector<std::string> list() { return texts([&] { window->MakeAncList(0); }); }
    std::vector<std::string> dump() { return texts([&] { window->MakeAncListDump(0); }); }
    // The read requests of `refreshes` refreshes of the windows given.
    size_t reads(int refreshes, std::initializer_list<short> windows, void (MainWindow::*printer)(short))
    {
        const size_t before = only_ids(sent(), {P_READ}).size();
        for (int i = 0; i < refreshes; i++)
            for (short w : windows)
                (window.get()->*printer)(w);
        return only_ids(sent(), {P_READ}).size() - before;
    }
    // The refreshes (counted from 0) of `refreshes` refreshes of the windows
    // given on which window `reader` asked for a read.
    std::vector<int> read_at(int refreshes, std::initializer_list<short> windows, short reader,
                             void (MainWindow::*printer)(short))
    {
        std::vector<int> at;
        size_t seen = only_ids(sent(), {P_READ}).size();
        for (int i = 0; i < refreshes; i++) {
            for (short w : windows)
                (window.get()->*printer)(w);
            const std::vector<SentSet> now = only_ids(sent(), {P_READ});
            for (size_t k = seen; k < now.size(); k++)
                if (std::get<1>(now[k]) == reader)
                    at.push_back(i);
            seen = now.size();
        }
        return at;
    }
};

// ---- ANC data viewer -----------------------------------------------------------------

TEST_F(AncList, LastPageHoldsFourteenRowsWithTheCursorOnTheLast)
{
    status().ancListVar = 73;
    window->lineLog.clear();
    const std::vector<std::string> drawn = list();
    EXPECT_EQ(cell(drawn, 928, 38), "18:5/5");
    const std::vector<std::string> labels = column(drawn, 32);
    ASSERT_EQ(labels.size(), 14u);
    EXPECT_EQ(labels.front(), "15:ARIB TRB.23 DUMMY");
    EXPECT_EQ(labels.back(), "15:RP196 VITC");
    EXPECT_EQ(cell(drawn, 352, 122), "15:5F /FA");
    ASSERT_EQ(window->lineLog.size(), 1u);
    const MainWindow::LineCall &bar = window->lineLog[0];
    EXPECT_EQ(std::vector<int>({bar.x1, bar.y1, bar.x2, bar.y2, bar.code}),
              std::vector<int>({16, 122 + 28 * 13 - 24, 992, 122 + 28 * 13 + 4, 22}));
}

// A row from a preset or a remote set outside the list is taken as the
// nearest row of it.
TEST_F(AncList, RowsOutsideTheListAreClamped)
{
    struct Case {
        short var;
        const char *page, *first;
        int cursor;
    };
    for (const Case &c : {Case{16, "2/5", "S272M ctrl G1", 1}, Case{500, "5/5", "ARIB TRB.23 DUMMY", 13},
                          Case{-3, "1/5", "S291M MARK DEL", 0}}) {
        status().ancListVar = c.var;
        window->lineLog.clear();
        const std::vector<std::string> drawn = list();
        EXPECT_EQ(cell(drawn, 928, 38), std::string("18:") + c.page) << c.var;
        EXPECT_EQ(column(drawn, 32).front(), std::string("15:") + c.first) << c.var;
        ASSERT_EQ(window->lineLog.size(), 1u);
        EXPECT_EQ(window->lineLog[0].y1, 122 + 28 * c.cursor - 24) << c.var;
    }
    // A type-1 packet shows its DID alone.
    status().ancListVar = 16;
    EXPECT_EQ(cell(list(), 352, 122 + 28 * 1), "15:F4 /--");
}

TEST_F(AncList, StatusLineAndFieldOfEachRow)
{
    struct Case {
        short fmt;
        uint16_t word;
        const char *status, *line;  // status "code:text"; line "" when none is drawn
    };
    const Case cases[] = {
        {FMT_1080I, 0x4000 | 261, "16:ERROR", "18: 261 /F1"},
        {FMT_1080I, 0x8000, "16:ERROR", "18:   0 /F1"},
        {FMT_1080I, 581, "18:DETECT", "18: 581 /F2"},
        {FMT_1080I, 563, "18:DETECT", "18: 563 /F1"},
        {FMT_1080I, 0, "19:MISSING", ""},
        {FMT_1080P, 581, "18:DETECT", "18: 581 /--"},
        {FMT_DUAL_1080I, 581, "18:DETECT", "18: 581 /F1"},
        {FMT_525I, 266, "18:DETECT", "18: 266 /F2"},
        {FMT_525I, 265, "18:DETECT", "18: 265 /F1"},
        {FMT_625I, 313, "18:DETECT", "18: 313 /F2"},
        {FMT_625I, 312, "18:DETECT", "18: 312 /F1"},
    };
    status().ancListVar = 0;
    for (const Case &c : cases) {
        set_format(0, c.fmt);
        holdAncList[0] = -1;
        line(2) = c.word;
        sample(2) = 1234;
        const std::vector<std::string> drawn = list();
        const short y = 122 + 28 * 2;
        EXPECT_EQ(cell(drawn, 480, y), c.status) << c.fmt << " " << c.word;
        EXPECT_EQ(cell(drawn, 624, y), c.line) << c.fmt << " " << c.word;
        EXPECT_EQ(cell(drawn, 784, y), *c.line ? "18: 1234 /FRAME" : "") << c.fmt << " " << c.word;
    }
    // Without a signal only the labels and identifiers.
    win(0).pstSdiCommon.fmtSignal = 1;
    const std::vector<std::string> drawn = list();
    EXPECT_EQ(column(drawn, 32).size(), 15u);
    EXPECT_EQ(column(drawn, 352).size(), 15u);
    EXPECT_TRUE(column(drawn, 480).empty());
}

// The tables are the input's and link's: windows that show the same ones
// share one read in eleven refreshes; a window on another input reads on
// its own.
TEST_F(AncList, OneReadPerElevenRefreshesForWindowsOnOneInput)
{
    layout(0, 1);
    page(1, 21);
    win(1).pstDisplay.inputNo = 0;
    holdAncList[1] = -1;
    reads(1, {0, 1}, &MainWindow::MakeAncList);  // each starts afresh and reads
    EXPECT_EQ(reads(11, {0, 1}, &MainWindow::MakeAncList), 1u);
    EXPECT_EQ(reads(22, {0, 1}, &MainWindow::MakeAncList), 2u);
    page(2, 21);
    holdAncList[2] = -1;
    reads(1, {0, 1, 2}, &MainWindow::MakeAncList);
    EXPECT_EQ(reads(22, {0, 1, 2}, &MainWindow::MakeAncList), 4u);
}

// A read on the first refresh and on every eleventh after it. Windows on one
// input and link share the count: a read sets it to 10 in all of them, and a
// window refreshed after the reader in the same pass counts it down at once,
// so windows 0 and 1 take turns. One on the other link of that input, or on
// another input, keeps its own pace.
TEST_F(AncList, ReadRefreshesOfEachWindowOnItsInputAndLink)
{
    layout(0, 1);
    for (short w : {1, 2, 3}) {
        page(w, 21);
        holdAncList[w] = -1;
    }
    win(1).pstDisplay.inputNo = 0;
    win(2).pstDisplay.inputNo = 0;
    win(2).pstWfm.inputCh = 1;
    win(3).pstWfm.inputCh = 0;
    const struct {
        short window;
        std::vector<int> at;
    } cases[] = {
        {0, {0, 11, 32}},      // slot 0, link A
        {1, {0, 21}},          // slot 0, link A
        {2, {0, 11, 22, 33}},  // slot 0, link B
        {3, {0, 11, 22, 33}},  // slot 3, link A
    };
    for (const auto &c : cases) {
        for (short w = 0; w < 4; w++)
            holdAncList[w] = -1;
        EXPECT_EQ(read_at(34, {0, 1, 2, 3}, c.window, &MainWindow::MakeAncList), c.at) << c.window;
    }
}

// A change of the hold setting, link, input or format, or another page shown
// in between, starts the list afresh with a read.
TEST_F(AncList, AChangeRestartsTheListPace)
{
    show(1, BOARD_SDI, MODE_STATUS, FMT_1080I);
    const struct {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"hold setting", [&] { status().ancListHold = 1; }},
        {"link", [&] { win(0).pstWfm.inputCh = 1; }},
        {"input", [&] { win(0).pstDisplay.inputNo = 1; }},
        {"format", [&] { set_format(0, FMT_525I); }},
        {"another page",
         [&] {
             status().statusMode = 0;
             window->WriteParam(0);
             status().statusMode = 21;
         }},
        {"the dump page",
         [&] {
             status().statusMode = 22;
             window->WriteParam(0);
             status().statusMode = 21;
         }},
    };
    for (const auto &c : cases) {
        page(0, 21);
        win(0).pstWfm.inputCh = 0;
        status().ancListHold = 2;
        holdAncList[0] = -1;
        EXPECT_EQ(read_at(5, {0}, 0, &MainWindow::MakeAncList), std::vector<int>{0}) << c.name;
        c.change();
        EXPECT_EQ(read_at(12, {0}, 0, &MainWindow::MakeAncList), (std::vector<int>{0, 11})) << c.name;
    }
}

// ---- ANC dump ------------------------------------------------------------------------

TEST_F(AncList, DumpOfATypeOnePacketLabelsItsDbn)
{
    page(0, 22);
    status().ancListVar = 16;  // RP165 EDH
    reg(USER_LINE) = 9;
    packet(5);
    const std::vector<std::string> drawn = dump();
    EXPECT_EQ(cell(drawn, 400, 66), "18:RP165 EDH");
    EXPECT_EQ(cell(drawn, 400, 94), "18:1");
    EXPECT_EQ(cell(drawn, 400, 122), "18:Y");
    EXPECT_EQ(cell(drawn, 400, 178), "18:   9");
    const std::vector<std::string> labels = column(drawn, 80), values = column(drawn, 432);
    const std::vector<std::string> want = {
        "15:    DID             ", "15:    DBN             ", "15:    DC              ", "15:  1" + std::string(17, ' '),
        "15:  2" + std::string(17, ' '), "15:  3" + std::string(17, ' '), "15:  4" + std::string(17, ' '),
        "15:  5" + std::string(17, ' '), "15:    CHECKSUM        ", std::string("15:") + BLANK20,
        std::string("15:") + BLANK20, std::string("15:") + BLANK20,
    };
    EXPECT_EQ(labels, want);
    ASSERT_EQ(values.size(), 9u);
    EXPECT_EQ(values[2], "18:005");
    EXPECT_EQ(values[3], "18:100");
    EXPECT_EQ(cell(drawn, 432, 234 + 28 * 7), "18:104");
    // In binary; a type-2 packet labels its SDID; an SD input carries both streams.
    status().ancListDump = 1;
    status().ancListVar = 33;
    set_format(0, FMT_525I);
    const std::vector<std::string> sd = dump();
    EXPECT_EQ(cell(sd, 432, 234 + 28 * 3), "18:0100000000");
    EXPECT_EQ(cell(sd, 80, 234 + 28 * 1), "15:    SDID            ");
    EXPECT_EQ(cell(sd, 400, 66), "18:S2016-3 AFD");
    EXPECT_EQ(cell(sd, 400, 94), "18:2");
    EXPECT_EQ(cell(sd, 400, 122), "18:YC");
}

TEST_F(AncList, DumpWithoutSignalOrPacket)
{
    page(0, 22);
    packet(5);
    reg(PACKET2) = 1 << 12;  // window 1's watched packet
    std::vector<std::string> drawn = dump();
    EXPECT_EQ(drawn.size(), 3u);  // name, type and stream
    EXPECT_EQ(cell(drawn, 400, 66), "18:S291M MARK DEL");
    win(0).pstSdiCommon.fmtSignal = 1;
    reg(PACKET2) = 1 << 10;
    EXPECT_TRUE(dump().empty());
}

// The last page of the words ends on the checksum: a scroll past it is
// pulled back, written to the store's mirror (and the menu's when the
// window is the active one) and sent; the arithmetic is signed, so a short
// capture gives 0.
TEST_F(AncList, DumpScrollIsClampedToThePacket)
{
    struct Case {
        uint16_t ram;  // the checksum's word
        short from, to;  // -1: not clamped, nothing sent
        const char *lastLabel;
    };
    const Case cases[] = {
        {12, 5, 0, BLANK20},  {12, 0, 0, BLANK20}, {2, 5, 0, BLANK20}, {0, 0, 0, BLANK20},
        {100, 90, 85, "    CHECKSUM        "}, {100, 85, -1, "    CHECKSUM        "},
        {100, 10, -1, " 19                 "}, {0x3FF | 0xFC00, 247, -1, "    CHECKSUM        "},
    };
    page(0, 22);
    packet(5);
    last_mem->lstPanel.displayNo = 0;
    size_t seen = 0;
    sets_since(*core, seen);
    for (const Case &c : cases) {
        reg(RAM) = c.ram;
        status().ancListDumpVar = tStatusD.ancListDumpVar = c.from;
        const std::vector<std::string> drawn = dump();
        const short want = c.to < 0 ? c.from : c.to;
        EXPECT_EQ(status().ancListDumpVar, want) << c.ram << " " << c.from;
        EXPECT_EQ(tStatusD.ancListDumpVar, want) << c.ram << " " << c.from;
        const std::vector<SentSet> sets = only_ids(sets_since(*core, seen), {P_DUMP_VAR});
        EXPECT_EQ(sets, c.to < 0 ? std::vector<SentSet>{} : std::vector<SentSet>{SentSet(P_DUMP_VAR, 0, c.to)})
            << c.ram << " " << c.from;
        EXPECT_EQ(column(drawn, 80).back(), std::string("15:") + c.lastLabel) << c.ram << " " << c.from;
    }
    // On a window that is not the active one the menu's copy stays.
    last_mem->lstPanel.displayNo = 1;
    reg(RAM) = 12;
    status().ancListDumpVar = 5;
    tStatusD.ancListDumpVar = 7;
    dump();
    EXPECT_EQ(status().ancListDumpVar, 0);
    EXPECT_EQ(tStatusD.ancListDumpVar, 7);
}

// A scroll that the knob cannot reach (a preset, a remote set) shows
// nothing past the CHECKSUM label and reads no word past the dump area.
TEST_F(AncList, DumpRowsStopAtTheLastLabel)
{
    page(0, 22);
    packet(5);
    reg(RAM) = 0x3FF;
    status().ancListDumpVar = 250;
    std::vector<std::string> drawn = dump();
    EXPECT_EQ(column(drawn, 80).size(), 9u);  // rows 251..259
    EXPECT_EQ(column(drawn, 80).back(), "15:    CHECKSUM        ");
    EXPECT_EQ(column(drawn, 432).size(), 10u);  // words 254..263: up to row 260
    status().ancListDumpVar = 600;
    drawn = dump();
    EXPECT_TRUE(column(drawn, 80).empty());
    EXPECT_TRUE(column(drawn, 432).empty());
}

// The refreshes that read, by ancListHold: 1 every 7th, 2 every 21st, 0 and
// any other value only the first.
TEST_F(AncList, DumpReadRefreshesByTheHoldSetting)
{
    page(0, 22);
    packet(5);
    const struct {
        short hold;
        std::vector<int> at;
    } cases[] = {
        {1, {0, 7, 14, 21, 28, 35, 42}},
        {2, {0, 21, 42}},
        {0, {0}},
        {3, {0}},
        {-1, {0}},
    };
    for (const auto &c : cases) {
        status().ancListHold = c.hold;
        holdAncListDump[0] = -1;
        EXPECT_EQ(read_at(43, {0}, 0, &MainWindow::MakeAncListDump), c.at) << c.hold;
    }
    // Held pages stay held past the count a decrement would run out at.
    status().ancListHold = 0;
    holdAncListDump[0] = -1;
    EXPECT_EQ(reads(300, {0}, &MainWindow::MakeAncListDump), 1u);
}

// The dump page reads on entering it and then by ancListHold: every 7th
// refresh (1), every 21st (2), never again (0) until the setting, the
// input or the page changes.
TEST_F(AncList, DumpReadsPacedByTheHoldSetting)
{
    page(0, 22);
    packet(5);
    struct Case {
        short hold;
        int refreshes;
        size_t reads;
    };
    for (const Case &c : {Case{1, 14, 2}, Case{2, 42, 2}, Case{0, 50, 0}}) {
        status().ancListHold = c.hold;
        EXPECT_EQ(reads(1, {0}, &MainWindow::MakeAncListDump), 1u) << c.hold;  // a new setting restarts
        EXPECT_EQ(reads(c.refreshes, {0}, &MainWindow::MakeAncListDump), c.reads) << c.hold;
    }
    // Held: another format restarts the page, and so does leaving it.
    set_format(0, FMT_525I);
    EXPECT_EQ(reads(1, {0}, &MainWindow::MakeAncListDump), 1u);
    EXPECT_EQ(reads(5, {0}, &MainWindow::MakeAncListDump), 0u);
    status().statusMode = 0;
    window->WriteParam(0);
    status().statusMode = 22;
    EXPECT_EQ(reads(1, {0}, &MainWindow::MakeAncListDump), 1u);
}

TEST_F(AncList, DumpRowLabels)
{
    struct Case {
        unsigned short index;
        unsigned char type;
        const char *label;
    };
    const Case cases[] = {
        {0, 2, "    LINE            "}, {1, 1, "    DID             "}, {2, 1, "    DBN             "},
        {2, 2, "    SDID            "}, {3, 2, "    DC              "}, {4, 1, "  1                 "},
        {258, 2, "255                 "}, {259, 1, "    CHECKSUM        "},
    };
    for (const Case &c : cases) {
        unsigned char out[24] = {};
        window->CharReturnAncListDump(c.index, c.type, out);
        EXPECT_STREQ(reinterpret_cast<char *>(out), c.label) << c.index;
    }
}

} // namespace
