// The bridge simulator as a device: the records it parses, the packets it
// answers with, the interval blocks, scenarios and control commands.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "test_bytes.h"
#include "usbio_sim.h"
#include "usbio_sim_update.h"

namespace {


// Feeds the simulated bridge byte records as a host would and compares the packets it sends back,
// its registers, its interval area and its log with what is expected. A record is a head built
// from direction, kind, address and length, followed by its data if it writes. Control lines go to
// the same device through sim_command or a scenario file, so they and the records share one state.
// Packets stay queued until a test drains them, so leftovers of one step show up in the next check
// unless they are taken first. The fixture opens the battery-backed memory and the log before it
// resets the units, and closes both afterwards.
bytes head(uint8_t dir, uint8_t kind, uint32_t addr, uint32_t len)
{
    bytes h(USBIO_REC_HEAD);
    usbio_rec_head(h.data(), dir, kind, addr, len);
    return h;
}

// Takes its left side by value, so the operands stay unchanged and calls can be chained to put
// several records into one feed.
bytes operator+(bytes a, const bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A device with its battery-backed memory in a fresh file and its record
// log in memory.
class UsbioSim : public ::testing::Test {
protected:
    // One file per test process: ctest runs the cases side by side.
    std::string sram_path = testing::TempDir() + "usbio_sim_test_sram." + std::to_string(getpid()) + ".bin";
    sim_dev dev;
    // open_memstream keeps these two up to date, but they are valid only after the stream has been
    // flushed or closed.
    char *log_text = nullptr;
    size_t log_size = 0;

    void SetUp() override
    {
        // A file left by an earlier run would bring its old contents into the memory, so it goes
        // before the open.
        remove(sram_path.c_str());
        ASSERT_TRUE(sim_sram_open(dev.bus, sram_path));
        dev.log = open_memstream(&log_text, &log_size);
        sim_reset_units(dev);
    }

    void TearDown() override
    {
        sim_sram_close(dev.bus);
        // The stream must be closed before its buffer is freed, because until then it may still
        // write to the buffer or move it.
        fclose(dev.log);
        free(log_text);
        remove(sram_path.c_str());
    }

    void feed(const bytes &b) { sim_feed(dev, b.data(), b.size()); }

    // Drains the queue: a second call returns just what was queued since the first. Tests rely on
    // this both to count answers and to discard them.
    std::vector<sim_packet> packets()
    {
        std::vector<sim_packet> out;
        for (sim_packet p; sim_next_packet(dev, p);)
            out.push_back(p);
        return out;
    }

    std::string log()
    {
        // Without the flush, log_text and log_size could lag behind what the device has written.
        fflush(dev.log);
        return std::string(log_text, log_size);
    }

    std::string scenario(const std::string &text)
    {
        const std::string path = testing::TempDir() + "usbio_sim_test.scn";
        // The temporary stream is destroyed at the end of this statement, which writes the text
        // out and closes the file before sim_scenario reads it.
        std::ofstream(path) << text;
        const std::string reply = sim_scenario(dev, path);
        remove(path.c_str());
        return reply;
    }
};

// Strips the packet head but keeps the zero fill of a last packet, so a caller that needs the
// exact length must cut the result itself.
bytes data_of(const sim_packet &p) { return bytes(p.begin() + USBIO_PKT_HEAD, p.end()); }

// Each fault of the packet path strikes once, the packet it names only.
TEST_F(UsbioSim, FaultsDropDamageOrInjectOnePacket)
{
    // Byte i gets the value i / USBIO_PKT_DATA, so the data of packet 6 are all 6. Identical
    // packets would hide which one was dropped.
    for (int i = 0; i < USBIO_IVL_BLOCK; i++)
        dev.ivl[i] = (uint8_t)(i / USBIO_PKT_DATA);  // each packet its own
    feed(head(USBIO_REC_WRITE, USBIO_REC_IVL_START, 0, 0));
    // The reference answer is taken after the interval start but before any tick, so the queue
    // holds this one packet and nothing else.
    const sim_packet answer = [&] {
        feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x14, 2));
        return packets().at(0);
    }();
    sim_tick(dev);
    const std::vector<sim_packet> block = packets();
    ASSERT_EQ(block.size(), (size_t)USBIO_IVL_PACKETS);
    // Flips the head as well as the data, so a damaged packet no longer starts with the marker:
    // 0x5A becomes 0xA5 and the type 0x01 becomes 0xFE.
    auto inverted = [](sim_packet p) {
        for (uint8_t &b : p)
            b = (uint8_t)~b;
        return p;
    };

    // Two ticks follow one fault. The first block comes out one packet short and the second whole,
    // which shows that the fault is used up.
    ASSERT_EQ(sim_command(dev, "fault drop ivl 6"), "ok");
    sim_tick(dev);
    sim_tick(dev);
    std::vector<sim_packet> expected = block;
    expected.erase(expected.begin() + 6);
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(packets(), expected) << "packet 6 of the next block only";

    ASSERT_EQ(sim_command(dev, "fault damage ivl 0"), "ok");
    sim_tick(dev);
    expected = block;
    expected[0] = inverted(block[0]);
    EXPECT_EQ(packets(), expected);
    EXPECT_EQ(expected[0][0], 0xA5);
    EXPECT_EQ(expected[0][1], 0xFE);

    for (const char *fault : {"drop", "damage"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(sim_command(dev, std::string("fault ") + fault + " answer"), "ok");
        // Both reads ask for the same register, so the expected answers are alike. With drop one
        // packet remains; with damage the inverted one comes first and a good one follows.
        feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x14, 2));
        feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x14, 2));
        expected = {answer};
        if (fault == std::string("damage"))
            expected.insert(expected.begin(), inverted(answer));
        EXPECT_EQ(packets(), expected) << "the next answer only";
    }
    // AFTER answer packets go out as they are, the one behind them is damaged.
    ASSERT_EQ(sim_command(dev, "fault damage answer 2"), "ok");
    for (int i = 0; i < 4; i++)
        feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x14, 2));
    EXPECT_EQ(packets(), (std::vector<sim_packet>{answer, answer, inverted(answer), answer}));

    // Without an address the stray packet is queued at once, with no read to cause it.
    ASSERT_EQ(sim_command(dev, "fault inject"), "ok");
    const auto stray = packets();
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0][0], USBIO_PKT_ANSWER);
    EXPECT_EQ(stray[0][1], USBIO_PKT_ANSWER);
    EXPECT_EQ(data_of(stray[0]), bytes(USBIO_PKT_DATA, 0xEE));
    // With an address: just before the answer of the next read of it.
    ASSERT_EQ(sim_command(dev, "fault inject 0x14"), "ok");
    EXPECT_TRUE(packets().empty());
    // A read of another register passes and leaves the injected packet pending for 0x14.
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x16, 2));
    EXPECT_EQ(packets().size(), 1u) << "another register";
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x14, 2));
    EXPECT_EQ(packets(), (std::vector<sim_packet>{stray[0], answer}));
    // Blocks count from 0. The reference block was block 0, so the first one after the drop
    // command is block 1.
    EXPECT_NE(log().find("# packet 6 of block 1 dropped\n"), std::string::npos) << log();
}

