#pragma once
// The display program's mirror of c_core's parameter store: every screen,
// menu and form reads its settings here without asking c_core.

#include "last_memory.h"

extern LAST_MEMORY_ST last_mem_area;
extern LAST_MEMORY_ST *last_mem;  // the mirror, as the fill addresses it

// A window's settings; the window number is kept within the four windows.
inline PRESET_DATA_ST &window_data(short w) { return last_mem->lstPresetData[w & 3]; }
// The active window's settings.
inline PRESET_DATA_ST &active_data() { return window_data(last_mem->lstPanel.displayNo); }
// Whether `s` names one of the four input slots.
inline bool InputSlot(short s) { return s >= 0 && s < 4; }
// A slot's input record; null for a window without input (slot -1).
inline CONFIG_INPUT_ST *slot_data(short s) { return InputSlot(s) ? &last_mem->lstConfigInput[s] : nullptr; }

// The system's source mode, which the line and field selects take.
inline short source_mode() { return last_mem->lstSystem.sourceMode; }

// Fills the whole mirror from c_core, one get per id and index.
void read_kt3470_parameter(void);
