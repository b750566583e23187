// The input, display and mode commands and the date, unit-information and
// status-page commands: the keys they press, the rows they run and when they
// answer.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "process_support.h"
#include "rem_fixture.h"

namespace {

// Answers "at once: ..." for a reply sent with the command, the released
// reply after the display program's parameter 26, or "(none)".
class RemoteKeys : public RemoteSet {
protected:
    std::string ask(const std::vector<std::string> &words)
    {
        const std::string now = command(words);
        if (now != "(none)")
            return "at once: " + now;
        c_core_rem_return_msg(26, manage.id_remote_snmp);
        return reply(manage.msgid_remote);
    }
    struct Case {
        std::vector<std::string> words;
        const char *answer;
        std::vector<int> keys;
    };
    void check(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            std::string line;
            for (const std::string &w : c.words)
                line += w + " ";
            EXPECT_EQ(ask(c.words), c.answer) << line;
            EXPECT_EQ(keys(), c.keys) << line;
        }
    }
};

} // namespace

TEST_F(RemoteKeys, InputAndWindowKeysFollowTheValueRule)
{
    last_mem->lstBoadId.idSlot[1] = BOARD_SDI;
    win().pstDisplay.inputNo = 1;
    check({
        {{"INPUT:UNIT", "3"}, "at once: ERR 3", {}},  // no unit in slot 3
        {{"INPUT:UNIT", "0"}, "at once: ERR 2", {}},
        {{"INPUT:UNIT", "5"}, "at once: ERR 2", {}},
        {{"INPUT:UNIT", "X"}, "at once: ERR 2", {}},
        {{"INPUT:UNIT"}, "at once: ERR 1", {}},
        {{"INPUT:UNIT", "?"}, "at once: 2", {}},
        {{"INPUT:UNIT", "1", "ignored"}, "OK", {17}},
        {{"INPUT:UNIT", "2"}, "OK", {18}},  // pressed even when shown
        {{"DISPLAY", "2"}, "OK", {10}},
        {{"DISPLAY", "?"}, "at once: 1", {}},
        {{"MULTI", "OFF"}, "at once: OK", {}},  // already a single window
        {{"MULTI", "ON"}, "OK", {82}},
        {{"MULTI", "?"}, "at once: OFF", {}},
        {{"INPUT:CH", "B"}, "OK", {77}},
    });
    last_mem->lstConfigInput[1].pstSdiConfig.linkFormat = 1;  // dual link
    check({{{"INPUT:CH", "A"}, "at once: ERR 3", {}}});
}

// A command whose work is a key answers its success only when the display
// program has carried the key out (its parameter 26): held past the bound,
// or overtaken by the next command, it answers its error, and the display's
// late end of a key operation releases nothing.
TEST_F(RemoteKeys, AKeyTheDisplayProgramDoesNotCarryOutAnswersTheError)
{
    const struct {
        std::vector<std::string> words;
        int16_t replies;    // REMOTE:REPLY
        bool next_command;  // overtaken by a command, else held past the bound
        std::string error;
    } cases[] = {
        {{"DISPLAY", "2"}, 1, false, "ERR 2"},
        {{"MODE", "STATUS"}, 1, true, "ERR 2"},
        {{"INPUT:UNIT", "1"}, 0, false, "ok"},  // replies off: every error is "ok"
        {{"KT3470:KEY", "40"}, 1, false, "Error!! Can't remote control. \n"},
        {{"KT3470:KEY", "40"}, 0, true, "Error!! Can't remote control. \n"},
    };
    for (const auto &c : cases) {
        const std::string line = c.words[0] + " " + c.words[1] + (c.next_command ? ", next command" : ", held");
        last_mem->lstSystem.remote_reply = c.replies;
        EXPECT_EQ(command(c.words), "(none)") << line;
        EXPECT_EQ(keys().size(), 1u) << line;
        if (c.next_command) {
            EXPECT_EQ(command({"REMOTE:HELP"}), c.error) << line;
            EXPECT_EQ(reply(manage.msgid_remote), "help") << line;
        } else {
            testing::internal::CaptureStdout();
            for (int s = 1; s < REMOTE_REPLY_HOLD_S; s++)
                c_core_rem_reply_watch();
            EXPECT_EQ(reply(manage.msgid_remote), "(none)") << line;
            c_core_rem_reply_watch();
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(reply(manage.msgid_remote), c.error) << line;
        }
        c_core_rem_return_msg(26, manage.id_remote_snmp);
        EXPECT_EQ(reply(manage.msgid_remote), "(none)") << line;
        EXPECT_EQ(last_mem->lstPanel.displayNo, 0) << line;
    }
    // A key carried out in time is a success again.
    last_mem->lstSystem.remote_reply = 1;
    check({{{"DISPLAY", "2"}, "OK", {10}}, {{"KT3470:KEY", "40"}, "ok", {40}}});
}

