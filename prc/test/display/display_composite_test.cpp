// A display window on a composite input: the HD sync set-up of the unit,
// the composite image and configuration setters, the composite trace gains
// and offsets and the chains, against a fake register space behind
// c_core's queues.

#include <functional>
#include <string>

#include "c_core_act1_sdi_com.h"
#include "c_core_act4_cs.h"
#include "c_core_act4_cs_sub_plt_img.h"
#include "c_core_act4_cs_sub_plt_mem.h"
#include "display_fixture.h"

namespace {

// Values for manage.ft_slot_ch. The tests tell them apart by what the setters make of them: on
// NTSC the vector line number is shifted and wrapped, on HD_1080P it passes through unchanged.
const uint16_t NTSC = 0x0200, HD_1080P = 0x0002;

// The lines a failure prints come last (a time-out line of the read may precede them).
bool ends_with(const std::string &s, const std::string &end)
{
    // The length test has to come first: the subtraction is unsigned, so a shorter s would wrap to
    // a huge start position and compare would throw std::out_of_range.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Starting state of the composite tests: a composite unit in slots 0 to 3, window w on slot w, the
// single layout on window 0 and the NTSC word on slot 0's first link. The accessors wfm and vec
// are public because the lambdas of the gain test reach them through a Composite reference, which
// C++ refuses for protected members inside a derived test class.
class Composite : public DisplayRegs {
public:
    T_ANALOG_WFM &wfm(int w = 0) { return p(w).pstAnalogWfm; }
    T_ANALOG_VECTOR &vec(int w = 0) { return p(w).pstAnalogVector; }

protected:
    void SetUp() override
    {
        DisplayRegs::SetUp();
        // The sweep tables are staged in the configuration segment.
        staging.assign(SHMSIZE_ALTERA_CONF, 0);
        // Taken after assign, which may move the storage. Resizing staging later would leave this
        // pointer dangling.
        manage.shmaddr_altera_conf = staging.data();
        for (int w = 0; w < 4; w++) {
            plug(w, BOARD_CS, BOARD_CS);
            show(w, (int16_t)w);
        }
        manage.ft_slot_ch[0][0] = NTSC;
        single(0);
        // The offset code carries both of these from one call to the next: a trace that a call
        // does not place is written with its old cs_offset word, and the correction in
        // cs_wfm_var_ofs is added to the vertical position. Clearing them gives each test known
        // numbers to expect.
        cs_offset = OFFSET_LIMIT_ST{};
        for (int &v : manage.cs_wfm_var_ofs)
            v = 0;
    }
    // Indexed by slot, not by window. The two agree here only while window w shows slot w, as
    // SetUp arranges.
    T_ANALOG_CONFIG &analog(int s = 0) { return last_mem->lstConfigInput[s].pstAnalogConfig; }
    // The values written to register `r` of window w's bank, in order.
    std::vector<uint8_t> staging;
    std::vector<uint16_t> bank(const std::vector<Write> &w, int window, uint32_t r) { return values(w, BANK[window] + r); }
    // The last value written to each of `regs` of window w's bank (0xDEAD none).
    std::vector<uint16_t> last(const std::vector<Write> &w, int window, std::initializer_list<uint32_t> regs)
    {
        std::vector<uint16_t> out;
        for (uint32_t r : regs) {
            // 0xDEAD keeps an unwritten register from indexing an empty vector and makes the
            // comparison fail visibly. It only works as a marker where no expected value equals
            // it.
            const std::vector<uint16_t> v = bank(w, window, r);
            out.push_back(v.empty() ? 0xDEAD : v.back());
        }
        return out;
    }
};

// ---- HD sync set-up ---------------------------------------------------------------------------

TEST_F(Composite, HdSyncSetUpByFormatWordOnTheHdUnitOnly)
{
    // 0xFFFF and 0x0000 share one row, the set-up used when there is no known format. Its 15 in
    // 0xD6 differs from the 9 of word 0x0002, and the test of the out-of-range channel relies on
    // that difference.
    const struct {
        uint16_t word;
        std::vector<uint16_t> values;  // 0xD4, 0xD6, 0xD8, 0xDA
    } cases[] = {
        {0x0002, {23760, 9, 2, 0x200}}, {0x000F, {33000, 12, 2, 0x100}}, {0x0001, {33000, 15, 2, 0x100}},
        {0x0200, {33000, 15, 1, 0}},    {0xFFFF, {33000, 15, 2, 0x200}}, {0x0000, {33000, 15, 2, 0x200}},
    };
    plug(0, BOARD_CS, BOARD_CS2);
    for (const auto &c : cases) {
        manage.ft_slot_ch[0][0] = c.word;
        // Drains what earlier steps wrote, so that the next take_writes returns only the writes of
        // the call under test.
        take_writes();
        act_cs_img_multi_mode_change_sub(0);
        const std::vector<Write> w = take_writes();
        std::vector<uint16_t> got;
        // The call writes other registers too. Keeping just 0xD4 to 0xDA in the order written
        // means the comparison also checks that order and that each is written once.
        for (const Write &x : w)
            if (x.addr >= reg(0, 0xD4) && x.addr <= reg(0, 0xDA))
                got.push_back(x.value);
        EXPECT_EQ(got, c.values) << std::hex << c.word;
        // An ASSERT, because front() on an empty vector is undefined behaviour.
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w.front().addr, reg(0, 0xD4)) << "the set-up comes first";
    }

    // The plain composite unit has no HD sync registers.
    plug(0, BOARD_CS, BOARD_CS);
    take_writes();
    act_cs_img_multi_mode_change_sub(0);
    for (const Write &x : take_writes())
        EXPECT_LT(x.addr, 0x80000u) << std::hex << x.addr;
}

TEST_F(Composite, AStoredChannelOutsideTheUnitsReadsNoFormat)
{
    plug(0, BOARD_CS, BOARD_CS2);
    manage.ft_slot_ch[0][0] = HD_1080P;
    // The slot's links are 0 and 1, so 2 is the first value outside them. A valid HD word sits on
    // link 0: falling back to that link would give 9 in 0xD6 and not 15, and 0x200 would not get
    // 0xFFFF.
    analog().inputCh = 2;
    take_writes();
    act_cs_img_multi_mode_change_sub(0);
    EXPECT_EQ(c_core_act_cs_mem_ft(0), 0);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, reg(0, 0xD6)), (std::vector<uint16_t>{15})) << "set up as no format";
    EXPECT_EQ(bank(w, 0, 0x200), (std::vector<uint16_t>{0xFFFF}));
}

