// The menu layer's queries, display-mode changes, time-since-reset clocks
// and the mirroring of the working copies, against a fake c_core that
// records what is sent.

#include <tuple>

#include "fake_core.h"
#include "screen_fixture.h"

namespace {

using Set = SentSet;

class MenuLayer : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore(answer_from(image)));
        memset(&tPanel, 0, sizeof(tPanel));
        make_window();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
    }
    // The sets that reached the fake so far: a get sent after them has been
    // answered (the queue keeps its order).
    std::vector<Set> sent() { return sets_sent(*core, BARRIER_ID); }
    T_PANEL &panel() { return last_mem_area.lstPanel; }
    PRESET_DATA_ST &win(int w) { return last_mem_area.lstPresetData[w]; }
    CONFIG_INPUT_ST &slot(int s) { return last_mem_area.lstConfigInput[s]; }

    static const int BARRIER_ID = 0;
    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
};

TEST_F(MenuLayer, DisplayModeOverlaysInTheirOrder)
{
    win(1).pstDisplay.mode = 3;
    struct Case {
        short system, capture, preset;
        unsigned char kind;
        short mode;
    };
    for (const Case &c : {Case{1, 1, 0, 0, 8}, Case{0, 1, 2, 0, 7}, Case{0, 0, 1, 0, 9}, Case{0, 0, 2, 0, 10},
                          Case{0, 0, 0, 0, 3}, Case{0, 0, 0, 1, 3}, Case{1, 0, 0, 1, 3}, Case{0, 0, 0, 2, 11},
                          Case{0, 1, 0, 2, 7}, Case{1, 0, 0, 3, 0}}) {
        panel().systemMode = c.system;
        panel().captureMode = c.capture;
        panel().presetMode = c.preset;
        EXPECT_EQ(window->GetDispMode(c.kind, 1), c.mode) << c.system << c.capture << c.preset << int(c.kind);
    }
}

