#pragma once
// SNMP agent configuration: at every start c_core writes the agent's
// configuration from the trap settings, restores the agent's saved state and
// starts the agent.

#include <string>

#define SNMP_CONF_FILE "/etc/snmp/snmpd.conf"
#define SNMP_STATE_FILE "/var/lib/snmp/snmpd.conf"
#define SNMP_SAVED_STATE_FILE "/mnt/pst/PST/snmpd.conf"
// Communities and the private enterprise number (one "key value" a line).
#define SNMP_AGENT_CFG_FILE "/mnt/cfg/snmp_agent.conf"

struct SnmpAgentConfig {
    std::string ro_community = "QxmPeel";  // also the trap community
    std::string rw_community = "NvoTak";
    std::string enterprise = "52716";       // under 1.3.6.1.4.1
};
// The agent configuration of SNMP_AGENT_CFG_FILE; a missing file, line or
// unusable value keeps its default (printed).
SnmpAgentConfig snmp_agent_config(const char *path = SNMP_AGENT_CFG_FILE);

// The text of the agent's configuration file.
std::string snmp_conf_text(const SnmpAgentConfig &cfg);
// Copies the agent's state file `from` over `to` (mode 0600): a link at
// `from` is refused; failures are printed. False when nothing was copied.
bool snmp_state_copy(const char *from, const char *to);

void snmp_init(void);
int snmp_conf_set(void);
