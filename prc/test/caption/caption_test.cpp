// The CEA caption decoders of c_core: the decoder registers of each window
// and link, the caption ring, the CEA-608 planes of `w00` and the CEA-708
// caption windows of `cc708`, fed through the ring as the interval reader
// fills it.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QD_closed_caption_708.h"
#include "QD_closed_caption_map_detect.h"
#include "QD_closed_caption_ringbuff.h"
#include "QD_closed_caption_sub.h"
#include "cea608_reference.h"
#include "fake_units.h"

namespace {

class Captions : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        w00.assign(sizeof(T_MAIN_PARAM), 0);
        cc708.assign(sizeof(T_CC708), 0);
        manage.shmaddr_w00 = w00.data();
        manage.shmaddr_cc708 = cc708.data();
        plug_sdi(0);
        for (short w = 0; w < 4; w++) {
            show(w, 0, 0);
            CcRegInit(w);
            CcMapCcMemoryInit(w);
            CcRingBuffClear(w);
        }
    }
    T_MAIN_PARAM &p() { return *reinterpret_cast<T_MAIN_PARAM *>(w00.data()); }
    T_CC708 &seg() { return *reinterpret_cast<T_CC708 *>(cc708.data()); }
    T_ETC_PARAM &etc(int w) { return p().tEtcParam[w]; }
    PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }
    // Bytes appended to the window's ring as the interval reader does.
    void feed(int w, const std::vector<uint8_t> &bytes)
    {
        for (uint8_t b : bytes) {
            manage.ccRingBuff[w][manage.ccRingBuffWriteCounter[w]] = b;
            manage.ccRingBuffWriteCounter[w] = (manage.ccRingBuffWriteCounter[w] + 1) & CC_RING_MASK;
        }
    }
    // CEA-608 words, low byte first.
    void feed_words(int w, const std::vector<uint16_t> &words)
    {
        for (uint16_t x : words)
            feed(w, {(uint8_t)x, (uint8_t)(x >> 8)});
    }

    std::vector<uint8_t> w00, cc708;
};

// ---- registers and ring ----

class CaptionRegisters : public Captions {};

TEST_F(CaptionRegisters, EachWindowAndLinkHasItsBlock)
{
    cfg(0).linkFormat = 0;  // dual link: the window's link choice holds
    for (short w = 0; w < 4; w++)
        for (int16_t link : {0, 1}) {
            show(w, 0, link);
            take_writes();
            CcCcStatusClrWrite(0x55, w);
            const uint32_t block = (link == 0 ? 0x10080u : 0x18080u) + 0x2000u * w;
            EXPECT_EQ(take_writes(), (std::vector<Write>{{reg(0, block + 0x80), 0x55}})) << w << " " << link;
            EXPECT_EQ(p().tCcCcStatusClr[w], 0x55);
            set(reg(0, block + 0x02), (uint16_t)(0x100 + w));
            EXPECT_EQ(CcCcStatusRead(w), 0x100 + w);
            EXPECT_EQ(p().tCcCcStatusRead[w], 0x100 + w);
        }
}

TEST_F(CaptionRegisters, AWindowWithoutSdiInputReadsZeroAndRefusesWrites)
{
    plug(1, BOARD_AUDIO, BOARD_AUDIO);
    const struct {
        int16_t slot;
        const char *says;
    } cases[] = {{-1, "ERROR!:CC WRITE NO INPUTNO\n"}, {1, "ERROR!:CC WRITE NO ID\n"}};
    for (const auto &c : cases) {
        show(2, c.slot, 0);
        set(reg(1, 0x14082), 0x1234);
        const int before = reads();
        EXPECT_EQ(GetCcRead(0x14082, 2), 0);
        EXPECT_EQ(reads(), before) << "no read without an SDI unit";
        take_writes();
        EXPECT_EQ(printed([] { CcCcDecSelectSysWrite(1, 2); }), c.says);
        EXPECT_TRUE(take_writes().empty());
        EXPECT_EQ(p().tCcCcDecSelect[2], 0x0100) << "the shadow keeps the value the board did not take";
    }
}

TEST_F(CaptionRegisters, DecoderSelectKeepsSystemAndChannelApart)
{
    take_writes();
    CcCcDecSelectSysWrite(1, 0);
    CcCcDecSelectChWrite(0, 1, 0);
    CcCcDecSelectChWrite(5, 0, 0);  // channel off, the system stays
    EXPECT_EQ(values(take_writes(), reg(0, 0x10080)), (std::vector<uint16_t>{0x0100, 0x0108, 0x0100}));
}

TEST_F(CaptionRegisters, TheStatusPollTakesTheXdsWordOnlyWhenThereIsOne)
{
    const uint32_t fifo = reg(0, 0x100A0), xds = reg(0, 0x10400);
    set(xds, 0x4142);
    etc(0).statusCount = 5;
    const uint16_t xds_empty = 0x0004;
    set(fifo, xds_empty);
    p().tCcXdsFifoOutput[0] = 0x7777;
    CcInterrupt(0);
    EXPECT_EQ(p().tCcXdsFifoOutput[0], 0);
    EXPECT_EQ(etc(0).statusCount, 5);
    EXPECT_EQ(p().tCcFifoStatus[0], xds_empty);
    EXPECT_EQ(values(take_writes(), reg(0, 0x10100)), (std::vector<uint16_t>{0})) << "status cleared";

    set(fifo, 0x0001);
    CcInterrupt(0);
    EXPECT_EQ(p().tCcXdsFifoOutput[0], 0x4142);
    EXPECT_EQ(etc(0).statusCount, 16);
}

