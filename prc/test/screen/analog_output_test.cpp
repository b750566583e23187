// The analog output form off screen, one table of cases: the title by slot
// and model, the fixed-source boxes the input units allow, the box a code
// checks and the code it comes back as, the Active Window mode and a form
// without a unit that can feed the output.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <memory>
#include <string>
#include <vector>

#include "analog_output.h"
#include "message.h"

namespace {

enum : int16_t { SDI = 1, MPEG = 6, NONE = 63, AUDIO = 3 };

struct OutputCase {
    const char *name;
    std::vector<int16_t> types, links;  // input units 1-4
    int16_t opeMode, code, outFmt;
    short slot, model;
    const char *title;
    std::vector<std::string> on;     // the unit boxes checked
    std::vector<std::string> shown;  // the unit boxes shown, with their captions ("A:Unit1")
    int16_t codeBack, modeBack;
    bool enabled = true;  // the mode and format boxes
};

void PrintTo(const OutputCase &c, std::ostream *os) { *os << c.name; }

const std::vector<int16_t> SINGLE = {0, 0, 0, 0};

const OutputCase CASES[] = {
    {"titleSlot4", {SDI, NONE, NONE, NONE}, SINGLE, 0, 0, 0, 4, 0, "UNIT5 : KT34SER21 Analog Output Unit",
     {"1A"}, {"1A:Unit1-A", "1B:Unit1-B"}, 0, 0},
    {"titleSecondModel", {SDI, NONE, NONE, NONE}, SINGLE, 0, 0, 0, 4, 1, "UNIT3 : KT34SER21 Analog Output Unit",
     {"1A"}, {"1A:Unit1-A", "1B:Unit1-B"}, 0, 0},
    {"titleSlot5", {SDI, NONE, NONE, NONE}, SINGLE, 0, 1, 1, 5, 2, "UNIT6 : KT34SER21 Analog Output Unit",
     {"1B"}, {"1A:Unit1-A", "1B:Unit1-B"}, 1, 0},
    {"code11LinkB", {SDI, SDI, SDI, SDI}, SINGLE, 0, 11, 0, 4, 0, nullptr, {"4B"}, {}, 10, 0},
    {"code2LinkA", {SDI, SDI, SDI, SDI}, SINGLE, 0, 2, 0, 4, 0, nullptr, {"1A"}, {}, 0, 0},
    {"code5LinkA", {SDI, SDI, SDI, SDI}, SINGLE, 0, 5, 0, 4, 0, nullptr, {"2A"}, {}, 3, 0},
    {"code8LinkA", {SDI, SDI, SDI, SDI}, SINGLE, 0, 8, 0, 4, 0, nullptr, {"3A"}, {}, 6, 0},
    {"mpegWhole", {MPEG, NONE, SDI, NONE}, SINGLE, 0, 2, 0, 4, 0, nullptr, {"1A"},
     {"1A:Unit1", "3A:Unit3-A", "3B:Unit3-B"}, 2, 0},
    {"dualLink", {SDI, NONE, NONE, NONE}, {1, 0, 0, 0}, 0, 0, 0, 4, 0, nullptr, {"1A"}, {"1A:Unit1"}, 2, 0},
    {"outOfRangeSingle", {NONE, SDI, SDI, AUDIO}, SINGLE, 0, -1, 0, 4, 0, nullptr, {"2A"},
     {"2A:Unit2-A", "2B:Unit2-B", "3A:Unit3-A", "3B:Unit3-B"}, 3, 0},
    {"outOfRangeDual", {NONE, SDI, SDI, NONE}, {0, 2, 1, 0}, 0, -1, 0, 4, 0, nullptr, {"2A"},
     {"2A:Unit2", "3A:Unit3"}, 5, 0},
    {"activeWindow", {SDI, SDI, NONE, NONE}, SINGLE, 1, -1, 1, 4, 0, nullptr, {}, {}, -1, 1},
    {"codeOfNoSource", {AUDIO, SDI, NONE, NONE}, SINGLE, 0, 1, 0, 4, 0, nullptr, {}, {"2A:Unit2-A", "2B:Unit2-B"},
     1, 0},
    {"noUnitFix", {NONE, NONE, NONE, NONE}, SINGLE, 0, 40, 1, 4, 0, nullptr, {}, {}, 0, 0, false},
    {"noUnitKeeps", {NONE, AUDIO, NONE, NONE}, SINGLE, 0, 7, 7, 4, 0, nullptr, {}, {}, 7, 0, false},
};

class AnalogOutput : public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override
    {
        saved = comm;
        comm = &area;
        form = std::make_unique<ANALOG_OUTPUT>();
    }
    void TearDown() override
    {
        form.reset();
        comm = saved;
    }
    QCheckBox *Unit(const std::string &key)  // "3B"
    {
        return form->findChild<QCheckBox *>(QString::fromStdString("checkModeUnit" + key.substr(0, 1) + "_" +
                                                                   key.substr(1, 1)));
    }
    COMM_ST area{};
    COMM_ST *saved = nullptr;
    std::unique_ptr<ANALOG_OUTPUT> form;
};

