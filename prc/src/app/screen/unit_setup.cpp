// The setup form of one SDI input unit (form 15): what the widget table
// does not build. The knob-field table, the preparation of the pages for a
// unit, the mapping of T_SDI_CONFIG onto the boxes and working values, and
// the slots of the general, manual format, frequency detection and error
// pages. The slots of the 3G, SDI output, Net-Q and AV phase pages have no
// work yet: each only tells the test hook that a click reached it.

#include "unit_setup.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>

#include <cmath>
#include <cstddef>
#include <initializer_list>

void (*UNIT_SETUP::slotReached)(const char *) = nullptr;

// Tells the hook the slot a signal reached; the slots it calls in turn are
// not told.
struct SlotEntry {
    SlotEntry(UNIT_SETUP *f, const char *name) : form(f)
    {
        if (form->slotDepth++ == 0)
            form->Reached(name);
    }
    ~SlotEntry() { form->slotDepth--; }
    UNIT_SETUP *form;
};

namespace {

using Box = QCheckBox *UNIT_SETUP::*;
using Field = FormEdit *UNIT_SETUP::*;
using Slot = void (UNIT_SETUP::*)();
using ValueSlot = void (UNIT_SETUP::*)(short);

#define AT(member) offsetof(T_SDI_CONFIG, member)

int16_t &Member(T_SDI_CONFIG &c, size_t offset) { return *reinterpret_cast<int16_t *>(reinterpret_cast<char *>(&c) + offset); }

// ---- The knob fields ----

enum class Shown { Number, Tenths, Mirrored };  // v; v / 10; 99 - v

struct KnobField {
    Field field;
    size_t member;
    short step, min, max;
    Shown shown;
    const char *format;
    signed char partner;  // the field this one may not pass, -1 none
    bool upper;           // not below the partner, else not above it
};

#define F(name) &UNIT_SETUP::name
const KnobField KNOB[UNIT_SETUP::KNOB_FIELDS] = {
    {F(lineHdCableError), AT(errCableHdErr), 5, 5, 200, Shown::Number, "%d", -1, false},
    {F(lineHdCableWarning), AT(errCableHdWar), 5, 5, 200, Shown::Number, "%d", -1, false},
    {F(lineSdCableError), AT(errCableSdErr), 5, 50, 300, Shown::Number, "%d", -1, false},
    {F(lineSdCableWarning), AT(errCableSdWar), 5, 50, 300, Shown::Number, "%d", -1, false},
    {F(lineGamutUpper), AT(errGamutUp), 1, 908, 1094, Shown::Tenths, "%3.1f", -1, false},
    {F(lineGamutLower), AT(errGamutLo), 1, -72, 61, Shown::Tenths, "%1.1f", -1, false},
    {F(lineGamutArea), AT(errGamutArea), 1, 0, 50, Shown::Tenths, "%1.1f", -1, false},
    {F(lineGamutDuration), AT(errGamutDuration), 1, 1, 60, Shown::Number, "%d", -1, false},
    {F(lineCompositUpper), AT(errCompGamutUp), 1, 900, 1350, Shown::Tenths, "%3.1f", -1, false},
    {F(lineCompositLower), AT(errCompGamutLo), 1, -400, 200, Shown::Tenths, "%2.1f", -1, false},
    {F(lineCompositArea), AT(errCompGamutArea), 1, 0, 50, Shown::Tenths, "%1.1f", -1, false},
    {F(lineCompositDuration), AT(errCompGamutDuration), 1, 1, 60, Shown::Number, "%d", -1, false},
    {F(lineFrAreaUpper), AT(errFreezeAreaUp), 10, 0, 1000, Shown::Tenths, "%3.0f", -1, false},
    {F(lineFrAreaLower), AT(errFreezeAreaLo), 10, 0, 1000, Shown::Tenths, "%3.0f", -1, false},
    {F(lineFrAreaLeft), AT(errFreezeAreaLeft), 10, 0, 1000, Shown::Tenths, "%3.0f", -1, false},
    {F(lineFrAreaRight), AT(errFreezeAreaRight), 10, 0, 1000, Shown::Tenths, "%3.0f", -1, false},
    {F(lineFrDuration), AT(errFreezeDuration), 1, 2, 300, Shown::Number, "%d", -1, false},
    {F(lineBlackLevel), AT(errBlackLevel), 10, 0, 1000, Shown::Tenths, "%3.0f", -1, false},
    {F(lineBlackArea), AT(errBlackArea), 10, 10, 1000, Shown::Tenths, "%3.0f", -1, false},
    {F(lineBlackDuration), AT(errBlackDuration), 1, 1, 300, Shown::Number, "%d", -1, false},
    {F(lineLevLumUpper), AT(errLvlLumaUpper), 1, -51, 766, Shown::Number, "%d", 21, true},
    {F(lineLevLumLower), AT(errLvlLumaLower), 1, -51, 766, Shown::Number, "%d", 20, false},
    {F(lineLevChromaUpper), AT(errLvlChromaUpper), 1, -400, 399, Shown::Number, "%d", 23, true},
    {F(lineLevChromaLower), AT(errLvlChromaLower), 1, -400, 399, Shown::Number, "%d", 22, false},
    {F(line3G_Frames), AT(testSgPatChgIvl), 5, 5, 300, Shown::Number, "%d", -1, false},
    {F(lineChkDuration), AT(netQ_DurationError), 1, 2, 20, Shown::Number, "%d", -1, false},
    {F(lineVideoDuration), AT(netQ_VideoPayloadDuration), 1, 2, 300, Shown::Number, "%d", -1, false},
    {F(lineAudioDuration), AT(netQ_AudioModeDuration), 1, 2, 300, Shown::Number, "%d", -1, false},
    {F(lineVideoMargin), AT(netQ_VideoMargin), 1, 0, 5, Shown::Number, "%d", -1, false},
    {F(lineAudioMargin), AT(netQ_AudioMargin), 1, 0, 5, Shown::Number, "%d", -1, false},
    {F(lineQ_Bit), AT(netQ_Q_Bit), 1, 1, 4, Shown::Number, "%d", -1, false},
    {F(lineQ_CounterMargin), AT(netQ_Q_CounterMargin), 1, 0, 20, Shown::Number, "%d", -1, false},
    {F(lineQ_Margin), AT(netQ_Q_Margin), 1, 0, 5, Shown::Number, "%d", -1, false},
    {F(lineStatusSigA), AT(netQ_StatusSig[0]), 1, 1, 16, Shown::Number, "%d", -1, false},
    {F(lineStatusSigB), AT(netQ_StatusSig[1]), 1, 1, 16, Shown::Number, "%d", -1, false},
    {F(lineStatusSigC), AT(netQ_StatusSig[2]), 1, 1, 16, Shown::Number, "%d", -1, false},
    {F(lineAvPhase_Line), AT(avPhase_line), 1, 0, 100, Shown::Number, "%d", -1, false},
    {F(lineAvPhase_Left), AT(avPhase_left), 1, 0, 99, Shown::Number, "%d", 38, false},
    // Turning up lowers the value and raises the number shown.
    {F(lineAvPhase_Right), AT(avPhase_right), -1, 0, 99, Shown::Mirrored, "%d", 37, true},
    {F(lineAvPhase_Video), AT(avPhase_video), 1, 25, 100, Shown::Number, "%d", -1, false},
    {F(lineAvPhase_Audio), AT(avPhase_audio), 1, -30, 0, Shown::Number, "%d", -1, false},
    {F(lineAvPhase_Offset), AT(avPhase_offset), 1, -5000, 5000, Shown::Number, "%d", -1, false},
};

// Rows 0-3 of an optical unit: power levels in 0.1 dB, shown negative.
const int CABLE_FIELDS = 4, SDI_OUT_FRAMES = 24;
const short POWER_STEP = 10, POWER_MIN = 60, POWER_MAX = 260;
const size_t POWER_MEMBERS[CABLE_FIELDS] = {AT(errPowerHdErr), AT(errPowerHdWar), AT(errPowerSdErr), AT(errPowerSdWar)};

#define VALUE_SLOT_POINTER(name) &UNIT_SETUP::name,
const ValueSlot VALUE_SLOTS[UNIT_SETUP::KNOB_FIELDS] = {UNIT_SETUP_VALUE_SLOTS(VALUE_SLOT_POINTER)};
#define VALUE_ROW(name) name##_Row,
enum ValueRow { UNIT_SETUP_VALUE_SLOTS(VALUE_ROW) };

// The millivolt readouts beside the gamut limits: the percentage times the
// full scale per percent, in single precision, halves away from zero.
struct Readout {
    int row;
    QLabel *UNIT_SETUP::*label;
    float mvPerPercent;
};
const Readout READOUTS[] = {
    {4, F(textGamutUpper), 7.0f},     {5, F(textGamutLower), 7.0f},     {8, F(textCmpUpper_ntsc), 7.14f},
    {8, F(textCmpUpper_pal), 7.0f},   {9, F(textCmpLower_ntsc), 7.14f}, {9, F(textCmpLower_pal), 7.0f},
};

// ---- The rows of check boxes and the record ----

struct Choice {
    Box box;
    Slot slot;
};

// One member shown as a row of boxes, the box of value i at place i.
struct ChoiceRow {
    size_t member;
    signed char other;  // the value whose box a value outside the row shows, -1 none
    bool oneBox;        // read back from the first box alone: 0 checked, 1 not
    Choice choices[8];
};

#define C(name) {&UNIT_SETUP::check##name, &UNIT_SETUP::Slot##name}
#define CS(box, slot) {&UNIT_SETUP::check##box, &UNIT_SETUP::Slot##slot}
#define SWITCH(member, name) {AT(member), 1, false, {C(name##On), C(name##Off)}}

const ChoiceRow SDI_GENERAL[] = {
    {AT(linkFormat), -1, false, {C(LinkSingle), C(LinkDual), C(LinkDual_2k)}},
    {AT(manualFormat), 1, false, {CS(ManualOff, ManualFormatOff), CS(ManualOn, ManualFormatOn)}},
    {AT(manualFmt), -1, false, {C(Fmt1080i), C(Fmt1080psf), C(Fmt1080p), C(Fmt720p), C(Fmt525i), C(Fmt625i)}},
    {AT(manualFreq), -1, false,
     {C(Freq60), C(Freq5994), C(Freq50), C(Freq30), C(Freq2997), C(Freq25), C(Freq24), C(Freq2398)}},
    {AT(soMirelFreqDetect), 1, true, {CS(FreqOn, SoMirelOn), CS(FreqOff, SoMirelOff)}},
    {AT(iPsfSelect), 1, true, {C(IP_Inter), C(IP_Seg)}},
    {AT(dualLinkSystem), -1, false, {C(ColorGbr), C(ColorYcbcr), C(ColorXyz)}},
    {AT(dualLinkPix), 1, true, {C(Pixel10bit), C(Pixel12bit)}},
    {AT(dualLinkScan), -1, false, {C(Scan1080i), C(Scan1080psf), C(Scan1080p)}},
    {AT(sdiOutput), 1, false, {CS(OutGbr, OutputGbr), CS(OutYcbcr, OutputYcbcr)}},
    {AT(infoTimeCode), -1, false, {C(CodeReal), C(CodeLtc), C(CodeVitc), C(CodeDvitc)}},
    {AT(tcContinuity), 1, false, {CS(TcOn, TcContinuityOn), CS(TcOff, TcContinuityOff)}},
    {AT(abSelect), 1, false, {C(AbSelectOn), C(AbSelectOff)}},
};

// The error block before the cable block, and after it.
const ChoiceRow ERROR_HEAD[] = {
    SWITCH(errTrs, Trs), SWITCH(errLine, Line), SWITCH(errCrc, Crc), SWITCH(errEdh, Edh),
    SWITCH(errReserved, Reserved),
};
const ChoiceRow ERROR_TAIL[] = {
    SWITCH(errAncParity, Parity),
    SWITCH(errAncCheckSum, Checksum),
    SWITCH(errAncTimecode, Timecode),
    SWITCH(errAudioBch, Bch),
    SWITCH(errAudioDbn, Dbn),
    SWITCH(errAudioParity, AudioParity),
    SWITCH(errAudioInhibit, AudioInhibit),
    {AT(errGamutLpf), 2, false, {C(LpfOn), C(LpfOff), C(LpfOffOff)}},
    SWITCH(errGamut, Rgb),
    SWITCH(errCompGamut, Composit),
    {AT(errCompGamutSetup), 1, false, {C(C_Setup0p), C(C_Setup75p)}},
    SWITCH(errBlack, Black),
    SWITCH(errFreeze, Freeze),
    SWITCH(errLvl, Level),
};
// Coaxial units: the cable switch and types; the optical unit: the power switch.
const ChoiceRow CABLE[] = {
    SWITCH(errCable, Cable),
    {AT(errCableHdType), 2, false, {C(Hd5cfb), C(Hd8281), C(Hd1505a)}},
    {AT(errCableSdType), 2, false, {C(Sd5c2v), C(Sd8281), C(Sd1505a)}},
};
const ChoiceRow POWER[] = {SWITCH(errPower, Cable)};

// ---- The pages ----

// The rows the general and manual format slots keep exclusive.
const Box LINK_ROW[] = {F(checkLinkSingle), F(checkLinkDual), F(checkLinkDual_2k)};
const Box MANUAL_ROW[] = {F(checkManualOff), F(checkManualOn)};
const Box IPSF_ROW[] = {F(checkIP_Inter), F(checkIP_Seg)};
const Box COLOR_ROW[] = {F(checkColorGbr), F(checkColorYcbcr), F(checkColorXyz)};
const Box PIXEL_ROW[] = {F(checkPixel10bit), F(checkPixel12bit)};
const Box SCAN_ROW[] = {F(checkScan1080i), F(checkScan1080psf), F(checkScan1080p)};
const Box OUTPUT_ROW[] = {F(checkOutGbr), F(checkOutYcbcr)};
const Box CODE_ROW[] = {F(checkCodeReal), F(checkCodeLtc), F(checkCodeVitc), F(checkCodeDvitc)};
const Box TC_ROW[] = {F(checkTcOn), F(checkTcOff)};
const Box AB_ROW[] = {F(checkAbSelectOn), F(checkAbSelectOff)};
const Box FORMAT_ROW[] = {F(checkFmt1080i), F(checkFmt1080psf), F(checkFmt1080p),
                          F(checkFmt720p),  F(checkFmt525i),    F(checkFmt625i)};
const Box FREQ_ROW[] = {F(checkFreq60), F(checkFreq5994), F(checkFreq50), F(checkFreq30),
                        F(checkFreq2997), F(checkFreq25), F(checkFreq24), F(checkFreq2398)};
const Slot FREQ_SLOTS[] = {F(SlotFreq60), F(SlotFreq5994), F(SlotFreq50), F(SlotFreq30),
                           F(SlotFreq2997), F(SlotFreq25), F(SlotFreq24), F(SlotFreq2398)};
const Box FREQ_DETECT_ROW[] = {F(checkFreqOn), F(checkFreqOff)};
const Box HD_CABLE_ROW[] = {F(checkHd5cfb), F(checkHd8281), F(checkHd1505a)};
const Box SD_CABLE_ROW[] = {F(checkSd5c2v), F(checkSd8281), F(checkSd1505a)};
const Box LPF_ROW[] = {F(checkLpfOn), F(checkLpfOff), F(checkLpfOffOff)};
const Box SETUP_ROW[] = {F(checkC_Setup0p), F(checkC_Setup75p)};

// The frame rates a manual format offers (bit i: rate i of FREQ_ROW), the
// rate that replaces a chosen one it does not offer, and the i/PsF choice
// it makes.
struct ManualFormat {
    unsigned char rates;
    signed char replacement;
    bool replaceUnlessOffered;  // else only when a rate it hides is chosen
    signed char ipsf;           // -1 left, else the IPSF_ROW place
};
const unsigned char FIELD_RATES = 0x07, FRAME_RATES = 0xf8;
const ManualFormat MANUAL_FORMATS[] = {
    {FIELD_RATES, 0, true, 0},   // 1080i
    {FRAME_RATES, 3, false, 1},  // 1080PsF
    {FRAME_RATES, 3, false, -1}, // 1080p
    {0xff, -1, false, -1},       // 720p
    {0x02, 1, true, -1},         // 525i
    {0x04, 2, true, -1},         // 625i
};

// Page titles by unit: the first row whose board version bits match.
struct UnitName {
    bool sdi;
    unsigned short mask, bits;
    const char *name;
};
const UnitName UNIT_NAMES[] = {
    {false, 0, 0, "KT34SER06 3G-SDI Input Unit"},
    {true, 0x4, 0x4, "KT34SER05 Optical SDI Input Unit"},
    {true, 0x5, 0x1, "KT34SER01A SDI Input Unit"},
    {true, 0x5, 0x0, "KT34SER01 SDI Input Unit"},
};

// Captions and places that differ by unit kind; a null text or an empty
// place leaves the design.
struct KindRow {
    const char *name;
    const char *text3G;
    QRect place3G;
    const char *textSdi;
    QRect placeSdi;
};
const KindRow KIND_ROWS[] = {
    {"checkLpfOn", "ALL:1MHz", {}, "HD/SD:1MHz", {}},
    {"checkLpfOff", "SD:1MHz Others:2.8MHz", {590, 90, 304, 29}, "HD:2.8MHz SD:1MHz", {590, 90, 244, 29}},
    {"checkLpfOffOff", nullptr, {910, 90, 62, 29}, nullptr, {850, 90, 62, 29}},
    {"textLabel8", "Line Number Error(except SD)", {150, 150, 364, 25}, "Line Number Error(HD)", {150, 150, 274, 25}},
    {"textLabel9", "CRC Error(except SD)", {150, 190, 260, 25}, "CRC Error(HD)", {150, 190, 170, 25}},
    {"textLabel10", "EDH Error(SD only)", {150, 230, 260, 25}, "EDH Error(SD)", {150, 230, 170, 25}},
    {"textLabel23", "BCH Error(except SD)", {150, 290, 268, 25}, nullptr, {}},
    {"textLabel25", "Parity Error(except SD)", {150, 370, 300, 25}, nullptr, {}},
    {"textLabel34_2", "Video Error Setup2 (HD,SD only)", {}, "Video Error Setup2", {}},
    {"textLabel34_2_3", "Video Error Setup3 (HD,SD only)", {}, "Video Error Setup3", {}},
};
// ON/OFF pairs moved right on the 3G-SDI unit: the SDI error rows (the SDI
// units take x 430 and 490) and the ancillary and audio rows (kept).
struct PairPlace {
    const char *name;  // the boxes are name + "On", name + "Off"
    int y;
};
const PairPlace SDI_ERROR_PAIRS[] = {{"checkTrs", 110}, {"checkLine", 150}, {"checkCrc", 190}, {"checkEdh", 230},
                                     {"checkReserved", 270}};
const PairPlace ANC_AUDIO_PAIRS[] = {{"checkParity", 121}, {"checkChecksum", 161},   {"checkBch", 291},
                                     {"checkDbn", 331},    {"checkAudioParity", 371}, {"checkAudioInhibit", 411}};

// The Net-Q matrix cells that do not exist: item and channel.
const char *const MISSING_CELLS[] = {"DcC",      "LineC",  "ErrorC",  "ContinuityC", "StationA", "StationB", "DateTimeA",
                                     "DateTimeB", "VideoC", "StatusA", "StatusB",     "EccC",     "CsC"};

QString Tr(const char *text) { return QCoreApplication::translate("UNIT_SETUP", text); }

void SetText(QWidget *w, const char *text)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(Tr(text));
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(Tr(text));
}

void SetShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *w : widgets)
        w->setVisible(shown);
}

void SetEnabled(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *w : widgets)
        w->setEnabled(enabled);
}

// `chosen` checked, `other` not, and the fields of the pair enabled or not.
void Pair(QCheckBox *chosen, QCheckBox *other, std::initializer_list<QWidget *> fields, bool enabled)
{
    chosen->setChecked(true);
    other->setChecked(false);
    SetEnabled(fields, enabled);
}

template <size_t N> void Choose(UNIT_SETUP *f, Box chosen, const Box (&row)[N])
{
    for (Box b : row)
        (f->*b)->setChecked(b == chosen);
}

} // namespace

// ---- Opening and applying ----

void UNIT_SETUP::FlagInit_Sdi(T_SDI_CONFIG config, short slot, short edition, unsigned short sdiBoardVersion,
                              unsigned short, short autoFormat, short xyzAllowed, short kind, short audioUnit)
{
    unitSlot = slot;
    unitEdition = edition;
    unitBoardVersion = sdiBoardVersion;
    unitKind = kind;
    unitAudioBoard = audioUnit;
    Prepare(xyzAllowed, autoFormat);
    ShowRecord(config);
}

void UNIT_SETUP::Prepare(short xyzAllowed, short autoFormat)
{
    const bool sdi = unitKind == 1;
    for (const UnitName &u : UNIT_NAMES) {
        if (u.sdi == sdi && (unitBoardVersion & u.mask) == u.bits) {
            const QString title = QString::asprintf("UNIT%d : %s", unitSlot + 1, u.name);
            for (QLabel *t : {textTitle1, textTitle2, textTitle3, textTitle4, textTitle5, textTitle6, textTitle7,
                              textTitle8, textTitle9, textTitle10, textTitle11})
                t->setText(title);
            break;
        }
    }
    for (const KindRow &r : KIND_ROWS) {
        QWidget *w = findChild<QWidget *>(r.name);
        const char *text = sdi ? r.textSdi : r.text3G;
        const QRect place = sdi ? r.placeSdi : r.place3G;
        if (text)
            SetText(w, text);
        if (!place.isEmpty())
            w->setGeometry(place);
    }
    for (const PairPlace &p : SDI_ERROR_PAIRS) {
        findChild<QWidget *>(QString(p.name) + "On")->setGeometry(sdi ? 430 : 520, p.y, 49, 29);
        findChild<QWidget *>(QString(p.name) + "Off")->setGeometry(sdi ? 490 : 580, p.y, 62, 29);
    }
    if (!sdi) {
        for (const PairPlace &p : ANC_AUDIO_PAIRS) {
            findChild<QWidget *>(QString(p.name) + "On")->setGeometry(471, p.y, 49, 29);
            findChild<QWidget *>(QString(p.name) + "Off")->setGeometry(526, p.y, 62, 29);
        }
    }

    select = NO_FIELD;
    editCount = KNOB_FIELDS;
    SetShown({texSdiOut, checkOutGbr, checkOutYcbcr, textTime, checkTimecodeOn, checkTimecodeOff}, false);
    if (sdi) {
        const bool freqDetect = (unitEdition == 9 || unitEdition == 15) && (unitBoardVersion & 0xc) == 0x8;
        if (!freqDetect)
            RemovePage(TabSoMirel);
        RemovePage(Tab_06_General);
        RemovePage(Tab_06_SdiOut);
        SetShown({checkRgbOn, checkRgbOff, textLabel38, lineGamutArea, textLabel49, textLabel39, lineGamutDuration,
                  textLabel51, textGamutDuration, checkCompositOn, checkCompositOff, textLabel43, lineCompositArea,
                  textLabel54, textLabel44, lineCompositDuration, textLabel55, textCmpDuration},
                 false);
        if (unitAudioBoard == 0)
            RemovePage(TabPageAvPhase);
    } else {
        for (QWidget *page : {TabSoMirel, tab, TabPage_ManualFormat, TabPageAvPhase})
            RemovePage(page);
    }
    if (xyzAllowed == 0)
        checkColorXyz->hide();
    if (unitEdition == 3 && sdi && autoFormat == 0)
        SetEnabled({checkLinkSingle, checkLinkDual, checkLinkDual_2k}, false);
    if (unitEdition == 4)
        SetShown({checkLinkDual, checkLinkDual_2k, check3G_TRIPLE, check3G_HD_SD}, false);
    if (!(sdi && unitEdition == 1))
        SetShown({textTc, checkTcOn, checkTcOff}, false);
    textLevelError->hide();
    if (sdi)
        SetShown({checkLinkDual, checkLinkDual_2k, check3G_TRIPLE, check3G_HD_SD}, false);
    else
        for (QWidget *page : {TabPageNetQ1, TabPageNetQ2, TabPageNetQ3})
            RemovePage(page);

    if (!sdi) {
        SetShown({checkCableOn, checkCableOff, checkHd5cfb, checkHd8281, checkHd1505a, checkSd5c2v, checkSd8281,
                  checkSd1505a, textCable, textHdCable, textHdCableErr, textHdCableWar, textSdCable, textSdCableErr,
                  textSdCableWar, textHdCableErrUnit, textHdCableWarUnit, textSdCableErrUnit, textSdCableWarUnit,
                  lineHdCableError, lineHdCableWarning, lineSdCableError, lineSdCableWarning},
                 false);
    } else if (Optical()) {
        SetShown({checkHd5cfb, checkHd8281, checkHd1505a, checkSd5c2v, checkSd8281, checkSd1505a, textHdCable,
                  textSdCable, textAbSelect, checkAbSelectOn, checkAbSelectOff},
                 false);
        // The four level rows close up onto the lines of the cable rows.
        const int lines[4] = {textHdCable->y(), textHdCableErr->y(), textHdCableWar->y(), textSdCable->y()};
        const std::initializer_list<QWidget *> rows[4] = {{textHdCableErr, lineHdCableError, textHdCableErrUnit},
                                                          {textHdCableWar, lineHdCableWarning, textHdCableWarUnit},
                                                          {textSdCableErr, lineSdCableError, textSdCableErrUnit},
                                                          {textSdCableWar, lineSdCableWarning, textSdCableWarUnit}};
        for (int i = 0; i < 4; i++)
            for (QWidget *w : rows[i])
                w->move(w->x(), lines[i]);
        const std::pair<QLabel *, const char *> captions[] = {
            {textCable, "Power Error"},        {textHdCableErr, "HD Power Error"}, {textHdCableWar, "HD Power Warning"},
            {textSdCableErr, "SD Power Error"}, {textSdCableWar, "SD Power Warning"}, {textHdCableErrUnit, "dBm"},
            {textHdCableWarUnit, "dBm"},        {textSdCableErrUnit, "dBm"},        {textSdCableWarUnit, "dBm"}};
        for (const auto &[label, text] : captions)
            label->setText(Tr(text));
    } else if ((unitBoardVersion & 0x1) == 0) {
        SetShown({textAbSelect, checkAbSelectOn, checkAbSelectOff}, false);
    }

    editList.clear();
    for (const KnobField &k : KNOB)
        editList.push_back(this->*k.field);
    (sdi ? checkLinkSingle : check3G_TRIPLE)->setFocus();
    if (unitEdition == 4) {
        if (sdi)  // the 3G-SDI unit has no single-link pages to put back
            SlotLinkSingle();
        groupBox2->setEnabled(false);
        groupBox2->hide();
    }
}

