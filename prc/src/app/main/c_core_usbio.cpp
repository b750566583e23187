// Register access through the USB I/O helpers, and the distribution of the
// 16 ms interval block.
//
// Register writes and reads of the battery-backed memory and of the register
// image keep a shadow in the segments (`last_preset` + 10 + addr,
// `base_mem_image` + 10 + addr); the display program reads the shadows
// directly. A shadow access or block transfer that would run past its
// segment's data is refused, whatever address a caller passes.

#include "c_core_usbio.h"

#include <sys/time.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "QD_Error.h"
#include "audio_data.h"
#include "c_core.h"
#include "c_core_act1_sdi.h"
#include "c_core_act4_cs.h"
#include "c_core_act5_mpeg.h"
#include "c_core_init.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "mpeg_data.h"

int usbio_reply_timeout_ms = USBIO_REPLY_TIMEOUT_MS;
double usbio_reply_scale = 1;

namespace {

const size_t SRAM_DATA_SIZE = SHMSIZE_LAST_PRESET - SHM_BLOCK_HEADER;
const size_t IMAGE_DATA_SIZE = SHMSIZE_BASE_MEM_IMAGE - SHM_BLOCK_HEADER;

// Register areas: the bus window they address and the shadow they keep.
struct RegArea {
    int area;
    bool write;
    uint32_t bus;
    uint8_t **segment;   // shadow segment (data behind its 10-byte header), or none
    size_t shadow_size;
};
const RegArea reg_areas[] = {
    {IO_AREA_DIRECT_WR, true, 0, nullptr, 0},
    {IO_AREA_SRAM_WR, true, IO_BUS_SRAM, &manage.shmaddr_last_preset, SRAM_DATA_SIZE},
    {IO_AREA_IMAGE_WR, true, IO_BUS_IMAGE, &manage.shmaddr_base_mem_image, IMAGE_DATA_SIZE},
    {IO_AREA_DIRECT_RD, false, 0, nullptr, 0},
    {IO_AREA_SRAM_RD, false, IO_BUS_SRAM, &manage.shmaddr_last_preset, SRAM_DATA_SIZE},
    {IO_AREA_IMAGE_RD, false, IO_BUS_IMAGE, &manage.shmaddr_base_mem_image, IMAGE_DATA_SIZE},
};

const RegArea *find_reg_area(int area, bool write)
{
    for (const RegArea &r : reg_areas)
        if (r.area == area && r.write == write)
            return &r;
    return nullptr;
}

// Block areas: the segment holding the data and how much it holds.
struct BlockArea {
    int area;
    uint8_t **segment;
    size_t header;
    size_t data_size;
    bool at_addr;  // data at header + (addr & 0xFFFFFF) instead of at the header
};
const BlockArea block_areas[] = {
    {USBIO_BLK_WRITE_SRAM, &manage.shmaddr_last_preset, SHM_BLOCK_HEADER, SRAM_DATA_SIZE, false},
    {USBIO_BLK_READ_SRAM, &manage.shmaddr_last_preset, SHM_BLOCK_HEADER, SRAM_DATA_SIZE, false},
    {USBIO_BLK_WRITE_IMAGE, &manage.shmaddr_base_mem_image, SHM_BLOCK_HEADER, IMAGE_DATA_SIZE, true},
    {USBIO_BLK_READ_IMAGE, &manage.shmaddr_base_mem_image, SHM_BLOCK_HEADER, IMAGE_DATA_SIZE, true},
    {USBIO_BLK_WRITE_EXT, &manage.shmaddr_ext_image[0], SHM_EXT_IMAGE_HEADER,
     SHMSIZE_EXT_IMAGE - SHM_EXT_IMAGE_HEADER, false},
    {USBIO_BLK_READ_EXT, &manage.shmaddr_ext_image[0], SHM_EXT_IMAGE_HEADER,
     SHMSIZE_EXT_IMAGE - SHM_EXT_IMAGE_HEADER, false},
    {USBIO_BLK_WRITE_CONF, &manage.shmaddr_altera_conf, SHM_BLOCK_HEADER,
     SHMSIZE_ALTERA_CONF - SHM_BLOCK_HEADER, false},
};

bool block_fits(int area, uint32_t addr, uint32_t size)
{
    for (const BlockArea &b : block_areas)
        if (b.area == area) {
            size_t start = b.at_addr ? (addr & IO_ADDR_MAX) : 0;
            return start <= b.data_size && size <= b.data_size - start;
        }
    return false;
}

// A shadow access of size 1, 2 or 4 at an aligned address inside the shadow.
uint8_t *shadow_at(const RegArea &r, uint32_t addr, int size)
{
    if ((size != 1 && size != 2 && size != 4) || addr % size != 0)
        return nullptr;
    if ((size_t)addr + size > r.shadow_size) {
        printf("main_usbio shadow range error.(area=%d addr=%x size=%d)\n", r.area, addr, size);
        return nullptr;
    }
    return *r.segment + SHM_BLOCK_HEADER + addr;
}

void shadow_put(uint8_t *p, int size, uint32_t value)
{
    if (size == 1) {
        *p = (uint8_t)value;
    } else if (size == 2) {
        uint16_t v = (uint16_t)value;
        memcpy(p, &v, 2);
    } else {
        memcpy(p, &value, 4);
    }
}

uint32_t shadow_get(const uint8_t *p, int size)
{
    if (size == 1)
        return *p;
    if (size == 2) {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

uint32_t size_mask(int size) { return size >= 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1; }

// The waits for the input helper's replies are bounded: when a reply never
// comes, the wait fails instead of freezing c_core for ever.
volatile sig_atomic_t reply_timed_out;
const long REPEAT_US = 10000;

void on_reply_timeout(int) { reply_timed_out = 1; }

struct ReplyTimer {
    explicit ReplyTimer(long ms)
    {
        static bool installed;
        if (!installed) {
            struct sigaction sa;
            memset(&sa, 0, sizeof(sa));
            sa.sa_handler = on_reply_timeout;  // no SA_RESTART: the wait returns EINTR
            sigemptyset(&sa.sa_mask);
            sigaction(SIGALRM, &sa, nullptr);
            installed = true;
        }
        reply_timed_out = 0;
        // The timer repeats until the wait ends: a signal that came just
        // before the receive began is followed by one that cuts it short.
        struct itimerval t;
        memset(&t, 0, sizeof(t));
        t.it_value.tv_sec = ms / 1000;
        t.it_value.tv_usec = (ms % 1000) * 1000;
        if (ms <= 0)
            t.it_value.tv_usec = 1;  // zero would disarm the timer
        t.it_interval.tv_usec = REPEAT_US;
        setitimer(ITIMER_REAL, &t, nullptr);
    }
    ~ReplyTimer()
    {
        struct itimerval off;
        memset(&off, 0, sizeof(off));
        setitimer(ITIMER_REAL, &off, nullptr);
    }
};

// Receives the next reply of the input helper; -1 on an error or when the
// timer ran out (reply_timed_out tells which). A reply already queued when
// the timer runs out is still taken: c_core itself may have been kept from
// looking in time.
int receive_reply(IO_SND_MSG_ST &reply)
{
    MSG_BUF buf;
    for (;;) {
        if (reply_timed_out) {
            if (msg_receive_buf(manage.msgid_main_usbio, buf, IPC_NOWAIT) >= 0)
                break;
            return -1;
        }
        if (msg_receive_buf(manage.msgid_main_usbio, buf) >= 0)
            break;
        if (errno != EINTR)
            return -1;
    }
    msg_decode(buf, reply);
    return 0;
}

// Every request c_core waits for gets a number of its own, which its reply
// carries back (0 is never given: a request without one).
void number_request(IO_SND_MSG_ST &m)
{
    if (++manage.last_usbio_req_no == 0)
        manage.last_usbio_req_no = 1;
    m.req_no = manage.last_usbio_req_no;
}

// A reply answers a request when it is the input helper's reply to that
// very request: its number, command and address. Anything else taken while a
// wait runs (a reply that came after its own wait gave up, or one to nothing
// asked) is dropped with a line, so that it can never answer a later wait.
bool answers(const IO_SND_MSG_ST &reply, const IO_SND_MSG_ST &request)
{
    return reply.id == MSGID_USBIO_REPLY && reply.req_no == request.req_no &&
           reply.usbio_message == request.usbio_message && reply.offset[0] == request.offset[0];
}

// Waits for the reply to `request` within the bound of what it moves; -1
// on a receive error or when the timer ran out (reply_timed_out tells which).
int wait_reply(const IO_SND_MSG_ST &request, IO_SND_MSG_ST &reply)
{
    const bool block = request.usbio_message != USBIO_REG_READ;
    ReplyTimer timer(usbio_reply_bound_ms(block ? request.len_dat[0] : 0));
    for (;;) {
        if (receive_reply(reply) < 0)
            return -1;
        if (answers(reply, request))
            return 0;
        printf("main_usbio: reply to no waiting request dropped.(id=%d code=%d addr=%x)\n", reply.id,
               reply.usbio_message, reply.offset[0]);
    }
}

// The block transfer sent last, whose completion usbio_check_fin waits for.
IO_SND_MSG_ST block_request;

int block_command(int area, uint32_t addr, uint32_t size, const char *error)
{
    if (!block_fits(area, addr, size)) {
        printf("main_usbio block range error.(area=%d addr=%x size=%x)\n", area, addr, size);
        return -1;
    }
    IO_SND_MSG_ST m = usbio_command((uint16_t)area, 0, addr, size);
    number_request(m);
    if (send_msg_to_usbio(manage.msgid_usbio, &m) < 0) {
        printf("%s", error);
        return -1;
    }
    block_request = m;
    return 0;
}

int mode_command(uint16_t code)
{
    IO_SND_MSG_ST m = usbio_command(code, 0, USBIO_ADDR_END, 0);
    return send_msg_to_usbio(manage.msgid_usbio, &m);
}

// --- the interval block -----------------------------------------------------

const int SLOT_AREA_BYTES = 248;
const int LINK_RECORD_BYTES = 124;
const int CAPTION_FIRST_WORD = 40;  // data words 40..59 of a link
const int CAPTION_BYTES = 40;
const int FORMAT_CHECK_BLOCKS = 30;

uint16_t be16(const uint8_t *p, int word) { return (uint16_t)(p[2 * word] << 8 | p[2 * word + 1]); }

// Raw payload word as it stands in the block.
uint16_t raw16(const uint8_t *p, int word)
{
    uint16_t v;
    memcpy(&v, p + 2 * word, 2);
    return v;
}

uint16_t *slot_reg(int s, uint32_t offset) { return manage.inputSlotTop[s] + offset / 2; }

void take_sdi(int s, const uint8_t *area)
{
    T_SLOT_INFO &info = manage.slot[s];
    for (int l = 0; l < 2; l++) {
        const uint8_t *rec = area + LINK_RECORD_BYTES * l;
        uint16_t word1 = be16(rec, 1);
        uint8_t flag = l == 0 ? (word1 & 0xFF) : (word1 >> 8);
        uint16_t *data = slot_reg(s, l == 0 ? 0x1100 : 0x1200);
        if ((flag & 0x10) && !(flag & 0x01)) {
            // Locked, captions only: the status word keeps its value.
            for (int j = CAPTION_FIRST_WORD; j < 60; j++)
                data[j] = be16(rec, j + 2);
        } else {
            uint16_t fmt = be16(rec, 2);
            info.fmt_rd[l] = (int16_t)((flag & 0x10) ? (fmt | 0x100) : (fmt & ~0x100));
            for (int j = 0; j < 60; j++)
                data[j] = be16(rec, j + 2);
            uint16_t *status = slot_reg(s, 0x1000);
            *status = l == 0 ? (uint16_t)((*status & 0xFF00) | flag) : (uint16_t)((*status & 0x00FF) | flag << 8);
        }
        uint16_t p12 = raw16(rec, 18), p34 = raw16(rec, 19);
        if (p12 != info.payload_1_2[l] || p34 != info.payload_3_4[l])
            info.payload_change[l] = 1;
        info.payload_1_2[l] = p12;
        info.payload_3_4[l] = p34;
    }
}

void take_audio(int s, const uint8_t *area)
{
    AUDIO_MEAS_DATA_ST &d = reinterpret_cast<AUDIO_DATA_ST *>(manage.shmaddr_aud)->data[s];
    manage.slot[s].fmt_rd[0] = manage.slot[s].fmt_rd[1] = (int16_t)0xFFFE;
    for (int j = 0; j < 40; j++) {
        uint32_t v = (uint32_t)be16(area, 2 + 2 * j) << 16 | be16(area, 1 + 2 * j);
        if (j < 16)
            d.level[j] = v;
        else if (j < 24)
            d.correlation[j - 16] = v;
        else
            d.peak_level[j - 24] = v;
    }
    for (int k = 0; k < 7; k++)
        d.event.reg[k] = be16(area, 81 + k);
}

// Format word of a composite input from its status words c0..c9.
uint16_t cs_format_word(const uint16_t *c)
{
    static const uint16_t locked[] = {0x5754, 0x2B28, 0xAB28, 0x3330, 0x2D2C, 0xAD2C,
                                      0x3534, 0x4140, 0xC140, 0x4744, 0xC744};
    if (c[7] & 0x100) {
        unsigned code = c[7] & 0xF;
        // Codes the unit does not define read as "format not recognised".
        return code < sizeof(locked) / sizeof(locked[0]) ? locked[code] : 0x7C00;
    }
    uint16_t w = (c[0] & 0x01) ? 0xFC00 : 0x7C00;
    if (c[1] & 0x02)
        w |= 0x100;
    return w;
}

void take_cs(int s, const uint8_t *area)
{
    uint16_t c[10];
    for (int k = 0; k < 10; k++)
        c[k] = be16(area, 1 + k);
    uint16_t fmt = cs_format_word(c);
    manage.cs_sync_lock[s] = (c[1] & 0x08) ? 1 : 0;
    uint16_t *r16 = slot_reg(s, 0x16);
    *r16 = (uint16_t)((*r16 & ~1u) | (c[0] & 1u));
    static const uint32_t offsets[] = {0x18, 0x74, 0x76, 0x78, 0xA0, 0xA2, 0xE2, 0xE4, 0xE6};
    for (int k = 0; k < 9; k++)
        *slot_reg(s, offsets[k]) = c[k + 1];
    int16_t ch = last_mem->lstConfigInput[s].pstAnalogConfig.inputCh;
    manage.slot[s].fmt_rd[0] = (int16_t)(ch == 0 ? fmt : 0xFFFE);
    manage.slot[s].fmt_rd[1] = (int16_t)(ch == 1 ? fmt : 0xFFFE);
}

void take_mpeg(int s, const uint8_t *area)
{
    UN_MPEG_EVENT &ev = reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg)->dat[s].event;
    for (int k = 0; k < 8; k++)
        ev.reg[k] = be16(area, 1 + k);
}

// Readers of a slot area by the board type code in its byte 0.
const struct {
    uint8_t code;
    void (*take)(int slot, const uint8_t *area);
} slot_readers[] = {
    {BOARD_SDI, take_sdi},  {BOARD_3G_SDI, take_sdi}, {BOARD_AUDIO, take_audio}, {BOARD_AUDIO_LOUD, take_audio},
    {BOARD_CS, take_cs},    {BOARD_CS2, take_cs},     {BOARD_MPEG, take_mpeg},
};

void take_slot(int s, const uint8_t *area)
{
    for (const auto &r : slot_readers)
        if (r.code == area[0]) {
            r.take(s, area);
            return;
        }
    manage.slot[s].fmt_rd[0] = manage.slot[s].fmt_rd[1] = (int16_t)0xFFFE;
}

// Caption bytes of the window's input link go into the window's ring.
void take_captions(int w)
{
    const PRESET_DATA_ST &win = last_mem->lstPresetData[w];
    int s = win.pstDisplay.inputNo;
    if (s < 0 || s > 3 || BOARD_TYPE(last_mem->lstBoadId.idSlot[s]) != BOARD_SDI)
        return;
    int16_t link_format = last_mem->lstConfigInput[s].pstSdiConfig.linkFormat;
    int link = (link_format == 0 || link_format == 3 || link_format == 4) && win.pstWfm.inputCh == 1 ? 1 : 0;
    if (!(manage.slot[s].fmt_rd[link] & 0x100))
        return;
    const uint8_t *cap = reinterpret_cast<const uint8_t *>(slot_reg(s, link == 0 ? 0x1100 : 0x1200) + CAPTION_FIRST_WORD);
    if (((cap[1] >> 4) & 3) != w)
        return;
    // The count cannot reach past the 40-byte caption area.
    int n = cap[0] < (CAPTION_BYTES - 2) / 2 ? cap[0] : (CAPTION_BYTES - 2) / 2;
    for (int i = 2; i < 2 + 2 * n; i++) {
        manage.ccRingBuff[w][manage.ccRingBuffWriteCounter[w]] = cap[i];
        manage.ccRingBuffWriteCounter[w] = (manage.ccRingBuffWriteCounter[w] + 1) % 8192;
    }
}

void read_3g_line_numbers(int s, int l)
{
    uint32_t first = slot_window(s) + (l == 0 ? 0x9A : 0x9E);
    uint32_t line1 = 0, line2 = 0;
    // A line number not read keeps the one published before.
    if (io_read(IO_AREA_IMAGE_RD, first, 2, &line1, 0) == 0)
        manage.comm->s352m_line_1[s][l] = line1 & 0x7FF;
    if (io_read(IO_AREA_IMAGE_RD, first + 2, 2, &line2, 0) == 0)
        manage.comm->s352m_line_2[s][l] = line2 & 0x7FF;
}

void format_check(void)
{
    for (int s = 0; s < 4; s++) {
        bool is_3g = BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]) == BOARD_3G_SDI;
        T_SLOT_INFO &info = manage.slot[s];
        for (int l = 0; l < 2; l++) {
            if (manage.adj_02a[s][l] != 0) {
                info.fmt_rd[l] = (int16_t)manage.dmy_fmt_rd[s][l];
                info.payload_1_2[l] = manage.dmy_payload_1_2[s][l];
                info.payload_3_4[l] = manage.dmy_payload_3_4[s][l];
                info.payload_change[l] = 0;
                if (manage.adj_02a[s][l] == 1) {
                    info.fmt_rd[l] &= ~0x100;
                    manage.adj_02a[s][l] = 2;
                }
            }
            bool locked = info.fmt_rd[l] & 0x100;
            if (manage.slot_old[s].fmt_rd[l] != info.fmt_rd[l] || (manage.lk_slot_ch[s][l] == 0 && !locked) ||
                (manage.lk_slot_ch[s][l] == 1 && locked) || info.payload_change[l] == 1) {
                if (is_3g) {
                    manage.comm->fmt_rd[s][l] = info.fmt_rd[l];
                    manage.comm->payload_1_2[s][l] = info.payload_1_2[l];
                    manage.comm->payload_3_4[s][l] = info.payload_3_4[l];
                    if (info.fmt_rd[l] & 0x02)
                        read_3g_line_numbers(s, l);
                }
                chk_fmt_change(s, l);
                manage.slot_old[s].fmt_rd[l] = info.fmt_rd[l];
            }
            if (manage.lk_slot_ch[s][l] == 0 && is_3g && (info.fmt_rd[l] & 0x02))
                read_3g_line_numbers(s, l);
        }
        if (manage.cs_sync_lock[s] != manage.cs_sync_lock_old[s]) {
            if (manage.cs_sync_lock[s] == 1)
                c_core_act_cs_ext_lock_op();
            else
                c_core_act_cs_ext_unlock_op();
            manage.cs_sync_lock_old[s] = manage.cs_sync_lock[s];
        }
    }
}

} // namespace

