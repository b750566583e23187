// The setup form of one SDI input unit (form 15): what the widget table
// does not build. The slots of the pages have no work yet: each only tells
// the test hook that a click reached it.

#include "unit_setup.h"

void (*UNIT_SETUP::slotReached)(const char *) = nullptr;

void UNIT_SETUP::FlagInit_Sdi(T_SDI_CONFIG config, short s, short, unsigned short, unsigned short, short, short,
                              short, short)
{
    record = config;
    slot = s;
}

T_SDI_CONFIG UNIT_SETUP::FlagExec_Sdi(T_SDI_CONFIG config)
{
    T_SDI_CONFIG result = record;
    result.errLvlArea = config.errLvlArea;
    result.errLvlDuration = config.errLvlDuration;
    result.calSetPos = config.calSetPos;
    result.s3gChBakup = config.s3gChBakup;
    return result;
}

void UNIT_SETUP::Reached(const char *slotName) const
{
    if (slotReached)
        slotReached(slotName);
}

#define STAND_IN_SLOT(name) \
    void UNIT_SETUP::name() { Reached(#name); }

// GENERAL SETUP of the SDI input units
STAND_IN_SLOT(SlotLinkSingle) STAND_IN_SLOT(SlotLinkDual) STAND_IN_SLOT(SlotLinkDual_2k)
STAND_IN_SLOT(SlotManualFormatOff) STAND_IN_SLOT(SlotManualFormatOn) STAND_IN_SLOT(SlotIP_Inter)
STAND_IN_SLOT(SlotIP_Seg) STAND_IN_SLOT(SlotColorGbr) STAND_IN_SLOT(SlotColorYcbcr) STAND_IN_SLOT(SlotColorXyz)
STAND_IN_SLOT(SlotPixel10bit) STAND_IN_SLOT(SlotPixel12bit) STAND_IN_SLOT(SlotScan1080i)
STAND_IN_SLOT(SlotScan1080psf) STAND_IN_SLOT(SlotScan1080p) STAND_IN_SLOT(SlotOutputGbr)
STAND_IN_SLOT(SlotOutputYcbcr) STAND_IN_SLOT(SlotCodeReal) STAND_IN_SLOT(SlotCodeLtc) STAND_IN_SLOT(SlotCodeVitc)
STAND_IN_SLOT(SlotCodeDvitc) STAND_IN_SLOT(SlotTcContinuityOn) STAND_IN_SLOT(SlotTcContinuityOff)
STAND_IN_SLOT(SlotAbSelectOn) STAND_IN_SLOT(SlotAbSelectOff)
// MANUAL FORMAT
STAND_IN_SLOT(SlotFmt1080i) STAND_IN_SLOT(SlotFreq60) STAND_IN_SLOT(SlotFmt1080psf) STAND_IN_SLOT(SlotFreq5994)
STAND_IN_SLOT(SlotFmt1080p) STAND_IN_SLOT(SlotFreq50) STAND_IN_SLOT(SlotFmt720p) STAND_IN_SLOT(SlotFreq30)
STAND_IN_SLOT(SlotFmt525i) STAND_IN_SLOT(SlotFreq2997) STAND_IN_SLOT(SlotFmt625i) STAND_IN_SLOT(SlotFreq25)
STAND_IN_SLOT(SlotFreq24) STAND_IN_SLOT(SlotFreq2398)
// GENERAL SETUP of the 3G-SDI input unit
STAND_IN_SLOT(Slot3G_TRIPLE) STAND_IN_SLOT(Slot3G_HD_SD) STAND_IN_SLOT(Slot3G_Auto) STAND_IN_SLOT(Slot3G_Manual)
STAND_IN_SLOT(Slot3G_Inter) STAND_IN_SLOT(Slot3G_Seg) STAND_IN_SLOT(Slot3G_3GA) STAND_IN_SLOT(Slot3G_3GB)
STAND_IN_SLOT(Slot3G_HD_DUAL) STAND_IN_SLOT(Slot3G_HD) STAND_IN_SLOT(Slot3G_SD) STAND_IN_SLOT(Slot3G_Ycbcr)
STAND_IN_SLOT(Slot3G_Gbr) STAND_IN_SLOT(Slot3G_10bit) STAND_IN_SLOT(Slot3G_12bit) STAND_IN_SLOT(Slot3G_1080p)
STAND_IN_SLOT(Slot3G_1080i) STAND_IN_SLOT(Slot3G_1080psf) STAND_IN_SLOT(Slot3G_720p) STAND_IN_SLOT(Slot3G_525i)
STAND_IN_SLOT(Slot3G_625i) STAND_IN_SLOT(Slot3G_A_1920) STAND_IN_SLOT(Slot3G_A_2048) STAND_IN_SLOT(Slot3G_F_60)
STAND_IN_SLOT(Slot3G_F_5994) STAND_IN_SLOT(Slot3G_F_50) STAND_IN_SLOT(Slot3G_F_30) STAND_IN_SLOT(Slot3G_F_2997)
STAND_IN_SLOT(Slot3G_F_25) STAND_IN_SLOT(Slot3G_F_24) STAND_IN_SLOT(Slot3G_F_2398) STAND_IN_SLOT(Slot3G_Real)
STAND_IN_SLOT(Slot3G_Ltc) STAND_IN_SLOT(Slot3G_Vitc) STAND_IN_SLOT(Slot3G_D_Vitc) STAND_IN_SLOT(Slot3G_AbSelectOn)
STAND_IN_SLOT(Slot3G_AbSelectOff)
// SDI OUT SETUP
STAND_IN_SLOT(Slot3G_AB_Input) STAND_IN_SLOT(Slot3G_AB_Test) STAND_IN_SLOT(Slot3G_B_Input)
STAND_IN_SLOT(Slot3G_B_Test) STAND_IN_SLOT(Slot3G_Level_A) STAND_IN_SLOT(Slot3G_Level_B)
STAND_IN_SLOT(Slot3G_F2_60) STAND_IN_SLOT(Slot3G_F2_5994) STAND_IN_SLOT(Slot3G_F2_50)
STAND_IN_SLOT(Slot3G_100_Color) STAND_IN_SLOT(Slot3G_75_Color) STAND_IN_SLOT(Slot3G_100_White)
STAND_IN_SLOT(Slot3G_50_White) STAND_IN_SLOT(Slot3G_Black) STAND_IN_SLOT(Slot3G_Check) STAND_IN_SLOT(Slot3G_EQ)
STAND_IN_SLOT(Slot3G_PLL) STAND_IN_SLOT(Slot3G_Change_Off) STAND_IN_SLOT(Slot3G_Change_On)
// FREQ DETECT
STAND_IN_SLOT(SlotSoMirelOn) STAND_IN_SLOT(SlotSoMirelOff)
// ERROR SETUP1
STAND_IN_SLOT(SlotTrsOn) STAND_IN_SLOT(SlotTrsOff) STAND_IN_SLOT(SlotLineOn) STAND_IN_SLOT(SlotLineOff)
STAND_IN_SLOT(SlotCrcOn) STAND_IN_SLOT(SlotCrcOff) STAND_IN_SLOT(SlotEdhOn) STAND_IN_SLOT(SlotEdhOff)
STAND_IN_SLOT(SlotReservedOn) STAND_IN_SLOT(SlotReservedOff) STAND_IN_SLOT(SlotCableOn) STAND_IN_SLOT(SlotCableOff)
STAND_IN_SLOT(SlotHd5cfb) STAND_IN_SLOT(SlotHd8281) STAND_IN_SLOT(SlotHd1505a) STAND_IN_SLOT(SlotSd5c2v)
STAND_IN_SLOT(SlotSd8281) STAND_IN_SLOT(SlotSd1505a)
// ERROR SETUP2
STAND_IN_SLOT(SlotParityOn) STAND_IN_SLOT(SlotParityOff) STAND_IN_SLOT(SlotChecksumOn)
STAND_IN_SLOT(SlotChecksumOff) STAND_IN_SLOT(SlotTimecodeOn) STAND_IN_SLOT(SlotTimecodeOff)
STAND_IN_SLOT(SlotBchOn) STAND_IN_SLOT(SlotBchOff) STAND_IN_SLOT(SlotDbnOn) STAND_IN_SLOT(SlotDbnOff)
STAND_IN_SLOT(SlotAudioParityOn) STAND_IN_SLOT(SlotAudioParityOff) STAND_IN_SLOT(SlotAudioInhibitOn)
STAND_IN_SLOT(SlotAudioInhibitOff)
// ERROR SETUP3
STAND_IN_SLOT(SlotLpfOn) STAND_IN_SLOT(SlotLpfOff) STAND_IN_SLOT(SlotLpfOffOff) STAND_IN_SLOT(SlotRgbOn)
STAND_IN_SLOT(SlotRgbOff) STAND_IN_SLOT(SlotCompositOn) STAND_IN_SLOT(SlotCompositOff) STAND_IN_SLOT(SlotC_Setup0p)
STAND_IN_SLOT(SlotC_Setup75p)
// ERROR SETUP4
STAND_IN_SLOT(SlotFreezeOn) STAND_IN_SLOT(SlotFreezeOff) STAND_IN_SLOT(SlotBlackOn) STAND_IN_SLOT(SlotBlackOff)
// ERROR SETUP5
STAND_IN_SLOT(SlotLevelOn) STAND_IN_SLOT(SlotLevelOff)
// NET-Q SETUP1
STAND_IN_SLOT(SlotChannelA_On) STAND_IN_SLOT(SlotChannelA_Off) STAND_IN_SLOT(SlotChannelB_On)
STAND_IN_SLOT(SlotChannelB_Off) STAND_IN_SLOT(SlotChannelC_On) STAND_IN_SLOT(SlotChannelC_Off)
STAND_IN_SLOT(SlotErrorDispMode_Hold) STAND_IN_SLOT(SlotErrorDispMode_Real) STAND_IN_SLOT(SlotErrorDcA)
STAND_IN_SLOT(SlotErrorDcB) STAND_IN_SLOT(SlotErrorDcC) STAND_IN_SLOT(SlotErrorLineA) STAND_IN_SLOT(SlotErrorLineB)
STAND_IN_SLOT(SlotErrorLineC) STAND_IN_SLOT(SlotErrorErrorA) STAND_IN_SLOT(SlotErrorErrorB)
STAND_IN_SLOT(SlotErrorErrorC) STAND_IN_SLOT(SlotErrorContinuityA) STAND_IN_SLOT(SlotErrorContinuityB)
STAND_IN_SLOT(SlotErrorContinuityC) STAND_IN_SLOT(SlotErrorStationA) STAND_IN_SLOT(SlotErrorStationB)
STAND_IN_SLOT(SlotErrorStationC) STAND_IN_SLOT(SlotErrorDateTimeA) STAND_IN_SLOT(SlotErrorDateTimeB)
STAND_IN_SLOT(SlotErrorDateTimeC) STAND_IN_SLOT(SlotErrorVideoA) STAND_IN_SLOT(SlotErrorVideoB)
STAND_IN_SLOT(SlotErrorVideoC) STAND_IN_SLOT(SlotErrorAudioA) STAND_IN_SLOT(SlotErrorAudioB)
STAND_IN_SLOT(SlotErrorAudioC) STAND_IN_SLOT(SlotErrorQA) STAND_IN_SLOT(SlotErrorQB) STAND_IN_SLOT(SlotErrorQC)
STAND_IN_SLOT(SlotErrorStatusA) STAND_IN_SLOT(SlotErrorStatusB) STAND_IN_SLOT(SlotErrorStatusC)
STAND_IN_SLOT(SlotErrorEccA) STAND_IN_SLOT(SlotErrorEccB) STAND_IN_SLOT(SlotErrorEccC) STAND_IN_SLOT(SlotErrorCsA)
STAND_IN_SLOT(SlotErrorCsB) STAND_IN_SLOT(SlotErrorCsC)
// NET-Q SETUP2
STAND_IN_SLOT(SlotVideo1125) STAND_IN_SLOT(SlotVideo525) STAND_IN_SLOT(SlotVideoUnuserd)
STAND_IN_SLOT(SlotAspect16_9) STAND_IN_SLOT(SlotAspect4_3) STAND_IN_SLOT(SlotVideoCountdown179)
STAND_IN_SLOT(SlotVideoCountdown119) STAND_IN_SLOT(SlotAudioM) STAND_IN_SLOT(SlotAudio2M)
STAND_IN_SLOT(SlotAudio3M) STAND_IN_SLOT(SlotAudio4M) STAND_IN_SLOT(SlotAudio5M) STAND_IN_SLOT(SlotAudio6M)
STAND_IN_SLOT(SlotAudio7M) STAND_IN_SLOT(SlotAudio8M) STAND_IN_SLOT(SlotAudioS) STAND_IN_SLOT(SlotAudio2S)
STAND_IN_SLOT(SlotAudio3S) STAND_IN_SLOT(SlotAudio4S) STAND_IN_SLOT(SlotAudio3_0) STAND_IN_SLOT(SlotAudio2_1)
STAND_IN_SLOT(SlotAudio3_1) STAND_IN_SLOT(SlotAudio2_2) STAND_IN_SLOT(SlotAudio3_2) STAND_IN_SLOT(SlotAudio5_1)
STAND_IN_SLOT(SlotAudioS_M) STAND_IN_SLOT(SlotAudioS_D) STAND_IN_SLOT(SlotAudio5_1_S) STAND_IN_SLOT(SlotAudio3_1_S)
STAND_IN_SLOT(SlotAudio3_2_S) STAND_IN_SLOT(SlotAudio9M) STAND_IN_SLOT(SlotAudio5S) STAND_IN_SLOT(SlotAudioETC)
STAND_IN_SLOT(SlotAudioUnused) STAND_IN_SLOT(SlotDownMix1_r2) STAND_IN_SLOT(SlotDownMix1_2)
STAND_IN_SLOT(SlotDownMix1_2r2) STAND_IN_SLOT(SlotDownMix0) STAND_IN_SLOT(SlotDownMixUNUSED)
STAND_IN_SLOT(SlotAudioCountdown179) STAND_IN_SLOT(SlotAudioCountdown119)
// NET-Q SETUP3
STAND_IN_SLOT(SlotQ_Countdown179) STAND_IN_SLOT(SlotQ_Countdown119)
// AV PHASE SETUP
STAND_IN_SLOT(SlotAvPhase_Others) STAND_IN_SLOT(SlotAvPhase_Gx4720)
