// Register access and interval distribution, with c_core's queues and
// segments replaced by private queues and plain memory. The test plays the
// USB I/O helpers: it reads the commands c_core sends and places replies.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "c_core_usbio.h"
#include "core_fixture.h"
#include "ipc_msg.h"

namespace {

class RegisterAccess : public CoreMemory {
protected:
    // The next command c_core sent to a helper queue, or false when none waits.
    bool sent(int qid, IO_SND_MSG_ST &m) { return msg_receive(qid, m, IPC_NOWAIT) >= 0; }
    uint16_t image16(uint32_t addr) { uint16_t v; memcpy(&v, image.data() + 10 + addr, 2); return v; }
};

TEST_F(RegisterAccess, WritesKeepTheShadowAndSendOneCommand)
{
    struct Case {
        int area;
        uint32_t addr;
        int size;
        uint32_t bus;
        std::vector<uint8_t> *segment;
    } cases[] = {
        {IO_AREA_SRAM_WR, 0x20, 2, 0x200020, &last_preset},
        {IO_AREA_SRAM_WR, 0x17FFFE, 2, 0x37FFFE, &last_preset},  // the last word of the memory
        {IO_AREA_IMAGE_WR, 0x14, 2, 0x800014, &image},
        {IO_AREA_IMAGE_WR, 0x15, 1, 0x800015, &image},
        {IO_AREA_IMAGE_WR, 0x1FFFFC, 4, 0x9FFFFC, &image},
        {IO_AREA_DIRECT_WR, 0x400004, 2, 0x400004, nullptr},
    };
    for (const Case &c : cases) {
        uint32_t value = c.size == 4 ? 0x12345678u : 0x12345678u & ((1u << 8 * c.size) - 1);
        ASSERT_EQ(io_write(c.area, c.addr, c.size, &value, 0), 0);
        IO_SND_MSG_ST m;
        ASSERT_TRUE(sent(manage.msgid_usbio, m));
        EXPECT_EQ(m.id, 1);
        EXPECT_EQ(m.usbio_message, USBIO_REG_WRITE);
        EXPECT_EQ(m.type, (uint32_t)c.size);
        EXPECT_EQ(m.offset[0], c.bus);
        EXPECT_EQ(m.offset[1], USBIO_ADDR_END);
        EXPECT_EQ(m.len_dat[0], value);
        if (c.segment) {
            uint32_t shadow = 0;
            memcpy(&shadow, c.segment->data() + 10 + c.addr, c.size);
            EXPECT_EQ(shadow, value) << std::hex << c.bus;
        }
    }
}

TEST_F(RegisterAccess, CachedWriteChangesOnlyTheShadowBytesAndSendsNothing)
{
    std::vector<uint8_t> before = image;
    uint32_t value = 0xBEEF;
    ASSERT_EQ(io_write(IO_AREA_IMAGE_WR, 0x12, 2, &value, 1), 0);
    for (size_t i = 0; i < image.size(); i++) {
        if (i != 10 + 0x12 && i != 10 + 0x13) {
            ASSERT_EQ(image[i], before[i]) << i;
        }
    }
    EXPECT_EQ(image16(0x12), 0xBEEF);
    IO_SND_MSG_ST m;
    EXPECT_FALSE(sent(manage.msgid_usbio, m));
}

TEST_F(RegisterAccess, BadAreasAddressesAndShadowOverrunsAreRefusedUnwritten)
{
    std::vector<uint8_t> sram_before = last_preset, image_before = image;
    uint32_t v = 0xFFFF;
    struct Case {
        bool write;
        int area;
        uint32_t addr;
        int size;
    } cases[] = {
        {false, IO_AREA_DIRECT_WR, 0, 2},        // a write area for a read
        {true, IO_AREA_DIRECT_RD, 0, 2},         // a read area for a write
        {true, IO_AREA_IMAGE_WR, 0x1000000, 2},  // past the bus window
        {true, IO_AREA_IMAGE_WR, 0x13, 2},       // odd address for a word
        {true, IO_AREA_IMAGE_WR, 0x12, 4},       // long word not on 4 bytes
        {true, IO_AREA_IMAGE_WR, 0x12, 3},
        {true, IO_AREA_SRAM_WR, 0x180000, 1},    // just past last_preset
        {true, IO_AREA_SRAM_WR, 0x800000, 2},    // far past last_preset
        {true, IO_AREA_IMAGE_WR, 0x200000, 2},   // past base_mem_image
        {false, IO_AREA_SRAM_RD, 0x180000, 2},   // cached read past last_preset
    };
    for (const Case &c : cases) {
        int rc = c.write ? io_write(c.area, c.addr, c.size, &v, 0) : io_read(c.area, c.addr, c.size, &v, 1);
        EXPECT_EQ(rc, -1) << c.area << " " << std::hex << c.addr;
    }
    IO_SND_MSG_ST m;
    EXPECT_FALSE(sent(manage.msgid_usbio, m));
    EXPECT_EQ(last_preset, sram_before);
    EXPECT_EQ(image, image_before);
}

TEST_F(RegisterAccess, ReadAsksTheHardwareAndRefreshesTheShadowAtTheAlignedAddress)
{
    usbio_reply(MSGID_USBIO_EVENT, USBIO_IVL_READY, 0, 0, 0);            // dropped
    usbio_reply(MSGID_USBIO_REPLY, USBIO_BLK_READ_SRAM, 0, 13472, 0);    // dropped
    usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 2, 0xABCD, 0x800013);
    uint32_t value = 0;
    ASSERT_EQ(io_read(IO_AREA_IMAGE_RD, 0x13, 2, &value, 0), 0);
    EXPECT_EQ(value, 0xABCDu);
    EXPECT_EQ(image16(0x12), 0xABCD);
    IO_SND_MSG_ST m;
    ASSERT_TRUE(sent(manage.msgid_usbio, m));
    EXPECT_EQ(m.usbio_message, USBIO_REG_READ);
    EXPECT_EQ(m.offset[0], 0x800013u);
    EXPECT_EQ(m.type, 2u);
    EXPECT_EQ(m.len_dat[0], 0u);
}

