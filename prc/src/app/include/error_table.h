#pragma once
// The error table: the whole of segment `err` (T_ERROR_TABLE) and the log
// records it holds. c_core's error check is the writer; the display program
// reads it for its status page and its error, Net-Q, status-Q and caption
// logs. COMM_ST embeds T_ERROR_DETECT and T_ERROR_COUNT for the SNMP ring.
//
// Records kept per input link are [4][2]: input slot 0..3, link 0 (A) or 1 (B).
// Flag words are unions of the whole word (`all`) and its bit views; bit 0 is
// the least significant bit.

#include <cstddef>
#include <cstdint>

#define ERROR_LOG_COUNT 5000   // entries of every ring of the table

// Audio-unit errors of one interval: each word a mask of the unit's 16
// channels, bit n = channel n+1.
union UN_AUDIO_ERROR {
    uint16_t word[7];
    struct {
        uint16_t valid;    // validity
        uint16_t crc;      // channel-status CRC
        uint16_t clip;
        uint16_t mute;
        uint16_t over;     // level over
        uint16_t parity;
        uint16_t codevio;  // code violation
    } elem;
};
static_assert(sizeof(UN_AUDIO_ERROR) == 14, "UN_AUDIO_ERROR");

// Audio-unit event of one interval (audio units only).
struct T_EVENT_AUDIO {
    UN_AUDIO_ERROR error;  // limited to the channels in chmask
    uint16_t unlock;       // always 0
    int16_t relslot;       // slot whose embedded audio is measured, -1: own AES inputs
    int16_t chmask;        // channels that count: -1 all 16, 0xFF00 upper 8, else lower 8
};
static_assert(sizeof(T_EVENT_AUDIO) == 20, "T_EVENT_AUDIO");
static_assert(offsetof(T_EVENT_AUDIO, unlock) == 14, "T_EVENT_AUDIO.unlock");
static_assert(offsetof(T_EVENT_AUDIO, relslot) == 16, "T_EVENT_AUDIO.relslot");
static_assert(offsetof(T_EVENT_AUDIO, chmask) == 18, "T_EVENT_AUDIO.chmask");

// MPEG-unit error word.
union UN_MPEG_ERROR {
    uint32_t all;
    struct {
        uint32_t detect : 1;            // stream lost
        uint32_t unknown : 1;
        uint32_t sync_byte : 1;
        uint32_t sync_loss : 1;
        uint32_t continuity : 1;
        uint32_t pat : 1;
        uint32_t pid : 1;
        uint32_t pmt : 1;
        uint32_t transport : 1;
        uint32_t crc : 1;
        uint32_t pts : 1;
        uint32_t cat : 1;
        uint32_t no_signal : 1;
        uint32_t pcr : 1;
        uint32_t pcr_accuracy : 1;
        uint32_t iip_cycle : 1;
        uint32_t iip_crc_tmcc : 1;
        uint32_t iip_crc_net : 1;
        uint32_t iip_cc : 1;
        uint32_t iip_ts : 1;
        uint32_t iip_scramble : 1;
        uint32_t ts_packet_count : 1;
        uint32_t ts_layer_n_count : 1;
        uint32_t ts_layer_a_count : 1;
        uint32_t ts_layer_b_count : 1;
        uint32_t ts_layer_c_count : 1;
        uint32_t ts_frame_count : 1;
        uint32_t : 2;                   // bits 27-28 not used
        uint32_t pid_ts : 1;
        uint32_t pid_v : 1;
        uint32_t pid_a : 1;
    } bit;
};
static_assert(sizeof(UN_MPEG_ERROR) == 4, "UN_MPEG_ERROR");

