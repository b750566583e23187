// Net-Q monitor (see c_core_act1_sdi_qvb.h). The detector's set-up
// registers 0xC000-0xC01A, each built from the slot's settings; a check or
// detection setting of 0 means on. The reader compares the detector's
// results with the slot's last logged state and appends the changes to the
// status-Q log.

#include "c_core_act1_sdi_qvb.h"

#include <atomic>
#include <cstring>

#include "QD_Error.h"
#include "c_core.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud.h"
#include "error_table.h"

unsigned char qvbAlarm[4][3];
unsigned char qvbAlarmFlag[4][3];

namespace {

using Cfg = T_SDI_CONFIG;

bool on(int16_t setting) { return setting == 0; }
uint16_t countdown(int16_t is179, int16_t margin) { return (uint16_t)((on(is179) ? 179 : 119) | (margin & 0xF) << 8); }
uint16_t duration(int16_t unused, int16_t d) { return on(unused) ? (uint16_t)((d & 0x1FF) << 7) : 0; }

// Detection bits of the audio modes: register bit, entry of netQ_AudioMode
// (M, 2M .. 8M = 0..7, S, 2S, 3S, 4S = 8..11, 3_0 12, 2_1 13, 3_1 14,
// 2_2 15, 3_2 16, 5_1 17, S_M 18, S_D 19, 5_1_S 20, 3_1_S 21, 3_2_S 22,
// 9M 23, 5S 24, ETC 25).
struct ModeBit {
    int bit, entry;
};
const ModeBit AUDIO_1[] = {{0, 14}, {1, 13}, {2, 12}, {3, 11}, {4, 10}, {5, 9},  {6, 8}, {7, 7},
                           {8, 6},  {9, 5},  {10, 4}, {11, 3}, {12, 2}, {13, 1}, {14, 0}};
const ModeBit AUDIO_2[] = {{5, 25},  {6, 24},  {7, 23},  {8, 22},  {9, 21},  {10, 20},
                           {11, 19}, {12, 18}, {13, 17}, {14, 16}, {15, 15}};
template <size_t N>
uint16_t audio_modes(const Cfg &c, const ModeBit (&bits)[N])
{
    uint16_t v = 0;
    for (const ModeBit &b : bits)
        if (on(c.netQ_AudioMode[b.entry]))
            v |= (uint16_t)(1u << b.bit);
    return v;
}

// Down-mix entries 1_r2, 1_2, 1_2r2, 0, UNUSED: their bit in each half.
const int DOWNMIX_BIT[5] = {3, 2, 1, 0, 4};

uint16_t video_detect(const Cfg &c)
{
    const uint16_t fmt = on(c.netQ_VideoPayload) ? 1 : 2, aspect = on(c.netQ_VideoAspect) ? 1 : 0;
    return (uint16_t)(fmt | fmt << 8 | aspect << 7 | aspect << 15);
}
uint16_t video_duration(const Cfg &c) { return duration(c.netQ_VideoPayloadUnused, c.netQ_VideoPayloadDuration); }
uint16_t audio_detect_1(const Cfg &c)
{
    return (uint16_t)(audio_modes(c, AUDIO_1) | (on(c.netQ_AudioModeUnused) ? 0x8000 : 0));
}
uint16_t audio_detect_2(const Cfg &c) { return audio_modes(c, AUDIO_2); }
uint16_t video_countdown(const Cfg &c) { return countdown(c.netQ_VideoCountdown179, c.netQ_VideoMargin); }
uint16_t audio_countdown(const Cfg &c) { return countdown(c.netQ_AudioCountdown179, c.netQ_AudioMargin); }
uint16_t audio_duration(const Cfg &c) { return duration(c.netQ_AudioModeUnused, c.netQ_AudioModeDuration); }
uint16_t downmix_detect(const Cfg &c)
{
    uint16_t v = 0;
    for (int e = 0; e < 5; e++)
        if (on(c.netQ_AudioDownMix[e]))
            v |= (uint16_t)(0x101u << DOWNMIX_BIT[e]);
    return v;
}
uint16_t q_trigger(const Cfg &c) { return (uint16_t)((c.netQ_Q_Bit & 0xF) << 12 | (c.netQ_Q_CounterMargin & 0xFF)); }
uint16_t q_countdown(const Cfg &c) { return countdown(c.netQ_Q_Countdown179, c.netQ_Q_Margin); }
uint16_t s_status(const Cfg &c)
{
    const int16_t *s = c.netQ_StatusSig;
    return (uint16_t)(((s[0] - 1) & 0xF) << 12 | ((s[1] - 1) & 0xF) << 8 | ((s[2] - 1) & 0xF) << 4);
}
uint16_t c_duration(const Cfg &c) { return (uint16_t)(c.netQ_DurationError & 0xFF); }

// The set-up registers in the order they are written.
struct SetupReg {
    int addr;
    uint16_t (*build)(const Cfg &);
};
const SetupReg SETUP[] = {
    {0xC000, video_detect},    {0xC002, video_duration},  {0xC004, audio_detect_1}, {0xC006, audio_detect_2},
    {0xC008, video_countdown}, {0xC00A, audio_countdown}, {0xC00C, audio_duration}, {0xC00E, downmix_detect},
    {0xC012, q_trigger},       {0xC014, q_countdown},     {0xC016, s_status},       {0xC01A, c_duration},
};

// ---- the reader ----

using Rec = T_QVB_ERROR_DETECT;

// The result registers in the order they are read; each read also refreshes
// the register image the Net-Q pages are drawn from.
const int RESULTS[] = {0xC020, 0xC030, 0xC022, 0xC032, 0xC024, 0xC034, 0xC028, 0xC038, 0xC02A, 0xC03A,
                       0xC040, 0xC026, 0xC036, 0xC044, 0xC046, 0xC048, 0xC054, 0xC056, 0xC058};
const int ERROR_A_1 = 0xC028, ERROR_B_1 = 0xC038, ERROR_A_2 = 0xC02A, ERROR_B_2 = 0xC03A, ERROR_C = 0xC040;

// The error bits a check setting of 1 ignores: in the links' first and
// second error registers (entries [0] link A, [1] link B) and in the
// comparison register (entry [2]).
struct ErrorCheck {
    int16_t (Cfg::*setting)[3];
    uint16_t link1, link2, comparison;
};
const ErrorCheck ERROR_CHECKS[] = {
    {&Cfg::netQ_ErrorChkDc, 0x0002, 0, 0},           // errDc
    {&Cfg::netQ_ErrorChkLine, 0x0001, 0, 0},         // errLine
    {&Cfg::netQ_ErrorChkError, 0, 0x8000, 0},        // errCorrection
    {&Cfg::netQ_ErrorChkContinuity, 0, 0x4000, 0},   // errContinuity
    {&Cfg::netQ_ErrorChkVideo, 0, 0x3E00, 0},        // video, aspect, their next, video countdown
    {&Cfg::netQ_ErrorChkAudio, 0, 0x01F0, 0x01E0},   // audio, down-mix, their next; audio countdown
    {&Cfg::netQ_ErrorChkQ, 0, 0x000C, 0x0018},       // Q counter, Q countdown; Q trigger
    {&Cfg::netQ_ErrorChkEcc, 0, 0x0002, 0},          // errEcc
    {&Cfg::netQ_ErrorChkCs, 0, 0x0001, 0},           // errCs
    {&Cfg::netQ_ErrorChkStation, 0, 0, 0x0400},      // errStationCode
    {&Cfg::netQ_ErrorChkDateTime, 0, 0, 0x0200},     // errDateTime
    {&Cfg::netQ_ErrorChkStatus, 0, 0, 0x0007},       // status signals A, B, C
};
uint16_t mask_link(const Cfg &c, int link, uint16_t v, uint16_t ErrorCheck::*bits)
{
    for (const ErrorCheck &e : ERROR_CHECKS)
        if ((c.*e.setting)[link] == 1)
            v &= (uint16_t)~(e.*bits);
    return v;
}

// The fields of a log record that belong to one link.
struct LinkFields {
    int16_t Rec::*signal, Rec::*packet;
    uint16_t Rec::*error1, Rec::*error2;
};
const LinkFields LINKS[2] = {
    {&Rec::logSignalA, &Rec::logPacketA, &Rec::qvbErrorA_1, &Rec::qvbErrorA_2},
    {&Rec::logSignalB, &Rec::logPacketB, &Rec::qvbErrorB_1, &Rec::qvbErrorB_2},
};
const int CH_COMPARISON = 2;
void copy_channel(int ch, const Rec &from, Rec &to)
{
    if (ch == CH_COMPARISON) {
        to.logSignalC = from.logSignalC;
        to.qvbErrorC = from.qvbErrorC;
        return;
    }
    const LinkFields &f = LINKS[ch];
    to.*f.signal = from.*f.signal;
    to.*f.packet = from.*f.packet;
    to.*f.error1 = from.*f.error1;
    to.*f.error2 = from.*f.error2;
}

// One pass's view of a slot: [0] link A, [1] link B, [2] the comparison.
struct Pass {
    Rec data;          // the new state, in the log record's fields
    bool checked[3];   // netQ_ChkChannel 0: the channel is monitored
    bool b39ok[3];     // errorB39Flag 0: signal, packet and monitored (comparison: monitored)
    bool signalok[3];  // errorSignalChkFlag 0: signal and monitored
};

bool link_changed(const Pass &p, const Rec &bak, int k)
{
    const LinkFields &f = LINKS[k];
    if (!p.checked[k])
        return false;
    if (bak.*f.signal != p.data.*f.signal)
        return true;
    if (p.data.*f.signal != 0)
        return false;
    if (bak.*f.packet != p.data.*f.packet)
        return true;
    return p.b39ok[k] && (bak.*f.error1 != p.data.*f.error1 || bak.*f.error2 != p.data.*f.error2);
}
bool comparison_changed(const Pass &p, const Rec &bak)
{
    if (!p.checked[0] || !p.checked[1] || !p.checked[2])
        return false;
    if (p.data.logSignalC == 1)
        return bak.logSignalC != 1;
    if (p.data.logPacketA == 0 || p.data.logPacketB == 0)
        return false;
    return bak.logSignalC != p.data.logSignalC || bak.qvbErrorC != p.data.qvbErrorC;
}

// Window 0's log mode: 0 overwrites the oldest record when full, 1 stops.
const int16_t QLOG_OVERWRITE = 0, QLOG_STOP = 1;

// Appends the channel's record at netStatusQ_Count; false when the mode
// writes none. A count left at the end of the ring by stop mode restarts at
// 0 in overwrite mode: no record is ever written past the ring.
bool append(T_ERROR_TABLE &err, short inputNo, short window, int ch, const Rec &data)
{
    const int16_t mode = last_mem->lstPresetData[0].pstStatSdi.qlogMode;
    T_ERROR_COUNT &n = err.tErrorCount[0];
    unsigned c = n.netStatusQ_Count, p = n.netStatusQ_Pt;
    if (mode != QLOG_OVERWRITE && mode != QLOG_STOP)
        return false;
    if (c >= ERROR_LOG_COUNT) {
        if (mode != QLOG_OVERWRITE)
            return false;
        c = 0;
    }
    if (mode == QLOG_STOP && p >= ERROR_LOG_COUNT)
        return false;
    Rec &e = err.tQvbErrorLog[c];
    const int16_t ich = last_mem->lstPresetData[window].pstWfm.inputCh;
    const T_ERROR_DETECT &now = err.tErrorDetectCheck[inputNo][ich == 1 ? 1 : 0];
    e.slot = inputNo;
    const size_t len = strnlen(now.time, sizeof e.time - 1);
    memcpy(e.time, now.time, len);
    e.time[len] = '\0';
    e.ch = (int16_t)ch;
    copy_channel(ch, data, e);
    copy_channel(ch, data, err.tBakQvbErrorLog[inputNo]);
    c++;
    if (p < ERROR_LOG_COUNT)
        p++;
    if (c >= ERROR_LOG_COUNT)
        c = mode == QLOG_OVERWRITE ? 0 : ERROR_LOG_COUNT;
    // The display program reads the ring without locks: the record is
    // complete before the counters expose it.
    std::atomic_thread_fence(std::memory_order_release);
    n.netStatusQ_Count = (uint16_t)c;
    n.netStatusQ_Pt = (uint16_t)p;
    return true;
}

void update_alarms(const Pass &p, short inputNo)
{
    const Rec &d = p.data;
    const bool holds[3] = {
        p.signalok[0] && (d.logPacketA == 0 || d.qvbErrorA_1 != 0 || d.qvbErrorA_2 != 0),
        p.signalok[1] && (d.logPacketB == 0 || d.qvbErrorB_1 != 0 || d.qvbErrorB_2 != 0),
        p.signalok[2] && p.b39ok[0] && p.b39ok[1] && p.b39ok[2] && d.qvbErrorC != 0,
    };
    for (int k = 0; k < 3; k++)
        if (holds[k]) {
            qvbAlarm[inputNo][k] = 1;
            qvbAlarmFlag[inputNo][k] = 255;
        } else if (qvbAlarmFlag[inputNo][k] == 0) {
            qvbAlarm[inputNo][k] = 0;
        }
}

// The window refreshes run as cycles 0, 1, 2, 3: a slot shown in several
// windows is read once per cycle, by its lowest-numbered window.
short loopCount = -1;
short bWindow[4] = {-1, -1, -1, -1};
bool first_of_cycle(short window, short inputNo)
{
    const short prev = loopCount;
    bool first = true;
    if (prev < 0 || prev > 3) {
        for (short &b : bWindow)
            b = -1;
    } else if (prev == window) {
        for (int i = 0; i < 4; i++)
            if (i != window)
                bWindow[i] = -1;
    } else {
        for (int i = (prev + 1) % 4; i != window; i = (i + 1) % 4)
            bWindow[i] = -1;
        for (int i = 0; i < window; i++)
            if (bWindow[i] == inputNo)
                first = false;
    }
    loopCount = window;
    bWindow[window] = inputNo;
    return first;
}

}  // namespace

