// The parameter dictionary held against the store it describes: the rows are
// transcribed by hand, so each test here catches one kind of slip (an id lost
// or doubled, a row in the wrong area, a member out of order, a gap missed, a
// handler dropped, a value that contradicts the instrument's own examples).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "param_dictionary.h"

namespace {

// Where the compiler put each stored id's member.
struct Member {
    // Used directly as the index into PARAM_DICT_TBL.
    int id;
    size_t offset;   // in the copy
    size_t size;
    // Size alone cannot tell a float from another four-byte type, so the type is recorded as well.
    bool isFloat;
};

// The null pointer is never followed, since sizeof and decltype do not evaluate their operand. The
// reference has to be stripped because a path ending in an array element, such as idSlot[0],
// yields a reference type, which would never equal float.
#define PARAM_FIELD(ident, copy, path)                                                       \
    {ident, offsetof(copy, path), sizeof(((copy *)nullptr)->path),                         \
     std::is_same<std::remove_reference<decltype(((copy *)nullptr)->path)>::type, float>::value},
// The included list expands to one initialiser per stored id, so the offsets come from the real
// structs and not from the dictionary under test.
const Member MEMBERS[] = {
#include "param_field_offsets.inc"
};
#undef PARAM_FIELD

// Takes the id as a row index, so it needs an id from 0 to PARAM_ID_COUNT - 1 and relies on row n
// describing id n, which EveryIdOnceInAscendingOrder checks.
const PARAM_AREA_ST &areaOf(int id) { return PARAM_AREA_TBL[PARAM_DICT_TBL[id].area]; }

// Bytes from one id to the next within an area. Everything but a float gets 2, commands too,
// although they have no place in the store; the loops that compute offsets leave commands out
// first.
int step(PARAM_TYPE type) { return type == PARAM_FLOAT ? 4 : 2; }

// Both ends of a run belong to it: {244, 255} gives twelve ids and {713, 713} gives one.
std::set<int> ids(std::initializer_list<std::pair<int, int>> runs) {
    std::set<int> out;
    for (auto [first, last] : runs)
        for (int id = first; id <= last; id++)
            out.insert(id);
    return out;
}

TEST(ParamDictionary, EveryIdOnceInAscendingOrder) {
    // Stops at the first wrong row, since one lost or doubled id shifts all the rows after it.
    for (int id = 0; id < PARAM_ID_COUNT; id++)
        ASSERT_EQ(PARAM_DICT_TBL[id].id, id);
}

TEST(ParamDictionary, AreasRunWithoutHolesAndHoldTheirRows) {
    ASSERT_GT(PARAM_AREA_COUNT, 0);
    EXPECT_EQ(PARAM_AREA_TBL[0].firstId, 0);
    EXPECT_EQ(PARAM_AREA_TBL[PARAM_AREA_COUNT - 1].lastId, PARAM_ID_COUNT - 1);
    // With the first area starting at 0 and the last ending at the highest id, this link between
    // neighbours rules out both holes and overlaps.
    for (int a = 1; a < PARAM_AREA_COUNT; a++)
        EXPECT_EQ(PARAM_AREA_TBL[a].firstId, PARAM_AREA_TBL[a - 1].lastId + 1) << PARAM_AREA_TBL[a].name;
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL) {
        const PARAM_AREA_ST &area = areaOf(row.id);
        EXPECT_TRUE(area.firstId <= row.id && row.id <= area.lastId) << row.id;
        EXPECT_EQ(row.type, area.type) << row.id;
        // Comparing the two truths checks both directions: a command outside the COMMAND area
        // fails, and so does a stored id inside it.
        EXPECT_EQ(row.type == PARAM_COMMAND, std::strcmp(area.name, "COMMAND") == 0) << row.id;
    }
}

// The copy an index selects depends on the id alone.
TEST(ParamDictionary, IndexKindFollowsTheIdRange) {
    struct Case { int first, last; PARAM_INDEX kind; int base, stride, copies; };
    // The kinds lie end to end in the store, each base being the previous base plus stride times
    // copies: 1784 + 4 * 768 = 4856, and 4856 + 2 * 12 = 4880. The id ranges also join up, from 0
    // to 1784.
    const Case cases[] = {
        {0, 256, PARAM_INDEX_GLOBAL, 0, 0, 1},
        {257, 656, PARAM_INDEX_SLOT, 1784, 768, 4},
        {657, 662, PARAM_INDEX_OUTPUT, 4856, 12, 2},
        {663, 1784, PARAM_INDEX_WINDOW, 4880, 2148, 4},
    };
    for (const Case &c : cases) {
        const PARAM_INDEX_ST &index = PARAM_INDEX_TBL[c.kind];
        EXPECT_EQ(index.base, c.base);
        EXPECT_EQ(index.stride, c.stride);
        EXPECT_EQ(index.copies, c.copies);
        for (int id = c.first; id <= c.last; id++)
            ASSERT_EQ(areaOf(id).index, c.kind) << id;
    }
}

