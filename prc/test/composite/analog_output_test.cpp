// The analog output units: routing codes, the mother board's selector, the
// unit's input programming and its memory of the input, the start-up check
// of the fixed sources, the line select, and registers that never read back.

#include <string>

#include "c_core_act.h"
#include "c_core_act6_output.h"
#include "fake_units.h"

namespace {

// Drives c_core's analog output functions against simulated registers and compares the writes they
// make with the expected ones. A test plugs boards, stores a T_ALO_CONFIG, sets the format and
// lock words in manage, makes its call and drains the write log with take_writes, so a check sees
// what was written since the last drain. The stored settings, the registers and the units'
// remembered input carry over from one call to the next within a test. A setting must therefore be
// stored before the call that reads it, and c_core_output_board_init_data is what makes the next
// routing program a unit in full.
const uint32_t SELECTOR_4 = 0x4000A, SELECTOR_5 = 0x4000C, UNIT_4 = 0x180000;

class AnalogOutput : public FakeUnits {
protected:
    using Pairs = std::vector<std::pair<uint32_t, uint16_t>>;
    void SetUp() override
    {
        FakeUnits::SetUp();
        plug(4, BOARD_ALO, BOARD_ALO);
        last_mem->lstPanel.displayNo = 0;
        // The braces fill opeMode (1 follows the active window, 0 a fixed source), opeModeSelFix,
        // outFmt, lineSelectFix (0 is on, 1 is off) and lineValueFix, in that order.
        out(4) = out(5) = {1, 0, 0, 1, 0};  // the factory settings
        c_core_output_board_init_data();    // both units forget their input
        take_writes();
    }
    // The argument is the slot number, so it must be 4 or 5: the output settings are indexed from
    // 0.
    T_ALO_CONFIG &out(int o) { return last_mem->lstConfigOutput[o - 4].pstAloConfig; }
    void sdi(int s, int16_t link_format)
    {
        plug_sdi(s);
        cfg(s).linkFormat = link_format;
    }
    // Keeps address and value in logged order, so a comparison also fixes the sequence across
    // different registers.
    static Pairs pairs(const std::vector<Write> &w)
    {
        Pairs p;
        for (const Write &x : w)
            p.push_back({x.addr, x.value});
        return p;
    }
};

// The unit is switched off at 0x100 while the format word goes into 0x104 and 0x106, then on
// again. The selector follows in three steps: its present value 0x33, then 0, then 0x88, the code
// of source 0.
TEST_F(AnalogOutput, FormatChangeRoutesTheFixedSourceOnce)
{
    sdi(0, 0);
    out(4) = {0, 0, 0, 0, 0};
    manage.ft_slot_ch[0][0] = 0x0A42;
    set(SELECTOR_4, 0x33);
    c_core_set_analog_output(0, 0, 0);
    EXPECT_EQ(pairs(take_writes()), (Pairs{{UNIT_4 + 0x100, 0},
                                           {UNIT_4 + 0x104, 0x0A42},
                                           {UNIT_4 + 0x106, 0x0A42},
                                           {UNIT_4 + 0x100, 1},
                                           {SELECTOR_4, 0x33},
                                           {SELECTOR_4, 0x00},
                                           {SELECTOR_4, 0x88}}));
    c_core_set_analog_output(0, 0, 0);
    EXPECT_TRUE(take_writes().empty()) << "unchanged input: nothing";
    // Slot 2 link B is source 7, not the stored source 0, so the unit has nothing to follow.
    c_core_set_analog_output(0, 2, 1);
    EXPECT_TRUE(take_writes().empty()) << "another input's change leaves the unit alone";
}

// A start (or reset) gives each unit its stored output format, and a
// fixed-mode unit its kept line select and line number, before any input is
// routed; the routing of the first locked input leaves them.
TEST_F(AnalogOutput, AStartSetsTheStoredFormatAndFixedLine)
{
    // In the word at 0x102, bit 0 is GBR and bit 8 the line select. With outFmt 1 and
    // lineSelectFix 0 that gives 0x0001 + 0x0100 = 0x0101. In the last case the 0x0100 comes from
    // the value preset in the loop, and the stored line number 9 is not written.
    struct Case {
        T_ALO_CONFIG stored;
        uint16_t format, line;
    } cases[] = {
        {{0, 0, 1, 0, 42}, 0x0101, 42},  // fixed, GBR, line select on
        {{0, 0, 1, 1, 42}, 0x0001, 42},  // line select off
        {{0, 0, 0, 0, 7}, 0x0100, 7},    // YPbPr
        {{1, 0, 1, 1, 9}, 0x0101, 0},    // active window: the window's line bit stays
    };
    sdi(0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.stored.opeMode << " format " << c.stored.outFmt
                                          << " line select " << c.stored.lineSelectFix);
        set(UNIT_4 + 0x102, 0x0100);
        set(UNIT_4 + 0x108, 0);
        out(4) = c.stored;
        // Also forgets the input routed by the previous case; without this the same format word
        // 0x0A42 would count as unchanged and nothing would be routed.
        c_core_output_board_init_data();
        EXPECT_EQ(stored(UNIT_4 + 0x102), c.format);
        EXPECT_EQ(stored(UNIT_4 + 0x108), c.line);
        manage.ft_slot_ch[0][0] = 0x0A42;
        manage.lk_slot_ch[0][0] = 0;
        c_core_set_analog_output(0, 0, 0);
        EXPECT_EQ(stored(UNIT_4 + 0x104), 0x0A42) << "the input is routed";
        EXPECT_EQ(stored(UNIT_4 + 0x102), c.format);
    }
}

