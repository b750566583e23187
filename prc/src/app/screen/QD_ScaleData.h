/*
 * Declares the records and constant tables from which screens get their fixed lines and captions.
 * Separate record types serve segments, captions, bar graphs and the external-reference page, and
 * they order their coordinates differently, so a row belongs to one type. A table decays to a bare
 * pointer when passed on, so its count must go with it, and a reader has nothing else to tell it
 * where to stop. Captions in the common label type reach their text through a variable, which lets
 * the text change while the table stays constant. The audio graticules are bundled in sets of
 * pointers, indexed by display aspect.
 */
#pragma once
// Graticule tables: line segments and labels in the logical coordinates of
// a full-size window (1018 x 646), relative to the current origin. One file
// per family holds its tables (QD_ScaleData_*.cpp); each table's record
// count is the constant beside it, which the drawing code passes on.

#include <cstdint>

// One graticule line segment; both x before both y.
struct DISP_SCALE_TBL {
    // Rows are written by position, so {-120, 119, -119, 120, 5} is the segment from (-120, -119)
    // to (119, 120). Swapping the middle two values still compiles and gives a different line.
    int16_t x1, x2, y1, y2;
    // The enum below has the same underlying type, so its values fit without conversion.
    uint16_t type;  // SCALE_LINE_* below
};

// Line types of a segment.
enum : uint16_t {
    // The values are spelled out because tables also store them as bare numbers, such as the 1, 4
    // and 5 in the audio graticules. Renumbering an entry would silently change the pattern of
    // those rows.
    SCALE_LINE_DOT = 0,     // every second point
    SCALE_LINE_SOLID = 1,   // every point
    SCALE_LINE_DASH = 2,    // 2 in the colour, 5 in near-black
    SCALE_LINE_NONE = 3,    // not drawn
    SCALE_LINE_SOLID2 = 4,  // as solid
    SCALE_LINE_SPARSE = 5,  // every fourth point
    SCALE_LINE_CHAIN = 6,   // 9 colour, 9 gap, 2 colour, 9 gap
};

// One graticule label: left and top of the text; the baseline lies 24 (or
// 16 for the small form) lower. `text` names a label-text variable, so that
// tables share texts by name.
struct DISP_SCALE_CHAR_TBL {
    // For a label with y = -250 the baseline is at -226, or at -234 in the small form.
    int16_t x, y;
    // Two steps lead to the characters: the variable's address is stored here, and the variable
    // points to the text. The address is a constant even where the variable is not, so a constexpr
    // table can name it. A new value in the variable therefore shows through each row that names
    // it.
    char **text;
};

// Label texts: writable variables holding fixed texts, named by the tables.
extern char *scale_p7, *scale_p6, *scale_p5, *scale_p4, *scale_p3, *scale_p2, *scale_p1, *scale_0;
// The star binds to the name and not to the type, so a name added to one of these lists needs its
// own.
extern char *scale_p14, *scale_p12, *scale_p10, *scale_p08, *scale_p06, *scale_p04, *scale_p02;
extern char *scale_fft_0, *scale_fft_50, *scale_fft_100;
extern char *scale_fft_1ui_10, *scale_fft_1ui_08, *scale_fft_1ui_06, *scale_fft_1ui_04, *scale_fft_1ui_02,
    *scale_fft_1ui_00;
extern char *scale_fft_4ui_40, *scale_fft_4ui_32, *scale_fft_4ui_24, *scale_fft_4ui_16, *scale_fft_4ui_08;

