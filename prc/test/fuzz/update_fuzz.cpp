// The update program's readers of the update medium under libFuzzer: an
// input is both an archive's verbose listing, checked as an update archive
// or as the base archive, and an update script, read whole. A script taken
// holds at most 1000 lines of at most 255 characters, "$END" among them.
//
// Input layout: one byte (bit 0: the update archive's rules), then the file.

#include <vector>

#include "c_update.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!getenv("CORE_FUZZ_VERBOSE") && !freopen("/dev/null", "w", stdout))
        exit(1);
    scratch_file_make("update_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    scratch_file_write(data + 1, size - 1);
    uint64_t total = 0, p1_total = 0;
    archive_check_list(scratch_path.c_str(), data[0] & 1, &total, &p1_total);
    std::vector<std::string> lines;
    if (read_script(scratch_path.c_str(), lines)) {
        bool end = false;
        for (const std::string &l : lines) {
            if (l.size() > 255)
                __builtin_trap();
            end = end || l == "$END";
        }
        if (lines.size() > 1000 || !end)
            __builtin_trap();
    }
    return 0;
}
