// The SDI data dump page on the offscreen main window: the sample address
// with its knob steps and jumps (and the sets that follow each change), the
// copies out of window 0's dump areas (fixture arrays) and the SD and HD
// layouts with their labels and colours.

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "comm.h"
#include "data_dump.h"
#include "disp_qt.h"
#include "file_text.h"
#include "file_view.h"
#include "full_medium_save.h"
#include "image_page_words.h"
#include "menu_layer.h"
#include "message.h"
#include "overlay_fixture.h"
#include "remote_files.h"
#include "setup_form.h"

namespace {

const short FMT_720P60 = 14, FMT_720P24 = 20, FMT_525 = 22, FMT_625 = 23, FMT_2K = 70;
const int AREA_WORDS = 0x3000 / 2;

class DumpPage : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        luma.assign(AREA_WORDS, 0);
        chroma.assign(AREA_WORDS, 0);
        saved[0] = dumpY_Top[0], saved[1] = dumpC_Top[0];
        dumpY_Top[0] = luma.data(), dumpC_Top[0] = chroma.data();
        show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
        status().statusMode = 1;
    }
    void TearDown() override
    {
        dumpY_Top[0] = saved[0], dumpC_Top[0] = saved[1];
        OverlayTest::TearDown();
    }
    T_STATUS_SDI &status() { return win(0).pstStatSdi; }
    std::vector<std::string> page()
    {
        return texts([&] { window->dump_data_regular(0); });
    }
    // The address sets c_core received since the last call.
    std::vector<SentSet> address_sets() { return only_ids(sets_since(*core, seen), {965, 966}); }

    std::vector<uint16_t> luma, chroma;
    uint16_t *saved[2];
    size_t seen = 0;
};

const short ROW0 = 92, ROW1 = 120;

// Knob steps wrap within the line, each change sending 966 and then 965.
TEST_F(DumpPage, KnobStepsWrapAroundTheLine)
{
    status().dumpFdValueSample = 0;
    window->DumpAddresSet(-1, 0);
    EXPECT_EQ(status().dumpFdValueSample, 2199);
    EXPECT_EQ(address_sets(), (std::vector<SentSet>{{966, 0, 2199}, {965, 0, 0}}));
    EXPECT_EQ(cell(page(), 240, ROW0), "19:<1919>");  // an untagged word: AP

    window->DumpAddresSet(1, 0);
    EXPECT_EQ(status().dumpFdValueSample, 0);
    EXPECT_EQ(address_sets(), (std::vector<SentSet>{{966, 0, 0}, {965, 0, 0}}));
    const std::vector<std::string> drawn = page();
    EXPECT_EQ(cell(drawn, 240, ROW0), "15:<1920>");
    EXPECT_EQ(cell(drawn, 48, ROW0), "15:[EAV]");
    EXPECT_EQ(cell(drawn, 128, ROW0), "");

    // x50 from 50 ends exactly one line below 0.
    status().dumpFd1Click = 2;
    status().dumpFdValueSample = 50;
    window->DumpAddresSet(-45, 0);
    EXPECT_EQ(status().dumpFdValueSample, 0);
    status().dumpFd1Click = 1;
    window->DumpAddresSet(3, 0);
    EXPECT_EQ(status().dumpFdValueSample, 30);
    // The active window's copy follows.
    EXPECT_EQ(tStatusD.dumpFdValueSample, 30);
}

TEST_F(DumpPage, JumpsToEavAndSav)
{
    const struct {
        short fmt, sav;
    } cases[] = {{FMT_1080I, 276}, {FMT_720P60, 366}, {FMT_2K, 698}, {FMT_525, 136}, {FMT_625, 142}};
    for (const auto &c : cases) {
        set_format(0, c.fmt);
        status().dumpFdValueSample3ga = 1;
        window->sav_address_set(0);
        EXPECT_EQ(status().dumpFdValueSample, c.sav) << "format " << c.fmt;
        EXPECT_EQ(status().dumpFdValueSample3ga, 0);
        EXPECT_EQ(window->sav_address_get(0), c.sav);
        EXPECT_EQ(address_sets(), (std::vector<SentSet>{{966, 0, c.sav}, {965, 0, 0}}));
        window->eav_address_set(0);
        EXPECT_EQ(status().dumpFdValueSample, 0);
        EXPECT_EQ(address_sets(), (std::vector<SentSet>{{966, 0, 0}, {965, 0, 0}}));
    }
}

