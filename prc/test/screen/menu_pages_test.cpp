// The generated menu tables: every page a key can reach is a whole page,
// the page codes stored in presets are the listed ones, the knob-target
// codes are unique within their family, and the pages that the menu layer
// is specified by in full have their keys.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "menu_layer.h"

namespace {

// Looks a page up by address, so a failed check can print a readable name; a page missing from the
// table gives "?" instead of a null string.
std::string name_of(const TOP *page)
{
    for (const MENU_PAGE_NAME &p : menuPageTable)
        if (p.page == page)
            return p.name;
    return "?";
}

// The keys of the option pages lead to the record of their own key in the
// option up- and next-record pages: the page that holds it.
TOP *option_record_page(TOP *to)
{
    // The half-open range catches a pointer to any of the MENU_KEYS records of these pages:
    // records + 3 comes back as records. Taken as a page itself, records + 3 would show key 3
    // where the walk expects key 0, and reading seven keys from there would run past the array.
    for (TOP *records : {waveOpUpMenu, waveOpNextMenu, vectorOpUpMenu, vectorOpNextMenu})
        if (to >= records && to < records + MENU_KEYS)
            return records;
    return to;
}

// Every page reachable through next or up pointers from every page and from
// every page of tEtcRecall is a page of the table, with seven keys numbered
// 0 to 6.
TEST(MenuPages, EveryReachablePageHasSevenKeysNumberedInOrder)
{
    std::set<const TOP *> known, seen;
    std::vector<TOP *> todo;
    for (const MENU_PAGE_NAME &p : menuPageTable) {
        known.insert(p.page);
        todo.push_back(p.page);
    }
    // The record that ends the list has a null page and must not enter the walk.
    for (const T_ETC_RECALL &r : tEtcRecall)
        if (r.page)
            todo.push_back(r.page);
    while (!todo.empty()) {
        TOP *page = todo.back();
        todo.pop_back();
        // The pages form cycles, for instance the last key of recallTopMenu leads to recallTopMenu
        // again; skipping a page already seen is what ends the loop.
        if (!seen.insert(page).second)
            continue;
        // This has to stop the test before the keys are read, because a pointer from outside the
        // table need not have seven records behind it.
        ASSERT_TRUE(known.count(page)) << "a key leads to a page outside the table";
        for (int k = 0; k < MENU_KEYS; k++) {
            EXPECT_EQ(page[k].key, k) << name_of(page);
            ASSERT_NE(page[k].flag, nullptr) << name_of(page);
            ASSERT_NE(page[k].value, nullptr) << name_of(page);
            ASSERT_NE(page[k].knob, nullptr) << name_of(page);
            // Either pointer may be null on a key that leads nowhere, such as key 2 of
            // audioStatCf1Menu.
            for (TOP *to : {page[k].next, page[k].up})
                if (to)
                    todo.push_back(option_record_page(to));
        }
    }
    // Every table page was seeded and no other page gets past the assertion, so this is the number
    // of distinct pages in the table. Adding or removing a page means changing it here.
    EXPECT_EQ(seen.size(), 274u);
    int runtime = 0;
    for (const MENU_PAGE_NAME &p : menuPageTable)
        runtime += p.runtime;
    EXPECT_EQ(runtime, 12);
}

TEST(MenuPages, PageCodesAreTheListedOnesAndTheListEnds)
{
    // The index comes from the size of the array, so a record appended after the end mark fails
    // the test.
    const T_ETC_RECALL &last = tEtcRecall[sizeof(tEtcRecall) / sizeof(tEtcRecall[0]) - 1];
    EXPECT_EQ(last.code, 0xFFFF);
    EXPECT_EQ(last.page, nullptr);
    struct Case {
        uint16_t code;
        TOP *page;  // the first record of the code
    };
    // The high byte of a code is what a preset stores in menuUp and the low byte what it stores in
    // menuDown: 0x0105 is kept as 1 and 5.
    for (const Case &c : {Case{0x0000, waveTopMenu}, Case{0x000A, waveDummyMenu}, Case{0x0105, vecSetupMenu},
                          Case{0x0107, vector5BarTabMenu}, Case{0x0304, audioSetupMenu},
                          Case{0x0A06, debugTop2Menu}, Case{0x120D, mpegStatAllBitRateDisplayMenu},
                          Case{0x1300, mpegTopMenu}}) {
        const T_ETC_RECALL *found = nullptr;
        // Stopping at the first match matters where a code is listed more than once; without the
        // break the last record would be compared.
        for (const T_ETC_RECALL &r : tEtcRecall)
            if (r.code == c.code) {
                found = &r;
                break;
            }
        ASSERT_NE(found, nullptr) << std::hex << c.code;
        EXPECT_EQ(found->page, c.page) << std::hex << c.code;
    }
}

// Codes overlap only between families that are never shown together.
TEST(MenuPages, NoKnobCodeOccursTwiceWithinOneFamily)
{
    // The key pairs the family with the code, so the same number in two families passes; the
    // mapped name serves the failure message.
    std::map<std::pair<std::string, int>, std::string> seen;
    for (const MENU_KNOB_NAME &k : menuKnobTable) {
        const auto key = std::make_pair(std::string(k.family), int(*k.code));
        // emplace leaves an existing entry alone, so on a clash seen[key] still gives the name
        // that took the code first.
        EXPECT_TRUE(seen.emplace(key, k.name).second) << k.name << " repeats " << seen[key];
    }
    struct Named {
        const uint8_t *code;
        int value;
    };
    // Uniqueness alone would not notice a whole family shifted by one, so some codes are pinned to
    // their numbers.
    for (const Named &n : {Named{&pictureVrPicSlFStop_xy, 109}, Named{&pictureVrPicSlCalF, 110},
                           Named{&memoryVrMemOff, 32}, Named{&mpegStatBitRateScroll, 69},
                           Named{&debugEyeAmpGain, 49}, Named{&debugJitterAxB_B, 64},
                           Named{&mpegPicVrPicFocusTab, 37}, Named{&eyeVrEyeFocusTab, 50},
                           Named{&waveVrWaveLineselect, 50}, Named{&statusVrDump, 178}})
        EXPECT_EQ(*n.code, n.value);
}

TEST(MenuPages, WaveformTopPageLeadsToItsSubPages)
{
    // EXPECT_STREQ matches a null pointer only with a null pointer, so CURSOR and ARRANGE must
    // have no second line at all, not an empty one.
    const char *labels[7][2] = {{"INTEN /", "SCALE"}, {"GAIN /", "SWEEP"}, {"LINE", "SELECT"}, {"CURSOR", nullptr},
                                {"ARRANGE", nullptr}, {"COLOR", "SYSTEM"}, {"up", "menu"}};
    TOP *next[7] = {waveIntenMenu, waveGainMenu, waveLineMenu, waveCursorMenu,
                    waveArrangeMenu, waveColorMatrixMenu, waveTopMenu};
    for (int k = 0; k < 7; k++) {
        const TOP &e = waveTopMenu2[k];
        EXPECT_STREQ(e.line1, labels[k][0]);
        EXPECT_STREQ(e.line2, labels[k][1]);
        EXPECT_EQ(e.next, next[k]) << k;
        // These keys only change the page: tag 0, no list, and a value bound to the dummy
        // variable.
        EXPECT_EQ(e.flag->tag, 0);
        EXPECT_EQ(e.pop, nullptr);
        EXPECT_EQ(e.value->variable, &menuDataDammy);
        EXPECT_EQ(*e.knob, 50);
    }
    // Addresses are compared, not contents: the key must follow the live entry of tWaveDisp. The
    // entry number is not the key number, as key 2 uses entry 13.
    EXPECT_EQ(waveTopMenu2[2].flag->state, &tWaveDisp[13]);
    EXPECT_EQ(waveTopMenu2[6].flag->state, &tWaveDisp[0]);
    EXPECT_EQ(waveTopMenu2[6].up, waveTopMenu);
}

TEST(MenuPages, VectorDisplayAndMarkerKeysCarryTheirLists)
{
    const TOP &display = vectorTopMenu2[4];
    const char *lines[] = {"  VECTOR", "   5BAR", "HISTOGRAM", "CIE1931"};
    // All lines of the list set the same variable, and the maximum of 3 is the number of the last
    // of the four lines counted from 0. A line added to the list needs a new maximum in every
    // line.
    SUB_POP *l = display.pop;
    for (const char *text : lines) {
        ASSERT_NE(l, nullptr);
        EXPECT_STREQ(l->label, text);
        EXPECT_EQ(l->flag->tag, 11);
        EXPECT_EQ(l->value->variable, &tVectorD.modeVec5bar);
        EXPECT_EQ(l->value->maximum, 3);
        l = l->next;
    }
    // After four steps the pointer must be null, so a fifth line fails here, while a list that is
    // too short stops at the assertion in the loop.
    EXPECT_EQ(l, nullptr);
    const TOP &marker = vectorTopMenu2[6];
    EXPECT_EQ(marker.flag->tag, 38);
    EXPECT_EQ(marker.flag->state, &tVectorDisp[6]);
    EXPECT_EQ(marker.pop->value->variable, &tVectorD.marker);
    EXPECT_EQ(marker.pop->value->initial, 1);
    EXPECT_STREQ(marker.pop->next->label, "ON");
    // The flag and the label are compared as pointers: the key has to use these very objects, and
    // an equal text held elsewhere would not do.
    EXPECT_EQ(vectorTopMenu2[3].flag, &vecSetupFlag);
    EXPECT_EQ(vectorTopMenu2[3].line1, vecSetup1Name);
    for (const TOP &e : vectorTopMenu2)
        EXPECT_EQ(*e.knob, 44);
}

TEST(MenuPages, RecallKeysShowTheirLabelSlotsFromTheSecondCharacter)
{
    // line1 must point into the tRecallFunc buffer itself, one character in, so that the key shows
    // whatever the buffer holds at the time. Tags run one ahead of the keys, 1 to 6 for keys 0 to
    // 5, which leaves 7 for the "more" key.
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(recallTopMenu[k].line1, tRecallFunc[k] + 1);
        EXPECT_EQ(recallTopMenu[k].flag->tag, k + 1);
        EXPECT_EQ(recallTopMenu[k].flag->state, &tRecallDisp[k]);
    }
    EXPECT_STREQ(recallTopMenu[6].line1, "  more");
    EXPECT_EQ(recallTopMenu[6].flag->tag, 7);
    EXPECT_EQ(recallTopMenu[6].next, recallTopMenu);
    // A key that does nothing on this page is tied to the constant STATE_OFF.
    EXPECT_EQ(audioStatCf1Menu[2].flag->state, &STATE_OFF);
    EXPECT_EQ(audioStatCf1Menu[6].next, audioStatLogMenu);
    EXPECT_EQ(audioStatDelete1Menu[2].next, audioStatCf1Menu);
}

