// The per-refresh entry of the ARIB caption path: the window's settings and
// signal state, a restart on every change, then one decoding pass.

#include "QD_closed_caption_jp.h"
#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "error_table.h"

namespace {

// The settings a pass depends on; one set for the whole instrument.
struct Watched {
    // The values compared are never all -1, so a fresh set differs from any real one and forces a
    // restart.
    int16_t fmt = -1, disp = -1, std = -1, link = -1, linkFormat = -1, signal = -1, noSignal = -1;
    bool operator==(const Watched &o) const
    {
        return fmt == o.fmt && disp == o.disp && std == o.std && link == o.link && linkFormat == o.linkFormat &&
               signal == o.signal && noSignal == o.noSignal;
    }
};
// The two sets are not interchangeable: decodeKept holds values cut to a byte, and csLog in place
// of noSignal.
Watched mainKept, decodeKept;

// Leaves signal and noSignal at -1 for the caller to fill in. An input outside 0 to 3 has no
// configuration entry to index, so linkFormat is 0.
Watched watched(short w)
{
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    Watched v;
    v.fmt = p.pstPicture.ccFmt_Arib;
    v.disp = p.pstPicture.ccDisp_Arib;
    v.std = p.pstPicture.ccStd;
    v.link = GetAb(w, 0);
    const int16_t slot = p.pstDisplay.inputNo;
    v.linkFormat = slot >= 0 && slot <= 3 ? last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat : 0;
    return v;
}
int16_t byte_of(int16_t v) { return (int16_t)(uint8_t)v; }

} // namespace

void CcJpMainInit(void) { mainKept = decodeKept = Watched{}; }

void CcJpMain(short window)
{
    if (window < 0 || window > 3 || !pCcJp)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    if (p.pstDisplay.mode != 2) {
        CcJpInitSub(window);
        return;
    }
    Watched now = watched(window);
    now.signal = (int16_t)(p.pstSdiCommon.fmtSignal & 0xFF);
    now.noSignal = pErrorDetectPrint ? (int16_t)pErrorDetectPrint[window].error.bit.sdiSignal : 0;
    // In this state one pass runs with signal 1 when something changes, and repeats do nothing.
    // When the state ends, CcJpDataDecode gets signal 0, which differs from the kept 1 and
    // restarts the software side.
    if (now.signal || now.noSignal) {
        if (!(now == mainKept)) {
            CcJpInitSub(window);
            CcJpDataDecode(1, window);
        }
        mainKept = now;
        return;
    }
    mainKept = now;
    CcJpDataDecode(now.signal, window);
}

void CcJpDataDecode(short signalFormat, short window)
{
    Watched now = watched(window);
    // Cutting to a byte turns -1 into 255, so no setting can equal the -1 of a cleared decodeKept.
    now.fmt = byte_of(now.fmt), now.disp = byte_of(now.disp), now.std = byte_of(now.std);
    now.link = byte_of(now.link), now.linkFormat = byte_of(now.linkFormat);
    now.signal = byte_of(signalFormat);
    now.noSignal = last_mem->lstPresetData[window].pstPicture.csLog;  // csLog takes the last place
    // The restart must come before decoding, so that words are not handled with state left from
    // the old settings.
    if (!(now == decodeKept))
        CcJpSoftInitAll(window);
    decodeKept = now;
    CcJpDataDecodeDigital(window);
}
