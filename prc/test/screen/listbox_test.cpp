// The pop-up list boxes: filling and selecting through the menu layer's
// adapters, placement above the key, and the auto-hide that also returns
// the main soft-key row to its default colour.

#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "screen_fixture.h"

namespace {

class ListBoxes : public ScreenTest {
protected:
    // The menu layer's pop-up: the entries, the current one marked, then shown.
    void pop_up(unsigned char key, int entries, int current)
    {
        for (int n = 0; n < entries; n++)
            window->FunctionPopChar(key, (unsigned char)n, (unsigned char)entries, "ENTRY",
                                    n == current ? 1 : -1);
        window->FunctionPopDisplay(key);
    }
    QColor background(QPushButton *b) { return b->palette().color(QPalette::Disabled, QPalette::Button); }
    void expire() { QMetaObject::invokeMethod(window->listBoxTimer, "timeout"); }
};

TEST_F(ListBoxes, StartHiddenEmptyAndWithoutSize)
{
    MainWindow &w = make_window();
    for (QListWidget *l : w.listBoxTable) {
        EXPECT_FALSE(l->isVisible());
        EXPECT_EQ(l->count(), 0);
        EXPECT_EQ(l->geometry(), QRect(0, 0, 0, 0));
    }
    EXPECT_EQ(w.currentListBox, w.listBox1);
    EXPECT_EQ(w.listBoxTable[6], w.listBox7);
}

// Six entries stand on the main row's top edge above key 3, as high as Qt
// makes six entries plus the frame; the current one is selected.
TEST_F(ListBoxes, ListOfSixPopsUpAboveItsKey)
{
    MainWindow &w = make_window();
    pop_up(3, 6, 4);
    QListWidget *l = w.listBox4;
    const int h = l->sizeHintForRow(0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(l->geometry(), QRect(439, 680 - 6 * h - 4, 146, 6 * h + 4));
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->currentRow(), 4);
    EXPECT_EQ(w.currentListBox, l);
    // Every entry shows: none lies below the list's bottom edge.
    EXPECT_LE(l->visualItemRect(l->item(5)).bottom(), l->viewport()->height());
    EXPECT_TRUE(w.listBoxTimer->isActive());
    EXPECT_EQ(w.listBoxTimer->interval(), 1500);
}

TEST_F(ListBoxes, EmptyListIsFourPixelsHighOnTheRow)
{
    MainWindow &w = make_window();
    w.SetGeometryListBox(6);
    EXPECT_EQ(w.listBox7->geometry(), QRect(877, 676, 146, 4));
}

// A new first entry clears the old list; the count decides which entry a
// selection can take.
TEST_F(ListBoxes, FirstEntryClearsAndSelectionFallsBackToEntryZero)
{
    MainWindow &w = make_window();
    pop_up(1, 5, 0);
    pop_up(1, 3, 0);
    EXPECT_EQ(w.listBox2->count(), 3);
    struct {
        unsigned char n;
        int row;
    } cases[] = {{2, 2}, {3, 0}, {5, 0}, {255, 0}, {1, 1}};
    for (const auto &c : cases) {
        w.SelectListBox(1, c.n);
        EXPECT_EQ(w.listBox2->currentRow(), c.row) << int(c.n);
    }
}

// The time-out hides every list, marks the time-out for the menu layer,
// stops the timer and returns the main row to its default colour.
TEST_F(ListBoxes, TimeOutHidesAllAndResetsTheMainRow)
{
    MainWindow &w = make_window();
    realDisp = waveTopMenu;
    pop_up(2, 6, 1);
    w.ShowListBox(w.listBox6);
    w.SetFunctionColorSelect(2, -1);
    w.SetFunctionColorSelect(2, 0);
    expire();
    for (QListWidget *l : w.listBoxTable)
        EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(w.listBoxTimedOut, 1);
    EXPECT_FALSE(w.listBoxTimer->isActive());
    EXPECT_EQ(background(w.function_3), QColor(0, 0, 80));
    EXPECT_EQ(background(w.function_3_2), QColor(0, 85, 255));
    // A hidden list keeps its entries.
    EXPECT_EQ(w.listBox3->count(), 6);
}

// The real timer: shown at once, still shown well within 1.5 s, hidden
// after it.
TEST_F(ListBoxes, HidesItselfAfterOneAndAHalfSeconds)
{
    MainWindow &w = make_window();
    QElapsedTimer clock;
    clock.start();
    pop_up(0, 6, 0);
    QTest::qWait(200);
    if (clock.elapsed() < 1000) {
        EXPECT_TRUE(w.listBox1->isVisible());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.listBox1->isVisible(), 10000);
    EXPECT_GE(clock.elapsed(), 1400);  // a coarse timer may fire up to 5 % early
}

TEST_F(ListBoxes, WebKeysKeepTheListSevenSecondsAndShowingAgainRestarts)
{
    MainWindow &w = make_window();
    comm->webKeyCounter = 2;
    pop_up(5, 2, 0);
    EXPECT_EQ(w.listBoxTimer->interval(), 7000);
    comm->webKeyCounter = 0;
    w.show_listbox(255);
    EXPECT_EQ(w.listBoxTimer->interval(), 1500);
    EXPECT_EQ(w.currentListBox, w.listBox6);
    EXPECT_TRUE(w.listBox6->isVisible());
}

TEST_F(ListBoxes, CurrentBeforeAnyKeyIsTheFirst)
{
    MainWindow &w = make_window();
    w.show_listbox(255);
    EXPECT_TRUE(w.listBox1->isVisible());
}

// Closing through the menu layer: the pop-up is forgotten unless kept.
TEST_F(ListBoxes, PopClearForgetsTheOpenListUnlessKept)
{
    MainWindow &w = make_window();
    SUB_POP *open = reinterpret_cast<SUB_POP *>(&w);  // any non-null line
    for (unsigned char keep : {0, 1}) {
        realPopDisp = open;
        pop_up(4, 2, 0);
        w.FunctionPopClear(keep);
        EXPECT_FALSE(w.listBox5->isVisible());
        EXPECT_FALSE(w.listBoxTimer->isActive());
        EXPECT_EQ(realPopDisp, keep ? open : nullptr);
    }
}

// A soft-key press (reachable only through the slot) opens the key's list.
TEST_F(ListBoxes, PressedSlotOpensTheKeysList)
{
    MainWindow &w = make_window();
    w.function_6_pressed();
    EXPECT_EQ(w.currentListBox, w.listBox6);
    EXPECT_TRUE(w.listBox6->isVisible());
}

} // namespace
