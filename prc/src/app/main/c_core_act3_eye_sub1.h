#pragma once
// Board-type lookups that the eye, composite and output units ask.

// The configured board type of position 0..5; 63 for -1, 0 for any other.
short GetGeneralIdSub(short slot);
// The detected board type of position 0..5; 63 for -1, 0 for any other.
short GetIdSub(short slot);
// 1 when any input slot holds a detected board of the given type.
int GetRealIdSearchInputSlot(int boardId);
// The lowest input slot of the configured type, -1 for none.
short GetGeneralIdSlot(short type);
// The signal class of the window's input for the 3G eye unit: 0 no signal
// (or an unknown link format), 1 SD, 2 HD, 3 3G.
short chk_3g_sdi_fmt(short window);
