// The parameter mirror and its fill from c_core.

#include "last_mem.h"

#include <cstdio>

#include "message.h"
#include "param_dictionary.h"

LAST_MEMORY_ST last_mem_area;
LAST_MEMORY_ST *last_mem = &last_mem_area;

namespace {

// The display program names the output area after its records.
const char *area_name(const PARAM_AREA_ST &area)
{
    return area.index == PARAM_INDEX_OUTPUT ? "OUTPUT_CONFIG" : area.name;
}

} // namespace

// Reads every stored id in ascending order, each for every copy its index
// selects (id 257 for slots 0-3, then id 258, ...); command ids are never
// read, since a request of one would trigger its command. c_core takes the
// get of id 1784 for window 3, the last one, as the end of this load.
//
// After the last id of an area the place of the latest value read must be
// the area's last member: this checks the id-to-field rule against the
// record layout, and also reports a failed read of that last id.
void read_kt3470_parameter(void)
{
    printf("GUI: Get Parameter [START]\n");
    uint8_t *mirror = reinterpret_cast<uint8_t *>(last_mem);
    const uint8_t *stored = nullptr;
    for (int a = 0; a < PARAM_AREA_COUNT; a++) {
        const PARAM_AREA_ST &area = PARAM_AREA_TBL[a];
        if (area.type == PARAM_COMMAND)
            continue;
        const PARAM_INDEX_ST &copies = PARAM_INDEX_TBL[area.index];
        const bool global = area.index == PARAM_INDEX_GLOBAL;
        const int size = area.type == PARAM_FLOAT ? 4 : 2;
        for (int id = area.firstId; id <= area.lastId; id++) {
            for (int copy = 0; copy < copies.copies; copy++) {
                const short index = global ? -1 : (short)copy;
                uint8_t *base = mirror + copies.base + copies.stride * copy;
                uint8_t *field = base + area.firstOffset + size * (id - area.firstId);
                int result = area.type == PARAM_FLOAT
                                 ? read_flt_parameter((unsigned short)id, index, reinterpret_cast<float *>(field))
                                 : read_parameter((unsigned short)id, index, reinterpret_cast<short *>(field));
                if (result == 0)
                    stored = field;
                if (id == area.lastId && stored != base + area.lastOffset)
                    printf("ERROR! Area missmatch [%s]\n", area_name(area));
            }
        }
    }
    printf("GUI: Get Parameter [END]\n");
}
