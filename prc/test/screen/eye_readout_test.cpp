// The eye and jitter readouts: the results computed from the raw counts of
// the eye auto-measurement, with what is written back and sent, and the
// eye and jitter pages on the log of text calls.

#include <cstring>
#include <memory>

#include "calib_data.h"
#include "eye_meas.h"
#include "overlay_fixture.h"
#include "text_ink.h"

namespace {

using Texts = std::vector<std::string>;

class EyeReadout : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        meas.reset(new T_AUTO_MEAS());
        pMeasResult = meas.get();
        memset(&cal, 0, sizeof(cal));
        pDebugD = &cal;
        meas->eye.EyeLowData = 100, meas->eye.EyeHighData = 300;  // 500 mV
        comm->eye_4sec_flag = 1;
    }
    void TearDown() override
    {
        OverlayTest::TearDown();
        pMeasResult = nullptr;
        pDebugD = nullptr;
    }
    // Window 0 shows an SDI input on format `fmt` in EYE mode; slot 1 holds
    // an eye unit of generation `gen`, installed as `real` (4 older, 9 newer,
    // 11 the 3G unit), bound to slot 0. The program finds the eye unit's
    // generation once, so a case keeps to one unit (each case starts with
    // it not found).
    PRESET_DATA_ST &eye(short fmt, short real, short gen)
    {
        PRESET_DATA_ST &p = show(0, 1, 5, fmt);
        last_mem->lstBoadId.idSlot[1] = (int16_t)(4 | gen << 8);
        last_mem->lstRealBoadId.idSlot[1] = real;
        last_mem->lstConfigInput[1].pstEyeConfig.relSlot = 0;
        return p;
    }
    Texts page(bool jitter, short layoutHosei = 26)
    {
        hosei = layoutHosei;
        return texts([&] { jitter ? window->EyeDispParamJitter(0) : window->EyeDispParamEye(0); });
    }

    std::unique_ptr<T_AUTO_MEAS> meas;
    T_DEBUG cal;
};

TEST_F(EyeReadout, OlderUnitResults)
{
    eye(1, 4, 2);  // 1080I/60
    meas->eye.RiseSlope = 100, meas->eye.FallSlope = 90;
    meas->jit.JitterMin = 100, meas->jit.JitterMax = 120;
    meas->jit.FilterJitterMin = 5, meas->jit.FilterJitterMax = 0;
    window->EyeMakeData(0);
    const RESULT_EYE &r = comm->eyeResult[0];
    EXPECT_EQ(r.resultEyeFlag, 1);
    EXPECT_FLOAT_EQ(r.resultDataAmp, 500.0f);
    EXPECT_EQ(r.resultDataTr, 163);  // 1.631 ps a count
    EXPECT_EQ(r.resultDataTf, 146);
    EXPECT_EQ(r.resultDataTrTf, 17);
    // Span 20 less 9, four times, by 0.885: 38.94 counts of 1.68 ps.
    EXPECT_FLOAT_EQ(r.resultDataT_Jit_Ui, 0.09735f);
    EXPECT_EQ(r.resultDataT_Jit_Sec, 65);
    // A maximum of 0 below the minimum is the counter's top, kept in w01.
    EXPECT_EQ(meas->jit.FilterJitterMax, 1023);
    EXPECT_EQ(meas->jit.JitterMax, 120);
    EXPECT_FLOAT_EQ(r.resultDataA_Jit_Ui, float((1023 - 5 - 9) * 4 * 0.885 * 0.0025));
    // The peak holds keep the greater value.
    EXPECT_EQ(window->timingPeak.sec, 65);
    meas->jit.JitterMax = 110;
    window->EyeMakeData(0);
    EXPECT_EQ(window->timingPeak.sec, 65);
    EXPECT_EQ(comm->eyeResult[0].resultDataT_Jit_Sec, (uint16_t)(int)(1 * 4 * 0.885 * 1.68f));
    // SD: its own slot of the results, and a span below the correction is 0.
    set_format(0, 22);
    meas->jit.JitterMax = 110;
    window->EyeMakeData(0);
    EXPECT_EQ(comm->eyeResult[1].resultDataT_Jit_Sec, 0);
    EXPECT_EQ(comm->eyeResult[1].resultEyeFlag, 1);
}

