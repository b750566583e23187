#pragma once
// The setup form of one SDI input unit (form 15). Until its pages are
// built it shows the link settings as knob-editable value fields.

#include "setup_form.h"
#include "last_memory.h"

class UNIT_SETUP : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit_Sdi(T_SDI_CONFIG config, short slot, short edition, unsigned short sdiBoardVersion,
                      unsigned short g3BoardVersion, short autoFormat, short reserved, short unitKind,
                      short audioUnit);
    // The record with every field the form owns taken from the form; the
    // error-level area and duration, the calibration position and the 3G
    // channel backup stay as given.
    T_SDI_CONFIG FlagExec_Sdi(T_SDI_CONFIG config);
    short GetTagData() const { return slot; }

private:
    T_SDI_CONFIG record{};
    short slot = 0;
};
