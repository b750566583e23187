// ARIB caption capture on the SDI unit: the control and parameter registers,
// the data ring (2048 words) and the time-code ring (21 entries) read into
// the register image, and the time-code stamping of the words taken.

#include <cstdio>

#include "QD_closed_caption_jp.h"
#include "QD_closed_caption_sub.h"
#include "c_core.h"
#include "c_core_act1_sdi_anc.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_usbio.h"

namespace {

T_CC_JP_WORK &k = tCcJpWork;

const uint32_t CONTROL = 0x30002, PARAMETER = 0x30004, DATA_POINTER = 0x30006, TC_POINTER = 0x30008, LINK_B = 0x800;
// A time-code entry is three 16-bit words, so 21 entries take 126 bytes and fit in the 0x80 bytes
// between the two links' rings.
const uint32_t DATA_RING_A = 0x31000, DATA_RING_B = 0x32000, TC_RING_A = 0x33000, TC_RING_B = 0x33080;
const uint32_t RING_BYTES = 4096;
const int RING_WORDS = 2048, TC_ENTRIES = 21;

uint16_t readDataTimecodePt;
uint16_t detectCount;
uint16_t lastHardPoint;  // bakHardPoint before the last CcJpHardLastData

// The result is both the register offset for link B and, when not zero, the sign to use link B's
// rings.
uint32_t link_of(short w) { return GetAb(w, 0) == 1 ? LINK_B : 0; }
const uint16_t *image_words(short w, uint32_t offset)
{
    const uint32_t bus = (uint32_t)get_sdi_slot(w) + offset;
    return reinterpret_cast<const uint16_t *>(manage.shmaddr_base_mem_image + 10 + (bus & ~1u));
}
const uint16_t *data_ring(short w) { return image_words(w, link_of(w) ? DATA_RING_B : DATA_RING_A); }
const uint16_t *tc_ring(short w) { return image_words(w, link_of(w) ? TC_RING_B : TC_RING_A); }

// The transfer counts as done only when both the request and the completion check succeed;
// image_words then points at the data.
bool read_ring(short w, uint32_t offset)
{
    if (usbio_blk_read(IO_AREA_IMAGE_RD, (uint32_t)get_sdi_slot(w) + offset, RING_BYTES) < 0) {
        printf("ERROR!!:CC JP DATA READ ERROR\n");
        return false;
    }
    if (usbio_check_fin() != USBIO_FIN_OK) {
        printf("ERROR!!:CC JP DATA FIN ERROR\n");
        return false;
    }
    return true;
}

} // namespace

void CcJpHardControl(short window, short flag)
{
    PutCcWrite(CONTROL + link_of(window), flag == 0 ? 1 : flag == 1 ? 2 : 0x8000, window);
}

void CcJpHardParam(short window)
{
    const T_PICTURE &pic = last_mem->lstPresetData[window].pstPicture;
    // Settings 2 and 3 do not map straight across: 3 is written as 2, and 2 or any other value as
    // 3.
    const uint16_t fmt = pic.ccFmt_Arib == 0 ? 0 : pic.ccFmt_Arib == 1 ? 1 : pic.ccFmt_Arib == 3 ? 2 : 3;
    PutCcWrite(PARAMETER + link_of(window), (uint16_t)(fmt | (pic.ccDisp_Arib ? 0x10 : 0)), window);
}

// The pointer is in bytes and names the last word written, so that word is added when the pointer
// has moved. With readPoint 101 and a pointer at word 105, the distance is 4 and the count 5, for
// words 101 to 105. Once they are read, readPoint is 106, the distance is 2047 and the count is 0.
uint16_t CcJpHardLastData(short window)
{
    const uint16_t p = (uint16_t)(((uint16_t)GetCcRead(DATA_POINTER + link_of(window), window) >> 1) % RING_WORDS);
    uint16_t count = (uint16_t)((p + RING_WORDS - k.readPoint) % RING_WORDS);
    if (count == RING_WORDS - 1)  // the ring full of words already read
        count = 0;
    lastHardPoint = k.bakHardPoint;
    if (p != k.bakHardPoint) {
        count++;
        k.bakHardPoint = p;
    }
    // Latched together with the data pointer for CcJpHardLastTimecodeAddres, which does not read
    // the register itself.
    readDataTimecodePt = (uint16_t)GetCcRead(TC_POINTER + link_of(window), window);
    return count;
}

uint16_t CcJpHardLastTimecodeAddres(short)
{
    // Six bytes make one entry, so a pointer of 16 gives entry 3. An index outside the ring, or an
    // unchanged one, reports nothing new.
    const int e = (readDataTimecodePt + 2) / 6;
    if (e >= TC_ENTRIES || e == k.newReadTimecodePoint)
        return 0;
    int n = e - k.newReadTimecodePoint;
    // From entry 19 to entry 2 the difference is -17, which wraps to 4 new entries.
    if (n < 0)
        n += TC_ENTRIES;
    k.newReadTimecodePoint = (uint16_t)e;
    return (uint16_t)n;
}

// False when either ring could not be read: the transfer is skipped.
bool CcJpHardReadData(short window, uint16_t count)
{
    if (count == 0)
        return true;
    const uint32_t l = link_of(window);
    if (!read_ring(window, l ? DATA_RING_B : DATA_RING_A) || !read_ring(window, l ? TC_RING_B : TC_RING_A)) {
        // Without this the pointer would look unmoved at the next call, and the count would be one
        // word short.
        k.bakHardPoint = lastHardPoint;  // the words are taken at the next call
        return false;
    }
    return true;
}

void CcJpHardReadTimecodeData(short window, uint16_t readPoint, uint16_t n)
{
    const uint16_t *ring = tc_ring(window);
    int idx = k.newReadTimecodePoint;
    // Searches from the newest entry backwards through the n new ones and stops at the first
    // match, so the newest entry wins.
    for (int i = 0; i < n; i++, idx = idx == 0 ? TC_ENTRIES - 1 : idx - 1) {
        const uint16_t *e = ring + 3 * idx;
        // The third word is halved, rounding up: 79 and 80 both match readPoint 40.
        if ((e[2] + 1) / 2 != readPoint)
            continue;
        detectCount++;
        const uint32_t tc = (uint32_t)e[1] << 16 | e[0];
        if (k.timecodeWritePoint == k.cpuWritePoint) {
            ccTimecodeBufferData[k.cpuWritePoint % CCJP_CPU_WORDS] = tc;
            return;
        }
        // Every word since the last stamped one takes this entry's time code.
        do {
            // 0xFFFFFFFF makes stamping start at slot 0. The step comes before the store, so with
            // the last stamp at 7 and cpuWritePoint at 10, slots 8, 9 and 10 are filled.
            k.timecodeWritePoint = k.timecodeWritePoint == 0xFFFFFFFF ? 0 : (k.timecodeWritePoint + 1) % CCJP_CPU_WORDS;
            ccTimecodeBufferData[k.timecodeWritePoint] = tc;
        } while (k.timecodeWritePoint != k.cpuWritePoint % CCJP_CPU_WORDS);
        return;
    }
}

// The ring's contents are as fresh as the last successful CcJpHardReadData.
const uint16_t *CcJpDataRing(short window) { return data_ring(window); }
void CcJpDetectCountClear(void) { detectCount = 0; }
