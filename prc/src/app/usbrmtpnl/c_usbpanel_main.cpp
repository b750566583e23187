// c_usbpanel: start-up and loop of the USB remote-panel helper. Each message
// of c_core on the remote-panel queue (its content is not looked at) sends
// the network record, built from the current parameter store, to the panel.

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "command_line.h"
#include "c_usbpanel.h"
#include "ipc_keys.h"
#include "ipc_msg.h"

namespace {

volatile sig_atomic_t keep_going = 1;

// Attempts to find c_core's ready marker, one second apart.
const int READY_ATTEMPTS = 30;

void termination_handler(int signum);

// Without SA_RESTART, so that a blocked receive ends.
void install(int signum)
{
    struct sigaction sa = {};
    sa.sa_handler = termination_handler;
    sigaction(signum, &sa, nullptr);
}

void termination_handler(int signum)
{
    keep_going = 0;
    install(signum);
}

// SIGTERM ends the loop, unless it was ignored when the program started.
void set_signals()
{
    struct sigaction old;
    sigaction(SIGTERM, nullptr, &old);
    if (old.sa_handler != SIG_IGN)
        install(SIGTERM);
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
}

bool wait_ready()
{
    for (int i = 0; i < READY_ATTEMPTS; i++) {
        const int id = msgget(ftok(IPC_KEY_FILE, MSGKEY_READY), IPC_MODE);
        if (id >= 0) {
            printf("c_usbpanel:usbrmtpnl_msgid_main_enb_dmy:get = %08x\n", id);
            return true;
        }
        printf("c_usbpanel:usbrmtpnl_msgid_main_enb_dmy:wait = %d\n", i);
        sleep(1);
    }
    printf("c_usbpanel:usbrmtpnl_msgid_main_enb_dmy error\n");
    return false;
}

const uint8_t *attach_last_preset()
{
    const key_t key = ftok(IPC_KEY_FILE, SHMKEY_LAST_PRESET);
    if (key == -1) {
        printf("ERROR!:ftok()\n");
        return nullptr;
    }
    const int id = shmget(key, SHMSIZE_LAST_PRESET, 0);
    if (id < 0) {
        printf("ERROR!:shmget_last_preset()\n");
        return nullptr;
    }
    void *a = shmat(id, nullptr, SHM_RDONLY);
    if (a == (void *)-1) {
        printf("ERROR!:shmat_last_preset()\n");
        return nullptr;
    }
    return static_cast<const uint8_t *>(a);
}

} // namespace

int main(int argc, char **argv)
{
    take_no_arguments(argc, argv,
                      "usage: c_usbpanel\n"
                      "The USB remote-panel helper: carries the remote panel's keys and LEDs.\n"
                      "It takes no arguments; scripts/run starts it once c_core is ready.\n");
    setvbuf(stdout, nullptr, _IOLBF, 0);
    printf("c_usbpanel pid = %x\n", getpid());

    const int fd = open(USBRMTPNL_NODE, O_RDWR | O_NOCTTY);
    if (fd < 0) {
        printf("USB REMOTE PANEL OPEN ERROR\n");
        return 1;
    }
    if (!wait_ready())
        return 1;
    const int qid = msgget(ftok(IPC_KEY_FILE, MSGKEY_USBRMTPNL), IPC_CREAT | IPC_MODE);
    if (qid < 0) {
        printf("c_usbpanel:usbrmtpnl msgid error\n");
        return 1;
    }
    printf("c_usbpanel:usbrmtpnl msgid = %08x\n", qid);
    const uint8_t *last_preset = attach_last_preset();
    if (!last_preset)
        return 1;
    const auto *store = reinterpret_cast<const LAST_MEMORY_ST *>(last_preset + SHM_BLOCK_HEADER);
    set_signals();

    while (keep_going) {
        printf("USB REMOTE PANEL <<WAIT>>\n");
        MSG_BUF m;
        if (msg_receive_buf(qid, m) < 0)
            break;
        printf("USB REMOTE PANEL <<DATA SEND>>\n");
        const T_SYSTEM sys = store->lstSystem;
        uint8_t rec[USBRMTPNL_NET_SIZE];
        usbrmtpnl_net_record(sys, rec);
        // A failed write is not reported: the panel may be unplugged.
        [[maybe_unused]] const ssize_t sent = write(fd, rec, sizeof rec);
    }
    close(fd);
    return 0;
}
