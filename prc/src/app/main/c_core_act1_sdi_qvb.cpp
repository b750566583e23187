// Net-Q monitor (see c_core_act1_sdi_qvb.h). The detector's set-up
// registers 0xC000-0xC01A, each built from the slot's settings; a check or
// detection setting of 0 means on.

#include "c_core_act1_sdi_qvb.h"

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
