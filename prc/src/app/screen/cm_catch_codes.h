#pragma once
// The abbreviations the CM catch page shows for the codes of a CM catch
// packet: originating stations and networks. The texts are the network's
// own call signs and belong to the installation: every row reads "unknown"
// until they are set in cm_catch_codes.cpp.

struct CM_CATCH_CODE {
    const char *codes;  // the code characters that select the text
    const char *text;
};
const int CM_CATCH_STATIONS = 24, CM_CATCH_NETWORKS = 3;
extern const CM_CATCH_CODE cmCatchStationTbl[CM_CATCH_STATIONS];
extern const CM_CATCH_CODE cmCatchNetworkTbl[CM_CATCH_NETWORKS];

// The text of `code` in the first `count` rows of `table`; "unknown" for a
// code that no row holds.
const char *CmCatchCodeText(const CM_CATCH_CODE *table, int count, int code);
