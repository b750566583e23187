// The input helper's packet handling: answers matched with the requests the
// output helper handed over, and interval blocks through the ring to c_core.

#include <sys/ipc.h>
#include <sys/msg.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "c_usbio_i.h"
#include "test_bytes.h"

namespace {

using namespace std::chrono_literals;

// The helper with fresh queues and its segments as buffers.
class UsbioInput : public ::testing::Test {
protected:
    bytes last_preset = bytes(SHMSIZE_LAST_PRESET, 0xEE);
    bytes interval_read = bytes(SHMSIZE_INTERVAL_READ, 0);
    bytes base_mem_image = bytes(SHMSIZE_BASE_MEM_IMAGE, 0xEE);
    bytes ext_image = bytes(SHMSIZE_EXT_IMAGE, 0xEE);

    void SetUp() override
    {
        for (int *q : {&manage.msgid_main, &manage.msgid_usbio_i, &manage.msgid_usbio_i_ivl, &manage.msgid_usbio_i_fin}) {
            *q = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
            ASSERT_GE(*q, 0);
        }
        manage.shmaddr_last_preset = last_preset.data();
        manage.shmaddr_interval_read = interval_read.data();
        manage.shmaddr_base_mem_image = base_mem_image.data();
        manage.shmaddr_ext_image[PLTF0] = ext_image.data();
        // The quiet window passes only when a case says so (c_usbio_i_quiet).
        usbio_answer_quiet_ms = 3600 * 1000;
        c_usbio_i_reset();
        testing::internal::CaptureStdout();
    }

    void TearDown() override
    {
        fflush(stdout);
        testing::internal::GetCapturedStdout();
        usbio_answer_quiet_ms = USBIO_ANSWER_QUIET_MS;
        for (int q : {manage.msgid_main, manage.msgid_usbio_i, manage.msgid_usbio_i_ivl, manage.msgid_usbio_i_fin})
            msgctl(q, IPC_RMID, nullptr);
    }

    // What the helper printed since the last call.
    std::string printed()
    {
        fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        return out;
    }

    // A request as the output helper hands it over.
    void request(uint16_t code, uint32_t type, uint32_t addr, uint32_t len, uint32_t req_no = 0)
    {
        IO_SND_MSG_ST m = usbio_command(code, type, addr, len);
        m.req_no = req_no;
        ASSERT_EQ(msg_send(manage.msgid_usbio_i, m), 0);
    }

    void notice_taken()
    {
        MAIN_MSG_ST m{1, MSGID_TEXT_OR_IO, USBIO_IVL_TAKEN};
        ASSERT_EQ(msg_send(manage.msgid_usbio_i_ivl, m), 0);
    }

    int packet(uint8_t h0, uint8_t h1, const uint8_t *data, size_t n)
    {
        uint8_t p[USBIO_PKT_SIZE] = {h0, h1};
        memcpy(p + USBIO_PKT_HEAD, data, n);
        return c_usbio_i_packet(p, USBIO_PKT_SIZE);
    }

    int answer(const bytes &data) { return packet(0, 0, data.data(), data.size()); }

    // The device's pause: no packet for the loop's wait.
    static void pause() { EXPECT_EQ(c_usbio_i_timeout(USBIO_IVL_PAUSE_MS), 0); }

    // A damaged packet, its head none the device sends: an answer packet
    // (00 00) or an interval packet (5A 01) with every byte inverted.
    int damaged(uint8_t h0 = 0xFF, uint8_t h1 = 0xFF)
    {
        uint8_t p[USBIO_PKT_SIZE];
        memset(p, 0x11, sizeof p);
        p[0] = h0;
        p[1] = h1;
        return c_usbio_i_packet(p, USBIO_PKT_SIZE);
    }

    // An interval block of 16 packets whose bytes all hold `k`.
    bytes interval_block(uint8_t k)
    {
        const bytes block(USBIO_IVL_BLOCK, k);
        for (int i = 0; i < USBIO_IVL_PACKETS; i++)
            EXPECT_EQ(packet(USBIO_PKT_MARK, USBIO_PKT_IVL, block.data() + i * USBIO_PKT_DATA, USBIO_PKT_DATA), 0);
        return block;
    }

