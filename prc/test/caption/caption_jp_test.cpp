// The ARIB caption decoder of c_core: 8-unit code commands fed byte by byte
// as the transfer does, the page `ccJp` they build, the DRCS pattern
// decoders and the caption detection log.

extern "C" {
#include <aribb24/aribb24.h>
#include <aribb24/decoder.h>
}

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "QD_Error.h"
#include "QD_closed_caption_jp.h"
#include "QD_closed_caption_jp_cs_detect.h"
#include "caption_jp_symbol.h"
#include "core_fixture.h"
#include "error_table.h"
#include "euc_jp.h"
#include "fake_units.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AribDecoder : public CoreMemory {
protected:
    void SetUp() override
    {
        CoreMemory::SetUp();
        err.assign(sizeof(T_ERROR_TABLE), 0);
        jp.assign(sizeof(T_CC_JP), 0);
        error_table_pointers(reinterpret_cast<T_ERROR_TABLE *>(err.data()));
        pCcJp = reinterpret_cast<T_CC_JP *>(jp.data());
        std::memset(&tCcJpWork, 0, sizeof tCcJpWork);
        last_mem->lstPresetData[0].pstDisplay.inputNo = 0;
        CcJpCsDetectClear();
        reset();
    }
    void TearDown() override
    {
        error_table_pointers(nullptr);
        pCcJp = nullptr;
        CoreMemory::TearDown();
    }
    // The decoder after a restart, inside a caption statement.
    void reset()
    {
        CcJpMemoryInitDigital(0);
        CcJpParamInitDigital(0);
        CcJpDataMacroInit(0);
        CcJpDataDrcsClear(0);
        CcJpDataKanriInit(0);
        CcJpDataReadClearDigital(0);
        CcJpDataReadClearKanri(0);
        tCcJpWork.exeFlag = CCJP_IN_STATEMENT;
    }
    // Statement bytes as the transfer feeds them: the results of the
    // commands completed, in order; a command still open ends the list as 2.
    std::vector<int> feed(const Bytes &bytes)
    {
        std::vector<int> results;
        int r = 0;
        for (uint8_t b : bytes) {
            CcJpPutCommandDigital(0, b);
            r = CcJpSubDigital(0, 0);
            if (r != 2) {
                results.push_back(r);
                CcJpDataReadClearDigital(0);
            }
        }
        if (r == 2)
            results.push_back(2);
        return results;
    }
    // Management bytes: the result of the last.
    int feed_kanri(const Bytes &bytes)
    {
        int r = 0;
        for (uint8_t b : bytes) {
            CcJpPutCommandKanri(0, b);
            r = CcJpSubDigital(0, 1);
        }
        return r;
    }
    std::vector<uint16_t> text()
    {
        return {page().dataText, page().dataText + page().writeDataPos};
    }
    decltype(T_CC_JP::window) &page() { return pCcJp->window; }
    T_CC_JP_WORK &k() { return tCcJpWork; }

    std::vector<uint8_t> err, jp;
};

// ---- commands ----

TEST_F(AribDecoder, ClearScreenEmptiesThePageAndHomesTheFirstCharacter)
{
    feed({0x30, 0x21, 0x30, 0x22});
    ASSERT_EQ(page().writeDataPos, 2);
    EXPECT_EQ(feed({0x0C}), (std::vector<int>{0}));
    EXPECT_EQ(page().writeDataPos, 0);
    EXPECT_EQ(page().csFlagAlart, 3);
    EXPECT_EQ(page().dataText[0], 0);
    feed({0x30, 0x21, 0x30, 0x22});
    EXPECT_FLOAT_EQ(page().attrib[0].realX, 0.0f);
    EXPECT_FLOAT_EQ(page().attrib[0].realY, 60.0f);
    EXPECT_FLOAT_EQ(page().attrib[1].realX, 40.0f);
    EXPECT_FLOAT_EQ(page().attrib[1].realY, 60.0f);
    EXPECT_FLOAT_EQ(page().charaDotX, 36.0f);
    EXPECT_FLOAT_EQ(page().attrib[0].spaceX, 4.0f);
    EXPECT_FLOAT_EQ(page().attrib[0].spaceY, 24.0f);
}

TEST_F(AribDecoder, ActivePositionSetAfterWritingFormat7)
{
    EXPECT_EQ(feed({0x9B, 0x37, 0x20, 0x53, 0x1C, 0x42, 0x45}), (std::vector<int>{0, 0}));
    EXPECT_FLOAT_EQ(k().textRealPosX, 5 * 40.0f);
    EXPECT_FLOAT_EQ(k().textRealPosY, 60.0f + 2 * 60.0f);
}

