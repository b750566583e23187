// The caption status pages and the caption packet dump, on the offscreen
// main window with a fixture `w00` segment and a fixture register image of
// slot 0 (window 0 reads link A's dump area at 0x2000). libzvbi's XDS
// decoder is the reference for the Content Advisory systems and ratings.

#include <libzvbi.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "caption_data.h"
#include "image_page_words.h"
#include "menu_layer.h"
#include "overlay_fixture.h"

namespace {

const char *const BLANK_LABEL = "        ";

class CcPage : public RegisterImageTest {
protected:
    void SetUp() override
    {
        RegisterImageTest::SetUp();
        T_MAIN_PARAM &p = seg->w00;
        pCcCcStatusRead = p.tCcCcStatusRead, pCcCdpPacketStatus = p.tCcCdpPacketStatus;
        pCcCdpPacketFlame = p.tCcCdpPacketFlame, pCcCdpPacketTimecode1 = p.tCcCdpPacketTimecode1;
        pCcCdpPacketTimecode2 = p.tCcCdpPacketTimecode2, pCcXdsFifoOutput = p.tCcXdsFifoOutput;
        pCcPdPacketStatus = p.tCcPdPacketStatus;
        show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
        etc().statusCount = 16;
    }
    void TearDown() override
    {
        pCcCcStatusRead = pCcCdpPacketStatus = pCcCdpPacketFlame = pCcCdpPacketTimecode1 = nullptr;
        pCcCdpPacketTimecode2 = pCcXdsFifoOutput = pCcPdPacketStatus = nullptr;
        RegisterImageTest::TearDown();
    }
    T_STATUS_SDI &status() { return win(0).pstStatSdi; }
    T_ETC_PARAM &etc() { return seg->w00.tEtcParam[0]; }
    uint16_t &word(int k) { return *reinterpret_cast<uint16_t *>(slotImage[0].data() + DUMP_A + 2 * k); }
    void no_signal() { win(0).pstSdiCommon.fmtSignal = 1; }
    std::vector<std::string> page(void (MainWindow::*printer)(short))
    {
        return texts([&] { (window.get()->*printer)(0); });
    }
    // The 608 page after each XDS word in turn, one refresh per word.
    std::vector<std::string> feed(std::initializer_list<uint16_t> words)
    {
        std::vector<std::string> drawn;
        for (uint16_t w : words) {
            seg->w00.tCcXdsFifoOutput[0] = w;
            drawn = page(&MainWindow::MakeCc608Disp);
        }
        return drawn;
    }
    // Writes the packet's words from word 4 (DID) on.
    void packet(const std::vector<uint16_t> &words)
    {
        for (size_t k = 0; k < words.size(); k++)
            word(int(4 + k)) = words[k];
    }
    void second() { tick(window->countdownTimerId); }
};

// ---- readouts -----------------------------------------------------------------------

TEST_F(CcPage, Cc708WithoutSignalIsBlank)
{
    seg->w00.tCcCdpPacketStatus[0] = 0xE0;
    seg->w00.tCcCcStatusRead[0] = 0x1FF;
    etc().ccParamContent = 5;  // a text from before
    no_signal();
    const std::vector<std::string> drawn = page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(cell(drawn, 336, 66), "18:         ");
    EXPECT_EQ(cell(drawn, 336, 94), "18:");
    EXPECT_EQ(cell(drawn, 336, 122), "18:--:--:--:--");
    EXPECT_EQ(cell(drawn, 336, 150), "18:");
    EXPECT_EQ(cell(drawn, 320, 346), "18:");
    EXPECT_EQ(cell(drawn, 336, 402), "18:");
    EXPECT_EQ(cell(drawn, 336, 430), "");
    EXPECT_EQ(etc().statusCount, -1);
    EXPECT_EQ(etc().ccParamContent, 0u);
}

TEST_F(CcPage, Cc708FrameRateTimeCodeAndFlags)
{
    struct Rate {
        uint16_t code;
        const char *text;
    };
    for (const Rate &r : {Rate{0, "18:Forbidden"}, Rate{1, "18:23.97"}, Rate{7, "18:59.94"}, Rate{8, "18:60"},
                          Rate{9, "18:reserve"}, Rate{10, "18:         "}, Rate{15, "18:         "}}) {
        seg->w00.tCcCdpPacketFlame[0] = uint16_t(0xFFF0 | r.code);
        EXPECT_EQ(cell(page(&MainWindow::MakeCc708Disp), 336, 66), r.text) << r.code;
    }
    // Time code and cc_data present, no service information.
    seg->w00.tCcCdpPacketStatus[0] = 0xC0;
    seg->w00.tCcCdpPacketTimecode1[0] = 0x1234;
    seg->w00.tCcCdpPacketTimecode2[0] = 0x5607;
    std::vector<std::string> drawn = page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(cell(drawn, 336, 94), "18:DETECT");
    EXPECT_EQ(cell(drawn, 336, 122), "18:12:34:56:07");
    EXPECT_EQ(cell(drawn, 336, 150), "18:DETECT");
    EXPECT_EQ(cell(drawn, 336, 178), "18:MISSING");
    seg->w00.tCcCdpPacketStatus[0] = 0x20;
    drawn = page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(cell(drawn, 336, 94), "18:MISSING");
    EXPECT_EQ(cell(drawn, 336, 122), "18:--:--:--:--");
    EXPECT_EQ(cell(drawn, 336, 178), "18:DETECT");
    EXPECT_EQ(etc().statusCount, 16);  // a signal leaves the hold alone
}

TEST_F(CcPage, CaptionChannelsAndXdsChecksum)
{
    seg->w00.tCcCcStatusRead[0] = 0x0101;  // CC1 and XDS
    std::vector<std::string> drawn = page(&MainWindow::MakeCc608Disp);
    std::vector<std::string> row;
    for (short x = 320; x <= 832; x += 64)
        row.push_back(cell(drawn, x, 346));
    EXPECT_EQ(row, std::vector<std::string>({"18:*", "18:", "18:", "18:", "18:", "18:", "18:", "18:", "18:*"}));
    EXPECT_EQ(cell(drawn, 336, 402), "18:DETECT");
    seg->w00.tCcCcStatusRead[0] = 0x1000;
    EXPECT_EQ(cell(page(&MainWindow::MakeCc608Disp), 336, 402), "18:ERR");
}

// The refresh draws each caption page by its status mode; all but the
// program description page ask c_core for the window's next read.
TEST_F(CcPage, RefreshDrawsThePageOfTheStatusMode)
{
    struct Case {
        short mode;
        short x, y;
        const char *text;
        size_t requests;
    };
    seg->w00.tCcCdpPacketFlame[0] = 4;
    seg->w00.tCcCcStatusRead[0] = 0x1000;
    win(0).pstPicture.ccFmt_Smpte = 2;
    for (const Case &c : {Case{10, 336, 66, "18:29.97", 1}, Case{11, 336, 402, "18:ERR", 1},
                          Case{12, 592, 66, "19:MISSING", 0}, Case{13, 336, 402, "18:ERR", 1}}) {
        status().statusMode = c.mode;
        const size_t before = only_ids(sent(), {1176}).size();
        const std::vector<std::string> drawn = texts([&] { window->WriteParam(0); });
        EXPECT_EQ(cell(drawn, c.x, c.y), c.text) << c.mode;
        EXPECT_EQ(only_ids(sent(), {1176}).size() - before, c.requests) << c.mode;
    }
}

// ---- XDS texts ------------------------------------------------------------------------

TEST_F(CcPage, XdsPacketsGiveTheirTexts)
{
    // The repeated start pair is ignored; the text comes with the second data word.
    std::vector<std::string> drawn = feed({0x0105, 0x0105, 0x0048});
    EXPECT_EQ(cell(drawn, 336, 430), "");
    drawn = feed({0x0040});
    EXPECT_EQ(cell(drawn, 336, 430), "18:U.S. TV Parental Guidelines  none");
    EXPECT_EQ(etc().ccParamStartFlag, 0);
    drawn = feed({0x0F2A});  // the collector is idle already
    EXPECT_EQ(cell(drawn, 336, 430), "18:U.S. TV Parental Guidelines  none");
    // Copy management; empty-FIFO words and continue pairs between the bytes.
    drawn = feed({0x0108, 0x0000, 0x0250, 0x0050, 0x0000, 0x0011});
    EXPECT_EQ(cell(drawn, 336, 458), "18:One generation of Copying allow");
    // An end pair after one data byte drops the packet: the text stays.
    drawn = feed({0x0108, 0x0040, 0x0F11, 0x0040});
    EXPECT_EQ(cell(drawn, 336, 458), "18:One generation of Copying allow");
    // The hold running out clears both texts on the 608 page.
    etc().statusCount = 0;
    drawn = feed({0});
    EXPECT_EQ(cell(drawn, 336, 430), "");
    EXPECT_EQ(cell(drawn, 336, 458), "");
}

TEST_F(CcPage, ContentAndCopyTexts)
{
    struct Case {
        unsigned char a, b;
        const char *content;
    };
    for (const Case &c : {Case{0x48, 0x40, "U.S. TV Parental Guidelines  none"},
                          Case{0x58, 0x43, "Canadian English  G"}, Case{0x78, 0x42, "Canadian French  8 ans +"},
                          Case{0x42, 0x47, "MPAA  PG"}, Case{0x47, 0x40, "Not rated"},
                          Case{0x58, 0x48, ""}, Case{0x78, 0x4F, ""}})
        EXPECT_STREQ(window->MakeCcContent(1, c.a, c.b), c.content) << int(c.a) << " " << int(c.b);
    struct Copy {
        unsigned char a;
        const char *text;
    };
    for (const Copy &c : {Copy{0x40, "Copying permitted without restriction"}, Copy{0x48, "Invalid"},
                          Copy{0x50, "One generation of Copying allow"}, Copy{0x58, "No Copying allow"},
                          Copy{0x20, ""}, Copy{0x60, ""}})
        EXPECT_STREQ(window->MakeCcCopy(1, c.a, 0), c.text) << int(c.a);
    EXPECT_STREQ(window->MakeCcContent(0, 0x48, 0x40), "");
}

// libzvbi's XDS decoder on line 284: the rating authority and rating of
// one Content Advisory packet, after a priming packet of another system;
// -1 when the packet gives it no rating.
struct ZvbiRating {
    int auth = -1, id = -1;
};
uint8_t odd_parity(uint8_t b)
{
    int bits = 0;
    for (int k = 0; k < 7; k++)
        bits += b >> k & 1;
    return uint8_t(bits % 2 ? b : b | 0x80);
}
void zvbi_event(vbi_event *e, void *user)
{
    auto *r = static_cast<ZvbiRating *>(user);
    r->auth = e->ev.prog_info->rating_auth;
    r->id = e->ev.prog_info->rating_id;
}
ZvbiRating zvbi_rating(uint8_t a, uint8_t b)
{
    ZvbiRating r;
    vbi_decoder *v = vbi_decoder_new();
    vbi_event_handler_register(v, VBI_EVENT_PROG_INFO, zvbi_event, &r);
    double t = 0;
    const uint8_t prime[2][2] = {{0x42, 0x40}, {0x48, 0x41}};  // MPAA PG; U.S. TV-Y before an MPAA rating
    const uint8_t *first = prime[(a & 0x08) == 0];
    for (int send = 0; send < 4; send++) {  // each packet twice
        const uint8_t *p = send < 2 ? first : nullptr;
        if (send == 2)
            r = ZvbiRating();  // only an event of the packet itself counts
        uint8_t bytes[6] = {0x01, 0x05, p ? p[0] : a, p ? p[1] : b, 0x0F, 0};
        int sum = 0;
        for (int k = 0; k < 5; k++)
            sum += bytes[k];
        bytes[5] = uint8_t((128 - sum % 128) % 128);
        for (int k = 0; k < 6; k += 2) {
            vbi_sliced s{};
            s.id = VBI_SLICED_CAPTION_525_F2;
            s.line = 284;
            s.data[0] = odd_parity(bytes[k]);
            s.data[1] = odd_parity(bytes[k + 1]);
            vbi_decode(v, &s, 1, t);
            t += 1 / 29.97;
        }
    }
    vbi_decoder_delete(v);
    return r;
}

TEST_F(CcPage, RatingSystemsAgreeWithLibzvbi)
{
    struct System {
        vbi_rating_auth auth;
        const char *name;
        uint8_t a, b;  // the packet without its rating, which goes into a (MPAA) or b
    };
    const System systems[] = {
        {VBI_RATING_AUTH_MPAA, "MPAA", 0x40, 0x40},        {VBI_RATING_AUTH_MPAA, "MPAA", 0x70, 0x78},
        {VBI_RATING_AUTH_TV_US, "U.S. TV Parental Guidelines", 0x48, 0x40},
        {VBI_RATING_AUTH_TV_US, "U.S. TV Parental Guidelines", 0x68, 0x70},
        {VBI_RATING_AUTH_TV_CA_EN, "Canadian English", 0x58, 0x40},
        {VBI_RATING_AUTH_TV_CA_EN, "Canadian English", 0x58, 0x70},
        {VBI_RATING_AUTH_TV_CA_FR, "Canadian French", 0x78, 0x40},
        {VBI_RATING_AUTH_TV_CA_FR, "Canadian French", 0x7F, 0x60},
    };
    // Where our names differ from libzvbi's: its name -> ours (after the
    // system), or the whole text.
    struct Alias {
        vbi_rating_auth auth;
        const char *zvbi, *ours;
    };
    const Alias aliases[] = {
        {VBI_RATING_AUTH_MPAA, "Not rated", "Not rated"},
        {VBI_RATING_AUTH_TV_US, "Not rated", "U.S. TV Parental Guidelines  none"},
        {VBI_RATING_AUTH_TV_CA_EN, "Exempt", "Canadian English  E-Exempt"},
        {VBI_RATING_AUTH_TV_CA_FR, "Exempt", "Canadian French  E-Exempt"},
    };
    for (const System &s : systems)
        for (uint8_t r = 0; r < 8; r++) {
            const bool mpaa = s.auth == VBI_RATING_AUTH_MPAA;
            const uint8_t a = uint8_t(mpaa ? (s.a & 0xF8) | r : s.a), b = uint8_t(mpaa ? s.b : (s.b & 0xF8) | r);
            const ZvbiRating z = zvbi_rating(a, b);
            const std::string ours = window->MakeCcContent(1, a, b);
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b) + " " + ours);
            const char *name = nullptr;
            if (z.auth != -1) {
                ASSERT_EQ(z.auth, int(s.auth));
                ASSERT_EQ(z.id, int(r));
                name = vbi_rating_string(s.auth, z.id);
            }
            std::string want = std::string(s.name) + "  " + (name ? name : "");
            for (const Alias &al : aliases)
                if (name && al.auth == s.auth && std::string(al.zvbi) == name)
                    want = al.ours;
            if (!name)  // libzvbi names no rating here: ours says so
                EXPECT_TRUE(ours == std::string(s.name) + "  N/A" || ours == std::string(s.name) + "  invalid");
            else
                EXPECT_EQ(ours, want);
        }
}

