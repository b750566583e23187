#pragma once
// Register access of the digital audio units: the 16-bit registers of the
// unit in slot s (0-5) lie in the slot window 0x80000 + 0x40000 * s.

#include <cstdint>

// Writes one register (uncached); returns 0.
short c_core_act_aud_send(short slot, uint32_t offset, uint16_t value);
// Reads one register; cache 1 takes it from the register image of the last
// block read instead of asking the unit.
uint16_t c_core_act_aud_received(short slot, uint32_t offset, int cache);
uint16_t aud_drv_read_register(short slot, uint32_t offset, int cache);

// A field of a register: bits 16-31 the mask in place, bits 0-4 the shift
// of its lowest bit.
inline uint32_t aud_field(uint16_t mask, unsigned shift) { return (uint32_t)mask << 16 | (shift & 0x1F); }
// Reads the register from the unit, replaces the field by value and writes
// the whole register back. The value is not cut to the field's width.
int aud_drv_write_register(short slot, uint32_t offset, uint16_t value, uint32_t descriptor);
