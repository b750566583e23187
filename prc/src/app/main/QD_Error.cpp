/*
 * Watches the input units pass by pass, turns their register words and events into one record per
 * link, and logs the changes. StatusErrorInit sets the table pointers first; then StatusErrorCheck
 * picks the eye source, checks the four slots and merges the SDI and MPEG results into the records
 * of the running second. A record that differs from the one last kept goes to the event log and,
 * compared separately, to the SNMP ring. When the second changes, StatusError1s classifies the
 * gathered errors, fills the windows' print records and flags the second's records to be emptied
 * by the next check.
 */
#include "QD_Error.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "QD_SoSelect.h"
#include "c_core.h"
#include "c_core_act0_ctl_rmt.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_cal.h"
#include "c_core_act1_sdi_ctl.h"
#include "c_core_act1_sdi_fmt.h"
#include "QD_closed_caption_jp_cs_detect.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"
#include "c_core_act5_mpeg.h"
#include "c_core_act5_mpeg_sub.h"
#include "c_core_snmp.h"
#include "calib_data.h"
#include "ipc_msg.h"

// Holds the masked bit 6 of W_ANC as check_link last read it, so a set flag is 0x40 and not 1;
// test it for non-zero.
uint16_t flagAncPkt1_B39[4][2];

// StatusErrorCheck and most of the clear functions test errTbl before they use the tables, so
// these pointers must be set together, by StatusErrorInit.
T_ERROR_TABLE *errTbl;
T_ERROR_DETECT *pErrorDetectLog;
T_ERROR_DETECT (*pErrorDetectCheck)[2];
T_ERROR_DETECT (*pErrorDetect1s)[2];
T_ERROR_DETECT *pErrorDetectPrint;
T_ERROR_DETECT (*pBackupDetect_Log)[2];
T_ERROR_DETECT (*pBackupDetect_Snmp)[2];
T_ERROR_COUNT *pErrorCount;
T_Q_COUNT *pQ_CountErrorLog;
T_Q_COUNT (*pQ_CountErrorCheck)[2];
T_Q_COUNT (*pQ_CountError1s)[2];
T_Q_COUNT (*pQ_BackupCountError)[2];
T_QVB_ERROR_DETECT *pQvbErrorLog;
T_QVB_ERROR_DETECT *pBackupQvbErrorLog;
T_CS_LOG_DETECT *pCsLog;
T_CM_DATA (*pCmDataFlag)[2];
// These three point into COMM_ST rather than the error table and are null when manage.comm is
// null; StatusErrorCheck returns before any append in that case.
T_ERROR_DETECT *pErrorDetectLogSnmp;
T_ERROR_COUNT *pErrorCountSnmp;
int16_t *snmpTrapCableWarn;

// StatusErrorCheck takes its time through this pointer, so another clock can be put in its place;
// the second change and the time texts both follow it.
time_t (*StatusErrorClock)(void) = [] { return time(nullptr); };

namespace {

const uint32_t ERROR_BITS = 0x7FFFFF;      // bits 0-22
const uint32_t ALARM_BITS = 0xF377EFFF;    // all but cableWarning, edhFound, 23, 26, 27
const uint32_t ALARM_BITS_B = 0xF377EFF0;  // link B of a dual link: the audio bits do not count
const uint32_t EYE_ALARM_BITS = 0x3F3F;    // HD and SD: Amp .. A_Jit
// Bits that link_verdict does not produce. check_link takes them over from the previous check
// record, so that they reach the log and SNMP appends, and clears them before the record is merged
// into the second.
const uint32_t CHECK_RESERVED = 0xFC800000; // bit 23, bits 26-31
const uint32_t CABLE_WARNING = 1u << 12, CABLE_ERROR = 1u << 13, EDH_FOUND = 1u << 19, SDI_FORMAT = 1u << 24,
               SDI_SIGNAL = 1u << 25;
// The per-pass counters of the check records stop here instead of wrapping.
const uint32_t COUNTER_LIMIT = 100000;

// The error bit of each counter, in counter order.
const uint8_t COUNTER_BIT[error_count::kinds] = {21, 20, 18, 17, 16, 15, 14, 11, 10, 9,
                                                 8,  7,  6,  5,  4,  3,  2,  1,  0,  22};

enum : uint16_t {
    EDITION_TIMECODE = 1,
    EDITION_CM_DATA = 7,
};

// Register words of an SDI link block (0x1100 link A, 0x1200 link B).
enum LinkWord {
    // Indexes of 16-bit words from the start of a link block: W_ERROR is 4, so it lies 8 bytes in.
    // The order is the register order, and verdict_of compares LINK_WORDS words as one piece.
    W_FORMAT, W_TIME1, W_TIME2, W_TIME3, W_ERROR, W_EDH_FLAGS, W_VIDEO, W_NETQ_LO, W_NETQ_HI, W_NETS,
    W_ANC, W_EDH, W_AUDIO, W_AUDIO_ERROR, W_CM, LINK_WORDS
};
// This and LINK_BLOCK are byte offsets. They are halved wherever they index a uint16_t pointer:
// 0x1000 becomes word 0x800.
const uint32_t SIGNAL_WORD = 0x1000;
const uint32_t LINK_BLOCK[2] = {0x1100, 0x1200};

// Pass state.
time_t tm_pre = -1;
// The time texts of the records, formatted when the second, the date order
// or the zone (`timezone`, set by tzset) changes: the local date and time,
// and the Net-Q record's time.
struct PassTexts {
    // The starting values differ from any ordinary clock reading, so the first pass formats the
    // texts.
    time_t second = -1;
    int16_t infoDate = -1;
    long zone = 0;
    char date[20], hms[20];
};
PassTexts passTexts;
// StatusError1s sets all of these to 1. The next check of a link then empties that link's record
// of the second before merging, which leaves the finished second readable until then.
uint8_t flgLog[4][2];
int16_t passCable;  // the cable figure last taken in this pass

bool edition(uint8_t n) { return GetSoSelect() == n; }
const T_SDI_CONFIG &sdi_config(int slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
int board_type(int slot) { return BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]); }
const T_STATUS_SDI &window0_status() { return last_mem->lstPresetData[0].pstStatSdi; }
// The code sits in bits 10-14, with the rate bit above it in bit 15: 0x2800 and 0xA800 both give
// code 10, at rate 0 and rate 1.
int format_code(uint16_t w) { return (w >> 10) & 0x1F; }
bool dual_or_2k(int16_t lf) { return lf == 1 || lf == 2; }
bool is_3g_format(int16_t lf) { return lf == 3 || lf == 4; }
// The link a window shows for the error records: -1 is link A.
int window_link(int16_t inputCh) { return inputCh == 1 ? 1 : 0; }

// Makes the stores before it visible no later than the stores after it. The appends call it
// between writing an entry and moving the index, so a reader that sees the new index also finds
// the entry complete.
void release() { std::atomic_thread_fence(std::memory_order_release); }

// ---- format recognition ---------------------------------------------------

// The manual setting (format index, frequency index) under which a code's
// picture is named; codes 10 and 12 also have a PsF pair.
struct CodePair {
    uint8_t code;
    int8_t fmt, freq[2];           // frequency by rate bit 0 / 1
    int8_t psfFmt, psfFreq[2];     // -1: no PsF picture
};
const CodePair CODE_PAIRS[] = {
    {0, 3, {0, 1}, -1, {0, 0}},  {2, 3, {3, 4}, -1, {0, 0}},  {4, 3, {2, 2}, -1, {0, 0}},
    {6, 3, {5, 5}, -1, {0, 0}},  {8, 3, {6, 7}, -1, {0, 0}},  {10, 0, {0, 1}, 1, {3, 4}},
    {11, 2, {3, 4}, -1, {0, 0}}, {12, 0, {2, 2}, 1, {5, 5}},  {13, 2, {5, 5}, -1, {0, 0}},
    {16, 2, {6, 7}, -1, {0, 0}}, {17, 1, {6, 7}, -1, {0, 0}}, {22, 4, {1, 1}, -1, {0, 0}},
    {23, 4, {1, 1}, -1, {0, 0}}, {24, 5, {2, 2}, -1, {0, 0}}, {25, 4, {1, 1}, -1, {0, 0}},
    {26, 5, {2, 2}, -1, {0, 0}}, {27, 4, {1, 1}, -1, {0, 0}},
};

// Gives nullptr for a code without a row, which includes the relabelled codes 28 to 30 and the
// unknown code 31; pair_match then answers 0.
const CodePair *code_pair(int code)
{
    for (const CodePair &p : CODE_PAIRS)
        if (p.code == code)
            return &p;
    return nullptr;
}

// Builds a bit set with bit n for code n, so each code must be below 32: codes({10, 12}) is
// 0x1400.
constexpr uint32_t codes(std::initializer_list<int> list)
{
    uint32_t m = 0;
    for (int c : list)
        m |= 1u << c;
    return m;
}
const uint32_t STANDARD_SET = codes({0, 2, 4, 6, 8, 10, 11, 12, 13, 16, 17, 22, 23, 24, 25, 26, 27});
const uint32_t CODES_1080 = codes({10, 11, 12, 13, 16, 17});
// A code from format_code is 0 to 31, which keeps the shift within the 32-bit set.
bool in_set(uint32_t set, int code) { return (set >> code) & 1; }

// What a setting pair (F, R) says of a code: 0 not its picture, 1 its
// interlaced or progressive picture, 2 its PsF picture.
int pair_match(int code, bool rate, int f, int r)
{
    // Code 10 at rate 1 gives 1 for F 0 and R 1, 2 for F 1 and R 4, and 0 for any other pair. The
    // PsF test needs psfFmt >= 0 because -1 marks a row without a PsF picture.
    const CodePair *p = code_pair(code);
    if (!p)
        return 0;
    if (p->fmt == f && p->freq[rate] == r)
        return 1;
    if (p->psfFmt >= 0 && p->psfFmt == f && p->psfFreq[rate] == r)
        return 2;
    return 0;
}

