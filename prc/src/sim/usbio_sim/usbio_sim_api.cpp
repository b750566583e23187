// Scenario files and control commands: one table of line commands, which a
// scenario file lists and the control socket takes one at a time.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "usbio_sim.h"

namespace {

using args_t = std::vector<std::string>;

// A number in C notation (0x.. hex, decimal); false when it is none.
bool number(const std::string &s, uint32_t &v)
{
    char *end;
    errno = 0;
    const unsigned long long n = strtoull(s.c_str(), &end, 0);
    if (s.empty() || *end || errno || n > 0xFFFFFFFFull || s[0] == '-')
        return false;
    v = (uint32_t)n;
    return true;
}

std::string bad(const std::string &what, const std::string &s) { return "error bad " + what + " \"" + s + "\""; }

// Whether the `len` bytes from `addr` run past the end of the 32-bit bus.
bool past_end(uint32_t addr, uint32_t len) { return (uint64_t)addr + len > 0x100000000ull; }
std::string past_end_error(const std::string &what, const std::string &s)
{
    return bad(what, s) + ": past the end of the bus";
}

std::string hex(uint32_t v, int digits)
{
    char b[16];
    snprintf(b, sizeof b, "0x%0*X", digits, v);
    return b;
}

std::string cmd_slot(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t pos, id;
    if (!number(a[1], pos) || pos >= SIM_POSITIONS)
        return bad("position", a[1]);
    if (const sim_model *m = sim_model_find(a[2]))
        id = m->id;
    else if (!number(a[2], id) || id > 0xFFFF)
        return bad("unit", a[2]);
    if (apply)
        sim_plug(dev, (int)pos, (uint16_t)id);
    return "ok";
}

// The slot and word of a[1] and a[2]; "" or the error reply.
std::string slot_word(const args_t &a, uint32_t &slot, uint32_t &word)
{
    if (!number(a[1], slot) || slot >= USBIO_IVL_SLOTS)
        return bad("slot", a[1]);
    if (!number(a[2], word) || word >= USBIO_IVL_SLOT_AREA / 2)
        return bad("word", a[2]);
    return "";
}

std::string cmd_ivl(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t slot, word, v;
    if (std::string err = slot_word(a, slot, word); !err.empty())
        return err;
    if (word + (a.size() - 3) > USBIO_IVL_SLOT_AREA / 2)
        return "error words past the slot area";
    for (size_t i = 3; i < a.size(); i++)
        if (!number(a[i], v) || v > 0xFFFF)
            return bad("word value", a[i]);
    for (size_t i = 3; apply && i < a.size(); i++) {
        number(a[i], v);
        usbio_put_be(dev.ivl + slot * USBIO_IVL_SLOT_AREA + 2 * (word + i - 3), v, 2);
    }
    return "ok";
}

// link SLOT A|B [STATUS [P12 P34]] [data N VALUE...]
std::string cmd_link(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t slot, v[3] = {0, 0, 0};
    if (!number(a[1], slot) || slot >= USBIO_IVL_SLOTS)
        return bad("slot", a[1]);
    if (a[2] != "A" && a[2] != "B")
        return bad("link", a[2]);
    const int link = a[2] == "A" ? 0 : 1;
    size_t data = 3;
    while (data < a.size() && a[data] != "data")
        data++;
    const size_t status_words = data - 3;
    if (status_words == 2 || status_words > 3)
        return "error link takes STATUS or STATUS P12 P34";
    if (data < a.size() && data + 2 >= a.size())
        return "error data takes N and its values";
    for (size_t i = 3; i < data; i++)
        if (!number(a[i], v[i - 3]) || v[i - 3] > 0xFFFF)
            return bad("word value", a[i]);
    uint32_t first = 0;
    std::vector<uint16_t> words;
    if (data < a.size()) {
        if (!number(a[data + 1], first) || first >= SIM_LINK_DATA_WORDS)
            return bad("data word", a[data + 1]);
        if (first + (a.size() - data - 2) > SIM_LINK_DATA_WORDS)
            return "error words past the link's data";
        for (size_t i = data + 2; i < a.size(); i++) {
            uint32_t w;
            if (!number(a[i], w) || w > 0xFFFF)
                return bad("word value", a[i]);
            words.push_back((uint16_t)w);
        }
    }
    if (!apply)
        return "ok";
    if (status_words > 0)
        sim_link_status(dev, (int)slot, link, (uint16_t)v[0], (uint16_t)v[1], (uint16_t)v[2]);
    sim_link_data(dev, (int)slot, link, (int)first, words);
    return "ok";
}

// A signed 16-bit number (decimal or 0x hex); false when it is none.
bool signed_word(const std::string &s, int32_t &v)
{
    char *end;
    errno = 0;
    const long n = strtol(s.c_str(), &end, 0);
    if (s.empty() || *end || errno || n < -32768 || n > 65535)
        return false;
    v = (int32_t)n;
    return true;
}

// The same number as the register word it gives (-1 is 0xFFFF).
bool word16(const std::string &s, uint16_t &v)
{
    int32_t n;
    if (!signed_word(s, n))
        return false;
    v = (uint16_t)n;
    return true;
}

std::string cmd_lipsync(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t slot, ch;
    if (!number(a[1], slot) || slot >= USBIO_IVL_SLOTS)
        return bad("slot", a[1]);
    if (a[2] != "A" && a[2] != "B")
        return bad("link", a[2]);
    const int link = a[2] == "A" ? 0 : 1;
    if (a.size() == 4 && (a[3] == "hold" || a[3] == "ready")) {
        if (apply)
            sim_lipsync_hold(dev, (int)slot, link, a[3] == "hold");
        return "ok";
    }
    if (a.size() < 6)
        return "error usage: lipsync SLOT A|B hold|ready | lipsync SLOT A|B CH FRAME LINE [FLAGS]";
    if (!number(a[3], ch) || ch > 15)
        return bad("channel", a[3]);
    uint16_t w[3] = {0, 0, 1};
    for (size_t i = 4; i < a.size(); i++)
        if (!word16(a[i], w[i - 4]))
            return bad("word value", a[i]);
    if (apply)
        sim_lipsync_channel(dev, (int)slot, link, (int)ch, w[0], w[1], w[2]);
    return "ok";
}

std::string cmd_eeprom(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t slot;
    if (!number(a[1], slot) || slot >= USBIO_IVL_SLOTS)
        return bad("slot", a[1]);
    if (a[2] != "hold" && a[2] != "ready")
        return "error usage: eeprom SLOT hold|ready";
    if (apply)
        sim_eeprom_hold(dev, (int)slot, a[2] == "hold");
    return "ok";
}

std::string cmd_composite(sim_dev &dev, const args_t &a, bool apply)
{
    const char *usage = "error usage: composite SLOT ntsc|pal | signal ntsc|pal|none | reference sync|nosync | "
                        "sch CB CR | eeprom WORD VALUE | eeprom readonly|writable";
    uint32_t slot;
    if (!number(a[1], slot) || slot >= USBIO_IVL_SLOTS)
        return bad("slot", a[1]);
    sim_composite checked = dev.cs.unit[slot];  // a check only changes this copy
    sim_composite &u = apply ? dev.cs.unit[slot] : checked;
    const std::string &what = a[2];
    if ((what == "ntsc" || what == "pal") && a.size() == 3) {
        u.pal = what == "pal";
    } else if (what == "signal" && a.size() == 4 && (a[3] == "ntsc" || a[3] == "pal" || a[3] == "none")) {
        if (a[3] != "none")
            u.pal = a[3] == "pal";
        if (apply)
            sim_cs_signal(dev, (int)slot, a[3] != "none");
    } else if (what == "reference" && a.size() == 4 && (a[3] == "sync" || a[3] == "nosync")) {
        u.no_ref_sync = a[3] == "nosync";
    } else if (what == "sch" && a.size() == 5) {
        int32_t cb, cr;
        if (!signed_word(a[3], cb) || cb < -512 || cb > 511)
            return bad("component", a[3]);
        if (!signed_word(a[4], cr) || cr < -512 || cr > 511)
            return bad("component", a[4]);
        u.cb = (uint16_t)(cb & 0x3FF);
        u.cr = (uint16_t)(cr & 0x3FF);
    } else if (what == "eeprom" && a.size() == 4 && (a[3] == "readonly" || a[3] == "writable")) {
        u.rom_readonly = a[3] == "readonly";
    } else if (what == "eeprom" && a.size() == 5) {
        uint32_t word;
        int32_t v;
        if (!number(a[3], word) || word >= 64)
            return bad("word", a[3]);
        if (!signed_word(a[4], v))
            return bad("value", a[4]);
        u.rom[word] = (uint16_t)v;
    } else {
        return usage;
    }
    return "ok";
}

std::string cmd_analogout(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t pos, offset = 0;
    if (!number(a[1], pos) || pos < 4 || pos >= SIM_POSITIONS)
        return bad("position", a[1]);
    if (a[2] == "right" && a.size() == 3) {
        if (apply)
            dev.cs.analog_out_wrong[pos - 4] = -1;
        return "ok";
    }
    if (a[2] != "wrong" || a.size() != 4)
        return "error usage: analogout POS wrong OFFSET | analogout POS right";
    if (!number(a[3], offset) || offset < 0x100 || offset > 0x108 || offset % 2)
        return bad("offset", a[3]);
    if (apply)
        dev.cs.analog_out_wrong[pos - 4] = (int)offset;
    return "ok";
}

std::string cmd_freq(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t slot, count;
    if (!number(a[1], slot) || slot >= USBIO_IVL_SLOTS)
        return bad("slot", a[1]);
    if (a[2] != "A" && a[2] != "B")
        return bad("link", a[2]);
    if (!number(a[3], count) || count > 0x3FFFFFF)
        return bad("count", a[3]);
    if (apply)
        sim_freq_count(dev, (int)slot, a[2] == "A" ? 0 : 1, count);
    return "ok";
}

std::string cmd_anc(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t slot, window = 0;
    if (!number(a[1], slot) || slot >= USBIO_IVL_SLOTS)
        return bad("slot", a[1]);
    if (a[2] != "A" && a[2] != "B")
        return bad("link", a[2]);
    const bool lines = a[3] == "lines";
    if (!lines && (!number(a[3], window) || window > 3))
        return bad("window", a[3]);
    if (a.size() - 4 > 512)
        return "error more than 512 words";
    std::vector<uint16_t> words;
    for (size_t i = 4; i < a.size(); i++) {
        uint16_t w;
        if (!word16(a[i], w))
            return bad("word value", a[i]);
        words.push_back(w);
    }
    if (apply)
        sim_anc_packet(dev, (int)slot, a[2] == "A" ? 0 : 1, lines ? -1 : (int)window, words);
    return "ok";
}

// audio POS dip BITS | audio POS unlock MASK | audio POS cstatus|user CH [at POS] BYTE...
std::string cmd_audio(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t pos, v;
    if (!number(a[1], pos) || pos >= SIM_POSITIONS)
        return bad("position", a[1]);
    if (a[2] == "dip" || a[2] == "unlock") {
        const uint32_t max = a[2] == "dip" ? 0xFF : 0xFFFF;
        if (a.size() != 4 || !number(a[3], v) || v > max)
            return bad(a[2], a.size() > 3 ? a[3] : "");
        if (!apply)
            return "ok";
        if (a[2] == "dip")
            sim_aud_dip(dev, (int)pos, (uint8_t)v);
        else
            sim_aud_unlock(dev, (int)pos, (uint16_t)v);
        return "ok";
    }
    if (a[2] != "cstatus" && a[2] != "user")
        return "error usage: audio POS dip BITS | audio POS unlock MASK | audio POS cstatus|user CH [at POS] BYTE...";
    uint32_t ch, from = 0;
    if (a.size() < 4 || !number(a[3], ch) || ch >= SIM_AUD_CHANNELS)
        return bad("channel", a.size() > 3 ? a[3] : "");
    size_t i = 4;
    if (a.size() > 5 && a[4] == "at") {
        if (!number(a[5], from) || from > 23)
            return bad("position", a[5]);
        i = 6;
    }
    if (a.size() - i > 24)
        return "error more than 24 bytes";
    uint8_t block[24] = {};
    for (size_t k = 0; i + k < a.size(); k++) {
        if (!number(a[i + k], v) || v > 0xFF)
            return bad("byte", a[i + k]);
        block[k] = (uint8_t)v;
    }
    if (apply)
        sim_aud_fifo_load(dev, (int)pos, a[2] == "user" ? 1 : 0, (int)ch, block, (int)from);
    return "ok";
}

// dolby POS fitted [READY] | crc E D | text PRG TEXT | subset N BYTE... | fifo FROM [stuck]
//   | setting FUNCKEY COMMAND | frame | resets
std::string cmd_dolby(sim_dev &dev, const args_t &a, bool apply)
{
    const char *usage = "error usage: dolby POS fitted [READY] | crc E D | text PRG TEXT | subset N BYTE... | "
                        "fifo FROM [stuck] | setting FUNCKEY COMMAND | frame | resets";
    uint32_t pos, v[2] = {0, 0};
    if (!number(a[1], pos) || pos >= SIM_POSITIONS)
        return bad("position", a[1]);
    sim_dolby checked = dev.dolby[pos];  // a check only changes this copy
    sim_dolby &m = apply ? dev.dolby[pos] : checked;
    const std::string &what = a[2];
    auto numbers = [&](size_t n, uint32_t max) {
        for (size_t i = 0; i < n; i++)
            if (a.size() <= 3 + i || !number(a[3 + i], v[i]) || v[i] > max)
                return false;
        return true;
    };
    if (what == "fitted" && a.size() <= 4) {
        if (a.size() == 4 && !numbers(1, 1000))
            return bad("poll count", a[3]);
        m.fitted = true;
        m.ready_polls = (int)v[0];
    } else if (what == "crc" && a.size() == 5) {
        if (!numbers(2, 0xFFFF))
            return bad("count", a[3] + " " + a[4]);
        m.crc[0] = (uint16_t)v[0];
        m.crc[1] = (uint16_t)v[1];
    } else if (what == "text" && a.size() >= 5) {
        if (!numbers(1, 7))
            return bad("programme", a[3]);
        std::string t;
        for (size_t i = 4; i < a.size(); i++)
            t += (i > 4 ? " " : "") + a[i];
        m.text[v[0]] = t.substr(0, 32);
    } else if (what == "subset" && a.size() >= 5) {
        if (!numbers(1, SIM_DOLBY_SUBSET - 1) || v[0] + (a.size() - 4) > SIM_DOLBY_SUBSET)
            return bad("subset bytes from", a[3]);
        for (size_t i = 4; i < a.size(); i++) {
            uint32_t b;
            if (!number(a[i], b) || b > 0xFF)
                return bad("byte", a[i]);
            m.subset[v[0] + i - 4] = (uint8_t)b;
        }
        m.loaded = true;
    } else if (what == "fifo" && (a.size() == 4 || (a.size() == 5 && a[4] == "stuck"))) {
        if (!numbers(1, SIM_DOLBY_SUBSET - 1))
            return bad("position", a[3]);
        m.next = (int)v[0];
        m.stuck = a.size() == 5;
        m.resets = 0;
    } else if (what == "setting" && a.size() == 5) {
        if (!numbers(2, 0xFF))
            return bad("funckey and command", a[3] + " " + a[4]);
        const auto s = m.settings.find((int)(v[0] << 8 | v[1]));
        return s == m.settings.end() ? "error not set" : "ok " + std::to_string(s->second);
    } else if (what == "frame" && a.size() == 3) {
        std::string out = "ok";
        for (uint8_t b : m.last_frame)
            out += " " + hex(b, 2);
        return out;
    } else if (what == "resets" && a.size() == 3) {
        return "ok " + std::to_string(m.resets);
    } else {
        return usage;
    }
    return "ok";
}

std::string cmd_count(sim_dev &dev, const args_t &a, bool apply)
{
    if (a.size() == 2 && a[1] == "off") {
        if (apply)
            dev.count_slot = -1;
        return "ok";
    }
    if (a.size() != 3)
        return "error usage: count SLOT WORD | count off";
    uint32_t slot, word;
    if (std::string err = slot_word(a, slot, word); !err.empty())
        return err;
    if (apply) {
        dev.count_slot = (int)slot;
        dev.count_word = (int)word;
    }
    return "ok";
}

std::string cmd_stamp(sim_dev &dev, const args_t &a, bool apply)
{
    if (a[1] != "on" && a[1] != "off")
        return "error usage: stamp on|off";
    if (apply)
        dev.stamp = a[1] == "on";
    return "ok";
}

// hold ADDR LEN MS|never: the next read that overlaps the LEN bytes from
// ADDR is answered MS ms late, the answers behind it with it, or never.
std::string cmd_hold(sim_dev &dev, const args_t &a, bool apply)
{
    if (a.size() == 2 && a[1] == "off") {
        if (apply)
            dev.hold_armed = false;
        return "ok";
    }
    if (a.size() != 4)
        return "error usage: hold ADDR LEN MS|never | hold off";
    uint32_t addr, len, ms = 0;
    if (!number(a[1], addr))
        return bad("address", a[1]);
    if (!number(a[2], len) || len == 0)
        return bad("length", a[2]);
    if (past_end(addr, len))
        return past_end_error("length", a[2]);
    if (a[3] != "never" && (!number(a[3], ms) || ms > 60000))
        return bad("delay", a[3]);
    if (!apply)
        return "ok";
    dev.hold_addr = addr;
    dev.hold_len = len;
    dev.hold_ms = a[3] == "never" ? -1 : (int)ms;
    dev.hold_armed = true;
    return "ok";
}

// notready BANK N|never: display-board bank 0..3 needs N more writes of 1
// after its next reset pulse before it reads ready (never: it stays not ready).
std::string cmd_notready(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t bank, n = 0;
    if (!number(a[1], bank) || bank >= SIM_BANKS)
        return bad("bank", a[1]);
    if (a[2] != "never" && (!number(a[2], n) || n > 0xFFFF))
        return bad("count", a[2]);
    if (apply)
        sim_bank_not_ready(dev, (int)bank, a[2] == "never" ? -1 : (int)n);
    return "ok";
}

// The register address and size of a[1] and a[2]; "" or the error reply.
std::string addr_size(const args_t &a, uint32_t &addr, uint32_t &size)
{
    if (!number(a[1], addr))
        return bad("address", a[1]);
    if (!number(a[2], size) || size < 1 || size > USBIO_REG_MAX)
        return bad("size", a[2]);
    if (past_end(addr, size))
        return past_end_error("size", a[2]);
    return "";
}

std::string cmd_reg(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t addr, size, v;
    if (std::string err = addr_size(a, addr, size); !err.empty())
        return err;
    if (!number(a[3], v) || (size < 4 && v >> (8 * size)))
        return bad("value", a[3]);
    if (apply)
        sim_reg_write(dev.bus, addr, size, v);
    return "ok";
}

std::string cmd_get(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t addr, size;
    if (std::string err = addr_size(a, addr, size); !err.empty())
        return err;
    if (!apply)
        return "ok";
    return "ok " + hex(sim_reg_answer(dev, addr, size), 2 * (int)size);
}

#define SIM_MEM_MAX 4096

std::string hex_bytes(const uint8_t *p, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; i++) {
        char x[3];
        snprintf(x, sizeof x, "%02X", p[i]);
        out += x;
    }
    return out;
}


