#pragma once
// Front-panel keys and LEDs.

// Actions of ctl_usbkey besides parameter ids (taken as unsigned 16-bit).
#define USBKEY_ACT_DISPLAY_OFF (-1)
#define USBKEY_ACT_BACKLIGHT (-2)
#define USBKEY_ACT_REMOTE_CHANGE (-14)
#define USBKEY_ACT_SHORTCUT 256

// Recomputes the key and LED record from the store and sends it on the key
// queue when anything in it changed; returns the send result (0 when nothing
// was sent).
int ctl_usbkey(int num, int flag);
// Sends the first record at hardware initialisation; returns the send result.
int init_usbkey(void);