// The dual-link and 2K rules of the SDI unit, by system Y, pixel P and scan N.
struct DualLinkRule {
    int8_t yLo, yHi;   // Y range
    int8_t pixel;      // -1 any, 0 zero, 1 not zero
    int8_t nLo, nHi;   // N range
    uint32_t accepted; // codes taken as they are (17 becomes PsF)
    bool relabel;      // 10 becomes 28/29, 12 becomes 30
};
// The largest int8_t value, used as an open upper end of a range: the row with N from 2 to ANY
// takes every setting from 2 up to 127.
const int8_t ANY = 127;
const DualLinkRule DUAL_LINK_RULES[] = {
    {0, 0, -1, 0, 0, codes({10, 12}), false},
    {0, 0, -1, 1, 1, codes({10, 12, 17}), false},
    {0, 0, -1, 2, 2, codes({11, 13, 16}), false},
    {1, 1, 1, 0, 0, codes({10, 12}), false},
    {1, 1, 1, 1, 1, codes({10, 12, 17}), false},
    {1, 1, 1, 2, ANY, codes({11, 13, 16}), false},
    {1, 1, 0, 2, ANY, 0, true},
    {2, ANY, 1, 1, 1, codes({17}), false},
    {2, ANY, 1, 2, ANY, codes({16}), false},
};

// The first row that fits wins. A combination without a row, such as Y 1, P 0 and N 0, gives
// nullptr, and recognise_sdi then refuses the signal whatever its code is.
const DualLinkRule *dual_link_rule(int y, int p, int n)
{
    for (const DualLinkRule &r : DUAL_LINK_RULES)
        if (y >= r.yLo && y <= r.yHi && n >= r.nLo && n <= r.nHi &&
            (r.pixel < 0 || (r.pixel == 0) == (p == 0)))
            return &r;
    return nullptr;
}

// A 1080p picture carried as two 1080i-coded links: 10 becomes 28 (rate 0)
// or 29 (rate 1), 12 becomes 30; false for any other code.
bool relabel_1080p(uint16_t &format)
{
    // Only the rate bit and the new code are kept; the PsF bit is added later by
    // SdiFormatRecognise. With rate 1 and code 10, 0xA800 becomes 0x8000 | 29 << 10 = 0xF400. On
    // false the word is left unchanged.
    const int code = format_code(format);
    if (code == 10)
        format = (uint16_t)((format & 0x8000) | ((format & 0x8000) ? 29 : 28) << 10);
    else if (code == 12)
        format = (uint16_t)((format & 0x8000) | 30 << 10);
    else
        return false;
    return true;
}

// The work in progress of one recognition: format holds just the rate bit and the code on entry,
// psf starts as the unit's iPsfSelect, and accepted starts false, so a rule has to say yes
// explicitly.
struct Recognition {
    uint16_t format;
    int psf;
    bool accepted;
};

// Manual single-link setting of the 3G unit: (F, R) must name the code.
void manual_single(Recognition &g, int code, bool rate, int f, int r)
{
    if (!in_set(STANDARD_SET, code)) {
        g.accepted = false;
        return;
    }
    // A match of 2 means the setting names the PsF picture. Code 17 counts as PsF in every case,
    // while 10, 12 and the SD codes 22 to 27 drop a configured PsF on a plain match. For the
    // remaining codes iPsfSelect stays in force.
    const int m = pair_match(code, rate, f, r);
    g.accepted = m != 0;
    if (m == 2 || code == 17)
        g.psf = 1;
    else if (m == 1 && (code == 10 || code == 12 || (code >= 22 && code <= 27)))
        g.psf = 0;
}

// Decides in three steps: a non-zero linkType takes the single-link rules and refuses everything
// else, a single link format uses the same rules, and the rest goes through the multi-link rules,
// automatic or manual.
void recognise_3g(Recognition &g, int slot, int link, const T_SDI_CONFIG &c)
{
    const int code = format_code(g.format);
    const bool rate = g.format & 0x8000;
    const bool automatic = c.manualFormat == 0;
    const bool single = c.linkFormat == 0;
    // The index picks one of seven manual settings; a value outside 0 to 6 falls back to the first
    // instead of reading past the arrays.
    const int k = c.manLink >= 0 && c.manLink < 7 ? c.manLink : 0;
    const int f = c.manLinkFormat[k], r = c.manLinkFreq[k];
    if (c.linkType != 0) {
        if (!single)
            g.accepted = false;
        else if (automatic)
            g.accepted = in_set(STANDARD_SET, code);
        else
            manual_single(g, code, rate, f, r);
        return;
    }
    if (single) {
        if (automatic)
            g.accepted = in_set(STANDARD_SET, code);
        else
            manual_single(g, code, rate, f, r);
        return;
    }
    if (automatic) {
        // A payload reading of 0 or 1 overrides the configured PsF choice; any other value leaves
        // iPsfSelect standing.
        const uint16_t ipsf = manage.comm->pyid_ipsf[slot][link];
        if (ipsf == 0 || ipsf == 1)
            g.psf = ipsf;
        g.accepted = in_set(CODES_1080, code);
        // The mask drops bits 12-14 before the comparison, so 0x3A07 is treated as 0x0A07. The
        // relabelling changes codes 10 and 12 only, and its result is not needed because the code
        // has already been accepted.
        const uint16_t ft = manage.ft_slot_ch[slot][link] & 0x8FFF;
        if (g.accepted && (ft == 0x0A06 || ft == 0x0A07 || ft == 0x0A08))
            relabel_1080p(g.format);
        return;
    }
    const int K = c.manLinkColorSys[k], D = c.manLinkPixDep[k], S = c.manLinkScan[k];
    const int m = pair_match(code, rate, f, r);
    g.accepted = false;
    // With S at 1 just one combination passes: K 0, D 1 and a code 16 or 17 that the manual pair
    // names.
    if (S == 1) {
        if (K == 0 && D == 1 && (code == 16 || code == 17) && m) {
            g.accepted = true;
            if (code == 17)
                g.psf = 1;
        }
    } else if (K == 0 || D != 0) {
        // Here the pair itself decides PsF for codes 10 and 12: code 10 at rate 0 is PsF under F 1
        // and R 3, but not under F 0 and R 0.
        if ((code == 10 || code == 12) && m) {
            g.accepted = true;
            g.psf = m == 2;
        } else if ((code == 11 || code == 13 || code == 16 || code == 17) && m) {
            g.accepted = true;
            if (code == 17)
                g.psf = 1;
        }
    } else if ((code == 10 && f == 2 && r == (rate ? 1 : 0)) || (code == 12 && f == 2 && r == 2)) {
        // Reached with K not 0 and D 0. The setting must name the progressive picture (F 2) at the
        // matching rate, although the links carry code 10 or 12, so pair_match cannot be used and
        // the code is relabelled instead.
        g.accepted = relabel_1080p(g.format);
    }
}

void recognise_sdi(Recognition &g, const T_SDI_CONFIG &c)
{
    const int code = format_code(g.format);
    const bool rate = g.format & 0x8000;
    if (c.linkFormat == 0) {
        // In manual mode codes 10 and 12 must match the kind that iPsfSelect asks for. With
        // iPsfSelect set, code 10 at rate 0 is accepted for manualFmt 1 and manualFreq 3, but
        // refused for 0 and 0.
        if (!in_set(STANDARD_SET, code))
            g.accepted = false;
        else if (c.manualFormat == 0)
            g.accepted = true;
        else
            g.accepted = pair_match(code, rate, c.manualFmt, c.manualFreq) ==
                         ((code == 10 || code == 12) && c.iPsfSelect != 0 ? 2 : 1);
        return;
    }
    // iPsfSelect does not apply to a link pair: PsF starts off here and only an accepted code 17
    // turns it on.
    g.psf = 0;
    const DualLinkRule *r = dual_link_rule(c.dualLinkSystem, c.dualLinkPix, c.dualLinkScan);
    g.accepted = false;
    if (!r)
        return;
    // The relabelling row has an empty accepted set, so the answer comes from relabel_1080p alone:
    // codes other than 10 and 12 are refused.
    if (r->relabel) {
        g.accepted = relabel_1080p(g.format);
    } else if (in_set(r->accepted, code)) {
        g.accepted = true;
        if (code == 17)
            g.psf = 1;
    }
}

// ---- eye limits -------------------------------------------------------------

