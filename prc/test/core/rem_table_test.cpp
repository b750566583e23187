// The remote command table as generated from remote_func_tbl.tsv: its groups,
// counts and telling rows.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "c_core_rem.h"

namespace {

// Pins the generated command table against fixed figures, reading REMOTE_FUNC_TBL directly and
// running no handler. The first test fixes the layout by row index, the second walks the rows
// served by c_core_rem_enum_func and checks their words, and the third looks up chosen rows by
// name. words() gives the later two tests the used length of a row's word array, and row_of()
// tells rows of one name apart by parameter id. Row numbers and totals are exact, so adding or
// removing a table row means updating the groups, the fixed indices and the totals together.
int words(const REMOTE_FUNC_ST &r)
{
    int n = 0;
    // The bound is tested before the slot is read, and the pointer before its first character.
    // Counting stops at the first null or empty slot, so a word after a gap is not counted.
    while (n < REMOTE_WORDS && r.parm_str[n] && r.parm_str[n][0])
        n++;
    return n;
}

// The first row of a name whose parameter id lies in [first, last].
const REMOTE_FUNC_ST *row_of(const char *name, int first = -1, int last = 1784)
{
    // The scan runs in table order. The default range starts at -1, so it also finds rows with
    // their own handlers, which carry no parameter id.
    for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++)
        if (strcmp(REMOTE_FUNC_TBL[i].command, name) == 0 && REMOTE_FUNC_TBL[i].e_num >= first &&
            REMOTE_FUNC_TBL[i].e_num <= last)
            return &REMOTE_FUNC_TBL[i];
    return nullptr;
}

} // namespace

TEST(RemoteTable, RowsNamesAndGroupsAreAsTabled)
{
    // A wrong count ends the test here, because the checks below index rows up to 767.
    ASSERT_EQ(REMOTE_FUNC_TBL_COUNT, 768);
    std::map<std::string, int> names;
    // The end row is left out, leaving 767 rows. They agree with the totals below: 641 names, plus
    // 20 second rows, plus 2 * 53 further rows.
    for (int i = 0; i < REMOTE_FUNC_TBL_COUNT - 1; i++)
        names[REMOTE_FUNC_TBL[i].command]++;
    int two = 0, three = 0;
    for (const auto &n : names) {
        two += n.second == 2;
        three += n.second == 3;
        EXPECT_LE(n.second, 3) << n.first;
    }
    EXPECT_EQ(names.size(), 641u);
    EXPECT_EQ(two, 20);
    EXPECT_EQ(three, 53);

    const REMOTE_FUNC_ST &end = REMOTE_FUNC_TBL[767];
    EXPECT_STREQ(end.command, REMOTE_TBL_END);
    EXPECT_EQ(end.series, REMOTE_SERIES_END);
    EXPECT_EQ(end.func, c_core_rem_end);

    // The ranges join without a gap from row 0 to row 766, so each row before the end row is
    // checked once.
    struct Group {
        int first, last;      // rows
        int low, high;        // parameter ids, -1 for own handlers
    } groups[] = {
        {0, 15, -1, -1}, {16, 110, -1, -1}, {111, 147, 12, 179}, {148, 326, 257, 639},
        {327, 623, 669, 1375}, {624, 684, 1379, 1514}, {685, 766, 1557, 1730},
    };
    for (const Group &g : groups) {
        // Order is checked within a group only. Equal neighbouring ids pass.
        int previous = -1;
        for (int i = g.first; i <= g.last; i++) {
            const REMOTE_FUNC_ST &r = REMOTE_FUNC_TBL[i];
            EXPECT_EQ(r.series == REMOTE_SERIES_MAINT, i <= 15) << i;
            if (g.low < 0) {
                EXPECT_EQ(r.e_num, -1) << r.command;
                EXPECT_NE(r.func, c_core_rem_enum_func) << r.command;
                // Series numbers here follow the row: row 16 has 20000 and row 110 has 20094.
                // Parameter rows stay below 20000, so the two ranges cannot meet.
                if (i > 15) {
                    EXPECT_EQ(r.series, 20000 + i - 16) << r.command;
                }
                continue;
            }
            EXPECT_GE(r.e_num, g.low) << r.command;
            EXPECT_LE(r.e_num, g.high) << r.command;
            EXPECT_GE(r.e_num, previous) << r.command << ": parameter order";
            EXPECT_LT(r.series, 20000) << r.command;
            previous = r.e_num;
        }
    }
    EXPECT_EQ(REMOTE_FUNC_TBL[0].e_num, -1);
    EXPECT_STREQ(REMOTE_FUNC_TBL[15].command, "KT3470:KEY");
    EXPECT_EQ(REMOTE_FUNC_TBL[15].func, c_core_rem_web_key);
    EXPECT_STREQ(REMOTE_FUNC_TBL[137].command, "REMOTE:REPLY");
    EXPECT_EQ(REMOTE_FUNC_TBL[137].func, c_core_rem_reply);
}