std::string cmd_mem(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t addr, len;
    if (!number(a[1], addr))
        return bad("address", a[1]);
    if (!number(a[2], len) || len > SIM_MEM_MAX)
        return bad("length", a[2]);
    if (past_end(addr, len))
        return past_end_error("length", a[2]);
    if (!apply)
        return "ok";
    std::vector<uint8_t> b(len);
    sim_bus_read(dev.bus, addr, b.data(), len);
    return "ok " + hex_bytes(b.data(), len);
}

// table PORT [OFFSET LEN]: the byte count of the last data a table port
// received and up to 4096 of its bytes in hex (the first ones by default).
std::string cmd_table(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t port, from = 0, len = SIM_MEM_MAX;
    if (!number(a[1], port))
        return bad("port", a[1]);
    if (a.size() == 3)
        return "error usage: table PORT [OFFSET LEN]";
    if (a.size() == 4 && (!number(a[2], from) || !number(a[3], len) || len > SIM_MEM_MAX))
        return bad("range", a[2] + " " + a[3]);
    if (!apply)
        return "ok";
    const auto t = dev.table_ports.find(port);
    if (t == dev.table_ports.end())
        return "ok 0";
    const std::vector<uint8_t> &d = t->second;
    const size_t start = std::min<size_t>(from, d.size()), n = std::min<size_t>(len, d.size() - start);
    return "ok " + std::to_string(d.size()) + (n ? " " + hex_bytes(d.data() + start, n) : "");
}

