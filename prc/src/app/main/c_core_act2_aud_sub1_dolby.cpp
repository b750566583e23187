/*
 * Drives the Dolby decoder module of an audio unit along three separate paths. Settings, version,
 * CRC counts and programme text are serial exchanges: a command is built in a static buffer shared
 * by all slots, framed with a checksum and resent until accepted, and a get then polls for the
 * reply and verifies its checksum. Metadata comes from a FIFO instead, as bytes that carry their
 * own position, and two tables cut the collected buffer into struct fields. Stream status and
 * frame locations are read from the register window of an SDI board, with an offset that depends
 * on the link's format.
 */
#include "c_core_act2_aud_sub1_dolby.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "c_core.h"
#include "c_core_act2_aud_sub1.h"
#include "c_core_act2_aud_sub_drv.h"
#include "c_core_init_conf.h"
#include "c_core_usbio.h"

namespace {

// The serial protocol's bytes.
enum : uint8_t {
    FRAME_START = 0xFB, ACCEPTED = 0x04, REJECTED = 0x05, REPLY_READY = 0x08, REPLY_READ = 0x09,
    ADDR = 0x82, WRITE = 0x80, POLL = 0x81, LEN_PREFIX = 0x02,
};
// TERMINATOR lies above 255, so it cannot be mistaken for a command byte, each of which is masked
// to 8 bits before it is stored.
enum { SET_TRIES = 100, GET_TRIES = 10, POLLS = 10, MAX_COMMAND = 255, TERMINATOR = 0xFF00 };
enum { FK_DECODER = 97, FK_VERSION = 112, FK_CRC = 114, FK_TEXT = 122 };
// A command number has meaning only together with its function key: 12 is CMD_DIALNORM under
// FK_DECODER but CMD_D_CRC under FK_CRC.
enum { CMD_DETECT = 0, CMD_PULLDOWN = 2, CMD_LISTENING = 5, CMD_D_DRC = 6, CMD_DIALNORM = 12, CMD_PROLOGIC = 13,
       CMD_AUX_CH = 16, CMD_AUX_DRC = 17, CMD_VERSION = 1, CMD_D_CRC = 12, CMD_E_CRC = 14, CMD_TEXT = 11 };
enum { SUBSET = 138, LAST_POS = SUBSET - 1, WRONG_POS = 10, NOT_SET = 10, TEXT_FROM = 2, TEXT_LEN = 32 };
enum { MODULE_POLLS = 100 };

// The exchange's buffers.
uint16_t sip_snd_buff[256];
// A reply's length is a single byte, so at most 255 bytes arrive and 256 hold any reply.
uint8_t sip_rec_buff[256];

// All serial traffic passes through put and take, one byte a call. The order of calls is the
// protocol, so none may be added, dropped or moved on its own.
void put(short slot, uint8_t b) { aud_drv_dolby_e_set_serrial_control(slot, b); }
uint8_t take(short slot) { return (uint8_t)aud_drv_dolby_e_get_serrial_control(slot); }

// The frame of `n` command bytes; the module's answer byte.
uint8_t send_frame(short slot, const unsigned short *command, int n)
{
    for (uint8_t b : {FRAME_START, ADDR, WRITE, LEN_PREFIX})
        put(slot, b);
    put(slot, (uint8_t)n);
    // The checksum covers the length and the command bytes but not the four header bytes. It is
    // sent negated, so that the covered bytes plus the checksum give 0 modulo 256: for the command
    // 97, 6, 0, 1 the sum is 4 + 108 = 112 = 0x70, and 0x90 is sent.
    uint8_t sum = (uint8_t)n;
    for (int i = 0; i < n; i++) {
        put(slot, (uint8_t)command[i]);
        sum = (uint8_t)(sum + (uint8_t)command[i]);
    }
    put(slot, (uint8_t)-sum);
    return take(slot);
}

// Counts the words before the one `end` accepts. With none in the first 256 words it returns 256,
// one above MAX_COMMAND, which callers take as an error; the scan therefore stays inside a
// 256-word buffer.
int command_length(const unsigned short *command, bool (*end)(unsigned short))
{
    int n = 0;
    while (n <= MAX_COMMAND && !end(command[n]))
        n++;
    return n;
}

// The decoder setting `command` from a stored value by its rule.
void decoder_set(short slot, int command, unsigned short value)
{
    // Without the audio segment, or for a slot not recorded as having a module, the setting is
    // dropped silently, so callers need not check for a module first.
    if (aud_seg && aud_seg->info[slot].is_dolby_e_exists)
        aud_drv_dolby_set(slot, FK_DECODER, (short)command, value);
}
// Stored values other than 1, negative ones included, become 0.
unsigned short one_or_zero(short v) { return v == 1 ? 1 : 0; }

// A 16-bit value reply (big-endian in reply bytes 2, 3).
bool get_value(short slot, int funckey, int command, uint16_t *value)
{
    char v[2];
    // A reply with fewer than two value bytes counts as failure and leaves *value alone, so a
    // caller can preset a default. The casts to uint8_t below stop a signed char from spreading
    // its sign: 0x01, 0xF4 gives 500.
    if (aud_drv_dolby_get(slot, (short)funckey, (short)command, v, sizeof v) < (int)sizeof v)
        return false;
    *value = (uint16_t)((uint8_t)v[0] << 8 | (uint8_t)v[1]);
    return true;
}

// One field of the subset: bits hi..lo of byte `byte`, or, by kind, the
// BCD tens in hi..lo over units in bits 3-0, or bytes `byte`, `byte` + 1
// big-endian. Programme fields take byte base + stride * i.
enum Kind { BITS, BCD, WORD };
// The pointer to member lets one loop fill differently named members, so supporting another field
// takes only another table row.
struct Field {
    int16_t DOLBY_METADATA_ST::*field;
    int byte, hi, lo;
    Kind kind;
};
struct ProgrammeField {
    int16_t (DOLBY_METADATA_ST::*field)[8];
    int base, stride, hi, lo;
};
// The hi and lo of a WORD row are not used. The last row takes bytes 136 and 137, the end of the
// subset, so a parsed buffer must hold at least 138 bytes.
const Field fields[] = {
    {&DOLBY_METADATA_ST::bsfmt, 2, 6, 4, BITS},   {&DOLBY_METADATA_ST::frmrate, 2, 3, 0, BITS},
    {&DOLBY_METADATA_ST::frmcnt, 3, 7, 0, BITS},  {&DOLBY_METADATA_ST::bsid, 4, 7, 3, BITS},
    {&DOLBY_METADATA_ST::stream, 4, 2, 0, BITS},  {&DOLBY_METADATA_ST::fscod, 5, 7, 6, BITS},
    {&DOLBY_METADATA_ST::pgmcfg, 5, 5, 0, BITS},  {&DOLBY_METADATA_ST::tchrs, 126, 5, 4, BCD},
    {&DOLBY_METADATA_ST::tcmin, 127, 6, 4, BCD},  {&DOLBY_METADATA_ST::tcsec, 128, 6, 4, BCD},
    {&DOLBY_METADATA_ST::tcfrm, 129, 5, 4, BCD},  {&DOLBY_METADATA_ST::dropfrm, 129, 6, 6, BITS},
    {&DOLBY_METADATA_ST::tcdly, 130, 0, 0, WORD}, {&DOLBY_METADATA_ST::majrev, 132, 7, 4, BITS},
    {&DOLBY_METADATA_ST::minrev, 132, 3, 0, BITS}, {&DOLBY_METADATA_ST::intrev, 133, 7, 4, BITS},
    {&DOLBY_METADATA_ST::patch, 133, 3, 0, BITS}, {&DOLBY_METADATA_ST::errcnte, 134, 7, 0, BITS},
    {&DOLBY_METADATA_ST::errcntd, 135, 7, 0, BITS}, {&DOLBY_METADATA_ST::chksm, 136, 0, 0, WORD},
};
// With stride 2, eight programmes share a run of byte pairs: lfeon of programme 3 is bit 7 of byte
// 14 + 2 * 3 = 20, and acmod of the same programme is in byte 21.
const ProgrammeField programme_fields[] = {
    {&DOLBY_METADATA_ST::pdtext, 6, 1, 7, 0},     {&DOLBY_METADATA_ST::lfeon, 14, 2, 7, 7},
    {&DOLBY_METADATA_ST::bsmod, 14, 2, 6, 4},     {&DOLBY_METADATA_ST::cmxlev, 14, 2, 3, 2},
    {&DOLBY_METADATA_ST::smxlev, 14, 2, 1, 0},    {&DOLBY_METADATA_ST::acmod, 15, 2, 7, 5},
    {&DOLBY_METADATA_ST::dlnrm, 15, 2, 4, 0},     {&DOLBY_METADATA_ST::rmtype, 30, 2, 7, 6},
    {&DOLBY_METADATA_ST::mixlev, 30, 2, 5, 1},    {&DOLBY_METADATA_ST::adprodie, 30, 2, 0, 0},
    {&DOLBY_METADATA_ST::rfpremph, 31, 2, 7, 7},  {&DOLBY_METADATA_ST::dsmod, 31, 2, 6, 5},
    {&DOLBY_METADATA_ST::drate, 31, 2, 4, 0},     {&DOLBY_METADATA_ST::xbsile, 46, 2, 7, 7},
    {&DOLBY_METADATA_ST::ltrtsm, 46, 2, 5, 3},    {&DOLBY_METADATA_ST::ltrtcm, 46, 2, 2, 0},
    {&DOLBY_METADATA_ST::dmxm, 47, 2, 7, 6},      {&DOLBY_METADATA_ST::lorosm, 47, 2, 5, 3},
    {&DOLBY_METADATA_ST::lorocm, 47, 2, 2, 0},    {&DOLBY_METADATA_ST::xbsi2e, 62, 2, 7, 7},
    {&DOLBY_METADATA_ST::dsrxm, 62, 2, 6, 5},     {&DOLBY_METADATA_ST::dhphm, 62, 2, 4, 3},
    {&DOLBY_METADATA_ST::adctyp, 62, 2, 2, 2},    {&DOLBY_METADATA_ST::dynrnge, 62, 2, 1, 1},
    {&DOLBY_METADATA_ST::compre, 62, 2, 0, 0},    {&DOLBY_METADATA_ST::origbs, 63, 2, 6, 6},
    {&DOLBY_METADATA_ST::copyrtb, 63, 2, 5, 5},   {&DOLBY_METADATA_ST::hpfon, 63, 2, 4, 4},
    {&DOLBY_METADATA_ST::bwlpfon, 63, 2, 3, 3},   {&DOLBY_METADATA_ST::lfelpfon, 63, 2, 2, 2},
    {&DOLBY_METADATA_ST::suratton, 63, 2, 1, 1},  {&DOLBY_METADATA_ST::sur90on, 63, 2, 0, 0},
    {&DOLBY_METADATA_ST::compr, 78, 2, 7, 0},     {&DOLBY_METADATA_ST::dynrng, 79, 2, 7, 0},
};

// Both ends are inclusive: bits(0x5A, 6, 4) shifts to 5, masks with 7 and gives 5.
int bits(uint8_t b, int hi, int lo) { return (b >> lo) & ((1 << (hi - lo + 1)) - 1); }

// The SDI unit's Dolby registers of link A and B, and the slot windows.
const int STREAM_STATUS[2] = {0x17000, 0x1F000};
const uint32_t SLOT_BASE[4] = {0x80000, 0xC0000, 0x100000, 0x140000};

uint16_t frame_loc(short sdi_slot, short ab, short dolby_ch, int offset)
{
    const bool pair = dolby_ch >= 0 && dolby_ch <= 7;
    // Each pair has its own 4 bytes after the status word, and `offset` picks the location within
    // them: link B, pair 3, offset 4 gives 0x1F000 + 4 + 12 = 0x1F010.
    const int addr = pair ? STREAM_STATUS[ab == 1] + offset + 4 * dolby_ch : 0;
    // The correction is added even when the read gave 0, so a failed read yields 1 or 4 rather
    // than 0.
    return (uint16_t)(aud_drv_dolby_read_from_sdi(addr, sdi_slot) + (is_hd(sdi_slot, ab) ? 1 : 4));
}

}  // namespace

