// The MPEG picture task: a menu, knob or position item of an MPEG window's
// picture becomes the window's parameter; MENU OFF leaves the full-size
// picture.

#include "QD_Task.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_FULL_SIZE = 13 };

// Tags 26 to 33, 35 and 36 carry a stored field, the others nullptr. Tags 15, 19 and 34 are left
// out because the switch handles them once this table has been tried.
const TaskItem<T_MPEG_PICTURE> MPEG_PICTURE_ITEMS[] = {
    {9, 1679, nullptr},  {10, 1680, nullptr}, {11, 1681, nullptr}, {12, 1682, nullptr}, {13, 1683, nullptr},
    {14, 1684, nullptr}, {16, 1687, nullptr}, {17, 1707, nullptr}, {18, 1708, nullptr}, {20, 1690, nullptr},
    {21, 1691, nullptr}, {22, 1692, nullptr}, {23, 1693, nullptr}, {24, 1694, nullptr}, {38, 1709, nullptr},
    {26, 1671, &T_MPEG_PICTURE::brightness}, {27, 1672, &T_MPEG_PICTURE::contrast},
    {28, 1673, &T_MPEG_PICTURE::gainR},      {29, 1674, &T_MPEG_PICTURE::gainG},
    {30, 1675, &T_MPEG_PICTURE::gainB},      {31, 1676, &T_MPEG_PICTURE::biasR},
    {32, 1677, &T_MPEG_PICTURE::biasG},      {33, 1678, &T_MPEG_PICTURE::biasB},
    {35, 1704, &T_MPEG_PICTURE::hposValue},  {36, 1699, &T_MPEG_PICTURE::vposValue},
};

} // namespace

void MainWindow::exe_MpegPictureTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    T_MPEG_PICTURE &pic = window_data(w).pstMpegPicture;
    if (send_task_item(MPEG_PICTURE_ITEMS, pic, request.tag, w, v))
        return;
    const short sourceMode = last_mem->lstSystem.sourceMode;
    switch (request.tag) {
    case 15:
        FieldParamSet(v, sourceMode, 2, w, -1);
        LineMarkerCalc(0, -1, -2);
        return;
    case 19:
        // The flag is cleared in the working panel and in the stored one alike, so the two agree,
        // and a fixed 0 is sent; the request's value is not used.
        tPanel.displayFullSize = last_mem->lstPanel.displayFullSize = 0;
        send_parameter(P_FULL_SIZE, w, 0);
        return;
    // The line comes from the stored picture data, whereas tag 15 above passes the request's value
    // itself.
    case 34: LineSelectParamSet(pic.lineValue, sourceMode, 2, w, -1); return;
    default: return;
    }
}
