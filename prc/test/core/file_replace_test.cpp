// The one writer of whole files (file_replace.h): a set of files replaced
// together, and the temporary names a writer killed mid-write leaves, which
// the next start removes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "file_replace.h"
#include "full_medium.h"

namespace {

namespace fs = std::filesystem;

// A folder of the case's own under /tmp.
class Writer : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = "/tmp/writer_test";
        fs::remove_all(dir);
        fs::create_directory(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const std::string &name) const { return dir + "/" + name; }
    void put(const std::string &name, const std::string &text) const { std::ofstream(at(name)) << text; }
    std::set<std::string> names() const
    {
        std::set<std::string> n;
        for (const fs::directory_entry &e : fs::directory_iterator(dir))
            n.insert(e.path().filename());
        return n;
    }
    std::string dir;
};

std::string file_bytes_text(const std::string &path)
{
    const std::vector<uint8_t> b = file_bytes(path);
    return std::string(b.begin(), b.end());
}

// The pid of a process that has ended (reaped): a writer killed mid-write.
pid_t ended_pid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status;
    waitpid(child, &status, 0);
    return child;
}

// A set whose second file cannot be written while the third would fit:
// every old file of the set stays byte for byte, none takes another's
// bytes, and no temporary name is left; with room the set is replaced whole.
TEST_F(Writer, ASetWhoseSecondFileFailsLeavesEveryOldFile)
{
    const std::vector<std::string> files = {"a.bmp", "b.bsg", "c.bmp"};
    for (const std::string &f : files)
        put(f, "old " + f);
    const std::string small(100, 's'), large(20000, 'L'), third(200, 't');
    const std::vector<std::string> paths = {at(files[0]), at(files[1]), at(files[2])};
    const std::vector<FileBytes> set = {{paths[0].c_str(), small.data(), small.size()},
                                        {paths[1].c_str(), large.data(), large.size()},
                                        {paths[2].c_str(), third.data(), third.size()}};
    full_medium::with_room_for(8192, [&] { EXPECT_FALSE(replace_files(set)); });
    for (const std::string &f : files)
        EXPECT_EQ(file_bytes_text(at(f)), "old " + f) << f;
    EXPECT_EQ(names(), std::set<std::string>(files.begin(), files.end())) << "a temporary name is left";

    ASSERT_TRUE(replace_files(set));
    EXPECT_EQ(file_bytes_text(at(files[0])), small);
    EXPECT_EQ(file_bytes_text(at(files[1])), large);
    EXPECT_EQ(file_bytes_text(at(files[2])), third);
    EXPECT_EQ(names(), std::set<std::string>(files.begin(), files.end()));
}

// The writer's temporary names whose writer has ended go, a grab's folder
// with its file too; those of a running writer, and every other name that
// merely looks like one, stay.
TEST_F(Writer, TemporaryNamesOfAnEndedWriterAreRemovedAndNothingElse)
{
    const std::string dead = std::to_string(ended_pid()), alive = std::to_string(getpid());
    const std::vector<std::string> left = {"." + std::string("3.ktg.") + dead + ".0", ".cap_org.bsg." + dead + ".12",
                                           "10_00000000000000.jpg." + dead + ".new"};
    const std::vector<std::string> kept = {
        "3.ktg",
        ".3.ktg." + alive + ".0",  // a write under way
        "3.ktg." + dead + ".0",    // no leading dot: not the writer's
        ".3.ktg." + dead + ".123", // more than the writer's hundred tries
        ".3.ktg.x" + dead + ".0",
        "." + dead + ".0",         // no name before the pid
        ".notes",
        ".a.b",
        "shown." + dead + ".old",
    };
    for (const std::string &n : left)
        put(n, "part");
    for (const std::string &n : kept)
        put(n, "keep");
    const int writer = open(at(kept[1]).c_str(), O_RDONLY);  // the write under way holds its lock
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);
    const std::string grab = ".cap_xga.bmp." + dead + ".0";
    fs::create_directory(at(grab));
    put(grab + "/grab.bmp", "part");

    EXPECT_EQ(remove_left_temp_names(dir.c_str()), (int)left.size() + 1);
    EXPECT_EQ(names(), std::set<std::string>(kept.begin(), kept.end()));
    for (const std::string &n : kept)
        EXPECT_EQ(file_bytes_text(at(n)), "keep") << n;
    EXPECT_EQ(remove_left_temp_names("/tmp/writer_test/none"), 0) << "a missing folder";
    close(writer);
}

// A start removes the temporary names an earlier process with its own pid
// left (a restarted writer often gets the killed one's pid), and a file no
// writer holds whatever pid it names; a file a live writer holds stays. A
// call at run time (a USB memory inserted) keeps its own pid's folders and
// links, which may be under way.
TEST_F(Writer, AStartRemovesTheNamesOfItsOwnPidAndOfFilesNoWriterHolds)
{
    const std::string own = std::to_string(getpid()), parent = std::to_string(getppid());
    const std::string grab = ".cap_xga.bmp." + own + ".0", link = "10_00000000000000.jpg." + own + ".new";
    const std::vector<std::string> left_files = {".3.ktg." + own + ".0", ".cap_org.bsg." + parent + ".1"};
    const std::string held = ".4.ktg." + own + ".0";
    auto make = [&] {
        for (const std::string &n : left_files)
            put(n, "part");
        fs::create_directory(at(grab));
        put(grab + "/grab.bmp", "part");
        fs::create_symlink("10_00000000000000.jpg", at(link));
    };
    make();
    put(held, "being written");
    const int writer = open(at(held).c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(remove_left_temp_names(dir.c_str()), (int)left_files.size() + 2);
    EXPECT_EQ(names(), std::set<std::string>{held});

    make();
    EXPECT_EQ(remove_left_temp_names(dir.c_str(), false), (int)left_files.size());
    EXPECT_EQ(names(), (std::set<std::string>{held, grab, link}));
    close(writer);
}

}  // namespace
