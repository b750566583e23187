/*
 * Works out which input an analog output unit shows and programs the registers for it. A fixed
 * source or the active window's input becomes a routing code, which goes to the mother board's
 * selector and is also decoded into the slot and link that the unit's own input is set from. The
 * format and lock words last used are remembered per unit, so an unchanged input costs no bus
 * access, while failed input programming drops them and forces a full pass next time. Unit
 * registers are written and read back in a shared loop; the selector is written without read-back.
 */
#include <cstdio>
#include <initializer_list>

#include "c_core.h"
#include "c_core_act2_aud.h"
#include "c_core_act6_output.h"
#include "c_core_usbio.h"

namespace {

// Routing codes of each input slot: two 4-bit selectors (8 + 2 x slot +
// link), high nibble and low nibble; combined carries link B over link A.
struct RouteCodes {
    uint8_t link_a, link_b, combined;
};
// Slot 1, for example, has selectors 8 + 2 = 0xA for link A and 0xB for link B, hence 0xAA, 0xBB
// and 0xBA. Both nibbles have their top bit set in each code, so no code is 0.
const RouteCodes ROUTE[4] = {{0x88, 0x99, 0x98}, {0xAA, 0xBB, 0xBA}, {0xCC, 0xDD, 0xDC}, {0xEE, 0xFF, 0xFE}};

const unsigned long MOTHER_SELECTOR[2] = {0x4000A, 0x4000C}, OUTPUT_BASE[2] = {0x180000, 0x1C0000};
const unsigned long INPUT_REG = 0x100, FORMAT_REG = 0x102, FT_REG_1 = 0x104, FT_REG_2 = 0x106;
const int ROUNDS = 5;

// The input last programmed into each unit; none at start and after a
// failure, so that the next routed input is programmed in full.
struct Remembered {
    bool known;
    uint16_t ft, lk;
};
Remembered remembered[2];

T_ALO_CONFIG &config(short o) { return last_mem->lstConfigOutput[o - 4].pstAloConfig; }
int type(short s) { return c_core_act_aud_get_id_all(s); }
int16_t link_format(short s) { return last_mem->lstConfigInput[s].pstSdiConfig.linkFormat; }
// Formats 0, 3 and 4 offer links A and B as separate sources. An SDI format outside these and 1
// passes neither this test nor combined_fixed, so it cannot be a fixed source, though the active
// window still routes it as combined.
bool single_link(short s)
{
    const int16_t f = link_format(s);
    return type(s) == BOARD_SDI && (f == 0 || f == 3 || f == 4);
}
// Both links of a dual-link SDI input, or an MPEG input, in fixed mode.
bool combined_fixed(short s) { return type(s) == BOARD_MPEG || (type(s) == BOARD_SDI && link_format(s) == 1); }

int put(unsigned long addr, uint16_t v)
{
    uint32_t w = v;
    return io_write(IO_AREA_IMAGE_WR, (uint32_t)addr, 2, &w, 0);
}
int get(unsigned long addr, uint16_t *v)
{
    uint32_t r = 0;
    if (io_read(IO_AREA_IMAGE_RD, (uint32_t)addr, 2, &r, 0) < 0)
        return -1;
    *v = (uint16_t)r;
    return 0;
}

}  // namespace

unsigned long c_core_output_base(short o) { return OUTPUT_BASE[o == 4 ? 0 : 1]; }

int c_core_sel_analog_output(short o)
{
    if ((o != 4 && o != 5) || type(o) != BOARD_ALO)
        return 0;
    const T_ALO_CONFIG &c = config(o);
    if (c.opeMode != 0)
        return c_core_active_analog_output_code();
    const int k = c.opeModeSelFix;
    if (k < 0 || k > 11)
        return 0;
    // Source 7, for example, is slot 2 and kind 1: link B, code 0xDD. A kind that the slot's
    // present format cannot give yields 0.
    const short s = (short)(k / 3);
    switch (k % 3) {
    case 0:
        return single_link(s) ? ROUTE[s].link_a : 0;
    case 1:
        return single_link(s) ? ROUTE[s].link_b : 0;
    default:
        return combined_fixed(s) ? ROUTE[s].combined : 0;
    }
}

int c_core_active_analog_output_code(void)
{
    const short a = last_mem->lstPanel.displayNo;
    if (a < 0 || a > 3)
        return 0;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[a];
    const short s = p.pstDisplay.inputNo;
    if (s < 0 || s > 3)
        return 0;
    if (single_link(s))
        return p.pstWfm.inputCh == 0 ? ROUTE[s].link_a : ROUTE[s].link_b;
    return type(s) == BOARD_SDI || type(s) == BOARD_MPEG ? ROUTE[s].combined : 0;
}

bool c_core_route_source(int code, short *slot, short *link)
{
    for (short s = 0; s < 4; s++) {
        const RouteCodes &r = ROUTE[s];
        // Code 0 is in no row, so an unroutable source returns false with both results unwritten.
        // A combined code reports link 0, so the unit takes its format from link A.
        if (code == r.link_a || code == r.link_b || code == r.combined) {
            *slot = s;
            *link = code == r.link_b ? 1 : 0;
            return true;
        }
    }
    return false;
}

int c_core_fitted_fixed_source(int k)
{
    if (k >= 0 && k <= 11) {
        const short s = (short)(k / 3);
        const bool combined = k % 3 == 2;
        if (combined ? combined_fixed(s) : single_link(s))
            return k;
        // Source 5 (slot 1 combined) becomes 3 when slot 1 is now single-link, and source 4 (its
        // link B) becomes 5 when it is now combined.
        if (combined ? single_link(s) : combined_fixed(s))
            return combined ? 3 * s : 3 * s + 2;
    }
    for (short s = 0; s < 4; s++) {
        if (single_link(s))
            return 3 * s;
        if (combined_fixed(s))
            return 3 * s + 2;
    }
    return 0;
}

