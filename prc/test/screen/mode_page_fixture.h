// The status, audio and eye pages and their tasks on the offscreen main
// window against a fake c_core that records what is sent and, while
// `answerDone` holds, sets the done flag of a file command it receives.
#pragma once

#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "page_fixture.h"

namespace mode_page {

class ModePage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        const FakeCore::Answer base = answer_from(image);
        start_core([this, base](const GUI_MSG_ST &r, int n) {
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
        });
        unit(0, 1);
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
    // A window's mode, for the active one also in the working copy a task stores back.
    void mode(short w, short m)
    {
        last_mem_area.lstPresetData[w].pstDisplay.mode = m;
        if (w == last_mem_area.lstPanel.displayNo)
            tDisplay.mode = m;
    }
    // Runs the event loop until no wait holds the key frame, at most 5 s.
    void settle() { EXPECT_TRUE(PageTest::settle(5000)) << "a wait did not end"; }
    // A request of the page handlers for the active window.
    static T_MENU2TASK request(uint8_t task, uint8_t item, short value, short window = 0)
    {
        T_MENU2TASK r = {};
        r.task = task, r.tag = item, r.kind = 1, r.value = value, r.window = window;
        return r;
    }

    bool answerDone = true;
};

} // namespace mode_page
