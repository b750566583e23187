// Register access of the SDI input units.

#include "c_core_act1_sdi_reg.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

namespace {

// The windows lie 0x40000 apart, so register 0x002 of slot 1 is at bus address 0xC0002.
const int slot_base[] = {0x80000, 0xC0000, 0x100000, 0x140000};

// Only an SDI unit (a 3G-SDI unit is entered as one) is ever addressed.
bool reachable(short slot) { return slot != -1 && c_core_act_aud_get_id(slot) == BOARD_SDI; }

// One 16-bit transfer; false when it failed.
bool read16(short slot, int addres, uint16_t &value, int cache)
{
    uint32_t v = 0;
    // On a failed transfer value keeps what the caller put in it.
    if (io_read(IO_AREA_IMAGE_RD, (uint32_t)(GetSlotInputNo(slot) + addres), 2, &v, cache) < 0)
        return false;
    value = (uint16_t)v;
    return true;
}

bool write16(short slot, int addres, uint16_t data)
{
    uint32_t v = data;
    return io_write(IO_AREA_IMAGE_WR, (uint32_t)(GetSlotInputNo(slot) + addres), 2, &v, 0) == 0;
}

// Reads of the SDI access functions print the register offset, the gamut
// read the full bus address.
uint16_t sdi_read(short slot, int addres, bool print_bus_address)
{
    uint16_t v = 0;
    // A skipped slot gives 0 without a message, while a failed read gives 0 with one, so the
    // return value alone does not tell a caller whether the register was read.
    if (!reachable(slot))
        return 0;
    if (!read16(slot, addres, v, 0)) {
        printf("ERROR!:SDI READ 0x%x\n", print_bus_address ? GetSlotInputNo(slot) + addres : addres);
        return 0;
    }
    return v;
}

int sdi_write(short slot, int addres, uint16_t data, const char *message)
{
    if (!reachable(slot))
        return 0;
    if (!write16(slot, addres, data)) {
        // The message is a printf format taking the bus address as its one argument; null keeps a
        // failure silent, as p_cal_send does.
        if (message)
            printf(message, GetSlotInputNo(slot) + addres);
        return -1;
    }
    return 0;
}

}  // namespace

bool Sdi3gBoard(int slot)
{
    // The range test comes first because it guards the idSlot index.
    return slot >= 0 && slot <= 3 && BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == BOARD_3G_SDI;
}

// Slot -1 also lands on 0x140000, so a caller must rule out a missing slot first; here reachable
// does that.
int GetSlotInputNo(short inputNo) { return slot_base[inputNo >= 0 && inputNo < 3 ? inputNo : 3]; }

uint16_t SdiDataRead(int addres, short window)
{
    return sdi_read(c_core_act_aud_return_module(window), addres, false);
}

uint16_t SdiDataReadInput(int addres, short inputNo) { return sdi_read(inputNo, addres, false); }

int SdiDataWrite(int addres, uint16_t data, short window)
{
    return sdi_write(c_core_act_aud_return_module(window), addres, data, "ERROR!:SDI2 WRITE 0x%x\n");
}

int SdiDataWriteInput(int addres, uint16_t data, short inputNo)
{
    return sdi_write(inputNo, addres, data, "ERROR!:SDI2 WRITE 0x%x\n");
}

// The word is taken as signed: 0xFFFF comes back as -1.
int16_t GetGamutRead(int addres, short inputNo) { return (int16_t)sdi_read(inputNo, addres, true); }

int PutGamutWrite(int addres, uint16_t data, short inputNo)
{
    return sdi_write(inputNo, addres, data, "ERROR!:SDI WRITE 0x%x\n");
}

int16_t p_cal_recive(short inputNo, int addres, int cache)
{
    uint16_t v = 0;
    // The cache argument goes on to io_read, where the other reads here pass 0.
    if (!reachable(inputNo) || !read16(inputNo, addres, v, cache))
        return 0;
    return (int16_t)v;
}

int p_cal_send(short inputNo, int addres, uint16_t data) { return sdi_write(inputNo, addres, data, nullptr); }

short p_cal_get_id(short inputNo) { return c_core_act_aud_get_id(inputNo); }

int SdiDataWriteStrobe(int addres, uint16_t code, short inputNo)
{
    static const uint16_t strobe[] = {0x00, 0x20, 0x00, 0x10, 0x00};
    // Bits 4 and 5 of the caller's code are dropped: 0x35 gives base 0x05 and the writes 0x05,
    // 0x25, 0x05, 0x15, 0x05.
    const uint16_t base = code & ~0x30;
    for (int n = 0; n < 5; n++)
        if (SdiDataWriteInput(addres, base | strobe[n], inputNo) < 0)
            return n + 1;
    return 0;
}
