#pragma once
// A file of the fuzz target's own in /tmp that each input is written to,
// for readers that take a path; removed when the target ends.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string scratch_path;

inline void scratch_file_make(const char *target)
{
    std::string path = std::string("/tmp/") + target + ".XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        perror(target);
        exit(1);
    }
    close(fd);
    scratch_path = path;
    atexit([] { unlink(scratch_path.c_str()); });
}

// The input's bytes as the file's whole content.
inline void scratch_file_write(const uint8_t *data, size_t size)
{
    FILE *f = fopen(scratch_path.c_str(), "w");
    if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        abort();
}
