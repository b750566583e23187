#pragma once
// Replacing a small file of the instrument's own folders so that a power
// cut or a reader at the wrong moment finds either the old or the new
// content, never a truncated file, and a link planted at the file's name is
// replaced, never written through.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

// The temporary names of this writer: ".NAME.PID.N" beside NAME while it
// is written (N 0..99), "NAME.PID.new" for a link (`replace_link`). A
// writer killed meanwhile leaves one; `remove_left_temp_names` takes them
// away at the next start. The writer holds a lock on its temporary file
// (flock, exclusive) from its making to its rename: a file whose lock is
// free is no live writer's, whatever pid its name carries.
inline std::string beside_name(const char *name, int n)
{
    return "." + std::string(name) + "." + std::to_string(getpid()) + "." + std::to_string(n);
}

// Whether the file system of the open file `fd` has room for `size` more
// bytes (in its blocks); true when it does not say.
inline bool room_for(int fd, size_t size)
{
    struct statvfs v;
    if (size == 0 || fstatvfs(fd, &v) != 0 || v.f_frsize == 0)
        return true;
    const uint64_t blocks = ((uint64_t)size + v.f_frsize - 1) / v.f_frsize;
    return blocks <= (uint64_t)(geteuid() == 0 ? v.f_bfree : v.f_bavail);
}

