// The hardware start-up of the whole chain in the sandbox: the bridge
// simulator with a scenario, c_core and the two USB I/O helpers.

#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board_images.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "last_memory.h"
#include "process_support.h"
#include "record_log.h"
#include "test_wait.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

std::vector<uint8_t> read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

const uint32_t ALARM_OUTPUTS = 0x400002;  // the CPU-interface register of the four alarm outputs

class HwInit : public process_support::SandboxTest {
protected:
    // Starts the chain; `second_ms` shortens the start-up's waits told in seconds.
    void start(const std::string &scenario, const std::string &second_ms = "")
    {
        make_board_images("/mnt/cfg");
        std::string path = state_dir() + "/hwinit.scn";
        std::ofstream(path) << scenario;
        sim = std::make_unique<Child>(std::vector<std::string>{USBIO_SIM_PATH, "--scenario", path});
        ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 60s));
        std::vector<std::string> argv = {C_CORE_PATH};
        if (!second_ms.empty())
            argv = {"env", "C_CORE_SECOND_MS=" + second_ms, C_CORE_PATH};
        core = std::make_unique<Child>(argv);
        ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 60s));
        out = std::make_unique<Child>(std::vector<std::string>{C_USBIO_O_PATH});
        in = std::make_unique<Child>(std::vector<std::string>{C_USBIO_I_PATH});
    }
    void stop()
    {
        out.reset();
        in.reset();
        core->terminate();
        core.reset();
        sim.reset();
    }
    bool logged(const std::string &tool)
    {
        for (const std::string &line : command_log())
            if (line.compare(0, tool.size() + 1, tool + " ") == 0 || line == tool)
                return true;
        return false;
    }
    int count(const std::string &text)
    {
        int n = 0;
        for (const std::string &line : core->lines())
            n += line.find(text) != std::string::npos;
        return n;
    }
    // c_core's parameter store, read-only.
    static const LAST_MEMORY_ST *attach_store()
    {
        void *p = shmat(shmget(ipc_key(SHMKEY_LAST_PRESET), 0, 0), nullptr, SHM_RDONLY);
        return reinterpret_cast<const LAST_MEMORY_ST *>(static_cast<uint8_t *>(p) + SHM_BLOCK_HEADER);
    }
    // A parameter set and a get as the display program sends them.
    static void gui_set(uint16_t id, int16_t index, int16_t value)
    {
        GUI_MSG_ST m{};
        m.id = MSGID_GUI;
        m.action = id;
        m.slot_disp = index;
        m.param.sht_par = value;
        ASSERT_EQ(msg_send(msgget(ipc_key(MSGKEY_MAIN), 0), m), 0);
    }
    static int gui_get(uint16_t id, int16_t index)
    {
        GUI_MSG_ST m{};
        m.id = MSGID_GUI;
        m.action = id;
        m.getf = 1;
        m.slot_disp = index;
        if (msg_send(msgget(ipc_key(MSGKEY_MAIN), 0), m) != 0)
            return -1;
        const int reply_q = msgget(ipc_key(MSGKEY_GUI), 0);
        GUI_MSG_ST r{};
        const bool replied = test_wait::until(
            [&] { return msg_receive(reply_q, r, IPC_NOWAIT) > 0 && r.id == MSGID_GUI && r.action == id; }, 60s);
        return replied ? r.param.sht_par : -1;
    }
    static constexpr uint16_t ID_DISPLAY_AUTO_OFF = 43;
    static constexpr uint16_t ID_LAST_START_SET = 966;
    std::unique_ptr<Child> sim, core, out, in;
};

