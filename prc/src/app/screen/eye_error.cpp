// The eye-pattern error threshold form (form 14); its constructor and
// languageChange() are generated from eye_error_form.txt. The items and the
// limit values are tables: each value's record field, field, range and
// readouts, each readout's format and scale.

#include "eye_error.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace {

// A readout: the value times each factor in turn, then divided, printed
// with `format` (cut to an integer first where `cut`).
struct Scale {
    const char *format;
    double factors[3];
    double divisor;
    // Must agree with the format: %d needs true, since an int is then passed, and the %f formats
    // need false.
    bool cut;
};

// A stored 100 reads 100 x 8 = 800mV.
const Scale MV = {"%dmV", {8, 1, 1}, 1, true};
// A stored 100 reads 100 x 270 / 100 = 270.0ps.
const Scale HD_RISE = {"%3.1fps", {270, 1, 1}, 100, false};
// A stored 100 reads 100 x 1.5 / 100 = 1.50ns.
const Scale SD_RISE = {"%1.2fns", {1.5, 1, 1}, 100, false};
// A stored 100 reads 100 x 0.5 x 270 / 100 = 135.0ps.
const Scale G3_RISE = {"%5.1fps", {0.5, 270, 1}, 100, false};
const Scale HD_DELTA = {"%dps", {1, 1, 1}, 1, true};
const Scale SD_DELTA = {"%1.2fns", {0.5, 1, 1}, 100, false};
// The cut comes after the division: 75 x 0.5 x 100 / 100 = 37.5 is shown as 37ps.
const Scale G3_DELTA = {"%dps", {0.5, 100, 1}, 100, true};
const Scale HD_TIME_UI = {"%1.2fUI", {1, 1, 1}, 100, false};
const Scale HD_TIME_PS = {"%3.1fps", {674, 1, 1}, 100, false};
const Scale JIT_UI = {"%1.2fUI", {0.2, 1, 1}, 100, false};  // SD-SDI timing and alignment, HD-SDI alignment
const Scale SD_JIT_NS = {"%1.2fns", {0.74, 1, 1}, 100, false};
const Scale HD_ALIGN_PS = {"%3.1fps", {135, 1, 1}, 100, false};
const Scale G3_TIME_UI = {"%1.2fUI", {2, 1, 1}, 100, false};
const Scale G3_TIME_PS = {"%4.1fps", {674, 1, 1}, 100, false};
// The factors come to 0.3, so a stored 100 reads 0.30UI.
const Scale G3_ALIGN_UI = {"%1.2fUI", {3, 0.5, 0.2}, 100, false};
// The factors come to 101.25, so a stored 200 reads 202.5ps.
const Scale G3_ALIGN_PS = {"%4.1fps", {3, 0.25, 135}, 100, false};
// The value is held in tenths of a per cent: 125 reads 12.5%.
const Scale SHOOT = {"%4.1f%%", {1, 1, 1}, 10, false};

QString Readout(const Scale &s, short value)
{
    double x = value;
    for (double f : s.factors)
        x *= f;
    x /= s.divisor;
    return s.cut ? QString::asprintf(s.format, int(x)) : QString::asprintf(s.format, x);
}

struct Range {
    short min, max;
};
// Limits are in stored units, not in those of the readouts: 80 to 140 for the upper amplitude
// reads 640mV to 1120mV, and 0 to 200 for the shoots reads 0.0% to 20.0%.
const Range AMP_UPPER = {80, 140}, AMP_LOWER = {40, 100}, TIME = {40, 140}, JITTER = {10, 200}, SHOOTS = {0, 200};

// One index per name in EYE_ERROR_VALUES, in the order of that list. The same index addresses
// VALUE_TABLE and working.
enum {
#define EYE_ERROR_INDEX(name) V_##name,
    EYE_ERROR_VALUES(EYE_ERROR_INDEX)
#undef EYE_ERROR_INDEX
};

// Marks a value without a partner that bounds it; -1 is no index into working.
const short NONE = -1;

