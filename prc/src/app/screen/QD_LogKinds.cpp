// The error-kind vocabulary (log_kinds.h) and the format names of the
// error log, its files and the status pages.

#include "log_kinds.h"

#include <cstdio>
#include <cstring>

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// Copies the text with its terminator but returns the length without it, so a caller can append at
// buffer plus the result. The buffer needs one byte more than the text.
uint8_t put(char *buffer, const char *text)
{
    const size_t n = strlen(text);
    memcpy(buffer, text, n + 1);
    return (uint8_t)n;
}

// ---- video kinds ------------------------------------------------------------

struct VideoKind;
using KindText = const char *(*)(const T_ERROR_DETECT &r, const VideoKind &k);

// Each row is handed to its own pick function, so one function can serve many rows that differ
// only in mask and text.
struct VideoKind {
    KindText pick;     // the text of the present kind, null when absent
    uint32_t mask;     // the bit of `error` or `eye` the kind reads
    // Null for the time-code and cable rows, whose functions choose among several texts.
    const char *text;
    bool omitOn3g;     // no file column on a 3G slot
};

const char *error_bit(const T_ERROR_DETECT &r, const VideoKind &k) { return r.error.all & k.mask ? k.text : nullptr; }
const char *eye_bit(const T_ERROR_DETECT &r, const VideoKind &k) { return r.eye.all & k.mask ? k.text : nullptr; }
// A 3G record has a single CRC column: the luma kind reports it as plain "CRC", and the chroma
// kind below stays absent.
const char *crc_luma(const T_ERROR_DETECT &r, const VideoKind &k)
{
    return r.error.bit.crcY ? (LogRecordIs3g(r) ? "CRC" : k.text) : nullptr;
}
const char *crc_chroma(const T_ERROR_DETECT &r, const VideoKind &k)
{
    return r.error.bit.crcC && !LogRecordIs3g(r) ? k.text : nullptr;
}
const char *timecode(const T_ERROR_DETECT &r, const VideoKind &)
{
    // One record yields one time-code text; missing wins over duplicate, and duplicate over skip.
    return r.timecode.bit.missing ? "TC:NO" : r.timecode.bit.duplicate ? "TC:RPT" : r.timecode.bit.skip ? "TC:SKIP" : nullptr;
}
const char *cable(const T_ERROR_DETECT &r, const VideoKind &)
{
    // An error hides a warning that is set at the same time.
    return r.error.bit.cableError ? "CABLE_ERR" : r.error.bit.cableWarning ? "CABLE_WAR" : nullptr;
}

// Bits of `error` (the layout of T_ERROR_DETECT).
enum : uint32_t {
    // These masks are tested against the whole `error` word, so they must follow the bit order of
    // its bit-fields.
    B_POSITION = 1u << 0, B_CONTINUITY = 1u << 1, B_AUD_PARITY = 1u << 2, B_BCH = 1u << 3, B_BLACK = 1u << 4,
    B_FREEZE = 1u << 5, B_LVL_C = 1u << 6, B_LVL_Y = 1u << 7, B_CGMUT = 1u << 8, B_GMUT = 1u << 9,
    B_PARITY = 1u << 10, B_CHECKSUM = 1u << 11, B_LINE = 1u << 14, B_RESERVED = 1u << 15, B_TRS_C = 1u << 16,
    B_TRS_P = 1u << 17, B_EDH = 1u << 18, B_DELAY = 1u << 22,
};

// Makes the eight rows of one eye family from consecutive bits. Neighbouring literals join, so the
// SD family, starting at bit 8, has "EYE_SD_TF" on bit 10.
#define EYE_FAMILY(bit0, fam)                                                                                    \
    {eye_bit, 1u << (bit0), "EYE_" fam "_AMP", false}, {eye_bit, 1u << (bit0 + 1), "EYE_" fam "_TR", false},     \
    {eye_bit, 1u << (bit0 + 2), "EYE_" fam "_TF", false}, {eye_bit, 1u << (bit0 + 3), "EYE_" fam "_TR_TF", false}, \
    {eye_bit, 1u << (bit0 + 4), "EYE_" fam "_T_JIT", false},                                                      \
    {eye_bit, 1u << (bit0 + 5), "EYE_" fam "_A_JIT", false}, {eye_bit, 1u << (bit0 + 6), "EYE_" fam "_OR", false}, \
    {eye_bit, 1u << (bit0 + 7), "EYE_" fam "_OF", false}