// Offsets count from the start of one copy. The third id of an area lies two steps past
// firstOffset, 8 bytes on for floats and 4 for the other stored types. Commands carry -1 instead.
TEST(ParamDictionary, EveryStoredIdFollowsTheIdToFieldRule) {
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL) {
        const PARAM_AREA_ST &area = areaOf(row.id);
        if (row.type == PARAM_COMMAND)
            EXPECT_EQ(row.offset, -1) << row.id;
        else
            EXPECT_EQ(row.offset, area.firstOffset + step(area.type) * (row.id - area.firstId)) << row.id;
    }
}

TEST(ParamDictionary, EveryStoredIdIsTheStructMemberOfItsName) {
    int stored = 0;
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL)
        stored += row.type != PARAM_COMMAND;
    // The loop below visits only the ids present in MEMBERS, so without this count a row missing
    // there would go unnoticed.
    ASSERT_EQ(sizeof(MEMBERS) / sizeof(MEMBERS[0]), size_t(stored));
    for (const Member &m : MEMBERS) {
        const PARAM_DICT_ST &row = PARAM_DICT_TBL[m.id];
        EXPECT_EQ(size_t(row.offset), m.offset) << m.id;
        EXPECT_EQ(int(m.size), step(row.type)) << m.id;
        EXPECT_EQ(m.isFloat, row.type == PARAM_FLOAT) << m.id;
    }
}

// The controller's layout self-check: the rule, run to the last id of an
// area, must land on the area's last member.
TEST(ParamDictionary, LastIdOfEachAreaLandsOnItsLastMember) {
    for (int a = 0; a < PARAM_AREA_COUNT; a++) {
        const PARAM_AREA_ST &area = PARAM_AREA_TBL[a];
        if (area.type == PARAM_COMMAND)
            continue;
        // An area of n ids takes n - 1 steps, so a wrong firstId, lastId or type moves the result
        // away from lastOffset.
        int ruled = area.firstOffset + step(area.type) * (area.lastId - area.firstId);
        EXPECT_EQ(ruled, area.lastOffset) << area.name;
    }
}

// Every byte of the store from lstBoadId on belongs to exactly one id in
// each copy, except the 52 gap bytes; hostname and lstSnmp have no ids.
TEST(ParamStore, IdsReachEveryByteButTheGaps) {
    // Counters rather than flags, so that two ids sharing a byte show up as 2 and not just as
    // reached.
    std::vector<int> reached(sizeof(LAST_MEMORY_ST), 0);
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL) {
        if (row.type == PARAM_COMMAND)
            continue;
        const PARAM_INDEX_ST &index = PARAM_INDEX_TBL[areaOf(row.id).index];
        // Marks the id's bytes in each copy. A window id in copy 1, for example, starts at 4880 +
        // 2148 = 7028 plus its offset.
        for (int copy = 0; copy < index.copies; copy++)
            for (int b = 0; b < step(row.type); b++)
                reached[index.base + index.stride * copy + row.offset + b]++;
    }
    std::set<size_t> gaps;
    // Each gap is two bytes wide and is named by its first byte.
    auto gap = [&](size_t at) { gaps.insert(at); gaps.insert(at + 1); };
    // These two offsets count from the start of the store, while the six in the loop count from
    // the start of each window's preset data.
    gap(1670);
    gap(1734);
    for (size_t w = 0; w < 4; w++)
        for (size_t at : {170, 486, 554, 1334, 1666, 1814})
            gap(offsetof(LAST_MEMORY_ST, lstPresetData) + sizeof(PRESET_DATA_ST) * w + at);
    // 2 * 2 bytes here and 4 * 6 * 2 in the windows make 52. The set merges duplicates, so a
    // repeated or overlapping gap would lower the count.
    ASSERT_EQ(gaps.size(), 52u);
    for (size_t b = 0; b < reached.size(); b++) {
        // The condition takes in both tests before the choice: a byte ahead of lstBoadId or in a
        // gap expects 0 hits, and the others expect exactly 1.
        int expected = b < offsetof(LAST_MEMORY_ST, lstBoadId) || gaps.count(b) ? 0 : 1;
        ASSERT_EQ(reached[b], expected) << "store byte " << b;
    }
}

