#pragma once
// The SDI units' frame-capture memories behind c_core's queues, over the
// platform's capture engine of CaptureBoard: each link's status bits follow
// its commands, a capture (0x0100) keeps the frame the test loaded and sets
// the end registers to its length - 2, chunks move between the memory and
// the data port's place in the register image, and an error frame is taken
// while capture on error is armed and the test says the link sees an error.

#include <cstring>

#include "c_core_act1_sdi_fmt.h"
#include "capture_fixture.h"

class FrameBoard : public CaptureBoard {
protected:
    static constexpr uint32_t A = 0xA000, B = 0xA800;
    static constexpr uint32_t STATUS = 0x00, CTRL0 = 0x02, CTRL1 = 0x04, ENDMON_L = 0x06, ENDMON_H = 0x08;

    void SetUp() override
    {
        CaptureBoard::SetUp();
        // What the memories' records kept from a case before.
        memset(cap_frm_init_stat, 0, sizeof cap_frm_init_stat);
        memset(cap_frm_cap_done, 0, sizeof cap_frm_cap_done);
        memset(cap_frm_output, 0, sizeof cap_frm_output);
        memset(cap_frm_ft, 0, sizeof cap_frm_ft);
        behave([this](std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t v) {
            if (addr == CAP_CTRL) {
                if (v & CAP_ACK)
                    regs[CAP_STATUS] &= ~0x2000;
                else if (v == CAP_REQUEST)
                    regs[CAP_STATUS] |= 0x2000;
            }
            for (int s = 0; s < 4; s++)
                for (int l = 0; l < 2; l++)
                    if (addr == reg(s, (l ? B : A) + CTRL0))
                        command(regs, s, l, v);
        });
        capture().target = 1;
        single(0);
        plug_sdi(0);
        for (int w = 0; w < 4; w++)
            show(w, 0, 0);
        for (int l = 0; l < 2; l++) {
            manage.ft_slot_ch[0][l] = 0x001;  // 1080i/59.94
            manage.lk_slot_ch[0][l] = 0;
        }
    }

    // Link l of slot s answers the presence check (or not) and is checked.
    void present(int s, bool a, bool b)
    {
        set(reg(s, A), a ? 1 : 0);
        set(reg(s, B), b ? 1 : 0);
        c_core_cap_frm_init_check(s);
    }
    // Slot 0's input on format word ft (linkFormat, dualLinkScan), its links
    // loaded with `a` and `b` (linked formats, else none) and armed: the
    // next frame read takes them.
    void hold_frame(uint16_t ft, int16_t link_format, int16_t scan, const std::vector<uint8_t> &a,
                    const std::vector<uint8_t> &b)
    {
        cfg(0).linkFormat = link_format;
        cfg(0).dualLinkScan = scan;
        cfg(0).iPsfSelect = 0;
        manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = ft;
        present(0, true, true);
        load(0, 0, a);
        if (!b.empty())
            load(0, 1, b);
        ASSERT_EQ(c_core_cap_frm_norm(0), 0);
        if (!b.empty()) {  // a linked capture takes both memories
            set(reg(0, B + ENDMON_L), (uint16_t)((b.size() - 2) & 0xFFFF));
            set(reg(0, B + ENDMON_H), (uint16_t)((b.size() - 2) >> 16));
        }
    }
    // What the link's memory takes on its next capture.
    void load(int s, int l, std::vector<uint8_t> frame)
    {
        memory[s][l] = std::move(frame);
        set(reg(s, (l ? B : A) + ENDMON_L), 0);  // hands the frame over under the fake's lock
    }
    // The link sees an error: an armed memory takes its error frame.
    void error(int s, int l)
    {
        const uint16_t st = stored(reg(s, l ? B : A));  // every command taken
        errored[s][l] = true;
        set(reg(s, l ? B : A), armed[s][l] ? st | 0x0600 : st);
    }
    std::vector<uint8_t> &mem(int s, int l)
    {
        stored(0);  // every command taken
        return memory[s][l];
    }
    // The writes among w to one link's register block.
    static std::vector<Write> to_block(const std::vector<Write> &w, int s, uint32_t block)
    {
        std::vector<Write> out;
        for (const Write &x : w)
            if (x.addr >= reg(s, block) && x.addr < reg(s, block) + 0x12)
                out.push_back(x);
        return out;
    }
    static size_t count(const std::vector<Write> &w, uint32_t addr, uint16_t value)
    {
        size_t n = 0;
        for (const Write &x : w)
            n += x.addr == addr && x.value == value;
        return n;
    }
    size_t chunks(const std::vector<Block> &b)
    {
        size_t n = 0;
        for (const Block &x : b)
            n += x.len == 4106 && x.addr == reg(0, 0x700B000);
        return n;
    }

