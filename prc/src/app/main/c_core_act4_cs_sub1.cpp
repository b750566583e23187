/*
 * Programs the composite units, which appear as one block of 16-bit registers per slot. A window
 * argument is turned into a slot by cs_slot, or taken as the slot while csInitMode is 1, and
 * send_slot and read_slot ignore a slot without a composite unit. Partial registers go through the
 * CsField table as read-modify-write. act_cs_init has to run first, because it sets pMeansSch and
 * loads the calibration that rotation and SC-H use. Calibration goes from the EEPROM to
 * analogInit, to the debug record for editing, and back through c_core_act_cs_cal_done.
 */
#include "c_core_act4_cs_sub1.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act2_aud.h"
#include "c_core_usbio.h"

// While this is 1, window arguments are slot numbers. Whoever sets it must put it back to 0 before
// the next call that passes a real window.
int16_t csInitMode;
// The ID register of a first-revision unit, or 48 for a later one. From 48 on, register 26 is
// written at initialisation and calc_sch_deg takes 2 degrees off.
uint16_t U1100Ver;
// Together with debug_address, this records the slot and address of the last register write; reads
// leave both alone.
int TPinputNo;
unsigned long debug_address;
// Points into the shared analog memory and is null until act_cs_init runs, so its users test it
// first.
T_SCH_MEAS *pMeansSch;

// The environment variable replaces all three pauses with one number of microseconds. The whole
// text must be a number from 0 to 100000: "50" is taken, "50x" keeps the defaults. An empty text
// needs the separate *v test, since strtol would turn it into a valid 0.
CsPauses cs_pauses = [] {
    CsPauses p{1000, 100, 1000};
    const char *v = getenv("C_CORE_CS_PAUSE_US");
    char *end = nullptr;
    const long us = v ? strtol(v, &end, 10) : -1;
    if (v && *v && end && *end == '\0' && us >= 0 && us <= 100000)
        p = {us, us, us};
    return p;
}();

namespace {

// Slot n starts at 0x80000 + 0x40000 * n, so register 20 of slot 2 is at 0x100014.
const unsigned long UNIT_WINDOW = 0x80000, UNIT_STEP = 0x40000;
const double PI = 3.1415926535;

bool slot_ok(short s) { return s >= 0 && s <= 3; }
bool window_ok(short w) { return w >= 0 && w <= 3; }

// The slot a window argument stands for.
short cs_slot(short window) { return csInitMode == 1 ? window : c_core_act_aud_return_module(window); }

bool composite_slot(short slot) { return slot_ok(slot) && c_core_act_aud_get_id(slot) == BOARD_CS; }
// The board type recorded for the slot, kept apart from the id that composite_slot tests: code
// behind that guard uses this one to tell the revisions apart.
int real_type(short slot) { return slot_ok(slot) ? BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) : 0; }

void pause_us(long us)
{
    // nanosleep writes the time still left back into t, so a pause broken by a signal goes on with
    // the rest instead of starting over. A pause of 0 makes no call.
    timespec t = {us / 1000000, (us % 1000000) * 1000};
    while (us > 0 && nanosleep(&t, &t) < 0 && errno == EINTR) {
    }
}

void send_slot(short slot, unsigned long reg, short value)
{
    // Writes to a slot without a composite unit are dropped silently, so callers need not check
    // before each register.
    if (!composite_slot(slot))
        return;
    TPinputNo = slot;
    debug_address = UNIT_WINDOW + UNIT_STEP * (unsigned long)slot + reg;
    // The cast to 16 bits first stops sign extension: a coefficient of -944 goes out as 0xFC50 and
    // not as 0xFFFFFC50.
    uint32_t v = (uint16_t)value;
    (void)io_write(IO_AREA_IMAGE_WR, (uint32_t)debug_address, 2, &v, 0);  // a failed send is printed there
}

// A register of a composite slot; false (and 0) when it could not be read.
bool read_slot(short slot, unsigned long reg, short cache, uint16_t &value)
{
    value = 0;
    uint32_t v = 0;
    if (!composite_slot(slot) ||
        io_read(IO_AREA_IMAGE_RD, (uint32_t)(UNIT_WINDOW + UNIT_STEP * (unsigned long)slot + reg), 2, &v, cache) < 0)
        return false;
    value = (uint16_t)v;
    return true;
}

// A failed read comes back as 0, the same as a register that holds 0. A read whose result is
// written back therefore goes through read_slot, which reports the failure.
short recive_slot(short slot, unsigned long reg, short cache)
{
    uint16_t v;
    read_slot(slot, reg, cache, v);
    return (short)v;
}

// A unit as a register function addresses it: a window (a slot in the
// initialisation mode), or a slot directly.
struct CsUnit {
    short arg;
    bool direct = false;
    // Not explicit on purpose of use: functions that take a CsUnit can be handed a plain window
    // number, as in set_field(window, SYNSEL, 1).
    CsUnit(short a, bool d = false) : arg(a), direct(d) {}
    // Worked out again at each access, so the csInitMode in force at that moment counts, not the
    // one when the object was made.
    short slot() const { return direct ? arg : cs_slot(arg); }
    void send(unsigned long reg, short v) const { send_slot(slot(), reg, v); }
    uint16_t recive(unsigned long reg) const { return (uint16_t)recive_slot(slot(), reg, 0); }
    // A read for a read-modify-write: one that fails is printed, and nothing is written.
    bool read(unsigned long reg, uint16_t &v) const
    {
        if (read_slot(slot(), reg, 0, v))
            return true;
        // An absent unit is an ordinary case and stays quiet; only a present unit that fails to
        // answer is printed.
        if (composite_slot(slot()))
            printf("ERROR!:composite register %lu not read, not written\n", reg);
        return false;
    }
    // The later revision takes some level words times 4.
    bool later() const { return real_type(slot()) != BOARD_CS; }
};

