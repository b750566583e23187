// The MPEG PID selection and error setup form (form 27); its constructor and
// languageChange() are generated from mpeg_pid_form.txt, the fields and
// switches below are tables to hold against the form's layout.

#include "mpeg_pid.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>

#include "QD_TaskMpegSub.h"

namespace {

// How a field shows its value.
enum Show { TIMES_10, PLAIN, HUNDREDTHS, TENTHS };

// The knob-edited fields, by index: the widget, its record member, the
// change per detent and the range the knob keeps.
struct Field {
    // Pointers to members let one static table serve the form and the record; they are resolved
    // with this->* and config.* where used.
    FormEdit *MPEG_PID::*edit;
    int16_t T_MPEG_CONFIG::*member;
    short step, low, high;
    Show show;
};
// The row number is the field index used everywhere: by select in setData, by values[], by the
// literal indexes in the SlotSet functions of the header and by `first` in ITEMS. Moving a row
// means changing all of them.
const Field FIELDS[] = {
    {&MPEG_PID::patCycle, &T_MPEG_CONFIG::patErrorCycle, 1, 10, 80, TIMES_10},
    {&MPEG_PID::pmtCycle, &T_MPEG_CONFIG::pmtErrorCycle, 1, 10, 80, TIMES_10},
    {&MPEG_PID::pidCycle, &T_MPEG_CONFIG::pidErrorCycle, 1, 1, 20, PLAIN},
    {&MPEG_PID::PcrCycle, &T_MPEG_CONFIG::pcrErrorCycle, 1, 1, 20, TIMES_10},
    {&MPEG_PID::PtsCycle, &T_MPEG_CONFIG::ptsCycle, 1, 10, 80, TIMES_10},
    {&MPEG_PID::CatCycle, &T_MPEG_CONFIG::catCycle, 10, 10, 2000, HUNDREDTHS},
    {&MPEG_PID::lineFrAreaUpper, &T_MPEG_CONFIG::errFreezeAreaUp, 10, 0, 1000, TENTHS},
    {&MPEG_PID::lineFrAreaLower, &T_MPEG_CONFIG::errFreezeAreaLo, 10, 0, 1000, TENTHS},
    {&MPEG_PID::lineFrAreaLeft, &T_MPEG_CONFIG::errFreezeAreaLeft, 10, 0, 1000, TENTHS},
    {&MPEG_PID::lineFrAreaRight, &T_MPEG_CONFIG::errFreezeAreaRight, 10, 0, 1000, TENTHS},
    {&MPEG_PID::lineFrDuration, &T_MPEG_CONFIG::errFreezeDuration, 1, 2, 300, PLAIN},
};
// values[] in the header is sized 11 by hand, so a new row here needs a larger array there.
const int FIELD_COUNT = int(std::size(FIELDS));

// The on/off switches, in loading order: the two boxes, the record member
// (0 ON, 1 OFF) and the fields ON enables (`count` from `first`).
struct Item {
    QCheckBox *MPEG_PID::*on, *MPEG_PID::*off;
    int16_t T_MPEG_CONFIG::*member;
    int first, count;
};
// The field ranges do not overlap, so no two switches compete for the enabled state of a field.
// FREEZE, with first 6 and count 5, governs fields 6 to 10; a count of 0 leaves the fields alone.
const Item ITEMS[] = {
    {&MPEG_PID::syncByteErrorOn, &MPEG_PID::syncByteErrorOff, &T_MPEG_CONFIG::syncByteError, 0, 0},
    {&MPEG_PID::continuityErrorOn, &MPEG_PID::continuityErrorOff, &T_MPEG_CONFIG::continuityError, 0, 0},
    {&MPEG_PID::patErrorOn, &MPEG_PID::patErrorOff, &T_MPEG_CONFIG::patError, 0, 1},
    {&MPEG_PID::pmtErrorOn, &MPEG_PID::pmtErrorOff, &T_MPEG_CONFIG::pmtError, 1, 1},
    {&MPEG_PID::pidErrorOn, &MPEG_PID::pidErrorOff, &T_MPEG_CONFIG::pidError, 2, 1},
    {&MPEG_PID::transportErrorOn, &MPEG_PID::transportErrorOff, &T_MPEG_CONFIG::transportError, 0, 0},
    {&MPEG_PID::crcErrorOn, &MPEG_PID::crcErrorOff, &T_MPEG_CONFIG::crcError, 0, 0},
    {&MPEG_PID::pcrErrorOn, &MPEG_PID::pcrErrorOff, &T_MPEG_CONFIG::pcrError, 3, 1},
    {&MPEG_PID::pcrAccuracyErrorOn, &MPEG_PID::pcrAccuracyErrorOff, &T_MPEG_CONFIG::pcrAccuracyError, 0, 0},
    {&MPEG_PID::ptsErrorOn, &MPEG_PID::ptsErrorOff, &T_MPEG_CONFIG::ptsError, 4, 1},
    {&MPEG_PID::catErrorOn, &MPEG_PID::catErrorOff, &T_MPEG_CONFIG::catError, 5, 1},
    {&MPEG_PID::checkFreezeOn, &MPEG_PID::checkFreezeOff, &T_MPEG_CONFIG::errFreeze, 6, 5},
    {&MPEG_PID::isdbtErrorOn, &MPEG_PID::isdbtErrorOff, &T_MPEG_CONFIG::isdbtError, 0, 0},
};
// These names are indexes into ITEMS and must stay in the order of its rows, or a slot would work
// another check's boxes.
enum { SYNC, CONTINUITY, PAT, PMT, PID, TRANSPORT, CRC, PCR, PCR_ACCURACY, PTS, CAT, FREEZE, ISDBT };

// A child widget normally lets its parent's background show through, so the automatic fill is
// switched on as well as the colour set. The palette is changed in a copy and handed back.
void Fill(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

} // namespace

void PidCanvas::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    // The painter is null until FlagInit binds one, and then only the plain frame is painted. The
    // picture goes on last, from the top left corner, over what QFrame drew.
    if (const QPixmap *picture = painter ? painter->picture() : nullptr)
        QPainter(this).drawPixmap(0, 0, *picture);
}