// MPEG-unit event of one interval (MPEG units only). The PID-change records
// are always returned cleared.
struct T_EVENT_MPEG {
    struct {
        uint16_t pid;
        uint8_t changed;
    } ts, video, audio;
    UN_MPEG_ERROR error;
};
static_assert(sizeof(T_EVENT_MPEG) == 16, "T_EVENT_MPEG");
static_assert(offsetof(T_EVENT_MPEG, ts) == 0, "T_EVENT_MPEG.ts");
static_assert(offsetof(T_EVENT_MPEG, video) == 4, "T_EVENT_MPEG.video");
static_assert(offsetof(T_EVENT_MPEG, audio) == 8, "T_EVENT_MPEG.audio");
static_assert(offsetof(T_EVENT_MPEG, error) == 12, "T_EVENT_MPEG.error");

// Position of each error kind's counter in T_ERROR_DETECT::count.
namespace error_count {
enum : int {
    crcY, crcC, edh, trsPos, trsCode, reserved, lineNumber, ancCheckSum,
    ancParity, gamut, compGamut, levelY, levelC, freeze, black, audioBch,
    audioParity, audioContinuity, audioPosition, dualDelay,
    kinds
};
}

// One error event or error state of an input link.
struct T_ERROR_DETECT {
    // Check record: 1 once this state is in the event log, 0 logs it again.
    // Log entries carry 1.
    uint8_t flag;
    // Format word: bits 10-14 format code (31 unknown), bit 15 the 1000/1001
    // rate, bit 0 PsF; 0 without signal.
    uint16_t videoFormat;
    char time[32];           // date and time or timecode text, NUL-terminated
    uint8_t statusFlag;      // per-second status; MPEG: 1 = event error in the second
    uint8_t eyeStatusFlag;   // per-second eye status
    union {
        uint32_t all;
        struct {
            uint32_t audioPosition : 1;
            uint32_t audioContinuity : 1;
            uint32_t audioParity : 1;
            uint32_t audioBch : 1;
            uint32_t black : 1;
            uint32_t freeze : 1;
            uint32_t levelC : 1;
            uint32_t levelY : 1;
            uint32_t compGamut : 1;
            uint32_t gamut : 1;
            uint32_t ancParity : 1;
            uint32_t ancCheckSum : 1;
            uint32_t cableWarning : 1;
            uint32_t cableError : 1;
            uint32_t lineNumber : 1;
            uint32_t reserved : 1;
            uint32_t trsCode : 1;
            uint32_t trsPos : 1;
            uint32_t edh : 1;
            uint32_t edhFound : 1;   // SD link carries no EDH packet
            uint32_t crcC : 1;
            uint32_t crcY : 1;
            uint32_t dualDelay : 1;
            uint32_t : 1;
            uint32_t sdiFormat : 1;  // format unknown
            uint32_t sdiSignal : 1;  // no signal
            uint32_t : 6;
        } bit;
        struct {
            uint32_t error : 23;     // bits 0-22
            uint32_t : 1;
            uint32_t signal : 2;     // sdiFormat, sdiSignal
            uint32_t : 6;
        } group;
    } error;
    union {
        uint8_t all;
        struct {
            uint8_t missing : 1;
            uint8_t duplicate : 1;
            uint8_t skip : 1;
            uint8_t drop : 1;
            uint8_t : 3;
            uint8_t flag : 1;
        } bit;
        struct {
            uint8_t error : 4;       // missing .. drop
            uint8_t : 4;
        } group;
    } timecode;
    uint32_t count[20];      // per error kind, indexed by error_count
    union {
        uint8_t all;
        struct {
            uint8_t ref : 2;         // input slot
            uint8_t sdi : 1;         // link B
            uint8_t : 5;
        } bit;
    } input;
    union {
        uint16_t all;
        struct {
            uint16_t ch1 : 1, ch2 : 1, ch3 : 1, ch4 : 1, ch5 : 1, ch6 : 1, ch7 : 1, ch8 : 1,
                     ch9 : 1, ch10 : 1, ch11 : 1, ch12 : 1, ch13 : 1, ch14 : 1, ch15 : 1,
                     ch16 : 1;
        } bit;
        struct {
            uint16_t g1 : 4, g2 : 4, g3 : 4, g4 : 4;
        } group;
    } audio;                 // embedded audio channels present
    union {
        uint16_t all;
        struct {
            uint16_t AP_EDH : 1, AP_EDA : 1, AP_IDH : 1, AP_IDA : 1, AP_UES : 1;
            uint16_t FF_EDH : 1, FF_EDA : 1, FF_IDH : 1, FF_IDA : 1, FF_UES : 1;
            uint16_t ANC_EDH : 1, ANC_EDA : 1, ANC_IDH : 1, ANC_IDA : 1, ANC_UES : 1;
            uint16_t reserved : 1;
        } bit;
    } edh;                   // EDH flags of the link
    union {
        uint32_t all;
        struct {
            uint32_t hdAmp : 1, hdTr : 1, hdTf : 1, hdTrTf : 1, hdT_Jit : 1, hdA_Jit : 1,
                     hdOverShoot : 1, hdUnderShoot : 1;
            uint32_t sdAmp : 1, sdTr : 1, sdTf : 1, sdTrTf : 1, sdT_Jit : 1, sdA_Jit : 1,
                     sdOverShoot : 1, sdUnderShoot : 1;
            uint32_t _3gAmp : 1, _3gTr : 1, _3gTf : 1, _3gTrTf : 1, _3gT_Jit : 1,
                     _3gA_Jit : 1, _3gOverShoot : 1, _3gUnderShoot : 1;
            uint32_t : 8;
        } bit;
        struct {
            uint32_t hdAll : 8, sdAll : 8, _3gAll : 8, nonoAll : 8;
        } group;
    } eye;                   // eye-pattern limit errors
    int16_t errorEyeInputNo; // slot of the eye unit whose results set `eye`
    T_EVENT_AUDIO event_audio;
    T_EVENT_MPEG event_mpeg;
};
static_assert(error_count::kinds == 20, "one counter per error kind");
static_assert(sizeof(T_ERROR_DETECT) == 180, "T_ERROR_DETECT");
static_assert(offsetof(T_ERROR_DETECT, flag) == 0, "T_ERROR_DETECT.flag");
static_assert(offsetof(T_ERROR_DETECT, videoFormat) == 2, "T_ERROR_DETECT.videoFormat");
static_assert(offsetof(T_ERROR_DETECT, time) == 4, "T_ERROR_DETECT.time");
static_assert(offsetof(T_ERROR_DETECT, statusFlag) == 36, "T_ERROR_DETECT.statusFlag");
static_assert(offsetof(T_ERROR_DETECT, eyeStatusFlag) == 37, "T_ERROR_DETECT.eyeStatusFlag");
static_assert(offsetof(T_ERROR_DETECT, error) == 40, "T_ERROR_DETECT.error");
static_assert(offsetof(T_ERROR_DETECT, timecode) == 44, "T_ERROR_DETECT.timecode");
static_assert(offsetof(T_ERROR_DETECT, count) == 48, "T_ERROR_DETECT.count");
static_assert(offsetof(T_ERROR_DETECT, input) == 128, "T_ERROR_DETECT.input");
static_assert(offsetof(T_ERROR_DETECT, audio) == 130, "T_ERROR_DETECT.audio");
static_assert(offsetof(T_ERROR_DETECT, edh) == 132, "T_ERROR_DETECT.edh");
static_assert(offsetof(T_ERROR_DETECT, eye) == 136, "T_ERROR_DETECT.eye");
static_assert(offsetof(T_ERROR_DETECT, errorEyeInputNo) == 140, "T_ERROR_DETECT.errorEyeInputNo");
static_assert(offsetof(T_ERROR_DETECT, event_audio) == 142, "T_ERROR_DETECT.event_audio");
static_assert(offsetof(T_ERROR_DETECT, event_mpeg) == 164, "T_ERROR_DETECT.event_mpeg");

