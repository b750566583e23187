#pragma once
// CEA-608 caption decoding.

void CcRegInit(short window);
void CcMapCcMemoryInit(short window);
