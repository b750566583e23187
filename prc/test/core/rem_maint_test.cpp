// The maintenance commands: their texts, one for every outcome, and what
// they ask of the USB I/O helper and the capture functions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rem_fixture.h"

namespace {

class Maintenance : public Remote {
protected:
    // The commands sent to the output helper since the last call.
    std::vector<IO_SND_MSG_ST> sent()
    {
        std::vector<IO_SND_MSG_ST> all;
        IO_SND_MSG_ST m;
        while (msg_receive(manage.msgid_usbio, m, IPC_NOWAIT) >= 0)
            all.push_back(m);
        return all;
    }
};

} // namespace

TEST_F(Maintenance, RefusalsAnswerTheirTexts)
{
    last_mem->lstSystem.remote_reply = 0;  // texts do not follow the reply setting
    struct Case {
        std::vector<std::string> words;
        const char *answer;
    } cases[] = {
        {{"MR"}, "Usage: MR hex-address (B/<W>/L).\n"},
        {{"MR", "400001"}, "Error!! Not WORD alignment.\n"},
        {{"MR", "400002", "L"}, "Error!! Not LONG WORD alignment.\n"},
        {{"MR", "123456789"}, "Error!! address too big.\n"},
        {{"MR", "40000G"}, "Error!! HEX data only.\n"},
        {{"MR", "400000", "Q"}, "Error!! [B/b][W/w][L/l] only.\n"},
        {{"MW", "400000"}, "Usage: MW hex-address (B/<W>/L) hex-data.\n"},
        {{"MW", "400002", "L", "12345678"}, "Error!! Not LONG WORD alignment.\n"},
        {{"MW", "400001", "1234"}, "Error!! Not WORD alignment.\n"},
        {{"MW", "400000", "B", "123"}, "Error!! data too big.\n"},
        {{"MW", "400000", "12345"}, "Error!! data too big.\n"},
        {{"MW", "400000", "X", "12"}, "Error!! [B/b][W/w][L/l] only.\n"},
        {{"MW", "400000", "XY"}, "Error!! HEX data only.\n"},
        {{"IVL", "2"}, "Error!! Invalid data.\n"},
        {{"IVL", "Z"}, "Error!! HEX data only.\n"},
        {{"IVL"}, "Usage: IVL 0/1.\n"},
        {{"H_INIT", "12"}, "Error!! number too big.\n"},
        {{"H_INIT", "G"}, "Error!! number only.\n"},
        {{"H_INIT", "7"}, "Error!! Invalid data.\n"},
        {{"H_INIT"}, "Usage: H_INIT number.\n"},
        {{"TAC", "7"}, "OUT OF ORDER !!\n"},
        {{"TAC", "0"}, "OUT OF ORDER !!\n"},
        {{"TAC", "1"}, "TEST ALTERA INCOMPLETED.\n"},  // an empty slot
        {{"TAC", "10"}, "Error!! number too big.\n"},
        {{"TAC", "G"}, "Error!! HEX data only.\n"},
        {{"TAC"}, "Usage: TAC hex-number.\n"},
        {{"SCP"}, "Usage: SCP filename.\n"},
        {{"FCR", "../X.FRM"}, "Error!! plain file name only.\n"},
        {{"FCW", "DIR/X.FRM"}, "Error!! plain file name only.\n"},
        {{"SCP", ".HIDDEN"}, "Error!! plain file name only.\n"},
    };
    last_mem->lstBoadId.idPlatform = 1;
    for (const Case &c : cases) {
        EXPECT_EQ(command(c.words), c.answer) << c.words[0] << " " << (c.words.size() > 1 ? c.words[1] : "");
        EXPECT_EQ(reply(manage.msgid_remote), "(none)") << c.words[0];
    }
    EXPECT_EQ(command({"TAC", "A"}), "TEST ALTERA INCOMPLETED.\n");  // a platform id other than 0
    // Nothing reached the hardware, and maintenance names leave the key lock.
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(manage.comm->soQvbKeylock_Network, 0);
}