// Indexes of the logs. Each ring has a next-write index (_Count / logCount)
// and a number of entries (_Pt / logPt, at most 5000).
struct T_ERROR_COUNT {
    uint32_t countV;           // only ever zeroed
    uint32_t count1s;          // only ever zeroed
    uint16_t logCount;         // event log; 5000 when full in stop mode
    uint16_t logPt;
    uint8_t loopFlag;          // 1 once the event log has wrapped
    uint16_t netQ_Count;       // Net-Q log
    uint16_t netQ_Pt;
    uint16_t netStatusQ_Count; // status-Q log
    uint16_t netStatusQ_Pt;
    uint16_t csLog_Count;      // caption detection log
    uint16_t csLog_Pt;
};
static_assert(sizeof(T_ERROR_COUNT) == 28, "T_ERROR_COUNT");
static_assert(offsetof(T_ERROR_COUNT, countV) == 0, "T_ERROR_COUNT.countV");
static_assert(offsetof(T_ERROR_COUNT, count1s) == 4, "T_ERROR_COUNT.count1s");
static_assert(offsetof(T_ERROR_COUNT, logCount) == 8, "T_ERROR_COUNT.logCount");
static_assert(offsetof(T_ERROR_COUNT, logPt) == 10, "T_ERROR_COUNT.logPt");
static_assert(offsetof(T_ERROR_COUNT, loopFlag) == 12, "T_ERROR_COUNT.loopFlag");
static_assert(offsetof(T_ERROR_COUNT, netQ_Count) == 14, "T_ERROR_COUNT.netQ_Count");
static_assert(offsetof(T_ERROR_COUNT, netQ_Pt) == 16, "T_ERROR_COUNT.netQ_Pt");
static_assert(offsetof(T_ERROR_COUNT, netStatusQ_Count) == 18, "T_ERROR_COUNT.netStatusQ_Count");
static_assert(offsetof(T_ERROR_COUNT, netStatusQ_Pt) == 20, "T_ERROR_COUNT.netStatusQ_Pt");
static_assert(offsetof(T_ERROR_COUNT, csLog_Count) == 22, "T_ERROR_COUNT.csLog_Count");
static_assert(offsetof(T_ERROR_COUNT, csLog_Pt) == 24, "T_ERROR_COUNT.csLog_Pt");

