// The video format index of a window, decoded from the mirrored window and
// slot settings (SDI, dual-link and 3G-SDI units), the format word of a
// stored frame, the classes built on the index, and the names the display
// program and c_core's format table give one format.

#include <sstream>
#include <string>

#include "format_table_tsv.h"
#include "screen_fixture.h"

namespace {

class FormatIndex : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        make_window();
    }
    // Window 0 shows slot 1, which holds a unit of `board` (installed as `real`).
    void unit(short board, short real)
    {
        last_mem_area.lstBoadId.idSlot[1] = board;
        last_mem_area.lstRealBoadId.idSlot[1] = real;
        last_mem_area.lstPresetData[0].pstDisplay.inputNo = 1;
    }
    T_SDI_CONFIG &config() { return last_mem_area.lstConfigInput[1].pstSdiConfig; }
    T_SDI_COMMON &common() { return last_mem_area.lstPresetData[0].pstSdiCommon; }
};

struct Settings {
    const char *name;
    short board, link, scan, pix, sys, fmtScanning, fmtFrequency;
    short index;
};
void PrintTo(const Settings &s, std::ostream *os) { *os << s.name; }
class FromSettings : public FormatIndex, public ::testing::WithParamInterface<Settings> {};

// A unit without the 3G extras: the window's scanning and frequency, and on
// an SDI unit's dual link the slot's dual-link settings.
TEST_P(FromSettings, GiveTheIndex)
{
    const Settings c = GetParam();
    unit(c.board, c.board);
    config().linkFormat = c.link;
    config().dualLinkScan = c.scan, config().dualLinkPix = c.pix, config().dualLinkSystem = c.sys;
    common().fmtScanning = c.fmtScanning, common().fmtFrequency = c.fmtFrequency;
    EXPECT_EQ(window->GetFormat(0), c.index);
    EXPECT_EQ(window->GetFormat(-1), c.index);  // window 0 is the active one
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromSettings,
    ::testing::Values(Settings{"Interlace5994", 1, 0, 0, 0, 0, 0, 1, 2},
                      Settings{"InterlaceAt30IsNone", 1, 0, 0, 0, 0, 0, 3, 0},
                      Settings{"PsF2398", 1, 0, 0, 0, 0, 1, 7, 8},
                      Settings{"Progressive720At2398", 1, 0, 0, 0, 0, 3, 7, 21},
                      Settings{"Sd525", 1, 0, 0, 0, 0, 4, 1, 22},
                      Settings{"Sd625AtAnotherRateIsNone", 1, 0, 0, 0, 0, 5, 1, 0},
                      Settings{"Dual422Progressive5994", 1, 1, 2, 0, 1, 9, 1, 61},
                      Settings{"Dual444Bit12PsF25", 1, 1, 1, 1, 0, 0, 5, 45},
                      Settings{"DualXyzProgressive2398", 1, 1, 2, 1, 2, 0, 7, 69},
                      Settings{"DualUnknownCombinationIsNone", 1, 1, 0, 0, 2, 0, 0, 0},
                      Settings{"CompositeSlotWithDualLinkIsSingle", 5, 1, 2, 0, 1, 0, 1, 2},
                      Settings{"MpegSlotWithDualLinkIsSingle", 6, 1, 2, 0, 1, 3, 2, 16},
                      Settings{"LevelLink1080p50", 1, 3, 0, 0, 0, 2, 2, 62},
                      Settings{"LevelLinkInterlaceIsNone", 1, 4, 0, 0, 0, 0, 1, 0},
                      Settings{"OtherLink2kGbrPsF24", 1, 2, 1, 1, 0, 0, 6, 70},
                      Settings{"OtherLinkDual444IsNone", 1, 2, 1, 0, 0, 0, 6, 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct Word {
    const char *name;
    uint16_t word;
    short manual, manLink, manLinkFormat, iPsf, pyid;
    short index;
};
void PrintTo(const Word &w, std::ostream *os) { *os << w.name; }
class FromWord : public FormatIndex, public ::testing::WithParamInterface<Word> {};

// A 3G-SDI unit: the window's format word; where the word cannot tell
// interlace from PsF, the manual choice, the PsF setting or the payload.
TEST_P(FromWord, GivesTheIndex)
{
    const Word c = GetParam();
    unit(1, 10);
    common().fmtFt = (int16_t)c.word;
    config().manualFormat = c.manual;
    config().manLink = c.manLink;
    config().manLinkFormat[2] = c.manLinkFormat;
    config().iPsfSelect = c.iPsf;
    last_mem_area.lstPresetData[0].pstWfm.inputCh = 1;
    comm->pyid_ipsf[1][1] = c.pyid;
    EXPECT_EQ(window->GetFormat(0), c.index);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromWord,
    ::testing::Values(Word{"InterlaceOrPsFBySettingPsF", 0x0000, 0, 0, 0, 1, 0, 4},
                      Word{"InterlaceOrPsFBySettingInterlace", 0x0001, 0, 0, 0, 0, 1, 2},
                      Word{"InterlaceOrPsFBadSettingIsNone", 0x0000, 0, 0, 0, 2, 0, 0},
                      Word{"ManualChoiceOverTheSetting", 0x0000, 1, 2, 0, 1, 1, 1},
                      Word{"ManualLinkOutsideTheListIsNone", 0x0000, 1, 9, 0, 1, 1, 0},
                      Word{"DualFamilyByThePayload", 0x0800, 0, 0, 0, 0, 1, 33},
                      Word{"DualFamilyPayloadInterlace", 0x0B02, 0, 0, 0, 1, 0, 32},
                      Word{"SdWithoutRateDivisorIsNone", 0x0200, 0, 0, 0, 0, 0, 0},
                      Word{"Sd525", 0x0201, 0, 0, 0, 0, 0, 22},
                      Word{"Sd625OfTheOtherFamily", 0x0302, 0, 0, 0, 0, 0, 23},
                      Word{"UnknownFamilyFallsBack", 0x0400, 0, 0, 0, 0, 0, 2},
                      Word{"TwoKGbrPsF24", 0x0984, 0, 0, 0, 0, 0, 70},
                      Word{"TwoKGbrProgressive24", 0x098E, 0, 0, 0, 0, 0, 72},
                      Word{"Dual444Bit12PsF24", 0x0904, 0, 0, 0, 0, 0, 46},
                      Word{"Progressive1080At5994", 0x1A07, 0, 0, 0, 0, 0, 61},
                      Word{"Progressive720At50", 0x0108, 0, 0, 0, 0, 0, 16}),
    [](const auto &info) { return std::string(info.param.name); });

// The format word of a stored frame: the PsF mark (bits 12-13) and the 3G
// level (bits 14-15) select among the rows of a code.
TEST_F(FormatIndex, StoredFrameWords)
{
    const struct {
        uint16_t word;
        short index;
    } cases[] = {
        {0x0000, 1},  {0x1000, 4},  {0x2000, 1},  {0x3002, 6},  {0x0800, 24}, {0x1901, 44}, {0x2800, 0},
        {0x3B02, 0},  {0x0A06, 60}, {0x4A06, 74}, {0x8A08, 79}, {0xCA07, 61}, {0x0984, 70}, {0x1C8F, 69},
        {0x0201, 22}, {0x0301, 0},  {0x0FFF, 0},  {0x010F, 21},
    };
    for (const auto &c : cases)
        EXPECT_EQ(window->GetFt2Fmt(0, c.word), c.index) << std::hex << c.word;
}

// A window without an input has no format, whatever its settings say, and
// no class reads the receiver status of a slot it does not have.
TEST_F(FormatIndex, WindowWithoutInputHasNoFormat)
{
    unit(1, 10);
    common().fmtFt = 0x0A07;
    ASSERT_EQ(window->GetFormat(0), 61);
    for (short input : {-1, 4, 200}) {
        last_mem_area.lstPresetData[0].pstDisplay.inputNo = input;
        EXPECT_EQ(window->GetFormat(0), 0) << input;
        EXPECT_EQ(window->GetFormat_normal(0), 0) << input;
        EXPECT_EQ(window->GetFormat_3g_sdi(0), 0) << input;
        EXPECT_EQ(window->Get3GHdSdfmt(0), 2) << input;
        EXPECT_EQ(window->Get3GHdSdDetect(0), 0) << input;
    }
}

// The classes of the 3G displays: a 1080p input at 60 or 50 Hz on a 3G unit
// is 3G unless the receiver reports it as HD.
TEST_F(FormatIndex, ThreeGClasses)
{
    unit(1, 10);
    const struct {
        uint16_t word;
        int16_t receiver;
        int cls, detect;
    } cases[] = {
        {0x0A07, 0x00, 1, 2}, {0x0A07, 0x20, 3, 0}, {0x0A06, 0x10, 0, 2}, {0x0A08, 0x2F, 2, 0},
        {0x0201, 0x00, 5, 1}, {0x0202, 0x00, 4, 1}, {0x0107, 0x00, 3, 0}, {0x0108, 0x00, 2, 0},
    };
    for (const auto &c : cases) {
        common().fmtFt = (int16_t)c.word;
        comm->fmt_rd[1][0] = c.receiver;
        EXPECT_EQ(window->Get3GHdSdfmt(0), c.cls) << std::hex << c.word;
        EXPECT_EQ(window->Get3GHdSdDetect(0), c.detect) << std::hex << c.word;
    }
}

// The colour standard in automatic mode follows the format; a PICTURE window
// always does.
TEST_F(FormatIndex, ColourStandardFollowsTheFormat)
{
    unit(1, 1);
    last_mem_area.lstPresetData[0].pstDisplay.mode = 2;
    last_mem_area.lstPresetData[0].pstWfm.clrCmpFmt = 1;
    common().fmtScanning = 5, common().fmtFrequency = 2;  // 625I/50
    EXPECT_EQ(window->GetNtscPal(0), 2);
    common().fmtScanning = 4, common().fmtFrequency = 1;  // 525I/59.94
    EXPECT_EQ(window->GetNtscPal(0), 1);
    last_mem_area.lstPresetData[0].pstDisplay.mode = 0;  // WFM takes the setting
    common().fmtScanning = 5, common().fmtFrequency = 2;
    EXPECT_EQ(window->GetNtscPal(0), 1);
    EXPECT_EQ(window->GetNtscPal_noAuto(0), 2);
}

// Every row of c_core's format table whose format word the display program
// decodes carries the display program's name of that format as its label
// (a note may follow in parentheses): the stored frame word, and the word of
// a 3G-SDI unit with the row's interlace or PsF choice.
TEST_F(FormatIndex, NamesAgreeWithTheFormatTableOfTheControlProcess)
{
    unit(1, 10);
    std::istringstream tsv(FORMAT_TABLE_TSV);
    std::string line;
    std::getline(tsv, line);
    ASSERT_EQ(line.rfind("row\tft\tsc\t", 0), 0u) << line;
    const size_t labelColumn = std::count(line.begin(), line.begin() + line.find("label"), '\t');
    int rows = 0, checked = 0;
    while (std::getline(tsv, line)) {
        std::vector<std::string> cols;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, '\t');)
            cols.push_back(f);
        ASSERT_GT(cols.size(), labelColumn) << line;
        rows++;
        const uint16_t word = (uint16_t)std::stoul(cols[1], nullptr, 16);
        const bool psf = cols[2] == "1";
        const std::string label = cols[labelColumn].substr(0, cols[labelColumn].find(" ("));
        const bool marked = word <= 0x002 || (word >= 0x800 && word < 0xC00 && (word & 0xFF) <= 2);
        const short stored = window->GetFt2Fmt(0, (uint16_t)(word | (psf && marked ? 0x1000 : 0)));
        if (stored != 0) {
            EXPECT_EQ(label, videoFormatName[stored]) << "row " << cols[0];
            checked++;
        }
        common().fmtFt = (int16_t)word;
        config().iPsfSelect = psf;
        comm->pyid_ipsf[1][0] = psf;
        const short live = window->GetFormat(0), family = (word >> 8) & 0xF;
        if (live != 0 && (family < 4 || (family >= 8 && family < 12))) {
            EXPECT_EQ(label, videoFormatName[live]) << "row " << cols[0] << ", 3G";
            checked++;
        }
    }
    EXPECT_EQ(rows, 75);
    EXPECT_GT(checked, 130);
}

} // namespace
