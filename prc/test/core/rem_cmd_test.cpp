// The input, display and mode commands and the date, unit-information and
// status-page commands: the keys they press, the rows they run and when they
// answer.

#include <climits>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "c_core_rmtpnl.h"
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
        display_carries_out_keys();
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

// The key codes the key program injects: its table, as `usbkey_sim --list`
// prints it ("| code | panel key | key |").
std::set<int> key_program_codes()
{
    process_support::Child list({USBKEY_SIM_PATH, "--list"});
    EXPECT_EQ(list.wait_exit(std::chrono::seconds(60)), 0);
    std::set<int> codes;
    for (const std::string &line : list.lines())
        if (line.rfind("| ", 0) == 0)
            codes.insert(atoi(line.c_str() + 2));
    return codes;
}

} // namespace

// Every key code that c_core's commands, its remote panel and its web keys
// send is one that the key program injects: each key command is carried out
// and answered, and the remote panel and the web page can press each of the
// program's keys and no other code.
TEST_F(RemoteKeys, EveryKeyCoreSendsIsOneTheKeyProgramInjects)
{
    const std::set<int> injected = key_program_codes();
    ASSERT_FALSE(injected.empty());
    last_mem->lstBoadId.idSlot[1] = BOARD_SDI;
    last_mem->lstBoadId.idSlot[2] = BOARD_AUDIO;
    last_mem->lstBoadId.idSlot[3] = last_mem->lstRealBoadId.idSlot[3] = BOARD_EYE;
    const std::function<void()> none = [] {};
    const struct {
        std::vector<std::string> words;
        std::function<void()> state;
    } commands[] = {
        {{"DISPLAY", "1"}, none}, {{"DISPLAY", "2"}, none}, {{"DISPLAY", "3"}, none}, {{"DISPLAY", "4"}, none},
        {{"INPUT:UNIT", "1"}, none}, {{"INPUT:UNIT", "2"}, none}, {{"INPUT:UNIT", "3"}, none},
        {{"INPUT:UNIT", "4"}, none}, {{"INPUT:CH", "A"}, none}, {{"INPUT:CH", "B"}, none},
        {{"EXT", "EXT"}, [this] { win().pstWfm.extRef = 0, last_mem->lstConfigInput[0].pstSdiConfig.linkType = 1; }},
        {{"MULTI", "ON"}, none},
        {{"WFM:OVLAY", "ON"}, [this] { win().pstWfm.overlaySel = 1; }},
        {{"WFM:CH1", "ON"}, [this] { win().pstWfm.displayCh = 5; }},
        {{"WFM:CH2", "ON"}, [this] { win().pstWfm.displayCh = 0; }},
        {{"WFM:CH3", "ON"}, [this] { win().pstWfm.displayCh = 0; }},
        {{"MODE", "WFM"}, none}, {{"MODE", "VECTOR"}, none}, {{"MODE", "PICTURE"}, none}, {{"MODE", "AUDIO"}, none},
        {{"MODE", "STATUS"}, none}, {{"MODE", "EYE"}, none}, {{"WFM"}, none}, {{"EYE"}, none},
        {{"STATUS:DUMP"}, none}, {{"STATUS:LOG"}, none},
        {{"CAP:DISPLAY", "HOLD"}, [] { last_mem->lstCapture.target = 0; }},
        {{"PICTURE:S_IMPOSE:STD", "ARIB"}, [this] { show(BOARD_SDI, 2), win().pstPicture.mode = 0; }},
        {{"PICTURE:MARKER:SAFE_ACTION", "1"}, [this] { show(BOARD_SDI, 2); }},
        {{"WFM:INTEN:WFM", "12"}, none},
    };
    std::set<int> sent;
    for (const auto &c : commands) {
        show(BOARD_SDI, 0);
        last_mem->lstPanel.displayMultiSel = 1;
        c.state();
        completion_ready();
        const std::string answer = ask(c.words);
        completion_unused();
        manage.comm->param[0].action = PARM_CHG_FREE;
        const std::vector<int> pressed = keys();
        EXPECT_EQ(answer, "OK") << c.words[0];
        EXPECT_FALSE(pressed.empty()) << c.words[0];
        for (int k : pressed) {
            EXPECT_EQ(injected.count(k), 1u) << c.words[0] << " presses " << k << ", which the key program lacks";
            sent.insert(k);
        }
    }
    for (int k : {1, 3, 5, 8, 48, 61, 80})
        EXPECT_EQ(sent.count(k), 1u) << k;

    // The remote panel and the web keys: every code the key program has is
    // pressed, any other refused with the command's error.
    manage.msgid_rmtpnl = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
    ASSERT_GE(manage.msgid_rmtpnl, 0);
    for (int n = 1; n < 998; n++) {
        if (n == 84 || n == 85)
            continue;  // the remote panel's withheld keys
        const std::string code = std::to_string(n);
        REM_MSG_ST m = {};
        m.my_msg_type = 1;
        m.id = MSGID_RMTPNL;
        snprintf(m.string.multi[0], sizeof m.string.multi[0], "KEY");
        snprintf(m.string.multi[1], sizeof m.string.multi[1], "%s", code.c_str());
        strcpy(m.string.multi[2], REM_MSG_END);
        testing::internal::CaptureStdout();
        interpret_rmtpnl(&m);
        testing::internal::GetCapturedStdout();
        const std::string panel = reply(manage.msgid_rmtpnl);
        const std::string web = command({"KT3470:KEY", code});
        const bool key = injected.count(n) == 1;
        EXPECT_EQ(panel.rfind(key ? "LED " : "ERR Can't remote control.", 0), 0u) << n << ": " << panel;
        EXPECT_EQ(web, key ? "ok" : "Error!! Can't remote control. \n") << n;
        EXPECT_EQ(keys(), key ? (std::vector<int>{n, n}) : std::vector<int>()) << n;
    }
    msgctl(manage.msgid_rmtpnl, IPC_RMID, nullptr);
}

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
// program has carried the key out (its parameter 26 with the key's code):
// held past the bound it answers its error, other commands (of any sender)
// are answered meanwhile without ending it, and the display's late end of a
// key operation releases nothing.
TEST_F(RemoteKeys, AKeyTheDisplayProgramDoesNotCarryOutAnswersTheError)
{
    const struct {
        std::vector<std::string> words;
        int16_t replies;    // REMOTE:REPLY
        std::string error;
    } cases[] = {
        {{"DISPLAY", "2"}, 1, "ERR 2"},
        {{"MODE", "STATUS"}, 1, "ERR 2"},
        {{"INPUT:UNIT", "1"}, 0, "ok"},  // replies off: every error is "ok"
    };
    for (const auto &c : cases) {
        const std::string line = c.words[0] + " " + c.words[1];
        last_mem->lstSystem.remote_reply = c.replies;
        EXPECT_EQ(command(c.words), "(none)") << line;
        EXPECT_EQ(keys().size(), 1u) << line;
        for (int s = 1; s < REMOTE_REPLY_HOLD_S; s++) {
            EXPECT_EQ(command({"REMOTE:HELP"}, MSGID_REMOTE, 77), "help") << line;
            EXPECT_EQ(command({"DISPLAY", "?"}, MSGID_SNMP), "1") << line;
            c_core_rem_reply_watch();
            EXPECT_EQ(reply(manage.msgid_remote), "(none)") << line;
        }
        testing::internal::CaptureStdout();
        c_core_rem_reply_watch();
        EXPECT_NE(testing::internal::GetCapturedStdout().find("REMOTE:key not carried out by the display program in time"),
                  std::string::npos);
        EXPECT_EQ(reply(manage.msgid_remote), c.error) << line;
        c_core_rem_key_operation(26, 10);
        c_core_rem_return_msg(26, manage.id_remote_snmp);
        EXPECT_EQ(reply(manage.msgid_remote), "(none)") << line;
        EXPECT_EQ(reply(manage.msgid_snmp), "(none)") << line;
        EXPECT_EQ(last_mem->lstPanel.displayNo, 0) << line;
    }
    // A key carried out in time is a success again; the web key is answered
    // once it is handed over.
    last_mem->lstSystem.remote_reply = 1;
    check({{{"DISPLAY", "2"}, "OK", {10}}, {{"KT3470:KEY", "40"}, "at once: ok", {40}}});
}

