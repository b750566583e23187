// The two USB I/O helpers and the bridge simulator as processes in the
// sandbox, with the test in c_core's place on the queues and segments.

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ipc_msg.h"
#include "process_support.h"
#include "test_wait.h"
#include "test_bytes.h"
#include "usbio_dev.h"

namespace {

using namespace std::chrono_literals;
using process_support::Child;
using process_support::sim_control;
using Clock = std::chrono::steady_clock;


// The objects c_core would create, the simulator and both helpers.
class UsbioBridge : public process_support::SandboxTest {
protected:
    int q_main = -1, q_usbio = -1, q_ivl = -1, q_main_usbio = -1;
    uint8_t *last_preset = nullptr;
    uint8_t *interval_read = nullptr;
    std::string state = process_support::state_dir();
    std::unique_ptr<Child> sim, out, in;

    void SetUp() override
    {
        SandboxTest::SetUp();
        for (auto [q, key] : {std::pair{&q_main, MSGKEY_MAIN}, {&q_usbio, MSGKEY_USBIO}, {&q_ivl, MSGKEY_USBIO_IVL},
                              {&q_main_usbio, MSGKEY_MAIN_USBIO}}) {
            *q = msgget(ftok(IPC_KEY_FILE, key), IPC_CREAT | IPC_EXCL | IPC_MODE);
            ASSERT_GE(*q, 0);
        }
        struct {
            int key;
            size_t size;
            uint8_t **addr;
        } segments[] = {{SHMKEY_LAST_PRESET, SHMSIZE_LAST_PRESET, &last_preset},
                        {SHMKEY_INTERVAL_READ, SHMSIZE_INTERVAL_READ, &interval_read},
                        {SHMKEY_BASE_MEM_IMAGE, SHMSIZE_BASE_MEM_IMAGE, nullptr},
                        {SHMKEY_EXT_IMAGE, SHMSIZE_EXT_IMAGE, nullptr},
                        {SHMKEY_ALTERA_CONF, SHMSIZE_ALTERA_CONF, nullptr}};
        for (auto &s : segments) {
            const int id = shmget(ftok(IPC_KEY_FILE, s.key), s.size, IPC_CREAT | IPC_EXCL | IPC_MODE);
            ASSERT_GE(id, 0);
            if (s.addr)
                *s.addr = static_cast<uint8_t *>(shmat(id, nullptr, 0));
        }
    }

    // Starts the simulator (with a scenario of these lines), then the helpers.
    void start(const std::string &scenario = "")
    {
        std::vector<std::string> argv = {USBIO_SIM_PATH};
        if (!scenario.empty()) {
            std::ofstream(state + "/test.scn") << scenario;
            argv.insert(argv.end(), {"--scenario", state + "/test.scn"});
        }
        sim = std::make_unique<Child>(argv);
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 60s));
        out = std::make_unique<Child>(std::vector<std::string>{C_USBIO_O_PATH});
        ASSERT_TRUE(out->wait_for_line("USBIO:Communication Start.", 60s));
        in = std::make_unique<Child>(std::vector<std::string>{C_USBIO_I_PATH});
        ASSERT_TRUE(in->wait_for_line("c_usbio_i:msgid_usbio_i_fin = ", 60s));
    }

    void TearDown() override
    {
        // The helpers go before the device they read.
        in.reset();
        out.reset();
        sim.reset();
        for (uint8_t *addr : {last_preset, interval_read})
            if (addr)
                shmdt(addr);
    }

    void send(int q, const IO_SND_MSG_ST &m) { ASSERT_EQ(msg_send(q, m), 0); }

    // The next message on queue `q`, waiting up to `timeout` (times the
    // factor of test_wait.h).
    template <class R>
    std::optional<R> receive(int q, Clock::duration timeout)
    {
        const auto deadline = Clock::now() + test_wait::scaled(timeout);
        R r;
        do {
            if (msg_receive(q, r, IPC_NOWAIT) >= 0)
                return r;
            std::this_thread::sleep_for(1ms);
        } while (Clock::now() < deadline);
        return std::nullopt;
    }

    // The interval messages on queue 1 within `time`.
    int interval_messages(Clock::duration time)
    {
        int n = 0;
        const auto end = Clock::now() + time;
        while (auto m = receive<MAIN_MSG_ST>(q_main, end - Clock::now())) {
            EXPECT_EQ(m->id, MSGID_USBIO_EVENT);
            EXPECT_EQ(m->command, USBIO_IVL_READY);
            n++;
        }
        return n;
    }

    // Takes `count` blocks at once, as c_core does: a notice (command 31),
    // then the next block's message, each within a generous bound; the
    // number taken. `each` looks at every block placed.
    int blocks_taken(int count, const std::function<void()> &each = nullptr)
    {
        int n = 0;
        while (n < count) {
            send(q_ivl, usbio_command(USBIO_IVL_TAKEN, 0, USBIO_ADDR_END, 0));
            if (!receive<MAIN_MSG_ST>(q_main, 30s))
                break;
            n++;
            if (each)
                each();
        }
        return n;
    }

    bool record_logged(const std::string &line, Clock::duration timeout)
    {
        const auto deadline = Clock::now() + timeout;
        do {
            std::ifstream log(state + "/usbio_records.log");
            for (std::string l; std::getline(log, l);)
                if (l == line)
                    return true;
            std::this_thread::sleep_for(5ms);
        } while (Clock::now() < deadline);
        return false;
    }

    bytes sram_file()
    {
        std::ifstream f(state + "/sram.bin", std::ios::binary);
        return bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
};

