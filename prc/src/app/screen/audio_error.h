#pragma once
// The digital-audio error form (form 20) of one input slot: the external
// BNC direction, the error detections as ON/OFF pairs, and the clip (1-100
// samples) and mute (1-5000 ms) durations edited with the knob. Widgets
// from audio_error_form.txt.

#include "setup_form.h"
#include "last_memory.h"
#include "audio_error_ui.h"

class AUDIO_ERROR : public SetupForm {
    Q_OBJECT

public:
    AUDIO_ERROR(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    void setData(short delta) override;
    // The record with the BNC direction, the detections and the durations
    // written in; the loudness error level is not returned.
    T_AUDIO_CONFIG FlagExec(T_AUDIO_CONFIG config);
    short GetTagData() const { return tagData; }

    AUDIO_ERROR_WIDGETS

public slots:
    // Titles the form for the unit in `slot`; the focus starts on the BNC
    // input box, so no value field is selected. `board40A` is not used.
    void FlagInit(T_BOARD_ID boardId, T_AUDIO_CONFIG tAudioConfigD, short slot, short board40A);
    // The loudness error row is never shown.
    void hideObj();

protected slots:
    void languageChange();

private slots:
    void SlotExtbncInput();
    void SlotExtbncOutput();
    void SlotLevelOn();
    void SlotLevelOff();
    void SlotClipOn();
    void SlotClipOff();
    void SlotMuteOn();
    void SlotMuteOff();
    void SlotParityOn();
    void SlotParityOff();
    void SlotVaridityOn();
    void SlotVaridityOff();
    void SlotCrcOn();
    void SlotCrcOff();
    void SlotCodeOn();
    void SlotCodeOff();
    void SlotSetClipData(short data);
    void SlotSetMuteData(short data);
    void SlotLoudnessOn();
    void SlotLoudnessOff();
    void SlotSetLoudData(short data);

private:
    // One half of an ON/OFF pair: `checked` checked, `unchecked` not, and
    // the value field the pair switches, if any, enabled or disabled.
    static void Pair(QCheckBox *checked, QCheckBox *unchecked, QWidget *field = nullptr, bool enable = true);

    int16_t muteData = 0;
    int16_t clipData = 0;
    short tagData = 0;
    int16_t loudData = 0;
};