// ---- configuration words ------------------------------------------------------------------------

TEST_F(Composite, VectorLineNumberCountsFromItsFieldOnA525LineWord)
{
    const struct {
        uint16_t word;
        int16_t field, line;
        uint16_t reg;
    } cases[] = {
        {NTSC, 0, 2, 262}, {NTSC, 1, 100, 359}, {NTSC, 1, 300, 297}, {NTSC, 2, 1, 523}, {NTSC, 0, 100, 97},
        {HD_1080P, 0, 100, 100},
    };
    p(0).pstDisplay.mode = 1;
    for (const auto &c : cases) {
        manage.ft_slot_ch[0][0] = c.word;
        vec().lineField = c.field;
        vec().lineValue = c.line;
        take_writes();
        ASSERT_EQ(c_core_act_cs_mem_line_sel(0), 0);
        EXPECT_EQ(bank(take_writes(), 0, 0x220), (std::vector<uint16_t>{c.reg})) << c.field << " " << c.line;
    }
    // The line value is still 100 from the last case, so the 0 comes from the mode. The register
    // is written with 0, not skipped.
    p(0).pstDisplay.mode = 4;
    take_writes();
    ASSERT_EQ(c_core_act_cs_mem_line_sel(0), 0);
    EXPECT_EQ(bank(take_writes(), 0, 0x220), (std::vector<uint16_t>{0})) << "a status window";
}

