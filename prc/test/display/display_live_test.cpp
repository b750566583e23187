// The reset handshake of the display board's image banks, and the
// histogram, CIE and gamut overlays, run by this test process as c_core
// itself after a real start-up against the bridge simulator (its
// display-board model) and the two USB I/O helpers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_histo.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_act1_sdi_sub_plt_tbl.h"
#include "c_core_usbio.h"
#include "live_core.h"
#include "usbio_dev.h"
#include "record_log.h"
#include "test_wait.h"

namespace {

const uint32_t UR_RESET = 0x878010;
const char *const INIT_LINE = "INIT_UL=";
const char *const FAILURE = "ERROR!!:c_core_act_plt_img:c_core_act_sdi_img_reset()\n";

// The accesses to `bus` in the record log past its first `from` accesses,
// once there are `n` (at most a minute).
std::vector<RecordAccess> accesses_of(uint32_t bus, size_t n, size_t from)
{
    std::vector<RecordAccess> a;
    for (auto end = std::chrono::steady_clock::now() + test_wait::scaled(std::chrono::seconds(60)); std::chrono::steady_clock::now() < end;
         usleep(10000)) {
        a.clear();
        const std::vector<RecordAccess> log = record_accesses();
        for (size_t i = from; i < log.size(); i++)
            if (log[i].bus == bus)
                a.push_back(log[i]);
        if (a.size() >= n)
            break;
    }
    return a;
}

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        n++;
    return n;
}

class DisplayLive : public LiveCore {
protected:
    // Bank 3 never ready: the start-up's own handshake meets it and goes on.
    std::string scenario() const override { return "notready 3 never\n"; }
    void SetUp() override
    {
        LiveCore::SetUp();
        // Now bank 1 (upper right) slow to come ready, and bank 3 again never.
        ASSERT_EQ(process_support::sim_control("notready 1 2"), "ok");
        ASSERT_EQ(process_support::sim_control("notready 3 never"), "ok");
        from = record_accesses().size();
        last_mem->lstPanel.displayMultiSel = 0;
        last_mem->lstPanel.displayMultiMode = 1;  // four windows: each bank on its own
    }
    template <typename F>
    static std::string printed(F f)
    {
        fflush(stdout);
        testing::internal::CaptureStdout();
        f();
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    size_t from = 0;  // accesses of the start-up in the record log
};

TEST_F(DisplayLive, BankResetHandshakeWaitsForReadyWithinItsBound)
{
    // A ready bank: one pulse and one read, nothing printed.
    EXPECT_EQ(printed([] { c_core_act_sdi_img_reset(0); }), "");
    EXPECT_EQ(accesses_of(0x870010, 4, from),
              (std::vector<RecordAccess>{{true, 0x870010, 1}, {true, 0x870010, 0}, {true, 0x870010, 1}, {false, 0x870010, 0}}));

    // Window 1 needs two more writes of 1: two rounds, each printing the four banks.
    const std::string out = printed([] { c_core_act_sdi_img_reset(1); });
    EXPECT_EQ(count(out, INIT_LINE), 2) << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    const std::vector<RecordAccess> ur = accesses_of(UR_RESET, 8, from);
    ASSERT_GE(ur.size(), 3u);
    EXPECT_EQ((std::vector<RecordAccess>{ur.begin(), ur.begin() + 3}),
              (std::vector<RecordAccess>{{true, UR_RESET, 1}, {true, UR_RESET, 0}, {true, UR_RESET, 1}}));
    EXPECT_EQ(ur[3], (RecordAccess{false, UR_RESET, 0})) << "the own bank is read after the pulse";
    EXPECT_NE(out.find("INIT_UL=0001,INIT_UR=0001"), std::string::npos) << "bank 1 ready in the last line: " << out;

    // Window 3 never comes ready: the bound ends the handshake with the failure line.
    const std::string never = printed([] { c_core_act_sdi_img_reset(3); });
    EXPECT_NE(never.find(FAILURE), std::string::npos) << never;
    EXPECT_GE(count(never, INIT_LINE), 1);
    EXPECT_LE(count(never, INIT_LINE), 10);

    // c_core goes on serving its queues.
    EXPECT_TRUE(run_loop([] { return true; }, std::chrono::seconds(1)));
}

}  // namespace

