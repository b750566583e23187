#pragma once
// Capture and USB media.

#include <cstdint>
#include <cstdio>
#include <string>

#include "msg_records.h"

int interpret_usbmem(USBMEM_MSG_ST *msg);
int interpret_usbfile(USBFILE_MSG_ST *msg);
// Starts the outside USB file helper (its request queue emptied first).
void c_core_cap_usbfile_start(void);
// The watch of the helper, after every message and when a child ended: one
// that was killed, or lets a request go unanswered for its bound, fails the
// store or recall in progress (`capDone` 2) and is started again.
void c_core_cap_usbfile_watch(void);

// ---- USB memory and capture file transfer ---------------------------------

// The first four fields of the data line of a `df` listing: device, size,
// used, available.
extern char usbmem_str[4][256];
// Reads those fields from an open listing; 0, or -1 when it ends first.
int parse(FILE *fp);
// The date name (14 digits, year to second) of the file that the
// "ls --full-time" listing `src` shows, into `dst` (at least 15 bytes); 0 or -1.
int c_core_cap_get_file_date(const char *src, char *dst);
// COMM_ST.capName when it is one plain file name: not empty, no "/", not
// "." or "..", no control character; else prints the refusal and false.
bool plain_cap_name(std::string &name);
// Capture start state (hardware initialisation and reset): the display live,
// no frame held.
void c_core_cap_init(void);

// ---- the frame-capture memory of the SDI input units ----------------------

// Per slot and link: the memory answered the presence check.
extern int cap_frm_init_stat[4][2];
// Per slot and link: the memory holds a frame this program took or wrote.
extern int cap_frm_cap_done[4][2];
// Per slot and link: the frame memory plays its frame out in this capture.
extern int cap_frm_output[4][2];
// Per slot and link: the format code of the stored frame (format word in
// bits 0-11, scan setting in bits 12-13, 3G level in bits 14-15).
extern uint16_t cap_frm_ft[4][2];

// Presence check of both link memories of a slot; resets its bookkeeping.
void c_core_cap_frm_init_check(int slot);
// The prepare sequence before any access, for a window's slot and link or,
// silent, for a slot and link given directly.
int c_core_cap_frm_check(short window);
int c_core_cap_frm_check_error_capture(int slot, int ch);
// Arms a single-shot capture of the window's slot and link and waits for it.
int c_core_cap_frm_norm(short window);
// Mode 1 plays the window's stored frame out; any other mode switches the
// memory back.
int c_core_cap_frm_out(short window, int mode);
// Recomputes COMM_ST.frmCapStoreEnable of a slot and link.
void c_core_cap_frm_make_valid(int slot, int ch);
// The PsF test: *result 0 where the format word cannot tell interlace from
// PsF, else 1. Both return 0.
int c_core_cap_i_psf_chk_slot(int slot, int ch, int *result);
int c_core_cap_i_psf_chk_win(short window, int *result);
// Maintenance copies of the remote commands FCW (a frame file of the USB
// memory into the memory) and FCR (the memory into a frame file there),
// named by COMM_ST.capName.
int c_core_cap_frm_usbmem_read_dbg(void);
int c_core_cap_frm_usbmem_write_dbg(void);

// The bus offset of a link's register block and the block a slot and link
// use (link A's for every linked format).
uint32_t frm_link_block(uint32_t slot_base, int link);
uint32_t frm_reg_set(int slot, int ch, uint32_t slot_base);
// A linked format: any non-zero linkFormat of the slot.
bool frm_linked(int slot);
// The bytes a frame buffer holds: 32 MiB, one link or two of 16 MiB.
#define FRM_BUFFER_BYTES 0x2000000u
#define FRM_CHUNK_BYTES 4096u
// Outcomes of the chunked read-out and write-in.
enum FrmMove { FRM_MOVED, FRM_REG_FAILED, FRM_BLOCK_FAILED, FRM_NOT_READY, FRM_TOO_LONG };
// Whether one link's frame of `cap_length` bytes fits the frame buffer in
// whole chunks (a linked format, two of them).
bool frm_length_fits(uint32_t cap_length, bool linked);
// Reads the stored frame of a slot and link into `buf` (FRM_BUFFER_BYTES),
// after the prepare sequence; `*cap_length` is one link's length.
FrmMove frm_read_out(int slot, int ch, uint32_t slot_base, uint8_t *buf, uint32_t *cap_length);
// Writes `cap_length` bytes a link from `buf` into the memory.
FrmMove frm_write_in(int slot, int ch, uint32_t slot_base, const uint8_t *buf, uint32_t cap_length);
// Records the frame now in the memory as taken: capture done and its
// format code; `psf` is the PsF test's result.
void frm_record(int slot, int ch, int psf);

