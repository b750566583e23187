#pragma once
// Services the SDI handlers and refresh readers call whose own areas are not
// built yet (docs/pending.md): caption decoding. Each stand-in does nothing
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

// Caption decoding.
void CcInterrupt(short window);
void CcRingBuffClear(short window);
void CcJpHardControl(short window, short flag);
void CcJpMain(short window);
void CcJpSoftInitAll(short window);
void set_service_data(short window);
void clrCc708SvcBuf(short window);
void CcCcDecSelectChWrite(short channel, short on, short window);
void CcCcDecSelectSysWrite(short format, short window);
void InterruptCc(short window);
void InterruptCc708(short window);