// Tags of the display processor as labels and colours, and the row end at
// the line's end.
TEST_F(DumpPage, HdLabelsColoursAndLineEnd)
{
    status().dumpFdValueSample = 100;
    luma[100] = 12 << 10 | 0x005;  // data count
    chroma[100] = 14 << 10 | 0x1A3;  // checksum
    luma[101] = 0x040;  // active picture
    chroma[101] = 9 << 10 | 0x041;
    std::vector<std::string> drawn = page();
    EXPECT_EQ(cell(drawn, 112, 36), "15:DATA DUMP LINE No.    1");
    EXPECT_EQ(cell(drawn, 112, 64), "18:        SAMPLE     Y       Cb/Cr");
    EXPECT_EQ(cell(drawn, 48, ROW0), "18:DC");
    EXPECT_EQ(cell(drawn, 128, ROW0), "20:CS");
    EXPECT_EQ(cell(drawn, 240, ROW0), "20:<2020>");
    EXPECT_EQ(cell(drawn, 400, ROW0), "18:005");
    EXPECT_EQ(cell(drawn, 560, ROW0), "20:1A3");
    EXPECT_EQ(cell(drawn, 48, ROW1), "19:AP");
    EXPECT_EQ(cell(drawn, 128, ROW1), "18:DID");
    EXPECT_EQ(cell(drawn, 400, ROW1), "19:040");

    status().dumpDisplay = 2;
    drawn = page();
    EXPECT_EQ(cell(drawn, 400, ROW0), "18:0000000101");
    EXPECT_EQ(cell(drawn, 624, ROW0), "20:0110100011");
    status().dumpDisplay = 3;
    drawn = page();
    EXPECT_EQ(cell(drawn, 400, ROW0), "18:   5");
    EXPECT_EQ(cell(drawn, 560, ROW0), "20: 419");   // sample 2020: Cb
    EXPECT_EQ(cell(drawn, 720, ROW1), "18:  65");   // sample 2021: Cr

    status().dumpDisplay = 0;
    status().dumpFdValueSample = 2200 - 5;
    drawn = page();
    EXPECT_EQ(column(drawn, 240).size(), 5u);
    EXPECT_EQ(column(drawn, 400).size(), 5u);
    EXPECT_EQ(column(drawn, 240).back(), "19:<1919>");
    // SAV: the four samples before the active line, sample 0.
    status().dumpFdValueSample = 276;
    drawn = page();
    std::vector<std::string> labels(4, "15:[SAV]");
    labels.resize(16, "19:AP");
    EXPECT_EQ(column(drawn, 48), labels);
    EXPECT_EQ(column(drawn, 240)[4], "19:<   0>");
}

// The odd 720p/24 line: the two samples around the wrap are both Cb.
TEST_F(DumpPage, Compo720p24SplitsBySampleNumber)
{
    set_format(0, FMT_720P24);
    status().dumpDisplay = 1;
    status().dumpFdValueSample = 2844;
    chroma[2844] = 0x111, chroma[2845] = 0x222, chroma[2846] = 0x333;
    const std::vector<std::string> drawn = page();
    EXPECT_EQ(cell(drawn, 240, ROW0), "15:<4124>");  // SAV
    EXPECT_EQ(cell(drawn, 240, ROW1), "19:<   0>");
    EXPECT_EQ(cell(drawn, 560, ROW0), "19:111");
    EXPECT_EQ(cell(drawn, 560, ROW1), "19:222");
    EXPECT_EQ(cell(drawn, 720, ROW0 + 2 * 28), "19:333");
}

TEST_F(DumpPage, Sd525SerialNumbersTheWords)
{
    set_format(0, FMT_525);
    status().dumpFdValueSample = 0;
    for (int j = 0; j < 4; j++)
        luma[j] = (uint16_t)(0x3FF - j);
    luma[4] = 8 << 10 | 0x000;  // ADF as the first word after EAV
    std::vector<std::string> drawn = page();
    EXPECT_EQ(cell(drawn, 112, 64), "18:        SAMPLE    COLOR     DATA");
    const std::vector<std::string> numbers = column(drawn, 240), names = column(drawn, 400);
    ASSERT_EQ(numbers.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 5),
              (std::vector<std::string>{"15:<1440>", "15:<1441>", "15:<1442>", "15:<1443>", "18:<1444>"}));
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"15: Cb", "15: Y", "15: Cr", "15: Y'", "18: Cb"}));
    EXPECT_EQ(column(drawn, 48).front(), "15:[EAV]");
    EXPECT_EQ(column(drawn, 48)[4], "18:ADF");
    EXPECT_EQ(cell(drawn, 560, ROW0), "19:3FF");
    EXPECT_EQ(cell(drawn, 560, ROW1), "19:3FE");

    // COMPO: one row a sample, the chroma pair on even samples.
    status().dumpDisplay = 1;
    status().dumpFdValueSample = 136;
    drawn = page();
    EXPECT_EQ(cell(drawn, 16, ROW0), "15:[SAV]");
    EXPECT_EQ(cell(drawn, 240, ROW0), "15:< 856>");
    EXPECT_EQ(cell(drawn, 560, ROW0), "19:<428>");
    EXPECT_EQ(cell(drawn, 560, ROW1), "");
    status().dumpFdValueSample = 856;
    drawn = page();
    EXPECT_EQ(column(drawn, 240), (std::vector<std::string>{"19:< 718>", "19:< 719>"}));
}

// Whatever address a preset or a remote set holds, the copy stays inside
// the buffers and the dump areas, and no row lies past the line.
TEST_F(DumpPage, StoredAddressesOutOfRange)
{
    for (short sample : {short(8190), short(32000), short(-7), short(4300)}) {
        status().dumpFdValueSample = sample;
        for (short mode : {0, 1}) {
            status().dumpMode = mode;
            const std::vector<std::string> drawn = page();
            EXPECT_EQ(column(drawn, 400).size(), sample < 0 ? 16u : 0u) << sample;
        }
    }
    set_format(0, FMT_720P24);
    status().dumpMode = 0;
    status().dumpFdValueSample = 4124;
    luma[0] = 0x155;
    window->dump_data_regular(0);
    EXPECT_EQ(data_dump_y_ch[4125], 0x155);  // the neighbour past the end wraps once
    window->DumpAddresSet(0, 0);
    EXPECT_EQ(status().dumpFdValueSample, 4124);
}

