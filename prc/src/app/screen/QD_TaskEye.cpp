// The eye task: a menu item of the eye pages becomes the eye parameter of
// the window; the filters, the jitter gain and the timing-jitter choice are
// kept alike in all four windows.

#include "QD_Task.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

enum : unsigned short {
    P_EYE_GAIN_VAR_VAL = 1290, P_EYE_FILTER = 1293, P_JITTER_GAIN = 1309, P_JITTER_FILTER = 1312,
    P_TIMING_JITTER = 1343, P_EYE_HPOS = 1353, P_JITTER_HPOS = 1354, P_EYE_VPOS = 1348, P_JITTER_VPOS = 1355,
    P_EYE_DISPLAY = 1356, P_EYE_DUAL_LINK = 1358, P_JITTER_PEAK_CLEAR = 1375,
};

// A row with a member ties its tag to a stored T_EYE field; a nullptr row has none. Tags 1 and 42
// share parameter 1284, but only 42 names a field. Tags handled by the switch in exe_EyeTsk stay
// out of this table, because the table is tried first.
const TaskItem<T_EYE> EYE_ITEMS[] = {
    {1, 1284, nullptr}, {4, 1287, nullptr}, {5, 1289, nullptr}, {6, 1292, nullptr}, {9, 1294, nullptr},
    {10, 1295, nullptr}, {11, 1296, nullptr}, {12, 1297, nullptr}, {13, 1298, nullptr}, {14, 1361, nullptr},
    {16, 1313, nullptr}, {17, 1314, nullptr}, {18, 1315, nullptr}, {19, 1316, nullptr}, {20, 1317, nullptr},
    {21, 1318, nullptr}, {22, 1325, nullptr}, {25, 1311, nullptr}, {27, 1326, nullptr}, {28, 1327, nullptr},
    {29, 1328, nullptr}, {31, 1329, nullptr}, {32, 1330, nullptr}, {34, 1331, nullptr}, {35, 1332, nullptr},
    {42, 1284, &T_EYE::inten}, {43, 1285, &T_EYE::intenScale},
};

// The mask keeps the index within the four presets: window 4 gives 0 and -1 gives 3. Parameters
// are still sent with the unmasked window number.
T_EYE &window_eye(short w) { return last_mem->lstPresetData[w & 3].pstEye; }

} // namespace

void MainWindow::exe_EyeTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    T_EYE &eye = window_eye(w);
    if (send_task_item(EYE_ITEMS, eye, request.tag, w, v))
        return;
    switch (request.tag) {
    case 7:
    case 26:
        // Both filters take the one value, in the working copy and then in each window's stored
        // data and parameters, so the request's own window does not matter here.
        tEyeD.eyeFilter = tEyeD.jitSwpFilter = v;
        for (short i = 0; i < 4; i++) {
            window_eye(i).eyeFilter = window_eye(i).jitSwpFilter = v;
            send_parameter(P_EYE_FILTER, i, v);
            send_parameter(P_JITTER_FILTER, i, v);
        }
        return;
    case 23:
        send_parameter(P_JITTER_PEAK_CLEAR, w, v);
        return;
    case 24:
    case 39: {
        const bool gain = request.tag == 24;
        // The source is the pressed window's stored field, not the request's value. It is read
        // before the loop because the loop overwrites that same field: window 2 holding 5 puts 5
        // into windows 0 to 3.
        const short value = gain ? eye.jitSwpGainGain : eye.eyeTimingJitter;
        for (short i = 0; i < 4; i++) {
            (gain ? window_eye(i).jitSwpGainGain : window_eye(i).eyeTimingJitter) = value;
            send_parameter(gain ? P_JITTER_GAIN : P_TIMING_JITTER, i, value);
        }
        return;
    }
    case 36:
    case 37:
    case 38:
        if (GetEyeVer(w) > 1)
            ChangeEyeMode(w);
        send_parameter(P_EYE_DISPLAY, w, v);
        return;
    case 40:
        SerachEyeMode(-1);
        send_parameter(P_EYE_DUAL_LINK, w, v);
        return;
    case 44:
        send_flt_parameter(P_EYE_GAIN_VAR_VAL, w, tEyeD.eyeGainVarValue);
        return;
    case 48:
    case 49: {
        const bool h = request.tag == 48;
        const short mode = GetEyeModeSet(w);
        // The stored position is sent, not the request's value. Mode 0 takes the eye position and
        // mode 1 the jitter position; in another mode nothing is sent.
        if (mode == 0)
            send_parameter(h ? P_EYE_HPOS : P_EYE_VPOS, w, h ? eye.hposValue : eye.vposValue);
        else if (mode == 1)
            send_parameter(h ? P_JITTER_HPOS : P_JITTER_VPOS, w, h ? eye.jit_hposValue : eye.jit_vposValue);
        return;
    }
    default:
        return;
    }
}