TEST_F(EyeReadout, ThreeGUnitResults)
{
    eye(2, 11, 2);  // 1080I/59.94: the fractional HD rate class
    cal.calJitAxB_HDx12_A = 100, cal.calJitAxB_HDx12_B = 0;
    meas->jit.JitterMin = 20, meas->jit.JitterMax = 30;
    meas->eye.OverShoot = 320, meas->eye.UnderShoot = 90;
    window->EyeMakeData(0);
    const RESULT_EYE &r = comm->eyeResult[0];
    EXPECT_EQ(r.resultDataT_Jit_Sec, 67);  // 40 counts of 1.685 ps
    EXPECT_FLOAT_EQ(r.resultDataT_Jit_Ui, 0.1f);
    EXPECT_DOUBLE_EQ(r.resultDataOverShoot, 20 * 2.5 / 500 * 100);
    EXPECT_DOUBLE_EQ(r.resultDataUnderShoot, 10 * 2.5 / 500 * 100);
    // A negative jitter value reads 0; no amplitude gives no overshoot.
    cal.calJitAxB_HDx12_B = -20;
    meas->eye.EyeHighData = 100;
    window->EyeMakeData(0);
    EXPECT_EQ(r.resultDataT_Jit_Sec, 0);
    EXPECT_EQ(r.resultDataT_Jit_Ui, 0.0f);
    EXPECT_EQ(r.resultDataOverShoot, 0.0);
    EXPECT_EQ(r.resultDataAmp, 0.0f);
    meas->jit.JitterMax = 0;
    window->EyeMakeData(0);
    EXPECT_EQ(meas->jit.JitterMax, 1023);
}

TEST_F(EyeReadout, EveryRefreshAsksForTheNextMeasurement)
{
    eye(1, 4, 1).pstEye.eyeMode = 7;  // no readout page
    window->EyeDispPrint(0);
    window->EyeDispPrint(0);
    EXPECT_EQ(sent(), (std::vector<SentSet>{{1176, 0, 0}, {1176, 0, 0}}));
}

TEST_F(EyeReadout, AmplitudeRowFollowsTheLayout)
{
    eye(1, 4, 1);
    struct Case {
        short sel, multi;
        const char *want;
    };
    for (const Case &c : {Case{1, 0, "16,548,15:Amp: 500.0mV"}, Case{0, 0, "16,533,15:Amp: 500.0mV"},
                          Case{0, 1, "16,527,15:Amp: 500.0mV"}}) {
        layout(c.sel, c.multi);
        const Texts t = texts([&] { window->EyeDispPrint(0); });
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0], c.want);
    }
}

// The eye page's readouts, at their widest, stand clear of the graticule's
// labels and inside the window, in the single, dual and quad layouts.
TEST_F(EyeReadout, ReadoutsStandClearOfTheGraticuleLabelsInEveryLayout)
{
    const std::pair<short, short> layouts[] = {{1, 0}, {0, 0}, {0, 1}};
    const char *names[] = {"single", "dual", "quad"};
    for (int l = 0; l < 3; l++) {
        layout(layouts[l].first, layouts[l].second);
        eye(1, 9, 2).pstEye.eyeTimingJitter = 1;  // a newer unit shows amplitudes past 1200 mV
        meas->eye.EyeLowData = 100, meas->eye.EyeHighData = 900;  // 2000 mV
        meas->eye.RiseSlope = 100, meas->eye.FallSlope = 90;
        window->EyeMakeData(0);
        ASSERT_FLOAT_EQ(comm->eyeResult[0].resultDataAmp, 2000.0f);
        const std::vector<TextInk> t = page_texts(*window, 0);
        bool amp = false;
        for (const TextInk &k : t)
            amp |= k.text == "Amp: 2000.0mV";
        EXPECT_TRUE(amp) << names[l];
        for (const std::string &fault : ink_faults(t, window->GetLayer(0, 1)->size()))
            ADD_FAILURE() << names[l] << ": " << fault;
    }
}

