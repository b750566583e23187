// The remote command interpreter: words, the search, the reply rules and
// queues, the number rules of value words and the reply commands, on
// c_core's state with private queues.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <string>
#include <vector>

#include "c_core_init_lastmem.h"
#include "c_core_rem.h"
#include "c_core_usbio.h"
#include "core_fixture.h"
#include "fake_units.h"
#include "rem_fixture.h"
#include "ipc_msg.h"
#include "usbkey.h"


TEST_F(Remote, RepliesOffAnswerOkToEverythingButTextsAndSnmp)
{
    completion_ready();
    EXPECT_EQ(command({"REMOTE:REPLY", "OFF"}), "ok");
    EXPECT_EQ(last_mem->lstSystem.remote_reply, 0);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(command({"FOO"}), "ok");
    EXPECT_EQ(command({"REMOTE:HELP", "X"}), "ok");
    EXPECT_EQ(command({"REMOTE:REPLY", "?"}), "OFF");
    EXPECT_EQ(command({"REMOTE:HELP"}), "help");
    // SNMP requests always get the real answer, on their own queue.
    EXPECT_EQ(command({"FOO"}, MSGID_SNMP), "ERR 3");
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");

    completion_ready();
    EXPECT_EQ(command({"REMOTE:REPLY", "ON"}), "OK");
    EXPECT_EQ(command({"FOO"}), "ERR 3");
    EXPECT_EQ(command({"REMOTE:HELP", "X"}), "ERR 1");
    EXPECT_EQ(command({"REMOTE:REPLY", "?"}), "ON");
    EXPECT_EQ(command({"KT3470_REM_END"}), "ERR 3");
    EXPECT_EQ(reply(manage.msgid_snmp), "(none)");
}

TEST_F(Remote, WordsAreUpperCasedAndEndAtTheEndWordOrTheFourthSlot)
{
    EXPECT_EQ(command({"remote:help"}), "help");
    // Only the upper-case end word ends the words.
    EXPECT_EQ(command({"REMOTE:HELP", "kt3470_msg_end"}), "ERR 1");
    // Four words and no end word: REMOTE:REPLY takes two or three.
    EXPECT_EQ(command({"REMOTE:REPLY", "?", "X", "Y"}), "ERR 1");
    EXPECT_EQ(command({"REMOTE:REPLY", "?", "X"}), "ON");
    // No word at all names no command.
    EXPECT_EQ(command({}), "ERR 3");
    // A slot filled to its last byte without a NUL is read as 63 characters.
    EXPECT_EQ(command({std::string(64, 'A'), "?"}), "ERR 3");
    EXPECT_EQ(command({"REMOTE:REPLY", std::string(64, '1')}), "ERR 2");
}

TEST_F(Remote, AKnownNameReleasesTheNetworkKeyLock)
{
    command({"FOO"});
    EXPECT_EQ(manage.comm->soQvbKeylock_Network, 0);
    command({"REMOTE:HELP", "X"});
    EXPECT_EQ(manage.comm->soQvbKeylock_Network, 1);
}

TEST_F(Remote, TheReplySettingTakesWordsOrTheirNumbers)
{
    struct Case {
        const char *word;
        const char *answer;
        int16_t stored;  // from 1
    } cases[] = {
        {"0", "ok", 0}, {"off", "ok", 0}, {"1", "OK", 1}, {"01", "OK", 1}, {"ON", "OK", 1},
        {"2", "ERR 2", 1}, {"-1", "ERR 2", 1}, {"MAYBE", "ERR 2", 1}, {"65536", "ERR 2", 1}, {"", "ERR 2", 1},
    };
    for (const Case &c : cases) {
        last_mem->lstSystem.remote_reply = 1;
        completion_ready();
        EXPECT_EQ(command({"REMOTE:REPLY", c.word}), c.answer) << c.word;
        EXPECT_EQ(last_mem->lstSystem.remote_reply, c.stored) << c.word;
        // A value that is refused saves nothing; the completion stays unused.
        EXPECT_EQ(saves(), strcmp(c.answer, "ERR 2") != 0) << c.word;
        completion_unused();
    }
}

TEST_F(Remote, AFailedSaveKeepsTheReplySetting)
{
    EXPECT_EQ(command({"REMOTE:REPLY", "OFF"}), "ERR 2");
    EXPECT_NE(printed.find("ERROR!!:last memory Write Not Complete.\n"), std::string::npos);
    EXPECT_EQ(last_mem->lstSystem.remote_reply, 1);
}

