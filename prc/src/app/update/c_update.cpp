// c_update: the installation steps (versions, archive tests, recovery and
// unpacking, completion), the update script and the remote command client.
#include "c_update.h"

#include <curses.h>
#include <dirent.h>
#include <errno.h>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ipc_keys.h"
#include "msg_records.h"

int16_t updt_model = -1;
int16_t _model_verA = 0;
int update_level = 0;
int so_select = 0;
char string_multi[4][64];
char *argv[4] = {string_multi[0], string_multi[1], string_multi[2], string_multi[3]};

char internal_version_str[512] = "---";
unsigned internal_version_int = 0;
unsigned internal_version_int_old = 0;
uint8_t internal_sys_valid = 0;
uint8_t card_sys_valid = 0;

uint8_t internal_version_valid = 1;
unsigned special_version_lower_int = 0;
unsigned special_version_upper_int = 0;
uint8_t update_result = 0;

char update_archive[512] = "";
char remote_reply[256] = "";

namespace {

const char *const UPDT_SRC = "/mnt/updt_src";
const char *const MOUNT_DST = "mount -t ext2 /dev/hda2 /mnt/updt_dst";

// Runs the lines one after the other; -1 at the first that fails.
int run_lines(const std::vector<std::string> &lines)
{
    for (const auto &l : lines)
        if (update_shell(l.c_str()) != 0)
            return -1;
    return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// ---- version information ----------------------------------------------------

// Reads one line of at most `limit` characters up to its LF into out (when
// given); false when no LF comes within the limit.  A last line may end at
// the end of the file when `eof_ends` is set.
bool read_limited(FILE *f, size_t limit, std::string *out, bool eof_ends)
{
    for (size_t n = 0; n < limit; n++) {
        const int c = getc(f);
        if (c == '\n')
            return true;
        if (c == EOF)
            return eof_ends && n > 0;
        if (out)
            *out += (char)c;
    }
    return false;
}

// The version text of an information file: lines 1 to 3 skipped, of line 4
// the text after its first blank.  1 read, 0 no file, -1 broken.
int read_version_text(const char *path, std::string &text)
{
    FILE *f = fopen(path, "r");
    if (!f)
        return 0;
    int r = 1;
    for (int i = 0; i < 3 && r == 1; i++)
        if (!read_limited(f, 256, nullptr, false))
            r = -1;
    if (r == 1) {
        // Up to and including the first blank, within 256 characters.
        r = -1;
        for (int n = 0; n < 256; n++) {
            const int c = getc(f);
            if (c == ' ') {
                r = 1;
                break;
            }
            if (c == '\n' || c == EOF)
                break;
        }
    }
    if (r == 1 && !read_limited(f, 255, &text, true))
        r = -1;
    fclose(f);
    return r;
}

// A version text in tenths: "1.5" and "1.50" 15, "10.2" 102, else 0.
unsigned version_number(const char *t)
{
    if (is_digit(t[0]) && t[1] == '.' && is_digit(t[2]))
        return (t[0] - '0') * 10 + (t[2] - '0');
    if (is_digit(t[0]) && is_digit(t[1]) && t[2] && is_digit(t[3]))
        return (t[0] - '0') * 100 + (t[1] - '0') * 10 + (t[3] - '0');
    return 0;
}

// ---- archives ----------------------------------------------------------------

// Names of entries of `dir` that begin with `prefix`.
std::vector<std::string> entries(const char *dir, const char *prefix)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir)) {
        while (const dirent *e = readdir(d))
            if (strncmp(e->d_name, prefix, strlen(prefix)) == 0 && strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// An archive name the shell line may carry as it is.
bool plain_name(const std::string &n)
{
    for (char c : n)
        if (!isalnum((unsigned char)c) && !strchr("._+-", c))
            return false;
    return !n.empty();
}

bool is_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

uint64_t free_bytes(const char *path)
{
    struct statvfs v;
    return statvfs(path, &v) == 0 ? (uint64_t)v.f_bavail * v.f_frsize : 0;
}

uint64_t capacity_bytes(const char *path)
{
    struct statvfs v;
    return statvfs(path, &v) == 0 ? (uint64_t)v.f_blocks * v.f_frsize : 0;
}

// The update archive of the model on the mounted medium: exactly one.
std::string resolve_update_archive()
{
    const auto names = entries(UPDT_SRC, update_model().archive);
    if (names.size() != 1) {
        printf("c_update:%zu update archives \"%s*\" on the medium, one needed\n", names.size(),
               update_model().archive);
        return "";
    }
    const std::string path = std::string(UPDT_SRC) + "/" + names[0];
    if (!plain_name(names[0]) || !is_file(path)) {
        printf("c_update:update archive name or kind refused\n");
        return "";
    }
    return path;
}

// Lists the archive into the staging folder (tar's errors beside it) and
// checks its members and their total size.  0 sound, -1 not.
int test_archive(const std::string &path, bool update)
{
    const char *stage = update_stage();
    if (!stage)
        return -1;
    const std::string list = std::string(stage) + "/tar_list.txt";
    const std::string err = std::string(stage) + "/tar_err.txt";
    // -P lists the names as stored, for the checks to see them.
    const std::string cmd = "tar ztvPf " + path + " --quoting-style=c --numeric-owner --full-time 2> " + err +
                            " > " + list;
    const int status = update_shell(cmd.c_str());
    // Any error output counts, as does tar's exit status.
    struct stat st;
    if (status != 0 || stat(err.c_str(), &st) != 0 || st.st_size > 0)
        return -1;
    uint64_t total = 0, p1_total = 0;
    if (archive_check_list(list.c_str(), update, &total, &p1_total) != 0)
        return -1;
    if (update ? (total > free_bytes("/tmp") || p1_total > free_bytes("/mnt/cfg"))
               : total > capacity_bytes("/mnt/updt_dst")) {
        printf("c_update:archive of %llu bytes does not fit\n", (unsigned long long)total);
        return -1;
    }
    return 0;
}

// Moves every entry of `from` into `to` by rename.
int rename_entries(const std::string &from, const std::string &to)
{
    for (const auto &n : entries(from.c_str(), "")) {
        const std::string a = from + "/" + n, b = to + "/" + n;
        if (rename(a.c_str(), b.c_str()) != 0) {
            printf("c_update:rename into %s failed: %s\n", to.c_str(), strerror(errno));
            return -1;
        }
    }
    return 0;
}

// Unpacks the tested update archive into the staging folder's all/.
int unpack_update(const std::string &all)
{
    int r = run_lines({"chvt 3", "mount -t vfat /dev/sda1 /mnt/updt_src > /dev/tty3"});
    if (r == 0) {
        r = run_lines({"rm -fr " + all + " > /dev/tty3", "mkdir " + all + " > /dev/tty3",
                       std::string("tar zxvf ") + update_archive + " -C " + all + " > /dev/tty3"});
        if (update_shell("umount /mnt/updt_src > /dev/tty3") != 0)
            r = -1;
    }
    if (update_shell("chvt 2") != 0)
        r = -1;
    return r;
}

// Formats the system partition and unpacks base onto it.
int restore_base()
{
    update_shell("chvt 3");
    update_wait_ms(5000);
    int r = run_lines({"mke2fs /dev/hda2 > /dev/tty3", "mount -t vfat /dev/sda1 /mnt/updt_src > /dev/tty3"});
    if (r == 0) {
        if (update_shell("mount -t ext2 /dev/hda2 /mnt/updt_dst > /dev/tty3") == 0) {
            r = update_shell("tar zxvf /mnt/updt_src/base -C /mnt/updt_dst > /dev/tty3") == 0 ? 0 : -1;
            if (update_shell("umount /mnt/updt_dst > /dev/tty3") != 0)
                r = -1;
        } else {
            r = -1;
        }
        if (update_shell("umount /mnt/updt_src > /dev/tty3") != 0)
            r = -1;
    }
    update_wait_ms(5000);
    if (update_shell("chvt 2") != 0)
        r = -1;
    return r;
}

// Refills /mnt/cfg (the KT* files) and /tmp/p2 from the unpacked update.
int refill(const std::string &all)
{
    char cfg_stage[] = "/mnt/cfg/.c_update.XXXXXX";  // on /mnt/cfg's own file system
    if (!mkdtemp(cfg_stage)) {
        printf("c_update:staging folder in /mnt/cfg cannot be made\n");
        return -1;
    }
    int r = 0;
    if (!entries((all + "/p1").c_str(), "KT").empty())
        r = update_shell(("cp -a " + all + "/p1/KT* " + cfg_stage + " > /dev/tty3").c_str()) == 0 ? 0 : -1;
    if (r == 0)
        r = run_lines({"chvt 3", "rm -fr /mnt/cfg/KT* > /dev/tty3"});
    if (r == 0)
        r = rename_entries(cfg_stage, "/mnt/cfg");
    if (r == 0)
        r = run_lines({"rm -fr /tmp/p2/* > /dev/tty3", "mkdir -p /tmp/p2"});
    if (r == 0)
        r = rename_entries(all + "/p2", "/tmp/p2");
    if (update_shell(("rm -fr " + all + " " + cfg_stage + " > /dev/tty3").c_str()) != 0)
        r = -1;
    if (update_shell("chvt 2") != 0)
        r = -1;
    return r;
}

// ---- update script ---------------------------------------------------------------

// A bound of a version window from positions i, i+1 and i+3 of the line.
unsigned bound(const std::string &l, size_t i, unsigned none)
{
    if (l.size() <= i + 3 || !is_digit(l[i]) || !is_digit(l[i + 1]) || !is_digit(l[i + 3]))
        return none;
    return (l[i] - '0') * 100 + (l[i + 1] - '0') * 10 + (l[i + 3] - '0');
}

void show_step(const char *text)
{
    update_text(19, 8, text, true);
    refresh();
}

}  // namespace

bool read_script(const char *path, std::vector<std::string> &lines)
{
    FILE *f = fopen(path, "r");
    if (!f) {
        printf("c_update:update script missing\n");
        return false;
    }
    bool ok = true, end = false;
    std::string l;
    int c = 0;
    while (ok && lines.size() < 1000 && c != EOF) {
        l.clear();
        while ((c = getc(f)) != EOF && c != '\n' && c != '\r')
            l += (char)c;
        if (c == '\r') {
            const int n = getc(f);
            if (n != '\n' && n != EOF)
                ungetc(n, f);
        }
        if (c == EOF && l.empty())
            break;
        if (l.size() > 255) {
            printf("c_update:update script line %zu longer than 255 characters\n", lines.size() + 1);
            ok = false;
        }
        end = end || l == "$END";
        lines.push_back(l);
    }
    fclose(f);
    if (ok && !end)
        printf("c_update:update script has no \"$END\" in its first 1000 lines\n");
    return ok && end;
}

namespace {

// A reprogramming step through c_core: "tac" with `which`.
int reprogram(const char *which)
{
    snprintf(string_multi[0], sizeof(string_multi[0]), "%s", "tac");
    snprintf(string_multi[1], sizeof(string_multi[1]), "%s", which);
    return send_remote(2, argv);
}

}  // namespace

// ---- version display --------------------------------------------------------------

void version_display()
{
    snprintf(internal_version_str, sizeof(internal_version_str), "%s", "---");
    internal_sys_valid = 0;
    card_sys_valid = 0;
    internal_version_int = 0;

    std::string text;
    int r = 0;
    if (update_shell(MOUNT_DST) == 0) {
        r = read_version_text(update_model().installed_info, text);
        // The partition is unmounted on every path, a broken file included.
        update_shell("umount /mnt/updt_dst");
    }
    if (r != 0)
        internal_sys_valid = 1;
    if (r < 0)
        return;
    if (r == 0 && update_model().dash_missing)
        update_text(6, 17, "---", true);
    if (r > 0) {
        update_text(6, 17, text.c_str(), true);
        update_clean_text(text.c_str(), internal_version_str, sizeof(internal_version_str));
        internal_version_int = version_number(internal_version_str);
    }

    text.clear();
    r = read_version_text(update_model().card_info, text);
    if (r != 0)
        card_sys_valid = 1;
    if (r < 0)
        return;
    if (r > 0)
        update_text(11, 17, text.c_str(), true);
    refresh();
}

// ---- archive test -------------------------------------------------------------------

int chk_file(int type)
{
    const int fail = type == 0 ? -1 : -2;
    if (type == 0)
        update_archive[0] = 0;
    if (update_shell("chvt 3") != 0 || update_shell("mount -t vfat /dev/sda1 /mnt/updt_src > /dev/tty3") != 0) {
        update_shell("chvt 2");
        return fail;
    }
    const std::string path = type == 0 ? resolve_update_archive() : std::string(UPDT_SRC) + "/base";
    int r = path.empty() ? -1 : test_archive(path, type == 0);
    if (update_shell("umount /mnt/updt_src > /dev/tty3") != 0)
        r = -1;
    if (update_shell("chvt 2") != 0)
        r = -1;
    if (r != 0)
        return fail;
    if (type == 0)
        snprintf(update_archive, sizeof(update_archive), "%s", path.c_str());
    return 0;
}

// ---- recovery and unpacking -----------------------------------------------------------

int system_recovery(int type)
{
    const UPDT_MODEL_TBL &m = update_model();
    // A model whose installations without version information are converted
    // needs base for them: the update goes on as a recovery.
    if (m.base_unversioned && internal_version_int == 0)
        type = 2;
    std::vector<std::string> fixup;
    for (size_t i = 0; i < m.fixup_rows; i++)
        if (internal_version_int >= m.fixup[i].lo && internal_version_int <= m.fixup[i].hi)
            fixup.push_back(m.fixup[i].cmd);
    if (run_lines(fixup) != 0) {
        // The root file system goes back to read-only whatever failed.
        update_shell("mount -o remount,ro /");
        update_shell("chvt 2");
        return -3;
    }
    internal_version_int_old = internal_version_int;

    if (update_shell("mount -t vfat /dev/sda1 /mnt/updt_src >> /dev/tty2") != 0)
        return -3;
    const bool restore = type == 2 || access("/mnt/updt_src/system.txt", R_OK) == 0;
    const bool base = access("/mnt/updt_src/base", R_OK) == 0;
    if (update_shell("umount /mnt/updt_src > /dev/tty2") != 0)
        return -3;
    if (!restore)
        return 0;
    if (!base)
        return -1;
    if (!update_archive[0]) {
        printf("c_update:no tested update archive to unpack\n");
        return -3;
    }

    // Every archive is tested, and the update unpacked into the staging
    // folder, before anything on the system is removed.
    if (chk_file(1) != 0)
        return -2;
    const char *stage = update_stage();
    if (!stage)
        return -3;
    const std::string all = std::string(stage) + "/all";
    if (unpack_update(all) != 0 || restore_base() != 0 || refill(all) != 0)
        return -3;
    version_display();
    return 0;
}

// ---- completion step -------------------------------------------------------------------

int update_completion()
{
    const UPDT_MODEL_TBL &m = update_model();
    if (update_shell("mount -t ext2 /dev/hda2 /mnt/updt_dst > /dev/tty3") != 0)
        return -1;
    std::vector<std::string> lines(m.cleanup, m.cleanup + m.cleanup_rows);
    lines.push_back(so_select == 4 ? "ln -s kt3490_logo_120.eti /mnt/updt_dst/boot/logo.eti > /dev/tty3" : m.logo_link);
    lines.push_back(m.lilo_self);
    const int r = run_lines(lines);
    if (update_shell("umount /mnt/updt_dst > /dev/tty3") != 0)
        return -1;
    return r;
}

// ---- update script ------------------------------------------------------------------------

void update_start()
{
    update_result = 0;
    std::vector<std::string> lines;
    if (card_sys_valid != 1 || !read_script(update_model().script, lines))
        return;
    for (const auto &l : lines) {
        if (l.empty() || l[0] != '$')
            continue;
        mvprintw(19, 8, "%104s", "");
        const char *rest = l.c_str() + 1;
        if (l == "$CPU_IF_FPGA" || l == "$SUB_CPU") {
            const bool fpga = l == "$CPU_IF_FPGA";
            show_step(rest);
            update_wait_ms(3000);
            if (fpga)
                show_step("CPU-I/F UPDATE.  WAIT ABOUT 3 MINUTES...");
            if (reprogram(fpga ? "c" : "f") != 0)
                return;
        } else if (l.compare(0, 9, "$VERSION_") == 0) {
            if (l.compare(9, std::string::npos, "END") == 0) {
                internal_version_valid = 1;
            } else {
                special_version_lower_int = bound(l, 9, 0);
                special_version_upper_int = bound(l, 14, 999);
                internal_version_valid = special_version_lower_int <= internal_version_int &&
                                         internal_version_int <= special_version_upper_int;
            }
        } else if (l == "$END") {
            show_step("END");
            update_wait_ms(3000);
            update_result = 1;
            return;
        } else if (internal_version_valid == 1) {
            show_step(rest);
            update_wait_ms(3000);
            if (update_shell(rest) != 0) {
                printf("c_update:update script step failed\n");
                return;
            }
        }
    }
}

// ---- remote command client -------------------------------------------------------------------

// The command's arguments start at byte 4 of the body, the reply text too.
static_assert(MSG_BODY_OFFSET(REM_MSG_ST, string) == 4, "REM_MSG_ST arguments");
static_assert(MSG_BODY_OFFSET(MSG_ST, temp) == 4, "MSG_ST reply text");
static_assert(MSG_BODY_END(REM_MSG_ST, string) == MSG_BODY_SIZE, "REM_MSG_ST body of 260 bytes");
static_assert(MSG_BODY_END(MSG_ST, temp) == MSG_BODY_SIZE, "MSG_ST body of 260 bytes");

namespace {

// One "*" per 10 s of waiting for a reply, at most 267.
#define REMOTE_WAIT_MS 10000
#define REMOTE_WAIT_MAX 267
// The wait for a reply ends after 15 minutes (90 waits of 10 s, scaled).
#define REMOTE_WAIT_POLLS 90
#define REMOTE_ROW_STATUS 19
#define REMOTE_ROW_WAIT 21

// A call that gets no reply: the reason on standard output and in
// remote_reply, result -1.
int remote_fail(const char *why)
{
    printf("%s\n", why);
    snprintf(remote_reply, sizeof(remote_reply), "%s", why);
    return -1;
}

}  // namespace

int send_remote(int argc, char **args)
{
    remote_reply[0] = 0;
    if (argc >= 5)
        return remote_fail("c_remote:Over parameter.");
    const key_t main_key = ftok(IPC_KEY_FILE, MSGKEY_MAIN);
    const int main_q = main_key == -1 ? -1 : msgget(main_key, IPC_CREAT | IPC_MODE);
    if (main_q < 0)
        return remote_fail("c_remote:main_msgid error");
    const key_t rem_key = ftok(IPC_KEY_FILE, MSGKEY_REMOTE);
    const int rem_q = rem_key == -1 ? -1 : msgget(rem_key, IPC_CREAT | IPC_MODE);
    if (rem_q < 0)
        return remote_fail("c_remote:remote_msgid error");

    // The request's type is this program's pid, and c_core answers with the
    // request's type: the reply is ours alone, and the transport (which
    // reads type 1) never takes it.
    REM_MSG_ST msg;
    memset(&msg, 0, sizeof(msg));
    msg.my_msg_type = getpid();
    msg.id = MSGID_REMOTE;
    msg.command = 0;
    for (int i = 0; i < argc; i++) {
        if (strlen(args[i]) >= sizeof(msg.string.multi[i]))
            return remote_fail("c_remote:parameter too long.");
        strcpy(msg.string.multi[i], args[i]);
    }
    if (argc < 4)
        strcpy(msg.string.multi[argc], REM_MSG_END);

    // Replies of ours still waiting (a request that timed out) are dropped.
    MSG_BUF buf;
    while (msgrcv(rem_q, &buf, MSG_BODY_SIZE, msg.my_msg_type, IPC_NOWAIT | MSG_NOERROR) >= 0) {
    }

    int r;
    while ((r = msgsnd(main_q, &msg, MSG_BODY_SIZE, 0)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        remote_fail("c_remote:send error.");
        return r;
    }

    char wait_str[REMOTE_WAIT_MAX + 1] = "";
    for (int polls = 0;; ) {
        if (msgrcv(rem_q, &buf, MSG_BODY_SIZE, msg.my_msg_type, IPC_NOWAIT | MSG_NOERROR) >= 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != ENOMSG)
            return remote_fail("c_remote:receive error.");
        if (polls++ == REMOTE_WAIT_POLLS)
            return remote_fail("c_remote:no reply.");
        const size_t n = strlen(wait_str);
        if (n < REMOTE_WAIT_MAX)
            wait_str[n] = '*';
        update_text(REMOTE_ROW_WAIT, 8, wait_str, true);
        refresh();
        update_wait_ms(REMOTE_WAIT_MS);
    }

    MSG_ST reply;
    memcpy(reinterpret_cast<char *>(&reply) + sizeof(long), buf.body, MSG_BODY_SIZE);
    reply.temp[sizeof(reply.temp) - 1] = 0;
    if (strcmp(reply.temp, "ok") == 0) {
        mvprintw(REMOTE_ROW_WAIT, 8, "%48s", "");
        return 0;
    }
    snprintf(remote_reply, sizeof(remote_reply), "%s", reply.temp);
    update_text(REMOTE_ROW_STATUS, 8, reply.temp, true);
    refresh();
    return -1;
}
