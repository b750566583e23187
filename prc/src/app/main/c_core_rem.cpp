#include "c_core_rem.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "QD_Recall.h"
#include "audio_data.h"
#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act0_ctl_sys.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_init_lastmem.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_act2_aud_sub1.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "c_core_init_conf.h"
#include "c_core_init_lastmem.h"
#include "c_core_param.h"
#include "c_core_snmp.h"
#include "c_core_usbio.h"
#include "format_table.h"
#include "param_dictionary.h"
#include "ipc_msg.h"
#include "panel_keys.h"
#include "usbkey.h"


namespace {

const char *const REPLY_OK = "OK";
const char *const REPLY_OFF = "ok";  // every success and error while replies are off
const char *const ERR_WORDS = "ERR 1";
const char *const ERR_VALUE = "ERR 2";
const char *const ERR_COMMAND = "ERR 3";

const int PARM_KEY_OPERATION_START = 25, PARM_END_KEY_OPERATION = 26;  // the display program's key operation
// manage.act_boot_io_phase once the display program has read every
// parameter and c_core has finished the display's set-up after it.
const int BOOT_DISPLAY_STARTED = 4;

// Rows with a parameter id of this or more are window rows of one board family.
const int FIRST_WINDOW_ROW_ENUM = 675;
const struct {
    int board, first, last;
} window_rows[] = {
    {BOARD_SDI, 675, 1375},
    {BOARD_CS, 1379, 1556},
    {BOARD_MPEG, 1557, 1730},
};

// Seconds the stored reply has waited for the display program.
int held_s;
// The error text of the command being handled when its keys are not carried
// out (nullptr: its success all the same, as for a change it has stored).
const char *key_untaken;
// The message type of the command being handled and of the one whose reply
// is stored: a reply goes with its request's type (a client that sends its
// process id reads only its own replies).
long request_type = 1, held_type = 1;

// The keys a command has pressed, and the reply that waits for the display
// program to carry them out: each key's operation ends with parameter 26
// carrying the key's code, and the last one releases the reply. Other
// commands, of any sender, are answered meanwhile and end no hold; a hold
// ends only by its own keys or when it has waited too long.
const int KEY_HOLD_KEYS = 8;
struct KeyHold {
    char text[sizeof(manage.remote_return_string)];
    const char *untaken;
    int msg_id;
    long type;
    short keys[KEY_HOLD_KEYS];
    int count, done;
    bool ignored;  // a key of it did nothing: its refusal goes out once its keys have ended
    int held_s;
    bool file;  // a MAKE file's: its error when the display program could not write the file
};
const size_t KEY_HOLDS_MAX = 32;
std::vector<KeyHold> key_holds;  // oldest first
void send_key_hold(const KeyHold &h, const char *why);
// The keys pressed for the command being handled; `in_command` while one is.
bool in_command;
KeyHold command_keys;
// Key operations the display program has begun (parameter 25) and not yet
// ended (26).
int key_operations_open;
// A MAKE LOG or MAKE DUMP awaits the end of the display program's key
// operation that writes its file.
bool file_awaited;

// Keys are pressed for remote commands only once the display program runs:
// before, a key would reach a display that is still starting.
bool display_started(void) { return manage.act_boot_io_phase == BOOT_DISPLAY_STARTED; }

bool replies_on(int msg_id) { return last_mem->lstSystem.remote_reply != 0 || msg_id == MSGID_SNMP; }

// Board type of the unit shown in the active window; 0 when none is.
int active_board(void)
{
    const int w = last_mem->lstPanel.displayNo;
    if (w < 0 || w > 3)
        return 0;
    const int slot = last_mem->lstPresetData[w].pstDisplay.inputNo;
    if (slot < 0 || slot >= (int)(sizeof(last_mem->lstBoadId.idSlot) / sizeof(last_mem->lstBoadId.idSlot[0])))
        return 0;
    return BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]);
}

int word_count(const REMOTE_FUNC_ST &row)
{
    int n = 0;
    while (n < REMOTE_WORDS && row.parm_str[n] && row.parm_str[n][0])
        n++;
    return n;
}

void hold_command_keys(void);

void dispatch(int row, int argc, char *argv[], int msg_id)
{
    manage.remote_return_check_enum = REMOTE_NO_REPLY;
    key_untaken = nullptr;
    command_keys.count = 0;
    in_command = true;
    REMOTE_FUNC_TBL[row].func(argc, argv, row, msg_id);
    in_command = false;
    hold_command_keys();
}

} // namespace

bool c_core_rem_row_applies(const REMOTE_FUNC_ST &row, int board, int msg_id)
{
    if (msg_id == MSGID_SNMP && row.series == REMOTE_SERIES_MAINT)
        return false;
    if (row.e_num < FIRST_WINDOW_ROW_ENUM)
        return true;
    for (const auto &family : window_rows)
        if (family.board == board)
            return row.e_num >= family.first && row.e_num <= family.last;
    return true;
}

int c_core_rem_words(const REM_MSG_ST *msg, char words[4][REMOTE_ARG_MAX + 1], char *argv[4])
{
    int argc = 0;
    for (; argc < 4; argc++) {
        const char *slot = msg->string.multi[argc];
        if (strncmp(slot, REM_MSG_END, sizeof(msg->string.multi[argc])) == 0)
            break;
        int n = 0;
        for (; n < REMOTE_ARG_MAX && slot[n]; n++)
            words[argc][n] = (slot[n] >= 'a' && slot[n] <= 'z') ? (char)(slot[n] & ~0x20) : slot[n];
        words[argc][n] = 0;
        argv[argc] = words[argc];
    }
    return argc;
}

namespace {

// Stores the success reply of a key that the display program is to carry
// out; `untaken` goes out instead when it does not.
void hold_for_key(int msg_id, const char *untaken)
{
    c_core_rem_set_reply_ok(PARM_END_KEY_OPERATION, msg_id);
    key_untaken = untaken;
}

// Sends the stored reply the display program has not released: the success
// of a change it has stored.
void release_held_reply(bool hold_over)
{
    if (hold_over)
        printf("REMOTE:reply sent without the display's answer to parameter %u\n", manage.remote_return_check_enum);
    c_core_rem_return_msg((int)manage.remote_return_check_enum, manage.id_remote_snmp);
}

// A command that has pressed keys and awaits the display's end of its key
// operation hands its stored reply to the key holds.
void hold_command_keys(void)
{
    if (manage.remote_return_check_enum != (uint32_t)PARM_END_KEY_OPERATION || command_keys.count == 0)
        return;
    KeyHold h = command_keys;
    snprintf(h.text, sizeof h.text, "%s", manage.remote_return_string);
    h.untaken = key_untaken;
    h.msg_id = manage.id_remote_snmp;
    h.type = held_type;
    h.done = h.held_s = 0;
    h.ignored = false;
    h.file = file_awaited;
    file_awaited = false;
    manage.remote_return_check_enum = REMOTE_NO_REPLY;
    if (key_holds.size() == KEY_HOLDS_MAX)
        send_key_hold(key_holds.front(), "before the next command");
    key_holds.push_back(h);
}

} // namespace

int interpret_rem(REM_MSG_ST *msg)
{
    // One reply per command: a stored change the display program has not
    // confirmed yet is answered before the next command is taken (a reply
    // that waits for keys is not: it is a hold of its own).
    if (manage.remote_return_check_enum != REMOTE_NO_REPLY)
        release_held_reply(false);
    c_core_rem_enum_func_gui();
    request_type = msg->my_msg_type > 0 ? msg->my_msg_type : 1;

    char words[4][REMOTE_ARG_MAX + 1];
    char *argv[4] = {};
    const int argc = c_core_rem_words(msg, words, argv);

    const int msg_id = msg->id;
    const bool snmp_query = msg_id == MSGID_SNMP && argc > 1 && strcmp(argv[1], "?") == 0;
    const int board = active_board();
    int remembered = -1;
    for (int row = 0; argc > 0 && REMOTE_FUNC_TBL[row].series != REMOTE_SERIES_END; row++) {
        const REMOTE_FUNC_ST &r = REMOTE_FUNC_TBL[row];
        if (strcmp(r.command, argv[0]) != 0)
            continue;
        if (r.series != REMOTE_SERIES_MAINT)
            manage.comm->soQvbKeylock_Network = 1;
        if (snmp_query && remembered < 0 && r.e_num >= FIRST_WINDOW_ROW_ENUM)
            remembered = row;
        if (c_core_rem_row_applies(r, board, msg_id)) {
            dispatch(row, argc, argv, msg_id);
            return 0;
        }
    }
    if (remembered >= 0) {
        // An SNMP query is answered from the first window row of its name.
        dispatch(remembered, argc, argv, msg_id);
        return 0;
    }
    c_core_rem_set_reply_err(ERR_COMMAND, msg_id);
    return -1;
}

int c_core_rem_standin(int msg_id)
{
    c_core_rem_set_reply_err(ERR_COMMAND, msg_id);
    return -1;
}

// A full key queue refuses the key rather than stop c_core's loop; a code
// that no panel key has is refused before it reaches the queue.
int remote_panel_key(short key_code)
{
    if (!panel_key_of_code((uint16_t)key_code)) {
        printf("REMOTE:key %d is no panel key\n", key_code);
        return -1;
    }
    const int result = c_core_set_panel_key(key_code, IPC_NOWAIT);
    if (result < 0) {
        printf("REMOTE:key %d not sent (%s)\n", key_code, strerror(errno));
        return result;
    }
    if (in_command && command_keys.count < KEY_HOLD_KEYS)
        command_keys.keys[command_keys.count++] = key_code;
    return result;
}

// --- replies -----------------------------------------------------------------

namespace {

// A full reply queue drops the reply rather than stop c_core's loop.
int send_reply(const char *return_string, int msg_id, long type)
{
    MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.id = MSGID_TEXT_OR_IO;
    snprintf(m.temp, sizeof(m.temp), "%s", return_string);
    const int qid = msg_id == MSGID_REMOTE ? manage.msgid_remote : manage.msgid_snmp;
    const int result = msg_send(qid, m, IPC_NOWAIT, type);
    if (result < 0)
        printf("REMOTE:reply \"%s\" not sent (%s)\n", m.temp, strerror(errno));
    return result;
}

// Sends a key hold's reply: its success once its keys are carried out, else
// its error text (`why` says when it was given up).
void send_key_hold(const KeyHold &h, const char *why)
{
    const bool done = h.done == h.count;
    if (h.ignored) {
        printf("REMOTE:key not carried out by the display program: a form or layout held it, or its act failed\n");
        send_reply(h.untaken ? h.untaken : replies_on(h.msg_id) ? ERR_VALUE : REPLY_OFF, h.msg_id, h.type);
        return;
    }
    if (!done && h.untaken)
        printf("REMOTE:key not carried out by the display program %s\n", why);
    else if (!done)
        printf("REMOTE:reply sent without the display's answer: the end of its key operation\n");
    const bool written = !h.file || manage.comm->remoteFileFailed == 0;
    send_reply(done && written ? h.text : h.untaken ? h.untaken : h.text, h.msg_id, h.type);
}

} // namespace

int send_msg_to_rem(const char *return_string, int msg_id) { return send_reply(return_string, msg_id, request_type); }

void c_core_rem_set_reply_ok(int num, int msg_id)
{
    snprintf(manage.remote_return_string, sizeof(manage.remote_return_string), "%s",
             replies_on(msg_id) ? REPLY_OK : REPLY_OFF);
    manage.remote_return_check_enum = (uint32_t)num;
    manage.id_remote_snmp = msg_id;
    held_type = request_type;
    held_s = 0;
    key_untaken = nullptr;
}

void c_core_rem_set_reply_err(const char *err_str, int msg_id)
{
    snprintf(manage.remote_return_string, sizeof(manage.remote_return_string), "%s",
             replies_on(msg_id) ? err_str : REPLY_OFF);
    manage.id_remote_snmp = msg_id;
    c_core_rem_return_msg(REMOTE_NO_REPLY, msg_id);
}

void c_core_rem_set_response(const char *str, int msg_id)
{
    snprintf(manage.remote_return_string, sizeof(manage.remote_return_string), "%s", str);
    manage.id_remote_snmp = msg_id;
    c_core_rem_return_msg(REMOTE_NO_REPLY, msg_id);
}

void c_core_rem_return_msg(int num, int msg_id)
{
    const bool awaited = (uint32_t)num == manage.remote_return_check_enum;
    if (num != REMOTE_NO_REPLY && !awaited)
        return;
    send_reply(manage.remote_return_string, msg_id, num != REMOTE_NO_REPLY ? held_type : request_type);
    if (awaited) {
        manage.remote_return_check_enum = REMOTE_NO_REPLY;
        key_untaken = nullptr;
    }
}

void c_core_rem_reply_watch(void)
{
    c_core_rem_enum_func_gui();
    // While the display program is inside a key operation (one that waits
    // for a capture or a store, say) the keys after it wait the longer bound.
    const int bound = key_operations_open > 0 ? REMOTE_KEY_OPERATION_HOLD_S : REMOTE_REPLY_HOLD_S;
    for (size_t i = 0; i < key_holds.size();) {
        if (++key_holds[i].held_s < bound) {
            i++;
            continue;
        }
        send_key_hold(key_holds[i], "in time");
        key_holds.erase(key_holds.begin() + (long)i);
    }
    if (manage.remote_return_check_enum == REMOTE_NO_REPLY)
        return;
    if (++held_s >= REMOTE_REPLY_HOLD_S)
        release_held_reply(true);
}

bool c_core_rem_reply_waits(void)
{
    return manage.remote_return_check_enum != REMOTE_NO_REPLY || !key_holds.empty();
}

void c_core_rem_reply_reset(void)
{
    manage.remote_return_check_enum = REMOTE_NO_REPLY;
    key_untaken = nullptr;
    held_s = 0;
    key_holds.clear();
    command_keys.count = 0;
    key_operations_open = 0;
    file_awaited = false;
}

void c_core_rem_key_operation(int id, short key_code)
{
    if (id == PARM_KEY_OPERATION_START) {
        key_operations_open++;
        return;
    }
    if (key_operations_open > 0)
        key_operations_open--;
    // The held reply of a MAKE file the display program could not write is
    // the command's error.
    if (file_awaited && manage.remote_return_check_enum == (uint32_t)PARM_END_KEY_OPERATION) {
        file_awaited = false;
        if (manage.comm->remoteFileFailed != 0)
            snprintf(manage.remote_return_string, sizeof(manage.remote_return_string), "%s",
                     replies_on(manage.id_remote_snmp) ? ERR_COMMAND : REPLY_OFF);
    }
    // The oldest hold that waits for this key next: keys reach the display
    // program in the order they were pressed. A key that an open setup form
    // or a locked layout held ends with its code negated: its hold answers
    // its refusal.
    const bool ignored = key_code < 0;
    const short code = ignored ? (short)-key_code : key_code;
    for (size_t i = 0; code > 0 && i < key_holds.size(); i++) {
        KeyHold &h = key_holds[i];
        if (h.keys[h.done] != code)
            continue;
        h.ignored = h.ignored || ignored;
        if (++h.done == h.count) {
            send_key_hold(h, "");
            key_holds.erase(key_holds.begin() + (long)i);
        }
        break;
    }
}

// --- value words ---------------------------------------------------------------

// A number is the whole word: an integer may end in a fraction of zeros
// ("7.0"), and anything else after it ("7.5", "5.5.5", "1-2", "09" read as
// octal) is no number, as it would store another value than the one typed.
int cnv_num(const char *text, int type, GUI_MSG_UNI *value)
{
    if (strspn(text, "0123456789+-. ") != strlen(text))
        return -1;
    char *end;
    errno = 0;
    if (type == 0) {
        // The prefix gives the base: a leading 0 reads octal.
        const long v = strtol(text, &end, 0);
        if (end == text || errno == ERANGE || v < SHRT_MIN || v > SHRT_MAX)
            return -1;
        if (*end == '.')
            end += 1 + strspn(end + 1, "0");
        if (*end != 0)
            return -1;
        value->sht_par = (int16_t)v;
        return 0;
    }
    const double v = strtod(text, &end);
    if (end == text || *end != 0 || errno == ERANGE || v < -FLT_MAX || v > FLT_MAX)
        return -1;
    value->flt_par = (float)v;
    return 0;
}

// --- handlers ------------------------------------------------------------------

int c_core_rem_help(int argc, char *[], int, int msg_id)
{
    if (argc != 1) {
        c_core_rem_set_reply_err(ERR_WORDS, msg_id);
        return -1;
    }
    c_core_rem_set_response("help", msg_id);
    return 0;
}