TEST_F(CaptionRegisters, WordsAreTakenFromEvenIndexesAndWrap)
{
    const struct {
        uint16_t counter;
        int index;  // of the word's first byte
        uint16_t after;
    } cases[] = {{7, 6, 8}, {8190, 8190, 0}, {8191, 8190, 0}};
    for (const auto &c : cases) {
        manage.ccRingBuff[0][c.index] = 0x20;
        manage.ccRingBuff[0][c.index + 1] = 0x14;
        manage.ccRingBuffReadCounter[0] = c.counter;
        CcInterrupt_pictureOnly(0);
        EXPECT_EQ(p().tCcCcFifoOutput[0], 0x1420) << c.counter;
        EXPECT_EQ(manage.ccRingBuffReadCounter[0], c.after) << c.counter;
    }
    // Without signal the fetch empties the ring instead.
    win(0).pstSdiCommon.fmtSignal = 1;
    manage.ccRingBuffReadCounter[0] = 4;
    manage.ccRingBuffWriteCounter[0] = 10;
    p().tCcCcFifoOutput[0] = 0;
    CcInterrupt_pictureOnly(0);
    EXPECT_EQ(p().tCcCcFifoOutput[0], 0);
    EXPECT_EQ(manage.ccRingBuffReadCounter[0], 0);
    EXPECT_EQ(manage.ccRingBuffWriteCounter[0], 0);
}

// ---- CEA-608 ----

class Cea608 : public Captions {
protected:
    void SetUp() override
    {
        Captions::SetUp();
        win(0).pstDisplay.mode = 2;
        win(0).pstPicture.ccStd = 1;
        win(0).pstPicture.ccFmt_Smpte = 1;
        win(0).pstPicture.ccDisp_Smpte = 0;
        InterruptCc(0);  // the board set up, the state from reset
    }
    // Words decoded by one refresh.
    void decode(const std::vector<uint16_t> &words)
    {
        feed_words(0, words);
        InterruptCc(0);
    }
    uint8_t chr(int x, int y) { return p().CcDisplayMemory[0].map[x][y]; }
    uint8_t atr(int x, int y) { return p().CcDisplayMemory_Attrib[0].map[x][y]; }
    int filled()
    {
        int n = 0;
        for (auto &col : p().CcDisplayMemory[0].map)
            for (uint8_t c : col)
                n += c != 255;
        return n;
    }
};

TEST_F(Cea608, PopOnCaptionAppearsOnEndOfCaption)
{
    EXPECT_EQ(stored(reg(0, 0x10080)), 0x0108) << "system 1, CC1 enabled";
    decode({0x1420, 0x1420, 0x1460, 0x0041, 0x0042, 0x142F, 0x142F});
    EXPECT_EQ(p().CcDoubleControlFlag[0], 1) << "the second RCL was taken as its copy";
    EXPECT_EQ(chr(0, 14), 'A');
    EXPECT_EQ(chr(1, 14), 'B');
    EXPECT_EQ(atr(0, 14), 1);
    EXPECT_EQ(filled(), 2) << "the second EOC did not swap back";
    EXPECT_EQ(p().CcNonDisplayMemory[0].map[0][14], 255);
}

TEST_F(Cea608, CodesMoveTheCursor)
{
    const struct {
        std::vector<uint16_t> words;
        int x, y;
        uint8_t attrib;
    } cases[] = {
        {{0x1429, 0x1140, 0x142D, 0x142D}, 0, 2, 1},   // RDC, row 1, two CRs: two returns
        {{0x1429, 0x145F}, 28, 13, 0x81},              // indent 28 with underline
        {{0x1429, 0x1470}, 0, 14, 1},                  // row 15
        {{0x1429, 0x1140, 0x0041, 0x0042, 0x1421}, 1, 0, 1},  // BS
        {{0x1429, 0x1140, 0x1722}, 2, 0, 1},           // TO2
    };
    for (const auto &c : cases) {
        CcMapCcMemoryInit(0);
        decode(c.words);
        EXPECT_EQ(etc(0).ccPosX, c.x) << c.words[1];
        EXPECT_EQ(etc(0).ccPosY, c.y) << c.words[1];
        EXPECT_EQ(etc(0).ccAtrFlag, c.attrib) << c.words[1];
    }
    // A mid-row colour writes a space that the next character takes.
    CcMapCcMemoryInit(0);
    decode({0x1429, 0x1140, 0x0041, 0x1128, 0x0042});
    EXPECT_EQ(chr(1, 0), 'B');
    EXPECT_EQ(atr(1, 0), 5);
}

// Delete to end of row, from a cursor that a preamble address put inside the
// text (libzvbi erases a row that a preamble address code addresses again).
TEST_F(Cea608, DeleteToEndOfRowErasesFromTheCursor)
{
    decode({0x1420, 0x1440, 'A', 'B', 'C', 'D', 'E', 'F', 0x1452, 0x1424, 0x142F});
    for (int x = 0; x < 6; x++) {
        EXPECT_EQ(chr(x, 13), "ABCDEF"[x]) << x;
        EXPECT_EQ(atr(x, 13), x < 4 ? 1 : 255) << x;
    }
}

// Delete to end of row at the row's first and last column and in between:
// every cell from the cursor to column 31 is erased, none before it, and
// the cursor stays where it was.
TEST_F(Cea608, DeleteToEndOfRowReachesColumn31FromAnyCursor)
{
    for (int from : {0, 1, 17, 30, 31}) {
        CcMapCcMemoryInit(0);
        std::vector<uint16_t> words{0x1429, 0x1140};  // paint-on, row 1
        for (int x = 0; x < 32; x++)
            words.push_back((uint16_t)('A' + x % 26));
        decode(words);
        ASSERT_EQ(etc(0).ccPosX, 31) << "the cursor stops at column 31";
        etc(0).ccPosX = (int8_t)from;
        decode({0x1424});
        for (int x = 0; x < 32; x++)
            EXPECT_EQ(atr(x, 0), x < from ? 1 : 255) << "from " << from << ", column " << x;
        EXPECT_EQ(etc(0).ccPosX, from);
        EXPECT_EQ(etc(0).ccPosY, 0);
    }
}

