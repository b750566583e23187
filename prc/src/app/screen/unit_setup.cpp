// The setup form of one SDI input unit (form 15): what the widget table
// does not build. The knob-field table, the preparation of the pages for a
// unit, the mapping of T_SDI_CONFIG onto the boxes and working values, and
// the slots of the general, manual format, frequency detection and error
// pages, of the 3G and SDI output pages, the Net-Q pairs and the AV phase
// pattern. The Net-Q box setters and toggles are defined by the widget table.

#include "unit_setup.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>

#include <cmath>
#include <cstddef>
#include <initializer_list>

// The hook is a static pointer, so one function serves all forms. It starts null, and `Reached`
// tests it before the call, so the slots work the same with no hook set.
void (*UNIT_SETUP::slotReached)(const char *) = nullptr;

// Tells the hook the slot a signal reached; the slots it calls in turn are
// not told.
struct SlotEntry {
    // The depth is raised whether or not the name is told, and only a slot entered at depth 0
    // tells it. SlotManualFormatOff, for example, may call SlotLinkSingle: the first enters at 0
    // and is told, the second enters at 1 and stays silent. The entry must be a named local at the
    // top of the slot, because a temporary would end at once and let nested slots be told too.
    SlotEntry(UNIT_SETUP *f, const char *name) : form(f)
    {
        if (form->slotDepth++ == 0)
            form->Reached(name);
    }
    // Lowering the depth in the destructor covers every way out of a slot. A missed decrement
    // would leave the depth above zero and silence the hook for later signals.
    ~SlotEntry() { form->slotDepth--; }
    UNIT_SETUP *form;
};

namespace {

using UnitBox = QCheckBox *UNIT_SETUP::*;
using Field = FormEdit *UNIT_SETUP::*;
using Slot = void (UNIT_SETUP::*)();
using ValueSlot = void (UNIT_SETUP::*)(short);

// The tables name a record member by its byte offset, which lets one loop serve many members.
// `offsetof` also accepts an array element here, as in `netQ_StatusSig[0]`.
#define AT(member) offsetof(T_SDI_CONFIG, member)

// Reads or writes the 16-bit member at a byte offset. The offset is not tested, and the member
// there must be an `int16_t`: a wider or narrower one would be cut or would spill into its
// neighbour. It needs a record that can be written, which is why the show methods work on a copy
// of their const argument.
int16_t &Member(T_SDI_CONFIG &c, size_t offset) { return *reinterpret_cast<int16_t *>(reinterpret_cast<char *>(&c) + offset); }

// ---- The knob fields ----

enum class Shown { Number, Tenths, Mirrored };  // v; v / 10; 99 - v

// The row number of a field is shared: it indexes `KNOB`, `VALUE_SLOTS`, `working` and `editList`,
// and it is written out in `partner`, in `READOUTS` and in `SDI_OUT_FRAMES`. A row put in or moved
// shifts the numbers after it, and these must follow.
struct KnobField {
    Field field;
    // Where the value lives in the record. On an optical unit rows 0-3 go to `POWER_MEMBERS`
    // instead, and this offset is not used for them.
    size_t member;
    // Raw record units, not the units shown. With `Tenths` a step of 10 moves the text by 1.0, and
    // the limits 908 to 1094 read as 90.8 to 109.4.
    short step, min, max;
    Shown shown;
    // Must agree with `shown`: `Tenths` passes a double and needs an f conversion, the other two
    // pass an int and need d. A mismatch is undefined behaviour in a printf-style call.
    const char *format;
    signed char partner;  // the field this one may not pass, -1 none
    bool upper;           // not below the partner, else not above it
};

// Gives a pointer to member, so the tables can be constants shared by all forms and are applied to
// one form with `->*`. It serves boxes, labels, fields and slots alike.
#define F(name) &UNIT_SETUP::name
// The rows must stand in the order of the UNIT_SETUP_VALUE_SLOTS list, since `VALUE_SLOTS[i]` is
// called for `KNOB[i]`. Partners refer to each other: 20 with 21, 22 with 23, 37 with 38, one of
// each pair marked upper.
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
// One knob step is 1.0 dB, and the stored range 60 to 260 shows as -6.0 to -26.0. Turning up
// therefore moves the text further below zero.
const short POWER_STEP = 10, POWER_MIN = 60, POWER_MAX = 260;
// In the order of knob rows 0-3: HD error, HD warning, SD error, SD warning. Row i of `working` is
// loaded from and stored to entry i on an optical unit.
const size_t POWER_MEMBERS[CABLE_FIELDS] = {AT(errPowerHdErr), AT(errPowerHdWar), AT(errPowerSdErr), AT(errPowerSdWar)};

// The slot list is expanded three times: into these pointers, into the `ValueRow` numbers and into
// the slot bodies further down. The three stay in step by themselves, while the rows of `KNOB` are
// ordered by hand.
#define VALUE_SLOT_POINTER(name) &UNIT_SETUP::name,
const ValueSlot VALUE_SLOTS[UNIT_SETUP::KNOB_FIELDS] = {UNIT_SETUP_VALUE_SLOTS(VALUE_SLOT_POINTER)};
#define VALUE_ROW(name) name##_Row,
enum ValueRow { UNIT_SETUP_VALUE_SLOTS(VALUE_ROW) };

// The millivolt readouts beside the gamut limits: the percentage times the
// full scale per percent, in single precision, halves away from zero.
struct Readout {
    // The `KNOB` row whose change refreshes the label.
    int row;
    QLabel *UNIT_SETUP::*label;
    // Millivolts for one percent: 7.0 makes 100 % read 700 mV, and 7.14 makes it read 714 mV.
    float mvPerPercent;
};
// Rows 8 and 9 stand twice, once per full scale, so one turn of the knob has to refresh two
// labels.
const Readout READOUTS[] = {
    {4, F(textGamutUpper), 7.0f},     {5, F(textGamutLower), 7.0f},     {8, F(textCmpUpper_ntsc), 7.14f},
    {8, F(textCmpUpper_pal), 7.0f},   {9, F(textCmpLower_ntsc), 7.14f}, {9, F(textCmpLower_pal), 7.0f},
};

// ---- The rows of check boxes and the record ----

struct Choice {
    // A null box ends the row. Places not listed in a `ChoiceRow` are zero-initialised, so short
    // rows end by themselves.
    UnitBox box;
    Slot slot;
};

// One member shown as a row of boxes, the box of value i at place i.
struct ChoiceRow {
    size_t member;
    // Must be a place that exists in the row, because it is used as an index without a further
    // test. With -1 a value outside the row runs no slot and the boxes stay as they were.
    signed char other;  // the value whose box a value outside the row shows, -1 none
    // Counts in `FlagExec_Sdi` alone. When the record is shown, such a row is handled like the
    // others, by running the slot of its value.
    bool oneBox;        // read back from the first box alone: 0 checked, 1 not
    // Eight is the longest row, and the loops test the index before the box, so a full row needs
    // no null entry at its end.
    Choice choices[8];
};

// The pasting also works for names that begin with a digit, such as 3G_Auto, because check and
// Slot are put in front of them.
#define C(name) {&UNIT_SETUP::check##name, &UNIT_SETUP::Slot##name}
#define CS(box, slot) {&UNIT_SETUP::check##box, &UNIT_SETUP::Slot##slot}
// An ON/OFF switch is stored the other way round from a C truth value: 0 is ON and 1 is OFF. A
// value outside the two shows OFF.
#define SWITCH(member, name) {AT(member), 1, false, {C(name##On), C(name##Off)}}

// The order matters when the record is shown, since each row runs a slot. The manual switch comes
// after the link because its OFF slot runs the link slot again. The format comes before the rate
// and the i/PsF choice: its slot hides rates and may choose both, and the record's own values must
// have the last word.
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

// The 3G page's rows before its link and format rows, and after them with
// the SDI OUT page's.
const ChoiceRow G3_MODE[] = {
    {AT(linkType), 1, false, {C(3G_TRIPLE), C(3G_HD_SD)}},
    {AT(manualFormat), 1, false, {C(3G_Auto), C(3G_Manual)}},
    {AT(iPsfSelect), 1, true, {C(3G_Inter), C(3G_Seg)}},
};
// These rows do not depend on the link chosen. In the last one 0 is off, unlike the ON/OFF
// switches, and a value outside the row shows the change as on.
const ChoiceRow G3_TAIL[] = {
    {AT(infoTimeCode), -1, false, {C(3G_Real), C(3G_Ltc), C(3G_Vitc), C(3G_D_Vitc)}},
    {AT(abSelect), 1, false, {C(3G_AbSelectOn), C(3G_AbSelectOff)}},
    {AT(s3gOutABch), 1, false, {C(3G_AB_Input), C(3G_AB_Test)}},
    {AT(s3gOutBch), 1, false, {C(3G_B_Input), C(3G_B_Test)}},
    {AT(testSg3gLevel), 1, false, {C(3G_Level_A), C(3G_Level_B)}},
    {AT(testSgFrameRate), -1, false, {C(3G_F2_60), C(3G_F2_5994), C(3G_F2_50)}},
    {AT(testSgPattern), -1, false,
     {C(3G_100_Color), C(3G_75_Color), C(3G_100_White), C(3G_50_White), C(3G_Black), C(3G_Check), C(3G_EQ),
      C(3G_PLL)}},
    {AT(testSgPatChg), 1, false, {C(3G_Change_Off), C(3G_Change_On)}},
};

// The error block before the cable block, and after it.
const ChoiceRow ERROR_HEAD[] = {
    SWITCH(errTrs, Trs), SWITCH(errLine, Line), SWITCH(errCrc, Crc), SWITCH(errEdh, Edh),
    SWITCH(errReserved, Reserved),
};
// Three rows are no ON/OFF switches but choices with codes of their own. A low-pass value outside
// 0-2 shows the third box, and a setup value outside 0-1 shows the second.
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
// Uses the same two boxes as the cable switch but another member, so the record's cable switch is
// left alone on an optical unit.
const ChoiceRow POWER[] = {SWITCH(errPower, Cable)};

// ---- The pages ----

// The rows the general and manual format slots keep exclusive.
const UnitBox LINK_ROW[] = {F(checkLinkSingle), F(checkLinkDual), F(checkLinkDual_2k)};
// The 3G page's link boxes by `manLink` in the single-input mode.
const UnitBox LINK_ROW_3G[] = {F(check3G_3GA), F(check3G_3GB), F(check3G_HD_DUAL), F(check3G_HD), F(check3G_SD)};
// `Choose` asks only which boxes belong to a row. The place of a box matters just in rows that are
// also indexed, such as `IPSF_ROW`, `FORMAT_ROW` and `FREQ_ROW`; the codes stored for the others
// come from the `ChoiceRow` tables.
const UnitBox MANUAL_ROW[] = {F(checkManualOff), F(checkManualOn)};
// Place 0 is interlaced and place 1 is PsF; `ManualFormat::ipsf` refers to these places.
const UnitBox IPSF_ROW[] = {F(checkIP_Inter), F(checkIP_Seg)};
const UnitBox COLOR_ROW[] = {F(checkColorGbr), F(checkColorYcbcr), F(checkColorXyz)};
const UnitBox PIXEL_ROW[] = {F(checkPixel10bit), F(checkPixel12bit)};
const UnitBox SCAN_ROW[] = {F(checkScan1080i), F(checkScan1080psf), F(checkScan1080p)};
const UnitBox OUTPUT_ROW[] = {F(checkOutGbr), F(checkOutYcbcr)};
const UnitBox CODE_ROW[] = {F(checkCodeReal), F(checkCodeLtc), F(checkCodeVitc), F(checkCodeDvitc)};
const UnitBox TC_ROW[] = {F(checkTcOn), F(checkTcOff)};
const UnitBox AB_ROW[] = {F(checkAbSelectOn), F(checkAbSelectOff)};
// A format's place here is also its row in `MANUAL_FORMATS` and the number its slot passes to
// `ManualFormatChosen`.
const UnitBox FORMAT_ROW[] = {F(checkFmt1080i), F(checkFmt1080psf), F(checkFmt1080p),
                          F(checkFmt720p),  F(checkFmt525i),    F(checkFmt625i)};
const UnitBox FREQ_ROW[] = {F(checkFreq60), F(checkFreq5994), F(checkFreq50), F(checkFreq30),
                        F(checkFreq2997), F(checkFreq25), F(checkFreq24), F(checkFreq2398)};
// Same order as `FREQ_ROW`: a replacement rate is looked up here by the place that names its box
// there.
const Slot FREQ_SLOTS[] = {F(SlotFreq60), F(SlotFreq5994), F(SlotFreq50), F(SlotFreq30),
                           F(SlotFreq2997), F(SlotFreq25), F(SlotFreq24), F(SlotFreq2398)};
const UnitBox FREQ_DETECT_ROW[] = {F(checkFreqOn), F(checkFreqOff)};
const UnitBox HD_CABLE_ROW[] = {F(checkHd5cfb), F(checkHd8281), F(checkHd1505a)};
const UnitBox SD_CABLE_ROW[] = {F(checkSd5c2v), F(checkSd8281), F(checkSd1505a)};
const UnitBox LPF_ROW[] = {F(checkLpfOn), F(checkLpfOff), F(checkLpfOffOff)};
const UnitBox SETUP_ROW[] = {F(checkC_Setup0p), F(checkC_Setup75p)};

// The frame rates a manual format offers (bit i: rate i of FREQ_ROW), the
// rate that replaces a chosen one it does not offer, and the i/PsF choice
// it makes.
struct ManualFormat {
    // Bit 0 is 60, bit 1 is 59.94, bit 2 is 50, and so on through bit 7 for 23.98. A clear bit
    // hides the box.
    unsigned char rates;
    signed char replacement;
    // The two modes differ when no rate at all is checked: true then picks the replacement, false
    // leaves the row empty.
    bool replaceUnlessOffered;  // else only when a rate it hides is chosen
    signed char ipsf;           // -1 left, else the IPSF_ROW place
};
// 0x07 covers the places 0-2 (60, 59.94, 50) and 0xf8 the places 3-7 (30, 29.97, 25, 24, 23.98).
// Together they make up the full row.
const unsigned char FIELD_RATES = 0x07, FRAME_RATES = 0xf8;
// An example: going from 1080i at 60 to 1080p hides the checked 60, so the replacement 3 is taken,
// which is 30. 525i offers one rate, 0x02 for 59.94, and takes it unless it is already checked.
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
    // Must equal "the unit kind is 1" before the version bits are looked at.
    bool sdi;
    unsigned short mask, bits;
    const char *name;
};
// The order decides. Version 5 has bit 2 set and stops at the optical row; 1 fails that row and
// matches the next; 0 falls to the last. The row with mask 0 accepts any version of a unit that is
// not of the SDI kind.
const UnitName UNIT_NAMES[] = {
    {false, 0, 0, "KT34SER06 3G-SDI Input Unit"},
    {true, 0x4, 0x4, "KT34SER05 Optical SDI Input Unit"},
    {true, 0x5, 0x1, "KT34SER01A SDI Input Unit"},
    {true, 0x5, 0x0, "KT34SER01 SDI Input Unit"},
};