TEST_F(DumpPage, NoSignalClearsTheBuffersAndShowsOnlyTheHeaders)
{
    luma[10] = 0x123;
    status().dumpFdValueSample = 10;
    window->dump_data_regular(0);
    EXPECT_EQ(data_dump_y_ch[10], 0x123);
    win(0).pstSdiCommon.fmtSignal = 1;
    const std::vector<std::string> drawn = page();
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_EQ(data_dump_y_ch[10], 0);
}

// ---- dual-link and 3G inputs ------------------------------------------------------

const short FMT_F10 = 33;

class DumpDual : public DumpPage {
protected:
    T_SDI_CONFIG &config() { return last_mem->lstConfigInput[0].pstSdiConfig; }
    // Word k of link A's or link B's luma and chroma areas.
    void words(int k, uint16_t y, uint16_t c, uint16_t yb, uint16_t cb)
    {
        luma[k] = y, chroma[k] = c, luma[k + 2750] = yb, chroma[k + 2750] = cb;
    }
};

// 3G level A, F10, SERIAL: two words a sample, link B's word on odd addresses.
TEST_F(DumpDual, LevelATwoWordsASample)
{
    show(0, BOARD_3G_SDI, MODE_STATUS, FMT_F10);
    config().linkFormat = 3;
    ASSERT_EQ(window->GetFormat(0), FMT_F10);
    comm->det3gLevel[0] = 3;
    ASSERT_EQ(window->is_dump_sample_double(0), 4);
    status().dumpFdValueSample = 100, status().dumpFdValueSample3ga = 1;
    words(100, 0x111, 0x122, 0x2AA, 0x2BB);
    words(101, 0x155, 0x166, 0x177, 0x188);
    const std::vector<std::string> drawn = page();
    EXPECT_EQ(cell(drawn, 112, 64), "18:        SAMPLE    G/R       A/B");
    EXPECT_EQ(cell(drawn, 400, ROW0), "15:2AA");
    EXPECT_EQ(cell(drawn, 560, ROW0), "15:2BB");
    EXPECT_EQ(cell(drawn, 240, ROW0), "15:<4041>");  // (201 + 3840) mod 4400
    EXPECT_EQ(cell(drawn, 400, ROW1), "15:155");
    EXPECT_EQ(cell(drawn, 560, ROW1), "15:166");
    // The knob moves one word.
    window->DumpAddresSet(1, 0);
    EXPECT_EQ(status().dumpFdValueSample, 101);
    EXPECT_EQ(status().dumpFdValueSample3ga, 0);
    window->DumpAddresSet(-2, 0);
    EXPECT_EQ(status().dumpFdValueSample, 100);
    EXPECT_EQ(status().dumpFdValueSample3ga, 0);
}

// LINK A/B of a dual-link input: the components put together from both
// links, and the edition 11 and 12 number formats.
TEST_F(DumpDual, LinkABComposedColumns)
{
    set_format(0, FMT_F10);
    ASSERT_EQ(config().linkFormat, 1);
    config().dualLinkSystem = 0, config().dualLinkPix = 0;
    const short fmt = window->GetFormat(0);
    ASSERT_TRUE(fmt >= 24 && (fmt < 60 || fmt > 62)) << fmt;
    status().dumpDisplayDual = 2;
    status().dumpFdValueSample = 10;
    words(10, 0x010, 0x020, 0x030, 0x040);
    words(11, 0x011, 0x021, 0x031, 0x041);
    std::vector<std::string> drawn = page();
    EXPECT_EQ(cell(drawn, 112, 64), "18:        SAMPLE     G         B         R         A");
    auto row = [&](short y) {
        return std::vector<std::string>{cell(drawn, 400, y), cell(drawn, 560, y), cell(drawn, 720, y),
                                        cell(drawn, 880, y)};
    };
    EXPECT_EQ(row(ROW0), (std::vector<std::string>{"15:010", "15:020", "15:021", "15:030"}));
    EXPECT_EQ(row(ROW1), (std::vector<std::string>{"15:011", "15:040", "15:041", "15:031"}));

    tDebugMenu[DEBUG_MENU_EDITION] = 11;
    status().dumpDisplayDual = 7;  // LINK A/B, decimal
    drawn = page();
    EXPECT_EQ(row(ROW0), (std::vector<std::string>{"15:  16", "15:  32", "15:  33", "15:  48"}));
    EXPECT_EQ(cell(drawn, 208, ROW0), "15:<1930>");
    tDebugMenu[DEBUG_MENU_EDITION] = 0;

    // YCbCr 12-bit: link B's bits 6-7 below link A's Y word.
    config().dualLinkSystem = 1, config().dualLinkPix = 1;
    status().dumpDisplayDual = 2;
    words(10, 0x200, 0x020, 0x0C0, 0x040);
    drawn = page();
    EXPECT_EQ(cell(drawn, 400, ROW0), "15:803");
}

