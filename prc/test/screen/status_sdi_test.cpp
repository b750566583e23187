// The SDI status page, the cable-length and optical-power readouts and the
// ANC register images, on the offscreen main window with fixture records
// and a fixture register image.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "anc_register.h"
#include "calib_data.h"
#include "disp_qt.h"
#include "overlay_fixture.h"

namespace {

// The format words of the unit's status (videoFormat).
const uint16_t VIDEO_1080I_5994 = 0xA800, VIDEO_1080I_50 = 0xB000;

class StatusSdi : public RegisterImageTest {
protected:
    void SetUp() override
    {
        RegisterImageTest::SetUp();
        memset(&cal, 0, sizeof(cal));
        pDebugD = &cal;
        show(0, BOARD_SDI, MODE_STATUS, 2);  // 1080i/59.94
        config(0).errCable = 1;        // no cable colours unless a case asks
        for (T_ERROR_DETECT *r : {&print(), &check(0), &check(1)})
            r->videoFormat = VIDEO_1080I_5994;
    }
    void TearDown() override
    {
        pDebugD = nullptr;
        RegisterImageTest::TearDown();
    }
    T_SDI_CONFIG &config(short slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
    T_STATUS_SDI &status(short w) { return win(w).pstStatSdi; }
    T_ERROR_DETECT &print(short w = 0) { return errTbl->tErrorDetectPrint[w]; }
    T_ERROR_DETECT &check(short link, short slot = 0) { return errTbl->tErrorDetectCheck[slot][link]; }
    T_ERROR_DETECT &second(short link, short slot = 0) { return errTbl->tErrorDetect1s[slot][link]; }
    std::vector<std::string> page() { return texts([&] { window->PrintStatus(0); }); }
    // The text of the cell at (x, y) without its colour, "" when not drawn.
    std::string cell(short x, short y)
    {
        const std::string at = std::to_string(x) + "," + std::to_string(y) + ",";
        for (const std::string &t : page())
            if (t.rfind(at, 0) == 0)
                return t.substr(t.find(':') + 1);
        return "";
    }
    uint16_t *at(short slot, uint32_t offset) { return &reg(offset, slot); }
    size_t seen = 0;
    std::vector<SentSet> new_reads()
    {
        return only_ids(sets_since(*core, seen), {1176});
    }

    T_DEBUG cal;
};

// ---- status page ------------------------------------------------------------------

TEST_F(StatusSdi, LostOrMismatchedLinksStopThePage)
{
    config(0).linkFormat = 1;  // dual link
    check(1).error.bit.sdiSignal = 1;
    EXPECT_EQ(page(), std::vector<std::string>{"352,94,16:NO SIGNAL"});
    check(1).error.bit.sdiSignal = 0;
    check(1).videoFormat = VIDEO_1080I_50;
    EXPECT_EQ(page(), (std::vector<std::string>{"352,94,18:DETECT   ", "784,94,18:-----    "}));
    // Single link: the print record's signal and format decide.
    config(0).linkFormat = 0;
    print().error.bit.sdiFormat = 1;
    EXPECT_EQ(page(), (std::vector<std::string>{"352,94,18:DETECT   ", "784,94,18:-----    "}));
    // An unnamed code stops the page even while the active window shows an
    // MPEG unit.
    print().error.bit.sdiFormat = 0;
    print().videoFormat = 31 << 10;
    show(1, 6, MODE_STATUS, 0);
    last_mem->lstPanel.displayNo = 1;
    EXPECT_EQ(page(), (std::vector<std::string>{"352,94,18:DETECT   ", "784,94,18:-----    "}));
}

TEST_F(StatusSdi, CellsByLinkFormatAndDetectionSwitches)
{
    print().audio.all = 0x0003;
    print().count[error_count::crcY] = 7;
    EXPECT_EQ(cell(784, 94), "1080i/59.94 ");
    EXPECT_EQ(cell(352, 122), "     7");
    EXPECT_EQ(page()[2], "352,122,16:     7");  // a count not 0 in red
    EXPECT_EQ(cell(832, 122), "     0");
    EXPECT_EQ(cell(352, 374), "     0");
    EXPECT_EQ(cell(832, 150), "");  // A/B delay on dual inputs only
    EXPECT_EQ(cell(352, 150), "");  // EDH on SD only
    config(0).errCrc = 1;           // detection off
    EXPECT_EQ(cell(352, 122), "");
    config(0).errCrc = 0;
    config(0).linkFormat = 3;  // 3G: no chroma CRC, freeze, black or level cells
    for (auto [x, y] : {std::pair{832, 122}, {832, 150}, {352, 374}, {832, 374}, {352, 402}, {832, 402}})
        EXPECT_EQ(cell(x, y), "") << x << "," << y;
    EXPECT_EQ(cell(352, 122), "     7");
    // Without embedded audio the audio cells are yellow dashes.
    print().audio.all = 0;
    EXPECT_EQ(cell(352, 486), "   ---");
    print().audio.all = 0x8201;  // channels 1, 10 and 16
    EXPECT_EQ(cell(160, 514), " 1, -, -, -, -, -, -, -, -,10, -, -, -, -, -,16 ");
    tDispQt.sdiResetHour[0] = 1, tDispQt.sdiResetMinute[0] = 2, tDispQt.sdiResetSecond[0] = 3;
    EXPECT_EQ(cell(320, 542), "01:02:03");
}

// A count is right-aligned in six places, and one wider is written whole.
TEST_F(StatusSdi, CountsRightAlignedInSixPlaces)
{
    const std::pair<uint32_t, const char *> cases[] = {
        {0, "     0"}, {9, "     9"}, {10, "    10"}, {999999, "999999"}, {1000000, "1000000"},
        {4294967295u, "4294967295"}};
    for (auto [count, text] : cases) {
        print().count[error_count::crcY] = count;
        EXPECT_EQ(cell(352, 122), text) << count;
    }
}

TEST_F(StatusSdi, PerFieldPercentages)
{
    status(0).counter = 2;
    print().count[error_count::crcY] = 30;
    EXPECT_EQ(cell(352, 122), "0.00%");  // right after a reset
    tDispQt.sdiResetSecond[0] = 10;
    EXPECT_EQ(cell(352, 122), "5.01%");  // 30 of 599.4 fields
    struct Case {
        float rate;
        unsigned long count;
        const char *text;
    };
    for (const Case &c : {Case{59.94f, 700, "100%"}, Case{59.94f, 300, "50.1%"}, Case{1000.0f, 9996, "099%"},
                          Case{0, 30, "    30"}}) {
        unsigned char text[32];
        window->CharReturnPerField(text, c.rate, c.count, 0, 0);
        EXPECT_STREQ(reinterpret_cast<char *>(text), c.text) << c.count;
    }
}

// ---- cable length and optical power --------------------------------------------------

TEST_F(StatusSdi, CableLengthFromTheCompensatedReading)
{
    for (int i = 0; i < 28; i++)
        cal.calSampleHd[0][0][i] = (int16_t)(900 - 30 * i);  // falling: longer cable, smaller reading
    for (int i = 0; i < 55; i++)
        cal.calSampleSd[0][0][i] = (int16_t)(900 - 10 * i);
    struct Case {
        const char *what;
        short format, cableType;
        uint16_t reading;
        const char *text;
    };
    const Case cases[] = {
        {"HD above every sample", 2, 0, 950, "<  5m"},
        {"HD below all samples", 2, 0, 0, ">130m"},
        {"HD between samples 1 and 2", 2, 1, 850, "  10m"},
        {"HD type 2", 2, 2, 850, "  20m"},
        {"SD type 2, below sample 2, not below 3", 22, 2, 875, "  50m"},
        {"SD type 0 at index 3", 22, 0, 875, "  55m"},
        {"unknown cable type", 2, 3, 850, nullptr},
    };
    for (const Case &c : cases) {
        set_format(0, c.format);
        config(0).errCableHdType = config(0).errCableSdType = c.cableType;
        cal.tAdData[0].adHdCli[0] = cal.tAdData[0].adSdCli[0] = c.reading;
        const char *text = window->LineCharaDisp(0, 0);
        EXPECT_STREQ(text, c.text) << c.what;
    }
    // 10 degrees above the calibration: one more for HD (0.955) and SD (1.111).
    cal.tAdData[0].temp = 35;
    cal.tSdiCalibHd[0][0].refTemp = cal.tSdiCalibSd[0][0].refTemp = 25;
    cal.tAdData[0].adHdCli[0] = 500, cal.tAdData[0].adSdCli[0] = 1023;
    window->SampleCalLastDataHd(0, 0);
    window->SampleCalLastDataSd(0, 0);
    EXPECT_EQ(cal.tSdiCalibHd[0][0].cliTemp, 501);
    EXPECT_EQ(cal.tSdiCalibSd[0][0].cliTemp, 1023);  // within 0..1023
    cal.tSdiCalibHd[0][0].cal = 1;  // not calibrated: twelve blanks
    set_format(0, 2);
    EXPECT_STREQ(window->LineCharaDisp(0, 0), "            ");
}

TEST_F(StatusSdi, OpticalPowerAndItsLimits)
{
    comm->sdiBoardVersion[0] = 0x4;  // optical unit
    cal.tAdData[0].adHdCli[0] = 0;
    EXPECT_STREQ(window->OptiPowerCharaDisp(0, 0, nullptr), "  -38dBm");
    short level = 0;
    EXPECT_EQ(window->OptiPowerCharaDisp(0, 0, &level), nullptr);
    EXPECT_EQ(level, -38);
    config(0).errPowerHdWar = 300, config(0).errPowerHdErr = 385;  // -30 and -38 dBm
    EXPECT_EQ(cell(352, 234), "  -38dBm");
    const std::vector<std::string> p = page();
    EXPECT_NE(std::find(p.begin(), p.end(), "352,234,16:  -38dBm"), p.end());
    config(0).errPower = 1;
    const std::vector<std::string> off = page();
    EXPECT_NE(std::find(off.begin(), off.end(), "352,234,18:  -38dBm"), off.end());
    // Dual link: link B in the second column.
    config(0).linkFormat = 1;
    cal.tAdData[0].adHdCli[1] = 1024;  // (3 - 3.0222) / 0.0772 + 0.5
    EXPECT_EQ(cell(832, 234), "   0dBm");
}

TEST_F(StatusSdi, CableColoursFromTheRecordsOfEachLink)
{
    config(0).errCable = 0;
    for (int i = 0; i < 28; i++)
        cal.calSampleHd[0][0][i] = cal.calSampleHd[0][1][i] = (int16_t)(900 - 30 * i);
    print().error.bit.cableWarning = 1;
    std::vector<std::string> p = page();
    EXPECT_NE(std::find(p.begin(), p.end(), "352,234,19:>130m"), p.end());
    config(0).linkFormat = 1;
    second(1).error.bit.cableError = second(1).error.bit.cableWarning = 1;
    p = page();
    EXPECT_NE(std::find(p.begin(), p.end(), "352,234,18:>130m"), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), "832,234,16:>130m"), p.end());
    // The 3G unit has no cable row.
    show(0, BOARD_SDI, MODE_STATUS, 2, BOARD_3G_SDI);
    config(0).linkFormat = 0;
    EXPECT_EQ(cell(352, 234), "");
}

