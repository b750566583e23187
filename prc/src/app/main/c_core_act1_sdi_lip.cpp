// Lip-sync (AV phase) measurement: each link's detector (thresholds, video
// line and sample window, test-pattern mode) and, about once a second while a
// lip-sync page is shown, the readout of the phase of each audio channel in
// frames and milliseconds.

#include "c_core_act1_sdi_lip.h"

#include <chrono>
#include <cstdio>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act1_sdi.h"
#include "c_core_act5_mpeg.h"
#include "c_core_usbio.h"

namespace {

// Programs the lip-sync detectors and turns their results into audio phase per channel.
// setLipSyncAll writes levels, video line and sample window from the slot's settings and input
// format. c_core_act_sdi_check_lipsync then raises a request on each link, waits briefly for
// ready, copies the channel records and drops the request. channel_phase converts each record to
// frames and milliseconds, and keeps the last in-range phase and its frame rate per slot, link and
// channel to fall back on.
const unsigned LINK_BLOCK[2] = {0x4C00, 0x5C00};
// Offsets within a link's block: the video line register of link B is 0x5C00 + 0x10 = 0x5C10.
const unsigned REG_CONTROL = 0x00, REG_READY = 0x04, REG_AUDIO_LEVEL = 0x06, REG_VIDEO_LEVEL = 0x0A,
               REG_LINE = 0x10, REG_FIRST_SAMPLE = 0x1A, REG_LAST_SAMPLE = 0x1C, REG_CYCLE = 0x40, REG_CHANNELS = 0x80;
const unsigned CHANNEL_STATUS[2] = {0x1118, 0x1218};
// The channel records (frame, line and flag words, one record every 8 bytes)
// lie side by side: the readout takes them in one block.
const unsigned RECORD_STRIDE = 8, RECORD_WORDS = 3;
const uint16_t REQUEST = 0x0001, PATTERN_MODE = 0x0002, CLEAR = 0x8000;
const int CHANNELS = 16;
// The last record is counted without its unused fourth word: 8 x 15 + 6 = 126 bytes.
const unsigned RECORDS_BYTES = RECORD_STRIDE * (CHANNELS - 1) + 2 * RECORD_WORDS;
// Marks a stored phase or rate as not yet set. Zero would not do, being a valid phase.
const double EMPTY = 1048575.0;

// The audio detection level by attenuation 0..31 dB: 16384 x 10^(-n/20),
// entry 9 as the unit is calibrated.
const uint16_t audioGeneralDetectLevel[32] = {16384, 14602, 13014, 11598, 10337, 9213, 8211, 7318, 6522, 5739, 5181,
                                              4617,  4115,  3667,  3269,  2913,  2596, 2314, 2062, 1838, 1638, 1460,
                                              1301,  1159,  1033,  921,   821,   731,  652,  581,  518,  461};

const struct {
    double fps;
    std::initializer_list<uint16_t> words;
} frame_rates[] = {
    {30, {0x000, 0x00A, 0x10A, 0x800, 0x80A, 0x900, 0x90A, 0xB00, 0xB0A}},
    {29.97, {0x001, 0x00B, 0x10B, 0x201, 0x801, 0x80B, 0x901, 0x90B, 0xB01, 0xB0B}},
    {25, {0x002, 0x00C, 0x10C, 0x202, 0x802, 0x80C, 0x902, 0x90C, 0xB02, 0xB0C}},
    {24, {0x004, 0x00E, 0x10E, 0x804, 0x80E, 0x904, 0x90E, 0x984, 0x98E, 0xB04, 0xB0E, 0xC84, 0xC8E}},
    {23.98, {0x005, 0x00F, 0x10F, 0x805, 0x80F, 0x905, 0x90F, 0x985, 0x98F, 0xB05, 0xB0F, 0xC85, 0xC8F}},
    {60, {0x106, 0xA06}},
    {59.94, {0x107, 0xA07}},
    {50, {0x108, 0xA08}},
};

// Active lines and first active line of the video detection line, by format row.
struct LineRows {
    // Rows first to last, both inclusive. In the sample table, active counts samples and start is
    // not used.
    int first, last, active, start;
};
const LineRows line_rows[] = {
    {0, 7, 540, 584},   {73, 74, 540, 584}, {13, 20, 720, 26}, {21, 21, 243, 27}, {23, 23, 243, 27},
    {22, 22, 288, 336}, {24, 24, 288, 336}, {25, 32, 540, 584}, {38, 45, 540, 584}, {59, 66, 540, 584},
    {69, 70, 540, 584},
};
// Active samples of the detection window, by format row.
const LineRows sample_rows[] = {{13, 20, 1280, 0}, {21, 24, 1440, 0}, {51, 53, 960, 0}, {71, 74, 2048, 0}};

bool is_slot(int slot) { return slot >= 0 && slot <= 3; }
bool is_link(int link) { return link == 0 || link == 1; }
const T_SDI_CONFIG &config(short slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }
// A slot outside 0-3 would yield the bare base address, so callers check the slot before using
// this.
uint32_t bus(short slot, unsigned addr) { return 0x800000u + get_slot_offset(slot) + addr; }

void write_register(short slot, unsigned addr, uint16_t value)
{
    if (!is_slot(slot))
        return;
    uint32_t v = value;
    (void)io_write(IO_AREA_DIRECT_WR, bus(slot, addr), 2, &v, 0);  // a failed send is printed there
}
uint16_t link_read(short slot, int link, unsigned reg) { return sdi_drv_read_register(slot, LINK_BLOCK[link] + reg, 0); }
void link_write(short slot, int link, unsigned reg, uint16_t v) { write_register(slot, LINK_BLOCK[link] + reg, v); }

// Read-modify-write of a link's control register.
void control_bits(short slot, int link, uint16_t bits, bool set)
{
    // Checked here because link indexes LINK_BLOCK below.
    if (!is_slot(slot) || !is_link(link))
        return;
    if (io_modify16(IO_AREA_DIRECT_RD, bus(slot, LINK_BLOCK[link] + REG_CONTROL), bits, set ? bits : 0, 0) < 0)
        printf("ERROR!:lip sync control(%d, %d)\n", slot, link);
}

int row_of(short slot, short link) { return GetFt2FmtInput(slot, link); }

// The first range holding the row wins, and field picks the column to return. Rows in no range get
// the caller's default.
int lookup(const LineRows *rows, size_t n, int row, int otherwise, int LineRows::*field)
{
    for (size_t i = 0; i < n; i++)
        if (row >= rows[i].first && row <= rows[i].last)
            return rows[i].*field;
    return otherwise;
}

double bakRtmp[4][2][CHANNELS], bakFrate[4][2][CHANNELS];
bool bak_ready = false;

void bak_init()
{
    if (bak_ready)
        return;
    for (auto &s : bakRtmp)
        for (auto &l : s)
            for (double &c : l)
                c = EMPTY;
    for (auto &s : bakFrate)
        for (auto &l : s)
            for (double &c : l)
                c = EMPTY;
    bak_ready = true;
}

// The phase of one channel from its frame and line words.
void channel_phase(LIPSYNC_DATA_ST &d, double &bak_r, double &bak_f, double Frate, double allLine, int cycle, int offset)
{
    const double Rtmp = d.line / allLine + d.frame + offset / 1000.0;
    // The first reading seeds the store even when it is out of range, so the EMPTY marker never
    // enters the result.
    if (bak_r == EMPTY)
        bak_r = Rtmp;
    if (bak_f == EMPTY)
        bak_f = Frate;
    double Rlip;
    // The range is half open: a cycle of 10 accepts -5 up to but not including 5. A cycle of 0,
    // which a failed register read also gives, accepts nothing and holds the stored value.
    if (Rtmp < -cycle / 2.0 || Rtmp >= cycle / 2.0) {
        // Out of the measurable range: the last good value stays on view.
        Rlip = bak_r;
        // The stored phase is converted with the rate it was measured at, so the milliseconds
        // shown do not shift when the format changes.
        Frate = bak_f;
        d.dispGreen = 1;
    } else {
        Rlip = bak_r = Rtmp;
        bak_f = Frate;
        d.dispGreen = 0;
    }
    d.Tlip = Rlip / Frate * 1000.0;
    d.Rlip = Rlip;
}

}  // namespace