namespace {

// The histogram, CIE and gamut registers c_core writes on the simulator,
// four SDI windows on slots 0..3.
class OverlayLive : public LiveCore {
protected:
    std::string scenario() const override { return ""; }
    void SetUp() override
    {
        LiveCore::SetUp();
        for (int w = 0; w < 4; w++) {
            last_mem->lstBoadId.idSlot[w] = BOARD_SDI;
            last_mem->lstPresetData[w].pstDisplay.inputNo = (int16_t)w;
            last_mem->lstPresetData[w].pstWfm.inputCh = 0;
        }
    }
    PRESET_DATA_ST &p(int w) { return last_mem->lstPresetData[w]; }
    void layout(int16_t sel, int16_t multi, int16_t shown)
    {
        last_mem->lstPanel.displayMultiSel = sel;
        last_mem->lstPanel.displayMultiMode = multi;
        last_mem->lstPanel.displayNo = shown;
    }
    // The overlay accesses (bank registers 0x860000..0x87FFFF and the shared
    // 0x800100..0x8001FF) that `f` makes, once `n` of them are in the log.
    template <typename F>
    std::vector<RecordAccess> accesses(F f, size_t n)
    {
        auto overlay = [] {
            std::vector<RecordAccess> a;
            for (const RecordAccess &r : record_accesses())
                if ((r.bus >= 0x860000 && r.bus < 0x880000) || (r.bus >= 0x800100 && r.bus < 0x800200))
                    a.push_back(r);
            return a;
        };
        const size_t before = overlay().size();
        f();
        std::vector<RecordAccess> a;
        for (auto end = std::chrono::steady_clock::now() + test_wait::scaled(std::chrono::seconds(60)); std::chrono::steady_clock::now() < end;
             usleep(10000)) {
            a = overlay();
            if (a.size() >= before + n)
                break;
        }
        return std::vector<RecordAccess>(a.begin() + (long)std::min(before, a.size()), a.end());
    }
    // Writes only, to the registers of `regs`.
    static std::vector<RecordAccess> writes_to(const std::vector<RecordAccess> &a, std::initializer_list<uint32_t> regs)
    {
        std::vector<RecordAccess> w;
        for (const RecordAccess &r : a)
            for (uint32_t x : regs)
                if (r.write && r.bus == x)
                    w.push_back(r);
        return w;
    }
};

RecordAccess W(uint32_t bus, uint32_t v) { return {true, bus, v}; }

TEST_F(OverlayLive, HistogramCieAndGamutRegistersOnTheBoard)
{
    // Single layout: the vector histogram with R, G, B in every bank.
    layout(1, 0, 0);
    p(0).pstDisplay.mode = 1;
    p(0).pstVector.modeVec5bar = 2;
    p(0).pstVector.histoMode = 2;
    p(0).pstVector.histoR = p(0).pstVector.histoG = p(0).pstVector.histoB = 1;
    std::vector<RecordAccess> a = accesses([] { c_core_act_sdi_img_vec_histo(0); }, 16);
    EXPECT_EQ(writes_to(a, {0x870600, 0x878600, 0x860600, 0x868600}),
              (std::vector<RecordAccess>{W(0x870600, 0xE187), W(0x878600, 0xE187), W(0x860600, 0xE187), W(0x868600, 0xE187)}));

    // Four windows, histogram mode 0, window 1: its own bank and place.
    layout(0, 1, 0);
    p(1).pstDisplay.mode = 1;
    p(1).pstVector.modeVec5bar = 2;
    a = accesses([] { c_core_act_sdi_img_vec_histo(1); }, 4);
    EXPECT_EQ(writes_to(a, {0x878600, 0x878606, 0x878608}),
              (std::vector<RecordAccess>{W(0x878606, 512), W(0x878608, 360), W(0x878600, 0x11F)}));

    // Two windows, picture histogram of window 2: the upper pair masked first.
    layout(0, 0, 2);
    p(2).pstDisplay.mode = 2;
    p(2).pstPicture.histogram = 0;
    a = accesses([] { c_core_act_sdi_img_pic_histo(2); }, 5);
    EXPECT_EQ(a, (std::vector<RecordAccess>{W(0x870600, 0), W(0x878600, 0), W(0x860606, 337), W(0x860608, 33),
                                            W(0x860600, 0x37)}));

    // CIE, colour-temperature view, single layout, window 2 shown.
    layout(1, 0, 2);
    p(2).pstDisplay.mode = 1;
    p(2).pstVector.modeVec5bar = 3;
    p(2).pstVector.cieMode = 1;
    p(2).pstVector.cieColor = 0;
    p(2).pstVector.cieGamma = 2;
    a = accesses([] { c_core_act_sdi_img_cie(2); }, 12);
    EXPECT_EQ(a, (std::vector<RecordAccess>{W(0x860206, 4), W(0x800130, 3), W(0x800132, 31), W(0x800134, 1017),
                                            W(0x800136, 645), W(0x800110, 0x04), W(0x86010A, 88), W(0x860108, 3),
                                            W(0x870204, 0), W(0x878204, 0), W(0x860204, 0x81), W(0x868204, 0)}));

    // Four windows, 0 and 3 in CIE with the colour overlay: both enable bits.
    layout(0, 1, 0);
    for (int w : {0, 3}) {
        p(w).pstDisplay.mode = 1;
        p(w).pstVector.modeVec5bar = 3;
        p(w).pstVector.cieColor = 0;
    }
    p(2).pstDisplay.mode = 0;
    a = accesses([] { c_core_act_sdi_img_cie(3); }, 9);
    EXPECT_EQ(writes_to(a, {0x800110}), (std::vector<RecordAccess>{W(0x800110, 0x09)}));

    // Gamut red, then the HUEMAP bit set on the value the board returns.
    p(0).pstDisplay.mode = 2;
    p(0).pstPicture.gamutError = 0;
    p(0).pstPicture.gamutPattern = 1;
    p(0).pstPicture.huemap = 1;
    last_mem->lstConfigInput[0].pstSdiConfig.errGamut = 0;
    a = accesses([] { c_core_act_sdi_img_picture_gamut(0); }, 3);
    EXPECT_EQ(a, (std::vector<RecordAccess>{W(0x870326, 0x102), {false, 0x870326, 0}, W(0x870326, 0x106)}));

    EXPECT_TRUE(run_loop([] { return true; }, std::chrono::seconds(1)));
}

}  // namespace

