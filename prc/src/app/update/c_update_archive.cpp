// Checks of an archive's members before anything of it is unpacked.  The
// listing is GNU tar's verbose one with C-quoted names:
//   -rw-r--r-- 0/0   12 2026-01-01 10:00:00 "p1/KTa"
//   lrwxrwxrwx 0/0    0 2026-01-01 10:00:00 "p2/lnk" -> "target"
//   hrw-r--r-- 0/0    0 2026-01-01 10:00:00 "p1/KTb" link to "p1/KTa"
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Whether a symbolic link of member `name` to `target` stays inside the
// target folder (an update's link inside its own top folder p1/ or p2/).
// base is a whole system partition, whose absolute links name its own files
// once it is the root file system.
bool link_inside(const std::string &name, const std::string &target, bool update_archive)
{
    if (target.empty())
        return false;
    if (target[0] == '/')
        return !update_archive;
    int depth = (int)components(name).size() - 1;  // the link's own folder
    const int floor = update_archive ? 1 : 0;
    size_t i = 0;
    while (i <= target.size()) {
        size_t j = target.find('/', i);
        if (j == std::string::npos)
            j = target.size();
        const std::string c = target.substr(i, j - i);
        if (c == "..") {
            if (--depth < floor)
                return false;
        } else if (!c.empty() && c != ".") {
            depth++;
        }
        i = j + 1;
    }
    return true;
}

void refuse(int line, const std::string &name, const char *why)
{
    char clean[256];
    update_clean_text(name.c_str(), clean, sizeof(clean));
    printf("c_update:archive member refused (line %d, %s): %s\n", line, why, clean);
}

}  // namespace

int archive_check_list(const char *list_path, bool update_archive, uint64_t *total, uint64_t *p1_total)
{
    FILE *f = fopen(list_path, "r");
    if (!f) {
        printf("c_update:archive listing cannot be read\n");
        return -1;
    }
    int result = 0, line_no = 0;
    char *line = nullptr;
    size_t cap = 0;
    while (result == 0 && getline(&line, &cap, f) >= 0) {
        line_no++;
        line[strcspn(line, "\n")] = 0;
        char mode[16] = "", owner[64] = "", size[64] = "";
        const char *q = strchr(line, '"');
        std::string name, target;
        if (!q || sscanf(line, "%15s %63s %63s", mode, owner, size) != 3 || !unquote(&q, name)) {
            refuse(line_no, line, "unreadable listing line");
            result = -1;
            break;
        }
        const char kind = mode[0];
        if (kind == 'l' || kind == 'h') {
            const char *arrow = kind == 'l' ? " -> " : " link to ";
            if (strncmp(q, arrow, strlen(arrow)) != 0 || (q += strlen(arrow), !unquote(&q, target))) {
                refuse(line_no, name, "unreadable link");
                result = -1;
                break;
            }
        }
        const char *why = bad_name(name, update_archive);
        if (!why && kind != '-' && kind != 'd' && kind != 'l' && kind != 'h')
            why = "device node or other special file";
        if (!why && kind == 'l' && !link_inside(name, target, update_archive))
            why = "link out of the target";
        if (!why && kind == 'h' && bad_name(target, update_archive))
            why = "hard link out of the target";
        if (why) {
            refuse(line_no, name, why);
            result = -1;
            break;
        }
        if (kind == '-') {
            const uint64_t n = strtoull(size, nullptr, 10);
            *total += n;
            const auto parts = components(name);
            if (!parts.empty() && parts[0] == "p1")
                *p1_total += n;
        }
    }
    free(line);
    fclose(f);
    return result;
}