    // Interval messages waiting on queue 1, taken.
    int interval_messages()
    {
        int n = 0;
        MAIN_MSG_ST m;
        while (msg_receive(manage.msgid_main, m, IPC_NOWAIT) >= 0) {
            EXPECT_EQ(m.id, MSGID_USBIO_EVENT);
            EXPECT_EQ(m.command, USBIO_IVL_READY);
            n++;
        }
        return n;
    }

    std::optional<IO_SND_MSG_ST> reply()
    {
        IO_SND_MSG_ST r;
        if (msg_receive(manage.msgid_usbio_i_fin, r, IPC_NOWAIT) < 0)
            return std::nullopt;
        return r;
    }
};

TEST_F(UsbioInput, RegisterValuesAreReadBigEndian)
{
    struct Case {
        uint32_t type;
        bytes data;
        uint32_t value;
    };
    const Case cases[] = {
        {2, {0x12, 0x34, 0x56, 0x78}, 0x1234},
        {1, {0x12, 0x34}, 0x12},
        {4, {0x12, 0x34, 0x56, 0x78}, 0x12345678},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.type));
        request(USBIO_REG_READ, c.type, 0x400006, 0);
        ASSERT_EQ(answer(c.data), 0);
        const auto r = reply();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->id, MSGID_USBIO_REPLY);
        EXPECT_EQ(r->usbio_message, USBIO_REG_READ);
        EXPECT_EQ(r->type, c.type);
        EXPECT_EQ(r->offset[0], 0x400006u);
        EXPECT_EQ(r->len_dat[0], c.value);
        EXPECT_EQ(printed(), "USBIO_I:SEND:FIN\n");
    }
}

TEST_F(UsbioInput, BlockReadsCompleteWithTheirLastPacketAndLandInTheirSegment)
{
    struct Case {
        const char *what;
        uint16_t code;
        uint32_t addr;
        uint32_t len;
        bytes *seg;
        size_t at;
        int packets;
    };
    const Case cases[] = {
        {"parameter store", USBIO_BLK_READ_SRAM, 0, 13472, &last_preset, 10, 218},
        {"capture data port of slot 0", USBIO_BLK_READ_IMAGE, 0x708B000, 4106, &base_mem_image, 10 + 0x8B000, 67},
        {"picture memory", USBIO_BLK_READ_EXT, 0x6000000, 124, &ext_image, 12, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bytes data = pattern((size_t)c.packets * USBIO_PKT_DATA, (uint8_t)c.code);
        const bytes before = *c.seg;
        request(c.code, 0, c.addr, c.len);
        for (int i = 0; i < c.packets; i++) {
            ASSERT_FALSE(reply()) << "complete after " << i << " packets";
            ASSERT_EQ(answer(bytes(data.begin() + i * USBIO_PKT_DATA, data.begin() + (i + 1) * USBIO_PKT_DATA)), 0);
        }
        const auto r = reply();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->id, MSGID_USBIO_REPLY);
        EXPECT_EQ(r->usbio_message, c.code);
        EXPECT_EQ(r->len_dat[0], c.len);

        bytes expected = before;
        std::copy(data.begin(), data.begin() + c.len, expected.begin() + c.at);
        EXPECT_TRUE(expected == *c.seg) << "exactly the block's bytes change, the last packet's rest is not copied";
    }
}

TEST_F(UsbioInput, ABlockWriteIsAnsweredByItsAcknowledgement)
{
    request(USBIO_BLK_WRITE_SRAM, 0, 0, 13472);
    ASSERT_EQ(answer({}), 0);
    const auto r = reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->usbio_message, USBIO_BLK_WRITE_SRAM);
    EXPECT_EQ(r->len_dat[0], 13472u);
    EXPECT_EQ(last_preset, bytes(SHMSIZE_LAST_PRESET, 0xEE));
}

TEST_F(UsbioInput, IntervalAndEmptyPacketsDoNotDisturbABlockRead)
{
    const bytes data = pattern(2 * USBIO_PKT_DATA, 9);
    request(USBIO_BLK_READ_IMAGE, 0, 0x80000, 100);
    ASSERT_EQ(answer(bytes(data.begin(), data.begin() + USBIO_PKT_DATA)), 0);
    ASSERT_EQ(packet(USBIO_PKT_MARK, USBIO_PKT_EMPTY, nullptr, 0), 0);
    const bytes block = interval_block(0x42);
    ASSERT_EQ(answer(bytes(data.begin() + USBIO_PKT_DATA, data.end())), 0);

    ASSERT_TRUE(reply());
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 100, base_mem_image.begin() + 10 + 0x80000));
    EXPECT_EQ(interval_messages(), 1);
    EXPECT_EQ(interval_read, block);
}