// ---- capture on error ---------------------------------------------------------

void c_core_cap_frm_error_capture_init(void);
int c_core_cap_frm_set_error_capture(int slot, int ch);
int c_core_cap_frm_clear_error_capture(int slot, int ch);
// One poll: 0 while no error frame has been taken, 1 once one has.
int c_core_cap_frm_end_interval_error_capture(int slot, int ch);
// Keeps the error frame the board took.
int c_core_cap_frm_norm_error_capture(short slot, short ch);
// The link's bit of the error-capture mode register from frmErrorCapture.
void c_core_cap_frm_error_mode_enable(short slot, short ch);

// ---- the frame files ------------------------------------------------------------

// The active window's stored frame into "/tmp/cap_frm.frm", ".dpx" and ".tif".
int c_core_cap_frm_read(void);
// "/tmp/cap_frm.frm" back into the active window's memory.
int c_core_cap_frm_write(void);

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

// COMM_ST.frmCapStoreEnable of the window's slot and link (1 for a window
// without a valid one): 0 while a stored frame matches its input.
int c_core_cap_store_enable(int window);
// Waits until the capture engine is idle and re-arms it.
int c_core_cap_check(void);
int c_core_capture(void);
// One capture: 0 ordinary, 1 for the frame data dump, 2 remote or
// maintenance capture that composes the screen files.
int c_core_capture_sub(int mode);
// The X screen grab into "/tmp/cap_xga.bmp".
int c_core_capture_base(void);
// One run of the grabber `tool` (ImageMagick's import) over the X display
// into a 24-bit BMP renamed into place as `file`; whether it ran well and
// `file` can be read.
bool c_core_cap_grab(const char *tool, const char *file);
// The windows in the capturing state (mode bits 0, 1 and 9 cleared, level
// 0x400) and the capture select 0; -1 when an access fails.
int c_core_cap_take_windows(void);
// The capture request, its completion within 500 polls and the
// acknowledge; -1 with *failure the line to print (nullptr after a time-out).
int c_core_cap_request(const char **failure);
// Sets the hold state; `force_mode` non-zero shows every window live.
int c_core_cap_disp(int force_mode);
// The XGA picture memory to and from the segment ext_image.
[[nodiscard]] int c_core_cap_read_xga_img(void);
[[nodiscard]] int c_core_cap_write_xga_img(void);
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
int info_usbmem(void);

// ---- the web page's pictures (c_core_cap_web.cpp) -----------------------------------

// The refresh after an answered web key: the status-picture links under
// "/var/www", the screen picture "/tmp/cap_web.jpg" and the flag
// "/tmp/web_flag". -1 when the picture failed.
int c_core_cap_web(void);
// The 512 x 384 screen picture "/tmp/cap_mpx_web.bmp" under the freeze;
// `type` is c_core_disp_wave_check's result. 0 also when a newer web key
// cut it short.
int c_core_capture_sub_web(int type);
// The web grab "/tmp/cap_xga_web.bmp" (an older one removed first); 0 when
// the grab ran well.
int c_core_capture_base_web(void);
// The three half pictures composed into the screen picture.
int c_core_gen_xga_img_web(int type);
// The full-screen picture linked as "/var/www/H0_00000000000000.jpg" and the
// flag "/tmp/web_flag_cap"; 0 when it was made (`type` is not used). A
// picture memory not read whole makes no picture: the flag stays absent and
// the previous picture linked.
int c_core_gen_xga_img_web_get_xga(int type);
// The picture memory as "/tmp/cap_org.bmp" (the stored picture of the web
// pictures); -1, the file as it was, when it was not read whole.
int c_core_gen_xga_img_sub(void);
