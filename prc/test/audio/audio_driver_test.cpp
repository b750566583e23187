// The audio unit's register fields: each setter changes only its field of
// the register, in the order and with the conversions the unit expects.

#include <gtest/gtest.h>

#include <functional>

#include "audio_fixture.h"

namespace {

using AudioDriver = AudioUnit;

// One row of the table: registers to preset, one driver call and the writes it must cause. Offsets
// count from the unit's own base, and the loop turns them into addresses with reg().
struct DriverCase {
    const char *what;
    // Presets show which bits a setter must keep. The loop does not reset registers between rows,
    // so a row whose result depends on the old contents sets them itself: channel 5's enable
    // starts from 0x0001, not from the 0xFFFF of the row before, and gives 0x0021.
    std::vector<std::pair<uint32_t, uint16_t>> before;  // register contents first
    std::function<void()> call;
    // Whole register values, not just the changed field, so a disturbed neighbouring bit fails the
    // row.
    std::vector<std::pair<uint32_t, uint16_t>> writes;  // (offset, value) in order
};

// A field is replaced inside the old contents: source 5 goes into bits 8-12 of 0xFFFF, which
// leaves 0xE5FF. Values wider than 16 bits are split over two registers, and the order of the two
// writes is part of the check.
TEST_F(AudioDriver, FieldWritesAndConversions)
{
    const short s = SLOT;
    // Several rows show limits and scaling. Buffer lengths 150 and 200 both give 9600, which is
    // 150 * 64. Block sizes 10000 and 20000 both give 0x00075300, which is 10000 * 48. A gate of
    // -80 is held at -70, which is 0xFFBA as a signed 16-bit word. The float 1.0 is written as its
    // bit pattern 0x3F800000.
    const DriverCase cases[] = {
        {"right source of pair 1, processor 1", {{0x02A, 0xFFFF}},
         [&] { aud_drv_set_input(s, AESEBU_ITEM_DSP_1, AESEBU_ITEM_AUDIO_0_CH_L + 3, 5); }, {{0x02A, 0xE5FF}}},
        {"both sources of pair 2, processor 2", {{0x034, 0xFFFF}},
         [&] { aud_drv_set_input(s, AESEBU_ITEM_DSP_2, AESEBU_ITEM_AUDIO_0_CH_LR + 2, 0x0908); }, {{0x034, 0x0908}}},
        {"peak-hold field back to 0", {{0x558, 0x0F12}}, [&] { aud_drv_set_loud_short_term_proc_peakhold(s, 0); }, {{0x558, 0x0F02}}},
        {"sub-channel mask replaced", {{0x558, 0x3F1E}}, [&] { aud_drv_set_loud_short_term_proc_sub_ch(s, 0xC0); }, {{0x558, 0xC01E}}},
        {"buffer length 150 ms", {}, [&] { aud_drv_set_loud_buffer_length(s, 150); }, {{0x540, 9600}, {0x542, 0}}},
        {"buffer length 200 ms", {}, [&] { aud_drv_set_loud_buffer_length(s, 200); }, {{0x540, 9600}, {0x542, 0}}},
        {"block size 10000 ms", {}, [&] { aud_drv_set_loud_block_size(s, 10000); }, {{0x544, 0x5300}, {0x546, 0x0007}}},
        {"block size 20000 ms", {}, [&] { aud_drv_set_loud_block_size(s, 20000); }, {{0x544, 0x5300}, {0x546, 0x0007}}},
        {"overlap -5", {}, [&] { aud_drv_set_loud_over_lap(s, -5); }, {{0x548, 0}}},
        {"overlap 150", {}, [&] { aud_drv_set_loud_over_lap(s, 150); }, {{0x548, 99}}},
        {"absolute gate -80", {}, [&] { aud_drv_set_loud_abs_gating(s, -80); }, {{0x54A, 0xFFBA}}},
        {"short-term offset 1.0, high word first", {}, [&] { aud_drv_set_loud_short_term_offset(s, 1.0f); },
         {{0x552, 0x3F80}, {0x550, 0x0000}}},
        {"rasterize reference, 24 bits", {{0x3C2, 0xAB00}}, [&] { aud_drv_set_rasterize_referense(s, 0x0CCCCD); },
         {{0x3C0, 0xCCCD}, {0x3C2, 0xAB0C}}},
        {"over level, 32 bits", {}, [&] { aud_drv_set_over_level(s, 0x12345678); }, {{0x3C8, 0x5678}, {0x3CA, 0x1234}}},
        {"input enable of all channels", {}, [&] { aud_drv_set_input_enable(s, AESEBU_ITEM_INPUT_AESEBU_ALL, 0xFFFF); },
         {{0x020, 0xFFFF}}},
        {"input enable of channel 5", {{0x020, 0x0001}}, [&] { aud_drv_set_input_enable(s, 5, 1); }, {{0x020, 0x0021}}},
        {"channel link on writes the bit 0", {{0x026, 0x0113}}, [&] { aud_drv_lissa_meter_ch_link(s, 1); }, {{0x026, 0x0103}}},
        {"channel link off writes the bit 1", {{0x026, 0x0000}}, [&] { aud_drv_lissa_meter_ch_link(s, 0); }, {{0x026, 0x0010}}},
        {"quadrant 1 and 2 of processor 2", {}, [&] { aud_drv_set_lissa_disp_channel(s, AESEBU_ITEM_DSP_2, AESEBU_ITEM_LIS_Q_12_XY, 0x2301); },
         {{0x044, 0x2301}}},
        {"quadrant 3 Y", {{0x042, 0x0000}}, [&] { aud_drv_set_lissa_disp_channel(s, AESEBU_ITEM_DSP_1, AESEBU_ITEM_LIS_Q_3_Y, 7); },
         {{0x042, 0x0070}}},
        {"image centre of processor 2", {{0x04E, 0xFFFF}}, [&] { aud_drv_set_image_disp_channel(s, AESEBU_ITEM_DSP_2, AESEBU_ITEM_IMG_CH_C, 2); },
         {{0x04E, 0xFFF2}}},
        {"processor mode for the loudness mapping", {{0x05A, 0x00FF}}, [&] { aud_drv_set_dsp(s, 18); }, {{0x05A, 0x02FF}}},
        {"processor mode otherwise", {{0x05A, 0x0300}}, [&] { aud_drv_set_dsp(s, 3); }, {{0x05A, 0x0100}}},
        {"quadrant 8 Y centre", {}, [&] { aud_drv_set_quadrant_center_pos(s, AESEBU_ITEM_Q_8_Y, 182); }, {{0x07E, 182}}},
        {"BNC output pair 3 both", {}, [&] { aud_drv_set_bnc_output_select(s, 3, AESEBU_ITEM_AESEBU_CHANNEL_LR, 256 + 514 * 3); },
         {{0x086, 0x0706}}},
        {"error counters cleared, written directly", {}, [&] { aud_drv_reset_error_count(s, 127); }, {{0x4C0, 127}}},
        {"channel-status FIFO 2 reset pulse", {{0x348, 0x0001}}, [&] { aud_drv_reset_c_status_fifo(s, 2); },
         {{0x348, 0x8001}, {0x348, 0x0001}}},
        {"user-data FIFO 15 reset pulse", {}, [&] { aud_drv_reset_u_status_fifo(s, 15); }, {{0x3BC, 0x8000}, {0x3BC, 0x0000}}},
        {"peak-hold clear pulse", {{0x5D0, 0x00FF}}, [&] { aud_drv_clear_loudness_peakhold(s); },
         {{0x5D0, 0x00FF}, {0x5D0, 0xFFFF}, {0x5D0, 0x00FF}}},
        {"serial byte to the Dolby module, written directly", {}, [&] { aud_drv_dolby_e_set_serrial_control(s, 0x1FB); },
         {{0x4A4, 0x00FB}}},
        {"serial read strobed with 0xFF", {}, [&] { aud_drv_dolby_e_get_serrial_control(s); }, {{0x4A4, 0x00FF}}},
    };
    // The lambdas run here, one row after the other, on the same fake registers.
    for (const DriverCase &c : cases) {
        for (const auto &b : c.before)
            set(reg(s, b.first), b.second);
        // Drops the writes logged so far, so that the list taken after the call holds the call's
        // own.
        take_writes();
        c.call();
        std::vector<Write> expected;
        for (const auto &w : c.writes)
            expected.push_back({reg(s, w.first), w.second});
        // Comparing the lists checks number and order as well as values. A reset pulse needs this:
        // FIFO 2 goes 0x8001 and then back to 0x0001, so the final register content alone would
        // not show that the pulse happened.
        EXPECT_EQ(take_writes(), expected) << c.what;
    }
}

// Registers are loaded directly and then read through the driver, with neighbouring bits set where
// a reader has to mask them off.
TEST_F(AudioDriver, ReadersTakeTheirFieldsAndWideValues)
{
    const short s = SLOT;
    set(reg(s, 0x400 + 4 * 3), 0x1234);
    set(reg(s, 0x402 + 4 * 3), 0xAB56);
    // Channel 3's pair lies at 0x40C and 0x40E. The low byte 0x56 of the high word goes above
    // 0x1234.
    EXPECT_EQ(aud_drv_get_level(s, AESEBU_ITEM_DSP_1, 3, 0), 0x561234u) << "bits 8-15 of the high word ignored";
    set(reg(s, 0x450 + 4), 0x0001);
    set(reg(s, 0x452 + 4), 0x0040);
    // Correlation 1 of processor 2 is the pair 0x454 and 0x456, so 0x0040 above 0x0001 gives
    // 0x400001.
    EXPECT_EQ(aud_drv_get_correlation(s, AESEBU_ITEM_DSP_2, 1), 0x400001u);
    set(reg(s, 0x05C), 0xF0F1);
    EXPECT_EQ(aud_drv_get_channel_unlock(s, AESEBU_ITEM_INPUT_AESEBU_ALL), 0xF0F1);
    // A single channel is its own bit of the mask: in 0xF0F1 bit 4 is set and bit 1 is clear.
    EXPECT_EQ(aud_drv_get_channel_unlock(s, 4), 1);
    EXPECT_EQ(aud_drv_get_channel_unlock(s, 1), 0);
    set(reg(s, 0x05A), 0x0280);
    EXPECT_EQ(aud_drv_get_dipsw_status(s, AESEBU_ITEM_DIPSW_B7), 1);
    // Register 0x05A also holds the processor mode in bits 8-9, as the setter rows show, so of
    // 0x0280 just the low byte 0x80 belongs to the switches.
    EXPECT_EQ(aud_drv_get_dipsw_status(s, AESEBU_ITEM_DIPSW_ALL), 0x80);
    set(reg(s, 0x2E0 + 2 * 9), 321);
    EXPECT_EQ(aud_drv_get_error_count_level_over(s, 9), 321);
    set(reg(s, 0x35C), 0x0005);
    T_AESEBU_C_ST st{};
    // The status registers are 4 apart: FIFO 7 is at 0x340 + 4 * 7 = 0x35C.
    EXPECT_EQ(aud_drv_get_c_status(s, 7, &st), 1);
    EXPECT_EQ(st.empt, 1);
    EXPECT_EQ(st.full, 0);
    set(reg(s, 0x382 + 4 * 2), 0x17A5);
    T_AESEBU_U_ST_DT dt{};
    // One register carries both results: the low byte 0xA5 is the data and the high byte 0x17 is
    // the position 23.
    EXPECT_EQ(aud_drv_get_u_data(s, 2, &dt), 0xA5);
    EXPECT_EQ(dt.pos, 23);
    set(reg(s, 0x058), 0x0375);
    T_AESEBU_DOLBY_E_STATUS ds{};
    // 0x0375 is taken apart by nibbles: 5 is returned, 7 is bsf, and the two set bits of the 3 are
    // vfs and err.
    EXPECT_EQ(aud_drv_dolby_e_get_status(s, &ds), 5);
    EXPECT_EQ(ds.vfs, 1);
    EXPECT_EQ(ds.err, 1);
    EXPECT_EQ(ds.bsf, 7);
    set(reg(s, 0x59C), 0x57FF);
    // The count is the low 11 bits of 0x57FF. The flags come from the 5 in the top nibble, where
    // two bits are set and two are clear.
    EXPECT_EQ(aud_drv_get_loud_long_term_rl_status_count(s, 0), 0x7FF);
    EXPECT_EQ(aud_drv_get_loud_long_term_rl_status_empty(s, 0), 1);
    EXPECT_EQ(aud_drv_get_loud_long_term_rl_status_set(s, 0), 1);
    EXPECT_EQ(aud_drv_get_loud_long_term_rl_status_full(s, 0), 0);
    // The number -2 in 64-bit two's complement, lowest word first, as the registers 0x5A8 to 0x5AE
    // hold it.
    const uint16_t minus_two[4] = {0xFFFE, 0xFFFF, 0xFFFF, 0xFFFF};
    for (int k = 0; k < 4; k++)
        set(reg(s, 0x5A8 + 2 * k), minus_two[k]);
    // The four words must be joined as a signed number before the conversion to double; taken as
    // unsigned they would give about 1.8e19.
    EXPECT_EQ(aud_drv_get_loud_long_term_elem_rr(s, 0), -2.0);
}

// Every level, peak and correlation of both signal processors comes from its
// own register pair: with each register of 0x400-0x49E holding its own
// offset, a reader that addresses another channel's or the other
// processor's registers reads another number.
TEST_F(AudioDriver, EachProcessorsLevelsPeaksAndCorrelationsAreTheirOwnRegisters)
{
    const short s = SLOT;
    // Bits 8-15 of a high register are not the value's.
    const auto word = [](uint32_t offset) { return 0xA000u | offset; };
    // Registers are 16 bits wide at even offsets, hence the step of 2.
    for (uint32_t offset = 0x400; offset < 0x4A0; offset += 2)
        set(reg(s, offset), (uint16_t)word(offset));
    // The expected value keeps the whole low word but just the low byte of the high one. For 0x400
    // the words are 0xA400 and 0xA402, which give 0x02A400.
    const auto value_at = [&](uint32_t low) { return (word(low + 2) & 0xFF) << 16 | word(low); };
    // The six ranges follow each other without a gap from 0x400 to 0x49F: eight values of 4 bytes
    // take 0x20, four take 0x10.
    const struct {
        const char *what;
        int dsp, count;
        uint32_t first, step;
        std::function<uint32_t(int dsp, int n)> read;
    } readers[] = {
        {"level", AESEBU_ITEM_DSP_1, 8, 0x400, 4, [&](int d, int n) { return aud_drv_get_level(s, d, n, 0); }},
        {"level", AESEBU_ITEM_DSP_2, 8, 0x420, 4, [&](int d, int n) { return aud_drv_get_level(s, d, n, 0); }},
        {"correlation", AESEBU_ITEM_DSP_1, 4, 0x440, 4, [&](int d, int n) { return aud_drv_get_correlation(s, d, n); }},
        {"correlation", AESEBU_ITEM_DSP_2, 4, 0x450, 4, [&](int d, int n) { return aud_drv_get_correlation(s, d, n); }},
        {"peak", AESEBU_ITEM_DSP_1, 8, 0x460, 4, [&](int d, int n) { return aud_drv_get_peak_level(s, d, n); }},
        {"peak", AESEBU_ITEM_DSP_2, 8, 0x480, 4, [&](int d, int n) { return aud_drv_get_peak_level(s, d, n); }},
    };
    for (const auto &r : readers)
        for (int n = 0; n < r.count; n++)
            EXPECT_EQ(r.read(r.dsp, n), value_at(r.first + r.step * n))
                << r.what << " of processor " << r.dsp + 1 << ", channel " << n;
}

// Full scale is the largest positive 24-bit number, and a 16-bit level is left-aligned with a zero
// low byte. At -20 dB the factor is 0.1: 838860.7 rounds up to 0x0CCCCD, and 3276.7 rounds up to
// 0x0CCD before the shift.
TEST(AudioLevels, DbfsToTheUnitsTwentyFourBitWords)
{
    EXPECT_EQ(conv_dbfs_to_24bits(0, 24), 0x7FFFFFu);
    EXPECT_EQ(conv_dbfs_to_24bits(0, 16), 0x7FFF00u);
    EXPECT_EQ(conv_dbfs_to_24bits(-20, 24), 0x0CCCCDu);
    EXPECT_EQ(conv_dbfs_to_24bits(-20, 16), 0x0CCD00u);
}

}  // namespace
