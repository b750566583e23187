// Inter-process objects: c_core creates every queue, semaphore set and
// segment of the system when it starts, and removes most of them at its end.
//
// An object left over from an earlier run is removed and created again, so a
// fresh start always gets new, empty objects of the right size. An earlier
// run that is still up releases its own objects at the same time; an object
// it removed first counts as removed.

#include "c_core_ipc.h"

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/shm.h>

#include <cerrno>
#include <cstdio>

#include "audio_data.h"
#include "c_core.h"
#include "caption_data.h"
#include "error_table.h"
#include "ipc_keys.h"
#include "mpeg_data.h"
#include "sch_meas.h"

namespace {

// One message queue to create: the key number that ftok combines with IPC_KEY_FILE, and where the
// new id goes. The id pointers lead into `manage`, so storing an id there is what makes the queue
// usable to the rest of the process.
struct QueueDef {
    int key_id;
    int *id;
    const char *name;
};

// Creation order of the queues (the ready marker comes later, on its own).
const QueueDef queues[] = {
    {MSGKEY_MAIN, &manage.msgid_main, "msgid_main"},
    {MSGKEY_GUI, &manage.msgid_gui, "msgid_gui"},
    {MSGKEY_USBKEY, &manage.msgid_usbkey, "msgid_usbkey"},
    {MSGKEY_REMOTE, &manage.msgid_remote, "msgid_remote"},
    {MSGKEY_USBIO, &manage.msgid_usbio, "msgid_usbio"},
    {MSGKEY_USBIO_IVL, &manage.msgid_usbio_ivl, "msgid_usbio_ivl"},
    {MSGKEY_MAIN_USBIO, &manage.msgid_main_usbio, "msgid_main_usbio"},
    {MSGKEY_USBFILE, &manage.msgid_usbfile, "msgid_usbfile"},
    {MSGKEY_SNMP, &manage.msgid_snmp, "msgid_snmp"},
    {MSGKEY_RMTPNL, &manage.msgid_rmtpnl, "msgid_rmtpnl"},
    {MSGKEY_USBRMTPNL, &manage.msgid_usbrmtpnl, "msgid_usbrmtpnl"},
    {MSGKEY_SNMPTRAP, &manage.msgid_snmptrap, "msgid_snmptrap"},
};
// Created by a separate c_core_ipc_init call with a non-zero type. It also stands last in
// `releases`, so a run that ends before that call simply skips it.
const QueueDef ready_marker = {MSGKEY_READY, &manage.msgid_main_enb_dmy, "msgid_main_enb_dmy"};

struct SemDef {
    int key_id;
    int *id;
    const char *name;
    const char *error;
};

const SemDef semaphores[] = {
    {SEMKEY_MAIN_GUI, &manage.semid_main_gui, "semid_main_gui", "semget_main_gui()"},
    {SEMKEY_MAIN_IO, &manage.semid_main_io, "semid_main_io", "semget_main_io()"},
};

// The offsets count bytes, so they are added to the byte pointer before the cast to 16-bit words.
// Input slot i starts at 0x8000A + 0x40000 * i, which puts slot 3 at 0x14000A. The segment's
// address must already be in `manage` when this runs.
void derive_base_mem_pointers(void)
{
    static const unsigned dump_y[4] = {0x4200A, 0x4800A, 0x4E00A, 0x5400A};
    static const unsigned dump_c[4] = {0x4500A, 0x4B00A, 0x5100A, 0x5700A};
    uint8_t *base = manage.shmaddr_base_mem_image;
    manage.inputPlatformTop = reinterpret_cast<uint16_t *>(base + 0xA);
    for (int i = 0; i < 4; i++) {
        manage.inputSlotTop[i] = reinterpret_cast<uint16_t *>(base + 0x8000A + 0x40000 * i);
        manage.dumpY_Top[i] = reinterpret_cast<uint16_t *>(base + dump_y[i]);
        manage.dumpC_Top[i] = reinterpret_cast<uint16_t *>(base + dump_c[i]);
    }
}

void derive_comm_pointer(void) { manage.comm = reinterpret_cast<COMM_ST *>(manage.shmaddr_comm); }

// One shared segment. Both `id` and `addr` point into `manage`; the address is stored before
// `derive` runs, because the derive functions read it from there.
struct SegmentDef {
    int key_id;
    size_t size;
    const char *name;    // as in the error prefixes "shmget_<name>()" and "shmat_<name>()"
    const char *label;   // as in the line "c_core:<label> = %08x"
    int *id;
    uint8_t **addr;
    // nullptr when nothing has to be computed.
    void (*derive)(void); // pointers computed right after the segment exists
};

// Creation order of the segments.
const SegmentDef segments[] = {
    {SHMKEY_PARAMETER, sizeof(LAST_MEMORY_ST), "parameter", "shmid_parameter",
     &manage.shmid_parameter, &manage.shmaddr_parameter, nullptr},
    {SHMKEY_LAST_PRESET, SHMSIZE_LAST_PRESET, "last_preset", "shmid_last_preset",
     &manage.shmid_last_preset, &manage.shmaddr_last_preset, nullptr},
    {SHMKEY_INTERVAL_READ, SHMSIZE_INTERVAL_READ, "interval_read", "shmid_interval_read",
     &manage.shmid_interval_read, &manage.shmaddr_interval_read, nullptr},
    {SHMKEY_BASE_MEM_IMAGE, SHMSIZE_BASE_MEM_IMAGE, "base_mem_image", "shmid_base_mem_image",
     &manage.shmid_base_mem_image, &manage.shmaddr_base_mem_image, derive_base_mem_pointers},
    {SHMKEY_EXT_IMAGE, SHMSIZE_EXT_IMAGE, "ext_image[PLTF0]", "shmid_base_ext_image[PLTF0]",
     &manage.shmid_ext_image[0], &manage.shmaddr_ext_image[0], nullptr},
    {SHMKEY_ALTERA_CONF, SHMSIZE_ALTERA_CONF, "altera_conf", "shmid_altera_conf",
     &manage.shmid_altera_conf, &manage.shmaddr_altera_conf, nullptr},
    {SHMKEY_ERR, sizeof(T_ERROR_TABLE), "err", "shmid_err", &manage.shmid_err, &manage.shmaddr_err,
     nullptr},
    {SHMKEY_DMP, SHMSIZE_1M, "dmp", "shmid_dmp", &manage.shmid_dmp, &manage.shmaddr_dmp, nullptr},
    {SHMKEY_CAL, SHMSIZE_1M, "cal", "shmid_cal", &manage.shmid_cal, &manage.shmaddr_cal, nullptr},
    {SHMKEY_COMM, SHMSIZE_1M, "comm", "shmid_comm", &manage.shmid_comm, &manage.shmaddr_comm,
     derive_comm_pointer},
    {SHMKEY_W00, SHMSIZE_1M, "w00", "shmid_w00", &manage.shmid_w00, &manage.shmaddr_w00, nullptr},
    {SHMKEY_W01, SHMSIZE_1M, "w01", "shmid_w01", &manage.shmid_w01, &manage.shmaddr_w01, nullptr},
    {SHMKEY_AUD, sizeof(AUDIO_DATA_ST), "aud", "shmid_aud", &manage.shmid_aud, &manage.shmaddr_aud,
     nullptr},
    {SHMKEY_ANALOG, sizeof(T_SCH_MEAS), "analog", "shmid_analog", &manage.shmid_analog,
     &manage.shmaddr_analog, nullptr},
    {SHMKEY_CC708, sizeof(T_CC708), "cc708", "shmid_cc708", &manage.shmid_cc708,
     &manage.shmaddr_cc708, nullptr},
    {SHMKEY_CCJP, sizeof(T_CC_JP), "ccJp", "shmid_ccJp", &manage.shmid_ccJp, &manage.shmaddr_ccJp,
     nullptr},
    {SHMKEY_MPEG, sizeof(MPEG_DATA_ST), "mpeg", "shmid_mpeg", &manage.shmid_mpeg,
     &manage.shmaddr_mpeg, nullptr},
};

// The segment has a fixed size but is accessed as a COMM_ST through manage.comm. A record that
// outgrows it would be written past its end, so the build stops instead.
static_assert(sizeof(COMM_ST) <= SHMSIZE_1M, "COMM_ST fits segment comm");
static_assert(sizeof(STATUS_DATA_ST) <= SHMSIZE_1M, "STATUS_DATA_ST fits segment dmp");

// Objects removed at the end, in this order. The other queues and segments
// stay; the next start removes and recreates them.
enum ObjectKind { QUEUE, SEMAPHORE, SEGMENT };
// `kind` chooses the control call, since queues, semaphore sets and segments have separate id
// spaces: the same number can name one of each.
struct ReleaseDef {
    ObjectKind kind;
    int *id;
    const char *error;
};

// The table serves twice: c_core_ipc_init marks each id in it as not created, and c_core_ipc_rele
// removes what has been created since. An object added here needs both to hold.
const ReleaseDef releases[] = {
    {QUEUE, &manage.msgid_main, "msgget_msgid_main()"},
    {QUEUE, &manage.msgid_gui, "msgget_msgid_gui()"},
    {QUEUE, &manage.msgid_remote, "msgget_msgid_remote()"},
    {QUEUE, &manage.msgid_usbio, "msgget_msgid_usbio()"},
    {QUEUE, &manage.msgid_usbio_ivl, "msgget_msgid_usbio_ivl()"},
    {SEMAPHORE, &manage.semid_main_gui, "semget_main_gui()"},
    {SEMAPHORE, &manage.semid_main_io, "semget_main_io()"},
    {SEGMENT, &manage.shmid_parameter, "shmget_parameter4()"},
    {SEGMENT, &manage.shmid_last_preset, "shmget_last_preset()"},
    {SEGMENT, &manage.shmid_interval_read, "shmget_interval_read()"},
    {SEGMENT, &manage.shmid_base_mem_image, "shmget_base_mem_image()"},
    {SEGMENT, &manage.shmid_ext_image[0], "shmget_ext_image[PLTF0]()"},
    {SEGMENT, &manage.shmid_altera_conf, "shmget_altera_conf()"},
    {SEGMENT, &manage.shmid_err, "shmget_err()"},
    {SEGMENT, &manage.shmid_dmp, "shmget_dmp()"},
    {SEGMENT, &manage.shmid_cal, "shmget_cal()"},
    {SEGMENT, &manage.shmid_comm, "shmget_comm()"},
    {SEGMENT, &manage.shmid_w00, "shmget_w00()"},
    {SEGMENT, &manage.shmid_w01, "shmget_w01()"},
    {QUEUE, &manage.msgid_main_enb_dmy, "msgget_msgid_main_enb_dmy()"},
};

// Id value of an object this run has not created (0 is a valid id).
const int NOT_CREATED = -1;

// Whether a removal left the object gone. One that someone else removed in
// the meantime (an earlier run releasing its objects) counts as removed.
bool removed(int rc) { return rc == 0 || errno == EINVAL || errno == EIDRM; }

// Whether a left-over object is gone after its removal: it was removed, or
// had already vanished before it could be opened.
bool gone(int old, int rc) { return old < 0 ? errno == ENOENT : removed(rc); }

// Tries an exclusive create first. If that fails, it removes the queue found under the key and
// tries once more; a second failure is final. The id is stored only on success, so a failed create
// leaves the earlier value in place.
int create_queue(const QueueDef &q)
{
    key_t key = ftok(IPC_KEY_FILE, q.key_id);
    // IPC_EXCL makes the call fail when the key is in use. Without it the old queue would be
    // handed back with its unread messages.
    int id = msgget(key, IPC_CREAT | IPC_EXCL | IPC_MODE);
    if (id < 0) {
        // Opened without IPC_CREAT, so a queue that has vanished since the first attempt gives
        // ENOENT, which gone() accepts.
        int old = msgget(key, IPC_MODE);
        // With no queue opened, the removal is skipped and -1 passed instead, so errno still holds
        // the msgget error when gone() reads it.
        if (!gone(old, old < 0 ? -1 : msgctl(old, IPC_RMID, nullptr)) ||
            (id = msgget(key, IPC_CREAT | IPC_EXCL | IPC_MODE)) < 0) {
            printf("c_core:%s error\n", q.name);
            return -1;
        }
    }
    *q.id = id;
    printf("c_core:%s = %08x\n", q.name, id);
    return 0;
}

// Follows the same create, remove, create again sequence as create_queue, for a set of one
// semaphore. No starting value is set here.
int create_semaphore(const SemDef &s)
{
    key_t key = ftok(IPC_KEY_FILE, s.key_id);
    if (key == -1) {
        perror("ftok()");
        return -1;
    }
    int id = semget(key, 1, IPC_CREAT | IPC_EXCL | IPC_MODE);
    if (id < 0) {
        // A count of 0 opens an existing set whatever its number of semaphores.
        int old = semget(key, 0, IPC_MODE);
        if (!gone(old, old < 0 ? -1 : semctl(old, 0, IPC_RMID)) ||
            (id = semget(key, 1, IPC_CREAT | IPC_EXCL | IPC_MODE)) < 0) {
            perror(s.error);
            return -1;
        }
    }
    *s.id = id;
    printf("c_core:%s = %08x\n", s.name, id);
    return 0;
}

// Creates the segment, attaches it and then computes the pointers that depend on it. The id is
// stored before the attach, so when the attach fails, c_core_ipc_rele can still remove a segment
// listed in `releases`.
int create_segment(const SegmentDef &s)
{
    char prefix[64];
    key_t key = ftok(IPC_KEY_FILE, s.key_id);
    if (key == -1) {
        perror("ftok()");
        return -1;
    }
    int id = shmget(key, s.size, IPC_CREAT | IPC_EXCL | IPC_MODE);
    if (id < 0) {
        // A left-over segment may have another size: it is opened with size 0.
        int old = shmget(key, 0, IPC_MODE);
        // On Linux, removing a segment frees its key at once even while another process is
        // attached. The memory lives on for that process, and the create that follows gets a
        // separate segment.
        if (!gone(old, old < 0 ? -1 : shmctl(old, IPC_RMID, nullptr)) ||
            (id = shmget(key, s.size, IPC_CREAT | IPC_EXCL | IPC_MODE)) < 0) {
            snprintf(prefix, sizeof(prefix), "shmget_%s()", s.name);
            perror(prefix);
            return -1;
        }
    }
    *s.id = id;
    void *addr = shmat(id, nullptr, 0);
    // shmat reports failure as the address -1, not as a null pointer.
    if (addr == reinterpret_cast<void *>(-1)) {
        snprintf(prefix, sizeof(prefix), "shmat_%s()", s.name);
        perror(prefix);
        return -1;
    }
    *s.addr = static_cast<uint8_t *>(addr);
    // The printed address is cut to its low 32 bits.
    if (s.key_id == SHMKEY_BASE_MEM_IMAGE)
        printf("c_core:shmaddr_base_mem_image = %08x\n", (unsigned)(uintptr_t)addr);
    printf("c_core:%s = %08x\n", s.label, id);
    if (s.derive)
        s.derive();
    return 0;
}

// Applies one operation to semaphore 0 of the set: a positive number adds to it, a negative one
// waits until that much can be taken, and 0 waits for the value zero. A wait interrupted by a
// signal returns -1 and is not retried here.
int sem_op(int semid, int operation, int flag)
{
    struct sembuf op = {0, (short)operation, (short)flag};
    return semop(semid, &op, 1) < 0 ? -1 : 0;
}

} // namespace

