// The switch rows of the remote table against the soft-key menus: for every
// generic row of two words (0 and 1) whose parameter a menu list shows, each
// word is set through the remote port, the value read back from the
// parameter store and its menu label looked up in the menu source: the word
// and the remote's answer are the menu's label as a remote word (ON, 0%,
// X-Y, 0->7, UIP-P; START and STOP are ON and OFF remotely).

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/general_form_words.h"
#include "../support/remote_words.h"
#include "audio_data.h"
#include "c_core_param.h"
#include "param_dictionary.h"
#include "rem_fixture.h"

namespace {

// The remote words of a switch's two labels of parameter `id`: a START /
// STOP key (a log or a measurement that runs or stops) is ON / OFF remotely,
// and the eye cursor's "%" unit is PER, as the command set names it.
std::vector<std::string> remote_words(int id, const std::vector<std::string> &labels)
{
    std::vector<std::string> w = {word_of(labels[0]), word_of(labels[1])};
    if (id == 1296 && w[1] == "%")
        w[1] = "PER";
    const std::string pair = w[0] + "/" + w[1];
    if (pair == "START/STOP" || pair == "STOP/START")
        for (std::string &x : w)
            x = x == "START" ? "ON" : "OFF";
    return w;
}

std::map<int, MenuList> menu_labels() { return ::menu_labels(MENU_PAGES_TXT, PARAM_DICTIONARY_TSV); }

// A generic row of two words of every unit, for 0 and 1.
bool switch_row(const REMOTE_FUNC_ST &r)
{
    return r.func == c_core_rem_enum_func && r.parm_str[0] && r.parm_str[0][0] && r.parm_str[1] &&
           r.parm_str[1][0] && (!r.parm_str[2] || !r.parm_str[2][0] || r.parm_when[2] != REMOTE_WHEN_ALWAYS) &&
           r.parm_num[0] == 0 && r.parm_num[1] == 1;
}

class RemoteSwitch : public RemoteSet {
protected:
    // The stored value of the row's parameter (slot 0 or window 0).
    int16_t stored(int id)
    {
        GUI_MSG_UNI v = {};
        c_core_parm_cont(PARM_REMOTE_GET, id, 0, 0, &v);
        return v.sht_par;
    }
    // The words before the value: the unit for a slot parameter.
    static std::vector<std::string> head(const REMOTE_FUNC_ST &r)
    {
        if (r.e_num >= 257 && r.e_num <= 662)
            return {r.command, "1"};
        return {r.command};
    }
    // Window 0 on a board of the row's family in the first display mode
    // (and Dolby setting, the unit having a Dolby decoder) the row answers a
    // query in, an eye and an audio unit beside it; false when none does.
    bool shown_for(const REMOTE_FUNC_ST &r)
    {
        reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud)->info[0].is_dolby_e_exists = 1;
        last_mem->lstBoadId.idSlot[2] = BOARD_EYE;  // the eye and audio rows of a video window
        last_mem->lstBoadId.idSlot[3] = BOARD_AUDIO_LOUD;
        // The interpreter takes the row of a name by the window's board.
        const std::vector<int> boards = r.e_num >= 1557   ? std::vector<int>{BOARD_MPEG}
                                        : r.e_num >= 1376 ? std::vector<int>{BOARD_CS}
                                        : r.e_num >= 663  ? std::vector<int>{BOARD_SDI, BOARD_AUDIO_LOUD}
                                                          : std::vector<int>{BOARD_SDI, BOARD_CS, BOARD_MPEG,
                                                                             BOARD_AUDIO_LOUD, BOARD_EYE,
                                                                             BOARD_3G_SDI};
        for (int board : boards)
            for (int16_t mode = 0; mode <= 6; mode++)
                for (int16_t dolby : {1, 0, 2}) {
                    show(board, mode);
                    win().pstAudio.audDolby = dolby;
                    win().pstAudio.phonesLCh8_A = 4;  // the Dolby auxiliary rows apply
                    std::vector<std::string> q = head(r);
                    q.push_back("?");
                    if (command(q).rfind("ERR", 0) != 0)
                        return true;
                }
        return false;
    }
};

}  // namespace

TEST_F(RemoteSwitch, EverySwitchRowAnswersTheMenusWordForTheStoredValue)
{
    const std::map<int, MenuList> lists = menu_labels();
    int checked = 0;
    for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++) {
        const REMOTE_FUNC_ST &r = REMOTE_FUNC_TBL[i];
        const auto found = lists.find(r.e_num);
        if (!switch_row(r) || found == lists.end())
            continue;
        const std::vector<std::string> shows = remote_words(r.e_num, found->second.labels);
        SCOPED_TRACE(std::string(r.command) + " " + std::to_string(r.e_num));
        // A row that no window takes a set in (the MPEG status rows take SNMP
        // queries only), or whose set this window refuses (a check on the
        // format), gets the word's value into the store directly.
        const bool settable = shown_for(r);
        for (int k = 0; k < 2; k++) {
            const std::string w = r.parm_str[k];
            std::vector<std::string> words = head(r);
            words.push_back(w);
            int id = found->second.stored_id;
            const std::string answer = settable ? set(words) : "";
            if (answer != "OK") {
                // The window refuses the set, not the word: the word's place is refused alike.
                if (settable) {
                    words.back() = std::to_string(k);
                    EXPECT_EQ(set(words), answer) << w;
                    words.back() = w;
                }
                GUI_MSG_UNI value = {};
                value.sht_par = (int16_t)r.parm_num[k];
                ASSERT_GE(c_core_parm_cont(PARM_REMOTE_SET, r.e_num, 0, 0, &value), 0) << w;
                id = r.e_num;
            }
            manage.comm->param[0].action = PARM_CHG_FREE;
            const int16_t v = stored(id);
            ASSERT_TRUE(v == 0 || v == 1) << w;
            EXPECT_EQ(w, shows[v]) << "the word stores what the menu shows as " << shows[v];
            words.back() = "?";
            EXPECT_EQ(command(words, settable ? MSGID_REMOTE : MSGID_SNMP), shows[v]) << w;
        }
        checked++;
    }
    EXPECT_GE(checked, 141) << "rows the menu source reaches";
}

// The rows the general setup form shows: each word set through the remote
// port stores the value whose box shows the word's label (the form's side:
// GeneralForm.EachStoredValueShowsTheLabelOfItsRemoteWord), the query
// answers it, and a menu list of the same field shows the same word.
TEST_F(RemoteSwitch, GeneralFormRowsAnswerTheFormsLabelForTheStoredValue)
{
    const std::map<int, MenuList> lists = menu_labels();
    int menus = 0;
    for (const FormWordRow &row : general_form_words()) {
        SCOPED_TRACE(row.command);
        const auto menu = lists.find(row.id);
        if (menu != lists.end()) {
            menus++;
            ASSERT_EQ(menu->second.labels.size(), row.choices.size());
        }
        for (size_t v = 0; v < row.choices.size(); v++) {
            const FormChoice &c = row.choices[v];
            if (!row.named) {
                EXPECT_EQ(c.word, word_of(c.label)) << "the form's label as a remote word";
            }
            if (menu != lists.end()) {
                EXPECT_EQ(word_of(menu->second.labels[v]), c.word) << "the menu's label of " << v;
            }
        }
        // Each word from the other end first, so that every set changes the value.
        for (size_t n = 0; n < row.choices.size(); n++) {
            const size_t v = row.choices.size() - 1 - n;
            const std::string &w = row.choices[v].word;
            ASSERT_EQ(set({row.command, w}), "OK") << w;
            EXPECT_EQ(stored(row.id), (int16_t)v) << w;
            EXPECT_EQ(command({row.command, "?"}), w);
        }
    }
    EXPECT_EQ(menus, 6) << "multi display, capture mode, backlight, auto off, remote mode and polarity have menu lists";
}

