#include "cm_catch_codes.h"

#include <cstring>

namespace {
const char *const UNKNOWN = "unknown";
}

// Originating stations: codes 1 to 8 in pairs, the letters A to W without
// I and O, A and B sharing one station.
const CM_CATCH_CODE cmCatchStationTbl[CM_CATCH_STATIONS] = {
    {"12", UNKNOWN}, {"34", UNKNOWN}, {"56", UNKNOWN}, {"78", UNKNOWN}, {"AB", UNKNOWN}, {"C", UNKNOWN},
    {"D", UNKNOWN},  {"E", UNKNOWN},  {"F", UNKNOWN},  {"G", UNKNOWN},  {"H", UNKNOWN},  {"J", UNKNOWN},
    {"K", UNKNOWN},  {"L", UNKNOWN},  {"M", UNKNOWN},  {"N", UNKNOWN},  {"P", UNKNOWN},  {"Q", UNKNOWN},
    {"R", UNKNOWN},  {"S", UNKNOWN},  {"T", UNKNOWN},  {"U", UNKNOWN},  {"V", UNKNOWN},  {"W", UNKNOWN},
};

// Network classifications.
const CM_CATCH_CODE cmCatchNetworkTbl[CM_CATCH_NETWORKS] = {
    {"1", UNKNOWN},
    {"2", UNKNOWN},
    {"6", UNKNOWN},
};

const char *CmCatchCodeText(const CM_CATCH_CODE *table, int count, int code)
{
    if (code > 0 && code < 256)
        for (int i = 0; i < count; i++)
            if (strchr(table[i].codes, code))
                return table[i].text;
    return UNKNOWN;
}
