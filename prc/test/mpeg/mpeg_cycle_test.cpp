// The 992 ms cycle on a generation-2 board whose stream carries two
// programmes (H.264 with AC-3, MPEG-2 video with MPEG-1 audio), a NIT on
// PID 16, a CAT, an SDT and a BIT: the board hands out each capture the
// cycle asks for, the tables of the PID it is told to dump and the PMT of
// each PID given an extended area.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act5_mpeg_sub_plt_mem.h"
#include "c_core_gui.h"
#include "ipc_msg.h"
#include "mpeg_fixture.h"

namespace {

class MpegCycle : public MpegUnits {
protected:
    void SetUp() override
    {
        MpegUnits::SetUp();
        pat = section(0x00, 0x0001, pat_body({{0, 0x10}, {1, 0x100}, {2, 0x200}}));
        pmt1 = section(0x02, 1, pmt_body(0x101, {}, {{0x1B, 0x101, {}}, {0x81, 0x102, {}}}));
        pmt2 = section(0x02, 2, pmt_body(0x201, ca_descriptor(0x210), {{0x02, 0x201, {}}, {0x03, 0x202, {}}}));
        Bytes nit_body = {0xF0, 0x00};
        u16(nit_body, 0xF006);
        u16(nit_body, 0x0001);
        u16(nit_body, 0x7FE0);
        u16(nit_body, 0xF000);
        tables = {
            {0x100, pmt1},
            {0x200, pmt2},
            {1, section(0x01, 0xFFFF, ca_descriptor(0x300))},
            {16, section(0x40, 0x7FE0, nit_body)},
            {17, section(0x42, 0x0001, {0x7F, 0xE0, 0xFF, 0x00, 0x10, 0xFC, 0x80, 0x00})},
            {36, section(0xC4, 0x7FE0, {0xF0, 0x00, 0x40, 0xF0, 0x00})},
        };
        capture_tables();
        mpeg_board(S, 0x0121, 0x0102, 0x0110);
        complete_blocks();
        printed([&] { act_mpeg_init(last_mem); });
        offer(S, 0x001F, 0x0FFF);  // PAT, PMT, packet, section, error; every area
        put_word(S, 3072, 0x0001 | 0x0008 | 0x0040 | 0x1000);  // PAT, CAT, NIT, null packets
        put_word(S, 3074, 0x0001 | 0x0200);                    // SDT, BIT
        const uint16_t others[] = {0x100, 0x101, 0x102, 0x200, 0x201, 0x202, 0x300};
        for (size_t i = 0; i < 7; i++)
            put_word(S, 3088 + 2 * (uint32_t)i, (uint16_t)(0x2000 | others[i]));
        put_image(S, 0x1000, pat);
        put_image(S, 0x1400, pmt1);
    }
    // Cycles until `done` holds, at most n; the cycles run.
    template <class Done>
    int cycles_until(Done done, int n = 20)
    {
        for (int i = 1; i <= n; i++) {
            out += printed([&] { c_core_act_mpeg_control_main(S); });
            if (done())
                return i;
        }
        return -1;
    }
    const ST_MPEG_CONTROL &ctl() { return seg().control[S]; }
    Bytes pat, pmt1, pmt2;
    std::string out;  // what the cycles printed
};

TEST_F(MpegCycle, SemiAutomaticSearchDecodesTheFirstProgrammesAudio)
{
    ASSERT_GT(cycles_until([&] { return ctl().nodeDecAudio.pid == 0x102; }), 0);
    EXPECT_EQ(ctl().decodeStatus, T_MPEG_DECODE_SEQ::EXIT_VIDEO_MISSING) << "H.264 is not decodable";
    EXPECT_EQ(stored(reg(S, 256)), 0x100) << "programme 1's PMT decoded";
    EXPECT_EQ(stored(reg(S, 258)), 0x2000) << "no video";
    EXPECT_EQ(stored(reg(S, 260)), 0x102) << "the AC-3 stream";
    EXPECT_EQ(stored(reg(S, 324)), 16) << "NIT measured";
    EXPECT_EQ(stored(reg(S, 332)), 0x101) << "PCR measured";
    EXPECT_EQ(ctl().nodeDecPMT.pid, 0x100);
    EXPECT_EQ(memcmp(&ctl().dumpPAT, &m_param[S].decodePAT, sizeof(T_SECTION_PAT)), 0);
    EXPECT_EQ(ctl().dumpPAT.program_table_count, 2);
    const T_TREE &dec = ctl().decPidTree;
    EXPECT_EQ(mpeg_sections::tree_rows(dec), (std::vector<std::pair<int, uint16_t>>{{1, 1}, {2, 0x100}, {5, 0x102}, {2, 0x200}}));
    EXPECT_EQ(dec.node[2].attribute, 1);
    EXPECT_EQ(dec.node[2].level, 2);
    EXPECT_EQ(dec.status, STATUS::NORMAL);
}

// A programme whose PMT PID is missing from the stream: the semi-automatic
// search, having taken it, keeps it for one more cycle and moves on to the
// next programme on the one after (every second cycle). With the second
// programme's PMT there it stays there; once that one is missing too the
// search goes round both, two cycles each.
TEST_F(MpegCycle, SemiAutomaticSearchStepsPastAProgrammeWhosePmtIsMissing)
{
    auto present = [&](std::vector<uint16_t> pids) {
        for (uint32_t i = 0; i < 7; i++)
            put_word(S, 3088 + 2 * i, i < pids.size() ? (uint16_t)(0x2000 | pids[i]) : 0);
    };
    // The programmes decoded over `n` cycles, from the first that takes
    // programme 1.
    auto decoded = [&](int n) {
        std::vector<uint16_t> pmt;
        for (int i = 0; i < 12 && (int)pmt.size() < n; i++) {
            out += printed([&] { c_core_act_mpeg_control_main(S); });
            if (!pmt.empty() || ctl().nodeDecPMT.pid == 0x100)
                pmt.push_back(ctl().nodeDecPMT.pid);
        }
        return pmt;
    };
    present({0x200, 0x201, 0x202, 0x300});
    EXPECT_EQ(decoded(6), (std::vector<uint16_t>{0x100, 0x100, 0x200, 0x200, 0x200, 0x200}));
    present({0x101, 0x102, 0x201, 0x202});
    EXPECT_EQ(decoded(6), (std::vector<uint16_t>{0x100, 0x100, 0x200, 0x200, 0x100, 0x100}));
}

TEST_F(MpegCycle, DumpTreeListsEveryTableAndTheProgrammesDetails)
{
    auto complete = [&] {
        const T_TREE &t = ctl().dumpPidTree;
        int details = 0;
        for (int i = 0; i < t.line_count; i++)
            details += t.node[i].level == 3;
        return details == 7 && t.line_count == 17;
    };
    ASSERT_GT(cycles_until(complete), 0);
    const T_TREE &t = ctl().dumpPidTree;
    EXPECT_EQ(mpeg_sections::tree_rows(t), (std::vector<std::pair<int, uint16_t>>{{22, 1},
                                                              {1, 0},
                                                              {4, 0x10},
                                                              {2, 0x100},
                                                              {5, 0x101},
                                                              {5, 0x102},
                                                              {23, 0x101},
                                                              {2, 0x200},
                                                              {5, 0x201},
                                                              {5, 0x202},
                                                              {23, 0x201},
                                                              {24, 0x210},
                                                              {3, 1},
                                                              {25, 0x300},
                                                              {9, 17},
                                                              {14, 36},
                                                              {8, 8191}}));
    EXPECT_EQ(t.node[6].level, 3);
    EXPECT_EQ(t.node[6].index, 3) << "the parent row";
    EXPECT_EQ(t.node[6].es_index, 2);
    EXPECT_EQ(t.node[6].layer, 0) << "generation 2: layer N";

    ASSERT_GT(cycles_until([&] { return ctl().dumpBIT.is_valid == 1; }), 0);
    EXPECT_EQ(ctl().dumpCAT.is_valid, 1);
    EXPECT_EQ(ctl().dumpCAT.emmPid, 0x300);
    EXPECT_EQ(ctl().dumpNIT.is_valid, 1);
    EXPECT_EQ(ctl().dumpNIT.ts_info_count, 1);
    EXPECT_EQ(ctl().dumpSDT.is_valid, 1);
    EXPECT_EQ(ctl().dumpSDT.service_info[0].service_id, 0x10);
}

TEST_F(MpegCycle, PacketDumpKeepsOnlyItsPid)
{
    set(reg(S, 0x1C00), 0x4741);
    set(reg(S, 0x1C02), 0x0210);
    ASSERT_GT(cycles_until([&] { return ctl().dumpPAT.is_valid == 1; }), 0);
    T_NODE pick = NODE_DISABLE;
    pick.pid = 0x102;
    m_param[S].request.dumpPacket = pick;  // as the packet-dump choice leaves it
    ASSERT_GT(cycles_until([&] { return ctl().dumpPacket.is_valid == 1; }, 5), 0);
    EXPECT_EQ(ctl().dumpPacket.sync_byte, 0x47);
    EXPECT_EQ(ctl().dumpPacket.pid, 0x102);
    EXPECT_EQ(stored(reg(S, 274)), 0x102);

    set(reg(S, 0x1C02), 0x0310);  // another PID's packet
    cycles_until([] { return false; }, 2);
    EXPECT_EQ(ctl().dumpPacket.is_valid, 0);
    EXPECT_EQ(ctl().dumpPacket.pid, 0xFFFF);
}

TEST_F(MpegCycle, LosingSyncResetsTheSlot)
{
    ASSERT_GT(cycles_until([&] { return ctl().decPidTree.line_count > 0; }), 0);
    set(reg(S, 2064), 0x0002);  // sync loss
    cycles_until([] { return true; });
    EXPECT_EQ(ctl().decPidTree.line_count, 0);
    EXPECT_EQ(ctl().decPidTree.status, STATUS::PAT_MISSING);
    EXPECT_EQ(ctl().dumpPidTree.line_count, 0);
    EXPECT_EQ(ctl().decodeStatus, T_MPEG_DECODE_SEQ::ABORT_PAT_MISSING);
    EXPECT_EQ(ctl().nodeDecPMT.pid, 0xFFFF);
    EXPECT_EQ(seg().dat[S].error.ts_sync_loss, 1);
    EXPECT_EQ(stored(reg(S, 256)), 0x2000) << "decode targets off";
    set(reg(S, 2064), 0x0000);
    ASSERT_GT(cycles_until([&] { return ctl().nodeDecAudio.pid == 0x102; }), 0) << "found again";
}

TEST_F(MpegCycle, APidChangeTheBoardNeverTakesOverSkipsThatCapture)
{
    holds_pid_change[S] = true;
    const char *line = "[MPEG::SUB] getDumpPSI: PID CHANGE: *** TIME OUT ***\n";
    ASSERT_GT(cycles_until([&] { return out.find(line) != std::string::npos; }, 4), 0);
    for (uint16_t v : values(take_writes(), reg(S, 832)))
        EXPECT_EQ(v & 0x0008, 0) << "no dump-section request";
    EXPECT_EQ(ctl().dumpCAT.is_valid, 0);
    holds_pid_change[S] = false;
    ASSERT_GT(cycles_until([&] { return ctl().dumpCAT.is_valid == 1; }), 0) << "the rotation goes on";
}

TEST_F(MpegCycle, TableRowRebuildKeepsTheProgrammeRowsThereAre)
{
    ASSERT_GT(cycles_until([&] { return ctl().dumpPidTree.node[2].name == 4; }), 0) << "the NIT row";
    ST_PARAM *p = getParam(S);
    p->decodePAT.program_table_count = 3;  // a third programme, not yet in the list
    hasChangedPsiNode(p);
    int programmes = 0, cats = 0;
    for (int i = 0; i < p->basicTree.line_count; i++) {
        programmes += p->basicTree.node[i].name == 2;
        cats += p->basicTree.node[i].name == 3;
    }
    EXPECT_EQ(programmes, 2);
    EXPECT_EQ(cats, 1) << "the CAT row is not taken for a programme";
    EXPECT_EQ(p->basicTree.node[2].pid, 16) << "the rebuilt NIT row";
}

// A build of the list names the PAT's NIT PID; a rebuild of the table rows,
// after a table appears or goes, names PID 16 whatever the PAT says.
TEST_F(MpegCycle, TheNitRowTakesThePatsPidUntilATableRowRebuild)
{
    put_image(S, 0x1000, section(0x00, 0x0001, pat_body({{0, 0x1F}, {1, 0x100}, {2, 0x200}})));
    put_word(S, 3088 + 2 * 7, 0x2000 | 0x1F);  // the NIT's PID among the others
    ASSERT_GT(cycles_until([&] { return ctl().dumpPidTree.node[2].name == 4; }), 0) << "the NIT row";
    ST_PARAM *p = getParam(S);
    p->basicTree.dec_status = NO_ARRAY;  // as a PAT lost for a cycle leaves it
    makeDumpPidTree(p);
    EXPECT_EQ(p->dumpPidTree.node[2].name, 4);
    EXPECT_EQ(p->dumpPidTree.node[2].pid, 0x1F) << "the list built afresh";
    EXPECT_EQ(p->dumpPidTree.node[2].level, 2);
    put_word(S, 3074, 0x0001);  // the BIT goes
    const auto no_bit = [&] {
        const T_TREE &t = ctl().dumpPidTree;
        for (int i = 0; i < t.line_count; i++)
            if (t.node[i].name == 14)
                return false;
        return t.line_count > 0;
    };
    ASSERT_GT(cycles_until(no_bit), 0) << "the table rows rebuilt";
    EXPECT_EQ(ctl().dumpPidTree.node[2].name, 4);
    EXPECT_EQ(ctl().dumpPidTree.node[2].pid, 16);
    EXPECT_EQ(ctl().dumpPidTree.node[2].level, 2);
    put_word(S, 3088 + 2 * 7, 0);  // then the NIT goes
    ASSERT_GT(cycles_until([&] { return ctl().dumpPidTree.node[2].name != 4; }), 0) << "no NIT row";
    EXPECT_EQ(ctl().dumpPidTree.node[2].name, 2) << "the first programme follows the PAT";
}

TEST_F(MpegCycle, NoPatCaptureKeepsReportingItMissing)
{
    offer(S, 0x0010);  // only the error read
    cycles_until([] { return false; }, 3);
    EXPECT_EQ(ctl().decodeStatus, T_MPEG_DECODE_SEQ::ABORT_PAT_MISSING);
    EXPECT_EQ(ctl().dumpPAT.is_valid, 0);
    EXPECT_EQ(stored(reg(S, 832)) & 1, 1) << "the PAT stays requested";
}

}  // namespace

