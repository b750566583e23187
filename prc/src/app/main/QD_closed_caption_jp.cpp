// ARIB caption state: the page, the work record, the software buffers, and
// the resets and command buffers the decoder and the transfer share.

#include "QD_closed_caption_jp.h"

#include <cstring>

#include "c_core.h"

// Null until CcJpInit takes the shared memory address. There is one page for all windows: the
// routines here accept a window number, but mostly use it only to look up settings or pass it on.
T_CC_JP *pCcJp;
T_CC_JP_WORK tCcJpWork;
uint16_t ccCpuBufferData[CCJP_CPU_WORDS];
uint32_t ccTimecodeBufferData[CCJP_CPU_WORDS];
// One column per kind of management command, its bytes running down the rows. A zero in row 0
// marks an empty column.
uint8_t ccJpKanri[CCJP_MACRO_BYTES][CCJP_KANRI_COLUMNS];
uint8_t ccJpMacro[CCJP_MACRO_BYTES][93];
uint8_t ccDrcsTemp[CCJP_DRCS_BYTES];

namespace {
T_CC_JP_WORK &k = tCcJpWork;
}

void CcJpInit(void)
{
    pCcJp = reinterpret_cast<T_CC_JP *>(manage.shmaddr_ccJp);
    if (!pCcJp)
        return;
    // The four passes reset the same page and work record, each starting with that window's own
    // caption format, so window 3's format is the one left in place.
    for (short w = 0; w < 4; w++)
        CcJpInitSub(w);
    pCcJp->ccErrorAlart = 0;
    pCcJp->ccTimecodeError = 0;
    CcJpCpuParamDataInit();
    CcJpMainInit();
}

void CcJpInitSub(short window)
{
    if (!pCcJp || window < 0 || window > 3)
        return;
    CcJpMemoryInitDigital(window);
    CcJpParamInitDigital(window);
    CcJpDataMacroInit(window);
    CcJpDataDrcsClear(window);
    // Stored management commands are emptied here, which CcJpSoftInitAll deliberately leaves out.
    CcJpKanriDataInit(CCJP_KANRI_COLUMNS);
    CcJpDataKanriInit(window);
    CcJpDrcsCollectionClear();
}

// Capture and decoding start again; macros and stored management commands stay.
void CcJpSoftInitAll(short window)
{
    if (!pCcJp || window < 0 || window > 3)
        return;
    CcJpHardParam(window);
    CcJpHardControl(window, 1);
    CcJpHardControl(window, 0);
    CcJpMemoryInitDigital(window);
    CcJpParamInitDigital(window);
    CcJpDataDrcsClear(window);
    // Drops half-collected commands; otherwise the first new bytes would be appended to them.
    CcJpDataReadClearDigital(window);
    CcJpDataReadClearKanri(window);
    CcJpDrcsCollectionClear();
}

void CcJpMemoryInitDigital(short)
{
    auto &pg = pCcJp->window;
    pg.rasterColorR = pg.rasterColorG = pg.rasterColorB = 0;
    pg.writeDataPos = 0;
    for (int r = 0; r < CCJP_RECORDS; r++) {
        pg.dataText[r] = 0;
        auto &a = pg.attrib[r];
        a.frontColorR = a.frontColorG = a.frontColorB = 0;  // alpha kept
        a.backColorR = a.backColorG = a.backColorB = 0;
        a.underLine = 0;
        // 32767 is also the upper text limit that CcJpParamInitDigital_exe sets before a format
        // narrows it.
        a.realX = a.realY = 32767.0f;
        a.spaceX = a.spaceY = 0;
        a.fontSize = a.fontSizeSub = 0;
    }
}

void CcJpParamInitDigital_exe(short window)
{
    auto &pg = pCcJp->window;
    const int16_t fmt = last_mem->lstPresetData[window].pstPicture.ccFmt_Arib;
    pg.format = 7;
    // Defaults for every format come first; the branches below change only what differs, so a new
    // default also reaches formats 2 and 3 unless they override it.
    k.textRealPosX_Max = k.textRealPosY_Max = 32767.0f;
    k.textRealPosX_Min = k.textRealPosY_Min = 0;
    k.singleCodeFlag = 0;
    k.nowCodeGx[0] = 0, k.nowCodeGx[1] = 2;
    k.backupCodeGx = -1;
    k.codeGx[0] = CCJP_SET_KANJI, k.codeGx[1] = CCJP_SET_ALNUM, k.codeGx[2] = CCJP_SET_HIRAGANA,
    k.codeGx[3] = CCJP_SET_MACRO;
    k.frontColorR = k.frontColorG = k.frontColorB = k.frontColorA = 255;
    k.backColorR = k.backColorG = k.backColorB = 4, k.backColorA = 255;
    k.palet = 0;
    k.colorWriteMode = 0;
    k.underLineMode = 0;
    k.repeatChar = 255;
    k.fontSize = k.fontSizeSub = 0;
    k.tmpGlr = 0;
    pg.charaDotX = pg.charaDotY = 36.0f;
    k.spaceX = 4.0f, k.spaceY = 24.0f;
    k.timer = k.eraseTimer = 0;
    if (fmt == 3) {  // cellular
        // The area is 180 high, which is three lines of 36 dots plus 24 of spacing.
        k.textRealPosX_Min = 0, k.textRealPosY_Min = 401.0f;
        k.textRealPosX_Max = 932.0f, k.textRealPosY_Max = 581.0f;
        k.codeGx[0] = CCJP_SET_DRCS1, k.codeGx[2] = CCJP_SET_KANJI;
        k.backColorA = 128;
    } else if (fmt == 2) {  // analog
        pg.format = 0;
        pg.charaDotX = pg.charaDotY = 45.0f;
        // With 45-dot characters and no spacing, the 360-high area holds 8 lines and the 697.5
        // width 15.5 characters.
        k.textRealPosX_Min = 0, k.textRealPosY_Min = 120.0f;
        k.textRealPosX_Max = 697.5f, k.textRealPosY_Max = 480.0f;
        k.spaceX = k.spaceY = 0;
    }
    // Kept after the branches, since those may still change the text area, character size and
    // spacing.
    RealNextPos(4, window);
    RealNextPos(6, window);
    CcJpSelectPalet(fmt == 2);
}

