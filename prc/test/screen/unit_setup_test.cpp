// The SDI unit setup form as built, off screen and before any unit is shown
// on it: its pages and widgets, its looks, the places its widgets take by
// the caption rule, the slot each click reaches, the focus chain and Tab
// within a page, and languageChange().

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "unit_setup.h"

namespace {

// Names reported by the hook that SetUp() installs, in the order they came. It stands at namespace
// scope because the hook's lambda captures nothing and so cannot reach a member of the fixture.
// The click test empties it before every click, so that one click's report is not mixed with the
// next.
std::vector<std::string> reached;

// Fixture that builds a new form for each test, so texts, sizes or parents changed by one test do
// not reach another. Its helpers find widgets by class or name, place them on their tab page, and
// read the focus chain as a plain list.
class UnitSetupForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form is built before the hook goes in, so anything its constructor might report
        // stays out of `reached`.
        form = std::make_unique<UNIT_SETUP>();
        reached.clear();
        UNIT_SETUP::slotReached = [](const char *slot) { reached.push_back(slot); };
    }
    // Hidden before it goes, as its container takes it off the screen: a
    // value field then loses the focus while the form is whole.
    void TearDown() override
    {
        // The hook is a static member and outlives the form. It is taken out first, so slots run
        // by hiding or destroying the form are not recorded.
        UNIT_SETUP::slotReached = nullptr;
        form->hide();
        form.reset();
    }

    // Searches the whole tree below the form, not just direct children, and also returns objects
    // of classes derived from T; the frameless group boxes are thus counted with the QGroupBox
    // ones.
    template <class T> QList<T *> all() const { return form->findChildren<T *>(); }
    // Gives null when no widget has the name. Callers that dereference the result at once,
    // page_rect() among them, need a name that exists.
    QWidget *named(const char *name) const { return form->findChild<QWidget *>(name); }
    // The page of `w` (a child of tabMaster's stack) and its place on it.
    QWidget *page_of(const QWidget *w) const
    {
        // Climbs from the parent until tabMaster knows the widget as a page. checkFreq60, for one,
        // passes groupBox6, whose index is -1, before it reaches TabPage_ManualFormat. Starting at
        // the parent means that a page handed in, like a widget outside the pages, gives null.
        QWidget *p = w->parentWidget();
        while (p && form->tabMaster->indexOf(p) < 0)
            p = p->parentWidget();
        return p;
    }
    // Adds up the offsets of the parents in between, so a widget inside a group box gets its place
    // on the page and not in the box. `page` must be an ancestor of `w`.
    static QPoint on_page(const QWidget *w, const QWidget *page) { return w->mapTo(page, QPoint(0, 0)); }
    QRect page_rect(const char *name) const
    {
        // The corner is measured from the page, while the size is the widget's own. The placement
        // test uses this for page coordinates and plain pos() where it wants the place inside a
        // box.
        const QWidget *w = named(name);
        return QRect(on_page(w, page_of(w)), w->size());
    }
    // The widgets that take part in the focus chain: check boxes, value
    // fields and push buttons.
    static bool chained(const QWidget *w)
    {
        // The matrix marks pass here too, since they are check boxes; callers that do not want
        // them ask mark() as well. The tab bar's scroll buttons are tool buttons and fall out.
        return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
               qobject_cast<const QPushButton *>(w);
    }
    static bool mark(const QWidget *w)
    {
        // Both the marks and the display mode choices begin with "checkError", hence the second
        // test: checkErrorDcA is a mark, checkErrorDispMode_Hold is an ordinary choice.
        const QString n = w->objectName();
        return n.startsWith("checkError") && !n.startsWith("checkErrorDisp");
    }
    // The chain from the AV phase page's first choice round to it, those
    // widgets only.
    std::vector<QWidget *> chain() const
    {
        // The focus chain is a ring that also links labels, pages and other widgets, so the walk
        // ends on meeting its first widget again and keeps just the chained() ones. The first
        // widget goes in up front, so the loop starts one step after it and does not add it twice.
        std::vector<QWidget *> out{form->checkSelect_Others};
        for (QWidget *w = out[0]->nextInFocusChain(); w != out[0]; w = w->nextInFocusChain())
            if (chained(w) && form->isAncestorOf(w))
                out.push_back(w);
        return out;
    }

    // The fixture owns the form and deletes it in TearDown(). A test that gives the form a parent
    // must take it back first, or two owners would delete it.
    std::unique_ptr<UNIT_SETUP> form;
};

