// The parameter controller. Every read or write of a parameter id goes
// through c_core_parm_cont: it finds the id's field in the store from the
// parameter dictionary, range-checks where the mode asks for it and copies the
// value in or out.

#include "c_core_param.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "c_core.h"
#include "param_dictionary.h"

namespace {

// Ids the range check leaves alone: date words, raw audio levels and the
// waveform encoder positions.
struct IdRange {
    int first, last;
};
const IdRange check_exempt[] = {{44, 54}, {480, 495}, {732, 737}, {1426, 1431}, {1614, 1619}};
// Of these, the encoder positions are cleared in every window by each check call.
const IdRange encoder_positions[] = {{732, 737}, {1426, 1431}, {1614, 1619}};

bool in(const IdRange *ranges, size_t n, int id)
{
    for (size_t i = 0; i < n; i++)
        if (id >= ranges[i].first && id <= ranges[i].last)
            return true;
    return false;
}

void clear_encoder_positions(int id)
{
    for (int w = 0; w < 4; w++) {
        PRESET_DATA_ST &win = last_mem->lstPresetData[w];
        if (id <= 737) {
            win.pstWfm.vposEncValue = win.pstWfm.hposEncValue = 0;
        } else if (id <= 1431) {
            win.pstAnalogWfm.vposEncValue = win.pstAnalogWfm.hposEncValue = 0;
        } else {
            win.pstMpegWfm.vposEncValue = win.pstMpegWfm.hposEncValue = 0;
        }
    }
}

bool out_of_range(float v, const PARAM_DICT_ST &row)
{
    // A value that is not a number is out of every range.
    return !std::isfinite(v) || v < row.min || v > row.max;
}

// The line of a value out of range.
void print_change(const PARAM_DICT_ST &row, int slot_disp, int16_t v)
{
    printf("Param Change slot_disp=%d, Enum=%d Data=%04x MIN=%04x MAX=%04x INT=%04x\n", slot_disp, row.id, (int)v,
           (int)row.min, (int)row.max, (int)row.ini);
}
void print_change(const PARAM_DICT_ST &row, int slot_disp, float v)
{
    printf("Param Change slot_disp=%d, Enum=%d Data=%f MIN=%f MAX=%f INI=%f\n", slot_disp, row.id, v, row.min,
           row.max, row.ini);
}

// A stored value outside its id's range takes the id's ini value, with a
// line when `report`; true when it did.
template <class T>
bool repair_as(const PARAM_DICT_ST &row, uint8_t *field, int slot_disp, bool report)
{
    T stored;
    memcpy(&stored, field, sizeof stored);
    if (!out_of_range(stored, row))
        return false;
    if (report)
        print_change(row, slot_disp, stored);
    const T ini = (T)row.ini;
    memcpy(field, &ini, sizeof ini);
    return true;
}

bool repair(const PARAM_DICT_ST &row, uint8_t *field, int slot_disp, bool report)
{
    return row.type == PARAM_FLOAT ? repair_as<float>(row, field, slot_disp, report)
                                   : repair_as<int16_t>(row, field, slot_disp, report);
}

int short_field(int mode, int direction, int slot_disp, const PARAM_DICT_ST &row, int16_t *field,
                GUI_MSG_UNI *param)
{
    int16_t caller;
    memcpy(&caller, param, sizeof(caller));
    switch (mode) {
    case PARM_CHECK:
        if (repair(row, reinterpret_cast<uint8_t *>(field), slot_disp, true))
            return PARM_RESET;
        break;
    case PARM_REMOTE_SET:
        if (out_of_range(caller, row)) {
            print_change(row, slot_disp, caller);
            return PARM_REFUSED;
        }
        *field = caller;
        break;
    case PARM_REMOTE_GET:
        memcpy(param, field, sizeof(*field));
        break;
    default:
        if (direction == 0)
            *field = caller;
        else
            memcpy(param, field, sizeof(*field));
    }
    return PARAM_SHORT;
}

int float_field(int mode, int direction, int slot_disp, const PARAM_DICT_ST &row, uint8_t *field,
                GUI_MSG_UNI *param)
{
    float caller;
    memcpy(&caller, param, 4);
    switch (mode) {
    case PARM_CHECK:
        if (repair(row, field, slot_disp, true))
            return PARM_RESET;
        break;
    case PARM_REMOTE_SET:
        if (out_of_range(caller, row)) {
            print_change(row, slot_disp, caller);
            return PARM_REFUSED;
        }
        memcpy(field, param, 4);
        break;
    case PARM_REMOTE_GET:
        memcpy(param, field, 4);
        break;
    default:
        if (direction == 0)
            memcpy(field, param, 4);
        else
            memcpy(param, field, 4);
    }
    return PARAM_FLOAT;
}

} // namespace

bool c_core_param_check_exempt(int action)
{
    return in(check_exempt, sizeof(check_exempt) / sizeof(check_exempt[0]), action);
}

bool c_core_param_repair(int action, int slot_disp, bool report)
{
    uint8_t *field = c_core_param_field(action, slot_disp);
    return field && repair(PARAM_DICT_TBL[action], field, slot_disp, report);
}

uint8_t *c_core_param_field(int action, int slot_disp)
{
    if (action < 0 || action >= PARAM_ID_COUNT)
        return nullptr;
    const PARAM_DICT_ST &row = PARAM_DICT_TBL[action];
    if (row.type == PARAM_COMMAND)
        return nullptr;
    const PARAM_INDEX_ST &copy = PARAM_INDEX_TBL[PARAM_AREA_TBL[row.area].index];
    if (copy.copies == 1)
        slot_disp = 0;
    else if (slot_disp < 0 || slot_disp >= copy.copies)
        return nullptr;
    return reinterpret_cast<uint8_t *>(last_mem) + copy.base + copy.stride * slot_disp + row.offset;
}

int c_core_parm_cont(int mode, int action, int direction, int slot_disp, GUI_MSG_UNI *param)
{
    if (action < 0 || action >= PARAM_ID_COUNT) {
        printf("\n");
        printf("ERROR! Area missmatch [No.= %d]\n", action);
        return -1;
    }
    const PARAM_DICT_ST &row = PARAM_DICT_TBL[action];
    const PARAM_AREA_ST &area = PARAM_AREA_TBL[row.area];
    if (row.type == PARAM_COMMAND)
        return PARAM_COMMAND;

    // The last id of an area must land on the area's last member.
    if (action == area.lastId && row.offset != area.lastOffset) {
        printf("ERROR! Chk area missmatch [%s]\n", area.name);
        return -1;
    }
    if (mode == PARM_CHECK && c_core_param_check_exempt(action)) {
        if (in(encoder_positions, sizeof(encoder_positions) / sizeof(encoder_positions[0]), action))
            clear_encoder_positions(action);
        return PARAM_COMMAND;
    }
    if (mode == PARM_GUI && action == PARAM_ID_COUNT - 1 && slot_disp == 3 && manage.act_boot_io_phase == 1)
        manage.act_boot_io_phase = 2;

    // An index past the id's copies addresses no field: refused, whoever asks.
    uint8_t *field = c_core_param_field(action, slot_disp);
    if (!field) {
        printf("ERROR! Index out of range [No.= %d, slot_disp=%d]\n", action, slot_disp);
        return -1;
    }
    if (row.type == PARAM_FLOAT)
        return float_field(mode, direction, slot_disp, row, field, param);
    return short_field(mode, direction, slot_disp, row, reinterpret_cast<int16_t *>(field), param);
}
