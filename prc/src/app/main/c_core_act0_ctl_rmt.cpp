// The parallel remote connector of the CPU-interface board, polled every
// interval: preset recall by number, unit and channel keys, the loudness
// chart lines and, in edition 10, the commands of a camera control unit; and
// the four alarm outputs, driven from the error state of the inputs. Every
// input line is active low.

#include "c_core_act0_ctl_rmt.h"

#include <cstdio>

#include "QD_Recall.h"
#include "audio_data.h"
#include "c_core.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_act1_sdi_qvb.h"
#include "c_core_cpuif.h"
#include "c_core_init.h"
#include "c_core_usbio.h"
#include "error_table.h"

namespace {

const int REMOTE_UNIT_1 = 0x10;    // unit keys on bits 4-7
const int REMOTE_LOUD_CLEAR = 0x40;
const int REMOTE_LOUD_RUN = 0x80;
const int REMOTE_CCU_STROBE = 0x200;
const int REMOTE_CH_A = 0x400, REMOTE_CH_B = 0x800;
const int CCU_COMMAND = 0x3F;

const short KEY_UNIT_1 = 17, KEY_CH_A = 76, KEY_CH_B = 77;  // keys injected
const uint16_t ID_PRESET_RECALL = 114, ID_CCU_LAYOUT = 102; // parameters announced as changed
const int EDITION_CCU = 10, EDITION_NET_Q_ALARM = 2;

// Loudness chart flag bits.
const uint8_t CHART_RUNNING = 0x01, CHART_CLEAR = 0x04;

// Preset lines and the highest number accepted, by `interfaceBitSelect`
// (the last row serves mode 0 and any other value).
struct RECALL_MODE {
    int lines;
    int max;
};
const RECALL_MODE RECALL_MODES[] = {{0xFF, 60}, {0x0F, 16}, {0x3F, 60}};

// CCU commands that show one waveform window; -1 leaves the field as it is.
struct CCU_SINGLE {
    int command;
    int16_t displayCh, overlaySel, clrMatrix, clrYrgb;
};
const CCU_SINGLE CCU_SINGLE_TBL[] = {
    {1, 0, 0, 2, 1},  {2, 1, 0, 2, 1},  {4, 2, 0, 2, 1},  {8, 3, 0, 2, 1},  {16, 4, 0, 2, 1},
    {32, 5, 0, 2, 1}, {33, 6, 0, 2, 1}, {34, 6, 1, 2, -1}, {36, 6, 1, 0, -1},
};

// CCU commands that set up all four windows: input, link and mode of each.
struct CCU_QUAD_WINDOW {
    int16_t inputNo, inputCh, mode40, mode48;
};
const CCU_QUAD_WINDOW CCU_QUAD_TBL[4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 0}};

// Register bit of alarm outputs 1-4.
const int ALARM_BIT[4] = {0x2, 0x8, 0x1, 0x4};

bool asserted(int word, int bit) { return (word & bit) == 0; }

uint8_t &chart_flag() { return reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud)->chart.flag.all; }

int mode() { return last_mem->lstSystem.interfaceBitSelect; }

// Announces one remote change to the display program and sets the hardware
// up for it.
void announce(uint16_t action)
{
    manage.comm->param[0].action = action;
    manage.comm->param[0].slot_disp = 0;
    manage.comm->param[1].action = PARM_CHG_FREE;
    ctl_usbkey(USBKEY_ACT_REMOTE_CHANGE, 0);
}

// Acts on a change of `bit` against its last-seen copy; true when the line
// is now asserted.
bool pressed(int &copy, int bit)
{
    const int in = manage.iio_00_bak;
    if (((in ^ copy) & bit) == 0)
        return false;
    copy = in;
    return asserted(in, bit);
}

int unit_key(int k, int &copy)
{
    if (!pressed(copy, REMOTE_UNIT_1 << (k - 1)))
        return 0;
    const int w = last_mem->lstPanel.displayNo;
    if (w >= 0 && w <= 3 && last_mem->lstPresetData[w].pstDisplay.inputNo == k - 1)
        return 0;
    c_core_set_panel_key((short)(KEY_UNIT_1 + k - 1));
    return 0;
}

// The units an alarm output watches: 0-3 that unit, any other value all four.
bool unit_chosen(int unit, int x) { return unit < 0 || unit > 3 || unit == x; }

// Units and links (0 A, 1 B, otherwise either) an alarm output watches, as
// a mask of status bits.
int alarm_mask(int unit, int link)
{
    int mask = 0;
    for (int x = 0; x < 4; x++)
        if (unit_chosen(unit, x)) {
            if (link != 1)
                mask |= 1 << (2 * x);
            if (link != 0)
                mask |= 1 << (2 * x + 1);
        }
    return mask;
}