TEST_F(UsbioBridge, TheOutputHelperAnnouncesTheHardwareOnQueue1)
{
    start();
    const auto m = receive<MAIN_MSG_ST>(q_main, 30s);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, MSGID_USBIO_EVENT);
    EXPECT_EQ(m->command, USBIO_HW_READY);
    for (const char *line : {"c_usbio_o pid = ", "USB-I/O fd = ", "c_usbio_o:msgid_main = ",
                             "c_usbio_o:msgid_usbio_i = ", "c_usbio_o:msgid_usbio_o = "})
        EXPECT_TRUE(out->has_line(line)) << line;
    for (const char *line : {"USB_IO:c_usbio pid = ", "USB_IO:USB-I/O fd = ", "c_usbio_i:msgid_main = ",
                             "c_usbio_i:msgid_usbio_i = ", "c_usbio_i:msgid_usbio_i_ivl = "})
        EXPECT_TRUE(in->has_line(line)) << line;
    EXPECT_TRUE(process_support::queue_exists(MSGKEY_USBIO_PRIVATE));
}

TEST_F(UsbioBridge, ARegisterWriteReachesTheDeviceAsItsRecord)
{
    start();
    send(q_usbio, usbio_command(USBIO_REG_WRITE, 2, 0x14, 0x56));
    EXPECT_TRUE(record_logged("55 00 00 00 00 14 00 00 00 02 00 56", 30s));
    EXPECT_EQ(sim_control("get 0x14 2"), "ok 0x0056");
}

TEST_F(UsbioBridge, RegisterReadsReturnTheDevicesValueOnQueue8)
{
    start();
    struct Case {
        uint32_t addr;
        uint32_t size;
        uint32_t value;
    };
    for (const Case &c : {Case{0x400006, 2, 0x1234}, Case{0x800010, 1, 0x0D}, Case{0xFFC084, 4, 0x89ABCDEF}}) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        char line[64];
        snprintf(line, sizeof line, "reg 0x%x %u 0x%x", c.addr, c.size, c.value);
        ASSERT_EQ(sim_control(line), "ok");
        send(q_usbio, usbio_command(USBIO_REG_READ, c.size, c.addr, 0));
        const auto r = receive<IO_SND_MSG_ST>(q_main_usbio, 30s);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->id, MSGID_USBIO_REPLY);
        EXPECT_EQ(r->usbio_message, USBIO_REG_READ);
        EXPECT_EQ(r->type, c.size);
        EXPECT_EQ(r->len_dat[0], c.value);
    }
}

