// The unit start: the reset values of all four slots, the board start of
// each MPEG slot with its waits, versions and generation, and the settings
// it leaves in the board.

#include <gtest/gtest.h>

#include <chrono>

#include "mpeg_fixture.h"

namespace {

using MpegStart = MpegUnits;

// The comparison is byte for byte, padding included, so a node passes only as an exact image of
// NODE_DISABLE; one changed member is enough to fail it.
bool disabled(const T_NODE &n) { return memcmp(&n, &NODE_DISABLE, sizeof n) == 0; }

TEST_F(MpegStart, BoardStartPrintsAndPublishesTheVersions)
{
    // The versions go in as FPGA, CPU(D), CPU(A), and this trio must give generation 2. Register
    // 2054 is loaded before the start because the eye gain expected below, 0x33, comes from it.
    mpeg_board(1, 0x0121, 0x0102, 0x0110);
    set(reg(1, 2054), 0x0033);
    const std::string out = printed([&] { act_mpeg_init(last_mem); });
    for (const char *line : {"[MPEG::SUB] act_mpeg_init: Initialize KT34SER04-MPEG in slot[1]\n",
                             "[MPEG::SUB] init_board: INIT: OK.\n", "[MPEG::SUB] init_board: RESET: OK.\n",
                             "[MPEG::SUB] init_board: DEVICE INFO: OK.\n",
                             "[MPEG::SUB] init_board: DEVICE INFO: FPGA : 0121\n",
                             "[MPEG::SUB] init_board: DEVICE INFO: CPU(D) : 0102\n",
                             "[MPEG::SUB] init_board: DEVICE INFO: CPU(A) : 0110\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
    // Only slot 1 was given a board, so the start must not announce slot 0.
    EXPECT_EQ(out.find("slot[0]"), std::string::npos);
    EXPECT_EQ(seg().dat[1].device_version, 2);
    const T_UNIT_DEVINFO &info = manage.comm->unitDevInfo[1];
    EXPECT_STREQ(info.device[2].name, "CPU(A)");
    EXPECT_EQ(info.device[2].version, 0x0110);
    // The three versions fill rows 0 to 2; the row after them must hold a single blank as its name
    // and 0xFFFF as its version, not leftovers.
    EXPECT_STREQ(info.device[3].name, " ");
    EXPECT_EQ(info.device[3].version, 0xFFFF);
    EXPECT_EQ(debug().mpegEyeGain[1], 0x33);
    EXPECT_EQ(stored(reg(1, 864)), 0x0002) << "AC-3 mode 2 kept past the down-mix write";
    EXPECT_EQ(stored(reg(1, 322)), 8191) << "NULL section measurement";
    EXPECT_EQ(stored(reg(1, 334)), 17) << "generation 2: SDT measured";
    EXPECT_EQ(stored(reg(1, 304)), 8176) << "IIP measured";
    EXPECT_EQ(stored(reg(1, 232 + 2 * 11)), 0xFFFF) << "extended areas freed";
    EXPECT_EQ(stored(reg(1, 256)), 0x2000) << "decode PMT off";
    EXPECT_EQ(stored(reg(1, 518)), 1000) << "NIT period check always on";
}

TEST_F(MpegStart, GenerationFromTheVersions)
{
    // Each row after the first lowers one version of the generation 2 trio. CPU(A) one step down,
    // 0x010F, still gives 1, while 0x0103 gives 0. FPGA or CPU(D) one step down gives 0 even with
    // the newest CPU(A).
    const struct {
        uint16_t fpga, cpu_d, cpu_a, generation;
    } cases[] = {
        {0x0121, 0x0102, 0x0110, 2},
        {0x0121, 0x0102, 0x010F, 1},
        {0x0120, 0x0102, 0x0110, 0},
        {0x0121, 0x0101, 0x0110, 0},
        {0x0121, 0x0102, 0x0103, 0},
    };
    for (const auto &c : cases) {
        mpeg_board(2, c.fpga, c.cpu_d, c.cpu_a);
        printed([&] { act_mpeg_init(last_mem); });
        EXPECT_EQ(seg().dat[2].device_version, c.generation) << std::hex << c.fpga << " " << c.cpu_d << " " << c.cpu_a;
    }
}

TEST_F(MpegStart, OtherSlotsHoldTheResetValues)
{
    mpeg_board(1, 0x0121, 0x0102, 0x0110);
    // The fill makes every expected value one that the start itself wrote. On zeroed memory the
    // checks for rate 0.0 and line_count 0 would pass even if the reset skipped a slot.
    memset(manage.shmaddr_mpeg, 0x5A, sizeof(MPEG_DATA_ST));
    printed([&] { act_mpeg_init(last_mem); });
    // Slot 1 is left out because its board start goes on to change the reset values.
    for (int s : {0, 2, 3}) {
        const ST_MPEG_DATA &d = seg().dat[s];
        const ST_MPEG_CONTROL &c = seg().control[s];
        EXPECT_EQ(d.error.ts_sync_loss, -2) << s;
        EXPECT_EQ(d.error.cat_error, -2) << s;
        EXPECT_EQ(d.error.pcr_accuracy, -2) << s;
        EXPECT_EQ(d.error.packet_length, 0xFFFF) << s;
        EXPECT_EQ(d.asi_format, 0xFFFF) << s;
        EXPECT_EQ(d.bitRate.allPid[127].pid, 0xFFFF) << s;
        EXPECT_EQ(d.bitRate.ts.rate, 0.0) << s;
        for (const T_NODE *n : {&c.nodeDecPMT, &c.nodeDecVideo, &c.nodeDecAudio, &c.nodeDumpPMT, &c.nodeDumpPacket})
            EXPECT_TRUE(disabled(*n)) << s;
        EXPECT_EQ(c.searchDir, 1) << s;
        EXPECT_EQ(c.decPidTree.status, STATUS::PAT_MISSING) << s;
        EXPECT_EQ(c.dumpPidTree.line_count, 0) << s;
        EXPECT_TRUE(disabled(c.dumpPidTree.node[1023])) << s;
    }
    // The list must not be empty, or the loop below would pass without checking a single write.
    const std::vector<Write> w = take_writes();
    EXPECT_FALSE(w.empty());
    for (const Write &x : w)
        if (x.addr < reg(1, 0) || x.addr >= reg(2, 0)) {
            // Subtracting the remainder rounds the address down to the start of its 0x40000
            // window, so the one write allowed there is a 0 at offset 834. For example 0x80342
            // rounds to 0x80000, and 834 is 0x342.
            EXPECT_EQ(x, (Write{x.addr - x.addr % 0x40000 + 834, 0})) << "other windows get only the area requests cleared";
        }
}

TEST_F(MpegStart, ABoardThatNeverGetsReadyTimesOutAndStartsOn)
{
    mpeg_board(0, 0x0121, 0x0102, 0x0110);
    set(reg(0, 2048), 0x0600);  // sh4 never ready
    const std::string out = printed([&] { act_mpeg_init(last_mem); });
    size_t waits = 0;
    // The search resumes one character past the last hit, so each WAIT line counts once and the
    // loop ends at npos.
    for (size_t at = out.find(" INIT: WAIT\n"); at != std::string::npos; at = out.find(" INIT: WAIT\n", at + 1))
        waits++;
    // The count is exact: eleven WAIT lines, then the time-out, which names sh4 as the part that
    // is not ready and fpga as ready.
    EXPECT_EQ(waits, 11u);
    EXPECT_NE(out.find("init_board: INIT: *** TIME OUT ***\n"), std::string::npos);
    EXPECT_NE(out.find("init_board: INIT: sh4  = 0\n"), std::string::npos);
    EXPECT_NE(out.find("init_board: INIT: fpga = 1\n"), std::string::npos);
    EXPECT_NE(out.find("RESET: OK.\n"), std::string::npos) << "the start goes on";
}

TEST_F(MpegStart, AVersionThatStaysZeroEndsThePollInFiveSeconds)
{
    // CPU(A) alone reads zero, which is enough to keep the poll going until its time-out.
    mpeg_board(3, 0x0121, 0x0102, 0x0000);
    const auto start = std::chrono::steady_clock::now();
    const std::string out = printed([&] { act_mpeg_init(last_mem); });
    // Only the lower bound is checked, so a slow machine cannot fail the test; the steady clock
    // keeps clock adjustments out of the measured time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(out.find("init_board: DEVICE INFO: *** TIME OUT ***\n"), std::string::npos);
    EXPECT_NE(out.find("init_board: DEVICE INFO: Can't get device information.\n"), std::string::npos);
    EXPECT_NE(out.find("init_board: DEVICE INFO: CPU(A) : 0000\n"), std::string::npos);
    EXPECT_EQ(seg().dat[3].device_version, 0);
    EXPECT_EQ(manage.comm->unitDevInfo[3].device[2].version, 0);
}

TEST_F(MpegStart, EditionFourSetsTheModelInformation)
{
    mpeg_board(0, 0x0121, 0x0102, 0x0110);
    // Edition 4 runs first on purpose. It leaves 1 in the register, so the second pass shows that
    // edition 1 writes the 0 and does not merely find it there.
    for (int edition : {4, 1}) {
        manage.so_select = (uint8_t)edition;
        printed([&] { act_mpeg_init(last_mem); });
        EXPECT_EQ(stored(reg(0, 28)), edition == 4 ? 1 : 0) << edition;
    }
}

}  // namespace
