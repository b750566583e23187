// The readout texts of the caption status pages and the field labels of the
// caption packet dump (cc_text.h).

#include "cc_text.h"

#include <iterator>

// Holds the fixed texts that the caption status pages print and the labels of the packet dump, and
// turns a text into a small number and back, so that a window can keep a number for the XDS text
// it shows. CcParamRef finds the number in a table built on first use, and CcParamText gives the
// text for it. Number 0 means no text, and the status page then draws nothing in that row. Texts
// are matched by address, as the program description page does with ccDetect to pick its colour,
// so these pointers must be passed on, not copies of the characters.
const char *const ccSpace = "", *const ccDetect = "DETECT", *const ccMissing = "MISSING", *const ccErr = "ERR",
                  *const ccAstSpace = "", *const ccAstAst = "*", *const ccTimeCodeSpace = "--:--:--:--",
                  *const ccCdpFrSpace = "         ", *const ccCdpFrOthers = "reserve", *const ccContentSpace = "",
                  *const ccCopySpace = "";

// SMPTE ST 334-2 cdp_frame_rate.
const char *const ccCdpFr[16] = {
    "Forbidden",  "23.97",        "24",           "25",           "29.97",        "30",
    "50",         "59.94",        "60",           ccCdpFrOthers,  ccCdpFrSpace,   ccCdpFrSpace,
    ccCdpFrSpace, ccCdpFrSpace,   ccCdpFrSpace,   ccCdpFrSpace,
};

// CEA-608 XDS Content Advisory.
const char *const ccContent[CC_RATING_SYSTEMS][8] = {
    {"MPAA  N/A", "MPAA  G", "MPAA  PG", "MPAA  PG-13", "MPAA  R", "MPAA  NC-17", "MPAA  X", "Not rated"},
    {"U.S. TV Parental Guidelines  none", "U.S. TV Parental Guidelines  TV-Y", "U.S. TV Parental Guidelines  TV-Y7",
     "U.S. TV Parental Guidelines  TV-G", "U.S. TV Parental Guidelines  TV-PG", "U.S. TV Parental Guidelines  TV-14",
     "U.S. TV Parental Guidelines  TV-MA", "U.S. TV Parental Guidelines  none"},
    {"Canadian English  E-Exempt", "Canadian English  C", "Canadian English  C8+", "Canadian English  G",
     "Canadian English  PG", "Canadian English  14+", "Canadian English  18+", "Canadian English  invalid"},
    {"Canadian French  E-Exempt", "Canadian French  G", "Canadian French  8 ans +", "Canadian French  13 ans +",
     "Canadian French  16 ans +", "Canadian French  18 ans +", "Canadian French  invalid",
     "Canadian French  invalid"},
};

// CEA-608 XDS CGMS-A, values 8 (1000) to 11 (1011).
const char *const ccCopy[4] = {"Copying permitted without restriction", "Invalid", "One generation of Copying allow",
                               "No Copying allow"};

namespace {

// Every text a window's XDS text numbers can name; number = index + 1.
struct RefTable {
    // Sized for the two blank texts, eight ratings for each system and the four copy texts. A text
    // added to the constructor needs room here too.
    const char *text[2 + 8 * CC_RATING_SYSTEMS + 4];
    RefTable()
    {
        int n = 0;
        text[n++] = ccContentSpace;
        text[n++] = ccCopySpace;
        // The fill order fixes the numbers: ccContent[1][3] lands at index 2 + 8 + 3 = 13 and so
        // has number 14. Reordering the loops renumbers the texts.
        for (const auto &system : ccContent)
            for (const char *t : system)
                text[n++] = t;
        for (const char *t : ccCopy)
            text[n++] = t;
    }
};
const RefTable &refs()
{
    static const RefTable table;
    return table;
}

} // namespace

// Compares pointers, not characters, so an equal string from elsewhere gives 0. Where equal
// literals share one address the lowest number is returned, and it still names the same wording.
uint32_t CcParamRef(const char *text)
{
    const RefTable &t = refs();
    for (uint32_t k = 0; k < std::size(t.text); k++)
        if (t.text[k] == text)
            return k + 1;
    return 0;
}

// The reverse of CcParamRef. Both 0 and a number past the table give a null pointer, so the caller
// must test the result before drawing it.
const char *CcParamText(uint32_t ref)
{
    const RefTable &t = refs();
    return ref >= 1 && ref <= std::size(t.text) ? t.text[ref - 1] : nullptr;
}

// The leading blanks show the nesting: fields inside the CDP are indented two cells deeper than
// the DID, SDID, DC, CS and LINE of the packet around it.
const char *const CcDataCaptionDisp[CC_LABELS] = {
    "    DID",
    "    SDID",
    "    DC",
    "      CDP_ID1",
    "      CDP_ID2",
    "      CDP_LENGTH",
    "      CDP_FRAME_RATE",
    "      CDP_STATUS",
    "      SEQ_CNT1",
    "      SEQ_CNT2",
    "      TC_ID",
    "      HOUR",
    "      MIN",
    "      SEC",
    "      FRAME",
    "      CC_ID",
    "      CC_CNT",
    "      CC_TYPE",
    "      CC_DATA1",
    "      CC_DATA2",
    "      CCSVCINFO_ID",
    "      CCSVCINFO_CNT",
    "      SERVICE_NUMBER",
    "      SVC_DATA1",
    "      SVC_DATA2",
    "      SVC_DATA3",
    "      SVC_DATA4",
    "      SVC_DATA5",
    "      SVC_DATA6",
    "      FUTURE_ID",
    "      FUTURE_CNT",
    "      FUTURE_DATA?",
    "      CDP_FOOTER_ID",
    "      CS",
    "    CS",
    "    LINE",
    "        ",
};
