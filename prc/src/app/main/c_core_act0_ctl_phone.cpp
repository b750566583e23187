// Headphones and the AES/EBU output routing on the platform board: the router
// tells each audio unit which input slot's embedded audio to take; the
// headphone stage is a serially programmed DAC on the main model and a
// register-driven stage of its own on the second model.

#include "c_core_act0_ctl_phone.h"

#include <algorithm>
#include <cstdio>

#include "c_core.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud.h"
#include "c_core_init_conf.h"
#include "c_core_usbio.h"
#include "last_memory_values.h"

namespace {

const uint32_t PHONE_SELECT = 0x5F004;  // bits 0-7 source slot + 1, bits 8-10 channel group
const uint32_t PHONE_DAC = 0x5F006;     // DAC serial port
const uint32_t PHONE_START = 0x5F008;   // stage start-up
const uint32_t AES_ROUTER = 0x5F010;    // 24 words: six groups of four
const int ROUTER_GROUPS = 6, ROUTER_WORDS = 4 * ROUTER_GROUPS;

// DAC serial port bits.
const uint16_t DAC_FRAME = 0x01, DAC_CLOCK = 0x02, DAC_DATA = 0x04, DAC_GAP = 0x08, DAC_READY = 0x10;

// Second-model headphone stage.
const uint32_t KT6210_POWER = 0x5F100, KT6210_CTRL0 = 0x5F102, KT6210_CTRL1 = 0x5F104, KT6210_CTRL2 = 0x5F106,
               KT6210_ATT_L = 0x5F108, KT6210_ATT_R = 0x5F10A, KT6210_OUTPUT = 0x5F10C, KT6210_STATUS = 0x5F110;
const uint16_t KT6210_BUSY = 0x01;
// Reads of the busy bit before a write gives up.
const int KT6210_BUSY_POLLS = 100;

// The SDI units' audio output register, silenced while the router changes.
const int SDI_AUDIO_OUT = 24;

bool main_model() { return manage.comm->model != 1; }

bool audio_unit(int position)
{
    const int t = BOARD_TYPE(last_mem->lstBoadId.idSlot[position]);
    return t == BOARD_AUDIO || t == BOARD_AUDIO_LOUD;
}

// The four router words that route the eight channel pairs of source slot s.
void route_source(uint16_t *group, int s)
{
    for (int k = 0; k < 4; k++)
        group[k] = (uint16_t)(((s + 1) << 12) | ((2 * k + 2) << 8) | ((s + 1) << 4) | (2 * k + 1));
}

// The slot field of the headphone selection: source slot + 1, 0 for none.
uint16_t slot_field(int s) { return s >= 0 && s <= 5 ? (uint16_t)(s + 1) : 0; }

// Channel-group fields of the type-7 units (register bits 8-10), by
// ch_group; the last entry serves every value past the table (and below 0).
const uint16_t DOLBY_MIX_GROUP[] = {0x400, 0x500, 0x600, 0x700, 0x400, 0x400, 0x500, 0x600, 0x700, 0x400, 0x400};
const uint16_t DOLBY_GROUP[2][5] = {
    {0x000, 0x100, 0x200, 0x300, 0x000},  // Dolby group above 3
    {0x400, 0x500, 0x600, 0x700, 0x400},  // Dolby group 0-3
};
const uint16_t EIGHT_CH_GROUP[2][6] = {
    {0x400, 0x500, 0x600, 0x700, 0x000, 0x400},  // upper eight
    {0x000, 0x100, 0x200, 0x300, 0x400, 0x000},  // lower eight
};

template <size_t N>
uint16_t by_group(const uint16_t (&table)[N], int ch_group)
{
    return table[ch_group >= 0 && ch_group < (int)N - 1 ? ch_group : N - 1];
}

} // namespace

void c_core_sel_aes_ebu_init(void) { c_core_sel_aes_ebu(last_mem->lstPanel.displayNo); }

int c_core_sel_aes_ebu(short display)
{
    const short input = display >= 0 && display <= 3 ? last_mem->lstPresetData[display].pstDisplay.inputNo : -1;
    return c_core_sel_aes_ebu_body(display, input);
}

