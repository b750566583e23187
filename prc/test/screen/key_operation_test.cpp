// The larger key operations against a fake c_core that records what is sent:
// choosing the input and the link of the active window with the audio-unit
// binding that follows, the channel keys, selecting the active window and
// clearing a frozen capture.

#include <algorithm>
#include <cstring>
#include <tuple>

#include "QD_Stoplux.h"
#include "fake_core.h"
#include "panel_keys.h"
#include "screen_fixture.h"

namespace {

using Set = SentSet;

class KeyOperation : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore(answer_from(image)));
        for (int s = 0; s < 6; s++)
            last_mem_area.lstBoadId.idSlot[s] = last_mem_area.lstRealBoadId.idSlot[s] = 63;
        last_mem_area.lstSystem.sourceMode = 1;  // each window its own input
        last_mem_area.lstPanel.displayMultiSel = 0;
        last_mem_area.lstPanel.displayMultiMode = 1;  // four windows
        make_window();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
    }
    std::vector<Set> sent() { return sets_sent(*core); }
    // The sets of `id`, from the `from`-th set sent on.
    std::vector<Set> sent(int id, size_t from = 0)
    {
        std::vector<Set> all = sent(), out;
        std::copy_if(all.begin() + (long)std::min(from, all.size()), all.end(), std::back_inserter(out),
                     [id](const Set &s) { return std::get<0>(s) == id; });
        return out;
    }
    void board(short slot, short type)
    {
        last_mem_area.lstBoadId.idSlot[slot] = last_mem_area.lstRealBoadId.idSlot[slot] = type;
    }
    PRESET_DATA_ST &win(int w) { return last_mem_area.lstPresetData[w]; }
    void activate(short w)
    {
        last_mem_area.lstPanel.displayNo = tPanel.displayNo = w;
        window->ParamIpcSet(w);
    }
    T_AUDIO_CONFIG &audio(int s) { return last_mem_area.lstConfigInput[s].pstAudConfig; }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
};

// Choosing an SDI input for window 1 in AUDIO mode binds the audio unit of
// slot 1 to window 1's slot, link and window, and turns window 3, which
// showed AUDIO too, to WFM: only one window shows AUDIO.
TEST_F(KeyOperation, SdiInputBindsTheAudioUnitAndLeavesOneAudioWindow)
{
    board(0, 1);
    board(1, 3);
    board(2, 1);
    for (int w = 0; w < 4; w++)
        win(w).pstDisplay.inputNo = 2;
    win(1).pstDisplay.mode = win(3).pstDisplay.mode = 3;
    win(1).pstWfm.inputCh = 1;  // link B
    activate(1);
    window->KeyCommandInputSub(0);

    EXPECT_EQ(win(1).pstDisplay.inputNo, 0);
    EXPECT_EQ(win(3).pstDisplay.mode, 0);
    EXPECT_EQ(win(1).pstDisplay.mode, 3);
    EXPECT_EQ(audio(1).relSlot, 0);
    EXPECT_EQ(audio(1).relSlot_Ab, 1);
    EXPECT_EQ(audio(1).relSlot_Window, 1);
    EXPECT_EQ(tAudioConfigD.relSlot, -1);  // slot 0 holds no audio unit
    const std::vector<Set> all = sent();
    const std::vector<Set> binding = {
        {496, 0, -1}, {496, 1, 0}, {496, 2, -1}, {496, 3, -1}, {498, 0, 0}, {498, 1, 1},
        {498, 2, 0},  {498, 3, 0}, {497, 0, 0},  {497, 1, 1},  {497, 2, 0}, {497, 3, 0},
    };
    EXPECT_NE(std::search(all.begin(), all.end(), binding.begin(), binding.end()), all.end());
    const std::vector<Set> modes = sent(666);
    EXPECT_NE(std::find(modes.begin(), modes.end(), Set{666, 3, 0}), modes.end());
    EXPECT_EQ(std::find(modes.begin(), modes.end(), Set{666, 1, 0}), modes.end());
    EXPECT_NE(std::find(all.begin(), all.end(), Set{1179, 1, 0}), all.end());  // its audio page starts over
}

// A window whose own slot holds the audio unit binds nothing.
TEST_F(KeyOperation, AudioUnitShownInItsOwnWindowStaysUnbound)
{
    board(1, 3);
    win(0).pstDisplay.inputNo = 1;
    audio(1).relSlot = 2;
    window->SerachAudioMode(0);
    for (int s = 0; s < 4; s++)
        EXPECT_EQ(audio(s).relSlot, -1) << s;
    EXPECT_EQ(tAudioConfigD.relSlot, -1);
}

