#pragma once
// The display program's one EUC-JP converter (glibc iconv): the ARIB
// caption characters and the Japanese labels of the CM data page are held
// in EUC-JP and drawn as Unicode.

#include <QString>
#include <cstddef>
#include <iconv.h>

class EucJpCodec {
public:
    EucJpCodec() = default;
    ~EucJpCodec();
    EucJpCodec(const EucJpCodec &) = delete;
    EucJpCodec &operator=(const EucJpCodec &) = delete;

    // Opens the converter; false when the C library has no EUC-JP.
    bool open();
    bool isValid() const { return cd != (iconv_t)-1; }
    // Converts `length` bytes, stopping at a 0 byte. A byte sequence that
    // is not EUC-JP gives U+FFFD and the conversion goes on after it.
    QString decode(const unsigned char *bytes, size_t length) const;

private:
    iconv_t cd = (iconv_t)-1;
};