int c_core_sel_aes_ebu_body(short, short)
{
    uint16_t words[ROUTER_WORDS] = {};
    // The audio unit: the first window whose number is also the slot of an
    // audio unit, and which shows an input.
    int a = -1;
    for (int n = 0; n < 4 && a < 0; n++)
        if (last_mem->lstPresetData[n].pstDisplay.inputNo >= 0 && audio_unit(n))
            a = n;

    uint16_t saved[4];
    for (short n = 0; n < 4; n++) {
        saved[n] = SdiDataReadInput(SDI_AUDIO_OUT, n);
        SdiDataWriteInput(SDI_AUDIO_OUT, 0, n);
    }
    int16_t s = -1;
    if (a >= 0) {
        s = last_mem->lstConfigInput[a].pstAudConfig.relSlot;
        if (s < -1 || s > 3)
            s = -1;
        if (s != -1 && s != a)
            route_source(&words[4 * a], s);
        const int o = BOARD_TYPE(last_mem->lstBoadId.idSlot[a]) == BOARD_AUDIO ? s : a;
        if (o != -1)
            for (int g = 4; g < ROUTER_GROUPS; g++)
                if (audio_unit(g))
                    route_source(&words[4 * g], o);
    }
    for (int j = 0; j < ROUTER_WORDS; j++)
        phone_write_reg(AES_ROUTER + 2 * j, words[j]);
    for (short n = 0; n < 4; n++)
        SdiDataWriteInput(SDI_AUDIO_OUT, saved[n], n);
    if (a >= 0)
        prev_audio_setting.audio_source[a] = s;
    return 0;
}

void c_core_phone_init(int vol)
{
    if (main_model()) {
        phone_write_reg(PHONE_DAC, 0);
        for (uint16_t v : {0x00, 0x84, 0x85})
            phone_write_reg(PHONE_START, v);
        c_core_nsleep(100000000);
        phone_write_dac_serial(0x408);
        phone_write_dac_serial(0x647);
        c_core_phone_set_volume(vol);
        if (io_modify16(IO_AREA_IMAGE_RD, PHONE_DAC, 0, DAC_READY, 0) < 0)
            printf("ERROR!:c_core_phone_init() DAC\n");
        return;
    }
    for (uint16_t v : {0x00, 0x84, 0x85})
        phone_write_reg(PHONE_START, v);
    kt6210_set_reg_plat_phone_att(0, 0);
    kt6210_set_phone_mute_off();
    c_core_nsleep(200000000);
    kt6210_set_phone_mute_on();
    kt6210_set_reg_plat_phone_att(255, 255);
}

void c_core_phone_set_volume(int vol)
{
    if (main_model())
        phone_write_dac_serial((uint16_t)(0x100 | (vol & 0xFF)));
}

int c_core_phone_set_output_select_body(short, short slot_aes, short ch_group)
{
    // Only an input slot has a source of its own; 99 (off) and the rest are
    // taken as they are.
    int s = slot_aes;
    if (slot_aes >= 0 && slot_aes <= 3 && last_mem->lstConfigInput[slot_aes].pstAudConfig.relSlot != -1)
        s = last_mem->lstConfigInput[slot_aes].pstAudConfig.relSlot;
    const uint16_t group = ch_group >= 0 && ch_group <= 7 ? (uint16_t)(ch_group << 8) : 0;
    phone_write_reg(PHONE_SELECT, slot_field(s) | group);
    return 0;
}

int c_core_phone_set_output_select_a_body(short display, short slot_aes, short ch_group)
{
    uint16_t group = 0;
    if (display >= 0 && display <= 3) {
        const CH_GROUP_CONF_ST c = c_core_act_aud_sub_get_ch_group_config(display);
        const T_AUDIO &aud = last_mem->lstPresetData[display].pstAudio;
        if (c.is_dolby_on && aud.mixMode == 1)
            group = by_group(DOLBY_MIX_GROUP, ch_group);
        else if (c.is_dolby_on)
            group = by_group(DOLBY_GROUP[aud.audDolbyGroup <= 3], ch_group);
        else if (c.is_16ch)
            group = ch_group >= 0 && ch_group <= 7 ? (uint16_t)(ch_group << 8) : 0;
        else
            group = by_group(EIGHT_CH_GROUP[c.is_8ch_lower ? 1 : 0], ch_group);
    }
    phone_write_reg(PHONE_SELECT, slot_field(slot_aes) | group);
    return 0;
}