TEST_F(AribDecoder, WritingFormatCommands)
{
    // SWF 7 in management data is stored, not carried out.
    k().spaceX = 9;
    EXPECT_EQ(feed_kanri({0x9B, 0x37, 0x20, 0x53}), 10);
    EXPECT_FLOAT_EQ(k().spaceX, 9.0f);
    CcJpDataReadClearKanri(0);
    // SWF 5;1;20: the display area from the character count, format unchanged.
    EXPECT_EQ(feed({0x9B, 0x35, 0x3B, 0x31, 0x3B, 0x32, 0x30, 0x20, 0x53}), (std::vector<int>{0}));
    EXPECT_EQ(page().format, 7);
    EXPECT_FLOAT_EQ(k().textRealPosX_Max, 840.0f);
    EXPECT_FLOAT_EQ(k().textRealPosY_Max, 15360.0f);
    // ... with P4 8 the line count too.
    EXPECT_EQ(feed({0x9B, 0x35, 0x3B, 0x31, 0x3B, 0x32, 0x30, 0x3B, 0x38, 0x20, 0x53}), (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(k().textRealPosY_Max, 540.0f);
    // SWF 8 (vertical): spacings 12 and 24.
    feed({0x9B, 0x38, 0x20, 0x53});
    EXPECT_EQ(page().format, 8);
    EXPECT_FLOAT_EQ(k().spaceX, 12.0f);
    // The other management format commands report their columns.
    const struct {
        Bytes cmd;
        int result;
    } kanri[] = {
        {{0x9B, 0x39, 0x36, 0x30, 0x3B, 0x35, 0x34, 0x30, 0x20, 0x56}, 11},
        {{0x9B, 0x31, 0x3B, 0x32, 0x20, 0x5F}, 12},
        {{0x9B, 0x33, 0x36, 0x3B, 0x33, 0x36, 0x20, 0x57}, 13},
        {{0x9B, 0x34, 0x20, 0x58}, 14},
        {{0x9B, 0x32, 0x34, 0x20, 0x59}, 15},
        {{0x9B, 0x31, 0x20, 0x6E}, 0},  // RCS is carried out
    };
    for (const auto &c : kanri) {
        CcJpDataReadClearKanri(0);
        EXPECT_EQ(feed_kanri(c.cmd), c.result) << c.result;
    }
    EXPECT_EQ(page().rasterColorR, 255);
}

TEST_F(AribDecoder, MalformedAndIncompleteCommands)
{
    const struct {
        Bytes cmd;
        std::vector<int> results;
    } cases[] = {
        {{0x90, 0x44}, {1}},              // COL foreground 4 is not a COL colour
        {{0x90}, {2}},                    // COL without its parameter
        {{0x90, 0x20, 0x50}, {1}},        // palette out of range
        {{0x8B, 0x61}, {1}},              // SZX unknown size
        {{0x1C, 0x42, 0x3F}, {1}},        // APS column below 0x40
        {{0x1C, 0x42}, {2}},
        {{0x1B, 0x28, 0x7A}, {1}},        // unknown final
        {{0x1B, 0x24, 0x28, 0x21}, {1}},  // ESC 0x24 0x28 needs 0x20
        {{0x1B, 0x61}, {1}},
        {{0x9B, 0x31, 0x53}, {1}},        // SWF without I1 0x20
        {{0x9B, 0x31, 0x5B}, {0}},        // PLD needs none
        {{0x9D, 0x29, 0x31, 0x3B, 0x32, 0x3B, 0x33, 0x20, 0x40}, {0}},
        {{0x9D, 0x29, 0x31, 0x3B, 0x32, 0x3B, 0x33, 0x3B, 0x34, 0x20, 0x43}, {0}},
        {{0x9D, 0x29, 0x31, 0x3B, 0x32, 0x3A}, {1}},
        {{0x9D, 0x28, 0x44}, {1}},
        {{0x95, 0x40, 0x21}, {0}},        // macro definitions accepted, not kept
        {{0x95, 0x42}, {1}},
    };
    for (const auto &c : cases) {
        reset();
        EXPECT_EQ(feed(c.cmd), c.results) << std::hex << (int)c.cmd[0] << " " << (int)c.cmd[1];
    }
    // CSI without a final: incomplete until the 30-byte buffer is full.
    reset();
    Bytes open{0x9B};
    open.insert(open.end(), 28, 0x31);
    EXPECT_EQ(feed(open), (std::vector<int>{2}));
    EXPECT_EQ(feed({0x31}), (std::vector<int>{1}));
}

TEST_F(AribDecoder, ColoursAndTheirTables)
{
    EXPECT_EQ(feed({0x84, 0x30, 0x21}), (std::vector<int>{0, 0}));  // BLF
    const auto &a = page().attrib[0];
    EXPECT_EQ((std::vector<int>{a.frontColorR, a.frontColorG, a.frontColorB, a.frontColorA}),
              (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ((std::vector<int>{a.backColorR, a.backColorG, a.backColorB, a.backColorA}),
              (std::vector<int>{4, 4, 4, 255}));
    const struct {
        int entry, r, g, b, a;
    } digital[] = {
        {0, 4, 4, 4, 255}, {8, 0, 0, 0, 255}, {15, 170, 170, 170, 255}, {16, 0, 0, 85, 255},
        {63, 255, 255, 85, 255}, {64, 255, 255, 170, 128}, {65, 4, 4, 4, 128}, {72, 255, 255, 255, 128},
        {73, 170, 0, 0, 128}, {80, 0, 0, 85, 128}, {127, 255, 255, 85, 128}, {128 + 16, 0, 0, 85, 255},
    };
    for (const auto &c : digital) {
        const uint8_t *p = CcJpColorDigital(c.entry);
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{c.r, c.g, c.b, c.a})) << c.entry;
    }
    const struct {
        int entry, grey;
    } analog[] = {{16, 0}, {17, 4}, {18, 34}, {31, 255}};
    for (const auto &c : analog)
        EXPECT_EQ(CcJpColorAnalog(c.entry)[1], c.grey) << c.entry;
    EXPECT_EQ(CcJpColorAnalog(9)[0], 119);
    // COL palette 1, colour 0x50: background from palette 1.
    feed({0x90, 0x20, 0x41, 0x90, 0x51, 0x30, 0x22});
    EXPECT_EQ(page().attrib[1].backColorR, CcJpColorDigital(17)[0]);
    EXPECT_EQ(page().attrib[1].backColorB, CcJpColorDigital(17)[2]);
}

TEST_F(AribDecoder, SizesAndSteps)
{
    feed({0x8B, 0x60});  // SZX tiny
    EXPECT_FLOAT_EQ(CcCalcPosX(0), 10.0f);
    EXPECT_FLOAT_EQ(CcCalcPosY(0), 15.0f);
    feed({0x89});  // MSZ in format 7
    EXPECT_FLOAT_EQ(CcCalcPosX(0), 20.0f);
    EXPECT_FLOAT_EQ(CcCalcPosY(0), 60.0f);
    feed({0x9B, 0x32, 0x3B, 0x33, 0x20, 0x42});  // GSM: rates from the parameters
    EXPECT_FLOAT_EQ(CcCalcPosX(0), 3 * 40.0f);
    EXPECT_FLOAT_EQ(CcCalcPosY(0), 2 * 60.0f);
}

// Format 3 (vertical, 33 x 18 dots, no spacing) at every size: the
// characters go down the column by the line step and, past the area's last
// row, on at the top of the next column one character step on. Special size
// 1 has a rate of its own there, 0.6555555 (format 1 has 0.6666667).
// (libaribb24 keeps no writing formats or character steps to compare with.)
TEST_F(AribDecoder, Format3StepsAtEverySize)
{
    const struct {
        const char *size;
        Bytes code;
        float dx, dy;
    } sizes[] = {
        {"normal", {0x8A}, 33.0f, 18.0f},
        {"middle", {0x89}, 33.0f, 0.6f * 18.0f},
        {"small", {0x88}, 0.5f * 33.0f, 0.6f * 18.0f},
        {"double width", {0x8B, 0x44}, 2 * 33.0f, 18.0f},
        {"double height", {0x8B, 0x41}, 33.0f, 2 * 18.0f},
        {"double height and width", {0x8B, 0x45}, 2 * 33.0f, 2 * 18.0f},
        {"special 1", {0x8B, 0x6B}, 0.6555555f * 33.0f, 18.0f},
        {"special 2", {0x8B, 0x64}, 0.8333333f * 33.0f, 18.0f},
        {"tiny", {0x8B, 0x60}, 0.1666667f * 33.0f, 0.2f * 18.0f},
    };
    for (const auto &c : sizes) {
        reset();
        feed({0x9B, 0x33, 0x20, 0x53});  // SWF 3
        feed(c.code);
        EXPECT_FLOAT_EQ(CcCalcPosX(0), c.dx) << c.size;
        EXPECT_FLOAT_EQ(CcCalcPosY(0), c.dy) << c.size;
        // A column of two characters: the third starts the next column.
        k().textRealPosY_Max = k().textRealPosY + 1.5f * c.dy;
        feed({0x30, 0x21, 0x30, 0x22, 0x30, 0x23});
        ASSERT_EQ(page().writeDataPos, 3) << c.size;
        const auto &a = page().attrib;
        EXPECT_FLOAT_EQ(a[1].realY, a[0].realY + c.dy) << c.size;
        EXPECT_FLOAT_EQ(a[1].realX, a[0].realX) << c.size;
        EXPECT_FLOAT_EQ(a[2].realX, a[0].realX + c.dx) << c.size;
        EXPECT_FLOAT_EQ(a[2].realY, k().textRealPosY_Min + c.dy) << c.size;
    }
}

TEST_F(AribDecoder, PresentationWait)
{
    tCcJpWork.timecodeCpuReadPoint = 7;
    ccTimecodeBufferData[7] = 0x10000000;
    EXPECT_EQ(feed({0x9D, 0x20, 0x5E}), (std::vector<int>{0}));
    EXPECT_EQ(k().timer, 3000);
    EXPECT_EQ(k().wait, 30u);
    EXPECT_EQ(k().waitTotal, 30u);
    EXPECT_EQ(k().backupWaitTimecode, 0x10000000u);
}

TEST_F(AribDecoder, GraphicSetsAndShifts)
{
    const struct {
        Bytes bytes;
        std::vector<uint16_t> codes;
    } cases[] = {
        {{0x30, 0x21}, {0x3021}},                                // Kanji in G0 via GL
        {{0x1B, 0x24, 0x2A, 0x42, 0xB0, 0xA1}, {0x3021}},        // G2 = Kanji via GR
        {{0x19, 0x22, 0x30, 0x21}, {0x2422, 0x3021}},            // SS2: one hiragana, then Kanji
        {{0x1B, 0x24, 0x3B, 0x7A, 0x50, 0x41, 0x21}, {0x7A50, 0x2121}},  // additional symbols
        {{0x0E, 0x41, 0x31, 0x21, 0x5C, 0x7F}, {0x2341, 0x2331, 0x212A, 0x216F, 0}},  // LS1: alphanumeric
        {{0x1B, 0x28, 0x31, 0x21, 0x77, 0x7E}, {0x2521, 0x2133, 0x2126}},  // katakana
        {{0xA1, 0xF3, 0xF7, 0xA0}, {0x2421, 0x2473, 0x2135, 0x2121}},      // hiragana via GR
        {{0x1B, 0x28, 0x49, 0x21, 0x31, 0x5E, 0x60}, {0x2123, 0x2522, 0x212B, 0}},  // JIS X 0201
        {{0x1B, 0x28, 0x32, 0x41}, {0}},                                      // mosaic: empty cell
        {{0x1B, 0x28, 0x20, 0x41, 0x21, 0x20}, {0x8021, 0x2121}},           // DRCS-1; space as alphanumeric
        {{0x1B, 0x24, 0x28, 0x20, 0x40, 0x41, 0x22}, {0x8022}},             // DRCS-0
        {{0x10}, {0x217D}},                                                 // data-error mark
    };
    for (const auto &c : cases) {
        reset();
        feed(c.bytes);
        EXPECT_EQ(text(), c.codes) << std::hex << (int)c.bytes[0] << " " << (int)c.bytes[1];
    }
}

// libaribb24's text of the statement bytes.
std::string aribb24_text(const Bytes &in)
{
    arib_instance_t *a = arib_instance_new(nullptr);
    arib_decoder_t *d = arib_get_decoder(a);
    char out[32] = {};
    arib_initialize_decoder(d);
    arib_decode_buffer(d, in.data(), in.size(), out, sizeof out - 1);
    arib_finalize_decoder(d);
    arib_instance_destroy(a);
    return out;
}

// libaribb24's text of one alphanumeric character (LS1, then the byte).
std::string aribb24_alphanumeric(uint8_t byte) { return aribb24_text({0x0E, byte}); }

// Every code of the alphanumeric and the proportional alphanumeric set,
// through GL and through GR, shows the character libaribb24 gives it, as a
// JIS X 0208 cell, except where JIS X 0208 has no such character or
// libaribb24 errs.
TEST_F(AribDecoder, EveryAlphanumericCodeAsLibaribb24)
{
    const std::map<uint8_t, std::pair<std::string, const char *>> differ = {
        {0x22, {"\u309B", "quotation mark: the voiced sound mark's two strokes"}},
        {0x27, {"\u2019", "apostrophe: JIS X 0208 has the right quotation mark"}},
        {0x2D, {"\u2212", "hyphen-minus: JIS X 0208 has the minus sign"}},
        {0x5C, {"\uFFE5", "yen sign (libaribb24 gives a half-width katakana)"}},
        {0x60, {"\u2018", "grave accent: the left quotation mark"}},
        {0x7E, {"\uFFE3", "overline (libaribb24 gives a code outside the set)"}},
        {0x7F, {"", "an empty cell (libaribb24 gives a space)"}},
    };
    const struct {
        const char *how;
        Bytes invoke;
        uint8_t high;
    } sets[] = {
        {"alphanumeric, LS1", {0x0E}, 0x00},
        {"alphanumeric, LS1R", {0x1B, 0x7E}, 0x80},
        {"proportional alphanumeric in G1, LS1", {0x1B, 0x29, 0x36, 0x0E}, 0x00},
    };
    for (const auto &set : sets)
        for (int b = 0x20; b <= 0x7F; b++) {
            SCOPED_TRACE(testing::Message() << set.how << " byte 0x" << std::hex << b);
            reset();
            Bytes bytes = set.invoke;
            bytes.push_back((uint8_t)(b | set.high));
            feed(bytes);
            const auto codes = text();
            ASSERT_EQ(codes.size(), 1u);
            const std::string ours = jis_to_utf8(codes[0]);
            const auto d = differ.find((uint8_t)b);
            if (d == differ.end())
                EXPECT_EQ(ours, aribb24_alphanumeric((uint8_t)b));
            else
                EXPECT_EQ(ours, d->second.first) << d->second.second;
        }
}

// libaribb24's text of one code of the additional-symbol set, designated to G0.
std::string aribb24_symbol(uint16_t code) { return aribb24_text({0x1B, 0x24, 0x3B, (uint8_t)(code >> 8), (uint8_t)code}); }

// A code point of the Basic Multilingual Plane as UTF-8.
std::string utf8(uint16_t c)
{
    if (c < 0x80)
        return std::string(1, (char)c);
    if (c < 0x800)
        return {(char)(0xC0 | c >> 6), (char)(0x80 | (c & 0x3F))};
    return {(char)(0xE0 | c >> 12), (char)(0x80 | (c >> 6 & 0x3F)), (char)(0x80 | (c & 0x3F))};
}

// The additional symbols begin at 0x7A21: a code of that set up to 0x7A20
// is written as a space, one from 0x7A21 on as it stands, through GL and
// GR alike, and the caption page shows each as libaribb24 reads it.
TEST_F(AribDecoder, AdditionalSymbolsBeginAt7A21AsLibaribb24)
{
    const struct {
        uint16_t code, written;
    } cases[] = {{0x7A20, 0x2121}, {0x7A21, 0x7A21}, {0x7A22, 0x7A22}, {0x7B21, 0x7B21}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << c.code);
        const uint8_t hi = (uint8_t)(c.code >> 8), lo = (uint8_t)c.code;
        const Bytes ways[] = {{0x1B, 0x24, 0x3B, hi, lo},                                // G0, GL
                              {0x1B, 0x24, 0x2A, 0x3B, (uint8_t)(hi | 0x80), (uint8_t)(lo | 0x80)}};  // G2, GR
        for (const Bytes &bytes : ways) {
            reset();
            feed(bytes);
            EXPECT_EQ(text(), std::vector<uint16_t>{c.written});
        }
        const std::string shown = c.written == 0x2121 ? jis_to_utf8(c.written) : utf8(AribSymbolCodePoint(c.written));
        EXPECT_EQ(shown, aribb24_symbol(c.code));
    }
}

TEST_F(AribDecoder, MacroFromG3AfterSingleShift)
{
    feed({0x1D, 0x60});  // SS3, macro 0x60
    EXPECT_EQ(k().codeGx[0], CCJP_SET_KANJI);
    EXPECT_EQ(k().codeGx[1], CCJP_SET_ALNUM);
    EXPECT_EQ(k().codeGx[2], CCJP_SET_HIRAGANA);
    EXPECT_EQ(k().codeGx[3], CCJP_SET_MACRO);
    EXPECT_EQ(k().nowCodeGx[0], 0);
    EXPECT_EQ(k().nowCodeGx[1], 2);
    EXPECT_EQ(k().singleCodeFlag, 0);
    EXPECT_EQ(page().writeDataPos, 0);
    // Macro 0x62: G1 = DRCS-1.
    feed({0x1D, 0x62});
    EXPECT_EQ(k().codeGx[1], CCJP_SET_DRCS1);
}

TEST_F(AribDecoder, RepeatAndFullPage)
{
    feed({0x98, 0x43, 0x30, 0x21});
    EXPECT_EQ(text(), (std::vector<uint16_t>(3, 0x3021)));
    // RPC 0x40 repeats to the end of the area: SWF 5;1;3;1 gives 5 characters a line, 2 lines.
    reset();
    feed({0x9B, 0x35, 0x3B, 0x31, 0x3B, 0x33, 0x3B, 0x31, 0x20, 0x53, 0x98, 0x40, 0x30, 0x22});
    EXPECT_EQ(page().writeDataPos, 10);
    // 151 characters: the last overwrites record 149.
    reset();
    for (int i = 0; i < 150; i++)
        feed({0x30, 0x21});
    feed({0x30, 0x22});
    EXPECT_EQ(page().writeDataPos, 150);
    EXPECT_EQ(page().dataText[149], 0x3022);
    EXPECT_EQ(page().dataText[148], 0x3021);
}

TEST_F(AribDecoder, VerticalFormatGoesDownTheColumn)
{
    // SWF 8 and a display area of two characters a column.
    feed({0x9B, 0x38, 0x20, 0x53});
    k().textRealPosY_Max = 120.0f;
    feed({0x30, 0x21, 0x30, 0x22, 0x30, 0x23});
    EXPECT_FLOAT_EQ(page().attrib[0].realY, 60.0f);
    EXPECT_FLOAT_EQ(page().attrib[1].realY, 120.0f);
    EXPECT_FLOAT_EQ(page().attrib[2].realY, 60.0f);
    EXPECT_FLOAT_EQ(page().attrib[2].realX, 48.0f);
}

TEST_F(AribDecoder, FormatsOfTheCaptionKinds)
{
    last_mem->lstPresetData[0].pstPicture.ccFmt_Arib = 3;
    reset();
    EXPECT_FLOAT_EQ(k().textRealPosY_Min, 401.0f);
    EXPECT_FLOAT_EQ(k().textRealPosX_Max, 932.0f);
    EXPECT_EQ(k().codeGx[0], CCJP_SET_DRCS1);
    EXPECT_EQ(k().backColorA, 128);
    last_mem->lstPresetData[0].pstPicture.ccFmt_Arib = 2;
    reset();
    EXPECT_EQ(page().format, 0);
    EXPECT_FLOAT_EQ(page().charaDotX, 45.0f);
    EXPECT_FLOAT_EQ(k().textRealPosX_Max, 697.5f);
    feed({0x87});
    EXPECT_EQ(k().frontColorA, 128);  // the analog table
}

// ---- DRCS ----

class AribDrcs : public AribDecoder {
protected:
    void collect(const Bytes &b)
    {
        k().setDrcsCount = 0;
        for (uint8_t x : b)
            CcJpPutDrcsCommandDigital(0, x);
    }
    // A pattern of one bit a dot: dot (x, y) lit when x == y.
    static Bytes diagonal(int w, int h)
    {
        Bytes bits((w * h + 7) / 8, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (x == y)
                    bits[(y * w + x) / 8] |= (uint8_t)(0x80 >> ((y * w + x) % 8));
        return bits;
    }
};

TEST_F(AribDrcs, DigitalPatterns)
{
    // 40 × 40: dots past 35 dropped, the size kept.
    Bytes u{1, 0x41, 0x21, 1, 0x00, 0, 40, 40};
    const Bytes dots = diagonal(40, 40);
    u.insert(u.end(), dots.begin(), dots.end());
    collect(u);
    CcJpDataDecodeDrcs(0);
    EXPECT_EQ(page().drcs[0].drcsCode, 0x4121);
    EXPECT_EQ(page().drcs[0].width, 40);
    EXPECT_EQ(page().drcs[0].hight, 40);
    EXPECT_EQ(page().drcs[0].data[35][35], 1);
    EXPECT_EQ(page().drcs[0].data[35][34], 0);
    EXPECT_EQ(page().drcs[1].drcsCode, 0xFFFF);

    // Fonts under 0x4121 take successive codes; a geometric one is skipped
    // by its length and still takes its code.
    CcJpDataDrcsClear(0);
    collect({1, 0x41, 0x21, 4, 0x00, 0, 8, 2, 0xFF, 0x00, 0x00, 0, 1, 1, 0x80, 0x02, 0, 0, 0, 3, 9, 9, 9,
             0x01, 2, 4, 1, 0x4B});
    CcJpDataDecodeDrcs(0);
    EXPECT_EQ(page().drcs[0].drcsCode, 0x4121);
    EXPECT_EQ(page().drcs[1].drcsCode, 0x4122);
    EXPECT_EQ(page().drcs[2].drcsCode, 0x4124);
    EXPECT_EQ(page().drcs[3].drcsCode, 0xFFFF);
    EXPECT_EQ(page().drcs[0].data[7][0], 1);
    EXPECT_EQ(page().drcs[0].data[0][1], 0);
    // depth 2: a dot lit by its second bit: 01 00 10 11 → 1 0 0 1.
    const auto &d = page().drcs[2].data;
    EXPECT_EQ((std::vector<int>{d[0][0], d[1][0], d[2][0], d[3][0]}), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(page().drcs[2].width, 4);

    // A unit claiming more than was collected stores nothing past it.
    CcJpDataDrcsClear(0);
    collect({1, 0x41, 0x21, 1, 0x00, 0, 16, 16, 0xFF});
    CcJpDataDecodeDrcs(0);
    EXPECT_EQ(page().drcs[0].drcsCode, 0xFFFF);
}

TEST_F(AribDrcs, AnalogPatterns)
{
    for (auto &d : page().drcs)
        d.drcsCode = 0x1111;
    Bytes u{0x01, 0x62, 0x41, 0x21};
    const Bytes dots = diagonal(12, 12);
    u.insert(u.end(), dots.begin(), dots.end());
    ASSERT_EQ(u.size(), 22u);
    collect(u);
    CcJpDataDecodeDrcsAnalog(0);
    EXPECT_EQ(page().drcs[0].drcsCode, 0x4121);
    EXPECT_EQ(page().drcs[0].width, 12);
    EXPECT_EQ(page().drcs[0].hight, 12);
    EXPECT_EQ(page().drcs[0].data[11][11], 0x80);
    EXPECT_EQ(page().drcs[1].drcsCode, 0xFFFF);

    // Clear mode 2 reuses the slot of the same code.
    page().drcs[3].drcsCode = 0x4130;
    for (int s : {0, 1, 2, 4, 5, 6, 7})
        page().drcs[s].drcsCode = 0x1111;
    Bytes again{0x02, 0x62, 0x41, 0x30};
    again.insert(again.end(), dots.begin(), dots.end());
    collect(again);
    CcJpDataDecodeDrcsAnalog(0);
    EXPECT_EQ(page().drcs[3].drcsCode, 0x4130);

    // Size given as 0 × 0: no dots, the loop still ends.
    collect({0x01, 0x7E, 0, 0, 0x41, 0x21, 0xFF, 0xFF});
    CcJpDataDecodeDrcsAnalog(0);
    EXPECT_EQ(page().drcs[0].drcsCode, 0xFFFF);
}

// ---- caption detection log ----

class CsLog : public AribDecoder {
protected:
    void SetUp() override
    {
        AribDecoder::SetUp();
        sdi().infoTimeCode = 1;  // LTC, present
        image[10 + 0x80000 + 0x1102] = 0x04;
        std::strcpy(pErrorDetectCheck[0][0].time, "2026/12/16 10:00:00");
        pErrorDetectCheck[0][0].videoFormat = 0xA900;
    }
    T_SDI_CONFIG &sdi() { return last_mem->lstConfigInput[0].pstSdiConfig; }
    T_PIC_CONFIG &pic() { return last_mem->lstConfigInput[0].pstPicConfig; }
    void trigger(int h0, int m0, int s0, int f0, int h1, int m1, int s1, int f1, int front, int rear)
    {
        pic().picCsTrigger = 2;
        pic().picCsTriggerStartHour = h0, pic().picCsTriggerStartMin = m0;
        pic().picCsTriggerStartSec = s0, pic().picCsTriggerStartFrame = f0;
        pic().picCsTriggerEndHour = h1, pic().picCsTriggerEndMin = m1;
        pic().picCsTriggerEndSec = s1, pic().picCsTriggerEndFrame = f1;
        pic().picCsTriggerFront = front, pic().picCsTriggerRear = rear;
    }
    static uint32_t tc(int h, int m, int s, int f)
    {
        auto b = [](int v) { return (uint32_t)((v / 10) << 4 | (v % 10)); };
        return b(h) << 24 | b(m) << 16 | b(s) << 8 | b(f);
    }
    T_ERROR_COUNT &n() { return *pErrorCount; }
    T_CS_LOG_DETECT &last() { return *GetPointCcJp(n().csLog_Count); }
};

TEST_F(CsLog, AClearThenTheFirstCharacterOfThePage)
{
    last_mem->lstPresetData[0].pstWfm.inputCh = -1;  // both links: logged as link A
    setCsLog(0, CS_DETECT_CLEAR, tc(10, 0, 0, 0) | 0x80000000);  // flag bits masked off
    setCsLog(0, CS_DETECT_CHARACTER, tc(10, 0, 0, 0));
    setCsLog(0, CS_DETECT_CHARACTER, tc(10, 0, 0, 1));
    ASSERT_EQ(n().csLog_Pt, 2);
    EXPECT_EQ(n().csLog_Count, 2);
    for (int i : {0, 1}) {
        EXPECT_STREQ(pCsLog[i].time, "TC10:00:00:00") << i;
        EXPECT_EQ(pCsLog[i].detectCode, i + 1);
        EXPECT_EQ(pCsLog[i].ch, 0);
        EXPECT_EQ(pCsLog[i].unit, 0);
        EXPECT_EQ(pCsLog[i].infoTimeCode, 1);
        EXPECT_EQ(pCsLog[i].videoFormat, 0xA900);
        EXPECT_EQ(pCsLog[i].timecodeFlag, 5) << "no trigger";
    }
    // Without the LTC bit the time reads as absent; time of day copies the check record.
    image[10 + 0x80000 + 0x1102] = 0;
    setCsLog(0, CS_DETECT_CLEAR, tc(10, 0, 1, 0));
    EXPECT_STREQ(last().time, "TC--:--:--:--");
    sdi().infoTimeCode = 0;
    setCsLog(0, CS_DETECT_CLEAR, tc(10, 0, 1, 0));
    EXPECT_STREQ(last().time, "2026/12/16 10:00:00");
    // Stopped: nothing logged.
    last_mem->lstPresetData[0].pstPicture.csLog = 1;
    setCsLog(0, CS_DETECT_CLEAR, tc(10, 0, 2, 0));
    EXPECT_EQ(n().csLog_Pt, 4);
}

// The time text of each time-code source: the digits of the event's time
// code while the link's time-information word (A 0x1102, B 0x1202) has the
// source's bit (LTC bit 2, VITC bit 1, D-VITC bit 0, any other source bit 2),
// dashes without it, whatever the other bits; time of day copies the link's
// check record.
TEST_F(CsLog, TheTimeTextOfEachSourceAndLink)
{
    std::strcpy(pErrorDetectCheck[0][1].time, "2026/12/16 10:00:01");
    const struct {
        const char *name;
        int16_t source, ch;
        uint8_t wordA, wordB;
        const char *time;
    } cases[] = {
        {"LTC present", 1, 0, 0x04, 0x00, "TC23:45:57:28"},
        {"LTC absent", 1, 0, 0x03, 0x04, "TC--:--:--:--"},
        {"VITC present", 2, 0, 0x02, 0x00, "TC23:45:57:28"},
        {"VITC absent", 2, 0, 0x05, 0x02, "TC--:--:--:--"},
        {"D-VITC present", 3, 0, 0x01, 0x00, "TC23:45:57:28"},
        {"D-VITC absent", 3, 0, 0x06, 0x01, "TC--:--:--:--"},
        {"another source as LTC", 4, 0, 0x04, 0x00, "TC23:45:57:28"},
        {"another source absent", 4, 0, 0x03, 0x04, "TC--:--:--:--"},
        {"VITC on link B", 2, 1, 0x00, 0x02, "TC23:45:57:28"},
        {"VITC absent on link B", 2, 1, 0x07, 0x05, "TC--:--:--:--"},
        {"D-VITC on link B", 3, 1, 0x00, 0x01, "TC23:45:57:28"},
        {"time of day, link A", 0, 0, 0x07, 0x07, "2026/12/16 10:00:00"},
        {"time of day, link B", 0, 1, 0x07, 0x07, "2026/12/16 10:00:01"},
    };
    for (const auto &c : cases) {
        sdi().infoTimeCode = c.source;
        last_mem->lstPresetData[0].pstWfm.inputCh = c.ch;
        image[10 + 0x80000 + 0x1102] = c.wordA;
        image[10 + 0x80000 + 0x1202] = c.wordB;
        // Every digit's top bit and every flag bit outside the digits set.
        setCsLog(0, CS_DETECT_CLEAR, tc(23, 45, 57, 28) | 0xC08080C0);
        EXPECT_STREQ(last().time, c.time) << c.name;
        EXPECT_EQ(last().ch, c.ch) << c.name;
        EXPECT_EQ(last().infoTimeCode, c.source) << c.name;
    }
    // A digit above 9 is the character after '9' that its bits give, as read.
    sdi().infoTimeCode = 1;
    last_mem->lstPresetData[0].pstWfm.inputCh = 0;
    image[10 + 0x80000 + 0x1102] = 0x04;
    setCsLog(0, CS_DETECT_CLEAR, 0x3F5A7C2E);
    EXPECT_STREQ(last().time, "TC3?:5::7<:2>");
}

TEST_F(CsLog, VerdictsAgainstTheTrigger)
{
    const struct {
        int start[4], stop[4], front, rear;
        int16_t code;
        int at[4];
        int16_t flag;
        uint16_t error;
        uint8_t disp;
    } cases[] = {
        {{10, 0, 0, 0}, {10, 30, 0, 0}, 10, 10, 2, {10, 0, 0, 20}, 3, 0x08, 1},
        {{10, 0, 0, 0}, {10, 30, 0, 0}, 10, 10, 2, {10, 15, 0, 0}, 2, 0, 1},
        {{10, 0, 0, 0}, {10, 30, 0, 0}, 10, 10, 2, {10, 29, 59, 10}, 4, 0x10, 1},
        {{10, 0, 0, 0}, {10, 30, 0, 0}, 10, 10, 2, {10, 31, 0, 0}, 1, 0, 0},
        {{10, 0, 0, 0}, {10, 30, 0, 0}, 10, 10, 1, {10, 0, 0, 20}, 2, 0, 1},   // a clear is not judged by margins
        {{10, 0, 0, 0}, {10, 30, 0, 0}, 10, 10, 2, {9, 59, 0, 0}, 0, 0, 0},
        {{10, 0, 0, 0}, {10, 30, 0, 0}, 20, 20, 2, {10, 29, 57, 29}, 2, 0, 1},  // rear 10:29:58:00
        {{10, 0, 0, 0}, {10, 30, 0, 0}, 20, 20, 2, {10, 29, 58, 0}, 4, 0x10, 1},
        {{0, 0, 0, 0}, {0, 0, 0, 5}, 0, 20, 2, {0, 0, 0, 3}, 4, 0x10, 1},        // rear clamps to 0:00:00:00
        {{23, 59, 59, 20}, {23, 59, 59, 29}, 20, 0, 2, {23, 59, 59, 29}, 3, 0x08, 1},  // front 23:59:59:29
    };
    for (const auto &c : cases) {
        CcJpCsDetectClear();
        pCcJp->ccTimecodeError = 0;
        trigger(c.start[0], c.start[1], c.start[2], c.start[3], c.stop[0], c.stop[1], c.stop[2], c.stop[3], c.front,
                c.rear);
        setCsLog(0, c.code, tc(c.at[0], c.at[1], c.at[2], c.at[3]));
        const std::string at = std::to_string(c.at[0]) + ":" + std::to_string(c.at[1]) + ":" +
                               std::to_string(c.at[2]) + ":" + std::to_string(c.at[3]);
        EXPECT_EQ(last().timecodeFlag, c.flag) << at;
        EXPECT_EQ(pCcJp->ccTimecodeError, c.error) << at;
        EXPECT_EQ(last().tcDispFlag, c.disp) << at;
        EXPECT_EQ(last().trigger, 2);
    }
    EXPECT_EQ(pCcJp->startTimecode, 0x173B3B14u);
    EXPECT_EQ(pCcJp->nowTimecode, 0x173B3B1Du);

    // A character still shown when the rear margin begins is judged again.
    CcJpCsDetectClear();
    pCcJp->ccTimecodeError = 0;
    trigger(10, 0, 0, 0, 10, 30, 0, 0, 10, 10);
    setCsLog(0, CS_DETECT_CHARACTER, tc(10, 20, 0, 0));
    T_CS_LOG_DETECT &shown = last();
    EXPECT_EQ(shown.timecodeFlag, 2);
    setCsLog(0, CS_DETECT_CLEAR, tc(10, 29, 59, 15));
    EXPECT_EQ(shown.timecodeFlag, 4);
    EXPECT_EQ(pCcJp->ccTimecodeError, 0x10);
}

TEST_F(CsLog, APresentationWaitDelaysTheEvent)
{
    const struct {
        uint32_t waitTotal;
        const char *time;
        int frameBefore;  // the frame before the presentation time, in second 2
    } cases[] = {{25, "TC10:00:02:15", 14}, {21, "TC10:00:02:03", 2}};
    for (const auto &c : cases) {
        CcJpCsDetectClear();
        k().waitTotal = c.waitTotal;
        k().backupWaitTimecode = tc(10, 0, 0, 0);
        setCsLog(0, CS_DETECT_CLEAR, tc(10, 0, 0, 0));
        EXPECT_STREQ(last().time, c.time);
        EXPECT_EQ(k().waitTotal, 0u);
        // Until the input passes the presentation time, events take it.
        setCsLog(0, CS_DETECT_CHARACTER, tc(10, 0, 1, 0));
        EXPECT_STREQ(last().time, c.time);
        // An event at the presentation time has not passed it; and the flag
        // bits outside the digits make no time later.
        setCsLog(0, CS_DETECT_CLEAR, tc(10, 0, 2, c.frameBefore + 1));
        EXPECT_STREQ(last().time, c.time);
        setCsLog(0, CS_DETECT_CLEAR, tc(10, 0, 2, c.frameBefore) | 0xC08080C0);
        EXPECT_STREQ(last().time, c.time);
    }
}

TEST_F(CsLog, FullRingByMode)
{
    n().csLog_Count = 4999;
    n().csLog_Pt = 5000;
    setCsLog(0, CS_DETECT_CLEAR, CsLog::tc(10, 0, 0, 0));
    EXPECT_EQ(n().csLog_Count, 0) << "overwrite mode wraps";
    EXPECT_EQ(n().csLog_Pt, 5000);
    EXPECT_EQ(pCsLog[4999].detectCode, 1);
    last_mem->lstPresetData[0].pstPicture.csLogMode = 1;
    n().csLog_Count = 4999;
    n().csLog_Pt = 4999;
    setCsLog(0, CS_DETECT_CLEAR, CsLog::tc(10, 0, 0, 0));
    EXPECT_EQ(n().csLog_Count, 5000) << "stop mode stops";
    setCsLog(0, CS_DETECT_CLEAR, CsLog::tc(10, 0, 1, 0));
    EXPECT_EQ(n().csLog_Pt, 5000);
    EXPECT_EQ(n().csLog_Count, 5000) << "the 5001st event dropped";
}

// ---- capture and buffering ----

class AribCapture : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        err.assign(sizeof(T_ERROR_TABLE), 0);
        jp.assign(sizeof(T_CC_JP), 0);
        error_table_pointers(reinterpret_cast<T_ERROR_TABLE *>(err.data()));
        manage.shmaddr_ccJp = jp.data();
        plug_sdi(0);
        show(0, 0, 0);
        PRESET_DATA_ST &w = last_mem->lstPresetData[0];
        w.pstDisplay.mode = 2;
        w.pstPicture.mode = 1;
        w.pstPicture.ccStd = 2;
        cfg(0).infoTimeCode = 1;
        image[10 + reg(0, 0x1102)] = 0x04;  // LTC present
        complete_blocks();
        CcJpInit();
        PictureCsLogInit();
        CcJpMain(0);  // the first pass restarts the capture
        ASSERT_EQ(values(take_writes(), reg(0, 0x30002)), (std::vector<uint16_t>{2, 1}));
    }
    void TearDown() override
    {
        error_table_pointers(nullptr);
        pCcJp = nullptr;
        manage.shmaddr_ccJp = nullptr;
        FakeUnits::TearDown();
    }
    // Words the board captured from `at` on; its pointer at the last.
    void words(int at, const std::vector<uint16_t> &ws)
    {
        for (size_t i = 0; i < ws.size(); i++)
            put(reg(0, 0x31000) + 2 * ((at + i) % 2048), ws[i]);
        set(reg(0, 0x30006), (uint16_t)(2 * ((at + ws.size() - 1) % 2048)));
    }
    // Time-code entry `idx` for the data word `word`; the pointer names it.
    void timecode(int idx, uint32_t tc, int word)
    {
        const uint32_t e = reg(0, 0x33000) + 6 * idx;
        put(e, (uint16_t)tc), put(e + 2, (uint16_t)(tc >> 16)), put(e + 4, (uint16_t)(2 * word));
        set(reg(0, 0x30008), (uint16_t)(6 * idx));
    }
    void put(uint32_t bus, uint16_t v) { std::memcpy(&image[10 + bus], &v, 2); }
    // A statement of bytes: first and last marked.
    static std::vector<uint16_t> statement(const Bytes &b)
    {
        std::vector<uint16_t> w;
        for (size_t i = 0; i < b.size(); i++)
            w.push_back((uint16_t)(CCJP_TYPE_STATEMENT | b[i] | (i == 0 ? CCJP_FIRST : 0) |
                                   (i + 1 == b.size() ? CCJP_LAST : 0)));
        return w;
    }
    decltype(T_CC_JP::window) &page() { return pCcJp->window; }
    std::vector<uint16_t> text() { return {page().dataText, page().dataText + page().writeDataPos}; }

    std::vector<uint8_t> err, jp;
};

TEST_F(AribCapture, OnlyAChangeRestartsTheCapture)
{
    for (int i = 0; i < 3; i++)
        CcJpMain(0);
    EXPECT_TRUE(values(take_writes(), reg(0, 0x30002)).empty());
    const struct {
        void (*change)(PRESET_DATA_ST &);
    } changes[] = {
        {[](PRESET_DATA_ST &w) { w.pstPicture.ccFmt_Arib = 1; }},
        {[](PRESET_DATA_ST &w) { w.pstPicture.ccDisp_Arib = 1; }},
        {[](PRESET_DATA_ST &w) { w.pstPicture.csLog = 1; }},
    };
    for (const auto &c : changes) {
        c.change(last_mem->lstPresetData[0]);
        CcJpMain(0);
        CcJpMain(0);
        EXPECT_EQ(values(take_writes(), reg(0, 0x30002)), (std::vector<uint16_t>{2, 1}));
    }
    // Signal lost: one reset, then nothing until it returns.
    last_mem->lstPresetData[0].pstSdiCommon.fmtSignal = 1;
    CcJpMain(0);
    CcJpMain(0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x30002)), (std::vector<uint16_t>{2, 1}));
    last_mem->lstPresetData[0].pstSdiCommon.fmtSignal = 0;
    CcJpMain(0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x30002)), (std::vector<uint16_t>{2, 1}));
}

