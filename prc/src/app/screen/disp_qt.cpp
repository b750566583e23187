#include "disp_qt.h"

// Static storage: every non-text field starts at zero.
T_DISP_QT tDispQt;
