#include "c_core_rem.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "c_core.h"
#include "c_core_cpuif.h"
#include "c_core_init_lastmem.h"
#include "c_core_usbio.h"
#include "ipc_msg.h"

namespace {

const char *const REPLY_OK = "OK";
const char *const REPLY_OFF = "ok";  // every success and error while replies are off
const char *const ERR_WORDS = "ERR 1";
const char *const ERR_VALUE = "ERR 2";
const char *const ERR_COMMAND = "ERR 3";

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

void dispatch(int row, int argc, char *argv[], int msg_id)
{
    manage.remote_return_check_enum = REMOTE_NO_REPLY;
    REMOTE_FUNC_TBL[row].func(argc, argv, row, msg_id);
}

} // namespace

// The commands built so far; every other name answers "ERR 3".
const REMOTE_FUNC_ST REMOTE_FUNC_TBL[] = {
    {"REMOTE:HELP", 20000, -1, c_core_rem_help, {}, {}},
    {"REMOTE:REPLY", 99, 99, c_core_rem_reply, {"OFF", "ON"}, {0, 1}},
    {REMOTE_TBL_END, REMOTE_SERIES_END, -1, c_core_rem_end, {}, {}},
};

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

int interpret_rem(REM_MSG_ST *msg)
{
    // One reply per command: a reply the display program has not released
    // yet goes out before the next command is taken.
    if (manage.remote_return_check_enum != REMOTE_NO_REPLY)
        c_core_rem_return_msg(manage.remote_return_check_enum, manage.id_remote_snmp);

    char words[4][REMOTE_ARG_MAX + 1];
    char *argv[4] = {};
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

// Placeholder until this area is built (docs/pending.md).
int interpret_rmtpnl(REM_MSG_ST *) { return 0; }
int snmp_init(void) { return 0; }
int c_core_rem_web_key_done(void) { return 0; }

int remote_panel_key(short key_code) { return c_core_set_panel_key(key_code); }

// --- replies -----------------------------------------------------------------

// A full reply queue drops the reply rather than stop c_core's loop.
int send_msg_to_rem(const char *return_string, int msg_id)
{
    MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.id = MSGID_TEXT_OR_IO;
    snprintf(m.temp, sizeof(m.temp), "%s", return_string);
    const int qid = msg_id == MSGID_REMOTE ? manage.msgid_remote : manage.msgid_snmp;
    const int result = msg_send(qid, m, IPC_NOWAIT);
    if (result < 0)
        printf("REMOTE:reply \"%s\" not sent (%s)\n", m.temp, strerror(errno));
    return result;
}

void c_core_rem_set_reply_ok(int num, int msg_id)
{
    snprintf(manage.remote_return_string, sizeof(manage.remote_return_string), "%s",
             replies_on(msg_id) ? REPLY_OK : REPLY_OFF);
    manage.remote_return_check_enum = (uint32_t)num;
    manage.id_remote_snmp = msg_id;
    held_s = 0;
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
    send_msg_to_rem(manage.remote_return_string, msg_id);
    if (awaited)
        manage.remote_return_check_enum = REMOTE_NO_REPLY;
}

void c_core_rem_reply_watch(void)
{
    if (manage.remote_return_check_enum == REMOTE_NO_REPLY)
        return;
    if (++held_s >= REMOTE_REPLY_HOLD_S) {
        printf("REMOTE:reply sent without the display's answer to parameter %u\n", manage.remote_return_check_enum);
        c_core_rem_return_msg((int)manage.remote_return_check_enum, manage.id_remote_snmp);
    }
}

// --- value words ---------------------------------------------------------------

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
        value->sht_par = (int16_t)v;
        return 0;
    }
    const double v = strtod(text, &end);
    if (end == text || errno == ERANGE || v < -FLT_MAX || v > FLT_MAX)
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
    if (c_core_last_memory_write() != USBIO_FIN_OK) {
        printf("ERROR!!:last memory Write Not Complete.\n");
        reply = before;  // the setting stays as stored
        c_core_rem_set_reply_err(ERR_VALUE, msg_id);
        return -1;
    }
    c_core_rem_set_reply_ok(REMOTE_NO_REPLY, msg_id);
    c_core_rem_return_msg(REMOTE_NO_REPLY, msg_id);
    return 0;
}

// The end record's handler; the search stops before it.
int c_core_rem_end(int, char *[], int, int) { return 0; }