TEST_F(AribCapture, BoardWordCounts)
{
    const struct {
        uint16_t readPoint, bak, pointer, count;
    } cases[] = {
        {5, 4, 2 * 4, 0},        // write index readPoint - 1: nothing new, not 2047
        {5, 7, 2 * 7, 2},        // unchanged since the last call: no +1
        {5, 7, 2 * 9, 5},
        {2040, 2039, 2 * 3, 12},  // across the ring's end
    };
    for (const auto &c : cases) {
        tCcJpWork.readPoint = c.readPoint;
        tCcJpWork.bakHardPoint = c.bak;
        set(reg(0, 0x30006), c.pointer);
        EXPECT_EQ(CcJpHardLastData(0), c.count) << c.readPoint << " " << c.pointer;
    }
}

TEST_F(AribCapture, AStatementIsStampedAndDecoded)
{
    // Entries for the first and the last word: the words between take the later one's.
    timecode(1, 0x10000000, 0);
    timecode(2, 0x10000000, 4);
    words(0, statement({0x0C, 0x30, 0x21, 0x24, 0x22}));
    CcJpMain(0);
    EXPECT_EQ(text(), (std::vector<uint16_t>{0x3021, 0x2422}));
    EXPECT_EQ(page().csFlagAlart, 3);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(ccTimecodeBufferData[i], 0x10000000u) << i;
    ASSERT_EQ(pErrorCount->csLog_Pt, 2);
    EXPECT_STREQ(pCsLog[0].time, "TC10:00:00:00");
    EXPECT_EQ(pCsLog[0].detectCode, 1);
    EXPECT_EQ(pCsLog[1].detectCode, 2);
    // Words outside a statement are not decoded; the next statement is.
    timecode(3, 0x10000001, 5);
    words(5, {0x0130, 0x0123});
    CcJpMain(0);
    EXPECT_EQ(page().writeDataPos, 2);
    EXPECT_EQ(ccTimecodeBufferData[6], 0u) << "no entry for it yet";
    timecode(4, 0x10000001, 8);
    words(7, statement({0x30, 0x23}));
    CcJpMain(0);
    EXPECT_EQ(text(), (std::vector<uint16_t>{0x3021, 0x2422, 0x3023}));
    for (int i : {6, 7, 8})
        EXPECT_EQ(ccTimecodeBufferData[i], 0x10000001u) << i << ": words since the last stamp take the entry's";
}

