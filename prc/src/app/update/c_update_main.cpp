// c_update: start-up, model and media checks, the screens, the key dialogue
// and the operations of the update program, to their final screens.
#include <curses.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "command_line.h"
#include "c_update.h"
#include "comm.h"
#include "ipc_keys.h"

unsigned key = 0;
unsigned meas_err = 0;

namespace {

// The key poll sleeps this long when no key is waiting, the final state
// between its looks for a stop signal.
#define KEY_POLL_MS 20
#define FINAL_POLL_MS 100

const char *const UPDATE_RAM_ONLY = "/tmp/update_ram_only";
const char *const SO_SELECT_FILE = "/mnt/pst/so_select";

// ---- screens -------------------------------------------------------------------

struct TITL_ROW {
    int row, col;
    const char *text;  // nullptr: the model's title
};

struct TITL_SCREEN {
    bool header;        // draws the header block (rows 1 to 11)
    const char *bar;    // key bar on row 33
    TITL_ROW rows[8];   // rows 12 to 32 with text; the rest are blank
};

#define TITL_FIELD 74
#define TITL_BAR_ROW 33

const TITL_ROW header_rows[] = {
    {1, 5, nullptr},
    {4, 5, "<< CURRENT INFORMATION >>"},
    {6, 13, "Ver.---"},
    {9, 5, "<< INFORMATION ON THE CARD >>"},
    {11, 13, "Ver.---"},
};

const char *const BAR_MENU0 = "|  UPDATE   |  CANCEL   |           |           | P&S INIT. | PST INIT. | SRAM INIT.|";
const char *const BAR_MENU1 = "|           |           |           |           | P&S INIT. | PST INIT. | SRAM INIT.|";
const char *const BAR_MENU2 = "|  UPDATE   |  CANCEL   |           | SYS RECV. | P&S INIT. | PST INIT. | SRAM INIT.|";
const char *const BAR_CONFIRM = "|     NO    |    YES    |           |           |           |           |           |";
const char *const BAR_EMPTY = "|           |           |           |           |           |           |           |";

const char *const STARS = "******************************";
const char *const POWER = "Please power switch it on again.";
const char *const F1_CANCEL = "* Push on the [ F.1 ] key to CANCEL.";
const char *const F2_INIT = "* Push on the [ F.2 ] key to INITIALIZE.";
const char *const F5_MENU = "* Push on the [ F.5 ] key to PRESET & SRAM INITIALIZE";
const char *const F6_MENU = "* Push on the [ F.6 ] key to PRESET INITIALIZE";
const char *const F7_MENU = "* Push on the [ F.7 ] key to SRAM INITIALIZE";
const char *const ERROR_ROW = "*     ERROR !!               *";

// Indexed by screen number.
const TITL_SCREEN screens[] = {
    /* 0 */ {true, BAR_MENU0,
             {{18, 8, "* Push on the [ F.1 ] key to UPDATE."}, {19, 8, "* Push on the [ F.2 ] key to CANCEL"},
              {21, 8, F5_MENU}, {22, 8, F6_MENU}, {23, 8, F7_MENU}}},
    /* 1 */ {false, BAR_CONFIRM,
             {{14, 7, "[[[[ Really ? (YES/NO) ]]]"}, {18, 8, F1_CANCEL}, {20, 8, "* Push on the [ F.2 ] key to UPDATE."}}},
    /* 2 */ {false, BAR_EMPTY, {{14, 7, "[[[[ NOW LOADING... ]]]"}}},
    /* 3 */ {false, BAR_EMPTY, {{14, 7, "[[[[ UPDATING...... ]]]"}}},
    /* 4 */ {false, BAR_EMPTY,
             {{13, 7, STARS}, {14, 7, "*     UPDATE COMPLETED !!    *"}, {15, 7, STARS}, {20, 7, POWER}}},
    /* 5 */ {false, BAR_EMPTY, {{13, 7, STARS}, {14, 7, ERROR_ROW}, {15, 7, STARS}, {20, 7, POWER}}},
    /* 6 */ {false, BAR_CONFIRM,
             {{14, 7, "[[[[ < PRESET & SRAM INITIALIZE > Really ? (YES/NO) ]]]"}, {18, 8, F1_CANCEL}, {20, 8, F2_INIT}}},
    /* 7 */ {false, BAR_CONFIRM,
             {{14, 7, "[[[[ < PRESET INITIALIZE > Really ? (YES/NO) ]]]"}, {18, 8, F1_CANCEL}, {20, 8, F2_INIT}}},
    /* 8 */ {false, BAR_CONFIRM,
             {{14, 7, "[[[[ < SRAM INITIALIZE > Really ? (YES/NO) ]]]"}, {18, 8, F1_CANCEL}, {20, 8, F2_INIT}}},
    /* 9 */ {false, BAR_EMPTY, {{14, 7, "[[[[ NOW PRESET & SRAM INITIALIZING... ]]]"}}},
    /* 10 */ {false, BAR_EMPTY, {{14, 7, "[[[[ NOW PRESET INITIALIZING... ]]]"}}},
    /* 11 */ {false, BAR_EMPTY, {{14, 7, "[[[[ NOW SRAM INITIALIZING... ]]]"}}},
    /* 12 */ {false, BAR_EMPTY,
              {{13, 7, STARS}, {14, 7, "*   INITIALIZE COMPLETED !!  *"}, {15, 7, STARS}, {20, 7, POWER}}},
    /* 13 */ {true, BAR_MENU1, {{21, 8, F5_MENU}, {22, 8, F6_MENU}, {23, 8, F7_MENU}}},
    /* 14 */ {false, BAR_EMPTY, {{14, 7, "*     UPDATE CANCELED !!     *"}, {20, 7, POWER}}},
    /* 15 */ {true, BAR_MENU2,
              {{17, 8, "* Push on the [ F.1 ] key to UPDATE."}, {18, 8, "* Push on the [ F.2 ] key to CANCEL."},
               {20, 8, "* Push on the [ F.4 ] key to SYSTEM RECOVERY. (with 'base' file)"},
               {21, 8, "* Push on the [ F.5 ] key to PRESET & SRAM INITIALIZE."},
               {22, 8, "* Push on the [ F.6 ] key to PRESET INITIALIZE."},
               {23, 8, "* Push on the [ F.7 ] key to SRAM INITIALIZE."}}},
    /* 16 */ {false, BAR_CONFIRM,
              {{14, 7, "[[[[ Really ? (YES/NO) ]]]"}, {18, 8, F1_CANCEL},
               {20, 8, "* Push on the [ F.2 ] key to SYSTEM RECOVERY."}}},
    /* 17 */ {false, BAR_EMPTY,
              {{13, 7, STARS}, {14, 7, ERROR_ROW}, {15, 7, STARS}, {17, 7, "Recovery file 'base' is not found !!"},
               {20, 7, POWER}}},
    /* 18 */ {false, BAR_EMPTY,
              {{13, 7, STARS}, {14, 7, ERROR_ROW}, {15, 7, STARS}, {17, 7, "Update file is broken !!"}, {20, 7, POWER}}},
    /* 19 */ {false, BAR_EMPTY,
              {{13, 7, STARS}, {14, 7, ERROR_ROW}, {15, 7, STARS}, {17, 7, "Recovery file 'base' is broken !!"},
               {20, 7, POWER}}},
    /* 20 */ {false, BAR_EMPTY,
              {{13, 7, STARS}, {14, 7, ERROR_ROW}, {15, 7, STARS},
               {17, 7, "The models of the update file are different !!"}, {20, 7, POWER}}},
};

#define SCREEN_COUNT (int)(sizeof(screens) / sizeof(screens[0]))

// The listed row of `rows` (n entries, or up to a row 0), else nullptr.
const TITL_ROW *find_row(const TITL_ROW *rows, size_t n, int row)
{
    for (size_t i = 0; i < n && rows[i].row; i++)
        if (rows[i].row == row)
            return &rows[i];
    return nullptr;
}

// ---- key dialogue --------------------------------------------------------------------

// A menu key: the levels it counts at (bit per level), its confirmation
// screen (or none: the answer at once) and the outcome of its YES.
struct MENU_KEY {
    unsigned code;
    unsigned levels;
    bool ask;
    int screen;
    unsigned outcome;
};

const MENU_KEY menu_keys[] = {
    {UPDT_KEY_F(1), 1u << 0, true, 1, 0},
    {UPDT_KEY_F(2), 1u << 0, false, 14, UPDT_OUT_CANCEL},
    {UPDT_KEY_F(4), 1u << 2, true, 16, 268},
    {UPDT_KEY_F(5), 7u, true, 6, 269},
    {UPDT_KEY_F(6), 7u, true, 7, 270},
    {UPDT_KEY_F(7), 7u, true, 8, 271},
};

const MENU_KEY *menu_key(unsigned code)
{
    for (const auto &k : menu_keys)
        if (k.code == code && (k.levels >> update_level & 1u))
            return &k;
    return nullptr;
}

// ---- operations -------------------------------------------------------------------------

// An initialise: its outcome, progress screen, "h_init" number and whether
// the SNMP configuration is removed after it.
struct INIT_OP {
    unsigned outcome;
    int screen;
    const char *number;
    bool clean;
};

const INIT_OP init_ops[] = {
    {269, 9, "3", true},   // preset and SRAM
    {270, 10, "2", false}, // preset
    {271, 11, "1", true},  // SRAM
};

volatile sig_atomic_t stop_signal = 0;

void on_stop(int sig) { stop_signal = sig; }

// A fixed wait of the flow, after which a stop signal takes effect.
void pause_ms(unsigned ms)
{
    update_wait_ms(ms);
    update_safe_point();
}

[[noreturn]] void final_state()
{
    update_stage_remove();
    fflush(stdout);
    for (;;) {
        update_safe_point();
        napms(FINAL_POLL_MS);
    }
}

// Screen `type` with `reply` (when any) on row 19, both versions read again,
// final state.
[[noreturn]] void end_error(int type, const char *reply = "")
{
    titl_disp(type);
    if (*reply) {
        update_text(19, 8, reply, true);
        refresh();
    }
    version_display();
    final_state();
}

// "h_init" with `number` through c_core; with `clean` the SNMP configuration
// is removed and synced after it.  0, or -1 when the reply is not "ok" or a
// step failed.
int h_init(const char *number, bool clean)
{
    snprintf(string_multi[0], sizeof(string_multi[0]), "%s", "h_init");
    snprintf(string_multi[1], sizeof(string_multi[1]), "%s", number);
    if (send_remote(2, argv) != 0)
        return -1;
    if (!clean)
        return 0;
    int r = update_shell("rm -fr /mnt/pst/PST/snmpd.conf");
    for (int i = 0; i < 3; i++)
        r |= update_shell("sync");
    return r == 0 ? 0 : -1;
}

[[noreturn]] void run_init(const INIT_OP &op)
{
    titl_disp(op.screen);
    pause_ms(2000);
    if (h_init(op.number, op.clean) != 0)
        end_error(5, remote_reply);
    pause_ms(2000);
    titl_disp(12);
    final_state();
}

// Update (type 0) or recovery (type 2), to its final screen.
[[noreturn]] void run_update(int type)
{
    titl_disp(2);
    pause_ms(2000);
    if (chk_file(0) != 0)
        end_error(18);
    const int r = system_recovery(type);
    update_safe_point();
    if (r != 0)
        end_error(r == -1 ? 17 : r == -2 ? 19 : 5);
    if (type == 0) {
        const UPDT_MODEL_TBL &m = update_model();
        for (size_t i = 0; i < m.settings_rows; i++) {
            const UPDT_INIT_ROW &s = m.settings[i];
            if (internal_version_int_old < s.lo || internal_version_int_old > s.hi)
                continue;
            if (h_init(s.number, s.clean) != 0)
                end_error(5, remote_reply);
            if (s.clean)
                pause_ms(2000);
        }
    }
    titl_disp(3);
    pause_ms(2000);
    update_start();
    update_safe_point();
    if (update_result != 1 || update_completion() != 0)
        end_error(5);
    titl_disp(4);
    version_display();
    pause_ms(10000);
    final_state();
}

bool exists(const char *path) { return access(path, F_OK) == 0; }

}  // namespace

