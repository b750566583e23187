// Presets on a c_core that has started against the simulator (its hardware
// reset after a recall works): the remote recall (RCLL) answers what its
// recall did, and a start removes what a killed copy left. This test
// process is c_core itself.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "QD_Recall.h"
#include "c_core_param.h"
#include "file_bytes.h"
#include "live_core.h"
#include "param_dictionary.h"
#include "usbkey.h"

namespace {

using namespace std::chrono_literals;

class PresetCore : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\n"; }
    void SetUp() override
    {
        LiveCore::SetUp();
        if (HasFatalFailure())
            return;
        manage.act_boot_io_phase = 4;  // as once the display program runs: it takes keys
        last_mem->lstSystem.remote_reply = 1;
        mkdir("/mnt/pst/PST", 0755);
    }
    // The settings a preset carries, as the next store would write them.
    static std::vector<uint8_t> settings()
    {
        testing::internal::CaptureStdout();
        RecallMake();
        testing::internal::GetCapturedStdout();
        return std::vector<uint8_t>(tRecallBuf.buf, tRecallBuf.buf + tRecallBuf.bufferCount);
    }
    // RCLL 1, c_core's output in `printed`; its immediate reply, or "(none)".
    std::string recall()
    {
        testing::internal::CaptureStdout();
        const std::string r = remote_command(MSGID_REMOTE, {"RCLL", "1"});
        printed = testing::internal::GetCapturedStdout();
        return r;
    }
    // The display program carries out the keys c_core pressed for the remote
    // change and frees its entry; the reply that follows, or "(none)".
    std::string display_takes_the_notice()
    {
        USBKEY_MSG_ST k;
        while (msg_receive(manage.msgid_usbkey, k, IPC_NOWAIT) >= 0) {
            c_core_rem_key_operation(25, 0);
            c_core_rem_key_operation(26, (short)k.command);
        }
        manage.comm->param[0].action = PARM_CHG_FREE;
        MSG_ST r;
        return msg_receive(manage.msgid_remote, r, IPC_NOWAIT) < 0 ? std::string("(none)") : std::string(r.temp);
    }
    static std::vector<uint8_t> store_bytes()
    {
        const uint8_t *p = reinterpret_cast<const uint8_t *>(last_mem);
        return std::vector<uint8_t>(p, p + sizeof(LAST_MEMORY_ST));
    }
    static void restore(const std::vector<uint8_t> &bytes) { memcpy(last_mem, bytes.data(), bytes.size()); }
    static void write_preset(const std::vector<uint8_t> &bytes)
    {
        std::ofstream(RECALL_DIR "0.ktg", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
    }
    std::string printed;
};

// A preset that does not parse whole (cut, its first record's count changed,
// its end record where the header does not put it) is refused, the settings
// unchanged; a whole one answers OK once the display program has taken the
// change, and every field it carries is in the store as it was stored (but
// those a preset keeps from the instrument).
TEST_F(PresetCore, ARecallAnswersWhatItsPresetDid)
{
    const std::vector<uint8_t> before_store = store_bytes();
    // The stored settings: every field one step above its least value where
    // its range allows, as a set's range check leaves it.
    for (int i = 0; i < RECALL_TABLE_COUNT - 1; i++) {
        const T_RECALL &e = tRecall[i];
        for (int c = 0; c < 4; c++) {
            uint8_t *f = c_core_param_field(e.action, c);
            if (!f || e.action <= 6 || (e.action >= 206 && e.action <= 212))
                continue;  // the unit ids stay those of the units fitted
            const PARAM_DICT_ST &row = PARAM_DICT_TBL[e.action];
            const float v = row.max > row.min ? row.min + 1 : row.min;
            if (row.type == PARAM_FLOAT) {
                memcpy(f, &v, 4);
            } else {
                const int16_t n = (int16_t)v;
                memcpy(f, &n, 2);
            }
            c_core_param_repair(e.action, c, false);
        }
    }
    // Stored, recalled and stored again: what a recall and the hardware
    // reset after it make of the settings (the capture view, the waveform
    // positions, the range checks) is in the stored preset.
    for (int round = 0; round < 2; round++) {
        testing::internal::CaptureStdout();
        RecallMake();
        ASSERT_EQ(RecallSave("0.ktg", "stored"), 0);
        testing::internal::GetCapturedStdout();
        if (round == 0) {
            ASSERT_EQ(recall(), "(none)") << printed;
            ASSERT_EQ(display_takes_the_notice(), "OK") << printed;
        }
    }
    const std::vector<uint8_t> stored = store_bytes();
    const std::vector<uint8_t> good = file_bytes(RECALL_DIR "0.ktg");
    ASSERT_EQ(good.size(), sizeof(T_RECALL_BUF));

    restore(before_store);
    const std::vector<uint8_t> before = settings();
    const size_t first = offsetof(T_RECALL_BUF, buf), count_at = offsetof(T_RECALL_BUF, bufferCount);
    const struct {
        const char *what;
        size_t size, at;  // the file cut to `size`; the byte at `at` (when not 0) made `to`
        uint8_t to;
    } broken[] = {
        {"cut", 8192, 0, 0},
        {"count changed", sizeof(T_RECALL_BUF), first + 2, 255},
        {"end record elsewhere", sizeof(T_RECALL_BUF), count_at, (uint8_t)(good[count_at] - 19)},
    };
    for (const auto &c : broken) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad(good.begin(), good.begin() + (long)c.size);
        if (c.at)
            bad[c.at] = c.to;
        write_preset(bad);
        EXPECT_EQ(recall(), "ERR 2") << printed;
        EXPECT_NE(printed.find("BROKEN PRESET FILE !!"), std::string::npos) << printed;
        EXPECT_EQ(settings(), before);
        EXPECT_EQ(display_takes_the_notice(), "(none)") << "one answer";
    }

