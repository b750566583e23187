// A first start from an empty battery-backed memory on the demo instrument
// (an SDI unit with a locked 1080i/59.94 signal in slot 0, an audio unit in
// slot 1), run by this test process as c_core itself: every stored value is
// the dictionary's factory value, or the value a start-up step gives it.

#include <cmath>
#include <cstring>
#include <sstream>

#include "c_core_act.h"
#include "c_core_act1_sdi_fmt.h"
#include "format_table.h"
#include "live_core.h"
#include "param_dictionary.h"

namespace {

using namespace std::chrono_literals;

class FirstStart : public LiveCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 1 audio\nlink 0 A 0xA900\n"; }

    // The stored value of `id` in copy `copy`.
    static float stored(const PARAM_DICT_ST &d, int copy)
    {
        const PARAM_INDEX_ST &ix = PARAM_INDEX_TBL[PARAM_AREA_TBL[d.area].index];
        const uint8_t *at = reinterpret_cast<const uint8_t *>(last_mem) + ix.base + ix.stride * copy + d.offset;
        if (d.type == PARAM_FLOAT) {
            float f;
            memcpy(&f, at, sizeof f);
            return f;
        }
        int16_t s;
        memcpy(&s, at, sizeof s);
        return s;
    }
};

}  // namespace

// A first start reads an empty memory: the range check finds fields out of
// range and the measurement defaults follow; the system defaults do not run,
// so a system field keeps the empty memory's 0. The steps that give a value of their own: the id
// scan (the units found, ids 0-6 and 206-212), the 3G rule (an SDI unit's
// link type 1), the image set-up (window 1's waveform, at position 0, gets
// the position sign 1) and the format detection of the first interval, which
// the start-up forces for every link (the last format read is forgotten):
// slot 0's locked link A shows in the four windows as its format word, its
// frame rate and "locked"; and the USB memory's read after the store is
// loaded (the memory the sandbox starts with: in, 1001952 kB, 1000000 free).
TEST_F(FirstStart, EveryStoredValueIsItsFactoryValueOrItsStartUpStep)
{
    ASSERT_TRUE(run_loop(
        [] {
            for (int w = 0; w < 4; w++)
                if (last_mem->lstPresetData[w].pstSdiCommon.fmtSignal != 0)
                    return false;
            return true;
        },
        60s))
        << "the windows never showed slot 0's signal";
    const int16_t ft = manage.ft_slot_ch[0][0];
    ASSERT_EQ(ft, 0x001) << "1080i/59.94";
    const FORMAT_CODE_ST &row = FT_TBL_ASP_16X9[GetFt2Fmt(0, ft)];
    const int16_t EMPTY = 0x033F, found[7] = {0, 0x0001, 0x0003, EMPTY, EMPTY, EMPTY, EMPTY};
    struct StepValue {
        int id, copy;  // copy -1: every copy
        float value;
    };
    std::vector<StepValue> steps = {{265, 0, 1},          {738, 1, 1},   {670, -1, (float)row.sc},
                                    {671, -1, (float)row.fr}, {672, -1, 0}, {673, -1, (float)ft}};
    for (int k = 0; k < 7; k++)
        steps.insert(steps.end(), {{k, 0, (float)found[k]}, {206 + k, 0, (float)found[k]}});
    const uint32_t USB_KB = 1001952, USB_FREE_KB = 1000000;
    steps.insert(steps.end(), {{50, 0, 0},
                               {51, 0, (float)(int16_t)(USB_KB >> 16)},
                               {52, 0, (float)(int16_t)(USB_KB & 0xFFFF)},
                               {53, 0, (float)(int16_t)(USB_FREE_KB >> 16)},
                               {54, 0, (float)(int16_t)(USB_FREE_KB & 0xFFFF)}});
    int checked = 0;
    std::ostringstream differ;
    for (const PARAM_DICT_ST &d : PARAM_DICT_TBL) {
        if (d.offset < 0)
            continue;
        const PARAM_INDEX kind = PARAM_AREA_TBL[d.area].index;
        for (int copy = 0; copy < PARAM_INDEX_TBL[kind].copies; copy++) {
            float want = d.def[d.defKind == PARAM_DEF_WINDOW ? copy : 0];
            if (d.defSet != PARAM_SET_MEASUREMENT)
                want = 0;
            for (const StepValue &x : steps)
                if (x.id == d.id && (x.copy < 0 || x.copy == copy))
                    want = x.value;
            const float got = stored(d, copy);
            checked++;
            if (!(got == want || (std::isnan(got) && std::isnan(want))))
                differ << d.id << "[" << copy << "] " << got << " (" << want << ")\n";
        }
    }
    EXPECT_EQ(differ.str(), "") << "id[copy] stored (factory or start-up value)";
    EXPECT_EQ(checked, 5926);
}
