// The update program's engine in the sandbox: a curses screen that the test
// reads back, fixture files, the trace of shell lines and a fake c_core that
// answers remote commands.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "c_update.h"
#include "process_support.h"

// The installed version file, and the lines of a version file before its
// version.
inline const char *const INSTALLED = "/mnt/updt_dst/work/model_info";
inline const std::string HEAD = "KT3470\nModel=KT3470\nDate=2026\n";

class UpdateTest : public process_support::SandboxTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Removes what the update program and earlier cases left: the medium, the
    // partitions, the fixture folders, the files beside the board tables, the
    // trace (not the program's staging folder, made once a process).
    static void clear_files();
    // The shell lines c_update ran, in order.
    static std::vector<std::string> trace();
    // Writes a file (its folders made).
    static void write_file(const std::string& path, const std::string& text);
    static bool exists(const std::string& path);
    static std::string read_file(const std::string& path);
    // A fixture command of the test's own (not traced); true when it exits 0.
    static bool sh(const std::string& cmd);
    // Makes the gzip-compressed tar archive `path` with Python's tarfile, its
    // members in this order: files (name, contents), symbolic links (name,
    // target), hard links (name, target).
    using Members = std::vector<std::pair<std::string, std::string>>;
    static void special_archive(const std::string& path, const Members& files, const Members& links,
                                const Members& hard = {});
    // The screen's text on `row` from `col`, trailing blanks dropped.
    static std::string row(int row, int col = 0);

private:
    struct screen* screen_ = nullptr;
    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
};

// Whether `want` occurs in `lines` as a contiguous run.
bool has_run(const std::vector<std::string>& lines, const std::vector<std::string>& want);

// A stand-in c_core: takes id-5 messages from the main queue and answers
// each with `reply` on the remote reply queue, with the request's type.
class FakeCore {
public:
    explicit FakeCore(std::string reply, bool answers = true);
    ~FakeCore();

    // The argument slots of every request so far.
    std::vector<std::vector<std::string>> requests();
    // The type of the last request.
    long last_type() const { return last_type_; }

private:
    void run();

    std::string reply_;
    bool answers_;
    int main_q_ = -1;
    int rem_q_ = -1;
    std::mutex mu_;
    std::vector<std::vector<std::string>> requests_;
    std::atomic<long> last_type_{0};
    std::thread thread_;
};
