// The composite (NTSC/PAL) unit's waveform, vector, picture and status
// tasks: a menu item becomes the composite parameter of the window; the
// input channel is the slot's, and the external reference, the front-dial
// value and the NTSC display reach every window that shows the same slot.

#include "QD_Task.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

// Ids used by name in the switches below. The plain items carry theirs as numbers in the tables.
enum : unsigned short {
    P_LAYOUT = 12, P_FULL_SIZE = 13, P_ANALOG_INPUT_CH = 616, P_INPUT_NO = 663,
    P_RF_ENV = 1437, P_EXT_REF = 1401, P_GAIN_VAR_VAL = 1407, P_VEC_GAIN_VAR_VAL = 1462, P_FD_VALUE = 1478,
    P_NTSC_DISP = 1479, P_FD_PUSH = 1482,
};
// Tells the shared field and line-select functions which of the three displays a request concerns.
enum { LINE_WFM = 0, LINE_VECTOR = 1, LINE_PICTURE = 2 };
const uint8_t LAYOUT_ITEM = 254;

// Each row pairs a menu item with a parameter id and, where the value has a field of its own, that
// field: item 34 goes with 1379 and inten, item 4 with 1435 and no field. The table is tried
// before the switch, so an item listed here would never reach a case of the same number.
const TaskItem<T_ANALOG_WFM> WAVE_ITEMS[] = {
    {4, 1435, nullptr}, {5, 1405, nullptr}, {6, 1408, nullptr}, {7, 1382, nullptr}, {8, 1411, nullptr},
    {9, 1413, nullptr}, {10, 1415, nullptr}, {11, 1417, nullptr}, {12, 1419, nullptr}, {13, 1421, nullptr},
    {14, 1383, nullptr}, {16, 1386, nullptr}, {17, 1387, nullptr}, {18, 1388, nullptr}, {19, 1390, nullptr},
    {20, 1391, nullptr}, {21, 1440, nullptr}, {22, 1399, nullptr}, {23, 1436, nullptr}, {24, 1400, nullptr},
    {25, 1447, nullptr}, {26, 1438, nullptr}, {29, 1403, nullptr}, {30, 1402, nullptr},
    {34, 1379, &T_ANALOG_WFM::inten}, {35, 1380, &T_ANALOG_WFM::contrast}, {36, 1381, &T_ANALOG_WFM::intenScale},
    {40, 1431, &T_ANALOG_WFM::hposEncValue}, {41, 1426, &T_ANALOG_WFM::vposEncValue}, {43, P_LAYOUT, nullptr},
};

const TaskItem<T_ANALOG_VECTOR> VECTOR_ITEMS[] = {
    {1, 1477, nullptr}, {2, 1480, nullptr}, {6, 1451, nullptr}, {7, 1452, nullptr}, {8, 1475, nullptr},
    {9, 1460, nullptr}, {10, 1463, nullptr}, {11, 1453, nullptr}, {13, 1457, nullptr}, {14, 1458, nullptr},
    {15, 1476, nullptr}, {16, 1481, nullptr}, {20, 1448, &T_ANALOG_VECTOR::inten},
    {21, 1449, &T_ANALOG_VECTOR::contrast}, {22, 1450, &T_ANALOG_VECTOR::intenScale},
    {26, 1473, &T_ANALOG_VECTOR::hposEncValue}, {27, 1468, &T_ANALOG_VECTOR::vposEncValue},
};

const TaskItem<T_ANALOG_PICTURE> CS_PICTURE_ITEMS[] = {
    {9, 1491, nullptr}, {10, 1492, nullptr}, {11, 1493, nullptr}, {12, 1494, nullptr}, {13, 1495, nullptr},
    {15, 1498, nullptr}, {18, 1483, &T_ANALOG_PICTURE::brightness}, {19, 1484, &T_ANALOG_PICTURE::contrast},
    {20, 1485, &T_ANALOG_PICTURE::gainR}, {21, 1486, &T_ANALOG_PICTURE::gainG},
    {22, 1487, &T_ANALOG_PICTURE::gainB}, {23, 1488, &T_ANALOG_PICTURE::biasR},
    {24, 1489, &T_ANALOG_PICTURE::biasG}, {25, 1490, &T_ANALOG_PICTURE::biasB},
    {27, 1510, &T_ANALOG_PICTURE::hposValue}, {28, 1505, &T_ANALOG_PICTURE::vposValue},
    {29, 1513, nullptr},
};

} // namespace

