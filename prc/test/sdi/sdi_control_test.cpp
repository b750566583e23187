// Unit control: the 3G crosspoints and test signal, the gamut detectors, the
// error detectors, selects and error clears, and the unit start.

#include "fake_units.h"

namespace {

using Control = FakeUnits;
using Codes = std::vector<uint16_t>;

// The strobe sequences written to a crosspoint register, as their codes.
Codes strobed_codes(const std::vector<uint16_t> &v)
{
    // The returned codes keep write order, so a caller can compare them with one short list
    // instead of five values for each code.
    Codes c;
    // Writes are taken five at a time. The bound i + 5 <= size keeps an incomplete last group from
    // being read past the end; the remainder check after the loop reports it instead.
    for (size_t i = 0; i + 5 <= v.size(); i += 5) {
        const uint16_t k = v[i];
        // One strobe is the code, the code with 0x20, the code, the code with 0x10, and the code
        // again: 8 is written as 0x08, 0x28, 0x08, 0x18, 0x08. Iterators cannot convert to
        // uint16_t, so these braces pick the vector's range constructor. A mismatch is reported
        // without ending the loop, and the code is still collected.
        EXPECT_EQ((Codes{v.begin() + i, v.begin() + i + 5}),
                  (Codes{k, (uint16_t)(k | 0x20), k, (uint16_t)(k | 0x10), k}));
        c.push_back(k);
    }
    EXPECT_EQ(v.size() % 5, 0u);
    return c;
}

// The input switch strobes three codes into register 0x092 and the output switch two into 0x094.
// Both depend on the link of the window shown, the link type and the stored settings.
TEST_F(Control, ThreeGCrosspointsFollowTheLinkShownAndTheSettings)
{
    plug_3g(0);
    cfg(0).linkType = 0;
    struct Case {
        const char *what;
        // A shown_ch of -9 marks the row in which no window shows the unit.
        int16_t shown_ch, linkFormat, manualFormat, manLink, linkType, backup;
        Codes input;
    };
    // The second code is 8 for link A and 11 for link B, dual link or not. The first is 0 for link
    // A and 3 for link B, but drops to 0 on link B for a dual link or link type 1. With
    // manualFormat at 1, manLink decides and linkFormat is ignored: linkFormat 2 with manLink 4
    // still gives 3.
    const Case cases[] = {
        {"link A", 0, 0, 0, 0, 0, 0, {0, 8, 7}},
        {"link B", 1, 0, 0, 0, 0, 0, {3, 11, 7}},
        {"3G structure, link B", 1, 3, 0, 0, 0, 0, {3, 11, 7}},
        {"dual link keeps code 0", 1, 2, 0, 0, 0, 0, {0, 11, 7}},
        {"manual single link", 1, 2, 1, 4, 0, 0, {3, 11, 7}},
        {"manual dual link", 1, 0, 1, 2, 0, 0, {0, 11, 7}},
        {"link type 1", 1, 0, 0, 0, 1, 0, {0, 11, 7}},
        {"no window: the backup channel", -9, 0, 0, 0, 0, 1, {3, 11, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Slot -1 takes window 0 off the unit, so the link has to come from s3gChBakup. The link B
        // rows keep that field at 0 and still get link B codes, which shows that a visible window
        // goes first.
        show(0, c.shown_ch == -9 ? -1 : 0, c.shown_ch);
        cfg(0).linkFormat = c.linkFormat;
        cfg(0).manualFormat = c.manualFormat;
        cfg(0).manLink = c.manLink;
        cfg(0).linkType = c.linkType;
        cfg(0).s3gChBakup = c.backup;
        EXPECT_EQ(sdi_3g_internal_input_switch(0), 0);
        const auto w = take_writes();
        EXPECT_EQ(strobed_codes(values(w, reg(0, 0x092))), c.input);
        // Three codes of five writes each make 15, so nothing but the three strobes on 0x092 was
        // written.
        EXPECT_EQ(w.size(), 15u);
    }
    cfg(0).linkType = 0;
    show(0, 0, 0);
    EXPECT_EQ(sdi_3g_internal_output_switch(0), 0);
    EXPECT_EQ(strobed_codes(values(take_writes(), reg(0, 0x094))), (Codes{14, 1}));
    cfg(0).s3gOutABch = 1;
    cfg(0).s3gOutBch = 1;
    sdi_3g_internal_output_switch(0);
    EXPECT_EQ(strobed_codes(values(take_writes(), reg(0, 0x094))), (Codes{12, 0}));
    // s3gOutABch and s3gOutBch are still 1 here. The codes 13 and 1 instead of 12 and 0 therefore
    // come from link type 1 with the window on link B, and setting abSelect afterwards changes the
    // first code to 14.
    cfg(0).linkType = 1;
    show(0, 0, 1);
    sdi_3g_internal_output_switch(0);
    EXPECT_EQ(strobed_codes(values(take_writes(), reg(0, 0x094))), (Codes{13, 1})) << "selected window on link B";
    cfg(0).abSelect = 1;
    sdi_3g_internal_output_switch(0);
    EXPECT_EQ(strobed_codes(values(take_writes(), reg(0, 0x094))), (Codes{14, 1}));
}

TEST_F(Control, UnitsWithoutThe3gExtrasGetNo3gWrite)
{
    plug_sdi(1);
    plug(2, BOARD_AUDIO, BOARD_AUDIO);
    // Slot 1 holds a plain SDI unit and slot 2 an audio unit, while -1 and 5 lie outside slots 0
    // to 3. Each call has to return -1 before it writes.
    for (int slot : {1, 2, -1, 5}) {
        EXPECT_EQ(sdi_3g_internal_input_switch(slot), -1);
        EXPECT_EQ(sdi_3g_internal_output_switch(slot), -1);
        EXPECT_EQ(sdi_3g_pattern_format(slot), -1);
        EXPECT_EQ(sdi_3g_pattern_select(slot), -1);
    }
    EXPECT_TRUE(take_writes().empty());
}

TEST_F(Control, AFailed3gWriteStopsWithTheMessageOfItsStep)
{
    plug_3g(0);
    show(0, 0);
    const int q = manage.msgid_usbio;
    // With an invalid queue id the first register write of each call fails, so this reaches the
    // error path without changing the unit. The saved id is put back after the four calls.
    manage.msgid_usbio = -1;
    const std::string out = printed([&] {
        EXPECT_EQ(sdi_3g_internal_input_switch(0), -1);
        EXPECT_EQ(sdi_3g_internal_output_switch(0), -1);
        EXPECT_EQ(sdi_3g_pattern_format(0), -1);
        EXPECT_EQ(sdi_3g_pattern_select(0), -1);
    });
    manage.msgid_usbio = q;
    // The lines are searched for one by one, so other output around them does not matter.
    for (const char *line : {"ERROR:c_core_act1_sdi_3g:sdi_3g_internal_input_switch()[1]\n",
                             "ERROR:c_core_act1_sdi_3g:sdi_3g_internal_output_switch()[1]\n",
                             "ERROR:c_core_act1_sdi_3g:sdi_3g_pattern_format()\n",
                             "ERROR:c_core_act1_sdi_3g:sdi_3g_pattern_select()\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    EXPECT_EQ(out.find("[2]"), std::string::npos) << "nothing after the failed step: " << out;
}

// The format word combines level and frame rate; the select word combines interval, change flag
// and pattern.
TEST_F(Control, ThreeGTestSignal)
{
    plug_3g(3);
    struct Case {
        int16_t level, rate, pattern, change, interval;
        uint16_t format, select;
    };
    // Level 1 gives 0x400 and level 0 gives 0x840; rate 0 adds 0x0A, rate 1 0x8A, rates 2 and 7
    // 0x0C, so level 0 with rate 1 is 0x8CA. The interval is limited to 5 to 300 and shifted left
    // by 5: 1000 becomes 300, or 0x2580, and pattern 2 adds code 5 for 0x2585. The change flag
    // adds 0x10. Pattern codes are not the setting itself: 2, 3, 4 become 5, 6, 7 and 5, 6, 7
    // become 2, 3, 4, while -1 also gives 4.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0x40A, 0x00A0}, {1, 1, 1, 1, 5, 0x48A, 0x00B1},   {1, 7, 2, 0, 1000, 0x40C, 0x2585},
        {0, 0, 3, 0, 300, 0x84A, 0x2586}, {0, 1, 4, 0, 100, 0x8CA, 0x0C87}, {0, 2, 5, 0, 5, 0x84C, 0x00A2},
        {0, 2, 6, 0, 5, 0x84C, 0x00A3},  {0, 2, 7, 0, 5, 0x84C, 0x00A4},   {0, 2, -1, 0, -4, 0x84C, 0x00A4},
    };
    for (const Case &c : cases) {
        cfg(3).testSg3gLevel = c.level;
        cfg(3).testSgFrameRate = c.rate;
        cfg(3).testSgPattern = c.pattern;
        cfg(3).testSgPatChg = c.change;
        cfg(3).testSgPatChgIvl = c.interval;
        EXPECT_EQ(sdi_3g_pattern_format(3), 0);
        EXPECT_EQ(sdi_3g_pattern_select(3), 0);
        // Comparing the whole record also fixes the order, format before select, and rules out a
        // third write.
        EXPECT_EQ(take_writes(), (std::vector<Write>{{reg(3, 0x096), c.format}, {reg(3, 0x098), c.select}}))
            << c.level << " " << c.rate << " " << c.pattern << " " << c.interval;
    }
}

TEST_F(Control, GamutLimitsRoundHalvesTowardZero)
{
    // The expected values fit a factor of 0.876: 1094 gives 958.3 and so 958. 375 gives exactly
    // 328.5 and must become 328, with -375 giving -328, while 376 gives 329.4 and becomes 329.
    const int cases[][2] = {{1094, 958}, {-72, -63}, {1350, 1183}, {-400, -350}, {375, 328},
                            {-375, -328}, {376, 329}, {-376, -329}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(SlotGamutLimit(c[0]), c[1]) << c[0];
}

TEST_F(Control, GamutSetWritesLinkAThenLinkB)
{
    plug_sdi(2);
    T_SDI_CONFIG &c = cfg(2);
    c.errGamutUp = 1094;
    c.errGamutLo = -72;
    c.errCompGamutUp = 1350;
    c.errCompGamutLo = -400;
    c.errGamutLpf = 2;
    c.errCompGamutSetup = 1;
    SlotGamutSet(2);
    // Link B's registers lie 0x8000 above link A's, and each register is written for A and then B
    // before the next one. Limits pass through SlotGamutLimit and negative ones are kept in 12
    // bits: -72 becomes -63, which is 4096 - 63 = 0xFC1, and -400 becomes -350, or 0xEA2.
    const std::vector<Write> expected = {
        {reg(2, 0x10042), 2},      {reg(2, 0x18042), 2},      {reg(2, 0x10046), 0x3BE}, {reg(2, 0x18046), 0x3BE},
        {reg(2, 0x10048), 0xFC1},  {reg(2, 0x18048), 0xFC1},  {reg(2, 0x10040), 2},     {reg(2, 0x18040), 2},
        {reg(2, 0x1004A), 0x49F},  {reg(2, 0x1804A), 0x49F},  {reg(2, 0x1004C), 0xEA2}, {reg(2, 0x1804C), 0xEA2},
    };
    EXPECT_EQ(take_writes(), expected);
    // The filter setting is not written as it stands: 0 becomes 1 and 1 becomes 0, while 2 stays 2
    // as in the full set above.
    const int16_t lpfs[][2] = {{0, 1}, {1, 0}};
    for (const auto &lpf : lpfs) {
        c.errGamutLpf = lpf[0];
        SlotGamutLowpass(2);
        EXPECT_EQ(values(take_writes(), reg(2, 0x10042)), Codes{(uint16_t)lpf[1]});
    }
}

TEST_F(Control, RepeatedFormatWordReachesTheDetectorOnceUntilTheUnitIsSetUpAgain)
{
    plug_sdi(0);
    SlotGamutFtWrite(0x0001, 0, 0);
    SlotGamutFtWrite(0x0001, 0, 0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x10020)), Codes{0x0001});
    SlotGamutFtWrite(0x0001, 0, 1);
    EXPECT_EQ(values(take_writes(), reg(0, 0x18020)), Codes{0x0001}) << "link B has its own memory";
    // A link change (or hardware set-up) reloads the unit: the same word again.
    SlotGamutSet(0);
    // Drops the limit and filter writes of SlotGamutSet, so that the next check sees the format
    // word alone.
    take_writes();
    SlotGamutFtWrite(0x0001, 0, 0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x10020)), Codes{0x0001});
    // A dual-link structure writes both links and remembers both.
    cfg(0).linkFormat = 1;
    // Asked for link B, the call still writes A first and then B. The following call for link A
    // must add nothing, because its word is already remembered.
    SlotGamutFtWrite(0x0A07, 0, 1);
    SlotGamutFtWrite(0x0A07, 0, 0);
    EXPECT_EQ(take_writes(), (std::vector<Write>{{reg(0, 0x10020), 0x0A07}, {reg(0, 0x18020), 0x0A07}}));
    // The reset is a low pulse, 0 then 1, on the register of the link asked for.
    SlotGamutFpgaReset(0, 1);
    EXPECT_EQ(take_writes(), (std::vector<Write>{{reg(0, 0x18010), 0}, {reg(0, 0x18010), 1}}));
}

// The error-detector writes of Sdi2ConfigSet for link A of slot 1.
class ConfigSet : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        plug_sdi(1);
        manage.ft_slot_ch[1][0] = 0x001;  // row 2, 1080i/59.94
        manage.ft_slot_ch[1][1] = 0x202;  // row 22, 625i/50
    }
    // The values written to `n` registers from `offset` (a pair: n = 2).
    Codes after_set(uint32_t offset, size_t n)
    {
        // Runs the whole configuration and picks out the registers of interest. Values are grouped
        // by register, not by time, and a register written twice would add a value and fail the
        // comparison.
        Sdi2ConfigSet(1);
        const auto w = take_writes();
        Codes v;
        for (size_t i = 0; i < n; i++)
            for (uint16_t x : values(w, reg(1, offset + 2 * (uint32_t)i)))
                v.push_back(x);
        return v;
    }
};

