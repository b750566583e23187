#pragma once
// The files the display program writes for the remote MAKE LOG and MAKE DUMP
// requests (pseudo-parameters 1786 and 1787), where the remote side fetches
// them. They lie in a directory of the instrument's own programs (mode 0700),
// never in a folder anyone may write to, and each write replaces the file
// whole (`replace_file`).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#define REMOTE_FILE_DIR "/run/kt3470"
#define REMOTE_LOG_FILE "log.txt"
#define REMOTE_DUMP_FILE "dump.txt"

// Opens `dir`, made with mode 0700 when missing. A directory found there
// must be a real one (not a link) owned by this process's user; one that
// others may enter is closed to them first. -1 when it cannot be had.
inline int open_private_dir(const char *dir)
{
    if (mkdir(dir, 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Writes `text` as the file `name` of the private directory `dir`: into a
// new file (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600) beside it, written
// whole and synced, then renamed over `name`. Whatever stood at `name` (a
// planted link included) is replaced, never written through; a failed write
// leaves the old file as it was. True when the file is in place.
inline bool replace_file(const char *dir, const char *name, const std::string &text)
{
    const int dfd = open_private_dir(dir);
    if (dfd < 0)
        return false;
    std::string tmp;
    int fd = -1;
    for (int n = 0; n < 100 && fd < 0; n++) {
        tmp = "." + std::string(name) + "." + std::to_string(getpid()) + "." + std::to_string(n);
        fd = openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        ok = w > 0;
        done += ok ? (size_t)w : 0;
    }
    if (fd >= 0) {
        ok = fsync(fd) == 0 && ok;
        ok = close(fd) == 0 && ok;
        ok = ok && renameat(dfd, tmp.c_str(), dfd, name) == 0;
        if (!ok)
            unlinkat(dfd, tmp.c_str(), 0);
    }
    close(dfd);
    return ok;
}
