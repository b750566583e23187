// The main status line, the mini status bars and the clock, from a scripted
// mirror, control area and error records.

#include <QDateTime>
#include <QLabel>

#include <cstdio>
#include <unistd.h>

#include "clock_display.h"
#include "menu_layer.h"
#include "screen_fixture.h"

namespace {

QColor fg(QLabel *l) { return l->palette().color(l->foregroundRole()); }

class StatusBar : public ScreenTest {
protected:
    // Window 0 shows slot 0, an SDI unit, in waveform mode; one window.
    MainWindow &sdi_window()
    {
        last_mem_area.lstBoadId.idSlot[0] = 1;
        last_mem_area.lstRealBoadId.idSlot[0] = 1;
        last_mem_area.lstPanel.displayMultiSel = 1;
        PRESET_DATA_ST &d = last_mem_area.lstPresetData[0];
        d.pstDisplay.inputNo = 0;
        d.pstSdiCommon.fmtScanning = 0;  // 1080 interlace
        d.pstSdiCommon.fmtFrequency = 1; // 59.94: format index 2
        for (int w = 1; w < 4; w++)
            last_mem_area.lstPresetData[w].pstDisplay.inputNo = -1;
        return make_window();
    }
    // The quad layout, each window its own input: the mini bars are on.
    static void quad_multi_source()
    {
        last_mem_area.lstPanel.displayMultiSel = 0;
        last_mem_area.lstPanel.displayMultiMode = 1;
        last_mem_area.lstSystem.sourceMode = 1;
    }
    void bars(MainWindow &w)
    {
        w.BarMainStatusFormat();
        w.BarMainStatusMatrix();
        w.BarMainStatusSignal();
        w.BarMainStatusInput();
    }
};

// SDI, format index 2, link A, internal reference.
TEST_F(StatusBar, TopLineOfAnSdiWindow)
{
    MainWindow &w = sdi_window();
    bars(w);
    EXPECT_EQ(w.statusLabelInput->text().toStdString(), " 1/A   INT");
    EXPECT_EQ(w.statusLabelMatrix->text().toStdString(), "YCbCr(422)");
    EXPECT_EQ(w.statusLabelSignal->text().toStdString(), "     ");
    EXPECT_EQ(fg(w.statusLabelFormat), QColor(255, 255, 255));
    EXPECT_EQ(w.statusLabelFormat->width(), 140);

    // The same window on the external reference, with the matrix off.
    last_mem_area.lstPresetData[0].pstWfm.extRef = 1;
    last_mem_area.lstSystem.infoColor = 1;
    bars(w);
    EXPECT_EQ(w.statusLabelInput->text().toStdString(), " 1/A   EXT");
    EXPECT_EQ(w.statusLabelMatrix->text().toStdString(), "");

    set_format(0, 2);  // 1080i/59.94
    bars(w);
    set_format(0, 0);
    EXPECT_EQ(w.statusLabelFormat->text().toStdString(), "1080i/59.94");
}

struct FormatCase {
    short index;
    bool composite;
    const char *scan, *rate;
};

TEST(StatusBarTables, FormatIndexGivesScanAndRate)
{
    const FormatCase cases[] = {
        {0, false, "1080i", "60  "},   {1, false, "1080i", "60  "},  {2, false, "1080i", "59.94"},
        {5, false, "1080sF", "29.97"}, {17, false, " 720p", "30  "}, {21, false, " 720p", "23.98"},
        {22, false, " 525i", "59.94"}, {22, true, " NTSC", "     "}, {23, true, " PAL ", "     "},
        {58, false, "1080sF", "24  "}, {61, false, "1080p", "59.94"}, {73, false, "1080p", "23.98"},
        {74, false, "     ", "     "},
    };
    for (const FormatCase &c : cases) {
        const char *scan, *rate;
        FormatTexts(c.index, c.composite, &scan, &rate);
        EXPECT_STREQ(scan, c.scan) << "index " << c.index;
        EXPECT_STREQ(rate, c.rate) << "index " << c.index;
    }
}

struct SignalCase {
    const char *what;
    int16_t fmtSignal, linkFormat;
    uint16_t errorStatus;
    bool printNoSignal, aNoSignal;
    uint16_t formatA, formatB;
    const char *text;
    QColor colour;
};

TEST_F(StatusBar, SignalTextAndColour)
{
    const SignalCase cases[] = {
        {"locked, no error", 0, 0, 0, false, false, 0, 0, "     ", QColor(0, 0, 0)},
        {"locked, error", 0, 0, 1, false, false, 0, 0, "ERROR", QColor(255, 0, 0)},
        {"locked, warning", 0, 0, 2, false, false, 0, 0, "WARNING", QColor(255, 255, 0)},
        {"single link, no signal", 1, 0, 0, true, false, 0, 0, "NO SIGNAL", QColor(255, 0, 0)},
        {"single link, unlocked", 1, 0, 0, false, false, 0, 0, "UNKNOWN", QColor(255, 0, 0)},
        {"dual link, link A lost", 1, 1, 0, false, true, 0, 0, "NO SIGNAL", QColor(255, 0, 0)},
        {"dual link, formats differ", 1, 1, 0, false, false, 0x0400, 0x0800, "UNKNOWN", QColor(255, 0, 0)},
        {"dual link, unknown format", 1, 1, 0, false, false, 0x7C00, 0x7C00, "UNKNOWN", QColor(255, 0, 0)},
        {"dual link, both links alike", 1, 1, 0, false, false, 0x0400, 0x0400, "     ", QColor(0, 0, 0)},
    };
    MainWindow &w = sdi_window();
    for (const SignalCase &c : cases) {
        last_mem_area.lstPresetData[0].pstSdiCommon.fmtSignal = c.fmtSignal;
        last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat = c.linkFormat;
        tDispQt.errorStatusFlag[0] = c.errorStatus;
        pErrorDetectPrint[0].error.bit.sdiSignal = c.printNoSignal;
        pErrorDetect1s[0][0].error.bit.sdiSignal = c.aNoSignal;
        pErrorDetect1s[0][0].videoFormat = c.formatA;
        pErrorDetect1s[0][1].videoFormat = c.formatB;
        char text[32];
        const QColor colour = w.GetBarSignal(text, 0);
        EXPECT_STREQ(text, c.text) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
    }
}

// A fan alarm seen once blinks for good, three ticks of seven; the caption
// decoder's error shows on every tick.
TEST_F(StatusBar, FanAlarmLatchesAndBlinksCaptionErrorStays)
{
    MainWindow &w = sdi_window();
    seg->comm.fanStatus = 2;
    std::string shown;
    for (int k = 0; k < 14; k++) {
        w.BarMainStatusSignal();
        seg->comm.fanStatus = 0;
        shown += w.statusLabelSignal->text() == "FAN ALARM" ? 'F' : '.';
    }
    EXPECT_EQ(shown, "FFF....FFF....");
    EXPECT_EQ(fg(w.statusLabelSignal), QColor(0, 0, 0));

    seg->ccJp.ccErrorAlart = 1;
    for (int k = 0; k < 7; k++) {
        w.BarMainStatusSignal();
        EXPECT_EQ(w.statusLabelSignal->text().toStdString(), "CC JP ERR") << "tick " << k;
        EXPECT_EQ(fg(w.statusLabelSignal), QColor(255, 5, 0));
    }
}

// The fresh control area's zero in ivlBuffer is no readout; a value is.
TEST_F(StatusBar, IntervalReadoutOnlyWhileItHoldsAValue)
{
    MainWindow &w = sdi_window();
    w.BarMainStatusSignal();
    EXPECT_EQ(w.statusLabelSignal->text().toStdString(), "     ");
    seg->comm.ivlBuffer = 500;
    w.BarMainStatusSignal();
    EXPECT_EQ(w.statusLabelSignal->text().toStdString(), "500");
    EXPECT_EQ(fg(w.statusLabelSignal), QColor(255, 5, 0));
    seg->comm.ivlBuffer = 10001;
    w.BarMainStatusSignal();
    EXPECT_EQ(w.statusLabelSignal->text().toStdString(), "     ");
}

struct FreqCase {
    double ppm;
    const char *text;
    bool red;
};

TEST_F(StatusBar, FieldFrequencyReadout)
{
    MainWindow &w = sdi_window();
    seg->comm.mirelDetectFreq[0][0] = 59.94;
    seg->comm.mirelDetectFreqUpper[0][0] = 59.943;
    seg->comm.mirelDetectFreqLower[0][0] = 59.937;
    const FreqCase cases[] = {
        {0.05, "59.94000000Hz : +0.1ppm", false}, {0.04, "59.94000000Hz : 0.0ppm", false},
        {10.0, "59.94000000Hz : +10.0ppm", false}, {10.05, "59.94000000Hz : +10.1ppm", true},
        {50.0, "59.94000000Hz : +50.0ppm", true},  {50.01, "59.94300000Hz : >+50ppm", true},
        {-10.0, "59.94000000Hz : -10.0ppm", false}, {-50.01, "59.93700000Hz : <-50ppm", true},
    };
    for (const FreqCase &c : cases) {
        seg->comm.mirelDetectFreqPpm[0][0] = c.ppm;
        QColor colour;
        EXPECT_EQ(w.MakeSoMirelFreq(0, 0, &colour).toStdString(), c.text) << c.ppm;
        EXPECT_EQ(colour, c.red ? QColor(255, 0, 0) : QColor(255, 255, 255)) << c.ppm;
    }
    QString html = "<59.9Hz : >+50ppm";
    w.MakeSoMirelFreqChangeHtml(&html);
    EXPECT_EQ(html.toStdString(), "&lt;59.9Hz : &gt;+50ppm");
}

// Edition 15 on an SDI unit that measures the field frequency: the main bar
// shows the readout 300 pixels wide, the mini bar as rich text when red.
TEST_F(StatusBar, FieldFrequencyReadoutInTheBars)
{
    MainWindow &w = sdi_window();
    tDebugMenu[DEBUG_MENU_EDITION] = 15;
    seg->comm.sdiBoardVersion[0] = 0x8;
    seg->comm.mirelDetectFreq[0][0] = 59.94;
    seg->comm.mirelDetectFreqPpm[0][0] = 12;
    set_format(0, 2);  // 1080i/59.94
    w.BarMainStatusFormat();
    EXPECT_EQ(w.statusLabelFormat->width(), 300);
    EXPECT_EQ(w.statusLabelFormat->text().toStdString(), "59.94000000Hz : +12.0ppm");
    EXPECT_EQ(fg(w.statusLabelFormat), QColor(255, 0, 0));

    last_mem_area.lstPanel.displayMultiSel = 0;
    last_mem_area.lstPanel.displayMultiMode = 1;
    last_mem_area.lstSystem.sourceMode = 1;
    w.BarMiniStatusFormat(0);
    EXPECT_EQ(w.statusLabelMini1->text().toStdString(),
              "<qt><font color=red>59.94000000Hz : +12.0ppm</font> <font color=white> 1/A  INT</font></qt>");
    seg->comm.mirelDetectFreqPpm[0][0] = 3;
    w.BarMiniStatusFormat(0);
    EXPECT_EQ(w.statusLabelMini1->text().toStdString(), "59.94000000Hz : +3.0ppm  1/A  INT");
    set_format(0, 0);
}

// The time code of link A from the register image: LTC detected, BCD digits.
TEST_F(StatusBar, TimeCodeFromTheRegisterImage)
{
    static uint8_t image[0x2000];
    MainWindow &w = sdi_window();
    inputSlotTop[0] = image;
    const uint16_t words[] = {0x0004, 0x5612, 0x1234};  // status: LTC; 56 s 12 f; 12 h 34 min
    memcpy(image + 0x1102, words, sizeof(words));
    last_mem_area.lstConfigInput[0].pstSdiConfig.infoTimeCode = 1;
    w.BarMainStatusTimecode();
    EXPECT_EQ(w.statusLabelTime->text().toStdString(), "TC12:34:56:12");
    EXPECT_EQ(pTimeCodeInfo2[0], reinterpret_cast<uint16_t *>(image + 0x1104));

    last_mem_area.lstConfigInput[0].pstSdiConfig.infoTimeCode = 2;  // VITC, but only LTC is there
    w.BarMainStatusTimecode();
    EXPECT_EQ(w.statusLabelTime->text().toStdString(), "TC--:--:--:--");
    inputSlotTop[0] = nullptr;
}

// Quad layout, multi source: an SDI window writes its format line, a window
// without input clears its designer texts once.
TEST_F(StatusBar, MiniBarsOfTheQuadLayout)
{
    MainWindow &w = sdi_window();
    last_mem_area.lstPanel.displayMultiSel = 0;
    last_mem_area.lstPanel.displayMultiMode = 1;
    last_mem_area.lstSystem.sourceMode = 1;
    w.BarMiniStatusMulti();
    w.BarMiniStatusMultiTimecode();
    EXPECT_TRUE(w.statusLabelMini1->text().endsWith("YCbCr(422)  1/A  INT"))
        << w.statusLabelMini1->text().toStdString();
    EXPECT_EQ(w.statusLabelMini1_Timecode->text().toStdString(), "   ");
    for (QLabel *l : {w.statusLabelMini3, w.statusLabelMini3_Timecode, w.statusLabelMini3_Signal})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();

    // Once cleared, a label of a window that does not qualify is left alone.
    w.statusLabelMini3->setText("kept");
    w.BarMiniStatusMulti();
    EXPECT_EQ(w.statusLabelMini3->text().toStdString(), "kept");
    // The main bar is empty meanwhile.
    w.BarMainStatusInput();
    EXPECT_TRUE(w.statusLabelInput->text().isEmpty());
}

// A window holding a captured error frame blinks "ERR CAP" on its signal
// label four refreshes of seven, after three of its own signal text; each
// window keeps its own phase.
TEST_F(StatusBar, MiniSignalBlinksTheErrorCapturePerWindow)
{
    MainWindow &w = sdi_window();
    quad_multi_source();
    last_mem_area.lstPresetData[1].pstDisplay.inputNo = 0;
    seg->comm.frmErrorCaptureForGui[0] = seg->comm.frmErrorCaptureForGui[1] = 1;
    std::string shown;
    for (int k = 0; k < 14; k++) {
        w.BarMiniStatusSignal(0);
        const bool cap = w.statusLabelMini1_Signal->text() == "ERR CAP";
        shown += cap ? 'E' : '.';
        EXPECT_EQ(fg(w.statusLabelMini1_Signal), cap ? QColor(16, 235, 36) : QColor(0, 0, 0)) << "refresh " << k;
    }
    EXPECT_EQ(shown, "...EEEE...EEEE");
    w.BarMiniStatusSignal(1);  // window 1 at its first refresh
    EXPECT_EQ(w.statusLabelMini2_Signal->text().toStdString(), "     ");
}

// In AUDIO mode an audio unit writes its format line; only the unit
// without the loudness processor (type 3) writes its signal label too,
// blank and black. Outside AUDIO neither qualifies: the labels are cleared.
TEST_F(StatusBar, MiniBarsOfAnAudioUnitByItsType)
{
    MainWindow &w = sdi_window();
    quad_multi_source();
    const struct {
        int16_t type, mode;
        const char *format, *signal;
    } cases[] = {
        {3, 3, "                 1       BNC", "     "},
        {7, 3, "                 1       BNC", ""},
        {3, 0, "", ""},
        {7, 0, "", ""},
    };
    for (const auto &c : cases) {
        last_mem_area.lstBoadId.idSlot[0] = last_mem_area.lstRealBoadId.idSlot[0] = c.type;
        last_mem_area.lstPresetData[0].pstDisplay.mode = c.mode;
        reset_status_bars();  // as at the start: every label to be cleared once
        w.statusLabelMini1->setText("before");
        w.statusLabelMini1_Signal->setText("before");
        w.BarMiniStatusFormat(0);
        w.BarMiniStatusSignal(0);
        const std::string what = "type " + std::to_string(c.type) + ", mode " + std::to_string(c.mode);
        EXPECT_EQ(w.statusLabelMini1->text().toStdString(), c.format) << what;
        EXPECT_EQ(w.statusLabelMini1_Signal->text().toStdString(), c.signal) << what;
        if (*c.signal)
            EXPECT_EQ(fg(w.statusLabelMini1_Signal), QColor(0, 0, 0)) << what;
    }
}

// The clock at a date and time that a test fixes.
class Clock : public StatusBar {
protected:
    void TearDown() override
    {
        local_now = saved;
        unlink(MARKER);
        StatusBar::TearDown();
    }
    static void at(const char *iso)
    {
        fixed = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
        ASSERT_TRUE(fixed.isValid()) << iso;
        local_now = [] { return fixed; };
    }
    static inline QDateTime fixed;
    QDateTime (*saved)() = local_now;
    static constexpr const char *MARKER = "/var/root/TimeServerError";
};

// The file is tested on the first tick and then on every ninth: a file made
// after a test shows on the ninth tick after it, not the eighth, and goes
// the same way; switching the time server off clears the error at once.
TEST_F(Clock, TimeServerFileIsTestedOnEveryNinthTick)
{
    at("2024-05-07T09:05:03");
    MainWindow &w = sdi_window();
    last_mem_area.lstSystem.etherTimeServerSelect = 1;
    last_mem_area.lstSystem.infoDate = 1;
    w.DateTimeDisp();  // the first test finds no file
    EXPECT_EQ(w.statusLabelDate->text().toStdString(), "2024/ 5/ 7");
    FILE *f = fopen(MARKER, "w");
    ASSERT_NE(f, nullptr) << "the test runs in the sandbox, where /var/root is the state's";
    fclose(f);
    for (int tick = 1; tick <= 8; tick++) {
        w.DateTimeDisp();
        EXPECT_EQ(w.statusLabelDate->text().toStdString(), "2024/ 5/ 7") << "tick " << tick;
    }
    w.DateTimeDisp();
    EXPECT_EQ(w.statusLabelDate->text().toStdString(), "NTP ERROR");
    EXPECT_EQ(fg(w.statusLabelDate), QColor(255, 0, 0));

    unlink(MARKER);
    for (int tick = 1; tick <= 8; tick++) {
        w.DateTimeDisp();
        EXPECT_EQ(w.statusLabelDate->text().toStdString(), "NTP ERROR") << "tick " << tick;
    }
    w.DateTimeDisp();
    EXPECT_EQ(w.statusLabelDate->text().toStdString(), "2024/ 5/ 7");
    EXPECT_EQ(fg(w.statusLabelDate), QColor(255, 255, 255));

    // The file again, seen at the next test; switching the time server off
    // clears it at the next tick.
    f = fopen(MARKER, "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    for (int tick = 1; tick <= 9; tick++)
        w.DateTimeDisp();
    EXPECT_EQ(w.statusLabelDate->text().toStdString(), "NTP ERROR");
    last_mem_area.lstSystem.etherTimeServerSelect = 0;
    w.DateTimeDisp();
    EXPECT_EQ(w.statusLabelDate->text().toStdString(), "2024/ 5/ 7");
    EXPECT_EQ(fg(w.statusLabelDate), QColor(255, 255, 255));
}

// Each order of the date, with the one-digit months and days padded by a
// blank and the four-digit year, and the 24-hour time with its zeros; the
// three reset clocks take the second.
TEST_F(Clock, DateOrdersAndTimeOnFixedDates)
{
    MainWindow &w = sdi_window();
    const struct {
        const char *at;
        int16_t order;
        const char *date, *time;
        uint8_t second;
    } cases[] = {
        {"2024-05-07T09:05:03", 1, "2024/ 5/ 7", "09:05:03", 3},
        {"2024-05-07T09:05:03", 2, " 5/ 7/2024", "09:05:03", 3},
        {"2024-05-07T09:05:03", 3, " 7/ 5/2024", "09:05:03", 3},
        {"2031-12-25T23:59:58", 1, "2031/12/25", "23:59:58", 58},
        {"2031-12-25T23:59:58", 2, "12/25/2031", "23:59:58", 58},
        {"2031-12-25T23:59:58", 3, "25/12/2031", "23:59:58", 58},
        {"1999-11-02T00:00:41", 1, "1999/11/ 2", "00:00:41", 41},
        {"1999-11-02T00:00:41", 2, "11/ 2/1999", "00:00:41", 41},
        {"2008-01-30T13:07:00", 3, "30/ 1/2008", "13:07:00", 0},
        {"2008-01-30T13:07:00", 0, "", "13:07:00", 0},
        {"2008-01-30T13:07:00", 4, "", "13:07:00", 0},
    };
    for (const auto &c : cases) {
        at(c.at);
        last_mem_area.lstSystem.infoDate = c.order;
        tDispQt.sdiResetTick = tDispQt.audioResetTick = tDispQt.mpegResetTick = 99;
        w.DateTimeDisp();
        EXPECT_EQ(w.statusLabelDate->text().toStdString(), c.date) << c.at << " order " << c.order;
        EXPECT_EQ(fg(w.statusLabelDate), QColor(255, 255, 255)) << c.at;
        EXPECT_EQ(w.statusLabelTime->text().toStdString(), c.time) << c.at;
        EXPECT_EQ(w.getCurrentTime().toString("hh:mm:ss").toStdString(), c.time);
        EXPECT_EQ(tDispQt.sdiResetTick, c.second) << c.at;
        EXPECT_EQ(tDispQt.audioResetTick, c.second) << c.at;
        EXPECT_EQ(tDispQt.mpegResetTick, c.second) << c.at;
    }
}

TEST_F(Clock, TimeCodeKeepsTheTimeLabelAndHidingEmptiesIt)
{
    at("2024-05-07T09:05:03");
    MainWindow &w = sdi_window();
    // A time code (LTC, VITC or either) on the active SDI window owns the
    // label; none, or a kind beyond them, leaves it to the clock.
    for (int16_t kind : {0, 1, 2, 3, 4}) {
        w.statusLabelTime->setText("TC");
        tDispQt.sdiResetTick = 0;
        last_mem_area.lstConfigInput[0].pstSdiConfig.infoTimeCode = kind;
        w.DateTimeDisp();
        EXPECT_EQ(w.statusLabelTime->text().toStdString(), kind >= 1 && kind <= 3 ? "TC" : "09:05:03") << kind;
        EXPECT_EQ(tDispQt.sdiResetTick, 3) << kind;
    }
    last_mem_area.lstConfigInput[0].pstSdiConfig.infoTimeCode = 1;
    w.statusLabelTime->setText("TC");
    // The multi-source layout of four windows: the clock's again.
    last_mem_area.lstPanel.displayMultiSel = 0;
    last_mem_area.lstSystem.sourceMode = 1;
    w.DateTimeDisp();
    EXPECT_EQ(w.statusLabelTime->text().toStdString(), "09:05:03");
    // Hidden: empty even while a time code would own it.
    last_mem_area.lstPanel.displayMultiSel = 1;
    last_mem_area.lstSystem.infoTime = 1;
    w.DateTimeDisp();
    EXPECT_TRUE(w.statusLabelTime->text().isEmpty());
}

} // namespace
