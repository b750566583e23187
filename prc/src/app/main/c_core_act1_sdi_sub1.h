#pragma once
// Unit start of an SDI input unit.

// Writes the control register's start value (0x12, 0x32 in edition 4) of a
// slot holding an SDI unit; 0, or -1 when the write fails.
int c_core_act_sdi_init_sdi(short slot);
