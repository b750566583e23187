#pragma once
// The loudness unit of the audio fixture with a loudness processor behind
// its registers: blocks of per-channel energies wait in the long-term FIFOs
// (count in bits 0-10 of the status register, an element popped after its
// fourth word is read, by a register read or a block read; bit 15 of the L
// status register empties them all), and the peak-hold registers answer what
// a test sets.

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "audio_fixture.h"
#include "c_core_act2_aud_sub1.h"

class LoudnessUnit : public AudioUnit {
protected:
    // Status and first element register of each FIFO, by the driver's channel numbers.
    static constexpr uint32_t STATUS[8] = {0x55C, 0x55E, 0x560, 0x562, 0x564, 0x566, 0x59C, 0x59E};
    static constexpr uint32_t ELEM[8] = {0x568, 0x570, 0x578, 0x580, 0x588, 0x590, 0x5A0, 0x5A8};
    static constexpr double SCALE = 70368727400448.0;  // energy of a full-scale mean square

    void SetUp() override
    {
        AudioUnit::SetUp();
        T_AUDIO_CONFIG &c = config(SLOT);
        c.relSlot_Window = 0;
        c.audLoudTrigger = 0;
        c.chartActive = 1;
        c.audLoudChModeMain = 1;
        c.audLoudChModeSub = 0;
        c.audLoudLch = 0, c.audLoudRch = 1, c.audLoudCch = 2, c.audLoudLFEch = 3;
        c.audLoudLsch = 4, c.audLoudRsch = 5, c.audLoudRlch = 6, c.audLoudRrch = 7;
        c.audLoudAbsGatingLevel = -70;
        c.audLoudRelGatingLevel = -10;
        c.audLoudLfeGain = 0;
        c.audLoudTargetLevel = -240;
        c.audLoudErrThold = 1;
        audio(0).dispCh = 0;
        last_mem->lstPanel.displayNo = 0;
        data(SLOT).lock = 0xFF;
        lock_prev = 0xFF;
        behave(
            [this](std::map<uint32_t, uint16_t> &, uint32_t addr, uint16_t value) {
                if (addr == reg(SLOT, STATUS[0]) && (value & 0x8000)) {
                    std::lock_guard<std::mutex> l(fifo_lock);
                    for (auto &f : fifo)
                        f.clear();
                }
            },
            [this](uint32_t addr, uint16_t stored) {
                uint16_t v;
                return answer(addr, v) ? v : stored;
            });
        // A block read over the processor's registers reads each in turn.
        complete_blocks();
        behave_in_block_reads([this](uint32_t addr, uint32_t len) {
            uint8_t *image = manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER;
            for (uint32_t a = addr; a + 2 <= addr + len; a += 2)
                if (uint16_t v; answer(a, v))
                    memcpy(image + a, &v, sizeof v);
        });
    }

    // One block: the mean square of each FIFO's channel (driver numbering), 0..1 of full scale.
    void push_block(const std::map<int, double> &mean_square)
    {
        std::lock_guard<std::mutex> l(fifo_lock);
        for (const auto &m : mean_square)
            fifo[m.first].push_back((uint64_t)std::llround(m.second * SCALE));
    }
    // A block of the given loudness on the L FIFO alone (and R silent).
    void push_loudness(double lkfs) { push_block({{AUD_LOUD_L, std::pow(10.0, (lkfs + 0.691) / 10)}, {AUD_LOUD_R, 0}}); }
    // The blocks in a FIFO once the unit has taken every command sent.
    size_t waiting(int ch)
    {
        stored(reg(SLOT, STATUS[0]));
        std::lock_guard<std::mutex> l(fifo_lock);
        return fifo[ch].size();
    }
    // Drains every waiting block as the 112 ms job does.
    void drain_all()
    {
        for (int n = 0; n < 100 && waiting(AUD_LOUD_L) > 0; n++)
            c_core_act_aud_chart_buffering_longterm(SLOT);
    }
    // A block of the given group loudness (LKFS) written into the ring and its
    // gating index as the FIFO drain writes it, without the running state.
    static void write_block(float main, float sub = -999.0f)
    {
        ST_LOUDNESS_ELEM &e = c_core_act_loudBuf_take();
        e.flag.bit.is_filled = 1;
        e.loudMain = main, e.loudSub = sub;
        e.flag.bit.main_valid = main > -100, e.flag.bit.sub_valid = sub > -100;
        c_core_act_loudBuf_index_newest();
    }
    // Starts a measurement (settings push, reset and the rise of the measure flag).
    void start()
    {
        c_core_act_aud_init_loudness_setting(SLOT);
        segment().chart.flag.bit.is_default = 0;
        c_core_act_aud_init_chart_allData(SLOT);
        c_core_act_aud_set_loudness_flag_check(SLOT);
    }
    // Ends it: the measure flag falls and the final values are made.
    void stop()
    {
        segment().chart.flag.bit.measure = 0;
        config(SLOT).chartActive = 0;
        c_core_act_aud_set_loudness_flag_check(SLOT);
    }
    void set_peak(int ch, uint32_t v)
    {
        std::lock_guard<std::mutex> l(fifo_lock);
        peak[ch] = v;
    }

private:
    // What a read of one of the processor's registers answers; false for other registers.
    bool answer(uint32_t addr, uint16_t &v)
    {
        std::lock_guard<std::mutex> l(fifo_lock);
        for (int ch = 0; ch < 8; ch++) {
            if (addr == reg(SLOT, STATUS[ch]))
                return v = (uint16_t)std::min<size_t>(fifo[ch].size(), 0x7FF), true;
            if (addr >= reg(SLOT, ELEM[ch]) && addr < reg(SLOT, ELEM[ch] + 8)) {
                if (fifo[ch].empty())
                    return v = 0, true;
                const unsigned word = (addr - reg(SLOT, ELEM[ch])) / 2;
                v = (uint16_t)(fifo[ch].front() >> (16 * word));
                if (word == 3)
                    fifo[ch].pop_front();
                return true;
            }
            if (addr == reg(SLOT, 0x5B0 + 4 * ch))
                return v = (uint16_t)peak[ch], true;
            if (addr == reg(SLOT, 0x5B2 + 4 * ch))
                return v = (uint16_t)(peak[ch] >> 16), true;
        }
        return false;
    }

    std::mutex fifo_lock;
    std::deque<uint64_t> fifo[8];
    uint32_t peak[8] = {};
};