namespace {

// The entry points of the parameter handlers on the slot after a few
// cycles: what each takes over into the slot's requests.
TEST_F(MpegCycle, HandlerEntryPointsTakeTheSelections)
{
    ASSERT_GT(cycles_until([&] { return ctl().nodeDecAudio.pid == 0x102; }), 0);
    last_mem->lstPresetData[2].pstDisplay.inputNo = S;
    last_mem->lstPresetData[3].pstDisplay.inputNo = 0;  // no MPEG board in slot 0

    EXPECT_EQ(printed([] { c_core_act_mpeg_set_dump_dump_pmt(3); }),
              "[MPEG::SUB] c_core_act_mpeg_set_dump_dump_pmt: !! Invalid Slot No. [-1]\n");

    T_NODE second = NODE_DISABLE;
    second.index = 1;
    second.pid = 0x200;
    seg().control[S].nodeDecPMT = second;
    c_core_act_mpeg_set_decode_pmt(S);
    EXPECT_EQ(m_param[S].request.decPMT.pid, 0x200);
    EXPECT_EQ(m_param[S].target.decES.audioES.pid, 0xFFFF);
    EXPECT_EQ(ctl().decPidTree.line_count, 3) << "rebuilt at once, without streams";
    ASSERT_GT(cycles_until([&] { return ctl().nodeDecVideo.pid == 0x201; }), 0) << "the next cycles decode it";
    EXPECT_EQ(ctl().decodeStatus, T_MPEG_DECODE_SEQ::NORMAL_EXIT);
    EXPECT_EQ(stored(reg(S, 258)), 0x201);

    const int rows_before = ctl().dumpPidTree.line_count;
    T_NODE prog = NODE_DISABLE;
    prog.pid = 0x100;
    seg().control[S].nodeDumpPMT = prog;
    c_core_act_mpeg_set_dump_pmt_details(2);
    EXPECT_EQ(ctl().dumpPidTree.line_count, rows_before - 3) << "programme 1's details switched off";

    seg().control[S].dumpPacketType = 1;
    const ST_TARGET before = m_param[S].request;
    c_core_act_mpeg_set_dump_dump_display(2);
    EXPECT_EQ(memcmp(&before.dumpPacket, &m_param[S].request.dumpPacket, sizeof(T_NODE)), 0) << "kind 1 changes nothing";
    seg().control[S].dumpPacketType = 5;
    seg().control[S].nodeDumpPacket = prog;
    c_core_act_mpeg_set_dump_dump_display(2);
    EXPECT_EQ(m_param[S].request.dumpPacket.pid, 0x100);
    EXPECT_EQ(ctl().dumpPacket.is_valid, 0);
}

}  // namespace