// One Net-Q (ARIB STD-B39 Q-signal) state.
struct T_Q_COUNT {
    uint8_t flag;              // as in T_ERROR_DETECT
    char time[32];             // "%H:%M:%S" or timecode text
    union {
        uint32_t all;
        struct {
            uint32_t q1 : 1, q2 : 1, q3 : 1, q4 : 1, q5 : 1, q6 : 1, q7 : 1, q8 : 1,
                     q9 : 1, q10 : 1, q11 : 1, q12 : 1, q13 : 1, q14 : 1, q15 : 1,
                     q16 : 1, q17 : 1, q18 : 1, q19 : 1, q20 : 1, q21 : 1, q22 : 1,
                     q23 : 1, q24 : 1, q25 : 1, q26 : 1, q27 : 1, q28 : 1, q29 : 1,
                     q30 : 1, q31 : 1, q32 : 1;
        } bit;
        struct {
            uint32_t groupQ1 : 16, groupQ2 : 16;
        } group;
    } countQ;
    union {
        uint16_t all;
        struct {
            uint16_t s1 : 1, s2 : 1, s3 : 1, s4 : 1, s5 : 1, s6 : 1, s7 : 1, s8 : 1,
                     s9 : 1, s10 : 1, s11 : 1, s12 : 1, s13 : 1, s14 : 1, s15 : 1,
                     s16 : 1;
        } bit;
    } countS;
    uint8_t input;             // as `input` of T_ERROR_DETECT
};
static_assert(sizeof(T_Q_COUNT) == 44, "T_Q_COUNT");
static_assert(offsetof(T_Q_COUNT, time) == 1, "T_Q_COUNT.time");
static_assert(offsetof(T_Q_COUNT, countQ) == 36, "T_Q_COUNT.countQ");
static_assert(offsetof(T_Q_COUNT, countS) == 40, "T_Q_COUNT.countS");
static_assert(offsetof(T_Q_COUNT, input) == 42, "T_Q_COUNT.input");

