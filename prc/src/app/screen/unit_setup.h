#pragma once
// The setup form of one SDI input unit (form 15): fourteen pages of choices
// and value fields in `tabMaster`, each page kept or removed for the unit.
// Widgets, connections and focus chain from unit_setup_form.txt.

#include "setup_form.h"
#include "last_memory.h"
#include "unit_setup_ui.h"

class UNIT_SETUP : public SetupForm {
    Q_OBJECT

public:
    UNIT_SETUP(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    void FlagInit_Sdi(T_SDI_CONFIG config, short slot, short edition, unsigned short sdiBoardVersion,
                      unsigned short g3BoardVersion, short autoFormat, short reserved, short unitKind,
                      short audioUnit);
    // The record as it was given to FlagInit_Sdi, with the error-level area
    // and duration, the calibration position and the 3G channel backup as
    // given here.
    T_SDI_CONFIG FlagExec_Sdi(T_SDI_CONFIG config);
    short GetTagData() const { return slot; }
    // Every caption, page tab and group box title back to its design-time
    // text; the three AV phase value fields emptied.
    virtual void languageChange();

    // Test hook: told the name of every slot of the form a click reaches.
    static void (*slotReached)(const char *slotName);

    UNIT_SETUP_WIDGETS

    // The slots of the check boxes and buttons (a mark of the Net-Q matrix
    // has none; its button takes the click).
    UNIT_SETUP_SLOTS

private:
    void Reached(const char *slotName) const;

    T_SDI_CONFIG record{};
    short slot = 0;
};