TEST_F(Remote, AStoredReplyGoesOutOnceOnItsParameter)
{
    c_core_rem_set_reply_ok(26, MSGID_REMOTE);
    c_core_rem_return_msg(25, MSGID_REMOTE);
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
    c_core_rem_return_msg(26, MSGID_REMOTE);
    EXPECT_EQ(reply(manage.msgid_remote), "OK");
    c_core_rem_return_msg(26, MSGID_REMOTE);
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");

    // The SNMP sender gets its stored reply on its own queue.
    last_mem->lstSystem.remote_reply = 0;
    c_core_rem_set_reply_ok(26, MSGID_SNMP);
    c_core_rem_return_msg(26, manage.id_remote_snmp);
    EXPECT_EQ(reply(manage.msgid_snmp), "OK");
}

TEST_F(Remote, AStoredReplyIsNotLostWhenTheDisplayDoesNotRelease)
{
    // The next command sends it first.
    c_core_rem_set_reply_ok(26, MSGID_REMOTE);
    EXPECT_EQ(command({"REMOTE:HELP"}), "OK");
    EXPECT_EQ(reply(manage.msgid_remote), "help");
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");

    // Without a next command it goes out after the bound.
    c_core_rem_set_reply_ok(26, MSGID_REMOTE);
    testing::internal::CaptureStdout();
    for (int s = 1; s < REMOTE_REPLY_HOLD_S; s++)
        c_core_rem_reply_watch();
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
    c_core_rem_reply_watch();
    EXPECT_EQ(reply(manage.msgid_remote), "OK");
    c_core_rem_reply_watch();
    c_core_rem_return_msg(26, MSGID_REMOTE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
}

TEST_F(Remote, AReplyGoesWithItsRequestsType)
{
    // A client that sends its process id as the type reads its own replies.
    const long own = 4242;
    EXPECT_EQ(command({"REMOTE:HELP"}, MSGID_REMOTE, own), "help");
    EXPECT_EQ(command({"REMOTE:HELP"}, MSGID_REMOTE, own + 1), "help");
    EXPECT_EQ(command({"REMOTE:HELP"}, MSGID_REMOTE, 1), "help");
    EXPECT_EQ(command({"REMOTE:HELP"}, MSGID_REMOTE, own, 1), "(none)");
    EXPECT_EQ(reply(manage.msgid_remote, own), "help");

    // A stored reply keeps its request's type when the display program releases it.
    EXPECT_EQ(command({"REMOTE:HELP"}, MSGID_REMOTE, own), "help");
    c_core_rem_set_reply_ok(26, MSGID_REMOTE);
    c_core_rem_return_msg(26, manage.id_remote_snmp);
    EXPECT_EQ(reply(manage.msgid_remote, 1), "(none)");
    EXPECT_EQ(reply(manage.msgid_remote, own), "OK");
    // A type that is no process id is answered with type 1.
    EXPECT_EQ(command({"REMOTE:HELP"}, MSGID_REMOTE, 0, 1), "help");
}

TEST_F(Remote, AFullReplyQueueDropsTheReplyWithoutWaiting)
{
    MSG_ST filler = {};
    filler.id = MSGID_TEXT_OR_IO;
    int sent = 0;
    while (sent < 100000 && msg_send(manage.msgid_remote, filler, IPC_NOWAIT) == 0)
        sent++;
    ASSERT_EQ(errno, EAGAIN);
    command({"FOO"});
    EXPECT_NE(printed.find("REMOTE:reply \"ERR 3\" not sent"), std::string::npos) << printed;
}

TEST(RemoteRows, AWindowRowServesOnlyItsBoardFamily)
{
    auto row = [](int e_num, int series = 100) {
        REMOTE_FUNC_ST r = {};
        r.command = "X";
        r.series = series;
        r.e_num = e_num;
        return r;
    };
    struct Case {
        int e_num, board;
        bool applies;
    } cases[] = {
        {-1, BOARD_CS, true},    {674, BOARD_MPEG, true},  {675, BOARD_SDI, true},   {675, BOARD_CS, false},
        {805, BOARD_SDI, true},  {805, BOARD_MPEG, false}, {1375, BOARD_SDI, true},  {1376, BOARD_SDI, false},
        {1483, BOARD_CS, true},  {1483, BOARD_SDI, false}, {1556, BOARD_CS, true},   {1557, BOARD_CS, false},
        {1671, BOARD_MPEG, true}, {1730, BOARD_MPEG, true}, {1731, BOARD_MPEG, false}, {1376, BOARD_AUDIO, true},
        {805, BOARD_ID_EMPTY, true}, {1671, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c_core_rem_row_applies(row(c.e_num), c.board, MSGID_REMOTE), c.applies)
            << c.e_num << " on board " << c.board;
    // Maintenance commands are not SNMP's.
    EXPECT_TRUE(c_core_rem_row_applies(row(-1, REMOTE_SERIES_MAINT), BOARD_SDI, MSGID_REMOTE));
    EXPECT_FALSE(c_core_rem_row_applies(row(-1, REMOTE_SERIES_MAINT), BOARD_SDI, MSGID_SNMP));
}

// An integer is the whole word: a fraction of zeros is the same number, and
// anything else after the digits (a fraction, a second point, a sign, a digit
// the octal prefix cannot read) would store another value than the one typed.
TEST(RemoteNumbers, IntegersFollowTheirPrefixAndMustFitSixteenBits)
{
    struct Case {
        const char *word;
        int result;
        int16_t value;
    } cases[] = {
        {"12", 0, 12},      {"010", 0, 8},        {"09", -1, 0},      {"1.5", -1, 0},    {"1-2", -1, 0},
        {" +7", 0, 7},      {"-32768", 0, -32768}, {"32767", 0, 32767}, {"32768", -1, 0}, {"65548", -1, 0},
        {"-32769", -1, 0},  {"99999999999999999999", -1, 0},          {"", -1, 0},       {"+", -1, 0},
        {" ", -1, 0},       {"12A", -1, 0},       {"0x10", -1, 0},    {"1e2", -1, 0},
        {"7.0", 0, 7},      {"07", 0, 7},         {"+7", 0, 7},       {"7.", 0, 7},      {"-3.00", 0, -3},
        {"7.5", -1, 0},     {"5.5.5", -1, 0},     {"7.0.0", -1, 0},   {"7.01", -1, 0},   {".", -1, 0},
        {".5", -1, 0},      {"7 5", -1, 0},       {"7 ", -1, 0},      {"1e1", -1, 0},    {"0x1", -1, 0},
    };
    for (const Case &c : cases) {
        GUI_MSG_UNI v = {};
        EXPECT_EQ(cnv_num(c.word, 0, &v), c.result) << '"' << c.word << '"';
        if (c.result == 0) {
            EXPECT_EQ(v.sht_par, c.value) << c.word;
        }
    }
}

TEST(RemoteNumbers, FloatsAreDecimalAndMustFitAFloat)
{
    struct Case {
        const char *word;
        int result;
        float value;
    } cases[] = {
        {"1.236", 0, 1.236f}, {"-0.5", 0, -0.5f}, {"010", 0, 10.0f}, {"3", 0, 3.0f},
        {"10000000000000000000000000000000000000000", -1, 0},  // past the largest float
        {".", -1, 0}, {"1e3", -1, 0}, {"", -1, 0}, {"1.5.5", -1, 0}, {"1.5-2", -1, 0}, {"0.5 1", -1, 0},
    };
    for (const Case &c : cases) {
        GUI_MSG_UNI v = {};
        EXPECT_EQ(cnv_num(c.word, 1, &v), c.result) << '"' << c.word << '"';
        if (c.result == 0) {
            EXPECT_FLOAT_EQ(v.flt_par, c.value) << c.word;
        }
    }
}


TEST_F(RemoteSet, ASetIsStoredNoticedAndAnsweredAfterTheDisplay)
{
    win().pstWfm.lineSelect = 0;
    completion_ready();
    EXPECT_EQ(command({"wfm:inten:wfm", "12"}), "(none)");  // held for the display program
    EXPECT_EQ(win().pstWfm.inten, 12);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(manage.comm->param[0].action, 675);
    EXPECT_EQ(manage.comm->param[0].slot_disp, 0);
    EXPECT_EQ(keys(), std::vector<int>{PANEL_KEY_REMOTE_CHANGE});
    // Only the end of the remote change's own key operation answers it.
    c_core_rem_key_operation(25, 0);
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
    c_core_rem_key_operation(26, 0);   // a knob's
    c_core_rem_key_operation(26, 40);  // another key's
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
    c_core_rem_key_operation(26, PANEL_KEY_REMOTE_CHANGE);
    EXPECT_EQ(reply(manage.msgid_remote), "OK");
}

TEST_F(RemoteSet, TheBoardOfTheActiveWindowPicksTheRow)
{
    show(BOARD_SDI, 2);
    EXPECT_EQ(set({"PICTURE:BRIGHT", "10"}), "OK");
    EXPECT_EQ(win().pstPicture.brightness, 10);
    EXPECT_EQ(manage.comm->param[0].action, 805);
    manage.comm->param[0].action = PARM_CHG_FREE;
    show(BOARD_CS, 2);
    EXPECT_EQ(set({"PICTURE:BRIGHT", "11"}), "OK");
    EXPECT_EQ(win().pstAnalogPicture.brightness, 11);
    EXPECT_EQ(manage.comm->param[0].action, 1483);
    manage.comm->param[0].action = PARM_CHG_FREE;
    show(BOARD_MPEG, 2);
    EXPECT_EQ(set({"PICTURE:BRIGHT", "12"}), "OK");
    EXPECT_EQ(win().pstMpegPicture.brightness, 12);
    EXPECT_EQ(manage.comm->param[0].action, 1671);
    // A mode the row does not serve.
    show(BOARD_SDI, 0);
    EXPECT_EQ(command({"PICTURE:BRIGHT", "10"}), "ERR 3");
}

TEST_F(RemoteSet, LineNumbersCountFromTheFormatsFirstLine)
{
    win().pstWfm.lineSelect = 0;
    EXPECT_EQ(set({"WFM:LINE_NUMBER", "4"}), "OK");
    EXPECT_EQ(win().pstWfm.lineValue, 0);
    EXPECT_EQ(command({"WFM:LINE_NUMBER", "?"}), "4");
    manage.comm->param[0].action = PARM_CHG_FREE;
    EXPECT_EQ(set({"WFM:LINE_NUMBER", "2"}), "OK");
    EXPECT_EQ(win().pstWfm.lineValue, 523);
    EXPECT_EQ(command({"WFM:LINE_NUMBER", "?"}), "2");
    EXPECT_EQ(refused({"WFM:LINE_NUMBER", "526"}), "ERR 2");
    win().pstWfm.lineSelect = 1;
    EXPECT_EQ(refused({"WFM:LINE_NUMBER", "4"}), "ERR 2");
    EXPECT_EQ(win().pstWfm.lineValue, 523);

    show(BOARD_SDI, 4);
    manage.comm->param[0].action = PARM_CHG_FREE;
    EXPECT_EQ(set({"STATUS:DUMP:LINE_NUMBER", "4"}), "OK");
    EXPECT_EQ(win().pstStatSdi.dumpFdValueLine, 525);
    EXPECT_EQ(command({"STATUS:DUMP:LINE_NUMBER", "?"}), "4");
}

// The sample counts from the start of the active picture (1080i: 1920 active
// of 2200; 525i: 720 of 858), and SD stores sample pairs.
TEST_F(RemoteSet, DumpSamplesCountFromTheActivePicture)
{
    show(BOARD_SDI, 4);
    struct Case {
        uint16_t format;
        const char *word, *answer;
        int16_t stored;
        const char *query;
    } cases[] = {
        {FT_1080I, "1920", "OK", 0, "1920"},    {FT_1080I, "0", "OK", 280, "0"},
        {FT_1080I, "2199", "OK", 279, "2199"},  {FT_1080I, "2200", "at once: ERR 2", 279, "2199"},
        {FT_525I, "720", "OK", 0, "720"},       {FT_525I, "0", "OK", 69, "0"},
        {FT_525I, "721", "OK", 0, "720"},       {FT_525I, "856", "OK", 68, "856"},
        {FT_525I, "857", "at once: ERR 2", 68, "856"},
    };
    for (const Case &c : cases) {
        manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = c.format;
        manage.comm->param[0].action = PARM_CHG_FREE;
        EXPECT_EQ(set({"STATUS:DUMP:SAMPLE", c.word}), c.answer) << c.word;
        EXPECT_EQ(win().pstStatSdi.dumpFdValueSample, c.stored) << c.word;
        EXPECT_EQ(command({"STATUS:DUMP:SAMPLE", "?"}), c.query) << c.word;
    }
}

TEST_F(RemoteSet, ValueWordsFollowTheirRowsRules)
{
    show(BOARD_SDI, 2);
    struct Case {
        std::vector<std::string> words;
        const char *answer;
        int16_t *field;
        int16_t stored;
    } cases[] = {
        {{"PICTURE:CONTRAST", "1.236"}, "OK", &win().pstPicture.contrast, 124},
        {{"PICTURE:CONTRAST", "1.235"}, "OK", &win().pstPicture.contrast, 123},
        {{"PICTURE:CONTRAST", "2.5"}, "ERR 2", &win().pstPicture.contrast, 123},   // out of range
        {{"PICTURE:CONTRAST", "1e9"}, "ERR 2", &win().pstPicture.contrast, 123},
        {{"PICTURE:S_IMPOSE:STD", "ARIB"}, "OK", &win().pstPicture.ccStd, 2},
        {{"PICTURE:S_IMPOSE:STD", "1"}, "OK", &win().pstPicture.ccStd, 1},
        {{"PICTURE:S_IMPOSE:STD", "3"}, "ERR 2", &win().pstPicture.ccStd, 1},     // no word 3
        {{"PICTURE:S_IMPOSE:STD", "MAYBE"}, "ERR 2", &win().pstPicture.ccStd, 1},
        {{"PICTURE:S_IMPOSE:STD"}, "ERR 2", &win().pstPicture.ccStd, 1},          // a value is needed
        {{"PICTURE:S_IMPOSE:STD", "1", "X"}, "ERR 1", &win().pstPicture.ccStd, 1},
        {{"SYS:UNIT:ERROR:SD_CABLE", "1", "8281"}, "OK", &last_mem->lstConfigInput[0].pstSdiConfig.errCableSdType, 1},
        {{"SYS:UNIT:ERROR:SD_CABLE", "5", "8281"}, "ERR 2", &last_mem->lstConfigInput[0].pstSdiConfig.errCableSdType, 1},
        {{"SYS:UNIT:ERROR:SD_CABLE", "1"}, "ERR 1", &last_mem->lstConfigInput[0].pstSdiConfig.errCableSdType, 1},
        {{"SYS:UNIT:ERROR:GAMUT:UPPER", "1", "100.36"}, "OK", &last_mem->lstConfigInput[0].pstSdiConfig.errGamutUp, 1004},
        {{"SYS:UNIT:ERROR:GAMUT:UPPER", "1", "100.35"}, "OK", &last_mem->lstConfigInput[0].pstSdiConfig.errGamutUp, 1003},
        {{"SYS:UNIT:ERROR:GAMUT:UPPER", "1", "99999"}, "ERR 2", &last_mem->lstConfigInput[0].pstSdiConfig.errGamutUp, 1003},
    };
    for (const Case &c : cases) {
        manage.comm->param[0].action = PARM_CHG_FREE;
        const bool ok = strcmp(c.answer, "OK") == 0;
        EXPECT_EQ(ok ? set(c.words) : refused(c.words), c.answer) << c.words[0] << " " << c.words.back();
        EXPECT_EQ(*c.field, c.stored) << c.words[0] << " " << c.words.back();
    }
    EXPECT_EQ(command({"PICTURE:CONTRAST", "?"}), "1.23");
    win().pstPicture.contrast = 124;
    EXPECT_EQ(command({"PICTURE:CONTRAST", "?"}), "1.24");
    EXPECT_EQ(command({"PICTURE:S_IMPOSE:STD", "?"}), "SMPTE");
    EXPECT_EQ(command({"SYS:UNIT:ERROR:GAMUT:UPPER", "1", "?"}), "100.3");
    EXPECT_EQ(command({"SYS:UNIT:ERROR:SD_CABLE", "1", "?"}), "8281");
}

// The FFT average's words are numbers themselves: each answer a query gives
// is taken back as that word; a number no word spells is still a word's place.
TEST_F(RemoteSet, AWordThatIsANumberIsTakenAsTheWord)
{
    show(BOARD_SDI, 5);
    last_mem->lstBoadId.idSlot[2] = BOARD_EYE;
    const struct {
        const char *word, *answer;
        int16_t stored;
        const char *query;
    } cases[] = {
        {"64", "OK", 3, "64"}, {"4", "OK", 1, "4"}, {"16", "OK", 2, "16"}, {"OFF", "OK", 0, "OFF"},
        {"3", "OK", 3, "64"},  // no word "3": the fourth word
        {"8", "ERR 2", 3, "64"},
    };
    for (const auto &c : cases) {
        manage.comm->param[0].action = PARM_CHG_FREE;
        const std::vector<std::string> words = {"EYE:JITTER:FFT:AVERAGE", c.word};
        EXPECT_EQ(strcmp(c.answer, "OK") == 0 ? set(words) : refused(words), c.answer) << c.word;
        EXPECT_EQ(win().pstEye.jitFftAverage, c.stored) << c.word;
        EXPECT_EQ(command({"EYE:JITTER:FFT:AVERAGE", "?"}), c.query) << c.word;
    }
}

TEST_F(RemoteSet, IntegersAreRangeCheckedBeforeTheyAreNarrowed)
{
    manage.comm->param[0].action = PARM_CHG_FREE;
    EXPECT_EQ(set({"WFM:INTEN:WFM", "010"}), "OK");
    EXPECT_EQ(win().pstWfm.inten, 8);
    EXPECT_EQ(refused({"WFM:INTEN:WFM", "65548"}), "ERR 2");
    EXPECT_EQ(refused({"WFM:INTEN:WFM", "128"}), "ERR 2");
    EXPECT_EQ(win().pstWfm.inten, 8);
    EXPECT_EQ(command({"WFM:INTEN:WFM", "?"}), "8");
}

// The display program hands a remote change back with parameter 114. For
// SDI unit settings alone the unit takes its settings as the unit setup
// form's write-back gives them, without the whole hardware reset; any other
// remote change still takes the reset.
TEST_F(RemoteSet, AUnitSettingIsAppliedWithoutTheHardwareReset)
{
    completion_ready();
    // A window setting among the changes: the recall resets the hardware.
    EXPECT_EQ(command({"WFM:INTEN:WFM", "5"}), "(none)");
    c_core_rem_key_operation(26, PANEL_KEY_REMOTE_CHANGE);
    EXPECT_EQ(reply(manage.msgid_remote), "OK");
    EXPECT_EQ(c_core_rem_take_sdi_unit_changes(), 0);
    manage.comm->param[0].action = PARM_CHG_FREE;
    keys();

    completion_ready();
    EXPECT_EQ(command({"SYS:UNIT:ERROR:GAMUT:UPPER", "1", "106.0"}), "(none)");
    EXPECT_EQ(last_mem->lstConfigInput[0].pstSdiConfig.errGamutUp, 1060);
    EXPECT_EQ(manage.remote_gui_refresh, 1);
    GUI_MSG_UNI v = {};
    testing::internal::CaptureStdout();
    interpret_act(114, 0, &v);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("HARDWARE RESET START"), std::string::npos) << out;
    EXPECT_EQ(manage.remote_gui_refresh, 0);
    EXPECT_EQ(c_core_rem_take_sdi_unit_changes(), 0) << "handed back once";
}

// SDI units in all four slots behind the fake register space; the display
// program has started, and the store's saves complete.
class RemoteUnits : public RemoteQueues<FakeUnits> {
protected:
    void SetUp() override
    {
        RemoteQueues<FakeUnits>::SetUp();
        for (int s = 0; s < 4; s++)
            plug_sdi(s);
        FakeUnits::show(0, 0);
        last_mem->lstPanel.displayMultiSel = 1;
        manage.act_boot_io_phase = 4;
        complete_blocks();
        c_core_rem_take_sdi_unit_changes();  // what a case before changed is not handed back here
    }
    // The gamut upper limit register of a slot's link A.
    static uint32_t gamut_upper(int slot) { return reg(slot, 0x10046); }
};

// The hand-back of a remote unit setting writes the unit it names, whichever
// slot that is: the gamut upper limit of unit n reaches the register of slot
// n - 1, and no other unit's.
TEST_F(RemoteUnits, AUnitSettingReachesTheUnitItNames)
{
    const struct {
        const char *unit, *limit;
        uint16_t word;  // the limit's register value, 0.876 per setting step of 0.1 %
    } cases[] = {{"1", "106.0", 929}, {"2", "105.0", 920}, {"3", "104.0", 911}, {"4", "103.0", 902}};
    for (int n = 0; n < 4; n++) {
        const auto &c = cases[n];
        EXPECT_EQ(command({"SYS:UNIT:ERROR:GAMUT:UPPER", c.unit, c.limit}), "(none)") << c.unit;
        ASSERT_EQ(manage.remote_gui_refresh, 1) << c.unit;
        take_writes();
        GUI_MSG_UNI v = {};
        testing::internal::CaptureStdout();
        interpret_act(114, 0, &v);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("HARDWARE RESET START"), std::string::npos) << c.unit;
        const std::vector<Write> w = take_writes();
        for (int s = 0; s < 4; s++)
            EXPECT_EQ(values(w, gamut_upper(s)), s == n ? std::vector<uint16_t>{c.word} : std::vector<uint16_t>{})
                << "unit " << c.unit << ", slot " << s;
        manage.comm->param[0].action = PARM_CHG_FREE;  // the display program took the notice
    }
}