// A format word of 0 is a real value and must not be mistaken for the forgotten state, or the unit
// would never be switched on after a start.
TEST_F(AnalogOutput, LockedFormatWordZeroIsProgrammedAfterAStart)
{
    sdi(1, 0);
    // Fixed sources count three to a slot: link A, link B, both links combined. Slot 1 link B is 1
    // * 3 + 1 = 4.
    out(4) = {0, 4, 0, 0, 0};  // slot 1 link B
    manage.ft_slot_ch[1][1] = 0;
    manage.lk_slot_ch[1][1] = 0;
    c_core_set_analog_output(0, 1, 1);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, UNIT_4 + 0x100), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(values(w, SELECTOR_4).back(), 0xBB);
}

// An unlocked input gets the switch-off alone, with no format word and no selector write. It must
// not be remembered as programmed, since the same input has to be programmed in full once its lock
// word turns 0.
TEST_F(AnalogOutput, UnlockedInputStaysOff)
{
    sdi(0, 0);
    out(4) = {0, 0, 0, 0, 0};
    manage.lk_slot_ch[0][0] = 1;
    c_core_set_analog_output(0, 0, 0);
    EXPECT_EQ(pairs(take_writes()), (Pairs{{UNIT_4 + 0x100, 0}}));
    manage.lk_slot_ch[0][0] = 0;
    c_core_set_analog_output(0, 0, 0);
    EXPECT_EQ(values(take_writes(), UNIT_4 + 0x100), (std::vector<uint16_t>{0, 1})) << "programmed once locked";
}

// A fixed source gets a code only if slot 3 can deliver it: 9 and 10 need separate links, 11 needs
// combined links or an MPEG board. A mismatch, a composite board or a number outside 0 to 11 gives
// 0. In active-window mode the link format decides: 3 keeps the window's link B (0xFF), 2 takes
// the combined code 0xFE.
TEST_F(AnalogOutput, RoutingCodesOfTheSources)
{
    const struct {
        int16_t mode, fixed;
        int16_t type, link_format;  // of slot 3
        int code;
    } cases[] = {
        {0, 9, BOARD_SDI, 0, 0xEE},  {0, 10, BOARD_SDI, 0, 0xFF},  {0, 11, BOARD_SDI, 1, 0xFE},
        {0, 11, BOARD_SDI, 0, 0},    {0, 9, BOARD_SDI, 1, 0},      {0, 11, BOARD_MPEG, 0, 0xFE},
        {0, 12, BOARD_SDI, 0, 0},    {0, -1, BOARD_SDI, 0, 0},     {1, 0, BOARD_SDI, 3, 0xFF},
        {1, 0, BOARD_SDI, 2, 0xFE},  {1, 0, BOARD_MPEG, 0, 0xFE},  {1, 0, BOARD_CS, 0, 0},
    };
    show(0, 3, 1);  // the active window shows slot 3, link B
    for (const auto &c : cases) {
        plug(3, c.type, c.type);
        cfg(3).linkFormat = c.link_format;
        out(4).opeMode = c.mode;
        out(4).opeModeSelFix = c.fixed;
        EXPECT_EQ(c_core_sel_analog_output(4), c.code) << "mode " << c.mode << " source " << c.fixed;
    }
    EXPECT_EQ(c_core_sel_analog_output(5), 0) << "no unit in slot 5";
}