// The rows whose values a setup form shows (other than the general form's,
// above): each word of every unit set through the remote port stores the
// value of its place, the query answers it, and the place as a number sets
// the same value, as the old numeric words did. The form's side, that the
// value shows as the label the word is made of: FormRemoteWords.*.
TEST_F(RemoteSwitch, FormRowsTakeTheirWordsAndTheirPlaces)
{
    int rows = 0;
    for (const TableRow &t : table_rows(REMOTE_FUNC_TSV)) {
        if (t.source.rfind("form: ", 0) != 0 || t.source.rfind("form: GENERAL", 0) == 0)
            continue;
        const REMOTE_FUNC_ST *row = nullptr;
        for (int i = 0; i < REMOTE_FUNC_TBL_COUNT && !row; i++)
            if (REMOTE_FUNC_TBL[i].e_num == t.id && t.command == REMOTE_FUNC_TBL[i].command)
                row = &REMOTE_FUNC_TBL[i];
        ASSERT_NE(row, nullptr) << t.command;
        SCOPED_TRACE(t.command);
        ASSERT_TRUE(shown_for(*row));
        rows++;
        for (size_t n = 0; n < t.words.size(); n++) {
            const int v = int(t.words.size() - 1 - n);  // from the other end, so that each set changes the value
            std::vector<std::string> words = head(*row);
            words.push_back(t.words[v]);
            const std::string answer = set(words);
            words.back() = std::to_string(v);
            if (answer != "OK") {
                // A value the window's channel group refuses: refused by its place alike.
                EXPECT_EQ(set(words), answer) << t.words[v];
                continue;
            }
            manage.comm->param[0].action = PARM_CHG_FREE;
            EXPECT_EQ(stored(t.id), v) << t.words[v];
            words.back() = "?";
            EXPECT_EQ(command(words), t.words[v]);
            GUI_MSG_UNI other = {};
            other.sht_par = (int16_t)(v == 0 ? 1 : 0);
            ASSERT_GE(c_core_parm_cont(PARM_REMOTE_SET, t.id, 0, 0, &other), 0);
            words.back() = std::to_string(v);
            EXPECT_EQ(set(words), "OK") << v;
            manage.comm->param[0].action = PARM_CHG_FREE;
            EXPECT_EQ(stored(t.id), v) << "the place " << v;
        }
    }
    EXPECT_GE(rows, 50) << "unit setup, audio error, loudness, Dolby, surround and Lissajous rows";
}

// Labels that depend on the unit: the gamut filter of a 3G-SDI unit, the
// surround and Lissajous channels of the window's group (9-16) and the
// decoder's channels; each answers as the unit's form shows the value, and
// the word sets it back.
TEST_F(RemoteSwitch, UnitLabelsAnswerAsTheUnitsFormShowsThem)
{
    struct Case {
        const char *command;
        int board;                                 // of slot 0
        int16_t noCh, dispCh, audDolby, mixMode;  // the window's audio
        int16_t stored;
        const char *answer;
    };
    const Case cases[] = {
        {"SYS:UNIT:ERROR:GAMUT:LPF", BOARD_SDI, 0, 0, 1, 0, 0, "HD/SD:1MHZ"},
        {"SYS:UNIT:ERROR:GAMUT:LPF", BOARD_3G_SDI, 0, 0, 1, 0, 0, "ALL:1MHZ"},
        {"SYS:UNIT:ERROR:GAMUT:LPF", BOARD_3G_SDI, 0, 0, 1, 0, 1, "SD:1MHZ_OTHERS:2.8MHZ"},
        {"SYS:UNIT:ERROR:GAMUT:LPF", BOARD_3G_SDI, 0, 0, 1, 0, 2, "OFF"},
        {"AUDIO:S_IMAGE:MAP:L", BOARD_SDI, 0, 0, 1, 0, 2, "CH3"},
        {"AUDIO:S_IMAGE:MAP:LS", BOARD_SDI, 0, 1, 1, 0, 2, "CH11"},
        {"AUDIO:S_IMAGE:MAP:R", BOARD_SDI, 0, 0, 0, 0, 2, "D3"},
        {"AUDIO:S_IMAGE:MAP:RR", BOARD_SDI, 0, 1, 2, 0, 7, "D8"},
        {"AUDIO:LISSAJOU:MAP:MULTI_L1", BOARD_SDI, 0, 0, 1, 0, 3, "CH4"},
        {"AUDIO:LISSAJOU:MAP:MULTI_L1", BOARD_SDI, 0, 0, 0, 0, 3, "DOLBY_CH4"},
        {"AUDIO:LISSAJOU:MAP:MULTI_R5", BOARD_SDI, 0, 1, 0, 0, 11, "DOLBY_CH4"},
        {"AUDIO:LISSAJOU:MAP:MULTI_R5", BOARD_SDI, 0, 1, 1, 0, 11, "CH12"},
        {"AUDIO:LISSAJOU:MAP:SINGLE_R", BOARD_SDI, 0, 1, 0, 0, 8, "DOLBY_CH1"},
        {"AUDIO:LISSAJOU:MAP:SINGLE_L", BOARD_SDI, 0, 0, 0, 0, 16, "LT"},
        {"AUDIO:LISSAJOU:MAP:SINGLE_L", BOARD_SDI, 0, 0, 0, 1, 3, "CH4"},  // the mix display keeps PCM channels
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.answer);
        const REMOTE_FUNC_ST *row = nullptr;
        for (int i = 0; i < REMOTE_FUNC_TBL_COUNT && !row; i++)
            if (strcmp(REMOTE_FUNC_TBL[i].command, c.command) == 0)
                row = &REMOTE_FUNC_TBL[i];
        ASSERT_NE(row, nullptr);
        const bool unit = row->e_num <= 662;
        show(c.board, unit ? 0 : 3);
        last_mem->lstBoadId.idSlot[3] = BOARD_AUDIO_LOUD;
        T_AUDIO &a = win().pstAudio;
        a.noCh = c.noCh, a.dispCh = c.dispCh, a.audDolby = c.audDolby, a.mixMode = c.mixMode;
        GUI_MSG_UNI v = {};
        v.sht_par = c.stored;
        ASSERT_GE(c_core_parm_cont(PARM_REMOTE_SET, row->e_num, 0, 0, &v), 0);
        std::vector<std::string> words = head(*row);
        words.push_back("?");
        EXPECT_EQ(command(words), c.answer);
        v.sht_par = c.stored == 0 ? 1 : 0;
        ASSERT_GE(c_core_parm_cont(PARM_REMOTE_SET, row->e_num, 0, 0, &v), 0);
        words.back() = c.answer;
        EXPECT_EQ(set(words), "OK");
        manage.comm->param[0].action = PARM_CHG_FREE;
        EXPECT_EQ(stored(row->e_num), c.stored);
    }
    // A label of another unit is no value here: the SDI unit refuses the 3G-SDI unit's, storing nothing.
    show(BOARD_SDI, 0);
    GUI_MSG_UNI v = {};
    ASSERT_GE(c_core_parm_cont(PARM_REMOTE_SET, 329, 0, 0, &v), 0);
    EXPECT_EQ(set({"SYS:UNIT:ERROR:GAMUT:LPF", "1", "SD:1MHZ_OTHERS:2.8MHZ"}), "at once: ERR 2");
    EXPECT_EQ(stored(329), 0);
}

// The rows whose lists show other lines in other states, with the states
// the display program's page handlers set: for the unit the fixture shows
// (an SDI unit on a single link), for a 3G-SDI unit on a 3G link whose level
// B streams the dump shows, and for a dual link (in editions 11 and 12 too);
// `when` names the table's words of that state. Every other menu row's list
// is drawn with all its states shown.
enum Link { SINGLE, LINK_3G, DUAL, DUAL_11 };
struct ListState {
    int id;
    std::set<std::string> shown;
    Link link;
    const char *when;
};
const ListState LIST_STATES[] = {
    {541, {"tAudioDisp[34]"}, SINGLE, ""},  // the loudness unit's eight chart periods
    {699, {"tWaveDisp[26]", "tWaveDisp[27]"}, SINGLE, ""},  // GBR / RGB
    {699, {"tWaveDisp[26]", "tWaveDisp[28]"}, SINGLE, ""},  // YCbCr
    {699, {"tWaveDisp[29]", "tWaveDisp[30]"}, LINK_3G, "3G_SCALE"},
    {699, {"tWaveDisp[29]", "tWaveDisp[31]"}, LINK_3G, "3G_SCALE"},
    {813, {"tPictureDisp[6]"}, SINGLE, ""}, {813, {"tPictureDisp[10]"}, SINGLE, ""},  // with and without AFD
    {814, {"tPictureDisp[8]"}, SINGLE, ""}, {814, {"tPictureDisp[12]"}, SINGLE, ""},
    {824, {"tPictureDisp[56]"}, SINGLE, ""}, {824, {"tPictureDisp[58]"}, SINGLE, ""},
    {953, {"tStatusDisp[1]"}, SINGLE, ""}, {953, {"tStatusDisp[2]"}, DUAL, "DUAL_LINK"},
    {1120, {"tStatusDisp[5]"}, DUAL_11, "DUAL_LINK_11"}, {953, {"tStatusDisp[3]"}, LINK_3G, "3G_STREAMS"},
    {985, {"tStatusDisp[12]"}, SINGLE, ""}, {985, {"tStatusDisp[13]"}, LINK_3G, "3G_LINK"},
    {1045, {"tStatusDisp[38]"}, SINGLE, ""}, {1045, {"tStatusDisp[40]"}, LINK_3G, "DUAL_3G_LINK"},
    {1045, {"tStatusDisp[40]"}, DUAL, "DUAL_3G_LINK"},
};