void CcJpParamInitDigital(short window)
{
    // The called part resets the text state; what follows here adds the buffer positions and
    // counters, so calling the other alone leaves reading where it was.
    CcJpParamInitDigital_exe(window);
    k.exeFlag = CCJP_OUTSIDE;
    k.readPoint = k.bakHardPoint = k.cpuStartData = 0;
    k.cpuReadMaxCount = 0;
    k.setDrcsCount = 0;
    k.cpuReadPoint = k.cpuWritePoint = 0;
    k.newReadTimecodePoint = 0;
    k.timecodeCpuReadPoint = 0;
    k.timecodeWritePoint = 0xFFFFFFFF;
    pCcJp->window.csFlagAlart = 0;
    k.wait = k.waitTotal = 0;
}

namespace {
// The 30-byte command buffers keep their last byte overwritten when full.
void put(uint8_t (&buf)[CCJP_COMMAND_BYTES], uint8_t &pos, uint8_t byte)
{
    // `pos` stops at the buffer size, so the 31st byte and later ones land at index 29 and the
    // count stays valid.
    if (pos < CCJP_COMMAND_BYTES)
        buf[pos++] = byte;
    else
        buf[CCJP_COMMAND_BYTES - 1] = byte;
}
} // namespace

void CcJpPutCommandDigital(short, uint8_t byte) { put(k.data, k.dataPos, byte); }
void CcJpPutCommandKanri(short, uint8_t byte) { put(k.dataKanri, k.dataKanriPos, byte); }
void CcJpDataReadClearDigital(short)
{
    std::memset(k.data, 0, sizeof k.data);
    k.dataPos = 0;
}
void CcJpDataReadClearKanri(short)
{
    std::memset(k.dataKanri, 0, sizeof k.dataKanri);
    k.dataKanriPos = 0;
}
void CcJpDataReadCopyKanri(short, int col)
{
    if (col < 0 || col >= CCJP_KANRI_COLUMNS)
        return;
    // The column is longer than the command buffer. Zeroing the rest removes the tail of an
    // earlier entry and gives CcJpKanriPlayBack its end mark.
    for (int i = 0; i < CCJP_MACRO_BYTES; i++)
        ccJpKanri[i][col] = i < CCJP_COMMAND_BYTES ? k.dataKanri[i] : 0;
}
void CcJpPutDrcsCommandDigital(short, uint8_t byte)
{
    // The count stops at the last index, so surplus bytes overwrite the last one instead of
    // running past the buffer.
    ccDrcsTemp[k.setDrcsCount] = byte;
    if (k.setDrcsCount < CCJP_DRCS_BYTES - 1)
        k.setDrcsCount++;
}

void CcJpKanriDataInit(int flag)
{
    for (int i = 0; i < CCJP_MACRO_BYTES; i++)
        for (int c = 0; c < CCJP_KANRI_COLUMNS; c++)
            if (flag == CCJP_KANRI_COLUMNS || flag == c)
                ccJpKanri[i][c] = 0;
}
void CcJpDataKanriInit(short) { CcJpKanriDataInit(CCJP_KANRI_COLUMNS); }

void CcJpDataDrcsClear(short)
{
    // 0xFFFF marks an entry as unused; only the code is reset, the rest of the entry stays.
    for (auto &d : pCcJp->window.drcs)
        d.drcsCode = 0xFFFF;
    k.setDrcsCount = 0;
}
void CcJpDataDrcsAnalogClear(short, uint16_t code)
{
    // Frees only the entries that hold this code, then restarts the collection of pattern bytes.
    for (auto &d : pCcJp->window.drcs)
        if (d.drcsCode == code)
            d.drcsCode = 0xFFFF;
    k.setDrcsCount = 0;
}

void CcJpCpuParamDataInit(void)
{
    std::memset(ccCpuBufferData, 0, sizeof ccCpuBufferData);
    std::memset(ccTimecodeBufferData, 0, sizeof ccTimecodeBufferData);
}

// Management commands stored per column take effect once, at the next
// statement start, in the order SWF, SDF, SDP, SSM, SHS, SVS.
void CcJpKanriPlayBack(short window)
{
    for (int col = 0; col < CCJP_KANRI_COLUMNS; col++) {
        if (!ccJpKanri[0][col])
            continue;
        // Playback goes through the same buffer as live decoding, so anything half collected there
        // is discarded first.
        CcJpDataReadClearDigital(window);
        for (int i = 0; i < CCJP_MACRO_BYTES && ccJpKanri[i][col]; i++) {
            CcJpPutCommandDigital(window, ccJpKanri[i][col]);
            // The bytes are offered after each addition. A result of 0 or 1 empties the buffer, so
            // the next byte begins a new command; any other result lets the bytes build up.
            const int16_t r = CcJpSubDigital(window, 0);
            if (r == 0 || r == 1)
                CcJpDataReadClearDigital(window);
        }
        // Emptying the column after use is what makes a stored command take effect only once.
        CcJpKanriDataInit(col);
    }
}
