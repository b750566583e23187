// c_usbio_i: interval blocks and answers read from the bridge device.

#include "c_usbio_i.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

USB_MNG_ST manage;
int usbio_answer_quiet_ms = USBIO_ANSWER_QUIET_MS;

namespace {

// A request handed over by the output helper, as this helper answers it.
struct Request {
    IO_SND_MSG_ST msg;  // the handed-over message, sent back as the reply
    uint32_t awaited;   // data bytes it awaits (a block write awaits none: its acknowledgement)
    uint8_t *dest;      // where they go
};

// The loop's state beside `manage`. The write position of the interval
// data is byte `read_len_ivl` of ring slot `interval_wr_counter`.
struct {
    int blk_enable;        // 1: c_core may receive the next block
    bool ivl_drop;         // the interval block being received is dropped (ring full)
    Request req;           // the request being answered
    bool pending;          // it awaits more answer packets
    bool spoiled;          // a packet of its answer came damaged: its reply tells it failed
    bool doubt;            // its answer may come behind the late answers of ended requests
    bool held;             // its answer is complete, its reply waits for the quiet window
    int64_t held_at;       // when the last answer packet came while held (ms)
    uint32_t owed;         // answer packets still owed by requests that ended unanswered
    uint8_t read_norm[USBIO_REG_MAX];  // a register value, as the device sends it
    bool undecided;        // a damaged packet came with no block under way: an answer's, or a block's first
    bool undecided_asked;  // ... while a request was pending, whose answer packet it may be
    uint8_t undecided_head[USBIO_PKT_HEAD];
    uint32_t damaged, strays, cut, ended, late;  // packets, blocks and requests dropped so far, for the log
} loop;

int64_t now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

uint8_t *segment(int seg)
{
    switch (seg) {
    case USBIO_SEG_LAST_PRESET:
        return manage.shmaddr_last_preset;
    case USBIO_SEG_BASE_MEM_IMAGE:
        return manage.shmaddr_base_mem_image;
    default:
        return manage.shmaddr_ext_image[PLTF0];
    }
}

int next_slot(int slot) { return (slot + 1) % USBIO_RING_BLOCKS; }

int prev_slot(int slot) { return (slot + USBIO_RING_BLOCKS - 1) % USBIO_RING_BLOCKS; }

bool ring_full() { return next_slot(manage.interval_wr_counter) == manage.interval_rd_counter; }

// Hands the oldest waiting block to c_core and only then tells it with an
// interval message (one tick of c_core), so that every tick message stands
// for a block written whole. The next block waits until c_core has
// announced with command 31 that it took this one: while c_core reads the
// block, nothing writes it, however many blocks wait.
int place_block()
{
    memcpy(manage.shmaddr_interval_read, manage.interval_buff[manage.interval_rd_counter], USBIO_IVL_BLOCK);
    manage.interval_rd_counter = next_slot(manage.interval_rd_counter);
    loop.blk_enable = 0;
    if (send_msg(manage.msgid_main, USBIO_IVL_READY) < 0) {
        printf("USBIO_I:msg send error.\n");
        return -1;
    }
    return 0;
}

// Places the oldest waiting block when c_core has taken the one before.
int place_next()
{
    if (manage.interval_rd_counter != manage.interval_wr_counter && loop.blk_enable)
        return place_block();
    return 0;
}

// Takes c_core's notices from queue 7 without waiting, then places the next
// block. Several notices free the segment only once: each placed block has
// its own.
int take_ivl_notices()
{
    MSG_BUF buf;
    while (msg_receive_buf(manage.msgid_usbio_i_ivl, buf, IPC_NOWAIT) >= 0) {
        MAIN_MSG_ST head;
        msg_decode(buf, head);
        if (head.id == MSGID_TEXT_OR_IO && head.command == USBIO_IVL_TAKEN)
            loop.blk_enable = 1;
    }
    return place_next();
}

int answer_packet(const uint8_t *head, const uint8_t *data, int len);

// A damaged packet that came while no block was under way was an answer's
// (or a stray) when what follows shows it was no block's first: the request
// pending when it came fails now, in the place of the answer packet it was;
// with none pending it is dropped.
int decide_answer()
{
    if (!loop.undecided)
        return 0;
    loop.undecided = false;
    if (loop.undecided_asked && loop.pending)
        return answer_packet(loop.undecided_head, nullptr, USBIO_PKT_DATA);
    printf("USBIO_I:damaged packet (head %02X %02X) dropped, %u so far\n", loop.undecided_head[0],
           loop.undecided_head[1], loop.damaged);
    return 0;
}

// Every block kept gets its message once it is placed, in order: c_core
// counts one tick per 16 ms of data, later while it is behind. A damaged
// packet before a block that came whole was none of its packets.
int block_complete()
{
    manage.interval_wr_counter = next_slot(manage.interval_wr_counter);
    manage.read_len_ivl = 0;
    if (place_next() < 0)
        return -1;
    return decide_answer();
}

// `data` null stands for a damaged packet of the block: its bytes keep the
// values of the block before.
int interval_packet(const uint8_t *data, int len)
{
    // A full ring drops whole blocks, so that the next one kept starts where
    // the device starts one.
    if (manage.read_len_ivl == 0)
        loop.ivl_drop = ring_full();
    if (loop.ivl_drop) {
        manage.read_len_ivl += len;
        if (manage.read_len_ivl >= USBIO_IVL_BLOCK) {
            manage.read_len_ivl = 0;
            loop.ivl_drop = false;
        }
        return 0;
    }

    // A packet never fills its slot past the block's end.
    const int n = std::min(len, USBIO_IVL_BLOCK - manage.read_len_ivl);
    const int at = manage.read_len_ivl;
    memcpy(&manage.interval_buff[manage.interval_wr_counter][at],
           data ? data : &manage.interval_buff[prev_slot(manage.interval_wr_counter)][at], n);
    manage.read_len_ivl += n;
    if (manage.read_len_ivl < USBIO_IVL_BLOCK)
        return 0;

    return block_complete();
}

// Makes a handed-over message a request: a register or block read awaits
// its bytes, a block write its acknowledgement; false for anything else,
// which is no request this helper answers.
bool take_request(const MSG_BUF &buf, Request &q)
{
    IO_SND_MSG_ST &r = q.msg;
    msg_decode(buf, r);
    if (r.id != MSGID_TEXT_OR_IO)
        return false;
    q.awaited = 0;
    q.dest = nullptr;
    if (r.usbio_message == USBIO_REG_READ) {
        // The device sends at most USBIO_REG_MAX value bytes.
        q.awaited = std::min(r.type, (uint32_t)USBIO_REG_MAX);
        q.dest = loop.read_norm;
        return true;
    }
    const USBIO_BLK_AREA *area = usbio_blk_area(r.usbio_message);
    if (!area)
        return false;
    if (area->write)
        return true;
    const long ofs = usbio_blk_offset(*area, r.offset[0], r.len_dat[0]);
    if (ofs < 0) {
        printf("USBIO_I:block range error.(code = %d, addr = %08x, length = %u)\n", r.usbio_message, r.offset[0],
               r.len_dat[0]);
        return false;
    }
    q.awaited = r.len_dat[0];
    q.dest = segment(area->seg) + ofs;
    return true;
}

// The next message waiting on the private queue: REQ_TAKEN a request, taken
// into `q`; REQ_NONE none waiting; REQ_DROPPED a message that is no
// request, dropped; -1 on a queue error.
enum { REQ_NONE, REQ_TAKEN, REQ_DROPPED };
int next_request(Request &q)
{
    MSG_BUF buf;
    if (msg_receive_buf(manage.msgid_usbio_i, buf, IPC_NOWAIT) < 0) {
        if (errno == ENOMSG)
            return REQ_NONE;
        printf("USBIO_I:normal msg receive error\n");
        return -1;
    }
    return take_request(buf, q) ? REQ_TAKEN : REQ_DROPPED;
}

// Answer packets a request awaits beyond the bytes it has (at least one).
uint32_t packets_owed(const Request &q)
{
    const uint32_t rest = q.awaited - (uint32_t)manage.read_len_norm;
    return std::max(1u, (rest + USBIO_PKT_DATA - 1) / USBIO_PKT_DATA);
}

void start(const Request &q)
{
    loop.req = q;
    loop.pending = true;
    loop.spoiled = false;
    loop.held = false;
    // The answer packets that follow may be those of ended requests first.
    loop.doubt = loop.owed > 0;
    manage.read_len_norm = 0;
}

// With none pending, the request handed over (if any) becomes the pending
// one: what next_request gave, or -1.
int take_handed_over()
{
    Request q;
    const int got = next_request(q);
    if (got == REQ_TAKEN)
        start(q);
    return got;
}

// Sends the reply to the request answered; a spoiled answer's reply tells
// c_core that the request failed.
int reply()
{
    IO_SND_MSG_ST &r = loop.req.msg;
    if (r.usbio_message == USBIO_REG_READ)
        r.len_dat[0] = usbio_get_be(loop.read_norm, loop.req.awaited);
    loop.pending = loop.held = false;
    manage.read_len_norm = 0;
    r.id = MSGID_USBIO_REPLY;
    r.req_failed = loop.spoiled;
    if (msg_send(manage.msgid_usbio_i_fin, r) < 0) {
        printf("USBIO_I:normal msg send error\n");
        return -1;
    }
    printf("USBIO_I:SEND:FIN\n");
    return 0;
}

// c_core waits for one request at a time and sends the next one only once
// its wait for the last has ended: a newer request handed over means that
// c_core gave up on the one pending (its answer was lost, or comes late).
// It ends unanswered; the packets its answer still owes are counted, so
// that its late answer is never taken for the newer request's. 0, or -1 on
// a queue error.
int end_superseded()
{
    Request newer;
    int got;
    while (loop.pending && (got = next_request(newer)) != REQ_NONE) {
        if (got < 0)
            return -1;
        if (got == REQ_DROPPED)
            continue;
        const IO_SND_MSG_ST &r = loop.req.msg;
        loop.owed += packets_owed(loop.req);
        printf("USBIO_I:request %u (command %d at %08x) ended unanswered, %u so far\n", r.req_no, r.usbio_message,
               r.offset[0], ++loop.ended);
        start(newer);
    }
    return 0;
}

void late_dropped()
{
    loop.owed--;
    printf("USBIO_I:late answer to an ended request dropped, %u so far\n", ++loop.late);
}

// Copies an answer packet's data (none for a damaged one) into the request's
// destination; whether the answer is complete.
bool place(const uint8_t *head, const uint8_t *data, int len)
{
    if (!data) {
        loop.spoiled = true;
        printf("USBIO_I:damaged packet (head %02X %02X) in the answer to command %d at %08x: the request fails, %u "
               "so far\n",
               head[0], head[1], loop.req.msg.usbio_message, loop.req.msg.offset[0], loop.damaged);
    }
    const uint32_t n = std::min((uint32_t)len, loop.req.awaited - (uint32_t)manage.read_len_norm);
    if (data && n > 0)
        memcpy(loop.req.dest + manage.read_len_norm, data, n);
    manage.read_len_norm += n;
    return (uint32_t)manage.read_len_norm >= loop.req.awaited;
}

// An answer packet within the quiet window after a doubtful answer was
// complete: the device still sends, so what came first was the late answer
// of an ended request (the device answers in order). An answer of one
// packet is this one; a longer answer is mixed with a late one and fails.
int held_packet(const uint8_t *head, const uint8_t *data, int len)
{
    late_dropped();
    if (loop.req.awaited <= USBIO_PKT_DATA) {
        loop.spoiled = false;
        manage.read_len_norm = 0;
        place(head, data, len);
    } else {
        loop.spoiled = true;
    }
    if (loop.owed == 0)
        return reply();
    loop.held_at = now_ms();
    return 0;
}

// An answer packet, or with `data` null a damaged packet taken for one
// (`head` its first bytes). An answer belongs to the pending request, else
// to the one waiting on the private queue: the output helper hands a
// request over before it writes it, so an answer with no request waiting is
// the late answer of an ended request or a stray, and is dropped. A damaged
// packet takes the place of the answer packet it was; the request then
// fails, as its data are not whole.
int answer_packet(const uint8_t *head, const uint8_t *data, int len)
{
    if (loop.held) {
        Request newer;
        int got;
        while ((got = next_request(newer)) == REQ_DROPPED) {
        }
        if (got < 0)
            return -1;
        if (got == REQ_NONE)
            return held_packet(head, data, len);
        // c_core gave up on the held request: its reply goes as it stands.
        if (reply() < 0)
            return -1;
        start(newer);
    }
    if (!loop.pending) {
        const int got = take_handed_over();
        if (got < 0)
            return -1;
        // A message that is no request leaves none pending; the packet that
        // made the helper take it is dropped.
        if (got == REQ_DROPPED)
            return 0;
        if (got == REQ_NONE) {
            if (!data)
                printf("USBIO_I:damaged packet (head %02X %02X) dropped, %u so far\n", head[0], head[1],
                       loop.damaged);
            if (loop.owed > 0)
                late_dropped();
            else if (data)
                printf("USBIO_I:stray answer dropped, %u so far\n", ++loop.strays);
            return 0;
        }
    }
    // The newest request handed over is the one the device answers now.
    if (end_superseded() < 0)
        return -1;
    if (!place(head, data, len))
        return 0;
    if (!loop.doubt)
        return reply();
    // Complete, but it may have been the late answer of an ended request:
    // the reply waits until the device has sent no answer packet for the
    // quiet window.
    loop.pending = false;
    loop.held = true;
    loop.held_at = now_ms();
    return 0;
}

// A packet whose head is none the device sends. Inside an interval block it
// is the block's next packet, as the device sends a block's packets in a
// row. Otherwise it was an answer's, a stray, or the first of a block: what
// follows decides (a block of 15 packets behind it, ended by the device's
// pause, was its block; anything else, and its request fails).
int damaged_packet(const uint8_t *pkt)
{
    loop.damaged++;
    if (manage.read_len_ivl > 0) {
        printf("USBIO_I:damaged packet (head %02X %02X) in interval data, %u so far\n", pkt[0], pkt[1],
               loop.damaged);
        return interval_packet(nullptr, USBIO_PKT_DATA);
    }
    if (decide_answer() < 0)
        return -1;
    // A reply held for its quiet window takes it at once, as before.
    if (loop.held)
        return answer_packet(pkt, nullptr, USBIO_PKT_DATA);
    // The request the device may be answering: the one pending, else the
    // one handed over.
    if (!loop.pending && take_handed_over() < 0)
        return -1;
    loop.undecided = true;
    loop.undecided_asked = loop.pending;
    memcpy(loop.undecided_head, pkt, USBIO_PKT_HEAD);
    return 0;
}

// The pause ended a block one packet short behind an undecided damaged
// packet: that was its first. Its bytes move behind it, and the first
// packet keeps the values of the block before.
bool first_packet_damaged()
{
    if (!loop.undecided || loop.ivl_drop || manage.read_len_ivl != USBIO_IVL_BLOCK - USBIO_PKT_DATA)
        return false;
    loop.undecided = false;
    uint8_t *slot = manage.interval_buff[manage.interval_wr_counter];
    memmove(slot + USBIO_PKT_DATA, slot, USBIO_IVL_BLOCK - USBIO_PKT_DATA);
    memcpy(slot, manage.interval_buff[prev_slot(manage.interval_wr_counter)], USBIO_PKT_DATA);
    printf("USBIO_I:damaged packet (head %02X %02X) was the first of an interval block, %u so far\n",
           loop.undecided_head[0], loop.undecided_head[1], loop.damaged);
    return true;
}

// Ends the quiet window after a late answer once its time is up (whether
// packets still come or not): -1 when its reply cannot be sent.
int end_due_quiet()
{
    return loop.held && now_ms() - loop.held_at >= usbio_answer_quiet_ms ? c_usbio_i_quiet() : 0;
}

}  // namespace

