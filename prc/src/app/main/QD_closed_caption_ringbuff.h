#pragma once
// The per-window caption byte ring (in MAIN_MNG_ST): filled by the interval
// reader, read by the CEA-608 decoder as 16-bit words, low byte first, and
// by the CEA-708 decoder byte by byte.

const int CC_RING_SIZE = 8192;
const int CC_RING_MASK = CC_RING_SIZE - 1;

// The next CEA-608 word of the window's ring into its `tCcCcFifoOutput`.
void CcInterrupt_pictureOnly(short window);
void CcRingBuffClear(short window);
