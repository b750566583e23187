// c_core, the control process: start-up, the one message loop, and the 16 ms
// tick that drives every periodic job.
//
// c_core is a single thread. It blocks on its inbox (queue 1), takes one
// message at a time and hands it to the interpreter of its kind. Each id-7
// message from the USB I/O helpers is one 16 ms tick; there is no other timer,
// so when the interval transfers stop the periodic jobs stop too.

#include "c_core.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/sem.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "QD_Error.h"
#include "QD_SoSelect.h"
#include "QD_closed_caption_sub.h"
#include "audio_data.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_act0_ctl_rmt.h"
#include "c_core_act0_ctl_sys.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act2_aud_sub1.h"
#include "c_core_act3_eye.h"
#include "c_core_act4_cs.h"
#include "c_core_act4_cs_sub1.h"
#include "c_core_act5_mpeg.h"
#include "c_core_cap.h"
#include "c_core_gui.h"
#include "c_core_init.h"
#include "c_core_ipc.h"
#include "c_core_rem.h"
#include "c_core_rmtpnl.h"
#include "c_core_snmp.h"
#include "c_core_usbio.h"
#include "file_replace.h"
#include "ipc_keys.h"
#include "ipc_msg.h"

MAIN_MNG_ST manage;
LAST_MEMORY_ST *last_mem;
MSG_BUF msg;
volatile sig_atomic_t keep_going = 1;
pid_t c_core_pid;

uint32_t count_48ms, count_112ms, count_304ms, count_992ms, count_30000ms, count_180000ms;
uint32_t count_audioChart_2min, count_audioChart_10min, count_audioChart_30min,
    count_audioChart_1hour, count_audioChart_2hour, count_audioChart_6hour,
    count_audioChart_12hour, count_audioChart_24hour;

WK_ADV7180RST wk_adv7180rst[4];
uint16_t slot_ivl[8][62];
int16_t ctConnect = 2500;
int32_t count_eye_4sec;

namespace {

const char USBIO_NODE[] = "/work/usbio_Control";

// Tick counts of the jobs whose period is told in time.
const uint32_t TICKS_180S = 11250;
const int16_t CONNECT_WATCH_LIMIT = 2500;
const int32_t EYE_SETTLE_TICKS = 375;

int configured_type(int slot) { return BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]); }
int real_type(int slot) { return BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]); }

// The first input slot configured with the audio unit with the loudness processor, or -1.
int loudness_slot(void)
{
    for (int slot = 0; slot < 4; slot++)
        if (configured_type(slot) == BOARD_AUDIO_LOUD)
            return slot;
    return -1;
}

uint8_t &chart_flag(void) { return reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud)->chart.flag.all; }

// Whether one of the windows on view shows the lip-sync status page.
bool lipsync_page_shown(void)
{
    const T_PANEL &panel = last_mem->lstPanel;
    int first, last;
    if (panel.displayMultiSel == 1)
        first = last = panel.displayNo;
    else if (panel.displayMultiMode != 0)
        first = 0, last = 3;
    else if (panel.displayNo == 0 || panel.displayNo == 1)
        first = 0, last = 1;
    else
        first = 2, last = 3;
    for (int w = first; w <= last && w >= 0 && w < 4; w++) {
        const PRESET_DATA_ST &win = last_mem->lstPresetData[w];
        if (win.pstDisplay.mode == DISPLAY_MODE_STATUS && win.pstStatSdi.statusMode == STATUS_MODE_LIPSYNC)
            return true;
    }
    return false;
}

} // namespace

// Eye settling time: the eye measurement's flag rises 377 ticks after a
// restart on the newer eye units; the first-generation unit is always settled.
void tick_eye_timer(void)
{
    COMM_ST *comm = manage.comm;
    if (GetRealIdSearchInputSlot(BOARD_EYE2) || GetRealIdSearchInputSlot(BOARD_3G_EYE)) {
        if (comm->eye_4sec_clear) {
            count_eye_4sec = 0;
            comm->eye_4sec_clear = 0;
        }
        if (comm->eye_4sec_flag)
            count_eye_4sec = 0;
        else if (count_eye_4sec > EYE_SETTLE_TICKS)
            comm->eye_4sec_flag = 1;
        count_eye_4sec++;
    } else if (GetRealIdSearchInputSlot(BOARD_EYE)) {
        comm->eye_4sec_flag = 1;
    }
}