// Alarm output 4 of edition 2: a chosen unit and link has a signal and Net-Q
// trigger Q1 in the last second.
bool net_q_alarm(int mask)
{
    if (!manage.shmaddr_err)
        return false;
    const T_ERROR_TABLE &e = *reinterpret_cast<const T_ERROR_TABLE *>(manage.shmaddr_err);
    for (int x = 0; x < 4; x++)
        for (int y = 0; y < 2; y++)
            if ((mask & (1 << (2 * x + y))) && !e.tErrorDetect1s[x][y].error.bit.sdiSignal &&
                e.tQ_CountError1s[x][y].countQ.bit.q1)
                return true;
    return false;
}

// Alarm output 4 of the other editions: a chosen unit's cue alarm (0 link
// A, 1 link B, otherwise any of the three) holds. Firing takes the latched
// alarms of every chosen unit and cue.
bool cue_alarm(int unit, int cue)
{
    auto chosen = [&](int x, int k) { return unit_chosen(unit, x) && (cue == k || cue < 0 || cue > 1); };
    bool fire = false;
    for (int x = 0; x < 4; x++)
        for (int k = 0; k < 3; k++)
            if (chosen(x, k) && qvbAlarm[x][k] == 1)
                fire = true;
    if (fire)
        for (int x = 0; x < 4; x++)
            for (int k = 0; k < 3; k++)
                if (chosen(x, k))
                    qvbAlarmFlag[x][k] = 0;
    return fire;
}

// The connector word. A value one read gave may not be the device's: an
// unasked answer can pass for a read's answer (docs/usbio.md). So the
// functions act only on a word that two reads in a row gave: 1 when this
// read agrees with the one before (the word taken into iio_00_bak), 0 when
// it does not, -1 when it failed. A line held for two polls (32 ms) is
// taken; a stray value costs two polls without action and is never acted
// on, unless two strays in a row bring the same word.
int read_inputs()
{
    uint32_t v;
    if (io_read(IO_AREA_DIRECT_RD, IIO_INPUT, 2, &v, 0) < 0) {
        printf("ERROR!:c_core_get_para_remote()\n");
        return -1;
    }
    const bool agreed = (int)v == manage.iio_00_last_read;
    manage.iio_00_last_read = (int)v;
    if (!agreed)
        return 0;
    manage.iio_00_bak = (int)v;
    return 1;
}

} // namespace

int c_core_conf_rmt_sel(void)
{
    switch (mode()) {
    case 0:
        printf("c_core_init:REMOTE SELECT = Recall\n");
        return usbio_wr_rmt_rcl();
    case 2:
        printf("c_core_init:REMOTE SELECT = Recall and Loudness\n");
        return usbio_wr_rmt_rcl();
    default:
        printf("c_core_init:REMOTE SELECT = Unit Select\n");
        return usbio_wr_rmt_unt();
    }
}

int c_core_get_para_remote(void)
{
    const bool list_free = manage.comm->param[0].action == PARM_CHG_FREE;
    if (manage.so_select == EDITION_CCU) {
        const int taken = read_inputs();
        if (taken < 0)
            return -1;
        if (taken && list_free)
            c_core_get_ccu_remote_command();
    } else if (manage.rmt_start_up == 1) {
        const int taken = read_inputs();
        if (taken < 0)
            return -1;
        if (!taken)
            return 0;
        if (list_free)
            c_core_get_para_remote_pst();
        if (mode() == 1) {
            c_core_get_para_remote_unit_1();
            c_core_get_para_remote_unit_2();
            c_core_get_para_remote_unit_3();
            c_core_get_para_remote_unit_4();
        } else if (mode() == 2) {
            c_core_get_para_remote_loudness_clear();
        }
    }
    if (manage.rmt_start_up == 1) {
        c_core_get_para_remote_ch_a();
        c_core_get_para_remote_ch_b();
    }
    return 0;
}

int c_core_get_para_remote_pst(void)
{
    const int m = mode();
    const RECALL_MODE &rm = RECALL_MODES[m == 1 || m == 2 ? m : 0];
    const int in = manage.iio_00_bak;
    if (((in ^ manage.iio_00_rem_bak) & rm.lines) == 0)
        return 0;
    manage.iio_00_rem_bak = in;

    const int lines = ~in & rm.lines;
    int n = 0;
    if (last_mem->lstSystem.interfaceRemote == 1)
        n = lines;
    else
        for (int b = 7; b >= 0 && n == 0; b--)
            if (lines & (1 << b))
                n = b + 1;
    if (n < 1 || n > rm.max) {
        printf("BAD REMOTE No.= %d\n", n);
        return -1;
    }
    // The name is c_core's own: the hand-over name in the shared control
    // area belongs to the display program until it sends its command.
    char name[16];
    snprintf(name, sizeof(name), "%d.ktg", n - 1);
    printf("manage.comm->pstName=%s\n", name);
    if (RecallLoad(name) == -1)
        return -1;
    announce(ID_PRESET_RECALL);
    return c_core_hard_reset();
}

int c_core_get_para_remote_unit_1(void) { return unit_key(1, manage.iio_00_unit_1_bak); }
int c_core_get_para_remote_unit_2(void) { return unit_key(2, manage.iio_00_unit_2_bak); }
int c_core_get_para_remote_unit_3(void) { return unit_key(3, manage.iio_00_unit_3_bak); }
int c_core_get_para_remote_unit_4(void) { return unit_key(4, manage.iio_00_unit_4_bak); }

