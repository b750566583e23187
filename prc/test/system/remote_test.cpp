// The parallel remote connector, the CCU commands and the alarm outputs,
// against a fake register space: the input word is the fake's CPU-interface
// register, keys and LED records are looked at on c_core's key queue.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QD_Recall.h"
#include "c_core_act0_ctl_rmt.h"
#include "c_core_act1_sdi_qvb.h"
#include "c_core_init_lastmem.h"
#include "fake_units.h"
#include "usbkey.h"
#include "test_wait.h"

namespace {

const int RELEASED = 0x0EFF;  // every input line idle (active low)
const uint32_t INPUT = 0x400000, ALARM = 0x400002;

class Remote : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        // The fake answers every read, but a busy machine may keep it from
        // doing so within a few milliseconds; only the block transfers, which
        // the fake never completes, wait the whole bound.
        usbio_reply_timeout_ms = test_wait::scaled_ms(100);
        // A hardware reset finds the platform ready and every slot empty.
        set(0x10, 0x000D);
        for (uint32_t pos = 0; pos < 6; pos++)
            set(0x04 + 2 * pos, BOARD_ID_EMPTY);
        printed([] { c_core_default_set_full(); });
        err.assign(sizeof(T_ERROR_TABLE), 0);
        manage.shmaddr_err = err.data();
        memset(qvbAlarm, 0, sizeof qvbAlarm);
        memset(qvbAlarmFlag, 0, sizeof qvbAlarmFlag);
        mkdir("/mnt/pst/PST", 0755);
        manage.rmt_start_up = 1;
        manage.comm->param[0].action = PARM_CHG_FREE;
        copies(RELEASED);
        take_writes();
    }
    static uint32_t direct(uint32_t a) { return a - IO_BUS_IMAGE; }
    // The word last taken, and each function's copy of it.
    static void copies(int v)
    {
        manage.iio_00_bak = v;
        manage.iio_00_rem_bak = manage.iio_00_ch_a_bak = manage.iio_00_ch_b_bak = v;
        manage.iio_00_unit_1_bak = manage.iio_00_unit_2_bak = v;
        manage.iio_00_unit_3_bak = manage.iio_00_unit_4_bak = v;
    }
    // The input word with `lines` asserted.
    static uint16_t lines(int bits) { return (uint16_t)(RELEASED & ~bits); }
    // The input word held for two polls, as a line level is read; what they printed.
    std::string poll(uint16_t word)
    {
        set(direct(INPUT), word);
        return printed([] {
            c_core_get_para_remote();
            c_core_get_para_remote();
        });
    }
    // One poll that reads `word`; what it printed.
    std::string poll_once(uint16_t word)
    {
        set(direct(INPUT), word);
        return printed([] { c_core_get_para_remote(); });
    }
    // The key codes sent on the key queue since the last call.
    std::vector<int> keys()
    {
        std::vector<int> k;
        USBKEY_MSG_ST m;
        while (msg_receive(manage.msgid_usbkey, m, IPC_NOWAIT) >= 0)
            k.push_back(m.command);
        return k;
    }
    static int count(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
            n++;
        return n;
    }
    T_SYSTEM &sys() { return last_mem->lstSystem; }
    std::vector<uint8_t> err;
};

