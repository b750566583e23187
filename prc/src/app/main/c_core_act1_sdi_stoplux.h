#pragma once
// The STOPLUX sample readout of the picture mode: the levels of the
// measuring point and of the reference point, read from the display
// board's data-dump memory, for the display program's f-stop readout.

#include <cstdint>

// Dual-link work record of one sample pair.
struct STOPLUX_DUAL_CALC_ST {
    int16_t a_y_f, a_y_l, a_c_f, a_c_l;  // link A: luminance and chroma words, even and odd sample
    int16_t b_y_f, b_y_l, b_c_f, b_c_l;  // link B
    int16_t y, cb, cr;                   // results
};
extern STOPLUX_DUAL_CALC_ST slux_calc;

// One refresh of a window in a STOPLUX picture mode.
void FstopPicture(short window);
// Dumps line nLine, reads the samples around nSample, then leaves the dump on
// nLineNew. 1, or -1 after a failure.
int getFstopDumpData(short window, short nSample, short nLine, short nLineNew);
int setFstop_act_sdi_com_dump_cnt(short window, short read, short nLine);
int getFstop_act_sdi_com_dump_read(short window, int mode, short sample_top);
void FstopDualLinkConv(short window, short sample);
