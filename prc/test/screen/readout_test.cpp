// The readouts of the parameter layer: the line-timing tables and cursor
// values, the line select with what it sends, and the measurement cursors,
// against a fake c_core that records what is sent.

#include <cstring>
#include <functional>
#include <string>
#include <tuple>

#include <QImage>

#include "QD_Cursor.h"
#include "QD_LineTiming.h"
#include "fake_core.h"
#include "screen_fixture.h"

namespace {

using Set = SentSet;

class Readout : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore(answer_from(image)));
        memset(&tWaveD, 0, sizeof(tWaveD));
        memset(&tPictureD, 0, sizeof(tPictureD));
        memset(&tMpegWfmD, 0, sizeof(tMpegWfmD));
        registers.assign(0x80000, 0);
        savedTop = mainTopPos;
        mainTopPos = registers.data();
        for (int s = 0; s < 6; s++)
            last_mem_area.lstBoadId.idSlot[s] = last_mem_area.lstRealBoadId.idSlot[s] = 63;
        for (int w = 0; w < 4; w++)
            win(w).pstDisplay.inputNo = -1;
        last_mem_area.lstPanel.displayMultiSel = 1;  // single layout, window 0 active
        last_mem_area.lstSystem.sourceMode = 1;      // MULTI
        make_window();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
        mainTopPos = savedTop;
    }
    std::vector<Set> sent() { return sets_sent(*core); }
    PRESET_DATA_ST &win(int w) { return last_mem_area.lstPresetData[w]; }
    // Window w shows slot w holding a unit of `board` (installed as `real`),
    // in display `mode`, on format index `fmt`.
    PRESET_DATA_ST &show(short w, short board, short mode, short fmt, short real = -1)
    {
        last_mem_area.lstBoadId.idSlot[w] = board;
        last_mem_area.lstRealBoadId.idSlot[w] = real < 0 ? board : real;
        win(w).pstDisplay.inputNo = w;
        win(w).pstDisplay.mode = mode;
        set_format(w, fmt);
        return win(w);
    }
    void config_word1(short w, uint16_t word)
    {
        static const uint32_t bank[4] = {0x74000, 0x7C000, 0x64000, 0x6C000};
        memcpy(&registers[bank[w] + 0x202], &word, 2);
    }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
    std::vector<uint8_t> registers;
    uint8_t *savedTop = nullptr;
};

// --- line-timing tables and cursor values ------------------------------------

TEST(LineTiming, EveryRowKeysItsIndexAndHoldsItsLine)
{
    EXPECT_EQ(tCursorTbl[0].H, 0);
    EXPECT_EQ(tCursorTbl[0].TOTAL, 0);
    EXPECT_EQ(sys_v_samp_tbl[0].totalLines, 0);
    for (int i = 1; i < FORMAT_INDEX_COUNT; i++) {
        const T_CURSOR_TBL_CPY &c = tCursorTbl[i];
        EXPECT_EQ(c.dummy_no, i);
        EXPECT_EQ(c.H, c.ACTIVE + c.BLANK_1H) << i;
        EXPECT_EQ(c.BLANK_2H, c.BLANK_1H * 12 / 10) << i;
        EXPECT_EQ(c.TOTAL, 900) << i;
        const T_V_SAMP &s = sys_v_samp_tbl[i];
        EXPECT_EQ(s.format, i);
        EXPECT_EQ(s.totalSamples, s.activeSamples + s.blankSamples) << i;
        EXPECT_EQ(c.V, s.totalLines) << i;
        // The SD rows count interface words, twice the samples.
        EXPECT_EQ(c.H, (i == FORMAT_525 || i == FORMAT_625 ? 2 : 1) * s.totalSamples) << i;
    }
    // The fractional clocks in single precision, as the readouts divide by them.
    EXPECT_EQ(tCursorTbl[2].FS, 74.18f);
    EXPECT_EQ(tCursorTbl[61].FS, 148.35f);
    EXPECT_EQ(tCursorTbl[60].FS, 148.5f);
    EXPECT_EQ(sys_v_samp_tbl[11].activeStart2, 1125);
    EXPECT_EQ(sys_v_samp_tbl[22].lineBase, 1);
    EXPECT_DOUBLE_EQ(sys_v_samp_tbl[60].spanH, 0.0165);
}