int c_core_rem_reply(int argc, char *argv[], int tbl_no, int msg_id)
{
    if (argc != 2 && argc != 3) {
        c_core_rem_set_reply_err(ERR_WORDS, msg_id);
        return -1;
    }
    const REMOTE_FUNC_ST &row = REMOTE_FUNC_TBL[tbl_no];
    const int words = word_count(row);
    int16_t &reply = last_mem->lstSystem.remote_reply;
    if (strcmp(argv[1], "?") == 0) {
        const int v = reply;
        c_core_rem_set_response(v >= 0 && v < words ? row.parm_str[v] : "", msg_id);
        return 0;
    }
    GUI_MSG_UNI v;
    int value = -1;
    if (cnv_num(argv[1], 0, &v) == 0) {
        if (v.sht_par >= 0 && v.sht_par < words)
            value = v.sht_par;
    } else {
        for (int i = 0; i < words; i++)
            if (strcmp(argv[1], row.parm_str[i]) == 0) {
                value = row.parm_num[i];
                break;
            }
    }
    if (value < 0) {
        c_core_rem_set_reply_err(ERR_VALUE, msg_id);
        return -1;
    }
    const int16_t before = reply;
    reply = (int16_t)value;
    if (!c_core_last_memory_save([&] { reply = before; })) {
        c_core_rem_set_reply_err(ERR_VALUE, msg_id);
        return -1;
    }
    c_core_rem_set_reply_ok(REMOTE_NO_REPLY, msg_id);
    c_core_rem_return_msg(REMOTE_NO_REPLY, msg_id);
    return 0;
}

// The end record's handler; the search stops before it.
int c_core_rem_end(int, char *[], int, int) { return 0; }

// --- generic parameter commands --------------------------------------------------

namespace {

const int LAST_GLOBAL_ID = 256, LAST_UNIT_ID = 662;
// Display modes of a window (pstDisplay.mode).
enum { DISP_MODE_WFM, DISP_MODE_VECTOR, DISP_MODE_PICTURE, DISP_MODE_AUDIO, DISP_MODE_STATUS, DISP_MODE_EYE, DISP_MODE_EYE2 };
const int ID_SYS_LCD_OFF = 100, ID_SYS_INIT = 102, ID_RCLL = 114, ID_CHART_CLEAR = 478;
const int KEY_PICTURE = 48, KEY_PICTURE_REFRESH = 5;

struct IdRange {
    int first, last;
    bool has(int id) const { return id >= first && id <= last; }
};

bool one_of(int id, std::initializer_list<int> ids)
{
    for (int i : ids)
        if (i == id)
            return true;
    return false;
}

int slot_type(int slot)
{
    return slot >= 0 && slot < 6 ? BOARD_TYPE(last_mem->lstBoadId.idSlot[slot]) : 0;
}

bool any_slot_of(std::initializer_list<int> types)
{
    for (int s = 0; s < 4; s++)
        for (int t : types)
            if (slot_type(s) == t)
                return true;
    return false;
}

// The parameters each board accepts of a unit.
struct UnitScope {
    int board;
    IdRange ids;
};
const UnitScope unit_scopes[] = {
    {BOARD_SDI, {257, 475}}, {BOARD_AUDIO, {478, 478}}, {BOARD_AUDIO, {480, 544}}, {BOARD_AUDIO_LOUD, {478, 478}},
    {BOARD_AUDIO_LOUD, {480, 544}}, {BOARD_EYE, {556, 614}}, {BOARD_MPEG, {617, 652}},
};

// The window parameters each board accepts in each display mode.
enum Need { NEED_NONE, NEED_AUDIO, NEED_EYE };
struct WindowScope {
    int board, mode;
    IdRange ids;
    Need need;
};
const WindowScope window_scopes[] = {
    {BOARD_SDI, DISP_MODE_WFM, {675, 748}, NEED_NONE},
    {BOARD_SDI, DISP_MODE_VECTOR, {749, 804}, NEED_NONE},
    {BOARD_SDI, DISP_MODE_PICTURE, {805, 939}, NEED_NONE},
    {BOARD_SDI, DISP_MODE_AUDIO, {1179, 1283}, NEED_AUDIO},
    {BOARD_SDI, DISP_MODE_STATUS, {940, 1178}, NEED_NONE},
    {BOARD_SDI, DISP_MODE_EYE, {1284, 1375}, NEED_EYE},
    {BOARD_SDI, DISP_MODE_EYE2, {1284, 1375}, NEED_EYE},
    {BOARD_AUDIO, DISP_MODE_AUDIO, {1179, 1283}, NEED_NONE},
    {BOARD_AUDIO_LOUD, DISP_MODE_AUDIO, {1179, 1283}, NEED_NONE},
    {BOARD_CS, DISP_MODE_WFM, {1379, 1447}, NEED_NONE},
    {BOARD_CS, DISP_MODE_VECTOR, {1448, 1482}, NEED_NONE},
    {BOARD_CS, DISP_MODE_PICTURE, {1483, 1512}, NEED_NONE},
    {BOARD_CS, DISP_MODE_STATUS, {1514, 1556}, NEED_NONE},
    {BOARD_MPEG, DISP_MODE_WFM, {1557, 1630}, NEED_NONE},
    {BOARD_MPEG, DISP_MODE_VECTOR, {1631, 1670}, NEED_NONE},
    {BOARD_MPEG, DISP_MODE_PICTURE, {1671, 1708}, NEED_NONE},
    {BOARD_MPEG, DISP_MODE_AUDIO, {1179, 1283}, NEED_AUDIO},
    {BOARD_MPEG, DISP_MODE_EYE, {1284, 1375}, NEED_EYE},
    {BOARD_MPEG, DISP_MODE_EYE2, {1284, 1375}, NEED_EYE},
};
const int ID_CAPTURE_DISPLAY = 669;  // the SDI window's capture view, in every mode but audio, status and eye

// The window of the command: its record, input and format geometry.
struct Window {
    int w = 0, slot = 0, board = 0, mode = 0;
    PRESET_DATA_ST *p = nullptr;
    int f = -1;                     // format row
    int V = 0, T = 0, A = 0, L1 = 0, L2 = 0;
    int o = 1, k = 0;               // line offset, SD kind
    bool interlaced() const { return L1 != L2; }
};

Window active_window(void)
{
    Window win;
    win.w = last_mem->lstPanel.displayNo;
    if (win.w < 0 || win.w > 3)
        win.w = 0;
    win.p = &last_mem->lstPresetData[win.w];
    win.slot = win.p->pstDisplay.inputNo;
    win.board = win.slot >= 0 && win.slot < 4 ? slot_type(win.slot) : 0;
    win.mode = win.p->pstDisplay.mode;
    return win;
}

bool find_geometry(Window &win)
{
    if (win.slot < 0 || win.slot > 3)
        return false;
    const CONFIG_INPUT_ST &cfg = last_mem->lstConfigInput[win.slot];
    short ch;
    if (win.board == BOARD_CS)
        ch = cfg.pstAnalogConfig.inputCh;
    else if (win.board == BOARD_MPEG)
        ch = win.p->pstMpegWfm.inputCh;
    else
        ch = cfg.pstSdiConfig.linkFormat == 1 || cfg.pstSdiConfig.linkFormat == 2 ? 0 : win.p->pstWfm.inputCh;
    win.f = GetFt2FmtInput((short)win.slot, ch);
    for (const T_CURSOR_TBL_CPY &r : cursor_tbl_cpy) {
        if (r.dummy_no != win.f)
            continue;
        win.V = r.V;
        win.T = r.ACTIVE + r.BLANK_1H;
        win.A = r.ACTIVE;
        win.L1 = win.f == 21 ? r.F2 : r.F1;
        win.L2 = win.f == 21 ? r.F1 : r.F2;
        win.o = win.f == 21 ? 4 : 1;
        win.k = win.f == 21 ? 2 : (win.f >= 22 && win.f <= 24 ? 1 : 0);
        return true;
    }
    return false;
}

// Audio settings the audio rules read.
bool analog_loudness(const Window &win)
{
    return manage.audio_board == BOARD_AUDIO_LOUD && win.p->pstAudio.inputSelect_A == 1;
}

bool audio_refuses(int id, const Window &win, const char *word)
{
    const T_AUDIO &a = win.p->pstAudio;
    const bool x = analog_loudness(win);
    const bool dolby_e = a.audDolby == 0, ac3 = a.audDolby == 2;
    switch (id) {
    case 1211:
        return (last_mem->lstPanel.displayMultiSel == 0 && last_mem->lstPanel.displayMultiMode == 0) ||
               (x && win.board != BOARD_SDI);
    case 1212: return x && win.board != BOARD_SDI;
    case 1215: return x && win.board != BOARD_SDI && word && strcmp(word, "M60DBFS") != 0 && strcmp(word, "?") != 0;
    case 1257: case 1250: case 1252: return x || !dolby_e;
    case 1259: return x || !(dolby_e || ac3);
    case 1255: case 1256:
        return x || !(dolby_e || ac3) || a.inputSelect_A == 1 || a.noCh != 0 || a.phonesLCh8_A != 4;
    case 1251: case 1253: return x || !ac3;
    case 1262: return win.board == BOARD_SDI;
    default: return false;
    }
}

bool window_applies(int id, const Window &win, const char *word)
{
    if (id == ID_CAPTURE_DISPLAY && win.board == BOARD_SDI &&
        (win.mode == DISP_MODE_WFM || win.mode == DISP_MODE_VECTOR || win.mode == DISP_MODE_PICTURE))
        return true;
    for (const WindowScope &sc : window_scopes) {
        if (sc.board != win.board || sc.mode != win.mode || !sc.ids.has(id))
            continue;
        if (sc.need == NEED_AUDIO && !any_slot_of({BOARD_AUDIO, BOARD_AUDIO_LOUD}))
            return false;
        if (sc.need == NEED_EYE && !any_slot_of({BOARD_EYE}))
            return false;
        if (sc.ids.first == 1179 && audio_refuses(id, win, word))
            return false;
        return true;
    }
    return false;
}

// --- queries ---

enum QueryKind { Q_FLOAT, Q_DIV, Q_MUL };
struct QueryRule {
    IdRange ids;
    QueryKind kind;
    float factor;
    const char *format;
};
const QueryRule query_rules[] = {
    {{713, 713}, Q_FLOAT, 1, "%4.3f"}, {{763, 763}, Q_FLOAT, 1, "%4.3f"}, {{1595, 1595}, Q_FLOAT, 1, "%4.3f"},
    {{1645, 1645}, Q_FLOAT, 1, "%4.3f"}, {{1290, 1290}, Q_FLOAT, 1, "%3.2f"}, {{1407, 1407}, Q_FLOAT, 1, "%5.3f"},
    {{1462, 1462}, Q_FLOAT, 1, "%5.3f"}, {{906, 914}, Q_FLOAT, 1, "%f"},
    {{331, 333}, Q_DIV, 10, "%4.1f"}, {{337, 339}, Q_DIV, 10, "%4.1f"},
    {{342, 345}, Q_DIV, 10, "%3.0f"}, {{348, 349}, Q_DIV, 10, "%3.0f"},
    {{806, 812}, Q_DIV, 100, "%3.2f"}, {{1484, 1490}, Q_DIV, 100, "%3.2f"}, {{1672, 1678}, Q_DIV, 100, "%3.2f"},
    {{639, 639}, Q_DIV, 100, "%3.1f"}, {{1198, 1200}, Q_DIV, 10, "%5.1f"}, {{1478, 1478}, Q_DIV, 10, "%4.1f"},
    {{513, 514}, Q_MUL, 100, nullptr}, {{626, 626}, Q_MUL, 10, nullptr}, {{628, 628}, Q_MUL, 10, nullptr},
    {{634, 634}, Q_MUL, 10, nullptr}, {{637, 637}, Q_MUL, 10, nullptr},
};

// Line-number ids of the three board families, and their line-field ids (one less).
const int line_number_ids[] = {682, 756, 823, 1385, 1455, 1497, 1564, 1638, 1686};
const int ID_DUMP_LINE = 964, ID_DUMP_SAMPLE = 966;

bool is_line_number(int id)
{
    for (int i : line_number_ids)
        if (i == id)
            return true;
    return false;
}
bool is_line_field(int id) { return is_line_number(id + 1); }

// Multi-window variants of the colour and special-form settings.
int multi_variant(int id)
{
    if (last_mem->lstPanel.displayMultiSel != 0)
        return id;
    switch (id) {
    case 741: return 742;
    case 744: return 745;
    case 1438: return 1439;
    case 1623: return 1624;
    default: return id;
    }
}

int word_count(const REMOTE_FUNC_ST &row);

bool has_words(const REMOTE_FUNC_ST &row)
{
    return row.parm_str[0] && row.parm_str[0][0] && strcmp(row.parm_str[0], "!") != 0;
}

// The words of every unit: those before the words for some units.
int plain_word_count(const REMOTE_FUNC_ST &row)
{
    const int n = word_count(row);
    int plain = 0;
    while (plain < n && row.parm_when[plain] == REMOTE_WHEN_ALWAYS)
        plain++;
    return plain;
}

// Whether a slot holds a 3G-SDI unit: the store keeps the SDI type as the
// unit's configured type and the unit's own beside it.
bool real_3g_sdi(int slot)
{
    return slot >= 0 && slot < 4 && BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot]) == BOARD_3G_SDI;
}

// Whether the window's unit, in `slot`, shows the labels of a state of its
// link (the display program's page states of the same names).
bool link_shown(int when, int slot)
{
    if (slot < 0 || slot >= 4)
        return false;
    const T_SDI_CONFIG &c = last_mem->lstConfigInput[slot].pstSdiConfig;
    const bool dual = c.linkFormat == 1 || c.linkFormat == 2, link3g = c.linkFormat == 3 || c.linkFormat == 4;
    const bool edition11 = manage.so_select == 11 || manage.so_select == 12;
    switch (when) {
    case REMOTE_WHEN_3G_SCALE: return real_3g_sdi(slot) && (dual || link3g);
    case REMOTE_WHEN_3G_LINK: return link3g;
    case REMOTE_WHEN_DUAL_3G_LINK: return dual || link3g;
    // The dump shows the two streams unless the unit takes one (a manual
    // link, or a detected level A).
    case REMOTE_WHEN_3G_STREAMS:
        return link3g && !(c.manualFormat ? c.manLink == 0 : manage.comm->det3gLevel[slot] == 3);
    case REMOTE_WHEN_DUAL_LINK: return dual && !edition11;
    case REMOTE_WHEN_DUAL_LINK_11: return dual && edition11;
    default: return false;
    }
}

// Whether the dump page offers FRM CAP: under frame capture while the
// window's slot and link hold no frame waiting to be stored (the display
// program puts the mode back to RUN then).
bool frame_capture_shown(const Window &win)
{
    if (last_mem->lstCapture.target != 1)
        return false;
    const int ch = win.p->pstWfm.inputCh;
    return !(win.slot >= 0 && win.slot < 4 && ch >= 0 && ch <= 1 && manage.comm->frmCapStoreEnable[win.slot][ch] != 0);
}

// The colour matrix of the window's waveform record of its board family.
int16_t wfm_matrix(const Window &win) { return win.board == BOARD_MPEG ? win.p->pstMpegWfm.clrMatrix : win.p->pstWfm.clrMatrix; }

// Whether the state `when` holds: the window's (and for REMOTE_WHEN_3G_UNIT
// the slot `index`'s) unit shows the labels of that state.
bool state_holds(int when, int index, const Window &win)
{
    switch (when) {
    case REMOTE_WHEN_ALWAYS: return true;
    case REMOTE_WHEN_OLD: return false;
    case REMOTE_WHEN_3G_UNIT: return real_3g_sdi(index);
    case REMOTE_WHEN_FRM_CAP: return frame_capture_shown(win);
    case REMOTE_WHEN_SCALE_GBR: return wfm_matrix(win) == 1 || wfm_matrix(win) == 2;
    case REMOTE_WHEN_SCALE_YCBCR: return wfm_matrix(win) == 0;
    case REMOTE_WHEN_OTHER_EDITION: return manage.so_select != 11 && manage.so_select != 12;
    case REMOTE_WHEN_DOLBY_SURROUND:
    case REMOTE_WHEN_DOLBY_LISSAJOU: {
        const T_AUDIO &a = win.p->pstAudio;
        return a.noCh == 0 && a.audDolby != 1 && (when == REMOTE_WHEN_DOLBY_SURROUND || a.mixMode != 1);
    }
    default: return link_shown(when, win.slot);
    }
}

