// The status line of the readouts, on the log of text calls: gains, filter,
// colour system, parade labels, caption and audio texts, and the edition-1
// source-ID and timecode readout with its request rotation.

#include <cstring>

#include "menu_layer.h"
#include "overlay_fixture.h"

namespace {

using Texts = std::vector<std::string>;

class StatusLine : public OverlayTest {
protected:
    void TearDown() override
    {
        tDebugMenu[DEBUG_MENU_EDITION] = 0;
        memset(&tUnitDisp, 0, sizeof(tUnitDisp));
        OverlayTest::TearDown();
    }
    Texts line(short w) { return texts([&] { window->DispGainVar(w); }); }
};

TEST_F(StatusLine, GainOfWaveformAndVector)
{
    PRESET_DATA_ST &p = show(0, 1, 0, 1);
    p.pstWfm.gainVar = 1, p.pstWfm.gainVarVal = 1.25f, p.pstWfm.gainMag = 1;
    p.pstWfm.filterNormal = 1, p.pstWfm.clrMatrix = 1, p.pstWfm.clrYgbr = 1;
    EXPECT_EQ(line(0), (Texts{"544,50,15:FILTER LPF   ", "736,50,15:GAIN x6.250 ", "842,606,15:      GBR"}));
    // The filter is not shown on the composite matrix; magnification alone is X5.
    p.pstWfm.clrMatrix = 3, p.pstWfm.gainVar = 0;
    EXPECT_EQ(line(0), (Texts{"736,50,15:GAIN x5.000 ", "842,606,15:COMPOSITE"}));
    // Vector on SD: the IQ magnification only with the variable gain on.
    set_format(0, 22);
    p.pstDisplay.mode = 1;
    p.pstVector.gainMag = 2, p.pstVector.gainVar = 1, p.pstVector.gainVarVal = 1.0f;
    EXPECT_EQ(line(0), (Texts{"736,50,15:GAIN x2.424 ", "842,606,15:COMPONENT"}));
    p.pstVector.gainVar = 0;
    EXPECT_EQ(line(0), (Texts{"842,606,15:COMPONENT"}));
    set_format(0, 1);
    p.pstVector.gainVar = 1;
    EXPECT_EQ(line(0), (Texts{"736,50,15:GAIN x3.140 ", "842,606,15:COMPONENT"}));
    // The 5-bar display has no colour-system text.
    p.pstVector.modeVec5bar = 1;
    EXPECT_EQ(line(0), (Texts{"736,50,15:GAIN x3.140 "}));
    // Status and other modes draw nothing.
    p.pstDisplay.mode = 4;
    EXPECT_TRUE(line(0).empty());
}

TEST_F(StatusLine, ParadeLabelsOfTheWaveformWindows)
{
    for (short w = 0; w < 3; w++)
        show(w, 1, 0, 1);
    show(3, 1, 1, 1);
    win(0).pstWfm.spSingle = 3;
    EXPECT_EQ(line(0), (Texts{"128,606,18: 1- A ", "466,606,18: 2- A ", "800,606,18: 3- A "}));
    // Unit names: an eight-character name without terminator shows whole.
    tUnitDisp.disp = 1;
    memcpy(tUnitDisp.name[0], "CAMERA-1", 8);
    memcpy(tUnitDisp.name[2], "VTR", 4);
    memcpy(tUnitDisp.name[4], "ABCDEFGHIJ", 8);
    EXPECT_EQ(line(0), (Texts{"128,606,18:CAMERA-1", "466,606,18:  VTR", "800,606,18:ABCDEFGH"}));
}

TEST_F(StatusLine, AudioMeterAndSources)
{
    PRESET_DATA_ST &p = show(0, 1, 3, 1);
    last_mem->lstBoadId.idSlot[1] = 3;  // a digital audio unit
    T_AUDIO &a = p.pstAudio;
    a.dispMode8 = 0, a.lissaDisp = 0, a.audDolby = 0, a.mixMode = 1;
    a.audLisSgl_Mix_L = 17, a.audLisSgl_Mix_R = 3, a.meterRes = 2;
    EXPECT_EQ(line(0), (Texts{"856,639,15:VU+TRUE", "0,34,15:Src:", "56,34,18:AES/DE"}));
    // A stored meter index outside the list gives no meter text.
    for (short bad : {4, -1, 300}) {
        a.meterRes = bad;
        EXPECT_EQ(line(0), (Texts{"0,34,15:Src:", "56,34,18:AES/DE"})) << bad;
    }
    last_mem->lstBoadId.idSlot[1] = 7;  // the analog audio unit's list
    a.meterRes_A = 7;
    a.dispMode8 = 3;
    EXPECT_EQ(line(0), (Texts{"856,639,15:LOUDNESS-S", "0,34,15:Src:", "56,34,18:AES", "512,34,15:Src:",
                              "568,34,18:DE"}));
    a.meterRes_A = 8;
    EXPECT_EQ(line(0), (Texts{"0,34,15:Src:", "56,34,18:AES", "512,34,15:Src:", "568,34,18:DE"}));
}

TEST_F(StatusLine, SourceIdRequestsRotateOverSixCalls)
{
    for (short w = 0; w < 4; w++)
        show(w, 1, 0, 1);
    for (int i = 0; i < 6; i++)
        window->GetKamData();
    EXPECT_EQ(sent(), (std::vector<SentSet>{{1177, 0, 0}, {1177, 1, 0}, {1177, 2, 0}, {1177, 3, 0}}));
    // No signal, or no SDI unit: no request for that window.
    win(1).pstSdiCommon.fmtSignal = 1;
    show(2, 5, 0, 22);
    for (int i = 0; i < 6; i++)
        window->GetKamData();
    EXPECT_EQ(sent().size(), 6u);
    EXPECT_EQ(sent()[4], SentSet(1177, 0, 0));
    EXPECT_EQ(sent()[5], SentSet(1177, 3, 0));
}

TEST_F(StatusLine, TimecodeAndSourceIdInEditionOne)
{
    tDebugMenu[DEBUG_MENU_EDITION] = 1;
    show(0, 1, 2, 2);  // 1080I/59.94, picture mode
    last_mem->lstConfigInput[0].pstSdiConfig.infoTimeCode = 1;
    memcpy(errTbl->tDataId[0].sourceId, "0123456789ABCDEF", 16);  // no terminator
    EXPECT_EQ(line(0), (Texts{"544,22,18:TC:OK", "688,22,18:SID:0123456789ABCDE"}));
    // A skip in the last second shows the error and latches it in the interval record.
    errTbl->tErrorDetect1s[0][0].timecode.all = 0x04;
    EXPECT_EQ(line(0), (Texts{"544,22,16:TC:ERR", "688,22,18:SID:0123456789ABCDE"}));
    EXPECT_EQ(errTbl->tErrorDetectCheck[0][0].timecode.all, 0x80);
    errTbl->tErrorDetect1s[0][0].timecode.all = 0;
    EXPECT_EQ(line(0)[0], "544,22,16:TC:ERR");
    // 1080I/60 has no timecode readout; quad layout moves the row to 50 and
    // the gain row to 78.
    set_format(0, 1);
    EXPECT_EQ(line(0), (Texts{"688,22,18:SID:0123456789ABCDE"}));
    layout(0, 1);
    win(0).pstDisplay.mode = 0;
    win(0).pstWfm.gainMag = 1;
    EXPECT_EQ(line(0), (Texts{"688,50,18:SID:0123456789ABCDE", "736,78,15:GAIN x5.000 ", "842,606,15:    YCbCr"}));
    // No signal: no source-ID readout.
    win(0).pstSdiCommon.fmtSignal = 1;
    EXPECT_EQ(line(0), (Texts{"736,78,15:GAIN x5.000 ", "842,606,15:    YCbCr"}));
}

TEST_F(StatusLine, CaptionIndicatorsOfThePicture)
{
    PRESET_DATA_ST &p = show(0, 1, 2, 1);
    p.pstPicture.mode = 1, p.pstPicture.ccStd = 1, p.pstPicture.ccFmt_Smpte = 3;
    EXPECT_EQ(line(0), (Texts{"736,50,15:CC 708"}));
    p.pstPicture.ccStd = 2;
    seg->ccJp.window.csFlagAlart = 2;
    EXPECT_EQ(line(0), (Texts{"512,50,14: HD ", "608,50,14: SD ", "704,50,14: AN ", "800,50,14: CE ", "960,50,18:CS"}));
    EXPECT_EQ(seg->ccJp.window.csFlagAlart, 1);
    line(0);
    EXPECT_EQ(line(0).size(), 4u);  // counted down to 0
}

} // namespace