void MPEG_PID::SlotSyncByteErrOn() { Switch(SYNC, true); }
void MPEG_PID::SlotSyncByteErrOff() { Switch(SYNC, false); }
void MPEG_PID::SlotContinuityErrOn() { Switch(CONTINUITY, true); }
void MPEG_PID::SlotContinuityErrOff() { Switch(CONTINUITY, false); }
void MPEG_PID::SlotPatErrOn() { Switch(PAT, true); }
void MPEG_PID::SlotPatErrOff() { Switch(PAT, false); }
void MPEG_PID::SlotPmtErrOn() { Switch(PMT, true); }
void MPEG_PID::SlotPmtErrOff() { Switch(PMT, false); }
void MPEG_PID::SlotPidErrOn() { Switch(PID, true); }
void MPEG_PID::SlotPidErrOff() { Switch(PID, false); }
void MPEG_PID::SlotTransportErrOn() { Switch(TRANSPORT, true); }
void MPEG_PID::SlotTransportErrOff() { Switch(TRANSPORT, false); }
void MPEG_PID::SlotCrcErrOn() { Switch(CRC, true); }
void MPEG_PID::SlotCrcErrOff() { Switch(CRC, false); }
void MPEG_PID::SlotPcrErrOn() { Switch(PCR, true); }
void MPEG_PID::SlotPcrErrOff() { Switch(PCR, false); }
void MPEG_PID::SlotPcrAccuracyErrOn() { Switch(PCR_ACCURACY, true); }
void MPEG_PID::SlotPcrAccuracyErrOff() { Switch(PCR_ACCURACY, false); }
void MPEG_PID::SlotPtsErrOn() { Switch(PTS, true); }
void MPEG_PID::SlotPtsErrOff() { Switch(PTS, false); }
void MPEG_PID::SlotCatErrOn() { Switch(CAT, true); }
void MPEG_PID::SlotCatErrOff() { Switch(CAT, false); }
void MPEG_PID::SlotFreezeErrorOn() { Switch(FREEZE, true); }
void MPEG_PID::SlotFreezeErrorOff() { Switch(FREEZE, false); }
void MPEG_PID::SlotIsdbtErrorOn() { Switch(ISDBT, true); }
void MPEG_PID::SlotIsdbtErrorOff() { Switch(ISDBT, false); }

// Sets both boxes together so that exactly one is ticked, then enables or disables the dependent
// fields. Both the On/Off slots and showErrorSetupTab come through here, so loading a record
// leaves the same state as a click.
void MPEG_PID::Switch(int item, bool on)
{
    const Item &it = ITEMS[item];
    (this->*it.on)->setChecked(on);
    (this->*it.off)->setChecked(!on);
    for (int i = it.first; i < it.first + it.count; i++)
        (this->*FIELDS[i].edit)->setEnabled(on);
}

// Keeps values[] and the text on the form in step. Nothing is clamped here: a value from the
// record is taken as it is, and only setData enforces the range.
void MPEG_PID::SetValue(int field, short value)
{
    values[field] = value;
    QString text;
    switch (FIELDS[field].show) {
    case TIMES_10:
        // The number shown is ten times the stored one: 80 reads 800.
        text = QString::asprintf("%d", value * 10);
        break;
    case PLAIN:
        text = QString::asprintf("%d", value);
        break;
    case HUNDREDTHS:
        // A stored 10 reads 0.1 and 2000 reads 20.0, so the step of 10 moves the last digit shown
        // by one.
        text = QString::asprintf("%3.1f", value / 100.0);
        break;
    case TENTHS:
        // A stored 1000 reads 100; the step of 10 is one whole unit on the form.
        text = QString::asprintf("%3.0f", value / 10.0);
        break;
    }
    (this->*FIELDS[field].edit)->setText(text);
}