long usbio_reply_bound_ms(uint32_t bytes)
{
    return (long)((double)(usbio_reply_timeout_ms + (long)(bytes / USBIO_BLOCK_BYTES_PER_MS)) * usbio_reply_scale);
}

int send_msg_to_usbio(int msgid, IO_SND_MSG_ST *msg)
{
    manage.last_usbio_message = msg->usbio_message;
    msg->my_msg_type = 1;
    return msg_send(msgid, *msg) < 0 ? -1 : 0;
}

int io_write(int area, uint32_t addr, int size, uint32_t *data, int cache)
{
    if (addr > IO_ADDR_MAX)
        return -1;
    const RegArea *r = find_reg_area(area, true);
    if (!r)
        return -1;
    if (r->segment) {
        uint8_t *shadow = shadow_at(*r, addr, size);
        if (!shadow)
            return -1;
        shadow_put(shadow, size, *data);
        if (cache == 1)
            return 0;
    }
    IO_SND_MSG_ST m = usbio_command(USBIO_REG_WRITE, size, addr + r->bus, *data);
    if (send_msg_to_usbio(manage.msgid_usbio, &m) < 0) {
        printf("main_usbio write msg send error.\n");
        return -1;
    }
    if (manage.remote_usbio_enable == 1)
        strcpy(manage.remote_return_string, "ok");
    return 0;
}