namespace {

// Bit rates, stream errors and the video format on the same stream: the
// board also grants the bit-rate and section permissions and holds rates in
// its image (TS 2304, PAT 2320, PMT 2324, PID_01 2332, PID_02 2336, all-PID
// entry i 20480 + 4i) and periods in its registers.
class MpegRates : public MpegCycle {
protected:
    void SetUp() override
    {
        MpegCycle::SetUp();
        offer(S, 0x031F, 0x0FFF);
        rate(S, 2304, 38000000);
        rate(S, 2320, 15000);
        rate(S, 2324, 16000);
        rate(S, 2336, 192000);
        for (uint32_t i = 0; i < 16; i++)
            rate(S, 20480 + 4 * i, 1000 + i);
        set(reg(S, 2576), 10);  // PAT average 10.5
        set(reg(S, 2578), 500);
        set(reg(S, 2580), 12);  // PAT maximum 12.25
        set(reg(S, 2582), 250);
    }
    void rate(int s, uint32_t offset, uint32_t bps)
    {
        put_word(s, offset, (uint16_t)(bps >> 16));
        put_word(s, offset + 2, (uint16_t)bps);
    }
    const T_MPEG_BITRATE_G &br(int s = S) { return seg().dat[s].bitRate; }
};

TEST_F(MpegRates, ErrorWordsWaitForTheFirstPermissionThenFollowTheBoard)
{
    const T_MPEG_ERROR &e = seg().dat[S].error;
    offer(S, 0);
    cycles_until([] { return false; }, 2);
    for (int32_t w : {e.ts_sync_loss, e.sync_byte_error, e.continuity, e.pat_error, e.pid_error, e.pmt_error,
                      e.transport, e.crc_error, e.pts_error, e.cat_error, e.pcr_error, e.pcr_accuracy})
        EXPECT_EQ(w, -2);
    offer(S, 0x031F, 0x0FFF);
    set(reg(S, 2064), 0x4000 | 0x0044);  // 204-byte packets, PAT and continuity errors
    set(reg(S, 2078), 0x0010);           // PCR period
    cycles_until([] { return true; });
    EXPECT_EQ(e.packet_length, 1);
    EXPECT_EQ(e.continuity, 1);
    EXPECT_EQ(e.pat_error, 1);
    EXPECT_EQ(e.pcr_error, 1);
    for (int32_t w : {e.ts_sync_loss, e.sync_byte_error, e.pid_error, e.pmt_error, e.transport, e.crc_error,
                      e.pts_error, e.cat_error, e.pcr_accuracy})
        EXPECT_EQ(w, 0);
}

TEST_F(MpegRates, ReadingsComeEveryThirdCycleWithTheBoardsRates)
{
    ASSERT_GT(cycles_until([&] { return br().ts.rate > 0; }), 0);
    EXPECT_EQ(br().ts.rate, 38000000.0);
    EXPECT_EQ(br().ts.name, 22);
    EXPECT_EQ(br().pat.pid, 0);
    EXPECT_EQ(br().pat.rate, 15000.0);
    EXPECT_DOUBLE_EQ(br().pat.ave, 10.5);
    EXPECT_DOUBLE_EQ(br().pat.max, 12.25);
    EXPECT_EQ(br().pmt.pid, 0x100);
    EXPECT_EQ(br().pmt.rate, 16000.0);
    EXPECT_EQ(br().audio.pid, 0x102);
    EXPECT_EQ(br().audio.rate, 192000.0);
    EXPECT_EQ(br().audio.stream_type, 0x81) << "from the tree";
    EXPECT_EQ(br().video.pid, 0xFFFF) << "no decodable video: unused";
    // SDT and BIT first, then the board's other PIDs.
    const uint16_t list[] = {17, 36, 0x100, 0x101, 0x102, 0x200, 0x201, 0x202, 0x300};
    ASSERT_EQ(br().allPid_targetCount, 9);
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(br().allPid[i].pid, list[i]) << i;
        EXPECT_EQ(br().allPid[i].rate, 1000.0 + i) << i;
    }
    EXPECT_EQ(br().allPid[9].pid, 0xFFFF);