TEST_F(CcPage, VbiPageNeedsLine21AndPinsTheHold)
{
    seg->w00.tCcCcStatusRead[0] = 0x0001;
    win(0).pstPicture.ccFmt_Smpte = 0;
    EXPECT_EQ(cell(page(&MainWindow::MakeVbiDisp), 320, 346), "18:");
    EXPECT_EQ(etc().statusCount, -1);
    win(0).pstPicture.ccFmt_Smpte = 2;
    feed({0x0105, 0x0058, 0x0043});
    etc().statusCount = 0;
    const std::vector<std::string> drawn = page(&MainWindow::MakeVbiDisp);
    EXPECT_EQ(cell(drawn, 320, 346), "18:*");
    EXPECT_EQ(cell(drawn, 336, 430), "18:Canadian English  G");  // the hold does not run here
    EXPECT_EQ(etc().statusCount, -1);
}

TEST_F(CcPage, ProgramDescriptionHoldsEachDescriptorThreeSeconds)
{
    const short caption_row = 66 + 28 * 2;  // bit 2, Caption Service
    seg->w00.tCcPdPacketStatus[0] = 1 << 2;
    std::vector<std::string> drawn = page(&MainWindow::MakePdDisp);
    EXPECT_EQ(cell(drawn, 592, caption_row), "18:DETECT");
    EXPECT_EQ(cell(drawn, 592, 66), "19:MISSING");
    EXPECT_EQ(column(drawn, 592).size(), 11u);
    seg->w00.tCcPdPacketStatus[0] = 0;
    const std::vector<const char *> after = {"18:DETECT", "18:DETECT", "18:DETECT", "19:MISSING"};
    for (size_t s = 0; s < after.size(); s++) {
        if (s > 0)
            second();
        EXPECT_EQ(cell(page(&MainWindow::MakePdDisp), 592, caption_row), after[s]) << s;
    }
    no_signal();
    drawn = page(&MainWindow::MakePdDisp);
    EXPECT_EQ(cell(drawn, 592, caption_row), "19:");
    EXPECT_EQ(etc().statusCount, -1);
}

