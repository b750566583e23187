// What the sandbox gives a process test, seen from inside: ctest runs every
// case of this program in a sandbox of its own.
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process_support.h"
#include "test_wait.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "last_memory.h"

using namespace process_support;
using namespace std::chrono_literals;

using SandboxIpc = SandboxTest;
using SandboxPrivileges = SandboxTest;
using SandboxFiles = SandboxTest;
using SandboxStandIns = SandboxTest;
using UsbFileHelper = SandboxTest;
namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command and returns what it printed.
std::string shell_output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) {
            out.append(buf, n);
        }
        pclose(p);
    }
    return out;
}

std::string proc_status_field(const std::string& name)
{
    std::istringstream in(read_file("/proc/self/status"));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) == 0) {
            return line.substr(line.find_first_not_of(" \t", name.size() + 1));
        }
    }
    return "";
}

// Whether the two paths name one file, seen through an overlay or not (an
// overlay gives its files a device number of its own, but their inodes').
bool same_file(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_ino == sb.st_ino;
}

}  // namespace

TEST_F(SandboxIpc, NamespaceIsFreshAndQueuesHoldManyTicks)
{
    const ObjectCounts before = count_objects();
    EXPECT_EQ(before.queues, 0);
    EXPECT_EQ(before.segments, 0);
    EXPECT_EQ(before.semaphores, 0);
    EXPECT_EQ(read_file("/proc/sys/kernel/msgmnb"), "4194304\n");

    // A thousand 260-byte ticks (16 s of them) fit in one queue; the kernel's
    // default limit would refuse the 64th.
    const int q = msgget(ipc_key(1), IPC_CREAT | IPC_MODE);
    ASSERT_NE(q, -1);
    EXPECT_TRUE(queue_exists(1));
    struct {
        long type;
        char body[260];
    } tick{1, {}};
    int sent = 0;
    while (sent < 1000 && msgsnd(q, &tick, sizeof tick.body, IPC_NOWAIT) == 0) {
        ++sent;
    }
    EXPECT_EQ(sent, 1000);
    EXPECT_EQ(count_objects().queues, 1);
    EXPECT_TRUE(remove_queue(1));
    EXPECT_FALSE(queue_exists(1));
}

TEST_F(SandboxPrivileges, NoCapabilitiesAndNoWayToChangeTheHost)
{
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb"}) {
        EXPECT_EQ(proc_status_field(set), "0000000000000000") << set;
    }
    // Harmless even where it would succeed: it only changes what
    // Ctrl-Alt-Del does.
    errno = 0;
    EXPECT_EQ(reboot(RB_DISABLE_CAD), -1);
    EXPECT_EQ(errno, EPERM);

    // Opened for writing but never written, so that a failure leaves no mark
    // (/proc/sysrq-trigger only where the kernel has it).  The host's /etc
    // lies read-only under the state's: a write to /etc/passwd would land in
    // the state, while the host's own stays out of reach.
    const char* host_files[] = {"/proc/sys/kernel/msgmnb", "/proc/sys/kernel/hostname",
                                "/proc/sysrq-trigger", "/run/host/etc/passwd", "/usr/bin/env"};
    for (const char* path : host_files) {
        const int fd = open(path, O_WRONLY | O_APPEND);
        EXPECT_EQ(fd, -1) << path << " is writable";
        if (fd != -1) {
            close(fd);
        }
    }
    // Their read-only bindings keep the flags of /proc.
    for (const char* path : {"/proc/sys", "/proc/sysrq-trigger"}) {
        struct statvfs fs;
        if (statvfs(path, &fs) != 0) {
            continue;  // no such file on this kernel
        }
        const struct {
            unsigned long flag;
            const char* name;
        } flags[] = {{ST_RDONLY, "ro"}, {ST_NOSUID, "nosuid"}, {ST_NODEV, "nodev"}, {ST_NOEXEC, "noexec"}};
        for (const auto& f : flags) {
            EXPECT_TRUE(fs.f_flag & f.flag) << path << " is not " << f.name;
        }
    }
    const char* probe = "/usr/sandbox-probe";
    const int fd = open(probe, O_WRONLY | O_CREAT | O_EXCL, 0600);
    EXPECT_EQ(fd, -1) << probe << " could be created";
    if (fd != -1) {
        close(fd);
        unlink(probe);
    }
}