    // A 4:2:2 frame of hw x tl positions, 4 bytes each: Y, then Cb at even
    // and Cr at odd positions.
    static std::vector<uint8_t> frame_422(int hw, int tl, uint16_t y, uint16_t cb, uint16_t cr)
    {
        std::vector<uint8_t> f((size_t)hw * tl * 4);
        for (size_t p = 0; p < f.size() / 4; p++) {
            put(f, 4 * p, y);
            put(f, 4 * p + 2, p % 2 ? cr : cb);
        }
        return f;
    }
    // Words of no order over all 16 bits: samples across the whole 10-bit
    // range (legal, out of range, at both ends), with bits above the sample set.
    static std::vector<uint8_t> noise(size_t bytes, uint32_t seed)
    {
        std::vector<uint8_t> f(bytes);
        for (size_t k = 0; k + 1 < bytes; k += 2) {
            seed = seed * 1664525u + 1013904223u;
            f[k] = (uint8_t)(seed >> 16);
            f[k + 1] = (uint8_t)(seed >> 24);
        }
        return f;
    }
    static void put(std::vector<uint8_t> &f, size_t at, uint16_t v)
    {
        f[at] = (uint8_t)v;
        f[at + 1] = (uint8_t)(v >> 8);
    }
    static uint32_t be32(const std::vector<uint8_t> &b, size_t at)
    {
        return (uint32_t)b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    }
    // R, G and B of DPX pixel n.
    static std::vector<uint32_t> rgb(const std::vector<uint8_t> &dpx, size_t n)
    {
        const uint32_t w = be32(dpx, 2080 + 4 * n);
        return {w >> 22 & 0x3FF, w >> 12 & 0x3FF, w >> 2 & 0x3FF};
    }
    // An FRM file: the header's first four words, then `data`.
    static void frm_file(uint32_t cap_length, uint16_t ft, const std::vector<uint8_t> &data, size_t header = 64)
    {
        std::vector<uint8_t> f(header, 0);
        const uint16_t words[4] = {10, (uint16_t)(cap_length & 0xFFFF), (uint16_t)(cap_length >> 16), ft};
        for (int k = 0; k < 4 && (size_t)(2 * k + 1) < header; k++)
            put(f, 2 * k, words[k]);
        f.insert(f.end(), data.begin(), data.end());
        write_file("/tmp/cap_frm.frm", f);
    }

private:
    // On the fake's thread, under its lock.
    void command(std::map<uint32_t, uint16_t> &regs, int s, int l, uint16_t v)
    {
        const uint32_t b = reg(s, l ? B : A);
        uint16_t &st = regs[b];
        std::vector<uint8_t> &m = memory[s][l];
        const uint32_t start = regs[b + 0x0C] << 16 | regs[b + 0x0A], end = regs[b + 0x10] << 16 | regs[b + 0x0E];
        uint8_t *port = manage.shmaddr_base_mem_image + 10 + reg(s, 0xB000);
        // Link B of a linked format moves in link A's mode.
        const uint16_t own = regs[b + CTRL1] & 3;
        const uint16_t mode = l == 1 && own != 1 && own != 3 ? regs[reg(s, A + CTRL1)] & 3 : own;
        switch (v) {
        case 0x0010:
            if (end >= start && end + 2 - start <= 4096) {
                const size_t n = end + 2 - start;
                if (mode == 1) {
                    memset(port, 0, n);
                    if (start < m.size())
                        memcpy(port, m.data() + start, std::min(n, m.size() - start));
                } else if (mode == 3) {
                    if (m.size() < end + 2)
                        m.resize(end + 2);
                    memcpy(m.data() + start, port, n);
                }
            }
            st |= 0x0020;
            break;
        case 0x0020:
            st &= ~0x0020;
            break;
        case 0x0100:
            if (regs[b + CTRL1] & 0x10) {
                armed[s][l] = true;
                if (errored[s][l])
                    st |= 0x0600;
            } else {
                st |= 0x0200;
            }
            regs[b + ENDMON_L] = (uint16_t)((m.size() - 2) & 0xFFFF);
            regs[b + ENDMON_H] = (uint16_t)((m.size() - 2) >> 16);
            break;
        case 0x0400:
        case 0x0A00:
            armed[s][l] = false;
            st &= ~0x0600;
            break;
        case 0x0800:
            st &= ~0x0200;
            break;
        case 0x2000:
            st |= 0x2000;
            break;
        case 0x4000:
            st &= ~0x2000;
            break;
        default:
            break;
        }
    }

    std::vector<uint8_t> memory[4][2];
    bool armed[4][2] = {}, errored[4][2] = {};
};
