// The value formatters of the caption status pages, the XDS packet
// collector of the Content Advisory and copy-management texts, and the
// program-description history. The caption words are the `w00` copies of
// the window's caption decoder registers that c_core reads on each refresh.

#include <cstring>

#include "caption_data.h"
#include "cc_text.h"
#include "message.h"
#include "win_main.h"

namespace {

const uint16_t XDS_CONTENT = 0x0105, XDS_COPY = 0x0108;
const uint8_t XDS_CONTINUE = 0x02, XDS_END = 0x0F;
const uint16_t CDP_TIME_CODE = 0x80, CDP_CC_DATA = 0x40, CDP_SVC_INFO = 0x20;
const uint16_t CC_CCS_ERR = 1 << 12;
const uint16_t PD_KINDS = 0x7FF;

// The window's copy of a decoder register; 0 outside windows 0-3 or before
// the segment is attached.
uint16_t cc_word(const uint16_t *reg, short window)
{
    return reg && window >= 0 && window <= 3 ? reg[window] : 0;
}

const char *detect_of(unsigned char valid, uint16_t flag, short window)
{
    if (valid != 1)
        return ccSpace;
    return cc_word(pCcCdpPacketStatus, window) & flag ? ccDetect : ccMissing;
}

} // namespace

void MainWindow::CcParamSet(short window) { AncInterrupt(window, -1); }

const char *MainWindow::MakeCcCdpFr(unsigned char valid, short window)
{
    return valid != 1 ? ccCdpFrSpace : ccCdpFr[cc_word(pCcCdpPacketFlame, window) & 0xF];
}

const char *MainWindow::MakeCcTimeCodeDetect(unsigned char valid, short window)
{
    return detect_of(valid, CDP_TIME_CODE, window);
}

const char *MainWindow::MakeCcTimeCodeData(unsigned char valid, const char *detect, short window)
{
    if (valid != 1 || !detect || detect[0] != 'D')
        return ccTimeCodeSpace;
    const uint16_t t1 = cc_word(pCcCdpPacketTimecode1, window), t2 = cc_word(pCcCdpPacketTimecode2, window);
    // hh:mm:ss:ff, each digit '0' + its field.
    const uint16_t digits[8] = {
        uint16_t(t1 >> 12 & 3), uint16_t(t1 >> 8 & 0xF), uint16_t(t1 >> 4 & 7), uint16_t(t1 & 0xF),
        uint16_t(t2 >> 12 & 7), uint16_t(t2 >> 8 & 0xF), uint16_t(t2 >> 4 & 7), uint16_t(t2 & 0xF),
    };
    char *out = ancBuff;
    for (int k = 0; k < 8; k++) {
        *out++ = char('0' + digits[k]);
        if (k % 2 && k < 7)
            *out++ = ':';
    }
    *out = 0;
    return ancBuff;
}

const char *MainWindow::MakeCcCcDetect(unsigned char valid, short window)
{
    return detect_of(valid, CDP_CC_DATA, window);
}

const char *MainWindow::MakeCcSvcinfo(unsigned char valid, short window)
{
    return detect_of(valid, CDP_SVC_INFO, window);
}

const char *MainWindow::MakeCcData(unsigned char valid, unsigned char column, short window)
{
    if (valid != 1 || column > 8)
        return ccAstSpace;
    return cc_word(pCcCcStatusRead, window) >> column & 1 ? ccAstAst : ccAstSpace;
}

const char *MainWindow::MakeCcCsErr(unsigned char valid, short window)
{
    if (valid != 1)
        return ccSpace;
    return cc_word(pCcCcStatusRead, window) & CC_CCS_ERR ? ccErr : ccDetect;
}

// The rating system from a0-a2 (bits 3-5 of a) and a3 (bit 3 of b).
const char *MainWindow::MakeCcContent(unsigned char valid, unsigned char a, unsigned char b)
{
    if (valid != 1)
        return ccContentSpace;
    const int key = (a >> 3 & 7) | (b & 8);
    if (!(key & 1))
        return ccContent[CC_MPAA][a & 7];
    if (!(key & 2))
        return ccContent[CC_US_TV][b & 7];
    if (key & 8)
        return ccContentSpace;
    return ccContent[key & 4 ? CC_FRENCH : CC_ENGLISH][b & 7];
}

const char *MainWindow::MakeCcCopy(unsigned char valid, unsigned char a, unsigned char)
{
    const int cgms = a >> 3 & 0xF;
    return valid == 1 && cgms >= 8 && cgms <= 11 ? ccCopy[cgms - 8] : ccCopySpace;
}

const char *MainWindow::MakeCcPd(unsigned char valid, unsigned short mask, short window)
{
    if (window < 0 || window > 3)
        return ccSpace;
    CcPdHistory &h = ccPdHistory[window];
    if (valid != 1) {
        h.bakCount = secondTick;
        for (uint16_t *w : {&h.s1, &h.s2, &h.s3, &h.all})
            *w &= ~PD_KINDS;
        return ccSpace;
    }
    uint16_t now;
    if (secondTick == h.bakCount) {
        now = h.s1 | cc_word(pCcPdPacketStatus, window);
    } else {
        h.s3 = h.s2;
        h.s2 = h.s1;
        now = 0;
    }
    h.s1 = now;
    h.all = h.s1 | h.s2 | h.s3;
    h.bakCount = secondTick;
    return h.all & PD_KINDS & mask ? ccDetect : ccMissing;
}

// Collects the two data bytes of a Content Advisory or copy-management
// packet from the XDS words c_core read, one per refresh. A word of 0 is
// an empty FIFO, not a data byte.
void MainWindow::CcTextDecode(unsigned char valid, short window)
{
    if (!pEtcParam || window < 0 || window > 3)
        return;
    T_ETC_PARAM &e = pEtcParam[window];
    if (valid != 1) {
        e.ccParamContent = e.ccParamCopy = 0;
        e.ccParamStartFlag = 0;
        return;
    }
    const uint16_t word = cc_word(pCcXdsFifoOutput, window);
    if (e.ccParamStartFlag == 0) {
        if (word == XDS_CONTENT || word == XDS_COPY)
            e.ccParamStartFlag = word;
        e.ccParamCount = 0;
        e.ccParamData[0] = e.ccParamData[1] = 0;
        return;
    }
    if (word == 0 || word == e.ccParamStartFlag || word >> 8 == XDS_CONTINUE)
        return;
    if (word >> 8 == XDS_END) {
        e.ccParamStartFlag = 0;
        return;
    }
    e.ccParamData[e.ccParamCount & 1] = uint8_t(word);
    if (e.ccParamCount == 0) {
        e.ccParamCount = 1;
        return;
    }
    if (e.ccParamStartFlag == XDS_CONTENT)
        e.ccParamContent = CcParamRef(MakeCcContent(valid, e.ccParamData[0], e.ccParamData[1]));
    else if (e.ccParamStartFlag == XDS_COPY)
        e.ccParamCopy = CcParamRef(MakeCcCopy(valid, e.ccParamData[0], e.ccParamData[1]));
    e.ccParamCount = 0;
    e.ccParamStartFlag = 0;
}
