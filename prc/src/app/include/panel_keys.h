#pragma once
// The front-panel keys by their key codes: the one table that c_core (what it
// may press), the key program (what it injects) and the display program
// (which key a key operation ends) share. Each row names the workstation key
// that the display program reads as that panel key: its X keysym name (the
// key program injects it, Shift held for `shift`) and the display program's
// key value (Qt's, with the special keys folded to 0x1000 + their low bits).

#include <cstddef>
#include <cstdint>

struct PANEL_KEY_ST {
    uint16_t code;
    const char *keysym;
    bool shift;
    int screen_key;
    const char *name;
};

inline constexpr int SCREEN_KEY_F1 = 0x1030, SCREEN_KEY_TAB = 0x1001, SCREEN_KEY_BACKTAB = 0x1002,
                     SCREEN_KEY_HOME = 0x1010, SCREEN_KEY_END = 0x1011, SCREEN_KEY_LEFT = 0x1012,
                     SCREEN_KEY_UP = 0x1013, SCREEN_KEY_RIGHT = 0x1014, SCREEN_KEY_DOWN = 0x1015;

inline constexpr PANEL_KEY_ST PANEL_KEY_TBL[] = {
    {1, "F1", false, SCREEN_KEY_F1 + 0, "soft key 1"},
    {2, "F2", false, SCREEN_KEY_F1 + 1, "soft key 2"},
    {3, "F3", false, SCREEN_KEY_F1 + 2, "soft key 3"},
    {4, "F4", false, SCREEN_KEY_F1 + 3, "soft key 4"},
    {5, "F5", false, SCREEN_KEY_F1 + 4, "soft key 5"},
    {6, "F6", false, SCREEN_KEY_F1 + 5, "soft key 6"},
    {7, "F7", false, SCREEN_KEY_F1 + 6, "soft key 7"},
    {8, "F8", false, SCREEN_KEY_F1 + 7, "remote change"},
    {9, "F9", false, SCREEN_KEY_F1 + 8, "window 1"},
    {10, "F10", false, SCREEN_KEY_F1 + 9, "window 2"},
    {11, "F11", false, SCREEN_KEY_F1 + 10, "window 3"},
    {12, "F12", false, SCREEN_KEY_F1 + 11, "window 4"},
    {17, "1", false, '1', "unit 1"},
    {18, "2", false, '2', "unit 2"},
    {19, "3", false, '3', "unit 3"},
    {20, "4", false, '4', "unit 4"},
    {23, "7", false, '7', "waveform channel 1"},
    {24, "8", false, '8', "waveform channel 2"},
    {25, "9", false, '9', "waveform channel 3"},
    {26, "0", false, '0', "waveform overlay"},
    {38, "Tab", false, SCREEN_KEY_TAB, "tab"},
    {40, "w", false, 'W', "WFM"},
    {41, "e", false, 'E', "EYE"},
    {48, "p", false, 'P', "PICTURE"},
    {60, "a", false, 'A', "AUDIO"},
    {61, "s", false, 'S', "STATUS"},
    {63, "f", false, 'F', "external reference"},
    {73, "i", false, 'I', "function knob push"},
    {76, "z", false, 'Z', "link A"},
    {77, "x", false, 'X', "link B"},
    {79, "v", false, 'V', "VECTOR"},
    {80, "b", false, 'B', "CAPTURE"},
    {82, "m", false, 'M', "multi window"},
    {88, "Up", false, SCREEN_KEY_UP, "cursor up"},
    {90, "g", false, 'G', "MEMORY"},
    {91, "h", false, 'H', "RECALL"},
    {92, "n", false, 'N', "SYSTEM"},
    {93, "k", false, 'K', "vertical position"},
    {94, "l", false, 'L', "horizontal position"},
    {95, "period", false, '.', "lock"},
    {96, "slash", false, '/', "shortcut"},
    {97, "space", false, ' ', "space"},
    {98, "Home", false, SCREEN_KEY_HOME, "option editor"},
    {99, "End", false, SCREEN_KEY_END, "option pages"},
    {104, "Left", false, SCREEN_KEY_LEFT, "cursor left"},
    {105, "Down", false, SCREEN_KEY_DOWN, "cursor down"},
    {106, "Right", false, SCREEN_KEY_RIGHT, "cursor right"},
    {123, "Tab", true, SCREEN_KEY_BACKTAB, "shift-tab"},
};

// The row of a key code; nullptr for a code no panel key has.
inline const PANEL_KEY_ST *panel_key_of_code(unsigned code)
{
    for (const PANEL_KEY_ST &k : PANEL_KEY_TBL)
        if (k.code == code)
            return &k;
    return nullptr;
}

// The key code of a key the display program read; 0 for a key that is no
// panel key.
inline uint16_t panel_key_code_of_screen_key(int screen_key)
{
    for (const PANEL_KEY_ST &k : PANEL_KEY_TBL)
        if (k.screen_key == screen_key)
            return k.code;
    return 0;
}
