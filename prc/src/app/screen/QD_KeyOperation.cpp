// The larger key actions: choosing the input, the link and the waveform
// channels of the active window, selecting the active window, the soft keys,
// clearing a frozen capture, and the searches that bind the audio and eye
// units to the window that shows their SDI input.

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum : unsigned short {
    P_DISPLAY_NO = 10, P_CAPTURE_SHOW = 27, P_DISPLAY_CHANGE = 24, P_AUDIO_REL_SLOT = 496,
    P_AUDIO_REL_WINDOW = 497, P_AUDIO_REL_AB = 498, P_EYE_REL_SLOT = 556, P_CAPTURE_DISPLAY = 669,
    P_DUMP_MODE = 952, P_AUDIO_DISPLAY_MODE = 1179,
};
// Waveform page items run through TagExec.
enum { TAG_CS_INPUT_CH = 28, TAG_CS_DISPLAY_CH = 30, TAG_CS_EXT_REF = 31, TAG_CS_INPUT = 32, TAG_INPUT_CH = 41,
       TAG_DISPLAY_CH = 43, TAG_EXT_REF = 44, TAG_INPUT = 45 };

T_AUDIO_CONFIG &audio_config(short s) { return last_mem->lstConfigInput[s].pstAudConfig; }
T_EYE_CONFIG &eye_config(short s) { return last_mem->lstConfigInput[s].pstEyeConfig; }

bool audio_unit(short type) { return type == ID_AUDIO || type == ID_AUDIO_LOUDNESS; }
// GetSlot can give a number outside 0..3, so slot numbers pass this test before they index the
// four lstConfigInput entries.
bool is_slot(short s) { return s >= 0 && s < 4; }

// The first input slot holding a unit the test accepts; 4 when none does.
short first_slot(bool (*accept)(short type))
{
    short s = 0;
    // Only the low six bits of idSlot are the unit type the test sees. The bound is checked first,
    // so idSlot[4] is never read; callers must likewise rule out the result 4 before using it as
    // an index.
    while (s < 4 && !accept(last_mem->lstBoadId.idSlot[s] & 0x3F))
        s++;
    return s;
}
bool eye_unit(short type) { return type == ID_EYE; }

// The waveform channel selection after channel key '7', '8' or '9', by the
// selection before it (-1 none, 0..2 one channel, 3 1+2, 4 1+3, 5 2+3, 6 all).
const int8_t CHANNEL_TOGGLE[3][8] = {
    {0, 0, 3, 4, 1, 2, 6, 5},  // '7': channel 1
    {1, 3, 1, 5, 0, 6, 2, 4},  // '8': channel 2
    {2, 4, 5, 2, 6, 0, 1, 3},  // '9': channel 3
};

} // namespace

void MainWindow::KeyCommandUnitKeySub(short slot)
{
    // Taken before KeyCommandInputSub overwrites the window's input, because the comparison of old
    // and new unit further down needs both slots.
    const short prev = GetSlot(-1);
    optionRowFlag = 0;
    const short source = last_mem->lstSystem.sourceMode;
    // With source mode 0 a slot is refused unless its status is 1 or it holds an audio unit. Modes
    // 1 and 2 accept any of the slots, and every other mode refuses the key.
    if (source == 0) {
        if (GetIdStatusSlot(slot) != 1 && !audio_unit(GetIdSub(slot)))
            return IgnoreKey();
    } else if (source != 1 && source != 2) {
        return IgnoreKey();
    }
    FunctionPopClear(0);
    KeyCommandInputSub(slot);
    // An eye display cannot pass between an SDI or MPEG unit and a 3G-SDI unit.
    const short before = GetIdSub_Real(prev), after = GetIdSub_Real(slot);
    const bool plain_before = before == ID_SDI || before == ID_MPEG, plain_after = after == ID_SDI || after == ID_MPEG;
    // The mode is read after the switch, so this acts only if the window still shows EYE, for
    // example when going from an SDI slot to a 3G one. The 'W' is pressed inside the running key's
    // frame, so it runs at once instead of queueing and does not count towards the service-menu
    // sequence.
    if (GetDispMode(1, -1) == MODE_EYE && ((plain_before && after == ID_3G) || (before == ID_3G && plain_after)))
        key_command('W');
}