// One row per page: object name, tab caption, title text. The row number is the tab index, so the
// order of the rows is itself checked. The titles differ in letter case ("INPUT UNIT", "Input
// Unit") and are compared exactly.
const char *const PAGES[14][3] = {
    {"tab", "GENERAL SETUP", "UNIT1 : KT34SER01 SDI INPUT UNIT"},
    {"TabPage_ManualFormat", "MANUAL FORMAT", "UNIT1 : KT34SER01 SDI Input Unit"},
    {"Tab_06_General", "GENERAL SETUP", "UNIT1 : KT34SER06 3G-SDI INPUT UNIT"},
    {"Tab_06_SdiOut", "SDI OUT SETUP", "UNIT1 : KT34SER01 SDI INPUT UNIT"},
    {"TabSoMirel", "FREQ DETECT", "UNIT1 : KT34SER01 SDI Input Unit"},
    {"TabPage1", "ERROR SETUP1", "UNIT1 : KT34SER01 SDI Input Unit"},
    {"TabPage2", "ERROR SETUP2", "UNIT1 : KT34SER01 SDI Input Unit"},
    {"TabPage3", "ERROR SETUP3", "UNIT1 : KT34SER01 SDI Input Unit"},
    {"TabPage4", "ERROR SETUP4", "UNIT1 : KT34SER01 SDI Input Unit"},
    {"TabPage5", "ERROR SETUP5", "UNIT1 : KT34SER01 SDI Input Unit"},
    {"TabPageNetQ1", "NET-Q SETUP1", "NET-Q SETUP1"},
    {"TabPageNetQ2", "NET-Q SETUP2", "NET-Q SETUP2"},
    {"TabPageNetQ3", "NET-Q SETUP3", "NET-Q SETUP3"},
    {"TabPageAvPhase", "AV PHASE SETUP", "UNIT1 : KT34SER01 SDI Input Unit"},
};

// The fourteen pages in order with their tab captions and titles, and the
// widgets by class, each class by the word its name begins with.
TEST_F(UnitSetupForm, HoldsItsPagesAndWidgets)
{
    EXPECT_EQ(form->objectName(), "UNIT_SETUP");
    EXPECT_EQ(form->windowTitle(), "Form2");
    // Fatal on a wrong count, because widget(i) would give null for a missing page and the loop
    // dereferences it.
    ASSERT_EQ(form->tabMaster->count(), 14);
    for (int i = 0; i < 14; i++) {
        SCOPED_TRACE(PAGES[i][0]);
        QWidget *page = form->tabMaster->widget(i);
        EXPECT_EQ(page->objectName(), PAGES[i][0]);
        EXPECT_EQ(form->tabMaster->tabText(i), PAGES[i][1]);
        // Finds the title by the start of its name, since the rest of the name differs from page
        // to page. Should several labels match, the last one found is taken.
        QLabel *title = nullptr;
        for (QLabel *l : page->findChildren<QLabel *>())
            if (l->objectName().startsWith("textTitle"))
                title = l;
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), PAGES[i][2]);
        EXPECT_EQ(title->pos(), QPoint(100, 20));
    }

    const std::pair<const char *, size_t> counts[] = {
        {"group", all<QGroupBox>().size()}, {"label", all<QLabel>().size()}, {"check", all<QCheckBox>().size()},
        {"edit", all<QLineEdit>().size()}, {"push", all<QPushButton>().size()}};
    // The last three add up to the focus chain: 233 + 42 + 36 = 311, the length
    // FocusChainRunsPageByPage expects. A widget added to one of these classes changes both
    // numbers.
    const std::map<std::string, size_t> expected = {
        {"group", 5}, {"label", 214}, {"check", 233}, {"edit", 42}, {"push", 36}};
    for (const auto &[kind, n] : counts)
        EXPECT_EQ(n, expected.at(kind)) << kind;
    // "texSdiOut" lacks the second "t" and so fails the prefix test; it is let through by its
    // whole name.
    for (QLabel *l : all<QLabel>())
        EXPECT_TRUE(l->objectName().startsWith("text") || l->objectName() == "texSdiOut") << l->objectName().toStdString();
    for (QCheckBox *c : all<QCheckBox>())
        EXPECT_TRUE(c->objectName().startsWith("check")) << c->objectName().toStdString();
    for (QLineEdit *e : all<QLineEdit>())
        EXPECT_TRUE(e->objectName().startsWith("line")) << e->objectName().toStdString();
    // The prefixes matter beyond tidiness: ClicksReachTheirSlots cuts "check" or "push" off a name
    // to work out the slot it expects.
    for (QPushButton *p : all<QPushButton>())
        EXPECT_TRUE(p->objectName().startsWith("push")) << p->objectName().toStdString();
    for (QGroupBox *g : all<QGroupBox>())
        EXPECT_TRUE(g->objectName().startsWith("groupBox")) << g->objectName().toStdString();
}

