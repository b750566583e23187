// The general, network, remote and unit-name setup form (form 26). Until its
// pages are built its only edits are the unit names (see general.h).

#include "general.h"

void GENERAL::FlagInit(T_SYSTEM, T_CAPTURE, T_BOARD_ID, T_PANEL, COMM_ST, short, T_UNIT_DISP u, short) { unitDisp = u; }

T_SYSTEM GENERAL::FlagExec_System(T_SYSTEM system) { return system; }
T_CAPTURE GENERAL::FlagExec_Capture(T_CAPTURE capture) { return capture; }
T_PANEL GENERAL::FlagExec_Panel(T_PANEL panel) { return panel; }
T_UNIT_DISP GENERAL::FlagExec_UnitDisp(T_UNIT_DISP) { return unitDisp; }

void GENERAL::SlotTabSelect(short direction)
{
    if (direction > 0)
        page = short((page + 1) % PAGES);
    else if (direction < 0)
        page = short((page + PAGES - 1) % PAGES);
}