// fill ADDR LEN [FIRST]: the LEN bytes from ADDR hold counting 16-bit
// registers FIRST, FIRST + 1, ... (default 0).
std::string cmd_fill(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t addr, len, first = 0;
    if (!number(a[1], addr) || addr % 2)
        return bad("address", a[1]);
    if (!number(a[2], len) || len % 2 || len > 0x100000)
        return bad("length", a[2]);
    if (past_end(addr, len))
        return past_end_error("length", a[2]);
    if (a.size() == 4 && (!number(a[3], first) || first > 0xFFFF))
        return bad("first word", a[3]);
    for (uint32_t k = 0; apply && k < len / 2; k++)
        sim_reg_write(dev.bus, addr + 2 * k, 2, (first + k) & 0xFFFF);
    return "ok";
}

// dumpline WINDOW hd|sd TOTAL ACTIVE DID SDID [UDW...]: one line in window
// WINDOW's dump buffers as the display board tags its words (bits 10-13):
// EAV and SAV (tag 1), blanking (15), one ANC packet after the EAV (ADF 8,
// DID 9, SDID 11, DC 12, user words 13, checksum 14) and active words (0).
// HD: word k of the luma and chroma buffers is sample k from the EAV, the
// packet in luma; SD: both buffers hold the serial stream, two words a
// sample.
namespace {

const uint32_t DUMP_LUMA = 0x842000, DUMP_CHROMA = 0x845000, DUMP_WINDOW_STEP = 0x6000, DUMP_WORDS = 0x1800;
const uint16_t TAG_TRS = 1, TAG_BLANK = 15, TAG_ADF = 8, TAG_DID = 9, TAG_SDID = 11, TAG_DC = 12, TAG_UDW = 13,
               TAG_CS = 14;

uint16_t tagged(uint16_t tag, uint16_t value) { return (uint16_t)(tag << 10 | (value & 0x3FF)); }

// An 8-bit ANC value with its even parity in bit 8 and bit 9 its inverse.
uint16_t with_parity(uint16_t v)
{
    v &= 0xFF;
    const uint16_t even = __builtin_parity(v) ? 1 : 0;
    return (uint16_t)(v | even << 8 | (even ^ 1) << 9);
}

} // namespace