// Stray and damaged answer packets cost at most the request they spoil,
// whose reply tells c_core at once that it failed: the helper never waits
// for a request that was not handed over, and the next request gets exactly
// its own answer.
TEST_F(UsbioInput, StrayAndDamagedAnswersNeverShiftTheNextAnswer)
{
    struct Case {
        const char *what;
        std::function<void()> fault;
        std::optional<uint16_t> failed;  // the command of the failed reply, or none
        const char *line;
    };
    const Case cases[] = {
        {"a stray answer", [this] { EXPECT_EQ(answer({0x12, 0x34}), 0); }, std::nullopt,
         "USBIO_I:stray answer dropped, 1 so far\n"},
        {"a damaged packet with no request", [this] { EXPECT_EQ(damaged(0xA5, 0xFE), 0); pause(); }, std::nullopt,
         "USBIO_I:damaged packet (head A5 FE) dropped, 1 so far\n"},
        {"a damaged register answer",
         [this] {
             request(USBIO_REG_READ, 2, 0x400006, 0);
             EXPECT_EQ(damaged(), 0);
             pause();
         },
         USBIO_REG_READ,
         "USBIO_I:damaged packet (head FF FF) in the answer to command 13 at 00400006: the request fails, 1 so far\n"
         "USBIO_I:SEND:FIN\n"},
        {"a damaged block write acknowledgement",
         [this] {
             request(USBIO_BLK_WRITE_SRAM, 0, 0, 16);
             EXPECT_EQ(damaged(), 0);
             pause();
         },
         USBIO_BLK_WRITE_SRAM,
         "USBIO_I:damaged packet (head FF FF) in the answer to command 2 at 00000000: the request fails, 1 so far\n"
         "USBIO_I:SEND:FIN\n"},
        {"a damaged packet inside a block read",
         [this] {
             request(USBIO_BLK_READ_IMAGE, 0, 0x80000, 3 * USBIO_PKT_DATA);
             EXPECT_EQ(answer(pattern(USBIO_PKT_DATA, 1)), 0);
             EXPECT_EQ(damaged(), 0);
             EXPECT_EQ(answer(pattern(USBIO_PKT_DATA, 2)), 0);
         },
         USBIO_BLK_READ_IMAGE,
         "USBIO_I:damaged packet (head FF FF) in the answer to command 16 at 00080000: the request fails, 1 so far\n"
         "USBIO_I:SEND:FIN\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c_usbio_i_reset();
        auto faulted = std::async(std::launch::async, [&] { c.fault(); });
        ASSERT_EQ(faulted.wait_for(30s), std::future_status::ready) << "the helper waits for a request";
        faulted.get();
        const auto f = reply();
        ASSERT_EQ(f.has_value(), c.failed.has_value()) << "only a request's spoiled answer is replied";
        if (f) {
            EXPECT_EQ(f->usbio_message, *c.failed);
            EXPECT_EQ(f->req_failed, 1u);
        }
        EXPECT_EQ(printed(), c.line);

        request(USBIO_REG_READ, 2, 0x10, 0);
        ASSERT_EQ(answer({0xAB, 0xCD}), 0);
        const auto r = reply();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->offset[0], 0x10u);
        EXPECT_EQ(r->len_dat[0], 0xABCDu);
        EXPECT_EQ(r->req_failed, 0u);
        EXPECT_FALSE(reply());
        EXPECT_EQ(printed(), "USBIO_I:SEND:FIN\n");
    }
}

