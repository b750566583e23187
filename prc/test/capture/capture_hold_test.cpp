// The hold state of the four window positions, the capture sequence and the
// frame-capture bracket, on a fake register space.

#include <chrono>
#include <cstdlib>

#include "c_core_act.h"
#include "c_core_cpuif.h"
#include "capture_fixture.h"
#include "rem_fixture.h"

namespace {

// Drives the hold display and the capture through the settings in shared memory and the flags in
// `manage`, and judges them by what reaches the fake registers. A case chooses layout, display and
// window modes, empties the write log with take_writes(), makes the call, and then checks the
// final register values or the order of the logged writes. Hold is the base; FrameHold and
// Sequence add the frame target and tie the windows to input slots, and RemoteCapture puts the
// remote command queue in front. Each SetUp runs its base's first, because it writes into the
// memory and registers prepared there.
const int WFM = 0, VECTOR = 1, PICTURE = 2, AUDIO = 3;
// Values of capture().display. With the frame target a window's own captureDisplay uses the same
// numbers: 1 gives the 0x110 of HOLD, 2 the 0x123 of BOTH.
const int REAL = 0, HOLD = 1, BOTH = 2;

// Each of the four positions has a mode and a level register, 4 addresses apart from one position
// to the next. The mode register is judged in two parts: the bits of 0x133 must follow the
// display, and the others must not change.
class Hold : public CaptureBoard {
protected:
    void SetUp() override
    {
        CaptureBoard::SetUp();
        // Bits outside the hold display's 0x133 are kept.
        for (int k = 0; k < 4; k++)
            set(CAP_WIN_MODE + 4 * k, 0xFFFF);
    }
    uint16_t mode_bits(int k) { return stored(CAP_WIN_MODE + 4 * k) & 0x133; }
    // After the 0xFFFF written in SetUp this has to stay 0xFECC.
    uint16_t mode_rest(int k) { return stored(CAP_WIN_MODE + 4 * k) & ~0x133; }
    uint16_t level(int k) { return stored(CAP_WIN_LEVEL + 4 * k); }
    uint16_t ctrl() { return stored(CAP_CTRL); }
};

struct ScreenCase {
    int capture_mode, display, mode;  // capture menu on, DISPLAY, the window's display mode
    // Expected results: the mode bits and the level, the same in all four positions, and the whole
    // capture control register.
    uint16_t bits, level, ctrl;
};

TEST_F(Hold, ScreenTargetLooksOfEveryPositionByDisplayAndMode)
{
    // HOLD gives 0x110 and BOTH 0x123; a PICTURE window lacks the 0x100 in both, which leaves
    // 0x010 and 0x023. AUDIO differs by its level, 0x442 instead of 0x440. Live is 0 with level
    // 0x444. With the capture menu off the window is live even though HOLD is chosen, and the
    // control register reads 0x880 instead of 0x400.
    const ScreenCase cases[] = {
        {1, HOLD, AUDIO, 0x110, 0x442, 0x400},   {1, HOLD, PICTURE, 0x010, 0x440, 0x400},
        {1, HOLD, WFM, 0x110, 0x440, 0x400},     {1, HOLD, VECTOR, 0x110, 0x440, 0x400},
        {1, BOTH, PICTURE, 0x023, 0x440, 0x400}, {1, BOTH, AUDIO, 0x123, 0x442, 0x400},
        {1, BOTH, WFM, 0x123, 0x440, 0x400},     {1, REAL, PICTURE, 0, 0x444, 0x400},
        {0, HOLD, AUDIO, 0, 0x444, 0x880},
    };
    // A single window fills all four positions, so each of them must follow window 1.
    single(1);
    for (const ScreenCase &c : cases) {
        SCOPED_TRACE("capture mode " + std::to_string(c.capture_mode) + ", display " + std::to_string(c.display) +
                     ", window mode " + std::to_string(c.mode));
        panel().captureMode = (int16_t)c.capture_mode;
        capture().display = (int16_t)c.display;
        win(1).pstDisplay.mode = (int16_t)c.mode;
        // Empties the log, so that the one 0 expected in CAP_SELECT belongs to this call.
        take_writes();
        ASSERT_EQ(c_core_cap_disp(0), 0);
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(mode_bits(k), c.bits) << "position " << k;
            EXPECT_EQ(mode_rest(k), 0xFFFF & ~0x133) << "position " << k;
            EXPECT_EQ(level(k), c.level) << "position " << k;
        }
        EXPECT_EQ(ctrl(), c.ctrl);
        EXPECT_EQ(values(take_writes(), CAP_SELECT), std::vector<uint16_t>{0});
    }
}

