#pragma once
// The gamut detectors of the SDI units: one per link (link A block at
// 0x10010-0x1004C, link B at +0x8000).

#include <cstdint>

// Register images, one per register kind, shared by all slots and links:
// the last value written, spare bits carried from one write to the next.
union T_GAMUT_FT {
    uint16_t WORD;
    struct {
        uint16_t FT : 16;
    } BIT;
};
union T_GAMUT_MODE_SETUP {
    uint16_t WORD;
    struct {
        uint16_t : 1;
        uint16_t SETUP : 1;
        uint16_t : 14;
    } BIT;
};
union T_GAMUT_LPF {
    uint16_t WORD;
    struct {
        uint16_t LPF : 1;
        uint16_t LPF_ENABLE : 1;
        uint16_t : 14;
    } BIT;
};
union T_GAMUT_UPPER {
    uint16_t WORD;
    struct {
        uint16_t UPPER : 12;
        uint16_t : 4;
    } BIT;
};
union T_GAMUT_LOWER {
    uint16_t WORD;
    struct {
        uint16_t LOWER : 12;
        uint16_t : 4;
    } BIT;
};
using T_C_GAMUT_UPPER = T_GAMUT_UPPER;
using T_C_GAMUT_LOWER = T_GAMUT_LOWER;

extern T_GAMUT_FT tGamutFt;
extern T_GAMUT_MODE_SETUP tGamutModeSetup;
extern T_GAMUT_LPF tGamutLpf;
extern T_GAMUT_UPPER tGamutUpper;
extern T_GAMUT_LOWER tGamutLower;
extern T_C_GAMUT_UPPER tC_GamutUpper;
extern T_C_GAMUT_LOWER tC_GamutLower;

// The format word last written to each slot's and link's detector; 0x00FF
// when the detector has had none since its unit was (re)initialised.
extern uint16_t backupFt[4][2];
#define GAMUT_FT_NONE 0x00FF

// Low-pass filter, limits and composite setup of both links, from the slot's
// settings. The unit has just been loaded or initialised whenever this runs,
// so its detectors are taken to have lost their format word.
void SlotGamutSet(short inputNo);
void SlotGamutLowpass(short inputNo);
void SlotGamutUpper(short inputNo);
void SlotGamutLower(short inputNo);
void SlotGamutSetup(short inputNo);
void SlotCompGamutUpper(short inputNo);
void SlotCompGamutLower(short inputNo);
// Resets the link's detector (0, then 1).
void SlotGamutFpgaReset(short inputNo, short link);
// Writes the link's format word unless the detector already has it; a
// dual-link or 3G structure writes both links.
void SlotGamutFtWrite(uint16_t data, short inputNo, short link);
// A limit in 0.1 % steps as the 10-bit code the detector compares with
// (x 876 / 1000, rounded, halves toward zero).
int SlotGamutLimit(int setting);