// c_core sends the next request only once its wait for the last one ended:
// a request handed over while one is pending ends that one unanswered. Its
// answer was lost or comes late; the device answers in order, so a late one
// comes first and the next packet follows at once: the reply to the newer
// request waits for the quiet window, and takes the last answer packet that
// came before it. Either way the newer request gets its own answer, and
// the request after it is answered at once.
TEST_F(UsbioInput, ARequestWhoseAnswerNeverCameEndsWhenTheNextIsHandedOver)
{
    const bytes a = {0x0A, 0x0A}, b = {0x0B, 0x0B};
    struct Case {
        const char *what;
        std::function<void()> packets;  // after the requests 1 (0x10, unanswered) and 2 (0x20)
        bool late;                      // the late answer came: request 2 is answered at once
        bool failed;                    // request 2's reply tells it failed
        const char *lines;              // after the line of request 1's end
    };
    const Case cases[] = {
        {"lost", [&] { EXPECT_EQ(answer(b), 0); }, false, false, ""},
        {"late", [&] { EXPECT_EQ(answer(a), 0); EXPECT_EQ(answer(b), 0); }, true, false,
         "USBIO_I:late answer to an ended request dropped, 1 so far\n"},
        {"late and damaged",
         [&] {
             EXPECT_EQ(damaged(), 0);
             EXPECT_EQ(answer(b), 0);
         },
         true, false,
         "USBIO_I:damaged packet (head FF FF) in the answer to command 13 at 00000020: the request fails, 1 so far\n"
         "USBIO_I:late answer to an ended request dropped, 1 so far\n"},
        {"lost, and the next answer damaged", [&] { EXPECT_EQ(damaged(), 0); pause(); }, false, true,
         "USBIO_I:damaged packet (head FF FF) in the answer to command 13 at 00000020: the request fails, 1 so far\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c_usbio_i_reset();
        request(USBIO_REG_READ, 2, 0x10, 0, 1);
        request(USBIO_REG_READ, 2, 0x20, 0, 2);
        c.packets();
        if (!c.late) {
            EXPECT_FALSE(reply()) << "the reply waits for the quiet window";
            EXPECT_GE(c_usbio_i_wait_ms(), 0) << "the loop wakes for the window's end";
            ASSERT_EQ(c_usbio_i_quiet(), 0);
        }
        const auto r = reply();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->req_no, 2u);
        EXPECT_EQ(r->offset[0], 0x20u);
        EXPECT_EQ(r->req_failed, c.failed ? 1u : 0u);
        if (!c.failed)
            EXPECT_EQ(r->len_dat[0], 0x0B0Bu);
        EXPECT_FALSE(reply());
        EXPECT_EQ(printed(), std::string("USBIO_I:request 1 (command 13 at 00000010) ended unanswered, 1 so far\n") +
                                 c.lines + "USBIO_I:SEND:FIN\n");

        request(USBIO_REG_READ, 2, 0x30, 0, 3);
        ASSERT_EQ(answer({0x0C, 0x0C}), 0);
        const auto next = reply();
        ASSERT_TRUE(next) << "answered at once";
        EXPECT_EQ(next->req_no, 3u);
        EXPECT_EQ(next->len_dat[0], 0x0C0Cu);
        EXPECT_EQ(c_usbio_i_wait_ms(), -1);
        EXPECT_EQ(answer(a), 0);
        EXPECT_FALSE(reply());
        EXPECT_EQ(printed(), "USBIO_I:SEND:FIN\nUSBIO_I:stray answer dropped, 1 so far\n");
    }
}

// The late answer of an ended block read owes several packets: each one
// that comes is dropped; a block read whose answer is mixed with them fails.
TEST_F(UsbioInput, TheLateAnswerOfAnEndedBlockReadNeverFillsTheNextRequest)
{
    // Request 1 got one packet of three; requests 2 and 3 were each handed
    // over while the one before was pending.
    request(USBIO_BLK_READ_IMAGE, 0, 0x80000, 3 * USBIO_PKT_DATA, 1);
    ASSERT_EQ(answer(pattern(USBIO_PKT_DATA, 1)), 0);
    request(USBIO_REG_READ, 2, 0x20, 0, 2);
    ASSERT_EQ(answer(pattern(USBIO_PKT_DATA, 2)), 0);  // request 1's late second packet
    ASSERT_EQ(answer(pattern(USBIO_PKT_DATA, 3)), 0);  // its third
    ASSERT_EQ(answer({0x0B, 0x0B}), 0);
    auto r = reply();
    ASSERT_TRUE(r) << "every packet owed came: answered at once";
    EXPECT_EQ(r->req_no, 2u);
    EXPECT_EQ(r->len_dat[0], 0x0B0Bu);
    EXPECT_EQ(printed(), "USBIO_I:request 1 (command 16 at 00080000) ended unanswered, 1 so far\n"
                         "USBIO_I:late answer to an ended request dropped, 1 so far\n"
                         "USBIO_I:late answer to an ended request dropped, 2 so far\n"
                         "USBIO_I:SEND:FIN\n");

    // A block read of two packets behind a lost register answer: its third
    // packet shows that the first one was the late answer.
    request(USBIO_REG_READ, 2, 0x30, 0, 3);
    request(USBIO_BLK_READ_IMAGE, 0, 0x80000, 2 * USBIO_PKT_DATA, 4);
    for (uint8_t k : {4, 5, 6})
        ASSERT_EQ(answer(pattern(USBIO_PKT_DATA, k)), 0);
    r = reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->req_no, 4u);
    EXPECT_EQ(r->req_failed, 1u);
    EXPECT_EQ(printed(), "USBIO_I:request 3 (command 13 at 00000030) ended unanswered, 2 so far\n"
                         "USBIO_I:late answer to an ended request dropped, 3 so far\n"
                         "USBIO_I:SEND:FIN\n");
}

