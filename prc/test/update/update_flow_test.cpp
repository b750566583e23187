// The update program itself on its text screen: c_update runs in tmux
// (112 x 34) beside a fake c_core that makes `comm` with the model and
// answers remote commands; keys go in with send-keys, the screen comes back
// with capture-pane, standard output through pipe-pane.
#include <signal.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "comm.h"
#include "ipc_keys.h"
#include "msg_records.h"
#include "process_support.h"
#include "test_wait.h"
#include "update_fixture.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A socket of the test's own gives it a separate tmux server, so kill-server ends this pane and
// leaves other tmux sessions alone.
const char* const SOCK = "/tmp/tmux.sock";
const char* const PANE_LOG = "/tmp/pane.log";

const std::string TITLE_3470 = "     ********************* KT3470 SYSTEM UPDATE **********************";
const std::string TITLE_34A = "     ********************* KT3470A SYSTEM UPDATE *********************";
const std::string TITLE_6210 = "     ********************* KT6210 SYSTEM UPDATE **********************";
// A bar has seven cells of 11 characters, one for each key from F1 to F7. BAR0 is the full menu;
// in BAR1 the cells of F1 and F2 are blank.
const std::string BAR0 = "|  UPDATE   |  CANCEL   |           |           | P&S INIT. | PST INIT. | SRAM INIT.|";
const std::string BAR1 = "|           |           |           |           | P&S INIT. | PST INIT. | SRAM INIT.|";
const std::string STARS = std::string(30, '*');

