// The MEMORY and RECALL pages' preset operations on the running instrument:
// this test process is c_core on the bridge simulator, the display program
// draws on an X display of its own and takes the keys a person presses.
// The USB memory (/mnt/ext) and the preset memory (/mnt/pst) are small file
// systems of the case's own, which a case fills.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QD_Recall.h"
#include "file_bytes.h"
#include "live_screen.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const char INTERNAL[] = "/mnt/pst/PST", USB[] = "/mnt/ext/PST";

class PresetLive : public LiveScreen {
protected:
    std::string scenario() const override { return "slot 0 sdi\n"; }
    void SetUp() override
    {
        LiveScreen::SetUp();
        if (HasFatalFailure())
            return;
        if (!keys_present())
            GTEST_SKIP() << "xdotool is not installed";
        manage.comm->usbMemory = 1;
        ASSERT_EQ(system("usbmem insert"), 0);
        ASSERT_TRUE(run_loop([] { return manage.comm->usbMemory == 0; }, 60s)) << "no USB memory event";
        ASSERT_TRUE(fs::is_directory(USB));
        ASSERT_TRUE(fs::is_directory(INTERNAL));
    }
    void TearDown() override
    {
        for (int fd : held)
            close(fd);
        LiveScreen::TearDown();
    }

    // A preset as c_core stores it, window 0's intensity `inten`.
    static std::vector<uint8_t> preset(int16_t inten)
    {
        last_mem->lstPresetData[0].pstWfm.inten = inten;
        RecallMake();
        tRecallBuf.fileVersion = RECALL_FILE_VERSION;
        const uint8_t *p = reinterpret_cast<const uint8_t *>(&tRecallBuf);
        return std::vector<uint8_t>(p, p + sizeof(tRecallBuf));
    }
    static void put(const std::string &path, const std::vector<uint8_t> &bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    // Fills the file system of `dir` to its last byte with `dir`/filler.
    static void fill(const std::string &dir)
    {
        const int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(65536, 'f');
        for (size_t chunk : {block.size(), (size_t)4096, (size_t)1})
            while (write(fd, block.data(), chunk) > 0) {
            }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);
    }
    // Holds the files of `dir` open: removing them gives no room back.
    void hold_open(const char *dir)
    {
        for (const fs::directory_entry &e : fs::directory_iterator(dir))
            held.push_back(open(e.path().c_str(), O_RDONLY));
    }
    // ALL COPY by its key (F5 USB->INT, F6 INT->USB), then COPY YES; the done flag.
    uint16_t copy(const char *key, int id)
    {
        press(key);
        press("F1", id);
        return manage.comm->pstCpyDone;
    }
    // Until the display program has shown message `n` once more than `before`.
    bool shows(int n, size_t before)
    {
        const std::string line = "GUI: message " + std::to_string(n) + " ";
        return run_loop([&] { return screen_lines(line) > before; }, 60s);
    }

    std::vector<int> held;
};

// ALL COPY on a full USB memory whose presets are held open: INT->USB says
// it failed and leaves the USB memory's presets byte for byte; USB->INT of
// a truncated preset is refused with its message and leaves the internal
// presets byte for byte; with room both copies are whole, each the
// source's set.
TEST_F(PresetLive, AllCopiesAreWholeOrKeepEveryPresetOfTheirDestination)
{
    const std::vector<uint8_t> a = preset(11), b = preset(22), old = preset(33), c = preset(44);
    put(std::string(INTERNAL) + "/0.ktg", a);
    put(std::string(INTERNAL) + "/1.ktg", b);
    put(std::string(USB) + "/0.ktg", std::vector<uint8_t>(a.begin(), a.begin() + 8192));
    put(std::string(USB) + "/7.ktg", old);
    const Files internal = folder_digest(INTERNAL);
    start_screen();
    if (HasFatalFailure())
        return;
    press("g");  // MEMORY

    EXPECT_EQ(copy("F5", 117), PST_COPY_REFUSED);
    EXPECT_TRUE(shows(27, 0)) << screen->output();
    EXPECT_EQ(folder_digest(INTERNAL), internal) << "the internal presets changed";

    put(std::string(USB) + "/0.ktg", old);
    const Files usb = folder_digest(USB);
    hold_open(USB);
    fill("/mnt/ext");
    const size_t no_room = screen_lines("GUI: message 5 ");
    EXPECT_EQ(copy("F6", 116), 2);
    EXPECT_TRUE(shows(5, no_room)) << screen->output();
    fs::remove("/mnt/ext/filler");
    EXPECT_EQ(folder_digest(USB), usb) << "the USB memory's presets changed";

    for (int fd : held)
        close(fd);
    held.clear();
    EXPECT_EQ(copy("F6", 116), 1);
    EXPECT_EQ(folder_digest(USB), internal);
    put(std::string(USB) + "/1.ktg", c);
    EXPECT_EQ(copy("F5", 117), 1);
    EXPECT_EQ(folder_digest(INTERNAL), folder_digest(USB));
    EXPECT_EQ(file_bytes(std::string(INTERNAL) + "/1.ktg"), c);
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

// A store into a full preset memory shows its failure and keeps the preset
// of that row byte for byte; a recall of a broken preset shows its failure,
// one of a whole preset none. The display program's start removes the
// temporary names its writer left (a dump cut short by a kill), no other.
TEST_F(PresetLive, AFailedStoreOrRecallShowsItsFailure)
{
    const std::vector<uint8_t> a = preset(11);
    put(std::string(INTERNAL) + "/0.ktg", a);
    put(std::string(INTERNAL) + "/1.ktg", std::vector<uint8_t>(a.begin(), a.begin() + 1000));
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    int status;
    waitpid(dead, &status, 0);
    const std::string left = "/run/kt3470/.DUMP.TXT." + std::to_string(dead) + ".0";
    const std::string kept = "/run/kt3470/.DUMP.TXT." + std::to_string(getpid()) + ".0";
    fs::create_directories("/run/kt3470");
    std::ofstream(left) << "part";
    std::ofstream(kept) << "a write under way";
    const int writer = open(kept.c_str(), O_RDONLY);  // its writer holds its lock
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);
    start_screen();
    close(writer);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(fs::exists(left)) << "left by a writer killed mid-write";
    EXPECT_TRUE(fs::exists(kept));

    const Files internal = folder_digest(INTERNAL);
    fill("/mnt/pst");
    press("g");   // MEMORY: the list's first row, preset 0
    press("F2");  // STORE: the row holds a preset, the over-write page
    press("F1", 110);  // OVER WR YES
    EXPECT_EQ(manage.comm->pstDone, 2);
    EXPECT_TRUE(shows(5, 0)) << screen->output();
    fs::remove("/mnt/pst/filler");
    EXPECT_EQ(folder_digest(INTERNAL), internal) << "the stored preset changed";

    press("h");  // RECALL
    press("F2", 114);  // NO. 2: the broken preset
    EXPECT_EQ(manage.comm->pstDone, 2);
    EXPECT_TRUE(shows(26, 0)) << screen->output();
    last_mem->lstPresetData[0].pstWfm.inten = 99;
    press("F1", 114);  // NO. 1: the whole preset
    EXPECT_EQ(manage.comm->pstDone, 1);
    EXPECT_EQ(last_mem->lstPresetData[0].pstWfm.inten, 11);
    EXPECT_EQ(screen_lines("GUI: message 26 "), 1u) << screen->output();
    EXPECT_FALSE(screen->wait_exit(0s).has_value()) << screen->output();
}

}  // namespace