TEST_F(AribCapture, ManagementFormatTakesEffectAtTheNextStatementOnce)
{
    words(0, {0x809B, 0x8038, 0x8020, 0x8053});  // SWF 8 in management data
    CcJpMain(0);
    EXPECT_EQ(page().format, 7);
    words(4, statement({0x30, 0x21}));
    CcJpMain(0);
    EXPECT_EQ(page().format, 8);
    EXPECT_EQ(ccJpKanri[0][0], 0);
    words(6, statement({0x9B, 0x37, 0x20, 0x53, 0x30, 0x21}));
    CcJpMain(0);
    EXPECT_EQ(page().format, 7) << "not replayed";
}

TEST_F(AribCapture, AFailedRingReadSkipsTheTransfer)
{
    timecode(1, 0x10000000, 0);
    words(0, statement({0x30, 0x21, 0x30, 0x22}));
    complete_blocks(reg(0, 0x33000));  // the time codes never come
    usbio_reply_timeout_ms = test_wait::scaled_ms(20);
    const std::string out = printed([] { CcJpMain(0); });
    EXPECT_NE(out.find("ERROR!!:CC JP DATA FIN ERROR\n"), std::string::npos) << out;
    EXPECT_EQ(tCcJpWork.readPoint, 0);
    EXPECT_EQ(page().writeDataPos, 0);
    complete_blocks();
    CcJpMain(0);
    EXPECT_EQ(text(), (std::vector<uint16_t>{0x3021, 0x3022})) << "all words taken at the next call";
    EXPECT_EQ(ccTimecodeBufferData[0], 0x10000000u);
}