TEST_F(EyeReadout, LowAmplitudeDashesTheEyePageOnly)
{
    eye(1, 4, 2);
    RESULT_EYE &r = comm->eyeResult[0];
    r.resultDataAmp = 99.9f, r.resultDataT_Jit_Sec = 300, r.resultDataT_Jit_Ui = 0.7f;
    r.resultDataA_Jit_Sec = 400, r.resultDataA_Jit_Ui = 0.8f;
    EXPECT_EQ(page(false), (Texts{"16,549,15:Amp: ----", "16,577,15:Tr : ----", "16,605,15:Tf : ----",
                                  "272,577,15:T.J: ----", "272,605,15:C.J: ----", "624,549,15:FILTER: 100kHz"}));
    win(0).pstEye.jitSwpPeakHold = 1;
    EXPECT_EQ(page(true), (Texts{"16,577,15:T.J:", "96,577,15:  300ps(0.70UI)", "16,605,15:C.J:",
                                 "96,605,15:  400ps(0.80UI)", "624,549,15:C.J: 100kHz"}));
    // No signal: dashes on both pages, red where the unit detects the item.
    win(0).pstSdiCommon.fmtSignal = 1;
    last_mem->lstConfigInput[1].pstEyeConfig.errHdEyeA_JitSel = 1;
    EXPECT_EQ(page(true), (Texts{"16,577,16:T.J: ----", "16,605,15:C.J: ----", "624,549,15:C.J: 100kHz"}));
}

TEST_F(EyeReadout, JitterAgainstTheRangeOfTheGain)
{
    PRESET_DATA_ST &p = eye(1, 4, 2);
    p.pstEye.jitSwpPeakHold = 1;
    RESULT_EYE &r = comm->eyeResult[0];
    r.resultDataAmp = 500;
    struct Case {
        short gain;
        float ui;
        Texts want;  // the timing row of the jitter page
    };
    for (const Case &c : {
             Case{2, 1.31f, {"16,577,15:T.J:   ", "112,577,16:OVER"}},
             Case{2, 0.5f, {"16,577,15:T.J:", "96,577,15:  300ps(0.50UI)"}},
             Case{0, 0.6f, {"16,577,15:T.J:", "96,577,19:  300ps(0.60UI)", "112,549,19:*UNDER RANGE*"}},
             Case{1, 5.3f, {"16,577,15:T.J:   ", "112,577,16:OVER"}},
         }) {
        p.pstEye.jitSwpGainGain = c.gain;
        r.resultDataT_Jit_Sec = 300, r.resultDataT_Jit_Ui = c.ui;
        r.resultDataA_Jit_Ui = 1.0f;
        Texts t = page(true);
        t.resize(c.want.size());
        EXPECT_EQ(t, c.want) << c.gain << " " << c.ui;
    }
    // The eye page: over the range is red at the value column.
    p.pstEye.jitSwpGainGain = 2;
    r.resultDataT_Jit_Ui = 1.31f;
    const Texts t = page(false);
    EXPECT_EQ(t[3], "272,577,15:T.J:");
    EXPECT_EQ(t[4], "352,577,16:OVER");
}

