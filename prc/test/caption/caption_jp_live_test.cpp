// ARIB captions end to end: a hand-made caption PES turned into the capture
// words of slot 0 link A, played by the bridge simulator, taken from the
// board's ring and decoded on window 0's refreshes, in a test process that
// is c_core itself. libaribb24 decodes the same PES; the page's text (through
// EUC-JP), each record's foreground colour and the DRCS pattern's dots must
// be its.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <aribb24/aribb24.h>
#include <aribb24/decoder.h>
#include <aribb24/parser.h>
}

#include "QD_closed_caption_jp.h"
#include "error_table.h"
#include "c_core_act.h"
#include "caption_live.h"
#include "euc_jp.h"

namespace {

using namespace std::chrono_literals;
using process_support::sim_control;
using Bytes = std::vector<uint8_t>;

// ---- the PES ----

void u24(Bytes &b, size_t n) { b.insert(b.end(), {(uint8_t)(n >> 16), (uint8_t)(n >> 8), (uint8_t)n}); }
struct Unit {
    uint8_t parameter;  // 0x20 statement, 0x30 DRCS
    Bytes data;
};
// PES data field of one caption statement data group (language 1).
Bytes caption_pes(const std::vector<Unit> &units)
{
    Bytes loop;
    for (const Unit &u : units) {
        loop.insert(loop.end(), {0x1F, u.parameter});
        u24(loop, u.data.size());
        loop.insert(loop.end(), u.data.begin(), u.data.end());
    }
    Bytes body{0x3F};  // TMD free
    u24(body, loop.size());
    body.insert(body.end(), loop.begin(), loop.end());
    Bytes pes{0x80, 0xFF, 0xF0, 0x01 << 2, 0, 0, (uint8_t)(body.size() >> 8), (uint8_t)body.size()};
    pes.insert(pes.end(), body.begin(), body.end());
    pes.insert(pes.end(), {0, 0});  // CRC, not checked
    return pes;
}
// The capture words of the PES's data units: statement bytes 0x0100 | b,
// DRCS bytes 0x1000 | b.
std::vector<uint16_t> capture_words(const std::vector<Unit> &units)
{
    std::vector<uint16_t> w;
    for (const Unit &u : units)
        for (size_t i = 0; i < u.data.size(); i++)
            w.push_back(u.parameter == 0x20 ? (uint16_t)(0x0100 | u.data[i]) : (uint16_t)(0x1000 | u.data[i]));
    // The group's first and last words carry the statement marks.
    if (!w.empty())
        w.front() |= 0x2000, w.back() |= 0x4000;
    return w;
}

struct Region {
    std::string text;
    uint32_t foreground;
};
// libaribb24's text and regions of the PES; it writes the DRCS patterns
// into drcs_dir/data as PNG files.
std::vector<Region> reference(const Bytes &pes, std::string &text, const std::string &drcs_dir)
{
    arib_instance_t *a = arib_instance_new(nullptr);
    a->b_generate_drcs = true;
    arib_set_base_path(a, drcs_dir.c_str());
    arib_parser_t *p = arib_get_parser(a);
    arib_decoder_t *d = arib_get_decoder(a);
    arib_parse_pes(p, pes.data(), pes.size());
    size_t n = 0;
    const unsigned char *data = arib_parser_get_data(p, &n);
    arib_initialize_decoder(d);
    std::vector<char> out(4096, 0);
    arib_decode_buffer(d, data, n, out.data(), out.size());
    text = out.data();
    std::vector<Region> regions;
    for (const arib_buf_region_t *r = arib_decoder_get_regions(d); r; r = r->p_next)
        regions.push_back({std::string(r->p_start, r->p_end), (uint32_t)r->i_foreground_color});
    arib_finalize_decoder(d);
    arib_instance_destroy(a);
    return regions;
}

// The lit dots of libaribb24's only DRCS pattern file (its alpha channel), row by row.
std::vector<uint8_t> drcs_dots(const std::string &dir, int width, int height)
{
    std::vector<uint8_t> dots;
    for (const auto &f : std::filesystem::directory_iterator(dir + "/data")) {
        FILE *p = popen(("convert '" + f.path().string() + "' -alpha extract -depth 8 gray:-").c_str(), "r");
        if (!p)
            return {};
        dots.assign((size_t)(width * height), 0);
        const size_t n = fread(dots.data(), 1, dots.size(), p);
        pclose(p);
        if (n != dots.size())
            return {};
    }
    return dots;
}

size_t utf8_chars(const std::string &s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

class AribLive : public RefreshedCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\n"; }
};

TEST_F(AribLive, ACaptionStatementReadsAsLibaribb24DecodesIt)
{
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 0;
    win.pstWfm.inputCh = 0;
    win.pstDisplay.mode = 2;
    win.pstPicture.mode = 1;
    win.pstPicture.ccStd = 2;
    win.pstPicture.ccFmt_Arib = 0;
    ASSERT_NE(pCcJp, nullptr);
    ASSERT_EQ(sim_control("link 0 A 0xA900"), "ok");
    ASSERT_TRUE(run_loop([&] { return win.pstSdiCommon.fmtSignal == 0; }, 120s));
    ASSERT_TRUE(refreshing_until([&] { return refreshes >= 3; }, 60s));

    // CS, SWF 7, blue Kanji, red hiragana, white alphanumerics, then a
    // DRCS unit: 16 × 16, the diagonal and the left half of row 0.
    const int DOTS = 16;
    auto lit = [](int x, int y) { return x == y || (y == 0 && x < 8); };
    Bytes drcs{1, 0x41, 0x21, 1, 0x00, 0, DOTS, DOTS};
    for (int y = 0; y < DOTS; y++)
        for (int half = 0; half < 2; half++) {
            uint8_t b = 0;
            for (int x = 0; x < 8; x++)
                b |= (uint8_t)(lit(8 * half + x, y) ? 0x80 >> x : 0);
            drcs.push_back(b);
        }
    const std::vector<Unit> units{
        {0x20, {0x0C, 0x9B, 0x37, 0x20, 0x53, 0x84, 0x30, 0x21, 0x34, 0x41, 0x81, 0x24, 0x22, 0x24, 0x24, 0x87,
                0x0E, 0x41, 0x42, 0x0F, 0x30, 0x22}},
        {0x30, drcs},
    };
    std::string expected;
    const std::string drcs_dir = process_support::state_dir() + "/drcs";
    std::filesystem::create_directories(drcs_dir + "/data");  // libaribb24 writes only into a folder that exists
    const std::vector<Region> regions = reference(caption_pes(units), expected, drcs_dir);
    ASSERT_FALSE(expected.empty());
    const std::vector<uint8_t> reference_dots = drcs_dots(drcs_dir, DOTS, DOTS);
    ASSERT_EQ(reference_dots.size(), (size_t)(DOTS * DOTS)) << "libaribb24's DRCS pattern";

    // A statement of the next group (APR) ends the DRCS collection.
    std::vector<uint16_t> words = capture_words(units);
    for (uint16_t w : capture_words({{0x20, {0x0D}}}))
        words.push_back(w);
    std::string cmd = "arib 0 A words";
    for (uint16_t w : words) {
        char h[8];
        snprintf(h, sizeof h, " %04X", w);
        cmd += h;
    }
    // A restart of the capture (the window's state settling after start)
    // empties the board's rings: the words are played again then.
    auto play = [&] { return sim_control("arib 0 A tc 10:00:00:00") == "ok" && sim_control(cmd) == "ok"; };
    ASSERT_TRUE(play());
    const size_t chars = utf8_chars(expected);
    Clock::time_point played = Clock::now();
    int plays = 1;
    ASSERT_TRUE(refreshing_until(
        [&] {
            if (pCcJp->window.writeDataPos >= chars)
                return true;
            if (Clock::now() - played > 3s && pCcJp->window.writeDataPos == 0 &&
                sim_control("get 0x8B0006 2") == "ok 0x0000") {
                EXPECT_TRUE(play());
                played = Clock::now();
                plays++;
            }
            return false;
        },
        120s))
        << pCcJp->window.writeDataPos << " of " << chars << ": data pointer " << sim_control("get 0x8B0006 2")
        << ", plays " << plays << ", read point " << tCcJpWork.readPoint << ", signal " << win.pstSdiCommon.fmtSignal << ", errors 0x"
        << std::hex << (pErrorDetectPrint ? pErrorDetectPrint[0].error.all : 0);

    const auto &pg = pCcJp->window;
    std::string euc;
    for (int r = 0; r < pg.writeDataPos; r++)
        euc += {(char)(pg.dataText[r] >> 8 | 0x80), (char)(pg.dataText[r] | 0x80)};
    EXPECT_EQ(euc_to_utf8(euc), expected);
    size_t r = 0;
    for (const Region &g : regions)
        for (size_t i = 0; i < utf8_chars(g.text) && r < pg.writeDataPos; i++, r++) {
            const auto &a = pg.attrib[r];
            EXPECT_EQ((uint32_t)(a.frontColorR << 16 | a.frontColorG << 8 | a.frontColorB), g.foreground)
                << "record " << r << " " << g.text;
        }
    EXPECT_EQ(r, chars);
    EXPECT_EQ(pg.csFlagAlart, 3);
    EXPECT_FLOAT_EQ(pg.attrib[0].realX, 0.0f);
    EXPECT_FLOAT_EQ(pg.attrib[0].realY, 60.0f);
    EXPECT_FLOAT_EQ(pg.attrib[1].realX, 40.0f);
    EXPECT_FLOAT_EQ(pg.attrib[1].realY, 60.0f);
    // The DRCS unit: slot 0 holds libaribb24's dots.
    EXPECT_EQ(pg.drcs[0].drcsCode, 0x4121);
    EXPECT_EQ(pg.drcs[0].width, DOTS);
    EXPECT_EQ(pg.drcs[0].hight, DOTS);
    for (int y = 0; y < DOTS; y++)
        for (int x = 0; x < DOTS; x++)
            EXPECT_EQ(pg.drcs[0].data[x][y] != 0, reference_dots[(size_t)(y * DOTS + x)] != 0) << x << ", " << y;
}

}  // namespace
