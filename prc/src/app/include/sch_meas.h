#pragma once
// Composite SC-H measurement and vector calibration, segment `analog`
// (T_SCH_MEAS). c_core publishes one SC-H phase per display window; the
// service menu of the display program exchanges calibration values here.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

// SC-H phase of one display window in degrees, or a marker: -1180 restarted,
// -1181 no average yet, -1182 no result from the unit, -1183 measurement off.
struct T_SCH_DATA {
    double SchValue;
};
static_assert(sizeof(T_SCH_DATA) == 8, "T_SCH_DATA");

// Vector calibration of one composite unit.
struct VECT_CAL {
    int16_t analogNtscPhase;
    int16_t analogNtscSch;
    int16_t analogPalPhase;
    int16_t analogPalSch;
};
static_assert(sizeof(VECT_CAL) == 8, "VECT_CAL");

struct T_SCH_MEAS {
    T_SCH_DATA Data[4];
    VECT_CAL debug;         // working values of a calibration: phases in whole degrees
    VECT_CAL analogInit[4]; // per slot, from the unit's EEPROM: phases in 0.1 degree
};
static_assert(sizeof(T_SCH_MEAS) == 72, "T_SCH_MEAS");
static_assert(offsetof(T_SCH_MEAS, Data) == 0, "Data");
static_assert(offsetof(T_SCH_MEAS, debug.analogNtscPhase) == 32, "debug.analogNtscPhase");
static_assert(offsetof(T_SCH_MEAS, debug.analogNtscSch) == 34, "debug.analogNtscSch");
static_assert(offsetof(T_SCH_MEAS, debug.analogPalPhase) == 36, "debug.analogPalPhase");
static_assert(offsetof(T_SCH_MEAS, debug.analogPalSch) == 38, "debug.analogPalSch");
static_assert(offsetof(T_SCH_MEAS, analogInit) == 40, "analogInit");
static_assert(offsetof(T_SCH_MEAS, analogInit[1]) == 48, "analogInit[1]");

#pragma pack(pop)
