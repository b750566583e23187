// The display program's link to c_core: attaching the queues and segments
// at start-up, the start handshake, and the parameter client.

#include "message.h"

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "ipc_keys.h"
#include "ipc_msg.h"

int c_screen_pid;
int g_msgid_main_enb_dmy = -1;
int m_msgid = -1;
int g_msgid = -1;
int err;

MainWindow *c_mainWindow;
QApplication *c_a;

int gui_reply_timeout_ms = 10000;

int shmid_base_mem_image = -1, shmid_err = -1, shmid_dmp = -1, shmid_cal = -1, shmid_comm = -1,
    shmid_w00 = -1, shmid_w01 = -1, shmid_aud = -1, shmid_analog = -1, shmid_cc708 = -1,
    shmid_ccJp = -1, shmid_mpeg = -1;
uint8_t *shmaddr_base_mem_image, *shmaddr_err, *shmaddr_dmp, *shmaddr_cal, *shmaddr_comm,
    *shmaddr_w00, *shmaddr_w01, *shmaddr_aud, *shmaddr_analog, *shmaddr_cc708, *shmaddr_ccJp,
    *shmaddr_mpeg;

uint8_t *mainTopPos;
uint8_t *inputSlotTop[4];
uint16_t *dumpY_Top[4], *dumpC_Top[4];

T_ERROR_TABLE *errTbl;
T_ERROR_DETECT *pErrorDetectLog;
T_ERROR_DETECT (*pErrorDetectCheck)[2], (*pErrorDetect1s)[2];
T_ERROR_DETECT *pErrorDetectPrint;
T_ERROR_DETECT (*pBackupDetect_Log)[2], (*pBackupDetect_Snmp)[2];
T_ERROR_COUNT *pErrorCount;
T_Q_COUNT *pQ_CountErrorLog;
T_Q_COUNT (*pQ_CountErrorCheck)[2], (*pQ_CountError1s)[2], (*pQ_BackupCountError)[2];
T_DATA_ID *pDataId;
T_QVB_ERROR_DETECT *pQvbErrorLog, *pBackupQvbErrorLog;
T_CS_LOG_DETECT *pCsLog;
T_CM_DATA (*pCmDataFlag)[2];

STATUS_DATA_ST *pStatusBase;
uint8_t *pStatus[4];
T_DEBUG *pDebugD;
COMM_ST *comm;

T_MAIN_PARAM *pMainParam;
T_MAP_PARAM *pCcDisplayMemory, *pCcNonDisplayMemory, *pCcDisplayMemory_Attrib,
    *pCcNonDisplayMemory_Attrib, *pCcDisplayMemory_BgAttrib, *pCcNonDisplayMemory_BgAttrib;
uint8_t *pCcDoubleControlFlag;
T_ETC_PARAM *pEtcParam;
uint16_t *pCcCcDecSelect, *pCcCcStatusClr, *pCcCcStatusRead, *pCcCdpPacketStatus,
    *pCcCdpPacketFlame, *pCcCdpPacketTimecode1, *pCcCdpPacketTimecode2, *pCcFifoStatus,
    *pCcCcFifoRead, *pCcCcFifoOutput, *pCcXdsFifoRead, *pCcXdsFifoOutput, *pCcPdPacketStatus;

T_AUTO_MEAS *pMeasResult;
AUDIO_DATA_ST *audio_data;
T_SCH_MEAS *pMeansSch;
T_CC708 *pCc708;
T_CC_JP *pCcJp;
MPEG_DATA_ST *pMpegData;

static_assert(sizeof(T_DEBUG) <= SHMSIZE_1M, "T_DEBUG fits segment cal");
static_assert(sizeof(T_MAIN_PARAM) <= SHMSIZE_1M, "T_MAIN_PARAM fits segment w00");
static_assert(sizeof(T_AUTO_MEAS) <= SHMSIZE_1M, "T_AUTO_MEAS fits segment w01");

