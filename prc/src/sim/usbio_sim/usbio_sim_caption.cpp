/*
 * Simulates the capture of ancillary caption data on the two links of each slot, along two
 * separate paths. For CEA-608, a command parses byte pairs into a link's queue, and each tick
 * decodes part of that queue as the window's select register asks and sends one fixed-size block.
 * For ARIB, a command writes words and time codes straight into rings in the bus image and then
 * moves their pointer registers. Progress on both paths is kept per slot and link in dev.captions,
 * which a plug event clears. Commands check all their input before changing anything.
 */
#include "usbio_sim_caption.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "usbio_sim.h"

namespace {

// A block is one header word plus 19 data words, 20 in all. PAIRS_PER_BLOCK thus limits output
// words, not queued pairs, since one pair may decode to two words.
const int CAPTION_WORD = 40, CAPTION_WORDS = 20, PAIRS_PER_BLOCK = 19;

bool hex_byte(const std::string &s, uint8_t &v)
{
    char *end;
    const unsigned long n = strtoul(s.c_str(), &end, 16);
    // The empty case needs its own test, because strtoul then returns 0 with end at the
    // terminator, just as after a complete number.
    if (s.empty() || s.size() > 2 || *end)
        return false;
    v = (uint8_t)n;
    return true;
}

// ARIB capture of each link: registers and rings (link B: registers +0x800,
// data ring 0x32000, time-code ring 0x33080).
const uint32_t ARIB_CONTROL = 0x30002, ARIB_DATA_POINTER = 0x30006, ARIB_TC_POINTER = 0x30008, ARIB_REG_B = 0x800;
const uint32_t ARIB_DATA[2] = {0x31000, 0x32000}, ARIB_TC[2] = {0x33000, 0x33080};
// 2048 words fill the 0x1000 bytes between the two data rings, and 21 entries of 6 bytes take 126
// of the 0x80 bytes between the time-code rings.
const uint32_t ARIB_WORDS = 2048, ARIB_ENTRIES = 21;
const uint16_t ARIB_RESET = 2;

uint32_t slot_base(int slot) { return USBIO_BUS_IMAGE + 0x80000 + 0x40000 * (uint32_t)slot; }

// Turns two decimal digits into BCD, so "59" gives 0x59. The range is tested on the decimal value,
// after v is set, so v counts only when the result is true.
bool bcd_pair(const std::string &s, uint32_t max, uint32_t &v)
{
    if (s.size() != 2 || !isdigit((unsigned char)s[0]) || !isdigit((unsigned char)s[1]))
        return false;
    const uint32_t n = (uint32_t)(s[0] - '0') * 10 + (uint32_t)(s[1] - '0');
    v = (uint32_t)(s[0] - '0') << 4 | (uint32_t)(s[1] - '0');
    return n <= max;
}

}  // namespace

// Appends to pairs as it reads, so after a failure the vector may hold the pairs before the bad
// one.
bool sim_scc_pairs(const std::string &path, std::vector<uint16_t> &pairs)
{
    std::ifstream in(path);
    if (!in.is_open())
        return false;
    std::string line;
    // Reading the first word of a line both detects blank lines and drops the time code, so the
    // pairs keep their order but not their timing.
    for (bool first = true; std::getline(in, line); first = false) {
        std::istringstream words(line);
        std::string w;
        if (first || !(words >> w))  // the header, or a blank line
            continue;
        // After the time code, the byte pairs.
        while (words >> w) {
            uint8_t hi, lo;
            if (w.size() != 4 || !hex_byte(w.substr(0, 2), hi) || !hex_byte(w.substr(2), lo))
                return false;
            // Bit 7 of each byte is parity and is dropped: "94ae" becomes 0x142E.
            pairs.push_back((uint16_t)((hi & 0x7F) << 8 | (lo & 0x7F)));
        }
    }
    // Reaching the end of the file also stops getline, so only bad() tells a read error from a
    // normal end.
    return !in.bad();
}

