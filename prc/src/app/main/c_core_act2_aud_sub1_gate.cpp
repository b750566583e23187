/*
 * Finds the power sum and count of the blocks louder than a gate from running totals per bin,
 * without going through the whole ring. clear must size the links before add can take an element;
 * add puts each one in its bin's totals and list, and above walks a list back through the caller's
 * ring, so a ring level must not change once it is added.
 */
#include "c_core_act2_aud_sub1_gate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

double LoudGateIndex::edge(int k)
{
    return -70.0 + (double)k / PER_DB;
}

int LoudGateIndex::bin_of(double v)
{
    if (v > edge(BINS - 1))
        return BINS - 1;
    // The estimate, then exact comparisons with the edges settle it.
    int k = (int)((v + 70.0) * PER_DB);
    k = k < 0 ? 0 : k >= BINS - 1 ? BINS - 2 : k;
    // -23.0 estimates bin 3008, whose exclusive lower edge is -23.0 itself, so this steps down to
    // 3007.
    while (k > 0 && !(v > edge(k)))
        k--;
    while (v > edge(k + 1))
        k++;
    return k;
}

void LoudGateIndex::clear(size_t elems)
{
    if (++reset_ == 0) {  // the stamps wrapped: every bin once more empty
        memset(stamp_, 0, sizeof stamp_);
        reset_ = 1;
    }
    if (next_.size() < elems)
        next_.resize(elems);
}

void LoudGateIndex::add(int32_t elem, float v)
{
    if (!(v > -70.0f) || elem < 0 || (size_t)elem >= next_.size())
        return;
    const int k = bin_of(v);
    if (!live(k)) {
        stamp_[k] = reset_;
        energy_[k] = 0;
        count_[k] = 0;
        lowest_[k] = highest_[k] = v;
    }
    lowest_[k] = std::min(lowest_[k], v);
    highest_[k] = std::max(highest_[k], v);
    energy_[k] += std::pow(10.0, v / 10.0);
    // An element has one link, so adding it twice under one reset would break its list.
    next_[(size_t)elem] = count_[k]++ ? head_[k] : -1;
    head_[k] = elem;
}

LoudGateIndex::Sum LoudGateIndex::above(double t, const ST_LOUDNESS_ELEM *ring, float ST_LOUDNESS_ELEM::*value) const
{
    Sum s = {0, 0};
    // NaN ends here too, before bin_of would convert it to int.
    if (!(t < INFINITY))
        return s;
    int whole = 0;  // the first bin whose blocks are all above t
    if (t > edge(0)) {
        const int k = bin_of(t);
        whole = k + 1;
        if (live(k) && t < lowest_[k])
            whole = k;
        else if (live(k) && t < highest_[k])  // t among bin k's blocks: one by one
            for (int32_t e = head_[k], n = (int32_t)count_[k]; n > 0; e = next_[(size_t)e], n--) {
                const double v = ring[e].*value;
                if (v > t) {
                    s.energy += std::pow(10.0, v / 10.0);
                    s.count++;
                }
            }
    }
    for (int j = whole; j < BINS; j++)
        if (live(j))
            s.energy += energy_[j], s.count += count_[j];
    return s;
}
