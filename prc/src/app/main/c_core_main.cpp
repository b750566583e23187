#include <cstdio>

#include "c_core.h"

int main()
{
    // Lines go out as they are printed, also when standard output is a pipe.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return c_core_main();
}