// Puts a slot on the active window. With source mode 0 the other three windows are rebuilt as
// well; otherwise only the active one is.
void MainWindow::KeyCommandInputSub(short slot)
{
    const short cur = GetWindow(-1);
    SetDispMode(GetDispMode(1, -1), -1, 1);
    ParamCopy(-1, -1);
    tDisplay.inputNo = slot;
    // The slot goes into both the menu copy and the window's preset before ParamIpcSet, and the
    // tag below is chosen by the type of the unit now selected.
    window_data(cur).pstDisplay.inputNo = slot;
    ParamIpcSet(cur);
    const bool shared = last_mem->lstSystem.sourceMode == 0;
    if (shared)
        ExtParamSet(cur);
    TagExec(1, GetId(-1) == ID_COMPOSITE ? TAG_CS_INPUT : TAG_INPUT, nullptr, 0);
    if (realDisp == waveDummyMenu)
        MakeDisp2Menu(-1);
    // The audio or eye binding is renewed for the mode the window had, then InputModeSelect moves
    // the window to a mode its new unit can show, and SetModeDisplay brings up the menu for the
    // result.
    auto rebuild = [this](short w, char close) {
        const short mode = GetDispMode(1, w);
        if (mode == MODE_AUDIO)
            SerachAudioMode(w);
        else if (mode == MODE_EYE)
            SerachEyeMode(w);
        InputModeSelect(w);
        menuExec(0, 255, close);
        SetModeDisplay(w);
    };
    if (!shared) {
        rebuild(-1, -1);
    } else {
        // Visits the other windows first and the active one last: with cur = 1 the order is 0, 2,
        // 3, 1. The last pass therefore leaves displayNo on the window that was active before.
        for (short j = 0; j <= 4; j++) {
            const short w = j < 4 ? j : cur;
            if (j < 4 && j == cur)
                continue;
            ParamIpcSet(w);
            // The rebuild makes calls with -1, meaning the active window, so each window has to be
            // the active one while its turn lasts.
            tPanel.displayNo = last_mem->lstPanel.displayNo = w;
            rebuild(w, 0);
        }
        // Each SerachAudioMode in the loop may have bound the audio unit to another window's slot,
        // so the binding to the chosen input is set once more after the loop.
        ForceSetAudioInput(tDisplay.inputNo);
    }
    CaptureClear();
}

// Moves a window out of a mode its unit cannot show. Audio and eye units force their own mode, and
// a composite unit keeps WFM, VECTOR, PICTURE or STATUS and otherwise falls back to WFM, so EYE
// becomes WFM. Windows with other units keep their mode.
void MainWindow::InputModeSelect(short window)
{
    const short w = GetWindow(window), type = GetId(w);
    if (audio_unit(type)) {
        SerachAudioMode(w);
        tAudioD.displayMode = window_data(w).pstAudio.displayMode = 0;
        SetDispMode(MODE_AUDIO, w, 1);
        menuExec(0, 255, -1);
    } else if (type == ID_EYE) {
        SerachEyeMode(w);
        SetDispMode(MODE_EYE, w, 1);
        menuExec(0, 255, -1);
    } else if (type == ID_COMPOSITE) {
        const short mode = GetDispMode(1, w);
        if (mode != MODE_WFM && mode != MODE_VECTOR && mode != MODE_PICTURE && mode != MODE_STATUS) {
            SetDispMode(MODE_WFM, w, 1);
            menuExec(0, 255, -1);
        }
    }
}

