#pragma once
// The STOPLUX user table file (".slx"): a text file of comment lines ('#'),
// a header with a "NAME:" and a "TYPE:" line in any order, then data lines
// "index<TAB>value" from index 0 to 4095 without a gap. The reader keeps to
// 5000 lines of at most 256 characters, so a file of any size or content
// costs a bounded time and never writes past the table.

#include <cstdint>
#include <istream>
#include <string>

const int SLX_ENTRIES = 4096;
const int SLX_MAX_LINES = 5000;
const int SLX_LINE_CHARS = 256;

struct SlxTable {
    std::string name;  // as shown, line end included (see slx_parse)
    unsigned type = 0;
    uint16_t entry[SLX_ENTRIES] = {};
};

// Reads one table file; true when the table is complete (index 4095 read).
// The name is the 8 characters after "NAME:" and CR LF when more than 10
// characters follow the colon, line end included; all of them when 3 to 10
// follow; CR LF alone when fewer. Values that are not numbers read as 0.
bool slx_parse(std::istream &in, SlxTable &table);