// A reply already waiting when the bound runs out answers its read: the
// bound holds c_core's wait, not its look at what has come (on a busy host
// the timer may fire before c_core takes the reply), and what came for
// nothing asked still answers no read.
TEST_F(RegisterAccess, AReplyWaitingWhenTheBoundRunsOutAnswersItsRead)
{
    usbio_reply_timeout_ms = 0;  // the timer fires at once
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        const uint32_t next = manage.last_usbio_req_no + 1;
        queue_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 1, 0x5A, 0x400001, next);  // dropped: another address
        queue_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 2, 0xAB00 + round, 0x800013, next);
        uint32_t value = 0;
        testing::internal::CaptureStdout();
        const int rc = io_read(IO_AREA_IMAGE_RD, 0x13, 2, &value, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(rc, 0) << out;
        EXPECT_EQ(value, 0xAB00u + round);
        EXPECT_EQ(out.find("timeout"), std::string::npos) << out;
        IO_SND_MSG_ST m;
        while (sent(manage.msgid_usbio, m)) {
        }
    }
    uint32_t value = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(io_read(IO_AREA_IMAGE_RD, 0x13, 2, &value, 0), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("usbio_read msg receive timeout."), std::string::npos);
}

TEST_F(RegisterAccess, CachedReadComesFromTheShadowWithoutAskingTheHardware)
{
    uint16_t v = 0x4321;
    memcpy(last_preset.data() + 10 + 0x40, &v, 2);
    uint32_t value = 0;
    ASSERT_EQ(io_read(IO_AREA_SRAM_RD, 0x40, 2, &value, 1), 0);
    EXPECT_EQ(value, 0x4321u);
    IO_SND_MSG_ST m;
    EXPECT_FALSE(sent(manage.msgid_usbio, m));
}

TEST_F(RegisterAccess, RemoteRegisterAccessEchoesItsResult)
{
    manage.remote_usbio_enable = 1;
    uint32_t value = 7;
    ASSERT_EQ(io_write(IO_AREA_DIRECT_WR, 0x10, 2, &value, 0), 0);
    EXPECT_STREQ(manage.remote_return_string, "ok");
    for (auto [size, text] : {std::pair{1, "5a\n"}, std::pair{2, "005a\n"}, std::pair{4, "0000005a\n"}}) {
        usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, size, 0x5A, 0x10);
        ASSERT_EQ(io_read(IO_AREA_DIRECT_RD, 0x10, size, &value, 0), 0);
        EXPECT_STREQ(manage.remote_return_string, text);
    }
}

