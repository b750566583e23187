// The main window in a test: an application object on the offscreen
// platform for the whole test program, private stand-ins for the segments
// the window reads, and the window itself with its periodic timers stopped,
// so that a test drives each job by its timer event.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTimerEvent>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QD_menu.h"
#include "caption_data.h"
#include "comm.h"
#include "disp_qt.h"
#include "error_table.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

// A key's fill as the panel shows it: the button colour of its disabled
// role, which the menus set.
inline QColor background(QPushButton *b) { return b->palette().color(QPalette::Disabled, QPalette::Button); }

struct Segments {
    COMM_ST comm;
    T_ERROR_TABLE err;
    T_MAIN_PARAM w00;
    T_CC_JP ccJp;
};

// The lines of a pop-up list an operator can see and choose.
inline std::vector<std::string> shown_pop_lines(const SUB_POP *line)
{
    std::vector<std::string> out;
    for (; line; line = line->next)
        if (!line->withheld && *line->flag->state == 0)
            out.push_back(line->label);
    return out;
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seg.reset(new Segments());
        comm = &seg->comm;
        error_table_pointers(&seg->err);
        pEtcParam = seg->w00.tEtcParam;
        pCcJp = &seg->ccJp;
        memset(&last_mem_area, 0, sizeof(last_mem_area));
        tDispQt.idle = 1;  // the rest of the display state as at start (qt_test_main.cpp)
        m_msgid = g_msgid = -1;  // requests fail at once unless a fake c_core runs
        message_box_time_percent = 1;  // timed message boxes last 1 % of their time
    }
    void TearDown() override { window.reset(); }

    MainWindow &make_window(int16_t model = 0)
    {
        comm->model = model;
        window.reset(new MainWindow(nullptr, "topWidget", false));
        for (int id : {window->statusTimerId, window->timecodeTimerId, window->countdownTimerId,
                       window->fiveBarTimerId})
            window->killTimer(id);
        window->show();
        for (short w = 0; w < 4; w++)  // no input format until a test sets one
            if (window->GetSlot(w) >= 0 && window->GetSlot(w) < 4)
                set_format(w, 0);
        return *window;
    }

    // One run of the job of timer `id`.
    void tick(int id)
    {
        QTimerEvent e(id);
        QCoreApplication::sendEvent(window.get(), &e);
    }

    // Sets the mirrored format settings of window w (which keeps its slot and
    // unit) to ones the format decoding reads as `index`: the format word of
    // a 3G-SDI unit, else the scanning, frequency and link settings.
    void set_format(short w, short index)
    {
        if (window->GetFormat(w) == index)
            return;
        const short s = window->GetSlot(w);
        ASSERT_TRUE(s >= 0 && s < 4) << "window " << w << " has no input";
        T_SDI_COMMON &common = last_mem_area.lstPresetData[w].pstSdiCommon;
        T_SDI_CONFIG &config = last_mem_area.lstConfigInput[s].pstSdiConfig;
        // The window's own settings first, so that the slot's stay as they are.
        for (short scan = 0; scan < 6; scan++)
            for (short f = 0; f < 8; f++) {
                common.fmtScanning = scan, common.fmtFrequency = f;
                if (window->GetFormat(w) == index)
                    return;
            }
        config.manualFormat = 0;
        if (window->GetId_Real(w) == 10) {
            for (int word = 0; word < 0x1000; word++)
                for (short psf : {0, 1}) {
                    common.fmtFt = (int16_t)word;
                    config.iPsfSelect = psf;
                    comm->pyid_ipsf[s][0] = comm->pyid_ipsf[s][1] = psf;
                    if (window->GetFormat(w) == index)
                        return;
                }
        } else {
            for (short link : {0, 1, 2, 3})
                for (short scan = 0; scan < 6; scan++)
                    for (short f = 0; f < 8; f++)
                        for (short dual = 0; dual < 18; dual++) {
                            config.linkFormat = link;
                            config.dualLinkScan = dual / 6, config.dualLinkPix = dual / 3 % 2;
                            config.dualLinkSystem = dual % 3;
                            common.fmtScanning = scan, common.fmtFrequency = f;
                            if (window->GetFormat(w) == index)
                                return;
                        }
        }
        FAIL() << "no settings give format index " << index;
    }

    std::unique_ptr<Segments> seg;
    std::unique_ptr<MainWindow> window;
};