// Shows the menu that fits the window's unit and mode. The type and mode are read from the given
// window but set with -1 on the active one, so a caller passing another window must make it active
// first, as KeyCommandInputSub does.
void MainWindow::SetModeDisplay(short window)
{
    const short w = GetWindow(window), type = GetId(w);
    if (type == ID_NONE || type == ID_EYE) {
        realDisp = waveDummyMenu;
        TagExec(0, 255, nullptr, 0);
        menuExec(1, 255, -1);
        return;
    }
    if (audio_unit(type)) {
        SetDispMode(MODE_AUDIO, -1, 1);
        menuExec(1, 255, -1);
        return;
    }
    if (type != ID_SDI && type != ID_COMPOSITE && type != ID_MPEG)
        return;
    const short mode = GetDispMode(1, w);
    switch (mode) {
    case MODE_WFM:
    case MODE_VECTOR:
    case MODE_EYE:
    case MODE_PICTURE:
        SetDispMode(mode, -1, 1);
        menuExec(1, 255, -1);
        if (mode == MODE_PICTURE && type == ID_SDI) {
            PictureModeSet(0, -1);
            disp_scale(w, -1);
        }
        break;
    case MODE_AUDIO:
        // The audio display goes back to 0 in the menu copy, the window's preset and, by the
        // parameter, in c_core; the three have to agree.
        tAudioD.displayMode = window_data(w).pstAudio.displayMode = 0;
        send_parameter(P_AUDIO_DISPLAY_MODE, w, 0);
        SetDispMode(MODE_AUDIO, -1, 1);
        menuExec(1, 255, -1);
        break;
    case MODE_STATUS:
        SetDispMode(MODE_STATUS, -1, 1);
        menuExec(1, 255, -1);
        if (type == ID_SDI) {
            StatusModeSet(0, -1);
            disp_scale(w, -1);
        } else if (type == ID_MPEG) {
            MpegStatusModeSet(0);
        }
        break;
    default:
        break;
    }
}

// Binds the first audio unit to the slot the window shows, and takes AUDIO away from the other
// windows. With the audio unit in slot 2 and the window on slot 0, slot 2's relSlot becomes 0 and
// the other slots keep -1, which stands for no binding.
void MainWindow::SerachAudioMode(short window)
{
    const short w = GetWindow(window), type = GetId(w);
    if (type != ID_SDI && type != ID_MPEG && !audio_unit(type))
        return;
    for (short s = 0; s < 4; s++) {
        T_AUDIO_CONFIG &a = audio_config(s);
        a.relSlot = -1, a.relSlot_Ab = 0, a.relSlot_Window = 0;
    }
    const short unit = first_slot(audio_unit), own = GetSlot(w);
    for (short j = 0; j < 4; j++) {
        if (j != w && GetDispMode(1, j) == MODE_AUDIO)
            ModeChangeWaveform(j);  // only one window shows AUDIO
        // No binding is made when there is no audio unit (unit is 4) or when the window shows the
        // audio unit itself.
        if (j == w && unit < 4 && unit != own) {
            T_AUDIO_CONFIG &a = audio_config(unit);
            a.relSlot = own, a.relSlot_Ab = GetAb(w, 0), a.relSlot_Window = w;
        }
    }
    tAudioConfigD.relSlot = is_slot(own) ? audio_config(own).relSlot : -1;
    // All four slots are sent, not just the bound one, so that a binding cleared above is
    // withdrawn in c_core too.
    for (short s = 0; s < 4; s++)
        send_parameter(P_AUDIO_REL_SLOT, s, audio_config(s).relSlot);
    for (short s = 0; s < 4; s++)
        send_parameter(P_AUDIO_REL_AB, s, audio_config(s).relSlot_Ab);
    for (short s = 0; s < 4; s++)
        send_parameter(P_AUDIO_REL_WINDOW, s, audio_config(s).relSlot_Window);
    AudioForceSetLissaSingle(GetWindow(-1));
}

// The light counterpart of SerachAudioMode for a change of link: slot and window stay bound as
// they are, and only the A/B value of the audio unit is renewed and sent.
void MainWindow::SerachAudioModeAb(short window)
{
    const short w = GetWindow(window), type = GetId(w);
    if ((type != ID_SDI && type != ID_MPEG) || GetDispMode(1, w) != MODE_AUDIO)
        return;
    const short unit = first_slot(audio_unit);
    // The test for 4 must come before audio_config(unit), which has only the slots 0..3.
    if (unit == 4 || unit == GetSlot(w))
        return;
    audio_config(unit).relSlot_Ab = GetAb(w, 0);
    send_parameter(P_AUDIO_REL_AB, unit, audio_config(unit).relSlot_Ab);
}

