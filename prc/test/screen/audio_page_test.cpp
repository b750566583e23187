// The audio pages and the audio task: the mix and Dolby couplings, the
// entries the audio unit allows, the event-log keys handed to the status
// task and the loudness unit's reconfiguration check.

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mode_page_fixture.h"

using namespace mode_page;

namespace {

const char *const RECONFIGURATION = "Audio System Reconfiguration.";

class AudioPage : public ModePage {
protected:
    void SetUp() override
    {
        ModePage::SetUp();
        mode(0, MODE_AUDIO);
        unit(0, 7);  // window 0 shows a loudness unit
        tAudioD.audDolby = 1;  // decoding off
        tAudioD.imageSur = 1;
        tPanel.displayMultiSel = last_mem_area.lstPanel.displayMultiSel = 1;  // one window
    }
    T_AUDIO &audio(short w) { return last_mem_area.lstPresetData[w].pstAudio; }
    // The layout c_core last applied.
    void applied(short noCh, short dolby, short mix, short cfgMode)
    {
        comm->audio_no_ch = noCh, comm->audio_dolby = dolby, comm->audio_mix_mode = mix;
        comm->audio_cfg_mode = cfgMode;
    }
    static bool shows(const std::string &out, const char *text) { return out.find(text) != std::string::npos; }
};

// MIX MODE ON on the 8-channel LOUDNESS display: back to LISSAJOU and the
// normal sub-display, the reconfiguration message, then the phones pair.
TEST_F(AudioPage, MixOnLeavesTheLoudnessDisplay)
{
    applied(0, 1, 1, 0);  // c_core already runs the mixed layout
    tAudioD.dispMode8 = audio(0).dispMode8 = 4;
    tAudioD.displayMode = 2;
    tAudioD.mixMode = 1;  // the list has set the variable
    tAudioD.phonesLCh8_A = 3;
    testing::internal::CaptureStdout();
    window->TagAudioExec(3, nullptr);
    fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(only(sent(), {1212, 1213, 1179, 1264, 1266}),
              (std::vector<Set>{{1212, 0, 0}, {1213, 0, 0}, {1179, 0, 0}, {1264, 0, 3}, {1266, 0, 255}}));
    EXPECT_TRUE(shows(out, "GUI: message 7 (15000 ms): Audio System Reconfiguration.")) << out;
    EXPECT_EQ(tAudioD.dispMode8, 0);

    // Mix off: a METER display and a phones pair above 4 go back to the first.
    tAudioD.mixMode = 0;
    tAudioD.dispMode8 = 3;
    tAudioD.phonesLCh8_A = 6;
    window->TagAudioExec(3, nullptr);
    EXPECT_EQ(only(sent(), {1212, 1213, 1264}), (std::vector<Set>{{1212, 0, 0}, {1213, 0, 0}, {1264, 0, 0}}));
}

// With Dolby decoding on, No. of CHANNELS and DISPLAY CHANNELS are hidden,
// the display takes 8 channels and the channel group follows the decoded
// pair group.
TEST_F(AudioPage, DolbyDecodingFollowsThePairGroup)
{
    unit(0, 3);
    for (short group : {2, 5, 7, 0}) {
        tAudioD.audDolby = 0;
        tAudioD.noCh = 1;
        tAudioD.audDolbyGroup = group;
        window->TagAudioDispExec(0, nullptr);
        EXPECT_EQ(tAudioD.dispCh, group >= 4 ? 1 : 0) << "group " << group;
        EXPECT_EQ(tAudioD.noCh, 0);
        EXPECT_EQ(*audioChSelectMenu[0].flag->state, 1) << "No. of CHANNELS, group " << group;
        EXPECT_EQ(*audioChSelectMenu[1].flag->state, 1) << "DISPLAY CHANNELS, group " << group;
        EXPECT_EQ(only(sent(), {1211}), (std::vector<Set>{{1211, 0, 0}}));
    }
    tAudioD.audDolby = 1;
    window->TagAudioDispExec(0, nullptr);
    EXPECT_EQ(*audioChSelectMenu[0].flag->state, 0) << "decoding off";
}

// "3-1" surround becomes NORMAL when the page is drawn.
TEST_F(AudioPage, ThreeOneSurroundIsNeverKept)
{
    tAudioD.imageSur = 0;
    window->TagAudioDispExec(0, nullptr);
    EXPECT_EQ(tAudioD.imageSur, 1);
    EXPECT_EQ(only(sent(), {1225}), (std::vector<Set>{{1225, 0, 1}}));
    window->TagAudioDispExec(0, nullptr);
    EXPECT_TRUE(only(sent(), {1225}).empty());
}

// The EVENT LOG key only on the loudness unit; a stored event-log
// sub-display on a type-3 unit shows the channel status.
TEST_F(AudioPage, EventLogOnlyOnTheLoudnessUnit)
{
    for (short type : {7, 3}) {
        unit(0, type);
        tAudioD.displayMode = 7;
        window->TagAudioDispExec(0, nullptr);
        EXPECT_EQ(*audioStatusMenu[4].flag->state, type == 3 ? 1 : 0) << "type " << type;
        EXPECT_EQ(tAudioD.displayMode, type == 3 ? 1 : 7) << "type " << type;
    }
}

// An event-log key of the audio page sends what the status page's key of
// item number (key - 100) sends.
TEST_F(AudioPage, EventLogKeysActAsTheStatusKeys)
{
    struct Case {
        uint8_t audio, status;
        short value;
    };
    for (const Case &c : {Case{103, 3, 1}, Case{105, 5, 1}, Case{104, 4, 255}, Case{101, 1, 255}}) {
        window->exe_StatusTsk(request(4, c.status, c.value));
        const std::vector<Set> status = sent();
        window->exe_AudioTsk(request(2, c.audio, c.value));
        EXPECT_EQ(sent(), status) << "audio key " << int(c.audio);
        EXPECT_FALSE(status.empty()) << "status item " << int(c.status);
    }
}

// After every request: a layout the loudness unit already runs gives no
// message; another resets its chart (544, 478 with 0) and shows the message.
TEST_F(AudioPage, ReconfigurationCheckAfterEveryRequest)
{
    struct Case {
        const char *what;
        short noCh, dolby, mix, appliedNoCh, cfgMode;
        bool message;
    };
    const Case cases[] = {
        {"the layout c_core applied", 0, 1, 0, 0, 1, false},
        {"loudness layout, unit in it", 0, 1, 0, 1, 1, false},
        {"loudness layout, unit not in it", 0, 1, 0, 1, 0, true},
        {"16 channels, unit in loudness", 1, 1, 0, 0, 1, true},
        {"16 channels, unit out of it", 1, 1, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        audio(0).noCh = c.noCh, audio(0).audDolby = c.dolby, audio(0).mixMode = c.mix;
        applied(c.appliedNoCh, 1, 0, c.cfgMode);
        testing::internal::CaptureStdout();
        window->exe_AudioTsk(request(2, 0, 255));
        fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::vector<Set> reset =
            c.message ? std::vector<Set>{{544, 0, 0}, {478, 0, 0}} : std::vector<Set>{};
        EXPECT_EQ(only(sent(), {544, 478}), reset) << c.what;
        EXPECT_EQ(shows(out, RECONFIGURATION), c.message) << c.what;
    }
    // A unit without loudness measurement is never reconfigured.
    unit(0, 3);
    audio(0).noCh = 1;
    applied(0, 1, 0, 1);
    window->exe_AudioTsk(request(2, 0, 255));
    EXPECT_TRUE(only(sent(), {544, 478}).empty());
}

// The loudness log: the chart stops first (544 with 0), then each store
// names its files with the counter, which runs 0..99.
TEST_F(AudioPage, LoudnessStoresCountTheirFiles)
{
    tDispQt.loudnessFileName = "LOUD";
    audio(0).loudAutoInc = 0;
    for (const char *name : {"LOUD00.CSV", "LOUD01.CSV"}) {
        window->exe_AudioTsk(request(2, 127, 255));
        settle();
        EXPECT_STREQ(comm->loudCsvName, name);
        EXPECT_EQ(only(sent(), {544, 479}), (std::vector<Set>{{544, 0, 0}, {479, 0, 0}})) << name;
        EXPECT_EQ(comm->loudDone, 1);
    }
    tAudioD.loudAutoIncCounter = audio(0).loudAutoIncCounter = 99;
    window->exe_AudioTsk(request(2, 137, 255));
    settle();
    EXPECT_STREQ(comm->loudCsvName, "LOUD99.CSV");
    for (short w = 0; w < 4; w++)
        EXPECT_EQ(audio(w).loudAutoIncCounter, 0) << "window " << w;
}

// The analog input of a loudness unit forces the single Lissajous display,
// also when the key operations bind the audio unit to the window.
TEST_F(AudioPage, AnalogInputForcesSingleLissajous)
{
    tAudioD.inputSelect_A = 1;
    tAudioD.noCh = tAudioD.dispCh = tAudioD.lissaDisp = 1;
    tAudioD.dispMode8 = 2;
    tAudioD.displayMode = 3;
    window->SerachAudioMode(0);
    EXPECT_EQ(only(sent(), {1211, 1212, 1213, 1220, 1215, 1179}),
              (std::vector<Set>{{1211, 0, 0}, {1212, 0, 0}, {1213, 0, 0}, {1220, 0, 0}, {1215, 0, 0}, {1179, 0, 3}}));
    tAudioD.inputSelect_A = 0;
    window->SerachAudioMode(0);
    EXPECT_TRUE(only(sent(), {1211, 1213}).empty()) << "digital input";
}

// Every tag sends its request with the kind of its row: the pop-up
// choices, MIX MODE, DISPLAY MODE, the status sub-displays, COMPLETE of
// the meter, mapping, loudness and Dolby forms and INPUT SELECT redraw the
// scales (kind 2), every other tag runs the task alone (kind 1). STORE's
// kind depends on the file list and is left out.
TEST_F(AudioPage, EveryTagSendsTheKindOfItsRow)
{
    struct Row {
        const char *what;
        std::vector<std::pair<int, int>> ranges;
    };
    const Row redraw[] = {
        {"pop-up choices", {{1, 2}, {7, 8}, {21, 23}, {33, 34}, {43, 45}, {48, 50}, {65, 75}, {80, 86}, {91, 95},
                            {97, 102}, {144, 144}}},
        {"MIX MODE", {{3, 3}}},
        {"DISPLAY MODE", {{4, 5}}},
        {"status sub-displays", {{41, 42}, {47, 47}, {87, 90}}},
        {"COMPLETE of the meter and mapping forms", {{11, 11}, {26, 26}, {37, 37}}},
        {"COMPLETE of the loudness form", {{15, 15}}},
        {"COMPLETE of the Dolby form", {{78, 78}}},
        {"INPUT SELECT", {{96, 96}}},
    };
    auto row_of = [&](int tag) -> const char * {
        for (const Row &r : redraw)
            for (const auto &range : r.ranges)
                if (tag >= range.first && tag <= range.second)
                    return r.what;
        return nullptr;
    };
    for (int tag = 0; tag <= 150; tag++) {
        if (tag == 115 || tag == 127)
            continue;
        tAudioD.audDolby = 1, tAudioD.imageSur = 1;
        applied(tAudioD.noCh, 1, tAudioD.mixMode, 1);  // no reconfiguration message to wait out
        window->menuTaskLog.clear();
        window->TagAudioExec(short(tag), nullptr);
        settle();
        if (window->GetTabStatus())
            window->TabErase(1);
        ASSERT_FALSE(window->menuTaskLog.empty()) << "tag " << tag;
        const char *row = row_of(tag);
        EXPECT_EQ(window->menuTaskLog.back().kind, row ? 2 : 1) << "tag " << tag << " " << (row ? row : "task only");
    }
}

// The audio sub-page keys open the lists the unit and the settings allow; a
// second press chooses the next line and sends the setting it belongs to.
TEST_F(AudioPage, SubPageKeysOpenTheirListsAndSendTheNextLine)
{
    using Lines = std::vector<std::string>;
    auto numbers = [](int first, int last) {
        Lines out;
        for (int n = first; n <= last; n++)
            out.push_back(std::to_string(n));
        return out;
    };
    const struct {
        const char *what;
        TOP *page;
        short k;
        short noCh, dispCh;
        Lines lines;
        int id;
        short next;  // the value the second press sends
    } cases[] = {
        {"CHANNEL STATUS channel, 1-8", audioStatusStatusMenu, 0, 0, 0, numbers(1, 8), 1228, 1},
        {"CHANNEL STATUS channel, 9-16", audioStatusStatusMenu, 0, 0, 1, numbers(9, 16), 1228, 1},
        {"CHANNEL STATUS channel, 16 channels", audioStatusStatusMenu, 0, 1, 0, numbers(1, 16), 1229, 1},
        {"USER BIT channel, 9-16", audioStatusUserMenu, 0, 0, 1, numbers(9, 16), 1230, 1},
        {"USER BIT channel, 16 channels", audioStatusUserMenu, 0, 1, 0, numbers(1, 16), 1231, 1},
        {"CHANNEL STATUS ALIGN", audioStatusStatusMenu, 1, 0, 0, {"0->7", "7->0"}, 1260, 1},
        {"USER BIT ALIGN", audioStatusUserMenu, 1, 0, 0, {"0->7", "7->0"}, 1261, 1},
        {"Dolby E DISPLAY PROGRAM", audioStatusStatusDolby_E_Menu, 0, 0, 0, numbers(1, 8), 1257, 1},
        {"EBI DISPLAY PROGRAM", audioStatusStatusDolby_E_Ebi_Menu, 0, 0, 0, numbers(1, 8), 1259, 1},
        {"DYNAMIC RANGE", audioMeterMenu, 0, 0, 0, {"-60dBFS", "-90dBFS", "M A G"}, 1215, 1},
        {"Lissajous FORM", audioLissaMenu, 3, 0, 0, {"X-Y", "M-S"}, 1221, 1},
        {"Lissajous AUTO GAIN", audioLissaMenu, 4, 0, 0, {"OFF", "ON"}, 1222, 1},
        {"SURROUND 5.1, 3-1 never offered", audioImageMenu, 2, 0, 0, {"NORMAL", "PHANTOM C"}, 1225, 2},
        {"surround AUTO GAIN", audioImageMenu, 4, 0, 0, {"OFF", "ON"}, 1226, 1},
        {"Dolby E DIALNORM", audioDolby_E_Menu, 1, 0, 0, {"OFF", "ON"}, 1250, 1},
        {"Dolby E PULLDOWN", audioDolby_E_Menu, 2, 0, 0, {"OFF", "ON"}, 1252, 1},
        {"Dolby D PROLOGIC", audioDolby_D_Menu, 2, 0, 0, {"OFF", "ON"}, 1253, 1},
        {"Dolby D LISTENING", audioDolby_D_Menu, 1, 0, 0, {"MODE 0", "MODE 1", "MODE 2", "MODE 3", "MODE 4", "MODE 5"},
         1251, 1},
        {"Dolby D DRC", audioDolby_D_Menu, 3, 0, 0, {"DRC 0", "DRC 1", "DRC 2"}, 1254, 1},
        {"PHONES L/Rch, 8 channels 9-16", audioPhonesMenu, 1, 0, 1, {"Lt/Rt", "9/10", "11/12", "13/14", "15/16"}, 1264,
         1},
        {"PHONES L/Rch, 16 channels", audioPhonesMenu, 1, 1, 0,
         {"1/2", "3/4", "5/6", "7/8", "9/10", "11/12", "13/14", "15/16"}, 1265, 1},
        {"INPUT SELECT of the loudness unit", audioTopMenu, 6, 0, 0, {"DIGITAL", "ANALOG"}, 1262, 1},
    };
    for (const auto &c : cases) {
        memset(&tAudioD, 0, sizeof(tAudioD));
        tAudioD.audDolby = 1, tAudioD.imageSur = 1;
        tAudioD.noCh = audio(0).noCh = c.noCh;
        tAudioD.dispCh = audio(0).dispCh = c.dispCh;
        window->TagAudioDispExec(0, nullptr);
        realDisp = c.page;
        realPopDisp = nullptr;
        window->MenuDisp(c.k, 0);
        ASSERT_EQ(realPopDisp, c.page[c.k].pop) << c.what;
        EXPECT_EQ(offered(realPopDisp), c.lines) << c.what;
        sent();
        window->MenuDisp(c.k, 0);
        EXPECT_EQ(only(sent(), {c.id}), (std::vector<Set>{{c.id, 0, c.next}})) << c.what;
    }
}

// The status keys choose the sub-display, ERROR RESET resets the counters
// through c_core, and the up key of a sub-display returns to the table.
TEST_F(AudioPage, StatusKeysChooseTheSubDisplay)
{
    const struct {
        const char *what;
        TOP *page;
        short k;
        int id;
        short value;
    } cases[] = {
        {"CHANNEL STATUS", audioStatusMenu, 2, 1179, 1},
        {"USER BIT", audioStatusDolby_E_Menu, 3, 1179, 2},
        {"DOLBY E METADATA", audioStatusDolby_E_Menu, 0, 1179, 3},
        {"DOLBY D METADATA", audioStatusDolby_D_Menu, 0, 1179, 4},
        {"EBI METADATA of Dolby D", audioStatusDolby_D_Menu, 1, 1179, 6},
        {"ERROR RESET", audioStatusMenu, 5, 1283, 255},  // a key without a list
        {"up from CHANNEL STATUS", audioStatusStatusMenu, 6, 1179, 0},
    };
    for (const auto &c : cases) {
        tAudioD.displayMode = 5;
        window->TagAudioDispExec(0, nullptr);
        realDisp = c.page;
        sent();
        window->MenuDisp(c.k, 0);
        settle();
        const std::vector<Set> sets = only(sent(), {c.id});
        ASSERT_FALSE(sets.empty()) << c.what;
        EXPECT_EQ(std::get<2>(sets.back()), c.value) << c.what;
    }
}

}  // namespace