int io_read(int area, uint32_t addr, int size, uint32_t *data, int cache)
{
    if (addr > IO_ADDR_MAX) {
        printf("main_usbio >> addr=%lx, MAX_ADDR=%lx\n", (unsigned long)addr, (unsigned long)(IO_ADDR_MAX + 1));
        printf("main_usbio read addr check error\n");
        return -1;
    }
    const RegArea *r = find_reg_area(area, false);
    if (!r) {
        printf("main_usbio read addr generateerror\n");
        return -1;
    }
    if (r->segment && cache == 1) {
        if (size != 1 && size != 2 && size != 4) {
            printf("main_usbio cache error\n");
            return -1;
        }
        const uint8_t *shadow = shadow_at(*r, addr, size);
        if (!shadow)
            return -1;
        *data = shadow_get(shadow, size);
        return 0;
    }

    IO_SND_MSG_ST m = usbio_command(USBIO_REG_READ, size, addr + r->bus, 0);
    number_request(m);
    if (send_msg_to_usbio(manage.msgid_usbio, &m) < 0) {
        printf("main_usbio read msg send error.(usbio-output)\n");
        return -1;
    }
    IO_SND_MSG_ST reply;
    if (wait_reply(m, reply) < 0) {
        printf(reply_timed_out ? "usbio_read msg receive timeout.\n" : "usbio_read msg receive error.\n");
        return -1;
    }
    if (reply.req_failed) {
        printf("usbio_read answer damaged.(addr=%x)\n", m.offset[0]);
        return -1;
    }
    int got = (int)reply.type;
    if (got != 1 && got != 2 && got != 4) {
        printf("usb_read size error.\n");
        return -1;
    }
    *data = reply.len_dat[0] & size_mask(got);
    if (manage.remote_usbio_enable == 1)
        snprintf(manage.remote_return_string, sizeof(manage.remote_return_string),
                 got == 1 ? "%02x\n" : got == 2 ? "%04x\n" : "%08x\n", *data);
    if (r->segment && (size == 1 || size == 2 || size == 4)) {
        uint8_t *shadow = shadow_at(*r, addr & ~(uint32_t)(size - 1), size);
        if (shadow)
            shadow_put(shadow, size, *data);
    }
    return 0;
}