// Whether word k of a row is one its unit's form or menu shows (unit rows:
// the slot `index`; window rows: the window's unit and audio): the query
// answers it.
bool word_shown(const REMOTE_FUNC_ST &row, int k, int index, const Window &win)
{
    return state_holds(row.parm_when[k], index, win);
}

// Whether a set takes word k: one the unit shows, whose value the list of
// the state shows, or an old word of a value another word of the row takes.
bool word_taken(const REMOTE_FUNC_ST &row, int k, int index, const Window &win)
{
    if (row.parm_when[k] == REMOTE_WHEN_OLD) {
        for (int i = 0; i < word_count(row); i++)
            if (row.parm_when[i] != REMOTE_WHEN_OLD && row.parm_num[i] == row.parm_num[k] && word_taken(row, i, index, win))
                return true;
        return false;
    }
    if (!word_shown(row, k, index, win))
        return false;
    for (int when = 0; when < 32; when++)
        if ((row.parm_hide[k] & REMOTE_STATE(when)) && state_holds(when, index, win))
            return false;
    return true;
}

// The value word k stands for: a decoder channel counts from the group of
// channels the window shows.
int word_value(const REMOTE_FUNC_ST &row, int k, const Window &win)
{
    const bool decoder = row.parm_when[k] == REMOTE_WHEN_DOLBY_SURROUND || row.parm_when[k] == REMOTE_WHEN_DOLBY_LISSAJOU;
    return row.parm_num[k] + (decoder && win.p->pstAudio.dispCh != 0 ? 8 : 0);
}

// The Lissajous channel maps: the single pair and the eight multi pairs.
bool lissajous_map(int id) { return (id >= 1188 && id <= 1197) || (id >= 1237 && id <= 1244); }

// The value an eight-channel unit's Lissajous form shows for a stored map
// while the window shows channels 9-16: a channel of 1-8 as the same channel
// of 9-16, as the surround maps answer.
int lissajous_shown(int value, int dispCh) { return dispCh != 0 && value >= 0 && value <= 7 ? value + 8 : value; }

std::string channel_word(int v, int dispCh, int first, int last, int other)
{
    if (v < first || v > last)
        v = other;
    if (v < 0)
        return "NON";
    char t[8];
    snprintf(t, sizeof t, "CH%d", v + 1 + (dispCh != 0 ? 8 : 0));
    return t;
}

int query(const REMOTE_FUNC_ST &row, int id, int index, const Window &win, int msg_id)
{
    if (one_of(id, {ID_RCLL, ID_CHART_CLEAR, 748, 804, 1447, 1630, 1670})) {
        c_core_rem_set_reply_err(ERR_VALUE, msg_id);
        return -1;
    }
    if (one_of(id, {1584, 1585, 1626})) {
        c_core_rem_set_reply_err(ERR_COMMAND, msg_id);
        return -1;
    }
    id = multi_variant(id);
    GUI_MSG_UNI v = {};
    c_core_parm_cont(PARM_REMOTE_GET, id, 0, index, &v);
    char text[64];
    int value = v.sht_par;
    const T_AUDIO &a = win.p->pstAudio;
    for (const QueryRule &q : query_rules) {
        if (!q.ids.has(id))
            continue;
        if (q.kind == Q_FLOAT) {
            snprintf(text, sizeof text, q.format, v.flt_par);
            c_core_rem_set_response(text, msg_id);
            return 0;
        }
        if (q.kind == Q_DIV) {
            snprintf(text, sizeof text, q.format, (float)value / q.factor);
            c_core_rem_set_response(text, msg_id);
            return 0;
        }
        value = (int)(value * q.factor);
    }
    if (id >= 525 && id <= 532) {
        const bool rear = id >= 531;
        c_core_rem_set_response(channel_word(value, a.dispCh, rear ? 1 : 0, 7, rear ? 0 : -1).c_str(), msg_id);
        return 0;
    }
    if (id == 831) {
        if (value != 0 && value != 1) {
            c_core_rem_set_reply_err(ERR_VALUE, msg_id);
            return -1;
        }
        c_core_rem_set_response(value == 0 ? "1" : "2", msg_id);
        return 0;
    }
    if (is_line_number(id) || id == ID_DUMP_LINE) {
        value += win.o;
        if (win.k == 2 && value > win.V)
            value -= win.V;
    } else if (id == ID_DUMP_SAMPLE) {
        value = (win.k == 1 || win.k == 2) ? value * 2 + win.A : value + win.A;
        if (value >= win.T)
            value -= win.T;
    }
    if (has_words(row)) {
        if ((id >= 1180 && id <= 1187 && a.noCh == 0) || id == 1228 || id == 1230)
            value += a.dispCh != 0 ? 8 : 0;
        else if (id == 1232)
            value += a.dispCh != 0 ? 4 : 0;
        else if (lissajous_map(id) && a.noCh == 0)
            value = lissajous_shown(value, a.dispCh);
        else if (id == 1264) {
            if (a.inputSelect_A == 1)
                value = 10;
            else if (value > 3)
                value = (a.audDolby == 0 || a.audDolby == 2) ? 9 : 8;
            else
                value += a.dispCh != 0 ? 4 : 0;
        }
        for (int k = plain_word_count(row); k < word_count(row); k++)
            if (word_shown(row, k, index, win) && word_value(row, k, win) == value) {
                c_core_rem_set_response(row.parm_str[k], msg_id);
                return 0;
            }
        if (value >= 0 && value < plain_word_count(row)) {
            c_core_rem_set_response(row.parm_str[value], msg_id);
            return 0;
        }
    }
    snprintf(text, sizeof text, "%d", value);
    c_core_rem_set_response(text, msg_id);
    return 0;
}

// --- sets ---

// A fixed-point value: v x scale truncated in single precision (the product
// must fit 16 bits), rounded to tenths of the product when `round`.
bool fixed_point(float v, float scale, bool round, int16_t &out)
{
    const float product = v * scale;
    if (!(product > -32769.0f && product < 32768.0f))
        return false;
    const int n = (int)product;
    if (!round) {
        out = (int16_t)n;
        return true;
    }
    int r = n / 10;
    const int last = n % 10;
    if (n >= 0 && last >= 6)
        r++;
    else if (n < 0 && last <= -6)
        r--;
    out = (int16_t)r;
    return true;
}

enum SetKind { S_WORD, S_FLOAT, S_TENTHS, S_HUNDREDTHS, S_X100, S_X10, S_DIV100, S_DIV10 };
struct SetRule {
    IdRange ids;
    SetKind kind;
};
const SetRule set_rules[] = {
    {{713, 713}, S_FLOAT}, {{763, 763}, S_FLOAT}, {{906, 914}, S_FLOAT}, {{1290, 1290}, S_FLOAT},
    {{1407, 1407}, S_FLOAT}, {{1462, 1462}, S_FLOAT}, {{1595, 1595}, S_FLOAT}, {{1645, 1645}, S_FLOAT},
    {{331, 333}, S_TENTHS}, {{337, 339}, S_TENTHS}, {{342, 345}, S_TENTHS}, {{348, 349}, S_TENTHS},
    {{1198, 1200}, S_TENTHS}, {{806, 812}, S_HUNDREDTHS}, {{1484, 1490}, S_HUNDREDTHS},
    {{1672, 1678}, S_HUNDREDTHS}, {{639, 639}, S_X100}, {{1478, 1478}, S_X10}, {{513, 514}, S_DIV100},
    {{626, 626}, S_DIV10}, {{628, 628}, S_DIV10}, {{634, 634}, S_DIV10}, {{637, 637}, S_DIV10},
};

SetKind set_kind(int id)
{
    for (const SetRule &r : set_rules)
        if (r.ids.has(id))
            return r.kind;
    return S_WORD;
}

// The gain-value settings: the record's variable-gain switch and the range.
bool gain_value_ok(int id, float v, const Window &win)
{
    const PRESET_DATA_ST &p = *win.p;
    int16_t var;
    float low = 0.2f;
    switch (id) {
    case 713: var = p.pstWfm.gainVar; break;
    case 763: var = p.pstVector.gainVar; break;
    case 1290: var = p.pstEye.eyeGainVar; low = 0.5f; break;
    case 1407: var = p.pstAnalogWfm.gainVar; break;
    case 1462: var = p.pstAnalogVector.gainVar; break;
    case 1595: var = p.pstMpegWfm.gainVar; break;
    case 1645: var = p.pstMpegVector.gainVar; break;
    default: return true;  // the f-stop references: no further check
    }
    return var == 1 && v >= low && v <= 2.0f;
}

// A word of digits only: a label that is a number.
bool numeral(const char *word) { return *word && strspn(word, "0123456789") == strlen(word); }

// The value of a set: 0 with `value` filled, or the error text. `word` is the
// value word, null without one; `default_value` what a command without one carries.
const char *convert(const REMOTE_FUNC_ST &row, int id, const char *word, int default_value, int index,
                    const Window &win, GUI_MSG_UNI &value)
{
    const SetKind kind = set_kind(id);
    if (!word) {
        if (row.parm_str[0] && row.parm_str[0][0])
            return ERR_VALUE;
        value.sht_par = (int16_t)default_value;
        return nullptr;
    }
    if (kind != S_WORD && kind != S_DIV100 && kind != S_DIV10) {
        GUI_MSG_UNI f;
        if (cnv_num(word, 1, &f) < 0)
            return ERR_VALUE;
        if (kind == S_FLOAT) {
            if (!gain_value_ok(id, f.flt_par, win))
                return ERR_VALUE;
            value.flt_par = f.flt_par;
            return nullptr;
        }
        const float scale = kind == S_TENTHS ? 100 : kind == S_HUNDREDTHS ? 1000 : kind == S_X100 ? 100 : 10;
        return fixed_point(f.flt_par, scale, kind == S_TENTHS || kind == S_HUNDREDTHS, value.sht_par) ? nullptr
                                                                                                     : ERR_VALUE;
    }
    if (id == 831) {
        if (strcmp(word, "1") != 0 && strcmp(word, "2") != 0)
            return ERR_VALUE;
        value.sht_par = word[0] == '1' ? 0 : 1;
        return nullptr;
    }
    GUI_MSG_UNI n;
    const bool number = id != 314 && cnv_num(word, 0, &n) == 0;
    if (kind == S_DIV100 || kind == S_DIV10) {
        if (!number)
            return ERR_VALUE;
        value.sht_par = (int16_t)(n.sht_par / (kind == S_DIV100 ? 100 : 10));
        return nullptr;
    }
    const int words = has_words(row) ? word_count(row) : 0;
    if (!words) {
        if (!number)
            return ERR_VALUE;
        value.sht_par = n.sht_par;
        return nullptr;
    }
    // A number names the word that is that number (a label of digits), else
    // the word at its place, or a word of the state with that value; so
    // every spelling of a number ("1", "01", "+1", "1.0") is one value, and
    // each answer of a query sets its value back. A word of another state,
    // or one whose value this state's list does not show, is no value here.
    bool named = false;
    int k = -1;
    for (int i = 0; i < words && k < 0; i++) {
        const bool names = number ? numeral(row.parm_str[i]) && atoi(row.parm_str[i]) == n.sht_par &&
                                        row.parm_when[i] != REMOTE_WHEN_OLD
                                  : strcmp(word, row.parm_str[i]) == 0;
        named |= names;
        if (names && word_taken(row, i, index, win))
            k = i;
    }
    if (k < 0 && number && !named) {
        if (n.sht_par >= 0 && n.sht_par < plain_word_count(row) && word_taken(row, n.sht_par, index, win))
            k = n.sht_par;
        for (int i = plain_word_count(row); i < words && k < 0; i++)
            if (row.parm_when[i] != REMOTE_WHEN_OLD && word_value(row, i, win) == n.sht_par &&
                word_taken(row, i, index, win))
                k = i;
    }
    if (k < 0)
        return ERR_VALUE;
    value.sht_par = (int16_t)word_value(row, k, win);
    return nullptr;
}

bool ntsc(const Window &win, int16_t cmp_fmt)
{
    if (cmp_fmt == 1)
        return true;
    if (cmp_fmt != 0)
        return false;
    unsigned short type = 0;
    const DispTwin twin = win.board == BOARD_MPEG ? TWIN_MPEG : TWIN_SDI;
    return make_ntsc_pal((short)win.w, &type, twin) == 0;
}

// Whether the audio unit of a slot reports its Dolby decoder module.
bool dolby_decoder(int slot)
{
    const AUDIO_DATA_ST *a = reinterpret_cast<const AUDIO_DATA_ST *>(manage.shmaddr_aud);
    return a && a->info[slot].is_dolby_e_exists != 0;
}

bool single_window(void) { return last_mem->lstPanel.displayMultiSel != 0; }

// Whether the unit's automatic detection decides its link format: the 3G-SDI
// unit's does.
bool link_by_detection(int slot)
{
    return real_3g_sdi(slot) && last_mem->lstConfigInput[slot].pstSdiConfig.manualFormat == 0;
}

// Sets that change nothing: L_R with the analog input, the link format the
// detection keeps (applying the unit's record again would restart its
// detection).
bool nothing_to_store(int id, int index, const Window &win)
{
    return (id == 1264 && win.p->pstAudio.inputSelect_A == 1) || (id == 258 && link_by_detection(index));
}