TEST_F(ConfigSet, AreasFromTheRowOfEachLink)
{
    struct Case {
        const char *what;
        // A pointer to member lets each row name the one setting it changes.
        int16_t T_SDI_CONFIG::*setting;
        int16_t value;
        uint32_t offset;
        Codes written;
    };
    // Area settings are in tenths of a percent and the pixel count is written low word first: 5 %
    // of 2073600 is 103680 = 0x19500, so 0x9500 and 1. Freeze edges are line numbers for each
    // field: 10 % of 540 lines is 54, giving 21 + 54 = 75 and 584 + 54 = 638. The 625 rows read
    // link B's own registers, since the set-up puts 625i on that link.
    const Case cases[] = {
        {"gamut 5 % of 1920 x 1080", &T_SDI_CONFIG::errGamutArea, 50, 0x03A, {0x9500, 0x0001}},
        {"gamut 0 writes 1", &T_SDI_CONFIG::errGamutArea, 0, 0x03A, {1, 0}},
        {"gamut on 625: 720 x 576", &T_SDI_CONFIG::errGamutArea, 1000, 0x042, {0x5400, 0x0006}},
        {"composite gamut", &T_SDI_CONFIG::errCompGamutArea, 50, 0x03E, {0x9500, 0x0001}},
        {"black 0 writes 0", &T_SDI_CONFIG::errBlackArea, 0, 0x06A, {0, 0}},
        {"black 100 %", &T_SDI_CONFIG::errBlackArea, 1000, 0x06A, {0xA400, 0x001F}},
        {"black on 625: 1440 x 574", &T_SDI_CONFIG::errBlackArea, 1000, 0x06E, {0x9CC0, 0x000C}},
        {"freeze upper 10 % on 1080i", &T_SDI_CONFIG::errFreezeAreaUp, 100, 0x04E, {75, 638}},
        {"freeze lower 10 % on 1080i", &T_SDI_CONFIG::errFreezeAreaLo, 100, 0x052, {21 + 486, 584 + 486}},
        {"freeze upper on 625", &T_SDI_CONFIG::errFreezeAreaUp, 100, 0x05A, {23 + 28, 336 + 28}},
        {"freeze left 10 %", &T_SDI_CONFIG::errFreezeAreaLeft, 100, 0x056, {192}},
        {"freeze right 10 %", &T_SDI_CONFIG::errFreezeAreaRight, 100, 0x058, {1728}},
        {"freeze left on 625", &T_SDI_CONFIG::errFreezeAreaLeft, 100, 0x062, {72}},
    };
    for (const Case &c : cases) {
        // The configuration is restored after each row, so one row's setting cannot reach the
        // next.
        T_SDI_CONFIG saved = cfg(1);
        cfg(1).*c.setting = c.value;
        EXPECT_EQ(after_set(c.offset, c.written.size()), c.written) << c.what;
        cfg(1) = saved;
    }
}

