// The display program's side of the parameter protocol. A get is answered on
// the display's reply queue; a set is stored, shown on the front-panel LEDs,
// handed to its action handler, saved while write-back is on, and releases a
// remote reply that waited for it. The same path finishes the instrument's
// start-up once the display program has read every parameter.

#include "c_core_gui.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_act0_ctl_sys.h"
#include "c_core_cpuif.h"
#include "c_core_init_lastmem.h"
#include "c_core_param.h"
#include "c_core_rem.h"
#include "c_core_usbio.h"
#include "ipc_msg.h"
#include "param_dictionary.h"

namespace {

const int ID_TAB = 15, ID_SHIFT_TAB = 16;
const int ID_WRITE_BACK_OFF = 25, ID_WRITE_BACK_ON = 26;
const int ID_REFRESH = 1176, ID_REFRESH_KAM = 1177;
const int ID_GUI_LAST = 966;

// While the source mode is 0, a line selection applies to all four windows;
// each window then runs the handler of its own mode and board.
enum LineKind { FIELD_CHOICE, LINE_NUMBER };
const int shared_line_ids[2][10] = {
    {681, 755, 822, 1384, 1454, 1496, 1563, 1637, 1685, -1},
    {682, 756, 823, 964, 1385, 1455, 1497, 1564, 1638, 1686},
};

// Handler id per board and display mode (waveform, vector, picture, status); 0: none.
const struct {
    int board;
    int handler[4][2];
} shared_line_handlers[] = {
    {BOARD_SDI, {{681, 682}, {755, 756}, {822, 823}, {0, 964}}},
    {BOARD_CS, {{1384, 1385}, {1454, 1455}, {1496, 1497}, {0, 0}}},
    {BOARD_MPEG, {{1563, 1564}, {1637, 1638}, {1685, 1686}, {0, 0}}},
};

// The kind of line selection of an id, or -1.
int line_kind(int id)
{
    for (int kind = 0; kind < 2; kind++)
        for (int candidate : shared_line_ids[kind])
            if (candidate == id)
                return kind;
    return -1;
}

// The kind of an id that applies to all four windows now, or -1.
int shared_line_kind_of(int id) { return last_mem->lstSystem.sourceMode == 0 ? line_kind(id) : -1; }

int shared_line_handler_of(int window, int kind)
{
    const T_DISPLAY &disp = last_mem->lstPresetData[window].pstDisplay;
    if (disp.inputNo < 0 || disp.inputNo > 3)
        return 0;
    int board = BOARD_TYPE(last_mem->lstBoadId.idSlot[disp.inputNo]);
    // Columns: waveform, vector, picture, status.
    int column;
    if (disp.mode >= 0 && disp.mode <= 2)
        column = disp.mode;
    else if (disp.mode == DISPLAY_MODE_STATUS)
        column = 3;
    else
        return 0;
    for (const auto &h : shared_line_handlers)
        if (h.board == board)
            return h.handler[column][kind];
    return 0;
}

// The index of a message, resolved; -1 when it is out of range.
int resolve_index(int id, int index)
{
    if (id >= 257 && id <= 656) {
        if (index < 0 || index > 3) {
            printf("ERR[%d]:Out of Slot parameter.\n", index);
            return -1;
        }
        return index;
    }
    if (id >= 657 && id <= 662) {
        if (index < 0 || index > 1) {
            printf("ERR[%d]:Out of Slot parameter.\n", index);
            return -1;
        }
        return index;
    }
    // -1 is the current window, which a set of id 10 may have made any
    // number: it is checked like an index the message brings.
    if (index == -1)
        index = last_mem->lstPanel.displayNo;
    if (index < 0 || index > 3) {
        printf("ERR[%d]:Out of Display parameter.\n", index);
        return -1;
    }
    return index;
}

// The display set-up that follows the display program's read of every parameter.
void finish_display_start(void)
{
    manage.act_boot_io_phase = 4;
    printf("[INIT:xga-pll]\n");
    c_core_init_xga_pll();
    ctl_usbkey(-2, 1);
    c_core_disp_wave_ctrl(1);
    c_core_init_persistence();
}

} // namespace

int c_core_gui_shared_line_handler(int window, int id)
{
    int kind = line_kind(id);
    return kind < 0 ? 0 : shared_line_handler_of(window, kind);
}

int send_msg(unsigned short action, short slot_disp, GUI_MSG_UNI *paramp)
{
    GUI_MSG_ST reply;
    memset(&reply, 0, sizeof(reply));
    reply.my_msg_type = 1;
    reply.id = MSGID_GUI;
    reply.action = action;
    reply.getf = 0;
    reply.slot_disp = slot_disp;
    memcpy(&reply.param, paramp, gui_value_bytes(action));
    return msg_send(manage.msgid_gui, reply);
}