TEST_F(RemoteSet, ARecallNeedsItsPresetFile)
{
    unlink("/mnt/pst/PST/3.ktg");  // a case before may have stored preset 3
    EXPECT_EQ(command({"RCLL", "3"}), "ERR 2");
    EXPECT_EQ(command({"RCLL", "?"}), "ERR 2");
    EXPECT_EQ(saves(), 0);
}

TEST_F(RemoteSet, CommandsThatStoreNothingAnswerAtOnce)
{
    EXPECT_EQ(set({"CAP:REFRESH"}), "at once: OK");
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(keys(), std::vector<int>{});
}

TEST_F(RemoteSet, AFailedCheckAfterStoringRestoresTheValue)
{
    win().pstWfm.spSingle = 1;
    EXPECT_EQ(command({"WFM:SPECIAL_FORM_SDI", "AB_OVERLAY"}), "ERR 2");
    EXPECT_EQ(win().pstWfm.spSingle, 1);
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(keys(), std::vector<int>{});
}

TEST_F(RemoteSet, ANoticeWaitsForTheFirstEntryAndAFullKeyQueueIsAnError)
{
    manage.comm->param[0].action = 812;  // the display program has not read the last one
    completion_ready();
    EXPECT_EQ(command({"WFM:INTEN:WFM", "5"}), "(none)");
    EXPECT_EQ(manage.comm->param[0].action, 812);
    EXPECT_EQ(keys(), std::vector<int>{});
    c_core_rem_reply_watch();
    EXPECT_EQ(keys(), std::vector<int>{});
    manage.comm->param[0].action = PARM_CHG_FREE;
    c_core_rem_reply_watch();
    EXPECT_EQ(manage.comm->param[0].action, 675);
    EXPECT_EQ(keys(), std::vector<int>{PANEL_KEY_REMOTE_CHANGE});
    c_core_rem_reply_watch();
    EXPECT_EQ(keys(), std::vector<int>{});
    c_core_rem_return_msg(26, manage.id_remote_snmp);
    EXPECT_EQ(reply(manage.msgid_remote), "OK");

    // No room for the key.
    manage.comm->param[0].action = PARM_CHG_FREE;
    USBKEY_MSG_ST filler = {};
    filler.my_msg_type = 1;
    while (msg_send(manage.msgid_usbkey, filler, IPC_NOWAIT) == 0) {
    }
    completion_ready();
    EXPECT_EQ(command({"WFM:INTEN:WFM", "6"}), "ERR 2");
    EXPECT_EQ(manage.comm->param[0].action, PARM_CHG_FREE);
}

