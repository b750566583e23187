#pragma once
// The USB I/O helpers' private control block `manage` (one in each helper,
// each using its part), the block areas both helpers serve, and their way of
// opening the system's queues and segments.

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>

#include "ipc_keys.h"
#include "msg_records.h"
#include "usbio_dev.h"

#define USBIO_RING_BLOCKS 100  // interval blocks the input helper can hold
#define USBIO_EXT_IMAGES  8    // only element PLTF0 is used
enum { PLTF0 = 0 };

struct USB_MNG_ST {
    uint8_t wb[4096];       // device write buffer for register records
    uint8_t rb[4096];       // device read buffer (input helper)
    uint8_t msg[256];       // spare
    uint32_t buff_ptr;      // spare
    int usbio_fd;           // "/work/usbio_Control"
    int sram_fd;            // spare
    int msgid_main;         // queue 1, c_core's inbox
    int msgid_usbio_i;      // the helpers' private request queue (output -> input helper)
    int msgid_usbio_o;      // queue 6, the output helper's commands
    int msgid_usbio_i_ivl;  // queue 7, c_core has taken an interval block
    int msgid_usbio_i_fin;  // queue 8, the input helper's replies
    int32_t read_len_ivl;   // bytes of the interval block being gathered
    int32_t read_len_norm;  // bytes of the pending request that have arrived
    uint8_t interval_buff[USBIO_RING_BLOCKS][USBIO_IVL_BLOCK];
    int interval_wr_counter;  // ring slot being filled
    int interval_rd_counter;  // next ring slot to hand to c_core
    int shmid_last_preset;
    int shmid_interval_read;
    int shmid_base_mem_image;
    int shmid_ext_image[USBIO_EXT_IMAGES];
    uint8_t *shmaddr_last_preset;
    uint8_t *shmaddr_interval_read;
    uint8_t *shmaddr_base_mem_image;
    uint8_t *shmaddr_ext_image[USBIO_EXT_IMAGES];
    uint32_t ivl_ofs[8];    // spare
    uint32_t ivl_len[8];    // spare
    uint32_t shm_ofs[8];    // spare
    uint32_t shm_len[8];    // spare
};

// The segments that hold the data of block transfers.
enum {
    USBIO_SEG_LAST_PRESET,
    USBIO_SEG_BASE_MEM_IMAGE,
    USBIO_SEG_EXT_IMAGE,
    USBIO_SEG_ALTERA_CONF,
};

// One block command: where its data lie and where they go on the bus.
struct USBIO_BLK_AREA {
    uint16_t code;
    bool write;         // segment -> device
    int seg;            // USBIO_SEG_*
    uint32_t seg_size;
    uint32_t data_top;  // the data start behind the segment's header area
    bool at_addr;       // ... at data_top + (addr & 0xFFFFFF) (the register image)
    uint32_t bus_base;  // device address = bus_base + addr
    bool conf;          // configuration data, not memory
};

inline constexpr USBIO_BLK_AREA usbio_blk_areas[] = {
    {USBIO_BLK_WRITE_SRAM,  true,  USBIO_SEG_LAST_PRESET,    SHMSIZE_LAST_PRESET,    SHM_BLOCK_HEADER,     false, USBIO_BUS_SRAM,  false},
    {USBIO_BLK_READ_SRAM,   false, USBIO_SEG_LAST_PRESET,    SHMSIZE_LAST_PRESET,    SHM_BLOCK_HEADER,     false, USBIO_BUS_SRAM,  false},
    {USBIO_BLK_WRITE_IMAGE, true,  USBIO_SEG_BASE_MEM_IMAGE, SHMSIZE_BASE_MEM_IMAGE, SHM_BLOCK_HEADER,     true,  USBIO_BUS_IMAGE, false},
    {USBIO_BLK_READ_IMAGE,  false, USBIO_SEG_BASE_MEM_IMAGE, SHMSIZE_BASE_MEM_IMAGE, SHM_BLOCK_HEADER,     true,  USBIO_BUS_IMAGE, false},
    // The picture memory and the configuration ports are addressed by c_core
    // with their bus addresses (0x6000000, the configuration numbers).
    {USBIO_BLK_WRITE_EXT,   true,  USBIO_SEG_EXT_IMAGE,      SHMSIZE_EXT_IMAGE,      SHM_EXT_IMAGE_HEADER, false, 0,               false},
    {USBIO_BLK_READ_EXT,    false, USBIO_SEG_EXT_IMAGE,      SHMSIZE_EXT_IMAGE,      SHM_EXT_IMAGE_HEADER, false, 0,               false},
    {USBIO_BLK_WRITE_CONF,  true,  USBIO_SEG_ALTERA_CONF,    SHMSIZE_ALTERA_CONF,    SHM_BLOCK_HEADER,     false, 0,               true},
};
static_assert(SHM_BLOCK_HEADER >= USBIO_REC_HEAD && SHM_EXT_IMAGE_HEADER >= USBIO_REC_HEAD,
              "a record head fits in every header area");

inline const USBIO_BLK_AREA *usbio_blk_area(uint16_t code)
{
    for (const USBIO_BLK_AREA &a : usbio_blk_areas)
        if (a.code == code)
            return &a;
    return nullptr;
}

// Offset of a block's data in its segment, or -1 when the block would run
// past the segment's end: such a block is refused, never copied.
inline long usbio_blk_offset(const USBIO_BLK_AREA &a, uint32_t addr, uint32_t len)
{
    const uint64_t top = a.data_top + (a.at_addr ? (addr & 0xFFFFFFu) : 0);
    return top + len <= a.seg_size ? (long)top : -1;
}

// Opens the queue of `key_id` (created when missing) and prints its id as
// "<prog>:<member> = %08x"; -1 after "<prog>:<member> error".
inline int usbio_queue_open(const char *prog, const char *member, int key_id)
{
    const int id = msgget(ftok(IPC_KEY_FILE, key_id), IPC_CREAT | IPC_MODE);
    if (id < 0) {
        printf("%s:%s error\n", prog, member);
        return -1;
    }
    printf("%s:%s = %08x\n", prog, member, id);
    return id;
}

// Attaches the existing segment of `key_id`; nullptr after the system error
// with the prefix "ftok()", "shmget_<name>()" or "shmat_<name>()".
inline uint8_t *usbio_shm_attach(int key_id, size_t size, const char *name, int *shmid)
{
    char what[64];
    const key_t key = ftok(IPC_KEY_FILE, key_id);
    if (key == -1) {
        perror("ftok()");
        return nullptr;
    }
    *shmid = shmget(key, size, 0);
    if (*shmid < 0) {
        snprintf(what, sizeof what, "shmget_%s()", name);
        perror(what);
        return nullptr;
    }
    void *addr = shmat(*shmid, nullptr, 0);
    if (addr == (void *)-1) {
        snprintf(what, sizeof what, "shmat_%s()", name);
        perror(what);
        return nullptr;
    }
    return static_cast<uint8_t *>(addr);
}

// One segment a helper attaches: where its id and address go.
struct USBIO_SEGMENT {
    int key_id;
    size_t size;
    const char *name;
    int *shmid;
    uint8_t **addr;
};

// Attaches the segments in order; -1 at the first that fails.
template <size_t N>
int usbio_shm_attach_all(const USBIO_SEGMENT (&segments)[N])
{
    for (const USBIO_SEGMENT &s : segments)
        if (!(*s.addr = usbio_shm_attach(s.key_id, s.size, s.name, s.shmid)))
            return -1;
    return 0;
}