// ---- ANC register images -------------------------------------------------------------

TEST_F(StatusSdi, WindowsReadTheirBlockPositions)
{
    for (short w = 1; w <= 2; w++) {
        show(w, BOARD_SDI, MODE_STATUS, 2);
        win(w).pstDisplay.inputNo = 0;
        status(w).statusMode = 16;  // custom packet: dump area, user line, capture word
    }
    window->AncInterrupt(1, 0);
    EXPECT_EQ(pAncData, at(0, 0x2800));
    EXPECT_EQ(pAncUserLine[1], at(0, 0x4030));
    EXPECT_EQ(pAncRam[1], at(0, 0x4016));
    window->AncInterrupt(2, 0);
    EXPECT_EQ(pAncData, at(0, 0x2400));
    EXPECT_EQ(pAncUserLine[2], at(0, 0x402A));
    EXPECT_EQ(pAncPacket2[2], at(0, 0x1116));
}

// On a dual-link input the FORMAT ID page with ancIdLink 1 reads link B's
// dump area, lines and second detection word; other pages read link A.
TEST_F(StatusSdi, FormatIdPageReadsTheChosenLink)
{
    config(0).linkFormat = 1;
    status(0).ancIdLink = 1;
    status(0).statusMode = 5;
    window->AncInterrupt(0, 0);
    EXPECT_EQ(pAncData, at(0, 0x3000));
    EXPECT_EQ(pAncLineW1[0], at(0, 0x5026));
    EXPECT_EQ(pAncLineW2[0], at(0, 0x5028));
    EXPECT_EQ(pAncPacket2[0], at(0, 0x1216));
    EXPECT_EQ(pAncPacket2_DualA, at(0, 0x1116));
    EXPECT_EQ(pAncPacket2_DualB, at(0, 0x1216));
    status(0).statusMode = 6;
    window->AncInterrupt(0, 0);
    EXPECT_EQ(pAncData, at(0, 0x2000));
    EXPECT_EQ(pAncPacket2[0], at(0, 0x1116));
}

