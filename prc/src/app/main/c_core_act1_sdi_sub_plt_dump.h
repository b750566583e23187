#pragma once
// The data dump of a window: the line request to the display board and the
// block reads of the captured line's Y and chroma samples into the register
// image, where the display program's dump page reads them. Each returns 0,
// or -1 after its line at the first failure.

// The window's line request; `read` 1 holds the line while it is read.
int c_core_act_sdi_com_dump_cnt(short window, short read);
// The dumped line's samples; `for_file` the whole line now, whatever an
// earlier read of the window left.
int c_core_act_sdi_com_dump_read(short window, bool for_file);
// One data-dump interval of a window on the dump page.
int c_core_act_sdi_get_data_dump(short window);
// The frame capture's two steps for a window in FRM_CAP dump mode.
int c_core_act_sdi_set_data_dump_line_number(short window);
int c_core_act_sdi_get_data_dump_frmcap(short window, int mode);