void tick_48ms(void)
{
    int slot = loudness_slot();
    if (slot >= 0)
        c_core_act_aud_set_loudness_flag_check(slot);
}

void tick_112ms(void)
{
    int slot = loudness_slot();
    if (slot < 0)
        return;
    if (chart_flag() & 0x04) {
        c_core_act_aud_init_chart_allData(slot);
    } else if (chart_flag() & 0x01) {
        chart_flag() &= ~0x08;
        c_core_act_aud_chart_buffering(slot);
    }
}

void tick_chart(void)
{
    int slot = loudness_slot();
    if (slot >= 0 && (chart_flag() & 0x01))
        c_core_act_aud_chart_main(slot);
}

void tick_304ms(void)
{
    interval300ms();
    c_core_act_sdi_com_extref_60p();
    // The shortcut LED of the KT6210 steps on for a few ticks after a shortcut key.
    if (manage.comm->model == 1 && manage.shortcut_led_count != 0) {
        if (manage.shortcut_led_count >= 1 && manage.shortcut_led_count <= 4) {
            ctl_usbkey(256, 1);
            manage.shortcut_led_count++;
        } else {
            manage.shortcut_led_count = 0;
        }
    }
}

void tick_992ms(void)
{
    lcd_auto_off_check();
    c_core_rem_reply_watch();
    bool audio = false;
    for (int slot = 0; slot < 4; slot++)
        if (configured_type(slot) == BOARD_AUDIO_LOUD || configured_type(slot) == BOARD_AUDIO)
            audio = true;
    bool lipsync = audio && lipsync_page_shown();
    for (int slot = 0; slot < 4; slot++) {
        if (lipsync && real_type(slot) == BOARD_SDI)
            c_core_act_sdi_check_lipsync(slot);
        if (configured_type(slot) == BOARD_MPEG)
            c_core_act_mpeg_control_main(slot);
    }
    if (last_mem->lstSystem.error_beep == 0 && manage.error_beep)
        error_beep();
}

void tick_30s(void) { fan_status(); }
void tick_180s(void) { sys_clk_adj(); }
void tick_para_remote(void) { c_core_get_para_remote(); }

// One step per tick of the composite decoder reset that a composite unit asked
// for; the whole sequence takes about 1.6 s.
void tick_adv7180_reset(void)
{
    for (int slot = 0; slot < 4; slot++) {
        if (configured_type(slot) != BOARD_CS || manage.adv7180reset[slot] != ADV7180_RESET_REQUEST)
            continue;
        WK_ADV7180RST &wk = wk_adv7180rst[slot];
        csInitMode = 1;
        if (wk.flag == 0) {
            wk.flag = 1;
            c_core_act_cs_adv7180_cnt_nrst(slot, 1);
            wk.count = 0;
        } else if (wk.count == 0) {
            c_core_act_cs_adv7180_cnt_nrst(slot, 0);
            c_core_act_cs_srst(slot, 1);
            c_core_act_cs_srst(slot, 0);
            wk.count = 1;
        } else if (++wk.count > 100) {
            manage.adv7180reset[slot] = ADV7180_RESET_IDLE;
            wk.flag = 0;
        }
        csInitMode = 0;
    }
}