// Returns what the tmux command printed. Its error output is dropped and a failed start gives an
// empty string, so callers must cope with empty text: screen() then has no rows and pid() gives 0.
std::string tmux(const std::string& args)
{
    std::string out;
    if (FILE* p = popen(("tmux -S " + std::string(SOCK) + " " + args + " 2>/dev/null").c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The shared control area of the fake c_core, with the model.
class CommSegment {
public:
    // Makes the segment, or takes one that already exists under the key, writes the model and
    // detaches at once; the segment itself stays until the destructor removes it. In these tests 0
    // stands for the KT3470, 1 for the KT6210 and 2 for the KT3470A. Declare it before the Pane,
    // so that the program has ended when the segment goes.
    explicit CommSegment(int16_t model)
    {
        id_ = shmget(ftok(IPC_KEY_FILE, SHMKEY_COMM), SHMSIZE_1M, IPC_CREAT | IPC_MODE);
        EXPECT_GE(id_, 0);
        auto* c = static_cast<COMM_ST*>(shmat(id_, nullptr, 0));
        c->model = model;
        shmdt(c);
    }
    ~CommSegment() { shmctl(id_, IPC_RMID, nullptr); }

private:
    int id_ = -1;
};

// Whether process p is there and not a zombie.
bool running(pid_t p)
{
    std::ifstream f("/proc/" + std::to_string(p) + "/stat");
    std::string stat;
    std::getline(f, stat);
    // The process name stands in parentheses and may itself hold blanks or a ')', so the search
    // runs from the end. In "42 (sh) Z 1" the last ')' is at 6 and the state letter at 6 + 2 = 8.
    // A process that is gone has no stat file, the line stays empty and the answer is false.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// c_update in a tmux pane of 112 x 34.
class Pane {
public:
    explicit Pane(const std::string& env = "C_UPDATE_WAIT_SCALE=1")
    {
        // The pipe below appends to the log, so text of an earlier pane would otherwise count as
        // output of this one.
        fs::remove(PANE_LOG);
        // exec makes the shell become env, and env in turn becomes c_update under the same process
        // id. The pane's pid is therefore the program's own, which the signal tests and the
        // destructor rely on.
        UpdateTest::write_file("/tmp/launch.sh", "read go\nexec env " + env + " " C_UPDATE_PATH "\n");
        // The launcher waits for a line, so that standard output is piped
        // from the program's first byte.
        tmux("new-session -d -s u -x 112 -y 34 'sh /tmp/launch.sh' \\; set-window-option -g remain-on-exit on");
        // The pipe has to be open before Enter releases the launcher, or the start banner could be
        // missing from the log.
        tmux(std::string("pipe-pane -t u -o 'cat >> ") + PANE_LOG + "'");
        tmux("send-keys -t u Enter");
    }
    // The program ends on the hang-up (recording its reboot) before the
    // next pane starts.
    ~Pane()
    {
        // The pid has to be asked for while the server still runs. An answer of 0 means that tmux
        // gave none, and then there is nothing to wait for.
        const pid_t p = pid();
        tmux("kill-server");
        if (p > 1)
            test_wait::until([&] { return !running(p); }, 20s);
    }

    std::vector<std::string> screen() const
    {
        std::vector<std::string> rows;
        std::istringstream s(tmux("capture-pane -p -t u"));
        for (std::string l; std::getline(s, l);)
            rows.push_back(l);
        return rows;
    }
    std::string row(int r) const
    {
        const auto rows = screen();
        // A row beyond the captured ones reads as empty, so a wait on it goes on instead of
        // failing on an index.
        return r < (int)rows.size() ? rows[r] : "";
    }
    // Waits until row r reads `text` (trailing blanks dropped).
    bool wait_row(int r, const std::string& text) const
    {
        // The whole row must match, leading blanks included, and each try captures the screen
        // anew. On a timeout the failure is recorded here with the screen's contents and false is
        // returned, so the caller chooses with ASSERT or EXPECT whether the test goes on.
        const bool ok = test_wait::until([&] { return row(r) == text; }, 20s);
        if (!ok)
            ADD_FAILURE() << "row " << r << " is \"" << row(r) << "\", not \"" << text << "\"\n" << dump();
        return ok;
    }
    // Rows 0 to 33 as the terminal shows them, trailing blanks dropped.
    std::vector<std::string> rows34() const
    {
        auto rows = screen();
        // Fixes the count at 34 whatever was captured, so it can be compared with final_screen,
        // and wait_screen may index up to row 33.
        rows.resize(34);
        return rows;
    }
    // Waits until the whole screen reads `want`.
    bool wait_screen(const std::vector<std::string>& want) const
    {
        // Compares all rows of one capture, so text left over in a row that should be blank also
        // fails. On a timeout just the differing rows are listed, followed by the full screen.
        const bool ok = test_wait::until([&] { return rows34() == want; }, 20s);
        if (!ok) {
            std::string d;
            const auto got = rows34();
            for (size_t r = 0; r < want.size(); r++)
                if (got[r] != want[r])
                    d += "row " + std::to_string(r) + " is \"" + got[r] + "\", not \"" + want[r] + "\"\n";
            ADD_FAILURE() << d << dump();
        }
        return ok;
    }
    std::string dump() const
    {
        std::string s;
        for (const auto& l : screen())
            s += l + "\n";
        return s;
    }
    void keys(const std::string& k) const { tmux("send-keys -t u " + k); }
    // The leading 0 keeps stol from throwing when tmux prints nothing: an empty answer reads as 0,
    // and "1234" as 01234, which is 1234 in base 10.
    pid_t pid() const { return (pid_t)std::stol("0" + tmux("display -p -t u '#{pane_pid}'")); }
    // rfind with position 0 tests for a prefix, which leaves the newline after the digit out of
    // account. The pane can still be asked after the program's end because remain-on-exit keeps it
    // open.
    bool dead() const { return tmux("display -p -t u '#{pane_dead}'").rfind("1", 0) == 0; }
    // What the program wrote to the terminal once `done` holds for it (the
    // pipe's reader writes the log after the screen has changed), or as it
    // stands after the wait.
    static std::string wait_output(const std::function<bool(const std::string&)>& done)
    {
        std::string out;
        // The assignment inside the condition keeps the latest read, so after a timeout the caller
        // still gets the text as it stood and can report it.
        test_wait::until([&] { return done(out = UpdateTest::read_file(PANE_LOG)); }, 20s);
        return out;
    }
    // What the program wrote to the terminal, as lines without CR.
    static std::vector<std::string> output()
    {
        std::vector<std::string> lines;
        std::istringstream s(UpdateTest::read_file(PANE_LOG));
        for (std::string l; std::getline(s, l);) {
            // The terminal sends CR LF for a newline, so without this no line would equal the
            // plain strings that has_run looks for.
            l.erase(std::remove(l.begin(), l.end(), '\r'), l.end());
            lines.push_back(l);
        }
        return lines;
    }
};

// The files the boot-loader steps copy into `dir`: `names`, .bashrc and
// localtime, a link to a zone as on the instrument.
void system_files(const std::string& dir, std::initializer_list<const char*> names)
{
    // `dir` must end in a slash, as names are simply appended to it. A file's contents are its own
    // name, which makes a copy easy to recognise.
    for (const char* f : names)
        UpdateTest::write_file(dir + f, f);
    UpdateTest::write_file(dir + ".bashrc", "bashrc");
    UpdateTest::sh("ln -sfn /usr/share/zoneinfo/Asia/Tokyo " + dir + "localtime");
}

// Used as the list argument of system_files, which adds .bashrc and localtime itself.
#define KT6210_SYSTEM {"kt6210_updt_100.eti", "lilo", "lilo.conf_self_dual_kt6210"}

// The trace with the staging folder's random name made fixed.
std::vector<std::string> trace()
{
    // Turns "/tmp/c_update.aB3xY9/tar_err.txt" into "STAGE/tar_err.txt", so that a trace can be
    // compared with the fixed lines of update_lines. The folder's name differs from run to run.
    static const std::regex stage("/tmp/c_update\\.[A-Za-z0-9]{6}");
    auto lines = UpdateTest::trace();
    for (auto& l : lines)
        l = std::regex_replace(l, stage, "STAGE");
    return lines;
}

// Gives the position counted from the start of `lines`, also when the search begins at `from`, and
// lines.size() when the line is absent. An absent line thus sorts after the ones found, so an
// order check on two positions needs a separate check that the later line is there.
size_t index_of(const std::vector<std::string>& lines, const std::string& l, size_t from = 0)
{
    return std::find(lines.begin() + std::min(from, lines.size()), lines.end(), l) - lines.begin();
}

// The lines an update of `archive` without fix-ups runs, in order: the
// start and version display, the archive test, the medium mounted again, the
// script's `script` lines, the completion step that removes `cleanup` and
// links `logo`, and the version display again.
std::vector<std::string> update_lines(const std::string& archive, const std::vector<std::string>& script,
                                      const std::vector<std::string>& cleanup, const std::string& logo)
{
    // The version display mounts and unmounts the partition without a redirection, unlike the
    // completion step, and stands both near the start and at the end of the list.
    const std::vector<std::string> version = {"mount -t ext2 /dev/hda2 /mnt/updt_dst", "umount /mnt/updt_dst"};
    std::vector<std::string> l = {"sysctl -w vm.overcommit_memory=2", "sysctl -w vm.overcommit_ratio=100"};
    l.insert(l.end(), version.begin(), version.end());
    // The comparison is of exact text, so the redirections matter: the first mount writes to tty3
    // with >, the second appends to tty2 with >>. With one script line and four cleanup files the
    // list comes to 2 + 2 + 7 + 1 + 1 + 4 + 3 + 2 = 22 lines.
    l.insert(l.end(), {"chvt 3", "mount -t vfat /dev/sda1 /mnt/updt_src > /dev/tty3",
                       "tar ztvPf /mnt/updt_src/" + archive +
                           " --quoting-style=c --numeric-owner --full-time 2> STAGE/tar_err.txt > STAGE/tar_list.txt",
                       "umount /mnt/updt_src > /dev/tty3", "chvt 2", "mount -t vfat /dev/sda1 /mnt/updt_src >> /dev/tty2",
                       "umount /mnt/updt_src > /dev/tty2"});
    l.insert(l.end(), script.begin(), script.end());
    l.push_back("mount -t ext2 /dev/hda2 /mnt/updt_dst > /dev/tty3");
    for (const std::string& f : cleanup)
        l.push_back("rm -fr /mnt/updt_dst/boot/" + f + " > /dev/tty3");
    l.insert(l.end(), {"ln -s " + logo + " /mnt/updt_dst/boot/logo.eti > /dev/tty3",
                       "lilo -w -r /mnt/updt_dst -C etc/lilo_self.conf > /dev/tty3", "umount /mnt/updt_dst > /dev/tty3"});
    l.insert(l.end(), version.begin(), version.end());
    return l;
}

// Looks in the sandbox's command log, not in c_update's trace, and needs the whole line to match.
// The tests use it for commands such as sysctl, lilo and reboot.
bool logged(const std::string& line)
{
    const auto log = process_support::command_log();
    return std::find(log.begin(), log.end(), line) != log.end();
}

// The h_init numbers of the requests so far.
std::vector<std::string> h_inits(FakeCore& core)
{
    std::vector<std::string> n;
    // Slot 0 holds the command and slot 1 its first argument. Other commands are passed over, and
    // the order of sending is kept, so {"4", "5"} also says that 4 went first.
    for (const auto& r : core.requests())
        if (r[0] == "h_init")
            n.push_back(r[1]);
    return n;
}

const std::string BAR_EMPTY = "|           |           |           |           |           |           |           |";

// The whole final screen `type` (5, 17 to 20; rows 0 to 33, trailing blanks
// dropped) below the header with both versions; `row19` what that row shows.
std::vector<std::string> final_screen(int type, const std::string& installed, const std::string& card,
                                      const std::string& row19 = "", const std::string& title = TITLE_3470)
{
    // Type 5 has no entry here, so its row 17 stays blank, and a test that gives `row19` shows
    // c_core's reply there instead.
    static const std::map<int, std::string> why = {{17, "Recovery file 'base' is not found !!"},
                                                   {18, "Update file is broken !!"},
                                                   {19, "Recovery file 'base' is broken !!"},
                                                   {20, "The models of the update file are different !!"}};
    // Starts from 34 empty rows and fills in those the screen should show. Rows not set below are
    // expected to be blank, which is how wait_screen catches text left from the menu or the
    // confirmation.
    std::vector<std::string> s(34);
    s[1] = title;
    s[4] = "     << CURRENT INFORMATION >>";
    s[6] = "             Ver." + installed;
    s[9] = "     << INFORMATION ON THE CARD >>";
    s[11] = "             Ver." + card;
    s[13] = s[15] = "       " + STARS;
    s[14] = "       *     ERROR !!               *";
    if (why.count(type))
        s[17] = "       " + why.at(type);
    if (!row19.empty())
        s[19] = "        " + row19;
    s[20] = "       Please power switch it on again.";
    s[33] = BAR_EMPTY;
    return s;
}

// The staging folders of the program below /tmp.
std::vector<std::string> stages()
{
    // Matches the name's start only, as the rest is random. The tests poll until this list is
    // empty, because the final screen can appear before the program has removed its folder.
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator("/tmp"))
        if (e.path().filename().string().rfind("c_update.", 0) == 0)
            found.push_back(e.path());
    return found;
}

// What the program can reach of the file tree: /tmp, /mnt, /etc, /sbin,
// /boot and /var.ram whole (each entry's kind, size, link target and, up
// to 1 MiB, contents), and the names at the top of /; the test's own pane
// log, the state folder and the host's X socket folder left out.
std::map<std::string, std::string> file_tree()
{
    const std::string state = process_support::state_dir();
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::directory_iterator("/"))
        tree[e.path()] = "top";
    for (const char* root : {"/tmp", "/mnt", "/etc", "/sbin", "/boot", "/var.ram"}) {
        std::error_code ec;
        // The error_code forms do not throw: a root that is missing gives the end iterator at
        // once, and an entry that vanishes during the walk does not abort the test.
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string p = it->path();
            // The checkout and the build tree, wherever they lie, are the
            // host's (other tests write there), not the instrument's.
            if (p == PANE_LOG || p == "/tmp/.X11-unix" || p.rfind(state, 0) == 0 || p == CHECKOUT_DIR ||
                p == BUILD_TREE_DIR) {
                // Without this the iterator would still descend into the skipped folder at the
                // next increment, since continue only leaves out the folder's own entry.
                it.disable_recursion_pending();
                continue;
            }
            // The link itself is looked at, not its target, so a link put in place of a file shows
            // up as a change. Times and permissions are not recorded.
            const auto st = it->symlink_status(ec);
            std::string v = std::to_string((int)st.type());
            if (fs::is_symlink(st))
                v += " -> " + fs::read_symlink(p, ec).string();
            else if (fs::is_regular_file(st)) {
                const auto size = it->file_size(ec);
                v += " " + std::to_string(size);
                // A larger file is represented by its kind and size, which keeps big files out of
                // memory and out of the comparison.
                if (size <= (1u << 20))
                    v += " " + UpdateTest::read_file(p);
            }
            tree[p] = v;
        }
    }
    return tree;
}

// The entries of `after` that differ from `before`, one a line.
std::string changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    // Two passes are needed: the first finds new and altered entries, the second those missing
    // from `after`. An empty result means equal trees; otherwise the text names the paths for the
    // failure message.
    std::string d;
    for (const auto& [p, v] : after)
        if (!before.count(p) || before.at(p) != v)
            d += "changed or added: " + p + "\n";
    for (const auto& [p, v] : before)
        if (!after.count(p))
            d += "removed: " + p + "\n";
    return d;
}

