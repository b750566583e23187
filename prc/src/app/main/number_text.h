// The one reader of the numbers c_core takes from what outside tools print
// (the sensor tool, df, ifconfig, the DHCP lease): a text is a number only
// when the whole of it is one. "N/A", "nan", "", "12abc" and a number too
// large for its field are failed reads, never 0.

#ifndef NUMBER_TEXT_H
#define NUMBER_TEXT_H

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace number_text {

inline bool digit_of(char c, int base, int &d)
{
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'z')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        d = c - 'A' + 10;
    else
        return false;
    return d < base;
}

// Digits of `base` only (no sign, blank or prefix), at least one, at most `max`.
inline bool whole_unsigned(std::string_view text, int base, unsigned long max, unsigned long &value)
{
    if (text.empty())
        return false;
    unsigned long v = 0;
    for (char c : text) {
        int d;
        if (!digit_of(c, base, d) || (unsigned long)d > max || v > (max - (unsigned long)d) / (unsigned long)base)
            return false;
        v = v * (unsigned long)base + (unsigned long)d;
    }
    value = v;
    return true;
}

// A decimal number with an optional sign and fraction ("+35.0", "-5", "77",
// ".5"), then exactly `unit` when it ends with it: "+35.0\302\260C" with the
// unit "\302\260C" reads 35.0. No exponent, no blank.
inline bool whole_decimal(std::string_view text, double &value, std::string_view unit = {})
{
    if (!unit.empty() && text.size() >= unit.size() && text.substr(text.size() - unit.size()) == unit)
        text.remove_suffix(unit.size());
    size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
        digits++;
    if (i < text.size() && text[i] == '.')
        for (i++; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
            digits++;
    if (digits == 0 || i != text.size())
        return false;
    const std::string s(text);
    errno = 0;
    const double v = strtod(s.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

}  // namespace number_text

#endif