// Register reads and writes carry the high byte first, while the image keeps the low byte at the
// lower address. The same two bytes therefore come back swapped when they are read as a block.
TEST_F(UsbioSim, RegistersTravelBigEndianAndSitInTheInstrumentsOrder)
{
    // The ten head bytes are direction 0x55, kind 0, the address 0x00000014 and the length 2, both
    // with the high byte first. The value 0x0056 follows.
    feed({0x55, 0, 0, 0, 0, 0x14, 0, 0, 0, 2, 0x00, 0x56});
    EXPECT_TRUE(packets().empty()) << "a register write is not answered";
    EXPECT_EQ(log(), "55 00 00 00 00 14 00 00 00 02 00 56\n");

    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x14, 2));
    auto p = packets();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0][0], USBIO_PKT_MARK);
    EXPECT_EQ(p[0][2], 0x00);
    EXPECT_EQ(p[0][3], 0x56);

    // A block sees the bytes as the register image holds them.
    feed(head(USBIO_REC_READ, USBIO_REC_SHORT_BLOCK, 0x14, 2));
    p = packets();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][2], 0x56);
    EXPECT_EQ(p[0][3], 0x00);

    feed({0x55, 0, 0, 0x40, 0, 4, 0, 0, 0, 4, 0x12, 0x34, 0x56, 0x78});
    EXPECT_EQ(sim_reg_read(dev.bus, 0x400004, 4), 0x12345678u);
    // One byte at the register's own address is the low byte of 0x12345678, so the swap covers all
    // four bytes of a long register.
    EXPECT_EQ(sim_reg_read(dev.bus, 0x400004, 1), 0x78u);
}

// The packet count is the length divided by 62 and rounded up, except that a read of length 0
// still gets one packet, filled with zeros.
TEST_F(UsbioSim, BlockReadsAnswerInPacketsOf62DataBytes)
{
    struct Case {
        uint32_t len;
        uint8_t kind;
        size_t packets;
    };
    // 13472 bytes are 217 full packets and 18 bytes more, hence 218. The lengths 62 and 63 stand
    // on either side of the first packet boundary.
    const Case cases[] = {
        {13472, USBIO_REC_BUS, 218}, {62, USBIO_REC_BUS, 1},         {63, USBIO_REC_BUS, 2},
        {3, USBIO_REC_SHORT_BLOCK, 1}, {0, USBIO_REC_SHORT_BLOCK, 1},
    };
    const bytes memory = pattern(20000, 3);
    // Written straight to the bus, without a record, so no acknowledgement gets in among the
    // answers counted below. The pattern is longer than the longest read.
    sim_bus_write(dev.bus, USBIO_BUS_SRAM, memory.data(), memory.size());
    for (const Case &c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.len));
        feed(head(USBIO_REC_READ, c.kind, USBIO_BUS_SRAM, c.len));
        const auto p = packets();
        ASSERT_EQ(p.size(), c.packets);
        bytes got;
        for (const sim_packet &pkt : p) {
            EXPECT_EQ(pkt[0], USBIO_PKT_ANSWER);
            got = got + data_of(pkt);
        }
        EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + c.len, got.begin()));
        EXPECT_TRUE(std::all_of(got.begin() + c.len, got.end(), [](uint8_t b) { return b == 0; }))
            << "the last packet is filled with zeros";
    }
}

// The parser has to keep a partly received record between feeds, wherever the cut falls, even
// inside the head.
TEST_F(UsbioSim, ABlockWriteGetsOneAcknowledgementHoweverItIsSplit)
{
    const bytes data = pattern(100, 7);
    const bytes rec = head(USBIO_REC_WRITE, USBIO_REC_BUS, 0x880000, 100) + data;
    // The record is 110 bytes long, ten of head and 100 of data. Chunks of 7 give 15 full feeds
    // and a last one of 5 bytes, which is why the length is limited below.
    for (size_t chunk : {rec.size(), (size_t)1, (size_t)7}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        // Clears the target first, so that data left by the round before cannot pass for this
        // round's. It bypasses the record path and so does not add to dev.records.
        sim_bus_write(dev.bus, 0x880000, bytes(100, 0).data(), 100);
        for (size_t i = 0; i < rec.size(); i += chunk)
            sim_feed(dev, rec.data() + i, std::min(chunk, rec.size() - i));
        EXPECT_EQ(packets().size(), 1u);
        bytes stored(100);
        sim_bus_read(dev.bus, 0x880000, stored.data(), stored.size());
        EXPECT_EQ(stored, data);
    }
    EXPECT_EQ(dev.records, 3u);
    // Long records are logged with their first 64 bytes and their length.
    const std::string first = log().substr(0, log().find('\n'));
    // The log writes three characters for each byte, so 30 characters are the ten head bytes. The
    // 64 at their end is the length 100 in hex.
    EXPECT_EQ(first.substr(0, 30), "55 00 00 88 00 00 00 00 00 64 ");
    EXPECT_EQ(first.substr(first.size() - 16), " ... (110 bytes)");
}

// Configuration writes get an acknowledgement even at 2 bytes, where a register write would get
// none. Their bytes are counted (2 + 10 = 12), but the bus image at that address stays 0.
TEST_F(UsbioSim, ConfigurationDataIsAcknowledgedButNotKept)
{
    feed(head(USBIO_REC_WRITE, USBIO_REC_CONF, 0x1000C00, 2) + bytes{0x60, 0x60});
    feed(head(USBIO_REC_WRITE, USBIO_REC_CONF, 0x1000C00, 10) + bytes(10, 0xFF));
    EXPECT_EQ(packets().size(), 2u);
    EXPECT_EQ(sim_reg_read(dev.bus, 0x1000C00, 2), 0u);
    EXPECT_NE(sim_command(dev, "status").find("conf_bytes=12 conf_addr=0x01000C00"), std::string::npos);
}

// An FPGA load's side of the CPU-interface board: the configuration lines
// read at 0x400000 (bit 14 nSTATUS, bit 13 CONF_DONE), the configuration
// register 0x400004 (bit 0 the reset release, bits 4-7 the select code) and
// configuration data to a port.
class FpgaLoad : public UsbioSim {
protected:
    // Returns -1 unless exactly one packet is waiting, so a packet left over from an earlier step
    // fails the comparison instead of being read as the lines.
    int lines()
    {
        feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x400000, 2));
        auto p = packets();
        return p.size() == 1 ? (p[0][2] << 8 | p[0][3]) : -1;
    }
    // A two-byte register write gets no answer, so nothing has to be drained here.
    void config(uint16_t v)
    {
        feed(head(USBIO_REC_WRITE, USBIO_REC_BUS, 0x400004, 2) + bytes{(uint8_t)(v >> 8), (uint8_t)v});
    }
    void data(uint32_t n, uint32_t port = 0x1000C00)
    {
        feed(head(USBIO_REC_WRITE, USBIO_REC_CONF, port, n) + bytes(n, 0x11));
        // Takes the acknowledgement off the queue; otherwise the next lines() would find two
        // packets and return -1.
        packets();
    }
};

// The configuration lines as an FPGA load drives them through 0x400004 bit 0.
TEST_F(FpgaLoad, FpgaConfigurationLinesFollowResetReleaseAndData)
{
    // In 0x4EFF bit 14 is set and bit 13 clear. 0x0EFF has both clear and 0x6EFF has both set; the
    // other bits stay the same throughout.
    EXPECT_EQ(lines(), 0x4EFF) << "idle inputs, nSTATUS high";
    // Select code 4 in bits 4-7 with bit 0 clear holds the reset. 0x41 below is the same code with
    // the reset released.
    config(0x40);
    EXPECT_EQ(lines(), 0x0EFF) << "reset held: both lines low";
    data(300);
    EXPECT_EQ(lines(), 0x0EFF) << "data while held are not taken";
    config(0x41);
    EXPECT_EQ(lines(), 0x4EFF);
    // A short write completes a load only when a longer one has come before it since the release.
    data(10);
    EXPECT_EQ(lines(), 0x4EFF) << "the extra bytes alone are no image";
    data(300);
    data(10);
    EXPECT_EQ(lines(), 0x6EFF) << "CONF_DONE after the image and the extra bytes";
    // Changes the select code to 15 but keeps bit 0 set, so the finished state stays. It takes a
    // clear bit 0 to bring both lines down.
    config(0xF1);
    EXPECT_EQ(lines(), 0x6EFF);
    config(0x40);
    EXPECT_EQ(lines(), 0x0EFF) << "the next load starts from reset";
}