    write_preset(good);
    EXPECT_EQ(recall(), "(none)") << printed;  // held for the display program
    EXPECT_EQ(display_takes_the_notice(), "OK") << printed;
    // Kept from the instrument: unit ids, clock, USB memory, interfaces,
    // alarm routing, key lock, time server and zone, two per-slot fields and
    // the two-byte copies of the MPEG gain floats.
    const struct {
        uint16_t first, last;
    } kept[] = {{0, 6},       {25, 61},     {63, 63},     {93, 104},    {122, 129},
                {132, 134},   {137, 137},   {189, 193},   {195, 201},   {203, 221},
                {223, 227},   {4169, 4169}, {4179, 4179}, {8951, 8951}, {8997, 8997}};
    const std::vector<uint8_t> now = store_bytes();
    int compared = 0;
    for (int i = 0; i < RECALL_TABLE_COUNT - 1; i++) {
        const T_RECALL &e = tRecall[i];
        bool keeps = false;
        for (const auto &k : kept)
            keeps |= e.addres >= k.first && e.addres <= k.last;
        for (int c = 0; c < 4 && !keeps; c++) {
            const uint8_t *f = c_core_param_field(e.action, c);
            if (!f)
                continue;
            const size_t at = (size_t)(f - reinterpret_cast<const uint8_t *>(last_mem));
            const size_t n = PARAM_DICT_TBL[e.action].type == PARAM_FLOAT ? 4 : 2;
            EXPECT_EQ(0, memcmp(&now[at], &stored[at], n)) << "address " << e.addres << " id " << e.action << " copy " << c;
            compared++;
        }
    }
    EXPECT_GT(compared, 4000);
}

// A copy killed mid-way leaves its files under the writer's temporary
// names; the next start removes them also when c_core has the killed one's
// pid (here the test process's own, as a restarted c_core often gets in the
// sandbox), and keeps those a live writer holds.
TEST_F(PresetCore, AKilledCopysNamesGoAtTheNextStartWhateverPidItHas)
{
    stop();
    namespace fs = std::filesystem;
    const std::string pid = std::to_string(getpid());
    const std::vector<std::string> left = {"/mnt/pst/PST/.0.ktg." + pid + ".0", "/mnt/pst/PST/.1.ktg." + pid + ".1",
                                           "/mnt/ext/PST/.0.ktg." + pid + ".0"};
    const std::string live = "/mnt/ext/PST/.2.ktg." + pid + ".0";
    for (const char *d : {"/mnt/pst/PST", "/mnt/ext/PST"})
        fs::create_directories(d);
    for (const std::string &f : left)
        std::ofstream(f) << "part of a preset";
    std::ofstream(live) << "being written";
    const int writer = open(live.c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);  // as the writer holds it

    start();
    ASSERT_FALSE(HasFatalFailure());
    for (const std::string &f : left)
        EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(live));
    close(writer);
}

}  // namespace