// The kind number is the index here, so the order is part of the interface: the eye families begin
// at 22 and the table ends at 45. A row too few would still compile but leave a null `pick` to be
// called.
const VideoKind VIDEO_KINDS[VIDEO_KIND_COUNT] = {
    {crc_luma, 0, "CRC_Y", false},
    {crc_chroma, 0, "CRC_C", true},
    {error_bit, B_EDH, "EDH", true},
    {error_bit, B_TRS_P, "TRS_P", false},
    {error_bit, B_TRS_C, "TRS_C", false},
    {error_bit, B_RESERVED, "ILLEGAL", false},
    {error_bit, B_LINE, "LINE", false},
    {error_bit, B_CHECKSUM, "CHK", false},
    {error_bit, B_PARITY, "PRTY", false},
    {error_bit, B_GMUT, "GMUT", false},
    {error_bit, B_CGMUT, "CGMUT", false},
    {error_bit, B_LVL_Y, "LVL_Y", true},
    {error_bit, B_LVL_C, "LVL_C", true},
    {error_bit, B_FREEZE, "FRZ", true},
    {error_bit, B_BLACK, "BLK", true},
    {error_bit, B_BCH, "A_BCH", false},
    {error_bit, B_AUD_PARITY, "A_PRTY", false},
    {error_bit, B_CONTINUITY, "A_DBN", false},
    {error_bit, B_POSITION, "A_INH", false},
    {timecode, 0, nullptr, false},
    {cable, 0, nullptr, true},
    {error_bit, B_DELAY, "SDI_DELAY", true},
    EYE_FAMILY(0, "HD"),
    EYE_FAMILY(8, "SD"),
    EYE_FAMILY(16, "3G"),
};
#undef EYE_FAMILY
// This checks the constant only, not the table; the time-code row itself must be kept at index 19
// by hand.
static_assert(VIDEO_KIND_TIMECODE == 19, "the time-code kind");

// ---- audio and MPEG kinds ---------------------------------------------------

const char *const AUDIO_NAMES[7] = {"VAL", "CRC", "CLIP", "MUTE", "OVER", "PAR", "CODE"};

// The index is a template argument because the event tables hold plain function pointers with no
// room for one. K selects both the name and the error word, so the two must share one order.
template <int K> uint8_t LogAudKind(char *buffer, const T_ERROR_DETECT &r)
{
    const T_EVENT_AUDIO &a = r.event_audio;
    return makeAudErrorStr(buffer, AUDIO_NAMES[K], a.error.word[K], a.unlock, (uint16_t)a.chmask);
}

struct MpegKind {
    uint8_t bit;
    const char *text;
};
// The order is that of the kinds, not of the bits: kind 0 tests bit 3 and kind 1 tests bit 2.
const MpegKind MPEG_KINDS[24] = {
    {3, "SYNC_LOSS"},     {2, "SYNC_BYTE"},      {4, "CONT"},           {5, "PAT"},
    {7, "PMT"},           {6, "PID"},            {13, "PCR"},           {14, "PCR_ACC"},
    {8, "TRANS"},         {9, "CRC"},            {10, "PTS"},           {11, "CAT"},
    {26, "ISDB-T_PKT_FRM"}, {23, "ISDB-T_PKT_A"}, {24, "ISDB-T_PKT_B"},  {25, "ISDB-T_PKT_C"},
    {22, "ISDB-T_PKT_N"}, {18, "IIP_FRM_CONT"},  {16, "IIP_CRC(TMCC)"}, {17, "IIP_CRC(Branch)"},
    {21, "ISDB-T_TSP_CNT"}, {15, "IIP_CYC"},     {19, "IIP_TS"},        {20, "IIP_SCR"},
};