// 1024 x 652 whatever the parent asks.
TEST_F(UnitSetupForm, KeepsItsSize)
{
    QWidget parent;
    parent.resize(1200, 900);
    // From here the parent on the stack would also delete the form, so the test uses EXPECT and
    // not ASSERT throughout: a failed check must not leave before setParent(nullptr) below.
    form->setParent(&parent);
    EXPECT_EQ(form->size(), QSize(1024, 652));
    // One request below the fixed size and, further down, one above it, through resize() and
    // setGeometry() in turn, so both limits and both ways of asking are covered.
    form->resize(800, 500);
    EXPECT_EQ(form->size(), QSize(1024, 652));
    form->setGeometry(0, 0, 1280, 1024);
    EXPECT_EQ(form->size(), QSize(1024, 652));
    EXPECT_EQ(form->tabMaster->geometry(), QRect(0, 0, 1024, 652));
    // Hands the form back to the fixture before `parent` is destroyed at the end of the test;
    // otherwise the parent would delete it and TearDown() would then use a dead pointer.
    form->setParent(nullptr);
}

// Nothing shown for a unit yet: no box checked, every value field empty, the
// design-time readouts and format flags, the time-code continuity row off.
TEST_F(UnitSetupForm, OpensAsBuilt)
{
    for (QCheckBox *c : all<QCheckBox>())
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    for (QLineEdit *e : all<QLineEdit>())
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    for (QLabel *flag : {form->textLevelError, form->textLevelError3G}) {
        EXPECT_EQ(flag->text(), "<p align=\"center\">ILLEGAL FORMAT</p>");
        // text() returns the markup as it was set. This check shows that a label left to detect
        // its format would take it for rich text and not display the tags.
        EXPECT_TRUE(Qt::mightBeRichText(flag->text()));
        EXPECT_EQ(flag->size(), QSize(240, 37));
        EXPECT_EQ(flag->font().pointSize(), 20);
        EXPECT_EQ(flag->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        EXPECT_EQ(flag->palette().color(QPalette::Window), QColor(255, 0, 0));
        // Without this a child label does not fill its area with the Window colour, and the red
        // checked above would not be painted.
        EXPECT_TRUE(flag->autoFillBackground());
        // isHidden() and not isVisible(): the form has not been shown, so nothing on it is visible
        // yet, while isHidden() tells whether the label itself has been hidden.
        EXPECT_FALSE(flag->isHidden());
    }
    // Readouts whose captions stand in for a value: mV for levels, ms for durations. Each caption
    // has six characters, so their width of 79 agrees with the label rule, 13 * 6 + 1.
    const std::map<std::string, const char *> readouts = {
        {"textGamutUpper", "****mV"},    {"textGamutLower", "****mV"},  {"textGamutDuration", "****ms"},
        {"textCmpUpper_ntsc", "****mV"}, {"textCmpUpper_pal", "****mV"}, {"textCmpLower_ntsc", "****mV"},
        {"textCmpLower_pal", "****mV"},  {"textCmpDuration", "****ms"}, {"textFreezeDuration", "****ms"},
        {"textLumaUpper", "****mV"},     {"textLumaLower", "****mV"},   {"textChromaUpper", "****mV"},
        {"textChromaLower", "****mV"}};
    for (const auto &[name, text] : readouts) {
        auto *l = qobject_cast<QLabel *>(named(name.c_str()));
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(l->text(), text) << name;
        EXPECT_EQ(l->size(), QSize(79, 25)) << name;
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 100, 255)) << name;
    }

    EXPECT_FALSE(form->textTime->isEnabled());
    EXPECT_FALSE(form->checkTimecodeOn->isEnabled());
    EXPECT_FALSE(form->checkTimecodeOff->isEnabled());
    // The row is disabled, yet its caption must stay white, so the colour is checked in every
    // group; a disabled label draws with the Disabled one. The Text role checked below does turn
    // grey in that group.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(form->textTime->palette().color(g, QPalette::WindowText), QColor(255, 255, 255)) << g;
    EXPECT_EQ(form->textTime->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(form->textTime->palette().color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
    // Counterpart to the three checks above: a box outside the time-code row is enabled.
    EXPECT_TRUE(form->checkParityOn->isEnabled());
}

// The looks the pages share.
TEST_F(UnitSetupForm, LooksAsTheFormGivesThem)
{
    EXPECT_EQ(form->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(form->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(form->tabMaster->font().family(), "Monospace");
    EXPECT_EQ(form->tabMaster->font().weight(), QFont::Bold);
    EXPECT_EQ(form->tabMaster->focusPolicy(), Qt::NoFocus);
    // The tab bar is a widget of its own with its own policy, so it is checked apart from
    // tabMaster. With either one accepting Tab, the walk in TabWalksThePageOnShow would stop
    // outside the page's fields.
    EXPECT_EQ(form->tabMaster->tabBar()->focusPolicy(), Qt::NoFocus);
    const int inherited = form->tabMaster->font().pointSize();
    // Despite the name, these five are the labels expected to have tabMaster's point size; the
    // remaining labels must have 20 for a format flag and 16 otherwise.
    const std::vector<std::string> ownSize = {"textFreezeDuration", "textLumaUpper", "textLumaLower",
                                              "textChromaUpper", "textChromaLower"};
    for (QLabel *l : all<QLabel>()) {
        const std::string n = l->objectName().toStdString();
        SCOPED_TRACE(n);
        EXPECT_EQ(l->font().family(), "Monospace");
        EXPECT_EQ(l->font().weight(), QFont::Bold);
        const bool inherits = std::find(ownSize.begin(), ownSize.end(), n) != ownSize.end();
        // rfind() with position 0 can match at the start alone, so this is a "begins with" test.
        // The same form is used for names further down.
        const bool flag = n.rfind("textLevelError", 0) == 0;
        EXPECT_EQ(l->font().pointSize(), inherits ? inherited : flag ? 20 : 16);
    }
    for (QCheckBox *c : all<QCheckBox>()) {
        EXPECT_EQ(c->font().pointSize(), 16);
        EXPECT_EQ(c->palette().color(QPalette::WindowText), QColor(0, 100, 255)) << c->objectName().toStdString();
        // Marks refuse focus by click and by Tab, though they remain linked in the focus chain;
        // code that reads the chain must expect to meet them.
        EXPECT_EQ(c->focusPolicy(), mark(c) ? Qt::NoFocus : Qt::StrongFocus) << c->objectName().toStdString();
    }
    for (QLineEdit *e : all<QLineEdit>()) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_TRUE(e->isReadOnly());
        // alignment() holds the vertical bits as well, so they are masked off before comparing.
        EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Tab can reach a value field, a mouse click does not give it the focus.
        EXPECT_EQ(e->focusPolicy(), Qt::TabFocus);
        EXPECT_EQ(e->size(), QSize(80, 29));
        EXPECT_EQ(e->palette().color(QPalette::Text), QColor(4, 4, 4));
        EXPECT_EQ(e->font().pointSize(), 16);
    }
    // The matrix buttons: flat dark squares in every colour group.
    for (QPushButton *b : all<QPushButton>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->isFlat());
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(b->size(), QSize(40, 40));
        const QPalette p = b->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (QPalette::ColorRole r : {QPalette::Window, QPalette::Button, QPalette::Base})
                EXPECT_EQ(p.color(g, r), QColor(32, 32, 32)) << g << " " << r;
            const QColor text = g == QPalette::Disabled ? QColor(128, 128, 128) : QColor(255, 255, 255);
            EXPECT_EQ(p.color(g, QPalette::WindowText), text);
            EXPECT_EQ(p.color(g, QPalette::Text), QColor(255, 255, 255));
            const bool active = g == QPalette::Active;
            // In the active group the bevel roles equal the face colour of 32, so no edge stands
            // out. The other two groups keep graded shades around it: 48 is 1.5 times 32, 16 is
            // half of it and 21 about two thirds.
            EXPECT_EQ(p.color(g, QPalette::Light), active ? QColor(32, 32, 32) : QColor(48, 48, 48));
            EXPECT_EQ(p.color(g, QPalette::Midlight), active ? QColor(32, 32, 32) : QColor(36, 36, 36));
            EXPECT_EQ(p.color(g, QPalette::Dark), active ? QColor(32, 32, 32) : QColor(16, 16, 16));
            EXPECT_EQ(p.color(g, QPalette::Mid), active ? QColor(32, 32, 32) : QColor(21, 21, 21));
            EXPECT_EQ(p.color(g, QPalette::Shadow), active ? QColor(32, 32, 32) : QColor(0, 0, 0));
        }
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::ButtonText), QColor(128, 128, 128));
    }
    // Colours of the label kinds.
    const std::pair<const char *, QColor> colours[] = {
        {"textTitle1", QColor(0, 255, 0)},        {"textTitle6_2", QColor(0, 255, 0)},
        {"textLabel107_3", QColor(170, 255, 255)}, {"textLabel34_2_3_2_2_3", QColor(170, 255, 255)},
        {"textLabel6", QColor(170, 255, 0)},       {"textLabel19", QColor(170, 255, 0)},
        {"textLabel22", QColor(170, 255, 0)},      {"textLabel34", QColor(170, 255, 255)},
        {"textLabel106", QColor(255, 255, 255)},   {"textLabel41_2_2", QColor(255, 255, 255)}};
    for (const auto &[name, colour] : colours)
        EXPECT_EQ(named(name)->palette().color(QPalette::WindowText), colour) << name;
    // Group boxes: untitled, all but the single-link box without a frame.
    for (QGroupBox *g : all<QGroupBox>()) {
        const bool single = g == form->groupBoxSingle;
        EXPECT_EQ(g->title(), single ? "Single Link" : "") << g->objectName().toStdString();
        // A box must be of the frameless class exactly when it is not groupBoxSingle: the cast
        // gives null for a framed box, and that has to agree with `single`.
        EXPECT_EQ(dynamic_cast<FramelessGroupBox *>(g) == nullptr, single) << g->objectName().toStdString();
    }
}

