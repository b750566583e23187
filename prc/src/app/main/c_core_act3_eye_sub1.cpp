/*
 * Programs the eye-pattern and jitter unit through registers on the image bus and, through a host
 * port among those registers, a second device behind it. The register functions turn a window, or
 * a slot while eyeInitMode is 1, into the eye unit's bus address, or refuse the access. The unit's
 * own bit fields are changed by read-modify-write, those of the second device from cached words
 * that initEyeReg has to fill first. act_eye_init_pwron sets up the unit by slot and then enters
 * the per-window initialisation, which combines window presets, input format and calibration
 * record. c_core_act_auto_meas collects finished measurements.
 */
#include "c_core_act3_eye_sub1.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act1_sdi_cal.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye_tbl.h"
#include "c_core_act4_cs_sub1.h"
#include "c_core_usbio.h"
#include "calib_data.h"

// ---- board-type lookups ------------------------------------------------------

short GetGeneralIdSub(short slot) { return c_core_act_aud_get_id_all(slot); }

short GetIdSub(short slot) { return board_id_type(last_mem->lstRealBoadId, slot, 5); }

// Answers only whether the board is present, 1 or 0, and not in which slot. It searches the real
// board ids, while GetGeneralIdSlot searches lstBoadId, so the two can disagree about the same
// slot.
int GetRealIdSearchInputSlot(int boardId)
{
    for (int slot = 0; slot < 4; slot++)
        if (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == boardId)
            return 1;
    return 0;
}

// The lowest matching slot wins. Slot 0 is a valid answer, so callers have to test for a negative
// value and not for zero.
short GetGeneralIdSlot(short type)
{
    for (short slot = 0; slot < 4; slot++)
        if (BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]) == type)
            return slot;
    return -1;
}

// Classifies the window's input as 1 SD, 2 HD or 3 3G, the numbers class_position and format_class
// work with. 0 means no class: no module, a link outside 0..1, or a link whose lk_slot_ch entry is
// 1. Only link format 0 needs the detected format word; formats 1 and 2 are HD and 3 and 4 are 3G
// by themselves.
short chk_3g_sdi_fmt(short window)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0)
        return 0;
    const short link = last_mem->lstPresetData[window].pstWfm.inputCh;
    if (link < 0 || link > 1 || manage.lk_slot_ch[slot][link] == 1)
        return 0;
    switch (last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat) {
    case 0: {
        const uint16_t ft = manage.ft_slot_ch[slot][link];
        return ft == 0x201 || ft == 0x202 ? 1 : 2;
    }
    case 1:
    case 2:
        return 2;
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}

// ---- access ------------------------------------------------------------------

int16_t eyeInitMode;
// At 1, gated_address accepts other board types too, and the setters that follow the input format
// return early, so values set by hand are not overwritten. At any value but 0,
// c_core_act_eye_y_offset leaves out the stored class position. cal_gain and cal_position set it
// to 1.
int flg_dbg;
// Cached words of the second device's registers, one per window, with the register number in the
// high byte and the value in the low byte. Bit changes start from these words and not from a read
// of the device, so a value sent around them is lost at the next field change.
int16_t eyeReg01[4], eyeReg02[4], eyeReg03[4], eyeReg04[4], eyeReg05[4], eyeReg06[4], eyeReg1f[4], eyeReg40[4];
T_AUTO_MEAS *pMeasResult;
int32_t auto_meas_ct;

namespace {

// Each slot has a 0x40000 window on the bus, starting at 0x80000: an eye unit in slot 1 has its
// register 496 at 0x80000 + 0x40000 + 0x1F0 = 0xC01F0.
const unsigned long EYE_WINDOW = 0x80000, EYE_STEP = 0x40000;

// Host port.
enum : uint16_t { HP_CTRL = 496, HP_SUB = 498, HP_DATA = 500, HP_READ = 502 };
const uint16_t HP_WRITE_BUSY = 0x200, HP_ADDR_BUSY = 0x400;
const int HP_POLLS = 50, AD_POLLS = 10, MEAS_POLLS = 50;
const short SUB_AD_GAIN = (short)0x8000, SUB_AD_OFFSET = (short)0x8001, SUB_SER_CLK = 256;

bool slot_ok(short s) { return s >= 0 && s <= 3; }
bool window_ok(short w) { return w >= 0 && w <= 3; }

bool has_3g_eye() { return GetRealIdSearchInputSlot(BOARD_3G_EYE) != 0; }
bool has_newer_eye() { return GetRealIdSearchInputSlot(BOARD_EYE2) || has_3g_eye(); }

// The slot a register function's argument stands for.
short arg_slot(short arg) { return eyeInitMode == 1 ? (slot_ok(arg) ? arg : -1) : c_core_act_aud_return_module(arg); }
// These lookups accept a slot of -1 and answer 0, so the result of a failed slot search can be
// passed straight in.
short type_of(short slot) { return slot_ok(slot) ? c_core_act_aud_get_id(slot) : 0; }
short real_type_of(short slot) { return slot_ok(slot) ? BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) : 0; }
bool input_type(short type) { return type == BOARD_SDI || type == BOARD_MPEG; }
bool mpeg_slot(short slot) { return type_of(slot) == BOARD_MPEG; }
// Gives -1 for an invalid slot. link_3g is then false, but the tests for lf < 0 || lf > 2 further
// down take the same -1 as 3G.
short link_format(short slot) { return slot_ok(slot) ? last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat : -1; }
bool link_3g(short slot) { return link_format(slot) == 3 || link_format(slot) == 4; }
// Indexes without a check, so w has to be 0 to 3 already; callers test with window_ok or loop over
// the four windows.
PRESET_DATA_ST &win(short w) { return last_mem->lstPresetData[w]; }
// The window's link 0..1.
short link_of(short w) { return window_ok(w) && win(w).pstWfm.inputCh == 1 ? 1 : 0; }
uint16_t format_word(short slot, short link) { return slot_ok(slot) ? manage.ft_slot_ch[slot][link ? 1 : 0] : 0; }
bool sd_word(uint16_t ft) { return ft == 0x201 || ft == 0x202; }
bool quad_layout() { return last_mem->lstPanel.displayMultiSel == 0 && last_mem->lstPanel.displayMultiMode != 0; }
// Display mode 5 marks an eye window. The lowest one wins and -1 means there is none, which
// callers commonly replace by window 0.
short first_eye_window()
{
    for (short w = 0; w < 4; w++)
        if (win(w).pstDisplay.mode == 5)
            return w;
    return -1;
}
// The bound slot of the eye unit holds an MPEG unit.
bool bound_mpeg() { return mpeg_slot(c_core_act_eye_sdi_unit_No(0)); }

// The eye unit's bus address of a register for an argument; 0 when the gate refuses.
uint32_t gated_address(short arg, unsigned long reg)
{
    const short slot = arg_slot(arg);
    if (slot < 0)
        return 0;
    const short type = type_of(slot);
    // Besides SDI and MPEG inputs, the eye unit's own slot passes, but only while eyeInitMode is
    // 1, as during power-on when that slot is the argument. flg_dbg 1 lifts the type check; a
    // valid slot and a present eye unit are still required.
    if (!input_type(type) && !(type == BOARD_EYE && eyeInitMode == 1) && flg_dbg != 1)
        return 0;
    const short eye = GetGeneralIdSlot(BOARD_EYE);
    if (eye < 0)
        return 0;
    return (uint32_t)(EYE_WINDOW + EYE_STEP * (unsigned long)eye + reg);
}

void raw_write(uint32_t addr, uint16_t v)
{
    uint32_t d = v;
    (void)io_write(IO_AREA_IMAGE_WR, addr, 2, &d, 0);  // a failed send is printed there
}
uint16_t raw_read(uint32_t addr, short cache)
{
    uint32_t d = 0;
    // A failed read gives 0, which looks like a register holding 0. Read-modify-write must not
    // build on that, which is why own_field calls io_read itself.
    return io_read(IO_AREA_IMAGE_RD, addr, 2, &d, cache) < 0 ? 0 : (uint16_t)d;
}

// Bits of one of the unit's own registers, from its image word (cache 1) or bus word.
// A read that fails writes nothing.
void own_field(short w, unsigned long reg, uint16_t mask, int v, short cache = 1)
{
    const uint32_t addr = gated_address(w, reg);
    uint32_t d = 0;
    if (addr == 0)
        return;
    if (io_read(IO_AREA_IMAGE_RD, addr, 2, &d, cache) < 0) {
        printf("ERROR!:eye register %lx not read, not written\n", reg);
        return;
    }
    // v is the value of the field, not bits already in place: for mask 0x8 the callers pass 0 or
    // 1. The bits outside the mask come from d.
    raw_write(addr, mk_sendData(mask, (uint16_t)d, v));
}