std::string cmd_dumpline(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t window, total, active, did, sdid;
    if (!number(a[1], window) || window > 3)
        return bad("window", a[1]);
    if (a[2] != "hd" && a[2] != "sd")
        return bad("kind", a[2]);
    const bool sd = a[2] == "sd";
    if (!number(a[3], total) || total == 0 || (sd ? 2 * total : total) > DUMP_WORDS)
        return bad("total", a[3]);
    if (!number(a[4], active) || active + 8 > total)
        return bad("active", a[4]);
    if (!number(a[5], did) || did > 0xFF)
        return bad("DID", a[5]);
    if (!number(a[6], sdid) || sdid > 0xFF)
        return bad("SDID", a[6]);
    std::vector<uint16_t> user;
    for (size_t i = 7; i < a.size(); i++) {
        uint32_t v;
        if (!number(a[i], v) || v > 0xFF)
            return bad("user word", a[i]);
        user.push_back((uint16_t)v);
    }
    const uint32_t words = sd ? 2 * total : total, eav = 0, sav = sd ? 2 * (total - active) - 4 : total - active - 4;
    if (8 + 7 + user.size() > sav)
        return "error the packet does not fit before the SAV";
    if (!apply)
        return "ok";
    // The stream of one buffer (SD: the serial words; HD: the luma words).
    std::vector<uint16_t> y(words), c(words);
    const uint16_t TRS[2][4] = {{0x3FF, 0, 0, 0x274}, {0x3FF, 0, 0, 0x200}};
    for (uint32_t k = 0; k < words; k++) {
        // SD: Cb/Cr words on even serial words, Y words on odd ones.
        const bool act = k >= sav + 4, chroma = sd && k % 2 == 0;
        const uint16_t luma = (uint16_t)(0x040 + k % 0x100);
        y[k] = chroma ? tagged(act ? 0 : TAG_BLANK, 0x200) : act ? tagged(0, luma) : tagged(TAG_BLANK, 0x040);
        c[k] = act ? tagged(0, 0x200) : tagged(TAG_BLANK, 0x200);
    }
    for (uint32_t i = 0; i < 4; i++) {
        y[eav + i] = c[eav + i] = tagged(TAG_TRS, TRS[0][i]);
        y[sav + i] = c[sav + i] = tagged(TAG_TRS, TRS[1][i]);
    }
    std::vector<uint16_t> packet = {tagged(TAG_ADF, 0x000), tagged(TAG_ADF, 0x3FF), tagged(TAG_ADF, 0x3FF),
                                    tagged(TAG_DID, with_parity((uint16_t)did)),
                                    tagged(TAG_SDID, with_parity((uint16_t)sdid)),
                                    tagged(TAG_DC, with_parity((uint16_t)user.size()))};
    for (uint16_t u : user)
        packet.push_back(tagged(TAG_UDW, with_parity(u)));
    uint16_t sum = 0;
    for (size_t i = 3; i < packet.size(); i++)
        sum = (uint16_t)((sum + (packet[i] & 0x1FF)) & 0x1FF);
    packet.push_back(tagged(TAG_CS, (uint16_t)(sum | (((sum >> 8) & 1) ^ 1) << 9)));
    for (size_t i = 0; i < packet.size(); i++)
        y[8 + i] = packet[i];
    const uint32_t step = DUMP_WINDOW_STEP * window;
    for (uint32_t k = 0; k < words; k++) {
        sim_reg_write(dev.bus, DUMP_LUMA + step + 2 * k, 2, y[k]);
        sim_reg_write(dev.bus, DUMP_CHROMA + step + 2 * k, 2, sd ? y[k] : c[k]);
    }
    return "ok";
}