TEST_F(Remote, LineTwoInRecallModeRecallsPresetTwo)
{
    last_mem->lstPresetData[0].pstWfm.displayCh = 5;
    RecallMake();
    ASSERT_EQ(RecallSave("2.ktg", "remote"), 0);
    last_mem->lstPresetData[0].pstWfm.displayCh = 0;
    snprintf(manage.comm->pstName, sizeof(manage.comm->pstName), "display.ktg");
    keys();

    const std::string out = poll(lines(0x04));
    EXPECT_NE(out.find("manage.comm->pstName=2.ktg\n"), std::string::npos) << out.substr(0, 2000);
    EXPECT_EQ(last_mem->lstPresetData[0].pstWfm.displayCh, 5);
    EXPECT_EQ(manage.comm->param[0].action, 114);
    EXPECT_EQ(manage.comm->param[1].action, PARM_CHG_FREE);
    EXPECT_EQ(count(out, "c_core_init:HARDWARE RESET START"), 1);
    EXPECT_EQ(std::string(manage.comm->pstName), "display.ktg");
    const auto k = keys();
    EXPECT_NE(std::find(k.begin(), k.end(), PANEL_KEY_REMOTE_CHANGE), k.end());

    // Held, the line recalls nothing more; while the display program has
    // not taken the change up, nothing is recalled either.
    EXPECT_EQ(count(poll(lines(0x04)), "pstName"), 0);
    EXPECT_EQ(count(poll(lines(0x08)), "pstName"), 0);
}

TEST_F(Remote, PresetNumbersByModeAndCoding)
{
    const struct {
        int16_t mode, binary;
        int before, now;  // asserted lines
        const char *printed;
    } cases[] = {
        {0, 0, 0, 0x22, "manage.comm->pstName=5.ktg\n"},  // the highest line wins
        {0, 0, 0x04, 0, "BAD REMOTE No.= 0\n"},           // released
        {0, 1, 0, 0x05, "manage.comm->pstName=4.ktg\n"},
        {0, 1, 0, 0x3D, "BAD REMOTE No.= 61\n"},
        {0, 0, 0, 0x80, "manage.comm->pstName=7.ktg\n"},
        {1, 1, 0, 0x0F, "manage.comm->pstName=14.ktg\n"},
        {1, 0, 0, 0x30, ""},                              // unit keys only
        {2, 0, 0, 0x40, ""},                              // loudness clear only
        {2, 0, 0, 0x20, "manage.comm->pstName=5.ktg\n"},
    };
    for (const auto &c : cases) {
        sys().interfaceBitSelect = c.mode;
        sys().interfaceRemote = c.binary;
        manage.comm->param[0].action = PARM_CHG_FREE;
        copies(lines(c.before));
        const std::string out = poll(lines(c.now));
        if (*c.printed)
            EXPECT_NE(out.find(c.printed), std::string::npos) << out;
        else
            EXPECT_EQ(count(out, "pstName") + count(out, "BAD REMOTE"), 0) << out;
        // No such preset file: nothing is announced.
        EXPECT_EQ(manage.comm->param[0].action, PARM_CHG_FREE);
    }
}

TEST_F(Remote, UnitAndChannelKeysAreInjectedOnceWhenPressed)
{
    sys().interfaceBitSelect = 1;
    last_mem->lstPanel.displayNo = 0;
    show(0, 1);  // unit 2 on view
    keys();
    poll(lines(0x10 | 0x20 | 0x80));
    EXPECT_EQ(keys(), (std::vector<int>{17, 20}));
    poll(lines(0x10 | 0x20 | 0x80 | 0x400));
    poll(lines(0x10 | 0x20 | 0x80 | 0x400));
    EXPECT_EQ(keys(), std::vector<int>{76});
    poll(lines(0));
    EXPECT_TRUE(keys().empty());
    poll(lines(0x800));
    EXPECT_EQ(keys(), std::vector<int>{77});
    // Before the display program has started nothing is read.
    manage.rmt_start_up = 0;
    poll(lines(0x10));
    EXPECT_TRUE(keys().empty());
}

