// What c_core's periodic work costs, against its state in plain memory with
// fake units behind its queues (Google Benchmark; not a test):
//   Tick/sdi4, Tick/sdi4_errors   one 16 ms tick with four SDI units (eight
//                                 links) as the running chain has it: the
//                                 inbox, the interval block taken (with the
//                                 error check), the tick's jobs and the
//                                 display program's gets, averaged over 248
//                                 ticks; the errors change each tick
//   Loudness/start                a measurement's start after a whole ring
//   Loudness/stop/<blocks>        its stop after that many 100 ms blocks
//                                 (a full ring at most)
//   Loudness/drain/steady         the 112 ms job's FIFO drain of a measuring
//                                 unit (5.1 and the sub pair) with the one
//                                 block that 112 ms bring waiting
//   Loudness/drain/backlog1000    the same with 1,000 blocks waiting: the
//                                 longest pass (its counter "requests": the
//                                 register and block reads a pass makes)
//   Mpeg/cycle8                   one 992 ms cycle of an MPEG unit whose
//                                 stream carries eight programmes
//   Frame/read/<layout>           the frame read of a held frame of samples
//                                 of no order: the links moved out of the
//                                 memory, the FRM, DPX and TIF files made
//                                 (a 1080i 4:2:2 link, or both links of a
//                                 dual-link 1080i 4:4:4 input); it writes
//                                 /tmp, so it runs only inside the sandbox
// Instruction counts, which hold on a busy machine, come from
// prc/test/support/bench_instructions, which runs each case under callgrind.

#include <benchmark/benchmark.h>

#include <sys/msg.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "QD_Error.h"
#include "c_core.h"
#include "c_core_init_lastmem.h"
#include "c_core_usbio.h"
#include "frame_fixture.h"
#include "ipc_msg.h"
#include "loudness_fixture.h"
#include "mpeg_fixture.h"
#include "usbio_sim.h"