// Captions and places that differ by unit kind; a null text or an empty
// place leaves the design.
struct KindRow {
    // The object name given to the widget in the form. It is looked up at run time, so a widget
    // renamed there must be renamed here too.
    const char *name;
    const char *text3G;
    // A default `QRect` counts as empty, which is how a row says that the design's place is to be
    // kept.
    QRect place3G;
    const char *textSdi;
    QRect placeSdi;
};
// Text and place are independent: the third row moves its box and keeps the caption, the first
// changes the caption and keeps the place.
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
    // Completed to two object names, so "checkTrs" finds checkTrsOn and checkTrsOff.
    const char *name;  // the boxes are name + "On", name + "Off"
    int y;
};
const PairPlace SDI_ERROR_PAIRS[] = {{"checkTrs", 110}, {"checkLine", 150}, {"checkCrc", 190}, {"checkEdh", 230},
                                     {"checkReserved", 270}};
// The height is given although it does not change, because `setGeometry` sets place and size
// together.
const PairPlace ANC_AUDIO_PAIRS[] = {{"checkParity", 121}, {"checkChecksum", 161},   {"checkBch", 291},
                                     {"checkDbn", 331},    {"checkAudioParity", 371}, {"checkAudioInhibit", 411}};

// The Net-Q matrix cells that do not exist: item and channel.
const char *const MISSING_CELLS[] = {"DcC",      "LineC",  "ErrorC",  "ContinuityC", "StationA", "StationB", "DateTimeA",
                                     "DateTimeB", "VideoC", "StatusA", "StatusB",     "EccC",     "CsC"};

// Looks the text up in the translation context of this form. Qt returns the source text itself
// when there is no translation for it.
QString TrUnitSetup(const char *text) { return QCoreApplication::translate("UNIT_SETUP", text); }

// Labels and buttons share no base class with a `setText`, so the kind is found by cast. A widget
// of another kind is left unchanged.
void SetText(QWidget *w, const char *text)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(TrUnitSetup(text));
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(TrUnitSetup(text));
}

void SetShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *w : widgets)
        w->setVisible(shown);
}

// Disabling keeps the state of a box, so a greyed choice is still read back into the record.
void SetEnabled(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *w : widgets)
        w->setEnabled(enabled);
}

// `chosen` checked, `other` not, and the fields of the pair enabled or not.
void Pair(QCheckBox *chosen, QCheckBox *other, std::initializer_list<QWidget *> fields, bool enabled)
{
    // Both boxes are set outright rather than toggled. A `QCheckBox` flips itself on a click, so a
    // click on the box already chosen would otherwise leave the pair with none checked.
    chosen->setChecked(true);
    other->setChecked(false);
    SetEnabled(fields, enabled);
}

// The length is deduced from the array, so the row must be passed as an array and not as a
// pointer. A box that is not in the row would clear the whole row.
template <size_t N> void Choose(UNIT_SETUP *f, UnitBox chosen, const UnitBox (&row)[N])
{
    for (UnitBox b : row)
        (f->*b)->setChecked(b == chosen);
}

} // namespace

// ---- Opening and applying ----

void UNIT_SETUP::FlagInit_Sdi(T_SDI_CONFIG config, short slot, short edition, unsigned short sdiBoardVersion,
                              unsigned short, short autoFormat, short xyzAllowed, short kind, short audioUnit)
{
    // The unit's data must be stored before `Prepare`, which reads the slot, edition, board
    // version, kind and audio board. `ShowRecord` comes last, because its slots put pages in or
    // take them out relative to those `Prepare` has left. The unnamed argument is not used.
    unitSlot = slot;
    unitEdition = edition;
    unitBoardVersion = sdiBoardVersion;
    unitKind = kind;
    unitAudioBoard = audioUnit;
    Prepare(xyzAllowed, autoFormat);
    ShowRecord(config);
}

