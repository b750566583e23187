// The CPU-interface board and the platform board's own registers.
//
// The write-only CPU-interface registers are kept in copies in `manage`;
// every change is made in the copy and the whole copy is written, so that
// the bits other parts own are never lost.

#include "c_core_cpuif.h"

#include <unistd.h>

#include <cstdio>

#include "c_core.h"
#include "c_core_init_conf.h"
#include "c_core_usbio.h"
#include "ipc_msg.h"

namespace {

// The copy changes only when the read succeeds, so a failed read leaves the last known value.
int iio_read(uint32_t addr, int *copy)
{
    uint32_t v;
    if (io_read(IO_AREA_DIRECT_RD, addr, 2, &v, 0) < 0)
        return -1;
    *copy = (int)v;
    return 0;
}

// Only the low 16 bits of the copy reach the register.
int iio_write(uint32_t addr, int value)
{
    uint32_t v = (uint32_t)value & 0xFFFF;
    return io_write(IO_AREA_DIRECT_WR, addr, 2, &v, 0);
}

const char STARS[] = "******************************\n";

// Real and virtual ids of slot j from the id word read at position j.
void enter_id(int slot, int16_t real)
{
    last_mem->lstRealBoadId.idSlot[slot] = real;
    last_mem->lstBoadId.idSlot[slot] = c_core_virtual_id(real);
}

// The low six bits are printed as the id and everything from bit 8 up as the version: 0x0204
// prints ID=4, VER=2.
void print_position(int pos, uint32_t v)
{
    if (v == BOARD_ID_EMPTY)
        printf("c_core_get_id_ver : Slot-%d not detect.\n", pos + 1);
    else
        printf("c_core_get_id_ver : Slot-%d detect. [ID=%d] [VER=%d]\n", pos + 1, v & 0x3F, v >> 8);
}

// Persistence pair of one window and whether it is infinite.
struct PersistPair {
    uint32_t first, second;
    bool infinite;
};

const int PERSIST_ON = 0, PERSIST_OFF = 1, PERSIST_INFINIT = 2;

// Picks the persistence setting from the window's display mode and the board type of its input,
// then turns it into register values. Modes other than 0 and 1 keep PERSIST_OFF.
PersistPair window_pair(int w)
{
    const PRESET_DATA_ST &win = last_mem->lstPresetData[w];
    int input = win.pstDisplay.inputNo;
    // An input outside 0..3 must not index the slots; type 0 then leads to the settings shared by
    // the remaining boards.
    int type = (input >= 0 && input < 4) ? BOARD_TYPE(last_mem->lstBoadId.idSlot[input]) : 0;
    int setting = PERSIST_OFF;
    if (win.pstDisplay.mode == 0) {
        setting = type == BOARD_CS ? win.pstAnalogWfm.persist
                  : type == BOARD_MPEG ? win.pstMpegWfm.persist : win.pstWfm.persist;
    } else if (win.pstDisplay.mode == 1) {
        if (type == BOARD_CS)
            setting = win.pstAnalogVector.persist;
        else if (type == BOARD_MPEG)
            setting = win.pstMpegVector.modeVec5bar ? PERSIST_OFF : win.pstMpegVector.persist;
        else
            setting = win.pstVector.modeVec5bar ? PERSIST_OFF : win.pstVector.persist;
    }
    if (setting == PERSIST_ON)
        return {0x2001, 0x2020, false};
    // Infinite starts with the same zero pair as off; the flag makes c_core_ctrl_persistence
    // switch it on in a second pass.
    if (setting == PERSIST_INFINIT)
        return {0, 0, true};
    return {0, 0, false};
}

bool single_layout(void) { return last_mem->lstPanel.displayMultiSel == 1; }

// Whether position k is written by a persistence update of `select`.
bool position_selected(int k, short select)
{
    // In the single layout all four positions show one window, so they are written together
    // whatever `select` is. Otherwise 1 means every position and other values only those of the
    // current window.
    return single_layout() || select == 1 || position_window(k) == last_mem->lstPanel.displayNo;
}

uint32_t persist_first(int k) { return PLAT_PERSIST + 4 * k; }

int persist_write(int k, uint32_t first, uint32_t second)
{
    // The second register is not written when the first write fails.
    return plat_write(persist_first(k), first) < 0 || plat_write(persist_first(k) + 2, second) < 0 ? -1 : 0;
}

} // namespace