TEST_F(Remote, LoudnessChartFollowsLineSevenAndLineSixClearsOnce)
{
    sys().interfaceBitSelect = 2;
    AUDIO_DATA_ST &aud = *reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud);
    last_mem->lstConfigInput[0].pstAudConfig.audLoudTrigger = 1;
    last_mem->lstConfigInput[1].pstAudConfig.audLoudTrigger = 0;
    last_mem->lstConfigInput[1].pstAudConfig.chartActive = 0;

    poll(lines(0x80));
    c_core_get_para_remote_loudness_trigger(1);
    EXPECT_EQ(last_mem->lstConfigInput[1].pstAudConfig.chartActive, 0);
    EXPECT_EQ(aud.chart.flag.all & 0x01, 0);
    c_core_get_para_remote_loudness_trigger(0);
    EXPECT_EQ(last_mem->lstConfigInput[0].pstAudConfig.chartActive, 1);
    EXPECT_EQ(aud.chart.flag.all & 0x01, 0x01);
    poll(lines(0));
    c_core_get_para_remote_loudness_trigger(0);
    EXPECT_EQ(last_mem->lstConfigInput[0].pstAudConfig.chartActive, 0);
    EXPECT_EQ(aud.chart.flag.all & 0x01, 0);

    poll(lines(0x40));
    EXPECT_EQ(aud.chart.flag.all & 0x04, 0x04);
    aud.chart.flag.all = 0;
    poll(lines(0x40));
    EXPECT_EQ(aud.chart.flag.all & 0x04, 0);
}

TEST_F(Remote, CcuCommandsSetTheLayoutOncePerTakenChange)
{
    manage.so_select = 10;
    manage.rmt_start_up = 0;  // the CCU does not wait for the display program
    PRESET_DATA_ST &w0 = last_mem->lstPresetData[0];
    w0.pstWfm.clrYrgb = 0;
    const uint16_t strobe_33 = (uint16_t)((lines(0x200) & ~0x3F) | 33);
    std::string out = poll(strobe_33);
    EXPECT_EQ(count(out, "c_core_init:HARDWARE RESET START"), 1);
    EXPECT_EQ(manage.comm->param[0].action, 102);
    EXPECT_EQ(w0.pstDisplay.inputNo, 0);
    EXPECT_EQ(w0.pstWfm.inputCh, 0);
    EXPECT_EQ(w0.pstDisplay.mode, 0);
    EXPECT_EQ(w0.pstWfm.displayCh, 6);
    EXPECT_EQ(w0.pstWfm.overlaySel, 0);
    EXPECT_EQ(w0.pstWfm.clrMatrix, 2);
    EXPECT_EQ(w0.pstWfm.clrYrgb, 1);
    EXPECT_EQ(last_mem->lstPanel.displayMultiSel, 1);
    EXPECT_EQ(last_mem->lstPanel.presetMode, 0);
    // Held: repeated only after the display program took the change up.
    EXPECT_EQ(count(poll(strobe_33), "HARDWARE RESET START"), 0);
    manage.comm->param[0].action = PARM_CHG_FREE;
    EXPECT_EQ(count(poll(strobe_33), "HARDWARE RESET START"), 1);

    manage.comm->param[0].action = PARM_CHG_FREE;
    out = poll((uint16_t)((lines(0x200) & ~0x3F) | 40));
    const int16_t inputs[4] = {0, 0, 1, 1}, links[4] = {0, 1, 0, 1}, modes[4] = {0, 0, 0, 1};
    for (int w = 0; w < 4; w++) {
        const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
        EXPECT_EQ(p.pstDisplay.inputNo, inputs[w]);
        EXPECT_EQ(p.pstWfm.inputCh, links[w]);
        EXPECT_EQ(p.pstDisplay.mode, modes[w]);
        EXPECT_EQ(p.pstWfm.overlaySel, 1);
    }
    EXPECT_EQ(w0.pstWfm.spSingle, 3);

    manage.comm->param[0].action = PARM_CHG_FREE;
    EXPECT_EQ(poll((uint16_t)((lines(0x200) & ~0x3F) | 3)), "BAD REMOTE COMAND = 3\n");
    EXPECT_EQ(manage.comm->param[0].action, PARM_CHG_FREE);
    // Without the strobe nothing is decoded.
    EXPECT_EQ(poll((uint16_t)((RELEASED & ~0x3F) | 33)), "");
}

