#pragma once
// Headphones and the AES/EBU output routing.

#include <cstdint>

void c_core_sel_aes_ebu_init(void);
int c_core_sel_aes_ebu(short display);
int c_core_sel_aes_ebu_body(short display_dummy, short slot_sdi);

void c_core_phone_init(int vol);
void c_core_phone_set_volume(int vol);
// Headphone source and channel group; `slot_aes` 99 switches them off.
int c_core_phone_set_output_select_body(short display, short slot_aes, short ch_group);
int c_core_phone_set_output_select_a_body(short display, short slot_aes, short ch_group);

int phone_read_reg(uint32_t address, uint16_t *data);
int phone_write_reg(uint32_t address, uint16_t data);
void phone_write_dac_serial(uint16_t data);

// The second model's headphone stage. A write waits for the stage to be
// idle; -1 when it stays busy.
int kt6210_write_phone(uint32_t adrs, uint16_t param);
void kt6210_set_reg_plat_phone_power(uint16_t v);
void kt6210_set_reg_plat_phone_output(uint16_t v);
void kt6210_set_reg_plat_phone_ctrl0(uint16_t v);
void kt6210_set_reg_plat_phone_ctrl1(uint16_t v);
void kt6210_set_reg_plat_phone_ctrl2(uint16_t v);
void kt6210_set_reg_plat_phone_att(uint16_t l_att, uint16_t r_att);
void kt6210_set_phone_mute_on(void);
void kt6210_set_phone_mute_off(void);
