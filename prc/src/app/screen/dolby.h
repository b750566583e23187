#pragma once
// The Dolby decode form (form 23) of the active window: the decode mode
// (OFF, DOLBY-E, DOLBY-DIGITAL) and the input pair that carries the coded
// stream, two exclusive groups of boxes; the pairs are disabled while the
// decoder is off. Widgets, connections and focus chain from dolby_form.txt.

#include <vector>

#include "setup_form.h"
#include "last_memory.h"
#include "dolby_ui.h"

class DOLBY : public SetupForm {
    Q_OBJECT

public:
    DOLBY(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // The record with `audDolby` and `audDolbyGroup` from the checked boxes;
    // a group without a checked box keeps the field given.
    virtual T_AUDIO FlagExec(T_AUDIO audio);
    // Disables all eleven boxes.
    virtual void disableAll();

    DOLBY_WIDGETS

public slots:
    // Focuses OFF, checks the mode (any value but 0 and 1 is Dolby Digital)
    // and the pair (any value outside 0-6 is CH15/16).
    virtual void FlagInit(T_AUDIO tAudioD);

protected slots:
    virtual void languageChange();

private slots:
    // The mode boxes (OFF, DOLBY-E, DOLBY-DIGITAL) and the pairs.
    DOLBY_SLOTS

private:
    std::vector<QCheckBox *> Modes() const { return {checkDolbyOff, checkDolbyE, checkDolbyDigital}; }
    std::vector<QCheckBox *> Groups() const;
    // Mode box k checked alone; the pairs enabled while the decoder runs.
    void Mode(int k);
};
