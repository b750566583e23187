// The STOPLUX sample readout (see c_core_act1_sdi_stoplux.h). On every
// refresh the window's dump memory is set to the wanted line, the words of
// the wanted sample are block-read into the register image and turned into
// 10- or 12-bit Y, Cb, Cr in COMM_ST. With the reference point shown, the
// measuring and the reference point take turns, and each read leaves the
// dump on the line the next one needs.

#include "c_core_act1_sdi_stoplux.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "c_core.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

STOPLUX_DUAL_CALC_ST slux_calc;

namespace {

const uint32_t DUMP_Y = 0x42000, DUMP_C = 0x45000, DUMP_WINDOW = 0x6000, DUMP_LINE_REG = 0x40020;
const int LINK_B_WORDS = 2750;  // link B's words follow link A's
const uint16_t DUMP_READING = 0x8000;
const uint16_t SAMPLE_BITS = 0x3FF;

int nInpSelect[4];

struct Slot {
    short fmtScanning;
    const T_SDI_CONFIG &cfg;
    short row;  // format-table row of link A
};

Slot slot_of(short window)
{
    const DispSlotInput in = disp_slot_input(c_core_act_aud_return_module(window), 0);
    return {last_mem->lstPresetData[window].pstSdiCommon.fmtScanning, in.cfg.pstSdiConfig,
            GetFt2Fmt(window, (short)in.ft)};
}

bool is_sd(short scanning) { return scanning == 4 || scanning == 5; }

// The first word the read of sample n covers on a link, and how many
// 4-byte units it reads.
int read_start(short n, bool sd) { return (sd ? 2 * n : n) - (n & 1 ? (sd ? 2 : 1) : 0); }
int read_count(bool sd) { return sd ? 2 : 1; }

// A sample whose words lie within one link's line.
bool in_line(short n, bool sd) { return n >= 0 && read_start(n, sd) + 2 * read_count(sd) <= LINK_B_WORDS; }

int16_t word(const uint16_t *line, int i) { return (int16_t)(line[i] & SAMPLE_BITS); }

int read_words(short window, uint32_t line, int s, int count, const char *request, const char *incomplete)
{
    if (usbio_blk_read(IO_AREA_IMAGE_RD, line + DUMP_WINDOW * window + 2 * s, 4 * count) < 0) {
        printf("%s", request);
        return -1;
    }
    if (usbio_check_fin() != USBIO_FIN_OK) {
        printf("%s", incomplete);
        return -1;
    }
    return 0;
}

// Single precision as the readout computes: the sum in double, rounded to
// float, truncated toward zero.
int trunc_float(double sum) { return (int)std::trunc((float)sum); }

} // namespace

int setFstop_act_sdi_com_dump_cnt(short window, short read, short nLine)
{
    uint32_t v = (uint16_t)nLine | (read == 1 ? DUMP_READING : 0);
    if (window < 0 || window > 3 || io_write(IO_AREA_IMAGE_WR, DUMP_LINE_REG + 2 * window, 2, &v, 0) < 0) {
        printf("ERROR!!:c_core_act_plt_mem:setFstop_act_sdi_com_dump_cnt()\n");
        return -1;
    }
    return 0;
}

int getFstop_act_sdi_com_dump_read(short window, int, short n)
{
    COMM_ST *comm = manage.comm;
    // The dump file waits for this window's dump only.
    if (comm->tDumpFileStatus.window == window)
        comm->tDumpFileStatus.dumpFileFlag = 0;
    const Slot slot = slot_of(window);
    const bool sd = is_sd(slot.fmtScanning);
    if (!in_line(n, sd))
        return -1;
    for (int link = 0; link < (slot.cfg.linkFormat != 0 ? 2 : 1); link++) {
        const int s = read_start(n, sd) + link * LINK_B_WORDS;
        if (read_words(window, DUMP_Y, s, read_count(sd), "ERROR!!:c_core_act_plt_mem:getFstop_act_sdi_com_dump_read()\n",
                       "ERROR!!:DUMP-Y RD INCOMPLETED.\n") < 0 ||
            read_words(window, DUMP_C, s, read_count(sd), "ERROR!!:c_core_act_plt_mem:c_core_act_sdi_com_dump_read()\n",
                       "ERROR!!:DUMP-C RD INCOMPLETED.\n") < 0)
            return -1;
    }
    return 0;
}

int getFstopDumpData(short window, short nSample, short nLine, short nLineNew)
{
    if (setFstop_act_sdi_com_dump_cnt(window, 1, nLine) < 0) {
        printf("ERROR!!:c_core_act_sdi_get_data_dump_cnt()\n");
        return -1;
    }
    if (getFstop_act_sdi_com_dump_read(window, 1, nSample) < 0) {
        printf("ERROR!!:c_core_act_sdi_get_data_dump_read()\n");
        return -1;
    }
    if (setFstop_act_sdi_com_dump_cnt(window, 0, nLineNew) < 0) {
        printf("ERROR!!:setFstop_act_sdi_com_dump_cnt()\n");
        return -1;
    }
    return 1;
}

