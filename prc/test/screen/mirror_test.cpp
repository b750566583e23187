// The fill of the parameter mirror against a fake c_core holding a known
// store image: what is requested in which order, what lands where, and the
// area check lines.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "fake_core.h"
#include "last_mem.h"
#include "message.h"

namespace {

// The command ids, never read.
const std::pair<int, int> COMMAND_IDS[] = {
    {15, 26},     {35, 41},     {100, 118},   {256, 256},   {468, 479},   {653, 656},
    {747, 748},   {804, 804},   {930, 939},   {1149, 1178}, {1278, 1283}, {1361, 1375},
    {1440, 1447}, {1481, 1482}, {1552, 1556}, {1629, 1630}, {1670, 1670},
};

bool command_id(int id)
{
    for (const auto &r : COMMAND_IDS)
        if (id >= r.first && id <= r.second)
            return true;
    return false;
}

// The requests of a fill: every stored id ascending, each for the indexes
// its kind has.
std::vector<std::pair<int, int>> expected_requests()
{
    std::vector<std::pair<int, int>> out;
    for (int id = 0; id <= 1784; id++) {
        if (command_id(id))
            continue;
        int copies = id <= 256 ? 0 : id <= 656 ? 4 : id <= 662 ? 2 : 4;
        if (copies == 0)
            out.push_back({id, -1});
        for (int i = 0; i < copies; i++)
            out.push_back({id, i});
    }
    return out;
}

class Mirror : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::mt19937 random(3470);
        uint8_t *bytes = reinterpret_cast<uint8_t *>(&image);
        for (size_t i = 0; i < sizeof(image); i++)
            bytes[i] = (uint8_t)random();
        memset(&last_mem_area, 0, sizeof(last_mem_area));
    }
    void TearDown() override { gui_reply_timeout_ms = timeout_ms; }

    // What the mirror holds after a fill in which every get succeeds: each
    // stored field its wire bytes of the store, everything else zero.
    LAST_MEMORY_ST filled_mirror()
    {
        LAST_MEMORY_ST m;
        memset(&m, 0, sizeof(m));
        const uint8_t *from = reinterpret_cast<const uint8_t *>(&image);
        uint8_t *to = reinterpret_cast<uint8_t *>(&m);
        for (const auto &r : expected_requests()) {
            size_t at = field_offset(r.first, r.second < 0 ? 0 : r.second);
            memcpy(to + at, from + at, wire_float(r.first) ? 4 : 2);
        }
        return m;
    }

    std::string fill()
    {
        ::testing::internal::CaptureStdout();
        read_kt3470_parameter();
        return ::testing::internal::GetCapturedStdout();
    }

    LAST_MEMORY_ST image;
    const int timeout_ms = gui_reply_timeout_ms;
};

size_t first_difference(const void *a, const void *b, size_t n)
{
    const uint8_t *x = static_cast<const uint8_t *>(a), *y = static_cast<const uint8_t *>(b);
    for (size_t i = 0; i < n; i++)
        if (x[i] != y[i])
            return i;
    return n;
}

TEST_F(Mirror, RequestsEveryStoredIdForEveryIndexInOrder)
{
    FakeCore core(answer_from(image));
    fill();
    std::vector<GUI_MSG_ST> req = core.requests();
    std::vector<std::pair<int, int>> sent;
    int global = 0, slot = 0, output = 0, window = 0;
    for (const GUI_MSG_ST &r : req) {
        EXPECT_EQ(r.getf, 1) << "id " << r.action;
        EXPECT_FALSE(command_id(r.action)) << "command id " << r.action << " requested";
        sent.push_back({r.action, r.slot_disp});
        int id = r.action;
        (id <= 256 ? global : id <= 656 ? slot : id <= 662 ? output : window)++;
    }
    EXPECT_EQ(sent, expected_requests());
    EXPECT_EQ(sent.size(), 5926u);
    EXPECT_EQ(global, 218);
    EXPECT_EQ(slot, 1536);
    EXPECT_EQ(output, 12);
    EXPECT_EQ(window, 4160);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), std::make_pair(1784, 3));
}