TEST_F(EyeReadout, OvershootAndFilterTexts)
{
    PRESET_DATA_ST &p = eye(1, 11, 2);
    RESULT_EYE &r = comm->eyeResult[0];
    r.resultDataAmp = 500, r.resultDataT_Jit_Ui = r.resultDataA_Jit_Ui = 1.0f;
    r.resultDataUnderShoot = -300.0;
    p.pstEye.eyeFilter = 5;
    struct Case {
        double over;
        Texts want;
    };
    for (const Case &c : {Case{300.0, {"656,577,15:Or:", "720,577,15:300.0%"}},
                          Case{300.1, {"656,577,16:Or: Out of Range"}}}) {
        r.resultDataOverShoot = c.over;
        Texts t = page(false);
        ASSERT_EQ(t.size(), 7 + c.want.size() + 3u) << c.over;
        EXPECT_EQ(Texts(t.begin() + 7, t.begin() + 7 + c.want.size()), c.want) << c.over;
        EXPECT_EQ(t[t.size() - 3], "656,605,15:Of:");
        EXPECT_EQ(t[t.size() - 2], "720,605,15:-300.0%");
        EXPECT_EQ(t.back(), "624,549,15:FILTER: 100kHz-ALIGNMENT");
    }
    // An SD signal's alignment filter is the 1 kHz one.
    set_format(0, 22);
    comm->eyeResult[1] = r;
    EXPECT_EQ(page(false).back(), "624,549,15:FILTER: 1kHz-ALIGNMENT");
}

TEST_F(EyeReadout, OlderUnitNamesNoAlignmentFilter)
{
    eye(1, 4, 1).pstEye.eyeFilter = 5;
    EXPECT_EQ(page(false).back(), "624,549,15:FILTER: -ALIGNMENT");
}

TEST_F(EyeReadout, CaptureDisplayFreezesTheShownValuesUntilACapture)
{
    eye(1, 4, 1);
    RESULT_EYE &r = comm->eyeResult[0];
    r.resultDataAmp = 500, r.resultDataT_Jit_Sec = 30, r.resultDataT_Jit_Ui = 0.7f;
    EXPECT_EQ(page(false)[0], "16,549,15:Amp: 500.0mV");
    last_mem->lstPanel.captureMode = 1;
    last_mem->lstCapture.display = 1;
    r.resultDataAmp = 600, r.resultDataT_Jit_Sec = 40;
    Texts t = page(false);
    EXPECT_EQ(t[0], "16,549,15:Amp: 500.0mV");
    EXPECT_EQ(t[4], "352,577,15:   30ps(0.70UI)");
    // A capture taken refreshes them once.
    capRefresh_flg = 1;
    EXPECT_EQ(page(false)[0], "16,549,15:Amp: 600.0mV");
    EXPECT_EQ(capRefresh_flg, 0);
    r.resultDataAmp = 700;
    t = page(false);
    EXPECT_EQ(t[0], "16,549,15:Amp: 600.0mV");
    EXPECT_EQ(t[4], "352,577,15:   40ps(0.70UI)");
    // The capture display off shows the live values again.
    last_mem->lstCapture.display = 0;
    EXPECT_EQ(page(false)[0], "16,549,15:Amp: 700.0mV");
}

TEST_F(EyeReadout, ErrorColourOnlyFromTheBoundUnitsDetection)
{
    eye(1, 4, 2);
    comm->eyeResult[0].resultDataAmp = 500;
    errTbl->tErrorDetectPrint[0].eye.all = 0x01;  // HD amplitude
    EXPECT_EQ(page(false)[0], "16,549,16:Amp: 500.0mV");
    last_mem->lstConfigInput[1].pstEyeConfig.errHdEyeAmpSel = 1;  // detection off
    EXPECT_EQ(page(false)[0], "16,549,15:Amp: 500.0mV");
    last_mem->lstConfigInput[1].pstEyeConfig.errHdEyeAmpSel = 0;
    last_mem->lstConfigInput[1].pstEyeConfig.relSlot = 2;  // bound to another input
    EXPECT_EQ(page(false)[0], "16,549,15:Amp: 500.0mV");
}

} // namespace