// ---- the register map --------------------------------------------------------------------

// A field: register, bits, the value written for an argument outside it,
// and whether the later revision takes the word times 4.
struct CsField {
    uint16_t reg, mask, def;
    bool times4;
};

// The fields of the register map that c_core writes or reads.
const CsField EEP_ST = {8, 0x4000, 0, false};
const CsField CLP_SEL = {18, 0x0002, 0, false};
// Register 20 also holds RFENV1 and the reference switch bits, so each of them is changed by
// read-modify-write to keep the others.
const CsField SEL4FSC = {20, 0xF000, 0, false};
const CsField RFENV1 = {20, 0x0004, 0, false};
const CsField SYNSEL = {22, 0x8000, 1, false};
const CsField NTSC_PAL = {22, 0x0001, 1, false};
const CsField NOSIG_IE_H = {24, 0x0004, 0, false};
const CsField FIFO_R = {28, 0x1FFF, 0, false};
const CsField VEC_FIR_ON = {32, 0x0010, 0, false};
const CsField INV3 = {32, 0x0008, 0, false};
const CsField INV2 = {32, 0x0004, 0, false};
const CsField NTSCDISP = {32, 0x0003, 0, false};
const CsField SLICE1_SCH = {34, 0xFF00, 0, false};
const CsField SLICE1_CHROM = {34, 0x00FF, 0, false};
const CsField OVERLV1I = {36, 0x03FF, 511, true};
// In 10-bit two's complement 513 is 513 - 1024 = -511, the mirror of the upper level 511.
const CsField UNDERLV1I = {38, 0x03FF, 513, true};
const CsField OVERLV2I = {40, 0x03FF, 511, false};
const CsField UNDERLV2I = {42, 0x03FF, 513, false};
const CsField OVERLV3I = {44, 0x03FF, 511, false};
const CsField UNDERLV3I = {46, 0x03FF, 513, false};
const CsField SLICE2_LPF = {48, 0xFF00, 0, false};
const CsField SLICE2_BPF = {48, 0x00FF, 0, false};
const CsField COMP_ON = {98, 0x1000, 1, false};
const CsField SCH_FLG = {116, 0x0001, 0, false};
const CsField SCH_CB = {118, 0x03FF, 0, false};
const CsField SCH_CR = {120, 0x03FF, 0, false};
const CsField SLICE5_A_HI = {174, 0xF000, 0, false};
const CsField SLICE5_A_LO = {174, 0x0F00, 0, false};
const CsField SLICE5_B_HI = {174, 0x00F0, 0, false};
const CsField SLICE5_B_LO = {174, 0x000F, 0, false};
const CsField ADV_NRST = {158, 0x0001, 0, false};

// Whole-word registers.
enum : uint16_t {
    R_ALTERA_ID = 2, R_SRST = 4, R_EEP_CMD = 8, R_EEP_DATA = 10, R_EEP_READ = 12, R_CH_SEL = 16, R_SYNCCNT = 20,
    R_S_BMASK = 26, R_SLICE3 = 50, R_SIN1 = 52, R_SLICE4 = 68, R_LMASK1_S = 72, R_COEF_U0D = 100,
    R_SCH_SHIFT = 122, R_CONF_CB = 124, R_CONF_CR = 126, R_FRES_SHIFT = 130, R_COEF2_U0D = 132, R_CBCR_SEL_NR = 148,
    R_HBK_END = 150, R_HBK_ST = 164, R_MULTI1A = 176, R_MULTI1B = 180, R_MULTI2B = 182, R_OFFSET1A = 184,
    R_OFFSET1B = 188, R_OFFSET2B = 190, R_SHIT_HCNT = 192, R_SHIT_VCNT = 194, R_HD_CLK_DIV = 212,
    R_HD_HSYNC_DIV = 214, R_LPF_SEL = 216, R_HD_PLL_CONT = 218,
};

// Register 20 bits 0, 8 and 10: the reference switch.
const uint16_t REF_BITS = 0x0501, REF_EXT_ON = 0x0500, REF_INT = 0x0001;

void set_field(const CsUnit &u, const CsField &f, int value)
{
    // Register 20 holding 0x0501 with SEL4FSC set to 2 becomes 0x2501. If the read fails the
    // register is left alone, because writing a guess would destroy the neighbouring fields.
    uint16_t current;
    if (!u.read(f.reg, current))
        return;
    // nooffset_cs gives the largest value that fits the field. For SEL4FSC that is 15, so 16 or -1
    // is replaced by the field's default 0 and not cut to its low bits.
    if (value < 0 || value > nooffset_cs(f.mask))
        value = f.def;
    uint16_t word = mkCsSendData(f.mask, current, (uint16_t)value);
    if (f.times4 && u.later())
        word = (uint16_t)(word * 4);
    u.send(f.reg, (short)word);
}

int get_field(const CsUnit &u, const CsField &f)
{
    // The shift binds tighter than the &, so the field is moved to bit 0 and then masked. A failed
    // read gives 0, which for NTSC_PAL means PAL.
    return u.recive(f.reg) >> ct_shift_cs(f.mask) & nooffset_cs(f.mask);
}

