// Gamut detector set-up of the SDI units.

#include "c_core_act1_sdi_gamut.h"

#include <cstdlib>

#include "c_core.h"
#include "c_core_act1_sdi_reg.h"

// Turns a slot's gamut settings into register words and writes them to the detectors of both
// links. The setting functions check the slot, put the converted value into a register image
// shared by all slots, and send that word to link A, then link B. SlotGamutSet runs them as a
// group after forgetting the remembered format words, so that the next SlotGamutFtWrite reaches
// the detector.
T_GAMUT_FT tGamutFt;
T_GAMUT_MODE_SETUP tGamutModeSetup;
T_GAMUT_LPF tGamutLpf;
T_GAMUT_UPPER tGamutUpper;
T_GAMUT_LOWER tGamutLower;
T_C_GAMUT_UPPER tC_GamutUpper;
T_C_GAMUT_LOWER tC_GamutLower;

uint16_t backupFt[4][2] = {{GAMUT_FT_NONE, GAMUT_FT_NONE}, {GAMUT_FT_NONE, GAMUT_FT_NONE},
                           {GAMUT_FT_NONE, GAMUT_FT_NONE}, {GAMUT_FT_NONE, GAMUT_FT_NONE}};

namespace {

const int LINK_B = 0x8000;
const int REG_RESET = 0x10010, REG_FT = 0x10020, REG_MODE = 0x10040, REG_LPF = 0x10042, REG_UPPER = 0x10046,
          REG_LOWER = 0x10048, REG_C_UPPER = 0x1004A, REG_C_LOWER = 0x1004C;

bool is_slot(short slot) { return slot >= 0 && slot <= 3; }

const T_SDI_CONFIG &config(short slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }

// The image word to both links' registers, link A first.
void write_both(int reg, uint16_t word, short slot)
{
    PutGamutWrite(reg, word, slot);
    PutGamutWrite(reg + LINK_B, word, slot);
}

}  // namespace

int SlotGamutLimit(int setting)
{
    // Integer division cuts toward zero, so the correction steps away from it: -50 gives -43800,
    // cut to -43, remainder 800, result -44. 125 gives 109500 and stays 109, a remainder of
    // exactly 500 not being rounded up.
    const int product = setting * 876;
    int value = product / 1000;
    if (abs(product) % 1000 > 500)
        value += product < 0 ? -1 : 1;
    return value;
}

void SlotGamutLowpass(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    const int16_t lpf = config(inputNo).errGamutLpf;
    // Setting 0 sets only LPF, 2 sets only LPF_ENABLE, and other values clear both.
    tGamutLpf.BIT.LPF = lpf == 0;
    tGamutLpf.BIT.LPF_ENABLE = lpf == 2;
    write_both(REG_LPF, tGamutLpf.WORD, inputNo);
}

void SlotGamutUpper(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    tGamutUpper.BIT.UPPER = SlotGamutLimit(config(inputNo).errGamutUp) & 0xFFF;
    write_both(REG_UPPER, tGamutUpper.WORD, inputNo);
}

void SlotGamutLower(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    // The mask keeps a negative limit as 12-bit two's complement: -50 becomes -44 and is written
    // as 0xFD4.
    tGamutLower.BIT.LOWER = SlotGamutLimit(config(inputNo).errGamutLo) & 0xFFF;
    write_both(REG_LOWER, tGamutLower.WORD, inputNo);
}

void SlotGamutSetup(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    tGamutModeSetup.BIT.SETUP = config(inputNo).errCompGamutSetup != 0;
    write_both(REG_MODE, tGamutModeSetup.WORD, inputNo);
}

void SlotCompGamutUpper(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    tC_GamutUpper.BIT.UPPER = SlotGamutLimit(config(inputNo).errCompGamutUp) & 0xFFF;
    write_both(REG_C_UPPER, tC_GamutUpper.WORD, inputNo);
}

void SlotCompGamutLower(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    tC_GamutLower.BIT.LOWER = SlotGamutLimit(config(inputNo).errCompGamutLo) & 0xFFF;
    write_both(REG_C_LOWER, tC_GamutLower.WORD, inputNo);
}

void SlotGamutSet(short inputNo)
{
    if (!is_slot(inputNo))
        return;
    // Called whenever the unit has been loaded, initialised or reset: its
    // detectors hold their power-on format word, so the next format word
    // must reach them even when it is the one written before.
    backupFt[inputNo][0] = backupFt[inputNo][1] = GAMUT_FT_NONE;
    SlotGamutLowpass(inputNo);
    SlotGamutUpper(inputNo);
    SlotGamutLower(inputNo);
    SlotGamutSetup(inputNo);
    SlotCompGamutUpper(inputNo);
    SlotCompGamutLower(inputNo);
}

void SlotGamutFpgaReset(short inputNo, short link)
{
    // Only link 1 selects the link B block. The remembered format word is not touched here;
    // SlotGamutSet is what forgets it.
    const int reg = REG_RESET + (link == 1 ? LINK_B : 0);
    PutGamutWrite(reg, 0, inputNo);
    PutGamutWrite(reg, 1, inputNo);
}

void SlotGamutFtWrite(uint16_t data, short inputNo, short link)
{
    if (!is_slot(inputNo) || link < 0 || link > 1 || data == backupFt[inputNo][link])
        return;
    tGamutFt.BIT.FT = data;
    // Both entries are updated with the double write, so a following call for the other link with
    // the same word returns early.
    if (config(inputNo).linkFormat != 0) {
        write_both(REG_FT, tGamutFt.WORD, inputNo);
        backupFt[inputNo][0] = backupFt[inputNo][1] = data;
    } else {
        PutGamutWrite(REG_FT + (link == 1 ? LINK_B : 0), tGamutFt.WORD, inputNo);
        backupFt[inputNo][link] = data;
    }
}