// An ended block read whose size is not a whole number of packets owes
// its last part packet too: (size - bytes it has) / packet data, rounded
// up. Every one of them that comes late is dropped and the next request is
// answered at once by its own packet.
TEST_F(UsbioInput, AnEndedBlockReadOwesItsLastPartPacketToo)
{
    const uint32_t P = USBIO_PKT_DATA;
    const struct {
        const char *what;
        uint32_t size, got;     // the block read's bytes, and its packets that came
        std::vector<uint32_t> late;  // the sizes of its packets that come late
    } cases[] = {
        {"two and a half packets, one came", 2 * P + P / 2, 1, {P, P / 2}},
        {"a byte short of three, one came", 3 * P - 1, 1, {P, P - 1}},
        {"a packet and a byte, none came", P + 1, 0, {P, 1}},
        {"half a packet, none came", P / 2, 0, {P / 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c_usbio_i_reset();
        request(USBIO_BLK_READ_IMAGE, 0, 0x80000, c.size, 1);
        for (uint32_t k = 0; k < c.got; k++)
            ASSERT_EQ(answer(pattern(P, (uint8_t)k)), 0);
        request(USBIO_REG_READ, 2, 0x20, 0, 2);
        std::string lines = "USBIO_I:request 1 (command 16 at 00080000) ended unanswered, 1 so far\n";
        for (size_t k = 0; k < c.late.size(); k++) {
            ASSERT_EQ(answer(pattern(c.late[k], (uint8_t)(10 + k))), 0);
            lines += "USBIO_I:late answer to an ended request dropped, " + std::to_string(k + 1) + " so far\n";
        }
        ASSERT_EQ(answer({0x0B, 0x0B}), 0);
        const auto r = reply();
        ASSERT_TRUE(r) << "every packet owed came: answered at once";
        EXPECT_EQ(r->req_no, 2u);
        EXPECT_EQ(r->req_failed, 0u);
        EXPECT_EQ(r->len_dat[0], 0x0B0Bu);
        EXPECT_EQ(printed(), lines + "USBIO_I:SEND:FIN\n");
    }
}

// A block that lost a packet never reaches c_core shifted: a packet lost
// shows as the pause after the unfinished block, which is dropped; a
// damaged packet keeps its place and the bytes of the block before; a stray
// answer between the packets changes nothing.
TEST_F(UsbioInput, ALostOrDamagedIntervalPacketCostsAtMostItsBlock)
{
    struct Case {
        const char *what;
        int packet;       // of the second block
        char fault;       // 'l' lost, 'd' damaged, 's' a stray answer before it
        bool second_kept;
        const char *line;
    };
    const Case cases[] = {
        {"lost in the middle", 7, 'l', false, "USBIO_I:interval block cut short (930 of 992 bytes) dropped, 1 so far\n"},
        {"lost first", 0, 'l', false, "USBIO_I:interval block cut short (930 of 992 bytes) dropped, 1 so far\n"},
        {"lost last", 15, 'l', false, "USBIO_I:interval block cut short (930 of 992 bytes) dropped, 1 so far\n"},
        {"damaged in the middle", 7, 'd', true, "USBIO_I:damaged packet (head A5 FE) in interval data, 1 so far\n"},
        {"damaged first", 0, 'd', true,
         "USBIO_I:damaged packet (head A5 FE) was the first of an interval block, 1 so far\n"},
        {"a stray answer inside", 5, 's', true, "USBIO_I:stray answer dropped, 1 so far\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c_usbio_i_reset();
        const bytes first = pattern(USBIO_IVL_BLOCK, 1), second = pattern(USBIO_IVL_BLOCK, 2),
                    third = pattern(USBIO_IVL_BLOCK, 3);
        auto send_block = [&](const bytes &b, int fault_at) {
            for (int i = 0; i < USBIO_IVL_PACKETS; i++) {
                const char fault = i == fault_at ? c.fault : 0;
                if (fault == 'd') {
                    ASSERT_EQ(damaged(0xA5, 0xFE), 0);
                } else if (fault == 's') {
                    ASSERT_EQ(answer({0x12}), 0);
                }
                if (fault != 'd' && fault != 'l') {
                    ASSERT_EQ(packet(USBIO_PKT_MARK, USBIO_PKT_IVL, b.data() + i * USBIO_PKT_DATA, USBIO_PKT_DATA), 0);
                }
            }
        };
        send_block(first, -1);
        ASSERT_EQ(interval_messages(), 1);
        ASSERT_EQ(interval_read, first);
        EXPECT_EQ(c_usbio_i_wait_ms(), -1) << "no block unfinished";

        notice_taken();
        send_block(second, c.packet);
        // The device pauses between blocks.
        if (!c.second_kept) {
            EXPECT_EQ(c_usbio_i_wait_ms(), USBIO_IVL_PAUSE_MS) << "the unfinished block waits for the pause";
        }
        pause();
        if (c.second_kept) {
            ASSERT_EQ(interval_messages(), 1);
            bytes expected = second;
            if (c.fault == 'd')
                std::copy(first.begin() + c.packet * USBIO_PKT_DATA, first.begin() + (c.packet + 1) * USBIO_PKT_DATA,
                          expected.begin() + c.packet * USBIO_PKT_DATA);
            EXPECT_EQ(interval_read, expected) << "only the damaged packet's bytes keep the block before's values";
            notice_taken();
        } else {
            EXPECT_EQ(interval_messages(), 0) << "the unfinished block is not placed";
        }
        EXPECT_EQ(printed(), c.line);

        send_block(third, -1);
        ASSERT_EQ(interval_messages(), 1);
        EXPECT_EQ(interval_read, third) << "the next block starts where the device started it";
    }
}

// A block's first packet damaged while a register read waits: the block
// is kept (that packet's bytes those of the block before) and the read gets
// its own value, whether its answer comes right behind the block or after
// the device's pause.
TEST_F(UsbioInput, ADamagedFirstPacketOfABlockNeverFailsAWaitingRead)
{
    for (const bool answer_first : {true, false}) {
        SCOPED_TRACE(answer_first ? "answer behind the block" : "answer after the pause");
        c_usbio_i_reset();
        const bytes first = interval_block(1), second = pattern(USBIO_IVL_BLOCK, 2);
        ASSERT_EQ(interval_messages(), 1);
        notice_taken();
        printed();
        request(USBIO_REG_READ, 2, 0x10, 0);
        ASSERT_EQ(damaged(0xA5, 0xFE), 0);
        for (int i = 1; i < USBIO_IVL_PACKETS; i++)
            ASSERT_EQ(packet(USBIO_PKT_MARK, USBIO_PKT_IVL, second.data() + i * USBIO_PKT_DATA, USBIO_PKT_DATA), 0);
        if (!answer_first)
            pause();
        ASSERT_EQ(answer({0xAB, 0xCD}), 0);
        if (answer_first)
            pause();
        const auto r = reply();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->req_failed, 0u);
        EXPECT_EQ(r->len_dat[0], 0xABCDu);
        ASSERT_EQ(interval_messages(), 1);
        bytes expected = second;
        std::copy(first.begin(), first.begin() + USBIO_PKT_DATA, expected.begin());
        EXPECT_EQ(interval_read, expected);
        notice_taken();
        EXPECT_NE(printed().find("USBIO_I:damaged packet (head A5 FE) was the first of an interval block, 1 so far\n"),
                  std::string::npos);
    }
}

// Every interval message stands for a block placed whole; a block that
// waits in the ring is announced when it is placed, after c_core's 31.
TEST_F(UsbioInput, TheFirstBlockIsPlacedAtOnceTheNextOnlyAfterCore31)
{
    const bytes first = interval_block(1);
    EXPECT_EQ(interval_messages(), 1);
    EXPECT_EQ(interval_read, first);

    interval_block(2);
    EXPECT_EQ(interval_messages(), 0) << "a waiting block is not announced before it is placed";
    EXPECT_EQ(interval_read, first);

    notice_taken();
    interval_block(3);
    EXPECT_EQ(interval_messages(), 1);
    EXPECT_EQ(interval_read, bytes(USBIO_IVL_BLOCK, 2)) << "the oldest waiting block comes next";

    // Two notices for one block free the segment once.
    notice_taken();
    notice_taken();
    interval_block(4);
    EXPECT_EQ(interval_messages(), 1);
    EXPECT_EQ(interval_read, bytes(USBIO_IVL_BLOCK, 3));
    interval_block(5);
    EXPECT_EQ(interval_messages(), 0);
    EXPECT_EQ(interval_read, bytes(USBIO_IVL_BLOCK, 3));
}

TEST_F(UsbioInput, AFullRingDropsBlocksUntilCoreHasTakenOne)
{
    // The first block is placed at once; 99 more fill the ring unannounced.
    for (int k = 0; k < USBIO_RING_BLOCKS; k++)
        interval_block((uint8_t)k);
    EXPECT_EQ(interval_messages(), 1);

    interval_block(0xF0);
    interval_block(0xF1);
    EXPECT_EQ(interval_messages(), 0) << "dropped blocks send no message";
    EXPECT_EQ(interval_read, bytes(USBIO_IVL_BLOCK, 0));

    // c_core took the block: the oldest waiting one is placed and announced,
    // and the next one is kept whole.
    notice_taken();
    interval_block(0xF2);
    EXPECT_EQ(interval_messages(), 1);
    EXPECT_EQ(interval_read, bytes(USBIO_IVL_BLOCK, 1));
    for (int k = 2; k < USBIO_RING_BLOCKS; k++) {
        notice_taken();
        interval_block(0xF3);
        ASSERT_EQ(interval_messages(), 1);
        ASSERT_EQ(interval_read, bytes(USBIO_IVL_BLOCK, (uint8_t)k)) << "every kept block in order";
    }
    notice_taken();
    interval_block(0xF4);
    EXPECT_EQ(interval_read, bytes(USBIO_IVL_BLOCK, 0xF2)) << "the kept block starts where the device's block did";
}

TEST_F(UsbioInput, ABlockReadPastItsSegmentIsRefusedAndNothingIsCopied)
{
    request(USBIO_BLK_READ_IMAGE, 0, 0x1FFFF0, 0x20);
    ASSERT_EQ(answer(pattern(USBIO_PKT_DATA, 5)), 0);
    EXPECT_FALSE(reply());
    EXPECT_EQ(base_mem_image, bytes(SHMSIZE_BASE_MEM_IMAGE, 0xEE));
    EXPECT_EQ(printed(), "USBIO_I:block range error.(code = 16, addr = 001ffff0, length = 32)\n");

    // Nothing is left pending: the next answer belongs to the next request.
    request(USBIO_REG_READ, 2, 0x10, 0);
    ASSERT_EQ(answer({0xAB, 0xCD}), 0);
    const auto r = reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->len_dat[0], 0xABCDu);
}

TEST_F(UsbioInput, AQueueFailureEndsTheHelper)
{
    struct Case {
        const char *what;
        int *queue;
        bool interval;  // an interval block, else an answer to a block write
        const char *line;
    };
    const Case cases[] = {
        {"interval message", &manage.msgid_main, true, "USBIO_I:msg send error.\n"},
        {"request", &manage.msgid_usbio_i, false, "USBIO_I:normal msg receive error\n"},
        {"reply", &manage.msgid_usbio_i_fin, false, "USBIO_I:normal msg send error\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c_usbio_i_reset();
        if (c.queue == &manage.msgid_usbio_i_fin)
            request(USBIO_BLK_WRITE_SRAM, 0, 0, 16);
        const int saved = *c.queue;
        *c.queue = -1;
        int result = 0;
        if (c.interval) {
            const bytes block(USBIO_IVL_BLOCK, 7);
            for (int i = 0; i < USBIO_IVL_PACKETS && result == 0; i++)
                result = packet(USBIO_PKT_MARK, USBIO_PKT_IVL, block.data() + i * USBIO_PKT_DATA, USBIO_PKT_DATA);
        } else {
            result = answer({});
        }
        *c.queue = saved;
        EXPECT_EQ(result, -1);
        EXPECT_EQ(printed(), c.line);
    }
}

}  // namespace
