#include "c_core_cap.h"

// Placeholder until this area is built (docs/pending.md).
int interpret_usbmem(USBMEM_MSG_ST *) { return 0; }
int interpret_usbfile(USBFILE_MSG_ST *) { return 0; }
