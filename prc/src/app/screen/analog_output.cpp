// The form of one analog output unit (form 28); its constructor,
// languageChange() and unit slots are generated from analog_output_form.txt.

#include "analog_output.h"

#include <QCheckBox>
#include <QLabel>

#include "message.h"

namespace {

enum { SDI = 1, MPEG = 6 };
// A fixed-source code's part: link A, link B, the whole unit.
enum { LINK_A, LINK_B, WHOLE };

// The box each valid code checks: unit, box (0 A, 1 B).
const struct {
    // Indexed by the fixed-source code, 3 x unit + part: code 4 is unit 1, link B, and gives box
    // {1, 1}.
    int unit, box;
} CODE_BOX[12] = {{0, 0}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 0}, {3, 0}, {3, 1}, {3, 1}};

bool Source(short type) { return type == SDI || type == MPEG; }

} // namespace

QCheckBox *ANALOG_OUTPUT::UnitBox(int u, int b) const
{
    QCheckBox *const boxes[4][2] = {{checkModeUnit1_A, checkModeUnit1_B},
                                    {checkModeUnit2_A, checkModeUnit2_B},
                                    {checkModeUnit3_A, checkModeUnit3_B},
                                    {checkModeUnit4_A, checkModeUnit4_B}};
    return boxes[u][b];
}

void ANALOG_OUTPUT::FlagInit(T_BOARD_ID boards, short *linkFormats, T_ALO_CONFIG config, short s)
{
    slot = s;
    // On the second model the output slots count as units 3 and 4.
    textTitle->setText(QString::asprintf("UNIT%d : KT34SER21 Analog Output Unit", comm->model == 1 ? s - 1 : s + 1));
    checkModeFix->setFocus();
    bool any = false;
    for (int u = 0; u < 4; u++) {
        boardType[u] = short(boards.idSlot[u] & 0x3f);
        linkFormat[u] = linkFormats[u];
        any = any || Source(boardType[u]);
    }
    for (QCheckBox *b : {checkModeFix, checkModeActiveWindow, checkFormatYPbPr, checkFormatGBR})
        b->setEnabled(any);
    // Must be set, like the board types and link formats, before the mode is applied, because
    // SlotModeFix goes straight into setSelFix, which reads all three. A negative record value
    // turns into a large code, such as 65535 for -1, and ends in setSelFix's fallback.
    code = static_cast<uint16_t>(config.opeModeSelFix);
    if (config.opeMode == 1)
        SlotModeActiveWindow();
    else
        SlotModeFix();
    if (config.outFmt == 1)
        SlotFormatGBR();
    else
        SlotFormatYPbPr();
}

T_ALO_CONFIG ANALOG_OUTPUT::FlagExec(T_ALO_CONFIG config)
{
    config.opeMode = checkModeFix->isChecked() ? 0 : 1;
    // The code is written in Active Window mode too, so the fixed source is still in the record
    // when Fix is chosen again.
    config.opeModeSelFix = int16_t(code);
    config.outFmt = checkFormatYPbPr->isChecked() ? 0 : 1;
    return config;
}

void ANALOG_OUTPUT::SlotModeFix()
{
    Exclusive({checkModeFix, checkModeActiveWindow}, 0);
    setSelFix();
}

void ANALOG_OUTPUT::SlotModeActiveWindow()
{
    Exclusive({checkModeFix, checkModeActiveWindow}, 1);
    setSelFixInvalid();
}

void ANALOG_OUTPUT::SlotFormatYPbPr() { Exclusive({checkFormatYPbPr, checkFormatGBR}, 0); }
void ANALOG_OUTPUT::SlotFormatGBR() { Exclusive({checkFormatYPbPr, checkFormatGBR}, 1); }

void ANALOG_OUTPUT::setSelFixInvalid()
{
    // The code is left alone, so setSelFix can restore the choice from it.
    for (int u = 0; u < 4; u++)
        for (int b = 0; b < 2; b++)
            UnitBox(u, b)->hide();
}

void ANALOG_OUTPUT::setSelFix()
{
    // Labels and visibility come first, then the choice. An SDI unit with link format 0 offers its
    // two links apart; one with format 1 or 2, or an MPEG unit, has box A stand for the whole
    // unit.
    for (int u = 0; u < 4; u++) {
        QCheckBox *a = UnitBox(u, 0), *b = UnitBox(u, 1);
        const bool sdi = boardType[u] == SDI;
        if (sdi && linkFormat[u] == 0) {
            a->setText(QString::asprintf("Unit%d-A", u + 1));
            b->setText(QString::asprintf("Unit%d-B", u + 1));
            a->show(), b->show();
        } else if ((sdi && (linkFormat[u] == 1 || linkFormat[u] == 2)) || boardType[u] == MPEG) {
            a->setText(QString::asprintf("Unit%d", u + 1));
            a->show(), b->hide();
        } else if (!sdi) {
            a->hide(), b->hide();
        }  // an SDI unit in another link format keeps its boxes as they are
    }
    if (code < 12) {
        SelectFix(CODE_BOX[code].unit, CODE_BOX[code].box);
        return;
    }
    // For a code of 12 or more, takes the first unit able to feed the output: with no source in
    // unit 0 and MPEG in unit 1, SelectFix(1, 0) sets code 5. Without such a unit the code becomes
    // 0.
    for (int u = 0; u < 4; u++)
        if (Source(boardType[u])) {
            SelectFix(u, 0);
            return;
        }
    code = 0;
}

void ANALOG_OUTPUT::SelectFix(int u, int b)
{
    const bool sdi = boardType[u] == SDI;
    if (sdi && linkFormat[u] == 0) {
        Exclusive({UnitBox(u, 0), UnitBox(u, 1)}, b);
        // Unit 2 with box B gives 3 * 2 + 1 = 7.
        code = uint16_t(3 * u + (b ? LINK_B : LINK_A));
    } else if ((sdi && (linkFormat[u] == 1 || linkFormat[u] == 2)) || boardType[u] == MPEG) {
        UnitBox(u, 0)->setChecked(true);
        // A unit used whole has one box, so b is ignored and the part is 2: unit 2 gives code 8.
        code = uint16_t(3 * u + WHOLE);
    }
    for (int other = 0; other < 4; other++)
        if (other != u)
            Exclusive({UnitBox(other, 0), UnitBox(other, 1)}, -1);
}