TEST_F(Readout, WaveformCursorTimeBySweepAndMagnification)
{
    struct Case {
        short board, fmt;
        uint16_t word;  // configuration word 1: bits 0-2 traces - 1, 8-9 sweep kind, 12 field 2
        short overlay, magH, magV;
        double want;    // microseconds for 900 pixels
    };
    const double f2 = 74.18f, f1 = 74.25f;
    for (const Case &c : {
             Case{1, 2, 0x0000, 0, 3, 0, 900 * (1920 / (f2 * 900))},          // ACTIVE, n 1
             Case{1, 2, 0x0002, 1, 3, 0, 900 * (1920 * 3 / (f2 * 900))},      // ACTIVE, parade of 3
             Case{1, 2, 0x0002, 0, 1, 0, 900 * (2200 / (f2 * 10 * 900))},     // overlay off: n 1, X10
             Case{5, 2, 0x0002, 1, 2, 0, 900 * (2200 / (f2 * 20 * 900))},     // composite parade: n 1
             Case{6, 1, 0x0100, 0, 4, 0, 900 * (336 / (f1 * 900))},           // two lines, BLANK: B2
             Case{1, 1, 0x0104, 1, 4, 0, 900 * (336 / (f1 * 900))},           // ... neither n nor m
             Case{1, 1, 0x0000, 0, -1, 0, 900 * (280 / (f1 * 900))},          // negative: BLANK
             Case{1, 3, 0x0300, 0, 0, 1, 900 * (2640.0 * 1125 / (f1 * 20 * 900))},  // frame, X20
             Case{1, 3, 0x1200, 0, 0, 2, 900 * (2640.0 * 562 / (f1 * 40 * 900))},   // field 2, X40
             Case{1, 3, 0x0200, 0, 0, 0, 900 * (2640.0 * 563 / (f1 * 900))},        // field 1, X1
             Case{1, 0, 0x0000, 0, 3, 0, 1.0},                                // no format
         }) {
        PRESET_DATA_ST &p = show(0, c.board, 0, c.fmt);
        config_word1(0, c.word);
        p.pstWfm.overlaySel = p.pstMpegWfm.overlaySel = p.pstAnalogWfm.overlaySel = c.overlay;
        p.pstWfm.sweepMagH = p.pstMpegWfm.sweepMagH = p.pstAnalogWfm.sweepMagH = c.magH;
        p.pstWfm.sweepMagV = p.pstMpegWfm.sweepMagV = p.pstAnalogWfm.sweepMagV = c.magV;
        tSample = -5;
        window->CursorCalc(0, 900);
        EXPECT_DOUBLE_EQ(tSample, c.want) << c.board << " " << c.fmt << " " << c.word << " " << c.magH;
    }
    // Other boards leave the last value.
    show(0, 3, 0, 2);
    tSample = -5;
    window->CursorCalc(0, 900);
    EXPECT_EQ(tSample, -5);
    char text[32];
    show(0, 1, 0, 2).pstWfm.sweepMagH = 3;
    window->CursorCalc(0, 900);
    snprintf(text, sizeof(text), "%12.3fusec ", tSample);
    EXPECT_STREQ(text, "      25.883usec ");
}

TEST_F(Readout, JitterSweepTimeDoublesOnDualLink1080p)
{
    show(0, 1, 5, 61);  // an SDI input on a dual link, in EYE mode
    window->CursorCalcEyeJitter(0, 900, 0);
    EXPECT_DOUBLE_EQ(tSample, 2 * 900 * 2200 / (double(148.35f) * 900));
    window->CursorCalcEyeJitter(0, 900, 3);
    EXPECT_DOUBLE_EQ(tSample, 2 * 900 * 2200.0 * 1125 / (double(148.35f) * 900));
    // A 3G-SDI unit's level A input is not doubled; level B is.
    last_mem_area.lstRealBoadId.idSlot[0] = 10;
    win(0).pstSdiCommon.fmtFt = 0x1A07;  // 1080p/59.94 on level A
    EXPECT_EQ(window->GetFormat3GA_B(0), 3);
    window->CursorCalcEyeJitter(0, 900, 0);
    EXPECT_DOUBLE_EQ(tSample, 900 * 2200 / (double(148.35f) * 900));
    win(0).pstSdiCommon.fmtFt = 0x2A07;
    EXPECT_EQ(window->GetFormat3GA_B(0), 4);
    window->CursorCalcEyeJitter(0, 900, 0);
    EXPECT_DOUBLE_EQ(tSample, 2 * 900 * 2200 / (double(148.35f) * 900));
    last_mem_area.lstRealBoadId.idSlot[0] = 1;  // the level mark means nothing on other units
    win(0).pstSdiCommon.fmtFt = 0x1000;
    EXPECT_EQ(window->GetFormat3GA_B(0), 0);
    set_format(0, 2);
    window->CursorCalcEyeJitter(0, 450, 2);
    EXPECT_DOUBLE_EQ(tSample, 450 * 2200.0 * 563 / (double(74.18f) * 900));
    set_format(0, 0);
    window->CursorCalcEyeJitter(0, 450, 1);
    EXPECT_EQ(tSample, 1.0);
}