namespace {

// A fixture of the tests set up outside a test.
template <class Fixture> struct Standing : Fixture {
    Standing() { Fixture::SetUp(); }
    ~Standing() override { Fixture::TearDown(); }
    void TestBody() override {}
};

// The work one iteration measures: callgrind collects inside it only.
template <class Work> [[gnu::noinline]] void measured(Work &&work) { work(); }

time_t fakeNow = 1700000000;
time_t fake_clock() { return fakeNow; }

// Four SDI units as the running instrument has them after its first start:
// the default settings, both links of each unit locked to 1080i/59.94 and
// checked (link type 1), shown in the four windows. Each tick is what c_core
// takes off its inbox in the chain: the input helper's event for the
// interval block the simulator laid out, and every 31st tick (500 ms) the
// display program's format poll, a get of ids 670-673 for each window.
struct SdiTicks : FakeUnits {
    static constexpr uint16_t HD_1080I_5994 = 0xA900, SDI_UNIT = 0x0001;
    static constexpr int POLL_TICKS = 31;
    void SetUp() override
    {
        FakeUnits::SetUp();
        err.assign(sizeof(T_ERROR_TABLE), 0);
        manage.shmaddr_err = err.data();
        manage.msgid_snmptrap = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        manage.msgid_main = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        StatusErrorClock = fake_clock;
        c_core_default_set_full();
        for (int s = 0; s < 4; s++) {
            plug_sdi(s);
            show(s, (int16_t)s, 0);
            last_mem->lstConfigInput[s].pstSdiConfig.linkType = 1;
            sim_plug(units, s, SDI_UNIT);
            for (int l = 0; l < 2; l++)
                sim_link_status(units, s, l, HD_1080I_5994, 0, 0);
        }
        StatusErrorInit();
        c_core_tick_counters_init();
    }
    void TearDown() override
    {
        msgctl(manage.msgid_main, IPC_RMID, nullptr);
        msgctl(manage.msgid_snmptrap, IPC_RMID, nullptr);
        manage.shmaddr_err = nullptr;
        StatusErrorInit();
        FakeUnits::TearDown();
    }
    void tick(int n, bool errors)
    {
        if (n % 62 == 0)
            fakeNow++;
        if (errors)
            sim_link_data(units, n % 4, n / 4 % 2, 4, {(uint16_t)(n % 2 ? 0x0060 : 0)});  // CRC Y and C
        memcpy(manage.shmaddr_interval_read, units.ivl, USBIO_IVL_BLOCK);
        IO_SND_MSG_ST event{};
        event.id = MSGID_USBIO_EVENT;
        event.usbio_message = USBIO_IVL_READY;
        msg_send(manage.msgid_main, event);
        int messages = 1;
        if (n % POLL_TICKS == 0)
            for (int16_t w = 0; w < 4; w++)
                for (uint16_t id = 670; id <= 673; id++, messages++) {
                    GUI_MSG_ST get{};
                    get.id = MSGID_GUI;
                    get.action = id;
                    get.getf = 1;
                    get.slot_disp = w;
                    msg_send(manage.msgid_main, get);
                }
        measured([messages] {
            MSG_BUF m;
            for (int i = 0; i < messages && c_core_inbox_next(manage.msgid_main, m) == 0; i++)
                c_core_dispatch(m);
        });
        for (int q : {manage.msgid_usbio_ivl, manage.msgid_usbio, manage.msgid_gui}) {
            MSG_BUF taken;
            while (msg_receive_buf(q, taken, IPC_NOWAIT) >= 0) {
            }
        }
    }
    sim_dev units;
    std::vector<uint8_t> err;
};

void tick_benchmark(benchmark::State &state, bool errors)
{
    Standing<SdiTicks> units;
    int n = 0;
    for (auto _ : state)
        units.tick(n++, errors);
}
BENCHMARK_CAPTURE(tick_benchmark, sdi4, false)->Name("Tick/sdi4")->Iterations(248);
BENCHMARK_CAPTURE(tick_benchmark, sdi4_errors, true)->Name("Tick/sdi4_errors")->Iterations(248);

struct LoudnessTicks : LoudnessUnit {
    void begin() { start(); }
    void end() { stop(); }
    // The ring and the gating index as a measurement of `blocks` 100 ms blocks
    // leaves them (at most a full ring), its levels spread evenly over -20 ..
    // -40 LKFS, so that the relative gate falls among them.
    void written(int64_t blocks)
    {
        const int64_t n = std::min<int64_t>(blocks, (int64_t)loudBuf.elem_count);
        for (int64_t i = 0; i < n; i++)
            write_block((float)(-20 - 20 * std::fmod((double)i * 0.6180339887, 1.0)));
    }
    // A measurement of a 5.1 main group and the sub pair: all eight FIFOs.
    void begin_all_fifos()
    {
        config(SLOT).audLoudChModeMain = 2, config(SLOT).audLoudChModeSub = 2;
        start();
    }
    void drain() { c_core_act_aud_chart_buffering(SLOT); }
    // `blocks` blocks waiting in every FIFO, and no other; levels as above.
    void fill(int blocks)
    {
        aud_drv_set_loud_long_term_status_all_reset(SLOT);
        waiting(AUD_LOUD_L);  // emptied before the blocks come
        for (int i = 0; i < blocks; i++) {
            const double ms = std::pow(10.0, (-20 - 20 * std::fmod((double)i * 0.6180339887, 1.0) + 0.691) / 10) / 6;
            std::map<int, double> b;
            for (int fifo = 0; fifo < 8; fifo++)
                b[fifo] = ms;
            push_block(b);
        }
    }
    // The register and block reads asked for so far.
    int request_count() { return reads() + (int)(blocks_read += take_blocks().size()); }
    size_t blocks_read = 0;
};

void loudness_start(benchmark::State &state)
{
    Standing<LoudnessTicks> unit;
    for (auto _ : state) {
        unit.written((int64_t)loudBuf.elem_count);
        measured([&] { unit.begin(); });
    }
}
BENCHMARK(loudness_start)->Name("Loudness/start")->Iterations(4);

void loudness_stop(benchmark::State &state)
{
    Standing<LoudnessTicks> unit;
    for (auto _ : state) {
        unit.begin();
        unit.written(state.range(0));
        measured([&] { unit.end(); });
    }
}
// 1 minute, 22 minutes, 1 hour, and the longest the ring holds (24.5 hours
// with 512 MB).
BENCHMARK(loudness_stop)->Name("Loudness/stop")->Arg(600)->Arg(13200)->Arg(36000)->Arg(881280)->Iterations(4);

// The drain of a measurement of a 5.1 main group and the sub pair (all
// eight FIFOs), `waiting` blocks in the FIFOs before each pass.
void loudness_drain(benchmark::State &state)
{
    Standing<LoudnessTicks> unit;
    unit.begin_all_fifos();
    double requests = 0;
    for (auto _ : state) {
        unit.fill((int)state.range(0));
        const int before = unit.request_count();
        measured([&] { unit.drain(); });
        requests += unit.request_count() - before;
    }
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}
BENCHMARK(loudness_drain)->Name("Loudness/drain/steady")->Arg(1)->Iterations(62);
BENCHMARK(loudness_drain)->Name("Loudness/drain/backlog1000")->Arg(1000)->Iterations(4);

// A generation-2 board whose stream carries eight programmes, each with
// video and audio, with every PMT in an extended area.
struct MpegCycles : MpegUnits {
    static const int S = 0;
    void SetUp() override
    {
        MpegUnits::SetUp();
        std::vector<std::pair<uint16_t, uint16_t>> programmes = {{0, 0x10}};
        for (uint16_t k = 1; k <= 8; k++) {
            const uint16_t pmt = (uint16_t)(0x100 * k);
            programmes.push_back({k, pmt});
            tables[pmt] = section(0x02, k, pmt_body(pmt + 1, {}, {{0x02, (uint16_t)(pmt + 1), {}}, {0x03, (uint16_t)(pmt + 2), {}}}));
        }
        const Bytes pat = section(0x00, 0x0001, pat_body(programmes));
        capture_tables();
        mpeg_board(S, 0x0121, 0x0102, 0x0110);
        complete_blocks();
        act_mpeg_init(last_mem);
        offer(S, 0x001F, 0x0FFF);
        put_word(S, 3072, 0x0001 | 0x1000);  // PAT, null packets
        for (uint32_t k = 0; k < 8; k++)
            for (uint32_t e = 0; e < 3; e++)
                put_word(S, 3088 + 2 * (3 * k + e), (uint16_t)(0x2000 | (0x100 * (k + 1) + e)));
        put_image(S, 0x1000, pat);
        put_image(S, 0x1400, tables[0x100]);
    }
};

void mpeg_cycle(benchmark::State &state)
{
    Standing<MpegCycles> unit;
    for (int i = 0; i < 10; i++)  // the trees built, the decode chosen
        c_core_act_mpeg_control_main(MpegCycles::S);
    for (auto _ : state)
        measured([] { c_core_act_mpeg_control_main(MpegCycles::S); });
}
BENCHMARK(mpeg_cycle)->Name("Mpeg/cycle8")->Iterations(10);

// Slot 0's memories holding a frame as the frame tests hold theirs.
struct FrameReads : FrameBoard {
    void hold(bool dual)
    {
        const size_t link = 2200u * 1125u * 4u;  // 1080i: 1125 lines of 2200 positions
        hold_frame(dual ? 0x800 : 0x001, dual ? 1 : 0, 0, noise(link, 1), dual ? noise(link, 2) : std::vector<uint8_t>());
    }
};

void frame_read(benchmark::State &state, bool dual)
{
    if (!getenv("SANDBOX_STATE")) {
        state.SkipWithError("writes /tmp/cap_frm.*: run it inside the sandbox");
        return;
    }
    Standing<FrameReads> unit;
    unit.hold(dual);
    for (auto _ : state) {
        int read = -1;
        measured([&read] { read = c_core_cap_frm_read(); });
        if (read != 0)
            state.SkipWithError("the frame read failed");
    }
}
BENCHMARK_CAPTURE(frame_read, yc422, false)->Name("Frame/read/yc422_1080i")->Iterations(2);
BENCHMARK_CAPTURE(frame_read, rgb444, true)->Name("Frame/read/rgb444_dual")->Iterations(2);

}  // namespace

// Google Benchmark's main, with -h taken as its --help.
int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-h") == 0)
            argv[i] = const_cast<char *>("--help");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