// The audio event-log file page and its delete confirmation, key by key:
// tag, shown state, next page, list and knob code.
TEST(MenuPages, AudioEventLogFilePagesKeyByKey)
{
    const struct {
        TOP *page;
        int k;
        short tag;
        TOP *next;
        int knob;
    } keys[] = {
        {audioStatCf1Menu, 0, 107, audioStatInput1Menu, 150}, {audioStatCf1Menu, 1, 115, audioStatWr1Menu, 150},
        {audioStatCf1Menu, 2, 0, nullptr, 150},                {audioStatCf1Menu, 3, 119, audioStatDelete1Menu, 150},
        {audioStatCf1Menu, 4, 122, nullptr, 150},              {audioStatCf1Menu, 6, 123, audioStatLogMenu, 150},
        {audioStatDelete1Menu, 0, 120, audioStatCf1Menu, 142}, {audioStatDelete1Menu, 2, 121, audioStatCf1Menu, 142},
    };
    for (const auto &c : keys) {
        const TOP &e = c.page[c.k];
        EXPECT_EQ(e.flag->tag, c.tag) << c.tag;
        // The expected state is derived from the tag: the row with tag 0, key 2 of the file page,
        // must be off, and all other rows on.
        EXPECT_EQ(e.flag->state, c.tag == 0 ? &STATE_OFF : &STATE_ON) << c.tag;
        EXPECT_EQ(e.next, c.next) << c.tag;
        EXPECT_EQ(*e.knob, c.knob) << c.tag;
        EXPECT_EQ(e.value->variable, &menuDataDammy) << c.tag;
        // Tag 122 is the one row with a list. Its key still has the dummy variable as its own
        // value; the real one, logAutoInc, is bound to the lines of the list.
        EXPECT_EQ(e.pop != nullptr, c.tag == 122) << c.tag;
    }
    EXPECT_EQ(audioStatCf1Menu[6].up, audioStatLogMenu);
    const SUB_POP *on = audioStatCf1Menu[4].pop;
    EXPECT_STREQ(on->label, "   ON");
    EXPECT_STREQ(on->next->label, "   OFF");
    EXPECT_EQ(on->next->next, nullptr);
    EXPECT_EQ(on->flag->tag, 122);
    EXPECT_EQ(on->value->variable, &tStatusD.logAutoInc);
    EXPECT_EQ(on->value->initial, 1);
    EXPECT_EQ(on->value->maximum, 1);
}

} // namespace