TEST_F(Readout, EyeAndJitterScalesByRateClass)
{
    PRESET_DATA_ST &p = show(0, 1, 5, 1);
    p.pstEye.eyeSweepMode = 1;
    EXPECT_EQ(window->GetDeltaSecValue(0), 3.261f);
    EXPECT_EQ(window->GetUIp_pValue(0), 673.4f);
    EXPECT_EQ(window->JitterGetDeltaSecValue(0, 2), 1.68f);
    set_format(0, 61);
    EXPECT_EQ(window->GetDeltaSecValue(0), 3.264f);
    EXPECT_EQ(window->GetDeltaSecValueAutoMeas(0), 1.632f);
    EXPECT_EQ(window->JitterGetDeltaSecValue(0, 1), 6.74f);
    set_format(0, 23);
    EXPECT_EQ(window->GetDeltaSecValue(0), 17.94f);
    EXPECT_EQ(window->JitterGetDeltaSecValue(0, 3), 0.0f);
    p.pstEye.eyeSweepMode = 3;
    EXPECT_EQ(window->GetDeltaSecValue(0), 0.0f);
    // Without a format every constant is 0.
    p.pstEye.eyeSweepMode = 0;
    set_format(0, 0);
    EXPECT_EQ(window->GetDeltaSecValue(0), 0.0f);
    EXPECT_EQ(window->GetDeltaSecValueAutoMeas(0), 0.0f);
    EXPECT_EQ(window->GetUIp_pValue(0), 0.0f);
    EXPECT_EQ(window->JitterGetDeltaSecValue(0, 0), 0.0f);
    // An MPEG unit's transport stream: the 270 Mbit/s values whatever the format...
    show(0, 6, 5, 2);
    EXPECT_EQ(window->GetDeltaSecValue(0), 8.969f);
    EXPECT_EQ(window->GetUIp_pValue(0), 3704.0f);
    // ...unless a 3G eye unit is fitted anywhere.
    last_mem_area.lstRealBoadId.idSlot[4] = 11;
    EXPECT_EQ(window->GetDeltaSecValue(0), 1.632f);
    // The 3G eye unit halves the time scale of a dual-link input, but not in UI.
    show(0, 1, 5, 0);
    last_mem_area.lstConfigInput[0].pstSdiConfig.linkFormat = 3;
    set_format(0, 61);  // 1080p/59.94 on level A
    EXPECT_EQ(window->GetDeltaSecValue(0), 1.632f / 2);
    win(0).pstEye.eyeCurUnitX = 2;
    EXPECT_EQ(window->GetDeltaSecValue(0), 1.632f);
    // A window without input holds no MPEG unit.
    win(1).pstDisplay.inputNo = -1;
    EXPECT_EQ(window->spfunc_check_eye02_and_mpeg_set(1), 0);
}

// --- line select ---------------------------------------------------------------

TEST_F(Readout, LineStepsWrapWithinTheFieldOrFrame)
{
    struct Case {
        short board, fmt, field, from, step, want;
    };
    for (const Case &c : {
             Case{1, 2, 1, 563, -1, 1124}, Case{1, 2, 1, 1124, 1, 563}, Case{1, 2, 0, 562, 1, 0},
             Case{1, 2, 0, 0, -1, 562}, Case{1, 2, 2, 1124, 1, 0}, Case{1, 2, 2, 0, -1, 1124},
             Case{1, 22, 0, 261, 1, 0}, Case{1, 22, 0, 0, -1, 261}, Case{1, 22, 1, 524, 1, 262},
             Case{1, 22, 1, 262, -1, 524},
             Case{5, 22, 1, 524, 1, 263}, Case{5, 22, 1, 263, -1, 524},  // composite field 2: 263-524
             Case{1, 14, 0, 0, -1, 749}, Case{6, 14, 1, 749, 1, 0},      // progressive: the frame
         }) {
        PRESET_DATA_ST &p = show(0, c.board, 0, c.fmt);
        T_WFM &sdi = p.pstWfm;
        int16_t &value = c.board == 1 ? sdi.lineValue : c.board == 5 ? p.pstAnalogWfm.lineValue : p.pstMpegWfm.lineValue;
        (c.board == 1 ? sdi.lineField : c.board == 5 ? p.pstAnalogWfm.lineField : p.pstMpegWfm.lineField) = c.field;
        value = c.from;
        window->LineMarkerCalc(c.step, -1, -2);
        EXPECT_EQ(value, c.want) << c.board << " fmt " << c.fmt << " field " << c.field << " from " << c.from;
    }
}

