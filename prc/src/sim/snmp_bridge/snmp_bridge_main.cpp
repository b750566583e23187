/*
 * Accepts one argument, the base OID, and then serves requests from standard input, with the
 * answers on standard output, until that input ends.
 */
#include <cstdio>
#include <iostream>

#include "command_line.h"
#include "snmp_bridge.h"

int main(int argc, char **argv)
{
    const char *usage = "usage: snmp_bridge .BASE_OID\n"
                        "The SNMP agent's pass_persist program: carries gets and sets below BASE_OID\n"
                        "to c_core's SNMP commands (README.md beside its source).\n";
    answer_help(argc, argv, usage);
    if (argc < 2)
        refuse_argument("snmp_bridge", "no .BASE_OID", nullptr, usage);
    // The dot must be there because replies print the base unchanged before an object's own
    // number: .1.3 and 2.1 give .1.3.2.1.
    if (argv[1][0] != '.')
        refuse_argument("snmp_bridge", argv[1][0] == '-' ? "unknown option" : "BASE_OID begins with \".\", not", argv[1], usage);
    if (argc > 2)
        refuse_argument("snmp_bridge", "nothing follows .BASE_OID, not", argv[2], usage);
    snmp_bridge_serve(argv[1], std::cin, std::cout);
    return 0;
}