// Until the display program has started (read every parameter, c_core has
// set the display up after it), the key commands press nothing and are
// refused at once; the rest is answered as ever.
TEST_F(RemoteKeys, AStillStartingInstrumentPressesNoKeyForACommand)
{
    manage.act_boot_io_phase = 1;
    check({
        {{"DISPLAY", "2"}, "at once: ERR 2", {}},
        {{"MODE", "VECTOR"}, "at once: ERR 2", {}},
        {{"WFM"}, "at once: ERR 2", {}},
        {{"KT3470:KEY", "40"}, "at once: Error!! Can't remote control. \n", {}},
        {{"KT3470:KEY", "999"}, "at once: ok", {}},
        {{"DISPLAY", "?"}, "at once: 1", {}},
        {{"MODE", "?"}, "at once: WFM", {}},
    });
    manage.act_boot_io_phase = 4;
    check({{{"MODE", "VECTOR"}, "OK", {79}}});
}

TEST_F(RemoteKeys, WaveformChannelsToggleOnlyWhatChanges)
{
    show(BOARD_SDI, 0);
    struct {
        int16_t displayCh;
        std::vector<std::string> words;
        const char *answer;
        std::vector<int> keys;
    } cases[] = {
        {1, {"WFM:CH2", "OFF"}, "at once: ERR 3", {}},  // the only channel shown
        {1, {"WFM:CH2", "ON"}, "at once: ERR 3", {}},
        {5, {"WFM:CH1", "ON"}, "OK", {23}},
        {6, {"WFM:CH1", "ON"}, "at once: OK", {}},
        {6, {"WFM:CH3", "OFF"}, "OK", {25}},
        {4, {"WFM:CH2", "?"}, "at once: OFF", {}},
        {4, {"WFM:CH3", "?"}, "at once: ON", {}},
    };
    for (const auto &c : cases) {
        win().pstWfm.displayCh = c.displayCh;
        EXPECT_EQ(ask(c.words), c.answer) << c.words[0] << " " << c.displayCh;
        EXPECT_EQ(keys(), c.keys) << c.words[0] << " " << c.displayCh;
    }
    win().pstWfm.overlaySel = 1;
    check({{{"WFM:OVLAY", "OFF"}, "at once: OK", {}}, {{"WFM:OVLAY", "ON"}, "OK", {26}}});
    show(BOARD_SDI, 1);
    check({{{"WFM:CH1", "ON"}, "at once: ERR 2", {}}, {{"WFM:OVLAY", "ON"}, "at once: ERR 2", {}}});
    show(BOARD_CS, 0);
    check({{{"WFM:CH1", "ON"}, "at once: ERR 3", {}}, {{"WFM:OVLAY", "ON"}, "at once: ERR 3", {}},
           {{"WFM:CH1", "?"}, "at once: ON", {}}});
}

TEST_F(RemoteKeys, ModesNeedTheirUnits)
{
    check({
        {{"MODE", "EYE"}, "at once: ERR 3", {}},
        {{"EYE"}, "at once: ERR 3", {}},
        {{"MODE", "AUDIO"}, "at once: ERR 3", {}},
        {{"MODE", "STATUS"}, "OK", {61}},
        {{"MODE", "3D"}, "at once: ERR 2", {}},
        {{"WFM", "X"}, "at once: ERR 1", {}},
        {{"VECTOR"}, "OK", {79}},
        {{"MODE", "?"}, "at once: WFM", {}},
    });
    last_mem->lstBoadId.idSlot[2] = BOARD_EYE;
    last_mem->lstBoadId.idSlot[3] = BOARD_AUDIO;
    win().pstDisplay.mode = 6;
    check({{{"MODE", "?"}, "at once: EYE", {}}, {{"MODE", "EYE"}, "OK", {41}}, {{"AUDIO"}, "OK", {60}}});
    win().pstDisplay.mode = 7;
    check({{{"MODE", "?"}, "at once: ERR 3", {}}});
    show(BOARD_CS, 4);
    check({{{"MODE", "AUDIO"}, "at once: ERR 2", {}}, {{"MODE", "?"}, "at once: STATUS", {}},
           {{"MODE", "PICTURE"}, "OK", {48}}});
    show(BOARD_AUDIO, 3, 3);
    check({{{"MODE", "WFM"}, "at once: ERR 2", {}}, {{"MODE", "?"}, "at once: AUDIO", {}}});
}

