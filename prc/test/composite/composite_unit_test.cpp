// The composite unit's driver against plain registers: the initialisation
// and the two standards as whole write lists, the later revision, the
// offset and reference rules, the decoder reset sequence, the calibration
// EEPROM, the vector rotation and the SC-H measurement.

#include <atomic>
#include <cmath>
#include <string>

#include "c_core_act1_sdi_det.h"
#include "composite_fixture.h"

namespace {

// Each case starts with a first-revision unit in slot 0 and the NTSC format word, and with no
// window showing the unit. Cases that need a window call show(window, slot); those that call
// register functions directly without one set csInitMode to 1 first and put it back to 0 at the
// end.
class CompositeUnit : public CompositeUnits {
protected:
    void SetUp() override
    {
        CompositeUnits::SetUp();
        composite(0);
        set(reg(0, 2), 16);  // FPGA id of a first-revision unit
        manage.ft_slot_ch[0][0] = 0x0200;  // NTSC
        last_mem->lstPanel.displayNo = 0;
    }
    // The writes of act_cs_init to slot 0's unit, no window showing it.
    Pairs init_writes(int16_t format)
    {
        analog_cfg(0).format = format;
        // Drops the writes recorded so far, so the returned list starts with the first one
        // act_cs_init makes.
        take_writes();
        act_cs_init();
        return unit_writes(take_writes(), 0);
    }
    // The eight rotation registers 52-66 as last written.
    std::vector<int> rotation(const std::vector<Write> &w)
    {
        std::vector<int> v;
        for (uint32_t r = 52; r <= 66; r += 2)
            v.push_back(last(w, 0, r));
        return v;
    }
    // The same sine and cosine pair goes to four places. Full scale is 0x0D00 (3328) and the sine
    // word is negated in 13 bits: 30 degrees gives -1664, which is 0x1980, and 2882, which is
    // 0x0B42.
    static std::vector<int> coefficients(int s, int c) { return {s, c, s, c, s, c, s, c}; }
    // One SC-H measurement with the unit's components cb and cr (10 bits).
    double measure(short window, int cb, int cr)
    {
        set(reg(0, 118), (uint16_t)(cb & 0x3FF));
        set(reg(0, 120), (uint16_t)(cr & 0x3FF));
        // The components are 10-bit two's complement, so -100 is stored as 924. One call adds at
        // most one sample; a mean needs three calls after init_calc_sch_deg.
        return calc_sch_deg(window);
    }
};

// The whole start-up programming of one unit, standard by standard: reset
// pulse, input, standard registers in their order, inversion, levels,
// masks, fixed coefficients.
const CompositeUnits::Pairs NTSC_INIT = {
    {4, 1}, {4, 0}, {158, 0}, {16, 0x11}, {22, 0},
    {28, 0x1888}, {20, 0}, {22, 1}, {174, 0}, {174, 0}, {174, 0}, {174, 0},
    {34, 0x0800}, {34, 0x0809}, {48, 0}, {48, 14}, {50, 16}, {68, 11}, {164, 1779},
    {100, 512}, {102, 0xFC50}, {104, 0xFE20}, {106, 944}, {108, 928}, {110, 496}, {112, 0xFC40}, {114, 0xFE10},
    {118, 5}, {122, 0}, {124, 0xFE00}, {126, 512}, {130, 0}, {130, 4126}, {150, 328},
    {176, 4}, {180, 2}, {182, 2}, {184, 383}, {188, 512}, {190, 512}, {192, 35}, {194, 522},
    {32, 0x10}, {32, 0x10}, {32, 0x10}, {32, 0x10},
    {36, 511}, {38, 513}, {40, 511}, {42, 513}, {44, 511}, {46, 513},
    {72, 0}, {74, 0}, {76, 0}, {78, 0}, {98, 0x1000},
    {132, 0xFE90}, {134, 0xFCA0}, {136, 368}, {138, 864}, {140, 0xFCA0}, {142, 368}, {144, 864}, {146, 0xFE90},
    {148, 240},
};
// Lists are compared in order and with repeats, so a moved or doubled write fails too. PAL differs
// from NTSC in more than values: it has no writes to 174, it adds register 120, and its last write
// to 32 is 0x13 instead of 0x10.
const CompositeUnits::Pairs PAL_INIT = {
    {4, 1}, {4, 0}, {158, 0}, {16, 0x11}, {22, 0},
    {28, 0x11FA}, {20, 0x2000}, {22, 0},
    {34, 0x0800}, {34, 0x0809}, {48, 0}, {48, 14}, {50, 15}, {68, 12}, {164, 2221},
    {100, 0xFE90}, {102, 0xFCA0}, {104, 368}, {106, 864}, {108, 0xFCA0}, {110, 368}, {112, 864}, {114, 0xFE90},
    {118, 19}, {120, 1023}, {122, 0}, {124, 0xFE50}, {126, 624}, {130, 0}, {130, 2064}, {150, 252},
    {176, 4}, {180, 2}, {182, 2}, {184, 376}, {188, 512}, {190, 512}, {192, 27}, {194, 624},
    {32, 0x10}, {32, 0x10}, {32, 0x10}, {32, 0x13},
    {36, 511}, {38, 513}, {40, 511}, {42, 513}, {44, 511}, {46, 513},
    {72, 0}, {74, 0}, {76, 0}, {78, 0}, {98, 0x1000},
    {132, 0xFE90}, {134, 0xFCA0}, {136, 368}, {138, 864}, {140, 0xFCA0}, {142, 368}, {144, 864}, {146, 0xFE90},
    {148, 240},
};

TEST_F(CompositeUnit, InitialisationWritesTheWholeNtscAndPalLists)
{
    EXPECT_EQ(init_writes(1), NTSC_INIT);
    EXPECT_EQ(csInitMode, 0);
    EXPECT_EQ(U1100Ver, 16);
    // The registers are zeroed again, apart from the id in register 2, so that nothing left by the
    // NTSC run can show up in the PAL list.
    plug(0, BOARD_CS, BOARD_CS);  // fresh registers
    for (uint32_t r = 0; r < 200; r += 2)
        set(reg(0, r), r == 2 ? 16 : 0);
    EXPECT_EQ(init_writes(2), PAL_INIT);
}

TEST_F(CompositeUnit, AutomaticStandardFollowsTheUnitsDetection)
{
    // Bit 0 of register 22 reports PAL while detection is on.
    behave([](std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t v) {
        // A write with bit 15 set turns detection on, and the fake answers by clearing bit 0,
        // which stands for PAL. NTSC would leave it at 1.
        if (addr == reg(0, 22) && (v & 0x8000))
            regs[addr] = v & ~1;
    });
    // Formats 0 and 5 both mean automatic.
    for (int16_t format : {0, 5}) {
        const Pairs w = init_writes(format);
        // The fifth write is the place where a fixed standard writes 0 to register 22.
        EXPECT_EQ(w[4], (std::pair<uint32_t, uint16_t>{22, 0x8000})) << format;
        int pal_fres = 0;
        for (const auto &x : w)
            if (x.first == 130 && x.second == 2064)
                pal_fres++;
        EXPECT_EQ(pal_fres, 1) << "format " << format << " programs the detected PAL";
    }
}

TEST_F(CompositeUnit, LaterRevisionLevelsOffsetsAndHdRegisters)
{
    // The revision comes from the board type here: U1100Ver becomes 48 although register 2 holds
    // 3. Levels are four times those of the first revision, for example 511 * 4 = 2044 and 512 * 4
    // = 2048.
    composite(0, BOARD_CS2);
    set(reg(0, 2), 3);  // its FPGA id is not used
    analog_cfg(0).format = 1;
    take_writes();
    act_cs_init();
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(U1100Ver, 48);
    EXPECT_EQ(last(w, 0, 26), 1024);
    EXPECT_EQ(last(w, 0, 36) & 0xFFF, 2044);
    EXPECT_EQ(last(w, 0, 38) & 0xFFF, 2052);
    EXPECT_EQ(last(w, 0, 184), 383 * 4);
    EXPECT_EQ(last(w, 0, 188), 2048);
    EXPECT_EQ(last(w, 0, 190), 2048);
    csInitMode = 1;
    c_core_act_cs_hd_clk_div(0, 23760);
    // The board type is changed between the two HD calls, so the list below must hold the clock
    // divider write alone; the PLL call on a first-revision unit writes nothing.
    composite(0, BOARD_CS);
    c_core_act_cs_hd_pll_cont(0, 0x200);
    csInitMode = 0;
    EXPECT_EQ(unit_writes(take_writes(), 0), (Pairs{{212, 23760}})) << "the first revision has no HD registers";
}

TEST_F(CompositeUnit, OffsetRuleByFormatWordStandardAndGain)
{
    // With format word 6, NTSC gives 383, while PAL follows the gain: 376, 379 and 383 for gains
    // 0, 1 and 2. Words 0, 0x0A and 0x0F give 382 whatever the standard and gain in their rows;
    // 0x0200 is treated like 6.
    const struct {
        uint16_t ft;
        short ntsc;
        int16_t gain_mag;
        int value;
    } cases[] = {
        {6, 1, 0, 383}, {6, 0, 0, 376}, {6, 0, 1, 379}, {6, 0, 2, 383},
        {0, 0, 0, 382}, {0x0F, 1, 1, 382}, {0x0A, 0, 1, 382}, {0x0200, 0, 1, 379},
    };
    csInitMode = 1;
    for (const auto &c : cases) {
        manage.ft_slot_ch[0][0] = c.ft;
        win(0).pstWfm.gainMag = c.gain_mag;
        take_writes();
        c_core_act_cs_offset1a(0, c.ntsc);
        EXPECT_EQ(last(take_writes(), 0, 184), c.value) << "ft " << c.ft << " ntsc " << c.ntsc;
    }
    // The two inputs get words with different results: 382 proves that input B's word 0 was used,
    // as input A's word 6 would give 383 for NTSC.
    analog_cfg(0).inputCh = 1;  // input B's format word
    manage.ft_slot_ch[0][1] = 0;
    manage.ft_slot_ch[0][0] = 6;
    c_core_act_cs_offset1a(0, 1);
    EXPECT_EQ(last(take_writes(), 0, 184), 382);
    csInitMode = 0;
}

TEST_F(CompositeUnit, ReferenceSwitchWaitsForTheReferenceSync)
{
    // Reference 0 sets bit 0 alone. Reference 1 sets bits 8 and 10, but leaves all three clear
    // while bit 2 of register 24 reports no sync. Reference 2 changes nothing, so the starting
    // 0x0F0F keeps its 0x0501.
    const struct {
        short ref;
        uint16_t no_sync;  // register 24
        int bits;          // register 20 bits 0, 8, 10 afterwards
    } cases[] = {
        {0, 0, 0x0001}, {1, 0, 0x0500}, {1, 4, 0x0000}, {2, 0, 0x0F0F & 0x0501},
    };
    csInitMode = 1;
    for (const auto &c : cases) {
        set(reg(0, 20), 0x0F0F);
        set(reg(0, 24), c.no_sync);
        c_core_act_cs_int_ext(0, c.ref);
        take_writes();
        EXPECT_EQ(stored(reg(0, 20)) & 0x0501, c.bits) << "reference " << c.ref << " 24=" << c.no_sync;
        EXPECT_EQ(stored(reg(0, 20)) & ~0x0501, 0x0F0F & ~0x0501) << "other bits kept";
    }
    csInitMode = 0;
}

TEST_F(CompositeUnit, RfEnvelopeSetsBothRegisters)
{
    // The order of the rows matters, because the registers carry over from one to the next. The
    // last row follows a 0 that set both bits: -1 clears bit 2 of register 20 but leaves bit 1 of
    // register 18 as it was.
    const struct {
        short value;
        int bit2_of_20, bit1_of_18;
    } cases[] = {{0, 4, 2}, {1, 0, 0}, {2, 0, 0}, {0, 4, 2}, {-1, 0, 2}};
    csInitMode = 1;
    set(reg(0, 18), 0x8001);
    for (const auto &c : cases) {
        c_core_act_cs_rfenv(0, c.value);
        EXPECT_EQ(stored(reg(0, 20)) & 4, c.bit2_of_20) << c.value;
        EXPECT_EQ(stored(reg(0, 18)), 0x8001 | c.bit1_of_18) << c.value << ": other bits kept, unchanged for 2";
    }
    csInitMode = 0;
}

TEST_F(CompositeUnit, LockChangesActOnTheActiveWindowsExternalReference)
{
    // Window 1 is both the one showing the unit and the active one, since the lock handlers take
    // the reference setting from the active window.
    show(1, 0);
    last_mem->lstPanel.displayNo = 1;
    set(reg(0, 20), 0x0001);
    win(1).pstAnalogWfm.extRef = 0;
    c_core_act_cs_ext_unlock_op();
    EXPECT_TRUE(unit_writes(take_writes(), 0).empty()) << "internal reference: nothing";
    win(1).pstAnalogWfm.extRef = 1;
    c_core_act_cs_ext_unlock_op();
    // From 0x0001, the unlock call clears bit 0 and sets bits 8 and 10; the lock call below then
    // clears those two. Each does it in a single write.
    EXPECT_EQ(unit_writes(take_writes(), 0), (Pairs{{20, 0x0500}}));
    c_core_act_cs_ext_lock_op();
    EXPECT_EQ(unit_writes(take_writes(), 0), (Pairs{{20, 0x0000}}));
}

TEST_F(CompositeUnit, FormatChangeRunsTheDecoderResetOverTheTicks)
{
    show(0, 0);
    win(0).pstDisplay.mode = 1;
    take_writes();
    set_fmt_change(0, 0x0200, 0);
    EXPECT_EQ(manage.adv7180reset[0], ADV7180_RESET_REQUEST);
    const Pairs init = unit_writes(take_writes(), 0);
    ASSERT_FALSE(init.empty());
    for (const auto &x : init)
        EXPECT_NE(x.first, 4u) << "a requested reset leaves the pulse to the sequence";

    // The sequence moves one step per tick: the first raises register 158, the second lowers it
    // and pulses register 4. The state stays at request for 99 quiet ticks more and turns idle on
    // the 100th, 102 ticks in all.
    tick_adv7180_reset();
    EXPECT_EQ(unit_writes(take_writes(), 0), (Pairs{{158, 1}}));
    tick_adv7180_reset();
    EXPECT_EQ(unit_writes(take_writes(), 0), (Pairs{{158, 0}, {4, 1}, {4, 0}}));
    for (int t = 0; t < 99; t++)
        tick_adv7180_reset();
    EXPECT_TRUE(unit_writes(take_writes(), 0).empty());
    EXPECT_EQ(manage.adv7180reset[0], ADV7180_RESET_REQUEST);
    tick_adv7180_reset();
    EXPECT_EQ(manage.adv7180reset[0], ADV7180_RESET_IDLE) << "idle 100 ticks after the pulse";
}

TEST_F(CompositeUnit, VerifiedEepromWriteCommandSequence)
{
    csInitMode = 1;
    take_writes();
    EXPECT_EQ(eeprom_write_one_adr(0, 16, 1800), 0);
    Pairs commands;
    // Command words with 0x4000 set are left out, as are the other registers, so that the list
    // shows just the commands and the data word.
    for (const auto &x : unit_writes(take_writes(), 0))
        if ((x.first == 8 && !(x.second & 0x4000)) || x.first == 10)
            commands.push_back(x);
    // The low byte of a command holds the word address, 16 being 0x10, except in 0x8030, which
    // stays the same for any address in this sequence's form.
    EXPECT_EQ(commands, (Pairs{{8, 0x8310}, {8, 0x8030}, {10, 1800}, {8, 0x8110}, {8, 0x8210}}));
    EXPECT_EQ(stored(rom(0, 16)), 1800);
    EXPECT_EQ(rd_eeprom_one_adr(0, 16), 1800);
    csInitMode = 0;
}

TEST_F(CompositeUnit, EepromThatNeverVerifiesFailsAfterAHundredTries)
{
    // The fake drops the writes, so the word read back never matches 77 and the driver uses up its
    // tries.
    eeprom_ignores_writes(true);
    csInitMode = 1;
    take_writes();
    const std::string out = printed([] { EXPECT_EQ(eeprom_write_one_adr(0, 18, 77), -1); });
    csInitMode = 0;
    EXPECT_EQ(out.rfind("ERROR!:", 0), 0u) << out;
    int writes = 0;
    // 0x8112 is the write command for address 18 (0x12), sent once per try.
    for (const auto &x : unit_writes(take_writes(), 0))
        writes += x.first == 8 && x.second == 0x8112;
    EXPECT_EQ(writes, 100);
}

TEST_F(CompositeUnit, CalibrationEndKeepsAnItemWhoseWordFailed)
{
    show(0, 0);
    sch()->debug = {30, 7, -20, 9};
    // The flag picks the standard, true for NTSC. These two calls mark the NTSC phase and the PAL
    // SC-H as changed; the 7 and the -20 are not touched and must not be stored.
    c_core_act_cs_cal_phase(0, true);
    c_core_act_cs_cal_sch(0, false);
    EXPECT_EQ(rotation(take_writes()), coefficients(0x1980, 0x0B42)) << "30 degrees, calibration mode";

    // The first end fails to store either word, so both items stay pending. The words are then
    // zeroed, so the values found after the second end can only come from its retry. Phases are
    // stored in tenths of a degree: 30 becomes 300.
    eeprom_ignores_writes(true);
    printed([] { c_core_act_cs_cal_done(0); });
    eeprom_ignores_writes(false);
    set(rom(0, 16), 0);
    set(rom(0, 22), 0);
    c_core_act_cs_cal_done(0);
    EXPECT_EQ(stored(rom(0, 16)), 300);
    EXPECT_EQ(stored(rom(0, 22)), 9);
    take_writes();
    c_core_act_cs_cal_done(0);
    EXPECT_TRUE(unit_writes(take_writes(), 0).empty()) << "nothing changed since the last end";
}

TEST_F(CompositeUnit, StartUpReadsTheCalibrationWords)
{
    composite(2);
    const uint16_t words[4] = {1800, 12, 3599, 0xFFFF};
    for (int i = 0; i < 4; i++)
        set(rom(2, 16 + 2 * i), words[i]);
    // Clearing this makes act_cs_init read the EEPROM words again. They sit at 16, 18, 20 and 22
    // in the order of the fields checked below, and an erased 0xFFFF reads as -1 in a signed
    // field.
    cs_cal_read = false;
    act_cs_init();
    const VECT_CAL &c = sch()->analogInit[2];
    EXPECT_EQ(c.analogNtscPhase, 1800);
    EXPECT_EQ(c.analogNtscSch, 12);
    EXPECT_EQ(c.analogPalPhase, 3599);
    EXPECT_EQ(c.analogPalSch, -1);
    const VECT_CAL &none = sch()->analogInit[1];
    EXPECT_EQ(none.analogNtscPhase | none.analogNtscSch | none.analogPalPhase | none.analogPalSch, 0)
        << "a slot without a composite unit";
}

TEST_F(CompositeUnit, RotationCoefficients)
{
    show(0, 0);
    // Angles are tenths of a degree and results wrap at 3600. Mode 0 adds the calibration phase:
    // 3599 + 20 = 3619 becomes 19. An angle of 0x7FFF counts as 0, leaving the phase of 300 alone.
    // Products are cut towards zero, so 577.9 gives 577.
    const struct {
        short angle;
        unsigned char mode;
        int16_t ntsc_phase;  // calibration phase, unit in NTSC
        std::vector<int> words;
    } cases[] = {
        {0, 1, 0, coefficients(0, 0x0D00)},
        {900, 1, 0, coefficients(0x1300, 0)},
        {300, 1, 0, coefficients(0x1980, 0x0B42)},
        {-100, 0, 0, coefficients(577, 3277)},    // wraps to 3500
        {3599, 0, 20, coefficients(0x1F92, 3326)},  // wraps to 19
        {0x7FFF, 0, 300, coefficients(0x1980, 0x0B42)},
    };
    set(reg(0, 22), 1);
    for (const auto &c : cases) {
        sch()->analogInit[0].analogNtscPhase = c.ntsc_phase;
        take_writes();
        c_core_act_cs_angle(0, c.angle, c.mode);
        EXPECT_EQ(rotation(take_writes()), c.words) << c.angle << " mode " << (int)c.mode;
    }
}

TEST_F(CompositeUnit, LaterRevisionRotationCorrection)
{
    composite(0, BOARD_CS2);
    show(0, 0);
    // The later revision adds a fixed correction to the calibration phase, by standard: 320 - 20
    // and 270 + 30 both give 300, hence the same coefficients twice.
    sch()->analogInit[0] = {320, 0, 270, 0};
    set(reg(0, 22), 1);
    c_core_act_cs_angle(0, 0, 0);
    EXPECT_EQ(rotation(take_writes()), coefficients(0x1980, 0x0B42)) << "NTSC: 32.0 - 2.0 degrees";
    set(reg(0, 22), 0);
    c_core_act_cs_angle(0, 0, 0);
    EXPECT_EQ(rotation(take_writes()), coefficients(0x1980, 0x0B42)) << "PAL: 27.0 + 3.0 degrees";
}

TEST_F(CompositeUnit, ScHAngleOfTheComponents)
{
    show(0, 0);
    // The base angle is that of the point (cb, cr). Version 48 shifts it by -2 on the first board
    // type; the later board ends at 0 for NTSC and +1 for PAL. PAL angles further below zero are
    // corrected more: 500, -182 is about -20 degrees and reads -14, and 100, -174 is about -60 and
    // reads -45.
    const struct {
        int16_t real;
        uint16_t version;
        bool ntsc;
        int cb, cr;
        double degrees;
    } cases[] = {
        {BOARD_CS, 16, true, -100, 0, 180},   {BOARD_CS, 16, true, 100, -100, -45},
        {BOARD_CS, 16, true, -100, -100, -135}, {BOARD_CS, 16, true, 0, 5, 90},
        {BOARD_CS, 16, true, 0, -5, -90},     {BOARD_CS, 48, true, 100, 0, -2},
        {BOARD_CS2, 48, false, 500, -182, -14}, {BOARD_CS2, 48, false, 100, -174, -45},
        {BOARD_CS2, 48, true, 100, 0, 0},
        {BOARD_CS2, 48, false, 500, 88, std::atan(88.0 / 500) * 180 / M_PI + 1},  // PAL above -3: offsets only
    };
    for (const auto &c : cases) {
        composite(0, c.real);
        // Set after composite() so that the row's version is the one in force, whatever the board
        // type.
        U1100Ver = c.version;
        set(reg(0, 22), c.ntsc ? 1 : 0);
        init_calc_sch_deg(0);
        double v = 0;
        // Three equal samples, because the first two calls return a marker; their mean is the
        // angle itself.
        for (int i = 0; i < 3; i++)
            v = measure(0, c.cb, c.cr);
        EXPECT_NEAR(v, c.degrees, 1e-6) << c.cb << ", " << c.cr;
        EXPECT_EQ(stored(reg(0, 116)) & 1, 0) << "flag cleared";
    }
}

TEST_F(CompositeUnit, ScHRestartMarkersAndAverageOfThreeSamples)
{
    show(1, 0);
    sch()->Data[1].SchValue = 5;
    // Values below -1000 are markers, not angles: -1180 after a restart, -1181 while there are
    // fewer than three samples, -1182 for no result and -1183 when the window's sch setting is 1.
    init_calc_sch_deg(1);
    EXPECT_EQ(sch()->Data[1].SchValue, -1180.0);
    EXPECT_EQ(measure(1, 100, 0), -1181.0);
    EXPECT_EQ(measure(1, 100, 0), -1181.0) << "no average of two samples";
    // The samples are averaged as directions: the sums 2.707 and 0.707 give 14.64 degrees, where a
    // plain mean would give 15.
    EXPECT_NEAR(measure(1, 100, 100), 14.64, 0.01) << "0, 0 and 45 degrees on the circle";
    win(1).pstAnalogVector.sch = 1;
    EXPECT_EQ(calc_sch_deg(1), -1183.0);
}

TEST_F(CompositeUnit, ScHMeanStaysAtPlusMinus180)
{
    show(0, 0);
    init_calc_sch_deg(0);
    measure(0, -500, 9);   // 178.97
    measure(0, -500, -9);  // -178.97
    // A plain mean of these three would be 59.66 degrees; averaged as directions they stay at
    // about 179.66.
    const double v = measure(0, -500, 9);
    EXPECT_GT(v, 179.0);
    EXPECT_LT(v, 180.0);
}

TEST_F(CompositeUnit, ScHWithoutAResult)
{
    show(0, 0);
    // Any write to register 116 is cleared at once, so the start bit never reads back as 1 and the
    // polling runs out.
    behave([](std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t) {
        if (addr == reg(0, 116))
            regs[addr] = 0;  // never ready
    });
    EXPECT_EQ(measure(0, 100, 0), -1182.0);
    behave(nullptr);
    EXPECT_EQ(measure(0, 0, 0), -1182.0) << "both components 0: no angle";
    EXPECT_EQ(cs_sch[0].count, 0) << "no sample kept";
}

// Reads of the SC-H flag since the measurement started, and the read from
// which the unit reports a result (both kept by the fake's thread).
std::atomic<int> flag_reads{0}, ready_on_read{0};

// After the start the flag is read up to 100 times: a result on the 100th
// read is taken, one only on the 101st is not.
TEST_F(CompositeUnit, ScHFlagIsPolledUpTo100Times)
{
    show(0, 0);
    behave(
        [](std::map<uint32_t, uint16_t> &, uint32_t addr, uint16_t v) {
            // Only a write with bit 0 set restarts the count; the driver's clearing of the flag
            // after a result leaves it alone.
            if (addr == reg(0, 116) && (v & 1))
                flag_reads = 0;  // the measurement started
        },
        [](uint32_t addr, uint16_t stored) -> uint16_t {
            // Reads of other registers, and of the flag while no measurement runs, pass through
            // uncounted.
            if (addr != reg(0, 116) || !(stored & 1))
                return stored;
            return ++flag_reads >= ready_on_read ? 1 : 0;
        });
    for (int on : {1, 99, 100, 101}) {
        SCOPED_TRACE(testing::Message() << "ready on read " << on);
        ready_on_read = on;
        // The restart empties the average, so a result taken in this round is again a first sample
        // and returns -1181.
        init_calc_sch_deg(0);
        const double v = measure(0, -100, 0);
        if (on <= 100) {
            EXPECT_EQ(v, -1181.0) << "a first sample";
            EXPECT_EQ(cs_sch[0].count, 1);
            EXPECT_EQ(stored(reg(0, 116)) & 1, 0) << "flag cleared";
        } else {
            EXPECT_EQ(v, -1182.0);
            EXPECT_EQ(cs_sch[0].count, 0);
            EXPECT_EQ(flag_reads, 100) << "100 reads, no more";
            EXPECT_EQ(stored(reg(0, 116)) & 1, 1) << "the flag is left set";
        }
    }
    behave(nullptr);
}

TEST_F(CompositeUnit, CalibrationStartShowsWholeDegrees)
{
    show(0, 0);
    // Phases are kept in tenths but shown as whole degrees from -180 to 180: 2000 is 200 degrees,
    // shown as -160, and 1795 loses its half degree. The SC-H words are shown unchanged.
    sch()->analogInit[0] = {2000, 11, 1795, 22};
    c_core_act_cs_cal_start(0);
    EXPECT_EQ(sch()->debug.analogNtscPhase, -160);
    EXPECT_EQ(sch()->debug.analogNtscSch, 11);
    EXPECT_EQ(sch()->debug.analogPalPhase, 179);
    EXPECT_EQ(sch()->debug.analogPalSch, 22);
}

TEST_F(CompositeUnit, NothingReachesASlotWithoutACompositeUnit)
{
    // An SDI board takes the slot while window 0 still shows it, so the calls must stop at the
    // board type. The write check covers every slot, not just this one.
    plug_sdi(0);
    show(0, 0);
    take_writes();
    act_cs_init_sub1(0);
    act_cs_init_sub2(0);
    c_core_act_cs_format(0, 1);
    EXPECT_EQ(calc_sch_deg(0), -1182.0);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(c_core_act_cs_recive(0, 2, 0), 0);
}

}  // namespace