// Bits of a register set to `bits`, the others kept.
void set_bits(const CsUnit &u, uint16_t reg, uint16_t mask, uint16_t bits)
{
    // Unlike set_field, the bits are given in their register position and are not checked against
    // a range; bits outside the mask are ignored.
    uint16_t current;
    if (u.read(reg, current))
        u.send(reg, (short)((current & ~mask) | (bits & mask)));
}

// ---- the colour standards ----------------------------------------------------------------

struct CsStandard {
    // One complete set of standard-dependent values, written by c_core_act_cs_ntpal. The SC-H
    // shift is absent because it comes from each slot's calibration.
    uint16_t sel4fsc, slice1_sch, slice1_chrom, slice2_lpf, slice2_bpf, slice3, slice4, hbk_st;
    int16_t coef[8];  // registers 100-114
    uint16_t sch_cb, conf_cb, conf_cr, fres_shift, hbk_end, hcnt, vcnt;
};

const CsStandard NTSC_SET = {0, 8, 9, 0, 14, 16, 11, 1779, {512, -944, -480, 944, 928, 496, -960, -496},
                             5, 0xFE00, 512, 4126, 328, 35, 522};
const CsStandard PAL_SET = {2, 8, 9, 0, 14, 15, 12, 2221, {-368, -864, 368, 864, -864, 368, 864, -368},
                            19, 0xFE50, 624, 2064, 252, 27, 624};

// Initial level registers 36-46 and the fixed coefficients 132-146.
const struct {
    const CsField &field;
    uint16_t value;
} INIT_LEVELS[] = {{OVERLV1I, 511}, {UNDERLV1I, 513}, {OVERLV2I, 511},
                   {UNDERLV2I, 513}, {OVERLV3I, 511}, {UNDERLV3I, 513}};
// These go to registers 132-146 for both standards, while the set in registers 100-114 follows the
// standard.
const int16_t INIT_COEF2[8] = {-368, -864, 368, 864, -864, 368, 864, -368};

// Format words whose lines call for the 382 offset (1080-line interlaced,
// PsF and 30/25/24 Hz progressive).
const uint16_t OFFSET_382_WORDS[] = {0, 1, 2, 4, 5, 10, 11, 12, 14, 15};

// There is no range check here, so callers must have tested the slot with slot_ok or
// composite_slot.
const T_ANALOG_CONFIG &slot_config(short slot) { return last_mem->lstConfigInput[slot].pstAnalogConfig; }
const PRESET_DATA_ST *active_window(void)
{
    // Gives null when the display number is not 0-3, so callers must test the result.
    const short a = last_mem->lstPanel.displayNo;
    return window_ok(a) ? &last_mem->lstPresetData[a] : nullptr;
}

// The standard the window's slot is set to; for automatic detection (and
// any value but 1 and 2) the one the unit reports with detection on.
bool slot_ntsc(short window)
{
    // For a fixed standard no register is touched. For automatic detection this is more than a
    // query: it switches detection on in the unit before it reads the result. An invalid slot
    // falls into that path too, where the write is dropped and the answer is PAL.
    const short slot = cs_slot(window);
    const short format = slot_ok(slot) ? slot_config(slot).format : 0;
    if (format == 1 || format == 2)
        return format == 1;
    set_field(window, SYNSEL, 1);
    return get_field(window, NTSC_PAL) == 1;
}

const VECT_CAL &calibration(short slot)
{
    // An all-zero calibration stands in before the shared memory is attached or for a bad slot, so
    // callers can do their sums without a null test.
    static const VECT_CAL none{};
    return pMeansSch && slot_ok(slot) ? pMeansSch->analogInit[slot] : none;
}

}  // namespace

// ---- access ----------------------------------------------------------------------------------

void c_core_act_cs_send(short window, unsigned long reg, short value) { send_slot(cs_slot(window), reg, value); }
short c_core_act_cs_recive(short window, unsigned long reg, short cache)
{
    return recive_slot(cs_slot(window), reg, cache);
}
void c_core_act_cs_send_DirectInput(short slot, unsigned long reg, short value) { send_slot(slot, reg, value); }
short c_core_act_cs_recive_DirectInput(short slot, unsigned long reg, short cache)
{
    return recive_slot(slot, reg, cache);
}

unsigned long get_cs_slot(short window)
{
    // Looks the window up directly and so does not follow csInitMode. A result of 0 means that the
    // window has no composite unit.
    const short slot = c_core_act_aud_return_module(window);
    return composite_slot(slot) ? UNIT_WINDOW + UNIT_STEP * (unsigned long)slot : 0;
}

int ct_shift_cs(uint32_t mask)
{
    // Finds the lowest set bit: 12 for 0xF000. The 32 for an empty mask is a marker that
    // mkCsSendData tests, because shifting a 32-bit value by 32 is undefined.
    for (int i = 0; i < 32; i++)
        if (mask >> i & 1)
            return i;
    return 32;
}

uint16_t nooffset_cs(uint16_t mask)
{
    // Moves the field down to bit 0, so 0xF000 gives 0x000F. An empty mask ends the loop at once
    // and gives 0.
    for (int i = 0; i < 16 && mask && !(mask & 1); i++)
        mask >>= 1;
    return mask;
}

