// The caption-log timecode form (form 30); its constructor and
// languageChange() are generated from cs_timecode_form.txt.

#include "cs_timecode.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Packed codes compare as plain integers in time order because hours fill the top byte and frames
// the lowest, as long as each field is within its range.
const int32_t LAST_TIMECODE = 0x173B3B1D; // 23:59:59:29
// Both lie outside the valid packed codes, one above and one below, so the limit checks in
// SetStart and SetEnd need no separate midnight case.
const int32_t PAST_MIDNIGHT = 0x7FFFFFFF, BEFORE_MIDNIGHT = -1;
const short FRAMES = 30, FOUR_SECONDS = 4 * FRAMES;
// The latest start whose end fits before midnight: 23:59:55:29.
const short LAST_START[4] = {23, 59, 55, 29};
// Highest value of each time field, indexed like value[]; the lowest is 0.
const short FIELD_MAX[8] = {23, 59, 59, 29, 23, 59, 59, 29};
// Margins count in tenths of a second: one knob step is 0.5 s, within 0.5 to 2.0 s.
const short MARGIN_STEP = 5, MARGIN_MIN = 5, MARGIN_MAX = 20;

const char *const NOTE_TIMECODE = "In SDI GENERAL SETUP, please\nconfirm an item of Time Code\nisn't Real Time.";
const char *const NOTE_REMOTE =
    "In PLATFORM REMOTE SETUP, please\nconfirm an item of Remote Select\nis Recall and Loudness.";

// 1:02:03:04 packs to 0x01020304.
int32_t Pack(int h, int m, int s, int f) { return h * (1 << 24) + m * (1 << 16) + s * (1 << 8) + f; }

} // namespace

void CS_TIMECODE::CalcTimecodeStart()
{
    timecodeStart = Pack(value[START], value[START + 1], value[START + 2], value[START + 3]);
}

void CS_TIMECODE::CalcTimecodeEnd() { timecodeEnd = Pack(value[END], value[END + 1], value[END + 2], value[END + 3]); }

// Carries upwards from the frames: 10:59:58:15 gives 135 frames, so 62 s and 15 frames, then 60
// min, and ends as 11:00:02:15.
void CS_TIMECODE::CalcTimecodeStart4s()
{
    int h = value[START], m = value[START + 1], s = value[START + 2], f = value[START + 3] + FOUR_SECONDS;
    if (f >= FRAMES) {
        s += f / FRAMES;
        f %= FRAMES;
    }
    if (s >= 60) {
        m += s / 60;
        s %= 60;
    }
    if (m >= 60) {
        h += m / 60;
        m %= 60;
    }
    timecodeStart4s = h >= 24 ? PAST_MIDNIGHT : Pack(h, m, s, f);
}

// Borrows the other way: 0:00:03:10 gives -110 frames, four borrows bring that to 10 and the
// seconds to -1, and the borrow runs on to hour -1, which yields BEFORE_MIDNIGHT.
void CS_TIMECODE::CalcTimecodeEnd4s()
{
    int h = value[END], m = value[END + 1], s = value[END + 2], f = value[END + 3] - FOUR_SECONDS;
    while (f < 0) {
        f += FRAMES;
        s--;
    }
    if (s < 0) {
        s += 60;
        m--;
    }
    if (m < 0) {
        m += 60;
        h--;
    }
    timecodeEnd4s = h < 0 ? BEFORE_MIDNIGHT : Pack(h, m, s, f);
}

void CS_TIMECODE::CalcAll()
{
    CalcTimecodeStart();
    CalcTimecodeEnd();
    CalcTimecodeStart4s();
    CalcTimecodeEnd4s();
}