// fail ADDR LEN [COUNT] | fail off: the next block transfer (or the next
// COUNT) that touches the LEN bytes from ADDR gets no answer.
std::string cmd_fail(sim_dev &dev, const args_t &a, bool apply)
{
    if (a.size() == 2 && a[1] == "off") {
        if (apply)
            dev.fail_count = 0;
        return "ok";
    }
    if (a.size() != 3 && a.size() != 4)
        return "error usage: fail ADDR LEN [COUNT] | fail off";
    uint32_t addr, len, count = 1;
    if (!number(a[1], addr))
        return bad("address", a[1]);
    if (!number(a[2], len) || len == 0)
        return bad("length", a[2]);
    if (past_end(addr, len))
        return past_end_error("length", a[2]);
    if (a.size() == 4 && (!number(a[3], count) || count == 0))
        return bad("count", a[3]);
    if (!apply)
        return "ok";
    dev.fail_addr = addr;
    dev.fail_len = len;
    dev.fail_count = count;
    return "ok";
}

std::string load_scenario(sim_dev &dev, const std::string &path);

// Inside a scenario (checked, not applied, before it is loaded) this line is refused.
std::string cmd_scenario(sim_dev &dev, const args_t &a, bool apply)
{
    return apply ? load_scenario(dev, a[1]) : "error a scenario cannot load another";
}