// The run-time lines of the picture aspect lists: the HD list's own aspect
// is 4:3, the SD list's 16:9.
const std::map<std::string, std::string> HD_BUFFERS = {{"pictureMarkerName", "4:3"}},
                                         SD_BUFFERS = {{"pictureMarkerName", "16:9"}};

// The pop-up lists of the menu source by the store field they show, the
// board family of the menu record first (SDI, composite "tCs", MPEG "tMpeg").
std::map<std::string, std::vector<std::pair<std::string, std::string>>> field_lists()
{
    const auto &records = menu_records();
    std::map<std::string, std::string> value_vars;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> out;  // field -> (family, pop)
    std::ifstream menu(MENU_PAGES_TXT);
    std::string line;
    const std::regex value_row(R"(^value (\S+) var=(\S+))"), pop_row(R"(^pop (\S+) ([^:]*):)"),
        var(R"(\bvar=(\w+)\.(\w+))"), value(R"(\bvalue=(\w+))");
    while (std::getline(menu, line)) {
        std::smatch m;
        if (std::regex_search(line, m, value_row))
            value_vars[m[1]] = m[2];
        if (!std::regex_search(line, m, pop_row))
            continue;
        const std::string pop = m[1];
        std::set<std::string> vars;
        const std::string head = m[2];
        if (std::regex_search(head, m, var))
            vars.insert(std::string(m[1]) + "." + std::string(m[2]));
        for (std::sregex_iterator i(line.begin(), line.end(), value), end; i != end; ++i)
            if (value_vars.count((*i)[1]))
                vars.insert(value_vars[(*i)[1]]);
        for (const std::string &v : vars) {
            const std::string record = v.substr(0, v.find('.')), member = v.substr(v.find('.') + 1);
            const std::string family = record.rfind("tMpeg", 0) == 0 ? "MPEG" : record.rfind("tCs", 0) == 0 ? "CS" : "SDI";
            if (records.count(record))
                for (const std::string &r : records.at(record))
                    out[r + "." + member].push_back({family, pop});
        }
    }
    return out;
}

// The list that shows a row's field: its own board family's, else another's.
std::string list_of(const std::vector<std::pair<std::string, std::string>> &lists, int id)
{
    const std::string family = id >= 1557 ? "MPEG" : id >= 1376 ? "CS" : "SDI";
    for (const auto &[f, pop] : lists)
        if (f == family || id < 663)
            return pop;
    return lists.front().second;
}

// A list drawn in a state, or with all its states shown; the variable's
// member must be the row's field (a list's variant lines: the state of
// their own in which they hold the list's variable).
DrawnList drawn_for(const TableRow &t, const std::string &pop, const std::string &field,
                    const std::set<std::string> *shown)
{
    const std::string member = field.substr(field.find('.') + 1);
    const auto &buffers = t.id == 814 || t.id == 1680 ? SD_BUFFERS : HD_BUFFERS;
    auto of_field = [&](const DrawnList &d) { return d.variable.substr(d.variable.find('.') + 1) == member; };
    if (shown)
        return drawn_list(MENU_PAGES_TXT, pop, *shown, buffers);
    std::set<std::string> states;
    std::ifstream menu(MENU_PAGES_TXT);
    std::string line;
    const std::regex state(R"(state=([^\s\[\]]+(\[[^\]]*\])?))");
    while (std::getline(menu, line))
        if (line.rfind("pop " + pop + " ", 0) == 0)
            for (std::sregex_iterator i(line.begin(), line.end(), state), end; i != end; ++i)
                states.insert((*i)[1]);
    DrawnList all = drawn_list(MENU_PAGES_TXT, pop, states, buffers);
    if (of_field(all))
        return all;
    for (const std::string &one : states) {
        DrawnList d = drawn_list(MENU_PAGES_TXT, pop, {one}, buffers);
        if (of_field(d))
            return d;
    }
    return all;
}