TEST_F(AribCapture, ATimeCodeEntryOutsideTheRingIsNoEntry)
{
    timecode(21, 0x10000000, 0);
    words(0, statement({0x30, 0x21}));
    CcJpMain(0);
    EXPECT_EQ(page().writeDataPos, 1);
    EXPECT_EQ(ccTimecodeBufferData[0], 0u);
    EXPECT_EQ(tCcJpWork.newReadTimecodePoint, 0);
}

TEST_F(AribCapture, PresentationWait)
{
    words(0, statement({0x9D, 0x20, 0x5E, 0x30, 0x21}));  // TIME 3.0 s, then a character
    CcJpMain(0);
    EXPECT_EQ(tCcJpWork.timer, 3000);
    int calls = 0;
    while (page().writeDataPos == 0 && calls < 30) {
        CcJpMain(0);
        calls++;
    }
    EXPECT_EQ(calls, 20);
    // A new statement ends a wait at once.
    words(5, statement({0x9D, 0x20, 0x5E, 0x30, 0x22}));
    CcJpMain(0);
    ASSERT_EQ(tCcJpWork.timer, 3000);
    words(10, statement({0x30, 0x23}));
    CcJpMain(0);
    EXPECT_EQ(text(), (std::vector<uint16_t>{0x3021, 0x3022, 0x3023}));
}

TEST_F(AribCapture, OverflowDuringAWaitRestarts)
{
    words(0, statement({0x9D, 0x20, 0x7F, 0x30, 0x21}));  // a long wait
    CcJpMain(0);
    ASSERT_GT(tCcJpWork.timer, 0);
    take_writes();
    tCcJpWork.cpuReadMaxCount = 65535 - 3;  // words already waiting
    words(5, {0x0130, 0x0121, 0x0130, 0x0122});
    CcJpMain(0);
    EXPECT_EQ(pCcJp->ccErrorAlart, 1);
    EXPECT_EQ(tCcJpWork.cpuReadMaxCount, 0u);
    EXPECT_EQ(tCcJpWork.timer, 0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x30002)), (std::vector<uint16_t>{2, 1}));
}

} // namespace