std::string cmd_empty(sim_dev &dev, const args_t &a, bool apply)
{
    uint32_t n;
    if (!number(a[1], n) || n > 1000)
        return bad("count", a[1]);
    if (apply)
        sim_empty_packets(dev, (int)n);
    return "ok";
}

// fault drop|damage ivl PACKET | fault drop|damage answer [AFTER] | fault
// inject [ADDR] | fault off: a fault of the packet path.
std::string cmd_fault(sim_dev &dev, const args_t &a, bool apply)
{
    const char *usage =
        "error usage: fault drop|damage ivl PACKET | fault drop|damage answer [AFTER] | fault inject [ADDR] | fault off";
    if (a.size() == 3 && a[1] == "inject") {
        uint32_t addr;
        if (!number(a[2], addr))
            return bad("address", a[2]);
        if (apply) {
            dev.inject_armed = true;
            dev.inject_addr = addr;
        }
        return "ok";
    }
    if (a.size() == 2 && (a[1] == "inject" || a[1] == "off")) {
        if (apply && a[1] == "inject")
            sim_stray_answer(dev);
        if (apply && a[1] == "off")
            dev.ivl_fault = dev.answer_fault = SIM_FAULT_NONE;
        if (apply && a[1] == "off") {
            dev.answer_fault_skip = 0;
            dev.inject_armed = false;
        }
        return "ok";
    }
    if (a.size() < 3 || (a[1] != "drop" && a[1] != "damage"))
        return usage;
    const int fault = a[1] == "drop" ? SIM_FAULT_DROP : SIM_FAULT_DAMAGE;
    if (a[2] == "answer" && a.size() <= 4) {
        uint32_t after = 0;
        if (a.size() == 4 && !number(a[3], after))
            return bad("count", a[3]);
        if (apply) {
            dev.answer_fault = fault;
            dev.answer_fault_skip = after;
        }
        return "ok";
    }
    if (a[2] != "ivl" || a.size() != 4)
        return usage;
    uint32_t pkt;
    if (!number(a[3], pkt) || pkt >= USBIO_IVL_PACKETS)
        return bad("packet", a[3]);
    if (apply) {
        dev.ivl_fault = fault;
        dev.ivl_fault_pkt = (int)pkt;
    }
    return "ok";
}

std::string cmd_status(sim_dev &dev, const args_t &, bool)
{
    std::ostringstream s;
    s << "ok interval=" << (dev.interval_on ? "on" : "off") << " blocks=" << dev.blocks
      << " skipped=" << dev.blocks_skipped << " records=" << dev.records << " unknown=" << dev.unknown_bytes
      << " conf_bytes=" << dev.conf_bytes << " conf_addr=" << hex(dev.conf_addr, 8) << " modes=";
    for (int i = 1; i < USBIO_SET_COUNT; i++)
        s << (i > 1 ? "," : "") << (int)dev.modes[i];
    return s.str();
}

std::string cmd_log(sim_dev &dev, const args_t &a, bool apply)
{
    std::string text;
    for (size_t i = 1; apply && i < a.size(); i++)
        text += (i > 1 ? " " : "") + a[i];
    if (apply)
        sim_log(dev, text);
    return "ok";
}

// ---- units: what each position's unit carries now --------------------------

// The formats of an SDI receiver's status codes (bits 10-14 of its status
// word), at the whole rate and with bit 15 set at the 1/1.001 rate.
const struct {
    uint8_t code;
    const char *whole, *slow;
} SDI_FORMATS[] = {
    {0, "720p/60", "720p/59.94"},     {2, "720p/30", "720p/29.97"},       {4, "720p/50", "720p/50"},
    {6, "720p/25", "720p/25"},        {8, "720p/24", "720p/23.98"},       {10, "1080i/60", "1080i/59.94"},
    {11, "1080p/30", "1080p/29.97"},  {12, "1080i/50", "1080i/50"},       {13, "1080p/25", "1080p/25"},
    {16, "1080p/24", "1080p/23.98"},  {17, "1080PsF/24", "1080PsF/23.98"}, {20, "1080i/50", "1080i/50"},
    {22, "525i/59.94", "525i/59.94"}, {23, "525i/59.94", "525i/59.94"},   {24, "625i/50", "625i/50"},
    {25, "525i/59.94", "525i/59.94"}, {26, "625i/50", "625i/50"},         {27, "525i/59.94", "525i/59.94"},
};