// Polls a register until `bit` is clear: 0, or -1 after `polls` reads.
int poll_clear(short w, unsigned long reg, uint16_t bit, int polls)
{
    // Reads with cache 0, so each poll goes to the bus, as an image word would never show the bit
    // change. An access refused by the gate reads as 0 and ends the wait at once with 0.
    for (int i = 0; i < polls; i++)
        if (!((uint16_t)c_core_act_eye_recive(w, reg, 0) & bit))
            return 0;
    return -1;
}

int host_port_write(short w, short sub, uint16_t data)
{
    // Units above version 1 need the sub-address loaded first, as a cycle of its own on the
    // control register; version 1 is written without one.
    if (c_core_get_eye_ver(w) > 1) {
        c_core_act_eye_send(w, HP_CTRL, 0);
        c_core_act_eye_send(w, HP_CTRL, 0x400);
        c_core_act_eye_fpga_address(w, sub);
        c_core_act_eye_send(w, HP_CTRL, 0x200);
    }
    // The address phase runs from 0x002 to 0x402 and is over when bit 0x400 clears; only then does
    // the data word go out, and 0x202 starts the write. The return value is that of the last wait
    // alone: 0 once bit 0x200 clears, -1 after 50 polls.
    c_core_act_eye_send(w, HP_CTRL, 0x002);
    c_core_act_eye_send(w, HP_CTRL, 0x402);
    c_core_act_eye_status_get(w);
    c_core_act_eye_fpga_data_write(w, data);
    c_core_act_eye_send(w, HP_CTRL, 0x202);
    return c_core_act_eye_send_flag_get(w);
}

// A second-device register: its cached words, and whether a setter updates
// all four windows' words.
struct DevReg {
    short reg;
    int16_t *cache;
    bool all;
};
// The numbers are decimal: 31 is 0x1F and 64 is 0x40, matching the high bytes set in initEyeReg.
// Registers 3 to 6 are kept the same for all windows, so a later send for another window does not
// bring back an older value.
const DevReg R01 = {1, eyeReg01, false}, R02 = {2, eyeReg02, false}, R03 = {3, eyeReg03, true},
             R04 = {4, eyeReg04, true}, R05 = {5, eyeReg05, true}, R06 = {6, eyeReg06, true},
             R1F = {31, eyeReg1f, false}, R40 = {64, eyeReg40, false};

// Only the value byte is passed; the register number is put back in front on sending. The cached
// 0x040C goes out as register 4, value 0x0C.
void dev_send(short w, const DevReg &r) { c_core_act_eye_send_altera(w, r.reg, (short)(r.cache[w] & 0xFF)); }
// Bits of a second-device register in the cached word of window w, then sent.
void dev_field(short w, const DevReg &r, uint16_t mask, int v)
{
    // The argument indexes the cache, so it must be 0 to 3. During power-on it is a slot, which
    // has the same range.
    if (!window_ok(w))
        return;
    // Built from the word of window w alone; for a shared register this result then replaces the
    // words of the other windows too.
    const int16_t word = (int16_t)mkEyeSendData(mask, (uint16_t)r.cache[w], v);
    for (short i = 0; i < 4; i++)
        if (r.all || i == w)
            r.cache[i] = word;
    dev_send(w, r);
}
// Bit pulses set, cleared, set.
void dev_pulse(short w, const DevReg &r, uint16_t bit)
{
    dev_field(w, r, bit, 1);
    dev_field(w, r, bit, 0);
    dev_field(w, r, bit, 1);
}

}  // namespace

// Fills the cache only and sends nothing. It has to run before the first field change, because
// each change sends the complete value byte, including bits that were never set explicitly.
void initEyeReg(void)
{
    const struct {
        int16_t *cache, word;
    } init[] = {{eyeReg01, 0x0100}, {eyeReg02, 0x0200}, {eyeReg03, 0x0300}, {eyeReg04, 0x040C},
                {eyeReg05, 0x0507}, {eyeReg06, 0x0600}, {eyeReg1f, 0x1F00}, {eyeReg40, 0x4080}};
    for (const auto &r : init)
        for (int w = 0; w < 4; w++)
            r.cache[w] = r.word;
}

// Gives -1 only when the gate refuses the access. A transfer that fails on the bus is still
// answered with 0, since raw_write drops that result.
int c_core_act_eye_send(short window, unsigned long reg, short data)
{
    const uint32_t addr = gated_address(window, reg);
    if (addr == 0)
        return -1;
    raw_write(addr, (uint16_t)data);
    return 0;
}

short c_core_act_eye_recive(short window, unsigned long reg, short cache)
{
    const uint32_t addr = gated_address(window, reg);
    return addr == 0 ? 0 : (short)raw_read(addr, cache);
}

short c_core_act_eye_new_altera_recive(short window, short sub, unsigned long reg, short cache)
{
    const short eye = GetGeneralIdSlot(BOARD_EYE);
    // This read has a gate of its own: it takes only slots with an SDI or MPEG unit, and neither
    // flg_dbg nor the eye unit's own slot opens it.
    if (!input_type(type_of(arg_slot(window))) || eye < 0)
        return 0;
    const uint32_t base = (uint32_t)(EYE_WINDOW + EYE_STEP * (unsigned long)eye);
    // Selects the sub-address in the same order as host_port_write, so the following read refers
    // to that sub-address. There is no wait in between.
    if (c_core_get_eye_ver(window) > 1) {
        raw_write(base + HP_CTRL, 0);
        raw_write(base + HP_CTRL, 0x400);
        raw_write(base + HP_SUB, (uint16_t)sub);
        raw_write(base + HP_CTRL, 0x200);
    }
    return (short)raw_read(base + (uint32_t)reg, cache);
}

int c_core_act_eye_send_altera(short window, short reg, short value)
{
    return c_core_act_eye_send_new_altera(window, 0, reg, value);
}

int c_core_act_eye_send_new_altera(short window, short sub, short reg, short value)
{
    // Packs register number and value into one word: register 34 with value 5 becomes 0x2205. Both
    // are cut to 8 bits, so a wider value needs c_core_act_eye_send_new_altera2.
    return host_port_write(window, sub, (uint16_t)(((reg & 0xFF) << 8) | (value & 0xFF)));
}

void c_core_act_eye_send_new_altera2(short window, short sub, uint16_t data) { host_port_write(window, sub, data); }

void c_core_act_eye_fpga_address(short window, short sub) { c_core_act_eye_send(window, HP_SUB, sub); }

void c_core_act_eye_fpga_data_write(short window, uint16_t data) { c_core_act_eye_send(window, HP_DATA, (short)data); }

int c_core_act_eye_status_get(short window) { return poll_clear(window, HP_CTRL, HP_ADDR_BUSY, HP_POLLS); }

int c_core_act_eye_send_flag_get(short window) { return poll_clear(window, HP_CTRL, HP_WRITE_BUSY, HP_POLLS); }

short c_core_get_eye_ver(short window)
{
    if (!input_type(type_of(c_core_act_aud_return_module(window))))
        return -1;
    const short eye = GetGeneralIdSlot(BOARD_EYE);
    // The version sits in bits 8 and 9 of the board id, so it ranges from 0 to 3; an id of 0x0200
    // gives 2. -1 stands for no SDI or MPEG input or no eye unit.
    return eye < 0 ? -1 : (short)((last_mem->lstBoadId.idSlot[eye] >> 8) & 3);
}

// The slot comes from the eye unit's own configuration, so the argument has no influence on it. -1
// without an eye unit.
short c_core_act_eye_sdi_unit_No(short)
{
    const short eye = GetGeneralIdSlot(BOARD_EYE);
    return eye < 0 ? -1 : last_mem->lstConfigInput[eye].pstEyeConfig.relSlot;
}

short c_core_act_eye_get_id(short slot) { return c_core_act_aud_get_id(slot); }