int io_modify16(int area, uint32_t addr, uint16_t mask, uint16_t bits, int cache)
{
    uint32_t v = 0;
    if (io_read(area, addr, 2, &v, cache) < 0) {
        printf("main_usbio modify: read of %x failed, nothing written.\n", addr);
        return -1;
    }
    v = (v & ~(uint32_t)mask) | bits;
    // Each read area's write side is 12 below it (13 -> 1, 14 -> 2, 16 -> 4).
    return io_write(area - (IO_AREA_DIRECT_RD - IO_AREA_DIRECT_WR), addr, 2, &v, 0);
}

int usbio_blk_read(int area, uint32_t addr, uint32_t size)
{
    return block_command(area, addr, size, "main_usbio read msg send error.(usbio-output)\n");
}

int usbio_blk_write(int area, uint32_t addr, uint32_t size)
{
    return block_command(area, addr, size, "main_usbio write msg send error.\n");
}

int usbio_check_fin(void)
{
    IO_SND_MSG_ST reply;
    if (wait_reply(block_request, reply) < 0) {
        printf(reply_timed_out ? "usbio_i_fin read msg receive timeout.\n" : "usbio_i_fin read msg receive error.\n");
        return USBIO_FIN_NG;
    }
    if (reply.req_failed) {
        printf("USBIO FIN = NG (answer damaged)\n");
        return USBIO_FIN_NG;
    }
    int rc = interpret_usbio(&reply);
    if (rc == USBIO_FIN_OK || rc == USBIO_FIN_NG)
        return rc;
    printf("usbio_i_fin read msg receive error.\n");
    return USBIO_FIN_NG;
}

