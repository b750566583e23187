// The AFD readouts: the code over the picture with its hold and its marker
// hand-over, and the AFD status page, on the offscreen main window with a
// fixture register image of slots 0 and 1 (window 0 reads link A's dump
// area at 0x2000 and its watched-packet bit 10 of 0x1116).

#include <cstring>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "anc_register.h"
#include "comm.h"
#include "disp_qt.h"
#include "image_page_words.h"
#include "overlay_fixture.h"

namespace {

const uint32_t LINE_W1_A = 0x4026, LINE_W2_A = 0x4028;
const uint16_t WATCHED_W0 = 1 << 10;

class AfdPage : public RegisterImageTest {
protected:
    void SetUp() override
    {
        RegisterImageTest::SetUp();
        show(1, BOARD_SDI, MODE_PICTURE, FMT_1080I);  // slot 1 holds a second SDI unit, no packet
        show(0, BOARD_SDI, MODE_PICTURE, FMT_1080I);
        tDispQt.afdMarkerRedraw[0] = -1;
    }
    // The AFD packet of word `afd` caught for window 0, or lost.
    void packet(uint16_t afd)
    {
        reg(PACKET2_A) = WATCHED_W0;
        word(4) = 0x241, word(5) = 0x205, word(6) = 0x108, word(7) = afd;
    }
    void lost() { reg(PACKET2_A) = 0; }
    // The picture text drawn by one refresh of window 0, "" when none.
    std::string picture()
    {
        return cell(texts([&] { window->MakePictureAfd(0); }), 16, 61);
    }
    std::vector<std::string> page() { return texts([&] { window->MakeAfdDisp(0); }); }
    // The read requests of window 0 since the last look.
    size_t reads()
    {
        const std::vector<SentSet> all = sets_since(*core, seen);
        return only_ids(all, {1176}).size();
    }

