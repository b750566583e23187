#pragma once
// c_update: the update program.  Its state is kept in globals, its screen
// is the curses standard screen, and everything it changes on the system it
// changes through shell command lines (update_shell).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- program state --------------------------------------------------------

extern int16_t updt_model;      // model read at start, -1 when the read failed
extern int16_t _model_verA;     // COMM_ST model; 2 selects the KT3470A files, 1 the KT6210's
extern int update_level;        // 0 normal, 1 RAM-only, 2 recovery level
extern int so_select;           // edition number
extern unsigned key;            // last key read; after key_read the dialogue's outcome
extern unsigned meas_err;       // with outcome 27: 0 update cancelled, 1 NO answered

// Arguments of the remote command being built.
extern char string_multi[4][64];
extern char *argv[4];

// Installed and update versions (version_display).
extern char internal_version_str[512];    // installed version text, "---" when none
extern unsigned internal_version_int;     // installed version in tenths, 0 when none
extern unsigned internal_version_int_old; // the installed version when system_recovery began
extern uint8_t internal_sys_valid;        // installed information file found
extern uint8_t card_sys_valid;            // update information file found

// Update script (update_start).
extern uint8_t internal_version_valid;    // 1 while shell lines run
extern unsigned special_version_lower_int;
extern unsigned special_version_upper_int;
extern uint8_t update_result;             // 1 only when the script reached "$END"

// ---- the models' files and command lists ------------------------------------

// A command of a list that runs only for installed versions lo..hi (tenths).
struct UPDT_CMD_ROW {
    unsigned lo, hi;
    const char *cmd;
};

// A settings fix-up of an update: "h_init" with `number` for installed
// versions lo..hi; `clean` removes the SNMP configuration after it.
struct UPDT_INIT_ROW {
    unsigned lo, hi;
    const char *number;
    bool clean;
};

struct UPDT_MODEL_TBL {
    const char *name;             // "KT3470"
    const char *title;            // row 1 of the menu screens
    const char *archive;          // name prefix of the update archive on the medium
    const char *installed_info;   // the installed version information on the system partition
    const char *card_info;        // the update's version information file
    bool dash_missing;            // a missing installed file writes "---" over the version
    const char *script;           // the update script
    const UPDT_CMD_ROW *fixup;    // boot-loader fix-ups by installed version
    size_t fixup_rows;
    bool base_unversioned;        // no installed version: the update restores from base
    const UPDT_INIT_ROW *settings; // settings fix-ups by the installed version before the update
    size_t settings_rows;
    const char *const *cleanup;   // the completion step's removals from boot/
    size_t cleanup_rows;
    const char *logo_link;        // the completion step's boot logo link
    const char *lilo_self;        // the completion step's boot loader line
};

// The row of the model in _model_verA (1 KT6210, 2 KT3470A, any other KT3470).
const UPDT_MODEL_TBL &update_model();

// ---- shell runner, waits and screen text --------------------------------------

// Every shell line is written to this trace before it runs.
#define UPDATE_TRACE_FILE "/run/c_update.trace"
// Fixed waits are multiplied by this percentage (100 when unset; tests 1).
#define UPDATE_WAIT_SCALE_ENV "C_UPDATE_WAIT_SCALE"

// Runs one shell line after tracing it; its exit status, -1 when it could not
// run or a signal ended it.
int update_shell(const char *line);
// A fixed wait of `ms` milliseconds, scaled.
void update_wait_ms(unsigned ms);
// Writes `text` at row, col through "%s" with its control characters dropped,
// followed by a newline when asked.
void update_text(int row, int col, const char *text, bool newline);
// `text` with control characters dropped, into out (size n).
void update_clean_text(const char *text, char *out, size_t n);
// The program's private staging folder below /tmp (mkdtemp, 0700), made at
// the first call; nullptr when it cannot be made.
const char *update_stage();

// ---- archives on the update medium ------------------------------------------------

// Checks tar's verbose listing (--quoting-style=c) of an archive: no absolute
// names, no "..", no links out of the target, no device nodes or other
// special files; an update archive holds only p1/ and p2/.  Adds the sizes of
// the regular files to *total (and of those under p1/ to *p1_total).
// 0 when every member passes, else -1 with the reason on standard output.
int archive_check_list(const char *list_path, bool update_archive, uint64_t *total, uint64_t *p1_total);

// The update archive that the last archive test passed ("" when none).
extern char update_archive[512];

// ---- installation steps, script and remote client -----------------------------

void version_display();
int chk_file(int type);            // 0 sound; type 0: -1 broken, else -2
int system_recovery(int type);     // 0, -1 base missing, -2 base broken, -3 a step failed
int update_completion();           // boot logo and boot loader; 0, -1 a step failed
void update_start();               // runs the update script; outcome in update_result
// Reads the whole script: at most 1000 lines of at most 255 characters each
// (CR, LF or CR LF end a line), one of them "$END".  false refuses it.
bool read_script(const char *path, std::vector<std::string> &lines);
int send_remote(int argc, char **args);
// The text of the last remote reply, or why there was none ("" after "ok").
extern char remote_reply[256];

// ---- the program flow (c_update_main.cpp, c_update_b.cpp) ----------------------

// Key codes of the dialogue (curses function keys) and its outcomes.
#define UPDT_KEY_F(n) (264u + (n))
#define UPDT_OUT_CANCEL 27u
// "1" in this variable starts the program at the recovery level (2).
#define UPDATE_RECOVERY_ENV "C_UPDATE_RECOVERY"

int16_t ChkModel();                // the model, -1 when it cannot be read
int16_t ChkMedia();                // media kind 0, 1 or 2
void InitUpDate();                 // curses set-up and signals
int InitSignal();
// Clears the screen, ends curses, reboots and ends the program.
[[noreturn]] void EndRfCal(int sig);
// Where a stop signal takes effect: EndRfCal when one has arrived.
void update_safe_point();
void krd_s();                      // one key read into key, 0 when none
void key_read();
void titl_disp(int type);
void chk_level();
void chk_so_select();
// The menu, the dialogue and the chosen operation, to the final state.
[[noreturn]] void update_menu();
// The model check failed: screens 0 and 20, final state.
[[noreturn]] void update_reject();
[[noreturn]] void kt6210_main(int argc, char **args);
int16_t kt6210_ChkMedia();
