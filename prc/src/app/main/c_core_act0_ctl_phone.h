#pragma once
// Headphones and the AES/EBU output routing.

void c_core_phone_init(int vol);
void c_core_sel_aes_ebu_init(void);
void c_core_sel_aes_ebu(short window);
