// The ARIB caption decoders under libFuzzer, fed as the SDI unit delivers
// caption words: window 0 shows an SDI input with ARIB captions in picture
// mode; each pass of an input puts words into the board's data ring and a
// time-code entry for the last, and one refresh of the capture takes them,
// so that statement, management and DRCS words reach their decoders.
//
// Input layout: passes of a word count, four bytes of time code and that
// many words (two bytes each: the word type and flags, then the data byte).

#include "QD_Error.h"
#include "QD_closed_caption_jp.h"
#include "core_state.h"

namespace {

const int SLOT = 0;
const uint32_t DATA_RING = 0x31000, DATA_POINTER = 0x30006, TIMECODE_RING = 0x33000, TIMECODE_POINTER = 0x30008,
               TIMECODE_SOURCE = 0x1102;
const int RING_WORDS = 2048, TIMECODE_ENTRIES = 21;
const uint16_t LTC_PRESENT = 0x04;

void put(uint32_t offset, uint16_t v)
{
    memcpy(manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER + slot_window(SLOT) + offset, &v, 2);
}

core_state::Saved pristine;
T_CC_JP_WORK pristine_work;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    core_state::start_on_image(SLOT, BOARD_SDI);
    PRESET_DATA_ST &w = last_mem->lstPresetData[0];
    w.pstDisplay.inputNo = SLOT;
    w.pstWfm.inputCh = 0;
    w.pstDisplay.mode = 2;
    w.pstPicture.mode = 1;
    w.pstPicture.ccStd = 2;
    w.pstSdiCommon.fmtSignal = 0;  // the input's signal present
    last_mem->lstConfigInput[SLOT].pstSdiConfig.infoTimeCode = 1;
    put(TIMECODE_SOURCE, LTC_PRESENT);
    pristine_work = tCcJpWork;
    pristine.keep(manage.shmaddr_base_mem_image, SHMSIZE_BASE_MEM_IMAGE);
    pristine.keep(manage.shmaddr_ccJp, sizeof(T_CC_JP));
    pristine.keep_store();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pristine.restore();
    tCcJpWork = pristine_work;
    CcJpInit();
    PictureCsLogInit();
    CcJpMain(0);  // the first pass restarts the capture
    int at_word = 0, entry = 0;
    for (size_t at = 0; at + 5 <= size;) {
        const size_t n = data[at];
        uint32_t tc;
        memcpy(&tc, data + at + 1, 4);
        at += 5;
        int last = at_word;
        for (size_t i = 0; i < n && at + 2 <= size; i++, at += 2) {
            last = at_word;
            put(DATA_RING + 2 * (uint32_t)at_word, (uint16_t)(data[at] << 8 | data[at + 1]));
            at_word = (at_word + 1) % RING_WORDS;
        }
        put(DATA_POINTER, (uint16_t)(2 * last));
        entry = (entry + 1) % TIMECODE_ENTRIES;
        const uint32_t e = TIMECODE_RING + 6 * (uint32_t)entry;
        put(e, (uint16_t)tc);
        put(e + 2, (uint16_t)(tc >> 16));
        put(e + 4, (uint16_t)(2 * last));
        put(TIMECODE_POINTER, (uint16_t)(6 * entry));
        CcJpMain(0);
    }
    core_state::drain();
    return 0;
}