// Source 11 is 3 * 3 + 2, slot 3 with both links. The unit has one format word, so link A's 0x0111
// is written and link B's 0x0222 is not.
TEST_F(AnalogOutput, FixedDualLinkSourceCarriesLinkA)
{
    sdi(3, 1);
    out(4) = {0, 11, 1, 0, 0};
    manage.ft_slot_ch[3][0] = 0x0111;
    manage.ft_slot_ch[3][1] = 0x0222;
    act_alo_out_fmt(0, nullptr);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, UNIT_4 + 0x104), std::vector<uint16_t>{0x0111});
    EXPECT_EQ(values(w, SELECTOR_4).back(), 0xFE);
    EXPECT_EQ(values(w, UNIT_4 + 0x102), std::vector<uint16_t>{1}) << "GBR";
}

// A source that its slot can deliver is kept. Otherwise the lowest slot able to feed the unit is
// taken, as link A for separate links or as the combined source for MPEG, and 0 if there is none.
// For source 4 with slot 1 empty, slot 0 is composite and is passed over, so slot 2's MPEG board
// gives 2 * 3 + 2 = 8.
TEST_F(AnalogOutput, StartUpCheckOfTheFixedSources)
{
    const struct {
        int16_t source;
        int16_t type[4], link_format[4];
        int16_t checked;
    } cases[] = {
        {5, {BOARD_ID_EMPTY, BOARD_SDI, BOARD_ID_EMPTY, BOARD_ID_EMPTY}, {0, 3, 0, 0}, 3},
        {10, {BOARD_ID_EMPTY, BOARD_ID_EMPTY, BOARD_ID_EMPTY, BOARD_ID_EMPTY}, {0, 0, 0, 0}, 0},
        {11, {BOARD_ID_EMPTY, BOARD_ID_EMPTY, BOARD_ID_EMPTY, BOARD_SDI}, {0, 0, 0, 1}, 11},
        {10, {BOARD_ID_EMPTY, BOARD_ID_EMPTY, BOARD_ID_EMPTY, BOARD_SDI}, {0, 0, 0, 0}, 10},
        {1, {BOARD_MPEG, BOARD_ID_EMPTY, BOARD_ID_EMPTY, BOARD_ID_EMPTY}, {0, 0, 0, 0}, 2},
        {4, {BOARD_CS, BOARD_ID_EMPTY, BOARD_MPEG, BOARD_SDI}, {0, 0, 0, 0}, 8},
        {20, {BOARD_CS, BOARD_SDI, BOARD_ID_EMPTY, BOARD_ID_EMPTY}, {0, 4, 0, 0}, 3},
    };
    for (const auto &c : cases) {
        for (int s = 0; s < 4; s++) {
            plug(s, c.type[s], c.type[s]);
            cfg(s).linkFormat = c.link_format[s];
        }
        // Stored anew for each case because the check overwrites opeModeSelFix.
        out(4) = {0, c.source, 0, 0, 0};
        c_core_jdg_analog_output_param();
        EXPECT_EQ(out(4).opeModeSelFix, c.checked) << "source " << c.source;
    }
    out(4) = {1, 20, 0, 0, 0};
    c_core_jdg_analog_output_param();
    EXPECT_EQ(out(4).opeModeSelFix, 20) << "active-window mode: not checked";
}

// A composite input has routing code 0, so the unit is switched off and the selector is not
// written at all.
TEST_F(AnalogOutput, ActiveWindowOnACompositeInputSwitchesTheInputOff)
{
    plug(1, BOARD_CS, BOARD_CS);
    show(0, 1);
    out(4) = {1, 0, 0, 0, 0};
    set(SELECTOR_4, 0xAA);
    c_core_set_analog_output_key_change();
    EXPECT_EQ(pairs(take_writes()), (Pairs{{UNIT_4 + 0x100, 0}}));
    EXPECT_EQ(stored(SELECTOR_4), 0xAA) << "selector kept";
}

// Window 1 shows the same slot as window 0, yet its calls write nothing because displayNo is 0;
// they still return 0. For window 0, 0x1000 sets bit 8 and leaves the format bit: 0x0001 becomes
// 0x0101.
TEST_F(AnalogOutput, LineSelectOnlyForTheActiveWindow)
{
    sdi(0, 0);
    show(0, 0);
    show(1, 0);
    out(4) = {1, 0, 0, 0, 0};
    set(UNIT_4 + 0x102, 0x0001);
    EXPECT_EQ(c_core_analog_output_line_sel(1, 0x1000), 0);
    EXPECT_EQ(c_core_analog_output_line_sel_value(1, 20), 0);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(c_core_analog_output_line_sel(0, 0x1000), 0);
    EXPECT_EQ(c_core_analog_output_line_sel_value(0, 20), 0);
    EXPECT_EQ(pairs(take_writes()), (Pairs{{UNIT_4 + 0x102, 0x0101}, {UNIT_4 + 0x108, 20}}));
}

