#pragma once
// The bridge device simulator: the USB I/O bridge and the units behind it,
// as the two USB I/O helpers see them through "/work/usbio_Control".
//
// usbio_sim_protocol.cpp  the device: records in, packets out, the bus
// usbio_sim_models.cpp    the units that can sit in the positions
// usbio_sim_capture.cpp   the platform's capture engine and picture memory
// usbio_sim_frame.cpp     the SDI units' frame-capture memories
// usbio_sim_api.cpp       scenario files and control commands
// usbio_sim_main.cpp      the pseudo-terminal, the control socket, the 16 ms rhythm

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "usbio_dev.h"
#include "usbio_sim_capture.h"
#include "usbio_sim_composite.h"
#include "usbio_sim_mpeg.h"
#include "usbio_sim_eye.h"
#include "usbio_sim_dolby.h"
#include "usbio_sim_loudness.h"
#include "usbio_sim_caption.h"
#include "usbio_sim_frame.h"

// ---- the bus ---------------------------------------------------------------

// Battery-backed memory lives in a file mapping (so that it survives a
// restart and a test can read the file); every other address in 4 KiB pages
// made on first write, reading 0 before. Registers are kept in the
// instrument's own (little-endian) byte order, as the register image is.
struct sim_bus {
    uint8_t *sram = nullptr;  // USBIO_SRAM_SIZE bytes from USBIO_BUS_SRAM
    std::map<uint32_t, std::unique_ptr<uint8_t[]>> pages;
};

// Maps the battery-backed memory file (created with zeros when missing);
// false with errno set on failure.
bool sim_sram_open(sim_bus &bus, const std::string &path);
void sim_sram_close(sim_bus &bus);

void sim_bus_write(sim_bus &bus, uint32_t addr, const uint8_t *p, size_t n);
void sim_bus_read(const sim_bus &bus, uint32_t addr, uint8_t *p, size_t n);
// A register of `size` (0..4) bytes.
void sim_reg_write(sim_bus &bus, uint32_t addr, uint32_t size, uint32_t value);
uint32_t sim_reg_read(const sim_bus &bus, uint32_t addr, uint32_t size);

// ---- the device ------------------------------------------------------------

using sim_packet = std::array<uint8_t, USBIO_PKT_SIZE>;

// Interval packets queued beyond this many blocks are not sent: the helper
// is not reading, and the device's buffer would overflow.
#define SIM_IVL_BACKLOG 16

// Board id words of the six unit positions, in the platform's registers.
#define SIM_POSITIONS 6
#define SIM_ID_REG(pos) (USBIO_BUS_IMAGE + 0x04 + 2 * (pos))

// States of the FPGA configuration lines: idle (nSTATUS high), reset held
// (both low), loading (nSTATUS high), done (nSTATUS and CONF_DONE high),
// error (both low: the image was another FPGA's, until the next reset).
enum { SIM_CONF_IDLE, SIM_CONF_HELD, SIM_CONF_LOADING, SIM_CONF_DONE, SIM_CONF_ERROR };

// The reset register of a display-board image bank: 1, 0, 1 written in
// turn reset the bank, and bit 0 then reads 1 (ready), unless the command
// "notready" asked for more writes of 1 first.
struct sim_bank_reset {
    int step = 0;         // of the 1, 0, 1 pulse seen so far
    bool pulsed = false;  // a whole pulse came, and no 0 since
    int need = 0;         // writes of 1 after the pulse before the bank is ready; -1 for ever
    int more = 0;         // `need` of the next pulse
};
#define SIM_BANKS 4

// A channel-status or user-data FIFO of an audio unit's channel: the
// channel's 24-byte block, which it delivers over and over, byte by byte
// from position `next`, once loaded (command "audio").
struct sim_aud_fifo {
    uint8_t block[24]{};
    bool loaded = false;
    int next = 0;
};
#define SIM_AUD_CHANNELS 16

enum { SIM_FAULT_NONE, SIM_FAULT_DROP, SIM_FAULT_DAMAGE };

struct sim_dev {
    sim_bus bus;

    // The record being received.
    uint8_t head[USBIO_REC_HEAD];
    size_t head_len = 0;
    USBIO_REC rec{};
    uint32_t taken = 0;                 // payload bytes taken so far
    uint8_t value[USBIO_REG_MAX];       // a register write's value
    uint8_t shown[USBIO_PKT_SIZE];      // the record's first bytes, for the log
    size_t shown_len = 0;

    // Packets to send; interval packets go first so that the 16 ms rhythm
    // holds while a long block answer is sent.
    std::deque<sim_packet> ivl_out;
    std::deque<sim_packet> answer_out;

