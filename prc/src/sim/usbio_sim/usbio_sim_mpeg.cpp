// The MPEG units (type 6), window 0x880000 + 0x40000 x slot.
//
// Start: 2048 (board status) reads 0x0700, 16 bit 0 (board reset done)
// reads 1, the versions sit in 0, 2 and 4; the take-over bits 18-26 read 0
// (each request is taken over at once). Requests: a write to 832 raises in
// 2050 each requested kind whose data the stream has, after writing the
// data into its area: PAT 0x1000, the PMT of the decode PID (256) 0x1400,
// the section of the dump PID (272, table ids by the filters 368-386)
// 0x1800, the first packet of the packet-dump PID (274) 0x1C00; the error
// read is always granted (2064: sync loss while no stream is loaded). A
// write to 834 raises in 2056 every extended area whose PID (232 + 2i) has
// a PMT, written at 0x2000 + 0x400 i. Data are big-endian in each word.
// The unit plays the stream: each analysis cycle (an error request after a
// write without one) plays the next stretch, a second at the set rate, at
// most the whole file, wrapping at its end; presence, rates, periods and
// the error bits that follow from the bytes come from that stretch.
// The bit-rate request (bits 8 and 9 together) writes the set rate and each
// PID's share of the stretch's packets: 2304-2363 for the TS and the PIDs of
// 322-332 and 288-302, 20480 + 4i for the PID of 1024 + 2i, and the
// repetition periods (seconds, an integer word and a word of thousandths,
// average and maximum) of the PIDs of 324-332 at 2560-2599; `rate hold`
// leaves the request unanswered (no rates written, no permission) until the
// next `rate BPS`. 2064 bits 0-2, 4, 6, 7 and 2078 bit 4 follow the stretch;
// their other bits hold what `reg` sets; 2052 (video format) and 2116
// (chroma) hold what the stream's first MPEG-2 video sequence header tells
// once it is loaded (`video_format_of`), else what `reg` sets;
// loading a stream sets 2064 to 0 with the packet-length code in bits 14-15
// (1 for 204-byte packets), `ts none` to sync loss.
// The IIP request (832 bit 15) of a stream with IIP packets writes the last
// one with the 8 bytes of ISDB-T information after it at 0x0A28 (366-byte
// area) and raises 2050 bit 15. 2084 and 2086 (IIP and TS-analysis error
// flags) hold what `reg` sets.
// The presence words from 3072 are rewritten at every stretch: generation 0
// the 8192-bit map, else the status words of the well-known PIDs and the
// list of the other PIDs from 3088.

#include "usbio_sim_mpeg.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "usbio_sim.h"

