/*
 * Backs the caption calls with one global list: each passes its own name, through __func__, and
 * its arguments to standin_record, which appends them.
 */
#include "c_core_act1_sdi_standin.h"

std::vector<StandinCall> standin_calls;

void standin_record(const char *name, std::vector<int> args) { standin_calls.push_back({name, std::move(args)}); }

// Placeholders until their areas are built (docs/pending.md).
void CcJpHardControl(short w, short flag) { standin_record(__func__, {w, flag}); }
void CcJpMain(short w) { standin_record(__func__, {w}); }
void CcJpSoftInitAll(short w) { standin_record(__func__, {w}); }