// Type 0 creates everything except the ready marker; another type creates the marker alone. The
// first failure ends the call and leaves the earlier objects in place, with their ids stored for
// c_core_ipc_rele.
int c_core_ipc_init(int type)
{
    if (type != 0)
        return create_queue(ready_marker);

    // Runs before anything is created, so a release after a partial start touches only this run's
    // objects. If the second semaphore set fails, for example, the segment ids in the table are
    // still -1 and are skipped. A leftover 0 would instead be taken for a real id.
    for (const ReleaseDef &r : releases)
        *r.id = NOT_CREATED;
    // Starts at 1 because image 0 has its own entry in `segments`. The others get no segment here,
    // only id 0 and a null address.
    for (int i = 1; i < EXT_IMAGE_COUNT; i++) {
        manage.shmid_ext_image[i] = 0;
        manage.shmaddr_ext_image[i] = nullptr;
    }

    for (const QueueDef &q : queues)
        if (create_queue(q) < 0)
            return -1;
    for (const SemDef &s : semaphores)
        if (create_semaphore(s) < 0)
            return -1;
    for (const SegmentDef &s : segments)
        if (create_segment(s) < 0)
            return -1;
    return 0;
}

// Fills the same fields of `manage` as c_core_ipc_init with type 0, but does not touch the ready
// marker's id or the extra images.
int c_core_ipc_init_local(uint8_t *(*place)(size_t size))
{
    // IPC_PRIVATE yields a new object on each call, so there is no left-over to look for and no
    // key to derive.
    for (const QueueDef &q : queues)
        if ((*q.id = msgget(IPC_PRIVATE, IPC_CREAT | IPC_MODE)) < 0)
            return -1;
    for (const SemDef &s : semaphores)
        if ((*s.id = semget(IPC_PRIVATE, 1, IPC_CREAT | IPC_MODE)) < 0)
            return -1;
    // The segment ids become NOT_CREATED, which makes c_core_ipc_rele pass over memory that is not
    // a shared segment. `place` must return at least `size` bytes, as the derived pointers reach
    // far into the block.
    for (const SegmentDef &s : segments) {
        *s.id = NOT_CREATED;
        *s.addr = place(s.size);
        if (s.derive)
            s.derive();
    }
    return 0;
}