// An SDI link: "locked FORMAT" or "no signal".
std::string sdi_link(const sim_dev &dev, int slot, int link)
{
    const uint16_t status =
        (uint16_t)usbio_get_be(dev.ivl + slot * USBIO_IVL_SLOT_AREA + SIM_LINK_RECORD * link + 4, 2);
    if (!(status & 0x100))
        return "no signal";
    const int code = (status >> 10) & 0x1F;
    for (const auto &f : SDI_FORMATS)
        if (f.code == code)
            return std::string("locked ") + (status & 0x8000 ? f.slow : f.whole);
    return "locked, status code " + std::to_string(code) + " (no format)";
}

// The captions an SDI link carries: line 21 pairs still to send, ARIB words.
std::string sdi_captions(const sim_dev &dev, int slot)
{
    std::string out;
    for (int link = 0; link < 2; link++) {
        const sim_cc_link &cc = dev.captions.link[slot][link];
        const char *name = link == 0 ? "A" : "B";
        if (!cc.queued.empty() || cc.playing)
            out += std::string(out.empty() ? "" : ", ") + "line 21 on " + name + " (" + std::to_string(cc.queued.size()) +
                   " pairs to go)";
        if (dev.captions.arib[slot][link].words)
            out += std::string(out.empty() ? "" : ", ") + "ARIB on " + name + " (" +
                   std::to_string(dev.captions.arib[slot][link].words) + " words)";
    }
    return out.empty() ? "none" : out;
}

// What position `pos` holds: its kind, then what that kind carries.
std::string unit_now(const sim_dev &dev, int pos)
{
    const uint16_t id = (uint16_t)sim_reg_read(dev.bus, SIM_ID_REG(pos), 2);
    std::string kind = "id " + hex(id, 4);
    for (size_t i = 0; i < sim_model_count; i++)
        if (sim_models[i].id == id)
            kind = sim_models[i].name;
    std::string out = "slot " + std::to_string(pos) + ": " + kind;
    if (pos >= USBIO_IVL_SLOTS || id == SIM_ID_EMPTY)
        return out;
    switch (id & 0x3F) {
    case 0x01:
    case 0x0A:
        return out + ", link A " + sdi_link(dev, pos, 0) + ", link B " + sdi_link(dev, pos, 1) +
               ", captions " + sdi_captions(dev, pos);
    case 0x05:
    case 0x22: {
        const bool locked = usbio_get_be(dev.ivl + pos * USBIO_IVL_SLOT_AREA + 2 * 2, 2) & 0x02;
        const bool pal = dev.cs.unit[pos].pal;
        return out + (locked ? pal ? ", locked 625i/50 (PAL)" : ", locked 525i/59.94 (NTSC)" : ", no signal");
    }
    case 0x06: {
        const sim_mpeg &m = dev.mpeg.unit[pos];
        if (!m.loaded)
            return out + ", no stream";
        return out + ", stream of " + std::to_string(m.ts.bytes.size() / m.ts.packet_size) + " packets, " +
               std::to_string(m.ts.pids.size()) + " PIDs, at " + std::to_string(m.rate) + " bit/s";
    }
    case 0x03:
    case 0x07: {
        out += dev.dolby[pos].fitted ? ", Dolby decoder fitted" : ", no Dolby decoder";
        if ((id & 0x3F) == 0x07) {
            const sim_loudness &l = dev.loudness[pos];
            out += l.pcm.empty() ? ", loudness: no programme"
                                 : ", loudness: a programme of " + std::to_string(l.pcm.size()) + " channels, " +
                                       std::to_string(l.heard * 100 / std::max<size_t>(1, l.pcm[0].size())) + " % played";
        }
        return out;
    }
    default: return out;
    }
}

std::string cmd_units(sim_dev &dev, const args_t &, bool)
{
    std::string out = "ok";
    for (int pos = 0; pos < SIM_POSITIONS; pos++)
        out += (pos ? " | " : " ") + unit_now(dev, pos);
    return out;
}

struct sim_cmd {
    const char *name;
    size_t min_args, max_args;  // words after the name
    std::string (*run)(sim_dev &, const args_t &, bool apply);  // apply false: check only
};

const size_t MANY = 1000;

