#pragma once
// The K-weighting of BS.1770 at 48 kHz (its two biquads) and the gating
// blocks of a loudness processor: the mean square of each channel's
// K-weighted samples per block of `block` samples every `step` samples.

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

// The K-weighted copy of one channel.
inline std::vector<double> k_weighted(const std::vector<double> &x)
{
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Biquad high_pass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); i++)
        y[i] = high_pass.run(shelf.run(x[i]));
    return y;
}

// Mean squares of the complete blocks of one K-weighted channel.
inline std::vector<double> block_mean_squares(const std::vector<double> &k, size_t block = 19200, size_t step = 4800)
{
    std::vector<double> out;
    for (size_t start = 0; start + block <= k.size(); start += step) {
        double sum = 0;
        for (size_t i = start; i < start + block; i++)
            sum += k[i] * k[i];
        out.push_back(sum / (double)block);
    }
    return out;
}

}  // namespace bs1770
