// Start-up helpers and the loaders' refusals, on c_core's state with private
// queues (no helper answers: register reads time out quickly).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <sys/msg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "c_core_cpuif.h"
#include "c_core_init.h"
#include "c_core_usbio.h"
#include "core_fixture.h"
#include "ipc_msg.h"

namespace {

TEST(MacParse, ReadsUpperAndLowerCaseAndOnlyBytesRead)
{
    struct Case {
        std::string text;
        int len;
        bool found;
        uint8_t mac[6];
    };
    const std::string line = "eth0      Link encap:Ethernet  HWaddr 02:00:5E:10:0A:3C  ";
    const std::string lower = "eth0      Link encap:Ethernet  HWaddr 00:1b:fc:a0:0d:ef  ";
    const size_t hw = line.find("HW");
    const Case cases[] = {
        {line, (int)line.size(), true, {0x02, 0x00, 0x5E, 0x10, 0x0A, 0x3C}},
        {lower, (int)lower.size(), true, {0x00, 0x1B, 0xFC, 0xA0, 0x0D, 0xEF}},
        // The last digit is the 24th character from "HW": one byte short finds nothing.
        {line, (int)hw + 23, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {line, (int)hw + 24, true, {0x02, 0x00, 0x5E, 0x10, 0x0A, 0x3C}},
        {"no address here", 15, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // Digits that are not hexadecimal, or pairs not set apart by ":", are no address.
        {"HWaddr 02:00:5E:10:0A:3G  ", 26, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"HWaddr 02:00:5E:10:0A: C  ", 26, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"HWaddr 02-00-5E-10-0A-3C  ", 26, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"HWaddr N/A  HWaddr 02:00:5E:10:0A:3C  ", 38, true, {0x02, 0x00, 0x5E, 0x10, 0x0A, 0x3C}},
        {"", -1, false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case &c : cases) {
        uint8_t mac[6];
        EXPECT_EQ(c_core_mac_parse(c.text.c_str(), c.len, mac), c.found) << c.text << " " << c.len;
        EXPECT_EQ(0, memcmp(mac, c.mac, 6)) << c.text << " " << c.len;
    }
}

TEST(BoardIds, VirtualIdsAndFlashByteOrder)
{
    const int16_t ids[][2] = {{0x10A, 0x101}, {0x309, 0x204}, {0x00B, 0x204}, {0x022, 5},
                              {0x105, 5},     {0x001, 1},     {0x106, 0x106}, {831, 831}};
    for (const auto &c : ids)
        EXPECT_EQ(c_core_virtual_id(c[0]), c[1]) << std::hex << c[0];
    EXPECT_EQ(chg_sb(0x06), 0x60);
    EXPECT_EQ(chg_sb(0xC7), 0xE3);
    EXPECT_EQ(chg_sb(0x02), 0x40);
}

// c_core's state plus the staging segment; commands sent to the output
// helper can be looked at on its (private) queue.
class Loader : public CoreMemory {
protected:
    void SetUp() override
    {
        CoreMemory::SetUp();
        staging.assign(SHMSIZE_ALTERA_CONF, 0);
        manage.shmaddr_altera_conf = staging.data();
    }
    // Commands sent to the output helper, by code.
    std::vector<int> codes()
    {
        std::vector<int> v;
        IO_SND_MSG_ST m;
        while (msg_receive(manage.msgid_usbio, m, IPC_NOWAIT) > 0)
            v.push_back(m.usbio_message);
        return v;
    }
    static bool has(const std::vector<int> &v, int code) { return std::find(v.begin(), v.end(), code) != v.end(); }
    std::vector<uint8_t> staging;
};

void write_file(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

TEST_F(Loader, FlashImageOverTheFlashSizeIsRefusedBeforeTheErase)
{
    write_file("/mnt/cfg/KT3470_U701.rpd", std::vector<uint8_t>(FLASH_SIZE + 1, 0x5A));
    EXPECT_EQ(SRunner(CONF_NO_FLASH), -1);
    EXPECT_FALSE(has(codes(), USBIO_BLK_WRITE_CONF));  // no flash command at all
    EXPECT_EQ(manage.iio_04_bak & 0xF9, 0xF1);         // configuration register back to idle
    unlink("/mnt/cfg/KT3470_U701.rpd");
}

TEST_F(Loader, EyeProgramSectionLongerThanTheStagingAreaIsRefused)
{
    // Header, then a section of 0x100002 bytes for load address 0x1000.
    std::vector<uint8_t> file(8, 0);
    const uint8_t section[] = {0x00, 0x10, 0x00, 0x02, 0x00, 0x00, 0x10, 0x00};
    file.insert(file.end(), section, section + 8);
    file.resize(file.size() + 0x100002, 0xA5);
    write_file("/mnt/cfg/KT34SER02_U300.bin", file);
    EXPECT_EQ(c_core_dsp_conf(CONF_NO_SLOT1, 0x0004), -1);
    EXPECT_FALSE(has(codes(), USBIO_BLK_WRITE_CONF));
    EXPECT_EQ(staging[SHMSIZE_ALTERA_CONF - 1], 0);
    unlink("/mnt/cfg/KT34SER02_U300.bin");
}

TEST_F(Loader, EyeProgramLinesComeInTheOrderOfTheLoad)
{
    // A program of a header only: the load fails after the unit's reset.
    write_file("/mnt/cfg/KT34SER02_U300_R10.bin", std::vector<uint8_t>(8, 0));
    for (short id : {0x0009, 0x000B}) {
        testing::internal::CaptureStdout();
        c_core_dsp_conf(CONF_NO_SLOT1, id);
        const std::string out = testing::internal::GetCapturedStdout();
        const size_t banner = out.find("(1) DSP config SER0"), conf = out.find("c_core_dsp_conf["),
                     reset = out.find(id == 0x0009 ? "(2) config EYE BOARD RESET" : "(2) config 3G-EYE BOARD RESET");
        ASSERT_NE(banner, std::string::npos) << out;
        EXPECT_LT(banner, conf) << out;
        EXPECT_LT(conf, reset) << out;
        EXPECT_NE(reset, std::string::npos) << out;
    }
    unlink("/mnt/cfg/KT34SER02_U300_R10.bin");
}

TEST_F(Loader, APersistenceUpdateLeavesAlonePositionsOfNoWindow)
{
    last_mem->lstPanel.displayMultiSel = 1;  // one window on the whole screen
    last_mem->lstPanel.displayNo = 32767;    // stored unchecked while write-back was off
    EXPECT_EQ(c_core_ctrl_persistence(1), 0);
    EXPECT_TRUE(codes().empty());
    last_mem->lstPanel.displayNo = 2;
    EXPECT_EQ(c_core_ctrl_persistence(1), 0);
    EXPECT_TRUE(has(codes(), USBIO_REG_WRITE));
}

TEST_F(Loader, NetinfoLinkDoesNotRedirectTheInterfaceListing)
{
    // A link planted at the fixed name must not make root write elsewhere.
    unlink("/tmp/netinfo");
    unlink("/tmp/elsewhere");
    ASSERT_EQ(symlink("/tmp/elsewhere", "/tmp/netinfo"), 0);
    c_core_get_mac();
    EXPECT_NE(access("/tmp/elsewhere", F_OK), 0);
    const uint8_t expected[6] = {0x02, 0x00, 0x5E, 0x10, 0x0A, 0x3C};  // the sandbox's ifconfig
    EXPECT_EQ(0, memcmp(manage.comm->macAddr, expected, 6));
}

TEST_F(Loader, SubCpuWriterTooLargeForItsSizeFieldIsNotAnnounced)
{
    // The sub-CPU's update node: a terminal whose other end answers 0xAA.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master) | unlockpt(master), 0);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);  // keeps the terminal's settings
    termios t;
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    unlink("/work/usbupdt_Control");
    ASSERT_EQ(symlink(ptsname(master), "/work/usbupdt_Control"), 0);
    write_file("/work/writer.bin", std::vector<uint8_t>(0x10000, 1));
    setenv("C_CORE_SECOND_MS", "1", 1);

    std::vector<uint8_t> received;
    std::thread sub_cpu([&] {
        uint8_t b[256];
        for (int replies = 0; replies < 2;) {
            pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 3000) <= 0)
                return;
            ssize_t n = read(master, b, sizeof b);
            if (n <= 0)
                return;
            received.insert(received.end(), b, b + n);
            // START after 0x55, CLK after 0x09 0x60 0x01 0x01.
            if ((received.size() == 1 && b[0] == 0x55) || received.size() == 5) {
                const uint8_t ok = 0xAA;
                ASSERT_EQ(write(master, &ok, 1), 1);
                replies++;
            }
        }
        // Anything sent after the clock set-up would be the size.
        pollfd p = {master, POLLIN, 0};
        while (poll(&p, 1, 300) > 0) {
            ssize_t n = read(master, b, sizeof b);
            if (n <= 0)
                break;
            received.insert(received.end(), b, b + n);
        }
    });
    EXPECT_EQ(c_core_sub_cpu_conf(), -1);
    sub_cpu.join();
    const std::vector<uint8_t> expected = {0x55, 0x09, 0x60, 0x01, 0x01};
    EXPECT_EQ(received, expected);
    close(slave);
    close(master);
    unlink("/work/usbupdt_Control");
}

} // namespace
