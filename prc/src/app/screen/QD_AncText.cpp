// The value texts of the ANC, caption and Net-Q pages and the row labels of
// their word lists, all fixed width and blank padded (anc_text.h).

#include "anc_text.h"

// Supplies constant strings and lookup tables only; nothing here runs or changes. A value text is
// picked by name or by using a field's value as table index, while in a label table the array
// position is the row. The padding is part of the data: a short word covers a longer one drawn at
// the same place only while their widths match, and the blank texts match the width of the values
// they replace. The Net-Q texts towards the end are mostly unpadded.
const char *const ancDetect = "DETECT ", *const ancMissing = "MISSING", *const ancDummy = "DUMMY  ",
                  *const ancSpace = "       ", *const ancLineSpace = "         ";

// The index order differs from ancFormatId: here 0 is HD and 2 is ANALOG, there 0 is ANALOG and 1
// is HD, so one field's value must not index the other's table.
const char *const ancClosedCaption[4] = {"HD      ", "SD      ", "ANALOG  ", "CELLULAR"};
const char *const ancClosedCaptionSpace = "        ";

// Widths go in groups: 3 cells for YES, NO and their blank, 10 for the transmission modes and
// theirs. A longer new word means widening its whole group.
const char *const ancHeaderWordSpace = "          ", *const ancErrorCorrection_Yes = "YES",
                  *const ancErrorCorrection_No = "NO ", *const ancErrorCorrectionSpace = "   ",
                  *const ancContinuitySpace = "    ", *const anc01_0 = "0", *const anc01_1 = "1",
                  *const anc01Space = " ", *const ancTransmissionMode_Sequencial = "SEQUENTIAL",
                  *const ancTransmissionMode_Storage = "STORAGE   ", *const ancTransmissionModeSpace = "          ",
                  *const ancFormatIdSpace = "        ", *const ancDataIdSpace = "               ",
                  *const ancLanguageIdSpace = "          ";

namespace {
// Eight cells each, the width of ancFormatIdSpace; the table below repeats these pointers instead
// of the literals, so a changed text changes in every entry.
const char *const FORMAT_ANALOG = "ANALOG  ", *const FORMAT_HD = "HD      ", *const FORMAT_SD = "SD      ",
                  *const FORMAT_RESERVED = "RESERVED", *const FORMAT_NON = "NON     ";
// Fifteen cells each, set by the longest words, EXCHANGE FORMAT and SHORT FORM DATA, and equal to
// ancDataIdSpace.
const char *const DATA_EXCHANGE = "EXCHANGE FORMAT", *const DATA_SHORT = "SHORT FORM DATA",
                  *const DATA_RESERVED = "RESERVED       ", *const DATA_DUMMY = "DUMMY DATA     ";
} // namespace

// Covers a whole four-bit value: 0 to 2 are named formats, 3 to 14 reserved, 15 NON. No entry is
// null, so a value masked to four bits needs no further check.
const char *const ancFormatId[16] = {
    FORMAT_ANALOG,   FORMAT_HD,       FORMAT_SD,       FORMAT_RESERVED, FORMAT_RESERVED, FORMAT_RESERVED,
    FORMAT_RESERVED, FORMAT_RESERVED, FORMAT_RESERVED, FORMAT_RESERVED, FORMAT_RESERVED, FORMAT_RESERVED,
    FORMAT_RESERVED, FORMAT_RESERVED, FORMAT_RESERVED, FORMAT_NON,
};
// Covers a whole three-bit value: 0 to 3 exchange format, 4 and 5 short form, 6 reserved, 7 dummy.
const char *const ancDataId[8] = {DATA_EXCHANGE, DATA_EXCHANGE, DATA_EXCHANGE, DATA_EXCHANGE,
                                  DATA_SHORT,    DATA_SHORT,    DATA_RESERVED, DATA_DUMMY};