    std::vector<int> readings;
    for (int c = 1; c <= 9; c++) {
        rate(S, 2304, 1000000u + (uint32_t)c);
        cycles_until([] { return true; });
        if (br().ts.rate == 1000000.0 + c)
            readings.push_back(c);
    }
    EXPECT_EQ(readings, (std::vector<int>{3, 6, 9}));
}

// A new stream without a loss of sync: the tree keeps its rows until the
// signal goes, and each all-PID entry is of its own PID's kind, as the tree
// or the decoded programme (its PMT and streams) gives it, or of none while
// neither knows its PID; never of the kind the old list had at its place.
TEST_F(MpegRates, ANewStreamsPidsAreOfTheirOwnKinds)
{
    ASSERT_GT(cycles_until([&] { return br().allPid_targetCount == 9 && br().allPid[4].stream_type == 0x81; }), 0);
    // Before: 17 SDT, 36 BIT, 0x100 PMT, 0x101 H.264, 0x102 AC-3, ...
    const Bytes pat_new = section(0x00, 0x0002, pat_body({{0, 0x10}, {7, 0x500}}), 1);
    const Bytes pmt_new = section(0x02, 7, pmt_body(0x501, {}, {{0x02, 0x501, {}}, {0x03, 0x502, {}}}), 1);
    tables[0x500] = pmt_new;
    put_image(S, 0x1000, pat_new);
    put_image(S, 0x1400, pmt_new);
    // The new list: 0x500 where the PMT 0x100 stood, the NIT's 16 where the
    // H.264 video stood, then the new programme's MPEG-2 video and MPEG-1
    // audio and 0x503, which no table names.
    const uint16_t others[] = {0x500, 0x10, 0x501, 0x502, 0x503};
    for (uint32_t i = 0; i < 7; i++)
        put_word(S, 3088 + 2 * i, i < 5 ? (uint16_t)(0x2000 | others[i]) : 0);
    const struct {
        uint16_t pid, name, stream_type;
    } want[] = {
        {17, 9, 0x84},  {36, 14, 0x84},     {0x500, 2, 0xFFFF},      {0x10, 4, 0x84},
        {0x501, 5, 2}, {0x502, 5, 3}, {0x503, 0xFFFF, 0xFFFF},
    };
    // At every reading each entry is of its PID's kind or of none, until
    // the new programme is decoded and each is of its own.
    bool decoded = false;
    ASSERT_GT(cycles_until(
                  [&] {
                      if (br().allPid_targetCount != 7)
                          return false;
                      decoded = true;
                      for (int i = 0; i < 7; i++) {
                          const T_MPEG_BITRATE &b = br().allPid[i];
                          const bool own = b.name == want[i].name && b.stream_type == want[i].stream_type;
                          EXPECT_TRUE(own || (b.name == 0xFFFF && b.stream_type == 0xFFFF))
                              << std::hex << b.pid << " is of kind " << std::dec << b.name << ", stream type "
                              << b.stream_type;
                          decoded = decoded && own;
                      }
                      return decoded;
                  },
                  60),
              0);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(br().allPid[i].pid, want[i].pid) << i;
        EXPECT_EQ(br().allPid[i].rate, 1000.0 + i) << i;
    }
    EXPECT_EQ(br().allPid[7].pid, 0xFFFF) << "none of the longer list behind the shorter";
}