void UNIT_SETUP::ShowRecord(const T_SDI_CONFIG &config)
{
    T_SDI_CONFIG c = config;
    auto show = [&](const auto &rows) {
        for (const ChoiceRow &r : rows) {
            const int16_t v = Member(c, r.member);
            int n = 0;
            while (n < 8 && r.choices[n].box)
                n++;
            const int i = v >= 0 && v < n ? v : r.other;
            if (i >= 0)
                (this->*r.choices[i].slot)();
        }
    };
    auto values = [&](int first, int last) {
        for (int i = first; i <= last; i++)
            (this->*VALUE_SLOTS[i])(Member(c, KNOB[i].member));
    };
    const bool sdi = unitKind == 1;
    if (sdi)
        show(SDI_GENERAL);
    else
        values(SDI_OUT_FRAMES, SDI_OUT_FRAMES);
    show(ERROR_HEAD);
    if (sdi && Optical()) {
        show(POWER);
        for (int i = 0; i < CABLE_FIELDS; i++)
            (this->*VALUE_SLOTS[i])(Member(c, POWER_MEMBERS[i]));
    } else if (sdi) {
        show(CABLE);
        values(0, CABLE_FIELDS - 1);
    }
    show(ERROR_TAIL);
    values(CABLE_FIELDS, SDI_OUT_FRAMES - 1);
    values(SDI_OUT_FRAMES + 1, KNOB_FIELDS - 1);

    for (QLabel *l : {textGamutDuration, textCmpDuration, textFreezeDuration, textLumaUpper, textLumaLower,
                      textChromaUpper, textChromaLower})
        l->setText(QString());
    for (const char *cell : MISSING_CELLS) {
        findChild<QWidget *>(QString("checkError") + cell)->hide();
        findChild<QWidget *>(QString("pushError") + cell)->hide();
    }
    SetShown({textLabel_phaseOffset, textLabel_phaseOffset2, lineAvPhase_Offset, textLabel_PatternSelect,
              checkSelect_Others, checkSelect_Gx4720},
             false);
}

