#pragma once
// The reference of the loudness tests: libebur128's integrated and window loudness of
// 48 kHz channels, in the order L, R (stereo) or L, R, C, LFE, Ls, Rs (5.1,
// the LFE not counted, the surrounds weighted 1.41).

#include <ebur128.h>

#include <vector>

inline void ebur128_add(ebur128_state *st, const std::vector<double> &f, size_t n) { ebur128_add_frames_double(st, f.data(), n); }
inline void ebur128_add(ebur128_state *st, const std::vector<float> &f, size_t n) { ebur128_add_frames_float(st, f.data(), n); }

// A state of libebur128 in `mode` fed with the channels.
template <typename T>
ebur128_state *libebur128_fed(const std::vector<std::vector<T>> &ch, int mode)
{
    ebur128_state *st = ebur128_init((unsigned)ch.size(), 48000, mode);
    if (ch.size() == 6) {
        const int map[6] = {EBUR128_LEFT, EBUR128_RIGHT, EBUR128_CENTER, EBUR128_UNUSED, EBUR128_LEFT_SURROUND,
                            EBUR128_RIGHT_SURROUND};
        for (unsigned c = 0; c < 6; c++)
            ebur128_set_channel(st, c, map[c]);
    }
    std::vector<T> frames;
    for (size_t i = 0; i < ch[0].size(); i++)
        for (const auto &c : ch)
            frames.push_back(c[i]);
    ebur128_add(st, frames, ch[0].size());
    return st;
}

template <typename T>
double libebur128_global(const std::vector<std::vector<T>> &ch)
{
    ebur128_state *st = libebur128_fed(ch, EBUR128_MODE_I);
    double global = 0;
    ebur128_loudness_global(st, &global);
    ebur128_destroy(&st);
    return global;
}

// The loudness of the last `ms` (short-term 3000, momentary 400).
template <typename T>
double libebur128_window(const std::vector<std::vector<T>> &ch, unsigned long ms)
{
    ebur128_state *st = libebur128_fed(ch, EBUR128_MODE_S);
    double v = 0;
    ebur128_loudness_window(st, ms, &v);
    ebur128_destroy(&st);
    return v;
}