// Roll-up on the base row 15: each carriage return moves the rows of the
// window up one, so RU2, RU3 and RU4 show the last 2, 3 and 4 lines and
// nothing above them.
TEST_F(Cea608, RollUpShowsAsManyRowsAsItsMode)
{
    const struct {
        uint16_t mode;
        const char *rows;  // rows 10..14, '.' for an empty cell
    } cases[] = {
        {0x1425, "...DE"},
        {0x1426, "..CDE"},
        {0x1427, ".BCDE"},
    };
    for (const auto &c : cases) {
        CcMapCcMemoryInit(0);
        decode({c.mode, 0x1470, 'A', 0x142D, 'B', 0x142D, 'C', 0x142D, 'D', 0x142D, 'E'});
        for (int row = 10; row < 15; row++) {
            const char want = c.rows[row - 10];
            EXPECT_EQ(atr(0, row), want == '.' ? 255 : 1) << std::hex << c.mode << " row " << row;
            if (want != '.') {
                EXPECT_EQ(chr(0, row), want) << std::hex << c.mode << " row " << row;
            }
        }
        EXPECT_EQ(etc(0).ccPosY, 14) << std::hex << c.mode;
        EXPECT_EQ(etc(0).ccPosX, 1) << std::hex << c.mode;
    }
}

// A roll-up caption that starts on a row above its depth grows downwards
// first: with RU3 begun on row 1 the first two returns only move the cursor
// down a row, the third rolls rows 1-2 up.
TEST_F(Cea608, RollUpStartedNearTheTopGrowsBeforeItRolls)
{
    decode({0x1426, 0x1140, 'A', 0x142D, 'B', 0x142D});
    EXPECT_EQ(chr(0, 0), 'A');
    EXPECT_EQ(chr(0, 1), 'B');
    EXPECT_EQ(etc(0).ccPosY, 2) << "still growing";
    EXPECT_EQ(etc(0).rollup_ccPosY, 2);
    decode({'C', 0x142D, 'D'});
    EXPECT_EQ(chr(0, 0), 'B') << "the window rolled";
    EXPECT_EQ(chr(0, 1), 'C');
    EXPECT_EQ(chr(0, 2), 'D');
    EXPECT_EQ(etc(0).ccPosY, 2) << "the base row stays";
    EXPECT_EQ(atr(1, 2), 255) << "the base row's old text erased";
}

// Outside roll-up a return on the last row scrolls the whole display one
// row up and keeps the cursor on row 15.
TEST_F(Cea608, AReturnOnTheLastRowScrollsTheWholeDisplay)
{
    decode({0x1429, 0x1140, 'T', 0x1470, 'A', 'B', 0x142D, 'C'});
    EXPECT_EQ(atr(0, 0), 255) << "row 1 scrolled out";
    EXPECT_EQ(chr(0, 13), 'A');
    EXPECT_EQ(chr(1, 13), 'B');
    EXPECT_EQ(chr(0, 14), 'C');
    EXPECT_EQ(atr(1, 14), 255);
    EXPECT_EQ(etc(0).ccPosY, 14);
}

// Background codes take effect on the characters after them, the
// semi-transparent odd codes as the even ones; nothing is written for them.
TEST_F(Cea608, BackgroundCodesColourTheCharactersAfterThem)
{
    const uint8_t expected[16] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0};
    for (uint16_t code = 0x1020; code <= 0x102F; code++) {
        CcMapCcMemoryInit(0);
        decode({0x1429, 0x1440, code, 'A'});
        EXPECT_EQ(chr(0, 13), 'A') << std::hex << code;
        EXPECT_EQ(p().CcDisplayMemory_BgAttrib[0].map[0][13], expected[code - 0x1020]) << std::hex << code;
    }
}

// A doubled erase or end-of-caption code is dropped as its copy but does not
// tell the decoder that the sender doubles its codes: a carriage return sent
// twice after it still returns twice. A doubled RCL does tell it, and then
// the second return is the first one's copy. (libzvbi takes every repeated
// control pair for a copy, so it is no reference here.)
TEST_F(Cea608, ADoubledEraseOrEndOfCaptionLeavesRepeatedReturnsActedOn)
{
    const uint16_t RCL = 0x1420, EDM = 0x142C, ENM = 0x142E, EOC = 0x142F, CR = 0x142D, ROW_1 = 0x1140;
    const struct {
        const char *what;
        std::vector<uint16_t> words;
        const char *column0;  // rows 1-4 of the display after the last EOC, '.' empty
    } cases[] = {
        // The display erased while X waits off screen.
        {"EDM, EDM", {RCL, ROW_1, 'X', EDM, EDM, CR, CR, 'A', EOC}, "X.A."},
        // X erased before it was shown.
        {"ENM, ENM", {RCL, ROW_1, 'X', ENM, ENM, CR, CR, 'A', EOC}, "..A."},
        // X shown by the first EOC, swapped out again by the last.
        {"EOC, EOC", {RCL, ROW_1, 'X', EOC, EOC, CR, CR, 'A', EOC}, "..A."},
        {"RCL, RCL", {RCL, RCL, ROW_1, 'X', CR, CR, 'A', EOC}, "XA.."},
    };
    for (const auto &c : cases) {
        TearDown();
        SetUp();
        decode(c.words);
        std::string column0;
        for (int row = 0; row < 4; row++)
            column0 += atr(0, row) == 255 ? '.' : (char)chr(0, row);
        EXPECT_EQ(column0, c.column0) << c.what;
        EXPECT_EQ(filled(), (int)std::count_if(column0.begin(), column0.end(), [](char x) { return x != '.'; }))
            << c.what << ": nothing beyond";
    }
}

TEST_F(Cea608, TextBeforeAnyModeCodeIsIgnored)
{
    decode({0x0041, 0x1140, 0x0042, 0x142F});
    EXPECT_EQ(filled(), 0);
    EXPECT_EQ(etc(0).ccMapCcStartFlag, 0);
}

TEST_F(Cea608, RollUpKeepsItsRows)
{
    decode({0x1425, 0x1470, 0x0041, 0x142D, 0x0042});
    EXPECT_EQ(chr(0, 13), 'A') << "RU2: row 15 moved up one";
    EXPECT_EQ(chr(0, 14), 'B');
    EXPECT_EQ(atr(1, 14), 255) << "the new base row's attributes erased";
}

// The display counts `textCount` down once a second; at 0 the planes empty,
// once, and never on a TEXT channel.
TEST_F(Cea608, CaptionsTimeOutAfterSixteenSilentSeconds)
{
    for (int16_t channel : {0, 4}) {
        win(0).pstPicture.ccDisp_Smpte = channel;
        InterruptCc(0);
        decode({0x1429, 0x1140, 0x0041});
        ASSERT_EQ(chr(0, 0), 'A');
        int emptied_at = -1;
        for (int second = 0; second < 20 && emptied_at < 0; second++) {
            if (etc(0).textCount >= 1)
                etc(0).textCount--;
            InterruptCc(0);
            if (chr(0, 0) != 'A')
                emptied_at = second;
        }
        EXPECT_EQ(emptied_at, channel == 0 ? 15 : -1) << "channel " << channel;
        EXPECT_EQ(etc(0).textCount, -1);
    }
}

