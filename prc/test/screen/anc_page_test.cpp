// The EDH, audio control packet, ANC summary and ARIB caption pages, on the
// offscreen main window with fixture records and a fixture register image
// of slot 0 (window 0 reads link A's dump area at 0x2000).

#include <cstring>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "anc_register.h"
#include "anc_text.h"
#include "comm.h"
#include "image_page_words.h"
#include "overlay_fixture.h"
#include "station_reference.h"

namespace {

class AncPage : public RegisterImageTest {
protected:
    void SetUp() override
    {
        RegisterImageTest::SetUp();
        show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
    }
    T_STATUS_SDI &status() { return win(0).pstStatSdi; }
    // The texts a page printer draws for window 0.
    std::vector<std::string> page(void (MainWindow::*printer)(short))
    {
        return texts([&] { (window.get()->*printer)(0); });
    }
};

// ---- EDH page -------------------------------------------------------------------------

TEST_F(AncPage, EdhDumpScrolledToTheEnd)
{
    status().statusMode = 4;
    status().edhDisplay = 1;
    status().EdhVar = 5;
    reg(PACKET2_A) = 0x0100;
    for (int k = 0; k < 32; k++)
        word(k) = 0x100 + k;
    const std::vector<std::string> drawn = page(&MainWindow::PrintEdh);
    const std::vector<std::string> labels = column(drawn, 80), values = column(drawn, 432);
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(labels.front(), "15:  3 AP WORK2        ");
    EXPECT_EQ(labels.back(), "15:    CHECKSUM        ");
    ASSERT_EQ(values.size(), 15u);
    EXPECT_EQ(values.front(), "18:109");
    EXPECT_EQ(values.back(), "18:117");
    // In binary, the low ten bits.
    status().edhDump = 1;
    EXPECT_EQ(column(page(&MainWindow::PrintEdh), 432).front(), "18:0100001001");
    // Without the packet the labels stay, the values go.
    reg(PACKET2_A) = 0;
    EXPECT_EQ(column(page(&MainWindow::PrintEdh), 432).size(), 0u);
    EXPECT_EQ(column(page(&MainWindow::PrintEdh), 80).size(), 15u);
}

// A scroll position out of range (from a preset or a remote set) reads no
// word past the dump area and draws no label past the table.
TEST_F(AncPage, WordListsStayInsideTheDumpArea)
{
    status().statusMode = 7;
    status().ancAribCcDisp = 1;
    status().ccVar = 500;
    reg(PACKET2_A) = 1 << 10;
    const std::vector<std::string> drawn = page(&MainWindow::MakeAnc2Disp);
    EXPECT_EQ(column(drawn, 80).size(), 0u);
    EXPECT_EQ(column(drawn, 432).size(), 8u);  // words 504..511
    status().statusMode = 4;
    status().edhDisplay = 1;
    status().EdhVar = -20;
    reg(PACKET2_A) = 0x0100;
    EXPECT_EQ(column(page(&MainWindow::PrintEdh), 80).size(), 0u);
}

TEST_F(AncPage, EdhFlagsAndReceivedCrcs)
{
    status().statusMode = 4;
    reg(PACKET2_A) = 0x0100;
    reg(0x110A) = 0x0001;  // AP EDH
    std::vector<std::string> drawn = page(&MainWindow::PrintEdh);
    EXPECT_EQ(cell(drawn, 304, 212), "16:ERROR    ");
    EXPECT_EQ(cell(drawn, 624, 324), "18:1");
    for (short x : {304, 384, 464, 544})
        EXPECT_EQ(cell(drawn, x, 324), "18:0") << x;
    for (short y : {296, 352})
        EXPECT_EQ(cell(drawn, 624, y), "18:0") << y;
    EXPECT_EQ(cell(drawn, 448, 408), "18:NORMAL   ");
    EXPECT_EQ(cell(drawn, 448, 436), "18:NORMAL   ");
    // FF UES (bit 9) and a received FF CRC error.
    reg(0x110A) = 0x0200;
    reg(0x1108) = 0x0200;
    drawn = page(&MainWindow::PrintEdh);
    EXPECT_EQ(cell(drawn, 304, 296), "18:1");
    EXPECT_EQ(cell(drawn, 448, 408), "16:ERROR    ");
    EXPECT_EQ(cell(drawn, 448, 436), "18:NORMAL   ");
    // No packet: blanks, and no line text.
    reg(PACKET2_A) = 0;
    drawn = page(&MainWindow::PrintEdh);
    EXPECT_EQ(cell(drawn, 304, 212), "18:         ");
    EXPECT_EQ(cell(drawn, 624, 324), "18: ");
    EXPECT_EQ(cell(drawn, 448, 408), "18:         ");
    EXPECT_EQ(cell(drawn, 368, 156), "");
}

// ---- audio control packet page -------------------------------------------------------

TEST_F(AncPage, ControlPacketDecodedCells)
{
    status().statusMode = 6;
    status().audioGroup = 1;
    reg(PACKET2_A) = 0x0002;
    word(7) = 0x205;       // frame number 5
    word(8) = 0x103;       // rate code 1, asynchronous
    word(9) = 0x005;       // channels 1 and 3
    word(10) = 0x003, word(11) = 0x001, word(12) = 0x100;
    word(13) = 0x000, word(14) = 0x000, word(15) = 0x000;
    const std::vector<std::string> drawn = page(&MainWindow::DispPrintAudioStatus);
    EXPECT_EQ(cell(drawn, 336, 122), "18:      2,");
    EXPECT_EQ(cell(drawn, 336, 150), "18:      5,");
    EXPECT_EQ(cell(drawn, 336, 178), "18: 44.1kHz,");
    EXPECT_EQ(cell(drawn, 336, 206), "18: ASYNCHRONUS");
    EXPECT_EQ(cell(drawn, 336, 234), "18: 1 ,   , 3 ,  ");
    EXPECT_EQ(cell(drawn, 336, 262), "18:  VALID  -0000101");
    EXPECT_EQ(cell(drawn, 336, 290), "18:INVALID  +0000000");
    struct Rate {
        uint16_t code;
        const char *text;
    };
    for (const Rate &r : {Rate{0, "18:   48kHz,"}, Rate{2, "18: 32.0kHz,"}, Rate{3, "18:RESERVED,"},
                          Rate{7, "18:FREE RUN,"}}) {
        word(8) = r.code << 1;
        EXPECT_EQ(cell(page(&MainWindow::DispPrintAudioStatus), 336, 178), r.text) << r.code;
    }
}

TEST_F(AncPage, ControlPacketOfAnAbsentGroupIsEmpty)
{
    status().statusMode = 6;
    status().audioGroup = 2;
    reg(PACKET2_A) = 0x0003;  // groups 1 and 2
    const std::vector<std::string> drawn = page(&MainWindow::DispPrintAudioStatus);
    EXPECT_EQ(drawn, std::vector<std::string>{"336,38,18:         "});
}

TEST_F(AncPage, ControlPacketSdDumpShowsItsFifteenLabels)
{
    set_format(0, FMT_525I);
    status().statusMode = 6;
    status().audioGroup = 0;
    status().audioDisplay = 1;
    reg(PACKET2_A) = 0x0001;
    const std::vector<std::string> labels = column(page(&MainWindow::DispPrintAudioStatus), 80);
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(labels.front(), "15:    DID             ");
    EXPECT_EQ(labels[13], "15: 11 DEL2            ");
    EXPECT_EQ(labels.back(), "15: 12 DEL2            ");
    EXPECT_EQ(column(page(&MainWindow::DispPrintAudioStatus), 432).size(), 15u);
}

// ---- ANC packet summary ---------------------------------------------------------------

TEST_F(AncPage, SummaryRows)
{
    status().statusMode = 3;
    reg(PACKET2_A) = 0x0100;           // an EDH packet on an HD input
    reg(PACKET1_A) = 0x0003 | 0x0400;  // caption 1 present and dummy; 708
    std::vector<std::string> drawn = page(&MainWindow::MakeAnc1Disp);
    EXPECT_EQ(cell(drawn, 384, 66), "19:MISSING");
    EXPECT_EQ(cell(drawn, 512, 402), "18:DUMMY  ");
    EXPECT_EQ(cell(drawn, 512, 206), "18:DETECT ");
    EXPECT_EQ(cell(drawn, 512, 430), "19:MISSING");
    EXPECT_EQ(drawn.size(), 19u);
    // With the status-Q log feature of an SDI unit the SMPTE rows stay empty.
    comm->soQvbStatusQlog = 1;
    ASSERT_TRUE(window->EnableStatusQ_Log(0));
    drawn = page(&MainWindow::MakeAnc1Disp);
    EXPECT_EQ(drawn.size(), 13u);
    for (short y = 206; y <= 346; y += 28)
        EXPECT_EQ(cell(drawn, 512, y), "") << y;
    EXPECT_EQ(cell(drawn, 512, 374), "19:MISSING");
    EXPECT_EQ(cell(drawn, 512, 402), "18:DUMMY  ");
    show(0, BOARD_SDI, MODE_STATUS, FMT_1080I, BOARD_3G_SDI);
    EXPECT_FALSE(window->EnableStatusQ_Log(0));
    comm->soQvbStatusQlog = 0;
    show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
    set_format(0, FMT_525I);
    EXPECT_EQ(cell(page(&MainWindow::MakeAnc1Disp), 384, 66), "18:DETECT ");
    // Without a signal every row is blank, in yellow.
    win(0).pstSdiCommon.fmtSignal = 1;
    drawn = page(&MainWindow::MakeAnc1Disp);
    EXPECT_EQ(drawn.size(), 19u);
    for (const std::string &t : drawn)
        EXPECT_EQ(t.substr(t.find(',', t.find(',') + 1) + 1), "19:       ");
}

// A dual-link input on a plain SDI unit: six rows, the FORMAT ID of each
// link from its own second detection word.
TEST_F(AncPage, SummaryOfADualLinkInput)
{
    status().statusMode = 3;
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 1;
    reg(PACKET2_A + 0x100) = 0x0200;  // link B's format ID
    std::vector<std::string> drawn = page(&MainWindow::MakeAnc1Disp);
    EXPECT_EQ(drawn.size(), 5u);  // no EDH row
    EXPECT_EQ(cell(drawn, 384, 150), "19:MISSING");
    EXPECT_EQ(cell(drawn, 384, 178), "18:DETECT ");
    // On the 3G unit the stream rows come from the receiver status words.
    show(0, BOARD_SDI, MODE_STATUS, FMT_1080I, BOARD_3G_SDI);
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 3;
    comm->fmt_rd[0][0] = 0x0002;
    comm->fmt_rd[0][1] = 0;
    drawn = page(&MainWindow::MakeAnc1Disp);
    EXPECT_EQ(cell(drawn, 384, 150), "18:DETECT ");
    EXPECT_EQ(cell(drawn, 384, 178), "19:MISSING");
}

// ---- ARIB caption page ----------------------------------------------------------------

TEST_F(AncPage, AribWordListLabels)
{
    struct Row {
        unsigned short row;
        const char *label;
    };
    const Row rows[] = {
        {0, "    LINE            "}, {4, "  1 HEADER1         "}, {7, "  4 HEADER4         "},
        {8, "  5 DATA1           "}, {252, "249 DATA245         "}, {253, "250 ECC             "},
        {258, "255 ECC             "}, {259, "    CHECKSUM        "},
    };
    unsigned char out[40];
    for (const Row &r : rows) {
        window->CharReturnArib(r.row, out, 0);
        EXPECT_STREQ(reinterpret_cast<char *>(out), r.label) << r.row;
    }
    strcpy(reinterpret_cast<char *>(out), "kept");
    window->CharReturnArib(260, out, 0);
    EXPECT_STREQ(reinterpret_cast<char *>(out), "kept");
}

TEST_F(AncPage, AribHeaderFields)
{
    status().statusMode = 7;
    status().ancAribCcType = 3;
    reg(PACKET2_A) = 1 << 10;  // window 0's watched caption
    word(7) = 0x08A;           // error correction, continuity index 10
    word(9) = 0x05F;           // start packet, storage, format ID 15
    word(10) = 0x02F;          // data ID 5, language field 7
    std::vector<std::string> drawn = page(&MainWindow::MakeAnc2Disp);
    EXPECT_EQ(cell(drawn, 432, 66), "18:CELLULAR");
    EXPECT_EQ(cell(drawn, 272, 122), "18:0010001010");
    EXPECT_EQ(cell(drawn, 432, 150), "18:YES");
    EXPECT_EQ(cell(drawn, 432, 178), "18:10 ");
    EXPECT_EQ(cell(drawn, 432, 318), "18:1");
    EXPECT_EQ(cell(drawn, 432, 346), "18:0");
    EXPECT_EQ(cell(drawn, 432, 374), "18:STORAGE   ");
    EXPECT_EQ(cell(drawn, 432, 402), "18:NON     ");
    EXPECT_EQ(cell(drawn, 432, 486), "18:SHORT FORM DATA");
    EXPECT_EQ(cell(drawn, 432, 514), "18:LANGUAGE 8");
    word(9) = 0x003, word(10) = 0x018;
    drawn = page(&MainWindow::MakeAnc2Disp);
    EXPECT_EQ(cell(drawn, 432, 402), "18:RESERVED");
    EXPECT_EQ(cell(drawn, 432, 486), "18:EXCHANGE FORMAT");
    // Window 0 watches bit 10 only; without it every value is blank.
    reg(PACKET2_A) = 1 << 12;
    drawn = page(&MainWindow::MakeAnc2Disp);
    EXPECT_EQ(cell(drawn, 432, 66), "18:        ");
    EXPECT_EQ(cell(drawn, 336, 38), "18:         ");
    EXPECT_EQ(window->AribCaptionDetect(1, 4), 0);
}

// ---- Net-Q page -----------------------------------------------------------------------

class NetQPage : public AncPage {
protected:
    void SetUp() override
    {
        AncPage::SetUp();
        status().statusMode = 8;
        status().ancNetQDisp = 0;
        reg(PACKET1_A) = 0x0040;
        window->Reg_DumpArea(0);  // as the page's AncInterrupt does
    }
    uint16_t &user(int n) { return word(n + 6); }
    // The UTF-16 characters of a 16-bit text.
    static std::vector<uint16_t> utf16(const char *text, int count)
    {
        std::vector<uint16_t> out;
        for (int i = 0; i < count; i++)
            out.push_back(static_cast<uint16_t>(static_cast<uint8_t>(text[2 * i]) << 8 |
                                                static_cast<uint8_t>(text[2 * i + 1])));
        return out;
    }
};

TEST_F(NetQPage, StationCodeCharacters)
{
    const uint8_t bytes[8] = {'A', 0xB1, 0x20, '"', 0x7E, 0xDE, 0xF9, 0x01};
    for (int i = 0; i < 8; i++)
        user(2 + i) = 0x200 | bytes[i];  // only the low 8 bits are data
    EXPECT_EQ(utf16(window->BroadcastStationCode(1, 0), 8),
              (std::vector<uint16_t>{0xFF21, 0x30A2, 0x3000, 0x309B, 0xFFE3, 0x309B, 0x30FC, 0x3000}));
    EXPECT_EQ(ancBuff[16], 0);
    EXPECT_EQ(window->BroadcastStationCode(0, 0), ancStationCodeSpace);
    // The half-width katakana as Python decodes them, but for the two sound
    // marks, which take their spacing forms.
    for (const StationReference &r : SHIFT_JIS_NFKC)
        if (r.code != 0xDE && r.code != 0xDF) {
            EXPECT_EQ(NetQStationChar(r.code), r.unicode) << std::hex << int(r.code);
        }
    EXPECT_EQ(NetQStationChar(0xDF), 0x309C);
}

TEST_F(NetQPage, DateVideoAndCounters)
{
    const uint16_t date[7] = {0x24, 0x03, 0x05, 0x01, 0x9A, 0x10, 0x20};
    for (int i = 0; i < 7; i++)
        user(10 + i) = date[i];
    EXPECT_STREQ(window->BroadcastDateTime(1, 0), "2024/03/05 9::10:20");
    struct Video {
        uint16_t format, flags;
        const char *text;
    };
    const Video cases[] = {
        {5, 0x0A, "1125i  /59.94"}, {5, 0x4A, "1125PsF/59.94"}, {5, 0xC2, "1125p  /23.98"},
        {5, 0x8A, "             "}, {5, 0x04, "             "}, {4, 0x49, "750p   /50   "},
        {0, 0x0A, "NOT USED     "}, {6, 0x0A, "             "},
    };
    for (const Video &v : cases)
        EXPECT_STREQ(window->BroadcastVideoCurrentSub(v.format, v.flags, 0), v.text) << v.format << " " << v.flags;
    user(19) = 0x85, user(20) = 0x0A;  // bit 7 is not part of the format
    user(28) = 0x92;                   // down-mix 4, mode 18
    user(35 + 1) = 12;
    const std::vector<std::string> drawn = page(&MainWindow::MakeAnc3Disp);
    EXPECT_EQ(cell(drawn, 256, 178), "18:1125i  /59.94");
    EXPECT_EQ(cell(drawn, 256, 206), "18:3/2+LFE(5.1) ");
    EXPECT_EQ(cell(drawn, 400, 430), "18: 12");
    EXPECT_EQ(utf16(window->BroadcastDownMixCurrent(1, 0), 4), (std::vector<uint16_t>{'1', '/', 0x221A, '2'}));
    EXPECT_STREQ(window->BroadcastAudioCurrentSub(27, 0), "reserved     ");
}

TEST_F(NetQPage, MaskedSignalsAreBlank)
{
    reg(0x110E) = 0x0011;  // Q1 and Q5
    reg(0x1112) = 0x8000;  // S16
    status().ancNetQ[4] = 1;
    std::vector<std::string> drawn = page(&MainWindow::MakeAnc3Disp);
    EXPECT_EQ(cell(drawn, 112, 318), "18:1");
    EXPECT_EQ(cell(drawn, 208, 318), "18:0");
    EXPECT_EQ(cell(drawn, 496, 318), "18: ");
    EXPECT_EQ(cell(drawn, 784, 542), "18:1");
    status().ancNetS[15] = 1;
    EXPECT_EQ(cell(page(&MainWindow::MakeAnc3Disp), 784, 542), "18: ");
    // Without the packet every signal is blank and no station code is drawn.
    reg(PACKET1_A) = 0;
    drawn = page(&MainWindow::MakeAnc3Disp);
    EXPECT_EQ(cell(drawn, 112, 318), "18: ");
    EXPECT_EQ(cell(drawn, 416, 122), "");
}

TEST_F(NetQPage, WordListLabels)
{
    struct Row {
        unsigned short row;
        const char *label;
    };
    const Row rows[] = {
        {4, "  1 HEADER          "},  {5, "  2 STATION CODE1   "}, {12, "  9 STATION CODE8   "},
        {13, " 10 YEAR            "}, {21, " 18 MULTI SECOND    "}, {25, " 22 VIDEO CURRENT   "},
        {38, " 35 Q1 COUNTER      "}, {41, " 38 Q4 COUNTER      "}, {42, " 39 Q1 COUNTDOWN    "},
        {45, " 42 Q4 COUNTDOWN    "}, {47, " 44 STATUS S16-S9   "}, {111, "108 RESERVED        "},
        {252, "249 PRIVATE         "}, {258, "255 ECC             "}, {259, "    CHECKSUM        "},
    };
    unsigned char out[40];
    for (const Row &r : rows) {
        window->CharReturnBroadcast(r.row, out, 0);
        EXPECT_STREQ(reinterpret_cast<char *>(out), r.label) << r.row;
    }
    status().ancNetQDisp = 1;
    status().dumpNetQVar = 41;
    user(39) = 0x2A5;
    status().ancNetQDump = 1;
    const std::vector<std::string> drawn = page(&MainWindow::MakeAnc3Disp);
    EXPECT_EQ(column(drawn, 80).front(), "15: 39 Q1 COUNTDOWN    ");
    EXPECT_EQ(column(drawn, 432).front(), "18:1010100101");
}

// ---- two-channel check ----------------------------------------------------------------

class TwoChannelCheck : public NetQPage {
protected:
    void SetUp() override
    {
        NetQPage::SetUp();
        status().ancNetQDisp = 3;
        for (int link = 0; link < 2; link++)
            errTbl->tErrorDetect1s[0][link].videoFormat = 0xA800;  // 1080i/59.94
        reg(PACKET1_A) = reg(PACKET1_A + 0x100) = 0x0040;
        window->NetQ_HoldClear_All();
    }
    T_SDI_CONFIG &config() { return last_mem->lstConfigInput[0].pstSdiConfig; }
    std::vector<std::string> check() { return page(&MainWindow::MakeAnc3Disp); }
    // Row k of the table: name, A, B and comparison cells.
    static std::vector<std::string> row(const std::vector<std::string> &drawn, int k)
    {
        const short y = (short)(58 + 20 * k);
        return {cell(drawn, 80, y), cell(drawn, 432, y), cell(drawn, 592, y), cell(drawn, 768, y)};
    }
    static const int SIGNAL = 0, PACKET = 1, LINE_NO = 2, COUNTER = 19, ECC = 24;
    const uint32_t ERROR1_A = 0xC028, ERROR2_A = 0xC02A, Q_COUNT_A = 0xC024;
};

TEST_F(TwoChannelCheck, HoldModeKeepsAnErrorUntilHoldClear)
{
    config().netQ_ErrorDispMode = 0;
    reg(ERROR1_A) = 0x0001;  // A line number
    std::vector<std::string> drawn = check();
    EXPECT_EQ(row(drawn, SIGNAL), (std::vector<std::string>{"15:SIGNAL", "18:DETECT ", "18:DETECT ", "15:-------"}));
    EXPECT_EQ(row(drawn, LINE_NO), (std::vector<std::string>{"16:LINE NO", "16:ERROR", "18:NORMAL", "15:-------"}));
    reg(ERROR1_A) = 0;
    EXPECT_EQ(row(check(), LINE_NO), (std::vector<std::string>{"19:LINE NO", "19:NORMAL", "18:NORMAL", "15:-------"}));
    EXPECT_EQ(row(check(), LINE_NO)[1], "19:NORMAL") << "held over refreshes";
    window->NetQ_HoldClear(0);
    EXPECT_EQ(row(check(), LINE_NO), (std::vector<std::string>{"15:LINE NO", "18:NORMAL", "18:NORMAL", "15:-------"}));
    // ECC under an error-correction error: dashes in cyan, and the flag is
    // held at once.
    reg(ERROR2_A) = 0x8000;
    EXPECT_EQ(row(check(), ECC), (std::vector<std::string>{"19:ECC", "18:-------", "18:NORMAL", "15:-------"}));
}

TEST_F(TwoChannelCheck, RealTimeModeShowsOnlyThisRefresh)
{
    config().netQ_ErrorDispMode = 1;
    reg(ERROR1_A) = 0x0001;
    EXPECT_EQ(row(check(), LINE_NO), (std::vector<std::string>{"16:LINE NO", "16:ERROR", "18:NORMAL", "15:-------"}));
    reg(ERROR1_A) = 0;
    EXPECT_EQ(row(check(), LINE_NO), (std::vector<std::string>{"15:LINE NO", "18:NORMAL", "18:NORMAL", "15:-------"}));
    // The Q counter with its bracketed value; a comparison error.
    reg(Q_COUNT_A) = 0x0C05;
    reg(0xC040) = 0x0008;
    EXPECT_EQ(row(check(), COUNTER),
              (std::vector<std::string>{"16:Q COUNTER", "18: 12(  5)", "18:  0(  0)", "16:ERROR"}));
}

TEST_F(TwoChannelCheck, UncheckedChannelsLeaveTheirCellsEmpty)
{
    config().netQ_ChkChannel[2] = 1;
    std::vector<std::string> drawn = check();
    EXPECT_EQ(column(drawn, 768).size(), 0u);
    EXPECT_EQ(column(drawn, 432).size(), 23u);  // the station and down-mix cells are 16-bit texts
    config().netQ_ChkChannel[2] = 0;
    // No packet on B: MISSING, then no B cell and no comparison.
    reg(PACKET1_A + 0x100) = 0;
    drawn = check();
    EXPECT_EQ(row(drawn, PACKET), (std::vector<std::string>{"16:PACKET", "18:DETECT ", "16:MISSING", "15:-------"}));
    EXPECT_EQ(row(drawn, LINE_NO), (std::vector<std::string>{"15:LINE NO", "18:NORMAL", "", ""}));
    // No signal on A: MISSING on SIGNAL, nothing else of A.
    errTbl->tErrorDetect1s[0][0].error.bit.sdiSignal = 1;
    drawn = check();
    EXPECT_EQ(row(drawn, SIGNAL), (std::vector<std::string>{"16:SIGNAL", "16:MISSING", "18:DETECT ", ""}));
    EXPECT_EQ(row(drawn, PACKET)[1], "");
}

} // namespace
