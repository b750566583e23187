/*
 * Moves calibration presets between the eye unit's EEPROM and the record at pDebugD, one 16-bit
 * word at a time. A transfer sets the word address, issues a command and waits for the busy bit,
 * with the data register written before a write command or read after a read command. The units
 * with a 3G eye use two word blocks, gains and positions from 100 and jitter corrections from 120,
 * while the others use words 0 to 4. A write must be preceded by the enable command. EyeCalInit
 * does the loading, choosing the layout by whether a 3G eye unit is present.
 */
#include "c_core_act3_eye_eprom.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act1_sdi_cal.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye_sub1.h"
#include "c_core_usbio.h"
#include "calib_data.h"

namespace {

enum : uint16_t { R_COMMAND = 320, R_ADDRESS = 322, R_WRITE = 324, R_READ = 326 };
enum : short { CMD_READ = 8, CMD_ENABLE = 3, CMD_WRITE = 4, CMD_DISABLE = 0 };
const uint16_t BUSY = 0x10;
const int COMMAND_POLLS = 10000, REPORTED_POLLS = 9;

// Word map of the 3G eye unit.
const short WORD_3G_GAINS = 100, WORD_JITTER = 120;

// Gives the record field for the k-th word of the gain block, so this order is the EEPROM layout:
// k = 6 is eye3g3gVposi, stored in word 106. Reordering the list would misread units that are
// already calibrated.
int16_t *gains_3g(T_DEBUG &d, int k)
{
    int16_t *f[] = {&d.eye3g3gAGain, &d.eye3gHdAGain, &d.eye3gSdAGain, &d.eye3g3gBGain, &d.eye3gHdBGain,
                    &d.eye3gSdBGain, &d.eye3g3gVposi, &d.eye3gHdVposi, &d.eye3gSdVposi};
    return f[k];
}
const int GAINS_3G = 9;

// The jitter correction pairs (A factor, B offset) per class and gain range.
int16_t *jitter_pair(T_DEBUG &d, int k)
{
    int16_t *f[] = {&d.calJitAxB_3Gx12_A, &d.calJitAxB_3Gx12_B, &d.calJitAxB_3Gx8__A, &d.calJitAxB_3Gx8__B,
                    &d.calJitAxB_HDx12_A, &d.calJitAxB_HDx12_B, &d.calJitAxB_HDx8__A, &d.calJitAxB_HDx8__B,
                    &d.calJitAxB_SDx12_A, &d.calJitAxB_SDx12_B, &d.calJitAxB_SDx8__A, &d.calJitAxB_SDx8__B};
    return f[k];
}
const int JITTER_WORDS = 12, AMP_WORDS = 5;
const int16_t ERASED = -1;

bool slot_ok(short s) { return s >= 0 && s <= 3; }
bool has_3g_eye() { return GetRealIdSearchInputSlot(BOARD_3G_EYE) != 0; }

// The eye unit's register address for an access on behalf of `slot`; 0 when refused.
uint32_t address(short slot, unsigned long reg)
{
    // The slot only authorises the access; the address comes from the slot of the eye unit itself.
    // With the eye unit in slot 2, register 320 gives 0x80000 + 0x80000 + 0x140 = 0x100140. Since
    // the base is never 0, callers can use 0 as the refusal.
    if (!slot_ok(slot))
        return 0;
    const short type = c_core_act_aud_get_id(slot);
    const short eye = GetGeneralIdSlot(BOARD_EYE);
    if ((type != BOARD_SDI && type != BOARD_MPEG) || eye < 0)
        return 0;
    return (uint32_t)(0x80000u + 0x40000u * (unsigned long)eye + reg);
}

short read_word(short slot, short word)
{
    // The address has to be in place before the read command starts, and the data register is read
    // only after the command's wait has ended. A refused access ends up as -1, the same pattern as
    // an erased word.
    EyeAddresSet(slot, word);
    EyeCommandSend(slot, CMD_READ);
    return (short)EyeReadSet(slot);
}

// Writes words from `first` on; false (after an "ERROR!:" line) when a
// command never completes.
template <class Field>
bool write_words(short slot, short first, int count, Field field)
{
    for (int k = 0; k < count; k++) {
        // Address and data are both loaded before CMD_WRITE, which stores them. The first failure
        // ends the loop, so earlier words stay written and later ones keep their old content.
        EyeAddresSet(slot, (short)(first + k));
        EyeWriteSet(slot, *field(k));
        if (EyeCommandSend(slot, CMD_WRITE) < 0) {
            printf("ERROR!: eye EEPROM word %d not written\n", first + k);
            return false;
        }
    }
    return true;
}

bool command(short slot, short c)
{
    if (EyeCommandSend(slot, c) == 0)
        return true;
    printf("ERROR!: eye EEPROM command %d not done\n", c);
    return false;
}

}  // namespace

int EyeWrite(short slot, unsigned long reg, short value)
{
    const uint32_t addr = address(slot, reg);
    if (addr == 0)
        return -1;
    uint32_t v = (uint16_t)value;
    return io_write(IO_AREA_IMAGE_WR, addr, 2, &v, 0);
}

int EyeRead(short slot, unsigned long reg)
{
    const uint32_t addr = address(slot, reg);
    uint32_t v = 0;
    if (addr == 0 || io_read(IO_AREA_IMAGE_RD, addr, 2, &v, 0) < 0)
        return -1;
    // Returned without sign, 0 to 0xFFFF, so a word of 0xFFFF cannot be taken for the -1 of a
    // failed read.
    return (uint16_t)v;
}