// Widths by the caption, with the few widgets that have their own.
TEST_F(UnitSetupForm, SizesFollowTheCaptions)
{
    // Widths that do not go by the general rule, looked up by object name. The rule counts 13
    // pixels a character, plus 1 for a label and plus 23 for a check box. A caption changed on a
    // widget listed here leaves its expected width as it is; on others the width must follow.
    const std::map<std::string, int> own = {
        {"textLinkFormat", 144},     {"textLinkFormatManual", 181}, {"textLabel11", 248},
        {"textLabel25", 170},        {"textHdCableErrUnit", 40},    {"textHdCableWarUnit", 40},
        {"textSdCableErrUnit", 40},  {"textSdCableWarUnit", 40},    {"textLabel65_2_2_2", 105},
        {"textLabel65_2_3_2_2_2", 105}, {"textLabel34_2", 460},     {"textLabel34_2_3", 460},
        {"checkCodeDvitc", 110},     {"check3G_TRIPLE", 570},       {"check3G_HD_SD", 570},
        {"check3G_3GA", 88},         {"check3G_3GB", 88},           {"check3G_HD", 88},
        {"check3G_SD", 88},          {"check3G_HD_DUAL", 190},      {"check3G_D_Vitc", 230},
        {"check3G_Black", 101}};
    for (QLabel *l : all<QLabel>()) {
        const std::string n = l->objectName().toStdString();
        // Left out by size and not by name; OpensAsBuilt checks those sizes. The flags have to be
        // skipped because text() would count their markup as characters.
        if (l->size() == QSize(79, 25) || l->size() == QSize(240, 37))  // readouts, format flags
            continue;
        const bool unitTitle = n.rfind("textTitle", 0) == 0 && l->text().startsWith("UNIT");
        // The listed width wins, then the unit titles, then the rule. 521 is 13 * 40 + 1, enough
        // for a forty-character title such as the "Optical SDI" one set in
        // LanguageChangeRestoresTheCaptions, whereas the 32 characters of textTitle1 would give
        // 417. The NET-Q titles do not begin with "UNIT" and follow the rule.
        const int w = own.count(n) ? own.at(n) : unitTitle ? 521 : 13 * int(l->text().size()) + 1;
        EXPECT_EQ(l->size(), QSize(w, 25)) << n;
    }
    for (QCheckBox *c : all<QCheckBox>()) {
        const std::string n = c->objectName().toStdString();
        // Marks have no caption to measure and are fixed squares. For the rest, "Single" with its
        // six characters gives 13 * 6 + 23 = 101.
        const QSize size = mark(c) ? QSize(13, 13) : QSize(own.count(n) ? own.at(n) : 13 * int(c->text().size()) + 23, 29);
        EXPECT_EQ(c->size(), size) << n;
    }
    // Worked results of the rule as plain numbers: "Link Format" has 11 characters, 13 * 11 + 1 =
    // 144. They would catch a mistake in the formula above, which the loops could not.
    EXPECT_EQ(form->textLabel106->width(), 144);
    EXPECT_EQ(form->checkIP_Seg->width(), 283);
    EXPECT_EQ(form->checkDownMix1_r2->text(), QString::fromUtf8("1/\u221a2"));
    EXPECT_EQ(form->checkDownMix1_2r2->text(), QString::fromUtf8("1/(2\u221a2)"));
    // The root sign counts as one character, although it takes three bytes in UTF-8: four
    // characters give 75, where a count of bytes would give 101.
    EXPECT_EQ(form->checkDownMix1_r2->width(), 13 * 4 + 23);
}

