#include "QD_closed_caption_jp.h"

// Placeholder until this area is built (docs/pending.md).
void CcJpInit(void) {}
void CcJpInitSub(short) {}