// The order must match the value[] indexes, since Show and the selected edit both use one index
// for the two.
std::array<QLineEdit *, 10> CS_TIMECODE::Edits() const
{
    return {lineTriggerStart_Hour, lineTriggerStart_Min, lineTriggerStart_Sec, lineTriggerStart_Frame,
            lineTriggerEnd_Hour,   lineTriggerEnd_Min,   lineTriggerEnd_Sec,   lineTriggerEnd_Frame,
            lineTrigger_Front,     lineTrigger_Rear};
}

void CS_TIMECODE::Show(int i)
{
    Edits()[i]->setText(i < FRONT ? QString::asprintf("%d", value[i]) : QString::asprintf("%1.1f", value[i] / 10.0));
}

// A knob edit is tried in place and then judged. A start less than 4 s before midnight is undone
// from previous[i], which setData must have saved first.
void CS_TIMECODE::SetStart(int i, short data, unsigned char calcFlag)
{
    value[i] = data;
    if (calcFlag == 0) {
        CalcAll();
        if (timecodeStart4s > LAST_TIMECODE) {
            value[i] = previous[i];
            CalcAll();
        }
        // Still too late after the undo means the other start fields were already out of reach, as
        // a record loaded unchecked can be.
        if (timecodeStart4s > LAST_TIMECODE) {
            // A stored start too late for its end: the latest start and the
            // latest end.
            for (int k = 0; k < 4; k++)
                SetStart(START + k, LAST_START[k], 1);
            for (int k = 0; k < 4; k++)
                SetEnd(END + k, FIELD_MAX[END + k], 1);
            CalcAll();
        }
        // A later start pushes the end along: with the end at 10:00:05:00, moving the start to
        // 10:00:02:00 sets the end to 10:00:06:00.
        if (timecodeEnd < timecodeStart4s) {
            const int32_t t = timecodeStart4s;
            SlotSetTriggerEnd_Hour(short((t >> 24) & 0xFF), 1);
            SlotSetTriggerEnd_Min(short((t >> 16) & 0xFF), 1);
            SlotSetTriggerEnd_Sec(short((t >> 8) & 0xFF), 1);
            SlotSetTriggerEnd_Frame(short(t & 0xFF), 1);
            // The setters above ran with flag 1, which leaves the packed codes stale.
            CalcTimecodeEnd();
            CalcTimecodeStart4s();
            CalcTimecodeEnd4s();
        }
    }
    Show(i);
}

// Unlike a start edit, an end edit never moves the other side: an end less than 4 s after the
// start is refused. The comparison relies on timecodeStart from the last start calculation.
void CS_TIMECODE::SetEnd(int i, short data, unsigned char calcFlag)
{
    value[i] = data;
    if (calcFlag == 0) {
        CalcTimecodeEnd();
        CalcTimecodeStart4s();
        CalcTimecodeEnd4s();
        if (timecodeEnd4s < timecodeStart) {
            value[i] = previous[i];
            CalcTimecodeEnd();
            CalcTimecodeStart4s();
            CalcTimecodeEnd4s();
        }
    }
    Show(i);
}

void CS_TIMECODE::SetMargin(int i, short data)
{
    value[i] = data;
    Show(i);
}

void CS_TIMECODE::setData(short delta)
{
    if (select < 0 || select >= FIELDS)
        return;
    const int i = select;
    if (i >= FRONT) {
        short v = short(value[i] + MARGIN_STEP * delta);
        if (v > MARGIN_MAX)
            v = MARGIN_MAX;
        if (v < MARGIN_MIN)
            v = MARGIN_MIN;
        SetMargin(i, v);
        return;
    }
    // Must come before the setters, which fall back on it when they refuse the edit.
    previous[i] = value[i];
    short v = short(value[i] + delta);
    // Fields stop at their limits without wrapping or carrying: 59 s plus one step stays 59 and
    // the minutes don't move.
    if (v > FIELD_MAX[i])
        v = FIELD_MAX[i];
    if (v < 0)
        v = 0;
    i < END ? SetStart(i, v, 0) : SetEnd(i, v, 0);
}

