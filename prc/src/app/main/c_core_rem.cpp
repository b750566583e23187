#include "c_core_rem.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "QD_Recall.h"
#include "audio_data.h"
#include "c_core.h"
#include "c_core_act.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "c_core_init_lastmem.h"
#include "c_core_param.h"
#include "c_core_usbio.h"
#include "format_table.h"
#include "ipc_msg.h"
#include "usbkey.h"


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
// The message type of the command being handled and of the one whose reply
// is stored: a reply goes with its request's type (a client that sends its
// process id reads only its own replies).
long request_type = 1, held_type = 1;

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
    c_core_rem_enum_func_gui();
    request_type = msg->my_msg_type > 0 ? msg->my_msg_type : 1;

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

int c_core_rem_standin(int msg_id)
{
    c_core_rem_set_reply_err(ERR_COMMAND, msg_id);
    return -1;
}

// A full key queue refuses the key rather than stop c_core's loop.
int remote_panel_key(short key_code)
{
    const int result = c_core_set_panel_key(key_code, IPC_NOWAIT);
    if (result < 0)
        printf("REMOTE:key %d not sent (%s)\n", key_code, strerror(errno));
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
    if (awaited)
        manage.remote_return_check_enum = REMOTE_NO_REPLY;
}

void c_core_rem_reply_watch(void)
{
    c_core_rem_enum_func_gui();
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

// --- generic parameter commands --------------------------------------------------

namespace {

const int LAST_GLOBAL_ID = 256, LAST_UNIT_ID = 662;
const int PARM_END_KEY_OPERATION = 26;  // the display program's end of a key operation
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
        else if (id == 1264) {
            if (a.inputSelect_A == 1)
                value = 10;
            else if (value > 3)
                value = (a.audDolby == 0 || a.audDolby == 2) ? 9 : 8;
            else
                value += a.dispCh != 0 ? 4 : 0;
        }
        if (value >= 0 && value < word_count(row)) {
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

// The value of a set: 0 with `value` filled, or the error text. `word` is the
// value word, null without one; `default_value` what a command without one carries.
const char *convert(const REMOTE_FUNC_ST &row, int id, const char *word, int default_value, const Window &win,
                    GUI_MSG_UNI &value)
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
    if (number) {
        if (words && (n.sht_par < 0 || n.sht_par >= words))
            return ERR_VALUE;
        value.sht_par = words ? (int16_t)row.parm_num[n.sht_par] : n.sht_par;
        return nullptr;
    }
    for (int i = 0; i < words; i++)
        if (strcmp(word, row.parm_str[i]) == 0) {
            value.sht_par = (int16_t)row.parm_num[i];
            return nullptr;
        }
    return ERR_VALUE;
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

// Checks before storing; they may adjust the value. Null when it passes.
const char *check_before(int id, int index, const char *word, int16_t &v, const Window &win)
{
    const PRESET_DATA_ST &p = *win.p;
    const bool is = word != nullptr;
    auto w = [&](const char *t) { return is && strcmp(word, t) == 0; };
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
    case 258: return manage.so_select == 4 && v != 0 ? ERR_VALUE : nullptr;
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
    case 699: return p.pstWfm.clrMatrix != 1 && p.pstWfm.clrMatrix != 2 && v > 2 ? ERR_VALUE : nullptr;
    case 1581: return p.pstMpegWfm.clrMatrix != 1 && p.pstMpegWfm.clrMatrix != 2 && v > 2 ? ERR_VALUE : nullptr;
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
bool clears_persistence(int id) { return one_of(id, {748, 804, 1447, 1481, 1630, 1670}); }

int refuse(const char *err, int msg_id)
{
    c_core_rem_set_reply_err(err, msg_id);
    return -1;
}

} // namespace

int c_core_rem_enum_func(int argc, char *argv[], int tbl_no, int msg_id)
{
    const REMOTE_FUNC_ST &row = REMOTE_FUNC_TBL[tbl_no];
    const int id = row.e_num;
    Window win = active_window();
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
    if (const char *err = convert(row, id, word, default_value, win, value))
        return refuse(err, msg_id);
    const int target = multi_variant(id);
    if (set_kind(id) != S_FLOAT)
        if (const char *err = check_before(id, index, word, value.sht_par, win))
            return refuse(err, msg_id);
    if (id == 1264 && win.p->pstAudio.inputSelect_A == 1) {
        // L_R with the analog input: nothing to store.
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

    if (runs_here(id)) {
        ctl_usbkey(id, 1);
        interpret_act((uint16_t)id, (short)index, &value);
        last_mem->lstPanel.presetMode = 0;
    }
    if (!command && c_core_last_memory_write() != USBIO_FIN_OK) {
        printf("ERROR!!:last memory Write Not Complete.\n");
        c_core_parm_cont(PARM_REMOTE_SET, target, 0, index, &before);
        return refuse(ERR_VALUE, msg_id);
    }
    if (!command || runs_here(id)) {
        manage.remote_gui_enum = (uint32_t)target;
        manage.remote_gui_slot_disp = (uint32_t)index;
        manage.remote_gui_refresh = (id == ID_SYS_INIT || id == ID_RCLL) ? 0 : 1;
        if (c_core_rem_enum_func_gui() < 0)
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

// Lowers the web key counter by one, never below 0; its new value.
int16_t lower_web_counter(void)
{
    int16_t &counter = manage.comm->webKeyCounter;
    if (counter > 0)
        counter = (int16_t)(counter - 1);
    return counter;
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
    int result = 0;
    if (n.sht_par == WEB_KEY_PICTURE)
        result = c_core_gen_xga_img_web_get_xga(c_core_disp_wave_check());
    else if (n.sht_par != WEB_KEY_DONE)
        result = remote_panel_key(n.sht_par);
    c_core_rem_set_response(result != 0 ? "Error!! Can't remote control. \n" : "ok", msg_id);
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