TEST_F(ConfigSet, FreezeEdgesByFieldClassWithRow58Progressive)
{
    cfg(1).errFreezeAreaUp = 100;
    cfg(1).linkFormat = 1;
    cfg(1).dualLinkScan = 2;
    struct Case {
        uint16_t word;
        const char *row;
        Codes upper;
    };
    // Interlaced rows get a different line for each field, progressive rows the same line twice:
    // 10 % of 1080 lines is 108, and 42 + 108 = 150. Word 0x001 stays interlaced although the
    // dual-link scan is 2.
    const Case cases[] = {
        {0x001, "2", {75, 638}},       {0x00A, "8", {150, 150}},       {0x107, "14", {98, 98}},
        {0x201, "21", {44, 307}},      {0xB0F, "58", {150, 150}},      {0xB0A, "54", {150, 150}},
    };
    for (const Case &c : cases) {
        manage.ft_slot_ch[1][0] = c.word;
        EXPECT_EQ(after_set(0x04E, 2), c.upper) << "row " << c.row;
    }
    // A dual-link 2K structure widens only the gamut areas.
    cfg(1).dualLinkSystem = 2;
    // At 100 % the count is the whole picture: 2048 x 1080 = 2211840 = 0x21C000 for gamut, while
    // black stays at 1920 x 1080 = 0x1FA400. A right margin of 0 likewise leaves the freeze edge
    // at 1920.
    cfg(1).errGamutArea = 1000;
    cfg(1).errBlackArea = 1000;
    cfg(1).errFreezeAreaRight = 0;
    manage.ft_slot_ch[1][0] = 0x00A;
    EXPECT_EQ(after_set(0x03A, 2), (Codes{0xC000, 0x0021})) << "2048 x 1080";
    EXPECT_EQ(after_set(0x06A, 2), (Codes{0xA400, 0x001F})) << "1920 x 1080";
    EXPECT_EQ(after_set(0x058, 1), Codes{1920});
}

