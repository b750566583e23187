#pragma once
// The audio readout state: what one refresh of an audio window read from
// the audio segment for the window it draws. All windows share it; the
// readers refill it at the start of every refresh.

#include <cstdint>

struct AUDIO_READOUT_ST {
    uint16_t lock[16];        // 1: page channel k is locked and its values are shown
    uint32_t levelData[16];   // raw level word of page channel k
    uint32_t phaseData[8];    // raw correlation word of pair k
    uint16_t errorLevelOver[16], errorClip[16], errorMute[16], errorParity[16], errorValidity[16],
        errorCodeVio[16];     // displayed error counters 0..9999
    uint16_t errorCrcRaw[16], errorCrcRawPrev[16], errorCrcDisp[16];
    uint8_t errorCrcSat[16];
    int32_t errorDolbyCrc, errorDolbyCrcSat;
    uint16_t format[16];      // non-zero: the CRC counter applies
    uint8_t chStatus[24];
    uint8_t userBit[24];
};
extern AUDIO_READOUT_ST audioReadout;

// Fixed point to double: a signed 24-bit value with 22 fraction bits, and
// a signed 16-bit value with 14 fraction bits.
double conv_24bits_to_q22(unsigned long w);
double conv_16bits_to_q14(unsigned long w);