TEST_F(Composite, PictureWindowGetsTheFixedGamutWordAndNoLineSelect)
{
    p(0).pstDisplay.mode = 2;
    p(0).pstAnalogPicture.lineValue = 40;
    set(BANK[0] + 0x204, 0x1000);
    take_writes();
    act_sdi_img_multi_mode_change_sub(0);
    ASSERT_EQ(c_core_act_cs_set_mem_201(0), 0);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, 0x70326), (std::vector<uint16_t>{0x303}));
    EXPECT_EQ(values(w, 0x70324), (std::vector<uint16_t>{41})) << "the picture's line";
    // Bit 12 was set beforehand, so this proves that it is cleared. The marker 0xDEAD has bit 12
    // set as well, so a register that was not written fails here too.
    EXPECT_EQ(last(w, 0, {0x204})[0] & 0x1000, 0);
    for (const Write &x : w)
        EXPECT_LT(x.addr, 0x80000u) << "no unit register: the plain composite unit";
}

TEST_F(Composite, VerticalSweepFieldAndFormOfTheCompositeRecord)
{
    // Bit 8 marks the two-field form: 0x1300 against 0x1200. The third case has sweepModeV at 1
    // like the first, yet spSingle keeps bit 8 clear.
    const struct {
        const char *what;
        int16_t spSingle, sweepModeV;
        uint16_t cfg1;  // bits 8-12
    } cases[] = {
        {"field 2 of a two-field V sweep", 0, 1, 0x1300},
        {"field 2 of a one-field V sweep", 0, 0, 0x1200},
        {"4_PARADE: the plain V form", 1, 1, 0x1200},
    };
    for (const auto &c : cases) {
        wfm().sweepMode = 1;
        wfm().sweepField = 1;
        wfm().sweepModeV = c.sweepModeV;
        wfm().spSingle = c.spSingle;
        p(0).pstWfm.sweepMode = 0;  // the SDI record is not read
        set(BANK[0] + 0x202, 0x0007);
        take_writes();
        // The three setters each change their own bits of the same word, so only the last write
        // holds the full result. The preset 0x0007 must survive all three.
        ASSERT_EQ(c_core_act_cs_mem_cfg1_disp_field(0), 0);
        ASSERT_EQ(c_core_act_cs_mem_cfg1_disp_mode(0), 0);
        ASSERT_EQ(c_core_act_cs_mem_cfg1_disp_blk_avt(0), 0);
        EXPECT_EQ(last(take_writes(), 0, {0x202})[0], c.cfg1 | 0x0007) << c.what;
    }
}

TEST_F(Composite, PalBitOfAFixedStandardInWaveformAndVectorOnly)
{
    // Format 2 sets bit 0 in modes 0 and 1. In mode 2 the word is still written once, but
    // unchanged. The preset 0x8000 shows that the other bits are kept.
    analog().format = 2;
    for (int16_t mode : {0, 1, 2}) {
        p(0).pstDisplay.mode = mode;
        set(BANK[0] + 0x204, 0x8000);
        take_writes();
        ASSERT_EQ(c_core_act_cs_mem_cfg2_cmpst_fmt(0), 0);
        EXPECT_EQ(bank(take_writes(), 0, 0x204), (std::vector<uint16_t>{(uint16_t)(mode == 2 ? 0x8000 : 0x8001)}))
            << "mode " << mode;
    }
}

TEST_F(Composite, FilterOutOfRangeIsRefusedWithoutAWrite)
{
    wfm().filterNormal = 2;
    take_writes();
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_cs_mem_cfg2_filter(0), -1); }), "ERROR!!:\n");
    EXPECT_TRUE(bank(take_writes(), 0, 0x204).empty());

    // A vector always filters; a waveform by its setting.
    p(0).pstDisplay.mode = 1;
    // filterNormal still holds the refused 2, so success here shows that the vector path does not
    // look at it.
    ASSERT_EQ(c_core_act_cs_mem_cfg2_filter(0), 0);
    EXPECT_EQ(bank(take_writes(), 0, 0x204), (std::vector<uint16_t>{0x10}));
}

// ---- gains ---------------------------------------------------------------------------------------