TEST_F(ConfigSet, LevelsTimeCodeAndDetectorMasks)
{
    T_SDI_CONFIG &c = cfg(1);
    c.errBlackLevel = 70;
    c.errLvlLumaUpper = 766;
    c.errLvlLumaLower = -51;
    c.errLvlChromaUpper = 400;
    c.errLvlChromaLower = -400;
    c.errGamutLpf = 2;
    c.infoTimeCode = 0;
    c.errTrs = c.errCrc = c.errGamut = c.errLvl = 1;
    Sdi2ConfigSet(1);
    // The record is taken once and searched many times, because taking it empties it.
    auto w = take_writes();
    EXPECT_EQ(values(w, reg(1, 0x068)), Codes{125});   // 7 % of 876 + 64
    // Luma uses 876 codes for 700 mV above 64: 766 mV gives 1022.6, rounded to 1023, and -51 mV
    // gives 0.2, rounded to 0.
    EXPECT_EQ(values(w, reg(1, 0x07A)), Codes{1023});  // 766 mV
    EXPECT_EQ(values(w, reg(1, 0x07C)), Codes{0});
    // Chroma uses 896 codes for 700 mV around 512: 400 mV is 512 codes, so the limits become 1024
    // and 0.
    EXPECT_EQ(values(w, reg(1, 0x07E)), Codes{1024});
    EXPECT_EQ(values(w, reg(1, 0x080)), Codes{0});
    EXPECT_EQ(values(w, reg(1, 0x074)), Codes{1});
    EXPECT_TRUE(values(w, reg(1, 0x012)).empty()) << "time code 0 writes nothing";
    // A set bit turns a detector off: 0x7FF without bits 3 and 4 is 0x7E7. Gamut and level are on
    // as well but clear no further bit in this word.
    EXPECT_EQ(values(w, reg(1, 0x1002)), Codes{0x7E7}) << "all off but TRS and CRC";
    EXPECT_EQ(values(w, reg(1, 0x1004)), Codes{0x0E});
    EXPECT_TRUE(values(w, reg(1, 0x088)).empty()) << "CM select only in editions 2 and 7";

    // Pairs of setting and register value: 1, 2, 3 become 0, 3, 4.
    const int16_t sources[][2] = {{1, 0}, {2, 3}, {3, 4}};
    for (const auto &s : sources) {
        c.infoTimeCode = s[0];
        Sdi2TimecodeAB(1, c.infoTimeCode);
        EXPECT_EQ(values(take_writes(), reg(1, 0x012)), Codes{(uint16_t)s[1]});
    }
    manage.so_select = 1;
    c.infoTimeCode = 2;
    Sdi2Error(1);
    // The same mask as before with bit 11 added, 0x7E7 | 0x800.
    EXPECT_EQ(values(take_writes(), reg(1, 0x1002)), Codes{0xFE7}) << "edition 1: time code in the detector";
    const uint8_t editions[][2] = {{2, 0}, {7, 1}};
    for (const auto &ed : editions) {
        manage.so_select = ed[0];
        Sdi2CmSelect(1);
        EXPECT_EQ(values(take_writes(), reg(1, 0x088)), Codes{ed[1]});
    }
}

