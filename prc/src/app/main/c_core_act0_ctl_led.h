#pragma once
// Front-panel keys and LEDs.

int ctl_usbkey(int num, int flag);
void init_usbkey(void);