TEST_F(RegisterAccess, AReplyOfAnUnknownSizeFails)
{
    usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 3, 0x1234, 0x10);
    uint32_t value = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(io_read(IO_AREA_DIRECT_RD, 0x10, 2, &value, 0), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("usb_read size error.\n"), std::string::npos);
}

TEST_F(RegisterAccess, AReplyThatNeverComesFailsTheWaitInsteadOfFreezing)
{
    uint32_t value = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(io_read(IO_AREA_DIRECT_RD, 0x10, 2, &value, 0), -1);
    EXPECT_EQ(usbio_check_fin(), USBIO_FIN_NG);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("usbio_read msg receive timeout."), std::string::npos);
    EXPECT_NE(out.find("usbio_i_fin read msg receive timeout."), std::string::npos);
}

TEST_F(RegisterAccess, BlockTransfersCompleteOnlyWithTheirOwnCode)
{
    ASSERT_EQ(usbio_blk_read(USBIO_BLK_READ_SRAM, 0, 13472), 0);
    IO_SND_MSG_ST m;
    ASSERT_TRUE(sent(manage.msgid_usbio, m));
    EXPECT_EQ(m.usbio_message, USBIO_BLK_READ_SRAM);
    EXPECT_EQ(m.type, 0u);
    EXPECT_EQ(m.len_dat[0], 13472u);

    usbio_reply(MSGID_USBIO_EVENT, USBIO_IVL_READY, 0, 0, 0);  // not from queue 8's kind: skipped
    sent_reply(USBIO_BLK_READ_SRAM, 0, 13472, 0);
    EXPECT_EQ(usbio_check_fin(), USBIO_FIN_OK);
}

// A reply that came after its wait gave up, or that answers nothing asked,
// is dropped with a line by whichever wait takes it; it never answers a
// later request, and the later request still gets its own reply.
TEST_F(RegisterAccess, AWaitTakesOnlyTheReplyToItsOwnRequest)
{
    uint32_t value = 0;
    testing::internal::CaptureStdout();
    ASSERT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400000, 2, &value, 0), -1);  // its reply comes too late
    sent_reply(USBIO_REG_READ, 2, 0x0EFF, 0x400000);
    usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 2, 0x0001, 0x400006);
    ASSERT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400006, 2, &value, 0), 0);
    EXPECT_EQ(value, 0x0001u);

    ASSERT_EQ(usbio_blk_write(USBIO_BLK_WRITE_SRAM, 0, 13472), 0);
    usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 2, 0x0EFF, 0x400000);      // a read's reply
    usbio_reply(MSGID_USBIO_REPLY, USBIO_BLK_WRITE_IMAGE, 0, 0x40, 0x80000);  // another block's completion
    sent_reply(USBIO_BLK_WRITE_SRAM, 0, 13472, 0);
    EXPECT_EQ(usbio_check_fin(), USBIO_FIN_OK);

    // Nothing but strays: the wait runs out and fails.
    ASSERT_EQ(usbio_blk_read(USBIO_BLK_READ_IMAGE, 0x80000, 0x40), 0);
    usbio_reply(MSGID_USBIO_REPLY, USBIO_BLK_READ_IMAGE, 0, 0x40, 0xC0000);
    EXPECT_EQ(usbio_check_fin(), USBIO_FIN_NG);
    std::string out = testing::internal::GetCapturedStdout();
    for (const char *line : {"dropped.(id=6 code=13 addr=400000)", "dropped.(id=6 code=4 addr=80000)",
                             "dropped.(id=6 code=16 addr=c0000)", "usbio_i_fin read msg receive timeout."})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    IO_SND_MSG_ST m;
    EXPECT_FALSE(msg_receive(manage.msgid_main_usbio, m, IPC_NOWAIT) >= 0) << "a reply was left behind";
}

