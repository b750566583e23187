// The ARIB caption overlay on the offscreen main window: one character of
// the `ccJp` page drawn on window 0's parameter layer, compared pixel for
// pixel with the box and glyph drawn directly by the caption primitives at
// the place the page's geometry gives; the additional-symbol tables against
// libaribb24; and the message that ends a caption check.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <aribb24/aribb24.h>
#include <aribb24/decoder.h>
}

#include "caption_jp_symbol.h"
#include "screen_fixture.h"
#include "screen_pixels.h"
#include "setup_form.h"
#include "test_wait.h"

namespace {

const QColor YELLOW(255, 255, 0), BLUE(0, 0, 255);
// The origin of the HD caption plane: the full picture of the 1080-line
// markers less (1, 6).
const short OX = 28, OY = 58;

class AribOverlay : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (int s = 0; s < 6; s++)
            last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = 63;
        last_mem->lstPanel.displayMultiSel = 1;
        make_window();
        window->readoutX[0] = window->readoutY[0] = 0;
        window->InitCodecs();  // as the menu start-up does
        page().format = 7;  // drawn unscaled
        page().charaDotX = page().charaDotY = 36;
        for (auto &d : page().drcs)
            d.drcsCode = 0xFFFF;
        // The one-shot warm-up of the fonts is behind us.
        draw([&] { window->MakeCcPictureAribJp(0); });
    }
    decltype(T_CC_JP::window) &page() { return seg->ccJp.window; }
    // Character 0: `code` at (100, 200) with spacing 4, yellow on solid blue.
    auto &character(uint16_t code)
    {
        page().writeDataPos = 1;
        page().dataText[0] = code;
        auto &a = page().attrib[0];
        a = {};
        a.frontColorR = a.frontColorG = 255;
        a.backColorB = 255, a.backColorA = 255;
        a.realX = 100, a.realY = 200, a.spaceX = a.spaceY = 4;
        return a;
    }
    QImage draw(const std::function<void()> &paint)
    {
        window->DispEnd();
        window->GetLayer(0, 1)->fill(Qt::black);
        window->DispBegin(0, 1);
        paint();
        window->DispEnd();
        return window->GetLayer(0, 1)->toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage overlay()
    {
        return draw([&] { window->MakeCcPictureAribJp(0); });
    }
    // What a character of the format-7 page at (100, 200), size 0, spacing
    // 4 and dots 36 is: the box (128, 224)-(168, 264) and the glyph at
    // (130, 256), 36 pixels, scale 1; `halved` halves it all (format 5).
    QImage expected(const QString *glyph, int font = 0, bool halved = false)
    {
        const double k = halved ? 0.5 : 1.0;
        return draw([&] {
            window->lineParamJp(OX + short(140 * k), OY + short(160 * k + 6), OX + short(100 * k),
                                OY + short(200 * k + 6), 0, 0, BLUE, 255, 0, 1);
            if (glyph)
                window->charaUnicodeParamJp(OX + short(102 * k), OY + short(198 * k), short(36 * k), 1.0f, YELLOW,
                                            BLUE, glyph, 0, (signed char)font, 0);
        });
    }
    static int count(const QImage &img, QColor colour)
    {
        int n = 0;
        for (int y = 0; y < img.height(); y++)
            for (int x = 0; x < img.width(); x++)
                n += img.pixelColor(x, y) == colour;
        return n;
    }
};

TEST_F(AribOverlay, TheFirstCallOnlyWarmsTheFontsUp)
{
    page().writeDataPos = 0;
    EXPECT_EQ(count(overlay(), Qt::black), overlay().width() * overlay().height());
}

TEST_F(AribOverlay, KanjiSymbolsAndTheSecondFont)
{
    struct Case {
        const char *what;
        uint16_t code;
        const char16_t *glyph;
        int font;
    };
    const Case cases[] = {
        {"kanji through EUC-JP", 0x3441, u"\u6F22", 0},         // 漢
        {"additional symbol, Roman numeral one", 0x7E21, u"\u2160", 0},
        {"additional symbol, row 0x7D", 0x7D21, u"\u322A", 0},
        {"a kanji of the second font", 0x3324, u"\u6D77", 1},   // 海
    };
    for (const Case &c : cases) {
        character(c.code);
        const QString glyph = QString::fromUtf16(c.glyph);
        const QImage drawn = overlay();
        EXPECT_EQ(drawn, expected(&glyph, c.font)) << c.what;
        EXPECT_GT(count(drawn, YELLOW), 10) << c.what << ": the glyph shows";
    }
    // Another symbol gives another picture: the comparison sees the glyph.
    character(0x7E21);
    const QString two = QString(QChar(0x2161));
    EXPECT_NE(overlay(), expected(&two));
}

// The caption font is shared by every character: an underlined one must
// not leave the underline on for those after it.
TEST_F(AribOverlay, AnUnderlinedCharacterLeavesTheNextOneAsItIs)
{
    const QString glyph = QString::fromUtf16(u"\u6F22");
    character(0x3441).underLine = 1;
    const QImage underlined = overlay();
    EXPECT_NE(underlined, expected(&glyph)) << "the underline shows";
    character(0x3441).underLine = 0;
    EXPECT_EQ(overlay(), expected(&glyph));
}