// Kind 1 is an SDI unit, and any other value is treated as the 3G-SDI unit. The method mostly
// hides widgets and takes pages away and does not put them back for another kind, so it counts on
// a form still in its designed state.
void UNIT_SETUP::Prepare(short xyzAllowed, short autoFormat)
{
    const bool sdi = unitKind == 1;
    for (const UnitName &u : UNIT_NAMES) {
        if (u.sdi == sdi && (unitBoardVersion & u.mask) == u.bits) {
            // Slots count from 0 in the program and from 1 on the screen: slot 0 gives a title
            // beginning with UNIT1. The title is not translated.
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
    // Both kinds get a place here, because neither is left to the design: ON and OFF go to x 430
    // and 490 on an SDI unit, to 520 and 580 on the other.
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
        // Editions 9 and 15 keep the frequency detection page, provided bit 3 of the board version
        // is set and bit 2, which marks the optical board, is clear. Version 9 (binary 1001) masks
        // to 8 and passes; version 12 (1100) masks to 12 and does not.
        const bool freqDetect = (unitEdition == 9 || unitEdition == 15) && (unitBoardVersion & 0xc) == 0x8;
        if (!freqDetect)
            RemovePage(TabSoMirel);
        // The 3G pages go for good on an SDI unit. The slots that put the SDI OUT page back belong
        // to boxes on the 3G side.
        RemovePage(Tab_06_General);
        RemovePage(Tab_06_SdiOut);
        SetShown({checkRgbOn, checkRgbOff, textLabel38, lineGamutArea, textLabel49, textLabel39, lineGamutDuration,
                  textLabel51, textGamutDuration, checkCompositOn, checkCompositOff, textLabel43, lineCompositArea,
                  textLabel54, textLabel44, lineCompositDuration, textLabel55, textCmpDuration},
                 false);
        // Without an audio board there is nothing to set up here. `SlotLinkSingle` and `LinkDual`
        // repeat this test, so the page is not brought back by a change of link.
        if (unitAudioBoard == 0)
            RemovePage(TabPageAvPhase);
    } else {
        // The reverse case: the general, manual format, frequency detection and AV phase pages
        // belong to the SDI units.
        for (QWidget *page : {TabSoMirel, tab, TabPage_ManualFormat, TabPageAvPhase})
            RemovePage(page);
    }
    // The box is hidden but not unchecked, so its state still counts in `FormatErrorCheck` and
    // when the record is read back.
    if (xyzAllowed == 0)
        checkColorXyz->hide();
    if (unitEdition == 3 && sdi && autoFormat == 0)
        SetEnabled({checkLinkSingle, checkLinkDual, checkLinkDual_2k}, false);
    if (unitEdition == 4)
        SetShown({checkLinkDual, checkLinkDual_2k, check3G_TRIPLE, check3G_HD_SD}, false);
    if (!(sdi && unitEdition == 1))
        SetShown({textTc, checkTcOn, checkTcOff}, false);
    // Starts hidden. From here on the format slots show or hide it through `FormatErrorCheck`.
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
        // An optical board has no cable types to choose, so the two type rows disappear and leave
        // gaps, which the moves below close.
        SetShown({checkHd5cfb, checkHd8281, checkHd1505a, checkSd5c2v, checkSd8281, checkSd1505a, textHdCable,
                  textSdCable, textAbSelect, checkAbSelectOn, checkAbSelectOff},
                 false);
        // The four level rows close up onto the lines of the cable rows.
        const int lines[4] = {textHdCable->y(), textHdCableErr->y(), textHdCableWar->y(), textSdCable->y()};
        // Listed in the order of knob rows 0-3. The four target heights were taken before any
        // move, which is essential: HD warning goes to the line HD error has just left, and
        // reading that height during the moves would give the new place.
        const std::initializer_list<QWidget *> rows[4] = {{textHdCableErr, lineHdCableError, textHdCableErrUnit},
                                                          {textHdCableWar, lineHdCableWarning, textHdCableWarUnit},
                                                          {textSdCableErr, lineSdCableError, textSdCableErrUnit},
                                                          {textSdCableWar, lineSdCableWarning, textSdCableWarUnit}};
        // Only y changes. HD error goes to the HD type line, HD warning to the HD error line, SD
        // error to the HD warning line and SD warning to the SD type line.
        for (int i = 0; i < 4; i++)
            for (QWidget *w : rows[i])
                w->move(w->x(), lines[i]);
        const std::pair<QLabel *, const char *> captions[] = {
            {textCable, "Power Error"},        {textHdCableErr, "HD Power Error"}, {textHdCableWar, "HD Power Warning"},
            {textSdCableErr, "SD Power Error"}, {textSdCableWar, "SD Power Warning"}, {textHdCableErrUnit, "dBm"},
            {textHdCableWarUnit, "dBm"},        {textSdCableErrUnit, "dBm"},        {textSdCableWarUnit, "dBm"}};
        for (const auto &[label, text] : captions)
            label->setText(TrUnitSetup(text));
    } else if ((unitBoardVersion & 0x1) == 0) {
        SetShown({textAbSelect, checkAbSelectOn, checkAbSelectOff}, false);
    }

    // Emptied first, so that a second call does not append the fields again. The order of `KNOB`
    // makes the place in the list equal to the row number.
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

// Shows the record by running the same slots a click would reach, so that the pages shown, the
// fields enabled and the working values follow from the boxes. The unit kind chooses the general
// part and the cable or power part; the error pages, Net-Q and AV phase parts are common.
void UNIT_SETUP::ShowRecord(const T_SDI_CONFIG &config)
{
    T_SDI_CONFIG c = config;
    // Generic, so it takes tables of any length.
    auto show = [&](const auto &rows) {
        for (const ChoiceRow &r : rows) {
            const int16_t v = Member(c, r.member);
            int n = 0;
            while (n < 8 && r.choices[n].box)
                n++;
            // A value inside the row picks its own box, any other falls back. With three choices a
            // value of 5 and a fallback of 2 run the third slot; with a fallback of -1 nothing
            // runs.
            const int i = v >= 0 && v < n ? v : r.other;
            if (i >= 0)
                (this->*r.choices[i].slot)();
        }
    };
    // Both ends are included. The value slots do not clamp, so a recorded value outside the knob
    // limits is shown as it is, and is brought into range when the knob next turns it.
    auto values = [&](int first, int last) {
        for (int i = first; i <= last; i++)
            (this->*VALUE_SLOTS[i])(Member(c, KNOB[i].member));
    };
    const bool sdi = unitKind == 1;
    if (sdi) {
        show(SDI_GENERAL);
    } else {
        // The seven entries must be in the working tables before the mode rows are shown, because
        // the mode slots load the boxes of the current link from them.
        for (int i = 0; i < 7; i++) {
            manLinkColorSys3Gtmp[i] = c.manLinkColorSys[i];
            manLinkPixDep3Gtmp[i] = c.manLinkPixDep[i];
            manLinkScan3Gtmp[i] = c.manLinkScan[i];
            manLinkFormat3Gtmp[i] = c.manLinkFormat[i];
            manLinkFreq3Gtmp[i] = c.manLinkFreq[i];
        }
        show(G3_MODE);
        // The link box of `manLink` where it fits the input mode.
        const short link = c.manLink;
        // In the single-input mode the codes 0-4 are places in `LINK_ROW_3G`. The box is checked
        // directly, since its slot would first store the rows now on the screen into the entry of
        // the previous link and overwrite what the record holds.
        if (check3G_TRIPLE->isChecked() && link >= 0 && link <= 4)
            (this->*LINK_ROW_3G[link])->setChecked(true);
        // With two inputs HD and SD have codes of their own, 5 and 6, so their rows are remembered
        // apart from 3 and 4 of the single-input mode.
        if (check3G_HD_SD->isChecked() && (link == 5 || link == 6))
            (link == 5 ? check3G_HD : check3G_SD)->setChecked(true);
        manLink3Gold = link;
        // Loads the rows again, now that the link box is known. The mode slots above did so for
        // whichever link was checked at that moment.
        getLinkFormat3Gtmp();
        show(G3_TAIL);
        values(SDI_OUT_FRAMES, SDI_OUT_FRAMES);
    }
    show(ERROR_HEAD);
    // Rows 0-3 are filled from the power members here and from the cable members in the branch
    // below. The same fields and the same part of `working` serve both.
    if (sdi && Optical()) {
        show(POWER);
        for (int i = 0; i < CABLE_FIELDS; i++)
            (this->*VALUE_SLOTS[i])(Member(c, POWER_MEMBERS[i]));
    } else if (sdi) {
        show(CABLE);
        values(0, CABLE_FIELDS - 1);
    }
    show(ERROR_TAIL);
    // Rows 4-23, the error limits. Row 24, the frame count of the output pattern, belongs to the
    // 3G-SDI unit and was shown above.
    values(CABLE_FIELDS, SDI_OUT_FRAMES - 1);
    ShowNetQ(c);
    if (c.avPhase_select == 0)
        SlotAvPhase_Others();
    else
        SlotAvPhase_Gx4720();
    values(SDI_OUT_FRAMES + 1, KNOB_FIELDS - 1);

    for (QLabel *l : {textGamutDuration, textCmpDuration, textFreezeDuration, textLumaUpper, textLumaLower,
                      textChromaUpper, textChromaLower})
        l->setText(QString());
    // The cells are hidden, but their boxes have been set from the record and are still read back,
    // so the members keep their ON or OFF state.
    for (const char *cell : MISSING_CELLS) {
        findChild<QWidget *>(QString("checkError") + cell)->hide();
        findChild<QWidget *>(QString("pushError") + cell)->hide();
    }
    SetShown({textLabel_phaseOffset, textLabel_phaseOffset2, lineAvPhase_Offset, textLabel_PatternSelect,
              checkSelect_Others, checkSelect_Gx4720},
             false);
}

// Works on its own copy of the record and returns it, so members that belong to the other unit
// kind come back as they were passed in. The branches must mirror those of `ShowRecord`, otherwise
// a block would be stored that was never shown.
T_SDI_CONFIG UNIT_SETUP::FlagExec_Sdi(T_SDI_CONFIG c)
{
    auto read = [&](const auto &rows) {
        for (const ChoiceRow &r : rows) {
            int16_t &m = Member(c, r.member);
            // The second box is not looked at: anything but a checked first box stores 1.
            if (r.oneBox) {
                m = (this->*r.choices[0].box)->isChecked() ? 0 : 1;
                continue;
            }
            // With no box checked the member keeps its old value. If several were checked the last
            // one would win.
            for (int i = 0; i < 8 && r.choices[i].box; i++)
                if ((this->*r.choices[i].box)->isChecked())
                    m = int16_t(i);
        }
    };
    // Takes the numbers from `working` and not from the text, which may be rounded, scaled or
    // mirrored.
    auto values = [&](int first, int last) {
        for (int i = first; i <= last; i++)
            Member(c, KNOB[i].member) = working[i];
    };
    const bool sdi = unitKind == 1;
    if (sdi) {
        read(SDI_GENERAL);
    } else {
        read(G3_MODE);
        // Read after the mode rows and before the common rows. It writes the link, the format and
        // the seven remembered entries, which `ShowRecord` also handles between these two tables.
        Read3G(c);
        read(G3_TAIL);
        values(SDI_OUT_FRAMES, SDI_OUT_FRAMES);
    }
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
    ReadNetQ(c);
    c.avPhase_select = 0;  // the pattern choice is not offered
    values(SDI_OUT_FRAMES + 1, KNOB_FIELDS - 1);
    return c;
}

// ---- Knob editing ----

void UNIT_SETUP::setData(short delta)
{
    // Without a chosen field a turn of the knob does nothing. The test also guards the table
    // accesses below.
    if (select < 0 || select >= KNOB_FIELDS)
        return;
    const KnobField &k = KNOB[select];
    // On an optical unit rows 0-3 hold power levels, so the step and limits of the cable rows must
    // not be applied to them.
    const bool power = select < CABLE_FIELDS && Optical();
    const short step = power ? POWER_STEP : k.step, min = power ? POWER_MIN : k.min, max = power ? POWER_MAX : k.max;
    // Moves by whole steps and then clamps: HD cable error at 195 turned by 2 gives 205 and is
    // held at 200. A negative table step reverses the knob, as the right edge of the AV window
    // needs.
    int16_t v = int16_t(working[select] + delta * step);
    if (v > max)
        v = max;
    if (v < min)
        v = min;
    // Runs after the range test and stops a limit at its partner; the two may be equal. With the
    // lower luma limit at 700, turning the upper one down to 699 leaves it at 700. The partner
    // itself is never pushed along.
    if (k.partner >= 0) {
        const short p = working[int(k.partner)];
        if (k.upper ? v < p : v > p)
            v = p;
    }
    (this->*VALUE_SLOTS[select])(v);
}

// The one place where a working value and its text are set together. `FlagExec_Sdi` stores what is
// in `working`, so changing only the text of a field would have no effect on the record.
void UNIT_SETUP::ShowValue(int row, short v)
{
    working[row] = v;
    const KnobField &k = KNOB[row];
    QString text;
    // The level is stored without its sign: 100 shows as -10.0. This test comes first because the
    // table describes these rows as plain numbers.
    if (row < CABLE_FIELDS && Optical())
        text = QString::asprintf("%2.1f", -v / 10.0);
    else if (k.shown == Shown::Tenths)
        text = QString::asprintf(k.format, v / 10.0);
    else
        text = QString::asprintf(k.format, k.shown == Shown::Mirrored ? 99 - v : int(v));
    (this->*k.field)->setText(text);
    // No early end, because rows 8 and 9 each feed two labels. A lower limit of -5 is -0.5 %,
    // which times 7.0 is -3.5 and rounds to -4mV.
    for (const Readout &r : READOUTS)
        if (r.row == row)
            (this->*r.label)->setText(QString::asprintf("%ldmV", std::lround(float(v) / 10.0f * r.mvPerPercent)));
}

// The slots differ only in their row number, which the list gives them through `ValueRow`.
#define DEFINE_VALUE_SLOT(name)                                                \
    void UNIT_SETUP::name(short v) { ShowValue(name##_Row, v); }
UNIT_SETUP_VALUE_SLOTS(DEFINE_VALUE_SLOT)

// ---- Pages ----

bool UNIT_SETUP::Present(QWidget *page) const { return tabMaster->indexOf(page) >= 0; }

// Taking away an absent page does nothing, so callers need not ask first. `removeTab` does not
// delete the page widget, and that is why it can be inserted again later.
void UNIT_SETUP::RemovePage(QWidget *page)
{
    const int i = tabMaster->indexOf(page);
    if (i >= 0)
        tabMaster->removeTab(i);
}

// A page already there is neither moved nor added twice. The caption is passed each time because
// the tab's text is lost when the tab is removed.
void UNIT_SETUP::InsertPage(QWidget *page, int index, const char *caption)
{
    if (!Present(page))
        tabMaster->insertTab(index, page, TrUnitSetup(caption));
}

// The tab bar redraws itself for the new page; the focus stays on the box.
void UNIT_SETUP::ManualTabEnable() { InsertPage(TabPage_ManualFormat, tabMaster->indexOf(tab) + 1, "MANUAL FORMAT"); }

// Takes away the page alone. The ON/OFF switch on the general page is shown and hidden apart from
// it by the next two methods.
void UNIT_SETUP::ManualTabDisable() { RemovePage(TabPage_ManualFormat); }
void UNIT_SETUP::ManualDispEnable() { SetShown({textLabelManual, checkManualOn, checkManualOff}, true); }
// Hides the switch without changing it, so `SlotLinkSingle` can tell later whether the manual
// format page must come back.
void UNIT_SETUP::ManualDispDisable() { SetShown({textLabelManual, checkManualOn, checkManualOff}, false); }

// On the HD dual link XYZ needs 12 bit and no 1080i, and YCbCr at 10 bit needs 1080p. In the other
// case YCbCr, 10 bit and 1080i are all refused. The result is just a warning: the choice stays and
// `FlagExec_Sdi` stores it.
void UNIT_SETUP::FormatErrorCheck()
{
    const bool xyz = checkColorXyz->isChecked(), ycbcr = checkColorYcbcr->isChecked();
    const bool bit10 = checkPixel10bit->isChecked(), bit12 = checkPixel12bit->isChecked();
    const bool i1080 = checkScan1080i->isChecked(), psf = checkScan1080psf->isChecked();
    const bool illegal = checkLinkDual->isChecked()
                             ? (xyz && bit10) || (xyz && bit12 && i1080) || (ycbcr && bit10 && (i1080 || psf))
                             : ycbcr || bit10 || i1080;
    // On edition 3 the dual-link group stays open while the single link is chosen, and its
    // settings are then no reason for a warning.
    textLevelError->setVisible(illegal && !(unitEdition == 3 && checkLinkSingle->isChecked()));
}

// ---- General setup of the SDI input units ----

void UNIT_SETUP::SlotLinkSingle()
{
    // Rebuilds the page set for one link: error pages 4 and 5, the AV phase page and, with the
    // manual switch on, the manual format page. `SlotManualFormatOff` and `Prepare` call it as
    // well, so it must give the same result when run again.
    SlotEntry e(this, "SlotLinkSingle");
    Choose(this, &UNIT_SETUP::checkLinkSingle, LINK_ROW);
    const bool both = unitEdition == 3;
    groupBox1->setEnabled(both);
    groupBox1->setVisible(both);
    groupBox2->setEnabled(true);
    // The manual format page replaces this group, so the two are not shown at once.
    groupBox2->setVisible(!checkManualOn->isChecked());
    if (LinkSelectUnit())
        SetShown({textAbSelect, checkAbSelectOn, checkAbSelectOff}, true);
    textLevelError->hide();
    // The places are counted from error page 3, so page 4 must go in before page 5. With page 3 at
    // index 4 they land at 5 and 6, and the AV phase page at 7 or behind the last Net-Q page if
    // that is there.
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
    // Adding and removing tabs can change which page is in front, so the general page, where the
    // link box stands, is brought forward again.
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

// Shared by both dual-link slots, which must have set the link row already, because
// `FormatErrorCheck` reads it.
void UNIT_SETUP::LinkDual(bool hd)
{
    const bool both = unitEdition == 3;
    groupBox1->setEnabled(true);
    groupBox1->show();
    groupBox2->setEnabled(both);
    groupBox2->setVisible(both);
    // The 2K link refuses exactly these three choices, so their boxes are greyed. One that is
    // already checked stays checked, and the format check below then shows the warning.
    SetEnabled({checkColorYcbcr, checkPixel10bit, checkScan1080i}, hd);
    if (LinkSelectUnit())
        SetShown({textAbSelect, checkAbSelectOn, checkAbSelectOff}, false);
    FormatErrorCheck();
    // The pages that `SlotLinkSingle` adds are taken away here. The two methods must stay mirror
    // images, or a page would remain after a change of link.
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
    // On a dual link the switch is merely remembered. When the single link is chosen again,
    // `SlotLinkSingle` sees the box checked and opens the page.
    if (checkLinkSingle->isChecked()) {
        SetShown({groupBox1, groupBox2}, false);
        ManualTabEnable();
    }
}

// OFF is checked before the link slot runs again, because `SlotLinkSingle` reads the manual switch
// to decide on the group and the page. The order the other way round would open the manual page
// once more.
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
    // Covers the case where no link box is checked and none of the slots above has run.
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
// The check must follow `Choose`, because it reads the boxes as they now stand. The slot's own
// name, made into a string, is what the hook is told.
#define FORMAT_SLOT(slot, box, row)                                            \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        Choose(this, &UNIT_SETUP::box, row);                                   \
        FormatErrorCheck();                                                    \
    }

// The i/PsF choice takes no part in the dual-link rules, so its slots skip the check that the
// colour, depth and scanning slots make.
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
    // The format must be 0-5, as it indexes two tables. The method checks the format box, shows
    // the rates the format offers, replaces a rate that does not fit and, for 1080i and 1080PsF,
    // sets the i/PsF row as well.
    Choose(this, FORMAT_ROW[format], FORMAT_ROW);
    const ManualFormat &f = MANUAL_FORMATS[format];
    bool offeredChosen = false, hiddenChosen = false;
    for (int i = 0; i < 8; i++) {
        // For 525i the mask is 0x02, so just place 1, 59.94, stays visible.
        const bool offered = (f.rates >> i) & 1;
        (this->*FREQ_ROW[i])->setVisible(offered);
        if ((this->*FREQ_ROW[i])->isChecked())
            (offered ? offeredChosen : hiddenChosen) = true;
    }
    // Runs the rate's slot, which unchecks the hidden rate at the same time. Without this a rate
    // that can no longer be seen would stay checked and be stored.
    if (f.replacement >= 0 && (f.replaceUnlessOffered ? !offeredChosen : hiddenChosen))
        (this->*FREQ_SLOTS[int(f.replacement)])();
    // Places 0 and 1 follow from 1080i and 1080PsF. With -1 the user's earlier choice is kept.
    if (f.ipsf >= 0)
        Choose(this, IPSF_ROW[int(f.ipsf)], IPSF_ROW);
}

#define MANUAL_FORMAT_SLOT(slot, format)                                       \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        ManualFormatChosen(format);                                            \
    }
// The numbers are the places in `FORMAT_ROW` and `MANUAL_FORMATS`, and also the codes stored in
// `manualFmt`.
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
    // Serves the power switch of an optical unit too, since that unit uses the same boxes and
    // level fields under other captions.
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

// HD and SD types are separate rows, so choosing one leaves the other as it is.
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

// ---- The test hook ----

void UNIT_SETUP::Reached(const char *slotName)
{
    if (slotReached)
        slotReached(slotName);
}

void UNIT_SETUP::Run(const char *slot, void (UNIT_SETUP::*first)(), void (UNIT_SETUP::*then)())
{
    // One entry covers both calls, so the hook is told this name once and not the names of the
    // slots run inside. The second slot may be null.
    SlotEntry e(this, slot);
    (this->*first)();
    if (then)
        (this->*then)();
}

// ---- GENERAL SETUP of the 3G-SDI input unit ----

short manLinkColorSys3Gtmp[7], manLinkPixDep3Gtmp[7], manLinkScan3Gtmp[7], manLinkFormat3Gtmp[7], manLinkFreq3Gtmp[7];
// The link whose rows are now in the boxes, as an index 0-6 into the tables above.
// `putLinkFormat3Gtmp` stores there, so it must still name the old link when a link slot starts.
// In the tables, `manLinkScan3Gtmp` holds the width (1920 or 2048) and `manLinkFormat3Gtmp` the
// scanning. All of these are globals shared by every form.
short manLink3Gold;

namespace {

// Rows of the 3G page in the order of their codes.
const UnitBox INPUT_3G[] = {F(check3G_TRIPLE), F(check3G_HD_SD)};
const UnitBox AUTO_3G[] = {F(check3G_Auto), F(check3G_Manual)};
const UnitBox IPSF_3G[] = {F(check3G_Inter), F(check3G_Seg)};
// From here to the rate row the place of a box is the code kept per link, so the order must not
// change.
const UnitBox COLOR_3G[] = {F(check3G_Gbr), F(check3G_Ycbcr)};  // 0 GBR, 1 YCbCr
const UnitBox DEPTH_3G[] = {F(check3G_10bit), F(check3G_12bit)};
const UnitBox WIDTH_3G[] = {F(check3G_A_1920), F(check3G_A_2048)};
// Must agree with `Scan3G` and `SCAN_SLOTS_3G`, and its places are what `manualFmt` stores.
const UnitBox SCAN_3G[] = {F(check3G_1080i), F(check3G_1080psf), F(check3G_1080p),
                       F(check3G_720p),  F(check3G_525i),    F(check3G_625i)};
const UnitBox RATE_3G[] = {F(check3G_F_60),   F(check3G_F_5994), F(check3G_F_50), F(check3G_F_30),
                       F(check3G_F_2997), F(check3G_F_25),   F(check3G_F_24), F(check3G_F_2398)};
const UnitBox CODE_3G[] = {F(check3G_Real), F(check3G_Ltc), F(check3G_Vitc), F(check3G_D_Vitc)};
const UnitBox AB_3G[] = {F(check3G_AbSelectOn), F(check3G_AbSelectOff)};
const Slot SCAN_SLOTS_3G[] = {&UNIT_SETUP::Slot3G_1080i, &UNIT_SETUP::Slot3G_1080psf, &UNIT_SETUP::Slot3G_1080p,
                              &UNIT_SETUP::Slot3G_720p,  &UNIT_SETUP::Slot3G_525i,    &UNIT_SETUP::Slot3G_625i};
// Must keep the order of `RATE_3G`, because a stored code picks the slot here and the box there.
const Slot RATE_SLOTS_3G[] = {&UNIT_SETUP::Slot3G_F_60,   &UNIT_SETUP::Slot3G_F_5994, &UNIT_SETUP::Slot3G_F_50,
                              &UNIT_SETUP::Slot3G_F_30,   &UNIT_SETUP::Slot3G_F_2997, &UNIT_SETUP::Slot3G_F_25,
                              &UNIT_SETUP::Slot3G_F_24,   &UNIT_SETUP::Slot3G_F_2398};

// The values are used as bit numbers in `Valid3G::scans` and as places in the rate tables, where
// 1080i, 1080PsF and 1080p have to be 0, 1 and 2.
enum Scan3G { I1080, PSF1080, P1080, P720, I525, I625 };
// Rate bits in the order of RATE_3G: 60, 59.94, 50, 30, 29.97, 25, 24, 23.98.
const unsigned char ALL_RATES = 0xff, RATES_60 = 0x07, RATES_30 = 0x38, RATES_30_24 = 0xf8, RATES_24 = 0xc0;
// The 1080i rates coded 0-2 for 30, 29.97, 25: their places in RATE_3G.
const int RATE_1080I[] = {3, 4, 5};

// Rates a 3G link offers by width and format class (1920 YCbCr 10 bit;
// 1920 YCbCr 12 bit or GBR; 2048(2k)), for 1080i, 1080PsF and 1080p.
const unsigned char RATES_3G_LINK[3][3] = {
    {0, 0, RATES_60},
    {RATES_30, RATES_30_24, RATES_30_24},
    {0, RATES_24, RATES_24},
};
// Rates an HD link offers by scanning; 720p (or none) all.
const unsigned char RATES_HD[] = {RATES_30, RATES_30_24, RATES_30_24, ALL_RATES, ALL_RATES, ALL_RATES};

// The combinations the unit receives; -1 any.
enum Link3G : signed char { LINK_3G, LINK_HD, LINK_SD };
// One row describes a set of combinations: all its conditions must hold, and the format is valid
// when at least one row fits.
struct Valid3G {
    Link3G link;
    signed char width, color, depth;  // 0 1920 / GBR / 10bit, 1 2048(2k) / YCbCr / 12bit
    unsigned char scans, rates;       // bits by Scan3G, by rate place
};
const unsigned char S_I = 1 << I1080, S_PSF = 1 << PSF1080, S_P = 1 << P1080;
// Rows that differ only in scanning are needed because 1080i stops at 25 while 1080PsF and 1080p
// go on to 24 and 23.98. An example: 2048 wide, GBR, 12 bit, 1080p at 24 fits the sixth row, and
// the same at 30 fits none.
const Valid3G VALID_3G[] = {
    {LINK_3G, 0, 1, 0, S_P, RATES_60},
    {LINK_3G, 0, 1, 1, S_P | S_PSF, RATES_30_24},
    {LINK_3G, 0, 0, -1, S_P | S_PSF, RATES_30_24},
    {LINK_3G, 0, 1, 1, S_I, RATES_30},
    {LINK_3G, 0, 0, -1, S_I, RATES_30},
    {LINK_3G, 1, 0, 1, S_P | S_PSF, RATES_24},
    {LINK_HD, -1, -1, -1, S_P | S_PSF, RATES_30_24},
    {LINK_HD, -1, -1, -1, S_I, RATES_30},
    {LINK_HD, -1, -1, -1, 1 << P720, ALL_RATES},
    {LINK_SD, -1, -1, -1, 1 << I525, 0x02},
    {LINK_SD, -1, -1, -1, 1 << I625, 0x04},
};

// The place of the last checked box of a row, -1 none.
template <size_t N> int Checked(const UNIT_SETUP *f, const UnitBox (&row)[N])
{
    // Stays -1 when nothing is checked. Callers must test for it before they use the result as an
    // index or a code.
    int at = -1;
    for (size_t i = 0; i < N; i++)
        if ((f->*row[i])->isChecked())
            at = int(i);
    return at;
}

// Changes how the row looks and not what is checked, so `Checked` still reports the choice of a
// hidden row.
template <size_t N> void RowShown(UNIT_SETUP *f, QWidget *label, const UnitBox (&row)[N], bool shown, bool enabled)
{
    label->setVisible(shown);
    for (UnitBox b : row) {
        (f->*b)->setVisible(shown);
        (f->*b)->setEnabled(enabled);
    }
}

// A rate not offered is greyed but stays checked if it was the chosen one. `FormatErrorCheck3G`
// then shows the warning until another rate is taken.
void Offer(UNIT_SETUP *f, const UnitBox *boxes, size_t n, unsigned bits)
{
    for (size_t i = 0; i < n; i++)
        (f->*boxes[i])->setEnabled((bits >> i) & 1);
}

// The rate coded by the checked rate box for the checked scanning: 1080i
// 0-2, 525i 1, 625i 2, else the box's place; -1 no box.
int RateCode(const UNIT_SETUP *f)
{
    // 25 is stored as 2 for 1080i but as 5 for 1080p, so a rate code has a meaning only together
    // with its scanning. A reader must know the scanning first, as `getLinkFormat3Gtmp` does.
    if (f->check3G_1080i->isChecked()) {
        int code = -1;
        for (int i = 0; i < 3; i++)
            if ((f->*RATE_3G[RATE_1080I[i]])->isChecked())
                code = i;
        return code;
    }
    // An SD format has one rate, so its code comes from the scanning and the rate boxes are not
    // asked.
    if (f->check3G_525i->isChecked())
        return 1;
    if (f->check3G_625i->isChecked())
        return 2;
    return Checked(f, RATE_3G);
}

} // namespace

// Gives 0-4 in the single-input mode, 5 or 6 with two inputs, and 3 when no box decides. The
// result is always a valid index into the seven-entry tables.
short UNIT_SETUP::LinkIndex3G() const
{
    short link = 3;
    if (check3G_TRIPLE->isChecked()) {
        link = check3G_3GA->isChecked() ? 0 : 3;
        for (short i = 1; i < 5; i++)
            if ((this->*LINK_ROW_3G[i])->isChecked())
                link = i;
    }
    if (check3G_HD_SD->isChecked()) {
        if (check3G_HD->isChecked())
            link = 5;
        if (check3G_SD->isChecked())
            link = 6;
    }
    return link;
}

// Loads the boxes from the entry of the checked link. It runs the row slots, and each of these
// settles the page again through `SetButton3G`, so later steps see the effect of the earlier ones.
void UNIT_SETUP::getLinkFormat3Gtmp()
{
    const short k = LinkIndex3G();
    // Set before any row changes, so that the next store goes to the entry these rows came from.
    manLink3Gold = k;
    // A colour code other than 0 or 1 leaves the row as it is, while for depth and width any value
    // but 0 means the second box.
    if (manLinkColorSys3Gtmp[k] == 0)
        Slot3G_Gbr();
    else if (manLinkColorSys3Gtmp[k] == 1)
        Slot3G_Ycbcr();
    manLinkPixDep3Gtmp[k] ? Slot3G_12bit() : Slot3G_10bit();
    // Must come before the rate, whose code is read according to the scanning box checked by then.
    if (manLinkFormat3Gtmp[k] >= 0 && manLinkFormat3Gtmp[k] < 6)
        (this->*SCAN_SLOTS_3G[manLinkFormat3Gtmp[k]])();
    manLinkScan3Gtmp[k] ? Slot3G_A_2048() : Slot3G_A_1920();
    const short rate = manLinkFreq3Gtmp[k];
    // Stored code 1 is 29.97 for 1080i, through place 4 of the rate row; for 1080p the same code
    // is 59.94. A code out of range leaves the rate unchanged.
    if (check3G_1080i->isChecked()) {
        if (rate >= 0 && rate < 3)
            (this->*RATE_SLOTS_3G[RATE_1080I[rate]])();
    } else if (check3G_525i->isChecked()) {
        Slot3G_F_5994();
    } else if (check3G_625i->isChecked()) {
        Slot3G_F_50();
    } else if (rate >= 0 && rate < 8) {
        (this->*RATE_SLOTS_3G[rate])();
    }
}

void UNIT_SETUP::putLinkFormat3Gtmp()
{
    // Stores under the link that was loaded last and not under the box now checked, which may
    // already be another one.
    const short k = manLink3Gold;
    if (k < 0 || k > 6)
        return;
    // A row with no box checked gives -1 and leaves the entry alone, so a remembered choice is not
    // lost.
    auto put = [](short &entry, int code) {
        if (code >= 0)
            entry = short(code);
    };
    put(manLinkColorSys3Gtmp[k], Checked(this, COLOR_3G));
    put(manLinkPixDep3Gtmp[k], Checked(this, DEPTH_3G));
    put(manLinkFormat3Gtmp[k], Checked(this, SCAN_3G));
    put(manLinkScan3Gtmp[k], Checked(this, WIDTH_3G));
    put(manLinkFreq3Gtmp[k], RateCode(this));
}

// Settles which rows are shown, enabled and, for HD and SD links, forced, from the boxes as they
// stand. It sets boxes directly and does not call slots, since the slots call this method and
// would recurse.
void UNIT_SETUP::SetButton3G()
{
    const std::initializer_list<QWidget *> ipsf = {textIPsF, check3G_Inter, check3G_Seg};
    // In Auto the unit's i/PsF choice is the one setting left, and all rows of the manual format
    // are hidden with their checks kept. In Manual it is the other way round.
    if (check3G_Auto->isChecked()) {
        SetShown(ipsf, true);
        SetEnabled({check3G_Inter, check3G_Seg}, true);
        SetShown({textFormat, textLinkFormatManual, check3G_3GA, check3G_3GB, check3G_HD_DUAL, check3G_HD, check3G_SD},
                 false);
        RowShown(this, textColorSystem, COLOR_3G, false, false);
        RowShown(this, textPixelDepth, DEPTH_3G, false, false);
        RowShown(this, textScanning, SCAN_3G, false, false);
        RowShown(this, textActiveSample, WIDTH_3G, false, false);
        RowShown(this, textFrameRate, RATE_3G, false, false);
        return;
    }
    SetShown(ipsf, false);
    SetEnabled({check3G_Inter, check3G_Seg}, false);
    SetShown({textFormat, textLinkFormatManual}, true);
    // The two 3G links and the HD dual link exist in the single-input mode only; HD and SD are
    // offered in both modes.
    const bool single = check3G_TRIPLE->isChecked();
    for (QCheckBox *b : {check3G_3GA, check3G_3GB, check3G_HD_DUAL}) {
        b->setVisible(single);
        b->setEnabled(single);
    }
    SetShown({check3G_HD, check3G_SD}, true);
    SetEnabled({check3G_HD, check3G_SD}, true);

    const int scan = Checked(this, SCAN_3G);
    if (check3G_3GA->isChecked() || check3G_3GB->isChecked() || check3G_HD_DUAL->isChecked()) {
        RowShown(this, textColorSystem, COLOR_3G, true, true);
        RowShown(this, textPixelDepth, DEPTH_3G, true, true);
        RowShown(this, textActiveSample, WIDTH_3G, true, true);
        RowShown(this, textScanning, SCAN_3G, true, true);
        // A 3G or dual link carries the 1080 formats alone, so the last three scannings are hidden
        // again after the whole row was shown.
        for (UnitBox b : {F(check3G_720p), F(check3G_525i), F(check3G_625i)}) {
            (this->*b)->hide();
            (this->*b)->setEnabled(false);
        }
        // All rates are enabled first and then narrowed. With no width or scanning chosen the full
        // row stays open.
        RowShown(this, textFrameRate, RATE_3G, true, true);
        const int width = Checked(this, WIDTH_3G);
        // `RATES_3G_LINK` has columns for scannings 0-2 only, so a 720p, 525i or 625i box still
        // checked from another link must be kept out of the lookup.
        const bool other = check3G_720p->isChecked() || check3G_525i->isChecked() || check3G_625i->isChecked();
        if (!other && width >= 0 && scan >= 0) {
            // The 2048 width has the class to itself. Otherwise YCbCr at 10 bit is class 0 and the
            // rest class 1: 1920, YCbCr, 10 bit and 1080p give the mask 0x07, that is 60, 59.94
            // and 50.
            const int kind = width == 1 ? 2 : check3G_Ycbcr->isChecked() && check3G_10bit->isChecked() ? 0 : 1;
            Offer(this, RATE_3G, 8, RATES_3G_LINK[kind][scan]);
        }
    } else if (check3G_HD->isChecked()) {
        // An HD link leaves no choice of colour or depth. The rows are hidden and YCbCr is checked
        // by hand, so that this colour is what gets stored for the link.
        SetShown({textColorSystem, check3G_Ycbcr, check3G_Gbr, textPixelDepth, check3G_10bit, check3G_12bit}, false);
        check3G_Ycbcr->setChecked(true);
        check3G_Gbr->setChecked(false);
        SetEnabled({check3G_Ycbcr, check3G_10bit}, true);
        SetEnabled({check3G_Gbr, check3G_12bit}, false);
        RowShown(this, textScanning, SCAN_3G, true, true);
        for (QCheckBox *b : {check3G_525i, check3G_625i}) {
            b->hide();
            b->setEnabled(false);
        }
        RowShown(this, textActiveSample, WIDTH_3G, false, false);
        RowShown(this, textFrameRate, RATE_3G, true, true);
        // The table has an entry for each of the six scannings; with none checked all rates are
        // open.
        Offer(this, RATE_3G, 8, scan >= 0 ? RATES_HD[scan] : ALL_RATES);
    } else {
        SetShown({textColorSystem, check3G_Ycbcr, check3G_Gbr, textPixelDepth, check3G_10bit, check3G_12bit}, false);
        check3G_Ycbcr->setChecked(true);
        check3G_10bit->setChecked(true);
        check3G_Gbr->setChecked(false);
        check3G_12bit->setChecked(false);
        SetEnabled({check3G_Ycbcr, check3G_10bit}, true);
        SetEnabled({check3G_Gbr, check3G_12bit}, false);
        RowShown(this, textScanning, SCAN_3G, false, false);
        SetShown({textScanning, check3G_525i, check3G_625i}, true);
        SetEnabled({check3G_525i, check3G_625i}, true);
        // An SD entry holds 525i or 625i alone, so the stored scanning and
        // rate follow the boxes shown.
        if (!check3G_525i->isChecked() && !check3G_625i->isChecked())
            check3G_525i->setChecked(true);
        // Cleared after 525i or 625i is sure to be checked, so the row is never left empty on an
        // SD link.
        for (QCheckBox *b : {check3G_1080p, check3G_1080i, check3G_1080psf, check3G_720p})
            b->setChecked(false);
        RowShown(this, textActiveSample, WIDTH_3G, false, false);
        RowShown(this, textFrameRate, RATE_3G, false, false);
        // The rate row is hidden here, so its choice is made for the user: 525i takes 59.94 and
        // 625i takes 50, and the other of the two is unchecked.
        if (check3G_525i->isChecked() || check3G_625i->isChecked()) {
            QCheckBox *on = check3G_525i->isChecked() ? check3G_F_5994 : check3G_F_50;
            QCheckBox *off = on == check3G_F_5994 ? check3G_F_50 : check3G_F_5994;
            on->setChecked(true);
            on->setEnabled(true);
            off->setChecked(false);
        }
    }
}

void UNIT_SETUP::FormatErrorCheck3G()
{
    if (check3G_Auto->isChecked()) {
        textLevelError3G->hide();
        return;
    }
    // The three links that use the 3G rows count as one kind. With no link box checked the format
    // is judged as SD.
    const Link3G link = check3G_3GA->isChecked() || check3G_3GB->isChecked() || check3G_HD_DUAL->isChecked()
                            ? LINK_3G
                            : check3G_HD->isChecked() ? LINK_HD : LINK_SD;
    const int width = Checked(this, WIDTH_3G), color = Checked(this, COLOR_3G), depth = Checked(this, DEPTH_3G);
    const int scan = Checked(this, SCAN_3G), rate = Checked(this, RATE_3G);
    // A wanted value of -1 accepts anything, even a row with no box checked, whose place is also
    // -1.
    auto fits = [](signed char want, int have) { return want < 0 || want == have; };
    bool valid = false;
    // Scanning and rate must be chosen in any case: the tests for -1 come before the shifts, which
    // would be undefined with a negative count.
    for (const Valid3G &v : VALID_3G)
        valid = valid || (v.link == link && fits(v.width, width) && fits(v.color, color) && fits(v.depth, depth) &&
                          scan >= 0 && ((v.scans >> scan) & 1) && rate >= 0 && ((v.rates >> rate) & 1));
    textLevelError3G->setVisible(!valid);
}

void UNIT_SETUP::Read3G(T_SDI_CONFIG &c)
{
    // In Auto the link and the dual-link members keep the values passed in, while the remembered
    // rows further down are stored in both modes.
    if (check3G_Manual->isChecked()) {
        if (check3G_TRIPLE->isChecked()) {
            const int link = Checked(this, LINK_ROW_3G), width = Checked(this, WIDTH_3G);
            if (link >= 0)
                c.manLink = int16_t(link);
            if (link <= 2 && link >= 0) {  // the 3G links: 3G-A and 3G-B 3/4, HD-DualLink 1/2
                // The width adds 0 or 1 to the base: 3G-B at 2048 gives 4, the HD dual link at
                // 1920 gives 1. HD and SD links store 0.
                if (width >= 0)
                    c.linkFormat = int16_t((link == 2 ? 1 : 3) + width);
                const int color = Checked(this, COLOR_3G), depth = Checked(this, DEPTH_3G);
                if (color >= 0)
                    c.dualLinkSystem = int16_t(color);
                if (depth >= 0)
                    c.dualLinkPix = int16_t(depth);
            } else {
                c.linkFormat = 0;
            }
        } else if (check3G_HD_SD->isChecked()) {
            if (check3G_HD->isChecked())
                c.manLink = 5;
            if (check3G_SD->isChecked())
                c.manLink = 6;
            c.linkFormat = 0;
        }
    }
    // Brings the rows on the screen into the table first; without this the copy would miss the
    // edits made since the link was last loaded.
    putLinkFormat3Gtmp();
    for (int i = 0; i < 7; i++) {
        c.manLinkColorSys[i] = manLinkColorSys3Gtmp[i];
        c.manLinkPixDep[i] = manLinkPixDep3Gtmp[i];
        c.manLinkScan[i] = manLinkScan3Gtmp[i];
        c.manLinkFormat[i] = manLinkFormat3Gtmp[i];
        c.manLinkFreq[i] = manLinkFreq3Gtmp[i];
    }
    // Besides the entry of its link, the current format is also stored in the two members shared
    // with the SDI units. The rate follows the 3G coding, so 1080i stores 0-2.
    const int scan = Checked(this, SCAN_3G), rate = RateCode(this);
    if (scan >= 0)
        c.manualFmt = int16_t(scan);
    if (rate >= 0)
        c.manualFreq = int16_t(rate);
}

// A row that only keeps itself exclusive, and one that then settles the rows.
#define FORMAT_3G_SLOT(slot, box, row)                                         \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        Choose(this, &UNIT_SETUP::box, row);                                   \
        SetButton3G();                                                         \
        FormatErrorCheck3G();                                                  \
    }
