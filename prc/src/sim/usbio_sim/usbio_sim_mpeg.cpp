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
// The bit-rate request (bits 8 and 9 together) writes the rates of the
// declared TS rate, each PID's its share of the stream's packets: 2304-2363
// for the TS and the PIDs of 322-332 and 288-302, 20480 + 4i for the PID of
// 1024 + 2i, and the repetition periods (10 ms units, an integer word and a
// word of thousandths, average and maximum alike) of the PIDs of 324-332 at
// 2560-2599; `rate hold` leaves the request unanswered (no rates written,
// no permission) until the next `rate BPS`. 2052 (video format) and 2064
// (error word) hold what `reg` sets;
// loading a stream sets 2064 to 0 with the packet-length code in bits 14-15
// (1 for 204-byte packets), `ts none` to sync loss.
// The IIP request (832 bit 15) of a stream with IIP packets writes the last
// one with the 8 bytes of ISDB-T information after it at 0x0A28 (366-byte
// area) and raises 2050 bit 15. 2084 and 2086 (IIP and TS-analysis error
// flags) hold what `reg` sets.
// The presence words from 3072 are rewritten at every load: generation 0
// the 8192-bit map, else the status words of the well-known PIDs and the
// list of the other PIDs from 3088.

#include "usbio_sim_mpeg.h"

#include <fstream>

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
const uint32_t AREA_IIP = 0x0A28, IIP_BYTES = 366;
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
        for (uint16_t pid : u.ts.pids)
            put(dev, s, DETECT + 2u * (pid / 16), (uint16_t)(reg(dev, s, DETECT + 2u * (pid / 16)) | 1u << (pid % 16)));
        return;
    }
    uint32_t next = PID_LIST;
    for (uint16_t pid : u.ts.pids) {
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
    if (reg_value & DISABLE || u.ts.total == 0)
        return 0;
    auto it = u.ts.packets.find(reg_value & 0x1FFF);
    return it == u.ts.packets.end() ? 0 : (uint32_t)((uint64_t)u.rate * it->second / u.ts.total);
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
    for (const auto &p : PERIOD_ITEMS) {
        const uint32_t bps = pid_rate(u, reg(dev, s, p.pid));
        // Packets of 1504 bits: 100 / (bps / 1504) units of 10 ms.
        const uint32_t milli = bps ? (uint32_t)(150400000ull / bps) : 0;
        for (uint32_t at : {p.period, p.period + 4}) {
            put(dev, s, at, (uint16_t)(milli / 1000));
            put(dev, s, at + 2, (uint16_t)(milli % 1000));
        }
    }
}

void requested(sim_dev &dev, int s, uint16_t request)
{
    const sim_mpeg &u = dev.mpeg.unit[s];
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

}  // namespace

bool sim_ts_load(const std::string &path, sim_ts &ts)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    ts = sim_ts{};
    // 204-byte packets when the second sync byte stands there.
    uint8_t p[204];
    if (f.read(reinterpret_cast<char *>(p), sizeof p) && p[0] == 0x47 && p[188] != 0x47) {
        f.clear();
        f.seekg(204);
        ts.packet_size = f.get() == 0x47 || f.eof() ? 204 : 188;
    }
    f.clear();
    f.seekg(0);
    std::map<uint16_t, Assembler> pending;
    const int MAX_PACKETS = 400000;  // 75 MB of stream
    for (int n = 0; n < MAX_PACKETS && f.read(reinterpret_cast<char *>(p), ts.packet_size); n++) {
        if (p[0] != 0x47)
            return false;
        const uint16_t pid = (uint16_t)((p[1] & 0x1F) << 8 | p[2]);
        if (pid == IIP_PID)
            ts.iip.assign(p, p + (ts.packet_size == 204 ? 196 : 188));
        ts.pids.insert(pid);
        ts.packets[pid]++;
        ts.total++;
        ts.first_packet.emplace(pid, std::vector<uint8_t>(p, p + 188));
        const int afc = p[3] >> 4 & 3;
        int pos = afc == 3 ? 5 + p[4] : 4;
        Assembler &a = pending[pid];
        if (!(afc & 1) || pos >= 188 || pid == 0x1FFF || a.pes)
            continue;
        if (p[1] & 0x40) {
            if (pos + 3 <= 188 && p[pos] == 0 && p[pos + 1] == 0 && p[pos + 2] == 1) {
                a.pes = true;  // a PES stream, no sections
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
    if (apply && mpeg_unit(dev, (int)slot)) {
        write_presence(dev, (int)slot);
        put(dev, (int)slot, LEVEL12, u.loaded ? (u.ts.packet_size == 204 ? LENGTH_204 : 0) : 0x0002);
    }
    return "ok";
}