int usbio_wr_ivl_start(void)
{
    manage.div_fmt_count = 0;
    return mode_command(USBIO_IVL_START);
}
int usbio_wr_ivl_stop(void) { return mode_command(USBIO_IVL_STOP); }
int usbio_wr_cs(void) { return mode_command(USBIO_SYS_PHASE); }
int usbio_wr_cc_old(void) { return mode_command(USBIO_CC_PHASE_OLD); }
int usbio_wr_cc_new(void) { return mode_command(USBIO_CC_PHASE_NEW); }
int usbio_wr_mdl_3470(void) { return mode_command(USBIO_MODEL_KT3470); }
int usbio_wr_mdl_6210(void) { return mode_command(USBIO_MODEL_KT6210); }
int usbio_wr_sp_dis(void) { return mode_command(USBIO_SPECIAL_DISABLE); }
int usbio_wr_sp_enb(void) { return mode_command(USBIO_SPECIAL_ENABLE); }
int usbio_wr_rmt_rcl(void) { return mode_command(USBIO_REMOTE_PRESET); }
int usbio_wr_rmt_unt(void) { return mode_command(USBIO_REMOTE_UNIT); }

int interpret_usbio(IO_SND_MSG_ST *msg)
{
    if (msg->id != MSGID_USBIO_REPLY && msg->id != MSGID_USBIO_EVENT)
        return 0;
    switch (msg->usbio_message) {
    case USBIO_HW_READY:
        if (c_core_hard_init(0) < 0) {
            printf("<1>c_core:HARDWARE INITIALIZE ERROR/n\n");
            return -1;
        }
        return 0;
    case USBIO_IVL_READY:
        return send_msg_to_usbio_ivl();
    case USBIO_BLK_WRITE_SRAM:
    case USBIO_BLK_WRITE_IMAGE:
    case USBIO_BLK_WRITE_EXT:
    case USBIO_BLK_READ_SRAM:
    case USBIO_BLK_READ_IMAGE:
    case USBIO_BLK_READ_EXT:
    case USBIO_BLK_WRITE_CONF:
        if (msg->usbio_message == manage.last_usbio_message)
            return USBIO_FIN_OK;
        printf("USBIO FIN = NG\n");
        return USBIO_FIN_NG;
    default:
        return -1;
    }
}

int send_msg_to_usbio_ivl(void)
{
    const uint8_t *block = manage.shmaddr_interval_read;
    for (int s = 0; s < 4; s++)
        take_slot(s, block + SLOT_AREA_BYTES * s);
    for (int w = 0; w < 4; w++)
        take_captions(w);
    StatusErrorCheck();
    for (int s = 0; s < 4; s++)
        if (BOARD_TYPE(last_mem->lstBoadId.idSlot[s]) == BOARD_MPEG)
            manage.slot[s].fmt_rd[0] = manage.slot[s].fmt_rd[1] = c_core_act_mpeg_get_fmt(s);
    if (manage.div_fmt_count < FORMAT_CHECK_BLOCKS) {
        manage.div_fmt_count++;
    } else {
        format_check();
        manage.div_fmt_count = 0;
    }
    IO_SND_MSG_ST taken = usbio_command(USBIO_IVL_TAKEN, 0, USBIO_ADDR_END, 0);
    if (send_msg_to_usbio(manage.msgid_usbio_ivl, &taken) < 0) {
        printf("send_msg_to_usbio_rd_ivl_fin error\n");
        return -1;
    }
    return 0;
}
