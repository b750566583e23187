// The on-screen keyboard, the store-file name entry and the message box off
// screen: the cells each opening shows, the keys' characters and focus
// order, the cell operations and what the forms return; the box's close
// modes, its look and its centred lines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "comment.h"
#include "dialog.h"
#include "name_input.h"
#include "test_wait.h"

namespace {

template <class Form> QLabel *Cell(Form &f, int i)
{
    return f.template findChild<QLabel *>(i == 0 ? QString("textName") : QString("textName_%1").arg(i + 1));
}

template <class Form> QPushButton *Key(Form &f, int k)
{
    return f.template findChild<QPushButton *>(QString("pushButton_%1").arg(k + 1));
}

QColor Text(QWidget *w) { return w->palette().color(QPalette::WindowText); }
QColor Background(QWidget *w) { return w->palette().color(QPalette::Window); }

const QColor BLUE(0, 0, 255), WHITE(255, 255, 255);

// A form shown and active, so that its keys take the keyboard focus.
template <class Form> class ShownForm : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<Form>(); }
    void TearDown() override
    {
        form->hide();
        form.reset();
    }
    void Show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::unique_ptr<Form> form;
};

using Keyboard = ShownForm<COMMENT>;
using NameEntry = ShownForm<NAME_INPUT>;

// --- the keyboard -----------------------------------------------------------

TEST_F(Keyboard, MemoryCommentOfTwentyCharacters)
{
    const QString text = "ABCDEFGHIJKLMNOPQRST";
    form->init(text + "UV");  // characters after the 20th are dropped
    Show();
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(Cell(*form, i)->text(), text.mid(i, 1)) << i;
        EXPECT_EQ(Cell(*form, i)->geometry(), QRect(270 + 16 * i, 580, 16, 25)) << i;
        EXPECT_EQ(Text(Cell(*form, i)), i == 0 ? BLUE : WHITE) << i;
        EXPECT_EQ(Background(Cell(*form, i)), i == 0 ? WHITE : BLUE) << i;
        EXPECT_TRUE(Cell(*form, i)->isVisible()) << i;
    }
    EXPECT_EQ(form->labelTitle->text(), "SETUP  MEMORY COMMENT");
    EXPECT_TRUE(form->pushButton_1->hasFocus());
    EXPECT_EQ(form->pushButton_1->text(), "SPC");
    EXPECT_EQ(form->FlagExec(), text);
}

TEST_F(Keyboard, EmptyCommentReturnsEmpty)
{
    form->init(QString());
    EXPECT_EQ(Cell(*form, 0)->text(), "");
    EXPECT_EQ(form->FlagExec(), "");
}

// A unit name of two characters: five cells, empty cells add nothing.
TEST_F(Keyboard, UnitNameModeWritesOnTheCursorCell)
{
    form->init("AB", 0);
    Show();
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(Cell(*form, i)->isHidden(), i >= 5) << i;
    EXPECT_EQ(form->labelTitle->text(), "SETUP  NAME COMMENT");
    EXPECT_EQ(form->FlagExec(), "AB");
    for (int n = 0; n < 3; n++)
        form->TextRight();
    EXPECT_EQ(Text(Cell(*form, 3)), BLUE);
    EXPECT_EQ(Text(Cell(*form, 0)), WHITE);
    Key(*form, 'X' - 0x20)->setFocus();
    form->PushPos();
    EXPECT_EQ(form->FlagExec(), "ABX");
    // On the last cell the cursor stays: a second character replaces the first.
    form->PushPos();
    form->PushPos();
    form->PushPos();
    EXPECT_EQ(form->FlagExec(), "ABXX");
    EXPECT_EQ(Text(Cell(*form, 4)), BLUE);
}

// CLEAR ALL blanks every active cell: 20 blanks, or 5 for a unit name.
TEST_F(Keyboard, ClearGivesBlanksOfEveryActiveCell)
{
    for (char mode : {char(-1), char(0)}) {
        COMMENT f;
        f.init("AB", mode);
        f.TextClr();
        EXPECT_EQ(f.FlagExec(), QString(mode == -1 ? 20 : 5, ' ')) << int(mode);
    }
}

