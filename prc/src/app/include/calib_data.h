#pragma once
// Calibration values, T_DEBUG at the start of segment `cal` (the rest of the
// 1 MiB segment is unused): the SDI units' cable-length calibration per slot
// and link, their live readings, and the eye-unit calibration. c_core loads
// and keeps it; the display program's service menu and debug page read it
// and write the trial values of a running calibration.
// Arrays are [slot 0..3][link 0 A / 1 B] unless said otherwise.

#include <cstddef>
#include <cstdint>

// Cable-length calibration of one link for one signal class.
struct T_SDI_CALIB {
    uint8_t cal;       // 0 calibration present, otherwise none
    int16_t cli;
    int16_t temp;
    int16_t refTemp;   // unit temperature at calibration; 0x7FFF not set
    int16_t cliTemp;   // temperature-corrected indicator, 0-1023
};
static_assert(sizeof(T_SDI_CALIB) == 10, "T_SDI_CALIB");
static_assert(offsetof(T_SDI_CALIB, cli) == 2, "T_SDI_CALIB.cli");
static_assert(offsetof(T_SDI_CALIB, temp) == 4, "T_SDI_CALIB.temp");
static_assert(offsetof(T_SDI_CALIB, refTemp) == 6, "T_SDI_CALIB.refTemp");
static_assert(offsetof(T_SDI_CALIB, cliTemp) == 8, "T_SDI_CALIB.cliTemp");

// Live readings of one SDI unit, refreshed every 304 ms.
struct T_AD_DATA {
    uint16_t adHdCli[2];   // HD cable-length indicator (optical power on an optical unit)
    uint16_t adSdCli[2];   // SD cable-length indicator
    uint16_t temp;         // unit temperature
};
static_assert(sizeof(T_AD_DATA) == 10, "T_AD_DATA");
static_assert(offsetof(T_AD_DATA, adSdCli) == 4, "T_AD_DATA.adSdCli");
static_assert(offsetof(T_AD_DATA, temp) == 8, "T_AD_DATA.temp");

struct T_DEBUG {
    T_SDI_CALIB tSdiCalibHd[4][2];       // loaded HD calibration
    T_SDI_CALIB tSdiCalibSd[4][2];       // loaded SD calibration
    T_SDI_CALIB tSdiCalibHd_temp[4][2];  // HD working copy while calibrating
    T_SDI_CALIB tSdiCalibSd_temp[4][2];  // SD working copy
    T_AD_DATA tAdData[4];
    // Indicator at the calibration lengths: HD 5..140 m, SD 50..300 m;
    // 0x7FFF = no sample.
    int16_t calibDataHd[4][2][8];
    int16_t calibDataSd[4][2][6];
    int16_t calibDataHd_temp[4][2][8];
    int16_t calibDataSd_temp[4][2][6];
    int16_t calSampleHd[4][2][28];       // one sample per length step
    int16_t calSampleSd[4][2][55];
    int16_t sdiEyeGain[4][2][2];         // [slot][0 HD / 1 SD][link], 333 = x1
    // Eye unit: amplitude presets of first and second generation units.
    int16_t eyeAmpData[4][2][5];
    // 3G eye unit: A/D gains per class and link, vertical positions per class.
    int16_t eye3g3gAGain;
    int16_t eye3gHdAGain;
    int16_t eye3gSdAGain;
    int16_t eye3g3gBGain;
    int16_t eye3gHdBGain;
    int16_t eye3gSdBGain;
    int16_t eye3g3gVposi;
    int16_t eye3gHdVposi;
    int16_t eye3gSdVposi;
    // Trial values of a running eye calibration, written by the display program.
    int16_t calEyeTmpData;
    int16_t cal3geyeTmp3gAGain;
    int16_t cal3geyeTmpHdAGain;
    int16_t cal3geyeTmpSdAGain;
    int16_t cal3geyeTmp3gBGain;
    int16_t cal3geyeTmpHdBGain;
    int16_t cal3geyeTmpSdBGain;
    int16_t cal3geyeTmp3gVposi;
    int16_t cal3geyeTmpHdVposi;
    int16_t cal3geyeTmpSdVposi;
    // Jitter correction per class and gain range: A factor in percent, B offset in counts.
    int16_t calJitAxB_3Gx12_A;
    int16_t calJitAxB_3Gx12_B;
    int16_t calJitAxB_3Gx8__A;
    int16_t calJitAxB_3Gx8__B;
    int16_t calJitAxB_HDx12_A;
    int16_t calJitAxB_HDx12_B;
    int16_t calJitAxB_HDx8__A;
    int16_t calJitAxB_HDx8__B;
    int16_t calJitAxB_SDx12_A;
    int16_t calJitAxB_SDx12_B;
    int16_t calJitAxB_SDx8__A;
    int16_t calJitAxB_SDx8__B;
    int16_t mpegEyeGain[4];              // eye correction of an MPEG unit per slot
};
static_assert(sizeof(T_DEBUG) == 2318, "T_DEBUG");