// One limit item of a signal class: the item's result is compared with
// limit x num / den (truncated to an integer when `whole`).
struct EyeLimit {
    // Pointers to members let the one loop in eye_check serve all three signal classes. The bit is
    // the item's place in the eye word: 0-7 for HD, 8-15 for SD, 16-23 for 3G.
    uint8_t bit;
    // The item is judged when this setting is 0; any other value skips it.
    int16_t T_EYE_CONFIG::*sel;
    int16_t T_EYE_CONFIG::*up;
    double num, den;
    bool whole;
};
// Builds the member names by pasting: EYE(0, Hd, Amp, ...) refers to errHdEyeAmpSel and
// errHdEyeAmpUp.
#define EYE(bit, cls, item, num, den, whole) \
    {bit, &T_EYE_CONFIG::err##cls##Eye##item##Sel, &T_EYE_CONFIG::err##cls##Eye##item##Up, num, den, whole}
// Items in the order Amp, Tr, Tf, TrTf, T_Jit, A_Jit, OverShoot, UnderShoot.
const EyeLimit EYE_LIMITS[3][8] = {
    {EYE(0, Hd, Amp, 800, 100, false), EYE(1, Hd, Tr, 270, 100, false), EYE(2, Hd, Tf, 270, 100, false),
     EYE(3, Hd, TrTf, 100, 100, false), EYE(4, Hd, T_Jit, 674, 100, true), EYE(5, Hd, A_Jit, 135, 100, true),
     EYE(6, Hd, OverShoot, 1, 10, false), EYE(7, Hd, UnderShoot, 1, 10, false)},
    {EYE(8, Sd, Amp, 800, 100, false), EYE(9, Sd, Tr, 1500, 100, false), EYE(10, Sd, Tf, 1500, 100, false),
     EYE(11, Sd, TrTf, 500, 100, false), EYE(12, Sd, T_Jit, 740, 100, true), EYE(13, Sd, A_Jit, 740, 100, true),
     EYE(14, Sd, OverShoot, 1, 10, false), EYE(15, Sd, UnderShoot, 1, 10, false)},
    {EYE(16, 3g, Amp, 800, 100, false), EYE(17, 3g, Tr, 270, 200, false), EYE(18, 3g, Tf, 270, 200, false),
     EYE(19, 3g, TrTf, 50, 100, false), EYE(20, 3g, T_Jit, 674, 100, true), EYE(21, 3g, A_Jit, 10125, 10000, true),
     EYE(22, 3g, OverShoot, 1, 10, false), EYE(23, 3g, UnderShoot, 1, 10, false)},
};
#undef EYE
// Amplitude is the one item with a lower limit as well; it uses the scale of its upper limit.
int16_t T_EYE_CONFIG::*const EYE_AMP_LO[3] = {&T_EYE_CONFIG::errHdEyeAmpLo, &T_EYE_CONFIG::errSdEyeAmpLo,
                                               &T_EYE_CONFIG::err3gEyeAmpLo};

// The case numbers must follow the column order of EYE_LIMITS, since eye_check uses the same index
// for both.
double eye_result(const RESULT_EYE &r, int item)
{
    switch (item) {
    case 0: return r.resultDataAmp;
    case 1: return r.resultDataTr;
    case 2: return r.resultDataTf;
    case 3: return r.resultDataTrTf;
    case 4: return r.resultDataT_Jit_Sec;
    case 5: return r.resultDataA_Jit_Sec;
    case 6: return r.resultDataOverShoot;
    default: return r.resultDataUnderShoot;
    }
}

double eye_limit(const EyeLimit &l, int16_t limit)
{
    // An HD A_Jit limit of 15 gives 15 x 135 / 100 = 20.25 and is cut to 20; an HD Tr limit of 15
    // gives 40.5 and stays so.
    const double v = limit * l.num / l.den;
    return l.whole ? (double)(long)v : v;
}

// The eye source of the pass.
struct EyeSource {
    // slot and link name the SDI input being measured, while unit is the index of the eye settings
    // whose relSlot is that slot. -1 stands for none.
    bool enabled;
    int slot, link, unit;
};
EyeSource eye;
int16_t backupEyeFormat = -1, backupEyeAb = -1;

// Follows the first window in display mode 5 to its slot and link. The source is enabled only when
// the format row and the link are the same as in the pass before, so a pass in which either
// changes does not judge a result.
void eye_select(void)
{
    eye = {false, -1, -1, -1};
    int w = 0;
    while (w < 4 && last_mem->lstPresetData[w].pstDisplay.mode != 5)
        w++;
    const int slot = w < 4 ? c_core_act_aud_return_module((short)w) : -1;
    if (slot < 0 || slot > 3) {
        // Forgets the kept readings, so that those from before the eye source went away are not
        // compared with later ones.
        backupEyeFormat = backupEyeAb = -1;
    } else {
        const PRESET_DATA_ST &win = last_mem->lstPresetData[w];
        eye.slot = slot;
        eye.link = window_link(dual_or_2k(sdi_config(slot).linkFormat) ? win.pstEye.eyeDualLink : win.pstWfm.inputCh);
        for (int u = 0; u < 4 && eye.unit < 0; u++)
            if (last_mem->lstConfigInput[u].pstEyeConfig.relSlot == slot)
                eye.unit = u;
        const int16_t ab = GetAb((short)w, 0);
        const int16_t row = GetFt2FmtInput((short)slot, ab);
        eye.enabled = eye.unit >= 0 && row == backupEyeFormat && ab == backupEyeAb && c_core_get_eye_ver((short)w) >= 2;
        backupEyeFormat = row;
        backupEyeAb = ab;
    }
    if (!eye.enabled) {
        // Clears the result flags while the source is disabled. eye_check wants a flag of 1, so a
        // result from before the change cannot count once the source is enabled again.
        for (RESULT_EYE &r : manage.comm->eyeResult)
            r.resultEyeFlag = 0;
        manage.snmp_eye_detect = 0;
    }
}

void keep_for_snmp(const RESULT_EYE &r)
{
    manage.snmp_eye_resultDataAmp = r.resultDataAmp;
    manage.snmp_eye_resultDataTr = r.resultDataTr;
    manage.snmp_eye_resultDataTf = r.resultDataTf;
    manage.snmp_eye_resultDataTrTf = r.resultDataTrTf;
    manage.snmp_eye_resultDataT_Jit_Sec = r.resultDataT_Jit_Sec;
    manage.snmp_eye_resultDataA_Jit_Sec = r.resultDataA_Jit_Sec;
    manage.snmp_eye_resultDataT_Jit_Ui = r.resultDataT_Jit_Ui;
    manage.snmp_eye_resultDataA_Jit_Ui = r.resultDataA_Jit_Ui;
    manage.snmp_eye_resultDataOverShoot = r.resultDataOverShoot;
    manage.snmp_eye_resultDataUnderShoot = r.resultDataUnderShoot;
}

// The eye word of a checked link of class k (0 HD, 1 SD, 2 3G).
void eye_check(T_ERROR_DETECT &c, int slot, int link, int k, bool noSignal)
{
    // Emptied before any early return, so a link that is not the eye source, or has no fresh
    // result, carries no eye errors.
    c.eye.all = 0;
    const RESULT_EYE &r = manage.comm->eyeResult[k];
    if (!eye.enabled || r.resultEyeFlag != 1 || slot != eye.slot || link != eye.link)
        return;
    manage.snmp_eye_detect = 0;
    if (noSignal)
        return;
    c.errorEyeInputNo = (int16_t)eye.unit;
    // Tells the SNMP side which class the kept results belong to: 1 HD, 2 SD, 3 3G. It was set to
    // 0 above, so a link without signal leaves 0.
    manage.snmp_eye_detect = k + 1;
    keep_for_snmp(r);
    const T_EYE_CONFIG &cfg = last_mem->lstConfigInput[eye.unit].pstEyeConfig;
    const bool hd_edges = !is_3g_format(sdi_config(eye.unit).linkFormat);
    for (int item = 0; item < 8; item++) {
        const EyeLimit &l = EYE_LIMITS[k][item];
        // Besides items switched off, the first four HD items (amplitude and edges) are passed
        // over when the link format is a 3G one.
        if (cfg.*l.sel != 0 || (k == 0 && item < 4 && !hd_edges))
            continue;
        // A value equal to a limit passes; only going beyond it sets the bit.
        const double v = eye_result(r, item);
        if (v > eye_limit(l, cfg.*l.up) || (item == 0 && v < eye_limit(l, cfg.*EYE_AMP_LO[k])))
            c.eye.all |= 1u << l.bit;
    }
}

// ---- the SDI link check -------------------------------------------------------

// Error kinds whose condition is one bit of a register word.
enum KindNeeds : uint8_t {
    // Flags that a row of BIT_KINDS combines by OR. link_verdict takes a row when every flag it
    // carries is fulfilled; a row with 0 applies to any link with an accepted signal.
    NOT_SD = 1,        // HD and 3G links only
    NOT_3G_FORMAT = 2, // link format other than 3G
    SINGLE = 4,        // link format 0
    DUAL = 8,          // link format 1 or 2
    CHANNELS = 16,     // embedded audio present
};
struct BitKind {
    uint8_t counter;                 // error_count index
    int16_t T_SDI_CONFIG::*on;       // its switch (0 = on); null: always on
    uint8_t word, bit;               // register word and its bit
    uint8_t needs;
};
const BitKind BIT_KINDS[] = {
    {error_count::crcY, &T_SDI_CONFIG::errCrc, W_ERROR, 5, NOT_SD},
    {error_count::crcC, &T_SDI_CONFIG::errCrc, W_ERROR, 6, NOT_SD | NOT_3G_FORMAT},
    {error_count::trsPos, &T_SDI_CONFIG::errTrs, W_ERROR, 3, 0},
    {error_count::trsCode, &T_SDI_CONFIG::errTrs, W_ERROR, 4, 0},
    {error_count::reserved, &T_SDI_CONFIG::errReserved, W_ERROR, 0, 0},
    {error_count::lineNumber, &T_SDI_CONFIG::errLine, W_ERROR, 7, NOT_SD},
    {error_count::ancCheckSum, &T_SDI_CONFIG::errAncCheckSum, W_ERROR, 2, 0},
    {error_count::ancParity, &T_SDI_CONFIG::errAncParity, W_ERROR, 1, 0},
    {error_count::gamut, &T_SDI_CONFIG::errGamut, W_VIDEO, 4, 0},
    {error_count::compGamut, &T_SDI_CONFIG::errCompGamut, W_VIDEO, 5, 0},
    {error_count::levelY, &T_SDI_CONFIG::errLvl, W_VIDEO, 1, SINGLE},
    {error_count::levelC, &T_SDI_CONFIG::errLvl, W_VIDEO, 2, SINGLE},
    {error_count::freeze, &T_SDI_CONFIG::errFreeze, W_VIDEO, 0, SINGLE},
    {error_count::black, &T_SDI_CONFIG::errBlack, W_VIDEO, 3, SINGLE},
    {error_count::audioPosition, &T_SDI_CONFIG::errAudioInhibit, W_ERROR, 11, CHANNELS},
    {error_count::dualDelay, nullptr, W_ERROR, 14, DUAL},
};

// Audio kinds over the present groups: a group's flag bit at `first` + g
// (and, for continuity, its checked flag at 4 + g clear).
struct GroupKind {
    uint8_t counter;
    int16_t T_SDI_CONFIG::*on;
    uint8_t first;
    bool hdOnly;
    bool continuity;
};
const GroupKind GROUP_KINDS[] = {
    {error_count::audioBch, &T_SDI_CONFIG::errAudioBch, 8, true, false},
    {error_count::audioParity, &T_SDI_CONFIG::errAudioParity, 12, true, false},
    {error_count::audioContinuity, &T_SDI_CONFIG::errAudioDbn, 0, false, true},
};

// Each group has four bits of the channel word: 0x0010 means group 1 is present. For group 3,
// anything above 4095 has one of bits 12-15 set.
bool group_present(uint16_t channels, int g) { return g < 3 ? ((channels >> (4 * g)) & 0xF) != 0 : channels > 4095; }

// "TC" and hours, minutes, seconds and frames of the link's timecode, or
// minus signs when the chosen timecode is absent.
void timecode_text(char *out, size_t size, const uint16_t *w, bool present)
{
    if (!present) {
        snprintf(out, size, "TC--:--:--:--");
        return;
    }
    // Each digit is its own BCD field, and the masks keep out flag bits that share the words, such
    // as the drop flag in bit 6 of W_TIME2. W_TIME3 0x1023 and W_TIME2 0x4512 give
    // "TC10:23:45:12".
    const uint16_t t2 = w[W_TIME2], t3 = w[W_TIME3];
    auto d = [](int v) { return (char)('0' + v); };
    snprintf(out, size, "TC%c%c:%c%c:%c%c:%c%c", d((t3 >> 12) & 3), d((t3 >> 8) & 0xF), d((t3 >> 4) & 7), d(t3 & 0xF),
             d((t2 >> 12) & 7), d((t2 >> 8) & 0xF), d((t2 >> 4) & 3), d(t2 & 0xF));
}

// Index 0 is a filler: callers test for 1 to 3 before they index here.
const uint16_t TIMECODE_PRESENT[4] = {0, 0x4, 0x2, 0x1};  // by infoTimeCode: LTC, VITC, D-VITC

// Time text, counters, audio channels and EDH flags are not compared. An error that lasts is
// therefore logged once, when it appears, and again only when one of the compared fields changes.
bool differs(const T_ERROR_DETECT &a, const T_ERROR_DETECT &b, bool timecode)
{
    return a.videoFormat != b.videoFormat || a.error.all != b.error.all || a.input.all != b.input.all ||
           a.eye.all != b.eye.all || (timecode && a.timecode.group.error != b.timecode.group.error);
}

void netq_append(const T_Q_COUNT &q)
{
    T_ERROR_COUNT &n = *pErrorCount;
    // netQ_Count is the next index to write and wraps to 0, while netQ_Pt counts the filled
    // entries and stops at ERROR_LOG_COUNT. An index out of range restarts at 0.
    const uint16_t i = n.netQ_Count < ERROR_LOG_COUNT ? n.netQ_Count : 0;
    pQ_CountErrorLog[i] = q;
    release();
    if (n.netQ_Pt < ERROR_LOG_COUNT)
        n.netQ_Pt++;
    n.netQ_Count = (uint16_t)(i + 1 < ERROR_LOG_COUNT ? i + 1 : 0);
}

void clear_cm_data(int slot, int link) { pCmDataFlag[slot][link] = T_CM_DATA{}; }

// What the check makes of a link from its words and its unit's settings;
// the cable length and the eye, which have readings of their own, aside.
struct LinkVerdict {
    uint16_t videoFormat;  // as the record keeps it (0 without signal, unless unknown)
    bool noSignal, sd, g3;
    uint32_t error;        // bits 0-22 but the cable bits, sdiFormat, sdiSignal
    uint32_t counted;      // the counters the interval raises, bit n counter n
    uint16_t audio, edh;
    uint8_t timecode;      // the timecode error bits
    char text[32];         // the timecode text when `infoTimeCode` is 1..3
};

LinkVerdict link_verdict(int slot, int link, const uint16_t *w, uint16_t signalWord, uint16_t other)
{
    const T_SDI_CONFIG &cfg = sdi_config(slot);
    const int16_t lf = cfg.linkFormat;
    const bool ed1 = edition(EDITION_TIMECODE);
    LinkVerdict r{};
    const bool signal = signalWord & (link == 1 ? 0x1000 : 0x10);
    const SdiFormatVerdict f = SdiFormatRecognise(slot, link, w[W_FORMAT], other, signalWord);
    // noSignal also covers a signal that is present but whose format was refused, so all the
    // checks below that depend on `on` are skipped for an unknown format too.
    r.noSignal = f.noSignal;
    const bool on = !f.noSignal;
    if (!signal)
        r.error |= SDI_SIGNAL;
    else if (format_code(f.videoFormat) == 31)
        r.error |= SDI_FORMAT;

    const int16_t itc = cfg.infoTimeCode;
    const bool tcPresent = itc >= 1 && itc <= 3 && (w[W_TIME1] & TIMECODE_PRESENT[itc]);
    if (itc >= 1 && itc <= 3)
        timecode_text(r.text, sizeof r.text, w, tcPresent);

    // The SD test uses the code in the register word, not the recognised format.
    const int code = format_code(w[W_FORMAT]);
    r.sd = code >= 22 && code <= 27;
    const int nibble = (w[W_FORMAT] >> 4) & 0xF;
    r.g3 = BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == BOARD_3G_SDI && cfg.linkType == 0 &&
           (nibble == 4 || nibble == 8);
    const bool sd = r.sd;

    // A kind whose condition holds sets its bit and raises its counter.
    auto kind = [&r](int counter, bool holds) {
        if (holds) {
            r.error |= 1u << COUNTER_BIT[counter];
            r.counted |= 1u << counter;
        }
    };
    // Zero channels without an accepted signal, which also blocks the kinds that need embedded
    // audio.
    const uint16_t channels = on ? w[W_AUDIO] : 0;
    for (const BitKind &k : BIT_KINDS) {
        // Each clause is true when its flag is absent from the row, so a row is held back only by
        // the needs it names.
        const bool needs = (!(k.needs & NOT_SD) || !sd) && (!(k.needs & NOT_3G_FORMAT) || !is_3g_format(lf)) &&
                           (!(k.needs & SINGLE) || lf == 0) && (!(k.needs & DUAL) || dual_or_2k(lf)) &&
                           (!(k.needs & CHANNELS) || channels != 0);
        kind(k.counter, on && needs && (!k.on || cfg.*k.on == 0) && ((w[k.word] >> k.bit) & 1));
    }
    // EDH on SD links: an error when the packet is there, its absence otherwise.
    const bool edhCheck = on && sd && cfg.errEdh == 0;
    // Bit 8 of W_EDH says that the packet is there. Without it the EDH_FOUND bit is set, which has
    // no counter and is not an alarm bit, so it can lead to a warning at most.
    const bool edhPacket = w[W_EDH] & 0x100;
    kind(error_count::edh, edhCheck && edhPacket && ((w[W_ERROR] & 0x300) || (w[W_EDH_FLAGS] & 0x7FFF)));
    if (edhCheck && !edhPacket)
        r.error |= EDH_FOUND;
    r.audio = channels;
    for (const GroupKind &k : GROUP_KINDS) {
        // The kind counts once however many groups show it. For audioBch, group 2 is bit 10 of the
        // word (8 + 2); for continuity it is bit 2, and counts only while bit 6 (4 + 2) is clear.
        bool hit = false;
        for (int g = 0; g < 4; g++)
            if (group_present(channels, g) && ((w[W_AUDIO_ERROR] >> (k.first + g)) & 1) &&
                (!k.continuity || !((w[W_AUDIO_ERROR] >> (4 + g)) & 1)))
                hit = true;
        kind(k.counter, on && channels != 0 && (!k.hdOnly || !sd) && cfg.*k.on == 0 && hit);
    }
    r.edh = lf == 0 && on ? w[W_EDH_FLAGS] : 0;

    // Timecode errors of edition 1.
    T_ERROR_DETECT tc{};
    if (ed1 && on && (itc == 1 || itc == 2)) {
        tc.timecode.bit.missing = !tcPresent;
        tc.timecode.bit.duplicate = (w[W_ERROR] >> 12) & 1;
        tc.timecode.bit.skip = (w[W_ERROR] >> 13) & 1;
        tc.timecode.bit.drop = (w[W_TIME2] >> 6) & 1;
        // With the drop flag set, a reported skip is not kept as an error, and the drop flag
        // itself is cleared too; missing and duplicate stay.
        if (tc.timecode.bit.drop)
            tc.timecode.bit.skip = tc.timecode.bit.drop = 0;
    }
    // Timecode errors survive only for the formats GetKamFormat accepts and while tcContinuity is
    // not 1.
    if (ed1 && (GetKamFormat(f.videoFormat) == 0 || cfg.tcContinuity == 1))
        tc.timecode.group.error = 0;
    r.timecode = tc.timecode.group.error;

    // On link B of a pair these kinds and the timecode are left to link A. Only the error bits go:
    // r.counted still has them, but print_record leaves link B's counters from audioBch onward out
    // of its sum.
    if (link == 1 && dual_or_2k(lf) && on) {
        for (int k : {error_count::audioBch, error_count::audioParity, error_count::audioContinuity,
                      error_count::audioPosition, error_count::dualDelay})
            r.error &= ~(1u << COUNTER_BIT[k]);
        r.timecode = 0;
    }
    // The two cases stay distinguishable in the record: no signal gives 0, a refused format gives
    // 31 << 10 = 0x7C00.
    r.videoFormat = f.noSignal && !f.unknown ? 0 : f.videoFormat;
    // What remains of the error word is the sdiSignal or sdiFormat bit, which lies above
    // ERROR_BITS.
    if (f.noSignal) {
        r.error &= ~ERROR_BITS;
        r.timecode = 0;
    }
    return r;
}

// A link's verdict with what it was worked out from: the link's words, the
// unit's signal word, the other link's format word, the unit's settings and
// the receiver readings the recognition of a 3G unit takes. A pass works it
// out again only when one of them changed.
struct LinkMemo {
    bool valid;
    uint16_t words[LINK_WORDS];
    uint16_t around[5];  // signal word, other link's format, lock, payload PsF, format of the 3G receiver
    uint8_t edition, realType;
    T_SDI_CONFIG cfg;
    LinkVerdict verdict;
};
// StatusErrorInit zeroes these, which makes every entry invalid, so the first pass works each
// verdict out.
LinkMemo linkMemo[4][2];

// Returns the kept verdict when the inputs compare equal byte for byte. Whatever link_verdict or
// the format recognition reads must be part of this comparison; an input left out would let an old
// verdict stand after it changed. The reference holds until the next call for the same link.
const LinkVerdict &verdict_of(int slot, int link, const uint16_t *w, uint16_t signalWord, uint16_t other)
{
    LinkMemo &m = linkMemo[slot][link];
    const T_SDI_CONFIG &cfg = sdi_config(slot);
    const uint16_t around[5] = {signalWord, other, manage.lk_slot_ch[slot][link], manage.comm->pyid_ipsf[slot][link],
                                manage.ft_slot_ch[slot][link]};
    const uint8_t ed = GetSoSelect(), realType = (uint8_t)BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]);
    if (m.valid && m.edition == ed && m.realType == realType && memcmp(m.around, around, sizeof around) == 0 &&
        memcmp(m.words, w, sizeof m.words) == 0 && memcmp(&m.cfg, &cfg, sizeof cfg) == 0)
        return m.verdict;
    m.valid = true;
    memcpy(m.words, w, sizeof m.words);
    memcpy(m.around, around, sizeof around);
    m.edition = ed;
    m.realType = realType;
    m.cfg = cfg;
    m.verdict = link_verdict(slot, link, w, signalWord, other);
    return m.verdict;
}