int interpret_gui(GUI_MSG_ST *msg)
{
    int id = msg->action;
    if (id >= PARAM_ID_COUNT) {
        printf("ERR[%d]:Out of action parameter.\n", id);
        return -1;
    }
    // The end of a key operation carries its key's code, which is no stored
    // value: the store keeps the end as it always has.
    const short ended_key = id == ID_WRITE_BACK_ON ? msg->param.sht_par : 0;
    if (id == ID_WRITE_BACK_ON)
        msg->param.sht_par = 0;
    int index = resolve_index(id, msg->slot_disp);
    if (index < 0)
        return -1;
    int line_kind = shared_line_kind_of(id);
    GUI_MSG_UNI cell;
    memset(&cell, 0, sizeof(cell));
    memcpy(&cell, &msg->param, 4);

    if (msg->getf != 0) {
        c_core_parm_cont(PARM_GUI, id, msg->getf, index, &cell);
        send_msg((unsigned short)id, (short)index, &cell);
        return 0;
    }

    // What the set replaces, put back should the store not be saved.
    GUI_MSG_UNI before[4];
    memset(before, 0, sizeof(before));
    for (int w = 0; w < 4; w++)
        if (line_kind >= 0 || w == index)
            c_core_parm_cont(PARM_GUI, id, 1, w, &before[w]);
    int type = PARAM_COMMAND;
    if (line_kind < 0) {
        type = c_core_parm_cont(PARM_GUI, id, 0, index, &cell);
    } else {
        for (int w = 0; w < 4; w++)
            type = c_core_parm_cont(PARM_GUI, id, 0, w, &cell);
    }

    if (manage.act_boot_io_phase == 2) {
        finish_display_start();
        return 0;
    }

    if (id != ID_REFRESH && id != ID_REFRESH_KAM && id != ID_WRITE_BACK_ON) {
        lcd_auto_off_init();
        int count = 1;
        if (id == ID_TAB || id == ID_SHIFT_TAB) {
            if (msg->param.sht_par <= 0)
                msg->param.sht_par = 1;
            count = msg->param.sht_par;
        }
        ctl_usbkey(id, count);
    }

    if (line_kind < 0) {
        interpret_act((uint16_t)id, (short)index, &msg->param);
    } else {
        for (int w = 0; w < 4; w++) {
            int handler = shared_line_handler_of(w, line_kind);
            if (handler)
                interpret_act((uint16_t)handler, (short)w, &msg->param);
        }
    }

    // The store's check leaves some ids alone; a set of one is checked by
    // itself against the id's range, as the check does every other set.
    if (type != PARAM_COMMAND && line_kind < 0 && c_core_param_check_exempt(id))
        c_core_param_repair(id, index, true);

    // The display program's key operation began or ended (its key's code
    // with the end), whether or not the store's save below succeeds.
    if (id == ID_WRITE_BACK_OFF || id == ID_WRITE_BACK_ON)
        c_core_rem_key_operation(id, ended_key);
    if (id == ID_WRITE_BACK_OFF)
        manage.enable_lastmemory = 0;
    if (id == ID_WRITE_BACK_ON) {
        manage.enable_lastmemory = 1;
        type = PARAM_SHORT;  // counts as a stored value: the store is saved once
    }

    if (type != PARAM_COMMAND && manage.enable_lastmemory == 1) {
        // A check that repaired a bad field (-2) has done its job: the
        // repaired store is saved like any other.
        if (c_core_last_memory_check() == -1) {
            printf("ERROR!!:last memory Check Not Complete.\n");
            return -1;
        }
        // A set whose save fails is put back, saved so, and shown again by
        // the display program (as a change made behind its back): what the
        // store holds after a restart is what is shown. The end of a key
        // operation saves the sets made during it, which stay.
        const bool put_back = id != ID_WRITE_BACK_ON && type != PARAM_COMMAND;
        if (!c_core_last_memory_save([&] {
                if (!put_back)
                    return;
                for (int w = 0; w < 4; w++)
                    if (line_kind >= 0 || w == index)
                        c_core_parm_cont(PARM_GUI, id, 0, w, &before[w]);
                manage.remote_gui_enum = (uint32_t)id;
                manage.remote_gui_slot_disp = (uint32_t)index;
                manage.remote_gui_refresh = 1;
                c_core_rem_enum_func_gui();
            }))
            return -1;
    }

    c_core_rem_return_msg(id, manage.id_remote_snmp);

    if (manage.rmt_start_up == 0 && id == ID_GUI_LAST && index == 3) {
        sleep(1);
        manage.rmt_start_up = 1;
        printf("[INIT:GUI-LAST]\n");
    }
    return 0;
}
