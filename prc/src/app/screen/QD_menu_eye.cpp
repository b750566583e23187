// The page handlers of the EYE family: a chosen entry becomes a request for
// the eye task, REF SET closes the cursors in; the drawing handler composes
// the setup page and the unit keys, and forces the display the fitted eye
// unit can measure. Also the eye-window arbitration: an eye unit measures
// one input at a time, so the windows in EYE mode settle what each shows
// when one of them enters the mode.

#include <cstdlib>
#include <cstring>

#include "QD_TaskScale.h"
#include "QD_menu_request.h"
#include "QD_menu_states.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_EYE_CUR_Y_REF = 1302, P_EYE_CUR_Y_DELTA = 1303, P_EYE_DISPLAY = 1356, P_EYE_MODE = 1357 };
enum { TASK_EYE = 10 };
enum { CUR_X = 0, CUR_Y = 1, CUR_TR = 2 };
enum { DISPLAY_EYE = 0, DISPLAY_JITTER = 1, DISPLAY_FFT = 2 };
using menu_page::SHOWN;
using menu_page::HIDDEN;

T_EYE &window_eye(short w) { return last_mem->lstPresetData[w & 3].pstEye; }

// Link formats that show one link at a time: single link and 3G.
bool single_link_format(short linkFormat) { return linkFormat == 0 || linkFormat == 3 || linkFormat == 4; }

} // namespace

void MainWindow::EyeModeSet(short value, short window)
{
    const short w = GetWindow(window);
    window_eye(w).eyeMode = value;
    if (w == last_mem->lstPanel.displayNo)
        tEyeD.eyeMode = value;
    send_parameter(P_EYE_MODE, w, value);
}

short MainWindow::GetEyeItemSearch(short except, short value)
{
    for (short i = 0; i < 4; i++)
        if (i != except && GetDispMode(1, i) == MODE_EYE && window_eye(i).eyeDisplay == value)
            return i;
    return -1;
}

short MainWindow::GetEyeNoItemSearch(short except)
{
    for (short i = 0; i < 4; i++)
        if (i != except && GetDispMode(1, i) == MODE_EYE)
            return i;
    return -1;
}

short MainWindow::GetEyeWindowSearch(short except)
{
    short n = 0;
    for (short i = 0; i < 4; i++)
        if (i != except && GetDispMode(1, i) == MODE_EYE)
            n++;
    return n;
}

void MainWindow::GetEyeToWaveform(short except)
{
    for (short i = 0; i < 4; i++)
        if (i != except && GetDispMode(1, i) == MODE_EYE)
            ModeChangeWaveform(i);
}

void MainWindow::ChangeEyeMode(short window)
{
    const short w = GetWindow(window), other = GetEyeItemSearch(w, window_eye(w).eyeDisplay);
    if (other != -1)
        ModeChangeWaveform(other);
}

// The window's display in the mirror, in the working copy when it is the
// active one, and in c_core.
void MainWindow::EyeDisplaySet(short window, short display)
{
    const short w = GetWindow(window);
    window_eye(w).eyeDisplay = display;
    if (w == GetWindow(-1))
        tEyeD.eyeDisplay = display;
    EyeModeSet(display, w);
    send_parameter(P_EYE_DISPLAY, w, display);
}

void MainWindow::PushEye(short window, short count, short same)
{
    if (count == 0)
        return;
    if (count < 0 || count > 2) {
        for (short i = 0; i < 4; i++)
            ModeChangeWaveform(i);
        return;
    }
    const short d = GetEyeNoItemSearch(window);
    if (d == -1)
        return;
    if (GetId_Real(window) == ID_3G && GetRealIdSearch(ID_EYE_NEW)) {
        if (count >= 1 && same != -1)
            ModeChangeWaveform(same);
        return;
    }
    const short slot = GetSlot(window);
    if (slot != GetSlot(d) || slot < 0 || slot > 3) {
        GetEyeToWaveform(window);
        return;
    }
    const short linkFormat = last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat;
    const bool shared = single_link_format(linkFormat)
                            ? GetAb(window, 1) == GetAb(d, 1)
                            : (linkFormat == 1 || linkFormat == 2) && window_eye(window).eyeDualLink == window_eye(d).eyeDualLink;
    if (!shared) {
        GetEyeToWaveform(window);
        return;
    }
    if (count == 2) {
        if (same != -1)
            ModeChangeWaveform(same);
        else
            GetEyeToWaveform(window);
        return;
    }
    // One other window on the same link: this one shows what that one does not.
    const short other = window_eye(d).eyeDisplay;
    const short display = other == DISPLAY_EYE ? DISPLAY_JITTER : other == DISPLAY_JITTER ? DISPLAY_EYE : DISPLAY_FFT;
    EyeDisplaySet(window, display);
    if (WindowShown(window))
        disp_scale(window, -1);
}

