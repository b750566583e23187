// The audio pages' scales: the half-height level tables and the phase
// meter beside the shared full-height ones, and the Lissajous and surround
// graticules of every display aspect. The multi-Lissajous graticules are
// given for each aspect; the single-Lissajous and surround lines of the
// wider aspects are the 4:3 lines with x compressed (cut toward zero).

#include <cstddef>

#include "QD_ScaleData.h"

namespace {

// --- level tables ------------------------------------------------------------

template <size_t N> struct LevelTable {
    // C++ functions cannot return a bare array, so the rows travel inside a struct. The same
    // device is used below for lines and labels.
    DISP_AUDIO_LVL_TBL row[N];
};

// A half-height table: the full one's pixels halved and rounded up, the
// major rows either the full table's or `flags`.
template <size_t N>
constexpr LevelTable<N> half_of(const DISP_AUDIO_LVL_TBL (&full)[N], const int16_t *flags = nullptr)
{
    // The braces are needed: before C++20 a constexpr function may not leave a local
    // uninitialised.
    LevelTable<N> t{};
    for (size_t i = 0; i < N; i++) {
        // The whole row is copied first, so fields not replaced below keep the full table's
        // values.
        t.row[i] = full[i];
        // A pixel of 480 becomes 240, and an odd 5 becomes 3. The sum is computed as int, so
        // adding one cannot overflow the 16-bit field.
        t.row[i].pixel = (int16_t)((full[i].pixel + 1) / 2);
        // A null pointer keeps the flags of the full table. Otherwise one flag per row is read,
        // and as the tables are built at compile time, a list that is too short stops the build.
        if (flags)
            t.row[i].disp_flag = flags[i];
    }
    return t;
}

// Rows 0, 4, 8, 12 and 15 are the major ones at half height. The entries go by row number, so a
// level inserted in the full table shifts them.
constexpr int16_t HALF_90DB_FLAGS[AUDIO_LVL_90DB_TBL_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                                              0, 0, 1, 0, 0, 1, 0, 0, 0};
// Evaluated by the compiler, which requires the full tables to be constexpr in the shared header.
constexpr LevelTable<AUDIO_LVL_60DB_TBL_COUNT> HALF_60DB = half_of(audio_lvl_60dB_tbl);
constexpr LevelTable<AUDIO_LVL_90DB_TBL_COUNT> HALF_90DB = half_of(audio_lvl_90dB_tbl, HALF_90DB_FLAGS);

// --- graticule lines -----------------------------------------------------------

template <size_t N> struct Lines {
    DISP_SCALE_TBL row[N];
};

// The x values of a 4:3 table times num / den, cut toward zero.
template <size_t N> constexpr Lines<N> squeezed(const Lines<N> &t, int num, int den)
{
    // Only x is scaled. The y values and the line type come over with the row copy, so heights are
    // the same in the four aspects.
    Lines<N> out{};
    for (size_t i = 0; i < N; i++) {
        out.row[i] = t.row[i];
        // Multiplying before dividing matters, as 3 / 4 alone would be 0 in integers. For 16:9,
        // 239 gives 717 / 4 = 179 and -187 gives -561 / 4 = -140, not -141.
        out.row[i].x1 = (int16_t)(t.row[i].x1 * num / den);
        out.row[i].x2 = (int16_t)(t.row[i].x2 * num / den);
    }
    return out;
}

// The aspect factors of 15:9, 16:9 and 16:10 against 4:3.
struct Ratio {
    int num, den;
};
// The order is that of the aspect index in the header. A factor is 4:3 divided by the aspect: for
// 16:9 it is (4/3) / (16/9) = 3/4, and for 16:10 it is (4/3) / (16/10) = 5/6.
constexpr Ratio ASPECT[4] = {{1, 1}, {4, 5}, {3, 4}, {5, 6}};

template <size_t N> struct Aspects {
    Lines<N> a[4];
};
// Entry 0 goes through the same computation with the factor 1/1 and comes out unchanged.
template <size_t N> constexpr Aspects<N> all_aspects(const Lines<N> &t43)
{
    Aspects<N> out{};
    for (int i = 0; i < 4; i++)
        out.a[i] = squeezed(t43, ASPECT[i].num, ASPECT[i].den);
    return out;
}

// X-Y form: two axes, two diagonals, then the marks on the axes. The marks at 170 are as far from
// the centre as the diagonals' ends, since 120 times the root of 2 is about 170.
constexpr Lines<SCALE_AUD_LIS_SINGLE_COUNT> LIS_S_X43 = {{
    {-240, 239, 0, 0, 5}, {0, 0, 240, -239, 5}, {-120, 119, -119, 120, 5}, {-120, 119, 120, -119, 5},
    {-170, -170, -4, 4, 4}, {169, 169, -4, 4, 4}, {-4, 4, -169, -169, 4}, {-4, 4, 170, 170, 4},
}};
// M/S form, the figure above turned by 45 degrees. The long axes now end near (170, 170), still
// about 240 from the centre, and the marks sit near 120 in x and y, which is again a distance of
// 170.
constexpr Lines<SCALE_AUD_LIS_SINGLE_COUNT> LIS_M_S_X43 = {{
    {-170, 169, -169, 170, 5}, {-170, 169, 170, -169, 5}, {-170, 169, 0, 0, 5}, {0, 0, -169, 170, 5},
    {-124, -116, -115, -123, 4}, {115, 123, -123, -115, 4}, {-124, -116, 116, 124, 4}, {115, 123, 124, 116, 4},
}};
// Left and right run to the centre from 120 beside it and 209 along y, about 30 degrees off the
// vertical line. That line serves the centre and surround points together, and the last row is a
// short mark across it at y = -201.
constexpr Lines<SCALE_AUD_SOUND_31_COUNT> SOUND_31_X43 = {{
    {-120, 0, -209, -1, 5}, {0, 0, -240, 239, 5}, {0, 120, -1, -209, 5}, {-4, 4, -201, -201, 4},
}};
// The centre is (4, -1), not the origin, and the five corners lie about 200 from it. After
// scaling, the centre's x is 3 in the three wider aspects. A corner appears in two sides and one
// spoke, so moving it means changing three rows.
constexpr Lines<SCALE_AUD_SOUND_32_COUNT> SOUND_32_X43 = {{
    {-115, -187, 161, -63, 1}, {121, -115, 161, 161, 1}, {193, 121, -63, 161, 1}, {4, 193, -201, -63, 1},
    {-187, 4, -63, -201, 1}, {4, 4, -201, -1, 5}, {193, 4, -63, -1, 5}, {121, 4, 161, -1, 5},
    {-115, 4, 161, -1, 5}, {-187, 4, -63, -1, 5},
}};
// Repeats the 3/2 rows with the L to R line inserted as row 5, which moves the spokes to rows 6 to
// 10. A corner moved in one table has to be moved in the other too.
constexpr Lines<SCALE_AUD_SOUND_71_COUNT> SOUND_71_X43 = {{
    {-115, -187, 161, -63, 1}, {121, -115, 161, 161, 1}, {193, 121, -63, 161, 1}, {4, 193, -201, -63, 1},
    {-187, 4, -63, -201, 1}, {-187, 193, -63, -63, 1}, {4, 4, -201, -1, 5}, {193, 4, -63, -1, 5},
    {121, 4, 161, -1, 5}, {-115, 4, 161, -1, 5}, {-187, 4, -63, -1, 5},
}};
// These objects have static storage, so the pointers into their rows handed out by the sets below
// stay valid for the whole run.
constexpr auto LIS_S = all_aspects(LIS_S_X43);
constexpr auto LIS_M_S = all_aspects(LIS_M_S_X43);
constexpr auto SOUND_31 = all_aspects(SOUND_31_X43);
constexpr auto SOUND_32 = all_aspects(SOUND_32_X43);
constexpr auto SOUND_71 = all_aspects(SOUND_71_X43);

// A multi-Lissajous row: its y values and type, with x1, x2 per aspect.
struct XPairs {
    // The first index is the aspect, the second selects x1 or x2.
    int16_t x[4][2];
};
struct MultiRow {
    // The order here is y, type, x, unlike the finished record, so that the x pairs can be given
    // by name at the end of a row.
    int16_t y1, y2;
    uint16_t type;
    XPairs x;
};
// Turns rows that hold four aspects into four tables of finished records. Row 1 of the X-Y form,
// with y = -178 and XY_LEFT_ARM, becomes {-218, -38, -178, -178, 5} in aspect 2.
template <size_t N> constexpr Aspects<N> multi_aspects(const MultiRow (&rows)[N])
{
    Aspects<N> out{};
    for (int a = 0; a < 4; a++)
        for (size_t i = 0; i < N; i++)
            out.a[a].row[i] = {rows[i].x.x[a][0], rows[i].x.x[a][1], rows[i].y1, rows[i].y2, rows[i].type};
    return out;
}

// For x values that do not depend on the aspect, such as the vertical lines through the crosses'
// centres.
constexpr XPairs SAME(int16_t x1, int16_t x2) { return {{{x1, x2}, {x1, x2}, {x1, x2}, {x1, x2}}}; }
// X-Y form: the crosses and their ticks.
constexpr XPairs XY_LEFT_ARM = {{{-248, -8}, {-224, -32}, {-218, -38}, {-228, -28}}};
// The arms shrink about their own cross: 7 to 247 is 240 wide around 127, and 37 to 217 for 16:9
// is 180 wide around the same centre. Scaling as in squeezed() would pull the crosses towards the
// origin instead, which is why these x values are listed.
constexpr XPairs XY_RIGHT_ARM = {{{7, 247}, {31, 223}, {37, 217}, {27, 227}}};
// The ticks stand 85 from the cross's centre in 4:3 and 63 in 16:9, here -128 - 85 = -213 and -128
// - 63 = -191.
constexpr XPairs XY_TICK_1 = {{{-213, -213}, {-196, -196}, {-191, -191}, {-198, -198}}};
constexpr XPairs XY_TICK_2 = {{{-43, -43}, {-60, -60}, {-64, -64}, {-57, -57}}};
constexpr XPairs XY_TICK_3 = {{{42, 42}, {59, 59}, {63, 63}, {56, 56}}};
constexpr XPairs XY_TICK_4 = {{{212, 212}, {195, 195}, {190, 190}, {197, 197}}};
// Has its own constant because the 16:9 pair ends at -125, which SAME cannot express.
constexpr XPairs XY_LOW_TICK = {{{-132, -124}, {-132, -124}, {-132, -125}, {-132, -124}}};
// Rows 0 to 7 are the vertical and horizontal lines of the four crosses, centred at (-128, -178),
// (127, -178), (-128, 127) and (127, 127). Rows 8 to 23 are their ticks, four for each cross in
// the same order, 85 from the centre in y.
constexpr MultiRow LIS_MULTI_XY[SCALE_AUD_LIS_MULTI_COUNT] = {
    {-298, -58, 5, SAME(-128, -128)}, {-178, -178, 5, XY_LEFT_ARM}, {-298, -58, 5, SAME(127, 127)},
    {-178, -178, 5, XY_RIGHT_ARM},    {7, 247, 5, SAME(-128, -128)}, {127, 127, 5, XY_LEFT_ARM},
    {7, 247, 5, SAME(127, 127)},      {127, 127, 5, XY_RIGHT_ARM},
    {-182, -174, 4, XY_TICK_1},       {-182, -174, 4, XY_TICK_2},    {-263, -263, 4, SAME(-132, -124)},
    {-93, -93, 4, SAME(-132, -124)},  {-182, -174, 4, XY_TICK_3},    {-182, -174, 4, XY_TICK_4},
    {-263, -263, 4, SAME(123, 131)},  {-93, -93, 4, SAME(123, 131)}, {123, 131, 4, XY_TICK_1},
    {123, 131, 4, XY_TICK_2},         {42, 42, 4, XY_LOW_TICK},      {212, 212, 4, XY_LOW_TICK},
    {123, 131, 4, XY_TICK_3},         {123, 131, 4, XY_TICK_4},      {42, 42, 4, SAME(123, 131)},
    {212, 212, 4, SAME(123, 131)},
};
// M/S form: the crosses turned by 45 degrees and their marks.
constexpr XPairs MS_LEFT = {{{-213, -43}, {-196, -60}, {-191, -64}, {-198, -57}}};
// Both diagonals of a cross use the same x pair. The second one is drawn by exchanging the y
// values in its row.
constexpr XPairs MS_RIGHT = {{{43, 213}, {60, 196}, {64, 191}, {57, 198}}};
// A mark is centred 60 from the cross in x and y, so its distance is about 85 as in the X-Y form.
// Its width shrinks with the aspect too, from 8 to 6 in 16:9.
constexpr XPairs MS_MARK_1 = {{{-192, -184}, {-179, -172}, {-176, -170}, {-181, -174}}};
constexpr XPairs MS_MARK_2 = {{{-72, -64}, {-83, -76}, {-86, -80}, {-81, -74}}};
constexpr XPairs MS_MARK_3 = {{{64, 72}, {76, 83}, {80, 86}, {74, 81}}};
constexpr XPairs MS_MARK_4 = {{{184, 192}, {172, 179}, {170, 176}, {174, 181}}};
// The y values of a mark run against those of the diagonal it cuts, which sets it at a right
// angle. Row 8 goes from (-192, -234) to (-184, -242) across the line from (-213, -263) to (-43,
// -93).
constexpr MultiRow LIS_MULTI_MS[SCALE_AUD_LIS_MULTI_COUNT] = {
    {-263, -93, 5, MS_LEFT},     {-93, -263, 5, MS_LEFT},     {-263, -93, 5, MS_RIGHT},    {-93, -263, 5, MS_RIGHT},
    {43, 213, 5, MS_LEFT},       {213, 43, 5, MS_LEFT},       {43, 213, 5, MS_RIGHT},      {213, 43, 5, MS_RIGHT},
    {-234, -242, 4, MS_MARK_1},  {-242, -234, 4, MS_MARK_2},  {-122, -114, 4, MS_MARK_1},  {-114, -122, 4, MS_MARK_2},
    {-234, -242, 4, MS_MARK_3},  {-242, -234, 4, MS_MARK_4},  {-122, -114, 4, MS_MARK_3},  {-114, -122, 4, MS_MARK_4},
    {72, 64, 4, MS_MARK_1},      {64, 72, 4, MS_MARK_2},      {184, 192, 4, MS_MARK_1},    {192, 184, 4, MS_MARK_2},
    {72, 64, 4, MS_MARK_3},      {64, 72, 4, MS_MARK_4},      {184, 192, 4, MS_MARK_3},    {192, 184, 4, MS_MARK_4},
};
constexpr auto LIS_MULTI_XY_TBL = multi_aspects(LIS_MULTI_XY);
constexpr auto LIS_MULTI_MS_TBL = multi_aspects(LIS_MULTI_MS);

} // namespace