TEST_F(HwInit, StartsTheDemoUnitsAndTellsTheDisplayProgram)
{
    start("slot 0 sdi\nslot 1 audio\n");
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, test_wait::scaled(10s));

    for (const char *line : {"MODEL:KT3470", "c_core_get_id_ver : Platform-1 detect. [ID=0] [VER=0]",
                             "c_core_get_id_ver : Slot-1 detect. [ID=1] [VER=0]",
                             "c_core_get_id_ver : Slot-2 detect. [ID=3] [VER=0]",
                             "c_core_get_id_ver : Slot-3 not detect.", "AUDIO DSP CONFIG MODE[ NORMAL ]",
                             "PHONE CPLD VER.= 1.2", "MAC ADDRESS = 02:00:5e:10:0a:3c",
                             "send message [GUI:START]", "send message [INTERVAL:START]"})
        EXPECT_TRUE(core->has_line(line)) << line << "\n" << core->output();
    // Slot 1, slot 2 and the two platform FPGAs: each got CONF_DONE.
    EXPECT_EQ(count("CONF_DONE detect."), 4) << core->output();
    EXPECT_EQ(count("ALTERA CONFIG ERROR"), 0);

    // The start message waits on the display program's queue: type 1, all 0.
    MSG_BUF m;
    ASSERT_GT(msg_receive_buf(msgget(ipc_key(MSGKEY_GUI), 0), m, IPC_NOWAIT), 0);
    EXPECT_EQ(m.my_msg_type, 1);
    for (uint8_t b : m.body)
        ASSERT_EQ(b, 0);

    for (const char *marker : {"b0", "s0", "s1", "s2", "s3", "s4", "s5", "p0", "p1", "e"})
        EXPECT_TRUE(exists(state_dir() + "/tmp/kt3470_boot_" + marker)) << marker;
    for (const char *tool : {"rmmod", "insmod", "reboot"})
        EXPECT_FALSE(logged(tool)) << tool;
}

TEST_F(HwInit, UnconfiguredPlatformGetsItsFlashProgrammedAndReboots)
{
    make_file("/mnt/cfg/KT3470_U701.rpd", 600);
    start("slot 0 sdi\nreg 0x800010 2 0xFFFF\n", "10");
    ASSERT_TRUE(core->wait_for_line("data = ffff", 60s));
    ASSERT_TRUE(core->wait_for_line("wait = 40sec. (MAX = 40sec.)", 60s));
    // Three pages, the last one partly filled.
    ASSERT_TRUE(core->wait_for_line("write data = 768byte", 60s));
    ASSERT_TRUE(core->wait_for_line("c_core_init:ERR:GET_ID/VER.", 60s));
    EXPECT_TRUE(logged("reboot"));
    EXPECT_FALSE(core->has_line("send message [GUI:START]"));
}

