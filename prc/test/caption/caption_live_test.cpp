// CEA-608 captions end to end: SCC files played by the bridge simulator
// into the caption area of slot 0 link A, taken into window 0's ring by the
// interval reader and decoded on the window's refreshes, in a test process
// that is c_core itself. libzvbi decodes the same byte pairs; each caption's
// display plane must equal its CC1 page cell by cell.

#include <gtest/gtest.h>

#include <libzvbi.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "c_core_act.h"
#include "caption_data.h"
#include "caption_live.h"
#include "scc_file.h"

namespace {

using namespace std::chrono_literals;
using process_support::sim_control;

// One caption: control pairs and text, as the byte pairs of line 21.
struct Caption {
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    Caption &code(uint16_t c, int times = 2)  // senders double control codes
    {
        for (int k = 0; k < times; k++)
            pairs.push_back({(uint8_t)(c >> 8), (uint8_t)c});
        return *this;
    }
    Caption &text(const std::string &s)
    {
        for (size_t k = 0; k < s.size(); k += 2)
            pairs.push_back({(uint8_t)s[k], (uint8_t)(k + 1 < s.size() ? s[k + 1] : 0)});
        return *this;
    }
    // Padding pairs: nothing for the decoders, time for libzvbi's display.
    Caption &pad(int times)
    {
        for (int k = 0; k < times; k++)
            pairs.push_back({0, 0});
        return *this;
    }
    // The SCC file, with parity.
    std::string scc() const { return scc_file(pairs); }
    // Caption bytes the decoder delivers: two per control pair and per character.
    int ring_bytes() const
    {
        int n = 0;
        for (const auto &p : pairs)
            n += p.first >= 0x10 && p.first <= 0x1F ? 2 : 2 * ((p.first != 0) + (p.second != 0));
        return n;
    }
};

// Our attribute colours 1-8 as libzvbi's.
const int VBI_COLOUR[9] = {-1, VBI_WHITE, VBI_GREEN, VBI_BLUE, VBI_CYAN, VBI_RED, VBI_YELLOW, VBI_MAGENTA, VBI_WHITE};

class CaptionLive : public RefreshedCore {
protected:
    std::string scenario() const override { return "slot 0 sdi\n"; }
    void SetUp() override
    {
        RefreshedCore::SetUp();
        if (HasFatalFailure())
            return;
        zvbi = vbi_decoder_new();
        ASSERT_NE(zvbi, nullptr);
    }
    void TearDown() override
    {
        if (zvbi)
            vbi_decoder_delete(zvbi);
        RefreshedCore::TearDown();
    }
    void reference(const Caption &c)
    {
        for (const auto &p : c.pairs) {
            vbi_sliced s{};
            s.id = VBI_SLICED_CAPTION_525_F1;
            s.line = 21;
            s.data[0] = odd_parity(p.first);
            s.data[1] = odd_parity(p.second);
            vbi_decode(zvbi, &s, 1, stamp);
            stamp += 1 / 29.97;
        }
    }
    // Plays the caption through the simulator and libzvbi; true once c_core
    // has taken and decoded all of it.
    bool play(const Caption &c)
    {
        const std::string path = process_support::state_dir() + "/caption" + std::to_string(played_bytes) + ".scc";
        std::ofstream(path) << c.scc();
        if (sim_control("cc 0 A 0 scc " + path) != "ok")
            return false;
        reference(c);
        played_bytes += c.ring_bytes();
        return refreshing_until(
            [&] {
                return manage.ccRingBuffWriteCounter[0] == played_bytes &&
                       manage.ccRingBuffReadCounter[0] == manage.ccRingBuffWriteCounter[0];
            },
            60s);
    }
    // Window 0's display plane against libzvbi's CC1 page: libzvbi's page
    // has a padding column on either side.
    void expect_same_page(const char *what)
    {
        vbi_page pg;
        ASSERT_TRUE(vbi_fetch_cc_page(zvbi, &pg, 1, 1));
        ASSERT_EQ(pg.rows, 15);
        ASSERT_EQ(pg.columns, 34);
        const T_MAIN_PARAM &p = *reinterpret_cast<const T_MAIN_PARAM *>(manage.shmaddr_w00);
        int shown = 0;
        for (int y = 0; y < 15; y++)
            for (int x = 0; x < 32; x++) {
                const uint8_t ch = p.CcDisplayMemory[0].map[x][y], at = p.CcDisplayMemory_Attrib[0].map[x][y];
                const vbi_char &z = pg.text[y * pg.columns + x + 1];
                const bool visible = z.opacity != VBI_TRANSPARENT_SPACE;
                if (ch == 255 || at == 255) {
                    EXPECT_TRUE(!visible || z.unicode == ' ') << what << ": row " << y << " column " << x;
                    continue;
                }
                shown++;
                EXPECT_TRUE(visible) << what << ": row " << y << " column " << x;
                EXPECT_EQ(z.unicode, ch) << what << ": row " << y << " column " << x;
                EXPECT_EQ((int)z.foreground, VBI_COLOUR[at & 0x7F]) << what << ": row " << y << " column " << x;
                EXPECT_EQ((int)z.underline, at >> 7) << what << ": row " << y << " column " << x;
            }
        EXPECT_GT(shown, 10) << what;
    }

    vbi_decoder *zvbi = nullptr;
    double stamp = 0;
    int played_bytes = 0;
};

TEST_F(CaptionLive, PopOnAndRollUpCaptionsEqualLibzvbisPage)
{
    PRESET_DATA_ST &win = last_mem->lstPresetData[0];
    win.pstDisplay.inputNo = 0;
    win.pstWfm.inputCh = 0;
    win.pstDisplay.mode = 2;
    win.pstPicture.mode = 1;
    win.pstPicture.ccStd = 1;
    win.pstPicture.ccFmt_Smpte = 1;
    win.pstPicture.ccDisp_Smpte = 0;
    ASSERT_EQ(sim_control("link 0 A 0xA900"), "ok");
    ASSERT_TRUE(run_loop([&] { return win.pstSdiCommon.fmtSignal == 0 && win.pstSdiCommon.fmtFt == 0x0001; }, 120s));
    // The decoder set up and the state settled before any caption comes.
    ASSERT_TRUE(refreshing_until([&] { return refreshes >= 3; }, 60s));
    EXPECT_EQ(sim_control("get 0x890080 2"), "ok 0x0108") << "window 0, link A: system 1, CC1";

    // Pop-on: an indented row, a white row and a cyan underlined one, each
    // ending in a mid-row colour code.
    Caption pop_on;
    pop_on.code(0x1420)
        .code(0x1352).text("Hi there")
        .code(0x1440).text("Hello world").code(0x1128)
        .code(0x1467).text("under line").code(0x1122)
        .code(0x142F).pad(30);
    ASSERT_TRUE(play(pop_on));
    expect_same_page("pop-on");

    // Roll-up of two rows at row 15, after the pop-on caption is erased.
    Caption roll_up;
    roll_up.code(0x142C).code(0x1425).code(0x1470)
        .text("first line").code(0x142D)
        .text("second line").code(0x142D)
        .text("third line").pad(30);
    ASSERT_TRUE(play(roll_up));
    expect_same_page("roll-up");
}

}  // namespace
