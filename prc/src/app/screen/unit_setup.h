#pragma once
// The setup form of one SDI input unit (form 15): fourteen pages of choices
// and value fields in `tabMaster`, each page kept or removed for the unit.
// Widgets, connections and focus chain from unit_setup_form.txt. The 42
// value fields are worked by the knob (`setData`) within the ranges of the
// knob-field table; each row of check boxes is one choice kept exclusive by
// its slots.

#include "setup_form.h"
#include "last_memory.h"
#include "unit_setup_ui.h"

#include <utility>
#include <vector>

// The value slots, one per knob field in the order of the edit list: each
// stores its field's working value and prints it.
#define UNIT_SETUP_VALUE_SLOTS(X)                                                                            \
    X(SlotSetHdCableError) X(SlotSetHdCableWarning) X(SlotSetSdCableError) X(SlotSetSdCableWarning)          \
    X(SlotSetGamutUpper) X(SlotSetGamutLower) X(SlotSetGamutArea) X(SlotSetGamutDuration)                    \
    X(SlotSetCompGamutUpper) X(SlotSetCompGamutLower) X(SlotSetCompArea) X(SlotSetCompDuration)              \
    X(SlotSetFreezeAreaUpper) X(SlotSetFreezeAreaLower) X(SlotSetFreezeAreaLeft) X(SlotSetFreezeAreaRight)   \
    X(SlotSetFreezeDuration) X(SlotSetBlackLev) X(SlotSetBlackArea) X(SlotSetBlackDuration)                  \
    X(SlotSetLevelLumaUpper) X(SlotSetLevelLumaLower) X(SlotSetLevelChromaUpper) X(SlotSetLevelChromaLower)  \
    X(Slot3G_Frame) X(SlotSetChkDuration) X(SlotSetVideoDuration) X(SlotSetAudioDuration)                    \
    X(SlotSetVideoMargin) X(SlotSetAudioMargin) X(SlotSetQ_Bit) X(SlotSetQ_CounterMargin) X(SlotSetQ_Margin) \
    X(SlotSetStatusSigA) X(SlotSetStatusSigB) X(SlotSetStatusSigC) X(SlotSetAvPhaseLine)                     \
    X(SlotSetAvPhaseLeft) X(SlotSetAvPhaseRight) X(SlotSetAvPhaseVideo) X(SlotSetAvPhaseAudio)               \
    X(SlotSetAvPhaseOffset)

// The 3G page's manual format per link index (`manLink` 0-6): the display
// program's, not the form's, so it outlives any one form; `manLink3Gold` is
// the entry the page shows.
extern short manLinkColorSys3Gtmp[7], manLinkPixDep3Gtmp[7], manLinkScan3Gtmp[7], manLinkFormat3Gtmp[7],
    manLinkFreq3Gtmp[7];
extern short manLink3Gold;

class UNIT_SETUP : public SetupForm {
    Q_OBJECT

public:
    static constexpr int KNOB_FIELDS = 42;

    UNIT_SETUP(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // Prepares the form for the unit in `slot` (its kind 1 SDI or 10 3G-SDI,
    // board version bits, edition, the system's auto format, whether XYZ is
    // offered and an audio unit is fitted) and shows `config`. The 3G board
    // version is not read.
    void FlagInit_Sdi(T_SDI_CONFIG config, short slot, short edition, unsigned short sdiBoardVersion,
                      unsigned short g3BoardVersion, short autoFormat, short xyzAllowed, short unitKind,
                      short audioUnit);
    // `config` with every member the form owns rebuilt from its boxes and
    // working values; the others as given.
    T_SDI_CONFIG FlagExec_Sdi(T_SDI_CONFIG config);
    short GetTagData() const { return unitSlot; }
    void setData(short delta) override;
    // Every caption, page tab and group box title back to its design-time
    // text; the three AV phase value fields emptied.
    virtual void languageChange();

    // Test hook: told the name of every slot of the form a click reaches.
    static void (*slotReached)(const char *slotName);

    UNIT_SETUP_WIDGETS

    // The slots of the check boxes and buttons (a mark of the Net-Q matrix
    // has none; its button takes the click).
    UNIT_SETUP_SLOTS

#define UNIT_SETUP_DECLARE_VALUE_SLOT(name) void name(short value);
    UNIT_SETUP_VALUE_SLOTS(UNIT_SETUP_DECLARE_VALUE_SLOT)
#undef UNIT_SETUP_DECLARE_VALUE_SLOT

    // The page MANUAL FORMAT put in after GENERAL SETUP or taken out, the
    // "Manual Select" row shown or hidden, and the ILLEGAL FORMAT flag set
    // for the chosen dual-link combination.
    void ManualTabEnable();
    void ManualDispEnable();
    void ManualTabDisable();
    void ManualDispDisable();
    void FormatErrorCheck();

    // The 3G page: the rows loaded from and stored to the per-link format
    // store, shown and enabled for the mode and link, and the ILLEGAL
    // FORMAT flag set for the checked combination.
    void getLinkFormat3Gtmp();
    void putLinkFormat3Gtmp();
    void SetButton3G();
    void FormatErrorCheck3G();

private:
    // A slot the table defines: tells the hook `slot`, then runs `first`
    // and `then`.
    void Run(const char *slot, void (UNIT_SETUP::*first)(), void (UNIT_SETUP::*then)() = nullptr);
    void ShowNetQ(const T_SDI_CONFIG &c);
    void ReadNetQ(T_SDI_CONFIG &c) const;
    std::vector<std::pair<QCheckBox *, size_t>> NetQSwitchBoxes() const;
    // The 3G page's link, format and store written into `c`.
    void Read3G(T_SDI_CONFIG &c);
    // The link index the 3G page's boxes make.
    short LinkIndex3G() const;
    void Reached(const char *slotName);
    // `page` in `tabMaster`; taken out; put back at `index` with its caption.
    bool Present(QWidget *page) const;
    void RemovePage(QWidget *page);
    void InsertPage(QWidget *page, int index, const char *caption);
    void Prepare(short xyzAllowed, short autoFormat);
    void ShowRecord(const T_SDI_CONFIG &config);
    bool Optical() const { return (unitBoardVersion & 0x4) != 0; }
    bool LinkSelectUnit() const { return (unitBoardVersion & 0x5) == 0x1; }
    void ShowValue(int row, short value);
    // The common steps of the two dual-link choices; `hd` (Dual, not 2k)
    // offers YCbCr, 10 bit and 1080i.
    void LinkDual(bool hd);
    // Manual format `format` (0 1080i .. 5 625i) chosen: the frame rates it
    // offers, and the rate and i/PsF choice it makes.
    void ManualFormatChosen(int format);
    void CableEnabled(bool on);

    short working[KNOB_FIELDS] = {};  // the value fields' working values
    short unitSlot = 0;
    unsigned short unitBoardVersion = 0;
    short unitEdition = 0;
    short unitKind = 1;
    short unitAudioBoard = 0;
    int slotDepth = 0;  // slots entered and not yet left
    friend struct SlotEntry;
};
