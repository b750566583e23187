// The remote words of labels, the remote table's rows as written in
// remote_func_tbl.tsv and the menu lists of the display program's records:
// what the tests of the remote words compare, shared by c_core's and the
// display program's side.

#pragma once

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A menu label as a remote word: blanks trimmed, upper case, inner blanks
// "_", a leading minus "M" (-60dBFS is M60DBFS: a word the number rule
// cannot read); a note in parentheses stays (the menu draws it).
inline std::string menu_word(const std::string &label)
{
    const size_t a = label.find_first_not_of(' '), b = label.find_last_not_of(' ');
    std::string w = a == std::string::npos ? "" : label.substr(a, b - a + 1);
    for (char &c : w)
        c = c == ' ' ? '_' : (char)toupper((unsigned char)c);
    if (!w.empty() && w[0] == '-')
        w[0] = 'M';
    return w;
}

// A form's label as a remote word: a note in parentheses after it left out
// ("Segmented Frame(PsF)", "D-VITC(only SD)"), the rest as a menu label.
inline std::string word_of(const std::string &label)
{
    std::string l = label;
    const size_t open = l.find('(');
    if (open != std::string::npos && open > 0 && l.back() == ')')
        l.erase(open);
    return menu_word(l);
}

// A row of the remote table's source: its words for every unit (their
// place is their value) and those for some units, and where it comes from.
struct UnitWord {
    std::string word, when;
    int value;
};
struct TableRow {
    std::string command, handler, source;
    int id = -1;
    std::vector<std::string> words;
    std::vector<UnitWord> unit_words;
    std::map<size_t, std::set<std::string>> hidden;  // place -> the states whose list does not show its value
    // The word a query answers for `value` on the units `when` names ("" all).
    std::string word(size_t value, const std::string &when) const { return word_in(value, {when}); }
    // The same where the states `whens` all hold: the first word of one of
    // them for the value, else the word at its place.
    std::string word_in(size_t value, const std::set<std::string> &whens) const
    {
        for (const UnitWord &u : unit_words)
            if (whens.count(u.when) && u.value == int(value))
                return u.word;
        return value < words.size() ? words[value] : "";
    }
    // Whether a set takes `value` where the states `whens` hold: by a word of
    // one of them, or by the word at its place unless its value is hidden in
    // one of them or in every state (ANY).
    bool taken(size_t value, const std::set<std::string> &whens) const
    {
        for (const UnitWord &u : unit_words)
            if (whens.count(u.when) && u.value == int(value))
                return true;
        if (value >= words.size())
            return false;
        const auto h = hidden.find(value);
        if (h == hidden.end())
            return true;
        for (const std::string &s : h->second)
            if (s == "ANY" || whens.count(s))
                return false;
        return true;
    }
};

inline std::vector<TableRow> table_rows(const std::string &path)
{
    std::vector<TableRow> out;
    std::ifstream f(path);
    std::string line;
    bool header = true;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> col;
        std::istringstream s(line);
        for (std::string c; std::getline(s, c, '\t');)
            col.push_back(c);
        if (header || col.size() < 6) {
            header = false;
            continue;
        }
        TableRow r{col[0], col[3], col[5], std::stoi(col[2]), {}, {}, {}};
        std::istringstream w(col[4]);
        for (std::string word; std::getline(w, word, '|');) {
            const size_t eq = word.find('='), at = word.find('@');
            if (at == std::string::npos) {
                std::istringstream states(word);
                std::string state;
                std::getline(states, state, '~');
                while (std::getline(states, state, '~'))
                    r.hidden[r.words.size()].insert(state);
                r.words.push_back(word.substr(0, std::min(eq, word.find('~'))));
            }
            else
                r.unit_words.push_back({word.substr(0, eq), word.substr(at + 1), std::stoi(word.substr(eq + 1, at - eq - 1))});
        }
        out.push_back(r);
    }
    return out;
}

// The rows that keep the command set's own words, not a form's labels: the
// telling rows, those of the manual format's words, and those whose labels
// the number rule would read (their source says they keep their numbers).
inline bool keeps_own_words(const TableRow &r)
{
    return r.source == "telling row" || r.source.rfind("manual format words", 0) == 0 ||
           r.source.find("keeps its numbers") != std::string::npos;
}

// The labels of the values 0, 1, ... of a menu list and the id of the field it
// edits (the MPEG status pages show the log fields of tStatusD).
struct MenuList {
    std::vector<std::string> labels;
    int stored_id;
};