// Windows 0..3 that show the slot of window w.
std::vector<short> MainWindow::SameSlotWindows(short w)
{
    // The result is in ascending order and includes w itself when w is 0..3. With slots 0, 1, 0, 2
    // and w = 2 it holds 0 and 2.
    std::vector<short> out;
    const short slot = GetSlot(w);
    for (short i = 0; i < 4; i++)
        if (GetSlot(i) == slot)
            out.push_back(i);
    return out;
}

// Items with a plain one-to-one parameter are finished by the table. The switch handles those that
// touch several windows, the slot's configuration or a value kept in the preset.
void MainWindow::exe_AnalogWaveFormTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    T_ANALOG_WFM &wfm = window_data(w).pstAnalogWfm;
    if (send_task_item(WAVE_ITEMS, wfm, request.tag, w, v))
        return;
    switch (request.tag) {
    case 15:
        FieldParamSet(v, source_mode(), LINE_WFM, w, -1);
        LineMarkerCalc(0, -1, -2);
        return;
    case 27:  // RF envelope: alike in all windows
        // The value comes from the preset of w, not from the request, so that field must hold the
        // new choice before this runs. The pass over w itself rewrites the same value.
        for (short i = 0; i < 4; i++) {
            window_data(i).pstAnalogWfm.rfEnv = wfm.rfEnv;
            send_parameter(P_RF_ENV, i, wfm.rfEnv);
        }
        return;
    case 28: {  // input channel of the slot
        const short slot = GetSlot(w);
        // The slot indexes lstConfigInput below, so anything outside 0..3 is dropped before any
        // state changes.
        if (slot < 0 || slot > 3)
            return;
        // The live configuration follows the slot of the current window, so it changes only when
        // that slot is the one being set. The stored configuration is updated in either case.
        if (slot == GetSlot(-1))
            tAnalogConfigD.inputCh = v;
        last_mem->lstConfigInput[slot].pstAnalogConfig.inputCh = v;
        // The second argument is the slot here, not the window, because the input channel belongs
        // to the slot.
        send_parameter(P_ANALOG_INPUT_CH, slot, v);
        disp_scale_all();
        return;
    }
    case 31:  // external reference
        for (short i : SameSlotWindows(w)) {
            window_data(i).pstAnalogWfm.extRef = v;
            send_parameter(P_EXT_REF, i, v);
        }
        return;
    case 32:  // input number
        // In source mode 0 the four windows switch input together; otherwise only w does, and it
        // must then pick up the values shared by its new slot.
        if (source_mode() == 0) {
            tDisplay.inputNo = v;
            for (short i = 0; i < 4; i++) {
                window_data(i).pstDisplay.inputNo = v;
                send_parameter(P_INPUT_NO, i, v);
            }
            disp_scale_all();
        } else {
            send_parameter(P_INPUT_NO, w, v);
            // The window takes the reference and front-dial value of the
            // first window on the slot it now shows.
            const PRESET_DATA_ST &first = window_data(SameSlotWindows(w).front());
            // front() needs a non-empty list, which holds because w matches its own slot. Both
            // values go to the preset, to the live copy and out as parameters, so the three stay
            // equal.
            const short extRef = first.pstAnalogWfm.extRef, fdValue = first.pstAnalogVector.fdValue;
            wfm.extRef = tCsWfmD.extRef = extRef;
            send_parameter(P_EXT_REF, w, extRef);
            window_data(w).pstAnalogVector.fdValue = tCsVecD.fdValue = fdValue;
            send_parameter(P_FD_VALUE, w, fdValue);
        }
        return;
    case 37:
        LineSelectParamSet(wfm.lineValue, source_mode(), LINE_WFM, w, -1);
        return;
    case 38:
        // The gain is read from the preset and sent as a float, since the short v cannot carry a
        // fraction.
        send_flt_parameter(P_GAIN_VAR_VAL, w, wfm.gainVarVal);
        return;
    case LAYOUT_ITEM:
        send_layout_item(w, v);
        return;
    default:
        return;
    }
}

