// The EUC-JP converter of the caption and CM texts.

#include <gtest/gtest.h>

#include "euc_jp.h"

namespace {

struct Case {
    const char *what;
    const char *bytes;
    // Passed to decode as is, since strlen would stop at the zero inside "A\0B"; it may also be
    // shorter than the literal, as with 2 of the 4 bytes that give a single □.
    size_t length;
    const char16_t *text;
};

TEST(EucJp, DecodesKanjiKanaAndAsciiAndStepsOverBadBytes)
{
    EucJpCodec codec;
    // Stops the test here, as a closed converter returns empty text and every case below would
    // fail.
    ASSERT_TRUE(codec.open());
    // "\xFF" and "B" are separate literals because B is a hex digit and would join the escape.
    const Case cases[] = {
        {"kanji and ASCII", "\xC8\xAF\xB6\xC9ID", 6, u"発局ID"},
        {"ideographic space", "\xA1\xA1", 2, u"\u3000"},
        {"stops at the terminator", "A\0B", 3, u"A"},
        {"length bounds the text", "\xA2\xA2\xA2\xA2", 2, u"□"},
        {"a lone lead byte", "\xC8", 1, u"\uFFFD"},
        {"an invalid pair in the middle", "A\xFF" "B", 3, u"A\uFFFDB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codec.decode(reinterpret_cast<const unsigned char *>(c.bytes), c.length),
                  QString::fromUtf16(c.text))
            << c.what;
}

TEST(EucJp, AClosedConverterGivesNoText)
{
    const EucJpCodec codec;
    EXPECT_TRUE(codec.decode(reinterpret_cast<const unsigned char *>("A"), 1).isEmpty());
}

} // namespace