// An array cannot be initialised from another array, so the rows are listed one by one. A level
// added to the full table must be added here as well, or its row stays zero. The extern
// declaration in the header gives this const object external linkage.
const DISP_AUDIO_LVL_TBL audio_lvl_60dB_half_tbl[AUDIO_LVL_60DB_TBL_COUNT] = {
    HALF_60DB.row[0],  HALF_60DB.row[1],  HALF_60DB.row[2],  HALF_60DB.row[3],  HALF_60DB.row[4],
    HALF_60DB.row[5],  HALF_60DB.row[6],  HALF_60DB.row[7],  HALF_60DB.row[8],  HALF_60DB.row[9],
    HALF_60DB.row[10], HALF_60DB.row[11], HALF_60DB.row[12], HALF_60DB.row[13], HALF_60DB.row[14],
};
// Listed by hand like the 60 dB rows, 0 to 18, and to be extended together with the flags above.
const DISP_AUDIO_LVL_TBL audio_lvl_90dB_half_tbl[AUDIO_LVL_90DB_TBL_COUNT] = {
    HALF_90DB.row[0],  HALF_90DB.row[1],  HALF_90DB.row[2],  HALF_90DB.row[3],  HALF_90DB.row[4],
    HALF_90DB.row[5],  HALF_90DB.row[6],  HALF_90DB.row[7],  HALF_90DB.row[8],  HALF_90DB.row[9],
    HALF_90DB.row[10], HALF_90DB.row[11], HALF_90DB.row[12], HALF_90DB.row[13], HALF_90DB.row[14],
    HALF_90DB.row[15], HALF_90DB.row[16], HALF_90DB.row[17], HALF_90DB.row[18],
};
// The scale is linear: the first column falls from 1 to -1 while the last falls from 480 to 0, so
// zero lies in the middle at 240.
const DISP_AUDIO_LVL_TBL audio_mtr_pha_tbl[AUDIO_MTR_PHA_TBL_COUNT] = {
    {1, 100.0f, 1, 480}, {0, 50.0f, 1, 240}, {-1, 0.0f, 1, 0},
};