TEST_F(HwInit, WithoutTheBridgeTheSubCpuGetsItsFirmwareAndTheSystemReboots)
{
    // The bridge did not enumerate: only the sub-CPU's update node is there.
    make_file(state_dir() + "/work/writer.bin", 700);
    make_file(state_dir() + "/work/subcpu.bin", 2500);
    sim = std::make_unique<Child>(
        std::vector<std::string>{USBIO_SIM_PATH, "--node", "none", "--update-node", "/work/usbupdt_Control"});
    ASSERT_TRUE(sim->wait_for_line("usbio_sim: ready", 60s));
    core = std::make_unique<Child>(std::vector<std::string>{"env", "C_CORE_SECOND_MS=10", C_CORE_PATH});
    ASSERT_TRUE(core->wait_for_line("c_core:RUN MAIN LOOP.", 120s));
    // Each step answered, the firmware confirmed in three blocks.
    for (const char *line : {"USB_IO:USB-I/O OPEN ERROR", "START=aa", "CLK=aa", "size= 700", "SIZE=aa", "SEND=aa",
                             "END=06", "size= 2500", "BLK=0", "BLK=2"})
        EXPECT_TRUE(core->has_line(line)) << line << "\n" << core->output();
    EXPECT_FALSE(core->has_line("BLK=3")) << core->output();
    std::vector<std::string> log = command_log();
    auto at = [&](const char *command) { return std::find(log.begin(), log.end(), command) - log.begin(); };
    EXPECT_LT(at("insmod /work/usbupdt.ko"), at("rmmod usbupdt"));
    EXPECT_LT(at("rmmod usbupdt"), at("reboot"));
    EXPECT_LT(at("reboot"), (long)log.size());
    const std::vector<uint8_t> records = read_file(state_dir() + "/usbio_records.log");
    const std::string text(records.begin(), records.end());
    EXPECT_NE(text.find("update: writer 700 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("update: firmware 2500 bytes"), std::string::npos) << text;
}

TEST_F(HwInit, ModelAndSlotsFollowTheSwitchAndTheUnits)
{
    struct Case {
        const char *dip;
        const char *model;
    };
    const Case cases[] = {{"0x00", "MODEL:KT3470"}, {"0x01", "MODEL:KT6210"}, {"0x03", "MODEL:KT6210"},
                          {"0x02", "MODEL:KT3470A"}, {"0xFF", "MODEL:KT3470A"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dip);
        start(std::string("slot 0 sdi\nslot 2 output\nreg 0x400006 2 ") + c.dip + "\n", "10");
        ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s));
        EXPECT_TRUE(core->has_line(c.model)) << core->output();
        EXPECT_TRUE(core->has_line("c_core_get_id_ver : Slot-1 detect. [ID=1] [VER=0]"));
        EXPECT_TRUE(core->has_line("c_core_get_id_ver : Slot-3 detect. [ID=2] [VER=0]"));
        // The second model reads four positions and enters the output board
        // found at position 3 as slot 5, with slot 3 empty.
        const bool second = std::string(c.model) == "MODEL:KT6210";
        EXPECT_EQ(core->has_line("c_core_get_id_ver : Slot-5 not detect."), !second);
        const auto *mem = reinterpret_cast<const LAST_MEMORY_ST *>(
            static_cast<uint8_t *>(shmat(shmget(ipc_key(SHMKEY_LAST_PRESET), 0, 0), nullptr, SHM_RDONLY)) +
            SHM_BLOCK_HEADER);
        EXPECT_EQ(mem->lstRealBoadId.idSlot[2], second ? 831 : 2);
        EXPECT_EQ(mem->lstRealBoadId.idSlot[4], second ? 2 : 831);
        EXPECT_EQ(mem->lstBoadId.idSlot[4], second ? 2 : 831);
        shmdt(reinterpret_cast<const uint8_t *>(mem) - SHM_BLOCK_HEADER);
        EXPECT_EQ(core->has_line("c_core_init:ENABLE DVI-I OUTPUT BOARD. (SLOT-5)"), second);
        stop();
    }
}

