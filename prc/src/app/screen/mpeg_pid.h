#pragma once
// The MPEG PID selection and error setup form (form 27) of one input slot.
// Its canvas (`baseFrame`) shows the slot's PID tree (QD_TaskMpegSub.cpp);
// the error-setup tabs laid over it hold the switches and limits of the
// transport-stream error checks, worked with the knob and handed back by
// FlagExec. Widgets, connections and focus chain from mpeg_pid_form.txt.

#include <QFrame>

#include "setup_form.h"
#include "last_memory.h"
#include "tpaint.h"

// The canvas frame: shows the picture of its painter on each paint.
class PidCanvas : public QFrame {
public:
    using QFrame::QFrame;
    const TPaint *painter = nullptr;

protected:
    void paintEvent(QPaintEvent *e) override;
};

#include "mpeg_pid_ui.h"

// The transport-stream error settings COMPLETE sends, in the order they are
// sent.
struct MpegErrorSetting {
    unsigned short id;
    int16_t T_MPEG_CONFIG::*member;
};
inline const MpegErrorSetting MPEG_ERROR_SETTINGS[] = {
    {623, &T_MPEG_CONFIG::syncByteError}, {624, &T_MPEG_CONFIG::continuityError}, {625, &T_MPEG_CONFIG::patError},
    {626, &T_MPEG_CONFIG::patErrorCycle}, {627, &T_MPEG_CONFIG::pmtError},        {628, &T_MPEG_CONFIG::pmtErrorCycle},
    {629, &T_MPEG_CONFIG::pidError},      {630, &T_MPEG_CONFIG::pidErrorCycle},   {631, &T_MPEG_CONFIG::transportError},
    {632, &T_MPEG_CONFIG::crcError},      {633, &T_MPEG_CONFIG::pcrError},        {634, &T_MPEG_CONFIG::pcrErrorCycle},
    {635, &T_MPEG_CONFIG::pcrAccuracyError}, {636, &T_MPEG_CONFIG::ptsError},     {637, &T_MPEG_CONFIG::ptsCycle},
    {638, &T_MPEG_CONFIG::catError},      {639, &T_MPEG_CONFIG::catCycle},        {642, &T_MPEG_CONFIG::isdbtError},
};

class MPEG_PID : public SetupForm {
    Q_OBJECT

public:
    MPEG_PID(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});

    // Prepares the canvas for the slot; page X leaves the tabs (its widgets
    // stay and keep their values); the tabs are hidden.
    virtual void FlagInit(T_MPEG_CONFIG config, short slot);
    virtual short GetTagData() { return slot; }
    // Loads every switch and value from the record and shows the tabs on
    // page 1 with the focus on the first switch.
    virtual void showErrorSetupTab(T_MPEG_CONFIG config);
    void hideErrorSetupTab();
    void setData(short delta) override;
    // The record with every switch and value of the form written into it; a
    // switch with neither box ticked keeps the record's value.
    virtual T_MPEG_CONFIG FlagExec(T_MPEG_CONFIG config);
    void Exit() {}

    MPEG_PID_WIDGETS
    TPaint canvas;   // bound to baseFrame: the PID tree
    TPaint picture;  // bound to picFrame: nothing draws through it

public slots:
    // Turns the tabs one page (wrapping round) and follows the focus.
    void SlotTabSelect(short direction) override;
    // The value slots of the fields 0..10: store the value as it is, show it.
    void SlotSetPatCycle(short v) { SetValue(0, v); }
    void SlotSetPmtCycle(short v) { SetValue(1, v); }
    void SlotSetPidCycle(short v) { SetValue(2, v); }
    void SlotSetPcrCycle(short v) { SetValue(3, v); }
    void SlotSetPtsCycle(short v) { SetValue(4, v); }
    void SlotSetCatCycle(short v) { SetValue(5, v); }
    void SlotSetFrzUpper(short v) { SetValue(6, v); }
    void SlotSetFrzLower(short v) { SetValue(7, v); }
    void SlotSetFrzLeft(short v) { SetValue(8, v); }
    void SlotSetFrzRight(short v) { SetValue(9, v); }
    void SlotSetFrzDuration(short v) { SetValue(10, v); }
    // The on/off switches: On ticks ON alone and enables the switch's fields,
    // Off ticks OFF alone and disables them.
    MPEG_PID_SLOTS

protected slots:
    virtual void languageChange();

private:
    void Switch(int item, bool on);
    void SetValue(int field, short value);

    short slot = 0;
    int16_t values[11] = {};  // the working value of each field
};

// Whether the PID-select cursor of the tree steps in semi-automatic search
// (SEMIAUTO ON of the active window's slot).
bool isMpegSemiAutoSearch();
