// The simulator's composite and analog output units: what their registers
// answer to the writes c_core makes, and the scenario lines that set them.

#include <gtest/gtest.h>

#include <string>

#include "sim_device.h"

namespace {

// Checks what units answer once scenario lines have placed them in slots, each slot being a
// 0x40000-byte window from 0x880000: slot 1 starts at 0x8C0000, slot 4 at 0x980000. A slot line
// fits the unit, further lines set its conditions, and register writes and reads show the effect.
// State carries over within a test, so later expectations rest on earlier writes and lines.
const uint32_t SLOT1 = 0x880000 + 0x40000, OUT4 = 0x880000 + 0x40000 * 4;

using SimComposite = SimDevice;

TEST_F(SimComposite, FpgaIdStandardReferenceAndScHComponents)
{
    ASSERT_EQ(run("slot 1 composite"), "ok");
    EXPECT_EQ(read(SLOT1 + 2), 16u);
    ASSERT_EQ(run("slot 2 composite-34"), "ok");
    EXPECT_EQ(read(0x880000 + 0x80000 + 2), 48u);

    ASSERT_EQ(run("composite 1 pal"), "ok");
    write(SLOT1 + 22, 0x0001);
    EXPECT_EQ(read(SLOT1 + 22), 0x0001u) << "fixed standard: as written";
    // Bit 15 turns detection on, and bit 0 then gives the detected standard instead of the written
    // one, so 0x8001 reads back as 0x8000 while the scenario says PAL. The NTSC line below changes
    // the answer without another write.
    write(SLOT1 + 22, 0x8001);
    EXPECT_EQ(read(SLOT1 + 22), 0x8000u) << "detection on: PAL detected";
    ASSERT_EQ(run("composite 1 ntsc"), "ok");
    EXPECT_EQ(read(SLOT1 + 22), 0x8001u);

    EXPECT_EQ(read(SLOT1 + 24) & 4, 0u);
    ASSERT_EQ(run("composite 1 reference nosync"), "ok");
    EXPECT_EQ(read(SLOT1 + 24) & 4, 4u);

    ASSERT_EQ(run("composite 1 sch -100 5"), "ok");
    write(SLOT1 + 118, 5);  // the standard's setting
    EXPECT_EQ(read(SLOT1 + 118), 5u) << "not measuring: the register";
    write(SLOT1 + 116, 1);
    EXPECT_EQ(read(SLOT1 + 116) & 1, 1u);
    // The component reads back as 10-bit two's complement, so -100 becomes 924, and the 5 written
    // to this register no longer shows while measuring.
    EXPECT_EQ(read(SLOT1 + 118), 1024u - 100);
    EXPECT_EQ(read(SLOT1 + 120), 5u);
}

TEST_F(SimComposite, EepromCommands)
{
    ASSERT_EQ(run("slot 0 composite"), "ok");
    const uint32_t U = 0x880000;
    ASSERT_EQ(run("composite 0 eeprom 16 1800"), "ok");
    write(U + 8, 0x4000);
    EXPECT_EQ(read(U + 12) & 1, 1u) << "ready";
    // The low byte of the command carries the word: 0x10 is word 16, set by the scenario line, and
    // 0x12 in the commands below is word 18.
    write(U + 8, 0x8210);
    EXPECT_EQ(read(U + 12), 1800u);
    // Erase, enable, data, write: the word takes the data.
    write(U + 8, 0x8312);
    write(U + 8, 0x8030);
    // The data register has to be loaded before the 0x8112 command, which stores its content in
    // word 18.
    write(U + 10, 77);
    write(U + 8, 0x8112);
    write(U + 8, 0x8212);
    EXPECT_EQ(read(U + 12), 77u);
    ASSERT_EQ(run("composite 0 eeprom readonly"), "ok");
    write(U + 10, 99);
    write(U + 8, 0x8112);
    write(U + 8, 0x8212);
    EXPECT_EQ(read(U + 12), 77u) << "read-only: the write does not take";
    // Fitting the slot again replaces the unit, so word 18 loses its 77.
    ASSERT_EQ(run("slot 0 composite"), "ok");
    write(U + 8, 0x8212);
    EXPECT_EQ(read(U + 12), 0xFFFFu) << "a new unit's EEPROM is erased";
}

TEST_F(SimComposite, AnalogOutputRegistersReadBackUnlessSwitchedWrong)
{
    ASSERT_EQ(run("slot 4 analog-out"), "ok");
    for (uint32_t off = 0x100; off <= 0x108; off += 2) {
        write(OUT4 + off, 0x0A42);
        EXPECT_EQ(read(OUT4 + off), 0x0A42u) << off;
    }
    // Only the answer of the named register changes, to one more than was written. The stored
    // value survives, since 0x0A42 returns after the right line with no new write.
    ASSERT_EQ(run("analogout 4 wrong 0x104"), "ok");
    EXPECT_EQ(read(OUT4 + 0x104), 0x0A43u);
    EXPECT_EQ(read(OUT4 + 0x106), 0x0A42u);
    ASSERT_EQ(run("analogout 4 right"), "ok");
    EXPECT_EQ(read(OUT4 + 0x104), 0x0A42u);
    write(0x84000A, 0x88);
    EXPECT_EQ(read(0x84000A), 0x88u) << "the mother board's selector";
}

TEST_F(SimComposite, BadLinesAreRefused)
{
    // The two bad offsets fail for different reasons: 0x10A lies past the last register, 0x108,
    // and 0x101 is odd while the registers sit two bytes apart.
    const struct {
        const char *line, *reply;
    } cases[] = {
        {"composite 4 pal", "error bad slot \"4\""},
        {"composite 0 sch 512 0", "error bad component \"512\""},
        {"composite 0 eeprom 64 1", "error bad word \"64\""},
        {"composite 0 secam", "error usage: composite SLOT ntsc|pal | signal ntsc|pal|none | reference sync|nosync | "
                              "sch CB CR | eeprom WORD VALUE | eeprom readonly|writable"},
        {"composite 0 signal secam", "error usage: composite SLOT ntsc|pal | signal ntsc|pal|none | reference "
                                     "sync|nosync | sch CB CR | eeprom WORD VALUE | eeprom readonly|writable"},
        {"analogout 3 right", "error bad position \"3\""},
        {"analogout 5 wrong 0x10A", "error bad offset \"0x10A\""},
        {"analogout 5 wrong 0x101", "error bad offset \"0x101\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
}

}  // namespace