// ---- packet dump --------------------------------------------------------------------

// A CDP with a time code, two cc_data triplets, a future section of two
// bytes and the footer.
const std::vector<uint16_t> CDP = {
    0x161, 0x101, 0x11C,                              // DID, SDID, DC 28
    0x296, 0x169, 0x12A, 0x14F, 0x2E3, 0x200, 0x101,  // header
    0x171, 0x112, 0x134, 0x156, 0x107,                // time code
    0x272, 0x1E2, 0x2FC, 0x194, 0x120, 0x2FD, 0x180, 0x180,
    0x175, 0x102, 0x1AA, 0x1BB,                       // future section
    0x274, 0x200, 0x101, 0x2C3, 0x1DE,                // footer, packet and ANC checksums
    0x2FF, 0x2FF,                                     // after the packet
};

TEST_F(CcPage, CdpDumpLabelsItsSections)
{
    status().statusMode = 10;
    status().ancSmpte708Disp = 1;
    packet(CDP);
    etc().statusCount = 0;
    std::map<int, std::string> labels;  // by table row
    for (int16_t scroll : {0, 15, 100}) {
        status().dump708Var = scroll;
        const std::vector<std::string> col = column(page(&MainWindow::MakeCc708Disp), 80);
        for (size_t k = 0; k < col.size(); k++)
            labels[status().dump708Var + int(k)] = col[k];
    }
    EXPECT_EQ(etc().statusCount, 16);  // the packet holds the values
    const std::vector<std::string> want = {
        "    DID", "    SDID", "    DC", "      CDP_ID1", "      CDP_ID2", "      CDP_LENGTH", "      CDP_FRAME_RATE",
        "      CDP_STATUS", "      SEQ_CNT1", "      SEQ_CNT2", "      TC_ID", "      HOUR", "      MIN", "      SEC",
        "      FRAME", "      CC_ID", "      CC_CNT", "      CC_TYPE", "      CC_DATA1", "      CC_DATA2",
        "      CC_TYPE", "      CC_DATA1", "      CC_DATA2", "      FUTURE_ID", "      FUTURE_CNT",
        "      FUTURE_DATA1  ", "      FUTURE_DATA2  ", "      CDP_FOOTER_ID", "      SEQ_CNT1", "      SEQ_CNT2",
        "      CS", "    CS"};
    // DC 28: the scroll stops at row 17, whose screen ends on the packet's
    // last word, the ANC checksum (row 31).
    EXPECT_EQ(status().dump708Var, 17);
    ASSERT_EQ(labels.size(), want.size());
    for (size_t k = 0; k < want.size(); k++)
        EXPECT_EQ(labels[int(k)], "15:" + want[k]) << k;
    // Values in hexadecimal beside every field: the two checksums last.
    std::vector<std::string> drawn = page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(cell(drawn, 480, 66 + 28 * 13), "18:2C3");
    EXPECT_EQ(cell(drawn, 480, 66 + 28 * 14), "18:1DE");
    EXPECT_EQ(column(drawn, 480).size(), 15u);
    // Past the packet's end, blank rows without values.
    status().dump708Var = 29;
    packet({0x161, 0x101, 0x128});  // DC 40: the rows after the footer
    drawn = page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(status().dump708Var, 29);
    EXPECT_EQ(cell(drawn, 80, 66 + 28 * 14), std::string("15:") + BLANK_LABEL);
    EXPECT_EQ(column(drawn, 480).size(), 3u);
    status().dump708Var = 0;
    status().ancSmpte708Dump = 1;
    EXPECT_EQ(cell(page(&MainWindow::MakeCc708Disp), 480, 66), "18:0101100001");
    // Without a signal the labels stay and the values go.
    no_signal();
    drawn = page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(column(drawn, 80).size(), 15u);
    EXPECT_EQ(column(drawn, 480).size(), 0u);
}

