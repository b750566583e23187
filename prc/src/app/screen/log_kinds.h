#pragma once
// The error-kind vocabulary of the error log page and file and the status
// pages: for every kind of an error record the field that decides it and its
// text, in the order the lines list them, and the 12-character format names.
//
// A formatter writes its NUL-terminated text at the start of `buffer` and
// returns its length when the kind is present; when absent it writes nothing
// and returns 0.

#include <cstdint>

#include "error_table.h"

using LogFormatter = uint8_t (*)(char *buffer, const T_ERROR_DETECT &record);

// The video kinds in list order.
enum : int {
    VIDEO_KIND_CRC_Y = 0,
    VIDEO_KIND_TIMECODE = 19,  // listed only in edition 1
    VIDEO_KIND_COUNT = 46,
};
// Kind `kind` (0..45) of the record. The CRC kinds read the link format of
// the record's slot in the parameter mirror.
uint8_t LogVideoKindChar(char *buffer, const T_ERROR_DETECT &record, int kind);
// Whether the kind's file column is left out on a slot of 3G link format.
bool LogVideoKindOmittedOn3g(int kind);
// Whether the record's slot runs a 3G link format (3 or 4).
bool LogRecordIs3g(const T_ERROR_DETECT &record);

// The signal states: "NO_SIGNAL   " (sdiSignal), "FORMAT_UNKNOWN" (sdiFormat).
uint8_t LogSignalChar(char *buffer, const T_ERROR_DETECT &record);
uint8_t LogFormatChar(char *buffer, const T_ERROR_DETECT &record);

// "NAME:%04X" of a whole channel mask (chmask 0xFFFF), "NAME:%02X" of its
// upper byte (chmask 0xFF00) or else of its lower byte; nothing for mask 0.
uint8_t makeAudErrorStr(char *buffer, const char *name, uint16_t mask, uint16_t unlock, uint16_t chmask);

// The audio and MPEG kinds in table order, each with its colour code.
struct LogEventKind {
    LogFormatter formatter;
    int colour;
};
extern const LogEventKind event_audio[7];
extern const LogEventKind event_mpeg[24];

// The 12-character name of a format word (bits 10-14 code, bit 15 the
// 1/1.001 rate, bit 0 PsF) into `buffer` (13 bytes); false for a code
// without a name, which leaves `buffer` untouched.
bool LogFormatName(char *buffer, uint16_t format);