// Checks one link in a fixed order: mask the words, get the verdict, add the cable and eye
// readings, append to the logs what changed, then merge into the record of the second. The appends
// need the record complete, and the merge must follow them.
void check_link(int slot, int link, const PassTexts &now)
{
    const T_SDI_CONFIG &cfg = sdi_config(slot);
    const int16_t lf = cfg.linkFormat;
    const bool ed1 = edition(EDITION_TIMECODE), ed7 = edition(EDITION_CM_DATA);
    uint16_t *unit = manage.inputSlotTop[slot];
    // A 3G format with linkType 0 has its words in block A, whichever link is checked; otherwise
    // each link has its own block.
    uint16_t *w = unit + (cfg.linkType == 0 && is_3g_format(lf) ? LINK_BLOCK[0] : LINK_BLOCK[link]) / 2;
    T_ERROR_DETECT &c = pErrorDetectCheck[slot][link];
    T_Q_COUNT &q = pQ_CountErrorCheck[slot][link];

    flagAncPkt1_B39[slot][link] = w[W_ANC] & 0x40;
    // The bits not judged for a 3G format are masked in the register words themselves. In W_ERROR
    // 0x88BF keeps bits 0-5, 7, 11 and 15; the W_VIDEO mask drops freeze, levels and black. This
    // must come before verdict_of, which compares and evaluates the masked words.
    if (is_3g_format(lf)) {
        w[W_ERROR] &= 0x88BF;
        w[W_EDH] &= 0xFCFF;
        w[W_EDH_FLAGS] = 0;
        w[W_VIDEO] &= 0xFFF0;
    }
    q.countQ.all = (uint32_t)w[W_NETQ_HI] << 16 | w[W_NETQ_LO];
    q.countS.all = w[W_NETS];
    if (ed7) {
        // The flags are ORed in, so one seen in a single pass stays set. When start and end are
        // both set, start wins: it clears programEnd before the second test.
        T_CM_DATA &m = pCmDataFlag[slot][link];
        uint16_t *flags[5] = {&m.programStart, &m.cmChance, &m.cmMaterials, &m.station, &m.programEnd};
        for (int b = 0; b < 5; b++)
            *flags[b] |= (w[W_CM] >> (8 + b)) & 1;
        if (m.programStart == 1)
            m.cmChance = m.cmMaterials = m.station = m.programEnd = 0;
        if (m.programEnd == 1)
            m.programStart = m.cmChance = m.cmMaterials = m.station = 0;
    }

    const LinkVerdict &v = verdict_of(slot, link, w, unit[SIGNAL_WORD / 2], unit[LINK_BLOCK[1 - link] / 2]);
    const bool on = !v.noSignal;
    c.videoFormat = v.videoFormat;
    // Slot in bits 0-1 and link in bit 2: slot 3, link B gives 7.
    c.input.all = (uint8_t)(slot | link << 2);
    q.input = c.input.all;
    // Cleared first because the texts differ in length. The copies below take the source's full
    // size, so both time fields must hold at least the 32 bytes of v.text.
    memset(c.time, 0, sizeof c.time);
    memset(q.time, 0, sizeof q.time);
    if (cfg.infoTimeCode >= 1 && cfg.infoTimeCode <= 3) {
        memcpy(c.time, v.text, sizeof v.text);
        memcpy(q.time, v.text, sizeof v.text);
    } else {
        memcpy(c.time, now.date, sizeof now.date);
        memcpy(q.time, now.hms, sizeof now.hms);
    }
    // Visits the set bits from the lowest up: 0x28 raises counter 3, becomes 0x20, raises counter
    // 5 and ends. Each pass adds at most 1 to a counter.
    for (uint32_t raised = v.counted; raised; raised &= raised - 1) {
        uint32_t &n = c.count[__builtin_ctz(raised)];
        if (n < COUNTER_LIMIT)
            n++;
    }
    // Cable length.
    uint32_t bits = v.error;
    // The length is read only when errCable is 0 and bit 2 of the board version is clear. A
    // reading of 20 gives 100, compared with the SD or HD limits; reaching the error limit sets
    // the error bit without the warning bit.
    if (on && cfg.errCable == 0 && !(manage.comm->sdiBoardVersion[slot] & 0x4)) {
        passCable = (int16_t)(5 * LineIfDataGet((short)slot, (short)link, v.sd ? 1 : 0));
        if (passCable >= (v.sd ? cfg.errCableSdErr : cfg.errCableHdErr))
            bits |= CABLE_ERROR;
        else if (passCable >= (v.sd ? cfg.errCableSdWar : cfg.errCableHdWar))
            bits |= CABLE_WARNING;
    }
    c.error.all = (c.error.all & CHECK_RESERVED) | bits;
    c.audio.all = v.audio;
    c.edh.all = v.edh;
    c.timecode.group.error = v.timecode;

    eye_check(c, slot, link, v.sd + 2 * v.g3, v.noSignal);
    if (v.noSignal) {
        c.eye.all = 0;
        if (ed7)
            clear_cm_data(slot, link);
    }

    // A flag of 0, left by the clear functions, forces an entry even without a change. While
    // logLog holds the log the kept record is not updated, so a difference that still exists is
    // logged when logging goes on.
    if (window0_status().logLog == 0 && (differs(c, pBackupDetect_Log[slot][link], ed1) || c.flag == 0))
        StatusErrorLogAppend(c, slot, link);
    if (differs(c, pBackupDetect_Snmp[slot][link], ed1))
        StatusErrorSnmpAppend(c, slot, link, true, passCable);
    // Net-Q counts are logged on a change or after a clear, and only with an accepted signal. The
    // kept copy is renewed in every pass, whether or not an entry was made.
    if (on && (q.countQ.all != pQ_BackupCountError[slot][link].countQ.all || q.flag == 0)) {
        q.flag = 1;
        netq_append(q);
    }
    pQ_BackupCountError[slot][link] = q;

    T_ERROR_DETECT &p = pErrorDetect1s[slot][link];
    T_Q_COUNT &p1 = pQ_CountError1s[slot][link];
    if (flgLog[slot][link]) {
        p.error.all = 0;
        p.timecode.all = 0;
        p.eye.all = 0;
        p1.countQ.all = 0;
        flgLog[slot][link] = 0;
    }
    c.error.all &= ~CHECK_RESERVED;
    // The whole record is overwritten by the newest one, so what the second has gathered is saved
    // first and merged back. The counts are restored rather than merged: in this record they count
    // seconds, in the check record passes.
    const uint32_t error = p.error.all, eyeLow = p.eye.all & 0xFFFF;
    const uint8_t tc = p.timecode.all;
    uint32_t counts[error_count::kinds];
    memcpy(counts, p.count, sizeof counts);
    p = c;
    p.error.all |= error;
    memcpy(p.count, counts, sizeof counts);
    if (ed1)
        p.timecode.all |= tc;
    p.eye.all |= eyeLow;
    // The Net-Q bits gather only while bit 6 of W_ANC is set; without it the second's value drops
    // to 0.
    p1.countQ.all = (w[W_ANC] & 0x40) ? p1.countQ.all | q.countQ.all : 0;
}

