#pragma once
// Parameter controller and display-protocol server.

#include "msg_records.h"

int interpret_gui(GUI_MSG_ST *msg);
int send_msg(unsigned short action, short slot_disp, GUI_MSG_UNI *paramp);

// The handler id a shared line selection runs for a window (its mode and
// board decide), or 0 when it runs none there.
int c_core_gui_shared_line_handler(int window, int id);