TEST_F(Maintenance, RegisterReadsAndWritesGoToTheHelper)
{
    usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 2, 0xBEEF, 0x400000);
    EXPECT_EQ(command({"mr", "400000"}), "beef\n");
    usbio_reply(MSGID_USBIO_REPLY, USBIO_REG_READ, 1, 0x5A, 0x400001);
    EXPECT_EQ(command({"MR", "400001", "B"}), "5a\n");
    std::vector<IO_SND_MSG_ST> out = sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].usbio_message, USBIO_REG_READ);
    EXPECT_EQ(out[0].offset[0], 0x400000u);
    EXPECT_EQ(out[1].type, 1u);
    EXPECT_EQ(manage.remote_usbio_enable, 0u);

    EXPECT_EQ(command({"MW", "400004", "L", "12345678"}), "ok");
    out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].usbio_message, USBIO_REG_WRITE);
    EXPECT_EQ(out[0].type, 4u);
    EXPECT_EQ(out[0].len_dat[0], 0x12345678u);

    // A read the helper does not answer is answered with its error, once.
    EXPECT_EQ(command({"MR", "400000"}), "main_remote read error.\n");
    EXPECT_NE(printed.find("main_remote read error.\n"), std::string::npos);
    sent();
    // Beyond the bus: the register access refuses it before asking.
    EXPECT_EQ(command({"MR", "1000000", "B"}), "main_remote read error.\n");
    EXPECT_EQ(command({"MW", "FFFFFFFF", "B", "1"}), "main_remote write error.\n");
    EXPECT_TRUE(sent().empty());
}

TEST_F(Maintenance, IntervalsAndInitialisationsAnswerWhatHappened)
{
    EXPECT_EQ(command({"IVL", "1"}), "ok");
    EXPECT_EQ(command({"IVL", "0"}), "ok");
    std::vector<IO_SND_MSG_ST> out = sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].usbio_message, USBIO_IVL_START);
    EXPECT_EQ(out[1].usbio_message, USBIO_IVL_STOP);

    last_mem->lstSystem.etherIp[0] = 10;
    completion_ready();
    EXPECT_EQ(command({"H_INIT", "4"}), "ok");
    out = sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].usbio_message, USBIO_IVL_STOP);  // they stay stopped
    EXPECT_EQ(out[1].usbio_message, USBIO_BLK_WRITE_SRAM);
    EXPECT_NE(last_mem->lstSystem.etherIp[0], 10);
    // The store that is not saved is no success.
    EXPECT_EQ(command({"H_INIT", "5"}), "ERROR!!:SRAM INITIALIZE.\n");
    sent();

    usbio_reply(MSGID_USBIO_REPLY, USBIO_BLK_READ_SRAM, 0, 0, 0);
    EXPECT_EQ(command({"TRD"}), "TEST RD COMPLETED.\n");
    EXPECT_EQ(command({"TWR"}), "TEST WR INCOMPLETED.\n");  // no completion
    out = sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].usbio_message, USBIO_BLK_READ_SRAM);
    EXPECT_EQ(out[0].len_dat[0], 0x100000u);
    EXPECT_EQ(out[1].usbio_message, USBIO_BLK_WRITE_SRAM);
}

TEST_F(Maintenance, TransfersHandTheFileNameToTheCaptureFunctions)
{
    // No capture engine answers here: no screen to copy.
    EXPECT_EQ(command({"SCP", "shot.bmp"}), "SCREEN CAPTURE INCOMPLETED.\n");
    EXPECT_STREQ(manage.comm->capName, "SHOT.BMP");  // the name arrives upper-cased
    // No such frame file on the USB memory: the recall did not happen.
    EXPECT_EQ(command({"FCW", "F.FRM"}), "FRAME WRITE INCOMPLETED.\n");
    EXPECT_EQ(command({"H8U", "X"}), "ok");
    // The recall asks the USB file helper for the BSG of the last name handed over.
    manage.msgid_usbfile = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
    ASSERT_GE(manage.msgid_usbfile, 0);
    EXPECT_EQ(command({"URD"}), "ok");
    USBFILE_MSG_ST request;
    ASSERT_GE(msg_receive(manage.msgid_usbfile, request, IPC_NOWAIT), 0);
    EXPECT_STREQ(request.filename, "/mnt/ext/bmp/F.bsg");
    msgctl(manage.msgid_usbfile, IPC_RMID, nullptr);
}
