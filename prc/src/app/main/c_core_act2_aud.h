#pragma once
// Audio measurement control of the digital audio units.

int act_aes_init(int init_mode);
// The configured board type of input slot 0..3; 63 for slot -1, 0 for any other.
short c_core_act_aud_get_id(int inputNo);