// ---- the serial exchanges ----------------------------------------------------------

int aud_drv_dolby_e_set_function(short slot, const unsigned short *command)
{
    // Only the exact TERMINATOR ends a set command, while a get command ends at any word of 256 or
    // more.
    const int n = command_length(command, [](unsigned short w) { return w == TERMINATOR; });
    if (n > MAX_COMMAND)
        return -1;
    // Each try sends the whole frame again, with no pause between tries.
    for (int i = 0; i < SET_TRIES; i++)
        if (send_frame(slot, command, n) == ACCEPTED)
            return 0;
    return -1;
}

int aud_drv_dolby_e_get_function(short slot, const unsigned short *command, unsigned char *buffer)
{
    const int n = command_length(command, [](unsigned short w) { return w >= 256; });
    if (n > MAX_COMMAND)
        return -1;
    // One attempt is the full exchange of command, polling, reply and checksum. Only a bad
    // checksum leads to another attempt; a command not accepted or a reply not ready ends the get
    // at once.
    for (int attempt = 0; attempt < GET_TRIES; attempt++) {
        bool accepted = false;
        for (int i = 0; i < GET_TRIES && !accepted; i++) {
            // A repeated frame is preceded by an extra FRAME_START besides the one send_frame puts
            // out itself.
            if (i > 0)
                put(slot, FRAME_START);
            accepted = send_frame(slot, command, n) == ACCEPTED;
        }
        if (!accepted)
            return -1;
        put(slot, FRAME_START);
        bool ready = false;
        for (int i = 0; i < POLLS && !ready; i++) {
            // The wait comes before each poll, the first included, which gives the module time to
            // prepare its reply.
            c_core_nsleep(10000000);
            put(slot, ADDR);
            put(slot, POLL);
            ready = take(slot) == REPLY_READY;
        }
        if (!ready)
            return -1;
        for (uint8_t b : {ADDR, WRITE, REPLY_READ})
            put(slot, b);
        // One byte precedes the length and is discarded; without this call it would be taken as
        // the length.
        take(slot);
        const int len = take(slot);
        uint8_t sum = (uint8_t)len;
        for (int i = 0; i < len; i++) {
            buffer[i] = take(slot);
            sum = (uint8_t)(sum + buffer[i]);
        }
        sum = (uint8_t)(sum + take(slot));
        // The module's checksum brings the total to 0 modulo 256: length 4 with bytes 0x70, 0x01,
        // 0x12, 0x34 sums to 0xBB, so the checksum must be 0x45.
        if (sum == 0) {
            put(slot, ACCEPTED);
            return len;
        }
        // The next attempt overwrites the buffer from its start. When all attempts fail, the
        // buffer still holds the last bad reply, so use it only if the result is not -1.
        put(slot, REJECTED);
    }
    return -1;
}

