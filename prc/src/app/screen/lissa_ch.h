#pragma once
// The Lissajous channel-mapping form (form 17) of the active window: one
// selector of check boxes per trace of the single, multi and mix Lissajous
// displays, exactly one box of each on; the pages and groups shown follow
// the window's channel configuration. Widgets, connections, focus chain and
// the per-box slots from lissa_ch_form.txt.

#include <vector>

#include "setup_form.h"
#include "last_memory.h"
#include "lissa_ch_ui.h"

class LISSA_CH : public SetupForm {
    Q_OBJECT

public:
    LISSA_CH(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // Chooses the page set and the page that opens, fits the boxes to the
    // channel group and switches on the box of every stored channel (its
    // own copy of the record moved into the group shown).
    virtual void FlagInit(T_AUDIO audio);
    // The record with the 28 mapping fields read from the boxes; a
    // selector without a box on keeps the field given.
    virtual T_AUDIO FlagExec(T_AUDIO audio);

    // The pair operations of the multi selectors: only the box of `channel`
    // (0 = CH1) on, none for a channel outside 0-15.
    virtual void SlotMulti_L1(short channel);
    virtual void SlotMulti_R1(short channel);
    virtual void SlotMulti_L2(short channel);
    virtual void SlotMulti_R2(short channel);
    virtual void SlotMulti_L3(short channel);
    virtual void SlotMulti_R3(short channel);
    virtual void SlotMulti_L4(short channel);
    virtual void SlotMulti_R4(short channel);
    virtual void SlotMulti_L5(short channel);
    virtual void SlotMulti_R5(short channel);
    virtual void SlotMulti_L6(short channel);
    virtual void SlotMulti_R6(short channel);
    virtual void SlotMulti_L7(short channel);
    virtual void SlotMulti_R7(short channel);
    virtual void SlotMulti_L8(short channel);
    virtual void SlotMulti_R8(short channel);

    // The channel-group set-up on FlagInit's copy: hide the group that is
    // not there, lay out the Dolby captions where the decoder runs without
    // mix, and move the stored channels into the group shown.
    virtual void setupTab_16(T_AUDIO &tAudioD);
    virtual void setupTab_8_Upper(T_AUDIO &tAudioD);
    virtual void setupTab_8Mix_Lower(T_AUDIO &tAudioD);
    virtual void setupTab_8Mix_Upper(T_AUDIO &tAudioD);
    virtual void setupTab_8_Lower(T_AUDIO &tAudioD);

    LISSA_CH_WIDGETS

    // One slot per box: its box the only one of its selector that is on.
    LISSA_CH_SLOTS

    // The selectors in FlagInit's order (single L, R; multi L1, R1 .. L8,
    // R8; Dolby L5, R5 .. L8, R8; mix L, R), each box at the index of the
    // value it stands for.
    enum { SELECTORS = 28 };
    const std::vector<QCheckBox *> &Selector(int s);

protected slots:
    virtual void languageChange();

private:
    // Box `index` of selector s on, every other box of it off.
    void Pick(int s, unsigned short index);
    // Box CH(n+8) or CHn of selector s at the place of its box CH(2n-1),
    // 180 wide, captioned "Dolby CHn", n = 8..1 or 1..8.
    void DolbyLayout(int s, bool upper);

    std::vector<QCheckBox *> selectors[SELECTORS];
};