// The links of an SDI slot the pass checks: both of a dual link, 2K or
// multi-link input, else the link the first window showing the slot shows
// (kept in s3gChBakup for the passes no window shows it).
void check_sdi_slot(int slot, const PassTexts &now)
{
    T_SDI_CONFIG &cfg = last_mem->lstConfigInput[slot].pstSdiConfig;
    if (cfg.linkType != 0 || dual_or_2k(cfg.linkFormat)) {
        check_link(slot, 0, now);
        check_link(slot, 1, now);
        return;
    }
    int link = cfg.s3gChBakup != 0 ? 1 : 0;
    for (const PRESET_DATA_ST &win : last_mem->lstPresetData)
        if (win.pstDisplay.inputNo == slot) {
            // The link kept here is also the one summarise_sdi_link judges for a single-link or 3G
            // input.
            link = window_link(win.pstWfm.inputCh);
            cfg.s3gChBakup = (int16_t)link;
            break;
        }
    check_link(slot, link, now);
}

// ---- audio and MPEG unit records: the link-A record of the slot ------------------

void unit_record_head(T_ERROR_DETECT &c, int slot, const PassTexts &now)
{
    memcpy(c.time, now.date, strlen(now.date) + 1);
    c.input.all = 0;
    c.input.bit.ref = (uint8_t)slot;
}

