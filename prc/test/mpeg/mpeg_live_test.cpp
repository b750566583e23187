// An MPEG unit on the bridge simulator, run by this test process as c_core
// itself: the stream is ffmpeg's two programmes (H.264 with AC-3, MPEG-2
// video with MPEG-1 audio) behind a PAT of our own that names NIT PID 16,
// with a NIT, a CAT and a BIT added. The simulator reassembles the
// sections; the 992 ms cycle captures, parses and decodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The video format an MPEG unit reports is the one its stream's MPEG-2
// video tells (ffmpeg's, in the formats the board knows and in one it does
// not): the format word and the chroma of the slot, as the windows show
// them. A stream whose video has no MPEG-2 sequence header (H.264) leaves
// the registers as a scenario's `reg` line set them.
TEST_F(MpegUnitLive, TheVideoFormatIsTheStreamsOwn)
{
    struct Case {
        const char *what, *video;
        uint16_t format;
        uint16_t chroma;
    };
    // The format word: lock 0x100, interlace 0x200, code << 10, 1/1.001 0x8000.
    const Case cases[] = {
        {"1080i/59.94 4:2:0", "size=1920x1080:rate=30000/1001 -c:v mpeg2video -flags +ilme+ildct", 0xAB00, 1},
        {"720p/50 4:2:2", "size=1280x720:rate=50 -c:v mpeg2video -pix_fmt yuv422p", 0x1100, 2},
        {"625i/50 4:2:0", "size=720x576:rate=25 -c:v mpeg2video -flags +ilme+ildct", 0x6300, 1},
        {"176x144, unknown", "size=176x144:rate=25 -c:v mpeg2video", 0xF700, 1},
        {"H.264: as set", "size=176x144:rate=25 -c:v libx264", 0xDB00, 3},
    };
    const std::string path = process_support::state_dir() + "/video.ts";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cmd = std::string("ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=") + c.video +
                                " -frames:v 3 -f mpegts " + path;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // What a scenario line sets, which only a stream without MPEG-2 video keeps.
        ASSERT_EQ(process_support::sim_control("reg " + std::to_string(UNIT + 2052) + " 2 0x0201"), "ok");
        ASSERT_EQ(process_support::sim_control("reg " + std::to_string(UNIT + 2116) + " 2 3"), "ok");
        ASSERT_EQ(process_support::sim_control("mpeg 1 ts " + path), "ok");
        EXPECT_TRUE(cycles_until([&] {
            return (uint16_t)manage.slot[S].fmt_rd[0] == c.format && ctl().chromaFormat == c.chroma;
        })) << std::hex << (uint16_t)manage.slot[S].fmt_rd[0] << " " << ctl().chromaFormat;
    }
}

// The declared TS rate shared out by packets, read every third cycle, and
// the PAT period the stream repeats at;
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
    // The PAT period the file repeats at, looping, at the declared rate.
    size_t pats = 0;
    for (size_t i = 0; i + 188 <= stream.size(); i += 188)
        pats += pid_of(&stream[i]) == 0 && stream[i + 1] & 0x40;
    ASSERT_GT(pats, 0u);
    EXPECT_NEAR(br.pat.ave, 1504.0 * total / (double)pats / BPS, 0.005);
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

