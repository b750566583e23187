// Stand-in for the outside USB file helper "/work/usbfile", which c_core
// starts with "/work/usbfile &".  It takes file copy requests from queue 10
// and answers each on c_core's inbox, queue 1.  It copies nothing yet: every
// request is answered with a failure result, so that c_core never waits for
// a reply that does not come.  It ends when its queue is removed.
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ipc_keys.h"
#include "ipc_msg.h"

namespace {

constexpr uint16_t RESULT_FAILED = 1;

int open_queue(int key_id)
{
    const key_t key = ftok(IPC_KEY_FILE, key_id);
    if (key == -1) {
        return -1;
    }
    return msgget(key, IPC_MODE);
}

// Appends our command line to the sandbox's command log, as every stand-in
// for an outside program does.
void record_start(int argc, char** argv)
{
    const char* state = getenv("SANDBOX_STATE");
    if (state == nullptr) {
        return;
    }
    std::string line = argv[0];
    for (int i = 1; i < argc; ++i) {
        line += ' ';
        line += argv[i];
    }
    line += '\n';
    const int fd = open((std::string(state) + "/commands.log").c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd == -1 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        perror("usbfile: commands.log");
    }
    if (fd != -1) {
        close(fd);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    record_start(argc, argv);

    const int msgid_usbfile = open_queue(MSGKEY_USBFILE);
    const int msgid_main = open_queue(MSGKEY_MAIN);
    if (msgid_usbfile == -1 || msgid_main == -1) {
        perror("usbfile: msgget");
        return 1;
    }

    for (;;) {
        USBFILE_MSG_ST msg;
        if (msg_receive(msgid_usbfile, msg) == -1) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EIDRM || errno == EINVAL) {
                return 0;  // the queue is gone: c_core has released its objects
            }
            perror("usbfile: msgrcv");
            return 1;
        }
        if (msg.id != MSGID_TEXT_OR_IO) {
            continue;
        }
        msg.id = MSGID_USBFILE;
        msg.command = RESULT_FAILED;
        if (msg_send(msgid_main, msg) == -1) {
            if (errno == EIDRM || errno == EINVAL) {
                return 0;
            }
            perror("usbfile: msgsnd");
            return 1;
        }
    }
}
