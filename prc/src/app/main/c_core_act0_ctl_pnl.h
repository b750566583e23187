#pragma once
// Panel and key handlers, and the step sequences that the capture, preset,
// system and window handlers share with them.

// Format code of a window without input.
#define FT_NO_INPUT 0xFFFE

// Masks the window's drawing for a display change that the end of the key
// operation undoes.
void c_core_pnl_display_blank(short window);
// Format, layout and display-memory set-up of the window for its input.
void c_core_pnl_relayout(short window);
// Switches the persistence off until the end of the key operation; `select`
// 1 all windows, 0 the current one, -1 as before.
void c_core_pnl_persist_reset(int select);
