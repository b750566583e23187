// The simulator's frame-capture memory of an SDI link: presence, a capture
// of the link's format in the instrument's layout, chunks through the data
// port both ways, the error frame while armed, and its scenario lines.

#include <gtest/gtest.h>

#include <vector>

#include "sim_device.h"

namespace {

const uint32_t A = 0x880000 + 0xA000, B = 0x880000 + 0xA800, PORT = 0x880000 + 0x700B000;

class SimFrame : public SimDevice {
protected:
    void SetUp() override
    {
        SimDevice::SetUp();
        ASSERT_EQ(run("slot 0 sdi"), "ok");
        ASSERT_EQ(run("link 0 A 0xA900"), "ok");  // 1080i/59.94: 2200 x 1125 positions
    }
    // Chunk [start, start + 4096) of link A's memory through the port.
    std::vector<uint8_t> chunk(uint32_t start)
    {
        write(A + 0x0A, start & 0xFFFF), write(A + 0x0C, start >> 16);
        write(A + 0x0E, (start + 4094) & 0xFFFF), write(A + 0x10, (start + 4094) >> 16);
        write(A + 0x02, 0x0010);
        EXPECT_EQ(read(A) & 0x20, 0x20u) << "chunk ready";
        write(A + 0x02, 0x0020);
        std::vector<uint8_t> b(4096);
        sim_bus_read(dev.bus, PORT, b.data(), b.size());
        return b;
    }
};

TEST_F(SimFrame, ACaptureTakesAFlatFrameOfTheLinksFormat)
{
    EXPECT_EQ(read(A) & 1, 1u) << "present";
    EXPECT_EQ(read(B) & 1, 1u);
    ASSERT_EQ(run("frame 0 A 502 400 600"), "ok");
    write(A + 0x02, 0x0100);
    EXPECT_EQ(read(A) & 0x0200, 0x0200u);
    EXPECT_EQ(read(A + 0x08) << 16 | read(A + 0x06), 2200u * 1125u * 4u - 2u);
    write(A + 0x02, 0x0800);
    EXPECT_EQ(read(A) & 0x0200, 0u);
    write(A + 0x04, 1);  // read by the host
    const std::vector<uint8_t> c = chunk(0);
    EXPECT_EQ(std::vector<uint8_t>(c.begin(), c.begin() + 8),
              (std::vector<uint8_t>{502 & 0xFF, 502 >> 8, 400 & 0xFF, 400 >> 8, 502 & 0xFF, 502 >> 8, 600 & 0xFF,
                                    600 >> 8}));
    // Written back by the host, read out again.
    write(A + 0x04, 3);
    sim_bus_write(dev.bus, PORT, std::vector<uint8_t>(4096, 0x11).data(), 4096);
    chunk(4096);
    write(A + 0x04, 1);
    EXPECT_EQ(chunk(4096), std::vector<uint8_t>(4096, 0x11));
}

TEST_F(SimFrame, AnArmedMemoryTakesTheErrorFrame)
{
    write(A + 0x04, 0x10);
    write(A + 0x02, 0x0100);
    EXPECT_EQ(read(A) & 0x0600, 0u) << "no error yet";
    ASSERT_EQ(run("frame 0 A error"), "ok");
    EXPECT_EQ(read(A) & 0x0600, 0x0600u);
    write(A + 0x02, 0x0A00);
    EXPECT_EQ(read(A) & 0x0600, 0u);
    ASSERT_EQ(run("frame 0 B absent"), "ok");
    EXPECT_EQ(read(B) & 1, 0u);
    write(B + 0x02, 0x0001);
    EXPECT_EQ(read(B) & 1, 0u) << "an absent memory never answers";
}

TEST_F(SimFrame, BadLinesAreRefused)
{
    const struct {
        const char *line, *reply;
    } cases[] = {
        {"frame 4 A bars", "error bad slot \"4\""},
        {"frame 0 C bars", "error bad link \"C\""},
        {"frame 0 A 1024 512 512", "error bad sample \"1024\" (0..1023)"},
        {"frame 0 A red", "error usage: frame SLOT A|B absent|bars|error|Y CB CR"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
}

}  // namespace