namespace {

// Message handlers by id; a received message is decoded into its own record.
template <class R, int (*Handler)(R *)>
void handle_as(const MSG_BUF &m)
{
    R rec;
    msg_decode(m, rec);
    Handler(&rec);
}

void handle_usbio_event(const MSG_BUF &m)
{
    handle_as<IO_SND_MSG_ST, interpret_usbio>(m);
    c_core_tick();
}

const struct {
    uint16_t id;
    void (*handle)(const MSG_BUF &);
} dispatch_tbl[] = {
    {MSGID_GUI, handle_as<GUI_MSG_ST, interpret_gui>},
    {MSGID_REMOTE, handle_as<REM_MSG_ST, interpret_rem>},
    {MSGID_SNMP, handle_as<REM_MSG_ST, interpret_rem>},
    {MSGID_USBIO_REPLY, handle_as<IO_SND_MSG_ST, interpret_usbio>},
    {MSGID_USBIO_EVENT, handle_usbio_event},
    {MSGID_USBMEM, handle_as<USBMEM_MSG_ST, interpret_usbmem>},
    {MSGID_USBFILE, handle_as<USBFILE_MSG_ST, interpret_usbfile>},
    {MSGID_RMTPNL, handle_as<REM_MSG_ST, interpret_rmtpnl>},
};

// Remote-panel connection watch, after every message: the flag rises with a
// remote-panel message and drops 2500 messages later.
void connection_watch(uint16_t id)
{
    COMM_ST *comm = manage.comm;
    if (id == MSGID_RMTPNL && comm->r01ConnectionFlag == 0) {
        comm->r01ConnectionFlag = 1;
        ctConnect = 0;
    }
    if (comm->r01ConnectionFlag == 1 && ++ctConnect > CONNECT_WATCH_LIMIT) {
        ctConnect = CONNECT_WATCH_LIMIT;
        comm->r01ConnectionFlag = 0;
    }
}

int init_semaphore(int semid, const char *error, int (*op)(int, int))
{
    unsigned short one = 1;
    union semun {
        int val;
        struct semid_ds *buf;
        unsigned short *array;
    } arg;
    arg.array = &one;
    if (semctl(semid, 0, SETALL, arg) < 0) {
        perror(error);
        return -1;
    }
    op(-1, SEM_UNDO);
    op(1, SEM_UNDO);
    return 0;
}

void probe_usbio_device(void)
{
    int fd = open(USBIO_NODE, O_RDWR);
    if (fd < 0) {
        printf("USB_IO:USB-I/O OPEN ERROR\n");
        c_core_sub_cpu_conf();
        c_core_shell("reboot");
        return;
    }
    printf("USB_IO:USB-I/O fd = %x\n", fd);
    close(fd);
}

// The folders c_core writes its files in whole (file_replace.h): what a
// kill or a power cut left under the writer's temporary names goes at start.
const char *const WRITTEN_FOLDERS[] = {
    "/tmp", "/mnt/pst/PST", "/etc", "/etc/network", "/etc/snmp", "/var/lib/snmp", "/var/root",
    "/var/www", "/mnt/ext/BMP", "/mnt/ext/PST", "/mnt/ext/LOG", "/mnt/ext/LOUDNESS",
};

} // namespace

// Start-up up to the main loop; -1 when c_core cannot run.
int c_core_start_up(void)
{
    c_core_pid = getpid();
    printf("c_core pid = %x\n", c_core_pid);
    for (const char *folder : WRITTEN_FOLDERS)
        remove_left_temp_names(folder);

    if (c_core_ipc_init(0) < 0) {
        printf("<1>c_core:IPC INITIALIZE ERROR.(BODY)\n");
        return -1;
    }
    last_mem = reinterpret_cast<LAST_MEMORY_ST *>(manage.shmaddr_last_preset + SHM_BLOCK_HEADER);
    c_core_driver_check();

    if (init_semaphore(manage.semid_main_gui, "semctl_main_gui", sem_main_gui) < 0 ||
        init_semaphore(manage.semid_main_io, "semctl_main_io", sem_main_io) < 0)
        return -1;
    if (c_core_ipc_init(1) < 0) {
        printf("<1>c_core:IPC INITIALIZE ERROR.(DUMMY)\n");
        return -1;
    }

    manage.eye_eye_enable = 0;
    manage.eye_jitter_enable = 0;
    manage.remote_gui_refresh = 0;
    for (PARM_CHG_ST &p : manage.comm->param)
        p.action = PARM_CHG_FREE;
    manage.remote_slot_number = 0;
    c_core_rem_reply_reset();
    manage.remote_gui_enum = REMOTE_GUI_NONE;
    manage.remote_usbio_enable = 0;
    manage.remote_capture_enable = 0;
    manage.comm->webKeyCounter = 0;

    StatusErrorInit();
    for (short w = 0; w < 4; w++) {
        CcRegInit(w);
        CcMapCcMemoryInit(w);
    }
    c_core_tick_counters_init();
    for (int slot = 0; slot < 4; slot++) {
        manage.adv7180reset[slot] = ADV7180_RESET_IDLE;
        wk_adv7180rst[slot].flag = 0;
    }

    probe_usbio_device();
    c_core_cap_usbfile_start();
    InitSoSelect();
    manage.so_select = GetSoSelect();
    printf("c_core:RUN MAIN LOOP.\n");

    memset(manage.comm->lipSync, 0, sizeof(manage.comm->lipSync));
    count_audioChart_2min = count_audioChart_10min = count_audioChart_30min = 0;
    count_audioChart_1hour = count_audioChart_2hour = count_audioChart_6hour = 0;
    count_audioChart_12hour = count_audioChart_24hour = 0;
    manage.comm->eye_4sec_flag = 0;
    manage.comm->eye_4sec_clear = 0;
    return 0;
}