int c_core_get_para_remote_ch_a(void)
{
    if (pressed(manage.iio_00_ch_a_bak, REMOTE_CH_A))
        c_core_set_panel_key(KEY_CH_A);
    return 0;
}

int c_core_get_para_remote_ch_b(void)
{
    if (pressed(manage.iio_00_ch_b_bak, REMOTE_CH_B))
        c_core_set_panel_key(KEY_CH_B);
    return 0;
}

int c_core_get_para_remote_loudness_clear(void)
{
    if (pressed(manage.iio_00_rem_bak, REMOTE_LOUD_CLEAR))
        chart_flag() |= CHART_CLEAR;
    return 0;
}

int c_core_get_para_remote_loudness_trigger(short slot)
{
    if (slot < 0 || slot > 3 || mode() != 2)
        return 0;
    T_AUDIO_CONFIG &cfg = last_mem->lstConfigInput[slot].pstAudConfig;
    if (cfg.audLoudTrigger != 1)
        return 0;
    const int in = manage.iio_00_bak;
    if (asserted(in, REMOTE_LOUD_RUN)) {
        cfg.chartActive = 1;
        chart_flag() |= CHART_RUNNING;
    } else {
        cfg.chartActive = 0;
        chart_flag() &= (uint8_t)~CHART_RUNNING;
    }
    if ((in ^ manage.iio_00_rem_bak) & REMOTE_LOUD_RUN)
        manage.iio_00_rem_bak = in;
    return 0;
}

int c_core_get_ccu_remote_command(void)
{
    const int in = manage.iio_00_bak;
    if (!asserted(in, REMOTE_CCU_STROBE))
        return 0;
    manage.iio_00_rem_bak = in;
    const int c = in & CCU_COMMAND;

    T_PANEL &panel = last_mem->lstPanel;
    const CCU_SINGLE *single = nullptr;
    for (const CCU_SINGLE &row : CCU_SINGLE_TBL)
        if (row.command == c)
            single = &row;
    if (single) {
        PRESET_DATA_ST &w = last_mem->lstPresetData[0];
        panel.displayNo = 0;
        w.pstDisplay.inputNo = 0;
        w.pstWfm.inputCh = 0;
        w.pstDisplay.mode = 0;
        w.pstWfm.spSingle = 0;
        panel.displayMultiSel = 1;
        w.pstWfm.displayCh = single->displayCh;
        w.pstWfm.overlaySel = single->overlaySel;
        w.pstWfm.clrMatrix = single->clrMatrix;
        if (single->clrYrgb >= 0)
            w.pstWfm.clrYrgb = single->clrYrgb;
    } else if (c == 40 || c == 48) {
        panel.displayNo = 0;
        for (int i = 0; i < 4; i++) {
            PRESET_DATA_ST &w = last_mem->lstPresetData[i];
            w.pstDisplay.inputNo = CCU_QUAD_TBL[i].inputNo;
            w.pstWfm.inputCh = CCU_QUAD_TBL[i].inputCh;
            w.pstDisplay.mode = c == 40 ? CCU_QUAD_TBL[i].mode40 : CCU_QUAD_TBL[i].mode48;
            w.pstWfm.displayCh = 0;
            w.pstWfm.overlaySel = 1;
            w.pstWfm.clrMatrix = 0;
        }
        panel.displayMultiSel = 1;
        last_mem->lstPresetData[0].pstWfm.spSingle = 3;
    } else {
        printf("BAD REMOTE COMAND = %d\n", c);
        return -1;
    }
    panel.presetMode = 2;
    announce(ID_CCU_LAYOUT);
    panel.presetMode = 0;
    return c_core_hard_reset();
}

int c_core_rmt_err_out(unsigned short status)
{
    const T_SYSTEM &s = last_mem->lstSystem;
    int v = 0;
    for (int i = 0; i < 4; i++) {
        const int mask = alarm_mask(s.alarmUnit[i], s.alarmAb[i]);
        bool fire;
        if (i < 3)
            fire = (status & mask) != 0;
        else if (manage.so_select == EDITION_NET_Q_ALARM)
            fire = net_q_alarm(mask);
        else
            fire = cue_alarm(s.alarmUnit[i], s.alarmAb[i]);
        if (fire)
            v |= ALARM_BIT[i];
    }
    if (s.interfacePolarity != 0)
        v = ~v;
    const int out = (manage.iio_02_bak & ~0xF) | (v & 0xF);
    uint32_t w = (uint32_t)out & 0xFFFF;
    if (io_write(IO_AREA_DIRECT_WR, IIO_ALARM, 2, &w, 0) < 0) {
        printf("ERROR!:c_core_rmt_err_out()\n");
        return -1;
    }
    manage.iio_02_bak = out;
    manage.error_beep = (uint8_t)(status & 0xFF);
    return 0;
}