// Picks channel 0 or 1 for the unit from the first eye window, or from window 0 if no window shows
// the eye. With a linkType other than 0 the window's input channel decides alone. Otherwise the
// link kind decides between the dual-link choice and the channel of the window that shows the
// slot.
short eye_07_select_ch(void)
{
    const short first = first_eye_window();
    const short slot = c_core_act_aud_return_module(first < 0 ? 0 : first);
    if (slot < 0)
        return 0;  // the eye window shows no input
    const T_SDI_CONFIG &c = last_mem->lstConfigInput[slot].pstSdiConfig;
    const short first_input_ch = first < 0 ? 0 : win(first).pstWfm.inputCh;
    const short first_dual = first < 0 ? 0 : win(first).pstEye.eyeDualLink;
    if (c.linkType != 0)
        return first_input_ch != 0 ? 1 : 0;
    const short sel = c.manualFormat == 0 ? c.linkFormat : c.manLink;
    // The automatic and the manual setting number the links differently: value 1 counts as single
    // in manLink but not in linkFormat, where it leads to eyeDualLink.
    const bool single = c.manualFormat == 0 ? (sel == 0 || sel == 3 || sel == 4)
                                            : (sel == 0 || sel == 1 || sel == 3 || sel == 4);
    if (!single)
        return first_dual != 0 ? 1 : 0;
    const short shown = c_core_act_aud_conv_slot_to_window(slot);
    // When no window shows the slot, the channel kept in s3gChBakup is used.
    if (!window_ok(shown))
        return c.s3gChBakup != 0 ? 1 : 0;
    return win(shown).pstWfm.inputCh != 0 ? 1 : 0;
}

// Gives 0 only for format rows 21 and 22, which are handled as SD throughout. Everything else
// gives 1, including 3G and a window without input, so 1 does not prove that an HD signal is
// there.
short hdMode(short window)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0)
        return 1;
    const short row = GetFt2FmtInput(slot, link_of(window));
    return row == 21 || row == 22 ? 0 : 1;
}

// The field rule is the composite unit's.
int ct_shift_eye(uint32_t mask) { return ct_shift_cs(mask); }

uint16_t nooffset_eye(uint16_t mask) { return nooffset_cs(mask); }

// Combines a field value with the current word by the composite unit's rule, so a change to that
// rule alters the eye registers as well.
uint16_t mk_sendData(uint16_t mask, uint16_t current, int value) { return mkCsSendData(mask, current, (uint16_t)value); }

uint16_t mkEyeSendData(uint16_t mask, uint16_t current, int value) { return mk_sendData(mask, current, value); }

// ---- eye section -------------------------------------------------------------

namespace {

enum : uint16_t {
    R_CONTROL = 256, R_EYE_DISP = 258, R_EYE_LEN = 260, R_EYE_RATIO = 262, R_EYE_COEF = 264, R_EYE_HPOS = 266,
    R_EYE_VPOS = 268, R_EYE_PARTIAL = 270, R_EYE_COUNT = 272, R_EYE_MEAS = 274, R_JIT_LEN = 288, R_JIT_RATIO = 290,
    R_JIT_COEF = 292, R_JIT_HPOS = 294, R_JIT_VPOS = 296, R_JIT_TRIG = 298, R_JIT_PARTIAL = 300, R_JIT_REC_L = 302,
    R_JIT_REC_H = 304, R_FFT_PARTIAL = 306, R_FFT_LEN = 308, R_JIT_MEAS = 310, R_3G_FORMAT = 144, R_3G_LEVEL = 146,
    R_3G_CIC = 148, R_3G_JITTER = 150, R_CIC = 1024, R_INTERPOLATE = 1026, R_DELAY1 = 1028, R_DELAY2 = 1030,
    R_DATA_OFFSET = 1032,
};
const uint16_t CIC_CODE_BITS = 0x1D;  // bit 0 on, bits 2-4 cut-off

// The stored vertical position of a signal class (1 SD, 2 HD, 3 3G).
short class_position(short cls)
{
    if (!pDebugD)
        return 0;
    switch (cls) {
    case 1:
        return pDebugD->eye3gSdVposi;
    case 2:
        return pDebugD->eye3gHdVposi;
    case 3:
        return pDebugD->eye3g3gVposi;
    default:
        return 0;
    }
}

}  // namespace

void c_core_act_eye_disp_ui(short window, short value)
{
    // With a 3G eye unit the field is always 0. Otherwise sweep modes 0 and 2 are passed on and
    // any other value becomes 1.
    own_field(window, R_EYE_DISP, 0x3, has_3g_eye() ? 0 : value == 0 ? 0 : value == 2 ? 2 : 1);
}

void c_core_act_eye_data_sel_0(short window, short value)
{
    own_field(window, R_EYE_DISP, 0x4, !has_3g_eye() && value == 0 ? 1 : 0);
}

void c_core_act_eye_xy_data_length(short window) { c_core_act_eye_send(window, R_EYE_LEN, 1023); }

void c_core_act_eye_ratio_x(short window, short value)
{
    // The ratio is 1024 only when a 3G eye unit, a 3G link and sweep mode 0 come together; in all
    // other cases it is 512.
    c_core_act_eye_send(window, R_EYE_RATIO, has_3g_eye() && link_3g(arg_slot(window)) && value == 0 ? 1024 : 512);
}

void c_core_act_eye_coefficient(short window, float value)
{
    // The value comes in a message: one beyond the register's reach (or not
    // a number) is held to it before it becomes an integer.
    const float scaled = value * 2048;
    // The comparisons are ordered so that a value that is not a number fails the first one and
    // takes 4095, without ever being converted to an integer. A factor of 1.0 gives 2048, and 2.0
    // gives 4096, held to 4095.
    int v = scaled < 4095.0f ? (scaled > -4096.0f ? (int)scaled : -4096) : 4095;
    // Negative factors are sent as 12-bit two's complement: -0.5 gives -1024, sent as 0xC00.
    v &= 0xFFF;
    // The eye and jitter displays have separate coefficient registers, and the window's current
    // display decides which one receives the value.
    if (window_ok(window) && win(window).pstEye.eyeDisplay == 0)
        c_core_act_eye_send(window, R_EYE_COEF, (short)v);
    else
        c_core_act_eye_jit_coefficient(window, (short)v);
}

void c_core_act_eye_gain_onOff(short window, short value)
{
    // Switching the variable gain off sends a factor of 1.0, that is 2048, and does not leave the
    // last value standing.
    c_core_act_eye_coefficient(window, value != 0 && window_ok(window) ? win(window).pstEye.eyeGainVarValue : 1.0f);
}

void c_core_act_eye_x_offset(short window, short value)
{
    // 0 is the centre at 1024. The mask wraps values outside -1024..1023, so 1024 lands on 0,
    // whereas the jitter position is held at its limits.
    c_core_act_eye_send(window, R_EYE_HPOS, (short)((value + 1024) & 0x7FF));
}

void c_core_act_eye_y_offset(short window, short value)
{
    // The stored position of the signal class is added on top of the user's value. With a value of
    // -22 and a stored 10 the register gets -22 + 864 + 10 = 852. During calibration flg_dbg keeps
    // it out, so the value under trial acts alone.
    const short c = has_3g_eye() && flg_dbg == 0 ? class_position(chk_3g_sdi_fmt(window)) : 0;
    c_core_act_eye_send(window, R_EYE_VPOS, (short)((value + 864 + c) & 0x7FF));
}

void c_core_act_eye_clk(short window, short value) { c_core_act_eye_partial_count(window, value); }

void c_core_act_eye_partial_count(short window, short value)
{
    // A 3G link with a 3G eye unit uses smaller counts: sweep 1 gives 0 where other links get 1,
    // and sweep 2 gives 3 where they get 7. Values outside 0..2 give 1024.
    const bool narrow = has_3g_eye() && link_3g(arg_slot(window));
    const short v = value == 0 ? 0 : value == 1 ? (narrow ? 0 : 1) : value == 2 ? (narrow ? 3 : 7) : 1024;
    c_core_act_eye_send(window, R_EYE_PARTIAL, v);
}

void c_core_act_eye_meas_num(short window, short value) { c_core_act_eye_send(window, R_EYE_COUNT, value & 0x3FF); }

void c_core_act_eye_start_meas(short window, short value) { own_field(window, R_EYE_MEAS, 0x1, value == 1); }

void c_core_act_eye_limit_off(short window, short value) { own_field(window, R_EYE_MEAS, 0x8, value == 1); }

void c_core_act_eye_debug(short window, short value)
{
    if (has_3g_eye())
        own_field(window, R_CONTROL, 0x2, value & 1);
}

void c_core_act_eye_debug2(short window, short value) { own_field(window, R_CONTROL, 0x4, value == 1); }

// ---- jitter section ----------------------------------------------------------

void c_core_act_eye_jit_x_length(short window) { c_core_act_eye_send(window, R_JIT_LEN, 1023); }

void c_core_act_eye_jit_ratio_x(short window, short value) { c_core_act_eye_send(window, R_JIT_RATIO, value & 0xFFF); }

void c_core_act_eye_jit_coefficient_Calc(short window, short gain)
{
    // Gain 0 gives half the coefficient of the other gains, 1024 against 2048.
    c_core_act_eye_jit_coefficient(window, gain == 0 ? 1024 : 2048);
}