void check_mpeg_slot(int slot, const PassTexts &now)
{
    if (!c_core_act_mpeg_is_enable_event_log((short)slot)) {
        // Drops the start-of-second flags while the unit's event log is off.
        flgLog[slot][0] = flgLog[slot][1] = 0;
        return;
    }
    T_ERROR_DETECT &c = pErrorDetectCheck[slot][0];
    unit_record_head(c, slot, now);
    const T_EVENT_MPEG ev = c_core_act_mpeg_get_event((short)slot);
    const bool detect = ev.error.bit.detect;
    // 0x7C00 is code 31, the same unknown format that SdiFormatRecognise returns.
    const uint16_t format = ev.error.bit.unknown ? 0x7C00 : (uint16_t)c_core_act_mpeg_get_fmt((short)slot);
    c.error.bit.sdiSignal = detect;
    c.error.bit.sdiFormat = 0;
    c.event_mpeg = ev;
    c.videoFormat = format;

    // For the log a format change counts only while the detect bit is clear; for SNMP it counts in
    // either case.
    const T_ERROR_DETECT &log = pBackupDetect_Log[slot][0];
    if (window0_status().logLog == 0 &&
        (c.event_mpeg.error.all != log.event_mpeg.error.all || (!detect && c.videoFormat != log.videoFormat) ||
         c.input.all != log.input.all || c.flag == 0))
        StatusErrorLogAppend(c, slot, 0);
    const T_ERROR_DETECT &snmp = pBackupDetect_Snmp[slot][0];
    if (c.event_mpeg.error.all != snmp.event_mpeg.error.all || c.videoFormat != snmp.videoFormat ||
        c.input.all != snmp.input.all)
        StatusErrorSnmpAppend(c, slot, 0, false, 0);

    T_ERROR_DETECT &p = pErrorDetect1s[slot][0];
    if (flgLog[slot][0]) {
        p.error.all = 0;
        p.event_mpeg.error.all = 0;
        flgLog[slot][0] = flgLog[slot][1] = 0;
    }
    p.event_mpeg.error.all |= c.event_mpeg.error.all;
}

// The change flags of an audio record against a kept one.
struct AudioChange {
    bool error, unlock, relslot;
};
AudioChange audio_change(const T_EVENT_AUDIO &a, const T_EVENT_AUDIO &b)
{
    return {memcmp(a.error.word, b.error.word, sizeof a.error.word) != 0, a.unlock != b.unlock, a.relslot != b.relslot};
}
bool any(const AudioChange &c) { return c.error || c.unlock || c.relslot; }

// The timecode of the SDI input an audio unit belongs to, into the record
// and the loudness trigger.
void audio_timecode(T_ERROR_DETECT &c, int rel, int relLink)
{
    const T_SDI_CONFIG &cfg = sdi_config(rel);
    const uint32_t block = is_3g_format(cfg.linkFormat) || relLink != 1 ? LINK_BLOCK[0] : LINK_BLOCK[1];
    const uint16_t *w = manage.inputSlotTop[rel] + block / 2;
    const int16_t itc = cfg.infoTimeCode;
    // -1 is the value for no timecode. Otherwise both words are packed as they are: W_TIME3 0x1023
    // and W_TIME2 0x4512 give 0x10234512.
    int32_t trigger = -1;
    if (itc >= 1 && itc <= 3) {
        const bool present = w[W_TIME1] & TIMECODE_PRESENT[itc];
        memset(c.time, 0, sizeof c.time);
        timecode_text(c.time, sizeof c.time, w, present);
        if (present)
            trigger = (int32_t)((uint32_t)w[W_TIME3] << 16 | w[W_TIME2]);
    }
    if (aud_seg)
        aud_seg->chart.trigger.timecode = trigger;
}

void check_audio_slot(int slot, const PassTexts &now)
{
    T_ERROR_DETECT &c = pErrorDetectCheck[slot][0];
    unit_record_head(c, slot, now);
    c.event_audio = c_core_act_aud_get_event((short)slot);
    const T_ERROR_DETECT &log = pBackupDetect_Log[slot][0], &snmp = pBackupDetect_Snmp[slot][0];
    AudioChange toLog = audio_change(c.event_audio, log.event_audio);
    AudioChange toSnmp = audio_change(c.event_audio, snmp.event_audio);

    const T_AUDIO_CONFIG &cfg = last_mem->lstConfigInput[slot].pstAudConfig;
    const int rel = cfg.relSlot, relLink = cfg.relSlot_Ab == 1 ? 1 : 0;
    // Without a related SDI input the record says no signal and no format, instead of reading
    // outside the tables.
    if (rel < 0 || rel > 3) {
        c.videoFormat = 0;
        c.error.bit.sdiSignal = 1;
        c.error.bit.sdiFormat = 1;
    } else {
        // Slots are checked in rising order, so a related slot with a higher number supplies its
        // record from the pass before.
        const T_ERROR_DETECT &r = pErrorDetectCheck[rel][relLink];
        c.videoFormat = r.videoFormat;
        c.error.bit.sdiSignal = r.error.bit.sdiSignal;
        c.error.bit.sdiFormat = r.error.bit.sdiFormat;
        // Without an SDI signal, changes of the audio errors and the unlock state cause no entry;
        // a change of the related slot still does.
        if (c.error.bit.sdiSignal)
            toLog.error = toLog.unlock = toSnmp.error = toSnmp.unlock = false;
        if (board_type(rel) == BOARD_SDI)
            audio_timecode(c, rel, relLink);
    }

    if (window0_status().logLog == 0 &&
        (any(toLog) || c.input.all != log.input.all || c.videoFormat != log.videoFormat || c.flag == 0))
        StatusErrorLogAppend(c, slot, 0);
    if (any(toSnmp) || c.input.all != snmp.input.all || c.videoFormat != snmp.videoFormat)
        StatusErrorSnmpAppend(c, slot, 0, false, 0);
    if (flgLog[slot][0]) {
        pErrorDetect1s[slot][0].error.all = 0;
        flgLog[slot][0] = flgLog[slot][1] = 0;
    }
}

// ---- the one-second summary --------------------------------------------------

enum StatusClass { CLASS_NONE, CLASS_ERROR, CLASS_WARNING };

// Class of a single-link or 3G link's second; `alarm` set for alarm-class
// errors. An SD link without EDH packet alone is no warning (`edhQuiet`).
StatusClass rule_single(uint32_t e, bool edhQuiet, bool &alarm)
{
    // The sdiFormat and sdiSignal bits belong to ALARM_BITS but not to ERROR_BITS. A second with
    // nothing but a lost signal, e = 0x02000000, therefore ends here without a class and without
    // an alarm.
    if (!(e & ERROR_BITS))
        return CLASS_NONE;
    if (e & ALARM_BITS) {
        alarm = true;
        return CLASS_ERROR;
    }
    // After the alarm test only bits 12 and 19 can be left. With edhQuiet, 0x80000 gives no class,
    // while 0x81000, which adds the cable warning, gives a warning.
    if (edhQuiet && (e & (CABLE_WARNING | EDH_FOUND)) == EDH_FOUND)
        return CLASS_NONE;
    return CLASS_WARNING;
}

StatusClass rule_dual(uint32_t a, uint32_t b, bool &alarm)
{
    if (!(a & ERROR_BITS) && !(b & ERROR_BITS & ~0xFu))
        return CLASS_NONE;
    if ((a & ALARM_BITS) || (b & ALARM_BITS_B)) {
        alarm = true;
        return CLASS_ERROR;
    }
    return CLASS_WARNING;
}

