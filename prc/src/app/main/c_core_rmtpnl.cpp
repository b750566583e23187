/*
 * Answers the text commands of the remote panel. interpret_rmtpnl splits a message into words with
 * the remote command interpreter's splitter and runs the table row whose name equals the first
 * word; an empty or unknown command gets an error text. The key handler checks the number, queues
 * the key and answers with the LED state, plus address lines once a setting has completed. Replies
 * go out through send_msg_to_rmtpnl.
 */
#include "c_core_rmtpnl.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "c_core.h"
#include "c_core_act0_ctl_cmd.h"
#include "c_core_rem.h"
#include "ipc_msg.h"
#include "usbkey.h"

namespace {

struct RMTPNL_FUNC_ST {
    const char *command;
    int (*func)(int argc, char *argv[]);
};

int c_core_rmtpnl_end(int, char *[]) { return 0; }

// The search stops at the end row by its name, so a new command goes above it.
const RMTPNL_FUNC_ST RMTPNL_FUNC_TBL[] = {
    {"KEY", c_core_rmtpnl_key},
    {"RMTPNL_END", c_core_rmtpnl_end},
};

// Key 0 presses nothing and only fetches the LED state.
const int KEY_POLL = 0;
const int MODEL_KT6210 = 1;

// Keys the panel may not press: 84 always, 85 on the KT3470 models.
bool refused_key(int n) { return n == 84 || (n == 85 && manage.comm->model != MODEL_KT6210); }

void add_address(std::string &text, const char *label, const int16_t a[4])
{
    char line[40];
    snprintf(line, sizeof line, "\n%s %03d.%03d.%03d.%03d", label, a[0], a[1], a[2], a[3]);
    text += line;
}

} // namespace

int interpret_rmtpnl(REM_MSG_ST *msg)
{
    char words[4][REMOTE_ARG_MAX + 1];
    char *argv[4] = {};
    const int argc = c_core_rem_words(msg, words, argv);
    for (const RMTPNL_FUNC_ST &row : RMTPNL_FUNC_TBL) {
        if (strcmp(row.command, "RMTPNL_END") == 0)
            break;
        if (argc > 0 && strcmp(row.command, argv[0]) == 0)
            return row.func(argc, argv);
    }
    return send_msg_to_rmtpnl("Error!!\n");
}

// A full reply queue drops the reply rather than stop c_core's loop.
int send_msg_to_rmtpnl(const char *text)
{
    MSG_ST m;
    memset(&m, 0, sizeof(m));
    m.id = MSGID_TEXT_OR_IO;
    snprintf(m.temp, sizeof(m.temp), "%s", text);
    const int result = msg_send(manage.msgid_rmtpnl, m, IPC_NOWAIT);
    if (result < 0)
        printf("RMTPNL:reply not sent (%s)\n", strerror(errno));
    return result;
}

int c_core_rmtpnl_key(int argc, char *argv[])
{
    if (argc != 2 && argc != 3)
        return send_msg_to_rmtpnl("ERR Usage: KEY No.");
    if (strlen(argv[1]) > 3)
        return send_msg_to_rmtpnl("ERR Number too long.");
    GUI_MSG_UNI n;
    if (cnv_num(argv[1], 0, &n) < 0)
        return send_msg_to_rmtpnl("ERR Not number data.");
    // A refused key is skipped without an error: the sender still gets the LED reply, as for a
    // poll.
    if (n.sht_par != KEY_POLL && !refused_key(n.sht_par) && remote_panel_key(n.sht_par) < 0)
        return send_msg_to_rmtpnl("ERR Can't remote control.");

    std::string text = "LED ";
    for (int i = 0; i < USBKEY_LED_BYTES; i++) {
        char byte[4];
        // The first byte has no comma: 1 and 160 give "LED 01,a0".
        snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", manage.rmtpnl_led[i]);
        text += byte;
    }
    // The addresses go out once, with the first reply after a completed setting.
    const T_SYSTEM &sys = last_mem->lstSystem;
    if (sys.etherR01Control == 0 && completeR01Control == 1) {
        add_address(text, "SRC", sys.etherR01Ip);
        add_address(text, "SUB", sys.etherR01Mask);
        add_address(text, "WAY", sys.etherR01Gate);
    }
    if (sys.etherR01Connection == 0 && completeR01Connection == 1)
        add_address(text, "DST", sys.etherR01Other);
    // One completed setting is enough for the RBT line; clearing both flags keeps it out of later
    // replies until another setting completes.
    if (completeR01Control == 1 || completeR01Connection == 1) {
        text += "\nRBT ";
        completeR01Control = completeR01Connection = 0;
    }
    return send_msg_to_rmtpnl(text.c_str());
}