T_SDI_CONFIG UNIT_SETUP::FlagExec_Sdi(T_SDI_CONFIG c)
{
    auto read = [&](const auto &rows) {
        for (const ChoiceRow &r : rows) {
            int16_t &m = Member(c, r.member);
            if (r.oneBox) {
                m = (this->*r.choices[0].box)->isChecked() ? 0 : 1;
                continue;
            }
            for (int i = 0; i < 8 && r.choices[i].box; i++)
                if ((this->*r.choices[i].box)->isChecked())
                    m = int16_t(i);
        }
    };
    auto values = [&](int first, int last) {
        for (int i = first; i <= last; i++)
            Member(c, KNOB[i].member) = working[i];
    };
    const bool sdi = unitKind == 1;
    if (sdi)
        read(SDI_GENERAL);
    else
        values(SDI_OUT_FRAMES, SDI_OUT_FRAMES);
    read(ERROR_HEAD);
    if (sdi && Optical()) {
        read(POWER);
        for (int i = 0; i < CABLE_FIELDS; i++)
            Member(c, POWER_MEMBERS[i]) = working[i];
    } else if (sdi) {
        read(CABLE);
        values(0, CABLE_FIELDS - 1);
    }
    read(ERROR_TAIL);
    values(CABLE_FIELDS, SDI_OUT_FRAMES - 1);
    values(SDI_OUT_FRAMES + 1, KNOB_FIELDS - 1);
    return c;
}