TEST_F(RemoteSet, AnSnmpQueryIsAnsweredWhateverTheMode)
{
    show(BOARD_SDI, 0);
    win().pstPicture.brightness = -7;
    EXPECT_EQ(command({"PICTURE:BRIGHT", "?"}), "ERR 3");
    EXPECT_EQ(command({"PICTURE:BRIGHT", "?"}, MSGID_SNMP), "-7");
}

// A name with SDI and MPEG rows only: on a composite window the remote port
// is refused, an SNMP query is answered from the first (SDI) row, and a
// window whose board has its own row answers from that row.
TEST_F(RemoteSet, AnSnmpQueryNoRowServesIsAnsweredFromTheFirstWindowRow)
{
    win().pstWfm.clrMatrix = 1;      // GBR
    win().pstMpegWfm.clrMatrix = 2;  // RGB
    show(BOARD_CS, 0);
    EXPECT_EQ(command({"WFM:MATRIX", "?"}), "ERR 3");
    EXPECT_EQ(command({"WFM:MATRIX", "?"}, MSGID_SNMP), "GBR");
    EXPECT_EQ(command({"WFM:MATRIX", "RGB"}, MSGID_SNMP), "ERR 3") << "only a query falls back";
    EXPECT_EQ(win().pstWfm.clrMatrix, 1);
    show(BOARD_MPEG, 0);
    EXPECT_EQ(command({"WFM:MATRIX", "?"}, MSGID_SNMP), "RGB");
    EXPECT_EQ(command({"WFM:MATRIX", "?"}), "RGB");
}