// Source-ID text of one input: two characters per word, first in the low byte.
struct T_DATA_ID {
    uint16_t sourceId[8];
};
static_assert(sizeof(T_DATA_ID) == 16, "T_DATA_ID");

// One status-Q log entry.
struct T_QVB_ERROR_DETECT {
    int16_t slot;
    char time[32];
    int16_t ch;                // 0 link A, 1 link B, other: comparison of A and B
    int16_t logSignalA;        // 1: no signal on A
    int16_t logSignalB;
    int16_t logSignalC;        // 1: either link without signal
    int16_t logPacketA;        // non-zero: Net-Q packet present on A
    int16_t logPacketB;
    uint16_t qvbErrorA_1;      // line number / DC value bits
    uint16_t qvbErrorA_2;
    uint16_t qvbErrorB_1;
    uint16_t qvbErrorB_2;
    uint16_t qvbErrorC;        // comparison bits
};
static_assert(sizeof(T_QVB_ERROR_DETECT) == 56, "T_QVB_ERROR_DETECT");
static_assert(offsetof(T_QVB_ERROR_DETECT, time) == 2, "T_QVB_ERROR_DETECT.time");
static_assert(offsetof(T_QVB_ERROR_DETECT, ch) == 34, "T_QVB_ERROR_DETECT.ch");
static_assert(offsetof(T_QVB_ERROR_DETECT, logSignalA) == 36, "T_QVB_ERROR_DETECT.logSignalA");
static_assert(offsetof(T_QVB_ERROR_DETECT, logSignalB) == 38, "T_QVB_ERROR_DETECT.logSignalB");
static_assert(offsetof(T_QVB_ERROR_DETECT, logSignalC) == 40, "T_QVB_ERROR_DETECT.logSignalC");
static_assert(offsetof(T_QVB_ERROR_DETECT, logPacketA) == 42, "T_QVB_ERROR_DETECT.logPacketA");
static_assert(offsetof(T_QVB_ERROR_DETECT, logPacketB) == 44, "T_QVB_ERROR_DETECT.logPacketB");
static_assert(offsetof(T_QVB_ERROR_DETECT, qvbErrorA_1) == 46, "T_QVB_ERROR_DETECT.qvbErrorA_1");
static_assert(offsetof(T_QVB_ERROR_DETECT, qvbErrorA_2) == 48, "T_QVB_ERROR_DETECT.qvbErrorA_2");
static_assert(offsetof(T_QVB_ERROR_DETECT, qvbErrorB_1) == 50, "T_QVB_ERROR_DETECT.qvbErrorB_1");
static_assert(offsetof(T_QVB_ERROR_DETECT, qvbErrorB_2) == 52, "T_QVB_ERROR_DETECT.qvbErrorB_2");
static_assert(offsetof(T_QVB_ERROR_DETECT, qvbErrorC) == 54, "T_QVB_ERROR_DETECT.qvbErrorC");

