#pragma once
// Register access of the SDI and 3G-SDI input units: slot base + register
// offset, through the register image (area 16 reads, area 4 writes). A slot
// without an SDI unit (board type 1), or no slot (-1), is never addressed:
// writes are dropped and reads give 0.

#include <cstdint>

// Whether input slot 0..3 holds a 3G-SDI unit (real board id 10; it is
// entered with board type 1, as an SDI unit).
bool Sdi3gBoard(int slot);

// Bus base of an input slot's window; slot 3 and any other value give slot 3's.
int GetSlotInputNo(short inputNo);

uint16_t SdiDataRead(int addres, short window);
uint16_t SdiDataReadInput(int addres, short inputNo);
// 0, or -1 when the write failed (not when the slot was skipped).
int SdiDataWrite(int addres, uint16_t data, short window);
int SdiDataWriteInput(int addres, uint16_t data, short inputNo);

int16_t GetGamutRead(int addres, short inputNo);
int PutGamutWrite(int addres, uint16_t data, short inputNo);

int16_t p_cal_recive(short inputNo, int addres, int cache);
int p_cal_send(short inputNo, int addres, uint16_t data);
short p_cal_get_id(short inputNo);

// The unit's strobe sequence for a crosspoint register: `code` (bits 0-3) is
// written five times, bits 4 and 5 clear, bit 5 set, clear, bit 4 set, clear.
// 0, or the step 1..5 whose write failed (the later ones are not made).
int SdiDataWriteStrobe(int addres, uint16_t code, short inputNo);
