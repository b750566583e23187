#pragma once
// Small steps the page handlers share: setting a group of visibility states
// and testing a tag against a list.

#include <cstdint>
#include <initializer_list>

inline void set_states(int16_t *states, std::initializer_list<int> which, short state)
{
    for (int s : which)
        states[s] = state;
}

inline bool tag_in(short tag, std::initializer_list<short> tags)
{
    for (short t : tags)
        if (t == tag)
            return true;
    return false;
}