TEST_F(Mirror, HoldsTheStoreFromTheBoardIdsOn)
{
    FakeCore core(answer_from(image));
    EXPECT_EQ(fill(), "GUI: Get Parameter [START]\nGUI: Get Parameter [END]\n");

    LAST_MEMORY_ST want = filled_mirror();
    size_t at = first_difference(&last_mem_area, &want, sizeof(want));
    EXPECT_EQ(at, sizeof(want)) << "first difference at byte " << at;

    // Fields named one by one: host name and SNMP settings stay zero, values
    // land in their own slot, output and window, reserve floats carry their
    // two travelling bytes and zero above them.
    const LAST_MEMORY_ST &m = last_mem_area;
    for (size_t i = 0; i < 1320; i++)
        ASSERT_EQ(reinterpret_cast<const uint8_t *>(&m)[i], 0) << "byte " << i;
    EXPECT_EQ(m.lstBoadId.idSlot[5], image.lstBoadId.idSlot[5]);
    EXPECT_EQ(m.lstConfigInput[3].pstSdiConfig.iPsfSelect, image.lstConfigInput[3].pstSdiConfig.iPsfSelect);
    EXPECT_EQ(m.lstConfigOutput[1].pstAloConfig.opeMode, image.lstConfigOutput[1].pstAloConfig.opeMode);
    EXPECT_EQ(memcmp(&m.lstPresetData[2].pstWfm.gainVarVal, &image.lstPresetData[2].pstWfm.gainVarVal, 4), 0);
    EXPECT_EQ(memcmp(&m.lstPresetData[1].pstPicture.slFDispRef[8], &image.lstPresetData[1].pstPicture.slFDispRef[8], 4), 0);
    const uint8_t *reserve = reinterpret_cast<const uint8_t *>(&m.lstPresetData[3].pstDummy.rsvFltTop);
    const uint8_t *stored = reinterpret_cast<const uint8_t *>(&image.lstPresetData[3].pstDummy.rsvFltTop);
    EXPECT_EQ(memcmp(reserve, stored, 2), 0);
    EXPECT_EQ(reserve[2], 0);
    EXPECT_EQ(reserve[3], 0);
}

struct AreaCase {
    const char *name;
    std::set<std::pair<int, int>> failing;  // gets that get no reply
    std::vector<std::string> lines;         // area check lines printed
};

void PrintTo(const AreaCase &c, std::ostream *os) { *os << c.name; }

class AreaCheck : public Mirror, public ::testing::WithParamInterface<AreaCase> {};

// A get that fails leaves its field as it was; when it is the last id of an
// area, the area's line is printed once for that index.
TEST_P(AreaCheck, PrintsTheLineOfAnAreaWhoseLastReadFailed)
{
    const AreaCase c = GetParam();
    gui_reply_timeout_ms = TEST_REPLY_TIMEOUT_MS;
    FakeCore::Answer from_store = answer_from(image);
    FakeCore core([&](const GUI_MSG_ST &request, int count) {
        if (c.failing.count({request.action, request.slot_disp}))
            return std::vector<GUI_MSG_ST>{};
        return from_store(request, count);
    });
    memset(&last_mem_area, 0x5A, sizeof(last_mem_area));

    std::string expected = "GUI: Get Parameter [START]\n";
    for (const std::string &line : c.lines)
        expected += line + "\n";
    expected += "GUI: Get Parameter [END]\n";
    EXPECT_EQ(fill(), expected);

    const uint8_t *m = reinterpret_cast<const uint8_t *>(&last_mem_area);
    const uint8_t *s = reinterpret_cast<const uint8_t *>(&image);
    for (const auto &r : expected_requests()) {
        size_t at = field_offset(r.first, r.second < 0 ? 0 : r.second);
        size_t n = wire_float(r.first) ? 4 : 2;
        if (c.failing.count(r)) {
            for (size_t i = 0; i < n; i++)
                EXPECT_EQ(m[at + i], 0x5A) << "id " << r.first << " index " << r.second;
        } else {
            EXPECT_EQ(memcmp(m + at, s + at, n), 0) << "id " << r.first << " index " << r.second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaCheck,
    ::testing::Values(
        AreaCase{"LastIdOfAWindowArea", {{1148, 2}}, {"ERROR! Area missmatch [SDI_STATUS]"}},
        AreaCase{"LastIdOfTheOutputArea", {{662, 1}}, {"ERROR! Area missmatch [OUTPUT_CONFIG]"}},
        AreaCase{"LastFloatOfTheLastWindow", {{1784, 3}}, {"ERROR! Area missmatch [DUMMY_FLOAT]"}},
        AreaCase{"EveryIdOfTheFirstGlobalArea",
                 {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}},
                 {"ERROR! Area missmatch [CONTROL_BOARD_ID]"}},
        AreaCase{"LastIdOfAGlobalArea", {{14, -1}}, {"ERROR! Area missmatch [CONTROL_PANEL]"}},
        AreaCase{"NotTheLastId", {{257, 0}, {906, 1}}, {}},
        AreaCase{"TwoAreas", {{467, 0}, {1277, 3}},
                 {"ERROR! Area missmatch [SDI_CONFIG]", "ERROR! Area missmatch [AUDIO_STATUS]"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
