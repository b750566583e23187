#pragma once
// The records of the soft-key menus. A page is an array of seven TOP entries
// (keys F1 to F7); each entry points at its flag, pop-up list, value and
// knob-target code. The page tables themselves are data (QD_menu_pages.txt,
// generated into QD_menu_pages.h/.cpp); the menu engine walks them.

#include <cstdint>

#define MENU_KEYS 7

struct FLAG;
struct VALUE;
struct SUB_POP;

// One soft key of a menu page.
struct TOP {
    int32_t key;        // 0..6, the entry's index in its page
    const char *line1;  // first label line; null or empty: the key is blank
    const char *line2;
    FLAG *flag;         // never null
    TOP *up;            // page a return key returns to
    TOP *next;          // page shown when the key is pressed; null: none
    SUB_POP *pop;       // first line of the key's pop-up list; null: none
    VALUE *value;       // never null; the family's no-value record when none
    uint8_t *knob;      // knob-target code
};

struct FLAG {
    int32_t tag;        // item code for the page handlers; 0: no handler call
    int16_t *state;     // 0 shown and active, 1 hidden and inert, other: shown, no navigation or list
    int16_t preselect;  // 1: highlighted when its page is entered
    int32_t mark;       // not consulted by the engine
};

// One line of a pop-up list.
struct SUB_POP {
    int16_t withheld;   // 1: keeps its position number but is neither shown nor selectable
    const char *label;
    FLAG *flag;         // tag run when chosen; a state other than 0 removes the line
    int32_t reserved;
    SUB_POP *next;      // null ends the list
    VALUE *value;       // the first line not removed holds the list's variable
};

// A node of a value's label list.
struct MENU_LABEL {
    const char *text;
    MENU_LABEL *next;
};

struct VALUE {
    int16_t *variable;  // &menuDataDammy: no value
    int16_t initial;
    int16_t maximum;
    int16_t minimum;
    int16_t reserved;
    float scale;        // 1.0: shown as an integer
    MENU_LABEL *labels; // list-valued keys: the variable picks the node; null for numeric keys
};

// The request a page handler or a mode entry passes to the mode tasks.
struct T_MENU2TASK {
    uint8_t task;   // 0 waveform, 1 vector, 2 audio, 3 picture, 4 status, 5 capture, 6 system,
                    // 7 memory, 8 recall, 9 none (scale redraw only), 10 eye, 11 MPEG
    uint8_t tag;    // the menu item; 255 the whole page
    uint8_t kind;   // 1 run the task; 2 run it, then redraw the scales; other: ignored
    uint8_t spare;
    int16_t value;  // chosen pop-up position, 255 without a pop-up line
    int16_t window; // filled in by the dispatcher
};

// A page code: group x 256 + index; the high byte is stored in menuUp, the
// low byte in menuDown of the window's display settings.
struct T_ETC_RECALL {
    uint16_t code;
    TOP *page;
};

struct MENU_PAGE_NAME {
    const char *name;
    TOP *page;
    int runtime;    // 1: built by the page handlers at run time
};

struct MENU_KNOB_NAME {
    const char *family;
    const char *name;
    uint8_t *code;
};

struct MENU_VALUE_NAME {
    const char *name;
    VALUE *value;
};

struct MENU_BUFFER_NAME {
    const char *name;
    const char *text;   // the first character of the buffer
    unsigned size;      // all of its slots
};

// Sentinels and shared records.
extern int16_t STATE_ON;        // 0
extern int16_t STATE_OFF;       // 1
extern int16_t menuDataDammy;   // its address as a variable means no value
extern FLAG nullOffFlag;        // flag of empty option keys
extern VALUE nullNotValue;      // value of empty option keys
extern SUB_POP nullPopMenu;     // pop-up of empty option keys
extern TOP nullTopMenu;         // up and next records of empty option keys

// Pop-up numbering: the lines whose state is 0 are numbered from 0 (withheld
// ones included); the others take no number. At most this many are numbered.
#define MENU_POP_MAX 49
