#pragma once
// The loudness processor's arithmetic: the K-weighting of BS.1770 at 48 kHz
// (a high shelf, then a high pass) and the mean square of each block of
// `block` samples every `step` samples.

#include <cstddef>
#include <vector>

namespace bs1770 {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// K-weights one channel in place.
inline void k_weight(std::vector<double> &x)
{
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Biquad high_pass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    for (double &v : x)
        v = high_pass.run(shelf.run(v));
}

// The mean square of k[start, start + block).
inline double mean_square(const std::vector<double> &k, size_t start, size_t block)
{
    double sum = 0;
    for (size_t i = start; i < start + block; i++)
        sum += k[i] * k[i];
    return sum / (double)block;
}

}  // namespace bs1770
