#pragma once
// The readout texts of the caption status pages and the field labels of the
// caption packet dump (QD_closed_caption_text.cpp). A formatter returns one
// of these texts; the window's XDS texts in `w00` refer to them by number.

#include <cstdint>

extern const char *const ccSpace, *const ccDetect, *const ccMissing, *const ccErr, *const ccAstSpace,
    *const ccAstAst, *const ccTimeCodeSpace, *const ccCdpFrSpace, *const ccCdpFrOthers, *const ccContentSpace,
    *const ccCopySpace;
// The CDP frame rate by cdp_frame_rate code 0..15.
extern const char *const ccCdpFr[16];
// Content Advisory by rating system (MPAA, U.S. TV, Canadian English,
// Canadian French) and 3-bit rating.
enum { CC_MPAA, CC_US_TV, CC_ENGLISH, CC_FRENCH, CC_RATING_SYSTEMS };
extern const char *const ccContent[CC_RATING_SYSTEMS][8];
// Copy generation management by bits 3-6 of the first data byte, 8..11.
extern const char *const ccCopy[4];

// The texts `ccParamContent` and `ccParamCopy` refer to: 0 none, else one
// of the texts above. A number that names no text reads as none.
uint32_t CcParamRef(const char *text);
const char *CcParamText(uint32_t ref);

// The field labels of the dump rows, in the order of CC_LABEL.
enum CC_LABEL {
    CC_DID, CC_SDID, CC_DC, CC_CDP_ID1, CC_CDP_ID2, CC_CDP_LENGTH, CC_CDP_FRAME_RATE, CC_CDP_STATUS, CC_SEQ_CNT1,
    CC_SEQ_CNT2, CC_TC_ID, CC_HOUR, CC_MIN, CC_SEC, CC_FRAME, CC_CC_ID, CC_CC_CNT, CC_CC_TYPE, CC_CC_DATA1,
    CC_CC_DATA2, CC_CCSVCINFO_ID, CC_CCSVCINFO_CNT, CC_SERVICE_NUMBER, CC_SVC_DATA1, CC_SVC_DATA2, CC_SVC_DATA3,
    CC_SVC_DATA4, CC_SVC_DATA5, CC_SVC_DATA6, CC_FUTURE_ID, CC_FUTURE_CNT, CC_FUTURE_DATA, CC_CDP_FOOTER_ID,
    CC_CDP_CS, CC_ANC_CS, CC_LINE, CC_BLANK, CC_LABELS
};
extern const char *const CcDataCaptionDisp[CC_LABELS];