void c_core_act_eye_jit_coefficient(short window, short value) { c_core_act_eye_send(window, R_JIT_COEF, value & 0xFFF); }

void c_core_act_eye_jit_x_offset(short window, short value)
{
    int v = value + 1024;
    // Held to the register's 0..2047, so a value of 1500 gives 2524 and is sent as 2047 without
    // wrapping round.
    v = v < 0 ? 0 : v > 2047 ? 2047 : v;
    c_core_act_eye_send(window, R_JIT_HPOS, (short)v);
}

void c_core_act_eye_jit_y_offset(short window, short value)
{
    c_core_act_eye_send(window, R_JIT_VPOS, (short)((value + 864) & 0x7FF));
}

void c_core_act_eye_sel_jitter_trig(short window, short sweep)
{
    // The trigger codes depend on the unit: sweep 1 is code 0 on the others but 4 on a 3G eye
    // unit. A sweep outside 0..3 gets the code its unit uses for sweep 1.
    static const short first[4] = {0, 0, 3, 3}, three_g[4] = {0, 4, 3, 7};
    const bool in = sweep >= 0 && sweep <= 3;
    const short code = has_3g_eye() ? (in ? three_g[sweep] : 4) : (in ? first[sweep] : 0);
    c_core_act_eye_send(window, R_JIT_TRIG, code & 7);
}

void c_core_act_eye_jit_partial_count(short window, short value) { c_core_act_eye_send(window, R_JIT_PARTIAL, value); }

void c_core_act_eye_jitter_length(short window, int32_t value)
{
    // The 20-bit length is split over two registers: 0xFFFFF is sent as 0xF and then 0xFFFF. Bits
    // above the twentieth are dropped.
    c_core_act_eye_send(window, R_JIT_REC_H, (short)((value >> 16) & 0xF));
    c_core_act_eye_send(window, R_JIT_REC_L, (short)(value & 0xFFFF));
}

void c_core_act_eye_fft_partial_count(short window, short value)
{
    c_core_act_eye_send(window, R_FFT_PARTIAL, value & 0x3FF);
}

void c_core_act_eye_fft_length(short window, short value) { c_core_act_eye_send(window, R_FFT_LEN, value); }

void c_core_act_eye_start_meas_jit(short window, short value)
{
    // Acts on 1 only, so it can start a measurement but not stop one. The word is read from the
    // bus (cache 0) because the start bit changes in the unit, as the wait for it to clear shows.
    if (value == 1)
        own_field(window, R_JIT_MEAS, 0x1, 1, 0);
}

void act_eye_init_sub_jit_x(short window, short sweep)
{
    const short slot = arg_slot(window);
    if (slot < 0 || sweep < 0 || sweep >= EYE_JIT_SWEEPS)
        return;
    short row = GetFt2Fmt(window, (short)format_word(slot, link_of(window)));
    // An MPEG unit bound to the eye unit is always treated as format row 22, whatever the format
    // word says.
    if (bound_mpeg())
        row = 22;
    if (row < 0 || row >= EYE_FORMAT_ROWS)
        return;
    // Three tables share one layout. Units without a newer eye use the basic one; on the newer
    // ones a 3G link gets the level A table unless the detected level is 4. Row and sweep are
    // checked above, as they index the table directly.
    const auto &table = !has_newer_eye() ? EYE_JIT_SWP_RANGE_TBL
                        : link_3g(slot) && manage.comm->det3gLevel[slot] != 4 ? EYE_JIT_SWP_RANGE_02A_3GlevelA_TBL
                                                                               : EYE_JIT_SWP_RANGE_02A_TBL;
    const JITRANGE &r = table[row][sweep];
    c_core_act_eye_jit_ratio_x(window, r.ratio_x);
    c_core_act_eye_jit_partial_count(window, r.partial_count);
}

// ---- rules shared by the 3G block and the second device ----------------------

namespace {

// The 1/1.001 flag of the window's input format; every window's debug SDI
// rate follows it. -1 when the window shows no input.
int jitter_frequency(short window)
{
    const short slot = arg_slot(window);
    if (slot < 0)
        return -1;
    const short row = GetFt2FmtInput(slot, link_of(window));
    int16_t flag = 0;
    for (const JIT_FREQ_ST &r : jitFreqTbl) {
        // The first match wins, and a row of -1 matches any format, so such an entry has to come
        // after the specific ones.
        if (r.row == -1 || r.row == row) {
            flag = r.flag;
            break;
        }
    }
    // Rate 4 stands for SD, 3 for HD with the 1/1.001 flag and 2 for HD without it. This side
    // effect reaches all windows, even when only one window's register is being set.
    const int16_t rate = row == 21 || row == 22 ? 4 : flag == 1 ? 3 : 2;
    for (PRESET_DATA_ST &p : last_mem->lstPresetData)
        p.pstEye.jitDbgSdiRate = rate;
    return flag;
}

// The signal class 1 SD, 2 HD, 3 3G of the window's input; 0 for any other.
int format_class(short window)
{
    // Only a real 3G SDI unit can give class 3. Other units are split into HD and SD by hdMode, so
    // a window without input counts as 2 there.
    const int cls = real_type_of(arg_slot(window)) == BOARD_3G_SDI ? chk_3g_sdi_fmt(window) : hdMode(window) ? 2 : 1;
    return cls >= 1 && cls <= 3 ? cls : 0;
}

// Splits a debug rate into class and 1/1.001 flag: rate 3 is class 2 with the flag, rate 4 class 1
// without it. Rates other than 2 to 4 take the class passed as fast, which callers set to 3.
int dbg_rate_class(short rate, int fast) { return rate == 2 || rate == 3 ? 2 : rate == 4 ? 1 : fast; }
bool dbg_rate_1001(short rate) { return rate == 1 || rate == 3; }

}  // namespace

// ---- 3G block ----------------------------------------------------------------

int c_core_act_3geye_format1(int slot, int ch)
{
    if (!has_3g_eye() || !slot_ok((short)slot) || ch < 0 || ch > 1)
        return -1;
    // The argument is a slot here, so eyeInitMode is set to 1 for the one send. The previous value
    // is put back and not simply 0, because the caller may itself be running in slot mode.
    const int16_t mode = eyeInitMode;
    eyeInitMode = 1;
    c_core_act_eye_send((short)slot, R_3G_FORMAT, (short)manage.ft_slot_ch[slot][ch]);
    eyeInitMode = mode;
    return 0;
}

int c_core_act_3geye_format2(int slot)
{
    if (!has_3g_eye() || !slot_ok((short)slot))
        return -1;
    const int16_t level = manage.comm->det3gLevel[slot];
    // Only levels 3 and 4 have a code, 1 and 0. For any other level the register keeps its last
    // value and -1 is returned.
    if (level != 3 && level != 4)
        return -1;
    const int16_t mode = eyeInitMode;
    eyeInitMode = 1;
    c_core_act_eye_send((short)slot, R_3G_LEVEL, level == 3 ? 1 : 0);
    eyeInitMode = mode;
    return 0;
}

int c_core_act_3geye_cic_filter_autochangeOff(short window, short value)
{
    if (!has_3g_eye())
        return -1;
    own_field(window, R_3G_CIC, 0x20, value == 1);
    return 0;
}

int c_core_act_3geye_cic_filter_debug(short window, short value)
{
    if (!has_3g_eye())
        return -1;
    own_field(window, R_3G_CIC, 0x80, value == 1);
    return 0;
}

int c_core_act_3geye_cic_data_through(short window)
{
    if (!has_3g_eye())
        return -1;
    own_field(window, R_3G_CIC, 0x2, 0);
    return 0;
}

int c_core_act_3g_eye_cic_cutoff(short window, short code)
{
    if (!has_3g_eye())
        return -1;
    own_field(window, R_3G_CIC, CIC_CODE_BITS, code);
    return 0;
}

void c_core_act_3geye_jitter_jit_gain(short window, short value)
{
    // Gains 0 to 2 are sent as they are and anything else as 3, the largest code the two bits
    // hold.
    own_field(window, R_3G_JITTER, 0x3, value >= 0 && value <= 2 ? value : 3);
}

void c_core_act_3geye_jitter_jit_freq(short window)
{
    // In debug mode the flag set by c_core_act_3geye_jitter_dbg_jit_freq has to stay, so the
    // automatic value is not written.
    if (flg_dbg == 1)
        return;
    const int flag = jitter_frequency(window);
    if (flag >= 0)
        own_field(window, R_3G_JITTER, 0x4, flag);
}

void c_core_act_3geye_jitter_sdi_fmt(short window)
{
    if (flg_dbg != 1)
        own_field(window, R_3G_JITTER, 0x18, format_class(window));
}