int phone_read_reg(uint32_t address, uint16_t *data)
{
    uint32_t v = 0;
    if (io_read(IO_AREA_IMAGE_RD, address, 2, &v, 0) < 0)
        return -1;
    *data = (uint16_t)v;
    return 0;
}

int phone_write_reg(uint32_t address, uint16_t data)
{
    uint32_t v = data;
    return io_write(IO_AREA_IMAGE_WR, address, 2, &v, 0);
}

// One 16-bit word, most significant bit first; every data bit is valid on
// the rising clock edge that follows it.
void phone_write_dac_serial(uint16_t data)
{
    // The word is clocked out over the register's other bits as read: without
    // them nothing is sent.
    uint16_t r = 0;
    if (phone_read_reg(PHONE_DAC, &r) < 0) {
        printf("ERROR!:phone_write_dac_serial() read\n");
        return;
    }
    auto put = [&r](uint16_t set, uint16_t clear) {
        r = (uint16_t)((r & ~clear) | set);
        phone_write_reg(PHONE_DAC, r);
    };
    auto bit = [data](int b) { return (uint16_t)((data >> b) & 1 ? DAC_DATA : 0); };
    put(DAC_GAP, DAC_FRAME | DAC_CLOCK | DAC_DATA);
    put(DAC_FRAME, 0);
    put(0, DAC_GAP);
    put(bit(15), DAC_DATA);
    for (int b = 14; b >= 0; b--) {
        put(DAC_CLOCK, 0);
        put(bit(b), DAC_CLOCK | DAC_DATA);
    }
    put(0, DAC_FRAME);
    put(DAC_CLOCK, 0);
    put(DAC_FRAME, DAC_CLOCK);
    put(DAC_CLOCK, 0);
    put(DAC_GAP, DAC_CLOCK);
}

int kt6210_write_phone(uint32_t adrs, uint16_t param)
{
    for (int i = 0; i < KT6210_BUSY_POLLS; i++) {
        uint32_t status;
        if (io_read(IO_AREA_IMAGE_RD, KT6210_STATUS, 2, &status, 0) == 0 && (status & KT6210_BUSY) == 0) {
            phone_write_reg(adrs, param);
            return 0;
        }
    }
    printf("ERROR!:kt6210_write_phone() busy 0x%x\n", (unsigned)adrs);
    return -1;
}

void kt6210_set_reg_plat_phone_power(uint16_t v) { kt6210_write_phone(KT6210_POWER, v); }
void kt6210_set_reg_plat_phone_output(uint16_t v) { kt6210_write_phone(KT6210_OUTPUT, v); }
void kt6210_set_reg_plat_phone_ctrl0(uint16_t v) { kt6210_write_phone(KT6210_CTRL0, v); }
void kt6210_set_reg_plat_phone_ctrl1(uint16_t v) { kt6210_write_phone(KT6210_CTRL1, v); }
void kt6210_set_reg_plat_phone_ctrl2(uint16_t v) { kt6210_write_phone(KT6210_CTRL2, v); }

void kt6210_set_reg_plat_phone_att(uint16_t l_att, uint16_t r_att)
{
    kt6210_write_phone(KT6210_ATT_L, l_att);
    kt6210_write_phone(KT6210_ATT_R, r_att);
}

void kt6210_set_phone_mute_on(void)
{
    kt6210_set_reg_plat_phone_power(0);
    kt6210_set_reg_plat_phone_power(3);
    kt6210_set_reg_plat_phone_output(3);
    c_core_nsleep(100000000);
    kt6210_set_reg_plat_phone_power(31);
    kt6210_set_reg_plat_phone_ctrl0(76);
    kt6210_set_reg_plat_phone_ctrl1(1);
    kt6210_set_reg_plat_phone_ctrl2(0);
}

void kt6210_set_phone_mute_off(void)
{
    kt6210_set_reg_plat_phone_power(15);
    c_core_nsleep(200000000);
    kt6210_set_reg_plat_phone_power(0);
}