// Places on the page, inside group boxes relative to the box.
TEST_F(UnitSetupForm, PlacesByThePageGrid)
{
    // Expected places and sizes together. In the cable row the boxes stand clear of each other:
    // 430 + 114 ends at 544 before 550, and 550 + 88 ends at 638 before 640. A longer caption
    // widens its box and can use up such a gap.
    const std::pair<const char *, QRect> places[] = {
        {"textHdCable", QRect(150, 350, 105, 25)}, {"checkHd5cfb", QRect(430, 350, 114, 29)},
        {"checkHd8281", QRect(550, 350, 88, 29)},  {"checkHd1505a", QRect(640, 350, 101, 29)},
        {"checkParityOn", QRect(411, 121, 49, 29)}, {"textLabel72", QRect(490, 150, 105, 25)},
        {"textLabel65_2_3_2_3", QRect(138, 219, 118, 25)}, {"lineStatusSigB", QRect(568, 179, 80, 29)},
        {"checkFmt1080i", QRect(340, 160, 88, 29)}, {"checkFreq2398", QRect(480, 370, 88, 29)},
        {"textTitle11", QRect(100, 20, 521, 25)},  {"textLevelError3G", QRect(750, 280, 240, 37)}};
    for (const auto &[name, rect] : places)
        EXPECT_EQ(page_rect(name), rect) << name;
    // The object names of these two boxes do not match what they show, so look at the caption to
    // tell which choice a box stands for.
    EXPECT_EQ(form->checkHd8281->text(), "1694A");
    EXPECT_EQ(form->checkHd1505a->text(), "L-7CHD");
    EXPECT_EQ(form->checkIP_Inter->pos(), QPoint(260, 40));
    EXPECT_EQ(form->checkIP_Inter->parentWidget(), form->groupBox2);
    EXPECT_EQ(form->checkColorGbr->pos(), QPoint(260, 40));
    EXPECT_EQ(form->textLevelError->pos(), QPoint(535, 80));
    EXPECT_EQ(form->textLevelError->parentWidget(), form->groupBox1);
    EXPECT_EQ(form->groupBox5->parentWidget(), form->groupBoxSingle);
    EXPECT_EQ(form->groupBox5->pos(), QPoint(10, 30));
    EXPECT_EQ(form->checkFmt1080psf->pos(), QPoint(0, 30));
    EXPECT_EQ(form->checkFreq60->parentWidget(), form->groupBox6);

    // The Net-Q matrix: button c, k at (800 + 60c, 90 + 40k), its mark
    // centred on it and above it.
    const char *stems[] = {"Dc", "Line", "Error", "Continuity", "Station", "DateTime",
                           "Video", "Audio", "Q", "Status", "Ecc", "Cs"};
    // The order of the children is the stacking order: a later sibling is painted over an earlier
    // one. The mark must therefore follow its button in this list, or the button would cover it.
    const QObjectList &siblings = form->TabPageNetQ1->children();
    for (int k = 0; k < 12; k++)
        for (int c = 0; c < 3; c++) {
            // Row stem plus column letter. Row 2, column 1 gives "ErrorB", so the widgets are
            // pushErrorErrorB at (860, 170) and checkErrorErrorB at (873, 183).
            const std::string cell = std::string(stems[k]) + "ABC"[c];
            SCOPED_TRACE(cell);
            QWidget *button = named(("pushError" + cell).c_str());
            QWidget *m = named(("checkError" + cell).c_str());
            ASSERT_TRUE(button && m);
            EXPECT_EQ(button->geometry(), QRect(800 + 60 * c, 90 + 40 * k, 40, 40));
            EXPECT_EQ(m->geometry(), QRect(813 + 60 * c, 103 + 40 * k, 13, 13));
            EXPECT_EQ(button->parentWidget(), form->TabPageNetQ1);
            EXPECT_GT(siblings.indexOf(m), siblings.indexOf(button));
        }
}

