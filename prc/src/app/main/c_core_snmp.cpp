/*
 * Builds the SNMP agent's configuration, puts it and the saved state in place, starts the agent,
 * and queues trap requests for a separate sender. Values from the settings file pass a check
 * before they replace the defaults; the resulting struct and the trap settings in last_mem become
 * the configuration text. snmp_init runs this path and also adds the addresses to the text fields
 * in the shared control area. Trap requests are independent of it and share only a drop counter
 * and a queue-full flag.
 */
#include "c_core_snmp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "c_core.h"
#include "c_core_init_conf.h"
#include "file_replace.h"
#include "ipc_msg.h"

namespace {

// A community goes into the agent's configuration as one word.
bool usable_community(const std::string &v)
{
    if (v.empty() || v.size() > 32)
        return false;
    // The unsigned type matters: isgraph on a negative char is undefined. Quotes and '#' are
    // refused because they have a meaning of their own in the agent's configuration.
    for (unsigned char c : v)
        if (!isgraph(c) || c == '"' || c == '#')
            return false;
    return true;
}

bool usable_enterprise(const std::string &v)
{
    return !v.empty() && v.size() <= 10 && v.find_first_not_of("0123456789") == std::string::npos;
}

// "%d" octets joined by ".".
std::string dotted(const int16_t octet[4])
{
    // Four int16_t values take at most 6 characters each ("-32768"), so with three dots and the
    // terminator 28 bytes suffice.
    char text[32];
    snprintf(text, sizeof text, "%d.%d.%d.%d", octet[0], octet[1], octet[2], octet[3]);
    return text;
}

// Adds behind the text already in the field and doesn't clear it. The result is cut to 31
// characters; a field without a terminator is left unchanged.
void append(char (&field)[32], const std::string &text)
{
    const size_t used = strnlen(field, sizeof field);
    snprintf(field + used, sizeof field - used, "%s", text.c_str());
}

} // namespace

std::string snmp_receiver_text(const int16_t octet[4])
{
    for (int i = 0; i < 4; i++)
        if (octet[i] != 0)
            return dotted(octet);
    return "";
}

SnmpAgentConfig snmp_agent_config(const char *path)
{
    SnmpAgentConfig cfg;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, value, extra;
        if (!(words >> key) || key[0] == '#')
            continue;
        words >> value;
        // A third word makes the line unusable, so "ro_community a b" keeps the current value. A
        // missing value leaves an empty string, which both checks refuse.
        const bool one_value = !(words >> extra);
        struct {
            const char *key;
            std::string *member;
            bool (*usable)(const std::string &);
        } const items[] = {
            {"ro_community", &cfg.ro_community, usable_community},
            {"rw_community", &cfg.rw_community, usable_community},
            {"enterprise", &cfg.enterprise, usable_enterprise},
        };
        bool known = false;
        for (const auto &item : items) {
            if (key != item.key)
                continue;
            known = true;
            // A later valid line for the same key replaces an earlier one, so the value kept here
            // may come from the file and not from the default.
            if (one_value && item.usable(value))
                *item.member = value;
            else
                printf("SNMP:%s: unusable %s, keeping %s\n", path, item.key, item.member->c_str());
        }
        if (!known)
            printf("SNMP:%s: unknown item %s\n", path, key.c_str());
    }
    return cfg;
}

