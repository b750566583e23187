#pragma once
// Services the SDI handlers and refresh readers call whose own areas are not
// built yet (docs/pending.md): ARIB caption decoding. Each stand-in does nothing
// but note its call, in order, so that the callers can be checked.

#include <string>
#include <vector>

#include "msg_records.h"

struct StandinCall {
    std::string name;
    std::vector<int> args;
    bool operator==(const StandinCall &o) const { return name == o.name && args == o.args; }
};
extern std::vector<StandinCall> standin_calls;
void standin_record(const char *name, std::vector<int> args = {});

// ARIB caption decoding.
void CcJpHardControl(short window, short flag);
void CcJpMain(short window);
void CcJpSoftInitAll(short window);