// Helpers killed between the hand-over and the device's answer leave the
// request on the private queue, and the device's last close drops its
// answer: the next helpers must not pair the next read's answer with it.
TEST_F(UsbioBridge, ARequestLeftByAnEarlierRunDoesNotTakeTheNextReadsAnswer)
{
    const int q_private = msgget(ftok(IPC_KEY_FILE, MSGKEY_USBIO_PRIVATE), IPC_CREAT | IPC_MODE);
    ASSERT_GE(q_private, 0);
    send(q_private, usbio_command(USBIO_REG_READ, 2, 0x870012, 0));
    start();
    EXPECT_TRUE(out->has_line("USBIO:1 request(s) of an earlier run dropped.")) << out->output();
    ASSERT_EQ(sim_control("reg 0x400006 2 0x2345"), "ok");
    send(q_usbio, usbio_command(USBIO_REG_READ, 2, 0x400006, 0));
    const auto r = receive<IO_SND_MSG_ST>(q_main_usbio, 30s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->offset[0], 0x400006u);
    EXPECT_EQ(r->len_dat[0], 0x2345u);
}

TEST_F(UsbioBridge, ABatteryMemoryBlockReadBringsTheStoredParameterStore)
{
    const bytes stored = pattern(13472, 0x31);
    {
        bytes image(USBIO_SRAM_SIZE, 0);
        std::copy(stored.begin(), stored.end(), image.begin());
        std::ofstream(state + "/sram.bin", std::ios::binary).write((const char *)image.data(), (long)image.size());
    }
    start();
    send(q_usbio, usbio_command(USBIO_BLK_READ_SRAM, 0, 0, 13472));
    const auto r = receive<IO_SND_MSG_ST>(q_main_usbio, 60s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, MSGID_USBIO_REPLY);
    EXPECT_EQ(r->usbio_message, USBIO_BLK_READ_SRAM);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), last_preset + SHM_BLOCK_HEADER));
}

TEST_F(UsbioBridge, ABatteryMemoryBlockWriteLandsInTheStoredImage)
{
    start();
    const bytes data = pattern(13472, 0x47);
    std::copy(data.begin(), data.end(), last_preset + SHM_BLOCK_HEADER);
    send(q_usbio, usbio_command(USBIO_BLK_WRITE_SRAM, 0, 0, 13472));
    const auto r = receive<IO_SND_MSG_ST>(q_main_usbio, 60s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->usbio_message, USBIO_BLK_WRITE_SRAM);
    const bytes image = sram_file();
    ASSERT_EQ(image.size(), USBIO_SRAM_SIZE);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), image.begin()));
}

TEST_F(UsbioBridge, APictureMemoryRoundTripKeepsEveryByteValue)
{
    start();
    uint8_t *ext_image = static_cast<uint8_t *>(shmat(shmget(ftok(IPC_KEY_FILE, SHMKEY_EXT_IMAGE), 0, 0), nullptr, 0));
    const uint32_t size = 1024 * 768 * 4;
    bytes picture(size);
    for (uint32_t i = 0; i < size; i++)
        picture[i] = (uint8_t)(i ^ (i >> 8) ^ (i >> 16));  // every byte value, control characters too
    std::copy(picture.begin(), picture.end(), ext_image + SHM_EXT_IMAGE_HEADER);

    send(q_usbio, usbio_command(USBIO_BLK_WRITE_EXT, 0, 0x6000000, size));
    auto r = receive<IO_SND_MSG_ST>(q_main_usbio, 60s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->usbio_message, USBIO_BLK_WRITE_EXT);

    std::fill(ext_image + SHM_EXT_IMAGE_HEADER, ext_image + SHM_EXT_IMAGE_HEADER + size, 0);
    send(q_usbio, usbio_command(USBIO_BLK_READ_EXT, 0, 0x6000000, size));
    r = receive<IO_SND_MSG_ST>(q_main_usbio, 60s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->usbio_message, USBIO_BLK_READ_EXT);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), ext_image + SHM_EXT_IMAGE_HEADER));
}

// The blocks c_core takes, each with the device's count of blocks sent
// (the simulator's `status`) right after it was taken, checked for what the
// input helper promises on any machine, however busy: every block in the
// device's order, once; a block missing from the numbers only where the
// ring of 99 waiting blocks was full, so that the helper had to drop it:
// the device had sent it before the block 98 places before the gap was
// handed to c_core (which waited behind the full ring).
class TakenBlocks {
public:
    explicit TakenBlocks(std::function<uint32_t()> number) : number_(std::move(number)) {}

