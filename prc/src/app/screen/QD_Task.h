#pragma once
// The item tables of the mode tasks: one row per menu item that sends one
// parameter, with the request's value or, for the knob items, the value
// stored in the window's record of the mirror.

#include <cstddef>
#include <cstdint>

#include "last_mem.h"
#include "message.h"

template <class R> struct TaskItem {
    uint8_t item;
    unsigned short id;
    int16_t R::*stored;  // null: the request's value
};

// Sends the row of `item`, if the table has one; whether it had.
template <class R, size_t N>
bool send_task_item(const TaskItem<R> (&table)[N], const R &record, uint8_t item, short window, short value)
{
    for (const TaskItem<R> &r : table)
        if (r.item == item) {
            send_parameter(r.id, window, r.stored ? record.*r.stored : value);
            return true;
        }
    return false;
}

// The layout item (254) of a task: the layout, then c_core re-applies it.
inline void send_layout_item(short window, short value)
{
    send_parameter(12, window, value);
    send_parameter(24, window, 0);
}

// `member` takes `value` in the working copy `active` and in the record
// `record` of all four windows of the mirror; `id` goes to each window
// (none for id 0).
template <class R>
void set_all_windows(R &active, R PRESET_DATA_ST::*record, int16_t R::*member, short value, unsigned short id)
{
    active.*member = value;
    for (short i = 0; i < 4; i++) {
        (last_mem->lstPresetData[i].*record).*member = value;
        if (id)
            send_parameter(id, i, value);
    }
}