int EyeCommandSend(short slot, short c)
{
    // The busy bit goes out together with the command code, for example 4 | 0x10 = 0x14 for a
    // write, and the loop below waits for the unit to clear it.
    if (EyeWrite(slot, R_COMMAND, (short)(c | BUSY)) < 0)
        return -1;
    for (int i = 1; i <= COMMAND_POLLS; i++) {
        const int v = EyeRead(slot, R_COMMAND);
        if (v < 0)
            return -1;
        if (!(v & BUSY))
            return 0;
        // Only the last nine polls, 9992 to 10000, print, so a slow command that still finishes
        // earlier stays silent.
        if (i > COMMAND_POLLS - REPORTED_POLLS) {
            printf("READ DATA %x\n", v);
            printf("EEPROM:WRITE ERROR!!!\n");
        }
    }
    return -1;
}

void EyeAddresSet(short slot, short address) { EyeWrite(slot, R_ADDRESS, address); }

void EyeWriteSet(short slot, short value) { EyeWrite(slot, R_WRITE, value); }

int EyeReadSet(short slot) { return EyeRead(slot, R_READ) & 0xFFFF; }

void EyePresetRead(short slot)
{
    if (has_3g_eye())
        EyePresetRead07(slot);
    else
        EyePresetRead02(slot);
}

void EyePresetRead07(short slot)
{
    if (!pDebugD)
        return;
    for (int k = 0; k < GAINS_3G; k++)
        *gains_3g(*pDebugD, k) = read_word(slot, (short)(WORD_3G_GAINS + k));
}

void EyePresetRead02(short slot)
{
    if (!pDebugD || !slot_ok(slot))
        return;
    for (auto &set : pDebugD->eyeAmpData[slot])
        for (int k = 0; k < AMP_WORDS; k++)
            set[k] = read_word(slot, (short)k);
}

void EyePresetWrite(short slot)
{
    if (has_3g_eye())
        EyePresetWrite07(slot);
    else
        EyePresetWrite02(slot);
}

void EyePresetWrite07(short slot)
{
    if (!pDebugD || !command(slot, CMD_ENABLE))
        return;
    if (write_words(slot, WORD_3G_GAINS, GAINS_3G, [](int k) { return gains_3g(*pDebugD, k); }))
        command(slot, CMD_DISABLE);
}

void EyePresetWrite02(short slot)
{
    if (!pDebugD || !slot_ok(slot) || !command(slot, CMD_ENABLE))
        return;
    for (auto &set : pDebugD->eyeAmpData[slot])
        if (!write_words(slot, 0, AMP_WORDS, [&set](int k) { return &set[k]; }))
            return;
    if (command(slot, CMD_DISABLE))
        EyePresetRead(slot);
}

void EyePresetRead2(short slot)
{
    // Goes through EyeCalInit07_2 and not the plain read, so the words pass the erased and range
    // checks before use.
    if (has_3g_eye())
        EyeCalInit07_2(slot);
}

void EyePresetWrite2(short slot)
{
    if (has_3g_eye())
        EyePresetWrite07_2(slot);
}

void EyePresetWrite07_2(short slot)
{
    if (!pDebugD || !command(slot, CMD_ENABLE))
        return;
    // The EEPROM is not left write-enabled.
    if (write_words(slot, WORD_JITTER, JITTER_WORDS, [](int k) { return jitter_pair(*pDebugD, k); }))
        command(slot, CMD_DISABLE);
}

void EyePresetRead07_2(short slot)
{
    if (!pDebugD)
        return;
    for (int k = 0; k < JITTER_WORDS; k++)
        *jitter_pair(*pDebugD, k) = read_word(slot, (short)(WORD_JITTER + k));
}

void chkSetting_point(short *value, short def, short max, short min)
{
    if (*value < min || *value > max)
        *value = def;
}

void EyeCalInit07(short slot)
{
    if (!pDebugD)
        return;
    // Clears the fields first, then each is overwritten with what the EEPROM read returns.
    for (int k = 0; k < GAINS_3G; k++)
        *gains_3g(*pDebugD, k) = 0;
    EyePresetRead07(slot);
}

void EyeCalInit07_2(short slot)
{
    if (!pDebugD)
        return;
    // The checks must follow the read, because a refused or erased word arrives as -1 and is
    // turned into a default here.
    EyePresetRead07_2(slot);
    for (int k = 0; k < JITTER_WORDS; k++) {
        // An erased word (0xFFFF) holds no factor, though -1 is a B in range.
        int16_t *v = jitter_pair(*pDebugD, k);
        // Words alternate A, B, A, B, so an even k is a factor and an odd k an offset.
        const bool a = k % 2 == 0;
        if (*v == ERASED)
            *v = a ? 100 : 0;
        // A is held to 90..120 with default 100, B to -100..100 with default 0, limits included.
        // An A of 130 becomes 100, not 120.
        chkSetting_point(v, a ? 100 : 0, a ? 120 : 100, a ? 90 : -100);
    }
}

void EyeCalInit02(short slot)
{
    if (!pDebugD || !slot_ok(slot))
        return;
    for (auto &set : pDebugD->eyeAmpData[slot])
        for (int16_t &w : set)
            w = 0;
    EyePresetRead02(slot);
}

void EyeCalInit(void)
{
    if (!has_3g_eye()) {
        for (short s = 0; s < 4; s++)
            EyeCalInit02(s);
        return;
    }
    // The 3G fields exist once in the record, not per slot; the slot passed on only has to satisfy
    // the access check.
    for (short s = 0; s < 4; s++)
        if (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]) == BOARD_3G_SDI) {
            EyeCalInit07(s);
            EyeCalInit07_2(s);
        }
}
