#pragma once
// Keys of the inter-process objects. Every object of the system is keyed by
// ftok(IPC_KEY_FILE, id) with one of the small ids below; c_core creates them
// all, the other programs only attach.

#define IPC_KEY_FILE "/etc/hostname"

// Objects are shared by programs running as one user.
#define IPC_MODE 0660

// Message queues.
enum {
    MSGKEY_MAIN       = 1,    // c_core's inbox
    MSGKEY_GUI        = 2,    // replies to the display program
    MSGKEY_USBKEY     = 3,    // front-panel keys and LEDs
    MSGKEY_REMOTE     = 5,    // remote command replies
    MSGKEY_USBIO      = 6,    // commands to the USB I/O output helper
    MSGKEY_USBIO_IVL  = 7,    // interval acknowledgements to the input helper
    MSGKEY_MAIN_USBIO = 8,    // register values and completions from the input helper
    MSGKEY_USBFILE    = 10,   // USB file helper requests
    MSGKEY_SNMP       = 11,   // SNMP replies
    MSGKEY_RMTPNL     = 12,   // remote-panel replies
    MSGKEY_USBRMTPNL  = 13,   // USB remote panel trigger
    MSGKEY_SNMPTRAP   = 14,   // SNMP trap requests
    MSGKEY_USBIO_PRIVATE = 0x60, // the USB I/O helpers' own request queue (output -> input helper)
    MSGKEY_READY      = 0xFFFF, // ready marker: exists once c_core has created everything
};

// Semaphore sets.
enum {
    SEMKEY_MAIN_GUI = 64,
    SEMKEY_MAIN_IO  = 65,
};

// Shared-memory segments.
enum {
    SHMKEY_PARAMETER      = 32,
    SHMKEY_LAST_PRESET    = 33,
    SHMKEY_INTERVAL_READ  = 34,
    SHMKEY_BASE_MEM_IMAGE = 35,
    SHMKEY_EXT_IMAGE      = 36,   // 37..43 are reserved and never created
    SHMKEY_ALTERA_CONF    = 44,
    SHMKEY_ERR            = 48,
    SHMKEY_DMP            = 49,
    SHMKEY_CAL            = 50,
    SHMKEY_COMM           = 51,
    SHMKEY_W00            = 52,
    SHMKEY_W01            = 53,
    SHMKEY_AUD            = 54,
    SHMKEY_ANALOG         = 55,
    SHMKEY_CC708          = 56,
    SHMKEY_CCJP           = 57,
    SHMKEY_MPEG           = 58,
};

// Sizes of the segments whose size is not that of one record.
#define SHMSIZE_LAST_PRESET    0x18000A   // 10-byte header + battery-backed memory image
#define SHMSIZE_INTERVAL_READ  992        // one 16 ms interval block
#define SHMSIZE_BASE_MEM_IMAGE 0x20000A   // 10-byte header + register image of all boards
#define SHMSIZE_EXT_IMAGE      0x30000C   // 12-byte header + 1024 x 768 x 4 picture memory
#define SHMSIZE_ALTERA_CONF    0x10000A   // 10-byte header + configuration staging buffer
#define SHMSIZE_1M             0x100000   // dmp, cal, comm, w00, w01

// Data of the block-transfer segments starts behind the helpers' header area.
#define SHM_BLOCK_HEADER      10
#define SHM_EXT_IMAGE_HEADER  12