namespace {

// The messages taken from the inbox and not yet handled, each with its place
// in the order of arrival: the USB I/O side's events (the ticks), the display
// program's and the others apart, and among the display program's the sets
// its answer to a remote change is made of (key operation start and end,
// recall); at most INBOX_HELD in all.
struct Taken {
    uint64_t place;
    MSG_BUF m;
};
std::deque<Taken> tick_taken, display_taken, answer_taken, other_taken;
uint64_t taken_count;
// About 18 MB: minutes of a display side that sends more than c_core handles.
const size_t INBOX_HELD = 65536;
// While more display messages than this wait, the others go first.
const size_t DISPLAY_AHEAD = 64;
// The display program answers a remote change with one key operation (25 ...
// 26) and, for most parameters, a recall (114) inside it.
const uint16_t ANSWER_IDS[] = {25, 26, 114};

uint16_t id_of(const MSG_BUF &m)
{
    uint16_t id;
    memcpy(&id, m.body, sizeof(id));
    return id;
}

std::deque<Taken> &queue_of(const MSG_BUF &m)
{
    if (id_of(m) == MSGID_USBIO_EVENT)
        return tick_taken;
    if (id_of(m) != MSGID_GUI)
        return other_taken;
    GUI_MSG_ST g;
    msg_decode(m, g);
    for (uint16_t id : ANSWER_IDS)
        if (g.getf == 0 && g.action == id)
            return answer_taken;
    return display_taken;
}

// The display queue whose front came first.
std::deque<Taken> &earlier(std::deque<Taken> &a, std::deque<Taken> &b)
{
    if (a.empty())
        return b;
    return b.empty() || a.front().place < b.front().place ? a : b;
}

} // namespace

void c_core_reset(void)
{
    c_core_ipc_detach();
    memset(&manage, 0, sizeof(manage));
    c_core_rem_reply_reset();  // no remote reply or key of the last run waits
    last_mem = nullptr;
    keep_going = 1;
    c_core_tick_counters_init();
    count_eye_4sec = 0;
    memset(wk_adv7180rst, 0, sizeof(wk_adv7180rst));
    memset(slot_ivl, 0, sizeof(slot_ivl));
    ctConnect = CONNECT_WATCH_LIMIT;
    free(loudBuf.elem);
    loudBuf = ST_LOUDNESS_BUFFER{};
    cs_cal_read = false;
    snmp_trap_reset();
    c_core_act_sdi_dump_forget();
    tick_taken.clear();
    display_taken.clear();
    answer_taken.clear();
    other_taken.clear();
}

// The jobs of one tick, in the order they run.
const TICK_JOB c_core_tick_jobs[] = {
    {nullptr, 0, tick_eye_timer},
    {&count_48ms, 2, tick_48ms},
    {&count_112ms, 6, tick_112ms},
    {nullptr, 0, tick_chart},
    {&count_304ms, 18, tick_304ms},
    {&count_992ms, 61, tick_992ms},
    {&count_30000ms, 1874, tick_30s},
    {&count_180000ms, TICKS_180S - 1, tick_180s},
    {nullptr, 0, tick_para_remote},
    {nullptr, 0, tick_adv7180_reset},
};
const int c_core_tick_job_count = sizeof(c_core_tick_jobs) / sizeof(c_core_tick_jobs[0]);