TEST_F(HwInit, StoreIsSavedToBatteryMemoryAndLoadedAtTheNextStart)
{
    const std::string sram = state_dir() + "/sram.bin";
    // A memory of zeros (a battery that ran flat) fails the range check:
    // defaults are saved before the board ids are scanned.
    std::ofstream(sram, std::ios::binary | std::ios::trunc).write(std::string(sizeof(LAST_MEMORY_ST), '\0').data(),
                                                                  sizeof(LAST_MEMORY_ST));
    start("slot 0 sdi\nslot 1 audio\n", "10");
    ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s));
    auto before_scan = [this](const std::string &text) {
        for (const std::string &line : core->lines()) {
            if (line.find("c_core_init:GET_ID/VER start.") != std::string::npos)
                return false;
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(before_scan("c_core_default_set[START]"));
    // The log names the cause, and the field the check stopped at.
    EXPECT_TRUE(before_scan("c_core_init: measurement defaults loaded: a field out of range in the store check"))
        << core->output();
    EXPECT_TRUE(before_scan("c_core: store check: id ")) << core->output();
    std::vector<uint8_t> saved = read_file(sram);
    ASSERT_GE(saved.size(), sizeof(LAST_MEMORY_ST));
    EXPECT_NE(std::vector<uint8_t>(sizeof(LAST_MEMORY_ST), 0),
              std::vector<uint8_t>(saved.begin(), saved.begin() + sizeof(LAST_MEMORY_ST)));

    // A stored setting from the display program saves the whole store: the
    // image in battery memory is the store, byte for byte. The get after it
    // is answered only once the save is done.
    const LAST_MEMORY_ST *store = attach_store();
    ASSERT_EQ(store->lstSystem.displayAutoOff, 0);
    gui_set(ID_DISPLAY_AUTO_OFF, 0, 2);
    ASSERT_EQ(gui_get(ID_DISPLAY_AUTO_OFF, 0), 2);
    // The file is read again for a while should a busy machine show it
    // before the last of its bytes are down; the first byte that differs is
    // named. The windows' format words are the input detection's, written
    // into the store as the inputs are found and saved with the next
    // setting: they may have moved since this save.
    auto detected_format = [](size_t i) {
        for (int w = 0; w < 4; w++) {
            const size_t at = offsetof(LAST_MEMORY_ST, lstPresetData) + w * sizeof(PRESET_DATA_ST) +
                              offsetof(PRESET_DATA_ST, pstSdiCommon);
            if (i >= at && i < at + sizeof(T_SDI_COMMON))
                return true;
        }
        return false;
    };
    auto first_difference = [&] {
        saved = read_file(sram);
        if (saved.size() < sizeof(LAST_MEMORY_ST))
            return (size_t)0;
        const uint8_t *live = reinterpret_cast<const uint8_t *>(store);
        size_t i = 0;
        while (i < sizeof(LAST_MEMORY_ST) && (saved[i] == live[i] || detected_format(i)))
            i++;
        return i;
    };
    size_t differs = first_difference();
    test_wait::until([&] { return (differs = first_difference()) == sizeof(LAST_MEMORY_ST); }, 60s, 50ms);
    ASSERT_GE(saved.size(), sizeof(LAST_MEMORY_ST));
    EXPECT_EQ(differs, sizeof(LAST_MEMORY_ST)) << "the saved image differs from the store at byte " << differs;
    shmdt(reinterpret_cast<const uint8_t *>(store) - SHM_BLOCK_HEADER);
    stop();

    // The second start finds a valid store and keeps it.
    start("slot 0 sdi\nslot 1 audio\n", "10");
    ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s));
    EXPECT_FALSE(before_scan("c_core_default_set[START]")) << core->output();
    EXPECT_TRUE(core->has_line("********* Not UPDATE **********"));
    store = attach_store();
    EXPECT_EQ(store->lstSystem.displayAutoOff, 2);
    shmdt(reinterpret_cast<const uint8_t *>(store) - SHM_BLOCK_HEADER);
    EXPECT_FALSE(core->has_line("defaults loaded")) << core->output();
    stop();

    // A unit exchanged while the power was off: the measurement defaults,
    // with the slot named.
    start("slot 0 sdi\nslot 1 composite\n", "10");
    ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s));
    EXPECT_TRUE(core->has_line("c_core_init: measurement defaults loaded: the unit of Slot-2 exchanged"))
        << core->output();
    store = attach_store();
    EXPECT_EQ(store->lstSystem.displayAutoOff, 0);
    shmdt(reinterpret_cast<const uint8_t *>(store) - SHM_BLOCK_HEADER);
}

