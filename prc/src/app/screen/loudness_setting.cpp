// The loudness form (form 29); its constructor and languageChange() are
// generated from loudness_setting_form.txt.

#include "loudness_setting.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace {

// The presets a measurement mode sets, and its unit words.
struct Preset {
    // The target is in tenths (-240 shows as -24.0), the two averages are shown times 100 (30 as
    // 3000), and the other numbers are whole units. A thold of 0 means that no range is shown.
    short target, thold, block, overlap, absGate, relGate, shortterm, momentary;
    const char *unit, *gatingUnit;
};
// The position in the table is the stored code of the measurement mode, so the order must match
// the box lists in MeasureMode and FlagExec.
const Preset PRESETS[4] = {
    {-240, 0, 400, 75, -70, -10, 30, 4, "LKFS", "LKFS"}, // BS1770-2
    {-240, 1, 400, 75, -70, -10, 30, 4, "LKFS", "LKFS"}, // ARIB
    {-230, 1, 400, 75, -70, -10, 30, 4, "LUFS", "LUFS"}, // EBU
    {-240, 2, 400, 0, -100, -100, 100, 4, "LKFS", ""},   // ATSC
};

// A gating level below this shows as "-----".
const short GATE_SHOWN_MIN = -70;

const char *const NOTE_TIMECODE = "In SDI GENERAL SETUP, please\nconfirm an item of Time Code\nisn't Real Time.";
const char *const NOTE_REMOTE =
    "In PLATFORM REMOTE SETUP, please\nconfirm an item of Remote Select\nis Recall and Loudness.";

using BoxMember = QCheckBox *LOUDNESS::*;
// Pastes the row name into the member names: L gives checkChannel_L_ch1 to checkChannel_L_ch8 and,
// as ninth entry, checkChannel_L_Non. The entry's index is the channel value stored in the record,
// 8 standing for Non.
#define MAIN_ROW(r)                                                                                                    \
    {                                                                                                                  \
        &LOUDNESS::checkChannel_##r##_ch1, &LOUDNESS::checkChannel_##r##_ch2, &LOUDNESS::checkChannel_##r##_ch3,       \
            &LOUDNESS::checkChannel_##r##_ch4, &LOUDNESS::checkChannel_##r##_ch5, &LOUDNESS::checkChannel_##r##_ch6,   \
            &LOUDNESS::checkChannel_##r##_ch7, &LOUDNESS::checkChannel_##r##_ch8, &LOUDNESS::checkChannel_##r##_Non    \
    }
// A sub row has no Non box. The null keeps the rows of GRID equally long, and loops over a sub row
// must stop at eight boxes.
#define SUB_ROW(r)                                                                                                     \
    {                                                                                                                  \
        &LOUDNESS::checkChannel_##r##_ch1, &LOUDNESS::checkChannel_##r##_ch2, &LOUDNESS::checkChannel_##r##_ch3,       \
            &LOUDNESS::checkChannel_##r##_ch4, &LOUDNESS::checkChannel_##r##_ch5, &LOUDNESS::checkChannel_##r##_ch6,   \
            &LOUDNESS::checkChannel_##r##_ch7, &LOUDNESS::checkChannel_##r##_ch8, nullptr                              \
    }
// The channel grid, rows L, R, C, LFE, Ls, Rs, Rl, Rr.
const BoxMember GRID[8][9] = {MAIN_ROW(L),  MAIN_ROW(R),  MAIN_ROW(C), MAIN_ROW(LFE),
                              MAIN_ROW(Ls), MAIN_ROW(Rs), SUB_ROW(Rl), SUB_ROW(Rr)};
// Same row order as GRID; hideObj_ch uses one row number for both tables.
QLabel *LOUDNESS::*const ROW_LABELS[8] = {
    &LOUDNESS::textLabel_Lch,  &LOUDNESS::textLabel_Rch,  &LOUDNESS::textLabel_Cch,  &LOUDNESS::textLabel_LFEch,
    &LOUDNESS::textLabel_Lsch, &LOUDNESS::textLabel_Rsch, &LOUDNESS::textLabel_Rlch, &LOUDNESS::textLabel_Rrch};
#undef MAIN_ROW
#undef SUB_ROW

// The index of the first checked box of a group, -1 for none.
int FirstChecked(std::initializer_list<QCheckBox *> group)
{
    // Counts positions rather than codes, so the caller's list order gives the result its meaning.
    int i = 0;
    for (QCheckBox *b : group) {
        if (b->isChecked())
            return i;
        i++;
    }
    return -1;
}