TEST_F(Control, ErrorClearOfBothLinksAndDualLinkWindows)
{
    plug_sdi(0);
    plug_3g(1);
    // Window and slot numbers are the same here, which lets the check below use c.window as the
    // slot of the register.
    show(0, 0);
    show(1, 1);
    struct Case {
        uint8_t edition;
        short window, type;
        int16_t linkFormat;
        Codes written;
    };
    // The base value is 0x11. Type 0 adds 0x04 for link A, type 1 adds 0x08 for link B and type 2
    // adds both; type 7 adds neither and -1 writes nothing. Edition 4 adds 0x20. With linkFormat 1
    // a single-link clear takes in both links, and the 3G unit also gets bit 8; linkFormat 3
    // counts as a single link again.
    const Case cases[] = {
        {0, 0, 2, 0, {0x1D}}, {4, 0, 2, 0, {0x3D}}, {0, 0, 0, 0, {0x15}}, {0, 0, 1, 0, {0x19}},
        {0, 0, 7, 0, {0x11}}, {0, 0, -1, 0, {}},    {0, 0, 0, 1, {0x1D}}, {0, 1, 0, 1, {0x11D}},
        {0, 1, 0, 3, {0x15}},
    };
    for (const Case &c : cases) {
        manage.so_select = c.edition;
        cfg(0).linkFormat = cfg(1).linkFormat = c.linkFormat;
        Sdi2AbErrorClear(c.window, c.type);
        EXPECT_EQ(values(take_writes(), reg(c.window, 0x002)), c.written)
            << (int)c.edition << " " << c.window << " " << c.type << " " << c.linkFormat;
    }
}

