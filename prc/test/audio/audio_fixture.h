#pragma once
// c_core with a digital audio unit (type 7) in slot 1 behind the fake
// register space, window 0 showing it in audio mode, the single layout, and
// the audio side initialised (fast mode) so that the readout has its segment.

#include <vector>

#include "audio_data.h"
#include "c_core_act.h"
#include "c_core_act2_aud.h"
#include "c_core_act2_aud_sub_drv.h"
#include "error_table.h"
#include "fake_units.h"

// Runs the handler of `id` for `index`, as the parameter controller does
// after storing a value.
inline void act(uint16_t id, short index)
{
    static GUI_MSG_UNI message{};
    interpret_act(id, index, &message);
}

class AudioUnit : public FakeUnits {
protected:
    static constexpr short SLOT = 1;
    // The platform board's headphone selection, headphone DAC port and AES/EBU router.
    static constexpr uint32_t PHONE_SELECT = 0x5F004, PHONE_DAC = 0x5F006, AES_ROUTER = 0x5F010;

    void SetUp() override
    {
        FakeUnits::SetUp();
        err.assign(sizeof(T_ERROR_TABLE), 0);
        manage.shmaddr_err = err.data();
        plug(SLOT, BOARD_AUDIO_LOUD, BOARD_AUDIO_LOUD);
        show(0, SLOT);
        last_mem->lstPresetData[0].pstDisplay.mode = 3;
        last_mem->lstPanel.displayMultiSel = 1;
        for (int w = 0; w < 4; w++)
            audio(w).audDolby = 1;
        act_aes_init(1);
        take_writes();
    }

    T_AUDIO &audio(int w) { return last_mem->lstPresetData[w].pstAudio; }
    T_AUDIO_CONFIG &config(int s) { return last_mem->lstConfigInput[s].pstAudConfig; }
    AUDIO_DATA_ST &segment() { return *reinterpret_cast<AUDIO_DATA_ST *>(aud.data()); }
    AUDIO_MEAS_DATA_ST &data(int s) { return segment().data[s]; }

    // The last value written to register `offset` of the unit; -1 when none was.
    static int last_value(const std::vector<Write> &w, uint32_t offset)
    {
        int v = -1;
        for (const Write &x : w)
            if (x.addr == reg(SLOT, offset))
                v = x.value;
        return v;
    }
    // Whether any write went to the unit's registers [from, to].
    static bool wrote_between(const std::vector<Write> &w, uint32_t from, uint32_t to)
    {
        for (const Write &x : w)
            if (x.addr >= reg(SLOT, from) && x.addr <= reg(SLOT, to))
                return true;
        return false;
    }
    std::vector<uint8_t> err;
};