// A ccsvcinfo section: seven rows per service, then the next section.
TEST_F(CcPage, CdpServiceInformationRows)
{
    status().statusMode = 10;
    status().ancSmpte708Disp = 1;
    status().dump708Var = 8;
    std::vector<uint16_t> words(CDP.begin(), CDP.begin() + 10);
    for (uint16_t w : {0x273, 0x1E1, 0x1C1, 0x165, 0x16E, 0x167, 0x100, 0x100, 0x100, 0x274})
        words.push_back(w);
    packet(words);
    const std::vector<std::string> labels = column(page(&MainWindow::MakeCc708Disp), 80);
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(labels.begin() + 2, labels.begin() + 13),
              std::vector<std::string>({"15:      CCSVCINFO_ID", "15:      CCSVCINFO_CNT", "15:      SERVICE_NUMBER",
                                        "15:      SVC_DATA1", "15:      SVC_DATA2", "15:      SVC_DATA3",
                                        "15:      SVC_DATA4", "15:      SVC_DATA5", "15:      SVC_DATA6",
                                        "15:      CDP_FOOTER_ID", "15:      SEQ_CNT1"}));
}

TEST_F(CcPage, DumpValuesGoSixteenSecondsAfterTheLastPacket)
{
    status().statusMode = 10;
    status().ancSmpte708Disp = 1;
    status().dump708Var = 10;
    packet(CDP);
    EXPECT_EQ(cell(page(&MainWindow::MakeCc708Disp), 480, 66), "18:171");
    word(4) = 0x141;  // another kind of packet caught since
    for (int s = 0; s < 15; s++)
        second();
    std::vector<std::string> drawn = page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(cell(drawn, 80, 66), "15:      TC_ID");
    second();
    status().dump708Var = 0;
    drawn = page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(cell(drawn, 480, 66), "18:000");
    EXPECT_EQ(cell(drawn, 480, 122), "18:000");
    EXPECT_EQ(cell(drawn, 80, 66 + 28 * 10), std::string("15:") + BLANK_LABEL);
    EXPECT_EQ(cell(drawn, 480, 66 + 28 * 10), "");
}

