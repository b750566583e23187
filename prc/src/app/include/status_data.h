#pragma once
// Status and data-dump areas, segment `dmp` (STATUS_DATA_ST): one 0x40000-byte
// area per display window position, upper left, upper right, lower left,
// lower right.

#include <cstddef>
#include <cstdint>

#define STATUS_AREA_SIZE 0x40000

struct STATUS_DATA_ST {
    uint8_t stat_ul[STATUS_AREA_SIZE];
    uint8_t stat_ur[STATUS_AREA_SIZE];
    uint8_t stat_ll[STATUS_AREA_SIZE];
    uint8_t stat_lr[STATUS_AREA_SIZE];
};
static_assert(sizeof(STATUS_DATA_ST) == 0x100000, "STATUS_DATA_ST");
static_assert(offsetof(STATUS_DATA_ST, stat_ur) == 0x40000, "stat_ur");
static_assert(offsetof(STATUS_DATA_ST, stat_ll) == 0x80000, "stat_ll");
static_assert(offsetof(STATUS_DATA_ST, stat_lr) == 0xC0000, "stat_lr");
