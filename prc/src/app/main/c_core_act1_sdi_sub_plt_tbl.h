#pragma once
// The step, sweep and interpolation-filter tables of the display board: the
// files under "/mnt/cfg" a window's settings select, and their loading into
// the window's display-memory bank or through the configuration staging
// area. Each returns 0, or -1 at the first failure.

#include "c_core_act1_sdi_sub_plt_mem.h"

// Table files a window's settings name.
enum { TBL_STEP = 0, TBL_SWEEP = 1 };
#define TBL_NAME_MAX 256

// Appends the table file's path to `name` (a TBL_NAME_MAX buffer) and gives
// the record of the window's format in `*mb`.
int make_fname(short window, int type, int *mb, char *name);
// The step and sweep tables through the twin's register access, with its names.
int disp_mem_step_tbl(DispTwin twin, short window);
int disp_mem_sweep_tbl(DispTwin twin, short window);
int c_core_act_sdi_mem_step_tbl(short window);
int c_core_act_sdi_mem_sweep_tbl(short window);
int c_core_act_sdi_mem_filter(void);
