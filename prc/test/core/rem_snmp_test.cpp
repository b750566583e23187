// The audio, capture and MAKE commands, the SNMP commands and the SNMP
// agent's configuration: what they answer, store and post to the display
// program.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "c_core_act2_aud_sub1.h"
#include "c_core_snmp.h"
#include "process_support.h"
#include "rem_fixture.h"

namespace {

// Sends commands under either message id. `snmp` returns just the reply that comes with the
// command, so a reply that waits for the display program shows there as "(none)"; commands of that
// kind go through `ask`.
class RemoteSnmp : public RemoteSet {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the audio pointer is taken from `manage` after it.
        // Tests write their measurements through this pointer, straight into the segment the
        // commands read.
        RemoteSet::SetUp();
        aud_seg = reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud);
    }
    // "at once: ..." for a reply sent with the command, else the reply the
    // display program's parameter 26 releases, or "(none)".
    std::string ask(const std::vector<std::string> &words, uint16_t id = MSGID_REMOTE)
    {
        const std::string now = command(words, id);
        if (now != "(none)")
            return "at once: " + now;
        display_carries_out_keys();
        // A late reply arrives on the queue of the message id the command was sent with, so the
        // same `id` has to choose the queue here.
        return reply(id == MSGID_REMOTE ? manage.msgid_remote : manage.msgid_snmp);
    }
    std::string snmp(const std::vector<std::string> &words) { return command(words, MSGID_SNMP); }
    T_SNMP &traps() { return last_mem->lstSnmp; }
};

