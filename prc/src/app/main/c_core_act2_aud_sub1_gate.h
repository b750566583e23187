#pragma once
// The gating index of one loudness group: the ring's blocks since its reset,
// sorted as they are written into bins of 1/64 dB above -70 LKFS, each bin
// with its blocks' energy sum, their count, their lowest and highest level
// and a list of them. The power mean of the blocks above a gate takes the
// bins above it whole, and reads the bin the gate falls in block by block
// only when the gate lies among its levels, whatever the measurement's
// length. The edges are exact binary fractions on every whole dB, so a
// whole-dB gate (the absolute gate) falls on an edge and compares exactly
// as the blocks' own comparison does.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "c_core_act2_aud_sub1.h"

class LoudGateIndex {
public:
    // Forgets every block (at once: the bins of an older reset count as
    // empty); ring elements 0 .. elems - 1 may be added after.
    void clear(size_t elems);
    // Ring element `elem` of loudness v; at or below -70 it is never counted.
    void add(int32_t elem, float v);
    struct Sum {
        double energy;  // the sum of 10^(v/10)
        int64_t count;
    };
    // The blocks above t (t >= -70), the group's loudness in each element
    // being `ring[elem].*value`.
    Sum above(double t, const ST_LOUDNESS_ELEM *ring, float ST_LOUDNESS_ELEM::*value) const;

private:
    enum { PER_DB = 64, BINS = 80 * PER_DB + 1 };  // (-70, +10], then one bin for all above
    static double edge(int k);                     // the lower edge of bin k (exclusive)
    static int bin_of(double v);                   // v > -70
    bool live(int k) const { return stamp_[k] == reset_; }
    uint32_t reset_ = 1;         // resets so far, and the stamp of a bin filled since the last
    uint32_t stamp_[BINS] = {};  // a bin's other fields count only under the current stamp
    double energy_[BINS];
    float lowest_[BINS], highest_[BINS];  // a gate outside them takes the bin whole or not at all
    uint32_t count_[BINS];
    int32_t head_[BINS];         // the newest element of a bin with a count
    std::vector<int32_t> next_;  // by element: the one before it in its bin
};