// The slot each check box and button reaches by the naming rule and its
// exceptions; the matrix marks reach none.
TEST_F(UnitSetupForm, ClicksReachTheirSlots)
{
    // Names whose slot does not follow from the widget name. The spellings are those the form
    // reports, "SlotVideoUnuserd" included, so they must match letter for letter.
    const std::map<std::string, std::string> exceptions = {
        {"checkOutGbr", "SlotOutputGbr"},           {"checkOutYcbcr", "SlotOutputYcbcr"},
        {"checkTcOn", "SlotTcContinuityOn"},        {"checkTcOff", "SlotTcContinuityOff"},
        {"checkManualOn", "SlotManualFormatOn"},    {"checkManualOff", "SlotManualFormatOff"},
        {"checkFreqOn", "SlotSoMirelOn"},           {"checkFreqOff", "SlotSoMirelOff"},
        {"checkVideoUnused", "SlotVideoUnuserd"},   {"checkSelect_Others", "SlotAvPhase_Others"},
        {"checkSelect_Gx4720", "SlotAvPhase_Gx4720"}};
    int wired = 0;
    for (QAbstractButton *b : all<QAbstractButton>()) {
        const std::string n = b->objectName().toStdString();
        if (!chained(b))
            continue;  // the tab bar's scroll buttons
        reached.clear();
        // Emitting the signal directly reaches widgets on pages not on show and the disabled
        // time-code boxes, which a mouse click would not. It leaves the checked state alone.
        emit b->clicked(false);
        if (mark(b)) {
            EXPECT_TRUE(reached.empty()) << n;
            continue;
        }
        // Cuts five letters for "check" or four for "push": checkParityOn gives SlotParityOn, and
        // pushErrorDcA gives SlotErrorDcA.
        const std::string bare = n.substr(n.rfind("check", 0) == 0 ? 5 : 4);
        const std::string slot = exceptions.count(n) ? exceptions.at(n) : "Slot" + bare;
        // Compares the whole list, so a click that reaches its slot twice, or a second slot
        // besides, fails too.
        EXPECT_EQ(reached, std::vector<std::string>{slot}) << n;
        wired++;
    }
    // 197 is the 233 check boxes less the 36 marks, and 36 the push buttons. The count makes sure
    // the loop did not pass by skipping widgets.
    EXPECT_EQ(wired, 197 + 36);

    // A real click on a shown page, and the rows named alike.
    const std::pair<QAbstractButton *, const char *> clicks[] = {
        {form->checkVideoUnused, "SlotVideoUnuserd"}, {form->checkParityOn, "SlotParityOn"},
        {form->checkAudioParityOn, "SlotAudioParityOn"}, {form->pushErrorDcA, "SlotErrorDcA"},
        {form->checkErrorDcA, nullptr}};
    form->show();
    for (const auto &[button, slot] : clicks) {
        // A widget on a page that is not current is hidden, so its page is brought forward before
        // the mouse click. A null slot in the table means that the click must report nothing.
        form->tabMaster->setCurrentWidget(page_of(button));
        reached.clear();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
        EXPECT_EQ(reached, slot ? std::vector<std::string>{slot} : std::vector<std::string>{})
            << button->objectName().toStdString();
    }
}

