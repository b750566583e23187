// The parameter store ("last memory"): one 13,472-byte record kept in
// battery-backed memory. Its ranges and factory values come from the
// parameter dictionary; the default sets and the range check walk the
// dictionary's rows.

#include "c_core_init_lastmem.h"

#include <cstdio>
#include <cstring>

#include "QD_SoSelect.h"
#include "c_core.h"
#include "c_core_act3_eye.h"
#include "c_core_cpuif.h"
#include "c_core_param.h"
#include "c_core_usbio.h"
#include "param_dictionary.h"

namespace {

const int ID_AUD_CHART_RESPONSE = 542;   // no default set writes it

// The ids of the network and time-server settings, written by the network
// defaults (besides the SNMP record).
struct IdRange {
    int first, last;
};
const IdRange network_ids[] = {
    {56, 80},   // etherSelect, DHCP words, address, mask, gateway
    {99, 99},   // remote_reply
    {172, 176}, // time server
    {180, 197}, // remote unit R01
    {203, 203}, // etherTimeZone
};

int copies_of(const PARAM_DICT_ST &row) { return PARAM_INDEX_TBL[PARAM_AREA_TBL[row.area].index].copies; }

// Writes the factory value of one stored id into every copy.
void write_default(const PARAM_DICT_ST &row)
{
    for (int copy = 0; copy < copies_of(row); copy++) {
        float value = row.def[row.defKind == PARAM_DEF_WINDOW ? copy : 0];
        if (row.id == ID_DUMP_DISPLAY_DUAL)
            value = (GetSoSelect() == 11 || GetSoSelect() == 12) ? 2 : 0;
        uint8_t *field = c_core_param_field(row.id, copy);
        if (row.type == PARAM_FLOAT) {
            memcpy(field, &value, 4);
        } else {
            int16_t v = (int16_t)value;
            memcpy(field, &v, 2);
        }
    }
}

void write_defaults(PARAM_SET set, bool (*wanted)(const PARAM_DICT_ST &))
{
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL)
        if (row.type != PARAM_COMMAND && row.defSet == set && row.defKind != PARAM_DEF_NONE &&
            (!wanted || wanted(row)))
            write_default(row);
}

bool is_network_id(const PARAM_DICT_ST &row)
{
    for (const IdRange &r : network_ids)
        if (row.id >= r.first && row.id <= r.last)
            return true;
    return false;
}

void snmp_defaults(void)
{
    memset(&last_mem->lstSnmp, 0, sizeof(last_mem->lstSnmp));
    T_SNMP &snmp = last_mem->lstSnmp;
    snmp.snmpTrapIp1Act = snmp.snmpTrapIp2Act = snmp.snmpTrapIp3Act = snmp.snmpTrapIp4Act = 1;
}

// Range-check calls of one id: the copies its index selects.
int check_id(int id, int &bad_copy)
{
    const PARAM_DICT_ST &row = PARAM_DICT_TBL[id];
    int copies = copies_of(row);
    int result = 0;
    for (int copy = 0; copy < copies; copy++) {
        GUI_MSG_UNI cell;
        memset(&cell, 0, sizeof(cell));
        int rc = c_core_parm_cont(PARM_CHECK, id, 0, copy, &cell);
        if (rc < 0 && result == 0)
            bad_copy = copy;
        if (rc == PARM_RESET)
            result = PARM_RESET;
        else if (rc < 0)
            return rc;
    }
    return result;
}

} // namespace

bool c_core_edition_keeps(unsigned char edition, int id, int value)
{
    switch (id) {
    case ID_DUMP_DISPLAY: return value != 3 || edition == 11 || edition == 12;       // DECIMAL
    case ID_DUMP_DISPLAY_DUAL: return value <= 2 || edition == 11 || edition == 12;  // the decoded dual-link views
    case ID_PICTURE_MODE: return value != 5 || edition == 12;
    default: return true;
    }
}

