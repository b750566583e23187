// The DVB-ASI and ISDB-T error pages and the bit-rate page of an MPEG input,
// with the copies out of segment `mpeg` they draw from and the bar of the
// bit-rate pages.

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "QD_TaskMpegSub.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum : unsigned short { TITLE = 23, LABEL = 15, FAILED = 16, GREEN = 17, GOOD = 18, WARN = 19, OVER = 29 };
// PIDs are 13 bits wide, so the largest real one is 0x1FFF and 0xFFFF can mark an entry without a
// PID.
enum : uint16_t { NO_PID = 0xFFFF };

// Guards the array indexing below: slots run from 0 to 3, and the segment pointer must be set. A
// page that fails this test returns before it draws.
bool valid_slot(short slot) { return slot >= 0 && slot < 4 && pMpegData; }
// Makes no check of its own, so call it after valid_slot() has accepted the slot. The reference
// points into last_mem and is not a copy.
const T_MPEG_CONFIG &mpeg_config(short slot) { return last_mem->lstConfigInput[slot].pstMpegConfig; }

// One check row of the DVB-ASI page: its label, where its value stands, the
// error flag and the switch that turns it off (none: always on).
struct CheckRow {
    const char *label;
    short lx, vx, y;
    // Zero reads as NORMAL, any other value as ERROR.
    int32_t T_MPEG_ERROR::*flag;
    // The sense is inverted: 0 leaves the check on, and a nonzero value hides its result while the
    // label stays.
    int16_t T_MPEG_CONFIG::*onOff;
};
// TS_Sync_loss has to stay the first row: PrintStatusMpegError() recognises it by its address and
// stops after it when sync is lost.
const CheckRow CHECKS[] = {
    {"TS_Sync_loss", 192, 416, 74, &T_MPEG_ERROR::ts_sync_loss, nullptr},
    {"Sync_byte_error", 560, 816, 74, &T_MPEG_ERROR::sync_byte_error, &T_MPEG_CONFIG::syncByteError},
    {"Continuity", 192, 416, 106, &T_MPEG_ERROR::continuity, &T_MPEG_CONFIG::continuityError},
    {"PAT_error", 192, 416, 138, &T_MPEG_ERROR::pat_error, &T_MPEG_CONFIG::patError},
    {"PMT_error", 192, 416, 170, &T_MPEG_ERROR::pmt_error, &T_MPEG_CONFIG::pmtError},
    {"PID_error", 192, 416, 202, &T_MPEG_ERROR::pid_error, &T_MPEG_CONFIG::pidError},
    {"PCR_error", 192, 416, 234, &T_MPEG_ERROR::pcr_error, &T_MPEG_CONFIG::pcrError},
    {"PCR_accuracy", 560, 816, 234, &T_MPEG_ERROR::pcr_accuracy, &T_MPEG_CONFIG::pcrAccuracyError},
    {"Transport", 192, 416, 266, &T_MPEG_ERROR::transport, &T_MPEG_CONFIG::transportError},
    {"CRC_error", 192, 416, 298, &T_MPEG_ERROR::crc_error, &T_MPEG_CONFIG::crcError},
    {"PTS_error", 192, 416, 330, &T_MPEG_ERROR::pts_error, &T_MPEG_CONFIG::ptsError},
    {"CAT_error", 192, 416, 362, &T_MPEG_ERROR::cat_error, &T_MPEG_CONFIG::catError},
};

// One IIP check row of the ISDB-T page.
struct IipRow {
    const char *label;
    short y;
    int32_t ST_IIP_ERROR::*flag;
};
// The first five rows share their y with COUNTS, so a packet count and its verdict stand on one
// line. A change of y here needs the same change there.
const IipRow IIP_CHECKS[] = {
    {"Frm Packets", 74, &ST_IIP_ERROR::ts_frame_count},
    {"LA Packets", 106, &ST_IIP_ERROR::ts_layerA_count},
    {"LB Packets", 138, &ST_IIP_ERROR::ts_layerB_count},
    {"LC Packets", 170, &ST_IIP_ERROR::ts_layerC_count},
    {"LN Packets", 202, &ST_IIP_ERROR::ts_layerInval_count},
    {"Frm Continuity", 266, &ST_IIP_ERROR::iip_continuity_counter},
    {"CRC error (TMCC)", 298, &ST_IIP_ERROR::iip_crc_tmcc},
    {"CRC error (Branch)", 330, &ST_IIP_ERROR::iip_crc_net_info},
};