int aud_drv_dolby_set(short slot, short funckey, short command, unsigned short data)
{
    // The value travels high byte first: 0x1234 goes out as 0x12, 0x34.
    const unsigned short words[] = {(unsigned short)(funckey & 0xFF), (unsigned short)(command & 0xFF),
                                    (unsigned short)(data >> 8), (unsigned short)(data & 0xFF), TERMINATOR};
    std::copy(std::begin(words), std::end(words), sip_snd_buff);
    return aud_drv_dolby_e_set_function(slot, sip_snd_buff);
}

// The reply length comes from the module: the copy is held to the caller's buffer.
int aud_drv_dolby_get(short slot, short funckey, short command, char *data, size_t size)
{
    const unsigned short words[] = {(unsigned short)(funckey & 0xFF), (unsigned short)(command & 0xFF), TERMINATOR};
    std::copy(std::begin(words), std::end(words), sip_snd_buff);
    memset(sip_rec_buff, 0, sizeof sip_rec_buff);
    const int len = aud_drv_dolby_e_get_function(slot, sip_snd_buff, sip_rec_buff);
    // The first two reply bytes are not passed on, so a reply of exactly two bytes is a success
    // with a count of 0, and a shorter one is an error.
    if (len < 2)
        return -1;
    const size_t n = std::min((size_t)(len - 2), size);
    memcpy(data, sip_rec_buff + 2, n);
    return (int)n;
}

