#pragma once
// The eye-pattern error threshold form (form 14) of one input slot: per
// standard (HD-SDI, SD-SDI, 3G-SDI; DVB-ASI is built but never shown) the
// error checks as ON/OFF pairs and their limits, edited with the knob and
// read out in physical units. Widgets from eye_error_form.txt.

#include "setup_form.h"
#include "last_memory.h"
#include "eye_error_ui.h"

// The limit values by selection index: HD-SDI 0-8, SD-SDI 9-17, DVB-ASI
// 18-21, 3G-SDI 22-30; each its setter's name.
#define EYE_ERROR_VALUES(X)                                                                                            \
    X(HdAmpUpper) X(HdAmpLower) X(HdRiseMax) X(HdFallMax) X(HdDeltaMax) X(HdTimeMax) X(HdAlignMax)                     \
    X(HdOverShootMax) X(HdUnderShootMax)                                                                               \
    X(SdAmpUpper) X(SdAmpLower) X(SdRiseMax) X(SdFallMax) X(SdDeltaMax) X(SdTimeMax) X(SdAlignMax)                     \
    X(SdOverShootMax) X(SdUnderShootMax)                                                                               \
    X(DvbAmpUpper) X(DvbAmpLower) X(DvbRiseMax) X(DvbFallMax)                                                          \
    X(3gAmpUpper) X(3gAmpLower) X(3gRiseMax) X(3gFallMax) X(3gDeltaMax) X(3gTimeMax) X(3gAlignMax)                     \
    X(3gOverShootMax) X(3gUnderShootMax)

class EYE_ERROR : public SetupForm {
    Q_OBJECT

public:
    static constexpr int VALUES = 31;

    EYE_ERROR(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // One knob turn in edit mode: the selected value moved by `delta`, held
    // in its range, an amplitude limit then kept on its side of the other.
    void setData(short delta) override;
    // The record with every switch (0 or 1) and limit of the form; `relSlot` as given.
    T_EYE_CONFIG FlagExec_Eye(T_EYE_CONFIG config);
    short GetTagData() const { return tagData; }
    // Titles the pages for unit `tagData` + 1, keeps the 3G-SDI page only
    // when `flag3G` is set, and shows the record; nothing is selected and
    // the focus is on the HD-SDI amplitude's ON box.
    void FlagInit_Eye(T_EYE_CONFIG tEyeConfigD, short tagData, short flag3G, short flagBoard07);
    // The overshoot and undershoot rows are hidden unless `flagBoard07` is set.
    void hideObj();

    EYE_ERROR_WIDGETS
    // The ON/OFF pairs: the box checked, its partner not, the item's value
    // fields enabled (ON) or disabled (OFF).
    EYE_ERROR_SLOTS

    // The limit setters: the value kept as given and printed, with its readouts.
#define EYE_ERROR_SETTER(name) void SlotSet##name(short value);
    EYE_ERROR_VALUES(EYE_ERROR_SETTER)
#undef EYE_ERROR_SETTER

protected:
    void languageChange();

private:
    struct Item;
    struct Value;
    static const Item ITEMS[];
    static const Value VALUE_TABLE[VALUES];
    void Switch(const Item &item, bool on);
    void SetValue(int i, short value);

    short tagData = 0;
    short flag3G = 0;
    short flagBoard07 = 0;
    int16_t working[VALUES] = {};
};