TEST_F(MpegRates, CycleResetZeroesRatesAndKeepsPidsAndNames)
{
    ASSERT_GT(cycles_until([&] { return br().ts.rate > 0; }), 0);
    last_mem->lstPresetData[1].pstDisplay.inputNo = S;
    take_writes();
    c_core_act_mpeg_reset_cycle_bitrate(1);
    for (const T_MPEG_BITRATE *b : {&br().ts, &br().pat, &br().pmt, &br().audio, &br().allPid[2]}) {
        EXPECT_EQ(b->rate, 0.0);
        EXPECT_EQ(b->ave, 0.0);
        EXPECT_EQ(b->max, 0.0);
    }
    EXPECT_EQ(br().pat.pid, 0);
    EXPECT_EQ(br().audio.pid, 0x102);
    EXPECT_EQ(br().audio.stream_type, 0x81);
    EXPECT_EQ(br().allPid[2].pid, 0x100);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, reg(S, 20)), std::vector<uint16_t>{1}) << "section detection";
    EXPECT_EQ(values(w, reg(S, 22)), std::vector<uint16_t>{1}) << "bit-rate detection";
    EXPECT_EQ(stored(reg(S, 832)) & 0x0300, 0x0300) << "requested again";
}

TEST_F(MpegRates, TheIipPidGoesBeforeTheHigherPidsAndNeverPastTheEnd)
{
    ST_PARAM *p = getParam(S);
    auto list = [&](std::vector<uint16_t> pids) {
        clear_image(S, 3088, 1024);
        for (size_t i = 0; i < pids.size(); i++)
            put_word(S, 3088 + 2 * (uint32_t)i, (uint16_t)(0x2000 | pids[i]));
        p->isDetected = {};
        p->isDetected.iip = 1;
        p->targetBak = p->target;
        setBitRateTarget(p);
        const T_MANAGE_BR_AREA &a = p->target.brArea;
        return std::vector<uint16_t>(a.pid, a.pid + a.target_count);
    };
    EXPECT_EQ(list({0x0100, 0x1FF8, 0x1FFA}), (std::vector<uint16_t>{0x0100, 0x1FF0, 0x1FF8, 0x1FFA}));
    EXPECT_EQ(list({}), std::vector<uint16_t>{0x1FF0});

    std::vector<uint16_t> full;
    for (uint16_t i = 0; i < 130; i++)
        full.push_back((uint16_t)(0x100 + i));
    const std::vector<uint16_t> got = list(full);
    ASSERT_EQ(got.size(), 128u);
    EXPECT_EQ(got[126], 0x100 + 126);
    EXPECT_EQ(got[127], 0x1FF0) << "replaces the last entry";

    // The same list again: the board's targets stay as they are.
    p->targetBak = p->target;
    take_writes();
    setBitRateTarget(p);
    EXPECT_EQ(p->streamStatus.hasChangedPidList, 0);
    for (const Write &w : take_writes())
        EXPECT_FALSE(w.addr >= reg(S, 1024) && w.addr < reg(S, 1280)) << std::hex << w.addr;
}

