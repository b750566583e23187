// Stand-in for the outside web front end: for one web key it raises
// COMM_ST.webKeyCounter by one (an atomic add, as c_core lowers it), sends
// the remote command "KT3470:KEY n" on c_core's queue, prints c_core's reply
// and then waits for the key's ready flag ("/tmp/web_flag", for the
// full-screen key 998 "/tmp/web_flag_cap").
//
//   web_front KEY [WAIT_MS]
//
// Prints "reply: TEXT", then "flag: present" once the flag is there or
// "flag: absent" after WAIT_MS (default 60000); exits 0 when it got a reply.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "command_line.h"
#include "comm.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "msg_records.h"

namespace {

bool exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *usage = "usage: web_front KEY [WAIT_MS]\n"
                        "Plays the web front end: counts the web key KEY as pending, sends KT3470:KEY KEY\n"
                        "and waits up to WAIT_MS (60000, at most 86400000) for the picture's flag.\n";
    answer_help(argc, argv, usage);
    // A web key is a key code, a number; the wait a number of milliseconds,
    // up to a day.
    auto number = [](const char *a) { return *a && strspn(a, "0123456789") == strlen(a); };
    if (argc < 2)
        refuse_argument("web_front", "no KEY", nullptr, usage);
    if (!number(argv[1]) || strlen(argv[1]) >= sizeof(((REM_MSG_UNI *)0)->multi[0]))
        refuse_argument("web_front", "KEY is a web key's number, not", argv[1], usage);
    long wait_ms = 60000;
    if (argc > 2 && !number_in(argv[2], 0, 24L * 3600 * 1000, wait_ms))
        refuse_argument("web_front", "WAIT_MS is a number of milliseconds up to 86400000, not", argv[2], usage);
    if (argc > 3)
        refuse_argument("web_front", "nothing follows WAIT_MS, not", argv[3], usage);
    const int inbox = msgget(ftok(IPC_KEY_FILE, MSGKEY_MAIN), 0);
    const int replies = msgget(ftok(IPC_KEY_FILE, MSGKEY_REMOTE), 0);
    const int shm = shmget(ftok(IPC_KEY_FILE, SHMKEY_COMM), 0, 0);
    void *at = shm < 0 ? (void *)-1 : shmat(shm, nullptr, 0);
    if (inbox < 0 || replies < 0 || at == (void *)-1) {
        printf("web_front: c_core is not running\n");
        return 1;
    }
    COMM_ST *comm = static_cast<COMM_ST *>(at);
    const bool picture = strcmp(argv[1], "998") == 0;
    const char *flag = picture ? "/tmp/web_flag_cap" : "/tmp/web_flag";

    __atomic_fetch_add(&comm->webKeyCounter, 1, __ATOMIC_SEQ_CST);
    REM_MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.id = MSGID_REMOTE;
    strcpy(m.string.multi[0], "KT3470:KEY");
    strcpy(m.string.multi[1], argv[1]);
    strcpy(m.string.multi[2], REM_MSG_END);
    const long type = getpid();
    if (msg_send(inbox, m, 0, type) < 0) {
        printf("web_front: not sent: %s\n", strerror(errno));
        return 1;
    }
    MSG_ST r;
    if (msg_receive(replies, r, 0, type) < 0) {
        printf("web_front: no reply: %s\n", strerror(errno));
        return 1;
    }
    r.temp[sizeof(r.temp) - 1] = 0;
    printf("reply: %s\n", r.temp);
    fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (!exists(flag) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    printf("flag: %s\n", exists(flag) ? "present" : "absent");
    return 0;
}