// Checks before storing; they may adjust the value. Null when it passes.
const char *check_before(int id, int index, const char *word, int16_t &v, const Window &win)
{
    const PRESET_DATA_ST &p = *win.p;
    const bool is = word != nullptr;
    auto w = [&](const char *t) { return is && strcmp(word, t) == 0; };
    // A value the store's check would put back is not stored.
    if (!c_core_edition_keeps(manage.so_select, id, v))
        return ERR_VALUE;
    if (id >= 262 && id <= 264) {
        const T_SDI_CONFIG &c = last_mem->lstConfigInput[index].pstSdiConfig;
        if (c.linkFormat != 1 && c.linkFormat != 2)
            return ERR_COMMAND;
        if (c.linkFormat == 2)
            return (id == 262 ? v == 1 : v == 0) ? ERR_VALUE : nullptr;
        if (id == 262 && v == 1 && c.dualLinkPix == 0 && (c.dualLinkScan == 0 || c.dualLinkScan == 1))
            return ERR_VALUE;
        if (id == 263 && v == 0 && c.dualLinkSystem == 1 && (c.dualLinkScan == 0 || c.dualLinkScan == 1))
            return ERR_VALUE;
        if (id == 264 && (v == 0 || v == 1) && c.dualLinkSystem == 1 && c.dualLinkPix == 0)
            return ERR_VALUE;
        return nullptr;
    }
    if (is_line_number(id)) {
        const int16_t *select = (const int16_t *)c_core_param_field(id - 2, index);
        if (!select || *select != 0 || v < 1 || v > win.V)
            return ERR_VALUE;
        v = (int16_t)(v - win.o);
        if (win.k == 2 && v < 0)
            v = (int16_t)(v + win.V);
        return nullptr;
    }
    switch (id) {
    case 258:
        if (manage.so_select == 4 && v != 0)
            return ERR_VALUE;
        // Another link format than the detection's would not last.
        return link_by_detection(index) && v != last_mem->lstConfigInput[index].pstSdiConfig.linkFormat ? ERR_VALUE
                                                                                                      : nullptr;
    // The USER DATA1 page shows its text alone: the display program offers no DISPLAY key.
    case 1038: return ERR_VALUE;
    case ID_DUMP_LINE:
        if (v < 1 || v > win.V)
            return ERR_VALUE;
        v = (int16_t)(v - win.o);
        if (win.k == 2 && v <= 0)
            v = (int16_t)(v + win.V);
        return nullptr;
    case ID_DUMP_SAMPLE: {
        const bool sd = win.k == 1 || win.k == 2;
        if (v > win.T - (sd ? 2 : 1))
            return ERR_VALUE;
        int s = v - win.A;
        if (s < 0)
            s += win.T;
        v = (int16_t)(sd ? s / 2 : s);
        return nullptr;
    }
    case 698: return p.pstWfm.clrMatrix == 3 && ntsc(win, p.pstWfm.clrCmpFmt) ? nullptr : ERR_VALUE;
    case 1580: return p.pstMpegWfm.clrMatrix == 3 && ntsc(win, p.pstMpegWfm.clrCmpFmt) ? nullptr : ERR_VALUE;
    case 758: return p.pstVector.clrMatrix == 1 && ntsc(win, p.pstVector.clrCmpFmt) ? nullptr : ERR_VALUE;
    case 1640: return p.pstMpegVector.clrMatrix == 1 && ntsc(win, p.pstMpegVector.clrCmpFmt) ? nullptr : ERR_VALUE;
    case 1457: return win.f == 23 ? nullptr : ERR_COMMAND;
    case 1479: return win.f == 24 ? nullptr : ERR_COMMAND;
    case 743: return p.pstWfm.clrMatrix == 3 ? nullptr : ERR_VALUE;
    case 1625: return p.pstMpegWfm.clrMatrix == 3 ? nullptr : ERR_VALUE;
    case 777: return p.pstVector.clrMatrix == 1 ? nullptr : ERR_VALUE;
    case 1659: return p.pstMpegVector.clrMatrix == 1 ? nullptr : ERR_VALUE;
    case 719: case 721: case 723: case 725: case 727:
    case 1601: case 1603: case 1605: case 1607: case 1609: {
        const int16_t overlay = id < 1000 ? p.pstWfm.overlaySel : p.pstMpegWfm.overlaySel;
        const int16_t sweep = id < 1000 ? p.pstWfm.sweepMode : p.pstMpegWfm.sweepMode;
        const int16_t sweepH = id < 1000 ? p.pstWfm.sweepModeH : p.pstMpegWfm.sweepModeH;
        const int16_t sweepV = id < 1000 ? p.pstWfm.sweepModeV : p.pstMpegWfm.sweepModeV;
        const int16_t matrix = id < 1000 ? p.pstWfm.clrMatrix : p.pstMpegWfm.clrMatrix;
        switch (id < 1000 ? id : id - (1601 - 719)) {
        case 719: return overlay == 0 && sweep == 0 ? nullptr : ERR_VALUE;
        case 721: return overlay == 0 && sweep == 1 && win.interlaced() ? nullptr : ERR_VALUE;
        case 723: return sweep == 1 && win.interlaced() && (overlay != 0 || sweepV != 1) ? nullptr : ERR_VALUE;
        case 727: return sweep == 1 ? nullptr : ERR_VALUE;
        default:  // H_MAG: X1 0, X10 1, X20 2, ACTIVE 3, BLANK 4
            if (sweep != 0)
                return ERR_VALUE;
            if (matrix == 3 && v != 0 && v != 3)
                return ERR_VALUE;
            if (v == 3 && overlay == 0 && sweepH == 1)
                return ERR_VALUE;
            if (id == 1607 && matrix != 3 && (v == 3 || v == 4))
                return ERR_VALUE;
            return nullptr;
        }
    }
    case 1413: case 1419: return p.pstAnalogWfm.sweepMode == 0 ? nullptr : ERR_VALUE;
    case 1415: case 1421: return p.pstAnalogWfm.sweepMode == 1 ? nullptr : ERR_VALUE;
    case 779: case 804: return p.pstVector.modeVec5bar == 0 ? nullptr : ERR_VALUE;
    case 1661: case 1670: return p.pstMpegVector.modeVec5bar == 0 ? nullptr : ERR_VALUE;
    case 786: case 787: return p.pstVector.modeVec5bar == 1 ? nullptr : ERR_VALUE;
    case 846: case 847: {
        const T_SDI_CONFIG &c = last_mem->lstConfigInput[win.slot & 3].pstSdiConfig;
        return c.errGamut != 0 && c.errCompGamut != 0 && c.errLvl != 0 ? ERR_VALUE : nullptr;
    }
    case 817: case 818: case 819: case 1681: case 1682: case 1683: remote_panel_key(KEY_PICTURE); return nullptr;
    case 1679: case 1680: {
        const bool wide = p.pstSdiCommon.fmtScanning == 4 || p.pstSdiCommon.fmtScanning == 5;
        if (id == 1679 ? wide : !wide)
            return ERR_VALUE;
        remote_panel_key(KEY_PICTURE);
        return nullptr;
    }
    case 827: case 828: case 829: case 830: case 831: case 832: {
        const T_PICTURE &pic = p.pstPicture;
        bool ok;
        switch (id) {
        case 827: ok = !(w("SMPTE") && !single_window()); break;
        case 828: ok = single_window() && pic.ccStd == 1; break;
        case 829: ok = single_window() && pic.ccStd == 1 && pic.ccFmt_Smpte != 3; break;
        case 832: ok = single_window() && pic.ccStd == 1 && pic.ccFmt_Smpte == 3; break;
        default: ok = pic.ccStd == 2; break;
        }
        if (!ok)
            return ERR_COMMAND;
        const bool shown = pic.mode == 1 || ((id == 830 || id == 831) && (pic.mode == 6 || pic.mode == 7));
        if (!shown) {
            remote_panel_key(KEY_PICTURE);
            remote_panel_key(KEY_PICTURE_REFRESH);
        }
        return nullptr;
    }
    case 1180: case 1181: case 1182: case 1183: case 1184: case 1185: case 1186: case 1187: case 1228: case 1230: {
        const T_AUDIO &a = p.pstAudio;
        if (a.noCh != 0)
            return ERR_COMMAND;
        if (a.dispCh != 0) {
            if (v < 8 || v > 15)
                return ERR_VALUE;
            v = (int16_t)(v - 8);
        } else if (v < 0 || v > 7) {
            return ERR_VALUE;
        }
        return nullptr;
    }
    case 1188: case 1189:
        if (p.pstAudio.noCh != 0)
            return nullptr;
        return (p.pstAudio.dispCh != 0 ? v < 8 : (v >= 8 && v <= 15)) ? ERR_VALUE : nullptr;
    case 1190: case 1191: case 1192: case 1193: case 1194: case 1195: case 1196: case 1197:
    case 1237: case 1238: case 1239: case 1240: case 1241: case 1242: case 1243: case 1244:
        if (p.pstAudio.noCh != 0)
            return nullptr;
        return (p.pstAudio.dispCh != 0 ? v < 8 : v > 7) ? ERR_VALUE : nullptr;
    case 1232:
        if (p.pstAudio.dispCh != 0) {
            if (v < 4 || v > 7)
                return ERR_VALUE;
            v = (int16_t)(v - 4);
        } else if (v < 0 || v > 3) {
            return ERR_VALUE;
        }
        return nullptr;
    case 1264: {
        const T_AUDIO &a = p.pstAudio;
        const bool dolby = a.audDolby == 0 || a.audDolby == 2;
        if (a.inputSelect_A == 1)
            return v == 10 ? nullptr : ERR_VALUE;  // the caller answers at once and stores nothing
        if (v >= 0 && v <= 3 && a.dispCh == 0)
            return nullptr;
        if (v >= 4 && v <= 7 && a.dispCh != 0) {
            v = (int16_t)(v - 4);
            return nullptr;
        }
        if ((v == 8 && !dolby) || (v == 9 && dolby)) {
            v = 4;
            return nullptr;
        }
        return ERR_VALUE;
    }
    case 1245: case 1246:
        for (int s = 0; s < 4; s++)
            if (slot_type(s) == BOARD_AUDIO || slot_type(s) == BOARD_AUDIO_LOUD)
                return dolby_decoder(s) ? nullptr : ERR_COMMAND;
        return ERR_COMMAND;
    case 1263: return p.pstAudio.noCh == 1 && (v == 6 || v == 7) ? ERR_VALUE : nullptr;
    case 1626: return ERR_COMMAND;
    case ID_RCLL: {
        char path[64];
        snprintf(path, sizeof path, RECALL_DIR "%d.ktg", v - 1);
        FILE *f = fopen(path, "r");
        if (!f)
            return ERR_VALUE;
        fclose(f);
        snprintf(manage.comm->pstName, sizeof manage.comm->pstName, "%d.ktg", v - 1);
        return nullptr;
    }
    default: return nullptr;
    }
}

// The line records every window of a board shares while the line selection is shared.
struct LineIds {
    int board;
    int fields[3], numbers[4];
};
const LineIds line_ids[] = {
    {BOARD_SDI, {755, 681, 822}, {756, 682, 823, ID_DUMP_LINE}},
    {BOARD_CS, {1454, 1384, 1496}, {1455, 1385, 1497, 0}},
    {BOARD_MPEG, {1637, 1563, 1685}, {1638, 1564, 1686, 0}},
};

void share_line(int id, GUI_MSG_UNI value, const Window &win)
{
    if (last_mem->lstSystem.sourceMode == 1 || !(is_line_field(id) || is_line_number(id) || id == ID_DUMP_LINE))
        return;
    const bool field = is_line_field(id);
    for (int w = 0; w < 4; w++) {
        if (last_mem->lstSystem.sourceMode != 0 && w != win.w)
            continue;
        const int slot = last_mem->lstPresetData[w].pstDisplay.inputNo;
        const int board = slot >= 0 && slot < 4 ? slot_type(slot) : 0;
        for (const LineIds &l : line_ids) {
            if (l.board != board)
                continue;
            if (field)
                for (int i : l.fields)
                    c_core_parm_cont(PARM_REMOTE_SET, i, 0, w, &value);
            else
                for (int i : l.numbers)
                    if (i)
                        c_core_parm_cont(PARM_REMOTE_SET, i, 0, w, &value);
        }
    }
}

// Checks and adjustments after storing. Null when it passes.
const char *check_after(int id, int index, int16_t v, const Window &win)
{
    PRESET_DATA_ST &p = *win.p;
    if (is_line_field(id)) {
        int16_t *line = (int16_t *)c_core_param_field(id + 1, index);
        if (line && v == 0 && *line >= win.L1)
            *line = (int16_t)(*line - win.L1);
        else if (line && v == 1) {
            if (*line < win.L1)
                *line = (int16_t)(*line + win.L1);
            if (*line > win.V - 1)
                *line = (int16_t)(win.V - 1);
        }
        return nullptr;
    }
    switch (id) {
    case 741: case 742: case 1623: case 1624:  // WHITE 0, GREEN 1, MULTI 2
        return v == 0 || v == 1 || (v == 2 && single_window()) ? nullptr : ERR_VALUE;
    case 744: case 745:  // NORMAL 0, TIMING 1, AB_OVERLAY 2, 4Y_PARADE 3
        return v == 0 || v == 1 || (v == 3 && single_window()) ? nullptr : ERR_VALUE;
    case 1438: case 1439:  // NORMAL 0, 4_PARADE 1
        return v == 0 || (v == 1 && single_window()) ? nullptr : ERR_VALUE;
    case 1584: case 1585: return ERR_COMMAND;
    default: break;
    }
    for (PRESET_DATA_ST &q : last_mem->lstPresetData) {
        switch (id) {
        case 940: q.pstStatSdi.logLog = v; break;
        case 943: q.pstStatSdi.logMode = v; break;
        case 1293: case 1312: q.pstEye.eyeFilter = q.pstEye.jitSwpFilter = v; break;
        case 1309: q.pstEye.jitSwpGainGain = v; break;
        case 1478: q.pstAnalogVector.fdValue = v; break;
        case 1479: q.pstAnalogVector.ntscDisp = v; break;
        default: break;
        }
    }
    if (id == 1357)
        p.pstEye.eyeDisplay = p.pstEye.eyeMode;
    return nullptr;
}

// Commands run here rather than through the display program.
bool runs_here(int id) { return one_of(id, {ID_SYS_INIT, ID_RCLL, ID_CHART_CLEAR, 1150, 1171, 1283, 1375}); }

// What the remote changes since the display program's last recall hand-back
// (parameter 114) leave to apply: the slots whose SDI unit settings changed,
// and whether any other change, which takes the whole hardware reset, is
// among them.
const int FIRST_SDI_UNIT_ID = 257, LAST_SDI_UNIT_ID = 475;
uint8_t changedSdiUnits = 0;
bool changedOther = false;

void note_change(int id, int index)
{
    if (id >= FIRST_SDI_UNIT_ID && id <= LAST_SDI_UNIT_ID && index >= 0 && index < 4)
        changedSdiUnits = (uint8_t)(changedSdiUnits | 1u << index);
    else
        changedOther = true;
}
bool clears_persistence(int id) { return one_of(id, {748, 804, 1447, 1481, 1630, 1670}); }

// The row of the setting a command's key shows: on a dual link in editions
// 11 and 12 the dump's DISPLAY list offers the decoded dual-link views.
const REMOTE_FUNC_ST &shown_row(const REMOTE_FUNC_ST &row, const Window &win)
{
    if (row.e_num != ID_DUMP_DISPLAY || !link_shown(REMOTE_WHEN_DUAL_LINK_11, win.slot))
        return row;
    static const REMOTE_FUNC_ST *dual = [] {
        const REMOTE_FUNC_ST *r = REMOTE_FUNC_TBL;
        while (r->e_num != ID_DUMP_DISPLAY_DUAL && r->series != REMOTE_SERIES_END)
            r++;
        return r;
    }();
    return *dual;
}

int refuse(const char *err, int msg_id)
{
    c_core_rem_set_reply_err(err, msg_id);
    return -1;
}

} // namespace

int c_core_rem_enum_func(int argc, char *argv[], int tbl_no, int msg_id)
{
    Window win = active_window();
    const REMOTE_FUNC_ST &row = shown_row(REMOTE_FUNC_TBL[tbl_no], win);
    const int id = row.e_num;
    const char *word = argc > 1 ? argv[1] : nullptr;
    int index = 0;
    int default_value = 0;
    if (id <= LAST_GLOBAL_ID) {
        if (argc != 1 && argc != 2)
            return refuse(ERR_WORDS, msg_id);
    } else if (id <= LAST_UNIT_ID) {
        if (argc != (id == ID_CHART_CLEAR ? 2 : 3))
            return refuse(ERR_WORDS, msg_id);
        GUI_MSG_UNI unit;
        if (cnv_num(argv[1], 0, &unit) < 0 || unit.sht_par < 1 || unit.sht_par > 4)
            return refuse(ERR_VALUE, msg_id);
        index = unit.sht_par - 1;
        manage.remote_slot_number = (uint16_t)index;
        word = id == ID_CHART_CLEAR ? "0" : argv[2];
        const bool snmp_query = msg_id == MSGID_SNMP && strcmp(word, "?") == 0;
        bool applies = false;
        for (const UnitScope &sc : unit_scopes)
            applies |= sc.board == slot_type(index) && sc.ids.has(id);
        if (!snmp_query && !applies)
            return refuse(ERR_COMMAND, msg_id);
    } else {
        if (argc != 1 && argc != 2)
            return refuse(ERR_WORDS, msg_id);
        index = win.w;
        const bool snmp_query = msg_id == MSGID_SNMP && word && strcmp(word, "?") == 0;
        if (!snmp_query && !window_applies(id, win, word))
            return refuse(ERR_COMMAND, msg_id);
        if (!find_geometry(win))
            return refuse(ERR_COMMAND, msg_id);
        if (id >= 1179 && id <= 1283)
            default_value = 3;
        else if (id >= 1284 && id <= 1375)
            default_value = 5;
    }
    if (word && strcmp(word, "?") == 0)
        return query(row, id, index, win, msg_id);

    GUI_MSG_UNI value = {};
    if (const char *err = convert(row, id, word, default_value, index, win, value))
        return refuse(err, msg_id);
    const int target = multi_variant(id);
    if (set_kind(id) != S_FLOAT)
        if (const char *err = check_before(id, index, word, value.sht_par, win))
            return refuse(err, msg_id);
    if (nothing_to_store(id, index, win)) {
        c_core_rem_set_reply_ok(REMOTE_NO_REPLY, msg_id);
        c_core_rem_return_msg(REMOTE_NO_REPLY, msg_id);
        return 0;
    }
    share_line(target, value, win);

    GUI_MSG_UNI before = {};
    c_core_parm_cont(PARM_REMOTE_GET, target, 0, index, &before);
    const int stored = c_core_parm_cont(PARM_REMOTE_SET, target, 0, index, &value);
    if (stored == PARM_REFUSED)
        return refuse(ERR_VALUE, msg_id);
    const bool command = stored == 2;
    if (!command)
        if (const char *err = check_after(target, index, value.sht_par, win)) {
            c_core_parm_cont(PARM_REMOTE_SET, target, 0, index, &before);
            return refuse(err, msg_id);
        }

    // A command run here answers its act's failure (a recall whose preset
    // does not parse, an initialisation whose save or reset failed): the
    // display program still hears of the change, as the store may hold one.
    bool failed = false;
    if (runs_here(id)) {
        ctl_usbkey(id, 1);
        failed = interpret_act((uint16_t)id, (short)index, &value) < 0;
        last_mem->lstPanel.presetMode = 0;
    }
    if (!command && !c_core_last_memory_save([&] { c_core_parm_cont(PARM_REMOTE_SET, target, 0, index, &before); }))
        return refuse(ERR_VALUE, msg_id);
    if (!command || runs_here(id)) {
        if (command)
            changedOther = true;
        else
            note_change(target, index);
        manage.remote_gui_enum = (uint32_t)target;
        manage.remote_gui_slot_disp = (uint32_t)index;
        manage.remote_gui_refresh = (id == ID_SYS_INIT || id == ID_RCLL) ? 0 : 1;
        if (c_core_rem_enum_func_gui() < 0 || failed)
            return refuse(ERR_VALUE, msg_id);
    } else if (id == ID_SYS_LCD_OFF) {
        ctl_usbkey(id, 1);
        interpret_act((uint16_t)id, (short)index, &value);
    } else if (clears_persistence(id)) {
        c_core_ctrl_persistence(0);
    }
    c_core_rem_set_reply_ok(PARM_END_KEY_OPERATION, msg_id);
    if (command && id != ID_SYS_INIT && id != ID_RCLL)
        c_core_rem_return_msg(PARM_END_KEY_OPERATION, msg_id);
    return 0;
}

