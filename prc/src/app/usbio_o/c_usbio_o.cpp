// c_usbio_o: c_core's commands turned into device records.

#include "c_usbio_o.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

USB_MNG_ST manage;
// The output helper alone sends configuration data.
int shmid_altera_conf;
uint8_t *shmaddr_altera_conf;

int c_usbio_ipc_init()
{
    if ((manage.msgid_main = usbio_queue_open("c_usbio_o", "msgid_main", MSGKEY_MAIN)) < 0 ||
        (manage.msgid_usbio_o = usbio_queue_open("c_usbio_o", "msgid_usbio_o", MSGKEY_USBIO)) < 0 ||
        (manage.msgid_usbio_i = usbio_queue_open("c_usbio_o", "msgid_usbio_i", MSGKEY_USBIO_PRIVATE)) < 0)
        return -1;
    const USBIO_SEGMENT segments[] = {
        {SHMKEY_LAST_PRESET, SHMSIZE_LAST_PRESET, "last_preset", &manage.shmid_last_preset,
         &manage.shmaddr_last_preset},
        {SHMKEY_BASE_MEM_IMAGE, SHMSIZE_BASE_MEM_IMAGE, "base_mem_image", &manage.shmid_base_mem_image,
         &manage.shmaddr_base_mem_image},
        {SHMKEY_EXT_IMAGE, SHMSIZE_EXT_IMAGE, "ext_image[PLTF0]", &manage.shmid_ext_image[PLTF0],
         &manage.shmaddr_ext_image[PLTF0]},
        {SHMKEY_ALTERA_CONF, SHMSIZE_ALTERA_CONF, "altera_conf", &shmid_altera_conf, &shmaddr_altera_conf},
    };
    return usbio_shm_attach_all(segments);
}

int c_usbio_o_drop_stale_requests()
{
    int n = 0;
    MSG_BUF buf;
    while (msg_receive_buf(manage.msgid_usbio_i, buf, IPC_NOWAIT) >= 0)
        n++;
    if (errno != ENOMSG)
        return -1;
    if (n > 0)
        printf("USBIO:%d request(s) of an earlier run dropped.\n", n);
    return n;
}

int send_msg_to_main(uint16_t usbio_message)
{
    IO_SND_MSG_ST msg;
    memset(&msg, 0, sizeof msg);
    msg.id = MSGID_USBIO_EVENT;
    msg.usbio_message = usbio_message;
    const int rc = msg_send(manage.msgid_main, msg);
    if (rc < 0)
        printf("send_msg_to_main error\n");
    return rc;
}

int send_msg_to_usbio_i(const MSG_BUF &msg)
{
    const int rc = msg_send(manage.msgid_usbio_i, msg);
    if (rc < 0)
        printf("send_msg_to_usbio_i error\n");
    return rc;
}