int c_usbio_ipc_init()
{
    if ((manage.msgid_main = usbio_queue_open("c_usbio_i", "msgid_main", MSGKEY_MAIN)) < 0 ||
        (manage.msgid_usbio_i = usbio_queue_open("c_usbio_i", "msgid_usbio_i", MSGKEY_USBIO_PRIVATE)) < 0 ||
        (manage.msgid_usbio_i_ivl = usbio_queue_open("c_usbio_i", "msgid_usbio_i_ivl", MSGKEY_USBIO_IVL)) < 0 ||
        (manage.msgid_usbio_i_fin = usbio_queue_open("c_usbio_i", "msgid_usbio_i_fin", MSGKEY_MAIN_USBIO)) < 0)
        return -1;
    const USBIO_SEGMENT segments[] = {
        {SHMKEY_LAST_PRESET, SHMSIZE_LAST_PRESET, "last_preset", &manage.shmid_last_preset,
         &manage.shmaddr_last_preset},
        {SHMKEY_INTERVAL_READ, SHMSIZE_INTERVAL_READ, "interval_read", &manage.shmid_interval_read,
         &manage.shmaddr_interval_read},
        {SHMKEY_BASE_MEM_IMAGE, SHMSIZE_BASE_MEM_IMAGE, "base_mem_image", &manage.shmid_base_mem_image,
         &manage.shmaddr_base_mem_image},
        {SHMKEY_EXT_IMAGE, SHMSIZE_EXT_IMAGE, "ext_image[PLTF0]", &manage.shmid_ext_image[PLTF0],
         &manage.shmaddr_ext_image[PLTF0]},
    };
    return usbio_shm_attach_all(segments);
}

