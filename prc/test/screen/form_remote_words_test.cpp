// The remote words against the setup forms that show the same values: every
// generic row of the remote table whose parameter a form shows as a row of
// boxes, found by opening the form with each value of the row stored (the
// boxes whose check follows the value are the row's), answers for each value
// the label of the box the form checks, as a remote word; so does a menu list
// of the same field. The rows that keep the command set's own words are
// named by their source. The c_core side, that each word sets its value and
// the query answers it: RemoteSwitch.FormRows*.

#include <gtest/gtest.h>

#include <QCheckBox>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../support/remote_words.h"
#include "audio_error.h"
#include "dolby.h"
#include "eye_error.h"
#include "fake_core.h"
#include "general.h"
#include "last_memory_values.h"
#include "lissa_ch.h"
#include "loudness_setting.h"
#include "sound_ch.h"
#include "unit_setup.h"

namespace {

// A form opened on the store's records of slot 0 and window 0, as the
// display program opens it; `record` the dictionary record of the fields it shows.
struct Opener {
    std::string form;
    std::vector<std::string> records;
    std::string when;  // the units of the table's words for some units
    std::function<std::unique_ptr<SetupForm>(const LAST_MEMORY_ST &)> open;
};

template <class F> std::unique_ptr<SetupForm> made(std::function<void(F &)> init)
{
    auto f = std::make_unique<F>();
    init(*f);
    return f;
}

std::vector<Opener> openers()
{
    auto unit = [](short kind) {
        return [kind](const LAST_MEMORY_ST &m) {
            return made<UNIT_SETUP>([&](UNIT_SETUP &f) {
                f.FlagInit_Sdi(m.lstConfigInput[0].pstSdiConfig, 0, 0, 0, 0, 0, 0, kind, 1);
            });
        };
    };
    return {
        {"GENERAL", {"lstSystem.", "lstCapture.", "lstPanel."}, "",
         [](const LAST_MEMORY_ST &m) {
             static COMM_ST comm;
             comm.r01ConnectionFlag = 1;
             return made<GENERAL>([&](GENERAL &f) {
                 f.FlagInit(m.lstSystem, m.lstCapture, m.lstBoadId, m.lstPanel, comm, 0, T_UNIT_DISP{}, 1);
             });
         }},
        {"UNIT_SETUP", {"pstSdiConfig."}, "", unit(1)},
        {"UNIT_SETUP", {"pstSdiConfig."}, "3G", unit(10)},
        {"AUDIO_ERROR", {"pstAudConfig."}, "",
         [](const LAST_MEMORY_ST &m) {
             return made<AUDIO_ERROR>(
                 [&](AUDIO_ERROR &f) { f.FlagInit(m.lstBoadId, m.lstConfigInput[0].pstAudConfig, 0, 0); });
         }},
        {"LOUDNESS", {"pstAudConfig."}, "",
         [](const LAST_MEMORY_ST &m) {
             const T_AUDIO &a = m.lstPresetData[0].pstAudio;
             return made<LOUDNESS>(
                 [&](LOUDNESS &f) { f.FlagInit(m.lstConfigInput[0].pstAudConfig, 0, a.dispCh, 0, a.audDolby); });
         }},
        {"EYE_ERROR", {"pstEyeConfig."}, "",
         [](const LAST_MEMORY_ST &m) {
             return made<EYE_ERROR>([&](EYE_ERROR &f) { f.FlagInit_Eye(m.lstConfigInput[0].pstEyeConfig, 0, 1, 1); });
         }},
        {"SOUND_CH", {"pstAudio."}, "",
         [](const LAST_MEMORY_ST &m) {
             return made<SOUND_CH>([&](SOUND_CH &f) { f.FlagInit(m.lstPresetData[0].pstAudio); });
         }},
        {"LISSA_CH", {"pstAudio."}, "",
         [](const LAST_MEMORY_ST &m) {
             return made<LISSA_CH>([&](LISSA_CH &f) { f.FlagInit(m.lstPresetData[0].pstAudio); });
         }},
        {"DOLBY", {"pstAudio."}, "",
         [](const LAST_MEMORY_ST &m) {
             return made<DOLBY>([&](DOLBY &f) { f.FlagInit(m.lstPresetData[0].pstAudio); });
         }},
    };
}

// The store as the forms open on it: slot 0 an audio unit's, window 0 the
// eight-channel audio without decoder.
LAST_MEMORY_ST &baseline()
{
    static LAST_MEMORY_ST m;
    memset(&m, 0, sizeof m);
    m.lstBoadId.idSlot[0] = BOARD_AUDIO;
    m.lstPresetData[0].pstAudio.audDolby = 1;
    return m;
}

void put(LAST_MEMORY_ST &m, int id, int16_t v)
{
    memcpy(reinterpret_cast<uint8_t *>(&m) + field_offset(id, 0), &v, sizeof v);
}

// What a form shows of a row for each of its values: the label of the box it
// checks for the value, empty where the value shows no box of its own.
struct RowLabels {
    std::vector<std::string> labels;
    bool found = false;
};

RowLabels shown(const Opener &o, int id, size_t values)
{
    // Boxes by name: a page the form takes out and puts back changes their order.
    std::vector<std::map<std::string, bool>> checked;
    std::map<std::string, std::string> texts;
    for (size_t v = 0; v < values; v++) {
        LAST_MEMORY_ST &m = baseline();
        put(m, id, int16_t(v));
        const std::unique_ptr<SetupForm> form = o.open(m);
        checked.emplace_back();
        for (QCheckBox *b : form->findChildren<QCheckBox *>()) {
            texts[b->objectName().toStdString()] = b->text().toStdString();
            checked.back()[b->objectName().toStdString()] = b->isChecked();
        }
    }
    // The row's boxes: those whose check follows the value; of those the
    // form checks for a value, the one checked for the fewest values.
    std::map<std::string, size_t> on;  // for how many values each box is checked
    for (const auto &boxes : checked)
        for (const auto &[name, is] : boxes)
            on[name] += is;
    RowLabels out;
    out.labels.assign(values, "");
    std::set<std::string> used;
    for (size_t v = 0; v < values; v++) {
        std::string best;
        size_t fewest = values + 1;
        for (const auto &[name, text] : texts) {
            const auto box = checked[v].find(name);
            if (box != checked[v].end() && box->second && on[name] < values && on[name] < fewest)
                best = name, fewest = on[name];
        }
        if (best.empty())
            continue;
        out.found = true;
        if (used.insert(best).second)  // not a box an earlier value shows already
            out.labels[v] = texts[best];
    }
    return out;
}

class FormRemoteWords : public ::testing::Test {};

TEST_F(FormRemoteWords, EveryRowAFormShowsAnswersTheFormsLabels)
{
    const std::map<int, std::string> fields = dictionary_fields(PARAM_DICTIONARY_TSV);
    const std::map<int, MenuList> menus = menu_labels(MENU_PAGES_TXT, PARAM_DICTIONARY_TSV);
    std::set<std::string> rows, own, rows_differ, with_menu;
    std::set<std::pair<std::string, size_t>> values, values_differ;
    for (const TableRow &r : table_rows(REMOTE_FUNC_TSV)) {
        if (r.handler != "c_core_rem_enum_func" || r.words.size() < 2 || !fields.count(r.id))
            continue;
        for (const Opener &o : openers()) {
            if (std::none_of(o.records.begin(), o.records.end(),
                             [&](const std::string &rec) { return fields.at(r.id).rfind(rec, 0) == 0; }))
                continue;
            const RowLabels s = shown(o, r.id, r.words.size());
            if (!s.found)
                continue;
            SCOPED_TRACE(r.command + " on " + o.form + (o.when.empty() ? "" : " (" + o.when + ")"));
            if (keeps_own_words(r)) {
                own.insert(r.command);
                continue;
            }
            rows.insert(r.command);
            EXPECT_EQ(r.source.rfind("form: " + o.form, 0), 0u) << "the row's source names the form: " << r.source;
            const auto menu = menus.find(r.id);
            for (size_t v = 0; v < r.words.size(); v++) {
                if (s.labels[v].empty())
                    continue;
                values.insert({r.command, v});
                const std::string word = r.word(v, o.when);
                if (word != word_of(s.labels[v])) {
                    rows_differ.insert(r.command);
                    values_differ.insert({r.command, v});
                }
                EXPECT_EQ(word, word_of(s.labels[v])) << "the value " << v << " shows \"" << s.labels[v] << "\"";
                if (menu != menus.end() && v < menu->second.labels.size()) {
                    with_menu.insert(r.command);
                    EXPECT_EQ(word_of(menu->second.labels[v]), word_of(s.labels[v])) << "the menu's label of " << v;
                }
            }
        }
    }
    std::string kept, differing;
    for (const std::string &c : own)
        kept += " " + c;
    for (const std::string &c : rows_differ)
        differing += " " + c;
    std::cout << rows.size() << " rows of " << values.size() << " values shown by the forms (" << with_menu.size()
              << " also by a menu list); " << rows_differ.size()
              << " rows (" << values_differ.size() << " values) answer other words:" << differing
              << "\nkeeping the command set's words:" << kept << "\n";
    EXPECT_GE(rows.size(), 110u) << "the general, unit setup, error, loudness, Dolby, surround and Lissajous rows";
}

// Labels that depend on the unit: the form shows them for the unit as the
// remote answers (RemoteSwitch.UnitLabelsAnswerAsTheUnitsFormShowsThem), and
// each is a word of the row.
TEST_F(FormRemoteWords, UnitLabelsAreWordsOfTheirRows)
{
    struct Case {
        const char *command;
        const char *form, *when;                   // the opener
        int16_t noCh, dispCh, audDolby, mixMode;   // window 0's audio
        int16_t stored;
        const char *label;
    };
    const Case cases[] = {
        {"SYS:UNIT:ERROR:GAMUT:LPF", "UNIT_SETUP", "", 0, 0, 1, 0, 0, "HD/SD:1MHz"},
        {"SYS:UNIT:ERROR:GAMUT:LPF", "UNIT_SETUP", "3G", 0, 0, 1, 0, 0, "ALL:1MHz"},
        {"SYS:UNIT:ERROR:GAMUT:LPF", "UNIT_SETUP", "3G", 0, 0, 1, 0, 1, "SD:1MHz Others:2.8MHz"},
        {"SYS:UNIT:ERROR:GAMUT:LPF", "UNIT_SETUP", "3G", 0, 0, 1, 0, 2, "OFF"},
        {"AUDIO:S_IMAGE:MAP:L", "SOUND_CH", "", 0, 0, 1, 0, 2, "CH3"},
        {"AUDIO:S_IMAGE:MAP:LS", "SOUND_CH", "", 0, 1, 1, 0, 2, "CH11"},
        {"AUDIO:S_IMAGE:MAP:R", "SOUND_CH", "", 0, 0, 0, 0, 2, "D3"},
        {"AUDIO:S_IMAGE:MAP:RR", "SOUND_CH", "", 0, 1, 2, 0, 7, "D8"},
        {"AUDIO:LISSAJOU:MAP:MULTI_L1", "LISSA_CH", "", 0, 0, 1, 0, 3, "CH4"},
        {"AUDIO:LISSAJOU:MAP:MULTI_L1", "LISSA_CH", "", 0, 0, 0, 0, 3, "Dolby CH4"},
        {"AUDIO:LISSAJOU:MAP:MULTI_R5", "LISSA_CH", "", 0, 1, 0, 0, 11, "Dolby CH4"},
        {"AUDIO:LISSAJOU:MAP:MULTI_R5", "LISSA_CH", "", 0, 1, 1, 0, 11, "CH12"},
        {"AUDIO:LISSAJOU:MAP:MULTI_L1", "LISSA_CH", "", 0, 1, 1, 0, 1, "CH10"},  // a map of 1-8 shown as 9-16
        {"AUDIO:LISSAJOU:MAP:SINGLE_R", "LISSA_CH", "", 0, 1, 0, 0, 8, "Dolby CH1"},
        {"AUDIO:LISSAJOU:MAP:SINGLE_L", "LISSA_CH", "", 0, 0, 0, 0, 16, "Lt"},
    };
    std::map<std::string, TableRow> table;
    for (const TableRow &r : table_rows(REMOTE_FUNC_TSV))
        if (r.handler == "c_core_rem_enum_func")
            table.emplace(r.command, r);
    const std::vector<Opener> forms = openers();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.label);
        const TableRow &r = table.at(c.command);
        LAST_MEMORY_ST &m = baseline();
        T_AUDIO &a = m.lstPresetData[0].pstAudio;
        a.noCh = c.noCh, a.dispCh = c.dispCh, a.audDolby = c.audDolby, a.mixMode = c.mixMode;
        put(m, r.id, c.stored);
        const auto opener = std::find_if(forms.begin(), forms.end(),
                                         [&](const Opener &o) { return o.form == c.form && o.when == c.when; });
        ASSERT_NE(opener, forms.end());
        const std::unique_ptr<SetupForm> form = opener->open(m);
        std::vector<std::string> labels;
        for (QCheckBox *b : form->findChildren<QCheckBox *>())
            if (b->isChecked())
                labels.push_back(b->text().toStdString());
        EXPECT_NE(std::find(labels.begin(), labels.end(), c.label), labels.end()) << "a checked box shows it";
        std::vector<std::string> words = r.words;
        for (const UnitWord &u : r.unit_words)
            words.push_back(u.word);
        EXPECT_NE(std::find(words.begin(), words.end(), word_of(c.label)), words.end());
    }
}

}  // namespace