template <int K> uint8_t LogMpegKind(char *buffer, const T_ERROR_DETECT &r)
{
    // The shift binds before the mask, so this tests a single bit. An absent kind returns 0 and
    // leaves the buffer untouched.
    return r.event_mpeg.error.all >> MPEG_KINDS[K].bit & 1 ? put(buffer, MPEG_KINDS[K].text) : 0;
}

// ---- format names -------------------------------------------------------------

// The names of a format code: plain, 1/1.001 rate (M), PsF (P), both; a
// variant the code does not have is null and falls back to the plain name.
struct FormatName {
    // The five-bit code taken from the format word; rate and PsF flags are held apart from it.
    uint8_t code;
    const char *plain, *m, *p, *mp;
};
// Names are padded with blanks to 12 characters, and SaveFormatCharGet returns that width without
// measuring. A new name must be padded likewise. Several codes share one name, as 22, 23, 25 and
// 27 do.
const FormatName FORMAT_NAMES[] = {
    {0, "720p/60     ", "720p/59.94  ", nullptr, nullptr},
    {2, "720p/30     ", "720p/29.97  ", nullptr, nullptr},
    {4, "720p/50     ", nullptr, nullptr, nullptr},
    {6, "720p/25     ", nullptr, nullptr, nullptr},
    {8, "720p/24     ", "720p/23.98  ", nullptr, nullptr},
    {10, "1080i/60    ", "1080i/59.94 ", "1080sF/30   ", "1080sF/29.97"},
    {11, "1080p/30    ", "1080p/29.97 ", nullptr, nullptr},
    {12, "1080i/50    ", nullptr, "1080sF/25   ", nullptr},
    {13, "1080p/25    ", nullptr, nullptr, nullptr},
    {16, "1080p/24    ", "1080p/23.98 ", nullptr, nullptr},
    {17, "1080sF/24   ", "1080sF/23.98", nullptr, nullptr},
    {22, "525i/59.94  ", nullptr, nullptr, nullptr},
    {23, "525i/59.94  ", nullptr, nullptr, nullptr},
    {25, "525i/59.94  ", nullptr, nullptr, nullptr},
    {27, "525i/59.94  ", nullptr, nullptr, nullptr},
    {24, "625i/50     ", nullptr, nullptr, nullptr},
    {26, "625i/50     ", nullptr, nullptr, nullptr},
    {28, "1080p/60    ", nullptr, nullptr, nullptr},
    {29, "1080p/59.94 ", nullptr, nullptr, nullptr},
    {30, "1080p/50    ", nullptr, nullptr, nullptr},
};

} // namespace

// Entry K must hold LogAudKind<K>, or a kind would be reported under another's place.
const LogEventKind event_audio[7] = {
    {LogAudKind<0>, RED}, {LogAudKind<1>, RED}, {LogAudKind<2>, RED}, {LogAudKind<3>, RED},
    {LogAudKind<4>, RED}, {LogAudKind<5>, RED}, {LogAudKind<6>, RED},
};

// Positions here match MPEG_KINDS, so both tables have to be reordered together.
const LogEventKind event_mpeg[24] = {
    {LogMpegKind<0>, RED},  {LogMpegKind<1>, RED},  {LogMpegKind<2>, RED},  {LogMpegKind<3>, RED},
    {LogMpegKind<4>, RED},  {LogMpegKind<5>, RED},  {LogMpegKind<6>, RED},  {LogMpegKind<7>, RED},
    {LogMpegKind<8>, RED},  {LogMpegKind<9>, RED},  {LogMpegKind<10>, RED}, {LogMpegKind<11>, RED},
    {LogMpegKind<12>, RED}, {LogMpegKind<13>, RED}, {LogMpegKind<14>, RED}, {LogMpegKind<15>, RED},
    {LogMpegKind<16>, RED}, {LogMpegKind<17>, RED}, {LogMpegKind<18>, RED}, {LogMpegKind<19>, RED},
    {LogMpegKind<20>, RED}, {LogMpegKind<21>, RED}, {LogMpegKind<22>, RED}, {LogMpegKind<23>, RED},
};

