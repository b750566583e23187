// The format and picture geometry tables: the telling rows as the display
// board's calibration gives them, the fixed relations in every other row,
// the aspect variants, and the AFD blanking records.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "c_core_act1_sdi_fmt.h"
#include "format_table.h"

namespace {

// One aspect ratio: its three tables and the display widths its format rows must hold. A phdwt
// width is picked by row class (SD, wide or the rest), a phdwf width by SD or not and, on SD, by
// whether the row's tl is 525.
struct Variant {
    const char *name;
    const FORMAT_CODE_ST *ft;
    const PICTURE_ADJ_ST *pic;
    const PICTURE_ADJ_2_ST *pic2;
    int phdwt_hd, phdwt_sd, phdwt_wide, phdwf_hd, phdwf_525, phdwf_625;
};
// The widths are literals because no single rounding derives them from the 4:3 ones: 500 x 5/6 =
// 416.67 stands as 416, but 429 x 3/4 = 321.75 as 322.
const Variant variants[] = {
    {"4:3", FT_TBL_ASP__4X3, PIC_TBL_ASP__4X3, PIC_2_TBL_ASP__4X3, 480, 360, 512, 500, 429, 432},
    {"15:9", FT_TBL_ASP_15X9, PIC_TBL_ASP_15X9, PIC_2_TBL_ASP_15X9, 360, 270, 384, 375, 322, 324},
    {"16:9", FT_TBL_ASP_16X9, PIC_TBL_ASP_16X9, PIC_2_TBL_ASP_16X9, 360, 270, 384, 375, 322, 324},
    {"16:10", FT_TBL_ASP_16X10, PIC_TBL_ASP_16X10, PIC_2_TBL_ASP_16X10, 400, 300, 426, 416, 357, 360},
};

// A coefficient as 16.16 fixed point.
uint32_t fixed(uint16_t whole, uint16_t frac) { return (uint32_t)whole << 16 | frac; }
// source / display in 16.16, truncated (source in half units).
uint32_t ratio2(uint32_t source_halves, uint32_t display) { return (uint32_t)((uint64_t)source_halves << 15) / display; }

// Pins rows 2 and 21 by literal values, because the relations test leaves both out. A coefficient
// is a whole part and a fraction of 65536: 2 and 13107 is 2.2.
TEST(FormatTables, TellingRowsAreExact)
{
    const FORMAT_CODE_ST &r2 = FT_TBL_ASP__4X3[2];
    EXPECT_EQ(r2.ft, 0x001);
    EXPECT_EQ(fixed(r2.hc_i_f_s, r2.hc_d_f_s), fixed(2, 13107));
    EXPECT_EQ(fixed(r2.vc_i_f_s, r2.vc_d_f_s), fixed(1, 6553)) << "breaks the relations, kept as told";
    EXPECT_EQ(fixed(r2.hc_i_f_q, r2.hc_d_f_q), fixed(4, 26214));
    // Each coefficient is truncated on its own, so a _q value need not be exactly twice its _s
    // value: 1.1 is stored with 6553, 2.2 with 13107 and not 13106.
    EXPECT_EQ(fixed(r2.vc_i_f_q, r2.vc_d_f_q), fixed(2, 13107));
    EXPECT_EQ(r2.phdwr_s, 502);
    EXPECT_EQ(r2.pvdwf, 255);
    EXPECT_EQ(fixed(r2.hc_i_o_s, r2.hc_d_o_s), fixed(1, 60293));
    EXPECT_EQ(fixed(r2.vc_i_o_s, r2.vc_d_o_s), fixed(0, 62858));
    EXPECT_EQ(r2.pvdwo, 281);
    const FORMAT_CODE_ST &w2 = FT_TBL_ASP_16X10[2];
    EXPECT_EQ(fixed(w2.hc_i_f_s, w2.hc_d_f_s), fixed(2, 41943));
    EXPECT_EQ(fixed(w2.hc_i_f_q, w2.hc_d_f_q), fixed(5, 18350));
    EXPECT_EQ(fixed(w2.hc_i_t_q, w2.hc_d_t_q), fixed(4, 52428));
    const FORMAT_CODE_ST &s2 = FT_TBL_ASP_15X9[2];
    // 1920 samples over 2 x 360 pixels give 2.6667, stored as 2 and 43690.
    EXPECT_EQ(fixed(s2.hc_i_t_s, s2.hc_d_t_s), fixed(2, 43690));
    EXPECT_EQ(fixed(s2.hc_i_f_q, s2.hc_d_f_q), fixed(5, 56797));
    const FORMAT_CODE_ST &r21 = FT_TBL_ASP__4X3[21];
    EXPECT_EQ(fixed(r21.vc_i_t_s, r21.vc_d_t_s), fixed(0, 29551));
    EXPECT_EQ(fixed(r21.vc_i_f_q, r21.vc_d_f_q), fixed(0, 59103));
    EXPECT_EQ(r21.pvdwf, 291);
    EXPECT_EQ(r21.pvdwr_s, 243);

    EXPECT_EQ(PIC_TBL_ASP__4X3[2].phet_s_l_s, 280);
    EXPECT_EQ(PIC_TBL_ASP__4X3[2].pvef_q_e, 1124);
    // 459 here against 461 at 15:9 shows that the 15:9 picture table is no copy of the 4:3 one,
    // which is why the memcmp checks of the aspect test leave that pair out.
    EXPECT_EQ(PIC_TBL_ASP__4X3[2].pher_s_area, 459);
    EXPECT_EQ(PIC_TBL_ASP_15X9[2].pher_s_area, 461);
    EXPECT_EQ(PIC_2_TBL_ASP__4X3[2].pht_s_ur, 469);
    EXPECT_EQ(PIC_2_TBL_ASP__4X3[2].pvt_s_ll, 366);
    EXPECT_EQ(PIC_2_TBL_ASP__4X3[2].pvo_s_lr, 366);
}

// Recomputes the coefficients of each row from the sizes in the same row and demands exact
// equality, truncation included. A changed size therefore needs its coefficients changed with it,
// in all four variants.
TEST(FormatTables, DerivedRowsMeetTheRelations)
{
    for (const Variant &v : variants)
        for (int n = 0; n < FORMAT_ROWS; n++) {
            if (n == 2 || n == 21)
                continue;
            SCOPED_TRACE(testing::Message() << v.name << " row " << n);
            const FORMAT_CODE_ST &r = v.ft[n];
            // Row classes go by row number: 21 to 24 are SD, 59 to 66 split, 67 and up wide.
            // Inserting or moving a row breaks these ranges.
            const bool sd = n >= 21 && n <= 24, wide = n >= 67, split = n >= 59 && n <= 66;
            const bool interlaced = r.sc == 0 || r.sc == 1 || r.sc == 4 || r.sc == 5;
            EXPECT_EQ(r.pz1, sd ? 62 : 238);
            EXPECT_EQ(r.phdwt, sd ? v.phdwt_sd : wide ? v.phdwt_wide : v.phdwt_hd);
            EXPECT_EQ(r.pvdwt, 270);
            EXPECT_EQ(r.phdwf, !sd ? v.phdwf_hd : r.tl == 525 ? v.phdwf_525 : v.phdwf_625);
            EXPECT_EQ(r.phdwr_q, 500);
            EXPECT_EQ(r.pvdwr_q, 300);
            // Fit: the active picture; the 720-sample SD rows scale as 1440.
            const uint32_t ha = sd ? 1440 : r.ha, va_halves = sd ? 2u * r.va - 1 : 2u * r.va;
            // The _s coefficient divides by twice the display width, the _q one by the width
            // itself. With 1920 samples and a width of 480 that is 2.0 and 4.0.
            EXPECT_EQ(fixed(r.hc_i_t_s, r.hc_d_t_s), ratio2(2 * ha, 2 * r.phdwt));
            EXPECT_EQ(fixed(r.hc_i_t_q, r.hc_d_t_q), ratio2(2 * ha, r.phdwt));
            // The source is counted in halves so that SD can lose half a line: a va of 244 becomes
            // 487 halves, or 243.5 lines, and 487 x 32768 / 540 truncates to 29551.
            EXPECT_EQ(fixed(r.vc_i_t_s, r.vc_d_t_s), ratio2(va_halves, 2 * r.pvdwt));
            EXPECT_EQ(fixed(r.vc_i_t_q, r.vc_d_t_q), ratio2(va_halves, r.pvdwt));
            // Real size: a sample per pixel (two on SD), a line or half a line.
            EXPECT_EQ(fixed(r.hc_i_r_s, r.hc_d_r_s), fixed(sd ? 2 : 1, 0));
            EXPECT_EQ(fixed(r.vc_i_r_s, r.vc_d_r_s), interlaced ? fixed(0, 32768) : fixed(1, 0));
            // Full frame: the whole raster; rows 59-66 are scaled for 563 lines.
            const uint32_t vw = split ? 563 : r.vw;
            // A raster of 2200 samples over 2 x 500 gives 144179, which is 2 and 13107.
            EXPECT_EQ(fixed(r.hc_i_f_s, r.hc_d_f_s), ratio2(2 * r.hw, 2 * r.phdwf));
            EXPECT_EQ(fixed(r.hc_i_f_q, r.hc_d_f_q), ratio2(2 * r.hw, r.phdwf));
            EXPECT_EQ(fixed(r.vc_i_f_s, r.vc_d_f_s), ratio2(2 * vw, 2 * r.pvdwf));
            EXPECT_EQ(fixed(r.vc_i_f_q, r.vc_d_f_q), ratio2(2 * vw, r.pvdwf));
        }
    // Compares rows 23 and 24 with rows 21 and 22. Row 21 is skipped by the loop above while row
    // 23 is not, so this also ties row 21's horizontal fit coefficient to the relation.
    for (const Variant &v : variants)
        for (int n : {23, 24})
            EXPECT_EQ(fixed(v.ft[n].hc_i_t_s, v.ft[n].hc_d_t_s), fixed(v.ft[n - 2].hc_i_t_s, v.ft[n - 2].hc_d_t_s))
                << v.name << " row " << n << " carries its 1440-sample row's coefficients";
}

TEST(FormatTables, AspectVariantsDifferOnlyWhereTheyShould)
{
    // Compares whole tables byte by byte; sizeof gives the full size only because the tables are
    // visible here as arrays with known bounds.
    EXPECT_EQ(memcmp(FT_TBL_ASP_15X9, FT_TBL_ASP_16X9, sizeof FT_TBL_ASP_16X9), 0);
    EXPECT_EQ(memcmp(PIC_TBL_ASP_16X9, PIC_TBL_ASP__4X3, sizeof PIC_TBL_ASP__4X3), 0);
    EXPECT_EQ(memcmp(PIC_TBL_ASP_16X10, PIC_TBL_ASP__4X3, sizeof PIC_TBL_ASP__4X3), 0);
    EXPECT_NE(memcmp(PIC_2_TBL_ASP_15X9, PIC_2_TBL_ASP_16X9, sizeof PIC_2_TBL_ASP_16X9), 0)
        << "15:9 and 16:9 have phases of their own";
    // One field per table stands for the vertical quantities here, compared between 16:10 and 4:3
    // only.
    for (int n = 0; n < FORMAT_ROWS; n++) {
        // Vertical quantities are the same in every variant.
        EXPECT_EQ(FT_TBL_ASP_16X10[n].vc_d_f_s, FT_TBL_ASP__4X3[n].vc_d_f_s) << n;
        EXPECT_EQ(PIC_2_TBL_ASP_16X10[n].pvt_q_ul, PIC_2_TBL_ASP__4X3[n].pvt_q_ul) << n;
    }
}

TEST(FormatTables, AfdBlankingIsFoundByKey)
{
    // Searches by dummy_no because a record's position is not its key; gives null when no record
    // has the key.
    const auto find = [](int key) -> const T_AFD_BLANKING_TBL * {
        for (const T_AFD_BLANKING_TBL &r : afdBlankingTbl)
            if (r.dummy_no == key)
                return &r;
        return nullptr;
    };
    EXPECT_EQ(&afdBlankingTbl[3], find(1)) << "key 1 is the fourth stored record";
    std::set<int> keys;
    for (const T_AFD_BLANKING_TBL &r : afdBlankingTbl)
        keys.insert(r.dummy_no);
    // The set drops duplicates. As many distinct keys as rows, with the largest FORMAT_ROWS - 1,
    // means that each row number has its record, provided no key is negative.
    EXPECT_EQ(keys.size(), (size_t)FORMAT_ROWS);
    EXPECT_EQ(*keys.rbegin(), FORMAT_ROWS - 1);
    // SD blanking is counted in two words per sample: 2 x (858 - 720) = 276 for rows 21 and 23, 2
    // x (864 - 720) = 288 for rows 22 and 24.
    EXPECT_EQ(find(23)->TOTAL - find(23)->ACTIVE, 276);
    EXPECT_EQ(find(24)->TOTAL - find(24)->ACTIVE, 288);
    EXPECT_EQ(find(21)->TOTAL - find(21)->ACTIVE, 276);
    EXPECT_EQ(find(22)->TOTAL - find(22)->ACTIVE, 288);
    EXPECT_EQ(find(53)->TOTAL, 2640) << "full-rate samples of a 3G row";
    EXPECT_EQ(find(67)->ACTIVE, 1920);
    EXPECT_EQ(find(10)->TOTAL, FT_TBL_ASP__4X3[10].hw);
}

// Record i of the sweep table must carry the same key as record i of the AFD table, so reordering
// one table means reordering the other.
TEST(FormatTables, SweepTimingIsStoredInTheAfdKeyOrder)
{
    for (int i = 0; i < FORMAT_ROWS; i++)
        EXPECT_EQ(cursor_tbl_cpy[i].dummy_no, afdBlankingTbl[i].dummy_no) << "record " << i;
    // Words per line: the raster's samples, one word per luma sample on SD, full rate on rows 51-53.
    const std::map<int, int> told = {{21, 858}, {23, 858}, {22, 864}, {24, 864}, {51, 2200}, {52, 2200}, {53, 2640}};
    // Rows named in `told` override the raster width. The others are looked up in the format table
    // by the record's key, not by its position.
    for (const T_CURSOR_TBL_CPY &r : cursor_tbl_cpy) {
        SCOPED_TRACE(r.dummy_no);
        const auto t = told.find(r.dummy_no);
        EXPECT_EQ(r.H, t != told.end() ? t->second : FT_TBL_ASP__4X3[r.dummy_no].hw);
    }
}

}  // namespace

