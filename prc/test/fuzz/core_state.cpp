// c_core's state for the fuzz targets (core_state.h).

#include "core_state.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <thread>

namespace core_state {

// What the requests to the USB I/O helpers act on. start() creates the segments and queues, then
// detaches a thread that takes each request, passes it to these hooks and posts the reply c_core
// waits for. That thread reads the hooks without a lock, so they are set before start(); a null
// hook is skipped, and a register read then answers 0.
Board board;

namespace {

// One heap block per segment, so an overrun leaves its own allocation. Growth of the outer vector
// moves the inner ones but not their buffers, so pointers from place() stay valid.
std::vector<std::vector<uint8_t>> memory;

uint8_t *place(size_t size)
{
    memory.emplace_back(size, 0);
    return memory.back().data();
}

// USBIO_REG_WRITE is not listed: it is carried out but gets no reply.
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

void helpers(void)
{
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    // A signal sent to the process may land in any thread that does not block it, and here it
    // would interrupt the wrong wait.
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);  // c_core's wait timer is for c_core
    for (;;) {
        IO_SND_MSG_ST m;
        if (msg_receive(manage.msgid_usbio, m, 0) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (m.id != MSGID_TEXT_OR_IO)
            continue;
        // Register commands carry the image's bus window, blocks the offset.
        const uint32_t addr = m.offset[0] - IO_BUS_IMAGE;
        if (m.usbio_message == USBIO_REG_WRITE && board.write)
            board.write(addr, m.len_dat[0]);
        if (!answered(m.usbio_message))
            continue;
        if (m.usbio_message == USBIO_REG_READ)
            m.len_dat[0] = board.read ? board.read(addr) : 0;
        // The data goes straight into the image, not into the message, so it must be there before
        // the reply is sent.
        if (m.usbio_message == USBIO_BLK_READ_IMAGE && board.block_read)
            board.block_read(m.offset[0], m.len_dat[0]);
        m.id = MSGID_USBIO_REPLY;
        msg_send(manage.msgid_main_usbio, m, IPC_NOWAIT);
    }
}

// msgid_usbio is left out because helpers() receives from it; draining it would steal requests.
int *const other_queues[] = {&manage.msgid_gui,     &manage.msgid_usbkey,    &manage.msgid_remote,
                             &manage.msgid_usbio_ivl, &manage.msgid_main_usbio, &manage.msgid_usbfile,
                             &manage.msgid_snmp,    &manage.msgid_rmtpnl,    &manage.msgid_usbrmtpnl,
                             &manage.msgid_snmptrap};

}  // namespace

void drain(void)
{
    MSG_BUF buf;
    for (int *q : other_queues)
        while (msg_receive_buf(*q, buf, IPC_NOWAIT) >= 0) {
        }
}

void start(int reply_timeout_ms)
{
    // c_core's pauses of whole seconds (the platform's ready poll of the
    // default set-up, five seconds on a board that never gets ready) wait
    // for no hardware here.
    setenv("C_CORE_SECOND_MS", "1", 0);
    if (!getenv("CORE_FUZZ_VERBOSE") && !freopen("/dev/null", "w", stdout))
        exit(1);
    if (c_core_ipc_init_local(place) < 0) {
        perror("fuzz: objects");
        exit(1);
    }
    last_mem = reinterpret_cast<LAST_MEMORY_ST *>(manage.shmaddr_last_preset + SHM_BLOCK_HEADER);
    usbio_reply_timeout_ms = reply_timeout_ms;
    // The thread needs the queues made above.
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
}

uint32_t image_word(uint32_t addr)
{
    uint16_t w = 0;
    // With 100 bytes after the header, 98 is the last address accepted, and its word ends at byte
    // 99.
    if (addr < SHMSIZE_BASE_MEM_IMAGE - SHM_BLOCK_HEADER - 1)
        memcpy(&w, manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER + (addr & ~1u), 2);
    return w;
}

void put_bytes(uint32_t addr, const uint8_t *b, size_t n)
{
    for (size_t i = 0; i < n; i += 2) {
        // Bytes 0x12 0x34 become 0x1234; a lone last 0x12 becomes 0x1200, so an odd n still writes
        // a full word.
        const uint16_t w = (uint16_t)(b[i] << 8 | (i + 1 < n ? b[i + 1] : 0));
        memcpy(manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER + addr + i, &w, 2);
    }
}

void start_on_image(int slot, int16_t id)
{
    board.read = image_word;
    start(ANSWERED_MS);
    // Only after start(), which sets last_mem.
    plug(slot, id);
}

// Keeps the address as well as a copy, so the memory must outlive this object.
void Saved::keep(uint8_t *at, size_t size) { parts.push_back({at, std::vector<uint8_t>(at, at + size)}); }

void Saved::keep_store() { keep(manage.shmaddr_last_preset, SHM_BLOCK_HEADER + sizeof(LAST_MEMORY_ST)); }

void Saved::keep_control() { keep(reinterpret_cast<uint8_t *>(manage.comm), sizeof(COMM_ST)); }

void Saved::restore() const
{
    for (const Part &p : parts)
        memcpy(p.at, p.bytes.data(), p.bytes.size());
}

}  // namespace core_state