// ---- Knob editing ----

void UNIT_SETUP::setData(short delta)
{
    if (select < 0 || select >= KNOB_FIELDS)
        return;
    const KnobField &k = KNOB[select];
    const bool power = select < CABLE_FIELDS && Optical();
    const short step = power ? POWER_STEP : k.step, min = power ? POWER_MIN : k.min, max = power ? POWER_MAX : k.max;
    int16_t v = int16_t(working[select] + delta * step);
    if (v > max)
        v = max;
    if (v < min)
        v = min;
    if (k.partner >= 0) {
        const short p = working[int(k.partner)];
        if (k.upper ? v < p : v > p)
            v = p;
    }
    (this->*VALUE_SLOTS[select])(v);
}

void UNIT_SETUP::ShowValue(int row, short v)
{
    working[row] = v;
    const KnobField &k = KNOB[row];
    QString text;
    if (row < CABLE_FIELDS && Optical())
        text = QString::asprintf("%2.1f", -v / 10.0);
    else if (k.shown == Shown::Tenths)
        text = QString::asprintf(k.format, v / 10.0);
    else
        text = QString::asprintf(k.format, k.shown == Shown::Mirrored ? 99 - v : int(v));
    (this->*k.field)->setText(text);
    for (const Readout &r : READOUTS)
        if (r.row == row)
            (this->*r.label)->setText(QString::asprintf("%ldmV", std::lround(float(v) / 10.0f * r.mvPerPercent)));
}