// The data of a load reach the FPGA that the select code connects: an image
// sent to another FPGA's port (its blocks at the port plus the block
// number) fails there, nSTATUS low and no CONF_DONE, until the next reset.
// Each FPGA is loaded once with the select code of the next one, as when
// two codes are swapped, then with its own.
TEST_F(FpgaLoad, AnImageIsTakenOnlyByTheFpgaItsSelectCodeConnects)
{
    // For the slots the port falls by 0x100 with each position and the code rises by one: slot n
    // has port 0x1000D00 - n * 0x100 and code n + 3. Slot 6 gives 0x1000700 and 9.
    const struct {
        const char *name;
        uint32_t port;
        uint16_t select;
    } fpgas[] = {{"slot 1", 0x1000C00, 4}, {"slot 2", 0x1000B00, 5}, {"slot 3", 0x1000A00, 6},
                 {"slot 4", 0x1000900, 7}, {"slot 5", 0x1000800, 8}, {"slot 6", 0x1000700, 9},
                 {"U101", 0x1000D00, 3},   {"U201", 0x1000E00, 2}};
    const size_t n = sizeof fpgas / sizeof fpgas[0];
    for (size_t i = 0; i < n; i++) {
        const auto &f = fpgas[i];
        // The wrong code comes first, so the second pass also shows that a refused load does not
        // spoil the next one. The index wraps, so the last entry is tried with the first entry's
        // code, 4.
        for (const uint16_t select : {fpgas[(i + 1) % n].select, f.select}) {
            const bool own = select == f.select;
            const std::string what = std::string(f.name) + (own ? ", its own code" : ", another's code");
            // Select code 4 gives 0x40 here, with the reset held, and 0x41 two lines on, with the
            // reset released.
            config((uint16_t)(select << 4));
            ASSERT_EQ(lines(), 0x0EFF) << what;
            config((uint16_t)(select << 4 | 1));
            // Three blocks go to consecutive addresses, as a load sends them. The short last one
            // makes the simulator decide whether the image is taken or refused.
            data(300, f.port);
            data(300, f.port + 1);
            data(10, f.port + 2);
            EXPECT_EQ(lines(), own ? 0x6EFF : 0x0EFF) << what;
            // Repeats the released state without clearing bit 0, so it must neither retry nor
            // clear the outcome.
            config((uint16_t)(select << 4 | 1));
            EXPECT_EQ(lines(), own ? 0x6EFF : 0x0EFF) << what << ": the lines stay until the next reset";
            config(0xF1);
        }
    }
    // This line comes from U101's first pass: its port expects code 3, but the code of the next
    // entry, 2, was selected.
    EXPECT_NE(log().find("# image for select code 3 at 0x1000D00 refused: select code 2"), std::string::npos)
        << log();
}

// These values are there without any register line in the scenario. Some depend on the units
// plugged, such as the id words at 0x800006 and 0x800008 and the host port status at offset 0x240.
TEST_F(UsbioSim, PlatformAnswersAsAReadyPlatformWithReadyAudioHostPorts)
{
    ASSERT_EQ(scenario("slot 1 audio\nslot 2 sdi\n"), "ok");
    struct Reg {
        uint32_t addr, value;
    };
    // Position 1 has its registers at 0x8C0000 and position 2 at 0x900000, so the same offset
    // 0x240 is checked on a unit with a host port and on one without.
    const Reg regs[] = {
        {0x800010, 0x000D}, {0x800002, 0},      {0x400006, 0},      {0xFFC084, 100}, {0xFFC086, 100},
        {0x85F000, 0x0102}, {0x85F110, 0},      {0x800006, 0x0003}, {0x800008, 0x0001},
        {0x800000 + 0xC0000 + 0x240, 0x0200}, // audio unit in position 1: host port ready
        {0x800000 + 0x100000 + 0x240, 0},     // the SDI unit has none
    };
    // The address is passed in decimal, which the command parser takes as well as hex.
    for (const Reg &r : regs)
        EXPECT_EQ(sim_command(dev, "get " + std::to_string(r.addr) + " 2"),
                  "ok 0x" + [](uint32_t v) { char b[8]; snprintf(b, sizeof b, "%04X", v); return std::string(b); }(r.value))
            << std::hex << r.addr;
    // Control writes to the host port do not change its status.
    feed(head(USBIO_REC_WRITE, USBIO_REC_BUS, 0x800000 + 0xC0000 + 0x240, 2) + bytes{0x00, 0x08});
    EXPECT_EQ(sim_command(dev, "get " + std::to_string(0x800000 + 0xC0000 + 0x240) + " 2"), "ok 0x0200");
    // A scenario can still take the platform down or set the model switch.
    ASSERT_EQ(scenario("reg 0x800010 2 0xFFFF\nreg 0x400006 2 0x01\n"), "ok");
    EXPECT_EQ(sim_command(dev, "get 0x800010 2"), "ok 0xFFFF");
    EXPECT_EQ(sim_command(dev, "get 0x400006 2"), "ok 0x0001");
}

// The queue is not in order of arrival: interval packets overtake answers that were already
// waiting.
TEST_F(UsbioSim, IntervalBlocksFlowWhileStartedAndGoBeforeAnswers)
{
    sim_tick(dev);
    EXPECT_TRUE(packets().empty()) << "no interval data before the start record";

    // Word 2 of slot 1 lies 4 bytes into the second slot area, at 248 + 4 in the block, high byte
    // first.
    ASSERT_EQ(sim_command(dev, "ivl 1 2 0x1234"), "ok");
    feed(head(USBIO_REC_WRITE, USBIO_REC_IVL_START, 0, 0));
    // The read is queued before the tick. Its 200 bytes need 4 packets, which must still come out
    // behind the interval block.
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, USBIO_BUS_SRAM, 200));
    sim_tick(dev);
    const auto p = packets();
    ASSERT_EQ(p.size(), USBIO_IVL_PACKETS + 4u);
    bytes block;
    for (int i = 0; i < USBIO_IVL_PACKETS; i++) {
        EXPECT_EQ(p[i][0], USBIO_PKT_MARK);
        EXPECT_EQ(p[i][1], USBIO_PKT_IVL);
        block = block + data_of(p[i]);
    }
    EXPECT_EQ(block, bytes(dev.ivl, dev.ivl + USBIO_IVL_BLOCK));
    EXPECT_EQ(block[248 + 4], 0x12);
    EXPECT_EQ(block[248 + 5], 0x34);

    // A helper that does not read lets only a bounded backlog build up.
    for (int i = 0; i < SIM_IVL_BACKLOG + 5; i++)
        sim_tick(dev);
    EXPECT_EQ(packets().size(), (size_t)SIM_IVL_BACKLOG * USBIO_IVL_PACKETS);
    EXPECT_EQ(dev.blocks_skipped, 5u);

    feed(head(USBIO_REC_WRITE, USBIO_REC_IVL_STOP, 0, 0));
    sim_tick(dev);
    EXPECT_TRUE(packets().empty());
}