// Waveform, 0.7 V scale (QD_ScaleData_wave07v.cpp).
#define SCALE_WAVE_07V_TBL_COUNT 87
#define SCALE_WAVE_07V_035_TBL_COUNT 1
// A short table of one or two rows is still declared as an array, so that it is passed as pointer
// and count like the long ones.
#define SCALE_WAVE_07V_75_TBL_COUNT 2
#define SCALE_CHAR_WAVE_07V_TBL_COUNT 8
// The bound here and the bound in the definition must agree. Too many rows fail to compile, but
// too few are filled up with zeros, giving dotted records at the origin.
extern const DISP_SCALE_TBL scale_wave_07v_tbl[SCALE_WAVE_07V_TBL_COUNT];
extern const DISP_SCALE_TBL scale_wave_07v_035_tbl[SCALE_WAVE_07V_035_TBL_COUNT];
extern const DISP_SCALE_TBL scale_wave_07v_75_tbl[SCALE_WAVE_07V_75_TBL_COUNT];
// A label table with fewer rows than its bound ends in records whose text pointer is null, so the
// count has to follow when a label is removed.
extern const DISP_SCALE_CHAR_TBL scale_char_wave_07v_tbl[SCALE_CHAR_WAVE_07V_TBL_COUNT];
// Shares its count with the table above, so a label added to one of the two needs a counterpart in
// the other.
extern const DISP_SCALE_CHAR_TBL scale_char_wave_07v_x5_tbl[SCALE_CHAR_WAVE_07V_TBL_COUNT];