#define DEFINE_VALUE_SLOT(name)                                                \
    void UNIT_SETUP::name(short v) { ShowValue(name##_Row, v); }
UNIT_SETUP_VALUE_SLOTS(DEFINE_VALUE_SLOT)

// ---- Pages ----

bool UNIT_SETUP::Present(QWidget *page) const { return tabMaster->indexOf(page) >= 0; }

void UNIT_SETUP::RemovePage(QWidget *page)
{
    const int i = tabMaster->indexOf(page);
    if (i >= 0)
        tabMaster->removeTab(i);
}

void UNIT_SETUP::InsertPage(QWidget *page, int index, const char *caption)
{
    if (!Present(page))
        tabMaster->insertTab(index, page, Tr(caption));
}

// The tab bar redraws itself for the new page; the focus stays on the box.
void UNIT_SETUP::ManualTabEnable() { InsertPage(TabPage_ManualFormat, tabMaster->indexOf(tab) + 1, "MANUAL FORMAT"); }

void UNIT_SETUP::ManualTabDisable() { RemovePage(TabPage_ManualFormat); }
void UNIT_SETUP::ManualDispEnable() { SetShown({textLabelManual, checkManualOn, checkManualOff}, true); }
void UNIT_SETUP::ManualDispDisable() { SetShown({textLabelManual, checkManualOn, checkManualOff}, false); }

void UNIT_SETUP::FormatErrorCheck()
{
    const bool xyz = checkColorXyz->isChecked(), ycbcr = checkColorYcbcr->isChecked();
    const bool bit10 = checkPixel10bit->isChecked(), bit12 = checkPixel12bit->isChecked();
    const bool i1080 = checkScan1080i->isChecked(), psf = checkScan1080psf->isChecked();
    const bool illegal = checkLinkDual->isChecked()
                             ? (xyz && bit10) || (xyz && bit12 && i1080) || (ycbcr && bit10 && (i1080 || psf))
                             : ycbcr || bit10 || i1080;
    textLevelError->setVisible(illegal && !(unitEdition == 3 && checkLinkSingle->isChecked()));
}

// ---- General setup of the SDI input units ----

void UNIT_SETUP::SlotLinkSingle()
{
    SlotEntry e(this, "SlotLinkSingle");
    Choose(this, &UNIT_SETUP::checkLinkSingle, LINK_ROW);
    const bool both = unitEdition == 3;
    groupBox1->setEnabled(both);
    groupBox1->setVisible(both);
    groupBox2->setEnabled(true);
    groupBox2->setVisible(!checkManualOn->isChecked());
    if (LinkSelectUnit())
        SetShown({textAbSelect, checkAbSelectOn, checkAbSelectOff}, true);
    textLevelError->hide();
    const int errorSetup3 = tabMaster->indexOf(TabPage3);
    InsertPage(TabPage4, errorSetup3 + 1, "ERROR SETUP4");
    InsertPage(TabPage5, errorSetup3 + 2, "ERROR SETUP5");
    if (unitAudioBoard != 0)
        InsertPage(TabPageAvPhase,
                   Present(TabPageNetQ3) ? tabMaster->indexOf(TabPageNetQ3) + 1 : errorSetup3 + 3, "AV PHASE SETUP");
    if (checkManualOn->isChecked())
        ManualTabEnable();
    else
        ManualTabDisable();
    ManualDispEnable();
    if (Present(tab))
        tabMaster->setCurrentWidget(tab);
}

void UNIT_SETUP::SlotLinkDual()
{
    SlotEntry e(this, "SlotLinkDual");
    Choose(this, &UNIT_SETUP::checkLinkDual, LINK_ROW);
    LinkDual(true);
}

void UNIT_SETUP::SlotLinkDual_2k()
{
    SlotEntry e(this, "SlotLinkDual_2k");
    Choose(this, &UNIT_SETUP::checkLinkDual_2k, LINK_ROW);
    LinkDual(false);
}

void UNIT_SETUP::LinkDual(bool hd)
{
    const bool both = unitEdition == 3;
    groupBox1->setEnabled(true);
    groupBox1->show();
    groupBox2->setEnabled(both);
    groupBox2->setVisible(both);
    SetEnabled({checkColorYcbcr, checkPixel10bit, checkScan1080i}, hd);
    if (LinkSelectUnit())
        SetShown({textAbSelect, checkAbSelectOn, checkAbSelectOff}, false);
    FormatErrorCheck();
    RemovePage(TabPage4);
    RemovePage(TabPage5);
    if (unitAudioBoard != 0)
        RemovePage(TabPageAvPhase);
    ManualTabDisable();
    ManualDispDisable();
    if (Present(tab))
        tabMaster->setCurrentWidget(tab);
}

void UNIT_SETUP::SlotManualFormatOn()
{
    SlotEntry e(this, "SlotManualFormatOn");
    Choose(this, &UNIT_SETUP::checkManualOn, MANUAL_ROW);
    if (checkLinkSingle->isChecked()) {
        SetShown({groupBox1, groupBox2}, false);
        ManualTabEnable();
    }
}

void UNIT_SETUP::SlotManualFormatOff()
{
    SlotEntry e(this, "SlotManualFormatOff");
    Choose(this, &UNIT_SETUP::checkManualOff, MANUAL_ROW);
    if (checkLinkSingle->isChecked())
        SlotLinkSingle();
    if (checkLinkDual->isChecked())
        SlotLinkDual();
    if (checkLinkDual_2k->isChecked())
        SlotLinkDual_2k();
    ManualTabDisable();
}

// A slot that only keeps its row exclusive, and one that then checks the
// dual-link format.
#define CHOICE_SLOT(slot, box, row)                                            \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        Choose(this, &UNIT_SETUP::box, row);                                   \
    }
#define FORMAT_SLOT(slot, box, row)                                            \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        Choose(this, &UNIT_SETUP::box, row);                                   \
        FormatErrorCheck();                                                    \
    }

CHOICE_SLOT(SlotIP_Inter, checkIP_Inter, IPSF_ROW)
CHOICE_SLOT(SlotIP_Seg, checkIP_Seg, IPSF_ROW)
FORMAT_SLOT(SlotColorGbr, checkColorGbr, COLOR_ROW)
FORMAT_SLOT(SlotColorYcbcr, checkColorYcbcr, COLOR_ROW)
FORMAT_SLOT(SlotColorXyz, checkColorXyz, COLOR_ROW)
FORMAT_SLOT(SlotPixel10bit, checkPixel10bit, PIXEL_ROW)
FORMAT_SLOT(SlotPixel12bit, checkPixel12bit, PIXEL_ROW)
FORMAT_SLOT(SlotScan1080i, checkScan1080i, SCAN_ROW)
FORMAT_SLOT(SlotScan1080psf, checkScan1080psf, SCAN_ROW)
FORMAT_SLOT(SlotScan1080p, checkScan1080p, SCAN_ROW)
CHOICE_SLOT(SlotOutputGbr, checkOutGbr, OUTPUT_ROW)
CHOICE_SLOT(SlotOutputYcbcr, checkOutYcbcr, OUTPUT_ROW)
CHOICE_SLOT(SlotTcContinuityOn, checkTcOn, TC_ROW)
CHOICE_SLOT(SlotTcContinuityOff, checkTcOff, TC_ROW)
CHOICE_SLOT(SlotAbSelectOn, checkAbSelectOn, AB_ROW)
CHOICE_SLOT(SlotAbSelectOff, checkAbSelectOff, AB_ROW)
CHOICE_SLOT(SlotSoMirelOn, checkFreqOn, FREQ_DETECT_ROW)
CHOICE_SLOT(SlotSoMirelOff, checkFreqOff, FREQ_DETECT_ROW)

// The time-code source: the continuity row counts for LTC and VITC only.
#define CODE_SLOT(slot, box, continuity)                                       \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        Choose(this, &UNIT_SETUP::box, CODE_ROW);                              \
        SetEnabled({checkTcOn, checkTcOff}, continuity);                       \
    }
CODE_SLOT(SlotCodeReal, checkCodeReal, false)
CODE_SLOT(SlotCodeLtc, checkCodeLtc, true)
CODE_SLOT(SlotCodeVitc, checkCodeVitc, true)
CODE_SLOT(SlotCodeDvitc, checkCodeDvitc, false)

// ---- Manual format ----

void UNIT_SETUP::ManualFormatChosen(int format)
{
    Choose(this, FORMAT_ROW[format], FORMAT_ROW);
    const ManualFormat &f = MANUAL_FORMATS[format];
    bool offeredChosen = false, hiddenChosen = false;
    for (int i = 0; i < 8; i++) {
        const bool offered = (f.rates >> i) & 1;
        (this->*FREQ_ROW[i])->setVisible(offered);
        if ((this->*FREQ_ROW[i])->isChecked())
            (offered ? offeredChosen : hiddenChosen) = true;
    }
    if (f.replacement >= 0 && (f.replaceUnlessOffered ? !offeredChosen : hiddenChosen))
        (this->*FREQ_SLOTS[int(f.replacement)])();
    if (f.ipsf >= 0)
        Choose(this, IPSF_ROW[int(f.ipsf)], IPSF_ROW);
}