int c_core_last_memory_check(void)
{
    bool reset = false;
    for (int id = 0; id < PARAM_ID_COUNT; id++) {
        if (id == 256)
            continue;
        int copy = 0;
        int rc = check_id(id, copy);
        // The first field out of range names the check's cause in the log.
        if (rc < 0 && !reset)
            printf("c_core: store check: id %d (%s), copy %d, out of its range\n", id,
                   PARAM_AREA_TBL[PARAM_DICT_TBL[id].area].name, copy);
        if (rc == PARM_RESET)
            reset = true;
        else if (rc < 0)
            return rc;
    }
    const unsigned char edition = GetSoSelect();
    for (PRESET_DATA_ST &win : last_mem->lstPresetData) {
        if (!c_core_edition_keeps(edition, ID_DUMP_DISPLAY, win.pstStatSdi.dumpDisplay))
            win.pstStatSdi.dumpDisplay = 2;
        if (!c_core_edition_keeps(edition, ID_DUMP_DISPLAY_DUAL, win.pstStatSdi.dumpDisplayDual))
            win.pstStatSdi.dumpDisplayDual = 0;
        if (!c_core_edition_keeps(edition, ID_PICTURE_MODE, win.pstPicture.mode))
            win.pstPicture.mode = 0;
    }
    if (reset)
        return PARM_RESET;
    return c_core_last_memory_check_3g();
}

// A detected SDI unit always works in the 3G link type once the FPGAs are loaded.
int c_core_last_memory_check_3g(void)
{
    if (manage.fpga_init_done != 1)
        return 0;
    for (int slot = 0; slot < 4; slot++)
        if (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == BOARD_SDI)
            last_mem->lstConfigInput[slot].pstSdiConfig.linkType = 1;
    return 0;
}

void c_core_default_last_memory_meas_3g(void) { c_core_last_memory_check_3g(); }

void c_core_default_last_memory_sys(void)
{
    memset(last_mem->hostname, 0, sizeof(last_mem->hostname));
    snmp_defaults();
    write_defaults(PARAM_SET_SYSTEM, nullptr);
}

void c_core_default_last_memory_sys_net(void)
{
    snmp_defaults();
    write_defaults(PARAM_SET_SYSTEM, is_network_id);
}

void c_core_default_last_memory_sys_special_beore_v33(void)
{
    last_mem->lstSystem.interfaceBitSelect = 0;
    last_mem->lstSystem.autoFormat = 0;
}

void c_core_default_last_memory_sys_special_beore_v35(void)
{
    for (CONFIG_INPUT_ST &slot : last_mem->lstConfigInput) {
        slot.pstSdiConfig.manualFormat = 0;
        slot.pstSdiConfig.manualFmt = 0;
        slot.pstSdiConfig.manualFreq = 0;
    }
}

// Menu pages of the four windows for the unit in a slot.
void GuiMenuSet(short slot)
{
    static const struct {
        int type;
        int16_t menuUp[4];
        int16_t menuDown;
    } pages[] = {
        {BOARD_SDI, {1, 0, 5, 2}, 0},        {BOARD_AUDIO, {3, 0, 0, 0}, 0}, {BOARD_AUDIO_LOUD, {3, 0, 0, 0}, 0},
        {BOARD_CS, {12, 11, 14, 13}, 0},     {BOARD_MPEG, {16, 15, 18, 17}, 0},
    };
    int type = BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]);
    const int16_t other[4] = {0, 0, 0, 0};
    const int16_t *up = other;
    int16_t down = 10;
    for (const auto &p : pages)
        if (p.type == type) {
            up = p.menuUp;
            down = p.menuDown;
        }
    for (int w = 0; w < 4; w++) {
        last_mem->lstPresetData[w].pstDisplay.menuUp = up[w];
        last_mem->lstPresetData[w].pstDisplay.menuDown = down;
    }
}

// The first video unit (SDI, composite, MPEG) in slot order is shown in every
// window; without one, the first audio unit, with window 0 in audio mode.
void c_core_default_window_by_board(void)
{
    int video = -1, audio = -1;
    for (int slot = 3; slot >= 0; slot--) {
        int type = BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]);
        if (type == BOARD_SDI || type == BOARD_CS || type == BOARD_MPEG)
            video = slot;
        if (type == BOARD_AUDIO || type == BOARD_AUDIO_LOUD)
            audio = slot;
    }
    int slot = video >= 0 ? video : audio;
    if (slot < 0)
        return;
    for (int w = 0; w < 4; w++) {
        T_DISPLAY &disp = last_mem->lstPresetData[w].pstDisplay;
        disp.inputNo = (int16_t)slot;
        if (video < 0)
            disp.mode = w == 0 ? 3 : 0;
    }
    GuiMenuSet((short)slot);
}

// Eye positions depend on whether a 3G eye-pattern unit is fitted.
void set_defaultValue_depend_boardId(void)
{
    int16_t hpos = GetRealIdSearchInputSlot(BOARD_3G_EYE) ? 84 : 0;
    for (PRESET_DATA_ST &win : last_mem->lstPresetData) {
        win.pstEye.hposValue = hpos;
        win.pstEye.jit_hposValue = hpos;
    }
}

