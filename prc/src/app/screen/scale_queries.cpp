// Window queries and menu records the scale-layer driver needs that the
// menu layer does not provide yet: the status-board and eye-unit queries,
// the menu copy of the active window's display record and the AV-phase
// page it compares with.

#include "last_mem.h"
#include "win_main.h"

T_DISPLAY tDisplay;
TOP pictureAvPhaseMenu[MENU_PAGE_COUNT];

namespace {

// Eye-unit version, found once: -1 until an input slot holds an eye unit.
short eyeBoardVer = -1;

short version_of(short slot) { return (last_mem->lstBoadId.idSlot[slot] >> 8) & 3; }

} // namespace

// The units with status pages: SDI, composite, MPEG and 3G-SDI.
short MainWindow::GetIdStatus(short window)
{
    const short id = GetId(window);
    return id == 1 || id == 5 || id == 6 || id == 10;
}

short MainWindow::GetEyeModeSet(short window)
{
    const short w = GetWindow(window);
    return w >= 0 && w <= 3 ? last_mem->lstPresetData[w].pstEye.eyeMode : 0;
}

// The first eye unit of the input slots: an older unit (real type 4) by its
// version, a newer one (9, 11) by its version + 3.
short MainWindow::GetEyeVer(short)
{
    if (eyeBoardVer != -1)
        return eyeBoardVer;
    for (short s = 0; s < 4; s++) {
        const short real = GetIdSub_Real(s);
        if (real == 4)
            return eyeBoardVer = version_of(s);
        if (real == 9 || real == 11)
            return eyeBoardVer = version_of(s) + 3;
    }
    return -1;
}
