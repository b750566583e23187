/*
 * Hands a window's ring bytes to the CEA-608 decoder one 16-bit word at a time, or empties the
 * ring when the signal is lost. It does not test for waiting data; InterruptCc does that first.
 */
#include "QD_closed_caption_ringbuff.h"

#include "QD_closed_caption_sub.h"
#include "c_core.h"

void CcInterrupt_pictureOnly(short window)
{
    if (window < 0 || window > 3)
        return;
    if (cc_signal_lost(window)) {
        CcRegInitSub(window);
        CcRingBuffClear(window);
        return;
    }
    // Words sit at even indexes; the CEA-708 decoder may leave the counter odd.
    const int r = manage.ccRingBuffReadCounter[window] & CC_RING_MASK & ~1;
    const uint8_t *ring = manage.ccRingBuff[window];
    const uint16_t word = (uint16_t)(ring[r] | ring[(r + 1) & CC_RING_MASK] << 8);
    if (T_MAIN_PARAM *p = cc_main_param())
        p->tCcCcFifoOutput[window] = word;
    // Wraps from 8190 to 0, and moves on even when no segment took the word.
    manage.ccRingBuffReadCounter[window] = (uint16_t)((r + 2) & CC_RING_MASK);
}

void CcRingBuffClear(short window)
{
    if (window < 0 || window > 3)
        return;
    manage.ccRingBuffReadCounter[window] = manage.ccRingBuffWriteCounter[window] = 0;
    manage.ccRingBuffReadPt[window] = manage.ccRingBuffWritePt[window] = manage.ccRingBuff[window];
}