TEST_F(Composite, GainsByModeFormatAndMagnification)
{
    // The products lose their fraction. The status window gives the plain 982 and 734; aspect 0.75
    // turns these into 736 (from 736.5) and 550 (from 550.5) for X and leaves Y alone. Waveform X5
    // at 1.33 is 982 * 1.33 * 5 = 6530.3, written as 6530.
    const struct {
        const char *what;
        std::function<void(Composite &)> set;
        std::vector<uint16_t> gains;  // X A, Y A, X B, Y B
        int var_ofs;
    } cases[] = {
        {"waveform X1 on NTSC: 1.3", [](Composite &) {}, {1276, 1276, 1247, 1247}, 0},
        {"waveform X5 on HD word 0: 1.33", [](Composite &t) { manage.ft_slot_ch[0][0] = 0, t.wfm().gainMag = 1; },
         {6530, 6530, 6384, 6384}, -758},
        {"waveform variable 0.5 on word 0", [](Composite &t) {
             manage.ft_slot_ch[0][0] = 0, t.wfm().gainVar = 1, t.wfm().gainVarVal = 0.5f;
         }, {653, 653, 638, 638}, 95},
        {"two-window vector, 75 % bars, 7.5 % setup, X5 on NTSC", [](Composite &t) {
             t.two(0);
             t.p(0).pstDisplay.mode = 1, t.vec().clrColorBar = 1, t.vec().clrSetup = 1, t.vec().gainMag = 1;
         }, {1302, 1302, 7014, 7014}, 0},
        {"vector on PAL-like word 2: no setup, 1.534", [](Composite &t) {
             manage.ft_slot_ch[0][0] = HD_1080P, t.p(0).pstDisplay.mode = 1, t.vec().clrSetup = 1;
         }, {1506, 1506, 1399, 1399}, 0},
        {"status window", [](Composite &t) { t.p(0).pstDisplay.mode = 4; }, {982, 982, 734, 734}, 0},
        {"second model, aspect 0.75: X only", [](Composite &t) {
             manage.comm->model = 1, last_mem->lstSystem.aspect = 2, t.p(0).pstDisplay.mode = 4;
         }, {736, 982, 550, 734}, 0},
    };
    // Each case changes only what it names, so everything a case may touch is put back first and
    // c.set runs last.
    for (const auto &c : cases) {
        manage.comm->model = 0;
        last_mem->lstSystem.aspect = 0;
        manage.ft_slot_ch[0][0] = NTSC;
        p(0).pstDisplay.mode = 0;
        wfm() = T_ANALOG_WFM{};
        vec() = T_ANALOG_VECTOR{};
        single(0);
        // A value no case expects: the 0 of the first case must then have been stored by the call
        // and cannot be a leftover.
        manage.cs_wfm_var_ofs[0] = 12345;
        c.set(*this);
        take_writes();
        ASSERT_EQ(c_core_act_cs_mem_gain(0), 0) << c.what;
        const std::vector<Write> w = take_writes();
        EXPECT_EQ(last(w, 0, {0x222, 0x224, 0x226, 0x228}), c.gains) << c.what;
        if (p(0).pstDisplay.mode == 0) {
            EXPECT_EQ(manage.cs_wfm_var_ofs[0], c.var_ofs) << c.what;
            // In waveform mode the gain setter also rewrites the offsets, since the correction
            // moves the trace vertically. The cast is needed for negative results: 39 - 758 = -719
            // is held in the register as two's complement.
            EXPECT_EQ((int16_t)last(w, 0, {0x284})[0], 39 + c.var_ofs) << c.what << ": the offsets follow";
        } else {
            EXPECT_TRUE(bank(w, 0, 0x280).empty()) << c.what;
        }
    }
}

// ---- offsets -------------------------------------------------------------------------------------

class CompositeOffsets : public Composite {
protected:
    // The sixteen offset words of window w's bank as last written.
    std::vector<uint16_t> words(int window = 0)
    {
        // Each trace takes four words: X, the upper half of X, Y, the upper half of Y. Trace t
        // therefore has X at 4 * t and Y at 4 * t + 2, and a negative X has 0xFFFF in the word
        // after it. Reading drains the recorded writes, so a second call sees only what was
        // written since.
        const std::vector<Write> w = take_writes();
        std::vector<uint16_t> out;
        for (uint32_t r = 0x280; r <= 0x29E; r += 2) {
            const std::vector<uint16_t> v = bank(w, window, r);
            out.push_back(v.empty() ? 0xDEAD : v.back());
        }
        return out;
    }
};

