#pragma once
// Composite units behind c_core's queues: plain registers, plus a 64-word
// calibration EEPROM behind registers 8, 10 and 12 that can be made to
// ignore writes.

#include <utility>
#include <vector>

#include "c_core.h"
#include "c_core_act4_cs.h"
#include "fake_units.h"

class CompositeUnits : public FakeUnits {
public:
    using Pairs = std::vector<std::pair<uint32_t, uint16_t>>;

protected:

    void SetUp() override
    {
        FakeUnits::SetUp();
        analog.assign(sizeof(T_SCH_MEAS), 0);
        manage.shmaddr_analog = analog.data();
        pMeansSch = sch();
        csInitMode = 0;
        U1100Ver = 0;
        cs_cal_read = true;
        cs_pauses = {0, 0, 0};
        for (CsSchState &s : cs_sch)
            s = {{-3540, -3540, -3540}, 0, 0};
        for (int s = 0; s < 4; s++)
            manage.adv7180reset[s] = ADV7180_RESET_IDLE;
        eeprom_model();
    }
    void TearDown() override
    {
        pMeansSch = nullptr;
        FakeUnits::TearDown();
    }
    T_SCH_MEAS *sch() { return reinterpret_cast<T_SCH_MEAS *>(analog.data()); }
    void composite(int s, int16_t real = BOARD_CS) { plug(s, BOARD_CS, real); }
    T_ANALOG_CONFIG &analog_cfg(int s) { return last_mem->lstConfigInput[s].pstAnalogConfig; }
    PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }

    // The writes to slot s's unit, as (register offset, value).
    static Pairs unit_writes(const std::vector<Write> &w, int s)
    {
        Pairs out;
        for (const Write &x : w)
            if (x.addr >= reg(s, 0) && x.addr < reg(s, 0x40000))
                out.push_back({x.addr - reg(s, 0), x.value});
        return out;
    }
    // The last value written to register r of slot s's unit (-1 none).
    static int last(const std::vector<Write> &w, int s, uint32_t r)
    {
        int v = -1;
        for (const Write &x : w)
            if (x.addr == reg(s, r))
                v = x.value;
        return v;
    }

    // EEPROM word n of slot s, kept out of the unit's window.
    static uint32_t rom(int s, int n) { return 0xF00000u + 0x100u * s + 2u * n; }
    void eeprom_ignores_writes(bool ignore)
    {
        set(0xF0FFFE, ignore ? 1 : 0);
    }

private:
    // Register 8: a word with bit 14 asks for the status (12 reads 1,
    // ready); otherwise bit 15 starts the operation of bits 8-9 on the
    // word of bits 0-5: read into 12, write 10's data, erase to 0xFFFF.
    void eeprom_model()
    {
        behave([](std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t v) {
            for (int s = 0; s < 4; s++) {
                if (addr != reg(s, 8))
                    continue;
                const uint32_t word = rom(s, v & 0x3F);
                if (v & 0x4000)
                    regs[reg(s, 12)] = 1;
                else if ((v & 0x8300) == 0x8200)
                    regs[reg(s, 12)] = regs[word];
                else if ((v & 0x8300) == 0x8100 && regs[0xF0FFFE] == 0)
                    regs[word] = regs[reg(s, 10)];
                else if ((v & 0x8300) == 0x8300 && regs[0xF0FFFE] == 0)
                    regs[word] = 0xFFFF;
            }
        });
    }
    std::vector<uint8_t> analog;
};