    void take(uint32_t sent)
    {
        const uint16_t n = (uint16_t)number_();
        if (!numbers_.empty()) {
            const uint16_t last = numbers_.back(), step = (uint16_t)(n - last);
            EXPECT_TRUE(step >= 1 && step < 0x8000) << "block " << n << " after block " << last << ": not in order";
            const size_t i = numbers_.size() - 1;  // the gap is after place i
            if (step > 1)
                EXPECT_TRUE(i >= 98 && (uint16_t)(sent_[i - 98] - (last + 2)) < 0x8000)
                    << "block " << last + 1 << " lost after block " << last << " (" << step - 1
                    << " missing) while the ring of 99 was not full: " << (i >= 98 ? sent_[i - 98] : 0)
                    << " blocks sent when the block 98 places before was taken";
        }
        numbers_.push_back(n);
        sent_.push_back(sent);
    }
    uint16_t last() const { return numbers_.back(); }

private:
    std::function<uint32_t()> number_;
    std::vector<uint16_t> numbers_;
    std::vector<uint32_t> sent_;
};

// The simulator's count of blocks sent (`status`).
uint32_t blocks_sent()
{
    const std::string status = sim_control("status");
    const size_t at = status.find(" blocks=");
    EXPECT_NE(at, std::string::npos) << status;
    return at == std::string::npos ? 0 : (uint32_t)std::stoul(status.substr(at + 8));
}

TEST_F(UsbioBridge, IntervalBlocksTickEvery16msAndEachWaitsForItsNotice)
{
    // Slot 0 holds a 3G-SDI unit; word 10 of slot 1 counts the blocks.
    start("slot 0 3g-sdi\ncount 1 10\n");
    ASSERT_TRUE(receive<MAIN_MSG_ST>(q_main, 30s));  // hardware ready
    TakenBlocks taken([&] { return usbio_get_be(interval_read + USBIO_IVL_SLOT_AREA + 20, 2); });
    const auto take = [&](int count) {
        return blocks_taken(count, [&] { taken.take(blocks_sent()); }) == count;
    };
    const auto behind = [&] { return (uint16_t)(blocks_sent() - 1 - taken.last()); };

    send(q_usbio, usbio_command(USBIO_IVL_START, 0, USBIO_ADDR_END, 0));
    ASSERT_TRUE(out->wait_for_line("USBIO:Set Intervel START to USB-I/O.", 30s));
    ASSERT_TRUE(receive<MAIN_MSG_ST>(q_main, 30s)) << "the first block";
    taken.take(blocks_sent());
    EXPECT_EQ(interval_messages(200ms), 0) << "a block came before c_core's notice";
    EXPECT_EQ(interval_read[0], 10) << "the board type code of slot 0";

    // c_core taking each block at once: one tick per block, and the blocks
    // the device sent meanwhile came one per 16 ms at most.
    const auto begun = Clock::now();
    const uint32_t first_new = blocks_sent();
    ASSERT_TRUE(take(100));
    const auto took = Clock::now() - begun;
    const long newer = (int16_t)(taken.last() - (uint16_t)first_new);
    EXPECT_GE(took, newer * 16ms) << newer + 1 << " blocks sent in " << took / 1ms << " ms: over one per 16 ms";

    // c_core held up (no notice) until some 60 blocks wait, well inside the
    // ring: the waiting blocks then follow, in order, none lost, each as c_core
    // takes the one before. (How fast c_core gets back to the present is the
    // machine's: the helper places a waiting block as a notice comes, taken
    // with each packet, and a busy machine may keep this test slower than the
    // device.)
    ASSERT_TRUE(test_wait::until([&] { return behind() >= 60; }, 60s));
    ASSERT_TRUE(take(100));

    send(q_usbio, usbio_command(USBIO_IVL_STOP, 0, USBIO_ADDR_END, 0));
    ASSERT_TRUE(out->wait_for_line("USBIO:Set Intervel STOP to USB-I/O.", 30s));
    ASSERT_TRUE(test_wait::until(
        [] { return process_support::sim_control("status").find("interval=off") != std::string::npos; }, 60s));
    send(q_ivl, usbio_command(USBIO_IVL_TAKEN, 0, USBIO_ADDR_END, 0));
    interval_messages(100ms);
    send(q_ivl, usbio_command(USBIO_IVL_TAKEN, 0, USBIO_ADDR_END, 0));
    EXPECT_EQ(interval_messages(200ms), 0) << "blocks still come after the stop";
}

