#pragma once
// c_core with an eye unit in slot 2 behind the fake register space and an
// SDI unit in slot 0 that window 0 shows in eye mode. The eye unit's busy
// bits (host port 496, measurements 274 and 310, EEPROM 320) clear as soon
// as they are written unless a test keeps one stuck; its EEPROM is a word
// image kept out of the unit's window, erased (0xFFFF) at the start.

#include <cstring>
#include <utility>
#include <vector>

#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act3_eye.h"
#include "calib_data.h"
#include "fake_units.h"

class EyeUnits : public FakeUnits {
protected:
    static constexpr int EYE = 2, SDI = 0;
    using Pairs = std::vector<std::pair<uint32_t, uint16_t>>;
    enum Generation { FIRST, SECOND, THREE_G };

    void SetUp() override
    {
        FakeUnits::SetUp();
        w01.assign(sizeof(T_AUTO_MEAS), 0);
        manage.shmaddr_w01 = w01.data();
        memset(&cal, 0, sizeof cal);
        pDebugD = &cal;
        eyeInitMode = 0;
        flg_dbg = 0;
        auto_meas_ct = 0;
        initEyeReg();
        plug_sdi(SDI);
        eye(SECOND);
        show(0, SDI);
        win(0).pstDisplay.mode = 5;
        last_mem->lstPanel.displayNo = 0;
        last_mem->lstPanel.displayMultiSel = 1;
        for (int w = 1; w < 4; w++)
            win(w).pstDisplay.inputNo = -1;
        for (int k = 0; k < ROM_WORDS; k++)
            set(rom(k), 0xFFFF);
        model();
    }
    void TearDown() override
    {
        pDebugD = nullptr;
        FakeUnits::TearDown();
    }

    // The eye unit of a generation in slot EYE.
    void eye(Generation g)
    {
        static const int16_t configured[] = {0x0004, 0x0204, 0x0204}, real[] = {0x0004, 0x0009, 0x000B};
        plug(EYE, configured[g], real[g]);
    }
    PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }
    T_EYE &eye_of(int w) { return win(w).pstEye; }
    T_AUTO_MEAS &meas() { return *reinterpret_cast<T_AUTO_MEAS *>(w01.data()); }
    static uint32_t eye_reg(uint32_t offset) { return reg(EYE, offset); }

    // Runs the handler of `id` with (index, value) as the parameter
    // controller does after storing the value.
    void act(uint16_t id, short index, int16_t value = 0)
    {
        GUI_MSG_UNI u{};
        u.sht_par = value;
        interpret_act(id, index, &u);
    }

    // The writes to the eye unit, as (register offset, value).
    static Pairs eye_writes(const std::vector<Write> &w)
    {
        Pairs out;
        for (const Write &x : w)
            if (x.addr >= eye_reg(0) && x.addr < eye_reg(0x40000))
                out.push_back({x.addr - eye_reg(0), x.value});
        return out;
    }
    static std::vector<Write> unit_writes(const std::vector<Write> &w)
    {
        std::vector<Write> out;
        for (const Write &x : w)
            if (x.addr >= 0x80000)
                out.push_back(x);
        return out;
    }
    // The last value written to an eye register; -1 when none was.
    static int last(const std::vector<Write> &w, uint32_t offset)
    {
        int v = -1;
        for (const Write &x : w)
            if (x.addr == eye_reg(offset))
                v = x.value;
        return v;
    }
    // The host-port data words (register 500) with the sub-address selected
    // before each (0 when none was).
    static Pairs port_words(const std::vector<Write> &w)
    {
        Pairs out;
        uint16_t sub = 0;
        for (const Write &x : w) {
            if (x.addr == eye_reg(498))
                sub = x.value;
            else if (x.addr == eye_reg(500))
                out.push_back({sub, x.value});
        }
        return out;
    }
    // The last value sent to a register of the second device (sub-address
    // 0); -1 when none was.
    static int device(const std::vector<Write> &w, int r)
    {
        int v = -1;
        for (const auto &p : port_words(w))
            if (p.first == 0 && (p.second >> 8) == r)
                v = p.second & 0xFF;
        return v;
    }

    // Busy bits that stay set: the host port's write busy (bit 9 of 496),
    // a measurement section (274, 310), the EEPROM (320).
    void stuck(uint32_t offset, bool on = true) { set(STUCK_BASE + offset, on ? 1 : 0); }
    static uint32_t rom(int word) { return 0xF00000u + 2u * (uint32_t)word; }
    // EEPROM commands in order.
    std::vector<int> commands(const std::vector<Write> &w)
    {
        std::vector<int> c;
        for (uint16_t v : values(w, eye_reg(320)))
            c.push_back(v & 0xF);
        return c;
    }

    T_DEBUG cal;

private:
    static constexpr int ROM_WORDS = 256;
    static constexpr uint32_t STUCK_BASE = 0xF10000u, ROM_ENABLED = 0xF0FFFEu;

    void model()
    {
        behave([](std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t v) {
            auto held = [&regs](uint32_t offset) { return regs[STUCK_BASE + offset] != 0; };
            if (addr == eye_reg(496))
                regs[addr] = (uint16_t)((v & ~0x700) | (held(496) ? 0x200 : 0));
            else if ((addr == eye_reg(274) || addr == eye_reg(310)) && !held(addr - eye_reg(0)))
                regs[addr] = (uint16_t)(v & ~1);
            else if (addr == eye_reg(320) && (v & 0x10) && !held(320)) {
                const uint32_t word = rom(regs[eye_reg(322)] & 0xFF);
                switch (v & 0xF) {
                case 8:
                    regs[eye_reg(326)] = regs[word];
                    break;
                case 3:
                    regs[ROM_ENABLED] = 1;
                    break;
                case 4:
                    if (regs[ROM_ENABLED])
                        regs[word] = regs[eye_reg(324)];
                    break;
                case 0:
                    regs[ROM_ENABLED] = 0;
                    break;
                }
                regs[addr] = (uint16_t)(v & ~0x10);
            }
        });
    }
    std::vector<uint8_t> w01;
};
