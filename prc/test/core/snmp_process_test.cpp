// SNMP through the real agent: c_core writes the agent's configuration and
// starts it at every start; snmpget and snmpset reach c_core's SNMP commands
// through the bridge, and the agent's start trap reaches a trap receiver on
// 127.0.0.2. c_core runs against the bridge simulator with its two helpers.

#include <gtest/gtest.h>

#include <sys/shm.h>

#include <cstdlib>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board_images.h"
#include "comm.h"
#include "ipc_keys.h"
#include "process_support.h"
#include "test_wait.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

const std::string BRIDGE = ".1.3.6.1.4.1.52716.1.";
const std::string SYS_DESCR = ".1.3.6.1.2.1.1.1.0", SYS_OBJECT_ID = ".1.3.6.1.2.1.1.2.0",
                  SYS_CONTACT = ".1.3.6.1.2.1.1.4.0";
const std::string TRAP_ADR_2 = BRIDGE + "1.1.2", TRAP_ACT_2 = BRIDGE + "1.2.2", TRAP_ACT_3 = BRIDGE + "1.2.3";

std::string file_text(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SnmpAgent : public process_support::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        std::ofstream(state_dir() + "/trapd.conf") << "disableAuthorization yes\n";
        traps = std::make_unique<Child>(std::vector<std::string>{
            "snmptrapd", "-f", "-C", "-c", state_dir() + "/trapd.conf", "-Lf", state_dir() + "/traps.log", "-F",
            "TRAP %P\n", "udp:127.0.0.2:162"});
        ASSERT_TRUE(test_wait::until([&] { return file_text(state_dir() + "/traps.log").find("NET-SNMP") !=
                                                  std::string::npos; },
                                     10s));
        setenv("C_CORE_SECOND_MS", "5", 1);
        std::string path = state_dir() + "/snmp.scn";
        std::ofstream(path) << "slot 0 sdi\n" << scenario();
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 10s)) << sim->output();
        start();
    }
    // More of the simulator's scenario.
    virtual std::string scenario() const { return ""; }
    void start()
    {
        make_board_images("/mnt/cfg");  // each start removes the other model's images
        core = std::make_unique<Child>(std::vector<std::string>{C_CORE_PATH});
        ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 60s)) << core->output();
        out = std::make_unique<Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<Child>(std::vector<std::string>{C_USBIO_I_PATH});
        ASSERT_TRUE(out->wait_for_line("USBIO:Communication Start.", 10s)) << out->output();
        // The agent starts at the end of the hardware initialisation.
        ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s)) << core->output();
    }
    void stop()
    {
        in.reset();
        out.reset();
        core.reset();
    }
    // Runs an SNMP tool; its output, and its exit code in `rc`.
    std::string tool(const std::vector<std::string> &argv, int &rc)
    {
        Child t(argv);
        rc = t.wait_exit(30s).value_or(-1);
        std::string text;
        for (const std::string &l : t.lines())
            text += l + "\n";
        return text;
    }
    std::string get(const std::string &oid, const std::string &community = "QxmPeel")
    {
        int rc;
        return tool({"snmpget", "-v2c", "-c", community, "-Ov", "127.0.0.1", oid}, rc);
    }
    int set(const std::string &oid, const std::string &value, const std::string &community = "NvoTak")
    {
        int rc;
        const std::string text = tool({"snmpset", "-v2c", "-c", community, "127.0.0.1", oid, "s", value}, rc);
        last_set = text;
        return rc;
    }
    std::string shared_text(char (COMM_ST::*field)[32])
    {
        const int id = shmget(ipc_key(SHMKEY_COMM), 0, 0);
        void *p = id < 0 ? (void *)-1 : shmat(id, nullptr, SHM_RDONLY);
        if (p == (void *)-1)
            return "(no segment)";
        const std::string text(static_cast<COMM_ST *>(p)->*field);
        shmdt(p);
        return text;
    }
    std::unique_ptr<Child> traps, sim, core, out, in;
    std::string last_set;
};

// The model switch set to the KT6210.
class SnmpAgentKT6210 : public SnmpAgent {
protected:
    std::string scenario() const override { return "reg 0x400006 2 0x01\n"; }
};

} // namespace