// The caller must pass at least five elements in a, since a[1] to a[4] are read without a size
// check. With apply false the input is fully checked, SCC file included, but nothing is queued.
std::string sim_cc_command(sim_dev &dev, const std::vector<std::string> &a, bool apply)
{
    const unsigned long slot = strtoul(a[1].c_str(), nullptr, 10);
    // strtoul would accept signs and spaces, hence the digit test. A number too large for it comes
    // back as the maximum and fails the slot limit.
    if (a[1].empty() || a[1].find_first_not_of("0123456789") != std::string::npos || slot >= USBIO_IVL_SLOTS)
        return "error bad slot \"" + a[1] + "\"";
    if (a[2] != "A" && a[2] != "B")
        return "error bad link \"" + a[2] + "\"";
    if (a[3].size() != 1 || a[3][0] < '0' || a[3][0] > '3')
        return "error bad window \"" + a[3] + "\"";
    const uint8_t window = (uint8_t)(a[3][0] - '0');
    std::vector<sim_cc_link::Pair> pairs;
    if (a[4] == "scc") {
        if (a.size() != 6 && !(a.size() == 7 && a[6] == "f2"))
            return "error scc takes FILE [f2]";
        std::vector<uint16_t> words;
        if (!sim_scc_pairs(a[5], words))
            return "error cannot read SCC file " + a[5];
        for (uint16_t w : words)
            pairs.push_back({window, (uint8_t)(a.size() == 7), false, (uint8_t)(w >> 8), (uint8_t)w});
    } else if (a[4] == "bytes") {
        std::vector<uint8_t> bytes;
        for (size_t i = 5; i < a.size(); i++) {
            uint8_t b;
            if (!hex_byte(a[i], b))
                return "error bad byte \"" + a[i] + "\"";
            bytes.push_back(b);
        }
        // An odd byte out goes with a 0.
        for (size_t i = 0; i < bytes.size(); i += 2)
            pairs.push_back({window, 0, true, bytes[i], i + 1 < bytes.size() ? bytes[i + 1] : (uint8_t)0});
    } else {
        return "error cc takes scc FILE [f2] or bytes HEX...";
    }
    if (apply) {
        sim_cc_link &l = dev.captions.link[slot][a[2] == "A" ? 0 : 1];
        l.queued.insert(l.queued.end(), pairs.begin(), pairs.end());
    }
    return "ok";
}

namespace {

// The decoder select register of a window's decoder on a link: the CEA-608
// channel in bits 0-2 (0-3 CC1-CC4, 4-7 TEXT1-TEXT4), bit 3 enables it.
const uint32_t DEC_SELECT[2] = {0x10080, 0x18080}, DEC_WINDOW_STEP = 0x2000;
const uint16_t DEC_ENABLE = 8;

bool control_pair(uint8_t first) { return first >= 0x10 && first <= 0x1F; }
// The miscellaneous control codes (first byte 0x14/0x15 for data channel 1 of
// field 1/2, 0x1C/0x1D for channel 2): TR and RTD start text mode, RCL, RU2-4
// and RDC caption mode.
bool misc_code(uint8_t first, uint8_t second) { return (first & 0x76) == 0x14 && second >= 0x20 && second <= 0x2F; }
bool starts_text(uint8_t second) { return second == 0x2A || second == 0x2B; }
bool starts_caption(uint8_t second)
{
    return second == 0x20 || second == 0x29 || (second >= 0x25 && second <= 0x27);
}

// The decoder words of one pair as the window's decoder delivers them
// (appended as bytes, low first): only pairs of its field and data channel
// and of its caption or text mode, control codes in their data-channel-1
// field-1 form, each character a word of its own.
void decode_pair(sim_cc_link &l, const sim_cc_link::Pair &p, uint16_t select, std::vector<uint8_t> &out)
{
    // Raw pairs go out unchanged, whatever the select register says, and leave the decoder state
    // alone.
    if (p.raw) {
        out.insert(out.end(), {p.first, p.second});
        return;
    }
    const int field = p.field;
    // XDS packets (first bytes 0x01-0x0F, in field 2) are no caption data.
    const bool xds = l.xds[field] || (p.first >= 0x01 && p.first <= 0x0F);
    // An XDS packet lasts across pairs until its 0x0F end pair or a control pair. The end pair is
    // itself still dropped below.
    l.xds[field] = xds && p.first != 0x0F && !control_pair(p.first);
    if (xds && !control_pair(p.first))
        return;
    if (control_pair(p.first)) {
        const int ch = (p.first & 0x08) ? 1 : 0;
        // Channel and mode are tracked before the select test, even for pairs that are then
        // dropped, so a later change of the register finds them up to date.
        l.channel[field] = (uint8_t)ch;
        if (misc_code(p.first, p.second) && starts_text(p.second))
            l.text[field][ch] = true;
        else if (misc_code(p.first, p.second) && starts_caption(p.second))
            l.text[field][ch] = false;
    }
    const int ch = l.channel[field];
    // Bit 0 is the data channel, bit 1 the field and bit 2 text mode. For example 6 picks field 2,
    // channel 1, text, which is TEXT3.
    const int chosen = select & 7;
    if (!(select & DEC_ENABLE) || field != (chosen & 3) >> 1 || ch != (chosen & 1) || l.text[field][ch] != (chosen >= 4))
        return;
    if (control_pair(p.first)) {
        // Clearing bit 3 folds channel 2 onto channel 1, and miscellaneous codes also lose their
        // field bit: 0x1D 0x20 goes out as the word 0x1420.
        const uint8_t first = misc_code(p.first, p.second) ? 0x14 : (uint8_t)(p.first & ~0x08);
        out.insert(out.end(), {p.second, first});
        return;
    }
    for (uint8_t b : {p.first, p.second})
        if (b >= 0x20)
            out.insert(out.end(), {b, 0});
}

}  // namespace

