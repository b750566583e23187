// The address of a Unix socket at a path of any length.  sun_path holds 108
// bytes, less than a state folder's path may have: a longer path is reached
// through its folder, held open while the address lives, as
// /proc/self/fd/N/NAME (bind and connect follow that link).
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

class UnixAddress {
public:
    explicit UnixAddress(const std::string &path)
    {
        addr_.sun_family = AF_UNIX;
        if (path.size() < sizeof addr_.sun_path) {
            memcpy(addr_.sun_path, path.c_str(), path.size() + 1);
            return;
        }
        const size_t slash = path.rfind('/');
        errno = ENAMETOOLONG;
        if (slash == std::string::npos)
            return;
        folder_ = open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0)
            return;
        const int n = snprintf(addr_.sun_path, sizeof addr_.sun_path, "/proc/self/fd/%d/%s", folder_,
                               path.c_str() + slash + 1);
        if (n < 0 || (size_t)n >= sizeof addr_.sun_path) {
            errno = ENAMETOOLONG;
            addr_.sun_path[0] = 0;
        }
    }
    ~UnixAddress()
    {
        if (folder_ >= 0)
            close(folder_);
    }
    UnixAddress(const UnixAddress &) = delete;
    UnixAddress &operator=(const UnixAddress &) = delete;

    // False when the path cannot be reached (its name alone is too long, or
    // its folder does not open); errno then says why.
    bool ok() const { return addr_.sun_path[0] != 0; }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&addr_); }
    socklen_t size() const { return sizeof addr_; }

private:
    sockaddr_un addr_{};
    int folder_ = -1;
};
