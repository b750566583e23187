// Stand-in for the USB memory and its outside mount handling, run inside the
// sandbox:
//
//   usbmem insert [KIB FREE]   the memory is in: size and free space in KiB
//   usbmem remove              the memory is out
//   usbmem free                "KIB FREE" of the memory now, or "out"
//
// It keeps the state in $SANDBOX_STATE/usbmem ("KIB FREE HELD", or "out";
// the sandbox starts with the memory in), from which `free` tells what is
// free now, the files the memory holds counted (the df stand-in asks it),
// and sends c_core the USB memory event (id 9, command 0 inserted, 1
// removed).  The memory's file system does not tell letter case apart: on
// insert, "bmp", "pst", "dump", "log" and "loudness" in /mnt/ext become links
// to the upper-case folders c_core makes (where no such name is there yet).
// While the memory is out, /mnt/ext is the bare mount point: the memory's
// files are hidden until it is inserted again.
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command_line.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "usb_file_kinds.h"
#include "usbmem_state.h"

namespace {

constexpr uint32_t DEFAULT_KIB = 1001952, DEFAULT_FREE = 1000000;
const char* const FOLDERS[] = {"BMP", "PST", "DUMP", "LOG", "LOUDNESS"};

const char USAGE[] = "usage: usbmem insert [KIB FREE] | usbmem remove | usbmem free\n"
                     "Puts the USB memory in (KIB in all, FREE of it free) or takes it out, as\n"
                     "plugging it does: c_core gets the mount event (inside the sandbox).\n"
                     "free: the memory's size and free space in KiB now (its files counted), or out.\n";

[[noreturn]] void refuse(const char *what, const std::string &word)
{
    refuse_argument("usbmem", what, word.c_str(), USAGE);
}

bool number(const char* text, uint32_t& value)
{
    long v;
    if (!number_in(text, 0, UINT32_MAX, v)) {
        return false;
    }
    value = (uint32_t)v;
    return true;
}

void case_links()
{
    for (const char* upper : FOLDERS) {
        std::string lower = upper;
        for (char& c : lower) {
            c = (char)(c - 'A' + 'a');
        }
        const std::string at = std::string(USB_MEMORY_ROOT "/") + lower;
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 && symlink(upper, at.c_str()) != 0) {
            perror(at.c_str());
        }
    }
}

// What /mnt/ext shows: the memory's files, or while it is out the mount
// point's own, each kept aside on the same mount while the other shows.
const char MOUNT_POINT_FILES[] = "/mnt/.usbmem-mount-point";

bool exists(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

bool moved(const char* from, const char* to)
{
    if (rename(from, to) == 0) {
        return true;
    }
    fprintf(stderr, "usbmem: %s to %s: %s\n", from, to, strerror(errno));
    return false;
}

bool show_memory()
{
    if (!exists(usbmem_state::HIDDEN_FILES)) {
        return true;
    }
    return (!exists(USB_MEMORY_ROOT) || moved(USB_MEMORY_ROOT, MOUNT_POINT_FILES)) &&
           moved(usbmem_state::HIDDEN_FILES, USB_MEMORY_ROOT);
}

bool hide_memory()
{
    if (exists(usbmem_state::HIDDEN_FILES)) {
        return true;
    }
    if (exists(USB_MEMORY_ROOT) && !moved(USB_MEMORY_ROOT, usbmem_state::HIDDEN_FILES)) {
        return false;
    }
    if (exists(MOUNT_POINT_FILES)) {
        return moved(MOUNT_POINT_FILES, USB_MEMORY_ROOT);
    }
    if (mkdir(USB_MEMORY_ROOT, 0755) != 0) {
        perror("usbmem: " USB_MEMORY_ROOT);
        return false;
    }
    return true;
}

int send_event(uint16_t command, uint32_t kib, uint32_t free)
{
    const key_t key = ftok(IPC_KEY_FILE, MSGKEY_MAIN);
    const int queue = key == -1 ? -1 : msgget(key, IPC_MODE);
    USBMEM_MSG_ST m = {};
    m.id = MSGID_USBMEM;
    m.command = command;
    m.max_1k_blk = kib;
    m.free_1k_blk = free;
    if (queue == -1 || msg_send(queue, m) == -1) {
        perror("usbmem: c_core's queue");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    answer_help(argc, argv, USAGE);
    if (usbmem_state::path().empty()) {
        fprintf(stderr, "usbmem: stand-in run outside the sandbox (SANDBOX_STATE unset)\n");
        return 1;
    }
    if (argc < 2)
        refuse_argument("usbmem", "no command (insert, remove or free)", nullptr, USAGE);
    const std::string what = argv[1];
    if (what != "insert" && what != "remove" && what != "free")
        refuse(what[0] == '-' ? "unknown option" : "unknown command", what);
    if (what != "insert" && argc > 2)
        refuse(what == "free" ? "nothing follows free, not" : "nothing follows remove, not", argv[2]);
    if (what == "insert") {
        uint32_t kib = DEFAULT_KIB, free = DEFAULT_FREE;
        if (argc == 3)
            refuse("insert takes two numbers, the memory's KIB and the FREE KiB of it, or none, not only", argv[2]);
        if (argc > 4)
            refuse("nothing follows FREE, not", argv[4]);
        if (argc == 4 && (!number(argv[2], kib) || !number(argv[3], free) || free > kib))
            refuse("KIB and FREE are whole numbers of KiB, FREE at most KIB, not", std::string(argv[2]) + " " + argv[3]);
        if (!show_memory() ||
            !usbmem_state::write({true, kib, free, (uint32_t)usbmem_state::blocks_below(USB_MEMORY_ROOT)})) {
            return 1;
        }
        case_links();
        return send_event(0, kib, free);
    }
    if (what == "remove") {
        if (!hide_memory() || !usbmem_state::write({})) {
            return 1;
        }
        return send_event(1, 0, 0);
    }
    const usbmem_state::Memory m = usbmem_state::read();
    if (m.in) {
        printf("%u %u\n", m.kib, usbmem_state::free_now(m, USB_MEMORY_ROOT));
    } else {
        printf("out\n");
    }
    return 0;
}
