#include <cstdio>
#include <iostream>

#include "snmp_bridge.h"

int main(int argc, char **argv)
{
    if (argc != 2 || argv[1][0] != '.') {
        fprintf(stderr, "usage: snmp_bridge .BASE_OID\n");
        return 2;
    }
    snmp_bridge_serve(argv[1], std::cin, std::cout);
    return 0;
}
