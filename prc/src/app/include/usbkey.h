#pragma once
// The front-panel record USBKEY_MSG_ST (msg_records.h) as c_core fills it and
// the front-panel key program reads it: where each of the 41 LEDs has its bit,
// the LED levels, the backlight and power bits, and the key codes.

#include <cstdint>

#include "msg_records.h"

#define USBKEY_LED_COUNT 41
#define USBKEY_LED_BYTES 15

// Place of one LED's bit in `brt` and `mid`.
struct LED_ST {
    uint8_t pos_byte;
    uint8_t pos_bit;
};

// LED i is entry i.
inline const LED_ST LED_TBL[USBKEY_LED_COUNT] = {
    {0, 0x10}, {0, 0x08}, {0, 0x04}, {0, 0x02}, {0, 0x01},  // 0-4
    {1, 0x04}, {1, 0x02}, {1, 0x01},                        // 5-7
    {2, 0x04}, {2, 0x02}, {2, 0x01},                        // 8-10
    {3, 0x04}, {3, 0x02}, {3, 0x01},                        // 11-13
    {4, 0x04}, {4, 0x02}, {4, 0x01},                        // 14-16
    {5, 0x02}, {5, 0x01},                                   // 17-18
    {6, 0x04}, {6, 0x02}, {6, 0x01},                        // 19-21
    {7, 0x04}, {7, 0x02}, {7, 0x01},                        // 22-24
    {8, 0x04}, {8, 0x02}, {8, 0x01},                        // 25-27
    {9, 0x02}, {9, 0x01},                                   // 28-29
    {10, 0x02}, {10, 0x01},                                 // 30-31
    {11, 0x02}, {11, 0x01},                                 // 32-33
    {12, 0x04}, {12, 0x02}, {12, 0x01},                     // 34-36
    {13, 0x02}, {13, 0x01},                                 // 37-38
    {14, 0x02}, {14, 0x01},                                 // 39-40
};

// LED levels.
#define USBKEY_LEVEL_BRIGHT 31
#define USBKEY_LEVEL_MIDDLE 2
#define USBKEY_LEVEL_DARK 0

// `bklt`: bits 0-3 the backlight command, bit 6 power switch without action,
// bit 7 power off.
#define BKLT_LEVEL_MASK 0x0F
#define BKLT_OFF 0
#define BKLT_ON 3
#define BKLT_DISPLAY_OFF 4
#define BKLT_PWSW_NO_ACT 0x40
#define BKLT_POWER_OFF 0x80

// Key codes in `command`.
enum {
    PANEL_KEY_REMOTE_CHANGE = 8,   // the display program re-reads the store (F8)
    PANEL_KEY_TAB = 38,
    PANEL_KEY_SHIFT_TAB = 123,
    PANEL_KEY_SPACE = 97,
    PANEL_KEY_UP = 88,
    PANEL_KEY_DOWN = 105,
    PANEL_KEY_RIGHT = 106,
    PANEL_KEY_LEFT = 104,
    PANEL_KEY_NONE = 255,
};

inline bool usbkey_led_lit(const uint8_t *bits, int led)
{
    return (bits[LED_TBL[led].pos_byte] & LED_TBL[led].pos_bit) != 0;
}
