// The STOPLUX user table file reader.

#include "stoplux_file.h"

#include <cstdlib>
#include <cstring>

namespace {

// One read of at most SLX_LINE_CHARS characters, line end included: the
// rest of a longer line comes with the next read, as a line of its own.
bool read_line(std::istream &in, std::string &line)
{
    line.clear();
    char c;
    while ((int)line.size() < SLX_LINE_CHARS - 1 && in.get(c)) {
        line.push_back(c);
        if (c == '\n')
            break;
    }
    return !line.empty();
}

bool starts_with(const std::string &s, const char *head) { return s.compare(0, strlen(head), head) == 0; }

// The name after "NAME:" by the length of what follows the colon.
std::string header_name(const std::string &line)
{
    const std::string rest = line.substr(5);
    if (rest.size() > 10)
        return rest.substr(0, 8) + "\r\n";
    if (rest.size() >= 3)
        return rest;
    return "\r\n";
}

unsigned number(const char *s) { return (unsigned)strtoul(s, nullptr, 10); }

} // namespace

bool slx_parse(std::istream &in, SlxTable &table)
{
    std::string line;
    bool named = false, typed = false;
    int next = 0;  // the data index awaited
    for (int lines = 0; lines < SLX_MAX_LINES && read_line(in, line); lines++) {
        if (line[0] == '#')
            continue;
        if (!named || !typed) {
            if (starts_with(line, "NAME:")) {
                table.name = header_name(line);
                named = true;
            } else if (starts_with(line, "TYPE:")) {
                table.type = number(line.c_str() + 5);
                typed = true;
            }
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const unsigned index = number(line.c_str());
        if (next == 0 && index != 0)
            continue;  // data begins at index 0
        if (index != (unsigned)next)
            return false;
        table.entry[next] = (uint16_t)number(line.c_str() + tab + 1);
        if (++next == SLX_ENTRIES)
            return true;
    }
    return false;
}