// Argument 1 overrides the HOLD setting. Modes and levels are those of REAL, but the control
// register stays at 0x400, where a closed capture menu would give 0x880.
TEST_F(Hold, ForcedLiveShowsEveryPositionLiveWithTheHoldRegister)
{
    single(0);
    panel().captureMode = 1;
    capture().display = HOLD;
    ASSERT_EQ(c_core_cap_disp(1), 0);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(mode_bits(k), 0);
        EXPECT_EQ(level(k), 0x444);
    }
    EXPECT_EQ(ctrl(), 0x400);
}

TEST_F(Hold, TwoWindowsOfThePairTwoAndThree)
{
    panel().captureMode = 1;
    capture().display = HOLD;
    win(2).pstDisplay.mode = PICTURE;
    win(3).pstDisplay.mode = AUDIO;
    // Either number selects the same pair, so both rounds expect the same registers: the even
    // positions take window 2, the odd ones window 3.
    for (int shown : {2, 3}) {
        two(shown);
        ASSERT_EQ(c_core_cap_disp(0), 0);
        for (int k : {0, 2}) {
            EXPECT_EQ(mode_bits(k), 0x010) << "position " << k << " takes window 2";
            EXPECT_EQ(level(k), 0x440);
        }
        for (int k : {1, 3}) {
            EXPECT_EQ(mode_bits(k), 0x110) << "position " << k << " takes window 3";
            EXPECT_EQ(level(k), 0x442);
        }
    }
}

TEST_F(Hold, FourWindowsEachPositionItsOwnWindow)
{
    four();
    panel().captureMode = 1;
    capture().display = BOTH;
    // PICTURE and AUDIO occur once each, so position 1 alone lacks the 0x100 and position 2 alone
    // has level 0x442.
    const int modes[4] = {WFM, PICTURE, AUDIO, VECTOR};
    const uint16_t bits[4] = {0x123, 0x023, 0x123, 0x123}, levels[4] = {0x440, 0x440, 0x442, 0x440};
    for (int w = 0; w < 4; w++)
        win(w).pstDisplay.mode = (int16_t)modes[w];
    ASSERT_EQ(c_core_cap_disp(0), 0);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(mode_bits(k), bits[k]) << "position " << k;
        EXPECT_EQ(level(k), levels[k]) << "position " << k;
    }
}

// With the frame target each window's own captureDisplay asks for the held frame. All windows
// start on slot 0, link A; the arguments of show() are window, slot and link.
class FrameHold : public Hold {
protected:
    void SetUp() override
    {
        Hold::SetUp();
        capture().target = 1;
        plug_sdi(0);
        for (int w = 0; w < 4; w++)
            show(w, 0, 0);
    }
};

TEST_F(FrameHold, ASingleWfmWindowWithSpecialDisplayThreeIsLive)
{
    single(0);
    win(0).pstDisplay.mode = WFM;
    win(0).pstDisplay.captureDisplay = 1;
    win(0).pstWfm.spSingle = 0;
    ASSERT_EQ(c_core_cap_disp(0), 0);
    EXPECT_EQ(mode_bits(0), 0x110) << "held";
    EXPECT_EQ(level(0), 0x440);
    EXPECT_EQ(ctrl(), 0x400);

    // The one setting changed since the held result above, so it alone makes the window live.
    win(0).pstWfm.spSingle = 3;
    ASSERT_EQ(c_core_cap_disp(0), 0);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(mode_bits(k), 0);
        EXPECT_EQ(level(k), 0x444);
    }
    EXPECT_EQ(ctrl(), 0x880);
    EXPECT_EQ(manage.cap_frm_enable_window[0], 1) << "the window still holds its frame";
}