TEST_F(RemoteSet, TheKeyCommandPressesKeysAndEndsWebSequences)
{
    // "ok" as soon as the key is handed over; a code no panel key has is
    // refused.
    EXPECT_EQ(command({"KT3470:KEY", "40"}), "ok");
    EXPECT_EQ(keys(), std::vector<int>{40});
    EXPECT_EQ(command({"KT3470:KEY", "13"}), "Error!! Can't remote control. \n");
    EXPECT_NE(printed.find("REMOTE:key 13 is no panel key"), std::string::npos) << printed;
    EXPECT_EQ(command({"KT3470:KEY", "1000"}), "Error!! number too long.\n");
    EXPECT_EQ(command({"KT3470:KEY", "ABC"}), "Error!! not number data.\n");
    EXPECT_EQ(command({"KT3470:KEY"}), "Usage: KEY No.\n");
    EXPECT_EQ(keys(), std::vector<int>{});

    // The web refresh renews the status links first (here only the first:
    // a newer key waits) and the full-screen picture ends in its link.
    const char *first_link = "/var/www/10_00000000000000.jpg", *full_link = "/var/www/H0_00000000000000.jpg";
    unlink(first_link);  // an earlier run's
    unlink(full_link);
    std::vector<uint8_t> ext(SHMSIZE_EXT_IMAGE);
    manage.shmaddr_ext_image[0] = ext.data();
    EXPECT_EQ(command({"KT3470:KEY", "999"}), "ok");
    EXPECT_NE(access(first_link, F_OK), 0) << "no refresh with no web key";
    manage.comm->webKeyCounter = 2;
    FILE *flag = fopen("/tmp/web_flag", "w");
    ASSERT_NE(flag, nullptr);
    fclose(flag);
    EXPECT_EQ(command({"KT3470:KEY", "999"}), "ok");
    char to[256] = {};
    EXPECT_GT(readlink(first_link, to, sizeof to - 1), 0) << "the refresh ran";
    EXPECT_EQ(manage.comm->webKeyCounter, 1);
    EXPECT_NE(access("/tmp/web_flag", F_OK), 0);
    EXPECT_EQ(keys(), std::vector<int>{});

    // The full-screen picture: no device answers here, so the picture
    // memory is not read, and no picture is made or announced
    // (capture_web_live_test makes it on the simulator).
    manage.comm->webKeyCounter = 2;
    flag = fopen("/tmp/web_flag_cap", "w");
    ASSERT_NE(flag, nullptr);
    fclose(flag);
    EXPECT_EQ(command({"KT3470:KEY", "998"}), "Error!! Can't remote control. \n");
    EXPECT_LT(readlink(full_link, to, sizeof to - 1), 0);
    EXPECT_EQ(manage.comm->webKeyCounter, 1);
    EXPECT_NE(access("/tmp/web_flag_cap", F_OK), 0);
    manage.shmaddr_ext_image[0] = nullptr;

    // Replies off do not change its answers; SNMP may not use it.
    last_mem->lstSystem.remote_reply = 0;
    EXPECT_EQ(command({"KT3470:KEY", "1000"}), "Error!! number too long.\n");
    EXPECT_EQ(command({"KT3470:KEY", "40"}, MSGID_SNMP), "ERR 3");
    EXPECT_EQ(keys(), std::vector<int>{});
}

// The audio front ends and the SNMP rows run their own handlers: an audio
// row outside audio mode is refused by the row it forwards to.
TEST_F(RemoteSet, AudioAndSnmpRowsRunTheirHandlers)
{
    EXPECT_EQ(command({"AUDIO:DISPLAY_MODE", "1"}), "ERR 3");
    EXPECT_EQ(command({"SNMP:TRAP:ID", "1"}), "OK");
}