#define MANUAL_FORMAT_SLOT(slot, format)                                       \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        ManualFormatChosen(format);                                            \
    }
MANUAL_FORMAT_SLOT(SlotFmt1080i, 0)
MANUAL_FORMAT_SLOT(SlotFmt1080psf, 1)
MANUAL_FORMAT_SLOT(SlotFmt1080p, 2)
MANUAL_FORMAT_SLOT(SlotFmt720p, 3)
MANUAL_FORMAT_SLOT(SlotFmt525i, 4)
MANUAL_FORMAT_SLOT(SlotFmt625i, 5)
CHOICE_SLOT(SlotFreq60, checkFreq60, FREQ_ROW)
CHOICE_SLOT(SlotFreq5994, checkFreq5994, FREQ_ROW)
CHOICE_SLOT(SlotFreq50, checkFreq50, FREQ_ROW)
CHOICE_SLOT(SlotFreq30, checkFreq30, FREQ_ROW)
CHOICE_SLOT(SlotFreq2997, checkFreq2997, FREQ_ROW)
CHOICE_SLOT(SlotFreq25, checkFreq25, FREQ_ROW)
CHOICE_SLOT(SlotFreq24, checkFreq24, FREQ_ROW)
CHOICE_SLOT(SlotFreq2398, checkFreq2398, FREQ_ROW)

// ---- Error setup pages ----

