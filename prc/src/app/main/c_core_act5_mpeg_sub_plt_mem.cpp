#include "c_core_act5_mpeg_sub_plt_mem.h"

#include "c_core_act1_sdi_standin.h"

// Placeholders until this area is built (docs/pending.md).
int c_core_act_mpeg_set_mem_201(short w) { return standin_record(__func__, {w}), 0; }
int c_core_act_mpeg_chg_dep_os(short w) { return standin_record(__func__, {w}), 0; }