struct Title {
    QLabel *EYE_ERROR::*label;
    const char *format;
};
const Title TITLES[] = {
    {&EYE_ERROR::textTitle1, "UNIT%d : HD-SDI EYE Pattern Error Setup  SMPTE 292M"},
    {&EYE_ERROR::textTitle2, "UNIT%d : SD-SDI EYE Pattern Error Setup  SMPTE 259M"},
    {&EYE_ERROR::textTitle3, "UNIT%d : DVB-ASI EYE Pattern Error Setup  EN 50083-9"},
    {&EYE_ERROR::textTitle4, "UNIT%d : 3G-SDI EYE Pattern Error Setup  SMPTE 424M"},
};

// The rows a form without the newer 3G-SDI eye unit hides, by page token.
const char *const SHOOT_PAGES[] = {"Hd", "Sd", "3g"};
const char *const SHOOT_ROWS[] = {"OverShoot", "UnderShoot"};
// Object names to look up, with the page for %1 and the row for %2: "check%1%2On" becomes
// checkHdOverShootOn. Renaming a widget in the form without changing these leaves it visible, as a
// failed lookup is passed over silently.
const char *const SHOOT_WIDGETS[] = {"textLabel%1%2Err", "check%1%2On",     "check%1%2Off",  "textLabel%1%2Max",
                                     "line%1%2Max",      "textLabel%1%2Range", "text%1%2Max"};

} // namespace

// An error check: its switch in the record, its boxes, and its `count`
// value fields from selection index `first`.
struct EYE_ERROR::Item {
    // Pointers to members let one static table serve any form and any record. The switch is
    // inverted: 0 is on, 1 is off.
    int16_t T_EYE_CONFIG::*sel;
    QCheckBox *EYE_ERROR::*on, *EYE_ERROR::*off;
    // The check governs the fields first to first + count - 1, so the two amplitude limits must be
    // neighbours in VALUE_TABLE.
    short first, count;
};

// A limit value: its record field, its value field, its range, the value
// of its page it must not go below (`floor`) or above (`ceiling`), and
// its readouts.
struct EYE_ERROR::Value {
    int16_t T_EYE_CONFIG::*field;
    FormEdit *EYE_ERROR::*edit;
    Range range;
    // Indices of the partner value in working, or NONE. The bound is the partner's current value,
    // not a constant.
    short floor, ceiling;
    struct {
        QLabel *EYE_ERROR::*label;
        const Scale *scale;
    } readouts[2];
};

// Widgets and record name the same check differently, hence the two pairs of tokens: tok Hd with
// item Rise gives checkHdRiseOn and checkHdRiseOff, rec Hd with recItem Tr gives errHdEyeTrSel.
#define EYE_ITEM(tok, rec, item, recItem, first, count)                                                                \
    {&T_EYE_CONFIG::err##rec##Eye##recItem##Sel, &EYE_ERROR::check##tok##item##On, &EYE_ERROR::check##tok##item##Off,  \
     first, count}
