// ARIB caption words from the board's ring into the software buffer, with
// management data held back and stored per command, and the decoding of the
// buffered statement words under the presentation wait.

#include <cstdio>

#include "QD_closed_caption_jp.h"
#include "c_core.h"

namespace {

T_CC_JP_WORK &k = tCcJpWork;
const int RING_WORDS = 2048;
const int16_t WAIT_STEP_MS = 150;  // one decoding call of the wait

bool kanriFlag;   // management bytes are being collected
bool drcsActive;  // DRCS bytes are being collected

void put_cpu(uint16_t word)
{
    ccCpuBufferData[k.cpuWritePoint] = word;
    k.cpuWritePoint = (k.cpuWritePoint + 1) % CCJP_CPU_WORDS;
}
// The management bytes collected go on as type-0 words, which nothing decodes.
int16_t pass_kanri(short w)
{
    for (int i = 0; i < k.dataKanriPos; i++)
        put_cpu(k.dataKanri[i]);
    // The count is saved before the clear call, so the return value matches the words pushed.
    const int16_t added = k.dataKanriPos;
    CcJpDataReadClearKanri(w);
    return added;
}

// Called after each statement or error word; drcsActive makes it decode only once per run of DRCS
// words.
void end_drcs(short w)
{
    if (!drcsActive)
        return;
    if (last_mem->lstPresetData[w].pstPicture.ccFmt_Arib == 2)
        CcJpDataDecodeDrcsAnalog(w);
    else
        CcJpDataDecodeDrcs(w);
    drcsActive = false;
}

} // namespace

// Returns a correction, not a total: count plus the result is the number of words put into the
// software buffer. Ten ring words with four held management words give -4, so six. Held bytes
// flushed from an earlier call can make it positive. A failed transfer gives -count, so nothing is
// decoded and readPoint stays put.
int16_t CcJpBufferReadDigital_CpuToHard(short window, uint16_t count)
{
    CcJpDetectCountClear();
    if (count == 0)
        return 0;
    if (!CcJpHardReadData(window, count))
        return (int16_t)-count;
    // Must run once per batch and after a good transfer, because it also moves
    // newReadTimecodePoint.
    const uint16_t n = CcJpHardLastTimecodeAddres(window);
    const uint16_t *ring = CcJpDataRing(window);
    int16_t result = 0;
    for (int i = 0; i < count; i++) {
        // Stamps before the word is stored, while cpuWritePoint is still the slot the word will
        // take.
        CcJpHardReadTimecodeData(window, k.readPoint, n);
        const uint16_t w = ring[k.readPoint];
        if (w & CCJP_MANAGEMENT) {
            kanriFlag = true;
            CcJpPutCommandKanri(window, (uint8_t)w);
            const int16_t r = CcJpSubDigital(window, 1);
            result--;
            // Results 10 to 15 select store 0 to 5, 1 passes the bytes on undecoded and 0 drops
            // them. On other results the collection goes on.
            if (r == 1)
                result += pass_kanri(window);
            else if (r >= 10 && r <= 15) {
                CcJpDataReadCopyKanri(window, r - 10);
                CcJpDataReadClearKanri(window);
                kanriFlag = false;
            } else if (r == 0)
                CcJpDataReadClearKanri(window);
        } else {
            // An ordinary word ends the collection; the held bytes go in ahead of it to keep the
            // order of arrival.
            if (kanriFlag) {
                result += pass_kanri(window);
                kanriFlag = false;
            }
            put_cpu(w);
        }
        k.readPoint = (uint16_t)((k.readPoint + 1) % RING_WORDS);
    }
    return result;
}

void CcJpDataReadDigital_Cpu(short)
{
    k.cpuReadBuffer = ccCpuBufferData[k.cpuReadPoint];
    // Kept before the advance, because ccTimecodeBufferData is indexed by the same slot as the
    // word.
    k.timecodeCpuReadPoint = k.cpuReadPoint;
    k.cpuReadPoint = (k.cpuReadPoint + 1) % CCJP_CPU_WORDS;
}

