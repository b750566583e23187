// The SNMP agent's extension: a pass_persist program of net-snmp's snmpd
// that serves the instrument's enterprise subtree by remote commands of
// message id 11 on c_core's inbox. See README.md.

#include "snmp_bridge.h"

#include <sys/ipc.h>
#include <sys/msg.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ipc_keys.h"
#include "ipc_msg.h"

namespace {

// The subtree below the base OID: each object names its command; `unit`
// (1..4) is the value word of the loudness commands, which take the unit in
// place of "?". Listed in OID order.
struct Object {
    const char *oid;  // below the base
    const char *command;
    bool writable;
    int unit;
};
const Object OBJECTS[] = {
    {"1.1.1", "SNMP:TRAP:ADR:1", true, 0},
    {"1.1.2", "SNMP:TRAP:ADR:2", true, 0},
    {"1.1.3", "SNMP:TRAP:ADR:3", true, 0},
    {"1.1.4", "SNMP:TRAP:ADR:4", true, 0},
    {"1.2.1", "SNMP:TRAP:ACT:1", true, 0},
    {"1.2.2", "SNMP:TRAP:ACT:2", true, 0},
    {"1.2.3", "SNMP:TRAP:ACT:3", true, 0},
    {"1.2.4", "SNMP:TRAP:ACT:4", true, 0},
    {"2.1", "SNMP:EYE:MON:AMPLITUDE", false, 0},
    {"2.2", "SNMP:EYE:MON:TR", false, 0},
    {"2.3", "SNMP:EYE:MON:TF", false, 0},
    {"2.4", "SNMP:EYE:MON:TJ:PS", false, 0},
    {"2.5", "SNMP:EYE:MON:TJ:UI", false, 0},
    {"2.6", "SNMP:EYE:MON:CJ:PS", false, 0},
    {"2.7", "SNMP:EYE:MON:CJ:UI", false, 0},
    {"2.8", "SNMP:EYE:MON:OVERSHOOT", false, 0},
    {"2.9", "SNMP:EYE:MON:UNDERSHOOT", false, 0},
    {"3.1", "SNMP:MAKE:LOG", true, 0},
    {"3.2", "SNMP:MAKE:DUMP", true, 0},
    {"3.3", "SNMP:MAKE:CAPTURE", true, 0},
    {"4.1.1", "AUDIO:LOUD:SHORTTERM:DATA:MAIN", false, 1},
    {"4.1.2", "AUDIO:LOUD:SHORTTERM:DATA:MAIN", false, 2},
    {"4.1.3", "AUDIO:LOUD:SHORTTERM:DATA:MAIN", false, 3},
    {"4.1.4", "AUDIO:LOUD:SHORTTERM:DATA:MAIN", false, 4},
    {"4.2.1", "AUDIO:LOUD:INTEGRATED:DATA:MAIN", false, 1},
    {"4.2.2", "AUDIO:LOUD:INTEGRATED:DATA:MAIN", false, 2},
    {"4.2.3", "AUDIO:LOUD:INTEGRATED:DATA:MAIN", false, 3},
    {"4.2.4", "AUDIO:LOUD:INTEGRATED:DATA:MAIN", false, 4},
};

// An error reply of c_core and the SNMP error of a set it refused.
struct SetError {
    const char *reply, *snmp;
};
const SetError SET_ERRORS[] = {
    {"ERR 1", "wrong-length"},
    {"ERR 2", "wrong-value"},
    {"ERR 3", "inconsistent-value"},
};

const size_t WORD_MAX = sizeof(((REM_MSG_UNI *)0)->multi[0]) - 1;
const int REPLY_TIMEOUT_S = 5;

std::vector<unsigned> numbers(const std::string &oid)
{
    std::vector<unsigned> n;
    size_t i = oid[0] == '.' ? 1 : 0;
    while (i < oid.size()) {
        size_t end = oid.find('.', i);
        if (end == std::string::npos)
            end = oid.size();
        n.push_back((unsigned)strtoul(oid.substr(i, end - i).c_str(), nullptr, 10));
        i = end + 1;
    }
    return n;
}

std::string base;  // the subtree's OID, with its leading dot
std::string full(const Object &o) { return base + "." + o.oid; }

const Object *exact(const std::string &oid)
{
    for (const Object &o : OBJECTS)
        if (numbers(full(o)) == numbers(oid))
            return &o;
    return nullptr;
}

const Object *next_after(const std::string &oid)
{
    const std::vector<unsigned> after = numbers(oid);
    for (const Object &o : OBJECTS)
        if (numbers(full(o)) > after)
            return &o;
    return nullptr;
}

// Sends {command, value} as an SNMP request and returns c_core's reply;
// false when there is none.
bool ask(const char *command, const std::string &value, std::string &reply)
{
    const int inbox = msgget(ftok(IPC_KEY_FILE, MSGKEY_MAIN), 0);
    const int replies = msgget(ftok(IPC_KEY_FILE, MSGKEY_SNMP), 0);
    if (inbox < 0 || replies < 0 || value.size() > WORD_MAX)
        return false;
    // c_core answers with the request's type: this program's own replies.
    const long type = getpid();
    MSG_ST stale;
    while (msg_receive(replies, stale, IPC_NOWAIT, type) >= 0) {
    }
    REM_MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.my_msg_type = type;
    m.id = MSGID_SNMP;
    snprintf(m.string.multi[0], sizeof m.string.multi[0], "%s", command);
    memcpy(m.string.multi[1], value.data(), value.size());
    strcpy(m.string.multi[2], REM_MSG_END);
    if (msg_send(inbox, m, 0, type) < 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(REPLY_TIMEOUT_S);
    MSG_ST r;
    while (std::chrono::steady_clock::now() < end) {
        if (msg_receive(replies, r, IPC_NOWAIT, type) >= 0) {
            r.temp[sizeof(r.temp) - 1] = 0;
            reply = r.temp;
            return true;
        }
        if (errno != ENOMSG)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool is_error(const std::string &reply) { return reply.rfind("ERR ", 0) == 0; }

// The answer of a get: the OID, its type and value; NONE when c_core has no value.
void answer_get(const Object *o, std::ostream &out)
{
    std::string reply;
    if (!o || !ask(o->command, o->unit ? std::to_string(o->unit) : "?", reply) || is_error(reply)) {
        out << "NONE\n";
        return;
    }
    out << full(*o) << "\nstring\n" << reply << "\n";
}

// The value of a set line ("string \"text\"", "integer 5", ...), quotes taken off.
std::string set_value(const std::string &line)
{
    const size_t blank = line.find(' ');
    std::string v = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

void answer_set(const Object *o, const std::string &value, std::ostream &out)
{
    if (!o || !o->writable) {
        out << "not-writable\n";
        return;
    }
    std::string reply;
    if (!ask(o->command, value, reply)) {
        out << "commit-failed\n";
        return;
    }
    for (const SetError &e : SET_ERRORS)
        if (reply == e.reply) {
            out << e.snmp << "\n";
            return;
        }
    out << (is_error(reply) ? "wrong-value" : "DONE") << "\n";
}

} // namespace

void snmp_bridge_serve(const char *base_oid, std::istream &in, std::ostream &out)
{
    base = base_oid;
    std::string line, oid, value;
    while (std::getline(in, line)) {
        if (line == "PING") {
            out << "PONG\n";
        } else if (line == "get" && std::getline(in, oid)) {
            answer_get(exact(oid), out);
        } else if (line == "getnext" && std::getline(in, oid)) {
            answer_get(next_after(oid), out);
        } else if (line == "set" && std::getline(in, oid) && std::getline(in, value)) {
            answer_set(exact(oid), set_value(value), out);
        } else {
            continue;  // no request: nothing to answer
        }
        out.flush();
    }
}