int plat_read(uint32_t addr, uint32_t *v) { return io_read(IO_AREA_IMAGE_RD, addr, 2, v, 0); }

int plat_write(uint32_t addr, uint32_t v) { return io_write(IO_AREA_IMAGE_WR, addr, 2, &v, 0); }

int disp_ctrl_bit(uint32_t bit, bool set)
{
    uint32_t v;
    if (plat_read(PLAT_DISP_CTRL, &v) < 0)
        return -1;
    // The register is shared by several switches (0x01, 0x40, 0x80 here), so the other bits are
    // written back as read.
    v = set ? (v | bit) : (v & ~bit);
    return plat_write(PLAT_DISP_CTRL, v);
}

// In the dual layout the window pair repeats over the positions: with current window 3, positions
// 0 to 3 give windows 2, 3, 2, 3. In the single layout the stored number is returned unchecked, so
// callers that index with it test the range.
int position_window(int k)
{
    const T_PANEL &p = last_mem->lstPanel;
    if (p.displayMultiSel == 1)
        return p.displayNo;
    if (p.displayMultiMode == 0)
        return (p.displayNo >= 2 ? 2 : 0) + k % 2;
    return k;
}

// Boards that the rest of the system treats alike get one common id. The mapped ones lose whatever
// the real id held beyond its type; the others pass unchanged.
int16_t c_core_virtual_id(int16_t real_id)
{
    switch (BOARD_TYPE(real_id)) {
    case BOARD_CS:
    case BOARD_CS2:
        return BOARD_CS;
    case BOARD_EYE2:
    case BOARD_3G_EYE:
        return 0x204;
    case BOARD_3G_SDI:
        return 0x101;
    default:
        return real_id;
    }
}

int c_core_iio_conf_write(void) { return iio_write(IIO_CONFIG, manage.iio_04_bak); }

int c_core_inter_io_init(void)
{
    if (iio_read(IIO_INPUT, &manage.iio_00_bak) < 0) {
        printf("ERROR!:c_core_inter_io_init()\n");
        return -1;
    }
    // The register cannot be read back, so the copy is set first and then written; later changes
    // start from it.
    manage.iio_02_bak = 0x30;
    if (iio_write(IIO_ALARM, manage.iio_02_bak) < 0) {
        printf("ERROR!:c_core_inter_io_init()\n");
        return -1;
    }
    manage.iio_04_bak = 0xF7;
    if (c_core_iio_conf_write() < 0) {
        printf("ERROR!:c_core_inter_io_init()\n");
        return -1;
    }
    manage.rmt_start_up = 0;
    // Every remote line and channel key counts as released.
    manage.iio_00_bak |= 0x0CFF;
    // All the copies start from the same released state, so a line held low during start-up is not
    // hidden in any of them.
    manage.iio_00_rem_bak = manage.iio_00_ch_a_bak = manage.iio_00_ch_b_bak = manage.iio_00_bak;
    manage.iio_00_unit_1_bak = manage.iio_00_unit_2_bak = manage.iio_00_bak;
    manage.iio_00_unit_3_bak = manage.iio_00_unit_4_bak = manage.iio_00_bak;
    manage.iio_00_last_read = -1;
    manage.comm->param[0].action = PARM_CHG_FREE;
    c_core_get_dip_sw();
    return 0;
}