// ffmpeg's constant-rate stream of one programme (MPEG-2 video on 0x100,
// MPEG-1 audio on 0x101), played by the unit a stretch a cycle. The test
// reads and rewrites the packets itself.
class MpegPlayedLive : public MpegUnitLive {
protected:
    static constexpr uint32_t MUX_BPS = 1000000;
    static constexpr uint16_t AUDIO = 0x101;
    void SetUp() override
    {
        LiveCore::SetUp();
        if (HasFatalFailure())
            return;
        last_mem->lstConfigInput[S].pstMpegConfig.semiAutoSearch = 0;
        const std::string path = process_support::state_dir() + "/played.ts";
        const std::string cmd =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=176x144:rate=25 "
            "-f lavfi -i sine=frequency=1000:sample_rate=48000 -c:v mpeg2video -c:a mp2 -t 2 -muxrate " +
            std::to_string(MUX_BPS) + " -f mpegts " + path;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(path, std::ios::binary);
        const Bytes b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (size_t i = 0; i + 188 <= b.size(); i += 188)
            packets.emplace_back(b.begin() + (long)i, b.begin() + (long)i + 188);
        ASSERT_GT(packets.size(), 1000u);
    }
    // Plays `ts` at `bps`.
    static void play(const std::vector<Bytes> &ts, uint32_t bps)
    {
        const std::string path = process_support::state_dir() + "/played-now.ts";
        std::ofstream out(path, std::ios::binary);
        for (const Bytes &p : ts)
            out.write(reinterpret_cast<const char *>(p.data()), (std::streamsize)p.size());
        out.close();
        ASSERT_EQ(process_support::sim_control("mpeg 1 rate " + std::to_string(bps)), "ok");
        ASSERT_EQ(process_support::sim_control("mpeg 1 ts " + path), "ok");
    }
    // The packets, to a whole number of `stretches`.
    std::vector<Bytes> whole(size_t stretches) const
    {
        return {packets.begin(), packets.begin() + (long)(packets.size() / stretches * stretches)};
    }
    // The rate at which each cycle plays 1/stretches of `ts`.
    static uint32_t rate_for(const std::vector<Bytes> &ts, size_t stretches) { return (uint32_t)(ts.size() / stretches * 1504); }
    // Calls `sample` once after each of the next `n` analysis cycles.
    bool each_cycle(int n, const std::function<void()> &sample)
    {
        using namespace std::chrono_literals;
        int seen = 0;
        count_992ms = 61;
        return run_loop(
            [&] {
                if (count_992ms < 61) {  // the tick ran the cycle
                    sample();
                    seen++;
                }
                count_992ms = 61;
                return seen >= n;
            },
            90s);
    }
    const T_MPEG_ERROR &error() { return reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg)->dat[S].error; }
    const T_MPEG_BITRATE_G &rates() { return reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg)->dat[S].bitRate; }
    static void null_packet(Bytes &p)
    {
        p[1] = (uint8_t)((p[1] & 0xE0) | 0x1F);
        p[2] = 0xFF;
    }
    // The continuity-count errors of `pid` in `ts`, counted as a decoder does.
    static int continuity_errors(const std::vector<Bytes> &ts, uint16_t pid)
    {
        int last = -1, errors = 0;
        for (const Bytes &p : ts)
            if (pid_of(p.data()) == pid && p[3] & 0x10) {
                const int cc = p[3] & 0xF;
                errors += last >= 0 && cc != last && cc != ((last + 1) & 0xF);
                last = cc;
            }
        return errors;
    }
    // The mean and the largest interval (s at `bps`) between the packets
    // that `opens`, of the intervals that end in each stretch of `per`
    // packets while the file loops 16 times.
    static std::vector<std::pair<double, double>> periods(const std::vector<Bytes> &ts, uint32_t bps, size_t per,
                                                          const std::function<bool(const Bytes &)> &opens)
    {
        std::vector<std::pair<double, double>> out;
        long last = -1, sum = 0, count = 0, most = 0;
        for (size_t i = 0; i < 16 * ts.size(); i++) {
            if (opens(ts[i % ts.size()])) {
                if (last >= 0) {
                    sum += (long)i - last;
                    most = std::max(most, (long)i - last);
                    count++;
                }
                last = (long)i;
            }
            if ((i + 1) % per == 0) {
                out.emplace_back(count ? 1504.0 * (double)sum / (double)count / bps : 0, 1504.0 * (double)most / bps);
                sum = count = most = 0;
            }
        }
        return out;
    }
    // Whether one of `want` is (`ave`, `max`) to `tolerance`.
    static bool one_of(const std::vector<std::pair<double, double>> &want, double ave, double max, double tolerance)
    {
        for (const auto &w : want)
            if (std::abs(w.first - ave) <= tolerance && std::abs(w.second - max) <= tolerance)
                return true;
        return false;
    }
    std::vector<Bytes> packets;
};