// Every row whose value a menu page or a setup form shows, for each value in
// each state that changes its label: the word set through the remote port
// stores the value, the query answers the word, and the value's place as a
// number stores it too; a menu row's word is the
// label its list draws for the value in that state (START / STOP ON / OFF);
// a form row's word is the table's (the forms' boxes show them:
// FormRemoteWords.*); the words for some units in the state of those units
// (a 3G-SDI unit, the Dolby decoder, the 3G link).
TEST_F(RemoteSwitch, EveryRowAMenuOrAFormShowsAnswersTheLabelShownInEachState)
{
    const std::map<int, std::string> fields = dictionary_fields(PARAM_DICTIONARY_TSV);
    const auto lists = field_lists();
    int rows = 0, menus = 0;
    for (const TableRow &t : table_rows(REMOTE_FUNC_TSV)) {
        const bool form = t.source.rfind("form: ", 0) == 0;
        const auto shown_by = fields.count(t.id) ? lists.find(fields.at(t.id)) : lists.end();
        // A menu row: a list shows its field and the command set does not name its words.
        const bool menu = !form && shown_by != lists.end() && !keeps_own_words(t);
        // The MPEG blanking rows answer "ERR 3" to every set and query.
        if (t.handler != "c_core_rem_enum_func" || (!menu && !form) || t.id == 1584 || t.id == 1585)
            continue;
        const std::string pop = menu ? list_of(shown_by->second, t.id) : "";
        const REMOTE_FUNC_ST *row = nullptr;
        for (int i = 0; i < REMOTE_FUNC_TBL_COUNT && !row; i++)
            if (REMOTE_FUNC_TBL[i].e_num == t.id && t.command == REMOTE_FUNC_TBL[i].command)
                row = &REMOTE_FUNC_TBL[i];
        ASSERT_NE(row, nullptr) << t.command;
        SCOPED_TRACE(t.command + " " + std::to_string(t.id));
        rows++;
        menus += menu;
        // The states to draw the row in: those named above, else one.
        struct State {
            const std::set<std::string> *shown;
            Link link;
            std::string when;
        };
        std::vector<State> states;
        for (const ListState &l : LIST_STATES)
            if (l.id == t.id)
                states.push_back({&l.shown, l.link, l.when});
        if (states.empty())
            states.push_back({nullptr, SINGLE, ""});
        std::set<std::string> whens;
        for (const UnitWord &u : t.unit_words)
            whens.insert(u.when);
        for (const std::string &w : whens)
            if (!menu)
                states.push_back({nullptr, SINGLE, w});
        const T_AUDIO audio = win().pstAudio;
        const auto edition = manage.so_select;
        for (const State &st : states) {
            win().pstAudio = audio;
            const bool settable = shown_for(*row);
            if (st.when == "DOLBY" || st.when == "DOLBY_LIS") {
                T_AUDIO &a = win().pstAudio;  // an eight-channel unit decoding Dolby E, channels 1-8
                a.noCh = 0, a.dispCh = 0, a.mixMode = 0, a.audDolby = 0;
            }
            const int slot = row->e_num <= 662 ? 0 : win().pstDisplay.inputNo;
            last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat = st.link == LINK_3G ? 3 : st.link == SINGLE ? 0 : 1;
            manage.so_select = st.link == DUAL_11 ? 11 : edition;
            if (st.link == LINK_3G || st.when == "3G")
                last_mem->lstRealBoadId.idSlot[slot] = BOARD_3G_SDI;  // configured as an SDI unit
            const std::string &when = st.when;
            DrawnList drawn;
            if (menu) {
                drawn = drawn_for(t, pop, fields.at(t.id), st.shown);
                EXPECT_EQ(drawn.variable.substr(drawn.variable.find('.') + 1),
                          fields.at(t.id).substr(fields.at(t.id).find('.') + 1)) << "the list shows the row's field";
            }
            std::vector<std::string> shows;
            for (const auto &[v, label] : drawn.labels)
                if (v < (int)t.words.size())
                    shows.push_back(menu_word(label));
            const bool start_stop = std::set<std::string>(shows.begin(), shows.end()) ==
                                    std::set<std::string>{"START", "STOP"};
            // The values: all, or in the state of some units those their words name.
            std::vector<int> values;
            for (size_t n = 0; n < t.words.size(); n++)
                values.push_back(int(t.words.size() - 1 - n));  // from the other end, so that each set changes the value
            if (!menu && !when.empty()) {
                values.clear();
                for (const UnitWord &u : t.unit_words)
                    if (u.when == when)
                        values.insert(values.begin(), u.value);
            }
            for (const int v : values) {
                const std::string word = t.word(v, when);
                if (menu && drawn.labels.count(v)) {
                    std::string label = menu_word(drawn.labels.at(v));
                    if (start_stop)
                        label = label == "START" ? "ON" : "OFF";
                    EXPECT_EQ(word, label) << "the word of the value " << v << " is the label drawn";
                }
                std::vector<std::string> words = head(*row);
                words.push_back(word);
                const std::string answer = settable ? set(words) : "";
                words.back() = std::to_string(v);
                if (answer != "OK") {
                    // A value the window refuses: refused by its place alike; stored directly.
                    if (settable)
                        EXPECT_EQ(set(words), answer) << word;
                    GUI_MSG_UNI value = {};
                    value.sht_par = (int16_t)v;
                    const int r = c_core_parm_cont(PARM_REMOTE_SET, t.id, 0, 0, &value);
                    ASSERT_GE(r, 0) << word;
                    if (r == 3)
                        continue;  // a value of another channel group: no store holds it here
                }
                manage.comm->param[0].action = PARM_CHG_FREE;
                EXPECT_EQ(stored(t.id), v) << word;
                words.back() = "?";
                EXPECT_EQ(command(words, settable ? MSGID_REMOTE : MSGID_SNMP), word) << "value " << v;
                // A number still picks the value at its place (a word of digits is a word).
                if (answer != "OK" || word.find_first_not_of("0123456789") == std::string::npos)
                    continue;
                GUI_MSG_UNI other = {};
                other.sht_par = (int16_t)(v == 0 ? 1 : 0);
                ASSERT_GE(c_core_parm_cont(PARM_REMOTE_SET, t.id, 0, 0, &other), 0);
                words.back() = std::to_string(v);
                EXPECT_EQ(set(words), "OK") << "the place " << v;
                manage.comm->param[0].action = PARM_CHG_FREE;
                EXPECT_EQ(stored(t.id), v) << "the place " << v;
            }
            last_mem->lstRealBoadId.idSlot[slot] = last_mem->lstBoadId.idSlot[slot];
            last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat = 0;
            manage.so_select = edition;
        }
        win().pstAudio = audio;
    }
    EXPECT_EQ(rows, 333) << "rows whose value a menu page or a form shows";
    EXPECT_EQ(menus, 213) << "of them menu rows (the audio display mode, meter response and phones rows, the dump's "
                             "decoded dual-link views among them)";
}

// An eight-channel unit's Lissajous map stored for channels 1-8 while the
// window shows channels 9-16: the form and the meter show the same channel
// of 9-16, and so does the query; that word sets the form's value back.
TEST_F(RemoteSwitch, ALissajousMapOfChannels1To8AnswersAsTheFormShowsItWithChannels9To16)
{
    for (const char *name : {"AUDIO:LISSAJOU:MAP:SINGLE_R", "AUDIO:LISSAJOU:MAP:MULTI_L1",
                             "AUDIO:LISSAJOU:MAP:MULTI_R5"}) {
        SCOPED_TRACE(name);
        int id = -1;
        for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++)
            if (strcmp(REMOTE_FUNC_TBL[i].command, name) == 0)
                id = REMOTE_FUNC_TBL[i].e_num;
        show(BOARD_SDI, 3);
        last_mem->lstBoadId.idSlot[3] = BOARD_AUDIO_LOUD;
        T_AUDIO &a = win().pstAudio;
        a.noCh = 0, a.audDolby = 1, a.mixMode = 0;
        for (int16_t dispCh : {1, 0}) {
            a.dispCh = dispCh;
            GUI_MSG_UNI v = {};
            v.sht_par = 1;
            ASSERT_GE(c_core_parm_cont(PARM_REMOTE_SET, id, 0, 0, &v), 0);
            const std::string shown = dispCh ? "CH10" : "CH2";
            EXPECT_EQ(command({name, "?"}), shown);
            EXPECT_EQ(set({name, shown}), "OK");
            manage.comm->param[0].action = PARM_CHG_FREE;
            EXPECT_EQ(stored(id), dispCh ? 9 : 1);
        }
    }
}

// Every row that takes a channel word of the two groups (1-8 and 9-16;
// single channels CHn or pairs n/m), with either group of an eight-channel
// unit shown and a word of each group sent: a word of the group shown is
// taken as sent (the query answers it), one of the other group is refused
// with nothing stored. The rows of a sixteen-channel unit (named _16) take
// both groups' words as sent; the loudness maps' words name one value for
// both groups, CH10 CH2's, answered as the group shown names it. A
// sixteen-channel unit's window takes every row's words as sent or refuses
// the row.
TEST_F(RemoteSwitch, EveryMapRowRefusesTheOtherGroupsWordsOrTakesThemAsSent)
{
    auto place = [](const REMOTE_FUNC_ST &r, const std::string &w) {
        for (int k = 0; k < REMOTE_WORDS && r.parm_str[k] && r.parm_str[k][0]; k++)
            if (w == r.parm_str[k] && r.parm_when[k] == REMOTE_WHEN_ALWAYS)
                return k;
        return -1;
    };
    // A word of each group: the second channel or pair of the group.
    const std::vector<std::vector<std::string>> spellings = {{"CH2", "CH10"}, {"3/4", "11/12"}, {"3_4", "11_12"}};
    int rows = 0, refusals = 0;
    for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++) {
        const REMOTE_FUNC_ST &r = REMOTE_FUNC_TBL[i];
        const std::vector<std::string> *group = nullptr;
        for (const auto &g : spellings)
            if (r.func == c_core_rem_enum_func && place(r, g[0]) >= 0 && place(r, g[1]) >= 0)
                group = &g;
        if (!group)
            continue;
        SCOPED_TRACE(std::string(r.command) + " " + std::to_string(r.e_num));
        rows++;
        const bool one_value = r.parm_num[place(r, (*group)[0])] == r.parm_num[place(r, (*group)[1])];
        const bool sixteen = strstr(r.command, "_16") != nullptr;
        for (int16_t noCh : {0, 1})
            for (int16_t dispCh : {0, 1})
                for (int sent = 0; sent < 2; sent++) {
                    show(BOARD_AUDIO_LOUD, 3);
                    T_AUDIO &a = win().pstAudio;
                    a.noCh = noCh, a.dispCh = dispCh, a.audDolby = 1, a.mixMode = 0, a.inputSelect_A = 0;
                    const std::string word = (*group)[sent];
                    SCOPED_TRACE(word + (noCh ? " on a sixteen-channel unit," : "") + " with group " + std::to_string(dispCh));
                    const int16_t before = stored(r.e_num);
                    std::vector<std::string> words = head(r);
                    words.push_back(word);
                    const std::string answer = set(words);
                    manage.comm->param[0].action = PARM_CHG_FREE;
                    words.back() = "?";
                    const std::string now = command(words);
                    if (noCh == 0 && !sixteen && !one_value && sent != dispCh) {
                        EXPECT_EQ(answer, "at once: ERR 2") << "a word of the group not shown";
                        refusals++;
                    }
                    if (answer == "OK") {
                        EXPECT_EQ(now, one_value ? (*group)[dispCh] : word);
                    } else {
                        EXPECT_EQ(answer.rfind("at once: ERR", 0), 0u);
                        EXPECT_EQ(stored(r.e_num), before) << "a refusal stores nothing";
                        EXPECT_TRUE(noCh != 0 || sent != dispCh || sixteen) << "the group shown: " << answer;
                    }
                }
    }
    EXPECT_EQ(rows, 42) << "the surround, Lissajous, loudness, status and phones maps";
    EXPECT_EQ(refusals, 60);
}

