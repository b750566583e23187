#include <cstdio>

#include "command_line.h"
#include "c_core.h"

int main(int argc, char **argv)
{
    take_no_arguments(argc, argv,
                      "usage: c_core\n"
                      "The instrument's control process: creates every queue and shared segment,\n"
                      "starts the boards, keeps the parameter store and answers the other programs.\n"
                      "It takes no arguments; scripts/run starts it inside the sandbox.\n");
    // Lines go out as they are printed, also when standard output is a pipe.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return c_core_main();
}