TEST_F(StatusSdi, InterfaceLinesAgainstTheStandardLines)
{
    struct Case {
        short page;
        uint16_t low, high;
        const char *text;
        unsigned char colour;
    };
    const Case cases[] = {
        {20, 572, 10, "  10, 572", 18},  // AFD: the default lines
        {20, 10 | 0x800, 572, "  10, 572", 18},  // bits above the line number ignored
        {20, 11, 11, "  11", 16},
        {4, 11, 11, "  11", 18},  // no EDH lines expected on HD
        {7, 19, 582, "  19, 582", 18},
        {6, 10, 572, "  10, 572", 16},
    };
    for (const Case &c : cases) {
        status(0).statusMode = c.page;
        window->AncInterrupt(0, 0);
        *at(0, 0x4026) = c.low, *at(0, 0x4028) = c.high;
        unsigned char colour = 0;
        EXPECT_STREQ(window->AribLine(1, &colour, 0), c.text) << c.page << " " << c.low;
        EXPECT_EQ(colour, c.colour) << c.page << " " << c.low;
    }
    unsigned char colour = 0;
    EXPECT_STREQ(window->AribLine(0, &colour, 0), "         ");
    EXPECT_EQ(colour, 18);
    *at(0, 0x4024) = 0x0815;  // line 21 with a bit above it
    window->Reg_AncUserLine(0);
    EXPECT_STREQ(window->AribUserLine(1, 0), "  21");
    EXPECT_STREQ(window->AribUserLine(2, 0), "         ");
}