TEST_F(FrameHold, WindowsWithoutAStoredFrameOrBeyondPictureModeAreLive)
{
    four();
    // The same request in every window, so the differences below come from elsewhere: windows 0
    // and 1 get both pictures, window 2 is live for its AUDIO mode and window 3 for want of a
    // frame.
    for (int w = 0; w < 4; w++)
        win(w).pstDisplay.captureDisplay = 2;
    win(1).pstDisplay.mode = PICTURE;
    win(2).pstDisplay.mode = AUDIO;
    show(3, 1, 1);
    manage.comm->frmCapStoreEnable[1][1] = 1;  // no frame stored for slot 1, link B
    // Both flags are set beforehand to tell the two live windows apart: only the one without a
    // frame loses its flag.
    manage.cap_frm_enable_window[2] = manage.cap_frm_enable_window[3] = 1;
    ASSERT_EQ(c_core_cap_disp(0), 0);
    const uint16_t bits[4] = {0x123, 0x023, 0, 0}, levels[4] = {0x440, 0x440, 0x444, 0x444};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(mode_bits(k), bits[k]) << "position " << k;
        EXPECT_EQ(level(k), levels[k]) << "position " << k;
    }
    EXPECT_EQ(manage.cap_frm_enable_window[2], 1) << "an AUDIO window keeps its flag";
    EXPECT_EQ(manage.cap_frm_enable_window[3], 0) << "no stored frame: the flag goes";
}

// Status bit 12 reads as busy and the fixture's engine does not clear it, so the wait runs out.
// The messages come from the inside out, first the check and then its caller.
TEST_F(Hold, AnEngineThatStaysBusyFailsTheHoldChange)
{
    set(CAP_STATUS, 0x1000);
    take_writes();
    // Only a lower limit is checked, so a slow machine does not fail the case. The run really
    // takes these 4.5 seconds or more.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_cap_disp(0), -1); }),
              "ERROR!:c_core_cap_check() [02]\nERROR!:c_core_cap_disp() [01]\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
    // The wait comes before the registers are touched: after the failure position 0's level has
    // not been written.
    EXPECT_TRUE(values(take_writes(), CAP_WIN_LEVEL).empty());
}

// ---- the capture sequence --------------------------------------------------------------

class Sequence : public Hold {
protected:
    void SetUp() override
    {
        Hold::SetUp();
        capture().target = 1;  // the frame target: no X screen grab
        plug_sdi(0);
        for (int w = 0; w < 4; w++)
            show(w, 0, 0);
        // Slot 0's memories answer; link A holds a frame, link B none.
        set(reg(0, 0xA000), 1);
        set(reg(0, 0xA800), 1);
        // The two registers above are set before this check looks for the slot's memories. The 0
        // stored next marks a frame on link A; window 3 then moves to link B and becomes the one
        // window without a frame.
        c_core_cap_frm_init_check(0);
        manage.comm->frmCapStoreEnable[0][0] = 0;
        show(3, 0, 1);
        four();
    }
    // The commands written to link A's and link B's frame memory.
    std::vector<uint16_t> link_commands(const std::vector<Write> &w, int link)
    {
        // Link B's command register lies 0x800 above link A's.
        return values(w, reg(0, link ? 0xA802 : 0xA002));
    }
    // The index of the first write at or after `from` that matches.
    static size_t find(const std::vector<Write> &w, size_t from, uint32_t addr, uint16_t mask, uint16_t value)
    {
        // Returns w.size() when nothing matches, and a search started from there finds nothing
        // either. In a chain of searches, one final check that the last index is below w.size()
        // therefore proves that every step was found, in that order.
        for (size_t i = from; i < w.size(); i++)
            if (w[i].addr == addr && (w[i].value & mask) == value)
                return i;
        return w.size();
    }
};

TEST_F(Sequence, FrameCaptureRequestsAcknowledgesAndPlaysOutTheStoredFrames)
{
    take_writes();
    ASSERT_EQ(c_core_capture(), 0);
    const std::vector<Write> w = take_writes();
    // Level 0x400 marks the capture being taken; 0x444, looked for after the acknowledge, is the
    // live level. The four searches each start at the result of the one before.
    const size_t taking = find(w, 0, CAP_WIN_LEVEL, 0xFFFF, 0x400);
    const size_t request = find(w, taking, CAP_CTRL, 0xFFFF, CAP_REQUEST);
    const size_t ack = find(w, request, CAP_CTRL, CAP_ACK, CAP_ACK);
    const size_t live = find(w, ack, CAP_WIN_LEVEL, 0xFFFF, 0x444);
    EXPECT_LT(find(w, taking, CAP_SELECT, 0xFFFF, 0), request);
    EXPECT_LT(live, w.size()) << "the hold state follows the settings again";
    // Windows 0-2 share slot 0's link A: played out once (the prepare
    // sequence, then 0x1000) before the request, switched back once after.
    const std::vector<uint16_t> prepare = {0x0020, 0x0400, 0x2A00, 0x4000};
    // Nine commands in all: four to prepare, 0x1000 to play out, and the same four to switch back.
    // Three windows use this link, so playing out once per window would give more.
    std::vector<uint16_t> expected = prepare;
    expected.push_back(0x1000);
    expected.insert(expected.end(), prepare.begin(), prepare.end());
    EXPECT_EQ(link_commands(w, 0), expected);
    EXPECT_TRUE(link_commands(w, 1).empty()) << "window 3's slot and link hold no frame";
    // Searching on from play + 1 below skips the 0x4000 of the first prepare sequence and finds
    // the one that ends the switch back.
    const size_t play = find(w, 0, reg(0, 0xA002), 0xFFFF, 0x1000);
    EXPECT_LT(taking, play);
    EXPECT_LT(play, request);
    EXPECT_LT(ack, find(w, play + 1, reg(0, 0xA002), 0xFFFF, 0x4000)) << "switched back after the acknowledge";
}

