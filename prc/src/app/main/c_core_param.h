#pragma once
// The parameter controller: the one path from a parameter id and its index
// to a field of the parameter store.

#include <cstdint>

#include "msg_records.h"

// Controller modes.
enum {
    PARM_CHECK = 0,       // range check of the stored value (store repair)
    PARM_GUI = 1,         // display program: set or get, with the start-up hook
    PARM_PRESET = 2,      // presets: set or get
    PARM_REMOTE_SET = 3,  // remote set: refuse an out-of-range value
    PARM_REMOTE_GET = 4,  // remote get
};

// Results of the controller besides the value type (0 short, 1 float, 2 command).
#define PARM_REFUSED 3
#define PARM_RESET (-2)

int c_core_parm_cont(int mode, int action, int direction, int slot_disp, GUI_MSG_UNI *param);

// Address of the field of a stored id in the given copy; nullptr for a command
// or a copy the id does not have.
uint8_t *c_core_param_field(int action, int slot_disp);

// Ids the range check of the store (PARM_CHECK) leaves alone.
bool c_core_param_check_exempt(int action);
// The range check of one stored field, whatever the id: a value outside the
// id's range takes its ini value, with the check's line when `report`. True
// when the field was repaired; false too for a command or a missing copy.
bool c_core_param_repair(int action, int slot_disp, bool report);