unsigned get_slot_offset(short slot) { return is_slot(slot) ? slot_window(slot) : 0; }

uint16_t sdi_drv_read_register(short slot, unsigned addr, uint16_t cache)
{
    uint32_t v = 0;
    if (!is_slot(slot) || io_read(IO_AREA_DIRECT_RD, bus(slot, addr), 2, &v, cache) < 0)
        return 0;
    return (uint16_t)v;
}

long double c_core_act_sdi_get_frame_rate(uint16_t ft)
{
    // A word found in no list returns 0, which the readout takes as a sign to leave the phase
    // alone.
    for (const auto &r : frame_rates)
        for (uint16_t w : r.words)
            if (w == ft)
                return r.fps;
    return 0;
}

// Never returns 0, since unlisted words fall through to 1125; channel_phase divides by this value.
long double c_core_act_sdi_get_line_count(uint16_t ft)
{
    if (ft == 0x201)
        return 525;
    if (ft == 0x202)
        return 625;
    if ((ft >= 0x106 && ft <= 0x108) || (ft >= 0x10A && ft <= 0x10C) || ft == 0x10E || ft == 0x10F)
        return 750;
    return 1125;
}

void setLipSyncClear(short slot, int link) { control_bits(slot, link, CLEAR, true); }
void setLipSyncGx4720Mode(short slot, int link)
{
    // The slot is tested before control_bits does so, because config() indexes by it while the
    // argument is being built.
    if (is_slot(slot))
        control_bits(slot, link, PATTERN_MODE, config(slot).avPhase_select == 1);
}
void setRequestGetLipSync(int slot, int link) { control_bits((short)slot, link, REQUEST, true); }
void clearReqGetLipSync(short slot, int link) { control_bits(slot, link, REQUEST, false); }
int checkRequestGetLipSync(short slot, short link)
{
    // The link is tested here since it indexes LINK_BLOCK; a bad slot is caught by
    // sdi_drv_read_register, which returns 0.
    return is_link(link) ? link_read(slot, link, REG_CONTROL) & REQUEST : 0;
}
int isReadyToGetLipSync(short slot, short link) { return is_link(link) ? link_read(slot, link, REG_READY) & 1 : 0; }