namespace {

const uint32_t UNIT_WINDOW = 0x40000;
uint32_t window_of(int pos) { return USBIO_BUS_IMAGE + 0x80000 + UNIT_WINDOW * (uint32_t)pos; }

bool mpeg_unit(const sim_dev &dev, int pos)
{
    const uint32_t id = sim_reg_read(dev.bus, SIM_ID_REG(pos), 2);
    return id != SIM_ID_EMPTY && (id & 0x3F) == 0x06;
}
int mpeg_reg(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t &offset)
{
    for (int s = 0; s < USBIO_IVL_SLOTS && size == 2; s++)
        if (addr >= window_of(s) && addr < window_of(s) + UNIT_WINDOW && mpeg_unit(dev, s)) {
            offset = addr - window_of(s);
            return s;
        }
    return -1;
}

const uint32_t BOARD_STATUS = 2048, RESET = 16, TAKE_FIRST = 18, TAKE_LAST = 26, DEC_PMT = 256, SEC_AREA_PID = 232,
               DUMP_SECTION = 272, DUMP_PACKET = 274, FILTER_FIRST = 368, FILTER_LAST = 386, REQUEST = 832,
               REQUEST_AREA = 834, PERMISSION = 2050, PERMISSION_AREA = 2056, LEVEL12 = 2064, DETECT = 3072,
               PID_LIST = 3088, AREA_PAT = 0x1000, AREA_PMT = 0x1400, AREA_SECTION = 0x1800, AREA_PACKET = 0x1C00,
               AREA_EXT = 0x2000, AREA_BYTES = 1024;
const uint32_t AREA_IIP = 0x0A28, IIP_BYTES = 366, VIDEO_FORMAT = 2052, CHROMA = 2116;
const uint16_t IIP_PID = 0x1FF0, BIT_IIP = 0x8000, LENGTH_204 = 0x4000;
const uint16_t BIT_PAT = 0x0001, BIT_PMT = 0x0002, BIT_PACKET = 0x0004, BIT_SECTION = 0x0008, BIT_ERROR = 0x0010,
               BIT_RATES = 0x0300;
const uint16_t DISABLE = 0x2000;

// The well-known PIDs of the presence words (word offset, lowest bit of the
// PID's 3-bit group), as the board lays them out.
const struct {
    uint16_t pid;
    uint32_t offset;
    int shift;
} well_known[] = {
    {0x0000, 3072, 0}, {0x0001, 3072, 3}, {0x0010, 3072, 6}, {0x1FF0, 3072, 9}, {0x1FFF, 3072, 12},
    {0x0011, 3074, 0}, {0x0012, 3074, 3}, {0x0014, 3074, 6}, {0x0024, 3074, 9}, {0x0027, 3074, 12},
    {0x0023, 3076, 0}, {0x0028, 3076, 3}, {0x0029, 3076, 6}, {0x0026, 3078, 3}, {0x0013, 3078, 6},
    {0x0020, 3078, 9}, {0x0021, 3078, 12},
};

int generation(const sim_mpeg &u)
{
    const uint16_t *v = u.version;
    return v[0] > 0x120 && v[1] > 0x101 && v[2] > 0x103 ? (v[2] > 0x10F ? 2 : 1) : 0;
}

uint16_t reg(const sim_dev &dev, int s, uint32_t offset) { return (uint16_t)sim_reg_read(dev.bus, window_of(s) + offset, 2); }
void put(sim_dev &dev, int s, uint32_t offset, uint16_t v) { sim_reg_write(dev.bus, window_of(s) + offset, 2, v); }

void put_bytes(sim_dev &dev, int s, uint32_t area, uint32_t size, const std::vector<uint8_t> &b)
{
    for (uint32_t i = 0; i < size; i += 2) {
        const uint16_t hi = i < b.size() ? b[i] : 0, lo = i + 1 < b.size() ? b[i + 1] : 0;
        put(dev, s, area + i, (uint16_t)(hi << 8 | lo));
    }
}

// The first section on `pid` whose table id passes `pass`; null for none.
template <class Pass>
const std::vector<uint8_t> *find_section(const sim_mpeg &u, uint16_t pid, Pass pass)
{
    auto it = u.ts.sections.find(pid);
    if (it == u.ts.sections.end())
        return nullptr;
    for (const std::vector<uint8_t> &sec : it->second)
        if (pass(sec[0]))
            return &sec;
    return nullptr;
}

// The table ids the filter registers let through; every id while none is set.
bool filtered(const sim_dev &dev, int s, uint8_t table_id)
{
    bool any = false;
    for (uint32_t r = FILTER_FIRST; r <= FILTER_LAST; r += 2) {
        const uint16_t f = reg(dev, s, r);
        any = any || f != 0;
        if ((f & 0xFF) == table_id || (f >> 8 && (f >> 8) == table_id))
            return true;
    }
    return !any;
}

void write_presence(sim_dev &dev, int s)
{
    const sim_mpeg &u = dev.mpeg.unit[s];
    for (uint32_t a = DETECT; a < DETECT + AREA_BYTES; a += 2)
        put(dev, s, a, 0);
    if (generation(u) == 0) {
        for (const auto &[pid, n] : u.stretch.packets)
            put(dev, s, DETECT + 2u * (pid / 16), (uint16_t)(reg(dev, s, DETECT + 2u * (pid / 16)) | 1u << (pid % 16)));
        return;
    }
    uint32_t next = PID_LIST;
    for (const auto &[pid, n] : u.stretch.packets) {
        bool known = false;
        for (const auto &k : well_known)
            if (k.pid == pid) {
                put(dev, s, k.offset, (uint16_t)(reg(dev, s, k.offset) | 1u << k.shift));
                known = true;
            }
        if (!known && pid != 0 && next < DETECT + AREA_BYTES - 2) {
            put(dev, s, next, (uint16_t)(pid | 0x2000));
            next += 2;
        }
    }
}

// A PID's share of the declared rate; 0 for a disabled or absent PID.
uint32_t pid_rate(const sim_mpeg &u, uint16_t reg_value)
{
    if (reg_value & DISABLE || u.stretch.total == 0)
        return 0;
    auto it = u.stretch.packets.find(reg_value & 0x1FFF);
    return it == u.stretch.packets.end() ? 0 : (uint32_t)((uint64_t)u.rate * it->second / u.stretch.total);
}
void put32(sim_dev &dev, int s, uint32_t offset, uint32_t v)
{
    put(dev, s, offset, (uint16_t)(v >> 16));
    put(dev, s, offset + 2, (uint16_t)v);
}

// The rate registers: the TS, then the items of each PID register.
const struct {
    uint32_t rate, pid;  // 0: the TS itself
} RATE_ITEMS[] = {
    {2308, 0xFFFF}, {2312, 324}, {2316, 326}, {2320, 328}, {2324, 330}, {2328, 332},
    {2332, 288},    {2336, 290}, {2340, 292}, {2344, 294}, {2348, 296}, {2352, 298}, {2356, 300}, {2360, 302},
};
// Period registers of the section items: average and maximum.
const struct {
    uint32_t period, pid;
} PERIOD_ITEMS[] = {{2560, 324}, {2568, 326}, {2576, 328}, {2584, 330}, {2592, 332}};
const uint32_t RATE_TS = 2304, RATE_ALL = 20480, ALL_PID = 1024;

void write_rates(sim_dev &dev, int s)
{
    const sim_mpeg &u = dev.mpeg.unit[s];
    put32(dev, s, RATE_TS, u.rate);
    for (const auto &r : RATE_ITEMS)
        put32(dev, s, r.rate, pid_rate(u, r.pid == 0xFFFF ? 8191 : reg(dev, s, r.pid)));
    for (uint32_t i = 0; i < 128; i++) {
        const uint16_t pid = reg(dev, s, ALL_PID + 2 * i);
        put32(dev, s, RATE_ALL + 4 * i, pid == 0xFFFF ? 0 : pid_rate(u, pid));
    }
    for (size_t i = 0; i < std::size(PERIOD_ITEMS); i++) {
        const double seconds[] = {u.stretch.ave[i], u.stretch.max[i]};
        for (int m = 0; m < 2; m++) {
            const uint32_t milli = (uint32_t)std::min(seconds[m] * 1000 + 0.5, 65535999.0);
            put(dev, s, PERIOD_ITEMS[i].period + 4u * (uint32_t)m, (uint16_t)(milli / 1000));
            put(dev, s, PERIOD_ITEMS[i].period + 4u * (uint32_t)m + 2, (uint16_t)(milli % 1000));
        }
    }
}

// The permissible periods (10 ms units, 0x2000 disables) of the timed
// items whose error bits follow from the stream: item, range register, the
// error word (0 the level-1/2 word, 1 the PCR word) and its bit.
const struct {
    size_t item;
    uint32_t range;
    int word;
    uint16_t bit;
} PERIOD_CHECKS[] = {{2, 512, 0, 0x0040}, {3, 514, 0, 0x0080}, {4, 516, 1, 0x0010}};
const uint16_t BIT_SYNC_BYTE = 0x0001, BIT_SYNC_LOSS = 0x0002, BIT_CONTINUITY = 0x0004, BIT_TRANSPORT = 0x0010;
const uint32_t PCR_ERROR = 2078;
const size_t PCR_ITEM = 4;
// Sync is lost after two packets off the 0x47 rhythm and found again after five on it.
const int SYNC_LOST_AFTER = 2, SYNC_FOUND_AFTER = 5;

// Whether the packet opens an occurrence of timed item i on `pid`: a
// section start of the section items, a PCR of the PCR item.
bool occurs(const uint8_t *p, size_t i)
{
    const int afc = p[3] >> 4 & 3;
    if (i == PCR_ITEM)
        return afc & 2 && p[4] > 0 && p[5] & 0x10;
    return afc & 1 && p[1] & 0x40;
}

// Plays the next stretch of the stream (one second at the set rate, at
// most the whole file, looping at its end) and measures it as the board
// does.
void play_stretch(sim_dev &dev, int s)
{
    sim_mpeg &u = dev.mpeg.unit[s];
    const std::vector<uint8_t> &b = u.ts.bytes;
    const size_t ps = u.ts.packet_size, file = b.size() / ps;
    if (file == 0)
        return;
    const size_t n = u.rate ? std::clamp<size_t>(u.rate / 8 / ps, 1, file) : file;
    sim_player &pl = u.player;
    sim_stretch st;
    uint16_t item_pid[std::size(PERIOD_ITEMS)];
    uint64_t sum[std::size(PERIOD_ITEMS)] = {}, count[std::size(PERIOD_ITEMS)] = {}, most[std::size(PERIOD_ITEMS)] = {};
    for (size_t i = 0; i < std::size(PERIOD_ITEMS); i++)
        item_pid[i] = reg(dev, s, PERIOD_ITEMS[i].pid);
    for (size_t k = 0; k < n; k++) {
        if (pl.at + ps > file * ps) {
            // The loop: the clock runs on, the continuity counts start anew.
            pl.at = 0;
            pl.cc.clear();
        }
        const uint8_t *p = &b[pl.at];
        const uint64_t t = pl.bits;
        pl.at += ps;
        pl.bits += 8 * ps;
        st.total++;
        if (p[0] != 0x47) {
            st.level12 |= BIT_SYNC_BYTE;
            pl.good_syncs = 0;
            pl.sync_lost = pl.sync_lost || ++pl.bad_syncs >= SYNC_LOST_AFTER;
            continue;
        }
        pl.bad_syncs = 0;
        if (pl.sync_lost)
            st.level12 |= BIT_SYNC_LOSS;
        pl.sync_lost = pl.sync_lost && ++pl.good_syncs < SYNC_FOUND_AFTER;
        if (pl.sync_lost)
            continue;
        const uint16_t pid = (uint16_t)((p[1] & 0x1F) << 8 | p[2]);
        st.packets[pid]++;
        if (p[1] & 0x80)
            st.level12 |= BIT_TRANSPORT;
        const int afc = p[3] >> 4 & 3, cc = p[3] & 0xF;
        const bool discontinuity = afc & 2 && p[4] > 0 && p[5] & 0x80;
        if (pid != 0x1FFF && afc & 1) {
            auto last = pl.cc.find(pid);
            if (last != pl.cc.end() && !discontinuity && cc != last->second && cc != ((last->second + 1) & 0xF))
                st.continuity.insert(pid);
            pl.cc[pid] = cc;
        }
        for (size_t i = 0; i < std::size(PERIOD_ITEMS); i++) {
            if (item_pid[i] & DISABLE || pid != (item_pid[i] & 0x1FFF) || !occurs(p, i))
                continue;
            if (auto last = pl.last_seen.find((uint16_t)i); last != pl.last_seen.end()) {
                sum[i] += t - last->second;
                count[i]++;
                most[i] = std::max(most[i], t - last->second);
            }
            pl.last_seen[(uint16_t)i] = t;
        }
    }
    if (pl.sync_lost)
        st.level12 |= BIT_SYNC_LOSS;
    if (!st.continuity.empty())
        st.level12 |= BIT_CONTINUITY;
    for (size_t i = 0; i < std::size(PERIOD_ITEMS) && u.rate; i++)
        if (count[i]) {
            st.ave[i] = (double)sum[i] / (double)count[i] / u.rate;
            st.max[i] = (double)most[i] / u.rate;
        }
    for (const auto &c : PERIOD_CHECKS) {
        const uint16_t range = reg(dev, s, c.range);
        if (!u.rate || range & DISABLE || item_pid[c.item] & DISABLE)
            continue;
        // Too long between two occurrences, or none for longer than allowed.
        auto last = pl.last_seen.find((uint16_t)c.item);
        const uint64_t since = pl.bits - (last == pl.last_seen.end() ? 0 : last->second);
        const uint64_t allowed = (uint64_t)u.rate * range / 100;
        if (most[c.item] > allowed || since > allowed)
            (c.word ? st.pcr : st.level12) |= c.bit;
    }
    u.stretch = std::move(st);
    write_presence(dev, s);
    // The bits the bytes decide follow the stream; the others keep what `reg` set.
    const uint32_t words[] = {LEVEL12, PCR_ERROR};
    const uint16_t bits[] = {u.stretch.level12, u.stretch.pcr};
    for (int w = 0; w < 2; w++) {
        put(dev, s, words[w], (uint16_t)((reg(dev, s, words[w]) & ~u.from_bytes[w]) | bits[w]));
        u.from_bytes[w] = bits[w];
    }
}

void requested(sim_dev &dev, int s, uint16_t request)
{
    sim_mpeg &u = dev.mpeg.unit[s];
    // Each analysis cycle asks for the error word once: the board has played the next stretch.
    if (request & BIT_ERROR && !(u.request & BIT_ERROR) && u.loaded)
        play_stretch(dev, s);
    u.request = request;
    uint16_t permit = request & BIT_ERROR;
    if ((request & BIT_RATES) == BIT_RATES && u.loaded && !u.rates_held) {
        write_rates(dev, s);
        permit |= BIT_RATES;
    }
    if (request & BIT_PAT)
        if (const auto *sec = find_section(u, 0, [](uint8_t t) { return t == 0; })) {
            put_bytes(dev, s, AREA_PAT, AREA_BYTES, *sec);
            permit |= BIT_PAT;
        }
    const uint16_t pmt = reg(dev, s, DEC_PMT);
    if (request & BIT_PMT && !(pmt & DISABLE))
        if (const auto *sec = find_section(u, pmt & 0x1FFF, [](uint8_t t) { return t == 2; })) {
            put_bytes(dev, s, AREA_PMT, AREA_BYTES, *sec);
            permit |= BIT_PMT;
        }
    const uint16_t dump = reg(dev, s, DUMP_SECTION);
    if (request & BIT_SECTION && !(dump & DISABLE))
        if (const auto *sec = find_section(u, dump & 0x1FFF, [&](uint8_t t) { return filtered(dev, s, t); })) {
            put_bytes(dev, s, AREA_SECTION, AREA_BYTES, *sec);
            permit |= BIT_SECTION;
        }
    const uint16_t packet = reg(dev, s, DUMP_PACKET);
    if (request & BIT_PACKET && !(packet & DISABLE))
        if (auto it = u.ts.first_packet.find(packet & 0x1FFF); it != u.ts.first_packet.end()) {
            put_bytes(dev, s, AREA_PACKET, 256, it->second);
            permit |= BIT_PACKET;
        }
    if (request & BIT_IIP && !u.ts.iip.empty()) {
        put_bytes(dev, s, AREA_IIP, IIP_BYTES, u.ts.iip);
        permit |= BIT_IIP;
    }
    put(dev, s, PERMISSION, permit);
}

void requested_areas(sim_dev &dev, int s, uint16_t mask)
{
    const sim_mpeg &u = dev.mpeg.unit[s];
    uint16_t permit = 0;
    for (int i = 0; i < 12; i++) {
        const uint16_t pid = reg(dev, s, SEC_AREA_PID + 2u * (uint32_t)i);
        if (!(mask >> i & 1) || pid == 0xFFFF || pid & DISABLE)
            continue;
        if (const auto *sec = find_section(u, pid & 0x1FFF, [](uint8_t t) { return t == 2; })) {
            put_bytes(dev, s, AREA_EXT + AREA_BYTES * (uint32_t)i, AREA_BYTES, *sec);
            permit |= (uint16_t)(1u << i);
        }
    }
    put(dev, s, PERMISSION_AREA, permit);
}

// Sections of one PID as its packets carry them.
struct Assembler {
    std::vector<uint8_t> buf;
    bool open = false;
    bool pes = false;
};
// Takes every whole section out of the assembler; stuffing ends its
// packet's sections.
void take_sections(sim_ts &ts, uint16_t pid, Assembler &a)
{
    while (a.buf.size() >= 3 && a.buf[0] != 0xFF) {
        const size_t len = 3 + ((a.buf[1] & 0x0F) << 8 | a.buf[2]);
        if (a.buf.size() < len)
            return;
        std::vector<uint8_t> sec(a.buf.begin(), a.buf.begin() + (long)len);
        a.buf.erase(a.buf.begin(), a.buf.begin() + (long)len);
        auto &list = ts.sections[pid];
        bool known = false;
        for (const auto &k : list)
            known = known || (k.size() >= 8 && len >= 8 && k[0] == sec[0] && k[3] == sec[3] && k[4] == sec[4] &&
                              k[6] == sec[6]);
        if (!known && list.size() < 64)
            list.push_back(std::move(sec));
    }
    if (!a.buf.empty() && a.buf[0] == 0xFF) {
        a.buf.clear();
        a.open = false;
    }
}

// The board's format (bits 8-11) and frame rate (bits 0-3) of the video
// formats it knows: (lines, progressive, MPEG-2 frame_rate_code).
const struct {
    unsigned lines;
    bool progressive;
    unsigned rate_code;
    uint16_t reg;
} KNOWN_FORMATS[] = {
    {1080, false, 5, 0x0000}, {1080, false, 4, 0x0001}, {1080, false, 3, 0x0002},  // 1080i/60, /59.94, /50
    {720, true, 8, 0x0106},   {720, true, 7, 0x0107},   {720, true, 6, 0x0108},    // 720p/60, /59.94, /50
    {480, false, 4, 0x0201},  {576, false, 3, 0x0202},                             // 525i/59.94, 625i/50
};
const uint16_t FORMAT_UNKNOWN = 0x8000;
const size_t VIDEO_SCAN_BYTES = 64 * 1024;  // of each PES PID's payload, from its start

bool start_code(const std::vector<uint8_t> &es, size_t i) { return !es[i] && !es[i + 1] && es[i + 2] == 1; }

// The video-format and chroma register values of the first sequence header
// in an MPEG-2 video elementary stream: its vertical size and frame rate
// code, and from the sequence extension that follows it the progressive
// flag and the chroma format (4:2:0 without one, as MPEG-1 has).
bool video_format_of(const std::vector<uint8_t> &es, int &format, int &chroma)
{
    for (size_t i = 0; i + 12 <= es.size(); i++) {
        if (!start_code(es, i) || es[i + 3] != 0xB3)
            continue;
        unsigned lines = (es[i + 5] & 0x0F) << 8 | es[i + 6];
        const unsigned rate_code = es[i + 7] & 0x0F;
        bool progressive = lines == 720;
        chroma = 1;
        for (size_t j = i + 12; j + 6 <= es.size(); j++)
            if (start_code(es, j)) {
                if (es[j + 3] == 0xB5 && es[j + 4] >> 4 == 1) {
                    progressive = es[j + 5] >> 3 & 1;
                    chroma = es[j + 5] >> 1 & 3;
                }
                break;
            }
        if (lines == 1088)
            lines = 1080;  // coded in whole macroblocks
        format = FORMAT_UNKNOWN;
        for (const auto &k : KNOWN_FORMATS)
            if (k.lines == lines && k.progressive == progressive && k.rate_code == rate_code)
                format = k.reg;
        return true;
    }
    return false;
}

}  // namespace

