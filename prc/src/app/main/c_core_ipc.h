#pragma once
// Creation, attachment and release of every inter-process object.

#include <cstddef>
#include <cstdint>

int c_core_ipc_init(int type);
// The objects of one process alone: private queues and semaphore sets, and
// every segment in memory of its size that `place` gives (a harness's memory,
// which a memory checker watches, in place of shared segments).
int c_core_ipc_init_local(uint8_t *(*place)(size_t size));
int c_core_ipc_rele(void);
// Detaches every segment this process attached (for a process that starts
// c_core again).
void c_core_ipc_detach(void);
int sem_main_gui(int operation, int flag);
int sem_main_io(int operation, int flag);
