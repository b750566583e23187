// The main window of the memory, capture and system page tests: a fake
// c_core whose answers a test may follow with a hook (to set a hand-over
// flag as c_core does), the sets sent since the last look, the event loop
// run until the key-frame waits have ended, and the file list opened.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "fake_core.h"
#include "file_view.h"
#include "screen_fixture.h"

class ModePageTest : public ScreenTest {
protected:
    using Set = std::tuple<int, int, int>;  // id, index, value

    // Sets up the window with an SDI unit in slot 0 and nothing elsewhere;
    // `seen` looks at every request first.
    void Start(std::function<void(const GUI_MSG_ST &)> seen = nullptr, int16_t model = 0, short mode = 0)
    {
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore([this, seen](const GUI_MSG_ST &r, int n) {
            if (seen)
                seen(r);
            return answer_from(image)(r, n);
        }));
        for (int s = 0; s < 6; s++)
            unit(s, 63);
        unit(0, 1);
        last_mem_area.lstPanel.displayFullSize = 1;
        make_window(model);
        set_mode(mode);
        tDispQt.menuCopyEnable = 1;
        sent();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
        key_wait_time_percent = 100;
    }
    // The active window's display mode, in the mirror and the working copy
    // that each request stores back.
    void set_mode(short mode) { last_mem_area.lstPresetData[0].pstDisplay.mode = tDisplay.mode = mode; }
    void unit(int slot, int16_t id) { last_mem_area.lstBoadId.idSlot[slot] = last_mem_area.lstRealBoadId.idSlot[slot] = id; }
    std::vector<Set> sent()
    {
        std::vector<Set> all = sets_sent(*core);
        std::vector<Set> fresh(all.begin() + seen, all.end());
        seen = all.size();
        return fresh;
    }
    static std::vector<Set> only(const std::vector<Set> &sets, std::initializer_list<int> ids)
    {
        std::vector<Set> out;
        for (const Set &s : sets)
            if (std::find(ids.begin(), ids.end(), std::get<0>(s)) != ids.end())
                out.push_back(s);
        return out;
    }
    void settle()
    {
        QElapsedTimer t;
        t.start();
        while (window->keyWaits > 0 && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The file list of `kind` open on row `row`.
    void open_list(unsigned short kind, short row = 0)
    {
        tDispQt.fileKind = kind;
        window->TabMake(FILE_LIST_FORM, -1);
        ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM);
        tDispQt.listPosition = window->tabFileView->posSet(row);
    }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
    size_t seen = 0;
};
