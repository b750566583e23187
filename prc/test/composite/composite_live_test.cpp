// A composite unit and an analog output unit on the bridge simulator, run
// by this test process as c_core itself after a real start-up: the
// calibration words read at start, the standard the unit detects, the SC-H
// measurement and its readout on the display program's screen, the SD format
// of a locked signal, and an output register that never reads back.

#include <gtest/gtest.h>

#include <QImage>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "c_core_act4_cs.h"
#include "c_core_act6_output.h"
#include "ipc_msg.h"
#include "live_core.h"
#include "x_display.h"

namespace {

using namespace std::chrono_literals;

const uint32_t UNIT1 = 0x800000 + 0x80000 + 0x40000;

class CompositeLive : public LiveCore {
protected:
    std::string scenario() const override
    {
        return "slot 1 composite\n"
               "composite 1 pal\n"
               "composite 1 eeprom 16 1800\n"
               "composite 1 eeprom 22 33\n"
               "slot 4 analog-out\n"
               "slot 0 sdi\n";
    }
    // A register of slot 1's unit as the simulator holds it.
    static uint32_t sim_reg(uint32_t offset)
    {
        const std::string r = process_support::sim_control("get " + std::to_string(UNIT1 + offset) + " 2");
        return r.compare(0, 3, "ok ") == 0 ? (uint32_t)strtoul(r.c_str() + 3, nullptr, 0) : 0xDEAD0000;
    }
};

TEST_F(CompositeLive, StartUpReadsTheCalibrationAndProgramsTheDetectedStandard)
{
    ASSERT_NE(pMeansSch, nullptr);
    EXPECT_EQ(pMeansSch->analogInit[1].analogNtscPhase, 1800);
    EXPECT_EQ(pMeansSch->analogInit[1].analogPalSch, 33);
    EXPECT_EQ(pMeansSch->analogInit[1].analogPalPhase, -1) << "an erased word";
    EXPECT_EQ(sim_reg(130), 2064u) << "PAL detected with automatic standard";
    EXPECT_EQ(sim_reg(122), 33u) << "the PAL SC-H shift from the EEPROM";
}

// A locked signal is the standard's SD format in the window that shows the
// unit: 525i/59.94 for NTSC, 625i/50 for PAL (scanning and frequency codes).
TEST_F(CompositeLive, TheSignalsStandardIsTheWindowsSdFormat)
{
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 1;
    last_mem->lstConfigInput[1].pstAnalogConfig.inputCh = 0;
    struct Case {
        const char *signal;
        int16_t scanning, frequency;
    };
    for (const Case &c : {Case{"ntsc", 4, 1}, Case{"pal", 5, 2}}) {
        SCOPED_TRACE(c.signal);
        ASSERT_EQ(process_support::sim_control(std::string("composite 1 signal ") + c.signal), "ok");
        const T_SDI_COMMON &f = win.pstSdiCommon;
        EXPECT_TRUE(run_loop([&] { return f.fmtSignal == 0 && f.fmtScanning == c.scanning; }, 60s))
            << "format word " << manage.ft_slot_ch[1][0] << ", scanning " << f.fmtScanning << ", lock " << f.fmtSignal;
        EXPECT_EQ(f.fmtFrequency, c.frequency);
        ASSERT_EQ(process_support::sim_control("composite 1 signal none"), "ok");
        EXPECT_TRUE(run_loop([&] { return f.fmtSignal != 0; }, 60s)) << "the signal is lost";
    }
}

TEST_F(CompositeLive, ScHMeasurementOfTheSimulatedComponents)
{
    ASSERT_EQ(process_support::sim_control("composite 1 sch 100 -100"), "ok");
    last_mem->lstPresetData[2].pstDisplay.inputNo = 1;
    last_mem->lstPresetData[2].pstAnalogVector.sch = 0;
    init_calc_sch_deg(2);
    EXPECT_EQ(pMeansSch->Data[2].SchValue, -1180.0);
    double v = 0;
    for (int i = 0; i < 3; i++)
        v = calc_sch_deg(2);
    EXPECT_NEAR(v, -45.0, 1e-6);
}

// A rectangle of the X display's screen as the display program shows it.
QImage grab(Display *x11, int x, int y, int w, int h)
{
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    XImage *img = XGetImage(x11, DefaultRootWindow(x11), x, y, w, h, AllPlanes, ZPixmap);
    if (!img)
        return out;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            out.setPixel(i, j, 0xFF000000u | (XGetPixel(img, i, j) & 0xFFFFFF));
    XDestroyImage(img);
    return out;
}

// Pixels of `img` for which `is` holds.
template <typename F>
int count(const QImage &img, F is)
{
    int n = 0;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            n += is(QColor(img.pixel(x, y)));
    return n;
}
bool red(const QColor &c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool light(const QColor &c) { return c.red() > 150 && c.green() > 150 && c.blue() > 150; }
bool yellow(const QColor &c) { return c.red() > 150 && c.green() > 150 && c.blue() < 80; }

// The composite unit locked on NTSC: window 0 in vector mode on it has its
// signal, so the display program (on an X display of its own) asks for its
// refresh, and the SC-H value published there follows the unit's components
// as the measurement's arithmetic gives it (the mean of three equal
// samples). The screen shows it: the vector graticule instead of the
// unsupported-format message, no NO SIGNAL in the status line, and the
// readout line as its golden picture for the value (goldens/sch_*.png; a
// mismatch leaves the drawn line as /tmp/sch_*.png). The signal can be lost.
TEST_F(CompositeLive, TheDisplayProgramsRefreshMeasuresTheScHOfTheSignal)
{
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 1;
    win.pstDisplay.mode = 1;
    win.pstAnalogVector.sch = 0;
    last_mem->lstConfigInput[1].pstAnalogConfig.inputCh = 0;
    last_mem->lstPanel.displayMultiSel = 1;
    last_mem->lstPanel.displayNo = 0;
    ASSERT_EQ(process_support::sim_control("composite 1 signal ntsc"), "ok");
    ASSERT_TRUE(run_loop([&] { return win.pstSdiCommon.fmtSignal == 0; }, 60s))
        << "no signal: format word " << manage.ft_slot_ch[1][0] << ", lock " << manage.lk_slot_ch[1][0];
    const auto xvfb = start_xvfb();
    ASSERT_TRUE(xvfb) << "no X display";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    process_support::Child screen({C_SCREEN_PATH});
    ASSERT_TRUE(run_loop([&] { return screen.has_line("GUI: Get Parameter [END]"); }, 180s)) << screen.output();
    Display *x11 = XOpenDisplay(nullptr);
    ASSERT_NE(x11, nullptr);
    // The readout line below the graticule's circle, the status line's
    // signal field, and the band of the unsupported-format message.
    const auto readout = [&] { return grab(x11, 0, 596, 320, 48); };
    const auto signal_field = [&] { return grab(x11, 840, 0, 140, 27); };
    const auto message_band = [&] { return grab(x11, 200, 280, 620, 70); };
    int refreshes = 0;
    const auto counted = [&](const MSG_BUF &m) {
        GUI_MSG_ST g;
        msg_decode(m, g);
        refreshes += g.id == MSGID_GUI && !g.getf && g.action == 1176 && g.slot_disp == 0;
    };
    struct Case {
        int cb, cr;
        double degrees;
        const char *golden;
    };
    for (const Case &c : {Case{100, 0, 0.0, "sch_0"}, Case{100, -100, -45.0, "sch_-45"},
                          Case{-100, -100, -135.0, "sch_-135"}}) {
        SCOPED_TRACE(std::to_string(c.cb) + " " + std::to_string(c.cr));
        ASSERT_EQ(process_support::sim_control("composite 1 sch " + std::to_string(c.cb) + " " + std::to_string(c.cr)),
                  "ok");
        refreshes = 0;
        const bool measured = run_loop(
            [&] { return refreshes >= 3 && std::abs(pMeansSch->Data[0].SchValue - c.degrees) < 1e-6; }, 60s, counted);
        EXPECT_TRUE(measured) << refreshes << " refreshes, SC-H " << pMeansSch->Data[0].SchValue;
        // Drawn by one of the next refreshes.
        const QImage golden = QImage(QString(SCH_GOLDEN_DIR "/") + c.golden + ".png").convertToFormat(QImage::Format_RGB32);
        QImage drawn;
        const bool shown = run_loop([&] { return !drawn.isNull() && drawn == golden; }, 30s, [&](const MSG_BUF &m) {
            const int before = refreshes;
            counted(m);
            if (refreshes != before)
                drawn = readout();
        });
        EXPECT_TRUE(shown) << "the readout line is not " << c.golden << ".png; drawn: /tmp/" << c.golden << ".png";
        if (!shown)
            drawn.save(QString("/tmp/") + c.golden + ".png");
    }
    EXPECT_EQ(count(signal_field(), red), 0) << "NO SIGNAL shown";
    EXPECT_EQ(count(message_band(), light), 0) << "the unsupported-format message";
    EXPECT_GT(count(message_band(), yellow), 100) << "no vector graticule";

    ASSERT_EQ(process_support::sim_control("composite 1 signal none"), "ok");
    EXPECT_TRUE(run_loop([&] { return win.pstSdiCommon.fmtSignal != 0; }, 60s)) << "the signal is lost";
    // Without a signal the window asks for no refresh: the screen is looked
    // at with each of the display program's other requests.
    bool lost = false;
    run_loop([&] { return lost; }, 30s, [&](const MSG_BUF &) { lost = count(signal_field(), red) > 20; });
    EXPECT_TRUE(lost) << "no NO SIGNAL when it is lost";
    EXPECT_FALSE(screen.wait_exit(0s).has_value()) << screen.output();
    XCloseDisplay(x11);
}

TEST_F(CompositeLive, OutputRegisterThatReadsWrongFailsTheRouting)
{
    ASSERT_EQ(process_support::sim_control("analogout 4 wrong 0x106"), "ok");
    manage.lk_slot_ch[0][0] = 0;
    c_core_output_forget_inputs();
    EXPECT_EQ(c_core_input_format(0, 0, 4), -1);
    ASSERT_EQ(process_support::sim_control("analogout 4 right"), "ok");
    EXPECT_EQ(c_core_input_format(0, 0, 4), 0) << "programmed in full once it reads back";
    const std::string on = process_support::sim_control("get " + std::to_string(0x980100) + " 2");
    EXPECT_EQ(on, "ok 0x0001");
}

}  // namespace