// A stamp overwrites the words of a slot area from word 1 on but leaves word 0, so the unit's type
// code can still be read.
TEST_F(UsbioSim, StampedBlocksCarryTheirNumberAndSum)
{
    ASSERT_EQ(sim_command(dev, "slot 2 audio"), "ok");
    ASSERT_EQ(sim_command(dev, "stamp on"), "ok");
    feed(head(USBIO_REC_WRITE, USBIO_REC_IVL_START, 0, 0));
    for (uint32_t number = 0; number < 2; number++) {
        sim_tick(dev);
        bytes block;
        for (const sim_packet &p : packets())
            block = block + data_of(p);
        ASSERT_EQ(block.size(), (size_t)USBIO_IVL_BLOCK);
        for (int slot = 0; slot < USBIO_IVL_SLOTS; slot++) {
            const uint8_t *area = block.data() + slot * USBIO_IVL_SLOT_AREA;
            EXPECT_EQ(area[0], slot == 2 ? 3 : 0) << "the unit's code stays";
            uint32_t sum = 0;
            // The sum runs from word 1 up to the word before the sum itself and keeps its low 16
            // bits. Word 0 is left out, so the type code does not affect it.
            for (int w = 1; w < SIM_STAMP_SUM_WORD; w++)
                sum += usbio_get_be(area + 2 * w, 2);
            // Word 1 is the bare block number while word 5 is the number plus 5, so in block 1
            // they read 1 and 6.
            EXPECT_EQ(usbio_get_be(area + 2, 2), number);
            EXPECT_EQ(usbio_get_be(area + 2 * 5, 2), number + 5);
            EXPECT_EQ(usbio_get_be(area + 2 * SIM_STAMP_SUM_WORD, 2), sum & 0xFFFF);
        }
    }
}

// A held read keeps its answer and those behind it back for its delay, in
// order; a read never answered leaves the next read's answer to go out.
TEST_F(UsbioSim, AHeldReadIsAnsweredLateOrNever)
{
    // Gives the register that is not held a value of its own, so that its answers can be told from
    // the held one.
    sim_reg_write(dev.bus, 0x400006, 2, 0x0001);
    ASSERT_EQ(sim_command(dev, "hold 0x400000 2 60"), "ok");
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x400006, 2));  // not touched: answered at once
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x400000, 2));
    // This read is not held itself, but its answer has to wait behind the held one, because a host
    // matches answers to reads by their order.
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x400006, 2));
    auto p = packets();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(usbio_get_be(p[0].data() + USBIO_PKT_HEAD, 2), 0x0001u);
    // 80 ms is longer than the 60 ms hold, so both answers are due.
    usleep(80000);
    p = packets();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(usbio_get_be(p[0].data() + USBIO_PKT_HEAD, 2), sim_reg_answer(dev, 0x400000, 2));
    EXPECT_EQ(usbio_get_be(p[1].data() + USBIO_PKT_HEAD, 2), 0x0001u);

    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x400000, 2));
    EXPECT_EQ(packets().size(), 1u) << "a hold is for one read";

    // The hold covers 0x200000 up to 0x203000, so a read that starts inside the range is caught,
    // not only one at its first address.
    ASSERT_EQ(sim_command(dev, "hold 0x200000 0x3000 never"), "ok");
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x202000, 62));
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x400006, 2));
    p = packets();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(usbio_get_be(p[0].data() + USBIO_PKT_HEAD, 2), 0x0001u);
    EXPECT_NE(log().find("# read of 0x202000 left unanswered"), std::string::npos) << log();
}

// A mode record is a head without data and is not answered. The settings can be seen only in the
// status reply, one field for each mode.
TEST_F(UsbioSim, ModeSettingsAreKept)
{
    for (uint16_t code : {USBIO_CC_PHASE_NEW, USBIO_MODEL_KT6210, USBIO_SPECIAL_ENABLE, USBIO_REMOTE_UNIT}) {
        bytes rec(USBIO_REC_HEAD);
        usbio_rec_mode(rec.data(), *usbio_mode_rec(code));
        feed(rec);
    }
    EXPECT_TRUE(packets().empty());
    EXPECT_NE(sim_command(dev, "status").find("modes=0,1,1,1,1"), std::string::npos);
}

// The parser drops bytes until one can begin a record. The write behind them is still carried out,
// and the two dropped bytes are counted.
TEST_F(UsbioSim, BytesThatBeginNoRecordAreSkipped)
{
    feed(bytes{0x00, 0x13} + bytes{0x55, 0, 0, 0, 0, 0x20, 0, 0, 0, 1, 0x7F});
    EXPECT_EQ(sim_reg_read(dev.bus, 0x20, 1), 0x7Fu);
    EXPECT_EQ(dev.unknown_bytes, 2u);
}

// Covers comments, blank lines and a unit given by its board id word instead of its name. The same
// code shows in the position's id register and in the first byte of its slot area.
TEST_F(UsbioSim, AScenarioPlugsUnitsAndSetsIntervalWords)
{
    ASSERT_EQ(scenario("# a 3G-SDI unit and an audio unit\n"
                       "slot 0 3g-sdi\n"
                       "slot 1 0x0003   # by board id word\n"
                       "\n"
                       "ivl 1 3 0x1234 0xABCD\n"
                       "reg 0x800010 2 0x000D\n"
                       "count 2 5\n"),
              "ok");
    EXPECT_EQ(sim_command(dev, "get 0x800004 2"), "ok 0x000A");
    EXPECT_EQ(sim_command(dev, "get 0x800006 2"), "ok 0x0003");
    for (int pos = 2; pos < SIM_POSITIONS; pos++)
        EXPECT_EQ(sim_reg_read(dev.bus, SIM_ID_REG(pos), 2), (uint32_t)SIM_ID_EMPTY);
    EXPECT_EQ(sim_command(dev, "get 0x800010 2"), "ok 0x000D");
    EXPECT_EQ(dev.ivl[0], 10);
    EXPECT_EQ(dev.ivl[248], 3);
    // Two values from word 3 on fill words 3 and 4, bytes 6 to 9 of slot 1's area, and so read as
    // one 32-bit value.
    EXPECT_EQ(usbio_get_be(dev.ivl + 248 + 6, 4), 0x1234ABCDu);

    // Sets the device's state directly instead of sending a start record, so that the block number
    // has two different bytes and a swap would show.
    dev.interval_on = true;
    dev.blocks = 0x0102;
    sim_tick(dev);
    const auto p = packets();
    // 2 * 248 + 10 = 506, which is byte 10 of packet 8 (8 * 62 = 496). The 2 added below skips the
    // packet head.
    const size_t at = 2 * USBIO_IVL_SLOT_AREA + 10;  // slot 2, word 5
    EXPECT_EQ(p[at / USBIO_PKT_DATA][2 + at % USBIO_PKT_DATA], 0x01);
    EXPECT_EQ(p[(at + 1) / USBIO_PKT_DATA][2 + (at + 1) % USBIO_PKT_DATA], 0x02);

    // Another scenario starts from empty positions.
    ASSERT_EQ(scenario("slot 2 audio\n"), "ok");
    EXPECT_EQ(sim_reg_read(dev.bus, SIM_ID_REG(0), 2), (uint32_t)SIM_ID_EMPTY);
    EXPECT_EQ(dev.ivl[0], 0);
    EXPECT_EQ(dev.ivl[248], 0);
    EXPECT_EQ(dev.ivl[2 * 248], 3);
    EXPECT_EQ(dev.count_slot, -1);
}