// The code of the first checked box of a group into `field`; none checked
// leaves it.
void Decode(int16_t &field, std::initializer_list<std::pair<QCheckBox *, int16_t>> group)
{
    // Each box carries its own code, so the order of the list does not have to follow the codes;
    // the sub modes are listed as 1, 2, 0.
    for (const auto &[box, code] : group)
        if (box->isChecked()) {
            field = code;
            return;
        }
}

// -70 gives "-70.0", while the -100 of the ATSC preset gives the dashes.
QString GateText(short v) { return v < GATE_SHOWN_MIN ? QString("-----") : QString::asprintf("%5.1f", double(v)); }

// A setter's work: the value stored, then shown.
template <class W> void Store(short &member, short data, W *widget, const QString &text)
{
    // The member is what FlagExec returns and setData counts from; the text is for display and is
    // not read back. A template, because the widget may be a label or a line edit.
    member = data;
    widget->setText(text);
}

void Show(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *w : widgets)
        w->setVisible(shown);
}

} // namespace

// Null for the ninth place of a sub row, so callers have to keep n below the row's box count
// before they use the result.
QCheckBox *LOUDNESS::Box(int r, int n) const
{
    const BoxMember m = GRID[r][n];
    return m ? this->*m : nullptr;
}

// Sets every box of the row, which keeps at most one of them on; an n outside the row would clear
// it.
void LOUDNESS::Channel(int r, int n)
{
    for (int i = 0; i < BoxCount(r); i++)
        Box(r, i)->setChecked(i == n);
}

// The result is also the stored value: 0 for CH1, 8 for Non in a main row. Visibility plays no
// part, so a hidden row still reports its channel.
int LOUDNESS::CheckedChannel(int r) const
{
    for (int i = 0; i < BoxCount(r); i++)
        if (Box(r, i)->isChecked())
            return i;
    return -1;
}

// Captions column k in all eight rows at once; the number shown is separate from the stored index
// k.
void LOUDNESS::SetTextCh(int k, short n, short kind)
{
    const QString text = QString::asprintf(kind == 1 ? "CH%d" : "D%d", n);
    for (int r = 0; r < ROWS; r++)
        Box(r, k)->setText(text);
}

