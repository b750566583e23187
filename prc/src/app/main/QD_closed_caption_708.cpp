#include "QD_closed_caption_708.h"

// Placeholder until this area is built (docs/pending.md).
void cc708_init(void) {}