void c_core_act_3geye_jitter_ctrl_input_info(short window)
{
    // The link comes from the first eye window's choice, while the slot belongs to the argument.
    const short link = eye_07_select_ch();
    const short slot = arg_slot(window);
    if (slot < 0)
        return;
    // Bits 10 and 11 tell the link, 1 for link 0 and 2 for link 1, or 3 when lk_slot_ch is 1. The
    // field in bits 8 and 9 below uses the reverse coding, 2 for link 0 and 1 for link 1.
    own_field(window, R_3G_JITTER, 0xC00, manage.lk_slot_ch[slot][link] == 1 ? 3 : link == 1 ? 2 : 1);
    own_field(window, R_3G_JITTER, 0x300, link == 1 ? 1 : 2);
}

void c_core_act_3geye_dbg_jitter_sdi_fmt(short window, short rate)
{
    own_field(window, R_3G_JITTER, 0x18, dbg_rate_class(rate, 3));
}

void c_core_act_3geye_jitter_dbg_jit_freq(short window, short rate)
{
    own_field(window, R_3G_JITTER, 0x4, dbg_rate_1001(rate));
}

int c_core_act_eye_ctc_interpolate(short window)
{
    if (!has_3g_eye())
        return -1;
    c_core_act_eye_send(window, R_INTERPOLATE, 0);
    return 0;
}

// ---- filter block ------------------------------------------------------------

void c_core_act_eye_ctc_filt_number_of_delay1(short window, short value) { c_core_act_eye_send(window, R_DELAY1, value); }

void c_core_act_eye_ctc_filt_number_of_delay2(short window, short value)
{
    c_core_act_eye_send(window, R_DELAY2, value & 0x7F);
}

void c_core_act_eye_ctc_filt_data_offset(short window, short value)
{
    c_core_act_eye_send(window, R_DATA_OFFSET, value & 0x3FF);
}

void c_core_act_eye_cic_filter_on(short window, short on) { own_field(window, R_CIC, 0x1, on); }

void c_core_act_eye_cic_sel_cut_off(short window, short cutoff) { own_field(window, R_CIC, 0x1C, cutoff); }

void c_core_act_eye_cic_data_through(short window, short through) { own_field(window, R_CIC, 0x2, through); }

void c_core_act_eye_cic_cutoff(short window, short code)
{
    if (has_3g_eye())
        own_field(window, R_CIC, CIC_CODE_BITS, code);
}

void c_core_act_eye_cic_filt_sel(short window, short filter)
{
    const short slot = arg_slot(window);
    if (has_3g_eye()) {
        // Each code holds the on bit in bit 0 and the cut-off in bits 2 to 4: 9 is on with cut-off
        // 2, 13 is on with cut-off 3, and 0 switches the filter off. These are the same cut-offs
        // the other units get from the cutoffs table below.
        static const short codes[6] = {1, 9, 13, 0, 0, 1};
        short c = filter >= 0 && filter <= 5 ? codes[filter] : 1;
        // Filter 5 depends on the format: an SD signal on link format 0 uses cut-off 2, others
        // cut-off 0.
        if (filter == 5 && link_format(slot) == 0 && sd_word(format_word(slot, link_of(window))))
            c = 9;
        // The 3G eye unit has two filter blocks, at registers 1024 and 148. Both get the same code
        // and have their data-through bit cleared, so they have to be changed together.
        c_core_act_eye_cic_cutoff(window, c);
        c_core_act_3g_eye_cic_cutoff(window, c);
        c_core_act_eye_cic_data_through(window, 0);
        c_core_act_3geye_cic_data_through(window);
        return;
    }
    const short f = filter >= 0 && filter <= 5 ? filter : 0;
    static const short cutoffs[6] = {0, 2, 3, 0, 0, 0};
    short cut = cutoffs[f];
    if (f == 5 && (mpeg_slot(slot) || !hdMode(window)))
        cut = 2;
    // Filters 3 and 4 both switch the filter off, and 4 additionally lets the data through
    // unfiltered.
    c_core_act_eye_cic_filter_on(window, f == 3 || f == 4 ? 0 : 1);
    c_core_act_eye_cic_sel_cut_off(window, cut);
    c_core_act_eye_cic_data_through(window, f == 4);
}

void c_core_act_eye_jitter_filter_set(short window, short filter)
{
    // Other displays are left alone, so a filter change for a window that does not show the eye
    // has no effect until the window is initialised as an eye window.
    if (!window_ok(window) || win(window).pstDisplay.mode != 5)
        return;
    // Filter and DDS codes go to the second device first, followed by the two start pulses, and
    // the filter block of the unit itself comes last.
    c_core_act_eye2_eye_filter(window, filter);
    c_core_act_eye2_dds(window, filter);
    c_core_act_eye2_trans_start_9956(window);
    c_core_act_eye2_trans_start_4213(window);
    c_core_act_eye_cic_filt_sel(window, filter);
}

// ---- second device -----------------------------------------------------------

void c_core_act_eye2_mode_jitter(short window, short eyeDisplay)
{
    // The bit is inverted: jitter display gives 0 and anything else 1. On a 3G eye unit the same
    // bit carries the input channel, set in c_core_act_eye2_mode_ser07_input_ch, so this function
    // must not touch it there.
    if (!has_3g_eye())
        dev_field(window, R01, 0x1, eyeDisplay == 1 ? 0 : 1);
}

void c_core_act_eye2_mode_hdsd(short window, short hd)
{
    // The bit is set for SD and cleared for HD; a bound MPEG unit counts as SD even when hd is 1.
    if (!has_3g_eye())
        dev_field(window, R01, 0x2, hd != 1 || bound_mpeg());
}

void c_core_act_eye2_mode_ui(short window, short sweep)
{
    if (!has_3g_eye())
        dev_field(window, R01, 0x4, sweep == 0);
}

void c_core_act_eye2_mode_disp_eyejit(short window, short value)
{
    dev_field(window, R01, 0x18, value == 1 ? 1 : value == 2 ? 2 : value == 3 ? 0 : 3);
}

int c_core_act_eye2_mode_ser07_input_ch(short ch)
{
    if (!has_3g_eye())
        return -1;
    const short first = first_eye_window();
    const short w = first < 0 ? 0 : first;
    // Has to come before the switch of eyeInitMode, because w is a window here while the send
    // below addresses the eye unit by its own slot.
    c_core_act_3geye_jitter_ctrl_input_info(w);
    // Changes the cached word of the eye window directly and not through dev_field, which would
    // index the cache with the same argument it sends to, here the eye unit's slot.
    eyeReg01[w] = (int16_t)mkEyeSendData(0x1, (uint16_t)eyeReg01[w], ch == 1);
    const int16_t mode = eyeInitMode;
    eyeInitMode = 1;
    c_core_act_eye_send_altera(GetGeneralIdSlot(BOARD_EYE), R01.reg, (short)(eyeReg01[w] & 0xFF));
    eyeInitMode = mode;
    return 0;
}

void c_core_act_eye2_eye_filter(short window, short filter)
{
    static const short codes[6] = {4, 2, 1, 0, 0, 4};
    short c = filter >= 0 && filter <= 5 ? codes[filter] : 4;
    // Filter 5 follows the signal: code 4 for HD, but code 2, that of filter 1, for SD or an MPEG
    // unit.
    if (filter == 5 && (mpeg_slot(arg_slot(window)) || !hdMode(window)))
        c = 2;
    dev_field(window, R02, 0x7, c);
}

void c_core_act_eye2_jitter_jit_gain(short window, short value)
{
    if (!has_3g_eye())
        dev_field(window, R03, 0x3, value >= 0 && value <= 2 ? value : 3);
}

void c_core_act_eye2_jitter_jit_freq(short window)
{
    if (flg_dbg == 1)
        return;
    const int flag = jitter_frequency(window);
    if (flag >= 0)
        dev_field(window, R03, 0x4, flag);
}

void c_core_act_eye2_jitter_sdi_fmt(short window)
{
    if (flg_dbg != 1)
        dev_field(window, R03, 0x18, format_class(window));
}

void c_core_act_eye2_jitter_dbg_jit_freq(short window, short rate) { dev_field(window, R03, 0x4, dbg_rate_1001(rate)); }

void c_core_act_eye2_dbg_jitter_sdi_fmt(short window, short rate)
{
    dev_field(window, R03, 0x18, dbg_rate_class(rate, 3));
}

void c_core_act_eye2_rclk1_rclk_init(short window, short value) { dev_field(window, R04, 0x80, value == 1); }