    // A read to hold back (control command "hold"): the next read that
    // overlaps [hold_addr, hold_addr + hold_len). Its answer and every
    // answer behind it wait in held_out until held_until, as the device
    // answers in order; with hold_ms -1 it is never answered.
    bool hold_armed = false;
    uint32_t hold_addr = 0, hold_len = 0;
    int hold_ms = -1;
    bool holding = false;
    std::deque<sim_packet> held_out;
    std::chrono::steady_clock::time_point held_until;

    // Lip-sync blocks of the SDI units (slot, link) whose ready bit is held
    // clear (command "lipsync ... hold").
    bool lipsync_held[USBIO_IVL_SLOTS][2]{};
    bool eeprom_held[USBIO_IVL_SLOTS]{};

    // Audio units: the channel-status (0) and user-data (1) FIFOs of each
    // channel, and the DIP switch (bit 7: expansion board fitted).
    sim_aud_fifo aud_fifo[SIM_POSITIONS][2][SIM_AUD_CHANNELS];
    uint8_t aud_dip[SIM_POSITIONS]{};
    sim_dolby dolby[SIM_POSITIONS];     // their Dolby decoder modules
    sim_loudness loudness[SIM_POSITIONS];  // the loudness processors of type 7 units

    bool interval_on = false;
    uint8_t ivl[USBIO_IVL_BLOCK]{};     // the block sent every 16 ms
    int count_slot = -1;                // slot area and word that carry the block number
    int count_word = 0;
    bool stamp = false;                 // every block numbered and checksummed (command "stamp")
    uint32_t blocks = 0;                // interval blocks sent
    uint32_t blocks_skipped = 0;        // ... and not sent for the backlog

    // Faults of the packet path (command "fault"): packet `ivl_fault_pkt` of
    // the next interval block, and the answer packet after the next
    // `answer_fault_skip` ones, dropped or damaged (every byte inverted, so
    // that its head is none the device sends), each once.
    int ivl_fault = SIM_FAULT_NONE;
    int ivl_fault_pkt = 0;
    int answer_fault = SIM_FAULT_NONE;
    uint32_t answer_fault_skip = 0;
    // An unasked answer sent just before the answer of the next register
    // read of `inject_addr` (command "fault inject ADDR"), once.
    bool inject_armed = false;
    uint32_t inject_addr = 0;

    // The configuration lines of the FPGA being configured (CPU-interface
    // board), one of SIM_CONF_*.
    int conf_state = 0;
    uint32_t conf_blocks = 0;           // configuration records since the release

    sim_bank_reset bank_reset[SIM_BANKS];  // display board, windows 0..3

    // The display board's table ports (sweep tables 0x3000000-0x3000003,
    // filter coefficients 0x2000100-0x2000400): the data of the last record
    // each received (command "table").
    std::map<uint32_t, std::vector<uint8_t>> table_ports;
    // Block transfers to fail (command "fail"): the next fail_count block
    // reads, block writes or configuration records that touch [fail_addr,
    // fail_addr + fail_len) get no answer.
    uint32_t fail_count = 0;
    uint32_t fail_addr = 0, fail_len = 0;

    uint8_t modes[USBIO_SET_COUNT]{};   // mode settings received
    uint64_t conf_bytes = 0;            // configuration data received
    uint32_t conf_addr = 0;             // ... last port addressed
    uint32_t records = 0;               // records received
    uint32_t unknown_bytes = 0;         // bytes skipped that began no record

    sim_cs_state cs;                    // composite and analog output units
    sim_mpeg_state mpeg;                // MPEG units
    sim_eye_state eye;                  // eye-pattern and jitter units
    sim_capture capture;                // the platform's capture engine
    sim_cc_state captions;              // the SDI units' caption decoders
    sim_frame_state frame;              // the SDI units' frame-capture memories

    FILE *log = nullptr;                // every record received, one hex line each
};

// Takes bytes written to the device by the output helper.
void sim_feed(sim_dev &dev, const uint8_t *p, size_t n);
// One 16 ms period: queues an interval block while transfers run.
void sim_tick(sim_dev &dev);
// A numbered, checksummed block (command "stamp"): in every slot area, word
// 1 holds the block's number (low 16 bits), words 2..122 the number plus
// the word's index, word 123 the 16-bit sum of words 1..122; word 0 (the
// unit's code) is kept. A block read in part before and in part after it
// changed shows a wrong sum or two numbers.
#define SIM_STAMP_SUM_WORD 123
void sim_stamp_block(uint8_t *block, uint32_t number);
// Queues `n` empty packets.
void sim_empty_packets(sim_dev &dev, int n);
// Queues an answer packet that answers no request (data bytes 0xEE).
void sim_stray_answer(sim_dev &dev);
// The next packet to send; false when there is none.
bool sim_next_packet(sim_dev &dev, sim_packet &pkt);
// A line in the record log (a test's marker).
void sim_log(sim_dev &dev, const std::string &text);