namespace {

const int READY_TRIES = 30;

void derive_base_mem_image(uint8_t *start)
{
    mainTopPos = start + SHM_BLOCK_HEADER;
    for (int i = 0; i < 4; i++) {
        inputSlotTop[i] = start + 0x8000A + 0x40000 * i;
        dumpY_Top[i] = reinterpret_cast<uint16_t *>(start + 0x4200A + 0x6000 * i);
        dumpC_Top[i] = reinterpret_cast<uint16_t *>(start + 0x4500A + 0x6000 * i);
    }
}

void derive_err(uint8_t *start) { error_table_pointers(reinterpret_cast<T_ERROR_TABLE *>(start)); }

void derive_dmp(uint8_t *start)
{
    pStatusBase = reinterpret_cast<STATUS_DATA_ST *>(start);
    for (int k = 0; k < 4; k++)
        pStatus[k] = start + STATUS_AREA_SIZE * k;
}

void derive_cal(uint8_t *start) { pDebugD = reinterpret_cast<T_DEBUG *>(start); }

void derive_comm(uint8_t *start) { comm = reinterpret_cast<COMM_ST *>(start); }

void derive_w00(uint8_t *start)
{
    pMainParam = reinterpret_cast<T_MAIN_PARAM *>(start);
    pCcDisplayMemory = pMainParam->CcDisplayMemory;
    pCcNonDisplayMemory = pMainParam->CcNonDisplayMemory;
    pCcDisplayMemory_Attrib = pMainParam->CcDisplayMemory_Attrib;
    pCcNonDisplayMemory_Attrib = pMainParam->CcNonDisplayMemory_Attrib;
    pCcDisplayMemory_BgAttrib = pMainParam->CcDisplayMemory_BgAttrib;
    pCcNonDisplayMemory_BgAttrib = pMainParam->CcNonDisplayMemory_BgAttrib;
    pCcDoubleControlFlag = pMainParam->CcDoubleControlFlag;
    pEtcParam = pMainParam->tEtcParam;
    pCcCcDecSelect = pMainParam->tCcCcDecSelect;
    pCcCcStatusClr = pMainParam->tCcCcStatusClr;
    pCcCcStatusRead = pMainParam->tCcCcStatusRead;
    pCcCdpPacketStatus = pMainParam->tCcCdpPacketStatus;
    pCcCdpPacketFlame = pMainParam->tCcCdpPacketFlame;
    pCcCdpPacketTimecode1 = pMainParam->tCcCdpPacketTimecode1;
    pCcCdpPacketTimecode2 = pMainParam->tCcCdpPacketTimecode2;
    pCcFifoStatus = pMainParam->tCcFifoStatus;
    pCcCcFifoRead = pMainParam->tCcCcFifoRead;
    pCcCcFifoOutput = pMainParam->tCcCcFifoOutput;
    pCcXdsFifoRead = pMainParam->tCcXdsFifoRead;
    pCcXdsFifoOutput = pMainParam->tCcXdsFifoOutput;
    pCcPdPacketStatus = pMainParam->tCcPdPacketStatus;
}

void derive_w01(uint8_t *start) { pMeasResult = reinterpret_cast<T_AUTO_MEAS *>(start); }
void derive_aud(uint8_t *start) { audio_data = reinterpret_cast<AUDIO_DATA_ST *>(start); }
void derive_analog(uint8_t *start) { pMeansSch = reinterpret_cast<T_SCH_MEAS *>(start); }
void derive_cc708(uint8_t *start) { pCc708 = reinterpret_cast<T_CC708 *>(start); }
void derive_ccJp(uint8_t *start) { pCcJp = reinterpret_cast<T_CC_JP *>(start); }
void derive_mpeg(uint8_t *start) { pMpegData = reinterpret_cast<MPEG_DATA_ST *>(start); }

// The segments in attach order. The size asked must not exceed the size
// c_core created, or the attach fails.
struct SegmentDef {
    int key_id;
    size_t size;
    const char *name;  // in "c_screen:shmid_<name>", "shmget_<name>()", "shmat_<name>()"
    int *id;
    uint8_t **addr;
    void (*derive)(uint8_t *start);
};

const SegmentDef segments[] = {
    {SHMKEY_BASE_MEM_IMAGE, SHMSIZE_BASE_MEM_IMAGE, "base_mem_image", &shmid_base_mem_image,
     &shmaddr_base_mem_image, derive_base_mem_image},
    {SHMKEY_ERR, sizeof(T_ERROR_TABLE), "err", &shmid_err, &shmaddr_err, derive_err},
    {SHMKEY_DMP, SHMSIZE_1M, "dmp", &shmid_dmp, &shmaddr_dmp, derive_dmp},
    {SHMKEY_CAL, SHMSIZE_1M, "cal", &shmid_cal, &shmaddr_cal, derive_cal},
    {SHMKEY_COMM, SHMSIZE_1M, "comm", &shmid_comm, &shmaddr_comm, derive_comm},
    {SHMKEY_W00, SHMSIZE_1M, "w00", &shmid_w00, &shmaddr_w00, derive_w00},
    {SHMKEY_W01, SHMSIZE_1M, "w01", &shmid_w01, &shmaddr_w01, derive_w01},
    {SHMKEY_AUD, sizeof(AUDIO_DATA_ST), "aud", &shmid_aud, &shmaddr_aud, derive_aud},
    {SHMKEY_ANALOG, sizeof(T_SCH_MEAS), "analog", &shmid_analog, &shmaddr_analog, derive_analog},
    {SHMKEY_CC708, sizeof(T_CC708), "cc708", &shmid_cc708, &shmaddr_cc708, derive_cc708},
    {SHMKEY_CCJP, sizeof(T_CC_JP), "ccJp", &shmid_ccJp, &shmaddr_ccJp, derive_ccJp},
    {SHMKEY_MPEG, sizeof(MPEG_DATA_ST), "mpeg", &shmid_mpeg, &shmaddr_mpeg, derive_mpeg},
};

// c_core exists once its ready marker does; it is tried once a second.
int wait_ready_marker(void)
{
    for (int i = 0; i < READY_TRIES; i++) {
        key_t key = ftok(IPC_KEY_FILE, MSGKEY_READY);
        g_msgid_main_enb_dmy = key == -1 ? -1 : msgget(key, IPC_MODE);
        if (g_msgid_main_enb_dmy >= 0) {
            printf("GUI:g_msgid_main_enb_dmy:get = %08x\n", g_msgid_main_enb_dmy);
            return 0;
        }
        printf("GUI:g_msgid_main_enb_dmy:wait = %d\n", i);
        sleep(1);
    }
    printf("GUI:g_msgid_main_enb_dmy error\n");
    return -1;
}

// Opening with the create flag cannot fail on a queue c_core has not made.
int open_queue(int key_id, int *id, const char *name)
{
    *id = msgget(ftok(IPC_KEY_FILE, key_id), IPC_CREAT | IPC_MODE);
    if (*id < 0) {
        printf("c_screen:%s msgid error\n", name);
        return -1;
    }
    printf("c_screen:%s msgid = %08x\n", name, *id);
    return 0;
}

int attach_segment(const SegmentDef &s)
{
    char what[32];
    key_t key = ftok(IPC_KEY_FILE, s.key_id);
    if (key == -1) {
        perror("ftok()");
        return -1;
    }
    *s.id = shmget(key, s.size, 0);
    if (*s.id < 0) {
        snprintf(what, sizeof(what), "shmget_%s()", s.name);
        perror(what);
        return -1;
    }
    void *addr = shmat(*s.id, nullptr, 0);
    if (addr == reinterpret_cast<void *>(-1)) {
        snprintf(what, sizeof(what), "shmat_%s()", s.name);
        perror(what);
        return -1;
    }
    *s.addr = static_cast<uint8_t *>(addr);
    printf("c_screen:shmid_%s = %08x\n", s.name, *s.id);
    s.derive(*s.addr);
    return 0;
}

long long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

void on_reply_timer(int) {}

// While a get waits, a timer interrupts the receive once the wait is over.
// The signal goes to the waiting thread itself: a process-wide SIGALRM could
// land on one of the toolkit's threads and leave the receive blocked. After
// the first expiry it repeats, so that an expiry that comes just before the
// receive starts cannot leave it blocked either.
class ReplyTimer {
public:
    explicit ReplyTimer(int timeout_ms)
    {
        struct sigaction sa;
        memset(&sa, 0, sizeof(sa));
        sa.sa_handler = on_reply_timer;  // no SA_RESTART: the receive returns EINTR
        sigemptyset(&sa.sa_mask);
        sigaction(SIGALRM, &sa, nullptr);

        struct sigevent ev;
        memset(&ev, 0, sizeof(ev));
        ev.sigev_notify = SIGEV_THREAD_ID;
        ev.sigev_signo = SIGALRM;
        ev._sigev_un._tid = gettid();
        armed_ = timer_create(CLOCK_MONOTONIC, &ev, &timer_) == 0;
        if (!armed_)
            return;
        struct itimerspec t;
        memset(&t, 0, sizeof(t));
        t.it_value.tv_sec = timeout_ms / 1000;
        t.it_value.tv_nsec = (timeout_ms % 1000) * 1000000L + 1;  // never 0, which disarms
        t.it_interval.tv_nsec = 10 * 1000000L;
        timer_settime(timer_, 0, &t, nullptr);
    }
    ~ReplyTimer()
    {
        if (armed_)
            timer_delete(timer_);
    }
    ReplyTimer(const ReplyTimer &) = delete;
    ReplyTimer &operator=(const ReplyTimer &) = delete;

private:
    timer_t timer_;
    bool armed_;
};

// Receives the reply to a get of `id` for `index`. A reply matches when it is
// a parameter message of that id and index; a request for index -1 is
// answered with the window c_core resolved it to, so it matches any index.
// Anything else on the queue (a stray, or the late reply to an earlier get
// that gave up) is dropped. Returns the reply's size, or -1 when the receive
// fails or no matching reply comes in time.
ssize_t receive_reply(unsigned short id, short index, GUI_MSG_ST &reply)
{
    long long deadline = now_ms() + gui_reply_timeout_ms;
    ReplyTimer timer(gui_reply_timeout_ms);
    for (;;) {
        ssize_t n = msg_receive(g_msgid, reply);
        if (n >= 0) {
            if (reply.id == MSGID_GUI && reply.action == id && (index == -1 || reply.slot_disp == index))
                return n;
        } else if (errno != EINTR) {
            return -1;
        }
        if (now_ms() >= deadline)
            return -1;
    }
}

// Before a get, whatever waits on the reply queue is stale (a reply that
// came after its get gave up) and is dropped, so that it cannot pass for the
// reply of a new get of the same parameter.
void drop_stale_replies(void)
{
    MSG_BUF buf;
    while (msg_receive_buf(g_msgid, buf, IPC_NOWAIT) >= 0) {
    }
}

} // namespace