TEST_F(AribOverlay, CodesWithoutASymbolDrawOnlyTheirBox)
{
    for (uint16_t code : {0x7721, 0x7821, 0x7921, 0x7E20, 0x7A7F, 0x7620}) {
        character(code);
        EXPECT_EQ(overlay(), expected(nullptr)) << std::hex << code;
    }
}

TEST_F(AribOverlay, FormatFiveHalvesEveryCoordinate)
{
    character(0x7E21);
    page().format = 5;
    const QString glyph = QString(QChar(0x2160));
    EXPECT_EQ(overlay(), expected(&glyph, 0, true));
    // The box alone: a quarter of the unscaled one.
    character(0x7721);
    EXPECT_EQ(count(overlay(), BLUE), 20 * 20);
    page().format = 7;
    EXPECT_EQ(count(overlay(), BLUE), 40 * 40);
}

// A deformation factor sets the box factors (4, 2), the pixel size 2 dy
// and the scale 4 / 2; alpha 128 makes the box a dot pattern.
TEST_F(AribOverlay, DeformedCharacterAndTranslucentBox)
{
    auto &a = character(0x7E21);
    a.fontSize = 4, a.fontSizeSub = 2;
    a.backColorA = 128;
    const QString glyph = QString(QChar(0x2160));
    EXPECT_EQ(overlay(), draw([&] {
                  // Box 4 x 40 by 2 x 40 up from (100, 200); text at (100 + 4 x 4 / 2, 200 - 2 x 4 / 2).
                  window->lineParamJp(OX + 260, OY + 120 + 6, OX + 100, OY + 200 + 6, 0, 0, BLUE, 128, 0, 1);
                  window->charaUnicodeParamJp(OX + 108, OY + 196, 72, 2.0f, YELLOW, BLUE, &glyph, 0, 0, 0);
              }));
    character(0x7721).backColorA = 128;
    const int dots = count(overlay(), BLUE);
    EXPECT_GT(dots, 40 * 40 / 4);
    EXPECT_LT(dots, 40 * 40 * 3 / 4);
}

TEST_F(AribOverlay, DrcsCodesDrawTheirSlotOrTheWhiteSquare)
{
    character(0x8041);
    const QString square = QString(QChar(0x25A1));
    EXPECT_EQ(overlay(), expected(&square)) << "no slot holds the code";

    auto &slot = page().drcs[3];
    slot.drcsCode = 0x0141;  // low byte 0x41 with bit 15 is 0x8041
    slot.width = slot.hight = 4;
    memset(slot.data, 0, sizeof(slot.data));
    slot.data[0][0] = slot.data[3][2] = 1;
    const QImage drawn = overlay();
    // Dots at the glyph position (130, 256), one glyph height up, 6 down.
    EXPECT_TRUE(pixel_is(drawn, 130 + 0, 256 - 4 + 0 + 6, YELLOW));
    EXPECT_TRUE(pixel_is(drawn, 130 + 3, 256 - 4 + 2 + 6, YELLOW));
    EXPECT_EQ(count(drawn, YELLOW), 2);
    EXPECT_EQ(count(drawn, BLUE), 40 * 40 - 2);

    // A pattern claiming more than 36 dots is drawn 36 by 36 at most.
    slot.width = slot.hight = 200;
    memset(slot.data, 1, sizeof(slot.data));
    const QImage big = overlay();
    QRect lit;
    for (int y = 0; y < big.height(); y++)
        for (int x = 0; x < big.width(); x++)
            if (big.pixelColor(x, y) == YELLOW)
                lit |= QRect(x, y, 1, 1);
    EXPECT_EQ(lit, QRect(130, 256 - 36 + 6, 36, 36));
}

TEST_F(AribOverlay, BroadcastValuesOutOfRangeAreBounded)
{
    const QString glyph = QString(QChar(0x2160));
    character(0x7E21).fontSize = 9;  // as size 0
    EXPECT_EQ(overlay(), expected(&glyph));
    // Past 150 records only the 150 of the page are read.
    for (int i = 1; i < 150; i++)
        page().dataText[i] = 0;
    page().writeDataPos = 60000;
    EXPECT_EQ(overlay(), expected(&glyph));
}

