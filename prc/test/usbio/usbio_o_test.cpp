// The output helper's commands as the device receives them: the records
// written to the node, the requests handed to the input helper, and the
// segments left as they were.

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "c_usbio_o.h"
#include "test_bytes.h"

namespace {

using addr_list = std::vector<std::pair<uint32_t, uint32_t>>;  // offset, len_dat

// Builds the raw message as it would come off a queue. The slots of offset not named in addrs hold
// USBIO_ADDR_END, so the list ends right after the last given address, and an empty addrs gives a
// list that starts with its end. addrs must not be longer than the offset and len_dat arrays, as
// the copy loop has no bound of its own.
MSG_BUF command(uint16_t id, uint16_t code, uint32_t type, const addr_list &addrs)
{
    IO_SND_MSG_ST m;
    memset(&m, 0, sizeof m);
    m.my_msg_type = 1;
    m.id = id;
    m.usbio_message = code;
    m.type = type;
    for (uint32_t &o : m.offset)
        o = USBIO_ADDR_END;
    for (size_t i = 0; i < addrs.size(); i++) {
        m.offset[i] = addrs[i].first;
        m.len_dat[i] = addrs[i].second;
    }
    MSG_BUF buf;
    memset(&buf, 0, sizeof buf);
    buf.my_msg_type = 1;
    // The body of a MSG_BUF starts behind the message type, so the copy skips the leading long.
    // What lies past len_dat stays zero from the memset, which gives every byte of the later
    // whole-body compare a known value.
    memcpy(buf.body, reinterpret_cast<const char *>(&m) + sizeof(long), MSG_BODY_END(IO_SND_MSG_ST, len_dat));
    return buf;
}

// The helper with its device node as a pipe, its private queue as a fresh
// queue and its segments as buffers filled with a pattern.
class UsbioOutput : public ::testing::Test {
protected:
    // Each segment gets its own seed, so that data taken from the wrong one would not match the
    // expected bytes.
    bytes last_preset = pattern(SHMSIZE_LAST_PRESET, 1);
    bytes base_mem_image = pattern(SHMSIZE_BASE_MEM_IMAGE, 2);
    bytes ext_image = pattern(SHMSIZE_EXT_IMAGE, 3);
    bytes altera_conf = pattern(SHMSIZE_ALTERA_CONF, 4);
    // The read end of the pipe; the helper writes to the other end through manage.usbio_fd.
    int device = -1;

    void SetUp() override
    {
        int fds[2];
        // Nonblocking, because device_bytes() reads until the pipe is empty and would otherwise
        // hang there.
        ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
        // A Linux pipe holds 64 KiB by default, and a nonblocking write that finds no room comes
        // out short or fails. Nothing reads while a command runs, so a whole record has to fit.
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
        device = fds[0];
        manage.usbio_fd = fds[1];
        // IPC_PRIVATE makes a new queue for each test, so no request of another test can turn up
        // in it. System V queues outlive the process, hence the removal in TearDown.
        manage.msgid_usbio_i = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_usbio_i, 0);
        // These globals point into the fixture's vectors, which therefore must not be resized
        // during a test. Googletest builds a new fixture for each test, so the patterns start
        // fresh.
        manage.shmaddr_last_preset = last_preset.data();
        manage.shmaddr_base_mem_image = base_mem_image.data();
        manage.shmaddr_ext_image[PLTF0] = ext_image.data();
        shmaddr_altera_conf = altera_conf.data();
    }

    void TearDown() override
    {
        close(device);
        close(manage.usbio_fd);
        // Where a test has removed the queue itself, this call fails and its result is not looked
        // at.
        msgctl(manage.msgid_usbio_i, IPC_RMID, nullptr);
    }

    // Runs one command; returns what it printed.
    std::string run(const MSG_BUF &msg, int expected_result = 0)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(c_usbio_o_command(msg), expected_result);
        // The capture works on the file descriptor, so text still in the stdio buffer has to be
        // pushed out before it is collected.
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // Drains the pipe: once it is empty, read() returns -1 and the loop ends. The bytes are
    // consumed, so in a table of cases each one sees only its own output.
    bytes device_bytes()
    {
        bytes out;
        uint8_t buf[65536];
        for (ssize_t n; (n = read(device, buf, sizeof buf)) > 0;)
            out.insert(out.end(), buf, buf + n);
        return out;
    }