// Expands to two array elements, so a table using it has one row more than its initialiser list
// seems to show.
#define ANC_HEAD_LABELS "    LINE            ", "    DID             "
// Word n sits at index n + 3, after the four head rows: "1 AP WORK0" is index 4. The row constant
// must equal the 21 labels: too small fails to compile, too large leaves null pointers at the end.
const char *const DataEdhDisp[EDH_LABEL_ROWS] = {
    ANC_HEAD_LABELS,        "    DBN             ", "    DC              ", "  1 AP WORK0        ",
    "  2 AP WORK1        ", "  3 AP WORK2        ", "  4 FF WORK0        ", "  5 FF WORK1        ",
    "  6 FF WORK2        ", "  7 ANC FLAG        ", "  8 AP FLAG         ", "  9 FF FLAG         ",
    " 10 RESERVED0       ", " 11 RESERVED1       ", " 12 RESERVED2       ", " 13 RESERVED3       ",
    " 14 RESERVED4       ", " 15 RESERVED5       ", " 16 RESERVED6       ", "    CHECKSUM        ",
};
// Same n + 3 rule with 11 words, 16 rows in all. Each delay value takes three consecutive rows
// with the same label, words 4-6 and 7-9.
const char *const DataControlHdDisp[CONTROL_HD_LABEL_ROWS] = {
    ANC_HEAD_LABELS,        "    DBN             ", "    DC              ", "  1 AF              ",
    "  2 RATE            ", "  3 ACT             ", "  4 DEL1-2          ", "  5 DEL1-2          ",
    "  6 DEL1-2          ", "  7 DEL3-4          ", "  8 DEL3-4          ", "  9 DEL3-4          ",
    " 10 RESERVED        ", " 11 RESERVED        ", "    CHECKSUM        ",
};
// Here 18 words make 23 rows. The delays come in the order 1, 3, 2, 4, three words each, so DEL2
// starts at word 11, after DEL3.
const char *const DataControlSdDisp[CONTROL_SD_LABEL_ROWS] = {
    ANC_HEAD_LABELS,        "    DBN             ", "    DC              ", "  1 AF1-2           ",
    "  2 AF3-4           ", "  3 RATE            ", "  4 ACT             ", "  5 DEL1/1-2        ",
    "  6 DEL1/1-2        ", "  7 DEL1/1-2        ", "  8 DEL3/3-4        ", "  9 DEL3/3-4        ",
    " 10 DEL3/3-4        ", " 11 DEL2            ", " 12 DEL2            ", " 13 DEL2            ",
    " 14 DEL4            ", " 15 DEL4            ", " 16 DEL4            ", " 17 RESERVED        ",
    " 18 RESERVED        ", "    CHECKSUM        ",
};
// The third row is SDID where the tables above have DBN. The printed numbers jump from 1 to 5 to
// 250, so the n + 3 rule does not hold here.
const char *const DataCaptionDisp[CAPTION_LABEL_ROWS] = {
    ANC_HEAD_LABELS,        "    SDID            ", "    DC              ",
    "  1 HEADER1         ", "  5 DATA1           ", "250 ECC             ", "    CHECKSUM        ",
};
#undef ANC_HEAD_LABELS

// Sixteen bytes of 0xA1, not ASCII blanks like the other clearing texts, so a string of spaces is
// no byte-for-byte replacement.
const char *const ancStationCodeSpace = "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1";
// Despite its name this holds no date, only 20 blanks.
const char *const ancDateTime = "                    ";

// The format texts take 8 cells including the slash and a rate from ancVideoRate takes 5: "1125i
// /" plus "29.97" fills the 13 cells of NOT USED and of the blank text. The names say 720 and 1080
// where the texts show 750 and 1125.
const char *const ancVideoCurrent_525i = "525i   /", *const ancVideoCurrent_625i = "625i   /",
                  *const ancVideoCurrent_525p = "525p   /", *const ancVideoCurrent_625p = "625p   /",
                  *const ancVideoCurrent_720i = "750i   /", *const ancVideoCurrent_720p = "750p   /",
                  *const ancVideoCurrent_1080i = "1125i  /", *const ancVideoCurrent_1080PsF = "1125PsF/",
                  *const ancVideoCurrent_1080p = "1125p  /", *const ancVideoCurrent_NOT_USE = "NOT USED     ",
                  *const ancVideoCurrentSpace = "             ", *const ancVideoCountDownSpace = "   ",
                  *const ancCounterQ_Space = "   ";
// Indexes 0, 1, 4 and 8 are null, and so are 12 to 15, which have no initialiser. A caller must
// test the pointer before printing it.
const char *const ancVideoRate[16] = {nullptr, nullptr, "23.98", "24   ", nullptr, "25   ", "29.97", "30   ",
                                      nullptr, "50   ", "59.94", "60   "};

// Thirteen cells each. The order must stay in step with ancAudioCurrent_NetQ, as both serve the
// same index: 18 is "3/2+LFE(5.1) " here and "5.1" there.
const char *const ancAudioCurrent[AUDIO_MODE_TEXTS] = {
    "NOT USED     ", "M            ", "2M(D)        ", "3M(D+M)      ", "4M(2D)       ", "5M(2D+M)     ",
    "6M(3D)       ", "7M(3D+M)     ", "8M(4D)       ", "S            ", "2S           ", "3S           ",
    "4S           ", "3/0          ", "2/1          ", "3/1          ", "2/2          ", "3/2          ",
    "3/2+LFE(5.1) ", "ST/M(S+M)    ", "ST/2M(S+D)   ", "5.1+S        ", "3/1+S        ", "3/2+S        ",
    "9M(M only)   ", "5S(S only)   ", "etc          ", "reserved     ",
};
const char *const ancAudioCurrent_NetQ[AUDIO_MODE_TEXTS] = {
    "NOT USED", "M", "2M", "3M", "4M", "5M", "6M", "7M", "8M", "S", "2S", "3S", "4S", "3/0", "2/1", "3/1", "2/2",
    "3/2", "5.1", "S+M", "S+D", "5.1+S", "3/1+S", "3/2+S", "9M", "5S", "etc", "reserved",
};
// The Net-Q blank is a single space, in line with its unpadded texts; it cannot cover an earlier
// word by its own width.
const char *const ancAudioCurrentSpace = "             ", *const ancAudioCurrentSpace_NetQ = " ";