// These rows do not touch the format, so their slots need neither `SetButton3G` nor the format
// check.
CHOICE_SLOT(Slot3G_Inter, check3G_Inter, IPSF_3G)
CHOICE_SLOT(Slot3G_Seg, check3G_Seg, IPSF_3G)
CHOICE_SLOT(Slot3G_Real, check3G_Real, CODE_3G)
CHOICE_SLOT(Slot3G_Ltc, check3G_Ltc, CODE_3G)
CHOICE_SLOT(Slot3G_Vitc, check3G_Vitc, CODE_3G)
CHOICE_SLOT(Slot3G_D_Vitc, check3G_D_Vitc, CODE_3G)
CHOICE_SLOT(Slot3G_AbSelectOn, check3G_AbSelectOn, AB_3G)
CHOICE_SLOT(Slot3G_AbSelectOff, check3G_AbSelectOff, AB_3G)
FORMAT_3G_SLOT(Slot3G_Ycbcr, check3G_Ycbcr, COLOR_3G)
FORMAT_3G_SLOT(Slot3G_Gbr, check3G_Gbr, COLOR_3G)
FORMAT_3G_SLOT(Slot3G_10bit, check3G_10bit, DEPTH_3G)
FORMAT_3G_SLOT(Slot3G_12bit, check3G_12bit, DEPTH_3G)
FORMAT_3G_SLOT(Slot3G_A_1920, check3G_A_1920, WIDTH_3G)
FORMAT_3G_SLOT(Slot3G_A_2048, check3G_A_2048, WIDTH_3G)
FORMAT_3G_SLOT(Slot3G_1080p, check3G_1080p, SCAN_3G)
FORMAT_3G_SLOT(Slot3G_1080i, check3G_1080i, SCAN_3G)
FORMAT_3G_SLOT(Slot3G_1080psf, check3G_1080psf, SCAN_3G)
FORMAT_3G_SLOT(Slot3G_720p, check3G_720p, SCAN_3G)
FORMAT_3G_SLOT(Slot3G_525i, check3G_525i, SCAN_3G)
FORMAT_3G_SLOT(Slot3G_625i, check3G_625i, SCAN_3G)
FORMAT_3G_SLOT(Slot3G_F_60, check3G_F_60, RATE_3G)
FORMAT_3G_SLOT(Slot3G_F_5994, check3G_F_5994, RATE_3G)
FORMAT_3G_SLOT(Slot3G_F_50, check3G_F_50, RATE_3G)
FORMAT_3G_SLOT(Slot3G_F_30, check3G_F_30, RATE_3G)
FORMAT_3G_SLOT(Slot3G_F_2997, check3G_F_2997, RATE_3G)
FORMAT_3G_SLOT(Slot3G_F_25, check3G_F_25, RATE_3G)
FORMAT_3G_SLOT(Slot3G_F_24, check3G_F_24, RATE_3G)
FORMAT_3G_SLOT(Slot3G_F_2398, check3G_F_2398, RATE_3G)

