#pragma once
// The loudness measurement run by a test process as c_core itself on the
// bridge simulator's loudness processor: window 0 shows the type 7 unit in
// slot 1 in loudness mode; 544 starts and ends the measurement over a WAV
// file the processor plays. Include in a live core test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio_data.h"
#include "c_core_act.h"
#include "c_core_act2_aud.h"
#include "c_core_rem.h"
#include "live_core.h"
#include "test_wav.h"
#include "usbkey.h"

namespace loudness_live {

using namespace std::chrono_literals;
using namespace test_wav;
const int SLOT = 1;

class LoudnessLive : public LiveCore {
protected:
    std::string scenario() const override { return "slot 1 audio-7\n"; }

    void SetUp() override
    {
        LiveCore::SetUp();
        PRESET_DATA_ST &w = last_mem->lstPresetData[0];
        w.pstDisplay.inputNo = SLOT;
        w.pstDisplay.mode = 3;
        w.pstAudio.noCh = 0;
        w.pstAudio.dispCh = 0;
        w.pstAudio.dispMode8 = 4;  // loudness
        w.pstAudio.audDolby = 1;
        last_mem->lstPanel.displayNo = 0;
        T_AUDIO_CONFIG &c = config();
        c.relSlot_Window = 0;
        c.audLoudTrigger = 0;
        c.chartActive = 0;
        c.audLoudMeasureMode = 2;
        c.audLoudBlockSize = 400;
        c.audLoudOverlapSize = 75;
        c.audLoudAbsGatingLevel = -70;
        c.audLoudRelGatingLevel = -10;
        c.audLoudLfeGain = 0;
        c.audLoudChModeSub = 0;
        c.audLoudLch = 0, c.audLoudRch = 1, c.audLoudCch = 2, c.audLoudLFEch = 3, c.audLoudLsch = 4, c.audLoudRsch = 5;
        c.audLoudTargetLevel = -230;
        c.audLoudErrThold = 1;
    }

    T_AUDIO_CONFIG &config() { return last_mem->lstConfigInput[SLOT].pstAudConfig; }
    AUDIO_DATA_ST &segment() { return *reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud); }
    void act(uint16_t id, short index)
    {
        GUI_MSG_UNI u{};
        interpret_act(id, index, &u);
    }

    // The mute trigger armed on a stereo main group: the settings pushed,
    // the lock word read, 544 = 1; level word 0 a tone on input 0, L.
    void arm_mute_trigger()
    {
        T_AUDIO_CONFIG &c = config();
        c.audLoudTrigger = 3;
        c.audLoudChModeMain = 1;
        act(523, SLOT);
        act(1176, 0);
        c.chartActive = 1;
        act(544, SLOT);
        ASSERT_EQ(segment().chart.mute.trigger.bit.active, 1);
        ASSERT_EQ(process_support::sim_control("ivl 1 1 0x0000 0x0020"), "ok");
    }
    // The unit's mute mask (interval word 84): input 0, L, muted or not.
    static std::string mute(bool on)
    {
        return process_support::sim_control(std::string("ivl 1 84 ") + (on ? "0x0001" : "0x0000"));
    }
    // Counts the interval ticks until `done`; -1 when it did not come.
    int ticks_until(const std::function<bool()> &done)
    {
        int seen = 0;
        const bool came = run_loop(done, 30s, [&](const MSG_BUF &m) {
            uint16_t id;
            memcpy(&id, m.body, sizeof id);
            seen += id == 7;
        });
        return came ? seen : -1;
    }
    // c_core's main loop for n interval ticks (the measure control runs every third).
    bool ticks(int n)
    {
        int seen = 0;
        return run_loop([&] { return seen >= n; }, 10s, [&](const MSG_BUF &m) {
            uint16_t id;
            memcpy(&id, m.body, sizeof id);
            seen += id == 7;
        });
    }

    // One measurement of the programme in main mode `mode`: the settings and
    // the loudness mapping pushed, the lock word read, 544 = 1, the file
    // played to its last block, 544 = 0.
    void measure(const Channels &ch, int mode)
    {
        start(mode);
        play(ch);
        ASSERT_TRUE(ticks(12)) << "a 2-minute column committed after the last block: the peak holds read";
        stop();
    }
    // A measurement started in main mode `mode` over the file played.
    void start_and_play(int mode, const Channels &ch)
    {
        start(mode);
        if (!HasFatalFailure())
            play(ch);
    }
    void start(int mode)
    {
        config().audLoudChModeMain = (int16_t)mode;
        act(523, SLOT);   // settings push and reset
        act(1179, 0);     // the window's display mode: processor 2 routes the loudness channels
        act(1176, 0);     // the readout: the lock word
        ASSERT_TRUE(ticks(6)) << "the measure control sees the stop of the settings push";
        config().chartActive = 1;
        segment().chart.flag.bit.disp = 1;  // until the measure control has seen the start
        act(544, SLOT);
        ASSERT_TRUE(run_loop([this] { return segment().chart.flag.bit.disp == 0; }, 10s));
        ASSERT_EQ(loudBuf.taken, 0);
    }
    // The file played to its last block, each read from the FIFOs (after
    // those taken before).
    void play(const Channels &ch)
    {
        const std::string wav = process_support::state_dir() + "/programme.wav";
        write_wav(wav, ch);
        const int64_t blocks = loudBuf.taken + ((int64_t)ch[0].size() - 19200) / 4800 + 1;
        ASSERT_EQ(process_support::sim_control("loudness 1 wav " + wav + " speed 40"), "ok");
        ASSERT_TRUE(run_loop([&] { return loudBuf.taken >= blocks; }, 120s)) << loudBuf.taken << " of " << blocks;
    }
    // A remote command, then what the display program does on the change
    // notice: the recall (114) of the window the notice names, which applies
    // the store to the hardware, the end of its key frame and the next
    // readout, with the replies on. The reply.
    std::string remote(const std::vector<std::string> &words)
    {
        REM_MSG_ST m;
        memset(&m, 0, sizeof m);
        m.my_msg_type = 1;
        m.id = MSGID_REMOTE;
        for (size_t k = 0; k < 4; k++)
            if (k < words.size())
                snprintf(m.string.multi[k], sizeof m.string.multi[k], "%s", words[k].c_str());
            else if (k == words.size())
                strcpy(m.string.multi[k], REM_MSG_END);
        last_mem->lstSystem.remote_reply = 1;
        interpret_rem(&m);
        PARM_CHG_ST &notice = manage.comm->param[0];
        if (notice.action != PARM_CHG_FREE) {
            const short window = notice.slot_disp;
            notice.action = PARM_CHG_FREE;
            act(114, window);
            c_core_rem_key_operation(26, PANEL_KEY_REMOTE_CHANGE);  // the remote change's key frame ends
            act(1176, 0);
        }
        MSG_ST r;
        return msg_receive(manage.msgid_remote, r, IPC_NOWAIT, 0) < 0 ? "(none)" : r.temp;
    }
    void stop()
    {
        config().chartActive = 0;
        act(544, SLOT);
        ASSERT_TRUE(run_loop([this] { return segment().chart.flag.bit.disp == 1; }, 10s));
    }
};


}  // namespace loudness_live