// Each row is eight two-byte characters, high byte first, filling all 16 bytes with no terminator.
// The first byte is zero, so string functions would see an empty text; the length must be passed
// separately. A byte of 0x80 or more would not compile in these braces where char is signed.
const char ancDownMixCurrent[8][16] = {
    {0x00, 0x4E, 0x00, 0x4F, 0x00, 0x54, 0x00, 0x20, 0x00, 0x55, 0x00, 0x53, 0x00, 0x45, 0x00, 0x44},  // NOT USED
    {0x00, 0x72, 0x00, 0x65, 0x00, 0x73, 0x00, 0x65, 0x00, 0x72, 0x00, 0x76, 0x00, 0x65, 0x00, 0x64},  // reserved
    {0x00, 0x72, 0x00, 0x65, 0x00, 0x73, 0x00, 0x65, 0x00, 0x72, 0x00, 0x76, 0x00, 0x65, 0x00, 0x64},  // reserved
    {0x00, 0x72, 0x00, 0x65, 0x00, 0x73, 0x00, 0x65, 0x00, 0x72, 0x00, 0x76, 0x00, 0x65, 0x00, 0x64},  // reserved
    {0x00, 0x31, 0x00, 0x2F, 0x22, 0x1A, 0x00, 0x32, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20},  // 1/√2
    {0x00, 0x31, 0x00, 0x2F, 0x00, 0x32, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20},  // 1/2
    {0x00, 0x31, 0x00, 0x2F, 0x00, 0x28, 0x00, 0x32, 0x22, 0x1A, 0x00, 0x32, 0x00, 0x29, 0x00, 0x20},  // 1/(2√2)
    {0x00, 0x30, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20},  // 0
};
// Blank in the same two-byte layout, also 16 bytes without a terminator.
const char ancDownMixCurrentSpace[16] = {
    0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20,
    0x00, 0x20, 0x00, 0x20, 0x00, 0x20, 0x00, 0x20,
};

// The label number is not the row: "10 YEAR" is row 6, right after "2 STATION CODE1" in row 5. The
// trigger rows run from the low group up, Q8-Q1 first.
const char *const DataStationaryDisp[STATIONARY_LABEL_ROWS] = {
    "    LINE            ", "    DID             ", "    SDID            ", "    DC              ",
    "  1 HEADER          ", "  2 STATION CODE1   ", " 10 YEAR            ", " 11 MONTH           ",
    " 12 DAY             ", " 13 WEEK            ", " 14 HOUR            ", " 15 MINUTE          ",
    " 16 SECOND          ", " 17 MULTI SECOND    ", " 19 VIDEO CURRENT   ", " 23 VIDEO NEXT      ",
    " 27 VIDEO COUNTDOWN ", " 28 AUDIO CURRENT   ", " 29 AUDIO NEXT      ", " 30 AUDIO COUNTDOWN ",
    " 31 TRIGGER Q8-Q1   ", " 32 TRIGGER Q16-Q9  ", " 33 TRIGGER Q24-Q17 ", " 34 TRIGGER Q32-Q25 ",
    " 35 Q1 COUNTER      ", " 39 Q1 COUNTDOWN    ", " 43 STATUS S8-S1    ", " 44 STATUS S16-S9   ",
    " 45 RESERVED        ", "109 PRIVATE         ", "250 ECC             ", "    CHECKSUM        ",
};

// ptSpace is seven dashes, not blanks, and the texts in this group are unpadded.
const char *const ptSpace = "-------", *const ancError = "ERROR", *const ancNormal = "NORMAL",
                  *const anc1080 = "1125i/29.97", *const anc525 = "525i/29.97", *const ancUnused = "NOT USED",
                  *const ancUnknown = "UNKNOWN", *const anc16_9 = "16:9", *const anc4_3 = "4:3";

// Rows 9 and 11 carry the same text; the leading blank sets them under VIDEO CURRENT and VIDEO
// NEXT, and only their position tells them apart.
const char *const DataNetQ_Status[NETQ_ITEMS] = {
    "SIGNAL",          "PACKET",           "DC VALUE",          "LINE NO",
    "ERROR CORRECTION", "CONTINUITY INDEX", "STATION CODE",      "DATE & TIME",
    "VIDEO CURRENT",   " DISPLAY AREA ASPECT", "VIDEO NEXT",    " DISPLAY AREA ASPECT",
    "VIDEO COUNTDOWN", "AUDIO CURRENT",    "AUDIO NEXT",        "DOWN MIX CURRENT",
    "DOWN MIX NEXT",   "AUDIO COUNTDOWN",  "Q TRIGGER SIGNAL",  "Q COUNTER",
    "Q COUNTDOWN",     "STATUS SIGa",      "STATUS SIGb",       "STATUS SIGc",
    "ECC",             "CS",
};
// Spells out current and next for the two aspect items, whose labels above are identical when read
// without their neighbours.
const char *const DataNetQ_Status_log[3] = {"DISPLAY AREA ASPECT CURRENT", "DISPLAY AREA ASPECT NEXT", "NO SIGNAL"};