void summarise_sdi_link(int slot, int link, uint16_t &out, int bit)
{
    const T_SDI_CONFIG &cfg = sdi_config(slot);
    T_ERROR_DETECT &p = pErrorDetect1s[slot][link];
    const uint32_t e = p.error.all;
    // For single-link and 3G inputs of linkType 0 the other link gets no class, since the pass may
    // not check it. For a pair, rule_dual sees both links, so both calls come to the same class.
    const bool selected = (cfg.s3gChBakup != 0 ? 1 : 0) == link;
    bool alarm = false;
    StatusClass cls = CLASS_NONE;
    if (cfg.linkType == 0 && cfg.linkFormat == 0)
        cls = selected ? rule_single(e, true, alarm) : CLASS_NONE;
    else if (cfg.linkType == 0 && is_3g_format(cfg.linkFormat))
        cls = selected ? rule_single(e, false, alarm) : CLASS_NONE;
    else if (cfg.linkType != 0 && cfg.linkFormat == 0)
        cls = rule_single(e, true, alarm);
    else
        cls = rule_dual(pErrorDetect1s[slot][0].error.all, pErrorDetect1s[slot][1].error.all, alarm);
    // Eye errors raise the alarm output but not statusFlag, which follows the class alone.
    if (p.eye.all & EYE_ALARM_BITS)
        alarm = true;
    if (alarm)
        out |= (uint16_t)(1u << bit);
    p.statusFlag = cls == CLASS_ERROR;
    p.eyeStatusFlag = 0;
    // Adds one for each second in which the error occurred, however often it did. StatusError1s
    // runs this once per second, which makes these counts errored seconds.
    for (int k = 0; k < error_count::kinds; k++)
        if ((e >> COUNTER_BIT[k]) & 1)
            p.count[k]++;
}

// The record the status page of window w shows.
void print_record(int w)
{
    const PRESET_DATA_ST &win = last_mem->lstPresetData[w];
    T_ERROR_DETECT &out = pErrorDetectPrint[w];
    const int slot = win.pstDisplay.inputNo;
    const int type = slot >= 0 && slot <= 3 ? board_type(slot) : -1;
    if (type == BOARD_MPEG) {
        out.eye = pErrorDetectCheck[slot][0].eye;
        out.statusFlag = pErrorDetect1s[slot][0].statusFlag;
        return;
    }
    if (type != BOARD_SDI) {
        out.error.all = 0;
        return;
    }
    const int16_t lf = sdi_config(slot).linkFormat;
    const int link = window_link(win.pstWfm.inputCh);
    out = pErrorDetect1s[slot][link];
    // Link A carries the audio and timecode of a pair, because link_verdict clears those errors on
    // link B. The eye word comes from the link chosen for the eye display, which may differ from
    // the waveform's.
    if (dual_or_2k(lf)) {
        out.audio = pErrorDetect1s[slot][0].audio;
        if (edition(EDITION_TIMECODE))
            out.timecode = pErrorDetect1s[slot][0].timecode;
        out.eye = pErrorDetect1s[slot][window_link(win.pstEye.eyeDualLink)].eye;
    }
    // Mode 0 shows errored seconds, modes 1 and 2 the per-pass counts of the check record; any
    // other value leaves the counts copied with the record.
    const int16_t mode = win.pstStatSdi.counter;
    if (mode < 0 || mode > 2)
        return;
    T_ERROR_DETECT (*from)[2] = mode == 0 ? pErrorDetect1s : pErrorDetectCheck;
    if (lf == 0 || is_3g_format(lf)) {
        memcpy(out.count, from[slot][link].count, sizeof out.count);
        return;
    }
    // Both links are added up for the kinds before audioBch; from there on only link A counts.
    // This relies on the order of the error_count values.
    for (int k = 0; k < error_count::kinds; k++)
        out.count[k] = from[slot][0].count[k] + (k < error_count::audioBch ? from[slot][1].count[k] : 0);
}

}  // namespace

// ---- the table ------------------------------------------------------------------

static_assert(offsetof(COMM_ST, tErrorDetectLogSnmp) == 17756, "COMM_ST.tErrorDetectLogSnmp");
// Pins the position of the members StatusErrorSnmpAppend works with; moving one of them in COMM_ST
// stops the build here.
static_assert(offsetof(COMM_ST, tErrorCountSnmp) == 197756, "COMM_ST.tErrorCountSnmp");
static_assert(offsetof(COMM_ST, snmp_trap_cable_warn) == 197784, "COMM_ST.snmp_trap_cable_warn");
static_assert(offsetof(COMM_ST, snmp_trap_semaphore) == 199784, "COMM_ST.snmp_trap_semaphore");
static_assert(offsetof(COMM_ST, snmp_trap_pos) == 199788, "COMM_ST.snmp_trap_pos");
static_assert(offsetof(COMM_ST, snmp_trap_count) == 199792, "COMM_ST.snmp_trap_count");

// Must run again when the segments change, because the pointers are taken once here. It also drops
// the time texts and the kept verdicts, so that the next pass derives them anew.
void StatusErrorInit(void)
{
    error_table_pointers(reinterpret_cast<T_ERROR_TABLE *>(manage.shmaddr_err));
    passTexts = PassTexts{};
    memset(linkMemo, 0, sizeof linkMemo);
    COMM_ST *c = manage.comm;
    pErrorDetectLogSnmp = c ? c->tErrorDetectLogSnmp : nullptr;
    pErrorCountSnmp = c ? &c->tErrorCountSnmp : nullptr;
    snmpTrapCableWarn = c ? c->snmp_trap_cable_warn : nullptr;
}