uint16_t mkCsSendData(uint16_t mask, uint16_t current, uint16_t value)
{
    const int s = ct_shift_cs(mask);
    // With mask 0xFF00, current word 0x0009 and value 8, the result is 0x0809. Value bits beyond
    // the field are cut by the mask and cannot reach its neighbours.
    const uint32_t shifted = s < 32 ? (uint32_t)value << s : 0;
    return (uint16_t)((shifted & mask) | (current & ~mask));
}

// ---- programming -------------------------------------------------------------------------

void c_core_act_cs_srst(int window, int value) { c_core_act_cs_send((short)window, R_SRST, (short)value); }
void c_core_act_cs_ch_sel(short window, short input) { c_core_act_cs_send(window, R_CH_SEL, input == 1 ? 0x22 : 0x11); }
void c_core_act_cs_adv7180_cnt_nrst(int window, int value) { set_field((short)window, ADV_NRST, value); }

void c_core_act_cs_fifio_r_set(short window)
{
    const PRESET_DATA_ST *a = active_window();
    // These settings come from the window on display, while the standard below is that of the unit
    // being written. Only external reference and line select together choose the first word of
    // each pair.
    const bool el = a && a->pstAnalogWfm.extRef != 0 && a->pstAnalogWfm.lineSelect != 0;
    const uint16_t value = slot_ntsc(window) ? (el ? 0x1AA4 : 0x1888) : (el ? 0x0D63 : 0x11FA);
    set_field(window, FIFO_R, value);
}

void c_core_act_cs_crinv_ntscdisp(short window)
{
    const PRESET_DATA_ST *a = active_window();
    const bool pal_inverted = a && a->pstAnalogVector.ntscDisp == 0;
    // Both bits are set for a PAL unit when the displayed window has ntscDisp at 0; an NTSC unit
    // gets 0 whatever the setting.
    set_field(window, NTSCDISP, !slot_ntsc(window) && pal_inverted ? 3 : 0);
}

void c_core_act_cs_offset1a(short window, short ntsc)
{
    const short slot = cs_slot(window);
    if (!slot_ok(slot) || !window_ok(window))
        return;
    // The format word of the slot's selected input decides first: a listed word gives 382 whatever
    // the standard and magnification.
    const uint16_t ft = manage.ft_slot_ch[slot][slot_config(slot).inputCh == 1 ? 1 : 0];
    uint16_t value = 383;
    bool field_rate = false;
    for (uint16_t w : OFFSET_382_WORDS)
        field_rate = field_rate || ft == w;
    if (field_rate) {
        value = 382;
    } else if (ntsc != 1) {
        const int16_t mag = last_mem->lstPresetData[window].pstWfm.gainMag;
        // For PAL the offset follows the waveform magnification; NTSC keeps 383. On a later unit
        // the word is scaled below, so 383 is sent as 1532.
        value = mag == 0 ? 376 : mag == 1 ? 379 : 383;
    }
    const CsUnit u(window);
    u.send(R_OFFSET1A, (short)(u.later() ? value * 4 : value));
}

void c_core_act_cs_sch_shift_norm(short window, short ntsc)
{
    const VECT_CAL &c = calibration(cs_slot(window));
    // The register takes the low byte, so a stored shift of -5 is sent as 0xFB.
    c_core_act_cs_send(window, R_SCH_SHIFT, (short)((ntsc ? c.analogNtscSch : c.analogPalSch) & 0xFF));
}

void c_core_act_cs_ntpal(short window, short ntsc)
{
    // An argument of 1 means NTSC, and any other value selects the PAL set.
    const CsStandard &s = ntsc == 1 ? NTSC_SET : PAL_SET;
    const CsUnit u(window);
    c_core_act_cs_fifio_r_set(window);
    set_field(u, SEL4FSC, s.sel4fsc);
    set_field(u, NTSC_PAL, ntsc == 1 ? 1 : 0);
    if (ntsc == 1)
        for (const CsField *f : {&SLICE5_A_HI, &SLICE5_A_LO, &SLICE5_B_HI, &SLICE5_B_LO})
            set_field(u, *f, 0);
    set_field(u, SLICE1_SCH, s.slice1_sch);
    set_field(u, SLICE1_CHROM, s.slice1_chrom);
    set_field(u, SLICE2_LPF, s.slice2_lpf);
    set_field(u, SLICE2_BPF, s.slice2_bpf);
    u.send(R_SLICE3, (short)s.slice3);
    u.send(R_SLICE4, (short)(s.slice4 & 0x000F));
    u.send(R_HBK_ST, (short)s.hbk_st);
    // The eight coefficients go to every second address from 100 to 114.
    for (int i = 0; i < 8; i++)
        u.send(R_COEF_U0D + 2 * i, s.coef[i]);
    set_field(u, SCH_CB, s.sch_cb);
    // PAL only. 1023 is -1 in the 10-bit two's complement that component() decodes.
    if (ntsc != 1)
        set_field(u, SCH_CR, 1023);
    c_core_act_cs_sch_shift_norm(window, ntsc == 1);
    u.send(R_CONF_CB, (short)s.conf_cb);
    u.send(R_CONF_CR, (short)s.conf_cr);
    u.send(R_FRES_SHIFT, 0);
    u.send(R_FRES_SHIFT, (short)s.fres_shift);
    u.send(R_HBK_END, (short)s.hbk_end);
    u.send(R_MULTI1A, 4);
    u.send(R_MULTI1B, 2);
    u.send(R_MULTI2B, 2);
    c_core_act_cs_offset1a(window, ntsc);
    // The same offset in the scale of each revision: 512 * 4 = 2048.
    const short offset_b = u.later() ? 2048 : 512;
    u.send(R_OFFSET1B, offset_b);
    u.send(R_OFFSET2B, offset_b);
    u.send(R_SHIT_HCNT, (short)s.hcnt);
    u.send(R_SHIT_VCNT, (short)s.vcnt);
}

