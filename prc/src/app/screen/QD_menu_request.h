#pragma once
// The common form of the executing page handlers: the value of the chosen
// pop-up line (255 without one), and the request for the mode task, in
// which an item outside the handler's list becomes item 0 and the items
// after which the scales are redrawn take kind 2. Also the visibility
// words the drawing handlers set.

#include <cstdint>
#include <initializer_list>

#include "QD_menu.h"
#include "disp_qt.h"
#include "menu_layer.h"
#include "win_main.h"

namespace menu_page {

const short SHOWN = 0, HIDDEN = 1;

// The items a handler knows, and those after which the scales are redrawn;
// both lists end with 0.
struct TagList {
    const uint8_t *known;
    const uint8_t *redraw;
};

inline bool in(const uint8_t *list, short tag)
{
    for (; *list; list++)
        if (*list == tag)
            return true;
    return false;
}

inline T_MENU2TASK request_for(uint8_t task, const TagList &tags, short tag, short value)
{
    T_MENU2TASK r = {};
    r.task = task;
    const bool known = tag > 0 && tag < 256 && in(tags.known, tag);
    r.tag = known ? (uint8_t)tag : 0;
    r.kind = known && in(tags.redraw, tag) ? 2 : 1;
    r.value = value;
    return r;
}

inline short pop_value(const SUB_POP *line) { return line ? *line->value->variable : 255; }

inline void set(int16_t *states, std::initializer_list<int> which, short state)
{
    for (int s : which)
        states[s] = state;
}

// The value a waveform item (SDI or MPEG record `r`) posts: the key and
// layout items carry the setting they change, the others the list line's;
// REF SET first keeps the cursor span for the readout, a layout item first
// clears what the layout cannot show.
template <class R> short wave_item_value(MainWindow &window, const R &r, short tag, short value)
{
    switch (tag) {
    case 24: tDispQt.wfmCursorYSpan[window.GetWindow(-1) & 3] = r.curValYDelta - r.curValYRef; return value;
    case 41: return r.inputCh;
    case 42: return r.overlaySel;
    case 43: return r.displayCh;
    case 44: return r.extRef;
    case 45: return tDisplay.inputNo;
    case 56:
    case 254: window.LayoutClearAudio(); return tPanel.displayMultiMode;
    default: return value;
    }
}

// A handler whose items all go to the task as they are (the pop-up value).
inline void page_request(MainWindow &window, const char *handler, uint8_t task, const TagList &tags, short tag,
                         SUB_POP *line)
{
    window.RecordPageHandler(handler, tag, line);
    window.Menu2Task(request_for(task, tags, tag, pop_value(line)));
}

} // namespace menu_page