// All counters start at 0 except the 180-second one, so that the clock job
// runs on the very first tick.
void c_core_tick_counters_init(void)
{
    count_48ms = count_112ms = count_304ms = count_992ms = count_30000ms = 0;
    count_180000ms = TICKS_180S;
}

void c_core_tick_run(const TICK_JOB *jobs, int count)
{
    for (int i = 0; i < count; i++) {
        const TICK_JOB &job = jobs[i];
        if (job.counter) {
            if (++*job.counter <= job.threshold)
                continue;
            *job.counter = 0;
        }
        job.run();
    }
}

void c_core_tick(void)
{
    // The loudness chart's counters are compared and reset by the chart jobs.
    count_audioChart_2min++;
    count_audioChart_10min++;
    count_audioChart_30min++;
    count_audioChart_1hour++;
    count_audioChart_2hour++;
    count_audioChart_6hour++;
    count_audioChart_12hour++;
    count_audioChart_24hour++;
    c_core_tick_run(c_core_tick_jobs, c_core_tick_job_count);
}


int c_core_inbox_next(int qid, MSG_BUF &m)
{
    // Everything waiting is taken. The USB I/O side's events go first: the
    // input helper places the next interval block only after c_core took
    // this one, so a tick that waited behind anything would slow the ticks
    // down to the pace of what it waited for. The other messages are handled
    // in the order they came, but while more than DISPLAY_AHEAD display
    // messages wait, every other message goes first: remote and SNMP
    // requests never wait behind more than that many, however fast the
    // display side sends. While a remote reply waits for the display
    // program's answer, the sets the answer is made of go ahead of the other
    // display messages, in their own order, so that the reply does not wait
    // behind a flood either.
    for (;;) {
        const size_t held = tick_taken.size() + display_taken.size() + answer_taken.size() + other_taken.size();
        if (held >= INBOX_HELD)
            break;
        if (msg_receive_buf(qid, m, held == 0 ? 0 : IPC_NOWAIT) < 0) {
            if (errno == ENOMSG)
                break;
            return -1;
        }
        queue_of(m).push_back({taken_count++, m});
    }
    std::deque<Taken> &display = earlier(display_taken, answer_taken);
    const size_t display_held = display_taken.size() + answer_taken.size();
    std::deque<Taken> *from = &display;
    if (!tick_taken.empty())
        from = &tick_taken;
    else if (!other_taken.empty() && (display.empty() || display_held > DISPLAY_AHEAD ||
                                      other_taken.front().place < display.front().place))
        from = &other_taken;
    else if (!answer_taken.empty() && c_core_rem_reply_waits())
        from = &answer_taken;
    m = from->front().m;
    from->pop_front();
    return 0;
}

void c_core_dispatch(const MSG_BUF &m)
{
    const uint16_t id = id_of(m);
    for (const auto &d : dispatch_tbl)
        if (d.id == id) {
            d.handle(m);
            break;
        }
    connection_watch(id);
    c_core_cap_usbfile_watch();
}

double gettimeofday_sec(void)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return tv.tv_sec + tv.tv_usec * 0.000001;
}

int c_core_shell(const char *command)
{
    fflush(stdout);
    return system(command);
}

pid_t c_core_spawn(const char *const argv[])
{
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], const_cast<char *const *>(argv));
        _exit(127);
    }
    return pid;
}

int c_core_run(const char *const argv[])
{
    const pid_t pid = c_core_spawn(argv);
    if (pid < 0)
        return -1;
    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

int c_core_main(void)
{
    // A child that ends (the USB file helper) cuts the inbox wait short, so
    // that the helper's watch runs at once; other waits go on.
    struct sigaction sa = {};
    sa.sa_handler = [](int) {};
    sa.sa_flags = SA_RESTART;
    sigaction(SIGCHLD, &sa, nullptr);
    if (c_core_start_up() == 0) {
        while (keep_going) {
            // Only a failed receive ends the loop (the inbox was removed);
            // a signal that cut the wait short is no failure.
            if (c_core_inbox_next(manage.msgid_main, msg) < 0) {
                if (errno == EINTR) {
                    c_core_cap_usbfile_watch();
                    continue;
                }
                printf("main msg error\n");
                break;
            }
            c_core_dispatch(msg);
        }
    }
    c_core_ipc_rele();
    return 0;
}