// The packet counts of the ISDB-T page.
struct CountRow {
    short y;
    uint32_t ST_TS_ANALYZE_PARAM::*count;
};
const CountRow COUNTS[] = {
    {74, &ST_TS_ANALYZE_PARAM::frm_packet},   {106, &ST_TS_ANALYZE_PARAM::layerA_packet},
    {138, &ST_TS_ANALYZE_PARAM::layerB_packet}, {170, &ST_TS_ANALYZE_PARAM::layerC_packet},
    {202, &ST_TS_ANALYZE_PARAM::layerInval_packet},
};

// A bit-rate row: label y, entry, whether it shows the periods, bar index,
// and the PID label's format (null: the plain label "TS").
struct RateRow {
    short y;
    // readBitRateInfo() walks this table too, so a named entry without a row here is neither drawn
    // nor copied out of the segment.
    T_MPEG_BITRATE T_MPEG_BITRATE_G::*entry;
    bool periods;
    // Tied to the label's y by y = 10 + 32 * bar: bar 4 belongs to y 138 and bar 11 to y 362. The
    // numbers skip where the page leaves lines free.
    int bar;
    const char *label;
};
const RateRow RATES[] = {
    {138, &T_MPEG_BITRATE_G::ts, false, 4, nullptr},
    {170, &T_MPEG_BITRATE_G::null, false, 5, "NULL  (%s)"},
    {202, &T_MPEG_BITRATE_G::nit, true, 6, "NIT   (%s)"},
    {234, &T_MPEG_BITRATE_G::cat, true, 7, "CAT   (%s)"},
    {266, &T_MPEG_BITRATE_G::pat, true, 8, "PAT   (%s)"},
    {362, &T_MPEG_BITRATE_G::pmt, true, 11, "PMT   (%s)"},
    {394, &T_MPEG_BITRATE_G::pcr, true, 12, "PCR   (%s)"},
    {426, &T_MPEG_BITRATE_G::video, false, 13, "VIDEO (%s)"},
    {458, &T_MPEG_BITRATE_G::audio, false, 14, "AUDIO (%s)"},
};

// The bar scales by `bitRateScale`; any other value: the first.
const BarScale SCALES[] = {{1, " 50%", "100%"}, {2, " 25%", " 50%"}, {5, " 10%", " 20%"}, {10, "  5%", " 10%"},
                           {50, "  1%", "  2%"}};

// Both tables are indexed by packet_length, which is a code from 0 to 2 and not a byte count;
// callers check the range first.
const char *const PACKET_SIZES[] = {"  188", "  204", "  208"};
const char *const PACKET_BYTES[] = {"188 Byte", "204 Byte", "208 Byte"};

} // namespace

// The factor stretches the bars, and the two texts name what half and full length then stand for.
// Index 2 has factor 5, so a full bar means 100 / 5 = 20% of the TS rate and half a bar 10%.
const BarScale &bar_scale(short bitRateScale)
{
    return bitRateScale >= 0 && bitRateScale <= 4 ? SCALES[bitRateScale] : SCALES[0];
}

// --- copies out of the segment -----------------------------------------------------------

void readDvbAsiErrorInfo(short slot, T_MPEG_ERROR *out)
{
    if (!valid_slot(slot))
        return;
    // no_signal belongs to the caller's record. The struct copy would overwrite it, so it is put
    // aside and restored, which also means the caller must have initialised it.
    const int32_t noSignal = out->no_signal;
    *out = pMpegData->dat[slot].error;
    out->no_signal = noSignal;
}

void readTsAnalyzeParam(short slot, ST_TS_ANALYZE_PARAM *out)
{
    // A bad slot leaves *out as it was, so the ISDB-T page zeroes its record before the call.
    if (valid_slot(slot))
        *out = pMpegData->control[slot].iipPacket.ts_analyze_param;
}

void readIipError(short slot, ST_IIP_ERROR *out)
{
    if (valid_slot(slot))
        *out = pMpegData->control[slot].iipPacket.iipError;
}