// The CCU decoder acts only on a word that two polls in a row read: a stray
// answer taken for one read recalls no layout, nor does the word the poll
// before had agreed on once a read disagrees with it. Here the display
// program takes each change up at once, so a command held is carried out
// on every poll whose read agrees with the one before.
TEST_F(Remote, CcuCommandsActOnlyOnAWordTwoReadsInARowGave)
{
    manage.so_select = 10;
    manage.rmt_start_up = 0;
    const uint16_t S33 = (uint16_t)((lines(0x200) & ~0x3F) | 33), S40 = (uint16_t)((lines(0x200) & ~0x3F) | 40);
    const uint16_t R = RELEASED;
    const struct {
        const char *name;
        std::vector<uint16_t> reads;  // one a poll, after two idle ones
        int layouts;
    } cases[] = {
        {"a stray command between idle words", {S33, R, R}, 0},
        {"two strays of different commands", {S33, S40, R, R}, 0},
        {"the strobe released after a command", {S33, S33, R, R}, 1},
        {"a stray amid a held command", {S33, S33, S40, S33, S33}, 2},
        {"a stray of another command amid idle words, then that command", {S40, R, S40, S40}, 1},
    };
    for (const auto &c : cases) {
        poll(R);
        manage.comm->param[0].action = PARM_CHG_FREE;
        int layouts = 0;
        for (uint16_t word : c.reads) {
            poll_once(word);
            layouts += manage.comm->param[0].action == 102;  // a layout announced to the display program
            manage.comm->param[0].action = PARM_CHG_FREE;
        }
        EXPECT_EQ(layouts, c.layouts) << c.name;
    }
    // Once the display program runs, the channel keys are polled too, under
    // the same rule: a stray channel A press presses nothing, a held one once.
    manage.rmt_start_up = 1;
    keys();
    for (uint16_t word : {R, R, lines(0x400), R, R})
        poll_once(word);
    EXPECT_EQ(keys(), std::vector<int>{}) << "a stray channel A press";
    for (uint16_t word : {lines(0x400), lines(0x400), lines(0x400)})
        poll_once(word);
    EXPECT_EQ(keys(), std::vector<int>{76});
}

TEST_F(Remote, AlarmOutputsFollowTheirUnitsAndLinks)
{
    const struct {
        int16_t unit[4], ab[4], polarity;
        uint16_t status;
        int outputs;  // register bits 0-3
    } cases[] = {
        {{0, 1, 2, 3}, {2, 2, 2, 2}, 0, 0x01, 0x2},
        {{0, 1, 2, 3}, {2, 2, 2, 2}, 0, 0x0C, 0x8},
        {{0, 1, 2, 3}, {2, 2, 2, 2}, 0, 0x10, 0x1},
        {{0, 1, 2, 3}, {0, 1, 2, 2}, 0, 0x01 | 0x04, 0x2},
        {{4, 4, 4, 4}, {2, 2, 2, 2}, 0, 0x80, 0xB},
        {{4, 4, 4, 3}, {0, 1, 0, 2}, 0, 0xAA, 0x8},
        {{0, 1, 2, 3}, {2, 2, 2, 2}, 1, 0x00, 0xF},
        {{4, 4, 4, 4}, {2, 2, 2, 2}, 1, 0x01, 0x4},
    };
    for (const auto &c : cases) {
        for (int i = 0; i < 4; i++) {
            sys().alarmUnit[i] = c.unit[i];
            sys().alarmAb[i] = c.ab[i];
        }
        sys().interfacePolarity = c.polarity;
        manage.iio_02_bak = 0x30;
        EXPECT_EQ(c_core_rmt_err_out(c.status), 0);
        EXPECT_EQ(values(take_writes(), direct(ALARM)), std::vector<uint16_t>{uint16_t(0x30 | c.outputs)})
            << std::hex << c.status;
        EXPECT_EQ(manage.error_beep, c.status & 0xFF);
    }

    // Edition 2: output 4 fires for a unit and link with a signal and
    // Net-Q trigger Q1.
    manage.so_select = 2;
    sys().interfacePolarity = 0;
    sys().alarmUnit[3] = 1;
    T_ERROR_TABLE &e = *reinterpret_cast<T_ERROR_TABLE *>(err.data());
    e.tQ_CountError1s[1][1].countQ.bit.q1 = 1;
    const struct {
        int16_t ab;
        bool no_signal;
        int outputs;
    } net_q[] = {{1, false, 0x4}, {2, false, 0x4}, {0, false, 0}, {1, true, 0}};
    for (const auto &c : net_q) {
        sys().alarmAb[3] = c.ab;
        e.tErrorDetect1s[1][1].error.bit.sdiSignal = c.no_signal;
        c_core_rmt_err_out(0);
        EXPECT_EQ(values(take_writes(), direct(ALARM)), std::vector<uint16_t>{uint16_t(0x30 | c.outputs)}) << c.ab;
    }
}