// The order of the calls matters. The measurement mode comes first because it loads its presets,
// which the stored values then replace; the channel modes come before the channels because a main
// mode may change a row that stands on Non.
void LOUDNESS::FlagInit(T_AUDIO_CONFIG c, short slot, short ch, short, short dolby)
{
    inputSlot = slot;
    displayChGroup = ch;
    dolbyMode = dolby;
    // The fields stand in the order of EDITS in setData; the two lists and editCount have to
    // change together.
    editList = {lineLfeGain,           lineShorttermAve,     lineMomentaryAve,
                lineTriggerStart_Hour, lineTriggerStart_Min, lineTriggerStart_Sec,
                lineTriggerEnd_Hour,   lineTriggerEnd_Min,   lineTriggerEnd_Sec};
    select = NO_FIELD;
    editCount = 9;
    checkMeasureMode_Bs->setFocus();
    SlotSelect();
    // A code outside the table skips the call, since MeasureMode indexes PRESETS without a test of
    // its own.
    if (c.audLoudMeasureMode >= 0 && c.audLoudMeasureMode < 4)
        MeasureMode(c.audLoudMeasureMode);
    c.audLoudLfeGain == 1 ? SlotLfeGainOn() : SlotLfeGainOff();
    // From here on the record replaces the presets just set: with the EBU mode and a stored target
    // of -250, the preset -230 gives way to -250.
    SlotSetTargetLevel(c.audLoudTargetLevel);
    SlotSetTholdLevel(c.audLoudTargetLevel, c.audLoudErrThold);
    SlotSetLfeGain(c.audLoudLfeGainValue);
    SlotSetBlockSize(c.audLoudBlockSize);
    SlotSetOverlapSize(c.audLoudOverlapSize);
    SlotSetAbsGatingLevel(c.audLoudAbsGatingLevel);
    SlotSetRelGatingLevel(c.audLoudRelGatingLevel);
    SlotSetShorttermAve(c.audLoudShorttermAve);
    SlotSetMomentaryAve(c.audLoudMomentaryAve);
    // 1 selects momentary; any other value counts as short-term.
    c.audLoudResponse == 1 ? SlotResponse_Momentary() : SlotResponse_Shortterm();
    using Slot = void (LOUDNESS::*)();
    // Indexed by the stored trigger code, which is also the position of the box in Trigger.
    const Slot triggers[] = {&LOUDNESS::SlotTrigger_Off, &LOUDNESS::SlotTrigger_Remote, &LOUDNESS::SlotTrigger_Time,
                             &LOUDNESS::SlotTrigger_Mute};
    if (c.audLoudTrigger >= 0 && c.audLoudTrigger < 4)
        (this->*triggers[c.audLoudTrigger])();
    // Loaded whatever the trigger is, so that hidden times keep their values and FlagExec returns
    // them.
    SlotSetTriggerStart_Hour(c.audLoudTriggerStartHour);
    SlotSetTriggerStart_Min(c.audLoudTriggerStartMin);
    SlotSetTriggerStart_Sec(c.audLoudTriggerStartSec);
    SlotSetTriggerEnd_Hour(c.audLoudTriggerEndHour);
    SlotSetTriggerEnd_Min(c.audLoudTriggerEndMin);
    SlotSetTriggerEnd_Sec(c.audLoudTriggerEndSec);
    // Both mode calls end in hideObj_ch, which reads the main and the sub boxes together. The
    // first may still see the old sub mode; the second settles the rows, provided that the sub
    // code is valid.
    const Slot mains[] = {&LOUDNESS::SlotLoudChannelMode_mono, &LOUDNESS::SlotLoudChannelMode_stereo,
                          &LOUDNESS::SlotLoudChannelMode_51, &LOUDNESS::SlotLoudChannelMode_custom};
    if (c.audLoudChModeMain >= 0 && c.audLoudChModeMain < 4)
        (this->*mains[c.audLoudChModeMain])();
    const Slot subs[] = {&LOUDNESS::SlotLoudSub_off, &LOUDNESS::SlotLoudSub_mono, &LOUDNESS::SlotLoudSub_stereo};
    if (c.audLoudChModeSub >= 0 && c.audLoudChModeSub < 3)
        (this->*subs[c.audLoudChModeSub])();
    // Only the captions move, not the stored values: with dolbyMode 1 and a nonzero group, column
    // 2 reads CH11, and with group 0 it reads CH3. In other modes the columns read D1 to D8.
    const short o = dolbyMode == 1 && displayChGroup != 0 ? 8 : 0;
    for (int k = 0; k < 8; k++)
        dolbyMode == 1 ? SetTextCh(k, short(k + 1 + o), 1) : SetTextCh(k, short(k + 1), dolbyMode);
    // Comes after MainMode, so a stored 8 (Non) is kept even in a mode that hides the Non boxes,
    // and FlagExec gives it back unchanged. A value with no box leaves its row as it was.
    const int16_t channels[ROWS] = {c.audLoudLch,  c.audLoudRch,  c.audLoudCch,  c.audLoudLFEch,
                                    c.audLoudLsch, c.audLoudRsch, c.audLoudRlch, c.audLoudRrch};
    for (int r = 0; r < ROWS; r++)
        if (channels[r] >= 0 && channels[r] < BoxCount(r))
            Channel(r, channels[r]);
}