// Binds the first audio unit to a slot whatever mode the windows are in. Unlike SerachAudioMode it
// also accepts the audio unit's own slot, and it leaves the A/B and window values alone.
void MainWindow::ForceSetAudioInput(short slot)
{
    const short type = GetIdSub(slot);
    if (type != ID_SDI && type != ID_MPEG && !audio_unit(type))
        return;
    for (short s = 0; s < 4; s++)
        audio_config(s).relSlot = -1;
    if (first_slot(audio_unit) < 4)
        audio_config(first_slot(audio_unit)).relSlot = slot;
    tAudioConfigD.relSlot = is_slot(slot) ? audio_config(slot).relSlot : -1;
    for (short s = 0; s < 4; s++)
        send_parameter(P_AUDIO_REL_SLOT, s, audio_config(s).relSlot);
}

void MainWindow::SerachEyeMode(short window)
{
    const short w = GetWindow(window), type = GetId(w), own = GetSlot(w);
    // Item and count are taken before other windows may be switched to the waveform below; PushEye
    // gets these earlier values.
    short item = GetEyeItemSearch(w, window_data(w).pstEye.eyeDisplay), count = GetEyeWindowSearch(w);
    if (type == ID_SDI || type == ID_MPEG) {
        for (short s = 0; s < 4; s++)
            eye_config(s).relSlot = -1;
        const short unit = first_slot(eye_unit);
        for (short j = 0; j < 4; j++) {
            // With an eye unit below version 2, or on an MPEG input, only one window can show EYE,
            // so the others fall back to the waveform.
            if (j != w && GetDispMode(1, j) == MODE_EYE && (GetEyeVer(w) < 2 || type == ID_MPEG))
                ModeChangeWaveform(j);
            if (j == w && unit < 4 && unit != own)
                eye_config(unit).relSlot = own;
        }
    }
    // A newer eye unit lets windows share it; a 3G input beside a 3G eye
    // unit settles twice.
    if (GetEyeVer(w) >= 2) {
        PushEye(w, count, item);
        if (GetId_Real(-1) == ID_3G && GetRealIdSearch(ID_EYE_NEW)) {
            item = GetEyeItemSearch(w, window_data(w).pstEye.eyeDisplay);
            count = GetEyeWindowSearch(w);
            PushEye(w, count, item);
        }
    }
    // The menu copy follows the entry of the window's own slot, or -1 when the window has no valid
    // slot.
    tEyeConfigD.relSlot = is_slot(own) ? eye_config(own).relSlot : -1;
    for (short s = 0; s < 4; s++)
        send_parameter(P_EYE_REL_SLOT, s, eye_config(s).relSlot);
}

// Takes a window other than the caller's out of AUDIO or EYE. Its waveform menu is the one of the
// option page set chosen by topPageSetFlag; an audio unit gets the dummy menu.
void MainWindow::ModeChangeWaveform(short w)
{
    chRealDisp[w] = audio_unit(GetId(w)) ? waveDummyMenu : topPageSetFlag == 1 ? waveTopMenu : waveTopMenu2;
    RecallMenuDataMake(w, chRealDisp[w], -1);
    SetDispModeSub(MODE_WFM, w, 1);
    const T_PANEL &p = last_mem->lstPanel;
    // Unless displayMultiMode is 1, only the pair of windows holding the active one counts, 0 and
    // 1 or 2 and 3. With displayNo 3, window 2 has its scale redrawn and window 1 does not.
    const bool visible = p.displayMultiSel != 1 && (p.displayMultiMode == 1 || (w < 2) == (p.displayNo < 2));
    if (visible)
        disp_scale(w, -1);
}