void FstopDualLinkConv(short window, short n)
{
    STOPLUX_DUAL_CALC_ST &c = slux_calc;
    const Slot slot = slot_of(window);
    const bool even = (n & 1) == 0;
    const int16_t a_y = even ? c.a_y_f : c.a_y_l, b_y = even ? c.b_y_f : c.b_y_l;
    auto extend = [](int16_t high, int16_t low, int shift) {
        return (int16_t)(((high << 2) & 0xFFC) | ((low >> shift) & 3));
    };
    if (slot.row >= 51 && slot.row <= 53) {  // 4:2:2 10-bit dual link: the links take turns
        const bool a = manage.slux_dual_422_ab[window] == 0;
        c.y = a ? a_y : b_y;
        c.cb = a ? c.a_c_f : c.b_c_f;
        c.cr = a ? c.a_c_l : c.b_c_l;
        return;
    }
    if (slot.cfg.dualLinkSystem != 0) {  // 12-bit 4:2:2 or XYZ
        c.y = extend(a_y, b_y, 6);
        c.cb = extend(c.a_c_f, c.b_y_f, 4);
        c.cr = extend(c.a_c_l, c.b_y_f, 2);
        return;
    }
    const int16_t G = a_y, B = even ? c.a_c_f : c.b_c_f, R = even ? c.a_c_l : c.b_c_l;
    if (last_mem->lstPresetData[window].pstPicture.mode == 5) {
        if (slot.cfg.dualLinkPix == 1) {
            c.y = extend(G, b_y, 6);
            c.cb = extend(B, b_y, 4);
            c.cr = extend(R, b_y, 2);
        } else {
            c.y = G & 0x3FF;
            c.cb = B & 0x3FF;
            c.cr = R & 0x3FF;
        }
        return;
    }
    // GBR to Y, Cb, Cr (ITU-R BT.709, 10 bits, black at 64).
    const float g = (float)(G - 64), b = (float)(B - 64), r = (float)(R - 64);
    c.y = (int16_t)(trunc_float(0.7152 * g + 0.0722 * b + 0.2126 * r) + 64);
    c.cb = (int16_t)(trunc_float((-0.3854 * g + 0.5 * b - 0.1146 * r) * 896 / 876) + 512);
    c.cr = (int16_t)(trunc_float((-0.4542 * g - 0.0458 * b + 0.5 * r) * 896 / 876) + 512);
}

void FstopPicture(short window)
{
    if (window < 0 || window > 3)
        return;
    COMM_ST *comm = manage.comm;
    const T_PICTURE &pic = last_mem->lstPresetData[window].pstPicture;
    manage.slux_dual_422_ab[window] = !manage.slux_dual_422_ab[window];
    const Slot slot = slot_of(window);
    const bool sd = is_sd(slot.fmtScanning);
    const int passes = slot.cfg.linkFormat != 0 ? 2 : 1;

    const bool only = pic.slRefPosDisplay == 1;
    const bool reference = !only && nInpSelect[window] == 1;
    const short n = reference ? pic.slRefPosXSampleVal : pic.slSampleVal;
    if (only)
        getFstopDumpData(window, n, pic.lineValue, pic.lineValue);
    else if (reference)
        getFstopDumpData(window, n, pic.slRefPosYLineVal, pic.lineValue);
    else
        getFstopDumpData(window, n, pic.lineValue, pic.slRefPosYLineVal);
    if (!in_line(n, sd)) {
        printf("ERROR!!:FstopPicture(): sample %d lies outside the line\n", n);
        return;
    }

    // The words of sample n as the register image holds them.
    const uint16_t *Y = manage.dumpY_Top[window], *C = manage.dumpC_Top[window];
    int16_t y, cb, cr;
    if (passes == 2) {
        const int m = n & ~1;
        STOPLUX_DUAL_CALC_ST &c = slux_calc;
        c.a_y_f = word(Y, m), c.a_y_l = word(Y, m + 1), c.a_c_f = word(C, m), c.a_c_l = word(C, m + 1);
        const int b = m + LINK_B_WORDS;
        c.b_y_f = word(Y, b), c.b_y_l = word(Y, b + 1), c.b_c_f = word(C, b), c.b_c_l = word(C, b + 1);
        FstopDualLinkConv(window, n);
        y = c.y, cb = c.cb, cr = c.cr;
    } else if (sd) {
        y = word(Y, 2 * n + 1);
        cb = word(C, n & 1 ? 2 * n - 2 : 2 * n);
        cr = word(C, n & 1 ? 2 * n : 2 * n + 2);
    } else {
        const int m = n & ~1;
        y = word(Y, n);
        cb = word(C, m);
        cr = word(C, m + 1);
        if (slot.row == 19 || slot.row == 20)  // 720p/24 and 720p/23.98: Cr first
            std::swap(cb, cr);
    }

    if (only || !reference) {
        comm->F_Stop_Main[window] = y, comm->F_Stop_Main_Cb[window] = cb, comm->F_Stop_Main_Cr[window] = cr;
        comm->F_Stop_Main_Ena[window] = 1;
        if (only) {
            comm->F_Stop_REF_Ena[window] = comm->F_Stop_DIFF_Ena[window] = 0;
            return;
        }
    } else {
        comm->F_Stop_REF[window] = y, comm->F_Stop_REF_Cb[window] = cb, comm->F_Stop_REF_Cr[window] = cr;
        comm->F_Stop_REF_Ena[window] = 1;
        comm->F_Stop_DIFF[window] = -4;
        comm->F_Stop_DIFF_Ena[window] = 1;
    }
    nInpSelect[window] ^= 1;
}
