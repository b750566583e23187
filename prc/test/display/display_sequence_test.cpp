// The image-side change sequences of the display board: which windows a
// layout or format change programs, what each display mode writes, and the
// start-up programming, against a fake register space behind c_core's
// queues.

#include <algorithm>

#include "c_core_act1_sdi_com.h"
#include "display_fixture.h"

namespace {

// Makes the source window of a register value readable from the value itself: the windows get
// contrasts 10 to 13, so a test can tell which window a bank was programmed from, not merely that
// it was written. Tests start in the four-window layout and change it as they need.
class DisplaySequence : public DisplayRegs {
protected:
    void SetUp() override
    {
        DisplayRegs::SetUp();
        for (int w = 0; w < 4; w++) {
            sdi_window(w, 0);
            manage.ft_slot_ch[w][0] = manage.ft_slot_ch[w][1] = 0x001;
            // Each window's waveform contrast tells its writes apart: 1024 + 16 (10 + w).
            p(w).pstWfm.contrast = (int16_t)(10 + w);
        }
        four();
    }
    // Repeats the 10 + w of SetUp, so the two must change together. Window 2 gives 1024 + 16 x 12
    // = 1216.
    static uint16_t contrast_of(int w) { return (uint16_t)(1024 + 16 * (10 + w)); }
    // The register of image bank `bank` (0x70000 form) or display-memory bank, or a shared register.
    static bool in_bank(uint32_t addr, int bank)
    {
        // Indexed by bank, not in address order: banks 2 and 3 lie below 0 and 1. Each memory
        // range starts where its image range ends, so bank 0 covers 0x70000 up to, but not
        // including, 0x78000.
        static const uint32_t image[4] = {0x70000, 0x78000, 0x60000, 0x68000};
        static const uint32_t memory[4] = {0x74000, 0x7C000, 0x64000, 0x6C000};
        return (addr >= image[bank] && addr < image[bank] + 0x4000) || (addr >= memory[bank] && addr < memory[bank] + 0x4000);
    }
};

TEST_F(DisplaySequence, LayoutChangeProgramsTheShownWindows)
{
    two(3);
    act_sdi_img_multi_mode_change(0);
    // The whole list of values is compared, so a second write to the contrast register would fail
    // as well as a wrong one.
    EXPECT_EQ(values(take_writes(), 0x70100), (std::vector<uint16_t>{contrast_of(2)})) << "window 2 in the left column, not window 0";

    four();
    act_sdi_img_multi_mode_change(2);
    const std::vector<DisplayRegs::Write> w = take_writes();
    for (int b = 0; b < 4; b++) {
        static const uint32_t reg[4] = {0x70100, 0x78100, 0x60100, 0x68100};
        EXPECT_EQ(values(w, reg[b]), (std::vector<uint16_t>{contrast_of(b)})) << "bank " << b;
    }
}

TEST_F(DisplaySequence, FormatChangeWritesTheMappedWordThenProgramsTheWindow)
{
    p(1).pstDisplay.mode = 2;
    act_sdi_img_format_change(1, 0x0302);
    const Writes w = pairs(take_writes());
    // An ASSERT, because w[0] on an empty list would be undefined.
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w[0], (std::pair<uint32_t, uint16_t>{0x78020, 0x0202})) << "the family-3 word as family 2";
    // in_bank knows only the bank ranges, so registers below 0x1000 are let through by a condition
    // of their own.
    for (const auto &x : w)
        EXPECT_TRUE(in_bank(x.first, 1) || x.first < 0x1000) << std::hex << x.first << " outside window 1's banks";

    // Single layout, window 2 shown: the shown window is programmed.
    single(2);
    // The call names window 0, yet bank 0 must get the contrast of window 2, the one shown. The
    // format word 0x0001 is expected unchanged, unlike 0x0302 above.
    act_sdi_img_format_change(0, 0x0001);
    const std::vector<DisplayRegs::Write> s = take_writes();
    EXPECT_EQ(values(s, 0x70100), (std::vector<uint16_t>{contrast_of(2)}));
    EXPECT_EQ(values(s, 0x70020), (std::vector<uint16_t>{0x0001}));
}