// Works like the waveform task, but the meaning of the front dial depends on fdMode: with 0 it
// moves a value shared by the slot, otherwise it selects a line.
void MainWindow::exe_AnalogVectorTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    const T_ANALOG_VECTOR &vec = window_data(w).pstAnalogVector;
    if (send_task_item(VECTOR_ITEMS, vec, request.tag, w, v))
        return;
    // The front-dial value (in PHASE mode) is the slot's: every window on it
    // takes w's.
    auto spread_fd_value = [&] {
        // vec refers to the preset of w, so the pass over w assigns the value to itself and the
        // source does not change during the loop.
        for (short i : SameSlotWindows(w)) {
            window_data(i).pstAnalogVector.fdValue = vec.fdValue;
            send_parameter(P_FD_VALUE, i, vec.fdValue);
        }
    };
    switch (request.tag) {
    case 12:
        FieldParamSet(v, source_mode(), LINE_VECTOR, w, -1);
        LineMarkerCalc(0, -1, -2);
        return;
    case 17:
        // The value is spread before the push is sent, so the windows on the slot already have the
        // current one when the push arrives. In other modes only the push goes out.
        if (vec.fdMode == 0)
            spread_fd_value();
        send_parameter(P_FD_PUSH, w, v);
        return;
    case 18:
        for (short i : SameSlotWindows(w)) {
            window_data(i).pstAnalogVector.ntscDisp = vec.ntscDisp;
            send_parameter(P_NTSC_DISP, i, vec.ntscDisp);
        }
        return;
    case 23:
        send_flt_parameter(P_VEC_GAIN_VAR_VAL, w, vec.gainVarVal);
        return;
    case 24:
        // Turning the dial with fdMode 0 ends here. In any other mode the same item acts as a line
        // selection and runs on into item 25.
        if (vec.fdMode == 0) {
            spread_fd_value();
            return;
        }
        [[fallthrough]];
    case 25:
        LineSelectParamSet(vec.lineValue, source_mode(), LINE_VECTOR, w, -1);
        return;
    default:
        return;
    }
}

void MainWindow::exe_AnalogPictureTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    const T_ANALOG_PICTURE &pic = window_data(w).pstAnalogPicture;
    if (send_task_item(CS_PICTURE_ITEMS, pic, request.tag, w, v))
        return;
    switch (request.tag) {
    case 14:
        FieldParamSet(v, source_mode(), LINE_PICTURE, w, -1);
        LineMarkerCalc(0, -1, -2);
        return;
    case 16:  // MENU OFF
        // The live and the stored flag are cleared together and a fixed 0 is sent; the value of
        // the request is not used.
        tPanel.displayFullSize = last_mem->lstPanel.displayFullSize = 0;
        send_parameter(P_FULL_SIZE, w, 0);
        return;
    case 26:
        LineSelectParamSet(pic.lineValue, source_mode(), LINE_PICTURE, w, -1);
        return;
    default:
        return;
    }
}

// The external-reference phase memories of the composite status page.
void MainWindow::exe_AnalogStatusTsk(T_MENU2TASK request)
{
    // Each item may first run a member function on the window and then sends its parameter. Item 2
    // calls ExtRefMemoeyClear(w), then sends 1554 with v; item 5 has no function and only sends
    // 1514. An item outside the table does nothing.
    const short w = request.window, v = request.value;
    struct Step {
        uint8_t item;
        void (MainWindow::*store)(short);
        unsigned short id;
    };
    static const Step STEPS[] = {
        {1, &MainWindow::ExtRefMemorySet, 1553}, {2, &MainWindow::ExtRefMemoeyClear, 1554},
        {3, &MainWindow::ExtRefUserSet, 1555},   {4, &MainWindow::ExtRefUserDefault, 1556},
        {5, nullptr, 1514},
    };
    for (const Step &s : STEPS)
        if (s.item == request.tag) {
            // The function runs before the parameter is sent, so its work on the window is done by
            // the time the request goes out.
            if (s.store)
                (this->*s.store)(w);
            send_parameter(s.id, w, v);
            return;
        }
}
