#pragma once
// Net-Q (ARIB STD-B39 cue and status signal) monitor of the SDI units: the
// unit's cue detector set up from the slot's Net-Q settings, the remembered
// state of the status-Q log and the alarm states per slot.

#include <cstdint>

// [slot][0 link A, 1 link B, 2 comparison]: 1 alarm held or latched, 0
// clear, 255 right after a log clear; the flag is 255 while latched.
extern unsigned char qvbAlarm[4][3];
extern unsigned char qvbAlarmFlag[4][3];

void QvbInit(void);
void QvbLogClear(void);
// Programs the cue detector of an SDI unit's slot (nothing for other boards).
void QvbInitSub(short inputNo);
// On a refresh of a window showing the Net-Q status pages: reads the
// detector's results of the window's slot, logs each change of link A, link
// B and their comparison while window 0's log runs, and updates the alarms.
void GetQvbDataRead(short window);