// `units` lists what each position's unit carries now, on the demo and on a
// scenario of every kind of input: the links' signal and format, captions,
// the composite signal, the MPEG stream, the audio units' decoder and
// programme; and after a change.
TEST_F(UsbioSim, UnitsListWhatEachPositionCarriesNow)
{
    // Both links and all six positions are listed, empty ones too, so the whole reply can be
    // compared as one string.
    ASSERT_EQ(sim_scenario(dev, SIM_DEMO_SCENARIO), "ok");
    EXPECT_EQ(sim_command(dev, "units"), "ok slot 0: sdi, link A locked 1080i/59.94, link B no signal, captions none"
                            " | slot 1: audio, no Dolby decoder | slot 2: empty | slot 3: empty | slot 4: empty"
                            " | slot 5: empty");
    // The four caption bytes 14 20 48 65 show up in the reply as two pairs still to go.
    ASSERT_EQ(scenario("slot 0 3g-sdi\nlink 0 A 0x3100\nlink 0 B 0x0C00\ncc 0 B 0 bytes 14 20 48 65\n"
                       "arib 0 A words 1 2\nslot 1 audio-7\ndolby 1 fitted\nslot 2 composite\n"
                       "composite 2 signal pal\nslot 3 mpeg\nslot 4 output\nslot 5 analog-out\n"),
              "ok");
    EXPECT_EQ(sim_command(dev, "units"), "ok slot 0: 3g-sdi, link A locked 1080i/50, link B no signal, captions ARIB on A"
                            " (2 words), line 21 on B (2 pairs to go) | slot 1: audio-7, Dolby decoder fitted, loudness:"
                            " no programme | slot 2: composite, locked 625i/50 (PAL) | slot 3: mpeg, no stream"
                            " | slot 4: output | slot 5: analog-out");
    // The changes are made by single commands after the scenario, which shows that the list is
    // built from the present state and not from the scenario text.
    ASSERT_EQ(sim_command(dev, "link 0 B 0x8100"), "ok");
    ASSERT_EQ(sim_command(dev, "composite 2 signal none"), "ok");
    const std::string now = sim_command(dev, "units");
    EXPECT_NE(now.find("link B locked 720p/59.94"), std::string::npos) << now;
    EXPECT_NE(now.find("slot 2: composite, no signal"), std::string::npos) << now;
    EXPECT_EQ(sim_command(dev, "units 1"), "error wrong number of arguments for units");
}

// Line numbers in the replies count from 1, so the bad second line is reported as 2. A file that
// cannot be read has no line and is named alone.
TEST_F(UsbioSim, ScenarioErrorsNameTheirLine)
{
    EXPECT_EQ(sim_scenario(dev, SIM_EXAMPLE_SCENARIO), "ok");
    EXPECT_EQ(scenario("slot 0 sdi\nslot 9 sdi\n"), "error " + testing::TempDir() + "usbio_sim_test.scn:2: bad position \"9\"");
    EXPECT_EQ(sim_scenario(dev, "/nonexistent/x.scn"), "error cannot read /nonexistent/x.scn");
}

// A scenario is checked whole before any line of it is applied: one with a
// bad line leaves every unit, register and setting as it was.
TEST_F(UsbioSim, AScenarioWithABadLineChangesNothing)
{
    // The state to be kept: a unit, an interval word, a register and the counter's slot. The lines
    // tried below would change these if they were applied.
    ASSERT_EQ(scenario("slot 1 audio\nivl 2 4 0x1234\nreg 0x880100 2 0x55\ncount 3 7\n"), "ok");
    const std::string path = testing::TempDir() + "usbio_sim_test.scn";
    // Each text has at least one valid line before the bad one. A loader that applied lines as it
    // read them would leave a trace of that line.
    const struct {
        const char *text, *reply;
    } cases[] = {
        {"slot 1 sdi\nslot 0 toaster\n", ":2: bad unit \"toaster\""},
        {"reg 0x880100 2 0x66\nstamp on\nivl 2 4 0x1\nget 0xFFFFFFFF 4\n", ":4: bad size \"4\": past the end of the bus"},
        {"count off\nscenario other.scn\n", ":2: a scenario cannot load another"},
        {"log marker\nempty 3\nslot 2 sdi\x01\n", ":3: bad unit \"sdi\\x01\""},
    };
    // The baseline is not set up again between the cases, so a change made by one of them would
    // also fail the checks of those after it.
    for (const auto &c : cases) {
        EXPECT_EQ(scenario(c.text), "error " + path + c.reply) << c.text;
        EXPECT_EQ(sim_command(dev, "get 0x800006 2"), "ok 0x0003") << c.text;
        EXPECT_EQ(sim_reg_read(dev.bus, SIM_ID_REG(0), 2), (uint32_t)SIM_ID_EMPTY) << c.text;
        EXPECT_EQ(usbio_get_be(dev.ivl + 2 * 248 + 8, 2), 0x1234u) << c.text;
        EXPECT_EQ(sim_command(dev, "get 0x880100 2"), "ok 0x0055") << c.text;
        EXPECT_EQ(dev.count_slot, 3) << c.text;
        EXPECT_FALSE(dev.stamp) << c.text;
    }
    EXPECT_TRUE(packets().empty()) << "no empty packets queued";
    EXPECT_EQ(log(), "") << "no marker logged";
    std::string nul = "slot 0 sdi\n";
    // The length 13 is given because the text would otherwise end at the NUL. It counts the NUL
    // and the newline.
    nul += std::string("slot 2 sdi \0\n", 13);
    EXPECT_EQ(scenario(nul), "error " + path + ":2: line holds a NUL byte");
    EXPECT_EQ(sim_reg_read(dev.bus, SIM_ID_REG(0), 2), (uint32_t)SIM_ID_EMPTY);
}

// The cases run in order on one device, so a get sees what the reg before it wrote, and the queue
// and the log are checked once at the end.
TEST_F(UsbioSim, ControlCommandsAnswerOkOrError)
{
    using namespace std::string_literals;
    struct Case {
        // A std::string can hold a NUL inside the line; a plain character pointer would cut the
        // line there and the refusal could not be tested.
        std::string line;
        const char *reply;
    };
    // A slot area has 124 words, so word 123 takes one value but not two. At the end of the bus, 4
    // bytes from 0xFFFFFFFC just fit, while 17 from 0xFFFFFFF0 are one too many. The text "\x01"
    // stands apart from "frob" because the f would otherwise be read as another hex digit of the
    // escape.
    const Case cases[] = {
        {"reg 0x14 2 0x0056", "ok"},
        {"get 0x14 2", "ok 0x0056"},
        {"get 0x14 1", "ok 0x56"},
        {"mem 0x14 3", "ok 560000"},
        {"reg 0x14 2 0x10000", "error bad value \"0x10000\""},
        {"reg 0x14 5 1", "error bad size \"5\""},
        {"slot 6 sdi", "error bad position \"6\""},
        {"slot 0 toaster", "error bad unit \"toaster\""},
        {"ivl 0 123 1", "ok"},
        {"ivl 0 123 1 2", "error words past the slot area"},
        {"ivl 4 0 1", "error bad slot \"4\""},
        {"count off", "ok"},
        {"stamp off", "ok"},
        {"stamp maybe", "error usage: stamp on|off"},
        {"hold 0x14 2 never", "ok"},
        {"hold off", "ok"},
        {"hold 0x14 0 5", "error bad length \"0\""},
        {"hold 0x14 2 soon", "error bad delay \"soon\""},
        {"notready 1 2", "ok"},
        {"notready 3 never", "ok"},
        {"notready 4 1", "error bad bank \"4\""},
        {"notready 0 soon", "error bad count \"soon\""},
        {"lipsync 0 A hold", "ok"},
        {"lipsync 0 B 15 -3 0x8000 2", "ok"},
        {"lipsync 4 A ready", "error bad slot \"4\""},
        {"lipsync 0 C ready", "error bad link \"C\""},
        {"lipsync 0 A 16 0 0", "error bad channel \"16\""},
        {"lipsync 0 A 0 -32769 0", "error bad word value \"-32769\""},
        {"lipsync 0 A soon", "error usage: lipsync SLOT A|B hold|ready | lipsync SLOT A|B CH FRAME LINE [FLAGS]"},
        {"empty 2", "ok"},
        {"fault off", "ok"},
        {"fault damage ivl 15", "ok"},
        {"fault drop answer", "ok"},
        {"fault off", "ok"},
        {"fault drop ivl 16", "error bad packet \"16\""},
        {"fault lose answer",
         "error usage: fault drop|damage ivl PACKET | fault drop|damage answer [AFTER] | fault inject [ADDR] | fault off"},
        {"fault drop answer 3", "ok"},
        {"fault drop answer x", "error bad count \"x\""},
        {"log step two", "ok"},
        {"get 0x14", "error wrong number of arguments for get"},
        {"frob", "error unknown command \"frob\""},
        {"  # only a comment", "ok"},
        // The bus ends at 0xFFFFFFFF.
        {"get 0xFFFFFFFC 4", "ok 0x00000000"},
        {"get 0xFFFFFFFF 4", "error bad size \"4\": past the end of the bus"},
        {"reg 0xFFFFFFFE 4 1", "error bad size \"4\": past the end of the bus"},
        {"mem 0xFFFFFFFE 2", "ok 0000"},
        {"mem 0xFFFFFFF0 4096", "error bad length \"4096\": past the end of the bus"},
        {"fill 0xFFFFFFF0 32", "error bad length \"32\": past the end of the bus"},
        {"hold 0xFFFFFFF0 17 never", "error bad length \"17\": past the end of the bus"},
        {"fail 0xFFFFFF00 0x101", "error bad length \"0x101\": past the end of the bus"},
        // A NUL anywhere refuses the line, the words after it too.
        {"get 0x14\0 x 2"s, "error line holds a NUL byte"},
        {"reg 0x14 2 7 #\0"s, "error line holds a NUL byte"},
        // Error lines show what the terminal would not print escaped.
        {"slot 0 \x1B[2J\x7F\xFF", "error bad unit \"\\x1B[2J\\x7F\\xFF\""},
        {"\x01" "frob", "error unknown command \"\\x01frob\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sim_command(dev, c.line), c.reply) << c.line;
    // Of all the lines above, only "empty 2" queues packets, two of them, and only "log step two"
    // writes to the log.
    const auto p = packets();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0][0], USBIO_PKT_MARK);
    EXPECT_EQ(p[0][1], USBIO_PKT_EMPTY);
    EXPECT_EQ(log(), "# step two\n");
}

