#pragma once
// c_core's process-wide state and the functions of its main loop.

#include <csignal>
#include <cstdint>
#include <sys/types.h>

#include "last_memory.h"
#include "main_mng.h"
#include "msg_records.h"

extern MAIN_MNG_ST manage;
extern LAST_MEMORY_ST *last_mem;
extern MSG_BUF msg;
extern volatile sig_atomic_t keep_going;
extern pid_t c_core_pid;

extern uint32_t count_48ms, count_112ms, count_304ms, count_992ms, count_30000ms, count_180000ms;
extern uint32_t count_audioChart_2min, count_audioChart_10min, count_audioChart_30min,
    count_audioChart_1hour, count_audioChart_2hour, count_audioChart_6hour,
    count_audioChart_12hour, count_audioChart_24hour;

// Decoder reset sequence state of one input slot.
struct WK_ADV7180RST {
    int flag;
    int count;
};
extern WK_ADV7180RST wk_adv7180rst[4];
extern uint16_t slot_ivl[8][62];
extern int16_t ctConnect;
extern int32_t count_eye_4sec;

// One job of the 16 ms tick. A job with a counter runs on the tick at which
// the counter, incremented first, exceeds the threshold (a period of
// threshold + 1 ticks); a job without one runs on every tick.
struct TICK_JOB {
    uint32_t *counter;
    uint32_t threshold;
    void (*run)(void);
};
// The jobs of the tick.
void tick_eye_timer(void);
void tick_48ms(void);
void tick_112ms(void);
void tick_chart(void);
void tick_304ms(void);
void tick_992ms(void);
void tick_30s(void);
void tick_180s(void);
void tick_para_remote(void);
void tick_adv7180_reset(void);
extern const TICK_JOB c_core_tick_jobs[];
extern const int c_core_tick_job_count;

int c_core_main(void);
// Everything before the main loop: objects, ready marker, device probe;
// -1 when c_core cannot run.
int c_core_start_up(void);
void c_core_tick_counters_init(void);
// Back to the state of a fresh process, for a process that starts c_core
// again after c_core_ipc_rele(): detaches the segments, clears the globals.
void c_core_reset(void);
// The next message of the inbox `qid` to handle, waiting for one when none
// is there: in the order they came, but while more than 64 display-program
// messages wait, every other message goes first (the display program's keep
// their own order). -1 when the receive fails (errno tells why).
int c_core_inbox_next(int qid, MSG_BUF &m);
void c_core_tick_run(const TICK_JOB *jobs, int count);
void c_core_tick(void);
void c_core_dispatch(const MSG_BUF &m);
double gettimeofday_sec(void);

// Runs one shell command line of the instrument (stdout is flushed first so
// that the program's own lines keep their order); returns system()'s result.
int c_core_shell(const char *command);
// Runs one program with its arguments, no shell between (for command lines
// that carry settings); waits for it and returns its wait status, -1 when it
// could not be started.
int c_core_run(const char *const argv[]);
// Starts one program with its arguments beside c_core, no shell between;
// its process id (-1 when it could not be started), to be waited for.
pid_t c_core_spawn(const char *const argv[]);