// Switching another window back to WFM redraws its scale only where it is on
// the screen: every window of the quad layout, the shown pair of the dual
// one, never in the single layout. A window off the screen shares its layer
// with the shown one there, which keeps its graticule.
TEST_F(KeyOperation, WaveformFallbackRedrawsOnlyAShownWindow)
{
    const QColor mark(1, 2, 3);
    const struct {
        const char *layout;
        short multiSel, multiMode, active, w;
        bool redrawn;
    } cases[] = {
        {"quad", 0, 1, 0, 2, true},
        {"quad", 0, 1, 3, 1, true},
        {"dual, shown pair", 0, 0, 3, 2, true},
        {"dual, shown pair", 0, 0, 1, 0, true},
        {"dual, other pair", 0, 0, 0, 2, false},
        {"dual, other pair", 0, 0, 2, 1, false},
        {"single", 1, 0, 3, 2, false},
        {"single", 1, 1, 0, 2, false},
    };
    for (short s = 0; s < 4; s++)
        board(s, 1);
    for (const auto &c : cases) {
        const std::string what = std::string(c.layout) + ", window " + std::to_string(c.w);
        for (short w = 0; w < 4; w++) {
            win(w).pstDisplay.inputNo = w;
            win(w).pstDisplay.mode = 3;
        }
        last_mem_area.lstPanel.displayMultiSel = c.multiSel;
        last_mem_area.lstPanel.displayMultiMode = c.multiMode;
        activate(c.active);
        QPixmap *layer = window->GetLayer(c.w, 0);
        ASSERT_NE(layer, nullptr) << what;
        layer->fill(mark);
        window->ModeChangeWaveform(c.w);
        EXPECT_EQ(win(c.w).pstDisplay.mode, 0) << what;
        EXPECT_EQ(chRealDisp[c.w], waveTopMenu2) << what;
        const QImage pixels = layer->toImage();
        int changed = 0;
        for (int y = 0; y < pixels.height(); y++)
            for (int x = 0; x < pixels.width(); x++)
                changed += QColor(pixels.pixel(x, y)) != mark;
        if (c.redrawn)
            EXPECT_GT(changed, 0) << what << ": the scale was not redrawn";
        else
            EXPECT_EQ(changed, 0) << what << ": the shown window's layer was drawn over";
    }
}

// Input keys: with the inputs shared (source mode 0) only a unit with status
// pages or an audio unit is taken; otherwise every slot, also an empty one.
TEST_F(KeyOperation, InputKeyTakesTheSlotsTheSourceModeAllows)
{
    board(0, 1);
    const struct {
        short sourceMode, slot;
        short input;
    } cases[] = {{0, 2, 0}, {1, 2, 2}, {2, 2, 2}, {3, 2, 0}, {0, 0, 0}};
    for (const auto &c : cases) {
        win(0).pstDisplay.inputNo = 0;
        activate(0);
        last_mem_area.lstSystem.sourceMode = c.sourceMode;
        window->KeyCommandUnitKeySub(c.slot);
        EXPECT_EQ(win(0).pstDisplay.inputNo, c.input) << c.sourceMode << " " << c.slot;
    }
}

// Channel keys '7', '8', '9' toggle one channel of the waveform selection
// and never leave none.
TEST_F(KeyOperation, ChannelKeysToggleOneChannel)
{
    board(0, 1);
    win(0).pstDisplay.inputNo = 0;
    activate(0);
    const struct {
        int key;
        short before, after;
    } cases[] = {
        {'8', 1, 1},  // channel 2 alone stays
        {'7', 3, 1},  // channels 1+2 leave channel 2
        {'7', 0, 0}, {'7', -1, 0}, {'8', 0, 3}, {'8', 6, 4}, {'9', 4, 0}, {'9', 2, 2}, {'9', 5, 1},
    };
    for (const auto &c : cases) {
        tWaveD.displayCh = c.before;
        window->pageHandlerLog.clear();
        window->KeyCommandCh123Sub(c.key);
        EXPECT_EQ(tWaveD.displayCh, c.after) << char(c.key) << " on " << c.before;
        ASSERT_FALSE(window->pageHandlerLog.empty());
        EXPECT_EQ(window->pageHandlerLog.back().tag, 43);
    }
    // Not with a form open (the dispatcher holds the key), nor outside WFM.
    tWaveD.displayCh = 1;
    tDispQt.formNo = 3;
    last_mem_area.lstPanel.displayFullSize = 1;
    window->key_command('7');
    tDispQt.formNo = 0;
    EXPECT_EQ(tWaveD.displayCh, 1);
    win(0).pstDisplay.mode = 1;
    window->KeyCommandCh123Sub('7');
    EXPECT_EQ(tWaveD.displayCh, 1);
}