void sim_cc_tick(sim_dev &dev)
{
    for (int slot = 0; slot < USBIO_IVL_SLOTS; slot++)
        for (int link = 0; link < 2; link++) {
            sim_cc_link &l = dev.captions.link[slot][link];
            // A link that was playing gets one more block after its queue runs dry, with a count
            // of zero, and then falls silent.
            if (l.queued.empty() && !l.playing)
                continue;
            uint8_t area[2 * CAPTION_WORDS] = {};
            std::vector<uint8_t> bytes;
            if (!l.queued.empty()) {
                const uint8_t window = l.queued.front().window;
                const uint16_t select = (uint16_t)sim_reg_read(
                    dev.bus, slot_base(slot) + DEC_SELECT[link] + DEC_WINDOW_STEP * window, 2);
                area[1] = (uint8_t)(window << 4);
                // A pair gives at most two words.
                while (bytes.size() + 4 <= 2 * PAIRS_PER_BLOCK && !l.queued.empty() &&
                       l.queued.front().window == window) {
                    // The loop needs room for 4 more bytes, so the data never exceeds 38 bytes and
                    // fits behind the header. A pair for another window waits for the next tick,
                    // as a block names only one window.
                    decode_pair(l, l.queued.front(), select, bytes);
                    l.queued.pop_front();
                }
                std::copy(bytes.begin(), bytes.end(), area + 2);
                // The count is in words. Three words for window 2 give the header 0x2003.
                area[0] = (uint8_t)((bytes.size() + 1) / 2);
            }
            l.playing = !bytes.empty();
            std::vector<uint16_t> words;
            for (int k = 0; k < CAPTION_WORDS; k++)
                words.push_back((uint16_t)(area[2 * k] | area[2 * k + 1] << 8));
            sim_link_data(dev, slot, link, CAPTION_WORD, words);
        }
}

void sim_cc_plugged(sim_dev &dev, int pos)
{
    if (pos < USBIO_IVL_SLOTS) {
        for (sim_cc_link &l : dev.captions.link[pos])
            l = sim_cc_link{};
        for (sim_arib_link &l : dev.captions.arib[pos])
            l = sim_arib_link{};
    }
}