void setLipSyncAudioDetectLevel(short slot, short link)
{
    if (!is_slot(slot) || !is_link(link))
        return;
    // The setting is a level in negative dB: -20 picks entry 20, 1638. Positive settings clamp to
    // entry 0 and those below -31 to entry 31.
    int n = -config(slot).avPhase_audio;
    n = n < 0 ? 0 : n > 31 ? 31 : n;
    link_write(slot, link, REG_AUDIO_LEVEL, audioGeneralDetectLevel[n]);
}

void setLipSyncVideoDetectLevel(short slot, short link)
{
    if (!is_slot(slot) || !is_link(link))
        return;
    // Percent mapped linearly onto 256 to 3760, with 0.5 added for rounding: 50 % gives 2008.
    const float r = (float)(config(slot).avPhase_video / 100.0);
    link_write(slot, link, REG_VIDEO_LEVEL, (uint16_t)(int)(r * 3504.0 + 256 + 0.5));
}

void setLipSyncVideoDetectLine(short slot, short link)
{
    if (!is_slot(slot) || !is_link(link))
        return;
    const int row = row_of(slot, link);
    const size_t n = sizeof line_rows / sizeof *line_rows;
    const int e = lookup(line_rows, n, row, 1080, &LineRows::active), d = lookup(line_rows, n, row, 42, &LineRows::start);
    const T_SDI_CONFIG &c = config(slot);
    const float p = (float)(c.avPhase_line / 100.0);
    const int value = c.avPhase_select == 1 ? (int)(e * 0.8 + d + 0.5) : (int)(d + e * (double)p + 0.5);
    // The line is published in the entry of channel 0 only, as it applies to the whole link.
    manage.comm->lipSync[slot][link][0].detect_line = (uint16_t)value;
    link_write(slot, link, REG_LINE, (uint16_t)value);
}

