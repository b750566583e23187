#pragma once
// Error detection of every input and link.

void StatusErrorInit(void);
void interval300ms(void);
void StatusErrorCheck(void);
void StatusErrorClearAll(void);
void PictureCsLogInit(void);
void CmDataFlagClear(void);
void StatusNetQ_ErrorClear(void);
void StatusNetQstatus_ErrorClear(void);
void PictureCsLogClear(void);
