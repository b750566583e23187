#pragma once
// The display board's registers behind c_core's queues (FakeUnits), with
// the window layouts and the window settings the display tests set up.

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "fake_units.h"

// The display board's register bank of each window.
inline constexpr uint32_t BANK[4] = {0x74000, 0x7C000, 0x64000, 0x6C000};

class DisplayRegs : public FakeUnits {
public:
    using FakeUnits::cfg;
    using FakeUnits::plug;
    using FakeUnits::show;
    using FakeUnits::Write;
    using FakeUnits::set;
    using FakeUnits::take_writes;
    void single(int16_t shown) { layout(1, 0, shown); }
    void two(int16_t shown) { layout(0, 0, shown); }
    void four() { layout(0, 1, 0); }
    void layout(int16_t sel, int16_t multi, int16_t shown)
    {
        last_mem->lstPanel.displayMultiSel = sel;
        last_mem->lstPanel.displayMultiMode = multi;
        last_mem->lstPanel.displayNo = shown;
    }
    PRESET_DATA_ST &p(int w) { return last_mem->lstPresetData[w]; }
    // Window w shows a locked SDI input in slot w, in display mode `mode`.
    void sdi_window(int w, int16_t mode)
    {
        plug_sdi(w);
        show(w, (int16_t)w);
        p(w).pstDisplay.mode = mode;
    }
    // The drawing modes (bits 8-10) of the mode-register writes, in order.
    static std::vector<int> drawing_modes(const std::vector<Write> &w)
    {
        std::vector<int> m;
        for (const Write &x : w)
            m.push_back(x.value >> 8 & 7);
        return m;
    }
};

using Writes = std::vector<std::pair<uint32_t, uint16_t>>;

inline Writes pairs(const std::vector<DisplayRegs::Write> &w)
{
    Writes out;
    for (const auto &x : w)
        out.push_back({x.addr, x.value});
    return out;
}