namespace {

// The demo instrument's units: a locked SDI signal in slot 0, an audio unit in slot 1.
class StartUpLive : public LiveCore {
protected:
    std::string scenario() const override
    {
        return "slot 0 sdi\nslot 1 audio\nreg 0x800010 2 0x000D\nlink 0 A 0xA900\n";
    }
    static uint32_t bank_bus(int bank, uint32_t reg)
    {
        if (bank & 1)
            reg |= 0x8000;
        if (bank & 2)
            reg &= ~0x10000u;
        return 0x800000 + reg;
    }
    static int bank_of(uint32_t bus) { return (bus & 0x8000 ? 1 : 0) | (bus & 0x10000 ? 0 : 2); }
    // Window 0 alone, the SDI status of slot 0 link A on line 20 of a
    // 1080i line, and the line's luma buffer counting from 0.
    static PRESET_DATA_ST &dump_window()
    {
        PRESET_DATA_ST &w0 = last_mem->lstPresetData[0];
        last_mem->lstPanel.displayMultiSel = 1;
        last_mem->lstPanel.displayNo = 0;
        w0.pstDisplay.inputNo = 0;
        w0.pstWfm.inputCh = 0;
        w0.pstDisplay.mode = 4;
        w0.pstStatSdi.dumpFdValueLine = 20;
        manage.dump_sample_full[0][0] = 2200;  // 1080i
        EXPECT_EQ(process_support::sim_control("fill 0x842000 4400 0"), "ok");
        return w0;
    }
};

TEST_F(StartUpLive, EachWindowsBankIsResetThenProgrammedInTurn)
{
    std::vector<RecordAccess> log = record_accesses();
    EXPECT_NE(std::find(log.begin(), log.end(), RecordAccess{true, 0x870010, 1}), log.end())
        << "the start-up pulses the shown window's bank reset";

    last_mem->lstPanel.displayMultiSel = 0;
    last_mem->lstPanel.displayMultiMode = 1;
    const size_t from = log.size();
    c_core_act_sdi_init_img();
    const RecordAccess last_colour{true, bank_bus(3, 0x70104), 0};
    for (auto end = std::chrono::steady_clock::now() + test_wait::scaled(std::chrono::seconds(60)); std::chrono::steady_clock::now() < end;
         usleep(10000)) {
        log = record_accesses();
        if (std::any_of(log.begin() + (long)from, log.end(),
                        [&](const RecordAccess &r) { return r.write && r.bus == last_colour.bus; }))
            break;
    }
    const std::vector<RecordAccess> a(log.begin() + (long)from, log.end());
    auto first = [&](size_t at, uint32_t bus) {
        for (size_t i = at; i < a.size(); i++)
            if (a[i].bus == bus)
                return i;
        return a.size();
    };
    // Histogram and CIE initialisation reach all four banks.
    const std::vector<uint32_t> every_bank = {0x600, 0x602, 0x604, 0x204, 0x206, 0x208, 0x20A};
    size_t at = 0;
    for (int w = 0; w < 4; w++) {
        SCOPED_TRACE(w);
        const uint32_t reset = bank_bus(w, 0x70010);
        const size_t start = first(at, reset);
        ASSERT_LT(start + 3, a.size());
        EXPECT_EQ((std::vector<RecordAccess>(a.begin() + (long)start, a.begin() + (long)start + 4)),
                  (std::vector<RecordAccess>{{true, reset, 1}, {true, reset, 0}, {true, reset, 1}, {false, reset, 0}}));
        size_t end = start;
        for (size_t i = start; i < a.size(); i++)
            if (a[i].write && a[i].bus == bank_bus(w, 0x70104))
                end = i;
        ASSERT_GT(end, start) << "ends with the trace colour";
        // The steps of the start-up table, in order.
        size_t step = start;
        for (uint32_t reg : {0x70012u, 0x70020u, 0x7002Au, 0x70100u, 0x7010Cu, 0x70200u, 0x70300u, 0x7030Eu, 0x70310u,
                             0x7033Au, 0x70320u, 0x70322u, 0x70324u, 0x70326u, 0x7032Cu, 0x70602u, 0x7020Au, 0x70340u}) {
            const size_t i = first(step, bank_bus(w, reg));
            EXPECT_LT(i, end) << std::hex << reg << " missing or out of order";
            step = std::min(i, end);
        }
        for (size_t i = start; i <= end; i++) {
            const uint32_t bus = a[i].bus;
            if (bus < 0x860000 || bus >= 0x880000)
                continue;
            const bool shared = std::find(every_bank.begin(), every_bank.end(), bus & 0x7FFF) != every_bank.end();
            EXPECT_TRUE(bank_of(bus) == w || shared) << std::hex << bus << " outside window " << w << "'s bank";
        }
        at = end + 1;
    }
}

TEST_F(StartUpLive, TheRunningLoopRefreshesEveryDisplayMemoryBank)
{
    const size_t from = record_accesses().size();
    const std::vector<uint32_t> banks = {0x874212, 0x87C212, 0x864212, 0x86C212};
    std::vector<RecordAccess> seen;
    // The 304 ms job, at least twice.
    run_loop(
        [&] {
            seen.clear();
            const std::vector<RecordAccess> log = record_accesses();
            for (size_t i = from; i < log.size(); i++)
                if (std::find(banks.begin(), banks.end(), log[i].bus) != banks.end())
                    seen.push_back(log[i]);
            return seen.size() >= 8;
        },
        std::chrono::seconds(5));
    ASSERT_GE(seen.size(), 8u);
    for (size_t i = 0; i < 8; i++)
        EXPECT_EQ(seen[i], (RecordAccess{true, banks[i % 4], 0})) << i;
}

TEST_F(OverlayLive, FiveBarResultLandsInTheRegisterImage)
{
    // The simulator's block memory holds a result for window 0 (scenario lines at run time).
    ASSERT_EQ(process_support::sim_control("reg 0x840300 2 0x0123"), "ok");
    ASSERT_EQ(process_support::sim_control("reg 0x840312 2 0x0FD4"), "ok");
    EXPECT_EQ(c_core_act_sdi_com_read_5bar(0), 0);
    const uint8_t *result = manage.shmaddr_base_mem_image + 10 + 0x40300;
    uint16_t first, last;
    memcpy(&first, result, 2);
    memcpy(&last, result + 18, 2);
    EXPECT_EQ(first, 0x0123);
    EXPECT_EQ(last, 0x0FD4);
}


// The record log's lines: the number of each configuration record (table
// port data) and of each register write of 1 to `resets`, with its address.
struct LogEvent {
    size_t line;
    uint32_t bus;
};
std::vector<LogEvent> conf_and_resets(const std::vector<uint32_t> &resets)
{
    std::vector<LogEvent> out;
    const std::vector<std::string> log = record_log();
    for (size_t n = 0; n < log.size(); n++) {
        const std::string &line = log[n];
        if (line.size() < 29 || line[0] == '#')
            continue;
        uint32_t b[10];
        for (int i = 0; i < 10; i++)
            b[i] = (uint32_t)std::stoul(line.substr(3 * i, 2), nullptr, 16);
        const uint32_t bus = b[2] << 24 | b[3] << 16 | b[4] << 8 | b[5];
        if (b[0] == USBIO_REC_WRITE && b[1] == USBIO_REC_CONF)
            out.push_back({n, bus});
        else if (b[0] == USBIO_REC_WRITE && b[1] == 0 && std::find(resets.begin(), resets.end(), bus) != resets.end() &&
                 line.substr(30) == "00 01")
            out.push_back({n, bus});
    }
    return out;
}

TEST_F(StartUpLive, TheFilterIsLoadedIntoEveryBankBeforeTheBanksAreReset)
{
    const std::vector<uint32_t> resets = {0x874010, 0x87C010, 0x864010, 0x86C010};
    std::vector<uint32_t> order;
    for (const LogEvent &e : conf_and_resets(resets))
        if ((e.bus >= 0x2000100 && e.bus <= 0x2000400) || std::find(resets.begin(), resets.end(), e.bus) != resets.end())
            order.push_back(e.bus);
    EXPECT_EQ(order, (std::vector<uint32_t>{0x2000100, 0x2000200, 0x2000300, 0x2000400, 0x874010, 0x87C010, 0x864010,
                                            0x86C010}));
    // The generated filter's words 0xF000, 0xF001, ... high byte first.
    for (const char *port : {"0x2000100", "0x2000400"})
        EXPECT_EQ(process_support::sim_control(std::string("table ") + port + " 0 4"), "ok 512 F000F001") << port;
}

TEST_F(StartUpLive, ASweepTableReachesTheTablePortsOfTheLayout)
{
    PRESET_DATA_ST &w0 = last_mem->lstPresetData[0];
    last_mem->lstPanel.displayMultiSel = 1;
    last_mem->lstPanel.displayNo = 0;
    w0.pstDisplay.mode = 0;
    char name[TBL_NAME_MAX] = "";
    int mb;
    ASSERT_EQ(make_fname(0, TBL_SWEEP, &mb, name), 0);
    std::ifstream in(name, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    std::ofstream(name, std::ios::binary) << "12345678\r\n";
    const size_t from = conf_and_resets({}).size();
    EXPECT_EQ(c_core_act_sdi_mem_sweep_tbl(0), 0);
    std::vector<uint32_t> ports;
    for (const LogEvent &e : conf_and_resets({}))
        ports.push_back(e.bus);
    ports.erase(ports.begin(), ports.begin() + (long)from);
    EXPECT_EQ(ports, (std::vector<uint32_t>{0x3000000, 0x3000001, 0x3000002, 0x3000003}));
    EXPECT_EQ(process_support::sim_control("table 0x3000002"), "ok 4 56781234");

    // Two windows, window 1 shown: its table into banks 1 and 3; window 2 loads nothing.
    last_mem->lstPanel.displayMultiSel = 0;
    last_mem->lstPanel.displayMultiMode = 0;
    last_mem->lstPanel.displayNo = 1;
    for (int w : {1, 2}) {
        last_mem->lstPresetData[w] = w0;
        last_mem->lstPresetData[w].pstDisplay.mode = 0;
    }
    const size_t before = conf_and_resets({}).size();
    EXPECT_EQ(c_core_act_sdi_mem_sweep_tbl(1), 0);
    EXPECT_EQ(c_core_act_sdi_mem_sweep_tbl(2), 0);
    ports.clear();
    for (const LogEvent &e : conf_and_resets({}))
        ports.push_back(e.bus);
    ports.erase(ports.begin(), ports.begin() + (long)before);
    EXPECT_EQ(ports, (std::vector<uint32_t>{0x3000001, 0x3000003}));

    // 262,145 records pass the staging area: refused, nothing sent.
    {
        std::ofstream big(name, std::ios::binary);
        for (int i = 0; i < 262145; i++)
            big << "00000001\r\n";
    }
    const size_t refused = conf_and_resets({}).size();
    EXPECT_EQ(c_core_act_sdi_mem_sweep_tbl(1), -1);
    EXPECT_EQ(conf_and_resets({}).size(), refused);
    std::ofstream(name, std::ios::binary) << saved.str();
}

TEST_F(StartUpLive, TheDumpReadsTheBuffersIntoTheRegisterImageAndAFailedReadFails)
{
    PRESET_DATA_ST &w0 = dump_window();
    ASSERT_EQ(process_support::sim_control("fill 0x845000 4400 0x8000"), "ok");
    ASSERT_EQ(c_core_act_sdi_get_data_dump(0), 0);
    const uint8_t *image = manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER;
    uint16_t y, c;
    memcpy(&y, image + 0x42000 + 2 * 2199, 2);
    memcpy(&c, image + 0x45000 + 2 * 2199, 2);
    EXPECT_EQ(y, 2199);
    EXPECT_EQ(c, 0x8000 + 2199);

    // A whole line read again after a change, its luma read failing.
    w0.pstStatSdi.dumpFdValueLine = 21;
    usbio_reply_timeout_ms = 200;
    ASSERT_EQ(process_support::sim_control("fail 0x842000 2"), "ok");
    fflush(stdout);
    testing::internal::CaptureStdout();
    EXPECT_EQ(c_core_act_sdi_get_data_dump(0), -1);
    fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR!!:DUMP-Y RD INCOMPLETED.\n"), std::string::npos) << out;
    usbio_reply_timeout_ms = USBIO_REPLY_TIMEOUT_MS;
}

// MAKE DUMP reads the dump memory first: a packet of its read lost or
// damaged, or no completion, answers ERR 3 and asks the display program
// for no file (the previous dump file stays); the next MAKE DUMP reads the
// whole line and asks for the file.
TEST_F(StartUpLive, MakeDumpWhoseDumpReadFailsAnswersItsErrorAndMakesNoFile)
{
    PRESET_DATA_ST &w0 = dump_window();
    last_mem->lstSystem.remote_reply = 1;
    w0.pstStatSdi.statusMode = 1;
    w0.pstStatSdi.dumpMode = 0;
    auto make_dump = [] {
        manage.comm->param[0].action = PARM_CHG_FREE;
        return remote_command(MSGID_REMOTE, {"MAKE", "DUMP"});
    };
    const uint8_t *image = manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER;
    for (const char *fault : {"fault drop answer 20", "fault damage answer 20", "fail 0x842000 2"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(process_support::sim_control(fault), "ok");
        EXPECT_EQ(make_dump(), "ERR 3");
        EXPECT_EQ(manage.comm->param[0].action, PARM_CHG_FREE) << "no file asked for";
        ASSERT_EQ(process_support::sim_control("fault off"), "ok");
        ASSERT_EQ(process_support::sim_control("fail off"), "ok");
        EXPECT_EQ(make_dump(), "(none)") << "the reply follows the display program's file";
        EXPECT_EQ(manage.comm->param[0].action, 1787);
        uint16_t y;
        memcpy(&y, image + 0x42000 + 2 * 2199, 2);
        EXPECT_EQ(y, 2199) << "the whole line read";
        manage.remote_return_check_enum = REMOTE_NO_REPLY;
        // The next fault's read is a whole line again.
        w0.pstStatSdi.dumpFdValueLine = w0.pstStatSdi.dumpFdValueLine == 20 ? 21 : 20;
    }
}
}  // namespace


namespace {

// The HD sync set-up of the composite units on the simulator: the unit that
// takes analog HD in slot 1, the plain one in slot 2.
class CompositeLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 1 composite-34\nslot 2 composite\n"; }
    void SetUp() override
    {
        LiveCore::SetUp();
        for (int s : {1, 2}) {
            last_mem->lstBoadId.idSlot[s] = BOARD_CS;
            last_mem->lstPresetData[s].pstDisplay.inputNo = (int16_t)s;
            last_mem->lstPresetData[s].pstDisplay.mode = 0;
            last_mem->lstConfigInput[s].pstAnalogConfig.inputCh = 0;
        }
        last_mem->lstRealBoadId.idSlot[1] = BOARD_CS2;
        last_mem->lstRealBoadId.idSlot[2] = BOARD_CS;
        last_mem->lstPanel.displayMultiSel = 1;
    }
    void show(int16_t window, uint16_t ft)
    {
        last_mem->lstPanel.displayNo = window;
        manage.ft_slot_ch[window][0] = ft;
        act_sdi_img_multi_mode_change(window);
    }
    // The writes to the HD sync registers of slot s in the record log.
    static std::vector<RecordAccess> hd_writes(int s, const std::vector<RecordAccess> &log)
    {
        const uint32_t base = 0x880000 + 0x40000 * (uint32_t)s;
        std::vector<RecordAccess> w;
        for (const RecordAccess &r : log)
            if (r.write && r.bus >= base + 0xD4 && r.bus <= base + 0xDA)
                w.push_back(r);
        return w;
    }
};

TEST_F(CompositeLive, HdSyncSetUpReachesTheHdUnitOnly)
{
    const size_t from = record_accesses().size();
    show(2, 0x0002);  // the plain unit: nothing
    show(1, 0x0002);
    show(1, 0x0200);
    show(1, 0xFFFF);
    std::vector<RecordAccess> log;
    for (auto end = std::chrono::steady_clock::now() + test_wait::scaled(std::chrono::seconds(60)); std::chrono::steady_clock::now() < end;
         usleep(10000)) {
        const std::vector<RecordAccess> all = record_accesses();
        log.assign(all.begin() + (long)std::min(from, all.size()), all.end());
        if (hd_writes(1, log).size() >= 12)
            break;
    }
    const uint32_t U = 0x8C0000;
    EXPECT_EQ(hd_writes(1, log), (std::vector<RecordAccess>{
                                     {true, U + 0xD4, 23760}, {true, U + 0xD6, 9}, {true, U + 0xD8, 2}, {true, U + 0xDA, 0x200},
                                     {true, U + 0xD4, 33000}, {true, U + 0xD6, 15}, {true, U + 0xD8, 1}, {true, U + 0xDA, 0},
                                     {true, U + 0xD4, 33000}, {true, U + 0xD6, 15}, {true, U + 0xD8, 2}, {true, U + 0xDA, 0x200},
                                 }));
    EXPECT_TRUE(hd_writes(2, log).empty()) << "the plain composite unit";
}

}  // namespace