// The floats the display protocol carries as four bytes, and the two float
// reserves, are the only float ids.
TEST(ParamDictionary, FloatIdsAreTheWireFloatsAndTheReserves) {
    std::set<int> floats;
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL)
        if (row.type == PARAM_FLOAT)
            floats.insert(row.id);
    // The runs add up to 40 ids; a float row with the wrong type fails here whichever way it
    // slipped.
    EXPECT_EQ(floats, ids({{244, 255}, {713, 713}, {763, 763}, {906, 914}, {1290, 1290}, {1407, 1407},
                           {1462, 1462}, {1595, 1595}, {1645, 1645}, {1773, 1784}}));
}

// The action table has 1769 records: one per id with a handler, and the
// closing record of id 1785.
TEST(ParamDictionary, HandlersMakeTheActionTable) {
    std::set<int> without;
    std::map<std::string, std::vector<int>> users;
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL) {
        if (!row.handler) {
            without.insert(row.id);
            continue;
        }
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(row.handler).rfind("act_", 0), 0u) << row.id;
        users[row.handler].push_back(row.id);
    }
    EXPECT_EQ(without, ids({{480, 495}, {1717, 1717}}));
    // The two runs hold 16 + 1 = 17 ids, so 1785 - 17 + 1 = 1769, the last one being the closing
    // record.
    EXPECT_EQ(PARAM_ID_COUNT - int(without.size()) + 1, 1769);
    // A handler name copied into a second row shows up as two ids served. Just two handlers may do
    // that, and their ids come out in ascending order because the rows were walked in that order.
    for (const auto &[handler, served] : users) {
        if (handler == "act_stat_sdi_dump_file_auto_inc")
            EXPECT_EQ(served, (std::vector<int>{982, 1248}));
        else if (handler == "act_stat_sdi_dump_file_auto_inc_cnt")
            EXPECT_EQ(served, (std::vector<int>{983, 1249}));
        else
            EXPECT_EQ(served.size(), 1u) << handler;
    }
    EXPECT_STREQ(PARAM_DICT_TBL[1784].handler, "act_p_dmy_rsv_flt_end");
}

TEST(ParamDictionary, DefaultsAndResetValuesLieInTheirRange) {
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL) {
        if (row.type == PARAM_COMMAND)
            continue;
        // The reset value is checked before the skip below, so rows without a default still have
        // it held to their range.
        EXPECT_LE(row.min, row.ini) << row.id;
        EXPECT_LE(row.ini, row.max) << row.id;
        if (row.defKind == PARAM_DEF_NONE)
            continue;
        // There is one default per window, and each of the four must fit, even where they differ.
        for (float def : row.def) {
            EXPECT_LE(row.min, def) << row.id;
            EXPECT_LE(def, row.max) << row.id;
        }
    }
}

// The system defaults write exactly these stored ids; the measurement
// defaults write the rest.
TEST(ParamDictionary, SystemDefaultsCoverTheirIds) {
    std::set<int> system;
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL) {
        // Holds both ways: a stored id must belong to a default set, and a command must not.
        EXPECT_EQ(row.defSet == PARAM_SET_NONE, row.type == PARAM_COMMAND) << row.id;
        if (row.defSet == PARAM_SET_SYSTEM)
            system.insert(row.id);
    }
    // 175 ids in all; a row moved between the two sets changes this one and fails.
    EXPECT_EQ(system, ids({{44, 80}, {86, 93}, {96, 99}, {124, 176}, {180, 197}, {199, 203},
                           {499, 499}, {556, 556}, {858, 905}}));
}

