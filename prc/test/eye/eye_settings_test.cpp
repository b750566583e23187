// The eye unit's access and measurement settings: which unit a window
// reaches, the host port to the second device, the sweep ranges and the
// settings that follow the input format.

#include <cmath>

#include "c_core_act3_eye_tbl.h"
#include "eye_fixture.h"

namespace {

using EyeSettings = EyeUnits;

// The format word gives the table row and the sweep setting the column. The ratio goes to register
// 290 first, then the partial count to 300.
TEST_F(EyeSettings, SweepRangeLookupWritesRatioThenPartialCount)
{
    // The last two cases differ only in the detected level: 3 gives a partial count of 370 and 4
    // gives 309, so the level alone switches the table.
    const struct {
        Generation gen;
        uint16_t word;       // format word of window 0's link
        int16_t link_format, level;
        short sweep;
        int row;             // the row the word decodes to
        uint16_t ratio, partial;
    } cases[] = {
        {SECOND, 0x000, 0, 0, 2, 0, 512, 309},
        {SECOND, 0x00C, 0, 0, 3, 10, 512, 1481},
        {FIRST, 0x106, 0, 0, 0, 13, 3671, 0},
        {THREE_G, 0xA07, 3, 3, 2, 52, 512, 370},
        {THREE_G, 0xA07, 3, 4, 2, 52, 512, 309},  // level B: the second-generation table
    };
    for (const auto &c : cases) {
        eye(c.gen);
        if (c.gen == THREE_G)
            plug_3g(SDI);
        manage.ft_slot_ch[SDI][0] = c.word;
        cfg(SDI).linkFormat = c.link_format;
        manage.comm->det3gLevel[SDI] = c.level;
        // Checks the decoded row first, so that a wrong format decode is not mistaken for a wrong
        // table entry.
        ASSERT_EQ(GetFt2Fmt(0, (short)c.word), c.row) << std::hex << c.word;
        // Drops what the set-up above has written; the comparison below expects exactly two
        // writes.
        take_writes();
        act_eye_init_sub_jit_x(0, c.sweep);
        EXPECT_EQ(eye_writes(take_writes()), (Pairs{{290, c.ratio}, {300, c.partial}})) << "row " << c.row;
    }
}

TEST_F(EyeSettings, SweepRangeTablesCoverEveryRow)
{
    // Entries far down the tables are sampled because a row missing or doubled further up would
    // shift them. Level A's ratio of 1866 in row 51 is twice the 933 of the plain table.
    EXPECT_EQ(EYE_JIT_SWP_RANGE_TBL[74][3].partial_count, 260);
    EXPECT_EQ(EYE_JIT_SWP_RANGE_02A_TBL[51][0].ratio_x, 933);
    EXPECT_EQ(EYE_JIT_SWP_RANGE_02A_3GlevelA_TBL[51][0].ratio_x, 1866);
    EXPECT_EQ(EYE_JIT_SWP_RANGE_02A_3GlevelA_TBL[53][1].ratio_x, 778);
    EXPECT_EQ(EYE_JIT_SWP_RANGE_02A_3GlevelA_TBL[50][3].partial_count, 1545);
    // A row of -1 marks the end of the table, right after row 74.
    EXPECT_EQ(jitFreqTbl[75].row, -1);
    EXPECT_EQ(jitFreqTbl[21].flag, 0) << "525I/59.94";
    EXPECT_EQ(jitFreqTbl[74].flag, 1);
}

TEST_F(EyeSettings, JitterFrequencyFollowsTheInputAndSetsEveryWindowsDebugRate)
{
    // Bit 2 is set for the 59.94 format and clear for 50 and 60, while the debug rate tells all
    // three apart: 3, 4 and 2.
    const struct {
        Generation gen;
        uint16_t word;
        int bit2;
        int16_t rate;
    } cases[] = {
        {SECOND, 0x001, 1, 3},  // 1080I/59.94
        {SECOND, 0x202, 0, 4},  // 625I/50
        {SECOND, 0x000, 0, 2},  // 1080I/60
        {THREE_G, 0x001, 1, 3},
    };
    for (const auto &c : cases) {
        eye(c.gen);
        manage.ft_slot_ch[SDI][0] = c.word;
        take_writes();
        // The 3G unit holds the bit in its own register 150, the earlier unit in register 3 of the
        // second device, so each has its own function and is read back differently.
        if (c.gen == THREE_G) {
            c_core_act_3geye_jitter_jit_freq(0);
            EXPECT_EQ(stored(eye_reg(150)) >> 2 & 1, c.bit2);
        } else {
            c_core_act_eye2_jitter_jit_freq(0);
            EXPECT_EQ(device(take_writes(), 3) >> 2 & 1, c.bit2) << std::hex << c.word;
        }
        // The call names window 0 only, yet the rate must reach all four windows.
        for (int w = 0; w < 4; w++)
            EXPECT_EQ(eye_of(w).jitDbgSdiRate, c.rate) << "window " << w;
    }
}

TEST_F(EyeSettings, EyeCoefficientIsLimitedTo4095)
{
    // The coefficient is scaled by 2048 and cut to 12 bits: 0.5 gives 1024, and -0.5 gives -1024,
    // which is 0xC00 in two's complement. 2.5 would be 5120 and stops at 4095. Values far below
    // the range end at 0, and NaN at 4095.
    const struct {
        float x;
        int16_t display;
        uint32_t reg;
        uint16_t v;
    } cases[] = {{2.5f, 0, 264, 4095},      {1.0f, 0, 264, 2048},     {0.5f, 1, 292, 1024},
                 {-0.5f, 0, 264, 0xC00},     {-1.4e11f, 0, 264, 0},    {3e38f, 0, 264, 4095},
                 {std::nanf(""), 0, 264, 4095}};  // the last three: a message's value beyond the register's reach
    for (const auto &c : cases) {
        // The display setting picks the register: 0 writes 264, 1 writes 292.
        eye_of(0).eyeDisplay = c.display;
        take_writes();
        c_core_act_eye_coefficient(0, c.x);
        EXPECT_EQ(eye_writes(take_writes()), (Pairs{{c.reg, c.v}})) << c.x;
    }
}

TEST_F(EyeSettings, AlignmentFilterFollowsTheSignalClass)
{
    // Setting 5 has no codes of its own: the HD input gets those of setting 0 and the SD input
    // those of setting 1, as the table of the next test shows.
    const struct {
        uint16_t word;
        int reg2, dds, cutoff;
    } cases[] = {{0x000, 4, 7, 0}, {0x201, 2, 5, 2}};
    for (const auto &c : cases) {
        manage.ft_slot_ch[SDI][0] = c.word;
        take_writes();
        c_core_act_eye_jitter_filter_set(0, 5);
        // Kept in a variable because taking the writes empties the log, and three checks need the
        // same ones.
        const auto w = take_writes();
        EXPECT_EQ(device(w, 2) & 7, c.reg2) << std::hex << c.word;
        EXPECT_EQ(device(w, 34), c.dds) << std::hex << c.word;
        EXPECT_EQ(last(w, 1024) >> 2 & 7, c.cutoff) << std::hex << c.word;
    }
    win(0).pstDisplay.mode = 0;
    take_writes();
    c_core_act_eye_jitter_filter_set(0, 5);
    EXPECT_TRUE(take_writes().empty()) << "only a window in eye mode";
}

// Every jitter filter setting, on a unit with and without the 3G device and
// for an HD and an SD input: the second device's filter code (register 2),
// its clock divider (34, not on a 3G unit) and the decimation filter of
// 1024 (and 148 on a 3G unit). Settings outside 0..5 act as 0, but the 3G
// unit's decimation code takes them as 0 too (code 1).
TEST_F(EyeSettings, EveryJitterFilterSettingProgramsAllThreeFilterStages)
{
    // reg2 is the low three bits of the second device's register 2. The last three are fields of
    // 1024: on is bit 0, through bit 1 and cutoff bits 2-4.
    struct Want {
        int reg2, dds, on, cutoff, through;
    };
    // The 3G code packs on and cutoff together: setting 1 is 1 + (2 << 2) = 9, setting 2 is 1 + (3
    // << 2) = 13. Setting 4 gives 0 like setting 3, as the 3G unit gets no through bit.
    const struct {
        short filter;
        Want hd, sd;     // unit without the 3G device
        int code_hd, code_sd;  // 3G unit: bits 0 and 2-4 of 1024 and 148
    } cases[] = {
        {0, {4, 7, 1, 0, 0}, {4, 7, 1, 0, 0}, 1, 1},
        {1, {2, 5, 1, 2, 0}, {2, 5, 1, 2, 0}, 9, 9},
        {2, {1, 2, 1, 3, 0}, {1, 2, 1, 3, 0}, 13, 13},
        {3, {0, 7, 0, 0, 0}, {0, 7, 0, 0, 0}, 0, 0},
        {4, {0, 7, 0, 0, 1}, {0, 7, 0, 0, 1}, 0, 0},
        {5, {4, 7, 1, 0, 0}, {2, 5, 1, 2, 0}, 1, 9},
        {6, {4, 7, 1, 0, 0}, {4, 7, 1, 0, 0}, 1, 1},
        {-1, {4, 7, 1, 0, 0}, {4, 7, 1, 0, 0}, 1, 1},
    };
    for (const auto &c : cases) {
        for (const uint16_t word : {0x000, 0x201}) {
            const bool sd = word == 0x201;
            manage.ft_slot_ch[SDI][0] = word;
            // Selected anew on every pass, because the second half of the loop leaves the 3G unit
            // plugged.
            eye(SECOND);
            take_writes();
            c_core_act_eye_jitter_filter_set(0, c.filter);
            auto w = take_writes();
            const Want &want = sd ? c.sd : c.hd;
            EXPECT_EQ(device(w, 2) & 7, want.reg2) << "filter " << c.filter << (sd ? " SD" : " HD");
            EXPECT_EQ(device(w, 34), want.dds) << "filter " << c.filter << (sd ? " SD" : " HD");
            const int r = last(w, 1024);
            EXPECT_EQ(r & 1, want.on) << "filter " << c.filter << (sd ? " SD" : " HD");
            EXPECT_EQ(r >> 1 & 1, want.through) << "filter " << c.filter << (sd ? " SD" : " HD");
            EXPECT_EQ(r >> 2 & 7, want.cutoff) << "filter " << c.filter << (sd ? " SD" : " HD");

            eye(THREE_G);
            take_writes();
            c_core_act_eye_jitter_filter_set(0, c.filter);
            w = take_writes();
            EXPECT_EQ(device(w, 2) & 7, want.reg2) << "3G, filter " << c.filter << (sd ? " SD" : " HD");
            EXPECT_EQ(device(w, 34), -1) << "no clock divider on a 3G unit";
            const int code = sd ? c.code_sd : c.code_hd;
            // The mask 0x1F includes bit 1, so the through bit is also shown to be clear in both
            // registers.
            for (uint32_t reg : {1024u, 148u})
                EXPECT_EQ(stored(eye_reg(reg)) & 0x1F, code) << "3G, " << reg << ", filter " << c.filter
                                                          << (sd ? " SD" : " HD");
        }
    }
}

TEST_F(EyeSettings, TimingFilterPassesDataThroughOnlyWithoutA3gUnit)
{
    // Setting 4 clears the enable in bit 0 and sets bit 1, giving 2; on the 3G unit both bits stay
    // clear.
    eye(FIRST);
    c_core_act_eye_cic_filt_sel(0, 4);
    EXPECT_EQ(stored(eye_reg(1024)) & 3, 2) << "filter off, data through";
    eye(THREE_G);
    c_core_act_eye_cic_filt_sel(0, 4);
    EXPECT_EQ(stored(eye_reg(1024)) & 3, 0);
    EXPECT_EQ(stored(eye_reg(148)) & 0x1F, 0);
}

TEST_F(EyeSettings, EqualiserFineCodes)
{
    eye(THREE_G);
    // Bit 3 is the sign and the low three bits the size: -3 becomes 8 + 3 = 11. Zero and the
    // out-of-range 8 both get 12, the code of -4.
    const struct {
        short v;
        int code;
    } cases[] = {{0, 12}, {-4, 12}, {3, 3}, {7, 7}, {-1, 9}, {-3, 11}, {-5, 13}, {-7, 15}, {8, 12}};
    for (const auto &c : cases) {
        take_writes();
        c_core_act_eye2_eq_ser07_fine_ctr(0, c.v);
        EXPECT_EQ(device(take_writes(), 6) & 0xF, c.code) << c.v;
    }
    eye(SECOND);
    take_writes();
    c_core_act_eye2_eq_ser07_fine_ctr(0, 3);
    EXPECT_TRUE(take_writes().empty()) << "the 3G eye unit's equaliser only";
}

TEST_F(EyeSettings, AWindowOfAnotherUnitReachesTheEyeUnitOnlyInDebugMode)
{
    plug(1, BOARD_CS, BOARD_CS);
    show(1, 1);
    take_writes();
    c_core_act_eye_x_offset(1, 0);
    EXPECT_EQ(c_core_act_eye_recive(1, 266, 0), 0);
    EXPECT_TRUE(take_writes().empty()) << "a composite window";
    // The debug flag lifts the check on the window's own unit, so the same call now writes; offset
    // 0 is stored as 1024.
    flg_dbg = 1;
    c_core_act_eye_x_offset(1, 0);
    EXPECT_EQ(eye_writes(take_writes()), (Pairs{{266, 1024}}));
    // Cleared again so that the missing eye unit is tested under the normal rules.
    flg_dbg = 0;
    plug(EYE, BOARD_ID_EMPTY, BOARD_ID_EMPTY);
    take_writes();
    c_core_act_eye_x_offset(0, 0);
    EXPECT_TRUE(take_writes().empty()) << "no eye unit";
    EXPECT_EQ(c_core_act_eye_sdi_unit_No(0), -1);
}

TEST_F(EyeSettings, HostPortWriteOfEachGeneration)
{
    eye(FIRST);
    take_writes();
    EXPECT_EQ(c_core_act_eye_send_altera(0, 2, 0x1F4), 0);
    // Register 500 takes the device register in its high byte and the data in its low byte. Of
    // 0x1F4 only 0xF4 fits, hence 0x02F4.
    EXPECT_EQ(eye_writes(take_writes()), (Pairs{{496, 0x002}, {496, 0x402}, {500, 0x02F4}, {496, 0x202}}));
    eye(SECOND);
    // Sub-address 7 is strobed into 498 first; register 3 and data 1 then follow as 0x0301.
    EXPECT_EQ(c_core_act_eye_send_new_altera(0, 7, 3, 1), 0);
    EXPECT_EQ(eye_writes(take_writes()), (Pairs{{496, 0}, {496, 0x400}, {498, 7}, {496, 0x200}, {496, 0x002},
                                                {496, 0x402}, {500, 0x0301}, {496, 0x202}}));
}

// The address phase (the sub-address strobed into 498) comes before a
// host-port write and a sub-address read on the units of version 2 and 3
// only; the first generation, of version 0 or 1, has no sub-address.
TEST_F(EyeSettings, TheAddressPhaseGoesToUnitsAboveVersion1Only)
{
    const Pairs phase = {{496, 0}, {496, 0x400}, {498, 7}, {496, 0x200}};
    const Pairs write = {{496, 0x002}, {496, 0x402}, {500, 0x0301}, {496, 0x202}};
    // The version is the high byte of the configured id: 0x0104 is version 1, 0x0204 version 2.
    const struct {
        const char *name;
        int16_t configured, real;
        bool addressed;
    } units[] = {
        {"first generation, version 0", 0x0004, 0x0004, false},
        {"first generation, version 1", 0x0104, 0x0104, false},
        {"second generation", 0x0204, 0x0009, true},
        {"3G eye unit", 0x0204, 0x000B, true},
        {"version 3", 0x0304, 0x0304, true},
    };
    for (const auto &u : units) {
        plug(EYE, u.configured, u.real);
        take_writes();
        EXPECT_EQ(c_core_act_eye_send_new_altera(0, 7, 3, 1), 0) << u.name;
        Pairs expected = u.addressed ? phase : Pairs{};
        expected.insert(expected.end(), write.begin(), write.end());
        EXPECT_EQ(eye_writes(take_writes()), expected) << u.name << ": host-port write";
        // The log was emptied by the check above, so only the read's own writes remain: the
        // address phase, or nothing.
        c_core_act_eye_new_altera_recive(0, 7, 502, 0);
        EXPECT_EQ(eye_writes(take_writes()), u.addressed ? phase : Pairs{}) << u.name << ": sub-address read";
    }
}

TEST_F(EyeSettings, StuckWriteBusyGivesUpAfter50Reads)
{
    eye(FIRST);
    stuck(496);
    take_writes();
    // The read count keeps running, so the test takes the difference across the call.
    const int before = reads();
    EXPECT_EQ(c_core_act_eye_send_altera(0, 1, 5), -1);
    EXPECT_EQ(reads() - before, 1 + 50) << "one status read, then 50 of the write busy";
    EXPECT_EQ(device(take_writes(), 1), 5) << "the data still go";
}

TEST_F(EyeSettings, LinkOfTheEyeUnit)
{
    EXPECT_EQ(eye_07_select_ch(), 0);
    win(0).pstWfm.inputCh = 1;
    EXPECT_EQ(eye_07_select_ch(), 1) << "the window showing the slot";
    // A link format of 1 makes the eye window's dual-link choice count; inputCh is still 1, so the
    // 0 can only come from eyeDualLink.
    cfg(SDI).linkFormat = 1;
    eye_of(0).eyeDualLink = 0;
    EXPECT_EQ(eye_07_select_ch(), 0) << "dual link: the eye window's dual-link choice";
    // With the link type set, inputCh decides again although the format is still dual link.
    cfg(SDI).linkType = 1;
    EXPECT_EQ(eye_07_select_ch(), 1) << "the eye window's link";
    // Window 0 without input, and no window in eye mode: link 0, nothing read of slot -1.
    win(0).pstDisplay.mode = 0;
    show(0, -1);
    EXPECT_EQ(eye_07_select_ch(), 0);
}

// A field is given by its mask, and the shift is the number of zero bits below it: 3 for 0x18.
// Writing 1 there clears bits 3 and 4 of 0xFFFF and sets bit 3, giving 0xFFEF. A zero mask leaves
// the old word as it was.
TEST_F(EyeSettings, FieldRule)
{
    EXPECT_EQ(ct_shift_eye(0), 32);
    EXPECT_EQ(ct_shift_eye(0x18), 3);
    EXPECT_EQ(mk_sendData(0, 0x1234, 7), 0x1234);
    EXPECT_EQ(mk_sendData(0x18, 0xFFFF, 1), 0xFFEF);
    // The mask 0x0C00 is shifted down by its ten trailing zeros, leaving 3.
    EXPECT_EQ(nooffset_eye(0x0C00), 3);
}

TEST_F(EyeSettings, HdModeAndInputPosition)
{
    manage.ft_slot_ch[SDI][0] = 0x202;
    EXPECT_EQ(hdMode(0), 0);
    manage.ft_slot_ch[SDI][0] = 0x000;
    EXPECT_EQ(hdMode(0), 1);
    plug(1, BOARD_SDI, BOARD_SDI);
    take_writes();
    // The function select carries the slot's position among the SDI and MPEG slots in its low two
    // bits, so the second such slot is sent as 1.
    c_core_act_eye2_function_sel(0, 1);  // the second SDI slot
    EXPECT_EQ(device(take_writes(), 64) & 3, 1);
    plug(SDI, BOARD_CS, BOARD_CS);
    // Window 0 moves to the remaining SDI slot, so that the refusal below comes from the slot
    // asked for and not from the window.
    show(0, 1);
    c_core_act_eye2_function_sel(0, 0);
    EXPECT_TRUE(take_writes().empty()) << "a slot before any SDI or MPEG slot";
}

}  // namespace
