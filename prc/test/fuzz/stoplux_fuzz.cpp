// The STOPLUX table file reader under libFuzzer: any file, read into one
// table that the address sanitizer watches, ends within its line limits and
// writes nothing outside the table.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "stoplux_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    auto table = std::make_unique<SlxTable>();
    slx_parse(in, *table);
    return 0;
}