// ---- the module ----------------------------------------------------------------------

int c_core_act_aud_sub_dolby_e_check_existence(short slot) { return aud_drv_get_board_status(slot) >> 8 & 1; }

void c_core_act_aud_sub_dolby_e_initialize_module(short slot)
{
    // The order matters: the reset item is written 0 first and 1 last, so the other items are set
    // in between.
    const struct {
        int item;
        uint16_t value;
    } steps[] = {
        {AESEBU_ITEM_DOLBY_E_RST, 0}, {AESEBU_ITEM_DOLBY_E_PGP, 1}, {AESEBU_ITEM_DOLBY_E_DLM, 0},
        {AESEBU_ITEM_DOLBY_E_DLC, 1}, {AESEBU_ITEM_DOLBY_E_CPC, 1}, {AESEBU_ITEM_DOLBY_E_CPE, 0},
        {AESEBU_ITEM_DOLBY_E_AOC, 1}, {AESEBU_ITEM_DOLBY_E_FSA, 0}, {AESEBU_ITEM_DOLBY_E_ENBL, 0},
        {AESEBU_ITEM_DOLBY_E_RST, 1},
    };
    for (const auto &s : steps)
        aud_drv_dolby_e_set_param(slot, s.item, s.value);
}

short c_core_act_aud_sub_dolby_e_check_module_status(short slot)
{
    T_AESEBU_DOLBY_E_STATUS st;
    aud_drv_dolby_e_get_status(slot, &st);
    // Despite the member's name, 1 is the value that c_core_act_aud_sub_dolby_start waits for as
    // ready.
    return st.err;
}

