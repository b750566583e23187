#pragma once
// The MPEG PID selection and error setup form (form 27) of one input slot.
// Until its pages are built it only remembers its slot.

#include "setup_form.h"
#include "last_memory.h"

class MPEG_PID : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_MPEG_CONFIG config, short slot);
    short GetTagData() const { return slot; }

private:
    short slot = 0;
};
