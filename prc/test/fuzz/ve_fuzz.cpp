// The option-key file reader under libFuzzer: any file, read into a table
// that the address sanitizer watches, ends and writes nothing outside it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "ve_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    // The table alone on the heap, so that a write past it is seen.
    struct Table {
        VeTable words;
    };
    auto table = std::make_unique<Table>();
    const int n = ve_parse(in, table->words);
    if (n < 0 || n > VE_ROWS * VE_SLOTS)
        __builtin_trap();
    return 0;
}