// Every cell of the seven tables: the character libaribb24 decodes for it
// when that lies in the Basic Multilingual Plane, else the next private-use
// code of the caption font.
TEST(AribSymbols, TablesAgreeWithLibaribb24)
{
    std::vector<uint16_t> privateUse;
    for (int block : {0xE080, 0xE180, 0xE280, 0xE380})
        for (int c = block; c < block + 128 && c <= 0xE3A6; c++)
            privateUse.push_back((uint16_t)c);
    ASSERT_EQ(privateUse.size(), 423u);
    arib_instance_t *a = arib_instance_new(nullptr);
    arib_decoder_t *d = arib_get_decoder(a);
    size_t next = 0;
    for (int row : {0x75, 0x76, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E})
        for (int cell = 0x21; cell <= 0x7E; cell++) {
            const unsigned char in[] = {0x1B, 0x24, 0x3B, (unsigned char)row, (unsigned char)cell};  // ESC $ ;
            char out[32] = {};
            arib_initialize_decoder(d);
            arib_decode_buffer(d, in, sizeof in, out, sizeof out - 1);
            arib_finalize_decoder(d);
            const QString text = QString::fromUtf8(out);
            const uint16_t code = (uint16_t)(row << 8 | cell);
            if (text.size() == 1 && !text[0].isSurrogate()) {
                EXPECT_EQ(AribSymbolCodePoint(code), text[0].unicode()) << std::hex << code;
            } else {
                ASSERT_LT(next, privateUse.size());
                EXPECT_EQ(AribSymbolCodePoint(code), privateUse[next++]) << std::hex << code;
            }
        }
    arib_instance_destroy(a);
    EXPECT_EQ(AribSymbolCodePoint(0x7E21), 0x2160);
    EXPECT_EQ(AribSymbolCodePoint(0x7D21), 0x322A);
    for (uint16_t none : {0x7721, 0x7821, 0x7921, 0x7E20, 0x7E7F})
        EXPECT_EQ(AribSymbolCodePoint(none), 0) << std::hex << none;
}

// ---- the caption-check result ----------------------------------------------------------

class CsMessage : public AribOverlay {
protected:
    void SetUp() override
    {
        AribOverlay::SetUp();
        audio.reset(new AUDIO_DATA_ST());
        audio_data = audio.get();
    }
    void TearDown() override
    {
        audio_data = nullptr;
        ccJpLoudPollMs = 1000;
        AribOverlay::TearDown();
    }
    // The message numbers shown while `run` runs.
    static std::vector<int> messages(const std::function<void()> &run)
    {
        testing::internal::CaptureStdout();
        run();
        fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();
        std::vector<int> shown;
        for (size_t at = out.find("GUI: message "); at != std::string::npos;
             at = out.find("GUI: message ", at + 1))
            shown.push_back(std::stoi(out.substr(at + 13)));
        return shown;
    }
    // Runs the event loop until the loudness reads have ended, within the
    // test bound; the messages shown meanwhile.
    std::vector<int> wait_for_message()
    {
        return messages([&] {
            QElapsedTimer clock;
            clock.start();
            const int bound = test_wait::scaled_ms(20000);
            while (window->ccJpLoudTimer && window->ccJpLoudTimer->isActive() && clock.elapsed() < bound)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        });
    }
    std::unique_ptr<AUDIO_DATA_ST> audio;
};

TEST_F(CsMessage, TheResultWithoutALoudnessVerdict)
{
    struct Case {
        uint16_t error;
        int message;
    };
    for (const Case &c : {Case{0x18, 11}, Case{0x08, 9}, Case{0x10, 10}, Case{0x00, 8}, Case{0x04, 8}}) {
        seg->ccJp.ccTimecodeError = c.error;
        EXPECT_EQ(messages([&] { window->DispJpTimecodeMessage(); }), std::vector<int>{c.message}) << c.error;
    }
    // An audio unit with the combined check off gives no verdict either.
    last_mem->lstBoadId.idSlot[2] = 7;
    last_mem->lstPresetData[0].pstPicture.csLoudMode = 1;
    seg->ccJp.ccTimecodeError = 0x18;
    EXPECT_EQ(messages([&] { window->DispJpTimecodeMessage(); }), std::vector<int>{11});
    // Nothing while a setup form is open.
    window->TabMake(FILE_LIST_FORM, 0);
    ASSERT_EQ(window->GetTabStatus(), 1);
    EXPECT_TRUE(messages([&] { window->DispJpTimecodeMessage(); }).empty());
}

TEST_F(CsMessage, TheLoudnessVerdictIsAwaitedWhileTheDisplayGoesOn)
{
    last_mem->lstBoadId.idSlot[2] = 7;
    seg->ccJp.ccTimecodeError = 0x08;
    ccJpLoudPollMs = 5;
    // No verdict yet: the call returns and nothing is shown.
    EXPECT_TRUE(messages([&] { window->DispJpTimecodeMessage(); }).empty());
    EXPECT_EQ(window->ccJpLoudReads, 1);
    EXPECT_EQ(window->subMessageDialog, nullptr);
    // The verdict arrives later: within limits.
    audio->chart.flag.bit.judge_main = 1;
    audio->chart.flag.bit.disp = 1;
    EXPECT_EQ(wait_for_message(), std::vector<int>{17});

    // Outside limits.
    audio->chart.flag.bit.judge_main = 0;
    EXPECT_EQ(messages([&] { window->DispJpTimecodeMessage(); }), std::vector<int>{13}) << "read at once";

    // Never available: after 50 reads, the result alone.
    audio->chart.flag.all = 0;
    ccJpLoudPollMs = 1;
    EXPECT_TRUE(messages([&] { window->DispJpTimecodeMessage(); }).empty());
    EXPECT_EQ(wait_for_message(), std::vector<int>{9});
    EXPECT_EQ(window->ccJpLoudReads, 50);
}

} // namespace
