#include "QD_Error.h"

#include <ctime>

#include "QD_SoSelect.h"
#include "c_core.h"
#include "c_core_act1_sdi.h"
#include "c_core_act2_aud.h"
#include "calib_data.h"
#include "c_core_act1_sdi_standin.h"

// The interval check does not publish the packet flags yet: no packet.
uint16_t flagAncPkt1_B39[4][2];

// Of the interval error check only the count of seconds without panel
// activity, which the display auto-off needs, is built yet.
void StatusErrorCheck(void)
{
    static time_t last_second;
    const time_t now = time(nullptr);
    if (now != last_second) {
        last_second = now;
        manage.lcd_auto_off_counter++;
    }
}

// Every 304 ms: the live temperature and cable-length readings of one SDI
// unit, slots in turn; the field-frequency pass in editions 9 and 15.
void interval300ms(void)
{
    static short slot;
    T_DEBUG *d = reinterpret_cast<T_DEBUG *>(manage.shmaddr_cal);
    if (d && c_core_act_aud_get_id(slot) == BOARD_SDI) {
        T_AD_DATA &ad = d->tAdData[slot];
        ad.temp = p_cal_temp(slot);
        ad.adHdCli[0] = p_cal_ach_hd_cli(slot);
        ad.adSdCli[0] = p_cal_ach_sd_cli(slot);
        ad.adHdCli[1] = p_cal_bch_hd_cli(slot);
        ad.adSdCli[1] = p_cal_bch_sd_cli(slot);
    }
    slot = (short)((slot + 1) % 4);
    if (GetSoSelect() == 9 || GetSoSelect() == 15)
        SoMirelFreqDetectMake();
}

// Placeholder until this area is built (docs/pending.md).
void StatusErrorInit(void) {}
void StatusErrorClearAll(void) {}
void PictureCsLogInit(void) {}
void CmDataFlagClear(void) {}
void StatusNetQ_ErrorClear(void) { standin_record(__func__); }
void StatusNetQstatus_ErrorClear(void) { standin_record(__func__); }
void PictureCsLogClear(void) { standin_record(__func__); }