// Each key enters its own character, the space and ampersand keys too;
// "<=" on cell 0 and "=>" on the last cell stay; DELETE and INSERT shift.
TEST_F(Keyboard, KeysEnterTheirCharacters)
{
    form->init(QString());
    Show();
    for (int k = 0; k < 95; k++) {
        QPushButton *key = Key(*form, k);
        ASSERT_NE(key, nullptr) << k;
        EXPECT_EQ(key->geometry(), QRect(100 + 60 * (k % 14), 70 + 50 * (k / 14), 50, 40)) << k;
        EXPECT_EQ(key->text(), k == 0 ? QString("SPC") : k == 6 ? QString("&&") : QString(QChar(0x20 + k))) << k;
    }
    Key(*form, '&' - 0x20)->setFocus();
    form->PushPos();
    Key(*form, 0)->setFocus();
    form->PushPos();
    Key(*form, '~' - 0x20)->setFocus();
    form->PushPos();
    EXPECT_EQ(form->FlagExec(), "& ~");
    form->TextLeft();
    form->TextLeft();
    form->TextLeft();
    form->TextLeft();  // stays on cell 0
    form->TextIns();
    EXPECT_EQ(form->FlagExec(), " & ~");
    form->TextDel();
    form->TextDel();  // each leaves a blank on the last cell; the empty ones add nothing
    EXPECT_EQ(form->FlagExec(), " ~  ");
}

// DELETE closes up the active cells from the cursor on and blanks the last
// active one: cell 4 of a unit name, cell 19 of a memory comment. A stored
// name of seven characters keeps its sixth and seventh out of the five
// cells, and the hidden cells are never written. Cursor and colours stay.
TEST_F(Keyboard, DeleteClosesUpTheActiveCells)
{
    const struct {
        char mode;
        const char *text;
        int cursor, deletes;
        const char *result;
    } cases[] = {
        {0, "ABCDEFG", 0, 1, "BCDE "}, {0, "ABCDEFG", 1, 1, "ACDE "}, {0, "ABCDEFG", 2, 1, "ABDE "},
        {0, "ABCDEFG", 3, 1, "ABCE "}, {0, "ABCDEFG", 4, 1, "ABCD "}, {0, "ABCDEFG", 0, 2, "CDE  "},
        {0, "ABCDEFG", 4, 2, "ABCD "}, {0, "AB", 0, 1, "B "},
        {-1, "ABCDEFGHIJKLMNOPQRST", 0, 1, "BCDEFGHIJKLMNOPQRST "},
        {-1, "ABCDEFGHIJKLMNOPQRST", 19, 1, "ABCDEFGHIJKLMNOPQRS "},
        {-1, "ABCDEFG", 0, 1, "BCDEFG "},
    };
    for (const auto &c : cases) {
        const std::string what = std::to_string(int(c.mode)) + " " + c.text + " at " + std::to_string(c.cursor);
        COMMENT f;
        f.init(c.text, c.mode);
        const int cells = c.mode == -1 ? 20 : 5;
        for (int n = 0; n < c.cursor; n++)
            f.TextRight();
        for (int n = 0; n < c.deletes; n++)
            f.TextDel();
        EXPECT_EQ(f.FlagExec().toStdString(), c.result) << what;
        for (int i = 0; i < cells; i++) {
            EXPECT_EQ(Text(Cell(f, i)), i == c.cursor ? BLUE : WHITE) << what << " cell " << i;
            EXPECT_EQ(Background(Cell(f, i)), i == c.cursor ? WHITE : BLUE) << what << " cell " << i;
        }
        for (int i = cells; i < 20; i++)
            EXPECT_EQ(Cell(f, i)->text(), QString(c.text).mid(i, 1)) << what << " hidden cell " << i;
    }
}

// The focus order is the character order: Tab from "~" reaches "SPC", and
// from the last key of a row the first of the next.
TEST_F(Keyboard, FocusOrderIsTheCharacterOrder)
{
    form->init(QString());
    Show();
    struct {
        int from, to;
    } steps[] = {{94, 0}, {13, 14}, {0, 1}};
    for (auto &s : steps) {
        Key(*form, s.from)->setFocus();
        QTest::keyClick(Key(*form, s.from), Qt::Key_Tab);
        EXPECT_TRUE(Key(*form, s.to)->hasFocus()) << s.from;
    }
    Key(*form, 0)->setFocus();
    QTest::keyClick(Key(*form, 0), Qt::Key_Backtab);
    EXPECT_TRUE(Key(*form, 94)->hasFocus());
}

