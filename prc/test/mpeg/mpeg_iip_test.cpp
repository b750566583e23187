// The ISDB-T IIP parser over a capture area of our own making, and the TS
// packets per OFDM frame derived from its TMCC fields (no Debian package
// reads IIPs: the counts are those of the ARIB tables).

#include <gtest/gtest.h>

#include "c_core_act5_mpeg_sub.h"
#include "isdb_bts.h"

namespace {

// The parser fetches its bytes through a plain function pointer that carries no context, so the
// capture area has to be a file-level variable.
isdb_bts::Bytes area;
// Ignores the slot and reads 0 past the end, so a parser that runs beyond the area gets zeros
// instead of invalid memory.
uint8_t area_byte(short, uint32_t rel) { return rel < area.size() ? area[rel] : 0; }

// Builds the area for f, then parses it into a fresh packet. The packet is not initialised by its
// declaration, so initDataIipPacket() must run before the parser, which leaves some fields as they
// were.
ST_IIP_PACKET parsed(const isdb_bts::Iip &f)
{
    area = isdb_bts::iip_area(f);
    ST_IIP_PACKET iip;
    initDataIipPacket(&iip);
    getAndParseIIP(0, &iip, area_byte);
    return iip;
}

TEST(IipParser, TmccNetworkSynchronisationAndIsdbtInformation)
{
    isdb_bts::Iip f;
    // A layer is given as modulation, coding rate, time interleaving and segments. Layer A keeps
    // its default of {3, 2, 2, 12}, and layer C stays unused.
    f.layers[1] = {2, 0, 1, 1};
    // The fields are the ID, renewal flag, static-delay flag, offset polarity and time offset. The
    // flags differ between the two entries, so a mix-up of fields or entries shows, and 70000
    // needs more than 16 bits.
    f.equipment = {{0x123, 1, 0, 1, 4000}, {0x456, 0, 1, 0, 70000}};
    const ST_IIP_PACKET iip = parsed(f);
    EXPECT_EQ(iip.is_valid, 1);
    EXPECT_EQ(iip.packet_head.pid, 0x1FF0);
    EXPECT_EQ(iip.packet_head.is_valid, 0);
    EXPECT_EQ(iip.iip_packet_pointer, 1);
    const ST_MOD_CTRL_CFG_INFO &m = iip.mcc_info;
    EXPECT_EQ(m.TMCC_sync_word, 1);
    EXPECT_EQ(m.gi_info.init_timing_indicator, 0xF);
    EXPECT_EQ(m.gi_info.current_mode, 3);
    EXPECT_EQ(m.gi_info.current_GI, 2);
    EXPECT_EQ(m.tmcc_info.count_down_index, 0xF);
    const ST_LAYER_PARAM &a = m.tmcc_info.current_cfg_info.layerA_param, &b = m.tmcc_info.current_cfg_info.layerB_param;
    EXPECT_EQ((std::vector<int>{a.modulation_scheme, a.coding_rate_of_inner_code, a.length_of_time_inter_leaving,
                                a.number_of_segments, a.is_valid}),
              (std::vector<int>{3, 2, 2, 12, 1}));
    EXPECT_EQ((std::vector<int>{b.modulation_scheme, b.coding_rate_of_inner_code, b.length_of_time_inter_leaving,
                                b.number_of_segments}),
              (std::vector<int>{2, 0, 1, 1}));
    EXPECT_EQ(m.tmcc_info.current_cfg_info.layerC_param.is_valid, 0);
    EXPECT_EQ(m.tmcc_info.next_cfg_info.layerA_param.number_of_segments, 12);
    EXPECT_EQ(m.tmcc_info.phase_correct, 7);
    EXPECT_EQ(m.crc, 0x12345678u);
    EXPECT_EQ(iip.branch_number, 1);
    EXPECT_EQ(iip.last_branch_number, 2);
    const ST_NET_SYNC_INFO &n = iip.net_sync_info;
    EXPECT_EQ(n.sync_time_stamp, 123456.0);
    EXPECT_EQ(n.max_delay, 789.0);
    // Two entries of five bytes each.
    EXPECT_EQ(n.equip_loop_length, 10u);
    EXPECT_EQ(n.equip_info[1].equipment_id, 0x456);
    EXPECT_EQ(n.equip_info[0].renewal_flag, 1);
    EXPECT_EQ(n.equip_info[1].static_delay_flag, 1);
    EXPECT_EQ(n.equip_info[0].time_offset_polarity, 1);
    EXPECT_EQ(n.equip_info[1].time_offset, 70000.0);
    // The loop has only two entries; the third keeps its initial value.
    EXPECT_EQ(n.equip_info[2].equipment_id, 0xFFFF);
    EXPECT_EQ(n.crc, 0x9ABCDEF0u);
    EXPECT_EQ(iip.isdbtInfo.TMCC_identifier, 2);
    EXPECT_EQ(iip.isdbtInfo.TSP_counter, 0x123);
    EXPECT_EQ(iip.isdbtInfo.AC_data, 0x11223344u);
    // Mode 3 with guard interval 2 has 4608 packets per frame. Layer A takes 54 * 4 per segment,
    // times 12 segments, which is 2592; layer B takes 24 * 4 for its one segment, 96. The 1920
    // left over are the invalid packets.
    EXPECT_EQ(iip.ts_analyze_param.frm_packet, 4608u);
    EXPECT_EQ(iip.ts_analyze_param.layerA_packet, 2592u);
    EXPECT_EQ(iip.ts_analyze_param.layerB_packet, 96u);
    EXPECT_EQ(iip.ts_analyze_param.layerInval_packet, 4608u - 2592 - 96);
    EXPECT_EQ(iip.iipError.iip_cycle, 1) << "cleared, not read by the parser";

    // AC data marked invalid; a synchronisation ID other than 0 keeps only the ID.
    f.ac_inval = 1;
    // The first parse gave a loop length of 10 and a real CRC. With the ID at 1 these read 0 and
    // 0xFFFF, so the body behind the ID was not taken over.
    f.sync_id = 1;
    const ST_IIP_PACKET other = parsed(f);
    EXPECT_EQ(other.isdbtInfo.AC_data, 0xFFFFu);
    EXPECT_EQ(other.net_sync_info.sync_id, 1);
    EXPECT_EQ(other.net_sync_info.equip_loop_length, 0u);
    EXPECT_EQ(other.net_sync_info.crc, 0xFFFFu);
}

TEST(IipParser, PacketCountsPerFrame)
{
    // A default-constructed layer counts as not in use: no packets and not valid.
    const isdb_bts::Layer unused{}, a64{3, 2, 2, 12};
    struct Case {
        const char *what;
        uint8_t mode, gi;
        isdb_bts::Layer a, b;
        uint32_t frame, inval;
        int inval_valid;
        uint32_t a_packets;
        int a_valid;
    };
    // A bad modulation or coding rate makes the layer invalid, while 15 segments leave it valid
    // with 0 packets. Mode 0 gives no frame size, so nothing is valid. In the last case each layer
    // has 21 * 3 * 13 = 819 packets; the two together exceed the frame's 1056, so the remainder is
    // 0 and marked invalid although layer A keeps its own count.
    const Case cases[] = {
        {"mode 3, 1/8", 3, 2, a64, unused, 4608, 4608 - 2592, 1, 2592, 1},
        {"mode 3, 1/4", 3, 3, unused, unused, 5120, 5120, 1, 0, 0},
        {"mode 1, 1/32", 1, 0, unused, unused, 1056, 1056, 1, 0, 0},
        {"modulation 7", 3, 2, {7, 2, 2, 12}, unused, 4608, 4608, 1, 0, 0},
        {"modulation 5", 3, 2, {5, 2, 2, 12}, unused, 4608, 4608, 1, 0, 0},
        {"coding rate 5", 3, 2, {3, 5, 2, 12}, unused, 4608, 4608, 1, 0, 0},
        {"segments 15", 3, 2, {3, 2, 2, 15}, unused, 4608, 4608, 1, 0, 1},
        {"mode 0", 0, 2, a64, unused, 0, 0, 0, 0, 0},
        {"more than the frame", 1, 0, {3, 4, 2, 13}, {3, 4, 2, 13}, 1056, 0, 0, 21 * 3 * 13, 1},
    };
    for (const Case &c : cases) {
        // A new description for each case keeps layer C at its default, which the last check
        // relies on.
        isdb_bts::Iip f;
        f.mode = c.mode, f.gi = c.gi;
        f.layers[0] = c.a, f.layers[1] = c.b;
        const ST_TS_ANALYZE_PARAM t = parsed(f).ts_analyze_param;
        EXPECT_EQ(t.frm_packet, c.frame) << c.what;
        EXPECT_EQ(t.layerInval_packet, c.inval) << c.what;
        EXPECT_EQ(t.layerInval_is_valid, c.inval_valid) << c.what;
        EXPECT_EQ(t.layerA_packet, c.a_packets) << c.what;
        EXPECT_EQ(t.layerA_is_valid, c.a_valid) << c.what;
        EXPECT_EQ(t.layerC_is_valid, 0) << c.what;
    }
}

// Every mode, guard interval, modulation and coding rate against the TS
// packets per OFDM frame of ARIB STD-B31 (whole frame; one segment, mode 1).
TEST(IipParser, PacketCountsOfEveryTransmissionParameter)
{
    // Rows are modes 1 to 3, columns the guard intervals 1/32, 1/16, 1/8 and 1/4. Mode 1 is 1024
    // packets plus the guard share, for instance 1024 * 9 / 8 = 1152, and each further mode
    // doubles it.
    const uint32_t frame[3][4] = {{1056, 1088, 1152, 1280}, {2112, 2176, 2304, 2560}, {4224, 4352, 4608, 5120}};
    // Rows are the modulations and columns the coding rates. The first two modulations carry the
    // same number of packets, the third twice and the fourth three times as many.
    const uint32_t segment_mode1[4][5] = {
        {12, 16, 18, 20, 21}, {12, 16, 18, 20, 21}, {24, 32, 36, 40, 42}, {36, 48, 54, 60, 63}};
    // Packets per segment double with each mode, as the frame does, so one table for mode 1 is
    // enough.
    const uint32_t mode_scale[3] = {1, 2, 4};
    for (uint8_t mode = 1; mode <= 3; mode++)
        for (uint8_t gi = 0; gi < 4; gi++)
            for (uint8_t mod = 0; mod < 4; mod++)
                for (uint8_t rate = 0; rate < 5; rate++) {
                    isdb_bts::Iip f;
                    f.mode = mode, f.gi = gi;
                    // Layers A and B share 12 and 1 segments, 13 in all, so both layer counts and
                    // the remainder follow from one per-segment number.
                    f.layers[0] = {mod, rate, 2, 12};
                    f.layers[1] = {mod, rate, 2, 1};
                    const ST_TS_ANALYZE_PARAM t = parsed(f).ts_analyze_param;
                    // For mode 3, modulation 3 and rate 2 this is 54 * 4 = 216, so layer A has
                    // 2592 packets and layer B 216. With guard interval 2 the remainder is 4608 -
                    // 2808 = 1800.
                    const uint32_t per_segment = segment_mode1[mod][rate] * mode_scale[mode - 1];
                    // Names the combination in a failure message, since 240 of them pass through
                    // the same checks.
                    const std::string what = "mode " + std::to_string(mode) + ", GI " + std::to_string(gi) +
                                             ", modulation " + std::to_string(mod) + ", rate " + std::to_string(rate);
                    EXPECT_EQ(t.frm_packet, frame[mode - 1][gi]) << what;
                    EXPECT_EQ(t.layerA_packet, 12 * per_segment) << what;
                    EXPECT_EQ(t.layerB_packet, per_segment) << what;
                    // The remainder cannot go below zero here: even the tightest case, mode 1 with
                    // guard interval 0, modulation 3 and rate 4, uses 13 * 63 = 819 of 1056
                    // packets. That is why it is expected to be valid throughout.
                    EXPECT_EQ(t.layerInval_packet, frame[mode - 1][gi] - 13 * per_segment) << what;
                    EXPECT_EQ(t.layerA_is_valid, 1) << what;
                    EXPECT_EQ(t.layerInval_is_valid, 1) << what;
                }
}

}  // namespace