std::string sim_arib_command(sim_dev &dev, const std::vector<std::string> &a, bool apply)
{
    const unsigned long slot = strtoul(a[1].c_str(), nullptr, 10);
    if (a[1].empty() || a[1].find_first_not_of("0123456789") != std::string::npos || slot >= USBIO_IVL_SLOTS)
        return "error bad slot \"" + a[1] + "\"";
    if (a[2] != "A" && a[2] != "B")
        return "error bad link \"" + a[2] + "\"";
    const int link = a[2] == "A" ? 0 : 1;
    sim_arib_link &l = dev.captions.arib[slot][link];
    // Only the registers shift by link. The ring addresses are already listed per link and are
    // added to base.
    const uint32_t base = slot_base((int)slot), regs = base + ARIB_REG_B * (uint32_t)link;
    if (a[3] == "tc") {
        uint32_t h, m, s, f;
        const std::string &t = a.size() == 5 ? a[4] : "";
        if (t.size() != 11 || t[2] != ':' || t[5] != ':' || t[8] != ':' || !bcd_pair(t.substr(0, 2), 23, h) ||
            !bcd_pair(t.substr(3, 2), 59, m) || !bcd_pair(t.substr(6, 2), 59, s) || !bcd_pair(t.substr(9, 2), 29, f))
            return "error tc takes HH:MM:SS:FF";
        if (!apply)
            return "ok";
        // The time code is packed one BCD byte per part: 12:34:56:07 becomes 0x12345607, stored
        // low word first.
        const uint32_t tc = h << 24 | m << 16 | s << 8 | f;
        l.newest = (l.newest + 1) % (int)ARIB_ENTRIES;
        const uint32_t e = base + ARIB_TC[link] + 6 * (uint32_t)l.newest;
        sim_reg_write(dev.bus, e, 2, tc & 0xFFFF);
        sim_reg_write(dev.bus, e + 2, 2, tc >> 16);
        // Ties the time code to the data: this is the byte offset at which the next data word will
        // be written.
        sim_reg_write(dev.bus, e + 4, 2, 2 * (l.words % ARIB_WORDS));
        // The pointer moves only after the entry is complete, so it never names a half-written
        // one.
        sim_reg_write(dev.bus, regs + ARIB_TC_POINTER, 2, 6 * (uint32_t)l.newest);
        return "ok";
    }
    if (a[3] != "words")
        return "error arib takes tc HH:MM:SS:FF or words HEX...";
    std::vector<uint16_t> words;
    for (size_t i = 4; i < a.size(); i++) {
        char *end;
        const unsigned long w = strtoul(a[i].c_str(), &end, 16);
        if (a[i].empty() || a[i].size() > 4 || *end)
            return "error bad word \"" + a[i] + "\"";
        words.push_back((uint16_t)w);
    }
    // Without words there is no last word for the pointer to name, so the registers stay as they
    // are.
    if (!apply || words.empty())
        return "ok";
    for (uint16_t w : words)
        sim_reg_write(dev.bus, base + ARIB_DATA[link] + 2 * (l.words++ % ARIB_WORDS), 2, w);
    // Points at the last word written, not the next free place: after the first three words it
    // holds 4, while a time code taken then would store 6.
    sim_reg_write(dev.bus, regs + ARIB_DATA_POINTER, 2, 2 * ((l.words - 1) % ARIB_WORDS));
    return "ok";
}

// Reacts to a two-byte write of the reset value to a link's control register by restarting that
// link's counters and zeroing both pointers. The ring contents stay.
void sim_arib_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    if (size != 2 || value != ARIB_RESET)
        return;
    for (int slot = 0; slot < USBIO_IVL_SLOTS; slot++)
        for (uint32_t link = 0; link < 2; link++) {
            const uint32_t regs = slot_base(slot) + ARIB_REG_B * link;
            if (addr != regs + ARIB_CONTROL)
                continue;
            dev.captions.arib[slot][link] = sim_arib_link{};
            sim_reg_write(dev.bus, regs + ARIB_DATA_POINTER, 2, 0);
            sim_reg_write(dev.bus, regs + ARIB_TC_POINTER, 2, 0);
        }
}
