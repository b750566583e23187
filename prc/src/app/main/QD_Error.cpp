#include "QD_Error.h"

// Placeholder until this area is built (docs/pending.md).
void StatusErrorInit(void) {}
void interval300ms(void) {}
void StatusErrorCheck(void) {}
void StatusErrorClearAll(void) {}
void PictureCsLogInit(void) {}
void CmDataFlagClear(void) {}
void StatusNetQ_ErrorClear(void) {}
void StatusNetQstatus_ErrorClear(void) {}
void PictureCsLogClear(void) {}