void readBitRateInfo(short slot, T_MPEG_BITRATE_G *out)
{
    if (!valid_slot(slot))
        return;
    const T_MPEG_BITRATE_G &in = pMpegData->dat[slot].bitRate;
    // Converts units on the way: bit/s becomes Mbit/s, and seconds become milliseconds for the two
    // cycle times. A rate of 4000000 comes out as 4.0, and a cycle of 0.1 as 100.
    for (const RateRow &r : RATES) {
        const T_MPEG_BITRATE &from = in.*r.entry;
        T_MPEG_BITRATE &to = out->*r.entry;
        to.name = from.name, to.pid = from.pid, to.stream_type = from.stream_type, to.layer = from.layer;
        to.rate = from.rate * 1e-6;
        to.max = from.max * 1000;
        to.ave = from.ave * 1000;
    }
    // The per-PID list takes the rate alone; max and ave of these entries keep whatever the caller
    // had in them.
    for (int i = 0; i < 128; i++) {
        const T_MPEG_BITRATE &from = in.allPid[i];
        T_MPEG_BITRATE &to = out->allPid[i];
        // An unused entry is reset field by field, so that a reused output record does not keep
        // the PID and rate of an earlier call.
        if (from.pid == NO_PID) {
            to.name = 0xFFFF, to.pid = to.stream_type = to.layer = NO_PID, to.rate = 0;
        } else {
            to.name = from.name, to.pid = from.pid, to.stream_type = from.stream_type, to.layer = from.layer;
            to.rate = from.rate * 1e-6;
        }
    }
}

// --- DVB-ASI status page ----------------------------------------------------------------------

void MainWindow::PrintStatusMpegError(short window)
{
    const short s = GetSlot(window);
    if (!valid_slot(s))
        return;
    const int asiFormat = getAsiFormat(s), version = getDeviceVersion(s);
    // Zeroed because readDvbAsiErrorInfo() reads no_signal from it before copying.
    T_MPEG_ERROR e{};
    readDvbAsiErrorInfo(s, &e);
    const T_MPEG_CONFIG &cfg = mpeg_config(s);

    charaParam(16, 10, 1, TITLE, "DVB-ASI STATUS", window, 1);
    charaParam(32, 74, 1, TITLE, "PRIORITY1", window, 1);
    charaParam(32, 234, 1, TITLE, "PRIORITY2", window, 1);
    charaParam(32, 426, 1, TITLE, "ETC", window, 1);
    for (const CheckRow &c : CHECKS)
        charaParam(c.lx, c.y, 1, LABEL, c.label, window, 1);
    charaParam(192, 426, 1, LABEL, "PCR JITTER", window, 1);
    charaParam(192, 458, 1, LABEL, "PACKET_SIZE", window, 1);
    if (version != 0)
        charaParam(192, 490, 1, LABEL, "ASI_FORMAT", window, 1);

    const bool synced = e.ts_sync_loss == 0;
    char jitter[16];
    snprintf(jitter, sizeof jitter, "%5d ns", e.pcr_jitter);
    // The size code means something only in a synced stream. The range test keeps an unexpected
    // code from indexing past the table; the text is then empty.
    const char *size = synced && e.packet_length >= 0 && e.packet_length <= 2 ? PACKET_SIZES[e.packet_length] : "";
    const char *format = !synced ? "" : asiFormat != 0 ? "BURST" : "PACKET";

    // Without an ASI signal the page keeps its labels and shows no values, so the labels must be
    // drawn before this point.
    if (pMpegData->control[s].dvbAsiStatus == 0)
        return;
    for (const CheckRow &c : CHECKS) {
        // Once sync is lost the other checks say nothing, so the loop ends after the first row.
        // The address comparison relies on c being a reference into CHECKS.
        if (&c != CHECKS && !synced)
            break;
        if (c.onOff && cfg.*c.onOff != 0)
            continue;
        const bool failed = e.*c.flag != 0;
        charaParam(c.vx, c.y, 1, failed ? FAILED : GOOD, failed ? "ERROR" : "NORMAL", window, 1);
    }
    // The jitter does not depend on sync, unlike the size and format texts, which are empty
    // without it.
    charaParam(416, 426, 1, GOOD, jitter, window, 1);
    charaParam(416, 458, 1, GOOD, size, window, 1);
    if (version != 0)
        charaParam(416, 490, 1, GOOD, format, window, 1);
}

// --- ISDB-T TS status page -------------------------------------------------------------------