unsigned short c_core_act_aud_sub_dolby_get_version(short slot)
{
    // The preset makes 0 the result when the module does not answer.
    uint16_t v = 0;
    get_value(slot, FK_VERSION, CMD_VERSION, &v);
    return v;
}

void c_core_act_aud_sub_dolby_start(short slot)
{
    c_core_act_aud_sub_dolby_e_initialize_module(slot);
    // Blocks the caller until the module is ready or the polls run out. The outcome is only
    // printed, not returned.
    for (int i = 0; i < MODULE_POLLS; i++) {
        if (c_core_act_aud_sub_dolby_e_check_module_status(slot) == 1) {
            printf("DOLBY MODULE VERSION 0x%04x\n", c_core_act_aud_sub_dolby_get_version(slot));
            return;
        }
        c_core_nsleep(200000000);
    }
    printf("ERROR!:DOLBY MODULE NOT READY\n");
}

// ---- decoder settings --------------------------------------------------------------

void c_core_act_aud_sub_dolby_e_set_input_group(short slot, short param_gui, int is_dolby_on)
{
    // Groups 0-7 go out as 1-8, leaving 0 for Dolby switched off or a group out of range: group 3
    // is sent as 4.
    aud_drv_dolby_e_set_input(slot, is_dolby_on && param_gui >= 0 && param_gui <= 7 ? (uint16_t)(param_gui + 1) : 0);
}