// Derives from SandboxTest and not from UpdateTest, because the program runs in a process and
// terminal of its own and needs no curses screen here. UpdateTest serves through its static
// helpers.
class Flow : public process_support::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        fresh_files();
    }
    // The folders of a first run, the trace and the update's files gone.
    static void fresh_files()
    {
        // Also called inside a test's loop, where a second case must not see the first one's trace
        // or medium. Clearing comes first, since it removes some of the folders made next.
        UpdateTest::clear_files();
        for (const char* d : {"/mnt/updt_src", "/mnt/updt_dst/boot", "/tmp/p2/work/system", "/mnt/pst/PST", "/mnt/cfg"})
            fs::create_directories(d);
    }

    // Writes the version file that the program reads for "CURRENT INFORMATION". The KT6210 keeps
    // its version under another name, hence the path argument.
    static void installed(const std::string& version, const char* path = INSTALLED)
    {
        UpdateTest::write_file(path, HEAD + "Version= " + version + "\n");
    }

    // An update archive on the medium: p2 holds the update information and
    // the script.
    static void update_archive(const std::string& name, const std::string& info, const std::string& script,
                               const std::string& conf = "updt.conf")
    {
        // Starts from an empty tree, so files of an earlier archive do not get into this one. The
        // version is fixed at 3.50, which is what row 11 shows; `info` and `conf` carry the file
        // names of the model concerned.
        fs::remove_all("/tmp/fix");
        UpdateTest::write_file("/tmp/fix/p1/KTnew", "new");
        UpdateTest::write_file("/tmp/fix/p2/work/" + info, HEAD + "Version= 3.50\n");
        UpdateTest::write_file("/tmp/fix/p2/work/" + conf, script);
        ASSERT_TRUE(UpdateTest::sh("tar czf /mnt/updt_src/" + name + " -C /tmp/fix p1 p2"));
        // The update is unpacked in /tmp/p2 before the program starts.
        ASSERT_TRUE(UpdateTest::sh("cp -a /tmp/fix/p2/. /tmp/p2/"));
    }

    // Runs one update (F1, then F2) to its final screen, row 14 `result`.
    static void update_to(Pane& pane, const std::string& result)
    {
        // F2 means CANCEL in the menu and YES in the confirmation, so the question is awaited
        // before F2 goes in. A failed ASSERT here returns from this helper only; the calling test
        // runs on.
        ASSERT_TRUE(pane.wait_row(33, BAR0));
        pane.keys("F1");
        ASSERT_TRUE(pane.wait_row(14, "       [[[[ Really ? (YES/NO) ]]]"));
        pane.keys("F2");
        ASSERT_TRUE(pane.wait_row(14, "       " + result));
    }
};

}  // namespace

// ---- start-up ----------------------------------------------------------------------

TEST_F(Flow, StartShowsTheBannerTitleVersionAndTheLevel0Bar)
{
    // The segment and the version file are in place before the pane starts. Nothing was written
    // below /tmp/p2/work, so the card's version on row 11 stays at "---".
    CommSegment comm(0);
    installed("1.50");
    Pane pane;
    ASSERT_TRUE(pane.wait_row(33, BAR0));
    EXPECT_TRUE(pane.wait_row(6, "             Ver.1.50"));
    EXPECT_EQ(pane.row(1), TITLE_3470);
    EXPECT_EQ(pane.row(4), "     << CURRENT INFORMATION >>");
    EXPECT_EQ(pane.row(11), "             Ver.---");
    EXPECT_EQ(pane.row(18), "        * Push on the [ F.1 ] key to UPDATE.");
    EXPECT_EQ(pane.row(23), "        * Push on the [ F.7 ] key to SRAM INITIALIZE");
    const std::vector<std::string> banner = {STARS, STARS, "c_update:DIP-SW=KT3470", STARS, STARS};
    // The log is polled, not read once, because the pipe's reader may lag behind the screen. The
    // five lines must follow one another without a gap.
    EXPECT_TRUE(test_wait::until([&] { return has_run(Pane::output(), banner); }, 20s))
        << UpdateTest::read_file(PANE_LOG);
    EXPECT_TRUE(logged("sysctl -w vm.overcommit_memory=2"));
    EXPECT_TRUE(logged("sysctl -w vm.overcommit_ratio=100"));
}

TEST_F(Flow, ModelAndMediaDecideTheTitleOrTheRefusal)
{
    // A marker that names another model than the control area is refused, and so is a start
    // without a control area, whereas a medium without a marker is accepted.
    struct Case {
        int model;          // -1: no control area
        const char* marker; // media marker in /tmp/p2/work, or none
        std::string title;
        bool refused;
    } cases[] = {
        {2, nullptr, TITLE_34A, false},
        {2, "model_info_media_kt34a", TITLE_34A, false},
        {0, "model_info_media_kt34a", TITLE_3470, true},
        {0, "model_info_media_kt6210", TITLE_3470, true},
        {2, "model_info_media_kt6210", TITLE_34A, true},
        {-1, nullptr, TITLE_3470, true},  // the model cannot be read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + (c.marker ? c.marker : "-"));
        fs::remove_all("/tmp/p2/work");
        if (c.marker)
            UpdateTest::write_file(std::string("/tmp/p2/work/") + c.marker, "");
        // Declared before the pane, so it is destroyed after it: the program has ended by the time
        // the control area is removed. For model -1 it stays empty, and the program finds no
        // segment.
        std::unique_ptr<CommSegment> comm;
        if (c.model >= 0)
            comm = std::make_unique<CommSegment>(c.model);
        Pane pane;
        if (c.refused) {
            ASSERT_TRUE(pane.wait_row(17, "       The models of the update file are different !!"));
            EXPECT_EQ(pane.row(14), "       *     ERROR !!               *");
            EXPECT_EQ(pane.row(33), "|           |           |           |           |           |           |           |");
            // The keys of the menu do nothing now.
            pane.keys("F1");
            pane.keys("F2");
        } else {
            ASSERT_TRUE(pane.wait_row(33, BAR0));
        }
        EXPECT_EQ(pane.row(1), c.title);
        if (c.model < 0) {
            EXPECT_TRUE(has_run(Pane::output(), {"ERROR!:shmget_comm()"}));
        }
        if (c.refused) {
            // Asked again after F1 and F2: had either key been taken, the refusal would have given
            // way to another screen.
            EXPECT_TRUE(pane.wait_row(17, "       The models of the update file are different !!"));
        }
    }
}

