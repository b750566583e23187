#pragma once
// The form of one analog output unit (form 28): the operation mode (Fix or
// Active Window), the fixed source among the links and units of the input
// slots that can feed it, and the output format. Widgets, connections and
// focus chain from analog_output_form.txt.

#include <cstdint>
#include <vector>

#include "setup_form.h"
#include "last_memory.h"
#include "analog_output_ui.h"

class ANALOG_OUTPUT : public SetupForm {
    Q_OBJECT

public:
    ANALOG_OUTPUT(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // `linkFormats`: the four input slots' SDI link formats. Titles the
    // form by the unit's number on this model, enables the mode and format
    // boxes when some input unit can feed the output, and shows the record.
    virtual void FlagInit(T_BOARD_ID boards, short *linkFormats, T_ALO_CONFIG config, short slot);
    // The unit's slot, 4 or 5.
    virtual short GetTagData() { return slot; }
    // The record with `opeMode`, `opeModeSelFix` and `outFmt` from the form.
    virtual T_ALO_CONFIG FlagExec(T_ALO_CONFIG config);
    // Hides the eight unit boxes.
    virtual void setSelFixInvalid();
    // Shows the unit boxes the input units allow and checks the one the
    // current code names.
    virtual void setSelFix();

    ANALOG_OUTPUT_WIDGETS

protected slots:
    virtual void languageChange();

private slots:
    ANALOG_OUTPUT_SLOTS

private:
    // The A (b = 0) or B (b = 1) box of input unit u (0-3) as the fixed
    // source, as far as the unit can be one; every other unit's boxes off.
    void SelectFix(int u, int b);
    QCheckBox *UnitBox(int u, int b) const;

    short slot = 4;
    short boardType[4] = {};   // low 6 bits of the board ids of units 1-4
    short linkFormat[4] = {};
    uint16_t code = 0;         // the fixed-source code, 3 x unit + part
};
