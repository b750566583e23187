#pragma once
// The option-key file (".ve"): the option-key table of the waveform and
// vector menus as 42 lines of one signed decimal each, CR LF ended: the
// waveform assigned flags, page indexes and key indexes of slots 1-7, then
// the same three rows for the vector menu.

#include <cstdint>
#include <istream>
#include <ostream>

const int VE_ROWS = 6, VE_SLOTS = 7;
using VeTable = int16_t[VE_ROWS][VE_SLOTS];

// Writes the 42 words in table order.
void ve_write(std::ostream &out, const VeTable &table);

// Reads up to 42 signed 16-bit decimals separated by any white space into
// the table in the same order; stops at the first word that is not such a
// number (the words from it on keep their values). The count read.
int ve_parse(std::istream &in, VeTable &table);