TEST_F(CcPage, DumpScrollStopsAtTheEndOfThePacket)
{
    status().statusMode = 10;
    status().ancSmpte708Disp = 1;
    status().dump708Var = 100;
    tStatusD.dump708Var = 100;
    last_mem->lstPanel.displayNo = 0;
    packet({0x161, 0x101, 0x128});  // DC 40: words 4 .. 47, rows 0 .. 43
    page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(status().dump708Var, 29);
    EXPECT_EQ(tStatusD.dump708Var, 29);
    // Not the active window: only its own setting.
    last_mem->lstPanel.displayNo = 1;
    tStatusD.dump708Var = 100;
    status().dump708Var = 100;
    page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(status().dump708Var, 29);
    EXPECT_EQ(tStatusD.dump708Var, 100);
    // A packet shorter than the header clamps nothing.
    word(6) = 0x105;
    status().dump708Var = 100;
    page(&MainWindow::MakeCc708Disp);
    EXPECT_EQ(status().dump708Var, 100);
}

TEST_F(CcPage, Cea608DumpAndNoSignal)
{
    status().statusMode = 11;
    status().ancSmpte608Disp = 1;
    packet({0x161, 0x102, 0x103, 0x115, 0x200, 0x101, 0x272, 0x1E1});
    const std::vector<std::string> labels = column(page(&MainWindow::MakeCc608Disp), 80);
    ASSERT_EQ(labels.size(), 15u);
    const std::vector<std::string> head(labels.begin(), labels.begin() + 8);
    EXPECT_EQ(head, std::vector<std::string>({"15:    DID", "15:    SDID", "15:    DC", "15:    LINE",
                                              "15:      SEQ_CNT1", "15:      SEQ_CNT2", "15:      CC_ID",
                                              "15:      CC_CNT"}));
    // No signal: nothing at all, and no hold.
    no_signal();
    word(4) = 0;
    EXPECT_TRUE(page(&MainWindow::MakeCc608Disp).empty());
    EXPECT_EQ(etc().statusCount, -1);
}

} // namespace