// The log switch: ON makes the error log run (logLog 0), OFF stops it.
TEST_F(RemoteSwitch, LogOnStartsTheErrorLog)
{
    show(BOARD_SDI, 4);
    EXPECT_EQ(set({"STATUS:LOG:LOG", "ON"}), "OK");
    EXPECT_EQ(win().pstStatSdi.logLog, 0);
    EXPECT_EQ(command({"STATUS:LOG:LOG", "?"}), "ON");
    EXPECT_EQ(set({"STATUS:LOG:LOG", "OFF"}), "OK");
    EXPECT_EQ(win().pstStatSdi.logLog, 1);
    EXPECT_EQ(command({"STATUS:LOG:LOG", "?"}), "OFF");
}

namespace {

// The spellings the number rules read as n: decimal, signed, with a
// fraction, and octal with its leading 0 ("7", "+7", "7.0", "07").
std::vector<std::string> spellings(int n)
{
    char octal[16];
    snprintf(octal, sizeof octal, "0%o", n);
    return {std::to_string(n), "+" + std::to_string(n), std::to_string(n) + ".0", octal};
}

bool numeral(const char *w) { return *w && strspn(w, "0123456789") == strlen(w); }

}  // namespace

// Every generic row with words, in a window that takes its sets: each
// number (each word's place, each label of digits, one past the words) is
// one value however it is spelled, or refused alike; and the query's answer
// for each value, sent back, stores that value.
TEST_F(RemoteSwitch, EveryNumberIsOneValueHoweverSpelledAndEachAnswerSetsItsValueBack)
{
    auto put = [](int id, int16_t v) {
        GUI_MSG_UNI value = {};
        value.sht_par = v;
        return c_core_parm_cont(PARM_REMOTE_SET, id, 0, 0, &value);
    };
    int rows = 0, numbers = 0, answers = 0;
    for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++) {
        const REMOTE_FUNC_ST &r = REMOTE_FUNC_TBL[i];
        // SYS:UNIT:ERROR:SD_CABLE matches its words only, "8281" among them.
        if (r.func != c_core_rem_enum_func || !r.parm_str[0] || !r.parm_str[0][0] || strcmp(r.parm_str[0], "!") == 0 ||
            r.e_num == 314 || !shown_for(r))
            continue;
        SCOPED_TRACE(std::string(r.command) + " " + std::to_string(r.e_num));
        rows++;
        std::set<int> ns, values;
        int plain = 0;
        for (int k = 0; k < REMOTE_WORDS && r.parm_str[k] && r.parm_str[k][0]; k++) {
            if (r.parm_when[k] == REMOTE_WHEN_ALWAYS)
                plain++, values.insert(r.parm_num[k]);
            if (numeral(r.parm_str[k]))
                ns.insert(atoi(r.parm_str[k]));
        }
        for (int n = 0; n <= plain; n++)
            ns.insert(n);
        const int16_t before = stored(r.e_num);
        for (const int n : ns) {
            std::string first;
            int16_t first_stored = 0;
            for (const std::string &s : spellings(n)) {
                ASSERT_GE(put(r.e_num, before), 0);
                std::vector<std::string> words = head(r);
                words.push_back(s);
                const std::string answer = set(words);
                manage.comm->param[0].action = PARM_CHG_FREE;
                const int16_t now = stored(r.e_num);
                if (s == spellings(n)[0]) {
                    first = answer, first_stored = now;
                    continue;
                }
                EXPECT_EQ(answer, first) << s << " as " << n;
                EXPECT_EQ(now, first_stored) << s << " stores what " << n << " stores";
            }
            numbers++;
        }
        for (const int v : values) {
            if (put(r.e_num, (int16_t)v) != 0)
                continue;  // a value the window's channel group keeps elsewhere
            std::vector<std::string> words = head(r);
            words.push_back("?");
            const std::string shown = command(words);
            const int16_t other = (int16_t)(v == 0 ? 1 : 0);
            ASSERT_GE(put(r.e_num, other), 0);
            words.back() = shown;
            const std::string answer = set(words);
            manage.comm->param[0].action = PARM_CHG_FREE;
            if (answer == "OK") {
                // The phones' stored 4..9 all answer the pair the window takes instead of channels.
                if (r.e_num != 1264 || v <= 4) {
                    EXPECT_EQ(stored(r.e_num), v) << "the answer " << shown << " sent back";
                }
                words.back() = "?";
                EXPECT_EQ(command(words), shown);
                answers++;
            } else {
                EXPECT_EQ(stored(r.e_num), other) << "a refused " << shown << " stores nothing";
            }
        }
        put(r.e_num, before);
    }
    // The scale units of the colour matrices are words of their states, and
    // a value no list offers is answered but not taken.
    EXPECT_GE(rows, 468);
    EXPECT_GE(numbers, 2318);
    EXPECT_GE(answers, 1436);
}

// Every generic row, numeric or with words, in a window that takes its sets:
// a mistyped number (a second point, an exponent, a hexadecimal prefix, a
// second number) is refused and stores nothing, where it was read as the
// number before the mistake. A fraction is refused where the value is whole
// and taken as itself where it is not (a gain, a level in tenths): never as
// the whole number before it; "08" is 8 or refused, never 0. 7 spelled "7",
// "07", "+7" or "7.0" is one value, answered and stored alike.
TEST_F(RemoteSwitch, AMistypedNumberIsRefusedOnEveryRowAndStoresNothing)
{
    auto value = [](int id) {
        GUI_MSG_UNI v;
        memset(&v, 0, sizeof v);
        c_core_parm_cont(PARM_REMOTE_GET, id, 0, 0, &v);
        return std::string(reinterpret_cast<const char *>(&v), sizeof v.flt_par);
    };
    int rows = 0, fractions = 0;
    for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++) {
        const REMOTE_FUNC_ST &r = REMOTE_FUNC_TBL[i];
        if (r.func != c_core_rem_enum_func || !shown_for(r))
            continue;
        SCOPED_TRACE(std::string(r.command) + " " + std::to_string(r.e_num));
        rows++;
        const std::string before = value(r.e_num);
        // The answer to a set of the word and the value it stored; the value
        // before is put back.
        auto send = [&](const std::string &word) {
            std::vector<std::string> words = head(r);
            words.push_back(word);
            const std::string answer = set(words);
            manage.comm->param[0].action = PARM_CHG_FREE;
            const std::string now = value(r.e_num);
            GUI_MSG_UNI back;
            memset(&back, 0, sizeof back);
            memcpy(&back, before.data(), before.size());
            c_core_parm_cont(PARM_REMOTE_SET, r.e_num, 0, 0, &back);
            return std::make_pair(answer, now);
        };
        auto refused = [&](const std::pair<std::string, std::string> &sent) {
            return sent.first.rfind("at once: ERR", 0) == 0 && sent.second == before;
        };
        for (const char *typed : {"5.5.5", "1e1", "0x1", "2-1", "1.5+1", "7.0.0"})
            EXPECT_TRUE(refused(send(typed))) << typed << ": " << send(typed).first;
        const auto seven = send("7"), fraction = send("7.5"), eight = send("8"), octal = send("08");
        EXPECT_TRUE(refused(fraction) || (fraction.first == "OK" && fraction.second != seven.second))
            << "7.5: " << fraction.first;
        fractions += fraction.first == "OK";
        EXPECT_TRUE(refused(octal) || octal == eight) << "08: " << octal.first;
        for (const char *spelled : {"07", "+7", "7.0"})
            EXPECT_EQ(send(spelled), seven) << spelled << " is 7";
    }
    EXPECT_GE(rows, 600) << "the generic rows a window takes";
    EXPECT_GE(fractions, 9) << "the levels in tenths and the rows of a fraction that takes 7.5";
}

