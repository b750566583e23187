// EUC-JP text (JIS X 0208 codes with bit 7 set in both bytes) as UTF-8,
// through iconv.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>

inline std::string euc_to_utf8(const std::string &euc)
{
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    std::string in = euc, out(4 * euc.size() + 4, 0);
    char *ip = in.data(), *op = out.data();
    size_t il = in.size(), ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

// One JIS X 0208 code as UTF-8; code 0 (an empty cell) as "", a code
// outside rows and cells 0x21..0x7E as "?".
inline std::string jis_to_utf8(uint16_t code)
{
    if (!code)
        return "";
    const int row = code >> 8, cell = code & 0xFF;
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E)
        return "?";
    return euc_to_utf8({(char)(row | 0x80), (char)(cell | 0x80)});
}
