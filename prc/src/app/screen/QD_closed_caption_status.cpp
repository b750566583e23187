// The caption status pages of an SDI window: the EIA-708 CDP page, the
// EIA/CEA-608 page, the program description page and the line-21 VBI page.
// The row labels are the caption titles of the scale layer; the 708 and 608
// pages show the packet dump instead while their dump view is chosen.

#include "caption_data.h"
#include "cc_text.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

const short VALUE_X = 336;
const short CCFMT_VBI = 2;

T_ETC_PARAM *etc_of(short window) { return pEtcParam && window >= 0 && window <= 3 ? &pEtcParam[window] : nullptr; }

void hold_off(short window)
{
    if (T_ETC_PARAM *e = etc_of(window))
        e->statusCount = -1;
}

// The readout view's start: the window's pointers re-pointed and its next
// read asked for; no signal ends the hold, as every refresh of a page that
// `pins` it does. The signal-valid flag.
unsigned char readout_start(MainWindow &mw, short window, bool pins = false)
{
    mw.CcParamSet(window);
    const unsigned char v = (unsigned char)mw.Module1_FormatCheck(window);
    if (v == 0 || pins)
        hold_off(window);
    return v;
}

} // namespace

// Caption-data columns, XDS checksum and the XDS texts, held while
// `statusCount` runs.
void MainWindow::CcCommonRows(unsigned char valid, short window)
{
    for (unsigned char k = 0; k < 9; k++)
        charaParam(320 + 64 * k, 346, 1, CYAN, MakeCcData(valid, k, window), window, 1);
    charaParam(VALUE_X, 402, 1, CYAN, MakeCcCsErr(valid, window), window, 1);
    CcTextDecode(valid, window);
    T_ETC_PARAM *e = etc_of(window);
    if (!e)
        return;
    if (e->statusCount == 0)
        e->ccParamCopy = e->ccParamContent = 0;
    if (const char *content = CcParamText(e->ccParamContent))
        charaParam(VALUE_X, 430, 1, CYAN, content, window, 1);
    if (const char *copy = CcParamText(e->ccParamCopy))
        charaParam(VALUE_X, 458, 1, CYAN, copy, window, 1);
}

void MainWindow::MakeCc708Disp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    if (last_mem->lstPresetData[w].pstStatSdi.ancSmpte708Disp != 0)
        return CcDumpView(w, false);
    const unsigned char v = readout_start(*this, w);
    charaParam(VALUE_X, 66, 1, CYAN, MakeCcCdpFr(v, w), w, 1);
    const char *detect = MakeCcTimeCodeDetect(v, w);
    charaParam(VALUE_X, 94, 1, CYAN, detect, w, 1);
    charaParam(VALUE_X, 122, 1, CYAN, MakeCcTimeCodeData(v, detect, w), w, 1);
    charaParam(VALUE_X, 150, 1, CYAN, MakeCcCcDetect(v, w), w, 1);
    charaParam(VALUE_X, 178, 1, CYAN, MakeCcSvcinfo(v, w), w, 1);
    CcCommonRows(v, w);
}

void MainWindow::MakeCc608Disp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    if (last_mem->lstPresetData[w].pstStatSdi.ancSmpte608Disp != 0)
        return CcDumpView(w, true);
    CcCommonRows(readout_start(*this, w), w);
}

// Shows values only while the window decodes its captions from line 21;
// the XDS texts stay until replaced.
void MainWindow::MakeVbiDisp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const unsigned char v = readout_start(*this, w, true);
    CcCommonRows(last_mem->lstPresetData[w].pstPicture.ccFmt_Smpte == CCFMT_VBI ? v : 0, w);
}

void MainWindow::MakePdDisp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const unsigned char v = readout_start(*this, w, true);
    for (int k = 0; k <= 10; k++) {
        const char *text = MakeCcPd(v, (unsigned short)(1 << k), w);
        charaParam(592, short(66 + 28 * k), 1, text == ccDetect ? CYAN : YELLOW, text, w, 1);
    }
}
