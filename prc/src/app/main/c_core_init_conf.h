#pragma once
// Board configuration loading: the FPGAs of every board by passive serial
// configuration, the DSP programs of the eye and audio boards, the platform's
// configuration flash, the bridge's sub-CPU firmware.

#include <cstdint>
#include <cstdio>

// Configuration numbers: the target of a load and the bus address of its data.
#define CONF_NO_FLASH  0x1000300
#define CONF_NO_SLOT1  0x1000C00
#define CONF_NO_SLOT2  0x1000B00
#define CONF_NO_SLOT3  0x1000A00
#define CONF_NO_SLOT4  0x1000900
#define CONF_NO_SLOT5  0x1000800
#define CONF_NO_SLOT6  0x1000700
#define CONF_NO_U101   0x1000D00
#define CONF_NO_U201   0x1000E00

#define CONF_STAGING_SIZE 0x100000u  // bytes of `altera_conf` behind its header
#define FLASH_SIZE        0x100000u  // the platform's serial configuration flash
#define DSP_OFFSET_NONE   0xFFFFFFFFu

int c_core_conf_fpga_ps(void);
int c_core_altera_conf(int config_number, short board_id);
// The image or program file opened for reading, or -1 when there is none.
int c_core_altera_file_sel(unsigned short slot_number, short board_id);
int c_core_kt6210_slot_direct(short slot, short direct);
int c_core_dsp_conf(int config_number, short board_id);
int c_core_dsp_file_sel(short board_id);
uint32_t c_core_dsp_conf_get_offset(int config_number);
void c_core_dsp_conf_audio(int config_number, short board_id);
int c_core_dsp_conf_audio_normal(int config_number, short board_id);
int c_core_dsp_conf_audio_loudness(int config_number, short board_id);
int c_core_dsp_conf_audio_sub(int config_number, short board_id, int fd, short dsp);
int c_core_audio_dsp_hpi_write(unsigned long add, unsigned long add_offset, unsigned long data);
int c_core_dsp_conf_print_mode(void);
int SRunner(int config_number);
unsigned char chg_sb(unsigned char pData);
int c_core_sub_cpu_conf(void);
int c_core_read_version_phone_cpld(void);
int c_core_nsleep(unsigned long nano_sec);

// The fixed waits of the start-up that are told in seconds. One second lasts
// C_CORE_SECOND_MS milliseconds of the environment (1000 when unset), so that
// tests can run the long paths (flash erase, platform wait) quickly.
void c_core_sleep(unsigned int seconds);
