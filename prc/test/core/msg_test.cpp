// Messages travel as a type and a 260-byte body, whatever the record's size.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ipc_msg.h"

namespace {

// Each test works on a queue of its own and looks at what crosses it, either as the raw body or
// read back into a record. The queue is made before the test and removed afterwards, because a
// System V queue outlives the process that created it.
class PrivateQueue : public ::testing::Test {
protected:
    void SetUp() override { qid = msgget(IPC_PRIVATE, IPC_CREAT | 0600); ASSERT_GE(qid, 0); }
    void TearDown() override { msgctl(qid, IPC_RMID, nullptr); }
    int qid = -1;
};

TEST_F(PrivateQueue, ShortRecordTravelsAsAFull260ByteBodyOfZerosBehindIt)
{
    USBMEM_MSG_ST mem = {};
    mem.id = MSGID_USBMEM;
    mem.max_1k_blk = 0x12345678;
    mem.free_1k_blk = 42;
    ASSERT_EQ(msg_send(qid, mem), 0);

    // Reading the raw body instead of a record shows the padding, which a typed receive would not.
    MSG_BUF raw;
    ASSERT_EQ(msg_receive_buf(qid, raw), MSG_BODY_SIZE);
    EXPECT_EQ(raw.my_msg_type, 1);
    uint32_t max;
    memcpy(&max, raw.body + 4, 4);
    EXPECT_EQ(max, 0x12345678u);
    for (int i = MSG_BODY_END(USBMEM_MSG_ST, free_1k_blk); i < MSG_BODY_SIZE; i++)
        ASSERT_EQ(raw.body[i], 0) << "body byte " << i;
}

TEST_F(PrivateQueue, ReceivingIntoAShortRecordWritesNothingPastIt)
{
    MSG_ST text = {};
    memset(text.temp, 'x', sizeof(text.temp));
    ASSERT_EQ(msg_send(qid, text), 0);

    // The guard lies directly behind the record, so a receive that copied all 260 bytes would
    // replace its 0xA5 pattern with the 'x' text.
    struct {
        IO_SND_MSG_ST rec;
        uint8_t guard[256];
    } target;
    memset(target.guard, 0xA5, sizeof(target.guard));
    ASSERT_EQ(msg_receive(qid, target.rec), MSG_BODY_SIZE);
    for (uint8_t b : target.guard)
        ASSERT_EQ(b, 0xA5);
}

TEST_F(PrivateQueue, LongTextsAreCutSoThatTheirNulTravels)
{
    GUI_MSG_ST gui = {};
    gui.id = MSGID_GUI;
    gui.action = 100;
    memset(gui.param.str_par, 'a', sizeof(gui.param.str_par));  // no NUL at all
    ASSERT_EQ(msg_send(qid, gui), 0);
    GUI_MSG_ST got;
    ASSERT_EQ(msg_receive(qid, got), MSG_BODY_SIZE);
    EXPECT_EQ(got.action, 100);
    // Building a string from the array needs a terminator inside it; a length of exactly
    // GUI_STR_MAX shows where the cut fell.
    EXPECT_EQ(std::string(got.param.str_par), std::string(GUI_STR_MAX, 'a'));

    USBFILE_MSG_ST file = {};
    memset(file.filename, 'f', sizeof(file.filename));
    ASSERT_EQ(msg_send(qid, file), 0);
    USBFILE_MSG_ST gotf;
    ASSERT_EQ(msg_receive(qid, gotf), MSG_BODY_SIZE);
    EXPECT_EQ(strlen(gotf.filename), (size_t)USBFILE_NAME_MAX);
}

TEST_F(PrivateQueue, FloatAndShortValuesKeepTheirBodyOffsets)
{
    GUI_MSG_ST gui = {};
    gui.id = MSGID_GUI;
    gui.slot_disp = -1;
    gui.param.flt_par = 1.5f;
    ASSERT_EQ(msg_send(qid, gui), 0);
    MSG_BUF raw;
    ASSERT_EQ(msg_receive_buf(qid, raw), MSG_BODY_SIZE);
    int16_t index;
    float value;
    // Read as a signed 16-bit value, since the bytes FF FF would compare as 65535 if unsigned.
    memcpy(&index, raw.body + 6, 2);
    memcpy(&value, raw.body + 8, 4);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(value, 1.5f);
}

} // namespace
