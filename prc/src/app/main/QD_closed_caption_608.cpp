#include "QD_closed_caption_608.h"

// Placeholder until this area is built (docs/pending.md).
void CcRegInit(short) {}
void CcMapCcMemoryInit(short) {}
