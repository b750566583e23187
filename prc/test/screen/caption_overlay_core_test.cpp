// The CEA-608 overlay of the main window (in this test process) against the
// real c_core on a simulated SDI unit: a pop-on caption played by the
// simulator is decoded by c_core on the window's refreshes and drawn over
// the picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "live_window.h"
#include "process_support.h"
#include "scc_file.h"
#include "test_wait.h"
#include "win_main.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

class CaptionOverlayCore : public LiveWindowTest {
protected:
    // A locked 1080i/59.94 input on link A.
    void SetUp() override
    {
        SandboxTest::SetUp();
        start("caption_overlay_core.scn", "slot 0 sdi\nlink 0 A 0xA900\n", 1);
    }
};

TEST_F(CaptionOverlayCore, PopOnCaptionIsDrawnOverThePicture)
{
    PRESET_DATA_ST &p = last_mem->lstPresetData[0];
    wait_for_locked_input();
    set(11, 1, last_mem->lstPanel.displayMultiSel);
    set(10, 0, last_mem->lstPanel.displayNo);
    set(663, 0, p.pstDisplay.inputNo);
    set(666, MODE_PICTURE, p.pstDisplay.mode);
    set(849, 1, p.pstPicture.mode);
    set(827, 1, p.pstPicture.ccStd);
    set(828, 1, p.pstPicture.ccFmt_Smpte);
    set(829, 0, p.pstPicture.ccDisp_Smpte);
    if (HasFatalFailure())
        return;

    // The refreshes set the decoder up before the caption comes: c_core has
    // selected the window's format (1) and channel (CC1) on its decoder.
    ASSERT_TRUE(test_wait::until(
        [&] {
            window->redraw_play();
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return (pMainParam->tCcCcDecSelect[0] & 0x070F) == (1 << 8 | 8);
        },
        60s))
        << chain->core->output();
    // Resume, row 14 in white, "AB", end of caption.
    const std::string path = state_dir() + "/caption.scc";
    std::ofstream(path) << scc_file({{0x14, 0x20}, {0x14, 0x20}, {0x14, 0x40}, {0x14, 0x40}, {'A', 'B'},
                                {0x14, 0x2F}, {0x14, 0x2F}, {0, 0}, {0, 0}});
    ASSERT_EQ(sim_control("cc 0 A 0 scc " + path), "ok");

    // Row 13 of the overlay: "A" and "B" in cells 1 and 2, padding cells 0 and 3.
    const int top = 120 + 28 * 13;
    auto cell = [&](const QImage &img, int c, QRgb colour) {
        int n = 0;
        for (int y = top; y < top + 28; y++)
            for (int x = 240 + 16 * c; x < 256 + 16 * c; x++)
                n += img.pixel(x + window->readoutX[0], y + window->readoutY[0]) == colour;
        return n;
    };
    const QRgb DARK = qRgb(4, 4, 4), NEAR_WHITE = qRgb(240, 240, 240);
    QImage img;
    const bool drawn = test_wait::until(
        [&] {
            window->redraw_play();
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            img = window->GetLayer(0, 1)->toImage().convertToFormat(QImage::Format_RGB32);
            // The whole row: a refresh can show the letters before their padding.
            return cell(img, 1, NEAR_WHITE) > 5 && cell(img, 2, NEAR_WHITE) > 5 && cell(img, 0, DARK) == 16 * 28 &&
                   cell(img, 3, DARK) == 16 * 28;
        },
        60s);
    EXPECT_TRUE(drawn) << chain->core->output();
    EXPECT_EQ(cell(img, 0, DARK), 16 * 28);
    EXPECT_EQ(cell(img, 3, DARK), 16 * 28);
    EXPECT_EQ(cell(img, 4, DARK), 0);
}

} // namespace