TEST_F(RemoteKeys, TheReferenceKeyFollowsTheEffectiveReference)
{
    // A board without link type counts the external reference only on its page.
    win().pstWfm.extRef = 1;
    last_mem->lstConfigInput[0].pstSdiConfig.linkType = 0;
    check({{{"EXT", "?"}, "at once: INT", {}}, {{"EXT", "EXT"}, "OK", {63}}, {{"EXT", "INT"}, "OK", {63}}});
    show(BOARD_SDI, 4);
    win().pstStatSdi.statusMode = 2;
    check({{{"EXT", "?"}, "at once: EXT", {}}, {{"EXT", "EXT"}, "at once: OK", {}}});
    show(BOARD_MPEG, 0);
    check({{{"EXT", "EXT"}, "at once: ERR 3", {}}});
}

TEST_F(RemoteKeys, ColourAndSpecialFormRunTheirBoardsRow)
{
    show(BOARD_CS, 0);
    EXPECT_EQ(command({"WFM:COLOR", "MULTI"}), "ERR 2");  // the composite row has no MULTI
    show(BOARD_SDI, 1);
    EXPECT_EQ(command({"WFM:COLOR", "GREEN"}), "ERR 3");  // waveform rows serve waveform mode
    show(BOARD_SDI, 0);
    completion_ready();
    EXPECT_EQ(ask({"WFM:SPECIAL_FORM", "TIMING"}), "OK");
    EXPECT_EQ(win().pstWfm.spSingle, 1);
    EXPECT_EQ(command({"WFM:COLOR"}), "ERR 1");
}

TEST_F(RemoteKeys, AManualFormatSetsBothUnitWordsAndAnswersOnce)
{
    last_mem->lstBoadId.idSlot[1] = BOARD_SDI;
    const T_SDI_CONFIG &c = last_mem->lstConfigInput[1].pstSdiConfig;
    for (const char *value : {"720P/59.94", "15"}) {
        last_mem->lstConfigInput[1].pstSdiConfig.manualFmt = 0;
        last_mem->lstConfigInput[1].pstSdiConfig.manualFreq = 0;
        manage.comm->param[0].action = PARM_CHG_FREE;
        completion_ready();
        completion_ready();
        EXPECT_EQ(ask({"SYS:UNIT:MANUAL_FORMAT", "2", value}), "OK") << value;
        EXPECT_EQ(c.manualFmt, 3) << value;
        EXPECT_EQ(c.manualFreq, 1) << value;
        EXPECT_EQ(reply(manage.msgid_remote), "(none)") << value;
        EXPECT_EQ(saves(), 2) << value;
    }
    EXPECT_EQ(command({"SYS:UNIT:MANUAL_FORMAT", "2", "?"}), "720P/59.94");
    EXPECT_EQ(command({"SYS:UNIT:MANUAL_FMT", "2", "?"}), "720P");
    EXPECT_EQ(command({"SYS:UNIT:MANUAL_FREQ", "2", "?"}), "FREQ_5994");
    for (const std::vector<std::string> &words :
         {std::vector<std::string>{"SYS:UNIT:MANUAL_FORMAT", "2", "24"}, {"SYS:UNIT:MANUAL_FORMAT", "5", "1"},
          {"SYS:UNIT:MANUAL_FORMAT", "3", "1"} /* no SDI unit */, {"SYS:UNIT:MANUAL_FORMAT", "2", "720P"}}) {
        EXPECT_EQ(command(words), "ERR 2") << words[1] << " " << words[2];
        EXPECT_EQ(reply(manage.msgid_remote), "(none)");
    }
    EXPECT_EQ(command({"SYS:UNIT:MANUAL_FORMAT", "2"}), "ERR 1");
    EXPECT_EQ(c.manualFmt, 3);

    // The first refusal is the one reply: a failed save of the format.
    EXPECT_EQ(ask({"SYS:UNIT:MANUAL_FORMAT", "2", "1080I/50"}), "at once: ERR 2");
    c_core_rem_return_msg(26, manage.id_remote_snmp);
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
}

