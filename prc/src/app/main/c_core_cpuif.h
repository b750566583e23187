#pragma once
// The CPU-interface board and the platform board's own registers: board ids,
// model switch, display control, XGA clock, persistence, output boards.

#include <cstdint>

// CPU-interface registers (direct bus addresses).
#define IIO_INPUT   0x400000u  // inputs, active low; FPGA configuration lines
#define IIO_ALARM   0x400002u  // alarm outputs
#define IIO_CONFIG  0x400004u  // FPGA and flash configuration register
#define IIO_DIP_SW  0x400006u  // model DIP switch

#define IIO_IN_NSTATUS   0x4000  // status line of the FPGA being configured
#define IIO_IN_CONF_DONE 0x2000  // its CONF_DONE line

// Platform registers (register image).
#define PLAT_ID        0x02
#define PLAT_SLOT_ID   0x04     // + 2 x slot index
#define PLAT_STATUS    0x10
#define PLAT_DISP_CTRL 0x14
#define PLAT_XGA_PLL   0x16
#define PLAT_PERSIST   0x90     // + 4 x position: first register, + 2 the second
#define PLAT_OUT_ENB   0x100
#define PLAT_SLOT_DIR  0x8002

#define PLAT_NOT_CONFIGURED 0xFFFF  // status while the platform FPGA is unconfigured

// A platform register (register image, 16 bits); 0 or -1.
int plat_read(uint32_t addr, uint32_t *v);
int plat_write(uint32_t addr, uint32_t v);
// Sets (`set`) or clears `bit` of the display control register.
int disp_ctrl_bit(uint32_t bit, bool set);
// The window shown at display position k (0..3) of the current layout.
int position_window(int k);

// The virtual id the rest of the system uses for a real board id.
int16_t c_core_virtual_id(int16_t real_id);

int c_core_inter_io_init(void);
int c_core_get_dip_sw(void);
int c_core_get_id_ver(void);
int c_core_plat_irq_enable(void);
int c_core_disp_wave_ctrl(int control);
int c_core_disp_wave_check(void);
int c_core_disp_menu_ctrl(int control);
int c_core_set_panel_key(short key_code, int flags = 0);
int c_core_init_xga_pll(void);
int c_core_init_persistence(void);
int c_core_ctrl_persistence(short select);
int c_core_ctrl_persistence_force_all_off(short select);
int c_core_pause_persistence(short control);
int c_core_output_board_init_sel(void);

// Writes the configuration register copy `iio_04_bak` whole; -1 on failure.
int c_core_iio_conf_write(void);