// A key that an open setup form or a locked layout holds does nothing, and
// the display program ends it with its code negated: the command that
// pressed it answers its refusal (a command of several keys once the last
// of them has ended), and the key ends no other command's hold.
TEST_F(RemoteKeys, AKeyTheDisplayProgramHeldAnswersTheRefusal)
{
    last_mem->lstSystem.remote_reply = 1;
    EXPECT_EQ(command({"DISPLAY", "2"}, MSGID_REMOTE, 101), "(none)");
    EXPECT_EQ(command({"DISPLAY", "2"}, MSGID_SNMP, 102), "(none)");
    EXPECT_EQ(keys(), (std::vector<int>{10, 10}));
    testing::internal::CaptureStdout();
    c_core_rem_key_operation(25, 0);
    c_core_rem_key_operation(26, -10);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "REMOTE:key not carried out by the display program: a form or layout held it"),
              std::string::npos);
    EXPECT_EQ(reply(manage.msgid_remote, 101), "ERR 2");
    EXPECT_EQ(reply(manage.msgid_snmp), "(none)") << "the second DISPLAY 2 waits for its own key";
    c_core_rem_key_operation(25, 0);
    c_core_rem_key_operation(26, 10);
    EXPECT_EQ(reply(manage.msgid_snmp, 102), "OK");

    EXPECT_EQ(command({"STATUS:DUMP"}, MSGID_REMOTE, 103), "(none)");
    EXPECT_EQ(keys(), (std::vector<int>{61, 3, 1}));
    for (short code : {-61, 3, SHRT_MIN}) {  // the last one is no key's end
        c_core_rem_key_operation(25, 0);
        c_core_rem_key_operation(26, code);
        EXPECT_EQ(reply(manage.msgid_remote), "(none)") << code;
    }
    c_core_rem_key_operation(26, 1);
    EXPECT_EQ(reply(manage.msgid_remote, 103), "ERR 2");
}

