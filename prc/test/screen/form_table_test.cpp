// The widget-table loops on a small table: creation under the parents with
// the pages in their tab widgets, the looks, the captions and the focus
// chain with a member that takes no focus.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <iterator>

#include "form_table.h"

namespace {

using namespace form_table;

// The third column of ROWS is an index into this array, so the order here is part of the data:
// checkB's 5 picks QCheckBox, lineB's 3 picks FormEdit. Moving an entry would build rows with the
// wrong widget class.
const Maker MAKERS[] = {
    [](QWidget *p) -> QWidget * { return new QTabWidget(p); },
    [](QWidget *p) -> QWidget * { return new QWidget(p); },
    [](QWidget *p) -> QWidget * { return new QLabel(p); },
    [](QWidget *p) -> QWidget * { return new FormEdit(p); },
    [](QWidget *p) -> QWidget * { return new QGroupBox(p); },
    [](QWidget *p) -> QWidget * { return new QCheckBox(p); },
};
// The first number is the palette a look selects with its own first field, and a group of -1 is
// not tied to one colour group. Look 1 selects palette 0, so textA gets the first two entries and
// not the red of palette 1.
const PaletteColour COLOURS[] = {
    {0, -1, QPalette::Window, 0x202020},
    {0, QPalette::Inactive, QPalette::Light, 0x303030},
    {1, -1, QPalette::Window, 0xff0000},  // another palette: never applied here
};
// The last column of ROWS picks an entry here, and -1 there means no look: tabs takes look 0,
// textA 1, lineB 2 and checkB 3.
const Look LOOKS[] = {
    {-1, TAB_BAR_NO_FOCUS, nullptr, 0, -1, 0, -1, 0, 0, Qt::NoFocus, -1, 0},
    {0, FONT | BOLD, "Monospace", 16, QPalette::WindowText, 0x00ff00, -1, 0, int(Qt::AlignRight), -1, -1, 0},
    {-1, READ_ONLY | HIDDEN, nullptr, 0, QPalette::Text, 0x040404, QPalette::Base, 0xffffff, 0, Qt::TabFocus, -1, 0},
    {-1, DISABLED, nullptr, 0, -1, 0, -1, 0, 0, Qt::NoFocus, -1, 0},
};
// The fourth column is the row index of the parent, -1 for the form itself. Parents stand above
// their children, as pageB (3) does above groupB and checkB, and the tests use the same indices
// into `made`, so inserting a row shifts them all.
const Row ROWS[] = {
    /* 0 */ {"tabs", TABS, 0, -1, 0, 0, 1024, 652, 0},
    /* 1 */ {"pageA", PAGE, 1, 0, 0, 0, 0, 0, -1},
    /* 2 */ {"textA", LABEL, 2, 1, 100, 80, 144, 25, 1},
    /* 3 */ {"pageB", PAGE, 1, 0, 0, 0, 0, 0, -1},
    /* 4 */ {"groupB", GROUP, 4, 3, 130, 240, 820, 160, -1},
    /* 5 */ {"lineB", EDIT, 3, 4, 10, 20, 80, 29, 2},
    /* 6 */ {"checkB", CHECK, 5, 3, 540, 200, 49, 29, 3},
};
const Table TABLE = {ROWS, std::size(ROWS), MAKERS, LOOKS, COLOURS, std::size(COLOURS)};

class FormTable : public ::testing::Test {
protected:
    QWidget form;
    // Declared after `form` because members are initialised in order and Build needs a constructed
    // form. The pointers are not owned here: the widgets belong to the form's object tree and go
    // with it.
    std::vector<QWidget *> made = Build(&form, TABLE);
};

TEST_F(FormTable, RowsAreMadeUnderTheirParentsAndPagesGoToTheirTabWidget)
{
    ASSERT_EQ(made.size(), std::size(ROWS));
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->objectName(), ROWS[i].name);
        if (ROWS[i].kind != PAGE) {  // a page goes into its tab widget's stack
            EXPECT_EQ(made[i]->parentWidget(), ROWS[i].parent < 0 ? &form : made[ROWS[i].parent]) << ROWS[i].name;
        }
    }
    // Tab order follows row order, not row number: the page rows 1 and 3 become tabs 0 and 1.
    auto *tabs = static_cast<QTabWidget *>(made[0]);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(0), made[1]);
    EXPECT_EQ(tabs->widget(1), made[3]);
    // Geometry is relative to the parent, so lineB is at (10, 20) inside groupB, wherever groupB
    // stands.
    EXPECT_EQ(made[5]->geometry(), QRect(10, 20, 80, 29));
    EXPECT_EQ(made[2]->geometry(), QRect(100, 80, 144, 25));
}