TEST_F(SandboxFiles, InstrumentPathsLandInTheStateDirectory)
{
    const std::string state = state_dir();
    ASSERT_FALSE(state.empty());
    // Each folder the instrument writes, and where its files land.
    const std::pair<std::string, std::string> folders[] = {
        {"/work", "/work"},       {"/tmp", "/tmp"},         {"/mnt/cfg", "/mnt/cfg"},
        {"/mnt/pst", "/mnt/pst"}, {"/mnt/ext", "/mnt/ext"}, {"/var/www", "/var/www"},
        {"/var/root", "/var/root"}, {"/var/etc", "/var/etc"}, {"/var/run", "/run"},
        {"/etc", "/etc"},         {"/etc/network", "/etc/network"}, {"/etc/snmp", "/etc/snmp"},
        {"/etc/init.d", "/etc/init.d"}, {"/var/lib/snmp", "/var/lib/snmp"}};
    for (const auto& [folder, kept] : folders) {
        const std::string path = folder + "/sandbox-probe";
        std::ofstream(path) << folder;
        EXPECT_EQ(read_file(state + kept + "/sandbox-probe"), folder)
            << path << " is not in the state directory";
        unlink(path.c_str());
    }
    for (const char* file : {"/etc/hostname", "/etc/hosts", "/etc/sensors.conf", "/etc/localtime",
                             "/etc/resolv.conf"}) {
        EXPECT_TRUE(same_file(file, state + file)) << file;
    }
    EXPECT_TRUE(same_file("/etc/localtime", state + "/var/etc/localtime"));

    // Every program keys its objects on the host name file, and the system
    // runs under that name.
    std::string name;
    std::ifstream("/etc/hostname") >> name;
    EXPECT_FALSE(name.empty());
    char uts[256] = {};
    gethostname(uts, sizeof uts - 1);
    EXPECT_EQ(name, uts);
    EXPECT_NE(ipc_key(1), -1);

    // The host's other files are there to read.
    EXPECT_NE(read_file("/etc/passwd").find("root:"), std::string::npos);
}

// A new state holds what a factory instrument holds: the battery-backed
// memory of a full initialisation and the model information file.
TEST_F(SandboxFiles, ANewStateStartsAsAFactoryInstrument)
{
    const std::string memory = read_file(state_dir() + "/sram.bin");
    EXPECT_EQ(memory, read_file(FACTORY_SRAM_PATH));
    EXPECT_EQ(memory.size(), sizeof(LAST_MEMORY_ST));
    EXPECT_NE(memory.find_first_not_of('\0'), std::string::npos);
    std::ifstream info("/work/model_info");
    std::string line;
    for (int i = 0; i < 4; i++)
        std::getline(info, line);
    EXPECT_EQ(line, "Version= 1.00a") << "the fourth line";
}

// The commands the instrument runs that would change the machine, and the
// line each leaves in the command log.
struct StandInCase {
    const char* command;
    const char* logged;
};
const StandInCase stand_in_cases[] = {
    {"reboot", "reboot"},
    {"rmmod ohci_hcd", "rmmod ohci_hcd"},
    {"insmod /work/usbupdt.ko", "insmod /work/usbupdt.ko"},
    {"hwclock --hctosys --localtime", "hwclock --hctosys --localtime"},
    {"/sbin/hwclock --systohc --localtime", "hwclock --systohc --localtime"},
    {"/usr/sbin/ntpdate -b 192.168.0.1 > /dev/null 2>&1", "ntpdate -b 192.168.0.1"},
    {"/usr/bin/sensors > /tmp/sensors_info", "sensors"},
    {"date -s \"07/15 09:30:00 2008\"", "date -s 07/15 09:30:00 2008"},
    {"mount -o remount,rw /mnt/cfg", "mount -o remount,rw /mnt/cfg"},
    {"/etc/init.d/networking restart", "/etc/init.d/networking restart"},
    {"/etc/init.d/boa start", "/etc/init.d/boa start"},
    {"ifconfig eth0 > /tmp/netinfo", "ifconfig eth0"},
    {"beep -f 3500 -l 100", "beep -f 3500 -l 100"},
    {"sysctl -w vm.overcommit_memory=2", "sysctl -w vm.overcommit_memory=2"},
    {"lilo -w -C /etc/lilo.conf_self_dual > /dev/null", "lilo -w -C /etc/lilo.conf_self_dual"},
    {"chvt 3", "chvt 3"},
};

TEST_F(SandboxStandIns, RecordWhatWouldChangeTheMachine)
{
    ASSERT_FALSE(state_dir().empty());
    std::vector<std::string> expected;
    for (const auto& c : stand_in_cases) {
        // Guard the host: run nothing that is not the stand-in.
        const std::string program = std::string(c.command).substr(0, std::string(c.command).find(' '));
        ASSERT_NE(shell_output("readlink -f \"$(command -v " + program + ")\"").find("/tools/standin"),
                  std::string::npos)
            << program << " is not the stand-in";
        EXPECT_EQ(system(c.command), 0) << c.command;
        expected.push_back(c.logged);
    }
    EXPECT_EQ(command_log(), expected);
}