int c_core_get_dip_sw(void)
{
    if (iio_read(IIO_DIP_SW, &manage.iio_06_bak) < 0) {
        printf("ERROR!:c_core_get_dip_sw()\n");
        return -1;
    }
    printf("%s%s", STARS, STARS);
    printf("DIP-SW:%08x\n", manage.iio_06_bak);
    printf("%s%s%s%s", STARS, STARS, STARS, STARS);
    int b = manage.iio_06_bak & 0xFF;
    // All eight switch bits set is a case of its own and selects model 2, although bit 0 is set.
    // Thus 0x01 and 0x03 give model 1, 0x02 and 0xFF model 2, and 0x00 model 0. c_core_get_id_ver
    // relies on this value for its slot layout.
    if ((b & 1) && b != 0xFF) {
        manage.comm->model = 1;
        printf("MODEL:KT6210\n");
    } else if (b & 2 || b == 0xFF) {
        manage.comm->model = 2;
        printf("MODEL:KT3470A\n");
    } else {
        manage.comm->model = 0;
        printf("MODEL:KT3470\n");
    }
    printf("%s%s", STARS, STARS);
    return 0;
}

int c_core_get_id_ver(void)
{
    printf("c_core_init:GET_ID/VER start.\n");

    // Wait for the platform FPGA; a clear ready bit makes it reload from its flash.
    uint32_t v = PLAT_NOT_CONFIGURED;
    // Up to five reads with a second between them; the first read comes without delay.
    for (int i = 0; i < 5; i++) {
        if (i > 0)
            c_core_sleep(1);
        if (plat_read(PLAT_STATUS, &v) < 0)
            return -1;
        if (v != PLAT_NOT_CONFIGURED)
            break;
    }
    if (v != PLAT_NOT_CONFIGURED && !(v & 1)) {
        int &cr = manage.iio_04_bak;
        // Starting from the 0xF7 of c_core_inter_io_init, the low byte goes to 0x17, then 0x16
        // with bit 0 low, back to 0x17, and ends at 0xF7 again. Each step is a write of its own,
        // since the order of the edges matters.
        cr = (cr & ~0xFF) | (cr & 0x0B) | 0x14;
        c_core_iio_conf_write();
        cr &= ~1;
        c_core_iio_conf_write();
        // Holds bit 0 low before it is raised again.
        c_core_nsleep(10000000);
        cr |= 1;
        c_core_iio_conf_write();
        cr |= 0xF1;
        c_core_iio_conf_write();
    }
    printf("data = %04x\n", v);

    // No platform FPGA at all: its configuration flash is erased.
    if (v == PLAT_NOT_CONFIGURED) {
        if (c_core_altera_conf(CONF_NO_FLASH, 0) == -1)
            return -1;
        c_core_shell("reboot");
    }

    bool ready = false;
    for (int i = 0; i < 5 && !ready; i++) {
        if (plat_read(PLAT_STATUS, &v) < 0)
            return -1;
        // The unconfigured value 0xFFFF has bit 0 set too, so the ready bit alone is not enough.
        ready = v != PLAT_NOT_CONFIGURED && (v & 1);
        if (!ready)
            c_core_sleep(1);
    }
    if (!ready)
        return -1;
    if (plat_read(PLAT_ID, &v) < 0)
        return -1;
    last_mem->lstBoadId.idPlatform = last_mem->lstRealBoadId.idPlatform = (int16_t)v;
    // Only a platform id of 0 is accepted; the value is already stored in both id records by then.
    if (v != 0) {
        printf("c_core_get_id_ver : Platform-1 not detect.\n");
        return -1;
    }
    printf("c_core_get_id_ver : Platform-1 detect. [ID=%d] [VER=%d]\n", v & 0x3F, v >> 8);

    // The second model has four positions; its positions 2 and 3 hold an
    // input board (slots 3, 4) or an output board (entered as slots 5, 6).
    int positions = manage.comm->model == 1 ? 4 : 6;
    for (int j = 0; j < positions; j++) {
        if (plat_read(PLAT_SLOT_ID + 2 * j, &v) < 0)
            return -1;
        int16_t id = (int16_t)v;
        if (manage.comm->model == 1 && j >= 2) {
            // An output board read at position 2 is entered at index 4 and index 2 is marked
            // empty; an input board there does the reverse. Filling both leaves no stale id from
            // an earlier start.
            bool output = BOARD_TYPE(id) == BOARD_DVI || BOARD_TYPE(id) == BOARD_ALO;
            enter_id(output ? j + 2 : j, id);
            enter_id(output ? j : j + 2, BOARD_ID_EMPTY);
        } else {
            enter_id(j, id);
        }
        print_position(j, v);
    }
    return 0;
}