int init_msg_que(void)
{
    c_screen_pid = getpid();
    printf("\n\nc_screen pid = %x\n", c_screen_pid);

    if (wait_ready_marker() < 0)
        return -1;

    printf("GUI: Get Message Queu [START]\n");
    if (open_queue(MSGKEY_MAIN, &m_msgid, "main") < 0 || open_queue(MSGKEY_GUI, &g_msgid, "gui") < 0)
        return -1;
    printf("GUI: Get Message Queu [END]\n");

    printf("GUI: Get Shared Memory [START]\n");
    for (const SegmentDef &s : segments)
        if (attach_segment(s) < 0)
            return -1;
    printf("GUI: Get Shared Memory [END]\n");
    return 0;
}

int get_start_msg(void)
{
    MSG_BUF buf;
    printf("GUI: Get Start MSG [START]\n");
    // A receive interrupted by a signal is repeated at once; one that fails
    // for good (the queue was removed) is repeated once a second.
    while ((err = (int)msg_receive_buf(g_msgid, buf)) < 0)
        if (errno != EINTR)
            sleep(1);
    printf("GUI: Get Start MSG [END]\n");
    return err;
}

int comm_msg(unsigned short id, unsigned short mode, short index, GUI_MSG_UNI *value)
{
    GUI_MSG_ST request;
    memset(&request, 0, sizeof(request));
    request.my_msg_type = 1;
    request.id = MSGID_GUI;
    request.action = id;
    request.getf = mode;
    request.slot_disp = index;
    memcpy(&request.param, value, gui_value_bytes(id));

    if (mode == 1)
        drop_stale_replies();
    err = msg_send(m_msgid, request);
    if (err < 0)
        return -1;
    if (mode != 1)
        return err;

    GUI_MSG_ST reply;
    err = (int)receive_reply(id, index, reply);
    if (err < 0)
        return -1;
    memcpy(value, &reply.param, gui_value_bytes(id));
    return err;
}