// The display plane after a caption, cell by cell as libzvbi's CC1 page of
// the same byte pairs: every preamble address, every mid-row code, every
// character, special character and command class.
class Cea608AsLibzvbi : public Cea608 {
protected:
    // A fresh decoder on both sides; returns the cells shown.
    int compare(const Caption &c, const std::string &what)
    {
        TearDown();
        SetUp();
        decode(c.words());
        for (int n = 0; n < 8 && manage.ccRingBuffReadCounter[0] != manage.ccRingBuffWriteCounter[0]; n++)
            InterruptCc(0);
        EXPECT_EQ(manage.ccRingBuffReadCounter[0], manage.ccRingBuffWriteCounter[0]) << what << ": all decoded";
        Zvbi608 zvbi;
        zvbi.decode(c);
        const PageComparison r = compare_page(p().CcDisplayMemory[0], p().CcDisplayMemory_Attrib[0], zvbi, 1);
        EXPECT_EQ(r.differences, "") << what;
        return r.shown;
    }
    static std::string hex(unsigned v)
    {
        char b[8];
        snprintf(b, sizeof b, "%04X", v);
        return b;
    }
    static const uint16_t RCL = 0x1420, EOC = 0x142F, CR = 0x142D, ROW_15 = 0x1470;
};

TEST_F(Cea608AsLibzvbi, EveryPreambleAddressPlacesAndColoursTheRow)
{
    for (int first = 0x10; first <= 0x17; first++)
        for (int second = 0x40; second <= 0x7F; second++) {
            if (first == 0x10 && second >= 0x60)
                continue;  // no row
            const uint16_t pac = (uint16_t)(first << 8 | second);
            Caption c;
            c.code(RCL).code(pac).text("AB").code(EOC).pad(2);
            EXPECT_EQ(compare(c, "PAC " + hex(pac)), 2) << hex(pac);
        }
}

// The code's space takes the new attributes (the cursor stays on it: the
// next character takes that cell, which libzvbi does not do).
TEST_F(Cea608AsLibzvbi, EveryMidRowCodeSetsTheColourAndUnderline)
{
    for (uint16_t mid = 0x1120; mid <= 0x112F; mid++) {
        Caption c;
        c.code(RCL).code(0x1440).text("A").code(mid).code(EOC).pad(2);
        EXPECT_EQ(compare(c, "mid-row " + hex(mid)), 2) << "A and the code's space";
    }
}

TEST_F(Cea608AsLibzvbi, EveryCharacterAndSpecialCharacter)
{
    Caption c;
    c.code(RCL);
    const uint16_t ROWS_1_TO_3[] = {0x1140, 0x1160, 0x1240};
    for (int row = 0; row < 3; row++) {
        c.code(ROWS_1_TO_3[row]);
        std::string text;
        for (int k = 0; k < 32; k++)
            text += (char)(0x20 + 32 * row + k);
        c.text(text);
    }
    c.code(0x1640);  // row 7
    for (uint16_t special = 0x1130; special <= 0x113F; special++)
        c.code(special);
    c.code(EOC).pad(2);
    EXPECT_EQ(compare(c, "characters"), 96 + 15) << "all but the transparent space";
}

TEST_F(Cea608AsLibzvbi, EveryCommandClass)
{
    const uint16_t BS = 0x1421, EDM = 0x142C, ENM = 0x142E, RDC = 0x1429;
    struct Case {
        const char *what;
        Caption caption;
        int shown;
    };
    const auto roll_up = [&](uint16_t ru, uint16_t base_row = ROW_15) {
        Caption c;
        c.code(ru).code(base_row).text("one");
        for (const char *line : {"two", "three", "four", "five"})
            c.code(CR).text(line);
        return c.pad(30);
    };
    const Case cases[] = {
        {"backspace", Caption().code(RCL).code(0x1440).text("ABC").code(BS).text("D").code(EOC).pad(2), 3},
        {"erase non-displayed memory",
         Caption().code(RCL).code(0x1440).text("AB").code(ENM).code(0x1460).text("CD").code(EOC).pad(2), 2},
        {"erase displayed memory", Caption().code(RCL).code(0x1440).text("AB").code(EOC).code(EDM).pad(2), 0},
        {"tab offset 1", Caption().code(RCL).code(0x1440).text("A").code(0x1721).text("B").code(EOC).pad(2), 2},
        {"tab offset 2", Caption().code(RCL).code(0x1440).text("A").code(0x1722).text("B").code(EOC).pad(2), 2},
        {"tab offset 3", Caption().code(RCL).code(0x1440).text("A").code(0x1723).text("B").code(EOC).pad(2), 2},
        {"paint-on", Caption().code(RDC).code(0x1540).text("PAINT").pad(2), 5},
        {"roll-up 2 rows", roll_up(0x1425), 8},
        {"roll-up 3 rows", roll_up(0x1426), 13},
        {"roll-up 4 rows", roll_up(0x1427), 16},
        {"roll-up 2 rows on row 10", roll_up(0x1425, 0x1760), 8},
        {"roll-up 4 rows on row 10", roll_up(0x1427, 0x1760), 16},
    };
    for (const Case &c : cases)
        EXPECT_EQ(compare(c.caption, c.what), c.shown) << c.what;
}

// ---- CEA-708 ----