// The window's capture display turned on (id 669 with 1): the waveform
// display goes off (bit 7 of the display control) before the capture is
// requested and comes back on once it is taken; turned off, no capture.
TEST_F(Sequence, CaptureDisplayTakesACaptureWithTheWaveformOffAndRestoresIt)
{
    for (int16_t on : {1, 0}) {
        SCOPED_TRACE(on ? "captureDisplay 1" : "captureDisplay 0");
        set(PLAT_DISP_CTRL, 0x01);
        // Both rounds send the same message with an empty value; the setting stored here decides
        // whether a capture follows.
        win(1).pstDisplay.captureDisplay = on;
        take_writes();
        GUI_MSG_UNI v{};
        EXPECT_EQ(interpret_act(669, 1, &v), 0);
        const std::vector<Write> w = take_writes();
        const size_t request = find(w, 0, CAP_CTRL, 0xFFFF, CAP_REQUEST);
        if (!on) {
            EXPECT_EQ(request, w.size()) << "nothing captured";
            EXPECT_EQ(stored(PLAT_DISP_CTRL), 0x01);
            continue;
        }
        // The masks look at bit 7 alone, whatever the other bits of the written value are. The
        // 0x01 set at the start serves to show that those come through unchanged.
        const size_t off = find(w, 0, PLAT_DISP_CTRL, 0x80, 0x80);
        const size_t ack = find(w, request, CAP_CTRL, CAP_ACK, CAP_ACK);
        EXPECT_LT(off, request) << "the waveform display off before the request";
        EXPECT_LT(ack, w.size());
        EXPECT_LT(ack, find(w, ack, PLAT_DISP_CTRL, 0x80, 0)) << "and on again after the capture";
        EXPECT_EQ(stored(PLAT_DISP_CTRL), 0x01) << "the other bits as they were";
    }
}

TEST_F(Sequence, ACaptureThatNeverCompletesSwitchesEverythingBack)
{
    // The fixture's engine now ignores the request and status bit 13 never rises, so the capture
    // waits until its time-out.
    silent = true;
    take_writes();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_capture(), -1); }), "") << "a time-out prints nothing";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
    const std::vector<Write> w = take_writes();
    // The frames are played out before the request, so a time-out finds the link in playback; the
    // switch back has to happen on this path as well.
    const size_t play = find(w, 0, reg(0, 0xA002), 0xFFFF, 0x1000);
    EXPECT_LT(play, w.size()) << "played out";
    EXPECT_LT(find(w, play, reg(0, 0xA002), 0xFFFF, 0x4000), w.size()) << "and switched back";
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(level(k), 0x444) << "position " << k << " is not left capturing";
    // Infinite persistence held (bit 1) and then resumed.
    EXPECT_EQ(values(w, 0x90).back() & 2, 0);
}

TEST_F(Sequence, ARemoteDisplayCommandOnlyReappliesTheHoldState)
{
    // The flag is good for one call: c_core_capture clears it, and the next call would capture
    // normally.
    manage.remote_capture_enable = 1;
    take_writes();
    ASSERT_EQ(c_core_capture(), 0);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(manage.remote_capture_enable, 0u);
    EXPECT_EQ(find(w, 0, CAP_CTRL, 0xFFFF, CAP_REQUEST), w.size()) << "nothing captured";
    // One write to position 1's level register means one pass over the hold state. A capture would
    // write it first for the taking and again afterwards.
    EXPECT_EQ(values(w, CAP_WIN_LEVEL + 4).size(), 1u);
}