TEST_F(CompositeOffsets, TwoWindowVectorScalesThePositionRoundingHalfAway)
{
    two(0);
    p(0).pstDisplay.mode = 1;
    // Pairs of stored position and the shift expected from it, a factor of 0.8 rounded to the
    // nearest integer: 2 gives 1.6 and so 2, 3 gives 2.4 and so 2, -2 gives -1.6 and so -2.
    for (auto c : {std::make_pair(1, 1), std::make_pair(2, 2), std::make_pair(3, 2), std::make_pair(-2, -2),
                   std::make_pair(100, 80)}) {
        vec().hposValue = (int16_t)c.first;
        vec().vposValue = (int16_t)c.first;
        take_writes();
        ASSERT_EQ(c_core_act_cs_mem_offset(0), 0);
        const std::vector<uint16_t> w = words();
        for (int t = 0; t < 4; t++) {
            EXPECT_EQ((int16_t)w[4 * t], 259 + c.second) << c.first << " trace " << t;
            EXPECT_EQ((int16_t)w[4 * t + 2], 309 + c.second) << c.first << " trace " << t;
        }
    }
}

TEST_F(CompositeOffsets, VectorKnobStepsWithinItsRange)
{
    p(0).pstDisplay.mode = 1;
    vec().hposValue = 98;
    vec().hposEncValue = 25;
    vec().vposValue = -3;
    vec().vposEncValue = -1;
    ASSERT_EQ(c_core_act_cs_mem_offset(0), 0);
    EXPECT_EQ(vec().hposValue, 100) << "98 + 8, limited";
    EXPECT_EQ(vec().vposValue, -4);
    EXPECT_EQ(vec().hposEncValue, 0);
    EXPECT_EQ(vec().vposEncValue, 0);
    std::vector<uint16_t> w = words();
    EXPECT_EQ(w[0], 515 + 100);
    EXPECT_EQ(w[2], 309 - 4);

    // 0x7FFF is not a step count but a request to centre: the position goes from 100 to 0, where a
    // large step would have stayed at the limit.
    vec().hposEncValue = 0x7FFF;
    ASSERT_EQ(c_core_act_cs_mem_offset(0), 0);
    EXPECT_EQ(vec().hposValue, 0);
    EXPECT_EQ(words()[0], 515);
}

TEST_F(CompositeOffsets, WaveformMagnificationOutOfRangeWritesNothing)
{
    // The range check comes before any change of state: the knob step stays pending for a later
    // valid call, and cs_offset keeps its words.
    wfm().sweepMagH = 3;
    wfm().hposEncValue = 1;
    cs_offset = {1, 2, 3, 4, 5, 6, 7, 8};
    take_writes();
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_cs_mem_offset(0), -1); }),
              "ERROR!!:c_core_act_plt_mem:c_core_act_cs_mem_offset()\n");
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(wfm().hposEncValue, 1);
    EXPECT_EQ(cs_offset.x_offset00, 1);
}

TEST_F(CompositeOffsets, ParadePlacesTheWaveformWindowsSideBySide)
{
    single(1);
    for (int w = 0; w < 4; w++)
        p(w).pstDisplay.mode = w == 1 || w == 3 ? 0 : 1;
    wfm(1).spSingle = 1;
    wfm(1).sweepMagH = 2;  // the parade draws at X1
    // Windows 1 and 3 are the waveforms, so the flags and the count of 2 must agree with the modes
    // set above. The two stand 450 apart, 63 and 513.
    manage.disp_4y_wfm[0] = 0, manage.disp_4y_wfm[1] = 1, manage.disp_4y_wfm[2] = 0, manage.disp_4y_wfm[3] = 1;
    manage.count_4y_wfm = 2;
    // The fifth member is the X of slot 10, which this parade does not place; 777 shows that it is
    // written back as it was.
    cs_offset = {1, 2, 3, 4, 777, 6, 7, 8};
    take_writes();
    ASSERT_EQ(c_core_act_cs_mem_offset(1), 0);
    const std::vector<uint16_t> w = words(1);
    EXPECT_EQ(w[0], 63) << "slot 00";
    EXPECT_EQ(w[4], 63) << "slot 01: window 1";
    EXPECT_EQ(w[8], 777) << "slot 10 as before";
    EXPECT_EQ(w[12], 513) << "slot 11: window 3";
    for (int t = 0; t < 4; t++)
        EXPECT_EQ(w[4 * t + 2], 39);
}