bool sim_ts_load(const std::string &path, sim_ts &ts)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    ts = sim_ts{};
    const size_t MAX_BYTES = 400000 * 188;  // 75 MB of stream
    ts.bytes.resize(MAX_BYTES);
    f.read(reinterpret_cast<char *>(ts.bytes.data()), (std::streamsize)MAX_BYTES);
    ts.bytes.resize((size_t)f.gcount());
    ts.bytes.shrink_to_fit();
    const std::vector<uint8_t> &b = ts.bytes;
    if (b.empty() || b[0] != 0x47)
        return false;
    // 204-byte packets when the second sync byte stands there.
    if (b.size() >= 204 && b[188] != 0x47 && (b.size() == 204 || (b.size() > 204 && b[204] == 0x47)))
        ts.packet_size = 204;
    std::map<uint16_t, Assembler> pending;
    std::map<uint16_t, std::vector<uint8_t>> video;  // the first payload bytes of each PES PID
    for (size_t at = 0; at + ts.packet_size <= b.size(); at += ts.packet_size) {
        const uint8_t *p = &b[at];
        if (p[0] != 0x47)
            continue;  // off the rhythm: the board loses sync there
        const uint16_t pid = (uint16_t)((p[1] & 0x1F) << 8 | p[2]);
        if (pid == IIP_PID)
            ts.iip.assign(p, p + (ts.packet_size == 204 ? 196 : 188));
        ts.pids.insert(pid);
        ts.first_packet.emplace(pid, std::vector<uint8_t>(p, p + 188));
        const int afc = p[3] >> 4 & 3;
        int pos = afc == 3 ? 5 + p[4] : 4;
        Assembler &a = pending[pid];
        if (!(afc & 1) || pos >= 188 || pid == 0x1FFF)
            continue;
        if (a.pes) {
            std::vector<uint8_t> &es = video[pid];
            if (es.size() < VIDEO_SCAN_BYTES)
                es.insert(es.end(), p + pos, p + 188);
            continue;
        }
        if (p[1] & 0x40) {
            if (pos + 3 <= 188 && p[pos] == 0 && p[pos + 1] == 0 && p[pos + 2] == 1) {
                a.pes = true;  // a PES stream, no sections
                video[pid].assign(p + pos, p + 188);
                continue;
            }
            const int pointer = p[pos++];
            if (a.open && pos + pointer <= 188) {
                a.buf.insert(a.buf.end(), p + pos, p + pos + pointer);
                take_sections(ts, pid, a);
            }
            pos += pointer;
            a.buf.clear();
            a.open = pos < 188;
        }
        if (!a.open)
            continue;
        a.buf.insert(a.buf.end(), p + pos, p + 188);
        take_sections(ts, pid, a);
        if (a.buf.size() > 4096 + 188) {
            a.buf.clear();
            a.open = false;
        }
    }
    for (const auto &v : video)
        if (video_format_of(v.second, ts.video_format, ts.chroma))
            break;
    return !ts.pids.empty();
}

