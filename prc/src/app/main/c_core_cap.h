#pragma once
// Capture and USB media.

#include "msg_records.h"

int interpret_usbmem(USBMEM_MSG_ST *msg);
int interpret_usbfile(USBFILE_MSG_ST *msg);
// Capture start state (hardware initialisation and reset): the display live,
// no frame held.
void c_core_cap_init(void);
void c_core_cap_frm_error_capture_init(void);
void c_core_cap_frm_init_check(short slot);
// Per slot and link: a frame has been captured.
extern int cap_frm_cap_done[4][2];
// Per slot and link: the frame memory plays its frame out.
extern int cap_frm_output[4][2];

// Platform registers of the capture engine and the hold state.
#define CAP_STATUS      0x10   // bits 8, 12, 14 busy; bit 13 capture complete
#define CAP_CTRL        0x12   // hold state, re-arm, capture request and acknowledge
#define CAP_DIR         0x20   // bit 8: picture memory written by the host
#define CAP_WIN_MODE    0x70   // + 4 x position
#define CAP_WIN_LEVEL   0x72   // + 4 x position
#define CAP_SELECT      0x80
#define CAP_REQUEST     0x2000
#define CAP_ACK         0x4000
#define CAP_LEVEL_LIVE  0x444
#define CAP_LEVEL_TAKE  0x400  // a window while it is being captured

// The XGA picture memory on the bus, 1024 x 768 words of 4 bytes.
#define XGA_MEMORY      0x6000000u
#define XGA_BYTES       0x300000u
#define XGA_WIDTH       1024
#define XGA_HEIGHT      768

// Waits until the capture engine is idle and re-arms it.
int c_core_cap_check(void);
int c_core_capture(void);
// One capture: 0 ordinary, 1 for the frame data dump, 2 remote or
// maintenance capture that composes the screen files.
int c_core_capture_sub(int mode);
// The X screen grab into "/tmp/cap_xga.bmp".
int c_core_capture_base(void);
// Sets the hold state; `force_mode` non-zero shows every window live.
// The web page's pictures: its status pictures and screen snapshot, and the
// full-screen picture (`wave_check` as c_core_disp_wave_check gives it).
int c_core_cap_web(void);
int c_core_gen_xga_img_web_get_xga(int wave_check);
int c_core_cap_disp(int force_mode);
// The XGA picture memory to and from the segment ext_image.
int c_core_cap_read_xga_img(void);
int c_core_cap_write_xga_img(void);
int c_core_cap_usbmem_read(void);
int c_core_cap_usbmem_write(void);
// The maintenance transfers under the name in COMM_ST.capName: the screen to
// USB memory, the frame memory to a USB file, and the file back into it.
int c_core_cap_usbmem_write_dbg(void);
int c_core_cap_frm_usbmem_write_dbg(void);
int c_core_cap_frm_usbmem_read_dbg(void);
int c_core_cap_flm_pre(short window);
int c_core_cap_flm_post(short window);
// The post step of a knob-driven display setting.
int c_core_cap_flm_post_fd(short window, GUI_MSG_UNI *paramp);
int c_core_cap_frm_norm(short window);
// Window w's frame memory plays its frame out (1) or records again (0).
int c_core_cap_frm_out(short window, int mode);
void c_core_cap_frm_make_valid(short slot, short ch);
int c_core_cap_frm_set_error_capture(short slot, short ch);
int c_core_cap_frm_clear_error_capture(short slot, short ch);
int c_core_cap_frm_norm_error_capture(short slot, short ch);
int c_core_cap_frm_end_interval_error_capture(short slot, short ch);
// The web picture of the last capture.
int c_core_gen_xga_img_sub(void);
int info_usbmem(void);
