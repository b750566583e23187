#pragma once
// CEA-708 caption decoding.

void cc708_init(void);
