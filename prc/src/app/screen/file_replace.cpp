/*
 * Stages new content under a unique name in the target's own folder, so that the closing rename
 * stays on one filesystem and swaps the name in a single step. The data is flushed before the
 * rename and the folder after it.
 */
#include "file_replace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder of `path` flushed, so that the rename itself survives a power cut.
void sync_folder(const std::string &path)
{
    const size_t cut = path.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

bool replace_file(const char *path, const void *data, size_t size)
{
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    // mkstemp creates the file readable by its owner only; the mode is widened before the name
    // goes live.
    bool ok = fchmod(fd, 0644) == 0;
    const char *p = static_cast<const char *>(data);
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    const int saved = errno;
    // close() comes first in the expression so that the descriptor is released after an earlier
    // failure too.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path) == 0;
    if (!ok) {
        const int failed = errno ? errno : saved;
        unlink(temp.c_str());
        errno = failed;
        return false;
    }
    sync_folder(path);
    return true;
}
