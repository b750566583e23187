// The step, sweep and interpolation-filter tables of the display board. The
// board draws a waveform with a step value and a sweep table that c_core
// does not compute: they are files under "/mnt/cfg", one per trace count,
// sweep, magnification and (sweep tables) format, named here from the
// window's settings. Sweep tables and filter coefficients are staged in the
// configuration segment and block-written to the board's table ports.

#include "c_core_act1_sdi_sub_plt_tbl.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "c_core.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"
#include "ipc_keys.h"

namespace {

const unsigned long MEM_FT = 0x200, MEM_CFG1 = 0x202, MEM_STEP_LO = 0x240, MEM_STEP_HI = 0x242;
const uint32_t SWEEP_PORT = 0x3000000;                        // + bank
const uint32_t FILTER_PORT[4] = {0x2000100, 0x2000200, 0x2000300, 0x2000400};
const char *const FILTER_FILE = "/mnt/cfg/filter/InterpolationFilter_coef.txt";
const size_t STAGE_BYTES = SHMSIZE_ALTERA_CONF - SHM_BLOCK_HEADER;  // 0x100000

PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }

int fail(const char *where)
{
    printf("ERROR!!:c_core_act_plt_mem:%s\n", where);
    return -1;
}

// ---- file names ------------------------------------------------------------------------

// What a format word gives a table file: the sweep-file suffix, the step
// file's record and whether the format is drawn field by field.
struct FormatClass {
    const char *suffix;
    int record;
    bool field;
};
const struct {
    uint16_t word;
    FormatClass cls;
} FORMAT_CLASSES[] = {
    {0x000, {"_0", 0, true}},   {0x001, {"_0", 0, true}},   {0x002, {"_1", 1, true}},   {0x00A, {"_2", 2, false}},
    {0x00B, {"_2", 2, false}},  {0x00C, {"_3", 3, false}},  {0x00E, {"_4", 4, false}},  {0x00F, {"_4", 4, false}},
    {0x004, {"_5", 5, true}},   {0x005, {"_5", 5, true}},   {0x106, {"_6", 6, false}},  {0x107, {"_6", 6, false}},
    {0x108, {"_7", 7, false}},  {0x10A, {"_8", 8, false}},  {0x10B, {"_8", 8, false}},  {0x10C, {"_9", 9, false}},
    {0x10E, {"_10", 10, false}}, {0x10F, {"_10", 10, false}}, {0x201, {"_11", 11, true}}, {0x301, {"_11", 11, true}},
    {0x202, {"_12", 12, true}}, {0x302, {"_12", 12, true}}, {0x006, {"_13", 13, false}}, {0x007, {"_13", 13, false}},
    {0x008, {"_14", 14, false}},
};
const FormatClass CLASS_2K_P = {"_15", 15, false}, CLASS_2K_PSF = {"_16", 16, true}, CLASS_NONE = {"", 0, false};

FormatClass classify(uint16_t ft)
{
    // The 2048-sample formats are told by their low 4 bits alone.
    if (ft & 0x80) {
        const int low = ft & 0xF;
        return low == 14 || low == 15 ? CLASS_2K_P : low == 4 || low == 5 ? CLASS_2K_PSF : CLASS_NONE;
    }
    if (ft > 0x7FF)  // dual-link and 3G families
        ft &= 0xF;
    for (const auto &c : FORMAT_CLASSES)
        if (c.word == ft)
            return c.cls;
    return CLASS_NONE;
}

// The name parts as the settings give them: display-type code, sweep code
// (0 1H, 1 2H, 2 1V, 3 2V), field 2 selected, magnifications.
struct NameParts {
    int os, sweep;
    bool field2;
    int hmag, vmag;
};

short four_y_count_os(void)
{
    const uint16_t n = manage.count_4y_wfm;
    return n >= 1 && n <= 3 ? (short)(n - 1) : 3;
}

