// The general, network, remote and unit-name setup form (form 26). Until its
// pages are built the records are those it was given.

#include "general.h"

#include "win_main.h"

void GENERAL::FlagInit(T_SYSTEM, T_CAPTURE, T_BOARD_ID, T_PANEL, COMM_ST, short, T_UNIT_DISP, short) {}

T_SYSTEM GENERAL::FlagExec_System(T_SYSTEM system) { return system; }
T_CAPTURE GENERAL::FlagExec_Capture(T_CAPTURE capture) { return capture; }
T_PANEL GENERAL::FlagExec_Panel(T_PANEL panel) { return panel; }
T_UNIT_DISP GENERAL::FlagExec_UnitDisp(T_UNIT_DISP unitDisp) { return unitDisp; }
