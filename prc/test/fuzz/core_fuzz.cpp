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

#include "core_state.h"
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

// The state every sequence starts from.
MAIN_MNG_ST pristine_manage;
core_state::Saved pristine;

// The value the helpers answer register reads with, from the input.
std::atomic<uint32_t> read_value;

using core_state::drain;

void restore(void)
{
    manage = pristine_manage;
    pristine.restore();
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
    core_state::board.read = [](uint32_t) -> uint32_t { return read_value; };
    core_state::start();
    // The battery-backed memory beyond the store is no parameter's: a
    // message that reaches it is a finding.
    ASAN_POISON_MEMORY_REGION(manage.shmaddr_last_preset + SHM_BLOCK_HEADER + sizeof(LAST_MEMORY_ST),
                              SHMSIZE_LAST_PRESET - SHM_BLOCK_HEADER - sizeof(LAST_MEMORY_ST));
    pristine_manage = manage;
    pristine.keep_store();
    pristine.keep_control();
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