    // The request handed to the input helper, if one was.
    bool handed_over(MSG_BUF &msg) { return msg_receive_buf(manage.msgid_usbio_i, msg, IPC_NOWAIT) >= 0; }

    // Tells the segment by its address, so it must be given the fixture's own member; a copy of
    // ext_image would get the block header size.
    size_t header_size(const bytes *seg) const
    {
        return seg == &ext_image ? SHM_EXT_IMAGE_HEADER : SHM_BLOCK_HEADER;
    }

    // Takes the request off the queue, which leaves it empty for the next case. Only the body is
    // compared, not the message type.
    void expect_handed_over_unchanged(const MSG_BUF &sent)
    {
        MSG_BUF got;
        ASSERT_TRUE(handed_over(got));
        EXPECT_EQ(memcmp(got.body, sent.body, MSG_BODY_SIZE), 0);
    }
};

// For register commands type is the size in bytes. An empty written means that nothing may reach
// the device, and hand_over false is checked as well: the queue must then be empty.
struct RecordCase {
    const char *what;
    uint16_t id;
    uint16_t code;
    uint32_t type;
    addr_list addrs;
    bytes written;
    bool hand_over;
};

TEST_F(UsbioOutput, RegisterIntervalAndModeCommandsBecomeTheirRecords)
{
    const bytes none;
    // A record is 0x55 for a write or 0xAA for a read, a kind byte, then address and length as
    // four bytes each, high byte first, then the data. Writing 0x1A5 to 0x800010 with size 1 gives
    // 55 00, 00 80 00 10, 00 00 00 01 and the low byte A5.
    const RecordCase cases[] = {
        {"register write of 2 bytes", 1, USBIO_REG_WRITE, 2, {{0x14, 0x56}},
         {0x55, 0, 0, 0, 0, 0x14, 0, 0, 0, 2, 0x00, 0x56}, false},
        {"register write of 1 byte keeps the low byte", 1, USBIO_REG_WRITE, 1, {{0x800010, 0x1A5}},
         {0x55, 0, 0, 0x80, 0, 0x10, 0, 0, 0, 1, 0xA5}, false},
        {"register write of 4 bytes keeps all 32 bits", 1, USBIO_REG_WRITE, 4, {{0x400004, 0x12345678}},
         {0x55, 0, 0, 0x40, 0, 4, 0, 0, 0, 4, 0x12, 0x34, 0x56, 0x78}, false},
        {"one record per address", 1, USBIO_REG_WRITE, 2, {{0x10, 1}, {0x12, 2}},
         {0x55, 0, 0, 0, 0, 0x10, 0, 0, 0, 2, 0, 1, 0x55, 0, 0, 0, 0, 0x12, 0, 0, 0, 2, 0, 2}, false},
        {"register read of 4 bytes", 1, USBIO_REG_READ, 4, {{0x40000, 0}},
         {0xAA, 0, 0, 4, 0, 0, 0, 0, 0, 4}, true},
        {"an address list that starts with its end writes no record", 1, USBIO_REG_WRITE, 2, {}, none, false},
        {"a message of another id is ignored", 2, USBIO_REG_WRITE, 2, {{0x14, 0x56}}, none, false},
        {"a register write of 5 bytes is refused", 1, USBIO_REG_WRITE, 5, {{0x14, 0x56}}, none, false},
        {"a register read of 5 bytes is refused", 1, USBIO_REG_READ, 5, {{0x14, 0}}, none, false},
        {"a register size the record cannot carry is refused", 1, USBIO_REG_WRITE, 8, {{0x14, 0x56}}, none, false},
        {"a read of that size is not handed over either", 1, USBIO_REG_READ, 8, {{0x14, 0}}, none, false},
        {"interval start", 1, USBIO_IVL_START, 0, {}, {0x55, 2, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"interval stop", 1, USBIO_IVL_STOP, 0, {}, {0x55, 3, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"system phase", 1, USBIO_SYS_PHASE, 0, {}, {0x55, 4, 1, 0, 0, 0, 0, 0, 0, 0}, false},
        {"CC phase new", 1, USBIO_CC_PHASE_NEW, 0, {}, {0x55, 4, 2, 1, 0, 0, 0, 0, 0, 0}, false},
        {"model KT6210", 1, USBIO_MODEL_KT6210, 0, {}, {0x55, 4, 3, 1, 0, 0, 0, 0, 0, 0}, false},
        {"remote connector for unit selection", 1, USBIO_REMOTE_UNIT, 0, {}, {0x55, 4, 5, 1, 0, 0, 0, 0, 0, 0},
         false},
        {"an unknown code is ignored", 1, 99, 0, {{0x14, 0}}, none, false},
    };
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.what);
        const MSG_BUF msg = command(c.id, c.code, c.type, c.addrs);
        // Ignored and refused commands also have to return 0; run() checks this by its default
        // argument.
        run(msg);
        EXPECT_EQ(device_bytes(), c.written);
        if (c.hand_over) {
            expect_handed_over_unchanged(msg);
        } else {
            MSG_BUF got;
            EXPECT_FALSE(handed_over(got));
        }
    }
}