TEST_F(Control, SelectsKeepTheBuffersOnAndBufferDisableKeepsBit8)
{
    plug_sdi(0);
    show(0, 0, 1);
    set(reg(0, 0x004), 0x0100);
    // Despite its name the call sets the buffer bits 0x1C, and bit 8 of the old value survives;
    // Sdi2BuffEna reaches the same 0x011C from 0.
    Sdi2BuffDis(0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x004)), Codes{0x011C});
    set(reg(0, 0x004), 0x0000);
    Sdi2BuffEna(0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x004)), Codes{0x011C});

    // Monitor output: link B clears bit 10, a dual-link window sets it.
    set(reg(0, 0x004), 0x0400);
    Sdi2SdiSel(0, 1);
    EXPECT_EQ(values(take_writes(), reg(0, 0x004)), Codes{0x001C});
    cfg(0).linkFormat = 1;
    Sdi2SdiSel(0, 1);
    EXPECT_EQ(values(take_writes(), reg(0, 0x004)), Codes{0x041C});
    cfg(0).linkFormat = 0;
    // A link of -1 selects nothing and must leave the register alone.
    Sdi2SdiSel(0, -1);
    EXPECT_TRUE(take_writes().empty());

    // Eye input only in eye and service modes.
    set(reg(0, 0x004), 0x0000);
    last_mem->lstPresetData[0].pstDisplay.mode = 0;
    Sdi2EyeSel(0, 0);
    EXPECT_TRUE(take_writes().empty());
    last_mem->lstPresetData[0].pstDisplay.mode = 5;
    Sdi2EyeSel(0, 0);
    // Link A sets bit 5 on top of the buffer bits, 0x1C | 0x20; link B below leaves it clear.
    EXPECT_EQ(values(take_writes(), reg(0, 0x004)), Codes{0x003C});
    // The flag lets one eye select through in a mode that otherwise blocks it, and the call clears
    // it again.
    manage.comm->debugEyeFlag = 1;
    last_mem->lstPresetData[0].pstDisplay.mode = 0;
    Sdi2EyeSel(0, 1);
    EXPECT_EQ(values(take_writes(), reg(0, 0x004)), Codes{0x001C}) << "the service page's one eye select";
    EXPECT_EQ(manage.comm->debugEyeFlag, 0);

    // Link A/B select needs a unit version with bit 0 set and bit 2 clear.
    const uint16_t versions[][2] = {{0x1, 1}, {0x5, 0}, {0x0, 0}};
    for (const auto &v : versions) {
        manage.comm->sdiBoardVersion[0] = v[0];
        set(reg(0, 0x004), 0);
        Sdi2AbSelect(0, 0);
        // Unlike the selects above, this one does not add the buffer bits: from 0 the result is
        // bit 9 alone.
        EXPECT_EQ(values(take_writes(), reg(0, 0x004)), v[1] ? Codes{0x0200} : Codes{}) << v[0];
    }
}