void QvbInit(void)
{
    last_mem->lstSystem.soQvbKeylock = 0;
    manage.comm->soQvbKeylock_Network = 0;
    QvbLogClear();
}

void QvbLogClear(void)
{
    T_ERROR_TABLE *err = reinterpret_cast<T_ERROR_TABLE *>(manage.shmaddr_err);
    for (short s = 0; s < 4; s++) {
        if (err) {
            T_QVB_ERROR_DETECT &b = err->tBakQvbErrorLog[s];
            b.logSignalA = b.logSignalB = b.logSignalC = b.logPacketA = b.logPacketB = 0x7FFF;
            b.qvbErrorA_1 = b.qvbErrorA_2 = b.qvbErrorB_1 = b.qvbErrorB_2 = b.qvbErrorC = 0x7FFF;
        }
        for (int k = 0; k < 3; k++) {
            qvbAlarm[s][k] = 255;
            qvbAlarmFlag[s][k] = 0;
        }
        QvbInitSub(s);
    }
}

void QvbInitSub(short inputNo)
{
    if (inputNo < 0 || inputNo > 3 || c_core_act_aud_get_id(inputNo) != BOARD_SDI)
        return;
    const Cfg &c = last_mem->lstConfigInput[inputNo].pstSdiConfig;
    for (const SetupReg &r : SETUP)
        SdiDataWriteInput(r.addr, r.build(c), inputNo);
}