// Both four-Y parades of the single layout: this window or the shown one
// in waveform mode with the record's single-layout form `form`.
template <typename W>
bool four_y_parade_of(short window, W PRESET_DATA_ST::*record, int16_t form)
{
    if (last_mem->lstPanel.displayMultiSel != 1)
        return false;
    for (short x : {window, last_mem->lstPanel.displayNo})
        if (x >= 0 && x <= 3 && preset(x).pstDisplay.mode == 0 && (preset(x).*record).spSingle == form)
            return true;
    return false;
}

// Magnifications and the 2V sweep of a window out of a four-Y parade.
template <typename W>
void sweep_of(const W &r, short window, bool field_format, NameParts &n)
{
    n.hmag = r.sweepMagH;
    n.vmag = r.sweepMagV;
    if (!field_format && preset(window).pstDisplay.mode == 0 && r.sweepMode == 1 && r.sweepModeV == 1 &&
        r.overlaySel == 0)
        n.sweep = 3;
}

// An SDI-like waveform record (T_WFM, or T_MPEG_WFM on an MPEG unit).
template <typename W>
void adjust_wfm(const W &r, short window, bool four_y, bool mpeg, bool field_format, NameParts &n)
{
    const int16_t form = last_mem->lstPanel.displayMultiSel == 1 ? r.spSingle : r.spMulti;
    // Overlaid traces use the one-trace files.
    if (form != 1 && form != 3 && r.overlaySel == 0 && r.clrMatrix != 3)
        n.os = 0;
    if (four_y) {
        n.hmag = n.vmag = 0;
        n.os = mpeg ? 3 : four_y_count_os();
        return;
    }
    sweep_of(r, window, field_format, n);
    if ((n.sweep == 0 || n.sweep == 1) && r.clrMatrix == 3 && n.hmag != 0 && n.hmag != 3)
        n.hmag = 0;
}

// A composite waveform: overlay ON uses the one-trace files whatever
// matrix the SDI record holds (docs/decisions.md).
void adjust_analog(short window, bool field_format, NameParts &n)
{
    const T_ANALOG_WFM &r = preset(window).pstAnalogWfm;
    if (r.overlaySel == 0)
        n.os = 0;
    if (four_y_parade_of(window, &PRESET_DATA_ST::pstAnalogWfm, 1)) {
        n.hmag = n.vmag = 0;
        n.os = four_y_count_os();
        return;
    }
    sweep_of(r, window, field_format, n);
}

const char *const TRACES_H[4] = {"1H", "2H", "3H", "4H"};
const char *const TRACES_V[4] = {"1V", "2V", "3V", "4V"};
// Magnification parts of the H sweeps by magnification: step file, sweep file.
const struct {
    const char *step, *sweep;
} MAG_1H[5] = {{"_1", "_1"}, {"_10", "_10"}, {"_20", "_20"}, {"_A", "_1A"}, {"_B", "_1B"}},
  MAG_2H[5] = {{"_1", "_1"}, {"_10", "_10"}, {"_20", "_20"}, {nullptr, nullptr}, {"_B_2H", "_1B"}};
const char *const MAG_V[3] = {"_1", "_20", "_40"};

// The file name from its parts; false for a magnification out of range.
bool build_name(const NameParts &n, int type, const FormatClass &f, std::string &out)
{
    const int traces = n.os >= 0 && n.os <= 2 ? n.os : 3;
    const char *trace, *field = "", *mag;
    switch (n.sweep) {
    case 0:
    case 1: {
        const auto &mags = n.sweep == 0 ? MAG_1H : MAG_2H;
        if (n.hmag < 0 || n.hmag > 4 || !mags[n.hmag].step)
            return false;
        trace = n.sweep == 0 ? TRACES_H[traces] : "2H";
        mag = type == TBL_STEP ? mags[n.hmag].step : mags[n.hmag].sweep;
        break;
    }
    default:
        if (n.vmag < 0 || n.vmag > 2)
            return false;
        trace = n.sweep == 3 && f.field ? "1V" : TRACES_V[traces];
        field = n.sweep == 3 || !f.field ? "_F1F2" : n.field2 ? "_F2" : "_F1";
        mag = MAG_V[n.vmag];
        break;
    }
    out = type == TBL_STEP ? "/mnt/cfg/step/" : "/mnt/cfg/sweep/";
    out += trace;
    out += type == TBL_STEP ? "step" : "sweep";
    if (type != TBL_STEP)
        out += f.suffix;
    out += field;
    out += mag;
    out += ".txt";
    return true;
}