// Each id is cleared once its object is gone, so a repeated call does nothing for it. A failure
// ends the loop with that id kept, and a later call resumes there.
int c_core_ipc_rele(void)
{
    for (const ReleaseDef &r : releases) {
        if (*r.id == NOT_CREATED)
            continue;
        int rc = 0;
        switch (r.kind) {
        case QUEUE: rc = msgctl(*r.id, IPC_RMID, nullptr); break;
        case SEMAPHORE: rc = semctl(*r.id, 0, IPC_RMID); break;
        // Removal does not detach: this process can go on using its mapping until
        // c_core_ipc_detach or its exit.
        case SEGMENT: rc = shmctl(*r.id, IPC_RMID, nullptr); break;
        }
        if (!removed(rc)) {
            perror(r.error);
            return -1;
        }
        *r.id = NOT_CREATED;
    }
    return 0;
}

// Covers the whole of `segments`, including those that c_core_ipc_rele leaves in the system. It
// removes nothing, and the cleared address keeps a second call from detaching again.
void c_core_ipc_detach(void)
{
    for (const SegmentDef &s : segments)
        if (*s.addr) {
            shmdt(*s.addr);
            *s.addr = nullptr;
        }
}

// Both wrappers read the id from `manage` at each call, so they use the current set after a
// restart. They need a completed c_core_ipc_init or c_core_ipc_init_local.
int sem_main_gui(int operation, int flag) { return sem_op(manage.semid_main_gui, operation, flag); }

int sem_main_io(int operation, int flag) { return sem_op(manage.semid_main_io, operation, flag); }
