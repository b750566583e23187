#pragma once
// The text colours of the readouts and tables: indices of the character
// palette the text calls take (charaParam, charaScale).

const unsigned short WHITE = 15, RED = 16, GREEN = 17, CYAN = 18, YELLOW = 19, MAGENTA = 20, BLUE = 22, LIGHT_GREEN = 45;
