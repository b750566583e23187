// The CEA-608 and CEA-708 caption decoders under libFuzzer, fed through the
// caption ring as the interval reader fills it: window 0 shows an SDI input
// in picture mode; an input chooses the decoder and its settings, then each
// of its chunks is appended to the window's ring and decoded by one refresh.
//
// Input layout: a byte of the decoder (bit 0: CEA-708) and the CEA-608
// format (bits 1-2), a byte of the CEA-608 channel (bits 0-2) and the
// CEA-708 service (bits 3-7), two bytes of the input's format word, then
// chunks of a length byte and that many bytes.

#include <algorithm>

#include "QD_closed_caption_708.h"
#include "QD_closed_caption_map_detect.h"
#include "QD_closed_caption_ringbuff.h"
#include "core_state.h"

namespace {

const short W = 0;
const int SLOT = 0;

void append(const uint8_t *b, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        manage.ccRingBuff[W][manage.ccRingBuffWriteCounter[W]] = b[i];
        manage.ccRingBuffWriteCounter[W] = (manage.ccRingBuffWriteCounter[W] + 1) & CC_RING_MASK;
    }
}

core_state::Saved pristine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    core_state::start();
    core_state::plug(SLOT, BOARD_SDI);
    for (short w = 0; w < 4; w++) {
        last_mem->lstPresetData[w].pstDisplay.inputNo = SLOT;
        last_mem->lstPresetData[w].pstWfm.inputCh = 0;
        last_mem->lstPresetData[w].pstSdiCommon.fmtSignal = 0;  // the input's signal present
        CcRingBuffClear(w);
    }
    cc708_init();
    pristine.keep(manage.shmaddr_w00, sizeof(T_MAIN_PARAM));
    pristine.keep(manage.shmaddr_cc708, sizeof(T_CC708));
    pristine.keep_store();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    pristine.restore();
    PRESET_DATA_ST &d = last_mem->lstPresetData[W];
    // Out of picture mode first: the settings and service an input before
    // left are forgotten.
    d.pstDisplay.mode = 0;
    InterruptCc(W);
    InterruptCc708(W);
    CcRingBuffClear(W);

    const bool cea708 = data[0] & 1;
    d.pstDisplay.mode = 2;
    d.pstPicture.ccStd = 1;
    d.pstPicture.ccFmt_Smpte = cea708 ? 3 : data[0] >> 1 & 3;
    d.pstPicture.ccDisp_Smpte = data[1] & 7;
    d.pstPicture.ccDisp_708 = (data[1] >> 3) % 6 + 1;
    manage.ft_slot_ch[SLOT][0] = (uint16_t)(data[2] << 8 | data[3]);
    for (size_t at = 4; at < size;) {
        const size_t n = std::min<size_t>(data[at], size - at - 1);
        append(data + at + 1, n);
        at += n + 1;
        if (cea708)
            InterruptCc708(W);
        else
            InterruptCc(W);
    }
    core_state::drain();
    return 0;
}