// Time edits open only for the Timecode trigger with a source other than Real Time; otherwise that
// trigger shows a note saying why.
void CS_TIMECODE::hideObj_loud()
{
    const bool time = checkTrigger_Time->isChecked();
    const bool remote = !time && checkTrigger_Remote->isChecked();
    const bool editable = time && timeCodeSource != 0;
    for (QLineEdit *e : Edits())
        e->setEnabled(editable);
    if (time && !editable)
        textLabel_trigger_message->setText(NOTE_TIMECODE);
    else if (remote)
        textLabel_trigger_message->setText(NOTE_REMOTE);
    textLabel_trigger_message->setVisible((time && !editable) || remote);
}

void CS_TIMECODE::Trigger(int k)
{
    checkTrigger_Off->setChecked(k == 0);
    checkTrigger_Remote->setChecked(k == 1);
    checkTrigger_Time->setChecked(k == 2);
    // Reads the boxes, so it has to follow all three changes.
    hideObj_loud();
}

void CS_TIMECODE::SlotTrigger_Off() { Trigger(0); }
void CS_TIMECODE::SlotTrigger_Remote() { Trigger(1); }
void CS_TIMECODE::SlotTrigger_Time() { Trigger(2); }

void CS_TIMECODE::FlagInit(T_PIC_CONFIG c, short infoTimeCode, short slot)
{
    select = NO_FIELD;
    inputSlot = slot;
    // Needed before Trigger below, which decides from it whether the edits are enabled.
    timeCodeSource = infoTimeCode;
    editCount = FIELDS;
    // Hidden but still checkable: a stored Remote trigger stays checked, and FlagExec hands it
    // back.
    checkTrigger_Remote->hide();
    const auto edits = Edits();
    editList.assign(edits.begin(), edits.end());
    checkTrigger_Off->setFocus();
    SlotSelect();
    // Any other stored trigger leaves the boxes as they were.
    if (c.picCsTrigger >= 0 && c.picCsTrigger <= 2)
        Trigger(c.picCsTrigger);
    const short stored[FIELDS] = {c.picCsTriggerStartHour,  c.picCsTriggerStartMin, c.picCsTriggerStartSec,
                                  c.picCsTriggerStartFrame, c.picCsTriggerEndHour,  c.picCsTriggerEndMin,
                                  c.picCsTriggerEndSec,     c.picCsTriggerEndFrame, c.picCsTriggerFront,
                                  c.picCsTriggerRear};
    // Flag 1 loads without checks; checking here would compare new fields with ones not loaded
    // yet.
    for (int i = 0; i < FRONT; i++) {
        previous[i] = stored[i];
        i < END ? SetStart(i, stored[i], 1) : SetEnd(i, stored[i], 1);
    }
    SlotSetTrigger_Front(stored[FRONT]);
    SlotSetTrigger_Rear(stored[REAR]);
    // The unchecked loads skip the packed codes, and the first end edit already needs
    // timecodeStart.
    CalcAll();
}

T_PIC_CONFIG CS_TIMECODE::FlagExec(T_PIC_CONFIG c)
{
    if (checkTrigger_Off->isChecked())
        c.picCsTrigger = 0;
    else if (checkTrigger_Remote->isChecked())
        c.picCsTrigger = 1;
    else if (checkTrigger_Time->isChecked())
        c.picCsTrigger = 2;
    // Same order as value[], so one loop copies everything back.
    int16_t *fields[FIELDS] = {&c.picCsTriggerStartHour,  &c.picCsTriggerStartMin, &c.picCsTriggerStartSec,
                               &c.picCsTriggerStartFrame, &c.picCsTriggerEndHour,  &c.picCsTriggerEndMin,
                               &c.picCsTriggerEndSec,     &c.picCsTriggerEndFrame, &c.picCsTriggerFront,
                               &c.picCsTriggerRear};
    for (int i = 0; i < FIELDS; i++)
        *fields[i] = value[i];
    return c;
}
