// c_usbpanel as a process in the sandbox, with the test in c_core's place
// (ready marker, remote-panel queue, parameter store) and the bridge
// simulator recording what reaches the panel's node.

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ipc_keys.h"
#include "ipc_msg.h"
#include "last_memory.h"
#include "process_support.h"
#include "test_wait.h"

namespace {

using namespace std::chrono_literals;
using process_support::Child;

// Rereads the whole log on each call, so the result holds the records so far, oldest first. The 7
// characters cut off are the "rmtpnl " prefix, which leaves the hex bytes. A log that can't be
// opened gives an empty vector.
std::vector<std::string> panel_records()
{
    std::ifstream f(process_support::state_dir() + "/usbio_records.log");
    std::vector<std::string> r;
    for (std::string line; std::getline(f, line);)
        if (line.rfind("rmtpnl ", 0) == 0)
            r.push_back(line.substr(7));
    return r;
}

// Waits until the panel's node has received `n` records.
std::vector<std::string> wait_records(size_t n)
{
    // The outcome of the wait is not checked here, so callers must compare the size or contents of
    // what comes back.
    test_wait::until([&] { return panel_records().size() >= n; }, 60s);
    return panel_records();
}

class RemotePanel : public process_support::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH});
        // The simulator has to be up before a test starts the panel program, which exits with an
        // open error when its node is missing.
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 60s));
    }
    // What c_core creates before its ready marker.
    void core_objects()
    {
        queue = msgget(ftok(IPC_KEY_FILE, MSGKEY_USBRMTPNL), IPC_CREAT | IPC_MODE);
        ASSERT_GE(queue, 0);
        const int shm = shmget(ftok(IPC_KEY_FILE, SHMKEY_LAST_PRESET), SHMSIZE_LAST_PRESET, IPC_CREAT | IPC_MODE);
        ASSERT_GE(shm, 0);
        auto *base = static_cast<uint8_t *>(shmat(shm, nullptr, 0));
        ASSERT_NE(base, (void *)-1);
        // The block starts with a header, and the offset is added to a byte pointer, so
        // SHM_BLOCK_HEADER counts bytes.
        store = reinterpret_cast<LAST_MEMORY_ST *>(base + SHM_BLOCK_HEADER);
        // Kept last: the panel program holds at this marker, so the queue and store already exist
        // when it goes on.
        ASSERT_GE(msgget(ftok(IPC_KEY_FILE, MSGKEY_READY), IPC_CREAT | IPC_MODE), 0);
    }
    // Writes straight into the shared store, so core_objects() must have attached it first. Only
    // the last octet varies.
    void address(int16_t last)
    {
        const int16_t ip[4] = {192, 168, 0, last}, mask[4] = {255, 255, 255, 0}, gw[4] = {192, 168, 0, 1};
        for (int i = 0; i < 4; i++) {
            store->lstSystem.etherIp[i] = ip[i];
            store->lstSystem.etherMask[i] = mask[i];
            store->lstSystem.etherGateway[i] = gw[i];
        }
    }
    void trigger()
    {
        // The message carries only its id; the addresses in the record come from the store.
        MSG_ST m = {};
        m.id = MSGID_USBKEY;
        ASSERT_EQ(msg_send(queue, m), 0);
    }
    std::unique_ptr<Child> sim;
    int queue = -1;
    LAST_MEMORY_ST *store = nullptr;
};

TEST_F(RemotePanel, EachMessageSendsTheNetworkRecordOfTheCurrentStore)
{
    core_objects();
    address(10);
    Child panel({C_USBPANEL_PATH});
    ASSERT_TRUE(panel.wait_for_line("c_usbpanel:usbrmtpnl_msgid_main_enb_dmy:get = ", 60s));
    ASSERT_TRUE(panel.wait_for_line("USB REMOTE PANEL <<WAIT>>", 60s));
    trigger();
    ASSERT_TRUE(panel.wait_for_line("USB REMOTE PANEL <<DATA SEND>>", 60s));
    EXPECT_EQ(wait_records(1), std::vector<std::string>{"4E 45 54 20 C0 A8 00 0B FF FF FF 00 C0 A8 00 01 C0 A8 00 0A 00"});

    // Changed while the program runs and before the next trigger, so the second record shows that
    // the store is read per message, not once at start.
    address(255);
    ASSERT_TRUE(panel.wait_for_line("USB REMOTE PANEL <<WAIT>>", 60s));
    trigger();
    const auto r = wait_records(2);
    // Stops the test before r[1] is read if the second record never came.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], "4E 45 54 20 C0 A8 00 00 FF FF FF 00 C0 A8 00 01 C0 A8 00 FF 00");

    // SIGTERM ends the wait and the program.
    EXPECT_EQ(panel.terminate(), 0);
}

TEST_F(RemotePanel, WaitsForTheReadyMarkerAndNeedsItsNode)
{
    // Started before core_objects(), so there is no marker yet and the program has to report that
    // it is waiting.
    Child waiting({C_USBPANEL_PATH});
    ASSERT_TRUE(waiting.wait_for_line("c_usbpanel:usbrmtpnl_msgid_main_enb_dmy:wait = 0", 60s));
    core_objects();
    ASSERT_TRUE(waiting.wait_for_line("c_usbpanel:usbrmtpnl_msgid_main_enb_dmy:get = ", 60s));
    ASSERT_TRUE(waiting.wait_for_line("USB REMOTE PANEL <<WAIT>>", 60s));

    // The marker still exists at this point, so the second program gets past that wait and fails
    // on the node alone.
    sim->terminate();
    Child orphan({C_USBPANEL_PATH});
    EXPECT_EQ(orphan.wait_exit(60s), 1);
    EXPECT_TRUE(orphan.has_line("USB REMOTE PANEL OPEN ERROR")) << orphan.output();
}

} // namespace
