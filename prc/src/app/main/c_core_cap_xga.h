#pragma once
// The screen picture of a capture: the BMP writer and reader of the picture
// memory's words, and the composition of the X screen grab with the picture
// memory into the capture files in "/tmp".

#include <cstddef>
#include <cstdint>

// A picture job of `mkbmp` and `mkraw`.
struct BMPSTAT {
    uint16_t Width, Height;
    uint16_t Color;  // bits per pixel written into the header
    uint32_t Size;   // out (mkbmp): the size of the BMP written
    uint8_t *Src;    // mkbmp: the first picture word; mkraw: the first pixel byte of the BMP
    uint8_t *Dst;    // mkbmp: the whole BMP; mkraw: the first picture word
};

#define BMP_HEADER_BYTES 54
// A BMP of the whole 1024 x 768 screen, and the BSG that follows it with the
// settings record.
#define XGA_BMP_BYTES (BMP_HEADER_BYTES + 1024 * 768 * 3)

// Picture words (red, green, blue, 0; rows from the top) to a bottom-up
// 24-bit BMP with its 54-byte header.
void mkbmp(BMPSTAT *bmp);
// BMP pixels back to picture words; then the settings record of the
// `tail_len` bytes behind the pixels is applied (none when 0). Returns 0.
int mkraw(BMPSTAT *bmp, size_t tail_len);

// Pixel rules on pixel i of 24-bit pictures (blue, green, red): the grab
// `pt_xga` takes the picture `pt_org` (and the second picture `pt_cap`).
void c_core_gen_xga_img_normal(uint8_t *pt_xga, const uint8_t *pt_org, long i);
void c_core_gen_xga_img_overlay(uint8_t *pt_xga, const uint8_t *pt_org, long i);
void c_core_gen_xga_img_wave(uint8_t *pt_xga, const uint8_t *pt_org, long i);
void c_core_gen_xga_img_normal2(uint8_t *pt_xga, const uint8_t *pt_org, const uint8_t *pt_cap, long i);
void c_core_gen_xga_img_overlay2(uint8_t *pt_xga, const uint8_t *pt_org, const uint8_t *pt_cap, long i);
void c_core_gen_xga_img_wave2(uint8_t *pt_xga, const uint8_t *pt_org, const uint8_t *pt_cap, long i);

// Bit w set when window w shows the CIE chromaticity display of an SDI input.
int cieDisp(void);
// Composes the first `pixels` pixels of the grab with the picture by the
// window layout and the CIE windows.
void c_core_gen_xga_img_compose(uint8_t *pt_xga, const uint8_t *pt_org, long pixels);
// "/tmp/cap_org.bmp", "/tmp/cap_mpx.bmp" and "/tmp/cap_org.bsg" of the held
// picture memory and the last grab. Returns 0.
int c_core_gen_xga_img(void);
