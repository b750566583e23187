#pragma once
// The parameter dictionary: one row per parameter id 0..1784 in id order, and
// the areas the ids are cut into. Both tables are generated from
// param_dictionary.tsv (docs/parameters.md); the range tables, the default
// sets and the action table are built from their rows.
//
// A stored id names the field at PARAM_INDEX_TBL[kind].base +
// PARAM_INDEX_TBL[kind].stride * index + offset of the store, where kind is
// its area's index kind and index the copy that travels with the id.

#include <cstddef>
#include <cstdint>

#include "last_memory.h"

#define PARAM_ID_COUNT 1785   // ids 0..1784

// Value type of an id; the numbers are the parameter controller's results.
enum PARAM_TYPE : uint8_t { PARAM_SHORT = 0, PARAM_FLOAT = 1, PARAM_COMMAND = 2 };

// Which copy the index of an id selects.
enum PARAM_INDEX : uint8_t {
    PARAM_INDEX_GLOBAL,   // none: offsets are store offsets
    PARAM_INDEX_SLOT,     // input slot 0..3
    PARAM_INDEX_OUTPUT,   // output 0..1
    PARAM_INDEX_WINDOW,   // display window 0..3
};

struct PARAM_INDEX_ST {
    int base;     // store offset of copy 0
    int stride;   // bytes from one copy to the next
    int copies;
};

constexpr PARAM_INDEX_ST PARAM_INDEX_TBL[] = {
    {0, 0, 1},
    {offsetof(LAST_MEMORY_ST, lstConfigInput), sizeof(CONFIG_INPUT_ST),
     sizeof(LAST_MEMORY_ST::lstConfigInput) / sizeof(CONFIG_INPUT_ST)},
    {offsetof(LAST_MEMORY_ST, lstConfigOutput), sizeof(CONFIG_OUTPUT_ST),
     sizeof(LAST_MEMORY_ST::lstConfigOutput) / sizeof(CONFIG_OUTPUT_ST)},
    {offsetof(LAST_MEMORY_ST, lstPresetData), sizeof(PRESET_DATA_ST),
     sizeof(LAST_MEMORY_ST::lstPresetData) / sizeof(PRESET_DATA_ST)},
};

// What the default column says about a field.
enum PARAM_DEFAULT : uint8_t {
    PARAM_DEF_VALUE,    // def[0..3] all hold the one factory value
    PARAM_DEF_WINDOW,   // def[w] is the factory value of window w
    PARAM_DEF_NONE,     // no default set writes the field
    PARAM_DEF_SCAN,     // the id scan supplies it; def holds the empty-slot id
                        // that the measurement defaults write before the scan
};

// Which default set writes a stored field.
enum PARAM_SET : uint8_t { PARAM_SET_NONE, PARAM_SET_SYSTEM, PARAM_SET_MEASUREMENT };

// A run of consecutive ids: an area of stored fields, or of commands.
struct PARAM_AREA_ST {
    const char *name;       // printed by the controller; "COMMAND" for commands
    short firstId;
    short lastId;
    PARAM_TYPE type;
    PARAM_INDEX index;
    int firstOffset;        // offset in the copy of the first id's field, -1 for commands
    int lastOffset;         // the area's last member, from the record itself
};

struct PARAM_DICT_ST {
    short id;
    short area;             // row of PARAM_AREA_TBL
    int offset;             // offset of the field in its copy, -1 for commands
    PARAM_TYPE type;
    PARAM_DEFAULT defKind;
    PARAM_SET defSet;
    float min;              // range of the range check and of remote sets
    float max;
    float ini;              // what the range check puts into a bad field
    float def[4];           // factory value, per window
    const char *handler;    // action handler, nullptr where there is none
};

extern const int PARAM_AREA_COUNT;
extern const PARAM_AREA_ST PARAM_AREA_TBL[];
extern const PARAM_DICT_ST PARAM_DICT_TBL[PARAM_ID_COUNT];
