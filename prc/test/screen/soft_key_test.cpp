// The soft-key panels: their rows and index labels by model, the labels the
// menu layer composes and the value lines it sets, and their colours.

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "screen_fixture.h"

namespace {

// Builds the main window through the shared screen fixture and reads the soft keys back from the
// widgets themselves: geometry, visibility, label text and background colour. Parameterised suites
// run one body over a table of models, labels or setters, while plain cases cover panel lookup,
// colour resets and hiding. A value line needs a composed label: SetFunctionChar lays down the
// lines first, and the parameter setters then rewrite the text behind a line break. realDisp and
// tDispQt are process-wide, so what a case writes there outlasts its window.
class SoftKeys : public ScreenTest {};

struct RowCase {
    int16_t model;
    bool index_labels;
};

class SoftKeyRows : public SoftKeys, public ::testing::WithParamInterface<RowCase> {};

// Both rows are placed on the 146-pixel grid; the second row waits hidden
// above the main row; only the second model shows the index labels, over
// the top-left corners of the main row.
TEST_P(SoftKeyRows, ArePlacedAndShownAfterStartUp)
{
    MainWindow &w = make_window(GetParam().model);
    QLabel *labels[] = {w.function_index_1, w.function_index_2, w.function_index_3, w.function_index_4,
                        w.function_index_5, w.function_index_6, w.function_index_7};
    for (unsigned char key = 0; key < 7; key++) {
        // Key 6 starts at 1 + 146 * 6 = 877 and ends on pixel 1022. The second row starts at 593
        // and is 87 high, so it meets the main row at 680 without overlapping. The message casts
        // the key because an unsigned char would print as a character.
        EXPECT_EQ(w.GetFunctionPos(key, -1)->geometry(), QRect(1 + 146 * key, 680, 146, 87)) << int(key);
        EXPECT_TRUE(w.GetFunctionPos(key, -1)->isVisible());
        EXPECT_EQ(w.GetFunctionPos(key, 0)->geometry(), QRect(1 + 146 * key, 593, 146, 87)) << int(key);
        EXPECT_FALSE(w.GetFunctionPos(key, 0)->isVisible());
        EXPECT_EQ(labels[key]->isVisible(), GetParam().index_labels);
        // The place is checked only where the label is shown. It lies 5 pixels right of and 4
        // below the panel's corner: for key 1, (152, 684) over (147, 680).
        if (GetParam().index_labels) {
            EXPECT_EQ(labels[key]->geometry(), QRect(6 + 146 * key, 684, 26, 18));
        }
    }
    EXPECT_EQ(tDispQt.functionHidden, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, SoftKeyRows,
                         ::testing::Values(RowCase{0, false}, RowCase{1, true}, RowCase{2, false}));

TEST_F(SoftKeys, KeyAboveSixIsTheFirstPanelAndAnyRowButMinusOneIsTheSecond)
{
    MainWindow &w = make_window();
    EXPECT_EQ(w.GetFunctionPos(7, -1), w.function_1);
    // The key is an unsigned char, so 200 arrives unchanged and takes the same fallback as 7, here
    // in the second row.
    EXPECT_EQ(w.GetFunctionPos(200, 0), w.function_1_2);
    for (short row : {0, 1, 5})
        EXPECT_EQ(w.GetFunctionPos(3, row), w.function_4_2) << row;
    // Showing the second row raises it over the main row.
    w.ShowFunction(0);
    EXPECT_TRUE(w.function_7_2->isVisible());
    // Qt keeps child widgets in stacking order and raising one moves it to the end of the list, so
    // a higher index means drawn on top.
    QObjectList order = w.children();
    EXPECT_GT(order.indexOf(w.function_1_2), order.indexOf(w.function_7));
}

// line2 may be null; it then composes as an empty line, and the break after it stays.
struct Compose {
    int16_t model;
    const char *line1, *line2;
    const char *label;
};

class ComposedLabel : public SoftKeys, public ::testing::WithParamInterface<Compose> {};

TEST_P(ComposedLabel, HasTheLinesOfTheModel)
{
    const Compose c = GetParam();
    MainWindow &w = make_window(c.model);
    w.SetFunctionChar(2, c.line1, c.line2, -1);
    EXPECT_EQ(w.function_3->text().toStdString(), c.label);
}

// Model 1 puts a blank line ahead of the two, which makes the value line the fourth instead of the
// third. With "50%2" the first fill leaves %2 in both lines, so the one fill with X replaces both.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposedLabel,
    ::testing::Values(Compose{0, "SCALE", "UNIT", "SCALE\nUNIT\n "}, Compose{2, "SCALE", "UNIT", "SCALE\nUNIT\n "},
                      Compose{1, "SCALE", "UNIT", " \nSCALE\nUNIT\n "}, Compose{0, "GAIN", nullptr, "GAIN\n\n "},
                      // Each fill takes the lowest placeholder still present, also one a line brought.
                      Compose{0, "50%2", "X", "50X\nX\n "}));

// The value line a setter leaves on a freshly composed label "LINE1\nLINE2\n ".
struct Value {
    const char *name;
    std::function<void(MainWindow &)> set;
    const char *label;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case; a
// struct without it is shown as raw bytes.
void PrintTo(const Value &v, std::ostream *os) { *os << v.name; }

class ValueLine : public SoftKeys, public ::testing::WithParamInterface<Value> {};

TEST_P(ValueLine, ReplacesTheLastLine)
{
    MainWindow &w = make_window();
    w.SetFunctionChar(4, "LINE1", "LINE2", -1);
    GetParam().set(w);
    EXPECT_EQ(w.function_5->text().toStdString(), GetParam().label);
}

const unsigned char SPACED[] = "  ab c ", AMP[] = "R&D", AMPS[] = "A&B&C", SHORT_NAME[] = "PRESET",
                    LONG_NAME[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", EMPTY[] = "", AMP_NAME[] = "A&B&&C";

INSTANTIATE_TEST_SUITE_P(
    Setters, ValueLine,
    ::testing::Values(
        Value{"NegativeShort", [](MainWindow &w) { w.SetFunctionParam(4, (short)-12, -1); }, "LINE1\nLINE2\n-12"},
        Value{"Float", [](MainWindow &w) { w.SetFunctionParam(4, 1.5f, -1); }, "LINE1\nLINE2\n1.50"},
        Value{"FloatHuemap", [](MainWindow &w) { w.SetFunctionParam_Hm(4, 99.96f, -1); }, "LINE1\nLINE2\n100.0"},
        Value{"TextStripped", [](MainWindow &w) { w.SetFunctionParam(4, SPACED, -1); }, "LINE1\nLINE2\nab c"},
        Value{"OneAmpersandDoubled", [](MainWindow &w) { w.SetFunctionParam(4, AMP, -1); }, "LINE1\nLINE2\nR&&D"},
        Value{"OnlyFirstAmpersandDoubled", [](MainWindow &w) { w.SetFunctionParam(4, AMPS, -1); },
              "LINE1\nLINE2\nA&&B&C"},
        Value{"ValueTwice", [](MainWindow &w) {
                  w.SetFunctionParam(4, (short)1, -1);
                  // The second value has to find the same line break again and replace the 1, not
                  // follow it.
                  w.SetFunctionParam(4, (short)22, -1);
              }, "LINE1\nLINE2\n22"},
        Value{"ShortPresetName", [](MainWindow &w) { w.SetFunctionParamRecall(4, SHORT_NAME, -1); },
              "LINE1\nPRESET\n \n"},
        Value{"LongPresetName", [](MainWindow &w) { w.SetFunctionParamRecall(4, LONG_NAME, -1); },
              "LINE1\nABCDEFGHIJ\nKLMNOPQRST\n"},
        Value{"EmptyPresetName", [](MainWindow &w) { w.SetFunctionParamRecall(4, EMPTY, -1); }, "LINE1\n \n \n"},
        Value{"EveryAmpersandOfAName", [](MainWindow &w) { w.SetFunctionParamRecall(4, AMP_NAME, -1); },
              "LINE1\nA&&B&&&&C\n \n"}),
    [](const auto &info) { return std::string(info.param.name); });

struct Unchanged {
    const char *label;
    bool recall;
};

class LabelKept : public SoftKeys, public ::testing::WithParamInterface<Unchanged> {};

// A label without the line breaks a setter needs stays as it is.
TEST_P(LabelKept, WhenItLacksTheLineBreaks)
{
    MainWindow &w = make_window();
    // The QString form stores the text as the whole label, so the breaks in it are exactly those
    // of the case.
    w.SetFunctionChar(0, QString(GetParam().label), -1);
    if (GetParam().recall)
        w.SetFunctionParamRecall(0, SHORT_NAME, -1);
    else
        w.SetFunctionParam(0, (short)5, -1);
    EXPECT_EQ(w.function_1->text().toStdString(), GetParam().label);
}

// A break at position 0 does not count for the value setter. The preset setter needs two: a single
// break is too few, and a pair at positions 0 and 1 is refused as well.
INSTANTIATE_TEST_SUITE_P(Cases, LabelKept,
                         ::testing::Values(Unchanged{"NOBREAK", false}, Unchanged{"\nONLY AT ZERO", false},
                                           Unchanged{"ONE\nBREAK", true}, Unchanged{"\n\nAT ZERO AND ONE", true}));

// The main row's default is dark blue exactly on the waveform and vector top
// pages; a selected second-row panel keeps its blue through a main-row reset.
TEST_F(SoftKeys, DefaultColourFollowsTheTopPages)
{
    MainWindow &w = make_window();
    struct {
        TOP *page;
        QColor colour;
    } cases[] = {{waveTopMenu, QColor(0, 0, 80)}, {vectorTopMenu, QColor(0, 0, 80)},
                 {statusTopMenu, QColor(32, 32, 32)}, {nullptr, QColor(32, 32, 32)}};
    // Selected once, before the loop, so the check in each round also shows that no earlier reset
    // reached this panel.
    w.SetFunctionColorSelect(3, 0);
    for (const auto &c : cases) {
        realDisp = c.page;
        // Gives the reset a selected panel to put back, so that key 6 is tested from another state
        // than its neighbours.
        w.SetFunctionColorSelect(6, -1);
        w.SetFunctionCharColorDefault(-1);
        for (unsigned char key = 0; key < 7; key++)
            EXPECT_EQ(background(w.GetFunctionPos(key, -1)), c.colour) << int(key);
        EXPECT_EQ(background(w.function_4_2), QColor(0, 85, 255));
    }
    // realDisp is still null from the last round; the row argument alone now moves the reset to
    // the second row.
    w.SetFunctionCharColorDefault(0);
    EXPECT_EQ(background(w.function_4_2), QColor(32, 32, 32));
}

TEST_F(SoftKeys, EraseTimerHidesTheMainRowAndDispOnShowsItAgain)
{
    MainWindow &w = make_window();
    // A minute is far longer than the case runs, so the timer cannot fire by itself and the direct
    // call below is what stops it.
    w.functionTimer->start(60000);
    w.function_erase();
    EXPECT_FALSE(w.function_1->isVisible());
    EXPECT_FALSE(w.functionTimer->isActive());
    // Set by hand, so the check below does not depend on whether function_erase sets the flag.
    tDispQt.functionHidden = 1;
    w.FunctionDispOnAndTimerOn();
    EXPECT_EQ(tDispQt.functionHidden, 0);
    EXPECT_TRUE(w.function_7->isVisible());
}

} // namespace