// Values the store's own description and the controller's examples name.
TEST(ParamDictionary, NamedExamples) {
    struct Case {
        int id;
        const char *area;
        // Measured from the start of the struct that the id's kind selects: LAST_MEMORY_ST for
        // global ids, CONFIG_INPUT_ST for slot ids and PRESET_DATA_ST for window ids.
        size_t offset;
        float min, max, ini;
        PARAM_DEFAULT kind;
        // Indexed by window. Only the PARAM_DEF_WINDOW cases differ between entries, as in id 664
        // with 1, 0, 5, 2.
        float def[4];
    };
    // The reset value and the default are separate: id 1 resets to 1 but defaults to 831.
    const Case cases[] = {
        {0, "CONTROL_BOARD_ID", offsetof(LAST_MEMORY_ST, lstBoadId.idPlatform), 0, 831, 831,
         PARAM_DEF_SCAN, {831, 831, 831, 831}},
        {1, "CONTROL_BOARD_ID", offsetof(LAST_MEMORY_ST, lstBoadId.idSlot[0]), 1, 831, 1,
         PARAM_DEF_VALUE, {831, 831, 831, 831}},
        {8, "CONTROL_PANEL", offsetof(LAST_MEMORY_ST, lstPanel.systemMode), 0, 1, 0,
         PARAM_DEF_VALUE, {0, 0, 0, 0}},
        {119, "CONTROL_SYSTEM_ADD", offsetof(LAST_MEMORY_ST, lstSystem.error_beep), 0, 1, 1,
         PARAM_DEF_VALUE, {1, 1, 1, 1}},
        {212, "CONTROL_REAL_BOARD_ID", offsetof(LAST_MEMORY_ST, lstRealBoadId.idSlot[5]), 1, 831, 831,
         PARAM_DEF_SCAN, {831, 831, 831, 831}},
        {542, "AUDIO_CONFIG", offsetof(CONFIG_INPUT_ST, pstAudConfig.chartResponse), 0, 1, 1,
         PARAM_DEF_NONE, {0, 0, 0, 0}},
        {643, "MPEG_CONFIG EXT", offsetof(CONFIG_INPUT_ST, pstMpegConfig.errFreeze), 0, 1, 1,
         PARAM_DEF_VALUE, {1, 1, 1, 1}},
        {664, "CONTROL_DISPLAY", offsetof(PRESET_DATA_ST, pstDisplay.menuUp), 0, 32767, 0,
         PARAM_DEF_WINDOW, {1, 0, 5, 2}},
        {666, "CONTROL_DISPLAY", offsetof(PRESET_DATA_ST, pstDisplay.mode), -1, 13, 0,
         PARAM_DEF_WINDOW, {1, 0, 4, 2}},
        {713, "SDI_WFM_2", offsetof(PRESET_DATA_ST, pstWfm.gainVarVal), 0.2f, 10, 1,
         PARAM_DEF_VALUE, {1, 1, 1, 1}},
        {729, "SDI_WFM_3", offsetof(PRESET_DATA_ST, pstWfm.vposMode), 0, 1, 1,
         PARAM_DEF_VALUE, {1, 1, 1, 1}},
        {1119, "SDI_STATUS", offsetof(PRESET_DATA_ST, pstStatSdi.statusMode), 0, 32767, 0,
         PARAM_DEF_VALUE, {0, 0, 0, 0}},
        {1784, "DUMMY_FLOAT", offsetof(PRESET_DATA_ST, pstDummy.rsvFltEnd), 0, 0, 0,
         PARAM_DEF_VALUE, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        const PARAM_DICT_ST &row = PARAM_DICT_TBL[c.id];
        // Puts the id into each failure message of this pass, which the plain comparisons below
        // would not show.
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(areaOf(c.id).name, c.area);
        EXPECT_EQ(size_t(row.offset), c.offset);
        EXPECT_EQ(row.min, c.min);
        EXPECT_EQ(row.max, c.max);
        EXPECT_EQ(row.ini, c.ini);
        EXPECT_EQ(row.defKind, c.kind);
        for (int w = 0; w < 4; w++)
            EXPECT_EQ(row.def[w], c.def[w]) << "window " << w;
    }
    // Together with id 212 in the table above, this covers the run 207 to 212.
    for (int id = 207; id <= 211; id++)
        EXPECT_EQ(PARAM_DICT_TBL[id].defKind, PARAM_DEF_SCAN) << id;
    // Id 256 closes the global range and is a command, so it has a handler but no place in the
    // store.
    EXPECT_EQ(PARAM_DICT_TBL[256].type, PARAM_COMMAND);
    EXPECT_STREQ(PARAM_DICT_TBL[256].handler, "act_sys_shortcut");
}

}  // namespace