void c_core_act_eye2_rclk1_bd_sel(short window, short type)
{
    if (flg_dbg == 1)
        return;
    // Bit 0 is set only for a 3G SDI unit. The window's debug input choice is updated along with
    // it, 0 for SDI and 3 for 3G SDI; for other types it keeps its last value.
    dev_field(window, R04, 0x1, type == BOARD_3G_SDI);
    if (window_ok(window) && (type == BOARD_SDI || type == BOARD_3G_SDI))
        win(window).pstEye.jitDbgInSelect = type == BOARD_SDI ? 0 : 3;
}

void c_core_act_eye2_dbg_rclk1_bd_sel(short window, short value)
{
    if (!has_3g_eye())
        dev_field(window, R04, 0x1, value == 3);
}

void c_core_act_eye2_rclk2(short window)
{
    // Sends the cached word unchanged, which after initEyeReg is value 0x07 for register 5.
    if (window_ok(window))
        dev_send(window, R05);
}

void c_core_act_eye2_eq_ser07_sleep(short window, short value)
{
    if (has_3g_eye())
        dev_field(window, R06, 0xC0, value >= 1 && value <= 3 ? value : 0);
}

void c_core_act_eye2_eq_ser07_coarse_ctr(short window, short value)
{
    if (has_3g_eye())
        dev_field(window, R06, 0x10, value != 0);
}

void c_core_act_eye2_eq_ser07_fine_ctr(short window, short value)
{
    if (!has_3g_eye())
        return;
    // Steps 1 to 7 are sent as they are and negative ones as 8 minus the step, so -1 gives 9 and
    // -7 gives 15. 0 and values out of range give 12, which is also the code of -4. The 11 passed
    // at power-on therefore sends 12.
    const bool up = value >= 1 && value <= 7, down = value <= -1 && value >= -7 && value != -4;
    dev_field(window, R06, 0xF, up ? value : down ? 8 - value : 12);
}

void c_core_act_eye2_trans_start_9956(short window) { dev_pulse(window, R1F, 0x01); }

void c_core_act_eye2_trans_start_4213(short window) { dev_pulse(window, R1F, 0x10); }

void c_core_act_eye2_dds(short window, short filter)
{
    if (has_3g_eye())
        return;
    // Filter 1 gives code 5, filter 2 code 2 and the rest 7, except that filter 5 takes 5 for SD
    // or an MPEG unit. Register 34 has no cached word; the complete value is sent each time.
    short code = filter == 1 ? 5 : filter == 2 ? 2 : 7;
    if (filter == 5 && (mpeg_slot(arg_slot(window)) || !hdMode(window)))
        code = 5;
    c_core_act_eye_send_altera(window, 34, code & 7);
}

void c_core_act_eye2_dbg_sdi_sel(short window, short value)
{
    if (!has_3g_eye())
        dev_field(window, R40, 0x3, value == 1 ? 1 : value == 2 ? 0 : value == 3 ? 3 : 2);
}

void c_core_act_eye2_function_sel(short window, short slot)
{
    if (flg_dbg == 1)
        return;
    if (has_3g_eye()) {
        // On a 3G eye unit the function only drives bit 0 low and then high; the slot plays no
        // part.
        dev_field(window, R40, 0x1, 0);
        dev_field(window, R40, 0x1, 1);
        return;
    }
    int count = 0;
    // Finds the position of this slot among the input units up to and including it. An SDI entry
    // whose real board is a 3G SDI unit is left out of the count.
    for (short s = 0; s <= slot && s < 4; s++) {
        const short t = type_of(s);
        if (input_type(t) && !(t == BOARD_SDI && real_type_of(s) == BOARD_3G_SDI))
            count++;
    }
    const int p = count - 1;
    // The first input unit gets code 2, the second 1 and the third 0; a fourth gets 2 again. With
    // input units in slots 0 and 1, slot 1 gives count 2, p 1 and code 1. If nothing was counted,
    // the register is left as it is.
    if (p >= 0)
        dev_field(window, R40, 0x3, p == 1 ? 1 : p == 2 ? 0 : 2);
}

void c_core_act_eye2_function_freq_select(short window, short)
{
    if (!has_3g_eye())
        dev_field(window, R40, 0x4, 0);
}

void c_core_act_eye2_function_hd_rate(short window, short value)
{
    if (!has_3g_eye())
        dev_field(window, R40, 0x8, value == 1);
}

void c_core_act_eye2_function_jit(short window, short gain)
{
    // Gains 0 and 1 share one setting of the bit; the other gains clear it.
    if (!has_3g_eye())
        dev_field(window, R40, 0x10, gain == 0 || gain == 1);
}

void c_core_act_eye2_function_reset(short window) { dev_pulse(window, R40, 0x80); }

// ---- auto-measurement --------------------------------------------------------

namespace {

enum : uint16_t {
    R_LOW = 384, R_HIGH = 386, R_RISE = 388, R_FALL = 390, R_JIT_MIN = 392, R_JIT_MAX = 394, R_JIT_AVE = 396,
    R_SIGMA_L = 398, R_SIGMA_H = 400, R_FIL_MIN = 402, R_FIL_MAX = 404, R_FIL_AVE = 406, R_FIL_SIGMA_L = 408,
    R_FIL_SIGMA_H = 410, R_OVER = 412, R_UNDER = 414,
};
const int COLLECT_EVERY = 10;

// Results are 10 bits wide and not sign-extended, so they range from 0 to 1023. A failed read
// gives 0.
int16_t result10(short w, uint16_t reg) { return (int16_t)((uint16_t)c_core_act_eye_recive(w, reg, 0) & 0x3FF); }
// A 32-bit result, the high register read first.
int32_t result32(short w, uint16_t high, uint16_t low)
{
    const uint16_t h = (uint16_t)c_core_act_eye_recive(w, high, 0);
    const uint16_t l = (uint16_t)c_core_act_eye_recive(w, low, 0);
    return (int32_t)(((uint32_t)h << 16) | l);
}

}  // namespace

int c_core_act_eye_data_ok_read(short window) { return poll_clear(window, R_EYE_MEAS, 0x1, MEAS_POLLS); }

int c_core_act_jitter_data_ok_read(short window) { return poll_clear(window, R_JIT_MEAS, 0x1, MEAS_POLLS); }

void c_core_act_auto_meas(short window)
{
    // Results are taken on each tenth call: nine calls raise the counter from 0 to 9, and the
    // tenth collects and resets it. If a measurement is still busy on that call, its results stay
    // as they were until the next collecting call.
    const bool collect = auto_meas_ct >= COLLECT_EVERY - 1;
    auto_meas_ct = collect ? 0 : auto_meas_ct + 1;
    // The target is taken afresh on each call, and while it is null nothing is stored, though both
    // waits still run.
    pMeasResult = reinterpret_cast<T_AUTO_MEAS *>(manage.shmaddr_w01);
    const bool eye_ready = c_core_act_eye_data_ok_read(window) == 0;
    if (eye_ready && collect && pMeasResult) {
        auto &e = pMeasResult->eye;
        c_core_act_eye_start_meas(window, 1);
        e.EyeLowData = result10(window, R_LOW);
        e.EyeHighData = result10(window, R_HIGH);
        e.RiseSlope = result10(window, R_RISE);
        e.FallSlope = result10(window, R_FALL);
        // Overshoot and undershoot are read from a 3G eye unit only; with other units these fields
        // are not touched.
        if (has_3g_eye()) {
            e.OverShoot = result10(window, R_OVER);
            e.UnderShoot = result10(window, R_UNDER);
        }
        own_field(window, R_EYE_MEAS, 0x1, 1, 0);
    }
    // The jitter results have their own ready bit and are handled independently, so either set can
    // be refreshed without the other.
    const bool jitter_ready = c_core_act_jitter_data_ok_read(window) == 0;
    if (jitter_ready && collect && pMeasResult) {
        auto &j = pMeasResult->jit;
        c_core_act_eye_start_meas_jit(window, 1);
        j.JitterMin = result10(window, R_JIT_MIN);
        j.JitterMax = result10(window, R_JIT_MAX);
        j.JitterAve = result10(window, R_JIT_AVE);
        j.JitterSigma = result32(window, R_SIGMA_H, R_SIGMA_L);
        const short filter = window_ok(window) ? win(window).pstEye.jitSwpFilter : 0;
        // For filters 3 and 4 the filtered extremes are copies of the unfiltered ones. Average and
        // sigma still come from the filter registers.
        if (filter == 3 || filter == 4) {
            j.FilterJitterMin = j.JitterMin;
            j.FilterJitterMax = j.JitterMax;
        } else {
            j.FilterJitterMin = result10(window, R_FIL_MIN);
            j.FilterJitterMax = result10(window, R_FIL_MAX);
        }
        j.FilterJitterAve = result10(window, R_FIL_AVE);
        j.FilterJitterSigma = result32(window, R_FIL_SIGMA_H, R_FIL_SIGMA_L);
        own_field(window, R_JIT_MEAS, 0x1, 1, 0);
    }
}