TEST_F(MenuLayer, ServiceModeIsStoredButNeverSent)
{
    panel().systemMode = 1;
    window->SetDispMode(6, 1, 1);
    EXPECT_EQ(win(1).pstDisplay.mode, 6);
    EXPECT_EQ(panel().systemMode, 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MenuLayer, LeavingTheInstrumentModesKeepsTheWindowModeAndSendsAllFour)
{
    win(0).pstDisplay.mode = 2;
    panel().presetMode = 2;
    tPanel.presetMode = 2;
    window->SetDispMode(11, 0, 1);
    EXPECT_EQ(win(0).pstDisplay.mode, 2);
    EXPECT_EQ(panel().presetMode, 0);
    EXPECT_EQ(sent(), (std::vector<Set>{{666, 0, 2}, {8, 0, 0}, {9, 0, 0}, {14, 0, 0}}));
    window->SetDispMode(9, 0, 0);
    EXPECT_EQ(panel().presetMode, 1);
    EXPECT_EQ(tPanel.presetMode, 1);
}

// Another window's mode changes without leaving the instrument-wide mode.
TEST_F(MenuLayer, SubModeChangeOfAnotherWindowKeepsSystemMode)
{
    panel().displayNo = 0;
    panel().systemMode = tPanel.systemMode = 1;
    win(2).pstDisplay.mode = 4;
    window->SetDispModeSub(0, 2, 1);
    EXPECT_EQ(win(2).pstDisplay.mode, 0);
    EXPECT_EQ(panel().systemMode, 1);
    EXPECT_EQ(sent(), (std::vector<Set>{{666, 2, 0}, {8, 2, 1}, {9, 2, 0}, {14, 2, 0}}));
    // On the active window it does leave it.
    window->SetDispModeSub(1, 0, 0);
    EXPECT_EQ(panel().systemMode, 0);
}

// A page recorded again for the same window is sent again only when forced.
TEST_F(MenuLayer, PageCodeIsSentOncePerPageUnlessForced)
{
    win(0).pstDisplay.mode = 0;
    window->RecallMenuDataMake(0, waveGainMenu, 0);
    window->RecallMenuDataMake(0, waveGainMenu, -1);
    EXPECT_EQ(sent(), (std::vector<Set>{{664, 0, 0}, {665, 0, 3}}));
    window->RecallMenuDataMake(0, waveGainMenu, 0);
    EXPECT_EQ(sent().size(), 4u);
    // Outside modes 0 to 5 the stored code stays and is sent as it is.
    panel().systemMode = 1;
    window->RecallMenuDataMake(0, systemTopMenu, 0);
    EXPECT_EQ(sent().back(), Set(665, 0, 3));
}

TEST_F(MenuLayer, LinkShownByTheWindow)
{
    struct Case {
        short type, input, link_format, input_ch, analog_ch, both;
        short ab, ab3g;
    };
    for (const Case &c : {Case{1, 0, 1, 1, 0, 1, 2, 2}, Case{1, 0, 1, 1, 0, 0, 0, 0}, Case{1, 0, 3, 1, 0, 1, 1, 2},
                          Case{1, 0, 0, -1, 0, 1, 0, 0}, Case{5, 0, 1, 0, 1, 1, 1, 1}, Case{5, 0, 0, 1, -1, 0, 0, 0},
                          Case{1, -1, 0, 1, 0, 1, 0, 0}}) {
        last_mem_area.lstBoadId.idSlot[0] = c.type;
        win(1).pstDisplay.inputNo = c.input;
        win(1).pstWfm.inputCh = c.input_ch;
        slot(0).pstSdiConfig.linkFormat = c.link_format;
        slot(0).pstAnalogConfig.inputCh = c.analog_ch;
        EXPECT_EQ(window->GetAb(1, c.both), c.ab) << c.type << c.input << c.link_format;
        EXPECT_EQ(window->GetAb3gDisCh(1, c.both), c.ab3g) << c.type << c.input << c.link_format;
    }
}

TEST_F(MenuLayer, BoardQueriesOutsideTheSlots)
{
    last_mem_area.lstBoadId.idSlot[2] = 0x206;
    EXPECT_EQ(window->GetIdSub(2), 6);
    EXPECT_EQ(window->GetVerSub(2), 2);
    EXPECT_EQ(window->GetIdSub(6), 0);
    EXPECT_EQ(window->GetIdSub(-1), 63);
    EXPECT_EQ(window->GetVerSub(-1), 3);
    EXPECT_EQ(get_id(4), 0);
    EXPECT_EQ(get_id(-1), 63);
}

// A window without input is bound to no eye unit and no audio unit, even
// where an eye unit is bound to none (relSlot -1).
TEST_F(MenuLayer, WindowWithoutInputShowsNoBoard)
{
    last_mem_area.lstBoadId.idSlot[1] = 4;
    slot(1).pstEyeConfig.relSlot = -1;
    last_mem_area.lstBoadId.idSlot[2] = 3;
    win(3).pstDisplay.inputNo = -1;
    EXPECT_EQ(window->GetEyeSlotSearch(3), -1);
    EXPECT_EQ(convert_window_to_slot(3), -1);
    win(3).pstDisplay.inputNo = 0;
    slot(1).pstEyeConfig.relSlot = 0;
    EXPECT_EQ(window->GetEyeSlotSearch(3), 1);
    EXPECT_EQ(convert_window_to_slot(3), 2);
}

TEST_F(MenuLayer, ResetClocksCountTheSecondsSinceTheirLastTick)
{
    T_DISP_QT &d = tDispQt;
    d.sdiResetHour[5] = 99, d.sdiResetMinute[5] = 59, d.sdiResetSecond[5] = 59;
    d.sdiResetLastTick = 10, d.sdiResetTick = 11;
    d.audioResetHour[0] = 1, d.audioResetMinute[0] = 2, d.audioResetSecond[0] = 57;
    d.audioResetLastTick = 58, d.audioResetTick = 3;
    d.mpegResetSecond[2] = 7;
    d.mpegResetLastTick = 24, d.mpegResetTick = 44;  // same ones digit: nothing
    window->FromResetMake();
    EXPECT_EQ(d.sdiResetHour[5], 0);
    EXPECT_EQ(d.sdiResetMinute[5], 0);
    EXPECT_EQ(d.sdiResetSecond[5], 0);
    EXPECT_EQ(d.sdiResetSecond[0], 1);
    EXPECT_EQ(d.audioResetMinute[0], 3);
    EXPECT_EQ(d.audioResetSecond[0], 2);
    EXPECT_EQ(d.audioResetLastTick, 3);
    EXPECT_EQ(d.mpegResetSecond[2], 7);
    for (uint8_t *clock : {d.sdiResetHour, d.sdiResetMinute, d.sdiResetSecond})
        memset(clock, 0, 8);
    for (uint8_t *clock : {d.audioResetHour, d.audioResetMinute, d.audioResetSecond, d.mpegResetHour,
                           d.mpegResetMinute, d.mpegResetSecond})
        memset(clock, 0, 4);
}

TEST_F(MenuLayer, ConditionalStoresWaitForTheCopyEnable)
{
    panel().displayNo = tPanel.displayNo = 1;
    realDisp = waveTopMenu2;
    tWaveD.inten = 42;
    tDispQt.menuCopyEnable = 0;
    window->ParamCopy(1, -1);
    EXPECT_EQ(win(1).pstWfm.inten, 0);
    window->ParamCopy(1, 0);
    EXPECT_EQ(win(1).pstWfm.inten, 42);
    EXPECT_EQ(chRealDisp[1], waveTopMenu2);
    // Without a page on the keys nothing is stored.
    realDisp = nullptr;
    tWaveD.inten = 7;
    window->ParamCopy(1, 0);
    EXPECT_EQ(win(1).pstWfm.inten, 42);
    tDispQt.menuCopyEnable = 1;
    realDisp = waveTopMenu2;
    window->ParamCopy(-1, -1);
    EXPECT_EQ(win(1).pstWfm.inten, 7);
    tDispQt.menuCopyEnable = 0;
}

TEST_F(MenuLayer, LoadsFollowTheWindowAndItsSlot)
{
    panel().displayNo = 2;
    win(2).pstDisplay.inputNo = 1;
    win(2).pstVector.marker = 1;
    slot(1).pstSdiConfig.linkFormat = 4;
    chRealDisp[2] = vectorTopMenu2;
    chEtc[2] = 44;
    window->ParamIpcSet(2);
    EXPECT_EQ(tVectorD.marker, 1);
    EXPECT_EQ(tSdiConfigD.linkFormat, 4);
    EXPECT_EQ(realDisp, vectorTopMenu2);
    EXPECT_EQ(tEtc, 44);
    EXPECT_EQ(tPanel.displayNo, 2);
    // A window without input keeps the per-slot copies.
    win(2).pstDisplay.inputNo = -1;
    slot(1).pstSdiConfig.linkFormat = 1;
    window->ParamIpcSet(2);
    EXPECT_EQ(tSdiConfigD.linkFormat, 4);
    // An active window above 3 loads nothing.
    panel().displayNo = 4;
    win(2).pstVector.marker = 0;
    window->ParamIpcSet(2);
    EXPECT_EQ(tVectorD.marker, 1);
}

// The loudness and chart settings come from and go to the audio unit's
// slot; the rest of the audio settings from the slot the window shows.
TEST_F(MenuLayer, AudioLoudnessAndChartSettingsLiveWithTheAudioUnit)
{
    last_mem_area.lstBoadId.idSlot[0] = 1;
    last_mem_area.lstBoadId.idSlot[2] = 7;
    panel().displayNo = 0;
    win(0).pstDisplay.inputNo = 0;
    T_AUDIO_CONFIG &sdi = slot(0).pstAudConfig, &unit = slot(2).pstAudConfig;
    sdi.relSlot = 11;
    sdi.audLoudResponse = sdi.audLoudTrigger = sdi.chartPeriod = sdi.chartMag = sdi.chartActive = 1;
    unit.audLoudResponse = 2, unit.audLoudTrigger = 3, unit.chartPeriod = 4, unit.chartMag = 5, unit.chartActive = 6;
    window->ParamAudioConfig(0, 0, 0);
    EXPECT_EQ(tAudioConfigD.relSlot, 11);
    EXPECT_EQ(tAudioConfigD.audLoudResponse, 2);
    EXPECT_EQ(tAudioConfigD.audLoudTrigger, 3);
    EXPECT_EQ(tAudioConfigD.chartPeriod, 4);
    EXPECT_EQ(tAudioConfigD.chartMag, 5);
    EXPECT_EQ(tAudioConfigD.chartActive, 6);
    tAudioConfigD.chartMag = 9;
    window->ParamAudioConfig(1, 0, 0);
    EXPECT_EQ(unit.chartMag, 9);
}

} // namespace
