// The main window of the memory, capture and system page tests: a fake
// c_core whose answers a test may follow with a hook (to set a hand-over
// flag as c_core does), the sets sent since the last look, the event loop
// run until the key-frame waits have ended, and the file list opened.
#pragma once

#include <functional>

#include "file_view.h"
#include "page_fixture.h"

class ModePageTest : public PageTest {
protected:
    // Sets up the window with an SDI unit in slot 0 and nothing elsewhere;
    // `seen` looks at every request first.
    void Start(std::function<void(const GUI_MSG_ST &)> seen = nullptr, int16_t model = 0, short mode = 0)
    {
        start_core([this, seen](const GUI_MSG_ST &r, int n) {
            if (seen)
                seen(r);
            return answer_from(image)(r, n);
        });
        unit(0, 1);
        last_mem_area.lstPanel.displayFullSize = 1;
        make_window(model);
        set_mode(mode);
        tDispQt.menuCopyEnable = 1;
        sent();
    }
    // The active window's display mode, in the mirror and the working copy
    // that each request stores back.
    void set_mode(short mode) { last_mem_area.lstPresetData[0].pstDisplay.mode = tDisplay.mode = mode; }
    // The file list of `kind` open on row `row`.
    void open_list(unsigned short kind, short row = 0)
    {
        tDispQt.fileKind = kind;
        window->TabMake(FILE_LIST_FORM, -1);
        ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM);
        tDispQt.listPosition = window->tabFileView->posSet(row);
    }
};