void sim_mpeg_plugged(sim_dev &dev, int pos, uint16_t id)
{
    if (pos >= USBIO_IVL_SLOTS)
        return;
    sim_mpeg &u = dev.mpeg.unit[pos];
    u = sim_mpeg{};
    if (id == SIM_ID_EMPTY || (id & 0x3F) != 0x06)
        return;
    for (int i = 0; i < 3; i++)
        put(dev, pos, 2u * (uint32_t)i, u.version[i]);
    put(dev, pos, LEVEL12, 0x0002);
}

bool sim_mpeg_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t stored, uint32_t &value)
{
    uint32_t off;
    if (mpeg_reg(dev, addr, size, off) < 0)
        return false;
    if (off == BOARD_STATUS)
        value = 0x0700;
    else if (off == RESET)
        value = stored | 1;
    else if (off >= TAKE_FIRST && off <= TAKE_LAST)
        value = stored & ~1u;
    else
        value = stored;
    return true;
}

void sim_mpeg_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    uint32_t off;
    const int s = mpeg_reg(dev, addr, size, off);
    if (s < 0)
        return;
    if (off == REQUEST)
        requested(dev, s, (uint16_t)value);
    else if (off == REQUEST_AREA)
        requested_areas(dev, s, (uint16_t)value);
}

