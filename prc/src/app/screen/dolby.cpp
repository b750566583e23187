// The Dolby decode form (form 23); its constructor, languageChange() and
// pair slots are generated from dolby_form.txt.

#include "dolby.h"

#include <QCheckBox>

namespace {

// `audDolby` of each mode box, in the boxes' order.
const int16_t MODE_VALUES[] = {1, 0, 2};
// Positions in both Modes() and MODE_VALUES, which must keep the same order: MODE_E is 1, and
// MODE_VALUES[1] is 0, the record's value for Dolby-E.
enum { MODE_OFF, MODE_E, MODE_DIGITAL };

} // namespace

std::vector<QCheckBox *> DOLBY::Groups() const
{
    return {checkDolbyGroup0, checkDolbyGroup1, checkDolbyGroup2, checkDolbyGroup3,
            checkDolbyGroup4, checkDolbyGroup5, checkDolbyGroup6, checkDolbyGroup7};
}

void DOLBY::Mode(int k)
{
    Exclusive(Modes(), k);
    for (QCheckBox *b : Groups())
        b->setEnabled(k != MODE_OFF);
}

void DOLBY::SlotModuleOff() { Mode(MODE_OFF); }
void DOLBY::SlotModuleE() { Mode(MODE_E); }
void DOLBY::SlotModuleDigital() { Mode(MODE_DIGITAL); }

void DOLBY::disableAll()
{
    for (QCheckBox *b : Modes())
        b->setEnabled(false);
    for (QCheckBox *b : Groups())
        b->setEnabled(false);
}

void DOLBY::FlagInit(T_AUDIO tAudioD)
{
    checkDolbyOff->setFocus();
    Mode(tAudioD.audDolby == 1 ? MODE_OFF : tAudioD.audDolby == 0 ? MODE_E : MODE_DIGITAL);
    // The cast makes a negative group large: -1 becomes 65535 and so picks box 7, like any other
    // value above 6.
    const uint16_t group = static_cast<uint16_t>(tAudioD.audDolbyGroup);
    Exclusive(Groups(), group <= 6 ? group : 7);
}

T_AUDIO DOLBY::FlagExec(T_AUDIO audio)
{
    const int mode = LastChecked(Modes(), -1);
    // The fallback of -1 must not index MODE_VALUES.
    if (mode >= 0)
        audio.audDolby = MODE_VALUES[mode];
    // The stored group is the box's position itself, so it needs no table.
    audio.audDolbyGroup = int16_t(LastChecked(Groups(), audio.audDolbyGroup));
    return audio;
}