TEST_F(CompositeOffsets, WaveformKnobWithTheVariableGainCorrection)
{
    four();
    // One horizontal knob count at this magnification moves the stored position from 0 to 4.
    // Vertically the position becomes 100 and the register gets -4 + 100 + 95 = 191, with the 95
    // added on the way out only.
    wfm().sweepMagH = 1;  // X10: a step of 4
    wfm().hposValueSign = 1;
    wfm().hposEncValue = 1;
    wfm().vposEncValue = 25;
    manage.cs_wfm_var_ofs[0] = 95;
    ASSERT_EQ(c_core_act_cs_mem_offset(0), 0);
    const std::vector<uint16_t> w = words();
    EXPECT_EQ((int16_t)w[0], 1 + 69 - 4500 + 450);
    EXPECT_EQ(w[1], 0xFFFF);
    EXPECT_EQ(wfm().hposValue, 4);
    EXPECT_EQ((int16_t)w[2], -4 + 100 + 95);
    EXPECT_EQ(wfm().vposValue, 100) << "the correction is not stored";
}

// ---- chains ---------------------------------------------------------------------------------------

TEST_F(Composite, VectorDisplayChangeWritesMatrixGainAndOffsetsButNoTables)
{
    // Block transfers are allowed to complete, so the chain cannot end early on one and hide a
    // table load that the last check should catch.
    complete_blocks();
    p(0).pstDisplay.mode = 1;
    take_writes();
    ASSERT_EQ(c_core_act_cs_chg_dep_os(0), 0);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(last(w, 0, {0x206, 0x208}), (std::vector<uint16_t>{0x0201, 0}));
    EXPECT_FALSE(bank(w, 0, 0x222).empty());
    EXPECT_EQ(last(w, 0, {0x288})[0], 515) << "every trace of the vector placed";
    EXPECT_TRUE(bank(w, 0, 0x240).empty());
    EXPECT_TRUE(take_blocks().empty());
}

TEST_F(Composite, AFailingMatrixEndsTheChangeBeforeTheGains)
{
    // The matrix step reads this register before writing it. With no answer the chain stops there,
    // so neither gains nor offsets may reach the bank.
    leave_unanswered(BANK[0] + 0x206);
    take_writes();
    const std::string out = printed([] { EXPECT_EQ(c_core_act_cs_chg_dep_os(0), -1); });
    EXPECT_TRUE(ends_with(out, "ERROR!!:c_core_act_plt_mem:c_core_act_cs_mem_in()\nERROR!!:[2]\n")) << out;
    const std::vector<Write> w = take_writes();
    EXPECT_TRUE(bank(w, 0, 0x222).empty());
    EXPECT_TRUE(bank(w, 0, 0x280).empty());
}

TEST_F(Composite, ConfigurationChainNamesItsFailingStep)
{
    // The count depends on the order of the chain: adding, removing or moving a step that reads
    // cfg1 before the layout bit makes another step fail and changes the name printed.
    leave_unanswered_after(BANK[0] + 0x202, 3);  // the fourth cfg1 read: the layout bit
    const std::string out = printed([] { EXPECT_EQ(c_core_act_cs_set_mem_201(0), -1); });
    EXPECT_TRUE(ends_with(out, "ERROR!!:c_core_act_plt_mem:c_core_act_cs_mem_in()\nERROR!!:c_core_act_cs_mem_cfg1_multi()\n"))
        << out;
}

TEST_F(Composite, WaveformChangeLoadsItsTables)
{
    // The counterpart of the vector change above: the same chain in waveform mode must write the
    // step at 0x240 and send at least one block.
    complete_blocks();
    take_writes();
    ASSERT_EQ(c_core_act_cs_chg_dep_os(0), 0);
    EXPECT_FALSE(bank(take_writes(), 0, 0x240).empty()) << "the step";
    EXPECT_FALSE(take_blocks().empty()) << "the sweep table";
}

}  // namespace
