#pragma once
// Capture and USB media.

#include "msg_records.h"

int interpret_usbmem(USBMEM_MSG_ST *msg);
int interpret_usbfile(USBFILE_MSG_ST *msg);