TEST_F(UsbioOutput, IntervalCommandsPrintTheirLines)
{
    // The process tests wait for these same texts, so a change of wording has to be made there
    // too.
    EXPECT_EQ(run(command(1, USBIO_IVL_START, 0, {})), "USBIO:Set Intervel START to USB-I/O.\n");
    EXPECT_EQ(run(command(1, USBIO_IVL_STOP, 0, {})), "USBIO:Set Intervel STOP to USB-I/O.\n");
}

// seg must point to a member of the fixture. data_at counts from the first byte of the segment,
// header included; only the block write test uses it.
struct BlockCase {
    const char *what;
    uint16_t code;
    uint32_t addr;
    uint32_t len;
    bytes head;
    bytes *seg;
    size_t data_at;  // where the data lie in the segment
};

TEST_F(UsbioOutput, BlockWritesSendTheSegmentDataBehindTheirHead)
{
    // Battery-backed memory goes out at 0x200000 plus the address, the register image at 0x800000
    // plus it. The address 0x708B000 thus becomes 07 88 B0 00, while its data lie at 0x8B000
    // behind the header: the top byte 07 does not count for the place in the segment.
    const BlockCase cases[] = {
        {"battery-backed memory", USBIO_BLK_WRITE_SRAM, 0x10, 20, {0x55, 0, 0, 0x20, 0, 0x10, 0, 0, 0, 20},
         &last_preset, 10},
        {"a battery block of 2 bytes goes as a short block", USBIO_BLK_WRITE_SRAM, 0, 2,
         {0x55, 0x10, 0, 0x20, 0, 0, 0, 0, 0, 2}, &last_preset, 10},
        {"register image at its start", USBIO_BLK_WRITE_IMAGE, 0, 8, {0x55, 0, 0, 0x80, 0, 0, 0, 0, 0, 8},
         &base_mem_image, 10},
        {"register image of a slot", USBIO_BLK_WRITE_IMAGE, 0x81100, 120, {0x55, 0, 0, 0x88, 0x11, 0, 0, 0, 0, 120},
         &base_mem_image, 10 + 0x81100},
        {"capture data port of slot 0", USBIO_BLK_WRITE_IMAGE, 0x708B000, 4106,
         {0x55, 0, 0x07, 0x88, 0xB0, 0x00, 0, 0, 0x10, 0x0A}, &base_mem_image, 10 + 0x8B000},
        {"picture memory", USBIO_BLK_WRITE_EXT, 0x6000000, 64, {0x55, 0, 0x06, 0, 0, 0, 0, 0, 0, 64}, &ext_image,
         12},
        {"configuration data", USBIO_BLK_WRITE_CONF, 0x1000C00, 2, {0x55, 0x20, 0x01, 0, 0x0C, 0, 0, 0, 0, 2},
         &altera_conf, 10},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Copied before the command runs, so that the expected data cannot follow a change the
        // helper makes to the segment.
        const bytes before = *c.seg;
        const MSG_BUF msg = command(1, c.code, 0, {{c.addr, c.len}});
        EXPECT_EQ(run(msg), "USBIO:Write data to USB-I/O.(Write):length = " + std::to_string(10 + c.len) + "\n");

        bytes expected = c.head;
        expected.insert(expected.end(), before.begin() + c.data_at, before.begin() + c.data_at + c.len);
        EXPECT_EQ(device_bytes(), expected);
        expect_handed_over_unchanged(msg);
        // Only the header area may hold the record head; the data stay.
        const size_t header = header_size(c.seg);
        EXPECT_TRUE(std::equal(before.begin() + header, before.end(), c.seg->begin() + header));
        // With data at 10 + 0x81100, for example, a head placed just before them would overwrite
        // image bytes, so here even the header must be unchanged.
        if (c.data_at != header) {
            EXPECT_EQ(before, *c.seg) << "the whole segment stays when the data lie further in";
        }
    }
}