// Whether the block in `interval_read` is one the simulator stamped whole:
// in every slot area word 1 the same number, words 2..122 that number plus
// their index, word 123 their sum; its number, or -1.
long stamped_block(const uint8_t *block)
{
    long number = -1;
    for (int s = 0; s < USBIO_IVL_SLOTS; s++) {
        const uint8_t *area = block + s * USBIO_IVL_SLOT_AREA;
        auto word = [&](int w) { return usbio_get_be(area + 2 * w, 2); };
        uint32_t sum = 0;
        for (int w = 1; w < 123; w++) {
            if (word(w) != ((word(1) + (w == 1 ? 0 : w)) & 0xFFFF))
                return -1;
            sum += word(w);
        }
        if (word(123) != (sum & 0xFFFF) || (number >= 0 && number != word(1)))
            return -1;
        number = word(1);
    }
    return number;
}

// Packets the device loses, damages or sends unasked: within the next
// blocks every block is the device's own again, whole and in order, and a
// register read returns the unit's value.
TEST_F(UsbioBridge, AfterALostDamagedOrStrayPacketBlocksAndReadingsAreTheUnitsAgain)
{
    start("stamp on\nreg 0x400006 2 0x1234\n");
    ASSERT_TRUE(receive<MAIN_MSG_ST>(q_main, 30s));  // hardware ready
    send(q_usbio, usbio_command(USBIO_IVL_START, 0, USBIO_ADDR_END, 0));
    ASSERT_TRUE(receive<MAIN_MSG_ST>(q_main, 30s)) << "no interval block arrived";

    auto read_register = [&] { send(q_usbio, usbio_command(USBIO_REG_READ, 2, 0x400006, 0)); };
    // What a register read that meets the fault gets.
    enum Read { NO_READ, FAILS, LOST };
    struct Case {
        const char *command;
        const char *line;  // the helper's line for the fault
        Read read;
    };
    const Case cases[] = {
        {"fault drop ivl 6", "USBIO_I:interval block cut short (930 of 992 bytes) dropped", NO_READ},
        {"fault damage ivl 9", "USBIO_I:damaged packet (head A5 FE) in interval data", NO_READ},
        {"fault inject", "USBIO_I:stray answer dropped", NO_READ},
        {"fault damage answer",
         "USBIO_I:damaged packet (head FF FF) in the answer to command 13 at 00400006: the request fails", FAILS},
        // Told when the next read is handed over.
        {"fault drop answer", "USBIO_I:request 0 (command 13 at 00400006) ended unanswered", LOST},
        {"fault drop ivl 0", "USBIO_I:interval block cut short (930 of 992 bytes) dropped", NO_READ},
    };
    auto told = [&](const char *line) {
        const std::vector<std::string> &all = in->lines();
        return std::count_if(all.begin(), all.end(), [&](const std::string &l) { return l.find(line) != std::string::npos; });
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        const long before = told(c.line);
        ASSERT_EQ(sim_control(c.command), "ok");
        if (c.read != NO_READ)
            read_register();
        // c_core goes on taking blocks until the helper tells the fault (or
        // the device lost the answer).
        ASSERT_TRUE(test_wait::until(
            [&] {
                return blocks_taken(1) == 1 &&
                       (c.read == LOST ? record_logged("# answer packet dropped", 0s) : told(c.line) > before);
            },
            60s))
            << in->output();
        const auto failed = receive<IO_SND_MSG_ST>(q_main_usbio, c.read == FAILS ? 30s : 0s);
        ASSERT_EQ(failed.has_value(), c.read == FAILS) << "only the read whose answer came damaged is replied";
        if (failed)
            EXPECT_EQ(failed->req_failed, 1u);

        // A few blocks may still hold the fault; then 20 whole ones in a row,
        // in the device's order.
        int whole = 0, taken = 0;
        long last = -1;
        while (whole < 20 && taken < 40 && blocks_taken(1) == 1) {
            taken++;
            const long n = stamped_block(interval_read);
            whole = n > last ? whole + 1 : 0;
            last = std::max(n, last);
        }
        EXPECT_EQ(whole, 20) << "blocks are shifted or cut after " << taken << " taken";

        read_register();
        const auto r = receive<IO_SND_MSG_ST>(q_main_usbio, 30s);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->len_dat[0], 0x1234u) << "a register answer was shifted";
        EXPECT_EQ(r->req_failed, 0u);
        EXPECT_GT(told(c.line), before) << in->output();
    }
}