int c_core_output_put_verified(unsigned long addr, unsigned short value, const char *write_msg, bool write_ends,
                               const char *read_msg)
{
    for (int round = 0; round < ROUNDS; round++) {
        // With write_ends false a failed write still goes on to the read-back, so a register that
        // already holds the value counts as success.
        if (put(addr, value) < 0) {
            fputs(write_msg, stdout);
            if (write_ends)
                return -1;
        }
        uint16_t back = 0;
        if (get(addr, &back) < 0) {
            fputs(read_msg, stdout);
            return -1;
        }
        if (back == value)
            return 0;
    }
    // No message is printed for this result, and callers differ on it: some test for negative
    // only, others for anything but 0.
    return 1;
}

// Going from 0x98 to 0xAA writes 0x10, then 0x22, then 0xAA. A write that fails part way returns
// at once, leaving the selector at the last value it took.
int c_core_set_mother_output_data(short o)
{
    const unsigned long reg = MOTHER_SELECTOR[o == 4 ? 0 : 1];
    const int code = c_core_sel_analog_output(o);
    const char *msg = o == 4 ? "ERROR!:c_core_output_board_init_data():SLOT-5\n"
                             : "ERROR!:c_core_output_board_init_data():SLOT-6\n";
    if (code == 0) {
        if (put(reg, 0) < 0)
            return fputs(msg, stdout), -1;
        return 0;
    }
    uint16_t old = 0;
    if (get(reg, &old) < 0)
        return fputs(msg, stdout), -1;
    // An unchanged route is left alone, since the sequence below would clear its top bits for a
    // moment.
    if (old == code)
        return 0;
    // The selector changes with both source selectors' top bits clear.
    for (uint16_t v : {(uint16_t)(old & ~0x88), (uint16_t)(code & ~0x88), (uint16_t)code})
        if (put(reg, v) < 0)
            return fputs(msg, stdout), -1;
    return 0;
}

void c_core_output_forget_inputs(void)
{
    for (Remembered &r : remembered)
        r = Remembered{};
}

namespace {

// The unit's input off; -1 on a failed read-back, 1 when it never read 0.
int input_off(short o, short s, short j)
{
    char wm[96], rm[96];
    snprintf(wm, sizeof wm, "ERROR!:c_core_input_format():SLOT-%d:CH-%d:OUT_SLOT-%d\n", s + 1, j, o + 1);
    snprintf(rm, sizeof rm, "ERROR!:c_core_input_format():SLOT-%d[1]\n", o + 1);
    return c_core_output_put_verified(c_core_output_base(o) + INPUT_REG, 0, wm, false, rm);
}

}  // namespace

int c_core_output_input_off(short o)
{
    if (o != 4 && o != 5)
        return -1;
    // Forgotten first, so that the same input is programmed in full when it becomes routable
    // again, whether or not the write below works.
    remembered[o - 4] = Remembered{};
    return input_off(o, 0, 0) == 0 ? 0 : -1;
}

int c_core_input_format(short s, short j, short o)
{
    if ((o != 4 && o != 5) || s < 0 || s > 3 || j < 0 || j > 1)
        return -1;
    Remembered &r = remembered[o - 4];
    const uint16_t ft = manage.ft_slot_ch[s][j], lk = manage.lk_slot_ch[s][j];
    if (r.known && r.ft == ft && r.lk == lk)
        return 0;
    // The input stays off while the two format registers change. A register that never reads 0
    // (result 1) stops the programming just as a bus failure does.
    if (input_off(o, s, j) != 0) {
        r = Remembered{};
        return -1;
    }
    // An unlocked input is remembered too, with the unit left off; once it locks, lk becomes 0,
    // the pair differs and the unit is programmed.
    r = {true, ft, lk};
    if (lk != 0)
        return -1;
    // The order matters: both format registers must read back right before the last step switches
    // the input on.
    const struct {
        unsigned long reg;
        uint16_t value;
        const char *read_tag;
    } steps[] = {{FT_REG_1, ft, "[2]"}, {FT_REG_2, ft, "[3]"}, {INPUT_REG, 1, "[4]"}};
    char wm[96], rm[96];
    snprintf(wm, sizeof wm, "ERROR!:c_core_input_format():SLOT-%d\n", o + 1);
    for (const auto &st : steps) {
        snprintf(rm, sizeof rm, "ERROR!:c_core_input_format():SLOT-%d%s\n", o + 1, st.read_tag);
        if (c_core_output_put_verified(c_core_output_base(o) + st.reg, st.value, wm, true, rm) != 0) {
            r = Remembered{};
            return -1;
        }
    }
    return 0;
}

int c_core_matrix(short o)
{
    if (o != 4 && o != 5)
        return -1;
    char msg[64];
    snprintf(msg, sizeof msg, "ERROR!:c_core_matrix():SLOT-%d\n", o + 1);
    const unsigned long reg = c_core_output_base(o) + FORMAT_REG;
    uint16_t current = 0;
    if (get(reg, &current) < 0)
        return fputs(msg, stdout), -1;
    // Keeps only the line select bit 0x100 and sets bit 0 from the settings: 0x100 read with
    // outFmt 1 gives 0x101.
    const uint16_t value = (uint16_t)((current & 0x100) | (config(o).outFmt != 0 ? 1 : 0));
    // Forgetting the input here makes the next c_core_input_format call program the unit again,
    // even for the same input.
    if (c_core_output_put_verified(reg, value, msg, true, msg) != 0) {
        remembered[o - 4] = Remembered{};
        return -1;
    }
    return 0;
}