// One caption detection log entry.
struct T_CS_LOG_DETECT {
    uint8_t flag;
    char time[32];
    uint16_t videoFormat;
    int16_t infoTimeCode;      // 0 time, 1 LTC, 2 VITC, 3 D-VITC
    int16_t ch;                // link
    int16_t unit;              // input slot
    int16_t detectCode;        // 1 page cleared, 2 character displayed
    int16_t selectMenuArib;    // 0 HD, 1 SD, 2 analog, 3 cellular
    int16_t timecodeFlag;      // trigger verdict
    uint8_t trigger;           // 0 off, 1 remote, 2 timecode
    uint8_t tcDispFlag;        // 1: event between start and end time
};
static_assert(sizeof(T_CS_LOG_DETECT) == 50, "T_CS_LOG_DETECT");
static_assert(offsetof(T_CS_LOG_DETECT, time) == 1, "T_CS_LOG_DETECT.time");
static_assert(offsetof(T_CS_LOG_DETECT, videoFormat) == 34, "T_CS_LOG_DETECT.videoFormat");
static_assert(offsetof(T_CS_LOG_DETECT, infoTimeCode) == 36, "T_CS_LOG_DETECT.infoTimeCode");
static_assert(offsetof(T_CS_LOG_DETECT, ch) == 38, "T_CS_LOG_DETECT.ch");
static_assert(offsetof(T_CS_LOG_DETECT, unit) == 40, "T_CS_LOG_DETECT.unit");
static_assert(offsetof(T_CS_LOG_DETECT, detectCode) == 42, "T_CS_LOG_DETECT.detectCode");
static_assert(offsetof(T_CS_LOG_DETECT, selectMenuArib) == 44, "T_CS_LOG_DETECT.selectMenuArib");
static_assert(offsetof(T_CS_LOG_DETECT, timecodeFlag) == 46, "T_CS_LOG_DETECT.timecodeFlag");
static_assert(offsetof(T_CS_LOG_DETECT, trigger) == 48, "T_CS_LOG_DETECT.trigger");
static_assert(offsetof(T_CS_LOG_DETECT, tcDispFlag) == 49, "T_CS_LOG_DETECT.tcDispFlag");

// CM-data event flags of one input link, each 0 or 1.
struct T_CM_DATA {
    uint16_t programStart;
    uint16_t cmChance;
    uint16_t cmMaterials;
    uint16_t station;
    uint16_t programEnd;
};
static_assert(sizeof(T_CM_DATA) == 10, "T_CM_DATA");

// Segment `err`.
struct T_ERROR_TABLE {
    T_ERROR_DETECT tErrorDetectLog[ERROR_LOG_COUNT];   // event log ring
    T_ERROR_DETECT tErrorDetectCheck[4][2];            // state of the current interval
    T_ERROR_DETECT tErrorDetect1s[4][2];               // state over the current second
    T_ERROR_DETECT tErrorDetectPrint[4];               // per display window: its status page
    T_ERROR_DETECT tBackupDetect_Log[4][2];            // last state compared for the event log
    T_ERROR_DETECT tBackupDetect_Snmp[4][2];           // last state compared for the SNMP log
    T_ERROR_COUNT tErrorCount[1];
    T_Q_COUNT tQ_CountErrorLog[ERROR_LOG_COUNT];       // Net-Q log ring
    T_Q_COUNT tQ_CountErrorCheck[4][2];
    T_Q_COUNT tQ_CountError1s[4][2];
    T_Q_COUNT tQ_BackupCountError[4][2];
    T_DATA_ID tDataId[4];                              // source-ID text per input
    T_QVB_ERROR_DETECT tQvbErrorLog[ERROR_LOG_COUNT];  // status-Q log ring
    T_QVB_ERROR_DETECT tBakQvbErrorLog[4];             // last status-Q entry per slot
    T_CS_LOG_DETECT tCsLog[ERROR_LOG_COUNT];           // caption detection log ring
    T_CM_DATA tCmDataFlag[4][2];
};
static_assert(sizeof(T_ERROR_TABLE) == 1657932, "T_ERROR_TABLE");
static_assert(offsetof(T_ERROR_TABLE, tErrorDetectLog) == 0, "tErrorDetectLog");
static_assert(offsetof(T_ERROR_TABLE, tErrorDetectCheck) == 900000, "tErrorDetectCheck");
static_assert(offsetof(T_ERROR_TABLE, tErrorDetect1s) == 901440, "tErrorDetect1s");
static_assert(offsetof(T_ERROR_TABLE, tErrorDetectPrint) == 902880, "tErrorDetectPrint");
static_assert(offsetof(T_ERROR_TABLE, tBackupDetect_Log) == 903600, "tBackupDetect_Log");
static_assert(offsetof(T_ERROR_TABLE, tBackupDetect_Snmp) == 905040, "tBackupDetect_Snmp");
static_assert(offsetof(T_ERROR_TABLE, tErrorCount) == 906480, "tErrorCount");
static_assert(offsetof(T_ERROR_TABLE, tQ_CountErrorLog) == 906508, "tQ_CountErrorLog");
static_assert(offsetof(T_ERROR_TABLE, tQ_CountErrorCheck) == 1126508, "tQ_CountErrorCheck");
static_assert(offsetof(T_ERROR_TABLE, tQ_CountError1s) == 1126860, "tQ_CountError1s");
static_assert(offsetof(T_ERROR_TABLE, tQ_BackupCountError) == 1127212, "tQ_BackupCountError");
static_assert(offsetof(T_ERROR_TABLE, tDataId) == 1127564, "tDataId");
static_assert(offsetof(T_ERROR_TABLE, tQvbErrorLog) == 1127628, "tQvbErrorLog");
static_assert(offsetof(T_ERROR_TABLE, tBakQvbErrorLog) == 1407628, "tBakQvbErrorLog");
static_assert(offsetof(T_ERROR_TABLE, tCsLog) == 1407852, "tCsLog");
static_assert(offsetof(T_ERROR_TABLE, tCmDataFlag) == 1657852, "tCmDataFlag");

