// The simulator's Dolby decoder module: what its serial port answers to the
// bytes c_core writes, and the scenario lines that set it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "usbio_sim.h"

namespace {

// Drives a simulated audio unit in slot 1 through its serial port and checks each answer of its
// Dolby module. Each write goes to the bus image first and is then announced with sim_reg_written.
// A read that is to move the module on needs both sim_reg_answer for the value and
// sim_reg_answered for its effect. Scenario lines sent through run() fit the module and load its
// data.
const uint32_t UNIT = 0x880000 + 0x40000;
const uint32_t SERIAL_OUT = UNIT + 0x4A4, SERIAL_IN = UNIT + 0x4A6;

class SimDolby : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim_reset_units(dev);
        ASSERT_EQ(run("slot 1 audio-7"), "ok");
    }
    void write(uint32_t addr, uint32_t v)
    {
        sim_reg_write(dev.bus, addr, 2, v);
        sim_reg_written(dev, addr, 2, v);
    }
    // The module's next byte: the strobe, then the read.
    uint32_t take()
    {
        write(SERIAL_OUT, 0xFF);
        const uint32_t v = sim_reg_answer(dev, SERIAL_IN, 2);
        sim_reg_answered(dev, SERIAL_IN, 2);
        return v;
    }
    void send(const std::vector<uint32_t> &bytes)
    {
        for (uint32_t b : bytes)
            write(SERIAL_OUT, b);
    }
    std::string run(const std::string &line) { return sim_command(dev, line); }
    sim_dev dev;
};

TEST_F(SimDolby, CommandsAreTakenOnlyWithTheirCheckByte)
{
    EXPECT_EQ(sim_reg_answer(dev, UNIT + 0x200, 2) & 0x100, 0u) << "no module";
    ASSERT_EQ(run("dolby 1 fitted 2"), "ok");
    EXPECT_EQ(sim_reg_answer(dev, UNIT + 0x200, 2) & 0x100, 0x100u);

    // The check byte brings the sum from the length byte on to 0 modulo 256: 4 + 97 + 6 + 0 + 3 =
    // 110, and 256 - 110 = 0x92, so 0x91 is refused.
    send({0xFB, 0x82, 0x80, 0x02, 0x04, 97, 6, 0, 3, 0x91});
    EXPECT_EQ(take(), 0x05u) << "wrong check byte";
    EXPECT_EQ(run("dolby 1 setting 97 6"), "error not set");
    send({0xFB, 0x82, 0x80, 0x02, 0x04, 97, 6, 0, 3, 0x92});
    EXPECT_EQ(take(), 0x04u);
    EXPECT_EQ(run("dolby 1 setting 97 6"), "ok 3");

    // A get: accepted, then polled until ready, then read with its check.
    send({0xFB, 0x82, 0x80, 0x02, 0x02, 112, 1, (uint32_t)(uint8_t)-(2 + 112 + 1)});
    EXPECT_EQ(take(), 0x04u);
    send({0xFB, 0x82, 0x81});
    EXPECT_EQ(take(), 0x08u);
    send({0x82, 0x80, 0x09});
    std::vector<uint32_t> reply;
    for (int i = 0; i < 7; i++)
        reply.push_back(take());
    EXPECT_EQ(reply, (std::vector<uint32_t>{0, 4, 112, 1, 0x01, 0x02, (uint8_t)-(4 + 112 + 1 + 1 + 2)}));
    EXPECT_EQ(take(), 0u) << "nothing more";
}

TEST_F(SimDolby, StatusBitAfterItsPollsAndTheMetadataFifo)
{
    ASSERT_EQ(run("dolby 1 fitted 2"), "ok");
    auto status = [&] {
        const uint32_t v = sim_reg_answer(dev, UNIT + 0x058, 2);
        sim_reg_answered(dev, UNIT + 0x058, 2);
        return v & 0x100;
    };
    // Polls count only once the reset is released: two more read clear, the third reads set.
    EXPECT_EQ(status(), 0u) << "held in reset";
    write(UNIT + 0x054, 1);
    EXPECT_EQ(status(), 0u);
    EXPECT_EQ(status(), 0u);
    EXPECT_EQ(status(), 0x100u);

    EXPECT_EQ(sim_reg_answer(dev, UNIT + 0x4A0, 2) & 1, 0u) << "nothing loaded";
    ASSERT_EQ(run("dolby 1 subset 136 0xAB 0xCD"), "ok");
    ASSERT_EQ(run("dolby 1 fifo 137"), "ok");
    // This only looks at the word: position 137 (68 * 2 + 1) above the byte loaded there, 0x89CD.
    // The sim_reg_answered call below takes it off.
    EXPECT_EQ(sim_reg_answer(dev, UNIT + 0x4A2, 2), (68u << 9) | (1u << 8) | 0xCD);
    sim_reg_answered(dev, UNIT + 0x4A2, 2);
    EXPECT_EQ(sim_reg_answer(dev, UNIT + 0x4A2, 2), 0u) << "position 0 follows 137";

    // Two bytes from 137 would run past the last position.
    EXPECT_EQ(run("dolby 1 subset 137 1 2"), "error bad subset bytes from \"137\"");
    EXPECT_EQ(run("dolby 9 fitted"), "error bad position \"9\"");
    EXPECT_NE(run("dolby 1 sideways").find("error usage"), std::string::npos);
}

}  // namespace
