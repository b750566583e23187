#pragma once
// The bridge's protocol: snmpd's pass_persist requests from `in` for the
// subtree of `base_oid` (with its leading dot), each answered on `out`,
// until `in` ends.

#include <istream>
#include <ostream>

void snmp_bridge_serve(const char *base_oid, std::istream &in, std::ostream &out);
