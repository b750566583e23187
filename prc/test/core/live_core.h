#pragma once
// A test process that is c_core itself after a real start-up: the bridge
// simulator and the two USB I/O helpers run beside it in the sandbox, and
// the test drives c_core's main loop. Include in a process test linked with
// c_core_lib; USBIO_SIM_PATH, C_USBIO_O_PATH and C_USBIO_I_PATH name the
// programs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_images.h"
#include "c_core.h"
#include "c_core_ipc.h"
#include "c_core_rem.h"
#include "c_core_usbio.h"
#include "ipc_msg.h"
#include "process_support.h"
#include "test_wait.h"

class LiveCore : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    // The units of the simulator, as scenario lines.
    virtual std::string scenario() const = 0;

    void SetUp() override
    {
        fresh_files();
        start();
    }
    void TearDown() override { stop(); }

    // The start-up of c_core and the helpers on the state folder as it is.
    void start()
    {
        using namespace std::chrono_literals;
        c_core_reset();
        // The simulator shares the host's cores: c_core's bounds on its
        // answers grow with the tests' own.
        usbio_reply_scale = test_wait::scale();
        make_board_images("/mnt/cfg");
        const std::string path = process_support::state_dir() + "/live.scn";
        std::ofstream(path) << scenario();
        setenv("C_CORE_SECOND_MS", "5", 1);
        sim = std::make_unique<process_support::Child>(
            std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 60s));
        ASSERT_EQ(c_core_start_up(), 0);
        out = std::make_unique<process_support::Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<process_support::Child>(std::vector<std::string>{C_USBIO_I_PATH});
        // Until the hardware start-up has sent the display program its start message.
        ASSERT_TRUE(run_loop([] { return manage.act_boot_io_phase == 1; }, 120s)) << "no hardware start-up";
    }
    void stop()
    {
        in.reset();
        out.reset();
        sim.reset();
        c_core_ipc_rele();
        usbio_reply_scale = 1;
    }

    // The files of a new sandbox: no record log, store or command log of an
    // earlier case, empty disks and no loose files of c_core in /tmp (its
    // folders hold the state directory and the display's sockets; gtest
    // captures output in its own files there).
    static void fresh_files()
    {
        namespace fs = std::filesystem;
        for (const char *f : {"usbio_records.log", "sram.bin", "commands.log"})
            fs::remove(process_support::state_dir() + "/" + f);
        for (const char *d : {"/mnt/pst", "/mnt/ext"})
            for (const fs::directory_entry &e : fs::directory_iterator(d))
                fs::remove_all(e.path());
        for (const fs::directory_entry &e : fs::directory_iterator("/tmp"))
            if (!e.is_directory() && e.path().filename().string().rfind("gtest_", 0) != 0)
                fs::remove(e.path());
    }

    // c_core's main loop until `done` holds, at most `timeout` (times the
    // factor of test_wait.h); `seen` looks
    // at every message before c_core handles it. Whether `done` came.
    bool run_loop(const std::function<bool()> &done, Clock::duration timeout,
                  const std::function<void(const MSG_BUF &)> &seen = nullptr)
    {
        for (const auto deadline = Clock::now() + test_wait::scaled(timeout); !done();) {
            if (Clock::now() > deadline)
                return false;
            if (msg_receive_buf(manage.msgid_main, msg, IPC_NOWAIT) > 0) {
                if (seen)
                    seen(msg);
                c_core_dispatch(msg);
            } else {
                // A short pause: the display program reads its thousands of
                // parameters one round trip at a time.
                usleep(50);
            }
        }
        return true;
    }

    // One remote (MSGID_REMOTE) or SNMP (MSGID_SNMP) command of up to three
    // words, interpreted by c_core here; its immediate reply, or "(none)".
    static std::string remote_command(uint16_t id, const std::vector<std::string> &words)
    {
        REM_MSG_ST m = {};
        m.my_msg_type = 1;
        m.id = id;
        for (size_t k = 0; k < words.size() && k < 3; k++)
            snprintf(m.string.multi[k], sizeof m.string.multi[k], "%s", words[k].c_str());
        strcpy(m.string.multi[std::min<size_t>(words.size(), 3)], REM_MSG_END);
        interpret_rem(&m);
        MSG_ST r;
        const int q = id == MSGID_SNMP ? manage.msgid_snmp : manage.msgid_remote;
        return msg_receive(q, r, IPC_NOWAIT) < 0 ? std::string("(none)") : std::string(r.temp);
    }

    std::unique_ptr<process_support::Child> sim, out, in;
};
