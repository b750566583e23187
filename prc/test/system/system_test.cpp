// Clock, network, fan and display power, on c_core's state inside the
// sandbox: the files land in its state directory, the tools are its
// recording stand-ins, and the fan registers sit behind a fake register space.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "c_core_act0_ctl_sys.h"
#include "fake_units.h"
#include "full_medium.h"
#include "process_support.h"
#include "test_wait.h"

namespace {

using process_support::command_log;

// A missing file and an empty one both come back as "", so a case that must tell them apart also
// has to stat() the path.
std::string read_file(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The temporary stream truncates whatever was there and closes at the end of the statement, so the
// text is in the file before the next call under test runs.
void write_file(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

// Output and exit status of a command line run here, in the sandbox.
std::string run(const std::string &command, int *status)
{
    std::string out;
    // Standard error is folded into the pipe so that a failing tool's message shows up in the text
    // a test prints. The status handed back is pclose()'s raw wait status, where 0 means a normal
    // exit with code 0.
    FILE *p = popen((command + " 2>&1").c_str(), "r");
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    *status = pclose(p);
    return out;
}

// The numbers go in dotted order, so 192, 168, 0, 1 puts 192 in dst[0]. Taking int spares the
// callers a cast on each literal.
void set4(int16_t dst[4], int a, int b, int c, int d)
{
    dst[0] = (int16_t)a;
    dst[1] = (int16_t)b;
    dst[2] = (int16_t)c;
    dst[3] = (int16_t)d;
}

// Fixture for the cases that work on c_core's state. Each case gets its own trap queue and
// remembers where the shared command log stood, so that traps() and logged() answer for this case
// alone.
class System : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        // IPC_PRIVATE gives a new, empty queue each time. System V queues outlive the process that
        // made them, which is why TearDown removes it explicitly.
        manage.msgid_snmptrap = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_snmptrap, 0);
        // Opening for append creates the file where it is missing and leaves the content of an
        // existing one alone.
        std::ofstream("/etc/sensors.conf", std::ios::app);  // a case may have removed it
        unlink((process_support::state_dir() + "/sensors.board").c_str());  // the tool's own reading
        // Taken last, so commands logged during the base set-up do not count as the case's own.
        log_start = command_log().size();
    }
    void TearDown() override
    {
        msgctl(manage.msgid_snmptrap, IPC_RMID, nullptr);
        FakeUnits::TearDown();
    }
    T_SYSTEM &sys() { return last_mem->lstSystem; }
    // Direct bus registers as the fake register space keys them.
    static uint32_t direct(uint32_t a) { return a - IO_BUS_IMAGE; }
    // The command log's lines since the case began.
    std::vector<std::string> case_log()
    {
        const auto log = command_log();
        // The min() keeps the range valid if the log is now shorter than at the start: with
        // log_start 12 and 3 lines left, the result is empty instead of an iterator past the end.
        return {log.begin() + (std::ptrdiff_t)std::min(log_start, log.size()), log.end()};
    }
    bool logged(const std::string &line)
    {
        // The comparison is on the whole line, so a command with one more argument or other
        // spacing does not count as found.
        const auto log = case_log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Waits for a line of a command c_core started in the background.
    bool logged_soon(const std::string &line)
    {
        // logged() reads the log afresh on each try, which is what lets a line written later by
        // another process be seen.
        return test_wait::until([&] { return logged(line); }, std::chrono::seconds(60));
    }
    // Messages waiting in the trap queue. IPC_STAT only looks and takes none out, so callers
    // compare a reading before the call with one after it.
    int traps()
    {
        msqid_ds ds;
        msgctl(manage.msgid_snmptrap, IPC_STAT, &ds);
        return (int)ds.msg_qnum;
    }

private:
    // Index of the first command log line that belongs to the running case.
    size_t log_start = 0;
};

TEST_F(System, StaticAddressWritesFilesThatIfupdownAccepts)
{
    // 1 chooses the static address, 0 in the next case chooses DHCP.
    sys().etherSelect = 1;
    set4(sys().etherIp, 192, 168, 0, 1);
    set4(sys().etherMask, 255, 255, 255, 0);
    set4(sys().etherGateway, 192, 168, 0, 254);
    ASSERT_EQ(network_set(), 0);

    const std::string interfaces = read_file("/etc/network/interfaces");
    EXPECT_EQ(interfaces, "auto lo\n"
                          "iface lo inet loopback\n"
                          "auto eth0\n"
                          "iface eth0 inet static\n"
                          "      address 192.168.0.1\n"
                          "      netmask 255.255.255.0\n"
                          "      network 192.168.0.0\n"
                          "      broadcast 192.168.0.255\n"
                          "      gateway 192.168.0.254\n"
                          "#     dns-nameservers 0.0.0.0\n");
    int status;
    // ifupdown's own parser reads the file back, so the case also proves that the syntax is
    // accepted and not just that the text equals the literal above.
    const std::string parsed = run("ifquery -i /etc/network/interfaces eth0", &status);
    EXPECT_EQ(status, 0) << parsed;
    for (const char *line : {"address: 192.168.0.1\n", "netmask: 255.255.255.0\n", "network: 192.168.0.0\n",
                             "broadcast: 192.168.0.255\n", "gateway: 192.168.0.254\n"})
        EXPECT_NE(parsed.find(line), std::string::npos) << line << parsed;
    EXPECT_EQ(run("ifquery -i /etc/network/interfaces --list", &status), "lo\neth0\n");

    // The host name follows the model: KT3470 here, KT6210 in the cases that set model to 1. The
    // same name goes into /etc/hosts beside the address.
    EXPECT_EQ(read_file("/etc/hostname"), "KT3470\n");
    EXPECT_EQ(read_file("/etc/hosts"), "127.0.0.1       localhost\n192.168.0.1   KT3470\n");
    EXPECT_TRUE(logged_soon("/etc/init.d/networking restart"));
    EXPECT_TRUE(logged_soon("/etc/init.d/boa start"));
}

TEST_F(System, DhcpClearsTheLeaseAndTakesItOverFromTheLeaseFile)
{
    manage.comm->model = 1;
    sys().etherSelect = 0;
    // A leftover lease address, planted so that the zero checked below can only come from
    // network_set() clearing it.
    set4(sys().etherDhcpIp, 1, 2, 3, 4);
    ASSERT_EQ(network_set(), 0);
    EXPECT_NE(read_file("/etc/network/interfaces").find("auto eth0\niface eth0 inet dhcp\n"), std::string::npos);
    EXPECT_EQ(sys().etherDhcpIp[0], 0);
    EXPECT_EQ(read_file("/etc/hostname"), "KT6210\n");

    struct Case {
        const char *lease;
        int ip3, mask3, gw3;
    } cases[] = {
        {"lease {\n  fixed-address 10.0.0.7;\n  option subnet-mask 255.255.255.0;\n  option routers 10.0.0.1;\n}\n", 7, 0, 1},
        // The router line before the address line is never looked at again.
        {"  option routers 10.0.0.1;\n  fixed-address 10.0.0.8;\n  option subnet-mask 255.255.0.0;\n", 8, 0, 9},
        // An unended last line is not examined.
        {"  fixed-address 10.0.0.6;\n  option subnet-mask 255.255.255.128;\n  option routers 10.0.0.2;", 6, 128, 9},
        // Numbers without their terminators, or above 255, do not match.
        {"  fixed-address 10.0.0.5\n  fixed-address 10.0.0.256;\n  fixed-address 10.0.0.4;\n", 4, 128, 9},
    };
    for (const Case &c : cases) {
        // Only the gateway is reset between cases. The mask carries over: the fourth lease has no
        // mask line, and the 128 expected there is the one the third lease left, so the order of
        // the cases matters.
        set4(sys().etherDhcpGateway, 9, 9, 9, 9);
        write_file("/var/run/dhclient.eth0.leases", c.lease);
        EXPECT_EQ(dhcp_result_set(), 0);
        EXPECT_EQ(sys().etherDhcpIp[3], c.ip3) << c.lease;
        EXPECT_EQ(sys().etherDhcpMask[3], c.mask3) << c.lease;
        EXPECT_EQ(sys().etherDhcpGateway[3], c.gw3) << c.lease;
    }
    // An address line with 5000 digits must match nothing, and the good line after it must still
    // be recognised, giving 5.
    std::string longline = "  fixed-address 10.0.0.";
    longline += std::string(5000, '1') + ";\n  fixed-address 10.0.0.5;\n";
    write_file("/var/run/dhclient.eth0.leases", longline);
    dhcp_result_set();
    EXPECT_EQ(sys().etherDhcpIp[3], 5);
    EXPECT_EQ(read_file("/etc/hosts"), "127.0.0.1       localhost\n10.0.0.5   KT6210\n");
    struct stat st;
    // The file has to exist and be empty; read_file() would return "" for a missing one as well.
    EXPECT_EQ(stat("/var/etc/resolv.conf", &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(System, DateSetRecordsTheClockCommandsAndLeavesTheClock)
{
    // The real clock is compared with this at the end. Had the date command truly run, the clock
    // would stand in 2008 and the difference would be far above 60 seconds.
    const time_t before = time(nullptr);
    sys().dateYear = 2008;
    sys().dateMonth = 7;
    sys().dateDay = 15;
    sys().dateHour = 9;
    sys().dateMinute = 30;
    sys().dateSecond = 0;
    const std::string out = printed([] { EXPECT_EQ(date_set(), 0); });
    EXPECT_EQ(out, "year = 2008\nmonth = 7\nday = 15\nhour = 9\nmin = 30\nsec = 0\n");
    // Looked up without waiting, so date must have run by the time date_set() returns; hwclock is
    // started in the background and gets the waiting check.
    EXPECT_TRUE(logged("date -s 07/15 09:30:00 2008"));
    EXPECT_TRUE(logged_soon("hwclock --systohc --localtime"));
    EXPECT_LT(std::abs(time(nullptr) - before), 60);

    // An unchecked date word never reaches the command line.
    sys().dateMonth = 13;
    printed([] { EXPECT_EQ(date_set(), -1); });
    const auto log = case_log();
    // rfind() from position 0 is a prefix test. The one match is the valid date set above, so the
    // refused month 13 added no command.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string &l) { return l.rfind("date ", 0) == 0; }), 1);
}

TEST_F(System, TimeServerScriptIsRootsOnlyAndTheZoneLinkFollowsTheIndex)
{
    sys().etherTimeServerSelect = 1;
    set4(sys().etherTimeServerIp, 127, 0, 0, 1);
    NtpCronMake();
    EXPECT_EQ(read_file("/var/root/ntpdate.cron"), "#!/bin/sh\n"
                                                   "/usr/sbin/ntpdate -b 127.0.0.1 > /dev/null 2>&1\n"
                                                   "RETVAL=$?\n"
                                                   "if [ $RETVAL -eq 0 ]; then\n"
                                                   "\t/sbin/hwclock --systohc --localtime\n"
                                                   "\trm -f /var/root/TimeServerError\n"
                                                   "else\n"
                                                   "\ttouch /var/root/TimeServerError\n"
                                                   "fi\n");
    struct stat st;
    ASSERT_EQ(stat("/var/root/ntpdate.cron", &st), 0);
    // The 07777 mask drops the file type bits but keeps setuid, setgid and sticky, so a stray
    // special bit would fail the check too.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // No working copy under the .new name may remain once the script is in place.
    EXPECT_NE(access("/var/root/ntpdate.cron.new", F_OK), 0);

    // The index runs from 0 to 24 and the number in the zone name is 12 minus the index: 0 gives
    // +12, 12 gives +0 and 21 gives -9. The Etc names carry the inverted POSIX sign, so GMT-9 is
    // nine hours ahead of UTC.
    const struct {
        int16_t zone;
        const char *file;
    } zones[] = {{0, "GMT+12"}, {12, "GMT+0"}, {13, "GMT-1"}, {21, "GMT-9"}, {24, "GMT-12"}};
    char link[256];
    for (const auto &z : zones) {
        sys().etherTimeZone = z.zone;
        NtpExec();
        // readlink() writes no terminator, so the string is built from the returned length. The
        // ASSERT stops a failed call, whose -1 would turn into a huge size.
        const ssize_t n = readlink("/var/etc/localtime", link, sizeof link - 1);
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::string(link, (size_t)n), std::string("/usr/share/zoneinfo/Etc/") + z.file);
    }
    EXPECT_TRUE(logged_soon("ntpdate -b 127.0.0.1"));

    // A zone out of range leaves the link; an address out of range, or no
    // time server, leaves the script empty and the zone at Asia/Tokyo.
    sys().etherTimeZone = 25;
    // 25 is the first index past the table, and the link must still be the GMT-12 that the last
    // turn of the loop left.
    printed([] { NtpExec(); });
    EXPECT_EQ(std::string(link, (size_t)readlink("/var/etc/localtime", link, sizeof link)),
              "/usr/share/zoneinfo/Etc/GMT-12");
    sys().etherTimeServerIp[2] = 300;
    printed([] { NtpCronMake(); });
    EXPECT_EQ(read_file("/var/root/ntpdate.cron"), "");
    // The address is made valid again below, so from here the switched-off server alone decides.
    // The zone index is still the refused 25, yet the link moves to Asia/Tokyo: without a time
    // server the index plays no part.
    sys().etherTimeServerSelect = 0;
    sys().etherTimeServerIp[2] = 0;
    NtpCronMake();
    NtpExec();
    EXPECT_EQ(read_file("/var/root/ntpdate.cron"), "");
    EXPECT_EQ(std::string(link, (size_t)readlink("/var/etc/localtime", link, sizeof link)),
              "/usr/share/zoneinfo/Asia/Tokyo");
}

// ---- files that cannot be written ---------------------------------------------------

// A folder that takes no new file (no write permission: the sandbox's root
// has no capability that passes over it) until the destructor gives its
// mode back; its files can still be rewritten in place.
struct ClosedFolder {
    explicit ClosedFolder(const char *folder) : path(folder)
    {
        struct stat st;
        EXPECT_EQ(stat(path, &st), 0) << path;
        // The permission bits are saved before the folder is closed; they are what the destructor
        // puts back.
        mode = st.st_mode & 07777;
        // 0555 leaves listing and passing through allowed and takes away only the right to add,
        // rename or remove entries.
        EXPECT_EQ(chmod(path, 0555), 0) << path;
    }
    // Being in the destructor, this also runs when an ASSERT leaves the test early, so later cases
    // do not find the folder closed.
    ~ClosedFolder() { chmod(path, mode); }
    // Borrowed, not copied: the string has to outlive the object, as the literal passed below
    // does.
    const char *path;
    mode_t mode = 0755;
};

// The names in a folder.
std::vector<std::string> names_in(const char *folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened yields an empty list, not an error.
    if (DIR *d = opendir(folder)) {
        while (const dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir() promises no order, so the names are sorted to let two listings be compared with
    // ==.
    std::sort(names.begin(), names.end());
    return names;
}

// The network files and the time-server script are each written whole or
// the write fails: the function says so (-1, or its line), the old file
// stays as it was, nothing half-written is left beside it, and the steps
// after the failed file are not taken. With room again each is written.
TEST_F(System, ANetworkFileThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    manage.comm->model = 1;  // the host name a write would change
    sys().etherSelect = 1;
    set4(sys().etherIp, 10, 1, 2, 3);
    set4(sys().etherMask, 255, 0, 0, 0);
    const std::string oldInterfaces = "auto lo\niface lo inet loopback\n", oldHostname = "KT3470\n",
                      oldHosts = "127.0.0.1       localhost\n192.168.0.1   KT3470\n";
    // Puts back all three files in their old state, with contents that differ from what
    // network_set() would write, so a kept file can be told from a rewritten one.
    const auto old_files = [&] {
        write_file("/etc/network/interfaces", oldInterfaces);
        write_file("/etc/hostname", oldHostname);
        write_file("/etc/hosts", oldHosts);
    };

    // Has to come before the file system is filled, while these writes still find room.
    old_files();
    {
        full_medium::Filler full("/etc/network", 1u << 20);
        ASSERT_FALSE(full.path.empty());
        EXPECT_EQ(network_set(), -1) << "the interfaces file on a full file system";
        EXPECT_EQ(read_file("/etc/network/interfaces"), oldInterfaces);
        // Besides the filler only the old file may be there; a third name would be a half-written
        // copy.
        EXPECT_EQ(names_in("/etc/network"), (std::vector<std::string>{"filler", "interfaces"}));
        EXPECT_EQ(read_file("/etc/hostname"), oldHostname) << "the steps after it are not taken";
        EXPECT_EQ(read_file("/etc/hosts"), oldHosts);
    }
    {
        // Listed before the folder is closed, as the reference for the check that neither failed
        // call left a new name behind.
        const std::vector<std::string> etc = names_in("/etc");
        ClosedFolder closed("/etc");
        // The interfaces file is written this time, as its folder has room again and is not the
        // closed one. The host name needs no new file, so /etc/hosts is the first step that fails.
        EXPECT_EQ(network_set(), -1) << "/etc/hosts in a folder that takes no new file";
        EXPECT_EQ(read_file("/etc/hosts"), oldHosts);
        EXPECT_EQ(read_file("/etc/hostname"), "KT6210\n") << "rewritten in place before it";
        // An address found nowhere else in the case, so /etc/hosts would visibly change if
        // dhcp_result_set() wrote it.
        set4(sys().etherDhcpIp, 10, 9, 8, 7);
        printed([] { EXPECT_EQ(dhcp_result_set(), -1) << "the DHCP address's /etc/hosts"; });
        EXPECT_EQ(read_file("/etc/hosts"), oldHosts);
        EXPECT_EQ(names_in("/etc"), etc);
    }
    EXPECT_EQ(network_set(), 0) << "with room again";
    EXPECT_EQ(read_file("/etc/network/interfaces").find("      address 10.1.2.3\n") != std::string::npos, true);
    EXPECT_EQ(read_file("/etc/hosts"), "127.0.0.1       localhost\n10.1.2.3   KT6210\n");

    sys().etherTimeServerSelect = 1;
    set4(sys().etherTimeServerIp, 127, 0, 0, 1);
    const std::string oldScript = "#!/bin/sh\n/usr/sbin/ntpdate -b 127.0.0.9 > /dev/null 2>&1\n";
    write_file("/var/root/ntpdate.cron", oldScript);
    {
        full_medium::Filler full("/var/root", 1u << 20);
        ASSERT_FALSE(full.path.empty());
        EXPECT_EQ(printed([] { NtpCronMake(); }), "NtpCronMake: /var/root/ntpdate.cron not written\n");
        EXPECT_EQ(read_file("/var/root/ntpdate.cron"), oldScript);
        EXPECT_EQ(names_in("/var/root"), (std::vector<std::string>{"filler", "ntpdate.cron"}));
    }
    EXPECT_EQ(printed([] { NtpCronMake(); }), "");
    EXPECT_NE(read_file("/var/root/ntpdate.cron").find("ntpdate -b 127.0.0.1 "), std::string::npos);
}

TEST(FanDuty, FollowsTheBoardTemperature)
{
    // The duty is twice the degrees above 25, held between 2 and 98 percent: 50.0 gives 2 * 25 =
    // 50 and 74.0 gives 98, while 75.0 would give 100 and is cut to 98, and 24.9 is raised to 2.
    const struct {
        float temp;
        int duty;
    } cases[] = {{24.9f, 2}, {25.0f, 2}, {26.0f, 2}, {50.0f, 50}, {74.0f, 98}, {75.0f, 98}, {76.0f, 98}};
    for (const auto &c : cases)
        EXPECT_EQ(fan_duty(c.temp), c.duty) << c.temp;
}

TEST(SensorParse, TakesTheTwoTemperaturesOrFails)
{
    // The bytes \302\260 are the degree sign in UTF-8. Octal escapes end after three digits,
    // whereas a hex escape would swallow the C that follows. The zeros in the failing rows are
    // fillers, as the values are compared only when the result is 0.
    const struct {
        std::string text;
        int result;
        float mb, cpu;
    } cases[] = {
        {"chip\nAdapter: ISA adapter\nM/B Temp:    +35.0\302\260C  (high)\nCPU Temp:    +40.5\302\260C  (high)\n", 0, 35.0f,
         40.5f},
        {"chip\nAdapter\nM/B Temp: -5.0 x\nCPU Temp: 77 y\n", 0, -5.0f, 77.0f},
        {"chip\nAdapter: ISA adapter\nM/B Temp:    +35.0\302\260C  (high)\n", -1, 0, 0},  // one value only
        {"chip\nAdapter\nM/B Temp: " + std::string(300, '1') + " x\nCPU Temp: 7 y\n", -1, 0, 0},
        {"", -1, 0, 0},
        // A value that is not a number, whole, is a failed read.
        {"chip\nAdapter\nM/B Temp:    N/A  (high)\nCPU Temp:    +40.5\302\260C  (high)\n", -1, 0, 0},
        {"chip\nAdapter\nM/B Temp: nan x\nCPU Temp: 7 y\n", -1, 0, 0},
        {"chip\nAdapter\nM/B Temp: +35.0\302\260C x\nCPU Temp: N/A y\n", -1, 0, 0},
        {"chip\nAdapter\nM/B Temp: 35abc x\nCPU Temp: 7 y\n", -1, 0, 0},
        {"chip\nAdapter\nM/B Temp: inf x\nCPU Temp: 7 y\n", -1, 0, 0},
        {"chip\nAdapter\nM/B Temp: 1e3 x\nCPU Temp: 7 y\n", -1, 0, 0},
        {"chip\nAdapter\nM/B Temp: + x\nCPU Temp: 7 y\n", -1, 0, 0},
        {"chip\nAdapter\nM/B Temp: \302\260C x\nCPU Temp: 7 y\n", -1, 0, 0},
        {"chip\nAdapter\nM/B Temp: 71.5 x\nCPU Temp: .5\302\260C y\n", 0, 71.5f, 0.5f},
    };
    for (const auto &c : cases) {
        // The stream reads straight from the string's own buffer, so the text must stay alive
        // until fclose(). The cast drops const, but mode "r" writes nothing.
        FILE *f = fmemopen((void *)c.text.data(), c.text.size(), "r");
        float mb = 0, cpu = 0;
        EXPECT_EQ(parse_cpu_temp(f, &mb, &cpu), c.result) << c.text;
        fclose(f);
        if (c.result == 0) {
            EXPECT_FLOAT_EQ(mb, c.mb);
            EXPECT_FLOAT_EQ(cpu, c.cpu);
        }
    }
}

TEST_F(System, FanStatusNamesTheStoppedFanAndDrivesTheDuty)
{
    // Above 5 a fan counts as running, below 5 as stopped. Status 1 names the second fan, 2 the
    // first and 3 both: 100 and 4 give 1, 4 and 6 give 2. A 5 on either side gives 3, even when
    // the other fan runs.
    const struct {
        uint16_t fan1, fan2;
        int16_t status;
    } cases[] = {
        {100, 100, 0}, {6, 6, 0}, {100, 4, 1}, {4, 6, 2}, {0, 0, 3},
        // A reading of exactly 5 is neither running nor stopped.
        {6, 5, 3}, {5, 6, 3}, {5, 5, 3},
    };
    for (const auto &c : cases) {
        set(direct(0xFFC084), c.fan1);
        set(direct(0xFFC086), c.fan2);
        const int before = traps();
        const std::string out = printed([] { EXPECT_EQ(fan_status(), 0); });
        EXPECT_EQ(manage.comm->fanStatus, c.status) << c.fan1 << " " << c.fan2;
        // One trap for each call that finds an alarm, also when the status is the same as in the
        // call before, as in the last four cases.
        EXPECT_EQ(traps() - before, c.status ? 1 : 0);
        // The sensor stand-in reads 35.0 degrees: duty 20, register 80;
        // a fan alarm runs the fan at 98 %.
        EXPECT_EQ(manage.comm->cpuTemp, 35);
        // The register takes 100 minus the duty, so a smaller value drives the fan harder.
        EXPECT_EQ(values(take_writes(), direct(0xFFC002)), std::vector<uint16_t>{uint16_t(c.status ? 2 : 80)});
        EXPECT_EQ(out, c.status ? "TEMP=35.0C  PWM=98% (2 - 98%) [FAN ALARM !!] \n" : "");
    }
    // Without the sensor configuration the temperature reads 999 and the
    // duty stays.
    unlink("/etc/sensors.conf");
    set(direct(0xFFC086), 100);
    EXPECT_EQ(printed([] { fan_status(); }), "ERROR!:[ Temperature Sensor on CPU Board ]\n");
    EXPECT_EQ(manage.comm->cpuTemp, 999);
    EXPECT_TRUE(values(take_writes(), direct(0xFFC002)).empty());
    // A tachometer that does not answer skips the cycle.
    leave_unanswered(direct(0xFFC084));
    EXPECT_EQ(printed([] { EXPECT_EQ(fan_status(), -1); }).find("ERROR!:fan_status()\n") != std::string::npos, true);
}

// The sensor tool's board temperature as it prints it: a reading that is
// not a number leaves the fan at the duty it has and reads 999.
TEST_F(System, ABoardTemperatureThatIsNoNumberKeepsTheDutyAndReads999)
{
    // The readout drops the fraction while the duty uses it: 71.5 gives 2 * 46.5 = 93 and register
    // 7, where 71 would have given 92. 24.0 falls below the range and gets the minimum duty of 2.
    const struct {
        std::string text;
        int16_t readout;
        int duty_register;  // -1: not written
    } cases[] = {
        {"71.5", 71, 100 - 93},
        {"N/A", 999, -1},
        {"nan", 999, -1},
        {"", 999, -1},
        {"+71.5\302\260C", 71, 100 - 93},
        {"+24.0\302\260C", 24, 100 - 2},
    };
    const std::string board = process_support::state_dir() + "/sensors.board";
    for (const auto &c : cases) {
        write_file(board, c.text + "\n");
        // The readout is zeroed and the recorded writes are dropped, so a result left by the turn
        // before cannot pass for this one's.
        manage.comm->cpuTemp = 0;
        take_writes();
        const std::string out = printed([] { EXPECT_EQ(fan_control(), 0); });
        EXPECT_EQ(manage.comm->cpuTemp, c.readout) << c.text;
        const std::vector<uint16_t> duty = values(take_writes(), direct(0xFFC002));
        if (c.duty_register < 0) {
            EXPECT_TRUE(duty.empty()) << c.text;
            EXPECT_EQ(out, "ERROR!:[ Temperature Sensor on CPU Board ]\n") << c.text;
        } else {
            EXPECT_EQ(duty, std::vector<uint16_t>{uint16_t(c.duty_register)}) << c.text;
        }
    }
}

TEST_F(System, DisplayPowerPictureMenuAndWaveformWindows)
{
    msqid_ds ds;
    // Counts the records waiting in the key queue without taking them out, hence the before and
    // after readings below.
    auto key_records = [&] {
        msgctl(manage.msgid_usbkey, IPC_STAT, &ds);
        return (int)ds.msg_qnum;
    };
    // Selections 1, 2 and 3 have the limits 300, 1800 and 3600, and reaching the limit is enough:
    // 299 sends nothing, 300 sends one record. Selection 0 never sends, however high the counter
    // is.
    const struct {
        int16_t sel;
        int counter;
        int records;
    } cases[] = {{0, 5000, 0}, {1, 299, 0}, {1, 300, 1}, {1, 400, 1}, {2, 1799, 0}, {2, 1800, 1}, {3, 3600, 1}};
    for (const auto &c : cases) {
        sys().displayAutoOff = c.sel;
        manage.lcd_auto_off_counter = c.counter;
        const int before = key_records();
        lcd_auto_off_check();
        EXPECT_EQ(key_records() - before, c.records) << c.sel << " " << c.counter;
        if (c.records) {
            // A counter past its limit is brought back to the limit and not to zero: 400 under
            // selection 1 becomes 300.
            EXPECT_EQ(manage.lcd_auto_off_counter, c.sel == 1 ? 300 : c.sel == 2 ? 1800 : 3600);
        }
    }
    lcd_auto_off_init();
    EXPECT_EQ(manage.lcd_auto_off_counter, 0);

    // Full-size pictures hide the picture-mode menu area (display control
    // bit 6 clear), others show it.
    set(0x14, 0x41);
    // Bit 6 is 0x40, so clearing it turns 0x41 into 0x01 and setting it gives 0x41 again; bit 0
    // has to come through both calls unchanged.
    last_mem->lstPanel.displayFullSize = 1;
    picture_menu_off();
    EXPECT_EQ(values(take_writes(), 0x14), std::vector<uint16_t>{0x01});
    last_mem->lstPanel.displayFullSize = 0;
    picture_menu_off();
    EXPECT_EQ(values(take_writes(), 0x14), std::vector<uint16_t>{0x41});

    // Windows in mode 0 are the ones flagged and counted: modes 0, 1, 0, 3 give the flags 1, 0, 1,
    // 0 and a count of 2.
    const int16_t modes[4] = {0, 1, 0, 3};
    for (int w = 0; w < 4; w++)
        last_mem->lstPresetData[w].pstDisplay.mode = modes[w];
    c_core_disp_4y_wfm();
    EXPECT_EQ(manage.count_4y_wfm, 2);
    EXPECT_EQ(std::vector<uint16_t>(manage.disp_4y_wfm, manage.disp_4y_wfm + 4), (std::vector<uint16_t>{1, 0, 1, 0}));
}

} // namespace
