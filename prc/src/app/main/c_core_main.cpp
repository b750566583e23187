/*
 * Starts the control process: it checks the command line, sets up line-buffered output and an
 * optional reply scale, then runs c_core_main, whose result becomes the exit status.
 */
#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "c_core.h"
#include "c_core_usbio.h"

int main(int argc, char **argv)
{
    take_no_arguments(argc, argv,
                      "usage: c_core\n"
                      "The instrument's control process: creates every queue and shared segment,\n"
                      "starts the boards, keeps the parameter store and answers the other programs.\n"
                      "It takes no arguments; scripts/run starts it inside the sandbox.\n");
    // Lines go out as they are printed, also when standard output is a pipe.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (const char *scale = getenv("C_CORE_REPLY_SCALE")) {
        const double f = strtod(scale, nullptr);
        // Text that is no number reads as 0 and NaN fails both comparisons, so the scale keeps its
        // default.
        if (f >= 1 && f <= 100)
            usbio_reply_scale = f;
    }
    return c_core_main();
}
