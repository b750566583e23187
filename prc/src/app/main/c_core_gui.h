#pragma once
// Parameter controller and display-protocol server.

#include "msg_records.h"

int interpret_gui(GUI_MSG_ST *msg);