int c_core_plat_irq_enable(void)
{
    printf("c_core_init:ENABLE PLATFORM IRQ.\n");
    if (disp_ctrl_bit(0x01, true) < 0) {
        printf("ERROR!:c_core_irq_enable()\n");
        return -1;
    }
    return 0;
}

int c_core_disp_wave_ctrl(int control)
{
    // The bit is set to switch the waveform off: control 0 sets 0x80, any other value clears it.
    // c_core_disp_wave_check inverts it the same way and returns 1 while the display is on.
    if (disp_ctrl_bit(0x80, control == 0) < 0) {
        printf("ERROR!:c_core_disp_wave_ctrl()\n");
        return -1;
    }
    return 0;
}

int c_core_disp_wave_check(void)
{
    uint32_t v;
    if (plat_read(PLAT_DISP_CTRL, &v) < 0) {
        printf("ERROR!:c_core_disp_wave_ctrl()\n");
        return -1;
    }
    return (v & 0x80) ? 0 : 1;
}

int c_core_disp_menu_ctrl(int control)
{
    // The same inverted sense as the waveform bit, at 0x40.
    if (disp_ctrl_bit(0x40, control == 0) < 0) {
        printf("ERROR!:c_core_disp_menu_ctrl()\n");
        return -1;
    }
    return 0;
}

int c_core_set_panel_key(short key_code, int flags)
{
    // The message is built in the storage of manage.led_msg, so whatever that held is overwritten.
    USBKEY_MSG_ST &key = reinterpret_cast<USBKEY_MSG_ST &>(manage.led_msg);
    key.my_msg_type = 1;
    key.id = MSGID_USBKEY;
    key.command = (uint16_t)key_code;
    key.count = 1;
    return msg_send(manage.msgid_usbkey, key, flags);
}

int c_core_init_xga_pll(void)
{
    if (plat_write(PLAT_XGA_PLL, 16) < 0) {
        printf("ERROR!:c_core_init_xga_pll()\n");
        return -1;
    }
    return 0;
}

int c_core_init_persistence(void)
{
    // Records the current window and modes as the state that the persistence registers are about
    // to be set to.
    manage.persist_reflesh = 0;
    manage.persist_selsect = 1;
    manage.persist_last_disp = last_mem->lstPanel.displayNo;
    for (int w = 0; w < 4; w++)
        manage.persist_last_mode[w] = last_mem->lstPresetData[w].pstDisplay.mode;
    // Bits 2-3 of the status: the display clock is up.
    uint32_t v;
    if (plat_read(PLAT_STATUS, &v) < 0) {
        printf("ERROR!:c_core_init_persistence()\n");
        return -1;
    }
    // Both bits must be set; 0x04 or 0x08 alone does not count.
    if ((v & 0x0C) == 0x0C)
        return c_core_ctrl_persistence(1) < 0 ? -1 : 0;
    // With the clock not up, the PLL register is written once more and the status read again; if
    // that does not help, persistence stays unset and -1 is returned.
    if (plat_write(PLAT_XGA_PLL, 3) < 0 || plat_read(PLAT_STATUS, &v) < 0) {
        printf("ERROR!:c_core_init_persistence()\n");
        return -1;
    }
    if ((v & 0x0C) == 0x0C)
        return c_core_ctrl_persistence(1) < 0 ? -1 : 0;
    return -1;
}

int c_core_ctrl_persistence(short select)
{
    // All four windows are worked out beforehand, because one window may fill several positions.
    PersistPair pair[4];
    for (int w = 0; w < 4; w++)
        pair[w] = window_pair(w);
    // A current window outside 0..3 (a set of id 10 while write-back is off
    // stores any number) shows no window: its positions are left alone.
    auto shown = [&](int k) {
        // The range test also keeps the index into `pair` valid in both passes below.
        const int w = position_window(k);
        return position_selected(k, select) && w >= 0 && w < 4;
    };
    for (int k = 0; k < 4; k++) {
        if (!shown(k))
            continue;
        const PersistPair &p = pair[position_window(k)];
        if (persist_write(k, p.first, p.second) < 0) {
            printf("ERROR!!:c_core_ctrl_persistence()\n");
            return -1;
        }
    }
    // An infinite persistence starts from a cleared accumulation.
    c_core_nsleep(50000000);
    for (int k = 0; k < 4; k++) {
        if (!shown(k) || !pair[position_window(k)].infinite)
            continue;
        // Only the first register changes here; the second keeps the 0 of the first pass.
        if (plat_write(persist_first(k), 1) < 0) {
            printf("ERROR!!:c_core_ctrl_persistence()\n");
            return -1;
        }
    }
    return 0;
}

