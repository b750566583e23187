#pragma once
// The web page's pictures: the half-size reductions of the screen picture
// and the work buffers they use. The operations themselves are declared in
// c_core_cap.h.

#include <cstddef>
#include <cstdint>

#include "c_core_cap_xga.h"

// Process-lifetime work buffers, never cleared between uses.
#define WEB_BASE_BYTES 0x300000u  // a whole-screen BMP or picture
#define WEB_HALF_BYTES 0x100000u  // a half-size BMP
extern uint8_t dst_org_base[WEB_BASE_BYTES];  // the web X grab
extern uint8_t dst_cap_base[WEB_BASE_BYTES];  // the stored capture "/tmp/cap_org.bmp"
extern uint8_t dst_org_sub[WEB_BASE_BYTES];   // the saved picture-memory image
extern uint8_t dst_org_web[WEB_HALF_BYTES];   // live half picture
extern uint8_t dst_xga_web[WEB_HALF_BYTES];   // screen half picture, then the refresh picture
extern uint8_t dst_cap_web[WEB_HALF_BYTES];   // capture half picture

// The half pictures, 512 x 384 from a 1024 x 768 source, each quadrant by
// the rules of its window: the picture memory's words (live), a 24-bit
// BMP's pixels of the stored capture, and of the X grab (screen).
void mkbmp_web(BMPSTAT *bmp);
void mkbmp_web_cap(BMPSTAT *bmp);
void mkbmp_web_base(BMPSTAT *bmp);
// Renews the status-picture links under "/var/www" by the active window's
// settings; false when a newer web key stopped it after the current link.
bool web_status_links(void);