// Formatted from the fields as strftime would, without its reading of the
// time zone on every call; a text of 20 characters or more is empty.
void StatusErrorTimeText(char *out, const struct tm &t, int16_t infoDate)
{
    const int y = t.tm_year + 1900, m = t.tm_mon + 1, d = t.tm_mday;
    char text[64];
    const int n = infoDate == 2   ? snprintf(text, sizeof text, "%02d/%02d/%d", m, d, y)
                  : infoDate == 3 ? snprintf(text, sizeof text, "%02d/%02d/%d", d, m, y)
                                  : snprintf(text, sizeof text, "%d/%02d/%02d", y, m, d);
    const int length = n + snprintf(text + n, sizeof text - n, " %02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    // "2024/01/02 03:04:05" has 19 characters and fills a 20-byte buffer with its terminator. A
    // five-digit year would need one more, hence the empty text; out must hold 20 bytes.
    if (length >= 20)
        text[0] = 0;
    memcpy(out, text, strlen(text) + 1);
}

void StatusErrorLogAppend(T_ERROR_DETECT &check, int slot, int link)
{
    const T_STATUS_SDI &st = window0_status();
    if (st.logLog != 0)
        return;
    // Set before the copy, so the entry carries it too; while it is 1, the callers append only on
    // a difference.
    check.flag = 1;
    T_ERROR_COUNT &n = *pErrorCount;
    const bool stop = st.logMode == 1;
    if (!stop || n.logPt < ERROR_LOG_COUNT) {
        // A log that stopped full goes on at its start when switched to
        // overwriting.
        uint16_t i = n.logCount;
        if (i >= ERROR_LOG_COUNT) {
            i = 0;
            n.loopFlag = 1;
        }
        pErrorDetectLog[i] = check;
        // The entry must be complete before the counters announce it.
        release();
        i++;
        if (n.logPt < ERROR_LOG_COUNT)
            n.logPt++;
        // In stop mode logCount stays at ERROR_LOG_COUNT, one past the last entry; in overwrite
        // mode it wraps to 0.
        if (i >= ERROR_LOG_COUNT) {
            i = stop ? ERROR_LOG_COUNT : 0;
            if (!stop)
                n.loopFlag = 1;
        }
        n.logCount = i;
    }
    // Also done when a full, stopped log took no entry, so the same change is not tried again in
    // every pass.
    pBackupDetect_Log[slot][link] = check;
}

void StatusErrorSnmpAppend(const T_ERROR_DETECT &check, int slot, int link, bool sdi, int16_t cable)
{
    COMM_ST &c = *manage.comm;
    // The flag is 1 for as long as the ring and its index are being written, with fences keeping
    // those stores between setting and clearing it.
    c.snmp_trap_semaphore = 1;
    release();
    const uint16_t i = pErrorCountSnmp->logCount % SNMP_LOG_COUNT;
    // One slot stays free, so that equal positions mean empty and not full. With snmp_trap_pos at
    // 0 and i at the last slot, the next index would be 0, and the record is dropped.
    if ((i + 1u) % SNMP_LOG_COUNT != c.snmp_trap_pos) {
        pErrorDetectLogSnmp[i] = check;
        if (sdi)
            snmpTrapCableWarn[i] = cable;
        release();
        pErrorCountSnmp->logCount = (uint16_t)((i + 1) % SNMP_LOG_COUNT);
    }
    release();
    c.snmp_trap_semaphore = 0;
    // Kept even when the ring was full, so a dropped record is not sent later unless something
    // changes again.
    pBackupDetect_Snmp[slot][link] = check;
}

SdiFormatVerdict SdiFormatRecognise(int slot, int link, uint16_t format, uint16_t other, uint16_t signal)
{
    const T_SDI_CONFIG &c = sdi_config(slot);
    const uint16_t UNKNOWN = 31 << 10;
    // Link A's signal bit is 0x10 and link B's 0x1000. This is the one refusal reported as not
    // unknown, which lets link_verdict tell a missing signal from a refused format.
    if (!(signal & (link == 1 ? 0x1000 : 0x10)))
        return {UNKNOWN, false, true};
    const bool single = c.linkFormat == 0 || is_3g_format(c.linkFormat);
    // A pair needs both signal bits, and both links must agree in code and rate (bits 10-15);
    // lower bits may differ.
    if (!single && ((signal & 0x1010) != 0x1010 || ((format ^ other) & 0xFC00)))
        return {UNKNOWN, true, true};
    Recognition g{(uint16_t)(format & 0xFC00), c.iPsfSelect, false};
    if (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == BOARD_3G_SDI) {
        recognise_3g(g, slot, link, c);
        // A lock reading of 1 refuses the signal, whatever the format rules said.
        if (manage.lk_slot_ch[slot][link] == 1)
            g.accepted = false;
    } else {
        recognise_sdi(g, c);
    }
    if (!g.accepted)
        return {UNKNOWN, true, true};
    // Bit 0 carries PsF: code 17 accepted as PsF at rate 0 becomes 0x4400 | 1 = 0x4401.
    return {(uint16_t)(g.format | (g.psf != 0 ? 1 : 0)), false, false};
}

void StatusErrorCheck(void)
{
    const time_t now = StatusErrorClock();
    // Any difference counts as a new second, including a clock set back. The counter below runs
    // even when the tables are not there yet.
    const bool newSecond = now != tm_pre;
    if (newSecond) {
        tm_pre = now;
        manage.lcd_auto_off_counter++;
    }
    if (!errTbl || !manage.comm)
        return;
    // Must come before the slots are checked: eye_check compares each link with the source chosen
    // here.
    eye_select();
    const int16_t infoDate = last_mem->lstSystem.infoDate;
    PassTexts &texts = passTexts;
    if (texts.second != now || texts.infoDate != infoDate || texts.zone != timezone) {
        struct tm local;
        localtime_r(&now, &local);
        texts = PassTexts{};
        StatusErrorTimeText(texts.date, local, infoDate);
        char hms[64];
        snprintf(hms, sizeof hms, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        // At most 19 bytes are copied into a zeroed 20-byte field, so the text stays terminated.
        memcpy(texts.hms, hms, std::min(strlen(hms) + 1, sizeof texts.hms - 1));
        texts.second = now;
        texts.infoDate = infoDate;
        texts.zone = timezone;
    }
    // Reset for each pass; a link that is checked before any length was read hands 0 to the SNMP
    // append.
    passCable = 0;
    for (int s = 0; s < 4; s++) {
        const int type = board_type(s);
        if (type == BOARD_SDI)
            check_sdi_slot(s, texts);
        else if (type == BOARD_MPEG)
            check_mpeg_slot(s, texts);
        else if (type == BOARD_AUDIO_LOUD)
            check_audio_slot(s, texts);
    }
    if (!newSecond)
        return;
    // Runs after the slots, so the pass that notices the new second still counts towards the one
    // being closed.
    StatusError1s();
    if (!manage.update_enable)
        snmp_trap_request(SNMP_TRAP_ERROR_LOG);
}

void StatusError1s(void)
{
    uint16_t out = 0;
    for (int s = 0; s < 4; s++) {
        if (board_type(s) == BOARD_SDI) {
            // Each slot has two output bits, link A at 2 x slot and link B above it: slot 1 uses
            // bits 2 and 3.
            summarise_sdi_link(s, 0, out, 2 * s);
            summarise_sdi_link(s, 1, out, 2 * s + 1);
        } else if (board_type(s) == BOARD_MPEG && c_core_act_mpeg_is_enable_event_log((short)s)) {
            // An event in the second, the unknown format aside.
            T_ERROR_DETECT &p = pErrorDetect1s[s][0];
            p.statusFlag = (p.event_mpeg.error.all & ~2u) != 0;
        }
    }
    // Has to follow the summary, because the print records copy the statusFlag and the counts it
    // has just updated.
    for (int w = 0; w < 4; w++)
        print_record(w);
    memset(flgLog, 1, sizeof flgLog);
    c_core_rmt_err_out(out);
}

// ---- clears ------------------------------------------------------------------------

namespace {

void clear_errors(T_ERROR_DETECT &r)
{
    r.error.group.error = 0;
    r.eye.all = 0;
    memset(r.count, 0, sizeof r.count);
    if (edition(EDITION_TIMECODE))
        r.timecode.all = 0;
}

// The two kept records are cleared along with the live ones, so an error that is still there
// differs from them in the next pass and is reported anew.
void clear_link(int slot, int link)
{
    clear_errors(pErrorDetectCheck[slot][link]);
    clear_errors(pErrorDetect1s[slot][link]);
    clear_errors(pBackupDetect_Log[slot][link]);
    clear_errors(pBackupDetect_Snmp[slot][link]);
}

void clear_unit_events(T_ERROR_DETECT &r)
{
    r.event_mpeg.error.all = 0;
    memset(r.event_audio.error.word, 0, sizeof r.event_audio.error.word);
    r.event_audio.unlock = 0;
    r.event_audio.relslot = 0;
}

}  // namespace

void StatusErrorClearAll(void)
{
    if (!errTbl)
        return;
    for (PRESET_DATA_ST &w : last_mem->lstPresetData)
        w.pstStatSdi.logVar = 0;
    T_ERROR_COUNT &n = *pErrorCount;
    // Only the counters and the flag are reset here; the old entries stay in the log's memory
    // until they are overwritten.
    n.countV = n.count1s = 0;
    n.logCount = n.logPt = 0;
    n.loopFlag = 0;
    for (int s = 0; s < 4; s++)
        for (int l = 0; l < 2; l++) {
            // Makes the next check append the present state as the first entry of the emptied log.
            pErrorDetectCheck[s][l].flag = 0;
            clear_link(s, l);
        }
    for (int s = 0; s < 4; s++) {
        pErrorDetectPrint[s].error.group.error = 0;
        pErrorDetectPrint[s].timecode.all = 0;
        clear_unit_events(pErrorDetectCheck[s][0]);
        clear_unit_events(pErrorDetect1s[s][0]);
        clear_unit_events(pBackupDetect_Log[s][0]);
        clear_unit_events(pBackupDetect_Snmp[s][0]);
    }
}

// Empties the log but leaves the error bits, counters and kept records alone. The cleared flags
// make each checked link write its present state again.
void StatusErrorClearLogOnly(short)
{
    if (!errTbl)
        return;
    for (PRESET_DATA_ST &w : last_mem->lstPresetData)
        w.pstStatSdi.logVar = 0;
    pErrorCount->logCount = pErrorCount->logPt = 0;
    for (int s = 0; s < 4; s++)
        pErrorDetectCheck[s][0].flag = pErrorDetectCheck[s][1].flag = 0;
}

void StatusErrorClear(short window)
{
    if (!errTbl || window < 0 || window > 3)
        return;
    // A window without input has no link to clear.
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0 || slot > 3)
        return;
    // 2 stands for both links, 0 or 1 for a single one.
    const short a = GetAb(window, 1);
    for (short l = 0; l < 2; l++)
        if (a == 2 || a == l) {
            Sdi2AbErrorClear(window, l);
            clear_link(slot, l);
        }
    // Other windows showing the same slot are cleared too when they show the same link or both;
    // otherwise they would keep the old errors until the next summary.
    for (short r = 0; r < 4; r++) {
        const short ab = GetAb(r, 1);
        if (c_core_act_aud_return_module(r) == slot && (ab == a || ab == 2)) {
            pErrorDetectPrint[r].error.group.error = 0;
            pErrorDetectPrint[r].timecode.all = 0;
        }
    }
}

void StatusNetQ_ErrorClear(void)
{
    if (!errTbl)
        return;
    for (PRESET_DATA_ST &w : last_mem->lstPresetData)
        w.pstStatSdi.netQlogVar = 0;
    // With flag at 0, the next check with an accepted signal writes a Net-Q entry even if the
    // counts have not changed.
    for (int s = 0; s < 4; s++)
        pQ_CountErrorCheck[s][0].flag = pQ_CountErrorCheck[s][1].flag = 0;
    pErrorCount->netQ_Count = pErrorCount->netQ_Pt = 0;
}

void StatusNetQstatus_ErrorClear(void)
{
    if (!errTbl)
        return;
    for (PRESET_DATA_ST &w : last_mem->lstPresetData)
        w.pstStatSdi.netQstatusVar = 0;
    pErrorCount->netStatusQ_Count = pErrorCount->netStatusQ_Pt = 0;
}

void CmDataFlagClear(void)
{
    if (!errTbl)
        return;
    for (int s = 0; s < 4; s++)
        for (int l = 0; l < 2; l++)
            clear_cm_data(s, l);
}

uint8_t GetKamFormat(uint16_t videoFormat)
{
    // True for 0xA800 (code 10 at rate 1), but false for 0x2800 (rate 0) and 0xA801 (PsF).
    // link_verdict keeps timecode errors for these formats only.
    const int code = format_code(videoFormat);
    const bool rate = videoFormat & 0x8000, psf = videoFormat & 1;
    return (code == 10 && rate && !psf) || (code == 12 && !psf) || (code >= 22 && code <= 27);
}

// Every 304 ms: the live temperature and cable-length readings of one SDI
// unit, slots in turn; the field-frequency pass in editions 9 and 15.
void interval300ms(void)
{
    // One slot per call keeps the work of a call small; a full round takes four calls, about 1.2
    // seconds.
    static short slot;
    T_DEBUG *d = reinterpret_cast<T_DEBUG *>(manage.shmaddr_cal);
    if (d && c_core_act_aud_get_id(slot) == BOARD_SDI) {
        T_AD_DATA &ad = d->tAdData[slot];
        ad.temp = p_cal_temp(slot);
        ad.adHdCli[0] = p_cal_ach_hd_cli(slot);
        ad.adSdCli[0] = p_cal_ach_sd_cli(slot);
        ad.adHdCli[1] = p_cal_bch_hd_cli(slot);
        ad.adSdCli[1] = p_cal_bch_sd_cli(slot);
    }
    // Outside the condition, so the turn moves on past slots that hold no SDI unit.
    slot = (short)((slot + 1) % 4);
    if (GetSoSelect() == 9 || GetSoSelect() == 15)
        SoMirelFreqDetectMake();
}

void PictureCsLogInit(void) { PictureCsLogClear(); }

// The caption detection log empties; its entries stay until overwritten.
void PictureCsLogClear(void)
{
    for (auto &w : last_mem->lstPresetData)
        w.pstPicture.csLogVar = 0;
    // The null test allows a call before StatusErrorInit; the windows' positions and the detector
    // are reset in any case.
    if (pErrorCount)
        pErrorCount->csLog_Count = pErrorCount->csLog_Pt = 0;
    CcJpCsDetectClear();
}