// The link key of the link already shown does nothing; a forced change
// applies it all the same.
TEST_F(KeyOperation, LinkKeyOfTheShownLinkOnlyWhenForced)
{
    board(0, 1);
    win(0).pstDisplay.inputNo = 0;
    activate(0);
    tWaveD.inputCh = 0;
    window->pageHandlerLog.clear();
    window->KeyCommandChannelSub(0, -1);
    EXPECT_TRUE(window->pageHandlerLog.empty());
    window->KeyCommandChannelSub(0, 0);
    ASSERT_FALSE(window->pageHandlerLog.empty());
    EXPECT_EQ(window->pageHandlerLog.front().tag, 41);
    // A window without a unit takes no link key.
    board(0, 63);
    window->pageHandlerLog.clear();
    window->KeyCommandChannelSub(1, -1);
    EXPECT_TRUE(window->pageHandlerLog.empty());
}

// Selecting window 1 sends the new active window (10) and then the display
// change (24); with a form open nothing happens.
TEST_F(KeyOperation, ScreenKeySelectsTheWindow)
{
    tDispQt.formNo = 3;  // the dispatcher holds the window key
    last_mem_area.lstPanel.displayFullSize = 1;
    window->key_command(SCREEN_KEY_F1 + 9);
    EXPECT_TRUE(sent(10).empty());
    tDispQt.formNo = 0;
    window->KeyCommandScreenSub(0, 1);
    EXPECT_EQ(last_mem_area.lstPanel.displayNo, 1);
    const std::vector<Set> all = sent();
    const auto select = std::find(all.begin(), all.end(), Set{10, 1, 1});
    ASSERT_NE(select, all.end());
    EXPECT_NE(std::find(select, all.end(), Set{24, 1, 0}), all.end());
}

// Clearing a capture: only a screen capture is cleared; all captures and
// dumps of every window on request.
TEST_F(KeyOperation, CaptureClearing)
{
    tCaptureD.target = 1;
    win(0).pstDisplay.captureDisplay = 1;
    window->CaptureClear();
    EXPECT_TRUE(sent(669).empty());
    EXPECT_EQ(win(0).pstDisplay.captureDisplay, 1);
    tCaptureD.target = 0;
    window->CaptureClear();
    EXPECT_EQ(sent(669), (std::vector<Set>{{669, 0, 0}}));
    EXPECT_EQ(win(0).pstDisplay.captureDisplay, 0);

    for (int w = 0; w < 4; w++)
        win(w).pstDisplay.captureDisplay = win(w).pstStatSdi.dumpMode = 1;
    window->CaptureClearAll();
    EXPECT_EQ(sent(952), (std::vector<Set>{{952, 0, 0}, {952, 1, 0}, {952, 2, 0}, {952, 3, 0}}));
    EXPECT_EQ(sent(669).size(), 5u);
    for (int w = 0; w < 4; w++)
        EXPECT_EQ(win(w).pstDisplay.captureDisplay + win(w).pstStatSdi.dumpMode, 0) << w;
}

// A window without a displayable unit shows the empty page; choosing an SDI
// input rebuilds its menus from its stored pages, which sends the stored
// picture and status modes again. An ordinary page needs no rebuild.
TEST_F(KeyOperation, InputForAWindowOnTheEmptyPageRebuildsItsMenus)
{
    board(0, 1);
    for (int w = 0; w < 4; w++)
        win(w).pstDisplay.inputNo = 3;  // no unit
    win(0).pstStatSdi.statusMode = 5;
    chRealDisp[0] = waveDummyMenu;
    activate(0);
    window->KeyCommandInputSub(0);
    EXPECT_EQ(sent(1119), (std::vector<Set>{{1119, 0, 5}}));

    const size_t mark = sent().size();
    chRealDisp[0] = waveTopMenu;
    activate(0);
    window->KeyCommandInputSub(0);
    EXPECT_TRUE(sent(1119, mark).empty());
}

// Back from an instrument-wide mode (SYSTEM), an SDI window in PICTURE whose
// gamma uses a loaded STOPLUX table restarts on its top page, picture mode 0
// (849); on a built-in gamma its page stays.
TEST_F(KeyOperation, ScreenKeyRestartsAPictureOnAStopluxTable)
{
    board(0, 1);
    for (int w = 0; w < 4; w++)
        win(w).pstDisplay.inputNo = 0;
    win(0).pstDisplay.mode = 2;
    win(0).pstPicture.mode = 3;
    activate(0);
    struct Case {
        int16_t loaded, table;
        std::vector<Set> picture;
    };
    for (const Case &c : {Case{1, 1, {{849, 0, 0}}}, Case{0, 1, {}}, Case{1, -1, {}}}) {
        const size_t mark = sent().size();
        std::fill(std::begin(tSlog.loaded), std::end(tSlog.loaded), 0);
        tSlog.loaded[1] = c.loaded;
        tSlog.tableOfWindow[0] = c.table;
        activate(0);
        window->KeyCommandScreenSub(8, 0);
        EXPECT_EQ(sent(849, mark), c.picture) << c.loaded << " " << c.table;
    }
    tSlog.loaded[1] = 0;
    tSlog.tableOfWindow[0] = -1;
}

} // namespace
