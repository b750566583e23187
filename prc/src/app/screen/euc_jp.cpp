/*
 * Turns EUC-JP bytes into a QString through one iconv descriptor, which open() must obtain before
 * decode() gives any text.
 */
#include "euc_jp.h"

#include <cerrno>
#include <cstring>

EucJpCodec::~EucJpCodec()
{
    if (isValid())
        iconv_close(cd);
}

bool EucJpCodec::open()
{
    if (!isValid())
        cd = iconv_open("UTF-16LE", "EUC-JP");
    return isValid();
}

QString EucJpCodec::decode(const unsigned char *bytes, size_t length) const
{
    QString text;
    if (!isValid() || !bytes)
        return text;
    length = strnlen(reinterpret_cast<const char *>(bytes), length);
    // Resets the conversion state an earlier call may have left in the descriptor.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = const_cast<char *>(reinterpret_cast<const char *>(bytes));
    size_t inLeft = length;
    char16_t out[128];
    while (inLeft > 0) {
        char *o = reinterpret_cast<char *>(out);
        size_t outLeft = sizeof(out);
        const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        text.append(QStringView(out, (sizeof(out) - outLeft) / sizeof(char16_t)));
        // E2BIG only means that the 128 units are full: they are appended and the loop goes on.
        if (r == (size_t)-1 && errno != E2BIG) {
            // EILSEQ or a sequence cut short by the end: skip one byte.
            text.append(QChar(0xFFFD));
            // Skipping a byte guarantees progress, so the loop ends.
            ++in;
            --inLeft;
        }
    }
    return text;
}
