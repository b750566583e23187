// Dispatch of a stored parameter change to its handler.
//
// The table holds one record per id that has an action, in id order, closed
// by id 1785; the record of id 1784 ends the search, so ids 1784 and 1785 are
// never dispatched, nor are the ids without a record. Lookups go through an
// index by id instead of walking the table.

#include "c_core_act.h"

#include "param_dictionary.h"

namespace {

const uint16_t SEARCH_END_ID = PARAM_ID_COUNT - 1;

struct ActionIndex {
    int16_t position[PARAM_ID_COUNT];
    int end;  // position of the record that ends the search

    ActionIndex() : end(ACTION_TBL_COUNT)
    {
        for (int16_t &p : position)
            p = -1;
        for (int i = 0; i < ACTION_TBL_COUNT; i++) {
            if (ACTION_TBL[i].action == SEARCH_END_ID) {
                end = i;
                break;
            }
            position[ACTION_TBL[i].action] = (int16_t)i;
        }
    }
};

} // namespace

int act_end(short, GUI_MSG_UNI *) { return 0; }

int run_action_steps(short index, GUI_MSG_UNI *value, std::initializer_list<ActionStep> steps)
{
    if (index < 0 || index > 3)
        return 0;
    for (ActionStep s : steps)
        s(index, value->sht_par);
    return 0;
}

int interpret_act(uint16_t action, short display, GUI_MSG_UNI *paramp)
{
    static const ActionIndex index;
    if (action < SEARCH_END_ID && index.position[action] >= 0)
        return ACTION_TBL[index.position[action]].func(display, paramp);
    return index.end;
}