// Parameter 1176 for the window, by the page: never on the status, program
// description and error log pages, nor without a signal; a re-point only
// (request 0) asks for nothing.
TEST_F(StatusSdi, ReadRequestsByPage)
{
    struct Case {
        short page;
        short request, fmtSignal;
        bool read;
    };
    const Case cases[] = {
        {0, -1, 0, false}, {12, -1, 0, false}, {14, -1, 0, false}, {1, -1, 0, true},   {3, -1, 0, true},
        {21, -1, 0, true}, {30, -1, 0, true},  {3, 0, 0, false},   {3, -1, 1, false}, {2, -1, 0, true},
    };
    for (const Case &c : cases) {
        status(0).statusMode = c.page;
        win(0).pstSdiCommon.fmtSignal = c.fmtSignal;
        new_reads();
        window->AncInterrupt(0, c.request);
        EXPECT_EQ(new_reads(), c.read ? std::vector<SentSet>{SentSet(1176, 0, 0)} : std::vector<SentSet>{})
            << "page " << c.page << " request " << c.request << " fmtSignal " << c.fmtSignal;
    }
}

// The two-channel Net-Q pages without a signal: a read each refresh while
// a link still reports one, five more once both have lost it, then none.
TEST_F(StatusSdi, NetQCheckCountsDownWithoutSignal)
{
    status(0).statusMode = 8;
    status(0).ancNetQDisp = 3;
    win(0).pstSdiCommon.fmtSignal = 1;
    second(1).error.bit.sdiSignal = 1;
    new_reads();
    for (int i = 0; i < 3; i++)
        window->AncInterrupt(0, -1);
    EXPECT_EQ(new_reads().size(), 3u);
    EXPECT_EQ(pQvbB_Video, at(0, 0xC030));
    second(0).error.bit.sdiSignal = 1;
    for (int i = 0; i < 8; i++)
        window->AncInterrupt(0, -1);
    EXPECT_EQ(new_reads().size(), 5u);
    second(0).error.bit.sdiSignal = 0;  // link A is back
    window->AncInterrupt(0, 0);
    EXPECT_EQ(new_reads().size(), 1u);
}

