// The MPEG unit's register driver: what each operation writes, the request
// shadow, the field writes that keep a register's other bits, the presence
// readers and the byte readers of the capture areas.

#include <gtest/gtest.h>

#include <functional>

#include "mpeg_fixture.h"

namespace {

using MpegDriver = MpegUnits;

// One operation and the complete list of writes it must make. The lists are compared whole, so an
// extra write, a missing one or a swapped order fails, and an empty list means the operation must
// write nothing.
struct WriteCase {
    const char *what;
    std::function<void()> call;
    std::vector<std::pair<uint32_t, uint16_t>> writes;  // (offset, value) in order
};

TEST_F(MpegDriver, OperationsWriteTheirRegisters)
{
    // For the PID registers a last argument of 1 puts 0x2000 on top of the PID, which disables it:
    // 0x1FF0 becomes 0x3FF0. The area PIDs take the flag the other way round: area 0 with 1 writes
    // plain 0x30, while area 11 with 0 writes 0x2030 at 232 + 2 * 11 = 254.
    const WriteCase cases[] = {
        {"IIP PID disabled", [] { mpeg_drv_set_section_meas_pid(S, MPEG_ITEM_IIP, 0x1FF0, 1); }, {{304, 0x3FF0}}},
        {"NULL goes to the shared register", [] { mpeg_drv_set_section_meas_pid(S, MPEG_ITEM_NULL, 8191, 0); },
         {{322, 8191}}},
        {"TOT PID", [] { mpeg_drv_set_section_meas_pid(S, MPEG_ITEM_TOT, 20, 1); }, {{344, 0x2014}}},
        {"video decode PID", [] { mpeg_drv_set_pid_decode_target(S, MPEG_ITEM_DEC_VIDEO, 0x100, 0); }, {{258, 0x100}}},
        {"bit-rate PID 8", [] { mpeg_drv_set_bitrate_meas_pid(S, MPEG_ITEM_PID_08, 5, 1); }, {{302, 0x2005}}},
        {"bit-rate of an item without a register", [] { mpeg_drv_set_bitrate_meas_pid(S, MPEG_ITEM_PAT, 5, 0); },
         {{288, 5}}},
        {"NIT table ids", [] { mpeg_drv_set_section_table_id(S, MPEG_ITEM_NIT); }, {{374, 0x4140}}},
        {"no filter for PCR", [] { mpeg_drv_set_section_table_id(S, MPEG_ITEM_PCR); }, {}},
        {"EIT other schedule period", [] { mpeg_drv_set_section_period_error_permissible_range(S, MPEG_ITEM_EIT_OTHER_SCHEDULE, 50, 0); },
         {{784, 50}}},
        {"period of an item without a register", [] { mpeg_drv_set_section_period_error_permissible_range(S, MPEG_ITEM_TS, 7, 1); },
         {{512, 0x2007}}},
        {"area 11 with en 0: the flag added", [] { mpeg_drv_set_target_pid_sec_area(S, 0x30, 11, 0); },
         {{254, 0x2030}}},
        {"area PID enabled", [] { mpeg_drv_set_target_pid_sec_area(S, 0x30, 0, 1); }, {{232, 0x30}}},
        {"eye correction loaded", [] { mpeg_drv_set_eye_correction(S, 0x55); }, {{32, 0x55}, {34, 1}, {34, 0}}},
        {"low boost", [] { mpeg_drv_set_dolby_ac3_lboost_scaling(S, 0x00123456); }, {{868, 0x12}, {870, 0x3456}}},
        {"high cut: both halves to one register", [] { mpeg_drv_set_dolby_ac3_hcut_scaling(S, 0x00123456); },
         {{866, 0x12}, {866, 0x3456}}},
        {"PID-change reset", [] { mpeg_drv_reset(S, MPEG_ITEM_RESET_PID_CHANGE, 1); }, {{24, 1}}},
    };
    for (const WriteCase &c : cases) {
        // Empties the write log first, so that nothing written by the set-up or the case before
        // counts for this one.
        take_writes();
        c.call();
        const std::vector<Write> w = take_writes();
        std::vector<std::pair<uint32_t, uint16_t>> got;
        // Addresses are taken relative to the slot's register 0, which lets the table name plain
        // register offsets whatever slot S is.
        for (const Write &x : w)
            got.push_back({x.addr - reg(S, 0), x.value});
        EXPECT_EQ(got, c.writes) << c.what;
    }
}

TEST_F(MpegDriver, ReadRequestsKeepTheirShadow)
{
    // Each request changes one bit and writes the whole word again. Bits 0x0010, 0x0100 and 0x8000
    // add up to 0x8110, and dropping the first leaves 0x8100, so requests still pending survive
    // the others' writes.
    mpeg_drv_set_read_request(S, MPEG_ITEM_REQ_READ_ERROR, 1);
    mpeg_drv_set_read_request(S, MPEG_ITEM_REQ_READ_BITRATE, 1);
    mpeg_drv_set_read_request(S, MPEG_ITEM_REQ_READ_IIP, 1);
    mpeg_drv_set_read_request(S, MPEG_ITEM_REQ_READ_ERROR, 0);
    EXPECT_EQ(values(take_writes(), reg(S, 832)), (std::vector<uint16_t>{0x0010, 0x0110, 0x8110, 0x8100}));
    mpeg_drv_set_read_request(0, MPEG_ITEM_REQ_READ_PAT, 1);
    mpeg_drv_reset_read_request();
    std::vector<Write> w = take_writes();
    // The reset must write 834 exactly once, with 0, in each of the four windows, not just in
    // those of the slots that had a request pending.
    for (int s = 0; s < 4; s++)
        EXPECT_EQ(values(w, reg(s, 834)), std::vector<uint16_t>{0}) << "every slot window, slot " << s;
    // Had the reset left the old 0x8100 in the shadow, this request would write 0x8102 instead of
    // 0x0002.
    mpeg_drv_set_read_request(S, MPEG_ITEM_REQ_READ_PMT, 1);
    EXPECT_EQ(values(take_writes(), reg(S, 832)), std::vector<uint16_t>{0x0002}) << "the shadow was cleared";
}

TEST_F(MpegDriver, FieldWritesKeepTheOtherBits)
{
    // Register 864 is shared: the mode sits in the low bits, the down-mix in bit 4. Each setter
    // has to replace its own field only.
    mpeg_drv_set_dolby_ac3_mode(S, 2);
    mpeg_drv_set_dolby_ac3_downmix(S, 0);
    EXPECT_EQ(stored(reg(S, 864)), 0x0002) << "the mode stays past the down-mix write";
    mpeg_drv_set_dolby_ac3_downmix(S, 1);
    EXPECT_EQ(stored(reg(S, 864)), 0x0012);
    // Going from mode 2 to mode 1 shows that the old field is cleared first: just OR-ing the new
    // mode in would leave 0x0013.
    mpeg_drv_set_dolby_ac3_mode(S, 1);
    EXPECT_EQ(stored(reg(S, 864)), 0x0011);
    mpeg_drv_set_pmt_count(S, 10);
    mpeg_drv_set_bitrate_average_count(S, 10);
    EXPECT_EQ(stored(reg(S, 768)), 10);
    EXPECT_EQ(stored(reg(S, 770)), 10);
}

TEST_F(MpegDriver, AllPidListAppendsAndStopsAtItsEnd)
{
    // A list entry is one 16-bit word with the PID in its low 13 bits and 0x2000 as the presence
    // flag, which must not show up in the stored PID.
    for (int i = 0; i < 5; i++)
        put_word(S, 3088 + 2 * i, (uint16_t)(0x2000 | (0x100 + i)));
    // A zero word ends the list.
    put_word(S, 3098, 0);
    T_MANAGE_BR_AREA area;
    // The structure is not initialised, so every entry gets a marker that shows later which ones
    // were written.
    for (uint16_t &p : area.pid)
        p = 0xFFFF;
    // The count is also the index of the next free entry: the five PIDs go to 11 to 15 and the
    // count ends at 16.
    area.target_count = 11;
    mpeg_drv_get_detect_all_pid_bitrate(S, &area);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(area.pid[11 + i], 0x100 + i);
    EXPECT_EQ(area.pid[16], 0xFFFF);
    EXPECT_EQ(area.target_count, 16);

    // A list longer than the room left: the last entry is the last written.
    struct Guarded {
        // The word behind the structure catches a write that runs past its end.
        T_MANAGE_BR_AREA area;
        uint16_t after;
    } g;
    g.after = 0xABCD;
    for (uint16_t &p : g.area.pid)
        p = 0xFFFF;
    // Only entries 125, 126 and 127 are free, so 0x100, 0x101 and 0x102 are stored and the
    // remaining two PIDs of the list are dropped.
    g.area.target_count = 125;
    mpeg_drv_get_detect_all_pid_bitrate(S, &g.area);
    EXPECT_EQ(g.area.pid[127], 0x102);
    EXPECT_EQ(g.area.target_count, 128) << "a full list counts what it stored";
    EXPECT_EQ(g.after, 0xABCD) << "nothing written past the list";
}

TEST_F(MpegDriver, PresenceWordsAndBitMap)
{
    // Each PID here has a three-bit field, presence in the lowest bit and the layer in the two
    // above. 6 is binary 110, absent in layer 3; 5 is 101, present in layer 2.
    put_word(S, 3072, 0x0001 | 0x0006 << 9 | 0x0005 << 6);  // PID 0; 0x1FF0 layer C absent; 0x10 present, layer B
    put_word(S, 3078, 0x0003 << 3);                           // 0x26 present, layer A
    EXPECT_EQ(mpeg_drv_get_detect_def_pid(S, 0), 1);
    EXPECT_EQ(mpeg_drv_get_detect_def_pid(S, 0x1FF0), 0);
    EXPECT_EQ(mpeg_drv_get_layer_def_pid(S, 0x1FF0), 3);
    EXPECT_EQ(mpeg_drv_get_detect_def_pid(S, 0x10), 1);
    EXPECT_EQ(mpeg_drv_get_layer_def_pid(S, 0x10), 2);
    EXPECT_EQ(mpeg_drv_get_detect_def_pid(S, 0x26), 1);
    EXPECT_EQ(mpeg_drv_get_layer_def_pid(S, 0x26), 1);
    EXPECT_EQ(mpeg_drv_get_detect_def_pid(S, 0x25), 0) << "not among the status words";
    EXPECT_EQ(mpeg_drv_get_layer_def_pid(S, 0x25), 0);

    // In the list of other PIDs, 0x2000 marks presence and the top two bits hold the layer. The
    // layer is reported even when the presence bit is clear.
    put_word(S, 3088, 0x2000 | 0x0100);
    put_word(S, 3090, 0xC000 | 0x0200);  // listed, not present, layer 3
    put_word(S, 3092, 0);
    EXPECT_EQ(mpeg_drv_get_detect_undef_pid(S, 0x100), 1);
    EXPECT_EQ(mpeg_drv_get_detect_undef_pid(S, 0x200), 0);
    EXPECT_EQ(mpeg_drv_get_layer_undef_pid(S, 0x200), 3);
    EXPECT_EQ(mpeg_drv_get_detect_undef_pid(S, 0x300), 0);
    // No word written above lists 0x1FFF, yet it reads as present in layer 3: this PID is answered
    // without a list entry.
    EXPECT_EQ(mpeg_drv_get_detect_undef_pid(S, 0x1FFF), 1);
    EXPECT_EQ(mpeg_drv_get_layer_undef_pid(S, 0x1FFF), 3);

    // The same offsets are now read as a bit map with one bit per PID, so the status words above
    // have to go first. PID 0x123 is 291, which is bit 3 of word 18, at 3072 + 36.
    clear_image(S, 3072, 1024);
    put_word(S, 3072 + 2 * (0x123 / 16), (uint16_t)(1u << (0x123 % 16)));
    EXPECT_EQ(mpeg_drv_get_detect_pid(S, 0x123), 1);
    EXPECT_EQ(mpeg_drv_get_detect_pid(S, 0x122), 0);
    // A number wider than 13 bits must not be cut down to 0x123, whose bit is set.
    EXPECT_EQ(mpeg_drv_get_detect_pid(S, 0x2123), 0);
}

TEST_F(MpegDriver, ByteReadersEndAtTheirArea)
{
    put_image(S, 0x1000, {0x00, 0xB0, 0x0D, 0x12, 0x34, 0xC1});
    EXPECT_EQ(mpeg_drv_get_1byte_data_pat(S, 4), 0x34) << "the upper half of the word at 4100";
    EXPECT_EQ(mpeg_drv_get_1byte_data_pat(S, 5), 0xC1) << "its lower half";
    // 0x1400 is 0x1000 + 1024, so a PAT reader without a bounds check would return 0x55 for byte
    // 1024.
    put_image(S, 0x1400, {0x55, 0x66});  // the PMT area just after the PAT area
    EXPECT_EQ(mpeg_drv_get_1byte_data_pat(S, 1024), 0) << "past the PAT area";
    EXPECT_EQ(mpeg_drv_get_1byte_data_pmt(S, 1), 0x66);
    // The extended areas lie 0x400 apart from 0x2000, which puts area 3 at 0x2C00. The reader
    // takes the byte offset before the area number, and its areas run from 0 to 11.
    put_image(S, 0x2000 + 0x400 * 3, {0x02, 0xB0});
    EXPECT_EQ(mpeg_drv_get_1byte_data_ext_section_area(S, 1, 3), 0xB0);
    EXPECT_EQ(mpeg_drv_get_1byte_data_ext_section_area(S, 1, 12), 0) << "no area 12";
}

}  // namespace