void c_core_act_aud_sub_dolby_set_bitstream_detect_mode(short slot, short v)
{
    // Stored 0, 1, 2 become 1, 3, 2; any other value also becomes 3.
    decoder_set(slot, CMD_DETECT, v == 0 ? 1 : v == 2 ? 2 : 3);
}
void c_core_act_aud_sub_dolby_set_aux_ch(short slot, short v) { decoder_set(slot, CMD_AUX_CH, v >= 1 && v <= 3 ? v : 0); }
void c_core_act_aud_sub_dolby_set_aux_ch_drc(short slot, short v) { decoder_set(slot, CMD_AUX_DRC, one_or_zero(v)); }
void c_core_act_aud_sub_dolby_e_set_dialnorm(short slot, short v) { decoder_set(slot, CMD_DIALNORM, one_or_zero(v)); }
void c_core_act_aud_sub_dolby_e_set_pulldown(short slot, short v) { decoder_set(slot, CMD_PULLDOWN, one_or_zero(v)); }
void c_core_act_aud_sub_dolby_d_set_listening_mode(short slot, short v)
{
    decoder_set(slot, CMD_LISTENING, v >= 1 && v <= 5 ? v : 0);
}
void c_core_act_aud_sub_dolby_d_set_prologic(short slot, short v) { decoder_set(slot, CMD_PROLOGIC, v == 0 || v == 1 ? v : 2); }
// Stored 1 and 2 become 0 and 1, and everything else becomes 3; 2 is never sent.
void c_core_act_aud_sub_dolby_d_set_drc(short slot, short v) { decoder_set(slot, CMD_D_DRC, v == 1 ? 0 : v == 2 ? 1 : 3); }

// ---- metadata ----------------------------------------------------------------------

int c_core_act_aud_sub_get_dolby_metadata_subset(short slot, unsigned char *buffer)
{
    int wrong = 0, not_set = 0;
    // Hunts for the byte at position 0, where a subset starts. Both counters run over the whole
    // hunt without being reset, so the eleventh empty status or the eleventh wrong position ends
    // it with -1.
    for (;;) {
        T_AESEBU_DOLBY_E_MD_ST st;
        if (!aud_drv_dolby_e_get_metadata_status(slot, &st)) {
            if (++not_set > NOT_SET)
                return -1;
            continue;
        }
        T_AESEBU_DOLBY_E_MD_DT dt;
        aud_drv_dolby_e_get_e_metadata_data(slot, &dt);
        if (dt.word_pos * 2 + dt.byte_ul == 0) {
            buffer[0] = (uint8_t)dt.data;
            break;
        }
        // Starting in the middle of a subset is useless, so the FIFO is reset before looking for
        // position 0 again.
        aud_drv_dolby_e_reset_metadata_fifo(slot);
        if (++wrong > WRONG_POS)
            return -1;
    }
    // Position 0 is already stored, so 137 reads remain in a full subset and the limit leaves one
    // spare. Bytes are placed by the position they carry, not by arrival: word 68 with byte_ul 1
    // is position 137, which ends the readout.
    for (int n = 0; n < SUBSET; n++) {
        T_AESEBU_DOLBY_E_MD_DT dt;
        aud_drv_dolby_e_get_e_metadata_data(slot, &dt);
        const int pos = dt.word_pos * 2 + dt.byte_ul;
        buffer[pos] = (uint8_t)dt.data;
        if (pos == LAST_POS)
            return 0;
    }
    return -1;
}

void c_core_act_aud_sub_dolby_parse_metadata(const unsigned char *b, DOLBY_METADATA_ST *md)
{
    for (const Field &f : fields) {
        const uint8_t v = b[f.byte];
        int16_t &out = md->*f.field;
        switch (f.kind) {
        case BITS: out = (int16_t)bits(v, f.hi, f.lo); break;
        // The tens come from hi..lo and the units from the low four bits: 0x47 with bits 6-4 gives
        // 4 * 10 + 7 = 47.
        case BCD: out = (int16_t)(bits(v, f.hi, f.lo) * 10 + bits(v, 3, 0)); break;
        case WORD: out = (int16_t)(v << 8 | b[f.byte + 1]); break;
        }
    }
    for (const ProgrammeField &f : programme_fields)
        for (int i = 0; i < 8; i++)
            (md->*f.field)[i] = (int16_t)bits(b[f.base + f.stride * i], f.hi, f.lo);
}

