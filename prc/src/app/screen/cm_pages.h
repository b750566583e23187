#pragma once
// What the CM catch and CM data pages share: the packets of the first
// detection word, the hold of values after their packet stops, and the
// copies of a CM area's characters.

#include <cstddef>
#include <cstdint>

#include "disp_qt.h"

const uint16_t B39_PACKET = 0x0040, CM_PACKET = 0x0100;  // bits of the first detection word

// Whether the pages draw on window `w`: one of the four.
inline bool cm_shown(short w) { return w >= 0 && w <= 3; }

// Counts a refresh with or without the packet; true on the refresh that
// passes the hundredth without it, when the held values are dropped.
inline bool CmHoldExpired(int16_t &miss, bool present)
{
    if (present) {
        miss = 0;
        return false;
    }
    if (++miss <= 100)
        return false;
    miss = 0;
    return true;
}

// The time stamp GetAncTimeStamp builds: "yyyy/mm/dd hh:mm:ss".
extern char timeStampBuff[20];

// Net-Q values none, miss counter 0.
void NetQHoldClear(T_NETQ_HOLD &h);

// The characters (low bytes) of `count` words of a CM area from word
// `first` into `out`, NUL-terminated and never past its `size` bytes; a
// zero character ends the text early. No area: an empty text.
void CmAreaText(char *out, size_t size, const uint16_t *area, int first, int count);
