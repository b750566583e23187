#pragma once
// The value texts of the ANC, caption and Net-Q pages and the row labels of
// their word lists (QD_AncText.cpp). A value formatter returns one of these
// texts (or ancBuff for a printed number); a caller that asks whether a value
// is missing compares the pointer with the blank text of its group.

#include <cstdint>

// Packet presence; the interface-line blank.
extern const char *const ancDetect, *const ancMissing, *const ancDummy, *const ancSpace, *const ancLineSpace;
// ARIB caption kind, by the window's caption-kind setting 0..3.
extern const char *const ancClosedCaption[4], *const ancClosedCaptionSpace;
// ARIB caption header fields.
extern const char *const ancHeaderWordSpace, *const ancErrorCorrection_Yes, *const ancErrorCorrection_No,
    *const ancErrorCorrectionSpace, *const ancContinuitySpace, *const anc01_0, *const anc01_1, *const anc01Space,
    *const ancTransmissionMode_Sequencial, *const ancTransmissionMode_Storage, *const ancTransmissionModeSpace,
    *const ancFormatIdSpace, *const ancDataIdSpace, *const ancLanguageIdSpace;
// Format ID 0..15 and caption data ID 0..7.
extern const char *const ancFormatId[16], *const ancDataId[8];

// Word-list labels, 20 characters each: the EDH packet, the HD and SD audio
// control packets and the ARIB caption packet.
const int EDH_LABEL_ROWS = 21, CONTROL_HD_LABEL_ROWS = 16, CONTROL_SD_LABEL_ROWS = 23, CAPTION_LABEL_ROWS = 8;
extern const char *const DataEdhDisp[EDH_LABEL_ROWS], *const DataControlHdDisp[CONTROL_HD_LABEL_ROWS],
    *const DataControlSdDisp[CONTROL_SD_LABEL_ROWS], *const DataCaptionDisp[CAPTION_LABEL_ROWS];

// Net-Q: the station code's blank (eight EUC-JP ideographic spaces) and the
// date's.
extern const char *const ancStationCodeSpace, *const ancDateTime;
// Net-Q video: the format texts (8 characters, completed by a rate of 5),
// the unused and blank texts (13), the countdown and counter blanks (3).
extern const char *const ancVideoCurrent_525i, *const ancVideoCurrent_625i, *const ancVideoCurrent_525p,
    *const ancVideoCurrent_625p, *const ancVideoCurrent_720i, *const ancVideoCurrent_720p,
    *const ancVideoCurrent_1080i, *const ancVideoCurrent_1080PsF, *const ancVideoCurrent_1080p,
    *const ancVideoCurrent_NOT_USE, *const ancVideoCurrentSpace, *const ancVideoCountDownSpace,
    *const ancCounterQ_Space;
// Frame rates by rate code 0..15; null for a code without a rate.
extern const char *const ancVideoRate[16];
// Net-Q audio modes 0..26 and "reserved" (27) in the long (13 characters)
// and the short form, with their blanks.
const int AUDIO_MODE_TEXTS = 28;
extern const char *const ancAudioCurrent[AUDIO_MODE_TEXTS], *const ancAudioCurrent_NetQ[AUDIO_MODE_TEXTS],
    *const ancAudioCurrentSpace, *const ancAudioCurrentSpace_NetQ;
// Net-Q down-mix coefficients 0..7 and the blank: 8 characters of
// big-endian UTF-16 each, no terminator.
extern const char ancDownMixCurrent[8][16], ancDownMixCurrentSpace[16];

// The word-list labels of the Net-Q packet.
const int STATIONARY_LABEL_ROWS = 32;
extern const char *const DataStationaryDisp[STATIONARY_LABEL_ROWS];

// A station-code character as one UTF-16 character (QD_AncNetQ.cpp).
uint16_t NetQStationChar(uint8_t c);

// The two-channel Net-Q check and the Net-Q and status-Q logs: cell texts,
// the 26 item names in item order and the three names of the log file.
extern const char *const ptSpace, *const ancError, *const ancNormal, *const anc1080, *const anc525,
    *const ancUnused, *const ancUnknown, *const anc16_9, *const anc4_3;
const int NETQ_ITEMS = 26;
extern const char *const DataNetQ_Status[NETQ_ITEMS], *const DataNetQ_Status_log[3];
