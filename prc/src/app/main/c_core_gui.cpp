#include "c_core_gui.h"

// Placeholder until this area is built (docs/pending.md).
int interpret_gui(GUI_MSG_ST *) { return 0; }
