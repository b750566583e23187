#pragma once
// The Net-Q bit-mask form (form 5): the ON/OFF mask of each of the 48 Net-Q
// status bits of the active window. Until its boxes are built the masks are
// those it was given.

#include "setup_form.h"
#include "last_memory.h"

class NET_Q : public SetupForm {
public:
    using SetupForm::SetupForm;
    void FlagInit(T_STATUS_SDI status);
    // The record with `ancNetQ` and `ancNetS` taken from the form.
    T_STATUS_SDI FlagExec(T_STATUS_SDI status);
    // Every mask choice on or off; nothing until the boxes are built.
    void ALL_ON() {}
    void ALL_OFF() {}

private:
    T_STATUS_SDI record{};
};