// A composed dump line: timing references, one ANC packet with parity bits
// and its 9-bit checksum, and active words, each tagged in bits 10-13.
TEST_F(UsbioSim, DumpLineComposesTaggedWords)
{
    ASSERT_EQ(sim_command(dev, "dumpline 1 hd 2200 1920 0x41 0x05 0x10 0x20"), "ok");
    // Window 1 has its luma words at 0x848000 and its chroma words at 0x84B000, two bytes each.
    auto luma = [&](uint32_t k) { return sim_reg_read(dev.bus, 0x848000 + 2 * k, 2); };
    auto chroma = [&](uint32_t k) { return sim_reg_read(dev.bus, 0x84B000 + 2 * k, 2); };
    EXPECT_EQ(luma(0), 0x07FFu);     // EAV
    EXPECT_EQ(chroma(3), 0x0674u);
    // The low ten bits are the transmitted word and the bits above them the tag. 0x41 has an even
    // number of ones and becomes 0x241; 0x02 has an odd number and becomes 0x102. The checksum
    // adds the low nine bits from 0x241 on: 0x041 + 0x005 + 0x102 + 0x110 + 0x120 = 0x378, which
    // keeps 0x178. Its bit 9 is the inverse of bit 8, here 0.
    const uint32_t packet[] = {0x2000, 0x23FF, 0x23FF, 0x2641, 0x2E05, 0x3102, 0x3510, 0x3520, 0x3978};
    for (uint32_t i = 0; i < 9; i++)
        EXPECT_EQ(luma(8 + i), packet[i]) << "packet word " << i;
    EXPECT_EQ(chroma(8), 0x3E00u);   // blanking
    // SAV takes the last four words before the active part: 2200 - 1920 - 4 = 276, and the active
    // words begin at 280.
    EXPECT_EQ(luma(276), 0x07FFu);   // SAV
    EXPECT_EQ(luma(279), 0x0600u);
    EXPECT_EQ(luma(280), 0x0058u);   // active
    EXPECT_EQ(chroma(280), 0x0200u);
    // SD: the serial stream in both buffers, SAV at serial word 2 (L - A) - 4.
    ASSERT_EQ(sim_command(dev, "dumpline 0 sd 858 720 0x41 0x05"), "ok");
    // 2 * (858 - 720) - 4 = 272. This reads window 0's second buffer, while the packet words below
    // are read from its first.
    EXPECT_EQ(sim_reg_read(dev.bus, 0x845000 + 2 * 272, 2), 0x07FFu);
    EXPECT_EQ(sim_reg_read(dev.bus, 0x842000 + 2 * 13, 2), 0x3200u);  // DC 0, parity
    // Without data words the sum is 0x041 + 0x005 + 0x000 = 0x046. Bit 8 is 0, so bit 9 is 1,
    // giving 0x246 under the checksum tag.
    EXPECT_EQ(sim_reg_read(dev.bus, 0x842000 + 2 * 14, 2), 0x3A46u);  // checksum
    EXPECT_EQ(sim_command(dev, "dumpline 4 hd 2200 1920 1 2"), "error bad window \"4\"");
    EXPECT_EQ(sim_command(dev, "dumpline 0 hd 9000 1920 1 2"), "error bad total \"9000\"");
}

// A bank becomes ready when the last three writes to its register were 1, 0, 1. The notready
// command delays this by a number of further writes of 1, or for good.
TEST_F(UsbioSim, DisplayBankResetsReadReadyAfterTheirPulse)
{
    const auto write = [this](uint32_t addr, uint8_t v) {
        feed(head(USBIO_REC_WRITE, USBIO_REC_BUS, addr, 2) + bytes{0, v});
    };
    // Ready is bit 0 of the same register that takes the reset writes, so the answer has to come
    // from the bank's state and not from the value last written.
    const auto ready = [this](uint32_t addr) { return sim_reg_answer(dev, addr, 2) & 1; };
    const auto pulse = [&](uint32_t addr) {
        for (uint8_t v : {1, 0, 1})
            write(addr, v);
    };
    EXPECT_EQ(ready(0x870010), 0u) << "not ready before a reset";
    pulse(0x870010);
    EXPECT_EQ(ready(0x870010), 1u);
    write(0x870010, 0);
    EXPECT_EQ(ready(0x870010), 0u) << "a 0 holds the bank in reset";
    // With the write above, the register has now seen 1, 0, 1, 0, 0, 1. The last three are 0, 0,
    // 1, so the bank stays in reset.
    write(0x870010, 0);
    write(0x870010, 1);
    EXPECT_EQ(ready(0x870010), 0u) << "0, 0, 1 is no pulse";

    ASSERT_EQ(sim_command(dev, "notready 1 2"), "ok");
    ASSERT_EQ(sim_command(dev, "notready 3 never"), "ok");
    pulse(0x878010);
    pulse(0x868010);
    // Each round checks before it writes, so bank 1 is seen not ready after no further write and
    // after one. The second write makes it ready.
    for (int more : {0, 1}) {
        EXPECT_EQ(ready(0x878010), 0u) << more << " more writes";
        write(0x878010, 1);
        write(0x868010, 1);
    }
    EXPECT_EQ(ready(0x878010), 1u) << "ready after two more writes of 1";
    for (int k = 0; k < 10; k++)
        write(0x868010, 1);
    EXPECT_EQ(ready(0x868010), 0u) << "never ready";
    // The delay was used up by the pulse before, so this one makes the bank ready at once.
    pulse(0x878010);
    EXPECT_EQ(ready(0x878010), 1u) << "the wait was for one pulse";
    // This bank has had no pulse at all, so the pulses to the others must not have reached it.
    EXPECT_EQ(ready(0x860010), 0u);
}