TEST_F(Control, EmbeddedAudioFollowsTheWindowsLink)
{
    plug_sdi(0);
    plug(2, BOARD_AUDIO, BOARD_AUDIO);
    show(0, 0);
    last_mem->lstSystem.sourceMode = 1;
    last_mem->lstPresetData[0].pstDisplay.mode = 0;
    Sdi2Audio(0, 1);
    EXPECT_TRUE(take_writes().empty()) << "shared source off and not in audio mode";
    last_mem->lstPresetData[0].pstDisplay.mode = 3;
    // Each hex digit names one audio channel, 1 to 4 for link A and 5 to 8 for link B. A link
    // outside the two gives 0.
    const uint16_t groups[][2] = {{0, 0x4321}, {1, 0x8765}, {5, 0}};
    for (const auto &ch : groups) {
        Sdi2Audio(0, (short)ch[0]);
        EXPECT_EQ(values(take_writes(), reg(0, 0x014)), Codes{ch[1]});
    }
    Sdi2AudioOutput(0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x018)), Codes{1}) << "an audio unit is fitted";
    Sdi2AudioLevel(0, 3);
    Sdi2AudioLevel(0, 9);
    // Channel 3 selects bit 3, and 9 falls back to bit 0. The second value is 0x01, not 0x09, so a
    // new level select replaces the old one.
    EXPECT_EQ(values(take_writes(), reg(0, 0x038)), (Codes{0x08, 0x01}));
    set(reg(0, 0x038), 0x00FF);
    Sdi2AudioMute(0, 3);
    // Mute clears the channel's bit and keeps the others: 0xFF without 0x08 is 0xF7.
    EXPECT_EQ(values(take_writes(), reg(0, 0x038)), Codes{0x00F7});
}