// Parameter id -> its field in the parameter dictionary.
inline std::map<int, std::string> dictionary_fields(const std::string &dictionary)
{
    std::map<int, std::string> out;
    std::ifstream dict(dictionary);
    std::string line;
    while (std::getline(dict, line)) {
        std::istringstream f(line);
        std::string id, area, field;
        if (std::getline(f, id, '\t') && std::getline(f, area, '\t') && std::getline(f, field, '\t') &&
            !id.empty() && isdigit((unsigned char)id[0]))
            out[std::stoi(id)] = field;
    }
    return out;
}

// Parameter id -> the first menu list that shows its field. Menu variables
// name the display program's records.
// The display program's menu records -> the parameter store's records.
inline const std::map<std::string, std::vector<std::string>> &menu_records()
{
    static const std::map<std::string, std::vector<std::string>> records = {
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
    return records;
}

inline std::map<int, MenuList> menu_labels(const std::string &menu_pages, const std::string &dictionary)
{
    const auto &records = menu_records();
    std::map<std::string, int> ids;  // dictionary field -> id
    for (const auto &[id, field] : dictionary_fields(dictionary))
        ids[field] = id;
    std::string line;
    std::map<int, MenuList> out;
    const std::regex pop(R"(^pop \S+ var=(\w+)\.(\w+) .*\bmin=0\b[^:]*: (.*)$)"), label(R"re((\[[^\]]*\])?"([^"]*)")re");
    std::ifstream menu(menu_pages);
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

// One pop-up list of the menu source as the menu engine numbers it while
// the states `shown` are 0: a line whose state is not shown is removed, the
// others are numbered in order, a withheld one keeps its number but draws no
// label; the list's variable is the first numbered line's. `buffers` gives
// the text the display program writes into a run-time line.
struct DrawnList {
    std::string variable;                   // "tWaveD.persist"
    std::map<int, std::string> labels;      // number -> label drawn
    int numbered = 0;
};
inline DrawnList drawn_list(const std::string &menu_pages, const std::string &pop, const std::set<std::string> &shown,
                            const std::map<std::string, std::string> &buffers = {})
{
    std::ifstream menu(menu_pages);
    std::string line;
    std::map<std::string, std::string> value_vars;  // value NAME -> var
    std::string header, list;
    const std::regex value_row(R"(^value (\S+) var=(\S+))");
    while (std::getline(menu, line)) {
        std::smatch m;
        if (std::regex_search(line, m, value_row))
            value_vars[m[1]] = m[2];
        if (line.rfind("pop " + pop + " ", 0) == 0) {
            const size_t colon = line.find(": ");
            header = line.substr(0, colon), list = line.substr(colon + 2);
        }
    }
    auto attr = [](const std::string &text, const std::string &name) {
        std::smatch m;
        const std::regex r("\\b" + name + "=([^\\s\\[\\]]+(\\[[^\\]]*\\])?)");
        return std::regex_search(text, m, r) ? std::string(m[1]) : std::string();
    };
    const std::string base_state = attr(header, "state").empty() ? "STATE_ON" : attr(header, "state");
    const std::string base_var = attr(header, "value").empty() ? attr(header, "var") : value_vars[attr(header, "value")];
    DrawnList out;
    const std::regex item(R"re((!?)(\[((?:[^\[\]]|\[[^\]]*\])*)\])?(?:"([^"]*)"|`([^`]*)`))re");
    for (std::sregex_iterator i(list.begin(), list.end(), item), end; i != end; ++i) {
        const std::string attrs = (*i)[3];
        const std::string state = attr(attrs, "state").empty() ? base_state : attr(attrs, "state");
        if (state != "STATE_ON" && !shown.count(state))
            continue;
        if (out.numbered == 0)
            out.variable = attr(attrs, "value").empty() ? base_var : value_vars[attr(attrs, "value")];
        const int number = out.numbered++;
        if ((*i)[1] == "!")
            continue;
        std::string text = (*i)[4];
        if ((*i)[5].matched) {
            const std::string name = std::string((*i)[5]).substr(0, std::string((*i)[5]).find('['));
            const auto b = buffers.find(name);
            if (b == buffers.end())
                continue;  // a name the user gives: no fixed label
            text = b->second;
        }
        out.labels[number] = text;
    }
    return out;
}