void setLipSyncVideoDetectSample(short slot, short link)
{
    if (!is_slot(slot) || !is_link(link))
        return;
    const int h = lookup(sample_rows, sizeof sample_rows / sizeof *sample_rows, row_of(slot, link), 1920, &LineRows::active);
    const T_SDI_CONFIG &c = config(slot);
    double a = 0.2, b = 0.8;
    // Outside pattern mode the window follows the settings. The right edge counts up to 99, so 99
    // means the full width and 79 means 0.8; with 1920 samples, 0.2 and 0.8 give 384 and 1536.
    if (c.avPhase_select != 1) {
        a = (float)(c.avPhase_left / 100.0);
        b = (float)(1 - (99 - c.avPhase_right) / 100.0);
    }
    link_write(slot, link, REG_FIRST_SAMPLE, (uint16_t)(int)(h * a + 0.5));
    link_write(slot, link, REG_LAST_SAMPLE, (uint16_t)(int)(h * b + 0.5));
}

// The line and sample window depend on the input's format row, so this has to run again after a
// format change as well as after a settings change.
void setLipSyncAll(short slot)
{
    if (!is_slot(slot))
        return;
    void (*const steps[])(short, short) = {
        [](short s, short l) { setLipSyncClear(s, l); }, setLipSyncAudioDetectLevel, setLipSyncVideoDetectLevel,
        setLipSyncVideoDetectLine, setLipSyncVideoDetectSample, [](short s, short l) { setLipSyncGx4720Mode(s, l); },
    };
    // A step is done on both links before the next one starts, with the clear first. The lambdas
    // only adapt functions taking an int link to the table's signature.
    for (auto step : steps)
        for (short link = 0; link < 2; link++)
            step(slot, link);
}

void c_core_act_sdi_check_lipsync(short slot)
{
    if (!is_slot(slot))
        return;
    bak_init();
    // The wait for ready is bounded by time over both links; a link not
    // ready keeps its request and is read by the next readout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LIPSYNC_READY_WAIT_MS);
    for (short link = 0; link < 2; link++) {
        const uint16_t ft = manage.ft_slot_ch[slot][link];
        const double Frate = (double)c_core_act_sdi_get_frame_rate(ft), allLine = (double)c_core_act_sdi_get_line_count(ft);
        const int cycle = (int16_t)link_read(slot, link, REG_CYCLE);
        const uint16_t status = sdi_drv_read_register(slot, CHANNEL_STATUS[link], 0);
        // A request still pending from an earlier readout is left standing, so its measurement is
        // picked up rather than asked for again.
        if (!checkRequestGetLipSync(slot, link))
            setRequestGetLipSync(slot, link);
        // Tested once before the timed loop, so link B still gets one check when link A has used
        // up the shared wait.
        bool ready = isReadyToGetLipSync(slot, link);
        while (!ready && std::chrono::steady_clock::now() < deadline)
            ready = isReadyToGetLipSync(slot, link);
        LIPSYNC_DATA_ST *ch = manage.comm->lipSync[slot][link];
        // Channel presence is refreshed even when the link is not ready; phase and flags then keep
        // their earlier values.
        for (int n = 0; n < CHANNELS; n++)
            ch[n].exist = (status >> n) & 1;
        if (!ready)
            continue;
        // The records come into the register image; a failed read ends the readout.
        const unsigned records = LINK_BLOCK[link] + REG_CHANNELS;
        if (setCache(slot, records, RECORDS_BYTES) < 0)
            return;
        const int offset = config(slot).avPhase_offset;
        for (int n = 0; n < CHANNELS; n++) {
            LIPSYNC_DATA_ST &d = ch[n];
            // The image is indexed in 16-bit words, hence the halving: channel 3 of link A is at
            // byte 0x4C98, word 0x264C.
            const uint16_t *rec = manage.inputSlotTop[slot] + (records + RECORD_STRIDE * n) / 2;
            // The casts keep the sign, as phases may be negative.
            d.frame = (int16_t)rec[0];
            d.line = (int16_t)rec[1];
            const uint16_t flags = rec[2];
            d.detect = flags & 1;
            d.refresh = flags & 2;
            // A format without a frame rate gives no phase: the last one stays.
            if (Frate != 0)
                channel_phase(d, bakRtmp[slot][link][n], bakFrate[slot][link][n], Frate, allLine, cycle, offset);
        }
        // Dropped only after the records are copied. The next readout finds the request clear and
        // raises a new one; the early exits above leave it set.
        clearReqGetLipSync(slot, link);
    }
}