TEST_F(Control, UnitStartWritesTheControlRegisterAndVersionsAreKept)
{
    plug_sdi(0);
    plug_3g(1);
    plug(2, BOARD_AUDIO, BOARD_AUDIO);
    set(reg(0, 0x082), 0x0001);
    set(reg(1, 0x082), 0x0001);
    std::string out = printed([&] { EXPECT_EQ(c_core_act_sdi_init_sdi(0), 0); });
    // The second "get" line is a read after the write, so it shows the value the register really
    // holds.
    EXPECT_EQ(out, "c_core_act_sdi_init_sdi():get:dt=0000\nc_core_act_sdi_init_sdi():put:dt=0012\n"
                   "c_core_act_sdi_init_sdi():get:dt=0012\n");
    manage.so_select = 4;
    out = printed([&] { EXPECT_EQ(c_core_act_sdi_init_sdi(1), 0); });
    EXPECT_NE(out.find("put:dt=0032"), std::string::npos) << out;
    out = printed([&] { EXPECT_EQ(c_core_act_sdi_init_sdi(2), 0); });
    EXPECT_EQ(out, "");
    // The record spans all three starts, so it also proves that the audio unit in slot 2 got no
    // write.
    EXPECT_EQ(take_writes(), (std::vector<Write>{{reg(0, 0x002), 0x12}, {reg(1, 0x002), 0x32}}));

    const int q = manage.msgid_usbio;
    manage.msgid_usbio = -1;
    out = printed([&] { EXPECT_EQ(c_core_act_sdi_init_sdi(0), -1); });
    manage.msgid_usbio = q;
    EXPECT_NE(out.find("ERROR!!:c_core_act_sdi_sub1:c_core_act_sdi_init_sdi( 0 ) [0-3] \n"), std::string::npos);

    // Both SDI-type units hold 1 in the version register, so the 0 kept for slot 1 comes from its
    // unit type and not from the register.
    for (short s = 0; s < 4; s++)
        Sdi2BoardVersion(s);
    EXPECT_EQ(manage.comm->sdiBoardVersion[0], 1);
    EXPECT_EQ(manage.comm->sdiBoardVersion[1], 0) << "a 3G unit";
    EXPECT_EQ(manage.comm->sdiBoardVersion[2], 0);
}

TEST_F(Control, InitProgramsEveryUnitAndEveryWindow)
{
    plug_sdi(0);
    plug(1, BOARD_AUDIO, BOARD_AUDIO);
    // The audio unit in slot 1 takes its sound from link B of slot 0, which is why 0x8765 is
    // written before window 2 asks for link A's 0x4321.
    last_mem->lstConfigInput[1].pstAudConfig.relSlot = 0;
    last_mem->lstConfigInput[1].pstAudConfig.relSlot_Ab = 1;
    last_mem->lstSystem.sourceMode = 0;
    show(2, 0, 0);
    set(reg(0, 0x082), 0x0001);
    backupFt[0][0] = 0x0001;
    Sdi2Init();
    const auto w = take_writes();
    EXPECT_EQ(values(w, reg(0, 0x014)), (Codes{0x8765, 0x4321})) << "the audio unit's link, then window 2's";
    EXPECT_EQ(values(w, reg(0, 0x018)), (Codes{1, 1}));
    EXPECT_EQ(values(w, reg(0, 0x002)), Codes{0x1D}) << "window 2's both-link clear";
    // Several steps write this register, so only the last value counts, and only its buffer bits
    // and bit 8 are compared.
    EXPECT_EQ(values(w, reg(0, 0x004)).back() & 0x11C, 0x11C);
    EXPECT_EQ(manage.comm->sdiBoardVersion[0], 1);
    for (const Write &x : w)
        EXPECT_LT(x.addr, 0xC0000u) << "only slot 0 holds an SDI unit";
}

}  // namespace
