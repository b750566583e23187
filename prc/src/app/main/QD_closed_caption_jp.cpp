#include "QD_closed_caption_jp.h"

#include "c_core_act1_sdi_standin.h"

// Placeholder until this area is built (docs/pending.md).
void CcJpInit(void) {}
void CcJpInitSub(short w) { standin_record(__func__, {w}); }
