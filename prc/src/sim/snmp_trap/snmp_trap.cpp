// The outside SNMP trap sender's stand-in: takes c_core's trap requests off
// the trap queue (key id 14) and sends each as one SNMP v1 trap, through
// net-snmp's own snmptrap, to every enabled trap receiver. See README.md.

#include <arpa/inet.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command_line.h"
#include "comm.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "last_memory.h"

extern char **environ;

namespace {

const char *const AGENT_CONF = "/etc/snmp/snmpd.conf";

// The traps by request command: the specific trap number under the trap
// enterprise (the agent's base OID .2) and the name the log line gives.
struct TrapKind {
    uint16_t command;
    int specific;
    const char *name;
};
const TrapKind TRAPS[] = {
    {0xFFFF, 1, "error log"},
    {1, 2, "fan alarm"},
};
// Variables below the trap enterprise: .1.1 records since the last error
// log trap, .1.2 the time text of the newest, .1.3 the fan status.
const char *const VAR_RECORDS = ".1.1", *const VAR_TIME = ".1.2", *const VAR_FAN = ".1.3";

// What the sender takes from the agent's configuration c_core writes: the
// trap community and the base OID (sysobjectid without its model number).
struct AgentConf {
    std::string community, base;
};
AgentConf agent_conf()
{
    AgentConf a;
    std::ifstream in(AGENT_CONF);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, value;
        words >> key >> value;
        if (key == "trapcommunity")
            a.community = value;
        else if (key == "sysobjectid" && value.rfind('.') != std::string::npos)
            a.base = "." + value.substr(0, value.rfind('.'));
    }
    return a;
}

// A shared segment of c_core's, attached afresh for each request (c_core
// makes its segments anew at every start).
struct Segment {
    explicit Segment(int key_id) : at(shmat_key(key_id)) {}
    ~Segment()
    {
        if (at)
            shmdt(at);
    }
    static uint8_t *shmat_key(int key_id)
    {
        const int id = shmget(ftok(IPC_KEY_FILE, key_id), 0, 0);
        void *p = id < 0 ? (void *)-1 : shmat(id, nullptr, 0);
        return p == (void *)-1 ? nullptr : static_cast<uint8_t *>(p);
    }
    uint8_t *at;
};

// A dotted IPv4 address in a 32-byte text field, or "".
std::string address(const char (&field)[32])
{
    const std::string text(field, strnlen(field, sizeof field));
    in_addr a;
    return inet_pton(AF_INET, text.c_str(), &a) == 1 ? text : "";
}

// The enabled receivers: switch 0 in the store, address as c_core publishes it.
std::vector<std::string> receivers(const COMM_ST &c, const LAST_MEMORY_ST &m)
{
    const struct {
        int16_t act;
        const char (&text)[32];
    } rows[] = {
        {m.lstSnmp.snmpTrapIp1Act, c.snmpTrapAdrStr_1},
        {m.lstSnmp.snmpTrapIp2Act, c.snmpTrapAdrStr_2},
        {m.lstSnmp.snmpTrapIp3Act, c.snmpTrapAdrStr_3},
        {m.lstSnmp.snmpTrapIp4Act, c.snmpTrapAdrStr_4},
    };
    std::vector<std::string> to;
    for (const auto &r : rows)
        if (r.act == 0 && !address(r.text).empty())
            to.push_back(address(r.text));
    return to;
}

// Runs snmptrap (no shell); whether it succeeded.
bool run(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The variables of an error log trap, or none when nothing was logged
// since the last one; takes the records off the ring.
std::vector<std::string> error_log_vars(COMM_ST &c, const std::string &base)
{
    if (c.snmp_trap_semaphore != 0)
        return {};  // c_core is writing a record: the next pass takes it
    const uint32_t end = c.tErrorCountSnmp.logCount % SNMP_LOG_COUNT, pos = c.snmp_trap_pos % SNMP_LOG_COUNT;
    if (end == pos)
        return {};
    const uint32_t count = (end + SNMP_LOG_COUNT - pos) % SNMP_LOG_COUNT;
    const T_ERROR_DETECT &newest = c.tErrorDetectLogSnmp[(end + SNMP_LOG_COUNT - 1) % SNMP_LOG_COUNT];
    c.snmp_trap_pos = end;
    return {base + VAR_RECORDS, "i", std::to_string(count), base + VAR_TIME, "s",
            std::string(newest.time, strnlen(newest.time, sizeof newest.time))};
}

void send(const TrapKind &kind)
{
    Segment comm(SHMKEY_COMM), last(SHMKEY_LAST_PRESET);
    if (!comm.at || !last.at) {
        printf("snmp_trap: %s request: no c_core segments\n", kind.name);
        return;
    }
    COMM_ST &c = *reinterpret_cast<COMM_ST *>(comm.at);
    const LAST_MEMORY_ST &m = *reinterpret_cast<const LAST_MEMORY_ST *>(last.at + SHM_BLOCK_HEADER);
    const AgentConf agent = agent_conf();
    if (agent.community.empty() || agent.base.empty()) {
        printf("snmp_trap: %s request: no trap community or object id in %s\n", kind.name, AGENT_CONF);
        return;
    }
    const std::string enterprise = agent.base + ".2";
    std::vector<std::string> vars;
    if (kind.command == 0xFFFF) {
        vars = error_log_vars(c, enterprise);
        if (vars.empty())
            return;
    } else {
        vars = {enterprise + VAR_FAN, "i", std::to_string(c.fanStatus)};
    }
    const std::string me = address(c.snmpTrapAdrStrMe).empty() ? "0.0.0.0" : address(c.snmpTrapAdrStrMe);
    for (const std::string &to : receivers(c, m)) {
        std::vector<std::string> args = {"snmptrap", "-v1",          "-c", agent.community, to,
                                         enterprise, me,             "6",  std::to_string(kind.specific),
                                         ""};
        args.insert(args.end(), vars.begin(), vars.end());
        if (run(args)) {
            c.snmp_trap_count++;
            printf("snmp_trap: %s trap to %s\n", kind.name, to.c_str());
        } else {
            printf("snmp_trap: snmptrap failed: %s trap to %s\n", kind.name, to.c_str());
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    take_no_arguments(argc, argv,
                      "usage: snmp_trap\n"
                      "The trap sender's stand-in: sends c_core's trap requests as SNMP v1 traps\n"
                      "to the enabled trap receivers (README.md beside its source).\n"
                      "It takes no arguments; scripts/run starts it inside the sandbox.\n");
    setvbuf(stdout, nullptr, _IOLBF, 0);
    int queue = -1;
    bool ready = false;
    for (;;) {
        if (queue < 0) {
            // c_core makes the queue; it may not be there yet, or be made anew.
            queue = msgget(ftok(IPC_KEY_FILE, MSGKEY_SNMPTRAP), 0);
            if (queue < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            if (!ready)
                printf("snmp_trap: ready\n");
            ready = true;
        }
        SNMPTRAP_MSG_ST r;
        if (msg_receive(queue, r) < 0) {
            if (errno != EINTR)
                queue = -1;
            continue;
        }
        const TrapKind *kind = nullptr;
        for (const TrapKind &k : TRAPS)
            if (k.command == r.command)
                kind = &k;
        if (kind)
            send(*kind);
        else
            printf("snmp_trap: unknown request %u dropped\n", r.command);
    }
}