// Other editions: output 4 fires on a chosen unit's cue alarm and takes the
// latched alarms of every chosen unit and cue.
TEST_F(Remote, AlarmOutputFourFollowsTheCueAlarms)
{
    sys().interfacePolarity = 0;
    manage.so_select = 0;
    const struct {
        int16_t unit, cue;
        int alarmUnit, alarmCue;  // the one alarm held
        bool fires;
        std::vector<std::pair<int, int>> taken;  // unit, cue of the flags cleared
    } cases[] = {
        {1, 0, 1, 0, true, {{1, 0}}},
        {1, 1, 1, 0, false, {}},
        {1, 2, 1, 2, true, {{1, 0}, {1, 1}, {1, 2}}},
        {4, 1, 3, 1, true, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {2, 2, 1, 2, false, {}},
    };
    for (const auto &c : cases) {
        memset(qvbAlarm, 0, sizeof qvbAlarm);
        memset(qvbAlarmFlag, 255, sizeof qvbAlarmFlag);
        qvbAlarm[c.alarmUnit][c.alarmCue] = 1;
        sys().alarmUnit[3] = c.unit;
        sys().alarmAb[3] = c.cue;
        manage.iio_02_bak = 0x30;
        c_core_rmt_err_out(0);
        EXPECT_EQ(values(take_writes(), direct(ALARM)), std::vector<uint16_t>{uint16_t(0x30 | (c.fires ? 0x4 : 0))})
            << c.unit << " " << c.cue;
        std::vector<std::pair<int, int>> taken;
        for (int x = 0; x < 4; x++)
            for (int k = 0; k < 3; k++)
                if (qvbAlarmFlag[x][k] == 0)
                    taken.emplace_back(x, k);
        EXPECT_EQ(taken, c.taken) << c.unit << " " << c.cue;
    }
    // Edition 2 leaves the cue alarms to themselves.
    manage.so_select = 2;
    sys().alarmUnit[3] = 4;
    manage.iio_02_bak = 0x30;
    c_core_rmt_err_out(0);
    EXPECT_EQ(values(take_writes(), direct(ALARM)), std::vector<uint16_t>{0x30});
    EXPECT_EQ(qvbAlarmFlag[1][2], 255);
}

// No fake behind the queues: the mode command stays on the helper's queue.
class RemoteMode : public CoreMemory {};

TEST_F(RemoteMode, CommandGoesToTheBridge)
{
    const struct {
        int16_t mode;
        const char *line;
        uint16_t command;
    } cases[] = {{0, "c_core_init:REMOTE SELECT = Recall\n", 39},
                 {1, "c_core_init:REMOTE SELECT = Unit Select\n", 40},
                 {2, "c_core_init:REMOTE SELECT = Recall and Loudness\n", 39}};
    for (const auto &c : cases) {
        last_mem->lstSystem.interfaceBitSelect = c.mode;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c_core_conf_rmt_sel(), 0);
        fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        IO_SND_MSG_ST m;
        ASSERT_GE(msg_receive(manage.msgid_usbio, m, IPC_NOWAIT), 0);
        EXPECT_EQ(m.usbio_message, c.command);
    }
}

} // namespace