// Starts from the caller's record and changes only what the form holds. Modes are read from the
// boxes, numbers from the members that the setters filled.
T_AUDIO_CONFIG LOUDNESS::FlagExec(T_AUDIO_CONFIG c)
{
    Decode(
        c.audLoudMeasureMode,
        {{checkMeasureMode_Bs, 0}, {checkMeasureMode_Arib, 1}, {checkMeasureMode_Ebu, 2}, {checkMeasureMode_Atsc, 3}});
    Decode(c.audLoudLfeGain, {{checkLfeOn, 1}, {checkLfeOff, 0}});
    Decode(c.audLoudChModeMain, {{checkLoudChannelMode_Mono, 0},
                                 {checkLoudChannelMode_Stereo, 1},
                                 {checkLoudChannelMode_51, 2},
                                 {checkLoudChannelMode_Custom, 3}});
    Decode(c.audLoudChModeSub, {{checkLoud_Sub_mono, 1}, {checkLoud_Sub_stereo, 2}, {checkLoud_Sub_off, 0}});
    c.audLoudTargetLevel = targetLevel;
    c.audLoudErrThold = tholdLevel;
    c.audLoudLfeGainValue = lfeGain;
    c.audLoudBlockSize = blockSize;
    c.audLoudOverlapSize = overlapSize;
    c.audLoudAbsGatingLevel = absGatingLevel;
    c.audLoudRelGatingLevel = relGatingLevel;
    c.audLoudShorttermAve = shorttermAve;
    c.audLoudMomentaryAve = momentaryAve;
    // Unlike the decoded fields this one is written in any case: without the momentary box it
    // becomes 0.
    c.audLoudResponse = checkResponse_Momentary->isChecked() ? 1 : 0;
    Decode(c.audLoudTrigger,
           {{checkTrigger_Off, 0}, {checkTrigger_Remote, 1}, {checkTrigger_Time, 2}, {checkTrigger_Mute, 3}});
    c.audLoudTriggerStartHour = triggerStartHour;
    c.audLoudTriggerStartMin = triggerStartMin;
    c.audLoudTriggerStartSec = triggerStartSec;
    c.audLoudTriggerEndHour = triggerEndHour;
    c.audLoudTriggerEndMin = triggerEndMin;
    c.audLoudTriggerEndSec = triggerEndSec;
    // Points into the local copy c, in the row order of GRID. Hidden rows are written too, so a
    // switch to a smaller mode does not lose their channels.
    int16_t *channels[ROWS] = {&c.audLoudLch,  &c.audLoudRch,  &c.audLoudCch,  &c.audLoudLFEch,
                               &c.audLoudLsch, &c.audLoudRsch, &c.audLoudRlch, &c.audLoudRrch};
    for (int r = 0; r < ROWS; r++) {
        const int n = CheckedChannel(r);
        if (n >= 0)
            *channels[r] = int16_t(n);
    }
    return c;
}

// Adds the count to the selected field, limits the sum and hands it to the field's setter, which
// stores and shows it. Without a selected field nothing happens.
void LOUDNESS::setData(short enc_count)
{
    struct Edit {
        short LOUDNESS::*value;
        short min, max;
        void (LOUDNESS::*set)(short);
    };
    // Indexed by select. The limits are in stored units, so 2 to 100 for the averages appears as
    // 200 to 10000.
    static const Edit EDITS[9] = {
        {&LOUDNESS::lfeGain, 0, 10, &LOUDNESS::SlotSetLfeGain},
        {&LOUDNESS::shorttermAve, 2, 100, &LOUDNESS::SlotSetShorttermAve},
        {&LOUDNESS::momentaryAve, 2, 100, &LOUDNESS::SlotSetMomentaryAve},
        {&LOUDNESS::triggerStartHour, 0, 23, &LOUDNESS::SlotSetTriggerStart_Hour},
        {&LOUDNESS::triggerStartMin, 0, 59, &LOUDNESS::SlotSetTriggerStart_Min},
        {&LOUDNESS::triggerStartSec, 0, 59, &LOUDNESS::SlotSetTriggerStart_Sec},
        {&LOUDNESS::triggerEndHour, 0, 23, &LOUDNESS::SlotSetTriggerEnd_Hour},
        {&LOUDNESS::triggerEndMin, 0, 59, &LOUDNESS::SlotSetTriggerEnd_Min},
        {&LOUDNESS::triggerEndSec, 0, 59, &LOUDNESS::SlotSetTriggerEnd_Sec},
    };
    if (select < 0 || select >= 9)
        return;
    const Edit &e = EDITS[select];
    // The value stops at a limit and does not wrap round: hour 22 plus 3 gives 25, which becomes
    // 23, and minute 1 minus 5 becomes 0.
    short v = short(this->*e.value + enc_count);
    if (v > e.max)
        v = e.max;
    if (v < e.min)
        v = e.min;
    (this->*e.set)(v);
}

// --- measurement ------------------------------------------------------------

