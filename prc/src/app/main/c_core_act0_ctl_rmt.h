#pragma once
// Parallel remote connector, CCU commands and alarm outputs.

int c_core_get_para_remote(void);