// A link change stores the rows for the link left and loads the new one's.
#define LINK_3G_SLOT(slot, box)                                                \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        putLinkFormat3Gtmp();                                                  \
        Choose(this, &UNIT_SETUP::box, LINK_ROW_3G);                               \
        getLinkFormat3Gtmp();                                                  \
        SetButton3G();                                                         \
        FormatErrorCheck3G();                                                  \
    }
LINK_3G_SLOT(Slot3G_3GA, check3G_3GA)
LINK_3G_SLOT(Slot3G_3GB, check3G_3GB)
LINK_3G_SLOT(Slot3G_HD_DUAL, check3G_HD_DUAL)
LINK_3G_SLOT(Slot3G_HD, check3G_HD)
LINK_3G_SLOT(Slot3G_SD, check3G_SD)

// Auto/Manual reloads the rows without storing them first.
#define AUTO_3G_SLOT(slot, box)                                                \
    void UNIT_SETUP::slot()                                                    \
    {                                                                          \
        SlotEntry e(this, #slot);                                              \
        Choose(this, &UNIT_SETUP::box, AUTO_3G);                               \
        getLinkFormat3Gtmp();                                                  \
        SetButton3G();                                                         \
        FormatErrorCheck3G();                                                  \
    }
AUTO_3G_SLOT(Slot3G_Auto, check3G_Auto)
AUTO_3G_SLOT(Slot3G_Manual, check3G_Manual)

void UNIT_SETUP::Slot3G_TRIPLE()
{
    SlotEntry e(this, "Slot3G_TRIPLE");
    Choose(this, &UNIT_SETUP::check3G_TRIPLE, INPUT_3G);
    // Running the Auto or Manual slot again loads the rows for the link that counts in the new
    // mode. When the record is first shown neither box may be checked yet; the row that follows in
    // `G3_MODE` then does this.
    if (check3G_Auto->isChecked())
        Slot3G_Auto();
    if (check3G_Manual->isChecked())
        Slot3G_Manual();
    SetShown({text3G_AbSelect, check3G_AbSelectOn, check3G_AbSelectOff}, false);
    const int errorSetup3 = tabMaster->indexOf(TabPage3);
    InsertPage(TabPage4, errorSetup3 + 1, "ERROR SETUP4");
    InsertPage(TabPage5, errorSetup3 + 2, "ERROR SETUP5");
    // The SDI OUT page goes right behind the general page and exists in the single-input mode
    // only, as `Slot3G_HD_SD` takes it away.
    InsertPage(Tab_06_SdiOut, tabMaster->indexOf(Tab_06_General) + 1, "SDI OUT SETUP");
}

void UNIT_SETUP::Slot3G_HD_SD()
{
    SlotEntry e(this, "Slot3G_HD_SD");
    Choose(this, &UNIT_SETUP::check3G_HD_SD, INPUT_3G);
    // These links are not offered with two inputs, so HD takes their place. It has to happen
    // before the rows are reloaded, because the checked box decides which entry is loaded.
    for (QCheckBox *b : {check3G_3GA, check3G_3GB, check3G_HD_DUAL}) {
        if (b->isChecked()) {
            b->setChecked(false);
            check3G_HD->setChecked(true);
        }
    }
    if (check3G_Auto->isChecked())
        Slot3G_Auto();
    if (check3G_Manual->isChecked())
        Slot3G_Manual();
    // The A/B choice has a meaning with two inputs, so it is shown here and hidden by
    // `Slot3G_TRIPLE`.
    SetShown({text3G_AbSelect, check3G_AbSelectOn, check3G_AbSelectOff}, true);
    const int errorSetup3 = tabMaster->indexOf(TabPage3);
    InsertPage(TabPage4, errorSetup3 + 1, "ERROR SETUP4");
    InsertPage(TabPage5, errorSetup3 + 2, "ERROR SETUP5");
    RemovePage(Tab_06_SdiOut);
}

// ---- SDI OUT SETUP ----

namespace {
// The rows of this page serve `Choose` and the greying of the patterns. The codes stored for them
// come from the order in `G3_TAIL`.
const UnitBox AB_OUT[] = {F(check3G_AB_Input), F(check3G_AB_Test)};
const UnitBox B_OUT[] = {F(check3G_B_Input), F(check3G_B_Test)};
const UnitBox LEVEL_OUT[] = {F(check3G_Level_A), F(check3G_Level_B)};
const UnitBox RATE_OUT[] = {F(check3G_F2_60), F(check3G_F2_5994), F(check3G_F2_50)};
const UnitBox PATTERN_OUT[] = {F(check3G_100_Color), F(check3G_75_Color), F(check3G_100_White), F(check3G_50_White),
                           F(check3G_Black),     F(check3G_Check),    F(check3G_EQ),        F(check3G_PLL)};
const UnitBox CHANGE_OUT[] = {F(check3G_Change_Off), F(check3G_Change_On)};
} // namespace

CHOICE_SLOT(Slot3G_AB_Input, check3G_AB_Input, AB_OUT)
CHOICE_SLOT(Slot3G_AB_Test, check3G_AB_Test, AB_OUT)
CHOICE_SLOT(Slot3G_B_Input, check3G_B_Input, B_OUT)
CHOICE_SLOT(Slot3G_B_Test, check3G_B_Test, B_OUT)
CHOICE_SLOT(Slot3G_Level_A, check3G_Level_A, LEVEL_OUT)
CHOICE_SLOT(Slot3G_Level_B, check3G_Level_B, LEVEL_OUT)
CHOICE_SLOT(Slot3G_F2_60, check3G_F2_60, RATE_OUT)
CHOICE_SLOT(Slot3G_F2_5994, check3G_F2_5994, RATE_OUT)
CHOICE_SLOT(Slot3G_F2_50, check3G_F2_50, RATE_OUT)
CHOICE_SLOT(Slot3G_100_Color, check3G_100_Color, PATTERN_OUT)
CHOICE_SLOT(Slot3G_75_Color, check3G_75_Color, PATTERN_OUT)
CHOICE_SLOT(Slot3G_100_White, check3G_100_White, PATTERN_OUT)
CHOICE_SLOT(Slot3G_50_White, check3G_50_White, PATTERN_OUT)
CHOICE_SLOT(Slot3G_Black, check3G_Black, PATTERN_OUT)
CHOICE_SLOT(Slot3G_Check, check3G_Check, PATTERN_OUT)
CHOICE_SLOT(Slot3G_EQ, check3G_EQ, PATTERN_OUT)
CHOICE_SLOT(Slot3G_PLL, check3G_PLL, PATTERN_OUT)

// A changing pattern greys the pattern boxes (their choice stays) and opens
// the frame count to the knob.
void UNIT_SETUP::Slot3G_Change_Off()
{
    SlotEntry e(this, "Slot3G_Change_Off");
    for (UnitBox b : PATTERN_OUT)
        (this->*b)->setEnabled(true);
    Choose(this, &UNIT_SETUP::check3G_Change_Off, CHANGE_OUT);
    line3G_Frames->setEnabled(false);
}

void UNIT_SETUP::Slot3G_Change_On()
{
    SlotEntry e(this, "Slot3G_Change_On");
    // Greyed boxes keep their checks, so `FlagExec_Sdi` still stores the fixed pattern while the
    // changing one is on.
    for (UnitBox b : PATTERN_OUT)
        (this->*b)->setEnabled(false);
    Choose(this, &UNIT_SETUP::check3G_Change_On, CHANGE_OUT);
    line3G_Frames->setEnabled(true);
}

// ---- NET-Q SETUP ----

// A pair of choices: each box checks itself and unchecks its partner.
#define PAIR_CHOICE(first, second)                                             \
    void UNIT_SETUP::Slot##first()                                             \
    {                                                                          \
        SlotEntry e(this, "Slot" #first);                                      \
        check##first->setChecked(true);                                        \
        check##second->setChecked(false);                                      \
    }                                                                          \
    void UNIT_SETUP::Slot##second()                                            \
    {                                                                          \
        SlotEntry e(this, "Slot" #second);                                     \
        check##first->setChecked(false);                                       \
        check##second->setChecked(true);                                       \
    }
PAIR_CHOICE(ChannelA_On, ChannelA_Off)
PAIR_CHOICE(ChannelB_On, ChannelB_Off)
PAIR_CHOICE(ChannelC_On, ChannelC_Off)
PAIR_CHOICE(ErrorDispMode_Hold, ErrorDispMode_Real)
PAIR_CHOICE(Video1125, Video525)
PAIR_CHOICE(Aspect16_9, Aspect4_3)

namespace {

// The switches shown as a pair: the member is 0 while the first box is checked.
struct NetQPair {
    // Where the pair is stored. Showing treats any value but 0 as the second choice, and reading
    // back writes 0 or 1.
    size_t member;
    // Enough for reading back, since the slots keep the second box opposite to it.
    UnitBox first;
    Slot firstSlot, secondSlot;
};
#define NETQ_PAIR(member, a, b) {AT(member), F(check##a), &UNIT_SETUP::Slot##a, &UNIT_SETUP::Slot##b}
const NetQPair NETQ_PAIRS[] = {
    NETQ_PAIR(netQ_ChkChannel[0], ChannelA_On, ChannelA_Off),
    NETQ_PAIR(netQ_ChkChannel[1], ChannelB_On, ChannelB_Off),
    NETQ_PAIR(netQ_ChkChannel[2], ChannelC_On, ChannelC_Off),
    NETQ_PAIR(netQ_ErrorDispMode, ErrorDispMode_Hold, ErrorDispMode_Real),
    NETQ_PAIR(netQ_VideoPayload, Video1125, Video525),
    NETQ_PAIR(netQ_VideoAspect, Aspect16_9, Aspect4_3),
};

// The switches shown as one box each, 0 while it is checked: the box is
// `prefix` + name; an array member runs over its elements.
struct NetQBoxes {
    // The offset of the first switch. Switch i lies i 16-bit members further on, so the names must
    // follow the order of the record without a gap.
    size_t member;
    const char *prefix;
    const char *const *names;
    // Number of names and also of consecutive members used. Too high a count would run into the
    // members behind the array.
    int count;
};
// Twelve items by three channels, A, B and C within each item. LineB is place 4 and so lies 8
// bytes behind the first member. Cells that do not exist are listed too, because the record has
// room for them.
const char *const MATRIX_CELLS[] = {
    "DcA",     "DcB",     "DcC",     "LineA",       "LineB",       "LineC",       "ErrorA",    "ErrorB",    "ErrorC",
    "ContinuityA", "ContinuityB", "ContinuityC", "StationA", "StationB", "StationC", "DateTimeA", "DateTimeB",
    "DateTimeC", "VideoA",  "VideoB",  "VideoC",  "AudioA",  "AudioB",  "AudioC",  "QA",      "QB",      "QC",
    "StatusA", "StatusB", "StatusC", "EccA",    "EccB",    "EccC",    "CsA",     "CsB",     "CsC"};
// The place in the list is the index into `netQ_AudioMode`: S stands at place 8. A name put in the
// middle would shift all the modes behind it to other members.
const char *const AUDIO_MODES[] = {"M",   "2M",  "3M",  "4M",  "5M",  "6M",  "7M",    "8M",    "S",
                                   "2S",  "3S",  "4S",  "3_0", "2_1", "3_1", "2_2",   "3_2",   "5_1",
                                   "S_M", "S_D", "5_1_S", "3_1_S", "3_2_S", "9M", "5S", "ETC"};
const char *const DOWN_MIXES[] = {"1_r2", "1_2", "1_2r2", "0", "UNUSED"};
const char *const VIDEO_UNUSED[] = {"VideoUnused"}, *const AUDIO_UNUSED[] = {"AudioUnused"};
const char *const COUNTDOWNS[] = {"VideoCountdown179", "VideoCountdown119", "AudioCountdown179",
                                  "AudioCountdown119", "Q_Countdown179",    "Q_Countdown119"};
// The 36 cells are reached from the first member by counting, across several members of the
// record. This holds the last cell to place 35, so a member added between them stops the build.
static_assert(AT(netQ_ErrorChkCs[2]) == AT(netQ_ErrorChkDc) + 35 * sizeof(int16_t), "the matrix rows follow");
// The same guard for the six countdown switches, which are separate members and not an array.
static_assert(AT(netQ_Q_Countdown119) == AT(netQ_VideoCountdown179) + 5 * sizeof(int16_t), "the countdowns follow");
// The count comes from the size of the array, so `names` has to be the array itself; a pointer
// would give a wrong number.
#define BOX_LIST(member, prefix, names) {AT(member), prefix, names, int(sizeof names / sizeof *names)}
const NetQBoxes NETQ_BOXES[] = {
    BOX_LIST(netQ_ErrorChkDc, "checkError", MATRIX_CELLS), BOX_LIST(netQ_VideoPayloadUnused, "check", VIDEO_UNUSED),
    BOX_LIST(netQ_AudioMode, "checkAudio", AUDIO_MODES),    BOX_LIST(netQ_AudioModeUnused, "check", AUDIO_UNUSED),
    BOX_LIST(netQ_AudioDownMix, "checkDownMix", DOWN_MIXES), BOX_LIST(netQ_VideoCountdown179, "check", COUNTDOWNS),
};

} // namespace

// Every one-box switch with its member, in record order.
std::vector<std::pair<QCheckBox *, size_t>> UNIT_SETUP::NetQSwitchBoxes() const
{
    // Showing and reading both use this list, so a box cannot be shown from one member and stored
    // in another. The boxes are found by their composed names, such as checkErrorDcA, on each
    // call.
    std::vector<std::pair<QCheckBox *, size_t>> out;
    for (const NetQBoxes &b : NETQ_BOXES)
        for (int i = 0; i < b.count; i++)
            out.emplace_back(findChild<QCheckBox *>(QString(b.prefix) + b.names[i]), b.member + i * sizeof(int16_t));
    return out;
}

void UNIT_SETUP::ShowNetQ(const T_SDI_CONFIG &config)
{
    // A copy, because `Member` needs a record it could write to.
    T_SDI_CONFIG c = config;
    for (const NetQPair &p : NETQ_PAIRS)
        (this->*(Member(c, p.member) == 0 ? p.firstSlot : p.secondSlot))();
    // Single boxes have no partner and no dependent fields to settle, so they are set directly,
    // without a slot.
    for (const auto &[box, member] : NetQSwitchBoxes())
        box->setChecked(Member(c, member) == 0);
}

// Writes all the switches, hidden cells included, as 0 or 1; another nonzero value in the record
// becomes 1.
void UNIT_SETUP::ReadNetQ(T_SDI_CONFIG &c) const
{
    for (const NetQPair &p : NETQ_PAIRS)
        Member(c, p.member) = (this->*p.first)->isChecked() ? 0 : 1;
    for (const auto &[box, member] : NetQSwitchBoxes())
        Member(c, member) = box->isChecked() ? 0 : 1;
}

// ---- AV PHASE SETUP ----

// GX4720 measures where its pattern lies: the window fields are closed.
void UNIT_SETUP::SlotAvPhase_Others()
{
    SlotEntry e(this, "SlotAvPhase_Others");
    checkSelect_Others->setChecked(true);
    checkSelect_Gx4720->setChecked(false);
    // The window edges can be turned by the knob again. The other AV phase fields are not touched
    // by either choice.
    SetEnabled({lineAvPhase_Line, lineAvPhase_Left, lineAvPhase_Right}, true);
}

void UNIT_SETUP::SlotAvPhase_Gx4720()
{
    SlotEntry e(this, "SlotAvPhase_Gx4720");
    checkSelect_Others->setChecked(false);
    checkSelect_Gx4720->setChecked(true);
    // The three fields keep their working values, so these are still stored with the record while
    // the fields are closed.
    SetEnabled({lineAvPhase_Line, lineAvPhase_Left, lineAvPhase_Right}, false);
}

#undef AT
#undef F
#undef VALUE_SLOT_POINTER
#undef VALUE_ROW
#undef C
#undef CS
#undef SWITCH
#undef DEFINE_VALUE_SLOT
#undef CHOICE_SLOT
#undef FORMAT_SLOT
#undef CODE_SLOT
#undef MANUAL_FORMAT_SLOT
#undef PAIR_SLOTS
#undef FORMAT_3G_SLOT
#undef LINK_3G_SLOT
#undef AUTO_3G_SLOT
#undef PAIR_CHOICE
#undef NETQ_PAIR
#undef BOX_LIST
