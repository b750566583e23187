#pragma once
// The edition of the instrument: which special-order behaviours it runs.

#define SO_SELECT_FILE "/mnt/pst/so_select"
#define SO_SELECT_ONLY_FILE "/mnt/pst/.only"   // present: the SD-only edition 4

extern int soSelectNo;

void InitSoSelect(void);
void SoSelectRead(void);
unsigned char GetSoSelect(void);