TEST_F(Flow, RamOnlyLevelIgnoresUpdateAndCancel)
{
    CommSegment comm(0);
    // The mere presence of this empty file selects the level, so it must be there before the pane
    // starts; fresh_files removes it for the next test.
    UpdateTest::write_file("/tmp/update_ram_only", "");
    Pane pane;
    ASSERT_TRUE(pane.wait_row(33, BAR1));
    EXPECT_EQ(pane.row(18), "");
    EXPECT_EQ(pane.row(21), "        * Push on the [ F.5 ] key to PRESET & SRAM INITIALIZE");
    // F1 and F2 are dropped: the F6 after them is the first key that counts.
    pane.keys("F1");
    pane.keys("F2");
    pane.keys("F6");
    // Had F1 been taken, row 14 would ask about the update, and had F2 been taken it would report
    // the cancel. The preset question shows that F6 was the first key to count.
    ASSERT_TRUE(pane.wait_row(14, "       [[[[ < PRESET INITIALIZE > Really ? (YES/NO) ]]]"));
    EXPECT_EQ(pane.row(33), "|     NO    |    YES    |           |           |           |           |           |");
}

TEST_F(Flow, RecoveryLevelIsTheProgramsOwnSetting)
{
    CommSegment comm(0);
    // The argument replaces the default environment as a whole, so the wait scale has to be given
    // again beside the recovery setting.
    Pane pane("C_UPDATE_WAIT_SCALE=1 C_UPDATE_RECOVERY=1");
    ASSERT_TRUE(pane.wait_row(33, "|  UPDATE   |  CANCEL   |           | SYS RECV. | P&S INIT. | PST INIT. | SRAM INIT.|"));
    EXPECT_EQ(pane.row(20), "        * Push on the [ F.4 ] key to SYSTEM RECOVERY. (with 'base' file)");
    // At this level only F4 to F7 count.
    pane.keys("F1");
    pane.keys("F4");
    // Row 20 changes from the menu's F.4 line to the confirmation's F.2 line, which shows that F4
    // was taken and F1 before it was not.
    ASSERT_TRUE(pane.wait_row(20, "        * Push on the [ F.2 ] key to SYSTEM RECOVERY."));
    // With nothing on the medium the recovery ends at the archive test.
    FakeCore core("ok");
    pane.keys("F2");
    EXPECT_TRUE(pane.wait_row(17, "       Update file is broken !!"));
}

// ---- initialise --------------------------------------------------------------------

TEST_F(Flow, PresetInitialiseAsksSendsAndCompletes)
{
    CommSegment comm(0);
    UpdateTest::write_file("/mnt/pst/PST/snmpd.conf", "conf");
    // With `answers` false the fake core records the request and stays silent, which holds the
    // program in its waiting state long enough to look at the indicator.
    FakeCore core("ok", false);  // the test answers itself
    Pane pane;
    ASSERT_TRUE(pane.wait_row(33, BAR0));
    pane.keys("F6");
    ASSERT_TRUE(pane.wait_row(14, "       [[[[ < PRESET INITIALIZE > Really ? (YES/NO) ]]]"));
    EXPECT_EQ(pane.row(18), "        * Push on the [ F.1 ] key to CANCEL.");
    EXPECT_EQ(pane.row(20), "        * Push on the [ F.2 ] key to INITIALIZE.");
    pane.keys("F2");
    ASSERT_TRUE(pane.wait_row(14, "       [[[[ NOW PRESET INITIALIZING... ]]]"));
    ASSERT_TRUE(test_wait::until([&] { return core.requests().size() == 1; }, 20s));
    // The slots are the command, the number 2 for the preset initialise, the end marker and an
    // unused slot that must be empty.
    EXPECT_EQ(core.requests()[0], (std::vector<std::string>{"h_init", "2", "KT3470_MSG_END", ""}));
    // The program waits for the reply with its indicator.
    EXPECT_TRUE(test_wait::until([&] { return pane.row(21).rfind("        *", 0) == 0; }, 20s));
    EXPECT_EQ(pane.row(14), "       [[[[ NOW PRESET INITIALIZING... ]]]");
    MSG_ST reply{};
    // The reply carries the request's own type, as FakeCore does when it answers by itself.
    reply.my_msg_type = core.last_type();
    reply.id = MSGID_TEXT_OR_IO;
    snprintf(reply.temp, sizeof(reply.temp), "ok");
    // The queue is opened without IPC_CREAT, since FakeCore's constructor has already made it; a
    // missing queue would fail the send.
    ASSERT_EQ(msgsnd(msgget(ftok(IPC_KEY_FILE, MSGKEY_REMOTE), 0), &reply, MSG_BODY_SIZE, 0), 0);
    ASSERT_TRUE(pane.wait_row(14, "       *   INITIALIZE COMPLETED !!  *"));
    EXPECT_EQ(pane.row(13), "       " + STARS);
    EXPECT_EQ(pane.row(20), "       Please power switch it on again.");
    // A preset initialise keeps the SNMP configuration and does not sync.
    EXPECT_EQ(UpdateTest::read_file("/mnt/pst/PST/snmpd.conf"), "conf");
    for (const auto& l : trace()) {
        EXPECT_NE(l, "sync");
        EXPECT_EQ(l.find("snmpd.conf"), std::string::npos) << l;
    }
}

// Beside the real c_core on the simulated units: the preset initialise is
// c_core's H_INIT 2, which removes the stored presets and answers "ok".
TEST_F(Flow, PresetInitialiseOnTheRealCoreRemovesThePresets)
{
    using process_support::Child;
    // No CommSegment or FakeCore is made here, as the real c_core takes their place. The processes
    // start in order, the simulator first, then c_core and the USB programs, with a wait for the
    // ready line before the next stage. They are destroyed in reverse, so the pane ends before
    // c_core.
    const std::string scenario = process_support::state_dir() + "/update.scn";
    UpdateTest::write_file(scenario, "slot 0 sdi\n");
    Child sim({USBIO_SIM_PATH, "--scenario", scenario});
    ASSERT_TRUE(sim.wait_for_line("usbio_sim: ready", 10s)) << sim.output();
    Child core({C_CORE_PATH});
    ASSERT_TRUE(core.wait_for_line("c_core:RUN MAIN LOOP.", 60s)) << core.output();
    Child out({C_USBIO_O_PATH});
    Child in({C_USBIO_I_PATH});
    ASSERT_TRUE(out.wait_for_line("USBIO:Communication Start.", 10s)) << out.output();
    UpdateTest::write_file("/mnt/pst/PST/3.ktg", "NONE\n");
    installed("1.50");
    Pane pane;
    ASSERT_TRUE(pane.wait_row(33, BAR0));
    pane.keys("F6");
    ASSERT_TRUE(pane.wait_row(14, "       [[[[ < PRESET INITIALIZE > Really ? (YES/NO) ]]]"));
    pane.keys("F2");
    // wait_row would give up after 20 s; the real c_core gets 120 s, and on a failure its output
    // is printed beside the screen.
    EXPECT_TRUE(test_wait::until([&] { return pane.row(14) == "       *   INITIALIZE COMPLETED !!  *"; }, 120s))
        << pane.dump() << core.output();
    EXPECT_FALSE(fs::exists("/mnt/pst/PST/3.ktg"));
}