// Writes `size` bytes into a new file beside `name` of the open folder
// `dfd` (O_CREAT | O_EXCL | O_NOFOLLOW, `mode`), written whole and synced;
// its name in `tmp`, and in `held` the file still open with its lock, for
// the caller to close once it is renamed. False, with errno set and nothing
// left, when a step fails.
inline bool write_beside_at(int dfd, const char *name, const void *data, size_t size, mode_t mode, std::string &tmp,
                            int &held)
{
    held = -1;
    int fd = -1;
    for (int n = 0; n < 100 && fd < 0; n++) {
        tmp = beside_name(name, n);
        fd = openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return false;
    // The mode as asked, whatever the process's umask. A file that cannot
    // fit fails before it is written, with no space, as its medium would
    // part-way through.
    bool ok = flock(fd, LOCK_EX | LOCK_NB) == 0 && fchmod(fd, mode) == 0;
    if (ok && !room_for(fd, size)) {
        errno = ENOSPC;
        ok = false;
    }
    const char *p = static_cast<const char *>(data);
    for (size_t done = 0; ok && done < size;) {
        const ssize_t w = write(fd, p + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        ok = w > 0;
        done += ok ? (size_t)w : 0;
    }
    ok = ok && fsync(fd) == 0;
    if (!ok) {
        const int failed = errno;
        unlinkat(dfd, tmp.c_str(), 0);
        close(fd);
        errno = failed;
        return false;
    }
    held = fd;
    return true;
}

// Writes `size` bytes as the file `name` of the open folder `dfd`: beside it
// (`write_beside_at`), then renamed over `name`, and the folder synced.
// False, with errno set and `name` untouched, when any step fails.
inline bool replace_file_at(int dfd, const char *name, const void *data, size_t size, mode_t mode)
{
    std::string tmp;
    int held;
    if (!write_beside_at(dfd, name, data, size, mode, tmp, held))
        return false;
    const bool ok = renameat(dfd, tmp.c_str(), dfd, name) == 0;
    const int failed = errno;
    if (!ok)
        unlinkat(dfd, tmp.c_str(), 0);
    close(held);
    errno = failed;
    if (ok)
        fsync(dfd);  // the rename itself survives a power cut
    return ok;
}

// One file of a set that is replaced together (`replace_files_at`).
struct FileBytes {
    const char *name;
    const void *data;
    size_t size;
};

// Replaces the files of one folder as a set: each is written whole beside
// its name first, and only when every one is written are they renamed into
// place; a set that cannot be written leaves every old file as it was.
inline bool replace_files_at(int dfd, const std::vector<FileBytes> &files, mode_t mode)
{
    std::vector<std::string> made;
    std::vector<int> held;
    bool ok = true;
    for (const FileBytes &f : files) {
        std::string tmp;
        int fd;
        ok = write_beside_at(dfd, f.name, f.data, f.size, mode, tmp, fd);
        if (!ok)
            break;
        made.push_back(tmp);
        held.push_back(fd);
    }
    // A folder at a name would refuse its rename after others were made:
    // refused before any.
    for (size_t i = 0; ok && i < files.size(); i++) {
        struct stat st;
        if (fstatat(dfd, files[i].name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            ok = false;
        }
    }
    for (size_t i = 0; ok && i < made.size(); i++)
        ok = renameat(dfd, made[i].c_str(), dfd, files[i].name) == 0;
    const int failed = errno;
    for (const std::string &tmp : made)
        unlinkat(dfd, tmp.c_str(), 0);  // those not renamed
    for (int fd : held)
        close(fd);
    errno = failed;
    if (ok)
        fsync(dfd);
    return ok;
}

// Opens the folder of `path` and names the file in it; -1 when it cannot.
inline int open_folder_of(const char *path, std::string &name)
{
    const std::string whole(path);
    const size_t cut = whole.rfind('/');
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : whole.substr(0, cut);
    name = cut == std::string::npos ? whole : whole.substr(cut + 1);
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The same for the file at `path`, in the folder that holds it.
inline bool replace_file(const char *path, const void *data, size_t size, mode_t mode = 0644)
{
    std::string name;
    const int dfd = open_folder_of(path, name);
    if (dfd < 0)
        return false;
    const bool ok = replace_file_at(dfd, name.c_str(), data, size, mode);
    const int failed = errno;
    close(dfd);
    errno = failed;
    return ok;
}

// The same for a set of files at their paths, all in the first one's folder.
inline bool replace_files(const std::vector<FileBytes> &files, mode_t mode = 0644)
{
    if (files.empty())
        return true;
    std::vector<std::string> names(files.size());
    const int dfd = open_folder_of(files[0].name, names[0]);
    if (dfd < 0)
        return false;
    const std::string folder(files[0].name, strlen(files[0].name) - names[0].size());
    std::vector<FileBytes> in_folder = files;
    bool ok = true;
    for (size_t i = 0; i < files.size(); i++) {
        const std::string path = files[i].name;
        ok = ok && path.compare(0, folder.size(), folder) == 0 && path.find('/', folder.size()) == std::string::npos;
        names[i] = path.substr(std::min(folder.size(), path.size()));
        in_folder[i].name = names[i].c_str();
    }
    if (!ok)
        errno = EXDEV;
    ok = ok && replace_files_at(dfd, in_folder, mode);
    const int failed = errno;
    close(dfd);
    errno = failed;
    return ok;
}

// Replaces the file at `path` with what `print` writes into its stream.
template <class Print> bool replace_file_printed(const char *path, Print print, mode_t mode = 0644)
{
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    if (!f)
        return false;
    print(f);
    const bool ok = fclose(f) == 0 && replace_file(path, text, size, mode);
    free(text);
    return ok;
}

// Points the link `link` at `target`: a new link beside it renamed over it,
// so that a reader finds the old link or the new one, never none.
inline bool replace_link(const char *target, const char *link)
{
    const std::string beside = std::string(link) + "." + std::to_string(getpid()) + ".new";
    unlink(beside.c_str());
    if (symlink(target, beside.c_str()) != 0)
        return false;
    if (rename(beside.c_str(), link) == 0)
        return true;
    const int failed = errno;
    unlink(beside.c_str());
    errno = failed;
    return false;
}

// Reads up to `size` bytes from `fd`; the count read (less only at the end
// of the file or on an error).
inline size_t read_up_to(int fd, uint8_t *p, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t r = read(fd, p + done, size - done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        done += (size_t)r;
    }
    return done;
}

// A copy of the regular file `from` of at most `max_bytes` as `to`
// (replaced whole), with the source's mode and times; false when a step fails.
inline bool copy_file_keeping(const char *from, const char *to, uint64_t max_bytes)
{
    const int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    std::vector<uint8_t> data;
    bool ok = fstat(in, &st) == 0 && S_ISREG(st.st_mode) && (uint64_t)st.st_size <= max_bytes;
    if (ok) {
        data.resize((size_t)st.st_size);
        ok = read_up_to(in, data.data(), data.size()) == data.size();
    }
    close(in);
    ok = ok && replace_file(to, data.data(), data.size(), st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    return ok && utimensat(AT_FDCWD, to, times, 0) == 0;
}

// The writer's pid in `name` when it is one of the writer's temporary names
// (`beside_name`, `replace_link`), else 0.
inline pid_t writer_temp_pid(const std::string &name)
{
    const auto digits = [](const std::string &s) {
        return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    const size_t last = name.rfind('.');
    if (last == std::string::npos || last == 0)
        return 0;
    const size_t mid = name.rfind('.', last - 1);
    if (mid == std::string::npos || mid == 0)
        return 0;
    const std::string pid = name.substr(mid + 1, last - mid - 1), tail = name.substr(last + 1);
    const bool beside = name[0] == '.' && mid > 1 && digits(tail) && tail.size() <= 2;
    const bool link = tail == "new" && name[0] != '.';
    if (!(beside || link) || !digits(pid))
        return 0;
    return (pid_t)std::stol(pid);
}

// Whether a live writer holds the lock of the file `name` of the folder.
inline bool held_by_writer(int dfd, const char *name)
{
    const int fd = openat(dfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

// Whether the temporary name `name` (of writer `pid`) was left by a writer
// that no longer writes: a file whose lock no writer holds; a link or a
// folder whose writer no longer runs, or that carries this process's own
// pid at its start (an earlier process that had the same pid: this one has
// written nothing yet).
inline bool left_by_writer(int dfd, const char *name, pid_t pid, bool at_start)
{
    struct stat st;
    if (fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return !held_by_writer(dfd, name);
    return (at_start && pid == getpid()) || (kill(pid, 0) != 0 && errno == ESRCH);
}

// Removes from the folder `path` the temporary names no writer writes any
// more (killed while it wrote, `left_by_writer`), a folder of that name with
// the files in it (the screen grab's); nothing else. `at_start`: the
// process calls it as it starts. The number removed.
inline int remove_left_temp_names(const char *path, bool at_start = true)
{
    const int dfd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return 0;
    DIR *d = fdopendir(dup(dfd));
    std::vector<std::string> left;
    for (dirent *e; d && (e = readdir(d)) != nullptr;) {
        const pid_t pid = writer_temp_pid(e->d_name);
        if (pid > 0 && left_by_writer(dfd, e->d_name, pid, at_start))
            left.push_back(e->d_name);
    }
    if (d)
        closedir(d);
    int removed = 0;
    for (const std::string &name : left) {
        struct stat st;
        if (fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            DIR *inner = sub >= 0 ? fdopendir(sub) : nullptr;
            for (dirent *e; inner && (e = readdir(inner)) != nullptr;)
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    unlinkat(dirfd(inner), e->d_name, 0);
            if (inner)
                closedir(inner);
            else if (sub >= 0)
                close(sub);
        }
        removed += unlinkat(dfd, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0;
    }
    close(dfd);
    return removed;
}
