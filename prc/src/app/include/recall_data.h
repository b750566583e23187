#pragma once
// The preset image: the exact content of a preset file and of the preset tail
// of a BSG capture. A list of records {preset address, byte count, values},
// keyed by preset address rather than by parameter id, so that files stay
// readable when ids move; the end record is address 0xFFFF with count 0.
// Little-endian, as on the instrument.

#include <cstddef>
#include <cstdint>

#define RECALL_COMMENT_SIZE 32
#define RECALL_BUF_SIZE 20000        // bytes of records
#define RECALL_FILE_VERSION 3        // version of every image written now
#define RECALL_END_ADDRESS 0xFFFF
#define RECALL_RECORD_HEAD 3         // address (2 bytes) and count (1 byte)

// One entry of the preset table `tRecall`.
struct T_RECALL {
    uint16_t addres;    // preset address, the key written into files
    uint16_t action;    // parameter id
    uint8_t paramSize;  // bytes per value: 2 or 4
    uint8_t type;       // 1 16-bit value, 3 float
    uint8_t group;      // copies: 1 global, 4 per slot or window
};

#define RECALL_TYPE_SHORT 1
#define RECALL_TYPE_FLOAT 3

struct T_RECALL_BUF {
    char comment[RECALL_COMMENT_SIZE];  // text, NUL-terminated
    uint16_t bufferCount;               // bytes of records before the end record
    uint16_t fileVersion;
    uint32_t realPopaddres;             // reserved
    uint8_t buf[RECALL_BUF_SIZE];
};
static_assert(sizeof(T_RECALL_BUF) == 20040, "T_RECALL_BUF");
static_assert(offsetof(T_RECALL_BUF, bufferCount) == 32, "T_RECALL_BUF bufferCount");
static_assert(offsetof(T_RECALL_BUF, fileVersion) == 34, "T_RECALL_BUF fileVersion");
static_assert(offsetof(T_RECALL_BUF, realPopaddres) == 36, "T_RECALL_BUF realPopaddres");
static_assert(offsetof(T_RECALL_BUF, buf) == 40, "T_RECALL_BUF buf");
