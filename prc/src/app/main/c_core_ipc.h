#pragma once
// Creation, attachment and release of every inter-process object.

int c_core_ipc_init(int type);
int c_core_ipc_rele(void);
int sem_main_gui(int operation, int flag);
int sem_main_io(int operation, int flag);
