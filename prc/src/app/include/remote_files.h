#pragma once
// The files the display program writes for the remote MAKE LOG and MAKE DUMP
// requests (pseudo-parameters 1786 and 1787), where the remote side fetches
// them. They lie in a directory of the instrument's own programs (mode 0700),
// never in a folder anyone may write to, and each write replaces the file
// whole (`replace_private_file`).

#include "file_replace.h"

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

// Writes `text` as the file `name` of the private directory `dir` (mode
// 0600), replacing it whole (`replace_file_at`). True when the file is in
// place.
inline bool replace_private_file(const char *dir, const char *name, const std::string &text)
{
    const int dfd = open_private_dir(dir);
    if (dfd < 0)
        return false;
    const bool ok = replace_file_at(dfd, name, text.data(), text.size(), 0600);
    close(dfd);
    return ok;
}