TEST_F(UsbioOutput, BlockReadsHandTheRequestOverAndSendTheirHead)
{
    const BlockCase cases[] = {
        {"parameter store in battery-backed memory", USBIO_BLK_READ_SRAM, 0, 13472,
         {0xAA, 0, 0, 0x20, 0, 0, 0, 0, 0x34, 0xA0}, &last_preset, 10},
        {"register image of slot 2", USBIO_BLK_READ_IMAGE, 0x100000, 0x300,
         {0xAA, 0, 0, 0x90, 0, 0, 0, 0, 0x03, 0}, &base_mem_image, 0},
        {"a register image block of 2 bytes goes as a short block", USBIO_BLK_READ_IMAGE, 0x9A, 2,
         {0xAA, 0x10, 0, 0x80, 0, 0x9A, 0, 0, 0, 2}, &base_mem_image, 0},
        {"picture memory", USBIO_BLK_READ_EXT, 0x6000000, 0x300000, {0xAA, 0, 0x06, 0, 0, 0, 0, 0x30, 0, 0},
         &ext_image, 0},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.what);
        const bytes before = *c.seg;
        const MSG_BUF msg = command(1, c.code, 0, {{c.addr, c.len}});
        // Block reads print nothing, unlike block writes.
        EXPECT_EQ(run(msg), "");
        EXPECT_EQ(device_bytes(), c.head);
        expect_handed_over_unchanged(msg);
        const size_t header = header_size(c.seg);
        EXPECT_TRUE(std::equal(before.begin() + header, before.end(), c.seg->begin() + header));
    }
}

TEST_F(UsbioOutput, BlocksRunningPastTheirSegmentAreRefused)
{
    struct Case {
        uint16_t code;
        uint32_t addr;
        uint32_t len;
        bool fits;
    };
    // The limits are exact: 0x1FFFF0 + 0x10 = 0x200000 still fits the register image, one byte
    // more does not. Length 0xFFFFFFFF guards against wrapping: in 32 bits, adding the 10 head
    // bytes would give 9.
    const Case cases[] = {
        {USBIO_BLK_READ_SRAM, 0, 0x180000, true},
        {USBIO_BLK_READ_SRAM, 0, 0x180001, false},
        {USBIO_BLK_WRITE_SRAM, 0, 0x180001, false},
        {USBIO_BLK_READ_IMAGE, 0x1FFFF0, 0x10, true},
        {USBIO_BLK_READ_IMAGE, 0x1FFFF0, 0x11, false},
        {USBIO_BLK_WRITE_IMAGE, 0xFFFFF0, 0x10, false},
        {USBIO_BLK_READ_EXT, 0x6000000, 0x300000, true},
        {USBIO_BLK_WRITE_EXT, 0x6000000, 0x300001, false},
        {USBIO_BLK_WRITE_CONF, 0x1000C00, 0x100001, false},
        {USBIO_BLK_WRITE_IMAGE, 0, 0xFFFFFFFF, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " length " + std::to_string(c.len));
        const std::string out = run(command(1, c.code, 0, {{c.addr, c.len}}));
        MSG_BUF got;
        EXPECT_EQ(handed_over(got), c.fits);
        // All the fitting cases are reads, so the device gets just the 10-byte head.
        EXPECT_EQ(device_bytes().size(), c.fits ? 10u : 0u);
        EXPECT_EQ(out.find("USBIO:block range error.") != std::string::npos, !c.fits) << out;
    }
}

TEST_F(UsbioOutput, AFailedHandOverEndsTheHelper)
{
    // The id stays in manage but its queue is gone, so every hand-over from here on fails.
    msgctl(manage.msgid_usbio_i, IPC_RMID, nullptr);
    EXPECT_EQ(run(command(1, USBIO_REG_READ, 2, {{0x14, 0}}), -1), "send_msg_to_usbio_i error\n");
    EXPECT_EQ(run(command(1, USBIO_BLK_WRITE_SRAM, 0, {{0, 16}}), -1),
              "send_msg_to_usbio_i error\nusbio_o msg error\n");
    // This holds only while the hand-over comes before the device write.
    EXPECT_TRUE(device_bytes().empty()) << "nothing is written for a request the input helper does not know";
}

}  // namespace