void c_core_act_cs_format(short window, short format)
{
    // A fixed standard switches detection off before the set is written. Any other format switches
    // it on, and the set is then chosen by what the unit reports.
    if (format == 1 || format == 2) {
        set_field(window, SYNSEL, 0);
        c_core_act_cs_ntpal(window, format == 1 ? 1 : 0);
        return;
    }
    set_field(window, SYNSEL, 1);
    c_core_act_cs_ntpal(window, (short)get_field(window, NTSC_PAL));
}

void c_core_act_cs_int_ext(short window, short ref)
{
    const CsUnit u(window);
    if (ref == 0) {
        set_bits(u, R_SYNCCNT, REF_BITS, REF_INT);
    } else if (ref == 1) {
        // All three switch bits go off first, and the external bits are raised only if NOSIG_IE_H
        // reads 0 after the settle pause. A reference value other than 0 and 1 leaves the switch
        // as it is.
        set_bits(u, R_SYNCCNT, REF_BITS, 0);
        pause_us(cs_pauses.settle_us);
        if (get_field(u, NOSIG_IE_H) == 0)
            set_bits(u, R_SYNCCNT, REF_BITS, REF_EXT_ON);
    }
}

namespace {
// The reference lock of the active window's unit changed; only an external
// reference follows it.
void ext_lock_change(uint16_t bits)
{
    const PRESET_DATA_ST *a = active_window();
    // Both callers pass words without bit 0, so the internal reference bit ends up cleared, as the
    // external setting needs.
    if (a && a->pstAnalogWfm.extRef == 1)
        set_bits(CsUnit(last_mem->lstPanel.displayNo), R_SYNCCNT, REF_BITS, bits);
}
}  // namespace

void c_core_act_cs_ext_lock_op(void) { ext_lock_change(0); }
void c_core_act_cs_ext_unlock_op(void) { ext_lock_change(REF_EXT_ON); }

void c_core_act_cs_rfenv(short window, short value)
{
    // The sense is inverted: setting 0 raises RFENV1 and the clamp bit, and 1 clears both. Any
    // other value clears RFENV1 but leaves CLP_SEL alone. The 2 below is the bit in its register
    // position.
    set_field(window, RFENV1, value == 0 ? 1 : 0);
    if (value == 0 || value == 1)
        set_bits(window, CLP_SEL.reg, CLP_SEL.mask, value == 0 ? 2 : 0);
}

namespace {
void hd_sync_write(short window, unsigned long reg, short value)
{
    // Calls for a first-revision unit are ignored, so callers need not know the revision.
    if (real_type(cs_slot(window)) != BOARD_CS)
        c_core_act_cs_send(window, reg, value);
}
}  // namespace

void c_core_act_cs_hd_clk_div(short window, short value) { hd_sync_write(window, R_HD_CLK_DIV, value); }
void c_core_act_cs_hd_hsync_div(short window, short value) { hd_sync_write(window, R_HD_HSYNC_DIV, value); }
void c_core_act_cs_lpf_sel(short window, short value) { hd_sync_write(window, R_LPF_SEL, value); }
void c_core_act_cs_hd_pll_cont(short window, short value) { hd_sync_write(window, R_HD_PLL_CONT, value); }

void act_cs_init_sub1(short window)
{
    const short slot = cs_slot(window);
    // The argument serves both as the unit's address and as an index into the window settings, so
    // both checks are needed.
    if (!composite_slot(slot) || !window_ok(window))
        return;
    const CsUnit u(window);
    U1100Ver = real_type(slot) == BOARD_CS ? u.recive(R_ALTERA_ID) : 48;
    if (U1100Ver >= 48)
        u.send(R_S_BMASK, 1024);
    // The reset pulse and the write of 0 to ADV_NRST happen only in the idle state; in any other
    // state the unit is programmed without them.
    if (manage.adv7180reset[slot] == ADV7180_RESET_IDLE) {
        c_core_act_cs_srst(window, 1);
        c_core_act_cs_srst(window, 0);
        c_core_act_cs_adv7180_cnt_nrst(window, 0);
    }
    const T_ANALOG_CONFIG &cfg = slot_config(slot);
    c_core_act_cs_ch_sel(window, cfg.inputCh);
    c_core_act_cs_format(window, cfg.format);
    set_field(u, VEC_FIR_ON, 1);
    set_field(u, INV3, 0);
    set_field(u, INV2, 0);
    c_core_act_cs_crinv_ntscdisp(window);
    for (const auto &l : INIT_LEVELS)
        set_field(u, l.field, l.value);
    for (int i = 0; i < 4; i++)
        u.send(R_LMASK1_S + 2 * i, 0);
    set_field(u, COMP_ON, 1);
    for (int i = 0; i < 8; i++)
        u.send(R_COEF2_U0D + 2 * i, INIT_COEF2[i]);
    u.send(R_CBCR_SEL_NR, 240);
    if (manage.so_select == 8)
        c_core_act_cs_rfenv(window, last_mem->lstPresetData[window].pstAnalogWfm.rfEnv);
}