int c_core_ctrl_persistence_force_all_off(short select)
{
    for (int k = 0; k < 4; k++) {
        // No window range is needed here: the zeros depend on no window's settings.
        if (position_selected(k, select) && persist_write(k, 0, 0) < 0) {
            printf("ERROR!!:c_core_ctrl_persistence()\n");
            return -1;
        }
    }
    return 0;
}

int c_core_pause_persistence(short control)
{
    const T_PANEL &p = last_mem->lstPanel;
    // Positions read, and for each position written the read value it takes.
    int read_pos[4], n_read, take[4];
    if (single_layout()) {
        read_pos[0] = p.displayNo;
        n_read = 1;
        // All positions show the same window, so the single value read serves all four.
        take[0] = take[1] = take[2] = take[3] = 0;
    } else if (p.displayMultiMode == 0) {
        read_pos[0] = p.displayNo >= 2 ? 2 : 0;
        read_pos[1] = read_pos[0] + 1;
        n_read = 2;
        // Positions 0 and 2 share the left window and 1 and 3 the right one, matching
        // position_window.
        take[0] = take[2] = 0;
        take[1] = take[3] = 1;
    } else {
        n_read = 4;
        for (int k = 0; k < 4; k++)
            read_pos[k] = take[k] = k;
    }
    uint32_t value[4];
    for (int i = 0; i < n_read; i++) {
        if (plat_read(persist_first(read_pos[i]), &value[i]) < 0) {
            printf("ERROR!!:c_core_pause_persistence()\n");
            return -1;
        }
        // Only bit 1 changes, set for control 0 and cleared otherwise, so the setting survives a
        // pause: 0x2001 becomes 0x2003 and later 0x2001 again.
        value[i] = control == 0 ? (value[i] | 2) : (value[i] & ~2u);
    }
    // Writing starts after every read has succeeded, so a failed read leaves the registers
    // untouched.
    for (int k = 0; k < 4; k++) {
        if (plat_write(persist_first(k), value[take[k]]) < 0) {
            printf("ERROR!!:c_core_pause_persistence()\n");
            return -1;
        }
    }
    return 0;
}

int c_core_output_board_init_sel(void)
{
    uint32_t v;
    if (plat_read(PLAT_OUT_ENB, &v) < 0) {
        printf("ERROR!:c_core_output_board_init_sel()\n");
        return -1;
    }
    // Clearing all four enable bits first disables a slot whose board is absent or no output
    // board; the higher bits are kept.
    v &= ~0x0Fu;
    // Bits: slot 5 DVI-I 0, analog 1; slot 6 DVI-I 2, analog 3.
    for (int slot = 5; slot >= 4; slot--) {
        int type = BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]);
        // Index 4 uses bits 0 and 1, index 5 bits 2 and 3. A DVI-I board at index 4 with an analog
        // one at index 5 gives 1 + 8 = 9. The ids must already have been entered by
        // c_core_get_id_ver.
        int shift = slot == 5 ? 2 : 0;
        if (type == BOARD_DVI) {
            v |= 1u << shift;
            printf("c_core_init:ENABLE DVI-I OUTPUT BOARD. (SLOT-%d)\n", slot + 1);
        } else if (type == BOARD_ALO) {
            v |= 2u << shift;
            printf("c_core_init:ENABLE ANALOG OUTPUT BOARD. (SLOT-%d)\n", slot + 1);
        }
    }
    if (plat_write(PLAT_OUT_ENB, v) < 0) {
        printf("ERROR!:c_core_output_board_init_sel()\n");
        return -1;
    }
    return 0;
}