    size_t seen = 0;
};

TEST_F(AfdPage, PictureTextOfTheCode)
{
    struct Case {
        uint16_t word;
        const char *text;
    };
    const Case cases[] = {
        {0x04C, "1001w 4:3Pillbox"},  // code 9, 16:9 frame
        {0x048, "1001- Full Frame"},  // code 9, 4:3 frame
        {0x000, "0000- UNDEFINED"},
        {0x07C, "1111wFull4:3Safe"},
        {0x05C, "1011w14:9Pillbox"},
        {0x2F0, "1110-16:9LB14:9"},   // bits above 6 do not count
    };
    for (const Case &c : cases) {
        packet(c.word);
        EXPECT_EQ(picture(), std::string("18:") + c.text) << c.word;
    }
    // No signal: no code held.
    win(0).pstSdiCommon.fmtSignal = 1;
    EXPECT_EQ(picture(), "18:---------");
    // Not shown on the picture while AFD ASPECT INFO is off.
    win(0).pstSdiCommon.fmtSignal = 0;
    win(0).pstPicture.afdAspectInfo = 1;
    EXPECT_EQ(picture(), "");
}

// A lost packet keeps the code four refreshes, counted also by the refreshes
// that only ask for data; then "---------". A new slot clears it at once.
TEST_F(AfdPage, LostPacketKeepsTheCodeFourRefreshes)
{
    packet(0x04C);
    ASSERT_EQ(picture(), "18:1001w 4:3Pillbox");
    lost();
    for (int i = 1; i <= 4; i++)
        EXPECT_EQ(picture(), "18:1001w 4:3Pillbox") << i;
    EXPECT_EQ(picture(), "18:---------");
    packet(0x04C);
    ASSERT_EQ(picture(), "18:1001w 4:3Pillbox");
    lost();
    EXPECT_TRUE(texts([&] {
        for (int i = 0; i < 3; i++)
            window->AfdMakeDisp(1, 0, 0);
    }).empty());
    EXPECT_EQ(picture(), "18:1001w 4:3Pillbox");
    EXPECT_EQ(picture(), "18:---------");

    packet(0x04C);
    ASSERT_EQ(picture(), "18:1001w 4:3Pillbox");
    win(0).pstDisplay.inputNo = 1;
    EXPECT_EQ(picture(), "18:---------");
    win(0).pstDisplay.inputNo = 0;
    EXPECT_EQ(picture(), "18:1001w 4:3Pillbox");
}

// The refresh asks c_core for reads in the plain picture only; with the AFD
// text off only the AFD marker needs them. New margins re-arm the marker.
TEST_F(AfdPage, ReadsAndMarkerHandOver)
{
    packet(0x04C);
    picture();
    EXPECT_EQ(reads(), 1u);
    win(0).pstPicture.mode = 2;  // STOPLUX asks on its own
    picture();
    EXPECT_EQ(reads(), 0u);
    win(0).pstPicture.mode = 0;
    win(0).pstPicture.afdAspectInfo = 1;
    picture();
    EXPECT_EQ(reads(), 0u);
    win(0).pstPicture.afdMarkerHd = 5;
    EXPECT_EQ(picture(), "");
    EXPECT_EQ(reads(), 1u);

    comm->afdLeft[0] = 239, comm->afdRight[0] = 1680, comm->afdTop[0] = 0, comm->afdBottom[0] = 1080;
    tDispQt.afdMarkerRedraw[0] = -1;
    picture();
    EXPECT_EQ(tDispQt.afdMarkerRedraw[0], 0);
    tDispQt.afdMarkerRedraw[0] = -1;
    picture();
    EXPECT_EQ(tDispQt.afdMarkerRedraw[0], -1) << "the same margins again";
    comm->afdBottom[0] = 0xFFFF;
    picture();
    EXPECT_EQ(tDispQt.afdMarkerRedraw[0], 0);
}

TEST_F(AfdPage, DecodedPage)
{
    win(0).pstDisplay.mode = MODE_STATUS;
    win(0).pstStatSdi.statusMode = 20;
    packet(0x04C);
    reg(LINE_W1_A) = 572, reg(LINE_W2_A) = 11;  // not the standard lines: still cyan
    word(10) = 0x0A0;                            // top and left bars
    word(11) = 0x13F, word(12) = 0x2FF;          // bits above 5 and above 7 do not count
    word(13) = 0x001, word(14) = 0x0A5;
    std::vector<std::string> drawn = page();
    EXPECT_EQ(cell(drawn, 400, 38), "18:  11, 572");
    EXPECT_EQ(cell(drawn, 400, 122), "18:1001w 4:3Pillbox");
    EXPECT_EQ(cell(drawn, 400, 150), "18:16:9");
    EXPECT_EQ(cell(drawn, 400, 178), "18:  TOP : ---- : LEFT : ---- ");
    EXPECT_EQ(cell(drawn, 400, 206), "18: 3FFFh ( 16383 )");
    EXPECT_EQ(cell(drawn, 400, 234), "18: 1A5h ( 421 )");
    EXPECT_EQ(drawn.size(), 6u);
    EXPECT_EQ(reads(), 1u);

    // The coded frame against the signal: 16:9 on SD, 4:3 on HD are red.
    set_format(0, FMT_525I);
    EXPECT_EQ(cell(page(), 400, 150), "16:16:9");
    packet(0x048);
    EXPECT_EQ(cell(page(), 400, 150), "18: 4:3");
    set_format(0, FMT_1080I);
    EXPECT_EQ(cell(page(), 400, 150), "16: 4:3");

    // No packet, or no signal: the labels only.
    lost();
    EXPECT_TRUE(page().empty());
    packet(0x048);
    win(0).pstSdiCommon.fmtSignal = 1;
    EXPECT_TRUE(page().empty());
}

TEST_F(AfdPage, WordList)
{
    win(0).pstDisplay.mode = MODE_STATUS;
    T_STATUS_SDI &st = win(0).pstStatSdi;
    st.statusMode = 20;
    st.afdDisp = 1;
    packet(0x04C);
    for (int k = 8; k <= 16; k++)
        word(k) = 0x200 + k;
    const std::vector<std::string> drawn = page();
    const std::vector<std::string> values = column(drawn, 400);
    ASSERT_EQ(values.size(), 13u);  // the interface line and words 4 to 15
    EXPECT_EQ(values[1], "18:241");
    EXPECT_EQ(values[4], "18:04C");
    EXPECT_EQ(values[12], "18:20F");
    EXPECT_EQ(cell(drawn, 400, 430), "18:20F");
    st.afdDump = 1;
    EXPECT_EQ(column(page(), 400)[4], "18:0001001100");
}

} // namespace