TEST_F(SnmpAgentKT6210, NamesTheSecondModel)
{
    ASSERT_TRUE(core->has_line("MODEL:KT6210")) << core->output();
    EXPECT_EQ(get(SYS_DESCR), "STRING: \"Korvane Electronics Corp. KT6210/SNMPv1 Agent\"\n");
    EXPECT_NE(get(SYS_OBJECT_ID).find(".52716.12\n"), std::string::npos) << get(SYS_OBJECT_ID);
}

TEST_F(SnmpAgent, StartsFromTheSettingsAndServesC_coreThroughTheBridge)
{
    const auto log = command_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "/etc/init.d/snmpd start"), log.end());
    // The first start: the receivers have no address, so none is configured.
    EXPECT_EQ(file_text("/etc/snmp/snmpd.conf").rfind("trapcommunity QxmPeel\n", 0), 0u)
        << file_text("/etc/snmp/snmpd.conf");
    EXPECT_EQ(get(SYS_DESCR), "STRING: \"Korvane Electronics Corp. KT3470/SNMPv1 Agent\"\n");
    EXPECT_NE(get(SYS_OBJECT_ID).find(".52716.10\n"), std::string::npos) << get(SYS_OBJECT_ID);
    EXPECT_NE(set(SYS_CONTACT, "ops", "QxmPeel"), 0) << last_set;
    EXPECT_EQ(set(SYS_CONTACT, "ops"), 0) << last_set;
    EXPECT_EQ(get(SYS_CONTACT), "STRING: \"ops\"\n");

    // The trap receivers through the bridge: a refused address leaves the store.
    EXPECT_EQ(set(TRAP_ADR_2, "127.  0.  0.  2"), 0) << last_set;
    EXPECT_EQ(get(TRAP_ADR_2), "STRING: \"127.  0.  0.  2\"\n");
    EXPECT_NE(set(TRAP_ADR_2, "192.168.0.1"), 0) << last_set;
    EXPECT_NE(last_set.find("wrongValue"), std::string::npos) << last_set;
    EXPECT_EQ(get(TRAP_ADR_2), "STRING: \"127.  0.  0.  2\"\n");
    EXPECT_NE(set(TRAP_ADR_2, "127.  0.  0.  3", "QxmPeel"), 0) << last_set;
    for (int n = 1; n <= 4; n++)
        EXPECT_EQ(set(BRIDGE + "1.2." + std::to_string(n), "DISABLE"), 0) << last_set;
    EXPECT_EQ(get(TRAP_ACT_3), "STRING: \"DISABLE\"\n");
    EXPECT_EQ(get(BRIDGE + "2.2"), "STRING: \"---\"\n");  // no eye measurement

    // Every receiver off: no trapsink line.
    stop();
    start();
    EXPECT_EQ(file_text("/etc/snmp/snmpd.conf").rfind("trapcommunity QxmPeel\n", 0), 0u)
        << file_text("/etc/snmp/snmpd.conf");
    EXPECT_EQ(file_text(state_dir() + "/traps.log").find("TRAP"), std::string::npos);

    // Receiver 2 on: the next start configures it, and the agent's start trap reaches it.
    EXPECT_EQ(set(TRAP_ACT_2, "ENABLE"), 0) << last_set;
    stop();
    start();
    EXPECT_EQ(file_text("/etc/snmp/snmpd.conf").rfind("trapsink 127.0.0.2\ntrapcommunity QxmPeel\n", 0), 0u)
        << file_text("/etc/snmp/snmpd.conf");
    EXPECT_EQ(shared_text(&COMM_ST::snmpTrapAdrStr_2), "127.0.0.2");
    EXPECT_TRUE(test_wait::until(
        [&] { return file_text(state_dir() + "/traps.log").find("TRAP TRAP, SNMP v1, community QxmPeel") !=
                     std::string::npos; },
        20s))
        << file_text(state_dir() + "/traps.log");
    EXPECT_EQ(get(SYS_CONTACT), "STRING: \"ops\"\n");  // the agent's own state survives
}