TEST_F(RemoteKeys, TheDateIsCheckedWholeBeforeItIsStored)
{
    T_SYSTEM &s = last_mem->lstSystem;
    s.dateYear = 2001, s.dateMonth = 2, s.dateDay = 3, s.dateHour = 4, s.dateMinute = 5, s.dateSecond = 6;
    for (const char *bad : {"2010/13/01,00:00:00", "2010/08/09", "2010/02/29,00:00:00", "2010/08/09,24:00:00",
                            "2010/08/00,12:00:00", "99999/08/09,13:05:07"}) {
        EXPECT_EQ(command({"SYS:DATE", bad}), "ERR 2") << bad;
        EXPECT_EQ(s.dateYear * 10000 + s.dateMonth * 100 + s.dateDay, 20010203) << bad;
        EXPECT_EQ(s.dateHour * 10000 + s.dateMinute * 100 + s.dateSecond, 40506) << bad;
    }
    EXPECT_EQ(command({"SYS:DATE"}), "ERR 1");
    EXPECT_EQ(command({"SYS:DATE", "2010/08/09,13:05:07"}), "OK");
    EXPECT_EQ(s.dateYear * 10000 + s.dateMonth * 100 + s.dateDay, 20100809);
    EXPECT_EQ(s.dateHour * 10000 + s.dateMinute * 100 + s.dateSecond, 130507);
    const auto log = process_support::command_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "date -s 08/09 13:05:07 2010"), log.end());
    // Any one character separates the numbers.
    EXPECT_EQ(command({"SYS:DATE", "2012-2-29 1:2:3"}), "OK");
    EXPECT_EQ(s.dateDay, 29);

    const time_t before = time(nullptr);
    const std::string now = command({"SYS:DATE", "?"});
    ASSERT_EQ(now.size(), 19u) << now;
    struct tm t = {};
    ASSERT_NE(strptime(now.c_str(), "%Y/%m/%d,%H:%M:%S", &t), nullptr) << now;
    t.tm_isdst = -1;
    EXPECT_LE(std::abs(mktime(&t) - before), 2) << now;
}

TEST_F(RemoteKeys, UnitInformationNamesTheUnitsFoundAtStart)
{
    int16_t *real = last_mem->lstRealBoadId.idSlot;
    real[0] = BOARD_3G_SDI;
    real[1] = 0x104;  // an eye unit, version 1
    real[2] = BOARD_CS2;
    real[5] = BOARD_EYE2;
    struct Case {
        int16_t model;
        const char *command, *value, *answer;
    } cases[] = {
        {0, "SYS:UNIT1_INFO", nullptr, "3G-SDI"}, {0, "SYS:UNIT2_INFO", "?", "EYE"},
        {0, "SYS:UNIT3_INFO", nullptr, "ANALOG"}, {0, "SYS:UNIT4_INFO", nullptr, "NONE"},
        {0, "SYS:UNIT2_INFO", "X", "ERR 1"},      {0, "SYS:UNIT6_INFO", nullptr, "EYE"},
        {1, "SYS:UNIT4_INFO", nullptr, "EYE"},    // the KT6210's fourth unit sits in position 6
        {1, "SYS:UNIT5_INFO", "X", "ERR 3"},      {1, "SYS:UNIT3_INFO", nullptr, "ANALOG"},
    };
    for (const Case &c : cases) {
        manage.comm->model = c.model;
        std::vector<std::string> words{c.command};
        if (c.value)
            words.push_back(c.value);
        EXPECT_EQ(command(words), c.answer) << c.command << " model " << c.model;
    }
    EXPECT_EQ(ask({"SYS:UNIT_SETUP", "UNIT1"}), "at once: OK");
}

TEST_F(RemoteKeys, StatusShortcutsPressKeysOrRunTheStatusModeRow)
{
    show(BOARD_SDI, 0);
    check({
        {{"STATUS:DUMP", "1"}, "OK", {61, 3, 1}},
        {{"STATUS:LOG"}, "OK", {61, 1}},
        {{"STATUS:DUMP", "2"}, "at once: ERR 1", {}},
        {{"STATUS:ANC:EDH"}, "at once: ERR 3", {}},  // status pages serve status mode
    });
    show(BOARD_SDI, 4);
    completion_ready();
    EXPECT_EQ(ask({"STATUS:ANC:EDH"}), "OK");
    EXPECT_EQ(win().pstStatSdi.statusMode, 4);
    manage.comm->param[0].action = PARM_CHG_FREE;
    completion_ready();
    EXPECT_EQ(ask({"STATUS:ANC:ARIB:CM_CATCH"}), "OK");
    EXPECT_EQ(win().pstStatSdi.statusMode, 18);
    EXPECT_EQ(command({"STATUS:ANC:EDH", "1"}), "ERR 1");
    manage.comm->param[0].action = PARM_CHG_FREE;
    completion_ready();
    EXPECT_EQ(ask({"STATUS:DUMP:SAV", "1"}), "OK");
    EXPECT_EQ(win().pstStatSdi.dumpJump, 1);
    EXPECT_EQ(command({"STATUS:DUMP:EAV", "X"}), "ERR 1");
    EXPECT_EQ(keys(), (std::vector<int>{PANEL_KEY_REMOTE_CHANGE, PANEL_KEY_REMOTE_CHANGE, PANEL_KEY_REMOTE_CHANGE}));
    show(BOARD_CS, 4);
    check({{{"STATUS:DUMP"}, "at once: ERR 3", {}}, {{"STATUS:CUSTOM"}, "at once: ERR 3", {}}});
}
