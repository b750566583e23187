// The option-key file (see ve_file.h).

#include "ve_file.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

void ve_write(std::ostream &out, const VeTable &table)
{
    for (const auto &row : table)
        for (int16_t word : row)
            out << word << "\r\n";
}

int ve_parse(std::istream &in, VeTable &table)
{
    // A word longer than any 16-bit decimal is no number; reading stops at
    // its end without keeping more of it.
    const size_t WORD_MAX = 8;
    int n = 0;
    while (n < VE_ROWS * VE_SLOTS) {
        std::string word;
        int c;
        while ((c = in.get()) != EOF && std::isspace(c))
            ;
        while (c != EOF && !std::isspace(c)) {
            if (word.size() <= WORD_MAX)
                word += char(c);
            c = in.get();
        }
        if (word.empty() || word.size() > WORD_MAX)
            break;
        char *end = nullptr;
        errno = 0;
        const long v = std::strtol(word.c_str(), &end, 10);
        if (errno != 0 || *end != 0 || end == word.c_str() || v < INT16_MIN || v > INT16_MAX)
            break;
        table[n / VE_SLOTS][n % VE_SLOTS] = int16_t(v);
        n++;
    }
    return n;
}
