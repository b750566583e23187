// The simulator's capture engine: the status bits a capture passes, the
// live picture it copies into the picture memory, and its scenario lines.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim_device.h"

namespace {

// Drives captures through two registers: writing 0x2000 to CTRL requests a picture, reads of
// STATUS count towards completion, and the 0x2000 status bit then reports it. Scenario lines
// passed to run() choose the delay and the source picture before the request. Since status reads
// advance the capture, adding or removing one shifts the later expectations.
const uint32_t STATUS = 0x800010, CTRL = 0x800012;

class SimCapture : public SimDevice {
protected:
    // Offset and n are in bytes. Going straight to the picture memory leaves STATUS alone, so a
    // look at the picture does not use up a counted read.
    std::vector<uint8_t> memory(uint32_t offset, size_t n)
    {
        std::vector<uint8_t> b(n);
        sim_bus_read(dev.bus, SIM_XGA_MEMORY + offset, b.data(), n);
        return b;
    }
};

TEST_F(SimCapture, ARequestCompletesAfterItsReadsAndTheAcknowledgeClearsIt)
{
    EXPECT_EQ(read(STATUS) & 0x7100, 0u) << "idle";
    ASSERT_EQ(run("capture 3"), "ok");
    write(CTRL, 0x2000);
    EXPECT_EQ(read(STATUS) & 0x2000, 0u);
    EXPECT_EQ(read(STATUS) & 0x2000, 0u);
    EXPECT_EQ(memory(0, 4), std::vector<uint8_t>(4, 0)) << "not copied yet";
    EXPECT_EQ(read(STATUS) & 0x2000, 0u) << "the third read completes it";
    EXPECT_EQ(read(STATUS) & 0x2000, 0x2000u);
    EXPECT_EQ(memory(0, 4), (std::vector<uint8_t>{191, 191, 191, 0})) << "the bars' white";
    EXPECT_EQ(memory(4 * (1024 * 767 + 1023), 4), (std::vector<uint8_t>{255, 255, 255, 0})) << "the ramp's end";
    write(CTRL, 0x6000);
    EXPECT_EQ(read(STATUS) & 0x2000, 0u);
    EXPECT_EQ(read(STATUS), 0x000Du) << "the ready bits stay";
}

TEST_F(SimCapture, NeverCompletesAndAFileIsThePicture)
{
    ASSERT_EQ(run("capture never"), "ok");
    write(CTRL, 0x2000);
    for (int n = 0; n < 600; n++)
        ASSERT_EQ(read(STATUS) & 0x2000, 0u);

    std::vector<uint8_t> words(SIM_XGA_BYTES);
    // 251 does not divide the 4096-byte row, so neighbouring rows differ (row 1 starts with 80)
    // and a shifted copy would not match.
    for (size_t i = 0; i < words.size(); i++)
        words[i] = (uint8_t)(i % 251);
    const std::string path = testing::TempDir() + "/xga.raw";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // xga line names it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(words.data()), words.size());
    ASSERT_EQ(run("xga " + path), "ok");
    // With 0 the first status read after the request already shows the bit; with 3 it took a
    // fourth.
    ASSERT_EQ(run("capture 0"), "ok");
    write(CTRL, 0x2000);
    EXPECT_EQ(read(STATUS) & 0x2000, 0x2000u);
    EXPECT_EQ(memory(0, words.size()), words);
    unlink(path.c_str());
}

TEST_F(SimCapture, BadLinesAreRefused)
{
    const struct {
        const char *line, *reply;
    } cases[] = {
        {"capture -1", "error bad reads \"-1\" (never, or 0..100000)"},
        {"capture soon", "error bad reads \"soon\" (never, or 0..100000)"},
        {"xga /no/such/file",
         "error no pattern or file \"/no/such/file\" (bars, black, ramp, or a file of 1024 x 768 words)"},
        {"xga", "error wrong number of arguments for xga"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
}

}  // namespace
