#pragma once
// Composite input units: the parameter handlers of the composite settings
// (declared with every handler in c_core_act_handlers.h) and the unit's
// driver.

#include "c_core_act4_cs_sub1.h"