TEST_F(MpegRates, APidListTheBoardNeverTakesOverGivesNoReading)
{
    ASSERT_GT(cycles_until([&] { return br().ts.rate > 0; }), 0);
    holds_pid_change[S] = true;
    put_word(S, 3088 + 14, 0x2000 | 0x400);  // a new PID
    out.clear();
    rate(S, 2304, 5);
    cycles_until([] { return true; });
    EXPECT_NE(out.find("[MPEG::SUB] getBitRate: PID CHANGE: *** TIME OUT ***\n"), std::string::npos);
    EXPECT_NE(br().ts.rate, 5.0);
}

TEST_F(MpegRates, TwoMpegSlotsBothGetReadings)
{
    const int T = 2;
    mpeg_board(T, 0x0121, 0x0102, 0x0110);
    printed([&] { act_mpeg_init(last_mem); });
    for (int s : {S, T}) {
        offer(s, 0x031F, 0x0FFF);
        put_word(s, 3072, 0x0001 | 0x0008 | 0x0040 | 0x1000);
        put_image(s, 0x1000, pat);
        put_image(s, 0x1400, pmt1);
        rate(s, 2304, 1000000u * (uint32_t)s);
    }
    int cycles = 0;
    while (cycles++ < 20 && (br(S).ts.rate == 0 || br(T).ts.rate == 0))
        out += printed([&] {
            c_core_act_mpeg_control_main(S);
            c_core_act_mpeg_control_main(T);
        });
    EXPECT_EQ(br(S).ts.rate, 1000000.0 * S);
    EXPECT_EQ(br(T).ts.rate, 1000000.0 * T);
}

