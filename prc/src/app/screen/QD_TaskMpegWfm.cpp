// The MPEG waveform task: a menu, knob or key item of an MPEG window's
// waveform becomes the window's parameter; the input number reaches every
// window when the windows share one source.

#include "QD_Task.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_INPUT_NO = 663, P_CUR_REF_BASE = 1576, P_GAIN_VAR_VAL = 1595, P_CUR_REF_SET = 1629 };
const uint8_t LAYOUT_ITEM = 254;

// Each row pairs a menu tag with a parameter number and, for the last five, a field of the
// window's record. Tags that need more than this are left out and handled in the switch below.
const TaskItem<T_MPEG_WFM> MPEG_WFM_ITEMS[] = {
    {4, 1623, nullptr},  {5, 1624, nullptr},  {6, 1593, nullptr},  {7, 1596, nullptr},  {8, 1560, nullptr},
    {9, 1561, nullptr},  {10, 1599, nullptr}, {11, 1601, nullptr}, {12, 1603, nullptr}, {13, 1605, nullptr},
    {14, 1607, nullptr}, {15, 1609, nullptr}, {16, 1562, nullptr}, {18, 1565, nullptr}, {19, 1566, nullptr},
    {20, 1568, nullptr}, {21, 1567, nullptr}, {22, 1569, nullptr}, {23, 1570, nullptr}, {25, 1577, nullptr},
    {26, 1578, nullptr}, {27, 1579, nullptr}, {28, 1628, nullptr}, {29, 1625, nullptr}, {30, 1580, nullptr},
    {31, 1581, nullptr}, {32, 1582, nullptr}, {33, 1583, nullptr}, {34, 1584, nullptr}, {35, 1585, nullptr},
    {36, 1586, nullptr}, {37, 1630, nullptr}, {39, 1626, nullptr}, {40, 1627, nullptr}, {42, 1591, nullptr},
    {43, 1590, nullptr}, {56, 12, nullptr},
    {47, 1557, &T_MPEG_WFM::inten}, {48, 1558, &T_MPEG_WFM::contrast}, {49, 1559, &T_MPEG_WFM::intenScale},
    {53, 1619, &T_MPEG_WFM::hposEncValue}, {54, 1614, &T_MPEG_WFM::vposEncValue},
};

} // namespace

void MainWindow::exe_MpegWaveFormTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    T_MPEG_WFM &wfm = window_data(w).pstMpegWfm;
    // The table goes first; the switch sees a tag only when this returns false.
    if (send_task_item(MPEG_WFM_ITEMS, wfm, request.tag, w, v))
        return;
    const short sourceMode = last_mem->lstSystem.sourceMode;
    switch (request.tag) {
    case 17:
        FieldParamSet(v, sourceMode, 0, w, -1);
        LineMarkerCalc(0, -1, -2);
        return;
    case 24:
        // The base is the delta less the reference: 700 and 200 give 500. The window's record and
        // the working copy are set together so that they agree, and the base is sent before the
        // set request.
        wfm.curValYRefBase = tMpegWfmD.curValYRefBase = wfm.curValYDelta - wfm.curValYRef;
        send_parameter(P_CUR_REF_BASE, w, wfm.curValYRefBase);
        send_parameter(P_CUR_REF_SET, w, v);
        return;
    case 41:  // the input channel of a shared source
        // With separate sources this item does nothing.
        if (sourceMode == 0) {
            tMpegWfmD.inputCh = v;
            disp_scale_all();
        }
        return;
    case 45:
        // Separate sources: the number goes to this window alone. With a shared source it is set
        // for all windows, and the scales are redrawn.
        if (sourceMode != 0) {
            send_parameter(P_INPUT_NO, w, v);
            return;
        }
        set_all_windows(tDisplay, &PRESET_DATA_ST::pstDisplay, &T_DISPLAY::inputNo, v, P_INPUT_NO);
        disp_scale_all();
        return;
    // This case and the next send the value already stored in the record, not the one in the
    // request.
    case 50: LineSelectParamSet(wfm.lineValue, sourceMode, 0, w, -1); return;
    case 51: send_flt_parameter(P_GAIN_VAR_VAL, w, wfm.gainVarVal); return;
    case LAYOUT_ITEM: send_layout_item(w, v); return;
    default: return;
    }
}