// ---- file contents -------------------------------------------------------------------

// The value of up to `digits` hexadecimal digits, up to the first other character.
uint32_t hex_value(const char *p, int digits)
{
    uint32_t v = 0;
    for (int i = 0; i < digits; i++) {
        const char c = p[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0)
            break;
        v = v << 4 | (uint32_t)d;
    }
    return v;
}

// Stages the records of `digits` hexadecimal digits and CR LF a table file
// holds, skipping any other: 32-bit values as their low then their high
// half, 16-bit values, each half high byte first. The bytes staged, or -1
// (printed) for a table larger than the staging area, of which nothing is
// then sent.
long stage_table(FILE *f, int digits, const char *function)
{
    uint8_t *stage = manage.shmaddr_altera_conf + SHM_BLOCK_HEADER;
    const size_t rec_len = (size_t)digits + 2, out_len = (size_t)digits / 2;
    char rec[10];
    size_t n = 0;
    while (fread(rec, 1, rec_len, f) == rec_len) {
        if (rec[digits] != '\r' || rec[digits + 1] != '\n')
            continue;
        if (n + out_len > STAGE_BYTES) {
            printf("ERROR!!:c_core_act_plt_mem:%s():table larger than the staging area\n", function);
            return -1;
        }
        const uint32_t v = hex_value(rec, digits);
        if (out_len == 4) {
            const uint8_t b[4] = {(uint8_t)(v >> 8), (uint8_t)v, (uint8_t)(v >> 24), (uint8_t)(v >> 16)};
            memcpy(stage + n, b, 4);
        } else {
            stage[n] = (uint8_t)(v >> 8);
            stage[n + 1] = (uint8_t)v;
        }
        n += out_len;
    }
    return (long)n;
}

// The staged bytes to a table port, with its completion.
int send_staged(uint32_t port, long bytes)
{
    return usbio_blk_write(USBIO_BLK_WRITE_CONF, port, (uint32_t)bytes) == 0 && usbio_check_fin() == USBIO_FIN_OK
               ? 0
               : -1;
}

}  // namespace

int make_fname(short window, int type, int *mb, char *name)
{
    unsigned long base;
    uint32_t v;
    if (disp_addr_base(window, &base) < 0)
        return fail("c_core_act_sdi_make_fname()[1]");
    if (io_read(IO_AREA_IMAGE_RD, (uint32_t)(base + MEM_FT), 2, &v, 0) < 0)
        return fail("c_core_act_sdi_make_fname()[2]");
    const PRESET_DATA_ST &p = preset(window);
    const short slot = p.pstDisplay.inputNo;
    const short board = c_core_act_aud_get_id(slot);
    const short link = board == BOARD_CS     ? disp_slot_input(slot, 0).cfg.pstAnalogConfig.inputCh
                       : board == BOARD_MPEG ? p.pstMpegWfm.inputCh
                                             : p.pstWfm.inputCh;
    const FormatClass f = classify(disp_slot_input(slot, link).ft);
    *mb = f.record;
    unsigned long os;
    if (make_os(window, &os) < 0)
        return fail("make_fname()[3]");
    if (io_read(IO_AREA_IMAGE_RD, (uint32_t)(base + MEM_CFG1), 2, &v, 0) < 0)
        return fail("make_fname()[4]");
    NameParts n{(int)os, (int)(v >> 8 & 3), (v & 0x1000) != 0, 0, 0};
    if (board == BOARD_CS)
        adjust_analog(window, f.field, n);
    else if (board == BOARD_MPEG)
        adjust_wfm(p.pstMpegWfm, window, four_y_parade_of(window, &PRESET_DATA_ST::pstMpegWfm, 3), true, f.field, n);
    else
        adjust_wfm(p.pstWfm, window, disp_four_y_parade(window), false, f.field, n);
    std::string path;
    if (!build_name(n, type, f, path))
        return fail("c_core_act_sdi_mem_cfg1_disp_field()");
    const size_t used = strnlen(name, TBL_NAME_MAX);
    if (used + path.size() >= TBL_NAME_MAX)
        return -1;
    memcpy(name + used, path.c_str(), path.size() + 1);
    return 0;
}