// --- the name entry ----------------------------------------------------------

struct KindCase {
    short kind;
    const char *name;
    short csLoud;
    const char *cells;      // name cells 0-19, trailing blanks left out
    const char *extension;  // the extension cells shown
    const char *title;
    const char *result;
};

TEST_F(NameEntry, EachKindShowsItsNameExtensionAndTitle)
{
    const KindCase cases[] = {
        {18, "", 0, "LOUDNESS", ".CSV", "LOUDNESS     STORE FILE NAME", "LOUDNESS"},
        {0, "ABC.TXT", 0, "ABC", ".TXT", "LOG     STORE FILE NAME", "ABC"},
        {0, "ABC", 0, "ABC", ".TXT", "LOG     STORE FILE NAME", "ABC"},
        {0, " ", 0, "", ".TXT", "LOG     STORE FILE NAME", "LOG"},
        {0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, "ABCDEFGHIJKLMNOPQRST", ".TXT", "LOG     STORE FILE NAME",
         "ABCDEFGHIJKLMNOPQRST"},
        {1, "", 0, "DUMP", ".TXT", "DUMP     STORE FILE NAME", "DUMP"},
        {17, "", 0, "CSLOG", ".TXT", "CS LOG  STORE FILE NAME", "CSLOG"},
        {17, "", 1, "CSLOG", ".TXT&CSV", "CS LOG & LOUDNESS  STORE FILE NAME", "CSLOG"},
        {9, "", 0, "FRM", ".DPX&TIF&FRM", "CAPTURE     STORE FILE NAME", "FRM"},
        {7, "", 0, "VE", ".VE", "VE      STORE FILE NAME", "VE"},
        {16, "A B", 0, "A B", ".CSV", "NETQ    STORE FILE NAME", "AB"},
        // No row: the built cells and title stay.
        {5, "X", 0, "AAAAAAAAAAAAAAAAAAAA", ".AAAAAAAAAAA", "LOG     STORE FILE NAME", "AAAAAAAAAAAAAAAAAAAA"},
    };
    for (const KindCase &c : cases) {
        NAME_INPUT f;
        f.init(c.kind, c.name, c.csLoud);
        f.show();
        QString cells, extension;
        for (int i = 0; i < 20; i++)
            cells += Cell(f, i)->text();
        for (int i = 20; i < 32; i++)
            if (Cell(f, i)->isVisible())
                extension += Cell(f, i)->text();
        while (cells.endsWith(' '))
            cells.chop(1);
        const std::string what = std::to_string(c.kind) + " " + c.name;
        EXPECT_EQ(cells.toStdString(), c.cells) << what;
        EXPECT_EQ(extension.toStdString(), c.extension) << what;
        EXPECT_EQ(f.labelTitle->text().toStdString(), c.title) << what;
        EXPECT_EQ(f.FlagExec().toStdString(), c.result) << what;
        const bool prefix = c.kind == 17 && c.csLoud;
        const int x0 = prefix ? 300 + 112 : 300;
        for (int i = 0; i < 32; i++)
            EXPECT_EQ(Cell(f, i)->geometry(), QRect(x0 + 16 * i, 460, 16, 25)) << what << " cell " << i;
        QString shownPrefix;
        for (QLabel *l : {f.textCs_1, f.textCs_2, f.textCs_3, f.textCs_4, f.textCs_5, f.textCs_6})
            if (l->isVisible()) {
                EXPECT_EQ(l->geometry(), QRect(300 + 16 * shownPrefix.size(), 460, 16, 25)) << what;
                shownPrefix += l->text();
            }
        EXPECT_EQ(shownPrefix, prefix ? "CS/LO_" : "") << what;
        f.hide();
    }
}

// INSERT on cell 5 of a full row puts "_" there and drops cell 19; DELETE on
// cell 0 closes up with a blank in cell 19.
TEST_F(NameEntry, InsertAndDeleteShiftTheRow)
{
    form->init(0, "ABCDEFGHIJKLMNOPQRST", 0);
    for (int n = 0; n < 5; n++)
        form->TextRight();
    form->TextIns();
    EXPECT_EQ(form->FlagExec(), "ABCDE_FGHIJKLMNOPQRS");
    for (int n = 0; n < 6; n++)
        form->TextLeft();
    form->TextDel();
    EXPECT_EQ(form->FlagExec(), "BCDE_FGHIJKLMNOPQRS");
    EXPECT_EQ(Cell(*form, 19)->text(), " ");
    for (int n = 0; n < 25; n++)
        form->TextRight();  // stays on cell 19
    form->TextIns();
    EXPECT_EQ(Cell(*form, 19)->text(), "_");
}

