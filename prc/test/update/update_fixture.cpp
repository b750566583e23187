/*
 * Gives the update program's tests a curses screen on /dev/null, so drawing code runs without a
 * terminal and can be read back. SetUp opens that screen, puts the engine's globals to known start
 * values and clears the fixture files; TearDown frees the screen before its streams. The static
 * helpers handle files and build tar archives through a generated Python script. FakeCore works
 * beside a test on its own thread: requests arrive on the main queue, are stored under a mutex and
 * answered on the remote queue until the destructor posts a stop message.
 */
#include "update_fixture.h"

#include <curses.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ipc_keys.h"
#include "msg_records.h"

namespace fs = std::filesystem;

void UpdateTest::SetUp()
{
    SandboxTest::SetUp();
    setenv(UPDATE_WAIT_SCALE_ENV, "1", 1);
    // ncurses takes the screen size from these two variables, and /dev/null has no window size to
    // ask for, so they must be set before newterm.
    setenv("LINES", "34", 1);
    setenv("COLUMNS", "112", 1);
    out_ = fopen("/dev/null", "w");
    in_ = fopen("/dev/null", "r");
    screen_ = newterm("xterm", out_, in_);
    ASSERT_NE(screen_, nullptr);
    set_term(screen_);

    // These globals outlive a test within one process, so a value left by the previous case would
    // leak into the next one.
    updt_model = -1;
    _model_verA = 0;
    update_level = 0;
    so_select = 0;
    snprintf(internal_version_str, sizeof internal_version_str, "---");
    internal_version_int = 0;
    internal_version_int_old = 0;
    internal_sys_valid = 0;
    card_sys_valid = 0;
    internal_version_valid = 1;
    special_version_lower_int = 0;
    special_version_upper_int = 0;
    update_result = 0;
    update_archive[0] = 0;
    remote_reply[0] = 0;
    clear_files();
    for (const char* d : {"/mnt/updt_src", "/mnt/updt_dst", "/tmp/p2/work/system"})
        fs::create_directories(d);
}

void UpdateTest::clear_files()
{
    for (const char* p : {"/mnt/updt_src", "/mnt/updt_dst", "/mnt/pst/PST", "/mnt/cfg/KTold", "/mnt/cfg/KTnew",
                          "/mnt/cfg/notes", "/mnt/cfg/table.txt", "/tmp/p2", "/tmp/fix", "/tmp/base", "/tmp/ran",
                          "/tmp/after", "/tmp/step.txt", "/tmp/half", "/tmp/update_ram_only", "/tmp/make_archive.py",
                          UPDATE_TRACE_FILE, UPDATE_LOG_FILE})
        fs::remove_all(p);
}

void UpdateTest::TearDown()
{
    // SetUp can stop at its assertion with no screen made, hence the null checks. The screen goes
    // before the streams because endwin still writes to out_.
    if (screen_) {
        endwin();
        delscreen(screen_);
    }
    if (out_)
        fclose(out_);
    if (in_)
        fclose(in_);
}

std::vector<std::string> UpdateTest::trace()
{
    std::vector<std::string> lines;
    std::ifstream f(UPDATE_TRACE_FILE);
    for (std::string l; std::getline(f, l);)
        lines.push_back(l);
    return lines;
}

void UpdateTest::write_file(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// symlink_status does not follow a link, so a dangling link counts as existing too.
bool UpdateTest::exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

std::string UpdateTest::read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool UpdateTest::sh(const std::string& cmd) { return system(cmd.c_str()) == 0; }

namespace {

// `text` as a Python bytes literal.
std::string py_bytes(const std::string& text)
{
    std::string s = "b'";
    // A newline, a quote and a backslash are escaped and other bytes pass unchanged: the text $END
    // plus a newline becomes b'$END\n'. A bytes literal takes ASCII only, so the text must be
    // ASCII.
    for (char c : text)
        s += c == '\n' ? std::string("\\n") : c == '\'' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return s + "'";
}

}  // namespace

void UpdateTest::special_archive(const std::string& path, const Members& files, const Members& links,
                                 const Members& hard)
{
    std::string py = "import io, tarfile\nt = tarfile.open('" + path + "', 'w:gz')\n"
                     "def add(name, data):\n    i = tarfile.TarInfo(name); i.size = len(data); t.addfile(i, io.BytesIO(data))\n"
                     "def link(name, target, kind):\n    i = tarfile.TarInfo(name); i.type = kind; i.linkname = target; t.addfile(i)\n";
    for (const auto& f : files)
        py += "add('" + f.first + "', " + py_bytes(f.second) + ")\n";
    for (const auto& l : links)
        py += "link('" + l.first + "', '" + l.second + "', tarfile.SYMTYPE)\n";
    for (const auto& l : hard)
        py += "link('" + l.first + "', '" + l.second + "', tarfile.LNKTYPE)\n";
    py += "t.close()\n";
    write_file("/tmp/make_archive.py", py);
    ASSERT_TRUE(sh("python3 /tmp/make_archive.py"));
}

std::string UpdateTest::row(int r, int col)
{
    char buf[256] = "";
    mvinnstr(r, col, buf, COLS - col);
    std::string s(buf);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

bool has_run(const std::vector<std::string>& lines, const std::vector<std::string>& want)
{
    return std::search(lines.begin(), lines.end(), want.begin(), want.end()) != lines.end();
}

FakeCore::FakeCore(std::string reply, bool answers) : reply_(std::move(reply)), answers_(answers)
{
    main_q_ = msgget(ftok(IPC_KEY_FILE, MSGKEY_MAIN), IPC_CREAT | IPC_MODE);
    rem_q_ = msgget(ftok(IPC_KEY_FILE, MSGKEY_REMOTE), IPC_CREAT | IPC_MODE);
    thread_ = std::thread([this] { run(); });
}

FakeCore::~FakeCore()
{
    // A message of id 0 on type 2 ends the loop.
    MSG_ST stop{};
    stop.my_msg_type = 2;
    stop.id = 0;
    // run() receives with type 0, which takes messages in queue order, so requests sent earlier
    // are still handled before the stop. The join keeps the members alive until the thread has
    // left them.
    msgsnd(main_q_, &stop, MSG_BODY_SIZE, 0);
    thread_.join();
}

std::vector<std::vector<std::string>> FakeCore::requests()
{
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
}

void FakeCore::run()
{
    for (;;) {
        REM_MSG_ST m{};
        if (msgrcv(main_q_, &m, MSG_BODY_SIZE, 0, 0) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (m.id != MSGID_REMOTE)
            return;
        std::vector<std::string> slots;
        // strnlen bounds the copy when a slot fills its array without a terminating zero.
        for (auto& s : m.string.multi)
            slots.emplace_back(s, strnlen(s, sizeof(s)));
        {
            std::lock_guard<std::mutex> lock(mu_);
            requests_.push_back(slots);
        }
        last_type_ = m.my_msg_type;
        if (!answers_)
            continue;
        MSG_ST r{};
        r.my_msg_type = m.my_msg_type;
        r.id = MSGID_TEXT_OR_IO;
        snprintf(r.temp, sizeof(r.temp), "%s", reply_.c_str());
        msgsnd(rem_q_, &r, MSG_BODY_SIZE, 0);
    }
}