// ---- units -----------------------------------------------------------------

struct sim_model {
    const char *name;  // as scenarios name it
    uint16_t id;       // board id word: type in bits 0-5, version in bits 8-15
};
extern const sim_model sim_models[];
extern const size_t sim_model_count;

#define SIM_ID_EMPTY 0x033F

const sim_model *sim_model_find(const std::string &name);
// Puts the unit of board id word `id` into position `pos` (0..5): its id
// word in the platform's register and, for the input slots 0..3, its board
// type code into byte 0 of the slot's interval area (0 when empty).
void sim_plug(sim_dev &dev, int pos, uint16_t id);
// An SDI unit's link record in the interval block: its receiver status word
// (bit 8 locked) and payload identifier words, link 0 A, 1 B.
#define SIM_LINK_RECORD 124
void sim_link_status(sim_dev &dev, int slot, int link, uint16_t status, uint16_t payload_1_2, uint16_t payload_3_4);
// Data words `first`.. of an SDI link's record, as c_core reads them in the
// link block of the register image (0x1100 + 2n link A, 0x1200 + 2n link B):
// 4 errors, 6 video errors, 10 ANC packets, ... The status word is word 0.
#define SIM_LINK_DATA_WORDS 60
void sim_link_data(sim_dev &dev, int slot, int link, int first, const std::vector<uint16_t> &words);
// An SDI unit's lip-sync block: the ready bit follows the request bit unless
// held clear; a channel's frame, line and flag words, and its bit in the
// channel-status word.
void sim_lipsync_hold(sim_dev &dev, int slot, int link, bool hold);
void sim_lipsync_channel(sim_dev &dev, int slot, int link, int ch, uint16_t frame, uint16_t line, uint16_t flags);
// An SDI unit's calibration EEPROM: its read-done and write-done bits held
// clear, or set right after their strobes again.
void sim_eeprom_hold(sim_dev &dev, int slot, bool hold);
// An SDI unit's field-frequency counter of a link (26 bits).
void sim_freq_count(sim_dev &dev, int slot, int link, uint32_t count);
// An ANC packet caught for display window 0..3 on an SDI unit's link: its
// words into the window's data area, its capture bit raised. Window -1 loads
// the line/sample data area instead.
void sim_anc_packet(sim_dev &dev, int slot, int link, int window, const std::vector<uint16_t> &words);

// Registers that behave beyond plain memory (CPU-interface board, audio DSP
// host ports): the value a register read answers, and what a register
// write or a configuration record does to the units.
uint32_t sim_reg_answer(const sim_dev &dev, uint32_t addr, uint32_t size);
// What answering a register read does to the units (an audio FIFO moves on
// to its next byte).
void sim_reg_answered(sim_dev &dev, uint32_t addr, uint32_t size);
void sim_reg_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value);
void sim_conf_received(sim_dev &dev, uint32_t addr, uint32_t len);
// Bank b (0..3) of the display board needs `more` writes of 1 after its
// next reset pulse before it reads ready; -1: it never does.
void sim_bank_not_ready(sim_dev &dev, int bank, int more);
// The platform's own registers as a ready platform shows them at power-on.
void sim_platform_reset(sim_dev &dev);

// An audio unit's FIFO of channel `ch` (kind 0 channel status, 1 user data)
// loaded with a block that it delivers from position `from`; its DIP switch;
// its channel unlock mask (register 0x05C).
void sim_aud_fifo_load(sim_dev &dev, int pos, int kind, int ch, const uint8_t (&block)[24], int from);
void sim_aud_dip(sim_dev &dev, int pos, uint8_t bits);
void sim_aud_unlock(sim_dev &dev, int pos, uint16_t mask);

// ---- scenarios and control commands ------------------------------------------

// Runs one command line (scenario lines are commands too); the reply is
// "ok", "ok <value>" or "error <reason>", its unprintable bytes as \xNN. A
// line that holds a NUL byte is refused.
std::string sim_command(sim_dev &dev, const std::string &line);
// Every position empty, the interval block all zero.
void sim_reset_units(sim_dev &dev);
// Reads the whole file and checks every line first: a file with an error
// changes nothing and the reply names the line. Then sim_reset_units and
// the file's lines.
std::string sim_scenario(sim_dev &dev, const std::string &path);