TEST_F(NameEntry, ClearThenApplyGivesLogForEveryKind)
{
    for (short kind : {0, 1, 2}) {
        NAME_INPUT f;
        f.init(kind, "NAME", 0);
        f.TextClr();
        EXPECT_EQ(f.FlagExec(), "LOG") << kind;
    }
}

// The push writes the focused key's character on the cursor cell, which
// moves on; with no key focused it only moves the cursor. Tab steps follow
// the characters: from "9" to "A".
TEST_F(NameEntry, PushWritesTheFocusedKey)
{
    form->init(0, "LOG", 0);
    Show();
    EXPECT_TRUE(form->pushButton_1->hasFocus());
    for (int k = 0; k < 37; k++)
        EXPECT_EQ(Key(*form, k)->geometry(), QRect(240 + 60 * (k % 10), 110 + 60 * (k / 10), 50, 40)) << k;
    form->pushButton_10->setFocus();
    QTest::keyClick(form->pushButton_10, Qt::Key_Tab);
    ASSERT_TRUE(form->pushButton_11->hasFocus());
    QTest::keyClick(form->pushButton_11, Qt::Key_Tab);
    form->PushPos();
    EXPECT_EQ(form->FlagExec(), "BOG");
    EXPECT_EQ(Text(Cell(*form, 1)), BLUE);
    EXPECT_EQ(Background(Cell(*form, 1)), WHITE);
    EXPECT_EQ(Text(Cell(*form, 0)), WHITE);
    EXPECT_EQ(Text(Cell(*form, 20)), WHITE);
    form->pushButton_37->setFocus();
    form->PushPos();
    form->pushButton_37->clearFocus();  // no key: cell 2 keeps its "G"
    form->PushPos();
    form->pushButton_1->setFocus();
    form->PushPos();
    EXPECT_EQ(form->FlagExec(), "B_G0");
}

// --- the message box ---------------------------------------------------------

struct Box : ::testing::Test {
    void SetUp() override { box = std::make_unique<DIALOG>(nullptr, nullptr, true); }
    // Sends `key` to the box; true when the box took it.
    bool Press(Qt::Key key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        e.ignore();
        QApplication::sendEvent(box.get(), &e);
        return e.isAccepted();
    }
    std::unique_ptr<DIALOG> box;
};

TEST_F(Box, TimedBoxIgnoresKeysUntilItsTime)
{
    box->initDialog(300);
    ASSERT_NE(safety_timer, nullptr);
    bool taken = true, stillShown = true;
    QTimer::singleShot(50, [&] {
        taken = Press(Qt::Key_Escape) && Press(Qt::Key_A) && Press(Qt::Key_Return);
        stillShown = box->isVisible();
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(box->exec(), QDialog::Rejected);
    const qint64 ms = t.elapsed();
    EXPECT_GE(ms, 300 - 50);
    EXPECT_LE(ms, 300 + test_wait::scaled_ms(50));
    EXPECT_TRUE(taken);
    EXPECT_TRUE(stillShown);
}

TEST_F(Box, KeyBoxHasNoTimerAndClosesOnTheFirstKey)
{
    DIALOG earlier;
    earlier.initDialog(10000);
    QTimer *before = safety_timer;
    box->initDialog(-1);
    EXPECT_EQ(safety_timer, before);
    EXPECT_TRUE(box->findChildren<QTimer *>().isEmpty());
    bool taken = false, openOnModifiers = false;
    // The Ctrl and Shift of a knob chord come first: the chord's letter closes it.
    QTimer::singleShot(0, [&] {
        openOnModifiers = Press(Qt::Key_Control) && Press(Qt::Key_Shift) && box->isVisible();
        taken = Press(Qt::Key_A);
    });
    EXPECT_EQ(box->exec(), QDialog::Rejected);
    EXPECT_TRUE(openOnModifiers);
    EXPECT_TRUE(taken);
    EXPECT_FALSE(box->isVisible());
}

// The key box hands the keyboard and the activation back to the window that
// held them when it took them, as its key closes it.
TEST_F(Box, KeyBoxHandsTheKeyboardAndTheActivationBack)
{
    QWidget holder;
    holder.resize(200, 100);
    holder.show();
    holder.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&holder, test_wait::scaled_ms(5000)));
    holder.grabKeyboard();
    box->initDialog(-1);
    box->show();
    box->takeKeyboard();
    EXPECT_EQ(QWidget::keyboardGrabber(), box.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(box.get(), test_wait::scaled_ms(5000)));
    EXPECT_TRUE(Press(Qt::Key_A));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(QWidget::keyboardGrabber(), &holder);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&holder, test_wait::scaled_ms(5000)));
    holder.releaseKeyboard();
}

