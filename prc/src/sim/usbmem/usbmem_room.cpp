// The USB memory's size as its file system tells it: the sandbox preloads
// this library into every program, and statvfs/fstatvfs of a file on the
// stand-in memory (/mnt/ext while it is in) answer the memory's size and
// what is free now (`usbmem_state::free_now`, at most what the folder's own
// file system has free), in 1 KiB blocks. The programs' writers check that
// room before they write, so a write past the memory fails with no space
// (ENOSPC) as on a real memory, whoever writes. Any other path, or the
// memory out, is answered by the real call.
#include <dlfcn.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "usbmem_state.h"

namespace {

const char USB_MOUNT[] = "/mnt/ext";

bool on_memory(const char *path)
{
    const size_t n = strlen(USB_MOUNT);
    return path && strncmp(path, USB_MOUNT, n) == 0 && (path[n] == 0 || path[n] == '/');
}

// The path of an open file as this process's mount namespace names it.
std::string fd_path(int fd)
{
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    path[n] = 0;
    return path;
}

// The real answer `v` made the memory's, when it is in.
void as_memory(struct statvfs *v)
{
    const usbmem_state::Memory m = usbmem_state::read();
    if (!m.in)
        return;
    const unsigned long long real_free = (unsigned long long)v->f_bavail * v->f_frsize / 1024;
    const unsigned long long free = std::min<unsigned long long>(usbmem_state::free_now(m, USB_MOUNT), real_free);
    v->f_bsize = v->f_frsize = 1024;
    v->f_blocks = m.kib;
    v->f_bfree = v->f_bavail = (fsblkcnt_t)free;
}

template <class F> F real(const char *name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

}  // namespace

extern "C" {

int statvfs(const char *path, struct statvfs *v)
{
    static const auto next = real<int (*)(const char *, struct statvfs *)>("statvfs");
    const int r = next(path, v);
    if (r == 0 && on_memory(path))
        as_memory(v);
    return r;
}

int fstatvfs(int fd, struct statvfs *v)
{
    static const auto next = real<int (*)(int, struct statvfs *)>("fstatvfs");
    const int r = next(fd, v);
    if (r == 0 && on_memory(fd_path(fd).c_str()))
        as_memory(v);
    return r;
}

// The same records on this machine: the 64-bit names answer alike.
int statvfs64(const char *path, struct statvfs64 *v) { return statvfs(path, reinterpret_cast<struct statvfs *>(v)); }
int fstatvfs64(int fd, struct statvfs64 *v) { return fstatvfs(fd, reinterpret_cast<struct statvfs *>(v)); }
}
static_assert(sizeof(struct statvfs) == sizeof(struct statvfs64), "statvfs64");
