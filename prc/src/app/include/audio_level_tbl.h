#pragma once
// The level-meter scales of the audio pages: dB against the height above
// the bottom of a 480-pixel meter. The display program's meter scales and
// c_core's hardware meter overlay place their bars and markers by the same
// two tables.

#include <cstdint>

// One row of a level-meter scale.
struct DISP_AUDIO_LVL_TBL {
    int16_t scale;      // level in dB (phase table: +1, 0, -1)
    float position;     // percent of the full scale; read by no code
    int16_t disp_flag;  // 1: major row, long tick and label; 0: interpolation only
    int16_t pixel;      // height above the bottom of the scale
};

#define AUDIO_LVL_60DB_TBL_COUNT 15
#define AUDIO_LVL_90DB_TBL_COUNT 19

// The 60 dB meter; the last row closes the table and no lookup reaches it.
inline constexpr DISP_AUDIO_LVL_TBL audio_lvl_60dB_tbl[AUDIO_LVL_60DB_TBL_COUNT] = {
    {0, 100.0f, 1, 480},  {-5, 87.5f, 1, 420}, {-10, 75.5f, 1, 360}, {-15, 62.5f, 1, 300}, {-20, 50.0f, 1, 240},
    {-25, 40.0f, 0, 192}, {-30, 30.0f, 1, 144}, {-35, 22.5f, 0, 108}, {-40, 15.0f, 1, 72},  {-50, 7.5f, 1, 36},
    {-60, 2.5f, 1, 12},   {-70, 1.2f, 0, 6},    {-80, 0.7f, 0, 3},    {-90, 0.3f, 0, 1},    {0, 0.0f, 0, 0},
};

// The 90 dB meter; the rows below -100 dB are never reached.
inline constexpr DISP_AUDIO_LVL_TBL audio_lvl_90dB_tbl[AUDIO_LVL_90DB_TBL_COUNT] = {
    {0, 100.0f, 1, 480},      {-5, 91.66667f, 1, 440},  {-10, 83.33333f, 1, 400}, {-15, 75.0f, 1, 360},
    {-20, 66.66667f, 1, 320}, {-25, 58.33333f, 0, 280}, {-30, 50.0f, 1, 240},     {-35, 43.33333f, 0, 208},
    {-40, 36.66667f, 1, 176}, {-45, 30.0f, 0, 144},     {-50, 25.0f, 1, 120},     {-55, 20.0f, 0, 96},
    {-60, 15.0f, 1, 72},      {-70, 10.0f, 1, 48},      {-80, 5.83333f, 0, 28},   {-90, 2.5f, 1, 12},
    {-100, 1.2f, 0, 6},       {-110, 0.6f, 0, 3},       {-120, 0.3f, 0, 1},
};

// One row of a loudness chart scale: the dB labels of the loudness page and
// its chart.
struct AUDIO_LVL_TBL {
    int16_t scale;      // level in dB
    float position;     // percent of the full scale; read by no code
    int16_t disp_flag;  // 1: major row (tick and grid line)
    int16_t char_flag;  // 1: its dB is printed
    int16_t pixel;      // height above the bottom of a 480-pixel scale
};

#define CHART_LVL_60DB_TBL_COUNT 15
#define CHART_LVL_90DB_TBL_COUNT 19

// The 60 dB chart; the last row closes the table.
inline constexpr AUDIO_LVL_TBL chart_lvl_60dB_tbl[CHART_LVL_60DB_TBL_COUNT] = {
    {0, 100.0f, 1, 1, 480},  {-5, 87.5f, 1, 1, 420}, {-10, 75.5f, 1, 1, 360}, {-15, 62.5f, 1, 1, 300},
    {-20, 50.0f, 1, 1, 240}, {-25, 40.0f, 0, 0, 192}, {-30, 30.0f, 1, 1, 144}, {-35, 22.5f, 0, 0, 108},
    {-40, 15.0f, 1, 1, 72},  {-50, 7.5f, 1, 0, 36},   {-60, 2.5f, 1, 1, 12},   {-70, 1.2f, 0, 0, 6},
    {-80, 0.7f, 0, 0, 3},    {-90, 0.3f, 0, 0, 1},    {0, 0.0f, 0, 0, 0},
};

// The 90 dB chart.
inline constexpr AUDIO_LVL_TBL chart_lvl_90dB_tbl[CHART_LVL_90DB_TBL_COUNT] = {
    {0, 100.0f, 1, 1, 480},      {-5, 91.6667f, 1, 0, 440},  {-10, 83.3333f, 1, 1, 400}, {-15, 75.0f, 1, 0, 360},
    {-20, 66.6667f, 1, 1, 320},  {-25, 58.3333f, 0, 0, 280}, {-30, 50.0f, 1, 1, 240},    {-35, 43.3333f, 0, 0, 208},
    {-40, 36.6667f, 1, 1, 176},  {-45, 30.0f, 0, 0, 144},    {-50, 25.0f, 1, 1, 120},    {-55, 20.0f, 0, 0, 96},
    {-60, 15.0f, 1, 1, 72},      {-70, 10.0f, 1, 0, 48},     {-80, 5.8333f, 0, 0, 28},   {-90, 2.5f, 1, 1, 12},
    {-100, 1.2f, 0, 0, 6},       {-110, 0.6f, 0, 0, 3},      {-120, 0.3f, 0, 0, 1},
};