// 4:2:2 10-bit 1080p/60, /59.94 and /50 as LINK A/B: one link's words a
// refresh, in turn, each with its label and colour.
TEST_F(DumpDual, LinkABOfF60AlternatesByRefresh)
{
    for (short fmt : {60, 61, 62}) {
        set_format(0, fmt);
        ASSERT_NE(config().linkFormat, 0);
        status().dumpDisplayDual = 2;
        status().dumpFdValueSample = 10;
        words(10, 9 << 10 | 0x111, 0x122, 0x233, 12 << 10 | 0x244);
        tDispQt.dumpPhase[0] = 0;
        std::vector<std::string> drawn = page();
        EXPECT_EQ(cell(drawn, 400, ROW0), "18:111") << fmt;
        EXPECT_EQ(cell(drawn, 560, ROW0), "19:122") << fmt;
        EXPECT_EQ(cell(drawn, 48, ROW0), "18:DID") << fmt;
        EXPECT_EQ(cell(drawn, 720, ROW0), "") << fmt;  // no third column for F60
        drawn = page();
        EXPECT_EQ(cell(drawn, 400, ROW0), "19:233") << fmt;
        EXPECT_EQ(cell(drawn, 560, ROW0), "18:244") << fmt;
        EXPECT_EQ(cell(drawn, 128, ROW0), "18:DC") << fmt;
        EXPECT_EQ(cell(page(), 400, ROW0), "18:111") << fmt;
    }
}

// The 3G level A compositions of COMPO, on an even and an odd sample: every
// column takes its bit fields from the four words of its own sample.
TEST_F(DumpDual, LevelACompoColumnsOfEveryFamily)
{
    const struct {
        const char *family;
        short fmt;
        const char *header;
        std::vector<std::string> even, odd;  // columns at x 400, 560, 720, 880
    } cases[] = {
        {"F10", FMT_F10, "18:        SAMPLE     G         B         R         A",
         {"15:101", "15:104", "15:103", "15:102"}, {"15:173", "15:1AC", "15:087", "15:111"}},
        {"F12", 43, "18:        SAMPLE     G         B         R",
         {"15:000", "15:000", "15:000", ""}, {"15:C85", "15:67C", "15:B16", ""}},
        {"F22", FMT_1080I, "18:        SAMPLE     Y         Cb        Cr",
         {"15:043", "15:084", "", ""}, {"15:CC7", "", "15:46C", ""}},
    };
    for (const auto &c : cases) {
        show(0, BOARD_3G_SDI, MODE_STATUS, c.fmt);
        config().linkFormat = 3;
        comm->det3gLevel[0] = 3;
        status().dumpDisplay = 1;
        ASSERT_EQ(window->is_dump_sample_double(0), 3) << c.family;
        status().dumpFdValueSample = 10, status().dumpFdValueSample3ga = 0;
        // bit fields 6-8, 3-5, 0-2 of the odd sample: Y 5 6 3, C 4 2 1, YB 2 0 7, CB 6 5 4
        if (std::string(c.family) == "F12")
            words(10, 0, 0, 0, 0);
        else
            words(10, 0x101, 0x102, 0x103, 0x104);
        words(11, 0x173, 0x111, 0x087, 0x1AC);
        const std::vector<std::string> drawn = page();
        EXPECT_EQ(cell(drawn, 112, 64), c.header) << c.family;
        for (int col = 0; col < 4; col++) {
            const short x = (short)(400 + 160 * col);
            EXPECT_EQ(cell(drawn, x, ROW0), c.even[col]) << c.family << ", even sample, x " << x;
            EXPECT_EQ(cell(drawn, x, ROW1), c.odd[col]) << c.family << ", odd sample, x " << x;
        }
    }
}

// LINK A/B of a dual-link input in the 12-bit systems: the even sample takes
// C and link B's bits of its own words, the odd one link B's C words of its
// pair and its own link B bits (YCbCr: the bits of the even sample).
TEST_F(DumpDual, LinkAB12BitSystemsOnEvenAndOddSamples)
{
    const struct {
        short fmt, system;
        const char *header;
        std::vector<std::string> even, odd;  // columns at x 400, 560, 720, 880
    } cases[] = {
        {43, 0, "18:        SAMPLE     G         B         R", {"15:407", "15:80A", "15:0CD", ""},
         {"15:045", "15:557", "15:2AA", ""}},  // GBR 12-bit 1080PsF
        {58, 2, "18:        SAMPLE     Y         Z         X", {"15:407", "15:80A", "15:0CD", ""},
         {"15:045", "15:557", "15:2AA", ""}},  // XYZ 1080PsF/24
        {53, 1, "18:        SAMPLE     Y       Cb/Cr       A", {"15:407", "15:80A", "15:155", ""},
         {"15:045", "15:0CD", "15:0AA", ""}},  // YCbCr 12-bit 1080PsF
    };
    for (const auto &c : cases) {
        set_format(0, c.fmt);
        ASSERT_EQ(config().linkFormat, 1);
        ASSERT_EQ(config().dualLinkSystem, c.system) << c.fmt;
        ASSERT_EQ(config().dualLinkPix, 1) << c.fmt;
        status().dumpDisplayDual = 2;
        status().dumpFdValueSample = 10;
        words(10, 0x101, 0x202, 0xE4, 0x155);  // YB bits 7-6, 5-4, 3-2: 3, 2, 1
        words(11, 0x011, 0x033, 0x78, 0x0AA);  // 1, 3, 2
        const std::vector<std::string> drawn = page();
        EXPECT_EQ(cell(drawn, 112, 64), c.header) << "system " << c.system;
        for (int col = 0; col < 4; col++) {
            const short x = (short)(400 + 160 * col);
            EXPECT_EQ(cell(drawn, x, ROW0), c.even[col]) << "system " << c.system << ", even sample, x " << x;
            EXPECT_EQ(cell(drawn, x, ROW1), c.odd[col]) << "system " << c.system << ", odd sample, x " << x;
        }
    }
}