TEST_F(DisplaySequence, EachModeWritesItsOwnRegisters)
{
    // Registers in `written` must appear at least once with whatever value, those in `not_written`
    // not at all; a register in neither list is not checked.
    struct Mode {
        const char *what;
        int16_t mode;
        std::vector<uint32_t> written, not_written;
    };
    const Mode modes[] = {
        {"waveform", 0, {0x70100, 0x70102, 0x70104}, {0x70200, 0x70300, 0x70340}},
        {"vector: no waveform contrast or intensity", 1, {0x70200, 0x70202, 0x70600, 0x70104}, {0x70100, 0x70102}},
        {"picture: colour, geometry, overlays, histogram", 2,
         {0x70300, 0x7030E, 0x70020, 0x70310, 0x70330, 0x7033A, 0x70320, 0x70322, 0x74204, 0x70324, 0x70326, 0x7032C,
          0x70340, 0x70600},
         {0x70100, 0x70200}},
        {"eye", 5, {0x70500}, {0x70100, 0x70300}},
    };
    // The modes run in turn on the same window, and the writes are taken in each turn, so the
    // absence checks see one mode's writes alone.
    for (const Mode &m : modes) {
        SCOPED_TRACE(m.what);
        p(0).pstDisplay.mode = m.mode;
        act_sdi_img_multi_mode_change_sub(0);
        const Writes w = pairs(take_writes());
        auto wrote = [&](uint32_t a) {
            return std::any_of(w.begin(), w.end(), [a](const std::pair<uint32_t, uint16_t> &x) { return x.first == a; });
        };
        for (uint32_t a : m.written)
            EXPECT_TRUE(wrote(a)) << std::hex << a;
        for (uint32_t a : m.not_written)
            EXPECT_FALSE(wrote(a)) << std::hex << a;
        EXPECT_EQ(w.back().first, 0x70204u) << "the CIE chart's display word last";
    }
}

TEST_F(DisplaySequence, StartUpResetsAndProgramsEachWindow)
{
    // Single layout, a shown window number outside 0..2: window 3 only.
    single(7);
    c_core_act_sdi_init_img();
    const std::vector<DisplayRegs::Write> s = take_writes();
    // 0x68010 lies in bank 3, which must be pulsed although the layout shows a single window.
    EXPECT_EQ(values(s, 0x68010), (std::vector<uint16_t>{1, 0, 1})) << "the layout pulses every bank";
    EXPECT_EQ(values(s, 0x70100), (std::vector<uint16_t>{contrast_of(3)})) << "window 3's settings";

    // The format word: as the slot gives it on SDI and MPEG inputs, as family 2 on composite.
    struct Input {
        const char *what;
        int16_t type;
        uint16_t written;
    };
    // The slot's format word is 0x0302 in all three turns; only the board type differs, so it
    // alone decides between 0x0302 and 0x0202.
    for (const Input &in : {Input{"SDI", BOARD_SDI, 0x0302}, Input{"MPEG", BOARD_MPEG, 0x0302}, Input{"composite", BOARD_CS, 0x0202}}) {
        SCOPED_TRACE(in.what);
        four();
        plug(0, in.type, in.type);
        manage.ft_slot_ch[0][0] = 0x0302;
        c_core_act_sdi_init_img();
        const std::vector<DisplayRegs::Write> w = take_writes();
        ASSERT_FALSE(values(w, 0x70020).empty());
        // Only the first value is compared, since the register is written again later in the
        // sequence.
        EXPECT_EQ(values(w, 0x70020).front(), in.written) << "then the vector histogram's own form";
        EXPECT_EQ(values(w, 0x70010), (std::vector<uint16_t>{1, 0, 1})) << "the bank reset first";
        // The expected write borrows the value actually seen, so this checks the address 0x70012
        // and its place in the order, not the value.
        EXPECT_EQ(w.front(), (DisplayRegs::Write{0x70012, w.front().value})) << "the shown window masked first";
    }
}

}  // namespace