// ---- start-up ---------------------------------------------------------------------------

int16_t ChkModel()
{
    const key_t k = ftok(IPC_KEY_FILE, SHMKEY_COMM);
    if (k == -1) {
        printf("ERROR!:ftok()\n");
        return -1;
    }
    const int id = shmget(k, SHMSIZE_1M, 0);
    if (id < 0) {
        printf("ERROR!:shmget_comm()\n");
        return -1;
    }
    // Attached read-only: the program never writes the control area.
    void *p = shmat(id, nullptr, SHM_RDONLY);
    if (p == (void *)-1) {
        printf("ERROR!:shmat_comm()\n");
        return -1;
    }
    const int16_t model = static_cast<const COMM_ST *>(p)->model;
    shmdt(p);
    printf("%s\n%s\n", "******************************", "******************************");
    printf("c_update:DIP-SW=%s\n", model == 0 ? "KT3470" : model == 2 ? "KT3470A" : "KT6210");
    printf("%s\n%s\n", "******************************", "******************************");
    fflush(stdout);
    _model_verA = model;
    return model;
}

int16_t ChkMedia()
{
    updt_model = ChkModel();
    if (exists("/tmp/p2/work/model_info_media_kt6210"))
        return 1;
    if (exists("/tmp/p2/work/model_info_media_kt34a"))
        return 2;
    return updt_model == 2 ? 2 : 0;
}