TEST_F(Box, FirstPassBoxReturnsAtOnce)
{
    box->initDialog(-2);
    ASSERT_NE(safety_timer, nullptr);
    EXPECT_EQ(safety_timer->interval(), 0);
    EXPECT_TRUE(safety_timer->isSingleShot());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(box->exec(), QDialog::Rejected);
    EXPECT_LT(t.elapsed(), test_wait::scaled_ms(1000));
    box->show();  // shown again it stays: keys do nothing
    EXPECT_TRUE(Press(Qt::Key_Escape));
    EXPECT_TRUE(box->isVisible());
}

TEST_F(Box, LooksAsBuilt)
{
    EXPECT_EQ(box->objectName(), "DIALOG");
    EXPECT_EQ(box->size(), QSize(375, 174));
    EXPECT_EQ(box->windowTitle(), "Form1");
    EXPECT_EQ(box->frame15->geometry(), QRect(0, 0, 375, 174));
    EXPECT_EQ(box->frame15->frameShape(), QFrame::Box);
    EXPECT_EQ(box->frame15->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(box->frame15->lineWidth(), 5);
    QLabel *l = box->textLabel1;
    EXPECT_EQ(l->parentWidget(), box->frame15);
    EXPECT_EQ(l->geometry(), QRect(10, 10, 355, 154));
    EXPECT_EQ(l->text(), "MESSAGE");
    EXPECT_EQ(Text(l), QColor(85, 0, 255));
    EXPECT_EQ(Background(l), QColor(162, 162, 162));
    EXPECT_EQ(l->font().pointSize(), 16);
    EXPECT_EQ(l->font().weight(), QFont::Bold);
    EXPECT_EQ(l->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(l->wordWrap());
    const QPalette p = box->palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Midlight), QColor(143, 143, 143));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Midlight), QColor(132, 132, 132));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Link), QColor(0, 0, 0));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::LinkVisited), QColor(255, 0, 255));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::ButtonText), QColor(128, 128, 128));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 128));
}

// The text's rows of ink on the label: bands of rows that hold a pixel of
// the text colour, each with its leftmost and rightmost column.
struct Band {
    int top, bottom, left, right;
};
std::vector<Band> InkBands(QLabel *label, const QColor &ink)
{
    const QImage image = label->grab().toImage();
    std::vector<Band> bands;
    bool in = false;
    for (int y = 0; y < image.height(); y++) {
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); x++)
            if (QColor(image.pixel(x, y)).red() < ink.red() + 60 && QColor(image.pixel(x, y)).blue() < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right >= 0) {
            if (!in)
                bands.push_back({y, y, left, right});
            Band &b = bands.back();
            b.bottom = y;
            b.left = std::min(b.left, left);
            b.right = std::max(b.right, right);
        }
        in = right >= 0;
    }
    return bands;
}

TEST_F(Box, LineBreakShowsTwoCentredLines)
{
    box->write("ONE\nTWO", QColor(0, 0, 0));
    box->show();
    const std::vector<Band> bands = InkBands(box->textLabel1, QColor(0, 0, 0));
    ASSERT_EQ(bands.size(), 2u);
    const int width = box->textLabel1->width(), height = box->textLabel1->height();
    for (const Band &b : bands)
        EXPECT_NEAR(b.left, width - 1 - b.right, 4) << b.left << " " << b.right;
    EXPECT_NEAR(bands[0].top, height - 1 - bands[1].bottom, 4);
}

} // namespace