bool LogRecordIs3g(const T_ERROR_DETECT &r)
{
    // The link format comes from the present input configuration, not from the record, so changing
    // the setting also changes how earlier records of that input are worded.
    const short link = last_mem->lstConfigInput[r.input.bit.ref].pstSdiConfig.linkFormat;
    return link == 3 || link == 4;
}

uint8_t LogVideoKindChar(char *buffer, const T_ERROR_DETECT &r, int kind)
{
    // A number outside the table counts as an absent kind: 0 is returned and nothing is written.
    if (kind < 0 || kind >= VIDEO_KIND_COUNT)
        return 0;
    const char *text = VIDEO_KINDS[kind].pick(r, VIDEO_KINDS[kind]);
    return text ? put(buffer, text) : 0;
}

// Tells about the kind alone; whether the slot is 3G has to be asked separately, through
// LogRecordIs3g.
bool LogVideoKindOmittedOn3g(int kind) { return kind >= 0 && kind < VIDEO_KIND_COUNT && VIDEO_KINDS[kind].omitOn3g; }

uint8_t LogSignalChar(char *buffer, const T_ERROR_DETECT &r)
{
    // Returns 0 with the buffer unwritten when the signal was present, so callers should go by the
    // length and not the buffer.
    return r.error.bit.sdiSignal ? put(buffer, "NO_SIGNAL   ") : 0;
}

uint8_t LogFormatChar(char *buffer, const T_ERROR_DETECT &r)
{
    return r.error.bit.sdiFormat ? put(buffer, "FORMAT_UNKNOWN") : 0;
}

uint8_t makeAudErrorStr(char *buffer, const char *name, uint16_t mask, uint16_t, uint16_t chmask)
{
    // No channel in error means no text at all, rather than a name followed by zeros.
    if (mask == 0)
        return 0;
    int n;
    // The channel mask selects which half of the error mask is printed. With an error mask of
    // 0x0300, "MUTE" gives "MUTE:0300" for 0xFFFF, "MUTE:03" for 0xFF00 and "MUTE:00" for anything
    // else. The buffer must hold 32 bytes.
    if (chmask == 0xFFFF)
        n = snprintf(buffer, 32, "%s:%04X", name, mask);
    else if (chmask == 0xFF00)
        n = snprintf(buffer, 32, "%s:%02X", name, mask >> 8);
    else
        n = snprintf(buffer, 32, "%s:%02X", name, mask & 0xFF);
    return (uint8_t)n;
}

bool LogFormatName(char *buffer, uint16_t format)
{
    // The code sits in bits 10 to 14, the 1/1.001 flag in bit 15 and the PsF flag in bit 0. For
    // 0xA801 the code is 10 with both flags set, giving "1080sF/29.97". With both flags but no
    // joint name, the rate variant is tried before the PsF one.
    const uint8_t code = format >> 10 & 0x1F;
    const bool m = format & 0x8000, p = format & 1;
    for (const FormatName &f : FORMAT_NAMES)
        if (f.code == code) {
            // A flag without a variant of its own is ignored.
            put(buffer, m && p && f.mp ? f.mp : m && f.m ? f.m : p && f.p ? f.p : f.plain);
            return true;
        }
    // The buffer is left as it was, so the caller has to supply its own text.
    return false;
}

uint8_t MainWindow::SaveFormatCharGet(char *buffer, uint16_t format, short window, bool *known)
{
    const bool named = LogFormatName(buffer, format);
    // The flag is optional; a caller that passes null still gets a text of full width.
    if (known)
        *known = named;
    // An unnamed format is left blank on an MPEG window and spelled out as unknown on the others;
    // both texts have the padded width.
    if (!named)
        put(buffer, GetId(window) == ID_MPEG ? "            " : "UnKnown     ");
    // Holds for every path because all the texts are 12 characters long; the buffer needs 13 bytes
    // with the terminator.
    return 12;
}

uint8_t MainWindow::LogVideoFormatChar(char *buffer, const T_ERROR_DETECT &r, short window)
{
    // The length is 12 whether or not the format was recognised, so it cannot be used to tell the
    // two apart.
    return SaveFormatCharGet(buffer, r.videoFormat, window);
}
