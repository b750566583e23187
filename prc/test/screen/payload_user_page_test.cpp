// The FORMAT ID page and the user-data, custom and data-trigger pages, on
// the offscreen main window with fixture records and fixture register
// images of the slots (window w shows slot w; window 0 reads link A's dump
// area at 0x2000, window 2 its dump area at 0x2400).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "anc_register.h"
#include "comm.h"
#include "image_page_words.h"
#include "menu_layer.h"
#include "overlay_fixture.h"

namespace {

const uint32_t LINK_B = 0x100, AREA_B = 0x1000;
const uint32_t LINE_W1 = 0x4026, LINE_W2 = 0x4028, RAM_W0 = 0x4006;
const std::string SPACES(40, ' ');

class PayloadUserPage : public RegisterImageTest {
protected:
    void SetUp() override
    {
        RegisterImageTest::SetUp();
        show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
    }
    T_STATUS_SDI &status(int w = 0) { return win(w).pstStatSdi; }
    uint16_t &word(int k, uint32_t area = DUMP_A) { return reg(area + 2 * k); }
    // Payload bytes 1..4 into the dump area from word `first`.
    void bytes(int first, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint32_t area = DUMP_A)
    {
        const uint8_t b[4] = {b1, b2, b3, b4};
        for (int i = 0; i < 4; i++)
            word(first + i, area) = 0x200 | b[i];  // only the low 8 bits are the byte
    }
    static std::string blank(size_t n) { return "18:" + SPACES.substr(0, n); }
};

// ---- FORMAT ID page -------------------------------------------------------------------

class FormatId : public PayloadUserPage {
protected:
    void SetUp() override
    {
        PayloadUserPage::SetUp();
        status().statusMode = 5;
        reg(LINE_W1) = 572, reg(LINE_W2) = 10;
    }
    // The value column of the page (x 432), by y.
    std::string at(short y) { return cell(page(&MainWindow::DualPayloadStart), 432, y); }
};

TEST_F(FormatId, SmpteIdentifierOfASingleLink)
{
    reg(PACKET2_A) = 1 << 9;
    bytes(7, 0x85, 0xCA, 0x00, 0x01);
    const size_t before = sent().size();
    const std::vector<std::string> drawn = page(&MainWindow::DualPayloadStart);
    EXPECT_EQ(cell(drawn, 432, 10), blank(12));  // the title is the 3G receiver's
    EXPECT_EQ(cell(drawn, 416, 38), "18:  10, 572");
    EXPECT_EQ(cell(drawn, 240, 66), "18:10000101");
    EXPECT_EQ(cell(drawn, 240, 178), "18:11001010");
    EXPECT_EQ(cell(drawn, 240, 430), "18:00000001");
    EXPECT_EQ(cell(drawn, 432, 94), "18:SMPTE 352M-2002");
    EXPECT_EQ(cell(drawn, 432, 122), "18:1125(1080) LINE       ");
    EXPECT_EQ(cell(drawn, 432, 150), "18:1.485Gb/s              ");
    EXPECT_EQ(cell(drawn, 432, 206), "18:PROGRESSIVE");
    EXPECT_EQ(cell(drawn, 432, 234), "18:PROGRESSIVE");
    EXPECT_EQ(cell(drawn, 432, 262), "18:60/1.001  ");
    EXPECT_EQ(cell(drawn, 432, 318), "18:RESERVED");
    EXPECT_EQ(cell(drawn, 432, 374), blank(8));  // display aspect: ARIB only
    EXPECT_EQ(cell(drawn, 432, 402), "18:4:2:2 YCbCr   ");
    EXPECT_EQ(cell(drawn, 432, 486), "18:NOT USED");
    EXPECT_EQ(cell(drawn, 432, 570), "18:10BIT   ");
    EXPECT_EQ(drawn.size(), 21u);
    EXPECT_EQ(sent().size() - before, 1u);
    EXPECT_EQ(sent().back(), SentSet(1176, 0, 0));
    // Without the packet every value is blank, as is the line.
    reg(PACKET2_A) = 0;
    const std::vector<std::string> none = page(&MainWindow::DualPayloadStart);
    EXPECT_EQ(cell(none, 416, 38), blank(9));
    EXPECT_EQ(cell(none, 240, 66), blank(8));
    EXPECT_EQ(cell(none, 432, 94), blank(15));
    EXPECT_EQ(cell(none, 432, 122), blank(22));
    EXPECT_EQ(cell(none, 432, 262), blank(10));
    EXPECT_EQ(cell(none, 432, 542), blank(18));
}

TEST_F(FormatId, AribIdentifierInsideTheB39Packet)
{
    status().ancIdPacket = 1;
    reg(PACKET1_A) = 1 << 6;
    bytes(7, 0x81, 0x00, 0x00, 0x00);  // not read in the ARIB layout
    bytes(25, 0x85, 0xCA, 0xA0, 0x41);
    std::vector<std::string> drawn = page(&MainWindow::DualPayloadStart);
    EXPECT_EQ(cell(drawn, 432, 10), blank(12));
    EXPECT_EQ(cell(drawn, 240, 66), "18:10000101");
    EXPECT_EQ(cell(drawn, 432, 94), "18:1              ");
    EXPECT_EQ(cell(drawn, 432, 122), "18:1125(1080) LINE       ");
    EXPECT_EQ(cell(drawn, 432, 262), "18:60/1.001  ");
    EXPECT_EQ(cell(drawn, 432, 318), "18:16:9    ");
    EXPECT_EQ(cell(drawn, 432, 374), "18:16:9    ");
    EXPECT_EQ(cell(drawn, 432, 458), "18:RESERVED             ");
    EXPECT_EQ(cell(drawn, 432, 486), blank(8));  // SMPTE only
    EXPECT_EQ(cell(drawn, 432, 570), "18:10BIT   ");
    // ARIB STD-B39 has no 48 Hz rates.
    word(26) = 0xC8;
    EXPECT_EQ(at(262), "18:RESERVED  ");
    // No B39 packet: blank, whatever the SMPTE detection bit says.
    reg(PACKET1_A) = 0;
    reg(PACKET2_A) = 1 << 9;
    EXPECT_EQ(at(94), blank(15));
}

// A dual-link input reads SMPTE from word 7 of the link ancIdLink picks,
// whatever the packet kind setting.
TEST_F(FormatId, DualLinkReadsTheChosenLink)
{
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 1;
    status().ancIdPacket = 1;
    status().ancIdLink = 1;
    reg(PACKET2_A + LINK_B) = 1 << 9;
    bytes(7, 0x84, 0x09, 0x00, 0x00, DUMP_A + AREA_B);
    std::vector<std::string> drawn = page(&MainWindow::DualPayloadStart);
    EXPECT_EQ(cell(drawn, 432, 94), "18:SMPTE 352M-2002");
    EXPECT_EQ(cell(drawn, 432, 122), "18:750(720) LINE         ");
    EXPECT_EQ(cell(drawn, 432, 262), "18:50        ");
    status().ancIdLink = 0;
    EXPECT_EQ(at(94), blank(15));
}

TEST_F(FormatId, ThreeGStreamFromTheReceiverWords)
{
    show(0, BOARD_SDI, MODE_STATUS, FMT_1080I, BOARD_3G_SDI);
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 3;
    status().ancIdLink = 1;
    comm->payload_1_2[0][1] = 0x0689;  // byte 1 0x06 (version 0), byte 2 0x89
    comm->payload_3_4[0][1] = 0x0018;
    // No identifier on the stream: everything blank.
    comm->fmt_rd[0][1] = 0;
    std::vector<std::string> drawn = page(&MainWindow::DualPayloadStart);
    ASSERT_EQ(drawn.size(), 21u);
    for (const std::string &t : drawn) {
        const std::string text = t.substr(t.find(':') + 1);
        EXPECT_EQ(text, SPACES.substr(0, text.size())) << t;
    }
    // A version-0 identifier: title, bytes and version, no fields.
    comm->fmt_rd[0][1] = 0x0002;
    drawn = page(&MainWindow::DualPayloadStart);
    EXPECT_EQ(cell(drawn, 432, 10), "18:SMPTE 352M  ");
    EXPECT_EQ(cell(drawn, 240, 66), "18:00000110");
    EXPECT_EQ(cell(drawn, 240, 178), "18:10001001");
    EXPECT_EQ(cell(drawn, 240, 290), "18:00000000");
    EXPECT_EQ(cell(drawn, 240, 430), "18:00011000");
    EXPECT_EQ(cell(drawn, 432, 94), "18:SMPTE 352M-2002");
    EXPECT_EQ(cell(drawn, 432, 122), blank(22));
    EXPECT_EQ(cell(drawn, 432, 542), blank(18));
    // Code 6: mapping mode and second aspect ratio decoded, no dynamic range.
    comm->payload_1_2[0][1] = 0x8689;
    drawn = page(&MainWindow::DualPayloadStart);
    EXPECT_EQ(cell(drawn, 432, 486), "18:NOT USED");
    EXPECT_EQ(cell(drawn, 432, 514), "18:16:9    ");
    EXPECT_EQ(cell(drawn, 432, 542), "18:WHOLE LINE MAPPING");
    EXPECT_EQ(cell(drawn, 432, 262), "18:50        ");
    // The other stream is link A's.
    status().ancIdLink = 0;
    EXPECT_EQ(at(94), blank(15));
}

// The fields by payload code and layout, against the tables of the
// identifier; each case one set of four bytes.
TEST_F(FormatId, FieldsByCodeAndLayout)
{
    struct Case {
        bool arib, from3g;
        uint8_t b[4];
        short y;
        const char *text;
    };
    const Case cases[] = {
        {false, false, {0x81, 0x40, 0x40, 0x00}, 346, "960      "},
        {false, false, {0x81, 0x80, 0x00, 0x00}, 206, "RESERVED   "},
        {false, false, {0x82, 0x00, 0x00, 0x40}, 458, "DUAL LINK CH2        "},
        {false, false, {0x82, 0x00, 0x00, 0x80}, 458, "RESERVED             "},
        {false, false, {0x82, 0x00, 0x00, 0x00}, 150, "270Mb/s DUAL 360Mb/s   "},
        {false, false, {0x83, 0x00, 0x00, 0x02}, 570, "RESERVED"},
        {false, false, {0x83, 0x00, 0x80, 0x00}, 318, "16:9    "},
        {false, false, {0x86, 0x00, 0x00, 0x40}, 458, "CH1/2 ACTIVE         "},
        {false, false, {0x86, 0x40, 0x00, 0x00}, 234, "RESERVED   "},
        {false, false, {0x86, 0x00, 0x00, 0x00}, 122, "525(483)/625(576) LINE"},
        {false, false, {0x87, 0x00, 0x00, 0x02}, 570, "12BIT   "},
        {false, false, {0x87, 0x00, 0x00, 0x10}, 486, "400%    "},
        {false, false, {0x87, 0x00, 0x00, 0x00}, 150, "1.485Gb/s DUAL LINK    "},
        {false, false, {0x88, 0x00, 0x00, 0x08}, 486, "NOT USED"},  // code 8 from the dump area
        {false, true, {0x88, 0x00, 0x00, 0x08}, 486, "200%    "},
        {false, false, {0x89, 0x00, 0x40, 0x00}, 346, "2048     "},
        {false, false, {0x8A, 0x00, 0x00, 0x40}, 458, "DUAL LINK B          "},
        {false, false, {0x8A, 0x00, 0x00, 0x00}, 150, "3Gb/s LEVEL-B          "},
        {false, false, {0x8B, 0x0B, 0x0E, 0x00}, 262, "60        "},  // any code: rate and sampling
        {false, false, {0x8B, 0x0B, 0x0E, 0x00}, 402, "4:4:4 XYZ     "},
        {false, false, {0x8B, 0x00, 0x00, 0x00}, 122, "                      "},
        {false, false, {0x80, 0x00, 0x00, 0x00}, 570, "        "},
        {false, false, {0x80, 0x00, 0x00, 0x00}, 542, "NOT USED          "},
        {true, false, {0x81, 0x00, 0x40, 0x00}, 346, "960      "},
        {true, false, {0x82, 0x00, 0x00, 0x40}, 458, "DUAL LINK CH2        "},
        {true, false, {0x82, 0x00, 0x40, 0x00}, 346, "RESERVED "},
        {true, false, {0x84, 0x80, 0x00, 0x00}, 206, "RESERVED   "},
        {true, false, {0x85, 0x04, 0x00, 0x00}, 262, "RESERVED  "},
        {true, false, {0x86, 0x00, 0x00, 0x00}, 122, "RESERVED              "},
        {true, false, {0x87, 0x00, 0x00, 0x00}, 150, "RESERVED               "},
        {true, false, {0x87, 0x00, 0x09, 0x00}, 402, "RESERVED      "},
        {true, false, {0x89, 0x00, 0x09, 0x00}, 402, "4:4:4:4 YCbCrD"},
        {true, false, {0x89, 0x00, 0x00, 0x00}, 150, "                       "},
        {true, false, {0x80, 0x00, 0x00, 0x00}, 402, "RESERVED      "},
        {true, false, {0x80, 0x00, 0x00, 0x00}, 570, "RESERVED"},
        {true, false, {0x86, 0x02, 0x00, 0x00}, 262, "RESERVED  "},
    };
    for (const Case &c : cases) {
        status().ancIdPacket = c.arib ? 1 : 0;
        reg(PACKET1_A) = 1 << 6;
        reg(PACKET2_A) = 1 << 9;
        if (c.from3g) {
            show(0, BOARD_SDI, MODE_STATUS, FMT_1080I, BOARD_3G_SDI);
            comm->fmt_rd[0][0] = 0x0002;
            comm->payload_1_2[0][0] = static_cast<uint16_t>(c.b[0] << 8 | c.b[1]);
            comm->payload_3_4[0][0] = static_cast<uint16_t>(c.b[2] << 8 | c.b[3]);
        } else {
            show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
            bytes(c.arib ? 25 : 7, c.b[0], c.b[1], c.b[2], c.b[3]);
        }
        EXPECT_EQ(at(c.y), std::string("18:") + c.text)
            << (c.arib ? "ARIB " : "SMPTE ") << std::hex << int(c.b[0]) << " " << int(c.b[1]) << " "
            << int(c.b[2]) << " " << int(c.b[3]) << " y " << std::dec << c.y;
    }
}

TEST_F(FormatId, CmCatchAspectRatio)
{
    EXPECT_STREQ(window->DualAspectRatioDisp_CmCatch(0x85, 0x80), "16:9    ");
    EXPECT_STREQ(window->DualAspectRatioDisp_CmCatch(0x01, 0x00), " 4:3    ");
    EXPECT_STREQ(window->DualAspectRatioDisp_CmCatch(0x86, 0x80), "RESERVED");
    EXPECT_STREQ(window->DualAspectRatioDisp_CmCatch(0x80, 0x80), "RESERVED");
}

// ---- user data, custom and trigger pages --------------------------------------------

TEST_F(PayloadUserPage, UserDataScrolledToTheChecksum)
{
    status().statusMode = 9;
    status().userVar = 244;
    reg(PACKET1_A) = 1 << 8;
    word(248) = 0x0FF;
    word(262) = 0x2A5;
    std::vector<std::string> drawn = page(&MainWindow::MakeAnc4Disp);
    std::vector<std::string> labels = column(drawn, 80), values = column(drawn, 432);
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(labels.front(), "15:242                 ");
    EXPECT_EQ(labels.back(), "15:    CHECKSUM        ");
    ASSERT_EQ(values.size(), 15u);
    EXPECT_EQ(values.front(), "18:0FF");
    EXPECT_EQ(values.back(), "18:2A5");
    status().ancAribUserDump = 1;
    EXPECT_EQ(column(page(&MainWindow::MakeAnc4Disp), 432).back(), "18:1010100101");
    // User data 2 has its own bit, scroll and format: without its packet
    // the labels stay and the values go.
    status().statusMode = 17;
    status().user2Var = 0;
    drawn = page(&MainWindow::MakeAnc5Disp);
    labels = column(drawn, 80);
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(labels[0], "15:    DID             ");
    EXPECT_EQ(labels[1], "15:    SDID            ");
    EXPECT_EQ(labels[3], "15:  1                 ");
    EXPECT_EQ(column(drawn, 432).size(), 0u);
    EXPECT_EQ(cell(drawn, 336, 38), blank(9));
    reg(PACKET1_A) = 1 << 9;
    EXPECT_EQ(column(page(&MainWindow::MakeAnc5Disp), 432).front(), "18:000");
    // A scroll out of range (a remote set) draws only the rows that exist
    // and reads no word outside the dump area.
    status().user2Var = -10;
    drawn = page(&MainWindow::MakeAnc5Disp);
    EXPECT_EQ(column(drawn, 80).size(), 6u);  // rows 0..5
    EXPECT_EQ(column(drawn, 80).front(), "15:    LINE            ");
    EXPECT_EQ(column(drawn, 432).size(), 9u);  // words 0..8
    status().user2Var = 300;
    EXPECT_EQ(page(&MainWindow::MakeAnc5Disp).size(), 1u);  // the line only
}

TEST_F(PayloadUserPage, CustomPacketOfFiveWords)
{
    status().statusMode = 16;
    status().CustomVar = 100;
    status().ancCustomSdid = 0;
    last_mem->lstPanel.displayNo = 0;
    reg(PACKET2_A) = 1 << 10;
    reg(RAM_W0) = 0xC00 | 12;  // only the low 10 bits are the length
    reg(0x4024) = 0x800 | 21;  // the user line
    for (int k = 4; k <= 12; k++)
        word(k) = 0x100 + k;
    size_t seen = sets_sent(*core).size();
    for (int refresh = 0; refresh < 2; refresh++) {
        const std::vector<std::string> drawn = page(&MainWindow::MakeAncCustomDisp);
        EXPECT_EQ(status().CustomVar, 0);
        EXPECT_EQ(tStatusD.CustomVar, 0);
        EXPECT_EQ(only_ids(sets_since(*core, seen), {981}), std::vector<SentSet>{SentSet(981, 0, 0)});
        EXPECT_EQ(cell(drawn, 416, 38), "18:  21");
        const std::vector<std::string> labels = column(drawn, 80), values = column(drawn, 432);
        ASSERT_EQ(labels.size(), 15u);
        EXPECT_EQ(labels[0], "15:    DID             ");
        EXPECT_EQ(labels[1], "15:    DBN             ");
        EXPECT_EQ(labels[2], "15:    DC              ");
        EXPECT_EQ(labels[3], "15:  1                 ");
        EXPECT_EQ(labels[7], "15:  5                 ");
        EXPECT_EQ(labels[8], "15:    CHECKSUM        ");
        for (int r = 9; r < 15; r++)
            EXPECT_EQ(labels[r], "15:" + SPACES.substr(0, 20)) << r;
        ASSERT_EQ(values.size(), 9u);
        EXPECT_EQ(values.front(), "18:104");
        EXPECT_EQ(values.back(), "18:10C");
    }
    status().ancCustomSdid = 1;
    EXPECT_EQ(column(page(&MainWindow::MakeAncCustomDisp), 80)[1], "15:    SDID            ");
    // A length shorter than the header scrolls to 0, not below, and shows
    // no word.
    reg(RAM_W0) = 2;
    status().CustomVar = 7;
    const std::vector<std::string> drawn = page(&MainWindow::MakeAncCustomDisp);
    EXPECT_EQ(status().CustomVar, 0);
    EXPECT_EQ(column(drawn, 432).size(), 0u);
    // A long packet: no clamp, words up to the CHECKSUM row only; a scroll
    // past it (a remote set) reads and labels nothing.
    reg(RAM_W0) = 1023;
    status().CustomVar = 244;
    EXPECT_EQ(column(page(&MainWindow::MakeAncCustomDisp), 432).size(), 15u);
    EXPECT_EQ(status().CustomVar, 244);
    status().CustomVar = 600;
    const std::vector<std::string> past = page(&MainWindow::MakeAncCustomDisp);
    EXPECT_EQ(status().CustomVar, 600);
    EXPECT_EQ(column(past, 80).size(), 0u);
    EXPECT_EQ(column(past, 432).size(), 0u);
}

// The clamp at every packet length (the capture word's low 10 bits, c):
// from the knob's last scroll, from one past the last that shows the whole
// packet (c - 17) and from that one (c - 18), the list ends on the CHECKSUM
// row, which shows the checksum word (dump word c), and the rows after it
// are blank. A scroll that is clamped goes to c_core (981); one that is
// not, does not.
TEST_F(PayloadUserPage, CustomScrollClampKeepsTheChecksumOnTheLastRow)
{
    status().statusMode = 16;
    last_mem->lstPanel.displayNo = 0;
    reg(PACKET2_A) = 1 << 10;
    for (int k = 0; k < ANC_DUMP_WORDS; k++)
        word(k) = static_cast<uint16_t>(k);
    size_t seen = sets_sent(*core).size();
    for (int c = 0; c < 1024; c++) {
        reg(RAM_W0) = static_cast<uint16_t>(c);
        for (int from : std::set<int>{244, c - 17, c - 18}) {
            if (from < 0 || from > 244)
                continue;
            const std::string at = "length " + std::to_string(c) + ", scroll " + std::to_string(from);
            status().CustomVar = tStatusD.CustomVar = static_cast<int16_t>(from);
            const std::vector<std::string> drawn = page(&MainWindow::MakeAncCustomDisp);
            const bool clamped = from + 15 > c - 3;
            const int top = clamped ? std::max(c - 18, 0) : from;
            EXPECT_EQ(status().CustomVar, top) << at;
            EXPECT_EQ(tStatusD.CustomVar, top) << at;
            EXPECT_EQ(only_ids(sets_since(*core, seen), {981}),
                      clamped ? std::vector<SentSet>{SentSet(981, 0, top)} : std::vector<SentSet>{})
                << at;
            const std::vector<std::string> labels = column(drawn, 80), values = column(drawn, 432);
            ASSERT_EQ(labels.size(), 15u) << at;
            if (c > 262) {  // the checksum lies past the last row the knob reaches
                EXPECT_EQ(values.size(), 15u) << at;
                continue;
            }
            // The row of the CHECKSUM label: the last row once the packet fills the list.
            const int checksum = c - 3 - top - 1;
            if (clamped) {
                EXPECT_EQ(checksum, c >= 19 ? 14 : c - 4) << at;
            }
            for (int r = 0; r < 15; r++) {
                if (r < checksum)
                    EXPECT_NE(labels[r], "15:" + SPACES.substr(0, 20)) << at << ", row " << r;
                else if (r == checksum)
                    EXPECT_EQ(labels[r], "15:    CHECKSUM        ") << at;
                else
                    EXPECT_EQ(labels[r], "15:" + SPACES.substr(0, 20)) << at << ", row " << r;
            }
            ASSERT_EQ(values.size(), static_cast<size_t>(std::max(checksum + 1, 0))) << at;
            if (checksum >= 0) {
                char text[8];
                snprintf(text, sizeof text, "18:%03X", c);
                EXPECT_EQ(values.back(), text) << at;
            }
        }
    }
}

// Window 2 is hardware channel 1: its watched packet is bit 11, its
// capture word at 0x400E, its dump area at 0x2400.
TEST_F(PayloadUserPage, CustomOnWindowTwoFollowsBitEleven)
{
    show(2, BOARD_SDI, MODE_STATUS, FMT_1080I);
    status(2).statusMode = 16;
    status(2).CustomVar = 0;
    reg(0x400E, 2) = 30;
    reg(0x2400 + 2 * 4, 2) = 0x161;
    reg(PACKET2_A, 2) = 1 << 12;
    EXPECT_EQ(column(page(&MainWindow::MakeAncCustomDisp, 2), 432).size(), 0u);
    reg(PACKET2_A, 2) = 1 << 11;
    const std::vector<std::string> values = column(page(&MainWindow::MakeAncCustomDisp, 2), 432);
    ASSERT_EQ(values.size(), 15u);
    EXPECT_EQ(values.front(), "18:161");
    EXPECT_EQ(status(2).CustomVar, 0);
}

TEST_F(PayloadUserPage, TriggerHeaderAndWordList)
{
    status().statusMode = 15;
    reg(PACKET1_A) = 1 << 7;
    word(7) = 0x283, word(8) = 0x105, word(9) = 0x009, word(10) = 0x0FE;
    std::vector<std::string> drawn = page(&MainWindow::MakeAncTriggerDisp);
    EXPECT_EQ(cell(drawn, 240, 94), "18:10000011");
    EXPECT_EQ(cell(drawn, 432, 122), "18:YES       ");
    EXPECT_EQ(cell(drawn, 432, 150), "18:3");
    EXPECT_EQ(cell(drawn, 240, 206), "18:00000101");
    EXPECT_EQ(cell(drawn, 432, 234), "18:5");
    EXPECT_EQ(cell(drawn, 432, 318), "18:9");
    EXPECT_EQ(cell(drawn, 240, 374), "18:11111110");
    EXPECT_EQ(cell(drawn, 432, 402), "18:254");
    word(7) = 0x003;
    EXPECT_EQ(cell(page(&MainWindow::MakeAncTriggerDisp), 432, 122), "18:NO        ");
    // No packet: blank header words, no fields.
    reg(PACKET1_A) = 1 << 8;
    drawn = page(&MainWindow::MakeAncTriggerDisp);
    EXPECT_EQ(drawn.size(), 5u);
    EXPECT_EQ(cell(drawn, 240, 94), blank(10));
    EXPECT_EQ(cell(drawn, 432, 122), "");
    // The word list with the caption list's labels.
    reg(PACKET1_A) = 1 << 7;
    status().ancAribCcTrigger = 1;
    status().TriggerVar = 3;
    drawn = page(&MainWindow::MakeAncTriggerDisp);
    const std::vector<std::string> labels = column(drawn, 80), values = column(drawn, 432);
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(labels[0], "15:  1 HEADER1         ");
    EXPECT_EQ(labels[4], "15:  5 DATA1           ");
    ASSERT_EQ(values.size(), 15u);
    EXPECT_EQ(values[0], "18:003");
    status().ancAribCcTriggerDump = 1;
    EXPECT_EQ(column(page(&MainWindow::MakeAncTriggerDisp), 432)[1], "18:0100000101");
}

// The readout refresh of a status window draws these pages by its status
// mode.
TEST_F(PayloadUserPage, RefreshDrawsThePageOfTheStatusMode)
{
    struct Case {
        short mode, x, y;
    };
    for (const Case &c : {Case{5, 240, 66}, Case{9, 80, 122}, Case{15, 240, 94}, Case{16, 416, 38},
                          Case{17, 80, 122}}) {
        status().statusMode = c.mode;
        EXPECT_NE(cell(texts([&] { window->WriteParam(0); }), c.x, c.y), "") << c.mode;
    }
}

} // namespace