TEST_F(MpegRates, LosingSyncLeavesEveryRateUnused)
{
    ASSERT_GT(cycles_until([&] { return br().ts.rate > 0; }), 0);
    seg().control[S].searchDir = 0;
    set(reg(S, 2064), 0x0002);
    cycles_until([] { return true; });
    for (const T_TREE *t : {&ctl().decPidTree, &ctl().dumpPidTree}) {
        EXPECT_EQ(t->status, STATUS::PAT_MISSING);
        EXPECT_EQ(t->line_count, 0);
    }
    for (const T_MPEG_BITRATE *b : {&br().ts, &br().pat, &br().audio, &br().allPid[0], &br().allPid[127]}) {
        EXPECT_EQ(b->pid, 0xFFFF);
        EXPECT_EQ(b->name, 0xFFFF);
        EXPECT_EQ(b->rate, 0.0);
    }
    EXPECT_EQ(br().allPid_targetCount, 0);
    for (const T_NODE *n : {&ctl().nodeDecPMT, &ctl().nodeDecVideo, &ctl().nodeDecAudio, &ctl().nodeDumpPMT,
                            &ctl().nodeDumpPacket})
        EXPECT_EQ(memcmp(n, &NODE_DISABLE, sizeof(T_NODE)), 0);
    EXPECT_EQ(ctl().dvbAsiStatus, 1) << "the DVB-ASI signal is still there";
    EXPECT_EQ(ctl().searchDir, 1);

    set(reg(S, 2064), 0x0000);
    ASSERT_GT(cycles_until([&] { return ctl().decPidTree.line_count > 0; }), 0);
    set_err_nosignal(S, 1);  // the event record's verdict: no signal
    cycles_until([] { return true; });
    EXPECT_EQ(ctl().dvbAsiStatus, 0);
    EXPECT_EQ(ctl().decPidTree.line_count, 0);
}

// Board format word (2052) -> format word, unknown flag and the link
// settings the SDI side reads it by.
TEST_F(MpegRates, VideoFormatWords)
{
    const struct {
        uint16_t board;
        uint16_t word;
        int unknown, linkFormat;
    } cases[] = {
        {0x0201, 0xDB00, 0, 0},  // 525i 59.94: code 22, 1/1.001, interlaced, lock
        {0x0202, 0x6300, 0, 0},  // 625i 50
        {0x0001, 0xAB00, 0, 0},  // 1080i 59.94
        {0x0108, 0x1100, 0, 0},  // 720p 50
        {0x0106, 0x0100, 0, 0},
        {0x0A07, 0xA900, 0, 1},  // format 10: a dual link
        {0x0505, 0x2900, 0, 0},  // any other format: code 10
        {0x8201, 0xF700, 1, 0},  // unknown
    };
    ST_PARAM *p = getParam(S);
    set(reg(S, 2116), 0x0006);
    for (const auto &c : cases) {
        cfg(S).linkFormat = 3;
        set(reg(S, 2052), c.board);
        getVideoFormat(p);
        EXPECT_EQ((uint16_t)c_core_act_mpeg_get_fmt(S), c.word) << std::hex << c.board;
        EXPECT_EQ(p->videoFormat.unknown, c.unknown) << std::hex << c.board;
        EXPECT_EQ(p->videoFormat.chroma, 2);
        EXPECT_EQ(cfg(S).linkFormat, c.linkFormat) << std::hex << c.board;
    }
    EXPECT_EQ(cfg(S).manLinkColorSys[1], 2);
    EXPECT_EQ(cfg(S).manLinkColorSys[0], 0);

    set(reg(S, 2052), 0x8000);
    ASSERT_GT(cycles_until([&] { return ctl().unknownFormat == 1; }), 0) << "through the cycle";
    EXPECT_EQ((uint16_t)c_core_act_mpeg_get_fmt(S), 0xF700);
}

}  // namespace