// The repetition periods in seconds as the stream has them: the PAT's
// section starts, the PCRs of the PCR PID (the video PID here).
TEST_F(MpegPlayedLive, RepetitionPeriodsAreTheStreamsOwnInSeconds)
{
    play(packets, MUX_BPS);
    const size_t per = MUX_BPS / 1504;  // a stretch: one second of the stream
    const auto pat = periods(packets, MUX_BPS, per, [](const Bytes &p) { return pid_of(p.data()) == 0 && p[1] & 0x40; });
    const auto pcr = periods(packets, MUX_BPS, per, [](const Bytes &p) {
        return pid_of(p.data()) == 0x100 && p[3] & 0x20 && p[4] > 0 && p[5] & 0x10;
    });
    ASSERT_GT(pat[0].first, 0.05);
    ASSERT_GT(pcr[0].first, 0.001);
    const T_MPEG_BITRATE_G &br = rates();
    ASSERT_TRUE(cycles_until([&] { return br.pat.ave > 0 && br.pcr.ave > 0; }));
    EXPECT_TRUE(one_of(pat, br.pat.ave, br.pat.max, 0.0015)) << br.pat.ave << " " << br.pat.max;
    double mean = 0;
    for (const auto &p : pat)
        mean += p.first / (double)pat.size();
    EXPECT_NEAR(br.pat.ave, mean, 0.005) << "about the stream's 100 ms";
    EXPECT_EQ(br.pcr.pid, 0x100);
    EXPECT_TRUE(one_of(pcr, br.pcr.ave, br.pcr.max, 0.0015)) << br.pcr.ave << " " << br.pcr.max;
    EXPECT_EQ(error().pat_error, 0) << "the PAT within its 500 ms";
}

// Audio packets dropped in three of eight stretches: over one loop of the
// file, the cycles whose error read tells a continuity error are as many
// as the test's own count of the file's errors; the clean stream reads none.
TEST_F(MpegPlayedLive, ContinuityErrorsPerCycleAsTheFileHasThem)
{
    const size_t STRETCHES = 8;
    std::vector<Bytes> clean = whole(STRETCHES);
    play(clean, rate_for(clean, STRETCHES));
    int flagged = 0;
    ASSERT_TRUE(each_cycle(2 * (int)STRETCHES, [&] { flagged += error().continuity == 1; }));
    EXPECT_EQ(flagged, 0);

    // Each lost packet's place taken by a null packet, as a constant-rate mux stuffs it.
    std::vector<Bytes> ts = clean;
    const size_t per = ts.size() / STRETCHES;
    for (size_t k : {1, 4, 6}) {
        size_t i = k * per + per / 2;
        while (pid_of(ts[i].data()) != AUDIO || !(ts[i][3] & 0x10))
            i++;
        ASSERT_LT(i, (k + 1) * per);
        null_packet(ts[i]);
    }
    const int errors = continuity_errors(ts, AUDIO);
    ASSERT_EQ(errors, 3);
    play(ts, rate_for(ts, STRETCHES));
    ASSERT_TRUE(each_cycle(2 * (int)STRETCHES, [&] { flagged += error().continuity == 1; }));
    EXPECT_EQ(flagged, 2 * errors);
}

// Audio that stops halfway through the file: it is gone within a cycle of
// the stretch where it stops, and back with the loop.
TEST_F(MpegPlayedLive, APidThatStopsIsGoneWithinACycle)
{
    const size_t STRETCHES = 8;
    std::vector<Bytes> ts = whole(STRETCHES);
    for (size_t i = ts.size() / 2; i < ts.size(); i++)
        if (pid_of(ts[i].data()) == AUDIO)
            null_packet(ts[i]);
    play(ts, rate_for(ts, STRETCHES));
    ASSERT_TRUE(cycles_until([&] { return isExistPid(S, AUDIO) == 1; }));
    std::string seen;
    ASSERT_TRUE(each_cycle(3 * (int)STRETCHES, [&] { seen += isExistPid(S, AUDIO) == 1 ? '+' : '-'; }));
    // Four stretches with audio, four without: each run of absence at
    // least three cycles, each run of presence at most five.
    size_t absent = 0, present = 0, longest_present = 0, shortest_absent = seen.size();
    for (size_t i = 0; i < seen.size(); i++) {
        if (seen[i] == '+') {
            present++;
            if (absent && i > absent && seen[i - absent - 1] == '+')
                shortest_absent = std::min(shortest_absent, absent);
            absent = 0;
        } else {
            if (present && i > present)
                longest_present = std::max(longest_present, present);
            present = 0;
            absent++;
        }
    }
    EXPECT_LE(longest_present, 5u) << seen;
    EXPECT_GE(shortest_absent, 3u) << seen;
    EXPECT_NE(seen.find("----"), std::string::npos) << seen;
}