int c_core_rem_enum_func_gui(void)
{
    if (manage.remote_gui_enum == REMOTE_GUI_NONE)
        return 0;
    PARM_CHG_ST &first = manage.comm->param[0];
    if (first.action != 0 && first.action != PARM_CHG_FREE)
        return 0;  // kept until the display program frees the entry
    first.action = (uint16_t)manage.remote_gui_enum;
    first.slot_disp = (int16_t)manage.remote_gui_slot_disp;
    if (remote_panel_key(PANEL_KEY_REMOTE_CHANGE) < 0) {
        first.action = PARM_CHG_FREE;
        manage.remote_gui_enum = REMOTE_GUI_NONE;
        return -1;
    }
    manage.remote_gui_enum = REMOTE_GUI_NONE;
    return 0;
}

// --- front-panel key command and web key sequences ---------------------------------

namespace {

const int WEB_KEY_DONE = 999, WEB_KEY_PICTURE = 998;
const char *const WEB_FLAG = "/tmp/web_flag";
const char *const WEB_FLAG_CAP = "/tmp/web_flag_cap";
const char *const KEY_OK = "ok", *const KEY_NOT_DONE = "Error!! Can't remote control. \n";

// Lowers the web key counter by one, never below 0; its new value. The web
// front end raises it from its own process, so the change is one atomic
// step that a raise between read and write cannot undo.
int16_t lower_web_counter(void)
{
    int16_t *counter = &manage.comm->webKeyCounter;
    int16_t v = __atomic_load_n(counter, __ATOMIC_SEQ_CST);
    while (v > 0 && !__atomic_compare_exchange_n(counter, &v, (int16_t)(v - 1), false, __ATOMIC_SEQ_CST,
                                                 __ATOMIC_SEQ_CST)) {
    }
    return v > 0 ? (int16_t)(v - 1) : v;
}

} // namespace

int c_core_rem_web_key(int argc, char *argv[], int, int msg_id)
{
    if (argc != 2 && argc != 3) {
        c_core_rem_set_response("Usage: KEY No.\n", msg_id);
        return -1;
    }
    if (strlen(argv[1]) >= 4) {
        c_core_rem_set_response("Error!! number too long.\n", msg_id);
        return -1;
    }
    GUI_MSG_UNI n;
    if (cnv_num(argv[1], 0, &n) < 0) {
        c_core_rem_set_response("Error!! not number data.\n", msg_id);
        return -1;
    }
    if (manage.comm->webKeyCounter == 1)
        unlink(WEB_FLAG);
    const bool key = n.sht_par != WEB_KEY_PICTURE && n.sht_par != WEB_KEY_DONE;
    int result = 0;
    if (n.sht_par == WEB_KEY_PICTURE)
        result = c_core_gen_xga_img_web_get_xga(c_core_disp_wave_check());
    else if (key)
        result = display_started() ? remote_panel_key(n.sht_par) : -1;
    // The key is answered once it is handed over, not carried out: a web
    // front end sends its keys in a row.
    c_core_rem_set_response(result != 0 ? KEY_NOT_DONE : KEY_OK, msg_id);
    if (n.sht_par == WEB_KEY_DONE)
        c_core_rem_web_key_done();
    else if (n.sht_par == WEB_KEY_PICTURE && manage.comm->webKeyCounter != 0 && lower_web_counter() == 1)
        unlink(WEB_FLAG_CAP);
    return result != 0 ? -1 : 0;
}

int c_core_rem_web_key_done(void)
{
    if (manage.comm->webKeyCounter == 0)
        return 0;
    const int result = c_core_cap_web();
    if (lower_web_counter() == 1)
        unlink(WEB_FLAG);
    return result;
}

// --- input, display and mode commands ------------------------------------------------

namespace {

const int NO_ROW = -1;
// Front-panel keys the commands press.
enum {
    KEY_WINDOW_1 = 9, KEY_UNIT_1 = 17, KEY_WFM_CH1 = 23, KEY_OVERLAY = 26, KEY_REFERENCE = 63, KEY_LINK_A = 76,
    KEY_MULTI = 82, KEY_STATUS = 61,
};

int find_row(const char *command)
{
    for (int row = 0; REMOTE_FUNC_TBL[row].series != REMOTE_SERIES_END; row++)
        if (strcmp(REMOTE_FUNC_TBL[row].command, command) == 0)
            return row;
    return NO_ROW;
}

// Runs the generic command `command` with the words `value...` on behalf of the sender.
int forward(const char *command, std::initializer_list<const char *> value, int argc, int msg_id)
{
    const int row = find_row(command);
    if (row == NO_ROW)
        return refuse(ERR_COMMAND, msg_id);
    char words[4][REMOTE_ARG_MAX + 1] = {};
    char *argv[4] = {};
    snprintf(words[0], sizeof words[0], "%s", command);
    argv[0] = words[0];
    int k = 1;
    for (const char *v : value) {
        snprintf(words[k], sizeof words[k], "%s", v);
        argv[k] = words[k];
        k++;
    }
    return c_core_rem_enum_func(argc, argv, row, msg_id);
}

// The success reply sent at once, and the one the display program's end of
// the key operation releases.
int reply_now(int msg_id)
{
    c_core_rem_set_reply_ok(PARM_END_KEY_OPERATION, msg_id);
    c_core_rem_return_msg(PARM_END_KEY_OPERATION, msg_id);
    return 0;
}

int reply_after_display(int msg_id)
{
    c_core_rem_set_reply_ok(PARM_END_KEY_OPERATION, msg_id);
    return 0;
}

// Presses the keys and leaves the reply to the display program: "OK" once
// it has carried them out, "ERR 2" when it does not; a key the queue
// refuses, or a display program still starting, is refused at once.
int press(std::initializer_list<int> keys, int msg_id)
{
    if (!display_started())
        return refuse(ERR_VALUE, msg_id);
    for (int key : keys)
        if (remote_panel_key((short)key) < 0)
            return refuse(ERR_VALUE, msg_id);
    hold_for_key(msg_id, replies_on(msg_id) ? ERR_VALUE : REPLY_OFF);
    return 0;
}

// The answer of a query: word v of the command's row.
int answer_word(int tbl_no, int v, int msg_id)
{
    const REMOTE_FUNC_ST &row = REMOTE_FUNC_TBL[tbl_no];
    if (v < 0 || v >= word_count(row))
        return refuse(ERR_VALUE, msg_id);
    c_core_rem_set_response(row.parm_str[v], msg_id);
    return 0;
}

// The value of a word among a row's words: a number names word n (or n+1
// when the words count from one), other text is looked up. -1 for none.
int word_value(const REMOTE_FUNC_ST &row, const char *word, bool from_one)
{
    const int words = word_count(row);
    GUI_MSG_UNI n;
    if (cnv_num(word, 0, &n) == 0) {
        const int i = n.sht_par - (from_one ? 1 : 0);
        return i >= 0 && i < words ? row.parm_num[i] : -1;
    }
    for (int i = 0; i < words; i++)
        if (strcmp(word, row.parm_str[i]) == 0)
            return row.parm_num[i];
    return -1;
}

// The value word of a dedicated handler: Q_ASKED for "?", Q_VALUE with the
// value in `v`, Q_REFUSED after the error reply.
enum ValueWord { Q_REFUSED, Q_ASKED, Q_VALUE };
ValueWord value_word(int argc, char *argv[], int tbl_no, int msg_id, int &v)
{
    if (argc != 2 && argc != 3) {
        refuse(ERR_WORDS, msg_id);
        return Q_REFUSED;
    }
    if (strcmp(argv[1], "?") == 0)
        return Q_ASKED;
    const REMOTE_FUNC_ST &row = REMOTE_FUNC_TBL[tbl_no];
    const bool from_one = word_count(row) > 0 && strcmp(row.parm_str[0], "1") == 0;
    v = word_value(row, argv[1], from_one);
    if (v < 0) {
        refuse(ERR_VALUE, msg_id);
        return Q_REFUSED;
    }
    return Q_VALUE;
}

// A toggling key is pressed only when the state asked for differs.
int toggle(int want, int now, int key, int msg_id) { return want == now ? reply_now(msg_id) : press({key}, msg_id); }

const CONFIG_INPUT_ST &input_config(const Window &win) { return last_mem->lstConfigInput[win.slot & 3]; }

bool shows_input(const Window &win) { return win.slot >= 0 && win.slot < 4; }

// The link, reference, overlay and channel fields of the window's waveform record.
struct WaveFields {
    int16_t *inputCh, *extRef, *displayCh, *overlaySel;
};
WaveFields wave_fields(const Window &win)
{
    if (win.board == BOARD_MPEG) {
        T_MPEG_WFM &m = win.p->pstMpegWfm;
        return {&m.inputCh, &m.extRef, &m.displayCh, &m.overlaySel};
    }
    T_WFM &s = win.p->pstWfm;
    return {&s.inputCh, &s.extRef, &s.displayCh, &s.overlaySel};
}

// The reference an SDI input uses: on a 3G link format or a board without
// link type, the external reference counts only on the external-reference page.
int effective_reference(const Window &win)
{
    const T_SDI_CONFIG &c = input_config(win).pstSdiConfig;
    const bool own = c.linkType != 0 && c.linkFormat != 3 && c.linkFormat != 4;
    const bool extref_page = win.mode == DISP_MODE_STATUS && win.p->pstStatSdi.statusMode == 2;
    return own || extref_page ? win.p->pstWfm.extRef : 0;
}

bool audio_unit_fitted(void) { return any_slot_of({BOARD_AUDIO, BOARD_AUDIO_LOUD}); }

// Whether an eye unit serves the window's input, as the display program's
// EYE key asks: a 3G-SDI unit's only the 3G eye unit, an SDI or MPEG unit's
// the first- and second-generation ones.
bool eye_serves(const Window &win)
{
    auto fitted = [](std::initializer_list<int> types) {
        for (int16_t id : last_mem->lstRealBoadId.idSlot)
            for (int t : types)
                if (BOARD_TYPE(id) == t)
                    return true;
        return false;
    };
    const int real = shows_input(win) ? BOARD_TYPE(last_mem->lstRealBoadId.idSlot[win.slot]) : BOARD_NONE;
    if (real == BOARD_3G_SDI)
        return fitted({BOARD_3G_EYE});
    return (real == BOARD_SDI || win.board == BOARD_MPEG) && fitted({BOARD_EYE, BOARD_EYE2});
}

// Waveform channels shown for each `displayCh` (bit k-1: channel k).
const uint8_t shown_channels[] = {0x1, 0x2, 0x4, 0x3, 0x5, 0x6, 0x7};

// A dedicated handler of one value word: `state` gives the value a query
// answers (STATE_REFUSED: "ERR 3"), `apply` carries out a set.
const int STATE_REFUSED = -1000;
int value_command(int argc, char *argv[], int tbl_no, int msg_id, const std::function<int(const Window &)> &state,
                  const std::function<int(const Window &, int)> &apply)
{
    int v = 0;
    const ValueWord got = value_word(argc, argv, tbl_no, msg_id, v);
    if (got == Q_REFUSED)
        return -1;
    const Window win = active_window();
    if (got == Q_VALUE)
        return apply(win, v);
    const int now = state(win);
    return now == STATE_REFUSED ? refuse(ERR_COMMAND, msg_id) : answer_word(tbl_no, now, msg_id);
}

bool wave_board(const Window &win) { return win.board == BOARD_SDI || win.board == BOARD_MPEG; }

// ON 0 or OFF 1 of waveform channel k.
int channel_state(const Window &win, int k)
{
    const int sel = wave_board(win) ? *wave_fields(win).displayCh : 6;
    const bool valid = sel >= 0 && sel < (int)sizeof shown_channels;
    return valid && (shown_channels[sel] & (1 << (k - 1))) ? 0 : 1;
}

int wfm_channel(int k, int argc, char *argv[], int tbl_no, int msg_id)
{
    return value_command(argc, argv, tbl_no, msg_id, [k](const Window &win) { return channel_state(win, k); },
                         [k, msg_id](const Window &win, int v) {
                             if (!wave_board(win))
                                 return refuse(ERR_COMMAND, msg_id);
                             if (win.mode != DISP_MODE_WFM)
                                 return refuse(ERR_VALUE, msg_id);
                             if (*wave_fields(win).displayCh == k - 1)
                                 return refuse(ERR_COMMAND, msg_id);  // the only channel shown
                             return toggle(v, channel_state(win, k), KEY_WFM_CH1 + k - 1, msg_id);
                         });
}

// Display modes by the words of MODE, with their keys.
const int mode_keys[] = {40, 79, 48, 60, 61, 41};  // WFM, VECTOR, PICTURE, AUDIO, STATUS, EYE
enum { MODE_WFM, MODE_VECTOR, MODE_PICTURE, MODE_AUDIO, MODE_STATUS, MODE_EYE };

const char *mode_refused(const Window &win, int m);

// A one-word mode command, refused as MODE refuses its word.
int mode_key(int mode, int argc, int msg_id)
{
    if (argc != 1)
        return refuse(ERR_WORDS, msg_id);
    if (const char *err = mode_refused(active_window(), mode))
        return refuse(err, msg_id);
    return press({mode_keys[mode]}, msg_id);
}

// The manual formats of SYS:UNIT:MANUAL_FORMAT: the format and frequency
// words of the two unit commands it runs, and their values.
struct ManualFormat {
    const char *fmt, *freq;
    int16_t manualFmt, manualFreq;
};
const ManualFormat manual_formats[] = {
    {"1080I", "FREQ_60", 0, 0},     {"1080PSF", "FREQ_30", 1, 3},   {"1080I", "FREQ_5994", 0, 1},
    {"1080PSF", "FREQ_2997", 1, 4}, {"1080I", "FREQ_50", 0, 2},     {"1080PSF", "FREQ_25", 1, 5},
    {"1080PSF", "FREQ_24", 1, 6},   {"1080PSF", "FREQ_2398", 1, 7}, {"1080P", "FREQ_30", 2, 3},
    {"1080P", "FREQ_2997", 2, 4},   {"1080P", "FREQ_25", 2, 5},     {"1080P", "FREQ_24", 2, 6},
    {"1080P", "FREQ_2398", 2, 7},   {"720P", "FREQ_60", 3, 0},      {"720P", "FREQ_5994", 3, 1},
    {"720P", "FREQ_50", 3, 2},      {"720P", "FREQ_30", 3, 3},      {"720P", "FREQ_2997", 3, 4},
    {"720P", "FREQ_25", 3, 5},      {"720P", "FREQ_24", 3, 6},      {"720P", "FREQ_2398", 3, 7},
    {"525I", "FREQ_5994", 4, 1},    {"625I", "FREQ_50", 5, 2},
};

} // namespace

int c_core_rem_unit(int argc, char *argv[], int tbl_no, int msg_id)
{
    return value_command(argc, argv, tbl_no, msg_id, [](const Window &win) { return win.slot; },
                         [msg_id](const Window &, int u) {
                             if (slot_type(u) == BOARD_NONE)
                                 return refuse(ERR_COMMAND, msg_id);
                             return press({KEY_UNIT_1 + u}, msg_id);
                         });
}

int c_core_rem_ch(int argc, char *argv[], int tbl_no, int msg_id)
{
    return value_command(
        argc, argv, tbl_no, msg_id,
        [](const Window &win) {
            return win.board == BOARD_CS && shows_input(win) ? input_config(win).pstAnalogConfig.inputCh
                                                             : *wave_fields(win).inputCh;
        },
        [msg_id](const Window &win, int v) {
            const int link_format = shows_input(win) ? input_config(win).pstSdiConfig.linkFormat : -1;
            const bool single = win.board == BOARD_SDI && (link_format == 0 || link_format == 3 || link_format == 4);
            if (!single && win.board != BOARD_CS)
                return refuse(ERR_COMMAND, msg_id);
            return press({KEY_LINK_A + v}, msg_id);
        });
}