void MainWindow::ExtParamSet(short window)
{
    const short type = GetId(window);
    if (type == ID_COMPOSITE)
        TagExec(1, TAG_CS_EXT_REF, nullptr, 0);
    else if (type == ID_SDI || type == ID_MPEG)
        TagExec(1, TAG_EXT_REF, nullptr, 0);
}

// Selects the link (0 or 1 from the link keys) of the active window. A mode of -1 means a key
// press, which must pass the checks below; any other value skips them.
void MainWindow::KeyCommandChannelSub(short link, short mode)
{
    const short cur = GetWindow(-1), type = GetId(-1);
    if (mode == -1) {
        if (type == ID_NONE)
            return IgnoreKey();
        const short m0 = GetDispMode(0, -1);
        const bool debug_page = realDisp == debugTopMenu || realDisp == debugJitterMenu;
        if ((m0 <= MODE_EYE || m0 == MODE_CAPTURE || m0 == 8 || m0 == 10 || debug_page) && GetAb(1) == 2)
            return IgnoreKey();
        if (m0 == MODE_MEMORY || (m0 == MODE_DEBUG && !debug_page))
            return IgnoreKey();
        // Returns without IgnoreKey, so the key's frame ends as carried out, not as refused.
        if (GetAb(0) == link)
            return;  // the link asked for is shown
    }
    FunctionPopClear(0);
    short tag = TAG_INPUT_CH;
    if (type == ID_COMPOSITE) {
        tAnalogConfigD.inputCh = link;
        tag = TAG_CS_INPUT_CH;
    } else {
        if (realDisp == debugTopMenu)
            comm->debugEyeFlag = 1;
        (type == ID_MPEG ? tMpegWfmD.inputCh : tWaveD.inputCh) = link;
    }
    TagExec(1, tag, nullptr, 0);
    MainMenuDisply(255, realDisp, -1);
    // The audio unit, and a newer eye unit below, are bound by link as well as by slot, so they
    // must follow the change.
    SerachAudioModeAb(-1);
    if (type != ID_SDI && type != ID_MPEG)
        return;
    if (GetEyeVer(-1) >= 2 && GetDispMode(1, -1) == MODE_EYE)
        SerachEyeMode(-1);
    if (last_mem->lstCapture.target == 1) {
        const short s = GetSlot(-1), shown = GetAb(0);
        // Both indexes are checked before the table of stored frames is read, since GetAb can also
        // give 2. If a frame is stored for the link now shown, the window's capture display is
        // cleared.
        if (is_slot(s) && shown >= 0 && shown < 2 && comm->frmCapStoreEnable[s][shown] != 0)
            CaptureClearFrame(cur);
        else
            TagExec(0, 30, nullptr, 7);
    }
}

void MainWindow::KeyCommandCh123Sub(int key)
{
    // Keeps the table row, key - '7', within 0..2.
    if (key < '7' || key > '9')
        return IgnoreKey();
    const short m0 = GetDispMode(0, -1);
    if (m0 != MODE_WFM && !(m0 == MODE_CAPTURE && GetDispMode(1, -1) == MODE_WFM))
        return IgnoreKey();
    const short type = GetId(-1);
    int16_t *channels = type == ID_COMPOSITE ? &tCsWfmD.displayCh : type == ID_MPEG ? &tMpegWfmD.displayCh
                                                                                     : &tWaveD.displayCh;
    // The selection plus 1 is the table column, so -1..6 must hold to stay in 0..7. Key '8' on
    // channel 1 alone (0) reads row 1, column 1 and gives 3, channels 1+2; pressed again it reads
    // column 4 and gives 0. The only channel left stays on: '7' on 0 gives 0.
    if (*channels < -1 || *channels > 6)
        return IgnoreKey();
    *channels = CHANNEL_TOGGLE[key - '7'][*channels + 1];
    TagExec(1, type == ID_COMPOSITE ? TAG_CS_DISPLAY_CH : TAG_DISPLAY_CH, nullptr, 0);
}