TEST_F(Flow, PresetAndSramInitialisesRemoveTheSnmpConfiguration)
{
    struct Case {
        const char* key;
        const char* number;
        const char* progress;
    } cases[] = {{"F5", "3", "[[[[ NOW PRESET & SRAM INITIALIZING... ]]]"}, {"F7", "1", "[[[[ NOW SRAM INITIALIZING... ]]]"}};
    CommSegment comm(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        UpdateTest::write_file("/mnt/pst/PST/snmpd.conf", "conf");
        // Both cases run in one sandbox, so the first one's trace would otherwise satisfy the
        // has_run check of the second. The configuration file is written anew for the same reason:
        // a successful case removes it.
        fs::remove(UPDATE_TRACE_FILE);
        FakeCore core("ok");
        Pane pane;
        ASSERT_TRUE(pane.wait_row(33, BAR0));
        pane.keys(c.key);
        // Sent without waiting for the question, since the terminal queues the keys and the
        // program reads F2 after the first key has opened the confirmation.
        pane.keys("F2");
        ASSERT_TRUE(pane.wait_row(14, "       *   INITIALIZE COMPLETED !!  *"));
        EXPECT_EQ(h_inits(core), std::vector<std::string>{c.number});
        EXPECT_FALSE(UpdateTest::exists("/mnt/pst/PST/snmpd.conf"));
        // The removal and three syncs must stand directly after one another; a preset initialise,
        // tested above, runs neither.
        EXPECT_TRUE(has_run(trace(), {"rm -fr /mnt/pst/PST/snmpd.conf", "sync", "sync", "sync"}));
    }
}

TEST_F(Flow, AnInitialiseThatFailsEndsOnErrorWithTheReply)
{
    CommSegment comm(0);
    UpdateTest::write_file("/mnt/pst/PST/snmpd.conf", "conf");
    // A reply other than "ok" stands for failure here. Its text appears on row 19 without the line
    // end.
    FakeCore core("ERROR!!:SRAM INITIALIZE.\n");
    Pane pane;
    ASSERT_TRUE(pane.wait_row(33, BAR0));
    pane.keys("F7");
    pane.keys("F2");
    ASSERT_TRUE(pane.wait_row(14, "       *     ERROR !!               *"));
    EXPECT_TRUE(pane.wait_row(19, "        ERROR!!:SRAM INITIALIZE."));
    EXPECT_EQ(pane.row(20), "       Please power switch it on again.");
    // Nothing after the failed command.
    EXPECT_EQ(UpdateTest::read_file("/mnt/pst/PST/snmpd.conf"), "conf");
}

TEST_F(Flow, NoInAConfirmationReturnsToTheMenuAndCancelEndsThere)
{
    CommSegment comm(0);
    installed("1.50");
    FakeCore core("ok");
    Pane pane;
    ASSERT_TRUE(pane.wait_row(33, BAR0));
    pane.keys("F5");
    ASSERT_TRUE(pane.wait_row(14, "       [[[[ < PRESET & SRAM INITIALIZE > Really ? (YES/NO) ]]]"));
    pane.keys("F4");  // ignored in a confirmation
    // F1 is the NO key in a confirmation, though it starts an update in the menu. The redrawn menu
    // must have cleared the question from row 14.
    pane.keys("F1");
    ASSERT_TRUE(pane.wait_row(33, BAR0));
    EXPECT_EQ(pane.row(14), "");
    EXPECT_TRUE(pane.wait_row(6, "             Ver.1.50"));
    pane.keys("F2");
    ASSERT_TRUE(pane.wait_row(14, "       *     UPDATE CANCELED !!     *"));
    // A cancel shows its message without the rows of stars that frame a completed or failed run.
    EXPECT_EQ(pane.row(13), "");
    EXPECT_EQ(pane.row(20), "       Please power switch it on again.");
    EXPECT_TRUE(core.requests().empty());
    // The final state reads no more keys.
    pane.keys("F6");
    pane.keys("F2");
    EXPECT_TRUE(pane.wait_row(14, "       *     UPDATE CANCELED !!     *"));
    EXPECT_TRUE(core.requests().empty());
}

// ---- update ------------------------------------------------------------------------

TEST_F(Flow, AnUpdateRunsItsStepsInOrderAndCompletes)
{
    CommSegment comm(0);
    installed("3.40");  // no fix-ups
    // Script lines begin with $, which is dropped before the line runs: "$echo step" is traced as
    // "echo step". "$END" closes the script and is not traced.
    update_archive("update_kt3470_350.tgz", "model_info_new", "$echo step > /tmp/step.txt\n$END\n");
    FakeCore core("ok");
    Pane pane;
    update_to(pane, "*     UPDATE COMPLETED !!    *");
    EXPECT_TRUE(pane.wait_row(11, "             Ver.3.50"));
    const std::vector<std::string> want =
        update_lines("update_kt3470_350.tgz", {"echo step > /tmp/step.txt"},
                     {"logo.eti", "kt3470_logo_100.eti", "kt3490_logo_100.eti", "kt3490_logo_110.eti"}, "kt3470_logo_110.eti");
    // The completed message can show before the last lines are traced, so the wait comes first.
    // The comparison is then repeated with EXPECT_EQ, which prints both lists when they differ.
    EXPECT_TRUE(test_wait::until([&] { return trace() == want; }, 20s));
    EXPECT_EQ(trace(), want);
    EXPECT_EQ(UpdateTest::read_file("/tmp/step.txt"), "step\n");
    EXPECT_TRUE(core.requests().empty());
    EXPECT_TRUE(test_wait::until([] { return stages().empty(); }, 20s));
}

TEST_F(Flow, ATruncatedArchiveIsABrokenUpdateFile)
{
    CommSegment comm(0);
    installed("3.40");
    update_archive("update_kt3470_350.tgz", "model_info_new", "$END\n");
    // The cut goes through /tmp/half, because redirecting head onto its own input would empty the
    // archive before it is read. A hundred bytes leave a gzip stream that breaks off, which the
    // archive test has to notice.
    ASSERT_TRUE(UpdateTest::sh("head -c 100 /mnt/updt_src/update_kt3470_350.tgz > /tmp/half && "
                               "mv /tmp/half /mnt/updt_src/update_kt3470_350.tgz"));
    Pane pane;
    update_to(pane, "*     ERROR !!               *");
    EXPECT_TRUE(pane.wait_row(17, "       Update file is broken !!"));
}

