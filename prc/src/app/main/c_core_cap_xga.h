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

// The 54-byte header of a 24-bit BMP of Width x Height at Dst; sets Size to
// the file size and returns where the pixels go.
uint8_t *bmp_header(BMPSTAT *bmp);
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
// The overlay areas of the composition for a picture `width` pixels wide,
// bounds exclusive, rows counted from the bottom: the single and dual
// layouts' rows, the left and right columns, the quad layout's lower and
// upper rows.
struct ComposeBounds {
    int width;
    int single_y_start, single_y_end;
    int left_x_start, left_x_end, right_x_start, right_x_end;
    int lower_y_start, lower_y_end, upper_y_start, upper_y_end;
};
// The screen's own bounds and those of its half-size picture.
extern const ComposeBounds FULL_BOUNDS, HALF_BOUNDS;
// Composes the first `pixels` pixels of the grab with the picture by the
// window layout and the CIE windows.
void c_core_gen_xga_img_compose(uint8_t *pt_xga, const uint8_t *pt_org, long pixels);
// The same within bounds `b`; with `pt_cap` the picture is the sum of
// `pt_org` and `pt_cap` (the rules' second forms).
void c_core_gen_xga_img_compose_in(const ComposeBounds &b, uint8_t *pt_xga, const uint8_t *pt_org,
                                   const uint8_t *pt_cap, long pixels);
// "/tmp/cap_org.bmp", "/tmp/cap_mpx.bmp" and "/tmp/cap_org.bsg" of the held
// picture memory and the last grab. Returns 0, or -1 (every file as it was)
// when the picture memory was not read whole.
[[nodiscard]] int c_core_gen_xga_img(void);