void GetQvbDataRead(short window)
{
    if (window < 0 || window > 3)
        return;
    const short inputNo = c_core_act_aud_return_module(window);
    if (!first_of_cycle(window, inputNo) || inputNo < 0)
        return;
    uint16_t reg[(0xC058 - 0xC020) / 2 + 1] = {};
    for (int a : RESULTS)
        reg[(a - 0xC020) / 2] = SdiDataReadInput(a, inputNo);
    auto result = [&](int a) { return reg[(a - 0xC020) / 2]; };
    T_ERROR_TABLE *err = reinterpret_cast<T_ERROR_TABLE *>(manage.shmaddr_err);
    if (!err)
        return;

    const Cfg &c = last_mem->lstConfigInput[inputNo].pstSdiConfig;
    Pass p{};
    Rec &d = p.data;
    d.qvbErrorA_1 = mask_link(c, 0, result(ERROR_A_1), &ErrorCheck::link1) & 0x3;
    d.qvbErrorA_2 = mask_link(c, 0, result(ERROR_A_2), &ErrorCheck::link2);
    d.qvbErrorB_1 = mask_link(c, 1, result(ERROR_B_1), &ErrorCheck::link1) & 0x3;
    d.qvbErrorB_2 = mask_link(c, 1, result(ERROR_B_2), &ErrorCheck::link2);
    d.qvbErrorC = mask_link(c, 2, result(ERROR_C), &ErrorCheck::comparison) & 0x7FF;
    d.logSignalA = err->tErrorDetect1s[inputNo][0].error.bit.sdiSignal;
    d.logSignalB = err->tErrorDetect1s[inputNo][1].error.bit.sdiSignal;
    d.logSignalC = d.logSignalA | d.logSignalB;
    d.logPacketA = (int16_t)flagAncPkt1_B39[inputNo][0];
    d.logPacketB = (int16_t)flagAncPkt1_B39[inputNo][1];
    for (int k = 0; k < 3; k++)
        p.checked[k] = c.netQ_ChkChannel[k] == 0;
    const int16_t signal[3] = {d.logSignalA, d.logSignalB, d.logSignalC};
    const int16_t packet[2] = {d.logPacketA, d.logPacketB};
    for (int k = 0; k < 3; k++) {
        p.signalok[k] = signal[k] == 0 && p.checked[k];
        p.b39ok[k] = k == CH_COMPARISON ? p.checked[k] : p.signalok[k] && packet[k] != 0;
    }

    if (last_mem->lstPresetData[0].pstStatSdi.qlogLog == 0) {
        const Rec &bak = err->tBakQvbErrorLog[inputNo];
        for (int k = 0; k < 2; k++)
            if (link_changed(p, bak, k))
                append(*err, inputNo, window, k, d);
        if (comparison_changed(p, bak))
            append(*err, inputNo, window, CH_COMPARISON, d);
    }
    update_alarms(p, inputNo);
}
