#pragma once
// The parameter store LAST_MEMORY_ST (13,472 bytes): every setting of the
// instrument, kept in battery-backed memory, mirrored by c_core inside the
// `last_preset` segment and by the display program. Its layout is also the
// stored format, so every offset is binding.
//
// Records whose members are not yet named here are kept as reserved words of
// their exact size; the parameter dictionary names them member by member.

#include <cstddef>
#include <cstdint>

// SNMP trap settings (no parameter ids).
struct T_SNMP {
    int16_t snmpTrapIp1[4];   // one address octet per word
    int16_t snmpTrapIp2[4];
    int16_t snmpTrapIp3[4];
    int16_t snmpTrapIp4[4];
    int16_t snmpTrapIp1Act;   // 0: traps go to that address
    int16_t snmpTrapIp2Act;
    int16_t snmpTrapIp3Act;
    int16_t snmpTrapIp4Act;
    char snmpSysContact[256];
    char snmpSysName[256];
    char snmpSysLocation[256];
    char snmpEnableAuthenTraps[256];
};
static_assert(sizeof(T_SNMP) == 1064, "T_SNMP");

// Board ids of the platform and the six units: type in bits 0-5, version in 8-15.
struct T_BOARD_ID {
    int16_t idPlatform;
    int16_t idSlot[6];
};
static_assert(sizeof(T_BOARD_ID) == 14, "T_BOARD_ID");

#define BOARD_ID_EMPTY 831   // type 63: no unit in the slot
#define BOARD_TYPE(id) ((id) & 0x3F)

// Board types (low six bits of a board id).
enum {
    BOARD_SDI = 1, BOARD_DVI = 2, BOARD_AUDIO = 3, BOARD_EYE = 4, BOARD_CS = 5,
    BOARD_MPEG = 6, BOARD_AUDIO_LOUD = 7, BOARD_ALO = 8, BOARD_EYE2 = 9,
    BOARD_3G_SDI = 10, BOARD_3G_EYE = 11, BOARD_CS2 = 34, BOARD_NONE = 63,
};

// Front-panel state (ids 7-14).
struct T_PANEL {
    int16_t inputNo;
    int16_t systemMode;
    int16_t captureMode;
    int16_t displayNo;          // current window 0-3
    int16_t displayMultiSel;    // 1: single window
    int16_t displayMultiMode;   // 0 two windows, 1 four windows
    int16_t displayFullSize;
    int16_t presetMode;
};
static_assert(sizeof(T_PANEL) == 16, "T_PANEL");

struct T_CAPTURE {
    int16_t reserved[8];        // ids 27-34
};
static_assert(sizeof(T_CAPTURE) == 16, "T_CAPTURE");

struct T_SYSTEM {
    int16_t reserved_42_99[58];
    int16_t error_beep;         // id 119: 0 = the error beep sounds
    int16_t reserved_120_205[86];
};
static_assert(sizeof(T_SYSTEM) == 290, "T_SYSTEM");
static_assert(offsetof(T_SYSTEM, error_beep) == 1482 - 1366, "T_SYSTEM error_beep");

struct T_DUMMY_LST {
    uint8_t reserved[112];      // ids 213-255
};

struct CONFIG_INPUT_ST {
    int16_t sdi_iPsfSelect;     // id 257
    struct {
        int16_t linkFormat;     // id 258
    } pstSdiConfig;
    uint8_t reserved_4_691[688];
    struct {
        int16_t format;         // id 615
        int16_t inputCh;        // id 616: composite input channel
    } pstAnalogConfig;
    uint8_t reserved_696_767[72];
};
static_assert(sizeof(CONFIG_INPUT_ST) == 768, "CONFIG_INPUT_ST");
static_assert(offsetof(CONFIG_INPUT_ST, pstAnalogConfig) == 692, "pstAnalogConfig");

struct CONFIG_OUTPUT_ST {
    uint8_t reserved[12];       // per-output settings, ids 657-662
};

// Display settings of a window (ids 663-669).
struct T_DISPLAY {
    int16_t inputNo;            // input slot shown in the window
    int16_t menuUp;
    int16_t menuDown;
    int16_t mode;               // 0 WFM, 1 VECTOR, 2 PICTURE, 3 AUDIO, 4 STATUS, 5 EYE, 6 DEBUG
    int16_t fdMode;
    int16_t captureDisplayTrigger;
    int16_t captureDisplay;
};
static_assert(sizeof(T_DISPLAY) == 14, "T_DISPLAY");

// SDI status page settings of a window (ids 940-1148).
struct T_STATUS_SDI {
    int16_t reserved_940_1118[179];
    int16_t statusMode;         // id 1119: status page shown
    int16_t reserved_1120_1148[29];
};
static_assert(sizeof(T_STATUS_SDI) == 418, "T_STATUS_SDI");

#define STATUS_MODE_LIPSYNC 23
#define DISPLAY_MODE_STATUS 4

// Settings of one display window.
struct PRESET_DATA_ST {
    T_DISPLAY pstDisplay;
    uint8_t reserved_14_85[72];
    struct {
        int16_t inputCh;        // id 706: link shown, 0 A, 1 B
    } pstWfm;
    uint8_t reserved_88_555[468];
    T_STATUS_SDI pstStatSdi;
    uint8_t reserved_974_2147[1174];
};
static_assert(sizeof(PRESET_DATA_ST) == 2148, "PRESET_DATA_ST");
static_assert(offsetof(PRESET_DATA_ST, pstStatSdi) == 556, "PRESET_DATA_ST pstStatSdi");

struct LAST_MEMORY_ST {
    char hostname[256];
    T_SNMP lstSnmp;
    T_BOARD_ID lstBoadId;           // configured board ids
    T_PANEL lstPanel;
    T_CAPTURE lstCapture;
    T_SYSTEM lstSystem;
    T_BOARD_ID lstRealBoadId;       // board ids as detected
    int16_t gap_1670;
    T_DUMMY_LST lstDummy;
    CONFIG_INPUT_ST lstConfigInput[4];
    CONFIG_OUTPUT_ST lstConfigOutput[2];
    PRESET_DATA_ST lstPresetData[4];
};
static_assert(sizeof(LAST_MEMORY_ST) == 13472, "LAST_MEMORY_ST");
static_assert(offsetof(LAST_MEMORY_ST, lstSnmp) == 256, "lstSnmp");
static_assert(offsetof(LAST_MEMORY_ST, lstBoadId) == 1320, "lstBoadId");
static_assert(offsetof(LAST_MEMORY_ST, lstPanel) == 1334, "lstPanel");
static_assert(offsetof(LAST_MEMORY_ST, lstCapture) == 1350, "lstCapture");
static_assert(offsetof(LAST_MEMORY_ST, lstSystem) == 1366, "lstSystem");
static_assert(offsetof(LAST_MEMORY_ST, lstRealBoadId) == 1656, "lstRealBoadId");
static_assert(offsetof(LAST_MEMORY_ST, lstDummy) == 1672, "lstDummy");
static_assert(offsetof(LAST_MEMORY_ST, lstConfigInput) == 1784, "lstConfigInput");
static_assert(offsetof(LAST_MEMORY_ST, lstConfigOutput) == 4856, "lstConfigOutput");
static_assert(offsetof(LAST_MEMORY_ST, lstPresetData) == 4880, "lstPresetData");