// A message longer than the 260-byte body on any queue a helper reads is
// dropped with a line; the helper goes on and answers the next request.
TEST_F(UsbioBridge, AnOversizedMessageIsDroppedAndTheHelpersGoOn)
{
    start();
    const int q_private = msgget(ftok(IPC_KEY_FILE, MSGKEY_USBIO_PRIVATE), 0);
    ASSERT_GE(q_private, 0);
    struct {
        long type;
        char body[300];
    } big = {1, {}};
    big.body[0] = 1;  // id 1: a command
    for (int q : {q_usbio, q_private, q_ivl})
        ASSERT_EQ(msgsnd(q, &big, sizeof big.body, 0), 0);
    ASSERT_TRUE(out->wait_for_line("msg receive: message of more than 260 bytes dropped", 30s));

    ASSERT_EQ(sim_control("reg 0x400006 2 0x1234"), "ok");
    send(q_usbio, usbio_command(USBIO_REG_READ, 2, 0x400006, 0));
    const auto r = receive<IO_SND_MSG_ST>(q_main_usbio, 30s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->len_dat[0], 0x1234u);
    int dropped = 0;
    for (const std::string &line : in->lines())
        dropped += line.find("msg receive: message of more than 260 bytes dropped") != std::string::npos;
    EXPECT_EQ(dropped, 2) << in->output();
}

}  // namespace

namespace {

// A control client that sends `bytes`, ends its input and reads every reply
// until the simulator closes the connection.
std::vector<std::string> control_session(const std::string &bytes)
{
    const int fd = process_support::sim_control_connect();
    EXPECT_GE(fd, 0);
    std::vector<std::string> replies;
    if (fd < 0)
        return replies;
    std::string got;
    std::thread reader([&] {
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
            got.append(buf, (size_t)n);
    });
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += (size_t)n;
    }
    shutdown(fd, SHUT_WR);
    reader.join();
    close(fd);
    for (size_t start = 0, nl; (nl = got.find('\n', start)) != std::string::npos; start = nl + 1)
        replies.push_back(got.substr(start, nl - start));
    return replies;
}

TEST_F(UsbioBridge, ControlLinesHaveALengthLimitAndTheLastNeedsNoNewline)
{
    start();
    const std::string longest = "log " + std::string(4092, 'x');  // 4096 bytes
    const std::vector<std::string> replies =
        control_session(std::string(200000, 'y') + "\nget 0x800010 2\n" + longest + "\n" + longest + "z\nget 0x800010 2");
    const std::vector<std::string> expected = {"error line longer than 4096 bytes", "ok 0x000D", "ok",
                                               "error line longer than 4096 bytes", "ok 0x000D"};
    EXPECT_EQ(replies, expected);
}

// A client that sends and never reads its replies is held while they pile
// up, and dropped once it has taken none of them for 10 s; meanwhile the
// blocks keep their rhythm.
TEST_F(UsbioBridge, AControlClientThatNeverReadsDoesNotHoldTheBlocksUp)
{
    start();
    ASSERT_TRUE(receive<MAIN_MSG_ST>(q_main, 30s));  // hardware ready
    send(q_usbio, usbio_command(USBIO_IVL_START, 0, USBIO_ADDR_END, 0));
    ASSERT_TRUE(receive<MAIN_MSG_ST>(q_main, 30s)) << "no interval block arrived";

    const int fd = process_support::sim_control_connect();
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false}, dropped{false};
    std::thread flood([&] {
        std::string lines;
        for (int i = 0; i < 1000; i++)
            lines += "status\n";
        while (!stop && !dropped) {
            if (::send(fd, lines.data(), lines.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0 && errno != EAGAIN)
                dropped = true;
            std::this_thread::sleep_for(1ms);
        }
    });
    // The blocks keep coming while the client floods; it is given time to
    // read, then dropped.
    const auto start_time = Clock::now();
    EXPECT_EQ(blocks_taken(50), 50);
    EXPECT_FALSE(dropped) << "a client is given time to read";
    while (!dropped && blocks_taken(50) == 50) {
    }
    EXPECT_TRUE(test_wait::until([&] { return dropped.load(); }, 60s));
    stop = true;
    flood.join();
    close(fd);
    EXPECT_TRUE(dropped) << "the client that never reads is still connected";
    EXPECT_GE(Clock::now() - start_time, 9s) << "dropped before it stopped reading for 10 s";
    EXPECT_EQ(sim_control("status").substr(0, 14), "ok interval=on");
}