TEST(RemoteTable, GenericRowsTakeWordsANumberOrNothing)
{
    int generic = 0, number = 0, none = 0, worded = 0;
    for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++) {
        const REMOTE_FUNC_ST &r = REMOTE_FUNC_TBL[i];
        if (r.func != c_core_rem_enum_func)
            continue;
        generic++;
        const int n = words(r);
        // A "!" row with further words is counted in none of the three kinds, so the totals below,
        // 23 + 150 + 482 = 655, could not all hold.
        if (n == 0)
            none++;
        else if (strcmp(r.parm_str[0], "!") == 0)
            number += n == 1;
        else
            worded++;
        for (int k = 0; k < n; k++) {
            // Every word is one the wire carries, worth its place but for the loudness map.
            EXPECT_LE(strlen(r.parm_str[k]), (size_t)REMOTE_ARG_MAX) << r.command;
            // A word the number rule reads is never looked up: only plain digits, read as a word index.
            GUI_MSG_UNI v = {};
            // "8281" passes as plain digits, "1505A" because cnv_num refuses the letter.
            EXPECT_TRUE(strspn(r.parm_str[k], "0123456789") == strlen(r.parm_str[k]) ||
                        cnv_num(r.parm_str[k], 0, &v) != 0)
                << r.command << " word " << r.parm_str[k] << " reads as a number";
            // A word for some units only names a value of a word before it.
            if (r.parm_when[k] != REMOTE_WHEN_ALWAYS) {
                EXPECT_GE(r.parm_num[k], 0) << r.command << " word " << r.parm_str[k];
            } else if (r.e_num < 525 || r.e_num > 532) {
                EXPECT_EQ(r.parm_num[k], k) << r.command << " word " << r.parm_str[k];
            }
        }
    }
    EXPECT_EQ(generic, 655);
    EXPECT_EQ(number, 150);
    EXPECT_EQ(none, 23);
    EXPECT_EQ(worded, 482);
}

TEST(RemoteTable, TellingRowsHoldTheirIdsAndWords)
{
    struct Case {
        const char *name;
        // PICTURE:BRIGHT has three rows, and the range decides whether 805, 1483 or 1671 is found.
        int first, last;  // the family's id range
        int e_num;
        const char *words;  // "|"-separated, value=index unless given
    } cases[] = {
        {"SYS:PLATFORM:DISPLAY:MULTI_MODE", 0, 256, 12, "2MULTI|4MULTI"},
        {"RCLL", 0, 256, 114, "!"},
        {"SYS:PICTURE:SL:PARM:NUMBER", 0, 256, 123,
         "PICTURE_SL_PARAM_NUMBER_1|PICTURE_SL_PARAM_NUMBER_2|PICTURE_SL_PARAM_NUMBER_3|PICTURE_SL_PARAM_NUMBER_4|"
         "PICTURE_SL_PARAM_NUMBER_5"},
        {"SYS:UNIT:ERROR:SD_CABLE", 257, 662, 314, "L_5C2V|8281|1505A"},
        {"AUDIO:LOUD:CHART_CLEAR", 257, 662, 478, ""},
        {"WFM:LINE_NUMBER", 669, 1375, 682, "!"},
        {"WFM:MATRIX", 1557, 1730, 1577, "YCBCR|GBR|RGB|COMPOSITE"},
        {"WFM:SWEEP:H_MAG", 1379, 1556, 1419, "X1|X10|X20"},
        {"WFM:SPECIAL_FORM_ANALOG", 1379, 1556, 1438, "NORMAL|4_PARADE"},
        {"PICTURE:BRIGHT", 669, 1375, 805, "!"},
        {"PICTURE:BRIGHT", 1379, 1556, 1483, "!"},
        {"PICTURE:BRIGHT", 1557, 1730, 1671, "!"},
        {"STATUS:MODE", 1557, 1730, 1710, "ERROR|TREE|TREE_PMT_DETAILS|DUMP|BITRATE"},
        {"EYE:CURSOR:UNIT:Y", 669, 1375, 1296, "V|PER"},
        {"AUDIO:METER:D_RANGE", 669, 1375, 1215, "M60DBFS|M90DBFS"},
    };
    for (const Case &c : cases) {
        const REMOTE_FUNC_ST *r = row_of(c.name, c.first, c.last);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->e_num, c.e_num) << c.name;
        std::string joined;
        for (int k = 0; k < words(*r); k++)
            joined += (k ? "|" : "") + std::string(r->parm_str[k]);
        EXPECT_EQ(joined, c.words) << c.name;
    }
    // The loudness map: CH9-CH16 stand for the same values as CH1-CH8.
    const REMOTE_FUNC_ST *map = row_of("AUDIO:LOUD:MAP:L");
    ASSERT_NE(map, nullptr);
    // Sixteen channel words share values 0 to 7, so NON at index 16 has value 8.
    ASSERT_EQ(words(*map), 17);
    EXPECT_STREQ(map->parm_str[8], "CH9");
    EXPECT_EQ(map->parm_num[8], 0);
    EXPECT_STREQ(map->parm_str[16], "NON");
    EXPECT_EQ(map->parm_num[16], 8);
    EXPECT_EQ(words(*row_of("AUDIO:LOUD:MAP:RR")), 16);
}
