#include "c_core_act1_sdi_standin.h"

std::vector<StandinCall> standin_calls;

void standin_record(const char *name, std::vector<int> args) { standin_calls.push_back({name, std::move(args)}); }

// Placeholders until their areas are built (docs/pending.md).
void CcInterrupt(short w) { standin_record(__func__, {w}); }
void CcRingBuffClear(short w) { standin_record(__func__, {w}); }
void CcJpHardControl(short w, short flag) { standin_record(__func__, {w, flag}); }
void CcJpMain(short w) { standin_record(__func__, {w}); }
void CcJpSoftInitAll(short w) { standin_record(__func__, {w}); }
void set_service_data(short w) { standin_record(__func__, {w}); }
void clrCc708SvcBuf(short w) { standin_record(__func__, {w}); }
void CcCcDecSelectChWrite(short channel, short on, short w) { standin_record(__func__, {channel, on, w}); }
void CcCcDecSelectSysWrite(short format, short w) { standin_record(__func__, {format, w}); }
void InterruptCc(short w) { standin_record(__func__, {w}); }
void InterruptCc708(short w) { standin_record(__func__, {w}); }
