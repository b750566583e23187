// The battery-backed memory of an instrument as it leaves the factory,
// initialised as H_INIT 1 does: the parameter store with the factory values
// of the system and the measurement settings, no unit fitted yet. Written
// as the bridge simulator's memory file, which the sandbox gives a new
// state; at its first start c_core finds the units and, as for a unit
// exchanged, takes the measurement defaults of those it finds.

#include <cstdio>
#include <cstring>

#include "c_core.h"
#include "c_core_init_lastmem.h"
#include "command_line.h"

int main(int argc, char **argv)
{
    const char *usage = "usage: factory_sram FILE\n"
                        "Writes the battery-backed memory of a factory-initialised instrument\n"
                        "(the parameter store at its factory values) to FILE.\n";
    answer_help(argc, argv, usage);
    if (argc != 2) {
        fputs(usage, stderr);
        return 2;
    }
    static LAST_MEMORY_ST store;
    memset(&store, 0, sizeof store);
    last_mem = &store;
    c_core_default_last_memory_sys();
    c_core_default_last_memory_meas_values();
    c_core_last_memory_image();
    FILE *f = fopen(argv[1], "wb");
    if (!f || fwrite(&store, sizeof store, 1, f) != 1 || fclose(f) != 0) {
        perror(argv[1]);
        return 1;
    }
    return 0;
}
