#pragma once
// SNMP agent configuration: at every start c_core writes the agent's
// configuration from the trap settings, restores the agent's saved state and
// starts the agent.

#include <cstdint>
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

// The dotted text of a trap receiver ("%d" octets joined by "."), which the
// trap sender reads from the shared control area; empty for 0.0.0.0: a
// receiver without an address (as a store that was not valid leaves it,
// enabled) is no receiver until an address is set.
std::string snmp_receiver_text(const int16_t octet[4]);

// The text of the agent's configuration file: a trapsink line for each
// enabled receiver that has an address.
std::string snmp_conf_text(const SnmpAgentConfig &cfg);
// Copies the agent's state file `from` over `to` (mode 0600): a link at
// `from` is refused; failures are printed. False when nothing was copied.
bool snmp_state_copy(const char *from, const char *to);

// Trap requests to the outside trap sender (queue 14): command 0xFFFF the
// error log pass, 1 a fan alarm. Sent without waiting, so that a sender
// that stopped reading never stops the main loop: a full queue drops the
// request, counted in snmp_trap_dropped, with a line when the queue turns
// full (not again until it has taken a request).
#define SNMP_TRAP_ERROR_LOG 0xFFFF
#define SNMP_TRAP_FAN 1
extern unsigned long snmp_trap_dropped;
void snmp_trap_request(uint16_t command);
// No request dropped, the queue not full.
void snmp_trap_reset(void);

void snmp_init(void);
int snmp_conf_set(void);
