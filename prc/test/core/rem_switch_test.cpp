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
#include "audio_data.h"
#include "c_core_param.h"
#include "param_dictionary.h"
#include "rem_fixture.h"

namespace {

// A menu label as a remote word: blanks trimmed, upper case, inner blanks
// "_", a leading minus "M" (-60dBFS is M60DBFS: a word the number rule
// cannot read).
std::string word_of(const std::string &label)
{
    const size_t a = label.find_first_not_of(' '), b = label.find_last_not_of(' ');
    std::string w = a == std::string::npos ? "" : label.substr(a, b - a + 1);
    for (char &c : w)
        c = c == ' ' ? '_' : (char)toupper((unsigned char)c);
    if (!w.empty() && w[0] == '-')
        w[0] = 'M';
    return w;
}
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

// The labels of the values 0, 1, ... of a menu list and the id of the field it
// edits (the MPEG status pages show the log fields of tStatusD).
struct MenuList {
    std::vector<std::string> labels;
    int stored_id;
};

// Parameter id -> the first menu list that shows its field. Menu variables
// name the display program's records.
std::map<int, MenuList> menu_labels()
{
    const std::map<std::string, std::vector<std::string>> records = {
        {"tStatusD", {"pstStatSdi", "pstMpegStatus"}}, {"tAudioD", {"pstAudio"}},
        {"tAudioConfigD", {"pstAudConfig"}},           {"tCaptureD", {"lstCapture"}},
        {"tCsPicD", {"pstAnalogPicture"}},             {"tCsStatD", {"pstAnalogStat"}},
        {"tCsVecD", {"pstAnalogVector"}},              {"tCsWfmD", {"pstAnalogWfm"}},
        {"tDisplay", {"pstDisplay"}},                  {"tEyeD", {"pstEye"}},
        {"tMpegConfigD", {"pstMpegConfig"}},           {"tMpegPicD", {"pstMpegPicture"}},
        {"tMpegStatD", {"pstMpegStatus"}},             {"tMpegVecD", {"pstMpegVector"}},
        {"tMpegWfmD", {"pstMpegWfm"}},                 {"tPanel", {"lstPanel"}},
        {"tPictureD", {"pstPicture"}},                 {"tSystemD", {"lstSystem"}},
        {"tVectorD", {"pstVector"}},                   {"tWaveD", {"pstWfm"}},
    };
    std::map<std::string, int> ids;  // dictionary field -> id
    std::ifstream dict(PARAM_DICTIONARY_TSV);
    std::string line;
    while (std::getline(dict, line)) {
        std::istringstream f(line);
        std::string id, area, field;
        if (std::getline(f, id, '\t') && std::getline(f, area, '\t') && std::getline(f, field, '\t') &&
            !id.empty() && isdigit((unsigned char)id[0]))
            ids[field] = std::stoi(id);
    }
    std::map<int, MenuList> out;
    const std::regex pop(R"(^pop \S+ var=(\w+)\.(\w+) .*\bmin=0\b[^:]*: (.*)$)"), label(R"re((\[[^\]]*\])?"([^"]*)")re");
    std::ifstream menu(MENU_PAGES_TXT);
    while (std::getline(menu, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, pop) || !records.count(m[1]))
            continue;
        std::vector<std::string> labels;
        const std::string list = m[3];
        for (std::sregex_iterator l(list.begin(), list.end(), label), end; l != end; ++l)
            labels.push_back((*l)[2]);
        if (labels.size() < 2)
            continue;
        const std::vector<std::string> &recs = records.at(m[1]);
        const auto edited = ids.find(recs[0] + "." + std::string(m[2]));
        for (const std::string &rec : recs) {
            const auto id = ids.find(rec + "." + std::string(m[2]));
            if (id != ids.end() && !out.count(id->second))
                out[id->second] = {labels, edited != ids.end() ? edited->second : id->second};
        }
    }
    return out;
}

// A generic row of two words, for 0 and 1.
bool switch_row(const REMOTE_FUNC_ST &r)
{
    return r.func == c_core_rem_enum_func && r.parm_str[0] && r.parm_str[0][0] && r.parm_str[1] &&
           r.parm_str[1][0] && (!r.parm_str[2] || !r.parm_str[2][0]) && r.parm_num[0] == 0 && r.parm_num[1] == 1;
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
                                                                             BOARD_AUDIO_LOUD, BOARD_EYE};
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
            if (!row.named)
                EXPECT_EQ(c.word, word_of(c.label)) << "the form's label as a remote word";
            if (menu != lists.end())
                EXPECT_EQ(word_of(menu->second.labels[v]), c.word) << "the menu's label of " << v;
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
