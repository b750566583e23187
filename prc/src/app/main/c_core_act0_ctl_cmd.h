#pragma once
// Capture, preset and system handlers.

#include <cstdint>

// Set by ids 196 and 197 when the remote unit's control or connection is
// switched off; read and cleared by the remote-panel reply.
extern uint16_t completeR01Control;
extern uint16_t completeR01Connection;

#define SHORTCUT_PRESET_NAME "shortcut.lsa"