// Ten thousand mixed lines sent at once by a client that reads its replies
// slowly: every line gets its reply, in order.
TEST_F(UsbioBridge, AControlClientThatReadsSlowlyGetsEveryReply)
{
    start();
    const int fd = process_support::sim_control_connect();
    ASSERT_GE(fd, 0);
    std::string lines;
    for (int i = 0; i < 10000; i++)
        lines += i % 2 ? "status\n" : "get 0x800010 2\n";
    std::string got;
    std::thread reader([&] {
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
            got.append(buf, (size_t)n);
            std::this_thread::sleep_for(1ms);
        }
    });
    for (size_t done = 0; done < lines.size();) {
        const ssize_t n = write(fd, lines.data() + done, lines.size() - done);
        ASSERT_GT(n, 0) << "dropped after " << done << " bytes: " << strerror(errno);
        done += (size_t)n;
    }
    shutdown(fd, SHUT_WR);
    reader.join();
    close(fd);
    int replies = 0, in_order = 0;
    for (size_t start = 0, nl; (nl = got.find('\n', start)) != std::string::npos; start = nl + 1, replies++) {
        const std::string line = got.substr(start, nl - start);
        in_order += replies % 2 ? line.rfind("ok interval=", 0) == 0 : line == "ok 0x000D";
    }
    EXPECT_EQ(replies, 10000);
    EXPECT_EQ(in_order, 10000);
}

// scripts/control, pointed at this test's simulator as if a run had started
// it: it prints one reply for each of ten thousand lines, and a scenario
// with a bad line leaves the units as they were; a refused line makes it
// exit 1 and name that line.
TEST_F(UsbioBridge, TheControlScriptPrintsAReplyForEveryLine)
{
    start("slot 1 audio\n");
    const std::string runs = state + "/runs";
    ASSERT_EQ(system(("rm -rf " + runs + " && mkdir -p " + runs + "/run-1").c_str()), 0);
    ASSERT_EQ(symlink((state + "/usbio_sim.sock").c_str(), (runs + "/run-1/usbio_sim.sock").c_str()), 0);
    const auto control = [&](const std::string &args, int status = 0) {
        Child c({"/bin/bash", "-c", "set -o pipefail; RUN_STATE_ROOT=" + runs + " " CONTROL_SCRIPT " " + args});
        EXPECT_EQ(c.wait_exit(120s), status) << c.output();
        return c.lines();
    };

    std::ofstream lines(state + "/lines.txt");
    for (int i = 0; i < 10000; i++)
        lines << (i % 2 ? "status\n" : "get 0x800006 2\n");
    lines.close();
    // What reads the script's output starts late, as a slow terminal would.
    const std::vector<std::string> replies = control("<" + state + "/lines.txt | { sleep 1; cat; }");
    ASSERT_EQ(replies.size(), 10000u);
    for (size_t i = 0; i < replies.size(); i++)
        ASSERT_TRUE(i % 2 ? replies[i].rfind("ok interval=", 0) == 0 : replies[i] == "ok 0x0003")
            << i << ": " << replies[i];

    std::ofstream(state + "/bad.scn") << "slot 1 sdi\nslot 9 sdi\n";
    const std::vector<std::string> expected = {
        "error bad size \"4\": past the end of the bus",
        "error " + state + "/bad.scn:2: bad position \"9\"",
        "ok 0x0003",
        "control: line 1 refused: get 0xFFFFFFFF 4",
        "control: line 2 refused: scenario " + state + "/bad.scn",
    };
    EXPECT_EQ(control("'get 0xFFFFFFFF 4' 'scenario " + state + "/bad.scn' 'get 0x800006 2'", 1), expected);
}

}  // namespace