class Cea708 : public Captions {
protected:
    void SetUp() override
    {
        Captions::SetUp();
        InterruptCc708(0);  // out of picture mode: the service a case before left is forgotten
        win(0).pstDisplay.mode = 2;
        win(0).pstPicture.ccStd = 1;
        win(0).pstPicture.ccFmt_Smpte = 3;
        win(0).pstPicture.ccDisp_708 = 1;
        manage.ft_slot_ch[0][0] = 0x0001;
        for (int i = 0; i < 3; i++)  // service selected, buffers cleared
            InterruptCc708(0);
    }
    void decode(const std::vector<uint8_t> &bytes)
    {
        feed(0, bytes);
        InterruptCc708(0);
    }
    // DF0: visible, anchor (v, h), anchor point and rows, columns, styles.
    static std::vector<uint8_t> define(uint8_t p2, uint8_t p4, uint8_t columns, uint8_t styles)
    {
        return {0x98, 0x20, p2, 0, p4, (uint8_t)(columns - 1), styles};
    }
    decltype(T_CC708::Window[0][0]) &cw(int n) { return seg().Window[0][n]; }
    // The rows of caption window n, top first, each ended by "|": a row
    // without text as "", else its cells with "." for an empty one; the empty
    // rows after the last one left out.
    std::string picture(int n, int rows, int columns)
    {
        std::string all, row;
        for (int y = 0; y < rows; y++) {
            row.clear();
            for (int x = 0; x < columns; x++)
                row += cw(n).capt[y][x].text ? (char)cw(n).capt[y][x].text : '.';
            all += (row == std::string(columns, '.') ? "" : row) + "|";
        }
        while (all.size() >= 2 && all.compare(all.size() - 2, 2, "||") == 0)
            all.pop_back();
        return all;
    }
};

TEST_F(Cea708, DefineWindowPlacesItInTheCaptionArea)
{
    ASSERT_EQ(SafeActionTableSelect(0), 0) << "a 1080-line input";
    decode(define(37, 0x31, 11, 0));
    EXPECT_EQ(cw(0).id, 0);
    EXPECT_EQ(cw(0).en, 1);
    EXPECT_EQ(cw(0).ctrow, 2);
    EXPECT_EQ(cw(0).ctcolumn, 11);
    EXPECT_EQ(cw(0).cwrow, 305) << "64 + trunc(37 x 539 / 74) - 2 x 14";
    EXPECT_EQ(cw(0).cwfr, 4) << "window style 0 fills 4,4,4";
}

TEST_F(Cea708, CentredTextMovesLeftAsItGrows)
{
    decode(define(0, 0, 11, 3 << 3));  // window style 3: centred
    decode({'x', 'y', 'z'});
    EXPECT_EQ(cw(0).capt[0][4].text, 'x');
    EXPECT_EQ(cw(0).capt[0][5].text, 'y');
    EXPECT_EQ(cw(0).capt[0][6].text, 'z');
    EXPECT_EQ(cw(0).capt[0][7].text, 0);
}

