// c_core's message loop under libFuzzer: each input is a sequence of
// messages that arrive on queue 1, taken by c_core's own receive and handed
// to its dispatch, on a real parameter store and the real action table, with
// every segment in memory that the address sanitizer watches. After each
// sequence c_core must still answer a get; the battery-backed memory past
// the parameter store is poisoned. Runs inside the sandbox (the
// handlers run the instrument's shell commands).
//
// Input layout: four bytes choose the units of the input slots, one byte
// whether write-back is on (bit 0 set: off, as inside a key operation), then 17
// bytes per message: one choosing its length (0xFF: a message of 300 bytes,
// longer than any of the system's), sixteen the start of its body. Ids, the
// parameter id and the index are folded into their ranges so that most
// messages get past the first checks; the rest of the body is zero. The
// interval block is the input repeated.

#include <sanitizer/asan_interface.h>
#include <sys/ipc.h>
#include <sys/msg.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "QD_Error.h"
#include "QD_closed_caption_sub.h"
#include "c_core.h"
#include "c_core_init_lastmem.h"
#include "c_core_ipc.h"
#include "c_core_usbio.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "param_dictionary.h"

namespace {

const size_t HEADER_BYTES = 5;
const size_t MESSAGE_BYTES = 17;
const uint8_t OVERSIZED = 0xFF;
const size_t OVERSIZED_BODY = 300;
const int MSGID_COUNT = MSGID_RMTPNL + 1;
const int USBIO_CODES = 40;
const int PANEL_IDS = 32;

// Board ids an input slot can hold (the empty one among them).
const int16_t unit_ids[] = {BOARD_SDI,  BOARD_AUDIO, BOARD_EYE,  BOARD_CS,     BOARD_MPEG,    BOARD_AUDIO_LOUD,
                            BOARD_EYE2, BOARD_3G_SDI, BOARD_3G_EYE, BOARD_CS2, BOARD_ID_EMPTY};

std::vector<std::vector<uint8_t>> memory;

uint8_t *place(size_t size)
{
    memory.emplace_back(size, 0);
    return memory.back().data();
}

// The state every sequence starts from.
MAIN_MNG_ST pristine_manage;
std::vector<uint8_t> pristine_store, pristine_comm;

// The value the helpers answer register reads with, from the input.
std::atomic<uint32_t> read_value;

bool answered(uint16_t code)
{
    static const uint16_t codes[] = {USBIO_REG_READ,       USBIO_BLK_WRITE_SRAM, USBIO_BLK_WRITE_IMAGE,
                                     USBIO_BLK_WRITE_EXT,  USBIO_BLK_READ_SRAM,  USBIO_BLK_READ_IMAGE,
                                     USBIO_BLK_READ_EXT,   USBIO_BLK_WRITE_CONF};
    for (uint16_t c : codes)
        if (c == code)
            return true;
    return false;
}

// Plays the USB I/O helpers, so that c_core's waits end at once: every
// register read and block transfer it sends is answered.
void helpers(void)
{
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);  // c_core's wait timer is for c_core
    for (;;) {
        IO_SND_MSG_ST m;
        if (msg_receive(manage.msgid_usbio, m) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (m.id != MSGID_TEXT_OR_IO || !answered(m.usbio_message))
            continue;
        if (m.usbio_message == USBIO_REG_READ)
            m.len_dat[0] = read_value;
        m.id = MSGID_USBIO_REPLY;
        msg_send(manage.msgid_main_usbio, m, IPC_NOWAIT);
    }
}

int *const other_queues[] = {&manage.msgid_gui,     &manage.msgid_usbkey,    &manage.msgid_remote,
                             &manage.msgid_usbio_ivl, &manage.msgid_main_usbio, &manage.msgid_usbfile,
                             &manage.msgid_snmp,    &manage.msgid_rmtpnl,    &manage.msgid_usbrmtpnl,
                             &manage.msgid_snmptrap};

// What c_core sent meanwhile, taken after each input: the sandbox's queue
// limit holds what the longest input makes c_core send.
void drain(void)
{
    MSG_BUF buf;
    for (int *q : other_queues)
        while (msg_receive_buf(*q, buf, IPC_NOWAIT) >= 0) {
        }
}

void restore(void)
{
    manage = pristine_manage;
    memcpy(manage.shmaddr_last_preset, pristine_store.data(), pristine_store.size());
    memcpy(manage.shmaddr_comm, pristine_comm.data(), pristine_comm.size());
    c_core_tick_counters_init();
    count_180000ms = 0;  // the clock job is not due within a sequence
    ctConnect = 2500;
    count_eye_4sec = 0;
    memset(wk_adv7180rst, 0, sizeof(wk_adv7180rst));
}

// One message of the input into c_core's inbox, received and dispatched.
void deliver(const uint8_t *p)
{
    struct {
        long type;
        uint8_t body[OVERSIZED_BODY];
    } m;
    memset(&m, 0, sizeof(m));
    m.type = 1;
    memcpy(m.body, p + 1, MESSAGE_BYTES - 1);
    uint16_t id = m.body[0] % MSGID_COUNT, word;
    memcpy(&word, m.body + 2, 2);
    if (id == MSGID_GUI) {
        // Half the messages address the panel's own ids (the current window,
        // write-back, tab keys), the rest any id; a set or a get.
        word = (word & 0x8000) ? word % PANEL_IDS : word % (PARAM_ID_COUNT + 5);
        const uint16_t getf = m.body[4] & 1;
        memcpy(m.body + 4, &getf, 2);
        int16_t index;
        if (m.body[6] & 0x80)
            memcpy(&index, m.body + 6, 2);
        else
            index = (int16_t)(m.body[6] % 7 - 2);
        memcpy(m.body + 6, &index, 2);
    } else if (id == MSGID_USBIO_REPLY || id == MSGID_USBIO_EVENT) {
        word %= USBIO_CODES;
        // The hardware start-up loads boards for seconds: out of reach here.
        if (word == USBIO_HW_READY)
            word = USBIO_IVL_READY;
    }
    memcpy(m.body, &id, 2);
    memcpy(m.body + 2, &word, 2);
    const size_t size = p[0] == OVERSIZED ? OVERSIZED_BODY : MSG_BODY_SIZE;
    if (msgsnd(manage.msgid_main, &m, size, IPC_NOWAIT) < 0)
        abort();
    if (msg_receive_buf(manage.msgid_main, msg, IPC_NOWAIT) > 0)
        c_core_dispatch(msg);
}

// c_core answers a get of a window's value after the sequence.
void check_still_answering(void)
{
    GUI_MSG_ST get = {};
    get.id = MSGID_GUI;
    get.action = 700;
    get.getf = 1;
    get.slot_disp = 1;
    MSG_BUF buf = {};
    memcpy(buf.body, reinterpret_cast<const char *>(&get) + sizeof(long), MSG_BODY_SIZE);
    c_core_dispatch(buf);
    GUI_MSG_ST reply;
    if (msg_receive(manage.msgid_gui, reply, IPC_NOWAIT) < 0 || reply.action != 700 || reply.slot_disp != 1) {
        fprintf(stderr, "core_fuzz: c_core no longer answers a get\n");
        abort();
    }
    drain();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // c_core's lines slow the search down; CORE_FUZZ_VERBOSE keeps them.
    if (!getenv("CORE_FUZZ_VERBOSE") && !freopen("/dev/null", "w", stdout))
        return 1;
    if (c_core_ipc_init_local(place) < 0) {
        perror("core_fuzz: objects");
        exit(1);
    }
    last_mem = reinterpret_cast<LAST_MEMORY_ST *>(manage.shmaddr_last_preset + SHM_BLOCK_HEADER);
    usbio_reply_timeout_ms = 1;  // a reply the helpers left out fails its wait at once
    std::thread(helpers).detach();
    c_core_default_set_full();
    manage.enable_lastmemory = 1;
    manage.act_boot_io_phase = 4;  // the instrument is up and running
    manage.rmt_start_up = 1;
    manage.remote_return_check_enum = REMOTE_NO_REPLY;
    for (PARM_CHG_ST &p : manage.comm->param)
        p.action = PARM_CHG_FREE;
    for (int slot = 0; slot < 4; slot++)
        manage.adv7180reset[slot] = ADV7180_RESET_IDLE;
    StatusErrorInit();
    for (short w = 0; w < 4; w++) {
        CcRegInit(w);
        CcMapCcMemoryInit(w);
    }
    // The battery-backed memory beyond the store is no parameter's: a
    // message that reaches it is a finding.
    ASAN_POISON_MEMORY_REGION(manage.shmaddr_last_preset + SHM_BLOCK_HEADER + sizeof(LAST_MEMORY_ST),
                              SHMSIZE_LAST_PRESET - SHM_BLOCK_HEADER - sizeof(LAST_MEMORY_ST));
    pristine_manage = manage;
    pristine_store.assign(manage.shmaddr_last_preset, manage.shmaddr_last_preset + SHM_BLOCK_HEADER + sizeof(LAST_MEMORY_ST));
    pristine_comm.assign(manage.shmaddr_comm, manage.shmaddr_comm + sizeof(COMM_ST));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HEADER_BYTES)
        return 0;
    restore();
    const size_t units = sizeof(unit_ids) / sizeof(unit_ids[0]);
    for (int s = 0; s < 4; s++)
        last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = unit_ids[data[s] % units];
    for (size_t i = 0; i < SHMSIZE_INTERVAL_READ; i++)
        manage.shmaddr_interval_read[i] = data[i % size];
    manage.enable_lastmemory = !(data[4] & 1);
    uint32_t value;
    memcpy(&value, data, 4);
    read_value = value;
    for (size_t at = HEADER_BYTES; at + MESSAGE_BYTES <= size; at += MESSAGE_BYTES)
        deliver(data + at);
    drain();
    check_still_answering();
    return 0;
}