TEST_F(Readout, LineStepIsStoredAndSentForItsWindow)
{
    show(0, 1, 0, 2).pstWfm.lineValue = 100;
    show(1, 1, 2, 2).pstPicture.lineValue = 200;
    win(1).pstPicture.lineField = 2;
    window->LineMarkerCalc(3, -1, -2);
    window->LineMarkerCalc(-2, 1, -2);
    EXPECT_EQ(sent(), (std::vector<Set>{{682, 0, 103}, {823, 1, 198}}));
    EXPECT_EQ(tWaveD.lineValue, 103);
    EXPECT_EQ(tPictureD.lineValue, 0);  // window 1 is not the active one
    // A mode without a line, or a board without one, does nothing.
    win(0).pstDisplay.mode = 3;
    window->LineMarkerCalc(1, 0, -2);
    show(2, 4, 0, 2);
    window->LineMarkerCalc(1, 2, -2);
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(Readout, SingleSourceSpreadsOverEveryWindowAndMode)
{
    for (short w = 0; w < 4; w++)
        show(w, 1, w == 2 ? 2 : 0, 2);
    last_mem_area.lstSystem.sourceMode = 0;
    window->LineSelectParamSet(300, 0, 2, 2, -1);
    for (int w = 0; w < 4; w++) {
        EXPECT_EQ(win(w).pstWfm.lineValue, 300) << w;
        EXPECT_EQ(win(w).pstVector.lineValue, 300) << w;
        EXPECT_EQ(win(w).pstPicture.lineValue, 300) << w;
        EXPECT_EQ(win(w).pstStatSdi.dumpFdValueLine, 300) << w;
    }
    EXPECT_EQ(tPictureD.lineValue, 300);
    EXPECT_EQ(sent(), (std::vector<Set>{{682, 0, 300}, {756, 0, 300}, {823, 0, 300}, {964, 0, 300}}));
    // MULTI_LINE: every mode of the one window.
    window->FieldParamSet(1, 2, 0, 3, -1);
    EXPECT_EQ(win(3).pstVector.lineField, 1);
    EXPECT_EQ(win(2).pstVector.lineField, 0);
    EXPECT_EQ(sent().size(), 7u);
}

TEST_F(Readout, ShownLineNumbers)
{
    struct Case {
        short board, fmt, stored, shown;
    };
    for (const Case &c : {Case{1, 22, 0, 4}, Case{1, 22, 261, 265}, Case{1, 22, 521, 525}, Case{1, 22, 522, 1}, Case{1, 22, 524, 3},
                          Case{6, 22, 262, 266}, Case{5, 22, 0, 1}, Case{1, 2, 20, 21}, Case{1, 2, -1, 0}}) {
        PRESET_DATA_ST &p = show(0, c.board, 1, c.fmt);
        p.pstVector.lineValue = p.pstAnalogVector.lineValue = p.pstMpegVector.lineValue = c.stored;
        EXPECT_EQ(window->LineNoGet(0), c.shown) << c.board << " " << c.fmt << " " << c.stored;
    }
    // The status mode of a composite unit has no line.
    show(0, 5, 4, 2);
    EXPECT_EQ(window->LineNoGet(0), 0);
}

TEST_F(Readout, LinePositionsInThePicture)
{
    show(0, 1, 2, 2);
    EXPECT_EQ(window->VideoDispLineNoGet(20, 0), 0);
    EXPECT_EQ(window->VideoDispLineNoGet(19, 0), 0x7FFF);
    EXPECT_EQ(window->VideoDispLineNoGet(560, 0), 0x7FFF);
    EXPECT_EQ(window->VideoDispLineNoGet(583, 0), 0);
    EXPECT_EQ(window->VideoDispLineNoGet(1122, 0), 539);
    set_format(0, 9);
    EXPECT_EQ(window->VideoDispLineNoGet(1120, 0), 539 + 1);
    set_format(0, 22);  // the 525-line picture is stretched by 1.01
    EXPECT_EQ(window->VideoDispLineNoGet(259, 0), window->round((259 - 16) * 2 * 535 / 487 * 1.01));
    set_format(0, 0);
    EXPECT_EQ(window->VideoDispLineNoGet(20, 0), 0x7FFF);
    // The AV-phase marker: half of field 1 of 1080i, line 281, in the single layout.
    set_format(0, 2);
    EXPECT_EQ(window->AvPhaseLineMarker(0, 50), (281 - 20) * 2 * 540 / 1080 + 2 + 63);
    EXPECT_EQ(window->AvPhaseLineMarker(0, 1), -1);
    EXPECT_EQ(window->getCenterVideoLineNo(), 290);
    tPictureD.lineField = 1;
    EXPECT_EQ(window->getCenterVideoLineNo(), 853);
}

TEST_F(Readout, PictureLineMarkerAcrossTheWindow)
{
    PRESET_DATA_ST &p = show(0, 1, 2, 2);  // SDI picture, 1080i/59.94, FIT, line select ON
    window->readoutX[0] = window->readoutY[0] = 0;
    const QRgb white = window->GetColorData(15, 1).rgb(), black = qRgb(0, 0, 0);
    auto draw = [&](short stored) {
        p.pstPicture.lineValue = stored;
        window->DispBegin(0, 1);
        window->layerPainter.fillRect(0, 0, 1024, 768, Qt::black);
        window->VideoLineMarker(0);
        window->DispEnd();
        return window->GetLayer(0, 1)->toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Line 20 is the top of the picture: y 0, + 2 in the single layout, + 63.
    QImage img = draw(20);
    for (int x = 10; x <= 1014; x++)
        ASSERT_EQ(img.pixel(x, 65), white) << x;
    EXPECT_EQ(img.pixel(9, 65), black);
    EXPECT_EQ(img.pixel(1015, 65), black);
    EXPECT_EQ(img.pixel(500, 64), black);
    EXPECT_EQ(img.pixel(500, 66), black);
    // Line 19 is in the blanking: no marker.
    img = draw(19);
    for (int x = 0; x < img.width(); x++)
        ASSERT_EQ(img.pixel(x, 65), black) << x;
    // Nor with the line select off in the live picture.
    p.pstPicture.lineSelect = 1;
    img = draw(20);
    EXPECT_EQ(img.pixel(500, 65), black);
}

TEST_F(Readout, LineNumberReadoutText)
{
    PRESET_DATA_ST &p = show(0, 1, 0, 22);  // SDI waveform, 525 lines, H sweep, line select ON
    p.pstWfm.lineValue = 0;                 // shown as line 4
    auto draw = [&](const std::function<void()> &readout) {
        window->DispBegin(0, 1);
        window->layerPainter.fillRect(0, 0, 1024, 768, Qt::black);
        window->CursorSetScale(0);
        readout();
        window->DispEnd();
        return window->GetLayer(0, 1)->toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = draw([&] { window->LineNoDisp(0); });
    const QImage want = draw([&] { window->charaCursor(0, 630, 1, 15, "  LINE_No:    4", 0, 1); });
    EXPECT_EQ(shown, want);
    const QRgb white = window->GetColorData(15, 1).rgb();
    int lit = 0;
    for (int y = 600; y <= 640; y++)
        for (int x = 0; x < 300; x++)
            lit += shown.pixel(x, y) == white;
    EXPECT_GT(lit, 20);
    // A vertical sweep has no selected line, so no readout.
    p.pstWfm.sweepMode = 1;
    const QImage none = draw([&] { window->LineNoDisp(0); });
    EXPECT_EQ(none, draw([] {}));
}

// --- measurement cursors -------------------------------------------------------

TEST_F(Readout, CursorMovesClampOrKeepTheirDistance)
{
    struct Case {
        short knob, ref, delta, step, wantRef, wantDelta;
    };
    PRESET_DATA_ST &p = show(0, 1, 0, 2);
    for (const Case &c : {Case{2, 900, 920, 20, 907, 927}, Case{2, 10, 5, -20, 5, 0}, Case{2, 920, 920, 20, 927, 927},
                          Case{0, 920, 100, 20, 927, 100}, Case{1, 100, 3, -20, 100, 0}, Case{5, 10, 20, 5, 10, 20}}) {
        p.pstWfm.curVar = c.knob;
        p.pstWfm.curValXRef = c.ref, p.pstWfm.curValXDelta = c.delta;
        window->DispCursor(c.step, -1);
        EXPECT_EQ(p.pstWfm.curValXRef, c.wantRef) << c.knob << " " << c.ref << " " << c.delta << " " << c.step;
        EXPECT_EQ(p.pstWfm.curValXDelta, c.wantDelta) << c.knob << " " << c.ref << " " << c.delta << " " << c.step;
    }
    EXPECT_EQ(tWaveD.curValXRef, 10);
    EXPECT_EQ(tWaveD.curValXDelta, 20);
    // The amplitude pair stops at 504; the composite matrix forces it.
    p.pstWfm.curVar = 2;
    p.pstWfm.clrMatrix = 3;
    p.pstWfm.curValYRef = 500, p.pstWfm.curValYDelta = 490;
    window->DispCursor(10, 0);
    EXPECT_EQ(p.pstWfm.curValYRef, 504);
    EXPECT_EQ(p.pstWfm.curValYDelta, 494);
    std::vector<Set> s = sent();
    ASSERT_EQ(s.size(), 14u);
    EXPECT_EQ(s[0], Set(689, 0, 907));
    EXPECT_EQ(s[1], Set(690, 0, 927));
    EXPECT_EQ(s[12], Set(692, 0, 504));
    EXPECT_EQ(s[13], Set(693, 0, 494));
}

TEST_F(Readout, CursorMovesOfOtherWindowsAndUnits)
{
    // An MPEG waveform that is not the active window: its preset and its
    // parameters change, the mode record stays.
    PRESET_DATA_ST &m = show(1, 6, 0, 2);
    m.pstMpegWfm.curVar = 2;
    window->DispCursor(5, 1);
    m.pstMpegWfm.curXYsel = 1;
    window->DispCursor(7, 1);
    EXPECT_EQ(tMpegWfmD.curValXDelta, 0);
    EXPECT_EQ(m.pstMpegWfm.curValYDelta, 7);
    // Cursors off, or a window not in the waveform mode: nothing.
    m.pstMpegWfm.curCursor = 1;
    window->DispCursor(5, 1);
    m.pstMpegWfm.curCursor = 0;
    m.pstDisplay.mode = 1;
    window->DispCursor(5, 1);
    // The eye unit: the jitter FFT's one cursor per axis.
    PRESET_DATA_ST &e = show(0, 1, 5, 2);
    e.pstEye.eyeDisplay = 2;
    e.pstEye.jitFftCurXYsel = 1;
    e.pstEye.jitFftCurValYRef = 500;
    window->DispCursorEye(9, 0);
    EXPECT_EQ(tEyeD.jitFftCurValYRef, 504);
    e.pstEye.eyeDisplay = 0;
    e.pstEye.eyeCurXYsel = 2;  // TR_TF moves the amplitude pair
    e.pstEye.eyeCurVar = 1;
    window->DispCursorEye(3, 0);
    EXPECT_EQ(sent(), (std::vector<Set>{{1571, 1, 5}, {1572, 1, 5}, {1574, 1, 7}, {1575, 1, 7}, {1337, 0, 504},
                                        {1302, 0, 0}, {1303, 0, 3}}));
}

TEST_F(Readout, TimeCursorLinesOnTheParameterLayer)
{
    PRESET_DATA_ST &p = show(0, 1, 0, 2);
    p.pstWfm.curValXRef = 100, p.pstWfm.curValXDelta = 300;
    window->DispBegin(0, 1);
    window->layerPainter.fillRect(0, 0, 1024, 768, Qt::black);
    window->CursorSetScale(0);
    window->DispCursorMain(0);
    window->DispEnd();
    const QImage img = window->GetLayer(0, 1)->toImage().convertToFormat(QImage::Format_RGB32);
    const int top = 70 + 10 - 28, bottom = 574 - 10 - 28;
    for (int y = top; y <= bottom; y++) {
        ASSERT_EQ(img.pixel(48 + 100, y), qRgb(0, 255, 255)) << y;
        ASSERT_EQ(img.pixel(48 + 300, y), qRgb(0, 255, 0)) << y;
    }
    EXPECT_EQ(img.pixel(48 + 100, top - 1), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(48 + 300, bottom + 1), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(48 + 200, 300), qRgb(0, 0, 0));
    EXPECT_EQ(tDispQt.curFrameRight, 975);
}

TEST_F(Readout, WaveformCursorReadouts)
{
    struct Case {
        short board, axis, unitX, unitY, ref, delta, matrix, scaleUnit;
        int refSet;
        const char *want;
    };
    for (const Case &c : {
             Case{1, 0, 1, 0, 0, 0, 0, 0, 0, "         0.000kHz "},
             Case{1, 1, 0, 1, 0, 280, 3, 0, 0, "         100.0%   "},   // COMPOSITE: percent of 280
             Case{1, 1, 0, 0, 0, 280, 3, 0, 0, "         100.0%   "},
             Case{1, 1, 0, 1, 0, 420, 0, 0, 0, "         100.0%   "},
             Case{1, 1, 0, 0, 0, 300, 0, 0, 0, "         500.0mV  "},
             Case{1, 1, 0, 2, 0, 100, 0, 0, 0, "   PUSH REF_SET   "},
             Case{1, 1, 0, 2, 0, 100, 0, 0, 505, "   PUSH REF_SET   "},
             Case{1, 1, 0, 2, 0, 100, 0, 0, 200, "          50.0%   "},
             Case{1, 1, 0, 3, 100, 0, 0, 0, 0, "         208[DEC]  "},
             Case{6, 1, 0, 4, 0, 100, 0, 3, 0, "         138[HEX]  "},
             Case{5, 1, 0, 0, 0, 100, 0, 0, 0, "         255.0mV  "},  // NTSC: x 714/700
             Case{5, 1, 0, 3, 0, 100, 0, 0, 0, ""},
         }) {
        PRESET_DATA_ST &p = show(0, c.board, 0, 2);
        for (auto *r : {&p.pstWfm.curXYsel, &p.pstMpegWfm.curXYsel, &p.pstAnalogWfm.curXYsel})
            *r = c.axis;
        p.pstWfm.curUnitX = p.pstMpegWfm.curUnitX = p.pstAnalogWfm.curUnitX = c.unitX;
        p.pstWfm.curUnitY = p.pstMpegWfm.curUnitY = p.pstAnalogWfm.curUnitY = c.unitY;
        p.pstWfm.curValYRef = p.pstMpegWfm.curValYRef = p.pstAnalogWfm.curValYRef = c.ref;
        p.pstWfm.curValYDelta = p.pstMpegWfm.curValYDelta = p.pstAnalogWfm.curValYDelta = c.delta;
        p.pstWfm.clrMatrix = p.pstMpegWfm.clrMatrix = c.matrix;
        p.pstWfm.scaleUnit = p.pstMpegWfm.scaleUnit = c.scaleUnit;
        tDispQt.wfmCursorYSpan[0] = tDispQt.csCursorYSpan[0] = c.refSet;
        CursorText t[2];
        const int n = cursor_info_texts(*window, 0, t);
        EXPECT_EQ(n, c.want[0] ? 1 : 0) << c.want;
        if (n) {
            EXPECT_STREQ(t[0].text, c.want);
            EXPECT_EQ(t[0].x, 698);
            EXPECT_EQ(t[0].y, 630);
        }
    }
    // The composite unit of real type 34 on 625 lines reads plain millivolts.
    show(0, 5, 0, 23, 34).pstAnalogWfm.curUnitY = 0;
    CursorText t[2];
    ASSERT_EQ(cursor_info_texts(*window, 0, t), 1);
    EXPECT_STREQ(t[0].text, "         250.0mV  ");
}

TEST_F(Readout, EyeCursorReadoutsSnapUnitIntervals)
{
    PRESET_DATA_ST &p = show(0, 1, 5, 1);  // 1.631 ps per pixel, 673.4 ps per UI
    T_EYE &e = p.pstEye;
    e.eyeCurUnitX = 2;
    e.eyeCurUnitY = 1;
    struct Case {
        short dx;
        const char *want;
    };
    // dx pixels of 1.631 ps over 673.4 ps: 825 -> 1.998, 4137 -> 10.02, 1032 -> 2.499.
    for (const Case &c : {Case{825, "X: 2.000UIp-p"}, Case{4137, "X: 10.00UIp-p"}, Case{1032, "X: 2.500UIp-p"},
                          Case{-825, "X: -2.000UIp-p"}, Case{0, "X: 0.0UIp-p"}}) {
        e.eyeCurValXDelta = c.dx;
        CursorText t[2];
        ASSERT_EQ(cursor_info_texts(*window, 0, t), 2);
        EXPECT_STREQ(t[0].text, c.want) << c.dx;
        EXPECT_STREQ(t[1].text, "Y: PUSH REF_SET");
        EXPECT_EQ(t[0].y, 34);
    }
    e.eyeCurUnitX = 1;
    e.eyeCurValXDelta = 0;
    e.eyeCurValYDelta = 50;
    tDispQt.eyeCursorYSpan[0] = 100;
    last_mem_area.lstPanel.displayMultiSel = 0, last_mem_area.lstPanel.displayMultiMode = 1;
    CursorText t[2];
    ASSERT_EQ(cursor_info_texts(*window, 0, t), 2);
    EXPECT_STREQ(t[0].text, "X: 0.0Hz");
    EXPECT_STREQ(t[1].text, "Y: 50.0%   ");
    EXPECT_EQ(t[1].y, 50);
    // The jitter FFT draws its cursors but writes no text.
    e.eyeDisplay = 2;
    ASSERT_EQ(cursor_info_texts(*window, 0, t), 2);
    EXPECT_STREQ(t[0].text, "");
}

TEST_F(Readout, JitterSweepCursorReadouts)
{
    struct Case {
        short fmt, sweep, unitX, unitHd, unitSd, gain, dx, dy;
        const char *y, *x;
    };
    // 1080i/60: 2200 samples a line at 74.25 MHz; 1.68 ps a pixel at gain X8.
    for (const Case &c : {
             Case{1, 0, 0, 0, 1, 2, 900, 100, "Y:    168ps", "X:   29.630usec "},
             Case{1, 2, 1, 1, 0, 0, 0, 100, "Y: 2.000UIp-p", "X:      0.000kHz "},
             Case{1, 2, 0, 1, 0, 0, 900, 600, "Y: 12.00UIp-p", "X:   16.681msec "},
             Case{22, 0, 2, 0, 1, 1, 0, 300, "Y: 3.000UIp-p", ""},  // SD: its own Y unit
             Case{22, 0, 1, 2, 2, 1, 10, 300, "", "X:   1416.084kHz "},
         }) {
        T_EYE &e = show(0, 1, 5, c.fmt).pstEye;
        e.eyeDisplay = 1;
        e.jitSwpSweepMode = c.sweep;
        e.jitSwpCurUnitX = c.unitX;
        e.jitSwpCurUnitY_Hd = c.unitHd, e.jitSwpCurUnitY_Sd = c.unitSd;
        e.jitSwpGainGain = c.gain;
        e.jitSwpCurValXRef = 5, e.jitSwpCurValXDelta = 5 + c.dx;
        e.jitSwpCurValYRef = 0, e.jitSwpCurValYDelta = c.dy;
        CursorText t[2];
        const int n = cursor_info_texts(*window, 0, t);
        int i = 0;
        if (c.y[0]) {
            ASSERT_GT(n, i);
            EXPECT_STREQ(t[i].text, c.y) << c.fmt;
            EXPECT_TRUE(t[i].param);
            EXPECT_EQ(t[i].x, 720);
            EXPECT_EQ(t[i++].y, 26 + 551);
        }
        if (c.x[0]) {
            ASSERT_GT(n, i);
            EXPECT_STREQ(t[i].text, c.x) << c.fmt;
            EXPECT_EQ(t[i++].y, 26 + 579);
        }
        EXPECT_EQ(n, i) << c.fmt;
    }
    // A 3G 1080p input at 60 Hz halves the picoseconds; cursors off: nothing.
    T_EYE &e = show(0, 1, 5, 60).pstEye;
    e.eyeDisplay = 1;
    e.jitSwpGainGain = 1;
    e.jitSwpCurUnitX = e.jitSwpCurUnitY_Hd = 0;
    e.jitSwpCurValYDelta = 100;
    CursorText t[2];
    ASSERT_EQ(cursor_info_texts(*window, 0, t), 2);
    char want[32];
    snprintf(want, sizeof(want), "Y: %6.0fps", 100 * window->JitterGetDeltaSecValue(0, 1) / 2.0);
    EXPECT_STREQ(t[0].text, want);
    e.jitSwpCurCursor = 1;
    EXPECT_EQ(cursor_info_texts(*window, 0, t), 0);
}

// --- readout refresh ------------------------------------------------------------

TEST_F(Readout, RefreshCallsThePrintersOfTheBoardModeAndPage)
{
    struct Case {
        short board, mode;
        std::function<void(PRESET_DATA_ST &)> set;
        bool refresh = false;  // the page's printer asks for the next measurement (1176)
    };
    const std::vector<Case> cases = {
        {1, 1, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 3, p.pstVector.cieMode = 1; }},  // the temperature cursor
        {1, 1, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 3, p.pstVector.cieCursor = 1; }},
        {1, 1, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 1; }, true},  // 5-bar graph
        {1, 2, [](PRESET_DATA_ST &p) { p.pstPicture.mode = 6; }},  // the CS log page, no AFD marker
        {1, 2, [](PRESET_DATA_ST &p) { p.pstPicture.mode = 5; }, true},  // STOPLUX data, the AFD code
        {1, 2, [](PRESET_DATA_ST &p) { p.pstPicture.mode = 9; }},
        {1, 2, [](PRESET_DATA_ST &p) { p.pstPicture.mode = 7; }},
        {1, 4, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = 19; }, true},  // CM data
        {1, 4, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = 24; }},
        {1, 3, [](PRESET_DATA_ST &) {}},                   // no audio unit fitted
        {7, 3, [](PRESET_DATA_ST &) {}, true},  // no audio segment here: nothing drawn
        {5, 6, [](PRESET_DATA_ST &) {}, true},  // SC-H phase
        {5, 4, [](PRESET_DATA_ST &) {}, true},  // external-reference page
        {6, 4, [](PRESET_DATA_ST &) {}},                   // no MPEG segment here: nothing drawn
        {6, 5, [](PRESET_DATA_ST &) {}},                   // no eye unit fitted
        {4, 5, [](PRESET_DATA_ST &) {}},
    };
    for (const Case &c : cases) {
        PRESET_DATA_ST &p = show(0, c.board, c.mode, 2);
        memset(&p.pstVector, 0, sizeof(p.pstVector));
        c.set(p);
        const size_t sets = sent().size();
        window->WriteParam(0);
        const std::vector<Set> now = sent();
        EXPECT_EQ(now.size() - sets, c.refresh ? 1u : 0u) << c.board << " " << c.mode;
        if (c.refresh) {
            EXPECT_EQ(now.back(), Set(1176, 0, 0));
        }
    }
    // No unit in the slot: no readout asks for a measurement; a window of -1 draws nothing.
    show(0, 63, 0, 2);
    const size_t sets = sent().size();
    window->WriteParam(0);
    window->WriteParam(-1);
    EXPECT_EQ(sent().size(), sets);
}

TEST_F(Readout, AncListPagesRestartAfterAnyOtherPage)
{
    PRESET_DATA_ST &p = show(2, 1, 4, 2);
    holdAncList[2] = holdAncListDump[2] = 0;
    p.pstStatSdi.statusMode = 21;
    window->WriteParam(2);
    EXPECT_EQ(holdAncListDump[2], -1);
    EXPECT_EQ(holdAncList[2], 0);
    holdAncListDump[2] = 0;
    p.pstStatSdi.statusMode = 0;
    window->WriteParam(2);
    EXPECT_EQ(holdAncList[2], -1);
    EXPECT_EQ(holdAncListDump[2], -1);
    // Edition 7 keeps the page of the last refresh, even without a unit.
    tDebugMenu[3] = 7;
    show(3, 63, 4, 0).pstStatSdi.statusMode = 19;
    window->WriteParam(3);
    tDebugMenu[3] = 0;
    EXPECT_EQ(tDispQt.lastPage[3].mode, 4);
    EXPECT_EQ(tDispQt.lastPage[3].page, 19);
}

} // namespace
