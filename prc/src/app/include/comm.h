#pragma once
// The shared control area COMM_ST at the start of segment `comm`: file names
// and done flags of the operations the display program asks c_core to carry
// out, the remote-change list, USB memory, fan and board state, measurement
// results outside the parameter store, and the SNMP event ring.
// Every field has one writer at a time; nothing is locked.

#include <cstddef>
#include <cstdint>

#include "error_table.h"

#pragma pack(push, 4)

// One entry of the remote-change list.
struct PARM_CHG_ST {
    uint16_t action;   // parameter id; 0 or 0xFFFF: free, end of the list
    int16_t slot_disp; // its index
};
static_assert(sizeof(PARM_CHG_ST) == 4, "PARM_CHG_ST");

#define PARM_CHG_FREE 0xFFFF
#define PARM_CHG_COUNT 10

// Data-dump file request.
struct DUMP_FILE_STATUS {
    int16_t window;
    uint8_t dumpFileFlag;
    uint8_t spare;
};
static_assert(sizeof(DUMP_FILE_STATUS) == 4, "DUMP_FILE_STATUS");

// Eye measurement results of one signal class.
struct RESULT_EYE {
    uint8_t resultEyeFlag;      // 1 valid
    float resultDataAmp;
    uint16_t resultDataTr;
    uint16_t resultDataTf;
    uint16_t resultDataTrTf;
    uint16_t resultDataT_Jit_Sec;
    uint16_t resultDataA_Jit_Sec;
    float resultDataT_Jit_Ui;
    float resultDataA_Jit_Ui;
    double resultDataOverShoot;
    double resultDataUnderShoot;
};
static_assert(sizeof(RESULT_EYE) == 44, "RESULT_EYE");
static_assert(offsetof(RESULT_EYE, resultDataAmp) == 4, "RESULT_EYE Amp");
static_assert(offsetof(RESULT_EYE, resultDataTr) == 8, "RESULT_EYE Tr");
static_assert(offsetof(RESULT_EYE, resultDataA_Jit_Sec) == 16, "RESULT_EYE A_Jit_Sec");
static_assert(offsetof(RESULT_EYE, resultDataT_Jit_Ui) == 20, "RESULT_EYE T_Jit_Ui");
static_assert(offsetof(RESULT_EYE, resultDataOverShoot) == 28, "RESULT_EYE OverShoot");
static_assert(offsetof(RESULT_EYE, resultDataUnderShoot) == 36, "RESULT_EYE UnderShoot");

// Lip-sync (audio/video phase) measurement of one audio channel.
struct LIPSYNC_DATA_ST {
    uint16_t exist;
    uint16_t detect;
    double frame;
    double line;
    uint16_t detect_line;
    uint16_t refresh;
    double Tlip;      // audio-to-video delay in ms
    double Rlip;
    int16_t dispGreen;
};
static_assert(sizeof(LIPSYNC_DATA_ST) == 44, "LIPSYNC_DATA_ST");
static_assert(offsetof(LIPSYNC_DATA_ST, frame) == 4, "LIPSYNC_DATA_ST frame");
static_assert(offsetof(LIPSYNC_DATA_ST, line) == 12, "LIPSYNC_DATA_ST line");
static_assert(offsetof(LIPSYNC_DATA_ST, detect_line) == 20, "LIPSYNC_DATA_ST detect_line");
static_assert(offsetof(LIPSYNC_DATA_ST, Tlip) == 24, "LIPSYNC_DATA_ST Tlip");
static_assert(offsetof(LIPSYNC_DATA_ST, Rlip) == 32, "LIPSYNC_DATA_ST Rlip");
static_assert(offsetof(LIPSYNC_DATA_ST, dispGreen) == 40, "LIPSYNC_DATA_ST dispGreen");

// Name and version of one device of a unit.
struct T_DEVINFO {
    char name[20];
    uint16_t version;
};
static_assert(sizeof(T_DEVINFO) == 22, "T_DEVINFO");

struct T_UNIT_DEVINFO {
    T_DEVINFO device[4];
};
static_assert(sizeof(T_UNIT_DEVINFO) == 88, "T_UNIT_DEVINFO");

#define SNMP_LOG_COUNT 1000

#define PST_COPY_REFUSED 3  // pstCpyDone of a copy in from the USB memory that met a broken preset

