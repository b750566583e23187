#pragma once
// The source-ID text that an SDI unit takes from each link's ancillary
// data, copied per display window into the error table, where the display
// program reads it (a special-order feature).

struct T_DATA_ID;
extern T_DATA_ID *pDataId;

void InitKamAncData(void);
// On the display program's request (parameter 1177) for a window.
void GetKamAncData(short window);
void MakeKamAncData(short window, short inputNo, short inputCh);