void CcJpDataDecodeDigital(short window)
{
    k.readCountBuffer = CcJpHardLastData(window);
    k.readCountBuffer = (uint16_t)(k.readCountBuffer + CcJpBufferReadDigital_CpuToHard(window, k.readCountBuffer));
    if (k.timer <= 0) {
        k.cpuReadMaxCount = k.readCountBuffer;
        k.cpuStartData = 0;
    } else {
        if (k.readCountBuffer) {
            // During a wait the new words join the batch. The count runs from the start of the
            // batch, including words already decoded, and cpuStartData marks the first undecoded
            // one.
            k.cpuReadMaxCount += k.readCountBuffer;
            if (k.cpuReadMaxCount > CCJP_CPU_WORDS - 1) {
                CcJpSoftInitAll(window);
                pCcJp->ccErrorAlart = 1;
                return;
            }
            // A new statement in the words waiting cancels the wait.
            uint32_t p = k.cpuReadPoint;
            for (uint32_t i = k.cpuStartData; i < k.cpuReadMaxCount; i++, p = (p + 1) % CCJP_CPU_WORDS) {
                const uint8_t high = (uint8_t)(ccCpuBufferData[p] >> 8);
                if (high == 0x21 || high == 0x61)
                    k.timer = 0;
            }
        }
        // A timer of 400 goes 250, 100, -50, so decoding resumes on the third call. A cancelled
        // wait falls below zero here and resumes at once.
        k.timer = (int16_t)(k.timer - WAIT_STEP_MS);
        if (k.timer > 0)
            return;
        k.timer = 0;
    }
    if (k.cpuReadMaxCount == 0)
        return;
    for (uint32_t i = k.cpuStartData; i < k.cpuReadMaxCount; i++) {
        if (k.timer > 0) {  // a TIME control of this batch set a wait
            // The check precedes the read, so word i is still at cpuReadPoint. If word 3 of 10
            // sets the timer, cpuStartData becomes 4 and the count stays 10.
            k.cpuStartData = (uint16_t)i;
            return;
        }
        CcJpDataReadDigital_Cpu(window);
        const uint16_t w = k.cpuReadBuffer;
        if (w & CCJP_FIRST) {
            k.exeFlag = CCJP_IN_STATEMENT;
            CcJpKanriPlayBack(window);
        }
        // Words outside a statement are still read, which keeps cpuReadPoint in step with the
        // count.
        if (k.exeFlag == CCJP_IN_STATEMENT)
            switch (w & CCJP_TYPE_MASK) {
            case CCJP_TYPE_STATEMENT: {
                CcJpPutCommandDigital(window, (uint8_t)w);
                const int16_t r = CcJpSubDigital(window, 0);
                if (r == 1)
                    printf("---- CC JP COMMAND ERROR\n");
                // Result 2 keeps the bytes collected so far, so the next statement word continues
                // the same command.
                if (r != 2)
                    CcJpDataReadClearDigital(window);
                end_drcs(window);
                break;
            }
            case CCJP_TYPE_DRCS0:
            case CCJP_TYPE_DRCS1:
                if (!drcsActive) {
                    drcsActive = true;
                    k.setDrcsCount = 0;
                    // Format 2 is left alone because its decoder frees slots itself, as the first
                    // byte of its data asks.
                    if (last_mem->lstPresetData[window].pstPicture.ccFmt_Arib != 2)
                        CcJpDataDrcsClear(window);
                }
                CcJpPutDrcsCommandDigital(window, (uint8_t)w);
                break;
            case CCJP_TYPE_DATA_ERROR:
                // Bytes of an unfinished command are dropped first, so that 0x10 is run as a
                // command of its own.
                CcJpDataReadClearDigital(window);
                CcJpPutCommandDigital(window, 0x10);
                CcJpSubDigital(window, 0);
                CcJpDataReadClearDigital(window);
                end_drcs(window);
                break;
            default: break;
            }
        if (w & CCJP_LAST)
            k.exeFlag = CCJP_OUTSIDE;
    }
    k.cpuReadMaxCount = 0;
}

// A collection cut off here is not decoded; the next DRCS word starts again from count 0.
void CcJpDrcsCollectionClear(void) { drcsActive = kanriFlag = false; }