int c_core_act_aud_sub_get_dolby_metadata(short slot, DOLBY_METADATA_ST *md)
{
    unsigned char buffer[256];
    // Presetting the bytes means that a position not delivered by the readout parses as all ones
    // rather than as leftover stack contents.
    memset(buffer, 0xFF, sizeof buffer);
    if (c_core_act_aud_sub_get_dolby_metadata_subset(slot, buffer) != 0) {
        md->is_valid = 0;
        return 0;
    }
    c_core_act_aud_sub_dolby_parse_metadata(buffer, md);
    md->is_valid = 1;
    return 1;
}

void c_core_act_aud_sub_dolby_e_get_metadata_program_description_text(short slot, short prg, char *txt)
{
    char reply[TEXT_FROM + TEXT_LEN];
    // Programmes 0-7 use the odd commands 11 to 25, so programme 3 is 17; a number out of range
    // falls back to programme 0.
    const int command = CMD_TEXT + 2 * (prg >= 1 && prg <= 7 ? prg : 0);
    // The two bytes skipped here come on top of the two that aud_drv_dolby_get drops, so the text
    // is reply bytes 4-35. A shorter reply leaves txt alone. No terminating zero is written, so
    // txt needs 32 bytes and a caller wanting a C string must add its own.
    if (aud_drv_dolby_get(slot, FK_TEXT, (short)command, reply, sizeof reply) == (int)sizeof reply)
        memcpy(txt, reply + TEXT_FROM, TEXT_LEN);
}

int c_core_act_aud_sub_dolby_e_crc_error(short slot, uint16_t *count) { return get_value(slot, FK_CRC, CMD_E_CRC, count); }
int c_core_act_aud_sub_dolby_d_crc_error(short slot, uint16_t *count) { return get_value(slot, FK_CRC, CMD_D_CRC, count); }

// ---- stream status from the SDI unit ------------------------------------------------

short aud_drv_dolby_read_from_sdi(int addres, short slot)
{
    // A result of 0 can mean a bad slot, a slot without an SDI board, a failed read or a register
    // that holds 0; callers cannot tell these apart.
    if (slot < 0 || slot > 3 || c_core_act_aud_get_id(slot) != BOARD_SDI)
        return 0;
    const uint32_t addr = SLOT_BASE[slot] + (uint32_t)addres;
    uint32_t v = 0;
    if (io_read(IO_AREA_IMAGE_RD, addr, 2, &v, 0) != 0) {
        printf("ERROR!:CC READ 0x%x\n", (unsigned)addr);
        return 0;
    }
    return (short)v;
}

// SD formats are the codes 22-27 of the link's format status word.
int is_hd(short slot, short ch)
{
    // An invalid slot or link counts as HD.
    if (slot < 0 || slot > 3 || ch < 0 || ch > 1)
        return 1;
    // The code is in bits 10-14: a status word of 0x5800 gives 22, which is SD, so the result is
    // 0.
    const int code = (manage.slot[slot].fmt_rd[ch] >> 10) & 0x1F;
    return code < 22 || code > 27;
}

uint16_t c_core_act_aud_sub_dolby_get_stream_status(short sdi_slot, short ab, short dolby_ch)
{
    if (dolby_ch < 0 || dolby_ch > 7)
        return 0;
    // Each pair has two bits of one 16-bit word: pair 3 is bits 6-7 and pair 7 bits 14-15. The
    // mask also removes the sign bits that the short result brings in. Any `ab` other than 1 means
    // link A.
    return (uint16_t)((aud_drv_dolby_read_from_sdi(STREAM_STATUS[ab == 1], sdi_slot) >> (2 * dolby_ch)) & 3);
}
uint16_t c_core_act_aud_sub_dolby_get_frame_loc_h(short sdi_slot, short ab, short dolby_ch)
{
    return frame_loc(sdi_slot, ab, dolby_ch, 2);
}
uint16_t c_core_act_aud_sub_dolby_get_frame_loc_v(short sdi_slot, short ab, short dolby_ch)
{
    return frame_loc(sdi_slot, ab, dolby_ch, 4);
}
