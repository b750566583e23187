// The remote command interpreter under libFuzzer: an input is one command
// line, cut at blanks into words that go into the slots of a remote message
// as a client puts them (a word of 64 characters or more fills its slot
// without an end), taken by c_core's own dispatch on the default settings.
// A line that starts with '#' goes as an SNMP request. c_core must answer it
// with exactly one reply. Runs inside the sandbox (the handlers run the
// instrument's shell commands); the dictionary holds the command names and
// value words of the remote command table.

#include <algorithm>

#include "c_core_rem.h"
#include "core_state.h"
#include "ipc_msg.h"
#include "usbkey.h"

namespace {

MAIN_MNG_ST pristine_manage;
core_state::Saved pristine;

const size_t SLOT_BYTES = sizeof(((REM_MSG_UNI *)0)->multi[0]);

// The line's words into the message, REM_MSG_END after the last.
void put_words(const char *line, size_t size, REM_MSG_ST &m)
{
    int words = 0;
    for (size_t at = 0; at < size && words < 4;) {
        while (at < size && (line[at] == ' ' || line[at] == '\t'))
            at++;
        const size_t start = at;
        while (at < size && line[at] != ' ' && line[at] != '\t')
            at++;
        if (at > start)
            memcpy(m.string.multi[words++], line + start, std::min(at - start, SLOT_BYTES));
    }
    if (words < 4)
        strcpy(m.string.multi[words], REM_MSG_END);
}

int replies(int queue)
{
    int n = 0;
    MSG_BUF buf;
    while (msg_receive_buf(queue, buf, IPC_NOWAIT) >= 0)
        n++;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    core_state::start();
    pristine_manage = manage;
    pristine.keep_store();
    pristine.keep_control();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    manage = pristine_manage;
    pristine.restore();
    const char *line = reinterpret_cast<const char *>(data);
    const bool snmp = size > 0 && line[0] == '#';
    REM_MSG_ST m;
    memset(&m, 0, sizeof m);
    m.id = snmp ? MSGID_SNMP : MSGID_REMOTE;
    put_words(line + snmp, size - snmp, m);
    MSG_BUF buf = {};
    memcpy(buf.body, reinterpret_cast<const char *>(&m) + sizeof(long), MSG_BODY_SIZE);
    c_core_dispatch(buf);
    // The display program carries out every key pressed: each key operation
    // ends with the key's code. A reply held otherwise goes out before the
    // next command.
    USBKEY_MSG_ST key;
    while (msg_receive(manage.msgid_usbkey, key, IPC_NOWAIT) >= 0)
        if (key.command != PANEL_KEY_NONE)
            c_core_rem_key_operation(26, (short)key.command);
    if (manage.remote_return_check_enum != REMOTE_NO_REPLY)
        c_core_rem_return_msg(manage.remote_return_check_enum, manage.id_remote_snmp);
    if (replies(snmp ? manage.msgid_snmp : manage.msgid_remote) != 1) {
        fprintf(stderr, "remote_fuzz: not exactly one reply\n");
        abort();
    }
    core_state::drain();
    return 0;
}
