#pragma once
// The action table: the handler that makes a stored parameter take effect.

#include <cstdint>
#include <initializer_list>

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

// A step of a handler table row: called with the row's index (an input slot
// or a display window) and the new 16-bit value.
using ActionStep = void (*)(short index, short value);
// Runs the steps in order for an index 0..3 (none for any other); 0.
int run_action_steps(short index, GUI_MSG_UNI *value, std::initializer_list<ActionStep> steps);

// A handler table row: {id, handler, steps in order}.
#define ACTION_ROW(id, handler, ...) \
    int handler(short index, GUI_MSG_UNI *value) { return run_action_steps(index, value, {__VA_ARGS__}); }
// A row without work of its own: nothing beyond the store.
#define STORE_ONLY(handler) \
    int handler(short, GUI_MSG_UNI *) { return 0; }