TEST_F(Sequence, TenFailedGrabsEndTheScreenCapture)
{
    // Target 0 needs a grab of the X screen, which comes before the engine is asked; when it fails
    // no request is written.
    capture().target = 0;
    setenv("DISPLAY", ":97", 1);  // no X server there
    take_writes();
    std::string expected;
    // One message for each of the ten attempts, and a single error line from c_core_capture after
    // the last.
    for (int n = 0; n < 10; n++)
        expected += "Cannot make /tmp/cap_xga.bmp !!\n";
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_capture(), -1); }), expected + "ERROR!:c_core_capture()\n");
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(find(w, 0, CAP_CTRL, 0xFFFF, CAP_REQUEST), w.size());
    EXPECT_EQ(ctrl(), 0x880) << "outside the capture menu the hold state is normal running again";
    EXPECT_FALSE(exists("/tmp/cap_xga.bmp"));
}

// MAKE CAPTURE answers once the capture has run: "ERR 3" when the screen
// grab fails, "OK" when a capture display only reapplies the hold state.
class RemoteCapture : public RemoteQueues<Sequence> {};

TEST_F(RemoteCapture, MakeCaptureAnswersErr3WhenTheScreenGrabFails)
{
    capture().target = 0;
    setenv("DISPLAY", ":97", 1);  // no X server there
    EXPECT_EQ(command({"MAKE", "CAPTURE"}), "ERR 3");
    EXPECT_NE(printed.find("Cannot make /tmp/cap_xga.bmp !!"), std::string::npos) << printed;
    // Target and DISPLAY are still those of the failed grab, so "OK" can only mean that no grab
    // was tried.
    manage.remote_capture_enable = 1;
    EXPECT_EQ(command({"MAKE", "CAPTURE"}), "OK") << printed;
}

// ---- the frame-capture bracket and the start state -----------------------------------

TEST_F(Sequence, ASettingChangeOverAHeldFrameCapturesAnew)
{
    // Window 1 is the one shown and its flag says that it holds a frame; both are needed for the
    // bracket to open.
    single(1);
    manage.cap_frm_enable_window[1] = 1;
    manage.gui_wave_disp_cont = 1;
    take_writes();
    // A setting change would stand between the two calls. None is made here, so the new capture
    // comes from the bracket itself.
    c_core_cap_flm_pre(1);
    EXPECT_EQ(manage.cap_frm_enable, 1);
    EXPECT_EQ(stored(0x14) & 0x80, 0x80) << "waveform display off";
    c_core_cap_flm_post(1);
    EXPECT_EQ(manage.cap_frm_enable, 0);
    EXPECT_EQ(stored(0x14) & 0x80, 0) << "and on again";
    const std::vector<Write> w = take_writes();
    EXPECT_LT(find(w, 0, CAP_CTRL, 0xFFFF, CAP_REQUEST), w.size()) << "a new frame";

    // The flag moves to a window outside the layout, and the same call must now leave
    // cap_frm_enable at 0.
    manage.cap_frm_enable_window[1] = 0;
    manage.cap_frm_enable_window[2] = 1;  // not shown in the single layout
    c_core_cap_flm_pre(1);
    EXPECT_EQ(manage.cap_frm_enable, 0);
}

TEST_F(Sequence, TheStartStateIsLiveUnlessARemoteRefreshRuns)
{
    // Everything the start state resets is set to something else first. The call during a remote
    // refresh must leave it alone, and the second call, on the same values, must clear it.
    capture().display = BOTH;
    win(2).pstDisplay.captureDisplay = 1;
    manage.cap_frm_enable_window[2] = manage.cap_frm_enable = 1;
    manage.remote_gui_refresh = 1;
    c_core_cap_init();
    EXPECT_EQ(capture().display, BOTH);
    EXPECT_EQ(manage.cap_frm_enable, 1);
    manage.remote_gui_refresh = 0;
    c_core_cap_init();
    EXPECT_EQ(capture().display, REAL);
    EXPECT_EQ(win(2).pstDisplay.captureDisplay, 0);
    EXPECT_EQ(manage.cap_frm_enable_window[2], 0);
    EXPECT_EQ(manage.cap_frm_enable, 0);
}

}  // namespace
