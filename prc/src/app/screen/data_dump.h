#pragma once
// The data dump page's buffers (QD_DataDump.cpp): the Y and C words of the
// shown link and the second link's (or second 3G stream's), by buffer index
// from the EAV, overwritten by each window's refresh before it draws, and
// read by the dump files.

#include <cstdint>

enum { DUMP_BUFFER_WORDS = 8192 };

extern uint16_t data_dump_y_ch[DUMP_BUFFER_WORDS], data_dump_c_ch[DUMP_BUFFER_WORDS];
extern uint16_t Dual_data_dump_y_ch[DUMP_BUFFER_WORDS], Dual_data_dump_c_ch[DUMP_BUFFER_WORDS];