TEST_F(AnalogOutput, FixedModeKeepsTheLineSettingsOfItsSource)
{
    sdi(0, 0);
    sdi(1, 0);
    show(0, 0);
    out(4) = {0, 3, 0, 1, 7};  // slot 1 link A, not the active window's input
    EXPECT_EQ(c_core_analog_output_line_sel_value(0, 20), 0);
    EXPECT_EQ(c_core_analog_output_line_sel(0, 0x1000), 0);
    EXPECT_EQ(pairs(take_writes()), (Pairs{{UNIT_4 + 0x108, 7}, {UNIT_4 + 0x102, 0}}));
    out(4).opeModeSelFix = 0;  // now the active window's input
    c_core_analog_output_line_sel_value(0, 20);
    c_core_analog_output_line_sel(0, 0x1000);
    EXPECT_EQ(out(4).lineValueFix, 20);
    EXPECT_EQ(out(4).lineSelectFix, 0);
    out(4).opeMode = 1;
    out(4).opeModeSelFix = 3;
    show(0, 1);
    sdi(1, 1);  // active input now combined: the unit in active mode follows it
    EXPECT_EQ(c_core_analog_output_line_sel_value(0, 9), 0);
}

TEST_F(AnalogOutput, RegisterThatNeverReadsBackFailsAndIsProgrammedAgain)
{
    sdi(0, 0);
    out(4) = {0, 0, 1, 0, 0};
    manage.ft_slot_ch[0][0] = 0x0042;
    // Flips bit 0 on reading, so the 0x0042 written to 0x106 comes back as 0x0043 and the
    // comparison cannot succeed. The write is made five times before the call gives up with -1.
    behave(nullptr, [](uint32_t addr, uint16_t stored) { return addr == UNIT_4 + 0x106 ? stored ^ 1 : stored; });
    EXPECT_EQ(c_core_input_format(0, 0, 4), -1);
    EXPECT_EQ(values(take_writes(), UNIT_4 + 0x106).size(), 5u);
    behave(nullptr, [](uint32_t addr, uint16_t stored) { return addr == UNIT_4 + 0x102 ? stored ^ 1 : stored; });
    EXPECT_EQ(c_core_matrix(4), -1);
    behave(nullptr);
    take_writes();
    EXPECT_EQ(c_core_input_format(0, 0, 4), 0);
    EXPECT_EQ(values(take_writes(), UNIT_4 + 0x100), (std::vector<uint16_t>{0, 1})) << "forgotten: programmed in full";
    EXPECT_EQ(c_core_matrix(4), 0);
}

// Messages count slots from 1, so slot 4 prints as SLOT-5. The number in brackets tells which read
// failed: 1 for 0x100, 2 for 0x104.
TEST_F(AnalogOutput, FailedReadsEndWithTheirMessages)
{
    sdi(0, 0);
    out(4) = {0, 0, 0, 0, 0};
    leave_unanswered(UNIT_4 + 0x100);
    std::string s = printed([] { EXPECT_EQ(c_core_input_format(0, 0, 4), -1); });
    EXPECT_NE(s.find("ERROR!:c_core_input_format():SLOT-5[1]\n"), std::string::npos) << s;
    leave_unanswered(UNIT_4 + 0x104);
    s = printed([] { EXPECT_EQ(c_core_input_format(0, 0, 4), -1); });
    EXPECT_NE(s.find("ERROR!:c_core_input_format():SLOT-5[2]\n"), std::string::npos) << s;
    plug(5, BOARD_ALO, BOARD_ALO);
    out(5) = {0, 0, 0, 0, 0};
    leave_unanswered(SELECTOR_5);
    s = printed([] { EXPECT_EQ(c_core_set_mother_output_data(5), -1); });
    EXPECT_NE(s.find("ERROR!:c_core_output_board_init_data():SLOT-6\n"), std::string::npos) << s;
    EXPECT_EQ(c_core_input_format(0, 0, 3), -1) << "not an output slot";
}

}  // namespace