// Each request carries its own number: a late reply to an earlier request
// of the same command and address never answers the wait of the next one,
// and a reply that tells of a damaged answer fails its own wait at once.
TEST_F(RegisterAccess, AWaitKnowsItsReplyByTheRequestsNumber)
{
    uint32_t value = 0;
    testing::internal::CaptureStdout();
    ASSERT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400000, 2, &value, 0), -1);
    sent_reply(USBIO_REG_READ, 2, 0x0EFF, 0x400000);  // late
    usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 2, 0x0001, 0x400000);
    ASSERT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400000, 2, &value, 0), 0);
    EXPECT_EQ(value, 0x0001u);

    // A failed reply ends the wait, long before the bound.
    usbio_reply_timeout_ms = test_wait::scaled_ms(30000);
    IO_SND_MSG_ST failed = usbio_command(USBIO_REG_READ, 2, 0x400000, 0);
    failed.id = MSGID_USBIO_REPLY;
    failed.req_no = manage.last_usbio_req_no + 1;
    failed.req_failed = 1;
    ASSERT_EQ(msg_send(manage.msgid_main_usbio, failed), 0);
    EXPECT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400000, 2, &value, 0), -1);
    ASSERT_EQ(usbio_blk_write(USBIO_BLK_WRITE_SRAM, 0, 13472), 0);
    failed = usbio_command(USBIO_BLK_WRITE_SRAM, 0, 0, 13472);
    failed.id = MSGID_USBIO_REPLY;
    failed.req_no = manage.last_usbio_req_no;
    failed.req_failed = 1;
    ASSERT_EQ(msg_send(manage.msgid_main_usbio, failed), 0);
    EXPECT_EQ(usbio_check_fin(), USBIO_FIN_NG);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char *line : {"dropped.(id=6 code=13 addr=400000)", "usbio_read answer damaged.(addr=400000)",
                             "USBIO FIN = NG (answer damaged)"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST_F(RegisterAccess, BlocksThatRunPastTheirSegmentAreRefused)
{
    struct Case {
        int area;
        uint32_t addr;
        uint32_t size;
        bool ok;
    } cases[] = {
        {USBIO_BLK_READ_SRAM, 0, 0x180000, true},       {USBIO_BLK_WRITE_SRAM, 0, 0x180001, false},
        {USBIO_BLK_READ_IMAGE, 0x80000, 0x40000, true}, {USBIO_BLK_READ_IMAGE, 0x1FFF00, 0x200, false},
        {USBIO_BLK_WRITE_IMAGE, 0x1000000, 0x10, true}, // only the low 24 bits place the data
        {USBIO_BLK_READ_EXT, 0x6000000, 0x300000, true}, {USBIO_BLK_WRITE_EXT, 0, 0x300001, false},
        {USBIO_BLK_WRITE_CONF, 0, 0x100000, true},       {USBIO_BLK_WRITE_CONF, 0, 0x100001, false},
        {USBIO_REG_WRITE, 0, 4, false},
    };
    for (const Case &c : cases) {
        int rc = c.area == USBIO_BLK_READ_SRAM || c.area == USBIO_BLK_READ_IMAGE || c.area == USBIO_BLK_READ_EXT
                     ? usbio_blk_read(c.area, c.addr, c.size)
                     : usbio_blk_write(c.area, c.addr, c.size);
        EXPECT_EQ(rc, c.ok ? 0 : -1) << c.area << " " << std::hex << c.addr << " " << c.size;
        IO_SND_MSG_ST m;
        EXPECT_EQ(sent(manage.msgid_usbio, m), c.ok);
    }
}

TEST_F(RegisterAccess, ModeCommandsCarryNoAddress)
{
    struct Case {
        int (*send)(void);
        uint16_t code;
    } cases[] = {
        {usbio_wr_ivl_start, 26}, {usbio_wr_ivl_stop, 27}, {usbio_wr_cs, 30},       {usbio_wr_cc_old, 33},
        {usbio_wr_cc_new, 34},    {usbio_wr_mdl_3470, 35}, {usbio_wr_mdl_6210, 36}, {usbio_wr_sp_dis, 37},
        {usbio_wr_sp_enb, 38},    {usbio_wr_rmt_rcl, 39},  {usbio_wr_rmt_unt, 40},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(c.send(), 0);
        IO_SND_MSG_ST m;
        ASSERT_TRUE(sent(manage.msgid_usbio, m));
        EXPECT_EQ(m.usbio_message, c.code);
        EXPECT_EQ(m.offset[0], USBIO_ADDR_END);
        EXPECT_EQ(manage.last_usbio_message, c.code);
    }
}

// A read-modify-write changes only the bits of its mask in the word the unit
// answered, and writes that word to the write side of the same register.
// When the read fails (no answer, or one that came damaged) nothing is
// written: the register keeps every field, the image its word, and the
// caller hears of the failure.
TEST_F(RegisterAccess, AModifyChangesOnlyItsFieldAndWritesNothingAfterAFailedRead)
{
    enum Answer { GOOD, NONE, DAMAGED };
    struct Case {
        const char *name;
        int area;
        uint32_t addr, bus;
        Answer answer;
        uint16_t mask, bits;
        int written;  // the word written, -1 none
    } cases[] = {
        {"image register, one field set", IO_AREA_IMAGE_RD, 0x80002, 0x880002, GOOD, 0x0F00, 0x0300, 0xA3C3},
        {"image register, a bit cleared", IO_AREA_IMAGE_RD, 0x80002, 0x880002, GOOD, 0x0100, 0, 0xA4C3},
        {"direct register", IO_AREA_DIRECT_RD, 0x401100, 0x401100, GOOD, 0x0100, 0x0100, 0xA5C3},
        {"image register, no answer", IO_AREA_IMAGE_RD, 0x80002, 0x880002, NONE, 0x0F00, 0x0300, -1},
        {"image register, damaged answer", IO_AREA_IMAGE_RD, 0x80002, 0x880002, DAMAGED, 0x0100, 0, -1},
        {"direct register, no answer", IO_AREA_DIRECT_RD, 0x401100, 0x401100, NONE, 0x0100, 0x0100, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t held = 0xA5C3;  // the register's word, as the image holds it too
        memcpy(image.data() + 10 + 0x80002, &held, 2);
        usbio_reply_timeout_ms = 2;  // a read that gets no answer fails at once
        if (c.answer == GOOD) {
            usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 2, held, c.bus);
        } else if (c.answer == DAMAGED) {
            IO_SND_MSG_ST damaged = usbio_command(USBIO_REG_READ, 2, c.bus, 0);
            damaged.id = MSGID_USBIO_REPLY;
            damaged.req_no = manage.last_usbio_req_no + 1;
            damaged.req_failed = 1;
            ASSERT_EQ(msg_send(manage.msgid_main_usbio, damaged), 0);
        }
        testing::internal::CaptureStdout();
        const int rc = io_modify16(c.area, c.addr, c.mask, c.bits, 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, c.written < 0 ? -1 : 0);
        IO_SND_MSG_ST m;
        ASSERT_TRUE(sent(manage.msgid_usbio, m));
        EXPECT_EQ(m.usbio_message, USBIO_REG_READ);
        EXPECT_EQ(m.offset[0], c.bus);
        if (c.written < 0) {
            EXPECT_FALSE(sent(manage.msgid_usbio, m)) << "written: " << std::hex << m.len_dat[0];
            EXPECT_EQ(image16(0x80002), held);
            continue;
        }
        ASSERT_TRUE(sent(manage.msgid_usbio, m));
        EXPECT_EQ(m.usbio_message, USBIO_REG_WRITE);
        EXPECT_EQ(m.offset[0], c.bus);
        EXPECT_EQ(m.type, 2u);
        EXPECT_EQ(m.len_dat[0], (uint32_t)c.written);
        if (c.area == IO_AREA_IMAGE_RD) {
            EXPECT_EQ(image16(0x80002), c.written);
        }
        EXPECT_FALSE(sent(manage.msgid_usbio, m));
    }
}

// --- the interval block -----------------------------------------------------

class IntervalBlock : public RegisterAccess {
protected:
    void put16(int slot, int word, uint16_t v)
    {
        uint8_t *p = interval.data() + 248 * slot + 2 * word;
        p[0] = v >> 8;
        p[1] = v & 0xFF;
    }
    void board(int slot, uint8_t code) { interval[248 * slot] = code; }
    // Link record of an SDI slot: flag byte and data words (record word j + 2).
    void sdi_link(int slot, int link, uint8_t flag, uint16_t status)
    {
        int base = 62 * link;
        uint16_t word1 = link == 0 ? flag : (uint16_t)(flag << 8);
        put16(slot, base + 1, word1);
        put16(slot, base + 2, status);
        for (int j = 1; j < 60; j++)
            put16(slot, base + 2 + j, (uint16_t)(0x100 * link + j));
        if (link == 0)
            board(slot, BOARD_SDI);
    }
    void distribute()
    {
        ASSERT_EQ(send_msg_to_usbio_ivl(), 0);
        IO_SND_MSG_ST m;
        ASSERT_TRUE(sent(manage.msgid_usbio_ivl, m));
        EXPECT_EQ(m.usbio_message, USBIO_IVL_TAKEN);
    }
    uint16_t slot_reg(int s, uint32_t offset) { return manage.inputSlotTop[s][offset / 2]; }
};

TEST_F(IntervalBlock, FullSdiRecordsSetTheStatusWordsAndTheRegisterImage)
{
    sdi_link(1, 0, 0x11, 0x2400);  // locked, full record
    sdi_link(1, 1, 0x01, 0x2500);  // unlocked
    distribute();
    EXPECT_EQ((uint16_t)manage.slot[1].fmt_rd[0], 0x2500);   // lock bit set
    EXPECT_EQ((uint16_t)manage.slot[1].fmt_rd[1], 0x2400);   // lock bit cleared
    EXPECT_EQ(slot_reg(1, 0x1100), 0x2400);
    EXPECT_EQ(slot_reg(1, 0x1100 + 2 * 59), 59);
    EXPECT_EQ(slot_reg(1, 0x1200 + 2 * 7), 0x107);
    EXPECT_EQ(slot_reg(1, 0x1000), 0x0111);
}

TEST_F(IntervalBlock, ACaptionOnlyRecordChangesOnlyTheCaptionWords)
{
    sdi_link(0, 0, 0x11, 0x2400);
    distribute();
    std::vector<uint16_t> before(manage.inputSlotTop[0] + 0x1100 / 2, manage.inputSlotTop[0] + 0x1100 / 2 + 60);
    uint16_t status_before = slot_reg(0, 0x1000);

    sdi_link(0, 0, 0x10, 0x7777);  // locked, captions only
    for (int j = 40; j < 60; j++)
        put16(0, 2 + j, 0xCC00 + j);
    distribute();
    EXPECT_EQ((uint16_t)manage.slot[0].fmt_rd[0], 0x2500);
    EXPECT_EQ(slot_reg(0, 0x1000), status_before);
    for (int j = 0; j < 60; j++)
        EXPECT_EQ(slot_reg(0, 0x1100 + 2 * j), j < 40 ? before[j] : 0xCC00 + j) << j;
}

TEST_F(IntervalBlock, APayloadChangeIsNotedAndTheWordsKeptAsTheyStand)
{
    sdi_link(2, 0, 0x11, 0x2400);
    put16(2, 18, 0x8A01);
    distribute();
    EXPECT_EQ(manage.slot[2].payload_change[0], 1);
    uint16_t raw;
    memcpy(&raw, interval.data() + 248 * 2 + 36, 2);
    EXPECT_EQ(manage.slot[2].payload_1_2[0], raw);
    manage.slot[2].payload_change[0] = 0;
    distribute();
    EXPECT_EQ(manage.slot[2].payload_change[0], 0);
}

TEST_F(IntervalBlock, AudioValuesAndEventsGoToTheAudioSegment)
{
    board(3, BOARD_AUDIO_LOUD);
    for (int j = 0; j < 40; j++) {
        put16(3, 1 + 2 * j, (uint16_t)(0x1000 + j));  // low half
        put16(3, 2 + 2 * j, (uint16_t)j);             // high half
    }
    for (int k = 0; k < 7; k++)
        put16(3, 81 + k, (uint16_t)(0xE000 + k));
    distribute();
    const AUDIO_MEAS_DATA_ST &d = reinterpret_cast<AUDIO_DATA_ST *>(aud.data())->data[3];
    EXPECT_EQ(d.level[0], 0x00001000u);
    EXPECT_EQ(d.level[15], 0x000F100Fu);
    EXPECT_EQ(d.correlation[0], 0x00101010u);
    EXPECT_EQ(d.peak_level[15], 0x00271027u);
    EXPECT_EQ(d.event.reg[6], 0xE006);
    EXPECT_EQ((uint16_t)manage.slot[3].fmt_rd[0], 0xFFFE);
}

TEST_F(IntervalBlock, CompositeStatusGivesTheFormatWordOfTheChosenInput)
{
    struct Case {
        uint16_t c0, c1, c7;
        uint16_t format;
    } cases[] = {
        {0x0001, 0x0002, 0x0000, 0xFD00}, {0x0000, 0x0000, 0x0000, 0x7C00}, {0x0000, 0x0002, 0x0000, 0x7D00},
        {0x0000, 0x0000, 0x0100, 0x5754}, {0x0000, 0x0000, 0x0103, 0x3330}, {0x0000, 0x0000, 0x010A, 0xC744},
        {0x0000, 0x0000, 0x010F, 0x7C00},
    };
    for (const Case &c : cases) {
        board(1, BOARD_CS);
        put16(1, 1, c.c0);
        put16(1, 2, c.c1);
        put16(1, 8, c.c7);
        last_mem->lstConfigInput[1].pstAnalogConfig.inputCh = 1;
        distribute();
        EXPECT_EQ((uint16_t)manage.slot[1].fmt_rd[1], c.format) << std::hex << c.c0 << " " << c.c1 << " " << c.c7;
        EXPECT_EQ((uint16_t)manage.slot[1].fmt_rd[0], 0xFFFE);
        EXPECT_EQ(slot_reg(1, 0xE2), c.c7);
    }
    last_mem->lstConfigInput[1].pstAnalogConfig.inputCh = -1;
    distribute();
    EXPECT_EQ((uint16_t)manage.slot[1].fmt_rd[1], 0xFFFE);
}

TEST_F(IntervalBlock, MpegEventsGoToTheMpegSegmentAndEmptySlotsHaveNoInput)
{
    board(0, BOARD_MPEG);
    for (int k = 0; k < 8; k++)
        put16(0, 1 + k, (uint16_t)(0xA0 + k));
    manage.slot[2].fmt_rd[0] = 0x2500;
    distribute();
    EXPECT_EQ(reinterpret_cast<MPEG_DATA_ST *>(mpeg.data())->dat[0].event.reg[7], 0xA7);
    EXPECT_EQ((uint16_t)manage.slot[2].fmt_rd[0], 0xFFFE);
}

TEST_F(IntervalBlock, CaptionBytesReachOnlyTheWindowTheyAreMarkedFor)
{
    last_mem->lstBoadId.idSlot[0] = BOARD_SDI;
    last_mem->lstPresetData[1].pstDisplay.inputNo = 0;
    last_mem->lstPresetData[2].pstDisplay.inputNo = 0;
    sdi_link(0, 0, 0x11, 0x2400);
    // Caption area (data words 40..59) as bytes in memory order: count 3, window 1.
    uint8_t cap[40] = {3, 0x10, 'a', 'b', 'c', 'd', 'e', 'f'};
    for (int j = 0; j < 20; j++)
        put16(0, 42 + j, (uint16_t)(cap[2 * j] | cap[2 * j + 1] << 8));
    distribute();
    EXPECT_EQ(manage.ccRingBuffWriteCounter[1], 6);
    EXPECT_EQ(std::string((char *)manage.ccRingBuff[1], 6), "abcdef");
    EXPECT_EQ(manage.ccRingBuffWriteCounter[2], 0);

    // A count past the area's end takes no more than the area holds, and the ring wraps.
    manage.ccRingBuffWriteCounter[1] = 8190;
    cap[0] = 200;
    for (int j = 0; j < 20; j++)
        put16(0, 42 + j, (uint16_t)(cap[2 * j] | cap[2 * j + 1] << 8));
    distribute();
    EXPECT_EQ(manage.ccRingBuffWriteCounter[1], (8190 + 38) % 8192);
}

TEST_F(IntervalBlock, TheFormatCheckRunsOnEvery31stBlockAfterTheStart)
{
    ASSERT_EQ(usbio_wr_ivl_start(), 0);
    sdi_link(0, 0, 0x11, 0x2400);
    for (int i = 0; i < 30; i++)
        distribute();
    EXPECT_EQ(manage.slot_old[0].fmt_rd[0], 0);
    distribute();
    EXPECT_EQ((uint16_t)manage.slot_old[0].fmt_rd[0], 0x2500);
    EXPECT_EQ(manage.div_fmt_count, 0);
}

TEST_F(IntervalBlock, AForcedFormatClearsItsLockBitOnce)
{
    manage.adj_02a[0][1] = 1;
    manage.dmy_fmt_rd[0][1] = 0x2500;
    manage.div_fmt_count = 30;
    distribute();
    EXPECT_EQ((uint16_t)manage.slot[0].fmt_rd[1], 0x2400);
    EXPECT_EQ(manage.adj_02a[0][1], 2);
    manage.div_fmt_count = 30;
    distribute();
    EXPECT_EQ((uint16_t)manage.slot[0].fmt_rd[1], 0x2500);
}

} // namespace