TEST_F(StatusSdi, ExternalReferenceRegisters)
{
    struct Case {
        const char *what;
        short board, real, linkFormat, dualLink, edition, select, format;
        uint32_t h;
        uint16_t state;  // the register word at its place
        uint16_t pcb;    // what the page reads
    };
    const Case cases[] = {
        {"SDI single link", BOARD_SDI, BOARD_SDI, 0, 0, 0, 0, 2, 30, 0x3, 0x3},
        {"SDI edition 1, link A reference", BOARD_SDI, BOARD_SDI, 0, 0, 1, 1, 2, 118, 0x1, 0x1},
        {"SDI dual link, dual reference", BOARD_SDI, BOARD_SDI, 1, 1, 0, 0, 2, 118, 0x1, 0x1},
        {"3G", BOARD_SDI, BOARD_3G_SDI, 3, 1, 0, 0, 2, 30, 0x1, 0x1},
        {"composite, black burst", BOARD_CS, BOARD_CS, 0, 0, 0, 0, 0, 160, 0x4, 0x1},
        {"composite 34, tri-level on HD", BOARD_CS, 34, 0, 0, 0, 0, 0, 160, 0x1000, 0x1},
        {"composite 34, black burst", BOARD_CS, 34, 0, 0, 0, 0, 0, 160, 0x2000, 0x3},
    };
    for (const Case &c : cases) {
        show(0, c.board, MODE_STATUS, 0, c.real);
        if (c.board == BOARD_SDI)
            set_format(0, c.format);
        config(0).linkFormat = c.linkFormat;
        status(0).extRefDualLink = c.dualLink;
        status(0).extRefRefrenceSelect = c.select;
        tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
        status(0).statusMode = 2;
        memset(slotImage[0].data(), 0, 0x400);
        // A tri-level reference moves the phase registers on HD formats.
        for (uint32_t h : {c.h, c.real == 34 ? 228u : c.h})
            *at(0, h) = 0x1234, *at(0, h + 2) = 0x5678;
        *at(0, c.board == BOARD_SDI ? 28 : c.real == 34 ? 226 : 24) = c.state;
        window->AncInterrupt(0, 0);
        EXPECT_EQ(tempExtRefH, 0x1234) << c.what;
        EXPECT_EQ(tempExtRefV, 0x5678) << c.what;
        EXPECT_EQ(tempExtRefPcb, c.pcb) << c.what;
    }
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
}

TEST_F(StatusSdi, AncDigitsAndNumberFields)
{
    EXPECT_STREQ(window->AncDec2Bin((unsigned char)0x3C), "C");
    unsigned char bits[11];
    window->AncDec2Bin(bits, 0x2A5, 10);
    EXPECT_STREQ(reinterpret_cast<char *>(bits), "1010100101");
    unsigned char d[4] = "xyz";
    window->MakeNoSet2(7, d, 0);
    EXPECT_STREQ(reinterpret_cast<char *>(d), "7  ");
    window->MakeNoSet(7, d, 0);
    EXPECT_STREQ(reinterpret_cast<char *>(d), "  7");
}

} // namespace
