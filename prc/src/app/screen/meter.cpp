// The audio meter level form (form 19); its constructor and languageChange()
// are generated from meter_form.txt.

#include "meter.h"

namespace {

// Only setData applies these limits; a level loaded by FlagInit is stored and shown even when it
// lies outside them.
const int LEVEL_MIN = -400, LEVEL_MAX = 0;  // 0.1 dBFS

QString LevelText(short v) { return QString::asprintf("%2.1f", v / 10.0); }

} // namespace

void METER::FlagInit(T_AUDIO audio)
{
    select = NO_FIELD;
    // The order must match the cases in setData, where select 0 edits OVER, 1 WARNING and 2 REF.
    editList = {lineOverFlowLevel, lineWarningLevel, lineRefLevel};
    editCount = 3;
    // The focus goes to the OVER line before SlotSelect runs, because the selection follows the
    // focus.
    lineOverFlowLevel->setFocus();
    SlotSelect();
    SlotSetRefLevel(audio.audLevRefLevel);
    SlotSetWarningLevel(audio.audLevWarningLevel);
    SlotSetOverFlowLevel(audio.audLevOverflowLevel);
}

T_AUDIO METER::FlagExec(T_AUDIO audio)
{
    audio.audLevRefLevel = refLevel;
    audio.audLevWarningLevel = warningLevel;
    audio.audLevOverflowLevel = overFlowLevel;
    return audio;
}

void METER::setData(short delta)
{
    struct Case {
        int16_t *value;
        void (METER::*set)(short);
    };
    // Each row pairs a level with its setter, so the clamped result is stored and its text
    // refreshed in one call.
    const Case cases[] = {{&overFlowLevel, &METER::SlotSetOverFlowLevel},
                          {&warningLevel, &METER::SlotSetWarningLevel},
                          {&refLevel, &METER::SlotSetRefLevel}};
    if (select < 0 || select >= 3)
        return;
    const Case &c = cases[select];
    // One detent is 0.1 dB: at -5 a delta of 10 gives 5, which is cut to 0 and shown as 0.0.
    short v = short(*c.value + delta);
    if (v > LEVEL_MAX)
        v = LEVEL_MAX;
    if (v < LEVEL_MIN)
        v = LEVEL_MIN;
    (this->*c.set)(v);
}

void METER::SlotSetRefLevel(short v)
{
    refLevel = v;
    lineRefLevel->setText(LevelText(v));
}

void METER::SlotSetWarningLevel(short v)
{
    warningLevel = v;
    lineWarningLevel->setText(LevelText(v));
}

void METER::SlotSetOverFlowLevel(short v)
{
    overFlowLevel = v;
    lineOverFlowLevel->setText(LevelText(v));
}