#define EYE_FIRST_ITEMS(tok, rec, base)                                                                                \
    EYE_ITEM(tok, rec, Amp, Amp, V_##base##AmpUpper, 2), EYE_ITEM(tok, rec, Rise, Tr, V_##base##RiseMax, 1),           \
        EYE_ITEM(tok, rec, Fall, Tf, V_##base##FallMax, 1)
// Eight checks with nine values: the amplitude has two limits, each of the others one.
#define EYE_PAGE_ITEMS(tok, rec)                                                                                       \
    EYE_FIRST_ITEMS(tok, rec, tok), EYE_ITEM(tok, rec, Delta, TrTf, V_##tok##DeltaMax, 1),                             \
        EYE_ITEM(tok, rec, Time, T_Jit, V_##tok##TimeMax, 1), EYE_ITEM(tok, rec, Align, A_Jit, V_##tok##AlignMax, 1),  \
        EYE_ITEM(tok, rec, OverShoot, OverShoot, V_##tok##OverShootMax, 1),                                            \
        EYE_ITEM(tok, rec, UnderShoot, UnderShoot, V_##tok##UnderShootMax, 1)

// The order is fixed by the pair slots at the end, which use plain positions: HD 0 to 7, SD 8 to
// 15, DVB-ASI 16 to 18, 3G 19 to 26. A check inserted here shifts those behind it, and the bases
// there must follow.
const EYE_ERROR::Item EYE_ERROR::ITEMS[] = {
    EYE_PAGE_ITEMS(Hd, Hd), EYE_PAGE_ITEMS(Sd, Sd), EYE_FIRST_ITEMS(Dvb, Dvb, Dvb), EYE_PAGE_ITEMS(3g, 3g),
};

// Here field names the record's member and name the edit field: TrUp and RiseMax on the Hd page
// tie errHdEyeTrUp to lineHdRiseMax.
#define EYE_VALUE(tok, rec, field, name, range, floor, ceiling, label1, scale1, label2, scale2)                       \
    {&T_EYE_CONFIG::err##rec##Eye##field, &EYE_ERROR::line##tok##name, range, floor, ceiling,                          \
     {{label1, scale1}, {label2, scale2}}}
#define EYE_READOUT(tok, name) &EYE_ERROR::text##tok##name
// The upper amplitude has the lower one as its floor, and the lower has the upper as its ceiling,
// so the two can meet but not cross. Timing and alignment each have two readouts, one in UI and
// one in time.
#define EYE_PAGE_VALUES(tok, rec, rise, delta, timeUi, timePs, alignUi, alignPs)                                       \
    EYE_VALUE(tok, rec, AmpUp, Upper, AMP_UPPER, V_##tok##AmpLower, NONE, EYE_READOUT(tok, Upper), &MV, nullptr,       \
              nullptr),                                                                                                \
        EYE_VALUE(tok, rec, AmpLo, Lower, AMP_LOWER, NONE, V_##tok##AmpUpper, EYE_READOUT(tok, Lower), &MV, nullptr,   \
                  nullptr),                                                                                            \
        EYE_VALUE(tok, rec, TrUp, RiseMax, TIME, NONE, NONE, EYE_READOUT(tok, RiseMax), rise, nullptr, nullptr),       \
        EYE_VALUE(tok, rec, TfUp, FallMax, TIME, NONE, NONE, EYE_READOUT(tok, FallMax), rise, nullptr, nullptr),       \
        EYE_VALUE(tok, rec, TrTfUp, DeltaMax, TIME, NONE, NONE, EYE_READOUT(tok, DeltaMax), delta, nullptr, nullptr),  \
        EYE_VALUE(tok, rec, T_JitUp, TimeMax, JITTER, NONE, NONE, EYE_READOUT(tok, TimingMax), timeUi,                 \
                  EYE_READOUT(tok, TimingPs), timePs),                                                                 \
        EYE_VALUE(tok, rec, A_JitUp, AlignMax, JITTER, NONE, NONE, EYE_READOUT(tok, AlignMax), alignUi,                \
                  EYE_READOUT(tok, AlignPs), alignPs),                                                                 \
        EYE_VALUE(tok, rec, OverShootUp, OverShootMax, SHOOTS, NONE, NONE, EYE_READOUT(tok, OverShootMax), &SHOOT,     \
                  nullptr, nullptr),                                                                                   \
        EYE_VALUE(tok, rec, UnderShootUp, UnderShootMax, SHOOTS, NONE, NONE, EYE_READOUT(tok, UnderShootMax), &SHOOT,  \
                  nullptr, nullptr)

// The rows fall at 0 to 8 for HD, 9 to 17 for SD, 18 to 21 for DVB-ASI and 22 to 30 for 3G. The V_
// names must come in this same order, or checks and bounds would act on the wrong value.
const EYE_ERROR::Value EYE_ERROR::VALUE_TABLE[VALUES] = {
    EYE_PAGE_VALUES(Hd, Hd, &HD_RISE, &HD_DELTA, &HD_TIME_UI, &HD_TIME_PS, &JIT_UI, &HD_ALIGN_PS),
    EYE_PAGE_VALUES(Sd, Sd, &SD_RISE, &SD_DELTA, &JIT_UI, &SD_JIT_NS, &JIT_UI, &SD_JIT_NS),
    // DVB-ASI: the values only, no readouts.
    EYE_VALUE(Dvb, Dvb, AmpUp, Upper, AMP_UPPER, V_DvbAmpLower, NONE, nullptr, nullptr, nullptr, nullptr),
    EYE_VALUE(Dvb, Dvb, AmpLo, Lower, AMP_LOWER, NONE, V_DvbAmpUpper, nullptr, nullptr, nullptr, nullptr),
    EYE_VALUE(Dvb, Dvb, TrUp, RiseMax, TIME, NONE, NONE, nullptr, nullptr, nullptr, nullptr),
    EYE_VALUE(Dvb, Dvb, TfUp, FallMax, TIME, NONE, NONE, nullptr, nullptr, nullptr, nullptr),
    EYE_PAGE_VALUES(3g, 3g, &G3_RISE, &G3_DELTA, &G3_TIME_UI, &G3_TIME_PS, &G3_ALIGN_UI, &G3_ALIGN_PS),
};

void EYE_ERROR::FlagInit_Eye(T_EYE_CONFIG config, short slot, short eye3g, short board07)
{
    tagData = slot;
    // Slots count from 0 and titles from 1, so slot 0 shows UNIT1.
    for (const Title &t : TITLES)
        (this->*t.label)->setText(QString::asprintf(t.format, tagData + 1));
    flag3G = eye3g;
    flagBoard07 = board07;
    select = NO_FIELD;
    editCount = VALUES;
    // removeTab() does not delete the page, so the loops below can still fill the fields of a
    // removed one. On a second call indexOf() gives -1 and nothing is removed.
    tabMaster->removeTab(tabMaster->indexOf(TabPage));
    if (flag3G == 0)
        tabMaster->removeTab(tabMaster->indexOf(tab3g));
    editList.clear();
    // Filled in table order, so that position i in the list is the edit field of value i.
    for (const Value &v : VALUE_TABLE)
        editList.push_back(this->*v.edit);
    tabMaster->setCurrentWidget(tab);  // the page the focus starts on
    checkHdAmpOn->setFocus();
    // Switch() also enables or disables the limit fields of the check, so they match the record
    // from the start.
    for (const Item &item : ITEMS)
        Switch(item, config.*item.sel == 0);
    // SetValue() does not clamp: a record value outside its range is shown as it is until
    // setData() changes it.
    for (int i = 0; i < VALUES; i++)
        SetValue(i, config.*VALUE_TABLE[i].field);
    hideObj();
}

T_EYE_CONFIG EYE_ERROR::FlagExec_Eye(T_EYE_CONFIG config)
{
    for (const Item &item : ITEMS) {
        // With neither box checked the switch keeps the value given; with both, off wins because
        // it is tested last.
        if ((this->*item.on)->isChecked())
            config.*item.sel = 0;
        if ((this->*item.off)->isChecked())
            config.*item.sel = 1;
    }
    // Taken from working, not from the text of the fields, and written even for a check that is
    // off.
    for (int i = 0; i < VALUES; i++)
        config.*VALUE_TABLE[i].field = working[i];
    return config;
}

void EYE_ERROR::hideObj()
{
    if (flagBoard07 != 0)
        return;
    // Tries 3 x 2 x 7 = 42 names. The rows are only hidden: their values stay in working and
    // FlagExec_Eye() still returns them.
    for (const char *page : SHOOT_PAGES)
        for (const char *row : SHOOT_ROWS)
            for (const char *name : SHOOT_WIDGETS)
                if (QWidget *w = findChild<QWidget *>(QString(name).arg(page, row)))
                    w->hide();
}

void EYE_ERROR::setData(short delta)
{
    // Covers the state with no field selected, in which a step changes nothing.
    if (select < 0 || select >= VALUES)
        return;
    const Value &v = VALUE_TABLE[select];
    short x = short(working[select] + delta);
    // The fixed range is applied first and the partner's value last, so the partner decides. With
    // the lower amplitude at 95 and the upper at 96, a step of -5 gives 91, which is within 80 to
    // 140 but is lifted to 95.
    if (x > v.range.max)
        x = v.range.max;
    if (x < v.range.min)
        x = v.range.min;
    if (v.floor != NONE && x < working[v.floor])
        x = working[v.floor];
    // The other direction: with the upper amplitude at 85, the lower one stops at 85 although its
    // range runs to 100.
    if (v.ceiling != NONE && x > working[v.ceiling])
        x = working[v.ceiling];
    SetValue(select, x);
}

void EYE_ERROR::Switch(const Item &item, bool on)
{
    (this->*(on ? item.on : item.off))->setChecked(true);
    (this->*(on ? item.off : item.on))->setChecked(false);
    // Only the fields are disabled. Their values stay, so switching the check on again brings back
    // the same limits.
    for (int k = 0; k < item.count; k++)
        (this->*VALUE_TABLE[item.first + k].edit)->setEnabled(on);
}

void EYE_ERROR::SetValue(int i, short value)
{
    const Value &v = VALUE_TABLE[i];
    // Stored together with the field's text and the readouts, so that what is shown and what
    // FlagExec_Eye() returns stay in step.
    working[i] = value;
    (this->*v.edit)->setText(QString::asprintf("%d", value));
    // A null label marks an unused readout; the DVB-ASI rows have two, so only their edit field
    // changes.
    for (const auto &r : v.readouts)
        if (r.label)
            (this->*r.label)->setText(Readout(*r.scale, value));
}

#define EYE_ERROR_SETTER(name)                                                                                         \
    void EYE_ERROR::SlotSet##name(short value) { SetValue(V_##name, value); }
// Makes one slot per listed value: SlotSetHdAmpUpper(90) stores 90 at V_HdAmpUpper and shows
// 720mV. These slots apply neither the range nor the partner's bound.
EYE_ERROR_VALUES(EYE_ERROR_SETTER)
#undef EYE_ERROR_SETTER

// The pair slots of each page's items, by their place in ITEMS.
#define EYE_PAIR(tok, item, index)                                                                                     \
    void EYE_ERROR::Slot##tok##item##On() { Switch(ITEMS[index], true); }                                              \
    void EYE_ERROR::Slot##tok##item##Off() { Switch(ITEMS[index], false); }
#define EYE_FIRST_PAIRS(tok, base) EYE_PAIR(tok, Amp, base) EYE_PAIR(tok, Rise, base + 1) EYE_PAIR(tok, Fall, base + 2)
#define EYE_PAGE_PAIRS(tok, base)                                                                                      \
    EYE_FIRST_PAIRS(tok, base)                                                                                         \
    EYE_PAIR(tok, Delta, base + 3)                                                                                     \
    EYE_PAIR(tok, Time, base + 4)                                                                                      \
    EYE_PAIR(tok, Align, base + 5) EYE_PAIR(tok, OverShoot, base + 6) EYE_PAIR(tok, UnderShoot, base + 7)
EYE_PAGE_PAIRS(Hd, 0)
EYE_PAGE_PAIRS(Sd, 8)
EYE_FIRST_PAIRS(Dvb, 16)
EYE_PAGE_PAIRS(3g, 19)

#undef EYE_ITEM
#undef EYE_FIRST_ITEMS
#undef EYE_PAGE_ITEMS
#undef EYE_VALUE
#undef EYE_READOUT
#undef EYE_PAGE_VALUES
#undef EYE_PAIR
#undef EYE_FIRST_PAIRS
#undef EYE_PAGE_PAIRS