std::string snmp_conf_text(const SnmpAgentConfig &cfg)
{
    const T_SNMP &s = last_mem->lstSnmp;
    const struct {
        const int16_t *octet;
        int16_t act;
    } receivers[] = {
        {s.snmpTrapIp1, s.snmpTrapIp1Act},
        {s.snmpTrapIp2, s.snmpTrapIp2Act},
        {s.snmpTrapIp3, s.snmpTrapIp3Act},
        {s.snmpTrapIp4, s.snmpTrapIp4Act},
    };
    std::string t;
    // An act value of 0 means enabled.
    for (const auto &r : receivers)
        if (r.act == 0 && !snmp_receiver_text(r.octet).empty())
            t += "trapsink " + dotted(r.octet) + "\n";
    const bool kt6210 = manage.comm->model == 1;
    t += "trapcommunity " + cfg.ro_community + "\n";
    t += std::string("sysdescr Korvane Electronics Corp. ") + (kt6210 ? "KT6210" : "KT3470") + "/SNMPv1 Agent\n";
    // With the default enterprise, model 1 gives 1.3.6.1.4.1.52716.12 and any other model ends in
    // .10.
    t += "sysobjectid 1.3.6.1.4.1." + cfg.enterprise + (kt6210 ? ".12" : ".10") + "\n";
    t += "sysservices 72\n";
    // The names readonly and readwrite tie these lines to the group lines below, so they must
    // change together.
    t += "com2sec readonly  default " + cfg.ro_community + "\n";
    t += "com2sec readwrite default " + cfg.rw_community + "\n";
    t += "group MyROGroup v1         readonly\n"
         "group MyROGroup v2c        readonly\n"
         "group MyROGroup usm        readonly\n"
         "group MyRWGroup v1         readwrite\n"
         "group MyRWGroup v2c        readwrite\n"
         "group MyRWGroup usm        readwrite\n"
         "view all    included  .1                               80\n"
         "view system included  .iso.org.dod.internet.mgmt.mib-2.system\n"
         "access MyROGroup \"\"      any       noauth    exact  all    none   none\n"
         "access MyRWGroup \"\"      any       noauth    exact  all    all    none\n";
    return t;
}

bool snmp_state_copy(const char *from, const char *to)
{
    const int fd = open(from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing source returns false without a message.
        if (errno != ENOENT)
            printf("SNMP:%s not copied (%s)\n", from, strerror(errno));
        return false;
    }
    std::string data;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[4096];
    // The whole file is read before the target is replaced, so a read error leaves the target as
    // it was. End of file ends the loop with ok still true.
    for (ssize_t n; ok && (n = read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            data.append(buf, (size_t)n);
    }
    close(fd);
    ok = ok && replace_file(to, data.data(), data.size(), 0600);
    if (!ok)
        printf("SNMP:%s not copied to %s (%s)\n", from, to, strerror(errno));
    return ok;
}

int snmp_conf_set(void)
{
    const std::string text = snmp_conf_text(snmp_agent_config());
    // Mode 0600 because the text holds the communities.
    if (!replace_file(SNMP_CONF_FILE, text.data(), text.size(), 0600)) {
        printf("ERROR!!:snmp_conf_set() %s (%s)\n", SNMP_CONF_FILE, strerror(errno));
        return -1;
    }
    // The result is ignored: without a saved state the call still succeeds.
    snmp_state_copy(SNMP_SAVED_STATE_FILE, SNMP_STATE_FILE);
    return 0;
}

unsigned long snmp_trap_dropped;
// Limits the message to one per full spell: three drops in a row add 3 to the counter but print
// one line.
static bool trap_queue_full;

void snmp_trap_reset(void)
{
    snmp_trap_dropped = 0;
    trap_queue_full = false;
}

void snmp_trap_request(uint16_t command)
{
    const SNMPTRAP_MSG_ST trap = {1, MSGID_START_OR_TRAP, command};
    if (msg_send(manage.msgid_snmptrap, trap, IPC_NOWAIT) == 0) {
        trap_queue_full = false;
        return;
    }
    // Only EAGAIN means a full queue; other errors change neither the counter nor the flag.
    if (errno != EAGAIN)
        return;
    snmp_trap_dropped++;
    if (!trap_queue_full)
        printf("trap queue full: request dropped\n");
    trap_queue_full = true;
}

void snmp_init(void)
{
    COMM_ST &c = *manage.comm;
    c.snmp_trap_pos = 0;
    c.snmp_trap_count = 0;
    const T_SNMP &s = last_mem->lstSnmp;
    append(c.snmpTrapAdrStrMe, dotted(last_mem->lstSystem.etherIp));
    append(c.snmpTrapAdrStr_1, snmp_receiver_text(s.snmpTrapIp1));
    append(c.snmpTrapAdrStr_2, snmp_receiver_text(s.snmpTrapIp2));
    append(c.snmpTrapAdrStr_3, snmp_receiver_text(s.snmpTrapIp3));
    append(c.snmpTrapAdrStr_4, snmp_receiver_text(s.snmpTrapIp4));
    // The files must be in place before the start script runs, as the agent reads them when it
    // starts.
    snmp_conf_set();
    snmp_state_copy(SNMP_SAVED_STATE_FILE, SNMP_STATE_FILE);
    const char *const start[] = {"/etc/init.d/snmpd", "start", nullptr};
    c_core_run(start);
    c_core_sleep(1);
}
