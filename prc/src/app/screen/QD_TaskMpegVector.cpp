// The MPEG vector task: a menu or knob item of an MPEG window's vector
// becomes the window's parameter.

#include "QD_Task.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_GAIN_VAR_VAL = 1645 };

const TaskItem<T_MPEG_VECTOR> MPEG_VECTOR_ITEMS[] = {
    {4, 1634, nullptr},  {5, 1635, nullptr},  {6, 1658, nullptr},  {7, 1643, nullptr},  {8, 1646, nullptr},
    {9, 1636, nullptr},  {11, 1660, nullptr}, {12, 1639, nullptr}, {13, 1659, nullptr}, {14, 1640, nullptr},
    {15, 1641, nullptr}, {16, 1661, nullptr}, {17, 1670, nullptr}, {23, 1668, nullptr}, {24, 1669, nullptr},
    {26, 1631, &T_MPEG_VECTOR::inten}, {27, 1632, &T_MPEG_VECTOR::contrast}, {28, 1633, &T_MPEG_VECTOR::intenScale},
};

} // namespace

void MainWindow::exe_MpegVectorTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    T_MPEG_VECTOR &vec = window_data(w).pstMpegVector;
    if (send_task_item(MPEG_VECTOR_ITEMS, vec, request.tag, w, v))
        return;
    const short sourceMode = last_mem->lstSystem.sourceMode;
    switch (request.tag) {
    case 10:
        FieldParamSet(v, sourceMode, 1, w, -1);
        LineMarkerCalc(0, -1, -2);
        return;
    // The knob has changed the working copy; the stored record follows later.
    case 29: send_flt_parameter(P_GAIN_VAR_VAL, w, tMpegVecD.gainVarVal); return;
    case 30: LineSelectParamSet(vec.lineValue, sourceMode, 1, w, -1); return;
    default: return;
    }
}
