// The SDI waveform and vector tasks: a menu item of the waveform or vector
// pages becomes the parameter of the window; the input, channel and
// reference items reach every window that shares the choice (all four with
// the shared source mode, or those of the same linked 3G-SDI slot).

#include "QD_Task.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

// P_MULTI_MODE goes through the item table below. The others are sent by the hand-written cases,
// because they reach several windows, carry a float or go out as a pair.
enum : unsigned short {
    P_MULTI_MODE = 12, P_INPUT_NO = 663, P_CUR_REF = 694, P_INPUT_CH = 706, P_EXT_REF = 707,
    P_GAIN_VAR_VAL = 713, P_CUR_REF_SET = 747, P_VEC_GAIN_VAR_VAL = 763,
};
const uint8_t LAYOUT_ITEM = 254;

// A row is the menu tag, the parameter number and, for some items, the T_WFM field concerned. The
// numbers don't follow the tags (4 is 741, 6 is 711), so they can't be computed. Tags 17, 24, 41,
// 44, 45, 50, 51 and 254 are left out on purpose: the table is tried first, and a row for them
// would keep their case from running.
const TaskItem<T_WFM> WAVE_ITEMS[] = {
    {4, 741, nullptr}, {5, 742, nullptr}, {6, 711, nullptr}, {7, 714, nullptr}, {8, 678, nullptr},
    {9, 679, nullptr}, {10, 717, nullptr}, {11, 719, nullptr}, {12, 721, nullptr}, {13, 723, nullptr},
    {14, 725, nullptr}, {15, 727, nullptr}, {16, 680, nullptr}, {18, 683, nullptr}, {19, 684, nullptr},
    {20, 686, nullptr}, {21, 685, nullptr}, {22, 687, nullptr}, {23, 688, nullptr}, {25, 695, nullptr},
    {26, 696, nullptr}, {27, 697, nullptr}, {28, 746, nullptr}, {29, 743, nullptr}, {30, 698, nullptr},
    {31, 699, nullptr}, {32, 700, nullptr}, {33, 701, nullptr}, {34, 702, nullptr}, {35, 703, nullptr},
    {36, 704, nullptr}, {37, 748, nullptr}, {39, 744, nullptr}, {40, 745, nullptr}, {42, 709, nullptr},
    {43, 708, nullptr}, {47, 675, &T_WFM::inten}, {48, 676, &T_WFM::contrast}, {49, 677, &T_WFM::intenScale},
    {53, 737, &T_WFM::hposEncValue}, {54, 732, &T_WFM::vposEncValue}, {56, P_MULTI_MODE, nullptr},
};

// Same layout as WAVE_ITEMS, for T_VECTOR. Tags 10, 43 and 44 must stay out of it, since
// exe_VectorTsk handles them after the table lookup.
const TaskItem<T_VECTOR> VECTOR_ITEMS[] = {
    {4, 752, nullptr}, {5, 753, nullptr}, {6, 776, nullptr}, {7, 761, nullptr}, {8, 764, nullptr},
    {9, 754, nullptr}, {11, 778, &T_VECTOR::modeVec5bar}, {12, 788, &T_VECTOR::histoMode},
    {13, 789, &T_VECTOR::histoY}, {14, 790, &T_VECTOR::histoR}, {15, 791, &T_VECTOR::histoG},
    {16, 792, &T_VECTOR::histoB}, {17, 793, nullptr}, {18, 797, nullptr}, {19, 798, nullptr},
    {20, 794, &T_VECTOR::cieTempScale}, {21, 795, &T_VECTOR::cieMode}, {22, 796, &T_VECTOR::cieFilter},
    {23, 799, &T_VECTOR::cieFigure}, {24, 800, nullptr}, {25, 757, nullptr}, {26, 777, nullptr},
    {27, 758, nullptr}, {28, 759, nullptr}, {29, 779, nullptr}, {30, 804, nullptr}, {36, 786, nullptr},
    {37, 787, nullptr}, {38, 801, nullptr}, {40, 749, &T_VECTOR::inten}, {41, 750, &T_VECTOR::contrast},
    {42, 751, &T_VECTOR::intenScale}, {45, 803, &T_VECTOR::markerH}, {46, 802, &T_VECTOR::markerV},
};

} // namespace