int disp_mem_step_tbl(DispTwin twin, short window)
{
    const std::string family = std::string("c_core_act_") + disp_twin_name(twin);
    unsigned long base;
    if (disp_addr_base(window, &base) < 0)
        return fail((family + "_mem_y_offset11()").c_str());
    char name[TBL_NAME_MAX] = "";
    int mb;
    if (make_fname(window, TBL_STEP, &mb, name) < 0)
        return -1;
    FILE *f = fopen(name, "rb");
    if (!f)
        return -1;
    char rec[10];
    size_t got = 0;
    for (int n = 0; n <= mb; n++)
        if ((got = fread(rec, 1, sizeof rec, f)) != sizeof rec)
            break;
    fclose(f);
    // A file without the format's record leaves the step as it was.
    if (got != sizeof rec || rec[8] != '\r' || rec[9] != '\n')
        return 0;
    const uint32_t step = hex_value(rec, 8);
    unsigned long lo = step & 0xFFFF, hi = step >> 16;
    if (disp_mem_out(twin, window, MEM_STEP_LO, &lo) < 0 || disp_mem_out(twin, window, MEM_STEP_HI, &hi) < 0)
        return fail((family + "_mem_step_tbl()").c_str());
    return 0;
}

int disp_mem_sweep_tbl(DispTwin twin, short window)
{
    // The banks that draw the window's table: all four in the single layout,
    // the shown pair's column in the two-window layout, its own in the four.
    const T_PANEL &panel = last_mem->lstPanel;
    if (window < 0 || window > 3 || preset(window).pstDisplay.mode != 0)
        return 0;
    short banks[4];
    int count = 0;
    switch (disp_layout()) {
    case DISP_SINGLE:
        if (window != panel.displayNo)
            return 0;
        for (short b : {0, 1, 2, 3})
            banks[count++] = b;
        break;
    case DISP_TWO:
        if ((window < 2) != (panel.displayNo < 2) || panel.displayNo < 0 || panel.displayNo > 3)
            return 0;
        banks[count++] = (short)(window & 1);
        banks[count++] = (short)((window & 1) + 2);
        break;
    case DISP_FOUR:
        banks[count++] = window;
        break;
    }
    char name[TBL_NAME_MAX] = "";
    int mb;
    if (make_fname(window, TBL_SWEEP, &mb, name) < 0)
        return -1;
    FILE *f = fopen(name, "rb");
    if (!f)
        return -1;
    const long bytes = stage_table(f, 8, (std::string("c_core_act_") + disp_twin_name(twin) + "_mem_sweep_tbl").c_str());
    fclose(f);
    if (bytes < 0)
        return -1;
    for (int i = 0; i < count; i++)
        if (send_staged(SWEEP_PORT + (uint32_t)banks[i], bytes) < 0)
            return -1;
    return 0;
}

int c_core_act_sdi_mem_step_tbl(short window) { return disp_mem_step_tbl(TWIN_SDI, window); }
int c_core_act_sdi_mem_sweep_tbl(short window) { return disp_mem_sweep_tbl(TWIN_SDI, window); }

int c_core_act_sdi_mem_filter(void)
{
    FILE *f = fopen(FILTER_FILE, "rb");
    if (!f)
        return -1;
    const long bytes = stage_table(f, 4, "c_core_act_sdi_mem_filter");
    int rc = bytes < 0 ? -1 : 0;
    for (int b = 0; rc == 0 && b < 4; b++)
        rc = send_staged(FILTER_PORT[b], bytes);
    fclose(f);
    return rc;
}