// A command that presses several keys answers once the display program has
// carried out the last of them, in order; the keys of other senders and the
// knob, done meanwhile, end nothing. Commands of several senders held at once
// are each answered by their own keys, on their own message types.
TEST_F(RemoteKeys, AReplyWaitsForTheEndOfItsOwnLastKey)
{
    EXPECT_EQ(command({"STATUS:DUMP"}, MSGID_REMOTE, 101), "(none)");
    EXPECT_EQ(command({"DISPLAY", "3"}, MSGID_SNMP, 102), "(none)");
    EXPECT_EQ(keys(), (std::vector<int>{61, 3, 1, 11}));
    for (short code : {61, 40, 0, 3, 11}) {
        c_core_rem_key_operation(25, 0);
        c_core_rem_key_operation(26, code);
    }
    EXPECT_EQ(reply(manage.msgid_remote), "(none)") << "STATUS:DUMP waits for its soft key 1";
    EXPECT_EQ(reply(manage.msgid_snmp, 102), "OK") << "DISPLAY 3 follows its own key 11";
    c_core_rem_key_operation(26, 1);
    EXPECT_EQ(reply(manage.msgid_remote, 101), "OK");
    c_core_rem_key_operation(26, 1);
    EXPECT_EQ(reply(manage.msgid_remote), "(none)");
}

// While the display program is inside a key operation (a capture that waits,
// a store to a slow medium) the keys after it are waited for up to the longer
// bound; after it, the error.
TEST_F(RemoteKeys, AKeyOperationThatWaitsIsCoveredUpToItsBound)
{
    for (bool ends : {true, false}) {
        EXPECT_EQ(command({"DISPLAY", "2"}), "(none)");
        c_core_rem_key_operation(25, 0);
        testing::internal::CaptureStdout();
        for (int s = 1; s < REMOTE_KEY_OPERATION_HOLD_S; s++)
            c_core_rem_reply_watch();
        EXPECT_EQ(reply(manage.msgid_remote), "(none)") << ends;
        if (ends) {
            c_core_rem_key_operation(26, 10);
            EXPECT_EQ(reply(manage.msgid_remote), "OK");
        } else {
            c_core_rem_reply_watch();
            EXPECT_EQ(reply(manage.msgid_remote), "ERR 2");
            c_core_rem_key_operation(26, 10);
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(keys(), std::vector<int>{10});
    }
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
    last_mem->lstBoadId.idSlot[2] = last_mem->lstRealBoadId.idSlot[2] = BOARD_EYE;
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

// The eye display of a window needs an eye unit that serves its input, as
// the display program's EYE key does: a 3G-SDI unit only the 3G eye unit,
// an SDI or MPEG unit the first- and second-generation ones; MODE EYE and
// EYE of any other pair are refused at once, no key pressed, and so is
// each mode a unit cannot show.
TEST_F(RemoteKeys, AModeIsRefusedWhereTheWindowsUnitCannotShowIt)
{
    struct Case {
        int input, eye;
        bool serves;
    };
    const Case cases[] = {
        {BOARD_SDI, BOARD_EYE, true},       {BOARD_SDI, BOARD_EYE2, true},      {BOARD_SDI, BOARD_3G_EYE, false},
        {BOARD_3G_SDI, BOARD_EYE, false},   {BOARD_3G_SDI, BOARD_EYE2, false},  {BOARD_3G_SDI, BOARD_3G_EYE, true},
        {BOARD_MPEG, BOARD_EYE, true},      {BOARD_MPEG, BOARD_3G_EYE, false},
    };
    for (const Case &c : cases) {
        show(c.input, 0);
        last_mem->lstRealBoadId.idSlot[2] = (int16_t)c.eye;
        last_mem->lstBoadId.idSlot[2] = c_core_virtual_id((int16_t)c.eye);
        SCOPED_TRACE("input " + std::to_string(c.input) + ", eye unit " + std::to_string(c.eye));
        for (const std::vector<std::string> &words : {std::vector<std::string>{"MODE", "EYE"}, {"EYE"}}) {
            EXPECT_EQ(ask(words), c.serves ? "OK" : "at once: ERR 3") << words[0];
            EXPECT_EQ(keys(), c.serves ? std::vector<int>{41} : std::vector<int>{}) << words[0];
        }
    }
    // The one-word mode commands refuse as MODE does: an audio unit's window shows only AUDIO.
    show(BOARD_AUDIO, 3, 3);
    for (const char *mode : {"WFM", "VECTOR", "PICTURE", "STATUS", "EYE"}) {
        EXPECT_EQ(ask({mode}), "at once: ERR 2") << mode;
        EXPECT_EQ(keys(), std::vector<int>{}) << mode;
    }
    EXPECT_EQ(ask({"AUDIO"}), "OK");
    EXPECT_EQ(keys(), std::vector<int>{60});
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