// The SAV jump of 3G level A inputs lands two samples short of the active
// line under both double addressings and four short on F60, as on other inputs.
TEST_F(DumpDual, SavJumpOfLevelAInputsByAddressingClass)
{
    const struct {
        short fmt, display;
        int klass, sav;
    } cases[] = {
        {FMT_F10, 0, 4, 2200 - 2 - 1920},  // SERIAL: two words a sample
        {FMT_2K, 1, 3, 2750 - 2 - 2048},   // COMPO
        {60, 0, 2, 2200 - 4 - 1920},       // F60: 1080p/60, /59.94 and /50
        {61, 0, 2, 2200 - 4 - 1920},
        {62, 2, 2, 2640 - 4 - 1920},
    };
    for (const auto &c : cases) {
        show(0, BOARD_3G_SDI, MODE_STATUS, c.fmt);
        config().linkFormat = 3;
        comm->det3gLevel[0] = 3;
        status().dumpDisplay = c.display;
        ASSERT_EQ(window->is_dump_sample_double(0), c.klass) << c.fmt;
        status().dumpFdValueSample3ga = 1;
        window->sav_address_set(0);
        EXPECT_EQ(status().dumpFdValueSample, c.sav) << "format " << c.fmt;
        EXPECT_EQ(status().dumpFdValueSample3ga, 0) << "format " << c.fmt;
    }
}

// The column header of every input class and view.
TEST_F(DumpDual, ColumnHeaderOfEveryInputAndView)
{
    enum Input { SINGLE, LEVEL_A, LEVEL_B, DUAL };
    const struct {
        Input input;
        short fmt, display, dd, system, pix;
        const char *header;
    } cases[] = {
        {SINGLE, FMT_1080I, 0, 0, 1, 0, "        SAMPLE     Y       Cb/Cr"},
        {SINGLE, FMT_1080I, 1, 0, 1, 0, "        SAMPLE     Y        Cb        Cr"},
        {SINGLE, FMT_1080I, 2, 0, 1, 0, "        SAMPLE     Y            Cb/Cr"},
        {SINGLE, FMT_1080I, 3, 0, 1, 0, "        SAMPLE     Y        Cb        Cr"},
        {SINGLE, FMT_720P60, 2, 0, 1, 0, "        SAMPLE     Y            Cb/Cr"},
        {SINGLE, FMT_525, 0, 0, 1, 0, "        SAMPLE    COLOR     DATA"},
        {SINGLE, FMT_525, 1, 0, 1, 0, "        SAMPLE     Y        C.ADR     Cb        Cr"},
        {SINGLE, FMT_625, 2, 0, 1, 0, "        SAMPLE    COLOR     DATA"},
        {SINGLE, FMT_625, 3, 0, 1, 0, "        SAMPLE     Y        C.ADR     Cb        Cr"},
        {LEVEL_A, FMT_F10, 0, 0, 1, 0, "        SAMPLE    G/R       A/B"},
        {LEVEL_A, FMT_F10, 1, 0, 1, 0, "        SAMPLE     G         B         R         A"},
        {LEVEL_A, FMT_F10, 2, 0, 1, 0, "        SAMPLE     G/R           A/B"},
        {LEVEL_A, FMT_F10, 3, 0, 1, 0, "        SAMPLE     G         B         R         A"},
        {LEVEL_A, 43, 0, 0, 1, 0, "        SAMPLE    R/G/B     R/G/B"},
        {LEVEL_A, 43, 1, 0, 1, 0, "        SAMPLE     G         B         R"},
        {LEVEL_A, 43, 2, 0, 1, 0, "        SAMPLE     R/G/B         R/G/B"},
        {LEVEL_A, 43, 3, 0, 1, 0, "        SAMPLE     G         B         R"},
        {LEVEL_A, FMT_1080I, 0, 0, 1, 0, "        SAMPLE     Y       Cb/Cr"},
        {LEVEL_A, FMT_1080I, 1, 0, 1, 0, "        SAMPLE     Y         Cb        Cr"},
        {LEVEL_A, FMT_1080I, 2, 0, 1, 0, "        SAMPLE     Y             Cb/Cr"},
        {LEVEL_A, 60, 0, 0, 1, 0, "        SAMPLE     Y       Cb/Cr"},
        {LEVEL_A, 60, 3, 0, 1, 0, "        SAMPLE     Y         Cb        Cr"},
        {LEVEL_A, 60, 2, 0, 1, 0, "        SAMPLE     Y             Cb/Cr"},
        {DUAL, FMT_F10, 0, 0, 0, 0, "        SAMPLE     G        B/R"},
        {DUAL, FMT_F10, 0, 1, 0, 0, "        SAMPLE     A        B/R"},
        {DUAL, FMT_F10, 0, 2, 0, 0, "        SAMPLE     G         B         R         A"},
        {DUAL, 43, 0, 2, 0, 1, "        SAMPLE     G         B         R"},
        {DUAL, 43, 0, 0, 0, 1, "        SAMPLE     G        B/R"},
        {DUAL, 58, 0, 2, 2, 1, "        SAMPLE     Y         Z         X"},
        {DUAL, 58, 0, 1, 2, 1, "        SAMPLE     Y       Cb/Cr"},
        {DUAL, 53, 0, 2, 1, 1, "        SAMPLE     Y       Cb/Cr       A"},
        {DUAL, 53, 0, 0, 1, 1, "        SAMPLE     Y       Cb/Cr"},
        {DUAL, 60, 0, 2, -1, -1, "        SAMPLE     Y       Cb/Cr"},  // F60: one link at a time
        {LEVEL_B, FMT_F10, 0, 0, 0, 0, "        SAMPLE     G        B/R"},
        {LEVEL_B, FMT_F10, 0, 2, 0, 0, "        SAMPLE     G         B         R         A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input << " format " << c.fmt << " view " << c.display
                                        << " link view " << c.dd << " system " << c.system);
        if (c.input == DUAL) {
            show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
            set_format(0, c.fmt);
            if (c.system >= 0)
                config().dualLinkSystem = c.system, config().dualLinkPix = c.pix;
            else
                ASSERT_EQ(config().dualLinkSystem, 1) << "the format's own system";
        } else {
            show(0, c.input == SINGLE ? BOARD_SDI : BOARD_3G_SDI, MODE_STATUS, c.fmt);
            config().linkFormat = c.input == SINGLE ? 0 : 3;
            config().dualLinkSystem = c.system, config().dualLinkPix = c.pix;
            comm->det3gLevel[0] = c.input == LEVEL_A ? 3 : 4;
        }
        ASSERT_EQ(window->GetFormat(0), c.fmt);
        status().dumpDisplay = c.display;
        status().dumpDisplayDual = c.dd;
        EXPECT_EQ(cell(page(), 112, 64), std::string("18:") + c.header);
    }
    // Editions 11 and 12 keep the link view in the thirds of the setting.
    show(0, BOARD_SDI, MODE_STATUS, FMT_1080I);
    set_format(0, FMT_F10);
    config().dualLinkSystem = 0, config().dualLinkPix = 0;
    for (short edition : {11, 12}) {
        tDebugMenu[DEBUG_MENU_EDITION] = edition;
        status().dumpDisplayDual = 7;  // LINK A/B, decimal
        EXPECT_EQ(cell(page(), 112, 64), "18:        SAMPLE     G         B         R         A") << edition;
        status().dumpDisplayDual = 5;  // LINK B, hexadecimal
        EXPECT_EQ(cell(page(), 112, 64), "18:        SAMPLE     A        B/R") << edition;
    }
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
}