namespace {

// Writes all `len` bytes unless the device fails; the bytes written. A
// failed write is not reported: the command simply gets no answer.
size_t dev_write(const uint8_t *p, size_t len)
{
    size_t done = 0;
    while (done < len) {
        const ssize_t n = write(manage.usbio_fd, p + done, len - done);
        if (n <= 0)
            break;
        done += (size_t)n;
    }
    return done;
}

uint8_t *segment(int seg)
{
    switch (seg) {
    case USBIO_SEG_LAST_PRESET:
        return manage.shmaddr_last_preset;
    case USBIO_SEG_BASE_MEM_IMAGE:
        return manage.shmaddr_base_mem_image;
    case USBIO_SEG_EXT_IMAGE:
        return manage.shmaddr_ext_image[PLTF0];
    default:
        return shmaddr_altera_conf;
    }
}

// The number of addresses before the first USBIO_ADDR_END.
int address_count(const IO_SND_MSG_ST &m)
{
    int n = 0;
    while (n < 8 && m.offset[n] != USBIO_ADDR_END)
        n++;
    return n;
}

// A register record can carry 0 to 4 bytes; a larger size would read as a
// block on the device and leave the helpers out of step with it.
bool register_size_ok(const IO_SND_MSG_ST &m)
{
    if (m.type <= USBIO_REG_MAX)
        return true;
    printf("USBIO:register size error.(size = %u)\n", m.type);
    return false;
}

// Every block of the command lies inside its segment.
bool blocks_fit(const IO_SND_MSG_ST &m, const USBIO_BLK_AREA &a)
{
    for (int i = 0; i < address_count(m); i++) {
        if (usbio_blk_offset(a, m.offset[i], m.len_dat[i]) < 0) {
            printf("USBIO:block range error.(code = %d, addr = %08x, length = %u)\n", m.usbio_message, m.offset[i],
                   m.len_dat[i]);
            return false;
        }
    }
    return true;
}

// One block record. Its head goes into the header area directly in front of
// the data when the data start there, so that head and data leave in one
// write; data further into the register image get the head from `wb` and a
// write of their own, since the segment's data must not change.
void block_record(const USBIO_BLK_AREA &a, uint32_t addr, uint32_t len)
{
    const long ofs = usbio_blk_offset(a, addr, len);
    uint8_t *data = segment(a.seg) + ofs;
    const bool in_front = ofs == (long)a.data_top;
    uint8_t *head = in_front ? data - USBIO_REC_HEAD : manage.wb;
    usbio_rec_head(head, a.write ? USBIO_REC_WRITE : USBIO_REC_READ, usbio_block_kind(a.conf, len),
                   a.bus_base + addr, len);
    if (!a.write) {
        dev_write(head, USBIO_REC_HEAD);
        return;
    }
    const size_t written = in_front ? dev_write(head, USBIO_REC_HEAD + len)
                                    : dev_write(head, USBIO_REC_HEAD) + dev_write(data, len);
    printf("USBIO:Write data to USB-I/O.(Write):length = %d\n", (int)written);
}

}  // namespace

int c_usbio_o_command(const MSG_BUF &buf)
{
    IO_SND_MSG_ST m;
    msg_decode(buf, m);
    if (m.id != MSGID_TEXT_OR_IO)
        return 0;
    const int count = address_count(m);

    switch (m.usbio_message) {
    case USBIO_REG_WRITE:
        if (!register_size_ok(m))
            return 0;
        for (int i = 0; i < count; i++)
            dev_write(manage.wb, usbio_rec_reg_write(manage.wb, m.offset[i], m.type, m.len_dat[i]));
        return 0;

    case USBIO_REG_READ:
        if (!register_size_ok(m))
            return 0;
        if (send_msg_to_usbio_i(buf) < 0)
            return -1;
        for (int i = 0; i < count; i++) {
            usbio_rec_head(manage.wb, USBIO_REC_READ, USBIO_REC_BUS, m.offset[i], m.type);
            dev_write(manage.wb, USBIO_REC_HEAD);
        }
        return 0;

    case USBIO_IVL_START:
    case USBIO_IVL_STOP:
        usbio_rec_head(manage.wb, USBIO_REC_WRITE,
                       m.usbio_message == USBIO_IVL_START ? USBIO_REC_IVL_START : USBIO_REC_IVL_STOP, 0, 0);
        dev_write(manage.wb, USBIO_REC_HEAD);
        printf(m.usbio_message == USBIO_IVL_START ? "USBIO:Set Intervel START to USB-I/O.\n"
                                                  : "USBIO:Set Intervel STOP to USB-I/O.\n");
        return 0;
    }

    if (const USBIO_MODE_REC *mode = usbio_mode_rec(m.usbio_message)) {
        usbio_rec_mode(manage.wb, *mode);
        dev_write(manage.wb, USBIO_REC_HEAD);
        return 0;
    }

    const USBIO_BLK_AREA *area = usbio_blk_area(m.usbio_message);
    if (!area || !blocks_fit(m, *area))
        return 0;
    if (send_msg_to_usbio_i(buf) < 0) {
        if (area->write)
            printf("usbio_o msg error\n");
        return -1;
    }
    for (int i = 0; i < count; i++)
        block_record(*area, m.offset[i], m.len_dat[i]);
    return 0;
}