std::string sim_mpeg_command(sim_dev &dev, const std::vector<std::string> &a, bool apply)
{
    const char *usage = "error usage: mpeg SLOT version F D A | mpeg SLOT ts FILE|none | mpeg SLOT rate BPS|hold";
    char *end;
    const unsigned long slot = strtoul(a[1].c_str(), &end, 0);
    if (a[1].empty() || *end || slot >= USBIO_IVL_SLOTS)
        return "error bad slot \"" + a[1] + "\"";
    sim_mpeg &u = dev.mpeg.unit[slot];
    if (a[2] == "version" && a.size() == 6) {
        uint16_t v[3];
        for (int i = 0; i < 3; i++) {
            const unsigned long n = strtoul(a[3 + i].c_str(), &end, 0);
            if (a[3 + i].empty() || *end || n > 0xFFFF)
                return "error bad version \"" + a[3 + i] + "\"";
            v[i] = (uint16_t)n;
        }
        if (apply) {
            for (int i = 0; i < 3; i++) {
                u.version[i] = v[i];
                if (mpeg_unit(dev, (int)slot))
                    put(dev, (int)slot, 2u * (uint32_t)i, v[i]);
            }
            if (mpeg_unit(dev, (int)slot))
                write_presence(dev, (int)slot);
        }
        return "ok";
    }
    if (a[2] == "rate" && a.size() == 4 && a[3] == "hold") {
        if (apply)
            u.rates_held = true;
        return "ok";
    }
    if (a[2] == "rate" && a.size() == 4) {
        const unsigned long bps = strtoul(a[3].c_str(), &end, 0);
        if (a[3].empty() || *end || bps > 0xFFFFFFFFul)
            return "error bad rate \"" + a[3] + "\"";
        if (apply) {
            u.rate = (uint32_t)bps;
            u.rates_held = false;
        }
        return "ok";
    }
    if (a[2] != "ts" || a.size() != 4)
        return usage;
    if (a[3] == "none") {
        if (apply) {
            u.ts = sim_ts{};
            u.loaded = false;
        }
    } else {
        sim_ts ts;
        if (!sim_ts_load(a[3], ts))
            return "error no transport stream in \"" + a[3] + "\"";
        if (apply) {
            u.ts = std::move(ts);
            u.loaded = true;
        }
    }
    if (apply) {
        u.player = sim_player{};
        u.stretch = sim_stretch{};
        u.from_bytes[0] = u.from_bytes[1] = 0;
    }
    if (apply && mpeg_unit(dev, (int)slot)) {
        put(dev, (int)slot, LEVEL12, u.loaded ? (u.ts.packet_size == 204 ? LENGTH_204 : 0) : 0x0002);
        if (u.ts.video_format >= 0) {
            put(dev, (int)slot, VIDEO_FORMAT, (uint16_t)u.ts.video_format);
            put(dev, (int)slot, CHROMA, (uint16_t)u.ts.chroma);
        }
        write_presence(dev, (int)slot);
        if (u.loaded)
            play_stretch(dev, (int)slot);
    }
    return "ok";
}
