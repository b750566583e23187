#pragma once
// Records of every message on every queue of the system.
//
// A message is a SysV message type (always 1) followed by a 260-byte body;
// every sender transmits exactly 260 body bytes and every receiver asks for
// 260, whatever the record's own size. On this 64-bit build the type is the
// 8-byte `long` that msgsnd requires; the body layout is the instrument's,
// so every body offset below is the instrument's byte offset minus 4.
// All multi-byte fields are in the machine's own (little-endian) order.

#include <cstddef>
#include <cstdint>

#define MSG_BODY_SIZE 260

// Offset of a field within the transmitted body.
#define MSG_BODY_OFFSET(rec, field) (offsetof(rec, field) - sizeof(long))
// Number of body bytes a record really holds (up to the end of its last field).
#define MSG_BODY_END(rec, last) (MSG_BODY_OFFSET(rec, last) + sizeof(((rec *)0)->last))

// Message ids (the `id` word at the start of the body).
enum {
    MSGID_START_OR_TRAP = 0,  // c_core -> display: start; c_core -> trap sender: trap request
    MSGID_TEXT_OR_IO    = 1,  // text replies; commands to the USB I/O and file helpers
    MSGID_GUI           = 2,  // parameter set/get and get replies
    MSGID_USBKEY        = 3,  // keys to emulate, LED and backlight state
    MSGID_REMOTE        = 5,  // remote command
    MSGID_USBIO_REPLY   = 6,  // register value read or block transfer done
    MSGID_USBIO_EVENT   = 7,  // hardware ready (command 0), interval block ready (command 3)
    MSGID_USBMEM        = 9,  // USB memory mounted or removed
    MSGID_USBFILE       = 10, // result of a USB file copy
    MSGID_SNMP          = 11, // SNMP request
    MSGID_RMTPNL        = 12, // remote-panel command
};

// The full-size buffer that every message is sent from and received into.
struct MSG_BUF {
    long my_msg_type;
    uint8_t body[MSG_BODY_SIZE];
};

// Common head of every record.
struct MAIN_MSG_ST {
    long my_msg_type;
    uint16_t id;
    uint16_t command;
};

// Generic record; text replies carry a NUL-terminated string in `temp`.
struct MSG_ST {
    long my_msg_type;
    uint16_t id;
    uint16_t command;
    char temp[256];
};
static_assert(MSG_BODY_END(MSG_ST, temp) == MSG_BODY_SIZE, "MSG_ST body");

// Parameter value; also the value argument of every action handler.
union GUI_MSG_UNI {
    int16_t sht_par;
    float flt_par;
    char str_par[254];
};
static_assert(sizeof(GUI_MSG_UNI) == 256, "GUI_MSG_UNI");

// Parameter set or get (display program <-> c_core).
struct GUI_MSG_ST {
    long my_msg_type;
    uint16_t id;        // 2
    uint16_t action;    // parameter id 0..1784
    uint16_t getf;      // 0 set, 1 get
    int16_t slot_disp;  // slot 0..3, output 0..1, window 0..3 or -1 (current window)
    GUI_MSG_UNI param;
};
static_assert(MSG_BODY_OFFSET(GUI_MSG_ST, action) == 2, "GUI_MSG_ST action");
static_assert(MSG_BODY_OFFSET(GUI_MSG_ST, slot_disp) == 6, "GUI_MSG_ST slot_disp");
static_assert(MSG_BODY_OFFSET(GUI_MSG_ST, param) == 8, "GUI_MSG_ST param");
static_assert(MSG_BODY_END(GUI_MSG_ST, param) == 264, "GUI_MSG_ST body");
// Value bytes of a parameter on the wire: four for the float ids of the
// protocol (variable gains and the picture f-stop references), two for every
// other id, the reserve floats 244-255 and 1773-1784 included.
inline int gui_value_bytes(unsigned id)
{
    static const struct {
        unsigned short first, last;
    } floats[] = {{713, 713}, {763, 763}, {906, 914}, {1290, 1290}, {1407, 1407}, {1462, 1462}, {1595, 1595}, {1645, 1645}};
    for (const auto &r : floats)
        if (id >= r.first && id <= r.last)
            return 4;
    return 2;
}

// Only the first 260 body bytes travel: a text value keeps at most this many
// characters so that its NUL travels with it.
#define GUI_STR_MAX (MSG_BODY_SIZE - MSG_BODY_OFFSET(GUI_MSG_ST, param) - 1)

// USB I/O command codes (`usbio_message`).
enum {
    USBIO_HW_READY        = 0,  // output helper -> c_core (id 7)
    USBIO_REG_WRITE       = 1,
    USBIO_BLK_WRITE_SRAM  = 2,  // battery-backed memory from last_preset
    USBIO_IVL_READY       = 3,  // input helper -> c_core (id 7)
    USBIO_BLK_WRITE_IMAGE = 4,  // register image from base_mem_image
    USBIO_BLK_WRITE_EXT   = 5,  // picture memory from ext_image
    USBIO_REG_READ        = 13,
    USBIO_BLK_READ_SRAM   = 14,
    USBIO_BLK_READ_IMAGE  = 16,
    USBIO_BLK_READ_EXT    = 17,
    USBIO_IVL_START       = 26,
    USBIO_IVL_STOP        = 27,
    USBIO_SYS_PHASE       = 30,
    USBIO_IVL_TAKEN       = 31, // c_core -> input helper (queue 7)
    USBIO_BLK_WRITE_CONF  = 32, // configuration data from altera_conf
    USBIO_CC_PHASE_OLD    = 33,
    USBIO_CC_PHASE_NEW    = 34,
    USBIO_MODEL_KT3470    = 35,
    USBIO_MODEL_KT6210    = 36,
    USBIO_SPECIAL_DISABLE = 37,
    USBIO_SPECIAL_ENABLE  = 38,
    USBIO_REMOTE_PRESET   = 39,
    USBIO_REMOTE_UNIT     = 40,
};

