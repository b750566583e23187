#pragma once
// Common registers of the display processor.

int c_core_act_sdi_com_extref_60p(void);