int send_parameter(unsigned short id, short index, short value)
{
    GUI_MSG_UNI v;
    memset(&v, 0, sizeof(v));
    v.sht_par = value;
    err = comm_msg(id, 0, index, &v) == -1 ? -1 : 0;
    return err;
}

int read_parameter(unsigned short id, short index, short *out)
{
    GUI_MSG_UNI v;
    memset(&v, 0, sizeof(v));
    err = comm_msg(id, 1, index, &v) == -1 ? -1 : 0;
    if (err == 0)
        *out = v.sht_par;
    return err;
}

int send_flt_parameter(unsigned short id, short index, float value)
{
    GUI_MSG_UNI v;
    memset(&v, 0, sizeof(v));
    v.flt_par = value;
    err = comm_msg(id, 0, index, &v) == -1 ? -1 : 0;
    return err;
}

// An id that travels in two bytes leaves the float's other two bytes zero.
int read_flt_parameter(unsigned short id, short index, float *out)
{
    GUI_MSG_UNI v;
    memset(&v, 0, sizeof(v));
    err = comm_msg(id, 1, index, &v) == -1 ? -1 : 0;
    if (err == 0)
        *out = v.flt_par;
    return err;
}

int nsleep_gui(unsigned long ns)
{
    struct timespec t;
    t.tv_sec = 0;
    t.tv_nsec = (long)ns;
    return nanosleep(&t, nullptr);
}

int c_core_nsleep(unsigned long ns) { return nsleep_gui(ns); }