// ---- A/D gain and position ---------------------------------------------------

namespace {

// Busy is bit 15 of the host port's read word. Each call selects the sub-address again on units
// above version 1.
bool ad_busy(short w, short sub) { return ((uint16_t)c_core_act_eye_new_altera_recive(w, sub, HP_READ, 0) >> 15) & 1; }
// Waits for the A/D busy bit of a sub-address: true once clear.
bool ad_ready(short w, short sub)
{
    for (int i = 0; i < AD_POLLS; i++)
        if (!ad_busy(w, sub))
            return true;
    return false;
}

short trunc16(double v) { return (short)(int)v; }

void send_gain_pair(short w, double x) { c_core_act_eye_send_ad(w, trunc16(2625 + x), trunc16(2625 - x)); }

}  // namespace

void c_core_act_eye_fpga_communicates_between_fpga_SerClk(short window, short on)
{
    // The clock state is bit 11 of the word, which the 8-bit register write
    // would drop: the word goes whole.
    c_core_act_eye_send_new_altera2(window, SUB_SER_CLK, on ? 0x0800 : 0);
}

int c_core_act_eye_send_ad(short window, short gain, short offset)
{
    // Version 1 units are not given A/D values and return -1 here, before the clock is touched.
    if (c_core_get_eye_ver(window) == 1)
        return -1;
    c_core_act_eye_fpga_communicates_between_fpga_SerClk(window, 1);
    int rc = -1;
    // Each write needs the converter idle beforehand, and the wait after the offset confirms the
    // last one. Any wait that runs out after ten polls skips the remaining steps and leaves rc at
    // -1.
    if (ad_ready(window, SUB_AD_GAIN)) {
        c_core_act_eye_send_new_altera2(window, SUB_AD_GAIN, (uint16_t)gain);
        if (ad_ready(window, SUB_AD_GAIN)) {
            c_core_act_eye_send_new_altera2(window, SUB_AD_OFFSET, (uint16_t)offset);
            if (ad_ready(window, SUB_AD_OFFSET))
                rc = 0;
        }
    }
    // Reached on both success and timeout, so the serial clock does not stay switched on after a
    // failed transfer.
    c_core_act_eye_fpga_communicates_between_fpga_SerClk(window, 0);
    return rc;
}

void c_core_eye_ad_set(short window, float value)
{
    if (has_3g_eye())
        c_core_eye_ad_set07(window, value);
    else
        c_core_eye_ad_set02(window);
}

void c_core_eye_ad_set02(short window)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0 || !pDebugD)
        return;
    const short link = link_of(window);
    short row = GetFt2Fmt(window, (short)format_word(slot, link));
    const short bound = c_core_act_eye_sdi_unit_No(window);
    const bool mpeg = mpeg_slot(bound);
    if (mpeg)
        row = 22;
    short l = 0;
    // Only boards with bit 1 set in their version have a separate gain for the second link. For
    // link formats 1 and 2 the dual-link choice selects it, otherwise the window's link; other
    // boards use entry 0.
    if (manage.comm->sdiBoardVersion[slot] & 0x2) {
        const short lf = link_format(slot);
        l = lf == 1 || lf == 2 ? (win(window).pstEye.eyeDualLink == 1 ? 1 : 0) : link;
    }
    const bool sd = row == 21 || row == 22;
    // A calibration gain of 333 is a factor of 1. An MPEG unit has one gain per slot, an SDI unit
    // one per slot, SD or HD, and link.
    const double g = (mpeg ? pDebugD->mpegEyeGain[bound] : pDebugD->sdiEyeGain[slot][sd ? 1 : 0][l]) / 333.0;
    // For HD with a gain of 333, x is 2101 / 2 = 1050.5. For SD the stored amplitude is added
    // first, so an amplitude of 100 gives 2201 / 2 = 1100.5 and the pair 3725 and 1524.
    const double x = sd ? (pDebugD->eyeAmpData[slot][1][0] + 2101) * g / 2 : 2101 * g / 2;
    send_gain_pair(window, x);
}

void c_core_act_eye_cal_gain(short window, short amplitude)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0 || !pDebugD)
        return;
    // The SD formula of c_core_eye_ad_set02 with the amplitude under trial in place of the stored
    // one; the record is not changed.
    send_gain_pair(window, (amplitude + 2101) * (double)pDebugD->sdiEyeGain[slot][1][link_of(window)] / 333 / 2);
}

void c_core_eye_ad_set07(short window, float)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0 || !pDebugD)
        return;
    // The gains are kept per A and B input, and the choice follows eye_07_select_ch, not the link
    // of the window in the argument.
    const bool b = eye_07_select_ch() == 1;
    const short lf = link_format(slot);
    const T_DEBUG &d = *pDebugD;
    short v;
    // Link formats 0 to 2 are not 3G. Within them only format 0 with an SD format word takes the
    // SD gain, and the rest take HD; an unknown format falls to the 3G gains.
    if (lf < 0 || lf > 2)
        v = b ? d.eye3g3gBGain : d.eye3g3gAGain;
    else if (lf == 0 && sd_word(format_word(slot, b)))
        v = b ? d.eye3gSdBGain : d.eye3gSdAGain;
    else
        v = b ? d.eye3gHdBGain : d.eye3gHdAGain;
    c_core_act_3geye_cal_gain(window, v);
}

void c_core_act_3geye_cal_gain(short window, short value)
{
    // A value moves the two words in opposite directions around 3676 and 1575: 20 gives 3696 and
    // 1555.
    c_core_act_eye_send_ad(window, (short)(value + 3676), (short)(1575 - value));
}

void c_core_act_3gEye_posi(short window)
{
    const short slot = c_core_act_aud_return_module(window);
    if (!has_3g_eye() || slot < 0 || !pDebugD)
        return;
    const short lf = link_format(slot);
    const short p = lf < 0 || lf > 2                                    ? pDebugD->eye3g3gVposi
                    : lf == 0 && sd_word(format_word(slot, link_of(window))) ? pDebugD->eye3gSdVposi
                                                                        : pDebugD->eye3gHdVposi;
    c_core_act_eye_y_offset(window, p);
}

namespace {

void cal_gain(short w, short v)
{
    // Stays at 1 after the call, so the automatic setters do not disturb the calibration that
    // follows.
    flg_dbg = 1;
    c_core_act_3geye_cal_gain(w, v);
}
void cal_position(short w, short v)
{
    // Has to be set before the call, otherwise the stored class position would be added to the
    // trial value. A trial of 10 then gives 10 + 864 = 874.
    flg_dbg = 1;
    c_core_act_eye_y_offset(w, v);
}

}  // namespace

// The gain functions send the value to the converter and leave the record alone; storing the
// result is a separate step.
void c_core_act_3gEye_cal_3gA_gain(short window, short value) { cal_gain(window, value); }
void c_core_act_3gEye_cal_HdA_gain(short window, short value) { cal_gain(window, value); }
void c_core_act_3gEye_cal_SdA_gain(short window, short value) { cal_gain(window, value); }
void c_core_act_3gEye_cal_3gB_gain(short window, short value) { cal_gain(window, value); }
void c_core_act_3gEye_cal_HdB_gain(short window, short value) { cal_gain(window, value); }
void c_core_act_3gEye_cal_SdB_gain(short window, short value) { cal_gain(window, value); }
void c_core_act_3gEye_cal_3g_posi(short window, short value) { cal_position(window, value); }
void c_core_act_3gEye_cal_hd_posi(short window, short value) { cal_position(window, value); }
void c_core_act_3gEye_cal_sd_posi(short window, short value) { cal_position(window, value); }

// ---- initialisation ----------------------------------------------------------

short eye_layout_position(short value) { return quad_layout() ? (short)(value - 22) : value; }