const sim_cmd sim_cmds[] = {
    {"slot", 2, 2, cmd_slot},          // slot POS UNIT: a unit (name or board id word) into position 0..5
    {"ivl", 3, MANY, cmd_ivl},         // ivl SLOT WORD VALUE...: words of an interval slot area
    {"link", 3, MANY, cmd_link},       // link SLOT A|B [STATUS [P12 P34]] [data N VALUE...]: an SDI link's words
    {"lipsync", 3, 6, cmd_lipsync},    // lipsync SLOT A|B hold|ready | lipsync SLOT A|B CH FRAME LINE [FLAGS]
    {"eeprom", 2, 2, cmd_eeprom},      // eeprom SLOT hold|ready: the calibration EEPROM's done bits held clear
    {"freq", 3, 3, cmd_freq},          // freq SLOT A|B COUNT: a link's field-frequency count
    {"composite", 2, 4, cmd_composite},  // composite SLOT ...: a composite unit's standard, signal, reference, SC-H, EEPROM
    {"eye", 2, 4, sim_eye_command},    // eye SLOT hold REG|ready|eeprom WORD VALUE: an eye unit's busy bits, EEPROM
    {"analogout", 2, 3, cmd_analogout},  // analogout POS wrong OFFSET|right: an output register that reads wrong
    {"mpeg", 3, 5, sim_mpeg_command},   // mpeg SLOT version F D A | mpeg SLOT ts FILE|none | mpeg SLOT rate BPS|hold: an MPEG unit
    {"anc", 3, MANY, cmd_anc},          // anc SLOT A|B WINDOW|lines WORD...: an ANC packet caught for a window
    {"audio", 3, MANY, cmd_audio},      // audio POS dip|unlock VALUE | audio POS cstatus|user CH [at POS] BYTE...
    {"cc", 5, MANY, sim_cc_command},    // cc SLOT A|B WINDOW scc FILE [f2]|bytes HEX...: line 21 through the window's decoder, or its words, a block at a time
    {"arib", 3, MANY, sim_arib_command},  // arib SLOT A|B tc HH:MM:SS:FF | arib SLOT A|B words HEX...: ARIB caption capture
    {"dolby", 2, MANY, cmd_dolby},      // dolby POS ...: an audio unit's Dolby decoder module
    {"loudness", 2, 5, sim_loud_command},  // loudness POS wav FILE [speed N] | loudness POS blocks: a type 7 unit's programme
    {"count", 1, 2, cmd_count},        // count SLOT WORD | count off: a word that carries the block number
    {"stamp", 1, 1, cmd_stamp},        // stamp on|off: every block numbered and checksummed
    {"hold", 1, 3, cmd_hold},          // hold ADDR LEN MS|never | hold off: the next read answered late
    {"notready", 2, 2, cmd_notready},  // notready BANK N|never: a display-board bank slow to come ready
    {"xga", 1, 1, sim_cap_cmd_xga},            // xga PATTERN|FILE: the live picture a capture takes
    {"capture", 1, 1, sim_cap_cmd_capture},    // capture never|N: status reads until a capture completes
    {"frame", 3, 5, sim_frame_command},  // frame SLOT A|B absent|bars|error|Y CB CR: an SDI link's frame memory
    {"reg", 3, 3, cmd_reg},            // reg ADDR SIZE VALUE: a register on the bus
    {"get", 2, 2, cmd_get},            // get ADDR SIZE: a register's value
    {"mem", 2, 2, cmd_mem},            // mem ADDR LEN: bus bytes in hex
    {"fill", 2, 3, cmd_fill},          // fill ADDR LEN [FIRST]: counting 16-bit registers
    {"dumpline", 6, 6 + 255, cmd_dumpline},  // dumpline WINDOW hd|sd TOTAL ACTIVE DID SDID [UDW...]: a composed dump line
    {"table", 1, 3, cmd_table},        // table PORT [OFFSET LEN]: the data a table port received
    {"fail", 1, 3, cmd_fail},          // fail ADDR LEN [COUNT] | fail off: the next block transfers unanswered
    {"scenario", 1, 1, cmd_scenario},  // scenario FILE: another scenario
    {"empty", 1, 1, cmd_empty},        // empty N: N empty packets
    {"fault", 1, 3, cmd_fault},        // fault drop|damage ivl PACKET|answer [AFTER] | fault inject [ADDR]|off: a packet lost, damaged or stray
    {"status", 0, 0, cmd_status},      // status: interval state and counters
    {"units", 0, 0, cmd_units},        // units: what each position's unit carries now
    {"log", 0, MANY, cmd_log},         // log TEXT: a marker line in the record log
};

// Runs one line, or with `apply` false only checks it; the reply as it
// stands, before its unprintable bytes are escaped.
std::string run_line(sim_dev &dev, const std::string &line, bool apply)
{
    if (line.find('\0') != std::string::npos)
        return "error line holds a NUL byte";
    args_t a;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;)
        a.push_back(w);
    if (a.empty())
        return "ok";
    for (const sim_cmd &c : sim_cmds) {
        if (a[0] != c.name)
            continue;
        if (a.size() - 1 < c.min_args || a.size() - 1 > c.max_args)
            return "error wrong number of arguments for " + a[0];
        return c.run(dev, a, apply);
    }
    return "error unknown command \"" + a[0] + "\"";
}

// The whole file is read and every line checked before any is applied: a
// scenario with an error changes nothing.
std::string load_scenario(sim_dev &dev, const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (!in.is_open() || in.bad())
        return "error cannot read " + path;
    for (size_t n = 0; n < lines.size(); n++) {
        const std::string reply = run_line(dev, lines[n], false);
        if (reply.compare(0, 5, "error") == 0)
            return "error " + path + ":" + std::to_string(n + 1) + ": " + reply.substr(6);
    }
    sim_reset_units(dev);
    for (const std::string &line : lines)
        run_line(dev, line, true);
    return "ok";
}

// A reply with the bytes a terminal would not print as \xNN.
std::string printable(const std::string &reply)
{
    std::string out;
    for (const unsigned char ch : reply) {
        if (ch >= 0x20 && ch < 0x7F) {
            out += (char)ch;
        } else {
            char x[5];
            snprintf(x, sizeof x, "\\x%02X", ch);
            out += x;
        }
    }
    return out;
}

}  // namespace

std::string sim_command(sim_dev &dev, const std::string &line) { return printable(run_line(dev, line, true)); }

void sim_reset_units(sim_dev &dev)
{
    memset(dev.ivl, 0, sizeof dev.ivl);
    dev.count_slot = -1;
    dev.stamp = false;
    memset(dev.lipsync_held, 0, sizeof dev.lipsync_held);
    sim_platform_reset(dev);
    for (int pos = 0; pos < SIM_POSITIONS; pos++)
        sim_plug(dev, pos, SIM_ID_EMPTY);
}

std::string sim_scenario(sim_dev &dev, const std::string &path) { return printable(load_scenario(dev, path)); }
