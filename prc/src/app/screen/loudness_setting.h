#pragma once
// The loudness form (form 29) of the digital-audio unit of the active
// window: the measurement mode with its presets, the target and its
// tolerance, gating, LFE gain, averaging times and response, the automatic
// measurement trigger, and the channel mapping of the main and sub
// measurement. Widgets from loudness_setting_form.txt.

#include "last_memory.h"
#include "loudness_setting_ui.h"
#include "setup_form.h"

class LOUDNESS : public SetupForm
{
    Q_OBJECT

public:
    LOUDNESS(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // Shows the record of `slot`: the mode box and unit words from its
    // mode, then its own values; `ch` (the window's channel group) and
    // `dolbyMode` (1 = decoder off) choose the channel captions;
    // `sysRemote` is not used.
    void FlagInit(T_AUDIO_CONFIG tAudioConfigD, short slot, short ch, short sysRemote, short dolbyMode);
    // The record with every loudness field of the form written in; a group
    // without a checked box keeps the record's value.
    T_AUDIO_CONFIG FlagExec(T_AUDIO_CONFIG tAudioConfigD);
    short getInputSlot() const { return inputSlot; }
    void setData(short enc_count) override;

    // The time widgets and the note follow the trigger boxes.
    void hideObj_loud();
    // The channel rows follow the main and sub mode boxes.
    void hideObj_ch();
    // Caption of box k of every row: "CH<n>" for kind 1, else "D<n>".
    void setTextCh1(short n, short kind) { SetTextCh(0, n, kind); }
    void setTextCh2(short n, short kind) { SetTextCh(1, n, kind); }
    void setTextCh3(short n, short kind) { SetTextCh(2, n, kind); }
    void setTextCh4(short n, short kind) { SetTextCh(3, n, kind); }
    void setTextCh5(short n, short kind) { SetTextCh(4, n, kind); }
    void setTextCh6(short n, short kind) { SetTextCh(5, n, kind); }
    void setTextCh7(short n, short kind) { SetTextCh(6, n, kind); }
    void setTextCh8(short n, short kind) { SetTextCh(7, n, kind); }

    LOUDNESS_WIDGETS

    // One slot per check box (its row or group kept exclusive).
    LOUDNESS_SLOTS

protected slots:
    void languageChange();

private slots:
    void SlotSetTargetLevel(short data);
    void SlotSetLfeGain(short data);
    void SlotSetBlockSize(short data);
    void SlotSetOverlapSize(short data);
    void SlotSetAbsGatingLevel(short data);
    void SlotSetRelGatingLevel(short data);
    void SlotSetShorttermAve(short data);
    void SlotSetMomentaryAve(short data);
    void SlotSetTriggerStart_Hour(short data);
    void SlotSetTriggerStart_Min(short data);
    void SlotSetTriggerStart_Sec(short data);
    void SlotSetTriggerEnd_Hour(short data);
    void SlotSetTriggerEnd_Min(short data);
    void SlotSetTriggerEnd_Sec(short data);
    // Stores `thold`; shows the range around the whole-unit part of
    // `target`, or hides it for 0.
    void SlotSetTholdLevel(short target, short thold);

private:
    // The loudness channel rows in record order, and box n (0-7 = CH1-CH8,
    // 8 = Non_Connection) of row r.
    enum Row { ROW_L, ROW_R, ROW_C, ROW_LFE, ROW_LS, ROW_RS, ROW_RL, ROW_RR, ROWS };
    QCheckBox *Box(int r, int n) const;
    int BoxCount(int r) const { return r < ROW_RL ? 9 : 8; }
    // Checks box n of row r, unchecks the rest of the row.
    void Channel(int r, int n);
    // The first checked box of row r, -1 for none.
    int CheckedChannel(int r) const;
    void SetTextCh(int k, short n, short kind);
    // Mode m (0 BS1770-2, 1 ARIB, 2 EBU, 3 ATSC) with its presets.
    void MeasureMode(int m);
    // Trigger k (0 OFF, 1 Remote, 2 Timecode, 3 Mute).
    void Trigger(int k);
    // Main mode m (0 MONO, 1 STEREO, 2 5.1): a row on Non_Connection takes
    // its default channel.
    void MainMode(int m);

    short targetLevel = 0;
    short inputSlot = 0;
    short momentaryAve = 0;
    short shorttermAve = 0;
    short relGatingLevel = 0;
    short absGatingLevel = 0;
    short overlapSize = 0;
    short blockSize = 0;
    short lfeGain = 0;
    short triggerStartMin = 0;
    short triggerStartSec = 0;
    short triggerStartHour = 0;
    short triggerEndHour = 0;
    short triggerEndMin = 0;
    short triggerEndSec = 0;
    short displayChGroup = 0;
    short tholdLevel = 0;
    short dolbyMode = 0;
};