void act_eye_init_pwron(void)
{
    // From here on the first argument of the setters is the eye unit's own slot, which the gate
    // accepts only in this mode.
    eyeInitMode = 1;
    const short s = GetGeneralIdSlot(BOARD_EYE);
    // Must precede the setters below, as they change single fields of the cached words and send
    // the whole byte.
    initEyeReg();
    if (s != -1) {
        c_core_act_eye2_function_reset(s);
        c_core_act_eye2_eq_ser07_sleep(s, 1);
        c_core_act_eye2_eq_ser07_coarse_ctr(s, 1);
        c_core_act_eye2_eq_ser07_fine_ctr(s, 11);
        c_core_act_eye_debug(s, 0);
        c_core_act_eye_ctc_interpolate(s);
        c_core_act_eye_ctc_filt_number_of_delay1(s, 0);
        c_core_act_eye_ctc_filt_number_of_delay2(s, 0);
        c_core_act_eye_ctc_filt_data_offset(s, 512);
        c_core_act_eye_fft_partial_count(s, 0);
        c_core_act_eye_fft_length(s, 1023);
        c_core_act_3geye_cic_filter_autochangeOff(s, 0);
        c_core_act_3geye_cic_filter_debug(s, 0);
    }
    const short first = first_eye_window();
    if (s != -1 && has_newer_eye()) {
        c_core_act_eye_debug2(s, 0);
        // Raises the clock initialisation bit and takes it away again, so the two calls belong
        // together in this order.
        c_core_act_eye2_rclk1_rclk_init(s, 1);
        c_core_act_eye2_rclk1_rclk_init(s, 0);
        c_core_act_eye2_rclk2(s);
    }
    // The arguments are windows again from here. Left at 1, the initialisation below would take
    // the window number for a slot.
    eyeInitMode = 0;
    // Runs for window 0 even when no window shows the eye, so the unit starts with a complete set
    // of values.
    act_eye_init_sub(first < 0 ? 0 : first);
}

void act_eye_init(void)
{
    eyeInitMode = 0;
    for (short w = 0; w < 4; w++)
        if (win(w).pstDisplay.mode == 5)
            act_eye_init_sub(w);
}

void act_eye_init_sub(short window)
{
    if (!window_ok(window))
        return;
    const T_EYE &e = win(window).pstEye;
    const short slot = c_core_act_aud_return_module(window);
    if (has_3g_eye()) {
        // Without an input the slot is -1, and both format functions refuse it without writing.
        c_core_act_3geye_format1(slot, link_of(window));
        c_core_act_3geye_format2(slot);
    }
    c_core_act_sdi_com_input_sel_out_line();
    act_eye_init_sub_an2(window, e.eyeDisplay);
    act_eye_init_sub_jit(window);
    // The jitter section is always set up, the eye section only when the window is not on jitter
    // display alone.
    if (e.eyeDisplay != 1)
        act_eye_init_sub_eye(window);
    // The enable marks are only raised here and never lowered, and only for a window that really
    // shows the eye, as the power-on call may pass one that does not.
    if (win(window).pstDisplay.mode == 5) {
        if (e.eyeDisplay == 0)
            manage.eye_eye_enable = 1;
        else if (e.eyeDisplay == 1)
            manage.eye_jitter_enable = 1;
    }
    c_core_act_sdi_img_wfm_bright_gain(window, 0);
    c_core_act_sdi_img_eye_inten(window, e.inten);
    manage.comm->eye_4sec_flag = 0;
    manage.comm->eye_4sec_clear = 1;
}

void act_eye_init_sub_an2(short window, short eyeDisplay)
{
    if (!window_ok(window))
        return;
    const T_EYE &e = win(window).pstEye;
    const short slot = c_core_act_aud_return_module(window);
    if (c_core_get_eye_ver(window) > 1)
        c_core_eye_ad_set(window);
    c_core_act_eye2_mode_jitter(window, e.eyeDisplay);
    if (has_newer_eye()) {
        // A 3G link counts as HD for this bit, whatever format row hdMode finds.
        c_core_act_eye2_mode_hdsd(window, hdMode(window) == 1 || link_3g(slot) ? 1 : 0);
        // The 3G eye unit has jitter settings in its own registers and in the second device, so
        // gain, frequency flag and format class are written to both and have to stay in step.
        if (has_3g_eye()) {
            c_core_act_3geye_jitter_jit_freq(window);
            c_core_act_3geye_jitter_jit_gain(window, e.jitSwpGainGain);
            c_core_act_3geye_jitter_ctrl_input_info(window);
        }
        c_core_act_eye2_jitter_jit_freq(window);
        c_core_act_eye2_jitter_jit_gain(window, e.jitSwpGainGain);
        if (has_3g_eye())
            c_core_act_3geye_jitter_sdi_fmt(window);
        c_core_act_eye2_jitter_sdi_fmt(window);
        // Passes the real board type, which is what tells a 3G SDI unit from a plain SDI one.
        c_core_act_eye2_rclk1_bd_sel(window, real_type_of(slot));
    } else {
        c_core_act_eye2_mode_hdsd(window, hdMode(window));
    }
    c_core_act_eye2_mode_disp_eyejit(window, 3);
    c_core_act_eye2_mode_ser07_input_ch(eye_07_select_ch());
    c_core_act_eye2_function_sel(window, slot);
    c_core_act_eye2_function_freq_select(window, 0);
    const short ab = GetAb(window, 0);
    // The rate bit is bit 0 of the format word of the link that GetAb reports.
    c_core_act_eye2_function_hd_rate(window, format_word(slot, ab == 1) & 1);
    c_core_act_eye_jitter_filter_set(window, e.eyeFilter);
    if (eyeDisplay == 0) {
        c_core_act_eye2_mode_ui(window, e.eyeSweepMode);
        c_core_act_3gEye_posi(window);
    }
    c_core_act_eye2_function_jit(window, e.jitSwpGainGain);
    c_core_act_eye2_trans_start_9956(window);
    c_core_act_eye2_trans_start_4213(window);
    if (c_core_get_eye_ver(window) > 1)
        c_core_eye_ad_set(window);
}

void act_eye_init_sub_jit(short window)
{
    if (!window_ok(window))
        return;
    const T_EYE &e = win(window).pstEye;
    c_core_act_eye_jit_x_length(window);
    act_eye_init_sub_jit_x(window, e.jitSwpSweepMode);
    c_core_act_eye_jit_coefficient_Calc(window, e.jitSwpGainGain);
    c_core_act_eye_jit_x_offset(window, e.jit_hposValue);
    c_core_act_eye_jit_y_offset(window, eye_layout_position(e.jit_vposValue));
    c_core_act_eye_sel_jitter_trig(window, e.jitSwpSweepMode);
    // The longest record the 20-bit length can express.
    c_core_act_eye_jitter_length(window, 0xFFFFF);
    // The start comes last so that the measurement runs with the settings made above.
    c_core_act_eye_start_meas_jit(window, 1);
}

void act_eye_init_sub_eye(short window)
{
    if (!window_ok(window))
        return;
    const T_EYE &e = win(window).pstEye;
    if (has_3g_eye()) {
        const short slot = c_core_act_aud_return_module(window);
        // Uses the channel chosen for the eye unit, where act_eye_init_sub wrote the format of the
        // window's own link; this later write is the one that stays for the eye display.
        c_core_act_3geye_format1(slot, eye_07_select_ch());
        c_core_act_3geye_format2(slot);
    }
    c_core_act_eye_disp_ui(window, e.eyeSweepMode);
    if (e.eyeDisplay == 0) {
        c_core_act_eye2_mode_ui(window, e.eyeSweepMode);
        c_core_act_3gEye_posi(window);
    }
    c_core_act_eye_data_sel_0(window, e.eyeTimingJitter);
    c_core_act_eye_xy_data_length(window);
    c_core_act_eye_ratio_x(window, e.eyeSweepMode);
    c_core_act_eye_gain_onOff(window, e.eyeGainVar);
    c_core_act_eye_x_offset(window, e.hposValue);
    // Written after c_core_act_3gEye_posi, which uses the same register, so the final position is
    // the window's own value plus the stored class position.
    c_core_act_eye_y_offset(window, eye_layout_position(e.vposValue));
    c_core_act_eye_clk(window, e.eyeSweepMode);
    c_core_act_eye_meas_num(window, 49);
    c_core_act_eye_limit_off(window, 0);
    // Starts the eye measurement after its count and limit have been set.
    c_core_act_eye_start_meas(window, 1);
}

void act_eye_init_vpos(void)
{
    for (short w = 0; w < 4; w++) {
        const T_EYE &e = win(w).pstEye;
        if (win(w).pstDisplay.mode != 5)
            continue;
        // Rewrites only the vertical position of the display in use, eye or jitter, so a change of
        // layout needs no full initialisation. In the multi-window layout a position of 0 becomes
        // -22, which gives 842 before any class position is added.
        if (e.eyeDisplay == 0)
            c_core_act_eye_y_offset(w, eye_layout_position(e.vposValue));
        else if (e.eyeDisplay == 1)
            c_core_act_eye_jit_y_offset(w, eye_layout_position(e.jit_vposValue));
    }
}