// The error bits that follow from the bytes, each case read over the
// cycles that play the file once more: the fields a case sets read 1
// in some cycle, the others (but those a case leaves open) 0 in all.
TEST_F(MpegPlayedLive, ErrorBitsFollowTheBytes)
{
    using Field = int32_t T_MPEG_ERROR::*;
    const Field fields[] = {&T_MPEG_ERROR::ts_sync_loss, &T_MPEG_ERROR::sync_byte_error, &T_MPEG_ERROR::continuity,
                            &T_MPEG_ERROR::transport,    &T_MPEG_ERROR::pat_error,       &T_MPEG_ERROR::pmt_error,
                            &T_MPEG_ERROR::pcr_error};
    const size_t P = packets.size(), GAP = MUX_BPS * 6 / 10 / 1504;  // 600 ms of packets
    auto in_gap = [&](size_t i) { return i >= P / 4 && i < P / 4 + GAP; };
    struct Case {
        const char *what;
        std::function<void(size_t, Bytes &)> change;
        std::vector<Field> set, open;
    };
    const Case cases[] = {
        {"clean", [](size_t, Bytes &) {}, {}, {}},
        {"one sync byte", [&](size_t i, Bytes &p) { p[0] = i == P / 2 ? 0x46 : p[0]; },
         {&T_MPEG_ERROR::sync_byte_error}, {&T_MPEG_ERROR::continuity}},
        {"three sync bytes", [&](size_t i, Bytes &p) { p[0] = i >= P / 2 && i < P / 2 + 3 ? 0x00 : p[0]; },
         {&T_MPEG_ERROR::sync_byte_error, &T_MPEG_ERROR::ts_sync_loss}, {&T_MPEG_ERROR::continuity}},
        {"transport error", [&](size_t i, Bytes &p) { p[1] |= i == P / 2 ? 0x80 : 0; }, {&T_MPEG_ERROR::transport}, {}},
        {"no PAT for 600 ms", [&](size_t i, Bytes &p) { if (in_gap(i) && pid_of(p.data()) == 0) null_packet(p); },
         {&T_MPEG_ERROR::pat_error}, {&T_MPEG_ERROR::continuity}},
        {"no PMT for 600 ms", [&](size_t i, Bytes &p) { if (in_gap(i) && pid_of(p.data()) == 0x1000) null_packet(p); },
         {&T_MPEG_ERROR::pmt_error}, {&T_MPEG_ERROR::continuity}},
        {"no PCR for 600 ms", [&](size_t i, Bytes &p) { if (in_gap(i) && p[3] & 0x20 && p[4] > 0) p[5] &= ~0x10; },
         {&T_MPEG_ERROR::pcr_error}, {}},
    };
    for (const Case &c : cases) {
        std::vector<Bytes> ts = packets;
        for (size_t i = 0; i < ts.size(); i++)
            c.change(i, ts[i]);
        play(ts, MUX_BPS);
        ASSERT_TRUE(each_cycle(2, [] {})) << c.what;  // the readings of the last stream gone
        int32_t most[std::size(fields)] = {};
        ASSERT_TRUE(each_cycle(4, [&] {
            for (size_t k = 0; k < std::size(fields); k++)
                most[k] = std::max(most[k], error().*fields[k]);
        })) << c.what;
        for (size_t k = 0; k < std::size(fields); k++) {
            const Field f = fields[k];
            const auto has = [&](const std::vector<Field> &v) { return std::find(v.begin(), v.end(), f) != v.end(); };
            if (!has(c.open)) {
                EXPECT_EQ(most[k], has(c.set) ? 1 : 0) << c.what << ": field " << k;
            }
        }
    }
}

}  // namespace
