// Stand-in for the outside USB file helper "/work/usbfile", which c_core
// starts with "/work/usbfile &".  It takes file copy requests from queue 10,
// copies the kind's file of /tmp to the USB memory (command 0) or the file
// of the USB memory back (command 1), and answers each on c_core's inbox,
// queue 1, in the order received.  A copy to the memory fails while the
// memory is out or when it does not fit the memory's free space (which the
// files on it take, usbmem_state.h).  A control file in the sandbox's state folder
// makes it fail, delay or hold the next copies.  It ends when its queue is
// removed, or with c_core.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <limits.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "file_replace.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "usb_file_kinds.h"
#include "usbmem_state.h"

namespace {

// The largest file copied: a frame file of two 16 MiB links and its header.
constexpr uint64_t COPY_MAX = 0x2000000u + 64;

int open_queue(int key_id)
{
    const key_t key = ftok(IPC_KEY_FILE, key_id);
    if (key == -1) {
        return -1;
    }
    return msgget(key, IPC_MODE);
}

std::string state_file(const char* name)
{
    const char* state = getenv("SANDBOX_STATE");
    return state == nullptr ? std::string() : std::string(state) + "/" + name;
}

// Appends our command line to the sandbox's command log, as every stand-in
// for an outside program does.
void record_start(int argc, char** argv)
{
    const std::string log = state_file("commands.log");
    if (log.empty()) {
        return;
    }
    std::string line = argv[0];
    for (int i = 1; i < argc; ++i) {
        line += ' ';
        line += argv[i];
    }
    line += '\n';
    const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd == -1 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        perror("usbfile: commands.log");
    }
    if (fd != -1) {
        close(fd);
    }
}

// What the control file asks of the next copy: its first line, "fail",
// "delay MS" or "hold" (until the memory is removed), is taken off; a
// missing or empty file asks for nothing.
struct Order {
    bool fail = false, hold = false;
    int delay_ms = 0;
};

Order next_order()
{
    Order order;
    const std::string path = state_file("usbfile.control");
    std::ifstream in(path);
    if (path.empty() || !in) {
        return order;
    }
    std::string first, rest, line;
    std::getline(in, first);
    while (std::getline(in, line)) {
        rest += line + '\n';
    }
    in.close();
    std::ofstream(path, std::ios::trunc) << rest;
    std::istringstream words(first);
    std::string word;
    words >> word;
    if (word == "fail") {
        order.fail = true;
    } else if (word == "delay") {
        words >> order.delay_ms;
    } else if (word == "hold") {
        order.hold = true;
    }
    return order;
}

// A path on the USB memory: below /mnt/ext, with no "." or ".." step, in a
// folder that is really there (links followed).
bool on_usb_memory(const std::string& path)
{
    const std::string root = USB_MEMORY_ROOT "/";
    if (path.compare(0, root.size(), root) != 0 || path.back() == '/') {
        return false;
    }
    std::istringstream steps(path.substr(root.size()));
    std::string step;
    while (std::getline(steps, step, '/')) {
        if (step.empty() || step == "." || step == "..") {
            return false;
        }
    }
    char folder[PATH_MAX], top[PATH_MAX];
    if (realpath(path.substr(0, path.rfind('/')).c_str(), folder) == nullptr ||
        realpath(USB_MEMORY_ROOT, top) == nullptr) {
        return false;
    }
    const std::string f = folder, t = top;
    return f == t || f.compare(0, t.size() + 1, t + "/") == 0;
}

void pause_ms(int ms)
{
    const struct timespec wait = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&wait, nullptr);
}

// The 1 KiB blocks a file takes on the memory.
uint64_t blocks_of(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 ? ((uint64_t)st.st_size + 1023) / 1024 : 0;
}

uint16_t copy(const USBFILE_MSG_ST& msg, int queue)
{
    const Order order = next_order();
    if (order.delay_ms > 0) {
        pause_ms(order.delay_ms);
    }
    // Held until the memory is out (or c_core has removed our queue).
    struct msqid_ds ds;
    while (order.hold && usbmem_state::read().in && msgctl(queue, IPC_STAT, &ds) == 0) {
        pause_ms(10);
    }
    const std::string usb = msg.filename;
    const usbmem_state::Memory memory = usbmem_state::read();
    if (order.fail || !memory.in || msg.type >= USBFILE_KINDS || !on_usb_memory(usb)) {
        return USBFILE_FAILED;
    }
    const char* local = usbfile_kinds[msg.type].local;
    if (msg.command == USBFILE_FROM_USB) {
        return copy_file_keeping(usb.c_str(), local, COPY_MAX) ? USBFILE_OK : USBFILE_FAILED;
    }
    if (msg.command != USBFILE_TO_USB || blocks_of(local) > usbmem_state::free_now(memory, USB_MEMORY_ROOT) ||
        !copy_file_keeping(local, usb.c_str(), COPY_MAX)) {
        return USBFILE_FAILED;
    }
    return USBFILE_OK;
}

}  // namespace

// A helper that outlived c_core would hold what c_core gave it (its output
// among them) for nothing: it ends with its parent.  With USBFILE_LOG set
// (scripts/run sets a pipe of its own) its lines go there rather than into
// c_core's output; a pipe that nobody reads is not waited for.
void follow_parent()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) {
        _exit(0);  // the parent ended before we could follow it
    }
    const char* log = getenv("USBFILE_LOG");
    const int fd = log == nullptr ? -1 : open(log, O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) {
        return;
    }
    fcntl(fd, F_SETFL, O_APPEND);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
}

int main(int argc, char** argv)
{
    take_no_arguments(argc, argv,
                      "usage: usbfile\n"
                      "The USB file helper's stand-in: copies the capture files c_core asks for\n"
                      "to and from the USB memory. It takes no arguments; c_core starts it.\n");
    follow_parent();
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
        msg.command = copy(msg, msgid_usbfile);
        msg.id = MSGID_USBFILE;
        if (msg_send(msgid_main, msg) == -1) {
            if (errno == EIDRM || errno == EINVAL) {
                return 0;
            }
            perror("usbfile: msgsnd");
            return 1;
        }
    }
}