void act_cs_init_sub2(short window)
{
    if (!window_ok(window))
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[window];
    // These settings belong to a window and not to a slot, so act_cs_init calls this with
    // csInitMode back at 0.
    c_core_act_cs_int_ext(window, p.pstAnalogWfm.extRef);
    c_core_act_cs_angle(window, (short)(p.pstAnalogVector.fdValue % 3600), 0);
}

bool cs_cal_read;

void act_cs_init(void)
{
    // This must come before CsCalInit, which does nothing while the pointer is null.
    pMeansSch = reinterpret_cast<T_SCH_MEAS *>(manage.shmaddr_analog);
    // The EEPROM is read on the first call only; later calls keep the calibration in shared
    // memory.
    if (!cs_cal_read) {
        cs_cal_read = true;
        for (short s = 0; s < 4; s++)
            CsCalInit(s);
    }
    // The first pass goes by slot, so it also reaches units that no window shows. The second goes
    // by window, because reference and rotation are window settings.
    csInitMode = 1;
    for (short s = 0; s < 4; s++)
        act_cs_init_sub1(s);
    csInitMode = 0;
    for (short w = 0; w < 4; w++) {
        const short slot = c_core_act_aud_return_module(w);
        if (composite_slot(slot)) {
            manage.adv7180reset[slot] = ADV7180_RESET_IDLE;
            act_cs_init_sub2(w);
        }
    }
    // The displayed window's unit is programmed once more, last. Its state was just put to idle
    // above, so act_cs_init_sub1 resets it again.
    act_cs_init_sub1(last_mem->lstPanel.displayNo);
    act_cs_init_sub2(last_mem->lstPanel.displayNo);
}

// ---- vector rotation, calibration and SC-H ---------------------------------------------------

void c_core_act_cs_angle(short window, short angle, unsigned char mode)
{
    const short slot = cs_slot(window);
    if (!composite_slot(slot))
        return;
    const CsUnit u(window);
    // Mode 0 adds the slot's calibration to a user angle. c_core_act_cs_cal_phase passes 1, since
    // its angle is itself the new calibration and must not have the old one added.
    if (mode == 0) {
        const bool ntsc = get_field(u, NTSC_PAL) == 1;
        int16_t c = ntsc ? calibration(slot).analogNtscPhase : calibration(slot).analogPalPhase;
        // A fixed correction for this board type: 2.0 degrees less for NTSC, 3.0 more for PAL.
        if (real_type(slot) == BOARD_CS2)
            c = (int16_t)(ntsc ? c - 20 : c + 30);
        if (angle == 0x7FFF) {
            angle = c;
        } else {
            angle = (short)(angle + c);
            // One step each way is enough for sums from -3600 to 7199: 3500 + 200 = 3700 becomes
            // 100. The calibration-only branch skips this, as sine and cosine repeat every turn
            // anyway.
            if (angle < 0)
                angle = (short)(angle + 3600);
            if (angle > 3599)
                angle = (short)(angle - 3600);
        }
    }
    // The rotation runs backwards: 900 tenths gives 2700 / 1800 * PI, or 270 degrees, with sine -1
    // and cosine 0.
    const double theta = (3600 - angle) / 1800.0 * PI;
    const auto word = [](double f) {
        // Scales 1.0 to 3328 and packs the result as 13-bit two's complement, so -1.0 becomes 8192
        // - 3328 = 4864, or 0x1300.
        const int16_t v = (int16_t)std::trunc(f * 3328.0);
        return (short)(v < 0 ? v & 0x1FFF : v & 0x0FFF);
    };
    const short s = word(std::sin(theta)), c = word(std::cos(theta));
    // The same sine and cosine pair fills four register pairs, from 52/54 to 64/66.
    for (int i = 0; i < 4; i++) {
        u.send(R_SIN1 + 4 * i, s);
        u.send(R_SIN1 + 4 * i + 2, c);
    }
}

namespace {

// Each slot's calibration as the commands set it, and which items changed
// since the last end.
VECT_CAL bf_cal[4];
int16_t flg_chg_cal_ntsc_phase[4], flg_chg_cal_ntsc_sch[4], flg_chg_cal_pal_phase[4], flg_chg_cal_pal_sch[4];

// Status codes returned or stored in place of an angle. Real results lie within +-180, so they
// cannot be mistaken for one.
const double SCH_RESTARTED = -1180.0, SCH_NO_AVERAGE = -1181.0, SCH_NO_RESULT = -1182.0, SCH_OFF = -1183.0;
// The starting samples are placeholders: calc_sch_deg averages only once its count has reached 3,
// when all of them have been replaced.
const CsSchState SCH_RESTART = {{-3540.0, -3540.0, -3540.0}, 0, 0};

int16_t phase_to_degrees(int16_t tenths)
{
    const int16_t d = (int16_t)(tenths / 10);
    // Maps 0-3599 tenths to whole degrees from -179 to 180: 3590 becomes 359 and then -1.
    return (int16_t)(d > 180 ? d - 360 : d);
}

int16_t normalised_phase(int16_t tenths)
{
    const int16_t p = (int16_t)(tenths % 3600);
    return (int16_t)(p < 0 ? p + 3600 : p);
}

// A 10-bit two's complement component.
int component(int raw) { return raw & 0x200 ? raw - 1024 : raw; }

}  // namespace