TEST_F(FormTable, LooksSetOnlyWhatTheyName)
{
    auto *text = static_cast<QLabel *>(made[2]);
    EXPECT_EQ(text->palette().color(QPalette::Active, QPalette::Window), QColor(32, 32, 32));
    EXPECT_EQ(text->palette().color(QPalette::Inactive, QPalette::Light), QColor(48, 48, 48));
    // 0x303030 was given for the Inactive group alone, so the Active group must keep another Light
    // colour.
    EXPECT_NE(text->palette().color(QPalette::Active, QPalette::Light), QColor(48, 48, 48));
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(text->font().family(), "Monospace");
    EXPECT_EQ(text->font().weight(), QFont::Bold);
    EXPECT_EQ(text->font().pointSize(), 16);
    EXPECT_EQ(text->alignment(), Qt::AlignRight);

    auto *line = static_cast<QLineEdit *>(made[5]);
    EXPECT_TRUE(line->isReadOnly());
    // The form is never shown, so isVisible would be false for any child; isHidden is true only
    // for a widget hidden on its own account.
    EXPECT_TRUE(line->isHidden());
    // The flags of look 2 are just READ_ONLY and HIDDEN; the fill is expected along with its
    // background role, Base.
    EXPECT_TRUE(line->autoFillBackground());
    EXPECT_EQ(line->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(line->focusPolicy(), Qt::TabFocus);

    EXPECT_FALSE(made[6]->isEnabled());
    EXPECT_EQ(static_cast<QTabWidget *>(made[0])->tabBar()->focusPolicy(), Qt::NoFocus);
    // A row without a look keeps what its class gives it.
    EXPECT_FALSE(made[4]->autoFillBackground());
    // The resolve mask records which palette roles were set explicitly, so equality with a default
    // palette's mask shows that none were set on the group box.
    EXPECT_EQ(made[4]->palette().resolveMask(), QPalette().resolveMask());
}

TEST_F(FormTable, CaptionsGoToTabsTitlesAndTexts)
{
    // An octal escape takes at most three digits, so \2322 is the byte \232 followed by the
    // character 2. Row 5 has a null caption to show that null empties the text.
    const Caption captions[] = {{1, "PAGE A"}, {3, "PAGE B"}, {4, "Group"}, {2, "1/\342\210\2322"}, {5, nullptr},
                                {6, "On"}};
    // Without a text put in first, the check for an empty line edit would pass even if the null
    // caption were skipped.
    static_cast<QLineEdit *>(made[5])->setText("before");
    SetCaptions("FIXTURE", made, ROWS, captions, std::size(captions));
    auto *tabs = static_cast<QTabWidget *>(made[0]);
    EXPECT_EQ(tabs->tabText(0), "PAGE A");
    EXPECT_EQ(tabs->tabText(1), "PAGE B");
    EXPECT_EQ(static_cast<QGroupBox *>(made[4])->title(), "Group");
    EXPECT_EQ(static_cast<QLabel *>(made[2])->text(), QString::fromUtf8("1/\u221a2"));
    EXPECT_TRUE(static_cast<QLineEdit *>(made[5])->text().isEmpty());
    EXPECT_EQ(static_cast<QCheckBox *>(made[6])->text(), "On");
}

TEST_F(FormTable, AMemberThatTakesNoFocusIsLinkedIntoTheChainAndStaysUnfocused)
{
    const short chain[] = {5, 6, 2};
    const short unfocused[] = {6};
    // A QLabel takes no focus by default. Giving it a policy leaves checkB, listed in `unfocused`,
    // as the one member without focus, in the middle of the chain where a skipped link would show.
    made[2]->setFocusPolicy(Qt::StrongFocus);
    ChainFocus(made, chain, std::size(chain), unfocused, std::size(unfocused));
    EXPECT_EQ(made[5]->nextInFocusChain(), made[6]);
    EXPECT_EQ(made[6]->nextInFocusChain(), made[2]);
    EXPECT_EQ(made[6]->focusPolicy(), Qt::NoFocus);
}

} // namespace
