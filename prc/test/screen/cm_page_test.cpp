// The CM catch and CM data pages on the offscreen main window over a
// fixture register image of slot 0 (window 0 reads link A: the detection
// word at 0x1114, the dump area at 0x2000, the CM catch area at 0x440E and
// the CM data area at 0x4402), with the CM data event flags of the error
// segment.

#include <cstring>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "anc_register.h"
#include "cm_catch_codes.h"
#include "cm_pages.h"
#include "image_page_words.h"
#include "overlay_fixture.h"
#include "screen_pixels.h"

namespace {

const uint32_t Q_STATUS1_A = 0x110E, CM_CATCH_A = 0x440E, CM_DATA_A = 0x4402;
const uint16_t B39 = 0x0040, CM = 0x0100;

class CmPage : public RegisterImageTest {
protected:
    void SetUp() override
    {
        RegisterImageTest::SetUp();
        if (!window->eucJpCodec.isValid())
            window->InitCodecs();
        show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
        status().statusMode = 18;
        for (short w = 0; w < 4; w++) {
            window->AncCmCatchInit(w);
            window->AncCmDataInit(w);
        }
        memset(errTbl->tCmDataFlag, 0, sizeof(errTbl->tCmDataFlag));
    }
    T_STATUS_SDI &status(short w = 0) { return win(w).pstStatSdi; }
    uint16_t &dump(int k) { return reg(DUMP_A + 2 * k); }
    // Characters into an area of 16-bit words, from word `first`.
    void area(uint32_t base, int first, const char *text)
    {
        for (int i = 0; text[i]; i++)
            reg(base + 2 * (first + i)) = static_cast<uint8_t>(text[i]);
    }
    std::vector<std::string> catchPage(short w = 0)
    {
        return texts([&] { window->MakeAncCmCatchDisp(w); });
    }
    std::vector<std::string> dataPage(short w = 0)
    {
        return texts([&] { window->MakeAncCmDataDisp(w); });
    }
    // A CM catch packet: station 'Z', material, network '1', per-station
    // and common codes.
    void cmCatchPacket()
    {
        area(CM_CATCH_A, 0, "Z");
        area(CM_CATCH_A, 1, "MATERIAL-01");
        area(CM_CATCH_A, 12, "1");
        area(CM_CATCH_A, 13, "STATION8");
        area(CM_CATCH_A, 21, "COMMON0010");
    }
    std::vector<std::string> cmCatchRows(const std::vector<std::string> &drawn)
    {
        return {cell(drawn, 256, 318), cell(drawn, 256, 346), cell(drawn, 256, 374), cell(drawn, 256, 402),
                cell(drawn, 256, 430)};
    }
    T_CM_DATA &flags(int slot = 0, int link = 0) { return errTbl->tCmDataFlag[slot][link]; }
};

const std::vector<std::string> CM_ROWS = {"18:unknown", "18:MATERIAL-01", "18:unknown", "18:STATION8",
                                          "18:COMMON0010"};
const std::vector<std::string> NO_ROWS = {"", "", "", "", ""};

// ---- CM catch page ---------------------------------------------------------------------

// With B39 present and the CM catch packet gone, the Net-Q rows follow the
// packet while the CM catch rows keep their last values: in "15SEC" for
// 100 refreshes, gone on the next; in "HOLD" for good.
TEST_F(CmPage, CmCatchRowsHeldAfterTheirPacketStops)
{
    for (short hold : {0, 1}) {
        SCOPED_TRACE(hold ? "HOLD" : "15SEC");
        window->AncCmCatchInit(0);
        status().cmCatchDisp = hold;
        reg(PACKET1_A) = B39 | CM;
        cmCatchPacket();
        dump(33) = 7;
        EXPECT_EQ(cmCatchRows(catchPage()), CM_ROWS);
        reg(PACKET1_A) = B39;
        memset(slotImage[0].data() + CM_CATCH_A, 0, 64);
        for (int r = 1; r <= 100; r++) {
            dump(33) = static_cast<uint16_t>(r);
            const std::vector<std::string> drawn = catchPage();
            ASSERT_EQ(cmCatchRows(drawn), CM_ROWS) << "refresh " << r;
            ASSERT_EQ(cell(drawn, 768, 122), "18:" + std::string(r < 10 ? "  " : r < 100 ? " " : "") +
                                                 std::to_string(r));
        }
        EXPECT_EQ(cmCatchRows(catchPage()), hold ? CM_ROWS : NO_ROWS);
        EXPECT_EQ(cmCatchRows(catchPage()), hold ? CM_ROWS : NO_ROWS);
    }
}

// The Net-Q values of the dump words: video and aspect, their countdown,
// audio, the Q1 counter and countdown; a reserved format draws no video.
TEST_F(CmPage, NetQValuesOfTheB39Words)
{
    reg(PACKET1_A) = B39;
    reg(Q_STATUS1_A) = 1;
    dump(25) = 0x05, dump(26) = 0x0A, dump(27) = 0x80;  // 1125i/59.94, 16:9
    dump(29) = 0x09, dump(30) = 0x0A, dump(31) = 0x00;  // reserved format
    dump(33) = 0x1FF;                                    // the low byte only
    dump(34) = 0x92, dump(35) = 0x01, dump(36) = 3;
    dump(41) = 12, dump(45) = 4;
    std::vector<std::string> drawn = catchPage();
    EXPECT_EQ(cell(drawn, 256, 122), "18:1125i  /59.94");
    EXPECT_EQ(cell(drawn, 256, 150), "18:16:9    ");
    EXPECT_EQ(cell(drawn, 512, 122), "");
    EXPECT_EQ(cell(drawn, 512, 150), "18:RESERVED");
    EXPECT_EQ(cell(drawn, 768, 122), "18:255");
    EXPECT_EQ(cell(drawn, 256, 178), "18:3/2+LFE(5.1) ");
    EXPECT_EQ(cell(drawn, 512, 178), "18:M            ");
    EXPECT_EQ(cell(drawn, 768, 178), "18:  3");
    EXPECT_EQ(cell(drawn, 512, 234), "18: 12");
    EXPECT_EQ(cell(drawn, 768, 234), "18:  4");
    EXPECT_EQ(cmCatchRows(drawn), NO_ROWS) << "no CM catch packet held yet";
    EXPECT_STREQ(window->DualAspectRatioDisp_CmCatch(0x81, 0x00), " 4:3    ");
    EXPECT_STREQ(window->DualAspectRatioDisp_CmCatch(0x06, 0x80), "RESERVED");
}

// A slot change or a lost signal drops every held value before drawing.
TEST_F(CmPage, SlotChangeAndLostSignalClearTheHeldValues)
{
    status().cmCatchDisp = 1;
    reg(PACKET1_A) = B39 | CM;
    cmCatchPacket();
    dump(34) = 0x92;
    EXPECT_EQ(cmCatchRows(catchPage()), CM_ROWS);
    reg(PACKET1_A) = 0;
    win(0).pstDisplay.inputNo = 1;  // slot 1: a unit without packets
    last_mem->lstBoadId.idSlot[1] = last_mem->lstRealBoadId.idSlot[1] = BOARD_SDI;
    std::vector<std::string> drawn = catchPage();
    EXPECT_EQ(cmCatchRows(drawn), NO_ROWS);
    EXPECT_EQ(cell(drawn, 256, 178), "");
    win(0).pstDisplay.inputNo = 0;
    reg(PACKET1_A) = B39 | CM;
    EXPECT_EQ(cmCatchRows(catchPage()), CM_ROWS);
    win(0).pstSdiCommon.fmtSignal = 1;
    EXPECT_TRUE(catchPage().empty());
    win(0).pstSdiCommon.fmtSignal = 0;
    reg(PACKET1_A) = B39;
    EXPECT_EQ(cmCatchRows(catchPage()), NO_ROWS);
}

// The station codes come in pairs 1-2 ... 7-8 and A-B, the letters C to W
// without I and O alone; a code no row holds reads "unknown".
TEST_F(CmPage, StationAndNetworkCodeTables)
{
    std::string codes;
    for (const CM_CATCH_CODE &c : cmCatchStationTbl)
        codes += c.codes;
    EXPECT_EQ(codes, "12345678ABCDEFGHJKLMNPQRSTUVW");
    std::string networks;
    for (const CM_CATCH_CODE &c : cmCatchNetworkTbl)
        networks += c.codes;
    EXPECT_EQ(networks, "126");
    const CM_CATCH_CODE table[] = {{"12", "ONE"}, {"AB", "ALPHA"}, {"C", "C"}};
    struct Case {
        int code;
        const char *text;
    };
    for (const Case &c : {Case{'2', "ONE"}, Case{'B', "ALPHA"}, Case{'C', "C"}, Case{'I', "unknown"},
                          Case{0, "unknown"}, Case{-1, "unknown"}, Case{0x142, "unknown"}})
        EXPECT_STREQ(CmCatchCodeText(table, 3, c.code), c.text) << c.code;
    // On the page: no code held draws nothing; an unknown one "unknown".
    reg(PACKET1_A) = B39;
    EXPECT_EQ(cell(catchPage(), 256, 318), "");
    reg(PACKET1_A) = CM;
    area(CM_CATCH_A, 0, "I");
    EXPECT_EQ(cell(catchPage(), 256, 318), "18:unknown");
}

// ---- CM data page ----------------------------------------------------------------------

class CmDataPage : public CmPage {
protected:
    void SetUp() override
    {
        CmPage::SetUp();
        status().statusMode = 19;
        reg(PACKET1_A) = CM;
        dataPage();  // the first pass on an input clears its flags
    }
    // A time stamp "yyyymmddhhmmss" at word `base` of the CM data area.
    void stamp(int base, const char *digits) { area(CM_DATA_A, base, digits); }
};

TEST_F(CmDataPage, TimeStampOfEachKind)
{
    window->Reg_CmData(0);
    const int bases[4] = {20, 78, 170, 195};
    for (unsigned char kind = 1; kind <= 4; kind++) {
        memset(slotImage[0].data() + CM_DATA_A, 0, 0x200);
        stamp(bases[kind - 1], "20240102030405");
        window->GetAncTimeStamp(kind);
        EXPECT_STREQ(timeStampBuff, "2024/01/02 03:04:05") << int(kind);
    }
    memset(timeStampBuff, 0, sizeof(timeStampBuff));
    window->GetAncTimeStamp(5);
    EXPECT_STREQ(timeStampBuff, "");
}

// Programme start and CM material raised together: both consumed, the
// event is the CM material, marked at 512 with its rows.
TEST_F(CmDataPage, BothFlagsGiveKindThree)
{
    flags().programStart = flags().cmMaterials = 1;
    stamp(78, "20240102030405");
    area(CM_DATA_A, 63, "FORMAT-CHANCE15");
    stamp(170, "20241231235958");
    area(CM_DATA_A, 127, "ST01");
    area(CM_DATA_A, 131, "MATERIAL-ID-0016");
    const std::vector<std::string> drawn = dataPage();
    EXPECT_EQ(flags().programStart, 0);
    EXPECT_EQ(flags().cmMaterials, 0);
    EXPECT_EQ(tDispQt.cmDataHold[0].kind, 3);
    EXPECT_EQ(cell(drawn, 512, 318), "19:●");
    EXPECT_EQ(cell(drawn, 144, 318), "");
    EXPECT_EQ(cell(drawn, 80, 374), "18:チャンス");
    EXPECT_EQ(cell(drawn, 256, 374), "18:2024/01/02 03:04:05");
    EXPECT_EQ(cell(drawn, 256, 402), "18:FORMAT-CHANCE15");
    EXPECT_EQ(cell(drawn, 80, 430), "18:CM素材");
    EXPECT_EQ(cell(drawn, 256, 430), "18:2024/12/31 23:59:58");
    EXPECT_EQ(cell(drawn, 80, 458), "18:局ID");
    EXPECT_EQ(cell(drawn, 256, 458), "18:ST01");
    EXPECT_EQ(cell(drawn, 256, 486), "18:MATERIAL-ID-0016");
    EXPECT_EQ(cell(drawn, 80, 514), "") << "an empty common code draws no row";
    // The next refresh keeps the event without its mark.
    const std::vector<std::string> again = dataPage();
    EXPECT_EQ(cell(again, 512, 318), "");
    EXPECT_EQ(cell(again, 256, 430), "18:2024/12/31 23:59:58");
}

// A programme end: no mark, and the held event is gone at once.
TEST_F(CmDataPage, ProgrammeEndDropsTheEvent)
{
    flags().programStart = 1;
    stamp(20, "20240102030405");
    area(CM_DATA_A, 0, "PROGRAM-KEY");
    std::vector<std::string> drawn = dataPage();
    EXPECT_EQ(cell(drawn, 144, 318), "19:●");
    EXPECT_EQ(cell(drawn, 80, 374), "18:番組");
    EXPECT_EQ(cell(drawn, 256, 402), "18:PROGRAM-KEY");
    flags().programEnd = 1;
    drawn = dataPage();
    EXPECT_EQ(flags().programEnd, 0);
    for (short x : {144, 352, 512, 640})
        EXPECT_EQ(cell(drawn, x, 318), "") << x;
    EXPECT_EQ(cell(drawn, 80, 374), "");
    EXPECT_EQ(cell(drawn, 256, 402), "");
}

// The event held without its packet: in "15SEC" (`cmDataDisp` 0) for 100
// refreshes, gone on the 101st; in "HOLD" for good. Each kind's rows alike.
TEST_F(CmDataPage, HeldEventExpiresOnlyIn15Sec)
{
    const struct {
        uint16_t T_CM_DATA::*flag;
        int stampAt;
        short labelY;
        const char *label;
    } kinds[] = {{&T_CM_DATA::programStart, 20, 374, "18:番組"},
                 {&T_CM_DATA::cmChance, 78, 374, "18:チャンス"},
                 {&T_CM_DATA::cmMaterials, 170, 430, "18:CM素材"},
                 {&T_CM_DATA::station, 195, 374, "18:発局"}};
    for (const auto &k : kinds)
        for (short hold : {0, 1}) {
            SCOPED_TRACE(std::string(k.label) + (hold ? ", HOLD" : ", 15SEC"));
            status().cmDataDisp = hold;
            reg(PACKET1_A) = CM;
            window->AncCmDataBuffInit(0);
            stamp(k.stampAt, "20240102030405");
            flags().*k.flag = 1;
            ASSERT_EQ(cell(dataPage(), 80, k.labelY), k.label);
            reg(PACKET1_A) = 0;
            for (int r = 1; r <= 100; r++)
                ASSERT_EQ(cell(dataPage(), 80, k.labelY), k.label) << "refresh " << r;
            EXPECT_EQ(cell(dataPage(), 80, k.labelY), hold ? k.label : "");
            EXPECT_EQ(cell(dataPage(), 80, k.labelY), hold ? k.label : "");
        }
}

// Windows 0 and 2 on one input: the first to draw consumes the flags and
// hands the event to the later one on the page; with window 0 elsewhere,
// window 2 consumes them itself.
TEST_F(CmDataPage, AnEventReachesTheLaterWindowOnTheSameInput)
{
    layout(0, 1);
    show(2, BOARD_SDI, MODE_STATUS, FMT_1080I);
    win(2).pstDisplay.inputNo = 0;
    set_format(2, FMT_1080I);
    status(2).statusMode = 19;
    dataPage(2);
    stamp(195, "20240102030405");
    area(CM_DATA_A, 191, "ST09");
    flags().station = 1;
    EXPECT_EQ(cell(dataPage(0), 640, 318), "19:●");
    EXPECT_EQ(flags().station, 0);
    std::vector<std::string> drawn = dataPage(2);
    EXPECT_EQ(cell(drawn, 640, 318), "19:●");
    EXPECT_EQ(cell(drawn, 80, 374), "18:発局");
    EXPECT_EQ(cell(drawn, 256, 402), "18:ST09");
    status(0).statusMode = 18;
    flags().cmChance = 1;
    drawn = dataPage(2);
    EXPECT_EQ(flags().cmChance, 0);
    EXPECT_EQ(cell(drawn, 352, 318), "19:●");
}

// A flag raised while the CM data packet is away waits for the packet: it is
// taken, and its event marked, on the first refresh that sees the packet.
// The event a window takes reaches a later window on the same input only
// when that one shows the CM data page too.
TEST_F(CmDataPage, AFlagWaitsForThePacketAndReachesOnlyLaterWindowsOnThePage)
{
    reg(PACKET1_A) = 0;
    flags().cmChance = 1;
    EXPECT_EQ(cell(dataPage(), 352, 318), "");
    EXPECT_EQ(flags().cmChance, 1);
    reg(PACKET1_A) = CM;
    EXPECT_EQ(cell(dataPage(), 352, 318), "19:●");
    EXPECT_EQ(flags().cmChance, 0);

    layout(0, 1);
    show(2, BOARD_SDI, MODE_STATUS, FMT_1080I);
    win(2).pstDisplay.inputNo = 0;
    set_format(2, FMT_1080I);
    status(2).statusMode = 18;  // the CM catch page, on the same input and link
    flags().station = 1;
    EXPECT_EQ(cell(dataPage(0), 640, 318), "19:●");
    EXPECT_EQ(tDispQt.cmDataHold[2].kind, 0);
    EXPECT_EQ(tDispQt.cmDataHold[2].newEvent, 0);
}

// Every text copy ends inside its buffer; a dual-link input (link choice 2)
// consumes link A's flags, never a third record past the slot's two.
TEST_F(CmDataPage, CopiesStayInTheirBuffersAndDualLinkReadsLinkA)
{
    char buffer[12];
    memset(buffer, '#', sizeof(buffer));
    uint16_t words[40];
    for (uint16_t &w : words)
        w = 'x';
    CmAreaText(buffer, 8, words, 0, 40);
    EXPECT_STREQ(buffer, "xxxxxxx");
    EXPECT_EQ(buffer[8], '#');
    CmAreaText(buffer, 8, nullptr, 0, 40);
    EXPECT_STREQ(buffer, "");
    // The longest fields, full to their length, each NUL-terminated.
    flags().programStart = 1;
    for (int k = 0; k < 209; k++)
        reg(CM_DATA_A + 2 * k) = 0x100 | 'K';  // the low byte is the character
    dataPage();
    const T_CM_DATA_HOLD &h = tDispQt.cmDataHold[0];
    EXPECT_EQ(std::string(h.text[1]), std::string(20, 'K'));
    EXPECT_EQ(strnlen(h.text[0], CM_DATA_TEXT_SIZE), 19u);
    EXPECT_EQ(h.text[2][0], 0);
    // Dual link.
    last_mem->lstConfigInput[0].pstSdiConfig.linkFormat = 1;
    set_format(0, 24);
    ASSERT_EQ(window->GetAb(0, 1), 2);
    dataPage();  // a new link: its flags cleared
    flags(0, 1).cmChance = 1;
    flags(0, 0).station = 1;
    flags(1, 0).cmChance = 1;
    dataPage();
    EXPECT_EQ(flags(0, 0).station, 0);
    EXPECT_EQ(flags(0, 1).cmChance, 1);
    EXPECT_EQ(flags(1, 0).cmChance, 1);
    EXPECT_EQ(tDispQt.cmDataHold[0].kind, 4);
}

// The page's labels come from their EUC-JP bytes; label 2 reads 発局ID and
// draws what the wide-text primitive draws for those characters.
TEST_F(CmDataPage, ScaleLabelsFromTheirEucJpBytes)
{
    window->scaleTextLog.clear();
    window->DispTitleCmData();
    std::vector<std::string> labels;
    for (const MainWindow::TextCall &t : window->scaleTextLog)
        labels.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.code) + ":" +
                         t.text);
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[0], "32,10,15:NET-Q & CM DATA MONITOR for Dov");
    EXPECT_EQ(labels[2], "64,94,15:発局ID");
    EXPECT_EQ(cell(labels, 64, 234), "19:Q1");
    EXPECT_EQ(cell(labels, 192, 318), "15:CMチャンス:");
    auto draw = [&](auto paint) {
        window->currentWindow = 0;
        window->originX = 0, window->originY = 36;
        window->DispBegin(0, 0);
        window->DispClearPlain(0);
        paint();
        window->DispEnd();
        return window->GetLayer(0, 0)->toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage jp = draw([&] { window->DispJpScaleChara(64, 94, 1, 15, "\xC8\xAF\xB6\xC9ID", 0, 0); });
    const QImage wide = draw([&] { window->chara2Unicode(64, 94, 1, 15, "\x76\x7A\x5C\x40\x00I\x00" "D", 0, 0, 8); });
    EXPECT_TRUE(has_text(jp, 64, 36 + 94 - 24, 120, 28));
    EXPECT_EQ(jp, wide);
}

} // namespace
