// The SNMP bridge's pass_persist reader under libFuzzer: an input is what
// snmpd writes to the bridge, and c_core's reply to every command the
// bridge sends; a thread plays c_core on queues of the keys the bridge
// looks for. Runs inside the sandbox (the queues are the sandbox's own).
//
// Input layout: the reply text up to the first newline, then the requests.

#include <sys/ipc.h>
#include <sys/msg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "ipc_keys.h"
#include "ipc_msg.h"
#include "snmp_bridge.h"

namespace {

const char BASE[] = ".1.3.6.1.4.1.99999";

int inbox, replies;
std::mutex reply_lock;
std::string reply_text;

// c_core: every request gets the input's reply, with the request's type.
void core(void)
{
    for (;;) {
        REM_MSG_ST m;
        if (msg_receive(inbox, m) < 0)
            continue;
        MSG_ST r = {};
        r.id = MSGID_SNMP;
        {
            std::lock_guard<std::mutex> l(reply_lock);
            snprintf(r.temp, sizeof r.temp, "%s", reply_text.c_str());
        }
        msg_send(replies, r, 0, m.my_msg_type);
    }
}

int queue(int id)
{
    const int q = msgget(ftok(IPC_KEY_FILE, id), IPC_CREAT | 0600);
    if (q < 0) {
        perror("snmp_bridge_fuzz: queue");
        exit(1);
    }
    return q;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    inbox = queue(MSGKEY_MAIN);
    replies = queue(MSGKEY_SNMP);
    std::thread(core).detach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t end = input.find('\n');
    {
        std::lock_guard<std::mutex> l(reply_lock);
        reply_text = input.substr(0, end);
    }
    std::istringstream in(end == std::string::npos ? "" : input.substr(end + 1));
    std::ostringstream out;
    snmp_bridge_serve(BASE, in, out);
    return 0;
}
