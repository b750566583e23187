#pragma once
// A broadcast TS of the ISDB-T tests: 204-byte packets (the 188 packet bytes
// and 16 bytes of ISDB-T information), with a PAT, a PMT and an IIP whose
// TMCC fields the test chooses, laid out as ARIB STD-B31 gives them.

#include <fstream>
#include <string>

#include "mpeg_sections.h"

namespace isdb_bts {

using mpeg_sections::Bytes;

// MSB-first bit writer.
struct Bits {
    Bytes b;
    size_t bit = 0;
    void put(uint32_t v, int n)
    {
        for (int k = n - 1; k >= 0; k--, bit++) {
            if (bit / 8 >= b.size())
                b.push_back(0);
            if (v >> k & 1)
                b[bit / 8] = (uint8_t)(b[bit / 8] | 0x80 >> bit % 8);
        }
    }
};

struct Layer {
    uint8_t modulation = 7, coding = 7, interleave = 7, segments = 15;  // unused
};
struct Equipment {
    uint16_t id;
    uint8_t renewal, static_delay, polarity;
    uint32_t offset;
};
struct Iip {
    uint8_t mode = 3, gi = 2, next_mode = 3, next_gi = 2, system = 0, sw_on = 0, ac_pos = 0;
    uint8_t partial = 0;
    Layer layers[3] = {{3, 2, 2, 12}, {}, {}};
    Layer next[3] = {{3, 2, 2, 12}, {}, {}};
    uint32_t crc = 0x12345678;
    uint8_t branch = 1, last_branch = 2, sync_id = 0;
    uint32_t time_stamp = 123456, max_delay = 789;
    std::vector<Equipment> equipment;
    uint32_t net_crc = 0x9ABCDEF0;
    uint8_t tmcc_identifier = 2;
    uint8_t ac_inval = 0;
    uint32_t ac_data = 0x11223344;
};

// The 188 bytes of the IIP packet followed by the 8 bytes of ISDB-T information.
inline Bytes iip_area(const Iip &f)
{
    Bits w;
    w.put(0x47, 8);
    w.put(0x5FF0, 16);  // payload start, PID 0x1FF0
    w.put(0x10, 8);
    w.put(0x0001, 16);  // IIP_packet_pointer
    w.put(1, 1), w.put(f.ac_pos, 1), w.put(3, 2), w.put(0xF, 4);
    w.put(f.mode, 2), w.put(f.gi, 2), w.put(f.next_mode, 2), w.put(f.next_gi, 2);
    w.put(f.system, 2), w.put(0xF, 4), w.put(f.sw_on, 1), w.put(f.partial, 1);
    for (const Layer *set : {f.layers, f.next}) {
        if (set == f.next)
            w.put(f.partial, 1);
        for (int k = 0; k < 3; k++)
            w.put(set[k].modulation, 3), w.put(set[k].coding, 3), w.put(set[k].interleave, 3), w.put(set[k].segments, 4);
    }
    w.put(7, 3);       // phase_correct
    w.put(0x3FFFFF, 22);  // to the end of byte 21
    w.put(f.crc, 32);
    w.put(f.branch, 8), w.put(f.last_branch, 8);
    w.put(0, 8);       // network_synchronization_information_length
    w.put(f.sync_id, 8);
    if (f.sync_id == 0) {
        w.put(f.time_stamp, 24), w.put(f.max_delay, 24);
        w.put((uint32_t)(f.equipment.size() * 5), 8);
        for (const Equipment &e : f.equipment) {
            w.put(e.id, 12), w.put(e.renewal, 1), w.put(e.static_delay, 1), w.put(1, 1), w.put(e.polarity, 1);
            w.put(e.offset, 24);
        }
        w.put(f.net_crc, 32);
    }
    Bytes area = w.b;
    area.resize(188, 0xFF);
    Bits info;
    info.put(f.tmcc_identifier, 2), info.put(1, 1), info.put(0, 5);
    info.put(0, 4), info.put(0xF, 4);
    info.put(f.ac_inval, 1), info.put(0, 2), info.put(0x123, 13);
    info.put(f.ac_data, 32);
    area.insert(area.end(), info.b.begin(), info.b.end());
    return area;
}

// One 204-byte packet: a section packet padded, then the ISDB-T information.
inline Bytes packet204(const Bytes &p188, const Bytes &info)
{
    Bytes p = p188;
    p.resize(188, 0xFF);
    p.insert(p.end(), info.begin(), info.end());
    p.resize(204, 0xFF);
    return p;
}

// PAT (programme 1 on PMT 0x1000), PMT (MPEG-2 video on 0x100) and the
// IIP, `repeat` times, in 204-byte packets (188-byte ones when `with_info`
// is false), with or without the IIP.
inline void write(const std::string &path, const Iip &f, bool with_info = true, bool with_iip = true, int repeat = 4)
{
    using mpeg_sections::section;
    auto packet = [](uint16_t pid, const Bytes &sec) {
        Bytes p(188, 0xFF);
        p[0] = 0x47, p[1] = (uint8_t)(0x40 | pid >> 8), p[2] = (uint8_t)pid, p[3] = 0x10, p[4] = 0;
        std::copy(sec.begin(), sec.end(), p.begin() + 5);
        return p;
    };
    const Bytes pat = packet(0, section(0x00, 0x0001, {0x00, 0x01, 0xF0, 0x00}));
    const Bytes pmt = packet(0x1000, section(0x02, 0x0001, {0xE1, 0x00, 0xF0, 0x00, 0x02, 0xE1, 0x00, 0xF0, 0x00}));
    const Bytes area = iip_area(f);
    const Bytes iip(area.begin(), area.begin() + 188), info(area.begin() + 188, area.end());
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < repeat; i++)
        for (const Bytes *p : {&pat, &pmt, &iip}) {
            if (p == &iip && !with_iip)
                continue;
            const Bytes b = with_info ? packet204(*p, info) : *p;
            out.write(reinterpret_cast<const char *>(b.data()), (long)b.size());
        }
}

}  // namespace isdb_bts
