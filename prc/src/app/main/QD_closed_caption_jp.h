#pragma once
// ARIB caption decoding: one decoder for the instrument (one page `ccJp`, one
// work record, one pair of software buffers) shared by every display window
// in picture mode with ARIB captions. Windows are 0..3.

#include <cstdint>

#include "caption_data.h"

// Caption word: data byte, word type, statement start/end, management byte.
enum : uint16_t {
    CCJP_TYPE_MASK = 0x1F00,
    CCJP_TYPE_STATEMENT = 0x0100,
    CCJP_TYPE_DRCS0 = 0x1000,
    CCJP_TYPE_DRCS1 = 0x1100,
    CCJP_TYPE_DATA_ERROR = 0x1500,
    CCJP_FIRST = 0x2000,
    CCJP_LAST = 0x4000,
    CCJP_MANAGEMENT = 0x8000,
};
enum : uint16_t { CCJP_IN_STATEMENT = 0x2000, CCJP_OUTSIDE = 0x4000 };

const int CCJP_RECORDS = 150;
const int CCJP_COMMAND_BYTES = 30;
const int CCJP_DRCS_BYTES = 4096;
const int CCJP_CPU_WORDS = 65536;
const int CCJP_KANRI_COLUMNS = 6;
const int CCJP_MACRO_BYTES = 40;

// Code set numbers held in `codeGx`.
enum : uint8_t {
    CCJP_SET_KANJI = 0, CCJP_SET_ALNUM = 1, CCJP_SET_HIRAGANA = 2, CCJP_SET_KATAKANA = 3,
    CCJP_SET_MOSAIC_A = 4, CCJP_SET_MOSAIC_D = 7, CCJP_SET_P_ALNUM = 8, CCJP_SET_P_HIRAGANA = 9,
    CCJP_SET_P_KATAKANA = 10, CCJP_SET_JISX0201 = 11, CCJP_SET_JIS1 = 12, CCJP_SET_JIS2 = 13,
    CCJP_SET_SYMBOL = 14, CCJP_SET_MACRO = 15, CCJP_SET_DRCS0 = 16, CCJP_SET_DRCS1 = 17, CCJP_SET_DRCS15 = 31,
};

struct T_CC_JP_WORK {
    uint16_t readCountBuffer;
    uint16_t readPoint;          // next word of the board's data ring, 0..2047
    uint16_t bakHardPoint;       // board write index at the previous call
    uint16_t cpuReadBuffer;      // the word being decoded
    uint32_t cpuReadPoint;
    uint32_t cpuWritePoint;
    uint16_t newReadTimecodePoint;   // time-code ring entry reached, 0..20
    uint32_t timecodeCpuReadPoint;   // index of the word being decoded
    uint32_t timecodeWritePoint;     // last stamped index, 0xFFFFFFFF none
    uint16_t exeFlag;            // CCJP_IN_STATEMENT / CCJP_OUTSIDE
    uint8_t data[CCJP_COMMAND_BYTES];
    uint8_t dataPos;             // bytes present, 0..30
    uint8_t dataKanri[CCJP_COMMAND_BYTES];
    uint8_t dataKanriPos;
    float textRealPosX, textRealPosY;
    float textRealPosX_Max, textRealPosY_Max, textRealPosX_Min, textRealPosY_Min;
    uint8_t singleCodeFlag;
    uint8_t nowCodeGx[2];        // G buffer (0..3) invoked into GL, GR
    int8_t backupCodeGx;         // GL before a single shift, -1 none
    uint8_t codeGx[4];           // code set of G0..G3
    uint8_t frontColorR, frontColorG, frontColorB, frontColorA;
    uint8_t backColorR, backColorG, backColorB, backColorA;
    uint8_t palet;
    uint8_t colorWriteMode;      // 0 both, 1 foreground only, 2 background only
    uint8_t underLineMode;
    uint8_t repeatChar;          // 255 none
    uint8_t fontSize, fontSizeSub;
    float spaceX, spaceY;
    uint8_t tmpGlr;              // 0 last graphic byte via GL, 1 via GR
    int16_t timer;               // remaining presentation wait, ms
    int16_t eraseTimer;
    uint16_t cpuStartData;
    uint32_t cpuReadMaxCount;
    uint16_t setDrcsCount;
    uint32_t wait;               // last TIME wait, tenths of a second
    uint32_t waitTotal;          // TIME waits not yet taken into a log entry
    uint32_t backupWaitTimecode;
};