void MainWindow::PrintStatusMpegIsdbError(short window)
{
    const short s = GetSlot(window);
    if (!valid_slot(s))
        return;
    T_MPEG_ERROR e{};
    readDvbAsiErrorInfo(s, &e);
    T_MPEG_BITRATE_G br{};
    readBitRateInfo(s, &br);
    const uint16_t iipDetected = pMpegData->dat[s].iipDetected;
    const uint16_t tmcc = pMpegData->control[s].iipPacket.isdbtInfo.TMCC_identifier;
    ST_TS_ANALYZE_PARAM counts{};
    readTsAnalyzeParam(s, &counts);
    ST_IIP_ERROR iip{};
    readIipError(s, &iip);
    const bool synced = e.ts_sync_loss == 0;
    // Verdicts need a synced stream that is ISDB-T and a check that is not switched off (0 means
    // on). Otherwise the rows keep their labels with empty texts.
    const bool checks = synced && getTs_is_Isdb(s) && mpeg_config(s).isdbtError == 0;

    charaParam(16, 10, 1, TITLE, "ISDB-T TS STATUS", window, 1);
    charaParam(32, 74, 1, LABEL, "Packet Size", window, 1);
    charaParam(32, 106, 1, LABEL, "TS Bit Rate", window, 1);
    charaParam(32, 170, 1, LABEL, "IIP Packet", window, 1);
    charaParam(32, 202, 1, LABEL, "ISDB-T Info", window, 1);
    charaParam(496, 42, 1, LABEL, "< Number of Packets >", window, 1);
    for (const IipRow &r : IIP_CHECKS)
        charaParam(512, r.y, 1, LABEL, r.label, window, 1);

    const bool knownSize = e.packet_length >= 0 && e.packet_length <= 2;
    // Code 1, the 204-byte packet, is the one shown as good; 188 and 208 are legible but in the
    // warning colour.
    charaParam(240, 74, 1, e.packet_length == 1 ? GOOD : WARN, knownSize ? PACKET_BYTES[e.packet_length] : "",
               window, 1);
    char rate[32] = "";
    if (synced)
        snprintf(rate, sizeof rate, "%2.4f%s", br.ts.rate, " Mbps");
    // The window is 500 bit/s either side of 32.507937 Mbps, the nominal ISDB-T transport stream
    // rate, with both ends excluded. A rate of 32.5080 passes and 32.5090 gets the warning colour.
    charaParam(240, 106, 1, br.ts.rate > 32.507437 && br.ts.rate < 32.508437 ? GOOD : WARN, rate, window, 1);
    charaParam(240, 170, 1, iipDetected != 0 ? GOOD : WARN, !synced ? "" : iipDetected != 0 ? "Detected" : "None",
               window, 1);
    charaParam(240, 202, 1, tmcc == 2 ? GOOD : WARN, !synced ? "" : tmcc == 2 ? "Detected" : "None", window, 1);

    for (const CountRow &c : COUNTS) {
        char text[24];
        snprintf(text, sizeof text, "(%4" PRIu32 ")", counts.*c.count);
        charaParam(736, c.y, 1, LABEL, text, window, 1);
    }
    for (const IipRow &r : IIP_CHECKS) {
        const int32_t flag = iip.*r.flag;
        // Three outcomes: 1 is an error, 0 is OK, and another value gives an empty text instead of
        // a verdict.
        const char *text = !checks ? "" : flag == 1 ? "Error" : flag == 0 ? "OK" : "";
        charaParam(864, r.y, 1, flag != 0 ? FAILED : GOOD, text, window, 1);
    }
}

// --- bit-rate page -----------------------------------------------------------------------------

void MainWindow::drawBar(int index, double value, short window, ST_DRAW_PARAM *p)
{
    const double v = value * p->scale;
    // The colour tells that the bar was cut: a scaled value above full scale would run past the
    // right edge.
    const unsigned short colour = v > p->fullScale ? OVER : GREEN;
    int width = 0;
    if (v > 0.00001) {
        // Without a full scale (no TS rate) the bar shows only that there is a rate.
        int len = 2;
        if (p->fullScale > 0) {
            // Length is the share of full scale times the factor. With 304 pixels, a rate of 4 at
            // factor 5 and a full scale of 32 gives 304 * 4 * 5 / 32 = 190. The limit is applied
            // to the double, before the cast to int.
            const double l = p->barLength * value * p->scale / p->fullScale;
            len = l >= p->barLength ? p->barLength : (int)l;
        }
        // Two pixels at least, so that a small but present rate stays visible; a rate of zero
        // keeps width 0.
        width = len < 2 ? 2 : len;
    }
    // The bar's centre lies half a pitch above the row line and it reaches a quarter pitch each
    // way, so a pitch of 32 gives a bar 16 high.
    const int yc = p->y + p->pitch * index - p->pitch / 2, q = p->pitch / 4;
    const int x0 = p->x + p->xOffset;
    lineParam((short)x0, (short)(yc - q + 2), (short)(x0 + width), (short)(yc + q + 2), 0, 0, colour, window, 1);
}