#define USBIO_ADDR_END 0xFFFFFFFFu  // ends the address list

// Register, block-transfer and mode commands, and the helpers' replies.
struct IO_SND_MSG_ST {
    long my_msg_type;
    uint16_t id;
    uint16_t usbio_message;
    uint32_t type;        // access size 1, 2 or 4; 0 for block commands
    uint32_t offset[8];   // bus addresses, the first USBIO_ADDR_END ends the list
    uint32_t len_dat[8];  // value to write, 0 for a read, or block length
    // Behind the command, in bytes the helpers pass on unchanged: c_core's
    // number of a request it waits for (0: none), which the reply carries
    // back, so that a wait takes its own reply only; and in a reply, 1 when
    // the device's answer came damaged (the request failed).
    uint32_t req_no;
    uint32_t req_failed;
};
static_assert(MSG_BODY_OFFSET(IO_SND_MSG_ST, type) == 4, "IO_SND_MSG_ST type");
static_assert(MSG_BODY_OFFSET(IO_SND_MSG_ST, offset) == 8, "IO_SND_MSG_ST offset");
static_assert(MSG_BODY_OFFSET(IO_SND_MSG_ST, len_dat) == 40, "IO_SND_MSG_ST len_dat");
static_assert(MSG_BODY_OFFSET(IO_SND_MSG_ST, req_no) == 72, "IO_SND_MSG_ST req_no");
static_assert(MSG_BODY_END(IO_SND_MSG_ST, req_failed) == 80, "IO_SND_MSG_ST body");

// A command to the USB I/O helpers with one address (and its value or length).
inline IO_SND_MSG_ST usbio_command(uint16_t code, uint32_t type, uint32_t offset, uint32_t len_dat)
{
    IO_SND_MSG_ST m{};
    m.id = MSGID_TEXT_OR_IO;
    m.usbio_message = code;
    m.type = type;
    m.offset[0] = offset;
    m.offset[1] = USBIO_ADDR_END;
    m.len_dat[0] = len_dat;
    return m;
}

// Key to emulate and the LED and backlight state (to the front-panel key program).
struct USBKEY_MSG_ST {
    long my_msg_type;
    uint16_t id;          // 3
    uint16_t command;     // key code to emulate
    uint16_t count;       // repetitions
    uint8_t brightness;   // level of the bright LEDs
    uint8_t brt[15];      // LEDs lit bright
    uint8_t middle;       // level of the dim LEDs
    uint8_t mid[15];      // LEDs lit dim
    uint8_t darkness;     // level of the unlit LEDs
    uint8_t bklt;         // backlight level and flag bits
};
static_assert(MSG_BODY_OFFSET(USBKEY_MSG_ST, brightness) == 6, "USBKEY_MSG_ST brightness");
static_assert(MSG_BODY_OFFSET(USBKEY_MSG_ST, middle) == 22, "USBKEY_MSG_ST middle");
static_assert(MSG_BODY_OFFSET(USBKEY_MSG_ST, darkness) == 38, "USBKEY_MSG_ST darkness");
static_assert(MSG_BODY_END(USBKEY_MSG_ST, bklt) == 40, "USBKEY_MSG_ST body");

// USB memory mounted (command 0) or removed (command 1).
struct USBMEM_MSG_ST {
    long my_msg_type;
    uint16_t id;          // 9
    uint16_t command;
    uint32_t max_1k_blk;  // size in 1 KiB blocks
    uint32_t free_1k_blk; // free space in 1 KiB blocks
};
static_assert(MSG_BODY_OFFSET(USBMEM_MSG_ST, max_1k_blk) == 4, "USBMEM_MSG_ST max");
static_assert(MSG_BODY_END(USBMEM_MSG_ST, free_1k_blk) == 12, "USBMEM_MSG_ST body");

// File copy request (id 1, command 0 to USB memory, 1 from it) and its
// result (id 10, command 0 success, other failure).
struct USBFILE_MSG_ST {
    long my_msg_type;
    uint16_t id;
    uint16_t command;
    uint16_t handle;      // 36 capture recall, 111 capture store; returned unchanged
    uint16_t type;        // 0 BMP, 1 BSG, 2 FRM, 3 DPX, 4 TIF
    char filename[254];   // path on USB memory
};
static_assert(MSG_BODY_OFFSET(USBFILE_MSG_ST, filename) == 8, "USBFILE_MSG_ST filename");
// The path keeps at most this many characters so that its NUL travels.
#define USBFILE_NAME_MAX (MSG_BODY_SIZE - MSG_BODY_OFFSET(USBFILE_MSG_ST, filename) - 1)

// Trap request: command 0xFFFF once-a-second error log pass, 1 fan alarm.
struct SNMPTRAP_MSG_ST {
    long my_msg_type;
    uint16_t id;          // 0
    uint16_t command;
};

#define REM_MSG_END "KT3470_MSG_END"  // marks the first unused argument

union REM_MSG_UNI {
    char multi[4][64];
    char single[256];
};

// Remote (id 5), SNMP (id 11) or remote-panel (id 12) command.
struct REM_MSG_ST {
    long my_msg_type;
    uint16_t id;
    uint16_t command;
    REM_MSG_UNI string;
};
static_assert(MSG_BODY_END(REM_MSG_ST, string) == MSG_BODY_SIZE, "REM_MSG_ST body");
