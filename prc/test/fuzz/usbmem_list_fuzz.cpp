// The USB memory listings c_core reads under libFuzzer: an input is both a
// `df -k` listing, read for the memory's device and sizes, and an
// "ls --full-time" listing, read for a capture file's date name. Each field
// read must end within its buffer; a date name is 14 digits.

#include <cstring>

#include "c_core_cap.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    scratch_file_make("usbmem_list_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    scratch_file_write(data, size);
    FILE *f = fopen(scratch_path.c_str(), "r");
    if (!f)
        abort();
    if (parse(f) == 0)
        for (const char *field : usbmem_str)
            if (strnlen(field, sizeof usbmem_str[0]) == sizeof usbmem_str[0])
                __builtin_trap();
    fclose(f);
    char name[15];
    memset(name, 'x', sizeof name);
    if (c_core_cap_get_file_date(scratch_path.c_str(), name) == 0)
        for (int i = 0; i < 15; i++)
            if (i < 14 ? name[i] < '0' || name[i] > '9' : name[i] != 0)
                __builtin_trap();
    return 0;
}
