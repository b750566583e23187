#pragma once
// Register access of the MPEG units: 16-bit registers at even byte offsets
// of the slot window (slot 0 0x80000, 1 0xC0000, 2 0x100000, any other
// 0x140000).

#include <cstdint>

// Writes one register to the unit and the register image; returns 0.
int c_core_act_mpeg_send(short slot, uint32_t offset, uint16_t data);
// Reads one register: from the unit (cache 0) or from the register image of
// the last block read (cache 1). A failed read gives 0.
uint16_t c_core_act_mpeg_received(short slot, uint32_t offset, int cache);

// A field descriptor: the field's mask in the upper 16 bits, its shift in the
// lower ones.
inline uint32_t mpeg_field(uint16_t mask, unsigned shift) { return (uint32_t)mask << 16 | shift; }
#define MPEG_FIELD_WHOLE 0xFFFF0000u

// Writes data << shift into the field; the register's other bits keep what
// the register image holds (the value itself is not cut to the field).
void mpeg_drv_write_register(short slot, uint32_t offset, uint16_t data, uint32_t field);
uint16_t mpeg_drv_read_register(short slot, uint32_t offset);
uint16_t mpeg_drv_read_cache(short slot, uint32_t offset);
