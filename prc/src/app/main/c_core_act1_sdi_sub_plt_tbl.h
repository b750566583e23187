#pragma once
// The step, sweep and interpolation-filter tables of the display board: the
// files under "/mnt/cfg" a window's settings select, and their loading into
// the window's display-memory bank or through the configuration staging
// area. Each returns 0, or -1 at the first failure.

// Table files a window's settings name.
enum { TBL_STEP = 0, TBL_SWEEP = 1 };
#define TBL_NAME_MAX 256

// Appends the table file's path to `name` (a TBL_NAME_MAX buffer) and gives
// the record of the window's format in `*mb`.
int make_fname(short window, int type, int *mb, char *name);
int c_core_act_sdi_mem_step_tbl(short window);
int c_core_act_sdi_mem_sweep_tbl(short window);
int c_core_act_sdi_mem_filter(void);