// --- labels ------------------------------------------------------------------

char dataCh1Char[10], dataCh2Char[10], dataCh3Char[10], dataCh4Char[10], dataCh5Char[10], dataCh6Char[10],
    dataCh7Char[10], dataCh8Char[10];
// The order is what ties channel n to element n - 1, on which the multi-Lissajous labels rely.
char *scaleMultiChChar[8] = {dataCh1Char, dataCh2Char, dataCh3Char, dataCh4Char,
                             dataCh5Char, dataCh6Char, dataCh7Char, dataCh8Char};
// The label record wants the address of a plain char pointer, hence the casts. The characters are
// still string literals, and writing to them through these pointers is undefined behaviour.
static char *aud_L = const_cast<char *>("L"), *aud_R = const_cast<char *>("R"), *aud_C = const_cast<char *>("C"),
            *aud_S = const_cast<char *>("S"), *aud_Ls = const_cast<char *>("Ls"), *aud_Rs = const_cast<char *>("Rs");

namespace {

// A label with its x per aspect.
struct Label {
    // One x for each aspect index, while y below holds for the four of them.
    int16_t x[4];
    int16_t y;
    // Stores the variable's address, so these labels can be constexpr although the variables are
    // writable.
    char **text;
};
template <size_t N> struct Labels {
    DISP_SCALE_CHAR_TBL row[N];
};
template <size_t N> struct LabelAspects {
    Labels<N> a[4];
};
// The label counterpart of multi_aspects: the R label of the X-Y form becomes {160, -30, &aud_R}
// in aspect 2.
template <size_t N> constexpr LabelAspects<N> label_aspects(const Label (&labels)[N])
{
    LabelAspects<N> out{};
    for (int a = 0; a < 4; a++)
        for (size_t i = 0; i < N; i++)
            out.a[a].row[i] = {labels[i].x[a], labels[i].y, labels[i].text};
    return out;
}

constexpr Label LIS_S_CHAR[] = {{{6, 4, 4, 5}, -249, &aud_L}, {{214, 171, 160, 178}, -30, &aud_R}};
// The letters stand at the outer ends of the two diagonals and share one y, whereas in the X-Y
// form they mark the two axes.
constexpr Label LIS_M_S_CHAR[] = {{{-154, -115, -115, -128}, -201, &aud_L}, {{185, 138, 138, 154}, -201, &aud_R}};
// Pair n: the right label first (buffer 2n), then the left one (2n - 1).
constexpr Label LIS_MULTI_XY_CHAR[] = {
    {{-45, -61, -65, -58}, -208, &scaleMultiChChar[1]},  {{-122, -123, -123, -123}, -293, &scaleMultiChChar[0]},
    {{211, 194, 190, 197}, -208, &scaleMultiChChar[3]},  {{134, 132, 132, 133}, -293, &scaleMultiChChar[2]},
    {{-45, -61, -65, -58}, 98, &scaleMultiChChar[5]},    {{-122, -123, -123, -123}, 13, &scaleMultiChChar[4]},
    {{211, 194, 190, 197}, 98, &scaleMultiChChar[7]},    {{134, 132, 132, 133}, 13, &scaleMultiChChar[6]},
};
// Both labels of a cross share one y in this form. The lower crosses repeat the x values of the
// upper ones with y 306 greater, -258 becoming 48.
constexpr Label LIS_MULTI_MS_CHAR[] = {
    {{-46, -62, -66, -59}, -258, &scaleMultiChChar[1]},  {{-258, -225, -221, -228}, -258, &scaleMultiChChar[0]},
    {{210, 193, 189, 196}, -258, &scaleMultiChChar[3]},  {{-2, 30, 34, 27}, -258, &scaleMultiChChar[2]},
    {{-46, -62, -66, -59}, 48, &scaleMultiChChar[5]},    {{-258, -225, -221, -228}, 48, &scaleMultiChChar[4]},
    {{210, 193, 189, 196}, 48, &scaleMultiChChar[7]},    {{-2, 30, 34, 27}, 48, &scaleMultiChChar[6]},
};
// The x values are listed and not computed because they do not scale alike: L and R follow the
// aspect, -140 becoming -105 in 16:9, while C and S keep -22 to stay at the vertical line.
constexpr Label SOUND_31_CHAR[] = {
    {{-140, -112, -105, -116}, -250, &aud_L}, {{-22, -22, -22, -22}, -250, &aud_C},
    {{92, 73, 69, 76}, -250, &aud_R},         {{-22, -22, -22, -22}, 229, &aud_S},
};
// The order is L, C, R, Rs, Ls, going round the pentagon. The positions lie outside its corners,
// so they have to follow when a corner moves.
constexpr Label SOUND_32_CHAR[] = {
    {{-222, -177, -166, -185}, -103, &aud_L}, {{-8, -6, -6, -6}, -241, &aud_C}, {{211, 168, 158, 175}, -103, &aud_R},
    {{106, 84, 79, 88}, 178, &aud_Rs},        {{-130, -104, -97, -108}, 178, &aud_Ls},
};
constexpr auto LIS_S_LABELS = label_aspects(LIS_S_CHAR);
constexpr auto LIS_M_S_LABELS = label_aspects(LIS_M_S_CHAR);
constexpr auto LIS_MULTI_XY_LABELS = label_aspects(LIS_MULTI_XY_CHAR);
constexpr auto LIS_MULTI_MS_LABELS = label_aspects(LIS_MULTI_MS_CHAR);
constexpr auto SOUND_31_LABELS = label_aspects(SOUND_31_CHAR);
constexpr auto SOUND_32_LABELS = label_aspects(SOUND_32_CHAR);

// Fills the set by position, so the order must match the struct, including its last pair, where
// X-Y comes first.
constexpr SCALE_AUD_LIS_SET lis_set(int a)
{
    return {LIS_MULTI_MS_TBL.a[a].row,    LIS_MULTI_XY_TBL.a[a].row, LIS_MULTI_MS_LABELS.a[a].row,
            LIS_MULTI_XY_LABELS.a[a].row, LIS_M_S.a[a].row,          LIS_S.a[a].row,
            LIS_S_LABELS.a[a].row,        LIS_M_S_LABELS.a[a].row};
}
// The 3/2 labels are passed twice because the 7/1 graticule has the same corners.
constexpr SCALE_AUD_SOUND_SET sound_set(int a)
{
    return {SOUND_31.a[a].row, SOUND_31_LABELS.a[a].row, SOUND_32.a[a].row,
            SOUND_32_LABELS.a[a].row, SOUND_71.a[a].row, SOUND_32_LABELS.a[a].row};
}

} // namespace

// The arguments are constants and the members are addresses of static objects, so the sets are
// ready before any code runs and do not depend on the order in which files are initialised.
const SCALE_AUD_LIS_SET scale_aud_lis_set[4] = {lis_set(0), lis_set(1), lis_set(2), lis_set(3)};
const SCALE_AUD_SOUND_SET scale_s_aud_sound_set[4] = {sound_set(0), sound_set(1), sound_set(2), sound_set(3)};
