#pragma once
// The action table: the handler that makes a stored parameter take effect.

#include <cstdint>

#include "c_core_act_handlers.h"
#include "msg_records.h"

typedef int (*ACTION_FUNC)(short display, GUI_MSG_UNI *paramp);

struct ACTION_ST {
    uint16_t action;  // parameter id
    ACTION_FUNC func;
};

extern const ACTION_ST ACTION_TBL[];
extern const int ACTION_TBL_COUNT;

int interpret_act(uint16_t action, short display, GUI_MSG_UNI *paramp);