CsSchState cs_sch[4] = {SCH_RESTART, SCH_RESTART, SCH_RESTART, SCH_RESTART};

void init_calc_sch_deg(short window)
{
    // The displayed value is kept by window but the sample history by slot, so each index is
    // checked on its own.
    if (pMeansSch && window_ok(window))
        pMeansSch->Data[window].SchValue = SCH_RESTARTED;
    const short slot = c_core_act_aud_return_module(window);
    if (slot_ok(slot))
        cs_sch[slot] = SCH_RESTART;
}

double calc_sch_deg(short window)
{
    const short slot = cs_slot(window);
    if (!window_ok(window) || !slot_ok(slot))
        return SCH_NO_RESULT;
    if (last_mem->lstPresetData[window].pstAnalogVector.sch != 0)
        return SCH_OFF;
    const CsUnit u(window);
    set_field(u, SCH_FLG, 1);
    bool ready = false;
    // Gives up after 100 reads, so a unit that never sets the flag cannot hang the caller.
    for (int i = 0; i < 100 && !ready; i++)
        ready = get_field(u, SCH_FLG) == 1;
    if (!ready)
        return SCH_NO_RESULT;
    const int cb = component(get_field(u, SCH_CB)), cr = component(get_field(u, SCH_CR));
    // A zero vector has no direction, and dividing would give no number. Two failed reads also end
    // up here.
    if (cb == 0 && cr == 0) {
        set_field(u, SCH_FLG, 0);
        return SCH_NO_RESULT;
    }
    // The division needs cb other than 0, so a vertical vector is set directly to 90 or -90. atan
    // covers only the right half plane; the left half is put right further down.
    double d = cb == 0 ? (cr < 0 ? -90.0 : 90.0) : std::atan((double)cr / cb) * 180.0 / PI;
    if (U1100Ver >= 48)
        d -= 2;
    if (real_type(slot) == BOARD_CS2) {
        const bool ntsc = get_field(u, NTSC_PAL) == 1;
        d += ntsc ? 2 : 3;
        const float s = (float)d;
        // A two-piece correction for PAL on this board type: -20 becomes -14 and -60 becomes -46.
        // The pieces meet at -48, where both give -28.
        if (!ntsc && d > -48 && d < -3)
            d = std::round(s * 0.5) - 4;
        else if (!ntsc && d <= -48)
            d = std::round(s * 1.5) + 44;
    }
    // Without the corrections above, cb -100 and cr 100 give -45 from atan and 135 here; cr -100
    // gives 45 and then -135.
    if (cb < 0)
        d = cr < 0 ? d - 180 : d + 180;
    set_field(u, SCH_FLG, 0);

    CsSchState &st = cs_sch[slot];
    // A ring of the last three samples per slot, so the first two calls after a restart give
    // SCH_NO_AVERAGE.
    st.samp[st.pos] = d;
    st.pos = (st.pos + 1) % 3;
    if (st.count < 3)
        st.count++;
    if (st.count < 3)
        return SCH_NO_AVERAGE;
    // The mean on the circle, so that samples about +-180 stay there.
    double sx = 0, sy = 0;
    // Samples of 179, 179 and -179 give about 179.7 here, where a plain mean would give about
    // 59.7.
    for (double a : st.samp) {
        sx += std::cos(a * PI / 180.0);
        sy += std::sin(a * PI / 180.0);
    }
    return std::atan2(sy, sx) * 180.0 / PI;
}

void c_core_act_cs_cal_start(short window)
{
    const short slot = cs_slot(window);
    if (!pMeansSch || !slot_ok(slot))
        return;
    const VECT_CAL &c = pMeansSch->analogInit[slot];
    VECT_CAL &d = pMeansSch->debug;
    // Editing works in whole degrees, so the tenths are dropped: 1234 shows as 123. That reaches
    // the EEPROM only if the phase is then adjusted, since unchanged items are not written.
    d.analogNtscPhase = phase_to_degrees(c.analogNtscPhase);
    d.analogNtscSch = c.analogNtscSch;
    d.analogPalPhase = phase_to_degrees(c.analogPalPhase);
    d.analogPalSch = c.analogPalSch;
}

void c_core_act_cs_cal_phase(short window, bool ntsc)
{
    const short slot = cs_slot(window);
    if (!pMeansSch || !slot_ok(slot))
        return;
    (ntsc ? flg_chg_cal_ntsc_phase : flg_chg_cal_pal_phase)[slot] = 1;
    // Back to tenths from 0 to 3599: -1 degree becomes -10 and then 3590.
    int16_t p = (int16_t)((ntsc ? pMeansSch->debug.analogNtscPhase : pMeansSch->debug.analogPalPhase) * 10);
    if (p < 0)
        p = (int16_t)(p + 3600);
    (ntsc ? bf_cal[slot].analogNtscPhase : bf_cal[slot].analogPalPhase) = p;
    c_core_act_cs_angle(window, p, 1);
}

void c_core_act_cs_cal_sch(short window, bool ntsc)
{
    const short slot = cs_slot(window);
    if (!pMeansSch || !slot_ok(slot))
        return;
    (ntsc ? flg_chg_cal_ntsc_sch : flg_chg_cal_pal_sch)[slot] = 1;
    const int16_t v = ntsc ? pMeansSch->debug.analogNtscSch : pMeansSch->debug.analogPalSch;
    // This only previews the shift in the unit; c_core_act_cs_cal_done takes the value to store
    // from the debug record.
    c_core_act_cs_send(window, R_SCH_SHIFT, (short)(v & 0xFF));
}