void LOUDNESS::MeasureMode(int m)
{
    // Needs m within 0-3. The box list follows the order of PRESETS, so the same number picks the
    // box and the preset.
    Exclusive({checkMeasureMode_Bs, checkMeasureMode_Arib, checkMeasureMode_Ebu, checkMeasureMode_Atsc}, m);
    const Preset &p = PRESETS[m];
    textTagetLevelUnit->setText(p.unit);
    textRelGatingUnit->setText(p.gatingUnit);
    textAbsGatingUnit->setText(p.gatingUnit);
    // Overwrites these values even where the user has edited them; only the LFE gain, the
    // response, the trigger and the channel mapping survive a change of mode.
    SlotSetTargetLevel(p.target);
    // Takes the target as well, because the range shown is built around it.
    SlotSetTholdLevel(p.target, p.thold);
    SlotSetBlockSize(p.block);
    SlotSetOverlapSize(p.overlap);
    SlotSetAbsGatingLevel(p.absGate);
    SlotSetRelGatingLevel(p.relGate);
    SlotSetShorttermAve(p.shortterm);
    SlotSetMomentaryAve(p.momentary);
}

void LOUDNESS::SlotMeasureMode_bs() { MeasureMode(0); }
void LOUDNESS::SlotMeasureMode_arib() { MeasureMode(1); }
void LOUDNESS::SlotMeasureMode_ebu() { MeasureMode(2); }
void LOUDNESS::SlotMeasureMode_atsc() { MeasureMode(3); }

void LOUDNESS::SlotLfeGainOn()
{
    // 0 is the position in the list, not the stored code: FlagExec returns 1 for on and 0 for off.
    Exclusive({checkLfeOn, checkLfeOff}, 0);
    lineLfeGain->setEnabled(true);
}

void LOUDNESS::SlotLfeGainOff()
{
    Exclusive({checkLfeOn, checkLfeOff}, 1);
    // Only the entry field is disabled. lfeGain keeps its value, and FlagExec returns it even when
    // the gain is off.
    lineLfeGain->setEnabled(false);
}

void LOUDNESS::SlotResponse_Shortterm() { Exclusive({checkResponse_Shortterm, checkResponse_Momentary}, 0); }
void LOUDNESS::SlotResponse_Momentary() { Exclusive({checkResponse_Shortterm, checkResponse_Momentary}, 1); }

void LOUDNESS::SlotSetTargetLevel(short data)
{
    // The stored value stays in tenths: -235 is kept as it is and shown as -23.5.
    Store(targetLevel, data, textTagetLevel, QString::asprintf("%5.1f", data / 10.0));
}

void LOUDNESS::SlotSetTholdLevel(short target, short thold)
{
    // Stored before the early return, so that a threshold of 0 also reaches FlagExec.
    tholdLevel = thold;
    if (thold == 0) {
        textThold->hide();
        return;
    }
    // The target is in tenths, the threshold in whole units: -240 with 1 gives -24 and 1, shown as
    // ( -25.0 ~ -23.0 ). The absolute value keeps the lower bound on the left.
    const int whole = target / 10, d = std::abs(int(thold));
    textThold->setText(QString::asprintf("( %5.1f ~ %5.1f )", double(whole - d), double(whole + d)));
    textThold->show();
}

void LOUDNESS::SlotSetBlockSize(short data) { Store(blockSize, data, textBlockSize, QString::asprintf("%5d", data)); }

void LOUDNESS::SlotSetOverlapSize(short data)
{
    Store(overlapSize, data, textOverlapSize, QString::asprintf("%5d", data));
}

// The dashes affect the text only: -100 is stored and returned as -100.
void LOUDNESS::SlotSetAbsGatingLevel(short data) { Store(absGatingLevel, data, textAbsGating, GateText(data)); }

void LOUDNESS::SlotSetRelGatingLevel(short data) { Store(relGatingLevel, data, textRelGating, GateText(data)); }

void LOUDNESS::SlotSetLfeGain(short data) { Store(lfeGain, data, lineLfeGain, QString::asprintf("%d", data)); }

void LOUDNESS::SlotSetShorttermAve(short data)
{
    // Stored in steps of 100, so 30 shows as 3000, and one count in setData moves the text by 100.
    Store(shorttermAve, data, lineShorttermAve, QString::asprintf("%d", data * 100));
}

void LOUDNESS::SlotSetMomentaryAve(short data)
{
    Store(momentaryAve, data, lineMomentaryAve, QString::asprintf("%d", data * 100));
}

// --- trigger ----------------------------------------------------------------

