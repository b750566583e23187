#pragma once
// Width and height factors of an ARIB caption character, by display format
// (rows 0..4, row 5 for every format above 4) and character size code 0..8:
// the caption decoder lays the characters out with them and the display
// program sizes each character's box with them.

inline constexpr int CC_JP_FORMAT_ROWS = 6, CC_JP_SIZE_CODES = 9;
inline constexpr float CC_JP_RATE_X[CC_JP_FORMAT_ROWS][CC_JP_SIZE_CODES] = {
    {1, 0.5f, 0.5f, 2, 1, 2, 1, 1.25f, 0.25f},
    {1, 1, 0.5f, 2, 1, 2, 0.6666667f, 0.8333333f, 0.1666667f},
    {1, 0.5f, 0.5f, 2, 1, 2, 1, 1.25f, 0.25f},
    {1, 1, 0.5f, 2, 1, 2, 0.6555555f, 0.8333333f, 0.1666667f},
    {1, 1, 1, 2, 1, 2, 1, 1, 1},
    {1, 0.5f, 0.5f, 2, 1, 2, 1, 1, 0.25f},
};
inline constexpr float CC_JP_RATE_Y[CC_JP_FORMAT_ROWS][CC_JP_SIZE_CODES] = {
    {1, 1, 0.5f, 1, 2, 2, 0.8333333f, 0.8333333f, 0.1666667f},
    {1, 0.6f, 0.6f, 1, 2, 2, 1, 1, 0.2f},
    {1, 1, 0.5f, 1, 2, 2, 0.8333333f, 0.8333333f, 0.1666667f},
    {1, 0.6f, 0.6f, 1, 2, 2, 1, 1, 0.2f},
    {1, 1, 1, 1, 2, 2, 1, 1, 1},
    {1, 1, 0.5f, 1, 2, 2, 1, 1, 0.25f},
};