void MainWindow::KeyCommandScreenSub(short m0, short window)
{
    if (window < 0 || window > 3)
        return IgnoreKey();
    FunctionPopClear(0);
    // A mode above EYE is left first, while the old window is still active, so that its own mode
    // and menu are restored before the change.
    if (m0 > MODE_EYE) {
        RecallMenuDataGet(-1);
        const short mode = GetDispMode(1, -1);
        SetDispMode(mode, -1, 1);
        if (mode == MODE_PICTURE && GetId(-1) == ID_SDI && SlogTableOfWindow(GetWindow(-1)) >= 0) {
            PictureModeSet(0, -1);
            menuExec(0, 255, -1);
        } else if (mode == MODE_STATUS) {
            if (RealDispMenuCheck(1, GetWindow(-1)) == 1) {
                StatusModeSet(0, -1);
                if (GetId(-1) == ID_MPEG)
                    MpegStatusModeSet(0);
                menuExec(0, 255, -1);
            } else {
                menuExec(1, 255, -1);
            }
        }
    }
    ParamCopy(-1, -1);
    ParamIpcSet(window);
    // The turning point of the order: calls with -1 above work on the window being left, those
    // below on the new one. Moving this line would apply one window's settings to the other.
    tPanel.displayNo = last_mem->lstPanel.displayNo = window;
    ParamCopy(window, -1);
    send_parameter(P_DISPLAY_NO, window, window);
    FunctionPopClear(0);
    SetGeometryFrameSize();
    TagExec(1, 0, nullptr, 255);
    MainMenuDisply(255, realDisp, -1);
    disp_scale_all();
    send_parameter(P_DISPLAY_CHANGE, window, 0);
    CaptureClear();
}

void MainWindow::KeyCommandFunctionSub(short m0, short n)
{
    if ((m0 == MODE_WFM || m0 == MODE_VECTOR) && optionRowFlag == 1) {
        // The option editor: the source entry under its cursor goes onto
        // option key n.
        if (n < 6 && topSubDisp) {
            MenuOptionCopy(n, topSubDisp[optionColumn], m0);
            MainMenuDisply(255, realDisp, 1);
        }
        return;
    }
    MenuDisp(n, 0);
}

void MainWindow::CaptureClearFrame(short window)
{
    const short w = GetWindow(window);
    window_data(w).pstDisplay.captureDisplay = 0;
    // tDisplay is the active window's copy, so it is changed only when that window is the one
    // cleared.
    if (w == GetWindow(-1))
        tDisplay.captureDisplay = 0;
    send_parameter(P_CAPTURE_DISPLAY, w, 0);
    if (GetDispMode(0, w) == MODE_CAPTURE)
        menuExec(0, 255, -1);
}

void MainWindow::CaptureClear()
{
    if (tCaptureD.target == 0)
        CaptureClearFrame(-1);
}

// Run at the end of a layout change: the window returns to its own mode and the capture display
// setting is sent again, only for capture target 0 with captureMode 1.
void MainWindow::CaptureClearMulti()
{
    if (tCaptureD.target != 0 || last_mem->lstPanel.captureMode != 1)
        return;
    SetDispMode(GetDispMode(1, -1), -1, 1);
    send_parameter(P_CAPTURE_SHOW, GetWindow(-1), last_mem->lstCapture.display);
    menuExec(0, 255, -1);
}

// Clears the capture display and the dump mode of all four windows, whatever the capture target,
// in the menu copies, the presets and c_core alike.
void MainWindow::CaptureClearAll()
{
    last_mem->lstCapture.display = tCaptureD.display = 0;
    send_parameter(P_CAPTURE_SHOW, GetWindow(-1), 0);
    tDisplay.captureDisplay = 0;
    for (short w = 0; w < 4; w++) {
        window_data(w).pstDisplay.captureDisplay = 0;
        send_parameter(P_CAPTURE_DISPLAY, w, 0);
    }
    tStatusD.dumpMode = 0;
    for (short w = 0; w < 4; w++) {
        window_data(w).pstStatSdi.dumpMode = 0;
        send_parameter(P_DUMP_MODE, w, 0);
    }
}
