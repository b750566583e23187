#pragma once
// MPEG units behind c_core's queues: plain registers, plus a board that
// starts at once (2048 reads 0x0700, 16 bit 0 reads 1 after the reset
// write), takes PID changes over at once (24 drops to 0) and raises the
// reading permission 2050 of every kind requested at 832 whose data a test
// has put in place. Captured sections go straight into the register image,
// where a completed block read would leave them.

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "c_core.h"
#include "c_core_act5_mpeg.h"
#include "c_core_act5_mpeg_sub.h"
#include "calib_data.h"
#include "fake_units.h"
#include "mpeg_sections.h"
#include "usb_mng.h"

// The slot the tests' MPEG unit sits in.
inline constexpr int S = 1;

class MpegUnits : public FakeUnits {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override
    {
        FakeUnits::SetUp();
        cal.assign(sizeof(T_DEBUG), 0);
        manage.shmaddr_cal = cal.data();
        for (ST_PARAM &p : m_param)
            p = ST_PARAM{};
        for (uint16_t &r : t_request_reg)
            r = 0;
    }
    void TearDown() override
    {
        manage.shmaddr_cal = nullptr;
        FakeUnits::TearDown();
    }

    MPEG_DATA_ST &seg() { return *reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg); }
    T_DEBUG &debug() { return *reinterpret_cast<T_DEBUG *>(cal.data()); }
    T_MPEG_CONFIG &mpeg_cfg(int s) { return last_mem->lstConfigInput[s].pstMpegConfig; }

    // Slot s holds an MPEG board with these firmware versions that starts
    // at once; `ready` kinds are the permission bits it raises on request.
    void mpeg_board(int s, uint16_t fpga, uint16_t cpu_d, uint16_t cpu_a)
    {
        plug(s, BOARD_MPEG, BOARD_MPEG);
        set(reg(s, 0), fpga);
        set(reg(s, 2), cpu_d);
        set(reg(s, 4), cpu_a);
        set(reg(s, 2048), 0x0700);
        behave([this](std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t v) {
            for (int k = 0; k < 4; k++) {
                if (addr == reg(k, 16) && (v & 1) == 0)
                    regs[addr] = 1;  // board reset done
                if (addr == reg(k, 24) && !holds_pid_change[k])
                    regs[addr] = 0;  // PID change taken over
                if (addr == reg(k, 832))
                    regs[reg(k, 2050)] = v & offered[k];
                if (addr == reg(k, 834))
                    regs[reg(k, 2056)] = v & offered_areas[k];
                if (addr >= reg(k, 0) && addr < reg(k, 0x40000) && board_written)
                    board_written(k, addr - reg(k, 0), v);
            }
        });
    }
    // The permission bits (2050 layout) and area bits the board answers.
    void offer(int s, uint16_t bits, uint16_t areas = 0)
    {
        offered[s] = bits;
        offered_areas[s] = areas;
    }

    // Bytes into the register image at a slot offset, two per register,
    // the even byte in the upper half.
    void put_image(int s, uint32_t offset, const Bytes &b)
    {
        for (size_t i = 0; i < b.size(); i += 2) {
            const uint16_t w = (uint16_t)(b[i] << 8 | (i + 1 < b.size() ? b[i + 1] : 0));
            memcpy(image.data() + SHM_BLOCK_HEADER + reg(s, offset + (uint32_t)i), &w, 2);
        }
    }
    void put_word(int s, uint32_t offset, uint16_t w)
    {
        memcpy(image.data() + SHM_BLOCK_HEADER + reg(s, offset), &w, 2);
    }
    void clear_image(int s, uint32_t offset, uint32_t len)
    {
        memset(image.data() + SHM_BLOCK_HEADER + reg(s, offset), 0, len);
    }

    static Bytes section(uint8_t table_id, uint16_t id, const Bytes &body, uint8_t version = 0)
    {
        return mpeg_sections::section(table_id, id, body, version);
    }
    static void u16(Bytes &b, uint16_t v)
    {
        b.push_back((uint8_t)(v >> 8));
        b.push_back((uint8_t)v);
    }
    // PAT body entries (program_number, PID).
    static Bytes pat_body(const std::vector<std::pair<uint16_t, uint16_t>> &entries)
    {
        Bytes b;
        for (auto [n, pid] : entries) {
            u16(b, n);
            u16(b, (uint16_t)(0xE000 | pid));
        }
        return b;
    }
    struct Stream {
        uint8_t type;
        uint16_t pid;
        Bytes descriptors;
    };
    static Bytes pmt_body(uint16_t pcr, const Bytes &info, const std::vector<Stream> &streams)
    {
        Bytes b;
        u16(b, (uint16_t)(0xE000 | pcr));
        u16(b, (uint16_t)(0xF000 | info.size()));
        b.insert(b.end(), info.begin(), info.end());
        for (const Stream &s : streams) {
            b.push_back(s.type);
            u16(b, (uint16_t)(0xE000 | s.pid));
            u16(b, (uint16_t)(0xF000 | s.descriptors.size()));
            b.insert(b.end(), s.descriptors.begin(), s.descriptors.end());
        }
        return b;
    }
    static Bytes ca_descriptor(uint16_t pid) { return {9, 4, 0x00, 0x01, (uint8_t)(0xE0 | pid >> 8), (uint8_t)pid}; }

    // Sees every write to a board, on the fake's thread (set before the
    // board is first written).
    std::function<void(int slot, uint32_t offset, uint16_t value)> board_written;

    // The sections of the stream by PID, which the board captures: a PID
    // given to the section dump (272), the PMT decode (256) or an extended
    // area (232..254) puts its table into that capture area at once.
    std::map<uint16_t, Bytes> tables;
    void capture_tables()
    {
        board_written = [this](int s, uint32_t offset, uint16_t v) {
            if (offset == 272 && (v & 0x2000) == 0)
                put_table(s, 0x1800, v);
            if (offset == 256 && (v & 0x2000) == 0)
                put_table(s, 0x1400, v);
            if (offset >= 232 && offset < 256 && v != 0xFFFF)
                put_table(s, 0x2000 + 0x400 * ((offset - 232) / 2), v);
        };
    }
    void put_table(int s, uint32_t area, uint16_t pid)
    {
        auto t = tables.find(pid);
        if (t == tables.end())
            return;
        clear_image(s, area, 1024);
        put_image(s, area, t->second);
    }
    std::atomic<bool> holds_pid_change[4] = {};  // register 24 keeps what was written
    std::atomic<uint16_t> offered[4] = {};
    std::atomic<uint16_t> offered_areas[4] = {};

private:
    std::vector<uint8_t> cal;
};
