// The format table and its decoders: GetFt2Fmt for a window, GetFt2FmtInput
// for a slot and link, GetAb, and the status-code and frequency tables.

#include <cmath>

#include "fake_units.h"

namespace {

using Format = FakeUnits;

// Each case decodes one word on window 0 (slot 0) after the previous ones,
// so that "keeps the previous row" shows.
struct DecodeCase {
    // Printed when the case fails.
    const char *what;
    // Bits 8 to 11 hold the family, bit 7 marks 2048 active samples and the low bits hold frame
    // and rate: 0x984 is family 9 with bit 7 set.
    uint16_t word;
    int16_t linkFormat, dualLinkScan, iPsfSelect;
    bool g3;
    // Expected both as the return value and in ftFmt[0].
    short row;
};

TEST_F(Format, WindowDecoderKeepsItsLastRowForWhatItCannotPlace)
{
    show(0, 0);
    EXPECT_EQ(GetFt2Fmt(0, 0x201), 21) << "a fresh process decodes";
    // The order matters: a case that keeps the row expects the result of the case before it. 0x200
    // gives 21 only because 0x201 has just given 21, so a case inserted or moved here can change
    // what its neighbours must expect.
    const DecodeCase cases[] = {
        {"525i", 0x201, 0, 0, 0, false, 21},
        {"SD rate 0 keeps the row", 0x200, 0, 0, 0, false, 21},
        {"625i", 0x202, 0, 0, 0, false, 22},
        {"SD with 720 samples", 0x301, 0, 0, 0, false, 21},
        {"family 3 rate 0 keeps the row", 0x300, 0, 0, 0, false, 21},
        {"1080i/60", 0x000, 0, 0, 0, false, 0},
        {"1080PsF/30", 0x000, 0, 0, 1, false, 1},
        {"PsF setting 2 keeps the row", 0x001, 0, 0, 2, false, 1},
        {"1080i/50 ignores the rate", 0x003, 0, 0, 0, false, 4},
        {"2K GBR PsF on dual link 2K", 0x984, 2, 1, 0, false, 73},
        {"the same word on dual link", 0x984, 1, 1, 0, false, 44},
        {"the same word on a 3G unit", 0x984, 1, 0, 0, true, 73},
        {"dual 4:4:4 needs dual link", 0x80A, 0, 2, 0, false, 73},
        {"dual 4:4:4 1080p/30", 0x80A, 1, 2, 0, false, 33},
        {"progressive frame needs scan 2", 0x80C, 1, 1, 0, false, 33},
        {"XYZ PsF", 0xC84, 0, 1, 0, false, 69},
        {"XYZ p/23.98", 0xC8F, 3, 2, 0, false, 68},
        {"XYZ on a 3G unit", 0xC8F, 3, 2, 0, true, 2},
        {"4:2:2 1080p/59.94 on dual link", 0xA07, 1, 2, 0, false, 52},
        {"4:2:2 12-bit p/23.98 (row 58)", 0xB0F, 1, 2, 0, false, 58},
        {"family 5 is row 2", 0x500, 0, 0, 0, false, 2},
        {"720p/59.94", 0x107, 0, 0, 0, false, 14},
        {"family 13 is row 2", 0xD00, 1, 0, 0, false, 2},
        {"720p frame 0 keeps the row", 0x100, 0, 0, 0, false, 2},
        {"3G level mark ignored", 0x1A07, 0, 0, 0, true, 52},
    };
    for (const DecodeCase &c : cases) {
        // The unit and all three settings are written anew for each case, so of these only the
        // stored row carries over.
        plug(0, BOARD_SDI, c.g3 ? BOARD_3G_SDI : BOARD_SDI);
        cfg(0).linkFormat = c.linkFormat;
        cfg(0).dualLinkScan = c.dualLinkScan;
        cfg(0).iPsfSelect = c.iPsfSelect;
        EXPECT_EQ(GetFt2Fmt(0, (short)c.word), c.row) << c.what;
        // The stored row is checked as well as the returned one, because the next case may fall
        // back on it.
        EXPECT_EQ(ftFmt[0], c.row) << c.what;
    }
}

TEST_F(Format, WindowWithoutInputAndFreshProcessGiveRow2)
{
    show(1, -1);
    EXPECT_EQ(GetFt2Fmt(1, 0x201), 2);
    // Storing a row directly proves that a window without input returns its entry in ftFmt and not
    // a fixed 2.
    ftFmt[1] = 13;
    EXPECT_EQ(GetFt2Fmt(1, 0x201), 13) << "its last row";
    show(2, 0);
    plug_sdi(0);
    // SD rate 0 cannot be placed, so the answer is the row that window 2 started with.
    EXPECT_EQ(GetFt2Fmt(2, 0x200), 2) << "fresh: nothing decoded yet";
    EXPECT_EQ(GetFt2Fmt(7, 0x201), 2) << "no such window";
}

TEST_F(Format, FamilyTwelveGivesTheXyzRowsExceptOnA3gUnit)
{
    show(0, 0);
    const struct {
        uint16_t word;
        int16_t scan;
        short row;
    } xyz[] = {{0xC8E, 2, 67}, {0xC8F, 2, 68}, {0xC84, 1, 69}, {0xC85, 1, 70}};
    for (const auto &x : xyz) {
        plug_sdi(0);
        cfg(0).dualLinkScan = x.scan;
        EXPECT_EQ(GetFt2Fmt(0, (short)x.word), x.row) << std::hex << x.word;
        plug_3g(0);
        // The SDI decode just above has stored the XYZ row, so a 2 here is a real answer and not a
        // kept row.
        EXPECT_EQ(GetFt2Fmt(0, (short)x.word), 2) << std::hex << x.word;
    }
}

TEST_F(Format, ThreeGDecoderTakesIPsfFromManualSettingsOrThePayload)
{
    plug_3g(0);
    show(0, 0, 1);
    // The two links get opposite flags, so the same word 0x901 gives 41 or 40 depending only on
    // the link that window 0 shows.
    manage.comm->pyid_ipsf[0][1] = 1;
    manage.comm->pyid_ipsf[0][0] = 0;
    EXPECT_EQ(GetFt2Fmt(0, 0x901), 41) << "PsF from link B's payload";
    show(0, 0, 0);
    EXPECT_EQ(GetFt2Fmt(0, 0x901), 40) << "interlaced from link A's payload";
    manage.comm->pyid_ipsf[0][0] = 0xFFFF;
    EXPECT_EQ(GetFt2Fmt(0, 0x800), 40) << "no payload keeps the row";
    cfg(0).manualFormat = 1;
    // The payload flag is still 0xFFFF here, so row 26 can only come from the manual entry for
    // link type 2.
    cfg(0).manLink = 2;
    cfg(0).manLinkFormat[2] = 1;
    EXPECT_EQ(GetFt2Fmt(0, 0x800), 26) << "manual: PsF";
    cfg(0).manLink = 9;
    EXPECT_EQ(GetFt2Fmt(0, 0x801), 26) << "a manual link type out of range keeps the row";
    // The manual link type is still out of range at this point, which shows that a progressive
    // word is decoded without it.
    EXPECT_EQ(GetFt2Fmt(0, 0x90E), 49) << "progressive rows need no choice";
    EXPECT_EQ(GetFt2Fmt(0, 0x98E), 71);
}

TEST_F(Format, SlotDecoderGivesRow2ForWhatItCannotPlaceAndTheSdRowsOfFamily3)
{
    plug_sdi(1);
    plug_3g(2);
    struct Case {
        short slot, link;
        uint16_t word;
        short row;
    };
    // Unlike the window decoder, this one has no row to fall back on: 0x300 gives 2 although 0x201
    // gave 21 just before. Family 3 gives rows 23 and 24 on the SDI unit in slot 1, but 21 and 22
    // on the 3G unit in slot 2.
    const Case cases[] = {
        {1, 0, 0x301, 23}, {1, 1, 0x302, 24}, {1, 0, 0x201, 21}, {1, 0, 0x300, 2},  {1, 0, 0xFFFF, 2},
        {1, 0, 0x80A, 2},  {2, 0, 0x301, 21}, {2, 1, 0x302, 22}, {2, 0, 0x000, 0},  {0, 0, 0x10E, 19},
        {1, 2, 0x201, 2},  {4, 0, 0x201, 2},
    };
    for (const Case &c : cases) {
        // The last two cases have a link or slot out of range. They must reach only the decoder,
        // since storing their word would write outside the array.
        if (c.slot >= 0 && c.slot < 4 && c.link >= 0 && c.link < 2)
            manage.ft_slot_ch[c.slot][c.link] = c.word;
        EXPECT_EQ(GetFt2FmtInput(c.slot, c.link), c.row) << c.slot << " " << c.link << " " << std::hex << c.word;
    }
    // The 3G payload flag comes from the selected window's link.
    last_mem->lstPanel.displayNo = 3;
    // The slot comes from the argument but the link from window 3, which shows link B of slot 0.
    // Decoding slot 2 link A therefore reads the flag at [2][1].
    show(3, 0, 1);
    manage.comm->pyid_ipsf[2][1] = 1;
    manage.ft_slot_ch[2][0] = 0x800;
    EXPECT_EQ(GetFt2FmtInput(2, 0), 26);
}

TEST_F(Format, LinkOfAWindow)
{
    plug_sdi(0);
    struct Case {
        int16_t slot, ch, linkFormat, dualFlag;
        short ab;
    };
    // The result is 2 only when linkFormat is 1 or 2 and the dual flag is set, whichever link is
    // shown. Otherwise it is the link itself, and a negative link or a slot out of range gives 0
    // even with dual link set.
    const Case cases[] = {
        {0, 1, 0, 0, 1}, {0, 1, 0, 1, 1}, {0, 1, 3, 1, 1}, {0, 0, 4, 1, 0}, {0, 1, 1, 0, 0},
        {0, 1, 1, 1, 2}, {0, 0, 2, 1, 2}, {0, -1, 1, 1, 0}, {-1, 1, 1, 1, 0}, {9, 1, 1, 1, 0},
    };
    for (const Case &c : cases) {
        show(0, c.slot, c.ch);
        cfg(0).linkFormat = c.linkFormat;
        EXPECT_EQ(GetAb(0, c.dualFlag), c.ab) << c.slot << " " << c.ch << " " << c.linkFormat << " " << c.dualFlag;
    }
}

TEST_F(Format, StatusCodesAndFrequencyRows)
{
    // Every status code that is a format names a row of the format table.
    int formats = 0;
    for (int code = 0; code < 32; code++) {
        const SDI_INPUT_ST &s = SDI_FT_TBL[code];
        if (s.ft == 0xFFFF || s.fr == 0xFFFF)
            continue;
        formats++;
        bool found = false;
        // The code's two parts are joined into one word and compared without the row's lowest bit,
        // so words such as 0x10E and 0x10F both match a code of 0x10E.
        for (const FORMAT_CODE_ST &r : FT_TBL_ASP__4X3)
            found |= (r.ft & ~1) == (s.ft | s.fr);
        EXPECT_TRUE(found) << code;
    }
    // The count keeps the loop from passing merely because it skipped codes as not being formats.
    EXPECT_EQ(formats, 18);
    EXPECT_EQ(SDI_FT_TBL[31].fr | SDI_FT_TBL[31].ft, 0xFFFF);

    // The rate check below works like this: a ref of 74.25 over 2200 samples by 1125 lines is 30
    // frames a second, and a div of 2 makes that 60 fields.
    for (int row = 0; row < SO_TBL_ROWS; row++) {
        const T_SO_TBL *t = GetSoTbl(row);
        // This must stop the test, because the pointer is read right below.
        ASSERT_NE(t, nullptr);
        const FORMAT_CODE_ST &f = FT_TBL_ASP__4X3[row];
        EXPECT_EQ(t->line, f.tl) << row;
        EXPECT_EQ(t->sample, f.hw) << row;
        // The sample clock over the samples of a field or frame is the rate.
        EXPECT_NEAR(t->ref * 1e6 / (f.hw * (double)f.tl) * t->div, t->freq, 0.01) << row;
    }
    for (int row : {-1, 23, 24, 52, 74, 75})
        EXPECT_EQ(GetSoTbl(row), nullptr) << row;
}

// The raster of each row from the video standards, by its scanning code,
// rate code and format word: 1125-line HD, 750-line HD, 525 and 625 SD.
struct Raster {
    // Total and active samples of a line, total lines of a frame, then total and active lines of
    // one field or frame. An interlaced field counts half the lines rounded up, so 1125 gives 563.
    int hw, ha, tl, vw, va;
};
Raster standard_raster(const FORMAT_CODE_ST &r)
{
    // Indexed by the rate code, which must be 0 to 7. The totals follow from a 74.25 MHz clock:
    // 74,250,000 / (1125 * 30) is 2200, and 25 and 24 frames give 2640 and 2750.
    static const int hd1080_total[8] = {2200, 2200, 2640, 2200, 2200, 2640, 2750, 2750};
    static const int hd720_total[8] = {1650, 1650, 1980, 3300, 3300, 3960, 4125, 4125};
    const int family = (r.ft >> 8) & 0xF;
    // A scanning code outside 0 to 5 leaves zeros here, so its row does not match.
    Raster s{};
    switch (r.sc) {
    case 0:
    case 1: s = {hd1080_total[r.fr], 1920, 1125, 563, 540}; break;
    case 2: s = {hd1080_total[r.fr], 1920, 1125, 1125, 1080}; break;
    case 3: s = {hd720_total[r.fr], 1280, 750, 750, 720}; break;
    // SD counts luma and chroma samples together: 2 * 858 is 1716 and 2 * 720 is 1440.
    case 4: s = {1716, 1440, 525, 263, 244}; break;
    case 5: s = {1728, 1440, 625, 313, 288}; break;
    }
    if (r.ft & 0x80)
        s.ha = 2048;
    // Only the active count changes; the line keeps its total of 1716 or 1728.
    if (family == 3)
        s.ha = 720;
    // 1080p at 50 and 60 frames on two links or 3G level A: each link half.
    if (family == 10) {
        // Halving comes last, on the finished line: 2200 total and 1920 active become 1100 and
        // 960.
        s.hw /= 2;
        s.ha /= 2;
    }
    return s;
}

TEST_F(Format, RowsCarryTheStandardsRasterInEveryAspectTable)
{
    const FORMAT_CODE_ST *tables[] = {FT_TBL_ASP__4X3, FT_TBL_ASP_15X9, FT_TBL_ASP_16X9, FT_TBL_ASP_16X10};
    for (const FORMAT_CODE_ST *t : tables)
        for (int row = 0; row < FORMAT_ROWS; row++) {
            const FORMAT_CODE_ST &r = t[row];
            // The expected raster is built from the row's own codes, so a wrong scanning or rate
            // code shows up as a raster mismatch.
            const Raster s = standard_raster(r);
            EXPECT_EQ(r.hw, s.hw) << row;
            EXPECT_EQ(r.ha, s.ha) << row;
            EXPECT_EQ(r.tl, s.tl) << row;
            // Rows 59-66 carry a frame's lines as stored.
            EXPECT_EQ(r.vw, row >= 59 && row <= 66 ? 1125 : s.vw) << row;
            EXPECT_EQ(r.va, s.va) << row;
            // A decoded row number is used with any of the four tables, so the same index must
            // mean the same format in each.
            EXPECT_EQ(r.ft, FT_TBL_ASP__4X3[row].ft) << row;
            EXPECT_EQ(r.sc, FT_TBL_ASP__4X3[row].sc) << row;
            EXPECT_EQ(r.fr, FT_TBL_ASP__4X3[row].fr) << row;
        }
}

TEST_F(Format, EveryRowIsTheDecodingOfItsOwnWord)
{
    // A unit set up for the row's structure decodes the row's word to the row
    // (rows 23 and 24 only through the slot decoder).
    plug_sdi(0);
    show(0, 0);
    for (short row = 0; row < FORMAT_ROWS; row++) {
        const FORMAT_CODE_ST &r = FT_TBL_ASP__4X3[row];
        const int family = (r.ft >> 8) & 0xF;
        const bool two_k = r.ft & 0x80;
        // A 2K word of family 9 needs link format 2: 0x984 with scan 1 then gives row 73, while
        // link format 1 would give 44.
        cfg(0).linkFormat = family >= 8 && family <= 11 && !two_k ? 1 : two_k && family == 9 ? 2 : 0;
        cfg(0).iPsfSelect = r.sc == 1 ? 1 : 0;
        cfg(0).dualLinkScan = r.sc;
        manage.ft_slot_ch[0][0] = r.ft;
        EXPECT_EQ(GetFt2FmtInput(0, 0), row) << row;
        // The window decoder turns the family 3 words of these rows into 21 and 22.
        if (row != 23 && row != 24) {
            // The expected row changes on every pass, so a row merely kept from the pass before
            // cannot match.
            EXPECT_EQ(GetFt2Fmt(0, (short)r.ft), row) << row;
        }
    }
}

}  // namespace
