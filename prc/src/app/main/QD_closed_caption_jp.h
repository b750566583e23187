#pragma once
// ARIB caption decoding.

void CcJpInit(void);
void CcJpInitSub(short window);
