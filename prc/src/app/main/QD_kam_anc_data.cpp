// Source-ID texts (see QD_kam_anc_data.h). The flag word of the link,
// which the interval reads keep current in the register image, tells
// whether a source ID is there; its 16-byte block is read on demand.

#include "QD_kam_anc_data.h"

#include <cstdio>
#include <cstring>

#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"
#include "error_table.h"

T_DATA_ID *pDataId;

namespace {

const uint32_t FLAG_A = 0x1114, FLAG_B = 0x1214, BLOCK_A = 0x403C, BLOCK_B = 0x503C;
const uint16_t SOURCE_ID_PRESENT = 0x8000;
const uint16_t NO_SID[8] = {0x4F4E, 0x535F, 0x4449, 0, 0, 0, 0, 0};  // "NO_SID"

const uint16_t *image_word(uint32_t bus)
{
    return reinterpret_cast<const uint16_t *>(manage.shmaddr_base_mem_image + 10 + bus);
}

} // namespace

void InitKamAncData(void) { pDataId = reinterpret_cast<T_ERROR_TABLE *>(manage.shmaddr_err)->tDataId; }

void GetKamAncData(short window)
{
    if (window < 0 || window > 3)
        return;
    MakeKamAncData(window, c_core_act_aud_return_module(window), last_mem->lstPresetData[window].pstWfm.inputCh);
}

void MakeKamAncData(short window, short inputNo, short inputCh)
{
    if (window < 0 || window > 3 || !pDataId)
        return;
    const uint32_t base = (uint32_t)GetSlotInputNo(inputNo);
    if (GetAb(window, 1) == 2)
        inputCh = 2;
    const bool linkA = inputCh == 0 || inputCh == 2;
    uint16_t *text = pDataId[window].sourceId;
    if (!(*image_word(base + (linkA ? FLAG_A : FLAG_B)) & SOURCE_ID_PRESENT)) {
        memcpy(text, NO_SID, sizeof(NO_SID));
        return;
    }
    const uint32_t block = base + (linkA ? BLOCK_A : BLOCK_B);
    if (usbio_blk_read(IO_AREA_IMAGE_RD, block, sizeof(NO_SID)) < 0)
        printf("ERROR!!GetKamAncData_BLK\n");
    else if (usbio_check_fin() != USBIO_FIN_OK)
        printf("ERROR!!GetKamAncData_CHECK\n");
    memcpy(text, image_word(block), sizeof(NO_SID));
}
