// The digital-audio error form (form 20); its constructor and
// languageChange() are generated from audio_error_form.txt.

#include "audio_error.h"

#include <QCheckBox>
#include <QLabel>

#include "last_memory_values.h"

namespace {

const short CLIP_MIN = 1, CLIP_MAX = 100;    // samples
const short MUTE_MIN = 1, MUTE_MAX = 5000;   // ms

short Clamp(int v, short lo, short hi) { return short(v > hi ? hi : v < lo ? lo : v); }

} // namespace

void AUDIO_ERROR::Pair(QCheckBox *checked, QCheckBox *unchecked, QWidget *field, bool enable)
{
    checked->setChecked(true);
    unchecked->setChecked(false);
    if (field)
        field->setEnabled(enable);
}

void AUDIO_ERROR::FlagInit(T_BOARD_ID boardId, T_AUDIO_CONFIG c, short slot, short)
{
    select = NO_FIELD;
    tagData = slot;
    editList = {lineClipData, lineMuteData, lineLoudnessData};
    editCount = 3;
    const bool known = slot >= 0 && slot < int(sizeof boardId.idSlot / sizeof boardId.idSlot[0]);
    const bool aes40 = known && (boardId.idSlot[slot] & 0x3f) == BOARD_AUDIO;
    textTitle1->setText(QString::asprintf("UNIT%d : %s DIGITAL AUDIO UNIT", slot + 1, aes40 ? "KT34SER40" : "KT34SER40A"));
    checkExtbncInput->setFocus();
    SlotSelect();
    c.extBnc != 0 ? SlotExtbncOutput() : SlotExtbncInput();
    struct Detection {
        int16_t value;
        void (AUDIO_ERROR::*on)();
        void (AUDIO_ERROR::*off)();
    };
    const Detection detections[] = {
        {c.errLevelOver, &AUDIO_ERROR::SlotLevelOn, &AUDIO_ERROR::SlotLevelOff},
        {c.errClip, &AUDIO_ERROR::SlotClipOn, &AUDIO_ERROR::SlotClipOff},
        {c.errMute, &AUDIO_ERROR::SlotMuteOn, &AUDIO_ERROR::SlotMuteOff},
        {c.errParityError, &AUDIO_ERROR::SlotParityOn, &AUDIO_ERROR::SlotParityOff},
        {c.errVaridityError, &AUDIO_ERROR::SlotVaridityOn, &AUDIO_ERROR::SlotVaridityOff},
        {c.errCrcError, &AUDIO_ERROR::SlotCrcOn, &AUDIO_ERROR::SlotCrcOff},
        {c.errCodeViolation, &AUDIO_ERROR::SlotCodeOn, &AUDIO_ERROR::SlotCodeOff},
        {c.errLoud, &AUDIO_ERROR::SlotLoudnessOn, &AUDIO_ERROR::SlotLoudnessOff},
    };
    for (const Detection &d : detections)
        (this->*(d.value != 0 ? d.off : d.on))();
    SlotSetClipData(c.audClipData);
    SlotSetMuteData(c.audMuteData);
    hideObj();
}

T_AUDIO_CONFIG AUDIO_ERROR::FlagExec(T_AUDIO_CONFIG c)
{
    struct Field {
        int16_t *value;
        QCheckBox *zero, *one;  // the box that stands for 0, for 1
    };
    const Field fields[] = {
        {&c.extBnc, checkExtbncInput, checkExtbncOutput},
        {&c.errLevelOver, checkLevelOn, checkLevelOff},
        {&c.errClip, checkClipOn, checkClipOff},
        {&c.errMute, checkMuteOn, checkMuteOff},
        {&c.errParityError, checkParityOn, checkParityOff},
        {&c.errVaridityError, checkVaridityOn, checkVaridityOff},
        {&c.errCrcError, checkCrcOn, checkCrcOff},
        {&c.errCodeViolation, checkCodeOn, checkCodeOff},
        {&c.errLoud, checkLoudnessOn, checkLoudnessOff},
    };
    for (const Field &f : fields) {
        if (f.zero->isChecked())
            *f.value = 0;
        if (f.one->isChecked())
            *f.value = 1;
    }
    c.audClipData = clipData;
    c.audMuteData = muteData;
    return c;
}

void AUDIO_ERROR::setData(short delta)
{
    switch (select) {
    case 0: SlotSetClipData(Clamp(short(clipData + delta), CLIP_MIN, CLIP_MAX)); break;
    case 1: SlotSetMuteData(Clamp(short(muteData + delta), MUTE_MIN, MUTE_MAX)); break;
    default: break;
    }
}

void AUDIO_ERROR::hideObj()
{
    for (QWidget *w : std::initializer_list<QWidget *>{textLabelLoudError, textLabelLoudErrorLevel, textLabelLoudLkfs,
                                                       checkLoudnessOn, checkLoudnessOff, lineLoudnessData})
        w->hide();
}

void AUDIO_ERROR::SlotExtbncInput() { Pair(checkExtbncInput, checkExtbncOutput); }
void AUDIO_ERROR::SlotExtbncOutput() { Pair(checkExtbncOutput, checkExtbncInput); }
void AUDIO_ERROR::SlotLevelOn() { Pair(checkLevelOn, checkLevelOff); }
void AUDIO_ERROR::SlotLevelOff() { Pair(checkLevelOff, checkLevelOn); }
void AUDIO_ERROR::SlotClipOn() { Pair(checkClipOn, checkClipOff, lineClipData, true); }
void AUDIO_ERROR::SlotClipOff() { Pair(checkClipOff, checkClipOn, lineClipData, false); }
void AUDIO_ERROR::SlotMuteOn() { Pair(checkMuteOn, checkMuteOff, lineMuteData, true); }
void AUDIO_ERROR::SlotMuteOff() { Pair(checkMuteOff, checkMuteOn, lineMuteData, false); }
void AUDIO_ERROR::SlotParityOn() { Pair(checkParityOn, checkParityOff); }
void AUDIO_ERROR::SlotParityOff() { Pair(checkParityOff, checkParityOn); }
void AUDIO_ERROR::SlotVaridityOn() { Pair(checkVaridityOn, checkVaridityOff); }
void AUDIO_ERROR::SlotVaridityOff() { Pair(checkVaridityOff, checkVaridityOn); }
void AUDIO_ERROR::SlotCrcOn() { Pair(checkCrcOn, checkCrcOff); }
void AUDIO_ERROR::SlotCrcOff() { Pair(checkCrcOff, checkCrcOn); }
void AUDIO_ERROR::SlotCodeOn() { Pair(checkCodeOn, checkCodeOff); }
void AUDIO_ERROR::SlotCodeOff() { Pair(checkCodeOff, checkCodeOn); }
void AUDIO_ERROR::SlotLoudnessOn() { Pair(checkLoudnessOn, checkLoudnessOff, lineLoudnessData, true); }
void AUDIO_ERROR::SlotLoudnessOff() { Pair(checkLoudnessOff, checkLoudnessOn, lineLoudnessData, false); }

void AUDIO_ERROR::SlotSetClipData(short data)
{
    clipData = data;
    lineClipData->setText(QString::asprintf("%d", data));
}

void AUDIO_ERROR::SlotSetMuteData(short data)
{
    muteData = data;
    lineMuteData->setText(QString::asprintf("%d", data));
}

void AUDIO_ERROR::SlotSetLoudData(short data)
{
    loudData = data;
    lineLoudnessData->setText(QString::asprintf("%2.1f", data / 10.0));
}
