// The status, audio and eye pages and their tasks on the offscreen main
// window against a fake c_core that records what is sent and, while
// `answerDone` holds, sets the done flag of a file command it receives.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "fake_core.h"
#include "screen_fixture.h"

namespace mode_page {

using Set = std::tuple<int, int, int>;  // id, index, value
enum { MODE_WFM, MODE_VECTOR, MODE_PICTURE, MODE_AUDIO, MODE_STATUS, MODE_EYE };

class ModePage : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        const FakeCore::Answer base = answer_from(image);
        core.reset(new FakeCore([this, base](const GUI_MSG_ST &r, int n) {
            if (r.getf == 0 && answerDone) {
                if (r.action == 113)
                    comm->logDone = 1;
                else if (r.action == 112)
                    comm->dumpDone = 1;
                else if (r.action == 118)
                    comm->syncDone = 1;
                else if (r.action == 479)
                    comm->loudDone = 1;
            }
            return base(r, n);
        }));
        memset(&tPanel, 0, sizeof(tPanel));
        for (int s = 0; s < 6; s++)
            last_mem_area.lstBoadId.idSlot[s] = last_mem_area.lstRealBoadId.idSlot[s] = 63;
        board(0, 1);
        for (short w = 0; w < 4; w++)
            last_mem_area.lstPresetData[w].pstDisplay.inputNo = 0;
        last_mem_area.lstPanel.displayFullSize = 1;
        last_mem_area.lstSystem.sourceMode = 1;
        key_wait_time_percent = 5;  // the 10 s bounds last 500 ms
        make_window();
        tDispQt.menuCopyEnable = 1;
        tPanel.displayFullSize = 1;
        memset(&tStatusD, 0, sizeof(tStatusD));
        memset(&tAudioD, 0, sizeof(tAudioD));
        memset(&tEyeD, 0, sizeof(tEyeD));
        memset(&tSystemD, 0, sizeof(tSystemD));
        memset(&tAudioConfigD, 0, sizeof(tAudioConfigD));
        for (short s = 0; s < 4; s++)
            last_mem_area.lstConfigInput[s].pstAudConfig.relSlot = -1;
        sent();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
        key_wait_time_percent = 100;
    }
    // The unit in `slot`: type and real id.
    void board(short slot, int16_t type, int16_t real = -1)
    {
        last_mem_area.lstBoadId.idSlot[slot] = type;
        last_mem_area.lstRealBoadId.idSlot[slot] = real == -1 ? type : real;
    }
    // A window's mode, for the active one also in the working copy a task stores back.
    void mode(short w, short m)
    {
        last_mem_area.lstPresetData[w].pstDisplay.mode = m;
        if (w == last_mem_area.lstPanel.displayNo)
            tDisplay.mode = m;
    }
    std::vector<Set> sent() { return sets_since(*core, seen); }
    static std::vector<Set> only(const std::vector<Set> &sets, std::initializer_list<int> ids)
    {
        return only_ids(sets, ids);
    }
    // Runs the event loop until no wait holds the key frame, at most 5 s.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (window->keyWaits > 0 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(window->keyWaits, 0) << "a wait did not end";
    }
    // The lines of a pop-up list an operator can see and choose.
    static std::vector<std::string> shown_lines(const SUB_POP *line)
    {
        std::vector<std::string> out;
        for (; line; line = line->next)
            if (!line->withheld && *line->flag->state == 0)
                out.push_back(line->label);
        return out;
    }
    // A request of the page handlers for the active window.
    static T_MENU2TASK request(uint8_t task, uint8_t item, short value, short window = 0)
    {
        T_MENU2TASK r = {};
        r.task = task, r.tag = item, r.kind = 1, r.value = value, r.window = window;
        return r;
    }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
    size_t seen = 0;
    bool answerDone = true;
};

} // namespace mode_page
