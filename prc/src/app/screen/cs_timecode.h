#pragma once
// The caption-log timecode form (form 30) of one input slot: the trigger
// (OFF or Timecode; Remote only as stored), the start and end time codes at
// 30 frames per second and the Front and Rear non-caption margins. While
// the knob edits them the end stays at least 4 s after the start and
// neither crosses midnight. Widgets from cs_timecode_form.txt.

#include <array>
#include <cstdint>

#include "cs_timecode_ui.h"
#include "last_memory.h"
#include "setup_form.h"

class CS_TIMECODE : public SetupForm
{
    Q_OBJECT

public:
    CS_TIMECODE(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // Shows the record as it is (nothing checked or clamped); `infoTimeCode`
    // is the slot's time-code source, 0 = "Real Time".
    void FlagInit(T_PIC_CONFIG config, short infoTimeCode, short slot);
    // The record with the trigger from the boxes (none checked: as given)
    // and the ten values of the form.
    T_PIC_CONFIG FlagExec(T_PIC_CONFIG config);
    short getInputSlot() const { return inputSlot; }
    void setData(short delta) override;
    // The edits and the note follow the trigger and the time-code source.
    void hideObj_loud();

    // The setters of the time fields: `calcFlag` 0 is a knob edit, checked
    // against the 4-second and midnight rules; any other value stores and
    // shows only.
    void SlotSetTriggerStart_Hour(short data, unsigned char calcFlag) { SetStart(0, data, calcFlag); }
    void SlotSetTriggerStart_Min(short data, unsigned char calcFlag) { SetStart(1, data, calcFlag); }
    void SlotSetTriggerStart_Sec(short data, unsigned char calcFlag) { SetStart(2, data, calcFlag); }
    void SlotSetTriggerStart_Frame(short data, unsigned char calcFlag) { SetStart(3, data, calcFlag); }
    void SlotSetTriggerEnd_Hour(short data, unsigned char calcFlag) { SetEnd(4, data, calcFlag); }
    void SlotSetTriggerEnd_Min(short data, unsigned char calcFlag) { SetEnd(5, data, calcFlag); }
    void SlotSetTriggerEnd_Sec(short data, unsigned char calcFlag) { SetEnd(6, data, calcFlag); }
    void SlotSetTriggerEnd_Frame(short data, unsigned char calcFlag) { SetEnd(7, data, calcFlag); }
    // The margins in tenths of a second.
    void SlotSetTrigger_Front(short data) { SetMargin(FRONT, data); }
    void SlotSetTrigger_Rear(short data) { SetMargin(REAR, data); }

    // Packed time codes: hours << 24 | minutes << 16 | seconds << 8 | frames.
    void CalcTimecodeStart();
    void CalcTimecodeEnd();
    // Start + 120 frames, 0x7FFFFFFF when that reaches 24:00:00:00.
    void CalcTimecodeStart4s();
    // End - 120 frames, -1 when that falls before 00:00:00:00.
    void CalcTimecodeEnd4s();

    CS_TIMECODE_WIDGETS

    CS_TIMECODE_SLOTS

protected slots:
    void languageChange();

private:
    // The ten values by edit index: start h, m, s, f, end h, m, s, f, Front, Rear.
    enum { START = 0, END = 4, FRONT = 8, REAR = 9, FIELDS = 10 };
    void SetStart(int i, short data, unsigned char calcFlag);
    void SetEnd(int i, short data, unsigned char calcFlag);
    void SetMargin(int i, short data);
    // Trigger k (0 OFF, 1 Remote, 2 Timecode) checked alone.
    void Trigger(int k);
    std::array<QLineEdit *, FIELDS> Edits() const;
    void Show(int i);
    void CalcAll();

    short value[FIELDS] = {};
    short previous[FRONT] = {};
    int32_t timecodeStart = 0, timecodeEnd = 0, timecodeStart4s = 0, timecodeEnd4s = 0;
    short timeCodeSource = 0;
    short inputSlot = 0;
};
