// An MPEG unit on the bridge simulator, run by this test process as c_core
// itself: the stream is ffmpeg's two programmes (H.264 with AC-3, MPEG-2
// video with MPEG-1 audio) behind a PAT of our own that names NIT PID 16,
// with a NIT, a CAT and a BIT added. The simulator reassembles the
// sections; the 992 ms cycle captures, parses and decodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "QD_Error.h"
#include "c_core.h"
#include "c_core_act5_mpeg_sub.h"
#include "dvbpsi_pat.h"
#include "error_table.h"
#include "live_core.h"
#include "isdb_bts.h"
#include "record_log.h"
#include "two_programme_ts.h"

namespace {

using mpeg_sections::Bytes;
using mpeg_sections::tree_rows;
using mpeg_sections::pid_of;
const int S = 1;
const uint32_t UNIT = 0x800000 + 0x80000 + 0x40000 * S;

// Slot 1's MPEG unit; the test clock runs the 992 ms cycle on every tick.
class MpegUnitLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 1 mpeg\nslot 0 sdi\n"; }
    const ST_MPEG_CONTROL &ctl() { return reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg)->control[S]; }
    // c_core's main loop, a cycle per tick, until `done` holds.
    bool cycles_until(const std::function<bool()> &done)
    {
        using namespace std::chrono_literals;
        return run_loop(
            [&] {
                count_992ms = std::max<uint32_t>(count_992ms, 61);
                return done();
            },
            90s);
    }
};

class MpegLive : public MpegUnitLive {
protected:
    void SetUp() override
    {
        LiveCore::SetUp();
        if (HasFatalFailure())
            return;
        T_MPEG_CONFIG &c = last_mem->lstConfigInput[S].pstMpegConfig;
        c.semiAutoSearch = 0;
        c.treeAllPmtDetails = 0;
        ASSERT_TRUE(make_stream());
        ASSERT_EQ(process_support::sim_control("mpeg 1 ts " + ts_path), "ok");
    }
    bool make_stream() { return mpeg_sections::make_two_programme_ts(process_support::state_dir(), stream, ts_path); }
    static uint32_t sim_reg(uint32_t offset)
    {
        const std::string r = process_support::sim_control("get " + std::to_string(UNIT + offset) + " 2");
        return r.compare(0, 3, "ok ") == 0 ? (uint32_t)strtoul(r.c_str() + 3, nullptr, 0) : 0xDEAD0000;
    }
    Bytes stream;
    std::string ts_path;
};

TEST_F(MpegLive, SemiAutomaticDecodeOfTheFirstProgramme)
{
    ASSERT_TRUE(cycles_until([&] { return ctl().nodeDecAudio.pid == 0x101; })) << (int)ctl().decodeStatus;
    EXPECT_EQ(ctl().decodeStatus, T_MPEG_DECODE_SEQ::EXIT_VIDEO_MISSING);
    EXPECT_EQ(sim_reg(258), 0x2000u);
    EXPECT_EQ(sim_reg(260), 0x101u);

    const mpeg_sections::RefPat ref = mpeg_sections::dvbpsi_read_pat(stream);
    const T_SECTION_PAT &pat = ctl().dumpPAT;
    ASSERT_EQ(ref.programs.size(), 3u);
    EXPECT_EQ(pat.transport_stream_id, ref.ts_id);
    EXPECT_EQ(std::make_pair(pat.nit.number, pat.nit.pid), ref.programs[0]);
    ASSERT_EQ(pat.program_table_count, 2);
    EXPECT_EQ(std::make_pair(pat.prog[0].number, pat.prog[0].pid), ref.programs[1]);
    EXPECT_EQ(std::make_pair(pat.prog[1].number, pat.prog[1].pid), ref.programs[2]);

    const T_TREE &dec = ctl().decPidTree;
    EXPECT_EQ(tree_rows(dec), (std::vector<std::pair<int, uint16_t>>{{1, 1}, {2, 0x1000}, {5, 0x101}, {2, 0x1001}}));
    EXPECT_EQ(dec.node[2].attribute, 1);
}