namespace {

// The MPEG parameters through the parameter protocol: the message stores
// the value, then the id's handler runs.
class MpegHandlers : public MpegRates {
protected:
    void SetUp() override
    {
        MpegRates::SetUp();
        manage.enable_lastmemory = 0;
        for (int w = 0; w < 4; w++)
            last_mem->lstPresetData[w].pstDisplay.inputNo = S;
    }
    void param(uint16_t id, int16_t index, int16_t value)
    {
        GUI_MSG_ST m{};
        m.id = MSGID_GUI;
        m.action = id;
        m.slot_disp = index;
        m.param.sht_par = value;
        out += printed([&] { interpret_gui(&m); });
    }
};

TEST_F(MpegHandlers, PeriodChecksReachTheBoardThroughTheCatPeriodOnly)
{
    take_writes();
    param(626, S, 300);
    EXPECT_EQ(mpeg_cfg(S).patErrorCycle, 300);
    for (const Write &w : take_writes())
        EXPECT_FALSE(w.addr >= reg(S, 0) && w.addr < reg(S, 0x40000)) << "the board: " << std::hex << w.addr;
    param(639, S, 50);
    const std::vector<Write> w = take_writes();
    const struct {
        uint32_t offset;
        uint16_t value;
    } expected[] = {{512, 300}, {514, (uint16_t)mpeg_cfg(S).pmtErrorCycle}, {516, (uint16_t)mpeg_cfg(S).pcrErrorCycle},
                    {518, 1000}, {520, 50}, {522, (uint16_t)mpeg_cfg(S).ptsCycle}};
    for (const auto &e : expected) {
        const std::vector<uint16_t> v = values(w, reg(S, e.offset));
        ASSERT_EQ(v.size(), 1u) << e.offset;
        EXPECT_EQ(v[0] & 0x1FFF, e.value) << e.offset;
    }
}

TEST_F(MpegHandlers, AProgrammeChoiceRebuildsTheTreeAtOnceAndDecodesItsStreams)
{
    ASSERT_GT(cycles_until([&] { return ctl().nodeDecAudio.pid == 0x102; }), 0);
    T_NODE second = NODE_DISABLE;
    second.index = 1;
    second.pid = 0x200;
    seg().control[S].nodeDecPMT = second;
    param(618, S, 0x200);
    EXPECT_EQ(ctl().decPidTree.line_count, 3) << "at once, without streams";
    ASSERT_GT(cycles_until([&] { return ctl().decodeStatus == T_MPEG_DECODE_SEQ::NORMAL_EXIT; }), 0);
    EXPECT_EQ(ctl().nodeDecVideo.pid, 0x201) << "MPEG-2 video";
    EXPECT_EQ(ctl().nodeDecAudio.pid, 0x202) << "MPEG-1 audio";
    EXPECT_EQ(stored(reg(S, 258)), 0x201);
    EXPECT_EQ(stored(reg(S, 260)), 0x202);
}

TEST_F(MpegHandlers, ADumpDisplayOfKindTwoDumpsThatPmt)
{
    ASSERT_GT(cycles_until([&] { return ctl().dumpPAT.is_valid == 1; }), 0);
    T_NODE prog = NODE_DISABLE;
    prog.index = 1;
    prog.pid = 0x200;
    prog.progNum = 2;
    seg().control[S].nodeDumpPMT = prog;
    seg().control[S].dumpPacketType = 2;
    param(1724, 2, 0);
    EXPECT_EQ(m_param[S].request.dumpPMT.pid, 0x200);
    ASSERT_GT(cycles_until([&] { return ctl().dumpDumpPMT.is_valid == 1; }), 0);
    EXPECT_EQ(ctl().dumpDumpPMT.pcr_pid, 0x201);
}

TEST_F(MpegHandlers, BitRateCycleResetThroughItsParameter)
{
    ASSERT_GT(cycles_until([&] { return br().ts.rate > 0; }), 0);
    param(1730, 1, 1);
    EXPECT_EQ(br().ts.rate, 0.0);
    EXPECT_EQ(br().pat.ave, 0.0);
    EXPECT_EQ(br().audio.pid, 0x102);
    EXPECT_EQ(br().allPid[0].pid, 17);
}

TEST_F(MpegHandlers, WaveformGainMagnificationWritesGainAndOffset)
{
    last_mem->lstPresetData[0].pstDisplay.mode = 0;
    last_mem->lstPresetData[0].pstMpegWfm.gainMag = 1;
    manage.ft_slot_ch[S][0] = 0x0001;
    take_writes();
    ASSERT_EQ(c_core_act_mpeg_mem_gain(0), 0);
    c_core_act_mpeg_mem_offset(0);
    const std::vector<Write> direct = take_writes();
    ASSERT_FALSE(direct.empty());
    param(1596, 0, 1);
    EXPECT_EQ(take_writes(), direct);
}

TEST_F(MpegHandlers, EyeAdResetOnlyInEyeAndDebugModes)
{
    last_mem->lstPresetData[0].pstDisplay.mode = 0;
    take_writes();
    param(655, 0, 1);
    EXPECT_TRUE(take_writes().empty()) << "waveform mode";
}

// The picture position takes the format word of the window's input on the
// link of the window's own MPEG waveform setting.
TEST_F(MpegHandlers, PicturePositionUsesTheWindowsOwnLink)
{
    manage.ft_slot_ch[S][0] = 0x2900;
    manage.ft_slot_ch[S][1] = 0xA900;
    last_mem->lstPresetData[2].pstMpegWfm.inputCh = 1;
    last_mem->lstPresetData[S].pstMpegWfm.inputCh = 0;
    take_writes();
    param(1688, 2, 1);
    const std::vector<Write> viaHandler = take_writes();
    c_core_act_sdi_img_picture_h_pos(2, (short)0xA900);
    EXPECT_EQ(viaHandler, take_writes());

    last_mem->lstPresetData[2].pstDisplay.inputNo = -1;
    param(1689, 2, 1);
    EXPECT_TRUE(take_writes().empty()) << "no input";
}

}  // namespace
