/*
 * Declares free functions that return nothing, so a caller has no result to test. A window and a
 * slot are both passed as a plain short, so the compiler cannot catch a mix-up. Format detection
 * passes the link format to Sdi2Dual_3g, then applies the per-link configuration through
 * chk_display and the audio and eye selects through set_fmt_change.
 */
#pragma once
// SDI board control: set-up of all units, the per-window selects, embedded
// audio routing and the error detectors of each unit, from the parameter
// store. Window operations take a display window 0..3, input operations a
// slot 0..3.

#include <cstdint>

void Sdi2Init(void);
void Sdi2BoardVersion(short inputNo);
void Sdi2BuffEna(short inputNo);
void Sdi2BuffDis(short inputNo);
void Sdi2AbErrorClear(short window, short type);
// Detection passes 0 for a single link, 1 for a dual link, 2 for a 2048-sample dual link, 3 for a
// 3G link and 4 for a 2048-sample 3G link.
void Sdi2Dual_3g(short inputNo, short linkFormat);
void Sdi2AbSelect(short inputNo, short data);
void Sdi2EyeSel(short window, short channel);
void Sdi2EyeSelSub(short window, short channel);
void Sdi2SdiSel(short window, short channel);
void Sdi2AuckSelA(short window, short data);
void Sdi2AuckSelB(short window, short data);
void Sdi2Audio(short window, short channel);
void Sdi2AudioInput(short inputNo, short channel);
void Sdi2AudioOutput(short inputNo);
void Sdi2AudioLevel(short window, short value);
void Sdi2AudioMute(short window, short value);

void Sdi2ConfigSet(short inputNo);
// chk_display calls the _A form for link 0 and the _B form for link 1, and both for link formats 1
// and 2, where the two links carry one picture.
void Sdi2ConfigSet_A(short inputNo);
void Sdi2ConfigSet_B(short inputNo);
void Sdi2GamutA(short inputNo, short area);
void Sdi2CompGamutA(short inputNo, short area);
void Sdi2GamutB(short inputNo, short area);
void Sdi2CompGamutB(short inputNo, short area);
void Sdi2GamutDura(short inputNo, short frames);
void Sdi2CompGamutDura(short inputNo, short frames);
void Sdi2FreezeUpperA(short inputNo, short area);
void Sdi2FreezeLowerA(short inputNo, short area);
void Sdi2FreezeLeftA(short inputNo, short area);
void Sdi2FreezeRightA(short inputNo, short area);
void Sdi2FreezeUpperB(short inputNo, short area);
void Sdi2FreezeLowerB(short inputNo, short area);
void Sdi2FreezeLeftB(short inputNo, short area);
void Sdi2FreezeRightB(short inputNo, short area);
void Sdi2FreezeDura(short inputNo, short frames);
void Sdi2Black(short inputNo, short level);
void Sdi2BlackAreaA(short inputNo, short area);
void Sdi2BlackAreaB(short inputNo, short area);
void Sdi2BlackDura(short inputNo, short frames);
void Sdi2Filter(short inputNo, short setting);
void Sdi2_Y_LevelUpper(short inputNo, short mv);
void Sdi2_Y_LevelLower(short inputNo, short mv);
void Sdi2_C_LevelUpper(short inputNo, short mv);
void Sdi2_C_LevelLower(short inputNo, short mv);
void Sdi2TimecodeAB(short inputNo, short source);
void Sdi2Error(short inputNo);
void Sdi2CmSelect(short inputNo);