struct COMM_ST {
    uint8_t macAddr[6];
    uint8_t subCpuStatus[16];
    char pstName[256];            // preset file name of a store or recall
    char pstNameTmp[256];
    char capName[256];            // capture file name of a recall
    char dumpName[256];
    char logName[256];
    char qlogName[256];
    char netName[256];
    char loudCsvName[256];
    char loudTxtName[256];
    char pstComment[256];
    int16_t mountRamSize;         // 1: enough RAM for the long loudness charts
    int16_t usbMemory;            // 0 present, 1 absent
    int16_t usbMemoryMaxU;        // USB memory size in 1 KiB blocks, high/low 16 bits
    int16_t usbMemoryMaxL;
    int16_t usbMemoryFreeU;       // free 1 KiB blocks, high/low 16 bits
    int16_t usbMemoryFreeL;
    // Done flags of the hand-overs: the display clears, c_core sets 1 (2: failed).
    uint16_t prmAllRead;
    uint16_t pstDone;
    uint16_t capDone;
    uint16_t dumpDone;
    uint16_t logDone;
    uint16_t loudDone;
    uint16_t pstCpyDone;          // 3: refused, a preset of the USB memory is broken (PST_COPY_REFUSED)
    uint16_t syncDone;
    uint16_t aesEbuData[4][1024];
    PARM_CHG_ST param[PARM_CHG_COUNT]; // remote-change list
    int16_t fanStatus;            // 0 none, 1..3 fan alarm
    int16_t cpuTemp;
    uint16_t ivlBuffer;
    char frmCapDataValid[4][2];
    char frmCapStoreEnable[4][2];
    uint16_t sdiBoardVersion[4];
    uint16_t _3gBoardVersion[4];
    int32_t usbfile_pid;
    uint32_t usbfile_progress;
    DUMP_FILE_STATUS tDumpFileStatus;
    RESULT_EYE eyeResult[3];      // HD, SD, 3G
    uint8_t debugEyeFlag;
    uint8_t captureEndFlag;       // 1 a screen capture ended, 2 it failed
    char frmErrorCaptureForGui[4];
    int16_t frmErrorCaptureForGuiSlot[4];
    int16_t frmErrorCaptureForGuiCh[4];
    char frmErrorCapture[4][2];
    char frmErrorCaptureEndFlag[4][2];
    int16_t F_Stop_Main[4];
    int16_t F_Stop_REF[4];
    int16_t F_Stop_DIFF[4];
    int16_t F_Stop_Main_Ena[4];
    int16_t F_Stop_REF_Ena[4];
    int16_t F_Stop_DIFF_Ena[4];
    int16_t F_Stop_Main_Cb[4];
    int16_t F_Stop_REF_Cb[4];
    int16_t F_Stop_Main_Cr[4];
    int16_t F_Stop_REF_Cr[4];
    int16_t webKeyCounter;        // pending web-page key requests
    T_UNIT_DEVINFO unitDevInfo[6];
    double mirelDetectFreq[4][2];
    double mirelDetectFreqPpm[4][2];
    double mirelDetectFreqUpper[4][2];
    double mirelDetectFreqLower[4][2];
    int16_t model;                // 0 KT3470, 1 KT6210, 2 KT3470A
    int16_t phone_cpld_ver;
    int16_t cfg3gLevel[4];
    int16_t det3gLevel[4];
    int16_t fmt_rd[4][2];         // receiver status word of each 3G slot and link
    uint16_t payload_1_2[4][2];
    uint16_t payload_3_4[4][2];
    uint16_t s352m_line_1[4][2];
    uint16_t s352m_line_2[4][2];
    uint16_t pyid_std[4][2];
    uint16_t pyid_ipsf[4][2];
    uint16_t pyid_fmt[4][2];
    uint16_t afdLeft[4];
    uint16_t afdRight[4];
    uint16_t afdTop[4];
    uint16_t afdBottom[4];
    uint16_t r01ConnectionFlag;   // 1 while the remote panel counts as connected
    LIPSYNC_DATA_ST lipSync[4][2][16];
    int16_t audio_cfg_mode;
    int16_t audio_disp_mode;
    int16_t audio_no_ch;
    int16_t audio_dolby;
    int16_t audio_mix_mode;
    T_ERROR_DETECT tErrorDetectLogSnmp[SNMP_LOG_COUNT]; // ring for the SNMP trap sender
    T_ERROR_COUNT tErrorCountSnmp;
    int16_t snmp_trap_cable_warn[SNMP_LOG_COUNT];
    int16_t snmp_trap_semaphore;  // 1 while c_core writes a ring record
    uint32_t snmp_trap_pos;       // read index of the trap sender
    uint32_t snmp_trap_count;
    char snmpTrapAdrStrMe[32];
    char snmpTrapAdrStr_1[32];
    char snmpTrapAdrStr_2[32];
    char snmpTrapAdrStr_3[32];
    char snmpTrapAdrStr_4[32];
    int16_t soQvbKeylock_Network;
    int16_t eye_4sec_flag;        // eye measurement has settled
    int16_t eye_4sec_clear;       // request to restart the settling time
    int16_t soQvbStatusQlog;      // 1: the special-order status-Q log feature is on
    int16_t remoteFileFailed;     // 1: the display program could not write the remote MAKE file
                                  // c_core asked for last (c_core clears it as it asks)
};

#pragma pack(pop)

static_assert(sizeof(COMM_ST) <= 0x100000, "COMM_ST fits its segment");