TEST_F(Flow, SettingsFixupsByTheInstalledVersion)
{
    struct Case {
        int model;
        const char* version;
        std::vector<std::string> numbers;
    } cases[] = {
        {0, "3.0", {"4", "5"}}, {0, "3.1", {"5"}}, {0, "3.3", {"5"}}, {0, "3.4", {}},
        {2, "1.0", {"4", "5"}}, {2, "1.1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.version);
        fs::remove_all("/tmp/p2");
        fs::create_directories("/tmp/p2/work/system");
        system_files("/tmp/p2/work/system/", {"lilo", "lilo.conf_self_dual_kt34a", "kt3470A_updt_101.eti"});
        // The medium is emptied for each case, so that it holds one archive, the one that belongs
        // to the case's model.
        fs::remove_all("/mnt/updt_src");
        fs::create_directories("/mnt/updt_src");
        // The KT3470A has its own names for the archive, the version file and the script, so a
        // mix-up between the models would show as a failed run.
        if (c.model == 2)
            update_archive("update_kt34a_110.tgz", "model_info_kt34a_new", "$END\n", "updt_kt34a.conf");
        else
            update_archive("update_kt3470_350.tgz", "model_info_new", "$END\n");
        installed(c.version);
        CommSegment comm(c.model);
        FakeCore core("ok");
        Pane pane;
        update_to(pane, "*     UPDATE COMPLETED !!    *");
        EXPECT_EQ(h_inits(core), c.numbers);
    }
}

TEST_F(Flow, AFixupThatFailsEndsOnErrorWithTheReply)
{
    CommSegment comm(0);
    // At 3.3 fix-up 5 is still due, so the program has a command to send and c_core something to
    // refuse. The missing step.txt then shows that fix-ups come before the script.
    installed("3.3");
    update_archive("update_kt3470_350.tgz", "model_info_new", "$echo step > /tmp/step.txt\n$END\n");
    FakeCore core("Error!! number only.\n");
    Pane pane;
    update_to(pane, "*     ERROR !!               *");
    EXPECT_TRUE(pane.wait_row(19, "        Error!! number only."));
    // The script never ran.
    EXPECT_FALSE(UpdateTest::exists("/tmp/step.txt"));
}

// ---- the KT6210 ----------------------------------------------------------------------

namespace {

// The KT6210's update on the medium, its marker in /tmp/p2.
void kt6210_medium()
{
    // The marker is put both in /tmp/p2, where the program finds it at start, and in the archive.
    // The archive has no p1 folder, and its script consists of the end line alone, so an update
    // adds no script lines to the trace.
    UpdateTest::write_file("/tmp/p2/work/model_info_media_kt6210", "");
    system_files("/tmp/p2/work/system/", KT6210_SYSTEM);
    fs::remove_all("/tmp/fix");
    UpdateTest::write_file("/tmp/fix/p2/work/model_info_kt6210_new", HEAD + "Version= 1.20\n");
    UpdateTest::write_file("/tmp/fix/p2/work/model_info_media_kt6210", "");
    UpdateTest::write_file("/tmp/fix/p2/work/updt_kt6210.conf", "$END\n");
    ASSERT_TRUE(UpdateTest::sh("tar czf /mnt/updt_src/update_kt6210_120.tgz -C /tmp/fix p2"));
    ASSERT_TRUE(UpdateTest::sh("cp -a /tmp/fix/p2/. /tmp/p2/"));
}

}  // namespace

TEST_F(Flow, Kt6210ShowsItsTitleAndRefusesAKt3470Update)
{
    CommSegment comm(1);
    {
        // The inner block ends the first pane before the second starts; both use the same socket,
        // session name and log.
        kt6210_medium();
        Pane pane;
        ASSERT_TRUE(pane.wait_row(33, BAR0));
        EXPECT_EQ(pane.row(1), TITLE_6210);
        EXPECT_TRUE(has_run(Pane::output(), {STARS, STARS, "c_update:DIP-SW=KT6210", STARS, STARS}));
    }
    // Takes the KT6210 marker away with the rest of the folder. What remains is a plain
    // model_info_new, the KT3470's version file, and that alone is enough for the refusal.
    fs::remove_all("/tmp/p2");
    UpdateTest::write_file("/tmp/p2/work/model_info_new", HEAD + "Version= 3.50\n");
    Pane pane;
    ASSERT_TRUE(pane.wait_row(17, "       The models of the update file are different !!"));
    EXPECT_EQ(pane.row(1), TITLE_6210);
}

TEST_F(Flow, Kt6210WithoutVersionIsConvertedFromBase)
{
    CommSegment comm(1);
    // installed() is not called, so the partition has no version file. That is the condition under
    // which the program converts the instrument and needs base on the medium.
    kt6210_medium();
    // base: the KT6210's system partition.
    UpdateTest::write_file("/tmp/base/work/model_info_kt6210_new", HEAD + "Version= 1.10\n");
    fs::create_directories("/tmp/base/boot");
    ASSERT_TRUE(UpdateTest::sh("tar czf /mnt/updt_src/base -C /tmp/base ."));
    FakeCore core("ok");
    Pane pane;
    update_to(pane, "*     UPDATE COMPLETED !!    *");
    EXPECT_EQ(h_inits(core), (std::vector<std::string>{"4", "5"}));
    const auto t = trace();
    EXPECT_TRUE(has_run(t, {"cp -arv /tmp/p2/work/system/lilo.conf_self_dual_kt6210 /etc > /dev/tty3",
                            "lilo -w -C /etc/lilo.conf_self_dual_kt6210 > /dev/tty3",
                            "cp -arv /tmp/p2/work/system/localtime /etc > /dev/tty3"}));
    // The boot loader must be written with the configuration from /tmp/p2 before base is unpacked
    // over the partition. The has_run check above has already shown that the lilo line is there.
    EXPECT_LT(index_of(t, "lilo -w -C /etc/lilo.conf_self_dual_kt6210 > /dev/tty3"),
              index_of(t, "tar zxvf /mnt/updt_src/base -C /mnt/updt_dst > /dev/tty3"));
    EXPECT_TRUE(has_run(t, {"rm -fr /mnt/updt_dst/boot/kt3490_logo_120.eti > /dev/tty3",
                            "ln -s kt6210_logo_100.eti /mnt/updt_dst/boot/logo.eti > /dev/tty3",
                            "lilo -w -r /mnt/updt_dst -C etc/lilo_self.conf > /dev/tty3"}));
    // The trace shows just that the command was issued; reading the link checks that it took
    // effect.
    EXPECT_EQ(fs::read_symlink("/mnt/updt_dst/boot/logo.eti"), "kt6210_logo_100.eti");
    EXPECT_TRUE(logged("lilo -w -C /etc/lilo.conf_self_dual_kt6210"));
    // The version now comes from the file in base, 1.10, as the partition had none before.
    EXPECT_TRUE(pane.wait_row(6, "             Ver.1.10"));
}

TEST_F(Flow, Kt6210WithoutVersionNeedsBase)
{
    CommSegment comm(1);
    kt6210_medium();
    FakeCore core("ok");
    Pane pane;
    update_to(pane, "*     ERROR !!               *");
    EXPECT_TRUE(pane.wait_row(17, "       Recovery file 'base' is not found !!"));
    // The missing base is noticed before a settings fix-up is sent, so c_core must have seen no
    // request.
    EXPECT_TRUE(core.requests().empty());
}

// An installed version from 1 up: the update runs none of the lines that
// convert the boot set-up, needs no base and sends no settings fix-up; the
// update's steps are those of the main model with the KT6210's files.
TEST_F(Flow, Kt6210WithAVersionRunsNoConversionNeedsNoBaseNorFixups)
{
    // The script part is empty because the medium's script holds nothing but its end line. With
    // nine files to remove the list has 2 + 2 + 7 + 0 + 1 + 9 + 3 + 2 = 26 lines, and a conversion
    // line anywhere among them would break the equality.
    const std::vector<std::string> want = update_lines(
        "update_kt6210_120.tgz", {},
        {"logo.eti", "kt3470_logo_100.eti", "kt3470_logo_110.eti", "kt3470A_logo_100.eti", "kt3470_updt_100.eti",
         "kt3470A_updt_101.eti", "kt3490_logo_100.eti", "kt3490_logo_110.eti", "kt3490_logo_120.eti"},
        "kt6210_logo_100.eti");
    for (const char* v : {"0.1", "1.10"}) {  // 1 and 11
        SCOPED_TRACE(std::string("installed ") + v);
        // Clears the trace as well as the files, since the second version's trace must equal
        // `want` by itself.
        fresh_files();
        CommSegment comm(1);
        kt6210_medium();
        installed(v, "/mnt/updt_dst/work/model_info_kt6210_new");
        FakeCore core("ok");
        Pane pane;
        update_to(pane, "*     UPDATE COMPLETED !!    *");
        EXPECT_TRUE(test_wait::until([&] { return trace() == want; }, 20s));
        EXPECT_EQ(trace(), want);
        EXPECT_TRUE(core.requests().empty()) << "no settings fix-up";
        EXPECT_EQ(fs::read_symlink("/mnt/updt_dst/boot/logo.eti"), "kt6210_logo_100.eti");
    }
}

// ---- signals -----------------------------------------------------------------------

TEST_F(Flow, StopSignalWhileBaseIsUnpackedRebootsAfterTheUnpacking)
{
    CommSegment comm(0);
    installed("3.40");
    update_archive("update_kt3470_350.tgz", "model_info_new", "$echo step > /tmp/step.txt\n$END\n");
    // The presence of system.txt asks for a restore from base, although 3.40 needs no fix-up. Base
    // carries version 3.41, so the restored file can be told from the installed one.
    UpdateTest::write_file("/mnt/updt_src/system.txt", "");
    UpdateTest::write_file("/tmp/base/work/model_info", HEAD + "Version= 3.41\n");
    // Random bytes do not compress, so base stays about 4 MB in size and its unpacking has real
    // work to do.
    ASSERT_TRUE(UpdateTest::sh("head -c 4000000 /dev/urandom > /tmp/base/work/blob && "
                               "tar czf /mnt/updt_src/base -C /tmp/base ."));
    FakeCore core("ok");
    // Waits long enough that the signal surely lands inside the restore.
    Pane pane("C_UPDATE_WAIT_SCALE=100");
    ASSERT_TRUE(pane.wait_row(33, BAR0));
    const pid_t pid = pane.pid();
    ASSERT_GT(pid, 1);
    pane.keys("F1");
    pane.keys("F2");
    const std::string untar = "tar zxvf /mnt/updt_src/base -C /mnt/updt_dst > /dev/tty3";
    // index_of gives the size when the line is absent, so this waits until the unpacking command
    // has been traced, and the signal is sent after that.
    ASSERT_TRUE(test_wait::until([&] { return index_of(trace(), untar) < trace().size(); }, 60s));
    ASSERT_TRUE(process_support::signal_own(pid, SIGTERM, "c_update"));
    ASSERT_TRUE(test_wait::until([&] { return logged("reboot"); }, 60s));
    EXPECT_TRUE(test_wait::until([&] { return pane.dead(); }, 20s));
    const auto t = trace();
    const size_t tar = index_of(t, untar), reboot = index_of(t, "reboot");
    // Needed before the order checks: an absent reboot would have the position t.size() and lie
    // after everything else.
    ASSERT_LT(reboot, t.size());
    // The unpacking, the partition's unmount and the refill all ran first.
    EXPECT_LT(tar, reboot);
    // The search starts at the unpacking, so an earlier unmount of the same partition does not
    // count. If none follows, the position is t.size() and the check fails.
    EXPECT_LT(index_of(t, "umount /mnt/updt_dst > /dev/tty3", tar), reboot);
    EXPECT_LT(index_of(t, "mkdir -p /tmp/p2", tar), reboot);
    EXPECT_EQ(reboot, t.size() - 1);
    EXPECT_FALSE(UpdateTest::exists("/tmp/step.txt"));
    // The staging folder went before the reboot.
    EXPECT_TRUE(stages().empty());
    // The version from base replaced 3.40, so the unpacking ran to the point of writing the file
    // in spite of the signal.
    EXPECT_EQ(UpdateTest::read_file("/mnt/updt_dst/work/model_info"), HEAD + "Version= 3.41\n");
}

TEST_F(Flow, StopSignalInTheMenuClearsTheScreenAndReboots)
{
    CommSegment comm(0);
    Pane pane;
    ASSERT_TRUE(pane.wait_row(33, BAR0));
    ASSERT_TRUE(process_support::signal_own(pane.pid(), SIGTERM, "c_update"));
    ASSERT_TRUE(test_wait::until([&] { return logged("reboot"); }, 20s));
    EXPECT_TRUE(test_wait::until([&] { return pane.dead(); }, 20s));
    // The screen's clear sequence came after the menu's last bar.
    const auto cleared_after_bar = [](const std::string& out) {
        // The search starts at the last menu bar written, because a clear sequence sent before
        // that, when the screen was first drawn, proves nothing. ESC [H moves the cursor home and
        // ESC [J clears from there.
        const size_t bar = out.rfind("SRAM INIT.|");
        return bar != std::string::npos && out.find("\x1b[H\x1b[J", bar) != std::string::npos;
    };
    // The same condition serves as the wait and as the check: wait_output returns the text after a
    // timeout too, so it has to be tested again here.
    EXPECT_TRUE(cleared_after_bar(Pane::wait_output(cleared_after_bar))) << UpdateTest::read_file(PANE_LOG);
}

// ---- refusals and failures ---------------------------------------------------------

TEST_F(Flow, RefusalsAndFailuresShowTheirWholeScreenAndKeepDiagnosticsInTheLog)
{
    // The shell works out 6 * 7, so "out-42" can come only from running the line, not from a log
    // of its text. The cp that follows fails and writes to standard error, which covers both
    // output streams.
    const std::string script = "$echo out-$((6 * 7))\n$cp /nonexistent /tmp/x\n$END\n";
    struct Case {
        const char* what;
        std::function<void()> make;  // the medium and /tmp/p2
        std::vector<std::string> screen;
        std::vector<std::string> diagnostics;  // in the log, never on the terminal
        std::string reply = "ok";
        std::string key = "F1";  // the operation; none: the program refuses at start
        int model = 0;
    } cases[] = {
        {"no update archive",
         [] {
             // The archive is made and then removed, because update_archive also fills /tmp/p2; so
             // the screen still shows 3.50 for the card.
             update_archive("update_kt3470_350.tgz", "model_info_new", "$END\n");
             fs::remove("/mnt/updt_src/update_kt3470_350.tgz");
         },
         final_screen(18, "3.40", "3.50"), {"0 update archives"}},
        {"a link in the update",
         [] {
             update_archive("update_kt3470_350.tgz", "model_info_new", "$END\n");
             UpdateTest::special_archive("/mnt/updt_src/update_kt3470_350.tgz", {{"p2/work/updt.conf", "$END\n"}},
                                         {{"p2/lnk", "work"}});
         },
         final_screen(18, "3.40", "3.50"), {"link in an update"}},
        {"an update larger than the free space",
         [] {
             update_archive("update_kt3470_350.tgz", "model_info_new", "$END\n");
             // truncate makes a file of 1 TiB that takes up no space, and tar's S option stores it
             // as a hole. The archive stays small while its listing gives the full size, which is
             // what the check for free space has to go by.
             ASSERT_TRUE(UpdateTest::sh("cd /tmp/fix && truncate -s 1T p2/big && "
                                        "tar czSf /mnt/updt_src/update_kt3470_350.tgz p1 p2"));
         },
         final_screen(18, "3.40", "3.50"), {"does not fit"}},
        {"system.txt without base",
         [] {
             update_archive("update_kt3470_350.tgz", "model_info_new", "$END\n");
             UpdateTest::write_file("/mnt/updt_src/system.txt", "");
         },
         final_screen(17, "3.40", "3.50"), {}},
        {"a broken base",
         [] {
             update_archive("update_kt3470_350.tgz", "model_info_new", "$END\n");
             // system.txt makes base necessary. The file below is there but is no archive, which
             // gives type 19, where a missing base gives type 17.
             UpdateTest::write_file("/mnt/updt_src/system.txt", "");
             UpdateTest::write_file("/mnt/updt_src/base", "not an archive");
         },
         final_screen(19, "3.40", "3.50"), {}},
        {"a script without its end line",
         [] { update_archive("update_kt3470_350.tgz", "model_info_new", "$touch /tmp/ran\n"); },
         final_screen(5, "3.40", "3.50"), {"has no \"$END\""}},
        {"a failing script line", [&] { update_archive("update_kt3470_350.tgz", "model_info_new", script); },
         final_screen(5, "3.40", "3.50"), {"out-42", "cp: cannot stat '/nonexistent'", "script step failed"}},
        {"a fix-up that c_core refuses",
         [] {
             update_archive("update_kt3470_350.tgz", "model_info_new", "$END\n");
             // Replaces the 3.40 that the loop wrote before calling make(), so that a fix-up is
             // due and the refusal can happen.
             installed("3.3");
         },
         final_screen(5, "3.3", "3.50", "Error!! number only."), {}, "Error!! number only.\n"},
        {"an initialise that c_core refuses", [] {}, final_screen(5, "3.40", "---", "ERROR!!:SRAM INITIALIZE."), {},
         "ERROR!!:SRAM INITIALIZE.\n", "F7"},
        {"the update of another model",
         [] { UpdateTest::write_file("/tmp/p2/work/model_info_media_kt34a", ""); },
         final_screen(20, "---", "---"), {"c_update:DIP-SW=KT3470"}, "ok", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateTest::clear_files();
        for (const char* d : {"/mnt/updt_src", "/mnt/updt_dst/boot", "/tmp/p2/work/system"})
            fs::create_directories(d);
        installed("3.40");
        c.make();
        CommSegment comm(c.model);
        FakeCore core(c.reply);
        Pane pane;
        // The case without a key is refused at the start and never shows the menu bar, so waiting
        // for the bar would time out.
        if (!c.key.empty()) {
            ASSERT_TRUE(pane.wait_row(33, BAR0));
            pane.keys(c.key);
            pane.keys("F2");
        }
        // The whole screen is compared, so a diagnostic written across it would show up even in a
        // row that should be blank.
        EXPECT_TRUE(pane.wait_screen(c.screen));
        // The staging folder is gone once the run has ended.
        EXPECT_TRUE(test_wait::until([] { return stages().empty(); }, 20s));
        const std::string log = UpdateTest::read_file(UPDATE_LOG_FILE);
        // The terminal saw the screens and the start's banner only.
        std::string terminal =
            Pane::wait_output([](const std::string& out) { return out.find("c_update:DIP-SW=KT3470") != std::string::npos; });
        const size_t banner = terminal.find("c_update:DIP-SW=KT3470");
        ASSERT_NE(banner, std::string::npos);
        // Cuts one character into the banner, so its own "c_update:" is no longer found, while a
        // second one later in the output would be. The checks below thus apply to what came after
        // the banner.
        terminal.erase(0, banner + 1);
        for (const auto& d : c.diagnostics) {
            EXPECT_NE(log.find(d), std::string::npos) << d << "\n" << log;
            EXPECT_EQ(terminal.find(d), std::string::npos) << d;
        }
        EXPECT_EQ(terminal.find("c_update:"), std::string::npos);
    }
}

// A refused update leaves the system as it was: no fix-up, no restore, no
// refill, no settings fix-up, even with system.txt and a sound base on the
// medium and an installed version that takes every fix-up.
TEST_F(Flow, RefusedUpdatesChangeNothing)
{
    const std::string info = HEAD + "Version= 3.50\n";
    struct Case {
        const char* what;
        // special_archive writes the links in this order, after the files. In the first case p2/x
        // is p2 itself, so p2/x/x/z really lies in p2. By its name "../.." leads back to p2, but
        // from where it lies it goes two levels above p2, which for /tmp/p2 is /.
        UpdateTest::Members files, links;
        // The type handed to final_screen: 18 for a refused archive, 5 for the script and 19 for
        // base.
        int screen;
        // In the last case d/a points to the root of base. By name alone b, "d/a/..", is d;
        // followed through the link it is the folder above that root.
        UpdateTest::Members base_links = {};
    } cases[] = {
        // Each link looks inside on its own; the last one points at /.
        {"a chain of links in p2/",
         {{"p1/KTnew", "new"}, {"p2/work/model_info_new", info}, {"p2/work/updt.conf", "$END\n"}},
         {{"p2/x", "."}, {"p2/x/y", ".."}, {"p2/x/x/z", "../.."}},
         18},
        {"a chain of links in p1/",
         {{"p1/KTnew", "new"}, {"p2/work/model_info_new", info}, {"p2/work/updt.conf", "$END\n"}},
         {{"p1/KTx", "."}, {"p1/KTx/y", ".."}, {"p1/KTx/KTx/KTz", "../.."}},
         18},
        {"a script without its end line",
         {{"p1/KTnew", "new"}, {"p2/work/model_info_new", info}, {"p2/work/updt.conf", "$touch /tmp/ran\n"}},
         {},
         5},
        // Each looks inside on its own; b, followed through d/a, leads above
        // the partition.
        {"a link of base through another",
         {{"p1/KTnew", "new"}, {"p2/work/model_info_new", info}, {"p2/work/updt.conf", "$END\n"}},
         {},
         19,
         {{"d/a", ".."}, {"b", "d/a/.."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateTest::clear_files();
        for (const char* d : {"/mnt/updt_src", "/mnt/updt_dst/boot", "/tmp/p2/work/system", "/mnt/pst/PST"})
            fs::create_directories(d);
        // At 1.0 both settings fix-ups would be due, so an empty request list at the end shows
        // that the refusal came before them and not that none was needed.
        installed("1.0");
        system_files("/tmp/p2/work/system/", {"lilo", "lilo.conf_self_dual"});
        UpdateTest::write_file("/tmp/p2/work/model_info_new", info);
        UpdateTest::write_file("/tmp/p2/work/updt.conf", "$END\n");
        // This file, the preset and the SNMP configuration are things an update or an initialise
        // could remove or replace, put there so that the comparison would notice it.
        UpdateTest::write_file("/mnt/cfg/KTold", "old");
        UpdateTest::write_file("/mnt/pst/PST/3.ktg", "NONE\n");
        UpdateTest::write_file("/mnt/pst/PST/snmpd.conf", "conf");
        UpdateTest::special_archive("/mnt/updt_src/update_kt3470_350.tgz", c.files, c.links);
        UpdateTest::write_file("/mnt/updt_src/system.txt", "");
        UpdateTest::special_archive("/mnt/updt_src/base", {{"work/model_info", HEAD + "Version= 3.41\n"}},
                                    c.base_links);
        CommSegment comm(0);
        FakeCore core("ok");
        Pane pane;
        // The snapshot is taken once the menu is up, so changes made during the start are not
        // counted against the update.
        ASSERT_TRUE(pane.wait_row(33, BAR0));
        const auto before = file_tree();
        pane.keys("F1");
        pane.keys("F2");
        EXPECT_TRUE(pane.wait_screen(final_screen(c.screen, "1.0", "3.50")));
        // The program may still be removing its staging folder when the screen appears, so the
        // second snapshot waits until it is gone.
        EXPECT_TRUE(test_wait::until([] { return stages().empty(); }, 20s));
        EXPECT_EQ(changes(before, file_tree()), "");
        EXPECT_TRUE(core.requests().empty());
    }
}