int InitSignal()
{
    // The handler only notes the signal: it takes effect at the next safe
    // point, never inside a step that writes the system.
    struct sigaction sa = {};
    sa.sa_handler = on_stop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGHUP})
        sigaction(sig, &sa, nullptr);
    return 0;
}

void InitUpDate()
{
    setlocale(LC_ALL, "");
    // Curses draws through a descriptor of its own; from here on the
    // program's lines and the shell lines' output go to the log, so that
    // nothing but the screens reaches the terminal.
    fflush(stdout);
    const int tty = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    FILE *term = tty >= 0 ? fdopen(tty, "w") : nullptr;
    int log = open(UPDATE_LOG_FILE, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0)
        log = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (log >= 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close(log);
    }
    if (!term || !newterm(nullptr, term, stdin)) {
        printf("c_update:the terminal cannot be used\n");
        exit(1);
    }
    cbreak();
    noecho();
    curs_set(0);
    nodelay(stdscr, TRUE);
    keypad(stdscr, TRUE);
    InitSignal();
}

void EndRfCal(int)
{
    update_stage_remove();
    clear();
    refresh();
    endwin();
    update_shell("reboot");
    exit(0);
}

void update_safe_point()
{
    if (stop_signal)
        EndRfCal(stop_signal);
}

void chk_level()
{
    update_level = 0;
    if (FILE *f = fopen(UPDATE_RAM_ONLY, "r")) {
        fclose(f);
        update_level = 1;
    }
    if (const char *s = getenv(UPDATE_RECOVERY_ENV); s && s[0] == '1' && !s[1])
        update_level = 2;
}