void c_core_act_cs_cal_done(short window)
{
    const short slot = cs_slot(window);
    if (!pMeansSch || !slot_ok(slot))
        return;
    const VECT_CAL &d = pMeansSch->debug;
    // The word addresses must match those in eeprom_read, or the next start would load the values
    // into the wrong items.
    const struct {
        int16_t *flag;
        short word;
        int16_t value;
    } items[] = {
        {&flg_chg_cal_ntsc_phase[slot], 16, normalised_phase(bf_cal[slot].analogNtscPhase)},
        {&flg_chg_cal_ntsc_sch[slot], 18, d.analogNtscSch},
        {&flg_chg_cal_pal_phase[slot], 20, normalised_phase(bf_cal[slot].analogPalPhase)},
        {&flg_chg_cal_pal_sch[slot], 22, d.analogPalSch},
    };
    // An item whose word did not verify stays changed, for the next end.
    for (const auto &i : items)
        if (*i.flag == 1 && eeprom_write_one_adr(window, i.word, i.value) == 0)
            *i.flag = 0;
}

// ---- decoder and calibration EEPROM --------------------------------------------------------

namespace {

// EEPROM command word: start bit, operation (bits 8-9), word address.
enum { EEP_OP_ENABLE = 0, EEP_OP_WRITE = 1, EEP_OP_READ = 2, EEP_OP_ERASE = 3 };
short eep_command(int op, int address)
{
    // A read of word 16 gives 0x8000 + 0x0200 + 0x10 = 0x8210. Addresses are cut to 6 bits.
    uint16_t w = mkCsSendData(0x8000, 0, 1);
    w = mkCsSendData(0x0300, w, (uint16_t)op);
    return (short)mkCsSendData(0x003F, w, (uint16_t)address);
}
const int EEP_WRITE_ENABLE_ADDRESS = 0x30, EEP_READY_POLLS = 1000, EEP_WRITE_TRIES = 100;

int eep_busy(const CsUnit &u)
{
    for (int i = 0; i < EEP_READY_POLLS; i++) {
        // The status request is repeated before each poll; bit 0 of register 12 then tells whether
        // the EEPROM is ready. The result is -1 after 1000 polls.
        set_field(u, EEP_ST, 1);
        if (u.recive(R_EEP_READ) & 1) {
            pause_us(cs_pauses.eep_ready_us);
            return 0;
        }
    }
    return -1;
}

uint16_t eep_read(const CsUnit &u, short address)
{
    // Register 12 carries both the ready bit and the data word, so the wait must come before the
    // read command.
    eep_busy(u);
    u.send(R_EEP_CMD, eep_command(EEP_OP_READ, address));
    return u.recive(R_EEP_READ);
}

}  // namespace

int eeprom_busy(short window) { return eep_busy(window); }

void eeprom_write_one_adr_sub(short window, short address, short data)
{
    const CsUnit u(window);
    eep_busy(u);
    u.send(R_EEP_CMD, eep_command(EEP_OP_ERASE, address));
    u.send(R_EEP_CMD, eep_command(EEP_OP_ENABLE, EEP_WRITE_ENABLE_ADDRESS));
    u.send(R_EEP_DATA, data < 0 ? 0 : data);
    u.send(R_EEP_CMD, eep_command(EEP_OP_WRITE, address));
}

int eeprom_write_one_adr(short window, short address, short data)
{
    for (int i = 0; i < EEP_WRITE_TRIES; i++) {
        eeprom_write_one_adr_sub(window, address, data);
        pause_us(cs_pauses.eep_write_us);
        // The word read back is the proof of success, since the steps before it report no errors.
        // After 100 failed tries the result is -1.
        if (rd_eeprom_one_adr(window, address) == (uint16_t)data)
            return 0;
    }
    printf("ERROR!:eeprom_write_one_adr():SLOT-%d:ADDRESS-%d\n", cs_slot(window) + 1, address);
    return -1;
}

uint16_t rd_eeprom_one_adr(short window, short address) { return eep_read(window, address); }
// Addresses the slot whatever csInitMode says, so the calibration can be loaded before any window
// is mapped.
uint16_t rd_eeprom_one_adr_DirectInput(short slot, short address) { return eep_read(CsUnit(slot, true), address); }

void eeprom_read(short slot)
{
    if (!pMeansSch || !slot_ok(slot))
        return;
    VECT_CAL &c = pMeansSch->analogInit[slot];
    c.analogNtscPhase = (int16_t)rd_eeprom_one_adr_DirectInput(slot, 16);
    c.analogNtscSch = (int16_t)rd_eeprom_one_adr_DirectInput(slot, 18);
    c.analogPalPhase = (int16_t)rd_eeprom_one_adr_DirectInput(slot, 20);
    c.analogPalSch = (int16_t)rd_eeprom_one_adr_DirectInput(slot, 22);
    // Only the SC-H copies are filled. The phase copies need no start value, because
    // c_core_act_cs_cal_done writes a phase only after c_core_act_cs_cal_phase has set it.
    bf_cal[slot].analogNtscSch = (int16_t)rd_eeprom_one_adr_DirectInput(slot, 18);
    bf_cal[slot].analogPalSch = (int16_t)rd_eeprom_one_adr_DirectInput(slot, 22);
}

void CsCalInit(short slot) { eeprom_read(slot); }
