#pragma once
// Eye auto-measurement results, T_AUTO_MEAS at the start of segment `w01`
// (the rest of the 1 MiB segment is unused). c_core collects them from the
// eye unit; the display program turns them into eye and jitter readouts and
// writes back a JitterMax / FilterJitterMax of 0 found below its minimum.
// Counts are 10-bit register values; levels are in 2.5 mV steps.

#include <cstddef>
#include <cstdint>

struct T_AUTO_MEAS {
    struct {
        int16_t EyeLowData;
        int16_t EyeHighData;
        int16_t RiseSlope;
        int16_t FallSlope;
        int16_t OverShoot;           // 3G eye unit only
        int16_t UnderShoot;          // 3G eye unit only
    } eye;
    struct {
        int16_t JitterMin;
        int16_t JitterMax;
        int16_t JitterAve;
        int32_t JitterSigma;         // high register in bits 16-31
        int16_t FilterJitterMin;
        int16_t FilterJitterMax;
        int16_t FilterJitterAve;
        int32_t FilterJitterSigma;
    } jit;
    float FFT[16384];                // jitter spectrum, reserved, never written
};
static_assert(sizeof(T_AUTO_MEAS) == 65572, "T_AUTO_MEAS");
static_assert(offsetof(T_AUTO_MEAS, eye) == 0, "eye");
static_assert(offsetof(T_AUTO_MEAS, eye.EyeHighData) == 2, "EyeHighData");
static_assert(offsetof(T_AUTO_MEAS, eye.RiseSlope) == 4, "RiseSlope");
static_assert(offsetof(T_AUTO_MEAS, eye.FallSlope) == 6, "FallSlope");
static_assert(offsetof(T_AUTO_MEAS, eye.OverShoot) == 8, "OverShoot");
static_assert(offsetof(T_AUTO_MEAS, eye.UnderShoot) == 10, "UnderShoot");
static_assert(offsetof(T_AUTO_MEAS, jit) == 12, "jit");
static_assert(offsetof(T_AUTO_MEAS, jit.JitterMax) == 14, "JitterMax");
static_assert(offsetof(T_AUTO_MEAS, jit.JitterAve) == 16, "JitterAve");
static_assert(offsetof(T_AUTO_MEAS, jit.JitterSigma) == 20, "JitterSigma");
static_assert(offsetof(T_AUTO_MEAS, jit.FilterJitterMin) == 24, "FilterJitterMin");
static_assert(offsetof(T_AUTO_MEAS, jit.FilterJitterMax) == 26, "FilterJitterMax");
static_assert(offsetof(T_AUTO_MEAS, jit.FilterJitterAve) == 28, "FilterJitterAve");
static_assert(offsetof(T_AUTO_MEAS, jit.FilterJitterSigma) == 32, "FilterJitterSigma");
static_assert(offsetof(T_AUTO_MEAS, FFT) == 36, "FFT");
