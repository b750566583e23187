#pragma once
// The general, network, remote and unit-name setup form (form 26). Until its
// pages are built it hands back the records it was given, but keeps the unit
// names as its own edits, the selected item and its tab page.

#include "setup_form.h"
#include "comm.h"
#include "last_memory.h"

#include "win_main.h"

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
    // The selected item: 12-19 the eight unit names (unit 1 A .. unit 4 B).
    short getSelect() override { return selected; }
    void Select(short item) { selected = item; }
    // Tab pages, wrapping round; the last is the unit-name page.
    static const short PAGES = 4;
    void SlotTabSelect(short direction) override;
    short Page() const { return page; }
    // The unit names as the form's fields hold them.
    T_UNIT_DISP &EditUnitDisp() { return unitDisp; }

private:
    T_UNIT_DISP unitDisp{};
    short selected = NO_FIELD;
    short page = 0;
};