extern T_CC_JP *pCcJp;
extern T_CC_JP_WORK tCcJpWork;
extern uint16_t ccCpuBufferData[CCJP_CPU_WORDS];
extern uint32_t ccTimecodeBufferData[CCJP_CPU_WORDS];
extern uint8_t ccJpKanri[CCJP_MACRO_BYTES][CCJP_KANRI_COLUMNS];
extern uint8_t ccJpMacro[CCJP_MACRO_BYTES][93];
extern uint8_t ccDrcsTemp[CCJP_DRCS_BYTES];

// ---- control (QD_closed_caption_jp*.cpp) ----
void CcJpInit(void);
void CcJpInitSub(short window);
void CcJpSoftInitAll(short window);
void CcJpMain(short window);
// The next pass takes every setting as changed and restarts the capture.
void CcJpMainInit(void);
void CcJpHardControl(short window, short flag);
void CcJpHardParam(short window);
void CcJpMemoryInitDigital(short window);
void CcJpParamInitDigital(short window);
void CcJpParamInitDigital_exe(short window);
void CcJpPutCommandDigital(short window, uint8_t byte);
void CcJpPutCommandKanri(short window, uint8_t byte);
void CcJpDataReadClearDigital(short window);
void CcJpDataReadClearKanri(short window);
void CcJpDataReadCopyKanri(short window, int k);
void CcJpPutDrcsCommandDigital(short window, uint8_t byte);
void CcJpKanriDataInit(int flag);
void CcJpDataKanriInit(short window);
void CcJpDataDrcsClear(short window);
void CcJpDataDrcsAnalogClear(short window, uint16_t code);
void CcJpCpuParamDataInit(void);
void CcJpKanriPlayBack(short window);
uint16_t CcJpHardLastData(short window);
uint16_t CcJpHardLastTimecodeAddres(short window);
// False when a ring could not be read (the transfer is then skipped).
bool CcJpHardReadData(short window, uint16_t count);
// The link's data ring in the register image.
const uint16_t *CcJpDataRing(short window);
void CcJpDetectCountClear(void);
// No DRCS or management collection pending.
void CcJpDrcsCollectionClear(void);
void CcJpHardReadTimecodeData(short window, uint16_t readPoint, uint16_t newEntries);
int16_t CcJpBufferReadDigital_CpuToHard(short window, uint16_t count);
void CcJpDataReadDigital_Cpu(short window);
void CcJpDataDecodeDigital(short window);
void CcJpDataDecode(short signalFormat, short window);

// ---- 8-unit code decoder and character writing (QD_closed_caption_jp_decode.cpp) ----
// Decodes the command at the start of the statement buffer (exeFlag 0) or the
// management buffer (1): 0 carried out, 1 rejected, 2 incomplete, 10..15 a
// management format command SWF, SDF, SDP, SSM, SHS, SVS to store.
int16_t CcJpSubDigital(short window, short exeFlag);
void CcJpMacroExec(short window, uint8_t code);
void CcJpDataMacroInit(short window);
void CcJpMojiWrite(short window, uint16_t code);
void CcJp1Byte(short window, uint8_t set, uint8_t byte);
void CcJp2Byte(short window, uint8_t set, uint8_t byte1, uint8_t byte2);
void CcJpSingleShift(short window);
void RealNextPos(int mode, short window);
void RealNextPos_MoveY(int mode, short window);
void RealNextPosMaxX(int n, short window);
void RealNextPosMaxY(int n, short window);
float CcCalcPosX(short window);
float CcCalcPosY(short window);
float CcCalcRateX(short window);
float CcCalcRateY(short window);
void CcJpInitFormat(int format, short window);
// The colour table in use: analog (2 palettes) or digital (16 palettes).
void CcJpSelectPalet(bool analog);
// R, G, B, A of entry palette × 16 + colour of the table in use.
const uint8_t *CcJpColor(int palet, int color);
const uint8_t *CcJpColorDigital(int entry);
const uint8_t *CcJpColorAnalog(int entry);

// ---- DRCS patterns (QD_closed_caption_jp_decode_drcs.cpp) ----
void CcJpDataDecodeDrcs(short window);
void CcJpDataDecodeDrcsAnalog(short window);
