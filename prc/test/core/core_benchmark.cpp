// What c_core's periodic work costs, against its state in plain memory with
// fake units behind its queues (Google Benchmark; not a test):
//   Tick/sdi4, Tick/sdi4_errors   one 16 ms tick with four SDI units (eight
//                                 links): the interval block taken (with the
//                                 error check) and the tick's jobs, averaged
//                                 over 248 ticks; the errors change each tick
//   Loudness/start                a measurement's start after a whole ring
//   Loudness/stop/<blocks>        its stop after that many 100 ms blocks
//                                 (a full ring at most)
//   Mpeg/cycle8                   one 992 ms cycle of an MPEG unit whose
//                                 stream carries eight programmes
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
#include "c_core_usbio.h"
#include "ipc_msg.h"
#include "loudness_fixture.h"
#include "mpeg_fixture.h"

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

// Four SDI units as c_core runs them (link type 1: both links checked),
// each with an HD signal on both links, shown in the four windows.
struct SdiTicks : FakeUnits {
    static constexpr uint16_t HD_1080I_5994 = 0xA900;
    void SetUp() override
    {
        FakeUnits::SetUp();
        err.assign(sizeof(T_ERROR_TABLE), 0);
        manage.shmaddr_err = err.data();
        manage.msgid_snmptrap = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        StatusErrorClock = fake_clock;
        StatusErrorInit();
        c_core_tick_counters_init();
        for (int s = 0; s < 4; s++) {
            plug_sdi(s);
            show(s, (int16_t)s, 0);
            last_mem->lstConfigInput[s].pstSdiConfig.linkType = 1;
            manage.inputSlotTop[s][0x1000 / 2] = 0x1010;
            manage.inputSlotTop[s][0x1100 / 2] = manage.inputSlotTop[s][0x1200 / 2] = HD_1080I_5994;
        }
    }
    void TearDown() override
    {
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
            manage.inputSlotTop[n % 4][(0x1108 + 0x100 * (n / 4 % 2)) / 2] = n % 2 ? 0x0060 : 0;  // CRC Y and C
        measured([] {
            send_msg_to_usbio_ivl();
            c_core_tick();
        });
        IO_SND_MSG_ST taken;
        while (msg_receive(manage.msgid_usbio_ivl, taken, IPC_NOWAIT) >= 0) {
        }
        while (msg_receive(manage.msgid_usbio, taken, IPC_NOWAIT) >= 0) {
        }
    }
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

}  // namespace

BENCHMARK_MAIN();