// A new state's battery-backed memory is a factory instrument's: the store
// passes its check, and the system settings are their factory values, so
// that the alarm outputs watch units 1 to 4 on either link and the remote
// controller is handed nothing. A CRC error on unit 1 sets output 1 alone.
TEST_F(HwInit, ANewStateStartsAsAFactoryInstrument)
{
    // The memory a new state starts with (the sandbox's, sandbox_test), as
    // another case may have left other.
    const std::vector<uint8_t> factory = read_file(FACTORY_SRAM_PATH);
    ASSERT_EQ(factory.size(), sizeof(LAST_MEMORY_ST));
    std::ofstream(state_dir() + "/sram.bin", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(factory.data()), (std::streamsize)factory.size());
    start("slot 0 sdi\n");
    ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s));
    EXPECT_FALSE(core->has_line("a field out of range in the store check")) << core->output();
    const LAST_MEMORY_ST *store = attach_store();
    const T_SYSTEM &sys = store->lstSystem;
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(sys.alarmUnit[i], i) << "alarm output " << i + 1;
        EXPECT_EQ(sys.alarmAb[i], 2) << "alarm output " << i + 1;
    }
    EXPECT_EQ(sys.etherR01Control, 1) << "Remote Controller OFF";
    EXPECT_EQ(sys.etherR01Connection, 1) << "Connection destination OFF";
    for (const int16_t *octets : {sys.etherR01Ip, sys.etherR01Mask, sys.etherR01Gate, sys.etherR01Other})
        EXPECT_EQ(std::vector<int16_t>(octets, octets + 4), std::vector<int16_t>(4, 0));
    EXPECT_EQ(sys.interfacePolarity, 0);
    // The USB memory a new state starts with is in: the mount says so, not
    // the store's factory "out".
    EXPECT_EQ(sys.usbMemory, 0);
    EXPECT_EQ((uint32_t)(uint16_t)sys.usbMemoryMaxU << 16 | (uint16_t)sys.usbMemoryMaxL, 1001952u);
    shmdt(reinterpret_cast<const uint8_t *>(store) - SHM_BLOCK_HEADER);

    // Unit 1 link A with CRC Y errors: outputs 1 (bit 1) and the fixed bits
    // 4 and 5 of the register, 0x32; never outputs 2 or 3 (bits 3 and 0).
    ASSERT_EQ(sim_control("link 0 A 0xA900"), "ok");
    ASSERT_EQ(sim_control("link 0 A data 4 0x0020"), "ok");
    std::vector<uint32_t> alarms;
    auto alarm_writes = [&] {
        alarms.clear();
        for (const RecordAccess &a : record_accesses())
            if (a.write && a.bus == ALARM_OUTPUTS)
                alarms.push_back(a.value);
        return alarms;
    };
    EXPECT_TRUE(test_wait::until([&] {
        const std::vector<uint32_t> v = alarm_writes();
        return std::find(v.begin(), v.end(), 0x32u) != v.end();
    }, 60s)) << "alarm writes: " << ::testing::PrintToString(alarms);
    for (uint32_t v : alarm_writes())
        EXPECT_EQ(v & 0x9, 0u) << std::hex << v;
}

TEST_F(HwInit, DisplayProgramCompletesItsStartHandshake)
{
    start("slot 0 sdi\nslot 1 audio\n");
    ASSERT_TRUE(core->wait_for_line("c_core_init:INIT END", 120s));
    Child screen({"env", "QT_QPA_PLATFORM=offscreen", C_SCREEN_PATH});
    // The display program waits for the start message of the hardware
    // start-up, then reads every parameter; c_core answers them all.
    ASSERT_TRUE(screen.wait_for_line("GUI: Get Start MSG [END]", 60s)) << screen.output();
    ASSERT_TRUE(screen.wait_for_line("GUI: Get Parameter [START]", 60s)) << screen.output();
    ASSERT_TRUE(screen.wait_for_line("GUI: Get Parameter [END]", 180s)) << screen.output();
    EXPECT_FALSE(screen.has_line("ERROR! Area missmatch")) << screen.output();
    EXPECT_EQ(count("ERR["), 0) << core->output();
    EXPECT_FALSE(screen.wait_exit(100ms).has_value()) << screen.output();

    // The display program's menus then send their first settings: the first
    // set brings the display clock up, the set of 966 for window 3 ends the start.
    gui_set(ID_DISPLAY_AUTO_OFF, 0, 0);
    ASSERT_TRUE(core->wait_for_line("[INIT:xga-pll]", 60s)) << core->output();
    gui_set(ID_LAST_START_SET, 3, 0);
    ASSERT_TRUE(core->wait_for_line("[INIT:GUI-LAST]", 60s)) << core->output();
    EXPECT_EQ(count("ERR["), 0) << core->output();
}

} // namespace