// Waveform, 1 V, 100 % and 150 % scales (QD_ScaleData_wave.cpp).
#define SCALE_WAVE_1V_TBL_COUNT 71
extern const DISP_SCALE_TBL scale_wave_1v_tbl[SCALE_WAVE_1V_TBL_COUNT];
#define SCALE_WAVE_100P_TBL_COUNT 107
extern const DISP_SCALE_TBL scale_wave_100p_tbl[SCALE_WAVE_100P_TBL_COUNT];
#define SCALE_WAVE_100P_1023_255_TBL_COUNT 109
// Two rows longer than the plain 100 % table, 109 against 107. Passing 109 with the shorter table
// would read past its end, and 107 with this one would lose the last two rows.
extern const DISP_SCALE_TBL scale_wave_100p_1023_255_tbl[SCALE_WAVE_100P_1023_255_TBL_COUNT];
#define SCALE_WAVE_150P_TBL_COUNT 83
extern const DISP_SCALE_TBL scale_wave_150p_tbl[SCALE_WAVE_150P_TBL_COUNT];
#define SCALE_WAVE_1V_035_TBL_COUNT 1
extern const DISP_SCALE_TBL scale_wave_1v_035_tbl[SCALE_WAVE_1V_035_TBL_COUNT];
#define SCALE_WAVE_1V_75_TBL_COUNT 2
extern const DISP_SCALE_TBL scale_wave_1v_75_tbl[SCALE_WAVE_1V_75_TBL_COUNT];
#define SCALE_WAVE_100P_75_TBL_COUNT 2
extern const DISP_SCALE_TBL scale_wave_100p_75_tbl[SCALE_WAVE_100P_75_TBL_COUNT];
#define SCALE_WAVE_150P_75_TBL_COUNT 2
extern const DISP_SCALE_TBL scale_wave_150p_75_tbl[SCALE_WAVE_150P_75_TBL_COUNT];
#define SCALE_CHAR_WAVE_1V_TBL_COUNT 13
extern const DISP_SCALE_CHAR_TBL scale_char_wave_1v_tbl[SCALE_CHAR_WAVE_1V_TBL_COUNT];
#define SCALE_CHAR_WAVE_1V_X5_TBL_COUNT 13
// Unlike the 0.7 V pair, the x5 table has a count of its own. Both are 13 now, but a caller that
// selects a table should select the matching constant too.
extern const DISP_SCALE_CHAR_TBL scale_char_wave_1v_x5_tbl[SCALE_CHAR_WAVE_1V_X5_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_tbl[SCALE_CHAR_WAVE_100P_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_X5_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_x5_tbl[SCALE_CHAR_WAVE_100P_X5_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_255_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_255_tbl[SCALE_CHAR_WAVE_100P_255_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_255_X5_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_255_x5_tbl[SCALE_CHAR_WAVE_100P_255_X5_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_FF_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_FF_tbl[SCALE_CHAR_WAVE_100P_FF_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_FF_X5_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_FF_x5_tbl[SCALE_CHAR_WAVE_100P_FF_X5_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_1023_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_tbl[SCALE_CHAR_WAVE_100P_1023_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_1023_X5_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_x5_tbl[SCALE_CHAR_WAVE_100P_1023_X5_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_1023_YCBCR_TBL_COUNT 11
// The ycbcr variants are separate tables with separate counts, so an edit to the table without
// that suffix does not carry over to them.
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_ycbcr_tbl[SCALE_CHAR_WAVE_100P_1023_YCBCR_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_1023_X5_YCBCR_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_x5_ycbcr_tbl[SCALE_CHAR_WAVE_100P_1023_X5_YCBCR_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_3FF_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_3FF_tbl[SCALE_CHAR_WAVE_100P_3FF_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_3FF_X5_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_3FF_x5_tbl[SCALE_CHAR_WAVE_100P_3FF_X5_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_3FF_YCBCR_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_3FF_ycbcr_tbl[SCALE_CHAR_WAVE_100P_3FF_YCBCR_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_3FF_X5_YCBCR_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_3FF_x5_ycbcr_tbl[SCALE_CHAR_WAVE_100P_3FF_X5_YCBCR_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_1023_255_TBL_COUNT 13
// The four 1023_255 label tables have 13 rows where the other 100 % label tables have 11, so the
// count has to be chosen together with the variant.
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_255_tbl[SCALE_CHAR_WAVE_100P_1023_255_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_1023_255_X5_TBL_COUNT 13
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_255_x5_tbl[SCALE_CHAR_WAVE_100P_1023_255_X5_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_1023_255_YCBCR_TBL_COUNT 13
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_255_ycbcr_tbl[SCALE_CHAR_WAVE_100P_1023_255_YCBCR_TBL_COUNT];
#define SCALE_CHAR_WAVE_100P_1023_255_X5_YCBCR_TBL_COUNT 13
extern const DISP_SCALE_CHAR_TBL scale_char_wave_100p_1023_255_x5_ycbcr_tbl[SCALE_CHAR_WAVE_100P_1023_255_X5_YCBCR_TBL_COUNT];
#define SCALE_CHAR_WAVE_150P_TBL_COUNT 18
extern const DISP_SCALE_CHAR_TBL scale_char_wave_150p_tbl[SCALE_CHAR_WAVE_150P_TBL_COUNT];
#define SCALE_CHAR_WAVE_150P_X5_TBL_COUNT 18
extern const DISP_SCALE_CHAR_TBL scale_char_wave_150p_x5_tbl[SCALE_CHAR_WAVE_150P_X5_TBL_COUNT];

// FFT of the jitter spectrum (QD_ScaleData_fft.cpp).
#define SCALE_FFT_TBL_COUNT 22
// One count serves both label tables below, and one set of lines goes with either, so 1ui and 4ui
// can be exchanged without touching the counts.
#define SCALE_CHAR_FFT_TBL_COUNT 9
extern const DISP_SCALE_TBL scale_fft_tbl[SCALE_FFT_TBL_COUNT];
extern const DISP_SCALE_CHAR_TBL scale_char_fft_1ui_tbl[SCALE_CHAR_FFT_TBL_COUNT];
extern const DISP_SCALE_CHAR_TBL scale_char_fft_4ui_tbl[SCALE_CHAR_FFT_TBL_COUNT];

// Eye and jitter displays (QD_ScaleData_eye.cpp).
#define SCALE_EYE_TBL_COUNT 58
// Four label tables share this bound. Changing it for one of them leaves zero records in the
// others unless they gain a row as well.
#define SCALE_CHAR_EYE_TBL_COUNT 7
extern const DISP_SCALE_TBL scale_eye_tbl[SCALE_EYE_TBL_COUNT];
// Has the bound of the eye table, so the two line tables can be exchanged under one count.
extern const DISP_SCALE_TBL scale_eye_jitter_tbl[SCALE_EYE_TBL_COUNT];
extern const DISP_SCALE_CHAR_TBL scale_char_eye_tbl[SCALE_CHAR_EYE_TBL_COUNT];
extern const DISP_SCALE_CHAR_TBL scale_char_eye_jitter_x1_tbl[SCALE_CHAR_EYE_TBL_COUNT];
extern const DISP_SCALE_CHAR_TBL scale_char_eye_jitter_x2_tbl[SCALE_CHAR_EYE_TBL_COUNT];
extern const DISP_SCALE_CHAR_TBL scale_char_eye_jitter_x8_tbl[SCALE_CHAR_EYE_TBL_COUNT];

// 5-bar graph (QD_ScaleData_bar.cpp): line records {x1, y1, x2, y2}, and
// labels with their texts.
struct BAR_LINE_TBL {
    // The order differs from DISP_SCALE_TBL, and a row copied across still compiles. The values
    // -240, 239, 0, 0 mean a horizontal line from (-240, 0) to (239, 0) there, but a slanted one
    // from (-240, 239) to (0, 0) here.
    int16_t x1, y1, x2, y2;
};
struct BAR_STR_TBL {
    int16_t x, y;
    // Points straight at the characters, one step fewer than in DISP_SCALE_CHAR_TBL, so a text
    // cannot be exchanged through a shared variable.
    const char *text;
};
#define BAR_LINE_COUNT 43
#define BAR_STR_COUNT 22
extern const BAR_LINE_TBL tBarG[BAR_LINE_COUNT];
// The three label sets have equal length, so any of them can be combined with the one line table
// and the one count.
extern const BAR_STR_TBL tBarG_Str[BAR_STR_COUNT], tBarG_Str_mv_NTSC[BAR_STR_COUNT], tBarG_Str_mv_PAL[BAR_STR_COUNT];

// External-reference page (QD_ScaleData_extRef.cpp): {x1, y1, x2, y2, type}.
struct EXT_REF_LINE_TBL {
    // The type is signed here and unsigned in DISP_SCALE_TBL. Copying it at run time into a braced
    // record of the other kind is a narrowing conversion and needs a cast.
    int16_t x1, y1, x2, y2, type;
};
#define EXT_REF_LINE_COUNT 39
#define EXT_REF_DUAL_LINE_COUNT 25
extern const EXT_REF_LINE_TBL tExtRefDisp[EXT_REF_LINE_COUNT];
// Has 25 rows against the 39 of the other layout, so the layout decides both the table and the
// count.
extern const EXT_REF_LINE_TBL tExtRefDispDual[EXT_REF_DUAL_LINE_COUNT];

// CIE graticule (QD_ScaleData_cie.cpp, the locus QD_ScaleData_cieLocus.cpp):
// the black-body locus from 100000 K to 1562.5 K in CIE 1931 x and y, and
// the ends and labels (in 100 K) of its nine iso-temperature ticks.
#define CIE_TEMP_COUNT 64
#define CIE_TEMP_SCALE_COUNT 9
// The arrays run in parallel: the same index in both gives one point of the locus, so points must
// be inserted or removed in both at once.
extern const double cieTempX[CIE_TEMP_COUNT], cieTempY[CIE_TEMP_COUNT];
// Row i of A, row i of B and label i describe one tick, so the three arrays must keep the same
// order.
extern const double cieTempScaleA[CIE_TEMP_SCALE_COUNT][2], cieTempScaleB[CIE_TEMP_SCALE_COUNT][2];
// The pointers are const as well as the characters. A label in units of 100 K reads 65 for 6500 K.
extern const char *const cieTempScaleLabel[CIE_TEMP_SCALE_COUNT];

// Status and ANC page captions (QD_ScaleData_status.cpp).
#define SCALE_CHAR_STATUS_3470_TBL_COUNT 29
extern const DISP_SCALE_CHAR_TBL scale_char_status_3470_tbl[SCALE_CHAR_STATUS_3470_TBL_COUNT];
#define SCALE_CHAR_STATUS_3470_OPT_P_TBL_COUNT 29
extern const DISP_SCALE_CHAR_TBL scale_char_status_3470_OPT_P_tbl[SCALE_CHAR_STATUS_3470_OPT_P_TBL_COUNT];
#define SCALE_CHAR_STATUS_3470_DUAL_TBL_COUNT 26
// The dual layouts are shorter than the single ones, 26 rows against 29, so the count cannot be
// carried over when the layout changes.
extern const DISP_SCALE_CHAR_TBL scale_char_status_3470_dual_tbl[SCALE_CHAR_STATUS_3470_DUAL_TBL_COUNT];
#define SCALE_CHAR_STATUS_3470_DUAL_OPT_P_TBL_COUNT 26
extern const DISP_SCALE_CHAR_TBL scale_char_status_3470_dual_OPT_P_tbl[SCALE_CHAR_STATUS_3470_DUAL_OPT_P_TBL_COUNT];
#define SCALE_CHAR_STATUS_3470_KT34SER06_TBL_COUNT 28
// The three kt34ser06 tables differ in length from one another, 28, 24 and 22 rows, and each has
// its own constant.
extern const DISP_SCALE_CHAR_TBL scale_char_status_3470_kt34ser06_tbl[SCALE_CHAR_STATUS_3470_KT34SER06_TBL_COUNT];
#define SCALE_CHAR_STATUS_3470_KT34SER06_DUAL_TBL_COUNT 24
extern const DISP_SCALE_CHAR_TBL scale_char_status_3470_kt34ser06_dual_tbl[SCALE_CHAR_STATUS_3470_KT34SER06_DUAL_TBL_COUNT];
#define SCALE_CHAR_STATUS_3470_KT34SER06_3G_TBL_COUNT 22
extern const DISP_SCALE_CHAR_TBL scale_char_status_3470_kt34ser06_3g_tbl[SCALE_CHAR_STATUS_3470_KT34SER06_3G_TBL_COUNT];
#define SCALE_CHAR_ANC_PACKET_TBL_COUNT 21
extern const DISP_SCALE_CHAR_TBL scale_char_ANC_PACKET_tbl[SCALE_CHAR_ANC_PACKET_TBL_COUNT];
#define SCALE_CHAR_ANC_PACKET_QVB_TBL_COUNT 15
// The ANC packet variants range from 21 rows down to 6. Using the constant of the 21-row table
// with one of the others would run far past its end.
extern const DISP_SCALE_CHAR_TBL scale_char_ANC_PACKET_QVB_tbl[SCALE_CHAR_ANC_PACKET_QVB_TBL_COUNT];
#define SCALE_CHAR_ANC_PACKET_DUAL_TBL_COUNT 6
extern const DISP_SCALE_CHAR_TBL scale_char_ANC_PACKET_DUAL_tbl[SCALE_CHAR_ANC_PACKET_DUAL_TBL_COUNT];
#define SCALE_CHAR_ANC_PACKET_3G_TBL_COUNT 6
extern const DISP_SCALE_CHAR_TBL scale_char_ANC_PACKET_3G_tbl[SCALE_CHAR_ANC_PACKET_3G_TBL_COUNT];
#define SCALE_CHAR_ANC_CC_TBL_COUNT 19
extern const DISP_SCALE_CHAR_TBL scale_char_ANC_CC_tbl[SCALE_CHAR_ANC_CC_TBL_COUNT];
#define SCALE_CHAR_ANC_NET_Q_TBL_COUNT 20
extern const DISP_SCALE_CHAR_TBL scale_char_ANC_NET_Q_tbl[SCALE_CHAR_ANC_NET_Q_TBL_COUNT];
#define SCALE_CHAR_ANC_NET_Q_STATUS_TBL_COUNT 2
extern const DISP_SCALE_CHAR_TBL scale_char_ANC_NET_Q_STATUS_tbl[SCALE_CHAR_ANC_NET_Q_STATUS_TBL_COUNT];
#define SCALE_CHAR_FORMAT_ID_TBL_SMPTE_COUNT 21
extern const DISP_SCALE_CHAR_TBL scale_char_format_id_tbl_smpte[SCALE_CHAR_FORMAT_ID_TBL_SMPTE_COUNT];
#define SCALE_CHAR_FORMAT_ID_TBL_ARIB_COUNT 21
extern const DISP_SCALE_CHAR_TBL scale_char_format_id_tbl_arib[SCALE_CHAR_FORMAT_ID_TBL_ARIB_COUNT];
#define SCALE_CHAR_EDH_STATUS_TBL_COUNT 9
extern const DISP_SCALE_CHAR_TBL scale_char_edh_status_tbl[SCALE_CHAR_EDH_STATUS_TBL_COUNT];
#define SCALE_CHAR_EDH_STATUS_DUMP_TBL_COUNT 2
extern const DISP_SCALE_CHAR_TBL scale_char_edh_status_dump_tbl[SCALE_CHAR_EDH_STATUS_DUMP_TBL_COUNT];
#define SCALE_CHAR_AUDIO_STATUS_HD_TBL_COUNT 10
// The HD and SD audio captions are different lists, 10 and 15 rows, and not one list with other
// texts.
extern const DISP_SCALE_CHAR_TBL scale_char_audio_status_hd_tbl[SCALE_CHAR_AUDIO_STATUS_HD_TBL_COUNT];
#define SCALE_CHAR_AUDIO_STATUS_SD_TBL_COUNT 15
extern const DISP_SCALE_CHAR_TBL scale_char_audio_status_sd_tbl[SCALE_CHAR_AUDIO_STATUS_SD_TBL_COUNT];
#define SCALE_CHAR_CC708_TBL_COUNT 19
// This table and the next three happen to have 19 rows each under four constants. The equal number
// is no guarantee, so pair each table with its own constant.
extern const DISP_SCALE_CHAR_TBL scale_char_cc708_tbl[SCALE_CHAR_CC708_TBL_COUNT];
#define SCALE_CHAR_CC608_TBL_COUNT 19
extern const DISP_SCALE_CHAR_TBL scale_char_cc608_tbl[SCALE_CHAR_CC608_TBL_COUNT];
#define SCALE_CHAR_VBI_TBL_COUNT 19
extern const DISP_SCALE_CHAR_TBL scale_char_vbi_tbl[SCALE_CHAR_VBI_TBL_COUNT];
#define SCALE_CHAR_PD_TBL_COUNT 19
extern const DISP_SCALE_CHAR_TBL scale_char_pd_tbl[SCALE_CHAR_PD_TBL_COUNT];
#define SCALE_CHAR_ANC_USER_DATA_TBL_COUNT 2
extern const DISP_SCALE_CHAR_TBL scale_char_ANC_USER_DATA_tbl[SCALE_CHAR_ANC_USER_DATA_TBL_COUNT];
#define SCALE_CHAR_TRIGGER_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_TRIGGER_tbl[SCALE_CHAR_TRIGGER_TBL_COUNT];
#define SCALE_CHAR_CUSTOM_TBL_COUNT 2
extern const DISP_SCALE_CHAR_TBL scale_char_CUSTOM_tbl[SCALE_CHAR_CUSTOM_TBL_COUNT];
#define SCALE_CHAR_CM_CATCH_TBL_COUNT 10
extern const DISP_SCALE_CHAR_TBL scale_char_CM_CATCH_tbl[SCALE_CHAR_CM_CATCH_TBL_COUNT];
#define SCALE_CHAR_STATUS_AFD_TEXT_TBL_COUNT 7
// The text and dump forms of one page have their own captions, 7 rows here and 14 in the dump
// form.
extern const DISP_SCALE_CHAR_TBL scale_char_status_afd_text_tbl[SCALE_CHAR_STATUS_AFD_TEXT_TBL_COUNT];
#define SCALE_CHAR_STATUS_AFD_DUMP_TBL_COUNT 14
extern const DISP_SCALE_CHAR_TBL scale_char_status_afd_dump_tbl[SCALE_CHAR_STATUS_AFD_DUMP_TBL_COUNT];
#define SCALE_CHAR_STATUS_ANC_LIST_TBL_COUNT 2
extern const DISP_SCALE_CHAR_TBL scale_char_status_anc_list_tbl[SCALE_CHAR_STATUS_ANC_LIST_TBL_COUNT];
#define SCALE_CHAR_STATUS_ANC_LIST_DUMP_TBL_COUNT 5
extern const DISP_SCALE_CHAR_TBL scale_char_status_anc_list_dump_tbl[SCALE_CHAR_STATUS_ANC_LIST_DUMP_TBL_COUNT];

// HUEMAP colour key (QD_ScaleData_huemap.cpp).
#define SCALE_HUEMAP_100P_TBL_COUNT 61
extern const DISP_SCALE_TBL scale_huemap_100p_tbl[SCALE_HUEMAP_100P_TBL_COUNT];
#define SCALE_CHAR_HUEMAP_100P_TBL_COUNT 11
extern const DISP_SCALE_CHAR_TBL scale_char_huemap_100p_tbl[SCALE_CHAR_HUEMAP_100P_TBL_COUNT];

// Audio pages (QD_ScaleData_audio.cpp): the level-meter scales, shared with
// c_core, their half-height twins and the phase meter; the Lissajous and
// surround graticules, one record per display aspect (0 4:3, 1 15:9,
// 2 16:9, 3 16:10).
#include "audio_level_tbl.h"
#define AUDIO_MTR_PHA_TBL_COUNT 3
// The bound comes from the shared header, as does the record type, so that include must stay above
// this line. The half-height tables have as many rows as the full ones, and a level added there
// also needs a row in the definitions here.
extern const DISP_AUDIO_LVL_TBL audio_lvl_60dB_half_tbl[AUDIO_LVL_60DB_TBL_COUNT];
extern const DISP_AUDIO_LVL_TBL audio_lvl_90dB_half_tbl[AUDIO_LVL_90DB_TBL_COUNT];
extern const DISP_AUDIO_LVL_TBL audio_mtr_pha_tbl[AUDIO_MTR_PHA_TBL_COUNT];

// Four crosses of two lines make 8 rows, and four marks on each cross make the other 16.
#define SCALE_AUD_LIS_MULTI_COUNT 24
#define SCALE_AUD_LIS_MULTI_CHAR_COUNT 8
// Two axes, two diagonals and four marks.
#define SCALE_AUD_LIS_SINGLE_COUNT 8
#define SCALE_AUD_LIS_SINGLE_CHAR_COUNT 2
// The sets are filled by position, and the order is not uniform: M/S comes before X-Y in the first
// three pairs but after it in the last. As both label members have the same type, a swap there
// would compile and put the letters at the wrong places.
struct SCALE_AUD_LIS_SET {
    const DISP_SCALE_TBL *multiMs, *multiXy;                 // 24 rows each
    const DISP_SCALE_CHAR_TBL *multiMsChar, *multiXyChar;    // 8 labels each
    const DISP_SCALE_TBL *singleMs, *singleXy;               // 8 rows each
    const DISP_SCALE_CHAR_TBL *singleXyChar, *singleMsChar;  // "L", "R"
};
// The index is the aspect number, 0 to 3, and nothing checks it.
extern const SCALE_AUD_LIS_SET scale_aud_lis_set[4];

#define SCALE_AUD_SOUND_31_COUNT 4
#define SCALE_AUD_SOUND_31_CHAR_COUNT 4
// Five sides of the pentagon and five spokes. The 7/1 form has one line more, which makes 11.
#define SCALE_AUD_SOUND_32_COUNT 10
#define SCALE_AUD_SOUND_71_COUNT 11
// Counts the labels of char71 as well, since both members point to the same five labels.
#define SCALE_AUD_SOUND_32_CHAR_COUNT 5
// The line tables differ in length, 4, 10 and 11 rows, and the record carries no counts, so the
// member used decides which constant applies.
struct SCALE_AUD_SOUND_SET {
    const DISP_SCALE_TBL *sound31;        // 3/1: L, C, R and one surround point
    const DISP_SCALE_CHAR_TBL *char31;
    const DISP_SCALE_TBL *sound32;        // 3/2: the speaker pentagon (rows 0-4) and its spokes
    const DISP_SCALE_CHAR_TBL *char32;
    const DISP_SCALE_TBL *sound71;        // the pentagon, L to R (row 5), and the spokes
    const DISP_SCALE_CHAR_TBL *char71;
};
extern const SCALE_AUD_SOUND_SET scale_s_aud_sound_set[4];

// The multi-Lissajous labels, filled before each drawing ("L1" .. "R8").
extern char dataCh1Char[10], dataCh2Char[10], dataCh3Char[10], dataCh4Char[10], dataCh5Char[10],
    dataCh6Char[10], dataCh7Char[10], dataCh8Char[10];
// Label tables hold the addresses of these elements, and each element points to one of the buffers
// above. Rewriting a buffer is enough to change a label. A buffer takes nine characters and the
// terminator, and starts out as an empty text.
extern char *scaleMultiChChar[8];