TEST_F(MpegLive, DumpTreeTablesAndPacketDump)
{
    auto details = [&] {
        const T_TREE &t = ctl().dumpPidTree;
        int n = 0;
        for (int i = 0; i < t.line_count; i++)
            n += t.node[i].level == 3;
        return n == 6;
    };
    ASSERT_TRUE(cycles_until(details));
    const std::vector<std::pair<int, uint16_t>> want = {
        {22, 1}, {1, 0}, {4, 16}, {2, 0x1000}, {5, 0x100}, {5, 0x101}, {23, 0x100},
        {2, 0x1001}, {5, 0x102}, {5, 0x103}, {23, 0x102}, {3, 1}, {9, 17}, {14, 36}};
    const std::vector<std::pair<int, uint16_t>> got = tree_rows(ctl().dumpPidTree);
    ASSERT_GE(got.size(), want.size());
    const std::vector<std::pair<int, uint16_t>> head(got.begin(), got.begin() + (long)want.size());
    EXPECT_EQ(head, want);
    EXPECT_EQ(ctl().dumpPidTree.node[4].level, 3);

    ASSERT_TRUE(cycles_until([&] {
        return ctl().dumpCAT.is_valid && ctl().dumpNIT.is_valid && ctl().dumpSDT.is_valid && ctl().dumpBIT.is_valid;
    }));
    EXPECT_EQ(ctl().dumpCAT.emmPid, 0x300);
    EXPECT_EQ(ctl().dumpNIT.ts_info_count, 1);
    EXPECT_GE(ctl().dumpSDT.service_info_count, 2);

    T_NODE pick = NODE_DISABLE;
    pick.pid = 0x102;
    m_param[S].request.dumpPacket = pick;  // as the packet-dump choice leaves it
    ASSERT_TRUE(cycles_until([&] { return ctl().dumpPacket.is_valid == 1; }));
    EXPECT_EQ(ctl().dumpPacket.sync_byte, 0x47);
    EXPECT_EQ(ctl().dumpPacket.pid, 0x102);
}

// ffmpeg's own stream of three programmes: a PAT without a NIT entry and
// an SDT of the three services. The dump list is made from the first cycle
// that sees the tables, also when that cycle ends before the dump step
// (the PAT request just dropped): the SDT dump fills, at the start and
// again after the stream went away and came back.
class MpegFfmpegLive : public MpegUnitLive {
protected:
    void SetUp() override
    {
        LiveCore::SetUp();
        if (HasFatalFailure())
            return;
        last_mem->lstConfigInput[S].pstMpegConfig.semiAutoSearch = 0;
        path = process_support::state_dir() + "/three.ts";
        const std::string cmd =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=176x144:rate=25 "
            "-f lavfi -i sine=frequency=1000:sample_rate=48000 -map 0:v -map 1:a -map 0:v -map 1:a -map 0:v "
            "-map 1:a -c:v mpeg2video -c:a mp2 -program program_num=1:st=0:st=1 -program program_num=2:st=2:st=3 "
            "-program program_num=3:st=4:st=5 -t 1 -f mpegts " + path;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(path, std::ios::binary);
        stream.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_EQ(process_support::sim_control("mpeg 1 ts " + path), "ok");
    }
    // The SDT dump holds libdvbpsi's SDT of the file.
    bool sdt_dumped(const mpeg_sections::RefSdt &ref)
    {
        const T_SECTION_SDT &sdt = ctl().dumpSDT;
        if (!sdt.is_valid || sdt.service_info_count != (int)ref.services.size())
            return false;
        for (size_t i = 0; i < ref.services.size(); i++)
            if (sdt.service_info[i].service_id != ref.services[i])
                return false;
        return sdt.ts_id == ref.ts_id && sdt.org_net_id == ref.network_id;
    }
    Bytes stream;
    std::string path;
};

TEST_F(MpegFfmpegLive, TheSdtDumpFillsOnAStreamWhosePatNamesNoNit)
{
    const mpeg_sections::RefPat pat = mpeg_sections::dvbpsi_read_pat(stream);
    ASSERT_EQ(pat.programs.size(), 3u);
    for (const auto &prog : pat.programs)
        ASSERT_NE(prog.first, 0) << "no NIT entry";
    const mpeg_sections::RefSdt ref = mpeg_sections::dvbpsi_read_sdt(stream);
    ASSERT_EQ(ref.services.size(), 3u);
    EXPECT_TRUE(cycles_until([&] { return sdt_dumped(ref); })) << ctl().dumpSDT.service_info_count;

    ASSERT_EQ(process_support::sim_control("mpeg 1 ts none"), "ok");
    ASSERT_TRUE(cycles_until([&] { return !ctl().dumpSDT.is_valid; })) << "the slot reset";
    ASSERT_EQ(process_support::sim_control("mpeg 1 ts " + path), "ok");
    EXPECT_TRUE(cycles_until([&] { return sdt_dumped(ref); })) << ctl().dumpSDT.service_info_count;
}

