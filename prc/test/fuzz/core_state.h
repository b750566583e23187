#pragma once
// c_core's state for a fuzz target: every segment in process memory that the
// address sanitizer watches, its queues private, the instrument up and
// running on its default settings, and a thread that plays the USB I/O
// helpers so that c_core's waits end at once. Register reads, writes and
// block reads reach the target's board (below); what c_core sends elsewhere
// is taken by drain().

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
#include "usb_mng.h"

namespace core_state {

// The board behind the helpers: what a register read answers, what a
// register write does and what a block read of the image copies in, each
// given the offset in the register image. Set before start().
struct Board {
    uint32_t (*read)(uint32_t addr) = nullptr;
    void (*write)(uint32_t addr, uint32_t value) = nullptr;
    void (*block_read)(uint32_t addr, uint32_t len) = nullptr;
};
inline Board board;

inline std::vector<std::vector<uint8_t>> memory;

inline uint8_t *place(size_t size)
{
    memory.emplace_back(size, 0);
    return memory.back().data();
}

inline bool answered(uint16_t code)
{
    static const uint16_t codes[] = {USBIO_REG_READ,       USBIO_BLK_WRITE_SRAM, USBIO_BLK_WRITE_IMAGE,
                                     USBIO_BLK_WRITE_EXT,  USBIO_BLK_READ_SRAM,  USBIO_BLK_READ_IMAGE,
                                     USBIO_BLK_READ_EXT,   USBIO_BLK_WRITE_CONF};
    for (uint16_t c : codes)
        if (c == code)
            return true;
    return false;
}

inline void helpers(void)
{
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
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
        if (m.usbio_message == USBIO_BLK_READ_IMAGE && board.block_read)
            board.block_read(m.offset[0], m.len_dat[0]);
        m.id = MSGID_USBIO_REPLY;
        msg_send(manage.msgid_main_usbio, m, IPC_NOWAIT);
    }
}

inline int *const other_queues[] = {&manage.msgid_gui,     &manage.msgid_usbkey,    &manage.msgid_remote,
                                    &manage.msgid_usbio_ivl, &manage.msgid_main_usbio, &manage.msgid_usbfile,
                                    &manage.msgid_snmp,    &manage.msgid_rmtpnl,    &manage.msgid_usbrmtpnl,
                                    &manage.msgid_snmptrap};

// What c_core sent meanwhile: the sandbox's queue limit holds what one input
// makes c_core send.
inline void drain(void)
{
    MSG_BUF buf;
    for (int *q : other_queues)
        while (msg_receive_buf(*q, buf, IPC_NOWAIT) >= 0) {
        }
}

// The state every target starts from; c_core's lines go to /dev/null
// unless CORE_FUZZ_VERBOSE is set. By default a request the helpers leave
// out fails its wait at once.
inline void start(int reply_timeout_ms = 1)
{
    if (!getenv("CORE_FUZZ_VERBOSE") && !freopen("/dev/null", "w", stdout))
        exit(1);
    if (c_core_ipc_init_local(place) < 0) {
        perror("fuzz: objects");
        exit(1);
    }
    last_mem = reinterpret_cast<LAST_MEMORY_ST *>(manage.shmaddr_last_preset + SHM_BLOCK_HEADER);
    usbio_reply_timeout_ms = reply_timeout_ms;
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

// The register image's word at a bus offset (0 outside the image).
inline uint32_t image_word(uint32_t addr)
{
    uint16_t w = 0;
    if (addr < SHMSIZE_BASE_MEM_IMAGE - SHM_BLOCK_HEADER - 1)
        memcpy(&w, manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER + (addr & ~1u), 2);
    return w;
}
// Bytes into the image at a bus offset, two per register, the even byte in
// the upper half, as a board's capture area holds them.
inline void put_bytes(uint32_t addr, const uint8_t *b, size_t n)
{
    for (size_t i = 0; i < n; i += 2) {
        const uint16_t w = (uint16_t)(b[i] << 8 | (i + 1 < n ? b[i + 1] : 0));
        memcpy(manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER + addr + i, &w, 2);
    }
}

// Takes the parts of an input in turn: each a two-byte length (at most
// `max`) and that many bytes, cut short at the input's end.
class Parts {
public:
    Parts(const uint8_t *data, size_t size) : at(data), end(data + size) {}
    size_t next(size_t max, const uint8_t **part)
    {
        size_t n = 0;
        if (end - at >= 2) {
            n = (size_t)(at[0] << 8 | at[1]) % (max + 1);
            at += 2;
        }
        n = n < (size_t)(end - at) ? n : (size_t)(end - at);
        *part = at;
        at += n;
        return n;
    }

private:
    const uint8_t *at, *end;
};

// Input slot `slot` holds a unit of board id `id`.
inline void plug(int slot, int16_t id) { last_mem->lstBoadId.idSlot[slot] = last_mem->lstRealBoadId.idSlot[slot] = id; }

// A board that answers every request: c_core's waits get a long bound.
const int ANSWERED_MS = 5000;

// The state every target starts from, with a unit of board id `id` in
// input slot `slot` whose register reads answer the register image.
inline void start_on_image(int slot, int16_t id)
{
    board.read = image_word;
    start(ANSWERED_MS);
    plug(slot, id);
}

// A copy of some bytes of c_core's state, put back before each input.
class Saved {
public:
    void keep(uint8_t *at, size_t size)
    {
        parts.push_back({at, std::vector<uint8_t>(at, at + size)});
    }
    void keep_store() { keep(manage.shmaddr_last_preset, SHM_BLOCK_HEADER + sizeof(LAST_MEMORY_ST)); }
    void keep_control() { keep(reinterpret_cast<uint8_t *>(manage.comm), sizeof(COMM_ST)); }
    void restore() const
    {
        for (const Part &p : parts)
            memcpy(p.at, p.bytes.data(), p.bytes.size());
    }

private:
    struct Part {
        uint8_t *at;
        std::vector<uint8_t> bytes;
    };
    std::vector<Part> parts;
};

}  // namespace core_state
