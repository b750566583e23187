#pragma once
// The audio meter level form (form 19) of the active window: the OVER,
// WARNING and REF levels, each -40.0 to 0.0 dBFS in steps of 0.1 dB, edited
// with the knob. Widgets from meter_form.txt.

#include "setup_form.h"
#include "last_memory.h"
#include "meter_ui.h"

class METER : public SetupForm {
    Q_OBJECT

public:
    METER(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // Edit list OVER, WARNING, REF; OVER starts selected; the record's
    // levels are shown as they are.
    void FlagInit(T_AUDIO audio);
    // The record with the three levels written in.
    T_AUDIO FlagExec(T_AUDIO audio);
    void setData(short delta) override;

    METER_WIDGETS

protected slots:
    void languageChange();

private slots:
    void SlotSetRefLevel(short v);
    void SlotSetWarningLevel(short v);
    void SlotSetOverFlowLevel(short v);

private:
    int16_t overFlowLevel = 0, warningLevel = 0, refLevel = 0;
};
