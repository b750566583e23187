#pragma once
// The surround channel-mapping form (form 18) of the active window: for
// each signal of the surround display a row of eight boxes, one on, the
// column the channel among the eight the window offers. Widgets,
// connections, focus chain and per-box slots from sound_ch_form.txt.

#include <vector>

#include "setup_form.h"
#include "last_memory.h"
#include "sound_ch_ui.h"

class SOUND_CH : public SetupForm {
    Q_OBJECT

public:
    SOUND_CH(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // Captions the columns by the channel configuration, focuses
    // checkImage_L_1ch and checks every row's column (column 8 for a value
    // outside 0-7).
    virtual void FlagInit(T_AUDIO audio);
    // The record with `audImgL` to `audImgRR` from the checked columns; a
    // row without a checked box keeps the field given.
    virtual T_AUDIO FlagExec(T_AUDIO audio);

    // Row dispatchers: only box n + 1 of the row checked, none for an n
    // outside 0-7.
    virtual void SlotImage_L(short n) { Exclusive(Row(L), static_cast<unsigned short>(n)); }
    virtual void SlotImage_R(short n) { Exclusive(Row(R), static_cast<unsigned short>(n)); }
    virtual void SlotImage_C(short n) { Exclusive(Row(C), static_cast<unsigned short>(n)); }
    virtual void SlotImage_LFE(short n) { Exclusive(Row(LFE), static_cast<unsigned short>(n)); }
    virtual void SlotImage_LS(short n) { Exclusive(Row(LS), static_cast<unsigned short>(n)); }
    virtual void SlotImage_RS(short n) { Exclusive(Row(RS), static_cast<unsigned short>(n)); }
    virtual void SlotImage_RL(short n) { Exclusive(Row(RL), static_cast<unsigned short>(n)); }
    virtual void SlotImage_RR(short n) { Exclusive(Row(RR), static_cast<unsigned short>(n)); }

    SOUND_CH_WIDGETS

    SOUND_CH_SLOTS

    // The rows top to bottom and their eight boxes, column 1 first.
    enum RowName { L, R, C, LFE, LS, RS, RL, RR, ROWS };
    const std::vector<QCheckBox *> &Row(int r);

protected slots:
    virtual void languageChange();

private:
    std::vector<QCheckBox *> rows[ROWS];
};
