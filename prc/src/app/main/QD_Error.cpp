#include "QD_Error.h"

#include <ctime>

#include "c_core.h"
#include "c_core_act1_sdi_standin.h"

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

// Placeholder until this area is built (docs/pending.md).
void StatusErrorInit(void) {}
void interval300ms(void) {}
void StatusErrorClearAll(void) {}
void PictureCsLogInit(void) {}
void CmDataFlagClear(void) {}
void StatusNetQ_ErrorClear(void) { standin_record(__func__); }
void StatusNetQstatus_ErrorClear(void) { standin_record(__func__); }
void PictureCsLogClear(void) { standin_record(__func__); }