int send_msg(int msgid, uint16_t usbio_message)
{
    IO_SND_MSG_ST msg;
    memset(&msg, 0, sizeof msg);
    msg.id = MSGID_USBIO_EVENT;
    msg.usbio_message = usbio_message;
    return msg_send(msgid, msg) < 0 ? -1 : 0;
}

void c_usbio_i_reset()
{
    manage.interval_wr_counter = 0;
    manage.interval_rd_counter = 0;
    manage.read_len_ivl = 0;
    manage.read_len_norm = 0;
    loop.pending = loop.held = loop.doubt = loop.undecided = false;
    loop.owed = 0;
    loop.blk_enable = 1;
    loop.ivl_drop = false;
    loop.damaged = loop.strays = loop.cut = loop.ended = loop.late = 0;
}

int c_usbio_i_packet(const uint8_t *pkt, int len)
{
    if (len < USBIO_PKT_HEAD)
        return 0;
    if (end_due_quiet() < 0)
        return -1;
    // c_core's notices with every packet (about one a millisecond), so that
    // after a slow handler the waiting blocks follow one another as fast as
    // c_core takes them.
    if (take_ivl_notices() < 0)
        return -1;
    const uint8_t *data = pkt + USBIO_PKT_HEAD;
    const int n = len - USBIO_PKT_HEAD;
    if (pkt[0] == USBIO_PKT_MARK && pkt[1] == USBIO_PKT_IVL)
        return interval_packet(data, n);
    const bool empty = pkt[0] == USBIO_PKT_MARK && pkt[1] == USBIO_PKT_EMPTY;
    const bool answer = pkt[0] == USBIO_PKT_ANSWER && pkt[1] == USBIO_PKT_ANSWER;
    // Anything but a block's packet behind an undecided damaged packet,
    // with no block under way, shows it was an answer's.
    if ((empty || answer) && manage.read_len_ivl == 0 && decide_answer() < 0)
        return -1;
    if (empty)
        return 0;
    if (answer)
        return answer_packet(pkt, data, n);
    return damaged_packet(pkt);
}

int c_usbio_i_wait_ms()
{
    int wait = manage.read_len_ivl > 0 || loop.undecided ? USBIO_IVL_PAUSE_MS : -1;
    if (loop.held) {
        const int quiet = (int)std::max<int64_t>(0, loop.held_at + usbio_answer_quiet_ms - now_ms());
        wait = wait < 0 ? quiet : std::min(wait, quiet);
    }
    return wait;
}

int c_usbio_i_timeout(int waited)
{
    if (end_due_quiet() < 0)
        return -1;
    if (waited < USBIO_IVL_PAUSE_MS)
        return 0;
    if (first_packet_damaged())
        return block_complete();
    c_usbio_i_pause();
    return decide_answer();
}

int c_usbio_i_quiet()
{
    if (!loop.held)
        return 0;
    // The device owes nothing more: what the ended requests owed was lost.
    loop.owed = 0;
    return reply();
}

void c_usbio_i_pause()
{
    if (manage.read_len_ivl == 0)
        return;
    printf("USBIO_I:interval block cut short (%d of %d bytes) dropped, %u so far\n", manage.read_len_ivl,
           USBIO_IVL_BLOCK, ++loop.cut);
    manage.read_len_ivl = 0;
    loop.ivl_drop = false;
}