// The SD sample view: one row a sample, the chroma pair and its chroma
// sample number on even samples; hex in COMPO, "%4d" in DECIMAL. The serial
// view in binary: ten digits a word.
TEST_F(DumpPage, Sd625ComponentAndBinaryColumns)
{
    set_format(0, FMT_625);
    status().dumpFdValueSample = 10;
    luma[20] = 13 << 10 | 0x2C1;  // Cb of sample 10: user data
    luma[21] = 0x0F3;             // Y of sample 10
    luma[22] = 14 << 10 | 0x1A5;  // Cr of sample 10: checksum
    luma[23] = 9 << 10 | 0x012;   // Y of sample 11: DID
    const struct {
        short display;
        std::vector<std::string> row0, row1;  // x 400, 560, 720, 880
    } cases[] = {
        {1, {"19:0F3", "19:<365>", "18:2C1", "20:1A5"}, {"18:012", "", "", ""}},
        {3, {"19: 243", "19:<365>", "18: 705", "20: 421"}, {"18:  18", "", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.display);
        status().dumpDisplay = c.display;
        const std::vector<std::string> drawn = page();
        for (int col = 0; col < 4; col++) {
            EXPECT_EQ(cell(drawn, (short)(400 + 160 * col), ROW0), c.row0[col]) << col;
            EXPECT_EQ(cell(drawn, (short)(400 + 160 * col), ROW1), c.row1[col]) << col;
        }
        // Sample 10 is sample number 730; the labels of Y, Cb and Cr.
        EXPECT_EQ(cell(drawn, 240, ROW0), "20:< 730>");
        EXPECT_EQ(cell(drawn, 16, ROW0), "19:AP");
        EXPECT_EQ(cell(drawn, 96, ROW0), "18:UDW");
        EXPECT_EQ(cell(drawn, 176, ROW0), "20:CS");
        EXPECT_EQ(cell(drawn, 16, ROW1), "18:DID");
    }
    status().dumpDisplay = 2;
    const std::vector<std::string> drawn = page();
    EXPECT_EQ(cell(drawn, 560, ROW0), "18:1011000001");  // word 20: Cb
    EXPECT_EQ(cell(drawn, 560, ROW1), "19:0011110011");  // word 21: Y
    EXPECT_EQ(cell(drawn, 240, ROW0), "18:<1460>");
    EXPECT_EQ(cell(drawn, 400, ROW0), "18: Cb");
    EXPECT_EQ(cell(drawn, 400, ROW1), "19: Y");
}

// ---- the dump files ------------------------------------------------------------------

time_t fixed_clock()
{
    struct tm t = {};
    t.tm_year = 2027 - 1900, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 3, t.tm_sec = 7;
    t.tm_isdst = -1;
    return mktime(&t);
}

const std::string REMOTE_DUMP = REMOTE_FILE_DIR "/" REMOTE_DUMP_FILE, USB_DUMP = "/mnt/ext/dump/DUMP.TXT";

class DumpFile : public DumpPage {
protected:
    void SetUp() override
    {
        DumpPage::SetUp();
        LogFileClock = fixed_clock;
        last_mem->lstSystem.infoFormat = 0;
    }
    void TearDown() override
    {
        LogFileClock = [] { return time(nullptr); };
        DumpPage::TearDown();
    }
    T_SDI_CONFIG &config() { return last_mem->lstConfigInput[0].pstSdiConfig; }
    std::vector<std::string> remote()
    {
        EXPECT_EQ(window->SaveDump_sub(0, 0), 0);
        return file_lines(read_file(REMOTE_DUMP));
    }
    // SaveDump through the open file list, `name` without a number.
    short store(const char *name = "DUMP")
    {
        tDispQt.fileKind = 1;
        tDispQt.dumpFileName = name;
        status().dumpAutoInc = 1;
        comm->usbMemoryFreeU = 1;
        if (tDispQt.formNo != FILE_LIST_FORM)
            window->TabMake(FILE_LIST_FORM, -1);
        return window->SaveDump(-1);
    }
};

TEST_F(DumpFile, HeaderAndRowsFromTheEav)
{
    for (int i = 0; i < 2200; i++)
        luma[i] = uint16_t(0xFC00 | (i & 0x3FF)), chroma[i] = uint16_t((i + 1) & 0x3FF);
    const std::vector<std::string> lines = remote();
    ASSERT_EQ(lines.size(), 8u + 2200u);
    EXPECT_EQ(lines[0], "2027/ 1/ 5  09:03:07");
    EXPECT_EQ(lines[1], "SLOT 1");
    EXPECT_EQ(lines[2], " SDI A");
    EXPECT_EQ(lines[3], " REF INT");
    EXPECT_EQ(lines[4].substr(0, 7), "FORMAT ");
    EXPECT_EQ(lines[5], "LINE NUMBER    1");
    EXPECT_EQ(lines[6], "SAMPLE:DATA");
    EXPECT_EQ(lines[7], "ADDR:Y  ,C");
    EXPECT_EQ(lines[8], "1920:000,001");
    EXPECT_EQ(lines[8 + 280], "0000:118,119");
    EXPECT_EQ(lines.back(), "1919:097,098");

    // BINARY and DECIMAL rows.
    status().dumpDisplay = 2;
    remote();
    const std::string text = read_file(REMOTE_DUMP);
    EXPECT_NE(text.find("\r\n1920:0000000000,0000000001\r\n"), std::string::npos);
    EXPECT_EQ(file_lines(text)[8].size() + 2, 28u);
    status().dumpDisplay = 3;
    EXPECT_EQ(remote()[9], "1921:   1,   2");
}

TEST_F(DumpFile, Sd525NumbersSamplesFromTheEav)
{
    set_format(0, FMT_525);
    chroma[0] = 0x200, chroma[1] = 0x040;  // serial words Cb, Y of sample 0
    const std::vector<std::string> lines = remote();
    ASSERT_EQ(lines.size(), 8u + 858u);
    EXPECT_EQ(lines[8], "0720:040,200");
    EXPECT_EQ(lines[8 + 137], "0857:000,000");
    EXPECT_EQ(lines[8 + 138], "0000:000,000");
    EXPECT_EQ(lines.back(), "0719:000,000");
}

// A dual-link input viewed as LINK A/B: both sections, link B from the
// second link's words.
TEST_F(DumpFile, DualLinkWritesBothSections)
{
    set_format(0, 33);  // 4:4:4 10-bit
    ASSERT_NE(config().linkFormat, 0);
    config().dualLinkSystem = 0;
    status().dumpDisplayDual = 2;
    luma[0] = 0x111, chroma[0] = 0x222, luma[2750] = 0x333, chroma[2750] = 0x344;
    const std::vector<std::string> lines = remote();
    const int total = 2200;
    ASSERT_EQ(lines.size(), 7u + 2 * (2u + total));
    EXPECT_EQ(lines[2], " SDI DUAL LINK AB");
    EXPECT_EQ(lines[7], "LINK A");
    EXPECT_EQ(lines[8], "ADDR:G  ,B/R");
    EXPECT_EQ(lines[9], "1920:111,222");
    EXPECT_EQ(lines[9 + total], "LINK B");
    EXPECT_EQ(lines[11 + total], "1920:333,344");
    // Edition 11: link x 3 + number format; 7 is LINK A/B decimal.
    tDebugMenu[DEBUG_MENU_EDITION] = 11;
    status().dumpDisplayDual = 7;
    const std::vector<std::string> decimal = remote();
    ASSERT_GT(decimal.size(), 9u) << (decimal.empty() ? "" : decimal.back());
    EXPECT_EQ(decimal[9], "1920: 273, 546");
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
}

// The dual-link file by edition: editions 11 and 12 read the view setting
// as link x 3 + number format (binary, decimal, hex), every other edition
// as the link alone, in hex.
TEST_F(DumpFile, DualLinkSectionsAndNumbersByEdition)
{
    struct Section {
        const char *title, *first_row;
    };
    const Section A_HEX{"LINK A", "1920:111,222"}, B_HEX{"LINK B", "1920:333,344"};
    const Section A_BIN{"LINK A", "1920:0100010001,1000100010"}, B_BIN{"LINK B", "1920:1100110011,1101000100"};
    const Section A_DEC{"LINK A", "1920: 273, 546"}, B_DEC{"LINK B", "1920: 819, 836"};
    const struct {
        short edition, view;
        const char *link_line;
        std::vector<Section> sections;
    } cases[] = {
        {11, 0, " SDI DUAL LINK A", {A_BIN}},
        {11, 1, " SDI DUAL LINK A", {A_DEC}},
        {11, 2, " SDI DUAL LINK A", {A_HEX}},
        {12, 4, " SDI DUAL LINK B", {B_DEC}},
        {12, 6, " SDI DUAL LINK AB", {A_BIN, B_BIN}},
        {11, 8, " SDI DUAL LINK AB", {A_HEX, B_HEX}},
        {0, 1, " SDI DUAL LINK B", {B_HEX}},
        {10, 2, " SDI DUAL LINK AB", {A_HEX, B_HEX}},
        {13, 2, " SDI DUAL LINK AB", {A_HEX, B_HEX}},
    };
    set_format(0, 33);  // 4:4:4 10-bit
    ASSERT_NE(config().linkFormat, 0);
    config().dualLinkSystem = 0;
    luma[0] = 0x111, chroma[0] = 0x222, luma[2750] = 0x333, chroma[2750] = 0x344;
    const size_t total = 2200;
    for (const auto &c : cases) {
        tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
        status().dumpDisplayDual = c.view;
        const std::vector<std::string> lines = remote();
        const std::string what = "edition " + std::to_string(c.edition) + ", view " + std::to_string(c.view);
        ASSERT_EQ(lines.size(), 7 + c.sections.size() * (2 + total)) << what;
        EXPECT_EQ(lines[2], c.link_line) << what;
        for (size_t n = 0; n < c.sections.size(); n++) {
            const size_t at = 7 + n * (2 + total);
            EXPECT_EQ(lines[at], c.sections[n].title) << what;
            EXPECT_EQ(lines[at + 1], "ADDR:G  ,B/R") << what;
            EXPECT_EQ(lines[at + 2], c.sections[n].first_row) << what;
        }
    }
    // A 3G level B input takes the setting as the stream alone in every
    // edition, and writes hex.
    show(0, BOARD_3G_SDI, MODE_STATUS, FMT_F10);
    config().linkFormat = 3;
    comm->det3gLevel[0] = 4;
    ASSERT_EQ(window->is_dump_sample_double(0), 1);
    luma[0] = 0x111, chroma[0] = 0x222, luma[2750] = 0x333, chroma[2750] = 0x344;
    tDebugMenu[DEBUG_MENU_EDITION] = 11;
    status().dumpDisplayDual = 2;
    const std::vector<std::string> lines = remote();
    ASSERT_EQ(lines.size(), 7 + 2 * (2 + total));
    EXPECT_EQ(lines[7], "STREAM 1");
    EXPECT_EQ(lines[8], "ADDR:Y  ,C");
    EXPECT_EQ(lines[9], "1920:111,222");
    EXPECT_EQ(lines[9 + total], "STREAM 2");
    EXPECT_EQ(lines[11 + total], "1920:333,344");
    status().dumpDisplayDual = 1;
    const std::vector<std::string> second = remote();
    ASSERT_EQ(second.size(), 7 + 2 + total);
    EXPECT_EQ(second[7], "STREAM 2");
    EXPECT_TRUE(std::regex_match(second[9], std::regex("1920:[0-9A-F]{3},[0-9A-F]{3}"))) << second[9];
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
}

TEST_F(DumpFile, ReferenceLineOfTheTwoWriters)
{
    config().linkType = 0;
    win(0).pstWfm.extRef = 1;
    EXPECT_EQ(remote()[3], " REF EXT");
    ASSERT_EQ(store(), 0);
    EXPECT_EQ(file_lines(read_file(USB_DUMP))[3], " REF INT");
    status().statusMode = 2;  // the external-reference page
    ASSERT_EQ(store(), 0);
    EXPECT_EQ(file_lines(read_file(USB_DUMP))[3], " REF EXT");
    win(0).pstWfm.extRef = 5;
    EXPECT_EQ(remote()[3], " REF NONE");
}

// A full USB memory cuts the dump short: the save fails, the page says so
// and the file that was there stays whole.
TEST_F(DumpFile, AFullMemoryFailsTheSaveAndKeepsTheFile)
{
    full_medium::expect_full_medium_fails_the_save(*window, [&] { return store(); }, USB_DUMP, -1);
}

// No room, a name with a folder part or a link planted at the name: -1, so
// that the caller hands nothing over.
TEST_F(DumpFile, UnwritableFilesReportFailure)
{
    comm->usbMemoryFreeU = 0, comm->usbMemoryFreeL = 10;
    EXPECT_EQ(window->SaveDump(-1), -1);
    EXPECT_EQ(store("../DUMP"), -1);
    EXPECT_NE(access("/mnt/ext/DUMP.TXT", F_OK), 0);
    mkdir("/mnt/ext/dump", 0755);
    std::ofstream("/tmp/victim") << "keep";
    unlink(USB_DUMP.c_str());
    ASSERT_EQ(symlink("/tmp/victim", USB_DUMP.c_str()), 0);
    EXPECT_EQ(store(), -1);
    EXPECT_EQ(read_file("/tmp/victim"), "keep");
}

} // namespace