// The declared TS rate shared out by packets, read every third cycle;
// the video format the unit reports; the event words of the interval
// block deciding whether the slot has a signal.
TEST_F(MpegLive, BitRatesFormatAndEventWordsFromTheSimulator)
{
    const uint32_t BPS = 10000000;
    ASSERT_EQ(process_support::sim_control("mpeg 1 rate " + std::to_string(BPS)), "ok");
    std::map<uint16_t, uint32_t> packets;
    for (size_t i = 0; i + 188 <= stream.size(); i += 188)
        packets[pid_of(&stream[i])]++;
    const uint32_t total = (uint32_t)(stream.size() / 188);
    auto share = [&](uint16_t pid) { return (double)(uint32_t)((uint64_t)BPS * packets[pid] / total); };
    const T_MPEG_BITRATE_G &br = reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg)->dat[S].bitRate;
    ASSERT_TRUE(cycles_until([&] { return br.audio.rate > 0 && br.allPid_targetCount > 0; }));
    EXPECT_EQ(br.ts.rate, (double)BPS);
    EXPECT_EQ(br.pat.rate, share(0));
    EXPECT_EQ(br.pmt.rate, share(0x1000));
    EXPECT_EQ(br.audio.pid, 0x101);
    EXPECT_EQ(br.audio.rate, share(0x101));
    EXPECT_GT(br.pat.ave, 0.0);
    bool video = false;
    for (int i = 0; i < br.allPid_targetCount; i++)
        if (br.allPid[i].pid == 0x100) {
            video = true;
            EXPECT_EQ(br.allPid[i].rate, share(0x100));
        }
    EXPECT_TRUE(video) << "the H.264 stream in the all-PID list";

    // Programme 2: MPEG-2 video, decodable.
    T_NODE second = NODE_DISABLE;
    second.index = 1;
    second.pid = 0x1001;
    reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg)->control[S].nodeDecPMT = second;
    c_core_act_mpeg_set_decode_pmt(S);
    ASSERT_TRUE(cycles_until([&] { return br.video.pid == 0x102 && br.video.rate > 0; }));
    EXPECT_EQ(br.video.rate, share(0x102));
    EXPECT_EQ(br.video.stream_type, 2);

    ASSERT_EQ(process_support::sim_control("reg " + std::to_string(UNIT + 2052) + " 2 0x0201"), "ok");
    ASSERT_TRUE(cycles_until([&] { return (uint16_t)manage.slot[S].fmt_rd[1] == 0xDB00; }));
    EXPECT_EQ((uint16_t)manage.slot[S].fmt_rd[0], 0xDB00);

    ASSERT_EQ(process_support::sim_control("ivl 1 2 0x0400"), "ok");  // level12: no signal
    ASSERT_TRUE(cycles_until([&] { return pErrorDetectCheck[S][0].event_mpeg.error.all == 0x1001; }));
    ASSERT_TRUE(cycles_until([&] { return ctl().decPidTree.line_count == 0; })) << "the slot is reset";
    EXPECT_EQ(ctl().dvbAsiStatus, 0);
    ASSERT_EQ(process_support::sim_control("ivl 1 2 0"), "ok");
    ASSERT_TRUE(cycles_until([&] { return ctl().decPidTree.line_count > 0; })) << "the signal back";
    EXPECT_EQ(pErrorDetectCheck[S][0].event_mpeg.error.all, 0u);
}

