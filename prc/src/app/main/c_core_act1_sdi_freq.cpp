// Field-frequency measurement (see c_core_act1_sdi_freq.h). The counters of
// a unit, 0x08A/0x08C link A and 0x08E/0x090 link B (low word, then the
// high 10 bits), come into the register image with one 8-byte block read.

#include "c_core_act1_sdi_freq.h"

#include <cstdio>

#include "QD_SoSelect.h"
#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

namespace {

const double GATE_S = 16777216.0 / 27000000.0;  // the gate in seconds
const uint32_t COUNTERS = 0x08A, COUNTERS_BYTES = 8;
// Edition 9 measures every link as 1125 lines of 2200 samples, interlaced.
const double EDITION9_FRAME = 1537911.46666575;  // 2200 x 1125 x GATE_S
const double EDITION9_FIELD = 59.94005994006;

const uint8_t *pSoMirelFreq[4];
short _flag[4];

uint32_t count_of(int slot, int link)
{
    const uint16_t *w = reinterpret_cast<const uint16_t *>(pSoMirelFreq[slot]) + 2 * link;
    return (uint32_t)(w[1] & 0x3FF) << 16 | w[0];
}

void publish(int slot, int link, uint32_t count)
{
    COMM_ST *comm = manage.comm;
    if (GetSoSelect() == 9) {
        const double f = (double)(uint32_t)(2 * count) / EDITION9_FRAME;
        comm->mirelDetectFreq[slot][link] = f;
        comm->mirelDetectFreqPpm[slot][link] = (f - EDITION9_FIELD) * 1000000 / EDITION9_FIELD;
        return;
    }
    const short fmt = GetFt2FmtInput((short)slot, (short)link);
    if (!GetSoTbl(fmt))
        return;  // a row the table does not cover keeps its last results
    comm->mirelDetectFreq[slot][link] = fieldFreqCalc(count, fmt);
    comm->mirelDetectFreqPpm[slot][link] = ppmCalc(count, fmt);
    upperLowerCalc(fmt, &comm->mirelDetectFreqUpper[slot][link], &comm->mirelDetectFreqLower[slot][link]);
}

}  // namespace

double fieldFreqCalc(uint32_t readData, short fmt)
{
    const T_SO_TBL &t = tSoTbl[fmt];
    return (double)(uint32_t)(readData * (uint32_t)t.div) / ((double)t.sample * t.line * GATE_S);
}

double ppmCalc(uint32_t readData, short fmt)
{
    const double ref = tSoTbl[fmt].ref;
    return (readData / GATE_S - ref * 1000000) / ref;
}

void upperLowerCalc(short fmt, double *upper, double *lower)
{
    const T_SO_TBL &t = tSoTbl[fmt];
    const double frame = (double)t.line * t.sample;
    *upper = t.div / (frame / (t.ref * 1000000 * 1.00005));
    *lower = t.div / (frame / (t.ref * 1000000 * 0.99995));
}

void SoMirelFreqDetectInit(void)
{
    for (int s = 0; s < 4; s++) {
        _flag[s] = 0;
        pSoMirelFreq[s] = manage.shmaddr_base_mem_image + 10 + GetSlotInputNo((short)s) + COUNTERS;
    }
}

void SoMirelFreqDetectReadData(short window)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0 || _flag[slot] || c_core_act_aud_get_id(slot) != BOARD_SDI)
        return;
    _flag[slot] = 1;
    if (usbio_blk_read(IO_AREA_IMAGE_RD, (uint32_t)GetSlotInputNo(slot) + COUNTERS, COUNTERS_BYTES) < 0 ||
        usbio_check_fin() != USBIO_FIN_OK)
        printf("ERROR!!:SO MIREL FREQ DETECT DATA READ ERROR\n");
}

void SoMirelFreqDetectMake(void)
{
    if (!pSoMirelFreq[0])
        return;
    for (short &f : _flag)
        f = 0;
    for (short w = 0; w < 4; w++)
        SoMirelFreqDetectReadData(w);
    for (int s = 0; s < 4; s++)
        if (_flag[s])
            for (int link = 0; link < 2; link++)
                publish(s, link, count_of(s, link));
}