// A file that cannot be opened gives an empty string, the same as an empty file, so a missing file
// shows up as a failed text comparison.
std::string file_text(const char *path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(RemoteSnmp, EyeValuesAreShownWithinTheirLimitsOnly)
{
    EXPECT_EQ(snmp({"SNMP:EYE:MON:TR", "?"}), "---");  // no eye measurement
    // The upper limit follows the detected kind: 673 for 1, 3703 for 2 and 336 for 3. The limit
    // itself is still shown and one more gives dashes. Values are right-aligned in four
    // characters, so 250 reads " 250".
    struct {
        int detect;
        uint16_t tr;
        const char *answer;
    } cases[] = {
        {1, 250, " 250"}, {1, 673, " 673"}, {1, 674, "---"}, {2, 3703, "3703"},
        {2, 3704, "---"}, {3, 336, " 336"}, {3, 337, "---"},
    };
    for (const auto &c : cases) {
        manage.snmp_eye_detect = c.detect;
        manage.snmp_eye_resultDataTr = c.tr;
        EXPECT_EQ(snmp({"SNMP:EYE:MON:TR", "?"}), c.answer) << c.detect << " " << c.tr;
    }
    // `snmp_eye_detect` is still 3 from the last case. 5.25 is exact in binary, a true tie, and is
    // answered as 5.2; the loudness rows round their tie the other way, -23.25 to -23.3.
    manage.snmp_eye_resultDataAmp = 800.04f;
    manage.snmp_eye_resultDataT_Jit_Ui = 0.123f;
    manage.snmp_eye_resultDataOverShoot = 5.25;
    EXPECT_EQ(snmp({"SNMP:EYE:MON:AMPLITUDE", "?"}), "800.0");
    EXPECT_EQ(snmp({"SNMP:EYE:MON:TJ:UI", "?"}), "0.12");
    EXPECT_EQ(snmp({"SNMP:EYE:MON:OVERSHOOT", "?"}), "  5.2");
    manage.snmp_eye_resultDataAmp = 1200;
    EXPECT_EQ(snmp({"SNMP:EYE:MON:AMPLITUDE", "?"}), "---");
    // These rows are queries only: a value in place of "?" is ERR 2, and a missing parameter is
    // ERR 1.
    EXPECT_EQ(snmp({"SNMP:EYE:MON:AMPLITUDE", "1"}), "ERR 2");
    EXPECT_EQ(snmp({"SNMP:EYE:MON:AMPLITUDE"}), "ERR 1");
}

TEST_F(RemoteSnmp, LoudnessValuesRoundAwayFromZeroAndMarkWhatIsNotMeasured)
{
    // A reference into the shared segment, so each change below is what the next command reads.
    auto &chart = aud_seg->chart;
    chart.flag.bit.is_default = 1;
    EXPECT_EQ(snmp({"AUDIO:LOUD:SHORTTERM:DATA:MAIN", "1"}), " *****");
    chart.flag.bit.is_default = 0;
    // The floor is applied to the rounded value: -69.96 rounds to -70.0 and is therefore answered
    // "<-70.0", although it lies above -70. Each answer is six characters wide.
    struct {
        float v;
        const char *answer;
    } cases[] = {{-23.25f, " -23.3"}, {-69.96f, "<-70.0"}, {-75.0f, "<-70.0"}, {-5.0f, "  -5.0"}};
    for (const auto &c : cases) {
        chart.s_term.main = c.v;
        EXPECT_EQ(snmp({"AUDIO:LOUD:SHORTTERM:DATA:MAIN", "1"}), c.answer) << c.v;
        // The momentary row is expected to follow `s_term.main` too, the one value set in this
        // loop.
        EXPECT_EQ(snmp({"AUDIO:LOUD:MOMENTARY:DATA:MAIN", "1"}), c.answer) << c.v;
    }
    EXPECT_EQ(snmp({"AUDIO:LOUD:SHORTTERM:DATA:MAIN", "5"}), "ERR 2");
    EXPECT_EQ(snmp({"AUDIO:LOUD:SHORTTERM:DATA:MAIN", "X"}), "ERR 2");
    EXPECT_EQ(snmp({"AUDIO:LOUD:SHORTTERM:DATA:MAIN"}), "ERR 1");
    EXPECT_EQ(snmp({"AUDIO:LOUD:SHORTTERM:DATA:MAIN", "1", "2"}), "ERR 1");
    // Units are numbered from 1 in the command and from 0 here. The refused commands above, unit 5
    // among them, have not moved the number.
    EXPECT_EQ(manage.remote_slot_number, 0);

    // The sub measurement of a unit that has none.
    chart.s_term.sub = -20.0f;
    EXPECT_EQ(snmp({"AUDIO:LOUD:MOMENTARY:DATA:SUB", "2"}), " *****");
    // Index 1 is unit 2. With the sub mode set, the same stored -20.0 that was hidden a moment ago
    // is answered.
    last_mem->lstConfigInput[1].pstAudConfig.audLoudChModeSub = 1;
    EXPECT_EQ(snmp({"AUDIO:LOUD:MOMENTARY:DATA:SUB", "2"}), " -20.0");
    EXPECT_EQ(manage.remote_slot_number, 1);

    // Integrated: running, finished, finished without data, idle.
    chart.gating.main.rel = -24.04f;
    chart.flag.bit.measure = 1;
    EXPECT_EQ(snmp({"AUDIO:LOUD:INTEGRATED:DATA:MAIN", "1"}), " -24.0");
    chart.flag.bit.measure = 0;
    chart.flag.bit.disp = 1;
    EXPECT_EQ(snmp({"AUDIO:LOUD:INTEGRATED:DATA:MAIN", "1"}), " -24.0");
    // The default flag alone does not decide the answer: with `disp` set it gives NODATA, and with
    // `disp` cleared as well it gives the asterisks.
    chart.flag.bit.is_default = 1;
    EXPECT_EQ(snmp({"AUDIO:LOUD:INTEGRATED:DATA:MAIN", "1"}), "NODATA");
    chart.flag.bit.disp = 0;
    EXPECT_EQ(snmp({"AUDIO:LOUD:INTEGRATED:DATA:MAIN", "1"}), " *****");
}

TEST_F(RemoteSnmp, PeakHoldAnswersOnlyForAMappedLoudnessChannel)
{
    auto &chart = aud_seg->chart;
    last_mem->lstBoadId.idSlot[1] = BOARD_AUDIO_LOUD;
    CONFIG_INPUT_ST &cfg = last_mem->lstConfigInput[1];
    // The map value is the index into `peakHold`: L is mapped to 2, so the answer comes from
    // `peakHold[2]`, -12.34 shown as -12.3.
    cfg.pstAudConfig.audLoudLch = 2;
    cfg.pstAudConfig.audLoudLFEch = 8;  // not connected
    chart.peakHold[2] = -12.34f;
    chart.ch.all = 0x80;  // only L in use
    EXPECT_EQ(snmp({"AUDIO:LOUD:PEAKHOLD:DATA:LFE", "2"}), "---");
    EXPECT_EQ(snmp({"AUDIO:LOUD:PEAKHOLD:DATA:L", "2"}), "-12.3");
    // The map and the held peak stay as they were; clearing the channel bits alone turns the
    // answer into dashes.
    chart.ch.all = 0;
    EXPECT_EQ(snmp({"AUDIO:LOUD:PEAKHOLD:DATA:L", "2"}), "---");
    EXPECT_EQ(snmp({"AUDIO:LOUD:PEAKHOLD:DATA:L", "0"}), "ERR 2");
}

TEST_F(RemoteSnmp, TrapAddressIsCheckedWholeThenStoredAndSavedOnce)
{
    int16_t old[4] = {10, 0, 0, 5};
    memcpy(traps().snmpTrapIp2, old, sizeof old);
    snprintf(manage.comm->snmpTrapAdrStr_2, 32, "10.0.0.5");
    // Each number must fill three characters, padded with spaces. The list has an unpadded
    // address, numbers above 255, an empty field and a letter inside a number. Several begin with
    // a good 192, which would show in the store if the numbers were stored one by one.
    for (const char *bad : {"192.168.0.1", "999.168.  0.  1", "192.168.  0.256", "192.168.   .  1", "192.1x8.  0.  1"}) {
        EXPECT_EQ(command({"SNMP:TRAP:ADR:2", bad}), "ERR 2") << bad;
        EXPECT_EQ(memcmp(traps().snmpTrapIp2, old, sizeof old), 0) << bad;
        EXPECT_EQ(saves(), 0) << bad;
    }
    EXPECT_STREQ(manage.comm->snmpTrapAdrStr_2, "10.0.0.5");

    // The save waits for a completion message, so one is made ready before each set that is
    // expected to succeed.
    completion_ready();
    EXPECT_EQ(command({"SNMP:TRAP:ADR:2", "192.168.  0.  1"}), "OK");
    EXPECT_EQ(saves(), 1);
    const int16_t now[4] = {192, 168, 0, 1};
    EXPECT_EQ(memcmp(traps().snmpTrapIp2, now, sizeof now), 0);
    // The text is written without padding, while the query below answers in the padded form that a
    // set takes.
    EXPECT_STREQ(manage.comm->snmpTrapAdrStr_2, "192.168.0.1");
    EXPECT_EQ(command({"SNMP:TRAP:ADR:2", "?"}), "192.168.  0.  1");
    // A leading 0 reads octal; text after the fifteenth character is ignored.
    completion_ready();
    EXPECT_EQ(command({"SNMP:TRAP:ADR:4", "010.  0.  0.  1xyz"}), "OK");
    EXPECT_STREQ(manage.comm->snmpTrapAdrStr_4, "8.0.0.1");
    EXPECT_EQ(command({"SNMP:TRAP:ADR:1"}), "ERR 1");
    // 0.0.0.0 is no address: the trap sender gets no text to send to.
    completion_ready();
    EXPECT_EQ(command({"SNMP:TRAP:ADR:4", "  0.  0.  0.  0"}), "OK");
    EXPECT_STREQ(manage.comm->snmpTrapAdrStr_4, "");
    // Only the text is emptied; the stored zeros are still answered in the padded form.
    EXPECT_EQ(command({"SNMP:TRAP:ADR:4", "?"}), "  0.  0.  0.  0");
}

TEST_F(RemoteSnmp, TrapEnableAndAcknowledgedRows)
{
    completion_ready();
    EXPECT_EQ(command({"SNMP:TRAP:ACT:3", "DISABLE"}), "OK");
    // The flag is inverted: 1 means disabled and 0 enabled. That is why the number 0 below reads
    // back as ENABLE.
    EXPECT_EQ(traps().snmpTrapIp3Act, 1);
    EXPECT_EQ(command({"SNMP:TRAP:ACT:3", "?"}), "DISABLE");
    completion_ready();
    EXPECT_EQ(command({"SNMP:TRAP:ACT:3", "0"}), "OK");
    EXPECT_EQ(command({"SNMP:TRAP:ACT:3", "?"}), "ENABLE");
    EXPECT_EQ(command({"SNMP:TRAP:ACT:3", "MAYBE"}), "ERR 2");
    EXPECT_EQ(command({"SNMP:TRAP:ACT:3", "2"}), "ERR 2");
    for (const char *name : {"SNMP:TRAP:ID", "SNMP:TRAP:CABLE:LENGTH", "SNMP:SYS:NAME", "SNMP:SYS:LOCATION"})
        EXPECT_EQ(snmp({name, "anything"}), "OK") << name;
}

TEST_F(RemoteSnmp, AgentStateIsSavedBesideThePresetsWithoutFollowingALink)
{
    mkdir("/var/lib/snmp", 0755);
    mkdir("/mnt/pst/PST", 0755);
    // Any earlier copy is removed first, so the text read below can come only from this command.
    unlink(SNMP_SAVED_STATE_FILE);
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the command copies it.
    std::ofstream(SNMP_STATE_FILE) << "sysContact ops\n";
    EXPECT_EQ(snmp({"SNMP:SYS:CONTACT", "x"}), "OK");
    EXPECT_EQ(file_text(SNMP_SAVED_STATE_FILE), "sysContact ops\n");
    struct stat st;
    ASSERT_EQ(stat(SNMP_SAVED_STATE_FILE, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A link planted as the agent's state file is not read.
    unlink(SNMP_STATE_FILE);
    ASSERT_EQ(symlink("/etc/hostname", SNMP_STATE_FILE), 0);
    // The command still answers OK when the copy is refused. What shows the refusal is the saved
    // file keeping its earlier text and the printed message.
    EXPECT_EQ(snmp({"SNMP:ENB:AUTH:TRAPS", "1"}), "OK");
    EXPECT_EQ(file_text(SNMP_SAVED_STATE_FILE), "sysContact ops\n");
    EXPECT_NE(printed.find("not copied"), std::string::npos) << printed;
    unlink(SNMP_STATE_FILE);
}

TEST_F(RemoteSnmp, MakeLogAndDumpAskTheDisplayProgramAndAnswerAfterIt)
{
    EXPECT_EQ(ask({"MAKE", "LOG"}), "OK");
    EXPECT_EQ(manage.comm->param[0].action, 1786);
    EXPECT_EQ(manage.comm->param[0].slot_disp, 0);
    // `keys` also empties the list, so each check sees only the keys pressed since the one before.
    EXPECT_EQ(keys(), std::vector<int>{8});
    // The test frees the entry by hand, so that the next command's request is not confused with
    // this one.
    manage.comm->param[0].action = PARM_CHG_FREE;

    EXPECT_EQ(ask({"MAKE", "DUMP"}), "at once: ERR 3");  // waveform mode
    win().pstDisplay.mode = 4;
    win().pstStatSdi.statusMode = 1;
    win().pstStatSdi.dumpMode = 1;  // held: not read again
    EXPECT_EQ(ask({"SNMP:MAKE:DUMP", "1"}, MSGID_SNMP), "OK");
    EXPECT_EQ(manage.comm->param[0].action, 1787);
    EXPECT_EQ(win().pstStatSdi.dumpMode, 1);
    EXPECT_EQ(keys(), std::vector<int>{8});
    // Running: the dump memory is read first; no device answers here, so
    // the read fails, and no file is asked for.
    manage.comm->param[0].action = PARM_CHG_FREE;
    win().pstStatSdi.dumpMode = 0;
    EXPECT_EQ(ask({"MAKE", "DUMP"}), "at once: ERR 3");
    EXPECT_EQ(manage.comm->param[0].action, PARM_CHG_FREE);
    EXPECT_EQ(keys(), std::vector<int>{});
    EXPECT_EQ(win().pstStatSdi.dumpMode, 0);

    // Only the whole words LOG and DUMP are taken: no number, no query and no longer word such as
    // LOGS. The SNMP form of the dump command does answer a query, with 0.
    EXPECT_EQ(ask({"MAKE", "5"}), "at once: ERR 2");
    EXPECT_EQ(ask({"MAKE", "?"}), "at once: ERR 2");
    EXPECT_EQ(ask({"MAKE", "LOGS"}), "at once: ERR 2");
    EXPECT_EQ(ask({"MAKE"}), "at once: ERR 1");
    EXPECT_EQ(ask({"SNMP:MAKE:DUMP", "?"}, MSGID_SNMP), "at once: 0");
    show(BOARD_CS, 0, 1);
    EXPECT_EQ(ask({"MAKE", "LOG"}), "at once: ERR 3");
    EXPECT_EQ(keys(), std::vector<int>{});
}

TEST_F(RemoteSnmp, CaptureDisplayUnderScreenCaptureSetsTheViewAndPressesCapture)
{
    completion_ready();
    EXPECT_EQ(ask({"CAP:DISPLAY", "HOLD"}), "OK");
    EXPECT_EQ(last_mem->lstCapture.display, 1);
    EXPECT_EQ(manage.remote_capture_enable, 1u);
    // Key 8 goes with the posted parameter and key 80 is the capture key. The refused value below
    // posts no parameter, so 80 comes alone.
    EXPECT_EQ(keys(), (std::vector<int>{8, 80}));
    manage.comm->param[0].action = PARM_CHG_FREE;
    // Even a refused value releases the capture display.
    manage.remote_capture_enable = 0;
    EXPECT_EQ(ask({"CAP:DISPLAY", "SOME"}), "at once: ERR 2");
    EXPECT_EQ(manage.remote_capture_enable, 1u);
    EXPECT_EQ(keys(), std::vector<int>{80});
    EXPECT_EQ(ask({"CAP:DISPLAY"}), "at once: ERR 1");

    // Frame capture: only an SDI waveform, vector or picture window.
    last_mem->lstCapture.target = 1;
    win().pstDisplay.mode = 4;
    EXPECT_EQ(ask({"CAP:DISPLAY", "HOLD"}), "at once: ERR 3");
    EXPECT_EQ(keys(), std::vector<int>{});
}

TEST_F(RemoteSnmp, AudioFrontEndsPickTheRowOfTheWindowsAudio)
{
    show(BOARD_SDI, 3);
    last_mem->lstBoadId.idSlot[1] = BOARD_AUDIO;
    manage.audio_board = BOARD_AUDIO;
    win().pstAudio.noCh = 1;
    // S_IMAGE belongs to the eight-channel row, so it is refused while `noCh` is 1.
    EXPECT_EQ(ask({"AUDIO:DISPLAY_MODE", "S_IMAGE"}), "at once: ERR 2");
    completion_ready();
    EXPECT_EQ(ask({"AUDIO:DISPLAY_MODE", "1"}), "OK");  // sixteen channels: LISSAJOU
    EXPECT_EQ(win().pstAudio.dispMode16, 1);
    manage.comm->param[0].action = PARM_CHG_FREE;
    keys();
    win().pstAudio.noCh = 0;
    completion_ready();
    EXPECT_EQ(ask({"AUDIO:DISPLAY_MODE", "1"}), "OK");  // eight channels: S_IMAGE
    // The same number 1 now lands in `dispMode8`, where the sixteen-channel window stored it in
    // `dispMode16`.
    EXPECT_EQ(win().pstAudio.dispMode8, 1);
    manage.comm->param[0].action = PARM_CHG_FREE;
    keys();
    last_mem->lstPanel.displayMultiSel = 0;  // a four-window layout
    EXPECT_EQ(ask({"AUDIO:DISPLAY_MODE", "METER"}), "at once: ERR 2");
    EXPECT_EQ(ask({"AUDIO:DISPLAY_MODE"}), "at once: ERR 1");
    completion_ready();
    EXPECT_EQ(ask({"AUDIO:STATUS:CH_STATUS", "CH3"}), "OK");
    // Channels are stored from 0, so CH3 is 2.
    EXPECT_EQ(win().pstAudio.statusCh8, 2);
    manage.comm->param[0].action = PARM_CHG_FREE;
    // Audio rows apply only in audio mode.
    win().pstDisplay.mode = 0;
    EXPECT_EQ(ask({"AUDIO:STATUS:CH_STATUS", "CH3"}), "at once: ERR 3");
}

TEST_F(RemoteSnmp, AgentConfigurationFollowsTheReceiversAndTheModel)
{
    const SnmpAgentConfig cfg;
    // 1 switches a receiver off. With all four off no trapsink line is written, and the text
    // begins with the trap community; `rfind` at position 0 tests for that beginning.
    traps().snmpTrapIp1Act = traps().snmpTrapIp2Act = traps().snmpTrapIp3Act = traps().snmpTrapIp4Act = 1;
    std::string text = snmp_conf_text(cfg);
    EXPECT_EQ(text.rfind("trapcommunity QxmPeel\n", 0), 0u) << text;
    EXPECT_NE(text.find("sysdescr Korvane Electronics Corp. KT3470/SNMPv1 Agent\n"), std::string::npos);
    EXPECT_NE(text.find("sysobjectid 1.3.6.1.4.1." + cfg.enterprise + ".10\n"), std::string::npos);
    EXPECT_NE(text.find("com2sec readonly  default QxmPeel\ncom2sec readwrite default NvoTak\n"), std::string::npos);
    EXPECT_NE(text.find("access MyRWGroup \"\"      any       noauth    exact  all    all    none\n"), std::string::npos);

    const int16_t two[4] = {127, 0, 0, 2}, zero[4] = {0, 0, 0, 0};
    memcpy(traps().snmpTrapIp2, two, sizeof two);
    memcpy(traps().snmpTrapIp4, zero, sizeof zero);
    traps().snmpTrapIp2Act = traps().snmpTrapIp4Act = 0;
    // The model changes both the name in the description and the last number of the object id,
    // from 10 to 12.
    manage.comm->model = 1;
    text = snmp_conf_text(cfg);
    // Receiver 4 is enabled without an address: no receiver.
    EXPECT_EQ(text.rfind("trapsink 127.0.0.2\ntrapcommunity QxmPeel\n", 0), 0u) << text;
    EXPECT_NE(text.find("KT6210/SNMPv1 Agent\n"), std::string::npos);
    EXPECT_NE(text.find("." + cfg.enterprise + ".12\n"), std::string::npos);
}

TEST_F(RemoteSnmp, AgentSettingsFileReplacesOnlyUsableDefaults)
{
    const char *path = "/tmp/snmp_agent.conf";
    // One usable line, then a community with a space in it, an enterprise that is not a number and
    // an unknown item. Reading goes on past the bad lines, as the message about foo, the last one,
    // shows.
    std::ofstream(path) << "# site\nro_community Pub1ic\nrw_community two words\nenterprise 12x\nfoo 1\n";
    // The capture has to start before the file is read, because the complaints about its lines go
    // to standard output.
    testing::internal::CaptureStdout();
    const SnmpAgentConfig cfg = snmp_agent_config(path);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(cfg.ro_community, "Pub1ic");
    EXPECT_EQ(cfg.rw_community, "NvoTak");
    EXPECT_EQ(cfg.enterprise, SnmpAgentConfig().enterprise);
    EXPECT_NE(out.find("unusable rw_community"), std::string::npos) << out;
    EXPECT_NE(out.find("unknown item foo"), std::string::npos) << out;
    unlink(path);
}