TEST_F(UsbioSim, BatteryBackedMemorySurvivesARestart)
{
    const bytes data = pattern(13472, 5);
    feed(head(USBIO_REC_WRITE, USBIO_REC_BUS, USBIO_BUS_SRAM + 0x100, (uint32_t)data.size()) + data);
    // Closing comes before the file is read, so that what is compared is the state a stopped
    // simulator leaves behind.
    sim_sram_close(dev.bus);

    std::ifstream file(sram_path, std::ios::binary);
    bytes stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(stored.size(), USBIO_SRAM_SIZE);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), stored.begin() + 0x100));

    // A second device on the same file plays the restarted simulator. It shares no memory with the
    // first, so the data can only come from the file.
    sim_dev again;
    ASSERT_TRUE(sim_sram_open(again.bus, sram_path));
    bytes back(data.size());
    sim_bus_read(again.bus, USBIO_BUS_SRAM + 0x100, back.data(), back.size());
    EXPECT_EQ(back, data);
    sim_sram_close(again.bus);
    // TearDown closes this device's memory once more, so it has to be open again by then.
    ASSERT_TRUE(sim_sram_open(dev.bus, sram_path));
}

// The sub-CPU's firmware load: the replies to each step, in order.
TEST(SimUpdate, AnswersEachStepAndRefusesABadCheckByte)
{
    struct Case {
        const char *what;
        uint8_t check_delta;  // added to the right check byte
        bytes replies;
    };
    // The replies agree up to the third. The fourth answers the check byte: 0xAA goes on, 0xEE
    // refuses, and nothing follows the refusal.
    const Case cases[] = {
        {"good writer", 0, {0xAA, 0xAA, 0xAA, 0xAA, 0x06, 0xAA, 0xAA, 0xAA, 0xAA, 0x55}},
        {"bad check byte", 1, {0xAA, 0xAA, 0xAA, 0xEE}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim_update u;
        const bytes writer = pattern(300, 3);
        // Eight bits are enough, since the check byte only has to bring the total to 0 modulo 256.
        // A delta of 1 leaves a total of 1.
        uint8_t sum = 0;
        for (uint8_t b : writer)
            sum += b;
        // The last two bytes are the writer's length with the high byte first: 0x012C = 300. The
        // firmware's length further down is 0x0BB8 = 3000.
        bytes in = {0x55, 0x09, 0x60, 0x01, 0x01, 0x01, 0x2C};
        in = in + writer + bytes{(uint8_t)(0x100 - sum + c.check_delta)};
        // The firmware is sent only after a good writer, because the refused case ends at its
        // check byte.
        if (!c.check_delta)
            in = in + bytes{0x3A, 0x00, 0x00, 0x0B, 0xB8} + pattern(3000, 5);  // 3000 bytes: three blocks
        sim_update_feed(u, in.data(), in.size());
        bytes replies;
        for (const bytes &r : u.replies) {
            ASSERT_EQ(r.size(), 1u);
            replies.push_back(r[0]);
        }
        EXPECT_EQ(replies, c.replies);
    }
}

// ---- SDI units ------------------------------------------------------------

TEST_F(UsbioSim, SdiUnitsStartFromTheirPowerOnRegistersAndReadBackWrites)
{
    struct Case {
        const char *unit;
        int slot;
    };
    const Case cases[] = {{"sdi", 0}, {"3g-sdi", 1}, {"sdi", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        // Slot 0 starts at 0x880000 and each slot takes 0x40000, so slot 3 is at 0x940000.
        const uint32_t base = USBIO_BUS_IMAGE + 0x80000 + 0x40000 * c.slot;
        // Goes in before the plug command, so a unit that kept old register contents would show
        // 0xBEEF in its select register.
        sim_reg_write(dev.bus, base + 0x004, 2, 0xBEEF);  // left from a unit plugged before
        ASSERT_EQ(sim_command(dev, "slot " + std::to_string(c.slot) + " " + c.unit), "ok");
        EXPECT_EQ(sim_reg_answer(dev, base + 0x082, 2), 0x0001u) << "unit version";
        EXPECT_EQ(sim_reg_answer(dev, base + 0x002, 2), 0x0000u) << "control";
        EXPECT_EQ(sim_reg_answer(dev, base + 0x004, 2), 0x0000u) << "select, fresh";
        // A read-modify-write sees its own write.
        feed(head(USBIO_REC_WRITE, USBIO_REC_BUS, base + 0x004, 2) + bytes{0x01, 0x1C});
        feed(head(USBIO_REC_READ, USBIO_REC_BUS, base + 0x004, 2));
        const auto p = packets();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0][2], 0x01);
        EXPECT_EQ(p[0][3], 0x1C);
    }
    // An empty slot keeps nothing of the unit.
    ASSERT_EQ(sim_command(dev, "slot 0 empty"), "ok");
    EXPECT_EQ(sim_command(dev, "get 0x880082 2"), "ok 0x0000");
}

// The request is written at the block's start and ready is read 4 bytes on. A hold hides ready but
// does not drop the request, so releasing the hold shows it without a new write.
TEST_F(UsbioSim, LipSyncReadyFollowsTheRequestUnlessHeld)
{
    ASSERT_EQ(sim_command(dev, "slot 2 sdi"), "ok");
    const uint32_t block = 0x900000 + 0x5C00;  // slot 2, link B
    auto request = [&](uint8_t bit) { feed(head(USBIO_REC_WRITE, USBIO_REC_BUS, block, 2) + bytes{0x00, bit}); };
    EXPECT_EQ(sim_reg_answer(dev, block + 4, 2), 0u);
    request(1);
    EXPECT_EQ(sim_reg_answer(dev, block + 4, 2), 1u) << "ready right after the request";
    ASSERT_EQ(sim_command(dev, "lipsync 2 B hold"), "ok");
    EXPECT_EQ(sim_reg_answer(dev, block + 4, 2), 0u);
    request(1);
    EXPECT_EQ(sim_reg_answer(dev, block + 4, 2), 0u) << "held clear";
    ASSERT_EQ(sim_command(dev, "lipsync 2 B ready"), "ok");
    EXPECT_EQ(sim_reg_answer(dev, block + 4, 2), 1u) << "the pending request";
    request(0);
    EXPECT_EQ(sim_reg_answer(dev, block + 4, 2), 0u);

    ASSERT_EQ(sim_command(dev, "lipsync 2 B 3 -2 562"), "ok");
    EXPECT_EQ(sim_command(dev, "get 0x905C98 2"), "ok 0xFFFE");
    EXPECT_EQ(sim_command(dev, "get 0x905C9A 2"), "ok 0x0232");
    EXPECT_EQ(sim_command(dev, "get 0x905C9C 2"), "ok 0x0001") << "detected";
    EXPECT_EQ(sim_command(dev, "get 0x901218 2"), "ok 0x0008") << "channel 3 present";
}