// The chain runs through all 311 widgets in the page order, row by row
// within a page but for the columns of MANUAL FORMAT, FREQ DETECT's OFF
// before ON and NET-Q SETUP1's matrix; the 3G page's last row comes last.
TEST_F(UnitSetupForm, FocusChainRunsPageByPage)
{
    const std::vector<QWidget *> c = chain();
    // Fatal, because fixed places up to c[310] are read below.
    ASSERT_EQ(c.size(), 311u);
    // Notes a page whenever it differs from the one before, so a page left and entered again is
    // listed twice. That is why there are fifteen entries for fourteen pages: Tab_06_General
    // returns for the last two widgets.
    std::vector<std::string> pages;
    for (QWidget *w : c) {
        const std::string p = page_of(w)->objectName().toStdString();
        if (pages.empty() || pages.back() != p)
            pages.push_back(p);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"TabPageAvPhase", "TabPageNetQ2", "TabPageNetQ3", "TabPageNetQ1",
                                               "Tab_06_General", "TabPage3", "Tab_06_SdiOut", "tab",
                                               "TabPage_ManualFormat", "TabPage1", "TabPage2", "TabPage4",
                                               "TabPage5", "TabSoMirel", "Tab_06_General"}));
    EXPECT_EQ(c[309], form->check3G_AbSelectOn);
    EXPECT_EQ(c[310], form->check3G_AbSelectOff);

    // Within a page: rows top to bottom (a row's boxes may stand a pixel or
    // two off its line), left to right.
    const std::vector<std::string> own = {"TabPage_ManualFormat", "TabSoMirel", "TabPageNetQ1"};
    for (size_t i = 0; i + 1 < c.size(); i++) {
        QWidget *page = page_of(c[i]);
        // Pairs that cross from one page to the next have no common grid and are skipped, as are
        // the pages whose order is not by rows.
        if (page != page_of(c[i + 1]) ||
            std::find(own.begin(), own.end(), page->objectName().toStdString()) != own.end())
            continue;
        const QPoint a = on_page(c[i], page), b = on_page(c[i + 1], page);
        // Rounding to the nearest ten puts y from 115 to 124 in row 12, so boxes at 119 and 121
        // count as one row. The division has to be by 10.0: whole-number division would put 119 in
        // row 11.
        const long ra = std::lround(a.y() / 10.0), rb = std::lround(b.y() / 10.0);
        EXPECT_TRUE(ra < rb || (ra == rb && a.x() < b.x()))
            << c[i]->objectName().toStdString() << " before " << c[i + 1]->objectName().toStdString();
    }
    // Picks one page's widgets out of the chain and keeps their order, so comparing the result
    // with a list checks the order as well as the members.
    auto names_of = [&](const QWidget *page) {
        std::vector<std::string> out;
        for (QWidget *w : c)
            if (page_of(w) == page)
                out.push_back(w->objectName().toStdString());
        return out;
    };
    EXPECT_EQ(names_of(form->TabPage_ManualFormat),
              (std::vector<std::string>{"checkFmt1080i", "checkFmt1080psf", "checkFmt1080p", "checkFmt720p",
                                        "checkFmt525i", "checkFmt625i", "checkFreq60", "checkFreq5994",
                                        "checkFreq50", "checkFreq30", "checkFreq2997", "checkFreq25", "checkFreq24",
                                        "checkFreq2398"}));
    EXPECT_EQ(names_of(form->TabSoMirel), (std::vector<std::string>{"checkFreqOff", "checkFreqOn"}));
    const std::vector<std::string> netq = names_of(form->TabPageNetQ1);
    // Nine widgets ahead of the matrix, then its 36 buttons and 36 marks. The size is asserted
    // since the loop below indexes up to 80.
    ASSERT_EQ(netq.size(), 9u + 72u);
    EXPECT_EQ(std::vector<std::string>(netq.begin(), netq.begin() + 9),
              (std::vector<std::string>{"checkChannelA_On", "checkChannelA_Off", "checkChannelB_On",
                                        "checkChannelB_Off", "checkChannelC_On", "checkChannelC_Off",
                                        "lineChkDuration", "checkErrorDispMode_Hold", "checkErrorDispMode_Real"}));
    const char *stems[] = {"Dc", "Line", "Error", "Continuity", "Station", "DateTime",
                           "Video", "Audio", "Q", "Status", "Ecc", "Cs"};
    for (int k = 0; k < 12; k++)
        for (int ch = 0; ch < 3; ch++) {
            const std::string cell = std::string(stems[k]) + "ABC"[ch];
            // All the buttons come first, row by row, and the marks start after them at 9 + 36 =
            // 45. For row 1, channel C, netq[14] is pushErrorLineC and netq[50] is
            // checkErrorLineC.
            EXPECT_EQ(netq[9 + 3 * k + ch], "pushError" + cell);
            EXPECT_EQ(netq[45 + 3 * k + ch], "checkError" + cell);
        }
}