// An ON/OFF pair; ON enables the value fields it governs, OFF disables them.
#define PAIR_SLOTS(name, ...)                                                  \
    void UNIT_SETUP::Slot##name##On()                                          \
    {                                                                          \
        SlotEntry e(this, "Slot" #name "On");                                  \
        Pair(check##name##On, check##name##Off, {__VA_ARGS__}, true);          \
    }                                                                          \
    void UNIT_SETUP::Slot##name##Off()                                         \
    {                                                                          \
        SlotEntry e(this, "Slot" #name "Off");                                 \
        Pair(check##name##Off, check##name##On, {__VA_ARGS__}, false);         \
    }

PAIR_SLOTS(Trs)
PAIR_SLOTS(Line)
PAIR_SLOTS(Crc)
PAIR_SLOTS(Edh)
PAIR_SLOTS(Reserved)
PAIR_SLOTS(Parity)
PAIR_SLOTS(Checksum)
PAIR_SLOTS(Timecode)
PAIR_SLOTS(Bch)
PAIR_SLOTS(Dbn)
PAIR_SLOTS(AudioParity)
PAIR_SLOTS(AudioInhibit)
PAIR_SLOTS(Rgb, lineGamutArea, lineGamutDuration)
PAIR_SLOTS(Composit, lineCompositArea, lineCompositDuration)
PAIR_SLOTS(Freeze, lineFrAreaUpper, lineFrAreaLower, lineFrAreaLeft, lineFrAreaRight, lineFrDuration)
PAIR_SLOTS(Black, lineBlackLevel, lineBlackArea, lineBlackDuration)
PAIR_SLOTS(Level, lineLevLumUpper, lineLevLumLower, lineLevChromaUpper, lineLevChromaLower)

// The cable pair governs the four level fields, and on a coaxial unit the
// six cable types as well.
void UNIT_SETUP::CableEnabled(bool on)
{
    Pair(on ? checkCableOn : checkCableOff, on ? checkCableOff : checkCableOn,
         {lineHdCableError, lineHdCableWarning, lineSdCableError, lineSdCableWarning}, on);
    if (!Optical())
        SetEnabled({checkHd5cfb, checkHd8281, checkHd1505a, checkSd5c2v, checkSd8281, checkSd1505a}, on);
}

void UNIT_SETUP::SlotCableOn()
{
    SlotEntry e(this, "SlotCableOn");
    CableEnabled(true);
}

void UNIT_SETUP::SlotCableOff()
{
    SlotEntry e(this, "SlotCableOff");
    CableEnabled(false);
}

CHOICE_SLOT(SlotHd5cfb, checkHd5cfb, HD_CABLE_ROW)
CHOICE_SLOT(SlotHd8281, checkHd8281, HD_CABLE_ROW)
CHOICE_SLOT(SlotHd1505a, checkHd1505a, HD_CABLE_ROW)
CHOICE_SLOT(SlotSd5c2v, checkSd5c2v, SD_CABLE_ROW)
CHOICE_SLOT(SlotSd8281, checkSd8281, SD_CABLE_ROW)
CHOICE_SLOT(SlotSd1505a, checkSd1505a, SD_CABLE_ROW)
CHOICE_SLOT(SlotLpfOn, checkLpfOn, LPF_ROW)
CHOICE_SLOT(SlotLpfOff, checkLpfOff, LPF_ROW)
CHOICE_SLOT(SlotLpfOffOff, checkLpfOffOff, LPF_ROW)
CHOICE_SLOT(SlotC_Setup0p, checkC_Setup0p, SETUP_ROW)
CHOICE_SLOT(SlotC_Setup75p, checkC_Setup75p, SETUP_ROW)

// ---- Pages without work yet ----

void UNIT_SETUP::Reached(const char *slotName)
{
    if (slotReached)
        slotReached(slotName);
}

#define STAND_IN_SLOT(name)                                                    \
    void UNIT_SETUP::name() { SlotEntry e(this, #name); }

// GENERAL SETUP of the 3G-SDI input unit
STAND_IN_SLOT(Slot3G_TRIPLE) STAND_IN_SLOT(Slot3G_HD_SD) STAND_IN_SLOT(Slot3G_Auto) STAND_IN_SLOT(Slot3G_Manual)
STAND_IN_SLOT(Slot3G_Inter) STAND_IN_SLOT(Slot3G_Seg) STAND_IN_SLOT(Slot3G_3GA) STAND_IN_SLOT(Slot3G_3GB)
STAND_IN_SLOT(Slot3G_HD_DUAL) STAND_IN_SLOT(Slot3G_HD) STAND_IN_SLOT(Slot3G_SD) STAND_IN_SLOT(Slot3G_Ycbcr)
STAND_IN_SLOT(Slot3G_Gbr) STAND_IN_SLOT(Slot3G_10bit) STAND_IN_SLOT(Slot3G_12bit) STAND_IN_SLOT(Slot3G_1080p)
STAND_IN_SLOT(Slot3G_1080i) STAND_IN_SLOT(Slot3G_1080psf) STAND_IN_SLOT(Slot3G_720p) STAND_IN_SLOT(Slot3G_525i)
STAND_IN_SLOT(Slot3G_625i) STAND_IN_SLOT(Slot3G_A_1920) STAND_IN_SLOT(Slot3G_A_2048) STAND_IN_SLOT(Slot3G_F_60)
STAND_IN_SLOT(Slot3G_F_5994) STAND_IN_SLOT(Slot3G_F_50) STAND_IN_SLOT(Slot3G_F_30) STAND_IN_SLOT(Slot3G_F_2997)
STAND_IN_SLOT(Slot3G_F_25) STAND_IN_SLOT(Slot3G_F_24) STAND_IN_SLOT(Slot3G_F_2398) STAND_IN_SLOT(Slot3G_Real)
STAND_IN_SLOT(Slot3G_Ltc) STAND_IN_SLOT(Slot3G_Vitc) STAND_IN_SLOT(Slot3G_D_Vitc) STAND_IN_SLOT(Slot3G_AbSelectOn)
STAND_IN_SLOT(Slot3G_AbSelectOff)
// SDI OUT SETUP
STAND_IN_SLOT(Slot3G_AB_Input) STAND_IN_SLOT(Slot3G_AB_Test) STAND_IN_SLOT(Slot3G_B_Input)
STAND_IN_SLOT(Slot3G_B_Test) STAND_IN_SLOT(Slot3G_Level_A) STAND_IN_SLOT(Slot3G_Level_B)
STAND_IN_SLOT(Slot3G_F2_60) STAND_IN_SLOT(Slot3G_F2_5994) STAND_IN_SLOT(Slot3G_F2_50)
STAND_IN_SLOT(Slot3G_100_Color) STAND_IN_SLOT(Slot3G_75_Color) STAND_IN_SLOT(Slot3G_100_White)
STAND_IN_SLOT(Slot3G_50_White) STAND_IN_SLOT(Slot3G_Black) STAND_IN_SLOT(Slot3G_Check) STAND_IN_SLOT(Slot3G_EQ)
STAND_IN_SLOT(Slot3G_PLL) STAND_IN_SLOT(Slot3G_Change_Off) STAND_IN_SLOT(Slot3G_Change_On)
// NET-Q SETUP1
STAND_IN_SLOT(SlotChannelA_On) STAND_IN_SLOT(SlotChannelA_Off) STAND_IN_SLOT(SlotChannelB_On)
STAND_IN_SLOT(SlotChannelB_Off) STAND_IN_SLOT(SlotChannelC_On) STAND_IN_SLOT(SlotChannelC_Off)
STAND_IN_SLOT(SlotErrorDispMode_Hold) STAND_IN_SLOT(SlotErrorDispMode_Real) STAND_IN_SLOT(SlotErrorDcA)
STAND_IN_SLOT(SlotErrorDcB) STAND_IN_SLOT(SlotErrorDcC) STAND_IN_SLOT(SlotErrorLineA) STAND_IN_SLOT(SlotErrorLineB)
STAND_IN_SLOT(SlotErrorLineC) STAND_IN_SLOT(SlotErrorErrorA) STAND_IN_SLOT(SlotErrorErrorB)
STAND_IN_SLOT(SlotErrorErrorC) STAND_IN_SLOT(SlotErrorContinuityA) STAND_IN_SLOT(SlotErrorContinuityB)
STAND_IN_SLOT(SlotErrorContinuityC) STAND_IN_SLOT(SlotErrorStationA) STAND_IN_SLOT(SlotErrorStationB)
STAND_IN_SLOT(SlotErrorStationC) STAND_IN_SLOT(SlotErrorDateTimeA) STAND_IN_SLOT(SlotErrorDateTimeB)
STAND_IN_SLOT(SlotErrorDateTimeC) STAND_IN_SLOT(SlotErrorVideoA) STAND_IN_SLOT(SlotErrorVideoB)
STAND_IN_SLOT(SlotErrorVideoC) STAND_IN_SLOT(SlotErrorAudioA) STAND_IN_SLOT(SlotErrorAudioB)
STAND_IN_SLOT(SlotErrorAudioC) STAND_IN_SLOT(SlotErrorQA) STAND_IN_SLOT(SlotErrorQB) STAND_IN_SLOT(SlotErrorQC)
STAND_IN_SLOT(SlotErrorStatusA) STAND_IN_SLOT(SlotErrorStatusB) STAND_IN_SLOT(SlotErrorStatusC)
STAND_IN_SLOT(SlotErrorEccA) STAND_IN_SLOT(SlotErrorEccB) STAND_IN_SLOT(SlotErrorEccC) STAND_IN_SLOT(SlotErrorCsA)
STAND_IN_SLOT(SlotErrorCsB) STAND_IN_SLOT(SlotErrorCsC)
// NET-Q SETUP2
STAND_IN_SLOT(SlotVideo1125) STAND_IN_SLOT(SlotVideo525) STAND_IN_SLOT(SlotVideoUnuserd)
STAND_IN_SLOT(SlotAspect16_9) STAND_IN_SLOT(SlotAspect4_3) STAND_IN_SLOT(SlotVideoCountdown179)
STAND_IN_SLOT(SlotVideoCountdown119) STAND_IN_SLOT(SlotAudioM) STAND_IN_SLOT(SlotAudio2M)
STAND_IN_SLOT(SlotAudio3M) STAND_IN_SLOT(SlotAudio4M) STAND_IN_SLOT(SlotAudio5M) STAND_IN_SLOT(SlotAudio6M)
STAND_IN_SLOT(SlotAudio7M) STAND_IN_SLOT(SlotAudio8M) STAND_IN_SLOT(SlotAudioS) STAND_IN_SLOT(SlotAudio2S)
STAND_IN_SLOT(SlotAudio3S) STAND_IN_SLOT(SlotAudio4S) STAND_IN_SLOT(SlotAudio3_0) STAND_IN_SLOT(SlotAudio2_1)
STAND_IN_SLOT(SlotAudio3_1) STAND_IN_SLOT(SlotAudio2_2) STAND_IN_SLOT(SlotAudio3_2) STAND_IN_SLOT(SlotAudio5_1)
STAND_IN_SLOT(SlotAudioS_M) STAND_IN_SLOT(SlotAudioS_D) STAND_IN_SLOT(SlotAudio5_1_S) STAND_IN_SLOT(SlotAudio3_1_S)
STAND_IN_SLOT(SlotAudio3_2_S) STAND_IN_SLOT(SlotAudio9M) STAND_IN_SLOT(SlotAudio5S) STAND_IN_SLOT(SlotAudioETC)
STAND_IN_SLOT(SlotAudioUnused) STAND_IN_SLOT(SlotDownMix1_r2) STAND_IN_SLOT(SlotDownMix1_2)
STAND_IN_SLOT(SlotDownMix1_2r2) STAND_IN_SLOT(SlotDownMix0) STAND_IN_SLOT(SlotDownMixUNUSED)
STAND_IN_SLOT(SlotAudioCountdown179) STAND_IN_SLOT(SlotAudioCountdown119)
// NET-Q SETUP3
STAND_IN_SLOT(SlotQ_Countdown179) STAND_IN_SLOT(SlotQ_Countdown119)
// AV PHASE SETUP
STAND_IN_SLOT(SlotAvPhase_Others) STAND_IN_SLOT(SlotAvPhase_Gx4720)