void LOUDNESS::hideObj_loud()
{
    const std::initializer_list<QWidget *> times = {textLabel_StartTime,  textLabel_EndTime,    lineTriggerStart_Hour,
                                                    lineTriggerStart_Min, lineTriggerStart_Sec, lineTriggerEnd_Hour,
                                                    lineTriggerEnd_Min,   lineTriggerEnd_Sec,   textLabel_colon1,
                                                    textLabel_colon2,     textLabel_colon3,     textLabel_colon4};
    // Decides from the boxes, so the trigger boxes have to be set before the call.
    const bool time = checkTrigger_Time->isChecked(), remote = !time && checkTrigger_Remote->isChecked();
    Show(times, time);
    if (time || remote)
        textLabel_trigger_message->setText(time ? NOTE_TIMECODE : NOTE_REMOTE);
    // Off and mute need no note. The label is just hidden and keeps its old text, which is
    // replaced before it is shown again.
    textLabel_trigger_message->setVisible(time || remote);
}

void LOUDNESS::Trigger(int k)
{
    // k is both the position in this list and the stored trigger code.
    Exclusive({checkTrigger_Off, checkTrigger_Remote, checkTrigger_Time, checkTrigger_Mute}, k);
    hideObj_loud();
}

void LOUDNESS::SlotTrigger_Off() { Trigger(0); }
void LOUDNESS::SlotTrigger_Remote() { Trigger(1); }
void LOUDNESS::SlotTrigger_Time() { Trigger(2); }
void LOUDNESS::SlotTrigger_Mute() { Trigger(3); }

// The six time setters take the value as given. The limits are applied in setData, so a value from
// the record is shown unchecked.
void LOUDNESS::SlotSetTriggerStart_Hour(short data)
{
    Store(triggerStartHour, data, lineTriggerStart_Hour, QString::number(data));
}
void LOUDNESS::SlotSetTriggerStart_Min(short data)
{
    Store(triggerStartMin, data, lineTriggerStart_Min, QString::number(data));
}
void LOUDNESS::SlotSetTriggerStart_Sec(short data)
{
    Store(triggerStartSec, data, lineTriggerStart_Sec, QString::number(data));
}
void LOUDNESS::SlotSetTriggerEnd_Hour(short data)
{
    Store(triggerEndHour, data, lineTriggerEnd_Hour, QString::number(data));
}
void LOUDNESS::SlotSetTriggerEnd_Min(short data)
{
    Store(triggerEndMin, data, lineTriggerEnd_Min, QString::number(data));
}
void LOUDNESS::SlotSetTriggerEnd_Sec(short data)
{
    Store(triggerEndSec, data, lineTriggerEnd_Sec, QString::number(data));
}

// --- channel mapping ----------------------------------------------------------

void LOUDNESS::hideObj_ch()
{
    // Main column: MONO, STEREO, 5.1, CUSTOM; sub column: OFF, MONO, STEREO.
    int main = FirstChecked({checkLoudChannelMode_Mono, checkLoudChannelMode_Stereo, checkLoudChannelMode_51});
    // None of the three boxes on is taken as CUSTOM, column 3. So checkLoudChannelMode_Custom
    // itself is not asked.
    if (main < 0)
        main = 3;
    int sub = FirstChecked({checkLoud_Sub_off, checkLoud_Sub_mono});
    if (sub < 0)
        sub = 2;
    // The rows shown ('+') in each column.
    struct Rows {
        int first, last;
        // One character per mode column: "--++" hides the rows for MONO and STEREO and shows them
        // for 5.1 and CUSTOM.
        const char *shown;
    };
    // Row L is in neither table, so it is left visible in every mode.
    static const Rows MAIN_ROWS[] = {{ROW_R, ROW_R, "-+++"}, {ROW_C, ROW_RS, "--++"}};
    static const Rows SUB_ROWS[] = {{ROW_RL, ROW_RL, "-++"}, {ROW_RR, ROW_RR, "--+"}};
    // Shows or hides the label and the eight channel boxes of each row in the range. The ninth box
    // is left out because sub rows have none and main rows follow another rule.
    auto showRows = [&](const Rows &rows, int column) {
        for (int r = rows.first; r <= rows.last; r++) {
            const bool shown = rows.shown[column] == '+';
            (this->*ROW_LABELS[r])->setVisible(shown);
            for (int n = 0; n < 8; n++)
                Box(r, n)->setVisible(shown);
        }
    };
    for (const Rows &rows : MAIN_ROWS)
        showRows(rows, main);
    for (const Rows &rows : SUB_ROWS)
        showRows(rows, sub);
    // Non can be chosen in CUSTOM only; MainMode moves rows off Non when another mode is chosen.
    for (int r = ROW_L; r <= ROW_RS; r++)
        Box(r, 8)->setVisible(main == 3);
    // The lines follow the rows: line2 has the condition of row R, line3 to line6 that of C to Rs,
    // and line7 that of Rr.
    line2->setVisible(main != 0);
    Show({line3, line4, line5, line6}, main >= 2);
    line7->setVisible(sub == 2);
}