void MainWindow::TagEyeExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagEyeExec", tag, line);
    const short w = GetWindow(-1);
    T_MENU2TASK r = {};
    r.task = TASK_EYE;
    r.tag = tag > 0 && tag <= 50 ? (uint8_t)tag : 0;
    r.kind = 1;
    r.value = line ? *line->value->variable : 255;
    switch (tag) {
    case 5: case 24: case 28: case 39: case 43:
        r.kind = 2;
        break;
    case 14:
        r.kind = 2;
        if (tEyeD.eyeCurXYsel == CUR_Y && tEyeD.eyeCurUnitY == 1) {
            tDispQt.eyeCursorYSpan[w & 3] = tEyeD.eyeCurValYDelta - tEyeD.eyeCurValYRef;
        } else if (tEyeD.eyeCurXYsel == CUR_TR) {
            const int span = tEyeD.eyeCurValYDelta - tEyeD.eyeCurValYRef;
            const int f = std::abs(span) * 20 / 100;
            const int step = span >= 0 ? f : -f;
            T_EYE &e = window_eye(w);
            tEyeD.eyeCurValYDelta = e.eyeCurValYDelta = tEyeD.eyeCurValYDelta - step;
            tEyeD.eyeCurValYRef = e.eyeCurValYRef = tEyeD.eyeCurValYRef + step;
            send_parameter(P_EYE_CUR_Y_REF, w, tEyeD.eyeCurValYRef);
            send_parameter(P_EYE_CUR_Y_DELTA, w, tEyeD.eyeCurValYDelta);
            tEyeD.eyeCurXYsel = CUR_X;
        }
        break;
    case 36: case 37: case 38:
        EyeModeSet(tag - 36, -1);
        r.kind = 2;
        break;
    default:
        break;
    }
    Menu2Task(r);
}

void MainWindow::TagEyeDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagEyeDispExec", tag, line);
    int16_t *d = tEyeDisp;
    const short w = GetWindow(-1), input = GetId_Real(-1), slot = GetSlot(-1);
    const bool eye3g = GetRealIdSearch(ID_EYE_3G);
    const bool oldEye = GetEyeVer(-1) < 2, hd = GetHdSd(-1) == 0;

    // 1. The display the fitted eye unit measures on this input.
    auto force = [&](short display) {
        if (tEyeD.eyeDisplay == display)
            return;
        EyeDisplaySet(w, display);
        exe_ScaleTsk();
    };
    if (!eye3g && input == ID_SDI) {
        d[0] = SHOWN;
    } else if (!eye3g && input == ID_3G) {
        d[0] = HIDDEN;
        force(DISPLAY_JITTER);
    } else if (eye3g && input == ID_3G) {
        d[0] = SHOWN;
    } else {
        d[0] = HIDDEN;
        force(DISPLAY_EYE);
    }

    // 2. The setup page behind F4.
    struct Setup {
        const char *line1, *line2;
        TOP *page;
    };
    const Setup setups[] = {{"EYE", "SETUP", eyeEyeMenu}, {"JITTER", "SETUP", eyeJitterMenu}, {"JITTER", "FFT", eyeFftMenu}};
    if (tEyeD.eyeDisplay >= 0 && tEyeD.eyeDisplay <= 2) {
        const Setup &s = setups[tEyeD.eyeDisplay];
        strcpy(eyeSetup1Name, s.line1);
        strcpy(eyeSetup2Name, s.line2);
        memcpy(eyeSetupMenu, s.page, sizeof(TOP) * MENU_KEYS);
        d[11] = tEyeD.eyeDisplay == DISPLAY_EYE && !oldEye ? SHOWN : HIDDEN;
    }
    eyeSetupFlag = eyeTopFlag;

    // 3. Eye cursor unit keys.
    if (tEyeD.eyeCurXYsel == CUR_X) {
        strcpy(eyeUnitName, " X UNIT");
        set_states(d, {1, 3}, SHOWN);
        set_states(d, {2, 4}, HIDDEN);
    } else if (tEyeD.eyeCurXYsel == CUR_Y) {
        strcpy(eyeUnitName, " Y UNIT");
        set_states(d, {1, 2}, SHOWN);
        d[3] = HIDDEN;
        d[4] = window_eye(w).eyeCurUnitY == 1 ? SHOWN : HIDDEN;
    } else if (tEyeD.eyeCurXYsel == CUR_TR) {
        d[1] = HIDDEN, d[4] = SHOWN;
    }
    // 4. Jitter cursor unit keys.
    if (tEyeD.jitSwpCurXYsel == CUR_X) {
        strcpy(eyeUnitName_J, " X UNIT");
        set_states(d, {5, 8}, SHOWN);
        set_states(d, {6, 7}, HIDDEN);
    } else if (tEyeD.jitSwpCurXYsel == CUR_Y) {
        strcpy(eyeUnitName_J, " Y UNIT");
        d[5] = SHOWN, d[8] = HIDDEN;
        d[6] = hd ? SHOWN : HIDDEN;
        d[7] = hd ? HIDDEN : SHOWN;
    }
    // 5. FFT Y UNIT.
    d[9] = hd ? SHOWN : HIDDEN;
    d[10] = hd ? HIDDEN : SHOWN;
    // 6. The filters of the newer eye units.
    set_states(d, {12, 13}, oldEye ? HIDDEN : SHOWN);
    // 7. LINK SELECT only for dual-link formats; a window without input has none.
    const short linkFormat = slot >= 0 && slot < 4 ? last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat : 0;
    d[14] = single_link_format(linkFormat) ? HIDDEN : SHOWN;
}
