// The main window in a test: an application object on the offscreen
// platform for the whole test program, private stand-ins for the segments
// the window reads, and the window itself with its periodic timers stopped,
// so that a test drives each job by its timer event.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimerEvent>

#include <cstring>
#include <memory>

#include "caption_data.h"
#include "comm.h"
#include "disp_qt.h"
#include "error_table.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

struct Segments {
    COMM_ST comm;
    T_ERROR_TABLE err;
    T_MAIN_PARAM w00;
    T_CC_JP ccJp;
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seg.reset(new Segments());
        comm = &seg->comm;
        errTbl = &seg->err;
        pErrorDetect1s = errTbl->tErrorDetect1s;
        pErrorDetectPrint = errTbl->tErrorDetectPrint;
        pEtcParam = seg->w00.tEtcParam;
        pCcJp = &seg->ccJp;
        memset(&last_mem_area, 0, sizeof(last_mem_area));
        realDisp = nullptr;
        memset(chRealDisp, 0, sizeof(chRealDisp));
        tDispQt.formNo = 0;
        tDispQt.idle = 1;
        tDispQt.fileKind = 0;
        tDispQt.memoryPageVariant = 0;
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
        return *window;
    }

    // One run of the job of timer `id`.
    void tick(int id)
    {
        QTimerEvent e(id);
        QCoreApplication::sendEvent(window.get(), &e);
    }

    std::unique_ptr<Segments> seg;
    std::unique_ptr<MainWindow> window;
};
