#pragma once
// Format words and the format table: the 75 format rows (FT_TBL_ASP_*, from
// format_table.tsv), the receiver status codes, the frequency rows, and the
// decoders that turn a format word into its row.

#include <cstdint>

#include "format_table.h"

#define FORMAT_ROWS 75
#define FORMAT_NONE 0xFFFF

// A receiver status code (bits 10-14 of the status word) as format-word
// bits: frame code in place (bits 1-3) and family (bits 8-11); 0xFFFF in
// `ft` marks a code that is no format. The rate bit is added by detection.
struct SDI_INPUT_ST {
    uint16_t fr;
    uint16_t ft;
};
extern const SDI_INPUT_ST SDI_FT_TBL[32];

// Nominal rate, sample clock (MHz), total lines and samples, and the field
// divisor of format rows 0..22; the other rows have none.
#pragma pack(push, 4)
struct T_SO_TBL {
    double freq;
    double ref;
    int16_t line;
    int16_t sample;
    int16_t div;
};
#pragma pack(pop)
#define SO_TBL_ROWS 23
extern const T_SO_TBL tSoTbl[SO_TBL_ROWS];
// The frequency row of a format row, or nullptr for rows 23..74 and others.
const T_SO_TBL *GetSoTbl(int row);

// Last row decoded for each display window (2 at start).
extern int16_t ftFmt[4];

// The row of format word `data` shown in display window `window` 0..3;
// a word the window's input cannot place keeps the window's last row.
short GetFt2Fmt(short window, short data);
short GetFt2Fmt_normal(short window, short data);
short GetFt2Fmt_3g_sdi(short window, short data);
// The row of the last format word of a slot's link (0 A, 1 B); row 2 for
// anything it cannot place.
short GetFt2FmtInput(short slot, short link);

// The link a window shows: 0 A, 1 B, 2 both (a dual-link input when
// `dualFlag` is not 0).
short GetAb(short window, short dualFlag);
