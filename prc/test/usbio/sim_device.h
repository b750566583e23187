#pragma once
// The simulated device of the simulator's own tests: register writes and
// reads as the device takes and answers them, and command lines.

#include <gtest/gtest.h>

#include <string>

#include "usbio_sim.h"

class SimDevice : public ::testing::Test {
protected:
    void SetUp() override { sim_reset_units(dev); }
    // A register write as the device takes it from the bus.
    void write(uint32_t addr, uint32_t v)
    {
        sim_reg_write(dev.bus, addr, 2, v);
        sim_reg_written(dev, addr, 2, v);
    }
    // A register read as the device answers it.
    uint32_t read(uint32_t addr)
    {
        const uint32_t v = sim_reg_answer(dev, addr, 2);
        sim_reg_answered(dev, addr, 2);
        return v;
    }
    std::string run(const std::string &line) { return sim_command(dev, line); }
    sim_dev dev;
};
