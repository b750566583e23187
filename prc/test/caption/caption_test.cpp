// The CEA caption decoders of c_core: the decoder registers of each window
// and link, the caption ring, the CEA-608 planes of `w00` and the CEA-708
// caption windows of `cc708`, fed through the ring as the interval reader
// fills it.

#include <vector>

#include "QD_closed_caption_708.h"
#include "QD_closed_caption_map_detect.h"
#include "QD_closed_caption_ringbuff.h"
#include "QD_closed_caption_sub.h"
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