// A time code applies to the words sent after it. Each tc line followed by words adds an entry
// that pairs the time with the byte address of the first of those words.
TEST_F(UsbioSim, AribCaptureRingsFillAndAResetEmptiesThem)
{
    ASSERT_EQ(sim_command(dev, "slot 1 sdi"), "ok");
    const uint32_t base = 0x800000 + 0xC0000;  // slot 1
    ASSERT_EQ(sim_command(dev, "arib 1 B tc 10:00:00:00"), "ok");
    ASSERT_EQ(sim_command(dev, "arib 1 B words 210C 0130 4121"), "ok");
    ASSERT_EQ(sim_command(dev, "arib 1 B tc 23:59:59:29"), "ok");
    ASSERT_EQ(sim_command(dev, "arib 1 B words 8053"), "ok");
    // Link B: the data ring at 0x32000, its pointer the last word's byte address.
    EXPECT_EQ(sim_command(dev, "mem " + std::to_string(base + 0x32000) + " 8"), "ok 0C21300121415380");
    // Four words take the byte addresses 0, 2, 4 and 6, so the pointer stands at 6, on the last
    // word and not behind it.
    EXPECT_EQ(sim_reg_read(dev.bus, base + 0x30806, 2), 6u);
    // Entries 1 and 2: time code low, high, the byte address of their word.
    const uint32_t tc = base + 0x33080;
    // An entry is three words, 6 bytes, and the first one used is entry 1 at offset 6. Its time
    // 10:00:00:00 splits into the low word 0x0000 (seconds and frames) and the high word 0x1000
    // (hours and minutes).
    EXPECT_EQ(sim_reg_read(dev.bus, tc + 6, 2), 0x0000u);
    EXPECT_EQ(sim_reg_read(dev.bus, tc + 8, 2), 0x1000u);
    EXPECT_EQ(sim_reg_read(dev.bus, tc + 10, 2), 0u);
    EXPECT_EQ(sim_reg_read(dev.bus, tc + 12, 2), 0x5929u);
    EXPECT_EQ(sim_reg_read(dev.bus, tc + 14, 2), 0x2359u);
    // Entry 2 holds 23:59:59:29 as 0x5929 and 0x2359. Its address is 6, because three words went
    // in before the new time code.
    EXPECT_EQ(sim_reg_read(dev.bus, tc + 16, 2), 6u);
    // The entry pointer is a byte offset too: entry 2 * 6 = 12.
    EXPECT_EQ(sim_reg_read(dev.bus, base + 0x30808, 2), 12u);
    EXPECT_EQ(sim_reg_read(dev.bus, base + 0x30006, 2), 0u) << "link A untouched";
    // Capture control 2 (reset) on link B empties its rings.
    feed(head(USBIO_REC_WRITE, USBIO_REC_BUS, base + 0x30802, 2) + bytes{0x00, 0x02});
    EXPECT_EQ(sim_reg_read(dev.bus, base + 0x30806, 2), 0u);
    EXPECT_EQ(sim_reg_read(dev.bus, base + 0x30808, 2), 0u);
    // The capture takes words again right after the reset without another control write, and the
    // first one overwrites the old word at address 0.
    ASSERT_EQ(sim_command(dev, "arib 1 B words 0130"), "ok");
    EXPECT_EQ(sim_reg_read(dev.bus, base + 0x32000, 2), 0x0130u) << "written from the ring's start again";
    const struct {
        const char *line, *reply;
    } errors[] = {
        {"arib 4 A words 1", "error bad slot \"4\""},
        {"arib 0 C words 1", "error bad link \"C\""},
        {"arib 0 A words 12345", "error bad word \"12345\""},
        {"arib 0 A tc 24:00:00:00", "error tc takes HH:MM:SS:FF"},
        {"arib 0 A tc 10:00:00:30", "error tc takes HH:MM:SS:FF"},
        {"arib 0 A drcs", "error arib takes tc HH:MM:SS:FF or words HEX..."},
    };
    for (const auto &e : errors)
        EXPECT_EQ(sim_command(dev, e.line), e.reply) << e.line;
}

// All three reads arrive in a single feed, so the parser has to split them and keep their answers
// in order.
TEST_F(UsbioSim, EachReadIsAnsweredOnceInTheOrderAsked)
{
    ASSERT_EQ(sim_command(dev, "slot 1 sdi"), "ok");
    sim_reg_write(dev.bus, 0x8C0004, 2, 0x011C);
    // Two register reads around a block read of 70 bytes (two packets).
    feed(head(USBIO_REC_READ, USBIO_REC_BUS, 0x8C0082, 2) + head(USBIO_REC_READ, USBIO_REC_BUS, 0x8C0000, 70) +
         head(USBIO_REC_READ, USBIO_REC_BUS, 0x8C0004, 2));
    const auto p = packets();
    // One packet for each register read and two for the 70 bytes of the block (62 + 8), so the
    // last register's answer is packet 3.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(usbio_get_be(p[0].data() + 2, 2), 0x0001u);
    // The block starts at 0x8C0000, so its byte 4 is the low byte of register 0x8C0004, which the
    // register read below returns high byte first.
    EXPECT_EQ(p[1][2 + 4], 0x1C) << "the block holds the registers in the instrument's order";
    EXPECT_EQ(usbio_get_be(p[3].data() + 2, 2), 0x011Cu);
}

TEST_F(UsbioSim, LinkCommandSetsTheStatusAndPayloadWordsOfALink)
{
    ASSERT_EQ(sim_command(dev, "slot 2 3g-sdi"), "ok");
    ASSERT_EQ(sim_command(dev, "link 2 A 0xA982 0x89CA 0x0001"), "ok");
    ASSERT_EQ(sim_command(dev, "link 2 B 0x3000"), "ok");
    // Each slot area holds two link records of 124 bytes, link A's first.
    const uint8_t *a = dev.ivl + 2 * USBIO_IVL_SLOT_AREA, *b = a + 124;
    EXPECT_EQ(a[0], 10) << "the type code stays";
    // Link A has its flags in byte 3 and link B in byte 2 of its own record. Here 0xA982 counts as
    // locked and 0x3000 does not, which shows in the flag byte.
    EXPECT_EQ(a[3], 0x11) << "link A: full record, locked";
    EXPECT_EQ(usbio_get_be(a + 4, 2), 0xA982u);
    uint16_t p12, p34;
    // The payload words are compared in the host's own byte order, unlike the status word, which
    // is stored high byte first. memcpy also avoids an unaligned 16-bit access.
    memcpy(&p12, a + 36, 2);
    memcpy(&p34, a + 38, 2);
    EXPECT_EQ(p12, 0x89CA);
    EXPECT_EQ(p34, 0x0001);
    EXPECT_EQ(b[2], 0x01) << "link B: full record, not locked";
    EXPECT_EQ(usbio_get_be(b + 4, 2), 0x3000u);
    for (const char *bad : {"link 4 A 0", "link 0 C 0", "link 0 A 0x10000", "link 0 A"})
        EXPECT_EQ(sim_command(dev, bad).compare(0, 5, "error"), 0) << bad;
}

// Data word n of a link lies at record word n + 2, where c_core takes it
// for 0x1100 + 2n (link A) or 0x1200 + 2n (link B).
TEST_F(UsbioSim, LinkDataWordsGoBehindTheStatusWord)
{
    ASSERT_EQ(sim_command(dev, "slot 0 sdi"), "ok");
    // Three values from word 4 on go to words 4, 5 and 6.
    ASSERT_EQ(sim_command(dev, "link 0 A 0xA900 data 4 0x0020 0 0x0011"), "ok");
    ASSERT_EQ(sim_command(dev, "link 0 B data 59 0xBEEF"), "ok");
    const uint8_t *a = dev.ivl, *b = a + 124;
    EXPECT_EQ(a[3], 0x11) << "with a status word the flag byte is set as before";
    EXPECT_EQ(usbio_get_be(a + 4, 2), 0xA900u);
    EXPECT_EQ(usbio_get_be(a + 4 + 2 * 4, 2), 0x0020u) << "word 4: errors";
    EXPECT_EQ(usbio_get_be(a + 4 + 2 * 5, 2), 0u);
    EXPECT_EQ(usbio_get_be(a + 4 + 2 * 6, 2), 0x0011u) << "word 6: video errors";
    EXPECT_EQ(usbio_get_be(b + 4 + 2 * 59, 2), 0xBEEFu) << "the last data word, last in the record";
    EXPECT_EQ(b[2], 0) << "data words alone leave the flag byte";

    // A later data command changes just the words it names, so a test can clear an error count
    // without setting the link up again.
    ASSERT_EQ(sim_command(dev, "link 0 A data 4 0"), "ok");
    EXPECT_EQ(usbio_get_be(a + 4, 2), 0xA900u) << "data words alone leave the status word";
    EXPECT_EQ(usbio_get_be(a + 4 + 2 * 4, 2), 0u);
    // Word 60 lies past the record, and three values from 58 would reach it. A data part may
    // follow a status word but not payload words.
    for (const char *bad : {"link 0 A data", "link 0 A data 4", "link 0 A data 60 1", "link 0 A data 58 1 2 3",
                            "link 0 A data 4 0x10000", "link 0 A 1 2 data 4 0", "link 0 A data x 1"})
        EXPECT_EQ(sim_command(dev, bad).compare(0, 5, "error"), 0) << bad;
}

}  // namespace