// The SNMP agent's init script is logged like a stand-in but runs the real
// agent on the sandbox's own UDP 161, with the configuration in /etc/snmp.
TEST_F(SandboxStandIns, SnmpdStartsTheRealAgentOnTheSandboxNetwork)
{
    ASSERT_FALSE(state_dir().empty());
    std::ofstream("/etc/snmp/snmpd.conf") << "sysdescr sandbox agent\ncom2sec ro default pub\n"
                                             "group g v2c ro\nview all included .1\n"
                                             "access g \"\" any noauth exact all none none\n";
    ASSERT_EQ(system("/etc/init.d/snmpd start"), 0);
    EXPECT_EQ(shell_output("snmpget -v2c -c pub -Ov 127.0.0.1 .1.3.6.1.2.1.1.1.0 2>&1"),
              "STRING: \"sandbox agent\"\n");
    EXPECT_EQ(system("/etc/init.d/snmpd stop"), 0);
    EXPECT_EQ(command_log(), (std::vector<std::string>{"/etc/init.d/snmpd start", "/etc/init.d/snmpd stop"}));
}

TEST_F(SandboxStandIns, DateStillTellsTheTimeButSetsNothing)
{
    ASSERT_NE(shell_output("readlink -f \"$(command -v date)\"").find("/tools/standin"),
              std::string::npos);
    ASSERT_EQ(system("date -s \"07/15 09:30:00 2008\""), 0);
    ASSERT_EQ(system("date --set=2008-07-15"), 0);
    ASSERT_EQ(system("date 071509302008"), 0);
    const time_t now = time(nullptr);
    char year[8];
    strftime(year, sizeof year, "%Y\n", gmtime(&now));
    EXPECT_EQ(shell_output("date -u +%Y"), year);
    EXPECT_EQ(shell_output("date -u -d @0 +%Y"), "1970\n");
    EXPECT_EQ(command_log(), (std::vector<std::string>{"date -s 07/15 09:30:00 2008",
                                                       "date --set=2008-07-15",
                                                       "date 071509302008"}));
}

namespace {

USBFILE_MSG_ST usbfile_request(uint16_t command, uint16_t handle, uint16_t type, const char* name)
{
    USBFILE_MSG_ST m{};
    m.my_msg_type = 1;
    m.id = MSGID_TEXT_OR_IO;
    m.command = command;
    m.handle = handle;
    m.type = type;
    snprintf(m.filename, sizeof m.filename, "%s", name);
    return m;
}

}  // namespace

TEST_F(UsbFileHelper, AnswersEveryRequestInOrderWithAFailureAndEndsWithItsQueue)
{
    ASSERT_EQ(access("/work/usbfile", X_OK), 0) << "/work/usbfile is not in place";
    // The queues exist before the helper starts, as c_core creates them.
    const int inbox = msgget(ipc_key(MSGKEY_MAIN), IPC_CREAT | IPC_MODE);
    const int requests = msgget(ipc_key(MSGKEY_USBFILE), IPC_CREAT | IPC_MODE);
    ASSERT_NE(inbox, -1);
    ASSERT_NE(requests, -1);
    Child helper({"/work/usbfile"});

    const USBFILE_MSG_ST sent[] = {
        usbfile_request(0, 111, 0, "/mnt/ext/bmp/cap0001.bmp"),
        usbfile_request(0, 111, 1, "/mnt/ext/bmp/cap0001.bsg"),
        usbfile_request(1, 36, 1, "/mnt/ext/bmp/cap0001.bsg"),
    };
    for (const auto& m : sent) {
        ASSERT_EQ(msg_send(requests, m), 0);
    }
    for (const auto& m : sent) {
        USBFILE_MSG_ST reply{};
        ssize_t got = -1;
        test_wait::until([&] { return (got = msg_receive(inbox, reply, IPC_NOWAIT)) != -1; }, 60s);
        ASSERT_EQ(got, static_cast<ssize_t>(MSG_BODY_SIZE)) << "no reply to handle " << m.handle;
        EXPECT_EQ(reply.my_msg_type, 1);
        EXPECT_EQ(reply.id, MSGID_USBFILE);
        EXPECT_NE(reply.command, 0) << "a copy that did not happen reported success";
        EXPECT_EQ(reply.handle, m.handle);
    }
    EXPECT_EQ(command_log(), std::vector<std::string>{"/work/usbfile"});

    ASSERT_TRUE(remove_queue(MSGKEY_USBFILE));
    EXPECT_EQ(helper.wait_exit(60s), 0);
    EXPECT_TRUE(helper.lines().empty());
}