int c_core_rem_ext(int argc, char *argv[], int tbl_no, int msg_id)
{
    auto sdi = [](const Window &win) { return win.board == BOARD_SDI && shows_input(win); };
    return value_command(
        argc, argv, tbl_no, msg_id,
        [sdi](const Window &win) {
            return sdi(win) ? effective_reference(win)
                            : win.board == BOARD_CS ? win.p->pstAnalogWfm.extRef : win.p->pstWfm.extRef;
        },
        [sdi, msg_id](const Window &win, int v) {
            if (v != 0 && v != 1)
                return refuse(ERR_VALUE, msg_id);
            if (sdi(win))
                return toggle(v, v == 0 ? win.p->pstWfm.extRef : effective_reference(win), KEY_REFERENCE, msg_id);
            if (win.board == BOARD_CS)
                return toggle(v, win.p->pstAnalogWfm.extRef, KEY_REFERENCE, msg_id);
            return refuse(ERR_COMMAND, msg_id);
        });
}

int c_core_rem_display(int argc, char *argv[], int tbl_no, int msg_id)
{
    return value_command(argc, argv, tbl_no, msg_id, [](const Window &) { return last_mem->lstPanel.displayNo; },
                         [msg_id](const Window &, int d) { return press({KEY_WINDOW_1 + d}, msg_id); });
}

int c_core_rem_multi(int argc, char *argv[], int tbl_no, int msg_id)
{
    return value_command(argc, argv, tbl_no, msg_id, [](const Window &) { return last_mem->lstPanel.displayMultiSel; },
                         [msg_id](const Window &, int v) {
                             return toggle(v, last_mem->lstPanel.displayMultiSel, KEY_MULTI, msg_id);
                         });
}

int c_core_rem_ovlay(int argc, char *argv[], int tbl_no, int msg_id)
{
    return value_command(argc, argv, tbl_no, msg_id, [](const Window &win) { return *wave_fields(win).overlaySel; },
                         [msg_id](const Window &win, int v) {
                             if (!wave_board(win))
                                 return refuse(ERR_COMMAND, msg_id);
                             if (win.mode != DISP_MODE_WFM)
                                 return refuse(ERR_VALUE, msg_id);
                             return toggle(v, *wave_fields(win).overlaySel, KEY_OVERLAY, msg_id);
                         });
}

int c_core_rem_ch1(int argc, char *argv[], int tbl_no, int msg_id) { return wfm_channel(1, argc, argv, tbl_no, msg_id); }
int c_core_rem_ch2(int argc, char *argv[], int tbl_no, int msg_id) { return wfm_channel(2, argc, argv, tbl_no, msg_id); }
int c_core_rem_ch3(int argc, char *argv[], int tbl_no, int msg_id) { return wfm_channel(3, argc, argv, tbl_no, msg_id); }

namespace {

bool audio_board(const Window &win) { return win.board == BOARD_AUDIO || win.board == BOARD_AUDIO_LOUD; }

// The word of the active window's mode.
int mode_state(const Window &win)
{
    const unsigned mode = (uint16_t)win.mode;
    if (wave_board(win)) {
        if (mode > DISP_MODE_EYE2)
            return STATE_REFUSED;
        return mode >= DISP_MODE_EYE ? MODE_EYE : (int)mode;
    }
    if (audio_board(win))
        return MODE_AUDIO;
    const bool cs_mode = win.board == BOARD_CS && (mode == 1 || mode == 2 || mode == 4);
    return cs_mode ? (int)mode : MODE_WFM;
}

// Null when the board of the window allows mode m.
const char *mode_refused(const Window &win, int m)
{
    if (wave_board(win))
        return (m == MODE_AUDIO && !audio_unit_fitted()) || (m == MODE_EYE && !eye_serves(win)) ? ERR_COMMAND
                                                                                               : nullptr;
    if (audio_board(win))
        return m == MODE_AUDIO ? nullptr : ERR_VALUE;
    if (win.board == BOARD_CS)
        return m == MODE_AUDIO || m == MODE_EYE ? ERR_VALUE : nullptr;
    return ERR_COMMAND;
}

} // namespace

int c_core_rem_mode(int argc, char *argv[], int tbl_no, int msg_id)
{
    return value_command(argc, argv, tbl_no, msg_id, mode_state, [msg_id](const Window &win, int m) {
        if (const char *err = mode_refused(win, m))
            return refuse(err, msg_id);
        return press({mode_keys[m]}, msg_id);
    });
}

int c_core_rem_wfm(int argc, char *[], int, int msg_id) { return mode_key(MODE_WFM, argc, msg_id); }
int c_core_rem_vector(int argc, char *[], int, int msg_id) { return mode_key(MODE_VECTOR, argc, msg_id); }
int c_core_rem_picture(int argc, char *[], int, int msg_id) { return mode_key(MODE_PICTURE, argc, msg_id); }
int c_core_rem_audio(int argc, char *[], int, int msg_id) { return mode_key(MODE_AUDIO, argc, msg_id); }
int c_core_rem_status(int argc, char *[], int, int msg_id) { return mode_key(MODE_STATUS, argc, msg_id); }
int c_core_rem_eye(int argc, char *[], int, int msg_id) { return mode_key(MODE_EYE, argc, msg_id); }

// WFM:COLOR and WFM:SPECIAL_FORM run the variant row of the active window's board.
int c_core_rem_wfm_color(int argc, char *argv[], int, int msg_id)
{
    if (argc != 2 && argc != 3)
        return refuse(ERR_WORDS, msg_id);
    const int board = active_window().board;
    const char *name = board == BOARD_SDI ? "WFM:COLOR_SDI" : board == BOARD_CS ? "WFM:COLOR_ANALOG" : "WFM:COLOR_MPEG";
    return forward(name, {argv[1]}, 2, msg_id);
}

int c_core_rem_wfm_special_form(int argc, char *argv[], int, int msg_id)
{
    if (argc != 2 && argc != 3)
        return refuse(ERR_WORDS, msg_id);
    const char *name = active_window().board == BOARD_CS ? "WFM:SPECIAL_FORM_ANALOG" : "WFM:SPECIAL_FORM_SDI";
    return forward(name, {argv[1]}, 2, msg_id);
}

int c_core_rem_manual_format(int argc, char *argv[], int tbl_no, int msg_id)
{
    if (argc != 3 && argc != 4)
        return refuse(ERR_WORDS, msg_id);
    GUI_MSG_UNI unit;
    if (cnv_num(argv[1], 0, &unit) < 0 || unit.sht_par < 1 || unit.sht_par > 4)
        return refuse(ERR_VALUE, msg_id);
    const int slot = unit.sht_par - 1;
    const T_SDI_CONFIG &c = last_mem->lstConfigInput[slot].pstSdiConfig;
    if (strcmp(argv[2], "?") == 0) {
        for (size_t i = 0; i < sizeof manual_formats / sizeof manual_formats[0]; i++)
            if (manual_formats[i].manualFmt == c.manualFmt && manual_formats[i].manualFreq == c.manualFreq)
                return answer_word(tbl_no, (int)i, msg_id);
        return refuse(ERR_VALUE, msg_id);  // a pair the generic commands set
    }
    if (slot_type(slot) != BOARD_SDI)
        return refuse(ERR_VALUE, msg_id);
    const int v = word_value(REMOTE_FUNC_TBL[tbl_no], argv[2], true);
    if (v < 0 || v >= (int)(sizeof manual_formats / sizeof manual_formats[0]))
        return refuse(ERR_VALUE, msg_id);
    // One reply: the first refusal, or the success both commands have stored.
    if (forward("SYS:UNIT:MANUAL_FMT", {argv[1], manual_formats[v].fmt}, 3, msg_id) < 0 ||
        forward("SYS:UNIT:MANUAL_FREQ", {argv[1], manual_formats[v].freq}, 3, msg_id) < 0) {
        manage.remote_return_check_enum = REMOTE_NO_REPLY;
        return -1;
    }
    return reply_after_display(msg_id);
}

// --- date, unit-information and status-page commands ------------------------------------

