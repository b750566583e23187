#pragma once
// SDI input units.

#include "c_core_act1_sdi_3g.h"
#include "c_core_act1_sdi_afd.h"
#include "c_core_act1_sdi_anc.h"
#include "c_core_act1_sdi_cal.h"
#include "c_core_act1_sdi_ctl.h"
#include "c_core_act1_sdi_det.h"
#include "c_core_act1_sdi_det3g.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act1_sdi_freq.h"
#include "c_core_act1_sdi_gamut.h"
#include "c_core_act1_sdi_lip.h"
#include "c_core_act1_sdi_qvb.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act1_sdi_sub1.h"

