// Checks of an archive's members before anything of it is unpacked.  The
// listing is GNU tar's verbose one with C-quoted names:
//   -rw-r--r-- 0/0   12 2026-01-01 10:00:00 "p1/KTa"
//   lrwxrwxrwx 0/0    0 2026-01-01 10:00:00 "p2/lnk" -> "target"
//   hrw-r--r-- 0/0    0 2026-01-01 10:00:00 "p1/KTb" link to "p1/KTa"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "c_update.h"

namespace {

// Decodes the C-quoted string that starts at *p (on its opening quote) and
// moves *p behind its closing quote; false when it is not one.
bool unquote(const char **p, std::string &out)
{
    const char *s = *p;
    if (*s != '"')
        return false;
    out.clear();
    for (s++; *s && *s != '"'; s++) {
        if (*s != '\\') {
            out += *s;
            continue;
        }
        s++;
        if (*s >= '0' && *s <= '7') {
            int v = 0;
            for (int i = 0; i < 3 && *s >= '0' && *s <= '7'; i++, s++)
                v = v * 8 + (*s - '0');
            s--;
            out += (char)v;
            continue;
        }
        static const char from[] = "abfnrtv", to[] = "\a\b\f\n\r\t\v";
        const char *e = *s ? strchr(from, *s) : nullptr;
        if (e)
            out += to[e - from];
        else if (*s)
            out += *s;  // \\ \" and the like
        else
            return false;
    }
    if (*s != '"')
        return false;
    *p = s + 1;
    return true;
}

// The components of a member name without "." parts (a leading "./" is the
// archive's own top folder).
std::vector<std::string> components(const std::string &name)
{
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= name.size()) {
        size_t j = name.find('/', i);
        if (j == std::string::npos)
            j = name.size();
        std::string c = name.substr(i, j - i);
        if (!c.empty() && c != ".")
            parts.push_back(c);
        i = j + 1;
    }
    return parts;
}

// Why a member name is refused, or nullptr.
const char *bad_name(const std::string &name, bool update_archive)
{
    if (name.empty() || name[0] == '/')
        return "absolute name";
    const auto parts = components(name);
    for (const auto &c : parts)
        if (c == "..")
            return "\"..\" in name";
    if (update_archive && !parts.empty() && parts[0] != "p1" && parts[0] != "p2")
        return "outside p1/ and p2/";
    return nullptr;
}

// The first n components joined by "/".
std::string prefix(const std::vector<std::string> &parts, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; i++)
        s += (i ? "/" : "") + parts[i];
    return s;
}

// Whether one of the first 1..n components of `parts` names a symbolic link
// of the archive.
bool through_link(const std::vector<std::string> &parts, size_t n, const std::map<std::string, std::string> &links)
{
    for (size_t i = 1; i <= n && i <= parts.size(); i++)
        if (links.count(prefix(parts, i)))
            return true;
    return false;
}

// Links followed while one link is resolved before it counts as a loop (the
// kernel's own limit).
const int MAX_LINK_HOPS = 40;

// Whether the symbolic link `name` to `target` stays inside base's partition
// when it is followed, every link of the archive on its way followed too
// (`links`: each link's name and target); the other folders count as real folders.  Absolute
// targets name the partition's own files once it is the root file system,
// where ".." of the root is the root.  A loop never resolves and fails.
bool link_inside(const std::string &name, const std::string &target,
                 const std::map<std::string, std::string> &links)
{
    std::vector<std::string> at = components(name);
    if (at.empty())
        return false;  // the top folder itself
    at.pop_back();     // the link's own folder
    std::deque<std::string> rest;
    bool rooted = false;
    const auto follow = [&](const std::string &target) {
        if (target.empty())
            return false;
        if (target[0] == '/') {
            at.clear();
            rooted = true;
        }
        const auto parts = components(target);
        rest.insert(rest.begin(), parts.begin(), parts.end());
        return true;
    };
    if (!follow(target))
        return false;
    for (int hops = 0; !rest.empty();) {
        const std::string c = rest.front();
        rest.pop_front();
        if (c == "..") {
            if (!at.empty())
                at.pop_back();
            else if (!rooted)
                return false;
            continue;
        }
        at.push_back(c);
        const auto link = links.find(prefix(at, at.size()));
        if (link == links.end())
            continue;
        at.pop_back();
        if (++hops > MAX_LINK_HOPS || !follow(link->second))
            return false;
    }
    return true;
}