void c_core_default_last_memory_meas_values(void)
{
    write_defaults(PARAM_SET_MEASUREMENT, [](const PARAM_DICT_ST &row) { return row.id != ID_AUD_CHART_RESPONSE; });
    last_mem->lstRealBoadId = last_mem->lstBoadId;
}

void c_core_default_last_memory_meas(void)
{
    c_core_default_last_memory_meas_values();
    for (int i = 0; i < 6; i++)
        printf("idSlot[%d]=%d\n\r", i, last_mem->lstRealBoadId.idSlot[i]);

    int16_t kept[6];
    memcpy(kept, last_mem->lstBoadId.idSlot, sizeof(kept));
    c_core_get_id_ver();
    c_core_default_window_by_board();
    memcpy(last_mem->lstBoadId.idSlot, kept, sizeof(kept));

    set_defaultValue_depend_boardId();
    c_core_default_last_memory_meas_3g();
}

void c_core_default_set(void)
{
    printf("c_core_default_set[START]\n");
    c_core_default_last_memory_meas();
    printf("c_core_default_set[END]\n");
}

void c_core_default_set_full(void)
{
    printf("c_core_default_set_full[START]\n");
    c_core_default_last_memory_sys();
    c_core_default_last_memory_meas();
    printf("c_core_default_set_full[END]\n");
}

namespace {

// The whole store moved by one block transfer, moved again (saying so with
// `again`) while its completion does not come, `tries` times in all.
int store_transfer(int (*command)(int, uint32_t, uint32_t), int area, int tries, const char *again)
{
    for (int attempt = 1;; attempt++) {
        const int rc = command(area, 0, sizeof(LAST_MEMORY_ST)) < 0 ? -1 : usbio_check_fin();
        if (rc == USBIO_FIN_OK || attempt == tries)
            return rc;
        printf("%s", again);
    }
}

}  // namespace

// A read changes nothing in the memory, so one whose completion did not
// come (the helper kept from answering in time) is asked again. An answer
// that comes late reaches the input helper ahead of the next read's, which
// then fails as mixed with it (the answer packets carry no request
// number); the read after that finds the device quiet. Three reads in all.
int c_core_last_memory_read(void)
{
    const int rc =
        store_transfer(usbio_blk_read, USBIO_BLK_READ_SRAM, 3, "c_core: store read not confirmed, read again\n");
    for (int slot = 0; slot < 4; slot++)
        last_mem->lstConfigInput[slot].pstAudConfig.extBnc = last_mem->lstSystem.AudioExtBncBak[slot];
    return rc;
}

// A write whose completion did not come may still have reached the memory
// (only its acknowledgement lost): the memory then holds the new store or
// the old one, and no one can tell which. It is written once more, so that a
// completed write leaves the memory equal to the store; only when that fails
// too does the caller hear of it (and whatever it then puts back in the
// store is written by its next save).
void c_core_last_memory_image(void)
{
    for (int slot = 0; slot < 4; slot++)
        last_mem->lstSystem.AudioExtBncBak[slot] = last_mem->lstConfigInput[slot].pstAudConfig.extBnc;
}

int c_core_last_memory_write(void)
{
    c_core_last_memory_image();
    return store_transfer(usbio_blk_write, USBIO_BLK_WRITE_SRAM, 2, "c_core: store write not confirmed, written again\n");
}

// Saves a setting just made in the store. When the write fails, put_back
// restores the setting, and the store as put back is written too: the write
// that failed may still have reached the memory, and the value in force
// after a restart is to be the one answered.
bool c_core_last_memory_save(const std::function<void()> &put_back)
{
    if (c_core_last_memory_write() == USBIO_FIN_OK)
        return true;
    printf("ERROR!!:last memory Write Not Complete.\n");
    put_back();
    if (c_core_last_memory_write() != USBIO_FIN_OK)
        printf("ERROR!!:last memory Write Not Complete.\n");
    return false;
}

// Deletes the internal presets and the STOPLUX tables.
int c_core_clear_preset(void)
{
    c_core_shell("rm -fr /mnt/pst/PST/*");
    c_core_shell("rm -fr /mnt/pst/*.slx");
    for (int i = 0; i < 3; i++)
        c_core_shell("sync");
    return 0;
}
