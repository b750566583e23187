// The units the simulator can put into the platform's positions, one row
// per kind. Each unit is, for now, plain register memory in its window of
// the bus; the behaviour of a kind (status bits, measurement registers, ...)
// joins its row as the system comes to read it.

#include "usbio_sim.h"

const sim_model sim_models[] = {
    {"empty",        SIM_ID_EMPTY},
    {"sdi",          0x0001},
    {"output",       0x0002},
    {"audio",        0x0003},
    {"eye",          0x0004},
    {"composite",    0x0005},
    {"mpeg",         0x0106},
    {"audio-7",      0x0007},
    {"analog-out",   0x0008},
    {"eye-9",        0x0009},
    {"3g-sdi",       0x000A},
    {"3g-eye",       0x000B},
    {"composite-34", 0x0022},
};
const size_t sim_model_count = sizeof sim_models / sizeof sim_models[0];

const sim_model *sim_model_find(const std::string &name)
{
    for (size_t i = 0; i < sim_model_count; i++)
        if (name == sim_models[i].name)
            return &sim_models[i];
    return nullptr;
}

void sim_plug(sim_dev &dev, int pos, uint16_t id)
{
    sim_reg_write(dev.bus, SIM_ID_REG(pos), 2, id);
    if (pos < USBIO_IVL_SLOTS)
        dev.ivl[pos * USBIO_IVL_SLOT_AREA] = id == SIM_ID_EMPTY ? 0 : id & 0x3F;
}
