// The simulator's eye units: busy bits that clear a few reads after being
// set, the scenario switch that keeps one set, and the EEPROM commands.

#include <gtest/gtest.h>

#include <string>

#include "usbio_sim.h"

namespace {

// Checks how a simulated eye unit in slot 1 shows that it is busy and how its EEPROM obeys the
// command register. Writes go to the bus image and are then announced to the simulator. Reads use
// sim_reg_answer alone, and that call by itself counts a busy bit down. Scenario lines sent
// through run() hold or release busy bits and fill EEPROM words.
const uint32_t EYE = 0x880000 + 0x40000;  // slot 1

class SimEye : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim_reset_units(dev);
        ASSERT_EQ(run("slot 1 eye-9"), "ok");
    }
    void write(uint32_t off, uint32_t v)
    {
        sim_reg_write(dev.bus, EYE + off, 2, v);
        sim_reg_written(dev, EYE + off, 2, v);
    }
    uint32_t read(uint32_t off) { return sim_reg_answer(dev, EYE + off, 2); }
    // Reads until `bits` read clear: how many showed them set (-1: never within 20).
    int busy_reads(uint32_t off, uint32_t bits)
    {
        for (int n = 0; n < 20; n++)
            if (!(read(off) & bits))
                return n;
        return -1;
    }
    std::string run(const std::string &line) { return sim_command(dev, line); }
    sim_dev dev;
};

TEST_F(SimEye, BusyBitsClearAfterTwoReads)
{
    const struct {
        uint32_t off, value, bits;
    } cases[] = {{274, 0x0009, 0x0001}, {310, 0x0001, 0x0001}, {496, 0x0402, 0x0400}, {496, 0x0202, 0x0200}};
    for (const auto &c : cases) {
        write(c.off, c.value);
        EXPECT_EQ(busy_reads(c.off, c.bits), 2) << c.off;
        EXPECT_EQ(read(c.off), c.value & ~c.bits) << "the other bits stay";
    }
    write(500, 0x0301);
    EXPECT_EQ(read(502) & 0x8000, 0u) << "a second-device register word: no A/D busy";
    write(498, 0x8000);
    write(500, 3675);
    EXPECT_EQ(busy_reads(502, 0x8000), 2);
}

TEST_F(SimEye, HoldKeepsABusyBitSet)
{
    ASSERT_EQ(run("eye 1 hold 496"), "ok");
    // The value leaves 0x0200 clear, so the bit seen below comes from the hold and not from the
    // write.
    write(496, 0x0002);
    EXPECT_EQ(busy_reads(496, 0x0200), -1);
    ASSERT_EQ(run("eye 1 ready"), "ok");
    write(496, 0x0202);
    EXPECT_EQ(busy_reads(496, 0x0200), 2);
    ASSERT_EQ(run("eye 1 hold 310"), "ok");
    EXPECT_EQ(busy_reads(310, 1), -1) << "held before any start";
}

TEST_F(SimEye, EepromCommands)
{
    ASSERT_EQ(run("eye 1 eeprom 120 95"), "ok");
    // Register 322 takes the word address, 324 the data, 320 the command, and 326 gives the word
    // read.
    write(322, 120);
    write(320, 0x18);
    EXPECT_EQ(busy_reads(320, 0x10), 2);
    EXPECT_EQ(read(326), 95u);
    write(322, 5);
    write(320, 0x18);
    EXPECT_EQ(read(326), 0xFFFFu) << "erased";
    write(324, 77);
    write(320, 0x14);
    write(320, 0x18);
    EXPECT_EQ(read(326), 0xFFFFu) << "not write-enabled";
    // 0x13 enables writing and 0x10 disables it again. Word 5 therefore takes 77, still waiting in
    // 324, and the later 88 is ignored.
    write(320, 0x13);
    write(320, 0x14);
    write(320, 0x10);
    write(324, 88);
    write(320, 0x14);
    write(320, 0x18);
    EXPECT_EQ(read(326), 77u) << "the write after the disable did not take";
    ASSERT_EQ(run("slot 1 3g-eye"), "ok");
    write(320, 0x18);
    EXPECT_EQ(read(326), 0xFFFFu) << "a new unit's EEPROM is erased";
}

TEST_F(SimEye, BadLinesAreRefused)
{
    // Slot 0 has no unit plugged by the fixture, yet the reply names the faulty argument.
    const struct {
        const char *line, *reply;
    } cases[] = {
        {"eye 4 ready", "error bad slot \"4\""},
        {"eye 0 hold 276", "error bad register \"276\""},
        {"eye 0 eeprom 256 1", "error bad word \"256\""},
        {"eye 0 eeprom 1 0x10000", "error bad value \"0x10000\""},
        {"eye 0 stuck", "error usage: eye SLOT hold 274|310|496|502|320 | eye SLOT ready | eye SLOT eeprom WORD VALUE"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
}

}  // namespace