// A broadcast TS (204-byte packets with an IIP on PID 0x1FF0) at the
// ISDB-T rate: the IIP is captured and parsed, the board gets the packets
// per frame, and the dump tree's root row carries the ISDB-T mark. The same
// stream in 188-byte packets, or without the IIP, or at either bound of the
// rate, is not ISDB-T.
class IsdbLive : public MpegUnitLive {
protected:
    // Loads the stream at `bps` after a loss of sync that resets the slot,
    // and runs until the dump tree and the TS rate are in.
    bool load(bool with_info, bool with_iip, uint32_t bps)
    {
        using namespace std::chrono_literals;
        const std::string path = process_support::state_dir() + "/isdb.ts";
        isdb_bts::write(path, isdb_bts::Iip{}, with_info, with_iip);
        if (process_support::sim_control("mpeg 1 ts none") != "ok" ||
            !cycles_until([&] { return ctl().dumpPidTree.line_count == 0; }) ||
            process_support::sim_control("mpeg 1 rate " + std::to_string(bps)) != "ok" ||
            process_support::sim_control("mpeg 1 ts " + path) != "ok")
            return false;
        const T_MPEG_BITRATE_G &br = reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg)->dat[S].bitRate;
        return cycles_until([&] { return ctl().dumpPidTree.line_count > 0 && br.ts.rate == bps; });
    }
    std::vector<uint16_t> writes_to(uint32_t offset)
    {
        std::vector<uint16_t> v;
        for (const RecordAccess &a : record_accesses())
            if (a.write && a.bus == UNIT + offset)
                v.push_back((uint16_t)a.value);
        return v;
    }
    static bool has(const std::vector<uint16_t> &v, uint16_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
};

TEST_F(IsdbLive, BroadcastStreamAtTheIsdbRateGivesItsIipAndPacketCounts)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(load(true, true, 32507937));
    ASSERT_TRUE(cycles_until([&] { return ctl().iipPacket.is_valid == 1 && ctl().dumpPidTree.node[0].layer == 0xFFFE; }));
    const ST_IIP_PACKET &iip = ctl().iipPacket;
    EXPECT_EQ(iip.mcc_info.gi_info.current_mode, 3);
    EXPECT_EQ(iip.mcc_info.gi_info.current_GI, 2);
    EXPECT_EQ(iip.mcc_info.tmcc_info.current_cfg_info.layerA_param.modulation_scheme, 3);
    EXPECT_EQ(iip.mcc_info.tmcc_info.current_cfg_info.layerA_param.number_of_segments, 12);
    EXPECT_EQ(iip.isdbtInfo.TMCC_identifier, 2);
    EXPECT_EQ(iip.ts_analyze_param.frm_packet, 4608u);
    EXPECT_TRUE(has(writes_to(36), 0x8000));
    EXPECT_TRUE(has(writes_to(40), 4608));
    EXPECT_TRUE(has(writes_to(42), 2592));
    EXPECT_TRUE(has(writes_to(46), 0x8000));
    EXPECT_TRUE(has(writes_to(14), 1));

    // The board's error flags are read every cycle.
    ASSERT_EQ(process_support::sim_control("reg " + std::to_string(UNIT + 2086) + " 2 0x0004"), "ok");
    EXPECT_TRUE(cycles_until([&] { return ctl().iipPacket.iipError.ts_layerB_count == 1 &&
                                          ctl().iipPacket.iipError.ts_layerA_count == 0; }));
}

TEST_F(IsdbLive, NoIipCaptureOffTheIsdbStream)
{
    struct Case {
        const char *what;
        bool with_info, with_iip;
        uint32_t bps;
    };
    for (const Case &c : {Case{"188-byte packets", false, true, 32507937}, Case{"no IIP", true, false, 32507937},
                          Case{"lower bound", true, true, 32507437}, Case{"upper bound", true, true, 32508437}}) {
        ASSERT_TRUE(load(c.with_info, c.with_iip, c.bps)) << c.what;
        // Three more cycles (each asks for the error word), so that an IIP
        // request would have been answered.
        const size_t before = writes_to(832).size();
        auto next = Clock::now();
        ASSERT_TRUE(cycles_until([&] {
            if (Clock::now() < next)
                return false;
            next = Clock::now() + std::chrono::milliseconds(200);
            return writes_to(832).size() >= before + 6;
        }))
            << c.what;
        EXPECT_EQ(ctl().iipPacket.is_valid, 0) << c.what;
        EXPECT_NE(ctl().dumpPidTree.node[0].layer, 0xFFFE) << c.what;
        for (uint16_t v : writes_to(832))
            EXPECT_FALSE(v & 0x8000) << c.what << ": IIP request";
    }
}

}  // namespace
