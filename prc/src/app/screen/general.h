#pragma once
// The general, network, remote and unit-name setup form (form 26). Until its
// pages are built the records are those it was given.

#include "setup_form.h"
#include "comm.h"
#include "last_memory.h"

struct T_UNIT_DISP;

class GENERAL : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_SYSTEM system, T_CAPTURE capture, T_BOARD_ID boards, T_PANEL panel, COMM_ST comm,
                  short edition, T_UNIT_DISP unitDisp, short reserved);
    // Each the given record with the form's fields replaced.
    T_SYSTEM FlagExec_System(T_SYSTEM system);
    T_CAPTURE FlagExec_Capture(T_CAPTURE capture);
    T_PANEL FlagExec_Panel(T_PANEL panel);
    T_UNIT_DISP FlagExec_UnitDisp(T_UNIT_DISP unitDisp);
};