// A size of decimal digits only, saturated at the largest value; false when
// it is not one.
bool parse_size(const char *s, uint64_t *n)
{
    *n = 0;
    if (!*s)
        return false;
    for (; *s; s++) {
        if (*s < '0' || *s > '9')
            return false;
        const uint64_t d = (uint64_t)(*s - '0');
        *n = *n > (UINT64_MAX - d) / 10 ? UINT64_MAX : *n * 10 + d;
    }
    return true;
}

void add_saturated(uint64_t *sum, uint64_t n) { *sum = n > UINT64_MAX - *sum ? UINT64_MAX : *sum + n; }

void refuse(int line, const std::string &name, const char *why)
{
    char clean[256];
    update_clean_text(name.c_str(), clean, sizeof(clean));
    printf("c_update:archive member refused (line %d, %s): %s\n", line, why, clean);
}

struct MEMBER {
    int line;
    char kind;  // tar's type letter: '-', 'd', 'l', 'h', ...
    std::string name, target;
    std::string size;
};

// Reads the listing into members; -1 at a line it cannot read.
int read_listing(FILE *f, std::vector<MEMBER> &members)
{
    int result = 0, line_no = 0;
    char *line = nullptr;
    size_t cap = 0;
    while (result == 0 && getline(&line, &cap, f) >= 0) {
        line_no++;
        line[strcspn(line, "\n")] = 0;
        char mode[16] = "", owner[64] = "", size[64] = "";
        const char *q = strchr(line, '"');
        MEMBER m{line_no, 0, "", "", ""};
        if (!q || sscanf(line, "%15s %63s %63s", mode, owner, size) != 3 || !unquote(&q, m.name)) {
            refuse(line_no, line, "unreadable listing line");
            result = -1;
            continue;
        }
        m.kind = mode[0];
        m.size = size;
        if (m.kind == 'l' || m.kind == 'h') {
            const char *arrow = m.kind == 'l' ? " -> " : " link to ";
            if (strncmp(q, arrow, strlen(arrow)) != 0 || (q += strlen(arrow), !unquote(&q, m.target))) {
                refuse(line_no, m.name, "unreadable link");
                result = -1;
                continue;
            }
        }
        members.push_back(std::move(m));
    }
    free(line);
    return result;
}

// Why member m is refused, or nullptr.  An update needs no links at all;
// base's links stay inside the partition, followed through one another, and
// no member runs through one.
const char *bad_member(const MEMBER &m, bool update_archive, const std::map<std::string, std::string> &links)
{
    if (const char *why = bad_name(m.name, update_archive))
        return why;
    if (m.kind != '-' && m.kind != 'd' && m.kind != 'l' && m.kind != 'h')
        return "device node or other special file";
    if (update_archive && (m.kind == 'l' || m.kind == 'h'))
        return "link in an update";
    const auto parts = components(m.name);
    if (through_link(parts, parts.size() - 1, links))
        return "path through a link of the archive";
    if (m.kind == 'l' && !link_inside(m.name, m.target, links))
        return "link out of the target";
    const auto target = components(m.target);
    if (m.kind == 'h' && (bad_name(m.target, false) || through_link(target, target.size(), links)))
        return "hard link out of the target or to a link";
    uint64_t n;
    if (!parse_size(m.size.c_str(), &n))
        return "size not a number";
    return nullptr;
}

}  // namespace

int archive_check_list(const char *list_path, bool update_archive, uint64_t *total, uint64_t *p1_total)
{
    FILE *f = fopen(list_path, "r");
    if (!f) {
        printf("c_update:archive listing cannot be read\n");
        return -1;
    }
    std::vector<MEMBER> members;
    const int read = read_listing(f, members);
    fclose(f);
    if (read != 0)
        return -1;
    // Every symbolic link of the archive, wherever it comes in the listing:
    // tar may replace an empty folder by a later link of the same name.
    std::map<std::string, std::string> links;
    for (const auto &m : members)
        if (m.kind == 'l') {
            const auto parts = components(m.name);
            links[prefix(parts, parts.size())] = m.target;
        }
    for (const auto &m : members) {
        if (const char *why = bad_member(m, update_archive, links)) {
            refuse(m.line, m.name, why);
            return -1;
        }
        if (m.kind != '-')
            continue;
        uint64_t n;
        parse_size(m.size.c_str(), &n);
        add_saturated(total, n);
        const auto parts = components(m.name);
        if (!parts.empty() && parts[0] == "p1")
            add_saturated(p1_total, n);
    }
    return 0;
}