// The pointers both programs keep at the members of the table, each named
// after its member; each program defines them. `error_table_pointers` sets
// them all from the table (null without one).
extern T_ERROR_TABLE *errTbl;
extern T_ERROR_DETECT *pErrorDetectLog;
extern T_ERROR_DETECT (*pErrorDetectCheck)[2];
extern T_ERROR_DETECT (*pErrorDetect1s)[2];
extern T_ERROR_DETECT *pErrorDetectPrint;
extern T_ERROR_DETECT (*pBackupDetect_Log)[2];
extern T_ERROR_DETECT (*pBackupDetect_Snmp)[2];
extern T_ERROR_COUNT *pErrorCount;
extern T_Q_COUNT *pQ_CountErrorLog;
extern T_Q_COUNT (*pQ_CountErrorCheck)[2];
extern T_Q_COUNT (*pQ_CountError1s)[2];
extern T_Q_COUNT (*pQ_BackupCountError)[2];
extern T_DATA_ID *pDataId;
extern T_QVB_ERROR_DETECT *pQvbErrorLog;
extern T_QVB_ERROR_DETECT *pBackupQvbErrorLog;
extern T_CS_LOG_DETECT *pCsLog;
extern T_CM_DATA (*pCmDataFlag)[2];

inline void error_table_pointers(T_ERROR_TABLE *t)
{
    errTbl = t;
    pErrorDetectLog = t ? t->tErrorDetectLog : nullptr;
    pErrorDetectCheck = t ? t->tErrorDetectCheck : nullptr;
    pErrorDetect1s = t ? t->tErrorDetect1s : nullptr;
    pErrorDetectPrint = t ? t->tErrorDetectPrint : nullptr;
    pBackupDetect_Log = t ? t->tBackupDetect_Log : nullptr;
    pBackupDetect_Snmp = t ? t->tBackupDetect_Snmp : nullptr;
    pErrorCount = t ? t->tErrorCount : nullptr;
    pQ_CountErrorLog = t ? t->tQ_CountErrorLog : nullptr;
    pQ_CountErrorCheck = t ? t->tQ_CountErrorCheck : nullptr;
    pQ_CountError1s = t ? t->tQ_CountError1s : nullptr;
    pQ_BackupCountError = t ? t->tQ_BackupCountError : nullptr;
    pDataId = t ? t->tDataId : nullptr;
    pQvbErrorLog = t ? t->tQvbErrorLog : nullptr;
    pBackupQvbErrorLog = t ? t->tBakQvbErrorLog : nullptr;
    pCsLog = t ? t->tCsLog : nullptr;
    pCmDataFlag = t ? t->tCmDataFlag : nullptr;
}