void LOUDNESS::MainMode(int m)
{
    // In mono, row L is the only main row left, and its caption names both sides.
    textLabel_Lch->setText(m == 0 ? "L-R" : "Lch");
    Exclusive(
        {checkLoudChannelMode_Mono, checkLoudChannelMode_Stereo, checkLoudChannelMode_51, checkLoudChannelMode_Custom},
        m);
    // The other modes hide the Non box, which would leave such a row with no visible choice. Row C
    // (2) on Non goes to CH3, while a row already on a channel keeps it.
    if (m < 3) // row r's default channel is CH(r + 1)
        for (int r = ROW_L; r <= ROW_RS; r++)
            if (Box(r, 8)->isChecked())
                Channel(r, r);
    // Has to come last, as it reads the mode box that was just set.
    hideObj_ch();
}

void LOUDNESS::SlotLoudChannelMode_mono() { MainMode(0); }
void LOUDNESS::SlotLoudChannelMode_stereo() { MainMode(1); }
void LOUDNESS::SlotLoudChannelMode_51() { MainMode(2); }
void LOUDNESS::SlotLoudChannelMode_custom() { MainMode(3); }

void LOUDNESS::SlotLoudSub_off()
{
    // The caption of row Rl needs no change here, because hideObj_ch hides the row.
    Exclusive({checkLoud_Sub_off, checkLoud_Sub_mono, checkLoud_Sub_stereo}, 0);
    hideObj_ch();
}

void LOUDNESS::SlotLoudSub_mono()
{
    // Row Rl serves both sub modes: alone it stands for both sides, and in stereo it is the left
    // one beside Rr. Its caption is therefore set on each change to a visible mode.
    textLabel_Rlch->setText("Sub L-R");
    Exclusive({checkLoud_Sub_off, checkLoud_Sub_mono, checkLoud_Sub_stereo}, 1);
    hideObj_ch();
}

void LOUDNESS::SlotLoudSub_stereo()
{
    textLabel_Rlch->setText("Sub Lch");
    Exclusive({checkLoud_Sub_off, checkLoud_Sub_mono, checkLoud_Sub_stereo}, 2);
    hideObj_ch();
}

// The 70 box slots: box n of a row checks it alone in its row.
#define ROW_SLOTS(r, row)                                                                                              \
    void LOUDNESS::SlotChannel_##r##_ch1() { Channel(row, 0); }                                                        \
    void LOUDNESS::SlotChannel_##r##_ch2() { Channel(row, 1); }                                                        \
    void LOUDNESS::SlotChannel_##r##_ch3() { Channel(row, 2); }                                                        \
    void LOUDNESS::SlotChannel_##r##_ch4() { Channel(row, 3); }                                                        \
    void LOUDNESS::SlotChannel_##r##_ch5() { Channel(row, 4); }                                                        \
    void LOUDNESS::SlotChannel_##r##_ch6() { Channel(row, 5); }                                                        \
    void LOUDNESS::SlotChannel_##r##_ch7() { Channel(row, 6); }                                                        \
    void LOUDNESS::SlotChannel_##r##_ch8() { Channel(row, 7); }
// Adds the slot of the ninth box, index 8, which only the main rows have.
#define MAIN_ROW_SLOTS(r, row)                                                                                         \
    ROW_SLOTS(r, row)                                                                                                  \
    void LOUDNESS::SlotChannel_##r##_Non() { Channel(row, 8); }
// Six main rows of nine slots and two sub rows of eight make the 70. The first argument forms the
// slot's name and the second is the row's index in GRID, so both must name the same row.
MAIN_ROW_SLOTS(L, ROW_L)
MAIN_ROW_SLOTS(R, ROW_R)
MAIN_ROW_SLOTS(C, ROW_C)
MAIN_ROW_SLOTS(LFE, ROW_LFE)
MAIN_ROW_SLOTS(Ls, ROW_LS)
MAIN_ROW_SLOTS(Rs, ROW_RS)
ROW_SLOTS(Rl, ROW_RL)
ROW_SLOTS(Rr, ROW_RR)
#undef MAIN_ROW_SLOTS
#undef ROW_SLOTS
