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

// Top y of the Dolby metadata pages below the current origin: 40, or 0 in
// the quad layout.
short getAudioDispPosOffset_E_Meta();

// The decoded channel-status page: format, audio data, emphasis, sampling
// frequency, signal lock, reference, word length, the two channel-mode
// lines, alignment, origin, destination, CRC state and time of day.
struct chStatusStrings {
    char format[50], audioData[50], emphasis[50], sampleFreq[50], signalLock[50], reference[50], wordLength[50],
        chMode1[50], chMode2[50], alignment[50], origin[50], destination[50], crc[50], timeOfDay[50];
};
// The user-bit page: the management text of a channel-status block.
struct userBitStrings {
    char management[50];
};
void make_string_ch_status(short window, unsigned char *block, chStatusStrings *page, bool locked);
void make_string_user_bit(short window, unsigned char *block, userBitStrings *page, bool locked);
unsigned char bit_reverse(unsigned char v);

// v rounded to n decimals, halves away from zero.
double fround(double v, int n);