void chk_so_select()
{
    so_select = 0;
    FILE *f = fopen(SO_SELECT_FILE, "r");
    if (!f)
        return;
    char buf[257];
    const size_t n = fread(buf, 1, 256, f);
    fclose(f);
    buf[n] = 0;
    so_select = (int)strtol(buf, nullptr, 0);
}

// ---- screens and keys -------------------------------------------------------------------

void titl_disp(int type)
{
    if (type < 0 || type >= SCREEN_COUNT)
        return;
    const TITL_SCREEN &s = screens[type];
    const int first = s.header ? 1 : 12;
    for (int r = first; r < TITL_BAR_ROW; r++) {
        const TITL_ROW *t = s.header && r <= 11 ? find_row(header_rows, sizeof(header_rows) / sizeof(header_rows[0]), r)
                                                : find_row(s.rows, sizeof(s.rows) / sizeof(s.rows[0]), r);
        // The first row of a screen is written from column 1, the others
        // from column 0, each as a field that the newline ends.
        const int from = r == first ? 1 : 0;
        const char *text = t ? (t->text ? t->text : update_model().title) : "";
        const int indent = t && t->col > from ? t->col - from : 0;
        mvprintw(r, from, "%*s%-*s\n", indent, "", TITL_FIELD - indent, text);
    }
    mvprintw(TITL_BAR_ROW, 0, "%-85s", s.bar);
    refresh();
}

void krd_s()
{
    update_safe_point();
    const int c = getch();
    key = c == ERR ? 0 : (unsigned)c;
    if (key == 0)
        napms(KEY_POLL_MS);
}

void key_read()
{
    key = 0;
    const MENU_KEY *k = nullptr;
    while (!k) {
        krd_s();
        k = menu_key(key);
    }
    if (!k->ask) {
        titl_disp(k->screen);
        key = k->outcome;
        meas_err = 0;
        return;
    }
    titl_disp(k->screen);
    for (;;) {
        krd_s();
        if (key == UPDT_KEY_F(1)) {
            key = UPDT_OUT_CANCEL;
            meas_err = 1;
            return;
        }
        if (key == UPDT_KEY_F(2)) {
            key = k->outcome;
            return;
        }
    }
}

// ---- the flow -----------------------------------------------------------------------------

void update_reject()
{
    titl_disp(0);
    titl_disp(20);
    final_state();
}

void update_menu()
{
    for (;;) {
        titl_disp(update_level == 0 ? 0 : update_level == 2 ? 15 : 13);
        version_display();
        key_read();
        if (key != UPDT_OUT_CANCEL || meas_err != 1)
            break;
        meas_err = 0;
    }
    if (key == 0 || key == 268)
        run_update(key == 0 ? 0 : 2);
    for (const auto &op : init_ops)
        if (key == op.outcome)
            run_init(op);
    // Cancelled: screen 14 stays.
    final_state();
}

int main(int argc, char **args)
{
    take_no_arguments(argc, args,
                      "usage: c_update\n"
                      "The system update program, on a text console of at least 112 x 34 beside a\n"
                      "running c_core. It takes no arguments; C_UPDATE_WAIT_SCALE (1-100 percent)\n"
                      "shortens its fixed waits and C_UPDATE_RECOVERY=1 starts it at the recovery level.\n");
    update_shell("sysctl -w vm.overcommit_memory=2");
    update_shell("sysctl -w vm.overcommit_ratio=100");
    updt_model = ChkModel();
    if (updt_model == 1)
        kt6210_main(argc, args);
    InitUpDate();
    const int16_t kind = ChkMedia();
    // A model that cannot be read takes no update: its files are unknown.
    if (updt_model < 0 || kind == 1 || (updt_model == 2 && kind != 2) || (updt_model == 0 && kind != 0))
        update_reject();
    chk_level();
    chk_so_select();
    update_menu();
}