TEST_P(AnalogOutput, ShowsAndReturnsTheFixedSource)
{
    const OutputCase c = GetParam();
    area.model = c.model;
    T_BOARD_ID boards{};
    for (int u = 0; u < 4; u++)
        boards.idSlot[u] = int16_t(0x140 | c.types[u]);  // the type is the id's low 6 bits
    short links[4];
    for (int u = 0; u < 4; u++)
        links[u] = c.links[u];
    T_ALO_CONFIG config{c.opeMode, c.code, c.outFmt, 3, 77};
    form->FlagInit(boards, links, config, c.slot);
    if (c.title) {
        EXPECT_EQ(form->textTitle->text().toStdString(), c.title);
    }
    EXPECT_EQ(form->GetTagData(), c.slot);
    if (c.enabled) {  // a disabled box passes the focus on
        EXPECT_EQ(form->focusWidget(), form->checkModeFix);
    }
    std::vector<std::string> on, shown;
    for (int u = 1; u <= 4; u++)
        for (const char *b : {"A", "B"}) {
            const std::string key = std::to_string(u) + b;
            if (Unit(key)->isChecked())
                on.push_back(key);
            if (!Unit(key)->isHidden())
                shown.push_back(key + ":" + Unit(key)->text().toStdString());
        }
    EXPECT_EQ(on, c.on);
    if (!c.shown.empty() || !c.enabled || c.opeMode == 1) {
        EXPECT_EQ(shown, c.shown);
    }
    for (QCheckBox *b : {form->checkModeFix, form->checkModeActiveWindow, form->checkFormatYPbPr, form->checkFormatGBR})
        EXPECT_EQ(b->isEnabled(), c.enabled) << b->objectName().toStdString();
    EXPECT_EQ(form->checkFormatGBR->isChecked(), c.outFmt == 1);
    const T_ALO_CONFIG back = form->FlagExec(config);
    EXPECT_EQ(back.opeMode, c.modeBack);
    EXPECT_EQ(back.opeModeSelFix, c.codeBack);
    EXPECT_EQ(back.outFmt, c.outFmt == 1 ? 1 : 0);
    EXPECT_EQ(back.lineSelectFix, 3);
    EXPECT_EQ(back.lineValueFix, 77);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalogOutput, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<OutputCase> &i) { return std::string(i.param.name); });

// Clicks: a source box picks its link, Active Window hides the boxes and
// Fix shows them again with the code's box; a box of an SDI unit in an
// unknown link format only toggles.
TEST_F(AnalogOutput, ClicksChooseTheSource)
{
    T_BOARD_ID boards{};
    boards.idSlot[0] = SDI, boards.idSlot[1] = SDI, boards.idSlot[2] = NONE, boards.idSlot[3] = NONE;
    short links[4] = {0, 5, 0, 0};
    form->FlagInit(boards, links, T_ALO_CONFIG{0, 0, 0, 0, 0}, 4);
    form->checkModeUnit1_B->click();
    EXPECT_TRUE(form->checkModeUnit1_B->isChecked());
    EXPECT_FALSE(form->checkModeUnit1_A->isChecked());
    form->checkModeUnit1_B->click();
    EXPECT_TRUE(form->checkModeUnit1_B->isChecked());
    EXPECT_EQ(form->FlagExec(T_ALO_CONFIG{}).opeModeSelFix, 1);
    form->checkModeUnit2_A->click();  // link format 5: toggles, the others go off
    EXPECT_TRUE(form->checkModeUnit2_A->isChecked());
    EXPECT_FALSE(form->checkModeUnit1_B->isChecked());
    EXPECT_EQ(form->FlagExec(T_ALO_CONFIG{}).opeModeSelFix, 1);
    form->checkModeActiveWindow->click();
    EXPECT_TRUE(form->checkModeUnit1_A->isHidden());
    EXPECT_EQ(form->FlagExec(T_ALO_CONFIG{}).opeMode, 1);
    form->checkModeFix->click();
    EXPECT_FALSE(form->checkModeUnit1_A->isHidden());
    EXPECT_TRUE(form->checkModeUnit1_B->isChecked());
    EXPECT_EQ(form->FlagExec(T_ALO_CONFIG{}).opeMode, 0);
}

} // namespace