void MainWindow::PrintStatusMpegBitRate(short window)
{
    const short s = GetSlot(window);
    const short w = GetWindow(window);
    // Two different indexes are checked here: the slot selects the input's data, while w selects
    // the window's settings in window_data().
    if (!valid_slot(s) || w < 0 || w > 3)
        return;
    T_MPEG_BITRATE_G br{};
    readBitRateInfo(s, &br);
    const T_MPEG_CONFIG &cfg = mpeg_config(s);
    const BarScale &scale = bar_scale(window_data(w).pstMpegStatus.bitRateScale);
    const bool signal = pMpegData->control[s].dvbAsiStatus != 0;

    charaParam(16, 10, 1, TITLE, "BIT RATE DISPLAY (DECODE COMPONENT)", window, 1);
    charaParam(240, 74, 1, LABEL, "CYCLE", window, 1);
    charaParam(240, 106, 1, LABEL, "MAX(ms)", window, 1);
    charaParam(368, 74, 1, LABEL, "CYCLE", window, 1);
    charaParam(368, 106, 1, LABEL, "AVE(ms)", window, 1);
    charaParam(528, 74, 1, LABEL, "BIT RATE", window, 1);
    charaParam(528, 106, 1, LABEL, " (Mbps)", window, 1);
    charaParam(32, 330, 1, LABEL, "(DECODE)", window, 1);
    for (const RateRow &r : RATES) {
        const T_MPEG_BITRATE &e = br.*r.entry;
        char pid[8] = "----", label[24] = "TS";
        // The PID is shown in decimal when pidDisp is 1 and in hexadecimal otherwise: 8191 or
        // 1FFF. Without a signal or a PID the dashes remain.
        if (signal && e.pid != NO_PID)
            snprintf(pid, sizeof pid, cfg.pidDisp == 1 ? "%4d" : "%04X", e.pid);
        if (r.label)
            snprintf(label, sizeof label, r.label, pid);
        charaParam(32, r.y, 1, LABEL, label, window, 1);
    }
    if (signal) {
        // The TS rate is the full scale, so the bars show shares of the whole stream. At a factor
        // above 1 the bar of TS itself is cut at the edge and takes the OVER colour.
        ST_DRAW_PARAM p = {16, 10, 672, 96, br.ts.rate, 304, 32, scale.factor};
        for (const RateRow &r : RATES) {
            const T_MPEG_BITRATE &e = br.*r.entry;
            char max[24] = "", ave[24] = "", rate[24] = "";
            // An entry without a PID gets empty texts, so stale figures are not printed beside its
            // dashes.
            if (e.pid != NO_PID) {
                snprintf(max, sizeof max, "%6.0f", e.max);
                snprintf(ave, sizeof ave, "%6.0f", e.ave);
                snprintf(rate, sizeof rate, "%7.4f", e.rate);
            }
            if (r.periods) {
                charaParam(240, r.y, 1, GOOD, max, window, 1);
                charaParam(368, r.y, 1, GOOD, ave, window, 1);
            }
            charaParam(528, r.y, 1, GOOD, rate, window, 1);
        }
        for (const RateRow &r : RATES)
            drawBar(r.bar, (br.*r.entry).rate, window, &p);
    }
    charaParam(792, 74, 1, TITLE, scale.half, window, 1);
    charaParam(944, 74, 1, TITLE, scale.full, window, 1);
    // The frame must match the bars: it starts at 688 = 16 + 672 and ends at 992, which is 304
    // further on. The middle line at 840 is the half mark. It is drawn with or without a signal.
    static const short GRID[][4] = {
        {688, 96, 992, 96}, {688, 96, 688, 490}, {992, 96, 992, 116}, {840, 96, 840, 111}, {840, 96, 840, 490},
    };
    for (const auto &g : GRID)
        lineParam(g[0], g[1], g[2], g[3], 0, 0, WARN, window, 1);
}