// Tries the item table first and returns when that has dealt with the tag; the switch takes the
// rest and ignores unknown tags. exe_SystemTsk also calls it with tags 45, 41 and 44, in that
// order, when the source mode is 0.
void MainWindow::exe_WaveFormTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    // A reference, so the cases below change the window's own record and not a copy.
    T_WFM &wfm = window_data(w).pstWfm;
    if (send_task_item(WAVE_ITEMS, wfm, request.tag, w, v))
        return;
    const short slot = GetSlot(w);
    const bool linked = Linked3g(w);
    switch (request.tag) {
    case 17:
        FieldParamSet(v, source_mode(), 0, w, -1);
        LineMarkerCalc(0, -1, -2);
        return;
    case 24:
        // The base is the distance from reference to delta: delta 300 and reference 100 give 200.
        // Record and tWaveD get the same value, and the base is sent before the set command.
        wfm.curValYRefBase = tWaveD.curValYRefBase = wfm.curValYDelta - wfm.curValYRef;
        send_parameter(P_CUR_REF, w, wfm.curValYRefBase);
        send_parameter(P_CUR_REF_SET, w, v);
        return;
    case 41:  // input channel
        // Source mode 0 is tested before the link, so all four windows follow even when w is
        // linked.
        if (source_mode() == 0) {
            tWaveD.inputCh = v;
            for (short i = 0; i < 4; i++) {
                window_data(i).pstWfm.inputCh = v;
                send_parameter(P_INPUT_CH, i, v);
                DidSdidRefresh(i);
            }
            disp_scale_all();
        } else if (!linked) {
            send_parameter(P_INPUT_CH, w, v);
            DidSdidRefresh(w);
        } else {
            // The windows on w's slot follow. With windows 0 and 2 on slot 1, an item of window 0
            // is sent for 0 and 2 and leaves 1 and 3 alone.
            for (short i = 0; i < 4; i++)
                if (GetSlot(i) == slot) {
                    window_data(i).pstWfm.inputCh = v;
                    send_parameter(P_INPUT_CH, i, v);
                    DidSdidRefresh(i);
                }
            disp_scale_all();
        }
        return;
    case 44: {  // external reference
        // The range test guards the array index; -1 matches neither format below, so such a window
        // falls through to the other branches.
        const short format = slot >= 0 && slot < 4 ? last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat : -1;
        // Unlike cases 41 and 45, the link is tested before the source mode: a linked window with
        // format 3 or 4 changes its own reference alone, even in source mode 0.
        if (linked && (format == 3 || format == 4)) {
            wfm.extRef = v;
            send_parameter(P_EXT_REF, w, v);
            DidSdidRefresh(w);
            disp_scale_all();
        } else if (source_mode() == 0) {
            tWaveD.extRef = v;
            for (short i = 0; i < 4; i++) {
                window_data(i).pstWfm.extRef = v;
                send_parameter(P_EXT_REF, i, v);
                DidSdidRefresh(i);
            }
        } else {
            DidSdidRefresh(w);
            send_parameter(P_EXT_REF, w, v);
        }
        return;
    }
    case 45:  // input number
        if (source_mode() == 0) {
            tDisplay.inputNo = v;
            for (short i = 0; i < 4; i++) {
                window_data(i).pstDisplay.inputNo = v;
                send_parameter(P_INPUT_NO, i, v);
                DidSdidRefresh(i);
            }
            disp_scale_all();
        } else if (!linked) {
            send_parameter(P_INPUT_NO, w, v);
            DidSdidRefresh(w);
        } else {
            for (short i = 0; i < 4; i++)
                if (GetSlot(i) == slot) {
                    window_data(i).pstDisplay.inputNo = v;
                    send_parameter(P_INPUT_NO, i, v);
                    // The other windows of the slot also take over the channel of the acting
                    // window. If w is on channel 2 and its neighbour on 0, both end on 2.
                    window_data(i).pstWfm.inputCh = wfm.inputCh;
                    send_parameter(P_INPUT_CH, i, wfm.inputCh);
                    DidSdidRefresh(i);
                }
            disp_scale_all();
        }
        return;
    case 50:
        // The line comes from the window's record; the request's value is not used.
        LineSelectParamSet(wfm.lineValue, source_mode(), 0, w, -1);
        return;
    case 51:
        // request.value is a short and would lose the fraction, so the gain is read from the
        // record and sent as a float.
        send_flt_parameter(P_GAIN_VAR_VAL, w, wfm.gainVarVal);
        return;
    case LAYOUT_ITEM:
        send_layout_item(w, v);
        return;
    default:
        return;
    }
}

// Works like exe_WaveFormTsk but acts for the one window of the request, without the loops over
// the other windows. Tags found neither in the table nor below are ignored.
void MainWindow::exe_VectorTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    const T_VECTOR &vec = window_data(w).pstVector;
    if (send_task_item(VECTOR_ITEMS, vec, request.tag, w, v))
        return;
    if (request.tag == 10) {
        // The third argument tells the two displays apart: 1 here, 0 for the waveform; the same
        // holds for LineSelectParamSet.
        FieldParamSet(v, source_mode(), 1, w, -1);
        LineMarkerCalc(0, -1, -2);
    } else if (request.tag == 43) {
        send_flt_parameter(P_VEC_GAIN_VAR_VAL, w, tVectorD.gainVarVal);
    } else if (request.tag == 44) {
        LineSelectParamSet(vec.lineValue, source_mode(), 1, w, -1);
    }
}