TEST_F(Cea708, PenAndWindowColours)
{
    decode(define(0, 0, 11, 0));
    // SPC: foreground transparent, background flashing (kept), edge 1,2,3.
    decode({0x91, 0xC0 | 0x3F, 0x40 | 0x15, 0x1B, 'a'});
    const CC708TX &t = cw(0).capt[0][0];
    EXPECT_EQ(t.text, 'a');
    EXPECT_EQ((std::vector<int>{t.fr, t.fg, t.fb}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ((std::vector<int>{t.br, t.bg, t.bb}), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ((std::vector<int>{t.er, t.eg, t.eb}), (std::vector<int>{0x55, 0xAA, 0xFF}));

    const struct {
        uint8_t fill, border;
        std::vector<int> fill_rgb, border_rgb;
    } cases[] = {
        {0x80 | 0x15, 0xC0 | 0x2A, {0, 0, 0}, {0, 0, 0}},              // translucent fill: none; border copies it
        {0x00 | 0x1B, 0xC0 | 0x2A, {0x55, 0xAA, 0xFF}, {0x55, 0xAA, 0xFF}},
        {0x00 | 0x1B, 0x40 | 0x2A, {0x55, 0xAA, 0xFF}, {0xAA, 0xAA, 0xAA}},
        {0x00 | 0x1B, 0x00 | 0x2A, {0x55, 0xAA, 0xFF}, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        decode({0x97, c.fill, c.border, 0, 0});
        EXPECT_EQ((std::vector<int>{cw(0).cwfr, cw(0).cwfg, cw(0).cwfb}), c.fill_rgb) << (int)c.fill;
        EXPECT_EQ((std::vector<int>{cw(0).cwbr, cw(0).cwbg, cw(0).cwbb}), c.border_rgb) << (int)c.border;
    }
}

// ---- CEA-708 tables: every pen attribute, opacity, colour level, border
// type, window style, pen style and anchor point ----

namespace cea708 {

// The stored levels of the 2-bit colour components.
const int LEVEL[4] = {0x04, 0x55, 0xAA, 0xFF};
// Component triples that put every level into every one of R, G and B.
const int TRIPLES[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}};
using Rgb = std::vector<int>;

uint8_t code(int opacity, const int t[3]) { return (uint8_t)(opacity << 6 | t[0] << 4 | t[1] << 2 | t[2]); }
Rgb levels(const int t[3]) { return {LEVEL[t[0]], LEVEL[t[1]], LEVEL[t[2]]}; }
const Rgb NONE = {0, 0, 0};

}  // namespace cea708

TEST_F(Cea708, EveryPenAttributeGivesItalicsAndUnderlineOnly)
{
    decode(define(0, 0, 16, 0));
    std::vector<std::pair<int, int>> want;  // (u, i) of columns 0..15
    for (int top = 0; top < 4; top++)
        for (uint8_t low : {0x00, 0x3F, 0x15, 0x2A}) {
            const uint8_t p2 = (uint8_t)(top << 6 | low);
            decode({0x90, (uint8_t)~low, p2, 'a'});  // pen size, offset, text tag and the rest ignored
            want.push_back({top & 1, top >> 1});
        }
    for (int x = 0; x < 16; x++) {
        const CC708TX &t = cw(0).capt[0][x];
        EXPECT_EQ(t.text, 'a') << x;
        EXPECT_EQ(std::make_pair((int)t.prmtr.bit.u, (int)t.prmtr.bit.i), want[x]) << "column " << x;
        EXPECT_EQ(t.prmtr.all & ~3, 0) << x;
    }
}

TEST_F(Cea708, EveryPenOpacityAndColourLevel)
{
    using namespace cea708;
    decode(define(0, 0, 11, 0));
    for (int o = 0; o < 4; o++)
        for (int k = 0; k < 4; k++) {
            const int *fg = TRIPLES[k], *bg = TRIPLES[(k + 1) % 4], *edge = TRIPLES[(k + 2) % 4];
            SCOPED_TRACE(testing::Message() << "opacity " << o << " triple " << k);
            // A white background first, then the case's colours, then a character at 0,0.
            decode({0x91, 0, 0x3F, 0, 0x91, code(o, fg), code(o, bg), code(o, edge), 0x92, 0, 0, 'a'});
            const CC708TX &t = cw(0).capt[0][0];
            EXPECT_EQ(t.text, 'a');
            EXPECT_EQ((Rgb{t.fr, t.fg, t.fb}), o == 3 ? NONE : levels(fg)) << "foreground";
            EXPECT_EQ((Rgb{t.br, t.bg, t.bb}), (o == 3 ? NONE : o == 1 ? Rgb{0xFF, 0xFF, 0xFF} : levels(bg))) << "background";
            EXPECT_EQ((Rgb{t.er, t.eg, t.eb}), levels(edge)) << "edge, its opacity bits ignored";
        }
}

TEST_F(Cea708, EveryFillOpacityBorderTypeAndLayoutOfWindowAttributes)
{
    using namespace cea708;
    decode(define(0, 0, 11, 0));
    const auto &e = cc708ed.sWin[0].cWin[0];
    for (int o = 0; o < 4; o++)
        for (int type = 0; type < 4; type++)
            for (int k = 0; k < 4; k++) {
                const int *fill = TRIPLES[k], *border = TRIPLES[(k + 1) % 4];
                const uint8_t layout = (uint8_t)(o << 4 | type << 2 | k);  // print, scroll direction, justification
                SCOPED_TRACE(testing::Message() << "fill opacity " << o << " border type " << type << " triple " << k);
                decode({0x97, code(o, fill), code(type, border), (uint8_t)(0xC0 | layout), 0xFF});
                const Rgb f = o >= 2 ? NONE : levels(fill);
                EXPECT_EQ((Rgb{cw(0).cwfr, cw(0).cwfg, cw(0).cwfb}), f);
                EXPECT_EQ((Rgb{cw(0).cwbr, cw(0).cwbg, cw(0).cwbb}), type == 0 ? NONE : type == 3 ? f : levels(border));
                EXPECT_EQ((std::vector<int>{e.jst, e.sd, e.pd}), (std::vector<int>{k, type, o}));
            }
    for (const auto &row : cw(0).capt)
        for (const CC708TX &t : row)
            EXPECT_EQ(t.text, 0) << "the fourth parameter is no character";
}

// Window styles set the layout and fill of a new window, pen styles its pen;
// a window defined already keeps them.
TEST_F(Cea708, EveryWindowStyleAndPenStyle)
{
    using namespace cea708;
    const struct {
        int jst, pd, sd;
        bool fill;  // 4,4,4; else the fill stays
    } window_styles[8] = {{0, 0, 3, true}, {0, 0, 3, true}, {0, 0, 3, false}, {2, 0, 3, true},
                          {0, 0, 3, true}, {0, 0, 3, false}, {2, 0, 3, true}, {0, 2, 1, true}};
    const auto &e = cc708ed.sWin[0].cWin[0];
    for (int ws = 0; ws < 8; ws++)
        for (int ps = 0; ps < 8; ps++) {
            SCOPED_TRACE(testing::Message() << "window style " << ws << " pen style " << ps);
            // A window with fill and edge 1,2,3 and other layout and pen, deleted.
            decode(define(0, 0, 11, 0));
            decode({0x97, code(0, TRIPLES[0]), 0, 0x3F, 0, 0x91, 0x3F, 0x3F, code(0, TRIPLES[1]), 0x8C, 0x01});
            ASSERT_EQ(e.dw, 0);
            decode(define(0, 0, 11, (uint8_t)(ws << 3 | ps)));
            const auto &w = window_styles[ws];
            EXPECT_EQ((std::vector<int>{e.jst, e.pd, e.sd}), (std::vector<int>{w.jst, w.pd, w.sd}));
            EXPECT_EQ((Rgb{cw(0).cwfr, cw(0).cwfg, cw(0).cwfb}), (w.fill ? Rgb{4, 4, 4} : levels(TRIPLES[0])));
            EXPECT_EQ((Rgb{e.fr, e.fg, e.fb}), (Rgb{0xAA, 0xAA, 0xAA}));
            EXPECT_EQ((Rgb{e.br, e.bg, e.bb}), (ps <= 5 ? Rgb{4, 4, 4} : NONE));
            EXPECT_EQ((Rgb{e.er, e.eg, e.eb}), (ps <= 5 ? levels(TRIPLES[1]) : Rgb{4, 4, 4}));
            EXPECT_EQ((std::vector<int>{e.ws, e.ps}), (std::vector<int>{ws, ps}));
            // Defined again with other styles: nothing changes.
            decode(define(0, 0, 11, (uint8_t)((7 - ws) << 3 | (7 - ps))));
            EXPECT_EQ((std::vector<int>{e.jst, e.pd, e.sd}), (std::vector<int>{w.jst, w.pd, w.sd}));
            EXPECT_EQ((std::vector<int>{e.ws, e.ps}), (std::vector<int>{ws, ps}));
            decode({0x8C, 0x01});
        }
}

// The window's position from its anchors, relative or not, and each anchor
// point's correction by the window's rows (14 pixels per half row) and
// columns (8 per half column), on a 1080-line input; each priority.
TEST_F(Cea708, EveryAnchorPointAndBothAnchorScales)
{
    const int xmin = 152, ymin = 64, xmax = 872, ymax = 603, rows = 3, columns = 5;
    for (bool relative : {false, true})
        for (int ap = 0; ap < 16; ap++) {
            SCOPED_TRACE(testing::Message() << (relative ? "relative" : "absolute") << " anchor point " << ap);
            const int av = relative ? 51 : 37, ah = relative ? 77 : 100;
            const double dv = relative ? 100 : 74, dh = relative ? 100 : 209;
            int v = ymin + (int)(av * ((ymax - ymin) / dv)), h = xmin + (int)(ah * ((xmax - xmin) / dh));
            if (ap >= 3 && ap <= 8)
                v -= rows * (ap <= 5 ? 14 : 28);
            if (ap <= 8 && ap % 3 != 0)
                h -= columns * (ap % 3 == 1 ? 8 : 16);
            decode({(uint8_t)(0x98 | (ap & 7)), (uint8_t)(0x20 | (7 - ap % 8)), (uint8_t)((relative ? 0x80 : 0) | av), (uint8_t)ah,
                    (uint8_t)(ap << 4 | (rows - 1)), columns - 1, 0});
            const auto &w = cw(ap & 7);
            EXPECT_EQ(w.cwrow, v);
            EXPECT_EQ(w.cwcolumn, h);
            EXPECT_EQ(w.ctrow, rows);
            EXPECT_EQ(w.ctcolumn, columns);
            EXPECT_EQ(w.priority, 7 - ap % 8);
            EXPECT_EQ(w.en, 1);
        }
}

// Three characters in a window of 5 rows and 7 columns by every print
// direction and justification: horizontal print scrolling up, vertical
// print scrolling left, so that full justification takes the middle row
// or column.
TEST_F(Cea708, EveryPrintDirectionAndJustificationPlacesTheCharacters)
{
    // By print direction, then justification.
    const char *const pictures[4][4] = {
        {"abc....|", "....abc|", "..abc..|", "||..abc..|"},
        {"....cba|", "cba....|", "..cba..|", "||..cba..|"},
        {"a......|b......|c......|", "||a......|b......|c......|", "|a......|b......|c......|", "|...a...|...b...|...c...|"},
        {"||c......|b......|a......|", "c......|b......|a......|", "|c......|b......|a......|", "|...c...|...b...|...a...|"},
    };
    for (int pd = 0; pd < 4; pd++)
        for (int jst = 0; jst < 4; jst++) {
            SCOPED_TRACE(testing::Message() << "print direction " << pd << " justification " << jst);
            const int sd = pd < 2 ? 3 : 1;
            decode(define(0, 4, 7, 0));
            decode({0x88, 0x01, 0x97, 0, 0, (uint8_t)(pd << 4 | sd << 2 | jst), 0, 'a', 'b', 'c'});
            EXPECT_EQ(picture(0, 5, 7), pictures[pd][jst]);
        }
    // Centred again from the pen at 0: the row keeps its cells.
    decode({0x88, 0x01, 0x97, 0, 0, 3 << 2 | 2, 0, 'a', 'b', 'c', 0x92, 0, 0, 'z'});
    EXPECT_EQ(picture(0, 5, 7), "..azc..|");
}

// In a window of 4 rows and 6 columns: the line full justification takes by
// the scroll direction across the print, and the pen's advance along it.
TEST_F(Cea708, FullJustificationsLineAndThePensAdvanceByScrollDirection)
{
    const struct {
        int pd, sd, jst;
        const char *text;
        std::vector<std::string> cells;  // "x,y:c" of every written cell, row by row
    } cases[] = {
        {0, 3, 3, "a", {"3,1:a"}},  // row (rows - 1) / 2
        {0, 2, 3, "a", {"3,2:a"}},  // row rows / 2
        {2, 1, 3, "a", {"2,2:a"}},  // column (columns - 1) / 2
        {2, 0, 3, "a", {"3,2:a"}},  // column columns / 2
        {0, 2, 0, "ab", {"0,0:a", "1,0:b"}},
        {2, 0, 0, "ab", {"0,0:a", "0,1:b"}},
    };
    decode(define(0, 3, 6, 0));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "print " << c.pd << " scroll " << c.sd << " justification " << c.jst);
        std::vector<uint8_t> bytes = {0x88, 0x01, 0x97, 0, 0, (uint8_t)(c.pd << 4 | c.sd << 2 | c.jst), 0};
        bytes.insert(bytes.end(), c.text, c.text + strlen(c.text));
        decode(bytes);
        std::vector<std::string> cells;
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 6; x++)
                if (cw(0).capt[y][x].text)
                    cells.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + (char)cw(0).capt[y][x].text);
        EXPECT_EQ(cells, c.cells);
    }
}