// Tab on the page on show walks its chain and stops on nothing else: not on
// tabMaster, a label, a mark or a disabled box.
TEST_F(UnitSetupForm, TabWalksThePageOnShow)
{
    form->show();
    form->activateWindow();
    // Keyboard focus needs an active window. Until then focusWidget() can be null, and the walk
    // would have nowhere to send its keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const std::vector<QWidget *> c = chain();
    for (int i = 0; i < form->tabMaster->count(); i++) {
        QWidget *page = form->tabMaster->widget(i);
        SCOPED_TRACE(page->objectName().toStdString());
        // Making a page current hides the others, and Tab passes over hidden widgets; this keeps
        // the walk on one page although the chain links them all.
        form->tabMaster->setCurrentIndex(i);
        std::vector<QWidget *> expected;
        // The chain still holds marks and disabled boxes, which Tab must pass over, so they are
        // taken out of the expected stops.
        for (QWidget *w : c)
            if (page_of(w) == page && !mark(w) && w->isEnabled())
                expected.push_back(w);
        ASSERT_FALSE(expected.empty());
        expected.front()->setFocus(Qt::TabFocusReason);
        std::vector<QWidget *> walked{QApplication::focusWidget()};
        // One Tab fewer than there are stops, so the walk ends on the page's last widget. It also
        // ends when the focus is lost, which keeps keyClick() from getting a null widget; the
        // lists then differ and the check reports it.
        for (size_t k = 1; k < expected.size() && QApplication::focusWidget(); k++) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(walked, expected);
    }
}

// A second languageChange() puts back every text a slot or the preparation
// for a unit rewrote, and empties the three AV phase fields it names; other
// value fields keep their text.
TEST_F(UnitSetupForm, LanguageChangeRestoresTheCaptions)
{
    // Spoils a sample of each kind of text: labels, a check box, a tab, group titles, a readout, a
    // button, a mark and the window title.
    form->textTitle1->setText("UNIT3 : KT34SER05 Optical SDI Input Unit");
    form->textLabel106->setText("x");
    form->checkLinkSingle->setText("x");
    form->tabMaster->setTabText(0, "x");
    form->groupBoxSingle->setTitle("x");
    form->groupBox1->setTitle("x");
    form->textGamutUpper->setText("700mV");
    form->pushErrorDcA->setText("x");
    form->checkErrorDcA->setText("x");
    form->setWindowTitle("x");
    // Every value field gets the same text, so the loop at the end can tell the emptied ones from
    // those left alone.
    for (QLineEdit *e : all<QLineEdit>())
        e->setText("12");
    form->languageChange();
    EXPECT_EQ(form->textTitle1->text(), "UNIT1 : KT34SER01 SDI INPUT UNIT");
    EXPECT_EQ(form->textLabel106->text(), "Link Format");
    EXPECT_EQ(form->checkLinkSingle->text(), "Single");
    EXPECT_EQ(form->tabMaster->tabText(0), "GENERAL SETUP");
    EXPECT_EQ(form->groupBoxSingle->title(), "Single Link");
    // isNull() is stricter than isEmpty(): the text must be put back as a null string, not as an
    // empty one.
    EXPECT_TRUE(form->groupBox1->title().isNull());
    // A readout falls back to its placeholder too, so whoever calls languageChange() while a unit
    // is shown has to write the readouts again afterwards.
    EXPECT_EQ(form->textGamutUpper->text(), "****mV");
    EXPECT_TRUE(form->pushErrorDcA->text().isNull());
    EXPECT_TRUE(form->checkErrorDcA->text().isNull());
    EXPECT_EQ(form->windowTitle(), "Form2");
    for (QLineEdit *e : all<QLineEdit>()) {
        const bool emptied = e == form->lineAvPhase_Line || e == form->lineAvPhase_Audio || e == form->lineAvPhase_Offset;
        EXPECT_EQ(e->text(), emptied ? "" : "12") << e->objectName().toStdString();
    }
}

} // namespace
