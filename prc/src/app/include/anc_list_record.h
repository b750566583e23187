#pragma once
// One row of the table of known ancillary-data packets (`ancList`): how the
// packet is identified, the data stream that carries it, its name and its
// 8-bit identifiers. Both programs hold the same table, generated from
// main/anc_list.tsv.

#include <cstdint>

enum {
    ANC_BY_DID = 1,       // identified by its DID alone (SDID 0)
    ANC_BY_DID_SDID = 2,  // by DID and SDID
    ANC_LIST_END = 255,   // the row that closes the table
};

struct T_ANC_LIST {
    unsigned char type;  // ANC_BY_DID, ANC_BY_DID_SDID or ANC_LIST_END
    char stream;         // 'Y' luminance or 'C' chroma data stream
    const char *name;
    uint8_t did;
    uint8_t sDid;
};

// Rows of the table; the display pages through the first 74, the last one
// closes it.
#define ANC_LIST_ROWS 75
#define ANC_LIST_PAGES 74