// A word that names a value only in another state (another unit, link or
// edition, the dump without frame capture), and a word or number whose
// value the state's list does not show: refused, nothing stored; in the
// state that shows it, taken.
TEST_F(RemoteSwitch, AWordOfAnotherStateIsRefusedAndStoresNothing)
{
    struct Case {
        const char *what, *command;
        int board;                      // slot 0's unit
        int16_t linkFormat, edition, det3gLevel;
        int16_t capture, waiting;       // capture mode (1 FRAME), a frame waiting to be stored
        const char *word;
        int16_t before;
        bool taken;
        int16_t after;                  // when taken
        int16_t matrix = 0;             // the waveform's colour matrix (0 YCbCr, 1 GBR, 2 RGB, 3 COMPOSITE)
        int stored_id = 0;              // the setting the list stores, when not the row's
    };
    const Case cases[] = {
        // The numeric scale units the colour matrix offers, and no other.
        {"GBR", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "255", 0, false, 0, 1},
        {"GBR", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "FF", 0, false, 0, 1},
        {"RGB", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "4", 0, false, 0, 2},
        {"RGB", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "5", 0, false, 0, 2},
        {"GBR", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "150%", 0, true, 3, 1},
        {"GBR", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "3", 0, true, 3, 1},
        {"GBR", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "1023", 0, true, 6, 1},
        {"YCbCr", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "1023", 0, true, 6, 0},
        {"YCbCr", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "3FF", 0, true, 7, 0},
        {"YCbCr", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "1023,255", 0, true, 8, 0},
        {"YCbCr", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "8", 0, true, 8, 0},
        {"YCbCr", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "150%", 0, false, 0, 0},
        {"YCbCr", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "255", 0, false, 0, 0},
        {"COMPOSITE", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "1023", 0, false, 0, 3},
        {"COMPOSITE", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "150%", 0, false, 0, 3},
        {"COMPOSITE", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "HD%,SD%", 0, true, 2, 3},
        {"3G-SDI unit, 3G link, YCbCr", "WFM:SCALE:UNIT", BOARD_3G_SDI, 3, 0, 0, 0, 0, "3FF", 0, true, 7, 0},
        {"3G-SDI unit, 3G link, GBR", "WFM:SCALE:UNIT", BOARD_3G_SDI, 3, 0, 0, 0, 0, "FF", 0, false, 0, 1},
        // The dump's DECIMAL view in editions 11 and 12 only (the store's check puts it back elsewhere).
        {"single link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 0, 0, 0, 0, 0, "DECIMAL", 0, false, 0},
        {"single link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 0, 0, 0, 0, 0, "3", 0, false, 0},
        {"single link, edition 11", "STATUS:DUMP:DISPLAY", BOARD_SDI, 0, 11, 0, 0, 0, "DECIMAL", 0, true, 3},
        {"single link, edition 12", "STATUS:DUMP:DISPLAY", BOARD_SDI, 0, 12, 0, 0, 0, "3", 0, true, 3},
        {"3G link, level A", "STATUS:DUMP:DISPLAY", BOARD_3G_SDI, 3, 0, 3, 0, 0, "DECIMAL", 0, false, 0},
        {"single link", "STATUS:DUMP:DISPLAY_DUAL", BOARD_SDI, 0, 0, 0, 0, 0, "5", 0, false, 0},
        // A dual link's DISPLAY list in editions 11 and 12: the decoded views, link x 3 + number format.
        {"dual link, edition 11", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 11, 0, 0, 0, "LINK_A_(D)", 0, true, 1, 0, 1120},
        {"dual link, edition 11", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 11, 0, 0, 0, "LINK_B_(B)", 0, true, 3, 0, 1120},
        {"dual link, edition 12", "STATUS:DUMP:DISPLAY", BOARD_SDI, 2, 12, 0, 0, 0, "LINK_A/B_(H)", 0, true, 8, 0, 1120},
        {"dual link, edition 11", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 11, 0, 0, 0, "7", 0, true, 7, 0, 1120},
        {"dual link, edition 11", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 11, 0, 0, 0, "DECIMAL", 0, false, 0, 0, 1120},
        {"dual link, edition 11", "STATUS:DUMP:DISPLAY_DUAL", BOARD_SDI, 1, 11, 0, 0, 0, "LINK_B_(H)", 0, true, 5},
        {"dual link", "STATUS:DUMP:DISPLAY_DUAL", BOARD_SDI, 1, 0, 0, 0, 0, "LINK_B_(H)", 0, false, 0},
        // The USER DATA1 page offers no DISPLAY key.
        {"single link", "STATUS:ANC:ARIB:USER_DATA:DISP", BOARD_SDI, 0, 0, 0, 0, 0, "DUMP", 0, false, 0},
        {"single link", "STATUS:ANC:ARIB:USER_DATA:DISP", BOARD_SDI, 0, 0, 0, 0, 0, "TEXT", 1, false, 0},
        {"plain SDI unit", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "V", 1, false, 0},
        {"plain SDI unit", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "%", 1, false, 0},
        {"plain SDI unit", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, "HDV,SDV", 0, true, 1},
        {"3G-SDI unit, single link", "WFM:SCALE:UNIT", BOARD_3G_SDI, 0, 0, 0, 0, 0, "V", 1, false, 0},
        {"3G-SDI unit, 3G link", "WFM:SCALE:UNIT", BOARD_3G_SDI, 3, 0, 0, 0, 0, "V", 2, true, 0},
        {"3G-SDI unit, 3G link", "WFM:SCALE:UNIT", BOARD_3G_SDI, 3, 0, 0, 0, 0, "HDV,SD%", 2, true, 0},
        {"3G-SDI unit, 3G link", "WFM:SCALE:UNIT", BOARD_3G_SDI, 3, 0, 0, 0, 0, "HDV,SDV", 0, false, 0},
        {"3G-SDI unit, 3G link", "WFM:SCALE:UNIT", BOARD_3G_SDI, 3, 0, 0, 0, 0, "01", 0, false, 0},
        {"single link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 0, 0, 0, 0, 0, "LINK_B", 0, false, 0},
        {"single link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 0, 0, 0, 0, 0, "STREAM_1/2", 0, false, 0},
        {"dual link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 0, 0, 0, 0, "DECIMAL", 0, false, 0},
        {"dual link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 0, 0, 0, 0, "+3", 0, false, 0},
        {"dual link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 0, 0, 0, 0, "STREAM_1/2", 0, false, 0},
        {"dual link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 0, 0, 0, 0, "LINK_B_(B)", 0, false, 0},
        {"dual link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 0, 0, 0, 0, "LINK_B", 0, true, 1},
        {"dual link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 0, 0, 0, 0, "BINARY", 0, true, 2},
        {"dual link, edition 11", "STATUS:DUMP:DISPLAY", BOARD_SDI, 1, 11, 0, 0, 0, "LINK_B", 0, false, 0},
        {"3G link's two streams", "STATUS:DUMP:DISPLAY", BOARD_3G_SDI, 3, 0, 2, 0, 0, "DECIMAL", 0, false, 0},
        {"3G link's two streams", "STATUS:DUMP:DISPLAY", BOARD_3G_SDI, 3, 0, 2, 0, 0, "LINK_A/B", 0, false, 0},
        {"3G link's two streams", "STATUS:DUMP:DISPLAY", BOARD_3G_SDI, 3, 0, 2, 0, 0, "STREAM_2", 0, true, 1},
        {"3G link, level A", "STATUS:DUMP:DISPLAY", BOARD_3G_SDI, 3, 0, 3, 0, 0, "STREAM_2", 0, false, 0},
        {"single link", "STATUS:ANC:FORMAT_ID:DUAL:LINK", BOARD_SDI, 0, 0, 0, 0, 0, "STREAM_2", 0, false, 0},
        {"dual link", "STATUS:ANC:FORMAT_ID:DUAL:LINK", BOARD_SDI, 1, 0, 0, 0, 0, "STREAM_2", 0, false, 0},
        {"3G link", "STATUS:ANC:FORMAT_ID:DUAL:LINK", BOARD_3G_SDI, 3, 0, 2, 0, 0, "STREAM_2", 0, true, 1},
        {"single link", "STATUS:EXTREF:REFERENCE", BOARD_SDI, 0, 0, 0, 0, 0, "LINK_A", 0, false, 0},
        {"dual link", "STATUS:EXTREF:REFERENCE", BOARD_SDI, 1, 0, 0, 0, 0, "LINK_A", 0, true, 1},
        {"3G link", "STATUS:EXTREF:REFERENCE", BOARD_3G_SDI, 3, 0, 2, 0, 0, "LINK_A", 0, true, 1},
        {"screen capture", "STATUS:DUMP:MODE", BOARD_SDI, 0, 0, 0, 0, 0, "FRM_CAP", 0, false, 0},
        {"screen capture", "STATUS:DUMP:MODE", BOARD_SDI, 0, 0, 0, 0, 0, "2", 0, false, 0},
        {"frame capture, a frame waiting", "STATUS:DUMP:MODE", BOARD_SDI, 0, 0, 0, 1, 1, "FRM_CAP", 0, false, 0},
        {"frame capture", "STATUS:DUMP:MODE", BOARD_SDI, 0, 0, 0, 1, 0, "FRM_CAP", 0, true, 2},
        {"frame capture", "STATUS:DUMP:MODE", BOARD_SDI, 0, 0, 0, 1, 0, "HOLD", 0, true, 1},
    };
    const auto edition = manage.so_select;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.word + ", " + c.what);
        const REMOTE_FUNC_ST *row = nullptr;
        for (int i = 0; i < REMOTE_FUNC_TBL_COUNT && !row; i++)
            if (strcmp(REMOTE_FUNC_TBL[i].command, c.command) == 0)
                row = &REMOTE_FUNC_TBL[i];
        ASSERT_NE(row, nullptr);
        show(c.board, row->e_num == 699 ? 0 : 4);
        T_SDI_CONFIG &config = last_mem->lstConfigInput[0].pstSdiConfig;
        config.linkFormat = c.linkFormat, config.manualFormat = 0;
        manage.comm->det3gLevel[0] = c.det3gLevel;
        manage.so_select = c.edition;
        last_mem->lstCapture.target = c.capture;
        win().pstWfm.inputCh = 0;
        win().pstWfm.clrMatrix = c.matrix;
        manage.comm->frmCapStoreEnable[0][0] = (char)c.waiting;
        const int id = c.stored_id ? c.stored_id : row->e_num;
        GUI_MSG_UNI v = {};
        v.sht_par = c.before;
        ASSERT_EQ(c_core_parm_cont(PARM_REMOTE_SET, row->e_num, 0, 0, &v), 0);
        ASSERT_EQ(c_core_parm_cont(PARM_REMOTE_SET, id, 0, 0, &v), 0);
        EXPECT_EQ(set({c.command, c.word}), c.taken ? "OK" : "at once: ERR 2");
        manage.comm->param[0].action = PARM_CHG_FREE;
        EXPECT_EQ(stored(id), c.taken ? c.after : c.before);
        if (id != row->e_num)
            EXPECT_EQ(stored(row->e_num), c.before) << "the row's own setting is left";
        if (!c.taken) {
            const std::string answer = command({c.command, "?"});
            EXPECT_NE(answer, c.word) << "a word the window does not show is not answered";
        }
    }
    manage.so_select = edition;
    manage.comm->frmCapStoreEnable[0][0] = 0;
    win().pstWfm.clrMatrix = 0;
}

// The lists whose lines follow the unit's kind and link, the colour matrix
// and the edition, in each state the display program draws them in
// (MenuRemoteWords.EachStateDrawsTheWordsTheRemoteAnswersInIt: the table's
// words of a state are the labels drawn there): every value the state's
// list shows is set by its word and by its number, stored and answered by
// its word; every other value is refused by both, nothing stored.
TEST_F(RemoteSwitch, EachListStateTakesWhatItShowsAndRefusesTheRest)
{
    struct Case {
        const char *what, *command;
        int board;  // slot 0's unit
        int16_t mode, linkFormat, det3gLevel, edition, matrix;
        std::set<std::string> whens;
        int stored_id = 0;  // the setting the list stores, when not the row's
    };
    const Case cases[] = {
        {"SDI unit, GBR", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 1, {"SCALE_GBR"}},
        {"SDI unit, RGB", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 2, {"SCALE_GBR"}},
        {"SDI unit, YCbCr", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 0, {"SCALE_YCBCR"}},
        {"SDI unit, COMPOSITE", "WFM:SCALE:UNIT", BOARD_SDI, 0, 0, 0, 0, 3, {}},
        {"3G-SDI unit, 3G link, GBR", "WFM:SCALE:UNIT", BOARD_3G_SDI, 0, 3, 0, 0, 1, {"3G_SCALE", "SCALE_GBR"}},
        {"3G-SDI unit, dual link, YCbCr", "WFM:SCALE:UNIT", BOARD_3G_SDI, 0, 1, 0, 0, 0, {"3G_SCALE", "SCALE_YCBCR"}},
        {"3G-SDI unit, 3G link, COMPOSITE", "WFM:SCALE:UNIT", BOARD_3G_SDI, 0, 3, 0, 0, 3, {"3G_SCALE"}},
        {"MPEG unit, GBR", "WFM:SCALE:UNIT", BOARD_MPEG, 0, 0, 0, 0, 1, {"SCALE_GBR"}},
        {"MPEG unit, YCbCr", "WFM:SCALE:UNIT", BOARD_MPEG, 0, 0, 0, 0, 0, {"SCALE_YCBCR"}},
        {"MPEG unit, COMPOSITE", "WFM:SCALE:UNIT", BOARD_MPEG, 0, 0, 0, 0, 3, {}},
        {"single link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 4, 0, 0, 0, 0, {"OTHER_EDITION"}},
        {"single link, edition 11", "STATUS:DUMP:DISPLAY", BOARD_SDI, 4, 0, 0, 11, 0, {}},
        {"3G link, level B", "STATUS:DUMP:DISPLAY", BOARD_3G_SDI, 4, 3, 2, 0, 0, {"3G_STREAMS", "OTHER_EDITION"}},
        {"3G link, level A, edition 12", "STATUS:DUMP:DISPLAY", BOARD_3G_SDI, 4, 3, 3, 12, 0, {}},
        {"dual link", "STATUS:DUMP:DISPLAY", BOARD_SDI, 4, 1, 0, 0, 0, {"DUAL_LINK", "OTHER_EDITION"}},
        {"dual link, edition 11", "STATUS:DUMP:DISPLAY", BOARD_SDI, 4, 1, 0, 11, 0, {"DUAL_LINK_11"}, 1120},
        {"dual link, edition 11", "STATUS:DUMP:DISPLAY_DUAL", BOARD_SDI, 4, 1, 0, 11, 0, {"DUAL_LINK_11"}},
    };
    const std::vector<TableRow> rows = table_rows(REMOTE_FUNC_TSV);
    const auto edition = manage.so_select;
    int taken = 0, refusedValues = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + ", " + c.what);
        show(c.board, c.mode);
        const bool mpeg = c.board == BOARD_MPEG;
        const REMOTE_FUNC_ST *row = nullptr;
        for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++)
            if (strcmp(REMOTE_FUNC_TBL[i].command, c.command) == 0 && (REMOTE_FUNC_TBL[i].e_num >= 1557) == mpeg)
                row = &REMOTE_FUNC_TBL[i];
        ASSERT_NE(row, nullptr);
        const int id = c.stored_id ? c.stored_id : row->e_num;
        const TableRow *t = nullptr;
        for (const TableRow &r : rows)
            if (r.id == id)
                t = &r;
        ASSERT_NE(t, nullptr);
        T_SDI_CONFIG &config = last_mem->lstConfigInput[0].pstSdiConfig;
        config.linkFormat = c.linkFormat, config.manualFormat = 0;
        manage.comm->det3gLevel[0] = c.det3gLevel;
        manage.so_select = c.edition;
        (mpeg ? win().pstMpegWfm.clrMatrix : win().pstWfm.clrMatrix) = c.matrix;
        size_t values = t->words.size();
        for (const UnitWord &u : t->unit_words)
            values = std::max(values, (size_t)u.value + 1);
        for (size_t v = 0; v < values; v++) {
            const std::string word = t->word_in(v, c.whens);
            for (const std::string &spoken : {word, std::to_string(v)}) {
                SCOPED_TRACE("the value " + std::to_string(v) + " as " + spoken);
                const int16_t other = (int16_t)(v == 0 ? 1 : 0);
                GUI_MSG_UNI o = {};
                o.sht_par = other;
                ASSERT_EQ(c_core_parm_cont(PARM_REMOTE_SET, id, 0, 0, &o), 0);
                const bool shown = t->taken(v, c.whens);
                EXPECT_EQ(set({c.command, spoken}), shown ? "OK" : "at once: ERR 2");
                manage.comm->param[0].action = PARM_CHG_FREE;
                EXPECT_EQ(stored(id), shown ? (int16_t)v : other);
                if (shown)
                    EXPECT_EQ(command({c.command, "?"}), word) << "answered as the list shows it";
                (shown ? taken : refusedValues)++;
            }
        }
    }
    manage.so_select = edition;
    win().pstWfm.clrMatrix = win().pstMpegWfm.clrMatrix = 0;
    last_mem->lstConfigInput[0].pstSdiConfig = {};
    EXPECT_GE(taken, 100);
    EXPECT_GE(refusedValues, 60);
}

// The 3G-SDI unit's automatic detection decides its link format: a remote
// set of another one would be undone at the next look at the input (and the
// display program would meanwhile reset the window's scale unit), so it is
// refused with nothing stored, and the one in force answered OK without
// applying the unit's record again (which would restart the detection);
// under a manual format, and on the SDI unit, the link format is the user's.
TEST_F(RemoteSwitch, ALinkFormatTheDetectionWouldNotKeepIsRefused)
{
    struct Case {
        const char *what;
        int board;
        int16_t manualFormat;
        const char *word;
        bool taken;
        int16_t after;
    };
    const Case cases[] = {
        {"3G-SDI unit, automatic", BOARD_3G_SDI, 0, "3G", false, 0},
        {"3G-SDI unit, automatic", BOARD_3G_SDI, 0, "DUAL", false, 0},
        {"3G-SDI unit, automatic", BOARD_3G_SDI, 0, "2", false, 0},
        {"3G-SDI unit, automatic, the format in force", BOARD_3G_SDI, 0, "SINGLE", true, 0},
        {"3G-SDI unit, manual format", BOARD_3G_SDI, 1, "DUAL", true, 1},
        {"SDI unit, automatic", BOARD_SDI, 0, "DUAL", true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.word);
        show(c.board, 0);
        T_SDI_CONFIG &config = last_mem->lstConfigInput[0].pstSdiConfig;
        config.linkFormat = 0, config.manualFormat = c.manualFormat;
        win().pstWfm.scaleUnit = 1;
        manage.comm->param[0].action = PARM_CHG_FREE;
        const bool kept = c.board == BOARD_3G_SDI && c.manualFormat == 0;  // answered at once, nothing to carry out
        EXPECT_EQ(set({"SYS:UNIT:LINK_FORMAT", "1", c.word}), !c.taken ? "at once: ERR 2" : kept ? "at once: OK" : "OK");
        EXPECT_EQ(config.linkFormat, c.after);
        if (!c.taken || kept)
            EXPECT_EQ(manage.comm->param[0].action, PARM_CHG_FREE)
                << "no change for the display program to show, no unit record applied again";
        manage.comm->param[0].action = PARM_CHG_FREE;
        EXPECT_EQ(command({"SYS:UNIT:LINK_FORMAT", "1", "?"}), c.after == 0 ? "SINGLE" : "DUAL");
        EXPECT_EQ(win().pstWfm.scaleUnit, 1);
    }
    last_mem->lstConfigInput[0].pstSdiConfig = {};
}

// The rows whose words the command set leaves to the menus take the labels
// their menu shows and answer them (the labels themselves: the agreement
// test above); the words they had before stay taken and answer the label.
TEST_F(RemoteSwitch, RowsTakeTheirMenusLabelsAndTheirOldWords)
{
    struct Case {
        const char *command;
        int board;
        int16_t mode, dispCh;
        const char *word;
        int16_t stored;
        const char *answer;  // null: refused, nothing stored (a value the list does not offer)
    };
    const Case cases[] = {
        {"AUDIO:PHONES:LCH_16_A", BOARD_SDI, 3, 0, "8", 0, nullptr},
        {"AUDIO:PHONES:LCH_16_A", BOARD_SDI, 3, 0, "15", 0, nullptr},
        {"AUDIO:METER:RESPONSE_OLD", BOARD_SDI, 3, 0, "VU+TRUE", 2, "VU+TRUE"},
        {"AUDIO:METER:RESPONSE_OLD", BOARD_SDI, 3, 0, "VU_TRUE_PEAK", 2, "VU+TRUE"},
        {"AUDIO:METER:RESPONSE_OLD", BOARD_SDI, 3, 0, "VU_PPM", 3, "VU+PPM"},
        {"AUDIO:METER:RESPONSE", BOARD_SDI, 3, 0, "VU+PPM", 3, "VU+PPM"},
        {"AUDIO:DISPLAY_MODE_8", BOARD_SDI, 3, 0, "SURROUND", 1, "SURROUND"},
        {"AUDIO:DISPLAY_MODE_8", BOARD_SDI, 3, 0, "S_IMAGE", 1, "SURROUND"},
        {"AUDIO:DISPLAY_MODE", BOARD_SDI, 3, 0, "SURROUND", 1, "SURROUND"},
        {"AUDIO:PHONES:LCH_8", BOARD_SDI, 3, 0, "3/4", 1, "3/4"},
        {"AUDIO:PHONES:LCH_8", BOARD_SDI, 3, 0, "7_8", 3, "7/8"},
        {"AUDIO:PHONES:LCH_8", BOARD_SDI, 3, 1, "11/12", 1, "11/12"},
        {"AUDIO:PHONES:L_R_CH", BOARD_SDI, 3, 0, "5/6", 2, "5/6"},
        {"AUDIO:PHONES:LCH_16", BOARD_SDI, 3, 0, "15/16", 7, "15/16"},
        {"AUDIO:PHONES:LCH_16", BOARD_SDI, 3, 0, "13_14", 6, "13/14"},
        {"AUDIO:PHONES:LCH_16_A", BOARD_SDI, 3, 0, "5/6", 2, "5/6"},
        {"AUDIO:PHONES:LCH_16_A", BOARD_SDI, 3, 0, "1_2", 0, "1/2"},
        {"PICTURE:SIZE", BOARD_MPEG, 2, 0, "FIT", 0, "FIT"},
        {"PICTURE:SIZE", BOARD_MPEG, 2, 0, "FULL_FRM", 0, nullptr},  // the MPEG list withholds it
        {"PICTURE:SIZE", BOARD_MPEG, 2, 0, "FULL", 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.word);
        show(c.board, c.mode);
        last_mem->lstBoadId.idSlot[3] = BOARD_AUDIO;  // an eight-channel audio unit
        win().pstAudio.noCh = 0, win().pstAudio.dispCh = c.dispCh;
        const REMOTE_FUNC_ST *row = nullptr;
        for (int i = 0; i < REMOTE_FUNC_TBL_COUNT; i++)
            if (strcmp(REMOTE_FUNC_TBL[i].command, c.command) == 0 &&
                (c.board != BOARD_MPEG || REMOTE_FUNC_TBL[i].e_num >= 1557))
                row = &REMOTE_FUNC_TBL[i];
        ASSERT_NE(row, nullptr);
        const bool front_end = row->func != c_core_rem_enum_func;
        const int id = front_end ? (c.word[0] == 'V' ? 1216 : c.word[0] == 'S' ? 1213 : 1232) : row->e_num;
        GUI_MSG_UNI v = {};
        v.sht_par = c.stored == 0 ? 1 : 0;
        ASSERT_EQ(c_core_parm_cont(PARM_REMOTE_SET, id, 0, 0, &v), 0);
        EXPECT_EQ(set({c.command, c.word}), c.answer ? "OK" : "at once: ERR 2");
        manage.comm->param[0].action = PARM_CHG_FREE;
        EXPECT_EQ(stored(id), c.answer ? c.stored : v.sht_par);
        if (c.answer)
            EXPECT_EQ(command({c.command, "?"}), c.answer);
    }
}
