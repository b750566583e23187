// The main window of the page tests on the offscreen screen, against a fake
// c_core that answers from `image` and records what is sent: the units of
// the slots, the sets sent since the last look and the event loop run until
// the key-frame waits have ended.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "fake_core.h"
#include "screen_fixture.h"

// The lines of a pop-up list a press can choose: shown by their state and
// not withheld.
inline std::vector<std::string> offered(const SUB_POP *l)
{
    std::vector<std::string> out;
    for (; l; l = l->next)
        if (*l->flag->state == 0 && !l->withheld)
            out.push_back(l->label);
    return out;
}

// A key the drawing handler hides.
inline bool hidden(const TOP &key) { return *key.flag->state == 1; }

class PageTest : public ScreenTest {
protected:
    using Set = std::tuple<int, int, int>;  // id, index, value

    // A fake c_core answering from `image` (through `answer` when given),
    // every slot empty.
    void start_core(FakeCore::Answer answer = nullptr)
    {
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore(answer ? answer : answer_from(image)));
        for (int s = 0; s < 6; s++)
            unit(s, 63);
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
        key_wait_time_percent = 100;
    }
    // The unit in `slot`: type and real id (the type when not given).
    void unit(short slot, int16_t type, int16_t real = -1)
    {
        last_mem_area.lstBoadId.idSlot[slot] = type;
        last_mem_area.lstRealBoadId.idSlot[slot] = real == -1 ? type : real;
    }
    std::vector<Set> sent() { return sets_since(*core, seen); }
    static std::vector<Set> only(const std::vector<Set> &sets, std::initializer_list<int> ids)
    {
        return only_ids(sets, ids);
    }
    // Runs the event loop until no wait holds the key frame, at most
    // `boundMs`; false when a wait is still open.
    bool settle(int boundMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (window->keyWaits > 0 && clock.elapsed() < boundMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return window->keyWaits == 0;
    }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
    size_t seen = 0;
};