// The record passed in is not used: switches and values are loaded by showErrorSetupTab, which
// must come after this call because its title needs the slot stored here.
void MPEG_PID::FlagInit(T_MPEG_CONFIG, short s)
{
    slot = s;
    editCount = FIELD_COUNT;
    select = NO_FIELD;
    editList.clear();
    // Filled in FIELDS order, so that a position in the edit list is also the field index setData
    // expects.
    for (const Field &f : FIELDS)
        editList.push_back(this->*f.edit);
    baseFrame->hide();
    picFrame->hide();
    tabErrorSetup->hide();
    Fill(baseFrame, QColor(5, 5, 5));
    baseFrame->setGeometry(0, 0, 1024, 652);
    baseFrame->setLineWidth(0);
    Fill(picFrame, QColor(0, 0, 0));
    // This is the lower right quarter of the 1024 by 652 canvas: 326 + 326 reaches its bottom edge
    // at 652.
    picFrame->setGeometry(511, 326, 512, 326);
    picFrame->setLineWidth(0);
    Fill(tabErrorSetup, QColor(32, 32, 32));
    tabErrorSetup->move(0, 0);
    // The page is looked up by its widget, not by a fixed number. On a later call indexOf gives
    // -1, and removeTab then does nothing.
    tabErrorSetup->removeTab(tabErrorSetup->indexOf(tab3));
    baseFrame->show();
    picFrame->show();
    canvas.init(baseFrame, true);
    // From here on paintEvent of the frame shows the picture held by canvas.
    baseFrame->painter = &canvas;
    picture.init(picFrame);
    MpegInitPidSelect();
}

void MPEG_PID::showErrorSetupTab(T_MPEG_CONFIG config)
{
    // A record value of 0 means ON; anything else loads as OFF.
    for (int i = 0; i < int(std::size(ITEMS)); i++)
        Switch(i, config.*ITEMS[i].member == 0);
    for (int i = 0; i < FIELD_COUNT; i++)
        SetValue(i, config.*FIELDS[i].member);
    // Slots count from 0 and units from 1, so slot 0 is titled UNIT1.
    const QString title = QString::asprintf("UNIT%d : KT34SER04 MPEG Decoder Unit", slot + 1);
    for (QLabel *l : {textTitle1, textTitle2, textTitle3_2, textTitle3})
        l->setText(title);
    tabErrorSetup->show();
    tabErrorSetup->setCurrentIndex(0);
    // The focus has to be on the new page before SlotSelect, which derives the selection from it.
    syncByteErrorOn->setFocus();
    SlotSelect();
}

void MPEG_PID::hideErrorSetupTab() { tabErrorSetup->hide(); }

void MPEG_PID::SlotTabSelect(short direction)
{
    const int n = tabErrorSetup->count();
    int p = tabErrorSetup->currentIndex();
    // With three pages, going forward from index 2 gives 0 and going back from 0 gives 2. A
    // direction of 0 keeps the page but still renews the selection.
    if (direction > 0)
        p = p + 1 < n ? p + 1 : 0;
    else if (direction < 0)
        p = p - 1 >= 0 ? p - 1 : n - 1;
    tabErrorSetup->setCurrentIndex(p);
    SlotSelect();
}

void MPEG_PID::setData(short delta)
{
    // With no field selected the knob changes nothing.
    if (select < 0 || select >= FIELD_COUNT)
        return;
    const Field &f = FIELDS[select];
    int16_t v = int16_t(values[select] + delta * f.step);
    // The limits are cast so that std::min and std::max see one type. CatCycle at 1995 plus one
    // detent of 10 gives 2005 and is held at 2000; a loaded value outside the range is pulled
    // inside at the first turn.
    v = std::max(std::min(v, int16_t(f.high)), int16_t(f.low));
    SetValue(select, v);
}

// Works on its own copy of the record, so members without a field or switch on this form pass
// through unchanged.
T_MPEG_CONFIG MPEG_PID::FlagExec(T_MPEG_CONFIG config)
{
    for (const Item &it : ITEMS) {
        if ((this->*it.on)->checkState() != Qt::Unchecked)
            config.*it.member = 0;
        // Tested after ON, so OFF would win if both boxes were ticked.
        if ((this->*it.off)->checkState() != Qt::Unchecked)
            config.*it.member = 1;
    }
    // Fields disabled by their switch are written too, so their limits survive while the check is
    // off.
    for (int i = 0; i < FIELD_COUNT; i++)
        config.*FIELDS[i].member = values[i];
    return config;
}