// Carriage returns by scroll direction and justification. Each case starts
// with a fresh window of its rows and columns, its print and scroll
// direction and justification, the pen at row 0, column 0; "\r" is a
// carriage return, "@rc" a pen location (row r, column c). A return moves the
// pen to the next line until the window's edge, where the lines scroll and
// the pen stays. Full justification centres the lines and scrolls the part
// of the window around the pen's line; each case starts its returns on the
// first line.
TEST_F(Cea708, CarriageReturnsScrollByDirectionAndJustification)
{
    enum { LTR = 0, TTB = 2 };                 // print directions
    enum { RIGHT = 0, LEFT = 1, DOWN = 2, UP = 3 };  // scroll directions
    const struct {
        const char *what;
        int rows, columns, pd, sd, jst;
        const char *text;
        const char *picture;
    } cases[] = {
        {"up, left justified", 4, 5, LTR, UP, 0, "ab\rcd\ref\rgh\rij", "cd...|ef...|gh...|ij...|"},
        {"up, right justified", 3, 4, LTR, UP, 1, "ab\rc\rde\rf", "...c|..de|...f|"},
        {"up, centred", 3, 5, LTR, UP, 2, "x\ry\rz\rw", "..y..|..z..|..w..|"},
        {"down, left justified", 4, 5, LTR, DOWN, 0, "@20ab\rcd\ref\rgh", "gh...|ef...|cd...|ab...|"},
        {"down, centred", 3, 5, LTR, DOWN, 2, "@20x\ry\rz\rw", "..w..|..z..|..y..|"},
        {"left, top to bottom", 3, 4, TTB, LEFT, 0, "ab\rcd\ref\rgh\rij", "cegi|dfhj|"},
        {"right, top to bottom", 3, 4, TTB, RIGHT, 0, "@02ab\rcd\ref\rgh", "geca|hfdb|"},
        {"right, bottom justified", 3, 4, TTB, RIGHT, 1, "@01ab\rc\rd", "|..a.|dcb.|"},
        // Each full-justification run after one that left its scroll's
        // remembered line at 1.
        {"up, full, to the last line", 5, 5, LTR, UP, 3, "a\rb\rc\rd\re", "..a..|..b..|..c..|..d..|..e..|"},
        {"up, full, three lines", 5, 5, LTR, UP, 3, "a\rb\rc", "|..a..|..b..|..c..|"},
        {"up, full, a return after the line", 5, 5, LTR, UP, 3, "a\rbc\r", "|..a..|..bc.|"},
        {"up, full, four lines", 4, 5, LTR, UP, 3, "a\rb\rc\rd", "..a..|..b..|..c..|..d..|"},
        {"up, full, back to the second line", 5, 5, LTR, UP, 3, "a\rb\rc\rd\re@10\rf",
         "..a..|..b..|..c..|..d..|..f..|"},
        {"down, full, to the first line", 5, 5, LTR, DOWN, 3, "a\rb\rc\rd\re", "..e..|..d..|..c..|..b..|..a..|"},
        {"down, full, three lines", 5, 5, LTR, DOWN, 3, "a\rb\rc", "|..c..|..b..|..a..|"},
        {"down, full, four lines", 4, 5, LTR, DOWN, 3, "a\rb\rc\rd", "|..d..|..c..|..b..|"},
        {"left, full, three columns", 5, 5, TTB, LEFT, 3, "a\rb\rc", "||.abc.|"},
        {"left, full, to the last column", 5, 5, TTB, LEFT, 3, "a\rb\rc\rd\re", "||abcde|"},
        {"right, full, three columns", 5, 5, TTB, RIGHT, 3, "a\rb\rc", "||.cba.|"},
        {"right, full, to the first column", 5, 5, TTB, RIGHT, 3, "a\rb\rc\rd\re", "||edcba|"},
        // Each scroll remembers its own line: the scroll up between two
        // downward runs leaves the downward one's line as it was (0); the
        // same for the scrolls left and right.
        {"down, full, one return", 5, 5, LTR, DOWN, 3, "a\r", "||..a..|"},
        {"up, full, two returns", 5, 5, LTR, UP, 3, "a\rb\r", "|..a..|..b..|"},
        {"down, full, from the second line", 5, 5, LTR, DOWN, 3, "@10\rz", "|..z..|"},
        {"right, full, one return", 5, 5, TTB, RIGHT, 3, "a\r", "||..a..|"},
        {"left, full, two returns", 5, 5, TTB, LEFT, 3, "a\rb\r", "||.ab..|"},
        {"right, full, from the second column", 5, 5, TTB, RIGHT, 3, "@01\rz", "||.z...|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        decode({0x8C, 0x01});  // delete window 0
        decode(define(0, (uint8_t)(c.rows - 1), (uint8_t)c.columns, 0));
        std::vector<uint8_t> bytes = {0x97, 0, 0, (uint8_t)(c.pd << 4 | c.sd << 2 | c.jst), 0, 0x92, 0, 0};
        for (const char *t = c.text; *t; t++) {
            if (*t == '@') {
                bytes.insert(bytes.end(), {0x92, (uint8_t)(t[1] - '0'), (uint8_t)(t[2] - '0')});
                t += 2;
            } else {
                bytes.push_back(*t == '\r' ? 0x0D : (uint8_t)*t);
            }
        }
        decode(bytes);
        EXPECT_EQ(picture(0, c.rows, c.columns), c.picture);
    }
}

// A return ends the line: the pen goes to the start of the next one.
TEST_F(Cea708, ACarriageReturnPutsThePenAtTheStartOfTheNextLine)
{
    decode(define(0, 3, 6, 0));
    decode({'a', 'b', 'c', 0x0D});
    EXPECT_EQ(cc708ed.sWin[0].cWin[0].i, 0);
    EXPECT_EQ(cc708ed.sWin[0].cWin[0].j, 1);
    decode({0x97, 0, 0, 2 << 4 | 1 << 2, 0, 0x92, 0, 0, 'a', 'b', 0x0D});  // top to bottom, scroll left
    EXPECT_EQ(cc708ed.sWin[0].cWin[0].i, 1);
    EXPECT_EQ(cc708ed.sWin[0].cWin[0].j, 0);
}

TEST_F(Cea708, ACommandSplitAcrossRefreshesIsDecodedWhole)
{
    const std::vector<uint8_t> df = define(37, 0x31, 11, 0);
    decode({df.begin(), df.begin() + 3});
    EXPECT_EQ(cw(0).id, 255);
    decode({df.begin() + 3, df.end()});
    EXPECT_EQ(cw(0).id, 0);
    EXPECT_EQ(cw(0).cwrow, 305);
}

TEST_F(Cea708, ResetEmptiesTheRingAndTheWindows)
{
    decode(define(0, 0, 11, 0));
    decode({'a', 0x8F, 'b', 'c'});
    EXPECT_EQ(manage.ccRingBuffReadCounter[0], 0);
    EXPECT_EQ(manage.ccRingBuffWriteCounter[0], 0);
    EXPECT_EQ(cw(0).capt[0][0].text, 0);
    EXPECT_EQ(cw(0).priority, 7);
    decode({'d'});
    EXPECT_EQ(cw(0).capt[0][0].text, 0) << "no current window after the Reset";
}

TEST_F(Cea708, ANewServiceIsSelectedAtOnceAndTheBuffersClearTwoRefreshesLater)
{
    decode(define(0, 0, 11, 0));
    decode({'a'});
    take_writes();
    win(0).pstPicture.ccDisp_708 = 5;
    InterruptCc708(0);
    const auto w = take_writes();
    EXPECT_EQ(values(w, reg(0, 0x10080)), (std::vector<uint16_t>{0x305}));
    EXPECT_EQ(values(w, reg(0, 0x12080)), (std::vector<uint16_t>{0x300}));
    EXPECT_EQ(cw(0).capt[0][0].text, 'a');
    InterruptCc708(0);
    EXPECT_EQ(cw(0).capt[0][0].text, 'a');
    InterruptCc708(0);
    EXPECT_EQ(cw(0).capt[0][0].text, 0);
    EXPECT_EQ(cw(0).id, 255);
}

}  // namespace