namespace {

const int ID_DATE_FIRST = 44;  // year, month, day, hour, minute, second: 44..49

// The six numbers of a date value: runs of digits, each ended by any one
// character. False when the value holds fewer than six items.
bool date_items(const char *text, int item[6])
{
    const size_t len = strlen(text);
    size_t pos = 0;
    for (int i = 0; i < 6; i++) {
        if (pos > len)
            return false;
        long n = 0;
        for (; pos < len && text[pos] >= '0' && text[pos] <= '9'; pos++)
            n = n < 100000 ? n * 10 + (text[pos] - '0') : n;
        item[i] = (int)n;
        pos++;  // the separator
    }
    return true;
}

bool real_date(const int item[6])
{
    for (int i = 0; i < 6; i++)
        if (item[i] < PARAM_DICT_TBL[ID_DATE_FIRST + i].min || item[i] > PARAM_DICT_TBL[ID_DATE_FIRST + i].max)
            return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = item[0], month = item[1];
    if (month < 1 || month > 12)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return item[2] >= 1 && item[2] <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// What SYS:UNITn_INFO answers for each board type.
const struct {
    int type;
    const char *kind;
} unit_kinds[] = {
    {BOARD_SDI, "SDI"}, {BOARD_DVI, "DVI"}, {BOARD_AUDIO, "AUDIO"}, {BOARD_AUDIO_LOUD, "AUDIO"}, {BOARD_EYE, "EYE"},
    {BOARD_EYE2, "EYE"}, {BOARD_3G_EYE, "EYE"}, {BOARD_CS, "ANALOG"}, {BOARD_CS2, "ANALOG"}, {BOARD_MPEG, "MPEG"},
    {BOARD_ALO, "ANALOG_OUT"}, {BOARD_3G_SDI, "3G-SDI"},
};

const int MODEL_KT6210 = 1;

int unit_info(int n, int argc, char *argv[], int msg_id)
{
    const bool kt6210 = manage.comm->model == MODEL_KT6210;
    if (kt6210 && n >= 5)
        return refuse(ERR_COMMAND, msg_id);
    if (argc != 1 && !(argc == 2 && strcmp(argv[1], "?") == 0))
        return refuse(ERR_WORDS, msg_id);
    const int16_t *real = last_mem->lstRealBoadId.idSlot;
    int type = BOARD_TYPE(real[n - 1]);
    // The KT6210 has its third and fourth units in the last two positions.
    if (kt6210 && (n == 3 || n == 4) && type == BOARD_NONE)
        type = BOARD_TYPE(real[n + 1]);
    const char *kind = "NONE";
    for (const auto &k : unit_kinds)
        if (k.type == type)
            kind = k.kind;
    c_core_rem_set_response(kind, msg_id);
    return 0;
}

// STATUS:DUMP, STATUS:LOG and the dump jumps take no value or the value 1.
bool no_value_or_one(int argc, char *argv[]) { return argc == 1 || (argc == 2 && strcmp(argv[1], "1") == 0); }

int status_keys(std::initializer_list<int> keys, int argc, char *argv[], int msg_id)
{
    if (!no_value_or_one(argc, argv))
        return refuse(ERR_WORDS, msg_id);
    if (active_window().board != BOARD_SDI)
        return refuse(ERR_COMMAND, msg_id);
    return press(keys, msg_id);
}

int dump_jump(const char *word, int argc, char *argv[], int msg_id)
{
    if (!no_value_or_one(argc, argv))
        return refuse(ERR_WORDS, msg_id);
    return forward("STATUS:DUMP:EAV_SAV", {word}, 2, msg_id);
}

// A status-page shortcut: STATUS:MODE with the page word its row holds.
int status_page(int argc, int tbl_no, int msg_id)
{
    if (argc != 1)
        return refuse(ERR_WORDS, msg_id);
    return forward("STATUS:MODE", {REMOTE_FUNC_TBL[tbl_no].parm_str[0]}, 2, msg_id);
}

} // namespace

int c_core_rem_date(int argc, char *argv[], int, int msg_id)
{
    if (argc != 2 && argc != 3)
        return refuse(ERR_WORDS, msg_id);
    if (strcmp(argv[1], "?") == 0) {
        const time_t now = time(nullptr);
        struct tm t;
        char text[32];
        strftime(text, sizeof text, "%Y/%m/%d,%H:%M:%S", localtime_r(&now, &t));
        c_core_rem_set_response(text, msg_id);
        return 0;
    }
    // Every item is checked before any is stored.
    int item[6];
    if (!date_items(argv[1], item) || !real_date(item))
        return refuse(ERR_VALUE, msg_id);
    for (int i = 0; i < 6; i++) {
        GUI_MSG_UNI v = {};
        v.sht_par = (int16_t)item[i];
        if (c_core_parm_cont(PARM_REMOTE_SET, ID_DATE_FIRST + i, 0, 0, &v) == PARM_REFUSED)
            return refuse(ERR_VALUE, msg_id);
    }
    if (date_set() != 0)
        return refuse(ERR_VALUE, msg_id);
    return reply_now(msg_id);
}

int c_core_rem_unit_setup(int, char *[], int, int msg_id) { return reply_now(msg_id); }

int c_core_rem_unit1_info(int argc, char *argv[], int, int msg_id) { return unit_info(1, argc, argv, msg_id); }
int c_core_rem_unit2_info(int argc, char *argv[], int, int msg_id) { return unit_info(2, argc, argv, msg_id); }
int c_core_rem_unit3_info(int argc, char *argv[], int, int msg_id) { return unit_info(3, argc, argv, msg_id); }
int c_core_rem_unit4_info(int argc, char *argv[], int, int msg_id) { return unit_info(4, argc, argv, msg_id); }
int c_core_rem_unit5_info(int argc, char *argv[], int, int msg_id) { return unit_info(5, argc, argv, msg_id); }
int c_core_rem_unit6_info(int argc, char *argv[], int, int msg_id) { return unit_info(6, argc, argv, msg_id); }

// The status key first, so that both work from any display mode.
int c_core_rem_status_mode_dump(int argc, char *argv[], int, int msg_id)
{
    return status_keys({KEY_STATUS, 3, 1}, argc, argv, msg_id);
}
int c_core_rem_status_mode_log(int argc, char *argv[], int, int msg_id)
{
    return status_keys({KEY_STATUS, 1}, argc, argv, msg_id);
}

int c_core_rem_status_dump_eav(int argc, char *argv[], int, int msg_id) { return dump_jump("EAV", argc, argv, msg_id); }
int c_core_rem_status_dump_sav(int argc, char *argv[], int, int msg_id) { return dump_jump("SAV", argc, argv, msg_id); }

// The status-page shortcuts share one handler; each row holds its page word.
int c_core_rem_status_mode_page(int argc, char *[], int tbl_no, int msg_id) { return status_page(argc, tbl_no, msg_id); }

// --- maintenance commands ------------------------------------------------------------

namespace {

// Maintenance answers are texts, whatever the reply setting.
int say(const char *text, int msg_id)
{
    c_core_rem_set_response(text, msg_id);
    return 0;
}
int fail(const char *text, int msg_id)
{
    c_core_rem_set_response(text, msg_id);
    return -1;
}

// A word of hexadecimal digits, without prefix; the empty word is 0.
bool hex_word(const char *word, uint32_t &value)
{
    if (strspn(word, "0123456789ABCDEFabcdef") != strlen(word))
        return false;
    value = (uint32_t)strtoul(word, nullptr, 16);
    return true;
}

// The access size of a size word: B 1, W 2, L 4; 0 for another word.
int access_size(const char *word)
{
    return strcmp(word, "B") == 0 ? 1 : strcmp(word, "W") == 0 ? 2 : strcmp(word, "L") == 0 ? 4 : 0;
}

const char *const SIZE_ONLY = "Error!! [B/b][W/w][L/l] only.\n";
const char *const HEX_ONLY = "Error!! HEX data only.\n";
const char *const NUMBER_TOO_BIG = "Error!! number too big.\n";
const char *const INVALID_DATA = "Error!! Invalid data.\n";
const char *const SRAM_INIT_ERROR = "ERROR!!:SRAM INITIALIZE.\n";
const char *const ALTERA_INCOMPLETE = "TEST ALTERA INCOMPLETED.\n";
const uint32_t TEST_BLOCK_BYTES = 0x100000;  // TRD and TWR

// The register address of MR and MW; null when it is good.
const char *register_address(const char *word, uint32_t &address)
{
    if (strlen(word) > 8)
        return "Error!! address too big.\n";
    return hex_word(word, address) ? nullptr : HEX_ONLY;
}

const char *alignment(uint32_t address, int size)
{
    if (size == 2 && address % 2 != 0)
        return "Error!! Not WORD alignment.\n";
    if (size == 4 && address % 4 != 0)
        return "Error!! Not LONG WORD alignment.\n";
    return nullptr;
}

// A one-digit number of H_INIT and TAC; null when it is good.
const char *digit_word(const char *word, uint32_t &n, const char *not_hex)
{
    if (strlen(word) > 1)
        return NUMBER_TOO_BIG;
    return hex_word(word, n) ? nullptr : not_hex;
}

bool scan_and_save(void) { return c_core_get_id_ver() == 0 && c_core_last_memory_write() == USBIO_FIN_OK; }

// The initialisations of H_INIT 0..6; true when they succeeded.
bool initialise(uint32_t n)
{
    switch (n) {
    case 0: c_core_default_set(); return scan_and_save();
    case 1: c_core_default_set_full(); return scan_and_save();
    case 2: return c_core_clear_preset() == 0 && scan_and_save();
    case 3:
        if (c_core_clear_preset() != 0)
            return false;
        c_core_default_set_full();
        return scan_and_save();
    case 4: c_core_default_last_memory_sys_net(); break;
    case 5: c_core_default_last_memory_sys_special_beore_v33(); break;
    default: c_core_default_last_memory_sys_special_beore_v35(); break;
    }
    return c_core_last_memory_write() == USBIO_FIN_OK;
}

// The slot FPGAs of TAC 1..6.
const int slot_fpga_codes[6] = {0x1000C00, 0x1000B00, 0x1000A00, 0x1000900, 0x1000800, 0x1000700};

// The picture and capture transfers: their functions and failure texts.
struct Transfer {
    const char *command;
    int (*run)(void);
    bool named;  // takes a file name
    const char *failed;
};
const Transfer transfers[] = {
    {"CRD", c_core_cap_read_xga_img, false, "XGA READ INCOMPLETED.\n"},
    {"CWR", c_core_cap_write_xga_img, false, "XGA WRITE INCOMPLETED.\n"},
    {"URD", c_core_cap_usbmem_read, false, "USB READ INCOMPLETED.\n"},
    {"UWR", c_core_cap_usbmem_write, false, "USB WRITE INCOMPLETED.\n"},
    {"SCP", c_core_cap_usbmem_write_dbg, true, "SCREEN CAPTURE INCOMPLETED.\n"},
    {"FCR", c_core_cap_frm_usbmem_write_dbg, true, "FRAME READ INCOMPLETED.\n"},
    {"FCW", c_core_cap_frm_usbmem_read_dbg, true, "FRAME WRITE INCOMPLETED.\n"},
};

int transfer(int argc, char *argv[], int msg_id)
{
    for (const Transfer &t : transfers) {
        if (strcmp(argv[0], t.command) != 0)
            continue;
        if (t.named) {
            if (argc != 2 && argc != 3) {
                char usage[64];
                snprintf(usage, sizeof usage, "Usage: %s filename.\n", t.command);
                return fail(usage, msg_id);
            }
            // The capture functions put the name under their own folders.
            if (strchr(argv[1], '/') || argv[1][0] == '.' || argv[1][0] == 0)
                return fail("Error!! plain file name only.\n", msg_id);
            snprintf(manage.comm->capName, sizeof manage.comm->capName, "%s", argv[1]);
        }
        return t.run() == 0 ? say("ok", msg_id) : fail(t.failed, msg_id);
    }
    return refuse(ERR_COMMAND, msg_id);
}

} // namespace

int c_core_rem_h_init(int argc, char *argv[], int, int msg_id)
{
    if (argc != 2 && argc != 3)
        return fail("Usage: H_INIT number.\n", msg_id);
    uint32_t n = 0;
    if (const char *err = digit_word(argv[1], n, "Error!! number only.\n"))
        return fail(err, msg_id);
    if (n > 6)
        return fail(INVALID_DATA, msg_id);
    usbio_wr_ivl_stop();  // the interval transfers stay stopped
    return initialise(n) ? say("ok", msg_id) : fail(SRAM_INIT_ERROR, msg_id);
}

int c_core_rem_mr(int argc, char *argv[], int, int msg_id)
{
    if (argc != 2 && argc != 3)
        return fail("Usage: MR hex-address (B/<W>/L).\n", msg_id);
    uint32_t address;
    if (const char *err = register_address(argv[1], address))
        return fail(err, msg_id);
    const int size = argc == 3 ? access_size(argv[2]) : 2;
    if (size == 0)
        return fail(SIZE_ONLY, msg_id);
    if (const char *err = alignment(address, size))
        return fail(err, msg_id);
    uint32_t data = 0;
    manage.remote_usbio_enable = 1;  // the read leaves its value text in the reply
    const int result = io_read(IO_AREA_DIRECT_RD, address, size, &data, 0);
    manage.remote_usbio_enable = 0;
    if (result < 0) {
        printf("main_remote read error.\n");
        return fail("main_remote read error.\n", msg_id);
    }
    manage.id_remote_snmp = msg_id;
    c_core_rem_return_msg(REMOTE_NO_REPLY, msg_id);
    return 0;
}

int c_core_rem_mw(int argc, char *argv[], int, int msg_id)
{
    if (argc != 3 && argc != 4)
        return fail("Usage: MW hex-address (B/<W>/L) hex-data.\n", msg_id);
    uint32_t address, data;
    if (const char *err = register_address(argv[1], address))
        return fail(err, msg_id);
    const int size = argc == 4 ? access_size(argv[2]) : 2;
    if (size == 0)
        return fail(SIZE_ONLY, msg_id);
    const char *word = argv[argc - 1];
    if (strlen(word) > (size_t)size * 2)
        return fail("Error!! data too big.\n", msg_id);
    if (!hex_word(word, data))
        return fail(HEX_ONLY, msg_id);
    if (const char *err = alignment(address, size))
        return fail(err, msg_id);
    manage.remote_usbio_enable = 1;
    const int result = io_write(IO_AREA_DIRECT_WR, address, size, &data, 0);
    manage.remote_usbio_enable = 0;
    if (result < 0) {
        printf("main_remote write error.\n");
        return fail("main_remote write error.\n", msg_id);
    }
    return say("ok", msg_id);
}

int c_core_rem_ivl(int argc, char *argv[], int, int msg_id)
{
    if (argc != 2)
        return fail("Usage: IVL 0/1.\n", msg_id);
    uint32_t on;
    if (!hex_word(argv[1], on))
        return fail(HEX_ONLY, msg_id);
    if (on > 1)
        return fail(INVALID_DATA, msg_id);
    if ((on ? usbio_wr_ivl_start() : usbio_wr_ivl_stop()) < 0) {
        printf("main_remote interval error.\n");
        return fail("main_remote interval error.\n", msg_id);
    }
    return say("ok", msg_id);
}

// One MiB of the battery-backed memory to and from the last-preset segment.
int c_core_rem_trd(int, char *[], int, int msg_id)
{
    const bool done = usbio_blk_read(USBIO_BLK_READ_SRAM, 0, TEST_BLOCK_BYTES) == 0 && usbio_check_fin() == USBIO_FIN_OK;
    return done ? say("TEST RD COMPLETED.\n", msg_id) : fail("TEST RD INCOMPLETED.\n", msg_id);
}

int c_core_rem_twr(int, char *[], int, int msg_id)
{
    const bool done = usbio_blk_write(USBIO_BLK_WRITE_SRAM, 0, TEST_BLOCK_BYTES) == 0 && usbio_check_fin() == USBIO_FIN_OK;
    return done ? say("TEST WR COMPLETED.\n", msg_id) : fail("TEST WR INCOMPLETED.\n", msg_id);
}

int c_core_rem_tac(int argc, char *argv[], int, int msg_id)
{
    if (argc != 2 && argc != 3)
        return fail("Usage: TAC hex-number.\n", msg_id);
    uint32_t n = 0;
    if (const char *err = digit_word(argv[1], n, HEX_ONLY))
        return fail(err, msg_id);
    printf("c_core_init:CONF_FPGA(PS) start.\n");
    const T_BOARD_ID &ids = last_mem->lstBoadId;
    int code = 0;
    short board = 0;
    if (n >= 1 && n <= 6) {
        board = ids.idSlot[n - 1];
        if (board == BOARD_ID_EMPTY)
            return fail(ALTERA_INCOMPLETE, msg_id);  // no unit to load
        code = slot_fpga_codes[n - 1];
    } else if (n == 0xA || n == 0xB) {
        if (ids.idPlatform != 0)
            return fail(ALTERA_INCOMPLETE, msg_id);
        code = n == 0xA ? 0x1000E00 : 0x1000D00;
    } else if (n == 0xC) {
        usbio_wr_ivl_stop();
        return c_core_altera_conf(0x1000300, 0) == 0 ? say("ok", msg_id)
                                                    : fail("CPU-I/F UPDATE.  INCOMPLETED.          \n", msg_id);
    } else if (n == 0xF) {
        usbio_wr_ivl_stop();
        return c_core_sub_cpu_conf() == 0 ? say("ok", msg_id)
                                          : fail("SUB-CPU UPDATE.  INCOMPLETED.          \n", msg_id);
    } else {
        return fail("OUT OF ORDER !!\n", msg_id);
    }
    return c_core_altera_conf(code, board) == 0 ? say("TEST ALTERA COMPLETED.\n", msg_id)
                                                : fail(ALTERA_INCOMPLETE, msg_id);
}

int c_core_rem_h8u(int, char *[], int, int msg_id) { return say("ok", msg_id); }
int c_core_rem_crd(int argc, char *argv[], int, int msg_id) { return transfer(argc, argv, msg_id); }
int c_core_rem_cwr(int argc, char *argv[], int, int msg_id) { return transfer(argc, argv, msg_id); }
int c_core_rem_urd(int argc, char *argv[], int, int msg_id) { return transfer(argc, argv, msg_id); }
int c_core_rem_uwr(int argc, char *argv[], int, int msg_id) { return transfer(argc, argv, msg_id); }
int c_core_rem_scp(int argc, char *argv[], int, int msg_id) { return transfer(argc, argv, msg_id); }
int c_core_rem_fcr(int argc, char *argv[], int, int msg_id) { return transfer(argc, argv, msg_id); }
int c_core_rem_fcw(int argc, char *argv[], int, int msg_id) { return transfer(argc, argv, msg_id); }

// --- audio, capture and MAKE commands --------------------------------------------------

namespace {

const int ID_REMOTE_LOG = 1786, ID_REMOTE_DUMP = 1787;  // the display program writes the remote file
const int KEY_CAPTURE = 80;
enum { MAKE_LOG, MAKE_DUMP, MAKE_CAPTURE };

bool multi_layout(void) { return last_mem->lstPanel.displayMultiSel != 0 || last_mem->lstPanel.displayMultiMode != 0; }
bool loudness_unit(void) { return manage.audio_board == BOARD_AUDIO_LOUD; }
bool sixteen_channels(const Window &win) { return win.p->pstAudio.noCh != 0; }
bool frame_window(const Window &win) { return win.board == BOARD_SDI && win.mode >= DISP_MODE_WFM && win.mode <= DISP_MODE_PICTURE; }

// The common start of the front ends: 2 or 3 words.
bool front_end_words(int argc, int msg_id)
{
    if (argc == 2 || argc == 3)
        return true;
    refuse(ERR_WORDS, msg_id);
    return false;
}

// Runs the generic row `target` with the sender's value word.
int forward_value(const char *target, int argc, char *argv[], int msg_id)
{
    return forward(target, {argv[1], argc > 2 ? argv[2] : ""}, argc, msg_id);
}

} // namespace

int c_core_rem_audio_mode(int argc, char *argv[], int, int msg_id)
{
    if (!front_end_words(argc, msg_id))
        return -1;
    const Window win = active_window();
    const char *v = argv[1];
    const char *target = sixteen_channels(win) ? "AUDIO:DISPLAY_MODE_16" : "AUDIO:DISPLAY_MODE_8";
    if (!loudness_unit() || win.p->pstAudio.inputSelect_A != 1) {
        if (sixteen_channels(win) ? strcmp(v, "S_IMAGE") == 0 : multi_layout() && strcmp(v, "METER") == 0)
            return refuse(ERR_VALUE, msg_id);
    } else {
        const bool accepted = strcmp(v, "LISSAJOU") == 0 || strcmp(v, "?") == 0 ||
                              (!multi_layout() && strcmp(v, "METER") == 0);
        if (!accepted)
            return refuse(ERR_VALUE, msg_id);
    }
    return forward_value(target, argc, argv, msg_id);
}

int c_core_rem_audio_meter_resp(int argc, char *argv[], int, int msg_id)
{
    if (!front_end_words(argc, msg_id))
        return -1;
    const Window win = active_window();
    const bool loud = win.board == BOARD_AUDIO_LOUD ||
                      (win.board == BOARD_SDI && win.mode == DISP_MODE_AUDIO && any_slot_of({BOARD_AUDIO_LOUD}));
    return forward_value(loud ? "AUDIO:METER:RESPONSE_A" : "AUDIO:METER:RESPONSE_OLD", argc, argv, msg_id);
}

int c_core_rem_audio_status_ch(int argc, char *argv[], int, int msg_id)
{
    if (!front_end_words(argc, msg_id))
        return -1;
    const bool sixteen = sixteen_channels(active_window());
    return forward_value(sixteen ? "AUDIO:STATUS:CH_STATUS_16" : "AUDIO:STATUS:CH_STATUS_8", argc, argv, msg_id);
}

int c_core_rem_audio_status_bit(int argc, char *argv[], int, int msg_id)
{
    if (!front_end_words(argc, msg_id))
        return -1;
    const bool sixteen = sixteen_channels(active_window());
    return forward_value(sixteen ? "AUDIO:STATUS:USER_BIT_16" : "AUDIO:STATUS:USER_BIT_8", argc, argv, msg_id);
}

int c_core_rem_audio_phones_ch(int argc, char *argv[], int, int msg_id)
{
    if (!front_end_words(argc, msg_id))
        return -1;
    const Window win = active_window();
    const bool sixteen = sixteen_channels(win);
    const char *target;
    if (loudness_unit())
        target = win.p->pstAudio.inputSelect_A != 1 && sixteen ? "AUDIO:PHONES:LCH_16_A" : "AUDIO:PHONES:LCH_8_A";
    else
        target = sixteen ? "AUDIO:PHONES:LCH_16" : "AUDIO:PHONES:LCH_8";
    return forward_value(target, argc, argv, msg_id);
}

// Screen capture: the capture view is set, and the capture key that follows
// only releases the capture display. Frame capture: the window's own capture
// view is set.
int c_core_rem_capture_display(int argc, char *argv[], int, int msg_id)
{
    if (!front_end_words(argc, msg_id))
        return -1;
    if (last_mem->lstCapture.target == 0) {
        const int result = forward_value("CAP:SCREEN:DISPLAY", argc, argv, msg_id);
        manage.remote_capture_enable = 1;
        remote_panel_key(KEY_CAPTURE);
        return result;
    }
    if (!frame_window(active_window()))
        return refuse(ERR_COMMAND, msg_id);
    return forward_value("CAP:VIDEO_FRAME:DISPLAY", argc, argv, msg_id);
}

namespace {

// Asks the display program for the remote file of `id`; the reply follows
// the end of its key operation, after the file is written.
int make_file(int id, const Window &win, int msg_id)
{
    manage.comm->remoteFileFailed = 0;
    manage.remote_gui_enum = (uint32_t)id;
    manage.remote_gui_slot_disp = (uint32_t)win.w;
    manage.remote_gui_refresh = 1;
    if (c_core_rem_enum_func_gui() < 0)
        return refuse(ERR_VALUE, msg_id);
    reply_after_display(msg_id);
    key_untaken = replies_on(msg_id) ? ERR_COMMAND : REPLY_OFF;
    file_awaited = true;
    return 0;
}

int make_capture(const Window &win, int msg_id)
{
    if (last_mem->lstCapture.target != 0) {
        GUI_MSG_UNI none = {};
        if (!frame_window(win) || act_cap_hold((short)win.w, &none) == -1 || c_core_cap_frm_read() == -1)
            return refuse(ERR_COMMAND, msg_id);
    } else if (c_core_capture_sub(2) < 0) {
        return refuse(ERR_COMMAND, msg_id);
    }
    return reply_now(msg_id);
}

} // namespace

int c_core_rem_make(int argc, char *argv[], int tbl_no, int msg_id)
{
    int v = 0;
    const ValueWord got = value_word(argc, argv, tbl_no, msg_id, v);
    if (got == Q_REFUSED)
        return -1;
    if (got == Q_ASKED)
        return refuse(ERR_VALUE, msg_id);
    const Window win = active_window();
    switch (v) {
    case MAKE_LOG:
        if (win.board != BOARD_SDI)
            return refuse(ERR_COMMAND, msg_id);
        return make_file(ID_REMOTE_LOG, win, msg_id);
    case MAKE_DUMP: {
        if (win.board != BOARD_SDI || win.mode != DISP_MODE_STATUS || win.p->pstStatSdi.statusMode != 1)
            return refuse(ERR_COMMAND, msg_id);
        int16_t &dump_mode = win.p->pstStatSdi.dumpMode;
        if (dump_mode == 0) {
            dump_mode = 1;
            const int read = c_core_act_sdi_com_dump_read((short)win.w, true);
            dump_mode = 0;
            // A dump memory not read whole makes no file.
            if (read < 0)
                return refuse(ERR_COMMAND, msg_id);
        }
        return make_file(ID_REMOTE_DUMP, win, msg_id);
    }
    default:
        return make_capture(win, msg_id);
    }
}

// --- SNMP setting and monitoring commands ------------------------------------------------

namespace {

const int TRAP_ADR_TEXT = 15;  // "192.168.  0.  1"

struct TrapReceiver {
    int16_t *octet;
    int16_t *act;
    char *text;
};
TrapReceiver trap_receiver(int n)
{
    T_SNMP &s = last_mem->lstSnmp;
    COMM_ST &c = *manage.comm;
    const TrapReceiver receivers[] = {
        {s.snmpTrapIp1, &s.snmpTrapIp1Act, c.snmpTrapAdrStr_1},
        {s.snmpTrapIp2, &s.snmpTrapIp2Act, c.snmpTrapAdrStr_2},
        {s.snmpTrapIp3, &s.snmpTrapIp3Act, c.snmpTrapAdrStr_3},
        {s.snmpTrapIp4, &s.snmpTrapIp4Act, c.snmpTrapAdrStr_4},
    };
    return receivers[(n - 1) & 3];
}


// The four octets of a "ddd.ddd.ddd.ddd" value, each 0..255; false for a
// short value, an empty or unreadable group.
bool trap_octets(const char *v, int16_t octet[4])
{
    if (strlen(v) < (size_t)TRAP_ADR_TEXT)
        return false;
    for (int i = 0; i < 4; i++) {
        char group[4] = {};
        memcpy(group, v + 4 * i, 3);
        const char *digits = group + strspn(group, " ");
        GUI_MSG_UNI n;
        if (*digits == 0 || cnv_num(digits, 0, &n) < 0 || n.sht_par < 0 || n.sht_par > 255)
            return false;
        octet[i] = n.sht_par;
    }
    return true;
}

int trap_adr(int n, int argc, char *argv[], int msg_id)
{
    if (argc != 2 && argc != 3)
        return refuse(ERR_WORDS, msg_id);
    const TrapReceiver r = trap_receiver(n);
    char text[32];
    if (strcmp(argv[1], "?") == 0) {
        snprintf(text, sizeof text, "%3d.%3d.%3d.%3d", r.octet[0], r.octet[1], r.octet[2], r.octet[3]);
        c_core_rem_set_response(text, msg_id);
        return 0;
    }
    int16_t octet[4], before[4];
    if (!trap_octets(argv[1], octet))
        return refuse(ERR_VALUE, msg_id);
    memcpy(before, r.octet, sizeof before);
    memcpy(r.octet, octet, sizeof octet);
    if (!c_core_last_memory_save([&] { memcpy(r.octet, before, sizeof before); }))
        return refuse(ERR_VALUE, msg_id);
    snprintf(r.text, 32, "%s", snmp_receiver_text(octet).c_str());
    return reply_now(msg_id);
}

int trap_act(int n, int argc, char *argv[], int tbl_no, int msg_id)
{
    int v = 0;
    const ValueWord got = value_word(argc, argv, tbl_no, msg_id, v);
    if (got == Q_REFUSED)
        return -1;
    const TrapReceiver r = trap_receiver(n);
    if (got == Q_ASKED) {
        c_core_rem_set_response(*r.act == 0 ? "ENABLE" : "DISABLE", msg_id);
        return 0;
    }
    const int16_t before = *r.act;
    *r.act = (int16_t)v;
    if (!c_core_last_memory_save([&] { *r.act = before; }))
        return refuse(ERR_VALUE, msg_id);
    return reply_now(msg_id);
}

// Saves the agent's state file beside the presets.
int save_agent_state(int msg_id)
{
    snmp_state_copy(SNMP_STATE_FILE, SNMP_SAVED_STATE_FILE);
    sync();
    return reply_now(msg_id);
}

// The eye values: member, format and whether the rise/fall limits apply.
enum EyeLimit { EYE_ALWAYS, EYE_AMPLITUDE, EYE_EDGE };
struct EyeValue {
    const char *format;
    EyeLimit limit;
    double (*value)(void);
};
const EyeValue eye_values[] = {
    {"%4.1f", EYE_AMPLITUDE, [] { return (double)manage.snmp_eye_resultDataAmp; }},
    {"%4d", EYE_EDGE, [] { return (double)manage.snmp_eye_resultDataTr; }},
    {"%4d", EYE_EDGE, [] { return (double)manage.snmp_eye_resultDataTf; }},
    {"%5d", EYE_ALWAYS, [] { return (double)manage.snmp_eye_resultDataT_Jit_Sec; }},
    {"%1.2f", EYE_ALWAYS, [] { return (double)manage.snmp_eye_resultDataT_Jit_Ui; }},
    {"%5d", EYE_ALWAYS, [] { return (double)manage.snmp_eye_resultDataA_Jit_Sec; }},
    {"%1.2f", EYE_ALWAYS, [] { return (double)manage.snmp_eye_resultDataA_Jit_Ui; }},
    {"%5.1f", EYE_ALWAYS, [] { return manage.snmp_eye_resultDataOverShoot; }},
    {"%5.1f", EYE_ALWAYS, [] { return manage.snmp_eye_resultDataUnderShoot; }},
};
enum { EYE_AMP, EYE_TR, EYE_TF, EYE_TJ_PS, EYE_TJ_UI, EYE_CJ_PS, EYE_CJ_UI, EYE_OVER, EYE_UNDER };
enum { EYE_NONE, EYE_HD, EYE_SD, EYE_3G };

bool eye_shown(EyeLimit limit, double v)
{
    switch (limit) {
    case EYE_AMPLITUDE:
        return v < 1200;
    case EYE_EDGE:
        switch (manage.snmp_eye_detect) {
        case EYE_HD: return v < 674;
        case EYE_SD: return v < 3704;
        case EYE_3G: return v <= 336;
        default: return false;
        }
    default:
        return true;
    }
}

int eye_value(int k, int argc, char *argv[], int msg_id)
{
    if (argc != 2 && argc != 3)
        return refuse(ERR_WORDS, msg_id);
    if (strcmp(argv[1], "?") != 0)
        return refuse(ERR_VALUE, msg_id);
    const EyeValue &e = eye_values[k];
    const double v = e.value();
    char text[32] = "---";
    if (manage.snmp_eye_detect != EYE_NONE && eye_shown(e.limit, v)) {
        if (strchr(e.format, 'd'))
            snprintf(text, sizeof text, e.format, (int)v);
        else
            snprintf(text, sizeof text, e.format, v);
    }
    c_core_rem_set_response(text, msg_id);
    return 0;
}

int snmp_make(const char *what, int argc, char *argv[], int msg_id)
{
    if (argc != 2 && argc != 3)
        return refuse(ERR_WORDS, msg_id);
    if (strcmp(argv[1], "?") == 0) {
        c_core_rem_set_response("0", msg_id);
        return 0;
    }
    char make[] = "MAKE", value[16];
    snprintf(value, sizeof value, "%s", what);
    char *words[] = {make, value};
    return c_core_rem_make(2, words, find_row("MAKE"), msg_id);
}

// The loudness values: the unit named, then the text of the value.
enum LoudValue { LOUD_SHORT_MAIN, LOUD_SHORT_SUB, LOUD_INTEG_MAIN, LOUD_INTEG_SUB };
const double LOUD_FLOOR = -70.0;

std::string loud_text(double v)
{
    char text[16];
    if (v > LOUD_FLOOR)
        snprintf(text, sizeof text, "%6.1f", v);
    else
        snprintf(text, sizeof text, "<-70.0");
    return text;
}

// The unit of a loudness command (exactly one value word, 1..4); -1 after the error reply.
int loud_unit(int argc, char *argv[], int msg_id)
{
    if (argc != 2)
        return refuse(ERR_WORDS, msg_id);
    GUI_MSG_UNI unit;
    if (cnv_num(argv[1], 0, &unit) < 0 || unit.sht_par < 1 || unit.sht_par > 4)
        return refuse(ERR_VALUE, msg_id);
    manage.remote_slot_number = (uint16_t)(unit.sht_par - 1);
    return unit.sht_par - 1;
}

int loudness(LoudValue which, int argc, char *argv[], int msg_id)
{
    const int slot = loud_unit(argc, argv, msg_id);
    if (slot < 0)
        return -1;
    const auto &chart = aud_seg->chart;
    const bool no_sub = last_mem->lstConfigInput[slot].pstAudConfig.audLoudChModeSub == 0;
    const bool sub = which == LOUD_SHORT_SUB || which == LOUD_INTEG_SUB;
    const char *const NONE = " *****";
    std::string text;
    if (which == LOUD_SHORT_MAIN || which == LOUD_SHORT_SUB) {
        const double v = audio_fround(sub ? chart.s_term.sub : chart.s_term.main, 1);
        text = chart.flag.bit.is_default || (sub && no_sub) ? NONE : loud_text(v);
    } else {
        const double v = audio_fround(sub ? chart.gating.sub.rel : chart.gating.main.rel, 1);
        if (sub && no_sub)
            text = NONE;
        else if (chart.flag.bit.measure || !chart.flag.bit.disp)
            text = chart.flag.bit.measure ? loud_text(v) : NONE;
        else
            text = chart.flag.bit.is_default ? "NODATA" : loud_text(v);
    }
    c_core_rem_set_response(text.c_str(), msg_id);
    return 0;
}

// Peak hold of loudness channel k (L, R, C, LFE, LS, RS, SL, SR; `ch` bits 7..0).
int loud_peakhold(int k, int argc, char *argv[], int msg_id)
{
    const int slot = loud_unit(argc, argv, msg_id);
    if (slot < 0)
        return -1;
    const auto &chart = aud_seg->chart;
    const int m = GetAudLoudnessPeakHold((short)slot, (short)k);
    char text[16] = "---";
    if ((chart.ch.all & (0x80 >> k)) != 0 && m >= 0 && m < 8)
        snprintf(text, sizeof text, "%5.1f", chart.peakHold[m]);
    c_core_rem_set_response(text, msg_id);
    return 0;
}

} // namespace

int c_core_rem_snmp_trap_adr_1(int argc, char *argv[], int, int msg_id) { return trap_adr(1, argc, argv, msg_id); }
int c_core_rem_snmp_trap_adr_2(int argc, char *argv[], int, int msg_id) { return trap_adr(2, argc, argv, msg_id); }
int c_core_rem_snmp_trap_adr_3(int argc, char *argv[], int, int msg_id) { return trap_adr(3, argc, argv, msg_id); }
int c_core_rem_snmp_trap_adr_4(int argc, char *argv[], int, int msg_id) { return trap_adr(4, argc, argv, msg_id); }
int c_core_rem_snmp_trap_act_1(int argc, char *argv[], int t, int msg_id) { return trap_act(1, argc, argv, t, msg_id); }
int c_core_rem_snmp_trap_act_2(int argc, char *argv[], int t, int msg_id) { return trap_act(2, argc, argv, t, msg_id); }
int c_core_rem_snmp_trap_act_3(int argc, char *argv[], int t, int msg_id) { return trap_act(3, argc, argv, t, msg_id); }
int c_core_rem_snmp_trap_act_4(int argc, char *argv[], int t, int msg_id) { return trap_act(4, argc, argv, t, msg_id); }
int c_core_rem_snmp_trap_id(int, char *[], int, int msg_id) { return reply_now(msg_id); }
int c_core_rem_snmp_trap_cable(int, char *[], int, int msg_id) { return reply_now(msg_id); }
int c_core_rem_snmp_sys_name(int, char *[], int, int msg_id) { return reply_now(msg_id); }
int c_core_rem_snmp_sys_location(int, char *[], int, int msg_id) { return reply_now(msg_id); }
int c_core_rem_snmp_sys_contact(int, char *[], int, int msg_id) { return save_agent_state(msg_id); }
int c_core_rem_snmp_enb_auth_traps(int, char *[], int, int msg_id) { return save_agent_state(msg_id); }
int c_core_rem_snmp_eye_mon_amp(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_AMP, argc, argv, msg_id); }
int c_core_rem_snmp_eye_mon_tr(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_TR, argc, argv, msg_id); }
int c_core_rem_snmp_eye_mon_tf(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_TF, argc, argv, msg_id); }
int c_core_rem_snmp_eye_mon_tj_ps(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_TJ_PS, argc, argv, msg_id); }
int c_core_rem_snmp_eye_mon_tj_ui(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_TJ_UI, argc, argv, msg_id); }
int c_core_rem_snmp_eye_mon_cj_ps(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_CJ_PS, argc, argv, msg_id); }
int c_core_rem_snmp_eye_mon_cj_ui(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_CJ_UI, argc, argv, msg_id); }
int c_core_rem_snmp_eye_mon_overShoot(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_OVER, argc, argv, msg_id); }
int c_core_rem_snmp_eye_mon_underShoot(int argc, char *argv[], int, int msg_id) { return eye_value(EYE_UNDER, argc, argv, msg_id); }
int c_core_rem_snmp_make_log(int argc, char *argv[], int, int msg_id) { return snmp_make("LOG", argc, argv, msg_id); }
int c_core_rem_snmp_make_dump(int argc, char *argv[], int, int msg_id) { return snmp_make("DUMP", argc, argv, msg_id); }
int c_core_rem_snmp_make_capture(int argc, char *argv[], int, int msg_id) { return snmp_make("CAPTURE", argc, argv, msg_id); }
int c_core_rem_snmp_loud_shortterm_data_main(int argc, char *argv[], int, int msg_id) { return loudness(LOUD_SHORT_MAIN, argc, argv, msg_id); }
int c_core_rem_snmp_loud_momentary_data_main(int argc, char *argv[], int, int msg_id) { return loudness(LOUD_SHORT_MAIN, argc, argv, msg_id); }
int c_core_rem_snmp_loud_integrated_data_main(int argc, char *argv[], int, int msg_id) { return loudness(LOUD_INTEG_MAIN, argc, argv, msg_id); }
int c_core_rem_snmp_loud_shortterm_data_sub(int argc, char *argv[], int, int msg_id) { return loudness(LOUD_SHORT_SUB, argc, argv, msg_id); }
int c_core_rem_snmp_loud_momentary_data_sub(int argc, char *argv[], int, int msg_id) { return loudness(LOUD_SHORT_SUB, argc, argv, msg_id); }
int c_core_rem_snmp_loud_integrated_data_sub(int argc, char *argv[], int, int msg_id) { return loudness(LOUD_INTEG_SUB, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data(int k, int argc, char *argv[], int msg_id) { return loud_peakhold(k, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data_l(int argc, char *argv[], int, int msg_id) { return c_core_rem_snmp_loud_peakhold_data(0, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data_r(int argc, char *argv[], int, int msg_id) { return c_core_rem_snmp_loud_peakhold_data(1, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data_c(int argc, char *argv[], int, int msg_id) { return c_core_rem_snmp_loud_peakhold_data(2, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data_lfe(int argc, char *argv[], int, int msg_id) { return c_core_rem_snmp_loud_peakhold_data(3, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data_ls(int argc, char *argv[], int, int msg_id) { return c_core_rem_snmp_loud_peakhold_data(4, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data_rs(int argc, char *argv[], int, int msg_id) { return c_core_rem_snmp_loud_peakhold_data(5, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data_sl(int argc, char *argv[], int, int msg_id) { return c_core_rem_snmp_loud_peakhold_data(6, argc, argv, msg_id); }
int c_core_rem_snmp_loud_peakhold_data_sr(int argc, char *argv[], int, int msg_id) { return c_core_rem_snmp_loud_peakhold_data(7, argc, argv, msg_id); }

uint8_t c_core_rem_take_sdi_unit_changes(void)
{
    const uint8_t slots = changedOther ? 0 : changedSdiUnits;
    changedSdiUnits = 0;
    changedOther = false;
    return slots;
}
